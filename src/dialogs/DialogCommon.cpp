/*
 * Gives the level dialogs thin wrappers over sound, ads, localization and the scene change, a host
 * for routines that outlive a dialog, and the scaling that fits a panel to the screen. Absent
 * things are tolerated: a null widget is skipped, and a missing level or curtain reads as false.
 */
#include "dialogs/DialogCommon.h"

#include <algorithm>

#include "frame/GameHooks.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "frame/Transition.h"
#include "frame/VERodoFramework.h"
#include "home/state/Global.h"
#include "match/GameSceneManager.h"
#include "services/AudioManager.h"
#include "services/LTLocalization.h"
#include "services/PluginManager.h"
#include "ui/BounceInOutView.h"

namespace dialogs {

void Click() { VERodo::AudioManager::TryPlayTone("ui_button_clidk"); }

GameSceneManager* RunningLevel() { return GameSceneManager::Instance(); }

bool CurtainUp() {
  VERodo::Transition* t = VERodo::Transition::Cached();
  return t && t->IsCurtainUp();
}

bool FinishReward() {
  GameSceneManager* g = RunningLevel();
  return g && g->isfinishReward;
}

void RequestEndInterstitial(const char* from) {
  engine::log::Info("DIALOGS: interstitial requested at GameEnd ({})", from);
  PluginManager::Instance().RequestInterstitial(AdsPosition::GameEnd);
}

void GoHome(bool withStar) {
  if (!withStar) {
    Global::GoHomeScene(nullptr);
    return;
  }
  Global::GoHomeScene([] {
    if (auto& f = VERodo::Hooks().playViewGetStar) f();
    else engine::log::Info("DIALOGS: no home screen in this build; the star effect is skipped");
  });
}

namespace {
class DialogRoutineHost : public engine::Component {};
}  // namespace

engine::Component* RootHost() {
  if (VERodo::VERodoFramework::Exists())
    if (auto* f = VERodo::VERodoFramework::Instance()) return f;
  static engine::Handle<DialogRoutineHost> host;
  if (!host.IsAlive()) {
    auto* go = engine::GameObject::Create("DialogRoutineHost");
    go->MarkDontDestroyOnLoad();
    host = go->AddComponent<DialogRoutineHost>();
  }
  return host.Get();
}

void FitPanel(BounceInOutView* view) {
  constexpr float kMarginX = 120, kMarginY = 120;  // room for the corner close buttons
  engine::GameObject* panel = view->bounceRootTransform.Get();
  auto* rootRt = view->gameObject()->GetComponent<engine::RectTransform>();
  auto* panelRt = panel ? panel->GetComponent<engine::RectTransform>() : nullptr;
  if (!rootRt || !panelRt) return;
  glm::vec2 canvas = rootRt->ParentSize();
  glm::vec2 need = panelRt->sizeDelta + glm::vec2(kMarginX, kMarginY);
  // The tighter ratio wins and the panel is never enlarged. A panel of 1080 by 1400 needs 1200 by
  // 1520 with margins, so on a canvas of 1080 by 1920 s is 1080 / 1200 = 0.9.
  float s = std::min({1.0f, canvas.x / std::max(1.0f, need.x), canvas.y / std::max(1.0f, need.y)});
  rootRt->anchorMin = {0, 0};
  rootRt->anchorMax = {1, 1};
  rootRt->pivot = {0.5f, 0.5f};
  rootRt->anchoredPosition = {0, 0};
  // With stretched anchors sizeDelta is added to the parent's size. At s = 0.9 a width of 1080
  // grows to 1200, and the scale below brings it back to 1080, so the root still covers the
  // screen.
  rootRt->sizeDelta = canvas * (1.0f / s - 1.0f);
  rootRt->Apply();
  view->gameObject()->transform().localScale = glm::vec3(s, s, 1);
  panelRt->Apply();
  // Read last, since the layout and scale above move the panel.
  view->startWorldPosition = panel->transform().position();
}

void SetShown(engine::GameObject* g, bool on) {
  if (g) g->SetActive(on);
}

void SetText(engine::Text* t, const std::string& s) {
  if (t) t->SetText(s);
}

std::string Tr(const std::string& key) { return VERodo::LTLocalization::GetText(key); }

int NonNegative(int v, const char* what) {
  if (v >= 0) return v;
  engine::log::Warn("DIALOGS: profile {} is {}; read as 0", what, v);
  return 0;
}

}  // namespace dialogs
