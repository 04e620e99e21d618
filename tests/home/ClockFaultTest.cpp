// The device clock set a week back and a week ahead: between two starts (--clock) and within
// one run (the script step {"frame": F, "clock": S}). Countdowns never go negative, a day's
// refresh pays once going forward and nothing going back, and the season rule takes one step.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/core/Device.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/ScriptedInput.h"
#include "engine/scene/World.h"
#include "home/state/ClaimTimerHelper.h"
#include "home/state/Global.h"
#include "home/state/TimeManager.h"
#include "social/SocialInfoSpawnUtils.h"
#include "support/DataTestSupport.h"

namespace fs = std::filesystem;

namespace {
constexpr int64_t kWeek = 7 * 86400;
constexpr int64_t kT0 = 1767225600;  // 2026-01-01 00:00 UTC; local = UTC here
}  // namespace

class ClockFaultTest : public DataTest {
 protected:
  void TearDown() override {
    Global::ResetStatics();
    engine::Device::SetUtcOffsetOverride(std::nullopt);
    engine::Device::SetClockStart(std::nullopt);
    DataTest::TearDown();
  }
  // One start of the game at device second t: the tables with their record files, the time,
  // the timers, then Global (its start runs the first-start season placement and the day's
  // refresh).
  void StartAt(int64_t t) {
    engine::World::Reset();
    GameData::Instance().Clear();
    Global::ResetStatics();
    engine::Device::SetUtcOffsetOverride(0);
    engine::Device::SetClockStart(t - static_cast<int64_t>(engine::Time::unscaledTime()));
    ASSERT_TRUE(LoadDesign());
    TimeManager::Instance().timeStamp = t - static_cast<int64_t>(engine::Time::unscaledTime());
    ClaimTimerHelper::Instance().Init();
    engine::GameObject::Create("Root")->AddComponent<Global>();
  }
  Profile& Prof() { return *GameData::Instance().profileList[0]; }
  ClaimTimerData& Row(const std::string& name) { return *GameData::Instance().claimTimerDataDictionary.at(name); }
  // Every countdown of the game is within 0 .. its period, and every period has begun.
  void ExpectCountdownsSound(const std::string& when) {
    for (auto& [name, timer] : ClaimTimerHelper::Instance().timerDic) {
      int left = timer->GetTimeToClaim();
      EXPECT_GE(left, 0) << name << " " << when;
      EXPECT_LE(left, std::max(timer->Data().Period(), 0)) << name << " " << when;
      EXPECT_GE(timer->GetPassedPeriod(), 0) << name << " " << when;
      EXPECT_EQ(Global::GetFormatTime(left).find('-'), std::string::npos) << name << " " << when;
    }
    for (auto& team : GameData::Instance().teamList)
      EXPECT_GE(SocialInfoSpawnUtils::GetTeamStar(team->TeamNames()), 0) << team->TeamNames() << " " << when;
  }
  int SeasonSteps(const engine::log::Capture& log) {
    return log.Count("GLOBAL: new season") + log.Count("GLOBAL: tournament phase over");
  }
};

// Starts a week apart: ahead pays the day's refresh once and moves the season on; back pays
// nothing, and the season timers (ready while the clock is behind them) let the rule run once.
TEST_F(ClockFaultTest, StartsAWeekAheadAndAWeekBack) {
  StartAt(kT0);
  Frames(60);
  ExpectCountdownsSound("first start");
  int paid = Row("daily_reward").TriggerTimes();

  struct Start {
    int64_t at;
    bool pays;
    const char* what;
  } starts[] = {{kT0 + kWeek, true, "a week ahead"}, {kT0, false, "a week back"}, {kT0 - kWeek, false, "two weeks back"},
                {kT0 + kWeek + 86400, true, "a day past the latest"}};
  for (auto& s : starts) {
    Prof().SetRefreshAdsCount(0);
    engine::log::Capture log;
    StartAt(s.at);
    Frames(90);
    EXPECT_EQ(Prof().RefreshAdsCount(), s.pays ? 1 : 0) << s.what;
    if (s.pays) ++paid;
    EXPECT_EQ(Row("daily_reward").TriggerTimes(), paid) << s.what;
    EXPECT_LE(SeasonSteps(log), 1) << s.what;
    ExpectCountdownsSound(s.what);
    for (auto& [name, timer] : ClaimTimerHelper::Instance().timerDic)
      EXPECT_LE(timer->Data().LastTimestamp(), s.at + 2) << name << ": no period may begin in the future, " << s.what;
  }
}

// Within one run the timers count on with the game clock from the start's time (the device
// clock is read again only at the next start); the season's device-clock reckoning follows the
// jump, and nothing shows a negative countdown either way.
TEST_F(ClockFaultTest, ScriptedJumpsWithinOneRun) {
  StartAt(kT0);
  Frames(60);
  int64_t before = TimeManager::Instance().TimeStamp();
  int64_t seasonBefore = Global::SeasonTime();
  int frame = engine::Time::frameCount();
  ASSERT_TRUE(engine::ScriptedInput::Load(nlohmann::json::parse(
      "{\"events\": [{\"frame\": " + std::to_string(frame + 10) + ", \"clock\": " + std::to_string(kWeek) +
      "}, {\"frame\": " + std::to_string(frame + 100) + ", \"clock\": " + std::to_string(-2 * kWeek) + "}]}")));
  engine::log::Capture log;
  Frames(50);
  EXPECT_TRUE(log.Contains("INPUT: scripted clock jump of 604800 s"));
  EXPECT_NEAR(double(TimeManager::Instance().TimeStamp() - before), 50.0 / 60.0, 1.0);
  EXPECT_NEAR(double(Global::SeasonTime() - seasonBefore), double(kWeek), 2.0);
  ExpectCountdownsSound("a week ahead");
  Frames(100);
  EXPECT_NEAR(double(Global::SeasonTime() - seasonBefore), double(-kWeek), 4.0);
  EXPECT_LT(Global::SeasonTime(), 0);
  ExpectCountdownsSound("a week back");
  EXPECT_EQ(SeasonSteps(log), 0);
  // The next start reads the clock as it now is: a week behind the first start.
  StartAt(kT0 - kWeek);
  Frames(60);
  ExpectCountdownsSound("the start after the jumps");
}

// The game itself, started three times on one storage folder a week apart, with a clock jump
// inside the last run: every start ends cleanly and leaves no timer that began in the future.
TEST(ClockFaultRuns, TheGameStartsAWeekApartAndJumpsWithinARun) {
  fs::path dir = MakeTempDir("clock-runs");
  fs::path game = fs::read_symlink("/proc/self/exe").parent_path() / "pairfall";
  {
    std::ofstream(dir / "jumps.json") << R"({"events": [{"frame": 100, "clock": 604800},
      {"frame": 200, "clock": -1209600}, {"frame": 300, "end": true}]})";
  }
  struct Run {
    int64_t clock;
    const char* extra;
  } runs[] = {{kT0, "--frames 300"}, {kT0 + kWeek, "--frames 300"}, {kT0, "--frames 300"},
              {kT0, "--script jumps.json"}};
  for (auto& r : runs) {
    std::string cmd = "cd " + dir.string() + " && " + game.string() + " --headless --offline --seed 1 --clock " +
                      std::to_string(r.clock) + " --storage " + (dir / "storage").string() + " " + r.extra +
                      " >run.log 2>&1";
    int rc = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 0) << r.clock - kT0 << " " << r.extra;
    std::ifstream in(dir / "run.log");
    std::stringstream log;
    log << in.rdbuf();
    EXPECT_EQ(log.str().find("[error]"), std::string::npos) << log.str().substr(0, 4000);
    for (auto& e : fs::directory_iterator(dir / "storage/json")) {
      if (e.path().filename().string().rfind("ClaimTimerData_", 0) != 0) continue;
      std::ifstream f(e.path());
      auto j = nlohmann::json::parse(f, nullptr, false);
      ASSERT_TRUE(j.is_object()) << e.path();
      EXPECT_LE(j.value("lastTimestamp", int64_t{0}), r.clock + 10) << e.path() << " after the start at "
                                                                     << r.clock - kT0;
    }
  }
  fs::remove_all(dir);
}
