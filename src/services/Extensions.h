#pragma once
// Small helpers on containers, the canvas and the clipboard.
#include <glm/glm.hpp>

#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {
class GameObject;
}

namespace DictionaryExtension {
template <class M, class K, class V>
M& AddOrReplace(M& dict, const K& key, const V& value) {
  dict[key] = value;
  return dict;
}
template <class M, class K, class V>
bool TryAdd(M& dict, const K& key, const V& value) {
  return dict.emplace(key, value).second;
}
}  // namespace DictionaryExtension

namespace Extensions {
template <class T>
bool IsEqualTo(const std::vector<T>& list, const std::vector<T>& other) {
  return list == other;
}
}  // namespace Extensions

namespace CanvasExtensions {
// A world point's position on the canvas, relative to the canvas centre, in canvas units.
// viewport: the point's viewport position (0..1) from the camera that sees it.
glm::vec2 WorldToCanvasPosition(engine::GameObject* canvas, glm::vec2 viewport);
}  // namespace CanvasExtensions

namespace ClipboardExtension {
void CopyToClipboard(const std::string& text);
// What the last copy put there (also without a window).
std::string LastCopied();
}  // namespace ClipboardExtension
