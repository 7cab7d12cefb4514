#!/usr/bin/python3
"""Writes the damaged and hostile workbooks the workbook tests read (committed beside this script;
run it again only to change them). Each starts from one small valid workbook of the message
table and breaks one thing the reader must catch."""
import struct
import zipfile
import zlib
from pathlib import Path

HERE = Path(__file__).resolve().parent
COLUMNS = ["MESSAGE NUMBER", "MESSAGE", "DISPLAYONMASTER", "DISPLAYONSLAVE", "GROUP NAME", "UNIT NAME",
           "QVRF_FRAME_UPPER", "QVRF_FRAME_LOWER", "CLEAR DISPLAY", "CENTER", "ENABLESCROLL", "SCROLL_UPWARDS",
           "SCRUP_BOTTOMLINE", "SCRUP_TOPLINE", "SCROLL_LEFT", "SCRLFT_LINE", "SCRL_REPEAT", "SCRL_RATE",
           "CHAINMSG", "CHAINREPEAT", "BLINK", "LOG", "ENERGIZE_ALARM", "SENDTOPRINTER", "PRINTON_1LINE",
           "PRINT_CRLF", "DATASET1", "DATASET2", "DATASET3", "DATASET4"]
# A message row of the defaults, after its number and text.
DEFAULTS = ["YES", "NO", "", "", "1", "4", "NO", "NO", "NO", "NO", "1", "1", "NO", "1", "NO", "1", "NO", "NO",
            "NO", "NO", "NO", "NO", "NO", "NO", "NO", "NO", "NO", "NO"]

CONTENT_TYPES = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">
<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>
<Default Extension="xml" ContentType="application/xml"/>
<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>
<Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>
<Override PartName="/xl/sharedStrings.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"/>
</Types>"""
PACKAGE_RELS = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>
</Relationships>"""
WORKBOOK = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">
<sheets><sheet name="Sheet1" sheetId="1" r:id="rId1"/></sheets></workbook>"""
WORKBOOK_RELS = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>
<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/>
</Relationships>"""


def shared_strings(count, text="x"):
    items = "".join(f"<si><t>{text}</t></si>" for _ in range(count))
    return ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
            '<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">' + items + "</sst>")


def sheet(rows):
    body = []
    for r, row in enumerate(rows, start=1):
        cells = "".join(f'<c t="inlineStr"><is><t xml:space="preserve">{v}</t></is></c>' for v in row)
        body.append(f'<row r="{r}">{cells}</row>')
    return ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
            '<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>'
            + "".join(body) + "</sheetData></worksheet>")


def workbook(path, rows, strings=shared_strings(1)):
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("[Content_Types].xml", CONTENT_TYPES)
        z.writestr("_rels/.rels", PACKAGE_RELS)
        z.writestr("xl/workbook.xml", WORKBOOK)
        z.writestr("xl/_rels/workbook.xml.rels", WORKBOOK_RELS)
        z.writestr("xl/worksheets/sheet1.xml", sheet(rows))
        z.writestr("xl/sharedStrings.xml", strings)


def central_entry(data, name):
    """Offset of the central directory entry of `name`."""
    at = data.find(b"PK\x01\x02")
    while at >= 0:
        length = struct.unpack_from("<H", data, at + 28)[0]
        if data[at + 46:at + 46 + length] == name.encode():
            return at
        at = data.find(b"PK\x01\x02", at + 4)
    raise KeyError(name)


def local_entry(data, name):
    return struct.unpack_from("<I", data, central_entry(data, name) + 42)[0]


def patch(path, changes):
    data = bytearray(path.read_bytes())
    for offset, fmt, value in changes(data):
        struct.pack_into(fmt, data, offset, value)
    path.write_bytes(bytes(data))


def main():
    rows = [COLUMNS] + [[str(n), f"Message {n}"] + DEFAULTS for n in range(1, 301)]
    base = HERE / "valid.xlsx"
    workbook(base, rows)
    sheet_part = "xl/worksheets/sheet1.xml"

    # The directory claims 4 GiB of compressed data for the sheet.
    out = HERE / "claims-huge-compressed-size.xlsx"
    out.write_bytes(base.read_bytes())
    patch(out, lambda d: [(central_entry(d, sheet_part) + 20, "<I", 0xFFFFFFFF)])

    # The directory claims fewer bytes than the sheet holds (local header too), so a reader that
    # trusts it imports short.
    out = HERE / "claims-short-size.xlsx"
    out.write_bytes(base.read_bytes())
    patch(out, lambda d: [(central_entry(d, sheet_part) + 24, "<I", 2000),
                          (local_entry(d, sheet_part) + 22, "<I", 2000)])

    # One bit of the sheet's stored CRC-32 flipped.
    out = HERE / "bad-crc.xlsx"
    out.write_bytes(base.read_bytes())
    patch(out, lambda d: [(central_entry(d, sheet_part) + 16, "<I",
                           struct.unpack_from("<I", d, central_entry(d, sheet_part) + 16)[0] ^ 1)])

    # The file cut in half: the directory and the end record are gone.
    data = base.read_bytes()
    (HERE / "cut-in-half.xlsx").write_bytes(data[:len(data) // 2])

    # The directory claims more compressed bytes than the deflate stream uses (the stream ends
    # early): the claimed size is kept within the file by growing the entry before it.
    out = HERE / "stream-ends-early.xlsx"
    out.write_bytes(base.read_bytes())
    patch(out, lambda d: [(central_entry(d, sheet_part) + 20, "<I",
                           struct.unpack_from("<I", d, central_entry(d, sheet_part) + 20)[0] + 1),
                          (local_entry(d, sheet_part) + 18, "<I",
                           struct.unpack_from("<I", d, local_entry(d, sheet_part) + 18)[0] + 1)])

    # 1,100,000 shared strings in a few kilobytes.
    workbook(HERE / "too-many-shared-strings.xlsx", rows[:3], shared_strings(1_100_000))
    base.unlink()


if __name__ == "__main__":
    main()
