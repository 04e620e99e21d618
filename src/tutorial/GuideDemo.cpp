/*
 * Runs a four-step guide over a small screen, in two ranges. Start fills the guide's step list,
 * hooks up the buttons and starts steps 0 to 2; step 2 waits, and its button starts step 3 after a
 * delay. With the guide already finished or no overlay available, the demo marks itself done and
 * starts nothing. Callbacks that can outlive the screen hold handles, which they check before use.
 */
#include "tutorial/GuideDemo.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "match/FieldPhysics.h"
#include "services/LTLocalization.h"
#include "tutorial/guide/ZQGuideConfig.h"
#include "tutorial/guide/ZQGuideHelper.h"

PAIRFALL_COMPONENT(GuideDemo)

using VERodo::ZQGuideHelper;
using VERodo::ZQGuideObject;

namespace {
// Also the index of the first step in the second range, so both StartGuide calls must be kept in
// line with it.
constexpr int kFirstRange = 3;  // steps 0..2; step 2 pauses the guide
constexpr int kSteps = 4;
}  // namespace

void GuideDemo::VisitFields(engine::FieldVisitor& v) {
  v.Field("startBtn", startBtn);
  v.Field("nextBtn", nextBtn);
  v.Field("doneBtn", doneBtn);
  v.Field("status", status);
  v.Field("chest", chest);
}

void GuideDemo::Awake() { instance_ = this; }
void GuideDemo::OnDestroy() {
  // Cleared only while it still points at this object; a newer demo that has registered itself in
  // Awake keeps its entry.
  if (instance_.Id() == Id()) instance_.Reset();
}

void GuideDemo::SetStatus(const std::string& s) {
  if (auto* t = status.Get()) t->SetText(s);
}

void GuideDemo::LateUpdate() {
  // The finish button sits on the world object wherever the screen shows it.
  if (engine::GameObject* c = chest.Get(); c && doneBtn)
    doneBtn->transform().SetPosition(glm::vec3(field::WorldToScreen(c->transform().position()), 0));
}

void GuideDemo::Start() {
  // Places the finish button before any step can start, instead of leaving it at its template
  // position until the first frame's update.
  LateUpdate();
  ZQGuideHelper& guide = ZQGuideHelper::Instance();
  if (guide.IsGuideFinish()) {
    done = true;
    SetStatus("Guide finished");
    engine::log::Info("GUIDE: demo: the guide is finished; no overlay");
    return;
  }
  VERodo::ZQGuideConfig* config = guide.GuideConfig();
  if (!config) {
    done = true;
    SetStatus("No guide overlay");
    engine::log::Error("GUIDE: demo: no overlay; nothing to show");
    return;
  }
  engine::GameObject* overlay = config->gameObject();
  engine::GameObject* hint = overlay->FindChild("Hint");
  engine::GameObject* pointer = overlay->FindChild("Pointer");
  // Replaces whatever steps the overlay carried, so the list has exactly the indices that the
  // ranges below use.
  config->guideObjectList.assign(kSteps, ZQGuideObject{});
  auto& s = config->guideObjectList;
  for (auto& step : s) {
    step.showObject.Bind(hint);
    step.followObject.Bind(pointer);
  }
  s[0].targetRectTransform.Bind(startBtn ? startBtn->gameObject() : nullptr);
  s[0].nextButton.Set(startBtn.Get());
  // This step names its target and button by tag, since they are not among this component's
  // fields.
  s[1].targetTag = "guide_coins";
  s[1].nextButtonTag = "guide_coins";
  s[2].targetRectTransform.Bind(nextBtn ? nextBtn->gameObject() : nullptr);
  s[2].nextButton.Set(nextBtn.Get());
  // Keeps the guide from running on by itself; the nextBtn listener below starts the last step
  // instead.
  s[2].autoMoveToNext = false;
  s[3].targetTransform.Bind(chest.Get());
  s[3].size = {380, 380};
  s[3].nextButton.Set(doneBtn.Get());
  engine::Handle<engine::GameObject> hintH(hint);
  // Set before StartGuide so that the first step gets its text too. Steps count from 0 but text
  // keys from 1: index 0 shows guide_step_1.
  guide.OnGuideStartEvent = [hintH](int index, ZQGuideObject&) {
    engine::log::Info("GUIDE: demo step {} of {}", index + 1, kSteps);
    engine::GameObject* h = hintH.Get();
    if (engine::GameObject* t = h ? h->FindChild("Text") : nullptr)
      if (auto* label = t->GetComponent<engine::Text>())
        label->SetText(VERodo::LTLocalization::GetText("guide_step_" + std::to_string(index + 1)));
  };
  // The pausing step's own button resumes the guide at the last step a moment later.
  engine::Handle<GuideDemo> self(this);
  if (auto* b = nextBtn.Get())
    b->onClick.AddListener([self] {
      // The screen may be destroyed during the half second, so the handle is looked up again when
      // the call fires, and a missing demo starts nothing.
      engine::Tween::DelayedCall(0.5f, [self] {
        GuideDemo* d = self.Get();
        if (!d) return;
        d->SetStatus("Resuming the guide");
        ZQGuideHelper::Instance().StartGuide(kFirstRange, kSteps - kFirstRange);
      });
    });
  if (auto* b = doneBtn.Get())
    b->onClick.AddListener([self] {
      if (GuideDemo* d = self.Get()) {
        d->done = ZQGuideHelper::Instance().IsGuideFinish();
        if (d->done) d->SetStatus("Guide finished");
      }
    });
  SetStatus("");
  int at = guide.GuideIndex();
  // A stored index of 0, 1 or 2 starts the first range from step 0; 3 or more goes straight to the
  // last range, start 3 and length 1.
  if (at < kFirstRange) guide.StartGuide(0, kFirstRange);
  else guide.StartGuide(kFirstRange, kSteps - kFirstRange);
}

int StartGuideDemo() {
  // Localization comes first because the demo's hint texts are looked up through it.
  VERodo::LTLocalization::Init();
  engine::GameObject* go = engine::Resources::Instantiate(GuideDemo::kTemplate);
  if (!go) {
    engine::log::Error("GUIDE: the demo template \"{}\" is missing", GuideDemo::kTemplate);
    return 1;
  }
  engine::log::Info("GUIDE: demo screen");
  return 0;
}
