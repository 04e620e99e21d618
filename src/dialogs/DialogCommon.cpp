#include "dialogs/DialogCommon.h"

#include "engine/core/Log.h"
#include "frame/Transition.h"
#include "frame/VERodoFramework.h"
#include "home/state/Global.h"
#include "match/GameSceneManager.h"
#include "services/AudioManager.h"
#include "services/LTLocalization.h"
#include "services/PluginManager.h"

DialogHooks& Hooks4Dialogs() {
  static DialogHooks hooks;
  return hooks;
}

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
    if (auto& f = Hooks4Dialogs().playViewGetStar) f();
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
