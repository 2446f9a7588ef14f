"""A desktop session of a test's own: an X server (Xvfb) on a display the server picks itself
among the free ones, a private home with its XDG folders, and a private D-Bus session bus.

KORVANE_TEST_DISPLAY (":87" or "87") names a display to use instead of one the server picks.
A tool that is missing ends the test as skipped (status 77), with a note.
"""

import os
import select
import shutil
import signal
import subprocess
import sys
import time

SKIPPED = 77
BOUND = 60  # seconds any one step may take, however loaded the machine
_INSIDE = "KORVANE_TEST_PRIVATE_BUS"


def skip(why):
    print("skipped: " + why)
    sys.exit(SKIPPED)


def fail(why):
    print("FAILED: " + why)
    sys.exit(1)


def wait_for(what, check, bound=BOUND):
    deadline = time.monotonic() + bound
    while time.monotonic() < deadline:
        value = check()
        if value:
            return value
        time.sleep(0.1)
    fail("%s within %d s" % (what, bound))


def need(programs):
    for program in programs:
        if shutil.which(program) is None:
            skip(program + " is not installed")


def private_env(folder, base=None):
    """base (os.environ) with HOME and the XDG folders made anew under folder."""
    shutil.rmtree(folder, ignore_errors=True)
    env = dict(os.environ if base is None else base)
    for var, sub in [("HOME", "home"), ("XDG_CONFIG_HOME", "config"),
                     ("XDG_DATA_HOME", "data"), ("XDG_CACHE_HOME", "cache"),
                     ("XDG_RUNTIME_DIR", "runtime")]:
        os.makedirs(os.path.join(folder, sub), mode=0o700)
        env[var] = os.path.join(folder, sub)
    env.pop("WAYLAND_DISPLAY", None)
    return env


def on_private_bus(work, timeout):
    """Empties WORK, runs this script again on a session bus of its own, with a private home
    under WORK, and ends with its status; returns at once in that second run."""
    if os.environ.get(_INSIDE):
        return
    need(["dbus-run-session"])
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    env = private_env(os.path.join(work, "session"))
    env[_INSIDE] = "1"
    for var in ["DBUS_SESSION_BUS_ADDRESS", "DISPLAY", "XAUTHORITY", "AT_SPI_BUS_ADDRESS"]:
        env.pop(var, None)
    # In a process group of its own, so that nothing the run started outlives a hang.
    session = subprocess.Popen(["dbus-run-session", "--", sys.executable] + sys.argv, env=env,
                               stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                               stderr=subprocess.PIPE, text=True, start_new_session=True)
    try:
        out, err = session.communicate(timeout=timeout)
    except subprocess.TimeoutExpired:
        os.killpg(session.pid, signal.SIGKILL)
        out, err = session.communicate()
        print(out, end="")
        fail("the session did not end within %d s: %s" % (timeout, err[-4000:]))
    print(out, end="")
    if session.returncode not in (0, SKIPPED):
        print(err[-4000:], end="")
    sys.exit(session.returncode)


class XServer:
    """Xvfb, on the display KORVANE_TEST_DISPLAY names or else on one it picks itself."""

    def __init__(self, log, size="1280x800x24"):
        need(["Xvfb", "xwininfo"])
        # Without -noreset the server starts over whenever its last client leaves, and refuses
        # whoever connects in that moment.
        arguments = ["-screen", "0", size, "-nolisten", "tcp", "-noreset"]
        self.log = log
        with open(log, "wb") as out:
            fixed = os.environ.get("KORVANE_TEST_DISPLAY", "")
            if fixed:
                fixed = fixed if fixed.startswith(":") else ":" + fixed
                self.process = subprocess.Popen(["Xvfb", fixed] + arguments, stdout=out,
                                                stderr=out, stdin=subprocess.DEVNULL)
                self.display = fixed
            else:
                # The server writes the number of the free display it took once it listens.
                reading, writing = os.pipe()
                try:
                    self.process = subprocess.Popen(
                        ["Xvfb", "-displayfd", str(writing)] + arguments, stdout=out,
                        stderr=out, stdin=subprocess.DEVNULL, pass_fds=[writing])
                finally:
                    os.close(writing)
                try:
                    self.display = ":" + self._read_number(reading)
                finally:
                    os.close(reading)
        env = dict(os.environ, DISPLAY=self.display)
        try:
            wait_for("the X server on " + self.display, lambda: self.process.poll() is None and
                     subprocess.run(["xwininfo", "-root"], env=env,
                                    capture_output=True).returncode == 0)
        except SystemExit:
            self.end()
            raise

    def _read_number(self, reading):
        text = b""
        deadline = time.monotonic() + BOUND
        while not text.endswith(b"\n"):
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([reading], [], [], left)[0]:
                self.end()
                fail("Xvfb named no display within %d s" % BOUND)
            chunk = os.read(reading, 16)
            if not chunk:
                self.end()
                with open(self.log, errors="replace") as log:
                    fail("Xvfb ended without a display: " + log.read()[-2000:])
            text += chunk
        return text.decode().strip()

    def end(self):
        if self.process.poll() is None:
            self.process.terminate()
        self.process.wait(timeout=BOUND)
