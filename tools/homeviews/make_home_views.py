#!/usr/bin/env python3
"""Writes the home scene and the templates of its window and dialogs (assets/Scenes/Home.json,
assets/View/HomeWindow.json and the six dialogs) from the layout below. Every label with words
takes its text from the English language file through its key, so the templates and the
language files cannot disagree. Run from the repository root after changing the layout."""
import json
import os

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
EN = json.load(open(os.path.join(ROOT, "assets/LTLocalization/EN.json"), encoding="utf-8"))
WHITE = [1, 1, 1, 1]
DARK = [0.22, 0.24, 0.36, 1]


def rt(pos=(0, 0), size=(100, 100), anchor=(0.5, 0.5), anchor_max=None, pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor_max or anchor),
            "pivot": list(pivot), "anchoredPosition": list(pos), "sizeDelta": list(size)}


def stretch(size=(0, 0), pos=(0, 0)):
    return rt(pos, size, (0, 0), (1, 1))


def node(name, comps, children=None, active=True, tag=None):
    n = {"name": name, "components": comps}
    if children:
        n["children"] = children
    if not active:
        n["active"] = False
    if tag:
        n["tag"] = tag
    return n


def image(sprite="", color=WHITE, kind=0, raycast=False, **extra):
    c = {"type": "Image", "sprite": ("Sprite/" + sprite) if sprite else "", "color": color, "imageType": kind,
         "raycastTarget": raycast}
    c.update(extra)
    return c


def text(value="", size=48, color=DARK, bold=False, align=4, fit=True):
    c = {"type": "Text", "text": value, "fontSize": size, "color": color, "alignment": align,
         "fontStyle": 1 if bold else 0, "raycastTarget": False}
    if fit:
        c.update({"resizeTextForBestFit": True, "resizeTextMinSize": max(16, size // 2), "resizeTextMaxSize": size})
    return c


def label(name, key, pos, size, font=48, color=DARK, bold=False, align=4):
    return node(name, [rt(pos, size), text(EN[key], font, color, bold, align), {"type": "ZQText", "textKey": key}])


def value(name, pos, size, font=48, color=DARK, bold=False, initial="", align=4):
    return node(name, [rt(pos, size), text(initial, font, color, bold, align)])


def icon(name, sprite, pos, size, active=True, color=WHITE):
    return node(name, [rt(pos, (size, size) if isinstance(size, int) else size), image(sprite, color)], active=active)


def button(name, sprite, pos, size, children=None, active=True, extra=None, anchor=(0.5, 0.5), kind=0):
    comps = [rt(pos, size, anchor), image(sprite, WHITE, kind, True), {"type": "Button"}]
    comps += extra or []
    return node(name, comps, children, active)


def bar(name, pos, width, fill_sprite, height=44):
    return node(name, [rt(pos, (width, height)), image("bar_bg", WHITE, 1)], [
        node("Fill", [stretch((-8, -8)), image(fill_sprite, WHITE, 2, fillMethod=0, fillAmount=0.0)]),
    ])


def dialog(name, view, panel_size, children, mask_alpha=0.6):
    return {"name": name, "components": [stretch(), view], "children": [
        node("mask", [stretch(), image("", [0, 0, 0, mask_alpha], 0, True)]),
        node("bg", [rt((0, 0), panel_size), image("panel", WHITE, 1, True)], children),
    ]}


def close_btn(w, h):
    return button("Close", "close", (w / 2 - 60, h / 2 - 60), (110, 110))


def write(rel, data):
    path = os.path.join(ROOT, "assets", rel)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(data, f, ensure_ascii=False, indent=1)
        f.write("\n")


# ---------------------------------------------------------------- the window

TOP, BOTTOM = 250, 230
PAGE_W = 1080


def page(name, index, comps, children):
    return node(name, [rt((PAGE_W * index, 0), (PAGE_W, 0), (0, 0), (0, 1), (0, 0.5))] + comps, children)


def page_title(key):
    return label("Title", key, (0, -90), (800, 110), 72, WHITE, True) | {}


def title_top(key):
    n = label("Title", key, (0, -80), (800, 110), 72, WHITE, True)
    n["components"][0] = rt((0, -80), (800, 110), (0.5, 1))
    return n


def side_button(name, sprite, pos, time_label=None, active=True, badge_key=None):
    kids = [icon("Icon", sprite, (0, 10), 130)]
    if time_label:
        kids.append(node(time_label, [rt((0, -85), (210, 56)), image("bar_bg", WHITE, 1)], [
            node("Txt", [stretch((-10, 0)), text("00:00", 34, WHITE, True)]),
        ]))
    if badge_key:
        kids.append(label("Label", badge_key, (0, -112), (220, 50), 32, WHITE, True))
    return button(name, "round", pos, (170, 170), kids, active)


def chest_group(name, sprite, x, btn, txt, fill):
    return node(name, [rt((x, -190), (300, 300), (0.5, 1))], [
        icon("Icon", sprite, (0, 30), 170),
        bar("Progress", (0, -90), 260, fill, 50),
        value(txt, (0, -90), (240, 46), 34, WHITE, True, "0/0"),
        button(btn, "button_green", (0, 120), (200, 76), [label("Label", "claim", (0, 0), (180, 64), 38, WHITE, True)],
               False, kind=1),
    ])


def under(prefix, comp):
    """Reference paths of a component below the root are written from the template root."""
    out = {}
    for k, v in comp.items():
        if k == "type":
            out[k] = v
        elif isinstance(v, list):
            out[k] = [prefix + x for x in v]
        else:
            out[k] = prefix + v
    return out


play_page = page("PlayPage", 2, [under("Pages/Content/PlayPage/", {
    "type": "PlayView",
    "startBtn": "PlayBtn", "levelTxt": "PlayBtn/Level", "levelProgress": "LevelBar/Fill",
    "levelChestBtn": "LevelChest/ClaimBtn", "levelChestTxt": "LevelChest/Count", "levelChestProgress": "LevelChest/Progress/Fill",
    "starChestBtn": "StarChest/ClaimBtn", "starChestTxt": "StarChest/Count", "starChestProgress": "StarChest/Progress/Fill",
    "noAdsBtn": "NoAdsBtn", "specialOfferBtn": "OfferBtn", "offerTimeTxt": "OfferBtn/Time/Txt",
    "pigBtn": "PigBtn", "starTournamentBtn": "StarTournamentBtn", "starTournamentTimeTxt": "StarTournamentBtn/Time/Txt",
    "teamBtnGo": "TeamBtns", "teamTournametBtn": "TeamBtns/TeamTournamentBtn",
    "teamTournametTimeTxt": "TeamBtns/TeamTournamentBtn/Time/Txt", "teamChestBtn": "TeamBtns/TeamChestBtn",
    "starPrefab": "StarPrefab",
})], [
    chest_group("LevelChest", "chest", -290, "ClaimBtn", "Count", "bar_fill_green"),
    chest_group("StarChest", "star", 290, "ClaimBtn", "Count", "bar_fill_yellow"),
    label("ChestLevelLabel", "level_chest", (-290, -470), (300, 50), 34, WHITE, True),
    label("ChestStarLabel", "star_chest", (290, -470), (300, 50), 34, WHITE, True),
    side_button("OfferBtn", "gift", (-400, 170), "Time"),
    side_button("PigBtn", "piggy", (-400, -60), None, False, "piggy_bank"),
    side_button("NoAdsBtn", "noads", (-400, -290), None, True, "no_ads"),
    side_button("StarTournamentBtn", "trophy", (400, 170), "Time", False),
    node("TeamBtns", [rt((400, -60), (170, 170))], [
        side_button("TeamTournamentBtn", "team", (0, 0), "Time"),
        side_button("TeamChestBtn", "chest", (0, 0), None, False, "team_chest"),
    ], False),
    label("Logo", "game_title", (0, 60), (640, 170), 130, WHITE, True),
    button("PlayBtn", "button_green", (0, -230), (560, 210), [
        value("Level", (0, 34), (500, 100), 76, WHITE, True, ""),
        label("Label", "play", (0, -50), (400, 70), 50, WHITE, False),
    ], kind=1),
    bar("LevelBar", (0, -390), 520, "bar_fill_blue", 36),
    node("StarPrefab", [rt((0, 0), (80, 80)), image("star")], active=False),
])
# The chest groups sit under the top of the page; the play button and level bar near its middle.
for n in play_page["children"]:
    if n["name"] in ("ChestLevelLabel", "ChestStarLabel"):
        n["components"][0] = rt((n["components"][0]["anchoredPosition"][0], -20), (300, 50), (0.5, 1))
    if n["name"] in ("OfferBtn", "PigBtn", "NoAdsBtn", "StarTournamentBtn", "TeamBtns"):
        n["components"][0]["anchoredPosition"][1] += 40

lives_page = page("LivesPage", 1, [under("Pages/Content/LivesPage/", {"type": "LivesGroupManager", "livesTip": "LivesTip", "livesView": "LivesExchange"})], [
    title_top("lives"),
    node("LivesTip", [stretch(), {"type": "LivesView", "joinBtn": "Pages/Content/LivesPage/LivesTip/Panel/JoinBtn"}], [
        node("Panel", [rt((0, 0), (900, 760)), image("panel", WHITE, 1)], [
            icon("Heart", "life", (0, 200), 220),
            label("Tip", "lives_tip", (0, -20), (780, 200), 48, DARK, False),
            button("JoinBtn", "button_blue", (0, -250), (460, 130),
                   [label("Label", "join_team", (0, 0), (420, 100), 48, WHITE, True)], kind=1),
        ]),
    ]),
    # The team's lives exchange: its own template (tools/homeviews/make_team_views.py).
    node("LivesExchange", [stretch()], active=False) | {"template": "Prefab/UI/GiveLivesView"},
])


def empty_page(name, index, key):
    return page(name, index, [], [title_top(key)])


def home_button(i, sprite, key):
    def look(name, selected):
        kids = [icon("Icon", sprite, (0, 22), 120 if selected else 104),
                label("Label", key, (0, -68), (200, 52), 34 if selected else 30, WHITE if selected else [0.85, 0.88, 1, 1],
                      selected)]
        comps = [stretch()]
        if selected:
            comps.append(image("button_yellow", WHITE, 1))
        return node(name, comps, kids, active=(selected == (i == 2)))
    return node("Btn%d" % i, [rt((0, 0), (210, 200), (0.1 + 0.2 * i, 0.5)), image("", [1, 1, 1, 0], 0, True),
                              {"type": "Button"}], [look("Selected", True), look("Normal", False)])


window = {"name": "HomeWindow", "components": [
    {"type": "Canvas", "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0, "sortingOrder": 10},
    {"type": "ScreenAdaptation", "thin": 0, "middle": 0, "fat": 1},
    {"type": "RectTransform"},
    {"type": "HomeWindow", "scrollRect": "Pages", "lifeBtn": "TopBar/LifeBtn", "lifeTxt": "TopBar/LifeBtn/Heart/Count",
     "lifeTimeTxt": "TopBar/LifeBtn/Time", "lifeTimeIcon": "TopBar/LifeBtn/Unlimited", "moneyBtn": "TopBar/MoneyBtn",
     "moneyTxt": "TopBar/MoneyBtn/Count", "moneyIcon": "TopBar/MoneyBtn/Coin", "moneyPrefab": "CoinPrefab",
     "dollarBtn": "TopBar/DollarBtn", "settingBtn": "TopBar/SettingBtn", "effectStartPoint": "EffectStart",
     "waitIcon": "Waiting",
     "homeBtns": ["BottomBar/Btn0", "BottomBar/Btn1", "BottomBar/Btn2", "BottomBar/Btn3", "BottomBar/Btn4"],
     "playView": "Pages/Content/PlayPage", "shopView": "Pages/Content/ShopPage", "livesMgr": "Pages/Content/LivesPage",
     "teamMgr": "Pages/Content/TeamPage", "rankMgr": "Pages/Content/RankPage"},
], "children": [
    node("Background", [stretch(), image("", [0.36, 0.55, 0.93, 1])], [
        node("Glow", [rt((0, 0), (0, 900), (0, 0.5), (1, 0.5)), image("", [0.45, 0.64, 0.98, 1])]),
    ]),
    node("Pages", [stretch((0, -(TOP + BOTTOM)), (0, (BOTTOM - TOP) / 2)), image("", [1, 1, 1, 0], 0, True),
                   {"type": "AdapterHead"},  # below the notch's lowered top bar
                   {"type": "ScrollRect", "content": "Pages/Content", "horizontal": True, "vertical": False,
                    "movementType": 1, "inertia": True},
                   {"type": "MainScrollRectManager", "mainScrollRect": "Pages",
                    "pageRects": ["Pages/Content/ShopPage", "Pages/Content/LivesPage", "Pages/Content/PlayPage",
                                  "Pages/Content/TeamPage", "Pages/Content/RankPage"]}], [
        node("Content", [rt((0, 0), (PAGE_W * 5, 0), (0, 0), (0, 1), (0, 0.5))], [
            empty_page("ShopPage", 0, "shop"), lives_page, play_page,
            # The team page and the leaderboard page are their own templates
            # (tools/homeviews/make_team_views.py, tools/homeviews/make_tournament_views.py).
            empty_page("TeamPage", 3, "team") | {"template": "Prefab/UI/TeamPage"},
            page("RankPage", 4, [], []) | {"template": "Prefab/UI/RankPage"},
        ]),
    ]),
    node("TopBar", [rt((0, 0), (0, TOP), (0, 1), (1, 1), (0.5, 1)), image("header", WHITE, 1, True), {"type": "AdapterHead", "isMove": True}], [
        button("LifeBtn", "bar_bg", (200, -120), (330, 110), [
            node("Heart", [rt((-140, 0), (130, 130)), image("life")], [value("Count", (0, -4), (90, 70), 52, WHITE, True, "5")]),
            value("Time", (40, 0), (200, 80), 46, WHITE, True, "00:00"),
            icon("Unlimited", "infinity", (40, 0), (110, 70), active=False),
        ], anchor=(0, 1), kind=1),
        button("MoneyBtn", "bar_bg", (-360, -120), (330, 110), [
            icon("Coin", "coin", (-140, 0), 120),
            value("Count", (20, 0), (190, 80), 46, WHITE, True, "0"),
            icon("Add", "add", (140, 0), 70),
        ], anchor=(1, 1), kind=1),
        button("DollarBtn", "button_green", (-560, -120), (100, 100), active=False, anchor=(1, 1)),
        button("SettingBtn", "round", (-100, -120), (130, 130), [icon("Gear", "gear", (0, 0), 96)], anchor=(1, 1)),
    ]),
    node("BottomBar", [rt((0, 0), (0, BOTTOM), (0, 0), (1, 0), (0.5, 0)), image("panel", [0.2, 0.3, 0.62, 1], 1, True)], [
        home_button(0, "shop", "shop"), home_button(1, "life", "lives"), home_button(2, "home", "home"),
        home_button(3, "team", "team"), home_button(4, "leaderboard", "leaderboard"),
    ]),
    node("EffectStart", [rt((0, 0), (10, 10))]),
    node("CoinPrefab", [rt((0, 0), (84, 84)), image("coin")], active=False),
    node("Waiting", [stretch(), {"type": "WaitingView", "icon": "Waiting/Icon"}], [
        node("Icon", [rt((0, 0), (160, 160)), image("spinner")]),
    ], active=False),
]}
write("View/HomeWindow.json", window)

write("Scenes/Home.json", {"name": "Home", "roots": [
    {"name": "HomeWindow", "template": "View/HomeWindow"},
    {"name": "UIRoot", "components": [
        {"type": "Canvas", "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0, "sortingOrder": 100},
        {"type": "RectTransform"}, {"type": "ScreenAdaptation", "thin": 0, "middle": 0, "fat": 1}], "tag": "UIRoot"},
]})

# ---------------------------------------------------------------- dialogs


def ok_button(name, sprite, key, pos, size=(340, 130)):
    return button(name, sprite, pos, size, [label("Label", key, (0, 0), (size[0] - 40, size[1] - 30), 50, WHITE, True)],
                  kind=1)


W, H = 880, 980
write("View/GetMoreLivesView.json", dialog("GetMoreLivesView", {
    "type": "GetMoreLivesView", "bounceRootTransform": "bg", "closeBtn": "bg/Close", "adsBtn": "bg/AdsBtn",
    "buyBtn": "bg/BuyBtn", "currLifeTxt": "bg/Heart/Count", "remainTimeTxt": "bg/Next/Time",
    "buyPriceTxt": "bg/BuyBtn/Price", "buyCountTxt": "bg/BuyBtn/Lives/Count"}, (W, H), [
    label("Title", "more_lives", (0, 390), (640, 110), 70, DARK, True),
    close_btn(W, H),
    node("Heart", [rt((0, 200), (230, 230)), image("life")], [value("Count", (0, -6), (150, 120), 96, WHITE, True, "0")]),
    node("Next", [rt((0, 30), (700, 80))], [
        label("Label", "next_life_in", (-110, 0), (420, 70), 44, DARK, False, 5),
        value("Time", (215, 0), (200, 70), 48, DARK, True, "00:00", 3),
    ]),
    button("AdsBtn", "button_purple", (0, -130), (600, 150), [
        icon("Ad", "ad", (-220, 0), 90),
        label("Label", "free_life", (40, 0), (420, 110), 50, WHITE, True),
    ], extra=[{"type": "ButtonAds"}], kind=1),
    button("BuyBtn", "button_green", (0, -320), (600, 150), [
        node("Lives", [rt((-200, 0), (110, 110)), image("life")], [value("Count", (0, -4), (100, 60), 40, WHITE, True, "+0")]),
        icon("Coin", "coin", (40, 0), 80),
        value("Price", (160, 0), (200, 90), 54, WHITE, True, "0"),
    ], kind=1),
]))

W, H = 880, 1180
write("View/SettingView.json", dialog("SettingView", {
    "type": "SettingView", "bounceRootTransform": "bg", "m_Close": "bg/Close", "m_Sound": "bg/Sound",
    "soundOnRoot": "bg/Sound/On", "soundOffRoot": "bg/Sound/Off", "m_Vibrate": "bg/Vibrate",
    "vibrateOnRoot": "bg/Vibrate/On", "vibrateOffRoot": "bg/Vibrate/Off", "m_Evaluate": "bg/Rate",
    "rateOnRoot": "bg/Rate/On", "rateOffRoot": "bg/Rate/Off", "m_Privacy": "bg/Privacy", "m_Usage": "bg/Terms",
    "m_Uuid": "bg/Id/Value", "m_Version": "bg/Version/Value"}, (W, H), [
    label("Title", "settings", (0, 490), (640, 110), 70, DARK, True),
    close_btn(W, H),
    button("Sound", "round", (-260, 250), (200, 200), [icon("On", "sound_on", (0, 0), 130), icon("Off", "sound_off", (0, 0), 130, False),
                                                     label("Label", "sound", (0, -140), (240, 60), 40)]),
    button("Vibrate", "round", (0, 250), (200, 200), [icon("On", "vibrate_on", (0, 0), 130),
                                                    icon("Off", "vibrate_off", (0, 0), 130, False),
                                                    label("Label", "vibrate", (0, -140), (240, 60), 40)]),
    button("Rate", "round", (260, 250), (200, 200), [icon("On", "star", (0, 0), 130), icon("Off", "star_empty", (0, 0), 130, False),
                                                   label("Label", "rate_game", (0, -140), (240, 60), 40)]),
    ok_button("Privacy", "button_blue", "privacy", (0, -60), (600, 120)),
    ok_button("Terms", "button_blue", "terms", (0, -210), (600, 120)),
    node("Id", [rt((0, -350), (760, 60))], [label("Label", "player_id", (-230, 0), (300, 56), 38, DARK, False, 5),
                                           value("Value", (150, 0), (440, 56), 38, DARK, True, "", 3)]),
    node("Version", [rt((0, -420), (760, 60))], [label("Label", "version", (-230, 0), (300, 56), 38, DARK, False, 5),
                                                value("Value", (150, 0), (440, 56), 38, DARK, True, "", 3)]),
]))

W, H = 880, 700
write("View/NickView.json", dialog("NickView", {
    "type": "NickView", "bounceRootTransform": "bg", "closeBtn": "bg/Close", "doneBtn": "bg/Done",
    "inputField": "bg/Input"}, (W, H), [
    label("Title", "nick_title", (0, 250), (640, 110), 66, DARK, True),
    close_btn(W, H),
    label("Hint", "nick_hint", (0, 140), (760, 90), 40, DARK, False),
    node("Input", [rt((0, 0), (700, 130)), image("input_bg", WHITE, 1, True),
                   {"type": "InputField", "textComponent": "bg/Input/Text", "placeholder": "bg/Input/Placeholder",
                    "characterLimit": 16}], [
        node("Text", [stretch((-60, -20)), text("", 54, DARK, True, 4, False)]),
        node("Placeholder", [stretch((-60, -20)), text(EN["nick_placeholder"], 46, [0.55, 0.57, 0.66, 1]),
                             {"type": "ZQText", "textKey": "nick_placeholder"}]),
    ]),
    ok_button("Done", "button_green", "ok", (0, -200)),
]))

W, H = 820, 620
write("View/SureView.json", dialog("SureView", {
    "type": "SureView", "bounceRootTransform": "bg", "yesBtn": "bg/Yes", "noBtn": "bg/No", "context": "bg/Message"},
    (W, H), [
    label("Message", "sure_default", (0, 110), (700, 260), 52, DARK, True),
    ok_button("No", "button_red", "no", (-180, -180), (300, 130)),
    ok_button("Yes", "button_green", "yes", (180, -180), (300, 130)),
]))

W, H = 820, 620
write("View/ServerErrorView.json", dialog("ServerErrorView", {
    "type": "ServerErrorView", "bounceRootTransform": "bg", "closeBtn": "bg/Ok"}, (W, H), [
    label("Title", "server_error_title", (0, 200), (640, 100), 62, DARK, True),
    label("Message", "no_network", (0, 30), (700, 200), 46, DARK, False),
    ok_button("Ok", "button_blue", "ok", (0, -190)),
]))

W, H = 820, 600
write("View/SimpleDialogView.json", dialog("SimpleDialogView", {
    "type": "SimpleDialogView", "okBtn": "bg/Ok", "cancelBtn": "bg/Cancel", "messageText": "bg/Message"}, (W, H), [
    label("Message", "1000", (0, 100), (700, 240), 54, DARK, True),
    ok_button("Cancel", "button_blue", "cancel", (-180, -170), (300, 130)),
    ok_button("Ok", "button_red", "ok", (180, -170), (300, 130)),
]))
print("written")
