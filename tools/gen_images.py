#!/usr/bin/env python3
"""Makes the app's pictures in assets/images with nothing but the standard library.

Every image path that the sources name ("images/...png") gets a picture:
character icons and splash pictures in the character's element colour with a
silhouette, a sign and its initials of its own, weapon pictures (the weapon
type's shape on a badge of the weapon's own silhouette, sign and accent
colour), artifact-set emblems (hue, silhouette and sign per set), and a plain
placeholder for anything else. The element icons, the artifact slot
icons, the drawer icons and the placeholder are made as well. Colours come
from the app's Material colour table (appcore/materialcolors.cpp) and the
roster (calc/characters.def, calc/tables_roster.cpp), so there is one source
for each.

    python3 tools/gen_images.py             make the pictures that are missing
    python3 tools/gen_images.py PICTURE...  make these (again), e.g. images/icons/bell.png
    python3 tools/gen_images.py --all       make every picture again (after a drawing or a colour changed)
    python3 tools/gen_images.py --check     make nothing; exit 1 when a referenced picture is missing
"""
import colorsys
import math
import os
import re
import struct
import sys
import zlib

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import sourcetree  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "assets")

SLOTS = ["flower", "plume", "sands", "goblet", "circlet"]
DRAWER_ICONS = ["bell", "web", "film", "trophy", "toolbox", "language", "phone", "home"]

# ---- Data read from the sources ------------------------------------------------------


def read(path):
    with open(os.path.join(ROOT, path), encoding="utf-8") as f:
        return f.read()


def material_table():
    text = read("appcore/materialcolors.cpp")
    table = {}
    # {Hue::Red, "red", {shades}, {accents}}, however the formatter lays it out.
    for m in re.finditer(r'\{\s*Hue::\w+\s*,\s*"([a-z ]+)"\s*,\s*\{([^}]*)\}\s*,\s*\{([^}]*)\}\s*\}', text):
        shades = [int(v, 16) for v in re.findall(r"0x([0-9A-Fa-f]{6})", m.group(2))]
        table[m.group(1)] = dict(zip([50, 100, 200, 300, 400, 500, 600, 700, 800, 900], shades))
    # Every swatch of the table read, each with its ten shades.
    swatches = len(re.findall(r"\{\s*Hue::\w+\s*,", text))
    if "grey" not in table or len(table) < 19 or len(table) != swatches or any(len(v) != 10 for v in table.values()):
        sys.exit("gen_images: could not read the Material colour table")
    return table


def roster():
    text = read("calc/tables_roster.cpp")
    hues = dict(re.findall(r'constexpr\s+std::string_view\s+(k\w+)\s*=\s*"([a-z ]+)"\s*;', text))
    rows = []
    # One QM_CHARACTER row per character in the declaration list, its columns named.
    defs = read("calc/characters.def")
    starts = [m for m in re.finditer(r"^\s*QM_CHARACTER\s*\(\s*(\w+)\s*,", defs, re.M)]
    for i, m in enumerate(starts):
        body = defs[m.end():starts[i + 1].start() if i + 1 < len(starts) else len(defs)]
        col = dict(re.findall(r'\.(\w+)\s*=\s*("[^"]*"|k\w+)', body))
        if not all(k in col for k in ("iconimage", "splashimage", "element", "wtype", "en", "tcolor")):
            sys.exit("gen_images: could not read the roster row of %s" % m.group(1))
        tint = col["tcolor"]
        hue = hues.get(tint, tint.strip('"'))
        rows.append(dict(key=m.group(1), icon=col["iconimage"].strip('"'), splash=col["splashimage"].strip('"'),
                         element=col["element"].strip('"'), wtype=col["wtype"].strip('"'), name=col["en"].strip('"'),
                         hue=hue))
    elem = {}
    m = re.search(r"kElementToColor\[\][^{]*\{(.*?)\}\s*;", text, re.S)
    if m:
        for e, h in re.findall(r'\{\s*"(\w+)"\s*,\s*"([a-z ]+)"', m.group(1)):
            elem[e] = h
    if len(rows) < 29:
        sys.exit("gen_images: could not read the roster")
    return rows, elem


def weapon_entries():
    """image path -> (weapon type or None, weapon key), from the picker lists
    and from the retired weapons a stored build may still name."""
    text = read("calc/weapontable.cpp")
    out = {}
    # The rows of weapons.def: QM_WEAPON(id, altKey, atk, sub, sub curve, type, name, image, icon)
    # and QM_WEAPON_FACE(id, key, type, name, image, icon).
    defs = read("calc/weapons.def")
    for key, wtype, path in re.findall(
            r'^\s*QM_WEAPON\s*\(\s*(\w+)\s*,\s*"[^"]*"\s*,\s*[^,]+,\s*[^,]+,\s*[^,]+,\s*(\w+)\s*,\s*"[^"]*"\s*,'
            r'\s*"(images/[^"]+)"', defs, re.M):
        out.setdefault(path, (wtype, key))
    for key, wtype, path in re.findall(
            r'^\s*QM_WEAPON_FACE\s*\(\s*\w+\s*,\s*"([^"]+)"\s*,\s*(\w+)\s*,\s*"[^"]*"\s*,\s*"(images/[^"]+)"', defs,
            re.M):
        out.setdefault(path, (wtype, key))
    # The entries up to the table's closing "};" (the last entry may close on it).
    m = re.search(r"kRetiredImages\[\]\s*=\s*\{(.*?)\}\s*;", text, re.S)
    if m:
        for key, path in re.findall(r'\{\s*"([^"]+)"\s*,\s*"(images/[^"]+)"', m.group(1)):
            out.setdefault(path, (None, key))
    if len(out) < 20:
        sys.exit("gen_images: could not read the weapon picker lists")
    return out


def referenced_images():
    refs = set()
    for path in sourcetree.files(ROOT, sourcetree.source_folders(), (".cpp", ".h", ".def")):
        with open(os.path.join(ROOT, path), encoding="utf-8", errors="replace") as f:
            refs.update(re.findall(r'"(images/[A-Za-z0-9_./-]+\.(?:png|jpg))"', f.read()))
    return refs


# ---- Drawing ------------------------------------------------------------------------------

FONT = {  # 5 x 7
    "A": ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    "B": ["11110", "10001", "10001", "11110", "10001", "10001", "11110"],
    "C": ["01110", "10001", "10000", "10000", "10000", "10001", "01110"],
    "D": ["11110", "10001", "10001", "10001", "10001", "10001", "11110"],
    "E": ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    "F": ["11111", "10000", "10000", "11110", "10000", "10000", "10000"],
    "G": ["01110", "10001", "10000", "10111", "10001", "10001", "01111"],
    "H": ["10001", "10001", "10001", "11111", "10001", "10001", "10001"],
    "I": ["01110", "00100", "00100", "00100", "00100", "00100", "01110"],
    "J": ["00111", "00010", "00010", "00010", "00010", "10010", "01100"],
    "K": ["10001", "10010", "10100", "11000", "10100", "10010", "10001"],
    "L": ["10000", "10000", "10000", "10000", "10000", "10000", "11111"],
    "M": ["10001", "11011", "10101", "10101", "10001", "10001", "10001"],
    "N": ["10001", "10001", "11001", "10101", "10011", "10001", "10001"],
    "O": ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    "P": ["11110", "10001", "10001", "11110", "10000", "10000", "10000"],
    "Q": ["01110", "10001", "10001", "10001", "10101", "10010", "01101"],
    "R": ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
    "S": ["01111", "10000", "10000", "01110", "00001", "00001", "11110"],
    "T": ["11111", "00100", "00100", "00100", "00100", "00100", "00100"],
    "U": ["10001", "10001", "10001", "10001", "10001", "10001", "01110"],
    "V": ["10001", "10001", "10001", "10001", "10001", "01010", "00100"],
    "W": ["10001", "10001", "10001", "10101", "10101", "10101", "01010"],
    "X": ["10001", "10001", "01010", "00100", "01010", "10001", "10001"],
    "Y": ["10001", "10001", "01010", "00100", "00100", "00100", "00100"],
    "Z": ["11111", "00001", "00010", "00100", "01000", "10000", "11111"],
    "?": ["01110", "10001", "00001", "00010", "00100", "00000", "00100"],
    "+": ["00000", "00100", "00100", "11111", "00100", "00100", "00000"],
}


def glyph_strokes(ch):
    """Segments between the lit cells of a glyph: neighbours across and down,
    and diagonal neighbours that no lit corner cell already joins. A lone cell
    is a dot (a segment from the cell to itself)."""
    rows = FONT[ch]
    lit = {(x, y) for y, row in enumerate(rows) for x, bit in enumerate(row) if bit == "1"}
    segs = []
    for (x, y) in sorted(lit):
        linked = False
        for dx, dy in ((1, 0), (0, 1)):
            if (x + dx, y + dy) in lit:
                segs.append(((x, y), (x + dx, y + dy)))
                linked = True
        for dx in (1, -1):
            if (x + dx, y + 1) in lit and (x + dx, y) not in lit and (x, y + 1) not in lit:
                segs.append(((x, y), (x + dx, y + 1)))
                linked = True
        neighbours = [(x + a, y + b) for a in (-1, 0, 1) for b in (-1, 0, 1) if (a, b) != (0, 0)]
        if not linked and not any(n in lit for n in neighbours):
            segs.append(((x, y), (x, y)))
    return segs


def rgb(v):
    return ((v >> 16) & 255, (v >> 8) & 255, v & 255)


def mix(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


WHITE = (255, 255, 255)
BLACK = (0, 0, 0)


def entry_pick(key, salt, n):
    """A stable choice among n for an entry; crc32, not hash(), so every run
    draws the same picture."""
    return zlib.crc32((salt + ":" + key).encode("utf-8")) % n


def regular(cx, cy, r, n, turn=0.0):
    return [(cx + r * math.cos(math.radians(turn - 90 + i * 360 / n)),
             cy + r * math.sin(math.radians(turn - 90 + i * 360 / n))) for i in range(n)]


def star(cx, cy, outer, inner, n, turn=0.0):
    pts = []
    for i in range(2 * n):
        r = outer if i % 2 == 0 else inner
        a = math.radians(turn - 90 + i * 180 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


FRAMES = ["circle", "hexagon", "diamond", "shield", "octagon", "petals", "square", "star"]


def frame_shape(c, kind, cx, cy, r, color, alpha=1.0):
    """The outline of an emblem: each entry takes one of these, so entries of
    one colour still differ in silhouette."""
    if kind == "circle":
        c.circle(cx, cy, r, color, alpha)
    elif kind == "hexagon":
        c.polygon(regular(cx, cy, r, 6, 30), color, alpha)
    elif kind == "diamond":
        c.polygon(regular(cx, cy, r, 4), color, alpha)
    elif kind == "shield":
        c.polygon([(cx - r * 0.85, cy - r * 0.85), (cx + r * 0.85, cy - r * 0.85), (cx + r * 0.85, cy + r * 0.1),
                   (cx, cy + r), (cx - r * 0.85, cy + r * 0.1)], color, alpha)
    elif kind == "octagon":
        c.polygon(regular(cx, cy, r, 8, 22.5), color, alpha)
    elif kind == "petals":
        for i in range(6):
            a = math.radians(i * 60)
            c.circle(cx + r * 0.45 * math.cos(a), cy + r * 0.45 * math.sin(a), r * 0.55, color, alpha)
    elif kind == "square":
        k = r * 0.8
        c.polygon([(cx - k, cy - k), (cx + k, cy - k), (cx + k, cy + k), (cx - k, cy + k)], color, alpha)
    else:
        c.polygon(star(cx, cy, r, r * 0.62, 8), color, alpha)


MOTIFS = ["spark", "crescent", "bolt", "leaf", "drop", "ring", "triad", "cross", "wave", "eye"]


def motif_shape(c, kind, cx, cy, r, color, alpha=1.0):
    """A small sign inside an emblem, one per entry."""
    if kind == "spark":
        c.polygon(star(cx, cy, r, r * 0.3, 4), color, alpha)
    elif kind == "crescent":
        m = Canvas(c.w, c.h, coverage=True)
        m.circle(cx, cy, r, WHITE)
        hole = Canvas(c.w, c.h, coverage=True)
        hole.circle(cx + r * 0.45, cy - r * 0.25, r * 0.85, WHITE)
        for i, p in enumerate(m.px):
            cov = p[3] / 255.0 * (1 - hole.px[i][3] / 255.0)
            if cov > 0:
                c.blend(i % c.w, i // c.w, color, alpha * cov)
    elif kind == "bolt":
        k = r / 10.0
        c.polygon([(cx + 2 * k, cy - 10 * k), (cx - 6 * k, cy + 1 * k), (cx, cy + 1 * k), (cx - 2 * k, cy + 10 * k),
                   (cx + 6 * k, cy - 2 * k), (cx, cy - 2 * k)], color, alpha)
    elif kind == "leaf":
        c.polygon([(cx, cy - r)] + [(cx + r * 0.6 * math.sin(math.radians(a)), cy - r * math.cos(math.radians(a)))
                                   for a in range(20, 180, 20)] +
                  [(cx, cy + r)] + [(cx - r * 0.6 * math.sin(math.radians(a)), cy + r * math.cos(math.radians(a)))
                                    for a in range(20, 180, 20)], color, alpha)
    elif kind == "drop":
        c.circle(cx, cy + r * 0.3, r * 0.62, color, alpha)
        c.polygon([(cx, cy - r), (cx + r * 0.55, cy + r * 0.1), (cx - r * 0.55, cy + r * 0.1)], color, alpha)
    elif kind == "ring":
        c.circle(cx, cy, r * 0.9, color, alpha, inner=r * 0.55)
        c.circle(cx, cy, r * 0.25, color, alpha)
    elif kind == "triad":
        for (x, y) in regular(cx, cy, r * 0.55, 3):
            c.circle(x, y, r * 0.38, color, alpha)
    elif kind == "cross":
        c.line(cx - r, cy, cx + r, cy, r * 0.45, color, alpha)
        c.line(cx, cy - r, cx, cy + r, r * 0.45, color, alpha)
    elif kind == "wave":
        for row in (-0.45, 0.2):
            pts = [(cx - r + i * r / 6, cy + row * r + math.sin(i * math.pi / 3) * r * 0.22) for i in range(13)]
            for a, b in zip(pts, pts[1:]):
                c.line(a[0], a[1], b[0], b[1], r * 0.28, color, alpha)
    else:  # eye
        c.polygon([(cx - r, cy)] + [(cx - r + i * r / 5, cy - math.sin(i * math.pi / 10) * r * 0.6) for i in range(1, 10)] +
                  [(cx + r, cy)] + [(cx + r - i * r / 5, cy + math.sin(i * math.pi / 10) * r * 0.6) for i in range(1, 10)],
                  color, alpha)
        c.circle(cx, cy, r * 0.3, WHITE, alpha)


ENTRY_HUES = ["red", "pink", "purple", "deep purple", "indigo", "blue", "light blue", "cyan", "teal", "green",
              "light green", "lime", "amber", "orange", "deep orange", "brown", "blue grey"]


class Canvas:
    def __init__(self, w, h, fill=(0, 0, 0, 0), coverage=False):
        """coverage=True makes a mask that keeps the larger coverage, so that
        overlapping strokes join into one shape with one smooth edge."""
        self.w, self.h = w, h
        self.px = [list(fill) for _ in range(w * h)]
        self.coverage = coverage

    def blend(self, x, y, color, alpha):
        if not (0 <= x < self.w and 0 <= y < self.h) or alpha <= 0:
            return
        alpha = min(alpha, 1.0)
        p = self.px[y * self.w + x]
        if self.coverage:
            p[3] = max(p[3], int(round(alpha * 255)))
            return
        a0 = p[3] / 255.0
        a = alpha + a0 * (1 - alpha)
        for i in range(3):
            p[i] = int(round((color[i] * alpha + p[i] * a0 * (1 - alpha)) / a)) if a > 0 else 0
        p[3] = int(round(a * 255))

    def rect(self, x0, y0, x1, y1, color, alpha=1.0):
        for y in range(max(0, int(y0)), min(self.h, int(math.ceil(y1)))):
            for x in range(max(0, int(x0)), min(self.w, int(math.ceil(x1)))):
                self.blend(x, y, color, alpha)

    def vgradient(self, top, bottom):
        for y in range(self.h):
            c = mix(top, bottom, y / max(1, self.h - 1))
            for x in range(self.w):
                self.px[y * self.w + x] = [c[0], c[1], c[2], 255]

    def circle(self, cx, cy, r, color, alpha=1.0, inner=0.0):
        """Disc (or ring from inner to r) with smooth edges."""
        for y in range(max(0, int(cy - r - 1)), min(self.h, int(cy + r + 2))):
            for x in range(max(0, int(cx - r - 1)), min(self.w, int(cx + r + 2))):
                d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
                cov = min(1.0, max(0.0, r - d + 0.5))
                if inner > 0:
                    cov = min(cov, min(1.0, max(0.0, d - inner + 0.5)))
                self.blend(x, y, color, cov * alpha)

    def polygon(self, pts, color, alpha=1.0):
        """Even-odd fill with 4 x 4 samples per pixel for smooth edges."""
        ys = [p[1] for p in pts]
        xs = [p[0] for p in pts]
        for y in range(max(0, int(min(ys))), min(self.h, int(math.ceil(max(ys))) + 1)):
            for x in range(max(0, int(min(xs))), min(self.w, int(math.ceil(max(xs))) + 1)):
                hits = 0
                for sy in range(4):
                    for sx in range(4):
                        px, py = x + (sx + 0.5) / 4, y + (sy + 0.5) / 4
                        inside = False
                        j = len(pts) - 1
                        for i in range(len(pts)):
                            xi, yi = pts[i]
                            xj, yj = pts[j]
                            if (yi > py) != (yj > py) and px < (xj - xi) * (py - yi) / (yj - yi) + xi:
                                inside = not inside
                            j = i
                        hits += inside
                if hits:
                    self.blend(x, y, color, alpha * hits / 16.0)

    def line(self, x0, y0, x1, y1, width, color, alpha=1.0):
        dx, dy = x1 - x0, y1 - y0
        n = math.hypot(dx, dy) or 1.0
        ox, oy = -dy / n * width / 2, dx / n * width / 2
        self.polygon([(x0 + ox, y0 + oy), (x1 + ox, y1 + oy), (x1 - ox, y1 - oy), (x0 - ox, y0 - oy)],
                     color, alpha)

    def capsule(self, x0, y0, x1, y1, r, color=(255, 255, 255), alpha=1.0):
        """A segment with round ends, its coverage taken from the exact
        distance, so ends and sides share one smooth edge."""
        dx, dy = x1 - x0, y1 - y0
        dd = dx * dx + dy * dy
        for y in range(max(0, int(min(y0, y1) - r - 1)), min(self.h, int(max(y0, y1) + r + 2))):
            for x in range(max(0, int(min(x0, x1) - r - 1)), min(self.w, int(max(x0, x1) + r + 2))):
                qx, qy = x + 0.5 - x0, y + 0.5 - y0
                t = max(0.0, min(1.0, (qx * dx + qy * dy) / dd)) if dd else 0.0
                d = math.hypot(qx - t * dx, qy - t * dy)
                self.blend(x, y, color, alpha * min(1.0, max(0.0, r - d + 0.5)))

    def text(self, s, cx, cy, scale, color, alpha=1.0, weight=1.05):
        """Letters of the 5 x 7 font drawn as round strokes through the centres
        of their cells, so that large letters have smooth edges. weight is the
        stroke width in cells; a heavier pass underneath outlines the letters."""
        s = [c if c in FONT else "?" for c in s.upper()]
        w = len(s) * 6 * scale - scale
        x0 = cx - w / 2
        y0 = cy - 7 * scale / 2
        mask = Canvas(self.w, self.h, coverage=True)
        width = scale * weight
        for i, ch in enumerate(s):
            for (ax, ay), (bx, by) in glyph_strokes(ch):
                px = lambda gx: x0 + (i * 6 + gx + 0.5) * scale
                py = lambda gy: y0 + (gy + 0.5) * scale
                mask.capsule(px(ax), py(ay), px(bx), py(by), width / 2)
        # Overlapping strokes must not add up: paint through the coverage mask.
        for idx, p in enumerate(mask.px):
            if p[3]:
                self.blend(idx % self.w, idx // self.w, color, alpha * p[3] / 255.0)

    def paste(self, other, alpha=1.0):
        """Lays another canvas of the same size over this one at one opacity."""
        for idx, p in enumerate(other.px):
            if p[3]:
                self.blend(idx % self.w, idx // self.w, p[:3], alpha * p[3] / 255.0)

    def png(self):
        rows = []
        for y in range(self.h):
            row = bytearray()
            for p in self.px[y * self.w:(y + 1) * self.w]:
                row += bytes(p)
            rows.append(row)
        # "Up" suits flat areas and gradients, "Sub" suits shapes on a flat
        # ground; keep whichever compresses smaller (Up on a tie).
        up, sub = bytearray(), bytearray()
        prev = None
        for row in rows:
            if prev is None:
                up += b"\x00" + row
            else:
                up += b"\x02" + bytes((row[i] - prev[i]) & 255 for i in range(len(row)))
            sub += b"\x01" + row[:4] + bytes((row[i] - row[i - 4]) & 255 for i in range(4, len(row)))
            prev = row
        data = min((zlib.compress(bytes(up), 9), zlib.compress(bytes(sub), 9)), key=len)

        def chunk(kind, data):
            c = struct.pack(">I", len(data)) + kind + data
            return c + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, 6, 0, 0, 0))
                + chunk(b"IDAT", data) + chunk(b"IEND", b""))


def initials(name):
    words = [w for w in re.split(r"[^A-Za-z]+", name) if w]
    if len(words) >= 2:
        return (words[0][0] + words[-1][0]).upper()
    return (words[0][:2] if words else "?").upper()




def character_icon(shades, name):
    """The element's colour, and a silhouette and sign of the character's own,
    so that two characters of one element differ at a glance."""
    frame = FRAMES[entry_pick(name, "frame", len(FRAMES))]
    sign = MOTIFS[entry_pick(name, "motif", len(MOTIFS))]
    c = Canvas(96, 96)
    frame_shape(c, frame, 48, 48, 47, rgb(shades[800]))
    frame_shape(c, frame, 48, 48, 41, rgb(shades[500]))
    motif_shape(c, sign, 48, 30, 14, WHITE, 0.85)
    c.text(initials(name), 48, 66, 3.2, WHITE)
    return c


def character_splash(shades, name):
    frame = FRAMES[entry_pick(name, "frame", len(FRAMES))]
    sign = MOTIFS[entry_pick(name, "motif", len(MOTIFS))]
    c = Canvas(240, 480)
    c.vgradient(rgb(shades[200]), rgb(shades[700]))
    frame_shape(c, frame, 120, 170, 92, WHITE, 0.18)
    motif_shape(c, sign, 120, 150, 48, WHITE, 0.3)
    c.text(initials(name), 120, 230, 7, WHITE, 0.9)
    c.polygon([(20, 420), (120, 330), (220, 420), (120, 400)], WHITE, 0.25)
    return c


def weapon_motif(c, kind, colors):
    """The weapon type's shape; None draws a plain diamond."""
    dark, mid = rgb(colors[800]), rgb(colors[500])
    if kind == "bow":
        for i in range(24):
            a0, a1 = math.radians(-70 + i * 140 / 24), math.radians(-70 + (i + 1) * 140 / 24)
            c.line(30 + 34 * math.cos(a0), 48 + 34 * math.sin(a0), 30 + 34 * math.cos(a1),
                   48 + 34 * math.sin(a1), 5, dark)
        c.line(41.6, 16, 41.6, 80, 1.5, mid)
        c.line(22, 48, 80, 48, 3, mid)
        c.polygon([(80, 42), (90, 48), (80, 54)], mid)
    elif kind == "sword":
        c.polygon([(68, 14), (78, 18), (36, 66), (30, 62)], mid)
        c.line(24, 56, 42, 74, 5, dark)
        c.line(30, 68, 18, 80, 5, dark)
    elif kind == "claymore":
        c.polygon([(62, 10), (82, 14), (40, 66), (28, 56)], mid)
        c.line(20, 50, 46, 76, 7, dark)
        c.line(30, 66, 16, 82, 6, dark)
    elif kind == "polearm":
        c.line(18, 82, 70, 30, 4, dark)
        c.polygon([(66, 22), (86, 10), (76, 34)], mid)
        c.polygon([(60, 28), (68, 36), (56, 40)], mid)
    elif kind == "catalyst":
        c.circle(48, 48, 24, mid)
        c.circle(48, 48, 30, dark, 1.0, 27)
        c.circle(42, 42, 7, WHITE, 0.5)
    else:
        c.polygon([(48, 12), (80, 48), (48, 84), (16, 48)], mid)


def type_icon(kind, label, colors):
    """The picture of a weapon type itself (the picker's custom entry)."""
    c = Canvas(96, 96)
    c.circle(48, 48, 46, rgb(colors[100]))
    weapon_motif(c, kind, colors)
    if kind not in ("bow", "sword", "claymore", "polearm", "catalyst"):
        c.text(label, 48, 48, 3, WHITE)
    return c


def accent_colors(key):
    """A light tint, a ring colour and a letter colour at one hue taken from
    the key; crc32, not hash(), so the same key gives the same colour on every
    run. Rarity plays no part."""
    hue = (zlib.crc32(key.encode("utf-8")) % 360) / 360.0
    pick = lambda light, sat: tuple(int(round(v * 255)) for v in colorsys.hls_to_rgb(hue, light, sat))
    return pick(0.95, 0.6), pick(0.45, 0.7), pick(0.30, 0.8)


def weapon_picture(kind, key, colors):
    """The type's shape over a badge of the weapon's own silhouette and accent
    colour, with a sign of its own and its initials in a corner."""
    tint, ring, ink = accent_colors(key)
    frame = FRAMES[entry_pick(key, "frame", len(FRAMES))]
    sign = MOTIFS[entry_pick(key, "motif", len(MOTIFS))]
    c = Canvas(96, 96)
    frame_shape(c, frame, 48, 48, 46, ring)
    frame_shape(c, frame, 48, 48, 41, tint)
    motif_shape(c, sign, 48, 48, 26, ring, 0.35)
    shape = Canvas(96, 96)
    weapon_motif(shape, kind, colors)
    c.paste(shape, 0.85)
    label = initials(key)
    c.circle(72, 74, 17, ink)
    c.text(label, 72, 74, 2, WHITE)
    return c


def set_emblem(key, label, mat):
    """A set's emblem: a hue, a silhouette and a sign of its own (taken from
    its key), its initials small under the sign."""
    shades = mat[ENTRY_HUES[entry_pick(key, "hue", len(ENTRY_HUES))]]
    frame = FRAMES[entry_pick(key, "frame", len(FRAMES))]
    sign = MOTIFS[entry_pick(key, "motif", len(MOTIFS))]
    c = Canvas(96, 96)
    frame_shape(c, frame, 48, 48, 46, rgb(shades[300]))
    frame_shape(c, frame, 48, 48, 34, rgb(shades[700]))
    motif_shape(c, sign, 48, 42, 17, WHITE, 0.95)
    c.text(label, 48, 68, 1.6, WHITE)
    return c


def showcase_logo(colors):
    """The player-showcase wordmark: a dark badge with a white name, legible
    on the light import dialog and on the card's coloured footer alike."""
    c = Canvas(300, 70)
    c.capsule(36, 35, 264, 35, 30, rgb(colors[800]), 0.9)
    c.circle(44, 35, 16, rgb(colors[300]))
    c.circle(44, 35, 7, rgb(colors[800]))
    c.text("SHOWCASE", 160, 35, 3, WHITE)
    return c


def corner_mark(colors):
    """The damage card's corner mark: a four-pointed star on a round badge."""
    c = Canvas(96, 96)
    c.circle(48, 48, 44, rgb(colors[700]))
    c.polygon([(48, 12), (58, 38), (84, 48), (58, 58), (48, 84), (38, 58), (12, 48), (38, 38)], WHITE)
    c.circle(48, 48, 9, rgb(colors[300]))
    return c


def element_icon(element, colors):
    c = Canvas(96, 96)
    main, dark = rgb(colors[500]), rgb(colors[800])
    c.circle(48, 48, 44, main)
    c.circle(48, 48, 44, dark, 1.0, 39)
    shapes = {
        "pyro": [(48, 18), (66, 52), (58, 76), (38, 76), (30, 52)],
        "hydro": [(48, 16), (68, 54), (60, 74), (36, 74), (28, 54)],
        "cryo": [(48, 16), (56, 40), (80, 48), (56, 56), (48, 80), (40, 56), (16, 48), (40, 40)],
        "electro": [(54, 14), (32, 52), (48, 52), (40, 82), (66, 40), (50, 40)],
        "geo": [(48, 16), (76, 34), (76, 62), (48, 80), (20, 62), (20, 34)],
        "anemo": [(22, 60), (48, 20), (74, 60), (48, 46)],
        "dendro": [(48, 16), (72, 44), (48, 80), (24, 44)],
        "physical": [(30, 22), (66, 22), (74, 74), (22, 74)],
    }
    c.polygon(shapes.get(element, shapes["physical"]), WHITE, 0.9)
    return c


def slot_icon(slot, colors):
    c = Canvas(96, 96)
    main = rgb(colors[600])
    if slot == "flower":
        for i in range(6):
            a = math.radians(i * 60)
            c.circle(48 + 20 * math.cos(a), 48 + 20 * math.sin(a), 14, main)
        c.circle(48, 48, 11, rgb(colors[200]))
    elif slot == "plume":
        c.polygon([(70, 12), (78, 22), (34, 76), (22, 72), (26, 60)], main)
        c.line(24, 74, 14, 86, 3, main)
    elif slot == "sands":
        c.polygon([(26, 14), (70, 14), (50, 48), (70, 82), (26, 82), (46, 48)], main)
        c.rect(20, 10, 76, 16, main)
        c.rect(20, 80, 76, 86, main)
    elif slot == "goblet":
        c.polygon([(22, 16), (74, 16), (64, 46), (52, 54), (52, 72), (66, 80), (30, 80), (44, 72),
                   (44, 54), (32, 46)], main)
    else:  # circlet
        c.polygon([(16, 70), (20, 30), (34, 50), (48, 22), (62, 50), (76, 30), (80, 70)], main)
        c.rect(16, 70, 80, 80, main)
    return c


def drawer_icon(name):
    c = Canvas(48, 48)
    g = (97, 97, 97)
    if name == "bell":
        c.polygon([(24, 6), (34, 14), (36, 30), (42, 36), (6, 36), (12, 30), (14, 14)], g)
        c.circle(24, 40, 4, g)
    elif name == "web":
        c.circle(24, 24, 19, g, 1.0, 16)
        c.line(24, 6, 24, 42, 2.5, g)
        c.line(6, 24, 42, 24, 2.5, g)
        c.circle(24, 24, 10, g, 1.0, 7.5)
    elif name == "film":
        c.rect(8, 8, 40, 40, g)
        for y in (11, 19, 27, 35):
            c.rect(10, y, 14, y + 3, WHITE)
            c.rect(34, y, 38, y + 3, WHITE)
        c.rect(17, 12, 31, 36, WHITE, 0.35)
    elif name == "trophy":
        c.polygon([(12, 6), (36, 6), (34, 22), (24, 30), (14, 22)], g)
        c.circle(10, 14, 6, g, 1.0, 3.5)
        c.circle(38, 14, 6, g, 1.0, 3.5)
        c.rect(21, 28, 27, 36, g)
        c.rect(14, 36, 34, 42, g)
    elif name == "toolbox":
        c.rect(6, 16, 42, 40, g)
        c.rect(16, 8, 32, 12, g)
        c.rect(16, 8, 19, 16, g)
        c.rect(29, 8, 32, 16, g)
        c.rect(6, 25, 42, 28, WHITE)
    elif name == "language":
        # A speech bubble with a letter in it.
        c.circle(11, 11, 5, g)
        c.circle(37, 11, 5, g)
        c.circle(11, 31, 5, g)
        c.circle(37, 31, 5, g)
        c.rect(6, 11, 42, 31, g)
        c.rect(11, 6, 37, 36, g)
        c.polygon([(14, 34), (24, 34), (14, 44)], g)
        c.text("A", 24, 21, 2.2, WHITE)
    elif name == "phone":
        c.rect(14, 4, 34, 44, g)
        c.rect(17, 9, 31, 37, WHITE)
        c.circle(24, 41, 1.6, WHITE)
    elif name == "home":
        c.polygon([(24, 6), (44, 24), (38, 24), (38, 42), (10, 42), (10, 24), (4, 24)], g)
        c.rect(20, 30, 28, 42, WHITE)
    return c


APP_ICONS = {"icon1": "indigo", "icon2": "deep orange", "icon3": "teal", "icon4": "purple"}


def app_icon(name, mat):
    """A launcher icon: the app's initial on a field of its own hue, a ring
    and a spark in the corner; each of the four in another hue."""
    shades = mat[APP_ICONS[name]]
    c = Canvas(192, 192)
    c.vgradient(rgb(shades[300]), rgb(shades[800]))
    c.circle(96, 96, 70, WHITE, 0.9, inner=60)
    c.text("Q", 96, 96, 11, WHITE)
    c.polygon([(150, 22), (158, 38), (174, 46), (158, 54), (150, 70), (142, 54), (126, 46), (142, 38)],
              rgb(mat["amber"][300]))
    return c


def placeholder(label="?"):
    c = Canvas(96, 96, (238, 238, 238, 255))
    c.rect(0, 0, 96, 4, (189, 189, 189))
    c.rect(0, 92, 96, 96, (189, 189, 189))
    c.rect(0, 0, 4, 96, (189, 189, 189))
    c.rect(92, 0, 96, 96, (189, 189, 189))
    c.text(label, 48, 48, 4, (117, 117, 117))
    return c


# ---- Putting it together -------------------------------------------------------------------


def label_of(path):
    stem = os.path.splitext(os.path.basename(path))[0]
    for prefix in ("Weapon_", "Item_", "UI_EquipIcon_", "UI_RelicIcon_", "Icon_"):
        if stem.startswith(prefix):
            stem = stem[len(prefix):]
    return initials(stem.replace("_", " "))


def plan():
    mat = material_table()
    rows, elem = roster()
    weapons = weapon_entries()
    jobs = {}
    for r in rows:
        shades = mat[r["hue"]]
        jobs[r["icon"]] = lambda s=shades, n=r["name"]: character_icon(s, n)
        jobs[r["splash"]] = lambda s=shades, n=r["name"]: character_splash(s, n)
    for name in DRAWER_ICONS:
        jobs["images/icons/%s.png" % name] = lambda n=name: drawer_icon(n)
    for name in APP_ICONS:
        jobs["images/appicon/%s.png" % name] = lambda n=name: app_icon(n, mat)
    jobs["images/placeholder.png"] = lambda: placeholder()
    jobs["images/marlet.png"] = lambda: corner_mark(mat["deep purple"])
    jobs["images/showcaselogo.png"] = lambda: showcase_logo(mat["blue grey"])
    for ref in sorted(referenced_images()):
        if ref in jobs:
            continue
        stem = os.path.splitext(os.path.basename(ref))[0]
        if stem.startswith("Element_"):
            e = stem[len("Element_"):].lower()
            hue = elem.get(e, "grey")
            jobs[ref] = lambda e=e, s=mat[hue]: element_icon(e, s)
        elif stem.startswith("Icon_") and stem[len("Icon_"):].lower() in SLOTS:
            jobs[ref] = lambda s=stem[len("Icon_"):].lower(): slot_icon(s, mat["amber"])
        elif ref.startswith("images/weapon/"):
            if ref.startswith("images/weapon/Icon_"):
                kind = ref[len("images/weapon/Icon_"):-4].lower()
                jobs[ref] = lambda k=kind, l=label_of(ref): type_icon(k, l, mat["blue grey"])
                continue
            kind, key = weapons.get(ref, (None, label_of(ref)))
            jobs[ref] = lambda k=kind, w=key: weapon_picture(k, w, mat["blue grey"])
        elif "/Item_" in ref or "RelicIcon" in ref:
            jobs[ref] = lambda k=ref, l=label_of(ref): set_emblem(k, l, mat)
        else:
            jobs[ref] = lambda l=label_of(ref): placeholder(l)
    return jobs


def main(args):
    options = [a for a in args if a.startswith("-")]
    if any(o not in ("--check", "--all") for o in options):
        print("usage:\n" + "\n".join(__doc__.strip().splitlines()[-4:]), file=sys.stderr)
        return 2
    jobs = plan()
    missing = sorted(p for p in jobs if not os.path.exists(os.path.join(OUT, p)))
    if "--check" in args:
        for p in missing:
            print("missing:", p)
        return 1 if missing else 0
    if "--all" in args:
        wanted = sorted(jobs)
    elif args:
        # A picture by its path in the sources, or from the top of the tree.
        wanted = [a[len("assets/"):] if a.startswith("assets/") else a for a in args]
        unknown = [a for a in wanted if a not in jobs]
        if unknown:
            for a in unknown:
                print("gen_images: no source names the picture %s (see --check)" % a, file=sys.stderr)
            return 2
    else:
        wanted = missing
    for path in wanted:
        target = os.path.join(OUT, path)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        data = jobs[path]().png()
        # A ".jpg" name still holds PNG bytes; Qt reads images by content.
        with open(target, "wb") as f:
            f.write(data)
        print("made", path)
    print("gen_images: %d of %d pictures made in %s" % (len(wanted), len(jobs), os.path.join(OUT, "images")))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
