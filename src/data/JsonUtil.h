#pragma once
// JSON helpers shared by record files and array cells. Numbers are read and written
// independently of the locale (std::from_chars / std::to_chars).
#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class JsonUtil {
 public:
  // "null" for no value; arrays as their bare JSON array text ([3,5,8], ["Ann","Bo"]).
  template <class T>
  static std::string ToJson(const std::optional<T>& value) {
    if (!value) return "null";
    return ToJson(*value);
  }
  template <class T>
  static std::string ToJson(const T& value) {
    std::string out;
    Write(out, value);
    return out;
  }
  // No value for "null", for text that does not parse, or for a value of the wrong type.
  template <class T>
  static std::optional<T> FromJson(std::string_view json) {
    if (json == "null") return std::nullopt;
    auto j = nlohmann::json::parse(json.begin(), json.end(), nullptr, false);
    if (j.is_discarded()) return std::nullopt;
    T out{};
    if (!Convert(j, out)) return std::nullopt;
    return out;
  }

  // Writers (compact JSON, escaped strings, shortest round-trip numbers).
  static void Write(std::string& out, int v);
  static void Write(std::string& out, int64_t v);
  static void Write(std::string& out, float v);
  static void Write(std::string& out, const std::string& v);
  static void Write(std::string& out, const std::vector<int>& v);
  static void Write(std::string& out, const std::vector<std::string>& v);
  static void WriteString(std::string& out, std::string_view s);

  // Strict converters: a 32-bit integer (an integral float is accepted), a finite float, a
  // string, arrays of those (null gives an empty array). False leaves out unchanged.
  static bool Convert(const nlohmann::json& j, int& out);
  // Epoch seconds: any 64-bit integer (an integral float within 2^53 is accepted).
  static bool Convert(const nlohmann::json& j, int64_t& out);
  static bool Convert(const nlohmann::json& j, float& out);
  static bool Convert(const nlohmann::json& j, std::string& out);
  static bool Convert(const nlohmann::json& j, std::vector<int>& out);
  static bool Convert(const nlohmann::json& j, std::vector<std::string>& out);

  // TSV cells: integers with an optional sign, finite decimal numbers, whole cell only.
  static bool ParseInt(std::string_view s, int& out);
  static bool ParseInt(std::string_view s, int64_t& out);
  static bool ParseFloat(std::string_view s, float& out);
};
