#!/usr/bin/env python3
"""Writes the tutorial scene (assets/Scenes/Tutorial.json), its screen (assets/View/TutorialWindow.json)
and the guide overlay (assets/Prefab/guide.json). The scene takes the match scene's camera, walls,
light, floor and tray, so the first level looks and feels like the ones after it; the screen takes
the match HUD's bars and booster buttons without the clock, the combo and the reset buttons.
Run from the repository root after changing the match scene, the match HUD or the layout below."""
import copy
import json
import os

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
EN = json.load(open(os.path.join(ROOT, "assets/LTLocalization/EN.json"), encoding="utf-8"))

# Four pairs of different shapes and colours, none on top of another: partners sit apart, so
# the player has to look for the match. (template, x, z), two per pair id.
PAIRS = [
    ("Prefab/Items/Item0", [(-1.05, 1.55), (0.35, 0.05)]),    # red sphere
    ("Prefab/Items/Item4", [(-0.35, 1.55), (1.05, 0.05)]),    # teal box
    ("Prefab/Items/Item36", [(0.35, 1.55), (-1.05, 0.05)]),   # pink star
    ("Prefab/Items/Item40", [(1.05, 1.55), (-0.35, 0.05)]),   # yellow heart
]


def load(rel):
    return json.load(open(os.path.join(ROOT, rel), encoding="utf-8"))


def write(rel, data):
    path = os.path.join(ROOT, rel)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(data, f, indent=1, ensure_ascii=False)
        f.write("\n")
    print("wrote", rel)


def find(n, name):
    if n.get("name") == name:
        return n
    for c in n.get("children", []):
        r = find(c, name)
        if r:
            return r
    return None


def drop(n, names):
    n["children"] = [c for c in n.get("children", []) if c.get("name") not in names]
    for c in n["children"]:
        drop(c, names)


def rt(pos=(0, 0), size=(100, 100), anchor=(0.5, 0.5), anchor_max=None, pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor_max or anchor),
            "pivot": list(pivot), "anchoredPosition": list(pos), "sizeDelta": list(size)}


def text(key, size, color, bold=True, raw=None):
    t = {"type": "Text", "text": raw if raw is not None else EN[key], "fontSize": size, "color": color,
         "alignment": 4, "fontStyle": 1 if bold else 0, "raycastTarget": False, "resizeTextForBestFit": True,
         "resizeTextMinSize": max(16, size // 2), "resizeTextMaxSize": size}
    comps = [t]
    if raw is None:
        comps.append({"type": "ZQText", "textKey": key})
    return comps


def tutorial_window():
    w = load("assets/View/GameWindow.json")
    w["name"] = "TutorialWindow"
    drop(w, {"Clock", "Combo", "ResetBtn", "AdsResetBtn"})
    # No clock: the level label takes the top bar's middle, where every screen shape has room.
    level = find(w, "Level")
    level["components"][0].update({"anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "pivot": [0.5, 0.5],
                                   "anchoredPosition": [0, -85], "sizeDelta": [360, 96]})
    level["components"][1].update({"alignment": 4, "fontSize": 56, "resizeTextMaxSize": 56, "text": ""})
    # A hint under the top bar says what the hand shows.
    top = find(w, "TopBar")
    # Under the top bar, moving with it on tall screens.
    top["children"].append({"name": "Hint", "components": [
        rt((0, -75), (900, 110), (0.5, 0)),
        {"type": "Image", "sprite": "Sprite/bar_bg", "color": [1, 1, 1, 0.92], "raycastTarget": False, "imageType": 1},
    ], "children": [{"name": "Text", "components": [rt((0, 2), (860, 100))] + text("tutorial_hint", 46, [1, 1, 1, 1])}]})
    w["children"].append({"name": "Hand", "active": False, "components": [
        rt((0, 0), (150, 188), (0.5, 0.5), pivot=(0.5, 1)),
        {"type": "Image", "sprite": "Sprite/hand", "color": [1, 1, 1, 1], "raycastTarget": False, "preserveAspect": True},
    ]})
    comp = [c for c in w["components"] if c["type"] == "GameWindow"][0]
    w["components"].remove(comp)
    w["components"].append({
        "type": "TutorialWindow", "pauseBtn": "TopBar/PauseBtn", "boosterBtn1": "Bottom/BoosterBtn1",
        "boosterBtn2": "Bottom/BoosterBtn2", "levelTxt": "TopBar/Level", "starTxt": "TopBar/Stars/Count",
        "lock1Txt": "Bottom/BoosterLock1/Txt", "lock2Txt": "Bottom/BoosterLock2/Txt",
        "boosterLock1": "Bottom/BoosterLock1", "boosterLock2": "Bottom/BoosterLock2",
        "booster1": "Bottom/BoosterBtn1", "booster2": "Bottom/BoosterBtn2", "starIcon": "TopBar/Stars/Icon",
        "mergePoint": "MergePoint", "centerPoint": "CenterPoint", "hand": "Hand",
        "leftRibbon": "LeftRibbon", "rightRibbon": "RightRibbon"})
    return w


def tutorial_scene():
    m = load("assets/Scenes/Match.json")
    keep = {r["name"]: r for r in m["roots"]}
    tray = copy.deepcopy(keep["Tray"])
    for c in tray["components"]:
        if c["type"] == "MergeController":
            tray["components"].remove(c)
            break
    tray["components"].append({"type": "TutorialMergeController", "leftRoot": "/Tray/LeftRoot",
                               "rightRoot": "/Tray/RightRoot", "rotationSpeed": 0.1, "door": "/Tray/Door"})
    camera = copy.deepcopy(keep["Main Camera"])
    # The bottom wall only stops items here: the tray alone takes them.
    for wall in camera["children"]:
        if wall["name"] == "Down":
            wall["components"] = [c for c in wall["components"] if c["type"] != "DownWallController"]
            wall["components"].append({"type": "WallController"})
    items, refs = [], []
    for pair_id, (template, spots) in enumerate(PAIRS):
        for k, (x, z) in enumerate(spots):
            name = "Item%d_%d" % (pair_id, k)
            items.append({"name": name, "template": template, "position": [x, 0.35, z],
                          "rotation": [0, 25 * (pair_id + 1) * (1 if k else -1), 0],
                          "scale": [0.78, 0.78, 0.78],
                          "components": [{"type": "Item", "id": pair_id, "index": pair_id}]})
            refs.append("/Items/" + name)
    return {"name": "Tutorial", "roots": [
        camera, copy.deepcopy(keep["Light"]), copy.deepcopy(keep["Floor"]), tray,
        {"name": "Items", "components": [], "children": items},
        {"name": "TutorialController", "components": [
            {"type": "TutorialController", "itemList": refs, "upSpeed": 14, "rotationSpeed": 4}]},
        # The item pack after a first win that fills the collection shows item templates.
        copy.deepcopy(keep["ItemPrefabPools"]),
        {"name": "TutorialSceneManager", "components": [
            {"type": "TutorialSceneManager", "tutorialWindow": "/HUD/TutorialWindow",
             "tutorialController": "/TutorialController"}]},
        {"name": "HUD", "components": [], "children": [{"name": "TutorialWindow", "template": "View/TutorialWindow"}]},
        copy.deepcopy(keep["UIRoot"]),
    ]}


def guide_overlay():
    """A dark veil over the whole screen with a hole over the step's target, a hint panel and a
    pointer; ZQGuideConfig drives it and the steps come from the screen that starts the guide."""
    return {"name": "guide", "tag": "guide", "components": [
        {"type": "Canvas", "referenceResolution": [1080, 1920], "matchWidthOrHeight": 1, "sortingOrder": 500},
        {"type": "ScreenAdaptation", "thin": 0, "middle": 0, "fat": 1},
        rt((0, 0), (0, 0), (0, 0), (1, 1)),
        {"type": "ZQGuideConfig", "mask": "Veil"},
    ], "children": [
        {"name": "Veil", "components": [
            rt((0, 0), (0, 0), (0, 0), (1, 1)),
            {"type": "Image", "color": [0.03, 0.03, 0.1, 0.72], "raycastTarget": True},
            {"type": "CutoutMask"},
        ], "children": [
            {"name": "cutout", "active": False, "components": [rt((0, 0), (0, 0))]},
        ]},
        {"name": "Hint", "active": False, "components": [
            rt((0, 600), (900, 200)),
            {"type": "Image", "sprite": "Sprite/bar_bg", "color": [1, 1, 1, 0.96], "raycastTarget": False, "imageType": 1},
        ], "children": [{"name": "Text", "components": [rt((0, 0), (840, 200))] +
                         text("guide_hint", 48, [1, 1, 1, 1], bold=True, raw="")}]},
        {"name": "Pointer", "active": False, "components": [
            rt((0, 0), (120, 150), pivot=(0.5, 1)),
            {"type": "Image", "sprite": "Sprite/hand", "color": [1, 1, 1, 1], "raycastTarget": False, "preserveAspect": True},
        ]},
    ]}


def guide_demo():
    """The development screen of --guide-demo: a world object and a few buttons for a four-step
    guide (a button, a tagged target, a step that pauses the guide, a world target)."""
    def button(name, sprite, pos, size, key, tag=None, anchor=(0.5, 0.5)):
        n = {"name": name, "components": [rt(pos, size, anchor),
             {"type": "Image", "sprite": "Sprite/" + sprite, "color": [1, 1, 1, 1], "raycastTarget": True, "imageType": 1},
             {"type": "Button"}],
             "children": [{"name": "Label", "components": [rt((0, 4), (size[0] - 30, size[1] - 20))] +
                           text(key, 48, [1, 1, 1, 1])}] if key else []}
        if tag:
            n["tag"] = tag
        return n
    coins = {"name": "Coins", "tag": "guide_coins", "components": [
        rt((-40, -130), (300, 110), (1, 1), pivot=(1, 0.5)),
        {"type": "Image", "sprite": "Sprite/bar_bg", "color": [1, 1, 1, 1], "raycastTarget": True, "imageType": 1},
        {"type": "Button"}], "children": [
        {"name": "Icon", "components": [rt((-95, 0), (90, 90)),
                                        {"type": "Image", "sprite": "Sprite/coin", "color": [1, 1, 1, 1], "raycastTarget": False}]},
        {"name": "Count", "components": [rt((40, 2), (160, 90))] + text("", 48, [1, 1, 1, 1], raw="500")}]}
    return {"name": "GuideDemo", "components": [{"type": "GuideDemo", "startBtn": "UI/Start", "nextBtn": "UI/Next",
                                                 "doneBtn": "UI/Done", "chest": "Chest", "status": "UI/Status"}],
            "children": [
        {"name": "Main Camera", "tag": "MainCamera", "components": [
            {"type": "Camera", "orthographic": True, "orthographicSize": 3.9, "nearClipPlane": 0.3, "farClipPlane": 40}],
         "position": [0, 10, 0], "rotation": [90, 0, 0]},
        {"name": "Light", "components": [{"type": "Light", "intensity": 1.0}], "rotation": [60, -25, 0]},
        {"name": "Floor", "components": [{"type": "MeshRenderer", "model": "cube", "color": [0.98, 0.93, 0.84, 1], "specular": 0.05}],
         "position": [0, -0.5, 0], "scale": [12, 1, 12]},
        {"name": "Chest", "components": [{"type": "MeshRenderer", "model": "roundbox_0", "color": [0.62, 0.4, 0.25, 1], "rim": 0.3}],
         "position": [0, 0.5, -0.6], "scale": [1.1, 1.1, 1.1], "rotation": [0, 30, 0]},
        {"name": "UI", "components": [
            {"type": "Canvas", "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0, "sortingOrder": 100},
            rt((0, 0), (0, 0), (0, 0), (1, 1)),
            {"type": "ScreenAdaptation", "thin": 0, "middle": 0, "fat": 1}], "children": [
            {"name": "Title", "components": [rt((0, -130), (560, 110), (0.5, 1))] + text("guide_demo_title", 60, [0.22, 0.24, 0.36, 1])},
            coins,
            button("Start", "button_yellow", (0, 200), (420, 150), "play"),
            button("Next", "button_blue", (0, -680), (420, 150), "guide_next"),
            button("Done", "add", (0, 0), (150, 150), ""),
            {"name": "Status", "components": [rt((0, -820), (900, 90))] + text("", 44, [0.22, 0.24, 0.36, 1], raw="")},
        ]},
    ]}


if __name__ == "__main__":
    write("assets/Prefab/GuideDemo.json", guide_demo())
    write("assets/View/TutorialWindow.json", tutorial_window())
    write("assets/Scenes/Tutorial.json", tutorial_scene())
    write("assets/Prefab/guide.json", guide_overlay())
