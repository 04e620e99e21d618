/*
 * Watches a level frame by frame and writes one JSON line when it ends. Frame is the main path: on
 * a new GameSceneManager it calls Begin to take starting values, then derives merges, boosters,
 * revives and added time from the differences between one frame and the next. It ends in Write for
 * a win, a loss or a run that must stop, and in the last case also returns the exit status.
 * LevelEnded is the other way into Write, and written_ keeps the two from reporting one level
 * twice.
 */
#include "app/PlayReport.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <fstream>

#include "app/AutoPlayer.h"
#include "app/BotSkill.h"
#include "data/Rows.h"
#include "engine/app/App.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "home/state/Global.h"
#include "match/FieldPhysics.h"
#include "match/GameController.h"
#include "match/GameSceneManager.h"
#include "match/MergeController.h"

namespace {
// CPU time of the whole process, all threads together. Only the difference between two calls is
// used.
double CpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + ts.tv_nsec * 1e-9;
}
}  // namespace

PlayReport& PlayReport::Instance() {
  static PlayReport r;
  return r;
}

void PlayReport::Begin(GameSceneManager* gsm) {
  level_ = engine::Handle<engine::Component>(gsm);
  written_ = false;
  Profile* p = tables::ProfileRow();
  stage_ = p ? p->StageCount() : 0;
  row_ = tables::LevelRowOf(stage_);
  limit_ = gsm->stageTime;
  pairs_ = gsm->stageTarget;
  merges_ = revives_ = wonFrames_ = 0;
  maxCombo_ = lastCombo_ = 1;
  boosters_ = (Global::usePioneerBooster1 ? 1 : 0) + (Global::usePioneerBooster2 ? 1 : 0);
  tips_ = p ? p->TipsCount() : 0;
  ice_ = p ? p->IceCount() : 0;
  MergeController* mc = MergeController::Instacne();
  // The rejected count keeps running, so its value here is remembered and subtracted in Write: 7
  // at the start and 10 at the end give 3 mismatches.
  mismatchBase_ = mc ? mc->rejected : 0;
  GameController* gc = GameController::Instance();
  fieldLeft_ = gc ? gc->ItemCountOnField() : 0;
  added_ = play_ = sinceMerge_ = scene_ = 0;
  lastTime_ = gsm->currTime;
  wasTimeUp_ = false;
  cpu0_ = CpuSeconds();
}

// Items that are merging, held by the player or in the tray may leave the field's bounds properly,
// so they are passed over. The screen test allows a margin of 5 per cent: at a width of 540, x may
// run from -27 to 567.
bool PlayReport::Escaped() const {
  GameController* gc = GameController::Instance();
  MergeController* mc = MergeController::Instacne();
  if (!gc) return false;
  float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
  for (Item* it : gc->LiveItems()) {
    if (it->itemState == ItemState::MERGEREADY || it == gc->currentItem.Get() || (mc && mc->Contains(it))) continue;
    glm::vec3 p = it->transform().position();
    glm::vec2 s = field::WorldToScreen(p);
    // Below the floor, above the camera, or off the screen the walls are fitted to.
    if (p.y < -2.0f || p.y > 10.5f || s.x < -0.05f * w || s.x > 1.05f * w || s.y < -0.05f * h || s.y > 1.05f * h)
      return true;
  }
  return false;
}

int PlayReport::Frame(GameSceneManager* gsm) {
  if (!Enabled() || !gsm) return 0;
  // The handle's id tells one level's manager from the next, so a new scene starts a new record
  // without anyone announcing it.
  if (level_.Id() != engine::Handle<engine::Component>(gsm).Id()) {
    if (gsm->stageTime <= 0) return 0;  // not prepared yet
    Begin(gsm);
  }
  if (written_) return 0;
  // The cap stops one long stall from counting as play: a frame of 2 s adds only 0.1 s to the
  // totals.
  float dt = std::min(engine::Time::deltaTime(), 0.1f);
  scene_ += dt;
  // The clock normally runs down, so a rise of more than a second means time was granted: from 2
  // to 32 adds 30.
  if (gsm->currTime > lastTime_ + 1.0f) added_ += gsm->currTime - lastTime_;  // revive, extra time
  lastTime_ = gsm->currTime;
  if (!gsm->isGoing && !gsm->IsLevelOver()) {
    // Before play starts the level row is settled: the limit and pairs are those played.
    if (play_ == 0) {
      limit_ = gsm->stageTime;
      pairs_ = gsm->stageTarget;
    }
  }
  GameController* gc = GameController::Instance();
  int left = gc ? gc->ItemCountOnField() : 0;
  if (left < fieldLeft_) {
    // Items leave in pairs, so a fall from 10 to 6 counts as two merges. lastCombo_ still holds
    // the value of the frame before, because it is updated only after this block.
    merges_ += (fieldLeft_ - left) / 2;
    maxCombo_ = std::max(maxCombo_, lastCombo_);
    sinceMerge_ = 0;
  }
  fieldLeft_ = left;
  lastCombo_ = gsm->currStarCombo;
  if (Profile* p = tables::ProfileRow()) {
    // Only falls count as use. A gain adds nothing, but it does become the new base, so later use
    // is still seen.
    boosters_ += std::max(0, tips_ - p->TipsCount()) + std::max(0, ice_ - p->IceCount());
    tips_ = p->TipsCount();
    ice_ = p->IceCount();
  }
  if (gsm->IsTimeUp()) wasTimeUp_ = true;
  // Play going on after the clock had run out can only follow a revive; clearing the flag counts
  // it once.
  if (wasTimeUp_ && gsm->IsPlaying()) {
    ++revives_;
    wasTimeUp_ = false;
  }
  if (gsm->IsWon()) {
    // The settlement has written the profile by the next frame.
    if (++wonFrames_ >= 2) Write(gsm, "won");
    return 0;
  }
  if (gsm->IsLevelOver() && !gsm->IsTimeUp()) {
    Write(gsm, "time-up");  // lost: the time-up dialog was closed
    return 0;
  }
  if (gsm->IsPlaying()) {
    play_ += dt;
    // Grows only while the level is being played, so a pause or an open dialog cannot make a run
    // look stuck.
    sinceMerge_ += dt;
    if (sinceMerge_ > kStuckSeconds) {
      Write(gsm, "stuck");
      return kStuck;
    }
    if (Escaped()) {
      Write(gsm, "escaped");
      return kEscaped;
    }
  }
  // scene_ also runs while play is halted, which catches a level waiting for ever on a dialog. A
  // limit of 60 with 30 added gives 270 s; the floor of 30 gives even a very short level 90 s.
  if (scene_ > 3.0f * std::max(30.0f, limit_ + added_)) {
    Write(gsm, "hung");
    return kHung;
  }
  return 0;
}

void PlayReport::LevelEnded(GameSceneManager* gsm, const std::string& outcome) {
  if (!Enabled() || !gsm || written_) return;
  // Covers a level that ended before Frame had begun a record for it.
  if (level_.Id() != engine::Handle<engine::Component>(gsm).Id()) Begin(gsm);
  Write(gsm, outcome);
}

void PlayReport::Write(GameSceneManager* gsm, const std::string& outcome) {
  written_ = true;
  MergeController* mc = MergeController::Instacne();
  Profile* p = tables::ProfileRow();
  // A win uses the limit plus added time less what is left: 60 + 30 - 12.5 gives 77.5. A time-up
  // uses all of it, and the runs that were stopped are worked out on the next line from the clock
  // as it stands.
  float used = outcome == "won" ? limit_ + added_ - std::max(gsm->currTime, 0.0f) : limit_ + added_;
  if (outcome == "stuck" || outcome == "escaped" || outcome == "hung") used = limit_ + added_ - gsm->currTime;
  // An ordered object keeps the keys in this order in the written line.
  nlohmann::ordered_json j = {
      {"row", row_},
      {"level", stage_ + 1},
      {"seed", engine::App::Options().seed ? *engine::App::Options().seed : 0},
      {"skill", BotSkill::Current().name},
      {"outcome", outcome},
      {"limit", limit_},
      {"used", std::round(double(used) * 100) / 100},
      {"play", std::round(double(play_) * 100) / 100},
      {"pairs", pairs_},
      {"merges", merges_},
      {"mismatches", mc ? mc->rejected - mismatchBase_ : 0},
      {"maxCombo", maxCombo_},
      {"stars", gsm->currStar},
      {"boosters", boosters_},
      {"revives", revives_},
      {"correctTime", p ? p->CorrectTime() : 0},
      {"cpuMs", std::lround((CpuSeconds() - cpu0_) * 1000)},
  };
  if (outcome == "stuck" || outcome == "escaped") {
    // Where the items are, for the log of a run that went wrong.
    if (GameController* gc = GameController::Instance())
      for (Item* it : gc->LiveItems()) {
        glm::vec3 q = it->transform().position();
        glm::vec2 sc = field::WorldToScreen(q);
        engine::log::Info("AUTOPLAY: item {} (pair {}) at {:.2f} {:.2f} {:.2f}, screen {:.0f} {:.0f}, state {}{}{}",
                          it->index, it->id, q.x, q.y, q.z, sc.x, sc.y, static_cast<int>(it->itemState),
                          mc && mc->Contains(it) ? ", in the tray" : "", AutoPlayer::Touchable(it) ? ", touchable" : "");
      }
  }
  // Opened for appending, so the lines of earlier levels and runs stay. A failed open shows up in
  // the stream state tested after the write.
  std::ofstream out(path_, std::ios::app);
  out << j.dump() << "\n";
  if (!out) engine::log::Error("AUTOPLAY: cannot write the report {}", path_);
  engine::log::Info("AUTOPLAY: report: {}", j.dump());
}
