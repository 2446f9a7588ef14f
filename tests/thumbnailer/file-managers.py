"""korvane-thumbnailer as the desktops' thumbnail services run it: Xfce's tumbler over D-Bus,
and GNOME's thumbnail factory in its sandbox. Each must store a thumbnail for a design and
refuse a broken file, its failure kept where that service keeps one.

  python3 file-managers.py tumbler|gnome THUMBNAILER MIME_PACKAGE SAMPLES WORK

tumbler runs on a session bus of its own (dbus-run-session). WORK is emptied first and holds
the home, the XDG folders and the temporary files: the thumbnailer's entry and the MIME
package are installed there, never into the system's folders, which are only read. A
service or module that is not installed ends the test as skipped (status 77), with a note.
"""

import glob
import hashlib
import os
import shutil
import subprocess
import sys
import time

SKIPPED = 77
MIME_TYPE = "application/x-vyxtrack-td4"
BOUND = 60  # seconds any one step may take, however loaded the machine


def skip(why):
    print("skipped: " + why)
    sys.exit(SKIPPED)


def fail(why):
    print("FAILED: " + why)
    sys.exit(1)


def private_folders(work, thumbnailer, mime_package):
    """A home and XDG folders of their own, with the thumbnailer's entry and the MIME type."""
    shutil.rmtree(work, ignore_errors=True)
    env = dict(os.environ)
    for name, sub in [("HOME", "home"), ("XDG_CONFIG_HOME", "config"),
                      ("XDG_DATA_HOME", "data"), ("XDG_CACHE_HOME", "cache"),
                      ("XDG_RUNTIME_DIR", "runtime"), ("XDG_CONFIG_DIRS", "config-dirs"),
                      ("TMPDIR", "tmp")]:
        os.makedirs(os.path.join(work, sub), mode=0o700)
        env[name] = os.path.join(work, sub)
    # The system's own types stay readable: the picture's loader tells a PNG by them.
    os.makedirs(os.path.join(work, "data-dirs"))
    env["XDG_DATA_DIRS"] = os.path.join(work, "data-dirs") + ":/usr/share"
    env.pop("DISPLAY", None)
    env.pop("WAYLAND_DISPLAY", None)
    data = env["XDG_DATA_HOME"]
    os.makedirs(os.path.join(data, "thumbnailers"))
    with open(os.path.join(data, "thumbnailers", "korvane.thumbnailer"), "w") as entry:
        entry.write("[Thumbnailer Entry]\nTryExec=%s\nExec=%s -s %%s %%i %%o\nMimeType=%s;\n"
                    % (thumbnailer, thumbnailer, MIME_TYPE))
    os.makedirs(os.path.join(data, "mime", "packages"))
    shutil.copy(mime_package, os.path.join(data, "mime", "packages"))
    if shutil.which("update-mime-database") is None:
        skip("update-mime-database (shared-mime-info) is not installed")
    subprocess.run(["update-mime-database", os.path.join(data, "mime")], check=True,
                   env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.environ.clear()
    os.environ.update(env)
    return env


def designs(work, samples):
    """A design and a broken file, by their URIs."""
    files = os.path.join(work, "files")
    os.makedirs(files)
    design = os.path.join(files, "small-coaster.td4")
    shutil.copy(os.path.join(samples, "small-coaster.td4"), design)
    broken = os.path.join(files, "broken.td4")
    with open(broken, "wb") as f:
        f.write(b"not a design at all")
    return "file://" + design, "file://" + broken


def thumbnail_path(env, flavor, uri):
    name = hashlib.md5(uri.encode()).hexdigest() + ".png"
    return os.path.join(env["XDG_CACHE_HOME"], "thumbnails", flavor, name)


def png_width(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n":
        return None
    return int.from_bytes(head[16:20], "big")


def check_picture(env, flavor, uri, width):
    path = thumbnail_path(env, flavor, uri)
    if not os.path.exists(path):
        fail("no %s thumbnail stored for %s" % (flavor, uri))
    if png_width(path) != width:
        fail("the %s thumbnail of %s is %s px wide, not %d" % (flavor, uri, png_width(path), width))


def run_tumbler(env, design, broken):
    tumblerd = sorted(glob.glob("/usr/lib/*/tumbler-1/tumblerd"))
    if not tumblerd:
        skip("tumbler is not installed")
    import_gi()
    from gi.repository import Gio, GLib

    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    name = "org.freedesktop.thumbnails.Thumbnailer1"
    path = "/org/freedesktop/thumbnails/Thumbnailer1"
    events = []
    bus.signal_subscribe(None, name, None, path, None, Gio.DBusSignalFlags.NONE,
                         lambda c, s, p, i, signal, params, d: events.append(
                             (signal, params.unpack())), None)
    service = subprocess.Popen(tumblerd[:1], env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    try:
        deadline = time.monotonic() + BOUND
        supported = None
        while supported is None:
            try:
                supported = bus.call_sync(name, path, name, "GetSupported", None, None,
                                          Gio.DBusCallFlags.NO_AUTO_START, 5000, None).unpack()
            except GLib.Error:
                if time.monotonic() > deadline or service.poll() is not None:
                    fail("tumbler did not take its name on the bus")
                GLib.MainContext.default().iteration(False)
                time.sleep(0.05)
        if MIME_TYPE not in supported[1]:
            fail("tumbler does not take %s from the thumbnailer's entry" % MIME_TYPE)

        def queue(uri, flavor):
            handle = bus.call_sync(name, path, name, "Queue",
                                   GLib.Variant("(asasssu)", ([uri], [MIME_TYPE], flavor,
                                                              "foreground", 0)),
                                   None, Gio.DBusCallFlags.NONE, 5000, None).unpack()[0]
            deadline = time.monotonic() + BOUND
            while not any(e == ("Finished", (handle,)) for e in events):
                if time.monotonic() > deadline:
                    fail("tumbler did not finish %s" % uri)
                GLib.MainContext.default().iteration(False)
                time.sleep(0.01)
            return [e[0] for e in events if e[1][0] == handle and e[0] in ("Ready", "Error")]

        for flavor, width in [("normal", 128), ("large", 256)]:
            if queue(design, flavor) != ["Ready"]:
                fail("tumbler gave no %s thumbnail for the design: %s" % (flavor, events))
            check_picture(env, flavor, design, width)
        # Tumbler keeps no failure on the disk: it says so on the bus, and stores nothing.
        if queue(broken, "normal") != ["Error"]:
            fail("tumbler did not report the broken file: %s" % events)
        if os.path.exists(thumbnail_path(env, "normal", broken)):
            fail("tumbler stored a thumbnail for the broken file")
    finally:
        service.terminate()
        service.wait(BOUND)


def run_gnome(env, design, broken, thumbnailer, work):
    if shutil.which("bwrap") is None:
        skip("bubblewrap, which GNOME's factory runs every thumbnailer in, is not installed")
    import_gi()
    import gi
    try:
        gi.require_version("GnomeDesktop", "3.0")
        from gi.repository import GnomeDesktop, GLib
    except (ValueError, ImportError):
        skip("GNOME's thumbnail factory (gir1.2-gnomedesktop-3.0) is not installed")
    # The factory's sandbox shows only the system's folders; the build's thumbnailer is shown
    # there too, as an installed one is under /usr/bin. The sandbox is otherwise its own. The
    # view goes last, just before the command: the sandbox mounts a /tmp of its own, which
    # would hide a build folder below /tmp if the view came first.
    shim = os.path.join(work, "bin")
    os.makedirs(shim)
    folder = os.path.dirname(thumbnailer)
    with open(os.path.join(shim, "bwrap"), "w") as f:
        f.write("#!%s\n"
                "import os, sys\n"
                "args = sys.argv[1:]\n"
                "at = args.index(%r) if %r in args else 0\n"
                "view = ['--ro-bind', %r, %r]\n"
                "os.execv(%r, [%r] + args[:at] + view + args[at:])\n"
                % (sys.executable, thumbnailer, thumbnailer, folder, folder,
                   shutil.which("bwrap"), shutil.which("bwrap")))
    os.chmod(os.path.join(shim, "bwrap"), 0o755)
    os.environ["PATH"] = shim + ":" + os.environ["PATH"]

    for size, flavor, width in [(GnomeDesktop.DesktopThumbnailSize.NORMAL, "normal", 128),
                                (GnomeDesktop.DesktopThumbnailSize.LARGE, "large", 256)]:
        factory = GnomeDesktop.DesktopThumbnailFactory.new(size)
        mtime = int(os.stat(design[len("file://"):]).st_mtime)
        if not factory.can_thumbnail(design, MIME_TYPE, mtime):
            fail("the factory takes no thumbnailer for %s" % MIME_TYPE)
        picture = factory.generate_thumbnail(design, MIME_TYPE)
        if picture is None or picture.get_width() != width:
            fail("the factory made no %d px picture of the design" % width)
        factory.save_thumbnail(picture, design, mtime)
        check_picture(env, flavor, design, width)

    # A file manager keeps a failure where the factory fails, so as not to ask again.
    factory = GnomeDesktop.DesktopThumbnailFactory.new(GnomeDesktop.DesktopThumbnailSize.NORMAL)
    mtime = int(os.stat(broken[len("file://"):]).st_mtime)
    try:
        factory.generate_thumbnail(broken, MIME_TYPE)
        fail("the factory made a picture of the broken file")
    except GLib.Error:
        factory.create_failed_thumbnail(broken, mtime)
    if not factory.has_valid_failed_thumbnail(broken, mtime):
        fail("no failed entry kept for the broken file")
    if os.path.exists(thumbnail_path(env, "normal", broken)):
        fail("a thumbnail was stored for the broken file")


def import_gi():
    try:
        import gi
        return gi
    except ImportError:
        skip("PyGObject (python3-gi) is not installed for this Python")


def main():
    if len(sys.argv) != 6 or sys.argv[1] not in ("tumbler", "gnome"):
        sys.exit(__doc__)
    service, thumbnailer, mime_package, samples, work = sys.argv[1:]
    if os.environ.get("KORVANE_SESSION_OF") == work:
        env = dict(os.environ)
    else:
        env = private_folders(work, thumbnailer, mime_package)
        if service == "tumbler":
            # Tumbler and this test on a session bus of their own, which ends with them.
            if shutil.which("dbus-run-session") is None:
                skip("dbus-run-session (dbus) is not installed")
            env["KORVANE_SESSION_OF"] = work
            os.execvpe("dbus-run-session", ["dbus-run-session", "--", sys.executable]
                       + sys.argv, env)
    design, broken = designs(work, samples)
    if service == "tumbler":
        run_tumbler(env, design, broken)
    else:
        run_gnome(env, design, broken, thumbnailer, work)
    print("%s: a thumbnail for the design, a failure for the broken file" % service)


if __name__ == "__main__":
    main()
