#!/usr/bin/python3
"""Makes the page's pictures in the README: docs/web-page.png, the page built by
`make web` opened from disk in headless Chromium with the first sample open, and
docs/web-collection.png, the samples' folder as a collection, in dark mode.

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
    collection = os.path.join(os.path.dirname(out), "web-collection.png")
    with Browser(page, width=1000, height=900) as browser:
        browser.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {
            "features": [{"name": "prefers-color-scheme", "value": "dark"}]})
        browser.element("folder").send_keys(os.path.join(ROOT, "samples"))
        browser.wait_for(lambda: browser.script(
            "return document.documentElement.dataset.collections"), "the collection")
        browser.script("document.querySelector('#collection tbody tr[aria-rowindex=\"3\"]').click()")
        browser.wait_for(lambda: browser.opens() > 0, "the design")
        browser.script("document.activeElement.blur()")
        browser.driver.save_screenshot(collection)
    print("wrote " + collection)


if __name__ == "__main__":
    main()
