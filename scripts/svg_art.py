#!/usr/bin/env python3
"""Converts the game's SVG art into the vector table the program draws.

    svg_art.py ART_FOLDER OUT_CPP [FUNCTION]

FUNCTION names the table's function (vectorArtTable, the game's art, unless given).

Every ART_FOLDER/*.svg becomes one entry of a generated C++ table: its viewBox size and a stream
of drawing operations (paths with their fills and strokes, gradients, layers with opacity,
blurs, drop shadows, masks and clips, every transform flattened into one matrix per item) that
cairo plays on the desktop and the page's canvas plays with Path2D. The program holds no SVG
parser. svgelements parses the geometry, the transforms and the colours; which elements and
attributes the table carries is decided here, and anything else stops the build with one line
naming the file, the element and the attribute, so art never silently draws differently.

The stream's operation codes are those of src/platform/core/vector_art.h and of the page script.
"""
import math
import os
import struct
import sys
import xml.etree.ElementTree as ET

try:
    from svgelements import Arc, Close, Color, CubicBezier, Line, Matrix, Move, Path, QuadraticBezier
except ImportError:
    sys.exit("svg_art.py: python3-svgelements is missing; run scripts/deps.sh")

SVG_NS = "{http://www.w3.org/2000/svg}"
XLINK_HREF = "{http://www.w3.org/1999/xlink}href"

# Operation codes; the numbers are the table's format, shared with vector_art.h and the page.
(OP_MATRIX, OP_PATH, OP_FILL, OP_STROKE, OP_LAYER, OP_BLUR, OP_SHADOW, OP_MASK, OP_END_MASK, OP_END_LAYER, OP_SAVE,
 OP_RESTORE, OP_CLIP) = range(1, 14)
SEG_MOVE, SEG_LINE, SEG_CURVE, SEG_CLOSE = range(4)
PAINT_SOLID, PAINT_LINEAR, PAINT_RADIAL = range(3)
COMPOSE_OVER, COMPOSE_OUT, COMPOSE_IN = range(3)
CAPS = {"butt": 0, "round": 1, "square": 2}
JOINS = {"miter": 0, "round": 1, "bevel": 2}
RULES = {"nonzero": 0, "evenodd": 1}


class ArtError(Exception):
    pass


# --- what the table carries -----------------------------------------------------------------

# Properties that children inherit, with their initial values.
INHERITED = {
    "fill": "black",
    "fill-opacity": "1",
    "fill-rule": "nonzero",
    "stroke": "none",
    "stroke-width": "1",
    "stroke-opacity": "1",
    "stroke-linecap": "butt",
    "stroke-linejoin": "miter",
    "stroke-miterlimit": "4",
    "stroke-dasharray": "none",
    "stroke-dashoffset": "0",
    "clip-rule": "nonzero",
    "color": "black",
}
# Properties of the element alone.
OWN = {"opacity", "clip-path", "mask", "filter", "transform"}
PRESENTATION = set(INHERITED) | OWN
GEOMETRY = {
    "path": {"d"},
    "rect": {"x", "y", "width", "height", "rx", "ry"},
    "circle": {"cx", "cy", "r"},
    "ellipse": {"cx", "cy", "rx", "ry"},
    "line": {"x1", "y1", "x2", "y2"},
    "polyline": {"points"},
    "polygon": {"points"},
}
ALWAYS = {"id", "style", "class"}  # class is refused below unless empty; no style sheets
ELEMENTS = {
    "svg": {"width", "height", "viewBox", "version", "preserveAspectRatio"} | PRESENTATION,
    "g": PRESENTATION,
    "defs": set(),
    "use": {"href", "x", "y"} | PRESENTATION,
    "clipPath": {"clipPathUnits", "transform"} | set(INHERITED),
    "mask": {"maskUnits", "maskContentUnits", "x", "y", "width", "height"},
    "filter": {"filterUnits", "x", "y", "width", "height"},
    "feGaussianBlur": {"in", "stdDeviation", "result"},
    "feOffset": {"in", "dx", "dy", "result"},
    "feFlood": {"flood-color", "flood-opacity", "result"},
    "feComposite": {"in", "in2", "operator", "result"},
    "feMerge": {"result"},
    "feMergeNode": {"in"},
    "linearGradient": {"x1", "y1", "x2", "y2", "gradientUnits", "gradientTransform", "spreadMethod", "href"},
    "radialGradient": {"cx", "cy", "r", "fx", "fy", "fr", "gradientUnits", "gradientTransform", "spreadMethod", "href"},
    "stop": {"offset", "stop-color", "stop-opacity"},
    "title": set(),
    "desc": set(),
}
for shape, attrs in GEOMETRY.items():
    ELEMENTS[shape] = attrs | PRESENTATION
STRUCTURAL = {"defs", "clipPath", "mask", "filter", "linearGradient", "radialGradient", "title", "desc"}


class Node:
    """One parsed element: its tag, its own attributes (style folded in), its children."""

    def __init__(self, file, tag, attrs, children, text_id):
        self.file, self.tag, self.attrs, self.children, self.text_id = file, tag, attrs, children, text_id

    def where(self):
        return "%s: <%s%s>" % (self.file, self.tag, ' id="%s"' % self.text_id if self.text_id else "")

    def fail(self, why):
        raise ArtError("%s: %s" % (self.where(), why))


def read_tree(path):
    name = os.path.basename(path)
    try:
        root = ET.parse(path).getroot()
    except ET.ParseError as e:
        raise ArtError("%s: not well-formed XML: %s" % (name, e))

    def convert(el):
        if not isinstance(el.tag, str):
            return None  # comments and processing instructions
        if not el.tag.startswith(SVG_NS):
            raise ArtError("%s: element <%s> is not SVG; the art table cannot carry it" % (name, el.tag))
        tag = el.tag[len(SVG_NS):]
        if tag not in ELEMENTS:
            raise ArtError("%s: element <%s> cannot be carried by the art table" % (name, tag))
        attrs = {}
        for key, value in el.attrib.items():
            if key == XLINK_HREF:
                key = "href"
            elif key.startswith("{"):
                raise ArtError("%s: <%s> attribute %s cannot be carried by the art table" % (name, tag, key))
            attrs[key] = value.strip()
        style = attrs.pop("style", "")
        for decl in style.split(";"):
            if not decl.strip():
                continue
            if ":" not in decl:
                raise ArtError("%s: <%s> has a style it cannot read: %r" % (name, tag, decl))
            k, v = decl.split(":", 1)
            attrs[k.strip()] = v.strip()
        node = Node(name, tag, attrs, [], attrs.get("id"))
        for key in attrs:
            if key in ALWAYS and key != "class":
                continue
            if key == "class" and not attrs[key]:
                continue
            if key not in ELEMENTS[tag]:
                node.fail('attribute %s="%s" cannot be carried by the art table' % (key, attrs[key]))
        if (el.text or "").strip() and tag not in ("title", "desc"):
            node.fail("text content cannot be carried by the art table")
        for child in el:
            c = convert(child)
            if c is not None:
                node.children.append(c)
        return node

    tree = convert(root)
    if tree.tag != "svg":
        raise ArtError("%s: the root element is <%s>, not <svg>" % (name, tree.tag))
    ids = {}

    def index(n):
        if n.text_id:
            if n.text_id in ids:
                n.fail("the id is used twice")
            ids[n.text_id] = n
        for c in n.children:
            index(c)

    index(tree)
    return tree, ids


# --- values ---------------------------------------------------------------------------------


def number(node, key, default=None, allow_percent=False):
    value = node.attrs.get(key)
    if value is None:
        if default is None:
            node.fail("attribute %s is missing" % key)
        return default
    text = value
    factor = 1.0
    if allow_percent and text.endswith("%"):
        text, factor = text[:-1], 0.01
    elif text.endswith("px"):
        text = text[:-2]
    try:
        v = float(text) * factor
    except ValueError:
        node.fail('attribute %s="%s" is not a plain number' % (key, value))
    if not math.isfinite(v):
        node.fail('attribute %s="%s" is not finite' % (key, value))
    return v


def style_number(node, style, key):
    """A number among the inherited properties, named after the element it is drawn for."""
    text = style[key]
    if text.endswith("px"):
        text = text[:-2]
    try:
        v = float(text)
    except ValueError:
        node.fail('%s="%s" is not a plain number' % (key, style[key]))
    if not math.isfinite(v):
        node.fail('%s="%s" is not finite' % (key, style[key]))
    return v


def numbers(node, key, text):
    try:
        out = [float(t) for t in text.replace(",", " ").split()]
    except ValueError:
        node.fail('attribute %s="%s" is not a list of numbers' % (key, text))
    if not all(math.isfinite(v) for v in out):
        node.fail('attribute %s="%s" holds a number that is not finite' % (key, text))
    return out


def opacity_of(node, key, text):
    try:
        if text.endswith("%"):
            v = float(text[:-1]) / 100
        else:
            v = float(text)
    except ValueError:
        node.fail('attribute %s="%s" is not an opacity' % (key, text))
    return min(max(v, 0.0), 1.0)


def color_of(node, key, text, current):
    if text == "currentColor":
        text = current
    c = Color(text)
    if c is None or c.value is None:
        node.fail('attribute %s="%s" is not a colour the art table knows' % (key, text))
    return (c.red, c.green, c.blue, c.alpha / 255.0)


def matrix_of(node, text):
    try:
        m = Matrix(text)
    except Exception:  # svgelements raises several kinds on bad text
        node.fail('transform "%s" cannot be read' % text)
    if not all(math.isfinite(v) for v in (m.a, m.b, m.c, m.d, m.e, m.f)):
        node.fail('transform "%s" is not finite' % text)
    return m


def url_of(node, key, text, ids, kinds):
    if not (text.startswith("url(#") and text.endswith(")")):
        node.fail('attribute %s="%s" is not a reference the art table can carry' % (key, text))
    target = ids.get(text[5:-1])
    if target is None:
        node.fail('attribute %s="%s" names nothing in the file' % (key, text))
    if target.tag not in kinds:
        node.fail('attribute %s="%s" names a <%s>, not a %s' % (key, text, target.tag, " or ".join(kinds)))
    return target


# --- geometry -------------------------------------------------------------------------------


def shape_path(node):
    a = node.attrs
    t = node.tag
    if t == "path":
        try:
            return Path(a.get("d", ""))
        except Exception as e:
            node.fail("path data cannot be read: %s" % e)
    if t == "rect":
        x, y = number(node, "x", 0.0), number(node, "y", 0.0)
        w, h = number(node, "width"), number(node, "height")
        if w <= 0 or h <= 0:
            return None
        rx = number(node, "rx", -1.0)
        ry = number(node, "ry", -1.0)
        if rx < 0 and ry < 0:
            rx = ry = 0.0
        elif rx < 0:
            rx = ry
        elif ry < 0:
            ry = rx
        rx, ry = min(rx, w / 2), min(ry, h / 2)
        p = Path()
        if rx <= 0 or ry <= 0:
            p.move((x, y)).line((x + w, y)).line((x + w, y + h)).line((x, y + h)).closed()
            return p
        # As the usual renderers build it: from the top edge's left end, clockwise.
        p.move((x + rx, y))
        p.line((x + w - rx, y))
        p.arc(rx, ry, 0, 0, 1, (x + w, y + ry))
        p.line((x + w, y + h - ry))
        p.arc(rx, ry, 0, 0, 1, (x + w - rx, y + h))
        p.line((x + rx, y + h))
        p.arc(rx, ry, 0, 0, 1, (x, y + h - ry))
        p.line((x, y + ry))
        p.arc(rx, ry, 0, 0, 1, (x + rx, y))
        p.closed()
        return p
    if t in ("circle", "ellipse"):
        cx, cy = number(node, "cx", 0.0), number(node, "cy", 0.0)
        if t == "circle":
            rx = ry = number(node, "r")
        else:
            rx, ry = number(node, "rx"), number(node, "ry")
        if rx <= 0 or ry <= 0:
            return None
        p = Path()
        p.move((cx + rx, cy))
        p.arc(rx, ry, 0, 0, 1, (cx, cy + ry))
        p.arc(rx, ry, 0, 0, 1, (cx - rx, cy))
        p.arc(rx, ry, 0, 0, 1, (cx, cy - ry))
        p.arc(rx, ry, 0, 0, 1, (cx + rx, cy))
        p.closed()
        return p
    if t == "line":
        p = Path()
        p.move((number(node, "x1", 0.0), number(node, "y1", 0.0)))
        p.line((number(node, "x2", 0.0), number(node, "y2", 0.0)))
        return p
    if t in ("polyline", "polygon"):
        v = numbers(node, "points", a.get("points", ""))
        if len(v) < 4 or len(v) % 2:
            node.fail("points must be at least two pairs of numbers")
        p = Path()
        p.move((v[0], v[1]))
        for i in range(2, len(v), 2):
            p.line((v[i], v[i + 1]))
        if t == "polygon":
            p.closed()
        return p
    node.fail("is not a shape")


def arc_curves(arc):
    """An elliptical arc as cubic curves, one per quarter turn at most, with the usual handle length
    4/3 tan(angle / 4): the curves cairo and librsvg make of the same arc."""
    pieces = max(1, int(math.ceil(abs(arc.sweep) / (math.pi / 2 + 0.001))))
    theta = arc.get_rotation()
    cos_r, sin_r = math.cos(theta), math.sin(theta)
    cx, cy, rx, ry = arc.center.x, arc.center.y, arc.rx, arc.ry

    def at(t):
        x, y = rx * math.cos(t), ry * math.sin(t)
        return (cx + cos_r * x - sin_r * y, cy + sin_r * x + cos_r * y)

    def towards(t):
        x, y = -rx * math.sin(t), ry * math.cos(t)
        return (cos_r * x - sin_r * y, sin_r * x + cos_r * y)

    step = arc.sweep / pieces
    k = 4.0 / 3.0 * math.tan(step / 4)
    t = arc.get_start_t()
    out = []
    for i in range(pieces):
        t1 = t + step
        p0, p3 = at(t), at(t1)
        if i == pieces - 1:
            p3 = (arc.end.x, arc.end.y)
        d0, d1 = towards(t), towards(t1)
        out.append((p0[0] + k * d0[0], p0[1] + k * d0[1], p3[0] - k * d1[0], p3[1] - k * d1[1], p3[0], p3[1]))
        t = t1
    return out


def segments(node, path):
    """The path as moves, lines, cubic curves and closes, in the element's own units."""
    out = []
    for seg in path:
        if isinstance(seg, Move):
            out.append((SEG_MOVE, (seg.end.x, seg.end.y)))
        elif isinstance(seg, Close):
            out.append((SEG_CLOSE, ()))
        elif isinstance(seg, Line):
            out.append((SEG_LINE, (seg.end.x, seg.end.y)))
        elif isinstance(seg, QuadraticBezier):
            s, c, e = seg.start, seg.control, seg.end
            c1 = (s.x + 2 / 3 * (c.x - s.x), s.y + 2 / 3 * (c.y - s.y))
            c2 = (e.x + 2 / 3 * (c.x - e.x), e.y + 2 / 3 * (c.y - e.y))
            out.append((SEG_CURVE, c1 + c2 + (e.x, e.y)))
        elif isinstance(seg, CubicBezier):
            out.append((SEG_CURVE, (seg.control1.x, seg.control1.y, seg.control2.x, seg.control2.y, seg.end.x, seg.end.y)))
        elif isinstance(seg, Arc):
            if seg.rx == 0 or seg.ry == 0:
                out.append((SEG_LINE, (seg.end.x, seg.end.y)))
                continue
            out.extend((SEG_CURVE, c) for c in arc_curves(seg))
        else:
            node.fail("path segment %s cannot be carried" % type(seg).__name__)
    if not out:
        return out
    if out[0][0] != SEG_MOVE:
        node.fail("path data must begin with a move")
    # Lines that go nowhere between other segments add nothing; alone in a subpath they are dots
    # (drawn by round or square caps), so those stay.
    kept, i = [], 0
    while i < len(out):
        j = i + 1
        while j < len(out) and out[j][0] != SEG_MOVE:
            j += 1
        sub = out[i:j]
        point = sub[0][1]
        cleaned = [sub[0]]
        for code, v in sub[1:]:
            if code == SEG_LINE and v == point and any(c != SEG_LINE or w != point for c, w in sub[1:]):
                continue
            cleaned.append((code, v))
            if code in (SEG_LINE, SEG_CURVE):
                point = v[-2:]
            elif code == SEG_CLOSE:
                point = sub[0][1]
        kept.extend(cleaned)
        i = j
    return kept


def bounds_of_segments(segs, m):
    """Exact box of the segments mapped by m (curves through their extremes)."""
    xs, ys = [], []
    start = cur = None
    for code, v in segs:
        if code == SEG_MOVE:
            start = cur = v
            p = apply(v, m)
            xs.append(p[0])
            ys.append(p[1])
        elif code == SEG_LINE:
            p = apply(v, m)
            xs.append(p[0])
            ys.append(p[1])
            cur = v
        elif code == SEG_CURVE:
            pts = [apply(cur, m), apply(v[0:2], m), apply(v[2:4], m), apply(v[4:6], m)]
            for axis, acc in ((0, xs), (1, ys)):
                p0, p1, p2, p3 = (q[axis] for q in pts)
                acc.extend((p0, p3))
                a = -p0 + 3 * p1 - 3 * p2 + p3
                b = 2 * (p0 - 2 * p1 + p2)
                c = p1 - p0
                roots = []
                if abs(a) < 1e-12:
                    if abs(b) > 1e-12:
                        roots.append(-c / b)
                else:
                    disc = b * b - 4 * a * c
                    if disc >= 0:
                        r = math.sqrt(disc)
                        roots += [(-b + r) / (2 * a), (-b - r) / (2 * a)]
                for t in roots:
                    if 0 < t < 1:
                        u = 1 - t
                        acc.append(u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3)
            cur = v[4:6]
        elif code == SEG_CLOSE:
            cur = start
    if not xs:
        return None
    return (min(xs), min(ys), max(xs), max(ys))


def apply(v, m):
    return (m.a * v[0] + m.c * v[1] + m.e, m.b * v[0] + m.d * v[1] + m.f)


def union(a, b):
    if a is None:
        return b
    if b is None:
        return a
    return (min(a[0], b[0]), min(a[1], b[1]), max(a[2], b[2]), max(a[3], b[3]))


# --- the walk -------------------------------------------------------------------------------


class Item:
    """A shape ready to draw: its segments and matrix, and resolved paints."""

    def __init__(self, node, segs, matrix, fill, stroke, style):
        self.node, self.segs, self.matrix, self.fill, self.stroke, self.style = node, segs, matrix, fill, stroke, style


class Group:
    """A layer or a plain group: children (Items and Groups) and what composites them."""

    def __init__(self, node, matrix):
        self.node, self.matrix, self.children = node, matrix, []
        self.opacity = 1.0
        self.effect = None  # ("blur", sx, sy) or ("shadow", dx, dy, sx, sy, rgba)
        self.region = None  # (x, y, w, h) in the group's user space
        self.clip = None  # list of (segs, matrix, rule)
        self.mask = None  # (Group of the mask's content, region)

    # A clip of one shape is a clip of the drawing (as renderers do it, so edges that the clip
    # and a shape share are smoothed once); a clip of several is a mask.
    def plain_clip(self):
        return self.clip is not None and len(self.clip) == 1

    def needs_layer(self):
        return (
            self.opacity < 1
            or self.effect is not None
            or (self.clip is not None and not self.plain_clip())
            or self.mask is not None
        )


class Converter:
    def __init__(self, path):
        self.tree, self.ids = read_tree(path)
        self.name = os.path.splitext(os.path.basename(path))[0]
        self.file = os.path.basename(path)
        self.using = []  # the <use> chain, to refuse a loop

    def fail(self, why):
        raise ArtError("%s: %s" % (self.file, why))

    def convert(self):
        root = self.tree
        vb = root.attrs.get("viewBox")
        if vb is None:
            root.fail("has no viewBox; the table needs the sprite's box")
        box = numbers(root, "viewBox", vb)
        if len(box) != 4 or box[2] <= 0 or box[3] <= 0:
            root.fail('viewBox="%s" is not a box' % vb)
        par = root.attrs.get("preserveAspectRatio")
        if par not in (None, "xMidYMid meet", "xMidYMid", "none"):
            root.fail('preserveAspectRatio="%s" cannot be carried' % par)
        self.box = box
        base = Matrix()
        if box[0] or box[1]:
            base = Matrix("translate(%r %r)" % (-box[0], -box[1]))
        top = self.group(root, base, dict(INHERITED), in_mask=False)
        ops = []
        self.emit_group(top, ops)
        return box[2], box[3], ops

    # Inherited properties of a node, given its parent's.
    def styled(self, node, parent_style):
        style = dict(parent_style)
        for key in INHERITED:
            if key in node.attrs:
                v = node.attrs[key]
                if v != "inherit":
                    style[key] = v
        return style

    def own_matrix(self, node, parent):
        m = Matrix(parent)
        if "transform" in node.attrs:
            m = matrix_of(node, node.attrs["transform"]) * m
        return m

    def group(self, node, parent_matrix, parent_style, in_mask):
        matrix = self.own_matrix(node, parent_matrix)
        style = self.styled(node, parent_style)
        g = Group(node, matrix)
        if node.tag == "use":
            href = node.attrs.get("href", "")
            if not href.startswith("#") or href[1:] not in self.ids:
                node.fail('href="%s" names nothing in the file' % href)
            target = self.ids[href[1:]]
            if target in self.using:
                node.fail("uses itself")
            if target.tag in STRUCTURAL or target.tag == "svg":
                node.fail("uses a <%s>, which the art table cannot draw" % target.tag)
            x, y = number(node, "x", 0.0), number(node, "y", 0.0)
            inner = Matrix("translate(%r %r)" % (x, y)) * matrix if (x or y) else matrix
            self.using.append(target)
            g.children.append(self.element(target, inner, style, in_mask))
            self.using.pop()
        else:
            for child in node.children:
                if child.tag in STRUCTURAL:
                    continue
                if child.tag == "svg":
                    child.fail("a nested <svg> cannot be carried by the art table")
                g.children.append(self.element(child, matrix, style, in_mask))
        self.compositing(node, g, style, in_mask)
        return g

    def element(self, node, parent_matrix, parent_style, in_mask):
        if node.tag in ("g", "use"):
            return self.group(node, parent_matrix, parent_style, in_mask)
        return self.shape(node, parent_matrix, parent_style, in_mask)

    def shape(self, node, parent_matrix, parent_style, in_mask):
        matrix = self.own_matrix(node, parent_matrix)
        style = self.styled(node, parent_style)
        path = shape_path(node)
        segs = segments(node, path) if path is not None else []
        fill = self.paint(node, "fill", style, segs, matrix, in_mask)
        stroke = self.paint(node, "stroke", style, segs, matrix, in_mask)
        if stroke is not None and style_number(node, style, "stroke-width") <= 0:
            stroke = None
        if stroke is not None and stroke["kind"] == PAINT_RADIAL and stroke["matrix"] != (1.0, 0.0, 0.0, 1.0, 0.0, 0.0):
            node.fail("a radial gradient stretched unevenly cannot paint a stroke in the art table")
        item = Item(node, segs, matrix, fill, stroke, style)
        g = Group(node, matrix)
        g.children.append(item)
        self.compositing(node, g, style, in_mask)
        # Opacity on a shape with one paint is that paint's opacity: no layer needed.
        if g.opacity < 1 and g.effect is None and g.clip is None and g.mask is None:
            paints = [p for p in (item.fill, item.stroke) if p is not None]
            if len(paints) <= 1:
                for p in paints:
                    p["alpha"] *= g.opacity
                g.opacity = 1.0
        if in_mask and g.opacity < 1:
            node.fail("opacity on a filled and stroked shape inside a mask cannot be carried")
        return g

    def paint(self, node, key, style, segs, matrix, in_mask):
        value = style[key]
        if value == "none" or not segs:
            return None
        alpha = opacity_of(node, key + "-opacity", style[key + "-opacity"])
        if value.startswith("url("):
            ref = value.split(")", 1)[0] + ")"
            grad = url_of(node, key, ref, self.ids, ("linearGradient", "radialGradient"))
            if in_mask:
                node.fail("a gradient inside a mask cannot be carried; masks are white and black")
            return self.gradient(node, grad, segs, alpha)
        rgba = color_of(node, key, value, style["color"])
        p = {"kind": PAINT_SOLID, "rgba": rgba, "alpha": alpha}
        if in_mask:
            if rgba[:3] not in ((255, 255, 255), (0, 0, 0)):
                node.fail('%s="%s" inside a mask: masks are white (shows) and black (hides)' % (key, value))
        return p

    def gradient(self, node, grad, segs, alpha):
        # Attributes and stops, following href to the gradient it extends.
        chain, g = [], grad
        while g is not None:
            if g in chain:
                g.fail("its href goes round in a loop")
            chain.append(g)
            href = g.attrs.get("href")
            if href is None:
                g = None
            elif href.startswith("#") and self.ids.get(href[1:]) is not None and self.ids[href[1:]].tag in (
                "linearGradient",
                "radialGradient",
            ):
                g = self.ids[href[1:]]
            else:
                grad.fail('href="%s" names no gradient' % href)

        def attr(key):
            for g in chain:
                if key in g.attrs:
                    return g
            return None

        stops_owner = next((g for g in chain if g.children), None)
        stops = []
        last = 0.0
        for s in stops_owner.children if stops_owner else []:
            if s.tag != "stop":
                s.fail("only <stop> elements can be inside a gradient")
            off = number(s, "offset", 0.0, allow_percent=True)
            off = min(max(off, last), 1.0)
            last = off
            r, g_, b, a = color_of(s, "stop-color", s.attrs.get("stop-color", "black"), "black")
            a *= opacity_of(s, "stop-opacity", s.attrs.get("stop-opacity", "1"))
            stops.append((off, (r, g_, b, a)))
        if not stops:
            grad.fail("has no stops")
        spread = attr("spreadMethod")
        if spread is not None and spread.attrs["spreadMethod"] != "pad":
            spread.fail('spreadMethod="%s" cannot be carried; gradients pad' % spread.attrs["spreadMethod"])
        units_node = attr("gradientUnits")
        units = units_node.attrs["gradientUnits"] if units_node else "objectBoundingBox"
        if units not in ("objectBoundingBox", "userSpaceOnUse"):
            grad.fail('gradientUnits="%s" is not known' % units)
        t_node = attr("gradientTransform")
        f = matrix_of(t_node, t_node.attrs["gradientTransform"]) if t_node else Matrix()
        bbox = units == "objectBoundingBox"
        if bbox:
            b = bounds_of_segments(segs, Matrix())
            if b is None or b[2] - b[0] <= 0 or b[3] - b[1] <= 0:
                return None  # a box with no area paints nothing
            f = f * Matrix(b[2] - b[0], 0, 0, b[3] - b[1], b[0], b[1])

        def value(key, default):
            n = attr(key)
            if n is None:
                return default
            return number(n, key, allow_percent=True) if bbox or not n.attrs[key].endswith("%") else n.fail(
                "a percentage in %s needs objectBoundingBox units" % key
            )

        if len(stops) == 1:
            return {"kind": PAINT_SOLID, "rgba": stops[0][1], "alpha": alpha}
        if grad.tag == "linearGradient":
            p1 = (value("x1", 0.0), value("y1", 0.0))
            p2 = (value("x2", 1.0), value("y2", 0.0))
            q1, q2 = apply(p1, f), apply(p2, f)
            # The isolines stay parallel under any affine map: find the new direction across them.
            d = (p2[0] - p1[0], p2[1] - p1[1])
            across = (-d[1], d[0])
            ax = (f.a * across[0] + f.c * across[1], f.b * across[0] + f.d * across[1])
            n = math.hypot(*ax)
            if n == 0 or math.hypot(*d) == 0:
                return {"kind": PAINT_SOLID, "rgba": stops[-1][1], "alpha": alpha}
            nrm = (ax[1] / n, -ax[0] / n)
            k = (q2[0] - q1[0]) * nrm[0] + (q2[1] - q1[1]) * nrm[1]
            end = (q1[0] + nrm[0] * k, q1[1] + nrm[1] * k)
            return {"kind": PAINT_LINEAR, "points": q1 + end, "stops": stops, "alpha": alpha}
        c = (value("cx", 0.5), value("cy", 0.5))
        r = value("r", 0.5)
        fx, fy = value("fx", c[0]), value("fy", c[1])
        fr = value("fr", 0.0)
        # A focal point outside the circle is moved onto it, as SVG 1.1 renderers do.
        dist = math.hypot(fx - c[0], fy - c[1])
        if dist > r * 0.999 and dist > 0:
            k = r * 0.999 / dist
            fx, fy = c[0] + (fx - c[0]) * k, c[1] + (fy - c[1]) * k
        similar = abs(f.a - f.d) < 1e-9 and abs(f.b + f.c) < 1e-9 or abs(f.a + f.d) < 1e-9 and abs(f.b - f.c) < 1e-9
        if similar:
            s = math.hypot(f.a, f.b)
            circle = apply(c, f) + (r * s,) + apply((fx, fy), f) + (fr * s,)
            m = (1.0, 0.0, 0.0, 1.0, 0.0, 0.0)
        else:
            circle = c + (r,) + (fx, fy) + (fr,)
            m = (f.a, f.b, f.c, f.d, f.e, f.f)
        return {"kind": PAINT_RADIAL, "circle": circle, "matrix": m, "stops": stops, "alpha": alpha}

    # Opacity, filter, clip-path and mask of a node, which make its group a layer.
    def compositing(self, node, g, style, in_mask):
        a = node.attrs
        if "opacity" in a:
            g.opacity = opacity_of(node, "opacity", a["opacity"])
        for key in ("filter", "clip-path", "mask"):
            if key in a and a[key] != "none" and in_mask:
                node.fail("%s inside a mask cannot be carried" % key)
        if in_mask and g.opacity < 1 and node.tag in ("g", "use"):
            node.fail("opacity on a group inside a mask cannot be carried")
        if "filter" in a and a["filter"] != "none":
            f = url_of(node, "filter", a["filter"], self.ids, ("filter",))
            g.effect, g.region = self.filter(node, f, g)
        if "clip-path" in a and a["clip-path"] != "none":
            c = url_of(node, "clip-path", a["clip-path"], self.ids, ("clipPath",))
            g.clip = self.clip(c, g.matrix)
        if "mask" in a and a["mask"] != "none":
            m = url_of(node, "mask", a["mask"], self.ids, ("mask",))
            g.mask = self.mask(node, m, g)

    def bbox(self, g):
        """The group's box in its own user space, strokes left out (as SVG's object box)."""
        inv = Matrix(g.matrix)
        inv.inverse()
        out = None
        for c in g.children:
            if isinstance(c, Item):
                out = union(out, bounds_of_segments(c.segs, c.matrix * inv))
            else:
                out = union(out, self.bbox_in(c, inv))
        return out

    def bbox_in(self, g, inv):
        out = None
        for c in g.children:
            if isinstance(c, Item):
                out = union(out, bounds_of_segments(c.segs, c.matrix * inv))
            else:
                out = union(out, self.bbox_in(c, inv))
        return out

    def region(self, node, units, g, defaults):
        """x, y, width, height of a filter or mask region in the group's user space."""
        if units not in ("objectBoundingBox", "userSpaceOnUse"):
            node.fail("units %s are not known" % units)
        vals = [number(node, k, d, allow_percent=True) for k, d in zip(("x", "y", "width", "height"), defaults)]
        if units == "userSpaceOnUse":
            if any(node.attrs.get(k, "").endswith("%") for k in ("x", "y", "width", "height")):
                node.fail("percentages of the viewport cannot be carried; give user units")
            return tuple(vals)
        b = self.bbox(g)
        if b is None:
            return None
        bw, bh = b[2] - b[0], b[3] - b[1]
        return (b[0] + vals[0] * bw, b[1] + vals[1] * bh, vals[2] * bw, vals[3] * bh)

    def filter(self, node, f, g):
        units = f.attrs.get("filterUnits", "objectBoundingBox")
        if units == "objectBoundingBox":
            region = self.region(f, units, g, (-0.1, -0.1, 1.2, 1.2))
        else:
            region = self.region(f, units, g, (None, None, None, None))
        prims = f.children
        shape = [p.tag for p in prims]

        def deviation(p):
            v = numbers(p, "stdDeviation", p.attrs.get("stdDeviation", "0"))
            if len(v) not in (1, 2) or min(v) < 0:
                p.fail("stdDeviation must be one or two numbers of 0 or more")
            return (v[0], v[-1])

        if shape == ["feGaussianBlur"]:
            p = prims[0]
            if p.attrs.get("in", "SourceGraphic") != "SourceGraphic":
                p.fail('in="%s": a lone blur blurs the SourceGraphic' % p.attrs["in"])
            sx, sy = deviation(p)
            return ("blur", sx, sy), region
        if shape == ["feGaussianBlur", "feOffset", "feFlood", "feComposite", "feMerge"]:
            blur, offset, flood, comp, merge = prims
            ok = (
                blur.attrs.get("in") == "SourceAlpha"
                and offset.attrs.get("in", blur.attrs.get("result")) == blur.attrs.get("result", offset.attrs.get("in"))
                and comp.attrs.get("operator") == "in"
                and comp.attrs.get("in2") == offset.attrs.get("result")
                and comp.attrs.get("in") in (None, flood.attrs.get("result"))
                and [c.tag for c in merge.children] == ["feMergeNode", "feMergeNode"]
                and merge.children[0].attrs.get("in") in (None, comp.attrs.get("result"))
                and merge.children[1].attrs.get("in") == "SourceGraphic"
                and offset.attrs.get("result") is not None
            )
            if ok:
                sx, sy = deviation(blur)
                dx, dy = number(offset, "dx", 0.0), number(offset, "dy", 0.0)
                rgba = color_of(flood, "flood-color", flood.attrs.get("flood-color", "black"), "black")
                a = rgba[3] * opacity_of(flood, "flood-opacity", flood.attrs.get("flood-opacity", "1"))
                return ("shadow", dx, dy, sx, sy, rgba[:3] + (a,)), region
        f.fail(
            "the art table carries a filter of one feGaussianBlur of the SourceGraphic, or a drop shadow "
            "(feGaussianBlur of SourceAlpha, feOffset, feFlood, feComposite in, feMerge under the "
            "SourceGraphic); this one is %s" % " + ".join(shape)
        )

    def clip(self, c, matrix):
        if c.attrs.get("clipPathUnits", "userSpaceOnUse") != "userSpaceOnUse":
            c.fail("clipPathUnits=\"%s\" cannot be carried" % c.attrs["clipPathUnits"])
        base = self.own_matrix(c, matrix)
        style = self.styled(c, dict(INHERITED))
        out = []
        for child in c.children:
            if child.tag not in GEOMETRY:
                child.fail("only shapes can make a clip")
            for key in ("clip-path", "mask", "filter", "opacity"):
                if key in child.attrs:
                    child.fail("%s on a clip's shape cannot be carried" % key)
            path = shape_path(child)
            if path is None:
                continue
            rule = self.styled(child, style)["clip-rule"]
            if rule not in RULES:
                child.fail('clip-rule="%s" is not known' % rule)
            out.append((segments(child, path), self.own_matrix(child, base), RULES[rule]))
        return out

    def mask(self, node, m, g):
        if m.attrs.get("maskContentUnits", "userSpaceOnUse") != "userSpaceOnUse":
            m.fail('maskContentUnits="%s" cannot be carried' % m.attrs["maskContentUnits"])
        units = m.attrs.get("maskUnits", "objectBoundingBox")
        if units == "objectBoundingBox":
            region = self.region(m, units, g, (-0.1, -0.1, 1.2, 1.2))
        else:
            region = self.region(m, units, g, (-0.1, -0.1, 1.2, 1.2))
        content = Group(m, g.matrix)
        for child in m.children:
            if child.tag in STRUCTURAL:
                child.fail("<%s> inside a mask cannot be carried" % child.tag)
            content.children.append(self.element(child, g.matrix, dict(INHERITED), in_mask=True))
        return (content, region)

    # --- emitting ---

    def emit_group(self, g, ops):
        layer = g.needs_layer()
        if g.plain_clip():
            segs, m, rule = g.clip[0]
            ops.append([OP_SAVE])
            self.emit_matrix(m, ops)
            self.emit_path(segs, ops)
            ops.append([OP_CLIP, rule])
        if layer:
            ops.append([OP_LAYER])
        for c in g.children:
            if isinstance(c, Item):
                self.emit_item(c, ops, COMPOSE_OVER)
            else:
                self.emit_group(c, ops)
        if layer:
            self.emit_compositing(g, ops)
        if g.plain_clip():
            ops.append([OP_RESTORE])

    def emit_compositing(self, g, ops):
        if g.effect is not None:
            e = g.effect
            self.emit_matrix(g.matrix, ops)
            if e[0] == "blur":
                ops.append([OP_BLUR, e[1], e[2]])
            else:
                ops.append([OP_SHADOW, e[1], e[2], e[3], e[4]] + list(rgba_out(e[5])))
        if g.region is not None and g.effect is not None:
            self.emit_rect_keep(g.region, g.matrix, ops)
        if g.clip is not None and not g.plain_clip():
            ops.append([OP_MASK])
            for segs, m, rule in g.clip:
                self.emit_matrix(m, ops)
                self.emit_path(segs, ops)
                ops.append([OP_FILL, rule, COMPOSE_OVER, PAINT_SOLID, 255, 255, 255, 1])
            ops.append([OP_END_MASK])
        if g.mask is not None:
            content, region = g.mask
            ops.append([OP_MASK])
            self.emit_mask_content(content, ops)
            if region is not None:
                self.emit_rect_keep(region, g.matrix, ops)
            ops.append([OP_END_MASK])
        ops.append([OP_END_LAYER, g.opacity])

    def emit_mask_content(self, g, ops):
        for c in g.children:
            if isinstance(c, Item):
                for paint in (c.fill, c.stroke):
                    if paint is None:
                        continue
                    white = paint["rgba"][:3] == (255, 255, 255)
                    self.emit_item(c, ops, COMPOSE_OVER if white else COMPOSE_OUT, only=paint)
            else:
                self.emit_mask_content(c, ops)

    def emit_rect_keep(self, rect, matrix, ops):
        x, y, w, h = rect
        self.emit_matrix(matrix, ops)
        self.emit_path([(SEG_MOVE, (x, y)), (SEG_LINE, (x + w, y)), (SEG_LINE, (x + w, y + h)), (SEG_LINE, (x, y + h)), (SEG_CLOSE, ())], ops)
        ops.append([OP_FILL, 0, COMPOSE_IN, PAINT_SOLID, 255, 255, 255, 1])

    def emit_matrix(self, m, ops):
        ops.append([OP_MATRIX, m.a, m.b, m.c, m.d, m.e, m.f])

    def emit_path(self, segs, ops):
        flat = []
        for code, v in segs:
            flat.append(code)
            flat.extend(v)
        ops.append([OP_PATH, len(flat)] + flat)

    def emit_item(self, it, ops, compose, only=None):
        paints = [p for p in (it.fill, it.stroke) if p is not None and (only is None or p is only)]
        if not paints or not it.segs:
            return
        self.emit_matrix(it.matrix, ops)
        self.emit_path(it.segs, ops)
        s = it.style
        if it.fill is not None and (only is None or only is it.fill):
            rule = s["fill-rule"]
            if rule not in RULES:
                it.node.fail('fill-rule="%s" is not known' % rule)
            ops.append([OP_FILL, RULES[rule], compose] + paint_out(it.fill))
        if it.stroke is not None and (only is None or only is it.stroke):
            n = it.node
            width = style_number(n, s, "stroke-width")
            cap, join = s["stroke-linecap"], s["stroke-linejoin"]
            if cap not in CAPS:
                n.fail('stroke-linecap="%s" is not known' % cap)
            if join not in JOINS:
                n.fail('stroke-linejoin="%s" is not known' % join)
            miter = style_number(n, s, "stroke-miterlimit")
            dashes = [] if s["stroke-dasharray"] == "none" else numbers(n, "stroke-dasharray", s["stroke-dasharray"])
            if any(d < 0 for d in dashes):
                n.fail("stroke-dasharray has a negative length")
            if dashes and sum(dashes) == 0:
                dashes = []
            if len(dashes) % 2:
                dashes = dashes * 2
            offset = style_number(n, s, "stroke-dashoffset")
            ops.append([OP_STROKE, width, CAPS[cap], JOINS[join], miter, len(dashes)] + dashes + [offset, compose] + paint_out(it.stroke))


def rgba_out(rgba):
    return (rgba[0], rgba[1], rgba[2], rgba[3])


def paint_out(p):
    if p["kind"] == PAINT_SOLID:
        r, g, b, a = p["rgba"]
        return [PAINT_SOLID, r, g, b, a * p["alpha"]]
    stops = []
    for off, (r, g, b, a) in p["stops"]:
        stops += [off, r, g, b, a * p["alpha"]]
    if p["kind"] == PAINT_LINEAR:
        return [PAINT_LINEAR] + list(p["points"]) + [len(p["stops"])] + stops
    return [PAINT_RADIAL] + list(p["circle"]) + list(p["matrix"]) + [len(p["stops"])] + stops


def optimise(ops):
    """Drops matrices that repeat the one already set."""
    out, current = [], None
    for op in ops:
        if op[0] == OP_MATRIX:
            key = tuple(round(v, 9) for v in op[1:])
            if key == current:
                continue
            current = key
        out.append(op)
    return out


def short(v):
    """The shortest decimal text that reads back as the same 32-bit float."""
    v = float(v)
    if abs(v) < 1e-7:
        return "0"
    if abs(v - round(v)) < 2e-6 * max(1.0, abs(v)) and abs(v) < 1e7:
        return "%d" % round(v)
    want = struct.pack("<f", v)
    for decimals in range(1, 10):
        s = "%.*f" % (decimals, v)
        if struct.pack("<f", float(s)) == want:
            return s
    return "%.9g" % v


def main():
    if len(sys.argv) not in (3, 4):
        sys.exit(__doc__)
    folder, out_path = sys.argv[1:3]
    function = sys.argv[3] if len(sys.argv) == 4 else "vectorArtTable"
    files = sorted(f for f in os.listdir(folder) if f.endswith(".svg"))
    if not files:
        sys.exit("svg_art.py: no SVG files in %s" % folder)
    entries = []
    try:
        for f in files:
            c = Converter(os.path.join(folder, f))
            w, h, ops = c.convert()
            entries.append((c.name, w, h, optimise(ops)))
    except ArtError as e:
        sys.exit("svg_art.py: %s" % e)
    lines = [
        "// Generated by scripts/svg_art.py from the SVG files of assets/art; do not edit.",
        '#include "platform/core/vector_art.h"',
        "",
        "namespace {",
        "",
    ]
    for i, (name, w, h, ops) in enumerate(entries):
        lines.append("// %s.svg" % name)
        lines.append("constexpr float kArt%d[] = {" % i)
        for op in ops:
            lines.append("    " + ",".join(short(v) for v in op) + ",")
        lines.append("};")
    lines.append("")
    lines.append("constexpr VectorArt kTable[] = {")
    for i, (name, w, h, ops) in enumerate(entries):
        lines.append('    {"%s", %s, %s, kArt%d},' % (name, short(w), short(h), i))
    lines += ["};", "", "}  // namespace", "", "std::span<const VectorArt> %s() {" % function, "  return kTable;", "}", ""]
    text = "\n".join(lines)
    tmp = out_path + ".tmp"
    os.makedirs(os.path.dirname(os.path.abspath(out_path)), exist_ok=True)
    with open(tmp, "w", encoding="utf-8") as out:
        out.write(text)
    os.replace(tmp, out_path)


if __name__ == "__main__":
    main()
