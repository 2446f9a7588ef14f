"""The page in a real browser, opened from disk: every sample and a set of random designs
through the file input, starting elevations taken and refused, the export compared byte
for byte with korvane-list, broken files and a checksum mismatch, keyboard use, dark mode,
a phone's width, and a network log that stays empty.

    test_page.py --page build-web/korvane.html --lister build/cli/korvane-list \\
        --designs DIR --samples samples
"""
import argparse
import base64
import glob
import http.server
import json
import os
import re
import subprocess
import sys
import tempfile
import threading
import unittest
from xml.etree import ElementTree

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import Browser, private_environment  # noqa: E402
from selenium.webdriver.common.action_chains import ActionChains  # noqa: E402
from selenium.webdriver.common.keys import Keys  # noqa: E402

ARGS = None
# The status by which the script tells ctest that it skipped (SKIP_RETURN_CODE).
SKIP_STATUS = 77


def lister(*args, cwd=None):
    """korvane-list with a private HOME: (status, stdout bytes, stderr text)."""
    with tempfile.TemporaryDirectory(prefix="korvane-lister-") as scratch:
        run = subprocess.run([os.path.abspath(ARGS.lister), *args], capture_output=True,
                             env=private_environment(scratch), timeout=120, cwd=cwd)
    return run.returncode, run.stdout, run.stderr.decode("utf-8", "replace")


def output_of(path, elevation, form):
    """What `korvane-list --format=FORM -e N -o OUT NAME` writes, run in the design's folder
    so that the name it gives the design is the file name, as the page's is."""
    with tempfile.TemporaryDirectory(prefix="korvane-export-") as scratch:
        out = os.path.join(scratch, "out")
        status, _, err = lister("--format=" + form, "-e", str(elevation), "-o", out,
                                os.path.basename(path), cwd=os.path.dirname(path))
        if status != 0:
            raise AssertionError(f"korvane-list --format={form} failed on {path}: {err}")
        with open(out, "rb") as f:
            return f.read()


def export_of(path, elevation):
    """What `korvane-list -e N -o OUT` writes for the design."""
    with tempfile.TemporaryDirectory(prefix="korvane-export-") as scratch:
        out = os.path.join(scratch, "out.txt")
        status, _, err = lister("-e", str(elevation), "-o", out, path)
        if status != 0:
            raise AssertionError(f"korvane-list failed on {path}: {err}")
        with open(out, "rb") as f:
            return f.read()


def listing_lines(export):
    """The numbered lines of an export, after the header and its empty line."""
    lines = export.decode("utf-8").split("\r\n")
    body = lines[lines.index("") + 1:] if "" in lines else []
    return [line for line in body if line]


def header_values(export):
    values = {}
    for line in export.decode("utf-8").split("\r\n"):
        if ":\t" in line:
            key, value = line.split(":\t", 1)
            values.setdefault(key, value)
    return values


def lister_messages(path):
    """The messages korvane-list gives for the file, without its 'korvane-list: FILE: '."""
    status, _, err = lister(path)
    prefix = f"korvane-list: {path}: "
    return status, [line[len(prefix):] for line in err.splitlines() if line.startswith(prefix)]


def words(text):
    return " ".join(text.split())


class PageTest(unittest.TestCase):
    browser = None

    @classmethod
    def setUpClass(cls):
        cls.browser = Browser(ARGS.page)

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()

    def setUp(self):
        self.browser.set_elevation("1")

    def assertShowsListing(self, path, elevation):
        """The page shows the design as korvane-list lists it, and exports the same bytes."""
        b = self.browser
        expected = export_of(path, elevation)
        header = header_values(expected)
        lines = listing_lines(expected)
        name = os.path.basename(path)
        if "Ride Type" in header:
            self.assertEqual(b.text("file-name"), name)
            self.assertEqual(b.text("ride-type"), header["Ride Type"])
            self.assertEqual(b.text("vehicle-type"), header["Vehicle Type"])
            self.assertEqual(b.text("op-mode"), header["Operating Mode"])
            self.assertRegex(b.text("segments-label"), r"^Track segments \(\d+ total\):$")
        else:
            self.assertEqual(b.text("ride-type"), "<No file loaded>")
        shown = b.visible_lines()
        self.assertGreaterEqual(len(shown), min(len(lines), 5))
        self.assertEqual(shown, lines[:len(shown)])
        set_size = b.script("""const row = document.querySelector('#track-list-rows .row');
            return row && !row.hidden ? Number(row.getAttribute('aria-setsize')) : 0;""")
        self.assertEqual(set_size, len(lines))
        segments = int(re.search(r"\d+", b.text("segments-label") + " 0").group())
        if segments == 0:
            self.assertFalse(b.element("export").is_enabled())
            return
        saved, data = b.download("export")
        self.assertEqual(saved, re.sub(r"\.td4$", "", name, flags=re.I) + ".txt")
        self.assertEqual(data, expected)

    def test_samples_and_random_designs_show_and_export_as_the_lister_does(self):
        designs = sorted(glob.glob(os.path.join(ARGS.samples, "*.td4")))
        designs += sorted(glob.glob(os.path.join(ARGS.designs, "random-*.td4")))
        self.assertGreater(len(designs), 10)
        for path in designs:
            with self.subTest(design=os.path.basename(path)):
                self.browser.open(path)
                self.assertEqual(self.browser.messages(), [])
                self.assertShowsListing(path, 1)

    def test_elevations_taken_relist_and_refused_ones_change_nothing(self):
        b = self.browser
        sample = os.path.join(ARGS.samples, "small-coaster.td4")
        b.open(sample)
        cases = [
            ("61", 61, None),
            ("0", 61, "Please enter an integer between 1 and 61."),
            ("62", 61, "Please enter an integer between 1 and 61."),
            ("-3", 61, "Please enter an integer between 1 and 61."),
            (" 7\t", 7, None),
            ("", 7, "Please enter an integer."),
            ("twelve", 7, "Please enter an integer."),
            ("5a", 7, "Please enter an integer."),
            ("99999999999", 7, "Please enter an integer between 1 and 61."),
            ("+30", 30, None),
            ("1", 1, None),
        ]
        for typed, in_force, refusal in cases:
            with self.subTest(typed=typed):
                b.set_elevation(typed)
                texts = [m["text"] for m in b.messages()]
                if refusal:
                    self.assertEqual(len(texts), 1)
                    self.assertIn(refusal, texts[0])
                    self.assertEqual(b.script("return document.activeElement.id"), "elevation")
                else:
                    self.assertEqual(texts, [])
                    self.assertEqual(b.element("elevation").get_attribute("value"),
                                     str(in_force))
                self.assertShowsListing(sample, in_force)

    def test_arrow_keys_step_the_elevation_within_its_range(self):
        b = self.browser
        sample = os.path.join(ARGS.samples, "small-coaster.td4")
        b.open(sample)
        field = b.element("elevation")
        field.send_keys(Keys.ARROW_UP)
        self.assertEqual(field.get_attribute("value"), "2")
        field.send_keys(Keys.ARROW_DOWN * 3)  # stops at 1
        self.assertEqual(field.get_attribute("value"), "1")
        b.set_elevation("60")
        field.send_keys(Keys.ARROW_UP * 3)  # stops at 61
        self.assertEqual(field.get_attribute("value"), "61")
        self.assertShowsListing(sample, 61)

    def test_an_elevation_chosen_first_applies_to_the_next_design(self):
        b = self.browser
        b.set_elevation("12")
        path = os.path.join(ARGS.samples, "station-rotated.td4")
        b.open(path)
        self.assertShowsListing(path, 12)

    def test_broken_and_hostile_files_show_the_cores_message(self):
        b = self.browser
        for path in sorted(glob.glob(os.path.join(ARGS.designs, "hostile-*.td4"))):
            with self.subTest(design=os.path.basename(path)):
                sample = os.path.join(ARGS.samples, "small-coaster.td4")
                b.open(sample)
                status, expected = lister_messages(path)
                b.open(path)
                shown = b.messages()
                if os.path.basename(path) == "hostile-EmptyFile.td4":
                    # A 0-byte file opens as an empty document without a word, as in the
                    # window; only the lister refuses it.
                    self.assertEqual((status, expected), (1, ["empty file"]))
                    self.assertEqual(shown, [])
                    continue
                self.assertEqual([words(m["text"]) for m in shown], [words(e) for e in expected])
                if status != 0:
                    # A failure names the file, and nothing of the design before stays.
                    self.assertEqual([(m["notice"], m["title"]) for m in shown],
                                     [(False, os.path.basename(path))] * len(expected))
                    self.assertEqual(b.text("file-name"), "")
                    self.assertEqual(b.text("ride-type"), "<No file loaded>")
                    self.assertEqual(b.visible_lines(), [])
                    self.assertFalse(b.element("export").is_enabled())
                else:
                    self.assertEqual([(m["notice"], m["title"]) for m in shown],
                                     [(True, "Debug Message (non-fatal error)")] * len(expected))
                    self.assertShowsListing(path, 1)

    def test_a_checksum_mismatch_is_a_notice_above_the_listing(self):
        b = self.browser
        path = os.path.join(ARGS.designs, "hostile-WrongTrailerStillLists.td4")
        b.open(path)
        shown = b.messages()
        self.assertEqual(len(shown), 1)
        self.assertTrue(shown[0]["notice"])
        self.assertIn("Checksum calculation failed.", shown[0]["text"])
        self.assertIn("Expected = 0x12345678", shown[0]["text"])
        above = b.script("""const m = document.getElementById('message');
            const l = document.getElementById('track-list');
            return m.getBoundingClientRect().bottom <= l.getBoundingClientRect().top;""")
        self.assertTrue(above)
        self.assertShowsListing(path, 1)

    def test_a_design_dropped_on_the_page_opens(self):
        b = self.browser
        path = os.path.join(ARGS.samples, "station-rotated.td4")
        with open(path, "rb") as f:
            data = base64.b64encode(f.read()).decode("ascii")
        before = b.opens()
        b.script("""const bytes = Uint8Array.from(atob(arguments[0]), c => c.charCodeAt(0));
            const transfer = new DataTransfer();
            transfer.items.add(new File([bytes], arguments[1]));
            const target = document.getElementById('track-list');
            for (const type of ['dragenter', 'dragover', 'drop'])
                target.dispatchEvent(new DragEvent(type, {
                    dataTransfer: transfer, bubbles: true, cancelable: true}));""",
                 data, os.path.basename(path))
        b.wait_for(lambda: b.opens() > before, "the dropped design")
        self.assertTrue(b.script("return document.getElementById('drop-overlay').hidden"))
        self.assertShowsListing(path, 1)

    def test_the_profile_follows_the_design_and_downloads_as_the_listers_svg(self):
        b = self.browser
        if b.script("return document.getElementById('export-svg').hidden"):
            self.assertTrue(b.script("return document.getElementById('profile').hidden"))
            self.skipTest("this build of the page has no profile")
        path = os.path.join(ARGS.samples, "small-coaster.td4")
        b.open(path)
        for elevation in ("1", "50"):
            b.set_elevation(elevation)
            b.wait_for(lambda: b.element("export-svg").is_enabled(), "the profile")
            self.assertFalse(b.script("return document.getElementById('profile').hidden"))
            self.assertEqual(b.script(
                "return document.querySelectorAll('#profile-picture > svg').length"), 1)
            name, data = b.download("export-svg")
            self.assertEqual(name, "small-coaster.svg")
            self.assertEqual(data, output_of(path, elevation, "svg"))
            root = ElementTree.fromstring(data)
            self.assertEqual(root.tag, "{http://www.w3.org/2000/svg}svg")
        # A design without segment lines has no picture.
        b.open(os.path.join(ARGS.samples, "hedge-maze.td4"))
        b.script("return new Promise(r => setTimeout(r, 100))")
        self.assertTrue(b.script("return document.getElementById('profile').hidden"))
        self.assertFalse(b.element("export-svg").is_enabled())

    def test_the_json_download_is_the_listers_json(self):
        b = self.browser
        if b.script("return document.getElementById('export-json').hidden"):
            self.skipTest("this build of the page has no JSON")
        designs = [os.path.join(ARGS.samples, "small-coaster.td4"),
                   os.path.join(ARGS.samples, "hedge-maze.td4"),
                   os.path.join(ARGS.designs, "hostile-WrongTrailerStillLists.td4"),
                   os.path.join(ARGS.designs, "hostile-EmptyFile.td4")]
        for path in designs:
            with self.subTest(design=os.path.basename(path)):
                b.open(path)
                b.set_elevation("9")
                name, data = b.download("export-json")
                self.assertEqual(name, os.path.basename(path)[:-4] + ".json")
                if os.path.basename(path) == "hostile-EmptyFile.td4":
                    # The empty document's object, which the lister no longer writes: it
                    # refuses a 0-byte file.
                    self.assertEqual(data, b'{"file":"hostile-EmptyFile.td4",'
                                     b'"name":"hostile-EmptyFile.td4","checksum":null,'
                                     b'"ride_type":null,"vehicle_type":null,'
                                     b'"operating_mode":null,"start_elevation":9,'
                                     b'"segment_count":0,"lines":[],"summary":null}\n')
                    continue
                self.assertEqual(data, output_of(path, 9, "json"))
                design = json.loads(data.decode("utf-8"))
                self.assertEqual(design["start_elevation"], 9)

    def test_keyboard_alone_reaches_every_control_in_order(self):
        b = self.browser
        b.open(os.path.join(ARGS.samples, "small-coaster.td4"))
        b.script("document.getElementById('file').focus()")
        order = ["file"]
        for _ in range(7):
            ActionChains(b.driver).send_keys(Keys.TAB).perform()
            order.append(b.script("return document.activeElement.id"))
        expected = [i for i in ("file", "elevation", "set-elevation", "export", "export-json",
                                "export-svg", "track-list")
                    if b.script("const e = document.getElementById(arguments[0]);"
                                "return !e.hidden && !e.disabled;", i)]
        self.assertEqual(order[:len(expected)], expected)
        # In the list, End goes to the last line and Home back to the first.
        listbox = b.element("track-list")
        listbox.send_keys(Keys.END)
        last = b.script("""return document.getElementById(
            document.getElementById('track-list').getAttribute('aria-activedescendant')).title""")
        expected_lines = listing_lines(export_of(os.path.join(ARGS.samples,
                                                              "small-coaster.td4"), 1))
        self.assertEqual(last, expected_lines[-1])
        self.assertEqual(b.visible_lines()[-1], expected_lines[-1])
        listbox.send_keys(Keys.HOME)
        self.assertEqual(b.visible_lines()[0], expected_lines[0])

    def test_follows_dark_mode_and_fits_a_phone(self):
        b = self.browser
        b.open(os.path.join(ARGS.samples, "small-coaster.td4"))

        def background():
            rgb = b.script("return getComputedStyle(document.body).backgroundColor")
            return [int(v) for v in re.findall(r"\d+", rgb)[:3]]
        try:
            b.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {
                "features": [{"name": "prefers-color-scheme", "value": "dark"}]})
            self.assertLess(max(background()), 64)
            b.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {
                "features": [{"name": "prefers-color-scheme", "value": "light"}]})
            self.assertGreater(min(background()), 192)
            b.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
                "width": 360, "height": 740, "deviceScaleFactor": 2, "mobile": True})
            overflow = b.script("return document.documentElement.scrollWidth"
                                " - document.documentElement.clientWidth")
            self.assertLessEqual(overflow, 0)
            self.assertGreater(len(b.visible_lines()), 3)
        finally:
            b.driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})
            b.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {"features": []})

    def test_a_million_lines_draw_only_the_rows_in_view(self):
        b = self.browser
        path = os.path.join(ARGS.designs, "long.td4")
        b.open(path)
        lines = listing_lines(export_of(path, 1))
        self.assertEqual(len(lines), 1000000)
        self.assertEqual(b.text("segments-label"), "Track segments (1000000 total):")

        def rows_match():
            rows = b.script("""return Array.from(document.querySelectorAll(
                '#track-list-rows .row')).filter(r => r.getClientRects().length > 0).map(r =>
                [Number(r.getAttribute('aria-posinset')), r.title]);""")
            self.assertGreater(len(rows), 5)
            for position, title in rows:
                self.assertEqual(title, lines[position - 1])
            return [p for p, _ in rows]
        self.assertEqual(rows_match()[0], 1)
        drawn = b.script("return document.querySelectorAll('#track-list-rows .row').length")
        self.assertLess(drawn, 80)
        # Anywhere on the scroll bar, the rows drawn are the lines at that place.
        for fraction in (0.25, 0.5, 0.999):
            b.script("""const list = document.getElementById('track-list');
                list.scrollTop = arguments[0] * (list.scrollHeight - list.clientHeight);
                list.dispatchEvent(new Event('scroll'));""", fraction)
            b.script("return new Promise(r => requestAnimationFrame(() => r()))")
            first = rows_match()[0]
            self.assertAlmostEqual(first / len(lines), fraction, delta=0.01)
        b.element("track-list").send_keys(Keys.END)
        self.assertEqual(rows_match()[-1], len(lines))
        self.assertEqual(b.script("return document.querySelectorAll('#track-list-rows .row')"
                                  ".length"), drawn)

    def test_zz_no_request_leaves_the_page_and_nothing_was_refused(self):
        # Runs last (tests run in name order), over everything the others did.
        b = self.browser
        self.assertEqual(b.requests(), [])
        problems = [e for e in b.console if e.get("level") in ("SEVERE", "WARNING")]
        self.assertEqual(problems, [])
        policy = b.script("""return document.querySelector(
            'meta[http-equiv="Content-Security-Policy"]').content""")
        self.assertIn("default-src 'none'", policy)
        self.assertIn("connect-src 'none'", policy)
        # A connection that a script in the page tries is stopped by the policy before
        # anything is sent.
        refused = b.driver.execute_async_script("""const done = arguments[0];
            document.addEventListener('securitypolicyviolation',
                (e) => done(e.effectiveDirective), { once: true });
            fetch('http://127.0.0.1:9/').catch(() => {});""")
        self.assertEqual(refused, "connect-src")
        self.assertEqual(b.requests(), [])


class ServedPageTest(unittest.TestCase):
    """The same file served by a static web server on this machine's loopback address."""

    def test_served_from_a_static_host_it_asks_for_nothing_more(self):
        folder = os.path.dirname(os.path.abspath(ARGS.page))

        class Quiet(http.server.SimpleHTTPRequestHandler):
            def __init__(self, *args, **kwargs):
                super().__init__(*args, directory=folder, **kwargs)

            def log_message(self, *args):
                pass
        server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Quiet)
        thread = threading.Thread(target=server.serve_forever, daemon=True)
        thread.start()
        try:
            url = f"http://127.0.0.1:{server.server_address[1]}/" + os.path.basename(ARGS.page)
            with Browser(ARGS.page, url=url) as b:
                path = os.path.join(ARGS.samples, "small-coaster.td4")
                b.open(path)
                self.assertEqual(b.visible_lines()[:3], listing_lines(export_of(path, 1))[:3])
                _, data = b.download("export")
                self.assertEqual(data, export_of(path, 1))
                self.assertEqual(b.requests(), [])
        finally:
            server.shutdown()
            server.server_close()


def main():
    global ARGS
    parser = argparse.ArgumentParser()
    parser.add_argument("--page", required=True)
    parser.add_argument("--lister", required=True)
    parser.add_argument("--designs", required=True)
    parser.add_argument("--samples", required=True)
    ARGS, rest = parser.parse_known_args()
    if not os.path.isfile(ARGS.page):
        # A build without the page (no `make web`) has nothing to open: ctest shows the
        # test as skipped, with this note, rather than failed.
        print(f"skipped: no page at {ARGS.page}; `make web` builds it", flush=True)
        sys.exit(SKIP_STATUS)
    unittest.main(argv=[sys.argv[0], *rest], verbosity=2)


if __name__ == "__main__":
    main()
