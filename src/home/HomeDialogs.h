/*
 * Declares views that name their widgets to the engine in VisitFields and take their callbacks and
 * texts from a context in OnEnter or InitOnce. Button handlers do the work and pop the view, and
 * OnExit destroys it. A callback held in a field is thus gone after OnExit and has to be copied
 * before a pop.
 */
#pragma once
// The dialogs the home screen opens itself: the lives dialog, settings, the nickname prompt,
// the yes/no confirmation, the no-network notice and the back key's quit question.
#include "engine/core/FieldVisitor.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "ui/BounceInOutView.h"

class ButtonAds;

// Offers lives for coins or for a video. Both ways pop the dialog and then run getLife; Close only
// pops.
class GetMoreLivesView : public BounceInOutView {
 public:
  engine::ComponentRef<engine::Button> closeBtn, buyBtn;
  engine::ComponentRef<ButtonAds> adsBtn;
  engine::ComponentRef<engine::Text> currLifeTxt, remainTimeTxt, buyPriceTxt, buyCountTxt;
  // May be empty. It tells the opener that lives were added, not that the dialog closed.
  std::function<void()> getLife;
  // Videos credited while this view exists, reported in OnExit.
  int adsCount = 0;

  void VisitFields(engine::FieldVisitor& v) override;
  void OnEnter(const ContextPtr& context) override;
  void OnExit(const ContextPtr& context) override;

  void BuyLife();
  void FreeLife();
  void Close();

 private:
  static engine::Routine Countdown(engine::Handle<GetMoreLivesView> self, float remain);
};

// Draws its switches from the services' current state, so a Refresh call is needed after each
// change.
class SettingView : public BounceInOutView {
 public:
  engine::ComponentRef<engine::Button> m_Sound, m_Vibrate, m_Close, m_Evaluate, m_Privacy, m_Usage;
  // On/off pairs: a Refresh method shows one root of a pair and hides the other.
  engine::ObjectRef soundOnRoot, soundOffRoot, vibrateOnRoot, vibrateOffRoot, rateOnRoot, rateOffRoot;
  engine::ComponentRef<engine::Text> m_Uuid, m_Version;

  void VisitFields(engine::FieldVisitor& v) override;
  void InitOnce(const ContextPtr& context) override;
  void OnExit(const ContextPtr& context) override;
  void OnPause(const ContextPtr& context) override;
  void OnResume(const ContextPtr& context) override;

  void RefreshSound();
  void RefreshVibrate();
  void RefreshRate();
};

// Stays open until a usable name is entered or the player closes it.
class NickView : public BounceInOutView {
 public:
  engine::ComponentRef<engine::Button> closeBtn, doneBtn;
  engine::ComponentRef<engine::InputField> inputField;
  // Runs at most once per opening, with or without a name.
  std::function<void()> onfinish;

  void VisitFields(engine::FieldVisitor& v) override;
  void OnEnter(const ContextPtr& context) override;
  void OnExit(const ContextPtr& context) override;
  void Done();
  void Close();
};

class SureView : public BounceInOutView {
 public:
  engine::ComponentRef<engine::Button> yesBtn, noBtn;
  // The message label, not the view's context; the methods therefore call their parameter ctx.
  engine::ComponentRef<engine::Text> context;
  // Runs on yes only, after the pop.
  std::function<void()> finish;

  void VisitFields(engine::FieldVisitor& v) override;
  void OnEnter(const ContextPtr& ctx) override;
  void OnExit(const ContextPtr& ctx) override;
  void Sure();
  void Close();
};

class ServerErrorView : public BounceInOutView {
 public:
  engine::ComponentRef<engine::Button> closeBtn;

  void VisitFields(engine::FieldVisitor& v) override;
  void OnEnter(const ContextPtr& context) override;
  void OnExit(const ContextPtr& context) override;
};

class SimpleDialogView : public BaseView {
 public:
  // The open quit question, or nullptr: the back key closes it instead of asking again.
  static SimpleDialogView* Instance() { return instance_.Get(); }

  engine::ComponentRef<engine::Button> okBtn, cancelBtn;
  engine::ComponentRef<engine::Text> messageText;

  void VisitFields(engine::FieldVisitor& v) override;
  void Awake() override;
  void OnDestroy() override;
  void InitOnce(const ContextPtr& context) override;
  void OnExit(const ContextPtr& context) override;

 private:
  // A handle, so it reads as nullptr once the view is destroyed.
  static inline engine::Handle<SimpleDialogView> instance_;
};
