// The rules the game relies on, checked for the bundle as a whole (start-up and the bundle
// tool) and for every refresh or import before it is applied.
#include <algorithm>
#include <set>

#include "data/GameData.h"

namespace {

// Shared by the two team tables, which have the same three accessors. It stops at the first bad
// row, so why describes one problem; when all rows pass, why is left untouched.
template <class R>
bool TeamRows(const std::vector<R>& rows, const char* table, std::string& why) {
  for (size_t i = 0; i < rows.size(); ++i) {
    const R& t = rows[i];
    if (t.Member() < 0 || t.Member() > 50) {
      why = std::string(table) + " row " + std::to_string(i) + ": member is outside 0..50";
      return false;
    }
    if (t.Type() < -1 || t.Type() > 1) {
      why = std::string(table) + " row " + std::to_string(i) + ": type must be -1, 0 or 1";
      return false;
    }
    if (t.NeededLevel() < 0) {
      why = std::string(table) + " row " + std::to_string(i) + ": neededLevel is negative";
      return false;
    }
  }
  return true;
}

// These columns hold one entry per team, so the length must match exactly: with 30 teams, 29 or 31
// entries both fail. A longer array is refused too, not cut.
template <class V>
bool Len(const V& v, size_t n, const char* table, size_t row, const char* col, std::string& why) {
  if (v.size() == n) return true;
  why = std::string(table) + " row " + std::to_string(row) + ": " + col + " has " + std::to_string(v.size()) +
        " entries, the team table has " + std::to_string(n) + " rows";
  return false;
}

// The team count is a parameter because the bundle check measures against the parsed bundle, while
// a refresh measures against the loaded table. The || chain stops at the first bad column, so a
// later one cannot overwrite why.
bool TeamMembers(const std::vector<TeamMember>& rows, size_t teams, std::string& why) {
  for (size_t i = 0; i < rows.size(); ++i) {
    auto& r = rows[i];
    if (!Len(r.MemberName(), teams, "TeamMember", i, "memberName", why) ||
        !Len(r.MemberStarCount(), teams, "TeamMember", i, "memberStarCount", why) ||
        !Len(r.MemberLevels(), teams, "TeamMember", i, "memberLevels", why) ||
        !Len(r.Helped(), teams, "TeamMember", i, "helped", why) ||
        !Len(r.LivesGot(), teams, "TeamMember", i, "livesGot", why))
      return false;
  }
  return true;
}

// Same check as TeamMembers, with the two per-team arrays this table is held to.
bool RankTeamMembers(const std::vector<RankTeamMember>& rows, size_t teams, std::string& why) {
  for (size_t i = 0; i < rows.size(); ++i) {
    auto& r = rows[i];
    if (!Len(r.MemberName(), teams, "RankTeamMember", i, "memberName", why) ||
        !Len(r.MemberLevels(), teams, "RankTeamMember", i, "memberLevels", why))
      return false;
  }
  return true;
}

// Makes an id usable as a row index. Ids 0, 1, 3 fail at row 2, and so do duplicates or a table
// that starts at 1. An empty table passes, so a minimum size has to be checked separately.
template <class R>
bool IdsArePositions(const std::vector<R>& rows, const char* table, std::string& why) {
  for (size_t i = 0; i < rows.size(); ++i)
    if (rows[i].id != static_cast<int>(i)) {
      why = std::string(table) + " row " + std::to_string(i) + ": the id is not " + std::to_string(i) +
            "; ids must run 0, 1, 2, ... in row order";
      return false;
    }
  return true;
}

// Only a lower bound: extra rows pass. Tables that need an exact size are compared on their own in
// CheckBundle.
template <class R>
bool AtLeast(const std::vector<R>& rows, size_t n, const char* table, std::string& why) {
  if (rows.size() >= n) return true;
  why = std::string(table) + " has " + std::to_string(rows.size()) + " rows, needs at least " + std::to_string(n);
  return false;
}

}  // namespace

bool Team::ValidateTable(const std::vector<Team>& rows, std::string& why) { return TeamRows(rows, "Team", why); }
bool RankTeam::ValidateTable(const std::vector<RankTeam>& rows, std::string& why) {
  return TeamRows(rows, "RankTeam", why);
}
// Measured against the team table loaded now, so when both tables change, the new teams must be in
// place before the members are validated. With no teams loaded, only rows with empty arrays pass.
bool TeamMember::ValidateTable(const std::vector<TeamMember>& rows, std::string& why) {
  return TeamMembers(rows, GameData::Instance().teamList.size(), why);
}
// Depends on the loaded rankTeamList in the same way as TeamMember depends on teamList.
bool RankTeamMember::ValidateTable(const std::vector<RankTeamMember>& rows, std::string& why) {
  return RankTeamMembers(rows, GameData::Instance().rankTeamList.size(), why);
}
// A period of 0 is accepted, and so is an empty table; the timers that must exist are checked in
// CheckBundle.
bool ClaimTimerData::ValidateTable(const std::vector<ClaimTimerData>& rows, std::string& why) {
  for (size_t i = 0; i < rows.size(); ++i)
    if (rows[i].Period() < 0) {
      why = "ClaimTimerData row " + std::to_string(i) + ": period is negative";
      return false;
    }
  return true;
}
bool NotificationData::ValidateTable(const std::vector<NotificationData>& rows, std::string& why) {
  for (size_t i = 0; i < rows.size(); ++i)
    if (rows[i].TimeDelay() < 0) {
      why = "NotificationData row " + std::to_string(i) + ": timeDelay is negative";
      return false;
    }
  return true;
}

// Judges the parsed bundle alone and reads no loaded table, so it can run before anything is
// applied. The order matters: the minimum row counts come first because later steps read row 0 of
// globalConfigData and starChestData without checking again. The first broken rule ends the check
// with its reason in why.
bool GameData::CheckBundle(const ParsedBundle& b, std::string& why) {
  if (!AtLeast(b.profile, 1, "Profile", why) || !AtLeast(b.globalConfigData, 1, "GlobalConfigData", why) ||
      !AtLeast(b.askLives, 5, "AskLives", why) || !AtLeast(b.stageData, 22, "StageData", why) ||
      !AtLeast(b.starChestData, 1, "StarChestData", why) || !AtLeast(b.levelChestData, 1, "LevelChestData", why) ||
      !AtLeast(b.playerTop, 10, "PlayerTop", why) || !AtLeast(b.playerTopCountry, 10, "PlayerTopCountry", why) ||
      !AtLeast(b.teamRankTop, 10, "TeamRankTop", why) || !AtLeast(b.teamRank, 6, "TeamRank", why) ||
      !AtLeast(b.starTournament, 2, "StarTournament", why) || !AtLeast(b.teamTournament, 2, "TeamTournament", why) ||
      !AtLeast(b.team, 2, "Team", why) || !AtLeast(b.rankTeam, 2, "RankTeam", why) ||
      !AtLeast(b.rankTeamMember, 49, "RankTeamMember", why) || !AtLeast(b.playersCountry, 1, "PlayersCountry", why) ||
      !AtLeast(b.itemType, 16, "ItemType", why) ||
      // The leaderboards show ten country teams and draw their top ten from 5 + 10 ranked teams.
      !AtLeast(b.teamRankTopCountry, 10, "TeamRankTopCountry", why) || !AtLeast(b.rankTeam, 15, "RankTeam", why))
    return false;
  if (b.teamMember.size() != 50) {
    why = "TeamMember has " + std::to_string(b.teamMember.size()) + " rows, needs exactly 50";
    return false;
  }
  // Ids are settled before the member arrays are compared, since those arrays are indexed by team
  // id and sized by row count; the two agree only when each id equals its row.
  if (!IdsArePositions(b.team, "Team", why) || !IdsArePositions(b.rankTeam, "RankTeam", why) ||
      !IdsArePositions(b.itemType, "ItemType", why) || !IdsArePositions(b.daojuData, "DaojuData", why))
    return false;
  // Calls the row helpers directly instead of the ValidateTable methods of the member tables,
  // which would take the team count from the loaded data rather than from this bundle.
  if (!TeamRows(b.team, "Team", why) || !TeamRows(b.rankTeam, "RankTeam", why) ||
      !TeamMembers(b.teamMember, b.team.size(), why) || !RankTeamMembers(b.rankTeamMember, b.rankTeam.size(), why))
    return false;
  if (!ClaimTimerData::ValidateTable(b.claimTimerData, why) || !NotificationData::ValidateTable(b.notificationData, why))
    return false;
  if (b.daojuData.size() != 4) {
    why = "DaojuData has " + std::to_string(b.daojuData.size()) + " rows, needs the four boosters";
    return false;
  }
  // Every level row the game reaches has its unlock points (row n - 1 after a win of row n).
  if (b.itemData.size() < b.stageData.size()) {
    why = "ItemData has " + std::to_string(b.itemData.size()) + " rows, fewer than the " +
          std::to_string(b.stageData.size()) + " level rows";
    return false;
  }
  // The pair count must be positive in every row, but time only in rows 0 to 9: CheckDesign reads
  // a row's own time just for those and uses the config's times from row 10 on.
  for (size_t i = 0; i < b.stageData.size(); ++i)
    if (b.stageData[i].itemCount <= 0 || (i < 10 && b.stageData[i].time <= 0)) {
      why = "StageData row " + std::to_string(i) + ": itemCount and time must be above 0";
      return false;
    }
  // Starting from 0 makes the first levelPass at least 1. The values 5, 10, 10 fail at row 2,
  // because an equal value counts as not rising.
  int prev = 0;
  for (size_t i = 0; i < b.levelChestData.size(); ++i) {
    if (b.levelChestData[i].levelPass <= prev) {
      why = "LevelChestData row " + std::to_string(i) + ": levelPass must rise strictly and be above 0";
      return false;
    }
    prev = b.levelChestData[i].levelPass;
  }
  if (b.starChestData[0].starCount <= 0) {
    why = "StarChestData row 0: starCount must be above 0";
    return false;
  }
  // Timers are looked up by exact id, so renaming one in the table means changing it here as well.
  // Additional timers are allowed.
  static const char* kTimers[] = {"energy",      "unlimited_time", "daily_reward", "startournament1", "startournament2",
                                  "specialoffer", "free_gold",     "ads_refresh",  "ask_lives",       "teammate_answer"};
  for (const char* name : kTimers) {
    // Finds the first row with this id; a duplicate further down is not looked at.
    auto it = std::find_if(b.claimTimerData.begin(), b.claimTimerData.end(), [&](auto& t) { return t.id == name; });
    if (it == b.claimTimerData.end()) {
      why = std::string("ClaimTimerData has no timer \"") + name + "\"";
      return false;
    }
    // The name is wrapped in a std::string because comparing two const char pointers would compare
    // addresses, not text.
    if (std::string(name) == "unlimited_time" && it->startAvailable != 1) {
      why = "ClaimTimerData: \"unlimited_time\" must start available (no free unlimited lives)";
      return false;
    }
  }
  // Ids are collected once so the required ones can be tested in any row order; duplicates
  // collapse in the set.
  std::set<std::string> offers;
  for (auto& o : b.offerContents) offers.insert(o.id);
  for (const char* id : {"0", "1", "2", "14"})
    if (!offers.count(id)) {
      why = std::string("OfferContents has no bundle \"") + id + "\"";
      return false;
    }
  // The chest's booster kinds count unlocked rows from the first: the levels must not fall.
  for (size_t i = 1; i < b.daojuData.size(); ++i)
    if (b.daojuData[i].unlockLevel < b.daojuData[i - 1].unlockLevel) {
      why = "DaojuData row " + std::to_string(i) + ": unlockLevel is below row " + std::to_string(i - 1) + "'s";
      return false;
    }
  for (auto& o : b.offerContents) {
    // The special offer adds 200 coins and announces its row's coins: they must agree.
    if (o.id == "1" && o.coin != 200) {
      why = "OfferContents \"1\": coin must be 200, the coins the special offer adds";
      return false;
    }
    // The piggy bank never pays less than it shows.
    if (o.id == "14" && o.coin < b.globalConfigData[0].piggyBankMax) {
      why = "OfferContents \"14\": coin " + std::to_string(o.coin) + " is below piggyBankMax " +
            std::to_string(b.globalConfigData[0].piggyBankMax);
      return false;
    }
  }
  // Only the presence of the two rows is required; their amounts are not checked.
  std::set<std::string> shop;
  for (auto& s : b.shopData) shop.insert(s.id);
  if (!shop.count("0") || !shop.count("1")) {
    why = "ShopData needs the rows \"0\" and \"1\"";
    return false;
  }
  // The empty test must stay first, because back() on an empty string is undefined.
  const std::string& url = b.globalConfigData[0].serverTableUrl;
  if (url.empty() || url.back() != '/') {
    why = "GlobalConfigData: serverTableUrl must end with \"/\"";
    return false;
  }
  return true;
}

// Estimates the time limit of every level and refuses levels that leave less than two seconds per
// pair. It tests for empty tables itself, so it does not depend on CheckBundle having run.
bool GameData::CheckDesign(const ParsedBundle& b, std::string& why) {
  if (b.globalConfigData.empty() || b.stageData.empty()) {
    why = "GlobalConfigData and StageData need rows";
    return false;
  }
  const GlobalConfigData& c = b.globalConfigData[0];
  // Written as a negated range so that NaN, for which both comparisons are false, is refused too.
  if (!(c.correct > 0.0f && c.correct <= 1.0f)) {
    why = "GlobalConfigData: correct is " + std::to_string(c.correct) + ", must lie in (0, 1]";
    return false;
  }
  // The limit a new profile meets (one ad revive in stock, correctTime 0: k = 2).
  double factor = static_cast<double>(c.correct) * static_cast<double>(c.correct);
  for (size_t n = 0; n < b.stageData.size(); ++n) {
    // Rows 0 to 9 use their own time. From row 10 on, even rows take initialTime72, odd rows just
    // before a multiple of ten take initialTime144, and the other odd rows initialTime108: row 10
    // gets the first, row 19 the second, row 11 the third. The local named std does not hide the
    // namespace, because a name before :: ignores variables.
    int std = n <= 9 ? b.stageData[n].time
              : n % 2 == 0 ? c.initialTime72
              : (n + 1) % 10 == 0 ? c.initialTime144
                                  : c.initialTime108;
    // The first two rows are not shortened. Elsewhere the cast drops the fraction: with correct
    // 0.5 the factor is 0.25, so 150 s become 37 s.
    int limit = n < 2 ? std : static_cast<int>(factor * std);
    // The floor applies to every row: 100 s at a factor of 0.25 would be 25 s and is raised to 30
    // s.
    limit = std::max(limit, 30);
    int pairs = b.stageData[n].itemCount;
    // At the 30 s floor, 15 pairs just pass and 16 fail, since they need 32 s. Rows without pairs
    // are skipped here; CheckBundle refuses them.
    if (pairs > 0 && limit < 2 * pairs) {
      why = "StageData row " + std::to_string(n) + ": " + std::to_string(pairs) + " pairs in " +
            std::to_string(limit) + " s is under 2 s a pair";
      return false;
    }
  }
  return true;
}
