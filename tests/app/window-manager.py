"""The window's size under a real X server with a window manager (Xvfb and openbox), as a
person starts it and hands it designs from a file manager: the first start fits the form,
a size not the form's stays through every open, with the collection beside the form too,
and comes back at the next start.

  python3 window-manager.py KORVANE SAMPLES WORK

KORVANE_TEST_DISPLAY names the X display the test may start its server on (":87"); without
it, or without Xvfb or openbox, the test ends as skipped (status 77), with a note. WORK is
emptied first and holds the home and the XDG folders of each start.
"""

import os
import re
import shutil
import signal
import subprocess
import sys
import time

SKIPPED = 77
BOUND = 60  # seconds any one step may take, however loaded the machine
TITLE = " - Vyx Track Korvane"


def skip(why):
    print("skipped: " + why)
    sys.exit(SKIPPED)


def fail(why):
    print("FAILED: " + why)
    sys.exit(1)


def wait_for(what, check):
    deadline = time.monotonic() + BOUND
    while time.monotonic() < deadline:
        value = check()
        if value:
            return value
        time.sleep(0.1)
    fail("%s within %d s" % (what, BOUND))


def window_size(env, title):
    """The size of the mapped window with that title, or None."""
    tree = subprocess.run(["xwininfo", "-root", "-tree"], env=env, capture_output=True,
                          text=True).stdout
    for line in tree.splitlines():
        if '"%s"' % title in line:
            found = re.search(r"\)\s+(\d+)x(\d+)[+-]", line)
            if found:
                return int(found.group(1)), int(found.group(2))
    return None


def private_env(work, display, name):
    folder = os.path.join(work, name)
    shutil.rmtree(folder, ignore_errors=True)
    env = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb", LANGUAGE="en")
    for var, sub in [("HOME", "home"), ("XDG_CONFIG_HOME", "config"),
                     ("XDG_DATA_HOME", "data"), ("XDG_CACHE_HOME", "cache"),
                     ("XDG_RUNTIME_DIR", "runtime")]:
        os.makedirs(os.path.join(folder, sub), mode=0o700)
        env[var] = os.path.join(folder, sub)
    env.pop("WAYLAND_DISPLAY", None)
    return env


class Korvane:
    """The first start of a session, which later starts hand their files to."""

    def __init__(self, korvane, env, args, title):
        self.korvane, self.env = korvane, env
        self.process = subprocess.Popen([korvane] + args, env=env, stdin=subprocess.DEVNULL,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.size = wait_for("the window " + title, lambda: window_size(env, title))

    def hand_over(self, design):
        later = subprocess.run([self.korvane, design], env=self.env, stdin=subprocess.DEVNULL,
                               capture_output=True, timeout=BOUND)
        if later.returncode != 0:
            fail("handing %s over ended with %d: %s" % (design, later.returncode, later.stderr))
        title = os.path.basename(design) + TITLE
        return wait_for("the window " + title, lambda: window_size(self.env, title))

    def end(self):
        self.process.send_signal(signal.SIGTERM)
        self.process.wait(timeout=BOUND)


def main():
    korvane, samples, work = sys.argv[1:4]
    display = os.environ.get("KORVANE_TEST_DISPLAY")
    if not display:
        skip("KORVANE_TEST_DISPLAY names no X display for the test's own server")
    for program in ["Xvfb", "openbox", "xwininfo"]:
        if shutil.which(program) is None:
            skip(program + " is not installed")
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    folder = os.path.join(work, "designs")
    shutil.copytree(samples, folder)
    design = os.path.join(folder, "small-coaster.td4")
    other = os.path.join(folder, "station-rotated.td4")

    xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", "1280x800x24", "-nolisten", "tcp"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    wm = None
    try:
        env = private_env(work, display, "wm")
        wait_for("the X server", lambda: subprocess.run(
            ["xwininfo", "-root"], env=env, capture_output=True).returncode == 0)
        wm = subprocess.Popen(["openbox"], env=env, stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL)
        wait_for("the window manager", lambda: "_NET_SUPPORTING_WM_CHECK" in subprocess.run(
            ["xprop", "-root"], env=env, capture_output=True, text=True).stdout)

        # The first-run look: the frame fits the form, and an open keeps that fit.
        env = private_env(work, display, "first")
        first = Korvane(korvane, env, [], "Untitled" + TITLE)
        if first.size[1] > 600:
            fail("the first start is %dx%d, not fitted to the form" % first.size)
        size = first.hand_over(design)
        if size != first.size:
            fail("an open changed the fitted frame from %dx%d to %dx%d" % (first.size + size))
        first.end()

        # A size that is not the form's, alone and with the collection beside the form.
        chosen = (1200, 750)
        for name, args in [("chosen", []), ("panel", [folder])]:
            env = private_env(work, display, name)
            started = Korvane(korvane, env, ["-geometry", "1200x750+0+0"] + args,
                              "Untitled" + TITLE)
            if started.size != chosen:
                fail("%s: started at %dx%d" % ((name,) + started.size))
            for opened in [design, other]:
                size = started.hand_over(opened)
                if size != chosen:
                    fail("%s: opening %s made the frame %dx%d" % ((name, opened) + size))
            started.end()

        # And at the next start, the size the person left.
        env = dict(env)
        again = Korvane(korvane, env, [design], os.path.basename(design) + TITLE)
        if again.size != chosen:
            fail("the next start is %dx%d, not %dx%d" % (again.size + chosen))
        again.end()
    finally:
        if wm is not None:
            wm.terminate()
            wm.wait(timeout=BOUND)
        xvfb.terminate()
        xvfb.wait(timeout=BOUND)
    print("passed")


main()
