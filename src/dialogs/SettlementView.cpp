/*
 * Shows the stars of a finished level and lets the player keep them or multiply them with a video,
 * using the factor under a moving needle. On entry three things start side by side: the needle
 * tween, a per-frame routine that turns its position into rate, and a delayed tween that reveals
 * the plain claim button. paid_ marks that the video has paid and done_ that the dialog is
 * leaving; together they keep a second outcome from being started. Both ways out pop this context
 * first and then apply the collection rule.
 */
#include <algorithm>
#include <cmath>

#include "data/Rows.h"
#include "dialogs/DialogCommon.h"
#include "dialogs/LevelFlow.h"
#include "dialogs/ResultViews.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "home/state/Global.h"
#include "match/GameSceneManager.h"
#include "services/ButtonAds.h"
#include "services/Utility.h"
#include "services/UtilityAnalytics.h"
#include "ui/ContextManager.h"
#include "ui/ViewContexts.h"

PAIRFALL_COMPONENT(SettlementView)

namespace {
constexpr float kTrack = 350;  // the needle swings over local x -350 .. +350
constexpr int kStarCap = 1000;
constexpr double kRevealDelay = 2.0;
}  // namespace

int SettlementView::RateAt(float x) {
  float a = std::fabs(x);
  if (a <= 50) return 5;
  if (a <= 150) return 4;
  if (a <= 250) return 3;
  if (a <= 350) return 2;
  return 1;
}

void SettlementView::VisitFields(engine::FieldVisitor& v) {
  BounceInOutView::VisitFields(v);
  v.Field("claimBtn", claimBtn);
  v.Field("triClaimBtn", triClaimBtn);
  v.Field("AdsRateTxt", AdsRateTxt);
  v.Field("title", title);
  v.Field("point", point);
}

void SettlementView::OnEnter(const ContextPtr& context) {
  dialogs::FitPanel(this);
  BounceInOutView::OnEnter(context);
  dialogs::Wire(claimBtn.Get(), this, &SettlementView::Claim);
  if (engine::Button* b = triClaimBtn.Get()) {
    auto* ads = b->gameObject()->GetComponent<ButtonAds>();
    if (!ads) ads = b->gameObject()->AddComponent<ButtonAds>();
    // The ad callbacks may arrive after the dialog has been destroyed, so they hold a handle and
    // do nothing once it is empty.
    engine::Handle<SettlementView> self(this);
    ads->Init([self] { if (auto* v = self.Get()) v->TriClaim(); },
              [self] { if (auto* v = self.Get()) v->StopMove(); });
  }
  auto c = std::dynamic_pointer_cast<SettlementViewContext>(context);
  star = c ? std::max(0, c->star) : 0;
  dialogs::SetText(title.Get(), std::to_string(star));
  if (engine::Button* b = claimBtn.Get()) b->gameObject()->SetActive(false);
  // Kept as a point in time, not a duration, so rescheduling after a pause does not restart the
  // wait.
  revealAt_ = engine::Time::time() + kRevealDelay;
  ScheduleReveal();
  StartNeedle();
  StartRoutine(RateRoutine());
}

void SettlementView::ScheduleReveal() {
  // A tween, not a routine of the view: it runs on while the view is hidden or its
  // routines are stopped for a video, so a video that pays nothing never strands the player.
  reveal_.Kill();
  // For an entry at 10 s the deadline is 12 s: a resume at 11.5 s waits another 0.5 s, one at 15 s
  // reveals the button without further delay.
  double left = std::max(0.0, revealAt_ - engine::Time::time());
  engine::Handle<SettlementView> self(this);
  reveal_ = engine::Tween::DelayedCall(static_cast<float>(left), [self] {
    SettlementView* v = self.Get();
    if (!v || v->paid_ || v->done_) return;
    if (engine::Button* b = v->claimBtn.Get()) b->gameObject()->SetActive(true);
  });
  reveal_.SetTarget(gameObject());
}

// A first move takes the needle to +350, then an endless yoyo swings it between the two ends. From
// the centre that is 350 units in 0.5 s and then 700 in 1 s, so the speed stays the same.
void SettlementView::StartNeedle() {
  engine::GameObject* needle = point.Get();
  if (!needle) return;
  engine::Handle<SettlementView> self(this);
  engine::Handle<engine::GameObject> n(needle);
  tweener = engine::Tween::LocalMoveX(needle->transform(), kTrack, 0.5f)
                .SetEase(engine::Ease::Linear)
                .OnComplete([self, n] {
                  SettlementView* v = self.Get();
                  engine::GameObject* g = n.Get();
                  if (!v || !g || v->done_) return;
                  // Stored over the finished tween, so a later Pause or Kill reaches the swing now
                  // running.
                  v->tweener = engine::Tween::LocalMoveX(g->transform(), -kTrack, 1.0f)
                                   .SetEase(engine::Ease::Linear)
                                   .SetLoops(-1, engine::LoopType::Yoyo);
                });
}

engine::Routine SettlementView::RateRoutine() {
  for (;;) {
    // Sampled once per frame, so rate is the value last shown to the player, and that is what
    // TriClaim pays.
    if (engine::GameObject* n = point.Get()) rate = RateAt(n->transform().localPosition.x);
    dialogs::SetText(AdsRateTxt.Get(), "x " + std::to_string(rate));
    co_await engine::NextFrame();
  }
}

void SettlementView::OnPause(const ContextPtr&) { gameObject()->SetActive(false); }

void SettlementView::OnResume(const ContextPtr&) {
  gameObject()->SetActive(true);
  if (done_) return;
  // Clears any RateRoutine still running, so a resume does not leave two of them.
  StopAllRoutines();
  StartRoutine(RateRoutine());
  ScheduleReveal();
}

void SettlementView::OnExit(const ContextPtr& context) {
  tweener.Kill();
  reveal_.Kill();
  // No button closes the settlement this way; every exit reports the videos watched.
  Utility::LogEvent("settlement_ads", nlohmann::ordered_json{{"settlement_ads", adsCount}});
  BaseView::OnExit(context);
  DestroySelf();
}

void SettlementView::Claim() {
  if (dialogs::CurtainUp() || paid_ || done_) return;
  // Set before the pop so that a second tap is ignored.
  done_ = true;
  tweener.Kill();
  dialogs::Click();
  // Must come before the collection rule, which pushes the next dialog; popped afterwards, that
  // new dialog would be the one removed.
  ContextManager::Instance().Pop();
  dialogs::ApplyCollectionRule();
}

// Freezes both the needle and the routine that reads it, so rate holds its value while the video
// plays.
void SettlementView::StopMove() {
  StopAllRoutines();
  tweener.Pause();
}

void SettlementView::TriClaim() {
  if (paid_ || done_) return;
  // Separate from done_, because the dialog stays open for the count-up; a repeated ad callback or
  // a tap on claim is refused meanwhile.
  paid_ = true;
  tweener.Kill();
  for (auto* b : {claimBtn.Get(), triClaimBtn.Get()})
    if (b) b->interactable = false;
  // Only the extra part: 20 stars at rate 4 give 60 here, while the title counts from 20 to 80.
  Global::getStar = star * (rate - 1);
  if (Profile* p = tables::ProfileRow()) {
    p->SetTournamentStarCount(p->TournamentStarCount() + Global::getStar);
    p->SetTeamTournamentStarCount(p->TeamTournamentStarCount() + Global::getStar);
    // The cap applies to this count alone: 990 plus 60 becomes 1000, while both tournament counts
    // take the full 60.
    p->SetStarCount(std::min(kStarCap, p->StarCount() + Global::getStar));
  }
  if (GameSceneManager* g = dialogs::RunningLevel()) g->isfinishReward = true;
  ++adsCount;
  engine::log::Info("DIALOGS: settlement video: {} stars x{}, {} extra", star, rate, Global::getStar);
  // OnPause may have hidden the view, so it is shown again before the count-up starts on it.
  gameObject()->SetActive(true);
  StopAllRoutines();
  StartRoutine(CountUp(star, rate * star));
}

engine::Routine SettlementView::CountUp(int from, int to) {
  engine::Handle<SettlementView> self(this);
  engine::Tween::Value(float(from), float(to), 1.0f, [self](float v) {
    if (SettlementView* s = self.Get()) dialogs::SetText(s->title.Get(), Utility::FormatMoneyString(static_cast<long long>(v), 4, false));
  }).SetTarget(gameObject());
  co_await engine::Seconds(1.0);
  // Writes the exact total, since the tween's steps are cut down to whole numbers. It stays
  // readable for half a second before the dialog leaves.
  dialogs::SetText(title.Get(), Utility::FormatMoneyString(to, 4, false));
  co_await engine::Seconds(0.5);
  done_ = true;
  ContextManager::Instance().Pop();
  dialogs::ApplyCollectionRule();
}

// Unlike Claim, this leaves without applying the collection rule, so no follow-up dialog is
// pushed.
void SettlementView::Close() {
  if (dialogs::CurtainUp() || done_) return;
  done_ = true;
  ContextManager::Instance().Pop();
}
