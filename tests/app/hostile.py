#!/usr/bin/env python3
"""The built tovarin in a hostile environment: a settings file that is not a file the game can
use (a folder, a device, a dangling link, 200 MB, unreadable, a FIFO, a socket), a settings folder
it cannot enter, relative XDG folders, no display, a bad window system, bad scale factors and bad
options. Each ends as the table says: the status, the one line on stderr, the player's file
unchanged, and no hang (every wait bounded by a generous limit, none timed).

Usage: hostile.py <tovarin executable> [--artifacts DIR] [--only NAME ...]
"""
import os
import socket
import stat
import subprocess
import sys
import tempfile

# harness.py sits beside this file; no __pycache__ left in the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402
from harness import Failure, on_intro_page, wait_for  # noqa: E402

# Root reads and enters anything: the game runs without the capabilities that let it, as a
# player's own account would.
AS_PLAYER = ("setpriv", "--bounding-set=-dac_override,-dac_read_search", "--") \
    if os.geteuid() == 0 else ()


def identity(path):
    """What must not change about what stands at path: its kind, inode, size, time, content."""
    st = os.lstat(path)
    content = None
    if stat.S_ISREG(st.st_mode) and st.st_size < (1 << 20):
        with open(path, "rb") as f:
            content = f.read()
    elif stat.S_ISLNK(st.st_mode):
        content = os.readlink(path)
    return (stat.S_IFMT(st.st_mode), st.st_ino, st.st_size, st.st_mtime_ns, content)


def store_lines(app):
    return [line for line in app.stderr_text().splitlines() if "defaults.plist" in line]


class Listening:
    """A Unix socket bound and listening where the settings file should be, for as long as the
    scenario runs."""

    def __init__(self, path):
        self.sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.sock.bind(path)
        self.sock.listen(1)


def settings_file_scenario(make, said, moved_aside=False, prefix=()):
    """A settings file made by make(path): the game opens on the introduction, says `said` in one
    line about the file (nothing when said is None), quits cleanly, and leaves what was there
    as it was (or, moved aside, whole under its new name)."""
    def run(s):
        config_home = tempfile.mkdtemp(prefix="config-", dir=s.workdir)
        folder = os.path.join(config_home, "tovarin")
        os.makedirs(folder)
        path = os.path.join(folder, "defaults.plist")
        keep = make(s, path)
        before = identity(path)
        # Nothing here is tapped: no accessibility bus, which would only slow each launch.
        app = s.launch(config_home, "hostile", prefix=prefix, bus=False)
        shot = app.first_frame("the first launch's screen")
        if not s.check(on_intro_page(0)(shot), "the introduction is not what shows"):
            s.keep_evidence(app, "start")
        s.terminate_cleanly(app)
        lines = store_lines(app)
        if said is None:
            s.check(not lines, f"expected nothing said about the file, got {lines}")
        else:
            s.check(len(lines) == 1 and said in lines[0],
                    f"expected one line about the file saying {said!r}, got {lines}")
        if moved_aside:
            aside = [n for n in os.listdir(folder) if n.startswith("defaults.plist.corrupt-")]
            if s.check(len(aside) == 1, f"expected one file moved aside, found {aside}"):
                s.check(identity(os.path.join(folder, aside[0]))[:3] == before[:3],
                        "the file moved aside is not the player's file, whole")
        else:
            s.check(os.path.lexists(path) and identity(path) == before,
                    "what stood in the settings file's place was changed")
            others = sorted(set(os.listdir(folder)) - {"defaults.plist"})
            s.check(not others, f"written beside it: {others}")
        del keep
    return run


def make_folder(s, path):
    os.makedirs(path)


def make_device(s, path):
    os.symlink("/dev/zero", path)


def make_dangling(s, path):
    os.symlink(path + ".nowhere", path)


def make_huge(s, path):
    with open(path, "wb") as f:
        f.truncate(200 << 20)


def make_unreadable(s, path):
    with open(path, "wb") as f:
        f.write(b'<?xml version="1.0"?><plist><dict><key>hasCompletedOnboarding</key><true/>'
                b'</dict></plist>')
    os.chmod(path, 0)


def make_fifo(s, path):
    os.mkfifo(path)


def make_socket(s, path):
    return Listening(path)


def scenario_unreadable_folder(s):
    """A settings folder of mode 000: the game says so at start with the reason, plays from
    memory (the introduction, as it cannot know it was done), and never touches the file."""
    config_home = harness.seed_store(s, harness.quiet_values())
    folder = os.path.join(config_home, "tovarin")
    path = os.path.join(folder, "defaults.plist")
    before = identity(path)
    os.chmod(folder, 0)
    try:
        app = s.launch(config_home, "unreadable-folder", prefix=AS_PLAYER)
        lines = wait_for(lambda: store_lines(app), "a line about the settings at start")
        s.check(len(lines) == 1 and "cannot be opened" in lines[0]
                and "Permission denied" in lines[0],
                f"expected one line naming the folder and why, got {lines}")
        harness.complete_introduction(s, app)
        app.wait_screen(harness.sheet_shown, "the rating sheet after the introduction")
        s.terminate_cleanly(app)
        lines = [line for line in app.stderr_text().splitlines()
                 if "defaults.plist" in line or "settings" in line or "folder" in line]
        s.check(len(lines) == 1, f"more than the one line at start: {lines}")
    finally:
        os.chmod(folder, 0o755)
    s.check(identity(path) == before, "the player's file was changed")
    s.check(os.listdir(folder) == ["defaults.plist"],
            f"written in the folder: {os.listdir(folder)}")


def scenario_relative_xdg(s):
    """Relative XDG folders are ignored: the settings go under $HOME/.config, nothing lands in
    the folder the game was started from, and each is said once."""
    home = tempfile.mkdtemp(prefix="home-", dir=s.workdir)
    start = tempfile.mkdtemp(prefix="start-", dir=s.workdir)
    app = s.launch("relative/config", "relative-xdg", cwd=start,
                   env_overrides={"HOME": home, "XDG_CACHE_HOME": "relative/cache",
                                  "XDG_DATA_HOME": "relative/data"})
    harness.complete_introduction(s, app)
    stored = os.path.join(home, ".config", "tovarin", "defaults.plist")
    wait_for(lambda: os.path.exists(stored), f"the settings file at {stored}")
    s.terminate_cleanly(app)
    s.check(not os.listdir(start), f"written where the game started: {os.listdir(start)}")
    lines = [line for line in app.stderr_text().splitlines() if "XDG_" in line]
    s.check(len(lines) == 3 and all("not an absolute path" in line for line in lines),
            f"expected a line for each of the three variables, got {lines}")


def scale_scenario(value):
    """A scale factor that would give a window of no size, drawn never: ignored with one line,
    and the window opens at its own size (the launch checks it)."""
    def run(s):
        config_home = tempfile.mkdtemp(prefix="config-", dir=s.workdir)
        app = s.launch(config_home, "scale", env_overrides={"QT_SCALE_FACTOR": value}, bus=False)
        shot = app.first_frame("the first launch's screen at the bad scale")
        s.check(on_intro_page(0)(shot), "the introduction is not what shows")
        s.terminate_cleanly(app)
        lines = [line for line in app.stderr_text().splitlines() if "QT_SCALE_FACTOR" in line]
        s.check(len(lines) == 1 and "ignored" in lines[0], f"expected one line, got {lines}")
    return run


def no_window_scenario(status, said, args=(), env=None, unset=("DISPLAY", "WAYLAND_DISPLAY")):
    """A launch that cannot open its window ends at once with `status` and its first line
    saying `said`; with status 1, that one line alone."""
    def run(s):
        runtime = tempfile.mkdtemp(prefix="runtime-", dir=s.workdir)
        os.chmod(runtime, 0o700)
        config_home = tempfile.mkdtemp(prefix="config-", dir=s.workdir)
        full = dict(os.environ, XDG_RUNTIME_DIR=runtime, XDG_CONFIG_HOME=config_home,
                    LANG="C.UTF-8")
        for key in ("QT_QPA_PLATFORM", "DBUS_SESSION_BUS_ADDRESS", *unset):
            full.pop(key, None)
        full.update(env or {})
        try:
            done = subprocess.run([s.exe, *args], env=harness.with_leak_exit_code(full),
                                  stdin=subprocess.DEVNULL, capture_output=True,
                                  timeout=harness.TIMEOUT)
        except subprocess.TimeoutExpired:
            raise Failure(f"still running after {harness.TIMEOUT:.0f} s")
        lines = [line for line in done.stderr.decode(errors="replace").splitlines() if line]
        s.check(done.returncode == status,
                f"exit status {done.returncode}, expected {status}: {lines}")
        s.check(bool(lines) and said in lines[0], f"expected a line saying {said!r}, got {lines}")
        if status == 1:
            s.check(len(lines) == 1, f"expected one line, got {lines}")
        s.check(not os.listdir(config_home), "settings written by a game that did not start")
    return run


def unused_display():
    for number in range(500, 600):
        if not os.path.exists(f"/tmp/.X11-unix/X{number}") \
                and not os.path.exists(f"/tmp/.X{number}-lock"):
            return f":{number}"
    raise Failure("no unused display number")


def main():
    args = harness.parse_arguments()
    if AS_PLAYER and harness.tools_missing(AS_PLAYER[:1]):
        return 1
    return harness.run_suite(args, "hostile", lambda root: [
        ("file-folder", settings_file_scenario(make_folder, "it is a folder")),
        ("file-device", settings_file_scenario(make_device, "a character device")),
        ("file-dangling-link", settings_file_scenario(make_dangling, None)),
        ("file-200mb", settings_file_scenario(make_huge, "larger than 8 MiB", moved_aside=True)),
        ("file-unreadable", settings_file_scenario(make_unreadable, "Permission denied",
                                                   prefix=AS_PLAYER)),
        ("file-fifo", settings_file_scenario(make_fifo, "a FIFO")),
        ("file-socket", settings_file_scenario(make_socket, "a socket")),
        ("unreadable-folder", scenario_unreadable_folder),
        ("relative-xdg", scenario_relative_xdg),
        ("scale-0", scale_scenario("0")),
        ("scale-nan", scale_scenario("nan")),
        ("scale-1e9", scale_scenario("1e9")),
        ("no-display", no_window_scenario(1, "DISPLAY is not set")),
        ("no-compositor", no_window_scenario(
            1, "no Wayland compositor", env={"QT_QPA_PLATFORM": "wayland",
                                             "WAYLAND_DISPLAY": "wayland-nobody"})),
        ("bad-platform", no_window_scenario(1, 'no window system plugin "bogus"',
                                            args=("-platform", "bogus"))),
        ("dead-x-server", no_window_scenario(1, "could not connect to display",
                                             env={"DISPLAY": unused_display()})),
        ("bad-option", no_window_scenario(2, "Unknown option 'bogus'", args=("--bogus",))),
        ("stray-argument", no_window_scenario(2, "unexpected argument", args=("deck.txt",))),
    ])


if __name__ == "__main__":
    sys.exit(main())
