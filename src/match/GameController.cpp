/*
 * Fills the field with pairs of items and keeps the list of those in play. Init registers the
 * controller and its hooks; OnGamePrepare then picks the item types and starts Spawn, which
 * creates two items per type and reports the number of pairs to the scene manager. Update reads
 * touches while the level is played. ResetPos empties the tray and the hand, then Scatter throws
 * the listed items back in. The list holds handles, so an item may be destroyed while it is still
 * listed.
 */
#include "match/GameController.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/JsonRead.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"
#include "frame/ResourceManager.h"
#include "home/state/Global.h"
#include "match/FieldPhysics.h"
#include "match/GameSceneManager.h"
#include "match/ItemPrefabPools.h"
#include "match/MatchHud.h"
#include "data/Rows.h"
#include "match/Merge.h"
#include "match/MergeController.h"

PAIRFALL_COMPONENT(GameController)

using engine::Tween;

void GameController::VisitFields(engine::FieldVisitor& v) {
  v.Field("gameWindow", gameWindow);
  // The box is handed over as one JSON object holding the current values, then read back in case
  // the visitor replaced them.
  nlohmann::json born = {{"xMax", bornConfig.xMax}, {"xMin", bornConfig.xMin}, {"yMax", bornConfig.yMax},
                         {"yMin", bornConfig.yMin}, {"zMax", bornConfig.zMax}, {"zMin", bornConfig.zMin}};
  v.Field("BornConfig", born);
  if (born.is_object()) {
    engine::JsonReader r(born, "TEMPLATE: GameController.BornConfig");
    r.Read("xMax", bornConfig.xMax);
    r.Read("xMin", bornConfig.xMin);
    r.Read("yMax", bornConfig.yMax);
    r.Read("yMin", bornConfig.yMin);
    r.Read("zMax", bornConfig.zMax);
    r.Read("zMin", bornConfig.zMin);
  }
  v.Field("magentPos", magentPos);
  v.Field("magent", magent);
  v.Field("bornCollider", bornCollider);
  v.Field("upSpeed", upSpeed);
  v.Field("rotationSpeed", rotationSpeed);
}

void GameController::OnDestroy() {
  // Only the registered controller clears the registration, so a newer one survives the end of an
  // older one.
  if (instance_.Id() == Id()) instance_.Reset();
}

void GameController::Init(MatchHud* hud) {
  instance_ = this;
  gameWindow.Set(hud);
  SetUpField();
  // This hook captures the controller and must not be called after it is gone. The two tray hooks
  // look up the MergeController on each call, so without one inTray answers false and leaveTray
  // does nothing.
  around.onField = [this](const Item* it) { return IsInList(it); };
  around.inTray = [](const Item* it) {
    MergeController* mc = MergeController::Instacne();
    return mc && mc->Contains(it);
  };
  around.leaveTray = [](Item* it) {
    if (MergeController* mc = MergeController::Instacne()) mc->OnItemLeave(it);
  };
}

// Chooses one distinct item type for each pair. Unlocked types come first; locked ones fill in
// only when those run out. With a target of 10, 7 unlocked and 5 locked types, 3 locked ones are
// added.
void GameController::BuildTypeList(int target) {
  meshList.clear();
  auto* pools = ItemPrefabPools::Instance();
  // The type id is the index into itemPools. An id out of range gives an empty path, which Spawn
  // later reports and skips.
  auto prefabOf = [&](int id) -> std::string {
    if (!pools || id < 0 || id >= static_cast<int>(pools->itemPools.size())) return "";
    return pools->itemPools[id];
  };
  std::vector<MeshInfo> locked;
  for (auto& row : tables::ItemTypeRows()) {
    if (!row) continue;
    (row->UnlockValue() == 1 ? meshList : locked).push_back(MeshInfo{row->id, prefabOf(row->id)});
  }
  // Shuffled before the list is cut to length, so the types kept are a random choice.
  ShuffleList(meshList);
  if (target > static_cast<int>(meshList.size())) {
    // More pairs than unlocked types: borrow locked types (each still unique), never repeat one.
    engine::log::Warn("MATCH: {} pairs asked, {} item types unlocked; adding locked types", target, meshList.size());
    ShuffleList(locked);
    for (auto& m : locked) {
      if (static_cast<int>(meshList.size()) >= target) break;
      meshList.push_back(m);
    }
    if (target > static_cast<int>(meshList.size()))
      engine::log::Warn("MATCH: only {} item types exist; the level has {} pairs", meshList.size(), meshList.size());
  }
  // With 7 types and a target of 4, the last 3 are dropped. A negative target is treated as 0.
  if (static_cast<int>(meshList.size()) > target) meshList.resize(std::max(target, 0));
}

void GameController::ShuffleList(std::vector<MeshInfo>& list) {
  // Swaps each place with a random one at or before it. The upper bound i + 1 is exclusive: i
  // itself must stay possible for an even shuffle, and i + 1 would lie past the end on the first
  // pass.
  for (int i = static_cast<int>(list.size()) - 1; i > 0; --i) std::swap(list[i], list[engine::Random::Range(0, i + 1)]);
}

void GameController::OnGamePrepare(int target) {
  isPioneerBoosterOver = !Global::usePioneerBooster1;
  // Must come before Spawn, which walks meshList.
  BuildTypeList(target);
  StartRoutine(Spawn(target));
}

engine::Routine GameController::Spawn(int target) {
  itemCount = target;
  itemList.clear();
  std::vector<std::string> missing;
  for (int p = 0; p < static_cast<int>(meshList.size()); ++p) {
    const MeshInfo& m = meshList[p];
    // A type without a template is skipped as a whole, so neither half of its pair appears.
    if (m.prefab.empty() || !engine::Resources::TemplateExists(m.prefab)) {
      engine::log::Error("id:{}为空", p);
      missing.push_back(m.prefab.empty() ? "(no template for item type " + std::to_string(m.id) + ")" : m.prefab);
      continue;
    }
    ItemType* type = tables::ItemTypeRow(m.id);
    float scale = type ? type->scale : 1.0f;
    GlobalConfigData* c = tables::ConfigRow();
    float lift = c ? c->itemScale : 1.2f;
    for (int k = 0; k < 2; ++k) {
      engine::GameObject* go = engine::Resources::Instantiate(m.prefab, gameObject());
      Item* item = go ? go->GetComponent<Item>() : nullptr;
      if (!item) {
        engine::log::Error("id:{}为空", p);
        if (k == 0) missing.push_back(m.prefab);
        if (go) engine::DestroyImmediate(go);
        break;
      }
      item->Init();
      // index is the item type, while id is the pair's place in meshList and is the same for both
      // copies.
      item->index = m.id;
      item->id = p;
      item->itemState = ItemState::IDLE;
      // The row's scale multiplies the template's own, and both sizes are recorded after that. A
      // template at 1 with a row scale of 0.5 and a lift of 1.2 rests at 0.5 and is 0.6 when
      // lifted.
      go->transform().localScale *= scale;
      item->localSacle = go->transform().localScale;
      item->uplcoalSacle = item->localSacle * lift;
      float x = engine::Random::Range(bornConfig.xMin, bornConfig.xMax);
      float y = engine::Random::Range(bornConfig.yMin, bornConfig.yMax);
      float z = engine::Random::Range(bornConfig.zMin, bornConfig.zMax);
      go->transform().localPosition = {x, y, z};
      itemList.push_back(item);
    }
  }
  // Physics gets half a second with the new items before the level counts as filled.
  co_await engine::Seconds(0.5);
  // Counts what was really created, so the level can still be won: with 10 pairs asked and one
  // template missing, 18 items give a target of 9.
  if (auto* gsm = GameSceneManager::Instance()) gsm->currTarget = static_cast<int>(itemList.size()) / 2;
  isBornOver = true;
  if (missing.empty()) {
    engine::log::Info("MATCH: {} items spawned", itemList.size());
  } else {
    std::string names;
    for (auto& n : missing) names += (names.empty() ? "" : ", ") + n;
    engine::log::Error("MATCH: {} items spawned; missing item templates: {}", itemList.size(), names);
  }
  // Not one pair on the field: nothing can be played or won.
  if (itemList.size() < 2)
    if (auto* gsm = GameSceneManager::Instance()) gsm->FailedStart();
}

void GameController::Update() {
  // Picking runs only while the level is being played.
  GameSceneManager* gsm = GameSceneManager::Instance();
  if (!gsm || !gsm->IsPlaying()) return;
  ReadTouches();
}

void GameController::OnGameStart() {
  // The spawn collider is needed only while items drop in; Scatter turns it on again for a reset.
  if (engine::GameObject* b = bornCollider.Get()) field::SetCollidersEnabled(b, false);
}

void GameController::OnGameWin() { isPioneerBoosterOver = !Global::usePioneerBooster1; }
void GameController::OnGameOver() { isPioneerBoosterOver = !Global::usePioneerBooster1; }

void GameController::ResetPos() {
  auto* gsm = GameSceneManager::Instance();
  // Play stays stopped until Scatter has placed the items and calls SetGoing(true).
  if (gsm) gsm->isGoing = false;
  if (auto* mc = MergeController::Instacne()) {
    // Release the tray's items first, so none is left kinematic and unpickable.
    for (Item* it : mc->Items()) {
      // A tween still moving the item would go on pulling it after its release.
      engine::Tween::KillTweensOf(it->gameObject());
      mc->OnItemLeave(it);
    }
    // Cleared after the loop, since emptying the list while walking it would break the iteration.
    mc->ClearList();
  }
  // An item under the finger is not covered by the tray loop, so it is handed back to physics
  // here.
  if (Item* held = currentItem.Get()) {
    field::SetKinematic(held->gameObject(), false);
    held->itemState = ItemState::IDLE;
  }
  currentItem.Reset();
  // -1 means no finger holds an item, so the next touch can start a new pick.
  currFingerId = -1;
  StartRoutine(Scatter());
}

// Places the items at random in a fixed box of its own, so changing bornConfig affects the first
// spawn but not a reset. The spawn collider is on for half a second, and play resumes after that.
engine::Routine GameController::Scatter() {
  itemCount = static_cast<int>(itemList.size());
  if (engine::GameObject* b = bornCollider.Get()) field::SetCollidersEnabled(b, true);
  for (size_t i = 0; i < itemList.size(); ++i) {
    Item* it = itemList[i].Get();
    if (!it) {
      engine::log::Error("有空物体{}", i);
      continue;
    }
    float x = engine::Random::Range(-1.5f, 1.5f);
    float y = engine::Random::Range(3.0f, 7.0f);
    float z = engine::Random::Range(-3.5f, 1.0f);
    it->transform().localPosition = {x, y, z};
  }
  co_await engine::Seconds(0.5);
  if (engine::GameObject* b = bornCollider.Get()) field::SetCollidersEnabled(b, false);
  if (auto* gsm = GameSceneManager::Instance()) gsm->SetGoing(true);
}

bool GameController::IsInList(const Item* item) const {
  // The null test comes first because the handle of a destroyed item can also yield null and would
  // then match.
  return item && std::any_of(itemList.begin(), itemList.end(), [&](const auto& h) { return h.Get() == item; });
}

// Takes the item off the list without destroying it.
void GameController::RemoveItem(Item* item) {
  itemList.erase(std::remove_if(itemList.begin(), itemList.end(), [&](const auto& h) { return h.Get() == item; }),
                 itemList.end());
}

// Drops the handles of destroyed items; until this runs they still count in ItemCountOnField.
void GameController::CheckItemList() {
  itemList.erase(std::remove_if(itemList.begin(), itemList.end(), [](const auto& h) { return !h.IsAlive(); }),
                 itemList.end());
}

int GameController::ItemCountOnField() const { return static_cast<int>(itemList.size()); }

// Unlike the plain count, this leaves out dead items and those about to be destroyed. The pointers
// are raw, so use them at once and do not keep them across frames.
std::vector<Item*> GameController::LiveItems() const {
  std::vector<Item*> out;
  for (auto& h : itemList)
    if (Item* it = h.Get(); it && !it->IsDestroyPending()) out.push_back(it);
  return out;
}
