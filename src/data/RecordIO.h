#pragma once
// The record pattern written once over a record's column list (see RecordPattern.h).
// Include only from record .cpp files, GameData and tools.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "data/JsonUtil.h"
#include "data/RecordPattern.h"
#include "engine/core/Log.h"
#include "engine/storage/Storage.h"

namespace data {

inline bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

inline std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
  return s;
}

inline std::string Lower(std::string_view s) {
  std::string o(s);
  for (auto& c : o) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return o;
}

// TSV cells by column type.
inline bool ParseCell(std::string_view s, int& out) { return JsonUtil::ParseInt(s, out); }
inline bool ParseCell(std::string_view s, int64_t& out) { return JsonUtil::ParseInt(s, out); }
inline bool ParseCell(std::string_view s, float& out) { return JsonUtil::ParseFloat(s, out); }
inline bool ParseCell(std::string_view s, std::string& out) {
  out.assign(s);
  return true;
}
template <class T>
bool ParseCell(std::string_view s, std::vector<T>& out) {
  if (s == "null") {
    out.clear();
    return true;
  }
  auto j = nlohmann::json::parse(s.begin(), s.end(), nullptr, false);
  if (j.is_discarded() || !j.is_array()) return false;
  return JsonUtil::Convert(j, out);
}

inline std::string KeyText(int id) { return std::to_string(id); }
inline std::string KeyText(const std::string& id) { return id; }

// A text id names a file: keep it to one plain path segment.
inline bool SafeFileKey(const std::string& id) {
  if (id.empty() || id == "." || id == "..") return false;
  for (unsigned char c : id)
    if (c < 0x20 || c == '/' || c == '\\') return false;
  return true;
}
inline bool SafeFileKey(int) { return true; }

// Splits and reads one row into r (no file access). why says which cell failed, by position
// only: the text may come from a damaged bundle and must not reach the log.
template <class R>
bool ParseRow(std::string_view rowText, R& r, std::string& why) {
  std::string_view row = Trim(rowText);
  std::vector<std::string_view> cells;
  size_t start = 0;
  while (true) {
    size_t tab = row.find('\t', start);
    cells.push_back(row.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
    if (tab == std::string_view::npos) break;
    start = tab + 1;
  }
  size_t needed = 1;
  R::VisitColumns(r, [&](const Column&, auto&) { ++needed; });
  if (cells.size() < needed) {
    why = "has " + std::to_string(cells.size()) + " cells, needs " + std::to_string(needed);
    return false;
  }
  if (!ParseCell(cells[0], r.id)) {
    why = "id (cell 0) does not parse";
    return false;
  }
  size_t i = 1;
  bool ok = true;
  R::VisitColumns(r, [&](const Column& c, auto& field) {
    if (!ok) return;
    if (!ParseCell(cells[i], field)) {
      why = std::string("column ") + c.field + " (cell " + std::to_string(i) + ") does not parse";
      ok = false;
    }
    ++i;
  });
  return ok;
}

template <class R>
std::string RecordFilePath(const R& r) {
  return (engine::Storage::Root() / "json").string() + "/" + R::kRecordName + "_" + KeyText(r.id);
}

template <class R>
std::string RecordFileText(R& r) {
  std::string out = "{";
  bool first = true;
  R::VisitColumns(r, [&](const Column& c, auto& field) {
    if (c.kind != ColumnKind::Stored) return;
    if (!first) out.push_back(',');
    first = false;
    JsonUtil::WriteString(out, c.field);
    out.push_back(':');
    JsonUtil::Write(out, field);
  });
  out.push_back('}');
  return out;
}

// Queues the record file for the storage writer (see engine/storage/Storage.h); false only
// for a file left alone this run because it could not be read.
template <class R>
bool SaveRecord(R& r) {
  if constexpr (requires { r.BeforeSave(); }) r.BeforeSave();
  if (r.JsonFilePath().empty()) return true;
  return engine::Storage::Write(r.JsonFilePath(), RecordFileText(r));
}

// Reads the record file text into r as a whole: every present key must have its column's
// type, or nothing changes. Missing keys keep their current (bundle) values.
template <class R>
bool ReadRecordText(R& r, std::string_view text, std::string* why) {
  auto j = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    if (why) *why = "not a JSON object";
    return false;
  }
  R tmp = r;
  bool ok = true;
  R::VisitColumns(tmp, [&](const Column& c, auto& field) {
    if (!ok || c.kind != ColumnKind::Stored) return;
    auto it = j.find(c.field);
    if (it == j.end()) return;
    if (!JsonUtil::Convert(*it, field)) {
      ok = false;
      if (why) *why = std::string("key ") + c.field + " has the wrong type";
    }
  });
  if (!ok) return false;
  r = std::move(tmp);
  return true;
}

template <class R>
bool ReadRecord(R& r, std::string* why) {
  if (r.JsonFilePath().empty()) return false;
  auto text = engine::Storage::Read(r.JsonFilePath());
  if (!text) {
    if (why) *why = "cannot be read";
    return false;
  }
  return ReadRecordText(r, *text, why);
}

// After the whole bundle parsed: read the row's file, or write its first one. A damaged file
// (or one too large to read) is kept as a numbered ".bad" copy before the bundle row is saved
// over it. A file that cannot be read at all, or whose copy could not be kept, is never
// written over: the row plays on with its bundle values in memory and the file stays as it is.
template <class R>
void AttachRecord(R& r) {
  if constexpr (R::kStoredColumns == 0) {
    return;
  } else {
    using State = engine::Storage::ReadState;
    r.SetJsonFilePath(RecordFilePath(r));
    const std::string& path = r.JsonFilePath();
    auto file = engine::Storage::Load(path);
    auto leave = [&](const std::string& why) {
      engine::Storage::Hold(path);
      engine::log::Error("RECORD: {} {}; playing on with the bundle row in memory, the file is left as it is", path,
                         why);
    };
    switch (file.state) {
      case State::Missing:
        break;
      case State::Ok: {
        std::string why;
        if (ReadRecordText(r, file.bytes, &why)) return;
        engine::log::Error("RECORD: {} {}; using the bundle row", path, why);
        if (!engine::Storage::KeepBadCopy(path, &file.bytes)) return leave("could not be copied aside");
        break;
      }
      case State::TooLarge:
        engine::log::Error("RECORD: {} {}; using the bundle row", path, file.why);
        if (!engine::Storage::KeepBadCopy(path)) return leave("could not be copied aside");
        break;
      case State::Unreadable:
      case State::NotRegular:
        return leave("cannot be read (" + file.why + ")");
    }
    r.Save();
  }
}

// Phase one of a table build: every row parsed, ids unique, no file touched.
template <class R>
bool ParseTable(std::string_view text, std::vector<R>& rows, std::string& why) {
  rows.clear();
  std::unordered_set<typename R::Key> seen;
  size_t start = 0;
  int line = 0;
  while (start <= text.size()) {
    size_t lf = text.find('\n', start);
    std::string_view piece = text.substr(start, lf == std::string_view::npos ? std::string_view::npos : lf - start);
    ++line;
    if (!Trim(piece).empty()) {
      R r;
      std::string cellWhy;
      if (!ParseRow(piece, r, cellWhy)) {
        why = std::string(R::kRecordName) + " line " + std::to_string(line) + ": " + cellWhy;
        return false;
      }
      if (!SafeFileKey(r.id)) {
        why = std::string(R::kRecordName) + " line " + std::to_string(line) + ": id is not a plain name";
        return false;
      }
      if (!seen.insert(r.id).second) {
        why = std::string(R::kRecordName) + " line " + std::to_string(line) + ": the id appears twice";
        return false;
      }
      rows.push_back(std::move(r));
    }
    if (lf == std::string_view::npos) break;
    start = lf + 1;
  }
  return true;
}

// Phase two: list and dictionary of shared records, record files attached.
template <class R>
void BuildTable(std::vector<R>&& rows, RecordList<R>& list, RecordDictionary<R>& dict, bool attach) {
  list.clear();
  dict.clear();
  list.reserve(rows.size());
  for (auto& r : rows) {
    auto p = std::make_shared<R>(std::move(r));
    if (attach) AttachRecord(*p);
    dict.emplace(p->id, p);
    list.push_back(std::move(p));
  }
}

template <class R>
bool GenerateTable(std::string_view text, RecordList<R>& list, RecordDictionary<R>& dict, std::string* error) {
  std::vector<R> rows;
  std::string why;
  if (!ParseTable(text, rows, why)) {
    if (error) *error = why;
    return false;
  }
  BuildTable(std::move(rows), list, dict, true);
  return true;
}

template <class R>
std::string SerializeTable(const RecordList<R>& list) {
  std::string out = "[";
  for (size_t i = 0; i < list.size(); ++i) {
    if (i) out.push_back(',');
    out.push_back('{');
    bool first = true;
    R::VisitColumns(*list[i], [&](const Column& c, auto& field) {
      if (c.kind != ColumnKind::Stored) return;
      if (!first) out.push_back(',');
      first = false;
      JsonUtil::WriteString(out, c.property);
      out.push_back(':');
      JsonUtil::Write(out, field);
    });
    out.push_back('}');
  }
  out.push_back(']');
  return out;
}

// A refresh or import body read into typed values on its own, without the table: it touches
// no shared state, so it may run off the frame thread. Element i carries row i's values for
// the stored columns it names (present, in column order).
template <class R>
struct ParsedUpdate {
  struct Element {
    R values;
    std::vector<bool> present;
  };
  std::vector<Element> elements;
};

// Reads the first maxRows elements (the rest are only checked to be objects).
template <class R>
bool ParseUpdate(std::string_view json, size_t maxRows, ParsedUpdate<R>& out, std::string& why) {
  out.elements.clear();
  auto j = nlohmann::json::parse(json.begin(), json.end(), nullptr, false);
  if (j.is_discarded()) {
    why = "not JSON";
    return false;
  }
  if (!j.is_array()) {
    why = "not a JSON array";
    return false;
  }
  for (size_t i = 0; i < j.size(); ++i)
    if (!j[i].is_object()) {
      why = "element " + std::to_string(i) + " is not an object";
      return false;
    }
  size_t n = std::min(j.size(), maxRows);
  out.elements.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    const auto& obj = j[i];
    std::vector<std::pair<std::string, const nlohmann::json*>> keys;
    for (auto it = obj.begin(); it != obj.end(); ++it) keys.emplace_back(Lower(it.key()), &*it);
    typename ParsedUpdate<R>::Element e;
    bool ok = true;
    R::VisitColumns(e.values, [&](const Column& c, auto& field) {
      if (c.kind != ColumnKind::Stored) return;
      std::string want = Lower(c.property);
      const nlohmann::json* v = nullptr;
      for (auto& [k, p] : keys)
        if (k == want) {
          v = p;
          break;
        }
      e.present.push_back(v != nullptr);
      if (!v || !ok) return;
      if (!JsonUtil::Convert(*v, field)) {
        ok = false;
        why = "element " + std::to_string(i) + " key " + c.property + " has the wrong type";
      }
    });
    if (!ok) return false;
    out.elements.push_back(std::move(e));
  }
  return true;
}

// Copies the present stored columns of src onto dst (fixed columns and the file stay dst's).
template <class R>
void CopyPresentColumns(R& dst, const R& src, const std::vector<bool>& present) {
  std::vector<const void*> srcFields;
  R::VisitColumns(const_cast<R&>(src), [&](const Column& c, auto& f) {
    if (c.kind == ColumnKind::Stored) srcFields.push_back(&f);
  });
  size_t k = 0;
  R::VisitColumns(dst, [&](const Column& c, auto& f) {
    if (c.kind != ColumnKind::Stored) return;
    size_t idx = k++;
    if (idx < present.size() && present[idx]) f = *static_cast<const std::remove_reference_t<decltype(f)>*>(srcFields[idx]);
  });
}

// A checked refresh or import, ready to apply.
template <class R>
struct UpdatePlan {
  struct Row {
    size_t index;
    R values;                    // the row with the new values
    std::vector<bool> present;   // per stored column, in column order
  };
  std::vector<Row> rows;
};

// Lays parsed values over the current rows and checks the table's own rules (frame thread).
template <class R>
bool PlanUpdate(const RecordList<R>& list, ParsedUpdate<R>&& parsed, UpdatePlan<R>& plan, std::string& why) {
  plan.rows.clear();
  size_t n = std::min(parsed.elements.size(), list.size());
  plan.rows.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    auto& e = parsed.elements[i];
    typename UpdatePlan<R>::Row row{i, *list[i], std::move(e.present)};
    CopyPresentColumns(row.values, e.values, row.present);
    plan.rows.push_back(std::move(row));
  }
  if constexpr (requires(const std::vector<R>& rs, std::string& w) { R::ValidateTable(rs, w); }) {
    std::vector<R> whole;
    whole.reserve(list.size());
    for (auto& p : list) whole.push_back(*p);
    for (auto& row : plan.rows) whole[row.index] = row.values;
    if (!R::ValidateTable(whole, why)) return false;
  }
  return true;
}

template <class R>
bool PrepareUpdate(const RecordList<R>& list, std::string_view json, UpdatePlan<R>& plan, std::string& why) {
  ParsedUpdate<R> parsed;
  return ParseUpdate(json, list.size(), parsed, why) && PlanUpdate(list, std::move(parsed), plan, why);
}

// Sets every present stored column of a row, then saves the row once; the whole table is one
// storage batch. Stops at the first failed save; rows set before keep their new values.
template <class R>
bool ApplyUpdate(RecordList<R>& list, const UpdatePlan<R>& plan) {
  engine::Storage::Batch batch;
  for (auto& row : plan.rows) {
    if (std::find(row.present.begin(), row.present.end(), true) == row.present.end()) continue;
    R& target = *list[row.index];
    CopyPresentColumns(target, row.values, row.present);
    if (R::autoSave && !target.Save()) return false;
  }
  return true;
}

template <class R>
bool DeserializeTable(RecordList<R>& list, std::string_view json) {
  if (Trim(json).empty()) return false;
  UpdatePlan<R> plan;
  std::string why;
  if (!PrepareUpdate(list, json, plan, why)) {
    engine::log::Warn("TABLE: {} update rejected ({}); nothing applied", R::kRecordName, why);
    return false;
  }
  return ApplyUpdate(list, plan);
}

}  // namespace data

// In the record's .cpp: the record operations and the manager over its GameData list.
#define PAIRFALL_RECORD_IMPL(Name)                                                      \
  Name::Name(std::string_view rowText) {                                                \
    std::string why;                                                                    \
    if (!::data::ParseRow(rowText, *this, why))                                         \
      engine::log::Error("TABLE: {} row does not parse: {}", #Name, why);               \
    ::data::AttachRecord(*this);                                                        \
  }                                                                                     \
  bool Name::Save() { return ::data::SaveRecord(*this); }                               \
  bool Name::Read(std::string* why) { return ::data::ReadRecord(*this, why); }

#define PAIRFALL_RECORD_MANAGER_IMPL(Name, listField)                                               \
  bool Name##Manager::GenerateData(std::string_view text, RecordList<Name>& list,                   \
                                   RecordDictionary<Name>& dict, std::string* error) {              \
    return ::data::GenerateTable(text, list, dict, error);                                          \
  }                                                                                                 \
  std::string Name##Manager::SerializeObject() { return ::data::SerializeTable(GameData::Instance().listField); } \
  bool Name##Manager::DeserializeObject(std::string_view json) {                                    \
    return ::data::DeserializeTable(GameData::Instance().listField, json);                          \
  }

#define PAIRFALL_RECORD_MANAGER_FIXED_IMPL(Name)                                                    \
  bool Name##Manager::GenerateData(std::string_view text, RecordList<Name>& list,                   \
                                   RecordDictionary<Name>& dict, std::string* error) {              \
    return ::data::GenerateTable(text, list, dict, error);                                          \
  }
