"""What the editor's artwork shows and where: the readable half of the artwork generator.

Every position is in the coordinates the editor lays its controls out in (the main panel at
1024 x 432, the expansion panel at 394 x 206); generate.py maps them into the documents' view
boxes, which the editor stretches back. Changing a label, a title or a place is one edit here.
"""

# The palette. Section panels, their borders and the lettering keep to purple, tan and salmon;
# the ground between the panels is a deep shade of the purple.
PURPLE = "#9B60A6"  # 155, 96, 166
TAN = "#E7CDA8"  # 231, 205, 168
SALMON = "#FF7C7C"  # 255, 124, 124
GROUND = "#2B1C2F"

KNOB_DISC = "#CBB18D"  # 203, 177, 141
KNOB_RIM = "#E7CDA8"  # 231, 205, 168
KNOB_OUTLINE = "#8B795F"  # 139, 121, 95
KNOB_POINTER = "#DCDCDC"  # 220, 220, 220
SMALL_KNOB_POINTER = "#FFFFFF"
OVERLAY_GREY = "#A3A3A3"  # 163, 163, 163

FONT = "editor/assets/Nunito_700Bold.ttf"

# Type sizes in layout pixels and tracking in thousandths of an em.
TITLE = dict(size=16.0, tracking=90)
LABEL = dict(size=12.5, tracking=60)
LARGE_LABEL = dict(size=14.0, tracking=70)
SMALL_LABEL = dict(size=11.0, tracking=60)
CAPTION = dict(size=8.0, tracking=80)

# ----------------------------------------------------------------------------------------------
# Main panel: 1024 x 432, drawn into a 1024 x 437 view box.

MAIN_SIZE = (1024, 432)
MAIN_VIEW_BOX = (1024, 437)

# Section panels: (group id, left, top, right, bottom). The bottom margin is a little narrower
# than the others to give the labels under the lowest knobs (which end at y 410) their room.
SECTIONS = [
    ("LFO", 6, 6, 154, 428),
    ("RND", 162, 6, 312, 428),
    ("ENV", 320, 6, 470, 295),
    ("TONE", 478, 6, 628, 295),
    ("MAIN", 636, 6, 1018, 428),
    ("MOD", 320, 303, 628, 428),
]
SECTION_CORNER = 7.0
SECTION_BORDER = 1.5

# Section titles: (text, x, align). Titles beside a lamp start just right of it; the lamps are
# 15 x 15 at y 14, so every title is centred on y 21.5.
TITLE_CENTRE_Y = 21.5
TITLES = [
    ("LFO", 57, "left"),    # lamp at 35
    ("RND", 211, "left"),   # lamp at 189
    ("ENV", 370, "left"),   # lamp at 348
    ("TONE", 508, "left"),  # no lamp: starts at its knobs' left edge
    ("MAIN", 678, "left"),  # the input level lamp at 656
]
# A thin rule runs from each title to its section's right edge.
TITLE_RULES = True
# MOD has no room above its knobs: its title stands between them, on their centre line.
MOD_TITLE = ("MOD", 474, 365)

# Knobs: (label, x, y, size, scale marks). Each label stands under its knob, centred, except the
# two large MAIN knobs, whose labels stand above them (the expansion panel covers what is below).
# Marks: "plain" (the travel's ends), "bipolar" (ends as minus and plus, and the centre).
KNOBS = [
    ("SPEED", 35, 53, 90, "plain"),
    ("SHAPE", 35, 180, 90, "plain"),
    ("WIDTH", 35, 307, 90, "plain"),
    ("SPEED", 192, 53, 90, "plain"),
    ("SHAPE", 192, 180, 90, "plain"),
    ("ENV TO", 192, 307, 90, "plain"),
    ("SPEED", 350, 53, 90, "plain"),
    ("SENSITIVITY", 350, 180, 90, "plain"),
    ("POLARIMIX", 508, 53, 90, "bipolar"),
    ("STAGES", 508, 180, 90, "plain"),
    ("LFO", 350, 320, 90, "plain"),
    ("RND", 508, 320, 90, "plain"),
    ("FREQUENCY", 668, 70, 144, "plain"),
    ("FEEDBACK", 847, 70, 144, "bipolar"),
]

# The maker's name beside the logo button (988, 12, 25 x 20), right-aligned before it.
MAKER = ("SOLVIK", 979, 21.5)

# The product's name, in the MAIN section's lower half (which the expansion panel covers).
WORDMARK = dict(name="VERLANO", name_size=46.0, name_tracking=110, name_y=322,
                line="ORBINALIA", line_size=14.0, line_tracking=520, line_y=352,
                centre_x=827)

# ----------------------------------------------------------------------------------------------
# Expansion panel: 394 x 206, drawn into a 392 x 206 view box. It lies over the main panel at
# (630, 226), so its card is drawn where the MAIN section is (636..1018 x 226..428) and the
# ground shows in the margins, as on the main panel.

HIDDEN_SIZE = (394, 206)
HIDDEN_VIEW_BOX = (392, 206)
HIDDEN_CARD = (6, 0, 388, 202)

# Faders (18 x 99 at y 68): (label, x).
FADERS = [("IN", 50), ("OUT", 90)]
FADER_TOP = 68
FADER_SIZE = (18, 99)
FADER_HEADING = ("LEVEL", 79, 54)

# Small knobs (36 x 36): (prefix, name, x, y).
SMALL_KNOBS = [("TONE", "STRETCH", 165, 66), ("RND", "WIDTH", 165, 133)]

# Switches (36 x 14 at x 326, one every 19 pixels from y 69): (prefix, name). Labels end left of
# the switch; the captions over the column say which circle means what.
SWITCHES = [("LFO", "SYNC"), ("RND", "SYNC"), ("RND", "BOUNCE"), ("ENV", "FLIP"), ("RND", "WAVE")]
SWITCH_X = 326
SWITCH_TOP = 69
SWITCH_PITCH = 19
SWITCH_SIZE = (36, 14)
SWITCH_LABEL_GAP = 8
SWITCH_CAPTIONS = ("OFF", "ON")
