// A template or scene file: the object tree with its components and fields, built and torn
// down again.
#include <nlohmann/json.hpp>

#include "FuzzSupport.h"
#include "engine/resources/TemplateBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Setup();
  std::string_view text = fuzz::Text(data, size);
  auto j = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
  if (j.is_discarded()) return 0;
  // A scene file's roots are templates each.
  const nlohmann::json* roots = j.is_object() ? &j : nullptr;
  if (roots && roots->contains("roots") && (*roots)["roots"].is_array()) {
    for (const auto& node : (*roots)["roots"]) engine::TemplateBuilder::Build(node, nullptr, "fuzz");
  } else if (engine::GameObject* go = engine::TemplateBuilder::Build(j, nullptr, "fuzz")) {
    engine::TemplateBuilder::Serialize(go);
  }
  engine::World::Reset();
  return 0;
}
