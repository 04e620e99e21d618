// The match's reusable core on a bare field of its own: a camera, a floor and a few items,
// with the owner's rules given as small lambdas. No match scene, rules or tray component
// exists here, which is what lets the tutorial level use the same picking, taking rule and
// merge animation.
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include <set>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/resources/Resources.h"
#include "engine/resources/TemplateBuilder.h"
#include "engine/scene/GameObject.h"
#include "frame/ResourceManager.h"
#include "match/FieldPhysics.h"
#include "match/GameController.h"
#include "match/GameSceneManager.h"
#include "match/ItemPicker.h"
#include "match/Merge.h"
#include "match/MergeController.h"
#include "support/EngineTest.h"

namespace {

// The simplest owner of a picker: it reads the touches every frame.
class BareField : public engine::Component, public ItemPicker {
 public:
  void Update() override { ReadTouches(); }
};

// Each test gets a fresh field with two settled items of different ids, a (0) and b (1). The
// picker's questions to its owner are answered from onField and tray, so a test changes the rules
// by editing those containers.
class MatchCore : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The camera sits at height 10 and is pitched 90 degrees to look straight down, so screen
    // movement maps to the x/z plane of the field.
    engine::TemplateBuilder::Build(nlohmann::json::parse(R"({
      "name": "Main Camera", "tag": "MainCamera", "position": [0, 10, 0], "rotation": [90, 0, 0],
      "components": [{"type": "Camera", "orthographic": true, "orthographicSize": 3.9,
                      "nearClipPlane": 0.3, "farClipPlane": 40}]})"),
                                   nullptr, "test");
    engine::TemplateBuilder::Build(nlohmann::json::parse(R"({
      "name": "Floor", "position": [0, -1, 0],
      "components": [{"type": "Collider", "shape": "box", "size": [20, 1, 20]}]})"),
                                   nullptr, "test");
    // The camera and floor are built first, then the field is set up, and only then are items
    // spawned onto it.
    field = engine::GameObject::Create("Field")->AddComponent<BareField>();
    field->SetUpField();
    // The lambdas read the fixture's containers at the time of the call, so a later insert or
    // erase takes effect without wiring them again.
    field->around.onField = [this](const Item* it) { return onField.count(it) > 0; };
    field->around.inTray = [this](const Item* it) {
      for (auto& h : tray)
        if (h.Get() == it) return true;
      return false;
    };
    // This only records the call and does not edit tray, so a test can count how often the picker
    // reported an item as leaving.
    field->around.leaveTray = [this](Item* it) { left.push_back(it); };
    a = Spawn("Prefab/Items/Item0", 0, {-1.2f, 0, 0});
    b = Spawn("Prefab/Items/Item1", 1, {1.2f, 0, 0});
    Frames(30);  // settle on the floor
  }
  void TearDown() override {
    engine::Input::Reset();
    EngineTest::TearDown();
  }
  // Returns null when the template is missing or has no Item, so tests assert on the result before
  // using it. The item is also entered in onField, which makes it pickable from the start.
  Item* Spawn(const char* path, int id, glm::vec3 at) {
    engine::GameObject* go = engine::Resources::Instantiate(path);
    Item* it = go ? go->GetComponent<Item>() : nullptr;
    if (!it) return nullptr;
    it->Init();
    it->id = id;
    it->localSacle = go->transform().localScale;
    // The second scale is 1.2 times the template's own, so both follow whatever size the prefab
    // has.
    it->uplcoalSacle = it->localSacle * 1.2f;
    go->transform().localPosition = at;
    onField.insert(it);
    return it;
  }
  glm::vec2 ScreenOf(Item* it) { return field::WorldToScreen(it->transform().position()); }
  // Despite its name this only puts the finger down; it stays down until Lift. The one frame run
  // here lets BareField::Update read the touch before the caller checks anything.
  void Tap(int finger, glm::vec2 at) {
    engine::Input::FeedDown(finger, at);
    Frames(1);
  }
  void Lift(int finger, glm::vec2 at) {
    engine::Input::FeedUp(finger, at);
    Frames(1);
  }

  BareField* field = nullptr;
  Item* a = nullptr;
  Item* b = nullptr;
  std::set<const Item*> onField;
  // Handles let a tray entry outlive its item, which the taking rule is tested with; left holds
  // plain pointers that are only compared.
  std::vector<engine::Handle<Item>> tray;
  std::vector<Item*> left;
};

}  // namespace

TEST_F(MatchCore, PickerLiftsHoldsAndThrowsWithoutTheMatchScene) {
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  // The three null checks prove that the rest of the test runs without the match's singletons.
  EXPECT_EQ(GameSceneManager::Instance(), nullptr);
  EXPECT_EQ(GameController::Instance(), nullptr);
  EXPECT_EQ(MergeController::Instacne(), nullptr);

  glm::vec2 from = ScreenOf(a);
  Tap(0, from);
  ASSERT_EQ(field->currentItem.Get(), a);
  EXPECT_EQ(a->itemState, ItemState::UPING);
  EXPECT_TRUE(field::IsKinematic(a->gameObject()));
  // The rise takes several frames, so the test waits for its end state, with 240 frames as the
  // limit.
  ASSERT_TRUE(RunUntil([&] { return a->itemState == ItemState::UPIDLE; }, 240));
  Frames(1);
  // The hold point is worked out from the finger's screen position, so the item must now be under
  // the finger and no longer where it lay.
  glm::vec3 hold = field->HoldPoint(glm::vec3(from, 0));
  EXPECT_LT(glm::distance(a->transform().position(), hold), 1e-3f);

  // Another finger neither takes nor drops the held item.
  Tap(1, ScreenOf(b));
  Lift(1, ScreenOf(b));
  EXPECT_EQ(field->currentItem.Get(), a);

  // Drag to the right and let go while still moving: the item is pushed that way.
  glm::vec2 at = from;
  for (int i = 0; i < 6; ++i) {
    // Six steps of 12 move the finger 72 to the right; the release below adds 30, so it ends 102
    // from where it started.
    at += glm::vec2(12, 0);
    engine::Input::FeedMove(0, at);
    Frames(1);
  }
  Lift(0, at + glm::vec2(30, 0));
  EXPECT_EQ(field->currentItem.Get(), nullptr);
  EXPECT_EQ(field->currFingerId, -1);
  EXPECT_EQ(a->itemState, ItemState::IDLE);
  EXPECT_FALSE(field::IsKinematic(a->gameObject()));
  // One call for the whole hold, although a was never in the tray: the owner is told about field
  // items too.
  EXPECT_EQ(left, std::vector<Item*>{a});
  // Both screen points are turned into world points, so the expected direction follows the
  // camera's orientation and is not assumed to be +x.
  glm::vec3 right = field::ScreenToWorld(at + glm::vec2(30, 0)) - field::ScreenToWorld(from);
  glm::vec3 v = field::Velocity(a->gameObject());
  // Height is left out because the item may be falling. A positive dot product asks only for the
  // right general direction, not for a speed.
  EXPECT_GT(glm::dot(glm::vec3(v.x, 0, v.z), right), 0.0f);
}

TEST_F(MatchCore, PickerRulesComeFromItsOwner) {
  // The first two flags are the picker's rules, the next three set up item b, and lifted is the
  // expected result.
  struct Case {
    const char* name;
    bool skipTaken, trackFinger, taken, inTray, onFieldToo;
    bool lifted;
  } cases[] = {
      {"an idle field item lifts", true, true, false, false, true, true},
      {"an item a merge has taken stays put", true, true, true, false, true, false},
      {"without that rule it lifts", false, true, true, false, true, true},
      {"the tray's item lifts out of it", true, true, true, true, true, true},
      {"an item that is not the field's stays put", true, true, false, false, false, false},
      {"without finger tracking another finger drops it", true, false, false, false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    field->pickRules = {c.skipTaken, c.trackFinger};
    // MERGEREADY is the state that marks an item as taken, and the skipTaken rule is what keeps
    // such an item from lifting.
    b->itemState = c.taken ? ItemState::MERGEREADY : ItemState::IDLE;
    tray.clear();
    if (c.inTray) tray.push_back(b);
    if (c.onFieldToo) onField.insert(b);
    else onField.erase(b);
    left.clear();

    glm::vec2 at = ScreenOf(b);
    Tap(0, at);
    // Compares two truth values, so a case that expects no lift fails if b is picked up and the
    // other way round.
    EXPECT_EQ(field->currentItem.Get() == b, c.lifted);
    // With tracking off, finger 3 goes down 200 to the side and its release must drop the item
    // that finger 0 picked up. Finger 0 is lifted afterwards so that no touch stays down into the
    // next case.
    int releasing = c.trackFinger ? 0 : 3;
    if (!c.trackFinger) Tap(3, at + glm::vec2(200, 0));  // touches nothing
    Lift(releasing, at);
    if (!c.trackFinger) Lift(0, at);
    EXPECT_EQ(field->currentItem.Get(), nullptr);
    if (c.lifted) {
      EXPECT_EQ(left, std::vector<Item*>{b});
      EXPECT_EQ(b->itemState, ItemState::IDLE);  // a lift is a fresh hold, whatever it was
    }
    // The cases share b. One that was not lifted still has the state set above, so state and
    // physics are put back, and 20 frames let it come to rest before its screen position is read
    // again.
    b->itemState = ItemState::IDLE;
    field::SetKinematic(b->gameObject(), false);
    Frames(20);
  }
}

TEST_F(MatchCore, TrayTakesAnItemWhenEmptyOrHoldingItsPartner) {
  Item* partner = Spawn("Prefab/Items/Item0", 0, {0, 0, 1.5f});
  ASSERT_NE(partner, nullptr);
  // The handle is taken while the item lives and the object is then destroyed at once, which
  // leaves an entry that no longer leads to an item.
  engine::Handle<Item> gone;
  {
    Item* g = Spawn("Prefab/Items/Item0", 0, {0, 0, -1.5f});
    gone = g;
    engine::DestroyImmediate(g->gameObject());
  }
  using Tray = std::vector<engine::Handle<Item>>;
  // Partners share an id: a and partner both have 0, b has 1. A tray holding only a dead handle
  // still counts as occupied, so even partner is refused there.
  struct Case {
    const char* name;
    Tray tray;
    Item* item;
    bool taken;
  } cases[] = {
      {"empty tray", {}, a, true},
      {"its partner waits", {a}, partner, true},
      {"another pair's item waits", {a}, b, false},
      {"already in the tray", {a}, a, false},
      {"a full tray", {a, partner}, b, false},
      {"the waiting item is gone", {gone}, partner, false},
      {"no item", {}, nullptr, false},
  };
  for (const Case& c : cases) EXPECT_EQ(TrayAccepts(c.tray, c.item), c.taken) << c.name;
}

TEST_F(MatchCore, MergeAnimationRunsOnTheStepsItIsGiven) {
  Item* partner = Spawn("Prefab/Items/Item0", 0, {0, 0, 1.5f});
  ASSERT_NE(partner, nullptr);
  auto* rm = VERodo::ResourceManager::Instance();
  engine::GameObject* obj = rm->GetObjectFromPool(MergeController::kMergePool);
  ASSERT_NE(obj, nullptr);
  Merge* merge = obj->GetComponent<Merge>();
  ASSERT_NE(merge, nullptr);

  std::vector<std::string> calls;
  // Handles are taken before the merge because it destroys both items; a and partner must not be
  // followed afterwards.
  engine::Handle<Item> ah(a), ph(partner);
  // Both items are put on hold before the merge gets them, and couples is filled before
  // PrepareMerge, which works on that pair.
  HoldForMerge(a);
  HoldForMerge(partner);
  merge->couples = {a, partner};
  merge->PrepareMerge({0.6f, 0, 0}, 0.1f,
                      MergeSteps{[&] { calls.push_back("door"); },
                                 [&] {
                                   calls.push_back("score");
                                   EXPECT_TRUE(ah.IsValid());  // scored as the pair meets, before it sinks
                                 },
                                 [&] { calls.push_back("end"); }});
  // Waits for the number of calls and checks their order afterwards, so a wrong order shows up as
  // a readable difference and not as a timeout.
  ASSERT_TRUE(RunUntil([&] { return calls.size() == 3; }, 240));
  EXPECT_EQ(calls, (std::vector<std::string>{"door", "score", "end"}));
  Frames(1);
  EXPECT_FALSE(ah.IsValid());
  EXPECT_FALSE(ph.IsValid());
  EXPECT_TRUE(merge->couples.empty());
  EXPECT_FALSE(obj->activeSelf());  // back in its pool
  // Getting the same object again proves it went back to the pool. It also takes it out once more,
  // so merge is in use for the second half.
  EXPECT_EQ(rm->GetObjectFromPool(MergeController::kMergePool), obj);

  // A pair destroyed under the merge still scores once, so a level can end; no door then.
  calls.clear();
  merge->couples = {};
  // No frame runs between this call and the check, so FinishMerge must make both calls before it
  // returns.
  merge->FinishMerge(MergeSteps{[&] { calls.push_back("door"); }, [&] { calls.push_back("score"); },
                                [&] { calls.push_back("end"); }});
  EXPECT_EQ(calls, (std::vector<std::string>{"score", "end"}));
}
