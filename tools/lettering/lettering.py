#!/usr/bin/python3
"""Lettering as SVG path outlines, taken from a TrueType font.

The editor's artwork carries no text elements (JUCE's SVG text support depends on the fonts
installed on the user's machine), so every label is drawn as filled glyph outlines. This module
lays a line of text out with the font's advances and its GPOS pair kerning and returns SVG path
data. It needs Debian's python3-fonttools.

As a program it prints the path data for one text:

    tools/lettering/lettering.py --font editor/assets/Nunito_700Bold.ttf \
        --size 13 --x 80 --y 160 --align centre "SPEED"
"""

import argparse
import sys

from fontTools.pens.svgPathPen import SVGPathPen
from fontTools.pens.transformPen import TransformPen
from fontTools.ttLib import TTFont


def format_number(value):
    """Two decimals are far below a pixel at every scale the editor uses."""
    text = f"{value:.2f}".rstrip("0").rstrip(".")
    return "0" if text in ("-0", "") else text


class Font:
    def __init__(self, path):
        self.font = TTFont(path)
        self.glyph_set = self.font.getGlyphSet()
        self.cmap = self.font.getBestCmap()
        self.units_per_em = self.font["head"].unitsPerEm
        self.cap_height = self.font["OS/2"].sCapHeight
        self.x_height = self.font["OS/2"].sxHeight
        self.hmtx = self.font["hmtx"]
        self._pair_subtables = self._kerning_subtables()

    def _kerning_subtables(self):
        """The pair-adjustment subtables of the 'kern' feature, in lookup order."""
        if "GPOS" not in self.font:
            return []

        gpos = self.font["GPOS"].table
        indices = []

        for record in gpos.FeatureList.FeatureRecord:
            if record.FeatureTag == "kern":
                indices.extend(i for i in record.Feature.LookupListIndex if i not in indices)

        subtables = []

        for index in sorted(indices):
            lookup = gpos.LookupList.Lookup[index]

            for subtable in lookup.SubTable:
                if lookup.LookupType == 9:
                    subtable = subtable.ExtSubTable

                if subtable.LookupType == 2:
                    subtables.append(subtable)

        return subtables

    def glyph_name(self, char):
        name = self.cmap.get(ord(char))

        if name is None:
            raise ValueError(f"the font has no glyph for {char!r}")

        return name

    def advance(self, glyph):
        return self.hmtx[glyph][0]

    def kerning(self, left, right):
        """Extra advance between two glyphs, in font units (OpenType pair positioning)."""
        for subtable in self._pair_subtables:
            coverage = subtable.Coverage.glyphs

            if left not in coverage:
                continue

            if subtable.Format == 1:
                pair_set = subtable.PairSet[coverage.index(left)]

                for record in pair_set.PairValueRecord:
                    if record.SecondGlyph == right:
                        value = record.Value1
                        return (getattr(value, "XAdvance", 0) or 0) if value is not None else 0

                continue

            if subtable.Format == 2:
                class1 = subtable.ClassDef1.classDefs.get(left, 0)
                class2 = subtable.ClassDef2.classDefs.get(right, 0)
                value = subtable.Class1Record[class1].Class2Record[class2].Value1
                # A covered first glyph ends the search, whatever the class pair holds.
                return (getattr(value, "XAdvance", 0) or 0) if value is not None else 0

        return 0

    def layout(self, text, tracking=0.0):
        """Glyph names and their pen positions in font units; tracking is in thousandths of an em."""
        glyphs = [self.glyph_name(c) for c in text]
        extra = tracking * self.units_per_em / 1000.0
        positions = []
        pen = 0.0

        for i, glyph in enumerate(glyphs):
            positions.append(pen)
            pen += self.advance(glyph)

            if i + 1 < len(glyphs):
                pen += self.kerning(glyph, glyphs[i + 1]) + extra

        return glyphs, positions, pen

    def width(self, text, size, tracking=0.0):
        """Advance width of the text at the given size (the last glyph's advance included)."""
        return self.layout(text, tracking)[2] * size / self.units_per_em

    def ink_bounds(self, text, size, tracking=0.0):
        """Left and right edges of the drawn outlines, relative to the pen start."""
        from fontTools.pens.boundsPen import BoundsPen

        glyphs, positions, _ = self.layout(text, tracking)
        left, right = None, None

        for glyph, x in zip(glyphs, positions):
            pen = BoundsPen(self.glyph_set)
            self.glyph_set[glyph].draw(pen)

            if pen.bounds is None:
                continue

            x_min, _, x_max, _ = pen.bounds
            left = x + x_min if left is None else min(left, x + x_min)
            right = x + x_max if right is None else max(right, x + x_max)

        scale = size / self.units_per_em
        return (left or 0.0) * scale, (right or 0.0) * scale

    def path(self, text, size, x, y, align="left", tracking=0.0, transform=None, optical=True):
        """SVG path data for one line of text whose baseline starts, centres or ends at (x, y).

        With optical alignment the drawn outlines, not the advances, are centred or aligned, so
        side bearings do not push a label off its control. transform maps layout coordinates to
        the document's (for drawings that the editor stretches)."""
        glyphs, positions, advance = self.layout(text, tracking)
        scale = size / self.units_per_em

        if optical:
            left, right = self.ink_bounds(text, size, tracking)
        else:
            left, right = 0.0, advance * scale

        if align == "left":
            start = x - left if optical else x
        elif align == "centre":
            start = x - (left + right) * 0.5
        elif align == "right":
            start = x - right
        else:
            raise ValueError(f"unknown alignment {align!r}")

        sx, sy = transform if transform is not None else (1.0, 1.0)
        pen = SVGPathPen(self.glyph_set, ntos=format_number)

        for glyph, offset in zip(glyphs, positions):
            origin_x = start + offset * scale
            matrix = (scale * sx, 0, 0, -scale * sy, origin_x * sx, y * sy)
            self.glyph_set[glyph].draw(TransformPen(pen, matrix))

        return pen.getCommands()


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("text")
    parser.add_argument("--font", required=True, help="TrueType font file")
    parser.add_argument("--size", type=float, required=True, help="em size in SVG units")
    parser.add_argument("--x", type=float, default=0.0)
    parser.add_argument("--y", type=float, default=0.0, help="baseline")
    parser.add_argument("--align", choices=("left", "centre", "right"), default="left")
    parser.add_argument("--tracking", type=float, default=0.0, help="extra spacing, thousandths of an em")
    parser.add_argument("--element", action="store_true", help="print a whole <path> element")
    parser.add_argument("--fill", default="#000000")
    args = parser.parse_args()

    font = Font(args.font)
    data = font.path(args.text, args.size, args.x, args.y, args.align, args.tracking)

    if args.element:
        print(f'<path fill="{args.fill}" d="{data}"/>')
    else:
        print(data)

    return 0


if __name__ == "__main__":
    sys.exit(main())
