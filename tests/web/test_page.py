"""The page in a real browser, opened from disk: every sample and a set of random designs
through the file input, starting elevations taken and refused, the export compared byte
for byte with korvane-list, broken files and a checksum mismatch, keyboard use, dark mode,
a phone's width, and a network log that stays empty.

    test_page.py --page build-web/korvane.html --lister build/cli/korvane-list \\
        --designs DIR --samples samples
"""
import argparse
import base64
import csv
import glob
import io
import shutil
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
        # After every test of the class: a failure here fails the run.
        try:
            cls().check_no_request_left_the_page_and_nothing_was_refused()
        finally:
            cls.browser.close()

    def setUp(self):
        self.browser.set_elevation("1")

    def check_no_request_left_the_page_and_nothing_was_refused(self):
        """Over everything the class's tests did, in whatever order they ran."""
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

    def assertShowsListing(self, path, elevation, export=True):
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
        if not export:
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
                # While the field holds a refused text nothing is exported.
                self.assertShowsListing(sample, in_force, export=refusal is None)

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

    def test_a_typed_elevation_counts_once_it_settles_or_the_field_is_left(self):
        b = self.browser
        sample = os.path.join(ARGS.samples, "small-coaster.td4")
        b.open(sample)

        def listing_at(elevation):
            lines = listing_lines(export_of(sample, elevation))
            return lambda: b.visible_lines()[:3] == lines[:3]
        # Left with Tab, with a click on an export, or just left to settle: each counts.
        b.type_elevation("20")
        ActionChains(b.driver).send_keys(Keys.TAB).perform()
        b.wait_for(listing_at(20), "the listing from 20 after Tab")
        b.type_elevation("33")
        self.assertEqual(b.download("export")[1], export_of(sample, 33))
        b.type_elevation("44")
        self.assertEqual(b.download("export-json")[1], output_of(sample, 44, "json"))
        b.type_elevation("45")
        b.wait_for(listing_at(45), "the listing from 45 once the typing settles")
        self.assertEqual(b.script("return document.activeElement.id"), "elevation")
        self.assertEqual(b.messages(), [])

        # A refused text says why and keeps the focus, whether the field is left by Tab or by
        # a click on an export, which then makes no file; the listing stays at 45.
        for leave in ("tab", "export", "export-svg"):
            with self.subTest(leave=leave):
                b.type_elevation("70")
                if leave == "tab":
                    ActionChains(b.driver).send_keys(Keys.TAB).perform()
                else:
                    b.element(leave).click()
                b.wait_for(lambda: b.messages(), "the refusal")
                self.assertEqual([m["text"] for m in b.messages()],
                                 ["Please enter an integer between 1 and 61."])
                b.wait_for(lambda: b.script("return document.activeElement.id") == "elevation",
                           "the focus back in the field")
                self.assertTrue(listing_at(45)())
        # The next export is the only file made, from the value put right.
        b.type_elevation("46")
        self.assertEqual(b.download("export")[1], export_of(sample, 46))
        self.assertEqual(b.messages(), [])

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
                    self.assertEqual(b.text("file-name"), os.path.basename(path))
                    self.assertEqual(b.text("ride-type"), "<No file loaded>")
                    self.assertEqual(b.visible_lines(), [])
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

    def test_a_file_the_browser_cannot_read_gets_the_cores_message_and_keeps_the_design(self):
        b = self.browser
        sample = os.path.join(ARGS.samples, "small-coaster.td4")
        b.open(sample)
        path = os.path.join(ARGS.samples, "station-rotated.td4")
        # The browser's reading fails as it does for a file removed or locked after its choice.
        b.script("""window.keptArrayBuffer = Blob.prototype.arrayBuffer;
            Blob.prototype.arrayBuffer = () => Promise.reject(new DOMException(
                'The requested file could not be read.', 'NotReadableError'));""")
        try:
            b.open(path)
        finally:
            b.script("Blob.prototype.arrayBuffer = window.keptArrayBuffer")
        self.assertEqual(b.messages(), [{
            "notice": False, "title": "station-rotated.td4",
            "text": "Cannot read station-rotated.td4.\nThe requested file could not be read."}])
        self.assertEqual(b.text("file-name"), "small-coaster.td4")
        self.assertShowsListing(sample, 1)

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

        # A note says so for as long as the design is shown, whatever else is said meanwhile.
        def note():
            return b.script("""const n = document.getElementById('checksum-note');
                return n.getClientRects().length > 0 ? n.textContent : null;""")
        self.assertIn("checksum", note().lower())
        b.set_elevation("0")
        b.set_elevation("12")
        self.assertIn("checksum", note().lower())
        for other in ("small-coaster.td4", "hostile-WrongTrailerStillLists.td4",
                      "hostile-EmptyFile.td4", "hostile-WrongTrailerStillLists.td4",
                      "hostile-OneByte.td4"):
            with self.subTest(other=other):
                folder = ARGS.samples if other == "small-coaster.td4" else ARGS.designs
                b.open(os.path.join(folder, other))
                if other == "hostile-WrongTrailerStillLists.td4":
                    self.assertIn("checksum", note().lower())
                else:
                    self.assertIsNone(note())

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
        # The picture follows the rows: until then the last design's stays.
        b.wait_for(lambda: b.script("return document.getElementById('profile').hidden"),
                   "the last design's picture to go")
        self.assertFalse(b.element("export-svg").is_enabled())

    def test_the_figures_are_the_listers_summary(self):
        b = self.browser
        designs = sorted(glob.glob(os.path.join(ARGS.samples, "*.td4")))
        designs += sorted(glob.glob(os.path.join(ARGS.designs, "random-*.td4")))[:4]

        def shown():
            return b.script("""return Array.from(document.querySelectorAll(
                '#figures [data-figure]')).filter(e => e.getClientRects().length > 0).map(e =>
                [e.dataset.figure, e.textContent, e.previousElementSibling.textContent]);""")
        for path in designs:
            for elevation in (1, 40):
                with self.subTest(design=os.path.basename(path), elevation=elevation):
                    b.open(path)
                    b.set_elevation(str(elevation))
                    summary = json.loads(output_of(path, elevation, "json"))["summary"]
                    if summary is None:  # no segment lines: no figures
                        b.wait_for(lambda: b.script("return document.getElementById("
                                                    "'figures-section').hidden"), "no figures")
                        continue
                    expected = {key: ("yes" if value else "no") if isinstance(value, bool)
                                else str(value) for key, value in summary.items()}
                    b.wait_for(lambda: {k: v for k, v, _ in shown()} == expected,
                               "the figures of " + os.path.basename(path))
                    for key, _, label in shown():
                        self.assertRegex(label, r"^[A-Z][a-z]+( [a-z]+)*$", key)

    def test_each_figure_is_shown_under_its_own_name(self):
        # The numbers worked out by hand beside the designs (tests/support/ExampleDesigns.h).
        cases = [
            ("figures-rise-and-fall.td4", 10, {
                "lines": "13", "lowest": "5", "highest": "18", "above_start": "8",
                "below_start": "5", "climb": "11", "descent": "15", "drops": "3",
                "largest_drop": "8", "ends_at_start": "no", "too_high_segments": "0",
                "too_low_segments": "0", "station_segments": "2", "chain_lift_segments": "2",
                "brake_segments": "1", "booster_segments": "1"}),
            ("figures-dip.td4", 3, {
                "lines": "6", "lowest": "-1", "highest": "9", "above_start": "6",
                "below_start": "4", "climb": "10", "descent": "10", "drops": "2",
                "largest_drop": "6", "ends_at_start": "yes", "too_high_segments": "0",
                "too_low_segments": "4", "station_segments": "0", "chain_lift_segments": "2",
                "brake_segments": "0", "booster_segments": "0"}),
        ]
        b = self.browser

        def shown():
            return b.script("""return Object.fromEntries(Array.from(document.querySelectorAll(
                '#figures [data-figure]')).map(e => [e.dataset.figure, e.textContent]));""")
        for name, elevation, expected in cases:
            with self.subTest(design=name):
                b.open(os.path.join(ARGS.designs, name))
                b.set_elevation(str(elevation))
                # Lowest depends on the elevation alone: once it is shown, so are the others.
                b.wait_for(lambda: shown().get("lowest") == expected["lowest"],
                           "the figures of " + name + " from " + str(elevation))
                self.assertEqual(shown(), expected)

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
        for _ in range(10):
            ActionChains(b.driver).send_keys(Keys.TAB).perform()
            order.append(b.script("return document.activeElement.id"))
        expected = [i for i in ("file", "folder", "elevation", "set-elevation", "export",
                                "export-json", "export-svg", "collection-filter", "export-csv",
                                "track-list")
                    if b.script("const e = document.getElementById(arguments[0]);"
                                "return e.getClientRects().length > 0 && !e.disabled;", i)]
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
        # From 61 the track leaves the band: the picture has its red.
        b.set_elevation("61")

        def background():
            rgb = b.script("return getComputedStyle(document.body).backgroundColor")
            return [int(v) for v in re.findall(r"\d+", rgb)[:3]]

        def profile_colours(scheme):
            b.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {
                "features": [{"name": "prefers-color-scheme", "value": scheme}]})
            want = "dark" if scheme == "dark" else "light"
            b.wait_for(lambda: b.script(
                "return document.querySelector('#profile-picture > svg rect')"
                ".getAttribute('fill')") == {"dark": "#202220", "light": "#ffffff"}[want],
                "the profile drawn in " + scheme + " colours")
            b.script("return new Promise(r => requestAnimationFrame(() => r()))")
            _, _, rows = b.pixels("profile-picture")
            counts = {}
            for row in rows:
                for pixel in row:
                    counts[pixel] = counts.get(pixel, 0) + 1
            return counts

        def share(counts, test):
            return sum(n for p, n in counts.items() if test(p)) / sum(counts.values())

        def red(p):
            return p[0] > 180 and p[1] < 90 and p[2] < 90

        def bluish(p):  # the band of allowed elevations
            return p[2] > p[0] + 20 and p[2] > p[1] + 10
        try:
            dark = profile_colours("dark")
            self.assertLess(max(background()), 64)
            self.assertGreater(share(dark, lambda p: max(p) < 64), 0.4)
            self.assertLess(share(dark, lambda p: min(p) > 200), 0.05)
            self.assertGreater(share(dark, red), 0.001)
            self.assertGreater(share(dark, bluish), 0.1)
            light = profile_colours("light")
            self.assertGreater(min(background()), 192)
            self.assertGreater(share(light, lambda p: min(p) > 200), 0.4)
            self.assertGreater(share(light, red), 0.001)
            self.assertGreater(share(light, bluish), 0.1)
        finally:
            b.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {"features": []})

        def profile_text_sizes():
            """The CSS pixel size of every text of the picture on the screen."""
            return b.script("""const svg = document.querySelector('#profile-picture > svg');
                const scale = svg.getScreenCTM().a;
                return Array.from(svg.querySelectorAll('text')).map(t =>
                    parseFloat(getComputedStyle(t).fontSize) * scale);""")

        def cut_rows():
            """The rows on the screen whose text does not fit them, and the page's overflow."""
            return b.script("""return [Array.from(document.querySelectorAll(
                    '#track-list-rows .row')).filter(r => r.getClientRects().length > 0)
                    .filter(r => r.scrollWidth > r.clientWidth || Array.from(r.children)
                        .some(c => c.scrollWidth > c.clientWidth)).map(r => r.title),
                document.documentElement.scrollWidth - document.documentElement.clientWidth];""")

        def redrawn_for_width():
            return b.script("""const svg = document.querySelector('#profile-picture > svg');
                const box = document.getElementById('profile-picture');
                return svg && Math.abs(Number(svg.getAttribute('width')) - box.clientWidth) <= 1;
                """)
        # Wide: the picture is as wide as the list.
        b.wait_for(redrawn_for_width, "the profile drawn for the desktop width")
        widths = b.script("""return [document.querySelector('#profile-picture > svg')
            .getBoundingClientRect().width,
            document.getElementById('track-list').getBoundingClientRect().width];""")
        self.assertAlmostEqual(widths[0], widths[1], delta=2)
        self.assertGreaterEqual(min(profile_text_sizes()), 10)
        try:
            for width in (390, 320):
                with self.subTest(width=width):
                    b.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
                        "width": width, "height": 800, "deviceScaleFactor": 2,
                        "mobile": True})
                    b.wait_for(redrawn_for_width, f"the profile drawn for {width} px")
                    self.assertGreaterEqual(min(profile_text_sizes()), 10)
                    self.assertGreater(len(b.visible_lines()), 3)
                    self.assertEqual(cut_rows(), [[], 0])
                    # The longest rows are there to be seen: the list scrolls sideways.
                    b.script("""const list = document.getElementById('track-list');
                        list.scrollLeft = list.scrollWidth;""")
                    reach = b.script("""const list = document.getElementById('track-list');
                        const right = list.getBoundingClientRect().right;
                        return Array.from(document.querySelectorAll('#track-list-rows .row'))
                            .filter(r => r.getClientRects().length > 0)
                            .map(r => r.lastChild.getBoundingClientRect().right - right);""")
                    self.assertLessEqual(max(reach), 1)
                    b.script("document.getElementById('track-list').scrollLeft = 0")
        finally:
            b.driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})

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

    def test_a_million_lines_download_in_pieces_as_the_lister_writes_them(self):
        b = self.browser
        path = os.path.join(ARGS.designs, "long.td4")
        b.open(path)
        name, data = b.download("export", timeout=300)
        self.assertEqual(name, "long.txt")
        self.assertEqual(data, export_of(path, 1))
        name, data = b.download("export-json", timeout=300)
        self.assertEqual(name, "long.json")
        self.assertEqual(data, output_of(path, 1, "json"))
        self.assertEqual(b.messages(), [])

    def test_a_download_the_browser_cannot_store_says_so(self):
        b = self.browser
        path = os.path.join(ARGS.samples, "small-coaster.td4")
        b.open(path)
        b.script("""window.keptArrayBuffer = Blob.prototype.arrayBuffer;
            Blob.prototype.arrayBuffer = () => Promise.reject(new DOMException(
                'The requested file could not be read.', 'NotReadableError'));""")
        try:
            b.element("export").click()
            b.wait_for(lambda: b.messages(), "the export's message")
        finally:
            b.script("Blob.prototype.arrayBuffer = window.keptArrayBuffer")
        self.assertEqual(b.messages(), [{"notice": False, "title": "small-coaster.td4",
                                         "text": "Error writing output file"}])
        # No file came of it: the next download is the only one.
        self.assertEqual(b.download("export"), ("small-coaster.txt", export_of(path, 1)))

    def collection_folder(self, scratch):
        """A folder of designs of every kind, and a file that is not one."""
        folder = os.path.join(scratch, "designs")
        os.makedirs(os.path.join(folder, "more"))
        picks = sorted(glob.glob(os.path.join(ARGS.samples, "*.td4")))
        picks += sorted(glob.glob(os.path.join(ARGS.designs, "random-*.td4")))[:6]
        picks += [os.path.join(ARGS.designs, "hostile-" + name + ".td4") for name in
                  ("OneByte", "WrongTrailerStillLists", "EmptyFile", "ExpandsPastTheCap")]
        for path in picks:
            shutil.copy(path, folder)
        shutil.copy(os.path.join(ARGS.samples, "small-coaster.td4"),
                    os.path.join(folder, "more", "Copy, \"quoted\".TD4"))
        with open(os.path.join(folder, "notes.txt"), "w", encoding="utf-8") as f:
            f.write("not a design\n")
        return folder

    def wait_for_collection(self, before):
        b = self.browser
        b.wait_for(lambda: int(b.script(
            "return Number(document.documentElement.dataset.collections || 0)")) > before,
            "the collection to be read", timeout=120)

    def collections(self):
        return int(self.browser.script(
            "return Number(document.documentElement.dataset.collections || 0)"))

    def table(self):
        """The rows on show, in their order, as the table holds them while it is scrolled
        through from top to bottom: name, then every other cell's text. A row the table
        never held in its place stays None."""
        return self.browser.driver.execute_async_script("""const done = arguments[0];
            const box = document.querySelector('.collection-scroll');
            const table = document.getElementById('collection');
            const rows = new Array(Number(table.getAttribute('aria-rowcount')) - 1).fill(null);
            const drawn = () => new Promise((r) => requestAnimationFrame(() => setTimeout(r, 0)));
            (async () => {
              box.scrollTop = 0;
              for (;;) {
                await drawn();
                for (const r of table.tBodies[0].rows)
                  if (r.hasAttribute('aria-rowindex'))
                    rows[Number(r.getAttribute('aria-rowindex')) - 2] =
                      Array.from(r.cells, (c) => c.textContent);
                if (box.scrollTop + box.clientHeight >= box.scrollHeight - 1)
                  break;
                box.scrollTop += box.clientHeight / 2;
              }
              box.scrollTop = 0;
              await drawn();
              done(rows);
            })();""")

    def row_element(self, name):
        """The row of the design of that name, scrolled into the table."""
        b = self.browser
        at = [cells[0] for cells in self.table()].index(name)
        b.script("""const box = document.querySelector('.collection-scroll');
            const first = document.querySelector('#collection tbody tr[aria-rowindex]');
            box.scrollTop = arguments[0] * first.getBoundingClientRect().height;""", at)
        return b.wait_for(lambda: b.script("""return Array.from(document.querySelectorAll(
            '#collection tbody tr[aria-rowindex]')).find(r => r.cells[0].textContent ===
            arguments[0]) || null;""", name), "the row of " + name)

    def lister_table(self, folder, names, elevation):
        """What korvane-list --format=csv writes for the names in their order, and its
        rows by file."""
        status, out, err = lister("--format=csv", "-e", str(elevation), *names, cwd=folder)
        return out, {row["file"]: row for row in csv.DictReader(io.StringIO(
            out.decode("utf-8"), newline=""))}

    def test_several_designs_make_a_collection_as_the_lister_tables_them(self):
        b = self.browser
        with tempfile.TemporaryDirectory(prefix="korvane-collection-") as scratch:
            folder = self.collection_folder(scratch)
            names = sorted(n for n in os.listdir(folder) if n.lower().endswith(".td4"))
            before = self.collections()
            b.script("document.getElementById('file').value = ''")
            b.element("file").send_keys("\n".join(os.path.join(folder, n) for n in names))
            self.wait_for_collection(before)
            for elevation in (1, 20):
                with self.subTest(elevation=elevation):
                    if elevation != 1:
                        before = self.collections()
                        b.set_elevation(str(elevation))
                        self.wait_for_collection(before)
                    shown = self.table()
                    self.assertEqual(sorted(r[0] for r in shown), names)
                    # The table exports the rows it shows, in their order.
                    expected_csv, rows = self.lister_table(folder, [r[0] for r in shown],
                                                           elevation)
                    for cells in shown:
                        row = rows[cells[0]]
                        if row["error"]:
                            self.assertEqual(words(cells[1]), words(row["error"]))
                            continue
                        # The small profile stands second, as in the window.
                        self.assertEqual(cells[2:6], [row["ride_type"], row["vehicle_type"],
                                                      row["operating_mode"], row["segments"]])
                        self.assertEqual(cells[6:12], [row[k] for k in (
                            "lowest", "highest", "below_start", "drops", "largest_drop",
                            "chain_lift_segments")])
                        if row["lowest"]:
                            self.assertEqual(cells[12], row["too_high_segments"] + " / "
                                             + row["too_low_segments"])
                        self.assertEqual(cells[13] != "", row["checksum_matches"] == "false")
                    name, data = b.download("export-csv")
                    self.assertEqual(name, "collection.csv")
                    self.assertEqual(data, expected_csv)
            b.set_elevation("1")
            self.wait_for_collection(self.collections() - 1)

            # Sorting by a number column sorts by number, both ways; a name sorts as text.
            _, rows = self.lister_table(folder, names, 1)
            for label, key in (("Highest", "highest"), ("Largest drop", "largest_drop")):
                for direction in ("ascending", "descending"):
                    with self.subTest(sort=key, direction=direction):
                        b.script("""for (const th of document.querySelectorAll(
                            '#collection th')) if (th.textContent === arguments[0])
                            th.querySelector('button').click();""", label)
                        self.assertEqual(b.script("""return document.querySelector(
                            '#collection th[aria-sort]').getAttribute('aria-sort')"""),
                                         direction)
                        values = [int(rows[c[0]][key]) for c in self.table()
                                  if rows[c[0]][key] != ""]
                        self.assertEqual(values, sorted(values,
                                                        reverse=direction == "descending"))
                        self.assertGreater(len(set(values)), 2)
            # The filter matches the name, ride type, vehicle type and operating mode.
            b.element("collection-filter").send_keys("coaster")
            shown = [c[0] for c in self.table()]
            self.assertEqual(sorted(shown), sorted(n for n in names if "coaster" in " ".join(
                [n] + [rows[n][k] for k in ("ride_type", "vehicle_type", "operating_mode")])
                .lower()))
            self.assertLess(len(shown), len(names))
            b.element("collection-filter").send_keys(Keys.CONTROL, "a")
            b.element("collection-filter").send_keys(Keys.DELETE)
            self.assertEqual(len(self.table()), len(names))

            # A click on a row, or Enter on it, shows that design as an open does.
            for how, name in (("click", "station-rotated.td4"), ("Enter", "small-coaster.td4")):
                with self.subTest(open_by=how):
                    row = self.row_element(name)
                    before = b.opens()
                    if how == "click":
                        row.click()
                    else:
                        b.script("arguments[0].focus()", row)
                        ActionChains(b.driver).send_keys(Keys.ENTER).perform()
                    b.wait_for(lambda: b.opens() > before, "the row's design")
                    self.assertShowsListing(os.path.join(folder, name), 1)
                    self.assertEqual(row.get_attribute("aria-current"), "true")
            # One design chosen alone is no collection.
            b.open(os.path.join(ARGS.samples, "hedge-maze.td4"))
            self.assertTrue(b.script(
                "return document.getElementById('collection-section').hidden"))

    def test_names_sort_by_their_numbers_and_the_table_counts_and_exports_what_it_shows(self):
        b = self.browser
        randoms = sorted(glob.glob(os.path.join(ARGS.designs, "random-*.td4")))
        # As a file manager orders them: numbers by value, letter case after the letters.
        in_name_order = ["hostile-EmptyFile.td4", "hostile-OneByte.td4", "random-1.td4",
                         "random-2.td4", "Random-3.td4", "random-10.td4", "random-20.td4"]
        with tempfile.TemporaryDirectory(prefix="korvane-collection-") as scratch:
            for i, name in enumerate(in_name_order):
                source = (os.path.join(ARGS.designs, name) if name.startswith("hostile-")
                          else randoms[i])
                shutil.copy(source, os.path.join(scratch, name))
            self.choose_collection([os.path.join(scratch, n) for n in reversed(in_name_order)])
            _, rows = self.lister_table(scratch, in_name_order, 1)
            header = b.script("""return Array.from(document.querySelectorAll('#collection th'),
                (th) => th.textContent)""")
            self.assertEqual(header[:2], ["Name", "Profile"])
            name_th = "#collection th[data-column='name']"
            if b.script(f"return document.querySelector(\"{name_th}\").ariaSort") != "ascending":
                b.script(f"document.querySelector(\"{name_th}\").click()")
            self.assertEqual([c[0] for c in self.table()], in_name_order)
            status = lambda: b.text("collection-status")  # noqa: E731
            self.assertEqual(status(), "5 designs, 2 files cannot be read")

            def within(name):
                row = rows[name]
                return not row["error"] and row["too_high_segments"] in ("", "0") and \
                    row["too_low_segments"] in ("", "0")
            mode = rows["random-1.td4"]["operating_mode"]
            cases = [
                ("random-2", False, ["random-2.td4", "random-20.td4"]),
                (mode.upper(), False, [n for n in in_name_order
                                       if mode.lower() in rows[n]["operating_mode"].lower()]),
                ("", True, [n for n in in_name_order if within(n)]),
            ]
            for words_typed, only_within, expected in cases:
                with self.subTest(filter=words_typed, only_within=only_within):
                    b.element("collection-filter").send_keys(Keys.CONTROL, "a")
                    b.element("collection-filter").send_keys(Keys.DELETE)
                    b.element("collection-filter").send_keys(words_typed)
                    if b.element("collection-within").is_selected() != only_within:
                        b.element("collection-within").click()
                    self.assertEqual([c[0] for c in self.table()], expected)
                    designs = sum(1 for n in expected if not rows[n]["error"])
                    self.assertEqual(status(), f"{designs} of 5 designs, 2 files cannot be read")
            self.assertLess(len(cases[2][2]), 5, "a design leaves the band")

            # The whole header cell sorts, not only its word; ties stand in name order. The
            # export writes the rows shown in the order shown.
            b.element("collection-within").click()
            b.element("collection-filter").send_keys(Keys.CONTROL, "a")
            b.element("collection-filter").send_keys(Keys.DELETE)
            b.element("collection-filter").send_keys("random")
            b.script("""const th = document.querySelector("#collection th[data-column='drops']");
                th.dispatchEvent(new MouseEvent('click', { bubbles: true }));""")
            shown = [c[0] for c in self.table()]
            self.assertEqual(shown, sorted(in_name_order[2:], key=lambda n: (
                int(rows[n]["drops"]), in_name_order.index(n))))
            self.assertEqual(b.download("export-csv")[1],
                             self.lister_table(scratch, shown, 1)[0])
            b.element("collection-filter").send_keys(Keys.CONTROL, "a")
            b.element("collection-filter").send_keys(Keys.DELETE)

    def test_designs_in_subfolders_are_named_by_their_paths_as_the_lister_names_them(self):
        b = self.browser
        with tempfile.TemporaryDirectory(prefix="korvane-collection-") as scratch:
            folder = os.path.join(scratch, "chosen")
            paths = ["x.td4", os.path.join("a", "x.td4"), os.path.join("b", "x.td4")]
            samples = sorted(glob.glob(os.path.join(ARGS.samples, "*.td4")))
            for path, sample in zip(paths, samples):
                os.makedirs(os.path.dirname(os.path.join(folder, path)), exist_ok=True)
                shutil.copy(sample, os.path.join(folder, path))
            before = self.collections()
            b.script("document.getElementById('folder').value = ''")
            b.element("folder").send_keys(folder)
            self.wait_for_collection(before)
            shown = [c[0] for c in self.table()]
            self.assertEqual(sorted(shown), sorted(paths))
            self.assertEqual(b.download("export-csv")[1],
                             self.lister_table(folder, shown, 1)[0])

    def test_an_elevation_typed_counts_before_the_tables_export(self):
        b = self.browser
        folder = ARGS.samples
        names = sorted(n for n in os.listdir(folder) if n.endswith(".td4"))
        self.choose_collection([os.path.join(folder, n) for n in names])
        before = self.collections()
        # Typed, not yet taken: leaving the field for the button reads the table again,
        # and the export waits for it.
        b.type_elevation("20")
        name, data = b.download("export-csv")
        self.assertGreater(self.collections(), before)
        self.assertEqual(name, "collection.csv")
        self.assertEqual(data, self.lister_table(folder, [c[0] for c in self.table()], 20)[0])
        b.set_elevation("1")
        self.wait_for_collection(before + 1)

    def test_a_file_gone_since_its_choice_is_missing_as_the_lister_says(self):
        b = self.browser
        with tempfile.TemporaryDirectory(prefix="korvane-collection-") as scratch:
            names = sorted(n for n in os.listdir(ARGS.samples) if n.endswith(".td4"))
            for n in names:
                shutil.copy(os.path.join(ARGS.samples, n), scratch)
            # The page reads no file until the test lets it, by then one is renamed away.
            b.script("""window.keptStream = Blob.prototype.stream;
                window.gate = new Promise((resolve) => { window.release = resolve; });
                Blob.prototype.stream = function () {
                    const blob = this;
                    let inner = null;
                    return new ReadableStream({ async pull(c) {
                        await window.gate;
                        inner = inner || window.keptStream.call(blob).getReader();
                        const { done, value } = await inner.read();
                        if (done) c.close(); else c.enqueue(value);
                    } });
                };""")
            try:
                before = self.collections()
                b.script("document.getElementById('file').value = ''")
                b.element("file").send_keys("\n".join(os.path.join(scratch, n) for n in names))
                os.rename(os.path.join(scratch, names[1]), os.path.join(scratch, "elsewhere"))
                b.script("window.release()")
                self.wait_for_collection(before)
            finally:
                b.script("Blob.prototype.stream = window.keptStream")
            shown = [c[0] for c in self.table()]
            expected, rows = self.lister_table(scratch, shown, 1)
            self.assertEqual(rows[names[1]]["code"], "cannot-open")
            self.assertEqual(b.download("export-csv")[1], expected)

    def test_a_folder_or_several_dropped_files_make_a_collection(self):
        b = self.browser
        with tempfile.TemporaryDirectory(prefix="korvane-collection-") as scratch:
            folder = self.collection_folder(scratch)
            before = self.collections()
            b.script("document.getElementById('folder').value = ''")
            b.element("folder").send_keys(folder)
            self.wait_for_collection(before)
            # Every design of the folder and the folder below it by its path, the text file
            # left out.
            expected = sorted(os.path.relpath(os.path.join(d, n), folder)
                              for d, _, files in os.walk(folder) for n in files
                              if n.lower().endswith(".td4"))
            self.assertEqual(sorted(c[0] for c in self.table()), expected)

            paths = sorted(glob.glob(os.path.join(ARGS.samples, "*.td4")))
            before = self.collections()
            b.script("""const transfer = new DataTransfer();
                for (const [name, encoded] of arguments[0])
                    transfer.items.add(new File(
                        [Uint8Array.from(atob(encoded), c => c.charCodeAt(0))], name));
                const target = document.getElementById('track-list');
                for (const type of ['dragenter', 'dragover', 'drop'])
                    target.dispatchEvent(new DragEvent(type, {
                        dataTransfer: transfer, bubbles: true, cancelable: true}));""",
                     [[os.path.basename(p), base64.b64encode(open(p, "rb").read()).decode()]
                      for p in paths])
            self.wait_for_collection(before)
            self.assertEqual(sorted(c[0] for c in self.table()),
                             sorted(os.path.basename(p) for p in paths))

    def choose_collection(self, paths):
        b = self.browser
        before = self.collections()
        b.script("document.getElementById('file').value = ''")
        b.element("file").send_keys("\n".join(paths))
        self.wait_for_collection(before)

    def test_the_table_holds_the_rows_in_view_each_in_its_place(self):
        b = self.browser
        randoms = sorted(glob.glob(os.path.join(ARGS.designs, "random-*.td4")))
        with tempfile.TemporaryDirectory(prefix="korvane-collection-") as scratch:
            paths = []
            for i in range(150):
                paths.append(os.path.join(scratch, f"design-{i:03d}.td4"))
                shutil.copy(randoms[i % len(randoms)], paths[-1])
            # A row with an error among them, as high as the others.
            shutil.copy(os.path.join(ARGS.designs, "hostile-OneByte.td4"),
                        os.path.join(scratch, "design-140.td4"))
            self.choose_collection(paths)
        # In name order, whatever order an earlier choice left.
        while b.script("""return document.querySelector('#collection th[data-column="name"]')
                .getAttribute('aria-sort')""") != "ascending":
            b.script("""document.querySelector('#collection th[data-column="name"] button')
                .click()""")
        b.wait_for(lambda: b.script("""return document.querySelector(
            '#collection tbody tr[aria-rowindex="2"]')?.cells[0].textContent""")
                   == "design-000.td4", "the table in name order")

        def present():
            """The rows the table holds: place, name, top, height, and whether a small
            profile named for the design stands in the row (None for an error row)."""
            return b.script("""const top = document.querySelector('#collection tbody')
                .getBoundingClientRect().top;
                return Array.from(document.querySelectorAll('#collection tbody tr'))
                  .filter((r) => !r.hidden && r.hasAttribute('aria-rowindex')).map((r) => {
                    const box = r.getBoundingClientRect();
                    const svg = r.querySelector('svg');
                    return [Number(r.getAttribute('aria-rowindex')), r.cells[0].textContent,
                            box.top - top, box.height,
                            r.classList.contains('failed') ? null : svg !== null &&
                              svg.getAttribute('aria-label') === 'Profile of ' +
                              r.cells[0].textContent]; });""")
        self.assertEqual(b.script(
            "return document.getElementById('collection').getAttribute('aria-rowcount')"),
            str(len(paths) + 1))
        for where in ("top", "bottom"):
            with self.subTest(where=where):
                if where == "bottom":
                    b.script("""const box = document.querySelector('.collection-scroll');
                        box.scrollTop = box.scrollHeight;""")
                    b.wait_for(lambda: present()[-1][0] == len(paths) + 1, "the last rows")
                rows = present()
                self.assertLess(len(rows), len(paths) // 2)
                places = [r[0] for r in rows]
                self.assertEqual(places, list(range(places[0], places[0] + len(rows))))
                self.assertEqual([r[1] for r in rows],
                                 [f"design-{p - 2:03d}.td4" for p in places])
                height = rows[0][3]
                for place, name, top, row_height, profile in rows:
                    self.assertAlmostEqual(row_height, height, delta=0.25)
                    self.assertAlmostEqual(top, (place - 2) * height, delta=0.5)
                    self.assertEqual(profile, None if name == "design-140.td4" else True)
        self.assertIn(None, [r[4] for r in present()])
        # The arrow keys move the focus from row to row, bringing each into view.
        b.script("""const box = document.querySelector('.collection-scroll');
            box.scrollTop = 0;""")
        b.wait_for(lambda: present()[0][0] == 2, "the first rows")
        b.script("document.querySelector('#collection tbody tr[aria-rowindex=\"2\"]').focus()")
        ActionChains(b.driver).send_keys(*[Keys.ARROW_DOWN] * 40, Keys.ARROW_UP).perform()
        focused = b.script("""const row = document.activeElement;
            const box = document.querySelector('.collection-scroll').getBoundingClientRect();
            const r = row.getBoundingClientRect();
            return [row.getAttribute('aria-rowindex'), row.cells[0].textContent,
                    r.top >= box.top && r.bottom <= box.bottom];""")
        self.assertEqual(focused, ["41", "design-039.td4", True])

    def test_a_collection_file_the_browser_cannot_read_is_a_row_with_its_reason(self):
        b = self.browser
        names = ("hedge-maze.td4", "small-coaster.td4", "station-rotated.td4")
        # A stream of a file removed or changed after its choice says only "network error";
        # a plain read of it says why. Here the first read fails, then both.
        b.script("""window.keptStream = Blob.prototype.stream;
            window.keptArrayBuffer = Blob.prototype.arrayBuffer;
            Blob.prototype.stream = function () {
                if (this.name !== 'hedge-maze.td4' && this.name !== 'small-coaster.td4')
                    return window.keptStream.call(this);
                return new ReadableStream({ pull(c) { c.error(new TypeError('network error')); } });
            };
            Blob.prototype.arrayBuffer = function () {
                if (this.name !== 'small-coaster.td4')
                    return window.keptArrayBuffer.call(this);
                return Promise.reject(new DOMException(
                    'The requested file could not be read.', 'NotReadableError'));
            };""")
        try:
            self.choose_collection([os.path.join(ARGS.samples, n) for n in names])
        finally:
            b.script("""Blob.prototype.stream = window.keptStream;
                Blob.prototype.arrayBuffer = window.keptArrayBuffer;""")
        _, rows = self.lister_table(ARGS.samples, names, 1)
        shown = {cells[0]: cells for cells in self.table()}
        self.assertEqual(sorted(shown), sorted(names))
        self.assertEqual(words(shown["small-coaster.td4"][1]),
                         "Cannot read small-coaster.td4. The requested file could not be read.")
        for name in ("hedge-maze.td4", "station-rotated.td4"):
            with self.subTest(name=name):
                self.assertEqual(shown[name][2:6], [rows[name][k] for k in (
                    "ride_type", "vehicle_type", "operating_mode", "segments")])

class GermanPageTest(unittest.TestCase):
    """The page in a browser that asks for German: its own texts and the core's messages in
    German from the window's translations, the listing, its vocabulary and the exports in
    English as the lister writes them."""

    def test_a_german_browser_gets_the_page_in_german(self):
        with Browser(ARGS.page, language="de-DE") as b:
            self.assertEqual(b.script("return document.documentElement.lang"), "de")
            untranslated = b.script("""const english = window.PAGE_TEXTS, left = [];
                const check = (element, key, shown) => {
                  if (!shown || shown === english[key]) left.push(key + '=' + shown); };
                document.querySelectorAll('[data-text]').forEach(
                  (e) => check(e, e.dataset.text, e.textContent));
                document.querySelectorAll('[data-text-placeholder]').forEach(
                  (e) => check(e, e.dataset.textPlaceholder, e.placeholder));
                document.querySelectorAll('[data-text-aria-label]').forEach(
                  (e) => check(e, e.dataset.textAriaLabel, e.getAttribute('aria-label')));
                return left;""")
            self.assertEqual(untranslated, [])
            self.assertEqual(b.text("ride-type"), "<Keine Datei geladen>")
            self.assertEqual(b.text("set-elevation"), "Festlegen")

            sample = os.path.join(ARGS.samples, "small-coaster.td4")
            b.open(sample)
            expected = export_of(sample, 1)
            self.assertEqual(b.text("ride-type"), header_values(expected)["Ride Type"])
            self.assertRegex(b.text("segments-label"), r"^Streckensegmente \(\d+ insgesamt\):$")
            self.assertEqual(b.visible_lines(), listing_lines(expected)[:len(b.visible_lines())])
            labels = b.script("""return Object.fromEntries(Array.from(document.querySelectorAll(
                '#figures [data-figure]')).map(e => [e.dataset.figure,
                e.previousElementSibling.textContent]));""")
            self.assertEqual(labels["lowest"], "Tiefste")
            self.assertEqual(labels["chain_lift_segments"], "Kettenliftsegmente")
            self.assertEqual(b.download("export"), ("small-coaster.txt", expected))

            b.set_elevation("0")
            self.assertEqual(b.messages(), [{
                "notice": False, "title": "Anfangshöhe",
                "text": "Bitte geben Sie eine ganze Zahl zwischen 1 und 61 ein."}])
            b.set_elevation("zwölf")
            self.assertEqual([m["text"] for m in b.messages()],
                             ["Bitte geben Sie eine ganze Zahl ein."])
            b.set_elevation("1")

            b.open(os.path.join(ARGS.designs, "hostile-WrongTrailerStillLists.td4"))
            self.assertEqual([(m["notice"], m["title"]) for m in b.messages()],
                             [(True, "Debug-Meldung (kein schwerer Fehler)")])
            self.assertRegex(b.messages()[0]["text"], r"^Die Berechnung der Prüfsumme ist "
                             r"fehlgeschlagen\.\nErwartet = 0x[0-9a-f]{8}\nTatsächlich = 0x[0-9a-f]{8}$")
            b.open(sample)
            b.script("""window.keptArrayBuffer = Blob.prototype.arrayBuffer;
                Blob.prototype.arrayBuffer = () => Promise.reject(new DOMException(
                    'The requested file could not be read.', 'NotReadableError'));""")
            try:
                b.open(os.path.join(ARGS.samples, "station-rotated.td4"))
            finally:
                b.script("Blob.prototype.arrayBuffer = window.keptArrayBuffer")
            self.assertEqual(b.messages(), [{
                "notice": False, "title": "station-rotated.td4",
                "text": "station-rotated.td4 kann nicht gelesen werden.\n"
                        "The requested file could not be read."}])


class FrenchPageTest(unittest.TestCase):
    """The page in French where the core's messages carry numbers, names and files that
    hold no design: each shown in French with its arguments as they are, the exports in
    English."""

    def test_a_french_browser_gets_the_cores_messages_in_french(self):
        with Browser(ARGS.page, language="fr-FR") as b:
            deep = os.path.join(ARGS.designs, "deep.td4")
            b.open(deep)
            self.assertEqual(b.text("segments-label"), "Segments de voie (12 au total)\u00a0:")
            if not b.script("return document.getElementById('export-svg').hidden"):
                b.wait_for(lambda: b.element("export-svg").is_enabled(), "the profile")
                shown = b.script(
                    "return document.querySelector('#profile-picture > svg').textContent")
                self.assertRegex(shown, r"Plus basse -\d+ \u00b7 Plus haute 1 \u00b7 "
                                        r"\d+ segments trop bas")
                self.assertNotIn("Lowest", shown)
                _, data = b.download("export-svg")
                self.assertEqual(data, output_of(deep, 1, "svg"))
            b.set_elevation("99")
            self.assertEqual([m["text"] for m in b.messages()],
                             ["Veuillez saisir un nombre entier entre 1 et 61."])
            b.set_elevation("1")

            # A collection with files that hold no design: each row's error in French.
            names = ["hostile-EmptyFile.td4", "hostile-OneByte.td4", "deep.td4"]
            before = int(b.script(
                "return Number(document.documentElement.dataset.collections || 0)"))
            b.script("document.getElementById('file').value = ''")
            b.element("file").send_keys("\n".join(os.path.join(ARGS.designs, n) for n in names))
            b.wait_for(lambda: int(b.script(
                "return Number(document.documentElement.dataset.collections || 0)")) > before,
                "the collection to be read", timeout=120)
            errors = b.script("""return Object.fromEntries(Array.from(document.querySelectorAll(
                '#collection tbody tr:not(.space)')).map(r => [r.cells[0].textContent,
                r.classList.contains('failed') ? r.cells[1].textContent : null]));""")
            self.assertEqual(errors, {"hostile-EmptyFile.td4": "fichier vide",
                                      "hostile-OneByte.td4": "Format de fichier inattendu.",
                                      "deep.td4": None})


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
