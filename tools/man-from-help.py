#!/usr/bin/env python3
"""Fills a manual page's command and option lists from the program's own --help.

Usage: tools/man-from-help.py PAGE.md PROGRAM > OUT.md

The line "@COMMANDS-AND-OPTIONS@" in PAGE.md becomes a COMMANDS section (one subsection per
group of commands in `PROGRAM --help`, each command with its one-line description) and an
OPTIONS section (one subsection per "... options:" group). So a command or option added to the
program is in the manual page with the next build, in the program's own words.
"""
import re
import subprocess
import sys

MARKER = "@COMMANDS-AND-OPTIONS@"
# "  -q,--quiet      Print errors only" / "  --link VALUE    tcp:HOST:PORT ..." / "  new    Save ..."
ENTRY = re.compile(r"^  (\S.*?)(?: {2,}(\S.*))?$")
CONTINUATION = re.compile(r"^ {4,}(\S.*)$")


def escape(text):
    # Markdown's own characters, and "--", which would become a dash.
    return re.sub(r"([\\`*_<>\[\]#|-])", r"\\\1", text)


def groups(help_text):
    """[(title, [(name, description)])] for every "Title:" block of entries."""
    result = []
    entries = None
    for line in help_text.splitlines():
        if re.match(r"^\S.*:$", line):
            entries = []
            result.append((line[:-1], entries))
        elif not line.strip() or not line.startswith(" "):
            entries = None
        elif entries is not None:
            if (more := CONTINUATION.match(line)) and entries and len(line) - len(line.lstrip()) > 4:
                name, description = entries[-1]
                entries[-1] = (name, f"{description} {more.group(1)}".strip())
            elif entry := ENTRY.match(line):
                entries.append((entry.group(1).strip(), (entry.group(2) or "").strip()))
    return [(title, entries) for title, entries in result if entries]


def option_term(name):
    """"-h,--help" -> **-h**, **\\--help**; "--link VALUE" -> **\\--link** *VALUE*."""
    flags, _, value = name.partition(" ")
    term = ", ".join("**" + flag.replace("--", "\\--") + "**" for flag in flags.split(","))
    return term + (f" *{escape(value)}*" if value else "")


def section(heading, blocks, term):
    out = [f"# {heading}", ""]
    for title, entries in blocks:
        out += [f"## {escape(title)}", ""]
        for name, description in entries:
            out += [term(name), f":   {escape(description)}", ""]
    return out


def main():
    page, program = sys.argv[1], sys.argv[2]
    help_text = subprocess.run([program, "--help"], check=True, capture_output=True, text=True).stdout
    blocks = groups(help_text)
    options = [b for b in blocks if b[0].lower().endswith("options")]
    commands = [b for b in blocks if b not in options]
    if not commands or not options:
        sys.exit(f"man-from-help: no command or option list in `{program} --help`")
    generated = section("COMMANDS", commands, lambda n: f"**{escape(n)}**")
    generated += section("OPTIONS", options, option_term)
    with open(page, encoding="utf-8") as source:
        text = source.read()
    if MARKER not in text:
        sys.exit(f"man-from-help: {page} has no line {MARKER}")
    sys.stdout.write(text.replace(MARKER, "\n".join(generated).rstrip()))


if __name__ == "__main__":
    main()
