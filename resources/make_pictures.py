#!/usr/bin/env python3
"""Draws the program's numbered pictures as SVG files.

Run from anywhere: python3 resources/make_pictures.py
The SVG files it writes are committed, so the build never needs Python.

  bitmaps/<id>.svg   bitmaps loaded by number (opaque; black = transparent where the
                     program draws them with black as the transparent colour)
  icons/<id>.svg     window and drag icons (transparent background)
  cursors/<id>.svg   the cursor (transparent background; hot spot in resources.cpp)

Colours are written #RRGGBB; the comments give the program's &HBBGGRR values.
"""
import os

HERE = os.path.dirname(os.path.abspath(__file__))

# Program colours (&HBBGGRR -> #RRGGBB)
NAVY = "#23417D"      # &H7D4123 text and accents
PALE = "#D6DEEF"      # &HEFDED6 dialog background
NIGHT = "#05142D"     # &H2D1405 dark background
BLUE = "#2D74B2"      # &HB2742D accepting button
ORANGE = "#FFA000"    # &H00A0FF hover
YELLOW = "#FFEA00"    # &H00EAFF pressed
LILAC = "#8494C2"     # &HC29484 dialog outline
MAUVE = "#A8B6D5"     # &HD5B6A8 article accent
WHITE = "#FFFFFF"
INK = "#202020"       # never pure black inside a picture: black is the transparent colour
RED = "#C8302A"
GREEN = "#3C9A3C"
TEAL = "#2A9A9A"
GOLD = "#D8A020"
PURPLE = "#8A4FB0"
GREY = "#8C8C8C"
BROWN = "#9A6030"


def svg(w, h, body, background=None):
    bg = f'<rect width="{w}" height="{h}" fill="{background}"/>' if background else ""
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" '
            f'viewBox="0 0 {w} {h}">{bg}{body}</svg>\n')


def write(kind, ident, text):
    folder = os.path.join(HERE, kind)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, f"{ident}.svg"), "w", encoding="utf-8") as f:
        f.write(text)


# ---------------------------------------------------------------- 16 x 16 glyphs
# Each glyph draws inside a 16 x 16 box in the given accent colour.

def g_house(c):
    return (f'<path d="M8 2 L15 8 L13 8 L13 14 L3 14 L3 8 L1 8 Z" fill="{c}"/>'
            f'<rect x="7" y="10" width="3" height="4" fill="{INK}"/>')


def g_page(c, lines=WHITE, fold=False):
    body = f'<path d="M3 1 L11 1 L14 4 L14 15 L3 15 Z" fill="{c}"/>'
    for y in (5, 8, 11):
        body += f'<rect x="5" y="{y}" width="7" height="1" fill="{lines}"/>'
    if fold:
        body += f'<path d="M11 1 L11 4 L14 4 Z" fill="{lines}"/>'
    return body


def g_article(c, mark=None):
    body = (f'<rect x="2" y="1" width="12" height="14" fill="{WHITE}"/>'
            f'<rect x="2" y="1" width="12" height="3" fill="{c}"/>')
    for y in (6, 8, 10, 12):
        body += f'<rect x="4" y="{y}" width="8" height="1" fill="{GREY}"/>'
    if mark:
        body += f'<path d="M10 9 L13 9 L13 15 L11.5 13.5 L10 15 Z" fill="{mark}"/>'
    return body


def g_globe(c, extra=""):
    return (f'<circle cx="8" cy="8" r="6.5" fill="{c}"/>'
            f'<path d="M5 4 Q8 6 6 9 Q5 11 7 13 M10 3 Q12 6 10 8 Q9 10 12 12" '
            f'stroke="{PALE}" stroke-width="1.2" fill="none"/>' + extra)


def g_play(c):
    return f'<path d="M5 3 L13 8 L5 13 Z" fill="{c}"/>'


def g_film(c, mark=None):
    body = f'<rect x="1" y="3" width="14" height="10" fill="{c}"/>'
    for x in (2, 5, 8, 11, 14):
        body += (f'<rect x="{x - 0.5}" y="4" width="1.5" height="1.5" fill="{INK}"/>'
                 f'<rect x="{x - 0.5}" y="10.5" width="1.5" height="1.5" fill="{INK}"/>')
    body += f'<path d="M6 6 L11 8 L6 10 Z" fill="{WHITE}"/>'
    if mark:
        body += f'<circle cx="13" cy="3" r="2.5" fill="{mark}"/>'
    return body


def g_note(c):
    return (f'<ellipse cx="5" cy="12.5" rx="3" ry="2.2" fill="{c}"/>'
            f'<rect x="7" y="2" width="1.6" height="10.5" fill="{c}"/>'
            f'<path d="M8.6 2 Q13 3 13 7 Q11 5 8.6 5 Z" fill="{c}"/>')


def g_photo(c, mark=None):
    body = (f'<rect x="1" y="3" width="14" height="11" fill="{WHITE}"/>'
            f'<rect x="2" y="4" width="12" height="9" fill="{c}"/>'
            f'<path d="M2 13 L6 8 L9 11 L11 9 L14 13 Z" fill="{GREEN}"/>'
            f'<circle cx="11" cy="6.5" r="1.5" fill="{YELLOW}"/>')
    if mark:
        body += f'<path d="M9 9 L15 12 L9 15 Z" fill="{mark}"/>'
    return body


def g_art(c):
    return (f'<rect x="1" y="1" width="14" height="14" fill="{c}"/>'
            f'<rect x="3" y="3" width="10" height="10" fill="{PALE}"/>'
            f'<path d="M4 12 Q6 5 8 8 Q10 11 12 4 L12 12 Z" fill="{RED}"/>')


def g_chart(c, bars=(6, 10, 4, 12)):
    body = f'<rect x="1" y="14" width="14" height="1" fill="{WHITE}"/>'
    for i, h in enumerate(bars):
        body += f'<rect x="{2 + i * 3.3:.1f}" y="{14 - h}" width="2.4" height="{h}" fill="{c}"/>'
    return body


def g_flag(c):
    return (f'<rect x="2" y="1" width="1.5" height="14" fill="{WHITE}"/>'
            f'<path d="M3.5 2 L14 2 L11.5 5.5 L14 9 L3.5 9 Z" fill="{c}"/>')


def g_flask(c):
    return (f'<path d="M6 1 L10 1 L10 2 L9.5 2 L9.5 6 L14 14 L14 15 L2 15 L2 14 L6.5 6 '
            f'L6.5 2 L6 2 Z" fill="{WHITE}"/>'
            f'<path d="M4.2 11 L11.8 11 L13.5 14.3 L2.5 14.3 Z" fill="{c}"/>')


def g_person(c):
    return (f'<circle cx="8" cy="5" r="3.2" fill="{c}"/>'
            f'<path d="M2 15 Q2 9 8 9 Q14 9 14 15 Z" fill="{c}"/>')


def g_link(c):
    return (f'<rect x="1.5" y="5" width="8" height="6" rx="3" fill="none" stroke="{c}" '
            f'stroke-width="1.8"/>'
            f'<rect x="6.5" y="5" width="8" height="6" rx="3" fill="none" stroke="{WHITE}" '
            f'stroke-width="1.8"/>')


def g_tree(c, ref=False):
    body = (f'<rect x="6" y="1" width="4" height="3" fill="{c}"/>'
            f'<rect x="7.5" y="4" width="1" height="3" fill="{WHITE}"/>'
            f'<rect x="3" y="7" width="10" height="1" fill="{WHITE}"/>'
            f'<rect x="3" y="7" width="1" height="3" fill="{WHITE}"/>'
            f'<rect x="12" y="7" width="1" height="3" fill="{WHITE}"/>'
            f'<rect x="1" y="10" width="5" height="3" fill="{c}"/>'
            f'<rect x="10" y="10" width="5" height="3" fill="{c}"/>')
    if ref:
        body += f'<path d="M1 1 L4 1 L4 0 L6 2 L4 4 L4 3 L1 3 Z" fill="{ORANGE}"/>'
    return body


def g_clock(c):
    return (f'<circle cx="8" cy="8" r="6.5" fill="{WHITE}"/>'
            f'<circle cx="8" cy="8" r="5.3" fill="{c}"/>'
            f'<path d="M8 4 L8 8 L11 10" stroke="{WHITE}" stroke-width="1.5" fill="none"/>')


def g_key(c):
    return (f'<circle cx="5" cy="8" r="3.5" fill="none" stroke="{c}" stroke-width="2"/>'
            f'<rect x="8" y="7" width="7" height="2" fill="{c}"/>'
            f'<rect x="12" y="9" width="2" height="3" fill="{c}"/>')


def g_list(c, variant):
    body = ""
    for i, y in enumerate((2, 6.5, 11)):
        body += (f'<rect x="1" y="{y}" width="3" height="3" fill="{c}"/>'
                 f'<rect x="6" y="{y + 1}" width="{9 - (i + variant) % 3 * 2}" height="1.5" '
                 f'fill="{WHITE}"/>')
    return body


def g_sublist(c):
    return (f'<rect x="1" y="1" width="4" height="4" fill="{c}"/>'
            f'<rect x="6" y="2.5" width="9" height="1.5" fill="{WHITE}"/>'
            f'<rect x="2.5" y="5" width="1" height="9" fill="{WHITE}"/>'
            f'<rect x="5" y="7" width="3" height="3" fill="{c}"/>'
            f'<rect x="9" y="8" width="6" height="1.5" fill="{WHITE}"/>'
            f'<rect x="5" y="12" width="3" height="3" fill="{c}"/>'
            f'<rect x="9" y="13" width="6" height="1.5" fill="{WHITE}"/>')


def g_quote(c):
    return (f'<path d="M2 9 Q2 3 7 2 L7 4 Q4 5 4.5 7 L7 7 L7 13 L2 13 Z" fill="{c}"/>'
            f'<path d="M9 9 Q9 3 14 2 L14 4 Q11 5 11.5 7 L14 7 L14 13 L9 13 Z" fill="{c}"/>')


def g_badge(glyph, badge):
    return glyph + f'<circle cx="12.5" cy="12.5" r="3" fill="{badge}"/>'


# Document types (bitmap 100 + type). No picture for type 2 (no meaning) nor 24
# (a sources document is always replaced by its parent).
TYPE_ICONS = {
    0: g_house(ORANGE),
    1: g_page(MAUVE, NAVY),
    3: g_globe(TEAL),
    4: g_globe(TEAL, f'<path d="M9 8 L15 11.5 L9 15 Z" fill="{ORANGE}"/>'),
    5: g_film(BLUE),
    6: g_film(BLUE, ORANGE),
    7: g_film(PURPLE, YELLOW),
    8: g_film(RED),
    9: g_globe(GREEN),
    10: g_note(GOLD),
    11: g_photo(BLUE),
    12: g_art(GOLD),
    13: g_photo(BLUE, ORANGE),
    14: g_chart(GREEN),
    15: g_flag(RED),
    16: g_flask(TEAL),
    17: g_article(BLUE),
    18: g_article(BLUE, RED),
    19: g_article(TEAL),
    20: g_article(NAVY, GOLD),
    21: g_page(PALE, BLUE),
    22: g_page(PALE, TEAL),
    23: g_page(PALE, PURPLE),
    25: g_person(ORANGE),
    26: g_link(ORANGE),
    27: g_tree(GREEN, ref=True),
    28: g_tree(GREEN),
    29: g_clock(BLUE),
    30: g_key(GOLD),
    31: g_page(MAUVE, NAVY, fold=True),
    32: g_page(PALE, NAVY, fold=True),
    33: g_badge(g_house(ORANGE), BLUE),
    34: g_list(ORANGE, 0),
    35: g_list(TEAL, 1),
    36: g_list(GOLD, 2),
    37: g_list(BLUE, 0),
    38: g_list(GREEN, 1),
    39: g_list(PURPLE, 2),
    40: g_list(RED, 0),
    41: g_list(MAUVE, 1),
    42: g_sublist(ORANGE),
    43: g_sublist(TEAL),
    44: g_list(BROWN, 2),
    45: g_list(LILAC, 0),
    46: g_sublist(GOLD),
    47: g_badge(g_list(BLUE, 1), ORANGE),
    48: g_badge(g_list(GREEN, 2), ORANGE),
    49: g_sublist(PURPLE),
    50: g_badge(g_list(RED, 0), ORANGE),
    51: g_badge(g_link(ORANGE), BLUE),
    52: g_quote(GOLD),
}

# Window caption pictures (bitmap 2000 + n) and window icons (icon 500 + type).
WINDOW_GLYPHS = {
    1: g_list(MAUVE, 0),             # summary
    2: g_page(MAUVE, NAVY, True),    # sources
    3: g_link(ORANGE),               # link assistant
    4: g_person(ORANGE),             # author
    5: g_photo(BLUE),                # legend
    6: g_film(BLUE),                 # media of the article
    7: g_key(GOLD),                  # search refinement
    8: g_page(PALE, NAVY).replace(f'fill="{PALE}"', f'fill="{GREEN}"', 1),  # export
    9: (f'<circle cx="8" cy="8" r="5" fill="none" stroke="{LILAC}" stroke-width="3" '
        f'stroke-dasharray="2.4 1.5"/><circle cx="8" cy="8" r="2" fill="{LILAC}"/>'),  # options
    10: (f'<rect x="2" y="1" width="12" height="14" fill="{RED}"/>'
         f'<rect x="4" y="3" width="8" height="4" fill="{PALE}"/>'),  # dictionary
    11: f'<path d="M1 2 L15 2 L10 8 L10 14 L6 12 L6 8 Z" fill="{BLUE}"/>',  # filter
    12: (f'<path d="M1 4 L6 4 L7 5.5 L15 5.5 L15 14 L1 14 Z" fill="{GOLD}"/>'),  # archives
    13: (f'<rect x="4" y="1" width="8" height="5" fill="{WHITE}"/>'
         f'<rect x="1" y="6" width="14" height="6" fill="{GREY}"/>'
         f'<rect x="4" y="10" width="8" height="5" fill="{WHITE}"/>'),  # print
    14: (f'<circle cx="6.5" cy="6.5" r="4.5" fill="none" stroke="{PALE}" stroke-width="2"/>'
         f'<path d="M9.5 9.5 L14.5 14.5" stroke="{ORANGE}" stroke-width="2.5"/>'),  # search in
    15: (f'<rect x="1" y="3" width="3" height="12" fill="{RED}"/>'
         f'<rect x="5" y="1" width="3" height="14" fill="{BLUE}"/>'
         f'<path d="M9 4 L12 3 L15 14 L12 15 Z" fill="{GREEN}"/>'),  # library assistant
    16: g_clock(BLUE),               # events list
}


def folder(open_, badge):
    """Archive folder, 27 x 25, open (expanded) or closed (collapsed)."""
    back = f'<path d="M2 5 L10 5 L12 8 L24 8 L24 22 L2 22 Z" fill="#C08A1E"/>'
    if open_:
        front = f'<path d="M2 22 L6 12 L26 12 L22 22 Z" fill="{GOLD}"/>'
    else:
        front = f'<path d="M2 10 L24 10 L24 22 L2 22 Z" fill="{GOLD}"/>'
    mark = f'<circle cx="20" cy="18" r="3.5" fill="{badge}"/>' if badge else ""
    return svg(27, 25, back + front + mark, background="#000000")


# Archive folder types 0..6: plain, Internet links, documents, contexts, keywords, themes, search.
FOLDER_BADGES = [None, ORANGE, BLUE, MAUVE, TEAL, GREEN, RED]


def corner_right(light):
    bg, band = (WHITE, PALE) if light else (NIGHT, NAVY)
    body = (f'<rect width="134" height="22" fill="{bg}"/>'
            f'<path d="M0 0 L134 0 L134 22 L30 22 Q14 22 8 10 Q4 2 0 1 Z" fill="{band}"/>')
    return svg(134, 22, body)


# The left corner's band: the search bar's strip across the column, with its curve at the
# right, and a narrow strip down the left for the navigator's buttons. Below the strip and
# right of it the corner is see-through: the navigator's header shows there when it is open.
CORNER_BAND = ("M0 0 L218 0 L218 24 L196 24 Q182 24 182 38 L182 46 L38 46 L38 100 L0 100 Z")


def corner_left(kind):
    # 203 light, 204 dark, 205 dark with the navigator pane below.
    if kind == 203:
        bg, band, line = WHITE, PALE, MAUVE
    else:
        bg, band, line = NIGHT, NAVY, BLUE
    body = (f'<rect width="218" height="102" fill="{bg}"/>'
            f'<path d="{CORNER_BAND}" fill="{band}"/>'
            f'<rect x="0" y="44" width="180" height="1" fill="{line}"/>')
    if kind == 205:
        # The edge of the band along the navigator's header.
        body += f'<rect x="38" y="46" width="144" height="2" fill="{BLUE}"/>'
    return svg(218, 102, body)


SECTION_GLYPHS = {
    20: g_film, 30: g_art, 40: g_note, 50: lambda c: WINDOW_GLYPHS[15], 60: g_globe,
    70: g_flask, 80: g_flag, 90: lambda c: (f'<circle cx="8" cy="8" r="6" fill="{c}"/>'
                                            f'<path d="M2 8 L14 8 M8 2 Q4 8 8 14 M8 2 Q12 8 8 14" '
                                            f'stroke="{INK}" stroke-width="0.8" fill="none"/>'),
    100: g_person, 110: g_clock,
}


def section_button(mode, state):
    fill = {1: BLUE, 2: ORANGE, 3: YELLOW}[state]
    body = (f'<rect width="180" height="21" fill="{NIGHT}"/>'
            f'<rect x="0.5" y="0.5" width="179" height="20" rx="4" fill="{fill}" '
            f'stroke="{PALE}" stroke-width="1"/>'
            f'<rect x="158" y="1.5" width="20" height="18" rx="3" fill="{PALE}"/>'
            f'<g transform="translate(160 2.5)">{SECTION_GLYPHS[mode](NAVY)}</g>')
    return svg(180, 21, body)


def zoom(dark):
    bg, ink = (NIGHT, PALE) if dark else (WHITE, NAVY)
    body = (f'<rect width="16" height="20" fill="{bg}"/>'
            f'<path d="M1 17 L4.5 6 L6.5 6 L10 17 L8 17 L7.2 14 L3.8 14 L3 17 Z '
            f'M4.3 12 L6.7 12 L5.5 8 Z" fill="{ink}"/>'
            f'<path d="M10 12 L12 9 L14 12 M12 9 L12 17 M10 14 L12 17 L14 14" stroke="{ink}" '
            f'stroke-width="1.2" fill="none"/>')
    return svg(16, 20, body)


def placeholder():
    body = (f'<rect x="20" y="20" width="280" height="200" fill="none" stroke="{NAVY}" '
            f'stroke-width="2" stroke-dasharray="8 6"/>'
            f'<g transform="translate(112 72) scale(6)">{g_photo(NAVY)}</g>')
    return svg(320, 240, body, background=NIGHT)


# ---------------------------------------------------------------- main window buttons
# Button pictures per state (bitmap base + slot: 0 normal, 1 over, 2 pressed, 3 disabled,
# 4..7 the same for the on position of a toggle). Each glyph is drawn in the caption
# colour of its button's state on black (cut out when the window loads it), at the size
# the button needs. The bases are listed in src/mainwindow/frmmain_looks.cpp as well.

GREY94 = "#949494"    # &H949494 caption
HEAD = "#82A9D1"      # &HD1A982 column head caption
SILVER = "#BEBEBE"    # &HBEBEBE disabled hit switch

# Caption colours per look family: normal, over, pressed, disabled.
DARK_TOOL = (GREY94, ORANGE, YELLOW, NAVY)
WHITE_LOOK = (GREY94, ORANGE, YELLOW, PALE)
COLUMN_HEAD = (HEAD, ORANGE, WHITE, HEAD)
HISTREQ = (NAVY, ORANGE, WHITE, LILAC)
NAVIGATOR = (NAVY, ORANGE, YELLOW, MAUVE)
HIT_SWITCH = (GREY94, ORANGE, YELLOW, SILVER)
ALL_ORANGE = (ORANGE, ORANGE, ORANGE, ORANGE)
ARCHIVE_FILES = (NAVY, ORANGE, YELLOW, SILVER)  # the archives window's file buttons


def fit(glyph16, w, h):
    """A 16 x 16 glyph scaled to the largest square that fits w x h, centred."""
    side = min(w, h)
    k = side / 16
    return (f'<g transform="translate({(w - side) / 2:g} {(h - side) / 2:g}) scale({k:g})">'
            f'{glyph16}</g>')


def tri(c, w, h, left):
    """A triangle filling the middle of w x h, pointing left or right."""
    tw = max(3, min(w - 2, (h - 2) // 2 + 1))
    th = 2 * tw - 1
    x0 = (w - tw) // 2
    y0 = (h - th) // 2
    if left:
        d = f"M{x0 + tw} {y0} L{x0} {y0 + th / 2:g} L{x0 + tw} {y0 + th} Z"
    else:
        d = f"M{x0} {y0} L{x0 + tw} {y0 + th / 2:g} L{x0} {y0 + th} Z"
    return f'<path d="{d}" fill="{c}"/>'


def tri_down(c, w, h):
    tw = 9
    x0, y0 = (w - tw) // 2, (h - 5) // 2
    return f'<path d="M{x0} {y0} L{x0 + tw} {y0} L{x0 + tw / 2:g} {y0 + 5} Z" fill="{c}"/>'


def g_stop(c):
    return f'<rect x="3" y="3" width="10" height="10" fill="{c}"/>'


def g_pause(c):
    return (f'<rect x="3" y="3" width="4" height="10" fill="{c}"/>'
            f'<rect x="9" y="3" width="4" height="10" fill="{c}"/>')


def g_magnifier(c, sign=None):
    body = (f'<circle cx="6.5" cy="6.5" r="4.5" fill="none" stroke="{c}" stroke-width="2"/>'
            f'<path d="M9.5 9.5 L14.5 14.5" stroke="{c}" stroke-width="2.5"/>')
    if sign in ("+", "-"):
        body += f'<rect x="4" y="6" width="5" height="1.2" fill="{c}"/>'
    if sign == "+":
        body += f'<rect x="5.9" y="4" width="1.2" height="5" fill="{c}"/>'
    return body


def g_hand(c, crossed=False):
    body = (f'<path d="M6 1 L8 1 L8 7 L9 7 L9 5 L11 5 L11 8 L12 8 L12 6 L14 6 L14 12 '
            f'Q14 15 11 15 L7 15 Q5 15 4 13 L2 9 L4 8 L6 10 Z" fill="{c}"/>')
    if crossed:
        body += f'<path d="M1 15 L15 1" stroke="{c}" stroke-width="1.5"/>'
    return body


def g_bubble(c, filled=False):
    fill = c if filled else "none"
    return (f'<path d="M1.5 2.5 L14.5 2.5 L14.5 10.5 L7 10.5 L3.5 14 L3.5 10.5 L1.5 10.5 Z" '
            f'fill="{fill}" stroke="{c}" stroke-width="1.5"/>')


def g_frame(c, filled=False):
    body = f'<rect x="1.5" y="2.5" width="13" height="11" fill="none" stroke="{c}" stroke-width="1.5"/>'
    body += f'<path d="M4 11 L7 7 L9 9 L12 5" stroke="{c}" stroke-width="1.5" fill="none"/>'
    if filled:
        body += f'<rect x="3" y="4" width="10" height="8" fill="{c}" opacity="0.5"/>'
    return body


def g_lines(c):
    body = f'<rect x="2" y="2" width="12" height="12" fill="none" stroke="{c}" stroke-width="1.5"/>'
    for y in (5, 8, 11):
        body += f'<rect x="4.5" y="{y - 0.5}" width="7" height="1.2" fill="{c}"/>'
    return body


def g_funnel(c):
    return f'<path d="M1 2 L15 2 L10 8 L10 14 L6 12 L6 8 Z" fill="{c}"/>'


def g_dots(c):
    return (f'<circle cx="4" cy="5" r="2" fill="{c}"/><circle cx="11" cy="4" r="1.5" fill="{c}"/>'
            f'<circle cx="8" cy="11" r="2.5" fill="{c}"/>')


def g_borders(c):
    return (f'<path d="M1.5 1.5 L14.5 1.5 L14.5 14.5 L1.5 14.5 Z M8 1.5 L6 8 L14.5 10 M6 8 L4 14.5" '
            f'stroke="{c}" stroke-width="1.5" fill="none"/>')


def g_mountain(c):
    return f'<path d="M0 14 L5 5 L8 9 L11 3 L16 14 Z" fill="{c}"/>'


def g_pane(c, opening):
    body = (f'<rect x="2.5" y="2.5" width="21" height="21" fill="none" stroke="{c}" stroke-width="1"/>'
            f'<rect x="3" y="3" width="7" height="20" fill="{c}"/>')
    if opening:
        body += f'<path d="M13 9 L20 13 L13 17 Z" fill="{c}"/>'
    else:
        body += f'<path d="M20 9 L13 13 L20 17 Z" fill="{c}"/>'
    return body


def g_add_folder(c, w, h):
    x0, y0 = (w - 24) // 2, (h - 15) // 2
    return (f'<g transform="translate({x0} {y0})">'
            f'<path d="M0 2 L6 2 L8 4 L18 4 L18 15 L0 15 Z" fill="{c}"/>'
            f'<rect x="17" y="2" width="7" height="2" fill="{c}"/>'
            f'<rect x="19.5" y="0" width="2" height="7" fill="{c}"/></g>')


def g_small_list(c, w, h):
    body = ""
    for y in (1, 4.5, 8):
        body += (f'<rect x="1" y="{y}" width="2" height="2" fill="{c}"/>'
                 f'<rect x="4.5" y="{y + 0.5}" width="7" height="1" fill="{c}"/>')
    return body


def g_small_film(c, w, h):
    return (f'<rect x="1" y="1" width="11" height="9" fill="{c}"/>'
            f'<path d="M5 3 L9 5.5 L5 8 Z" fill="#000000"/>')


# The archives window's file buttons (16 x 16, in their caption's colour) and the small
# picture beside its title box.

def g_new_folder(c):
    return (f'<path d="M1 4 L6 4 L7.5 5.5 L12 5.5 L12 14 L1 14 Z" fill="{c}"/>'
            f'<path d="M13 1 L13.8 3.2 L16 4 L13.8 4.8 L13 7 L12.2 4.8 L10 4 L12.2 3.2 Z" '
            f'fill="{c}"/>')


def g_open_folder(c):
    return (f'<path d="M1 3 L6 3 L7.5 4.5 L13 4.5 L13 7 L4 7 L1 14 Z" fill="{c}"/>'
            f'<path d="M4.5 8 L16 8 L13 14 L1.5 14 Z" fill="{c}"/>')


def g_save(c):
    return (f'<path d="M1 1 L13 1 L15 3 L15 15 L1 15 Z" fill="{c}"/>'
            f'<rect x="4" y="1" width="7" height="5" fill="#000000"/>'
            f'<rect x="8" y="2" width="2" height="3" fill="{c}"/>'
            f'<rect x="3" y="9" width="10" height="6" fill="#000000"/>'
            f'<rect x="4" y="10.5" width="8" height="1" fill="{c}"/>'
            f'<rect x="4" y="12.5" width="8" height="1" fill="{c}"/>')


def archive_title_mark():
    """13 x 16: a folder's label, beside the title of the archive."""
    body = (f'<path d="M1 1 L9 1 L12 4 L12 15 L1 15 Z" fill="{NAVY}"/>'
            f'<path d="M9 1 L9 4 L12 4 Z" fill="{PALE}"/>')
    for y in (6, 9, 12):
        body += f'<rect x="3" y="{y}" width="7" height="1" fill="{PALE}"/>'
    return svg(13, 16, body, background="#000000")


# (base, width, height, glyph(colour) for the normal position, glyph for the on position
#  or None, colours, colours of the on position)
BUTTON_PICTURES = [
    (4000, 10, 10, lambda c: tri(c, 10, 10, True), None, DARK_TOOL, None),        # cmdFrames(0)
    (4010, 10, 10, lambda c: tri(c, 10, 10, False), None, DARK_TOOL, None),       # cmdFrames(1)
    (4020, 16, 16, lambda c: g_flask(c), None, DARK_TOOL, None),                  # cmdPlayLabo
    (4030, 16, 16, lambda c: g_chart(c), None, DARK_TOOL, None),                  # cmdFicheEconomie
    (4040, 16, 16, lambda c: g_flag(c), None, DARK_TOOL, None),                   # cmdFichePays
    (4050, 14, 14, lambda c: fit(g_list(c, 0), 14, 14), None, COLUMN_HEAD, None), # cmdRub
    (4060, 20, 18, lambda c: tri_down(c, 20, 18), None, HISTREQ, None),           # cmdHistReq
    (4070, 26, 26, lambda c: g_pane(c, True), lambda c: g_pane(c, False),
     COLUMN_HEAD, COLUMN_HEAD),                                                    # cmdNavShow
    (4080, 12, 13, lambda c: tri(c, 12, 13, True), None, COLUMN_HEAD, None),      # cmdNavList(0)
    (4090, 12, 13, lambda c: tri(c, 12, 13, False), None, COLUMN_HEAD, None),     # cmdNavList(1)
    (4100, 13, 11, lambda c: g_small_list(c, 13, 11), lambda c: g_small_film(c, 13, 11),
     NAVIGATOR, NAVIGATOR),                                                        # cmdNavig
    (4110, 25, 25, lambda c: fit(g_funnel(c), 25, 25), None, NAVIGATOR, None),    # cmdFiltrer
    (4120, 16, 16, lambda c: g_link(c), None, WHITE_LOOK, None),                  # cmdDocLinks(0)
    (4130, 16, 16, lambda c: g_link(c), None, DARK_TOOL, None),                   # cmdDocLinks(1)
    (4140, 16, 16, lambda c: g_magnifier(c), None, WHITE_LOOK, None),             # cmdMvZoom
    (4150, 16, 16, lambda c: g_magnifier(c, "+"), lambda c: g_magnifier(c, "-"),
     DARK_TOOL, DARK_TOOL),                                                        # cmdMedZoom
    (4160, 16, 16, lambda c: g_lines(c), None, DARK_TOOL, None),                  # cmdLegende
    (4170, 16, 16, lambda c: g_stop(c), None, DARK_TOOL, None),                   # cmdStop
    (4180, 16, 16, lambda c: g_play(c), lambda c: g_pause(c), DARK_TOOL, DARK_TOOL),  # cmdPlay
    (4190, 16, 16, lambda c: g_hand(c), lambda c: g_hand(c, True),
     DARK_TOOL, DARK_TOOL),                                                        # cmdInteractivite
    (4200, 16, 16, lambda c: g_note(c), lambda c: g_stop(c), DARK_TOOL, DARK_TOOL),   # cmdPlaySon
    (4210, 16, 16, lambda c: g_frame(c), lambda c: g_frame(c, True),
     DARK_TOOL, DARK_TOOL),                                                        # cmdAnalyse
    (4220, 16, 16, lambda c: g_bubble(c), lambda c: g_bubble(c, True),
     DARK_TOOL, DARK_TOOL),                                                        # cmdPlayCommentaire
    (4230, 33, 21, lambda c: g_add_folder(c, 33, 21), None, WHITE_LOOK, None),    # cmdPanierAdd
    (4250, 14, 14, lambda c: fit(g_dots(c), 14, 14), lambda c: fit(g_dots(c), 14, 14),
     DARK_TOOL, ALL_ORANGE),                                                       # cmdAtlasFrames(0)
    (4260, 14, 14, lambda c: fit(g_borders(c), 14, 14), lambda c: fit(g_borders(c), 14, 14),
     DARK_TOOL, ALL_ORANGE),                                                       # cmdAtlasFrames(1)
    (4270, 14, 14, lambda c: fit(g_mountain(c), 14, 14), lambda c: fit(g_mountain(c), 14, 14),
     DARK_TOOL, ALL_ORANGE),                                                       # cmdAtlasFrames(2)
    (4280, 40, 26, lambda c: fit(g_film(c), 40, 22), None, DARK_TOOL, None),      # cmdMedias
    (4290, 9, 17, lambda c: tri(c, 9, 17, True), None, HIT_SWITCH, None),         # previous hit / event
    (4300, 9, 17, lambda c: tri(c, 9, 17, False), None, HIT_SWITCH, None),        # next hit / event
    (4310, 14, 14, lambda c: fit(g_funnel(c), 14, 14), None, WHITE_LOOK, None),   # cmdChronoFilter
    (4330, 16, 16, lambda c: g_clock(c), None, WHITE_LOOK, None),                 # cmdChronologie
    (4340, 16, 16, lambda c: g_globe(c), None, DARK_TOOL, None),                  # cmdSciencesInternet
    (4350, 16, 16, lambda c: g_new_folder(c), None, ARCHIVE_FILES, None),         # archives: cmdNouveau
    (4360, 16, 16, lambda c: g_open_folder(c), None, ARCHIVE_FILES, None),        # archives: cmdOuvrir
    (4370, 16, 16, lambda c: g_save(c), None, ARCHIVE_FILES, None),               # archives: cmdSave
]


def corner_left_mask():
    """Mask of the left corner picture (219 x 113): black where the band is, white elsewhere."""
    body = (f'<rect width="219" height="113" fill="#FFFFFF"/>'
            f'<path d="{CORNER_BAND}" fill="#000000"/>')
    return svg(219, 113, body)


def navshow_disabled():
    """12 x 14: the navigator button's closed pane, greyed."""
    return svg(12, 14, f'<rect x="1" y="1" width="4" height="12" fill="{LILAC}"/>'
                       f'<path d="M7 3 L11 7 L7 11 Z" fill="{LILAC}"/>', background="#000000")


def zoom_back(state):
    """Background of the text-zoom bar (82 x 10): minus and plus zones and three cells."""
    ink = {0: GREY94, 1: ORANGE, 2: YELLOW}[state]
    body = (f'<rect width="82" height="10" fill="{NIGHT}"/>'
            f'<rect x="5" y="4" width="7" height="2" fill="{ink}"/>'
            f'<rect x="70" y="4" width="7" height="2" fill="{ink}"/>'
            f'<rect x="72.5" y="1.5" width="2" height="7" fill="{ink}"/>')
    for i in range(3):
        body += f'<rect x="{17 + i * 17 + 7}" y="4" width="3" height="2" fill="{NAVY}"/>'
    return svg(82, 10, body)


def history_arrow():
    """14 x 12 arrow face of the history buttons: white back, dark arrow pointing left."""
    return svg(14, 12, f'<path d="M1 6 L7 0 L7 3 L13 3 L13 9 L7 9 L7 12 Z" fill="{INK}"/>',
               background=WHITE)


def current_row_marker():
    return svg(6, 9, f'<path d="M0 0 L6 4.5 L0 9 Z" fill="{ORANGE}"/>', background="#000000")


def dico_banner():
    """406 x 79: the dictionary's banner, its title at the top left (the word box and its
    button cover the bottom left) and an open book on the right."""
    body = ('<defs><linearGradient id="g" x1="0" y1="0" x2="1" y2="1">'
            f'<stop offset="0" stop-color="{NIGHT}"/><stop offset="1" stop-color="#053158"/>'
            '</linearGradient></defs><rect width="406" height="79" fill="url(#g)"/>'
            f'<text x="8" y="34" font-family="Verdana" font-size="22" font-weight="bold" '
            f'fill="{WHITE}">Dictionnaire</text>'
            f'<text x="10" y="49" font-family="Verdana" font-size="9" fill="{MAUVE}">'
            'Définitions et formes des mots</text>'
            f'<path d="M300 22 Q328 12 352 24 Q376 12 400 22 L400 70 Q376 60 352 72 '
            f'Q328 60 300 70 Z" fill="{PALE}"/>'
            f'<path d="M352 24 L352 72" stroke="{LILAC}" stroke-width="1.5"/>')
    for y in (32, 40, 48, 56):
        body += (f'<path d="M308 {y} Q328 {y - 6} 346 {y + 1} M358 {y + 1} Q376 {y - 6} 394 {y}" '
                 f'fill="none" stroke="{LILAC}" stroke-width="1.2"/>')
    return svg(406, 79, body)


def classif_title(word, w):
    """17 pixels high: a word of the classification panel's list titles, on the panel's
    colour, sitting on the list's frame."""
    return svg(w, 17, f'<text x="1" y="13" font-family="Verdana" font-size="11" '
                      f'font-weight="bold" fill="{NAVY}">{word}</text>', background=MAUVE)


def classif_level_up():
    """29 x 17: a dotted arrow pointing up (black is cut out: the button's white shows)."""
    body = ""
    for x, y in ((14, 2), (11, 5), (17, 5), (8, 8), (20, 8)):
        body += f'<rect x="{x}" y="{y}" width="2" height="2" fill="{NAVY}"/>'
    for y in (5, 8, 11, 14):
        body += f'<rect x="14" y="{y}" width="2" height="2" fill="{NAVY}"/>'
    return svg(29, 17, body, background="#000000")


def classif_arrow():
    """23 x 13: a dotted mark beside the themes' frame, pointing right."""
    body = ""
    for x in (1, 5, 9, 13):
        body += f'<rect x="{x}" y="6" width="2" height="2" fill="{LILAC}"/>'
    for x, y in ((16, 3), (16, 9), (19, 6)):
        body += f'<rect x="{x}" y="{y}" width="2" height="2" fill="{NAVY}"/>'
    return svg(23, 13, body, background=MAUVE)


def classif_fold(opening):
    """11 x 45: the fold button's chevron, pointing right to unfold, left to fold."""
    d = "M3 16 L8 22.5 L3 29" if opening else "M8 16 L3 22.5 L8 29"
    return svg(11, 45, f'<path d="{d}" fill="none" stroke="{NAVY}" stroke-width="2"/>',
               background="#000000")


# ---------------------------------------------------------------- the almanac panel
# 5200 the word ÉPHÉMÉRIDE (61 x 14, on black: the title band shows through), 5201 the
# band under the date (217 x 36), 5210.., 5220.. and 5230.. the previous-entry, next-entry
# and links buttons in the states normal, over, pressed, disabled (black cut out).
ALMANAC_LOOK = (PALE, ORANGE, YELLOW, "#3A6A96")


def almanac_title():
    body = (f'<text x="30.5" y="12" text-anchor="middle" font-family="Arial" '
            f'font-size="8.5" font-weight="bold" letter-spacing="0.3" '
            f'fill="{PALE}">ÉPHÉMÉRIDE</text>')
    return svg(61, 14, body, background="#000000")


def almanac_band():
    """The band in the panel's back colour (&H7D5214), where the entry buttons sit."""
    body = (f'<rect width="217" height="36" fill="#14527D"/>'
            f'<rect x="34" y="14" width="149" height="1" fill="{LILAC}" opacity="0.6"/>'
            f'<circle cx="108.5" cy="14.5" r="3" fill="{LILAC}"/>')
    return svg(217, 36, body)


def almanac_links(c):
    """18 x 19: two chain rings, the entry's links."""
    return (f'<g transform="translate(1 1.5)">'
            f'<rect x="1" y="5" width="9" height="6" rx="3" fill="none" stroke="{c}" '
            f'stroke-width="2"/><rect x="6" y="5" width="9" height="6" rx="3" fill="none" '
            f'stroke="{c}" stroke-width="2"/></g>')


# ---------------------------------------------------------------- the library assistant
# 5400..5416 its title, side and header pictures, the count's caption, the path's arrow, the
# toggle buttons' boxes and the reset mark; 5420/5423/5430/5440 + state (normal, over,
# pressed) its back, help, choice and refine buttons. Black is cut out: the window's
# &H7D4123 (&H7D5214 under the back button) shows through.
BIBLIO_LOOK = (PALE, ORANGE, YELLOW)


def biblio_title(heading, sub, w):
    body = ('<defs><linearGradient id="t" x1="0" y1="0" x2="1" y2="0">'
            f'<stop offset="0" stop-color="#14285A"/><stop offset="1" stop-color="{NAVY}"/>'
            f'</linearGradient></defs><rect width="{w}" height="54" fill="url(#t)"/>'
            f'<text x="96" y="30" font-family="Georgia" font-size="19" font-style="italic" '
            f'fill="{WHITE}">{heading}</text>'
            f'<text x="98" y="45" font-family="Arial" font-size="9" fill="{MAUVE}">{sub}</text>'
            f'<rect x="96" y="35" width="{min(w - 110, 260)}" height="1" fill="{ORANGE}"/>')
    return svg(w, 54, body)


def biblio_side(w):
    """Books on a shelf, seen from the side: the wide picture beside the pages, the narrow
    one beside the home's choices."""
    colours = ("#8A3A2A", "#2A5A8A", "#B08A2A", "#3C6A3C", "#6A3C7A", "#8A6A4A")
    body = f'<rect width="{w}" height="277" fill="#1C3466"/>'
    x, k = 4, 0
    for shelf in (60, 150, 240):
        x, k = 4, shelf // 30
        while x < w - 8:
            bw = 7 + (k * 5) % 9
            bh = 44 + (k * 13) % 24
            body += (f'<rect x="{x}" y="{shelf - bh}" width="{bw}" height="{bh}" '
                     f'fill="{colours[k % len(colours)]}"/>'
                     f'<rect x="{x + 1}" y="{shelf - bh + 6}" width="{bw - 2}" height="2" '
                     f'fill="{GOLD}" opacity="0.7"/>')
            x += bw + 1
            k += 1
        body += f'<rect x="0" y="{shelf}" width="{w}" height="4" fill="{BROWN}"/>'
    return svg(w, 277, body)


def biblio_words(text, w, h, size=8.5, colour=PALE, weight="bold"):
    return svg(w, h, f'<text x="0" y="{h - 2.5}" font-family="Arial" font-size="{size}" '
                     f'font-weight="{weight}" letter-spacing="0.3" fill="{colour}">{text}</text>',
               background="#000000")


def biblio_check(on, colour):
    body = f'<rect x="1.5" y="1.5" width="11" height="11" fill="none" stroke="{colour}"/>'
    if on:
        body += (f'<path d="M3.5 7 L6 10 L11 3.5" fill="none" stroke="{ORANGE if colour != GREY else GREY}" '
                 f'stroke-width="2"/>')
    return svg(14, 14, body, background="#000000")


def biblio_reset_mark():
    return svg(12, 12, f'<path d="M9.5 3.5 A4 4 0 1 0 10 7" fill="none" stroke="{ORANGE}" '
                       f'stroke-width="1.6"/><path d="M7.5 1 L11 3.5 L7.5 5.5 Z" fill="{ORANGE}"/>',
               background="#000000")


def biblio_back(c):
    return svg(64, 23, f'<path d="M3 11.5 L10 6 L10 17 Z" fill="{c}"/>'
                       f'<text x="14" y="15.5" font-family="Arial" font-size="10" '
                       f'font-weight="bold" fill="{c}">Accueil</text>', background="#000000")


def biblio_help(c):
    return svg(20, 23, f'<circle cx="10" cy="11.5" r="8" fill="none" stroke="{c}" '
                       f'stroke-width="1.6"/><text x="10" y="15.5" text-anchor="middle" '
                       f'font-family="Arial" font-size="11" font-weight="bold" fill="{c}">?</text>',
               background="#000000")


def biblio_choice(text, w, c):
    return svg(w, 20, f'<path d="M1 5 L8 10 L1 15 Z" fill="{c}"/>'
                      f'<text x="13" y="14.5" font-family="Arial" font-size="11.5" '
                      f'font-weight="bold" fill="{c}">{text}</text>', background="#000000")


def biblio_pictures():
    write("bitmaps", 5400, biblio_title("Assistant bibliothécaire",
                                        "Trois façons de choisir une œuvre", 481))
    write("bitmaps", 5401, biblio_title("Les classiques",
                                        "Un genre, des thèmes, une tonalité", 587))
    write("bitmaps", 5402, biblio_title("Les parcours littéraires",
                                        "D'un univers à l'autre", 427))
    write("bitmaps", 5403, biblio_side(32))
    write("bitmaps", 5404, biblio_side(135))
    write("bitmaps", 5405, biblio_words("GENRE", 65, 12))
    write("bitmaps", 5406, biblio_words("ACTION", 68, 12))
    write("bitmaps", 5407, biblio_words("MONDES ET ÉMOTIONS", 131, 12))
    write("bitmaps", 5408, biblio_words("TONALITÉ", 79, 12))
    write("bitmaps", 5409, biblio_words("CHOISISSEZ UN UNIVERS", 176, 13))
    write("bitmaps", 5410, biblio_words("Œuvres correspondantes :", 157, 15, 10, WHITE, "normal"))
    write("bitmaps", 5411, svg(9, 7, f'<path d="M0 0 L9 3.5 L0 7 Z" fill="{ORANGE}"/>',
                               background="#000000"))
    write("bitmaps", 5412, biblio_check(False, PALE))
    write("bitmaps", 5413, biblio_check(True, PALE))
    write("bitmaps", 5414, biblio_check(False, GREY))
    write("bitmaps", 5415, biblio_check(True, GREY))
    write("bitmaps", 5416, biblio_reset_mark())
    for slot, c in enumerate(BIBLIO_LOOK):
        write("bitmaps", 5420 + slot, biblio_back(c))
        write("bitmaps", 5423 + slot, biblio_help(c))
        for i, (text, w) in enumerate((("Les classiques", 137),
                                       ("Les parcours littéraires", 203),
                                       ("La découverte au hasard", 210))):
            write("bitmaps", 5430 + 3 * i + slot, biblio_choice(text, w, c))
        write("bitmaps", 5440 + slot, biblio_choice("Affiner le parcours", 166, c))


def main():
    for t, glyph in TYPE_ICONS.items():
        write("bitmaps", 100 + t, svg(16, 16, glyph, background="#000000"))
    write("bitmaps", 201, corner_right(True))
    write("bitmaps", 202, corner_right(False))
    for k in (203, 204, 205):
        write("bitmaps", k, corner_left(k))
    for t, badge in enumerate(FOLDER_BADGES):
        write("bitmaps", 300 + t, folder(True, badge))
        write("bitmaps", 310 + t, folder(False, badge))
    write("bitmaps", 404, placeholder())
    for mode in range(20, 111, 10):
        for state in (1, 2, 3):
            write("bitmaps", mode + 1000 + state, section_button(mode, state))
    for n, glyph in WINDOW_GLYPHS.items():
        write("bitmaps", 2000 + n, svg(16, 16, glyph, background="#000000"))
    for t in (1, 2, 4, 5, 6, 16):
        write("icons", 500 + t, svg(16, 16, WINDOW_GLYPHS[t]))
    write("bitmaps", 3200, zoom(False))
    for base, w, h, glyph, glyph_on, cols, cols_on in BUTTON_PICTURES:
        for slot, c in enumerate(cols):
            write("bitmaps", base + slot, svg(w, h, glyph(c), background="#000000"))
        if glyph_on:
            for slot, c in enumerate(cols_on):
                write("bitmaps", base + 4 + slot, svg(w, h, glyph_on(c), background="#000000"))
    write("bitmaps", 4380, archive_title_mark())
    write("bitmaps", 4900, corner_left_mask())
    write("bitmaps", 4901, navshow_disabled())
    for state in (0, 1, 2):
        write("bitmaps", 4902 + state, zoom_back(state))
    write("bitmaps", 4905, history_arrow())
    write("bitmaps", 4906, current_row_marker())
    write("bitmaps", 3201, zoom(True))
    write("bitmaps", 2100, dico_banner())
    # The classification panel: its three titles, level-up arrow, decoration and fold button.
    write("bitmaps", 4920, classif_title("Thème", 46))
    write("bitmaps", 4921, classif_title("Sous-thèmes", 82))
    write("bitmaps", 4922, classif_title("Thèmes", 54))
    write("bitmaps", 4923, classif_level_up())
    write("bitmaps", 4924, classif_arrow())
    write("bitmaps", 4925, classif_fold(True))
    write("bitmaps", 4926, classif_fold(False))
    write("bitmaps", 5200, almanac_title())
    write("bitmaps", 5201, almanac_band())
    for slot, c in enumerate(ALMANAC_LOOK):
        write("bitmaps", 5210 + slot, svg(18, 16, tri(c, 18, 16, True), background="#000000"))
        write("bitmaps", 5220 + slot, svg(18, 16, tri(c, 18, 16, False), background="#000000"))
        write("bitmaps", 5230 + slot, svg(18, 19, almanac_links(c), background="#000000"))
    biblio_pictures()
    # The program's icon: an open book.
    write("icons", 1, svg(16, 16,
                          f'<path d="M1 3 Q4 2 8 4 Q12 2 15 3 L15 14 Q12 13 8 15 Q4 13 1 14 Z" '
                          f'fill="{BLUE}"/><path d="M8 4 L8 15" stroke="{PALE}" stroke-width="1"/>'
                          f'<path d="M3 6 L6.5 6.8 M3 9 L6.5 9.8 M9.5 6.8 L13 6 M9.5 9.8 L13 9" '
                          f'stroke="{PALE}" stroke-width="0.8"/>'))
    # Drag icon of the archives: a document being carried.
    write("icons", 401, svg(32, 32, f'<g transform="scale(2)">{g_page(WHITE, NAVY, True)}</g>'))
    # Cursor 101: a pointing hand for links (hot spot at the finger tip, 6, 1).
    write("cursors", 101, svg(32, 32,
                              f'<path d="M6 1 Q8 1 8 3 L8 10 L9 10 L9 8 Q11 7 11.5 9 L12 9 '
                              f'Q14 8 14.5 10 L15 10 Q17 9 17 11.5 L17 18 Q17 22 14 23 L9 23 '
                              f'Q7 22 5.5 20 L2 14 Q2 12 4 12.5 L4 3 Q4 1 6 1 Z" fill="{WHITE}" '
                              f'stroke="{INK}" stroke-width="1"/>'))


if __name__ == "__main__":
    main()
