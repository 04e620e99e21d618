// Template keys that belong to the builder ("type" names the component, "enabled" switches
// it) cannot be a component's field too, or templates and copies lose that field.
#include <gtest/gtest.h>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/resources/TemplateBuilder.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "match/Booster.h"
#include "support/EngineTest.h"

namespace {

// Checks the template keys from two sides. FieldNames is a visitor that records the name of each
// field a component shows it and leaves the values alone. The first test runs it over every
// registered component and rejects a field called "type" or "enabled". The second builds a Booster
// from a template, copies its object, and expects both to hold the same values.
class FieldNames : public engine::FieldVisitor {
 public:
  std::vector<std::string> names;
  void Field(const char* n, bool&) override { names.push_back(n); }
  void Field(const char* n, int&) override { names.push_back(n); }
  void Field(const char* n, float&) override { names.push_back(n); }
  void Field(const char* n, double&) override { names.push_back(n); }
  void Field(const char* n, std::string&) override { names.push_back(n); }
  void Field(const char* n, glm::vec2&) override { names.push_back(n); }
  void Field(const char* n, glm::vec3&) override { names.push_back(n); }
  void Field(const char* n, glm::vec4&) override { names.push_back(n); }
  void Field(const char* n, std::vector<int>&) override { names.push_back(n); }
  void Field(const char* n, std::vector<float>&) override { names.push_back(n); }
  void Field(const char* n, std::vector<std::string>&) override { names.push_back(n); }
  void Field(const char* n, nlohmann::json&) override { names.push_back(n); }
  void Field(const char* n, engine::RefBase&) override { names.push_back(n); }
  void Field(const char* n, std::vector<engine::ObjectRef>&) override { names.push_back(n); }
};

using ComponentFields = EngineTest;

TEST_F(ComponentFields, NoRegisteredComponentHasAFieldTheTemplateBuilderOwns) {
  auto types = engine::ComponentRegistry::Names();
  // Without this floor the loop below would pass on an empty or nearly empty registry.
  ASSERT_GT(types.size(), 50u);  // the game's components are linked in
  for (const std::string& type : types) {
    auto c = engine::ComponentRegistry::Create(type);
    ASSERT_TRUE(c) << type;
    FieldNames v;
    // Walking the fields needs no game object, so a bare component from the registry is enough.
    c->VisitFields(v);
    for (const std::string& n : v.names) EXPECT_TRUE(n != "type" && n != "enabled") << type << "." << n;
  }
}

TEST_F(ComponentFields, APioneerBoosterComesFromItsTemplateAndSurvivesACopy) {
  engine::log::Capture cap;
  // The key "type" picks the component, while the member b->type is filled from "boosterType":
  // here 0 must arrive as BoosterType::Pioneer.
  auto* go = engine::TemplateBuilder::Build(
      nlohmann::json::parse(R"({"name": "Magnet", "components": [{"type": "Booster", "boosterType": 0, "id": 2}]})"),
      nullptr, "Test/Booster");
  ASSERT_TRUE(go);
  auto* b = go->GetComponent<Booster>();
  ASSERT_TRUE(b);
  EXPECT_EQ(b->type, BoosterType::Pioneer);
  EXPECT_EQ(b->id, 2);
  // The copy is checked apart from the original, since a field can load from the template and
  // still be lost in copying.
  auto* copy = engine::Instantiate(go);
  ASSERT_TRUE(copy);
  auto* cb = copy->GetComponent<Booster>();
  ASSERT_TRUE(cb) << "the copy lost its Booster";
  EXPECT_EQ(cb->type, BoosterType::Pioneer);
  EXPECT_EQ(cb->id, 2);
  EXPECT_FALSE(cap.Contains("TEMPLATE:"));
}

}  // namespace
