#pragma once
// Builds scene objects from template JSON and writes them back for cloning.
//
// A node: {"name": "Tray", "active": true, "tag": "...", "layer": "Item" | 8,
//          "position": [x,y,z], "rotation": [ex,ey,ez] (degrees), "scale": [x,y,z],
//          "template": "Prefab/Other" (optional: build that template here, then apply this node),
//          "components": [{"type": "MergeController", "enabled": true, <field>: <value>, ...}],
//          "children": [node, ...]}
// A reference field holds a path relative to the template's root node ("" is the root,
// "Door/Hinge" a descendant, "#2/#0" by child index, "/Name/..." from the top of any loaded
// scene). Unknown component types and fields of the wrong kind are logged ("TEMPLATE:") and
// skipped; the rest of the template still builds.
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace engine {

class GameObject;
class Scene;

class TemplateBuilder {
 public:
  // One template root under parent (or at the top of the active scene); wakes it.
  static GameObject* Build(const nlohmann::json& node, GameObject* parent, const std::string& sourceName);
  // A scene file: {"name": "...", "roots": [node, ...]} into scene; wakes all roots.
  static bool BuildScene(const nlohmann::json& sceneJson, Scene& scene, const std::string& sourceName);
  // The object tree as a node (references inside the tree as "#i" paths, outside as ids).
  static nlohmann::json Serialize(GameObject* root);
};

}  // namespace engine
