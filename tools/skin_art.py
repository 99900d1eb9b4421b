"""The skin pictures for tools/make-art: twelve more ready-made faces (Faces/12 to 23) and the
character editor's parts (Skin/...): face bases without eyes, hairs, eyes, eyebrows, accessories, and
the picker's tiles, tabs and buttons. Same flat style and SVG subset as the rest of the art.

Part pictures are drawn at the size of their template in the scene (skin units), so nothing stretches.
"""
import math


def draw_all(a):
    ready_faces(a)
    face_bases(a)
    hairs(a)
    eyes(a)
    brows(a)
    accessories(a)
    ui(a)


# ---- twelve more ready-made faces (220 x 220, like the first twelve) --------------------------------

READY = [  # body, shade, eyes, mouth, extra
    ("#ffe08a", "#e8b84a", "round", "smile", "sprout"),
    ("#a0e7ff", "#5bb8df", "big", "o", "ears"),
    ("#ffb0a0", "#e07b6a", "happy", "open", "freckles"),
    ("#c8b6ff", "#9a82e0", "round", "cat", "horns"),
    ("#9df2b4", "#5cc27a", "sleepy", "smile", "leaf"),
    ("#ffd0ec", "#e89cc6", "big", "tongue", "bow"),
    ("#ffcf7a", "#e59f2e", "happy", "grin", "stripes"),
    ("#b9ecf0", "#72c3cb", "round", "open", "antenna"),
    ("#f4f0e8", "#c9c0b6", "big", "cat", "spots"),
    ("#ff9c9c", "#d95f5f", "sleepy", "o", "crown"),
    ("#d7f59a", "#9ccc48", "round", "grin", "ears"),
    ("#9fb8ff", "#6a86e0", "happy", "tongue", "star"),
]


def ready_faces(a):
    CX, CY, R = a.CX, a.CY, a.R
    for n, (fill, shade, eye, mouth, extra) in enumerate(READY):
        s = a.Svg(220, 220)
        if extra == "ears":
            for sgn in (-1, 1):
                s.add(a.circle(CX + sgn * 62, CY - 60, 24, fill, sw=a.SW))
                s.add(a.circle(CX + sgn * 62, CY - 60, 11, "#ffffff", stroke=None, fill_opacity=0.6))
        if extra == "horns":
            for sgn in (-1, 1):
                s.add(a.polygon([(CX + sgn * 30, CY - 72), (CX + sgn * 56, CY - 112), (CX + sgn * 60, CY - 62)],
                                "#fff1c6", sw=4))
        if extra == "antenna":
            s.add(a.line(CX, CY - R, CX, CY - R - 20, a.INK, 5))
            s.add(a.circle(CX, CY - R - 24, 9, a.RED, sw=4))
        if extra == "sprout":
            s.add(a.path(["M", (CX, CY - R + 2), "Q", (CX + 4, CY - R - 16, CX - 6, CY - R - 24)], "none", a.INK, 5))
            s.add(a.ellipse(CX + 14, CY - R - 22, 16, 8, a.GREEN, sw=4,
                            transform="rotate(-20 %d %d)" % (CX + 14, CY - R - 22)))
        s.add(a.body(fill, shade, fluffy=extra == "spots"))
        if extra == "stripes":
            s.add(a.path(a.band_d(CX, CY, R - 2.5, CY - 64, CY - 52), "#ffffff", stroke=None, fill_opacity=0.5))
        if extra == "freckles":
            for dx in (-58, -48, -62, 48, 58, 52):
                s.add(a.circle(CX + dx, CY + 20 + (dx % 3) * 3, 2.6, "#b3554a", stroke=None))
        if extra == "spots":
            for x, y, r in ((CX + 40, CY - 40, 12), (CX - 48, CY + 30, 9)):
                s.add(a.circle(x, y, r, "#3b2a1f", stroke=None, fill_opacity=0.25))
        if extra == "leaf":
            s.add(a.ellipse(CX + 50, CY - 70, 20, 9, a.GREEN_DARK, sw=4, transform="rotate(-35 %d %d)" % (CX + 50, CY - 70)))
        if extra == "bow":
            s.add(a.polygon([(CX + 30, CY - 74), (CX + 70, CY - 96), (CX + 66, CY - 56)], a.PINK_DARK, sw=4))
            s.add(a.polygon([(CX + 30, CY - 74), (CX - 4, CY - 100), (CX + 2, CY - 60)], a.PINK_DARK, sw=4))
            s.add(a.circle(CX + 30, CY - 76, 9, a.PINK, sw=4))
        if extra == "crown":
            s.add(a.polygon([(CX - 40, CY - 70), (CX - 44, CY - 112), (CX - 20, CY - 88), (CX, CY - 118),
                             (CX + 20, CY - 88), (CX + 44, CY - 112), (CX + 40, CY - 70)], a.YELLOW, sw=4.5))
        if extra == "star":
            s.add(a.polygon(a.star_points(CX - 56, CY - 56, 16, 7), a.YELLOW, sw=4))
        if eye == "round":
            s.add(a.eyes_round(1.0))
        elif eye == "big":
            s.add(a.eyes_big(a.EYE_Y, 0))
        elif eye == "happy":
            s.add(a.eye_happy(a.EYE_L, a.EYE_Y), a.eye_happy(a.EYE_R, a.EYE_Y))
        else:
            s.add(a.eye_sleepy(a.EYE_L, a.EYE_Y + 4), a.eye_sleepy(a.EYE_R, a.EYE_Y + 4))
        s.add(a.cheeks(138))
        s.add({"smile": lambda: a.mouth_smile(142, 16), "o": lambda: a.mouth_o(146), "open": lambda: a.mouth_open(138, 18, 24),
               "cat": lambda: a.mouth_cat(142), "tongue": lambda: a.mouth_tongue(140), "grin": lambda: a.mouth_grin(136)}[mouth]())
        a.save("Faces/%d" % (12 + n), s)


# ---- editor parts ------------------------------------------------------------------------------------

BASES = ["#ffd23f", "#ffb3d1", "#7fe0c1", "#5ec4f2", "#ff9f43", "#b78cf2", "#ff7f7f", "#f7f3ee",
         "#5fd0c8", "#b5e550", "#c68a5a", "#ffc4a3", "#a0e7ff", "#ffe08a"]
SHADES = ["#e8a317", "#e872a8", "#3fbf98", "#2f98cf", "#e07b1a", "#8c61d1", "#d9484f", "#c9c0b6",
          "#2fa59c", "#7fb82a", "#8f5b36", "#e8936b", "#5bb8df", "#e8b84a"]


def face_bases(a):
    for i in range(14):
        wide = i == 0 or i >= 11
        w, h = (600, 420) if wide else (400, 400)
        s = a.Svg(w, h)
        cx, cy = w / 2, h / 2
        rx, ry = w / 2 - 8, h / 2 - 8
        fill, shade = BASES[i], SHADES[i]
        s.add(a.ellipse(cx, cy, rx, ry, fill, sw=10))
        s.add(a.ellipse(cx, cy + ry * 0.62, rx * 0.62, ry * 0.2, shade, stroke=None, fill_opacity=0.35))
        s.add(a.shine(cx - rx * 0.45, cy - ry * 0.6, rx * 0.26, ry * 0.11, -28, 0.55))
        for sgn in (-1, 1):
            s.add(a.ellipse(cx + sgn * rx * 0.58, cy + 40, 30, 16, a.BLUSH, stroke=None, fill_opacity=0.5))
        my = cy + 70
        if i % 3 == 0:
            s.add(a.path(["M", (cx - 40, my), "Q", (cx, my + 44, cx + 40, my)], "none", "#2b1d14", 10))
        elif i % 3 == 1:
            s.add(a.path(["M", (cx - 38, my - 6), "Q", (cx, my + 60, cx + 38, my - 6), "Z"], "#8c2f39", sw=8))
            s.add(a.ellipse(cx, my + 18, 16, 9, "#ff8fa3", stroke=None))
        else:
            s.add(a.path(["M", (cx - 36, my), "Q", (cx - 18, my + 24, cx, my), "Q", (cx + 18, my + 24, cx + 36, my)],
                         "none", "#2b1d14", 10))
        a.save("Skin/Faces/%d" % i, s)


HAIR_COLOURS = ["#5a3a1e", "#2f2a3a", "#e8a317", "#d9484f", "#8c61d1", "#3fae4f", "#ff9ecb",
                "#f7f3ee", "#2f98cf", "#c68a5a", "#5a3a1e", "#e07b1a", "#2f2a3a", "#ff6fa5"]


# Every hair reaches the same crown, HAIR_CROWN units above the face's centre, in the middle where a hat
# sits: the small hats stand at one height on every face (their brims a little below the crown, so
# they press into the hair), whatever the hair. Without hair they stand 150 lower, on the head.
HAIR_CROWN = 306


def hair_size(i):
    """Width and height of hair i; its rectangle's lower edge lies 10 units below the face's centre
    for the wide fringes (10 up) and at the centre for the others."""
    return (420, 340) if i >= 10 else (440, 330)


def hairs(a):
    for i in range(14):
        w, h = hair_size(i)
        s = a.Svg(w, h)
        c = HAIR_COLOURS[i]
        cx = w / 2
        top = 24  # the crown, HAIR_CROWN above the face's centre
        style = i % 5
        shine_y = top + 50
        if i >= 10:
            # A full fringe with side locks, drawn to be stretched across wide faces.
            s.add(a.path(["M", (10, h - 20), "Q", (0, top + 6, cx, top), "Q", (w, top + 6, w - 10, h - 20),
                          "Q", (w - 60, h - 120, cx, h - 110), "Q", (60, h - 120, 10, h - 20), "Z"], c, sw=8))
        elif style == 0:  # tufts on a dome
            def base(x):
                return 60 + 140 * ((x - cx) / (cx - 40)) ** 2
            step = (w - 80) / 7
            d = ["M", (40, h - 40), "Q", (28, (h - 40 + base(40)) / 2, 40, base(40))]
            for k in range(7):
                x0, x1 = 40 + k * step, 40 + (k + 1) * step
                mid = (x0 + x1) / 2
                lift = 72 if k % 2 == 1 else 50
                d += ["Q", (mid, base(mid) - lift, x1, base(x1))]
            d += ["Q", (w - 28, (h - 40 + base(w - 40)) / 2, w - 40, h - 40), "Q", (cx, h - 10, 40, h - 40), "Z"]
            s.add(a.path(d, c, sw=8))
            shine_y = top + 90
        elif style == 1:  # a quiff
            s.add(a.path(["M", (60, h - 30), "Q", (50, top + 16, cx + 30, top - 6), "Q", (w - 10, top, w - 60, h - 40),
                          "Q", (cx, h - 100, 60, h - 30), "Z"], c, sw=8))
        elif style == 2:  # a bun on top of a round mop
            s.add(a.circle(cx, top + 46, 46, c, sw=8))
            s.add(a.path(["M", (50, h - 30), "Q", (50, top + 86, cx, top + 86), "Q", (w - 50, top + 86, w - 50, h - 30),
                          "Q", (cx, h - 90, 50, h - 30), "Z"], c, sw=8))
            shine_y = top + 130
        elif style == 3:  # spikes, the tallest in the middle
            tips = [top + 84, top + 40, top + 6, top, top + 6, top + 40, top + 84]
            step = (w - 80) / 7
            pts = [(40, h - 40)]
            for k, tip in enumerate(tips):
                pts += [(40 + (k + 0.5) * step, tip), (40 + (k + 1) * step, h - 100 if k < 6 else h - 40)]
            pts += [(cx, h - 70)]
            s.add(a.polygon(pts, c, sw=8))
            shine_y = h - 130
        else:  # a side parting
            s.add(a.path(["M", (40, h - 30), "Q", (44, top, cx - 20, top), "Q", (w - 36, top - 4, w - 40, h - 30),
                          "Q", (cx + 40, h - 120, cx - 30, h - 80), "Q", (70, h - 60, 40, h - 30), "Z"], c, sw=8))
        s.add(a.shine(cx - w * 0.18, shine_y, 50, 14, -20, 0.35))
        a.save("Skin/Hairs/%d" % i, s)


def eyes(a):
    for i in range(8):
        s = a.Svg(260, 120)
        for x in (60, 200):
            y = 60
            kind = i % 4
            if kind == 0:
                s.add(a.ellipse(x, y, 24, 32, "#2b1d14", stroke=None))
                s.add(a.circle(x - 8, y - 12, 9, "#ffffff", stroke=None))
            elif kind == 1:
                s.add(a.ellipse(x, y, 38, 42, "#ffffff", sw=8))
                s.add(a.circle(x + 4, y + 6, 20, ["#2b1d14", "#2f98cf"][i // 4], stroke=None))
                s.add(a.circle(x - 2, y - 2, 7, "#ffffff", stroke=None))
            elif kind == 2:
                s.add(a.path(["M", (x - 28, y + 10), "Q", (x, y - 26, x + 28, y + 10)], "none", "#2b1d14", 12))
            else:
                s.add(a.path(["M", (x - 28, y - 4), "Q", (x, y + 22, x + 28, y - 4)], "none", "#2b1d14", 12))
                if i >= 4:
                    s.add(a.line(x - 24, y - 8, x - 34, y - 20, "#2b1d14", 6))
            if i >= 4 and kind == 0:
                s.add(a.circle(x + 8, y + 12, 4, "#ffffff", stroke=None))
        a.save("Skin/Eyes/%d" % i, s)


def brows(a):
    for i in range(6):
        s = a.Svg(280, 70)
        c = ["#2b1d14", "#5a3a1e", "#2b1d14", "#8c61d1", "#2b1d14", "#e07b1a"][i]
        for sgn, x in ((-1, 70), (1, 210)):
            if i % 3 == 0:
                s.add(a.path(["M", (x - 40, 44), "Q", (x, 10, x + 40, 44)], "none", c, 14))
            elif i % 3 == 1:
                s.add(a.line(x - 40, 40 + sgn * 10, x + 40, 40 - sgn * 10, c, 14))
            else:
                s.add(a.rect(x - 40, 24, 80, 24, 12, c, stroke=None))
        a.save("Skin/Brows/%d" % i, s)


HAT_COLOURS = ["#d9484f", "#2f98cf", "#3fae4f", "#ffd23f", "#b78cf2", "#ff9f43", "", "#3d3550", "#ff6fa5",
               "#5fd0c8", "#8c61d1"]


def accessories(a):
    full = (0, 1, 2, 5, 10)
    for i in range(15):
        if i in (6, 11):
            w, h = 340, 140
            s = a.Svg(w, h)
            dark = i == 11
            for x in (85, 255):
                if dark:
                    s.add(a.rect(x - 70, 30, 140, 80, 34, "#2f3550", sw=8))
                    s.add(a.line(x - 40, 52, x - 10, 52, "#ffffff", 7, stroke_opacity=0.7))
                else:
                    s.add(a.circle(x, 70, 56, "#ffffff", sw=9, fill_opacity=0.3))
            s.add(a.path(["M", (150, 62), "Q", (170, 46, 190, 62)], "none", a.INK, 9))
        elif i == 12:
            w, h = 230, 90
            s = a.Svg(w, h)
            s.add(a.path(["M", (115, 30), "Q", (80, 10, 40, 34), "Q", (14, 48, 8, 26), "Q", (10, 80, 60, 72),
                          "Q", (100, 68, 115, 52), "Q", (130, 68, 170, 72), "Q", (220, 80, 222, 26),
                          "Q", (216, 48, 190, 34), "Q", (150, 10, 115, 30), "Z"], "#5a3a1e", sw=7))
        elif i == 13:
            w, h = 340, 220
            s = a.Svg(w, h)
            s.add(a.path(["M", (10, 20), "Q", (20, 200, 170, 212), "Q", (320, 200, 330, 20),
                          "Q", (260, 90, 170, 90), "Q", (80, 90, 10, 20), "Z"], "#8f5b36", sw=8))
            s.add(a.ellipse(170, 120, 46, 16, "#6b4325", stroke=None, fill_opacity=0.7))
        elif i == 14:
            w, h = 130, 130
            s = a.Svg(w, h)
            for k in range(5):
                ang = math.radians(-90 + 72 * k)
                s.add(a.circle(65 + 32 * math.cos(ang), 65 + 32 * math.sin(ang), 26, "#ff9ecb", sw=6))
            s.add(a.circle(65, 65, 22, a.YELLOW, sw=6))
        elif i in full:
            w, h = 480, 300
            s = a.Svg(w, h)
            c = HAT_COLOURS[i]
            if i == 0:  # a cap with a peak
                s.add(a.path(["M", (70, 250), "Q", (60, 40, 240, 36), "Q", (420, 40, 410, 250), "Z"], c, sw=9))
                s.add(a.path(["M", (330, 250), "Q", (470, 236, 472, 268), "Q", (400, 290, 300, 272), "Z"], c, sw=9))
            elif i == 1:  # a beanie; its bobble is its own part on a rope
                s.add(a.path(["M", (60, 250), "Q", (60, 40, 240, 40), "Q", (420, 40, 420, 250), "Z"], c, sw=9))
                for x in range(110, 400, 50):
                    s.add(a.line(x, 90, x, 240, "#ffffff", 8, stroke_opacity=0.35))
                s.add(a.rect(46, 220, 388, 60, 30, "#ffffff", sw=9))
            elif i == 2:  # a helmet
                s.add(a.path(["M", (50, 270), "Q", (40, 30, 240, 24), "Q", (440, 30, 430, 270), "Z"], c, sw=9))
                s.add(a.rect(200, 24, 80, 246, 20, "#ffffff", stroke=None, fill_opacity=0.5))
            elif i == 5:  # a wizard's hat
                s.add(a.polygon([(40, 280), (250, 6), (440, 280)], c, sw=9))
                for x, y in ((200, 150), (300, 210), (250, 90)):
                    s.add(a.polygon(a.star_points(x, y, 18, 8), a.YELLOW, stroke=None))
            else:  # a crown
                s.add(a.polygon([(70, 280), (60, 80), (160, 170), (240, 40), (320, 170), (420, 80), (410, 280)],
                                a.YELLOW, sw=9))
                for x in (150, 240, 330):
                    s.add(a.circle(x, 230, 18, c, sw=6))
            s.add(a.shine(150, 110, 50, 16, -25, 0.35))
        else:  # small hats that sit on the hair
            w, h = 220, 160
            s = a.Svg(w, h)
            c = HAT_COLOURS[i]
            if i == 3:  # a top hat
                s.add(a.rect(20, 120, 180, 30, 14, c, sw=7))
                s.add(a.rect(50, 10, 120, 120, 14, c, sw=7))
                s.add(a.rect(50, 90, 120, 20, 0, a.RED, stroke=None))
            elif i == 4:  # a party cone
                s.add(a.polygon([(40, 150), (110, 8), (180, 150)], c, sw=7))
                s.add(a.circle(110, 12, 12, a.RED, sw=5))
            elif i == 7:  # a bowler
                s.add(a.rect(10, 118, 200, 30, 15, c, sw=7))
                s.add(a.path(["M", (40, 124), "Q", (40, 20, 110, 20), "Q", (180, 20, 180, 124), "Z"], c, sw=7))
            elif i == 8:  # a flower pot
                s.add(a.polygon([(40, 60), (180, 60), (160, 150), (60, 150)], c, sw=7))
                s.add(a.circle(110, 34, 22, a.YELLOW, sw=5))
            else:  # a propeller cap
                s.add(a.path(["M", (30, 150), "Q", (30, 60, 110, 60), "Q", (190, 60, 190, 150), "Z"], c, sw=7))
                s.add(a.line(110, 60, 110, 30, a.INK, 7))
                s.add(a.ellipse(70, 26, 40, 10, a.RED, sw=5))
                s.add(a.ellipse(150, 26, 40, 10, a.BLUE, sw=5))
            s.add(a.shine(80, 60, 24, 8, -25, 0.35))
        a.save("Skin/Accessories/%d" % i, s)
    s = a.Svg(90, 90)
    s.add(a.path(a.scallop_d(45, 45, 34, 10, 1.3), "#ffffff", sw=6))
    a.save("Skin/Bobble", s)


def ui(a):
    def tile(name, w, h, fill, stroke, sw=8, r=34, opacity=1):
        s = a.Svg(w, h)
        s.add(a.rect(sw, sw, w - 2 * sw, h - 2 * sw, r, fill, stroke, sw, fill_opacity=opacity))
        a.save(name, s)

    tile("Skin/Tile", 200, 200, "#fff6e3", "#e2cfae")
    tile("Skin/Part", 200, 200, "#ffffff", "#e2cfae")
    tile("Skin/PartOn", 200, 200, "#fff1b8", "#e8a317", 12)  # the part the character wears
    tile("Skin/TileGlow", 200, 200, "#ffd23f", "#e8a317", 8, 40)
    tile("Skin/Strip", 400, 200, "#ffffff", None, 0, 40, 0.45)
    tile("Skin/Shelf", 1000, 200, "#fff6e3", "#3b2a1f", 6, 60)
    s = a.Svg(100, 100)
    s.add(a.circle(50, 50, 50, "#ffffff", stroke=None))
    a.save("Skin/Dot", s)
    s = a.Svg(100, 100)
    s.add(a.circle(50, 50, 50, "#ffffff", stroke=None))
    a.save("Skin/Disc", s)
    tile("Skin/Toast", 400, 100, "#3b2a1f", None, 0, 50, 0.88)
    tile("Skin/Stage", 400, 400, "#ffffff", "#e2cfae", 6, 200, 0.6)
    tile("Skin/Tab", 400, 130, "#ffd23f", "#3b2a1f", 7, 50)
    tile("Skin/TabOff", 400, 130, "#f4e6cc", "#c9b590", 7, 50)
    # Each picture is drawn at one size only, so one raster serves every frame.
    tile("Skin/PageTab", 176, 150, "#ffd23f", "#3b2a1f", 7, 36)
    tile("Skin/PageTabOff", 176, 150, "#f4e6cc", "#c9b590", 7, 36)
    tile("Skin/PagesBack", 470, 215, "#ffffff", None, 0, 24, 0.45)
    tile("Skin/EntryTile", 184, 234, "#fff6e3", "#e2cfae")
    tile("Skin/EntryGlow", 210, 260, "#ffd23f", "#e8a317", 8, 40)
    s = a.Svg(360, 130)
    s.add(a.pill(360, 130, a.GREEN, a.GREEN_DARK))
    a.save("Skin/Ok", s)
    s = a.Svg(300, 150)
    s.add(a.pill(300, 150, a.RED, a.RED_DARK))
    a.save("Skin/Delete", s)
    s = a.Svg(170, 170)
    s.add(a.round_button(170, a.PINK, a.PINK_DARK))
    s.add(a.circle(85, 80, 42, a.YELLOW, sw=5))
    s.add(a.eyes_round(0.55, 76, 70, 100))
    s.add(a.path(["M", (72, 94), "Q", (85, 106, 98, 94)], "none", "#2b1d14", 4))
    a.save("Skin/Open", s)
    # tab icons
    s = a.Svg(100, 100)
    s.add(a.circle(50, 54, 40, a.PINK, sw=5))
    s.add(a.path(["M", (36, 66), "Q", (50, 78, 64, 66)], "none", "#2b1d14", 5))
    a.save("Skin/Icon/Faces", s)
    s = a.Svg(100, 100)
    s.add(a.path(["M", (10, 80), "Q", (10, 10, 50, 12), "Q", (90, 10, 90, 80), "Q", (50, 50, 10, 80), "Z"], "#5a3a1e", sw=5))
    a.save("Skin/Icon/Hairs", s)
    s = a.Svg(100, 100)
    for x in (30, 70):
        s.add(a.ellipse(x, 50, 16, 20, "#ffffff", sw=5))
        s.add(a.circle(x + 2, 54, 8, "#2b1d14", stroke=None))
    a.save("Skin/Icon/Eyes", s)
    s = a.Svg(100, 100)
    for x in (28, 72):
        s.add(a.path(["M", (x - 20, 60), "Q", (x, 36, x + 20, 60)], "none", "#2b1d14", 10))
    a.save("Skin/Icon/Eyesbrow", s)
    s = a.Svg(100, 100)
    s.add(a.polygon([(20, 86), (50, 10), (80, 86)], a.PURPLE, sw=5))
    s.add(a.circle(50, 12, 8, a.YELLOW, sw=4))
    a.save("Skin/Icon/Accessories", s)
