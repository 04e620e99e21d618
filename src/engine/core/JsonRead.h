#pragma once
// Typed reads of JSON that comes from outside: stored files, scripts, templates, server
// answers. Nothing here throws. A value of the wrong type or outside its range leaves the
// default in place and is reported: logged under the reader's prefix, or, for a reader
// without one, only kept for the caller (Problem()) to report as it sees fit.
//
//   JsonReader r(entry, "NOTIFY: notifications.json");
//   n.delaySeconds = r.Get("delay", int64_t{0});
//   int frames = r.Get("frames", 10, 1, 3600);  // also within 1..3600
#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// One value. True, with out set, when v holds that kind: an integer that fits (an integral
// floating value too), a finite number that fits, a text, true/false. False leaves out as it
// was. A list converts only when every element does.
bool JsonAs(const nlohmann::json& v, bool& out);
bool JsonAs(const nlohmann::json& v, int& out);
bool JsonAs(const nlohmann::json& v, int64_t& out);
bool JsonAs(const nlohmann::json& v, float& out);
bool JsonAs(const nlohmann::json& v, double& out);
bool JsonAs(const nlohmann::json& v, std::string& out);
template <class T>
bool JsonAs(const nlohmann::json& v, std::vector<T>& out) {
  if (!v.is_array()) return false;
  std::vector<T> tmp;
  tmp.reserve(v.size());
  for (const auto& e : v) {
    T x{};
    if (!JsonAs(e, x)) return false;
    tmp.push_back(std::move(x));
  }
  out = std::move(tmp);
  return true;
}

// "an integer", "a number", "a text", ... for messages.
const char* JsonKindName(const bool*);
const char* JsonKindName(const int*);
const char* JsonKindName(const int64_t*);
const char* JsonKindName(const float*);
const char* JsonKindName(const double*);
const char* JsonKindName(const std::string*);
template <class T>
const char* JsonKindName(const std::vector<T>*) {
  return "a list";
}

// Fields of one JSON object. A missing or null field keeps its default and is no problem
// (every field is optional); when obj is not an object at all, that is the first problem.
class JsonReader {
 public:
  explicit JsonReader(const nlohmann::json& obj, std::string logPrefix = {});

  // True when the field held a value of the kind (and range) and out took it.
  template <class T>
  bool Read(const char* key, T& out) {
    const nlohmann::json* v = Find(key);
    if (!v) return false;
    if (JsonAs(*v, out)) return true;
    Wrong(key, JsonKindName(&out));
    return false;
  }
  template <class T>
  bool Read(const char* key, T& out, T lo, T hi) {
    const nlohmann::json* v = Find(key);
    if (!v) return false;
    T x = out;
    if (!JsonAs(*v, x)) {
      Wrong(key, JsonKindName(&out));
      return false;
    }
    if (x < lo || x > hi) {
      OutOfRange(key, std::to_string(lo), std::to_string(hi));
      return false;
    }
    out = x;
    return true;
  }
  template <class T>
  T Get(const char* key, T fallback) {
    Read(key, fallback);
    return fallback;
  }
  template <class T>
  T Get(const char* key, T fallback, T lo, T hi) {
    Read(key, fallback, lo, hi);
    return fallback;
  }
  std::string Get(const char* key, const char* fallback) { return Get<std::string>(key, fallback); }

  // A nested object or list; nullptr when missing, null or (a problem) of another kind.
  const nlohmann::json* Object(const char* key);
  const nlohmann::json* Array(const char* key);
  bool Has(const char* key) const { return Find(key) != nullptr; }

  bool Ok() const { return problem_.empty(); }
  // The first problem met, e.g. "\"delay\" is not an integer".
  const std::string& Problem() const { return problem_; }

 private:
  const nlohmann::json* Find(const char* key) const;
  void Wrong(const char* key, const char* kind);
  void OutOfRange(const char* key, const std::string& lo, const std::string& hi);
  void Report(std::string what);

  const nlohmann::json& obj_;
  std::string prefix_;
  std::string problem_;
};

}  // namespace engine
