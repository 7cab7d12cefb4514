#!/usr/bin/env python3
"""Copies the widget tests' pictures of the main windows (build/screenshots/) into docs/images/
for the user manual, made small: colours reduced to a palette of at most 256 entries (a window
has few; the grey steps of smoothed text are merged), stored as an indexed PNG.

Usage: tools/manual-pictures.py [BUILD_DIR]   (run the widget tests first: ctest -R gui_)
Only the standard library: no image package is needed."""
import struct
import sys
import zlib
from pathlib import Path

# The windows the manual shows: picture written by the tests -> name in docs/images/.
PICTURES = {
    "project-information": "window-project-information.png",
    "main-frame": "window-main.png",
    "message-details-display": "window-message-details.png",
    "message-preview": "window-message-preview.png",
    "find": "window-find-replace.png",
    "message-paste": "window-message-paste.png",
    "network-design-program": "window-network-design.png",
    "time-of-day-messages": "window-time-of-day.png",
    "system-attributes-general": "window-system-attributes.png",
    "communication-setup": "window-communication-setup.png",
    "send-to-panel-done": "window-send-to-panel.png",
    "read-project-from-panel": "window-read-from-panel.png",
    "status-id": "window-panel-information.png",
    "time-and-date-master": "window-time-and-date.png",
    "import-report": "window-import-report.png",
    "q7t31-import": "window-q7t31-import.png",
    "frame-monitor": "window-frame-monitor.png",
    "online-programming": "window-online-programming.png",
    "project-summary": "window-project-summary.png",
    "utilities-toolbar": "toolbar-utilities.png",
}


def chunks(data):
    at = 8
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        yield kind, data[at + 8:at + 8 + length]
        at += 12 + length


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    return a if pa <= pb and pa <= pc else (b if pb <= pc else c)


def read_png(path):
    """Pixels of an 8-bit RGB or RGBA, non-interlaced PNG (what QImage::save writes) as rows of
    (r, g, b) tuples; transparent parts on white."""
    data = path.read_bytes()
    header = None
    compressed = b""
    for kind, body in chunks(data):
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            compressed += body
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace:
        raise ValueError(f"{path}: not an 8-bit RGB(A) picture")
    step = 4 if colour == 6 else 3
    raw = zlib.decompress(compressed)
    stride = width * step
    previous = bytearray(stride)
    rows = []
    at = 0
    for _ in range(height):
        kind = raw[at]
        line = bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        for i in range(stride):
            left = line[i - step] if i >= step else 0
            up = previous[i]
            upleft = previous[i - step] if i >= step else 0
            if kind == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + ((left + up) >> 1)) & 0xFF
            elif kind == 4:
                line[i] = (line[i] + paeth(left, up, upleft)) & 0xFF
        previous = line
        row = []
        for x in range(width):
            r, g, b = line[x * step:x * step + 3]
            if step == 4:
                alpha = line[x * step + 3]
                r, g, b = ((c * alpha + 255 * (255 - alpha)) // 255 for c in (r, g, b))
            row.append((r, g, b))
        rows.append(row)
    return width, height, rows


def palette_of(rows):
    """The picture's colours, merged in ever coarser steps until at most 256 remain."""
    for shift in range(0, 5):
        mask = (0xFF >> shift) << shift
        colours = {}
        for row in rows:
            for r, g, b in row:
                key = (r & mask, g & mask, b & mask)
                if key not in colours:
                    colours[key] = len(colours)
                    if len(colours) > 256:
                        break
            if len(colours) > 256:
                break
        if len(colours) <= 256:
            return mask, colours
    raise ValueError("too many colours")


def write_indexed_png(path, width, height, rows):
    mask, colours = palette_of(rows)
    raw = bytearray()
    for row in rows:
        raw.append(0)
        raw.extend(colours[(r & mask, g & mask, b & mask)] for r, g, b in row)
    palette = bytearray()
    for colour in sorted(colours, key=colours.get):
        palette.extend(colour)

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 3, 0, 0, 0))
    png += chunk(b"PLTE", bytes(palette)) + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")
    path.write_bytes(png)


def main():
    root = Path(__file__).resolve().parent.parent
    build = Path(sys.argv[1]) if len(sys.argv) > 1 else root / "build"
    missing = []
    for name, target in PICTURES.items():
        source = build / "screenshots" / f"{name}.png"
        if not source.exists():
            missing.append(source.name)
            continue
        width, height, rows = read_png(source)
        out = root / "docs" / "images" / target
        write_indexed_png(out, width, height, rows)
        print(f"{out.relative_to(root)}: {width}x{height}, {out.stat().st_size // 1024} KiB")
    if missing:
        print("not found (run the widget tests first): " + ", ".join(missing), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
