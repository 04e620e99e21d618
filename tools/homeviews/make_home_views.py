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



# ---------------------------------------------------------------- shop widgets
# Widget-to-bundle map (docs/decisions.md): seasonal "1"/"2", gift bundles "9".."13", coin
# bundles "3".."8". A widget's references are written from its template's root (base).
BOOSTERS = [("Tips", "tips"), ("Ice", "ice"), ("Magnet", "magnet"), ("Timer", "timer")]


def buy_button(pos, size=(300, 84), key="shop_buy"):
    return button("Buy", "button_green", pos, size, [label("Label", key, (0, 0), (size[0] - 30, size[1] - 20), 44, WHITE, True)],
                  kind=1)


def coin_card(name, bundle, base, pos, size=(320, 250), anchor=(0.5, 1)):
    w, h = size
    return node(name, [rt(pos, size, anchor), image("panel_inner", WHITE, 1),
                       {"type": "CoinBundle", "id": bundle, "coinTxt": base + "/Amount", "buyBtn": base + "/Buy"}], [
        icon("Icon", "Coins", (0, h / 2 - 70), 100),
        value("Amount", (0, -10), (w - 30, 60), 48, DARK, True, ""),
        buy_button((0, -h / 2 + 50), (min(260, w - 40), 76)),
    ])


def gift_card(name, bundle, base, pos, size, title_key, kind="GiftBundle", coin_only=False, anchor=(0.5, 1)):
    w, h = size
    comp = {"type": kind, "id": bundle, "buyBtn": base + "/Buy", "coinTxt": base + "/Coin/Count", "coinGo": base + "/Coin"}
    kids = [label("Title", title_key, (0, h / 2 - 38), (w - 200 if kind != "GiftBundle" else w - 40, 60), 46, DARK, True)]
    if not coin_only:
        comp.update({"unLimitTxt": base + "/Unlimited/Count", "unLimitGo": base + "/Unlimited"})
        row = []
        for i, (sprite, field) in enumerate(BOOSTERS):
            x = (i - 1.5) * min(120, (w - 40) / 4)
            comp[field + "Go"] = base + "/Boosters/" + sprite
            comp[field + "Txt"] = base + "/Boosters/" + sprite + "/Count"
            row.append(node(sprite, [rt((x, 0), (100, 100))], [icon("Icon", sprite, (0, 10), 80),
                                                               value("Count", (20, -36), (80, 44), 34, DARK, True, "")]))
        kids.append(node("Boosters", [rt((0, h / 2 - 120), (w - 40, 100))], row))
        kids.append(node("Coin", [rt((-w / 4 + 10, -30), (w / 2 - 20, 70))], [
            icon("Icon", "coin", (-w / 8 - 10, 0), 64), value("Count", (30, 0), (w / 4 + 10, 60), 44, DARK, True, "")]))
        kids.append(node("Unlimited", [rt((w / 4 - 10, -30), (w / 2 - 20, 70))], [
            icon("Icon", "life", (-w / 8 - 10, 0), 64), icon("Inf", "infinity", (-w / 8 - 10, 0), (40, 26)),
            value("Count", (30, 0), (w / 4 + 10, 60), 44, DARK, True, "")]))
    else:
        kids.append(node("Coin", [rt((-w / 5, 0), (w / 2, 120))], [
            icon("Icon", "Coins", (-90, 0), 110), value("Count", (60, 0), (200, 80), 60, DARK, True, "")]))
        kids.append(node("NoAds", [rt((w / 5, 0), (w / 2, 120))], [
            icon("Icon", "noads", (-90, 0), 100), label("Label", "offer_no_ads", (60, 0), (220, 70), 44, DARK, True)]))
    if kind == "SeasonalGiftBundle":
        comp["timeTxt"] = base + "/Time/Txt"
        kids.append(node("Time", [rt((w / 2 - 110, h / 2 - 38), (190, 52)), image("bar_bg", WHITE, 1)], [
            node("Txt", [stretch((-10, 0)), text("", 32, WHITE, True)])]))
    kids.append(buy_button((0, -h / 2 + 52)))
    return node(name, [rt(pos, size, anchor), image("panel_inner", WHITE, 1), comp], kids)


def ads_card(base, pos, size, anchor=(0.5, 1)):
    w, h = size
    return node("Ads", [rt(pos, size, anchor), image("panel_inner", WHITE, 1)], [
        label("Title", "shop_video_coins", (0, h / 2 - 36), (w - 40, 56), 42, DARK, True),
        icon("Coin", "coin", (-w / 2 + 80, -10), 84),
        value("Amount", (-w / 2 + 190, -10), (130, 64), 48, DARK, True, ""),
        node("Left", [rt((-w / 2 + 160, -h / 2 + 30), (260, 40))], [
            label("Label", "shop_left_today", (-50, 0), (180, 40), 28, DARK, False, 5),
            value("Count", (96, 0), (80, 40), 30, DARK, True, "", 3)]),
        button("Btn", "button_purple", (w / 2 - 140, -14), (230, 100), [
            icon("Ad", "ad", (-70, 0), 64), label("Label", "shop_watch", (30, 0), (130, 70), 40, WHITE, True)],
            extra=[{"type": "ButtonAds"}], kind=1),
    ])


def shop_page():
    base = "Pages/Content/ShopPage/Content"
    W = 1040
    cards = [
        title_top("shop") | {},
    ]
    cards[0]["components"][0] = rt((0, -10), (600, 80), (0.5, 1), pivot=(0.5, 1))
    cards[0]["components"][1]["fontSize"] = 64
    free = node("Free", [rt((-W / 4 - 5, -100), (W / 2 - 10, 220), (0.5, 1), pivot=(0.5, 1)), image("panel_inner", WHITE, 1)], [
        label("Title", "shop_free_coins", (0, 74), (400, 56), 42, DARK, True),
        icon("Coin", "Coins", (-140, -20), 100),
        value("Amount", (-30, -20), (120, 64), 48, DARK, True, ""),
        button("Btn", "button_green", (140, -20), (210, 100), [value("Txt", (0, 0), (190, 70), 40, WHITE, True, "")], kind=1),
    ])
    ads = ads_card(base + "/Ads", (W / 4 + 5, -100), (W / 2 - 10, 220))
    ads["components"][0]["pivot"] = [0.5, 1]
    seasonal = [
        gift_card("Offer1", "1", base + "/Offer1", (0, -336), (W, 300), "special_offer", "SeasonalGiftBundle", True),
        gift_card("Offer2", "2", base + "/Offer2", (0, -336), (W, 340), "special_offer", "SeasonalGiftBundle"),
    ]
    for n in seasonal:
        n["components"][0]["pivot"] = [0.5, 1]
    gifts = [gift_card("Gift9", "9", base + "/Gift9", (-W / 4 - 5, -692), (W / 2 - 10, 340), "bundle_starter"),
             gift_card("Gift10", "10", base + "/Gift10", (W / 4 + 5, -692), (W / 2 - 10, 340), "bundle_super")]
    for n in gifts:
        n["components"][0]["pivot"] = [0.5, 1]
    coins = []
    for i, b in enumerate(["3", "4", "5"]):
        n = coin_card("Coin" + b, b, base + "/Coin" + b, ((i - 1) * (W / 3), -1048), (W / 3 - 14, 240))
        n["components"][0]["pivot"] = [0.5, 1]
        coins.append(n)
    noads = button("NoAds", "button_red", (0, -1304), (620, 110), [
        icon("Icon", "noads", (-230, 0), 84), label("Label", "shop_no_ads", (40, 0), (440, 80), 48, WHITE, True)],
        anchor=(0.5, 1), kind=1)
    noads["components"][0]["pivot"] = [0.5, 1]
    view = under("Pages/Content/ShopPage/", {
        "type": "ShopPageView",
        "seasonalGiftBundles": ["Content/Offer1", "Content/Offer2"], "giftBundles": ["Content/Gift9", "Content/Gift10"],
        "coinBundles": ["Content/Coin3", "Content/Coin4", "Content/Coin5"], "NoAdsBtn": "Content/NoAds",
        "freeBtn": "Content/Free/Btn", "freeTxt": "Content/Free/Btn/Txt", "freeCoinTxt": "Content/Free/Amount",
        "adsBtn": "Content/Ads/Btn", "adsTxt": "Content/Ads/Left/Count", "adsCoinTxt": "Content/Ads/Amount"})
    content = node("Content", [rt((0, 0), (W, 1420))], cards + [free, ads] + seasonal + gifts + coins + [noads])
    return page("ShopPage", 0, [view], [content])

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
            shop_page(), lives_page, play_page,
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

# ---------------------------------------------------------------- shop, offers, chests, piggy bank, wheel


def top_child(n, y, h):
    """Places a card in a scroll content from its top (y below the top edge, height h)."""
    c = n["components"][0]
    c["anchorMin"] = [0.5, 1]
    c["anchorMax"] = [0.5, 1]
    c["pivot"] = [0.5, 1]
    c["anchoredPosition"] = [c["anchoredPosition"][0], -y]
    return n


W, H = 960, 1640
C = "bg/Scroll/Content"
CW = 900
LESS, MORE = 1360, 3360
more_groups = [
    top_child(gift_card("Super", "10", C + "/Super", (0, 0), (CW, 340), "bundle_super"), 1220, 340),
    top_child(gift_card("Mega", "11", C + "/Mega", (0, 0), (CW, 340), "bundle_mega"), 1580, 340),
    top_child(gift_card("Giant", "12", C + "/Giant", (0, 0), (CW, 340), "bundle_giant"), 1940, 340),
    top_child(gift_card("Legendary", "13", C + "/Legendary", (0, 0), (CW, 340), "bundle_legendary"), 2300, 340),
    top_child(node("RemoveAds", [rt((0, 0), (CW, 160)), image("panel_inner", WHITE, 1)], [
        button("NoAds", "button_red", (0, 0), (620, 110), [
            icon("Icon", "noads", (-230, 0), 84), label("Label", "shop_no_ads", (40, 0), (440, 80), 48, WHITE, True)], kind=1),
    
    ]), 2660, 160),
]
for i, b in enumerate(["5", "6", "7", "8"]):
    n = coin_card("Coin%d" % (i + 3), b, C + "/Coin%d" % (i + 3), ((i % 2 - 0.5) * (CW / 2), 0), (CW / 2 - 14, 240))
    more_groups.append(top_child(n, 2840 + (i // 2) * 256, 240))
shop_content = [
    top_child(ads_card(C + "/Ads", (0, 0), (CW, 200)), 20, 200),
    top_child(gift_card("Offer1", "1", C + "/Offer1", (0, 0), (CW, 300), "special_offer", "SeasonalGiftBundle", True), 240, 300),
    top_child(gift_card("Offer2", "2", C + "/Offer2", (0, 0), (CW, 340), "special_offer", "SeasonalGiftBundle"), 240, 340),
    top_child(gift_card("Starter", "9", C + "/Starter", (0, 0), (CW, 340), "bundle_starter"), 600, 340),
    top_child(coin_card("Coin1", "3", C + "/Coin1", (-CW / 4, 0), (CW / 2 - 14, 240)), 960, 240),
    top_child(coin_card("Coin2", "4", C + "/Coin2", (CW / 4, 0), (CW / 2 - 14, 240)), 960, 240),
    top_child(button("More", "button_blue", (0, 0), (600, 120), [label("Label", "shop_more", (0, 0), (560, 90), 50, WHITE, True)],
                     kind=1), 1220, 120),
] + more_groups
for n in more_groups:
    n["active"] = False
write("View/ShopView.json", {"name": "ShopView", "components": [stretch(), {
    "type": "ShopView", "bounceRootTransform": "bg", "closeBtn": "bg/Close", "moreBtn": C + "/More",
    "NoAdsBtn": C + "/RemoveAds/NoAds", "adsBtn": C + "/Ads/Btn", "adsTxt": C + "/Ads/Left/Count",
    "adsCoinTxt": C + "/Ads/Amount", "coinTxt": "bg/CoinBar/Count", "coinPos": "bg/CoinBar/Coin", "moneyPrefab": "CoinPrefab",
    "scrollRect": "bg/Scroll", "scrollContent": C, "lessHeight": LESS, "moreHeight": MORE,
    "seasonalGiftBundles": [C + "/Offer1", C + "/Offer2"], "giftBundles": [C + "/Starter", C + "/Super", C + "/Mega", C + "/Giant", C + "/Legendary"],
    "coinBundles": [C + "/Coin1", C + "/Coin2", C + "/Coin3", C + "/Coin4", C + "/Coin5", C + "/Coin6"],
    "superBundle": C + "/Super", "megaBundle": C + "/Mega", "giantBundle": C + "/Giant", "legendaryBundle": C + "/Legendary",
    "removeAds": C + "/RemoveAds", "coin3": C + "/Coin3", "coin4": C + "/Coin4", "coin5": C + "/Coin5", "coin6": C + "/Coin6"}],
    "children": [
        node("mask", [stretch(), image("", [0, 0, 0, 0.6], 0, True)]),
        node("bg", [rt((0, 0), (W, H)), image("panel", WHITE, 1, True)], [
            label("Title", "shop", (-200, H / 2 - 80), (400, 100), 68, DARK, True),
            close_btn(W, H),
            node("CoinBar", [rt((150, H / 2 - 80), (300, 90)), image("bar_bg", WHITE, 1)], [
                icon("Coin", "coin", (-130, 0), 100), value("Count", (20, 0), (220, 70), 48, WHITE, True, "0")]),
            node("Scroll", [rt((0, -70), (CW, H - 220)), image("", [1, 1, 1, 0], 0, True), {"type": "Mask", "showMaskGraphic": False},
                            {"type": "ScrollRect", "content": C, "horizontal": False, "vertical": True, "movementType": 1,
                             "inertia": True}], [
                node("Content", [rt((0, 0), (CW, LESS), (0.5, 1), pivot=(0.5, 1))], shop_content),
            ]),
        ]),
        node("CoinPrefab", [rt((0, 0), (84, 84)), image("coin")], active=False),
    ]})

W, H = 900, 1160
write("View/specialOfferView.json", dialog("specialOfferView", {
    "type": "SpecialOfferView", "bounceRootTransform": "bg", "closeBtn": "bg/Close", "BuyBtn": "bg/Buy",
    "specialOfferTimeTxt": "bg/Time/Txt", "offer1": "bg/Offer1", "offer2": "bg/Offer2"}, (W, H), [
    label("Title", "special_offer", (0, 470), (640, 110), 70, DARK, True),
    close_btn(W, H),
    node("Offer1", [rt((0, 90), (780, 560)), image("panel_inner", WHITE, 1),
                    {"type": "CoinBundle", "id": "1", "coinTxt": "bg/Offer1/Amount"}], [
        icon("Glow", "glow", (0, 110), 360),
        icon("Coins", "Coins", (0, 110), 230),
        value("Amount", (0, -60), (500, 100), 84, DARK, True, ""),
        node("NoAds", [rt((0, -180), (500, 100))], [icon("Icon", "noads", (-150, 0), 90),
                                                   label("Label", "offer_no_ads", (50, 0), (280, 80), 52, DARK, True)]),
    ]),
    node("Offer2", [rt((0, 90), (780, 560)), image("panel_inner", WHITE, 1), dict(
        [("type", "GiftBundle"), ("id", "2"), ("coinTxt", "bg/Offer2/Coin/Count"), ("coinGo", "bg/Offer2/Coin"),
         ("unLimitTxt", "bg/Offer2/Unlimited/Count"), ("unLimitGo", "bg/Offer2/Unlimited")] +
        [(f + "Txt", "bg/Offer2/Boosters/%s/Count" % sp) for sp, f in BOOSTERS] +
        [(f + "Go", "bg/Offer2/Boosters/%s" % sp) for sp, f in BOOSTERS])], [
        icon("Glow", "glow", (0, 110), 300),
        node("Boosters", [rt((0, 110), (700, 150))], [
            node(sp, [rt(((i - 1.5) * 160, 0), (150, 150))], [icon("Icon", sp, (0, 14), 120),
                                                            value("Count", (36, -52), (90, 50), 40, DARK, True, "")])
            for i, (sp, _) in enumerate(BOOSTERS)]),
        node("Coin", [rt((-180, -110), (340, 110))], [icon("Icon", "Coins", (-100, 0), 110),
                                                   value("Count", (50, 0), (180, 80), 60, DARK, True, "")]),
        node("Unlimited", [rt((180, -110), (340, 110))], [icon("Icon", "life", (-100, 0), 100), icon("Inf", "infinity", (-100, 0), (60, 40)),
                                                       value("Count", (50, 0), (180, 80), 60, DARK, True, "")]),
    ], active=False),
    node("Time", [rt((0, -250), (520, 80))], [
        label("Label", "offer_ends_in", (-110, 0), (260, 70), 44, DARK, False, 5),
        node("Bar", [rt((130, 0), (220, 64)), image("bar_bg", WHITE, 1)], []),
        value("Txt", (130, 0), (210, 60), 40, WHITE, True, "00:00:00"),
    ]),
    ok_button("Buy", "button_green", "shop_buy", (0, -420), (460, 140)),
]))

W, H = 820, 640
write("View/NoAdsTipsView.json", dialog("NoAdsTipsView", {
    "type": "NoAdsTipsView", "closeBtn": "bg/Close", "okBtn": "bg/Ok"}, (W, H), [
    label("Title", "no_video_title", (0, 220), (600, 100), 64, DARK, True),
    close_btn(W, H),
    icon("Icon", "ad", (0, 90), 120),
    label("Message", "no_video_msg", (0, -50), (700, 150), 44, DARK, False),
    ok_button("Ok", "button_blue", "ok", (0, -210)),
]))

W, H = 860, 1080
write("View/BaoxiangClaimView.json", dialog("BaoxiangClaimView", {
    "type": "BaoxiangClaimView", "bounceRootTransform": "bg", "touchMaskToClose": False, "coinTxt": "bg/Rewards/Coin/context",
    "openBtn": "bg/Open", "claimBtn": "bg/Claim", "light": "bg/Light", "chest": "bg/Chest", "rewardGroup": "bg/Rewards",
    "giftUIs": ["bg/Rewards/Gift1", "bg/Rewards/Gift2"], "lightLocalY": 40}, (W, H), [
    label("Title", "chest_title", (0, 430), (640, 110), 70, DARK, True),
    icon("Light", "glow", (0, 160), 640, active=False),
    icon("Chest", "chest", (0, 90), 420),
    node("Rewards", [rt((0, 60), (760, 460))], [
        label("Label", "chest_rewards", (0, 190), (500, 70), 50, DARK, True),
        node("Coin", [rt((0, 60), (300, 160))], [icon("icon", "Coins", (0, 20), 130),
                                                 value("context", (0, -70), (260, 60), 50, DARK, True, "")]),
        node("Gift1", [rt((-160, -130), (220, 180))], [icon("icon", "Tips", (0, 20), 120),
                                                      value("context", (0, -70), (200, 60), 46, DARK, True, "")]),
        node("Gift2", [rt((160, -130), (220, 180))], [icon("icon", "Tips", (0, 20), 120),
                                                     value("context", (0, -70), (200, 60), 46, DARK, True, "")]),
    ]),
    ok_button("Open", "button_yellow", "chest_open", (0, -380), (420, 140)),
    node("Claim", [rt((0, -380), (420, 140)), image("button_green", WHITE, 1, True), {"type": "Button"}],
         [label("Label", "claim", (0, 0), (380, 110), 50, WHITE, True)], active=False),
]))

W, H = 860, 1040
write("View/PigView.json", dialog("PigView", {
    "type": "PigView", "bounceRootTransform": "bg", "closeBtn": "bg/Close", "buyBtn": "bg/Buy",
    "coinProgress": "bg/Bar/Fill", "currCoinTxt": "bg/Count/Txt"}, (W, H), [
    label("Title", "piggy_title", (0, 410), (640, 110), 70, DARK, True),
    close_btn(W, H),
    icon("Pig", "piggy", (0, 170), 320),
    node("Count", [rt((0, -40), (400, 90))], [icon("Coin", "coin", (-120, 0), 80), value("Txt", (40, 0), (240, 80), 60, DARK, True, "0")]),
    bar("Bar", (0, -130), 640, "bar_fill_yellow", 56),
    label("Desc", "piggy_desc", (0, -240), (720, 120), 38, DARK, False),
    ok_button("Buy", "button_green", "piggy_break", (0, -400), (420, 130)),
]))

# The piggy bank after a win: the pig shakes while coins drop in ("work"), or stands full.
PIG_CLIPS = {
    "work": {"duration": 0.6, "nodes": [
        {"node": "Body", "keys": [{"t": 0, "scale": [1, 1, 1]}, {"t": 0.15, "scale": [1.08, 0.92, 1], "ease": "OutQuad"},
                                  {"t": 0.3, "scale": [0.96, 1.05, 1], "ease": "InOutQuad"}, {"t": 0.6, "scale": [1, 1, 1], "ease": "OutQuad"}]},
        {"node": "Drop", "keys": [{"t": 0, "position": [30, 260, 0], "alpha": 1}, {"t": 0.45, "position": [30, 90, 0], "ease": "InQuad", "alpha": 1},
                                  {"t": 0.5, "alpha": 0}, {"t": 0.6, "alpha": 0}]}]},
    "full": {"duration": 0.8, "nodes": [
        {"node": "Body", "keys": [{"t": 0, "rotation": [0, 0, 0]}, {"t": 0.2, "rotation": [0, 0, 6]}, {"t": 0.6, "rotation": [0, 0, -6]},
                                  {"t": 0.8, "rotation": [0, 0, 0]}]},
        {"node": "Drop", "keys": [{"t": 0, "alpha": 0}]}]},
}
write("View/ShowPigView.json", {"name": "ShowPigView", "components": [stretch(), {
    "type": "ShowPigView", "coinTxt": "Panel/CoinView/Txt", "coinView": "Panel/CoinView", "pig": "Panel/Pig"}], "children": [
    node("mask", [stretch(), image("", [0, 0, 0, 0.72], 0, True)]),
    node("Panel", [rt((0, 60), (800, 900))], [
        label("Title", "piggy_filling", (0, 370), (640, 110), 72, WHITE, True),
        icon("Glow", "glow", (0, 40), 700),
        node("Pig", [rt((0, 40), (480, 480)), {"type": "SkeletonAnimation", "clips": PIG_CLIPS}], [
            icon("Drop", "coin", (30, 260), 90),
            icon("Body", "piggy", (0, 0), 440),
        ]),
        node("CoinView", [rt((0, -300), (420, 120)), image("bar_bg", WHITE, 1)], [
            icon("Coin", "coin", (-150, 0), 100), value("Txt", (40, 0), (280, 90), 64, WHITE, True, "0")]),
    ]),
]})

# The prize wheel on its own: 12 cells, a pointer, a spin to a random prize, again and again.
WHEEL_SPRITES = ["Sprite/coin", "Sprite/Tips", "Sprite/Ice", "Sprite/Magnet", "Sprite/Timer", "Sprite/life"]
write("View/WheelView.json", {"name": "WheelView", "components": [stretch(), {
    "type": "WheelDemo", "wheel": "Stand/Wheel", "resultTxt": "Stand/Result"}], "children": [
    node("mask", [stretch(), image("", [0, 0, 0, 0.75], 0, True)]),
    node("Stand", [rt((0, 0), (960, 1300))], [
        label("Title", "wheel_title", (0, 580), (700, 110), 76, WHITE, True),
        node("Wheel", [rt((0, 20), (900, 900)), image("wheel"), {
            "type": "WheelController", "cellCount": 12, "cellItemObj": "Stand/Cell", "wheelPointerNode": "Stand/Pointer",
            "prizeTypeSprites": WHEEL_SPRITES}]),
        node("Cell", [rt((0, 20), (900, 900)), {"type": "WheelPrizeCell", "icon": "Stand/Cell/Icon", "numTxt": "Stand/Cell/Num"}], [
            icon("Icon", "coin", (0, 330), 96),
            value("Num", (0, 240), (140, 56), 42, WHITE, True, ""),
        ], active=False),
        node("Pointer", [rt((0, 540), (110, 146), pivot=(0.5, 1))], [icon("Img", "wheel_pointer", (0, -73), (110, 146))]),
        value("Result", (0, -520), (600, 100), 72, WHITE, True, ""),
    ]),
]})
print("written")
