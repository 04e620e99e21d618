#pragma once
// All design data and the player's saved state: the 27 tables of the bundle
// "GameData/TableData/gamedata", each kept as a list in bundle order (row n = position n) and
// a dictionary by id holding the same record objects. GameData is the only owner of the
// tables; everything else reads them through Instance() and writes through record setters.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/AskLives.h"
#include "data/ClaimTimerData.h"
#include "data/DaojuData.h"
#include "data/GlobalConfigData.h"
#include "data/ItemData.h"
#include "data/ItemType.h"
#include "data/LevelChestData.h"
#include "data/NotificationData.h"
#include "data/OfferContents.h"
#include "data/PlayerTop.h"
#include "data/PlayerTopCountry.h"
#include "data/Players.h"
#include "data/PlayersCountry.h"
#include "data/Profile.h"
#include "data/RankTeam.h"
#include "data/RankTeamMember.h"
#include "data/ReleaseData.h"
#include "data/ShopData.h"
#include "data/StageData.h"
#include "data/StarChestData.h"
#include "data/StarTournament.h"
#include "data/Team.h"
#include "data/TeamMember.h"
#include "data/TeamRank.h"
#include "data/TeamRankTop.h"
#include "data/TeamRankTopCountry.h"
#include "data/TeamTournament.h"

// Section number, record, field stem, refresh file ("" = not refreshed); in bundle order.
#define PAIRFALL_TABLES(X)                                          \
  X(0, Profile, profile, "")                                        \
  X(1, StarTournament, starTournament, "")                          \
  X(2, Team, team, "Team.json")                                     \
  X(3, ShopData, shopData, "")                                      \
  X(4, Players, players, "Players.json")                            \
  X(5, StageData, stageData, "StageData.json")                      \
  X(6, StarChestData, starChestData, "")                            \
  X(7, TeamRankTop, teamRankTop, "TeamRankTop.json")                \
  X(8, ClaimTimerData, claimTimerData, "")                          \
  X(9, AskLives, askLives, "AskLives.json")                         \
  X(10, TeamMember, teamMember, "TeamMember.json")                  \
  X(11, PlayerTop, playerTop, "PlayerTop.json")                     \
  X(12, ReleaseData, releaseData, "")                               \
  X(13, TeamRankTopCountry, teamRankTopCountry, "TeamRankTopCountry.json") \
  X(14, ItemData, itemData, "")                                     \
  X(15, LevelChestData, levelChestData, "")                         \
  X(16, NotificationData, notificationData, "NotificationData.json") \
  X(17, TeamTournament, teamTournament, "TeamTournament.json")      \
  X(18, PlayerTopCountry, playerTopCountry, "PlayerTopCountry.json") \
  X(19, OfferContents, offerContents, "")                           \
  X(20, PlayersCountry, playersCountry, "PlayersCountry.json")      \
  X(21, ItemType, itemType, "")                                     \
  X(22, DaojuData, daojuData, "")                                   \
  X(23, RankTeamMember, rankTeamMember, "RankTeamMember.json")      \
  X(24, RankTeam, rankTeam, "RankTeam.json")                        \
  X(25, TeamRank, teamRank, "TeamRank.json")                        \
  X(26, GlobalConfigData, globalConfigData, "GlobalConfigData.json")

// Every table parsed from a bundle, before any record file is touched.
struct ParsedBundle {
#define PAIRFALL_PARSED_MEMBER(i, R, f, file) std::vector<R> f;
  PAIRFALL_TABLES(PAIRFALL_PARSED_MEMBER)
#undef PAIRFALL_PARSED_MEMBER
};

class GameData {
 public:
  static constexpr int kSectionCount = 27;
  static constexpr const char* kBundlePath = "GameData/TableData/gamedata";
  static constexpr std::string_view kSectionSeparator = "\t`\t";

  // The one GameData; empty (no tables) until Init.
  static GameData& Instance();

  // Deciphers the bundle, builds the 27 tables, overlays the record files and starts the 16
  // refreshes without waiting. False when the bundle is damaged: the reason is logged and in
  // LastError(), and no record file has been touched.
  bool Init();
  const std::string& LastError() const { return lastError_; }
  // Init from an already deciphered text (tests and benchmarks); no refresh is started.
  bool InitFromPlainText(std::string_view plain, bool startRefreshes = false);
  void Clear();  // drops every table (tests)

#define PAIRFALL_TABLE_MEMBERS(i, R, f, file) \
  RecordList<R> f##List;                      \
  RecordDictionary<R> f##Dictionary;
  PAIRFALL_TABLES(PAIRFALL_TABLE_MEMBERS)
#undef PAIRFALL_TABLE_MEMBERS

  // Export of Profile, StarTournament, ClaimTimerData, ItemType and DaojuData as a JSON array
  // of five JSON strings; the import checks all five before it applies any.
  std::string ReadStorageJson();
  bool WriteStorageJson(std::string_view json);

  // The bundle key: the setting "data_key" (never logged).
  static std::string DataKey();
  static std::optional<std::string> DecryptBundle(std::string_view text, std::string& why);
  static std::vector<std::string_view> SplitSections(std::string_view plain);
  // Parses all 27 sections and checks the rules the game relies on; no file access.
  static bool ParseBundle(std::string_view plain, ParsedBundle& out, std::string& why);
  static bool CheckBundle(const ParsedBundle& b, std::string& why);  // cross-table rules
  // Design rules the bundle tool checks (not start-up): `correct` in (0, 1], and every level
  // row's fresh-profile limit (k = 2) leaves at least 2 s a pair.
  static bool CheckDesign(const ParsedBundle& b, std::string& why);

  // The 16 refreshes in request order; apply = the table manager's DeserializeObject (on the
  // spot); queue = the same through the refresh queue: parsed off the frame thread, then the
  // table's changes applied in one storage batch. The game's refreshes take the queue.
  struct TableRefresh {
    const char* file;
    bool (*apply)(std::string_view json);
    void (*queue)(std::string body, std::shared_ptr<void> hold);
  };
  static const std::vector<TableRefresh>& Refreshes();
  // The server client (a layer above) fetches through the game's hook fetchTable.
  // serverTableUrl of the bundle's configuration row; the setting "server_table_url"
  // replaces it when set (development servers and tests).
  std::string RefreshBaseUrl() const;
  void StartRefreshes();

 private:
  bool Fail(const std::string& why);
  std::string lastError_;
};
