// The HUD's moving parts: flying stars, the combo window, the added-time clock and the
// end-of-level presentation.
#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "frame/ResourceManager.h"
#include "home/state/Global.h"
#include "hud/Burst.h"
#include "hud/FlyText.h"
#include "hud/GameWindow.h"
#include "match/GameSceneManager.h"
#include "data/Rows.h"
#include "services/AudioManager.h"
using VERodo::AudioManager;
using VERodo::VibrateLevel;

using engine::Ease;
using engine::Tween;

namespace {
// How much larger the star icon may grow while a star arrives: its bar leaves it this room.
constexpr float kStarPulse = 0.25f;

// A pooled object keeps whatever transform its last tween left, so it is put back to local origin
// and unit scale here. With no parent given it stays where it is in the hierarchy. Callers handle
// null, which means the pool had nothing to give.
engine::GameObject* FromPool(const char* path, engine::GameObject* parent) {
  engine::GameObject* g = VERodo::ResourceManager::Instance()->GetObjectFromPool(path);
  if (!g) return nullptr;
  if (parent) g->SetParent(parent, false);
  g->transform().localPosition = glm::vec3(0);
  g->transform().localScale = glm::vec3(1);
  return g;
}
void ToPool(engine::GameObject* g) {
  if (g) VERodo::ResourceManager::Instance()->ReturnObjectToPool(g);
}
// A missing scene manager counts as not playing.
bool Playing() {
  GameSceneManager* g = GameSceneManager::Instance();
  return g && g->IsPlaying();
}
}  // namespace

// The time field changes at once, while the label waits for the clock to land. With time 50 and
// delta 10 the field is 60 immediately, and the label later counts from 50 to 60.
void GameWindow::OnAddTime(int delta, bool isShow) {
  int old = time;
  time += delta;
  if (!isShow) {
    RefreshTime(time);
    return;
  }
  engine::GameObject* clock = FromPool("Prefab/UI/Timer", centerPoint.Get());
  // The window can be destroyed during the flight, so the callback holds a handle and not this.
  engine::Handle<GameWindow> self(this);
  auto arrived = [self, old] {
    GameWindow* w = self.Get();
    if (!w) return;
    if (engine::GameObject* fx = FromPool("Prefab/Particle/boom", w->timerIcon.Get())) PlayBurst(fx);
    // The end value is read on landing, so changes made to time during the flight are included.
    w->StartRoutine(w->CountUp(old, w->time));
  };
  // Without a clock object the landing step runs right away, so the added time still reaches the
  // label.
  if (!clock) {
    arrived();
    return;
  }
  glm::vec3 target = PosOf(timerIcon);
  engine::Handle<engine::GameObject> ch(clock);
  // The shake takes 0.8 s and the move 1.0 s, 1.8 s in total. The shrink to half size is inserted
  // at 1.0 s and lasts 0.8 s, so it ends just as the clock lands.
  engine::Sequence::Create()
      .Append(Tween::ShakeScale(clock->transform(), 0.8f, 1.0f, 10, 90, true))
      .Append(Tween::Move(clock->transform(), target, 1.0f).SetEase(Ease::InExpo).OnComplete([ch, arrived] {
        ToPool(ch.Get());
        arrived();
      }))
      .Insert(1.0f, Tween::Scale(clock->transform(), 0.5f, 0.8f));
}

// Interpolates over one second, with t capped at 1 so the label cannot overshoot. From 50 to 60, t
// = 0.25 gives 52.5, shown as 52. The booster flag is set one second after the final value
// appears.
engine::Routine GameWindow::CountUp(int from, int to) {
  float t = 0;
  while (t < 1) {
    t += engine::Time::deltaTime();
    int shown = static_cast<int>(from + (to - from) * std::min(t, 1.0f));
    RefreshTime(shown);
    co_await engine::NextFrame();
  }
  RefreshTime(to);
  co_await engine::Seconds(1);
  isPioneerBoosterOver = true;
}

// The two numbers serve different ends: count is how many stars fly, starCombo gives the label and
// the length of the combo window.
void GameWindow::RefreshStar(int count, int starCombo) {
  AudioManager::TryPlayTone("merge");
  std::string x = "x" + std::to_string(starCombo);
  if (engine::GameObject* ft = FromPool("Prefab/Common/FlyText", mergePoint.Get()))
    if (FlyText* f = ft->GetComponent<FlyText>()) f->Show(x, ft->transform().position());
  if (engine::GameObject* fx = FromPool("Prefab/Particle/pickItem", mergePoint.Get())) {
    PlayBurst(fx);
    engine::Handle<engine::GameObject> fh(fx);
    Tween::DelayedCall(0.2f, [fh] { ToPool(fh.Get()); }).SetTarget(fx);
  }
  if (auto* c = comboTxt.Get()) c->SetText(x);
  // An old window left running would, on expiry, empty the slider and set the combo back to 1 in
  // the middle of the new one.
  if (combo_) StopRoutine(combo_);
  combo_ = StartRoutine(ComboWindow(starCombo));
  StartRoutine(StarFlight(count, comboStarPath));
}

engine::Routine GameWindow::ComboWindow(int starCombo) {
  GlobalConfigData* c = tables::ConfigRow();
  float limit = c ? c->ComboTimeLimit() : 5.0f, reduce = c ? c->comboTimeReduce : 0.2f;
  // Higher combos get shorter windows, cut to whole seconds. With the fallback values, combo 1
  // gives 5.8, so 5 s, and combo 6 gives 4.8, so 4 s; combo 40 gives -2, which the next line
  // raises to 1.
  float w = std::trunc(limit - reduce * starCombo + 1);
  if (w <= 0) w = 1;  // a window must still be able to run out
  // Refills the bar at ten times its length per second, so at most about 0.1 s passes before the
  // countdown starts.
  while (comboSlider && comboSlider->fillAmount < 1) {
    comboSlider->fillAmount = std::min(1.0f, comboSlider->fillAmount + engine::Time::deltaTime() * 10);
    co_await engine::NextFrame();
  }
  float r = w;
  while (r > 0) {
    // Time is taken off only while the level is being played, so a pause freezes the combo. The
    // other branch must still yield, or this loop would never give the frame back.
    if (Playing()) {
      if (comboSlider) comboSlider->fillAmount = r / w;
      r -= engine::Time::deltaTime();
      co_await engine::EndOfFrame();
    } else {
      co_await engine::NextFrame();
    }
  }
  if (comboSlider) comboSlider->fillAmount = 0;
  if (auto* t = comboTxt.Get()) t->SetText("x1");
  if (auto* g = GameSceneManager::Instance()) g->currStarCombo = 1;
}

// Launches one star every 0.1 s, each flying 0.5 s, so several are in the air together. For n = 3,
// left runs 3, 2, 1 and k runs 1, 2, 3.
engine::Routine GameWindow::StarFlight(int n, std::array<glm::vec3, 3> path) {
  int m = n;
  for (int left = n; left > 0; --left) {
    co_await engine::Seconds(0.1);
    int k = m - left + 1;
    engine::GameObject* s = FromPool("Prefab/UI/Star", mergePoint.Get());
    // A star that cannot be drawn is still counted, so the total stays right.
    if (!s) {
      StarArrived(k);
      continue;
    }
    s->transform().SetPosition(path[0]);
    engine::Handle<GameWindow> self(this);
    engine::Handle<engine::GameObject> sh(s);
    Tween::Path(s->transform(), {path[0], path[1], path[2]}, 0.5f, engine::PathType::CatmullRom)
        .SetEase(Ease::InExpo)
        .OnComplete([self, sh, k] {
          ToPool(sh.Get());
          if (GameWindow* w = self.Get()) w->StarArrived(k);
        });
  }
}

// Adds exactly one star to the total; k is the star's place in its flight and affects only the
// pitch of the sound.
void GameWindow::StarArrived(int k) {
  ++star;
  if (auto* t = starTxt.Get()) t->SetText(std::to_string(star));
  if (engine::GameObject* icon = starIcon.Get()) {
    engine::Handle<engine::GameObject> ih(icon);
    // A pulse may still be running from the star before. It is killed and the scale set to 1, so
    // the new shake does not start from a swollen icon.
    Tween::KillTweensOf(icon);
    icon->transform().localScale = glm::vec3(1);
    // The shake's swing along x drives one factor for every axis: the icon keeps its aspect
    // and, at most kStarPulse larger, stays inside its bar.
    Tween::ShakeScale(icon->transform(), 0.1f, 1.0f, 10, 90, true)
        .OnUpdate([ih] {
          if (auto* i = ih.Get()) {
            // A shaken x scale of 1.6 is a swing of 0.6, which gives 1.15 on every axis; 0.2 is a
            // swing of -0.8 and gives 0.8.
            float swing = std::clamp(i->transform().localScale.x - 1.0f, -1.0f, 1.0f);
            i->transform().localScale = glm::vec3(1.0f + kStarPulse * swing);
          }
        })
        .OnComplete([ih] {
          if (auto* i = ih.Get()) i->transform().localScale = glm::vec3(1);
        });
  }
  // The pitch climbs from 1.1 for the first star to 2.0 for the tenth and stays there.
  AudioManager::TryPlayTone("wheel_ding", 1.0f + 0.1f * std::min(k, 10));
}

// The countdown is timed to the flight: the last star leaves after bonus * 0.1 s and flies 0.5 s.
// A bonus of 20 gives 2.5 s for both. The flag is cleared first and raised again when Presentation
// ends.
void GameWindow::TimeSettlement(int bonus, float timeLeft) {
  isSettlementOver = false;
  StartRoutine(StarFlight(bonus, timeStarPath));
  StartRoutine(Presentation(timeLeft, bonus * 0.1f + 0.5f));
}

engine::Routine GameWindow::Presentation(float from, float duration) {
  float t = 0;
  while (t < duration) {
    t += engine::Time::deltaTime();
    // Rounding up keeps the label above zero until the time is really used up. From 10 over 2.5 s,
    // at t = 1.1 there is 5.6 left, shown as 6.
    RefreshTime(static_cast<int>(std::ceil(from * (1 - std::min(t / duration, 1.0f)))));
    co_await engine::NextFrame();
  }
  RefreshTime(0);
  co_await engine::Seconds(1.8);
  float W = 0;
  if (auto* rt = gameObject()->GetComponent<engine::RectTransform>()) W = rt->rect().width;
  engine::GameObject* l = leftRibbon.Get();
  engine::GameObject* r = RightRibbon.Get();
  if (l) {
    glm::vec3 lp = l->transform().localPosition;
    // Local x is measured from the centre, so a width of 1080 puts the ribbons at -540 and 540.
    // The right one takes its height and depth from the left, which keeps them level.
    l->transform().localPosition = {-W / 2, lp.y, lp.z};
    if (r) r->transform().localPosition = {W / 2, lp.y, lp.z};
  }
  if (l) PlayBurst(l);
  if (r) PlayBurst(r);
  AudioManager::TryPlayTone("win");
  engine::log::Info("HUD: win presentation");
  co_await engine::Seconds(2);
  // Raised about 3.8 s after the countdown reaches zero, once the ribbons have had two seconds to
  // play.
  isSettlementOver = true;
}
