#!/usr/bin/env python3
"""The built tovarin on Wayland alone, with no X server to fall back to: Weston on its own socket in
a private runtime folder, once headless (no seat at all, as a kiosk before its input devices come)
and once on an X server's window (a seat whose pointer a player moves).

Usage: wayland.py <tovarin executable> [--artifacts DIR] [--only NAME ...]

The screen is read through Weston's screenshooter, so what is checked is what the compositor
shows. Uses harness.py's waits, screen probes and settings helpers; every wait is for a condition.
"""
import datetime
import glob
import os
import shutil
import subprocess
import sys
import tempfile

# harness.py sits beside this file; no __pycache__ left in the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402
from harness import HEIGHT, TIMEOUT, WIDTH, Failure, utc_now, wait_for  # noqa: E402

SOCKET = "wayland-tovarin"
# Weston's own background, which shows wherever no window is mapped.
BACKGROUND = (0x22, 0x44, 0x66)
# Qt's Wayland client keeps a few protocol objects to the end of the process.
WAYLAND_LEAKS = ["libwayland-client.so"]


class Compositor:
    """Weston with one output of the game's window size, no panel, and the game's window at its
    top left: the compositor's screenshots then line up with harness.py's probes."""

    def __init__(self, workdir, screen=None):
        self.workdir = workdir
        self.runtime_dir = tempfile.mkdtemp(prefix="runtime-", dir=workdir)
        os.chmod(self.runtime_dir, 0o700)
        config = os.path.join(workdir, "weston.ini")
        with open(config, "w") as f:
            f.write("[core]\nidle-time=0\n\n[shell]\npanel-position=none\nlocking=false\n"
                    "animation=none\nstartup-animation=none\n"
                    "background-color=0xff%02x%02x%02x\n" % BACKGROUND)
        env = dict(os.environ)
        for key in ("DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "XAUTHORITY"):
            env.pop(key, None)
        env["XDG_RUNTIME_DIR"] = self.runtime_dir
        if screen is None:
            backend = "headless-backend.so"
        else:
            backend = "x11-backend.so"
            env["DISPLAY"] = screen.display
        self.client_env = dict(env, WAYLAND_DISPLAY=SOCKET)
        self.client_env.pop("DISPLAY", None)
        self.log_path = os.path.join(workdir, "weston.log")
        self.log = open(self.log_path, "wb")
        # --debug lets any client take screenshots; the pixman renderer draws in memory.
        self.proc = subprocess.Popen(
            ["weston", f"--config={config}", f"--backend={backend}", f"--socket={SOCKET}",
             "--use-pixman", f"--width={WIDTH}", f"--height={HEIGHT}", "--debug"],
            env=env, stdin=subprocess.DEVNULL, stdout=self.log, stderr=subprocess.STDOUT)
        try:
            wait_for(self.ready, "Weston to take clients")
        except BaseException:
            self.close()
            raise

    def alive(self):
        if self.proc.poll() is not None:
            with open(self.log_path, "rb") as f:
                tail = f.read().decode(errors="replace").splitlines()[-15:]
            raise Failure(f"Weston exited with code {self.proc.returncode}:\n" + "\n".join(tail))
        return True

    def ready(self):
        # The background shows once the shell is up; a window mapped before that could be placed
        # by a shell still starting.
        return self.alive() and os.path.exists(os.path.join(self.runtime_dir, SOCKET)) and \
            self.shot().px((WIDTH // 2, HEIGHT // 2)) == BACKGROUND

    def shot(self):
        folder = tempfile.mkdtemp(prefix="shot-", dir=self.workdir)
        try:
            self.save_shot_to(folder)
            files = glob.glob(os.path.join(folder, "*.png"))
            if len(files) != 1:
                raise ValueError(f"the screenshooter left {len(files)} files")
            data = subprocess.run(["convert", files[0], "-depth", "8", "rgb:-"],
                                  capture_output=True, timeout=TIMEOUT, check=True).stdout
        finally:
            shutil.rmtree(folder, ignore_errors=True)
        if len(data) != WIDTH * HEIGHT * 3:
            raise ValueError(f"screenshot has {len(data)} bytes")
        return harness.Shot(data)

    def save_shot_to(self, folder):
        subprocess.run(["weston-screenshooter"], cwd=folder, env=self.client_env,
                       capture_output=True, timeout=TIMEOUT)

    def close(self):
        harness.stop(self.proc)
        self.log.close()


class WaylandApp(harness.App):
    """One run of tovarin on a Compositor, with the environment a Wayland session gives."""

    known_leaks = WAYLAND_LEAKS

    def __init__(self, exe, compositor, config_home, workdir, name, x_screen=None, bus=None):
        """bus: a session bus with the accessibility bus on it, where taps find the controls."""
        self.compositor = compositor
        self.bus = bus
        self.x_screen = x_screen
        self.config_home = config_home
        self.stderr_path = os.path.join(workdir, f"{name}.stderr")
        self.stderr_file = open(self.stderr_path, "wb")
        env = dict(compositor.client_env)
        # QT_IM_MODULE goes too: the game has to be safe with the input method a session leaves
        # it, and the session bus is not this test's business.
        for key in ("QT_QPA_PLATFORM", "QT_IM_MODULE", "DBUS_SESSION_BUS_ADDRESS", "LANGUAGE",
                    "LC_ALL", "LC_MESSAGES"):
            env.pop(key, None)
        env.update(QT_QPA_PLATFORM="wayland", XDG_CONFIG_HOME=config_home, LANG="C.UTF-8",
                   QT_WAYLAND_DISABLE_WINDOWDECORATION="1")
        if bus:
            env.update(bus.app_env())
        self.env = harness.with_leak_exit_code(env)
        self.proc = subprocess.Popen([exe], env=env, stdin=subprocess.DEVNULL,
                                     stdout=subprocess.DEVNULL, stderr=self.stderr_file)
        self.window = "wayland"
        self.maps = []

    def alive(self):
        self.compositor.alive()
        if self.proc.poll() is not None:
            raise Failure(f"the app exited early with code {self.proc.returncode}:\n"
                          + self.stderr_tail())
        return True

    def shot(self):
        self.alive()
        return self.compositor.shot()

    def save_shot(self, path):
        folder = tempfile.mkdtemp(prefix="evidence-", dir=os.path.dirname(self.stderr_path))
        self.compositor.save_shot_to(folder)
        for found in glob.glob(os.path.join(folder, "*.png"))[:1]:
            shutil.move(found, path)

    def click(self, point):
        # Weston's X window sits at the top left of an X server without a window manager, and
        # takes the pointer only when it enters: so from outside, each time.
        self.alive()
        x_env = dict(os.environ, DISPLAY=self.x_screen.display)
        subprocess.run(["xdotool", "mousemove", str(WIDTH + 50), str(HEIGHT + 50),
                        "mousemove", str(point[0]), str(point[1]), "click", "1"],
                       env=x_env, capture_output=True, timeout=TIMEOUT, check=True)


def launch(s, compositor, config_home, name, x_screen=None, bus=None):
    app = WaylandApp(s.exe, compositor, config_home, s.workdir, name, x_screen, bus)
    s.apps.append(app)
    return app


def not_background(shot):
    return not any(shot.px(p) == BACKGROUND for p in [(2, 2), (WIDTH - 3, HEIGHT - 3)])


def scenario_headless(s):
    """No seat: the window still maps and draws, and SIGTERM ends the game with the settings it
    was given whole on disk. Nothing is due today, so the game has nothing of its own to add."""
    compositor = Compositor(s.workdir)
    s.screens.append(compositor)
    values = {
        "hasCompletedOnboarding": True,
        "review_installDate": utc_now(),
        "FavoriteQuestions": ["Never have I ever slow-danced in the kitchen"],
        "laterVersion_unknownKey": {"nested": [1, 2.5, b"\x00\x01"]},
    }
    config_home = harness.seed_store(s, values)

    app = launch(s, compositor, config_home, "headless")
    app.wait_screen(lambda sh: not_background(sh) and harness.on_theme_list(sh),
                    "the theme list drawn in the mapped window")
    stored = s.clean_exit(app)
    s.check(stored == values, f"the settings changed on disk without a player: {stored}")


def scenario_first_launch(s):
    """The fresh start the crash came from (focus moves while the screens load, with no seat to
    give it): the introduction shows, and a game quit there stores nothing: the review scheduler
    records its install date on its first use, at the end of the introduction."""
    compositor = Compositor(s.workdir)
    s.screens.append(compositor)
    config_home = tempfile.mkdtemp(prefix="config-", dir=s.workdir)
    app = launch(s, compositor, config_home, "first-launch")
    app.wait_screen(lambda sh: not_background(sh) and harness.on_intro_page(0)(sh),
                    "the introduction's first page")
    s.terminate_cleanly(app)
    stored = app.store()
    s.check(not stored, f"a game quit on the introduction stored {stored!r}")


def scenario_seat(s):
    """With a seat the window is active: a player's clicks go through the introduction, and what
    they did is on disk after SIGTERM."""
    screen = s.new_screen()
    compositor = Compositor(s.workdir, screen)
    s.screens.append(compositor)
    config_home = tempfile.mkdtemp(prefix="config-", dir=s.workdir)
    started = utc_now()
    app = launch(s, compositor, config_home, "seat", x_screen=screen,
                 bus=s.accessibility_bus())
    harness.complete_introduction(s, app)
    app.wait_screen(harness.sheet_shown, "the rating sheet after the introduction")
    stored = s.clean_exit(app)
    if stored is not None:
        s.check(stored.get("hasCompletedOnboarding") is True,
                "the finished introduction is not on disk after SIGTERM")
        installed = stored.get("review_installDate")
        s.check(isinstance(installed, datetime.datetime) and installed >= started,
                f"review_installDate is {installed!r}, not the launch's date")
        s.check(stored.get("review_promptedAfterOnboarding") is True,
                "the prompt after the introduction is not on disk after SIGTERM")


def main():
    return harness.run_suite(harness.parse_arguments(), "wayland", lambda root: [
        ("first-launch-headless", scenario_first_launch),
        ("headless", scenario_headless),
        ("seat", scenario_seat),
    ], tools=("weston", "weston-screenshooter", "convert", "Xvfb", "xdotool")
       + harness.SessionBus.TOOLS)


if __name__ == "__main__":
    sys.exit(main())
