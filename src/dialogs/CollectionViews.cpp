/*
 * Runs the dialogs that follow a cleared level: the clear screen with its collection bar, the full
 * collection screen, and the screen that shows newly unlocked items as 3D models seen through the
 * interface. Points go into the profile before the bar starts to move, so the fill only replays
 * numbers already stored. A full collection leads from PointFullView::Sure to OpenPackView, whose
 * own Sure pushes the clear screen again in the mode that takes no points. Pack follows its slot's
 * screen position every frame, while OpenPackView keeps a plain backdrop behind the models.
 */
#include <algorithm>
#include <cmath>

#include "data/GameData.h"
#include "data/Rows.h"
#include "dialogs/DialogCommon.h"
#include "dialogs/LevelFlow.h"
#include "dialogs/ResultViews.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/ui/RectTransform.h"
#include "frame/ResourceManager.h"
#include "home/state/Global.h"
#include "ui/ContextManager.h"
#include "ui/ViewContexts.h"

PAIRFALL_COMPONENT(LevelClearView)
PAIRFALL_COMPONENT(PointFullView)
PAIRFALL_COMPONENT(OpenPackView)
PAIRFALL_COMPONENT(Pack)

namespace {
// From this star count on, the clear dialog offers only mustHomeBtn in place of the home and next
// buttons.
constexpr int kStarCap = 1000;
constexpr double kFillSeconds = 1.5;

// The text shows the value as given and only the bar is clamped. Either widget may be null.
void ShowPercent(engine::Text* t, engine::Image* bar, int value) {
  dialogs::SetText(t, std::to_string(value) + "%");
  if (bar) bar->fillAmount = std::clamp(value / 100.0f, 0.0f, 1.0f);
}

// The bar fills from start to end (at most 100) over 1.5 s of frame time; done runs at the end.
engine::Routine Progress(engine::Handle<engine::Text> txt, engine::Handle<engine::Image> bar, int start, int end,
                         std::function<void()> onDone) {
  // Owned by a local: this compiler may destroy a routine's parameters twice (harmless once moved from).
  std::function<void()> done = std::move(onDone);
  // Capped for display only: with a start of 90 and 15 points the profile holds 105, while the bar
  // stops at 100.
  end = std::min(end, 100);
  // Puts the bar at its start before the first yield; the text follows a frame later.
  if (engine::Image* b = bar.Get()) b->fillAmount = start / 100.0f;
  co_await engine::NextFrame();
  double elapsed = 0;
  // The handles are resolved again on each pass, because the dialog may be destroyed during the
  // fill. Its widgets are then skipped, but a routine on a surviving host still reaches done.
  while (elapsed < kFillSeconds) {
    elapsed += engine::Time::deltaTime();
    double k = std::min(1.0, elapsed / kFillSeconds);
    // Truncated, not rounded: halfway from 40 to 55 is 47.5 and reads 47%.
    ShowPercent(txt.Get(), bar.Get(), static_cast<int>(start + (end - start) * k));
    co_await engine::NextFrame();
  }
  ShowPercent(txt.Get(), bar.Get(), end);
  if (done) done();
}

// Adds the cleared level's points to the collection at once (the profile saves).
std::pair<int, int> TakePoints() {
  int start = dialogs::CollectionStart();
  int points = dialogs::ClearedLevelPoints();
  // Stored without a cap, so the sum may pass 100; resetting it is left to later steps. Without a
  // profile row nothing is stored, but the pair is still returned for the animation.
  if (Profile* p = tables::ProfileRow()) p->SetUnlockedPoint(start + points);
  return {start, start + points};
}

// Compares the context object itself, not the kind of dialog. An empty context never counts as
// being on top.
bool IsTop(const ContextPtr& c) { return c && ContextManager::Instance().PeekOrNull() == c; }

engine::Routine SureWhenOnTop(engine::Handle<PointFullView> s, ContextPtr ctx) {
  // Owned by a local: this compiler may destroy a routine's parameters twice (harmless once moved from).
  ContextPtr c = std::move(ctx);
  // Waits at least one frame, so Sure never runs inside the call that started this routine.
  co_await engine::NextFrame();
  // Sure pops the top dialog: wait until that is this one (a rating prompt may cover it).
  // Polled, not awaited through a predicate: a capturing temporary in a co_await expression is
  // destroyed twice by this compiler.
  while (s.IsAlive() && !IsTop(c)) co_await engine::NextFrame();
  // The loop also ends when the view dies, so the handle is checked once more before the call.
  if (PointFullView* v = s.Get()) v->Sure();
}
}  // namespace

// ---- Level clear ----

void LevelClearView::VisitFields(engine::FieldVisitor& v) {
  BounceInOutView::VisitFields(v);
  v.Field("nextBtn", nextBtn);
  v.Field("homeBtn", homeBtn);
  v.Field("mustHomeBtn", mustHomeBtn);
  v.Field("title", title);
  v.Field("energyTxt", energyTxt);
  v.Field("energyProgress", energyProgress);
  v.Field("titleGroup", titleGroup);
}

void LevelClearView::OnEnter(const ContextPtr& context) {
  // Goes before the base OnEnter, so the panel's scale and startWorldPosition are already set when
  // the base class takes over.
  dialogs::FitPanel(this);
  BounceInOutView::OnEnter(context);
  dialogs::Wire(nextBtn.Get(), this, &LevelClearView::GoNext);
  dialogs::Wire(homeBtn.Get(), this, &LevelClearView::GoHome);
  dialogs::Wire(mustHomeBtn.Get(), this, &LevelClearView::GoHome);
  auto c = std::dynamic_pointer_cast<LevelClearViewContext>(context);
  // True when the dialog comes back after an item pack: the collection group is hidden and no
  // points are added. A missing context, or one of another type, counts as false.
  isEnough = c && c->isEnough;
  dialogs::SetShown(titleGroup.Get(), !isEnough);
  Profile* p = tables::ProfileRow();
  bool capped = p && p->StarCount() >= kStarCap;
  // Home and next are shown together, or mustHomeBtn alone, never a mix.
  for (auto* b : {homeBtn.Get(), nextBtn.Get()})
    if (b) b->gameObject()->SetActive(!capped);
  if (auto* b = mustHomeBtn.Get()) b->gameObject()->SetActive(capped);
  dialogs::SetText(title.Get(), dialogs::Tr("level") + " " + std::to_string(p ? p->StageCount() : 0) + "\n" +
                                    dialogs::Tr("level_clear"));
  // Must stay ahead of TakePoints, or the return from the pack would add the same level's points a
  // second time.
  if (isEnough) return;
  auto [start, end] = TakePoints();
  engine::Handle<engine::Text> txt(energyTxt.Get());
  engine::Handle<engine::Image> bar(energyProgress.Get());
  // The callback sees the uncapped sum. 30 + 20 = 50 stays in the profile; 95 + 10 = 105 sets it
  // to 0, and the 5 above 100 are not carried over.
  StartRoutine(Progress(txt, bar, start, end, [txt, bar, end] {
    if (end < 100) return;
    if (Profile* p = tables::ProfileRow()) p->SetUnlockedPoint(0);
    ShowPercent(txt.Get(), bar.Get(), 0);
  }));
}

void LevelClearView::OnExit(const ContextPtr& context) {
  // Calls BaseView directly, so whatever BounceInOutView may do on exit is bypassed before the
  // object is destroyed.
  BaseView::OnExit(context);
  DestroySelf();
}

void LevelClearView::GoHome() {
  if (dialogs::CurtainUp()) return;
  dialogs::Click();
  if (!dialogs::FinishReward()) dialogs::RequestEndInterstitial("level clear");
  dialogs::GoHome(true);
}

void LevelClearView::GoNext() {
  if (dialogs::CurtainUp()) return;
  dialogs::Click();
  Profile* p = tables::ProfileRow();
  // With limited lives, an energy of 0 or a missing profile row leads to the lives dialog. No
  // energy is spent here.
  if (!Global::IsUnlimitLife() && (!p || p->Energy() <= 0)) {
    ContextManager::Instance().Push(std::make_shared<GetMoreLivesViewContext>(false));
    return;
  }
  ContextManager::Instance().Push(std::make_shared<DengjiViewContext>());
}

// ---- Full collection ----

void PointFullView::VisitFields(engine::FieldVisitor& v) {
  BounceInOutView::VisitFields(v);
  v.Field("energyTxt", energyTxt);
  v.Field("energyProgress", energyProgress);
}

void PointFullView::OnEnter(const ContextPtr& context) {
  dialogs::FitPanel(this);
  BounceInOutView::OnEnter(context);
  auto [start, end] = TakePoints();
  engine::Handle<PointFullView> self(this);
  ContextPtr ctx = context;
  // On the framework root: the fill goes on while the dialog is hidden under another one.
  // The points are cleared by the pack once its types are saved, not here.
  auto done = [self, ctx] {
    if (engine::Component* host = dialogs::RootHost()) host->StartRoutine(SureWhenOnTop(self, ctx));
  };
  if (engine::Component* host = dialogs::RootHost())
    host->StartRoutine(Progress(engine::Handle<engine::Text>(energyTxt.Get()),
                                engine::Handle<engine::Image>(energyProgress.Get()), start, end, done));
}

void PointFullView::OnExit(const ContextPtr& context) {
  BaseView::OnExit(context);
  DestroySelf();
}

void PointFullView::OnPause(const ContextPtr&) { gameObject()->SetActive(false); }
void PointFullView::OnResume(const ContextPtr&) { gameObject()->SetActive(true); }

void PointFullView::Sure() {
  if (sure_) return;
  // Set before the pop, so a second call cannot pop another dialog or push a second pack.
  sure_ = true;
  ContextManager::Instance().Pop();
  Profile* p = tables::ProfileRow();
  // The unlocked total expected after the pack: with 12 items unlocked and a pack of 3 it is 15,
  // and a negative stored count is read as 0. It is worked out here, before OpenPackView::OnEnter
  // does the unlocking. Nothing after the pop uses this view's members, as the pop may tear it
  // down.
  int unlock = (p ? std::max(0, p->UnlockedItem()) : 0) + static_cast<int>(dialogs::NextPack().size());
  ContextManager::Instance().Push(std::make_shared<OpenPackViewContext>(unlock));
}

// ---- Pack slot ----

void Pack::Init(int typeId, bool isTurn) {
  id = typeId;
  isTurn_ = isTurn;
  turned_ = 0;
  // Init may run again on the same slot, so the previous model is removed first. If no template is
  // found, the slot is left without one.
  if (engine::GameObject* d = display_.Get()) engine::Destroy(d);
  display_.Reset();
  // The item's template by its type id: no item pool needed (the tutorial has none).
  std::string path = "Prefab/Items/Item" + std::to_string(typeId);
  auto tpl = engine::Resources::LoadTemplate(path);
  if (!tpl) {
    engine::log::Error("DIALOGS: no item template {}; the pack slot stays empty", path);
    return;
  }
  auto* go = engine::GameObject::Create("PackItem" + std::to_string(typeId));
  auto* mr = go->AddComponent<engine::MeshRenderer>();
  // Only the first element of the template's scale array is used, so the scale is uniform; it
  // stays 1 if the array is missing or malformed.
  float tplScale = 1;
  if (auto it = tpl->find("scale"); it != tpl->end() && it->is_array() && !it->empty() && (*it)[0].is_number())
    tplScale = (*it)[0].get<float>();
  if (auto comps = tpl->find("components"); comps != tpl->end() && comps->is_array())
    for (auto& c : *comps)
      if (c.value("type", "") == "MeshRenderer") {
        // A later MeshRenderer entry overrides an earlier one. The model falls back to a cube, and
        // a colour counts only with exactly four elements.
        mr->SetModel(c.value("model", std::string("cube")));
        if (auto col = c.find("color"); col != c.end() && col->is_array() && col->size() == 4)
          mr->color = {(*col)[0].get<float>(), (*col)[1].get<float>(), (*col)[2].get<float>(), (*col)[3].get<float>()};
        mr->rim = c.value("rim", 0.0f);
      }
  auto& dict = GameData::Instance().itemTypeDictionary;
  auto row = dict.find(typeId);
  float typeScale = row != dict.end() && row->second ? row->second->scale : 1.0f;
  // A template scale of 0.5 and a type scale of 1.2 give 0.6. A missing row or a type scale that
  // is not positive counts as 1, so it cannot shrink the item to nothing.
  scale_ = tplScale * (typeScale > 0 ? typeScale : 1.0f);
  display_ = go;
  // The model is not a child of the slot, so it does not inherit the slot's visibility. The state
  // is copied here, and OnEnable and OnDisable keep it in step afterwards.
  go->SetActive(gameObject()->activeInHierarchy());
  Place();
}

void Pack::Place() {
  engine::GameObject* d = display_.Get();
  auto* rt = gameObject()->GetComponent<engine::RectTransform>();
  engine::Camera* cam = engine::Camera::main();
  if (!d || !rt || !cam) return;
  // Read anew on each call, so the model stays with its slot while the panel moves or is rescaled.
  engine::Rect r = rt->ScreenRect();
  float depth = cam->nearClipPlane + 3.0f;
  glm::vec3 at = cam->ScreenToWorldPoint({r.x + r.width / 2, r.y + r.height / 2, depth});
  // World size of the slot at that depth, so the item fills it on any screen.
  float worldPerPixel = cam->orthographic ? 2 * cam->orthographicSize / float(std::max(1, cam->pixelHeight()))
                                          : 2 * depth * std::tan(glm::radians(cam->fieldOfView) / 2) /
                                                float(std::max(1, cam->pixelHeight()));
  // The shorter side decides, with a tenth left as margin. An orthographic size of 5 on 1000
  // pixels is 0.01 units per pixel, so a slot of 200 by 150 gives 150 * 0.01 * 0.9 = 1.35, before
  // scale_ is applied.
  float size = std::min(r.width, r.height) * worldPerPixel * 0.9f;
  d->transform().SetPosition(at);
  d->transform().localScale = glm::vec3(size * scale_);
  // The base rotation is applied first and the spin second, so a tipped item still turns about the
  // world Z axis.
  glm::quat base = isTurn_ ? engine::EulerToQuat({-90, 0, 0}) : glm::quat(1, 0, 0, 0);
  d->transform().localRotation = glm::angleAxis(glm::radians(turned_), glm::vec3(0, 0, 1)) * base;
}

void Pack::Update() {
  // One degree per frame, whatever the frame time: a full turn takes 360 frames. The wrap keeps
  // the angle from growing.
  turned_ = std::fmod(turned_ + 1.0f, 360.0f);
  Place();
}

void Pack::OnEnable() {
  if (engine::GameObject* d = display_.Get()) d->SetActive(true);
}

void Pack::OnDisable() {
  if (engine::GameObject* d = display_.Get()) d->SetActive(false);
}

// ---- Item pack ----

void OpenPackView::VisitFields(engine::FieldVisitor& v) {
  BounceInOutView::VisitFields(v);
  v.Field("OkBtn", OkBtn);
  v.Field("packPoint", packPoint);
  v.Field("window", window);
  v.Field("packItems", packItems);
}

void OpenPackView::OnEnter(const ContextPtr& context) {
  dialogs::FitPanel(this);
  BounceInOutView::OnEnter(context);
  dialogs::Wire(OkBtn.Get(), this, &OpenPackView::Sure);
  auto c = std::dynamic_pointer_cast<OpenPackViewContext>(context);
  unlock = c ? c->unlock : 0;
  if (auto* rm = VERodo::ResourceManager::Instance())
    if (engine::GameObject* boom = rm->GetObjectFromPool("Prefab/Particle/boom"); boom && packPoint.Get()) {
      boom->SetParent(packPoint.Get(), false);
      boom->transform().localPosition = glm::vec3(0);
    }
  // The 3D items draw below the interface: the backdrop and the panel leave their area open.
  if (auto* w = window.Get() ? window.Get()->GetComponent<engine::RectTransform>() : nullptr) {
    if (engine::GameObject* m = Mask())
      if (auto* img = m->GetComponent<engine::Image>()) img->SetHole(w);
    if (engine::GameObject* bg = bounceRootTransform.Get())
      if (engine::GameObject* fill = bg->FindChild("fill"))
        if (auto* img = fill->GetComponent<engine::Image>()) img->SetHole(w);
  }
  std::vector<int> ids = dialogs::NextPack();
  // Only a real pack (from a full collection) unlocks: a gallery or stray push just shows it.
  unlocked_ = c ? dialogs::UnlockNextPack() : ids;
  auto& dict = GameData::Instance().itemTypeDictionary;
  for (size_t i = 0; i < packItems.size(); ++i) {
    engine::GameObject* slot = packItems[i].Get();
    if (!slot) continue;
    bool has = i < unlocked_.size();
    // Activated before Init, which copies the slot's active state to the model. With 3 ids and 5
    // slots the last two are hidden; ids beyond the last slot get no model.
    slot->SetActive(has);
    if (!has) continue;
    Pack* pack = slot->GetComponent<Pack>();
    if (!pack) pack = slot->AddComponent<Pack>();
    auto row = dict.find(unlocked_[i]);
    pack->Init(unlocked_[i], row != dict.end() && row->second && row->second->rotateValue != 0);
  }
}

namespace {
// The world rectangle in front of the camera that covers a screen rectangle at depth.
bool WorldBox(const engine::Rect& r, float depth, glm::vec3& centre, glm::vec2& size, engine::Camera*& cam) {
  cam = engine::Camera::main();
  if (!cam) return false;
  glm::vec3 a = cam->ScreenToWorldPoint({r.x, r.y, depth});
  glm::vec3 b = cam->ScreenToWorldPoint({r.x + r.width, r.y + r.height, depth});
  centre = (a + b) * 0.5f;
  // The diagonal is split along the camera's own right and up axes, so width and height hold for a
  // tilted camera too, and taking the length keeps them from being negative.
  size = {glm::length(cam->right() * glm::dot(b - a, cam->right())), glm::length(cam->up() * glm::dot(b - a, cam->up()))};
  return true;
}
}  // namespace

void OpenPackView::Update() {
  engine::GameObject* w = window.Get();
  auto* rt = w ? w->GetComponent<engine::RectTransform>() : nullptr;
  glm::vec3 centre;
  glm::vec2 size;
  engine::Camera* cam = nullptr;
  // This first call at depth 0 only finds the camera and stops if there is none. Its box is
  // overwritten below, once the near plane is known.
  if (!rt || !WorldBox(rt->ScreenRect(), 0, centre, size, cam)) return;
  // Two units further than the depth of 3 used by Pack::Place, so the backdrop stays behind the
  // items.
  float depth = cam->nearClipPlane + 5.0f;
  WorldBox(rt->ScreenRect(), depth, centre, size, cam);
  if (!backdrop_.IsAlive()) {
    auto* go = engine::GameObject::Create("PackBackdrop");
    auto* mr = go->AddComponent<engine::MeshRenderer>();
    mr->SetModel("cube");
    mr->color = {0.99f, 0.95f, 0.88f, 1};
    mr->specular = 0;
    backdrop_ = go;
  }
  engine::GameObject* b = backdrop_.Get();
  b->transform().SetPosition(centre);
  b->transform().SetRotation(glm::quatLookAt(-cam->forward(), cam->up()));
  // Five percent larger than the window so that no gap shows at its edges: 4 by 2 becomes 4.2 by
  // 2.1.
  b->transform().localScale = glm::vec3(size.x * 1.05f, size.y * 1.05f, 0.05f);
}

void OpenPackView::OnExit(const ContextPtr& context) {
  // The backdrop and the models stand outside the dialog's hierarchy, so DestroySelf alone would
  // leave them in the scene.
  if (engine::GameObject* b = backdrop_.Get()) engine::Destroy(b);
  for (auto& s : packItems)
    if (engine::GameObject* slot = s.Get())
      if (Pack* p = slot->GetComponent<Pack>(); p && p->Display()) engine::Destroy(p->Display());
  BaseView::OnExit(context);
  DestroySelf();
}

void OpenPackView::Sure() {
  if (dialogs::CurtainUp()) return;
  dialogs::Click();
  ContextManager::Instance().Pop();
  ContextManager::Instance().Push(std::make_shared<LevelClearViewContext>(true));
}
