"""Scene pieces for screens of every shape: the bars pinned to the screen's edges, the controls placed
between hooks, the document panel, the how-to-play picture and the result view. tools/make-scenes
imports this module and hands it its small builders (obj, rect, image, text, ...) through `use`.

Layout units: the canvas is 1080 x 1920 on the reference screen and at least that in both directions on
others (the scaler's Expand: the screen is divided by the smaller of its two ratios to 1080 x 1920), so a
4:3 tablet shows 1440 x 1920 units and a 20:9 phone 1080 x 2400.
"""

# Builders of make-scenes, set by use().
B = {}

# The first chain lies flat 64 layout units of the play field below the centre, 64 units thick; the
# field is 10 world units high at 80 field units per world unit, so its lower edge sits at this
# fraction of the screen's height on every screen (the field scales with the height alone).
CHAIN_FLOOR = 0.5 - (64 + 32) / 800.0
BOTTOM_BAR_LIFT = 90      # layout units between the screen's bottom edge and the bottom bar
RESULT_BAR_HEIGHT = 200   # layout units of the bar above the result view
# The share bar's scene value; the capture leaves out the bar as drawn, not a count of pixels from this.
SHARE_SIZE = 1320
DOCUMENTS = "Canvas/Documents"
RIBBON = [0.23, 0.16, 0.12, 1]  # the result ribbon's ink colour, opaque
TAB_SPRITES = ["Images/Skin/Tab", "Images/Skin/TabOff"]  # the shown document's tab, the other one


def use(builders):
    B.update(builders)


def _o(*a, **k):
    return B["obj"](*a, **k)


def _r(*a, **k):
    return B["rect"](*a, **k)


# ---- home screen ------------------------------------------------------------------------------------

def chain_floor_hook():
    """An empty element at the lower edge of the first chain, as a hook for the controls below it."""
    return _o("ChainFloor", _r((0, 0), (0, 0), (0.5, CHAIN_FLOOR)))


# The character's top (its wings) at rest on the home screen, as a share of the screen's height from
# the bottom: it hangs 30 field units above the middle, wings 56 higher, and the field's 800 units are
# the screen's height.
CHARACTER_TOP = 0.5 + (30 + 56) / 800.0


def character_top_hook():
    """An empty element at the top of the resting character, as a hook for the column above it."""
    return _o("CharacterTop", _r((0, 0), (0, 0), (0.5, CHARACTER_TOP)))


def column_spacing(elements, followers):
    # On a tall phone the logo and the best score grow into the band above the character instead of
    # leaving it empty, and the title and the buttons beside them move down with them; on the 9:16
    # phone and wider screens they stand as laid out.
    return {"type": "ColumnSpacing", "elements": ["Canvas/Menu/" + e for e in elements],
            "followers": ["Canvas/Menu/" + e for e in followers],
            "hook": "Canvas/Menu/CharacterTop", "gap": 90, "maxScale": 1.25}


def strip_alignment():
    # The home strip of characters hangs just below the chain, so it never covers the character.
    return {"type": "ConstraintsAlignment", "hook": {"top": "Canvas/Menu/ChainFloor"}, "offset": {"top": 16}}


def start_button_alignment():
    # The start button (and the picker's round button beside it, of the same height) right under the
    # strip of characters, with the caption under it: the column hangs from the chain, so on taller
    # screens the extra room opens above the bottom bar.
    return {"type": "ConstraintsAlignment", "hook": {"top": "Canvas/Menu/SkinsStrip"}, "offset": {"top": 12}}


def press_play_alignment():
    return {"type": "ConstraintsAlignment", "hook": {"top": "Canvas/Menu/StartButton"}, "offset": {"top": 8}}


def bottom_bar_rect():
    return _r((0, BOTTOM_BAR_LIFT), (0, 220), (0, 0), (1, 0), pivot=(0.5, 0))


def bottom_bar():
    return {"type": "ConstraintDevice", "align": "Bottom", "forThisProject": BOTTOM_BAR_LIFT}


def score_bar():
    # The run's score hangs 90 units below the top edge, at its own width.
    return {"type": "ConstraintDevice", "align": "Top", "stretch": False, "forThisProject": -90}


# ---- settings and the documents -----------------------------------------------------------------------

def document_buttons():
    """Two buttons on the settings card that open the documents."""
    items = []
    for i, (name, caption, x) in enumerate((("PrivacyButton", "Privacy policy", -195),
                                           ("TermsButton", "Terms of use", 195))):
        items.append(_o(name, _r((x, -370), (360, 110)), [
            B["image"]("Images/Button", raycast=True),
            B["button"]("Select2", i, target=DOCUMENTS, type_="TextSizeFitter")], [
            _o("Caption", _r((0, 0), (340, 90)), [B["text"](caption, 40, bold=True)])]))
    return items


def _document(index):
    path = "%s/Panel/Card/Frame/Viewport/Content/Doc%d" % (DOCUMENTS, index)
    t = B["text"]("Loading...", 38, align="UpperLeft")
    t["richText"] = True
    t["raycastTarget"] = True  # taps on a link reach the text
    return _o("Doc%d" % index, _r((0, 0), (0, 200), (0, 1), (1, 1), pivot=(0, 1)), [
        t,
        {"type": "ContentSizeFitter", "verticalFit": "PreferredSize"},
        # Legal text reads best ranged left, as printed.
        {"type": "TextHyperlinks", "container": DOCUMENTS, "alignment": "UpperLeft"},
    ], active=index == 0), path


def documents():
    """The document panel: tabs for the two documents over a scrolling text, in a card that fills the
    screen between two hooks at its top and bottom edges."""
    doc0, path0 = _document(0)
    doc1, path1 = _document(1)
    content = _o("Content", _r((0, 0), (0, 200), (0, 1), (1, 1), pivot=(0, 1)), children=[doc0, doc1])
    viewport = _o("Viewport", _r((0, 0), (0, 0), (0, 0), (1, 1), pivot=(0, 1)), [
        B["image"]("", [1, 1, 1, 0], raycast=True),  # takes the drags that scroll
        {"type": "RectMask2D"},
        {"type": "ScrollRect", "content": "%s/Panel/Card/Frame/Viewport/Content" % DOCUMENTS,
         "horizontal": False, "movementType": "Clamped"},
    ], [content])
    # Inside the card: 300 units at the top for the title and the tabs, 50 at the bottom; the paper
    # keeps a margin of 30 around the scrolling text.
    paper = _o("Paper", {"anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
                         "anchoredPosition": [0, -135], "sizeDelta": [-90, -370]}, [B["image"]("", [1, 1, 1, 0.65])])
    frame = _o("Frame", {"anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
                         "anchoredPosition": [0, -135], "sizeDelta": [-150, -430]}, children=[viewport])
    # The tabs look like the character picker's: the shown document's tab is the yellow one.
    tabs = []
    for i, (name, caption, x) in enumerate((("PrivacyTab", "Privacy policy", -205),
                                           ("TermsTab", "Terms of use", 205))):
        tabs.append(_o(name, _r((x, -215), (400, 120), (0.5, 1)), [
            B["image"](TAB_SPRITES[0 if i == 0 else 1], raycast=True),
            B["button"]("Select", i, target=DOCUMENTS, type_="TextSizeFitter")], [
            _o("Caption", _r((0, 0), (370, 90)), [B["text"](caption, 40, bold=True)])]))
    card = _o("Card", _r((0, 0), (900, 1400)), [
        B["image"]("Images/Panel"),
        {"type": "ConstraintFitter", "top": "%s/Panel/TopEdge" % DOCUMENTS,
         "bottom": "%s/Panel/BottomEdge" % DOCUMENTS, "resizeY": True},
    ], [
        # The gloss keeps to the corner, above and beside the title at every card height.
        _o("Gloss", _r((50, -100), (160, 20), (0, 1), pivot=(0, 0.5)), [B["image"]("Images/Ui/Gloss")]),
        _o("Title", _r((0, -108), (760, 100), (0.5, 1)), [B["text"]("Documents", 72, bold=True)]),
        *tabs,
        paper,
        frame,
        _o("Close", _r((-80, -80), (110, 110), (1, 1)),
           [B["image"]("Images/Close", raycast=True),
            B["button"]("Close", target=DOCUMENTS, type_="TextSizeFitter")]),
    ])
    panel = _o("Panel", B["stretch"](), children=[
        _o("Dim", B["stretch"](), [B["image"]("", [0.16, 0.12, 0.2, 0.55], raycast=True)]),
        # The card keeps 100 units to the screen's top and bottom edges.
        _o("TopEdge", _r((0, -50), (0, 100), (0.5, 1))),
        _o("BottomEdge", _r((0, 50), (0, 100), (0.5, 0))),
        card,
    ], active=False)
    return _o("Documents", B["stretch"](), [
        {"type": "TextSizeFitter", "activator": "%s/Panel" % DOCUMENTS,
         "scroll": "%s/Panel/Card/Frame/Viewport" % DOCUMENTS,
         "content": "%s/Panel/Card/Frame/Viewport/Content" % DOCUMENTS, "texts": [path0, path1],
         "tabs": ["%s/Panel/Card/%s" % (DOCUMENTS, n) for n in ("PrivacyTab", "TermsTab")],
         "tabSprites": TAB_SPRITES},
    ], [panel])


# ---- how to play ----------------------------------------------------------------------------------------

def _picture_part(name, sprite, pos, size, color=None):
    # Inside the surface, one unit is the surface's whole width or height.
    # Pictures keep their own shape however the surface is scaled; a plain bar stretches.
    extra = {"preserveAspect": True} if sprite else {}
    return _o(name, _r(pos, size), [B["image"](sprite, color, **extra)])


def how_to_picture():
    """The surface of the how-to panel: a run in miniature, moved by the HowToRun animation. Its
    children are placed in fractions of the surface, whose scale is its size in layout units."""
    chain = _o("Chain", _r((0, 0), (0, 0)), children=[
        _picture_part("Sausage%d" % i, "Images/Food/Sausage", (-0.45 + 0.3 * i, -0.14 + 0.08 * (i % 2)),
                      (0.16, 0.07)) for i in range(5)])
    bee = _o("Bee", _r((-0.12, 0.08), (0, 0)), children=[
        _picture_part("Wings", "Images/Character/Wings", (0, 0.05), (0.075, 0.07)),
        _picture_part("Face", "Images/Faces/0", (0, 0), (0.062, 0.11)),
    ])
    return _o("Surface", _r((0, 0), (1, 1)), [
        B["image"]("Images/Background/0", coverAspect=True),
        {"type": "Animator", "controller": "HowToRun"},
        {"type": "MeshSizeFitter", "fullscreen": "Canvas/HowTo",
         "constraints": [{"rect": "Canvas/HowTo/Stage/Body", "paddingY": 30},
                         {"rect": "Canvas/HowTo/Stage/GotIt", "paddingY": 20}]},
    ], [chain, bee, _picture_part("Frame", "", (0, -0.5), (1, 0.01), [0.23, 0.16, 0.12, 1])])


def how_to():
    """The how-to-play panel (the controller's videoOnStart)."""
    return _o("HowTo", B["stretch"](), [{"type": "PanelCloser"}], [
        _o("Dim", B["stretch"](), [B["image"]("", [1, 0.97, 0.92, 1], raycast=True)]),
        _o("Title", _r((0, -150), (900, 140), (0.5, 1)), [B["text"]("How to play", 96, bold=True)]),
        # The picture is placed from the middle of its parent's height: a stage 400 units taller than
        # the screen lifts it clear of the column below on every shape.
        _o("Stage", {"anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5], "anchoredPosition": [0, 0],
                     "sizeDelta": [0, 400]}, children=[
            how_to_picture(),
            _o("Body", _r((0, 0), (940, 170)), [B["text"](
                "Tap anywhere to flap upwards.\nKeep clear of the food and stay in the sky:\n"
                "every item you pass is a point!", 44)]),
            _o("GotIt", _r((0, 0), (360, 120)), [
                B["image"]("Images/Button", raycast=True),
                B["button"]("Close", target="Canvas/HowTo", type_="PanelCloser")], [
                _o("Caption", _r((0, 0), (340, 100)), [B["text"]("Got it!", 50, bold=True)])]),
        ]),
    ], active=False)


def how_to_controller():
    # The chain slides left by one sausage spacing and starts over, the bee bobs up and down.
    return {"defaultState": "Run", "states": [
        {"name": "Run", "loop": True, "curves": [
            {"path": "Chain", "property": "localPosition", "keys": [[0, [0, 0]], [1.2, [-0.3, 0]]]},
            {"path": "Bee", "property": "localPosition",
             "keys": [[0, [-0.12, 0.08]], [0.3, [-0.12, 0.16]], [0.6, [-0.12, 0.1]], [0.9, [-0.12, 0.18]],
                      [1.2, [-0.12, 0.08]]]}]}]}


# ---- the result view ------------------------------------------------------------------------------------

def result_backdrop():
    """Behind the result panel: the dimmed backdrop of the result view."""
    return _o("BlurPanel", B["stretch"](), [B["image"]("", [0.16, 0.12, 0.2, 0.35])], active=False)


def result_overlay():
    """Over the result panel, clear of its card: a ribbon at the bottom with the run's score (what makes
    the picture worth sharing) and a bar at the top with the share button, which the capture leaves
    out."""
    # Scene rectangles as the bars' devices place them, so that the first frame is already right.
    ribbon = _o("FinallyShot", _r((0, 0), (0, 330), (0, 0), (1, 0), pivot=(0.5, 0)), [
        B["image"]("", RIBBON),
        {"type": "ConstraintDevice", "align": "Bottom"},
    ], [
        _o("Logo", _r((-300, 20), (300, 112)), [B["image"]("Images/Logo")]),
        _o("SsTxtScore", _r((130, 40), (560, 110)), [B["text"]("0 SAUSAGES", 72, B["CREAM"], bold=True)]),
        _o("Challenge", _r((130, -60), (560, 70)), [B["text"]("Can you beat it?", 44, B["CREAM"])]),
    ], active=False)
    bar = _o("BorderFinallyShot", _r((0, 0), (0, RESULT_BAR_HEIGHT), (0, 1), (1, 1), pivot=(0.5, 1)), [
        B["image"]("", [1, 0.85, 0.3, 1]),
        {"type": "ConstraintDevice", "align": "Top", "shareSize": SHARE_SIZE},
    ], [
        _o("Caption", _r((-90, 0), (560, 90)), [B["text"]("Share your run!", 56, bold=True)]),
        # Stands in for the caption a few seconds after a share: "Shared", or where the picture lies.
        _o("SharedNote", _r((-150, 0), (700, 150)), [B["text"]("", 34, bold=True)], active=False),
        _o("ShareButton", _r((300, 0), (150, 150)), [
            B["image"]("Images/Share", raycast=True),
            B["button"]("ShareAction", type_="Share")]),
    ], active=False)
    return [ribbon, bar]


def manager_fields():
    return {"ssTxtScore": "Canvas/FinallyShot/SsTxtScore", "homeBtn": "Canvas/ResultPanel/BtnRefresh"}


def manager_components():
    return [{"type": "Share", "sharedNote": "Canvas/BorderFinallyShot/SharedNote",
             "shareCaption": "Canvas/BorderFinallyShot/Caption"}]
