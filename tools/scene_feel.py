"""Play-feel pieces of the game scene: the pause panel and its 3-2-1, the countdown bar over the
character after a continue, the result panel's best score and play-again button, the guard on panel
buttons and the keyboard controls. make-scenes builds the scene and hands it to add_play_feel()."""

PANEL_GUARD = 0.4  # seconds a panel's buttons ignore presses after it appears
GOLD = "#e0902a"
HALO = "#fff8ec"


def find(objects, path):
    names = path.split("/")
    level = objects
    found = None
    for name in names:
        found = next(o for o in level if o["name"] == name)
        level = found.get("children", [])
    return found


def component(o, type_):
    return next(c for c in o["components"] if c["type"] == type_)


def guard(o):
    component(o, "Button")["guardSeconds"] = PANEL_GUARD


def hold_bar(make):
    """A bar over the character that empties until the continue releases it."""
    obj, rect, image = make["obj"], make["rect"], make["image"]
    return obj("HoldBar", rect((-80, 100), (0, 0)), [
        {"type": "HoldCountdown", "gameManager": "GameManager", "fill": "Field/HoldBar/Fill", "width": 120,
         "offset": [0, 72]},
    ], [
        obj("Back", rect((0, 0), (128, 22)), [image("", [0.16, 0.12, 0.2, 0.6])], active=False),
        obj("Fill", rect((-60, 0), (120, 14), pivot=(0, 0.5)), [image("", [1, 0.8, 0.25, 1])], active=False),
    ])


def pause_panel(make):
    obj, rect, text, card, icon_button = make["obj"], make["rect"], make["text"], make["card"], make["icon_button"]
    resume = icon_button("BtnResume", "Images/Button", (0, 40), (480, 150), "Resume")
    component(resume, "Button")["onClick"] = [{"target": "GameManager", "type": "PlayControls", "op": "Resume"}]
    resume["children"] = [obj("Caption", rect((0, 0), (460, 120)), [text("Resume", 56, bold=True)])]
    home = icon_button("BtnHome", "Images/Home", (0, -200), (170, 170), "GoHome")
    component(home, "Button")["onClick"] = [{"target": "GameManager", "type": "PlayControls", "op": "GoHome"}]
    for b in (resume, home):
        guard(b)
    return obj("PausePanel", make["stretch"](), children=card("Paused", [resume, home], size=(860, 760)),
               active=False)


def resume_count(make):
    obj, rect, text = make["obj"], make["rect"], make["text"]
    # In the middle of the field and in gold, unlike the score at the top, which steps aside meanwhile.
    return obj("ResumeCount", rect((0, 100), (400, 300)), [text("3", 230, color=GOLD, bold=True)], active=False)


def result_extras(make, panel):
    """Best score, a "new best" mark and play again beside the home button."""
    obj, rect, text, icon_button = make["obj"], make["rect"], make["text"], make["icon_button"]
    kids = panel["children"]
    refresh = next(o for o in kids if o["name"] == "BtnRefresh")
    refresh["rect"]["anchoredPosition"] = [-190, -250]
    again = icon_button("BtnPlayAgain", "Images/Play", (120, -250), (320, 137), "PlayAgain", animated=True)
    kids += [
        obj("BestScore", rect((0, -95), (700, 70)), [text("BEST 0", 48, bold=True)]),
        obj("NewBest", rect((0, 250), (500, 70)), [text("NEW BEST!", 56, color=GOLD, bold=True)], active=False),
        again,
    ]
    for o in kids:
        if o["name"] in ("BtnRefresh", "BtnPlayAgain"):
            guard(o)


def outline(siblings, name, width=5):
    """A cream halo drawn with the text `name` among `siblings`, so it reads on every tint."""
    text = component(next(o for o in siblings if o["name"] == name), "Text")
    text.update({"outlineWidth": width, "outlineColor": HALO})


def add_outlines(canvas):
    kids = canvas["children"]
    outline(kids, "ScoreLabel", 7)
    menu = find(kids, "Menu")["children"]
    for name in ("Title", "BestLabel", "BestScore", "PressPlay"):
        outline(menu, name, 6 if name == "Title" else 4)
    outline(find(menu, "BottomPanel/LeaderboardButton")["children"], "Caption", 4)
    outline(kids, "ResumeCount", 8)


def volume_slider(make, name, label, y, op):
    obj, rect, text, image = make["obj"], make["rect"], make["text"], make["image"]
    path = "Canvas/Settings/" + name
    return [
        obj(name + "Label", rect((-250, y), (260, 80)), [text(label, 46, bold=True, align="MiddleLeft")]),
        obj(name, rect((110, y), (420, 46)), [
            image("Images/Ui/Bar", raycast=True),
            {"type": "Slider", "minValue": 0, "maxValue": 1, "value": 1,
             "fillRect": path + "/FillArea/Fill", "handleRect": path + "/HandleArea/Handle",
             "onValueChanged": [{"target": "GameManager", "type": "VolumeSettings", "op": op}]},
        ], [
            obj("FillArea", rect((0, 0), (-24, -18), (0, 0), (1, 1)), children=[
                obj("Fill", rect((0, 0), (0, 0), (0, 0), (1, 1)), [image("Images/Ui/BarFill")])]),
            obj("HandleArea", rect((0, 0), (-40, 0), (0, 0), (1, 1)), children=[
                obj("Handle", rect((0, 0), (60, 60), (1, 0.5)), [image("Images/Ui/Badge", raycast=True)])]),
        ]),
    ]


def add_volume_sliders(make, settings):
    """Music and effects volume beside the sound switch, in the settings card."""
    kids = settings["children"]
    for o in kids:  # the card's two big buttons move up to make room, above the documents' buttons
        if o["name"] in ("HowToButton", "HowToCaption"):
            o["rect"]["anchoredPosition"][1] = 290
        elif o["name"] in ("SettingsLeaderboard", "LeaderboardCaption"):
            o["rect"]["anchoredPosition"][1] = 120
    kids += volume_slider(make, "MusicVolume", "Music", -50, "SetMusicVolume")
    kids += volume_slider(make, "EffectsVolume", "Effects", -180, "SetEffectsVolume")


# Every panel the keys can reach: (panel, Enter, Escape, Space). Keys go to the topmost open one only.
KEY_PANELS = [
    ("Canvas/Menu", "StartButton", None, "StartButton"),
    ("Canvas/OpenSkin", "Done", "Cancel", None),
    ("Canvas/Editor", "Save", "Cancel", None),
    ("Canvas/OpenPanel", None, None, None),  # the new face closes by itself
    ("Canvas/Settings", "CloseButton", "CloseButton", None),
    ("Canvas/HowTo", "Stage/GotIt", "Stage/GotIt", None),
    ("Canvas/Documents/Panel", "Card/Close", "Card/Close", None),
    ("Canvas/GameOverPanel", "BtnNo", None, None),
    ("Canvas/ContinuePanel", "BtnContinue", "BtnDecline", None),
    ("Canvas/ResultPanel", "BtnPlayAgain", None, None),
    ("Canvas/PausePanel", "BtnResume", "BtnResume", None),
    ("Wheel/FortunaScreen", None, "Close", None),
]


def add_key_panels(objects):
    for path, enter, close, tap in KEY_PANELS:
        keys = {"type": "KeyPanel"}
        for field, button in (("enterButton", enter), ("closeButton", close), ("tapButton", tap)):
            if button:
                keys[field] = path + "/" + button
        find(objects, path).setdefault("components", []).append(keys)


def game_over_beat(make, objects, field_kids, canvas_kids):
    """The hit when a run ends (flash, shake, dizzy face) and the offer panels swelling into place."""
    obj, rect, image, stretch = make["obj"], make["rect"], make["image"], make["stretch"]
    at = next(i for i, o in enumerate(field_kids) if o["name"] == "HoldBar")
    field_kids.insert(at, obj("Dizzy", rect((0, 0), (92, 92)), [image("Images/Character/Dizzy")], active=False))
    # From Start to the first tap, what to do, over the character.
    hint = make["text"]("Tap to fly!", 30, bold=True)
    hint.update({"enabled": False, "outlineWidth": 3, "outlineColor": HALO})
    field_kids.insert(at + 1, obj("TapHint", rect((0, 0), (260, 50)), [
        hint, {"type": "TapHint", "gameManager": "GameManager", "offset": [0, 78], "bob": 5}]))
    canvas_kids.append(obj("HitFlash", stretch(), [image("", [1, 1, 1, 0])], active=False))
    for name in ("ContinuePanel", "GameOverPanel"):
        panel = find(canvas_kids, name)
        parts = [o["name"] for o in panel["children"] if o["name"] not in ("Dim", "Glow")]
        panel["components"] = panel.get("components", []) + [{
            "type": "PanelIntro", "dim": "Canvas/%s/Dim" % name,
            "parts": ["Canvas/%s/%s" % (name, p) for p in parts]}]
    offer = find(canvas_kids, "ContinuePanel")
    # The continue panel shows the character in play, whichever it is.
    face = find(offer["children"], "Face")
    face["components"] = [{"type": "Portrait", "fill": 0.8}]
    offer["components"].append({"type": "ContinueOffer", "gameManager": "GameManager",
                                "portrait": "Canvas/ContinuePanel/Face", "hint": "Canvas/ContinuePanel/Hint"})
    manager = find(objects, "GameManager")
    manager["components"].append({"type": "HitReaction", "gameManager": "GameManager",
                                  "flash": "Canvas/HitFlash", "camera": "Main Camera", "dizzy": "Field/Dizzy"})


def band_tint(objects):
    """The window's bands take the sky's tint and every panel's dim layer."""
    dims = []

    def walk(o, path):
        here = path + "/" + o["name"] if path else o["name"]
        if o["name"] == "Dim" and any(c["type"] == "Image" for c in o.get("components", [])):
            dims.append(here)
        for child in o.get("children", []):
            walk(child, here)
    for o in objects:
        walk(o, "")
    find(objects, "GameManager")["components"].append(
        {"type": "BandTint", "camera": "Main Camera", "background": "Back/Background", "dims": dims})


def add_play_feel(scene, make):
    objects = scene["objects"]
    field = find(objects, "Field")
    kids = field["children"]
    at = next(i for i, o in enumerate(kids) if o["name"] == "MySkins")
    kids.insert(at + 1, hold_bar(make))
    # Each companion's shadow fades as its character leaves its resting height.
    for companion in kids:
        if companion["name"].startswith("forPlayer"):
            find(companion["children"], "Shadow")["components"].append(
                {"type": "ShadowFade", "restHeight": 30, "fadeHeight": 120, "baseAlpha": 0.5})

    canvas = find(objects, "Canvas")
    result_extras(make, find(canvas["children"], "ResultPanel"))
    for path in ("ContinuePanel/BtnContinue", "ContinuePanel/BtnDecline", "GameOverPanel/BtnNo"):
        guard(find(canvas["children"], path))
    # The 3-2-1 sits over the field, under the panels.
    canvas_kids = canvas["children"]
    at = next(i for i, o in enumerate(canvas_kids) if o["name"] == "BotPlay")
    canvas_kids.insert(at + 1, resume_count(make))
    canvas_kids.append(pause_panel(make))
    add_outlines(canvas)
    game_over_beat(make, objects, kids, canvas_kids)
    add_volume_sliders(make, find(canvas["children"], "Settings"))

    manager = find(objects, "GameManager")
    manager["components"] += [
        {"type": "PlayControls", "gameManager": "GameManager", "pausePanel": "Canvas/PausePanel",
         "resumeCount": "Canvas/ResumeCount",
         "stillPanels": ["Canvas/PausePanel", "Canvas/Settings", "Canvas/HowTo", "Canvas/ContinuePanel",
                         "Canvas/ResultPanel", "Canvas/GameOverPanel", "Canvas/Documents/Panel"]},
        {"type": "VolumeSettings", "musicSlider": "Canvas/Settings/MusicVolume",
         "effectsSlider": "Canvas/Settings/EffectsVolume"},
        {"type": "ResultBest", "score": "Field/Score", "gameManager": "GameManager",
         "panel": "Canvas/ResultPanel", "bestText": "Canvas/ResultPanel/BestScore",
         "newBestMark": "Canvas/ResultPanel/NewBest"},
    ]
    add_key_panels(objects)
    band_tint(objects)
    music = find(objects, "BackgroundMusic")
    component(music, "AudioSource")["group"] = "Music"
    return scene
