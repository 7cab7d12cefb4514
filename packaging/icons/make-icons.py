#!/usr/bin/env python3
"""The program icon: a QVR panel showing "QV" on its LED matrix. Writes the scalable SVG and
the hicolor PNG sizes (ImageMagick draws the same shapes). Run again after changing the design;
the outputs are kept in the tree so that building needs neither this script nor ImageMagick."""
import pathlib
import subprocess

HERE = pathlib.Path(__file__).resolve().parent
NAME = "example.qvrdisplays.QVRPro"
SIZES = [16, 22, 24, 32, 48, 64, 128, 256]

GLYPHS = [
    ".###. #...#",
    "#...# #...#",
    "#...# #...#",
    "#...# #...#",
    "#.#.# #...#",
    "#..#. .#.#.",
    ".##.# ..#..",
]
PANEL = (12, 48, 244, 208, 22)  # x0, y0, x1, y1, corner radius
PITCH, RADIUS = 19.0, 7.2
LIT, DIM, FRAME, FACE = "#ffb300", "#4d3b12", "#3b4250", "#15181d"


def dots():
    cols = len(GLYPHS[0])
    x0 = (PANEL[0] + PANEL[2]) / 2 - PITCH * (cols - 1) / 2
    y0 = (PANEL[1] + PANEL[3]) / 2 - PITCH * (len(GLYPHS) - 1) / 2
    for r, row in enumerate(GLYPHS):
        for c, ch in enumerate(row):
            yield x0 + c * PITCH, y0 + r * PITCH, LIT if ch == "#" else DIM


def svg():
    x0, y0, x1, y1, rr = PANEL
    parts = [
        '<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">',
        f'<rect x="{x0}" y="{y0}" width="{x1 - x0}" height="{y1 - y0}" rx="{rr}" fill="{FRAME}"/>',
        f'<rect x="{x0 + 8}" y="{y0 + 8}" width="{x1 - x0 - 16}" height="{y1 - y0 - 16}" rx="{rr - 8}" fill="{FACE}"/>',
    ]
    parts += [f'<circle cx="{x:.1f}" cy="{y:.1f}" r="{RADIUS}" fill="{c}"/>' for x, y, c in dots()]
    parts.append("</svg>\n")
    return "\n".join(parts)


def draw_args(k):
    """ImageMagick draw options for the same shapes, k times the SVG's size."""
    x0, y0, x1, y1, rr = (v * k for v in PANEL)
    m = 8 * k
    args = ["-fill", FRAME, "-draw", f"roundrectangle {x0},{y0} {x1},{y1} {rr},{rr}",
            "-fill", FACE, "-draw", f"roundrectangle {x0 + m},{y0 + m} {x1 - m},{y1 - m} {rr - m},{rr - m}"]
    for x, y, c in dots():
        args += ["-fill", c, "-draw", f"circle {x * k:.1f},{y * k:.1f} {(x + RADIUS) * k:.1f},{y * k:.1f}"]
    return args


(HERE / f"{NAME}.svg").write_text(svg())
master = HERE / "master-1024.png"
# Drawn at four times the size and scaled down: smooth edges at every size.
subprocess.run(["convert", "-size", "1024x1024", "xc:none", *draw_args(4),
                str(master)], check=True)
for size in SIZES:
    subprocess.run(["convert", str(master), "-filter", "Lanczos", "-resize", f"{size}x{size}",
                    "-strip", f"PNG32:{HERE / f'{size}.png'}"], check=True)
master.unlink()
