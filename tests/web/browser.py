"""Headless Chromium driving the page, for the browser tests, the benchmark and the
screenshots: Debian's chromium and chromium-driver through python3-selenium.

The browser gets a scratch folder of its own for its profile, its downloads and the HOME
and XDG folders of every process it starts; it runs with no first-run, background,
update or sync traffic, and the network log it keeps shows whether the page ever asked
for anything.
"""
import base64
import json
import os
import shutil
import struct
import tempfile
import time
import zlib

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

CHROMIUM_CANDIDATES = ("/usr/lib/chromium/chromium", "/usr/bin/chromium")
CHROMEDRIVER = "/usr/bin/chromedriver"


def chromium_binary():
    for path in CHROMIUM_CANDIDATES:
        if os.access(path, os.X_OK):
            return path
    raise RuntimeError("Chromium is not installed (tools/install-deps.sh installs it)")


def private_environment(scratch):
    """HOME and the XDG folders inside scratch, for the browser and its driver."""
    env = dict(os.environ)
    folders = {
        "HOME": "home",
        "XDG_CONFIG_HOME": "home/config",
        "XDG_DATA_HOME": "home/data",
        "XDG_CACHE_HOME": "home/cache",
        "XDG_STATE_HOME": "home/state",
        "XDG_RUNTIME_DIR": "runtime",
        "TMPDIR": "tmp",
    }
    for name, sub in folders.items():
        path = os.path.join(scratch, sub)
        os.makedirs(path, mode=0o700, exist_ok=True)
        env[name] = path
    return env


class Browser:
    """One headless Chromium with the page open."""

    def __init__(self, page, width=1100, height=900, scratch_parent=None, url=None,
                 language="en-US"):
        """page: the built page; url: where to open it, when not straight from disk;
        language: the reader's, as the browser tells the page."""
        self.page_path = os.path.abspath(page)
        if not os.path.isfile(self.page_path):
            raise RuntimeError(f"{self.page_path} is missing: build it with 'make web'")
        self.page_url = url or "file://" + self.page_path
        self.scratch = tempfile.mkdtemp(prefix="korvane-browser-", dir=scratch_parent)
        self.downloads = os.path.join(self.scratch, "downloads")
        os.makedirs(self.downloads)
        env = private_environment(self.scratch)
        env["LANGUAGE"] = language.replace("-", "_")
        # The browser's lock socket lives in its temporary folder, and a socket's path may
        # be at most 107 bytes: a deep scratch folder gets a short one beside it.
        self.short_tmp = None
        if len(env["TMPDIR"]) > 48:
            self.short_tmp = tempfile.mkdtemp(prefix="korvane-", dir="/tmp")
            env["TMPDIR"] = self.short_tmp

        options = webdriver.ChromeOptions()
        options.binary_location = chromium_binary()
        for arg in ("--headless", "--disable-gpu", "--no-first-run",
                    "--disable-background-networking", "--disable-component-update",
                    "--disable-sync", "--disable-default-apps", "--no-default-browser-check",
                    "--disable-dev-shm-usage", f"--window-size={width},{height}",
                    "--user-data-dir=" + os.path.join(self.scratch, "profile"),
                    "--lang=" + language):
            options.add_argument(arg)
        options.add_experimental_option("prefs", {"intl.accept_languages": language})
        # The sandbox needs an unprivileged user; only root runs without it.
        if os.geteuid() == 0:
            options.add_argument("--no-sandbox")
        options.set_capability("goog:loggingPrefs", {"performance": "ALL", "browser": "ALL"})
        # The driver's environment passes to the browser it starts.
        service = Service(CHROMEDRIVER, env=env,
                          log_path=os.path.join(self.scratch, "driver.log"))
        self.driver = webdriver.Chrome(service=service, options=options)
        self.driver.execute_cdp_cmd("Browser.setDownloadBehavior", {
            "behavior": "allowAndName", "downloadPath": self.downloads, "eventsEnabled": True})
        self.network = []
        self.console = []
        self.driver.get(self.page_url)
        self.wait_for(lambda: self.driver.execute_script(
            "return document.documentElement.dataset.ready === 'true'"), "the page to start")

    def close(self):
        try:
            self.driver.quit()
        finally:
            shutil.rmtree(self.scratch, ignore_errors=True)
            if self.short_tmp:
                shutil.rmtree(self.short_tmp, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    # ---- waiting and reading ----

    def wait_for(self, condition, what, timeout=60):
        deadline = time.monotonic() + timeout
        while True:
            value = condition()
            if value:
                return value
            if time.monotonic() > deadline:
                raise TimeoutError("timed out waiting for " + what)
            time.sleep(0.02)

    def element(self, element_id):
        return self.driver.find_element(By.ID, element_id)

    def text(self, element_id):
        return self.driver.execute_script(
            "return document.getElementById(arguments[0]).textContent", element_id)

    def script(self, source, *args):
        return self.driver.execute_script(source, *args)

    # ---- what a person does ----

    def open(self, path):
        """Chooses the file in the file input and waits until the page has read it."""
        before = self.opens()
        self.script("document.getElementById('file').value = ''")
        self.element("file").send_keys(os.path.abspath(path))
        self.wait_for(lambda: self.opens() > before, "the page to read " + path)

    def opens(self):
        return int(self.script("return Number(document.documentElement.dataset.opens || 0)"))

    def set_elevation(self, text):
        """Types the text over the elevation field's and presses Enter."""
        self.type_elevation(text)
        self.element("elevation").send_keys("\n")

    def type_elevation(self, text):
        """Chooses the elevation field's text and types over it."""
        field = self.element("elevation")
        field.send_keys(Keys.CONTROL, "a")
        field.send_keys(text if text else Keys.DELETE)

    def download(self, button_id, timeout=30, failed=None):
        """Clicks an export button and returns the name and bytes of the file it saved.
        failed, if given, says why no download will come (the page's message), or None."""
        self.element(button_id).click()
        state = {}

        def finished():
            reason = failed() if failed else None
            if reason:
                raise AssertionError("the page saved nothing: " + reason)
            for message in self.read_log():
                method, params = message["method"], message["params"]
                if method.endswith(".downloadWillBegin"):
                    state[params["guid"]] = params["suggestedFilename"]
                    if len(state) > 1:
                        raise AssertionError("more than one download began: "
                                             + ", ".join(state.values()))
                elif method.endswith(".downloadProgress") and params["guid"] in state:
                    if params["state"] == "canceled":
                        raise AssertionError("the download of " + button_id + " was cancelled")
                    if params["state"] == "completed":
                        return params["guid"]
            return None
        guid = self.wait_for(finished, "the download of " + button_id, timeout)
        path = os.path.join(self.downloads, guid)
        with open(path, "rb") as f:
            data = f.read()
        os.remove(path)
        return state[guid], data

    def visible_lines(self):
        """The listing lines in the rows on the screen, top to bottom."""
        return self.script("""
            return Array.from(document.querySelectorAll('#track-list-rows .row'))
                .filter(row => row.getClientRects().length > 0).map(row => row.title);""")

    def messages(self):
        return self.script("""
            return Array.from(document.querySelectorAll('#message .message')).map(box => ({
                notice: box.classList.contains('notice'),
                title: box.querySelector('strong') ? box.querySelector('strong').textContent : '',
                text: box.lastChild.textContent}));""")

    def pixels(self, element_id):
        """The element as the screen shows it: (width, height, rows of (r, g, b))."""
        rect = self.script("""const r = document.getElementById(arguments[0])
            .getBoundingClientRect();
            return [r.left + window.scrollX, r.top + window.scrollY, r.width, r.height];""",
                           element_id)
        shot = self.driver.execute_cdp_cmd("Page.captureScreenshot", {
            "format": "png", "captureBeyondViewport": True,
            "clip": {"x": rect[0], "y": rect[1], "width": rect[2], "height": rect[3],
                     "scale": 1}})
        return decode_png(base64.b64decode(shot["data"]))

    # ---- what the browser saw ----

    def renderer_peak_kb(self):
        """The peak resident memory of the page, in KiB: the largest of the high-water marks
        of the renderer processes of this browser (a renderer runs the page and its module)."""
        children = {}
        for entry in os.listdir("/proc"):
            if not entry.isdigit():
                continue
            try:
                with open(f"/proc/{entry}/stat", encoding="ascii", errors="replace") as f:
                    parent = int(f.read().rsplit(")", 1)[1].split()[1])
            except (OSError, ValueError, IndexError):
                continue
            children.setdefault(parent, []).append(int(entry))
        peak, todo = 0, [self.driver.service.process.pid]
        while todo:
            pid = todo.pop()
            todo.extend(children.get(pid, []))
            try:
                with open(f"/proc/{pid}/cmdline", "rb") as f:
                    if b"--type=renderer" not in f.read():
                        continue
                with open(f"/proc/{pid}/status", encoding="ascii") as f:
                    for line in f:
                        if line.startswith("VmHWM:"):
                            peak = max(peak, int(line.split()[1]))
            except OSError:
                continue
        return peak

    def read_log(self):
        """The browser's events since the last call; network events are kept as well."""
        messages = []
        for entry in self.driver.get_log("performance"):
            message = json.loads(entry["message"])["message"]
            if message["method"].startswith("Network."):
                self.network.append(message)
            messages.append(message)
        return messages

    def collect_logs(self):
        self.read_log()
        self.console.extend(self.driver.get_log("browser"))

    def requests(self):
        """Every request the browser sent on the page's behalf, but the page's own load."""
        self.collect_logs()
        found = []
        for message in self.network:
            if message["method"] != "Network.requestWillBeSent":
                continue
            params = message["params"]
            if params.get("documentURL") != self.page_url:
                continue  # the browser's own start page, before the page was opened
            if params["request"]["url"] == self.page_url and params.get("type") == "Document":
                continue
            found.append(params["request"]["url"])
        return found


def decode_png(data):
    """(width, height, rows of (r, g, b)) of an 8-bit RGB or RGBA PNG, as Chromium writes."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    at, idat, header = 8, b"", None
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        chunk = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", chunk)
        elif kind == b"IDAT":
            idat += chunk
        at += 12 + length
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace:
        raise ValueError("an unexpected kind of PNG")
    channels = 3 if colour == 2 else 4
    stride = width * channels
    raw = zlib.decompress(idat)
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                pred = left if pa <= pb and pa <= pc else up if pb <= pc else corner
                line[i] = (line[i] + pred) & 0xFF
        rows.append([tuple(line[x * channels:x * channels + 3]) for x in range(width)])
        previous = line
    return width, height, rows
