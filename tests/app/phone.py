#!/usr/bin/env python3
"""The built tovarin on a phone's own shell: phoc, the compositor of Phosh, headless, with phosh on
top, on an output of a phone's 720 x 1440 pixels at scale 2, upright and turned while the game
runs.

Usage: phone.py <tovarin executable> --pointer <the test's virtual pointer>
                [--artifacts DIR] [--only NAME ...]

What a player of a Linux phone would see and do: the game fills the space between the shell's top
bar and home bar with no title bar or frame of its own, every control of a screen lies inside
the window and none over another, a tap opens a theme and another steps the deck, keys reach it.
The screen is read with grim (what phoc shows), the controls with the accessibility bus (their
extents in window coordinates), taps come from the test's own virtual pointer (which also gives
headless phoc the seat phosh needs), keys from wtype. Every wait is for a condition.

Exits 77 (skipped) when phoc, phosh or a tool this needs is not installed.
"""
import ctypes
import os
import plistlib
import re
import select
import shutil
import signal
import subprocess
import sys
import tempfile

# harness.py sits beside this file; no __pycache__ left in the source tree.
sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import harness  # noqa: E402
from harness import TIMEOUT, Failure, wait_for  # noqa: E402
from wayland import WAYLAND_LEAKS  # noqa: E402

PR_SET_CHILD_SUBREAPER = 36
PHOSH = "/usr/libexec/phosh"
OSK = "sm.puri.OSK0"

OUTPUT = "HEADLESS-1"
# The output in pixels, upright, and its scale: a phone's.
PIXELS = (720, 1440)
SCALE = 2
# phosh's bars in logical pixels: a maximized window lies between them, across the whole width.
TOP_BAR = 32
HOME_BAR = 40
# What phosh's session gives the shell and the apps it starts (its session file names the
# desktop).
SESSION_ENV = {
    "XDG_CURRENT_DESKTOP": "Phosh:GNOME",
    "XDG_SESSION_DESKTOP": "phosh",
    "DESKTOP_SESSION": "phosh",
    "XDG_SESSION_TYPE": "wayland",
}
SOURCE = os.path.normpath(os.path.join(HERE, os.pardir, os.pardir))
# Objects that only hold others: they may share their place with what they hold.
CONTAINERS = {"frame", "panel", "filler", "list", "list item", "scroll pane", "page tab list",
              "page tab", "layered pane", "grouping", "section", "window"}


def logical_size(turned):
    w, h = (p // SCALE for p in PIXELS)
    return (h, w) if turned else (w, h)


def window_size(turned):
    """Where phoc puts a maximized window: the space between phosh's bars."""
    w, h = logical_size(turned)
    return w, h - TOP_BAR - HOME_BAR


def install_launcher(exe, data_home):
    """The game's launcher entry as the package installs it, starting exe, and its icon."""
    with open(os.path.join(SOURCE, "packaging", "tovarin.desktop.in")) as f:
        entry = f.read().replace("@TOVARIN_APP_ID@", harness.APP_ID)
    entry, found = re.subn(r"^Exec=.*$", lambda _: f'Exec="{exe}"', entry, flags=re.M)
    if found != 1:
        raise Failure(f"the launcher entry has {found} Exec lines")
    for folder, name, text in [
            ("applications", f"{harness.APP_ID}.desktop", entry),
            ("icons/hicolor/scalable/apps", f"{harness.APP_ID}.svg", None)]:
        os.makedirs(os.path.join(data_home, folder), exist_ok=True)
        target = os.path.join(data_home, folder, name)
        if text is None:
            shutil.copyfile(os.path.join(SOURCE, "packaging", "icons", name), target)
        else:
            with open(target, "w") as f:
                f.write(text)


class Capture:
    """One grim capture of the output, in its pixels."""

    def __init__(self, data):
        header = data.split(b"\n", 3)
        if len(header) != 4 or header[0] != b"P6" or header[2] != b"255":
            raise ValueError("grim gave no 8-bit PPM")
        self.width, self.height = (int(v) for v in header[1].split())
        self.data = header[3]
        if len(self.data) != self.width * self.height * 3:
            raise ValueError(f"capture has {len(self.data)} bytes")

    def px(self, x, y):
        """The colour at logical (x, y)."""
        i = ((y * SCALE) * self.width + x * SCALE) * 3
        return tuple(self.data[i:i + 3])

    def light_in(self, box):
        """How many logical pixels in box (x, y, w, h) are light grey or white, as a title bar or
        window frame is drawn, and how many were looked at."""
        x0, y0, w, h = box
        colours = [self.px(x, y) for y in range(y0, y0 + h) for x in range(x0, x0 + w)]
        return sum(1 for c in colours if min(c) >= 150), len(colours)

    def saturated_in(self, box):
        """The share of box (x, y, w, h) in strong colours, every fourth logical pixel."""
        x0, y0, w, h = box
        colours = [self.px(x, y) for y in range(y0, y0 + h, 4) for x in range(x0, x0 + w, 4)]
        return sum(1 for c in colours if max(c) - min(c) > 60) / max(1, len(colours))


class Shell:
    """A private session bus with the accessibility bus on it, headless phoc on a runtime folder
    of its own, the test's virtual pointer (phoc then has a seat), and phosh, unlocked."""

    def __init__(self, s, pointer_exe, install_game=False):
        """install_game: the game's launcher entry and icon in the session's data folder, its
        Exec the game under test, so that phosh's app grid lists it."""
        self.workdir = s.workdir
        self.procs = []
        self.logs = []
        self.pointer = None
        self.turned = False
        home = tempfile.mkdtemp(prefix="home-", dir=s.workdir)
        self.runtime_dir = os.path.join(home, "runtime")
        os.makedirs(self.runtime_dir, mode=0o700)
        # The session's environment, which phosh passes on to the apps it starts. Qt picks its
        # platform itself, as in a player's session; the input method and the language are the
        # game's business.
        base = {key: value for key, value in os.environ.items()
                if key not in ("QT_QPA_PLATFORM", "QT_IM_MODULE", "LANGUAGE", "LC_ALL",
                               "LC_MESSAGES", "DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET",
                               "XAUTHORITY", "DBUS_SESSION_BUS_ADDRESS", "LSAN_OPTIONS")}
        # A leak report has an exit code of its own, and Qt reads the accessibility bus (it does
        # only when a screen reader asks for it, or when told to).
        base.update(harness.with_leak_exit_code(
            {"LSAN_OPTIONS": os.environ.get("LSAN_OPTIONS", "")}))
        base.update(harness.ACCESSIBLE_APP_ENV)
        base.update(HOME=home, XDG_RUNTIME_DIR=self.runtime_dir,
                    XDG_CONFIG_HOME=os.path.join(home, "config"),
                    XDG_DATA_HOME=os.path.join(home, "data"),
                    XDG_CACHE_HOME=os.path.join(home, "cache"),
                    GSETTINGS_BACKEND="memory", LANG="C.UTF-8", **SESSION_ENV)
        if install_game:
            install_launcher(s.exe, base["XDG_DATA_HOME"])
        self.bus = harness.SessionBus(s.workdir, env=base, accessible=True)
        try:
            self.env = dict(base, DBUS_SESSION_BUS_ADDRESS=self.bus.address)
            config = os.path.join(s.workdir, "phoc.ini")
            with open(config, "w") as f:
                f.write(f"[core]\nxwayland=false\n\n[output:{OUTPUT}]\n"
                        f"mode = {PIXELS[0]}x{PIXELS[1]}\nscale = {SCALE}\n")
            self.phoc = self.start(
                ["phoc", "-S", "-C", config], "phoc",
                dict(self.env, WLR_BACKENDS="headless", WLR_RENDERER="pixman",
                     WLR_HEADLESS_OUTPUTS="1", WLR_LIBINPUT_NO_DEVICES="1"))
            socket = wait_for(self.socket, "phoc's Wayland socket")
            self.env["WAYLAND_DISPLAY"] = socket
            # No seat until an input device exists, and phosh stops without one.
            self.pointer = subprocess.Popen(
                [pointer_exe], env=self.env, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                stderr=open(os.path.join(s.workdir, "pointer.stderr"), "wb"), text=True)
            self.answer("ready")
            self.phosh = self.start([PHOSH, "--unlocked"], "phosh", self.env)
            # The shell is up when its top bar shows the clock.
            wait_for(lambda: self.capture().light_in((0, 0, logical_size(False)[0], TOP_BAR))[0],
                     "phosh's top bar")
            # The on-screen keyboard, as phosh's session starts it: its keyboard stays on the
            # seat. Without one each wtype brings a keyboard of its own, and a key it presses
            # before the game has bound that keyboard is lost.
            self.start(["squeekboard"], "squeekboard", self.env)
            wait_for(lambda: self.on_bus(OSK), "the on-screen keyboard on the session bus")
        except BaseException:
            self.close()
            raise

    def start(self, command, name, env):
        log_path = os.path.join(self.workdir, f"{name}.log")
        log = open(log_path, "wb")
        self.logs.append(log)
        proc = subprocess.Popen(command, env=env, stdin=subprocess.DEVNULL, stdout=log,
                                stderr=subprocess.STDOUT)
        proc.log_path = log_path
        self.procs.append(proc)
        return proc

    def socket(self):
        self.alive()
        names = [n for n in os.listdir(self.runtime_dir)
                 if n.startswith("wayland-") and not n.endswith(".lock")]
        return names[0] if names else None

    def alive(self):
        for proc in self.procs:
            if proc.poll() is not None:
                with open(proc.log_path, "rb") as f:
                    tail = f.read().decode(errors="replace").splitlines()[-15:]
                raise Failure(f"{os.path.basename(proc.args[0])} exited with code "
                              f"{proc.returncode}:\n" + "\n".join(tail))
        return True

    def on_bus(self, name):
        return self.alive() and self.bus.has_owner(name)

    def answer(self, expected):
        """The pointer's answer to a line, given once phoc has handled it."""
        ready, _, _ = select.select([self.pointer.stdout], [], [], TIMEOUT)
        if not ready:
            raise Failure(f"the virtual pointer did not answer within {TIMEOUT:.0f} s")
        line = self.pointer.stdout.readline().strip()
        if line != expected:
            raise Failure(f"the virtual pointer said {line!r}, not {expected!r} "
                          f"(exit code {self.pointer.poll()})")

    def pointer_command(self, command, point):
        self.alive()
        w, h = logical_size(self.turned)
        self.pointer.stdin.write(f"{command} {point[0]} {point[1]} {w} {h}\n")
        self.pointer.stdin.flush()
        self.answer("ok")

    def tap(self, point):
        """A tap at logical (x, y) of the output; the pointer stays there."""
        self.pointer_command("tap", point)

    def hover(self, point):
        self.pointer_command("move", point)

    def key(self, name):
        self.run(["wtype", "-k", name])

    def run(self, command):
        self.alive()
        result = subprocess.run(command, env=self.env, capture_output=True, timeout=TIMEOUT)
        if result.returncode != 0:
            raise Failure(f"{' '.join(command)} failed: {result.stderr.decode().strip()}")
        return result.stdout

    def turn(self, turned):
        self.run(["wlr-randr", "--output", OUTPUT, "--transform", "90" if turned else "normal"])
        self.turned = turned

    def capture(self):
        """The whole output as it shows now. Headless phoc repaints only what changed, so a full
        repaint is asked for first (setting the scale it has)."""
        self.run(["wlr-randr", "--output", OUTPUT, "--scale", str(SCALE)])
        shot = Capture(self.run(["grim", "-t", "ppm", "-"]))
        expected = tuple(p * SCALE for p in logical_size(self.turned))
        if (shot.width, shot.height) != expected:
            raise ValueError(f"capture is {shot.width} x {shot.height}, not {expected}")
        return shot

    def save_capture(self, path):
        subprocess.run(["grim", path], env=self.env, capture_output=True, timeout=TIMEOUT)

    def close(self):
        if self.pointer is not None:
            if self.pointer.poll() is None:
                self.pointer.stdin.close()
                try:
                    self.pointer.wait(timeout=TIMEOUT)
                except subprocess.TimeoutExpired:
                    self.pointer.kill()
                    self.pointer.wait()
            self.pointer.stdout.close()
        for proc in reversed(self.procs):
            harness.stop(proc)
        for log in self.logs:
            log.close()
        self.bus.close()


class PhoneApp(harness.App):
    """One run of tovarin under the Shell, with the environment phosh's session gives an app."""

    known_leaks = WAYLAND_LEAKS

    def __init__(self, exe, shell, config_home, workdir, name):
        self.shell = shell
        self.config_home = config_home
        self.stderr_path = os.path.join(workdir, f"{name}.stderr")
        self.stderr_file = open(self.stderr_path, "wb")
        self.env = dict(shell.env, XDG_CONFIG_HOME=config_home)
        self.proc = subprocess.Popen([exe], env=self.env, stdin=subprocess.DEVNULL,
                                     stdout=subprocess.DEVNULL, stderr=self.stderr_file)
        self.window = "phoc"
        self.maps = []

    def alive(self):
        self.shell.alive()
        if self.proc.poll() is not None:
            raise Failure(f"the app exited early with code {self.proc.returncode}:\n"
                          + self.stderr_tail())
        return True

    def save_shot(self, path):
        self.shell.save_capture(path)

    def tree(self):
        """The game's showing objects (see accessible.py)."""
        self.alive()
        return app_tree(self.shell, self.proc.pid)

    def wait_tree(self, predicate, what):
        return super().wait_tree(predicate, what, interval=0.2)

    def tap_on(self, tree, node):
        """A tap on the middle of node, as it lies in the window tree's frame on the output."""
        x, y = tree.centre(node)
        ox, oy = tree.frame_origin()
        self.shell.tap((ox + x, oy + y))


class Adopted:
    """What harness.App needs of a Popen, for a process phosh started: the test is the child
    subreaper of its session, so the game, once its launcher has let it go, is the test's to
    reap."""

    def __init__(self, pid):
        self.pid = pid
        self.returncode = None

    def poll(self):
        if self.returncode is None:
            pid, status = os.waitpid(self.pid, os.WNOHANG)
            if pid:
                self.returncode = os.waitstatus_to_exitcode(status)
        return self.returncode

    def wait(self, timeout=None):
        try:
            wait_for(lambda: self.poll() is not None, f"process {self.pid} to end",
                     timeout=timeout or TIMEOUT)
        except Failure:
            raise subprocess.TimeoutExpired(f"process {self.pid}", timeout)
        return self.returncode

    def send_signal(self, sig):
        if self.poll() is None:
            os.kill(self.pid, sig)

    def kill(self):
        self.send_signal(signal.SIGKILL)


class GridApp(PhoneApp):
    """The game as phosh started it from its app grid: its output goes to phosh's log."""

    def __init__(self, shell, pid):
        self.shell = shell
        self.config_home = shell.env["XDG_CONFIG_HOME"]
        self.stderr_path = shell.phosh.log_path
        self.stderr_file = open(os.devnull, "wb")
        self.env = shell.env
        self.proc = Adopted(pid)
        self.window = "phoc"
        self.maps = []


class Tree(harness.Tree):
    """The game's window as phoc shows it, between phosh's bars."""

    def frame_origin(self):
        """Where the window's content starts on the output, in logical pixels: at the top left of
        the space between the bars, or inside a frame as wide at the sides as at the bottom."""
        _, _, w, h = self.frame["box"]
        width, height = window_size(self.frame_turned())
        side = (width - w) // 2
        return side, TOP_BAR + height - h - side

    def frame_turned(self):
        _, _, w, h = self.frame["box"]
        return w > h

    def frame_of(self, node):
        """The index of the window node lies in."""
        i = self.nodes.index(node)
        while self.nodes[i]["parent"] is not None:
            i = self.nodes[i]["parent"]
        return i

    def faults(self):
        """What is wrong with the screen's layout: an object outside the window (a scrolling
        list's items may run past its edge, the list itself not), or two controls over each
        other."""
        frame = self.frame
        if frame is None:
            return ["no single window frame in the accessibility tree"]
        _, _, fw, fh = frame["box"]
        faults = []
        for node in self.nodes:
            if node is frame or self.in_list(node):
                continue
            x, y, w, h = node["box"]
            if w <= 0 or h <= 0:
                continue
            if x < 0 or y < 0 or x + w > fw or y + h > fh:
                faults.append(f"{harness.describe(node)} is not inside the {fw} x {fh} window")
        controls = [n for n in self.nodes if n["role"] not in CONTAINERS
                    and n["box"][2] > 0 and n["box"][3] > 0]
        for i, a in enumerate(controls):
            for b in controls[i + 1:]:
                if overlap(a["box"], b["box"]):
                    faults.append(f"{harness.describe(a)} and {harness.describe(b)} overlap")
        return faults


def overlap(a, b):
    ax, ay, aw, ah = a
    bx, by, bw, bh = b
    return ax < bx + bw and bx < ax + aw and ay < by + bh and by < ay + ah


# ---------------------------------------------------------------------------------------------


def launch(s, shell, name):
    app = PhoneApp(s.exe, shell, harness.seed_store(s, harness.quiet_values()), s.workdir, name)
    s.apps.append(app)
    return app


def check_fills_between_bars(s, tree, turned, where):
    want = window_size(turned)
    got = tuple(tree.frame["box"][2:])
    s.check(got == want, f"{where}: the game's content is {got[0]} x {got[1]}, not the "
            f"{want[0]} x {want[1]} between phosh's bars: a title bar or frame takes the rest")


def check_no_decoration(s, app, tree, turned, where):
    """The game's own top edge and sides are black under phosh's top bar; a title bar and a
    window frame are light. Waits for a capture that shows the game whole first: the shell's
    clock and the middle of the deck's card."""
    card = [n for n in tree.find("list item") if not tree.in_list(n)] or tree.find("list item")
    ox, oy = tree.frame_origin()
    x, y, w, h = card[0]["box"]
    card_box = (ox + x, oy + y, w, h)
    width, height = window_size(turned)

    # phoc draws the pointer into the screen, and after a turn it may be left at an edge.
    app.shell.hover((card_box[0] + w // 2, card_box[1] + h // 2))
    last = [None]

    def whole():
        # Two captures alike (the shell's bars have stopped moving), the card's colours over
        # most of it (its text is white), and the shell's clock.
        shot = app.shell.capture()
        still = last[0] is not None and last[0].data == shot.data
        last[0] = shot
        return shot if still and shot.light_in((0, 0, width, TOP_BAR))[0] \
            and shot.saturated_in(card_box) > 0.6 else None
    shot = wait_for(whole, f"a whole frame of the deck {where}")
    strips = {
        "across its top": (0, TOP_BAR + 1, width, 6),
        "down its left side": (0, TOP_BAR + 1, 2, height - 2),
        "down its right side": (width - 2, TOP_BAR + 1, 2, height - 2),
    }
    drawn = False
    for edge, box in strips.items():
        light, total = shot.light_in(box)
        drawn |= not s.check(light <= total // 100,
                             f"{where}: {light} of {total} pixels {edge} are light, as a title "
                             f"bar or window frame is drawn; the game is black there")
    if drawn:
        s.keep_evidence(app, f"decoration-{where.replace(' ', '-')}")


def check_layout(s, app, tree, where):
    faults = tree.faults()
    s.check(not faults, f"{where}: " + "; ".join(faults))
    if faults:
        s.keep_evidence(app, f"layout-{where.replace(' ', '-')}")


def wait_counter(app, position, after):
    def at_position(tree):
        counter = tree.counter()
        return counter and counter[0] == position
    return app.wait_tree(at_position, f"the deck's counter to say {position} after {after}")


def scenario_upright_and_turned(s):
    """The whole way on the phone: the theme list, a deck opened by a tap and stepped by a tap
    and a key, the phone turned while the deck shows and turned back, the deck left by a key,
    the theme list turned, and the game ended as a session ends it."""
    shell = Shell(s, s.pointer_exe)
    s.screens.append(shell)
    app = launch(s, shell, "phone")

    themes = app.wait_tree(lambda t: t.frame and t.one("list", "Themes")
                           and t.find("push button"), "the theme list")
    check_fills_between_bars(s, themes, False, "upright")
    check_layout(s, app, themes, "the theme list upright")

    first = themes.find("push button")[0]
    app.tap_on(themes, first)
    deck = wait_counter(app, 1, f"a tap on “{first['name']}”")
    total = deck.counter()[1]
    check_layout(s, app, deck, "the deck upright")
    check_no_decoration(s, app, deck, False, "upright")

    app.tap_on(deck, deck.one("push button", "Next"))
    wait_counter(app, 2, "a tap on Next")
    shell.key("Right")
    wait_counter(app, 3, "the Right key")

    shell.turn(True)
    turned = app.wait_tree(lambda t: t.frame and t.frame_turned() and t.counter(),
                           "the deck re-laid out in the turned window")
    check_fills_between_bars(s, turned, True, "turned")
    s.check(turned.counter() == (3, total),
            f"turned, the counter says {turned.counter()}, not 3 of {total}")
    check_layout(s, app, turned, "the deck turned")
    check_no_decoration(s, app, turned, True, "turned")
    app.tap_on(turned, turned.one("push button", "Next"))
    wait_counter(app, 4, "a tap on Next in the turned window")

    shell.turn(False)
    upright = app.wait_tree(lambda t: t.frame and not t.frame_turned() and t.counter(),
                            "the deck re-laid out upright again")
    check_fills_between_bars(s, upright, False, "turned back")
    check_layout(s, app, upright, "the deck turned back")
    check_no_decoration(s, app, upright, False, "turned back")

    app.tap_on(upright, upright.one("push button", "Previous"))
    wait_counter(app, 3, "a tap on Previous")
    shell.key("Escape")
    app.wait_tree(lambda t: t.one("list", "Themes") and t.counter() is None,
                  "the theme list after Escape")
    shell.turn(True)
    themes = app.wait_tree(lambda t: t.frame and t.frame_turned() and t.one("list", "Themes"),
                           "the theme list in the turned window")
    check_layout(s, app, themes, "the theme list turned")
    s.terminate_cleanly(app)


def find_game(exe, runtime_dir):
    """The pid of the game started from exe in the session on runtime_dir, or None."""
    exe = os.path.realpath(exe)
    mark = f"XDG_RUNTIME_DIR={runtime_dir}".encode()
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            if os.readlink(f"/proc/{entry}/exe") != exe:
                continue
            with open(f"/proc/{entry}/environ", "rb") as f:
                if mark in f.read().split(b"\0"):
                    return int(entry)
        except OSError:
            continue
    return None


def layer_origin(frame, turned):
    """Where one of phosh's surfaces lies on the output: across the width, down to the bottom."""
    _, _, w, h = frame["box"]
    width, height = logical_size(turned)
    return width - w, height - h


def scenario_app_grid(s):
    """As a player starts it: phosh's app grid lists the game by its launcher entry, a search
    for its name finds it and a tap starts it; it comes up edge to edge, a tap opens a deck, and
    it ends cleanly when the session ends it."""
    shell = Shell(s, s.pointer_exe, install_game=True)
    s.screens.append(shell)
    folder = os.path.join(shell.env["XDG_CONFIG_HOME"], "tovarin")
    os.makedirs(folder)
    with open(os.path.join(folder, "defaults.plist"), "wb") as f:
        plistlib.dump(harness.quiet_values(), f)

    def phosh_tree():
        shell.alive()
        return app_tree(shell, shell.phosh.pid)

    def search_field(tree):
        fields = tree.find("text", "Search")
        return fields[0] if len(fields) == 1 else None
    tree = wait_for(lambda: (lambda t: t if search_field(t) else None)(phosh_tree()),
                    "the search field of phosh's app grid")
    field = search_field(tree)
    ox, oy = layer_origin(tree.nodes[tree.frame_of(field)], False)
    x, y, w, h = field["box"]
    shell.tap((ox + x + w // 2, oy + y + h // 2))
    shell.run(["wtype", harness.TITLE.split()[0]])

    def icon(tree):
        found = tree.find("push button", harness.TITLE)
        return found[0] if len(found) == 1 else None
    tree = wait_for(lambda: (lambda t: t if icon(t) else None)(phosh_tree()),
                    f"“{harness.TITLE}” among the apps phosh's search finds", interval=0.2)
    found = icon(tree)
    ox, oy = layer_origin(tree.nodes[tree.frame_of(found)], False)
    x, y, w, h = found["box"]
    shell.tap((ox + x + w // 2, oy + y + h // 2))

    pid = wait_for(lambda: find_game(s.exe, shell.runtime_dir), "the game phosh started")
    app = GridApp(shell, pid)
    s.apps.append(app)
    themes = app.wait_tree(lambda t: t.frame and t.one("list", "Themes")
                           and t.find("push button"), "the theme list")
    check_fills_between_bars(s, themes, False, "started from the app grid")
    first = themes.find("push button")[0]
    app.tap_on(themes, first)
    deck = wait_counter(app, 1, f"a tap on “{first['name']}”")
    check_no_decoration(s, app, deck, False, "started from the app grid")
    s.terminate_cleanly(app)


def app_tree(shell, pid):
    return Tree(shell.bus.objects(pid))


def main():
    args = harness.parse_arguments(
        lambda parser: parser.add_argument("--pointer", required=True))
    tools = ["phoc", PHOSH, "squeekboard", "grim", "wlr-randr", "wtype", *harness.SessionBus.TOOLS,
             args.pointer]
    if harness.tools_missing(tools):
        return harness.SKIP

    def scenarios(root):
        def with_pointer(run):
            def scenario(s):
                s.pointer_exe = os.path.abspath(args.pointer)
                run(s)
            return scenario
        return [("upright-and-turned", with_pointer(scenario_upright_and_turned)),
                ("app-grid", with_pointer(scenario_app_grid))]
    # phosh lets go of the apps it starts: they come to the test, which then reaps them.
    libc = ctypes.CDLL(None, use_errno=True)
    if libc.prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0) != 0:
        raise OSError(ctypes.get_errno(), "prctl(PR_SET_CHILD_SUBREAPER)")
    # Without the accessibility bus, where the controls are found, it skips too.
    return harness.run_suite(args, "phone", scenarios, tools=tools)


if __name__ == "__main__":
    sys.exit(main())
