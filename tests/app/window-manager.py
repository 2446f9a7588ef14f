"""The window's size under a real X server with a window manager (Xvfb and openbox), as a
person starts it and hands it designs from a file manager: the first start fits the form,
a size not the form's stays through every open, with the collection beside the form too,
and comes back at the next start.

  python3 window-manager.py KORVANE SAMPLES WORK

It runs on an X server and a D-Bus session of its own (xsession.py); without Xvfb, openbox
or dbus-run-session the test ends as skipped (status 77), with a note. WORK is emptied first
and holds the home and the XDG folders of each start.
"""

import os
import re
import shutil
import signal
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from xsession import BOUND, XServer, fail, need, on_private_bus, private_env as fresh_env, \
    wait_for  # noqa: E402

TITLE = " - Vyx Track Korvane"


def window_size(env, title):
    """The size of the mapped window with that title, or None: the program makes its window,
    and gives it its size, before it maps it."""
    tree = subprocess.run(["xwininfo", "-root", "-tree"], env=env, capture_output=True,
                          text=True).stdout
    for line in tree.splitlines():
        found = re.match(r"\s*(0x[0-9a-f]+) \"([^\"]*)\":", line)
        if not found or found.group(2) != title:
            continue
        info = subprocess.run(["xwininfo", "-id", found.group(1)], env=env,
                              capture_output=True, text=True).stdout
        if "Map State: IsViewable" in info:
            width = re.search(r"Width: (\d+)", info)
            height = re.search(r"Height: (\d+)", info)
            return int(width.group(1)), int(height.group(1))
    return None


def private_env(work, display, name):
    env = fresh_env(os.path.join(work, name))
    env.update(DISPLAY=display, QT_QPA_PLATFORM="xcb", LANGUAGE="en")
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
    need(["Xvfb", "openbox", "xwininfo", "xprop"])
    on_private_bus(work, BOUND * 10)
    folder = os.path.join(work, "designs")
    shutil.copytree(samples, folder)
    design = os.path.join(folder, "small-coaster.td4")
    other = os.path.join(folder, "station-rotated.td4")

    xvfb = XServer(os.path.join(work, "xvfb.log"))
    display = xvfb.display
    wm = None
    try:
        env = private_env(work, display, "wm")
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
        xvfb.end()
    print("passed")


main()
