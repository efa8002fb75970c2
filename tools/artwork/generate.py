#!/usr/bin/python3
"""Writes the editor's eight SVG documents into editor/assets/ from the description in faces.py.

    /usr/bin/python3 tools/artwork/generate.py [output-dir]
    /usr/bin/python3 tools/artwork/generate.py --check   (fails when editor/assets/ is stale)

Needs Debian's python3-fonttools. The documents keep to what JUCE's SVG parser draws: paths,
rectangles, circles and ellipses, groups, solid fills and strokes, opacity. There are no text
elements: lettering is outlined from the embedded font by tools/lettering.

JUCE places a stretched drawing by the bounds of what it draws, not by its view box, so each
stretched document (the two panels, the overlay) spans its whole view box exactly and nothing
reaches beyond it. Knob and logo drawings are used unstretched, in view-box units.
"""

import math
import os
import sys

sys.dont_write_bytecode = True  # keep the source tree clean of __pycache__ folders

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "lettering"))

import faces as F  # noqa: E402
import lettering  # noqa: E402

FONT = lettering.Font(os.path.join(ROOT, F.FONT))


def num(value):
    text = f"{value:.3f}".rstrip("0").rstrip(".")
    return "0" if text in ("-0", "") else text


def attributes(**attrs):
    parts = []

    for key, value in attrs.items():
        if value is None:
            continue

        name = key.rstrip("_").replace("_", "-")
        parts.append(f'{name}="{num(value) if isinstance(value, float) else value}"')

    return " ".join(parts)


class Document:
    """An SVG document drawn in layout coordinates and written in view-box coordinates."""

    def __init__(self, view_box, layout_size=None):
        self.width, self.height = view_box
        layout_size = layout_size or view_box
        self.sx = self.width / layout_size[0]
        self.sy = self.height / layout_size[1]

    def point(self, x, y):
        return f"{num(x * self.sx)} {num(y * self.sy)}"

    # Shapes. Every one states its fill and stroke: JUCE inherits them from enclosing groups
    # and fills closed paths black when no fill is given.

    def rect(self, left, top, right, bottom, fill="none", corner=0.0, stroke=None, stroke_width=None, **extra):
        return "<rect " + attributes(
            x=float(left * self.sx), y=float(top * self.sy),
            width=float((right - left) * self.sx), height=float((bottom - top) * self.sy),
            rx=float(corner * self.sx) if corner else None, ry=float(corner * self.sy) if corner else None,
            fill=fill, stroke=stroke, stroke_width=float(stroke_width) if stroke_width else None, **extra) + "/>"

    def panel(self, left, top, right, bottom, fill, border, border_width, corner):
        """A filled panel with its border inside its edges, so nothing spills past them."""
        inset = border_width * 0.5
        return self.rect(left + inset, top + inset, right - inset, bottom - inset, fill=fill,
                         corner=corner - inset, stroke=border, stroke_width=border_width)

    def circle(self, cx, cy, r, fill="none", stroke=None, stroke_width=None, **extra):
        common = dict(fill=fill, stroke=stroke, stroke_width=float(stroke_width) if stroke_width else None, **extra)

        if self.sx == self.sy:
            return "<circle " + attributes(cx=float(cx * self.sx), cy=float(cy * self.sy), r=float(r * self.sx), **common) + "/>"

        return "<ellipse " + attributes(cx=float(cx * self.sx), cy=float(cy * self.sy),
                                        rx=float(r * self.sx), ry=float(r * self.sy), **common) + "/>"

    def path(self, d, fill="none", stroke=None, stroke_width=None, cap=None, join=None, **extra):
        return "<path " + attributes(fill=fill, stroke=stroke,
                                     stroke_width=float(stroke_width) if stroke_width else None,
                                     stroke_linecap=cap, stroke_linejoin=join, d=d, **extra) + "/>"

    # Path data.

    def arc_data(self, cx, cy, r, start, end, move=True):
        """A circular arc as cubic segments; angles in degrees, clockwise from straight up."""
        segments = max(1, math.ceil(abs(end - start) / 45.0))
        step = (end - start) / segments
        k = 4.0 / 3.0 * math.tan(math.radians(step) / 4.0)

        def at(angle):
            a = math.radians(angle)
            return cx + r * math.sin(a), cy - r * math.cos(a), math.cos(a), math.sin(a)

        x0, y0, tx0, ty0 = at(start)
        d = f"M{self.point(x0, y0)}" if move else ""  # otherwise it continues from its start

        for i in range(segments):
            x1, y1, tx1, ty1 = at(start + (i + 1) * step)
            d += (f"C{self.point(x0 + k * r * tx0, y0 + k * r * ty0)} "
                  f"{self.point(x1 - k * r * tx1, y1 - k * r * ty1)} {self.point(x1, y1)}")
            x0, y0, tx0, ty0 = x1, y1, tx1, ty1

        return d

    def line_data(self, *points):
        return "M" + "L".join(self.point(x, y) for x, y in points)

    def text(self, text, x, y, style, align="left", fill=F.TAN, centre_y=False):
        """Outlined lettering; with centre_y, y is the middle of the capitals, not the baseline."""
        if centre_y:
            y += FONT.cap_height / FONT.units_per_em * style["size"] * 0.5

        d = FONT.path(text, style["size"], x, y, align, style["tracking"], transform=(self.sx, self.sy))
        return self.path(d, fill=fill)

    def two_tone(self, prefix, name, x, y, style, align, prefix_fill, name_fill):
        """A prefix and a name set as one line (with the kerning and spacing between them), in
        two colours."""
        size, tracking = style["size"], style["tracking"]
        whole = prefix + " " + name
        left, right = FONT.ink_bounds(whole, size, tracking)
        start = {"left": x - left, "centre": x - (left + right) * 0.5, "right": x - right}[align]
        _, positions, _ = FONT.layout(whole, tracking)
        name_start = start + positions[len(prefix) + 1] * size / FONT.units_per_em
        t = (self.sx, self.sy)
        return [self.path(FONT.path(prefix, size, start, y, "left", tracking, t, optical=False), fill=prefix_fill),
                self.path(FONT.path(name, size, name_start, y, "left", tracking, t, optical=False), fill=name_fill)]

    def write(self, path, body):
        header = ('<?xml version="1.0" encoding="UTF-8"?>\n'
                  "<!-- Generated by tools/artwork/generate.py from tools/artwork/faces.py. -->\n"
                  f'<svg xmlns="http://www.w3.org/2000/svg" version="1.1" width="100%" height="100%" '
                  f'viewBox="0 0 {num(self.width)} {num(self.height)}">\n')

        with open(path, "w", encoding="utf-8", newline="\n") as out:
            out.write(header + render(body, 1) + "</svg>\n")


def group(id_, children, **attrs):
    return ("g", dict(id=id_, **attrs), children)


def render(items, depth):
    out = ""
    pad = "  " * depth

    for item in items:
        if isinstance(item, tuple):
            _, attrs, children = item
            out += f"{pad}<g {attributes(**attrs)}>\n" + render(children, depth + 1) + f"{pad}</g>\n"
        elif isinstance(item, list):
            out += render(item, depth)
        else:
            out += f"{pad}{item}\n"

    return out


def cap(style):
    return FONT.cap_height / FONT.units_per_em * style["size"]


# ----------------------------------------------------------------------------------------------
# Knob surrounds: the travel as an arc open at the bottom, with its ends marked.

TRAVEL = 135.0  # degrees each side of straight up
CENTRE_MARK = 5.5  # how far the centre mark of a bipolar knob reaches out from its arc


def knob_geometry(size):
    """Arc radius, stroke and mark sizes around a knob of the given size."""
    if size >= 100:
        return dict(gap=7.0, stroke=1.8, dot=2.6, mark=4.2, mark_gap=10.0)

    if size >= 60:
        return dict(gap=5.0, stroke=1.6, dot=2.2, mark=3.6, mark_gap=9.0)

    return dict(gap=3.5, stroke=1.3, dot=1.6, mark=2.6, mark_gap=6.0)


def knob_surround(doc, cx, cy, radius, marks, colour):
    g = knob_geometry(radius * 2)
    r = radius + g["gap"]
    items = [doc.path(doc.arc_data(cx, cy, r, -TRAVEL, TRAVEL), stroke=colour, stroke_width=g["stroke"], cap="round")]

    for angle in (-TRAVEL, TRAVEL):
        a = math.radians(angle)
        items.append(doc.circle(cx + r * math.sin(a), cy - r * math.cos(a), g["dot"], fill=colour))

    if marks == "bipolar":
        # The centre of the travel, and minus and plus beyond its ends.
        items.append(doc.path(doc.line_data((cx, cy - r - g["stroke"] * 0.5 - 1.6), (cx, cy - r - CENTRE_MARK)),
                              stroke=colour, stroke_width=g["stroke"], cap="round"))
        m = g["mark"]

        for angle, plus in ((-TRAVEL, False), (TRAVEL, True)):
            a = math.radians(angle)
            mx = cx + (r + g["mark_gap"]) * math.sin(a)
            my = cy - (r + g["mark_gap"]) * math.cos(a)
            d = doc.line_data((mx - m, my), (mx + m, my))

            if plus:
                d += doc.line_data((mx, my - m), (mx, my + m))

            items.append(doc.path(d, stroke=colour, stroke_width=g["stroke"], cap="round"))

    return items


# ----------------------------------------------------------------------------------------------
# The main panel.

def main_panel(out_dir):
    doc = Document(F.MAIN_VIEW_BOX, F.MAIN_SIZE)
    w, h = F.MAIN_SIZE

    rectangles = [doc.rect(0, 0, w, h, fill=F.GROUND, id="GROUND")]

    for name, left, top, right, bottom in F.SECTIONS:
        rectangles.append(group(name, [doc.panel(left, top, right, bottom, F.PURPLE, F.TAN, F.SECTION_BORDER, F.SECTION_CORNER)]))

    marks, text = [], []

    for label, x, y, size, kind in F.KNOBS:
        cx, cy, radius = x + size / 2, y + size / 2, size / 2
        marks += knob_surround(doc, cx, cy, radius, kind, F.TAN)
        g = knob_geometry(size)

        if size >= 100:
            # Above the arc and its centre mark.
            baseline = y - g["gap"] - CENTRE_MARK - 6.0
            text.append(doc.text(label, cx, baseline, F.LARGE_LABEL, "centre"))
        else:
            baseline = y + size + 3.0 + cap(F.LABEL)
            text.append(doc.text(label, cx, baseline, F.LABEL, "centre"))

    sections = {name: (left, top, right, bottom) for name, left, top, right, bottom in F.SECTIONS}
    maker, maker_x, maker_y = F.MAKER
    maker_left = maker_x - (FONT.ink_bounds(maker, F.LABEL["size"], F.LABEL["tracking"])[1]
                            - FONT.ink_bounds(maker, F.LABEL["size"], F.LABEL["tracking"])[0])

    for title, x, align in F.TITLES:
        text.append(doc.text(title, x, F.TITLE_CENTRE_Y, F.TITLE, align, fill=F.SALMON, centre_y=True))

        if F.TITLE_RULES:
            # A rule from the title to the section's edge (or to the maker's name) on its centre line.
            left, right = FONT.ink_bounds(title, F.TITLE["size"], F.TITLE["tracking"])
            start = x + (right - left) + 9.0
            end = (maker_left if title == "MAIN" else sections[title][2]) - 14.0
            marks.append(doc.path(doc.line_data((start, F.TITLE_CENTRE_Y), (end, F.TITLE_CENTRE_Y)),
                                  stroke=F.TAN, stroke_width=1.2, cap="round"))

    mod, mod_x, mod_y = F.MOD_TITLE
    text.append(doc.text(mod, mod_x, mod_y, F.TITLE, "centre", fill=F.SALMON, centre_y=True))

    text.append(doc.text(maker, maker_x, maker_y, F.LABEL, "right", fill=F.TAN, centre_y=True))

    wm = F.WORDMARK
    name_style = dict(size=wm["name_size"], tracking=wm["name_tracking"])
    line_style = dict(size=wm["line_size"], tracking=wm["line_tracking"])
    text.append(doc.text(wm["name"], wm["centre_x"], wm["name_y"], name_style, "centre", fill=F.TAN))
    text.append(doc.text(wm["line"], wm["centre_x"], wm["line_y"], line_style, "centre", fill=F.SALMON))

    # Rules either side of the product line, as wide as the name above them.
    name_left, name_right = FONT.ink_bounds(wm["name"], wm["name_size"], wm["name_tracking"])
    line_left, line_right = FONT.ink_bounds(wm["line"], wm["line_size"], wm["line_tracking"])
    half_name = (name_right - name_left) * 0.5
    half_line = (line_right - line_left) * 0.5
    rule_y = wm["line_y"] - cap(line_style) * 0.5
    cx = wm["centre_x"]

    for sign in (-1, 1):
        marks.append(doc.path(doc.line_data((cx + sign * (half_line + 10), rule_y), (cx + sign * half_name, rule_y)),
                              stroke=F.TAN, stroke_width=1.5, cap="round"))

    labels = group("LABELS", [group("0.85", marks, opacity="0.85"), group("TEXT", text)])
    doc.write(os.path.join(out_dir, "main-panel.svg"), [group("RECTANGLES", rectangles), labels])


# ----------------------------------------------------------------------------------------------
# The expansion panel.

def hidden_panel(out_dir):
    doc = Document(F.HIDDEN_VIEW_BOX, F.HIDDEN_SIZE)
    w, h = F.HIDDEN_SIZE
    left, top, right, bottom = F.HIDDEN_CARD

    # The ground in the margins that the panel covers, then the card itself.
    popup = [doc.rect(0, 0, left, h, fill=F.GROUND),
             doc.rect(right, 0, w, h, fill=F.GROUND),
             doc.rect(0, bottom, w, h, fill=F.GROUND),
             doc.panel(left, top, right, bottom, F.PURPLE, F.TAN, F.SECTION_BORDER, F.SECTION_CORNER)]

    items = []
    fader_w, fader_h = F.FADER_SIZE

    heading, hx, hy = F.FADER_HEADING
    items.append(doc.text(heading, hx, hy, F.SMALL_LABEL, "centre", fill=F.SALMON))

    # Unity gain: the kit's thumb centre for the levels' default 0.68 (gain 1), marked outside
    # the pair of faders.
    line_width, radius = 2, fader_w // 2 - 2
    position = radius + (1 - 0.68) * (fader_h - 2 * radius)
    unity_y = F.FADER_TOP + line_width + (fader_h - radius - 2 * line_width) * position / (fader_h - radius) + line_width * 0.125

    for label, x in F.FADERS:
        cx = x + fader_w / 2
        items.append(doc.text(label, cx, F.FADER_TOP + fader_h + 5.0 + cap(F.SMALL_LABEL), F.SMALL_LABEL, "centre"))

    first_x, last_x = F.FADERS[0][1], F.FADERS[-1][1] + fader_w
    items.append(doc.path(doc.line_data((first_x - 10, unity_y), (first_x - 5, unity_y)), stroke=F.TAN, stroke_width=1.5, cap="round"))
    items.append(doc.path(doc.line_data((last_x + 5, unity_y), (last_x + 10, unity_y)), stroke=F.TAN, stroke_width=1.5, cap="round"))
    mid_x = (F.FADERS[0][1] + fader_w + F.FADERS[1][1]) / 2
    items.append(doc.text("0", mid_x, unity_y, F.CAPTION, "centre", centre_y=True))

    for prefix, name, x, y in F.SMALL_KNOBS:
        cx, cy = x + 18, y + 18
        items += knob_surround(doc, cx, cy, 18, "plain", F.TAN)
        items += doc.two_tone(prefix, name, cx, y + 36 + 5.0 + cap(F.SMALL_LABEL), F.SMALL_LABEL, "centre", F.SALMON, F.TAN)

    sw_w, sw_h = F.SWITCH_SIZE

    for i, (prefix, name) in enumerate(F.SWITCHES):
        cy = F.SWITCH_TOP + i * F.SWITCH_PITCH + sw_h / 2
        baseline = cy + cap(F.SMALL_LABEL) * 0.5
        items += doc.two_tone(prefix, name, F.SWITCH_X - F.SWITCH_LABEL_GAP, baseline, F.SMALL_LABEL, "right", F.SALMON, F.TAN)

    off, on = F.SWITCH_CAPTIONS
    caption_y = F.SWITCH_TOP - 5.0
    items.append(doc.text(off, F.SWITCH_X + sw_h / 2, caption_y, F.CAPTION, "centre"))
    items.append(doc.text(on, F.SWITCH_X + sw_w - sw_h / 2, caption_y, F.CAPTION, "centre"))

    doc.write(os.path.join(out_dir, "hidden-panel.svg"), [group("POPUP", popup), group("LABELS-TEXT", items)])


# ----------------------------------------------------------------------------------------------
# Knobs, drawn pointer up; the look-and-feel turns them about their centre.

def curved_polygon_data(doc, cx, cy, r, sides, bulge):
    """A regular polygon, one corner straight up, whose sides bow outwards as circular arcs;
    bulge is the arc's height over its chord, as a share of the chord."""
    corners = [math.radians(360.0 * i / sides) for i in range(sides)]
    points = [(cx + r * math.sin(a), cy - r * math.cos(a)) for a in corners]
    d = ""

    for i in range(sides):
        ax, ay = points[i]
        bx, by = points[(i + 1) % sides]
        chord = math.hypot(bx - ax, by - ay)
        sagitta = bulge * chord
        side_r = (chord * chord / 4.0 + sagitta * sagitta) / (2.0 * sagitta)
        # The arc's centre lies on the chord's perpendicular, towards the polygon's centre.
        mx, my = (ax + bx) / 2, (ay + by) / 2
        nx, ny = (cx - mx), (cy - my)
        n = math.hypot(nx, ny)
        ox, oy = mx + nx / n * (side_r - sagitta), my + ny / n * (side_r - sagitta)
        start = math.degrees(math.atan2(ax - ox, -(ay - oy)))
        end = math.degrees(math.atan2(bx - ox, -(by - oy)))

        if end < start:
            end += 360.0

        d += doc.arc_data(ox, oy, side_r, start, end, move=(i == 0))

    return d + "Z"


def knob(out_dir, file_name, size):
    doc = Document((size, size))
    c = size / 2
    s = size / 144.0
    rim = 5.0 * s
    outline = max(1.4, 2.4 * s)
    cap_r = 53.0 * s
    pointer = 8.0 * s

    items = [doc.circle(c, c, c, fill=F.KNOB_DISC),
             doc.circle(c, c, c - rim / 2 - 0.05, stroke=F.KNOB_RIM, stroke_width=rim),
             doc.path(curved_polygon_data(doc, c, c, cap_r, 7, 0.07), fill=F.KNOB_DISC, stroke=F.KNOB_OUTLINE,
                      stroke_width=outline, join="round"),
             doc.path(doc.line_data((c, rim + pointer * 0.9), (c, c)), stroke=F.KNOB_POINTER,
                      stroke_width=pointer, cap="round")]

    doc.write(os.path.join(out_dir, file_name), [group("KNOB", items)])


def star_data(doc, cx, cy, outer, inner, points):
    d = ""

    for i in range(points * 2):
        r = outer if i % 2 == 0 else inner
        a = math.radians(180.0 * i / points)
        d += ("M" if i == 0 else "L") + doc.point(cx + r * math.sin(a), cy - r * math.cos(a))

    return d + "Z"


def small_knob(out_dir):
    size = 36
    doc = Document((size, size))
    c = size / 2
    items = [doc.circle(c, c, c, fill=F.PURPLE),
             doc.circle(c, c, 12.5, fill=F.TAN),
             doc.path(star_data(doc, c, c, 10.5, 10.5 / math.sqrt(3.0), 6), fill=F.TAN, stroke=F.PURPLE,
                      stroke_width=1.3, join="round"),
             doc.path(doc.line_data((c, 2.2), (c, 8.0)), stroke=F.SMALL_KNOB_POINTER, stroke_width=2.2, cap="round")]
    doc.write(os.path.join(out_dir, "knob-small.svg"), [group("KNOB", items)])


# ----------------------------------------------------------------------------------------------
# The logo button: a ring with an open orbit about it.

def orbit_data(doc, cx, cy, rx, ry, tilt, start, end, steps=32):
    """An arc of a tilted ellipse as a smooth path (angles in degrees)."""
    t = math.radians(tilt)

    def at(angle):
        a = math.radians(angle)
        x, y = rx * math.cos(a), ry * math.sin(a)
        return cx + x * math.cos(t) - y * math.sin(t), cy + x * math.sin(t) + y * math.cos(t)

    def tangent(angle):
        a = math.radians(angle)
        x, y = -rx * math.sin(a), ry * math.cos(a)
        return x * math.cos(t) - y * math.sin(t), x * math.sin(t) + y * math.cos(t)

    step = (end - start) / steps
    k = math.radians(step) / 3.0
    x0, y0 = at(start)
    d = f"M{doc.point(x0, y0)}"

    for i in range(steps):
        a0, a1 = start + i * step, start + (i + 1) * step
        (x0, y0), (x1, y1) = at(a0), at(a1)
        (tx0, ty0), (tx1, ty1) = tangent(a0), tangent(a1)
        d += f"C{doc.point(x0 + k * tx0, y0 + k * ty0)} {doc.point(x1 - k * tx1, y1 - k * ty1)} {doc.point(x1, y1)}"

    return d


LOGO = dict(cx=11.5, cy=9.5, ring=3.3, ring_width=1.8, rx=10.0, ry=5.7, tilt=-22.0, orbit_width=1.5,
            open_from=200.0, open_to=340.0)


def logo(out_dir, file_name, colour):
    doc = Document((23, 19))
    L = LOGO
    # The orbit passes in front of the ring and is open behind it.
    items = [doc.circle(L["cx"], L["cy"], L["ring"], stroke=colour, stroke_width=L["ring_width"]),
             doc.path(orbit_data(doc, L["cx"], L["cy"], L["rx"], L["ry"], L["tilt"], L["open_to"] - 360.0, L["open_from"]),
                      stroke=colour, stroke_width=L["orbit_width"], cap="round")]
    doc.write(os.path.join(out_dir, file_name), [group("LOGO", items)])


# ----------------------------------------------------------------------------------------------
# The information overlay's artwork: the logo's ring and orbit grown into a quiet orbital
# diagram. The overlay draws it at half size in the middle of the window, so it stays clear of
# the texts in the corners.

def info_panel(out_dir):
    w, h = 770, 531
    doc = Document((w, h))
    cx, cy = w / 2, h / 2
    grey = F.OVERLAY_GREY
    tilt = LOGO["tilt"]
    # An invisible frame: JUCE fits the drawing by what it draws, so this holds it to its view box.
    items = [doc.rect(0, 0, w, h, fill="none", id="FRAME")]

    # The logo's ring, and its orbit: in front of the ring, open behind it.
    items.append(doc.circle(cx, cy, 44, stroke=grey, stroke_width=8))
    items.append(doc.path(orbit_data(doc, cx, cy, 132, 74, tilt, -20.0, 200.0, 24), stroke=grey, stroke_width=5, cap="round"))

    # Wider orbits, each open where its body travels, the body a small ring in the opening.
    for rx, ry, width, body_at, opening, body_r in ((228, 128, 3.5, 292.0, 13.0, 11), (322, 181, 2.5, 148.0, 8.0, 8)):
        items.append(doc.path(orbit_data(doc, cx, cy, rx, ry, tilt, body_at + opening, body_at + 360.0 - opening, 40),
                              stroke=grey, stroke_width=width, cap="round"))
        t, a = math.radians(tilt), math.radians(body_at)
        x, y = rx * math.cos(a), ry * math.sin(a)
        items.append(doc.circle(cx + x * math.cos(t) - y * math.sin(t), cy + x * math.sin(t) + y * math.cos(t),
                                body_r, stroke=grey, stroke_width=width))

    # The orbits' plane, as straight strokes along the major axis beyond the outer orbit.
    t = math.radians(tilt)
    ux, uy = math.cos(t), math.sin(t)

    for sign in (-1, 1):
        for r0, r1 in ((338, 352), (360, 374)):
            p0 = (cx + sign * r0 * ux, cy + sign * r0 * uy)
            p1 = (cx + sign * r1 * ux, cy + sign * r1 * uy)
            items.append(doc.path(doc.line_data(p0, p1), stroke=grey, stroke_width=2.5, cap="round"))

    doc.write(os.path.join(out_dir, "info-panel.svg"), [group("ORBITS", items)])


DOCUMENTS = ["main-panel.svg", "hidden-panel.svg", "info-panel.svg", "knob-large.svg", "knob.svg",
             "knob-small.svg", "logo.svg", "logo-hover.svg"]


def generate(out_dir):
    main_panel(out_dir)
    hidden_panel(out_dir)
    info_panel(out_dir)
    knob(out_dir, "knob-large.svg", 144)
    knob(out_dir, "knob.svg", 90)
    small_knob(out_dir)
    logo(out_dir, "logo.svg", F.TAN)
    logo(out_dir, "logo-hover.svg", "#FFFFFF")


def main():
    assets = os.path.join(ROOT, "editor", "assets")

    if len(sys.argv) > 1 and sys.argv[1] == "--check":
        import tempfile

        with tempfile.TemporaryDirectory() as fresh:
            generate(fresh)
            stale = []

            for name in DOCUMENTS:
                with open(os.path.join(fresh, name), "rb") as a:
                    try:
                        with open(os.path.join(assets, name), "rb") as b:
                            same = a.read() == b.read()
                    except FileNotFoundError:
                        same = False

                if not same:
                    stale.append(name)

        for name in stale:
            print(f"{name} differs from what faces.py describes: run tools/artwork/generate.py", file=sys.stderr)

        return 1 if stale else 0

    out_dir = sys.argv[1] if len(sys.argv) > 1 else assets
    os.makedirs(out_dir, exist_ok=True)
    generate(out_dir)

    for name in DOCUMENTS:
        print(f"{os.path.join(out_dir, name)}: {os.path.getsize(os.path.join(out_dir, name))} bytes")

    return 0


if __name__ == "__main__":
    sys.exit(main())
