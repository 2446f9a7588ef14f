#!/usr/bin/env python3
"""Reads korvane-list's outputs with strict parsers and prints the text of their names.

read-back.py json FILE        the "file" of every JSON line
read-back.py csv FILE         the "file" and "name" of every row after the header
read-back.py svg FILE...      the title of every SVG document
read-back.py lines FILE       every line of a text (the messages korvane-list wrote on stderr)

Each text is printed as one line of hexadecimal code points separated by spaces ("-" for an
empty text), so that the caller compares characters, never bytes a terminal might change.
A document that does not parse ends the script with status 1 and the parser's complaint.
"""
import csv
import json
import sys
import xml.etree.ElementTree as ElementTree


def code_points(text):
    return " ".join("%x" % ord(c) for c in text) or "-"


def main():
    mode, paths = sys.argv[1], sys.argv[2:]
    out = []
    if mode == "json":
        with open(paths[0], "rb") as f:
            for line in f.read().split(b"\n")[:-1]:
                obj = json.loads(line.decode("utf-8", errors="strict"))
                out.append(code_points(obj["file"]))
    elif mode == "csv":
        with open(paths[0], encoding="utf-8", errors="strict", newline="") as f:
            rows = list(csv.reader(f, strict=True))
        for row in rows[1:]:
            if len(row) != len(rows[0]):
                raise SystemExit("row of %d fields: %r" % (len(row), row))
            out.append(code_points(row[0]))
            out.append(code_points(row[1]))
    elif mode == "svg":
        for path in paths:
            root = ElementTree.parse(path).getroot()
            title = root.find("{http://www.w3.org/2000/svg}title")
            if title is None:
                title = root.find("title")
            out.append(code_points(title.text or ""))
    elif mode == "lines":
        with open(paths[0], "rb") as f:
            text = f.read().decode("utf-8", errors="strict")
        if text and not text.endswith("\n"):
            raise SystemExit("the last line has no line feed: %r" % text[-80:])
        out.extend(code_points(line) for line in text.split("\n")[:-1])
    else:
        raise SystemExit("unknown mode " + mode)
    sys.stdout.write("".join(line + "\n" for line in out))


if __name__ == "__main__":
    main()
