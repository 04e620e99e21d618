// pairfall-replaygen: records the replay test's golden level. It runs the game as
// `pairfall --headless` does, with the same flags, and plays the level through touches: one
// item onto the tray, an item of another pair after it (a mismatch), the tip booster, then the
// pairs one after the other, quickly enough for combos, until the level is won. --record writes the touches as a script,
// which `pairfall --script` plays back to the same state hash. scripts/record-golden runs it.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <optional>

#include "app/AutoPlayer.h"  // Touchable: whether a touch picks the item
#include "app/GameEntry.h"
#include "app/StateHash.h"
#include "engine/app/App.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "home/state/Global.h"
#include "hud/GameWindow.h"
#include "match/FieldPhysics.h"
#include "match/GameController.h"
#include "match/GameSceneManager.h"
#include "match/MergeController.h"

namespace {

using engine::Input;

// One scripted move of an item onto the tray, the bot's way: press, ten frames of drag, a hold
// while the item catches up, a last small move, release.
struct TrayDrag {
  engine::Handle<Item> item;
  glm::vec2 from{0}, to{0};
  int step = 0;
  bool Feed() {  // true once released
    ++step;
    if (step == 1) Input::FeedDown(0, from);
    else if (step <= 11) Input::FeedMove(0, glm::mix(from, to, (step - 1) / 10.0f));
    else if (step == 24) Input::FeedMove(0, to + glm::vec2(0.5f, 0));
    else if (step == 25) {
      Input::FeedUp(0, to + glm::vec2(0.5f, 0));
      return true;
    }
    return false;
  }
};

class Director {
 public:
  // Called between frames; what it feeds is taken in by the next frame.
  void Tick() {
    if (phase_ == Phase::Done) return;
    GameSceneManager* gsm = GameSceneManager::Instance();
    GameController* gc = GameController::Instance();
    MergeController* mc = MergeController::Instacne();
    if (!gsm || !gc || !mc || !gsm->isGoing || gsm->IsLevelOver()) return;
    if (++frames_ < kSettle) return;
    switch (phase_) {
      case Phase::First:
        if (!drag_ && !Start(nullptr)) return;
        if (drag_->Feed()) Next(Phase::WaitFirst);
        return;
      case Phase::WaitFirst:
        if (mc->Contains(first_.Get())) Next(Phase::Other);
        else if (++waited_ > 120) Fail("the first item did not reach the tray");
        return;
      case Phase::Other:
        if (!drag_ && !Start(first_.Get())) return;
        if (drag_->Feed()) Next(Phase::WaitOther);
        return;
      case Phase::WaitOther:
        if (++waited_ > 60) Next(Phase::Tip);
        return;
      case Phase::Tip: {
        GameWindow* w = GameWindow::Instance();
        engine::Button* b = w ? w->boosterBtn1.Get() : nullptr;
        auto* rt = b ? b->gameObject()->GetComponent<engine::RectTransform>() : nullptr;
        if (!rt) return Fail("no tip booster button");
        engine::Rect r = rt->ScreenRect();
        tap_ = {r.x + r.width / 2, r.y + r.height / 2};
        Input::FeedDown(1, tap_);
        Next(Phase::TipUp);
        return;
      }
      case Phase::TipUp:
        Input::FeedUp(1, tap_);
        Next(Phase::WaitTip);
        return;
      case Phase::WaitTip:
        if (++waited_ > 60) Next(Phase::PairFirst);
        return;
      // Then pair after pair: one of a pair whose partner can be touched too, then the partner.
      case Phase::PairFirst:
        // An item already on the tray (one flicked back onto it, say) waits for its partner.
        if (!drag_ && mc->Items().size() == 1) {
          first_ = mc->Items()[0];
          Next(Phase::PairSecond);
          return;
        }
        if (!drag_ && !StartPair()) return;
        if (drag_->Feed()) Next(Phase::PairWait);
        return;
      case Phase::PairWait:
        if (mc->Contains(first_.Get()) || (first_ && first_->itemState == ItemState::MERGEREADY)) Next(Phase::PairSecond);
        else if (++waited_ > 90) Next(Phase::PairFirst);
        return;
      case Phase::PairSecond:
        if (!drag_ && !StartPartner()) {
          if (++waited_ > 90) Next(Phase::PairFirst);
          return;
        }
        if (drag_->Feed()) Next(Phase::PairMerge);
        return;
      case Phase::PairMerge:
        if (!gc->IsInList(second_.Get()) || ++waited_ > 90) Next(Phase::PairFirst);
        return;
      case Phase::Done:
        return;
    }
  }

  // After the level: the end screens run a while, then the run ends with the result.
  void AfterLevel() {
    GameSceneManager* gsm = GameSceneManager::Instance();
    if (!gsm || !gsm->IsLevelOver() || done_) return;
    if (++over_ < kAfterLevel) return;
    done_ = true;
    engine::log::Info("REPLAYGEN: level {}", gsm->IsWon() ? "won" : "lost");
    engine::App::Quit(gsm->IsWon() ? 0 : 1);
  }

 private:
  static constexpr int kSettle = 30;
  static constexpr int kAfterLevel = 240;
  enum class Phase { First, WaitFirst, Other, WaitOther, Tip, TipUp, WaitTip, PairFirst, PairWait, PairSecond, PairMerge, Done };
  bool StartPair() {
    std::vector<Item*> items = GameController::Instance()->LiveItems();
    auto usable = [](Item* it) { return it->itemState != ItemState::MERGEREADY && AutoPlayer::Touchable(it); };
    for (Item* a : items) {
      if (!usable(a)) continue;
      for (Item* b : items)
        if (b != a && b->id == a->id && usable(b)) return Begin(a, true);
    }
    // No pair in reach: one item, its partner may come free.
    for (Item* a : items)
      if (usable(a)) return Begin(a, true);
    return false;
  }
  bool StartPartner() {
    Item* a = first_.Get();
    if (!a) return false;
    for (Item* b : GameController::Instance()->LiveItems())
      if (b != a && b->id == a->id && b->itemState != ItemState::MERGEREADY && AutoPlayer::Touchable(b)) {
        second_ = b;
        return Begin(b, false);
      }
    return false;
  }
  bool Begin(Item* it, bool first) {
    drag_ = TrayDrag{it, field::WorldToScreen(it->transform().position()),
                     field::WorldToScreen(MergeController::Instacne()->LeftPos())};
    if (first) first_ = it;
    return true;
  }
  // A touchable item (of another pair than notPairOf, when given) to drag onto the tray.
  bool Start(Item* notPairOf) {
    for (Item* it : GameController::Instance()->LiveItems()) {
      if (it->itemState == ItemState::MERGEREADY || !AutoPlayer::Touchable(it)) continue;
      if (notPairOf && (it == notPairOf || it->id == notPairOf->id)) continue;
      Begin(it, !notPairOf);
      engine::log::Info("REPLAYGEN: item of pair {} onto the tray", it->id);
      return true;
    }
    return false;
  }
  void Next(Phase p) {
    phase_ = p;
    waited_ = 0;
    drag_.reset();
  }
  void Fail(const char* why) {
    engine::log::Error("REPLAYGEN: {}", why);
    engine::App::Quit(2);
    phase_ = Phase::Done;
  }
  Phase phase_ = Phase::First;
  int frames_ = 0, waited_ = 0;
  std::optional<TrayDrag> drag_;
  engine::Handle<Item> first_, second_;
  int over_ = 0;
  bool done_ = false;
  glm::vec2 tap_{0};
};

}  // namespace

int main(int argc, char** argv) {
  CLI::App cli{"Records the replay test's golden level as a script."};
  engine::AppOptions o;
  o.headless = true;
  GameEntryOptions game;
  uint64_t seed = 1;
  int64_t clock = 0;
  cli.add_option("--seed", seed, "Seed the engine's random generator")->required();
  cli.add_option("--clock", clock, "Start the device clock at this UTC epoch second")->required();
  cli.add_option("--storage", o.storage, "Private storage folder")->required();
  cli.add_option("--record", o.record, "The script to write")->required();
  cli.add_option("--play-level", game.playLevel, "The level")->required();
  CLI11_PARSE(cli, argc, argv);
  o.offline = true;
  o.seed = seed;
  o.clock = clock;
  if (!engine::App::Init(o)) return 1;
  int code = StartGame(game);
  Director director;
  while (code == 0 && !engine::App::QuitRequested()) {
    engine::App::Step();
    director.Tick();
    director.AfterLevel();
  }
  if (code == 0) code = engine::App::Run();  // the quit is asked already: only its exit code
  code = std::max(code, FinishGame());
  std::printf("state hash: %s\n", StateHash().c_str());
  std::fflush(stdout);
  engine::App::Shutdown();
  return code;
}
