/*
 * Turns numbers, strings and lists into compact JSON text, and turns parsed JSON values or table
 * cells back into typed values. The writers append to the caller's string, which lets the list
 * writers build on the scalar ones. ToJson starts from an empty string and calls Write; FromJson
 * parses the text and hands the result to the Convert overload for its type. The cell parsers,
 * like the converters, set the output only on success, so a caller can keep a default there. No
 * state is kept between calls.
 */
#include "data/JsonUtil.h"

#include <charconv>
#include <cmath>
#include <limits>

void JsonUtil::Write(std::string& out, int v) {
  // The longest int, -2147483648, takes 11 characters, so the conversion cannot run out of room.
  // to_chars writes no terminating zero, hence the append up to r.ptr.
  char buf[16];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, r.ptr);
}

void JsonUtil::Write(std::string& out, int64_t v) {
  // The longest 64-bit value takes 20 characters with its sign.
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, r.ptr);
}

void JsonUtil::Write(std::string& out, float v) {
  if (!std::isfinite(v)) v = 0;  // JSON has no infinities; validation keeps them out anyway
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, r.ptr);
}

void JsonUtil::Write(std::string& out, const std::string& v) { WriteString(out, v); }

void JsonUtil::Write(std::string& out, const std::vector<int>& v) {
  out.push_back('[');
  for (size_t i = 0; i < v.size(); ++i) {
    if (i) out.push_back(',');
    Write(out, v[i]);
  }
  out.push_back(']');
}

void JsonUtil::Write(std::string& out, const std::vector<std::string>& v) {
  out.push_back('[');
  for (size_t i = 0; i < v.size(); ++i) {
    if (i) out.push_back(',');
    WriteString(out, v[i]);
  }
  out.push_back(']');
}

void JsonUtil::WriteString(std::string& out, std::string_view s) {
  static const char* hex = "0123456789abcdef";
  out.push_back('"');
  for (unsigned char c : s) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      default:
        if (c < 0x20) {
          out += "\\u00";
          out.push_back(hex[c >> 4]);
          out.push_back(hex[c & 15]);
        } else {
          out.push_back(static_cast<char>(c));
        }
    }
  }
  out.push_back('"');
}

bool JsonUtil::Convert(const nlohmann::json& j, int& out) {
  // is_number_integer() is also true for unsigned values, so this branch must come first. The
  // parser stores non-negative integers as unsigned: 3000000000 arrives here and is refused as too
  // large for an int.
  if (j.is_number_unsigned()) {
    auto v = j.get<uint64_t>();
    if (v > static_cast<uint64_t>(std::numeric_limits<int>::max())) return false;
    out = static_cast<int>(v);
    return true;
  }
  if (j.is_number_integer()) {
    auto v = j.get<int64_t>();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
    out = static_cast<int>(v);
    return true;
  }
  if (j.is_number_float()) {
    double d = j.get<double>();
    // The range is tested before the cast because converting an out-of-range double to int is
    // undefined. 3.0 gives 3, while 3.5 and 3e9 are refused.
    if (!std::isfinite(d) || d != std::floor(d) || d < std::numeric_limits<int>::min() ||
        d > std::numeric_limits<int>::max())
      return false;
    out = static_cast<int>(d);
    return true;
  }
  return false;
}

bool JsonUtil::Convert(const nlohmann::json& j, int64_t& out) {
  if (j.is_number_unsigned()) {
    auto v = j.get<uint64_t>();
    if (v > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return false;
    out = static_cast<int64_t>(v);
    return true;
  }
  if (j.is_number_integer()) {
    out = j.get<int64_t>();
    return true;
  }
  if (j.is_number_float()) {
    double d = j.get<double>();
    constexpr double kExact = 9007199254740992.0;  // 2^53: beyond it a double is not a whole second
    // 1.7e9 is accepted as 1700000000. 1e16 is refused here, although the same number written out
    // in digits passes as an integer above.
    if (!std::isfinite(d) || d != std::floor(d) || d < -kExact || d > kExact) return false;
    out = static_cast<int64_t>(d);
    return true;
  }
  return false;
}

bool JsonUtil::Convert(const nlohmann::json& j, float& out) {
  if (!j.is_number()) return false;
  double d = j.get<double>();
  // Tested as a double before narrowing: 1e39 is finite here but does not fit a float.
  if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return false;
  out = static_cast<float>(d);
  return true;
}

bool JsonUtil::Convert(const nlohmann::json& j, std::string& out) {
  if (!j.is_string()) return false;
  out = j.get<std::string>();
  return true;
}

namespace {
template <class T>
bool ConvertArray(const nlohmann::json& j, std::vector<T>& out) {
  if (j.is_null()) {
    out.clear();
    return true;
  }
  if (!j.is_array()) return false;
  // Elements collect in a temporary, so a bad one late in the array, as in [3,5,"x"], leaves the
  // caller's list whole.
  std::vector<T> tmp;
  tmp.reserve(j.size());
  for (auto& e : j) {
    T v{};
    if (!JsonUtil::Convert(e, v)) return false;
    tmp.push_back(std::move(v));
  }
  out = std::move(tmp);
  return true;
}
}  // namespace

bool JsonUtil::Convert(const nlohmann::json& j, std::vector<int>& out) { return ConvertArray(j, out); }
bool JsonUtil::Convert(const nlohmann::json& j, std::vector<std::string>& out) { return ConvertArray(j, out); }

bool JsonUtil::ParseInt(std::string_view s, int& out) {
  // from_chars takes no leading plus, so one is dropped here. "+5" gives 5; "+-5" keeps its plus
  // and then fails, and "++5" fails on the second plus.
  if (s.size() > 1 && s[0] == '+' && s[1] != '-') s.remove_prefix(1);
  if (s.empty()) return false;
  int v = 0;
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  // The error code catches overflow and text without digits; the end pointer catches leftovers, as
  // in "12a" or "12 ".
  if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return false;
  out = v;
  return true;
}

bool JsonUtil::ParseInt(std::string_view s, int64_t& out) {
  if (s.size() > 1 && s[0] == '+' && s[1] != '-') s.remove_prefix(1);
  if (s.empty()) return false;
  int64_t v = 0;
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return false;
  out = v;
  return true;
}

bool JsonUtil::ParseFloat(std::string_view s, float& out) {
  if (s.size() > 1 && s[0] == '+' && s[1] != '-') s.remove_prefix(1);
  if (s.empty()) return false;
  float v = 0;
  auto r = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
  // from_chars accepts "inf" and "nan" as valid text, so the finite test is needed besides the
  // error code.
  if (r.ec != std::errc() || r.ptr != s.data() + s.size() || !std::isfinite(v)) return false;
  out = v;
  return true;
}
