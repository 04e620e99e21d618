// The team page on the real home scene with real record files: the gate, joining, creating,
// leaving, the chat's asks and help, the player's ask and the gifts it brings, and the mends.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <set>

#include "data/Rows.h"
#include "engine/core/Device.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/NativeHost.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/Storage.h"
#include "home/HomeDialogs.h"
#include "home/HomeWindow.h"
#include "home/state/ClaimTimerHelper.h"
#include "home/state/Global.h"
#include "home/state/TimeManager.h"
#include "services/AudioManager.h"
#include "services/PluginManager.h"
#include "services/RateManager.h"
#include "social/ChatParts.h"
#include "social/SocialSprites.h"
#include "social/TeamPopulation.h"
#include "social/TeamsScreen.h"
#include "support/DesignTables.h"
#include "support/EngineTest.h"
#include "ui/ContextManager.h"
#include "ui/UIManager.h"

namespace {

constexpr int64_t kNow = 1'800'000'000;

class TeamsPage : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::Screen::SetSize(540, 960);
    Boot();
    auto* audio = engine::GameObject::Create("AudioManager");
    audio->MarkDontDestroyOnLoad();
    audio->AddComponent<VERodo::AudioManager>();
  }
  // One start of the game on the same storage: tables, time, timers, the start's refill.
  void Boot() {
    GameData::Instance().Clear();
    TimeManager::Instance().Reset();
    TimeManager::Instance().timeStamp = now_;
    ClaimTimerHelper::Instance().timerDic.clear();
    Global::ResetStatics();
    PluginManager::ResetForTests();
    PluginManager::Instance().Init();
    VERodo::RateManager::ResetForTests();
    engine::Device::SetOffline(false);
    HomeWindow::startPage = 2;
    ASSERT_TRUE(GameData::Instance().InitFromPlainText(DesignPlainText())) << GameData::Instance().LastError();
    ClaimTimerHelper::Instance().Init();
    // The start's refill of waiting answers (what Global does once it is added).
    const auto& rows = tables::AskLivesRows();
    for (int i = 0; i < 5; ++i)
      if (rows[size_t(i)]->PlayerName() != "0") Global::giveLivesName.push_back(GetLiveInfo{i, rows[size_t(i)]->PlayerName()});
  }
  void TearDown() override {
    ContextManager::Instance().Clear();
    ClaimTimerHelper::Instance().timerDic.clear();
    GameData::Instance().Clear();
    Global::ResetStatics();
    engine::Device::SetOffline(false);
    EngineTest::TearDown();
  }
  void LoadHome() {
    engine::SceneManager::LoadScene(1);
    ASSERT_TRUE(RunUntil([] { return HomeWindow::Instance() != nullptr; }, 30));
    Frames(2);
  }
  // Stage 5, named, on the team page.
  void OpenTeamPage(int stage = 5) {
    P().SetStageCount(stage);
    P().SetPlayerName("Ann");
    LoadHome();
    W().OnClickHomeBtn(3);
    Frames(2);
  }
  void Later(int seconds) {
    now_ += seconds;
    TimeManager::Instance().timeStamp += seconds;
  }
  Profile& P() { return *tables::ProfileRow(); }
  HomeWindow& W() { return *HomeWindow::Instance(); }
  TeamGroupManager& Page() { return *W().teamMgr.Get()->GetComponent<TeamGroupManager>(); }
  TeamsView& Teams() { return *Page().teamsView.Get(); }
  NotTeamParts& Not() { return *Teams().notTeamParts.Get(); }
  HasTeamParts& Has() { return *Teams().hasTeamParts.Get(); }
  ChatPart& Chat() { return *Has().chatPart.Get(); }
  GiveLivesView& Gifts() { return *W().livesMgr.Get()->livesView.Get()->GetComponent<GiveLivesView>(); }
  Team& TeamRow(int i) { return *GameData::Instance().teamList[size_t(i)]; }
  TeamMember& MemberRow(int j) { return *GameData::Instance().teamMemberList[size_t(j)]; }
  Team& LastTeam() { return *GameData::Instance().teamList.back(); }
  bool Shown(engine::Component* c) { return c && c->gameObject()->activeInHierarchy(); }
  bool Shown(engine::GameObject* g) { return g && g->activeInHierarchy(); }
  void Click(engine::Button* b) {
    ASSERT_TRUE(b);
    b->onClick.Invoke();
    Frames(1);
  }
  template <class C>
  std::vector<C*> Rows(engine::GameObject* box) {
    std::vector<C*> out;
    for (int i = 0; box && i < box->ChildCount(); ++i)
      if (box->GetChild(i)->activeSelf())
        if (auto* c = box->GetChild(i)->GetComponent<C>()) out.push_back(c);
    return out;
  }
  std::vector<TeamInfoDetail*> JoinRows() { return Rows<TeamInfoDetail>(Not().teamJoinPart.Get()->container.Get()); }
  std::vector<UserLivesNews*> Asks() { return Rows<UserLivesNews>(Chat().container.Get()); }
  std::vector<GiveLivesDetail*> GiftRows() { return Rows<GiveLivesDetail>(Gifts().container.Get()); }
  SelfLivesNews* OwnAsk() {
    for (auto* s : Rows<SelfLivesNews>(Chat().container.Get()))
      if (!dynamic_cast<UserLivesNews*>(s)) return s;
    return nullptr;
  }
  std::string Record(const std::string& name) {
    engine::Storage::Flush();
    std::ifstream in(storage / "json" / name);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::string LastToast() {
    auto t = engine::NativeHost::Toasts();
    return t.empty() ? "" : t.back();
  }
  void JoinFirstOpenTeam() {
    auto rows = JoinRows();
    ASSERT_FALSE(rows.empty());
    Click(rows[0]->joinBtn.Get());
  }
  // The chat visited again (a tab switch).
  void Revisit() {
    Click(Has().myTeamBtn.Get());
    Click(Has().chatBtn.Get());
  }
  int64_t now_ = kNow;
};

TEST_F(TeamsPage, GateByLevelAndConnection) {
  struct Case {
    int stage;
    bool offline;
    bool tip, teams, error;
  } cases[] = {{4, false, true, false, false}, {5, false, false, true, false}, {5, true, false, false, true},
               {0, true, false, false, true}};
  for (auto& c : cases) {
    P().SetStageCount(c.stage);
    P().SetPlayerName("Ann");
    engine::Device::SetOffline(c.offline);
    if (!HomeWindow::Instance()) LoadHome();
    W().OnClickHomeBtn(2);
    W().OnClickHomeBtn(3);
    Frames(1);
    EXPECT_EQ(Shown(Page().teamTipView.Get()), c.tip) << c.stage << c.offline;
    EXPECT_EQ(Shown(Page().teamsView.Get()), c.teams) << c.stage << c.offline;
    EXPECT_EQ(Shown(Page().errorView.Get()), c.error) << c.stage << c.offline;
    EXPECT_FALSE(Shown(W().waitIcon.Get()));
  }
}

TEST_F(TeamsPage, JoinListAndJoiningDuringTheBreak) {
  OpenTeamPage();
  // The population ran with the page: every marker row but the last is a team now.
  for (int i = 0; i + 1 < int(GameData::Instance().teamList.size()); ++i) ASSERT_NE(TeamRow(i).Type(), -1);
  auto rows = JoinRows();
  ASSERT_FALSE(rows.empty());
  std::set<std::string> listed;
  for (auto* r : rows) listed.insert(r->data.teamName);
  for (auto& t : GameData::Instance().teamList)
    EXPECT_EQ(listed.count(t->TeamNames()) == 1, t->Type() == 0 && t->Member() < 50) << t->TeamNames();
  // A team of 49 is offered; the join makes it 50 and it leaves the list.
  Team& team = *tables::FindTeam(rows[0]->data.teamName);
  team.SetMember(49);
  Click(Not().joinTeamBtn.Get());
  EXPECT_EQ(JoinRows()[0]->teamMemberTxt.Get()->text, "49/50");
  // The season's break: startournament2 is over.
  auto* season = ClaimTimerHelper::Instance().GetClaimTimer("startournament2");
  season->Data().SetLastTimestamp(TimeManager::Instance().TimeStamp() - season->Data().Period() - 5);
  ASSERT_TRUE(Global::IsSeasonEnd());
  P().SetNationality("33");
  engine::log::Capture log;
  JoinFirstOpenTeam();
  EXPECT_EQ(P().TeamName(), team.TeamNames());
  EXPECT_EQ(team.Member(), 50);
  EXPECT_EQ(team.Nationality(), "33");
  EXPECT_EQ(Global::teamState, TeamTournamentState::TeamChesting);
  EXPECT_EQ(MemberRow(49).MemberName()[size_t(team.id)], "Ann");
  EXPECT_EQ(MemberRow(49).MemberLevels()[size_t(team.id)], 6);
  EXPECT_NE(Record("TeamMember_49").find("Ann"), std::string::npos);
  EXPECT_NE(Record("Team_" + std::to_string(team.id)).find("\"member\":50"), std::string::npos);
  EXPECT_TRUE(log.Contains("SOCIAL: joined team"));
  // The page now shows the team; leaving and looking again: it is full, so not listed.
  EXPECT_TRUE(Shown(Teams().hasTeamParts.Get()));
  P().SetTeamName("0");
  Page().Init();
  for (auto* r : JoinRows()) EXPECT_NE(r->data.teamName, team.TeamNames());
}

TEST_F(TeamsPage, JoinAsksForANameFirst) {
  OpenTeamPage();
  P().SetPlayerName("0");
  JoinFirstOpenTeam();
  EXPECT_EQ(P().TeamName(), "0");
  EXPECT_NE(UIManager::Instance().Canvas()->FindChild("NickView"), nullptr);
}

TEST_F(TeamsPage, CreateForm) {
  OpenTeamPage();
  Click(Not().createTeamBtn.Get());
  TeamsCreatePart& form = *Not().teamsCreatePart.Get();
  ASSERT_TRUE(Shown(&form));
  // The starting coins equal the price: the button is off.
  ASSERT_EQ(P().Coin(), 500);
  EXPECT_FALSE(form.createBtn.Get()->interactable);
  EXPECT_EQ(form.teamTypeTxt.Get()->text, "Close");
  EXPECT_EQ(form.teamLevelTxt.Get()->text, "0");
  P().SetCoin(501);
  Click(Not().createTeamBtn.Get());
  EXPECT_TRUE(form.createBtn.Get()->interactable);
  engine::GameObject* down = form.changeBtns[0].Get();
  Click(down->GetComponent<engine::Button>());
  EXPECT_EQ(LastToast(), "need level more than 5000");
  EXPECT_EQ(form.teamLevelTxt.Get()->text, "0");

  // Bad names and descriptions store nothing.
  const std::string lastBefore = Record("Team_29");
  struct Bad {
    std::string name, desc;
  } bad[] = {{"", "x"}, {"   ", "x"}, {"0", "x"}, {TeamRow(0).TeamNames(), "x"}, {"Tab\there", "x"},
             {"Fine", "two\nlines"}};
  for (auto& b : bad) {
    form.teamName.Get()->SetText(b.name);
    form.teamDesc.Get()->SetText(b.desc);
    size_t toasts = engine::NativeHost::Toasts().size();
    Click(form.createBtn.Get());
    EXPECT_EQ(engine::NativeHost::Toasts().size(), toasts + 1) << b.name;
    EXPECT_EQ(P().TeamName(), "0") << b.name;
  }
  EXPECT_EQ(Record("Team_29"), lastBefore);
  // The fields stop typing at their limits; a longer text (pasted, or set by code) is refused.
  EXPECT_FALSE(TeamsCreatePart::CheckTeamName(std::string(21, 'a')).empty());
  EXPECT_TRUE(TeamsCreatePart::CheckTeamName(std::string(20, 'a')).empty());
  EXPECT_TRUE(TeamsCreatePart::CheckTeamName("Équipe 七").empty());
  EXPECT_FALSE(TeamsCreatePart::CheckTeamDesc(std::string(81, 'd')).empty());
  EXPECT_TRUE(TeamsCreatePart::CheckTeamDesc("").empty());

  // The icon dialog: 50 icons, the pick shows on the form.
  Click(form.browseIconBtn.Get());
  Frames(30);
  auto* iconView = UIManager::Instance().Canvas()->FindChild("TeamIconView");
  ASSERT_NE(iconView, nullptr);
  auto icons = Rows<TeamIconBtn>(iconView->GetComponent<TeamIconView>()->container.Get());
  ASSERT_EQ(icons.size(), 50u);
  EXPECT_EQ(icons[0]->iconName, "1");
  Click(icons[6]->selectBtn.Get());
  Frames(30);
  EXPECT_EQ(TeamIconView::iconName, "7");
  EXPECT_EQ(form.teamIcon.Get()->sprite, "Sprite/TeamIcon/7");

  Click(form.typeBtn.Get());
  EXPECT_EQ(form.teamTypeTxt.Get()->text, "Open");
  form.teamName.Get()->SetText("  Night Shift ");
  form.teamDesc.Get()->SetText("We play late");
  P().SetNationality("12");
  Click(form.createBtn.Get());
  Team& mine = LastTeam();
  EXPECT_EQ(mine.TeamNames(), "Night Shift");
  EXPECT_EQ(mine.Info(), "We play late");
  EXPECT_EQ(mine.Icon(), "7");
  EXPECT_EQ(mine.Type(), 0);
  EXPECT_EQ(mine.NeededLevel(), 0);
  EXPECT_EQ(mine.Nationality(), "12");
  EXPECT_EQ(mine.Member(), 1);
  EXPECT_EQ(P().TeamName(), "Night Shift");
  EXPECT_EQ(P().Coin(), 501);  // founding is free
  // The founder is the team's one member (not the "0" of an empty slot); the page shows the team.
  EXPECT_EQ(MemberRow(49).MemberName()[size_t(mine.id)], "Ann");
  ASSERT_TRUE(Shown(Teams().hasTeamParts.Get()));
  Click(Has().myTeamBtn.Get());
  auto members = Rows<TeamMemberInfoDetail>(Has().myTeamPart.Get()->container.Get());
  ASSERT_EQ(members.size(), 1u);
  EXPECT_EQ(members[0]->info.name, "Ann");
  EXPECT_EQ(members[0]->bg.Get()->sprite, "Sprite/button_yellow");
  // With nobody else, an ask is refused and claims no timer.
  Click(Has().chatBtn.Get());
  int64_t askStart = ClaimTimerHelper::Instance().GetClaimTimer("ask_lives")->Data().LastTimestamp();
  Click(Chat().askLiveBtn.Get());
  EXPECT_EQ(LastToast(), "Nobody in your team can answer yet");
  EXPECT_EQ(ClaimTimerHelper::Instance().GetClaimTimer("ask_lives")->Data().LastTimestamp(), askStart);
  EXPECT_FALSE(ChatPart::isHelp());
  EXPECT_TRUE(Global::giveLivesName.empty());
}

TEST_F(TeamsPage, MyTeamInfoAndLeaving) {
  OpenTeamPage();
  JoinFirstOpenTeam();
  Team& team = *tables::FindTeam(P().TeamName());
  int members = team.Member();
  Click(Has().myTeamBtn.Get());
  MyTeamPart& my = *Has().myTeamPart.Get();
  EXPECT_EQ(my.teamMemTxt.Get()->text, std::to_string(members) + "/50");
  auto rows = Rows<TeamMemberInfoDetail>(my.container.Get());
  ASSERT_EQ(int(rows.size()), members);
  for (size_t i = 1; i < rows.size(); ++i) EXPECT_GE(rows[i - 1]->info.level, rows[i]->info.level);
  int own = 0;
  for (auto* r : rows) own += r->info.name == "Ann";
  EXPECT_EQ(own, 1);

  Click(my.teamInfoBtn.Get());
  Frames(30);
  auto* infoGo = UIManager::Instance().Canvas()->FindChild("TeamInfoView");
  ASSERT_NE(infoGo, nullptr);
  TeamInfoView& info = *infoGo->GetComponent<TeamInfoView>();
  EXPECT_EQ(info.teamTypeTxt.Get()->text, "Open");
  EXPECT_EQ(info.teamMemberTxt.Get()->text, std::to_string(members) + "/50");
  int sum = 0;
  for (int i = 0; i < members; ++i) sum += MemberRow(i).MemberLevels()[size_t(team.id)];
  EXPECT_EQ(info.teamLevelTxt.Get()->text, std::to_string(sum));

  const std::string row49 = Record("TeamMember_49");
  Click(info.leaveBtn.Get());
  Frames(30);
  auto* sure = UIManager::Instance().Canvas()->FindChild("SureView");
  ASSERT_NE(sure, nullptr);
  Click(sure->GetComponent<SureView>()->yesBtn.Get());
  Frames(30);
  EXPECT_EQ(team.Member(), members - 1);
  EXPECT_EQ(P().TeamName(), "0");
  EXPECT_EQ(Record("TeamMember_49"), row49);
  EXPECT_FALSE(ContextManager::Instance().HaveActiveWindow());
  EXPECT_TRUE(Shown(Teams().notTeamParts.Get()));
  EXPECT_TRUE(Chat().asksList.empty());
}

TEST_F(TeamsPage, ProfileTeamInNoRowShowsNoTeamAndKeepsTheName) {
  P().SetTeamName("Renamed Away");
  engine::log::Capture log;
  OpenTeamPage();
  W().OnClickHomeBtn(2);
  W().OnClickHomeBtn(3);
  EXPECT_TRUE(Shown(Teams().notTeamParts.Get()));
  EXPECT_EQ(P().TeamName(), "Renamed Away");
  EXPECT_EQ(log.Count("is in no team row"), 1);
  Click(Not().createTeamBtn.Get());
}

TEST_F(TeamsPage, ChatAsksAndHelp) {
  OpenTeamPage();
  JoinFirstOpenTeam();
  Team& team = *tables::FindTeam(P().TeamName());
  const int id = team.id;
  // At most three asks, never one mate twice, over many visits.
  for (int visit = 0; visit < 12; ++visit) {
    Revisit();
    auto asks = Asks();
    EXPECT_LE(asks.size(), 3u);
    std::set<std::string> names;
    for (auto* a : asks) names.insert(a->infor.name);
    EXPECT_EQ(names.size(), asks.size());
    EXPECT_EQ(Chat().asksList.size(), asks.size());
  }
  ASSERT_EQ(Asks().size(), 3u);
  EXPECT_EQ(Chat().onlineTxt.Get()->text, "1/" + std::to_string(team.Member()));
  // Helping pays one coin and fills the mate's bar by one answer.
  UserLivesNews* ask = Asks()[0];
  TeamMember* row = nullptr;
  for (auto& m : GameData::Instance().teamMemberList)
    if (m->MemberName()[size_t(id)] == ask->infor.name) row = m.get();
  ASSERT_NE(row, nullptr);
  int got = row->LivesGot()[size_t(id)];
  int coins = P().Coin();
  Click(ask->helpBtn.Get());
  EXPECT_EQ(P().Coin(), coins + 1);
  EXPECT_EQ(row->LivesGot()[size_t(id)], got + 1);
  EXPECT_EQ(row->Helped()[size_t(id)], 1);
  EXPECT_NE(Record("TeamMember_" + std::to_string(row->id)).find("\"helped\":["), std::string::npos);
  // Helped once: the row stays with its button off, and the mate is never asked again.
  for (int visit = 0; visit < 10; ++visit) {
    Revisit();
    int shown = 0;
    for (auto* a : Asks())
      if (a->infor.name == row->MemberName()[size_t(id)]) {
        ++shown;
        EXPECT_FALSE(a->helpBtn.Get()->interactable);
      }
    EXPECT_LE(shown, 1);
  }
}

TEST_F(TeamsPage, AnAskAtFourLivesGotIsHelpedOnceAndOneAtFiveLeavesAtOnce) {
  OpenTeamPage();
  JoinFirstOpenTeam();
  Team& team = *tables::FindTeam(P().TeamName());
  const size_t id = size_t(team.id);
  // Only one candidate, at 4: helping fills the bar and the ask leaves.
  for (int j = 0; j < team.Member() - 1; ++j) {
    auto got = MemberRow(j).LivesGot();
    got[id] = j == 2 ? 4 : 5;
    MemberRow(j).SetLivesGot(got);
  }
  for (int i = 0; i < 30 && Asks().empty(); ++i) Revisit();
  ASSERT_EQ(Asks().size(), 1u);
  UserLivesNews* ask = Asks()[0];
  EXPECT_EQ(ask->infor.name, MemberRow(2).MemberName()[id]);
  EXPECT_FLOAT_EQ(ask->Fill(), 0.8f);
  Click(ask->helpBtn.Get());
  EXPECT_EQ(MemberRow(2).LivesGot()[id], 5);
  EXPECT_TRUE(Asks().empty());
  EXPECT_TRUE(Chat().asksList.empty());
  // A mate's ask built with five answers already leaves at once.
  UserInfo full(MemberRow(3), team.id);
  full.helplife = 5;
  Chat().GenergateUserNews(full);
  EXPECT_TRUE(Asks().empty());
}

TEST_F(TeamsPage, AskedLivesArriveOnePerPeriodThroughClaimsAndRestarts) {
  OpenTeamPage();
  JoinFirstOpenTeam();
  P().SetEnergy(0);
  const int period = ClaimTimerHelper::Instance().GetClaimTimer("teammate_answer")->Data().Period();
  ASSERT_EQ(period, 600);
  ASSERT_TRUE(Shown(Chat().askLiveBtn.Get()));
  Click(Chat().askLiveBtn.Get());
  EXPECT_TRUE(ChatPart::isHelp());
  ASSERT_NE(OwnAsk(), nullptr);
  EXPECT_FALSE(Shown(Chat().askLiveBtn.Get()));
  std::vector<std::string> names;
  for (int i = 0; i < 5; ++i) names.push_back(tables::AskLivesRows()[size_t(i)]->PlayerName());
  for (auto& n : names) EXPECT_NE(n, "0");

  auto lives = [&] {
    W().OnClickHomeBtn(1);
    Frames(1);
    size_t n = GiftRows().size();
    W().OnClickHomeBtn(3);
    Frames(1);
    return n;
  };
  EXPECT_EQ(lives(), 0u);
  Later(period - 5);
  EXPECT_EQ(lives(), 0u);
  Later(10);
  EXPECT_EQ(lives(), 1u);
  EXPECT_NEAR(OwnAsk()->Fill(), 0.2f, 1e-4);
  // A claim frees no answer early.
  W().OnClickHomeBtn(1);
  Frames(1);
  std::set<int> ids;
  for (auto& g : Global::giveLives) ids.insert(g.id);
  Click(GiftRows()[0]->getBtn.Get());
  EXPECT_EQ(P().Energy(), 1);
  EXPECT_EQ(tables::AskLivesRows()[0]->PlayerName(), "0");
  EXPECT_EQ(lives(), 0u);
  // Two periods: the second answer; a restart frees no third either.
  Later(period);
  EXPECT_EQ(lives(), 1u);
  LoadHome();  // a fresh home scene of the same run
  Boot();
  LoadHome();
  P().SetPlayerName("Ann");
  EXPECT_EQ(lives(), 1u);
  // New ids after the restart too: none repeats one seen before.
  for (auto& g : Global::giveLives) EXPECT_EQ(ids.count(g.id), 0u);
  Later(period * 10);
  // (the lives refill of those hours is not what is counted here)
  ClaimTimerHelper::Instance().GetClaimTimer("energy")->Claim(true);
  EXPECT_EQ(lives(), 4u);  // answers 2 to 5; never more than five in all
  // At five lives a gift stays.
  P().SetEnergy(5);
  W().OnClickHomeBtn(1);
  Frames(1);
  Click(GiftRows()[0]->getBtn.Get());
  EXPECT_EQ(LastToast(), "your lives are full!");
  EXPECT_EQ(P().Energy(), 5);
  EXPECT_EQ(GiftRows().size(), 4u);
  P().SetEnergy(1);
  for (int k = 0; k < 4; ++k) Click(GiftRows()[0]->getBtn.Get());
  EXPECT_EQ(P().Energy(), 5);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(tables::AskLivesRows()[size_t(i)]->PlayerName(), "0");
  EXPECT_TRUE(GiftRows().empty());
  EXPECT_TRUE(Shown(Gifts().getLivesBtn.Get()));
  // The empty list's button leads to the team page.
  Click(Gifts().getLivesBtn.Get());
  EXPECT_EQ(W().currIndex, 3);
}

TEST_F(TeamsPage, AClaimOfAGoneGiftOrOfARewrittenSlot) {
  OpenTeamPage();
  JoinFirstOpenTeam();
  P().SetEnergy(0);
  Click(Chat().askLiveBtn.Get());
  Later(600 * 5 + 10);
  W().OnClickHomeBtn(1);
  Frames(1);
  ASSERT_EQ(GiftRows().size(), 5u);
  // Another ask an hour later rewrites the five slots with the same mates.
  Later(3600);
  W().OnClickHomeBtn(3);
  Frames(1);
  Click(Chat().askLiveBtn.Get());
  // Claiming an old gift leaves the slot its new answer waits on.
  W().OnClickHomeBtn(1);
  Frames(1);
  Click(GiftRows()[0]->getBtn.Get());
  EXPECT_NE(tables::AskLivesRows()[0]->PlayerName(), "0");
  // A row whose gift is gone logs and gives nothing.
  GiveLivesDetail* row = GiftRows()[0];
  Global::giveLives.clear();
  engine::log::Capture log;
  int energy = P().Energy();
  Click(row->getBtn.Get());
  EXPECT_EQ(P().Energy(), energy);
  EXPECT_TRUE(log.Contains("is gone"));
}

TEST(SocialSprites, NumbersOutsideTheRangeShowTheFirstSprite) {
  struct {
    const char* in;
    const char* out;
  } cases[] = {{"7", "Sprite/Country/7"}, {"50", "Sprite/Country/50"}, {"0", "Sprite/Country/1"},
               {"51", "Sprite/Country/1"}, {"-3", "Sprite/Country/1"}, {"x", "Sprite/Country/1"}, {"", "Sprite/Country/1"},
               {"../a", "Sprite/Country/1"}};
  for (auto& c : cases) EXPECT_EQ(social::CountrySprite(c.in), c.out) << c.in;
  EXPECT_EQ(social::TeamIconSprite("12"), "Sprite/TeamIcon/12");
  EXPECT_EQ(social::TeamIconSprite("99"), "Sprite/TeamIcon/1");
}

}  // namespace
