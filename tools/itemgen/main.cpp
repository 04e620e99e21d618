// Writes one item template per item type under assets/Prefab/Items/ from the model catalog:
// model, colour, scale, body, fitted collider and the Item component's editor values.
#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <iostream>

#include "engine/render/ItemModels.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {
// Resting size of an item in world units (the type table's scale multiplies it).
constexpr double kItemScale = 0.8;

json Round(const glm::vec4& c) {
  auto r = [](float v) { return std::round(double(v) * 1000.0) / 1000.0; };
  return json::array({r(c.r), r(c.g), r(c.b), r(c.a)});
}
}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Writes the item templates"};
  std::string out = "assets/Prefab/Items";
  app.add_option("--out", out, "output folder");
  CLI11_PARSE(app, argc, argv);
  fs::create_directories(out);
  int n = 0;
  for (const auto& m : engine::ItemModels::Catalog()) {
    json collider = {{"type", "Collider"}, {"shape", m.collider}, {"friction", 1.0}, {"restitution", 0.05}};
    if (m.collider == "hull") collider["model"] = m.model;
    if (m.collider == "sphere") collider["radius"] = m.radius;
    if (m.collider == "box") collider["size"] = {m.size.x, m.size.y, m.size.z};
    if (m.collider == "cylinder" || m.collider == "capsule") {
      collider["radius"] = m.radius;
      collider["height"] = m.height;
    }
    // Rolling and spinning friction: round items stop rolling about the heap soon after landing.
    collider["rollingFriction"] = 0.1;
    json node = {
        {"name", "Item" + std::to_string(m.id)},
        {"layer", "Item"},
        {"scale", {kItemScale, kItemScale, kItemScale}},
        {"components",
         json::array({
             {{"type", "MeshRenderer"}, {"model", m.model}, {"color", Round(m.color)}, {"rim", 0.35},
              {"specular", 0.3}, {"shininess", 28}},
             {{"type", "Rigidbody"}, {"mass", 1.0}, {"drag", 0.1}, {"angularDrag", 0.5}, {"continuous", true}},
             collider,
             {{"type", "Item"}, {"id", m.id}, {"index", m.id}, {"itemState", 0}, {"downSpeed", 5.0}},
         })},
    };
    std::ofstream f(fs::path(out) / ("Item" + std::to_string(m.id) + ".json"));
    f << node.dump(2) << "\n";
    ++n;
  }
  std::cout << "wrote " << n << " item templates to " << out << "\n";
  return 0;
}
