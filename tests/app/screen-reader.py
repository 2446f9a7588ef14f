"""The collection as a screen reader finds it over AT-SPI: the small profile of each row is a
table cell named "Profile of NAME", with the profile's summary as its description.

  python3 screen-reader.py KORVANE SAMPLES WORK

It runs on an X server and a D-Bus session of its own (xsession.py), with the accessibility
bus. Without Xvfb, dbus-run-session, the AT-SPI bus or pyatspi, the test ends as skipped
(status 77), with a note. WORK is emptied first and holds the home and XDG folders.
"""

import importlib.util
import os
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from xsession import BOUND, XServer, fail, need, on_private_bus, private_env, skip, \
    wait_for  # noqa: E402

BUS_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"
EXPECTED = {
    "small-coaster.td4": "Lowest 1, Highest 18, all within 1 to 61",
    "station-rotated.td4": None,  # any summary: it has segments
}


def profile_cells(app):
    """The cells named as profiles below app, by the design's name: (name, description)."""
    import pyatspi
    cells = {}
    stack = [app]
    while stack:
        node = stack.pop()
        try:
            name = node.name or ""
            if node.getRole() == pyatspi.ROLE_TABLE_CELL and name.startswith("Profile of "):
                cells[name[len("Profile of "):]] = node.description
            stack.extend(node.getChildAtIndex(i) for i in range(node.childCount))
        except Exception:
            continue
    return cells


def has_accessibility_bus():
    from gi.repository import Gio, GLib
    session = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    answer = session.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus",
                               "org.freedesktop.DBus", "NameHasOwner",
                               GLib.Variant("(s)", ("org.a11y.Bus",)), None,
                               Gio.DBusCallFlags.NONE, -1, None)
    return answer.unpack()[0]


def inside_session(korvane, samples, work):
    folder = os.path.join(work, "designs")
    shutil.copytree(samples, folder)

    xvfb = XServer(os.path.join(work, "xvfb.log"))
    env = private_env(os.path.join(work, "korvane"))
    env.update(DISPLAY=xvfb.display, QT_QPA_PLATFORM="xcb", LANGUAGE="en",
               QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    os.environ["DISPLAY"] = xvfb.display  # where pyatspi looks for the accessibility bus
    bus = program = None
    try:
        # The accessibility bus, owned before anything asks for it: a first question would
        # have the session bus start a second one.
        bus = subprocess.Popen([BUS_LAUNCHER, "--launch-immediately"], env=env,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_for("the accessibility bus", has_accessibility_bus)
        import pyatspi
        with open(os.path.join(work, "korvane.log"), "wb") as log:
            program = subprocess.Popen([korvane, "--new-window", folder], env=env,
                                       stdin=subprocess.DEVNULL, stdout=log, stderr=log)
        cells = {}
        apps = []
        deadline = time.monotonic() + BOUND
        while time.monotonic() < deadline:
            desktop = pyatspi.Registry.getDesktop(0)
            apps = [desktop.getChildAtIndex(i) for i in range(desktop.childCount)]
            for app in apps:
                if app is not None and "Korvane" in (app.name or ""):
                    cells = profile_cells(app)
            if all(name in cells for name in EXPECTED):
                break
            time.sleep(0.5)
        for name, summary in EXPECTED.items():
            if name not in cells:
                fail("no cell reads \"Profile of %s\"; found %s in %s" % (
                    name, sorted(cells), [app.name for app in apps if app is not None]))
            if summary is not None and cells[name] != summary:
                fail("the profile of %s reads %r, not %r" % (name, cells[name], summary))
            if not cells[name]:
                fail("the profile of %s has no description" % name)
        # A design without segments draws no profile and names none.
        if "hedge-maze.td4" in cells:
            fail("the maze, which has no segments, has a profile cell")
    finally:
        for process in [program, bus]:
            if process is not None:
                process.terminate()
                process.wait(timeout=BOUND)
        xvfb.end()
    print("passed")


def main():
    korvane, samples, work = sys.argv[1:4]
    need(["Xvfb", "xwininfo"])
    if not os.access(BUS_LAUNCHER, os.X_OK):
        skip("the AT-SPI bus (at-spi2-core) is not installed")
    if importlib.util.find_spec("pyatspi") is None:
        skip("pyatspi (python3-pyatspi) is not installed")
    on_private_bus(work, BOUND * 10)
    inside_session(korvane, samples, work)


main()
