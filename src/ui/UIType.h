#pragma once
// Names a view: its template path (or a template object), the scene object's name and a random
// suffix that keeps several pushes of one view apart. Compared and hashed field by field; the
// view cache is keyed by the whole value.
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

class UIType {
 public:
  UIType() = default;
  // multiplePush draws a suffix of 0 to 5 characters; a length of 0 gives no suffix at all,
  // so two such keys of one path are equal.
  explicit UIType(const std::string& path, bool multiplePush = true);
  explicit UIType(engine::GameObject* templateObject, bool multiplePush = true);

  std::string Path;
  std::string Name;
  engine::Handle<engine::GameObject> prefab;
  std::optional<std::string> randomString;

  std::string ToString() const;
  bool operator==(const UIType& o) const {
    return Path == o.Path && Name == o.Name && prefab.Id() == o.prefab.Id() && randomString == o.randomString;
  }

 private:
  void DrawSuffix(bool multiplePush);
};

template <>
struct std::hash<UIType> {
  size_t operator()(const UIType& t) const noexcept;
};
