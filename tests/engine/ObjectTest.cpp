/*
 * Checks the life of game objects from creation to destruction, with the templates, scenes,
 * resource paths and touch input around them. Probe components write their lifecycle calls to a
 * list owned by the fixture, and the tests compare that list or look at the objects through
 * handles. Deferred work, such as Destroy, asynchronous loads and scripted touches, shows its
 * result only after Frames has run, so the place of those calls matters.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/app/App.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/resources/Resources.h"
#include "engine/resources/TemplateBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {
// Points at the running fixture's list, and is null outside a test.
std::vector<std::string>* g_events = nullptr;

// Records its lifecycle calls as "tagName:call", so a test can compare their exact order.
class Probe : public Component {
 public:
  std::string tagName = "probe";
  int value = 0;
  // Given in a template as a path such as "Door/Hinge" and bound to the object found there.
  ObjectRef other;
  // The names given here are the keys a template uses to set the fields.
  void VisitFields(FieldVisitor& v) override {
    v.Field("tagName", tagName);
    v.Field("value", value);
    v.Field("other", other);
  }
  // The null check lets a probe that outlives the test body be torn down without a list to write
  // to.
  void Rec(const char* e) {
    if (g_events) g_events->push_back(tagName + ":" + e);
  }
  void Awake() override { Rec("Awake"); }
  void OnEnable() override { Rec("OnEnable"); }
  void Start() override { Rec("Start"); }
  void OnDisable() override { Rec("OnDisable"); }
  void OnDestroy() override { Rec("OnDestroy"); }
};
// Registration lets templates create the component by its type name; TouchProbe is only added from
// code and does without it.
PAIRFALL_COMPONENT(Probe)

class TouchProbe : public Component {
 public:
  // Gets one entry per touch per frame, so a single drag leaves several entries, in phase order.
  std::vector<Touch> seen;
  void Update() override {
    for (auto& t : Input::touches()) seen.push_back(t);
  }
};
}  // namespace

class ObjectTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    g_events = &events;
  }
  // The pointer is cleared before the base teardown, so callbacks made from there on are not
  // recorded.
  void TearDown() override {
    g_events = nullptr;
    EngineTest::TearDown();
  }
  std::vector<std::string> events;
};

// Between Destroy and the end of the frame a handle is still valid, as the object exists, but no
// longer alive. Running one frame removes the object and its components, and then both handles
// turn invalid.
TEST_F(ObjectTest, DestroyIsDeferredToTheEndOfTheFrameAndHandlesSeeIt) {
  auto* go = GameObject::Create("a");
  auto* p = go->AddComponent<Probe>();
  Handle<GameObject> hg(go);
  Handle<Probe> hp(p);
  Destroy(go);
  EXPECT_TRUE(hg.IsValid());
  EXPECT_FALSE(hg.IsAlive());
  EXPECT_TRUE(go->IsDestroyPending());
  Frames(1);
  EXPECT_FALSE(hg.IsValid());
  EXPECT_FALSE(hp.IsValid());
  std::vector<std::string> want = {"probe:Awake", "probe:OnEnable", "probe:OnDisable", "probe:OnDestroy"};
  EXPECT_EQ(events, want);  // destroyed before its first Update: no Start
}

TEST_F(ObjectTest, ReusedSlotDoesNotRevivePreviousHandle) {
  auto* a = GameObject::Create("a");
  Handle<GameObject> ha(a);
  // Removes the object without waiting for a frame, so the next Create may take over its slot
  // while the old handle is still held.
  DestroyImmediate(a);
  auto* b = GameObject::Create("b");
  EXPECT_FALSE(ha.IsValid());
  EXPECT_TRUE(Handle<GameObject>(b).IsValid());
}

TEST_F(ObjectTest, ActivationDrivesEnableAndDisable) {
  auto* parent = GameObject::Create("parent");
  parent->SetActive(false);
  auto* child = GameObject::Create("child", parent);
  child->AddComponent<Probe>();
  EXPECT_TRUE(events.empty());  // inactive: not woken yet
  // The first activation wakes the child and then enables it. No frame runs before the parent is
  // switched off again, so Start is not in the list.
  parent->SetActive(true);
  parent->SetActive(false);
  std::vector<std::string> want = {"probe:Awake", "probe:OnEnable", "probe:OnDisable"};
  EXPECT_EQ(events, want);
}

TEST_F(ObjectTest, TemplateBuildsTreeBindsReferencesAndSkipsUnknownTypes) {
  log::Capture cap;
  nlohmann::json t = {
      {"name", "Root"},
      {"components", {{{"type", "Probe"}, {"tagName", "root"}, {"value", 7}, {"other", "Door/Hinge"}},
                      {{"type", "NoSuchComponent"}}}},
      {"children", {{{"name", "Door"}, {"children", {{{"name", "Hinge"}, {"position", {1, 2, 3}}}}}}}}};
  GameObject* root = TemplateBuilder::Build(t, nullptr, "test");
  ASSERT_NE(root, nullptr);
  auto* p = root->GetComponent<Probe>();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->value, 7);
  // The component is listed ahead of the children in the template, yet its path finds Hinge, so
  // references are bound after the tree exists.
  ASSERT_NE(p->other.Get(), nullptr);
  EXPECT_EQ(p->other.Get()->name(), "Hinge");
  EXPECT_EQ(p->other.Get()->transform().position(), glm::vec3(1, 2, 3));
  EXPECT_TRUE(cap.Contains("unknown component type \"NoSuchComponent\""));
  // A copy points at its own child, not the original's.
  GameObject* copy = Instantiate(root);
  auto* cp = copy->GetComponent<Probe>();
  EXPECT_EQ(cp->value, 7);
  EXPECT_NE(cp->other.Get(), p->other.Get());
  // Hinge's parent is Door and Door's parent is the copy, hence two steps up.
  EXPECT_EQ(cp->other.Get()->GetParent()->GetParent(), copy);
}

TEST_F(ObjectTest, FindMatchesWholeNamesContainingSlashes) {
  // This is one root object whose name contains slashes, not a chain of three.
  auto* pooled = GameObject::Create("Prefab/UI/Star");
  auto* canvas = GameObject::Create("Canvas");
  auto* coin = GameObject::Create("Coin", GameObject::Create("Top", canvas));
  EXPECT_EQ(GameObject::Find("Prefab/UI/Star"), pooled);
  EXPECT_EQ(GameObject::Find("Canvas/Top/Coin"), coin);
  EXPECT_EQ(GameObject::Find("Coin"), coin);
  EXPECT_EQ(GameObject::Find("Canvas/Nope"), nullptr);
}

TEST_F(ObjectTest, SurvivingObjectsAreTopLevelAndOutliveSceneLoads) {
  auto* parent = GameObject::Create("parent");
  auto* keep = GameObject::Create("keep", parent);
  // Marking also detaches the object from its parent; otherwise it would go down with the parent
  // in the scene load.
  keep->MarkDontDestroyOnLoad();
  auto* gone = GameObject::Create("gone");
  Handle<GameObject> hk(keep), hg(gone);
  EXPECT_EQ(keep->GetParent(), nullptr);
  SceneManager::LoadScene(1);
  EXPECT_TRUE(hk.IsValid());
  EXPECT_FALSE(hg.IsValid());
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Home");
}

TEST_F(ObjectTest, SceneLoadIsListedBeforeItCompletesAndOnlySceneCannotBeUnloaded) {
  SceneManager::LoadScene(2);
  // Scene 2 is the only one loaded, so the unload is refused with a null operation.
  EXPECT_EQ(SceneManager::UnloadSceneAsync(2), nullptr);
  auto op = SceneManager::LoadSceneAsync(2);
  EXPECT_TRUE(SceneManager::IsLoading());
  EXPECT_FALSE(op->isDone());
  std::vector<float> progress;
  while (!op->isDone()) {
    // Sampled only while the operation is unfinished: progress stays at 0.9 or below until then
    // and reads 1 once it is done.
    progress.push_back(op->progress());
    Frames(1);
  }
  EXPECT_FALSE(SceneManager::IsLoading());
  for (float p : progress) EXPECT_LE(p, 0.9f);
  EXPECT_EQ(op->progress(), 1.0f);
}

TEST_F(ObjectTest, DamagedSceneTemplateLoadsEmpty) {
  auto dir = MakeTempDir("assets");
  std::filesystem::create_directories(dir / "Scenes");
  std::ofstream(dir / "Scenes/Bad.json") << "{ not json";
  Resources::SetRoot(dir);
  SceneManager::SetBuildList({"Scenes/Bad"});
  log::Capture cap;
  Scene* s = SceneManager::LoadScene(0);
  // A failed build still gives the caller a scene object, one without roots.
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->RootCount(), 0);
  EXPECT_TRUE(cap.Contains("damaged JSON"));
  EXPECT_TRUE(cap.Contains("Bad.json"));
  // Headless, the run ends with a failure instead of playing on in nothing.
  EXPECT_TRUE(cap.Contains("SCENE: scene 0 (Scenes/Bad) could not be built; exiting"));
  // The failed load has already asked the application to quit, so Run returns, with 3 as its exit
  // code.
  EXPECT_EQ(App::Run(), 3);
  std::filesystem::remove_all(dir);
}

TEST_F(ObjectTest, EmptyButValidSceneAndMissingIndexDiffer) {
  SceneManager::LoadScene(1);  // Home: an empty roots list is a scene built in code
  EXPECT_FALSE(App::QuitRequested());
  log::Capture cap;
  // Index 9 is not in the build list. Unlike the empty Home scene, this counts as a failed build
  // and requests the quit.
  SceneManager::LoadScene(9);
  EXPECT_TRUE(cap.Contains("could not be built; exiting"));
  EXPECT_TRUE(App::QuitRequested());
}

TEST_F(ObjectTest, ResourcePathsMustStayInsideAssets) {
  // "View/../../x" is refused because it ends one level above the root, while a single dot as in
  // "a/./b" changes nothing and is accepted.
  struct Case {
    const char* path;
    bool ok;
  } cases[] = {{"View/SettingView", true}, {"LTLocalization/EN", true}, {"", false},
               {"/etc/passwd", false},     {"../secret", false},        {"View/../../x", false},
               {"a/./b", true}};
  for (auto& c : cases) EXPECT_EQ(Resources::IsSafePath(c.path), c.ok) << c.path;
}

TEST_F(ObjectTest, ScriptedTouchesReachAComponentWithPhases) {
  auto* probe = GameObject::Create("touch")->AddComponent<TouchProbe>();
  // The script is keyed by frame number, so the drag starts on the next frame, and the six frames
  // run below cover it to its end.
  int f = Time::frameCount() + 1;
  ScriptedInput::Drag(f, {100, 100}, {300, 100}, 2);
  Frames(6);
  ASSERT_GE(probe->seen.size(), 4u);
  EXPECT_EQ(probe->seen.front().phase, TouchPhase::Began);
  EXPECT_EQ(probe->seen[1].phase, TouchPhase::Moved);
  EXPECT_EQ(probe->seen.back().phase, TouchPhase::Ended);
  EXPECT_EQ(probe->seen.back().position, glm::vec2(300, 100));
}

TEST_F(ObjectTest, BlockedTouchesAreNotReported) {
  auto* probe = GameObject::Create("touch")->AddComponent<TouchProbe>();
  Input::SetTouchBlocked(true);
  ScriptedInput::Tap(Time::frameCount() + 1, {10, 10});
  Frames(3);
  // The block is static input state, not tied to the probe, so it is lifted once the tap's frames
  // have run.
  Input::SetTouchBlocked(false);
  EXPECT_TRUE(probe->seen.empty());
}

TEST_F(ObjectTest, SceneRootsMayBeTemplateInstances) {
  auto dir = MakeTempDir("assets");
  std::filesystem::create_directories(dir / "Scenes");
  std::filesystem::create_directories(dir / "Prefab");
  std::ofstream(dir / "Prefab/Hud.json") << R"({"name": "Hud", "children": [{"name": "Coin"}]})";
  // The first root takes its tree from Prefab/Hud but replaces the name and position. Other's path
  // uses the new name and reaches into a different root, so it is resolved across the scene's
  // roots and not just below Other.
  std::ofstream(dir / "Scenes/S.json") << R"({"name": "S", "roots": [
      {"template": "Prefab/Hud", "name": "GameWindow", "position": [1, 0, 0]},
      {"name": "Other", "components": [{"type": "Probe", "other": "GameWindow/Coin"}]}]})";
  Resources::SetRoot(dir);
  SceneManager::SetBuildList({"Scenes/S"});
  Scene* s = SceneManager::LoadScene(0);
  GameObject* hud = s->FindRoot("GameWindow");
  ASSERT_NE(hud, nullptr);
  EXPECT_NE(hud->FindChild("Coin"), nullptr);
  EXPECT_EQ(hud->transform().position(), glm::vec3(1, 0, 0));
  auto* p = s->FindRoot("Other")->GetComponent<Probe>();
  EXPECT_EQ(p->other.Get(), hud->FindChild("Coin"));
  std::filesystem::remove_all(dir);
}
