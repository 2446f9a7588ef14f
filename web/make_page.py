#!/usr/bin/env python3
"""Puts the page together: one HTML file holding its style, the compiled core, the
module's bytes and the page's script, with a Content-Security-Policy that lets exactly
that one script run and forbids every connection.

The page's script is its files joined in one function, after the values it shares with
the core: the enumerations and integer constants of the core's headers given, written
as JavaScript, so that no number is copied by hand.

The module's bytes go in as base64 and are handed to the module at start, so it never
fetches anything, not even a data: URL.
"""
import argparse
import base64
import hashlib
import json
import re
import sys
import xml.etree.ElementTree as ET

# The contexts of the translation files that the page shows: its own texts and the core's.
PAGE_CONTEXTS = ("Page", "Messages")


def translations(ts_files):
    """{language: {context: {English: translation}}} of the finished translations."""
    table = {}
    for path in ts_files:
        root = ET.parse(path).getroot()
        language = root.get("language", "").split("_")[0]
        if not language:
            sys.exit(f"make_page.py: {path} names no language")
        contexts = table.setdefault(language, {})
        for context in root.iter("context"):
            name = context.findtext("name")
            if name not in PAGE_CONTEXTS:
                continue
            for message in context.iter("message"):
                translation = message.find("translation")
                if translation is None or translation.get("type") in ("unfinished", "obsolete", "vanished"):
                    continue
                if translation.text:
                    contexts.setdefault(name, {})[message.findtext("source")] = translation.text
    return table


ENUM = re.compile(r"^enum\s+(?:class\s+)?(\w+)\s*(?::\s*[\w:]+\s*)?\{(.*?)\};", re.M | re.S)
CONSTANT = re.compile(r"^(?:inline\s+)?constexpr\s+(?:std::)?u?int\w*\s+(k\w+)\s*=\s*([^;]+);", re.M)
COMMENT = re.compile(r"//[^\n]*|/\*.*?\*/", re.S)


def integer(text, where):
    text = text.strip()
    if not re.fullmatch(r"-?(0x[0-9a-fA-F]+|[0-9]+)", text):
        sys.exit(f"make_page.py: {where}: {text!r} is not an integer the page can take")
    return int(text, 0)


def shared_values(headers):
    """JavaScript for the enumerations (as frozen objects of their members) and the integer
    constants at namespace scope of the headers, in the order they stand."""
    lines = []
    for path in headers:
        with open(path, encoding="utf-8") as f:
            source = COMMENT.sub("", f.read())
        for name, value in CONSTANT.findall(source):
            lines.append(f"const {name} = {integer(value, path + ': ' + name)};")
        for name, body in ENUM.findall(source):
            members = []
            value = -1
            for member in filter(None, (m.strip() for m in body.split(","))):
                key, _, given = member.partition("=")
                value = integer(given, f"{path}: {name}") if given else value + 1
                members.append(f"{key.strip()}: {value}")
            lines.append(f"const {name} = Object.freeze({{ {', '.join(members)} }});")
    return "\n".join(lines)


def policy(script):
    digest = base64.b64encode(hashlib.sha256(script.encode("utf-8")).digest()).decode("ascii")
    # Styles may stand inline (the profile picture carries its own); they cannot fetch
    # anything since images, fonts and every connection are refused.
    return "; ".join([
        "default-src 'none'",
        f"script-src 'sha256-{digest}' 'wasm-unsafe-eval'",
        "style-src 'unsafe-inline'",
        "img-src data:",
        "connect-src 'none'",
        "form-action 'none'",
        "base-uri 'none'",
    ])


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    for name in ("template", "style", "texts", "module", "wasm", "output"):
        parser.add_argument("--" + name, required=True)
    parser.add_argument("--scripts", nargs="+", required=True,
                        help="the page's script files, joined in this order")
    parser.add_argument("--shared", nargs="*", default=[],
                        help="the core's headers whose values the page's script uses")
    parser.add_argument("--translations", nargs="*", default=[],
                        help="the window's .ts files, whose page and core texts the page shows")
    args = parser.parse_args()

    def read(path):
        with open(path, encoding="utf-8") as f:
            return f.read()

    with open(args.wasm, "rb") as f:
        wasm = base64.b64encode(f.read()).decode("ascii")
    script = "\n".join([
        read(args.module).strip(),
        f'var KORVANE_CORE_BYTES = "{wasm}";',
        "var KORVANE_TRANSLATIONS = " +
        json.dumps(translations(args.translations), sort_keys=True, ensure_ascii=True) + ";",
        read(args.texts).strip(),
        "(function () {",
        "'use strict';",
        shared_values(args.shared),
        *(read(path).strip() for path in args.scripts),
        "})();",
    ])
    if "</script" in script.lower():
        sys.exit("make_page.py: the script may not contain '</script'")
    page = read(args.template)
    for mark, text in (("@STYLE@", read(args.style).strip()), ("@SCRIPT@", script),
                       ("@CSP@", policy(script))):
        if page.count(mark) != 1:
            sys.exit(f"make_page.py: {args.template} must hold {mark} once")
        head, tail = page.split(mark)
        page = head + text + tail
    with open(args.output, "w", encoding="utf-8", newline="\n") as f:
        f.write(page)


if __name__ == "__main__":
    main()
