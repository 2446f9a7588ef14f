#!/usr/bin/python3
"""Keeps the page open in headless Chromium for the web benchmark and opens designs in it
on request: for each line "open PATH" on standard input it chooses the file in the page's
file input and answers with the milliseconds the page took from the choice to its first
rows on the screen; "collection DIR" chooses every design of DIR at once and answers with
the milliseconds the page took from the choice until its table was laid out with a row for
every design; "export ID" clicks that
export button and answers with the size of the file it saved; "peak" answers with the
page's peak resident memory in KiB so far; "quit" ends it.

    page_driver.py PAGE
"""
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                "..", "..", "tests", "web"))
from browser import Browser  # noqa: E402


def main():
    with Browser(sys.argv[1]) as browser:
        print("ready", flush=True)
        for line in sys.stdin:
            command, _, path = line.rstrip("\n").partition(" ")
            if command == "quit":
                break
            try:
                if command == "open":
                    browser.open(path)
                    print(browser.script("return document.documentElement.dataset.openMs"),
                          flush=True)
                elif command == "export":
                    _, data = browser.download(path, timeout=600)
                    print(len(data), flush=True)
                elif command == "collection":
                    designs = sorted(os.path.join(path, n) for n in os.listdir(path)
                                     if n.lower().endswith(".td4"))
                    count = lambda: int(browser.script(  # noqa: E731
                        "return Number(document.documentElement.dataset.collections || 0)"))
                    before = count()
                    browser.script("document.getElementById('file').value = ''")
                    browser.element("file").send_keys("\n".join(designs))
                    browser.wait_for(lambda: count() > before, "the collection", 600)
                    print(browser.script("return document.documentElement.dataset.collectionMs"),
                          flush=True)
                elif command == "peak":
                    print(browser.renderer_peak_kb(), flush=True)
                else:
                    print("error unknown command " + command, flush=True)
            except Exception as error:  # the benchmark reports it and stops
                print("error " + " ".join(str(error).split()), flush=True)


if __name__ == "__main__":
    main()
