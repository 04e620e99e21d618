#!/usr/bin/env python3
"""Writes the templates of the team page and the lives exchange (nested into the home window by
make_home_views.py), their list rows and the two team dialogs. Labels with words take their text
from the English language file through their key. Run from the repository root."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_home_views as hv  # noqa: E402  (writes the home window too: both stay in step)
from make_home_views import (DARK, EN, WHITE, button, close_btn, dialog, icon, image, label, node, ok_button, rt,  # noqa: E402
                             stretch, text, value, write)

LIGHT = [0.55, 0.57, 0.66, 1]
TITLE_H = 170   # the page title band
TABS_H = 130


def band(top, bottom):
    """A node rect filling the page between top and bottom offsets."""
    return rt((0, (bottom - top) / 2), (0, -(top + bottom)), (0, 0), (1, 1))


def top_rect(y, size):
    return rt((0, y), size, (0.5, 1))


def left_text(name, pos, size, font, color=DARK, bold=False, initial=""):
    return node(name, [rt(pos, size), text(initial, font, color, bold, 3)])


def left_label(name, key, pos, size, font, color=DARK, bold=False):
    return node(name, [rt(pos, size), text(EN[key], font, color, bold, 3), {"type": "ZQText", "textKey": key}])


def scroll(name, top, bottom, width=1000):
    return node(name, [band(top, bottom), image("", [1, 1, 1, 0], 0, True),
                       {"type": "ScrollRect", "content": "Content", "horizontal": False, "vertical": True,
                        "movementType": 2, "inertia": True},
                       {"type": "Mask", "showMaskGraphic": False}], [
        node("Content", [rt((0, 0), (width, 0), (0.5, 1), (0.5, 1), (0.5, 1))]),
    ])


def fix_scroll_refs(n, prefix):
    """ScrollRect content paths are written from the template root."""
    for c in n["components"]:
        if c.get("type") == "ScrollRect":
            c["content"] = prefix + n["name"] + "/Content"
    return n


def tabs(left, left_key, right, right_key):
    return node("Tabs", [top_rect(-TITLE_H - TABS_H / 2, (960, TABS_H))], [
        button(left, "button_yellow", (-240, 0), (460, 110), [label("Label", left_key, (0, 0), (420, 90), 46, WHITE, True)],
               kind=1),
        button(right, "button_blue", (240, 0), (460, 110), [label("Label", right_key, (0, 0), (420, 90), 46, WHITE, True)],
               kind=1),
    ])


def panel_message(name, comp, sprite, title_key, body_key, active):
    return node(name, [stretch()] + ([comp] if comp else []), [
        node("Panel", [rt((0, -40), (900, 640)), image("panel", WHITE, 1)], [
            icon("Icon", sprite, (0, 180), 180),
            label("Title", title_key, (0, 40), (800, 90), 58, DARK, True),
            label("Tip", body_key, (0, -150), (780, 230), 46, DARK, False),
        ]),
    ], active=active)


# ---------------------------------------------------------------- the team page

P = ""  # references are written from the template root
TOP = TITLE_H + TABS_H + 20

join_part = node("Join", [band(TOP, 20), {"type": "TeamJoinPart", "container": "Teams/Not/Join/Scroll/Content"}], [
    fix_scroll_refs(scroll("Scroll", 0, 0), "Teams/Not/Join/"),
])


def form_row(y, key, child):
    return node("Row" + key, [top_rect(y, (960, 120))], [left_label("Label", key, (-300, 0), (340, 80), 42, DARK, True), child])


def input_box(name, hint_key, limit, path):
    return node(name, [rt((170, 0), (580, 110)), image("input_bg", WHITE, 1, True),
                       {"type": "InputField", "textComponent": "%s/Text" % path, "placeholder": "%s/Placeholder" % path,
                        "characterLimit": limit}], [
        node("Text", [stretch((-40, -16)), text("", 40, DARK, True, 3, False)]),
        node("Placeholder", [stretch((-40, -16)), text(EN[hint_key], 36, LIGHT, False, 3), {"type": "ZQText", "textKey": hint_key}]),
    ])


CREATE = "Teams/Not/Create/Scroll/Content/"
form_rows = [
    form_row(-70, "team_name", input_box("Name", "team_name_hint", 20, CREATE + "Rowteam_name/Name")),
    form_row(-200, "team_desc", input_box("Desc", "team_desc_hint", 80, CREATE + "Rowteam_desc/Desc")),
    form_row(-350, "team_icon", node("IconGroup", [rt((170, 0), (580, 150))], [
        node("Icon", [rt((-200, 0), (140, 140)), image("TeamIcon/1")]),
        button("BrowseBtn", "button_blue", (120, 0), (300, 100), [label("Label", "browse", (0, 0), (270, 80), 42, WHITE, True)],
               kind=1),
    ])),
    form_row(-500, "team_type", button("TypeBtn", "bar_bg", (170, 0), (580, 100), [
        value("Value", (0, 0), (400, 80), 46, WHITE, True, ""),
        icon("Left", "arrow_left", (-240, 0), 70), icon("Right", "arrow_right", (240, 0), 70),
    ], kind=1)),
    form_row(-630, "team_level_req", node("Level", [rt((170, 0), (580, 100)), image("bar_bg", WHITE, 1)], [
        value("Value", (0, 0), (300, 80), 46, WHITE, True, "0"),
        button("Down", "round", (-240, 0), (90, 90), [icon("Arrow", "arrow_left", (0, 0), 60)]),
        button("Up", "round", (240, 0), (90, 90), [icon("Arrow", "arrow_right", (0, 0), 60)]),
    ])),
    node("CreateBtn", [top_rect(-790, (560, 150)), image("button_green", WHITE, 1, True), {"type": "Button"}], [
        label("Label", "create_team", (0, 0), (500, 110), 50, WHITE, True),
    ]),
    node("CoinNote", [top_rect(-890, (900, 60)), text("", 36, DARK, False)]),
]
CREATE = "Teams/Not/Create/Scroll/Content/"
create_part = node("Create", [band(TOP, 20), {
    "type": "TeamsCreatePart", "teamName": CREATE + "Rowteam_name/Name", "teamDesc": CREATE + "Rowteam_desc/Desc",
    "teamIcon": CREATE + "Rowteam_icon/IconGroup/Icon", "browseIconBtn": CREATE + "Rowteam_icon/IconGroup/BrowseBtn",
    "createBtn": CREATE + "CreateBtn", "typeBtn": CREATE + "Rowteam_type/TypeBtn",
    "teamTypeTxt": CREATE + "Rowteam_type/TypeBtn/Value", "teamLevelTxt": CREATE + "Rowteam_level_req/Level/Value",
    "changeBtns": [CREATE + "Rowteam_level_req/Level/Down", CREATE + "Rowteam_level_req/Level/Up"],
    "teamInfo": CREATE, "coinNote": CREATE + "CoinNote"}], [
    fix_scroll_refs(scroll("Scroll", 0, 0), "Teams/Not/Create/"),
], active=False)
create_part["children"][0]["children"][0]["children"] = form_rows
create_part["children"][0]["children"][0]["components"][0]["sizeDelta"] = [1000, 940]

not_team = node("Not", [stretch(), {"type": "NotTeamParts", "joinTeamBtn": "Teams/Not/Tabs/JoinBtn",
                                    "createTeamBtn": "Teams/Not/Tabs/CreateBtn", "teamsCreatePart": "Teams/Not/Create",
                                    "teamJoinPart": "Teams/Not/Join"}], [
    tabs("JoinBtn", "join_tab", "CreateBtn", "create_tab"), join_part, create_part,
])

HEADER_H = 150
CHAT = "Teams/Has/Chat/"
chat_part = node("Chat", [band(TOP, 20), {
    "type": "ChatPart", "container": CHAT + "Scroll/Content", "teamNameTxt": CHAT + "Header/Name",
    "teamIcon": CHAT + "Header/Icon", "onlineTxt": CHAT + "Header/Online", "askLiveBtn": CHAT + "Bottom/AskBtn",
    "askTimeTxt": CHAT + "Bottom/Time", "scroll": CHAT + "Scroll"}], [
    node("Header", [top_rect(-HEADER_H / 2, (1000, HEADER_H)), image("panel", WHITE, 1)], [
        node("Icon", [rt((-410, 0), (120, 120)), image("TeamIcon/1")]),
        left_text("Name", (-20, 20), (640, 70), 48, DARK, True),
        node("OnlineIcon", [rt((-320, -40), (36, 36)), image("round", [0.3, 0.8, 0.35, 1])]),
        left_text("Online", (20, -40), (640, 50), 36, DARK, False, "1/1"),
    ]),
    fix_scroll_refs(scroll("Scroll", HEADER_H + 10, 170), CHAT),
    node("Bottom", [rt((0, 80), (1000, 150), (0.5, 0)), image("panel", WHITE, 1)], [
        node("Time", [rt((170, 0), (300, 90)), text("00:00", 44, DARK, True, 3)], active=False),
        button("AskBtn", "button_green", (0, 0), (560, 120), [
            icon("Heart", "life", (-200, 0), 90),
            label("Label", "ask_lives", (50, 0), (400, 90), 46, WHITE, True),
        ], kind=1),
    ]),
])
# The countdown label says what it counts down to.
chat_part["children"][2]["children"][0]["children"] = [
    label("Label", "next_ask", (-340, 0), (360, 70), 38, DARK, False, 5)]

MY = "Teams/Has/MyTeam/"
my_team = node("MyTeam", [band(TOP, 20), {
    "type": "MyTeamPart", "teamNameTxt": MY + "Header/Name", "teamIcon": MY + "Header/Icon",
    "teamMemTxt": MY + "Header/Members", "teamInfoBtn": MY + "Header/InfoBtn", "container": MY + "Scroll/Content"}], [
    node("Header", [top_rect(-HEADER_H / 2, (1000, HEADER_H)), image("panel", WHITE, 1)], [
        node("Icon", [rt((-410, 0), (120, 120)), image("TeamIcon/1")]),
        left_text("Name", (-60, 20), (560, 70), 48, DARK, True),
        left_text("Members", (-60, -40), (560, 50), 36, DARK, False, "0/50"),
        button("InfoBtn", "button_blue", (370, 0), (220, 100), [label("Label", "team_info", (0, 0), (200, 80), 36, WHITE, True)],
               kind=1),
    ]),
    fix_scroll_refs(scroll("Scroll", HEADER_H + 10, 0), MY),
], active=False)

has_team = node("Has", [stretch(), {"type": "HasTeamParts", "myTeamBtn": "Teams/Has/Tabs/MyTeamBtn",
                                    "chatBtn": "Teams/Has/Tabs/ChatBtn", "chatPart": "Teams/Has/Chat",
                                    "myTeamPart": "Teams/Has/MyTeam"}], [
    tabs("ChatBtn", "chat_tab", "MyTeamBtn", "my_team_tab"), chat_part, my_team,
], active=False)

team_page = {"name": "TeamPage", "components": [
    stretch(), {"type": "TeamGroupManager", "teamTipView": "Tip", "teamsView": "Teams", "errorView": "Error"},
], "children": [
    panel_message("Tip", {"type": "TeamTipView"}, "lock", "team_locked_title", "team_tip", False),
    panel_message("Error", None, "info", "team_offline_title", "team_offline", False),
    node("Teams", [stretch(), {"type": "TeamsView", "hasTeamParts": "Teams/Has", "notTeamParts": "Teams/Not"}],
         [not_team, has_team], active=False),
]}
write("Prefab/UI/TeamPage.json", team_page)

# ---------------------------------------------------------------- the lives exchange

gives = {"name": "LivesExchange", "components": [
    stretch(), {"type": "GiveLivesView", "container": "Scroll/Content", "getLivesBtn": "Empty"}], "children": [
    node("Header", [top_rect(-TITLE_H - 50, (1000, 100))], [label("Title", "gifts_title", (0, 0), (960, 90), 52, WHITE, True)]),
    scroll("Scroll", TITLE_H + 110, 20),
    node("Empty", [rt((0, 0), (900, 560)), image("panel", WHITE, 1, True), {"type": "Button"}], [
        icon("Heart", "life_empty", (0, 160), 160),
        label("Tip", "no_gifts", (0, -10), (780, 170), 44, DARK, False),
        node("Go", [rt((0, -190), (460, 120)), image("button_blue", WHITE, 1)], [
            label("Label", "to_team_chat", (0, 0), (420, 90), 46, WHITE, True)]),
    ], active=False),
]}
gives["children"][1]["components"][2]["content"] = "Scroll/Content"
write("Prefab/UI/GiveLivesView.json", gives)

# ---------------------------------------------------------------- rows


def row(name, size, comps, children):
    return {"name": name, "components": [rt((0, 0), size, (0.5, 1))] + comps, "children": children}


write("Prefab/UI/TeamInfo.json", row("TeamInfo", (1000, 190), [
    image("panel", WHITE, 1), {"type": "TeamInfoDetail", "teamNameTxt": "Name", "teamIcon": "Icon",
                               "teamMemberTxt": "Members", "joinBtn": "JoinBtn"}], [
    node("Icon", [rt((-400, 0), (150, 150)), image("TeamIcon/1")]),
    left_text("Name", (-60, 30), (520, 70), 46, DARK, True),
    node("MembersIcon", [rt((-290, -40), (56, 56)), image("team")]),
    left_text("Members", (-20, -40), (440, 56), 38, DARK, False, "0/50"),
    button("JoinBtn", "button_green", (370, 0), (220, 110), [label("Label", "join", (0, 0), (200, 90), 46, WHITE, True)],
           kind=1),
]))

write("Prefab/UI/TeamMemberInfo.json", row("TeamMemberInfo", (1000, 120), [
    {"type": "TeamMemberInfoDetail", "NoTxt": "No", "bg": "", "nameTxt": "Name", "levelTxt": "Level",
     "playerBg": "Sprite/button_yellow"}, image("panel_inner", WHITE, 1)], [
    node("No", [rt((-440, 0), (90, 80)), text("1", 46, DARK, True)]),
    left_text("Name", (-110, 0), (560, 80), 44, DARK, True),
    label("Lv", "lv", (260, 0), (120, 70), 36, DARK, False),
    node("Level", [rt((400, 0), (160, 80)), text("1", 46, DARK, True)]),
]))

write("Prefab/UI/Icon.json", {"name": "Icon", "components": [
    rt((0, 0), (136, 136), (0.5, 1)), image("round", WHITE, 0, True), {"type": "Button"},
    {"type": "TeamIconBtn", "icon": "Img", "selectBtn": ""}], "children": [
    node("Img", [rt((0, 0), (116, 116)), image("TeamIcon/1")]),
]})


def news(name, comp, extra_children, fill, caption):
    return row(name, (1000, 210), [image("panel", WHITE, 1), comp], [
        node("Avatar", [rt((-420, 20), (120, 120)), image("round", [0.85, 0.9, 1, 1])], [icon("Heart", "life", (0, 0), 80)]),
        left_text("Name", (-120, 50), (440, 64), 44, DARK, True),
        left_label("Caption", caption, (-120, -8), (440, 50), 34, DARK, False),
        node("Bar", [rt((-120, -70), (440, 40)), image("bar_bg", WHITE, 1)], [
            node("Fill", [stretch((-8, -8)), image(fill, WHITE, 2, fillMethod=0, fillAmount=0.0)])]),
    ] + extra_children)


write("Prefab/UI/UserLivesNews.json", news("UserLivesNews", {
    "type": "UserLivesNews", "nameTxt": "Name", "liveReceivedProgress": "Bar/Fill", "helpBtn": "HelpBtn"}, [
    button("HelpBtn", "button_green", (370, 0), (220, 120), [
        label("Label", "help", (-20, 18), (180, 60), 40, WHITE, True),
        icon("Coin", "coin", (-30, -32), 44), value("Reward", (30, -32), (80, 44), 34, WHITE, True, "+1"),
    ], kind=1)], "bar_fill_green", "asks_life"))

write("Prefab/UI/SelfLivesNews.json", news("SelfLivesNews", {
    "type": "SelfLivesNews", "nameTxt": "Name", "liveReceivedProgress": "Bar/Fill"}, [
    icon("Life", "life", (380, 0), 110)], "bar_fill_blue", "you_asked"))

write("Prefab/UI/GiveLivesDetail.json", row("GiveLivesDetail", (1000, 170), [
    image("panel", WHITE, 1), {"type": "GiveLivesDetail", "nameTxt": "Name", "getBtn": "GetBtn"}], [
    icon("Heart", "life", (-410, 0), 110),
    left_text("Name", (-100, 25), (480, 64), 44, DARK, True),
    left_label("Caption", "sent_life", (-100, -35), (480, 50), 34, DARK, False),
    button("GetBtn", "button_green", (370, 0), (220, 110), [label("Label", "claim_life", (0, 0), (200, 90), 44, WHITE, True)],
           kind=1),
]))

# ---------------------------------------------------------------- dialogs

W, H = 900, 1140
write("View/TeamInfoView.json", dialog("TeamInfoView", {
    "type": "TeamInfoView", "bounceRootTransform": "bg", "closeBtn": "bg/Close", "leaveBtn": "bg/Leave",
    "teamNameTxt": "bg/Name", "teamDescTxt": "bg/Desc", "teamMemberTxt": "bg/Members/Value",
    "teamLevelTxt": "bg/Level/Value", "teamRequiredTxt": "bg/Required/Value", "teamTypeTxt": "bg/Type/Value",
    "teamIcon": "bg/Icon"}, (W, H), [
    close_btn(W, H),
    node("Icon", [rt((0, 390), (200, 200)), image("TeamIcon/1")]),
    value("Name", (0, 235), (760, 90), 60, DARK, True),
    value("Desc", (0, 120), (760, 120), 38, DARK, False),
] + [node(n, [rt((0, y), (760, 90)), image("panel_inner", WHITE, 1)], [
        left_label("Label", key, (-120, 0), (460, 70), 40, DARK, False),
        node("Value", [rt((230, 0), (260, 70)), text("", 44, DARK, True, 5)])])
     for n, key, y in (("Type", "team_type", -10), ("Members", "team_members", -110), ("Required", "team_level_req", -210),
                       ("Level", "team_level", -310))] + [
    ok_button("Leave", "button_red", "leave_team", (0, -450), (440, 130)),
]))

W, H = 900, 1300
icon_dialog = dialog("TeamIconView", {
    "type": "TeamIconView", "bounceRootTransform": "bg", "closeBtn": "bg/Close", "container": "bg/Scroll/Content"}, (W, H), [
    label("Title", "choose_icon", (0, 550), (640, 100), 62, DARK, True),
    close_btn(W, H),
    node("Scroll", [rt((0, -50), (800, 1080)), image("panel_inner", WHITE, 1, True),
                    {"type": "ScrollRect", "content": "bg/Scroll/Content", "horizontal": False, "vertical": True,
                     "movementType": 2, "inertia": True}, {"type": "Mask"}], [
        node("Content", [rt((0, 0), (760, 0), (0.5, 1), (0.5, 1), (0.5, 1))]),
    ]),
])
write("View/TeamIconView.json", icon_dialog)
print("team views written")
