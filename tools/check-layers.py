#!/usr/bin/env python3
"""Holds every #include of the tree to the layer table (tools/layers.txt).

A file may include headers of its own folder and of every folder its folder uses, directly or
through a used folder. Qt headers (<Q...>) only where a folder's row allows "Qt". Every C++
file must lie in a folder that has a row. Prints one line per violation as
`file:line: from -> to (include): <from> may use ...` and exits 1; exits 0 when all is well.

Usage: tools/check-layers.py [--root DIR] [--table FILE]
(default: the repository this script belongs to and its tools/layers.txt)
"""

import argparse
import re
import subprocess
import sys
from pathlib import Path

SOURCE_SUFFIXES = {".h", ".hpp", ".c", ".cc", ".cpp"}
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
QT_HEADER = re.compile(r"^Q[A-Za-z]*(/|$)")
ANY = "*"
QT = "Qt"


def read_table(path):
    """Rows of the table as {folder: [uses...]}, in file order."""
    rows = {}
    for number, raw in enumerate(path.read_text().splitlines(), 1):
        line = raw.split("#", 1)[0].split()
        if not line:
            continue
        if len(line) < 2:
            sys.exit(f"{path}:{number}: a row needs a folder and a target")
        rows[line[0]] = [u for u in line[2:] if u != "-"]
    return rows


def row_of(folder_path, rows):
    """The table row that a path (a folder, or a file's path) belongs to, or None."""
    parts = folder_path.split("/")
    for depth in range(len(parts), 0, -1):
        prefix = "/".join(parts[:depth])
        if prefix in rows:
            return prefix
        wildcard = "/".join(parts[: depth - 1] + ["*"])
        if depth > 1 and wildcard in rows:
            return wildcard
    return None


def allowed_closure(rows):
    """For each row, every row it may use (itself included), following the uses arrows."""
    closure = {}
    for start in rows:
        seen, todo = {start}, list(rows[start])
        while todo:
            used = todo.pop()
            if used in seen:
                continue
            seen.add(used)
            todo.extend(rows.get(used, []))
        closure[start] = seen
    return closure


def check_table(rows, table):
    errors = []
    for folder, uses in rows.items():
        for used in uses:
            if used not in rows and used not in (QT, ANY):
                errors.append(f"{table}: {folder} uses {used}, which has no row")
    return errors


def source_files(root):
    try:
        listed = subprocess.run(
            ["git", "-C", str(root), "ls-files", "-co", "--exclude-standard"],
            check=True, capture_output=True, text=True).stdout.splitlines()
    except (OSError, subprocess.CalledProcessError):
        listed = [str(p.relative_to(root)) for p in root.rglob("*") if p.is_file()]
    return sorted(f for f in listed
                  if Path(f).suffix in SOURCE_SUFFIXES and not f.startswith("build"))


def check_file(root, rel, rows, closure):
    errors = []
    row = row_of(str(Path(rel).parent), rows)
    if row is None:
        return [f"{rel}:1: its folder has no row in the layer table; add one to tools/layers.txt"]
    allowed = closure[row]
    if ANY in allowed:
        return []
    text = (root / rel).read_text(encoding="utf-8", errors="replace")
    for number, line in enumerate(text.splitlines(), 1):
        match = INCLUDE.match(line)
        if not match:
            continue
        quoted, header = match.group(1) == '"', match.group(2)
        if quoted:
            if "/" not in header or (root / Path(rel).parent / header).exists():
                continue  # a header beside the file: its own folder
            target = row_of(str(Path(header).parent), rows)
            if target is None:
                errors.append(f"{rel}:{number}: {row} -> ? ({header}): no layer holds that folder")
                continue
        elif "/" in header and row_of(str(Path(header).parent), rows):
            target = row_of(str(Path(header).parent), rows)  # ours, in angle brackets
        elif QT_HEADER.match(header):
            target = QT
        else:
            continue  # the standard library, POSIX and the libraries the link line names
        if target not in allowed:
            uses = (" ".join(rows[row]) + " (and all they use)") if rows[row] else "nothing of ours"
            errors.append(f"{rel}:{number}: {row} -> {target} ({header}): {row} may use {uses}")
    return errors


def main():
    here = Path(__file__).resolve().parent
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", type=Path, default=here.parent)
    parser.add_argument("--table", type=Path, default=None)
    args = parser.parse_args()
    root = args.root.resolve()
    table = args.table or root / "tools" / "layers.txt"
    rows = read_table(table)
    errors = check_table(rows, table)
    closure = allowed_closure(rows)
    for rel in source_files(root):
        errors.extend(check_file(root, rel, rows, closure))
    for error in errors:
        print(error)
    if errors:
        print(f"check-layers: {len(errors)} problem(s) with the layer table {table}")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
