#!/usr/bin/python3
"""Draws every sprite of Torvane Chess into assets/sprites/.

Run from anywhere (Debian's Python 3 with python3-pil and python3-numpy; DejaVu fonts from
/usr/share/fonts/truetype/dejavu):

    /usr/bin/python3 tools/art/generate_art.py                 # rewrite assets/sprites/
    /usr/bin/python3 tools/art/generate_art.py --out DIR       # write the set somewhere else
    /usr/bin/python3 tools/art/generate_art.py --preview FILE  # also compose a look-at sheet (board in both
                                                               # skins, marks, arrows, icons) into FILE
    /usr/bin/python3 tools/art/generate_art.py --only board    # one group: board, pieces, vfx, ui

Everything is drawn at four times its size and box-filtered down, so edges are smooth. All noise is seeded:
running it twice writes byte-identical files. Names follow the scheme documented in docs/ARCHITECTURE.md
("Art"): a resource name is the path under assets/sprites without ".png"; a piece skin is a folder holding
{white,black}_{pawn,knight,bishop,rook,queen,king}[_overlay].png and pawn_random.png.

Board sprites share one scale, 192 px to a board square; every sprite's pivot is its centre except the
straight hint arrows, whose pivot is the centre of their bottom edge (they point up).
"""

import argparse
import math
import random
import sys
from pathlib import Path

import numpy as np
from PIL import Image, ImageDraw, ImageFont

SS = 4  # supersampling factor
SQ = 192  # pixels per board square
ROOT = Path(__file__).resolve().parents[2]
FONTS = Path("/usr/share/fonts/truetype/dejavu")

# Palette (sRGB)
BG_DEEP = "#1F1C2B"
BG_PANEL = "#2E2A3E"
BG_RAISED = "#3A3550"
DIVIDER = "#55506B"
TEXT = "#F4F1EA"
TEXT_2 = "#B9B3C9"
GOLD = "#F2C14E"
GOLD_DARK = "#D9A834"
POSITIVE = "#6CC27A"
NEGATIVE = "#E0645C"
LIGHT_SQ = "#EEDCC0"
DARK_SQ = "#A9784F"
LAST_MOVE = "#F6E27A"
SELECTION = "#7FB8E6"
WHITE_PIECE, WHITE_LINE = "#F8F5EE", "#2B2620"
BLACK_PIECE, BLACK_LINE = "#2B2620", "#0F0D0A"
BLACK_EDGE = "#7A6F62"  # the faint highlight edge of black pieces

PIECES = ["pawn", "knight", "bishop", "rook", "queen", "king"]
GLYPH = {"king": 0x265A, "queen": 0x265B, "rook": 0x265C, "bishop": 0x265D, "knight": 0x265E, "pawn": 0x265F}


def font(size, bold=False):
    return ImageFont.truetype(str(FONTS / ("DejaVuSans-Bold.ttf" if bold else "DejaVuSans.ttf")), max(1, int(size)))


def rgb(colour):
    if isinstance(colour, str):
        h = colour.lstrip("#")
        return np.array([int(h[i:i + 2], 16) / 255.0 for i in (0, 2, 4)])
    return np.asarray(colour, dtype=np.float64)


def mix(a, b, t):
    return rgb(a) * (1 - t) + rgb(b) * t


# ----------------------------------------------------------------------------------------------------------
# Raster helpers: masks are float arrays in [0, 1] at the supersampled resolution.


def box1d(a, r, axis):
    n = a.shape[axis]
    pad = [(0, 0)] * a.ndim
    pad[axis] = (r + 1, r)
    c = np.cumsum(np.pad(a, pad), axis=axis)
    hi = np.take(c, np.arange(2 * r + 1, n + 2 * r + 1), axis=axis)
    lo = np.take(c, np.arange(0, n), axis=axis)
    return (hi - lo) / (2 * r + 1)


def blur(a, sigma):
    """Gaussian-like blur (three box passes per axis)."""
    if sigma <= 0.3:
        return a
    w = math.sqrt(12 * sigma * sigma / 3 + 1)
    r = max(1, int(round((w - 1) / 2)))
    for axis in (0, 1):
        for _ in range(3):
            a = box1d(a, r, axis)
    return a


def dilate(m, r):
    """Grows a mask by about r pixels (supersampled units), with round corners."""
    if r <= 0:
        return m
    sigma = r / 2.0
    b = blur(m, sigma)
    return np.clip(0.5 + (b - 0.0228) * sigma / 0.054, 0, 1)


def erode(m, r):
    return 1 - dilate(1 - m, r)


def smoothstep(e0, e1, x):
    t = np.clip((x - e0) / (e1 - e0), 0, 1)
    return t * t * (3 - 2 * t)


class Canvas:
    """Premultiplied RGBA, supersampled; coordinates given to the drawing calls are output pixels."""

    def __init__(self, w, h, ss=SS):
        self.w, self.h, self.ss = w, h, ss
        self.W, self.H = w * ss, h * ss
        self.c = np.zeros((self.H, self.W, 3))
        self.a = np.zeros((self.H, self.W))

    def over(self, mask, colour, alpha=1.0):
        m = np.clip(mask * alpha, 0, 1)
        col = rgb(colour) if isinstance(colour, str) or np.ndim(colour) == 1 else colour
        self.c = self.c * (1 - m[..., None]) + col * m[..., None]
        self.a = self.a * (1 - m) + m

    def paste(self, other, x=0, y=0):
        """Composites another canvas of the same supersampling at output offset (x, y)."""
        X, Y = int(round(x * self.ss)), int(round(y * self.ss))
        h, w = other.a.shape
        x0, y0, x1, y1 = max(0, X), max(0, Y), min(self.W, X + w), min(self.H, Y + h)
        if x0 >= x1 or y0 >= y1:
            return
        sa = other.a[y0 - Y:y1 - Y, x0 - X:x1 - X]
        sc = other.c[y0 - Y:y1 - Y, x0 - X:x1 - X]
        self.c[y0:y1, x0:x1] = self.c[y0:y1, x0:x1] * (1 - sa[..., None]) + sc
        self.a[y0:y1, x0:x1] = self.a[y0:y1, x0:x1] * (1 - sa) + sa

    def erase(self, mask):
        self.c *= (1 - mask)[..., None]
        self.a *= 1 - mask

    def pen(self):
        return Pen(self.W, self.H, self.ss)

    def image(self):
        s = self.ss
        c = self.c.reshape(self.h, s, self.w, s, 3).mean(axis=(1, 3))
        a = self.a.reshape(self.h, s, self.w, s).mean(axis=(1, 3))
        out = np.zeros((self.h, self.w, 4))
        nz = a > 1e-6
        out[..., :3][nz] = c[nz] / a[nz][:, None]
        out[..., 3] = a
        return Image.fromarray(np.clip(np.round(out * 255), 0, 255).astype(np.uint8), "RGBA")


class Pen:
    """Draws one coverage mask; coordinates in output pixels, scaled by the supersampling factor."""

    def __init__(self, W, H, k):
        self.img = Image.new("L", (W, H), 0)
        self.d = ImageDraw.Draw(self.img)
        self.k = k

    def _p(self, pts):
        return [(x * self.k, y * self.k) for x, y in pts]

    def poly(self, pts, v=255):
        self.d.polygon(self._p(pts), fill=v)
        return self

    def ellipse(self, cx, cy, rx, ry=None, v=255):
        ry = rx if ry is None else ry
        k = self.k
        self.d.ellipse([(cx - rx) * k, (cy - ry) * k, (cx + rx) * k, (cy + ry) * k], fill=v)
        return self

    def rect(self, x0, y0, x1, y1, r=0, v=255):
        k = self.k
        self.d.rounded_rectangle([x0 * k, y0 * k, x1 * k, y1 * k], radius=r * k, fill=v)
        return self

    def line(self, pts, w, v=255, caps=True):
        k = self.k
        self.d.line(self._p(pts), fill=v, width=max(1, int(round(w * k))), joint="curve")
        if caps:
            for x, y in (pts[0], pts[-1]):
                self.ellipse(x, y, w / 2, v=v)
        return self

    def arc(self, cx, cy, r, start, end, w, v=255, caps=True):
        """Arc of radius r (to the stroke's centre), angles in degrees clockwise from 3 o'clock."""
        k = self.k
        R = r + w / 2
        self.d.arc([(cx - R) * k, (cy - R) * k, (cx + R) * k, (cy + R) * k], start, end, fill=v,
                   width=max(1, int(round(w * k))))
        if caps:
            for a in (start, end):
                t = math.radians(a)
                self.ellipse(cx + r * math.cos(t), cy + r * math.sin(t), w / 2, v=v)
        return self

    def ring(self, cx, cy, r, w, v=255):
        self.ellipse(cx, cy, r + w / 2, v=v)
        self.ellipse(cx, cy, r - w / 2, v=0)
        return self

    def text(self, x, y, s, size, bold=False, anchor="mm", v=255, stroke=0):
        k = self.k
        self.d.text((x * k, y * k), s, font=font(size * k, bold), fill=v, anchor=anchor,
                    stroke_width=int(round(stroke * k)), stroke_fill=v)
        return self

    def mask(self):
        return np.asarray(self.img, dtype=np.float64) / 255.0


def fill_holes(mask):
    """The mask with every enclosed gap filled (the outside is what connects to the border)."""
    inv = Image.fromarray(np.where(mask < 0.5, 255, 0).astype(np.uint8), "L").copy()
    ImageDraw.floodfill(inv, (0, 0), 128)
    a = np.asarray(inv)
    return np.maximum(mask, (a == 255).astype(np.float64))


def save(img, path, out_root, written):
    p = out_root / (path + ".png")
    p.parent.mkdir(parents=True, exist_ok=True)
    img = img.convert("RGBA")
    # Fully transparent pixels carry no colour, so they compress well and the files are stable.
    arr = np.array(img)
    arr[arr[..., 3] == 0] = 0
    Image.fromarray(arr, "RGBA").save(p, format="PNG", optimize=True)
    written[path] = img
    return img


# ----------------------------------------------------------------------------------------------------------
# Lighting shared by the modelled (3D) pieces.

LIGHT = np.array([-0.52, 0.62, 0.59])
LIGHT = LIGHT / np.linalg.norm(LIGHT)
HALF = LIGHT + np.array([0.0, 0.0, 1.0])
HALF = HALF / np.linalg.norm(HALF)
RIM_DIR = np.array([0.75, 0.35, -0.2])
RIM_DIR = RIM_DIR / np.linalg.norm(RIM_DIR)

MATERIAL = {
    # albedo, ambient, diffuse, specular strength, shininess, rim strength, rim colour, shadow tint
    "white": (WHITE_PIECE, 0.50, 0.60, 0.30, 28.0, 0.22, "#FFF6E0", "#8E8272"),
    "black": (BLACK_PIECE, 0.80, 0.95, 0.42, 40.0, 0.55, "#B8AC98", "#0F0D0A"),
}


def shade(nx, ny, nz, colour, darken=None):
    albedo, amb, kd, ks, shin, kr, rimc, tint = MATERIAL[colour]
    diff = np.clip(nx * LIGHT[0] + ny * LIGHT[1] + nz * LIGHT[2], 0, 1)
    nh = np.clip(nx * HALF[0] + ny * HALF[1] + nz * HALF[2], 0, 1)
    spec = ks * nh ** shin
    rim = kr * np.clip(1 - nz, 0, 1) ** 2.5 * np.clip(0.45 + 0.55 * (nx * RIM_DIR[0] + ny * RIM_DIR[1]), 0, 1)
    light = amb + kd * diff
    if darken is not None:
        light = light * darken
    base = rgb(albedo)
    if colour == "white":
        # warm shadows: the dark side leans to the tint instead of going grey
        shadow = np.clip(1 - light, 0, 1)[..., None]
        col = base * np.minimum(light, 1.06)[..., None] * (1 - 0.25 * shadow) + rgb(tint) * 0.25 * shadow * light[..., None]
    else:
        col = base * light[..., None]
    col = col + spec[..., None] * np.array([1.0, 0.98, 0.94]) + rim[..., None] * rgb(rimc)
    return np.clip(col, 0, 1)


# ----------------------------------------------------------------------------------------------------------
# Modelled pieces: turned parts are surfaces of revolution lit per pixel; the knight's head and the king's
# cross are flat shapes given a rounded relief.

def prim_radius(prim, h):
    kind = prim[0]
    r = np.zeros_like(h)
    if kind == "disc":  # (h0, h1, radius, bevel)
        _, h0, h1, rad, bev = prim
        inside = (h >= h0) & (h <= h1)
        d = np.minimum(h - h0, h1 - h)
        e = np.clip(bev - d, 0, None)
        rr = rad - bev + np.sqrt(np.clip(bev * bev - e * e, 0, None))
        r = np.where(inside, np.where(d < bev, rr, rad), 0)
    elif kind == "torus":  # (centre h, distance to the tube's centre, tube radius)
        _, hc, R, t = prim
        q = t * t - (h - hc) ** 2
        r = np.where(q > 0, R + np.sqrt(np.clip(q, 0, None)), 0)
    elif kind == "sphere":
        _, hc, R = prim
        q = R * R - (h - hc) ** 2
        r = np.where(q > 0, np.sqrt(np.clip(q, 0, None)), 0)
    elif kind == "ellipsoid":
        _, hc, rx, ry = prim
        q = 1 - ((h - hc) / ry) ** 2
        r = np.where(q > 0, rx * np.sqrt(np.clip(q, 0, None)), 0)
    elif kind == "stem":  # (h0, r0, h1, r1, power): concave when power > 1
        _, h0, r0, h1, r1, p = prim
        f = np.clip((h - h0) / (h1 - h0), 0, 1)
        rr = r1 + (r0 - r1) * (1 - f) ** p
        r = np.where((h >= h0) & (h <= h1), rr, 0)
    elif kind == "flare":  # widening upwards: (h0, r0, h1, r1, power)
        _, h0, r0, h1, r1, p = prim
        f = np.clip((h - h0) / (h1 - h0), 0, 1)
        rr = r0 + (r1 - r0) * f ** p
        r = np.where((h >= h0) & (h <= h1), rr, 0)
    elif kind == "ogive":  # (h0, r0, h1): a pointed dome
        _, h0, r0, h1 = prim
        f = np.clip((h - h0) / (h1 - h0), 0, 1)
        rr = r0 * np.clip(1 - f ** 1.7, 0, None) ** 0.75
        r = np.where((h >= h0) & (h <= h1), rr, 0)
    return r


class PieceGeom:
    """Geometry of one piece canvas: x centre, base line, scale (a profile unit is the canvas size)."""

    def __init__(self, size, ss=SS):
        self.size, self.ss = size, ss
        self.N = size * ss
        self.cx = self.N / 2.0
        self.base = self.N * (178.0 / 192.0)

    def h_of_row(self):
        j = np.arange(self.N) + 0.5
        return (self.base - j) / self.N

    def x_of_col(self):
        i = np.arange(self.N) + 0.5
        return (i - self.cx) / self.N


def lathe(geom, prims):
    """Coverage and normals of a turned part."""
    h = geom.h_of_row()
    r = np.zeros_like(h)
    for p in prims:
        r = np.maximum(r, prim_radius(p, h))
    # a touch of smoothing along the axis keeps the normals free of stair steps
    rs = np.convolve(np.pad(r, 3, mode="edge"), np.ones(7) / 7, mode="valid")
    r = np.where(r > 0, np.maximum(rs, 0), 0)
    dr_dh = -np.gradient(r) * geom.N  # slope of the profile; rows go down, height goes up
    x = geom.x_of_col()[None, :]
    R = r[:, None]
    cov = np.clip((R - np.abs(x)) * geom.N + 0.5, 0, 1)
    s = np.clip(x / np.maximum(R, 1e-6), -1, 1)
    c = np.sqrt(np.clip(1 - s * s, 0, 1))
    nx, ny, nz = s, np.broadcast_to(-dr_dh[:, None], s.shape) * 1.0, c
    n = np.sqrt(nx * nx + ny * ny + nz * nz) + 1e-9
    return cov, nx / n, ny / n, nz / n


def relief(mask, width):
    """Normals of a flat shape given a rounded relief of about `width` supersampled pixels."""
    hgt = blur(blur(mask, width * 0.55), width * 0.35)
    gy, gx = np.gradient(hgt)
    k = width * 1.6
    nx, ny, nz = -gx * k, gy * k, np.ones_like(gx)
    n = np.sqrt(nx * nx + ny * ny + nz * nz)
    return nx / n, ny / n, nz / n


def sphere_part(geom, hc, xc, R):
    """A ball at height hc, x offset xc (profile units)."""
    N = geom.N
    j = np.arange(N)[:, None] + 0.5
    i = np.arange(N)[None, :] + 0.5
    dx = (i - (geom.cx + xc * N)) / (R * N)
    dy = ((geom.base - hc * N) - j) / (R * N)
    q = 1 - dx * dx - dy * dy
    cov = np.clip(q * R * N * 0.5 + 0.5, 0, 1) * (q > -0.2)
    nz = np.sqrt(np.clip(q, 0, 1))
    return cov, np.clip(dx, -1, 1), np.clip(dy, -1, 1), nz


def glyph_mask(size, piece, ss=SS, height_frac=0.86, base_frac=178.0 / 192.0, stroke=0):
    """The filled chess glyph of DejaVu Sans, scaled so the set shares one size and one base line."""
    N = size * ss
    fsize = N * height_frac * 1.14
    f = font(fsize)
    img = Image.new("L", (N, N), 0)
    d = ImageDraw.Draw(img)
    ch = chr(GLYPH[piece])
    bl, _, br, bb = d.textbbox((0, 0), ch, font=f)
    x = N / 2 - (bl + br) / 2
    y = N * base_frac - bb
    d.text((x, y), ch, font=f, fill=255, stroke_width=stroke, stroke_fill=255)
    return np.asarray(img, dtype=np.float64) / 255.0


def turned_base(wide=0.32):
    return [("disc", 0.0, 0.052, wide, 0.016), ("torus", 0.066, wide - 0.055, 0.024),
            ("disc", 0.07, 0.10, wide - 0.07, 0.012)]


def piece_parts(piece, geom):
    """Returns the list of (coverage, nx, ny, nz, darken) parts, drawn in order, back to front."""
    N = geom.N
    parts = []

    def add(cov, nx, ny, nz, dark=None):
        parts.append((cov, nx, ny, nz, dark))

    def X(u):  # profile x to canvas pixels
        return geom.cx + u * N

    def Y(hh):
        return geom.base - hh * N

    if piece == "pawn":
        add(*lathe(geom, [("disc", 0.0, 0.05, 0.30, 0.016), ("torus", 0.064, 0.25, 0.024),
                          ("stem", 0.07, 0.24, 0.37, 0.092, 1.9), ("disc", 0.355, 0.39, 0.165, 0.014),
                          ("stem", 0.385, 0.11, 0.41, 0.08, 1.0), ("sphere", 0.505, 0.125)]))
    elif piece == "rook":
        cov, nx, ny, nz = lathe(geom, turned_base(0.33) + [
            ("stem", 0.09, 0.25, 0.50, 0.185, 1.25), ("torus", 0.505, 0.18, 0.022),
            ("flare", 0.50, 0.19, 0.565, 0.255, 0.55), ("disc", 0.56, 0.675, 0.255, 0.012)])
        notch = Canvas(geom.size, geom.size, geom.ss).pen()
        k = geom.ss
        for xc in (-0.098, 0.098):
            notch.rect((X(xc) - 0.032 * N) / k, (Y(0.69)) / k, (X(xc) + 0.032 * N) / k, Y(0.615) / k)
        m = notch.mask()
        # the inner wall seen through the notches is in shadow
        add(cov * m, np.zeros_like(nx), np.full_like(nx, 0.2), np.ones_like(nx) * 0.98, 0.45)
        add(cov * (1 - m), nx, ny, nz)
        ring = Canvas(geom.size, geom.size, geom.ss).pen()
        ring.rect((X(-0.255)) / k, Y(0.675) / k, X(0.255) / k, Y(0.665) / k)
        add(ring.mask() * (1 - m) * cov, np.zeros_like(nx), np.full_like(nx, 0.95), np.full_like(nx, 0.3), 1.0)
    elif piece == "bishop":
        cov, nx, ny, nz = lathe(geom, [("disc", 0.0, 0.05, 0.305, 0.016), ("torus", 0.064, 0.25, 0.024),
                                       ("stem", 0.07, 0.235, 0.43, 0.085, 2.1), ("disc", 0.425, 0.452, 0.16, 0.012),
                                       ("torus", 0.468, 0.098, 0.018), ("ellipsoid", 0.585, 0.128, 0.105),
                                       ("ogive", 0.585, 0.128, 0.76), ("sphere", 0.785, 0.032)])
        add(cov, nx, ny, nz)
        k = geom.ss
        slit = Canvas(geom.size, geom.size, geom.ss).pen()
        slit.line([(X(0.115) / k, Y(0.67) / k), (X(-0.025) / k, Y(0.56) / k)], 0.026 * N / k)
        m = slit.mask() * cov
        add(m, -nx * 0.3 - 0.3, -ny, nz, 0.35)
    elif piece == "queen":
        add(*lathe(geom, [("ellipsoid", 0.745, 0.125, 0.075)]))
        add(*sphere_part(geom, 0.84, 0.0, 0.038))
        cov, nx, ny, nz = lathe(geom, turned_base(0.335) + [
            ("torus", 0.115, 0.215, 0.02), ("stem", 0.115, 0.215, 0.53, 0.088, 2.0),
            ("disc", 0.525, 0.552, 0.168, 0.012), ("torus", 0.572, 0.108, 0.02),
            ("flare", 0.575, 0.1, 0.75, 0.19, 1.55), ("torus", 0.745, 0.17, 0.02)])
        k = geom.ss
        cut = Canvas(geom.size, geom.size, geom.ss).pen()
        pts_x = [-0.17, -0.085, 0.0, 0.085, 0.17]
        for a, b in zip(pts_x[:-1], pts_x[1:]):
            m_ = (a + b) / 2
            cut.poly([(X(a + 0.012) / k, Y(0.80) / k), (X(b - 0.012) / k, Y(0.80) / k), (X(m_) / k, Y(0.705) / k)])
        cm = cut.mask()
        add(cov * (1 - cm), nx, ny, nz)
        for xc in pts_x:
            hc = 0.772 if abs(xc) > 0.1 else 0.783
            add(*sphere_part(geom, hc, xc * 0.98, 0.024))
    elif piece == "king":
        cov, nx, ny, nz = lathe(geom, turned_base(0.335) + [
            ("torus", 0.115, 0.215, 0.02), ("stem", 0.115, 0.215, 0.56, 0.092, 2.0),
            ("disc", 0.555, 0.582, 0.172, 0.012), ("torus", 0.602, 0.112, 0.02),
            ("flare", 0.605, 0.104, 0.735, 0.172, 1.35), ("disc", 0.73, 0.758, 0.182, 0.01),
            ("ellipsoid", 0.758, 0.132, 0.05), ("sphere", 0.81, 0.03)])
        add(cov, nx, ny, nz)
        k = geom.ss
        cross = Canvas(geom.size, geom.size, geom.ss).pen()
        cross.rect(X(-0.026) / k, Y(0.915) / k, X(0.026) / k, Y(0.815) / k, r=0.008 * N / k)
        cross.rect(X(-0.066) / k, Y(0.882) / k, X(0.066) / k, Y(0.838) / k, r=0.008 * N / k)
        m = cross.mask()
        add(m, *relief(m, 0.02 * N))
    elif piece == "knight":
        add(*lathe(geom, turned_base(0.33)))
        g = fill_holes(glyph_mask(geom.size, "knight", geom.ss, height_frac=0.86, base_frac=0.95))
        holes = g - glyph_mask(geom.size, "knight", geom.ss, height_frac=0.86, base_frac=0.95)
        # keep the head and neck: everything above the glyph's own plinth
        rows = np.arange(N)[:, None]
        keep = smoothstep(Y(0.07) + 2, Y(0.07) - 2, rows) * np.ones((1, N))
        head = g * keep
        # shift the head a little right so the mass sits over the base
        head = np.roll(head, int(0.02 * N), axis=1)
        holes = np.roll(holes * keep, int(0.02 * N), axis=1)
        nx, ny, nz = relief(head, 0.05 * N)
        add(head, nx, ny, nz)
        add(np.clip(holes * 1.2, 0, 1), nx * 0.2, ny * 0.2 - 0.2, nz, 0.3)
    return parts


def draw_piece_3d(piece, colour, size=SQ, ss=SS):
    geom = PieceGeom(size, ss)
    parts = piece_parts(piece, geom)
    sil = np.zeros((geom.N, geom.N))
    for cov, *_ in parts:
        sil = np.maximum(sil, cov)
    cv = Canvas(size, size, ss)
    # soft contact shadow
    sh = Canvas(size, size, ss).pen().ellipse(size / 2, geom.base / ss + 1.0, size * 0.34, size * 0.05).mask()
    cv.over(blur(sh, size * ss * 0.03), "#000000", 0.42)
    line = BLACK_LINE if colour == "black" else WHITE_LINE
    cv.over(dilate(sil, ss * 1.3), line)
    body = Canvas(size, size, ss)
    for cov, nx, ny, nz, dark in parts:
        body.over(cov, shade(nx, ny, nz, colour, dark))
    if colour == "black":
        # the faint highlight edge, strongest towards the light
        edge = sil * (1 - erode(sil, ss * 1.6))
        gy, gx = np.gradient(blur(sil, ss * 2.0))
        facing = np.clip((gx * 0.7 + gy * 0.7) * ss * 6, 0, 1)
        body.over(edge, BLACK_EDGE, 0.35 + 0.4 * facing)
    cv.paste(body)
    return cv, sil


def draw_piece_2d(piece, colour, size=SQ, ss=SS, line_px=None, height=0.74):
    line_px = line_px if line_px is not None else size / 64.0
    raw = glyph_mask(size, piece, ss, height_frac=height, base_frac=178.0 / 192.0)
    sil = fill_holes(raw)
    details = np.clip(sil - raw, 0, 1)
    outline = fill_holes(glyph_mask(size, piece, ss, height_frac=height, base_frac=178.0 / 192.0,
                                    stroke=int(round(line_px * ss))))
    cv = Canvas(size, size, ss)
    if colour == "white":
        cv.over(outline, WHITE_LINE)
        cv.over(sil, WHITE_PIECE)
        cv.over(details, WHITE_LINE)
    else:
        cv.over(outline, BLACK_LINE)
        cv.over(sil, BLACK_PIECE)
        edge = sil * (1 - erode(sil, ss * line_px * 0.7))
        cv.over(edge, BLACK_EDGE, 0.55)
        cv.over(details, BLACK_EDGE)
    return cv, np.maximum(outline, sil)


def overlay_from(sil, size, ss=SS):
    """The capturable-piece overlay: the piece's silhouette in the warning red, edge stronger than fill."""
    cv = Canvas(size, size, ss)
    cv.over(sil, NEGATIVE, 0.38)
    edge = sil * (1 - erode(sil, ss * size / 64.0))
    cv.over(edge, NEGATIVE, 0.85)
    return cv


def pawn_random(skin, size=SQ, ss=SS):
    """A pawn split down the middle, one half of each colour."""
    draw = draw_piece_3d if skin == "3d" else draw_piece_2d
    w, _ = draw("pawn", "white", size, ss)
    b, _ = draw("pawn", "black", size, ss)
    N = size * ss
    left = (np.arange(N)[None, :] < N / 2).astype(np.float64) * np.ones((N, 1))
    cv = Canvas(size, size, ss)
    cv.c = w.c * left[..., None] + b.c * (1 - left[..., None])
    cv.a = w.a * left + b.a * (1 - left)
    return cv


def make_pieces(out, written):
    for skin, draw in (("3d", draw_piece_3d), ("2d", draw_piece_2d)):
        for colour in ("white", "black"):
            for piece in PIECES:
                cv, sil = draw(piece, colour)
                save(cv.image(), f"pieces/{skin}/{colour}_{piece}", out, written)
                save(overlay_from(sil, SQ).image(), f"pieces/{skin}/{colour}_{piece}_overlay", out, written)
        save(pawn_random(skin).image(), f"pieces/{skin}/pawn_random", out, written)


# ----------------------------------------------------------------------------------------------------------
# Board: squares, square marks, move marks, hint arrows, lesson marks, captured-piece figures.

SQUARE_VARIANTS = 4


def wood_square(colour, seed, size=SQ):
    """A square of the board: the palette colour with a faint, seeded wood grain (mean kept exact)."""
    rnd = np.random.default_rng(seed)
    y = np.arange(size)[:, None] / size
    x = np.arange(size)[None, :] / size
    grain = np.zeros((size, size))
    for _ in range(5):
        f = rnd.uniform(3, 11)
        ph = rnd.uniform(0, 2 * math.pi)
        wob = rnd.uniform(0.01, 0.025) * np.sin(2 * math.pi * (x * rnd.uniform(0.6, 1.6) + rnd.uniform(0, 1)))
        grain += np.sin(2 * math.pi * f * (y + wob) + ph) * rnd.uniform(0.4, 1.0)
    grain += rnd.normal(0, 0.6, (size, size)).cumsum(axis=1) / math.sqrt(size) * 0.5
    grain = (grain - grain.mean()) / (grain.std() + 1e-9)
    amp = 0.009 if colour == LIGHT_SQ else 0.016
    base = rgb(colour)
    col = base[None, None, :] * (1 + amp * grain[..., None])
    col += base - col.reshape(-1, 3).mean(axis=0)  # keep the palette colour as the mean
    arr = np.clip(np.round(col * 255), 0, 255).astype(np.uint8)
    alpha = np.full((size, size, 1), 255, np.uint8)
    return Image.fromarray(np.concatenate([arr, alpha], axis=2), "RGBA")


def square_fill(colour, alpha, size=SQ):
    cv = Canvas(size, size)
    cv.over(np.ones((cv.H, cv.W)), colour, alpha)
    return cv


def frame(cv, colour, alpha, inset, width, radius):
    s = cv.w
    p = cv.pen().rect(inset, inset, s - inset, s - inset, r=radius)
    q = cv.pen().rect(inset + width, inset + width, s - inset - width, s - inset - width, r=max(0, radius - width))
    cv.over(np.clip(p.mask() - q.mask(), 0, 1), colour, alpha)


def make_board(out, written):
    for i in range(SQUARE_VARIANTS):
        save(wood_square(LIGHT_SQ, 100 + i), f"board/squares/light_{i}", out, written)
        save(wood_square(DARK_SQ, 200 + i), f"board/squares/dark_{i}", out, written)

    save(square_fill(LAST_MOVE, 0.45).image(), "board/marks/last_move_from", out, written)
    save(square_fill(LAST_MOVE, 0.45).image(), "board/marks/last_move_to", out, written)
    save(square_fill(SELECTION, 0.55).image(), "board/marks/selected", out, written)
    cv = square_fill(SELECTION, 0.28)
    frame(cv, SELECTION, 0.75, 0, 10, 0)
    save(cv.image(), "board/marks/selected_opponent", out, written)
    cv = Canvas(SQ, SQ)
    frame(cv, "#FFFFFF", 0.55, 6, 7, 18)
    cv.over(np.ones((cv.H, cv.W)), "#FFFFFF", 0.10)
    save(cv.image(), "board/marks/highlight", out, written)
    cv = Canvas(SQ, SQ)
    yy, xx = np.mgrid[0:cv.H, 0:cv.W]
    d = np.hypot(xx - cv.W / 2, yy - cv.H / 2) / (cv.W * 0.5)
    cv.over(np.clip(1 - d / 1.35, 0, 1) ** 1.3, NEGATIVE, 0.95)
    save(cv.image(), "board/marks/check", out, written)
    cv = square_fill(NEGATIVE, 0.45)
    frame(cv, NEGATIVE, 0.9, 0, 10, 0)
    save(cv.image(), "board/marks/invalid", out, written)

    # move marks: the legal-move dot, the castling dot (dot in a ring), the opponent's move (hollow ring)
    c = SQ / 2
    cv = Canvas(SQ, SQ)
    cv.over(cv.pen().ellipse(c, c, SQ * 0.16).mask(), BG_DEEP, 0.30)
    save(cv.image(), "board/moves/normal", out, written)
    cv = Canvas(SQ, SQ)
    cv.over(cv.pen().ellipse(c, c, SQ * 0.12).mask(), BG_DEEP, 0.30)
    cv.over(cv.pen().ring(c, c, SQ * 0.22, SQ * 0.045).mask(), BG_DEEP, 0.30)
    save(cv.image(), "board/moves/castle", out, written)
    cv = Canvas(SQ, SQ)
    cv.over(cv.pen().ring(c, c, SQ * 0.13, SQ * 0.05).mask(), BG_DEEP, 0.30)
    save(cv.image(), "board/moves/opponent", out, written)
    cv = Canvas(SQ, SQ)
    cv.over(cv.pen().ring(c, c, SQ * 0.44, SQ * 0.075).mask(), BG_DEEP, 0.30)
    save(cv.image(), "board/moves/capture", out, written)
    cv = Canvas(SQ, SQ)
    cv.over(cv.pen().ring(c, c, SQ * 0.44, SQ * 0.04).mask(), BG_DEEP, 0.30)
    save(cv.image(), "board/moves/capture_opponent", out, written)

    make_arrows(out, written)
    make_lesson_marks(out, written)
    for colour in ("white", "black"):
        for piece in PIECES[:-1]:
            cv, _ = draw_piece_2d(piece, colour, size=96, height=0.84, line_px=1.6)
            save(cv.image(), f"board/figures/{colour}_{piece}", out, written)


ARROW_STYLES = {
    # fill, fill alpha, edge colour, edge alpha, shaft width and head width (in squares)
    "": (GOLD, 0.92, "#2B2620", 0.55, 0.15, 0.44),
    "_b": (GOLD, 0.62, GOLD, 0.0, 0.22, 0.52),
    "_c": (SELECTION, 0.88, "#FFFFFF", 0.65, 0.13, 0.40),
}


def arrow_mask(cv, path, shaft, head, head_len):
    """A stroked polyline ending in a head; path points in output pixels, the last one is the tip."""
    (x0, y0), (x1, y1) = path[-2], path[-1]
    L = math.hypot(x1 - x0, y1 - y0)
    ux, uy = (x1 - x0) / L, (y1 - y0) / L
    px, py = -uy, ux
    bx, by = x1 - ux * head_len, y1 - uy * head_len
    p = cv.pen()
    p.line(path[:-1] + [(bx + ux * 2, by + uy * 2)], shaft)
    p.poly([(x1, y1), (bx + px * head / 2, by + py * head / 2), (bx + ux * head_len * 0.18, by + uy * head_len * 0.18),
            (bx - px * head / 2, by - py * head / 2)])
    return p.mask()


def styled_arrow(cv, path, style):
    fill, fa, edge, ea, shaft_w, head_w = ARROW_STYLES[style]
    shaft, head, head_len = SQ * shaft_w, SQ * head_w, SQ * 0.36
    m = arrow_mask(cv, path, shaft, head, head_len)
    if ea > 0:
        cv.over(dilate(m, cv.ss * 3.0), edge, ea)
    cv.over(m, fill, fa)
    if style == "":
        # a light line along the middle makes the gold read as a raised bar
        inner = erode(m, cv.ss * shaft * 0.33)
        cv.over(blur(inner, cv.ss * 2), "#FFF1C4", 0.45)


def make_arrows(out, written):
    for style in ARROW_STYLES:
        # straight arrow: pivot at the middle of the bottom edge, pointing up, two squares tall
        w, h = SQ // 2 + 16, SQ * 2
        cv = Canvas(w, h)
        styled_arrow(cv, [(w / 2, h - SQ * 0.1), (w / 2, 6)], style)
        save(cv.image(), f"board/hints/arrow{style}", out, written)
        # knight arrow: three squares by five with its pivot (the centre) on the source square's centre;
        # drawn for one column right and two rows up
        w, h = SQ * 3, SQ * 5
        cv = Canvas(w, h)
        sx, sy = w / 2, h / 2
        r = SQ * 0.35
        path = [(sx, sy - SQ * 0.25), (sx, sy - 2 * SQ + r)]
        for i in range(1, 9):
            t = math.radians(180 - 90 * i / 8)
            path.append((sx + r + r * math.cos(t), sy - 2 * SQ + r - r * math.sin(t)))
        path.append((sx + SQ * 0.72, sy - 2 * SQ))
        styled_arrow(cv, path, style)
        save(cv.image(), f"board/hints/knight{style}", out, written)


def make_lesson_marks(out, written):
    cv = Canvas(SQ, SQ)
    frame(cv, GOLD, 1.0, 5, 12, 22)
    cv.over(cv.pen().rect(5, 5, SQ - 5, SQ - 5, r=22).mask(), GOLD, 0.12)
    save(cv.image(), "board/lesson/square_mark", out, written)
    # the pointing hand: a gloved right hand, index finger up on the left third; pivot at the centre
    w, h = SQ * 3 // 2, SQ * 2
    cv = Canvas(w, h)
    p = cv.pen()
    fx = w * 0.34
    p.rect(fx - 20, 14, fx + 20, 200, r=20)  # index finger
    for x, top in ((fx + 38, 150), (fx + 76, 158), (fx + 110, 170)):
        p.rect(x - 19, top, x + 19, 260, r=19)  # folded fingers
    p.rect(fx - 24, 180, fx + 130, 330, r=46)  # palm
    p.poly([(fx - 22, 250), (fx - 64, 186), (fx - 40, 168), (fx + 10, 230)])  # thumb
    p.ellipse(fx - 52, 178, 19)
    p.rect(fx - 6, 318, fx + 120, 372, r=16)  # cuff
    m = p.mask()
    cv.over(blur(np.roll(np.roll(m, 10, axis=0), 6, axis=1), cv.ss * 6), "#000000", 0.30)
    cv.over(dilate(m, cv.ss * 4), WHITE_LINE)
    nx, ny, nz = relief(m, cv.ss * 14)
    cv.over(m, shade(nx, ny, nz, "white"))
    lines = cv.pen()
    for x, top in ((fx + 19, 190), (fx + 57, 200), (fx + 93, 214)):
        lines.line([(x, top), (x, top + 40)], 3.5)
    lines.line([(fx - 6, 318), (fx + 120, 318)], 3.5)
    cv.over(lines.mask(), WHITE_LINE, 0.8)
    save(cv.image(), "board/lesson/hand", out, written)


# ----------------------------------------------------------------------------------------------------------
# Capture effects: one particle sprite per variant and colour, thrown by the board's particle burst.

VFX_TONES = {"white": (WHITE_PIECE, "#D8CBB4"), "black": ("#4A4238", "#8A7F70")}


def make_vfx(out, written):
    s = 96
    c = s / 2
    for colour, (core, edge) in VFX_TONES.items():
        # b: a soft dust puff
        cv = Canvas(s, s)
        yy, xx = np.mgrid[0:cv.H, 0:cv.W]
        d = np.hypot(xx - cv.W / 2, yy - cv.H / 2) / (cv.W / 2)
        cv.over(np.clip(1 - d, 0, 1) ** 1.6, core, 0.95)
        save(cv.image(), f"vfx/capture_b_{colour}", out, written)
        # c: a splinter
        cv = Canvas(s, s)
        m = cv.pen().poly([(c - 14, 10), (c + 16, 26), (c + 12, s - 10), (c - 18, s - 30)]).mask()
        cv.over(dilate(m, cv.ss * 2), edge)
        cv.over(m, core)
        save(cv.image(), f"vfx/capture_c_{colour}", out, written)
        # d: a four-pointed sparkle
        cv = Canvas(s, s)
        pts = []
        for i in range(8):
            r = c - 4 if i % 2 == 0 else c * 0.18
            t = math.radians(i * 45 - 90)
            pts.append((c + r * math.cos(t), c + r * math.sin(t)))
        m = cv.pen().poly(pts).mask()
        cv.over(blur(m, cv.ss * 4), edge, 0.8)
        cv.over(m, core)
        save(cv.image(), f"vfx/capture_d_{colour}", out, written)
        # e: a thin ring (a shock wave when scaled up)
        cv = Canvas(s, s)
        m = cv.pen().ring(c, c, c - 10, 7).mask()
        cv.over(blur(m, cv.ss * 2.5), core, 0.9)
        cv.over(m, core)
        save(cv.image(), f"vfx/capture_e_{colour}", out, written)
        # f: a small five-pointed star
        cv = Canvas(s, s)
        m = cv.pen().poly(star_points(c, c + 2, c - 6, (c - 6) * 0.45)).mask()
        cv.over(dilate(m, cv.ss * 2.5), edge)
        cv.over(m, core)
        save(cv.image(), f"vfx/capture_f_{colour}", out, written)


def star_points(cx, cy, R, r, n=5, rot=-90):
    pts = []
    for i in range(2 * n):
        rad = R if i % 2 == 0 else r
        t = math.radians(rot + i * 180 / n)
        pts.append((cx + rad * math.cos(t), cy + rad * math.sin(t)))
    return pts


# ----------------------------------------------------------------------------------------------------------
# Interface icons: filled glyphs on a 24-unit grid, strokes two units wide, drawn in the primary text colour.

ICON_PX = 128
W2 = 2.0  # the one stroke weight


def icon_pen(cv):
    return Pen(cv.W, cv.H, cv.ss * cv.w / 24.0)


def ic_hint(p):
    p.ellipse(12, 9.5, 6.8)
    p.poly([(7.6, 13.5), (16.4, 13.5), (15, 17.2), (9, 17.2)])
    p.rect(8.8, 18.3, 15.2, 19.9, r=0.8)
    p.rect(9.8, 21, 14.2, 22.6, r=0.8)
    p.arc(12, 9.5, 4.2, 195, 255, 1.4, v=0)


def ic_settings(p):
    for i in range(8):
        t = math.radians(i * 45)
        c, si = math.cos(t), math.sin(t)
        hw = 1.9
        pts = [(6.0, -hw - 0.5), (10.6, -hw), (10.6, hw), (6.0, hw + 0.5)]
        p.poly([(12 + x * c - y * si, 12 + x * si + y * c) for x, y in pts])
    p.ellipse(12, 12, 7.6)
    p.ellipse(12, 12, 3.2, v=0)


def ic_back(p):
    p.line([(19.5, 12), (5.5, 12)], W2)
    p.line([(11.5, 5.5), (5, 12), (11.5, 18.5)], W2)


def ic_undo(p, mirror=False):
    def m(x):
        return 24 - x if mirror else x
    if mirror:
        p.arc(11, 14, 6.5, 150, 360, W2, caps=False)
        p.poly([(m(3.2), 13), (m(10.8), 13), (m(7), 18)])
        p.ellipse(11 - 6.5 * math.cos(math.radians(30)), 14 + 6.5 * 0.5, W2 / 2)
    else:
        p.arc(13, 14, 6.5, 180, 390, W2, caps=False)
        p.poly([(3.2, 13), (10.8, 13), (7, 18)])
        p.ellipse(13 + 6.5 * math.cos(math.radians(30)), 14 + 6.5 * 0.5, W2 / 2)


def ic_redo(p):
    ic_undo(p, mirror=True)


def ic_reset(p):
    p.arc(12, 12.5, 7, 300, 600, W2)
    t = math.radians(300)
    x, y = 12 + 7 * math.cos(t), 12.5 + 7 * math.sin(t)
    p.poly([(x - 4.5, y - 3.2), (x + 2.2, y - 2.0), (x - 1.8, y + 3.4)])


def ic_lock(p, open_=False):
    p.rect(4.5, 10.5, 19.5, 21.5, r=2.5)
    if open_:
        p.arc(16.5, 7.5, 4.3, 180, 360, W2, caps=False)
        p.line([(20.8, 7.5), (20.8, 9.5)], W2)
        p.line([(12.2, 7.5), (12.2, 11)], W2, caps=False)
    else:
        p.arc(12, 8, 4.6, 180, 360, W2, caps=False)
        p.line([(7.4, 8), (7.4, 11)], W2, caps=False)
        p.line([(16.6, 8), (16.6, 11)], W2, caps=False)
    p.ellipse(12, 15.2, 1.7, v=0)
    p.rect(11.2, 15.5, 12.8, 18.5, r=0.6, v=0)


def ic_unlock(p):
    ic_lock(p, open_=True)


def ic_star(p):
    p.poly(star_points(12, 12.8, 10.5, 4.4))


def ic_star_outline(p):
    p.poly(star_points(12, 12.8, 10.5, 4.4))
    p.poly(star_points(12, 12.8, 10.5 - 3.0, 4.4 - 1.25), v=0)


def ic_check(p):
    p.line([(4.5, 12.5), (9.8, 17.8), (19.5, 6.8)], W2 + 0.6)


def ic_close(p):
    p.line([(6, 6), (18, 18)], W2)
    p.line([(18, 6), (6, 18)], W2)


def speaker(p):
    p.poly([(3, 9), (7, 9), (12, 4.5), (12, 19.5), (7, 15), (3, 15)])


def ic_sound_on(p):
    speaker(p)
    p.arc(12.5, 12, 3.8, -50, 50, W2)
    p.arc(12.5, 12, 7.6, -55, 55, W2)


def ic_sound_off(p):
    speaker(p)
    p.line([(15, 9), (21, 15)], W2)
    p.line([(21, 9), (15, 15)], W2)


def note(p):
    p.ellipse(7, 18, 3.2, 2.6)
    p.ellipse(17, 16, 3.2, 2.6)
    p.rect(8.4, 5, 10.2, 18)
    p.rect(18.4, 3, 20.2, 16)
    p.poly([(8.4, 5), (20.2, 2.2), (20.2, 6), (8.4, 8.8)])


def ic_music_on(p):
    note(p)


def ic_music_off(p):
    note(p)
    p.line([(3, 3.5), (21, 21.5)], W2 + 2.4, v=0)
    p.line([(3.5, 3.5), (20.5, 20.5)], W2)


def ic_trophy(p):
    p.poly([(6, 3.5), (18, 3.5), (17.5, 10), (15, 13.8), (9, 13.8), (6.5, 10)])
    p.ellipse(12, 9.6, 5.6, 4.6)
    p.arc(6.2, 8, 2.9, 90, 270, W2 - 0.4)
    p.arc(17.8, 8, 2.9, 270, 450, W2 - 0.4)
    p.rect(10.6, 13, 13.4, 17.5)
    p.rect(7.5, 17.5, 16.5, 21, r=1.2)


def ic_home(p):
    p.poly([(12, 3), (22, 11.5), (19, 11.5), (19, 21), (5, 21), (5, 11.5), (2, 11.5)])
    p.rect(10, 14, 14, 21, r=0.8, v=0)


def ic_info(p):
    p.ellipse(12, 12, 10)
    p.ellipse(12, 7.3, 1.5, v=0)
    p.rect(10.9, 10.3, 13.1, 17.8, r=0.9, v=0)


def ic_play(p):
    p.poly([(7, 4), (20, 12), (7, 20)])
    p.line([(7, 4), (20, 12), (7, 20), (7, 4)], 1.6)


def ic_puzzle(p):
    p.rect(4, 7, 17, 20, r=1.5)
    p.ellipse(10.5, 5.4, 2.8)
    p.ellipse(18.6, 13.5, 2.8)
    p.ellipse(4, 13.5, 2.5, v=0)
    p.ellipse(10.5, 20.6, 2.5, v=0)


def ic_lesson(p):
    # an open book
    p.poly([(2, 5.5), (11, 7.5), (11, 21), (2, 19)])
    p.poly([(22, 5.5), (13, 7.5), (13, 21), (22, 19)])
    p.line([(4.5, 10), (8.8, 11)], 1.2, v=0)
    p.line([(4.5, 13.5), (8.8, 14.5)], 1.2, v=0)
    p.line([(19.5, 10), (15.2, 11)], 1.2, v=0)
    p.line([(19.5, 13.5), (15.2, 14.5)], 1.2, v=0)


def ic_computer(p):
    # a chip
    p.rect(6, 6, 18, 18, r=2)
    for i in (8.5, 12, 15.5):
        p.line([(i, 2.5), (i, 6)], 1.6)
        p.line([(i, 18), (i, 21.5)], 1.6)
        p.line([(2.5, i), (6, i)], 1.6)
        p.line([(18, i), (21.5, i)], 1.6)
    p.rect(9, 9, 15, 15, r=1, v=0)
    p.rect(10.5, 10.5, 13.5, 13.5, r=0.5)


def ic_two_players(p):
    p.ellipse(8, 8, 3.4)
    p.rect(1.5, 13, 14.5, 21.5, r=5)
    p.ellipse(16, 7.5, 3.6 + 1.4, v=0)
    p.rect(8.6, 11.1, 23.9, 23.4, r=6.4, v=0)
    p.ellipse(16, 7.5, 3.6)
    p.rect(10, 12.5, 22.5, 21.5, r=5)


def ic_flag(p):
    p.line([(5.5, 3), (5.5, 21.5)], W2)
    p.poly([(5.5, 3.5), (19.5, 3.5), (16, 8.5), (19.5, 13.5), (5.5, 13.5)])


def ic_clock(p):
    p.ring(12, 12.5, 8.8, W2)
    p.line([(12, 12.5), (12, 7.5)], W2)
    p.line([(12, 12.5), (15.5, 14.5)], W2)
    p.rect(10, 1.5, 14, 3.3, r=0.6)


def ic_ad_video(p):
    p.rect(2, 5, 22, 19, r=3)
    p.poly([(9.5, 8.5), (16, 12), (9.5, 15.5)], v=0)


def ic_plus(p):
    p.line([(12, 5), (12, 19)], W2)
    p.line([(5, 12), (19, 12)], W2)


def ic_minus(p):
    p.line([(5, 12), (19, 12)], W2)


def ic_chevron_left(p):
    p.line([(15, 5), (8, 12), (15, 19)], W2)


def ic_chevron_right(p):
    p.line([(9, 5), (16, 12), (9, 19)], W2)


def ic_crown(p):
    p.poly([(3, 7.5), (8, 12), (12, 5), (16, 12), (21, 7.5), (19, 18), (5, 18)])
    p.ellipse(3, 7, 1.6)
    p.ellipse(12, 4.5, 1.6)
    p.ellipse(21, 7, 1.6)
    p.rect(5, 19.2, 19, 21.2, r=0.8)


def ic_gift(p):
    p.rect(3, 8, 21, 12, r=1)
    p.rect(4.5, 13, 19.5, 21.5, r=1)
    p.rect(11, 8, 13, 21.5, v=0)
    p.arc(9, 6, 2.6, 0, 360, 1.6, caps=False)
    p.arc(15, 6, 2.6, 0, 360, 1.6, caps=False)


def ic_replay(p):
    p.poly([(11.5, 5), (3, 12), (11.5, 19)])
    p.poly([(20.5, 5), (12, 12), (20.5, 19)])


def ic_share(p):
    p.ellipse(18, 5.5, 3)
    p.ellipse(6, 12, 3)
    p.ellipse(18, 18.5, 3)
    p.line([(6, 12), (18, 5.5)], 1.6)
    p.line([(6, 12), (18, 18.5)], 1.6)


ICONS = {name[3:]: fn for name, fn in sorted(globals().items()) if name.startswith("ic_")}


def draw_icon(fn, size=ICON_PX, colour=TEXT):
    cv = Canvas(size, size)
    p = icon_pen(cv)
    fn(p)
    cv.over(p.mask(), colour)
    return cv


def make_icons(out, written):
    for name, fn in ICONS.items():
        save(draw_icon(fn).image(), f"ui/icons/{name}", out, written)


# ----------------------------------------------------------------------------------------------------------
# Interface images: race horses, medals, gifts, avatars, badges, play modes, controls, effects, the logo.

HORSES = [("rival", "#B9B3C9"), ("player", GOLD), ("blue", SELECTION), ("green", POSITIVE), ("red", NEGATIVE)]


def tinted(name, albedo):
    MATERIAL[name] = (albedo, 0.55, 0.62, 0.38, 30.0, 0.30, "#FFF6E0", "#000000")
    return name


def mirrored(cv):
    out = Canvas(cv.w, cv.h, cv.ss)
    out.c, out.a = cv.c[:, ::-1].copy(), cv.a[:, ::-1].copy()
    return out


def radial_fill(cv, mask, inner, outer, cx=0.38, cy=0.32, spread=0.9):
    yy, xx = np.mgrid[0:cv.H, 0:cv.W]
    d = np.clip(np.hypot(xx / cv.W - cx, yy / cv.H - cy) / spread, 0, 1)[..., None]
    cv.over(mask, rgb(inner) * (1 - d) + rgb(outer) * d)


def medal(place):
    metal = {1: ("#FFE08A", "#D9A834", "#8A6410"), 2: ("#F2F2F5", "#B8BCC8", "#6E7280"),
             3: ("#F0B98A", "#C07840", "#6E3E18")}[place]
    s = 160
    cv = Canvas(s, s)
    p = cv.pen()
    p.poly([(52, 4), (76, 4), (96, 70), (72, 70)])
    cv.over(p.mask(), "#C94F48")
    p = cv.pen()
    p.poly([(108, 4), (84, 4), (64, 70), (88, 70)])
    cv.over(p.mask(), NEGATIVE)
    disc = cv.pen().ellipse(80, 98, 54).mask()
    cv.over(blur(disc, cv.ss * 3), "#000000", 0.35)
    radial_fill(cv, disc, metal[0], metal[1])
    inner = cv.pen().ring(80, 98, 43, 3).mask()
    cv.over(inner, metal[2], 0.45)
    num = cv.pen().text(80, 99, str(place), 52, bold=True).mask()
    cv.over(np.roll(num, cv.ss * 2, axis=0), "#FFFFFF", 0.35)
    cv.over(num, metal[2])
    return cv


GIFTS = {1: (GOLD, "#D9A834", NEGATIVE), 2: (SELECTION, "#5F98C6", GOLD), 3: (POSITIVE, "#4FA05E", GOLD)}


def gift_parts(place, s=256):
    box_c, box_dark, ribbon = GIFTS[place]
    box = Canvas(s, s)
    body = box.pen().rect(40, 120, s - 40, s - 16, r=12).mask()
    box.over(blur(np.roll(body, box.ss * 6, axis=0), box.ss * 5), "#000000", 0.3)
    yy = np.mgrid[0:box.H, 0:box.W][0] / box.H
    box.over(body, rgb(box_c) * (1 - yy[..., None] * 0.3) + rgb(box_dark) * yy[..., None] * 0.3)
    box.over(box.pen().rect(s / 2 - 16, 120, s / 2 + 16, s - 16).mask() * body, ribbon)
    box.over(box.pen().rect(40, 120, s - 40, 132).mask(), "#000000", 0.18)
    lid = Canvas(s, s)
    top = lid.pen().rect(28, 92, s - 28, 128, r=10).mask()
    lid.over(top, box_c)
    lid.over(lid.pen().rect(28, 116, s - 28, 128, r=6).mask() * top, box_dark)
    lid.over(lid.pen().rect(s / 2 - 18, 92, s / 2 + 18, 128).mask(), ribbon)
    bow = lid.pen()
    bow.ellipse(s / 2 - 34, 74, 30, 20).ellipse(s / 2 + 34, 74, 30, 20)
    bm = bow.mask()
    hole = lid.pen().ellipse(s / 2 - 34, 76, 14, 8).ellipse(s / 2 + 34, 76, 14, 8).mask()
    lid.over(dilate(bm, lid.ss * 2), "#000000", 0.25)
    lid.over(bm * (1 - hole), ribbon)
    lid.over(lid.pen().ellipse(s / 2, 86, 16, 13).mask(), ribbon)
    lid.over(lid.pen().ellipse(s / 2 - 4, 82, 6, 4).mask(), "#FFFFFF", 0.35)
    whole = Canvas(s, s)
    whole.paste(box)
    whole.paste(lid)
    return whole, lid, box


AVATARS = [("#F2C14E", "#FFE39A", "circle"), ("#7FB8E6", "#BFE0FA", "square"), ("#6CC27A", "#B2E6BA", "drop"),
           ("#E0645C", "#F4AAA4", "hexagon"), ("#9C8FD0", "#CFC6F2", "flower"), ("#4FB5A8", "#A8E0D8", "blob"),
           ("#E8955A", "#F6C9A6", "diamond"), ("#D77FB0", "#F2BEDA", "ghost")]


def avatar(index, s=256):
    bg, light, shape = AVATARS[index]
    cv = Canvas(s, s)
    disc = cv.pen().ellipse(s / 2, s / 2, s / 2 - 2).mask()
    radial_fill(cv, disc, light, bg, spread=1.1)
    p = cv.pen()
    c = s / 2
    if shape == "circle":
        p.ellipse(c, c + 14, 78)
    elif shape == "square":
        p.rect(c - 74, c - 58, c + 74, c + 88, r=38)
    elif shape == "drop":
        p.ellipse(c, c + 28, 72)
        p.poly([(c - 62, c - 10), (c, c - 96), (c + 62, c - 10)])
    elif shape == "hexagon":
        p.poly([(c + 84 * math.cos(math.radians(a)), c + 14 + 84 * math.sin(math.radians(a))) for a in range(0, 360, 60)])
    elif shape == "flower":
        for a in range(0, 360, 60):
            t = math.radians(a)
            p.ellipse(c + 44 * math.cos(t), c + 14 + 44 * math.sin(t), 40)
        p.ellipse(c, c + 14, 56)
    elif shape == "blob":
        p.ellipse(c, c + 30, 86, 62).ellipse(c - 30, c - 14, 40).ellipse(c + 34, c - 8, 36)
    elif shape == "diamond":
        p.poly([(c, c - 80), (c + 84, c + 14), (c, c + 104), (c - 84, c + 14)])
    elif shape == "ghost":
        p.rect(c - 66, c - 66, c + 66, c + 80, r=66)
        for i in range(4):
            p.ellipse(c - 50 + i * 33.3, c + 80, 17)
    body = blur(p.mask(), cv.ss * 0.6) * disc
    cv.over(blur(np.roll(body, cv.ss * 6, axis=0), cv.ss * 6) * disc, "#000000", 0.18)
    cv.over(body, "#FFFFFF", 0.92)
    face = cv.pen()
    face.ellipse(c - 26, c + 4, 9, 12).ellipse(c + 26, c + 4, 9, 12)
    face.arc(c, c + 22, 22, 25, 155, 7)
    cv.over(face.mask(), BG_DEEP)
    cheeks = cv.pen().ellipse(c - 48, c + 30, 11, 7).ellipse(c + 48, c + 30, 11, 7).mask()
    cv.over(cheeks, bg, 0.55)
    return cv


DIFFICULTY = [("easy", POSITIVE, 1), ("intermediate", GOLD, 2), ("hard", NEGATIVE, 3), ("mixed", "#9C8FD0", 0)]


def difficulty_badge(colour, level, s=96):
    cv = Canvas(s, s)
    disc = cv.pen().ellipse(s / 2, s / 2, s / 2 - 2).mask()
    cv.over(disc, colour)
    cv.over(cv.pen().ring(s / 2, s / 2, s / 2 - 7, 3).mask(), "#FFFFFF", 0.35)
    bars = cv.pen()
    for i in range(3):
        h = 14 + i * 10
        x = s / 2 - 22 + i * 16
        if level == 0 or i < level:
            bars.rect(x - 5, 64 - h, x + 5, 64, r=3)
    cv.over(bars.mask(), BG_DEEP)
    if level:
        ghost = cv.pen()
        for i in range(level, 3):
            h = 14 + i * 10
            x = s / 2 - 22 + i * 16
            ghost.rect(x - 5, 64 - h, x + 5, 64, r=3)
        cv.over(ghost.mask(), BG_DEEP, 0.3)
    return cv


MODES = [("computer", "computer"), ("puzzles", "puzzle"), ("two_players", "two_players"), ("lessons", "lesson")]


def mode_tile(icon, s=256):
    cv = Canvas(s, s)
    tile = cv.pen().ellipse(s / 2, s / 2, s / 2 - 6).mask()
    cv.over(blur(np.roll(tile, cv.ss * 6, axis=0), cv.ss * 6), "#000000", 0.35)
    radial_fill(cv, tile, "#4A4466", BG_RAISED, spread=0.8)
    cv.over(cv.pen().ring(s / 2, s / 2, s / 2 - 9, 5).mask(), GOLD)
    glyph = Canvas(s, s)
    gp = Pen(glyph.W, glyph.H, glyph.ss * (s * 0.56 / 24))
    ICONS[icon](gp)
    m = gp.mask()
    off = int(s * 0.22 * glyph.ss)
    m = np.roll(np.roll(m, off, axis=0), off, axis=1)
    cv.over(m, GOLD)
    return cv


def gold_star(s):
    cv = Canvas(s, s)
    c = s / 2
    m = cv.pen().poly(star_points(c, c + s * 0.03, s * 0.47, s * 0.2)).mask()
    cv.over(dilate(m, cv.ss * s / 40), "#8A6410")
    radial_fill(cv, m, "#FFE39A", GOLD_DARK, cx=0.4, cy=0.3, spread=0.8)
    return cv


def coin(s):
    cv = Canvas(s, s)
    c = s / 2
    disc = cv.pen().ellipse(c, c, s * 0.47).mask()
    cv.over(disc, "#B8861C")
    face = cv.pen().ellipse(c, c - s * 0.015, s * 0.43).mask()
    radial_fill(cv, face, "#FFE39A", GOLD_DARK, cx=0.4, cy=0.3, spread=0.8)
    cv.over(cv.pen().ring(c, c - s * 0.015, s * 0.34, s * 0.03).mask(), "#B8861C", 0.6)
    glyph = Pen(cv.W, cv.H, cv.ss * (s * 0.42 / 24))
    ic_hint(glyph)
    off = int(s * 0.29 * cv.ss)
    m = np.roll(np.roll(glyph.mask(), off, axis=0), off, axis=1)
    cv.over(m, "#8A6410")
    return cv


RESULTS = [("victory", GOLD, "#B8861C", "trophy"), ("draw", TEXT_2, "#807A94", "two_players"),
           ("defeat", NEGATIVE, "#A8453F", "flag")]


def result_banner(colour, dark, icon, w=512, h=256):
    """A ribbon with folded, notched ends and a round emblem in the middle (game results)."""
    cv = Canvas(w, h)
    ends = cv.pen()
    ends.poly([(20, 110), (120, 110), (120, 200), (20, 200), (52, 155)])
    ends.poly([(w - 20, 110), (w - 120, 110), (w - 120, 200), (w - 20, 200), (w - 52, 155)])
    cv.over(ends.mask(), dark)
    folds = cv.pen()
    folds.poly([(92, 180), (120, 200), (120, 180)])
    folds.poly([(w - 92, 180), (w - 120, 200), (w - 120, 180)])
    cv.over(folds.mask(), "#000000", 0.35)
    band = cv.pen().poly([(92, 92), (w - 92, 92), (w - 92, 180), (92, 180)]).mask()
    cv.over(band, colour)
    cv.over(cv.pen().rect(92, 100, w - 92, 106).mask(), "#FFFFFF", 0.3)
    disc = cv.pen().ellipse(w / 2, 128, 104).mask()
    cv.over(blur(np.roll(disc, cv.ss * 5, axis=0), cv.ss * 5), "#000000", 0.35)
    radial_fill(cv, disc, "#4A4466", BG_RAISED, spread=0.5)
    cv.over(cv.pen().ring(w / 2, 128, 96, 8).mask(), colour)
    glyph = Pen(cv.W, cv.H, cv.ss * (120 / 24))
    ICONS[icon](glyph)
    m = glyph.mask()
    m = np.roll(np.roll(m, int((128 - 60) * cv.ss), axis=0), int((w / 2 - 60) * cv.ss), axis=1)
    cv.over(m, colour)
    return cv


LESSONS = ["moves_pawn", "moves_knight", "moves_bishop", "moves_rook", "moves_queen", "moves_king", "capturing",
           "notation", "check", "out_of_check", "checkmate", "stalemate", "castling_king", "castling_queen",
           "promotion", "en_passant"]


def lesson_tile(lesson, s=160):
    """A round tile with a small picture of what the lesson teaches."""
    cv = Canvas(s, s)
    c = s / 2
    tile = cv.pen().ellipse(c, c, c - 4).mask()
    radial_fill(cv, tile, "#4A4466", BG_RAISED, spread=0.8)
    cv.over(cv.pen().ring(c, c, c - 7, 4).mask(), GOLD)

    def piece(name, x, y, size, colour="white"):
        pc, _ = draw_piece_2d(name, colour, size=size, height=0.84, line_px=size / 40)
        cv.paste(pc, x - size / 2, y - size / 2)

    def label(text, x, y, size, colour=GOLD):
        cv.over(cv.pen().text(x, y, text, size, bold=True).mask(), colour)

    if lesson.startswith("moves_"):
        piece(lesson[6:], c, c, 104)
    elif lesson == "capturing":
        piece("knight", c - 18, c + 6, 84)
        piece("pawn", c + 26, c - 14, 64, "black")
        cv.over(cv.pen().ring(c + 26, c - 16, 26, 5).mask(), NEGATIVE)
    elif lesson == "notation":
        label("e4", c, c - 2, 58)
        cv.over(cv.pen().rect(c - 40, c + 30, c + 40, c + 36, r=3).mask(), TEXT_2)
    elif lesson in ("check", "checkmate", "stalemate", "out_of_check"):
        yy, xx = np.mgrid[0:cv.H, 0:cv.W]
        d = np.hypot(xx - cv.W / 2, yy - cv.H / 2) / (cv.W * 0.4)
        if lesson != "stalemate":
            cv.over(np.clip(1 - d, 0, 1) ** 1.2 * tile, NEGATIVE, 0.8)
        piece("king", c - (14 if lesson != "check" else 0), c + 4, 100)
        mark = {"check": "+", "checkmate": "#", "stalemate": "="}.get(lesson)
        if mark:
            cv.over(cv.pen().ellipse(c + 36, c - 30, 22).mask(), BG_DEEP)
            label(mark, c + 36, c - 31, 30, TEXT)
        else:
            arrow = cv.pen()
            arrow.line([(c + 16, c - 4), (c + 44, c - 4)], 7)
            arrow.poly([(c + 56, c - 4), (c + 40, c - 17), (c + 40, c + 9)])
            cv.over(arrow.mask(), POSITIVE)
    elif lesson.startswith("castling_"):
        piece("king", c - 22, c + 8, 84)
        piece("rook", c + 24, c + 12, 72)
        label("O-O" if lesson == "castling_king" else "O-O-O", c, c - 44, 22, TEXT)
    elif lesson == "promotion":
        piece("pawn", c - 30, c + 12, 70)
        piece("queen", c + 28, c + 4, 86)
        arrow = cv.pen()
        arrow.line([(c - 8, c - 30), (c + 8, c - 30)], 5)
        arrow.poly([(c + 18, c - 30), (c + 6, c - 40), (c + 6, c - 20)])
        cv.over(arrow.mask(), GOLD)
    elif lesson == "en_passant":
        piece("pawn", c - 24, c + 10, 72)
        piece("pawn", c + 24, c + 10, 72, "black")
        label("e.p.", c, c - 40, 24, TEXT)
    return cv


def nine_slice(w, h, radius, fill, edge=None, edge_w=0, shadow=False):
    cv = Canvas(w, h)
    m = cv.pen().rect(1, 1, w - 1, h - 1 - (4 if shadow else 0), r=radius).mask()
    if shadow:
        cv.over(cv.pen().rect(1, 5, w - 1, h - 1, r=radius).mask(), "#000000", 0.3)
    if fill:
        cv.over(m, fill)
    if edge:
        inner = cv.pen().rect(1 + edge_w, 1 + edge_w, w - 1 - edge_w, h - 1 - edge_w - (4 if shadow else 0),
                              r=max(0, radius - edge_w)).mask()
        cv.over(np.clip(m - inner, 0, 1), edge)
    return cv


def make_ui(out, written):
    for i, (name, colour) in enumerate(HORSES):
        mat = tinted(f"horse_{name}", colour)
        cv, _ = draw_piece_3d("knight", mat)
        save(mirrored(cv).image(), f"ui/race/horse_{i}", out, written)
    for place in (1, 2, 3):
        save(medal(place).image(), f"ui/race/medal_{place}", out, written)
        whole, lid, box = gift_parts(place)
        save(whole.image(), f"ui/race/gift_{place}", out, written)
        save(lid.image(), f"ui/race/gift_{place}_lid", out, written)
        save(box.image(), f"ui/race/gift_{place}_box", out, written)
    s = 128
    cv = Canvas(s, s)
    flag = cv.pen()
    for r in range(4):
        for c in range(4):
            if (r + c) % 2 == 0:
                flag.rect(28 + c * 20, 16 + r * 14, 48 + c * 20, 30 + r * 14)
    cv.over(cv.pen().rect(20, 12, 26, 118, r=3).mask(), TEXT)
    cv.over(cv.pen().rect(28, 16, 108, 72).mask(), TEXT)
    cv.over(flag.mask(), BG_DEEP)
    save(cv.image(), "ui/race/finish_flag", out, written)
    for i in range(len(AVATARS)):
        save(avatar(i).image(), f"ui/avatars/avatar_{i}", out, written)
    for name, colour, level in DIFFICULTY:
        save(difficulty_badge(colour, level).image(), f"ui/badges/difficulty_{name}", out, written)
    cv = Canvas(48, 48)
    cv.over(cv.pen().ellipse(24, 24, 21).mask(), NEGATIVE)
    save(cv.image(), "ui/badges/new_dot", out, written)
    for name, icon in MODES:
        save(mode_tile(icon).image(), f"ui/menu/mode_{name}", out, written)
    save(gold_star(96).image(), "ui/badges/star_gold", out, written)
    cv = Canvas(64, 64)
    cv.over(cv.pen().ellipse(32, 32, 30).mask(), NEGATIVE)
    cv.over(cv.pen().ring(32, 32, 28.5, 3).mask(), "#FFFFFF", 0.25)
    save(cv.image(), "ui/badges/counter", out, written)
    for name, colour, dark, icon in RESULTS:
        save(result_banner(colour, dark, icon).image(), f"ui/results/{name}", out, written)
    for lesson in LESSONS:
        save(lesson_tile(lesson).image(), f"ui/lessons/{lesson}", out, written)
    make_controls(out, written)
    make_fx(out, written)
    make_logo(out, written)


def knob(s, r):
    """A round handle with a soft drop shadow."""
    cv = Canvas(s, s)
    m = cv.pen().ellipse(s / 2, s / 2, r).mask()
    cv.over(blur(np.roll(m, cv.ss * 3, axis=0), cv.ss * 3), "#000000", 0.35)
    cv.over(m, TEXT)
    return cv


def make_controls(out, written):
    # nine-slice images: corners of 28 px (buttons, panels), 40 px (dialogs), fully round chips
    save(nine_slice(120, 150, 28, GOLD, shadow=True).image(), "ui/controls/button_primary", out, written)
    save(nine_slice(120, 150, 28, GOLD_DARK, shadow=True).image(), "ui/controls/button_primary_pressed", out, written)
    save(nine_slice(120, 150, 28, BG_PANEL, TEXT_2, 3).image(), "ui/controls/button_secondary", out, written)
    save(nine_slice(120, 150, 28, NEGATIVE, shadow=True).image(), "ui/controls/button_destructive", out, written)
    save(nine_slice(120, 120, 28, BG_PANEL).image(), "ui/controls/panel", out, written)
    save(nine_slice(160, 160, 40, BG_RAISED).image(), "ui/controls/dialog", out, written)
    save(nine_slice(96, 64, 32, BG_RAISED).image(), "ui/controls/chip", out, written)
    save(nine_slice(96, 64, 32, GOLD).image(), "ui/controls/chip_selected", out, written)
    save(nine_slice(176, 88, 44, DIVIDER).image(), "ui/controls/toggle_off", out, written)
    save(nine_slice(176, 88, 44, GOLD).image(), "ui/controls/toggle_on", out, written)
    save(knob(80, 34).image(), "ui/controls/toggle_handle", out, written)
    save(nine_slice(64, 24, 12, DIVIDER).image(), "ui/controls/slider_track", out, written)
    save(nine_slice(64, 24, 12, GOLD).image(), "ui/controls/slider_fill", out, written)
    cv = knob(72, 30)
    cv.over(cv.pen().ellipse(36, 36, 12).mask(), GOLD)
    save(cv.image(), "ui/controls/slider_handle", out, written)
    cv = Canvas(96, 96)
    cv.over(cv.pen().ellipse(48, 48, 44).mask(), POSITIVE)
    p = icon_pen(cv)
    ic_check(p)
    cv.over(shrink_mask(p.mask(), 0.62), TEXT)
    save(cv.image(), "ui/controls/check_mark", out, written)


def shrink_mask(m, f):
    """Scales a mask about its centre."""
    img = Image.fromarray(np.clip(m * 255, 0, 255).astype(np.uint8), "L")
    w, h = img.size
    small = img.resize((int(w * f), int(h * f)), Image.LANCZOS)
    out = Image.new("L", (w, h), 0)
    out.paste(small, ((w - small.width) // 2, (h - small.height) // 2))
    return np.asarray(out, dtype=np.float64) / 255.0


def make_fx(out, written):
    s = 512
    cv = Canvas(s, s, 2)
    yy, xx = np.mgrid[0:cv.H, 0:cv.W]
    ang = np.arctan2(yy - cv.H / 2, xx - cv.W / 2)
    d = np.hypot(xx - cv.W / 2, yy - cv.H / 2) / (cv.W / 2)
    rays = smoothstep(0.35, 0.75, 0.5 + 0.5 * np.cos(ang * 12))
    cv.over(rays * np.clip(1 - d, 0, 1) ** 1.2, "#FFF1C4", 0.9)
    save(cv.image(), "ui/fx/sunray", out, written)
    cv = Canvas(256, 256, 2)
    yy, xx = np.mgrid[0:cv.H, 0:cv.W]
    d = np.hypot(xx - cv.W / 2, yy - cv.H / 2) / (cv.W / 2)
    cv.over(np.clip(1 - d, 0, 1) ** 2, "#FFE39A", 1.0)
    save(cv.image(), "ui/fx/glow", out, written)
    cv = Canvas(64, 64)
    m = cv.pen().poly(star_points(32, 32, 30, 6, n=4, rot=-90)).mask()
    cv.over(blur(m, cv.ss * 3), "#FFFFFF", 0.8)
    cv.over(m, "#FFFFFF")
    save(cv.image(), "ui/fx/sparkle", out, written)
    for i, colour in enumerate((GOLD, SELECTION, POSITIVE, NEGATIVE, "#9C8FD0")):
        cv = Canvas(32, 48)
        cv.over(cv.pen().rect(4, 6, 28, 42, r=3).mask(), colour)
        save(cv.image(), f"ui/fx/confetti_{i}", out, written)
    cv = Canvas(48, 48)
    cv.over(cv.pen().ellipse(24, 24, 18).mask(), "#FFFFFF")
    save(cv.image(), "ui/fx/loading_dot", out, written)
    save(coin(96).image(), "ui/fx/coin", out, written)
    # the flying hint: a gold bulb on a soft glow (reward animations)
    cv = Canvas(112, 112)
    yy, xx = np.mgrid[0:cv.H, 0:cv.W]
    d = np.hypot(xx - cv.W / 2, yy - cv.H / 2) / (cv.W / 2)
    cv.over(np.clip(1 - d, 0, 1) ** 2, "#FFE39A", 0.7)
    bulb = draw_icon(ic_hint, 112, GOLD)
    outline = dilate(bulb.a, cv.ss * 3)
    cv.over(shrink_mask(outline, 0.72), "#6E4E10")
    cv.over(shrink_mask(bulb.a, 0.72), GOLD)
    save(cv.image(), "ui/fx/flying_hint", out, written)


def make_logo(out, written):
    mat = tinted("logo_gold", GOLD)
    knight, _ = draw_piece_3d("knight", mat, size=256)
    mark = Canvas(512, 512)
    disc = mark.pen().ellipse(256, 256, 250).mask()
    radial_fill(mark, disc, "#4A4466", BG_DEEP, spread=0.9)
    mark.over(mark.pen().ring(256, 256, 236, 8).mask(), GOLD)
    k = knight.image().resize((400, 400), Image.LANCZOS)
    img = mark.image()
    img.alpha_composite(k, (56, 40))
    save(img, "ui/logo/mark", out, written)
    w, h = 1024, 320
    cv = Canvas(w, h, 2)
    txt = cv.pen().text(612, 140, "Torvane", 150, bold=True).mask()
    cv.over(blur(np.roll(txt, 8, axis=0), 6), "#000000", 0.4)
    cv.over(txt, TEXT)
    sub = cv.pen().text(612, 262, "C  H  E  S  S", 60, bold=True).mask()
    cv.over(sub, GOLD)
    img = cv.image()
    img.alpha_composite(knight.image().resize((300, 300), Image.LANCZOS), (0, 4))
    save(img, "ui/logo/title", out, written)


# ----------------------------------------------------------------------------------------------------------
# Preview: a sheet to look at, never written into the asset folders.

START = ["rnbqkbnr", "pppppppp", "........", "........", "....P...", "........", "PPPP.PPP", "RNBQKBNR"]
NAMES = {"p": "pawn", "n": "knight", "b": "bishop", "r": "rook", "q": "queen", "k": "king"}


def board_image(written, skin, position, marks, px=96):
    img = Image.new("RGBA", (8 * px, 8 * px))
    for r in range(8):
        for f in range(8):
            light = (r + f) % 2 == 0
            key = f"board/squares/{'light' if light else 'dark'}_{(r * 8 + f) % SQUARE_VARIANTS}"
            img.alpha_composite(written[key].resize((px, px), Image.LANCZOS), (f * px, r * px))
            if (r, f) in marks:
                img.alpha_composite(written[marks[(r, f)]].resize((px, px), Image.LANCZOS), (f * px, r * px))
    for r, row in enumerate(position):
        for f, ch in enumerate(row):
            if ch == ".":
                continue
            colour = "white" if ch.isupper() else "black"
            spr = written[f"pieces/{skin}/{colour}_{NAMES[ch.lower()]}"]
            img.alpha_composite(spr.resize((px, px), Image.LANCZOS), (f * px, r * px))
    return img


def make_preview(written, path):
    px = 143
    W = 8 * px * 2 + 3 * 40
    sheet = Image.new("RGBA", (W, 8 * px + 3000), BG_DEEP)
    pos = [list(r) for r in START]
    pos[6][4] = "."
    marks = {(6, 4): "board/marks/last_move_from", (4, 4): "board/marks/last_move_to", (0, 4): "board/marks/check",
             (7, 6): "board/marks/selected", (5, 5): "board/moves/normal", (5, 7): "board/moves/normal",
             (1, 3): "board/marks/highlight", (2, 2): "board/marks/selected_opponent", (3, 0): "board/marks/invalid",
             (0, 1): "board/moves/capture"}
    sheet.alpha_composite(board_image(written, "3d", pos, marks, px), (40, 40))
    sheet.alpha_composite(board_image(written, "2d", pos, marks, px), (80 + 8 * px, 40))
    # hint arrows on the 3D board: e4 to e6 (straight, pivot at the base) and g1 to f3 (knight)
    arrow = written["board/hints/arrow"]
    scale = px / SQ
    h = int(0.67 * 2 * px)
    a = arrow.resize((int(arrow.width * scale), h), Image.LANCZOS)
    sx, sy = 40 + 4 * px + px // 2, 40 + 4 * px + px // 2
    sheet.alpha_composite(a, (sx - a.width // 2, sy - h))
    kn = written["board/hints/knight"].transpose(Image.FLIP_LEFT_RIGHT)  # (-1, -2): mirrored in x
    kn = kn.resize((int(kn.width * scale), int(kn.height * scale)), Image.LANCZOS)
    sx, sy = 40 + 6 * px + px // 2, 40 + 7 * px + px // 2
    sheet.alpha_composite(kn, (sx - kn.width // 2, sy - kn.height // 2))
    y = 80 + 8 * px
    x = 40
    strip = [k for k in written if k.startswith(("ui/icons/",))]
    for k in strip:
        im = written[k].resize((72, 72), Image.LANCZOS)
        if x + 80 > W:
            x, y = 40, y + 90
        sheet.alpha_composite(im, (x, y))
        x += 84
    y += 110
    x = 40
    rows = [k for k in written if k.startswith(("ui/avatars/", "ui/race/", "ui/badges/", "ui/menu/", "vfx/",
                                                "board/figures/", "board/lesson/", "board/hints/", "ui/logo/",
                                                "ui/lessons/", "ui/results/", "ui/controls/", "ui/fx/"))]
    rowh = 0
    for k in rows:
        im = written[k]
        f = min(1.0, 180 / max(im.width, im.height))
        im = im.resize((max(1, int(im.width * f)), max(1, int(im.height * f))), Image.LANCZOS)
        if x + im.width + 20 > W:
            x, y, rowh = 40, y + rowh + 20, 0
        if k.startswith(("vfx/", "board/figures/")):
            sheet.alpha_composite(Image.new("RGBA", im.size, DARK_SQ if "white" in k else LIGHT_SQ), (x, y))
        sheet.alpha_composite(im, (x, y))
        x += im.width + 20
        rowh = max(rowh, im.height)
    sheet = sheet.crop((0, 0, W, min(sheet.height, y + rowh + 40)))
    sheet.save(path)


GROUPS = {"pieces": make_pieces, "board": make_board, "vfx": make_vfx, "ui": lambda o, w: (make_icons(o, w), make_ui(o, w))}


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--out", type=Path, default=ROOT / "assets" / "sprites", help="output folder")
    ap.add_argument("--preview", type=Path, help="also write a preview sheet to this PNG")
    ap.add_argument("--only", choices=sorted(GROUPS), action="append", help="draw only these groups")
    args = ap.parse_args(argv)
    random.seed(0x70A7)
    np.random.seed(0x70A7)
    written = {}
    for name, fn in GROUPS.items():
        if args.only and name not in args.only:
            continue
        fn(args.out, written)
        print(f"{name}: done", file=sys.stderr)
    if args.preview:
        if args.only:
            sys.exit("--preview needs the whole set (drop --only)")
        make_preview(written, args.preview)
    total = sum((args.out / (k + ".png")).stat().st_size for k in written)
    print(f"{len(written)} sprites, {total / 1024:.0f} KiB in {args.out}", file=sys.stderr)


if __name__ == "__main__":
    main()
