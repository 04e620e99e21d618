/*
 * Runs the star rating dialog: a tap on a star sets the level and lights the row, and submit acts
 * on that level. InitOnce finds the star buttons by path and connects the listeners; StarShow
 * stores the choice that OnSubmitBtnClick reads later. Both submit outcomes clear the permission
 * flag in RateManager and pop the dialog, but only one goes on to the store page. Leaving the
 * dialog destroys it.
 */
#include "services/RateView.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "services/KochavaAttributeHandler.h"
#include "services/LTLocalization.h"
#include "services/RateManager.h"
#include "services/ServiceLinks.h"
#include "services/Utility.h"
#include "ui/ContextManager.h"

PAIRFALL_COMPONENT(RateView)

void RateView::InitOnce(const ContextPtr&) {
  rateLevel = -1;
  engine::Button** btns[5] = {&starBtn1, &starBtn2, &starBtn3, &starBtn4, &starBtn5};
  // The listeners hold a handle instead of a raw pointer, so a click after the view is gone finds
  // nothing and is ignored.
  engine::Handle<RateView> self(this);
  for (int k = 1; k <= 5; ++k) {
    engine::GameObject* go = gameObject()->FindChild("bg/stars/star" + std::to_string(k));
    *btns[k - 1] = go ? go->GetComponent<engine::Button>() : nullptr;
    if (engine::Button* b = *btns[k - 1]) {
      // Cleared first, so that connecting again does not make one click run the handler twice.
      b->onClick.RemoveAllListeners();
      b->onClick.AddListener([self, k] {
        if (RateView* v = self.Get()) {
          v->StarShow(k);
          ServiceLinks::PlayTone("button_click");
        }
      });
    }
  }
  if (engine::Button* b = closeBtn.Get()) {
    b->onClick.RemoveAllListeners();
    b->onClick.AddListener([] {
      ContextManager::Instance().Pop();
      ServiceLinks::PlayTone("button_click");
    });
  }
  if (engine::Button* b = rateBtn.Get()) {
    b->onClick.RemoveAllListeners();
    b->onClick.AddListener([self] {
      ServiceLinks::PlayTone("button_click");
      if (RateView* v = self.Get()) v->OnSubmitBtnClick();
    });
  }
}

void RateView::OnExit(const ContextPtr& context) {
  BaseView::OnExit(context);
  DestroySelf();
}

void RateView::OnResume(const ContextPtr&) { gameObject()->SetActive(true); }

// Lights the first s images: for s = 3 the indices 0 to 2 get star[1], and 3 and 4 get star[0].
// Images stay unchanged when star holds fewer than two sprites.
void RateView::StarShow(int s) {
  rateLevel = s;
  for (size_t i = 0; i < stars.size(); ++i) {
    engine::GameObject* go = stars[i].Get();
    engine::Image* img = go ? go->GetComponent<engine::Image>() : nullptr;
    if (!img || star.size() < 2) continue;
    img->sprite = static_cast<int>(i) < s ? star[1] : star[0];
  }
  if (engine::Text* t = starnum.Get()) t->SetText(std::to_string(s));
}

void RateView::OnSubmitBtnClick() {
  if (rateLevel == -1) {
    Utility::MakeToast(VERodo::LTLocalization::GetText("select_stars"));
    return;
  }
  auto* attribution = VERodo::KochavaAttributeHandler::Instance;
  bool cashOut = attribution && attribution->HaveCashOut();
  // Three stars or fewer with HaveCashOut true end in a thank-you toast. Four or five stars, or a
  // false HaveCashOut, lead to the store page.
  if (rateLevel <= 3 && cashOut) {
    VERodo::RateManager::Instance().SetAllowRate(false);
    Utility::MakeToast(VERodo::LTLocalization::GetText("thanks_review"));
    ContextManager::Instance().Pop();
    return;
  }
  VERodo::RateManager::Instance().SetAllowRate(false);
  // Nothing after this touches a member, so it does not matter if popping runs OnExit, which
  // destroys the view.
  ContextManager::Instance().Pop();
  Utility::RateUs();
}
