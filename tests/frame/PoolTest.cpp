/*
 * Checks how ResourceManager creates pools on request, hands out copies, takes them back and
 * refuses bad calls. Each pool keeps its idle copies under a root object and counts those handed
 * out. One stored copy is held back as the seed for further clones, so a pool that has to grow
 * does so before it is empty.
 */
#include <gtest/gtest.h>

#include "engine/resources/Resources.h"
#include "engine/scene/SceneManager.h"
#include "frame/PoolObject.h"
#include "frame/ResourceManager.h"
#include "support/EngineTest.h"

using namespace VERodo;

class PoolTest : public EngineTest {
 protected:
  // The inactive template is passed straight to the pool, so no prefab has to be loaded. A copy
  // that comes out active was therefore switched on by the request.
  engine::GameObject* MakeTemplate() {
    auto* t = engine::GameObject::Create("Star");
    t->SetActive(false);
    return t;
  }
};

TEST_F(PoolTest, FirstRequestMakesTwoCopiesSecondClonesAThirdAndSeedStays) {
  auto* rm = ResourceManager::Instance();
  auto* t = MakeTemplate();
  auto* a = rm->GetObjectFromPool("Prefab/UI/Star", true, 1, "", t);
  ASSERT_NE(a, nullptr);
  Pool* pool = rm->FindPool("Prefab/UI/Star");
  ASSERT_NE(pool, nullptr);
  // Two copies were made and one handed out, which leaves the seed.
  EXPECT_EQ(pool->StoredCount(), 1);
  EXPECT_EQ(pool->objectsInUse, 1);
  EXPECT_TRUE(a->activeSelf());
  engine::GameObject* seed = pool->RootObj()->GetChild(0);
  // With just the seed stored, the pool clones first: 1 stored becomes 2, and handing one out
  // leaves 1 again.
  auto* b = rm->GetObjectFromPool("Prefab/UI/Star", true, 1, "", t);
  EXPECT_NE(b, seed);  // a third copy was cloned and handed out
  EXPECT_EQ(pool->StoredCount(), 1);
  EXPECT_EQ(pool->objectsInUse, 2);
  EXPECT_FALSE(seed->activeSelf());
}

TEST_F(PoolTest, ReturnedCopyIsInactiveUnderThePoolRootAndNamedAfterThePool) {
  auto* rm = ResourceManager::Instance();
  auto* t = MakeTemplate();
  auto* a = rm->GetObjectFromPool("fx", true, 1, "", t);
  auto* elsewhere = engine::GameObject::Create("elsewhere");
  a->SetParent(elsewhere);
  a->SetName("renamed");
  // The object was renamed and moved, yet it finds its pool, so the lookup doesn't depend on its
  // name or parent.
  rm->ReturnTransformToPool(a);
  Pool* pool = rm->FindPool("fx");
  EXPECT_FALSE(a->activeSelf());
  EXPECT_EQ(a->GetParent(), pool->RootObj());
  EXPECT_EQ(a->name(), "fx");
  EXPECT_EQ(pool->RootObj()->name(), "fxPool");
  EXPECT_EQ(pool->objectsInUse, 0);
  // Returning twice lowers the count but stores once.
  int stored = pool->StoredCount();
  rm->ReturnObjectToPool(a);
  EXPECT_EQ(pool->StoredCount(), stored);
  EXPECT_EQ(pool->objectsInUse, -1);
}

TEST_F(PoolTest, DoubleGrowthAddsInUsePlusStored) {
  auto* rm = ResourceManager::Instance();
  auto* t = MakeTemplate();
  // Asking for a size of 1 stores 2, as the seed comes on top.
  rm->InitPool("dbl", 1, PoolInflationType::DOUBLE, "", t);
  Pool* pool = rm->FindPool("dbl");
  ASSERT_EQ(pool->StoredCount(), 2);
  rm->GetObjectFromPool("dbl");  // 2 stored: no growth -> 1 stored, 1 in use
  rm->GetObjectFromPool("dbl");  // grows by 1 + 1 = 2 -> 3, hands one out -> 2
  EXPECT_EQ(pool->StoredCount(), 2);
  EXPECT_EQ(pool->objectsInUse, 2);
}

TEST_F(PoolTest, BadRequestsAndReturnsAreRefusedWithTheirMessages) {
  auto* rm = ResourceManager::Instance();
  engine::log::Capture cap;
  EXPECT_EQ(rm->GetObjectFromPool("Prefab/NoSuchThing"), nullptr);
  EXPECT_TRUE(cap.Contains("[ResourceManager] Invalide prefab name for pooling :Prefab/NoSuchThing"));
  EXPECT_EQ(rm->GetObjectFromPool("nopool", true, 0), nullptr);

  auto* t = MakeTemplate();
  auto* a = rm->GetObjectFromPool("one", true, 1, "", t);
  rm->GetObjectFromPool("two", true, 1, "", t);
  a->GetComponent<PoolObject>()->poolName = "one";
  rm->FindPool("two")->ReturnObjectToPool(a->GetComponent<PoolObject>());
  EXPECT_TRUE(cap.Contains("Trying to add object to incorrect pool one two"));

  // A destroy-pending copy is refused and left alone.
  Pool* one = rm->FindPool("one");
  int stored = one->StoredCount();
  // Destroy only marks the object, so the pointer is still usable here; storing it would put a
  // copy into the pool that is about to vanish.
  engine::Destroy(a);
  rm->ReturnObjectToPool(a);
  EXPECT_EQ(one->StoredCount(), stored);
  auto* plain = engine::GameObject::Create("plain");
  rm->ReturnObjectToPool(plain);  // no PoolObject: ignored
  EXPECT_TRUE(plain->activeSelf());
}

TEST_F(PoolTest, ManagerSitsFarAwayAndSurvivesLoads) {
  auto* rm = ResourceManager::Instance();
  EXPECT_EQ(rm->transform().position(), glm::vec3(10000.0f));
  // The handle is needed to prove survival: Instance alone could return a newly made manager.
  engine::Handle<ResourceManager> h(rm);
  engine::SceneManager::LoadScene(1);
  EXPECT_TRUE(h.IsValid());
  EXPECT_EQ(ResourceManager::Instance(), rm);
}
