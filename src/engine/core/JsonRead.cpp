/*
 * Checks a value's stored JSON type before converting it, so a wrong kind returns false instead of
 * raising the library's type error. The integer overloads share one range-checked template, and
 * float goes through the double overload. JsonReader looks fields up through Find, and its
 * failures end in Report, which keeps the first problem.
 */
#include "engine/core/JsonRead.h"

#include <cmath>
#include <limits>

#include "engine/core/Log.h"

namespace engine {

namespace {
template <class I>
bool ToInteger(const nlohmann::json& v, I& out) {
  using L = std::numeric_limits<I>;
  // Must come before the signed test, which is also true for unsigned values: 2^63 read as int64_t
  // would turn negative and could pass as a valid number.
  if (v.is_number_unsigned()) {
    uint64_t u = v.get<uint64_t>();
    if (u > static_cast<uint64_t>(L::max())) return false;
    out = static_cast<I>(u);
    return true;
  }
  if (v.is_number_integer()) {
    int64_t i = v.get<int64_t>();
    if (i < static_cast<int64_t>(L::min()) || i > static_cast<int64_t>(L::max())) return false;
    out = static_cast<I>(i);
    return true;
  }
  // For int the upper bound is 2147483648 exclusive, so 2147483647.0 passes and 2147483648.0
  // fails; 3.0 gives 3, while 3.5 is refused.
  if (v.is_number_float()) {
    double d = v.get<double>();
    // The bounds as doubles: 2^63 itself is out of range for int64_t.
    if (!std::isfinite(d) || d != std::floor(d) || d < static_cast<double>(L::min()) ||
        d >= -static_cast<double>(L::min()))
      return false;
    out = static_cast<I>(d);
    return true;
  }
  return false;
}
}  // namespace

bool JsonAs(const nlohmann::json& v, bool& out) {
  if (!v.is_boolean()) return false;
  out = v.get<bool>();
  return true;
}
bool JsonAs(const nlohmann::json& v, int& out) { return ToInteger(v, out); }
bool JsonAs(const nlohmann::json& v, int64_t& out) { return ToInteger(v, out); }
bool JsonAs(const nlohmann::json& v, double& out) {
  if (!v.is_number()) return false;
  double d = v.get<double>();
  if (!std::isfinite(d)) return false;
  out = d;
  return true;
}
bool JsonAs(const nlohmann::json& v, float& out) {
  double d = 0;
  // The range is tested before the cast because converting 1e39 to float is undefined; out stays
  // untouched on failure.
  if (!JsonAs(v, d) || std::fabs(d) > std::numeric_limits<float>::max()) return false;
  out = static_cast<float>(d);
  return true;
}
bool JsonAs(const nlohmann::json& v, std::string& out) {
  if (!v.is_string()) return false;
  out = v.get<std::string>();
  return true;
}

// The pointer only selects the overload and is not read.
const char* JsonKindName(const bool*) { return "true or false"; }
const char* JsonKindName(const int*) { return "an integer"; }
const char* JsonKindName(const int64_t*) { return "an integer"; }
const char* JsonKindName(const float*) { return "a number"; }
const char* JsonKindName(const double*) { return "a number"; }
const char* JsonKindName(const std::string*) { return "a text"; }

// Only a reference to obj is kept, so the JSON must outlive the reader.
JsonReader::JsonReader(const nlohmann::json& obj, std::string logPrefix) : obj_(obj), prefix_(std::move(logPrefix)) {
  if (!obj_.is_object()) Report("not a JSON object");
}

const nlohmann::json* JsonReader::Find(const char* key) const {
  // The constructor already reported a non-object; here its fields simply count as missing.
  if (!obj_.is_object()) return nullptr;
  auto it = obj_.find(key);
  return it == obj_.end() || it->is_null() ? nullptr : &*it;
}

const nlohmann::json* JsonReader::Object(const char* key) {
  const nlohmann::json* v = Find(key);
  if (v && !v->is_object()) {
    Wrong(key, "an object");
    return nullptr;
  }
  return v;
}

const nlohmann::json* JsonReader::Array(const char* key) {
  const nlohmann::json* v = Find(key);
  if (v && !v->is_array()) {
    Wrong(key, "a list");
    return nullptr;
  }
  return v;
}

void JsonReader::Wrong(const char* key, const char* kind) {
  Report("\"" + std::string(key) + "\" is not " + kind);
}

void JsonReader::OutOfRange(const char* key, const std::string& lo, const std::string& hi) {
  Report("\"" + std::string(key) + "\" is outside " + lo + ".." + hi);
}

void JsonReader::Report(std::string what) {
  // Logs before the move below empties the text. Later problems are still logged but do not
  // replace the first.
  if (!prefix_.empty()) log::Warn("{}: {}; default kept", prefix_, what);
  if (problem_.empty()) problem_ = std::move(what);
}

}  // namespace engine
