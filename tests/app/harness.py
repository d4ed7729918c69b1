"""What the end-to-end suites share: an X server of their own, the built game started and driven
on it the way a player would (xdotool clicks and keys, ImageMagick's import for the screen), the
settings file read with plistlib, a private session bus with the accessibility bus on it, and the
run of a suite's scenarios.

A tap goes where a player's tools find the control: the game's objects on the accessibility bus
(read by accessible.py), the one of a role and name, at the middle of its extents. The window is
the game process's own, whatever its title says in the player's language.

A suite is a file beside this one with its scenarios and a main() that calls run_suite(). Every
wait is for a condition, bounded by a generous timeout.
"""
import argparse
import datetime
import json
import os
import plistlib
import random
import re
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time
import traceback

HERE = os.path.dirname(os.path.abspath(__file__))
# The name of the game as the English catalogue gives it, which the window and the launcher
# show; it is how phosh's app grid is searched, never how a window is found.
TITLE = "Never Have I Ever"
ATSPI_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"
# The accessibility bindings are Debian's, for Debian's interpreter, whichever runs the suites.
SYSTEM_PYTHON = "/usr/bin/python3"
ACCESSIBLE = os.path.join(HERE, "accessible.py")
# Qt answers on the accessibility bus when a screen reader asks it to, or when told to.
ACCESSIBLE_APP_ENV = {"QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1"}


def from_build(name):
    """A value ctest passes from the build's own settings."""
    value = os.environ.get(name)
    if not value:
        sys.exit(f"{name} is not set; ctest sets it from the build (tests/app/CMakeLists.txt)")
    return value


def look_colour(name):
    """A colour of the look's file, as the screens draw it, as (r, g, b)."""
    path = from_build("TOVARIN_LOOK_FILE")
    with open(path) as f:
        value = json.load(f)["colours"].get(name)
    if not value:
        sys.exit(f"{path} has no colour {name}")
    return tuple(bytes.fromhex(value.removeprefix("#")))


WIDTH, HEIGHT = (int(v) for v in from_build("TOVARIN_WINDOW_SIZE").split("x"))
APP_ID = from_build("TOVARIN_APP_ID")
TIMEOUT = 60.0
LEAK_EXIT_CODE = 23

# Colours the checks look for.
WHITE = (255, 255, 255)
BLACK = (0, 0, 0)
SHEET = look_colour("sheetBackground")
CARD_FROST = (15, 15, 15)

# Telling pixels of each screen in the window at its opening size: what is drawn there.
PRIMARY_BUTTON_EDGE = (40, 795)
PAGE_DOTS = [(178, 731), (195, 731), (212, 731)]
SHEET_PROBES = [(60, 380), (330, 470)]
FIRST_CARD_FROST = (30, 90)
LEFT_MARGIN = (10, 112)
NEXT_BESIDE_PREVIOUS = (285, 815)
STEP_ROW_LEFT = (40, 815)
DECK_CARD_PROBES = [(40, 300), (350, 300), (195, 560)]

# The controls a player taps, by their role and name on the accessibility bus.
BUTTON = "push button"
NEXT = "Next"
FINISH = "Finish"
LETS_PLAY = "Let’s Play"
NOT_NOW = "Not Now"
CLOSE = "Close"
FLIRTY_STARTERS = "Flirty Starters"
FIRST_KISSES = "First Kisses & Firsts"
FIRST_KISSES_SIZE = 22
# The deck's counter, "1 of 22".
COUNTER = re.compile(r"^(\d+) of (\d+)$")


def theme_card(title):
    """A theme card's name: its title, then its description."""
    return re.compile(re.escape(title) + ", ")


def stop(proc):
    """SIGTERM, then SIGKILL if it does not end within the timeout."""
    if proc is None or proc.poll() is not None:
        return
    proc.terminate()
    try:
        proc.wait(timeout=TIMEOUT)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.wait()


def utc_now():
    """Now as plistlib reads and writes dates: naive UTC, to the second."""
    return datetime.datetime.now(datetime.timezone.utc).replace(tzinfo=None, microsecond=0)


def quiet_values():
    """Introduction done and every rating prompt used up days ago, so nothing comes over a deck."""
    long_ago = utc_now() - datetime.timedelta(days=2)
    return {
        "hasCompletedOnboarding": True,
        "review_installDate": long_ago,
        "review_lastPromptDate": long_ago,
        "review_promptedAfterOnboarding": True,
        "review_promptedAfterTenQuestions": True,
        "review_promptedOnSecondDay": True,
    }


def seed_store(s, values):
    """A fresh settings folder holding values; returns its XDG_CONFIG_HOME."""
    config_home = tempfile.mkdtemp(prefix="config-", dir=s.workdir)
    os.makedirs(os.path.join(config_home, "tovarin"))
    with open(os.path.join(config_home, "tovarin", "defaults.plist"), "wb") as f:
        plistlib.dump(values, f)
    return config_home


def pause(seconds):
    # A poll interval inside the bounded waits below, never a wait of its own.
    threading.Event().wait(seconds)


class Failure(Exception):
    pass


def wait_for(predicate, what, timeout=TIMEOUT, interval=0.05):
    """Polls until predicate() returns something truthy and returns it; fails after timeout."""
    deadline = time.monotonic() + timeout
    last_error = None
    while True:
        try:
            value = predicate()
            if value:
                return value
        except (OSError, subprocess.SubprocessError, ValueError) as e:
            last_error = e
        if time.monotonic() > deadline:
            detail = f" (last error: {last_error})" if last_error else ""
            raise Failure(f"timed out after {timeout:.0f} s waiting for {what}{detail}")
        pause(interval)


def near(colour, target, tolerance=6):
    return all(abs(a - b) <= tolerance for a, b in zip(colour, target))


def is_purple(colour):
    r, g, b = colour
    return b > 170 and r > 110 and b - g > 90 and r - g > 40


def is_grey(colour, lo=20, hi=140):
    return max(colour) - min(colour) <= 12 and lo <= colour[0] <= hi


class Screen:
    """One X server with nothing but our window on it."""

    def __init__(self, workdir):
        self.log = open(os.path.join(workdir, "xvfb.log"), "wb")
        self.proc = None
        # A random high number keeps clear of servers other tools start at :0 or :99; the
        # server's own lock file settles any clash, and we then try another number. Without
        # -noreset the server resets whenever its last client leaves, and a client connecting
        # at that moment is turned away: xdotool's probes would race the app's start.
        for _ in range(20):
            number = random.randrange(100, 1000)
            if os.path.exists(f"/tmp/.X{number}-lock"):
                continue
            self.display = f":{number}"
            self.proc = subprocess.Popen(
                ["Xvfb", self.display, "-screen", "0", "600x1000x24", "-nolisten", "tcp",
                 "-noreset"],
                stdout=self.log, stderr=subprocess.STDOUT)
            try:
                if wait_for(self.answers, f"Xvfb on {self.display} to answer") == "ours":
                    return
            except BaseException:
                self.close()
                raise
        self.log.close()
        raise Failure("could not start an X server on a free display")

    def answers(self):
        if self.proc.poll() is not None:
            return "gone"
        result = subprocess.run(["xdotool", "getdisplaygeometry"], capture_output=True,
                                env=dict(os.environ, DISPLAY=self.display), timeout=TIMEOUT)
        # Our screen's size tells it apart from a server someone else started there.
        return "ours" if result.returncode == 0 and result.stdout.split() == [b"600", b"1000"] \
            else None

    def close(self):
        stop(self.proc)
        self.log.close()


def with_leak_exit_code(env):
    """A leak report gets an exit code of its own, so it can be told from the app's."""
    env["LSAN_OPTIONS"] = ":".join(filter(None, [env.get("LSAN_OPTIONS"),
                                                 f"exitcode={LEAK_EXIT_CODE}"]))
    return env


class App:
    """One run of tovarin on a Screen, with its own settings and runtime folders."""

    # Leaks of libraries the suppressions file does not name, that this kind of run may report.
    known_leaks = []

    def __init__(self, exe, screen, config_home, workdir, name, env_overrides=None, prefix=(),
                 cwd=None, bus=None):
        """bus: the session bus the app is on, with the accessibility bus its taps are found
        on; None for none (env_overrides may then name where a bus is not)."""
        self.screen = screen
        self.bus = bus
        self.config_home = config_home
        self.runtime_dir = tempfile.mkdtemp(prefix="runtime-", dir=workdir)
        os.chmod(self.runtime_dir, 0o700)
        self.stderr_path = os.path.join(workdir, f"{name}.stderr")
        self.stderr_file = open(self.stderr_path, "wb")
        env = dict(os.environ)
        # The app must use xcb here, whatever the test runner exported, and keep off the
        # runner's session bus (a test that wants one gives its own).
        for key in ("QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "LANGUAGE", "LC_ALL", "LC_MESSAGES",
                    "DBUS_SESSION_BUS_ADDRESS"):
            env.pop(key, None)
        env.update(DISPLAY=screen.display, XDG_CONFIG_HOME=config_home,
                   XDG_RUNTIME_DIR=self.runtime_dir, LANG="C.UTF-8")
        if bus:
            env.update(bus.app_env())
        env.update(env_overrides or {})
        self.env = with_leak_exit_code(env)
        self.proc = subprocess.Popen([*prefix, exe], env=env, stdin=subprocess.DEVNULL,
                                     stdout=subprocess.DEVNULL, stderr=self.stderr_file, cwd=cwd)
        self.window = None
        self.maps = []

    @property
    def store_path(self):
        return os.path.join(self.config_home, "tovarin", "defaults.plist")

    def x(self, *args, check=True):
        result = subprocess.run(["xdotool", *args], env=self.env, capture_output=True,
                                timeout=TIMEOUT)
        if check and result.returncode != 0:
            raise Failure(f"xdotool {' '.join(args)} failed: {result.stderr.decode().strip()}")
        return result.stdout.decode()

    def alive(self):
        if self.proc.poll() is not None:
            server = "running" if self.screen.proc.poll() is None else "gone"
            raise Failure(f"the app exited early with code {self.proc.returncode} (X server on "
                          f"{self.screen.display} {server}):\n" + self.stderr_tail())
        return True

    def find_window(self):
        def visible_window():
            self.alive()
            ids = windows_of(self.env, self.proc.pid)
            return ids[0] if ids else None
        self.window = wait_for(visible_window, "the window to be shown")
        geometry = self.x("getwindowgeometry", "--shell", self.window)
        size = dict(line.split("=", 1) for line in geometry.split())
        if (int(size["WIDTH"]), int(size["HEIGHT"])) != (WIDTH, HEIGHT):
            raise Failure(f"window is {size['WIDTH']} x {size['HEIGHT']}, not {WIDTH} x {HEIGHT}")
        # No window manager here: give it the input focus ourselves so Qt sees it as active.
        self.x("windowfocus", "--sync", self.window)
        wait_for(lambda: self.x("getwindowfocus").strip() == self.window,
                 "the window to hold the input focus")
        return self.window

    def click(self, point):
        self.alive()
        self.x("mousemove", "--window", self.window, str(point[0]), str(point[1]), "click", "1")

    def tree(self):
        """The game's showing objects on the accessibility bus."""
        self.alive()
        if not (self.bus and self.bus.accessible):
            raise Failure("the game is on no accessibility bus, where its controls are found")
        return Tree(self.bus.objects(self.proc.pid))

    def wait_tree(self, predicate, what, interval=0.05, part=lambda tree: tree.nodes):
        """Waits for a tree that passes predicate and is at rest: read twice with part (all of
        it unless given) alike, so that a screen sliding in or out is not taken for the screen in
        place."""
        last = [None]

        def at_rest():
            tree = self.tree()
            still = last[0] is not None and part(last[0]) == part(tree)
            last[0] = tree
            return tree if still and predicate(tree) else None
        try:
            return wait_for(at_rest, what, interval=interval)
        except Failure as e:
            shown = "\n".join(describe(n) for n in last[0].nodes) if last[0] else "(nothing)"
            raise Failure(f"{e}; the accessibility bus last showed:\n{shown}") from None

    def control(self, role, name):
        """A tree with one showing control of role and name, read twice with it in one place
        (the rest of the screen may move: the introduction's button stays as its pages slide),
        and that control."""
        tree = self.wait_tree(lambda t: t.control(role, name),
                              f"a {role} “{describe_name(name)}” in place",
                              part=lambda t: t.control(role, name))
        return tree, tree.control(role, name)

    def tap(self, role, name):
        """A click in the middle of the control of role and name, as the window shows it."""
        tree, node = self.control(role, name)
        self.click(tree.centre(node))

    def key(self, name):
        self.alive()
        self.x("key", "--window", self.window, name)

    def shot(self):
        self.alive()
        data = subprocess.run(["import", "-window", self.window, "-depth", "8", "rgb:-"],
                              env=self.env, capture_output=True, timeout=TIMEOUT, check=True).stdout
        if len(data) != WIDTH * HEIGHT * 3:
            raise ValueError(f"screenshot has {len(data)} bytes")
        return Shot(data)

    def save_shot(self, path):
        subprocess.run(["import", "-window", self.window, path], env=self.env,
                       capture_output=True, timeout=TIMEOUT)

    def wait_screen(self, predicate, what, timeout=TIMEOUT):
        """Waits for a screenshot that passes predicate, and returns it."""
        return wait_for(lambda: (lambda shot: shot if predicate(shot) else None)(self.shot()),
                        what, timeout)

    def settle(self, predicate, what):
        """Waits for a screen at rest that passes predicate: a push or pop ignores taps while it
        slides, and keys only reach a screen once it is in place."""
        return self.wait_still(what, predicate)

    def first_frame(self, what):
        """The window is mapped black before the first frame; waits for that frame to settle."""
        return self.wait_still(what, lambda shot: shot.data.strip(b"\0"))

    def wait_still(self, what, predicate=lambda shot: True, still_for=0.5):
        """Waits until the screen has not changed for still_for seconds (animations have ended,
        and a slow frame is not taken for the end) and passes predicate."""
        since = [None, None]

        def at_rest():
            current = self.shot()
            now = time.monotonic()
            if since[0] is None or current.data != since[0].data:
                since[:] = [current, now]
                return None
            return current if now - since[1] >= still_for and predicate(current) else None
        return wait_for(at_rest, f"the screen to come to rest on {what}", interval=0.1)

    def store(self):
        try:
            with open(self.store_path, "rb") as f:
                return plistlib.load(f)
        except FileNotFoundError:
            return None

    def wait_store(self, predicate, what):
        return wait_for(lambda: (lambda s: s if s is not None and predicate(s) else None)(
            self.store()), f"the settings file to hold {what}")

    def question_count(self):
        s = self.store()
        return (s or {}).get("review_questionCount", 0)

    def wait_count(self, expected):
        got = wait_for(lambda: (lambda c: c if c >= expected else None)(self.question_count()),
                       f"review_questionCount to reach {expected}")
        if got != expected:
            raise Failure(f"review_questionCount is {got}, expected {expected}")

    def terminate(self):
        """SIGTERM, as a session logout sends it; returns the exit code."""
        self.send_terminate()
        return self.wait_exit()

    def send_terminate(self):
        self.maps = read_maps(self.proc.pid)
        self.proc.send_signal(signal.SIGTERM)

    def wait_exit(self):
        """The exit code after send_terminate(), with a leak report that is all suppressed as 0."""
        try:
            code = self.proc.wait(timeout=TIMEOUT)
        except subprocess.TimeoutExpired:
            raise Failure(f"the app did not exit within {TIMEOUT:.0f} s of SIGTERM")
        if code == LEAK_EXIT_CODE and leaks_all_suppressed(
                self.stderr_text(), self.maps, suppression_patterns() + self.known_leaks):
            return 0
        return code

    def stderr_text(self):
        if not self.stderr_file.closed:
            self.stderr_file.flush()
        with open(self.stderr_path, "rb") as f:
            return f.read().decode(errors="replace")

    def stderr_tail(self, lines=40):
        return "\n".join(self.stderr_text().splitlines()[-lines:])

    def close(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()
        self.stderr_file.close()


def suppression_patterns():
    """The leak: lines of the suppressions file LSAN_OPTIONS names."""
    options = os.environ.get("LSAN_OPTIONS", "")
    match = re.search(r"(?:^|:)suppressions=([^:]+)", options)
    if not match:
        return []
    try:
        with open(match.group(1)) as f:
            lines = f.read().splitlines()
    except OSError:
        return []
    return [line[5:].strip().strip("*") for line in lines if line.startswith("leak:")]


def read_maps(pid):
    maps = []
    try:
        with open(f"/proc/{pid}/maps") as f:
            for line in f:
                fields = line.split()
                if len(fields) >= 6:
                    lo, hi = (int(v, 16) for v in fields[0].split("-"))
                    maps.append((lo, hi, fields[5]))
    except OSError:
        pass
    return maps


def leaks_all_suppressed(text, maps, patterns):
    """True if every leak reported has a frame the suppressions file names.

    LSan matches a suppression against the module a frame is in when the report is made. Mesa's
    GL driver is unloaded when the X connection closes, before that, so its frames show as
    "<unknown module>" or under whatever was mapped there later, and "leak:swrast_dri.so" never
    matches. Here the frames are matched against the modules mapped just before the app quit.
    """
    if "ERROR: LeakSanitizer" not in text or "ERROR: AddressSanitizer" in text or not patterns:
        return False
    report = text[text.index("ERROR: LeakSanitizer"):]
    leaks = re.split(r"\n(?=(?:Direct|Indirect) leak of )", report)[1:]
    if not leaks:
        return False
    for leak in leaks:
        frames = re.findall(r"^\s+#\d+ 0x([0-9a-f]+) (.*)$", leak, re.M)

        def named(address, description):
            modules = [path for lo, hi, path in maps if lo <= int(address, 16) < hi]
            return any(p in description or any(p in m for m in modules) for p in patterns)
        if not any(named(a, d) for a, d in frames):
            return False
    return True


def windows_of(env, pid):
    """The shown X windows of process pid, on the display env names."""
    result = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)], env=env,
                            capture_output=True, timeout=TIMEOUT)
    return result.stdout.decode().split()


def describe_name(name):
    return name.pattern if isinstance(name, re.Pattern) else name


def describe(node):
    x, y, w, h = node["box"]
    return f"{node['role']} “{node['name'][:40]}” at ({x}, {y}) {w} x {h}"


class Tree:
    """A window's showing objects as accessible.py lists them: role, name, states, extents in the
    window ("box": x, y, width, height) and the index of the nearest showing object above."""

    def __init__(self, nodes):
        self.nodes = nodes

    @property
    def frame(self):
        frames = [n for n in self.nodes if n["role"] == "frame" and n["parent"] is None]
        return frames[0] if len(frames) == 1 else None

    def find(self, role=None, name=None):
        """The objects of role whose name is name, or that a pattern matches from its start."""
        return [n for n in self.nodes
                if (role is None or n["role"] == role)
                and (name is None or (name.match(n["name"]) if isinstance(name, re.Pattern)
                                      else n["name"] == name))]

    def one(self, role=None, name=None):
        found = self.find(role, name)
        return found[0] if len(found) == 1 else None

    def control(self, role, name):
        """The one showing control of role and name; of several, the focused one, as a player's
        tools take it (the introduction's pages each have a stand-in over its button, and the
        page just left may still show its own)."""
        found = self.find(role, name)
        if len(found) > 1:
            found = [n for n in found if "focused" in n["states"]]
        return found[0] if len(found) == 1 else None

    def in_list(self, node):
        while node["parent"] is not None:
            node = self.nodes[node["parent"]]
            if node["role"] == "list":
                return True
        return False

    def counter(self):
        """The deck's position and length as its counter says them, or None."""
        found = self.find("label", COUNTER)
        if len(found) != 1:
            return None
        position, total = COUNTER.match(found[0]["name"]).groups()
        return int(position), int(total)

    def centre(self, node):
        """The middle of what the window shows of node (a list's card may run past its edge)."""
        x, y, w, h = node["box"]
        _, _, fw, fh = self.frame["box"] if self.frame else (0, 0, x + w, y + h)
        x0, y0, x1, y1 = max(x, 0), max(y, 0), min(x + w, fw), min(y + h, fh)
        if x1 <= x0 or y1 <= y0:
            raise Failure(f"the {node['role']} “{node['name']}” at {node['box']} is outside the "
                          f"{fw} x {fh} window")
        return (x0 + x1) // 2, (y0 + y1) // 2


class SessionBus:
    """A session bus of the test's own on a socket in its own folder, with no service files so
    nothing starts on demand, and with the accessibility bus on it if asked for. Processes that
    belong to it (a daemon, a monitor) go with it."""

    CONFIG = os.path.join(HERE, os.pardir, "support", "session-bus.conf")
    TOOLS = ("dbus-daemon", "dbus-send")
    ACCESSIBILITY_TOOLS = (ATSPI_LAUNCHER, SYSTEM_PYTHON)

    def __init__(self, workdir, env=None, accessible=False):
        """env: the daemon's environment, which the services it starts inherit. accessible: the
        accessibility bus, as a desktop session starts it, and a reader of it."""
        self.workdir = workdir
        self.procs = []
        self.accessible = accessible
        self.reader = None
        folder = tempfile.mkdtemp(prefix="bus-", dir=workdir)
        self.bus = self.start(["dbus-daemon", "--nofork", "--print-address=1",
                               f"--config-file={self.CONFIG}", f"--address=unix:dir={folder}"],
                              "bus", stdout=subprocess.PIPE, env=env)
        self.address = self.bus.stdout.readline().decode().strip()
        if not self.address:
            self.close()
            raise Failure("dbus-daemon printed no address")
        if accessible:
            try:
                self.start_accessibility(env)
            except BaseException:
                self.close()
                raise

    def start_accessibility(self, env):
        # Its socket goes in a runtime folder of its own, and no display learns of it: the
        # launcher would put the address on the root window of whichever display it is given.
        runtime = tempfile.mkdtemp(prefix="a11y-", dir=self.workdir)
        os.chmod(runtime, 0o700)
        launcher_env = {key: value for key, value in (env or os.environ).items()
                        if key not in ("DISPLAY", "WAYLAND_DISPLAY", "AT_SPI_BUS_ADDRESS")}
        launcher_env.update(DBUS_SESSION_BUS_ADDRESS=self.address, XDG_RUNTIME_DIR=runtime,
                            GSETTINGS_BACKEND="memory")
        self.start([ATSPI_LAUNCHER, "--launch-immediately"], "at-spi-bus-launcher",
                   env=launcher_env, stderr=subprocess.STDOUT,
                   stdout=open(os.path.join(runtime, "at-spi.log"), "wb"))
        wait_for(lambda: self.has_owner("org.a11y.Bus"), "the accessibility bus")
        # Its interpreter loads the bindings while the game starts. It reads this bus alone:
        # libatspi would take an address from the runner's display first.
        env = {key: value for key, value in self.env().items()
               if key not in ("DISPLAY", "WAYLAND_DISPLAY", "AT_SPI_BUS_ADDRESS")}
        self.reader = self.start([SYSTEM_PYTHON, ACCESSIBLE], "accessible", env=env,
                                 stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True,
                                 stderr=open(os.path.join(runtime, "accessible.stderr"), "wb"))

    def start(self, command, name, **kwargs):
        """A process that lives as long as the bus; its stderr in the work folder unless given."""
        kwargs.setdefault("stderr", open(os.path.join(self.workdir, f"{name}.stderr"), "wb"))
        kwargs.setdefault("stdin", subprocess.DEVNULL)
        proc = subprocess.Popen(command, **kwargs)
        self.procs.append(proc)
        return proc

    def env(self, **more):
        """The environment of a client of this bus."""
        return dict(os.environ, DBUS_SESSION_BUS_ADDRESS=self.address, **more)

    def app_env(self):
        """What the game's environment takes from this bus."""
        return dict(DBUS_SESSION_BUS_ADDRESS=self.address,
                    **(ACCESSIBLE_APP_ENV if self.accessible else {}))

    def has_owner(self, name):
        for proc in self.procs:
            if proc.poll() is not None:
                raise Failure(f"{os.path.basename(proc.args[0])} on the test's session bus "
                              f"exited with code {proc.returncode}")
        reply = subprocess.run(
            ["dbus-send", f"--bus={self.address}", "--print-reply",
             "--dest=org.freedesktop.DBus", "/org/freedesktop/DBus",
             "org.freedesktop.DBus.NameHasOwner", f"string:{name}"],
            capture_output=True, timeout=TIMEOUT)
        return reply.returncode == 0 and b"boolean true" in reply.stdout

    def objects(self, pid):
        """What the accessibility bus shows of process pid (see accessible.py)."""
        if self.reader is None:
            raise Failure("this session bus has no accessibility bus on it")
        if self.reader.poll() is not None:
            raise Failure(f"accessible.py exited with code {self.reader.returncode}")
        self.reader.stdin.write(f"{pid}\n")
        self.reader.stdin.flush()
        ready, _, _ = select.select([self.reader.stdout], [], [], TIMEOUT)
        if not ready:
            raise Failure(f"accessible.py did not answer within {TIMEOUT:.0f} s")
        answer = json.loads(self.reader.stdout.readline() or "null")
        if not isinstance(answer, list):
            raise ValueError(f"accessible.py could not read process {pid}: {answer}")
        return answer

    def close(self):
        if self.reader is not None and self.reader.poll() is None:
            self.reader.stdin.close()
        for proc in reversed(self.procs):
            stop(proc)


class Shot:
    def __init__(self, data):
        self.data = data

    def px(self, point):
        x, y = point
        i = (y * WIDTH + x) * 3
        return tuple(self.data[i:i + 3])

    def any_in(self, box, test):
        x0, y0, x1, y1 = box
        return any(test(self.px((x, y))) for y in range(y0, y1) for x in range(x0, x1))


# What each screen looks like, at a few telling pixels.

def on_introduction(shot):
    return near(shot.px(PRIMARY_BUTTON_EDGE), WHITE, 2) and near(shot.px((350, 795)), WHITE, 2)


def on_intro_page(page):
    def check(shot):
        return on_introduction(shot) and all(
            near(shot.px(dot), WHITE, 10) == (i == page) for i, dot in enumerate(PAGE_DOTS))
    return check


def sheet_shown(shot):
    return all(near(shot.px(p), SHEET, 3) for p in SHEET_PROBES)


def on_theme_list(shot):
    """The theme list, nothing over it: frosted first card, black margin, white title."""
    return (near(shot.px(FIRST_CARD_FROST), CARD_FROST, 4)
            and near(shot.px(LEFT_MARGIN), BLACK, 2)
            and not near(shot.px(PRIMARY_BUTTON_EDGE), WHITE, 30)
            and shot.any_in((120, 12, 270, 32), lambda c: near(c, WHITE, 40)))


def on_deck(shot):
    """Some deck: a saturated card and the white Next button."""
    def saturated(c):
        return max(c) - min(c) > 60
    return all(saturated(shot.px(p)) for p in DECK_CARD_PROBES) and \
        near(shot.px(NEXT_BESIDE_PREVIOUS), WHITE, 2)


def on_purple_deck(shot):
    return all(is_purple(shot.px(p)) for p in DECK_CARD_PROBES)


def previous_shown(shot):
    return is_grey(shot.px(STEP_ROW_LEFT))


def next_alone(shot):
    return near(shot.px(STEP_ROW_LEFT), WHITE, 2)


def shuffle_on(shot):
    # The shuffle symbol turns purple while the deck is shuffled.
    return shot.any_in((180, 730, 210, 756), is_purple)


class Scenario:
    def __init__(self, name, exe, root, artifacts):
        self.name = name
        self.exe = exe
        self.workdir = tempfile.mkdtemp(prefix=name + "-", dir=root)
        self.artifacts = artifacts
        self.failures = []
        self.notes = []  # what a reader of a passing run should still know
        self.apps = []
        self.screens = []
        self.own_bus = None

    def check(self, ok, what):
        if not ok:
            self.failures.append(what)
        return ok

    def new_screen(self):
        screen = Screen(self.workdir)
        self.screens.append(screen)
        return screen

    def accessibility_bus(self):
        """The scenario's session bus with the accessibility bus on it, started once."""
        if self.own_bus is None:
            self.own_bus = SessionBus(self.workdir, accessible=True)
            self.screens.append(self.own_bus)
        return self.own_bus

    def launch(self, config_home, run_name, screen=None, env_overrides=None, prefix=(), cwd=None,
               bus=None):
        """Starts the app and waits for its window; on a new X server unless one is given.
        prefix: a command the app runs under; cwd: the folder it starts in; bus: the session bus
        it is on (the scenario's accessibility bus unless given, False for none)."""
        if bus is None:
            bus = self.accessibility_bus()
        app = App(self.exe, screen or self.new_screen(), config_home, self.workdir, run_name,
                  env_overrides, prefix, cwd, bus or None)
        self.apps.append(app)
        app.find_window()
        return app

    def terminate_cleanly(self, app):
        """SIGTERM, and the app ends with 0."""
        code = app.terminate()
        self.check(code == 0, f"exit code after SIGTERM is {code}, not 0:\n{app.stderr_tail()}")

    def clean_exit(self, app):
        """terminate_cleanly(), and the settings file it leaves."""
        self.terminate_cleanly(app)
        stored = app.store()
        self.check(stored is not None, "no settings file after a clean exit")
        return stored

    def keep_evidence(self, app, label):
        if not self.artifacts or app.window is None or app.proc.poll() is not None:
            return
        os.makedirs(self.artifacts, exist_ok=True)
        path = os.path.join(self.artifacts, f"{self.name}-{label}.png")
        app.save_shot(path)
        self.failures.append(f"screen kept at {path}")

    def close(self):
        for app in self.apps:
            app.close()
        for screen in self.screens:
            screen.close()


def complete_introduction(s, app):
    app.wait_screen(on_intro_page(0), "the introduction's first page")
    for page in (1, 2):
        app.tap(BUTTON, NEXT)
        app.wait_screen(on_intro_page(page), f"the introduction's page {page + 1}")
    app.tap(BUTTON, LETS_PLAY)


def open_theme(app, title):
    """A tap on the theme card of title in the theme list."""
    app.tap(BUTTON, theme_card(title))


def close_sheet_with_not_now(s, app):
    app.tap(BUTTON, NOT_NOW)
    app.wait_screen(lambda shot: not sheet_shown(shot), "the rating sheet to close")
    # A tap on "Not Now" lands over the fourth theme card; it must not open that deck.
    shot = app.wait_still("after Not Now")
    if not s.check(on_theme_list(shot), "the tap on Not Now did not stop at the sheet: "
                   + ("it also opened the deck of the theme card under it" if on_deck(shot)
                      else "the theme list is not what shows")):
        s.keep_evidence(app, "after-not-now")
        app.key("Escape")
        app.settle(on_theme_list, "the theme list after closing the stray deck")




def parse_arguments(add_more=None):
    parser = argparse.ArgumentParser()
    parser.add_argument("exe")
    parser.add_argument("--artifacts")
    parser.add_argument("--only", action="append", default=[])
    if add_more:
        add_more(parser)
    return parser.parse_args()


def run_scenarios(args, scenarios, root, needs=None):
    """Runs (name, function) pairs in order and prints a line each; returns the failed names.

    needs maps a scenario's name to the ones that build on it and are skipped if it aborts.
    """
    needs = needs or {}
    failed = []
    skipped = set()
    for name, run in scenarios:
        if (args.only and name not in args.only) or name in skipped:
            continue
        began = time.monotonic()
        s = Scenario(name, os.path.abspath(args.exe), root, args.artifacts)
        aborted = True
        try:
            run(s)
            aborted = False
        except Failure as e:
            s.failures.append(str(e))
            for app in reversed(s.apps):
                s.keep_evidence(app, "timeout")
                break
        except Exception:
            s.failures.append(traceback.format_exc())
        finally:
            s.close()
        took = time.monotonic() - began
        if s.failures:
            failed.append(name)
            print(f"FAIL {name} ({took:.1f} s)")
            for line in s.failures:
                print("  - " + line.replace("\n", "\n    "))
            for app in s.apps if aborted else []:
                print(f"  stderr of {os.path.basename(app.stderr_path)}:\n    "
                      + app.stderr_tail(15).replace("\n", "\n    "))
        else:
            print(f"PASS {name} ({took:.1f} s)")
        for note in s.notes:
            print("  note: " + note)
        sys.stdout.flush()
        if aborted and needs.get(name):
            print(f"skipping {' and '.join(needs[name])}: {name} did not finish")
            skipped.update(needs[name])
    return failed


# What every suite drives the game with.
X_TOOLS = ("Xvfb", "xdotool", "import") + SessionBus.TOOLS
# A suite that cannot run says so with this code, which ctest counts as skipped.
SKIP = 77


def tools_missing(tools):
    """Says which of tools (names on PATH or absolute paths) are not installed; True if any."""
    missing = [tool for tool in tools if not shutil.which(tool)]
    for tool in missing:
        print(f"{tool} is not installed", file=sys.stderr)
    return bool(missing)


def accessibility_missing():
    """Why the accessibility bus cannot be read here, or None."""
    missing = [tool for tool in SessionBus.ACCESSIBILITY_TOOLS if not shutil.which(tool)]
    if missing:
        return f"not installed: {', '.join(missing)}"
    probe = subprocess.run([SYSTEM_PYTHON, "-c", "import gi; gi.require_version('Atspi', '2.0')"],
                           capture_output=True)
    if probe.returncode != 0:
        return "the AT-SPI bindings for Python (python3-gi, gir1.2-atspi-2.0) are not installed"
    return None


def run_suite(args, name, make_scenarios, tools=X_TOOLS, needs=None, accessible=True):
    """A whole run: the tools checked, an earlier run's screens cleared, the scenarios that
    make_scenarios(root) lists run in a folder of their own, which goes afterwards. Returns the
    exit code; SKIP when the suite finds controls on the accessibility bus (accessible) and
    cannot read it."""
    if tools_missing(tools):
        return 1
    reason = accessible and accessibility_missing()
    if reason:
        print(f"skipped: the game's controls are found on the accessibility bus: {reason}",
              file=sys.stderr)
        return SKIP
    if args.artifacts:
        shutil.rmtree(args.artifacts, ignore_errors=True)  # screens from an earlier run
    root = tempfile.mkdtemp(prefix=f"tovarin-{name}-")
    try:
        failed = run_scenarios(args, make_scenarios(root), root, needs)
    finally:
        shutil.rmtree(root, ignore_errors=True)
    return 1 if failed else 0


