#!/usr/bin/env python3
"""Puts the page together: one HTML file holding its style, the compiled core, the
module's bytes and the page's script, with a Content-Security-Policy that lets exactly
that one script run and forbids every connection.

The module's bytes go in as base64 and are handed to the module at start, so it never
fetches anything, not even a data: URL.
"""
import argparse
import base64
import hashlib
import sys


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
    for name in ("template", "style", "script", "module", "wasm", "output"):
        parser.add_argument("--" + name, required=True)
    args = parser.parse_args()

    def read(path):
        with open(path, encoding="utf-8") as f:
            return f.read()

    with open(args.wasm, "rb") as f:
        wasm = base64.b64encode(f.read()).decode("ascii")
    script = "\n".join([
        read(args.module).strip(),
        f'var KORVANE_CORE_BYTES = "{wasm}";',
        read(args.script).strip(),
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
