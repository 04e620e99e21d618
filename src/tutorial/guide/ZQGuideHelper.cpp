/*
 * Holds the player's step number and runs the overlay's steps as routines on the root host. The
 * first Instance call loads the saved step, then adopts or makes an overlay, or destroys the
 * scene's one if the guide is done. StartGuide checks the step against a range, empties the view
 * stack, shows the overlay and saves ahead; FinishGuide then goes on, pauses or ends the guide.
 * The overlay can vanish with its scene, so methods fetch it from the handle and check it.
 */
#include "tutorial/guide/ZQGuideHelper.h"

#include <memory>

#include "dialogs/DialogCommon.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/settings/Settings.h"
#include "engine/ui/RectTransform.h"
#include "tutorial/guide/ZQGuideConfig.h"
#include "ui/ContextManager.h"
#include "ui/CutoutMask.h"

namespace VERodo {

namespace {
std::unique_ptr<ZQGuideHelper>& Slot() {
  static std::unique_ptr<ZQGuideHelper> helper;
  return helper;
}

// The stored step, checked: a damaged value never traps the player under the veil.
int StoredIndex() {
  constexpr const char* key = ZQGuideHelper::kKey;
  if (!engine::Settings::HasKey(key)) return 0;
  // Two reads with different defaults expose a value that has no integer reading: it gives -1 and
  // -2, while a stored 3 gives 3 both times.
  int a = engine::Settings::GetInt(key, -1), b = engine::Settings::GetInt(key, -2);
  if (a != b) {
    engine::log::Error("GUIDE: stored \"guide\" is not an integer; the guide starts from step 0");
    return 0;
  }
  // Catches a fraction: an integer reading of 3 against a float reading of 3.5 is rejected. The
  // cast rounds large values, so kFinished is compared as 2147483648.
  if (static_cast<float>(a) != engine::Settings::GetFloat(key, static_cast<float>(a))) {
    engine::log::Error("GUIDE: stored \"guide\" is not a whole number; the guide starts from step 0");
    return 0;
  }
  if (a < 0) {
    engine::log::Error("GUIDE: stored \"guide\" is {}; the guide starts from step 0", a);
    return 0;
  }
  return a;
}
}  // namespace

ZQGuideHelper& ZQGuideHelper::Instance() {
  auto& s = Slot();
  if (!s) {
    // The slot stays empty until the constructor returns, so nothing the constructor calls, the
    // overlay's Init included, may call Instance.
    s.reset(new ZQGuideHelper());
  }
  return *s;
}

void ZQGuideHelper::Reset() { Slot().reset(); }

ZQGuideHelper::ZQGuideHelper() {
  guideIndex_ = guideClose ? kFinished : StoredIndex();
  engine::GameObject* tagged = FindWithTag(kTag, true);
  if (!IsGuideFinish()) {
    if (tagged) AdoptOverlay(tagged, false);
    else EnsureOverlay();
  } else if (tagged) {
    engine::DestroyImmediate(tagged);
  }
}

ZQGuideConfig* ZQGuideHelper::GuideConfig() const { return guideConfig_.Get(); }
void ZQGuideHelper::SetGuideConfig(ZQGuideConfig* config) { guideConfig_ = config; }

// A paused guide counts as off: its overlay still exists but is inactive.
bool ZQGuideHelper::IsGuideOn() const {
  ZQGuideConfig* c = guideConfig_.Get();
  return c && !c->IsDestroyPending() && c->gameObject()->activeInHierarchy();
}

// Init must run before the mask check because it is what fills the mask. With made set the object
// is this helper's own copy and is destroyed on failure; a scene's object is left in place.
ZQGuideConfig* ZQGuideHelper::AdoptOverlay(engine::GameObject* go, bool made) {
  ZQGuideConfig* c = go ? go->GetComponent<ZQGuideConfig>() : nullptr;
  if (c) c->Init();
  if (!c || !c->mask) {
    if (!overlayBroken_)
      engine::log::Error("GUIDE: the overlay \"{}\" has no {}; the guide stays off",
                         made ? kPrefab : go ? go->name() : "", c ? "cut-out mask" : "ZQGuideConfig");
    overlayBroken_ = true;
    if (made && go) engine::DestroyImmediate(go);
    return nullptr;
  }
  guideConfig_ = c;
  return c;
}

ZQGuideConfig* ZQGuideHelper::EnsureOverlay() {
  // An overlay waiting for destruction still resolves through the handle, so it has to be ruled
  // out separately.
  if (ZQGuideConfig* c = guideConfig_.Get(); c && !c->IsDestroyPending()) return c;
  guideConfig_.Reset();
  // The overlay went with its scene: a tagged one of the new scene, else a fresh copy.
  if (engine::GameObject* tagged = FindWithTag(kTag, true))
    if (ZQGuideConfig* c = AdoptOverlay(tagged, false)) return c;
  // A failed adoption just above sets this flag too, so a broken tagged overlay also stops the
  // template from being tried. Later calls still look for a tagged one.
  if (overlayBroken_) return nullptr;
  if (!engine::Resources::TemplateExists(kPrefab)) {
    engine::log::Error("GUIDE: the overlay template \"{}\" is missing; the guide stays off", kPrefab);
    overlayBroken_ = true;
    return nullptr;
  }
  engine::GameObject* go = engine::Resources::Instantiate(kPrefab);
  if (!go) {
    engine::log::Error("GUIDE: the overlay template \"{}\" did not build; the guide stays off", kPrefab);
    overlayBroken_ = true;
    return nullptr;
  }
  // Over the whole screen, 5 units past each edge.
  if (auto* rt = go->GetComponent<engine::RectTransform>()) {
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    rt->Stretch({-5, -5}, {5, 5});
  }
  go->transform().localPosition = glm::vec3(0);
  go->transform().localScale = glm::vec3(1);
  // Built hidden; StartGuide shows it once a step is really due.
  go->SetActive(false);
  return AdoptOverlay(go, true);
}

void ZQGuideHelper::Store(int value) { engine::Settings::SetInt(kKey, value); }

void ZQGuideHelper::StartGuide(int startIndex, int length) {
  // The range is half open: StartGuide(3, 2) accepts steps 3 and 4 and begins at whichever the
  // player is on. The sum is 64-bit so that a large length cannot overflow.
  long long from = startIndex, to = static_cast<long long>(startIndex) + length;
  if (!(from <= guideIndex_ && guideIndex_ < to)) return;
  ZQGuideConfig* c = EnsureOverlay();
  if (!c) return;
  int steps = static_cast<int>(c->guideObjectList.size());
  if (steps == 0) {
    engine::log::Info("GUIDE: the overlay has no steps; the guide is finished");
    Finish();
    return;
  }
  if (guideIndex_ >= steps) {
    engine::log::Error("GUIDE: stored step {} is past the {} steps; the guide is finished", guideIndex_, steps);
    Finish();
    return;
  }
  // The guide shows on the bare screen.
  for (int guard = 0; ContextManager::Instance().HaveActiveWindow() && guard < 64; ++guard) ContextManager::Instance().Pop();
  c->gameObject()->SetActive(true);
  dialogs::RootHost()->StartRoutine(ZQGuideConfig::StartGuide(engine::Handle<ZQGuideConfig>(c), guideIndex_));
  // Saves the end of the range before its steps have run, so a restart midway resumes after the
  // range. With 10 steps, (3, 2) saves 5, while (8, 2) reaches 10 and saves kFinished. guideIndex_
  // itself stays at the running step.
  Store(to < steps ? static_cast<int>(to) : kFinished);
  engine::log::Info("GUIDE: steps {} to {} started at step {}", startIndex, to - 1, guideIndex_);
}

void ZQGuideHelper::MoveToNextGuide(int index) {
  // A late or repeated request for a step already left must not end the current one.
  if (index != guideIndex_) {
    engine::log::Info("GUIDE: move to the step after {} ignored; the guide is at step {}", index, guideIndex_);
    return;
  }
  if (ZQGuideConfig* c = guideConfig_.Get()) c->MoveToNextGuide();
}

void ZQGuideHelper::FinishGuide(bool advance) {
  // Emptied before the call, so the callback runs once and may install a new one or come back
  // here. The overlay is looked up afterwards because the callback may change it.
  if (auto end = std::move(OnGuideEndEvent)) {
    OnGuideEndEvent = nullptr;
    end();
  }
  ZQGuideConfig* c = guideConfig_.Get();
  if (!c) return;
  long long steps = static_cast<long long>(c->guideObjectList.size());
  // With 5 steps, advancing from 3 starts step 4 and advancing from 4 finishes. The 64-bit sum
  // keeps kFinished + 1 from overflowing.
  long long next = static_cast<long long>(guideIndex_) + (advance ? 1 : 0);
  // Finished only when no step is left (a step that did not advance has already counted itself).
  if (guideIndex_ != kFinished && next < steps) {
    // Pausing only hides the overlay; a later StartGuide whose range holds this step shows it
    // again.
    if (!advance) {
      c->gameObject()->SetActive(false);
      engine::log::Info("GUIDE: paused before step {}", guideIndex_);
      return;
    }
    // Goes straight on, whatever length StartGuide was given, and leaves the saved value as it is.
    guideIndex_ = static_cast<int>(next);
    dialogs::RootHost()->StartRoutine(ZQGuideConfig::StartGuide(engine::Handle<ZQGuideConfig>(c), guideIndex_));
    return;
  }
  Finish();
}

void ZQGuideHelper::Finish() {
  guideIndex_ = kFinished;
  Store(kFinished);
  // Hidden now and gone at the end of the frame: the step's button handler may still be running.
  if (ZQGuideConfig* c = guideConfig_.Get()) {
    c->gameObject()->SetActive(false);
    engine::Destroy(c->gameObject());
  }
  guideConfig_.Reset();
  engine::log::Info("GUIDE: finished");
}

// The index is set first so that FinishGuide takes its finishing path instead of pausing. Storing
// here matters when there is no overlay, since FinishGuide then returns before Finish.
void ZQGuideHelper::SkipAll() {
  guideIndex_ = kFinished;
  Store(kFinished);
  FinishGuide(false);
}

}  // namespace VERodo
