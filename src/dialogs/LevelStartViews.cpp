/*
 * Runs the dialog that starts a level and the one that sells a booster pack. The booster choice is
 * kept in two Global flags, which the launch callback in LevelFlow reads, so it outlives the
 * dialog. Tapping a booster that is out of stock pushes the supply dialog, and the start dialog
 * refreshes its badges in OnResume when it is on top again. Purchases and the launch itself go
 * through the dialogs functions; the views only check, show and forward.
 */
#include "dialogs/LevelStartViews.h"

#include "data/Rows.h"
#include "dialogs/DialogCommon.h"
#include "dialogs/LevelFlow.h"
#include "frame/GameHooks.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "home/state/Global.h"
#include "match/GameSceneManager.h"
#include "ui/ContextManager.h"
#include "ui/ViewContexts.h"

PAIRFALL_COMPONENT(DengjiView)
PAIRFALL_COMPONENT(BoosterSupplyView)

using dialogs::Wire;

void DengjiView::VisitFields(engine::FieldVisitor& v) {
  BounceInOutView::VisitFields(v);
  v.Field("closeBtn", closeBtn);
  v.Field("playBtn", playBtn);
  v.Field("booster1Btn", booster1Btn);
  v.Field("booster2Btn", booster2Btn);
  v.Field("booster1", booster1);
  v.Field("booster2", booster2);
  v.Field("title", title);
  v.Field("lock1", lock1);
  v.Field("lock2", lock2);
  v.Field("lock1Txt", lock1Txt);
  v.Field("lock2Txt", lock2Txt);
}

void DengjiView::OnEnter(const ContextPtr& context) {
  dialogs::FitPanel(this);
  BounceInOutView::OnEnter(context);
  // Set on every entry, so code that wants a different launch must replace it after OnEnter.
  playCallback = [] { dialogs::LaunchLevel(); };
  Wire(closeBtn.Get(), this, &DengjiView::Close);
  Wire(playBtn.Get(), this, &DengjiView::PlayGame);
  // The badges show the pre-level choice (magnet 1, extra time 2).
  if (Booster* b = booster1.Get()) b->type = BoosterType::Pioneer, b->id = 1;
  if (Booster* b = booster2.Get()) b->type = BoosterType::Pioneer, b->id = 2;
  RefreshInfo();
}

// The view destroys itself here, so code that pops the context must not rely on members
// afterwards.
void DengjiView::OnExit(const ContextPtr& context) {
  BaseView::OnExit(context);
  DestroySelf();
}

// StageCount starts at 0 while the shown level starts at 1, so stage 0 reads as level 1. Both
// booster slots run through one loop, each described by pointers to its own widgets, flag and
// handler.
void DengjiView::RefreshInfo() {
  Profile* p = tables::ProfileRow();
  int stage = p ? p->StageCount() : 0;
  dialogs::SetText(title.Get(), dialogs::Tr("level") + " " + std::to_string(stage + 1));
  struct Slot {
    int row;
    engine::ObjectRef* lock;
    engine::ComponentRef<engine::Text>* txt;
    engine::ComponentRef<engine::Button>* btn;
    engine::ComponentRef<Booster>* badge;
    bool* flag;
    void (DengjiView::*fn)();
  };
  for (Slot s : {Slot{2, &lock1, &lock1Txt, &booster1Btn, &booster1, &Global::usePioneerBooster1, &DengjiView::SelectBooster1},
                 Slot{3, &lock2, &lock2Txt, &booster2Btn, &booster2, &Global::usePioneerBooster2, &DengjiView::SelectBooster2}}) {
    DaojuData* row = tables::BoosterRow(s.row);
    if (!row) engine::log::Error("DIALOGS: no booster table row {}; the booster stays locked", s.row);
    // A missing table row gets an unlock level far above normal stage counts, which sends the slot
    // into the locked branch.
    int unlock = row ? row->unlockLevel : 1 << 30;
    engine::GameObject* btn = s.btn->Get() ? s.btn->Get()->gameObject() : nullptr;
    if (stage < unlock) {
      dialogs::SetShown(s.lock->Get(), true);
      // The same shift by one as in the title: an unlockLevel of 4 is labelled 5, and the slot
      // opens at stage 4, when the title also shows 5. A missing row is labelled 0.
      dialogs::SetText(s.txt->Get(), dialogs::Tr("level") + std::to_string(row ? unlock + 1 : 0));
      dialogs::SetShown(btn, false);
      continue;
    }
    dialogs::SetShown(s.lock->Get(), false);
    dialogs::SetShown(btn, true);
    Wire(s.btn->Get(), this, s.fn);
    int count = dialogs::BoosterCount(s.row);
    // The flag outlives the dialog and the launch does not clear it, so a choice made earlier is
    // dropped here once the stock has run out.
    if (count <= 0) *s.flag = false;
    if (Booster* b = s.badge->Get()) b->RefreshCount(count);
  }
}

// Takes the booster id, not the slot number: 2 belongs to the first slot and 3 to the second.
void DengjiView::Select(int id) {
  if (dialogs::CurtainUp()) return;
  dialogs::Click();
  bool& flag = id == 2 ? Global::usePioneerBooster1 : Global::usePioneerBooster2;
  Booster* badge = (id == 2 ? booster1 : booster2).Get();
  int count = dialogs::BoosterCount(id);
  // With no stock the flag stays as it was. Buying a pack does not select the booster either; the
  // player has to tap it again.
  if (count <= 0) ContextManager::Instance().Push(std::make_shared<BoosterSupplyViewContext>(id));
  else flag = !flag;
  if (badge) badge->RefreshCount(dialogs::BoosterCount(id));
}

void DengjiView::SelectBooster1() { Select(2); }
void DengjiView::SelectBooster2() { Select(3); }

void DengjiView::OnResume(const ContextPtr&) {
  if (Booster* b = booster1.Get()) b->RefreshCount(dialogs::BoosterCount(2));
  if (Booster* b = booster2.Get()) b->RefreshCount(dialogs::BoosterCount(3));
}

void DengjiView::PlayGame() {
  if (dialogs::CurtainUp()) return;
  Profile* p = tables::ProfileRow();
  // Without a profile the lives dialog opens too, unless lives are unlimited.
  if (!Global::IsUnlimitLife() && (!p || p->Energy() <= 0)) {
    dialogs::Click();
    ContextManager::Instance().Push(std::make_shared<GetMoreLivesViewContext>(false));
    return;
  }
  // Copied first because Close pops the context, which leads to OnExit and the view's destruction.
  // The launch runs after the pop, so the scene change does not start with this dialog still on
  // the stack.
  auto launch = playCallback;
  Close();
  if (launch) launch();
}

void DengjiView::Close() {
  if (dialogs::CurtainUp()) return;
  dialogs::Click();
  ContextManager::Instance().Pop();
}

void BoosterSupplyView::VisitFields(engine::FieldVisitor& v) {
  BounceInOutView::VisitFields(v);
  v.Field("closeBtn", closeBtn);
  v.Field("buyBtn", buyBtn);
  v.Field("title", title);
  v.Field("desc", desc);
  v.Field("priceTxt", priceTxt);
  v.Field("booster", booster);
}

void BoosterSupplyView::OnEnter(const ContextPtr& context) {
  dialogs::FitPanel(this);
  BounceInOutView::OnEnter(context);
  Wire(closeBtn.Get(), this, &BoosterSupplyView::Close);
  Wire(buyBtn.Get(), this, &BoosterSupplyView::Buy);
  // Stop the clock only if it runs: over the pause or start dialog nothing is to be resumed.
  if (GameSceneManager* g = dialogs::RunningLevel(); g && g->IsPlaying()) {
    g->SetGoing(false);
    pausedLevel_ = true;
  }
  auto c = std::dynamic_pointer_cast<BoosterSupplyViewContext>(context);
  // Falls back to booster 0 when the context is of another type.
  Init(c ? c->id : 0);
}

void BoosterSupplyView::OnExit(const ContextPtr& context) {
  BaseView::OnExit(context);
  DestroySelf();
}

void BoosterSupplyView::Init(int boosterId) {
  id = boosterId;
  price = dialogs::BoosterPrice(id);
  // A free pack counts as sellable; only a negative price disables the button.
  sellable_ = price >= 0;
  auto& dict = GameData::Instance().daojuDataDictionary;
  auto it = dict.find(id);
  // Looked up apart from the price, so a row with a negative price still shows its name and text
  // beside the "-".
  DaojuData* row = it != dict.end() ? it->second.get() : nullptr;
  dialogs::SetText(title.Get(), row ? row->name : "");
  dialogs::SetText(desc.Get(), row ? row->daojuIntroduce : "");
  dialogs::SetText(priceTxt.Get(), sellable_ ? std::to_string(price) : "-");
  if (engine::Button* b = buyBtn.Get()) b->interactable = sellable_;
  static const char* kIcons[] = {"Sprite/Tips", "Sprite/Ice", "Sprite/Magnet", "Sprite/Timer"};
  // The icons are in id order 0..3; for another id the image keeps the sprite it had.
  if (engine::Image* img = booster.Get(); img && id >= 0 && id <= 3) img->sprite = kIcons[id];
}

void BoosterSupplyView::Buy() {
  if (dialogs::CurtainUp() || !sellable_) return;
  Profile* p = tables::ProfileRow();
  if (!p) return;
  // A shortfall leaves this dialog open, while the paid path below closes it.
  if (p->Coin() < price) {
    dialogs::BuyBooster(id);  // notifies the shortfall, changes nothing
    return;
  }
  GetBooster(id);
  Close();
}

void BoosterSupplyView::GetBooster(int boosterId) {
  if (!dialogs::BuyBooster(boosterId)) return;
  // The home screen's coin display is refreshed only when no level is running, and only if the
  // hook is set.
  if (!dialogs::RunningLevel())
    if (auto& f = VERodo::Hooks().refreshHomeCoins) f();
}

void BoosterSupplyView::Close() {
  if (dialogs::CurtainUp()) return;
  dialogs::Click();
  // The level is looked up again because it may have gone since OnEnter. Clearing the flag first
  // means the clock is restarted at most once per pause.
  if (pausedLevel_) {
    pausedLevel_ = false;
    if (GameSceneManager* g = dialogs::RunningLevel()) g->SetGoing(true);
  }
  ContextManager::Instance().Pop();
}
