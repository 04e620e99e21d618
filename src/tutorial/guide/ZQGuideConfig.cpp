/*
 * Shows one guide step at a time: a mask with a hole over the target, optional extra objects, and
 * a listener on the button that ends the step. StartGuide turns the mask on, waits for the end of
 * the frame and calls RunStep, which resolves the step's tags and places everything. The button's
 * click leads to MoveToNextGuide, which undoes the step and reports to ZQGuideHelper. A step whose
 * tag finds nothing goes through PassOver instead.
 */
#include "tutorial/guide/ZQGuideConfig.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/JsonRead.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "match/FieldPhysics.h"
#include "tutorial/guide/ZQGuideHelper.h"
#include "ui/CutoutMask.h"

PAIRFALL_COMPONENT_NAMED(VERodo::ZQGuideConfig, "ZQGuideConfig")

namespace VERodo {

namespace {
// Searches depth first, testing an object before its children. Unless inactive objects are wanted,
// an inactive one ends the search of its whole branch.
engine::GameObject* Tagged(engine::GameObject* g, const std::string& tag, bool inactive) {
  if (!g || (!inactive && !g->activeInHierarchy())) return nullptr;
  if (g->tag() == tag) return g;
  for (int i = 0; i < g->ChildCount(); ++i)
    if (engine::GameObject* r = Tagged(g->GetChild(i), tag, inactive)) return r;
  return nullptr;
}
void Show(const engine::ObjectRef& r, bool on) {
  if (engine::GameObject* g = r.Get()) g->SetActive(on);
}
}  // namespace

engine::GameObject* FindWithTag(const std::string& tag, bool includeInactive) {
  std::vector<engine::GameObject*> roots;
  if (engine::Scene* s = engine::SceneManager::GetActiveScene()) roots = s->GetRootGameObjects();
  // Objects that outlive scene changes are searched after the active scene, so when a tag occurs
  // in both, the scene's object wins.
  for (engine::GameObject* g : engine::World::DontDestroyScene().GetRootGameObjects()) roots.push_back(g);
  for (engine::GameObject* g : roots)
    if (engine::GameObject* r = Tagged(g, tag, includeInactive)) return r;
  return nullptr;
}

void ZQGuideConfig::VisitFields(engine::FieldVisitor& v) {
  v.Field("mask", mask);
  // Steps written in a template name their tags; objects are paths below the overlay.
  nlohmann::json steps = nlohmann::json::array();
  v.Field("guideObjectList", steps);
  // A template without steps leaves the present list alone; one with steps replaces the whole
  // list.
  if (!steps.is_array() || steps.empty()) return;
  guideObjectList.clear();
  for (auto& s : steps) {
    ZQGuideObject o;
    engine::JsonReader r(s, "TEMPLATE: ZQGuideConfig.guideObjectList");
    r.Read("targetTag", o.targetTag);
    r.Read("nextButtonTag", o.nextButtonTag);
    r.Read("autoMoveToNext", o.autoMoveToNext);
    std::vector<float> size;
    // A size that does not have exactly two numbers is ignored, and the step keeps its default.
    if (r.Read("size", size) && size.size() == 2) o.size = {size[0], size[1]};
    std::string show, follow;
    if (r.Read("showObject", show) && gameObject()) o.showObject.Bind(gameObject()->FindChild(show));
    if (r.Read("followObject", follow) && gameObject()) o.followObject.Bind(gameObject()->FindChild(follow));
    guideObjectList.push_back(std::move(o));
  }
}

void ZQGuideConfig::Init() {
  // A mask set in the template wins. The search includes inactive objects because the mask is
  // switched off between steps.
  if (!mask) mask.Set(gameObject()->GetComponentInChildren<CutoutMask>(true));
}

engine::Button* ZQGuideConfig::CurrentButton() const { return listened_.Get(); }

// Works through a handle and fetches it again after the wait, since the overlay may be destroyed
// before the frame ends.
engine::Routine ZQGuideConfig::StartGuide(engine::Handle<ZQGuideConfig> self, int index) {
  if (ZQGuideConfig* c = self.Get(); c && c->mask) c->mask->gameObject()->SetActive(true);
  // Set before the wait so that RunStep can tell whether another step was started in the meantime.
  if (ZQGuideConfig* c = self.Get()) c->currentGuideIndex = index;
  co_await engine::EndOfFrame();
  if (ZQGuideConfig* c = self.Get()) c->RunStep(index);
}

void ZQGuideConfig::RunStep(int index) {
  ZQGuideHelper& helper = ZQGuideHelper::Instance();
  ZQGuideObject* step = guideObject();
  // Drops an outdated start: if steps 1 and 2 are started in the same frame, the run for 1 finds
  // the current index at 2 and returns.
  if (!step || currentGuideIndex != index) return;
  engine::log::Info("GUIDE: step {} starts", index);
  // Fired before the tags are looked up, so an object that a listener creates here can still be
  // found.
  if (helper.OnGuideStartEvent) helper.OnGuideStartEvent(index, *step);
  // A target that is already bound takes precedence; the tag is used only when both references are
  // empty.
  if (!step->targetTag.empty() && !step->targetRectTransform && !step->targetTransform) {
    engine::GameObject* t = FindWithTag(step->targetTag);
    if (!t) {
      PassOver(index, ("the target tag \"" + step->targetTag + "\" names nothing").c_str());
      return;
    }
    step->targetTransform.Bind(t);
    // Both references are bound to the same object. For a world object the rect stays empty, which
    // later selects the hole made from its screen position.
    step->targetRectTransform.Bind(t);
  }
  if (!step->nextButtonTag.empty() && !step->nextButton) {
    engine::GameObject* b = FindWithTag(step->nextButtonTag);
    step->nextButton.Bind(b);
    // Tested after binding, so it catches a tag that finds nothing as well as an object that has
    // no button.
    if (!step->nextButton) {
      PassOver(index, ("the button tag \"" + step->nextButtonTag + "\" names no button").c_str());
      return;
    }
  }
  engine::Button* button = step->nextButton.Get();
  if (button) {
    engine::Handle<ZQGuideConfig> self(this);
    // The button and the listener's id are kept together, because MoveToNextGuide needs both to
    // remove exactly this listener.
    listened_ = button;
    listenerId_ = button->onClick.AddListener([self] {
      if (ZQGuideConfig* c = self.Get()) c->MoveToNextGuide();
    });
  }
  CutoutMask* m = mask.Get();
  engine::RectTransform* rect = step->targetRectTransform.Get();
  // A step that names only a button gets its hole over that button.
  if (!rect && !step->targetTransform && button) rect = button->gameObject()->GetComponent<engine::RectTransform>();
  if (m) {
    if (rect) {
      m->SetTarget(rect);
    } else if (engine::GameObject* w = step->targetTransform.Get()) {
      // A world object: the hole is centred where it shows on screen.
      glm::vec2 at = field::WorldToScreen(w->transform().position());
      m->SetTarget(engine::Rect{at.x, at.y, step->size.x, step->size.y});
    } else {
      m->SetActive(false);
    }
  }
  Show(step->showObject, true);
  if (engine::GameObject* f = step->followObject.Get()) {
    f->SetActive(true);
    // On the middle of the button (or of the hole), whatever the pivot of either.
    engine::RectTransform* at = button ? button->gameObject()->GetComponent<engine::RectTransform>() : nullptr;
    // With no button rect the follower goes to the mask's target; failing that, to the button's
    // own position, and otherwise it stays where it is.
    if (!at && m) at = m->target.Get();
    if (at) f->transform().SetPosition(glm::vec3(at->ScreenRect().center(), 0));
    else if (button) f->transform().SetPosition(button->transform().position());
  }
  // A step that does not advance by itself calls AddGuideIndex now, since MoveToNextGuide will
  // finish it with advance set to false.
  if (!step->autoMoveToNext) helper.AddGuideIndex();
}

// RunStep calls this before it adds a listener or reaches AddGuideIndex, so there is no listener
// to remove, and the guide is told to advance whatever the step's autoMoveToNext says.
void ZQGuideConfig::PassOver(int index, const char* why) {
  // A step that cannot be shown is skipped, so the veil never keeps the player from the screen.
  engine::log::Error("GUIDE: step {}: {}; the step is passed over", index, why);
  ZQGuideObject* step = guideObject();
  if (step) {
    Show(step->showObject, false);
    Show(step->followObject, false);
  }
  // Hidden before FinishGuide, because a next step started from there turns the mask on again and
  // must not have it switched off afterwards.
  if (CutoutMask* m = mask.Get()) m->gameObject()->SetActive(false);
  ZQGuideHelper::Instance().FinishGuide(true);
}

void ZQGuideConfig::MoveToNextGuide() {
  // Only the guide's own listener goes: the button keeps what its screen gave it.
  if (engine::Button* b = listened_.Get(); b && listenerId_ >= 0) b->onClick.RemoveListener(listenerId_);
  // Cleared so that CurrentButton returns nothing between steps and a second call finds no
  // listener to remove.
  listened_.Reset();
  listenerId_ = -1;
  ZQGuideObject* step = guideObject();
  // If the step can no longer be found, the guide advances so that it does not get stuck on it.
  bool advance = step ? step->autoMoveToNext : true;
  if (step) {
    Show(step->showObject, false);
    Show(step->followObject, false);
  }
  if (CutoutMask* m = mask.Get()) m->gameObject()->SetActive(false);
  engine::log::Info("GUIDE: step {} done", currentGuideIndex);
  ZQGuideHelper::Instance().FinishGuide(advance);
}

}  // namespace VERodo
