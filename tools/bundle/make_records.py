#!/usr/bin/env python3
"""Writes src/data/<Record>.h/.cpp for the 27 tables from the column lists below.

The column lists are the single declaration of each record; run this after changing one.
Hand-written additions (validation rules, helpers) live in src/data/TableRules.cpp.
"""
import os, sys

S, F = "STORED", "FIXED"
INT, FLT, STR, IARR, SARR = "int", "float", "std::string", "std::vector<int>", "std::vector<std::string>"
# Epoch seconds: 64-bit, so they run past 2038 (the record files keep plain JSON numbers).
I64 = "int64_t"

TEAM = [(S, STR, "teamNames"), (S, STR, "icon"), (S, INT, "neededLevel"), (S, INT, "type"),
        (S, STR, "info"), (S, INT, "member"), (S, STR, "nationality")]
PLAYERTOP = [(S, STR, "playerName"), (S, INT, "playerLevel"), (S, INT, "levelUptime"),
             (S, STR, "nationality"), (S, STR, "teamName")]
PLAYERS = [(S, STR, "playerName"), (S, INT, "playerLever")]

# (name, key type, list field, doc, columns, validated)
TABLES = [
 ("Profile", INT, "profile", "The player's profile: row 0 holds all progress; every column is stored.", [
   (S, STR, "userId"), (S, STR, "facebookId"), (S, STR, "facebookName"), (S, STR, "avatar"),
   (S, INT, "version"), (S, INT, "coin"), (S, INT, "adsCount"), (S, INT, "energy"),
   (S, INT, "unlockItemPoint"), (S, INT, "starCount"), (S, INT, "piggyBankCount"),
   (S, INT, "unlockedPoint"), (S, IARR, "unlockedType"), (S, INT, "tipsCount"), (S, INT, "iceCount"),
   (S, INT, "magnetCount"), (S, INT, "timeCount"), (S, INT, "stageCount"),
   (S, INT, "unlockedLevelChestCount"), (S, INT, "refreshAdsCount"), (S, INT, "correctTimes"),
   (S, INT, "teamTournamentStarCount"), (S, INT, "tournamentStarCount"), (S, INT, "starTimes"),
   (S, INT, "tenGoldTimesRemain"), (S, STR, "nationality"), (S, STR, "teamName"),
   (S, STR, "playerName"), (S, INT, "timeRemain"), (S, INT, "haveDaoju"), (S, INT, "correctTime"),
   (S, INT, "getStarTour"), (S, INT, "getTeamTour"), (S, INT, "getTeamChest"),
   (S, INT, "unlockedItem"), (S, INT, "askLives"), (S, INT, "firstBundle")], False),
 ("StarTournament", INT, "starTournament", "Star tournament rivals and rewards, one row per rank.", [
   (S, STR, "playerName"), (F, INT, "rewardTipsCount"), (F, INT, "rewardCoinCount"),
   (F, INT, "starCount"), (F, INT, "starIncrease"), (S, STR, "nationality")], False),
 ("Team", INT, "team", "Teams the player can see and join; type -1 marks a row not generated yet.", TEAM, True),
 ("ShopData", STR, "shopData", "Coin amounts of the shop's free and advertised coins (rows \"0\" and \"1\").", [
   (F, STR, "name"), (F, INT, "unlimitedTime"), (F, INT, "tips"), (F, INT, "magnet"), (F, INT, "ice"),
   (F, INT, "time"), (F, INT, "coin"), (F, INT, "type"), (F, STR, "info")], False),
 ("Players", INT, "players", "World player leaderboard names (loaded and saved; read by nobody).", PLAYERS, False),
 ("StageData", INT, "stageData", "One row per level: pair count and standard time.", [
   (F, INT, "itemCount"), (F, INT, "type"), (S, INT, "correctData"), (F, INT, "time"), (F, INT, "testTime")], False),
 ("StarChestData", INT, "starChestData", "Star chest threshold (row 0).", [(F, INT, "starCount")], False),
 ("TeamRankTop", INT, "teamRankTop", "Top ten teams of the world; teamName \"0\" marks a row not generated yet.", [
   (S, STR, "teamName"), (S, INT, "teamLevel"), (S, INT, "levelUpTime"), (S, STR, "icon"),
   (S, STR, "nationality"), (S, INT, "teamLevelNow")], False),
 ("ClaimTimerData", STR, "claimTimerData", "Countdown timers: period and the state of the current period.", [
   (S, INT, "period"), (F, INT, "startAvailable"), (F, INT, "fixTimer"), (F, INT, "refreshTime"),
   (S, I64, "lastTimestamp"), (S, INT, "continuePeriods"), (S, INT, "triggerTimes")], True),
 ("AskLives", INT, "askLives", "Team mates asked for a life; \"0\" is an empty slot. Rows 0 to 4 are used.", [
   (S, STR, "playerName")], False),
 ("TeamMember", INT, "teamMember", "Member position j of every team (transposed): arrays indexed by Team id.", [
   (S, SARR, "memberName"), (S, IARR, "memberStarCount"), (F, INT, "memberStarIncrease"),
   (S, INT, "memberLevel"), (F, INT, "levelUpTime"), (S, IARR, "memberLevels"), (S, IARR, "helped"),
   (S, IARR, "livesGot")], True),
 ("PlayerTop", INT, "playerTop", "Top ten players of the world; playerName \"0\" marks a row not generated yet.", PLAYERTOP, False),
 ("ReleaseData", STR, "releaseData", "Loaded; read by nobody.", [(F, FLT, "dollarMax")], False),
 ("TeamRankTopCountry", INT, "teamRankTopCountry", "Top teams of the player's country.", [
   (S, STR, "teamName"), (S, INT, "teamLevel"), (S, STR, "icon")], False),
 ("ItemData", INT, "itemData", "Item-unlock points earned by winning the level of the row's position.", [
   (F, INT, "unlockPoint"), (F, IARR, "type")], False),
 ("LevelChestData", INT, "levelChestData", "Level chest k opens once stageCount + 1 reaches levelPass.", [
   (F, INT, "levelPass"), (F, INT, "rewardCoin"), (F, INT, "rewardTips"), (F, INT, "rewardIce"),
   (F, INT, "rewardMagnet"), (F, INT, "rewardTime")], False),
 ("NotificationData", INT, "notificationData", "Local reminder notifications.", [
   (S, INT, "timeDelay"), (S, STR, "title"), (S, STR, "content"), (S, STR, "customData"), (S, INT, "repeat")], True),
 ("TeamTournament", INT, "teamTournament", "Team tournament rivals and rewards, one row per rank.", [
   (S, STR, "teamName"), (S, INT, "rewardCoinCount"), (S, INT, "teamStarCount"),
   (F, INT, "teamStarIncrease"), (S, STR, "icon")], False),
 ("PlayerTopCountry", INT, "playerTopCountry", "Top ten players of the player's country.", PLAYERTOP, False),
 ("OfferContents", STR, "offerContents", "What each offer bundle grants, by bundle id.", [
   (F, STR, "name"), (F, STR, "description"), (F, FLT, "price"), (F, STR, "productId"), (F, INT, "bundleType"),
   (F, INT, "unlimitedTime"), (F, INT, "tips"), (F, INT, "magnet"), (F, INT, "ice"), (F, INT, "time"),
   (F, INT, "coin")], False),
 ("PlayersCountry", INT, "playersCountry", "Country player leaderboard names (row 0's name is read).", PLAYERS, False),
 ("ItemType", INT, "itemType", "One row per 3D item type; unlockValue 1 = used in levels.", [
   (F, INT, "type"), (S, INT, "unlockValue"), (F, INT, "rotateValue"), (F, INT, "change"), (F, FLT, "scale"),
   (F, INT, "x"), (F, INT, "y"), (F, INT, "z")], False),
 ("DaojuData", INT, "daojuData", "The four boosters: 0 Tips, 1 Ice, 2 Magnet, 3 Timer.", [
   (F, STR, "name"), (S, INT, "count"), (F, INT, "unlockLevel"), (F, INT, "daojuPrice"), (F, STR, "daojuIntroduce")], False),
 ("RankTeamMember", INT, "rankTeamMember", "Member position j of every ranked team: arrays indexed by RankTeam id.", [
   (S, SARR, "memberName"), (S, INT, "memberLevel"), (F, INT, "levelUpTime"), (S, IARR, "memberLevels"),
   (S, INT, "levelDiffer")], True),
 ("RankTeam", INT, "rankTeam", "Pool of teams behind the team leaderboards; teamNames \"0\" = not generated.", TEAM, True),
 ("TeamRank", INT, "teamRank", "Level offsets of the team leaderboard's neighbours.", [
   (S, STR, "teamName"), (S, INT, "teamLevel")], False),
 ("GlobalConfigData", STR, "globalConfigData", "Game-wide tuning values and server addresses (row 0).", [
   (F, STR, "authUrl"), (F, STR, "dataUrl"), (F, STR, "serverTableUrl"), (S, INT, "coinForTips"),
   (S, INT, "daojuIceSecond"), (S, INT, "coinTime"), (S, INT, "dailyAdTime"), (S, INT, "daojuTipsCount"),
   (S, INT, "daojuMagnetCount"), (S, INT, "daojuTimeSecond"), (F, INT, "comboStarReward"), (S, INT, "comboCount"),
   (S, FLT, "comboTimeLimit"), (F, INT, "initialTime72"), (F, INT, "initialTime108"), (F, INT, "initialTime144"),
   (F, INT, "initialTime18"), (F, FLT, "correct"), (S, INT, "star"), (F, INT, "piggyCoinCountPerLever"),
   (F, INT, "piggyBankStartLevel"), (F, INT, "piggyBankMax"), (F, INT, "piggyBankReward"),
   (F, INT, "inGameLivePrice"), (F, INT, "inGameLiveCount"), (F, INT, "teamChestStarRequest"),
   (F, INT, "createTeamCoin"), (F, INT, "liveStoreLimit"), (S, I64, "gameStartTime"), (S, INT, "teamChestReward"),
   (F, FLT, "comboTimeReduce"), (F, FLT, "itemScale"), (S, INT, "timeFromTeammate"), (S, I64, "startTime"),
   (F, INT, "commentLevel"), (F, INT, "inviteReward")], False),
]

def pascal(f): return f[0].upper() + f[1:]

def main(root):
    out = os.path.join(root, "src/data")
    for name, key, lst, doc, cols, validated in TABLES:
        stored = any(k == S for k, _, _ in cols)
        macro = name.upper() + "_COLUMNS"
        lines = [f"  {k}({t}, {f}, {pascal(f)})" for k, t, f in cols]
        h = ["#pragma once", "// " + doc, "// Generated from tools/bundle/make_records.py: edit the column list there."]
        if any(t == I64 for _, t, _ in cols):
            h.append("#include <cstdint>")
        h += ["#include <string>", "#include <string_view>", "#include <vector>", "",
             '#include "data/RecordPattern.h"', "",
             f"#define {macro}(FIXED, STORED) \\", " \\\n".join(lines), "",
             f"class {name} {{", f"  PAIRFALL_RECORD({name}, {key}, {macro})"]
        if name == "Profile":
            h.append("  // The save counter: every write of the profile counts itself.")
            h.append("  void BeforeSave() { ++version; }")
        if validated:
            h.append("  // Rules a refresh or import must keep (the bundle check uses them too).")
            h.append(f"  static bool ValidateTable(const std::vector<{name}>& rows, std::string& why);")
        h += ["};", "", f"PAIRFALL_RECORD_MANAGER{'' if stored else '_FIXED'}({name})", ""]
        open(os.path.join(out, name + ".h"), "w").write("\n".join(h))
        c = [f'#include "data/{name}.h"', "", '#include "data/GameData.h"', '#include "data/RecordIO.h"', "",
             f"PAIRFALL_RECORD_IMPL({name})"]
        c.append(f"PAIRFALL_RECORD_MANAGER_IMPL({name}, {lst}List)" if stored else f"PAIRFALL_RECORD_MANAGER_FIXED_IMPL({name})")
        c.append("")
        open(os.path.join(out, name + ".cpp"), "w").write("\n".join(c))
    # The section order for GameData.
    print("\n".join(f"{i} {t[0]} {t[2]}" for i, t in enumerate(TABLES)))

if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "../.."))
