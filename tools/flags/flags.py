#!/usr/bin/env python3
"""Writes the language chooser's flags, assets/art/Spr_Flag_CODE.svg.

Every flag is a rounded card of 112 x 72 on a soft shadow in a box of 120 x 80 (the sprite's
box). The art stays plain SVG: filled paths and circles with opacity, no filters, clip paths,
masks, transforms or text. Shapes that reach the card's edge are clipped here, against the
rounded card as a polygon, and the shadow is a few stacked translucent cards.

    python3 tools/flags/flags.py            # writes the files
    python3 tools/flags/flags.py --check    # fails, naming them, when a file differs

Python 3 alone, nothing else.
"""

import math
import pathlib
import re
import sys

OX, OY = 4.0, 3.0  # the card's corner in the sprite's box
W, H, R = 112.0, 72.0, 7.0  # the card and its corner radius
ART = pathlib.Path(__file__).resolve().parents[2] / "assets" / "art"


def fmt(v):
    s = f"{v:.2f}".rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def rounded_rect(x, y, w, h, r, steps=10):
    """The rounded rectangle as a convex polygon, clockwise on the screen (y down)."""
    pts = []
    corners = [(x + w - r, y + r, -90), (x + w - r, y + h - r, 0), (x + r, y + h - r, 90), (x + r, y + r, 180)]
    for cx, cy, start in corners:
        for i in range(steps + 1):
            a = math.radians(start + 90.0 * i / steps)
            pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


CARD = rounded_rect(0, 0, W, H, R)


def clip(subject, clipper=CARD):
    """Sutherland-Hodgman: `subject` cut to the convex `clipper` (both clockwise on the screen)."""

    def inside(p, a, b):
        return (b[0] - a[0]) * (p[1] - a[1]) - (b[1] - a[1]) * (p[0] - a[0]) >= -1e-9

    def cross(p, q, a, b):
        dx, dy = q[0] - p[0], q[1] - p[1]
        ex, ey = b[0] - a[0], b[1] - a[1]
        t = ((a[0] - p[0]) * ey - (a[1] - p[1]) * ex) / (dx * ey - dy * ex)
        return (p[0] + t * dx, p[1] + t * dy)

    out = list(subject)
    for i in range(len(clipper)):
        a, b = clipper[i], clipper[(i + 1) % len(clipper)]
        src, out = out, []
        if not src:
            break
        for j in range(len(src)):
            p, q = src[j - 1], src[j]
            if inside(q, a, b):
                if not inside(p, a, b):
                    out.append(cross(p, q, a, b))
                out.append(q)
            elif inside(p, a, b):
                out.append(cross(p, q, a, b))
    return out


def path_d(pts):
    return "M " + " L ".join(f"{fmt(x + OX)} {fmt(y + OY)}" for x, y in pts) + " Z"


class Art:
    """The shapes of one flag, in the card's own coordinates (0..112, 0..72)."""

    def __init__(self):
        self.lines = []

    def poly(self, pts, fill, clipped=True, **attrs):
        if clipped:
            pts = clip(pts)
        if len(pts) >= 3:
            self.lines.append(f'<path d="{path_d(pts)}" fill="{fill}"{extra(attrs)}/>')

    def rect(self, x, y, w, h, fill, clipped=True):
        self.poly([(x, y), (x + w, y), (x + w, y + h), (x, y + h)], fill, clipped)

    def circle(self, cx, cy, r, fill, **attrs):
        self.lines.append(f'<circle cx="{fmt(cx + OX)}" cy="{fmt(cy + OY)}" r="{fmt(r)}" fill="{fill}"{extra(attrs)}/>')

    def path(self, d, **attrs):
        """A path of absolute M, L, C, Q, A and Z commands inside the card, moved into the box."""
        self.lines.append(f'<path d="{shift(d)}"{extra(attrs)}/>')


def extra(attrs):
    return "".join(f' {k.replace("_", "-")}="{v}"' for k, v in attrs.items())


def shift(d, sx=1.0, sy=1.0, dx=0.0, dy=0.0):
    """Path data scaled by (sx, sy), moved by (dx, dy) and into the sprite's box."""
    tokens = re.findall(r"[MLCQAZ]|-?\d+(?:\.\d+)?", d)
    out, cmd, args = [], None, []
    arity = {"M": 2, "L": 2, "C": 6, "Q": 4, "A": 7, "Z": 0}

    def flush():
        if cmd is None:
            return
        n = arity[cmd]
        if n == 0:
            out.append("Z")
            return
        for k in range(0, len(args), n):
            group = args[k : k + n]
            if cmd == "A":
                rx, ry, rot, large, sweep, x, y = group
                vals = [rx * sx, ry * sy, rot, large, sweep, x * sx + dx + OX, y * sy + dy + OY]
                out.append("A " + " ".join(fmt(v) for v in vals))
            else:
                pts = [fmt(v * sx + dx + OX) if i % 2 == 0 else fmt(v * sy + dy + OY) for i, v in enumerate(group)]
                out.append(cmd + " " + " ".join(pts))

    for t in tokens:
        if t in arity:
            flush()
            cmd, args = t, []
        else:
            args.append(float(t))
    flush()
    return " ".join(out)


def stripes_h(art, colors):
    art.rect(0, 0, W, H, colors[0])
    h = H / len(colors)
    for i, c in enumerate(colors[1:], 1):
        art.rect(0, i * h, W, H - i * h, c)


def stripes_v(art, colors):
    art.rect(0, 0, W, H, colors[0])
    w = W / len(colors)
    for i, c in enumerate(colors[1:], 1):
        art.rect(i * w, 0, W - i * w, H, c)


def nordic(art, field, cross, inner=None, x=31.0, width=18.0, inner_width=9.0):
    art.rect(0, 0, W, H, field)
    art.rect(x, 0, width, H, cross)
    art.rect(0, (H - width) / 2, W, width, cross)
    if inner:
        ix = x + (width - inner_width) / 2
        art.rect(ix, 0, inner_width, H, inner)
        art.rect(0, (H - inner_width) / 2, W, inner_width, inner)


def band(p, q, a, b):
    """The quadrilateral between offsets a and b (to the left of p->q on the screen) of segment p-q."""
    dx, dy = q[0] - p[0], q[1] - p[1]
    n = math.hypot(dx, dy)
    nx, ny = dy / n, -dx / n
    return [
        (p[0] + nx * a, p[1] + ny * a),
        (q[0] + nx * a, q[1] + ny * a),
        (q[0] + nx * b, q[1] + ny * b),
        (p[0] + nx * b, p[1] + ny * b),
    ]


def star(cx, cy, r, points=5, inner=0.382, turn=-90.0):
    pts = []
    for i in range(points * 2):
        rr = r if i % 2 == 0 else r * inner
        a = math.radians(turn + 180.0 * i / points)
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return pts


def arc_pts(cx, cy, r, a0, a1, steps=24):
    return [
        (cx + r * math.cos(math.radians(a0 + (a1 - a0) * i / steps)), cy + r * math.sin(math.radians(a0 + (a1 - a0) * i / steps)))
        for i in range(steps + 1)
    ]


# --- the flags ---------------------------------------------------------------------------------


def flag_en(art):
    # The Union Flag; the red saltire counterchanged: at the hoist the broad white lies above it.
    blue, red, white = "#012169", "#C8102E", "#FFFFFF"
    u = H / 30.0  # the flag's own unit: its height is 30
    art.rect(0, 0, W, H, blue)
    c = (W / 2, H / 2)
    corners = [(0, 0), (W, 0), (W, H), (0, H)]
    for k in corners:
        far = (k[0] + (k[0] - c[0]) * 0.2, k[1] + (k[1] - c[1]) * 0.2)
        art.poly(band(far, c, -3 * u, 3 * u), white)
    # Each arm's red strip lies on its anticlockwise side as seen from the centre.
    for k in corners:
        far = (k[0] + (k[0] - c[0]) * 0.2, k[1] + (k[1] - c[1]) * 0.2)
        art.poly(band(c, far, 0, 2 * u), red)
    art.rect(W / 2 - 5 * u, 0, 10 * u, H, white)
    art.rect(0, H / 2 - 5 * u, W, 10 * u, white)
    art.rect(W / 2 - 3 * u, 0, 6 * u, H, red)
    art.rect(0, H / 2 - 3 * u, W, 6 * u, red)


def flag_es(art):
    red, yellow = "#AA151B", "#F1BF00"
    art.rect(0, 0, W, H, red)
    art.rect(0, H / 4, W, H / 2, yellow)
    spain_arms(art, 36.0, 36.0)


def spain_arms(art, cx, cy):
    """Spain's arms, simplified for the card: the royal crown, the quartered shield (Castile,
    Leon, Aragon, Navarre) with Granada in the point and the Bourbon oval, between the two
    crowned Pillars of Hercules with their red scrolls. About 29 tall (two fifths of the card),
    centred on (cx, cy)."""
    gold, red, silver, blue, green = "#C8B100", "#AD1519", "#FFFFFF", "#005BBF", "#058E6E"
    line = dict(stroke="#5C4A00", stroke_width="0.35", stroke_linejoin="round")
    sw, sh = 12.0, 17.5  # the shield's width and height, its foot round
    top = cy - 7.5
    left, right, foot, r = cx - sw / 2, cx + sw / 2, top + sh, sw / 2
    mid_y = top + 7.6  # between the upper and the lower quarters
    shield = [(left, top), (right, top)] + arc_pts(cx, foot - r, r, 0, 180)

    def quarter(x, y, w, h, fill):
        art.poly(clip(rect_pts(x, y, w, h), shield), fill, clipped=False)

    quarter(left, top, sw, sh, silver)
    # Castile: a gold castle with a blue gate on red.
    quarter(left, top, sw / 2, mid_y - top, red)
    x0, base = left + 1.1, mid_y - 1.2
    art.poly([(x0, base), (x0 + 3.8, base), (x0 + 3.8, top + 2.6), (x0 + 3.2, top + 2.6), (x0 + 3.2, top + 1.6),
              (x0 + 2.5, top + 1.6), (x0 + 2.5, top + 2.6), (x0 + 1.3, top + 2.6), (x0 + 1.3, top + 1.6),
              (x0 + 0.6, top + 1.6), (x0 + 0.6, top + 2.6), (x0, top + 2.6)], gold, clipped=False)
    art.poly(rect_pts(x0 + 1.4, base - 1.5, 1.0, 1.5), blue, clipped=False)
    # Leon: a purple lion rampant, crowned, on silver.
    lx = cx + 0.9
    art.poly([(lx + 1.0, base + 0.2), (lx + 1.4, top + 3.6), (lx + 0.9, top + 2.2), (lx + 1.9, top + 1.3),
              (lx + 3.0, top + 1.6), (lx + 3.4, top + 3.2), (lx + 2.6, top + 4.0), (lx + 3.9, top + 5.2),
              (lx + 4.4, base + 0.2), (lx + 3.4, base + 0.2), (lx + 2.9, top + 5.6), (lx + 2.0, base + 0.2)],
             "#8E1F83", clipped=False)
    art.poly([(lx + 1.7, top + 1.3), (lx + 1.9, top + 0.6), (lx + 2.4, top + 1.0), (lx + 2.9, top + 0.6),
              (lx + 3.0, top + 1.5)], gold, clipped=False)
    # Aragon: four red pales on gold. Navarre: gold chains on red round an emerald.
    quarter(left, mid_y, sw / 2, sh, gold)
    for i in range(4):
        quarter(left + 0.75 + i * 1.4, mid_y, 0.7, sh, red)
    quarter(cx, mid_y, sw / 2, sh, red)
    apex_y = mid_y + 4.3  # Granada's point reaches up to here
    nx0, nx1, ny0, ny1 = cx + 0.7, right - 0.7, mid_y + 0.7, apex_y + 1.6
    art.path(f"M {nx0} {ny0} L {nx1} {ny0} L {nx1} {ny1} L {nx0} {ny1} Z M {nx0} {ny0} L {nx1} {ny1} "
             f"M {nx1} {ny0} L {nx0} {ny1} M {(nx0 + nx1) / 2} {ny0} L {(nx0 + nx1) / 2} {ny1} "
             f"M {nx0} {(ny0 + ny1) / 2} L {nx1} {(ny0 + ny1) / 2}", fill="none", stroke=gold, stroke_width="0.5")
    art.circle((nx0 + nx1) / 2, (ny0 + ny1) / 2, 0.55, green)
    # Granada in the point: a pomegranate on silver, the point's sides curved in.
    a0, a1 = 28.0, 152.0
    p0 = (cx + r * math.cos(math.radians(a0)), foot - r + r * math.sin(math.radians(a0)))
    p1 = (cx + r * math.cos(math.radians(a1)), foot - r + r * math.sin(math.radians(a1)))
    right_side = [quad(p0, (cx + 0.6, p0[1] - 0.6), (cx, apex_y), i / 8) for i in range(9)]
    left_side = [quad((cx, apex_y), (cx - 0.6, p1[1] - 0.6), p1, i / 8) for i in range(1, 9)]
    art.poly(arc_pts(cx, foot - r, r, a1, a0, 12)[:-1] + right_side + left_side, silver, clipped=False)
    art.circle(cx, foot - 1.9, 0.95, "#C8102E")
    art.path(f"M {cx} {foot - 2.8} L {cx + 0.9} {foot - 3.6}", fill="none", stroke=green, stroke_width="0.5")
    # The Bourbon oval: blue, bordered red, with three gold lilies.
    oy = mid_y + 0.2
    art.poly(ellipse_pts(cx, oy, 2.1, 2.6), red, clipped=False)
    art.poly(ellipse_pts(cx, oy, 1.55, 2.05), blue, clipped=False)
    for dx, dy in ((-0.6, -0.7), (0.6, -0.7), (0.0, 0.8)):
        art.circle(cx + dx, oy + dy, 0.42, gold)
    art.path(path_abs(shield), fill="none", **line)
    # The royal crown over the shield: a gold circlet, the red cap under gold arches, the orb
    # and the cross.
    cb = top - 0.4
    art.poly([(left + 0.6, cb), (right - 0.6, cb), (right - 0.3, cb - 1.7), (left + 0.3, cb - 1.7)], gold, clipped=False, **line)
    art.path(f"M {left + 0.8} {cb - 1.7} Q {left + 0.6} {cb - 5.4} {cx} {cb - 5.6} "
             f"Q {right - 0.6} {cb - 5.4} {right - 0.8} {cb - 1.7} Z", fill=red, **line)
    art.path(f"M {left + 0.8} {cb - 1.7} Q {left + 1.6} {cb - 5.2} {cx} {cb - 5.6} Q {right - 1.6} {cb - 5.2} "
             f"{right - 0.8} {cb - 1.7} M {cx} {cb - 1.7} L {cx} {cb - 5.6}", fill="none", stroke=gold, stroke_width="0.7")
    art.circle(cx, cb - 6.1, 0.8, blue, stroke="#5C4A00", stroke_width="0.25")
    art.path(f"M {cx} {cb - 6.6} L {cx} {cb - 8.4} M {cx - 0.7} {cb - 7.7} L {cx + 0.7} {cb - 7.7}",
             fill="none", stroke=gold, stroke_width="0.6")
    # The Pillars of Hercules: silver shafts with gold capitals and bases, crowned, on the
    # waves, each wound with a red scroll.
    for px in (left - 3.2, right + 3.2):
        out = -1.0 if px < cx else 1.0
        base = foot + 1.2
        art.poly(rect_pts(px - 1.6, base + 0.9, 3.2, 1.1), "#0039F0", clipped=False)
        art.path(f"M {px - 1.6} {base + 1.45} Q {px - 0.8} {base + 1.0} {px} {base + 1.45} "
                 f"Q {px + 0.8} {base + 1.9} {px + 1.6} {base + 1.45}", fill="none", stroke=silver, stroke_width="0.35")
        art.poly(rect_pts(px - 1.5, base, 3.0, 0.9), gold, clipped=False, **line)
        shaft_top = top + 2.4
        art.poly(rect_pts(px - 1.0, shaft_top, 2.0, base - shaft_top), silver, clipped=False, **line)
        art.poly(rect_pts(px - 1.5, shaft_top - 1.1, 3.0, 1.1), gold, clipped=False, **line)
        ct = shaft_top - 1.1
        art.poly([(px - 1.2, ct), (px - 1.3, ct - 1.7), (px - 0.5, ct - 1.0), (px, ct - 2.0), (px + 0.5, ct - 1.0),
                  (px + 1.3, ct - 1.7), (px + 1.2, ct)], gold, clipped=False, **line)
        sy = top + 8.0
        art.poly([(px - 1.6 * out, sy), (px + 2.2 * out, sy + 1.4), (px + 2.2 * out, sy + 3.0), (px - 1.6 * out, sy + 1.6)],
                 red, clipped=False, **line)


def rect_pts(x, y, w, h):
    return [(x, y), (x + w, y), (x + w, y + h), (x, y + h)]


def ellipse_pts(cx, cy, rx, ry, steps=24):
    return [(cx + rx * math.cos(2 * math.pi * i / steps), cy + ry * math.sin(2 * math.pi * i / steps)) for i in range(steps)]


def quad(p, c, q, t):
    u = 1 - t
    return (u * u * p[0] + 2 * u * t * c[0] + t * t * q[0], u * u * p[1] + 2 * u * t * c[1] + t * t * q[1])


def path_abs(pts):
    return "M " + " L ".join(f"{fmt(x)} {fmt(y)}" for x, y in pts) + " Z"


def flag_pt(art):
    # Portuguese is Brazil's here: the texts are Brazilian Portuguese.
    green, yellow, blue, white = "#009C3B", "#FEDF00", "#002776", "#FFFFFF"
    art.rect(0, 0, W, H, green)
    ix, iy = 1.7 / 20 * W, 1.7 / 14 * H
    art.poly([(ix, H / 2), (W / 2, iy), (W - ix, H / 2), (W / 2, H - iy)], yellow, clipped=False)
    u = H / 14.0
    gx, gy, gr = W / 2, H / 2, 3.5 * u
    art.circle(gx, gy, gr, blue)
    # The white band: between arcs of 8 and 8.5 units about a point 2 units left of the foot of
    # the globe's vertical diameter's line on the flag's lower edge.
    bx, by = gx - 2 * u, H
    r_in, r_out = 8 * u, 8.5 * u

    def crossings(r):
        # Angles (about the band's centre) where the circle of radius r meets the globe.
        d = math.hypot(gx - bx, gy - by)
        a = math.atan2(gy - by, gx - bx)
        c = (r * r + d * d - gr * gr) / (2 * r * d)
        w = math.acos(max(-1.0, min(1.0, c)))
        return a - w, a + w

    o0, o1 = crossings(r_out)
    i0, i1 = crossings(r_in)
    steps = 40
    outer = [(bx + r_out * math.cos(o0 + (o1 - o0) * k / steps), by + r_out * math.sin(o0 + (o1 - o0) * k / steps)) for k in range(steps + 1)]
    inner = [(bx + r_in * math.cos(i1 + (i0 - i1) * k / steps), by + r_in * math.sin(i1 + (i0 - i1) * k / steps)) for k in range(steps + 1)]
    art.poly(outer + inner, white, clipped=False)
    # The 27 stars, as the sky over Rio on the morning of 15 November 1889: Spica alone above
    # the band. Each as (x, y, height) in fractions of the globe's radius.
    stars = [
        (-0.36, 0.55, 0.100), (0.31, 0.72, 0.100), (0.03, 0.46, 0.086), (0.71, 0.36, 0.085), (0.01, 0.15, 0.100),
        (-0.82, -0.16, 0.100), (-0.72, 0.25, 0.100), (0.32, -0.31, 0.088), (0.27, -0.03, 0.070), (-0.85, 0.34, 0.067),
        (0.72, 0.45, 0.050), (-0.52, 0.34, 0.067), (-0.56, 0.45, 0.067), (0.12, 0.25, 0.067), (-0.08, 0.25, 0.067),
        (-0.62, 0.20, 0.042), (0.69, 0.53, 0.067), (0.53, 0.55, 0.055), (0.61, 0.55, 0.052), (0.83, 0.36, 0.050),
        (0.52, 0.66, 0.061), (0.53, 0.75, 0.061), (0.38, 0.55, 0.050), (0.23, 0.55, 0.050), (-0.01, 0.34, 0.050),
        (0.02, 0.78, 0.042), (-0.36, 0.05, 0.100),
    ]
    for sx, sy, sh in stars:
        r = max(sh / 1.81 * gr, 0.45)  # the smallest still show on a phone
        art.poly(star(gx + sx * gr, gy + sy * gr, r), white, clipped=False)


def flag_ru(art):
    stripes_h(art, ["#FFFFFF", "#0039A6", "#D52B1E"])


def flag_de(art):
    stripes_h(art, ["#000000", "#DD0000", "#FFCE00"])


def flag_fr(art):
    stripes_v(art, ["#0055A4", "#FFFFFF", "#EF4135"])


def flag_it(art):
    stripes_v(art, ["#009246", "#FFFFFF", "#CE2B37"])


def flag_pl(art):
    stripes_h(art, ["#FFFFFF", "#DC143C"])


def flag_id(art):
    stripes_h(art, ["#CE1126", "#FFFFFF"])


def flag_no(art):
    nordic(art, "#BA0C2F", "#FFFFFF", "#00205B")


def flag_sv(art):
    nordic(art, "#006AA7", "#FECC02", x=33.5, width=13.0)


def flag_fi(art):
    nordic(art, "#FFFFFF", "#002F6C", x=31.5, width=17.0)


def flag_tl(art):
    blue, red, white, gold = "#0038A8", "#CE1126", "#FFFFFF", "#FCD116"
    art.rect(0, 0, W, H, blue)
    art.rect(0, H / 2, W, H / 2, red)
    art.poly([(-1, -1), (H * math.sqrt(3) / 2, H / 2), (-1, H + 1)], white)
    sx, sy = 20.0, H / 2
    art.circle(sx, sy, 6.5, gold)
    for k in range(8):
        a = math.radians(45 * k)
        p, q = (sx + 7.2 * math.cos(a), sy + 7.2 * math.sin(a)), (sx + 12.6 * math.cos(a), sy + 12.6 * math.sin(a))
        art.poly(band(p, q, -1.3, 1.3), gold, clipped=False)
    for cx, cy in ((7.0, 8.6), (7.0, H - 8.6), (52.0, H / 2)):
        art.poly(star(cx, cy, 4.2), gold, clipped=False)


def flag_hr(art):
    red, white, blue = "#FF0000", "#FFFFFF", "#171796"
    art.rect(0, 0, W, H, red)
    art.rect(0, H / 3, W, H * 2 / 3, white)
    art.rect(0, H * 2 / 3, W, H / 3, blue)
    croatia_arms(art)


def croatia_arms(art):
    """The chequy shield of 25 fields, red first, under its crown of five small shields: the
    oldest Croatian arms (a gold star over a silver crescent), Dubrovnik (two red bars), Dalmatia
    (three gold leopards' heads), Istria (a gold goat) and Slavonia (a red band with a marten
    between silver rivers, a gold star above)."""
    red, white = "#FF0000", "#FFFFFF"
    light, dark = "#0093DD", "#171796"
    gold = "#F7D116"
    outline = dict(stroke=red, stroke_width="0.35", stroke_linejoin="round")

    # The arms are laid out in units of their own (the shield 161 across); 0.187 card units each,
    # centred on the card.

    def tr(x, y):
        return (56.0 + (1.245 * x - 78.769 - 322.2) * 0.15, (1.245 * y - 50.054) * 0.15)

    # The crown: a white ground outlined in red, then the five shields.
    ground = [(242.64, 155.17), (282.0, 145.0), (321.0, 141.7), (361.0, 145.2), (401.47, 155.37), (421.41, 115.14),
              (407.39, 90.72), (382.18, 100.99), (364.54, 81.81), (342.15, 95.33), (321.14, 79.26), (301.36, 95.08),
              (278.28, 81.74), (261.45, 101.75), (236.21, 90.96), (222.70, 115.15)]
    art.poly([tr(*p) for p in ground], white, clipped=False, **outline)
    shields = [
        ([(243.61, 153.16), (225.49, 114.84), (237.60, 93.68), (262.70, 104.60), (273.31, 144.14)], light),
        ([(273.6, 143.99), (262.97, 104.37), (279.19, 84.72), (301.94, 97.70), (305.80, 139.69)], dark),
        ([(306.1, 139.64), (302.24, 97.83), (321.68, 82.38), (341.99, 97.79), (338.40, 139.68)], light),
        ([(338.69, 139.62), (342.30, 97.69), (364.51, 84.91), (381.68, 103.52), (370.24, 143.92)], dark),
        ([(370.5, 144.01), (381.92, 103.64), (406.38, 93.71), (419.27, 115.35), (400.77, 153.19)], light),
    ]
    for pts, fill in shields:
        art.poly([tr(*p) for p in pts], fill, clipped=False)

    def centre(pts):
        return (sum(p[0] for p in pts) / len(pts), sum(p[1] for p in pts) / len(pts))

    # 1: a gold star over a silver crescent.
    c1 = tr(*centre(shields[0][0]))
    art.poly(star(c1[0], c1[1] - 1.1, 1.25, points=6, inner=0.5), gold, clipped=False)
    art.path(f"M {c1[0] - 1.6} {c1[1] + 0.6} Q {c1[0]} {c1[1] + 3.0} {c1[0] + 1.6} {c1[1] + 0.6} "
             f"Q {c1[0]} {c1[1] + 1.9} {c1[0] - 1.6} {c1[1] + 0.6} Z", fill=white)
    # 2: two red bars.
    p2 = [tr(*p) for p in shields[1][0]]
    for t0, t1 in ((0.18, 0.36), (0.55, 0.73)):
        l0 = lerp(p2[1], p2[0], t0)
        l1 = lerp(p2[1], p2[0], t1)
        r0 = lerp(p2[3], p2[4], t0)
        r1 = lerp(p2[3], p2[4], t1)
        art.poly([l0, r0, r1, l1], "#E6141D", clipped=False)
    # 3: three gold leopards' heads, two and one.
    c3 = tr(*centre(shields[2][0]))
    for dx, dy in ((-0.95, -0.5), (0.95, -0.5), (0.0, 1.2)):
        art.circle(c3[0] + dx, c3[1] + dy, 0.62, gold)
    # 4: a gold goat.
    c4 = tr(*centre(shields[3][0]))
    gx, gy = c4[0], c4[1] + 0.5
    art.path(
        f"M {gx - 1.5} {gy + 1.4} L {gx - 1.2} {gy} L {gx + 0.6} {gy - 0.2} L {gx + 0.9} {gy - 1.6} L {gx + 0.4} {gy - 2.4} "
        f"L {gx + 1.4} {gy - 1.9} L {gx + 1.6} {gy - 0.9} L {gx + 1.3} {gy + 0.4} L {gx + 1.1} {gy + 1.4} L {gx + 0.6} {gy + 1.4} "
        f"L {gx + 0.5} {gy + 0.6} L {gx - 0.6} {gy + 0.7} L {gx - 0.9} {gy + 1.4} Z",
        fill=gold,
    )
    # 5: silver rivers round a red band, a gold star above.
    p5 = [tr(*p) for p in shields[4][0]]
    for t0, t1, fill in ((0.42, 0.82, white), (0.52, 0.72, "#E6141D")):
        l0, l1 = lerp(p5[1], p5[0], t0), lerp(p5[1], p5[0], t1)
        r0, r1 = lerp(p5[3], p5[4], t0), lerp(p5[3], p5[4], t1)
        art.poly([l0, r0, r1, l1], fill, clipped=False)
    c5 = centre(p5)
    art.poly(star(c5[0] + 0.1, c5[1] - 1.6, 1.05, points=6, inner=0.5), gold, clipped=False)

    # The shield: a silver edge outlined in red round the 5 x 5 chequy field, red first.
    def shield_outline(x0, y0, x1, y1):
        # Straight sides for three fifths of the height, then round to the point.
        w = x1 - x0
        side = y0 + (y1 - y0) * 0.6
        cx = (x0 + x1) / 2
        pts = [(x0, y0), (x1, y0), (x1, side)]
        steps = 16
        for i in range(1, steps + 1):
            t = i / steps
            # a quarter-ellipse-like curve from (x1, side) to (cx, y1)
            a = math.radians(90.0 * t)
            pts.append((cx + (w / 2) * math.cos(a), side + (y1 - side) * math.sin(a) ** 1.15))
        for i in range(1, steps + 1):
            t = i / steps
            a = math.radians(90.0 + 90.0 * t)
            pts.append((cx + (w / 2) * math.cos(a), side + (y1 - side) * math.sin(a) ** 1.15))
        return pts

    ox0, oy0 = tr(241.49, 156.56)
    ox1, oy1 = tr(402.65, 330.0)
    outer = shield_outline(ox0, oy0, ox1, oy1)
    art.poly(outer, white, clipped=False, **outline)
    ix0, iy0 = tr(244.84, 160.17)
    ix1, iy1 = tr(399.29, 326.4)
    field = shield_outline(ix0, iy0, ix1, iy1)
    fw, fh = (ix1 - ix0) / 5, (iy1 - iy0) / 5
    art.poly(field, red, clipped=False)
    field_cw = list(field)
    for row in range(5):
        for col in range(5):
            if (row + col) % 2 == 1:
                sq = [(ix0 + col * fw, iy0 + row * fh), (ix0 + (col + 1) * fw, iy0 + row * fh),
                      (ix0 + (col + 1) * fw, iy0 + (row + 1) * fh), (ix0 + col * fw, iy0 + (row + 1) * fh)]
                art.poly(clip(sq, convex_hull(field_cw)), white, clipped=False)


def lerp(p, q, t):
    return (p[0] + (q[0] - p[0]) * t, p[1] + (q[1] - p[1]) * t)


def convex_hull(pts):
    pts = sorted(set(pts))
    if len(pts) <= 2:
        return pts

    def cr(o, a, b):
        return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0])

    lower, upper = [], []
    for p in pts:
        while len(lower) >= 2 and cr(lower[-2], lower[-1], p) <= 0:
            lower.pop()
        lower.append(p)
    for p in reversed(pts):
        while len(upper) >= 2 and cr(upper[-2], upper[-1], p) <= 0:
            upper.pop()
        upper.append(p)
    hull = lower[:-1] + upper[:-1]
    # Clockwise on the screen (y down) is counterclockwise in these maths terms: reverse if needed.
    area = sum(hull[i][0] * hull[(i + 1) % len(hull)][1] - hull[(i + 1) % len(hull)][0] * hull[i][1] for i in range(len(hull)))
    return hull if area > 0 else hull[::-1]


# "العربية" (Arabic) in DejaVu Sans Bold, the game's own type family, shaped by pango at 40 px:
# its outline, and the box of its ink in the same units.
ARABIC_WORD_BOX = (3.0, 9.0, 168.0, 54.0)


def flag_ar(art):
    # Arabic is many countries' language: a neutral emblem, its own name in Arabic letters, white
    # on green, rather than one country's flag.
    art.rect(0, 0, W, H, "#007A3D")
    x, y, w, h = ARABIC_WORD_BOX
    s = 88.0 / w
    dx = W / 2 - (x + w / 2) * s
    dy = H / 2 - (y + h / 2) * s + 1.0
    art.lines.append(f'<path d="{shift(arabic_word(), s, s, dx, dy)}" fill="#FFFFFF"/>')


def arabic_word():
    return (pathlib.Path(__file__).resolve().parent / "arabic_word.txt").read_text().strip()


FLAGS = {
    "en": ("the United Kingdom", flag_en),
    "es": ("Spain, with its arms", flag_es),
    "ru": ("Russia", flag_ru),
    "pt": ("Brazil (the texts are Brazilian Portuguese)", flag_pt),
    "de": ("Germany", flag_de),
    "fr": ("France", flag_fr),
    "it": ("Italy", flag_it),
    "pl": ("Poland", flag_pl),
    "ar": ("the Arabic language: its name, العربية, in white on green", flag_ar),
    "id": ("Indonesia", flag_id),
    "no": ("Norway", flag_no),
    "tl": ("the Philippines", flag_tl),
    "sv": ("Sweden", flag_sv),
    "fi": ("Finland", flag_fi),
    "hr": ("Croatia, with its chequy arms and their crown of five shields", flag_hr),
}


def svg(code):
    what, draw = FLAGS[code]
    art = Art()
    draw(art)
    shadow = []
    for grow, alpha in ((2.5, 0.05), (1.5, 0.06), (0.5, 0.07), (-0.5, 0.08)):
        pts = rounded_rect(-grow, 2.5 - grow, W + 2 * grow, H + 2 * grow, R + grow)
        shadow.append(f'<path d="{path_d(pts)}" fill="#000000" fill-opacity="{alpha}"/>')
    edge = rounded_rect(0.5, 0.5, W - 1, H - 1, R - 0.5)
    lines = [
        '<svg xmlns="http://www.w3.org/2000/svg" width="120" height="80" viewBox="0 0 120 80">',
        f"  <!-- {what}: the flag of the language \"{code}\" in the chooser, on a rounded card with a soft",
        "       shadow. Written by tools/flags/flags.py. -->",
    ]
    lines += ["  " + s for s in shadow]
    lines += ["  " + s for s in art.lines]
    lines.append(f'  <path d="{path_d(edge)}" fill="none" stroke="#000000" stroke-opacity="0.14"/>')
    lines.append("</svg>")
    return "\n".join(lines) + "\n"


def main(argv):
    check = "--check" in argv[1:]
    only = [a for a in argv[1:] if not a.startswith("--")]
    differ = []
    for code in FLAGS:
        if only and code not in only:
            continue
        path = ART / f"Spr_Flag_{code}.svg"
        text = svg(code)
        if check:
            if not path.exists() or path.read_text(encoding="utf-8") != text:
                differ.append(path.name)
        else:
            path.write_text(text, encoding="utf-8")
    if differ:
        print("flags differ from tools/flags/flags.py: " + " ".join(differ) + " (run it to write them)")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
