#pragma once
// Safe reads and writes of the transposed member arrays: record files may hold arrays shorter
// than the team table, so reads outside give the "none" value and writes pad the array first.
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace social {

template <class T>
T At(const std::vector<T>& v, int i, T none = T{}) {
  return i >= 0 && i < static_cast<int>(v.size()) ? v[static_cast<size_t>(i)] : none;
}

// A copy with element i set; an array too short is padded with none (logged once per call).
template <class T>
std::vector<T> With(std::vector<T> v, int i, T value, T none, const char* what) {
  if (i < 0) return v;
  if (i >= static_cast<int>(v.size())) {
    engine::log::Warn("SOCIAL: {} holds {} entries, team {} needs more; padded", what, v.size(), i);
    v.resize(static_cast<size_t>(i) + 1, none);
  }
  v[static_cast<size_t>(i)] = std::move(value);
  return v;
}

// Runs f with the record's saving setters turned off: the change stays in memory until a
// later saving set of the same row writes it.
template <class R, class F>
void InMemory(F&& f) {
  bool was = R::autoSave;
  R::autoSave = false;
  f();
  R::autoSave = was;
}

// Whole hours of the running season; 0 while the clock reads before its start.
long long SeasonHours();

}  // namespace social
