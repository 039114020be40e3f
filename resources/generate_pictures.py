#!/usr/bin/env python3
"""Writes Flottix's pictures as SVG files next to this script, and resources.qrc.

    python3 resources/generate_pictures.py

Every picture is drawn here from plain shapes (paths, rects, circles, linear
gradients, text in "DejaVu Sans"), the subset that Qt's SVG renderer draws.
Re-run after a change and commit the script together with the SVG files.
"""
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))

# Palette -------------------------------------------------------------------
BLUE = '#1f4e79'      # deep blue, the main colour
BLUE2 = '#2e75b6'     # mid blue
BLUE3 = '#5b9bd5'     # light blue
SKY = '#d6e8f7'       # glass, pale fills
TEAL = '#138d90'
TEAL2 = '#1fb5b0'
ORANGE = '#f28c28'
ORANGE2 = '#d9731a'
RED = '#d64545'
GREEN = '#3a9d4a'
STEEL = '#546e7a'
GREY = '#90a4ae'
LIGHTGREY = '#cfd8dc'
DARK = '#263238'
WHITE = '#ffffff'
YELLOW = '#ffd54f'
FONT = 'DejaVu Sans'


def svg(w, h, body, defs=''):
    if defs:
        defs = '<defs>\n' + defs + '</defs>\n'
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            f'<svg xmlns="http://www.w3.org/2000/svg" version="1.2" baseProfile="tiny" '
            f'width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n{defs}{body}</svg>\n')


def g(content, transform):
    return f'<g transform="{transform}">\n{content}</g>\n'


def fmt(v):
    s = f'{v:.2f}'.rstrip('0').rstrip('.')
    return '0' if s == '-0' else s


def polygon_points(cx, cy, r, n, start_deg):
    pts = []
    for i in range(n):
        a = math.radians(start_deg + i * 360.0 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def star_points(cx, cy, r_out, r_in, n, start_deg=-90):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(start_deg + i * 180.0 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def path_of(pts):
    return 'M' + ' L'.join(f'{fmt(x)} {fmt(y)}' for x, y in pts) + ' Z'


def circle_path(cx, cy, r):
    return (f'M{fmt(cx - r)} {fmt(cy)} A{fmt(r)} {fmt(r)} 0 1 1 {fmt(cx + r)} {fmt(cy)} '
            f'A{fmt(r)} {fmt(r)} 0 1 1 {fmt(cx - r)} {fmt(cy)} Z')


# Shared motifs (drawn in a 32 x 32 box) ----------------------------------------

def car(body=BLUE2, glass=SKY, tyre=DARK, hub=LIGHTGREY, lamp=YELLOW):
    """A side view of a car, about 27 wide, from x=3 to 30 and y=10.4 to 27.3."""
    return (
        f'<path d="M3 22.5 V18.6 C3 17.3 3.8 16.4 5.1 16.1 L9 15.3 L11.7 11.6 '
        f'C12.3 10.8 13.1 10.4 14.1 10.4 H19.6 C20.6 10.4 21.4 10.8 22 11.6 L25 15.3 '
        f'L28 16 C29.3 16.3 30 17.2 30 18.5 V22.5 C30 23.3 29.4 24 28.5 24 H4.5 '
        f'C3.6 24 3 23.3 3 22.5 Z" fill="{body}"/>\n'
        f'<path d="M12.6 12.2 C12.9 11.8 13.3 11.7 13.8 11.7 H16.2 V15.2 H10.5 Z" fill="{glass}"/>\n'
        f'<path d="M17.4 11.7 H19.6 C20.1 11.7 20.5 11.9 20.8 12.3 L23 15.2 H17.4 Z" fill="{glass}"/>\n'
        f'<rect x="28.1" y="17.3" width="1.9" height="1.3" rx="0.6" fill="{lamp}"/>\n'
        f'<circle cx="9" cy="24" r="3.3" fill="{tyre}"/><circle cx="9" cy="24" r="1.4" fill="{hub}"/>\n'
        f'<circle cx="24" cy="24" r="3.3" fill="{tyre}"/><circle cx="24" cy="24" r="1.4" fill="{hub}"/>\n')


def truck(body=TEAL, box=TEAL2, glass=SKY, tyre=DARK, hub=LIGHTGREY):
    """A small lorry, from x=2 to 30 and y=6 to 27.3."""
    return (
        f'<rect x="2" y="6" width="17.5" height="16" rx="1.2" fill="{box}"/>\n'
        f'<path d="M20.5 11 H25.2 C25.9 11 26.5 11.3 26.9 11.9 L29.5 16.2 C29.8 16.7 30 17.2 30 17.8 '
        f'V23 C30 23.6 29.6 24 29 24 H20.5 Z" fill="{body}"/>\n'
        f'<path d="M22.3 12.8 H25 L27.3 16.6 H22.3 Z" fill="{glass}"/>\n'
        f'<rect x="2" y="21.5" width="19" height="2.5" fill="{body}"/>\n'
        f'<circle cx="7.5" cy="24" r="3.3" fill="{tyre}"/><circle cx="7.5" cy="24" r="1.4" fill="{hub}"/>\n'
        f'<circle cx="24.5" cy="24" r="3.3" fill="{tyre}"/><circle cx="24.5" cy="24" r="1.4" fill="{hub}"/>\n')


def ring_badge(cx, cy, r, colour):
    return (f'<circle cx="{fmt(cx)}" cy="{fmt(cy)}" r="{fmt(r + 1.2)}" fill="{WHITE}"/>\n'
            f'<circle cx="{fmt(cx)}" cy="{fmt(cy)}" r="{fmt(r)}" fill="{colour}"/>\n')


def plus_badge(cx, cy, r=6.5, colour=GREEN):
    a = r * 0.62
    t = r * 0.34
    return (ring_badge(cx, cy, r, colour) +
            f'<rect x="{fmt(cx - a)}" y="{fmt(cy - t / 2)}" width="{fmt(2 * a)}" height="{fmt(t)}" rx="0.5" fill="{WHITE}"/>\n'
            f'<rect x="{fmt(cx - t / 2)}" y="{fmt(cy - a)}" width="{fmt(t)}" height="{fmt(2 * a)}" rx="0.5" fill="{WHITE}"/>\n')


def cross_badge(cx, cy, r=6.5, colour=RED):
    a = r * 0.42
    return (ring_badge(cx, cy, r, colour) +
            f'<path d="M{fmt(cx - a)} {fmt(cy - a)} L{fmt(cx + a)} {fmt(cy + a)} M{fmt(cx + a)} {fmt(cy - a)} '
            f'L{fmt(cx - a)} {fmt(cy + a)}" stroke="{WHITE}" stroke-width="{fmt(r * 0.34)}" '
            f'stroke-linecap="round" fill="none"/>\n')


def exclamation_badge(cx, cy, r=7, colour=ORANGE):
    return (ring_badge(cx, cy, r, colour) +
            f'<rect x="{fmt(cx - 1.2)}" y="{fmt(cy - r * 0.62)}" width="2.4" height="{fmt(r * 0.8)}" rx="1.2" fill="{WHITE}"/>\n'
            f'<circle cx="{fmt(cx)}" cy="{fmt(cy + r * 0.45)}" r="1.35" fill="{WHITE}"/>\n')


def window(x, y, w, h, frame=BLUE, body=WHITE):
    return (f'<rect x="{fmt(x)}" y="{fmt(y)}" width="{fmt(w)}" height="{fmt(h)}" rx="1.5" fill="{frame}"/>\n'
            f'<rect x="{fmt(x + 1.2)}" y="{fmt(y + 4)}" width="{fmt(w - 2.4)}" height="{fmt(h - 5.2)}" rx="0.6" fill="{body}"/>\n')


def person(cx, top, colour, scale=1.0):
    """A head and shoulders figure 22 wide and 26 high, centred on cx."""
    return g(f'<circle cx="16" cy="9" r="5.6" fill="{colour}"/>\n'
             f'<path d="M5 29 C5 21.5 9.8 17 16 17 C22.2 17 27 21.5 27 29 Z" fill="{colour}"/>\n',
             f'translate({fmt(cx - 16 * scale)} {fmt(top - 3.4 * scale)}) scale({fmt(scale)})')


WRENCH = ('M13.5 2 L13.5 7.5 L18.5 7.5 L18.5 2 A6.5 6.5 0 0 1 18.5 14 L18.5 27 '
          'A2.5 2.5 0 0 1 13.5 27 L13.5 14 A6.5 6.5 0 0 1 13.5 2 Z')


def database(body=BLUE2, top=BLUE3, band=SKY):
    """A storage cylinder from x=4 to 24 and y=3.5 to 26.5."""
    return (f'<path d="M4 7 V23 A10 3.5 0 0 0 24 23 V7 Z" fill="{body}"/>\n'
            f'<path d="M4 12.6 A10 3.5 0 0 0 24 12.6 M4 18 A10 3.5 0 0 0 24 18" '
            f'stroke="{band}" stroke-width="1.3" fill="none"/>\n'
            f'<ellipse cx="14" cy="7" rx="10" ry="3.5" fill="{top}"/>\n')


def gear_path(cx, cy, r_out, r_in, r_hole, teeth):
    pts = []
    step = 360.0 / teeth
    for i in range(teeth):
        a0 = i * step - 90
        for da, r in ((-0.30, r_in), (-0.18, r_out), (0.18, r_out), (0.30, r_in)):
            a = math.radians(a0 + da * step)
            pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    d = path_of(pts)
    if r_hole > 0:
        d += ' ' + circle_path(cx, cy, r_hole)
    return d


def letter_a(colour):
    return (f'<path d="M2.5 27 L10.3 5 H14.7 L22.5 27 H18.1 L16.4 22 H8.6 L6.9 27 Z '
            f'M9.8 18.4 H15.2 L12.5 10.4 Z" fill="{colour}" fill-rule="evenodd"/>\n')


# Action icons (32 x 32) ----------------------------------------------------------

ICONS = {}


def icon(name):
    def register(fn):
        ICONS[name] = fn
        return fn
    return register


@icon('jarmu_uj')
def _():
    return g(car(), 'translate(-1.5 3.5) scale(0.92)') + plus_badge(25, 7.5)


@icon('megnyit')
def _():
    folder = (f'<path d="M15 2.5 H20.5 L22.5 4.5 H30 C30.6 4.5 31 4.9 31 5.5 V15 H15 Z" fill="{ORANGE2}"/>\n'
              f'<path d="M15 7.5 H31 V14.5 C31 15.1 30.6 15.5 30 15.5 H15 Z" fill="{ORANGE}"/>\n')
    return folder + g(car(), 'translate(-1.5 3.5) scale(0.92)')


@icon('lejaro')
def _():
    cells = ''
    for row in range(3):
        for col in range(4):
            if row == 2 and col >= 2:
                continue
            cells += (f'<rect x="{fmt(5.5 + col * 4.4)}" y="{fmt(13 + row * 4)}" width="2.8" height="2.4" '
                      f'fill="{BLUE3}"/>\n')
    return (f'<rect x="3" y="5" width="22" height="22" rx="2" fill="{WHITE}" stroke="{BLUE}" stroke-width="1.5"/>\n'
            f'<path d="M3 7 C3 5.9 3.9 5 5 5 H23 C24.1 5 25 5.9 25 7 V10.5 H3 Z" fill="{BLUE}"/>\n'
            f'<rect x="7.5" y="2.5" width="2.4" height="5" rx="1.2" fill="{DARK}"/>\n'
            f'<rect x="18.1" y="2.5" width="2.4" height="5" rx="1.2" fill="{DARK}"/>\n'
            + cells + exclamation_badge(24.5, 24.5, 6.6, RED))


@icon('bezar')
def _():
    return (f'<path d="M4 3 H18 V12 H16 V5 H6 V27 H16 V20 H18 V29 H4 Z" fill="{BLUE}"/>\n'
            f'<path d="M4 3 L13 6 V31 L4 29 Z" fill="{BLUE2}"/>\n'
            f'<circle cx="10.8" cy="17.2" r="1.1" fill="{YELLOW}"/>\n'
            f'<path d="M15 13.8 H22.5 V9.5 L30 16 L22.5 22.5 V18.2 H15 Z" fill="{ORANGE}"/>\n')


@icon('kivag')
def _():
    return (f'<path d="M12 20 L21.5 3 M20 20 L10.5 3" stroke="{GREY}" stroke-width="2.8" stroke-linecap="round"/>\n'
            f'<path d="M12 20 L16 12.8 M20 20 L16 12.8" stroke="{STEEL}" stroke-width="2.8" stroke-linecap="round"/>\n'
            f'<circle cx="16" cy="12.8" r="1.2" fill="{DARK}"/>\n'
            f'<circle cx="9.8" cy="24.6" r="4" fill="none" stroke="{RED}" stroke-width="2.8"/>\n'
            f'<circle cx="22.2" cy="24.6" r="4" fill="none" stroke="{RED}" stroke-width="2.8"/>\n')


def document(x, y, w, h, fill=WHITE, stroke=BLUE, lines=3, line_colour=BLUE3):
    s = (f'<rect x="{fmt(x)}" y="{fmt(y)}" width="{fmt(w)}" height="{fmt(h)}" rx="1.5" fill="{fill}" '
         f'stroke="{stroke}" stroke-width="1.5"/>\n')
    for i in range(lines):
        lw = w - 6 if i % 3 != 2 else (w - 6) * 0.6
        s += (f'<rect x="{fmt(x + 3)}" y="{fmt(y + 4 + i * 3.6)}" width="{fmt(lw)}" height="1.6" '
              f'fill="{line_colour}"/>\n')
    return s


@icon('masol')
def _():
    return document(3.5, 2.5, 16, 20, fill=SKY, lines=0) + document(12.5, 9.5, 16, 20, lines=4)


@icon('beilleszt')
def _():
    return (f'<rect x="4" y="4.5" width="20" height="25" rx="2" fill="{ORANGE2}"/>\n'
            f'<rect x="10" y="2" width="8" height="5.5" rx="1.5" fill="{DARK}"/>\n'
            + document(13, 11, 16, 19, lines=4))


@icon('mindet_kijelol')
def _():
    s = (f'<rect x="3" y="3" width="26" height="26" rx="1" fill="{SKY}" stroke="{BLUE2}" stroke-width="1.6" '
         f'stroke-dasharray="3 2"/>\n')
    for i, w in enumerate((18, 14, 18, 10)):
        s += f'<rect x="7" y="{fmt(7.5 + i * 4.6)}" width="{w}" height="2.4" rx="0.6" fill="{BLUE}"/>\n'
    return s


@icon('visszavon')
def _():
    return (f'<path d="M9 11.5 H19 A7.5 7.5 0 0 1 19 26.5 H11" stroke="{BLUE2}" stroke-width="3.6" '
            f'stroke-linecap="round" stroke-linejoin="round" fill="none"/>\n'
            f'<path d="M2.5 11.5 L10.5 4.5 V18.5 Z" fill="{BLUE2}" stroke="{BLUE2}" stroke-width="1" '
            f'stroke-linejoin="round"/>\n')


@icon('marka')
def _():
    seal = path_of(star_points(16, 13, 11.5, 9.6, 14))
    star = path_of(star_points(16, 13, 5.6, 2.4, 5))
    return (f'<path d="M9 19 L5.5 30 L9.8 28.2 L12.5 31.5 L15 21 Z" fill="{BLUE}"/>\n'
            f'<path d="M23 19 L26.5 30 L22.2 28.2 L19.5 31.5 L17 21 Z" fill="{BLUE}"/>\n'
            f'<path d="{seal}" fill="{ORANGE}"/>\n'
            f'<circle cx="16" cy="13" r="7.6" fill="{WHITE}"/>\n'
            f'<path d="{star}" fill="{BLUE2}"/>\n')


@icon('uzemanyag')
def _():
    return (f'<rect x="4" y="3.5" width="15" height="23" rx="2" fill="{TEAL}"/>\n'
            f'<rect x="7" y="6.5" width="9" height="6.5" rx="1" fill="{SKY}"/>\n'
            f'<rect x="2.5" y="26" width="18" height="3.5" rx="1" fill="{DARK}"/>\n'
            f'<path d="M19 9.5 H22.5 C23.6 9.5 24.5 10.4 24.5 11.5 V22 C24.5 23.2 25.3 24 26.3 24 '
            f'C27.3 24 28 23.2 28 22 V11 L25.5 7.5" stroke="{DARK}" stroke-width="1.8" fill="none" '
            f'stroke-linecap="round" stroke-linejoin="round"/>\n'
            f'<path d="M11.5 15.5 C11.5 15.5 8.8 18.7 8.8 20.4 C8.8 21.9 10 23 11.5 23 C13 23 14.2 21.9 '
            f'14.2 20.4 C14.2 18.7 11.5 15.5 11.5 15.5 Z" fill="{YELLOW}"/>\n')


def shield(colour, mark=True):
    s = (f'<path d="M16 2.5 L27 6.5 V15 C27 22 22.4 27 16 29.8 C9.6 27 5 22 5 15 V6.5 Z" fill="{colour}"/>\n')
    if mark:
        s += (f'<path d="M10.5 16 L14.5 20 L21.8 11.8" stroke="{WHITE}" stroke-width="3.2" '
              f'stroke-linecap="round" stroke-linejoin="round" fill="none"/>\n')
    return s


@icon('kotelezo')
def _():
    return shield(BLUE2)


@icon('jarmutipus')
def _():
    return g(truck(), 'translate(0 -2) scale(0.7)') + g(car(), 'translate(5.5 6.5) scale(0.82)')


@icon('szerviz')
def _():
    return f'<path d="{WRENCH}" fill="{STEEL}" transform="rotate(45 16 16)"/>\n'


@icon('muvelet')
def _():
    return f'<path d="{gear_path(16, 16, 14, 10.8, 4.6, 9)}" fill="{TEAL}" fill-rule="evenodd"/>\n'


@icon('dolgozo')
def _():
    return (person(16, 3, BLUE2) +
            f'<path d="M16 19.5 L17.8 21.5 L16.9 28 L16 29 L15.1 28 L14.2 21.5 Z" fill="{ORANGE}"/>\n'
            f'<path d="M12.5 17.6 L16 19.8 L19.5 17.6" stroke="{WHITE}" stroke-width="1.3" fill="none"/>\n')


@icon('ugyfel')
def _():
    s = (f'<rect x="3.5" y="4" width="16" height="25" rx="1" fill="{BLUE}"/>\n'
         f'<rect x="19.5" y="12" width="9.5" height="17" rx="1" fill="{TEAL}"/>\n')
    for row in range(4):
        for col in range(3):
            s += (f'<rect x="{fmt(6 + col * 4)}" y="{fmt(7 + row * 4.4)}" width="2.6" height="2.6" '
                  f'fill="{SKY}"/>\n')
    for row in range(3):
        s += f'<rect x="22" y="{fmt(15 + row * 4)}" width="4.5" height="2.2" fill="{SKY}"/>\n'
    s += f'<rect x="9.5" y="24.5" width="4" height="4.5" fill="{ORANGE}"/>\n'
    s += f'<rect x="2" y="28.5" width="28" height="1.8" rx="0.9" fill="{DARK}"/>\n'
    return s


@icon('nyomtat')
def _():
    return (f'<rect x="8.5" y="2.5" width="15" height="9" fill="{WHITE}" stroke="{STEEL}" stroke-width="1.5"/>\n'
            f'<rect x="2.5" y="10" width="27" height="13" rx="2.5" fill="{STEEL}"/>\n'
            f'<circle cx="25.5" cy="14" r="1.3" fill="{GREEN}"/>\n'
            f'<rect x="8.5" y="18" width="15" height="11.5" fill="{WHITE}" stroke="{STEEL}" stroke-width="1.5"/>\n'
            f'<rect x="11" y="21.5" width="10" height="1.5" fill="{BLUE3}"/>\n'
            f'<rect x="11" y="25" width="7" height="1.5" fill="{BLUE3}"/>\n')


@icon('lista')
def _():
    s = f'<rect x="5" y="2.5" width="22" height="27" rx="2" fill="{WHITE}" stroke="{BLUE}" stroke-width="1.6"/>\n'
    for i in range(4):
        y = 8.5 + i * 5.4
        s += f'<circle cx="10" cy="{fmt(y)}" r="1.6" fill="{ORANGE}"/>\n'
        s += f'<rect x="13.5" y="{fmt(y - 1)}" width="{9.5 if i % 2 == 0 else 7}" height="2" fill="{BLUE2}"/>\n'
    return s


@icon('felhasznaloi_adatok')
def _():
    return (f'<rect x="1.5" y="6" width="29" height="20" rx="2.5" fill="{BLUE2}"/>\n'
            f'<rect x="4.5" y="9.5" width="10" height="13" rx="1" fill="{WHITE}"/>\n'
            f'<circle cx="9.5" cy="14" r="2.4" fill="{BLUE2}"/>\n'
            f'<path d="M5.8 22.5 C5.8 19.5 7.5 17.7 9.5 17.7 C11.5 17.7 13.2 19.5 13.2 22.5 Z" fill="{BLUE2}"/>\n'
            f'<rect x="17" y="11" width="10.5" height="2" rx="0.5" fill="{WHITE}"/>\n'
            f'<rect x="17" y="15" width="8" height="2" rx="0.5" fill="{SKY}"/>\n'
            f'<rect x="17" y="19" width="10.5" height="2" rx="0.5" fill="{SKY}"/>\n')


@icon('felhasznalok')
def _():
    return (person(21.5, 2.5, TEAL, 0.8) +
            f'<circle cx="12" cy="12" r="6.6" fill="{WHITE}"/>\n'
            f'<path d="M0.5 30 C0.5 22 5 17.2 12 17.2 C19 17.2 23.5 22 23.5 30 Z" fill="{WHITE}"/>\n'
            + person(12, 7, BLUE2, 0.92))


@icon('sql')
def _():
    return (database() +
            f'<rect x="14" y="17" width="17" height="13" rx="2" fill="{DARK}" stroke="{WHITE}" stroke-width="1.2"/>\n'
            f'<path d="M17 20.5 L20.3 23.5 L17 26.5" stroke="{WHITE}" stroke-width="1.8" fill="none" '
            f'stroke-linecap="round" stroke-linejoin="round"/>\n'
            f'<rect x="22" y="25.5" width="5.5" height="1.8" fill="{ORANGE}"/>\n')


@icon('sql_uj')
def _():
    return document(5, 3, 18, 24, lines=4) + plus_badge(24.5, 24.5, 6.5)


@icon('sql_megnyit')
def _():
    return (f'<path d="M2.5 7 C2.5 5.9 3.4 5 4.5 5 H11 L13.5 7.5 H27.5 C28.6 7.5 29.5 8.4 29.5 9.5 V26 '
            f'C29.5 27.1 28.6 28 27.5 28 H4.5 C3.4 28 2.5 27.1 2.5 26 Z" fill="{ORANGE2}"/>\n'
            + document(9, 3, 15, 18, lines=3) +
            f'<path d="M2.5 13 H29.5 V26 C29.5 27.1 28.6 28 27.5 28 H4.5 C3.4 28 2.5 27.1 2.5 26 Z" '
            f'fill="{ORANGE}"/>\n')


@icon('sql_ment')
def _():
    return (f'<path d="M3 5 C3 3.9 3.9 3 5 3 H24 L29 8 V27 C29 28.1 28.1 29 27 29 H5 C3.9 29 3 28.1 3 27 Z" '
            f'fill="{BLUE2}"/>\n'
            f'<rect x="8" y="3" width="14" height="9" fill="{SKY}"/>\n'
            f'<rect x="17.5" y="4.5" width="3" height="6" fill="{BLUE}"/>\n'
            f'<rect x="7" y="16" width="18" height="13" rx="1" fill="{WHITE}"/>\n'
            f'<rect x="9.5" y="19.5" width="13" height="1.6" fill="{BLUE3}"/>\n'
            f'<rect x="9.5" y="23.5" width="9" height="1.6" fill="{BLUE3}"/>\n')


@icon('sql_futtat')
def _():
    return (f'<path d="M8 4.5 C8 3.3 9.3 2.6 10.3 3.2 L27.5 14.7 C28.4 15.3 28.4 16.7 27.5 17.3 L10.3 28.8 '
            f'C9.3 29.4 8 28.7 8 27.5 Z" fill="{GREEN}"/>\n')


@icon('sql_export')
def _():
    return (document(3, 3, 17, 24, lines=5) +
            f'<path d="M15 17.5 H23 V13 L30.5 19.5 L23 26 V21.5 H15 Z" fill="{ORANGE}"/>\n')


@icon('archival')
def _():
    return (f'<rect x="4.5" y="11" width="23" height="18" rx="1.5" fill="{ORANGE}"/>\n'
            f'<rect x="2.5" y="4.5" width="27" height="7.5" rx="1.5" fill="{ORANGE2}"/>\n'
            f'<rect x="11.5" y="15" width="9" height="3.4" rx="1.7" fill="#8a4b12"/>\n'
            f'<rect x="14.6" y="4.5" width="2.8" height="7.5" fill="{BLUE}"/>\n')


@icon('visszatolt')
def _():
    return (f'<rect x="4.5" y="17" width="23" height="12.5" rx="1.5" fill="{ORANGE}"/>\n'
            f'<rect x="2.5" y="12.5" width="27" height="5.5" rx="1.5" fill="{ORANGE2}"/>\n'
            f'<rect x="11.5" y="21" width="9" height="3.4" rx="1.7" fill="#8a4b12"/>\n'
            f'<path d="M16 1.5 L23.5 8.5 H19 V14.5 H13 V8.5 H8.5 Z" fill="{BLUE}" '
            f'stroke="{WHITE}" stroke-width="1.2" stroke-linejoin="round"/>\n')


@icon('karbantart')
def _():
    return (g(database(), 'translate(-2 0) scale(1)') +
            f'<circle cx="23" cy="23" r="8.6" fill="{WHITE}"/>\n' +
            g(f'<path d="{WRENCH}" fill="{STEEL}" transform="rotate(45 16 16)"/>\n',
              'translate(13.2 13.2) scale(0.62)'))


@icon('beallit')
def _():
    s = ''
    for y, x, c in ((8, 20, ORANGE), (16, 10, TEAL), (24, 22, BLUE2)):
        s += f'<path d="M4 {y} H28" stroke="{STEEL}" stroke-width="2.4" stroke-linecap="round"/>\n'
        s += f'<circle cx="{x}" cy="{y}" r="4" fill="{c}" stroke="{WHITE}" stroke-width="1.4"/>\n'
    return s


@icon('ablak_cascade')
def _():
    return window(2.5, 2.5, 17, 14, STEEL) + window(7.5, 8, 17, 14, TEAL) + window(12.5, 13.5, 17, 15.5, BLUE)


@icon('ablak_tile_h')
def _():
    return window(3, 2.5, 26, 13, BLUE) + window(3, 16.5, 26, 13, TEAL)


@icon('ablak_tile_v')
def _():
    return window(2.5, 3, 13, 26, BLUE) + window(16.5, 3, 13, 26, TEAL)


@icon('ablak_bezar')
def _():
    return window(2.5, 3, 25, 21, BLUE) + cross_badge(24, 23.5, 6.8, RED)


@icon('sugo')
def _():
    return (f'<circle cx="16" cy="16" r="14" fill="{BLUE2}"/>\n'
            f'<path d="M11.4 12.2 C11.4 8.8 13.7 7 16.3 7 C19 7 21 8.9 21 11.4 C21 14.6 16.5 15 16.5 18.6 V19.4" '
            f'stroke="{WHITE}" stroke-width="3.3" stroke-linecap="round" fill="none"/>\n'
            f'<circle cx="16.5" cy="24.4" r="2.1" fill="{WHITE}"/>\n')


@icon('honlap')
def _():
    return (f'<circle cx="16" cy="16" r="13.5" fill="{TEAL}"/>\n'
            f'<ellipse cx="16" cy="16" rx="6" ry="13.5" fill="none" stroke="{WHITE}" stroke-width="1.5"/>\n'
            f'<path d="M16 2.5 V29.5 M2.5 16 H29.5 M4.5 9 H27.5 M4.5 23 H27.5" stroke="{WHITE}" '
            f'stroke-width="1.5" fill="none"/>\n'
            f'<circle cx="16" cy="16" r="13.5" fill="none" stroke="{BLUE}" stroke-width="1.2"/>\n')


@icon('email')
def _():
    return (f'<rect x="2.5" y="6.5" width="27" height="19" rx="2" fill="{WHITE}" stroke="{BLUE2}" stroke-width="2"/>\n'
            f'<path d="M3.5 8 L16 18 L28.5 8" stroke="{BLUE2}" stroke-width="2" fill="none" '
            f'stroke-linejoin="round"/>\n'
            f'<path d="M3.5 24.5 L12.5 15.5 M28.5 24.5 L19.5 15.5" stroke="{BLUE3}" stroke-width="1.3" fill="none"/>\n')


@icon('letoltes')
def _():
    arrow = (f'<path d="M12.5 3 H19.5 V13 H25 L16 22.5 L7 13 H12.5 Z" fill="{GREEN}"/>\n')
    tray = (f'<path d="M4 21 V27 C4 27.6 4.4 28 5 28 H27 C27.6 28 28 27.6 28 27 V21" '
            f'fill="none" stroke="{BLUE}" stroke-width="2.5" stroke-linecap="round"/>\n')
    return arrow + tray


@icon('tovabbi_programok')
def _():
    colours = [BLUE, TEAL, ORANGE, TEAL, BLUE2, GREEN, ORANGE, GREEN, BLUE]
    s = ''
    for i, c in enumerate(colours):
        x = 3 + (i % 3) * 9.5
        y = 3 + (i // 3) * 9.5
        s += f'<rect x="{fmt(x)}" y="{fmt(y)}" width="7" height="7" rx="1.8" fill="{c}"/>\n'
    return s


@icon('nevjegy')
def _():
    return (f'<circle cx="16" cy="16" r="14" fill="{BLUE2}"/>\n'
            f'<circle cx="16" cy="9.2" r="2.3" fill="{WHITE}"/>\n'
            f'<rect x="14.1" y="13.2" width="3.8" height="11.5" rx="1.2" fill="{WHITE}"/>\n')


@icon('nagyit')
def _():
    return (letter_a(BLUE) +
            f'<rect x="21" y="6" width="10" height="3.4" rx="1" fill="{GREEN}"/>\n'
            f'<rect x="24.3" y="2.7" width="3.4" height="10" rx="1" fill="{GREEN}"/>\n')


@icon('kicsinyit')
def _():
    return (g(letter_a(BLUE), 'translate(2 6.2) scale(0.8)') +
            f'<rect x="21" y="6" width="10" height="3.4" rx="1" fill="{RED}"/>\n')


@icon('uj')
def _():
    return (f'<rect x="4" y="12.8" width="24" height="6.4" rx="2" fill="{GREEN}"/>\n'
            f'<rect x="12.8" y="4" width="6.4" height="24" rx="2" fill="{GREEN}"/>\n')


@icon('szerkeszt')
def _():
    pencil = (f'<rect x="12.5" y="6" width="7" height="17" fill="{ORANGE}"/>\n'
              f'<rect x="16" y="6" width="3.5" height="17" fill="{ORANGE2}"/>\n'
              f'<path d="M12.5 4 C12.5 2.9 13.4 2 14.5 2 H17.5 C18.6 2 19.5 2.9 19.5 4 V6 H12.5 Z" fill="{RED}"/>\n'
              f'<rect x="12.5" y="5.2" width="7" height="2" fill="{GREY}"/>\n'
              f'<path d="M12.5 23 H19.5 L16 30 Z" fill="#f3d3a0"/>\n'
              f'<path d="M14.6 27.2 H17.4 L16 30 Z" fill="{DARK}"/>\n')
    return f'<g transform="rotate(45 16 16)">\n{pencil}</g>\n'


@icon('torol')
def _():
    return (f'<rect x="12.5" y="2.5" width="7" height="4" rx="1.2" fill="none" stroke="{DARK}" stroke-width="1.6"/>\n'
            f'<rect x="4.5" y="5.5" width="23" height="3.6" rx="1.2" fill="{RED}"/>\n'
            f'<path d="M7 10.5 H25 L23.4 28.2 C23.3 29.2 22.5 29.8 21.5 29.8 H10.5 C9.5 29.8 8.7 29.2 8.6 28.2 Z" '
            f'fill="{RED}"/>\n'
            f'<path d="M12 14 V26 M16 14 V26 M20 14 V26" stroke="{WHITE}" stroke-width="1.8" '
            f'stroke-linecap="round"/>\n')


@icon('elfogad')
def _():
    return (f'<path d="M4.5 17 L12.5 25 L27.5 8" stroke="{GREEN}" stroke-width="4.6" fill="none" '
            f'stroke-linecap="round" stroke-linejoin="round"/>\n')


@icon('keres')
def _():
    return (f'<path d="M19.5 19.5 L28 28" stroke="{BLUE}" stroke-width="5" stroke-linecap="round"/>\n'
            f'<circle cx="13" cy="13" r="9" fill="#e3f0fb" stroke="{BLUE2}" stroke-width="3.4"/>\n'
            f'<path d="M8.6 11.5 A5 5 0 0 1 12 8.2" stroke="{WHITE}" stroke-width="1.8" fill="none" '
            f'stroke-linecap="round"/>\n')


@icon('jog_igen')
def _():
    return (f'<circle cx="16" cy="16" r="12.5" fill="{GREEN}"/>\n'
            f'<path d="M9.5 16.5 L14 21 L22.5 11.5" stroke="{WHITE}" stroke-width="3.4" fill="none" '
            f'stroke-linecap="round" stroke-linejoin="round"/>\n')


@icon('jog_nem')
def _():
    return (f'<circle cx="16" cy="16" r="12.5" fill="{LIGHTGREY}"/>\n'
            f'<rect x="9" y="14.2" width="14" height="3.6" rx="1.4" fill="{RED}"/>\n')


# Brand-logo set (48 x 48) --------------------------------------------------------

def shape_path(kind):
    """The outline of an emblem in a 48 x 48 box; returns (path, mark centre y, mark scale)."""
    if kind == 'circle':
        return circle_path(24, 24, 22), 24, 1.0
    if kind == 'shield':
        return ('M24 2 L43 8 V22 C43 34 35 41.5 24 46 C13 41.5 5 34 5 22 V8 Z', 22.5, 0.95)
    if kind == 'hexagon':
        return path_of(polygon_points(24, 24, 22.5, 6, -90)), 24, 1.0
    if kind == 'hexflat':
        return path_of(polygon_points(24, 24, 23, 6, 0)), 24, 1.0
    if kind == 'diamond':
        return 'M24 1 L47 24 L24 47 L1 24 Z', 24, 0.85
    if kind == 'octagon':
        return path_of(polygon_points(24, 24, 23, 8, 22.5)), 24, 1.0
    if kind == 'pentagon':
        return path_of(polygon_points(24, 26, 23, 5, -90)), 27, 0.9
    if kind == 'triangle':
        return 'M24 2.5 L46.5 42.5 H1.5 Z', 30.5, 0.72
    if kind == 'triangle_down':
        return 'M1.5 5.5 H46.5 L24 45.5 Z', 18, 0.72
    if kind == 'star5':
        return path_of(star_points(24, 25.5, 24, 11.5, 5)), 26.5, 0.75
    if kind == 'star8':
        return path_of(star_points(24, 24, 23.5, 15, 8, -90)), 24, 0.8
    if kind == 'roundsq':
        return 'M13 3 H35 C40.5 3 45 7.5 45 13 V35 C45 40.5 40.5 45 35 45 H13 C7.5 45 3 40.5 3 35 V13 C3 7.5 7.5 3 13 3 Z', 24, 1.0
    if kind == 'oval':
        return 'M2 24 A22 15 0 1 1 46 24 A22 15 0 1 1 2 24 Z', 24, 0.85
    if kind == 'tilted':
        return 'M12 8 H47 L36 40 H1 Z', 24, 0.9
    if kind == 'crest':
        return 'M5 3 H43 V23 C43 35 34.5 42 24 46 C13.5 42 5 35 5 23 Z', 22.5, 0.95
    if kind == 'cog':
        return gear_path(24, 24, 23, 19.5, 0, 12), 24, 0.85
    if kind == 'sun':
        return path_of(star_points(24, 24, 23.5, 17, 16)), 24, 0.8
    if kind == 'gem':
        return 'M24 1.5 L44 11 V32 L24 46.5 L4 32 V11 Z', 24, 0.95
    if kind == 'drop':
        return 'M24 2 C31 12 41 20.5 41 30 A17 17 0 0 1 7 30 C7 20.5 17 12 24 2 Z', 29.5, 0.8
    if kind == 'stadium':
        return 'M14 10 H34 A14 14 0 0 1 34 38 H14 A14 14 0 0 1 14 10 Z', 24, 0.85
    if kind == 'banner':
        return 'M3 7 H45 L37 24 L45 41 H3 Z', 24, 0.9
    raise ValueError(kind)


def mark(kind, colour, back):
    if kind.startswith('L:'):
        text = kind[2:]
        size = 26 if len(text) == 1 else 18
        return (f'<text x="24" y="{fmt(24 + 0.36 * size)}" font-family="{FONT}" font-weight="bold" '
                f'font-size="{size}" text-anchor="middle" fill="{colour}">{text}</text>\n')
    if kind == 'star':
        return f'<path d="{path_of(star_points(24, 25, 12.5, 5.2, 5))}" fill="{colour}"/>\n'
    if kind == 'bolt':
        return f'<path d="M27.5 6 L13.5 26.5 H22 L19 42 L34.5 20.5 H26 Z" fill="{colour}"/>\n'
    if kind == 'stripes':
        return ''.join(f'<path d="M{x + 7} 12 H{x + 11.5} L{x + 4.5} 36 H{x} Z" fill="{colour}"/>\n'
                       for x in (12.5, 20, 27.5))
    if kind == 'chevrons':
        return ''.join(f'<path d="M11 {y + 9} L24 {y} L37 {y + 9} V{y + 15} L24 {y + 6} L11 {y + 15} Z" '
                       f'fill="{colour}"/>\n' for y in (10, 22))
    if kind == 'crown':
        return (f'<path d="M12 33 L10 15 L17.5 22.5 L24 12 L30.5 22.5 L38 15 L36 33 Z" fill="{colour}"/>\n'
                f'<rect x="12" y="35" width="24" height="3.5" rx="1" fill="{colour}"/>\n')
    if kind == 'wave':
        return ''.join(f'<path d="M8 {y} Q12 {y - 5} 16 {y} T24 {y} T32 {y} T40 {y}" stroke="{colour}" '
                       f'stroke-width="3.6" stroke-linecap="round" fill="none"/>\n' for y in (19, 29))
    if kind == 'arrow':
        return f'<path d="M9 19.5 H25 V12 L39.5 24 L25 36 V28.5 H9 Z" fill="{colour}"/>\n'
    if kind == 'peak':
        return (f'<path d="M6 36 L19 13 L26.5 26 L31 19 L42 36 Z" fill="{colour}"/>\n'
                f'<path d="M19 13 L23 20 L19.5 18.5 L15.8 20.5 Z" fill="{back}"/>\n')
    if kind == 'dot':
        return f'<circle cx="24" cy="24" r="7.5" fill="{colour}"/>\n'
    if kind == 'wheel':
        spokes = ' '.join(
            f'M{fmt(24 + 3 * math.cos(a))} {fmt(24 + 3 * math.sin(a))} '
            f'L{fmt(24 + 11 * math.cos(a))} {fmt(24 + 11 * math.sin(a))}'
            for a in (math.radians(30 + 60 * i) for i in range(6)))
        return (f'<circle cx="24" cy="24" r="12.5" fill="none" stroke="{colour}" stroke-width="3.6"/>\n'
                f'<path d="{spokes}" stroke="{colour}" stroke-width="2.2"/>\n'
                f'<circle cx="24" cy="24" r="3.6" fill="{colour}"/>\n')
    if kind == 'compass':
        return f'<path d="M24 7 L28.2 19.8 L41 24 L28.2 28.2 L24 41 L19.8 28.2 L7 24 L19.8 19.8 Z" fill="{colour}"/>\n'
    if kind == 'road':
        return (f'<path d="M19.5 10 H28.5 L38 38 H10 Z" fill="{colour}"/>\n'
                f'<rect x="23.3" y="13" width="1.4" height="5" fill="{back}"/>\n'
                f'<rect x="23" y="21" width="2" height="6" fill="{back}"/>\n'
                f'<rect x="22.6" y="30" width="2.8" height="7" fill="{back}"/>\n')
    raise ValueError(kind)


def wings(colour):
    wing = (f'<path d="M15 19 C10 13.5 5.5 12.5 1 14.5 C5 15.5 7.5 17 9 19 C5.5 18.8 3 19.8 2 21.5 '
            f'C5.5 21.8 8.5 22.8 10.5 24.5 C7.5 25 6 26 5.5 27.5 C9 27.5 12.5 28.5 15.5 31 Z" fill="{colour}"/>\n')
    return wing + g(wing, 'translate(48 0) scale(-1 1)')


# (shape, background, mark colour, mark, inner trim line)
LOGOS = [
    ('circle', '#1f4e79', WHITE, 'L:K', True),
    ('shield', '#c62828', '#f2c94c', 'star', True),
    ('hexagon', '#00838f', WHITE, 'L:T', True),
    ('diamond', '#ef6c00', WHITE, 'bolt', False),
    ('wings', '#37474f', '#d4a017', 'star', False),
    ('star5', '#d4a017', '#6d1b1b', 'dot', False),
    ('ring', '#2e7d32', '#2e7d32', 'L:G', False),
    ('roundsq', '#6a1b9a', WHITE, 'L:M', True),
    ('oval', '#263238', '#b0bec5', 'wave', True),
    ('octagon', '#7b1f2b', WHITE, 'L:R', True),
    ('pentagon', '#0288d1', WHITE, 'peak', False),
    ('triangle', '#212121', '#ffca28', 'L:Z', False),
    ('tilted', '#ad1457', WHITE, 'L:V', False),
    ('crest', '#0d47a1', '#f2c94c', 'crown', True),
    ('cog', '#455a64', '#ff9800', 'L:D', False),
    ('sun', '#f9a825', '#4e342e', 'L:E', False),
    ('trefoil', '#43a047', WHITE, 'dot', False),
    ('doublering', '#d32f2f', '#d32f2f', 'L:P', False),
    ('split', '#00897b', WHITE, 'L:W', False),
    ('gem', '#4a148c', '#cfd8dc', 'chevrons', True),
    ('drop', '#039be5', WHITE, 'L:Q', False),
    ('stadium', '#263238', '#ff9800', 'L:XR', True),
    ('circle', '#ef6c00', WHITE, 'arrow', False),
    ('shield', '#1b5e20', WHITE, 'L:B', True),
    ('hexflat', '#c9a227', '#263238', 'bolt', True),
    ('diamond', '#006064', WHITE, 'L:J', True),
    ('roundsq', '#e53935', WHITE, 'compass', False),
    ('oval', '#558b2f', WHITE, 'L:C', False),
    ('octagon', '#1565c0', WHITE, 'wheel', False),
    ('triangle_down', '#fb8c00', '#212121', 'L:Y', False),
    ('ring', '#37474f', '#ff9800', 'road', False),
    ('star8', '#00796b', WHITE, 'dot', False),
    ('wings', '#8e1b2b', '#8e1b2b', 'L:F', False),
    ('crest', '#607d8b', WHITE, 'stripes', True),
    ('cog', '#1f4e79', '#ffd54f', 'bolt', False),
    ('pentagon', '#7cb342', WHITE, 'L:U', True),
    ('doublering', '#283593', '#f2c94c', 'star', False),
    ('diamond2', '#8e24aa', '#8e24aa', 'L:N', False),
    ('banner', '#00695c', WHITE, 'L:S', False),
    ('circle', '#6d4c41', '#f2c94c', 'chevrons', True),
    ('hexagon', '#212121', '#e53935', 'stripes', False),
    ('trefoil', '#1e88e5', WHITE, 'L:A', False),
]


def logo(shape, back, fore, mark_kind):
    trim_line = ''
    if shape == 'wings':
        body = wings(back) + f'<circle cx="24" cy="24" r="11.5" fill="{back}"/>\n'
        inner = WHITE if fore == back else fore
        body += f'<circle cx="24" cy="24" r="9.5" fill="{inner}"/>\n'
        colour = back if fore == back else '#37474f'
        m = g(mark(mark_kind, colour, inner), 'translate(24 24) scale(0.55) translate(-24 -24)')
        return body + m
    if shape == 'ring':
        return (f'<circle cx="24" cy="24" r="19.5" fill="{WHITE}" stroke="{back}" stroke-width="5"/>\n'
                + g(mark(mark_kind, fore, WHITE), 'translate(24 24) scale(0.8) translate(-24 -24)'))
    if shape == 'doublering':
        return (f'<circle cx="24" cy="24" r="22.5" fill="{back}"/>\n'
                f'<circle cx="24" cy="24" r="18" fill="{WHITE}"/>\n'
                f'<circle cx="24" cy="24" r="15" fill="{back}"/>\n' if fore != back else
                f'<circle cx="24" cy="24" r="22.5" fill="{back}"/>\n'
                f'<circle cx="24" cy="24" r="19" fill="{WHITE}"/>\n'
                f'<circle cx="24" cy="24" r="16.5" fill="none" stroke="{back}" stroke-width="1.2"/>\n') + \
            g(mark(mark_kind, fore, back), 'translate(24 24) scale(0.72) translate(-24 -24)')
    if shape == 'trefoil':
        body = ''
        for a in (-90, 30, 150):
            x = 24 + 10 * math.cos(math.radians(a))
            y = 25 + 10 * math.sin(math.radians(a))
            body += f'<circle cx="{fmt(x)}" cy="{fmt(y)}" r="12.5" fill="{back}"/>\n'
        body += f'<circle cx="24" cy="25" r="10" fill="{back}"/>\n'
        scale = 0.6 if mark_kind == 'dot' else 0.72
        return body + g(mark(mark_kind, fore, back), f'translate(24 25) scale({scale}) translate(-24 -24)')
    if shape == 'split':
        return (f'<path d="M24 2 A22 22 0 0 0 24 46 Z" fill="{back}"/>\n'
                f'<path d="M24 2 A22 22 0 0 1 24 46 Z" fill="#263238"/>\n'
                f'<circle cx="24" cy="24" r="22" fill="none" stroke="{WHITE}" stroke-width="1.5"/>\n'
                + mark(mark_kind, fore, back))
    if shape == 'diamond2':
        return (f'<path d="M24 1 L47 24 L24 47 L1 24 Z" fill="{back}"/>\n'
                f'<path d="M24 8 L40 24 L24 40 L8 24 Z" fill="{WHITE}"/>\n'
                + g(mark(mark_kind, fore, WHITE), 'translate(24 24) scale(0.62) translate(-24 -24)'))
    d, cy, scale = shape_path(shape)
    body = f'<path d="{d}" fill="{back}"/>\n'
    if shape == 'sun':
        body += f'<circle cx="24" cy="24" r="15" fill="#fff3c4"/>\n'
    return body, d, cy, scale


def logo_svg(index):
    if index == 0:
        body = (f'<circle cx="24" cy="24" r="22.5" fill="#eceff1" stroke="{LIGHTGREY}" stroke-width="1.5"/>\n'
                + g(car(body=GREY, glass=WHITE, tyre=STEEL, hub='#eceff1', lamp=WHITE),
                    'translate(1 -1.5) scale(1.42)'))
        return svg(48, 48, body)
    shape, back, fore, mark_kind, trim = LOGOS[index - 1]
    result = logo(shape, back, fore, mark_kind)
    if isinstance(result, str):
        return svg(48, 48, result)
    body, d, cy, scale = result
    if trim:
        body += g(f'<path d="{d}" fill="none" stroke="{WHITE}" stroke-width="1.6" stroke-opacity="0.75"/>\n',
                  'translate(24 24) scale(0.85) translate(-24 -24)')
    body += g(mark(mark_kind, fore, back), f'translate(24 {fmt(cy)}) scale({fmt(scale)}) translate(-24 -24)')
    return svg(48, 48, body)


# The emblem, splash, About and dialog pictures --------------------------------------

def app_emblem():
    """The application icon drawn in a 64 x 64 box."""
    defs = (f'<linearGradient id="emblemBack" x1="0" y1="0" x2="0" y2="64" gradientUnits="userSpaceOnUse">\n'
            f'<stop offset="0" stop-color="{BLUE2}"/><stop offset="1" stop-color="{BLUE}"/>\n'
            f'</linearGradient>\n')
    body = (f'<rect x="2" y="2" width="60" height="60" rx="14" fill="url(#emblemBack)"/>\n'
            + g(car(body=WHITE, glass=BLUE2, tyre='#0f2a44', hub=WHITE, lamp=YELLOW),
                'translate(5.6 -4) scale(1.6)')
            + ''.join(f'<rect x="{x}" y="50" width="9" height="3.2" rx="1.6" fill="{ORANGE}"/>\n'
                      for x in (8, 22, 36, 50)[:3])
            + f'<rect x="50" y="50" width="6" height="3.2" rx="1.6" fill="{ORANGE}"/>\n')
    return defs, body


def flottix_svg():
    defs, body = app_emblem()
    return svg(64, 64, body, defs)


def road(x, y, w, h, dash_w, gap):
    s = (f'<rect x="{x}" y="{y}" width="{w}" height="{h}" fill="#455a64"/>\n'
         f'<rect x="{x}" y="{y}" width="{w}" height="2" fill="{GREY}"/>\n'
         f'<rect x="{x}" y="{fmt(y + h - 2)}" width="{w}" height="2" fill="{GREY}"/>\n')
    xx = x + gap / 2
    while xx < x + w:
        s += (f'<rect x="{fmt(xx)}" y="{fmt(y + h / 2 - 1.5)}" width="{fmt(min(dash_w, x + w - xx))}" '
              f'height="3" rx="1" fill="{WHITE}"/>\n')
        xx += dash_w + gap
    return s


def splash_svg():
    emblem_defs, emblem = app_emblem()
    defs = (f'<linearGradient id="splashBack" x1="0" y1="0" x2="0" y2="200" gradientUnits="userSpaceOnUse">\n'
            f'<stop offset="0" stop-color="#f5f7f9"/><stop offset="1" stop-color="#d3dbe1"/>\n'
            f'</linearGradient>\n' + emblem_defs)
    body = (f'<rect x="0" y="0" width="600" height="200" fill="url(#splashBack)"/>\n'
            f'<path d="M0 158 C90 128 170 136 260 146 C360 157 470 118 600 128 V158 Z" fill="#e2e8ec"/>\n'
            f'<path d="M300 158 C380 140 470 126 600 140 V158 Z" fill="#c7d2d9"/>\n'
            + road(0, 158, 600, 28, 30, 22)
            + f'<rect x="0" y="186" width="600" height="14" fill="#b7c3ca"/>\n'
            + f'<rect x="0" y="0" width="600" height="5" fill="{BLUE}"/>\n'
            + f'<rect x="0" y="5" width="600" height="2" fill="{ORANGE}"/>\n'
            + g(emblem, 'translate(28 36) scale(1.3)')
            + f'<text x="128" y="95" font-family="{FONT}" font-weight="bold" font-size="60" fill="{BLUE}">Flottix</text>\n'
            + f'<text x="131" y="126" font-family="{FONT}" font-size="20" fill="{STEEL}">Gépjármű nyilvántartás</text>\n'
            + f'<rect x="131" y="136" width="56" height="4" rx="2" fill="{ORANGE}"/>\n'
            + ''.join(f'<rect x="{x}" y="{y}" width="{w}" height="3.5" rx="1.75" fill="{ORANGE}"/>\n'
                      for x, y, w in ((356, 134, 44), (340, 145, 58), (366, 156, 34)))
            + g(car(), 'translate(400 67) scale(4)'))
    return svg(600, 200, body, defs)


def about_svg():
    emblem_defs, emblem = app_emblem()
    defs = (f'<linearGradient id="aboutBack" x1="0" y1="0" x2="0" y2="200" gradientUnits="userSpaceOnUse">\n'
            f'<stop offset="0" stop-color="#ffffff"/><stop offset="1" stop-color="#dfe6eb"/>\n'
            f'</linearGradient>\n' + emblem_defs)
    body = (f'<rect x="0" y="0" width="300" height="200" fill="url(#aboutBack)"/>\n'
            f'<rect x="0" y="0" width="300" height="4" fill="{BLUE}"/>\n'
            + g(emblem, 'translate(18 22) scale(0.95)')
            + f'<text x="88" y="64" font-family="{FONT}" font-weight="bold" font-size="40" fill="{BLUE}">Flottix</text>\n'
            + f'<text x="90" y="86" font-family="{FONT}" font-size="13" fill="{STEEL}">Gépjármű nyilvántartás</text>\n'
            + f'<path d="M0 160 C60 142 120 146 170 152 C220 158 260 140 300 144 V160 Z" fill="#e4eaee"/>\n'
            + road(0, 160, 300, 20, 18, 14)
            + f'<rect x="0" y="180" width="300" height="20" fill="#c5d0d7"/>\n'
            + ''.join(f'<rect x="{x}" y="{y}" width="{w}" height="2.5" rx="1.25" fill="{ORANGE}"/>\n'
                      for x, y, w in ((150, 140, 28), (140, 147, 36), (156, 154, 22)))
            + g(car(), 'translate(172 106) scale(2.6)'))
    return svg(300, 200, body, defs)


def dialog_svg():
    key = (f'<circle cx="14" cy="20" r="9" fill="none" stroke="{ORANGE}" stroke-width="6"/>\n'
           f'<rect x="21.5" y="17" width="36" height="6" rx="1.5" fill="{ORANGE}"/>\n'
           f'<rect x="45" y="22" width="4.5" height="7.5" rx="1" fill="{ORANGE}"/>\n'
           f'<rect x="52" y="22" width="4.5" height="10" rx="1" fill="{ORANGE}"/>\n'
           f'<circle cx="14" cy="20" r="2" fill="{ORANGE2}"/>\n')
    body = (f'<circle cx="48" cy="48" r="45" fill="#e3eef8"/>\n'
            f'<path d="M10 74 H86" stroke="{LIGHTGREY}" stroke-width="3" stroke-linecap="round"/>\n'
            + g(car(), 'translate(1 8) scale(2.3)')
            + g(key, 'translate(44 7) scale(0.78) rotate(32 14 20)'))
    return svg(96, 96, body)


# Writing -------------------------------------------------------------------------

def write(relative, text):
    path = os.path.join(HERE, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'w', encoding='utf-8', newline='\n') as f:
        f.write(text)
    return relative


def main():
    assert len(LOGOS) == 42
    files = []
    for name, draw in ICONS.items():
        files.append(write(f'icons/{name}.svg', svg(32, 32, draw())))
    for i in range(43):
        files.append(write(f'logos/logo{i:02d}.svg', logo_svg(i)))
    files.append(write('splash.svg', splash_svg()))
    files.append(write('about.svg', about_svg()))
    files.append(write('dialog.svg', dialog_svg()))
    files.append(write('flottix.svg', flottix_svg()))
    qrc = ['<RCC>', '  <qresource prefix="/">']
    qrc += [f'    <file>{f}</file>' for f in sorted(files)]
    qrc += ['  </qresource>', '</RCC>', '']
    write('resources.qrc', '\n'.join(qrc))
    print(f'{len(files)} pictures written')


if __name__ == '__main__':
    main()
