#!/usr/bin/env python3
"""Writes "Ondrel.ttf", the GUI's icon font: simple geometric icons drawn here, one per
private-use code point the widgets ask for. Run at build time; the output is byte-identical
from run to run (fixed timestamps), so rebuilding changes nothing.

Usage: make_icon_font.py <output.ttf>
"""
import math
import sys

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen

EM = 1000
ASCENT = 875
DESCENT = 125
# Icons are drawn in a square cell centred on the text's middle height.
CX, CY = 500, 375
FIXED_TIME = 0x7C25B080  # 2020-01-01 in seconds since 1904, so builds repeat exactly


def signed_area(points):
    return sum(x0 * y1 - x1 * y0 for (x0, y0), (x1, y1) in zip(points, points[1:] + points[:1])) / 2


def oriented(points, outer):
    # TrueType fills clockwise outlines; holes run the other way (non-zero winding).
    clockwise = signed_area(points) < 0
    return list(points) if clockwise == outer else list(reversed(points))


def arc(cx, cy, r, a0, a1, steps):
    return [(cx + r * math.cos(a0 + (a1 - a0) * i / steps), cy + r * math.sin(a0 + (a1 - a0) * i / steps))
            for i in range(steps + 1)]


def circle(cx, cy, r, steps=48):
    return arc(cx, cy, r, 0, 2 * math.pi, steps)[:-1]


def rect(x0, y0, x1, y1):
    return [(x0, y0), (x1, y0), (x1, y1), (x0, y1)]


def bar(x0, y0, x1, y1, width):
    """A straight stroke of the given width between two points."""
    dx, dy = x1 - x0, y1 - y0
    length = math.hypot(dx, dy)
    nx, ny = -dy / length * width / 2, dx / length * width / 2
    return [(x0 + nx, y0 + ny), (x1 + nx, y1 + ny), (x1 - nx, y1 - ny), (x0 - nx, y0 - ny)]


class Icon:
    def __init__(self):
        self.contours = []

    def fill(self, points):
        self.contours.append(oriented(points, True))
        return self

    def hole(self, points):
        self.contours.append(oriented(points, False))
        return self

    def ring(self, cx, cy, r_out, r_in):
        return self.fill(circle(cx, cy, r_out)).hole(circle(cx, cy, r_in))

    def draw(self):
        pen = TTGlyphPen(None)
        for contour in self.contours:
            rounded = [(round(x), round(y)) for x, y in contour]
            # drop repeated points left by rounding: they make zero-length segments
            unique = [p for i, p in enumerate(rounded) if p != rounded[i - 1]]
            pen.moveTo(unique[0])
            for p in unique[1:]:
                pen.lineTo(p)
            pen.closePath()
        return pen.glyph()


def shackle(cx, y_base, y_arc, r_out, r_in):
    """An upturned U: the hoop of a padlock."""
    outer = arc(cx, y_arc, r_out, math.pi, 0, 24)
    inner = arc(cx, y_arc, r_in, 0, math.pi, 24)
    return [(cx - r_out, y_base)] + outer + [(cx + r_out, y_base), (cx + r_in, y_base)] + inner + [(cx - r_in, y_base)]


def heart(scale, steps=96):
    points = []
    for i in range(steps):
        t = 2 * math.pi * i / steps
        x = 16 * math.sin(t) ** 3
        y = 13 * math.cos(t) - 5 * math.cos(2 * t) - 2 * math.cos(3 * t) - math.cos(4 * t)
        points.append((CX + x * scale, CY + 40 + y * scale))
    return points


def star(cx, cy, r_out, r_in, tips=5):
    points = []
    for i in range(tips * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.pi / 2 + math.pi * i / tips
        points.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return points


def open_padlock():
    """A padlock whose hoop stands open: a bank or folder anyone may change."""
    icon = Icon().fill(rect(250, 0, 750, 380))
    icon.hole(circle(CX, 190, 55, 24))
    return icon.fill(shackle(CX + 180, 360, 560, 190, 120))


def logo():
    """The product's mark (featured presets, the maker's own banks, the tours): a star in a ring."""
    return Icon().ring(CX, CY, 430, 345).fill(star(CX, CY - 10, 300, 125))


def tray_with_arrow(up):
    icon = Icon()
    icon.fill([(150, 0), (850, 0), (850, 260), (770, 260), (770, 80), (230, 80), (230, 260), (150, 260)])
    icon.fill(rect(455, 180 if up else 330, 545, 560 if up else 720))
    tip = [(300, 520), (700, 520), (500, 760)] if up else [(300, 380), (700, 380), (500, 150)]
    return icon.fill(tip)


def folder(opened):
    icon = Icon()
    if opened:
        icon.fill([(100, 50), (100, 650), (380, 650), (440, 580), (800, 580), (800, 460), (260, 460)])
        icon.fill([(100, 50), (780, 50), (920, 400), (240, 400)])
    else:
        icon.fill([(100, 50), (900, 50), (900, 580), (440, 580), (380, 650), (100, 650)])
    return icon


def arrow_turn(redo):
    band_out = arc(CX, 330, 300, math.pi * 1.25, -math.pi * 0.25, 36) if not redo else arc(CX, 330, 300, -math.pi * 0.25, math.pi * 1.25, 36)
    band_in = list(reversed(arc(CX, 330, 200, math.pi * 1.25, -math.pi * 0.25, 36) if not redo else arc(CX, 330, 200, -math.pi * 0.25, math.pi * 1.25, 36)))
    icon = Icon().fill(band_out + band_in)
    end = band_out[0]
    return icon.fill([(end[0] - 150, end[1] + 60), (end[0] + 150, end[1] + 60), (end[0], end[1] - 190)])


def icons():
    pencil = Icon().fill(bar(260, 160, 760, 660, 150)).fill([(150, 50), (330, 110), (210, 230)])
    cross = Icon().fill(bar(200, 75, 800, 675, 130)).fill(bar(200, 675, 800, 75, 130))
    trash = (Icon().fill(rect(180, 560, 820, 640)).fill(rect(400, 640, 600, 720))
             .fill([(240, 0), (760, 0), (800, 520), (200, 520)])
             .hole(rect(330, 80, 400, 440)).hole(rect(465, 80, 535, 440)).hole(rect(600, 80, 670, 440)))
    disk = (Icon().fill([(150, 0), (850, 0), (850, 600), (720, 750), (150, 750)])
            .hole(rect(280, 460, 660, 680)).hole(rect(260, 70, 740, 340)))
    warning = (Icon().fill([(60, 0), (940, 0), (500, 780)]).hole([(210, 70), (790, 70), (500, 620)])
               .fill(rect(465, 230, 535, 480)).fill(circle(CX, 150, 45, 24)))
    # The combo boxes' drop-down arrow: a chevron pointing down.
    drop_down = Icon().fill([(100, 560), (220, 680), (500, 400), (780, 680), (900, 560), (500, 160)])
    knob_default = Icon().ring(CX, CY, 380, 290).fill(circle(CX, CY, 110, 32))
    check = Icon().fill([(100, 380), (200, 480), (400, 260), (820, 700), (920, 600), (400, 60)])
    search = Icon().ring(420, 460, 300, 210).fill(bar(600, 280, 860, 20, 130))
    lines = Icon().fill(rect(150, 580, 850, 680)).fill(rect(150, 325, 850, 425)).fill(rect(150, 70, 850, 170))
    arrow = Icon().fill([(280, 60), (780, CY), (280, 690)])
    plus = Icon().fill(rect(440, 60, 560, 690)).fill(rect(185, 315, 815, 435))
    return {
        0xE900: logo(),
        0xE905: cross,
        0xE908: drop_down,
        0xE90E: warning,
        0xE913: knob_default,
        0xE97D: Icon().fill(star(CX, CY + 20, 430, 180)),
        0xE9F1: arrow_turn(False),
        0xE9F2: arrow_turn(True),
        0xE9FE: pencil,
        0xEA0A: trash,
        0xEA0D: check,
        0xEA12: search,
        0xEA16: lines,
        0xEA1A: tray_with_arrow(True),
        0xEA1B: tray_with_arrow(False),
        0xEA1C: disk,
        0xEA46: folder(True),
        0xEA48: folder(False),
        0xEA4A: arrow,
        0xEA82: open_padlock(),
        0xEAAC: Icon().fill(heart(26)).hole(heart(19)),
        0xEAAD: Icon().fill(heart(26)),
        0xEB2B: plus,
    }


def build(path):
    drawn = icons()
    order = [".notdef", "space"] + ["uni%04X" % cp for cp in sorted(drawn)]
    glyphs = {".notdef": Icon().fill(rect(100, 0, 900, 750)).hole(rect(180, 80, 820, 670)).draw(),
              "space": TTGlyphPen(None).glyph()}
    for cp, icon in drawn.items():
        glyphs["uni%04X" % cp] = icon.draw()
    cmap = {0x20: "space"}
    cmap.update({cp: "uni%04X" % cp for cp in drawn})

    fb = FontBuilder(EM, isTTF=True)
    fb.setupGlyphOrder(order)
    fb.setupCharacterMap(cmap)
    fb.setupGlyf(glyphs)
    metrics = {}
    for name in order:
        glyph = fb.font["glyf"][name]
        glyph.recalcBounds(fb.font["glyf"])
        metrics[name] = (EM, getattr(glyph, "xMin", 0))
    fb.setupHorizontalMetrics(metrics)
    fb.setupHorizontalHeader(ascent=ASCENT, descent=-DESCENT)
    fb.setupNameTable({"familyName": "Ondrel", "styleName": "Regular", "uniqueFontIdentifier": "Ondrel Regular",
                       "fullName": "Ondrel Regular", "psName": "Ondrel-Regular", "version": "Version 1.000",
                       "copyright": "Icons drawn for the Orvex V3 GUI"})
    fb.setupOS2(sTypoAscender=ASCENT, sTypoDescender=-DESCENT, sTypoLineGap=0,
                usWinAscent=ASCENT, usWinDescent=DESCENT, achVendID="ONDR")
    fb.setupPost()
    fb.font.recalcTimestamp = False
    fb.font["head"].created = FIXED_TIME
    fb.font["head"].modified = FIXED_TIME
    fb.save(path)


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit("usage: make_icon_font.py <output.ttf>")
    build(sys.argv[1])
