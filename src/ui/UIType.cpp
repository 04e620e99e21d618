/*
 * Builds and hashes the keys that identify views. Both constructors derive Name from their source
 * and then call DrawSuffix, whose result takes part in equality and hashing.
 */
#include "ui/UIType.h"

#include <spdlog/fmt/fmt.h>

#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "ui/RandomString.h"

UIType::UIType(const std::string& path, bool multiplePush) : Path(path) {
  // "View/PigView" gives the name "PigView"; a path without a slash is used whole.
  auto pos = path.rfind('/');
  Name = pos == std::string::npos ? path : path.substr(pos + 1);
  DrawSuffix(multiplePush);
}

UIType::UIType(engine::GameObject* obj, bool multiplePush) : prefab(obj) {
  Name = obj ? obj->name() : std::string();
  DrawSuffix(multiplePush);
}

void UIType::DrawSuffix(bool multiplePush) {
  if (!multiplePush) {
    // A set but empty suffix is not equal to the absent one that a drawn length of 0 leaves.
    randomString = std::string();
    return;
  }
  int len = engine::Random::Range(0, 6);
  if (len == 0) randomString.reset();
  else randomString = RandomString(len, true, true, true, true, "");
}

std::string UIType::ToString() const { return fmt::format("path : {0} name : {1}", Path, Name); }

size_t std::hash<UIType>::operator()(const UIType& t) const noexcept {
  // Covers the same four fields as operator==, so equal keys hash alike.
  size_t h = std::hash<std::string>()(t.Path);
  auto mix = [&h](size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
  mix(std::hash<std::string>()(t.Name));
  mix(std::hash<uint64_t>()(t.prefab.Id().Packed()));
  mix(t.randomString ? std::hash<std::string>()(*t.randomString) : 0x51ed);
  return h;
}
