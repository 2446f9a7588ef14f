"""The collection as a screen reader finds it over AT-SPI: the small profile of each row is a
table cell named "Profile of NAME", with the profile's summary as its description.

  python3 screen-reader.py KORVANE SAMPLES WORK

KORVANE_TEST_DISPLAY names the X display the test may start its server on (":87"); it runs
on a session bus of its own (dbus-run-session) with the accessibility bus. Without that
display, or without Xvfb, dbus-run-session, the AT-SPI bus or pyatspi, the test ends as
skipped (status 77), with a note. WORK is emptied first and holds the home and XDG folders.
"""

import os
import shutil
import subprocess
import sys
import time

SKIPPED = 77
BOUND = 60  # seconds any one step may take, however loaded the machine
BUS_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"
EXPECTED = {
    "small-coaster.td4": "Lowest 1, Highest 18, all within 1 to 61",
    "station-rotated.td4": None,  # any summary: it has segments
}


def skip(why):
    print("skipped: " + why)
    sys.exit(SKIPPED)


def fail(why):
    print("FAILED: " + why)
    sys.exit(1)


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


def inside_session(korvane, samples, work, display):
    try:
        import pyatspi
    except ImportError:
        skip("pyatspi (python3-pyatspi) is not installed")
    env = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb", LANGUAGE="en",
               QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    for var, sub in [("HOME", "home"), ("XDG_CONFIG_HOME", "config"),
                     ("XDG_DATA_HOME", "data"), ("XDG_CACHE_HOME", "cache"),
                     ("XDG_RUNTIME_DIR", "runtime")]:
        os.makedirs(os.path.join(work, sub), mode=0o700)
        env[var] = os.path.join(work, sub)
    folder = os.path.join(work, "designs")
    shutil.copytree(samples, folder)

    xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", "1280x800x24", "-nolisten", "tcp"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    bus = program = None
    try:
        deadline = time.monotonic() + BOUND
        while subprocess.run(["xwininfo", "-root"], env=env,
                             capture_output=True).returncode != 0:
            if time.monotonic() > deadline:
                fail("the X server did not start on " + display)
            time.sleep(0.1)
        bus = subprocess.Popen([BUS_LAUNCHER, "--launch-immediately"], env=env,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        program = subprocess.Popen([korvane, "--new-window", folder], env=env,
                                   stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
        cells = {}
        deadline = time.monotonic() + BOUND
        while time.monotonic() < deadline:
            desktop = pyatspi.Registry.getDesktop(0)
            for i in range(desktop.childCount):
                app = desktop.getChildAtIndex(i)
                if app is not None and "Korvane" in (app.name or ""):
                    cells = profile_cells(app)
            if all(name in cells for name in EXPECTED):
                break
            time.sleep(0.5)
        for name, summary in EXPECTED.items():
            if name not in cells:
                fail("no cell reads \"Profile of %s\"; found %s" % (name, sorted(cells)))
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
        xvfb.terminate()
        xvfb.wait(timeout=BOUND)
    print("passed")


def main():
    korvane, samples, work = sys.argv[1:4]
    display = os.environ.get("KORVANE_TEST_DISPLAY")
    if not display:
        skip("KORVANE_TEST_DISPLAY names no X display for the test's own server")
    if len(sys.argv) > 4 and sys.argv[4] == "--inside":
        inside_session(korvane, samples, work, display)
        return
    for program in ["Xvfb", "xwininfo", "dbus-run-session"]:
        if shutil.which(program) is None:
            skip(program + " is not installed")
    if not os.access(BUS_LAUNCHER, os.X_OK):
        skip("the AT-SPI bus (at-spi2-core) is not installed")
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    session = subprocess.run(["dbus-run-session", "--", sys.executable, __file__, korvane,
                              samples, work, "--inside"], capture_output=True, text=True,
                             timeout=BOUND * 4)
    print(session.stdout, end="")
    if session.returncode != 0 and "passed" not in session.stdout:
        print(session.stderr[-2000:], end="")
    sys.exit(session.returncode)


main()
