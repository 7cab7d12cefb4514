#!/usr/bin/env python3
"""Fails when a program, library or plug-in of ours searches the current directory or a path
relative to it for libraries.

The dynamic loader reads an empty element of RUNPATH/RPATH ("lib:" or ":lib") as the current
directory, and a relative element ("lib") as relative to it: a library planted in whatever folder
the user runs a program from would then be loaded first, libc included. Every element must be an
absolute path or start with $ORIGIN.

Usage: tools/check-runpath.py DIR...   (every ELF file under each DIR is checked)
"""
import os
import re
import subprocess
import sys

ELF_MAGIC = b"\x7fELF"
ENTRY = re.compile(r"\((?:RUNPATH|RPATH)\)\s+Library (?:runpath|rpath): \[(.*)\]")


def is_elf(path):
    try:
        with open(path, "rb") as f:
            return f.read(4) == ELF_MAGIC
    except OSError:
        return False


def search_paths(path):
    out = subprocess.run(["readelf", "-d", "-W", path], capture_output=True, text=True, check=False).stdout
    return [m.group(1) for m in ENTRY.finditer(out)]


def bad_elements(value):
    bad = []
    for element in value.split(":"):
        if element == "":
            bad.append("an empty element (the current directory)")
        elif not (element.startswith("/") or element.startswith("$ORIGIN") or element.startswith("${ORIGIN}")):
            bad.append(f'"{element}" (relative to the current directory)')
    return bad


def main(argv):
    if len(argv) < 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    failures = 0
    checked = 0
    for root in argv[1:]:
        for folder, _, files in os.walk(root):
            for name in files:
                path = os.path.join(folder, name)
                if os.path.islink(path) or not is_elf(path):
                    continue
                checked += 1
                for value in search_paths(path):
                    for bad in bad_elements(value):
                        print(f"{path}: search path [{value}] has {bad}")
                        failures += 1
    if checked == 0:
        print("check-runpath: no ELF file found under " + " ".join(argv[1:]), file=sys.stderr)
        return 1
    print(f"check-runpath: {checked} files checked, {failures} bad search path elements")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
