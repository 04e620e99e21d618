/*
 * Declares the progress record and its table manager from one column list. A row starts with its
 * bundle values, then its record file overrides the keys it contains. After that, each setter
 * queues the complete row again while autoSave is on, whereas a refresh sets all its columns first
 * and saves once.
 */
#pragma once
// The player's profile: row 0 holds all progress; every column is stored.
// Generated from tools/bundle/make_records.py: edit the column list there.
#include <string>
#include <string_view>
#include <vector>

#include "data/RecordPattern.h"

// Order is the bundle's cell order after the id in cell 0: version comes from cell 5, and a row
// under 38 cells is rejected. Renaming a field orphans its key in existing files, so the bundle
// value returns.
#define PROFILE_COLUMNS(FIXED, STORED) \
  STORED(std::string, userId, UserId) \
  STORED(std::string, facebookId, FacebookId) \
  STORED(std::string, facebookName, FacebookName) \
  STORED(std::string, avatar, Avatar) \
  STORED(int, version, Version) \
  STORED(int, coin, Coin) \
  STORED(int, adsCount, AdsCount) \
  STORED(int, energy, Energy) \
  STORED(int, unlockItemPoint, UnlockItemPoint) \
  STORED(int, starCount, StarCount) \
  STORED(int, piggyBankCount, PiggyBankCount) \
  STORED(int, unlockedPoint, UnlockedPoint) \
  STORED(std::vector<int>, unlockedType, UnlockedType) \
  STORED(int, tipsCount, TipsCount) \
  STORED(int, iceCount, IceCount) \
  STORED(int, magnetCount, MagnetCount) \
  STORED(int, timeCount, TimeCount) \
  STORED(int, stageCount, StageCount) \
  STORED(int, unlockedLevelChestCount, UnlockedLevelChestCount) \
  STORED(int, refreshAdsCount, RefreshAdsCount) \
  STORED(int, correctTimes, CorrectTimes) \
  STORED(int, teamTournamentStarCount, TeamTournamentStarCount) \
  STORED(int, tournamentStarCount, TournamentStarCount) \
  STORED(int, starTimes, StarTimes) \
  STORED(int, tenGoldTimesRemain, TenGoldTimesRemain) \
  STORED(std::string, nationality, Nationality) \
  STORED(std::string, teamName, TeamName) \
  STORED(std::string, playerName, PlayerName) \
  STORED(int, timeRemain, TimeRemain) \
  STORED(int, haveDaoju, HaveDaoju) \
  STORED(int, correctTime, CorrectTime) \
  STORED(int, getStarTour, GetStarTour) \
  STORED(int, getTeamTour, GetTeamTour) \
  STORED(int, getTeamChest, GetTeamChest) \
  STORED(int, unlockedItem, UnlockedItem) \
  STORED(int, askLives, AskLives) \
  STORED(int, firstBundle, FirstBundle)

class Profile {
  // Ends in a public section, which BeforeSave needs: SaveRecord detects it with a requires test
  // and would silently skip a private one. Importing Version 7 therefore stores 8.
  PAIRFALL_RECORD(Profile, int, PROFILE_COLUMNS)
  // The save counter: every write of the profile counts itself.
  void BeforeSave() { ++version; }
};

PAIRFALL_RECORD_MANAGER(Profile)
