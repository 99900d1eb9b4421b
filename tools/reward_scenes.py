"""Scene pieces of the rewards: the fortune wheel screen, the prize panels, the collection badge with
its jar and the "open" panel. make-scenes imports this module and hands it its own helpers (h).

Units: layout units of the 1080x1920 reference canvas; on a 9:16 screen one world unit is 192 of them.
"""
import math

PRIZES = ["Double Score", "New Background", "New Type Food", "New Fall Particles",
          "Auto Play Bot For 1 Minute In Each Game", "+1 Extra Life In Each Game"]
WHEEL_Y = 90          # the wheel's centre above the screen's middle: the prize and the legend go below
WHEEL_SIZE = 900
ICON_RADIUS = 250     # where the icons sit, from the wheel's centre
GRAB_RADIUS = 385     # the grab area; the pointer's trigger lies just outside it
RING_INNER = 392      # the sectors' triggers: a ring from here to the rim, under the pointer
SECTOR_RADIUS = 435
POINTER_Y = WHEEL_Y + 470
SCREEN = "Wheel/FortunaScreen"
HOLDER = SCREEN + "/Fortuna"
BODY = HOLDER + "/WheelRotating"


def sector(h, i):
    """Sector i: centred on its icon, turned so that the icon stands outwards. Its trigger is the rim
    ring of its 60 degrees (between the grab area and the rim, in three convex pieces), in the sector's
    own units, so that a press inside the ring's hole grabs the wheel and the pointer meets only sectors."""
    up = math.radians(120 + 60 * i)
    pos = (round(ICON_RADIUS * math.cos(up), 2), round(ICON_RADIUS * math.sin(up), 2))

    def at(radius, degrees):
        a = math.radians(degrees)
        return [round(radius * math.cos(a), 2), round(radius * math.sin(a) - ICON_RADIUS, 2)]

    pieces = [[at(RING_INNER, a0), at(RING_INNER, a0 + 20), at(SECTOR_RADIUS, a0 + 20), at(SECTOR_RADIUS, a0 + 10),
               at(SECTOR_RADIUS, a0)] for a0 in (60, 80, 100)]
    return h.obj("Sector%d" % i, h.rect(pos, (190, 190)), [
        {"type": "PolygonCollider2D", "paths": pieces, "isTrigger": True}], rotation=30 + 60 * i)


def icon_templates(h):
    # Hidden templates; the wheel copies them into the sectors and the copies keep their names.
    return h.obj("Icons", h.rect((0, 0), (0, 0)), children=[
        h.obj(name, h.rect((0, 0), (190, 190)), [h.image("Images/Fortuna/Prize%d" % i)], active=False)
        for i, name in enumerate(PRIZES)])


def wheel(h):
    return h.obj("Fortuna", h.rect((0, WHEEL_Y), (WHEEL_SIZE, WHEEL_SIZE)), children=[
        h.obj("WheelRotating", h.stretch(), [
            h.image("Images/Fortuna/Wheel"),
            {"type": "CircleCollider2D", "radius": GRAB_RADIUS, "isTrigger": True}], [sector(h, i) for i in range(6)]),
        # Sparkles over the whole wheel while it spins for real.
        h.obj("Light", h.rect((0, 0), (0, 0)), [{
            "type": "ParticleSystem", "playOnAwake": False, "looping": True, "maxParticles": 120,
            "rateOverTime": 40, "startLifetime": [0.5, 0.9], "startSpeed": [40, 140], "startSize": [32, 64],
            "startRotation": [0, 360], "rotationSpeed": [-220, 220], "direction": 90, "spread": 360,
            "shapeBox": [780, 780], "sizeOverLifetime": [1, 0.1],
            "colorOverLifetimeStart": [1, 1, 1, 1], "colorOverLifetimeEnd": [1, 1, 1, 0],
            "material": {"mainTexture": "Images/Star", "color": [1, 1, 1, 1]}}]),
    ])


def pointer(h):
    return h.obj("Arrow", h.rect((0, POINTER_Y), (120, 160)), [
        h.image("Images/Fortuna/Pointer"),
        {"type": "Rigidbody2D", "bodyType": "Kinematic", "gravityScale": 0},
        {"type": "BoxCollider2D", "size": [24, 40], "offset": [0, -60], "isTrigger": True},
        {"type": "FortunaArrow", "generator": "GameManager", "fortuna": SCREEN, "index": 0,
         "winPanel": SCREEN + "/WinPanel", "winTxt": SCREEN + "/WinPanel/Name",
         "leftTimeTxt": SCREEN + "/WinPanel/LeftTime", "youWinPanel": SCREEN + "/YouWin",
         "youWinGift": SCREEN + "/YouWin/Gift", "source": SCREEN + "/Arrow", "rotEnd": "Sound/win",
         "homePrize": "Canvas/Menu/PrizeBadge", "homePrizeIcon": "Canvas/Menu/PrizeBadge/Icon",
         "homeLeftTimeTxt": "Canvas/Menu/PrizeBadge/LeftTime"},
        {"type": "AudioSource", "playOnAwake": False},
    ])


def rich(h, value, size, color=None, bold=False):
    t = h.text(value, size, color or h.INK, bold)
    t["richText"] = True
    return t


def legend(h):
    """What each icon on the wheel stands for: the six prizes in two columns of three under the wheel."""
    entries = []
    for i, name in enumerate(PRIZES):
        x, y = (-245 if i % 2 == 0 else 245), 92 - 92 * (i // 2)
        entries.append(h.obj("Prize%d" % i, h.rect((x, y), (480, 88)), children=[
            h.obj("Icon", h.rect((-194, 0), (80, 80)), [h.image("Images/Fortuna/Prize%d" % i)]),
            h.obj("Name", h.rect((46, 0), (380, 88)), [h.text(name, 31, h.CREAM, True, align="MiddleLeft")]),
        ]))
    return h.obj("Legend", h.rect((0, -758), (1010, 300)), [h.image("Images/PanelDark", [1, 1, 1, 0.85])], entries)


def fortuna_screen(h):
    """The wheel screen, closed (scale 0) until the home screen's wheel button opens it."""
    return h.screen_canvas("Wheel", 20, [h.obj("FortunaScreen", h.stretch(), [
        {"type": "Fortuna", "fortunaArrow": SCREEN + "/Arrow", "menu": "Canvas/Menu",
         "fortuneBtn": "Canvas/Menu/FortuneButton", "fortunaCanvas": SCREEN, "wheelRotating": BODY,
         "fortunaLight": HOLDER + "/Light", "fortuna": HOLDER,
         "parents": [BODY + "/Sector%d" % i for i in range(6)],
         "prefabsIcons": [SCREEN + "/Icons/" + name for name in PRIZES],
         "toast": SCREEN + "/Toast", "source": SCREEN, "clip": "Sound/spin", "hint": SCREEN + "/Hint"},
        {"type": "AudioSource", "playOnAwake": False},
    ], [
        h.obj("Dim", h.stretch(), [h.image("", [0.16, 0.12, 0.2, 0.72], raycast=True)]),
        h.obj("Title", h.rect((0, -150), (900, 130), (0.5, 1)), [h.text("Fortune Wheel", 96, h.CREAM, True)]),
        # How to spin, or while the cooldown runs, when the next spin is due.
        h.obj("Hint", h.rect((0, -255), (900, 80), (0.5, 1)), [h.text("Flick the wheel hard to spin it!", 50, h.CREAM)]),
        wheel(h),
        pointer(h),
        icon_templates(h),
        # The longest prize name takes two lines here.
        h.obj("WinPanel", h.rect((0, -478), (880, 230)), [h.image("Images/Panel")], [
            h.obj("Caption", h.rect((0, 80), (800, 48)), [h.text("Your prize", 36, bold=True)]),
            h.obj("Name", h.rect((0, 16), (820, 90)), [h.text("", 36, bold=True)]),
            h.obj("LeftTime", h.rect((0, -70), (700, 68)), [rich(h, "", 58, "#33BEF2")]),
            # Short, to keep clear of the caption.
            h.obj("Gloss", h.rect((88, -40), (200, 16), (0, 1), pivot=(0, 0.5)), [h.image("Images/Ui/Gloss")]),
        ], active=False),
        legend(h),
        h.obj("Toast", h.rect((0, WHEEL_Y), (940, 260)), [h.image("Images/Panel", [0.27, 0.2, 0.36, 1])], [
            h.obj("Text", h.rect((0, 0), (840, 220)), [rich(h, "", 46, h.CREAM, True)])], active=False),
        h.obj("YouWin", h.stretch(), children=[
            h.obj("Dim", h.stretch(), [h.image("", [0.16, 0.12, 0.2, 0.6], raycast=True)]),
            h.obj("Glow", h.rect((0, 0), (640, 640)), [h.image("Images/Star", [1, 1, 1, 0.5])]),
            h.obj("Label", h.rect((0, -340), (900, 140)), [h.text("You win!", 120, h.CREAM, True)]),
            h.obj("Gift", h.rect((0, 0), (190, 190), pivot=(0.5, 0)), [h.image("Images/Fortuna/Prize0")], [
                h.obj("Icon", h.stretch(), [h.image("Images/Fortuna/Prize0")])], active=False),
        ], active=False),
        # Last, over the "You win!" show's dim layer: the screen can be closed during the show too.
        h.obj("Close", h.rect((-110, -110), (130, 130), (1, 1)),
              [h.image("Images/Close", raycast=True), h.button("FortunaAction", target=SCREEN, type_="Fortuna")]),
    ], scale=[0, 0, 0])])


def fortune_button(h):
    # The home screen's way to the wheel; its first child is the ready mark.
    return h.obj("FortuneButton", h.rect((130, -600), (180, 180), (0, 1)), [
        h.image("Images/Fortuna/Button", raycast=True), h.button("FortunaAction", target=SCREEN, type_="Fortuna"),
        {"type": "Animator", "controller": "Pulse"}], [
        h.obj("Ready", h.rect((70, 70), (76, 76)), [h.image("Images/Ui/Ready")], active=False),
        h.obj("Caption", h.rect((0, -120), (300, 64)), [h.text("Spin", 44, bold=True)]),
    ])


def prize_badge(h):
    """The running prize on the home screen, across from the wheel button: its icon and the time left."""
    return h.obj("PrizeBadge", h.rect((-130, -610), (200, 190), (1, 1)), children=[
        h.obj("Icon", h.rect((0, 30), (120, 120)), [h.image("Images/Fortuna/Prize0")]),
        h.obj("LeftTime", h.rect((0, -62), (260, 56)), [
            dict(rich(h, "", 40, bold=True), outlineWidth=4, outlineColor=h.CREAM)]),
    ], active=False)


def collection_badge(h, home_pos):
    """The collection jar: the fill rises with the count; pressing it unlocks a face when it is full.
    Drawn at 0.55 of its layout size so that the fill keeps its own numbers (263 wide, 289 full)."""
    return h.obj("Stom", h.rect(home_pos, (300, 340), (0.5, 0)), [
        h.image("Images/Ui/JarBack", raycast=True),
        {"type": "Button", "interactable": False,
         "onClick": [{"target": "GameManager", "type": "Probability", "op": "StomAction"}]},
        {"type": "Animator", "controller": "Stom"}], [
        # The jar's inside (the art's body less its outline): the fill rises from its floor and is
        # clipped there once the count passes the threshold.
        h.obj("Window", h.rect((0, -16), (246, 282)), [{"type": "RectMask2D"}], [
            h.obj("Fill", h.rect((0, -141), (263, 0), pivot=(0.5, 0)), [h.image("Images/Ui/JarFill")])]),
        h.obj("Front", h.stretch(), [h.image("Images/Ui/JarFront")]),
        h.obj("Face", h.rect((0, -10), (150, 150)), [h.image("Images/Faces/0", [1, 1, 1, 0.9])]),
        h.obj("Count", h.rect((0, -230), (520, 100)), [rich(h, "0/250", 76, bold=True)]),
    ], scale=[0.55, 0.55, 1])


def open_panel(h):
    """The new face, celebrated: it pops up over a turning star in a burst of confetti, with a button
    that puts it on at once. Closing by itself after 2.5 s loses nothing: the face stays unlocked and
    the home strip shows where it is."""
    use = h.obj("UseButton", h.rect((0, -330), (470, 130)), [
        h.image("Images/Button", raycast=True),
        {"type": "Button", "guardSeconds": 0.4,
         "onClick": [{"target": "GameManager", "type": "Probability", "op": "UseNewFace"}]},
        {"type": "Animator", "controller": "Pulse"}], [
        h.obj("Caption", h.rect((0, 0), (440, 110)), [h.text("Use it now!", 52, bold=True)])])
    return h.obj("OpenPanel", h.stretch(), [{"type": "AudioSource", "playOnAwake": False}], h.card("New face!", [
        h.obj("Glow", h.rect((0, 40), (440, 440)), [
            h.image("Images/Star", [1, 0.82, 0.3, 0.35]), {"type": "Animator", "controller": "NewFaceGlow"}]),
        h.obj("Confetti", h.rect((0, 120), (0, 0)), [{
            "type": "ParticleSystem", "playOnAwake": True, "looping": False, "duration": 0.45, "maxParticles": 90,
            "rateOverTime": 140, "startLifetime": [0.9, 1.4], "startSpeed": [380, 720], "startSize": [22, 40],
            "startRotation": [0, 360], "rotationSpeed": [-360, 360], "direction": 90, "spread": 150,
            "gravity": [0, -1100], "shapeBox": [200, 40], "sizeOverLifetime": [1, 0.6],
            "colorOverLifetimeStart": [1, 1, 1, 1], "colorOverLifetimeEnd": [1, 1, 1, 0],
            "material": {"mainTexture": "Images/Star", "color": [1, 1, 1, 1]}}]),
        h.obj("Preview", h.rect((0, 40), (340, 340)), [
            h.image("Images/Faces/0"), {"type": "Animator", "controller": "NewFacePop"}]),
        h.obj("Hint", h.rect((0, -212), (760, 70)), [h.text("It is waiting in your characters", 42)]),
        use,
    ]), active=False)


def new_face_controllers():
    return {
        # The new face pops up a little past its size and settles.
        "NewFacePop": {"defaultState": "Pop", "states": [{"name": "Pop", "curves": [
            {"property": "localScale", "keys": [[0, [0.2, 0.2, 1]], [0.22, [1.15, 1.15, 1]], [0.38, [1, 1, 1]]]}]}]},
        # The star behind it turns slowly.
        "NewFaceGlow": {"defaultState": "Turn", "states": [{"name": "Turn", "loop": True, "curves": [
            {"property": "localRotation", "keys": [[0, 0], [8, 360]]}]}]},
    }


def probability(h):
    return {"type": "Probability", "txtSausageCounts": "Canvas/Stom/Count", "slider": "Canvas/Stom/Window/Fill",
            "btnStom": "Canvas/Stom", "stom": "Canvas/Stom", "settingsBtn": "Canvas/Menu/BottomPanel/SettingsButton",
            "openPanel": "Canvas/OpenPanel", "openPreview": "Canvas/OpenPanel/Preview",
            "openSource": "Canvas/OpenPanel", "openClip": "Sound/win",
            "scrollRect": "Canvas/Menu/SkinsStrip", "content": "Canvas/Menu/SkinsStrip/Content"}


def stom_controller():
    # The badge stands still while filling and wobbles once it can be opened.
    return {"defaultState": "StomStay", "states": [
        {"name": "StomStay", "curves": [{"property": "localRotation", "keys": [[0, 0]]}]},
        {"name": "StomGet", "loop": True, "curves": [
            {"property": "localRotation", "keys": [[0, 0], [0.15, 7], [0.45, -7], [0.6, 0], [1.4, 0]]}]}],
        "transitions": [{"from": "StomStay", "to": "StomGet", "trigger": "Get"},
                        {"from": "any", "to": "StomStay", "trigger": "Stay"}]}
