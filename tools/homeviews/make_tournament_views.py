#!/usr/bin/env python3
"""Writes the star tournament, team tournament and team chest dialogs, their pooled list rows
and the leaderboard page (assets/View/*.json, assets/Prefab/UI/*.json) from the layout below.
Worded labels take their text from the English language file by key. Run from the repository
root after changing the layout; make_home_views.py places the leaderboard page in the window."""
import json
import os

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
EN = json.load(open(os.path.join(ROOT, "assets/LTLocalization/EN.json"), encoding="utf-8"))
WHITE = [1, 1, 1, 1]
DARK = [0.22, 0.24, 0.36, 1]
GOLD = [0.85, 0.52, 0.05, 1]
ROWS = ["Sprite/row_bg", "Sprite/row_bg_self"]
MEDALS = ["Sprite/medal_1", "Sprite/medal_2", "Sprite/medal_3"]


def rt(pos=(0, 0), size=(100, 100), anchor=(0.5, 0.5), anchor_max=None, pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor_max or anchor),
            "pivot": list(pivot), "anchoredPosition": list(pos), "sizeDelta": list(size)}


def stretch(size=(0, 0), pos=(0, 0)):
    return rt(pos, size, (0, 0), (1, 1))


def node(name, comps, children=None, active=True):
    n = {"name": name, "components": comps}
    if children:
        n["children"] = children
    if not active:
        n["active"] = False
    return n


def image(sprite="", color=WHITE, kind=0, raycast=False, **extra):
    c = {"type": "Image", "sprite": ("Sprite/" + sprite) if sprite else "", "color": color, "imageType": kind,
         "raycastTarget": raycast}
    c.update(extra)
    return c


def text(value="", size=48, color=DARK, bold=False, align=4):
    return {"type": "Text", "text": value, "fontSize": size, "color": color, "alignment": align,
            "fontStyle": 1 if bold else 0, "raycastTarget": False, "resizeTextForBestFit": True,
            "resizeTextMinSize": max(16, size // 2), "resizeTextMaxSize": size}


def label(name, key, pos, size, font=48, color=DARK, bold=False, align=4, active=True):
    return node(name, [rt(pos, size), text(EN[key], font, color, bold, align), {"type": "ZQText", "textKey": key}],
                active=active)


def value(name, pos, size, font=48, color=DARK, bold=False, initial="", align=4):
    return node(name, [rt(pos, size), text(initial, font, color, bold, align)])


def icon(name, sprite, pos, size, active=True):
    return node(name, [rt(pos, (size, size) if isinstance(size, int) else size), image(sprite, WHITE, 0, False,
                                                                                        preserveAspect=True)],
                active=active)


def button(name, sprite, pos, size, children=None, active=True, kind=1, anchor=(0.5, 0.5)):
    return node(name, [rt(pos, size, anchor), image(sprite, WHITE, kind, True), {"type": "Button"}], children, active)


def text_button(name, sprite, key, pos, size, font=48, active=True):
    return button(name, sprite, pos, size, [label("Label", key, (0, 0), (size[0] - 40, size[1] - 30), font, WHITE, True)],
                  active)


def tab(name, key, pos, size):
    """A tab button: grey normally, with its selected look (child "On") shown while open."""
    return button(name, "button_grey", pos, size, [
        node("On", [stretch(), image("button_blue", WHITE, 1)]),
        label("Label", key, (0, 0), (size[0] - 30, size[1] - 30), 42, WHITE, True),
    ])


def scroll(name, pos, size, path):
    """A vertical list; path is the list node's path from the template root."""
    r = rt(pos, size)
    return node(name, [r, image("panel_inner", WHITE, 1, True), {"type": "Mask", "showMaskGraphic": True},
                       {"type": "ScrollRect", "content": path + "/Content", "horizontal": False, "vertical": True,
                        "movementType": 2, "inertia": True}], [
        node("Content", [rt((0, 0), (0, 0), (0, 1), (1, 1), (0.5, 1))]),
    ])


def rel(prefix, comp):
    out = {}
    for k, v in comp.items():
        if k == "type" or not isinstance(v, (str, list)) or (isinstance(v, list) and v and not isinstance(v[0], str)):
            out[k] = v
        elif k in ("bgIcons", "tops"):
            out[k] = v
        elif isinstance(v, list):
            out[k] = [prefix + x for x in v]
        else:
            out[k] = prefix + v
    return out


def dialog(name, view, w, h, children):
    return {"name": name, "components": [stretch(), view], "children": [
        node("mask", [stretch(), image("", [0, 0, 0, 0.6], 0, True)]),
        node("bg", [rt((0, 0), (w, h)), image("panel", WHITE, 1, True)], children),
    ]}


def close_btn(w, h):
    return button("Close", "close", (w / 2 - 60, h / 2 - 60), (110, 110), kind=0)


def write(rel_path, data):
    path = os.path.join(ROOT, "assets", rel_path)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(data, f, ensure_ascii=False, indent=1)
        f.write("\n")


def row(name, comp, children):
    """A pooled list row: the code stretches it across its list and sets its height."""
    return {"name": name, "components": [rt((0, 0), (860, 110)), comp], "children": [
        node("Bg", [stretch(), image("row_bg", WHITE, 1)]),
    ] + children}


# ---------------------------------------------------------------- rows

write("Prefab/UI/StarTournamentDetail.json", row("StarTournamentDetail", {
    "type": "StarTournamentDetail", "NoTxt": "No", "nameTxt": "Name", "starTxt": "Stars/Count",
    "rewardTxt": "Reward/Count", "rewardIcon": "Reward/Icon", "nationality": "Flag", "bg": "Bg", "bgIcons": ROWS}, [
    value("No", (-370, 0), (90, 80), 46, DARK, True, "1"),
    node("Flag", [rt((-270, 0), (78, 52)), image("", WHITE)]),
    value("Name", (-60, 0), (300, 80), 40, DARK, True, "", 3),
    node("Stars", [rt((170, 0), (170, 80))], [icon("Icon", "star", (-55, 0), 56),
                                            value("Count", (25, 0), (110, 70), 38, DARK, True, "0", 3)]),
    node("Reward", [rt((345, 0), (160, 80))], [node("Icon", [rt((-45, 0), (60, 60)), image("Coins", WHITE, 0, False, preserveAspect=True)]),
                                             value("Count", (25, 0), (90, 70), 36, GOLD, True, "", 3)]),
]))

write("Prefab/UI/TeamTournametDetail.json", row("TeamTournametDetail", {
    "type": "TeamTournametDetail", "No": "No", "teamTxt": "Name", "rewardTxt": "Reward/Count", "starTxt": "Stars/Count",
    "teamIcon": "Icon", "bg": "Bg", "bgIcons": ROWS}, [
    value("No", (-370, 0), (90, 80), 46, DARK, True, "1"),
    node("Icon", [rt((-275, 0), (84, 84)), image("", WHITE, 0, False, preserveAspect=True)]),
    value("Name", (-80, 0), (260, 80), 40, DARK, True, "", 3),
    node("Stars", [rt((160, 0), (190, 80))], [icon("Icon", "star", (-65, 0), 56),
                                            value("Count", (25, 0), (130, 70), 38, DARK, True, "0", 3)]),
    node("Reward", [rt((345, 0), (160, 80))], [icon("Icon", "coin", (-45, 0), 56),
                                             value("Count", (25, 0), (100, 70), 36, GOLD, True, "0", 3)]),
]))

write("Prefab/UI/TeamTournamentMemberDetail.json", row("TeamTournamentMemberDetail", {
    "type": "TeamTournamentMemberDetail", "No": "No", "nameTxt": "Name", "starTxt": "Stars/Count", "bg": "Bg",
    "bgIcons": ROWS}, [
    value("No", (-370, 0), (90, 80), 46, DARK, True, "1"),
    value("Name", (-110, 0), (400, 80), 42, DARK, True, "", 3),
    node("Stars", [rt((270, 0), (240, 80))], [icon("Icon", "star", (-80, 0), 56),
                                            value("Count", (30, 0), (160, 70), 40, DARK, True, "0", 3)]),
]))

write("Prefab/UI/TeamChestDetail.json", row("TeamChestDetail", {
    "type": "TeamChestDetail", "NoTxt": "No", "nameTxt": "Name", "starTxt": "Stars/Count", "top": "Medal",
    "tops": MEDALS, "bg": "Bg", "bgIcons": ROWS}, [
    value("No", (-370, 0), (90, 80), 46, DARK, True, "1"),
    node("Medal", [rt((-370, 0), (86, 86)), image("medal_1", WHITE, 0, False, preserveAspect=True)], active=False),
    value("Name", (-110, 0), (400, 80), 42, DARK, True, "", 3),
    node("Stars", [rt((270, 0), (240, 80))], [icon("Icon", "star", (-80, 0), 56),
                                            value("Count", (30, 0), (160, 70), 40, DARK, True, "0", 3)]),
]))

# ---------------------------------------------------------------- star tournament

W, H = 960, 1560
write("View/StarTournamentClaimView.json", dialog("StarTournamentClaimView", rel("bg/", {
    "type": "StarTournamentClaimView", "closeBtn": "Close", "claimBtn": "RewardGroup/ClaimBtn",
    "btnTxt": "RewardGroup/ClaimBtn/Label", "rankTxt": "RewardGroup/HasReward/Rank",
    "onlyRankTxt": "RewardGroup/NoReward/Rank", "rewardTxt": "RewardGroup/HasReward/Reward/Count",
    "rewardImage": "RewardGroup/HasReward/Reward/Icon", "timeTxt": "TimeGroup/Time", "timeGroup": "TimeGroup",
    "rewardGroup": "RewardGroup", "hasRewardGroup": "RewardGroup/HasReward", "notRewardGroup": "RewardGroup/NoReward",
    "container": "List/Content"}) | {"type": "StarTournamentClaimView", "bounceRootTransform": "bg"}, W, H, [
    icon("Trophy", "trophy", (-300, 660), 130),
    label("Title", "star_tournament", (40, 660), (560, 110), 66, DARK, True),
    close_btn(W, H),
    label("Hint", "star_tournament_hint", (0, 560), (860, 70), 36, DARK, False),
    scroll("List", (0, 40), (900, 940), "bg/List"),
    node("TimeGroup", [rt((0, -610), (880, 240))], [
        label("Label", "ends_in", (0, 60), (700, 70), 42, DARK, False),
        node("TimeBg", [rt((0, -30), (420, 100)), image("bar_bg", WHITE, 1)]),
        value("Time", (0, -30), (400, 90), 56, WHITE, True, "00:00"),
    ]),
    node("RewardGroup", [rt((0, -600), (880, 280))], [
        node("HasReward", [rt((0, 60), (880, 120))], [
            value("Rank", (-200, 0), (380, 100), 60, DARK, True, ""),
            node("Reward", [rt((200, 0), (300, 110))], [
                node("Icon", [rt((-70, 0), (100, 100)), image("Coins", WHITE, 0, False, preserveAspect=True)]),
                value("Count", (60, 0), (160, 90), 60, GOLD, True, "0", 3)]),
        ]),
        node("NoReward", [rt((0, 60), (880, 120))], [
            value("Rank", (0, 20), (500, 80), 60, DARK, True, ""),
            label("Label", "no_reward", (0, -40), (800, 50), 34, DARK, False),
        ], active=False),
        button("ClaimBtn", "button_green", (0, -70), (420, 130),
               [value("Label", (0, 0), (380, 100), 54, WHITE, True, "")]),
    ], active=False),
]))

# ---------------------------------------------------------------- team tournament

W, H = 960, 1560
write("View/TeamTournamentView.json", dialog("TeamTournamentView", rel("bg/", {
    "type": "TeamTournamentView", "tournamentBtn": "Tabs/Teams", "teamBtn": "Tabs/Members",
    "tournamentOn": "Tabs/Teams/On", "teamOn": "Tabs/Members/On", "closeBtn": "Close",
    "claimBtn": "ClaimBtn", "timeTxt": "TimeGroup/Time", "timeGroup": "TimeGroup",
    "tournamentGroup": "TeamsList", "teamGroup": "MembersList"}) | {"type": "TeamTournamentView",
                                                                     "bounceRootTransform": "bg"}, W, H, [
    icon("Trophy", "team", (-300, 660), 120),
    label("Title", "team_tournament", (40, 660), (560, 110), 62, DARK, True),
    close_btn(W, H),
    node("Tabs", [rt((0, 540), (880, 110))], [
        tab("Teams", "tab_teams", (-225, 0), (420, 100)),
        tab("Members", "tab_members", (225, 0), (420, 100)),
    ]),
    node("TeamsList", [rt((0, 20), (900, 900)), {"type": "TournamentPart", "container": "bg/TeamsList/List/Content"}],
         [scroll("List", (0, 0), (900, 900), "bg/TeamsList/List")]),
    node("MembersList", [rt((0, 20), (900, 900)),
                         {"type": "TournamentMyTeamPart", "container": "bg/MembersList/List/Content"}],
         [scroll("List", (0, 0), (900, 900), "bg/MembersList/List")], active=False),
    label("Hint", "team_tournament_hint", (0, -490), (860, 70), 34, DARK, False),
    node("TimeGroup", [rt((0, -630), (880, 150))], [
        label("Label", "ends_in", (-200, 0), (300, 70), 42, DARK, False, 5),
        node("TimeBg", [rt((160, 0), (380, 100)), image("bar_bg", WHITE, 1)]),
        value("Time", (160, 0), (360, 90), 54, WHITE, True, "00:00"),
    ]),
    text_button("ClaimBtn", "button_green", "claim", (0, -640), (420, 130), 54, False),
]))

# ---------------------------------------------------------------- team chest

W, H = 960, 1560
write("View/TeamChestView.json", dialog("TeamChestView", rel("bg/", {
    "type": "TeamChestView", "claimBtn": "ClaimBtn", "closeBtn": "Close", "timeTxt": "TimeGroup/Time",
    "starTxt": "Progress/Count", "teamTxt": "Team/Name", "teamIcon": "Team/Icon", "starProgress": "Progress/Fill",
    "container": "List/Content"}) | {"type": "TeamChestView", "bounceRootTransform": "bg"}, W, H, [
    icon("Chest", "chest", (-300, 660), 130),
    label("Title", "team_chest_title", (40, 660), (560, 110), 66, DARK, True),
    close_btn(W, H),
    node("Team", [rt((0, 545), (860, 100))], [
        node("Icon", [rt((-330, 0), (90, 90)), image("", WHITE, 0, False, preserveAspect=True)]),
        value("Name", (40, 0), (620, 80), 46, DARK, True, "", 3),
    ]),
    node("Progress", [rt((0, 430), (800, 70)), image("bar_bg", WHITE, 1)], [
        node("Fill", [stretch((-10, -10)), image("bar_fill_yellow", WHITE, 2, fillMethod=0, fillAmount=0.0)]),
        icon("Star", "star", (-400, 0), 100),
        value("Count", (0, 0), (600, 60), 42, WHITE, True, "0/0"),
    ]),
    label("Hint", "team_chest_hint", (0, 345), (860, 60), 34, DARK, False),
    scroll("List", (0, -80), (900, 740), "bg/List"),
    node("TimeGroup", [rt((0, -510), (880, 80))], [
        value("Time", (0, 0), (800, 80), 50, DARK, True, "00:00"),
    ]),
    text_button("ClaimBtn", "button_green", "claim", (0, -640), (420, 130), 54, False),
]))

# ---------------------------------------------------------------- leaderboard page


def rank_row(name, kind, k, medal, prefix):
    """Rows of the leaderboard lists; the first three carry a medal instead of the number.
    prefix: the row's path from the page root (references are written from there)."""
    if kind == "player":
        comp = {"type": "RankPlayerDetail", "NoTxt": "No", "teamTxt": "Team", "nameTxt": "Name", "levelTxt": "Level/Count",
                "nationalIcon": "Flag"}
        kids = [node("Flag", [rt((-240, 0), (72, 48)), image("")]),
                value("Name", (-20, 18), (360, 60), 40, DARK, True, "", 3),
                value("Team", (-20, -28), (360, 44), 30, [0.4, 0.42, 0.55, 1], False, "", 3)]
    else:
        comp = {"type": "RankTeamDetail", "NoTxt": "No", "teamTxt": "Name", "levelTxt": "Level/Count", "teamIcon": "Icon"}
        kids = [node("Icon", [rt((-240, 0), (86, 86)), image("", WHITE, 0, False, preserveAspect=True)]),
                value("Name", (-20, 0), (360, 70), 40, DARK, True, "", 3)]
    kids = [node("Bg", [stretch(), image("row_bg" if name.startswith("Top") or k != 3 else "row_bg_self", WHITE, 1)]),
            value("No", (-362, 0), (150, 80), 34 if not name.startswith("Top") else 46, DARK, True, "")] + kids + [
        node("Level", [rt((300, 0), (200, 80))], [
            label("Label", "lv", (-55, 0), (80, 60), 32, [0.4, 0.42, 0.55, 1], False, 5),
            value("Count", (40, 0), (130, 70), 40, DARK, True, "0", 3)]),
    ]
    if medal is not None:
        kids.append(node("Medal", [rt((-360, 0), (86, 86)), image("medal_%d" % (medal + 1), WHITE, 0, False,
                                                                preserveAspect=True)]))
        comp["NoIcon"] = "Medal"
    comp = {k2: (prefix + name + "/" + v if k2 != "type" else v) for k2, v in comp.items()}
    return {"name": name, "components": [rt((0, 0), (860, 118)), comp], "children": kids}


def rank_part(name, kind, active):
    base = "Rank/" + name
    prefix = base + "/List/Content/"
    tops = [rank_row("Top%d" % k, kind, k, k if k < 3 else None, prefix) for k in range(10)]
    selfs = [rank_row("Self%d" % k, kind, k, None, prefix) for k in range(7)]
    for r in selfs:
        r["active"] = False
    line = node("TopLine", [rt((0, 0), (860, 40))], [
        node("Dots", [rt((0, 0), (700, 8)), image("white", [0.55, 0.5, 0.75, 1])]),
    ], active=False)
    comp = {"type": "RankPlayerPart" if kind == "player" else "RankTeamPart",
            "topDetails": [prefix + r["name"] for r in tops], "selfDetails": [prefix + r["name"] for r in selfs],
            "topLine": prefix + "TopLine", "scrollRect": base + "/List", "worldBtn": base + "/Switch/World",
            "countryBtn": base + "/Switch/Country", "worldOn": base + "/Switch/World/On",
            "countryOn": base + "/Switch/Country/On"}
    part = node(name, [stretch((0, -130), (0, -65)), comp], [
        node("Switch", [rt((0, -50), (700, 90), (0.5, 1))], [
            tab("World", "world", (-175, 0), (340, 86)),
            tab("Country", "country", (175, 0), (340, 86)),
        ]),
        node("List", [stretch((-40, -120), (0, -60)), image("panel_inner", WHITE, 1, True),
                      {"type": "Mask", "showMaskGraphic": True},
                      {"type": "ScrollRect", "content": base + "/List/Content", "horizontal": False, "vertical": True,
                       "movementType": 2, "inertia": True}], [
            node("Content", [rt((0, 0), (0, 0), (0, 1), (1, 1), (0.5, 1))], tops + [line] + selfs),
        ]),
    ], active=active)
    return part


# The friends tab: the player's own card and the share button with its one-time reward.
friends = node("Friends", [stretch((0, -130), (0, -65)),
                           {"type": "FriendsPart", "shareBtn": "Rank/Friends/Card/Share",
                            "rewardTxt": "Rank/Friends/Card/Share/Reward/Count", "nationalIcon": "Rank/Friends/Card/Flag",
                            "nameTxt": "Rank/Friends/Card/Name", "teamTxt": "Rank/Friends/Card/Team",
                            "levelTxt": "Rank/Friends/Card/Level/Count"}], [
    node("Card", [rt((0, -330), (900, 560), (0.5, 1)), image("panel", WHITE, 1)], [
        node("Flag", [rt((0, 170), (150, 100)), image("")]),
        value("Name", (0, 70), (760, 80), 54, DARK, True, ""),
        value("Team", (0, 5), (760, 56), 38, [0.4, 0.42, 0.55, 1], False, ""),
        node("Level", [rt((0, -60), (400, 70))], [
            label("Label", "lv", (-60, 0), (100, 60), 38, [0.4, 0.42, 0.55, 1], False, 5),
            value("Count", (50, 0), (160, 66), 46, DARK, True, "0", 3)]),
        button("Share", "button_green", (0, -190), (520, 130), [
            label("Label", "share_invite", (-60, 0), (340, 90), 44, WHITE, True),
            node("Reward", [rt((170, 0), (160, 90))], [icon("Icon", "coin", (-40, 0), 60),
                                                     value("Count", (30, 0), (100, 70), 40, WHITE, True, "0", 3)]),
        ]),
    ]),
], active=False)

page = {"name": "RankPage", "components": [stretch(), {
    "type": "RankGroupManager", "errorView": "Error", "errorTxt": "Error/Panel/Message", "nickBtn": "Error/Panel/NickBtn",
    "rankView": "Rank"}], "children": [
    node("Rank", [stretch(), {"type": "RankView", "playerPart": "Rank/Players", "teamPart": "Rank/Teams",
                              "friendsPart": "Rank/Friends", "playersBtn": "Rank/Tabs/Players",
                              "teamsBtn": "Rank/Tabs/Teams", "friendsBtn": "Rank/Tabs/Friends",
                              "playersOn": "Rank/Tabs/Players/On", "teamsOn": "Rank/Tabs/Teams/On",
                              "friendsOn": "Rank/Tabs/Friends/On"}], [
        node("Tabs", [rt((0, -65), (960, 110), (0.5, 1))], [
            tab("Players", "tab_players", (-320, 0), (300, 100)),
            tab("Teams", "tab_teams", (0, 0), (300, 100)),
            tab("Friends", "tab_friends", (320, 0), (300, 100)),
        ]),
        rank_part("Players", "player", True),
        rank_part("Teams", "team", False),
        friends,
    ]),
    node("Error", [stretch()], [
        node("Panel", [rt((0, 0), (880, 600)), image("panel", WHITE, 1)], [
            icon("Icon", "leaderboard", (0, 170), 160),
            label("Message", "no_network", (0, 0), (780, 160), 46, DARK, False),
            text_button("NickBtn", "button_blue", "choose_nick", (0, -180), (520, 130), 46, False),
        ]),
    ], active=False),
]}
# Paths of the page's references start at the page root.
write("Prefab/UI/RankPage.json", page)
print("written")
