/*
 * Checks the event bus keyed by ZQEventType and, in the last test, the string-keyed EventManager.
 * Most tests register components that record what they receive, notify, and compare the records.
 * The bus is one shared instance, so the fixture empties it around each test. Handlers are matched
 * by owner and method or by a key address, which is what lets a freshly built handler remove an
 * earlier one.
 */
#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "frame/EventManager.h"
#include "frame/ZQEventManager.h"
#include "support/EngineTest.h"

using namespace VERodo;

namespace {
class CoinListener : public engine::Component {
 public:
  std::vector<int> got;
  // Not owned, and null when a test doesn't care about order. Listeners that share one vector
  // leave their tags in the order they were called across objects.
  std::vector<std::string>* order = nullptr;
  std::string tag;
  void OnCoin(int n) {
    got.push_back(n);
    if (order) order->push_back(tag);
  }
};
}  // namespace

class EventBusTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ZQEventManager::Instance().Clear();
  }
  void TearDown() override {
    // Done before the base TearDown, so the bus holds no handlers for this test's objects once the
    // engine goes.
    ZQEventManager::Instance().Clear();
    EngineTest::TearDown();
  }
};

TEST_F(EventBusTest, NotifyCallsListenersInOrderWithThePayload) {
  std::vector<std::string> order;
  auto* a = engine::GameObject::Create("a")->AddComponent<CoinListener>();
  auto* b = engine::GameObject::Create("b")->AddComponent<CoinListener>();
  a->tag = "a";
  b->tag = "b";
  a->order = b->order = &order;
  auto& bus = ZQEventManager::Instance();
  bus.AddListener(ZQEventType::COIN_CHANGED, ZQEventHandler::Make(a, &CoinListener::OnCoin));
  bus.AddListener(ZQEventType::COIN_CHANGED, ZQEventHandler::Make(b, &CoinListener::OnCoin));
  bus.Notify(ZQEventType::COIN_CHANGED, 50);
  EXPECT_EQ(a->got, std::vector<int>{50});
  EXPECT_EQ(b->got, std::vector<int>{50});
  EXPECT_EQ(order, (std::vector<std::string>{"a", "b"}));
}

TEST_F(EventBusTest, RebuiltHandlerRemovesTheRegisteredOneAndEmptyEntryGoes) {
  auto* a = engine::GameObject::Create("a")->AddComponent<CoinListener>();
  auto& bus = ZQEventManager::Instance();
  bus.AddListener(ZQEventType::COIN_CHANGED, ZQEventHandler::Make(a, &CoinListener::OnCoin));
  // This handler is a new object; it matches because owner and method are the same. Removing the
  // last handler of a type also erases the type's entry, so the next Notify reports that nobody
  // listens.
  bus.RemoveListener(ZQEventType::COIN_CHANGED, ZQEventHandler::Make(a, &CoinListener::OnCoin));
  EXPECT_FALSE(bus.HasEntry(ZQEventType::COIN_CHANGED));
  engine::log::Capture cap;
  bus.Notify(ZQEventType::COIN_CHANGED, 5);
  EXPECT_TRUE(cap.Contains("发送事件： COIN_CHANGED 通知失败，无监听者"));
  // Nothing was ever registered for TRACKING, so the removal is logged and changes nothing.
  bus.RemoveListener(ZQEventType::TRACKING, ZQEventHandler::Make(a, &CoinListener::OnCoin));
  EXPECT_TRUE(cap.Contains("移除时间回调失败，字典中无此类型事件"));
  EXPECT_TRUE(a->got.empty());
}

TEST_F(EventBusTest, SameHandlerTwiceIsCalledTwiceAndRemovedOneAtATime) {
  auto* a = engine::GameObject::Create("a")->AddComponent<CoinListener>();
  auto& bus = ZQEventManager::Instance();
  auto h = ZQEventHandler::Make(a, &CoinListener::OnCoin);
  bus.AddListener(ZQEventType::COIN_CHANGED, h);
  // Registrations are not merged: 1 arrives twice, one removal leaves one registration, and 2
  // arrives once.
  bus.AddListener(ZQEventType::COIN_CHANGED, h);
  bus.Notify(ZQEventType::COIN_CHANGED, 1);
  bus.RemoveListener(ZQEventType::COIN_CHANGED, h);
  bus.Notify(ZQEventType::COIN_CHANGED, 2);
  EXPECT_EQ(a->got, (std::vector<int>{1, 1, 2}));
}

TEST_F(EventBusTest, HandlersOfDestroyedOwnersAreSkippedAndWrongPayloadIsIgnored) {
  auto* a = engine::GameObject::Create("a")->AddComponent<CoinListener>();
  auto* b = engine::GameObject::Create("b")->AddComponent<CoinListener>();
  auto& bus = ZQEventManager::Instance();
  bus.AddListener(ZQEventType::COIN_CHANGED, ZQEventHandler::Make(a, &CoinListener::OnCoin));
  bus.AddListener(ZQEventType::COIN_CHANGED, ZQEventHandler::Make(b, &CoinListener::OnCoin));
  // The handler of a stays registered after its owner is gone, so both notifications below have to
  // step over it.
  engine::DestroyImmediate(a->gameObject());
  engine::log::Capture cap;
  // A string where the handler takes an int is logged and not delivered. The handler remains
  // registered, as the 3 sent afterwards shows.
  bus.Notify(ZQEventType::COIN_CHANGED, std::string("fifty"));
  EXPECT_TRUE(b->got.empty());
  EXPECT_TRUE(cap.Contains("payload of the wrong type"));
  bus.Notify(ZQEventType::COIN_CHANGED, 3);
  EXPECT_EQ(b->got, std::vector<int>{3});
}

TEST_F(EventBusTest, HandlerThatRemovesItselfDuringNotifyDoesNotBreakTheWalk) {
  auto& bus = ZQEventManager::Instance();
  int first = 0, second = 0;
  int key1 = 0, key2 = 0;
  // A free handler has no owner object; the address of key1 serves as its identity. Removal
  // compares that address and not the function, which is why nullptr is enough inside the
  // callback.
  ZQEventHandler h1 = ZQEventHandler::Free(&key1, [&](const std::any&) {
    ++first;
    bus.RemoveListener(ZQEventType::TRACKING, ZQEventHandler::Free(&key1, nullptr));
  });
  bus.AddListener(ZQEventType::TRACKING, h1);
  bus.AddListener(ZQEventType::TRACKING, ZQEventHandler::Free(&key2, [&](const std::any&) { ++second; }));
  bus.Notify(ZQEventType::TRACKING);
  bus.Notify(ZQEventType::TRACKING);
  // The first handler removes itself in round one, yet the second is still reached in that same
  // round and again in the next.
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 2);
}

TEST_F(EventBusTest, NotifyDelayWaitsGameTimeAndIsLostWithItsOwner) {
  auto* owner = engine::GameObject::Create("owner")->AddComponent<CoinListener>();
  auto* gone = engine::GameObject::Create("gone")->AddComponent<CoinListener>();
  auto* l = engine::GameObject::Create("l")->AddComponent<CoinListener>();
  auto& bus = ZQEventManager::Instance();
  bus.AddListener(ZQEventType::COIN_CHANGED, ZQEventHandler::Make(l, &CoinListener::OnCoin));
  bus.NotifyDelay(ZQEventType::COIN_CHANGED, 0, owner, 0);
  EXPECT_EQ(l->got.size(), 1u);  // delay 0: within the call
  // The third argument is the owner that the pending call depends on, not the listener. Both calls
  // are addressed to l, but the one with payload 2 dies with gone.
  bus.NotifyDelay(ZQEventType::COIN_CHANGED, 1, owner, 0.5f);
  bus.NotifyDelay(ZQEventType::COIN_CHANGED, 2, gone, 0.5f);
  engine::Destroy(gone->gameObject());
  // Twenty frames fall short of the 0.5 s delay and forty exceed it, so 1 arrives in the second
  // half.
  Frames(20);
  EXPECT_EQ(l->got.size(), 1u);
  Frames(20);
  EXPECT_EQ(l->got, (std::vector<int>{0, 1}));
}

TEST_F(EventBusTest, StringKeyedBusAddsRemovesAndDispatches) {
  int n = 0;
  int id = 0;
  // The address of id identifies the listener for the later removal. EventKey::Done and the text
  // "Done" lead to the same entry.
  EventManager::AddListener(EventKey::Done, &id, EventManager::Action([&] { ++n; }));
  EventManager::DispatchListener("Done");
  EventManager::RemoveListener(EventKey::Done, &id, false);
  EventManager::DispatchListener("Done");
  EXPECT_EQ(n, 1);
  EXPECT_FALSE(EventManager::HasKey("Done", false));
  ValueChangedArgs<int> args(1, 2);
  EXPECT_EQ(args.endValue, 2);
}
