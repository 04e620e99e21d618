#!/usr/bin/env python3
"""Writes the first version of data/tables/*.tsv (the design data of the bundle).

The TSV files are the source of truth and are edited by hand from then on; this script only
documents how the first version was laid out. Running it overwrites the TSV files.
Rows: TAB-separated cells, no header, first cell the id; sections in bundle order.
"""
import json, os, random, sys

rnd = random.Random(20261222)
out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "../../data/tables")
os.makedirs(out_dir, exist_ok=True)

def arr(v): return json.dumps(v, ensure_ascii=False, separators=(",", ":"))
def write(idx, name, rows):
    with open(os.path.join(out_dir, f"{idx:02d}_{name}.tsv"), "w", encoding="utf-8", newline="\n") as f:
        for r in rows:
            cells = [str(c) for c in r]
            assert all("\t" not in c and "\n" not in c for c in cells)
            assert cells[-1].strip() != "", (name, r)
            f.write("\t".join(cells) + "\n")

TEAMS = 30       # Team rows (the last is the slot of a team the player creates)
RANK_TEAMS = 30  # RankTeam rows

# 0 Profile: the starting player.
write(0, "Profile", [[0, "0", "0", "0", "0", 0, 500, 0, 5, 0, 0, 0, 0, "[]", 3, 3, 2, 2, 0, 0, 1, 0, 0, 0, 0,
                      10, "0", "0", "0", 0, 0, 0, 0, 0, 0, 0, 0, 1]])

# 1 StarTournament: 19 rivals and the player's row.
rows = []
for i in range(20):
    coin = [500, 300, 200][i] if i < 3 else 0
    tips = [3, 3, 2, 2, 2, 1, 1][i - 3] if 3 <= i < 10 else 0
    rnd.randint(0, 2)  # an earlier tuning drew here; kept so the tables after it stay the same
    # Rivals' stars an hour: a few wins a day end mid-table, a keen player reaches the top three.
    inc = round(220 * 0.88 ** i)
    rows.append([i, "0", tips, coin, 0, inc, "0"])
write(1, "StarTournament", rows)

TEAM_NAMES = ["Pair Pioneers", "Tile Titans", "Merge Masters", "Twin Seekers", "Match Makers", "Double Trouble",
              "Quick Fingers", "Star Chasers", "Combo Kings", "Puzzle Pals", "Second Wind", "Happy Pairs",
              "Night Owls", "Sunny Side", "The Clockwatchers", "Lucky Sevens", "Golden Trays", "Brain Storm",
              "Snap Squad", "Tiny Giants", "Blue Comets", "Cozy Corner", "Fast Lane", "Magnet Crew",
              "Ice Breakers", "Tip Top", "Evening Club", "Weekend Heroes", "Coffee Break"]
TEAM_INFO = ["Friendly team, all welcome!", "We play every day. Join us!", "Send lives, get lives.",
             "Chasing the team chest every week.", "Casual players, no pressure.", "Top 10 or bust!",
             "Help each other, win together.", "New players welcome.", "Active daily, be kind.",
             "We love combos.", "Stars for everyone!", "Relax and match."]
rows = []
for i in range(TEAMS):
    if i == TEAMS - 1:
        rows.append([i, "0", "1", 0, -1, "0", 0, "1"])
    else:
        rows.append([i, TEAM_NAMES[i], str(rnd.randint(1, 50)), 0, -1, TEAM_INFO[i % len(TEAM_INFO)], 0,
                     str(rnd.randint(1, 50))])
write(2, "Team", rows)

# 3 ShopData: "0" free coins, "1" coins per advertisement.
write(3, "ShopData", [["0", "Free coins", 0, 0, 0, 0, 0, 50, 0, "free"],
                      ["1", "Coins for an ad", 0, 0, 0, 0, 0, 30, 1, "ads"],
                      ["2", "Daily bonus", 0, 0, 0, 0, 0, 100, 2, "daily"]])

PEOPLE = ["Ava", "Liam", "Mia", "Noah", "Emma", "Leo", "Zoe", "Ethan", "Lily", "Max", "Chloe", "Omar", "Sofia",
          "Kai", "Nora", "Finn", "Ivy", "Hugo", "Lena", "Arlo"]
write(4, "Players", [[i, PEOPLE[i], 300 - i * 12] for i in range(10)])

# 5 StageData: 200 levels. Rows 0..9 carry their own time; later rows use the configuration's
# 72 / 108 / 144 s. Pair counts are tuned with build/pairfall-playtest --skill good (a margin
# falling from about 60% to 15%, docs/decisions.md "Level simulator"): a good pace of
# 2.2 + 0.028 x pairs s a pair against limits of correct^2 x the table time, then mended where
# a count played badly.
PAIRS = [3, 5, 6, 7, 8, 9, 10, 10, 11, 12, 11, 16, 11, 16, 11, 16, 11, 16, 11, 21, 12, 17, 12, 17, 12, 17, 12, 17, 12, 22, 12, 17, 12, 18, 12, 18, 12, 18, 13, 23, 13, 18, 13, 18, 13, 18, 13, 18, 13, 24, 13, 19, 13, 19, 13, 19, 13, 19, 14, 25, 14, 19, 14, 20, 14, 20, 14, 20, 14, 26, 14, 20, 14, 20, 14, 20, 14, 21, 14, 26, 14, 21, 14, 21, 14, 21, 14, 21, 14, 27, 14, 21, 14, 22, 16, 22, 16, 22, 16, 28, 16, 22, 16, 22, 16, 22, 16, 23, 16, 29, 16, 23, 16, 23, 16, 23, 16, 23, 17, 30, 17, 23, 17, 24, 17, 24, 17, 24, 17, 30, 17, 24, 17, 24, 17, 24, 17, 24, 17, 31, 18, 25, 18, 25, 18, 25, 18, 25, 18, 32, 18, 25, 18, 25, 18, 26, 18, 26, 18, 33, 19, 26, 19, 26, 19, 26, 19, 26, 19, 33, 19, 27, 19, 27, 19, 27, 19, 27, 19, 34, 19, 27, 20, 27, 20, 27, 20, 27, 20, 35, 20, 27, 20, 27, 20, 27, 20, 27, 20, 36]
FIRST_TIMES = [60, 60, 60, 60, 60, 60, 65, 65, 70, 80]  # a first minute for the first levels
rows = []
for n in range(200):
    if n < 10:
        t = FIRST_TIMES[n]
    elif n % 2 == 0:
        t = 72
    elif (n + 1) % 10 == 0:
        t = 144
    else:
        t = 108
    rows.append([n, PAIRS[n], 0, 0, t, t])
write(5, "StageData", rows)

write(6, "StarChestData", [[0, 300], [1, 400], [2, 500]])

write(7, "TeamRankTop", [[i, "0", 12000 - i * 480, 0, "0", "0", 0] for i in range(10)])

# 8 ClaimTimerData: id, period, startAvailable, fixTimer, refreshTime, lastTimestamp, continuePeriods, triggerTimes
write(8, "ClaimTimerData", [
    ["energy", 1800, 0, 0, 0, 0, 0, 0],
    ["unlimited_time", 3600, 1, 0, 0, 0, 0, 0],
    ["daily_reward", 86400, 1, 1, 0, 0, 0, 0],
    ["startournament1", 259200, 1, 0, 0, 0, 0, 0],
    ["startournament2", 345600, 1, 0, 0, 0, 0, 0],
    ["specialoffer", 43200, 0, 0, 0, 0, 0, 0],
    ["free_gold", 14400, 1, 0, 0, 0, 0, 0],
    ["ads_refresh", 120, 1, 0, 0, 0, 0, 0],
    ["ask_lives", 3600, 1, 0, 0, 0, 0, 0],
    ["teammate_answer", 600, 0, 0, 0, 0, 0, 0],
])

write(9, "AskLives", [[i, "0"] for i in range(5)])

# 10 TeamMember: 50 positions, arrays with one entry per Team row; row 49 is the player's slot.
rows = []
for j in range(50):
    base = max(3, 160 - j * 3 + rnd.randint(-4, 4))
    inc = max(1, 14 - j // 4)
    rows.append([j, arr(["0"] * TEAMS), arr([0] * TEAMS), inc, base, 0, arr([0] * TEAMS), arr([0] * TEAMS),
                 arr([0] * TEAMS)])
write(10, "TeamMember", rows)

write(11, "PlayerTop", [[i, "0", 3000 - i * 95, 0, "0", "0"] for i in range(10)])
write(12, "ReleaseData", [["1.0.0", 99.99]])
write(13, "TeamRankTopCountry", [[i, "0", 6000 - i * 350, "0"] for i in range(10)])

# 14 ItemData: unlock points per won level; 100 points unlock the next 8 item types.
write(14, "ItemData", [[n, 10 if n < 50 else 5, arr([n % 8])] for n in range(200)])

# 15 LevelChestData: id, levelPass, rewardCoin, rewardTips, rewardIce, rewardMagnet, rewardTime
passes = [5, 10, 20, 30, 45, 60, 80, 100, 125, 150, 180, 210, 250]
write(15, "LevelChestData", [[k, p, 50 + 10 * k, 1, 1, 1 if k % 2 else 0, 1 if k % 2 == 0 else 0]
                             for k, p in enumerate(passes)])

write(16, "NotificationData", [
    [0, 7200, "Your lives are full!", "All five lives are back. Ready for the next level?", "lives", 0],
    [1, 86400, "Daily rewards are waiting", "Free revives and coin rewards have been refilled.", "daily", 1],
    [2, 259200, "We miss you!", "Your team is collecting stars without you. Come back and play!", "comeback", 0],
    [3, 14400, "Free coins", "Your free coins in the shop are ready to collect.", "free_gold", 0],
])

tt_rewards = [1000, 600, 400, 300, 200, 150, 100, 80, 60, 50]
# Rival teams' stars an hour: a 20-member team is 8th before any win, 3rd at 8 wins a day.
tt_stars = [520, 460, 400, 360, 320, 290, 250, 200, 150, 100]
write(17, "TeamTournament", [[i, "0", tt_rewards[i], 0, tt_stars[i], "0"] for i in range(10)])
write(18, "PlayerTopCountry", [[i, "0", 1500 - i * 60, 0, "0", "0"] for i in range(10)])

# 19 OfferContents: id, name, description, price, productId, bundleType, unlimitedTime, tips,
# magnet, ice, time, coin. "0" no ads, "1"/"2" the special offers, "14" the piggy bank.
offers = [
    ("0", "No Ads", "Removes advertisements for good", 2.99, "pairfall.noads", 0, 0, 0, 0, 0, 0, 0),
    ("1", "Special Offer", "Coins and no ads", 1.99, "pairfall.special1", 1, 0, 0, 0, 0, 0, 200),
    ("2", "Special Offer", "Boosters and unlimited lives", 1.99, "pairfall.special2", 1, 7200, 2, 2, 2, 2, 500),
    ("3", "Coin Pack S", "1000 coins", 0.99, "pairfall.coin1", 2, 0, 0, 0, 0, 0, 1000),
    ("4", "Coin Pack M", "5500 coins", 4.99, "pairfall.coin2", 2, 0, 0, 0, 0, 0, 5500),
    ("5", "Coin Pack L", "12000 coins", 9.99, "pairfall.coin3", 2, 0, 0, 0, 0, 0, 12000),
    ("6", "Coin Pack XL", "26000 coins", 19.99, "pairfall.coin4", 2, 0, 0, 0, 0, 0, 26000),
    ("7", "Coin Pack XXL", "70000 coins", 49.99, "pairfall.coin5", 2, 0, 0, 0, 0, 0, 70000),
    ("8", "Coin Chest", "160000 coins", 99.99, "pairfall.coin6", 2, 0, 0, 0, 0, 0, 160000),
    ("9", "Starter Bundle", "Boosters and 1 h of unlimited lives", 2.99, "pairfall.starter", 3, 3600, 2, 1, 2, 1, 1500),
    ("10", "Super Bundle", "Boosters and 3 h of unlimited lives", 7.99, "pairfall.super", 3, 10800, 4, 3, 4, 3, 5000),
    ("11", "Mega Bundle", "Boosters and 6 h of unlimited lives", 14.99, "pairfall.mega", 3, 21600, 8, 5, 8, 5, 10000),
    ("12", "Giant Bundle", "Boosters and 12 h of unlimited lives", 29.99, "pairfall.giant", 3, 43200, 15, 10, 15, 10, 25000),
    ("13", "Legendary Bundle", "Boosters and 24 h of unlimited lives", 59.99, "pairfall.legendary", 3, 86400, 30, 20, 30, 20, 60000),
    ("14", "Piggy Bank", "Everything the piggy bank holds", 2.99, "pairfall.piggy", 4, 0, 0, 0, 0, 0, 1500),
]
write(19, "OfferContents", [list(o) for o in offers])

write(20, "PlayersCountry", [[i, PEOPLE[10 + i], 200 - i * 9] for i in range(10)])

# 21 ItemType: 96 item models, the first 16 unlocked; 8 more per collection.
rows = []
for i in range(96):
    scale = [1.0, 0.9, 1.1, 1.2, 0.8, 1.0, 1.15, 0.95][i % 8]
    rot = 1 if i % 5 == 0 else 0
    rows.append([i, i // 8, 1 if i < 16 else 0, rot, 0, scale, [0, -90, 0, 30][i % 4], [0, 0, 45, 0][i % 4],
                 [0, 0, 0, 15][i % 4]])
write(21, "ItemType", rows)

write(22, "DaojuData", [
    [0, "Tips", 0, 3, 100, "Merges one matching pair for you."],
    [1, "Ice", 0, 5, 120, "Freezes the clock for 10 seconds."],
    [2, "Magnet", 0, 8, 150, "Removes 10 pairs before the level starts."],
    [3, "Timer", 0, 10, 150, "Adds 60 seconds to the level clock."],
])

# 23 RankTeamMember: 50 positions for the ranked teams; member levels come from the table.
rows = []
for j in range(50):
    base = max(5, 200 - j * 3)
    levels = [max(1, int(base * (0.6 + 0.8 * rnd.random()))) for _ in range(RANK_TEAMS)]
    if j == 0:
        # The world's top players (ids 0..13) near the top list's levels, falling by id.
        levels[:14] = [3000 - 95 * i for i in range(14)]
    rows.append([j, arr(["0"] * RANK_TEAMS), base, 0, arr(levels), 0])
write(23, "RankTeamMember", rows)

write(24, "RankTeam", [[i, "0", "0", 0, 0, "0", 0, "0"] for i in range(RANK_TEAMS)])
write(25, "TeamRank", [[i, "0", off] for i, off in enumerate([90, 60, 30, -25, -55, -85, -120, -160])])

write(26, "GlobalConfigData", [["0", "https://api.pairfall.example/auth", "https://api.pairfall.example/data",
                                "https://tables.pairfall.example/v1/", 100, 10, 60, 10, 1, 10, 60, 10, 19, 6.0,
                                72, 108, 144, 18, 0.98, 0, 20, 5, 1500, 1500, 300, 5, 30000, 500, 5, 0, 3000,
                                0.25, 1.2, 0, 0, 10, 200]])
print("tables written to", out_dir)
