#pragma once
// The tournament dialogs and the leaderboards on the real view stack: the design tables with
// their record files in a temporary folder, the season timers, and a bare UI root (or the real
// home scene). Season positions are set on the clock the way the season rule sees them.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/wait.h>
#include <unistd.h>

#include <any>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "data/GameData.h"
#include "data/Rows.h"
#include "engine/core/Config.h"
#include "engine/core/Device.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/resources/Resources.h"
#include "engine/storage/Storage.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "frame/ZQEventManager.h"
#include "home/HomeWindow.h"
#include "home/state/ClaimTimerHelper.h"
#include "home/state/ClaimTimerObject.h"
#include "home/state/Global.h"
#include "home/state/TimeManager.h"
#include "services/AudioManager.h"
#include "social/TeamPopulation.h"
#include "support/DesignTables.h"
#include "support/EngineTest.h"
#include "ui/ContextManager.h"
#include "ui/UIManager.h"
#include "ui/ViewContexts.h"

class SocialTest : public EngineTest {
 protected:
  // A season cycle starts here (a multiple of the 7-day cycle).
  static constexpr int64_t kCycle = 1'799'884'800;

  void SetUp() override {
    EngineTest::SetUp();
    engine::Screen::SetSize(540, 960);
    GameData::Instance().Clear();
    TimeManager::Instance().Reset();
    ClaimTimerHelper::Instance().timerDic.clear();
    Global::ResetStatics();
    engine::Device::SetOffline(false);
    engine::Device::SetUtcOffsetOverride(0);
    HomeWindow::startPage = 2;
    LoadTables();
    auto* audio = engine::GameObject::Create("AudioManager");
    audio->MarkDontDestroyOnLoad();
    audio->AddComponent<VERodo::AudioManager>();
    coinWatch_ = VERodo::ZQEventHandler::Free(this, [this](const std::any& d) {
      ++coinEvents;
      if (auto* v = std::any_cast<int>(&d)) lastCoinEvent = *v;
    });
    VERodo::ZQEventManager::Instance().AddListener(VERodo::ZQEventType::COIN_CHANGED, coinWatch_);
  }
  void TearDown() override {
    VERodo::ZQEventManager::Instance().RemoveListener(VERodo::ZQEventType::COIN_CHANGED, coinWatch_);
    ContextManager::Instance().Clear();
    ClaimTimerHelper::Instance().timerDic.clear();
    GameData::Instance().Clear();
    Global::ResetStatics();
    engine::Device::SetOffline(false);
    engine::Device::SetClockStart(std::nullopt);
    engine::Device::SetUtcOffsetOverride(std::nullopt);
    EngineTest::TearDown();
  }
  // The tables over the record files of this test's storage (a restart when called again).
  void LoadTables() {
    GameData::Instance().Clear();
    ClaimTimerHelper::Instance().timerDic.clear();
    ASSERT_TRUE(GameData::Instance().InitFromPlainText(DesignPlainText())) << GameData::Instance().LastError();
    ClaimTimerHelper::Instance().Init();
  }
  // The clock `into` seconds into a season; past 4 days the tournament phase is over.
  // Both clocks (the device's and the time service's) read t now.
  void Clock(int64_t t) {
    int64_t run = int64_t(std::floor(engine::Time::unscaledTime()));
    engine::Device::SetClockStart(t - run);
    TimeManager::Instance().timeStamp = t - run;
  }
  void Season(int64_t into) {
    Clock(kCycle + into);
    Cfg().SetStartTime(kCycle);
    ClaimTimerObject& during = Timer("startournament2");
    if (into < Global::seasonPeriod) {
      during.Data().SetPeriod(int(Global::seasonPeriod - into));
      during.Claim(true, false);
    } else {
      during.Data().SetPeriod(Global::seasonPeriod);
      during.Data().SetLastTimestamp(kCycle - 10);
      ClaimTimerObject& brk = Timer("startournament1");
      brk.Data().SetPeriod(int(Global::kWholeSeason - into));
      brk.Claim(true, false);
    }
  }
  void BareUi() {
    auto* root = engine::GameObject::Create("UIRoot");
    root->SetTag("UIRoot");
    root->AddComponent<engine::Canvas>();
    UIManager::Instance().Init();
  }
  void LoadHome() {
    engine::SceneManager::LoadScene(1);
    ASSERT_TRUE(RunUntil([] { return HomeWindow::Instance() != nullptr; }, 30));
    Frames(2);
  }
  template <class C, class... A>
  void Push(A&&... a) {
    ContextManager::Instance().Push(std::make_shared<C>(std::forward<A>(a)...));
    Frames(2);
  }
  template <class V>
  V* Top() {
    auto c = ContextManager::Instance().PeekOrNull();
    if (!c) return nullptr;
    engine::GameObject* g = UIManager::Instance().GetSingleUI(c->ViewType());
    return g ? g->GetComponent<V>() : nullptr;
  }
  std::string TopPath() {
    auto c = ContextManager::Instance().PeekOrNull();
    return c ? c->ViewType().Path : "";
  }
  static bool Shown(engine::GameObject* g) { return g && g->activeInHierarchy(); }
  template <class T>
  static bool Shown(const engine::ComponentRef<T>& r) { return r.Get() && Shown(r.Get()->gameObject()); }
  static std::string Txt(engine::Text* t) { return t ? t->text : "<none>"; }
  // Components of the active rows under a list container, in order.
  template <class D>
  static std::vector<D*> Rows(engine::GameObject* container) {
    std::vector<D*> out;
    for (int i = 0; container && i < container->ChildCount(); ++i) {
      engine::GameObject* g = container->GetChild(i);
      if (g->activeSelf() && !g->IsDestroyPending())
        if (auto* d = g->GetComponent<D>()) out.push_back(d);
    }
    return out;
  }
  // Joins the player to team row t (as the join list does: one member more, the player in
  // member slot 49).
  void JoinTeam(int t, int members) {
    TeamPopulation::GenerateTeamData();  // the team page's pass, run before its join list
    Team& team = *GameData::Instance().teamList[size_t(t)];
    if (team.TeamNames() == "0") team.SetTeamNames("Team " + std::to_string(t));
    team.SetType(0);
    team.SetMember(members);
    P().SetTeamName(team.TeamNames());
  }
  // A record file as saved ("Profile_0", "StarTournament_3").
  nlohmann::json Record(const std::string& name) {
    engine::Storage::Flush();
    std::ifstream f(storage / "json" / name);
    return nlohmann::json::parse(std::string(std::istreambuf_iterator<char>(f), {}), nullptr, false);
  }
  Profile& P() { return *tables::ProfileRow(); }
  GlobalConfigData& Cfg() { return *tables::ConfigRow(); }
  ClaimTimerObject& Timer(const char* name) { return *ClaimTimerHelper::Instance().GetClaimTimer(name); }
  int coinEvents = 0;
  int lastCoinEvent = -1;

 private:
  VERodo::ZQEventHandler coinWatch_;
};

// pairfall-devserver on 127.0.0.1 serving refresh files from a folder, for the life of the
// object; the game's refresh base points at it.
class DevServer {
 public:
  explicit DevServer(const std::filesystem::path& tables) {
    auto exe = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "pairfall-devserver";
    int fds[2];
    if (::pipe(fds) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(fds[1], 1);
      ::close(fds[0]);
      std::string t = tables.string();
      // The signing key only serves the game-server messages, which these tests do not send.
      ::execl(exe.c_str(), exe.c_str(), "--port", "0", "--key", "tables-only", "--tables", t.c_str(), (char*)nullptr);
      ::_exit(127);
    }
    ::close(fds[1]);
    out_ = ::fdopen(fds[0], "r");
    char line[512];
    while (out_ && std::fgets(line, sizeof line, out_)) {
      std::string s = line;
      auto at = s.find("http://127.0.0.1:");
      if (at != std::string::npos) {
        base = s.substr(at, s.find_first_of(" \n", at) - at);
        break;
      }
    }
    engine::Config::Set("server_table_url", base + "/");
  }
  ~DevServer() {
    engine::Config::Set("server_table_url", "");
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
    }
    if (out_) std::fclose(out_);
  }
  std::string base;

 private:
  pid_t pid_ = -1;
  FILE* out_ = nullptr;
};
