#pragma once
// The gallery's sample dialog: a bounce-in panel whose buttons close it.
#include "ui/BounceInOutView.h"

class SampleDialogView : public BounceInOutView {
 public:
  void OnEnter(const ContextPtr& context) override;
  void OnExit(const ContextPtr& context) override;
};
