#pragma once
// The level dialogs on the real view stack: design tables, record files in a temporary
// folder, the ad stand-in, and either the real match scene or a bare UI root (the dialogs
// opened away from a level).
#include <fstream>
#include <string>

#include "data/GameData.h"
#include "data/Rows.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "support/MatchFixture.h"
#include "frame/ZQEventManager.h"
#include "ui/ContextManager.h"
#include "ui/UIManager.h"
#include "ui/ViewContexts.h"

class DialogTest : public MatchTest {
 protected:
  // A UI root and no level: the dialogs as the home screen opens them.
  void BareUi() {
    auto* root = engine::GameObject::Create("UIRoot");
    root->SetTag("UIRoot");
    root->AddComponent<engine::Canvas>();
    UIManager::Instance().Init();
  }
  template <class C, class... A>
  std::shared_ptr<C> Push(A&&... a) {
    auto c = std::make_shared<C>(std::forward<A>(a)...);
    ContextManager::Instance().Push(c);
    Frames(1);
    return c;
  }
  // The view on top of the stack, or nullptr.
  template <class V>
  V* Top() {
    auto c = ContextManager::Instance().PeekOrNull();
    if (!c) return nullptr;
    engine::GameObject* g = UIManager::Instance().GetSingleUI(c->ViewType());
    return g ? g->GetComponent<V>() : nullptr;
  }
  std::string TopPath() {
    auto c = ContextManager::Instance().PeekOrNull();
    return c ? c->ViewType().Path : "";
  }
  static bool Shown(engine::GameObject* g) { return g && g->activeInHierarchy(); }
  template <class T>
  static bool Shown(const engine::ComponentRef<T>& r) { return r.Get() && Shown(r.Get()->gameObject()); }
  static std::string TextOf(const engine::ComponentRef<engine::Text>& t) { return t.Get() ? t.Get()->GetText() : "?"; }
  std::string Analytics() {
    std::ifstream f(storage / "analytics.log");
    return std::string(std::istreambuf_iterator<char>(f), {});
  }
  ItemType& TypeRow(int id) { return *GameData::Instance().itemTypeDictionary.at(id); }
  // The item data row the level after a win at stageCount s counts (row n - 1).
  ItemData& PointsRowAfterWin(int stage);
};

// Counts COIN_NOT_ENOUGH while it lives.
struct CoinWatch {
  int notEnough = 0;
  VERodo::ZQEventHandler h;
  CoinWatch() {
    h = VERodo::ZQEventHandler::Free(this, [this](const std::any&) { ++notEnough; });
    VERodo::ZQEventManager::Instance().AddListener(VERodo::ZQEventType::COIN_NOT_ENOUGH, h);
  }
  ~CoinWatch() { VERodo::ZQEventManager::Instance().RemoveListener(VERodo::ZQEventType::COIN_NOT_ENOUGH, h); }
};
