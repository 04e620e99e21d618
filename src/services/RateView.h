/*
 * Declares a view whose state is one chosen level plus references to the widgets that show it.
 * Some references are filled from serialized fields through VisitFields, while the star buttons
 * are looked up in InitOnce.
 */
#pragma once
// The star rating dialog: five star buttons, submit and close.
#include <string>
#include <vector>

#include "engine/core/FieldVisitor.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/BaseView.h"

class RateView : public BaseView {
 public:
  // -1 until a star is clicked, then 1 to 5; submitting at -1 only shows a hint.
  int rateLevel = -1;
  engine::ComponentRef<engine::Button> closeBtn;
  engine::ComponentRef<engine::Button> rateBtn;
  // Not owned, and null when the child object or its button is missing.
  engine::Button* starBtn1 = nullptr;  // "bg/stars/star1" ... "bg/stars/star5"
  engine::Button* starBtn2 = nullptr;
  engine::Button* starBtn3 = nullptr;
  engine::Button* starBtn4 = nullptr;
  engine::Button* starBtn5 = nullptr;
  // Order matters: StarShow lights entries from the front.
  std::vector<engine::ObjectRef> stars;  // the five star images
  std::vector<std::string> star;         // [0] unlit, [1] lit sprite
  engine::ComponentRef<engine::Text> starnum;

  void VisitFields(engine::FieldVisitor& v) override {
    BaseView::VisitFields(v);
    v.Field("closeBtn", closeBtn);
    v.Field("rateBtn", rateBtn);
    v.Field("stars", stars);
    v.Field("star", star);
    v.Field("starnum", starnum);
  }

  void InitOnce(const ContextPtr& context) override;
  void OnExit(const ContextPtr& context) override;
  void OnResume(const ContextPtr& context) override;

  void StarShow(int star);
  void OnSubmitBtnClick();
};
