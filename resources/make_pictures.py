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


def corner_left(kind):
    # 203 light, 204 dark, 205 dark with the navigator pane below.
    if kind == 203:
        bg, band, line = WHITE, PALE, MAUVE
    else:
        bg, band, line = NIGHT, NAVY, BLUE
    body = (f'<rect width="218" height="102" fill="{bg}"/>'
            f'<path d="M0 0 L218 0 L218 24 L196 24 Q182 24 182 38 L182 102 L0 102 Z" '
            f'fill="{band}"/>'
            f'<rect x="0" y="44" width="180" height="1" fill="{line}"/>')
    if kind == 205:
        body += f'<rect x="0" y="96" width="218" height="6" fill="{BLUE}"/>'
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
    write("bitmaps", 3201, zoom(True))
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
