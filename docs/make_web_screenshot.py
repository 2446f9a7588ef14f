#!/usr/bin/python3
"""Makes docs/web-page.png, the page's picture in the README: the page built by
`make web`, opened from disk in headless Chromium, with the first sample open.

    docs/make_web_screenshot.py [build-web/korvane.html] [docs/web-page.png]
"""
import os
import sys

sys.dont_write_bytecode = True
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "web"))
from browser import Browser  # noqa: E402


def main():
    page = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build-web", "korvane.html")
    out = sys.argv[2] if len(sys.argv) > 2 else os.path.join(ROOT, "docs", "web-page.png")
    with Browser(page, width=1000, height=1180) as browser:
        browser.open(os.path.join(ROOT, "samples", "small-coaster.td4"))
        browser.set_elevation("3")
        browser.script("document.activeElement.blur()")
        browser.driver.save_screenshot(out)
    print("wrote " + out)


if __name__ == "__main__":
    main()
