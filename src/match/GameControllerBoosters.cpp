// The two automatic merges: the tip booster during play, the magnet before it.
#include <algorithm>
#include <random>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"
#include "frame/ResourceManager.h"
#include "match/FieldPhysics.h"
#include "match/GameController.h"
#include "match/GameSceneManager.h"
#include "match/Merge.h"
#include "match/MergeController.h"

using engine::Tween;

// The pair is the tray's first item with its match from the field list or, when the tray is empty,
// the list's first item with a later match. The checks that can fail come before either item is
// touched, so a false return leaves both as they were and UseBooster can clear isUsingTip.
bool GameController::AutoMerge() {
  GameSceneManager* gsm = GameSceneManager::Instance();
  CheckItemList();
  if (gsm && !gsm->isGoing && itemList.size() == 2) return false;
  if (itemList.size() < 2) return false;
  MergeController* mc = MergeController::Instacne();
  std::vector<Item*> tray = mc ? mc->Items() : std::vector<Item*>{};
  Item* a = nullptr;
  Item* b = nullptr;
  bool isAll = tray.empty();
  if (isAll) {
    a = itemList[0].Get();
    for (size_t i = 1; i < itemList.size() && !b; ++i)
      if (itemList[i] && itemList[i]->id == a->id) b = itemList[i].Get();
  } else {
    a = tray[0];
    for (auto& h : itemList)
      if (h && h.Get() != a && h->id == a->id) {
        b = h.Get();
        break;
      }
  }
  if (!a || !b) {
    engine::log::Warn("MATCH: the tip found no pair to merge");
    return false;
  }
  auto* rm = VERodo::ResourceManager::Instance();
  engine::GameObject* obj = rm->GetObjectFromPool(MergeController::kMergePool);
  ::AutoMerge* am = obj ? obj->GetComponent<::AutoMerge>() : nullptr;
  if (!am) {
    engine::log::Error("MATCH: merge object \"{}\" missing; the tip is not used", MergeController::kMergePool);
    // The object has already left the pool, so this exit has to hand it back.
    if (obj) rm->ReturnObjectToPool(obj);
    return false;
  }
  // The holds go without EndDrag, so no throw impulse or scale restore acts on an item the merge
  // has taken.
  DropHoldOf(a);
  DropHoldOf(b);
  engine::Tween::KillTweensOf(a->gameObject());
  am->couples = {a, b};
  // The pending score begins before the pair leaves the list, so the clock cannot run out between
  // the two steps.
  PendingScore pending = gsm ? gsm->BeginPendingScore() : PendingScore{};
  MergeSteps steps = MergeController::SceneSteps(std::move(pending));
  // The manager is looked up again when the merge ends, because it may be gone by then. Until this
  // runs, UseBooster ignores further tips.
  steps.end = [] {
    if (GameSceneManager* g = GameSceneManager::Instance()) g->isUsingTip = false;
  };
  am->PutInAll(isAll, std::move(steps));
  RemoveItem(a);
  RemoveItem(b);
  if (mc) mc->ClearList();
  return true;
}

std::vector<int> GameController::RandomNum(int wantNum, int dataCount) {
  // Seeded from the engine generator, so a seeded run repeats.
  std::mt19937 gen(static_cast<uint32_t>(engine::Random::NextU64()));
  // Repeated values are redrawn, so this cap is what lets the loop end. A call with (10, 4) wants
  // 4 and returns 0 to 3 in the order drawn.
  wantNum = std::min(wantNum, std::max(dataCount, 0));
  std::vector<int> out;
  if (dataCount <= 0) return out;
  std::uniform_int_distribution<int> pick(0, dataCount - 1);
  while (static_cast<int>(out.size()) < wantNum) {
    int v = pick(gen);
    if (std::find(out.begin(), out.end(), v) == out.end()) out.push_back(v);
  }
  return out;
}

// Returns the count at once, while the collecting goes on in MagnetRoutine. With no pairs the
// routine still runs, since LevelStartRoutine waits for the flag that WeedOut sets at its end.
int GameController::Magnet() {
  CheckItemList();
  // Pairs are chosen by their id among the pairs on the field and looked up again when
  // called, so every call finds its pair however the list has shrunk meanwhile.
  std::vector<int> ids;
  for (auto& h : itemList)
    if (h && std::find(ids.begin(), ids.end(), h->id) == ids.end()) ids.push_back(h->id);
  std::vector<int> drawn = RandomNum(10, static_cast<int>(ids.size()));
  std::vector<int> pairIds;
  // The draw gives positions in ids, not ids: with ids 4, 7, 9 and a draw of 2, 0 the pairs are 9
  // and 4.
  for (int k : drawn) pairIds.push_back(ids[k]);
  engine::log::Info("MATCH: the magnet takes {} pairs", pairIds.size());
  if (engine::GameObject* m = magent.Get()) {
    engine::Handle<GameController> self(this);
    Tween::MoveX(m->transform(), 0.0f, 0.5f).OnComplete([self, pairIds] {
      if (GameController* gc = self.Get()) gc->StartRoutine(gc->MagnetRoutine(pairIds));
    });
  } else {
    StartRoutine(MagnetRoutine(pairIds));
  }
  return static_cast<int>(pairIds.size());
}

// Takes the list by value because the coroutine outlives its caller. The last pair is called 1.2 s
// before WeedOut, which leaves time for its 0.7 s flight.
engine::Routine GameController::MagnetRoutine(std::vector<int> pairIds) {
  co_await engine::NextFrame();
  for (int i = static_cast<int>(pairIds.size()) - 1; i >= 0; --i) {
    Call(pairIds[i]);
    co_await engine::Seconds(0.2);
  }
  co_await engine::Seconds(1.0);
  WeedOut();
}

void GameController::Call(int pairId) {
  int slot = 0;
  // LiveItems returns a separate vector, so RemoveItem inside the loop does not upset the
  // iteration.
  for (Item* it : LiveItems()) {
    // Two items fill the two slots; a third with the same id stays on the field.
    if (it->id != pairId || slot >= 2) continue;
    engine::GameObject* dest = slot < static_cast<int>(magentPos.size()) ? magentPos[slot].Get() : nullptr;
    DropHoldOf(it);
    field::SetKinematic(it->gameObject(), true);
    field::SetCollidersEnabled(it->gameObject(), false);
    // TouchDown refuses a MERGEREADY item outside the tray, so it cannot be picked up in flight.
    it->itemState = ItemState::MERGEREADY;
    engine::Handle<GameController> self(this);
    engine::Handle<Item> ih(it);
    if (!dest) {
      RemoveItem(it);
      engine::Destroy(it->gameObject());
    } else {
      it->gameObject()->SetParent(dest, true);
      Tween::Move(it->transform(), dest->transform().position(), 0.7f)
          .SetEase(engine::Ease::Linear)
          .OnComplete([self, ih] {
            if (GameController* gc = self.Get()) gc->RemoveItem(ih.Get());
          });
    }
    ++slot;
  }
}

void GameController::WeedOut() {
  engine::GameObject* slot0 = magentPos.size() > 0 ? magentPos[0].Get() : nullptr;
  engine::GameObject* body = slot0 ? slot0->GetParent() : nullptr;
  engine::Handle<GameController> self(this);
  auto done = [self] {
    // The tween may finish after the controller is gone, hence the handle.
    GameController* gc = self.Get();
    if (!gc) return;
    for (auto& ref : gc->magentPos) {
      engine::GameObject* s = ref.Get();
      if (!s) continue;
      // Counting down keeps the remaining indexes valid if a child leaves the slot as it is
      // destroyed.
      for (int i = s->ChildCount() - 1; i >= 0; --i) {
        if (Item* it = s->GetChild(i)->GetComponent<Item>()) gc->RemoveItem(it);
        engine::Destroy(s->GetChild(i));
      }
    }
    gc->CheckItemList();
    // Set last, because LevelStartRoutine counts the field's items as soon as it sees this flag.
    gc->isPioneerBoosterOver = true;
  };
  // Without a body to move, the clean-up runs at once, so the level start is not left waiting.
  if (body) Tween::MoveX(body->transform(), 5.0f, 0.5f).OnComplete(done);
  else done();
}
