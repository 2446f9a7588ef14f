#!/usr/bin/python3
"""Keeps the page open in headless Chromium for the web benchmark and opens designs in it
on request: for each line "open PATH" on standard input it chooses the file in the page's
file input and answers with the milliseconds the page took from the choice to its first
rows on the screen; "collection DIR" chooses the folder DIR and answers with the
milliseconds the page took from the choice until its table was laid out with its designs;
"floor DIR" chooses it in floor.html, in a browser of its own, which only reads every file
and lays out the rows in view: what the browser itself spends; "longest" answers with the
longest task of the page over 50 ms since the last time it was asked (0 for none);
"export ID" clicks that export button and answers with the size of the file it saved;
"peak" answers with the page's peak resident memory in KiB so far; "quit" ends it.

    page_driver.py PAGE
"""
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                "..", "..", "tests", "web"))
from browser import Browser  # noqa: E402


FLOOR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "floor.html")
# Keeps the longest task of the page's own: those the browser reports as long that start
# after a choice's change event, and the page's handling of the event itself. The task
# that ends with the event is the browser's own: it lists the chosen folder's files.
WATCH_TASKS = """if (!window.korvaneLongest) {
    const watch = window.korvaneLongest = { ms: 0, since: Infinity, at: 0 };
    window.addEventListener('change', () => {
        watch.at = performance.now();
        watch.since = Math.min(watch.since, watch.at);
    }, true);
    window.addEventListener('change', () => {
        watch.ms = Math.max(watch.ms, performance.now() - watch.at);
    });
    new PerformanceObserver((list) => {
        for (const e of list.getEntries())
            if (e.startTime >= watch.since)
                watch.ms = Math.max(watch.ms, e.duration);
    }).observe({ type: 'longtask', buffered: true });
}"""


def choose_folder(browser, folder):
    """The page's milliseconds from choosing the folder to its table laid out."""
    count = lambda: int(browser.script(  # noqa: E731
        "return Number(document.documentElement.dataset.collections || 0)"))
    before = count()
    browser.script("document.getElementById('folder').value = ''")
    browser.element("folder").send_keys(folder)
    browser.wait_for(lambda: count() > before, "the collection", 1800)
    return browser.script("return document.documentElement.dataset.collectionMs")


def main():
    floor = None
    with Browser(sys.argv[1]) as browser:
        browser.script(WATCH_TASKS)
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
                    # A download the browser cannot store is a message on the page.
                    _, data = browser.download(path, timeout=600, failed=lambda: " ".join(
                        m["text"] for m in browser.messages() if not m["notice"]))
                    print(len(data), flush=True)
                elif command == "collection":
                    print(choose_folder(browser, path), flush=True)
                elif command == "floor":
                    if floor is None:
                        floor = Browser(FLOOR)
                        floor.script(WATCH_TASKS)
                    print(choose_folder(floor, path), flush=True)
                elif command in ("longest", "floor-longest"):
                    print((floor if command == "floor-longest" else browser).script(
                        """const watch = window.korvaneLongest, ms = watch.ms;
                        watch.ms = 0; watch.since = Infinity; return ms;"""), flush=True)
                elif command == "peak":
                    print(browser.renderer_peak_kb(), flush=True)
                else:
                    print("error unknown command " + command, flush=True)
            except Exception as error:  # the benchmark reports it and stops
                print("error " + " ".join(str(error).split()), flush=True)
    if floor is not None:
        floor.close()


if __name__ == "__main__":
    main()
