"""The skin pieces of the game scene, for tools/make-scenes: the ready-made characters, the picker with
its two tabs, the home screen's strip, the character editor with its part templates, and the store list.

Units: the interface is laid out in canvas units of the 1080 x 1920 reference screen. A skin root and
its parts use one unit system of their own (a face is 400 units wide); the editor shows it at scale 1
and the play area (Field/MySkins) at PLAY_SCALE, so that a custom face is as big as a ready-made one.
"""

import skin_art  # beside this module: the parts' pictures and their sizes

READY_COUNT = 24
PLAY_SCALE = 0.18            # skin units -> field layout units: a round face is 72 field units
FACE_PLAY = 400 * PLAY_SCALE
CATEGORIES = ["Faces", "Hairs", "Eyes", "Eyesbrow", "Accessories"]
TAB_CAPTIONS = ["Face", "Hair", "Eyes", "Brows", "Extras"]

# The part templates. Faces 1 to 10 are round, faces 0 and 11 up are wide; hairs from 10 up are the
# ones that widen on wide faces.
FACE_COUNT = 14
HAIR_COUNT = 14
EYES_COUNT = 8
BROWS_COUNT = 6
# Accessory kinds by number: hats 0 to 5 and 7 to 10, glasses 6 and 11, a moustache, a beard, a flower.
ACCESSORY_KINDS = ["Hat"] * 6 + ["Glass"] + ["Hat"] * 4 + ["Glass", "Mustache", "Beard", "Other"]
FULL_HATS = (0, 1, 2, 5, 10)   # cover the hair
ACCESSORY_SIZES = {"Hat": (480, 300), "SmallHat": (220, 160), "Glass": (340, 140), "Mustache": (230, 90),
                   "Beard": (340, 220), "Other": (130, 130)}


def is_wide(face):
    return face == 0 or face >= 11


def ready_character(m, i):
    c = m.character()
    c["name"] = "Player%d" % i
    c["components"][0]["forPlayers"] = ["Field/forPlayer%d" % i]
    c["children"][1]["components"][0]["sprite"] = "Images/Faces/%d" % i
    if i != 0:
        c["active"] = False
    return c


def companions(m):
    out = []
    for i in range(READY_COUNT):
        out.append(m.obj("forPlayer%d" % i, m.rect((m.PLAYER_X, 30), (0, 0)), children=[
            m.obj("Shadow", m.rect((0, -62), (90, 20)), [m.image("Images/Character/Shadow", [1, 1, 1, 0.5])])],
            active=False))
    return out


def play_area(m):
    """Field/StandartSkins holds the ready-made characters, Field/MySkins the custom ones; only the kind
    in use is shown, so only one character ever takes part in a run."""
    return [
        m.obj("StandartSkins", m.rect((0, 0), (0, 0)), children=[ready_character(m, i) for i in range(READY_COUNT)]),
        m.obj("MySkins", m.rect((0, 0), (0, 0)), active=False, scale=[PLAY_SCALE, PLAY_SCALE, 1]),
    ]


def bindings(*ops):
    return {"type": "Button", "onClick": [dict(target=t, type=ty, op=op, **({"arg": a} if a is not None else {}))
                                          for t, ty, op, a in ops]}


def gm(op, arg=None):
    return ("GameManager", "GameManager", op, arg)


def cs(op, arg=None):
    return ("GameManager", "CreateSkin", op, arg)


def panel(path, op):
    return (path, "SkinPanel", op, None)


def entry(m, i, size, layout=False, pos=(0, 0)):
    """A ready-made entry: its own image is the highlight, child 2 the marker (kept on entry 0 only)."""
    comps = [m.image("Images/Skin/TileGlow"), bindings(gm("SkinAction", i))]
    if layout:
        comps.append({"type": "LayoutElement", "preferredWidth": size, "preferredHeight": size})
    inner = size * 0.86
    return m.obj("Element (%d)" % i, m.rect(pos, (size, size)), comps, [
        m.obj("Back", m.rect((0, 0), (inner, inner)), [m.image("Images/Skin/Tile", raycast=True)]),
        m.obj("Face", m.rect((0, 0), (inner * 0.8, inner * 0.8)), [m.image("Images/Faces/%d" % i)]),
        m.obj("Marker", m.rect((size * 0.34, size * 0.34), (size * 0.32, size * 0.32)), [m.image("Images/Star")]),
    ])


ENTRY = 150  # picker and strip entries share one size, so their pictures share one raster


STRIP = "Canvas/Menu/SkinsStrip"


def mine_entry(m, size):
    """The strip's first entry: the player's own character, once there is one (HomeStripMine)."""
    inner = size * 0.86
    return m.obj("Mine", m.rect((0, 0), (size, size)), [
        m.image("Images/Skin/TileGlow"), bindings((STRIP, "HomeStripMine", "Select", None)),
        {"type": "LayoutElement", "preferredWidth": size, "preferredHeight": size},
    ], [
        m.obj("Back", m.rect((0, 0), (inner, inner)), [m.image("Images/Skin/EntryTile", raycast=True)]),
        m.obj("Character", m.rect((0, 0), (inner, inner)), [{"type": "RectMask2D"}]),
    ], active=False)


def home_strip(m):
    size = ENTRY
    content = m.obj("Content", m.rect((0, 0), (0, 0), (0, 0), (0, 1), pivot=(0, 0.5)), [
        {"type": "HorizontalLayoutGroup", "spacing": 14, "padding": [16, 16, 0, 0], "childAlignment": "MiddleLeft",
         "childControlWidth": False, "childControlHeight": False},
        {"type": "ContentSizeFitter", "horizontalFit": "PreferredSize"},
    ], [mine_entry(m, size)] + [entry(m, i, size, layout=True) for i in range(READY_COUNT)])
    return m.obj("SkinsStrip", m.rect((0, 620), (1000, 164), (0.5, 0)), [
        m.image("Images/Skin/Shelf", raycast=True), {"type": "RectMask2D"},
        {"type": "ScrollRect", "content": "./Content", "horizontal": True, "vertical": False,
         "movementType": "Elastic"},
        m.layout_scenes.strip_alignment(),
        {"type": "HomeStripMine", "entry": STRIP + "/Content/Mine", "holder": STRIP + "/Content/Mine/Character"},
    ], [content])


def open_button(m):
    return m.obj("SkinsButton", m.rect((-390, 470), (150, 150), (0.5, 0)), [
        m.image("Images/Skin/Open", raycast=True),
        bindings(gm("OpenCloseSelectFacesAction", 0), panel("Canvas/OpenSkin", "Open")),
        m.layout_scenes.start_button_alignment(),
    ])


def tab(m, name, pos, op_arg, caption):
    return m.obj(name, m.rect(pos, (400, 120)), [m.image("Images/Skin/TabOff", raycast=True),
                                                 bindings(gm("SwitchSkins", op_arg))], [
        m.obj("Glow", m.rect((0, 0), (400, 120)), [m.image("Images/Skin/Tab")]),
        m.obj("Caption", m.rect((0, 0), (380, 100)), [m.text(caption, 48, bold=True)]),
    ])


# The ready-made grid's view, between the tabs and the hint: every row fits in it whole, so no row is
# ever cut in half above the hint (it still scrolls, should the catalogue grow).
GRID_RECT = ((0, -20), (900, 990))
GRID_ROW_GAP = 12


def ready_grid(m):
    cols, size, gap = 4, ENTRY, 20
    rows = (READY_COUNT + cols - 1) // cols
    rows_height = rows * size + (rows - 1) * GRID_ROW_GAP
    pad = max(GRID_ROW_GAP, (GRID_RECT[1][1] - rows_height) / 2)
    height = rows_height + 2 * pad
    items = []
    for i in range(READY_COUNT):
        r, c = divmod(i, cols)
        x = (c - (cols - 1) / 2) * (size + gap)
        y = -(pad + size / 2 + r * (size + GRID_ROW_GAP))
        items.append(entry(m, i, size, pos=(x, y)))
        items[-1]["rect"]["anchorMin"] = items[-1]["rect"]["anchorMax"] = [0.5, 1]
    content = m.obj("Content", m.rect((0, 0), (880, height), (0.5, 1), pivot=(0.5, 1)), children=items)
    return m.obj("ReadyGrid", m.rect(*GRID_RECT), [
        m.image("", [1, 1, 1, 0], raycast=True), {"type": "RectMask2D"},
        {"type": "ScrollRect", "content": "./Content", "horizontal": False, "vertical": True},
    ], [content])


def store_list(m):
    content = m.obj("List", m.rect((0, 0), (0, 0), (0, 0), (0, 1), pivot=(0, 0.5)), [
        {"type": "HorizontalLayoutGroup", "spacing": 20, "padding": [20, 20, 0, 0], "childAlignment": "MiddleLeft",
         "childControlWidth": False, "childControlHeight": False},
        {"type": "ContentSizeFitter", "horizontalFit": "PreferredSize"},
    ], [m.obj("End", m.rect((0, 0), (20, 300)), [{"type": "LayoutElement", "preferredWidth": 20,
                                                   "preferredHeight": 300}], active=False)])
    return m.obj("StoreView", m.rect((0, 220), (900, 380)), [
        m.image("Images/Skin/Strip", raycast=True), {"type": "RectMask2D"},
        {"type": "ScrollRect", "content": "./List", "horizontal": True, "vertical": False},
    ], [content])


def my_page(m):
    return m.obj("MyPage", m.rect((0, 0), (900, 1000)), children=[
        store_list(m),
        m.obj("NewSkin", m.rect((-170, -130), (360, 130)), [m.image("Images/Button", raycast=True),
                                                           bindings(cs("NewSkin"))], [
            m.obj("Caption", m.rect((0, 0), (400, 110)), [m.text("+ New", 56, bold=True)])]),
        m.obj("Delete", m.rect((250, -130), (300, 130)), [m.image("Images/Skin/Delete", raycast=True),
                                                          bindings(panel(CONFIRM, "Open"))], [
            m.obj("Caption", m.rect((0, 0), (280, 110)), [m.text("Delete", 50, bold=True, color="#ffffff")])],
              active=False),
        m.obj("Hint", m.rect((0, -300), (860, 80)), [m.text("Tap a character to fly with it", 44)]),
    ], active=False)


def hex_colour(text):
    return [int(text[i:i + 2], 16) / 255 for i in (1, 3, 5)] + [1]


def rounded(m, name, size, radius, colour, disc):
    """A rounded rectangle of plain quads and four small discs: a big card this way costs no
    full-size raster (one would take tens of milliseconds to make)."""
    w, h = size
    c = hex_colour(colour)
    parts = [m.obj("Wide", m.rect((0, 0), (w, h - 2 * radius)), [m.image("", c)]),
             m.obj("Tall", m.rect((0, 0), (w - 2 * radius, h)), [m.image("", c)])]
    for k, (sx, sy) in enumerate(((-1, -1), (-1, 1), (1, -1), (1, 1))):
        parts.append(m.obj("Corner%d" % k, m.rect((sx * (w / 2 - radius), sy * (h / 2 - radius)), (2 * radius, 2 * radius)),
                           [m.image(disc, c)]))
    return m.obj(name, m.rect((0, 0), (0, 0)), children=parts)


def card(m, size):
    w, h = size
    return m.obj("Card", m.rect((0, 0), size), children=[
        # One disc picture per corner size, so that each keeps a single raster.
        rounded(m, "Edge", (w, h), 48, "#3b2a1f", "Images/Skin/Dot"),
        rounded(m, "Fill", (w - 16, h - 16), 40, "#fff6e3", "Images/Skin/Disc"),
    ])


def no_skins(m):
    """The custom tab before any custom character exists: it covers the ready-made grid, which stays
    in place underneath, and offers the editor."""
    return m.obj("NoSkins", m.rect(*GRID_RECT), [m.image("", hex_colour("#fff6e3"), raycast=True)], [
        m.obj("Face", m.rect((0, 200), (260, 260)), [m.image("Images/Skin/Open", preserveAspect=True)]),
        m.obj("Notice", m.rect((0, -20), (820, 160)), [m.text("No characters of your own yet.\nMake one!", 56)]),
        m.obj("NewSkin", m.rect((0, -220), (360, 130)), [m.image("Images/Button", raycast=True),
                                                        bindings(cs("NewSkin"))], [
            m.obj("Caption", m.rect((0, 0), (340, 100)), [m.text("+ New", 56, bold=True)])]),
    ], active=False)


CONFIRM = "Canvas/OpenSkin/ConfirmDelete"


def confirm_delete(m):
    """Delete asks first: a small card over the picker. Its buttons wait out the panels' guard, the dim
    around it takes stray taps, and Escape keeps the character; only the red button deletes."""
    def guarded(*ops):
        b = bindings(*ops)
        b["guardSeconds"] = m.scene_feel.PANEL_GUARD
        return b
    return m.obj("ConfirmDelete", m.stretch(), [
        {"type": "SkinPanel"},
        {"type": "KeyPanel", "closeButton": CONFIRM + "/Keep"},
    ], [
        m.obj("Dim", m.stretch(), [m.image("", [0.16, 0.12, 0.2, 0.45], raycast=True)]),
        card(m, (820, 520)),
        m.obj("Question", m.rect((0, 110), (760, 200)), [m.text("Delete this character?\nThis cannot be undone.", 52,
                                                               bold=True)]),
        m.obj("Keep", m.rect((-190, -140), (320, 130)), [m.image("Images/Button", raycast=True),
                                                        guarded(panel(CONFIRM, "Close"))],
              [m.obj("Caption", m.rect((0, 0), (300, 100)), [m.text("Keep", 52, bold=True)])]),
        m.obj("Delete", m.rect((190, -140), (300, 130)), [m.image("Images/Skin/Delete", raycast=True),
                                                         guarded(cs("DeleteSkin", 0), panel(CONFIRM, "Close"))],
              [m.obj("Caption", m.rect((0, 0), (280, 100)), [m.text("Delete", 50, bold=True, color="#ffffff")])]),
    ], active=False)


def picker(m):
    return m.obj("OpenSkin", m.stretch(), [{"type": "SkinPanel"}], [
        m.obj("Dim", m.stretch(), [m.image("", [0.16, 0.12, 0.2, 0.55], raycast=True)]),
        card(m, (980, 1560)),
        m.obj("Title", m.rect((0, 680), (760, 110)), [m.text("Characters", 84, bold=True)]),
        tab(m, "TabReady", (-215, 545), 1, "Ready-made"),
        tab(m, "TabMine", (215, 545), 0, "My own"),
        ready_grid(m),
        m.obj("ReadyHint", m.rect((0, -560), (860, 70)), [m.text("Tap a character to fly with it", 44)]),
        my_page(m),
        no_skins(m),
        m.obj("Done", m.rect((200, -680), (360, 130)), [m.image("Images/Skin/Ok", raycast=True),
                                                       bindings(gm("DoneSkinAction"), panel("Canvas/OpenSkin", "Close"))],
              [m.obj("Caption", m.rect((0, 0), (340, 100)), [m.text("Fly!", 56, bold=True, color="#ffffff")])]),
        m.obj("Cancel", m.rect((-200, -680), (360, 130)), [m.image("Images/Button", raycast=True),
                                                          bindings(gm("OpenCloseSelectFacesAction", 1),
                                                                   panel("Canvas/OpenSkin", "Close"))],
              [m.obj("Caption", m.rect((0, 0), (340, 100)), [m.text("Back", 56, bold=True)])]),
        confirm_delete(m),
    ], active=False)


# ---- the editor ---------------------------------------------------------------------------------------

def part_art(category, i):
    folder = {"Faces": "Faces", "Hairs": "Hairs", "Eyes": "Eyes", "Eyesbrow": "Brows", "Accessories": "Accessories"}
    return "Images/Skin/%s/%d" % (folder[category], i)


def part_button(m, category, i, pos):
    icon = [m.image(part_art(category, i), preserveAspect=True)]
    kids = [m.obj("Icon", m.rect((0, 0), (140, 140)), icon)]
    r = m.rect(pos, (170, 170), (0.5, 1))
    return m.obj("Part (%d)" % i, r, [m.image("Images/Skin/Part", raycast=True), bindings(cs("Instantiate", i))], kids)


def page(m, c, count):
    cols, size, gap = 5, 170, 14
    rows = (count + cols - 1) // cols
    items = []
    for i in range(count):
        r, col = divmod(i, cols)
        items.append(part_button(m, CATEGORIES[c], i, ((col - 2) * (size + gap), -(gap + size / 2 + r * (size + gap)))))
    return m.obj(CATEGORIES[c], m.rect((0, 0), (920, rows * (size + gap) + gap), (0.5, 1), pivot=(0.5, 1)),
                 children=items, active=c == 0)


def slider(m, name, pos, caption, arg):
    return m.obj(name, m.rect(pos, (440, 130)), children=[
        m.obj("Caption", m.rect((0, 40), (420, 60)), [m.text(caption, 42, bold=True)]),
        m.obj("Slider", m.rect((0, -25), (400, 56)), [
            {"type": "Slider", "minValue": 0.5, "maxValue": 1.3, "value": 0.85,
             "fillRect": "./FillArea/Fill", "handleRect": "./HandleArea/Handle",
             "onValueChanged": [{"target": "GameManager", "type": "CreateSkin", "op": "SliderOnValueChanged",
                                 "arg": arg}]},
        ], [
            m.obj("Track", m.stretch(), [m.image("Images/Ui/Bar", raycast=True)]),
            m.obj("FillArea", m.stretch(), children=[m.obj("Fill", m.stretch(), [m.image("Images/Ui/BarFill")])]),
            m.obj("HandleArea", m.rect((0, 0), (-56, 0), (0, 0), (1, 1)), children=[
                m.obj("Handle", m.rect((0, 0), (76, 76)), [m.image("Images/Ui/Badge", raycast=True)])]),
        ]),
    ], active=False)


def editor(m):
    tabs = []
    for c in range(5):
        tabs.append(m.obj("Tab%d" % c, m.rect(((c - 2) * 188, 700), (176, 150)), [
            m.image("Images/Skin/PageTabOff", raycast=True), bindings(cs("NavigateAction", c))], [
            m.obj("Icon", m.rect((0, 14), (90, 90)), [m.image("Images/Skin/Icon/" + CATEGORIES[c], preserveAspect=True)]),
            m.obj("Caption", m.rect((0, -48), (170, 50)), [m.text(TAB_CAPTIONS[c], 34, bold=True)]),
        ]))
    counts = [FACE_COUNT, HAIR_COUNT, EYES_COUNT, BROWS_COUNT, len(ACCESSORY_KINDS)]
    pages = m.obj("Pages", m.rect((0, -585), (940, 430)), [
        m.image("Images/Skin/PagesBack", raycast=True), {"type": "RectMask2D"},
        {"type": "ScrollRect", "content": "./Faces", "horizontal": False, "vertical": True},
    ], [page(m, c, counts[c]) for c in range(5)])
    return m.obj("Editor", m.stretch(), children=[
        m.obj("Back", m.stretch(), [m.image("", [1, 0.97, 0.92, 1], raycast=True)]),
        m.obj("Title", m.rect((0, 860), (900, 100)), [m.text("Make a character", 72, bold=True)]),
    ] + tabs + [
        slider(m, "EyesSize", (-240, 500), "Eye size", 0),
        slider(m, "BrowsSize", (240, 500), "Brow size", 1),
        m.obj("Stage", m.rect((0, 20), (720, 720)), [m.image("Images/Skin/Stage")]),
        # The preview sits at the middle of the screen: a saved character keeps this world position.
        m.obj("Preview", m.rect((0, 0), (600, 600))),
        pages,
        m.obj("Cancel", m.rect((-230, -880), (360, 130)), [m.image("Images/Button", raycast=True),
                                                          bindings(cs("CancelSkin"))],
              [m.obj("Caption", m.rect((0, 0), (340, 100)), [m.text("Cancel", 52, bold=True)])]),
        m.obj("Save", m.rect((230, -880), (360, 130)), [m.image("Images/Skin/Ok", raycast=True),
                                                       bindings(cs("InstantiateSavingSkin"))],
              [m.obj("Caption", m.rect((0, 0), (340, 100)), [m.text("Save", 52, bold=True, color="#ffffff")])]),
        m.obj("FailMessage", m.rect((0, -300), (820, 130)), [m.image("Images/Skin/Toast")], [
            m.obj("Caption", m.rect((0, 0), (800, 110)), [m.text("Pick eyes and eyebrows first!", 48, bold=True,
                                                                  color="#ffffff")])], active=False),
    ], active=False)


# ---- part templates ------------------------------------------------------------------------------------

def v3(x, y):
    return [x, y, 0]


def face_template(m, i):
    wide = is_wide(i)
    w, h = (600, 420) if wide else (400, 400)
    top = h / 2
    k = 400 / FACE_PLAY   # field units of a ready-made character -> skin units
    self_skin = {"type": "SelfSkin", "id": i, "category": "Faces", "position": v3(0, 0),
                 "eyesPosition": v3(0, 10), "eyesbrowPosition": v3(0, 88), "hatPosition": v3(0, top + 120),
                 "glassPosition": v3(0, 10), "mustachePosition": v3(0, -72), "beardPosition": v3(0, -130),
                 "otherPosition": v3(150, 150)}
    return m.obj("Face%d" % i, m.rect((0, 0), (w, h)), [
        self_skin,
        {"type": "Player"},
        {"type": "Rigidbody2D", "simulated": False, "bodyType": "Static", "gravityScale": 0.3, "drag": 2,
         "constraints": ["freezePositionX", "freezeRotation"], "interpolation": "Interpolate"},
        {"type": "PolygonCollider2D", "paths": [m.octagon(30 * k)]},
        {"type": "AudioSource", "clip": "Sound/jump", "playOnAwake": False},
    ], [
        m.obj("Wings", m.rect((0, h * 0.3), (w * 1.2, h * 0.65)), [m.image("Images/Character/Wings")]),
        m.obj("Body", m.rect((0, 0), (w, h)), [m.image(part_art("Faces", i)), {"type": "Animator", "controller": "Face"}]),
        # The bot's sensor, where the ready-made characters have theirs: a strip just under and ahead.
        m.obj("Sensor", m.rect((120 * k, -40 * k), (120 * k, 20 * k)), [
            {"type": "AI"}, {"type": "BoxCollider2D", "size": [120 * k, 20 * k], "isTrigger": True}], active=False),
    ])


def hair_template(m, i):
    w, h = skin_art.hair_size(i)
    bottom = -10 if i >= 10 else 0  # see skin_art.hair_size: every crown at HAIR_CROWN
    return m.obj("Hair%d" % i, m.rect((0, 0), (w, h)), [
        m.image(part_art("Hairs", i)), {"type": "SelfSkin", "id": i, "category": "Hairs",
                                        "position": v3(0, bottom + h / 2), "sizeDeltaX": w}])


def eyes_template(m, i):
    return m.obj("Eyes%d" % i, m.rect((0, 0), (260, 120)), [
        m.image(part_art("Eyes", i)), {"type": "SelfSkin", "id": i, "category": "Eyes"}])


def brows_template(m, i):
    return m.obj("Brows%d" % i, m.rect((0, 0), (280, 70)), [
        m.image(part_art("Eyesbrow", i)), {"type": "SelfSkin", "id": i, "category": "Eyesbrow"}])


def accessory_template(m, i):
    kind = ACCESSORY_KINDS[i]
    small = kind == "Hat" and i not in FULL_HATS
    size = ACCESSORY_SIZES["SmallHat" if small else kind]
    comps = [m.image(part_art("Accessories", i)),
             {"type": "SelfSkin", "id": i, "category": "Accessories", "accessories": kind}]
    kids = []
    if i == 1:
        # The beanie's bobble hangs on a short rope; the store shortens it in its small previews. Its
        # body stays out of the simulation, so it moves with the character instead of lagging behind.
        kids.append(m.obj("Bobble", m.rect((0, 118), (90, 90)), [
            m.image("Images/Skin/Bobble"),
            {"type": "Rigidbody2D", "simulated": False, "bodyType": "Dynamic"},
            {"type": "DistanceJoint2D", "autoConfigureDistance": False, "distance": 0.2, "maxDistanceOnly": True},
        ]))
    # A hat's pivot is where it meets the head: full hats come down over the top of the head, small
    # ones sit on the hair (or, without hair, on the head).
    pivot = (0.5, 0.62) if kind == "Hat" and not small else (0.5, 0.3) if small else (0.5, 0.5)
    pos = (150, 170) if kind == "Other" else (0, 0)
    return m.obj("Accessory%d" % i, m.rect(pos, size, pivot=pivot), comps, kids)


def skin_root(m):
    return m.obj("SkinRoot", m.rect((0, 0), (600, 600)), children=[
        m.obj(name, m.rect((0, 0), (0, 0))) for name in ["Face", "Hairs", "Eyes", "Eyesbrow", "Accessories"]])


def store_entry(m):
    """A store entry: its own image is the highlight, child 0 holds the preview."""
    return m.obj("StoreEntry", m.rect((0, 0), (210, 260)), [
        m.image("Images/Skin/EntryGlow"), {"type": "Button"},
        {"type": "LayoutElement", "preferredWidth": 210, "preferredHeight": 260}], [
        m.obj("Preview", m.rect((0, 0), (184, 234)), [m.image("Images/Skin/EntryTile", raycast=True)]),
    ])


def templates(m):
    return m.obj("SkinTemplates", m.rect((0, 0), (0, 0)), children=[
        skin_root(m), store_entry(m),
        m.obj("Faces", children=[face_template(m, i) for i in range(FACE_COUNT)]),
        m.obj("Hairs", children=[hair_template(m, i) for i in range(HAIR_COUNT)]),
        m.obj("Eyes", children=[eyes_template(m, i) for i in range(EYES_COUNT)]),
        m.obj("Eyesbrow", children=[brows_template(m, i) for i in range(BROWS_COUNT)]),
        m.obj("Accessories", children=[accessory_template(m, i) for i in range(len(ACCESSORY_KINDS))]),
    ], active=False)


def interface_pieces(m):
    """Objects for the interface canvas, after the menu."""
    return [picker(m), editor(m), templates(m)]


def menu_pieces(m):
    return [home_strip(m), open_button(m)]


def manager_fields():
    """The controller's skin fields."""
    grid = ["Canvas/OpenSkin/ReadyGrid/Content/Element (%d)" % i for i in range(READY_COUNT)]
    strip = ["Canvas/Menu/SkinsStrip/Content/Element (%d)" % i for i in range(READY_COUNT)]
    return {
        "Skins": ["Field/StandartSkins/Player%d" % i for i in range(READY_COUNT)],
        "SkinsElements": grid, "SkinsElementsHome": strip,
        "SkinsSubscribe": [0] * READY_COUNT, "SkinsSimple": [0] * READY_COUNT,
        "standartSkins": "Field/StandartSkins", "mySkins": "Field/MySkins",
        "skinTypeObjs": ["Canvas/OpenSkin/ReadyGrid", "Canvas/OpenSkin/ReadyHint", "Canvas/OpenSkin/MyPage"],
        "buttonSwitchImages": ["Canvas/OpenSkin/TabMine/Glow", "Canvas/OpenSkin/TabReady/Glow"],
        "skinStoreDelete": "Canvas/OpenSkin/MyPage/Delete",
        "noSkinsFound": ["Canvas/OpenSkin/NoSkins"],
        "player": "Field/StandartSkins/Player0",
    }


def warmup():
    """Rasterises the end-of-run panels ahead of their first showing while the home screen waits, then the
    wheel while its button calls with a badge (the likeliest first tap), and the picker, the editor, the settings
    and the documents once the home screen comes to rest (or as one of them opens)."""
    return {"type": "PanelWarmup", "panels": ["Canvas/GameOverPanel", "Canvas/ContinuePanel", "Canvas/ResultPanel"],
            "panelsSoon": ["Wheel/FortunaScreen"], "soonWhile": "Canvas/Menu/FortuneButton/Ready",
            "panelsAtRest": ["Canvas/OpenSkin", "Canvas/Editor", "Canvas/SkinTemplates", "Canvas/Settings",
                             "Canvas/Documents/Panel"],
            "leaveOut": ["Canvas/Documents/Panel/Card/Frame"]}


def create_skin():
    t = "Canvas/SkinTemplates/"
    return {
        "type": "CreateSkin",
        "contents": ["Canvas/Editor/Pages/" + c for c in CATEGORIES],
        "scrollViewContent": "Canvas/Editor/Pages",
        "navBtns": ["Canvas/Editor/Tab%d" % c for c in range(5)],
        "navBtnsSprites": ["Images/Skin/PageTab", "Images/Skin/PageTabOff"],
        "partSprites": ["Images/Skin/PartOn", "Images/Skin/Part"],
        "rightNav": ["Canvas/Editor/EyesSize", "Canvas/Editor/BrowsSize"],
        "eyesSlider": "Canvas/Editor/EyesSize/Slider", "eyesbrowSlider": "Canvas/Editor/BrowsSize/Slider",
        "facesPrfbs": [t + "Faces/Face%d" % i for i in range(FACE_COUNT)],
        "hairsPrfbs": [t + "Hairs/Hair%d" % i for i in range(HAIR_COUNT)],
        "eyesPrfbs": [t + "Eyes/Eyes%d" % i for i in range(EYES_COUNT)],
        "eyesbrowPrfbs": [t + "Eyesbrow/Brows%d" % i for i in range(BROWS_COUNT)],
        "accessoriesPrfbs": [t + "Accessories/Accessory%d" % i for i in range(len(ACCESSORY_KINDS))],
        "skinPrfb": t + "SkinRoot", "skinsParent": "Canvas/Editor/Preview",
        "disableObjs": ["Canvas/OpenSkin", "Canvas/Menu"], "enableObjs": ["Canvas/Editor"],
        "failMessage": "Canvas/Editor/FailMessage",
        "skinStorePrfb": t + "StoreEntry", "skinsStoreParent": "Canvas/OpenSkin/MyPage/StoreView/List",
        "skinsParentPlay": "Field/MySkins", "lastSibling": "Canvas/OpenSkin/MyPage/StoreView/List/End",
    }
