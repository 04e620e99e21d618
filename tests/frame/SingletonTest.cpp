/*
 * Checks the singleton bases: one that must already be in the scene, two that create their own
 * object, one that loads from resources, and a plain one without a component. The component
 * variants cache their instance, so the tests look at what happens to that cache when a duplicate
 * appears or a scene is unloaded. Handles taken beforehand tell whether an object really survived.
 */
#include <gtest/gtest.h>

#include "engine/core/ComponentRegistry.h"
#include "engine/scene/SceneManager.h"
#include "frame/Singletons.h"
#include "support/EngineTest.h"

using namespace VERodo;

namespace {
class BoundThing : public SingletonBind<BoundThing> {
 public:
  int awakened = 0;
  void OnAwake() override { ++awakened; }
};
class FreeThing : public SingletonFree<FreeThing> {};
class AliveThing : public SingletonFreeAlive<AliveThing> {};
class ResThing : public SingletonResources<ResThing> {};
// The override calls the base first and then counts, so inits shows how often the first-use setup
// ran.
struct Plain : Singleton<Plain> {
  int inits = 0;
  void Initialize() override {
    Singleton<Plain>::Initialize();
    ++inits;
  }
};
}  // namespace

class SingletonTest : public EngineTest {};

TEST_F(SingletonTest, BindFindsTheSceneComponentOrLogsItsAbsence) {
  engine::log::Capture cap;
  EXPECT_EQ(BoundThing::Instance(), nullptr);
  EXPECT_TRUE(cap.Contains("[Singleton] Class {anonymous}::BoundThing must be added to scene before run!"));
  auto* b = engine::GameObject::Create("b")->AddComponent<BoundThing>();
  EXPECT_EQ(BoundThing::Instance(), b);
  EXPECT_EQ(b->awakened, 1);
}

TEST_F(SingletonTest, DuplicateDestroysItsOwnObjectAndTheFirstStaysCached) {
  auto* first = engine::GameObject::Create("first")->AddComponent<BoundThing>();
  // Hidden, the first is found only through the cache.
  first->gameObject()->SetActive(false);
  engine::log::Capture cap;
  auto* dupObject = engine::GameObject::Create("dup");
  // Taken before the component is added, because the object is destroyed during AddComponent and
  // the raw pointer can't be used afterwards. That is also why AddComponent returns null.
  engine::Handle<engine::GameObject> hd(dupObject);
  auto* dup = dupObject->AddComponent<BoundThing>();
  EXPECT_EQ(dup, nullptr);
  EXPECT_FALSE(hd.IsValid());
  EXPECT_TRUE(cap.Contains("is initialized multiple times"));
  EXPECT_EQ(BoundThing::Instance(), first);  // the duplicate's destruction kept the cache
  EXPECT_FALSE(cap.Contains("must be added to scene"));
  EXPECT_EQ(first->awakened, 1);
}

TEST_F(SingletonTest, SceneBoundInstanceIsLookedUpAgainAfterItsSceneIsGone) {
  engine::GameObject::Create("x")->AddComponent<BoundThing>();
  ASSERT_NE(BoundThing::Instance(), nullptr);
  // The load destroys the bound object. Instance then has to notice that its cached one is gone
  // and return null until a new component is added.
  engine::SceneManager::LoadScene(1);
  engine::log::Capture cap;
  EXPECT_EQ(BoundThing::Instance(), nullptr);
  auto* again = engine::GameObject::Create("y")->AddComponent<BoundThing>();
  EXPECT_EQ(BoundThing::Instance(), again);
}

TEST_F(SingletonTest, FreeCreatesAnObjectNamedAfterTheTypeAndAliveSurvivesLoads) {
  engine::log::Capture cap;
  FreeThing* f = FreeThing::Instance();
  ASSERT_NE(f, nullptr);
  // The object gets the bare type name, without the namespace that the bound variant prints in its
  // message.
  EXPECT_EQ(f->gameObject()->name(), "FreeThing");
  EXPECT_TRUE(cap.Contains("not found! Create empty instance"));
  EXPECT_EQ(FreeThing::Instance(), f);
  AliveThing* a = AliveThing::Instance();
  engine::Handle<AliveThing> ha(a);
  engine::SceneManager::LoadScene(1);
  EXPECT_TRUE(ha.IsValid());
  EXPECT_EQ(AliveThing::Instance(), a);
  // The surviving object sits at the root, with no parent that a scene change could take away.
  EXPECT_EQ(a->gameObject()->GetParent(), nullptr);
}

TEST_F(SingletonTest, ResourcesVariantLogsAWrongPathAndPlainSingletonInitialisesOnce) {
  engine::log::Capture cap;
  EXPECT_EQ(ResThing::Instance(), nullptr);
  // The path repeats the type name as folder and as asset. With nothing found there, the result is
  // null and no empty instance is made.
  EXPECT_TRUE(cap.Contains("[ResThing] Wrong resources path: Prefabs/ResThing/ResThing!"));
  // Later calls return the same object without running Initialize again.
  EXPECT_EQ(Plain::Instance().inits, 1);
  EXPECT_TRUE(Plain::Instance().initialized);
  EXPECT_EQ(&Plain::Instance(), &Plain::Instance());
}
