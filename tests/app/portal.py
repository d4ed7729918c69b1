#!/usr/bin/env python3
"""The built tovarin following the player's text size and motion preference end to end: the real
desktop portal (xdg-desktop-portal with its GTK back end) on a session bus of the test's own, as
GNOME and Phosh run it, its GSettings in a key file that `gsettings set` changes while the game
runs.

Usage: portal.py <tovarin executable> [--artifacts DIR] [--only NAME ...]

Uses harness.py's X server, window driving and settings helpers; every wait is for a condition.
"""
import os
import subprocess
import sys
import tempfile
import time

# harness.py sits beside this file; no __pycache__ left in the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402
from harness import (HEIGHT, PRIMARY_BUTTON_EDGE, TIMEOUT, WHITE, Failure,  # noqa: E402
                     near, on_deck, on_intro_page, on_theme_list, seed_store, wait_for)

PORTAL = ["org.freedesktop.portal.Desktop", "/org/freedesktop/portal/desktop",
          "org.freedesktop.portal.Settings"]
INTERFACE = "org.gnome.desktop.interface"
SETTINGS_DEBUG = {"QT_LOGGING_RULES": "tovarin.settings.debug=true"}

# The introduction's button: its label's line and 16 above and below. The label is the headline
# style, 17 at the default size: about 55 high at 1, 78 at 2.
BUTTON_AT_1 = range(45, 66)
BUTTON_AT_2 = range(68, 92)

# Bands across the deck card's left and right edges, clear of its rounded corners: at rest they
# stay as they are; a tilt or a shrink of even a pixel or two moves the edge through them.
CARD_EDGES = [(x, y) for y in range(330, 520, 10) for x in (*range(16, 25), *range(366, 375))]


class PortalBus(harness.SessionBus):
    """A session bus of the test's own on which the desktop portal starts on demand, with the
    environment a GNOME session gives it and GSettings kept in a key file of the test's."""

    CONFIG = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "support",
                          "portal-bus.conf")
    TOOLS = harness.SessionBus.TOOLS + ("gsettings", "gdbus", "/usr/libexec/xdg-desktop-portal",
                                        "/usr/libexec/xdg-desktop-portal-gtk")

    def __init__(self, workdir, screen):
        self.settings_home = tempfile.mkdtemp(prefix="gsettings-", dir=workdir)
        runtime = tempfile.mkdtemp(prefix="portal-runtime-", dir=workdir)
        os.chmod(runtime, 0o700)
        # Services the bus starts inherit its environment.
        self.session = dict(os.environ, DISPLAY=screen.display, XDG_CURRENT_DESKTOP="GNOME",
                            GSETTINGS_BACKEND="keyfile", XDG_CONFIG_HOME=self.settings_home,
                            XDG_RUNTIME_DIR=runtime)
        super().__init__(workdir, env=self.session)

    def gsettings(self, key, value):
        subprocess.run(["gsettings", "set", INTERFACE, key, value], env=self.env(**self.session),
                       check=True, capture_output=True, timeout=TIMEOUT)

    def portal_says(self, key):
        """What the portal answers for a key, as gdbus prints it; starts the portal if need be."""
        result = subprocess.run(
            ["gdbus", "call", "--session", "--dest", PORTAL[0], "--object-path", PORTAL[1],
             "--method", f"{PORTAL[2]}.Read", INTERFACE, key],
            env=self.env(**self.session), capture_output=True, timeout=TIMEOUT)
        return result.stdout.decode().strip() if result.returncode == 0 else None

    def wait_portal(self, key, expected):
        """Waits until the running portal answers `expected` (as gdbus prints it) for key."""
        wait_for(lambda: expected in (self.portal_says(key) or ""),
                 f"the desktop portal to answer {expected} for {key}")


def button_height(shot):
    """How many rows of the introduction's button are white in a column just inside its edge."""
    x = PRIMARY_BUTTON_EDGE[0]
    return sum(1 for y in range(HEIGHT // 2, HEIGHT) if near(shot.px((x, y)), WHITE))


def tilted(shot, rest):
    """The deck card has moved from where it rests: its left edge shows something else."""
    return any(not near(shot.px((x, y)), rest.px((x, y)), tolerance=12) for x, y in CARD_EDGES)


def launch(s, bus, name, config_home=None):
    config = config_home or tempfile.mkdtemp(prefix="config-", dir=s.workdir)
    return s.launch(config, name, screen=bus.screen, env_overrides=SETTINGS_DEBUG, bus=bus), config


def with_portal(s):
    screen = s.new_screen()
    bus = PortalBus(s.workdir, screen)
    bus.screen = screen
    s.screens.append(bus)
    return bus


def scenario_text_size(s):
    """Launched at 2, the first frame has the larger text; `gsettings set` back to 1 while the
    game runs brings the default size back at once."""
    bus = with_portal(s)
    bus.gsettings("text-scaling-factor", "2.0")
    # As in a desktop session, the portal is running before the game starts.
    bus.wait_portal("text-scaling-factor", "2.0")

    app, _ = launch(s, bus, "large")
    first = app.first_frame("the introduction at the player's size")
    height = button_height(first)
    s.check(height in BUTTON_AT_2, f"the first frame's button is {height} high, not as at 2")
    s.check("text size 2 from the desktop portal" in app.stderr_text(),
            "the game did not say it read 2 from the portal:\n" + app.stderr_tail())

    bus.gsettings("text-scaling-factor", "1.0")
    shot = app.wait_screen(lambda shot: button_height(shot) in BUTTON_AT_1,
                           "the button to shrink back to the default size")
    s.check(on_intro_page(0)(shot), "the introduction's first page is not what shows")
    at_1 = button_height(shot)
    bus.gsettings("text-scaling-factor", "1.5")
    app.wait_screen(lambda shot: at_1 < button_height(shot) < height,
                    f"the button to grow to between {at_1} and {height} high")
    s.terminate_cleanly(app)


def scenario_portal_started_late(s):
    """A portal not yet running when the game starts (the session starts it on demand): the game
    does not wait for it to start, starts it, and follows what it then answers."""
    bus = with_portal(s)
    bus.gsettings("text-scaling-factor", "2.0")
    app, _ = launch(s, bus, "late")
    app.wait_screen(lambda shot: button_height(shot) in BUTTON_AT_2,
                    "the button to grow to 2 once the portal has started")
    s.terminate_cleanly(app)


def scenario_reduced_motion(s):
    """Animations off: a step shows the next statement with the card at rest throughout."""
    bus = with_portal(s)
    bus.gsettings("enable-animations", "false")
    bus.wait_portal("enable-animations", "false")

    app, _ = launch(s, bus, "still", seed_store(s, harness.quiet_values()))
    app.settle(on_theme_list, "the theme list")
    # By keys, so the keyboard's ring is round the card from the start, as it is after Right.
    app.key("Return")
    rest = app.settle(on_deck, "the first deck, at rest")

    # Every frame from the press until the next statement has been on screen a while.
    app.key("Right")
    frames = []
    began = time.monotonic()
    landed = None
    while landed is None or time.monotonic() < landed + 1.0:  # longer than the spring would take
        shot = app.shot()
        frames.append(shot)
        if landed is None and shot.data != rest.data:
            landed = time.monotonic()
        if landed is None and time.monotonic() > began + TIMEOUT:
            raise Failure("the step never showed")
    moved = [i for i, shot in enumerate(frames) if tilted(shot, rest)]
    s.check(not moved, f"{len(moved)} of {len(frames)} frames show the card away from rest")
    s.check(frames[-1].data != rest.data, "the step did not land")
    s.terminate_cleanly(app)


def scenario_no_portal(s):
    """A bus with no portal on it: the game starts at the default size and says so."""
    screen = s.new_screen()
    bus = harness.SessionBus(s.workdir)
    s.screens.append(bus)
    bus.screen = screen
    app, _ = launch(s, bus, "no-portal")
    first = app.first_frame("the introduction at the default size")
    height = button_height(first)
    s.check(height in BUTTON_AT_1, f"the first frame's button is {height} high, not as at 1")
    s.check("no text size from a desktop portal" in app.stderr_text(),
            "the game did not say it found no portal:\n" + app.stderr_tail())


def main():
    def scenarios(root):
        return [
            ("text-size", scenario_text_size),
            ("portal-started-late", scenario_portal_started_late),
            ("reduced-motion", scenario_reduced_motion),
            ("no-portal", scenario_no_portal),
        ]
    # Keys and the screen alone: no tap here needs the accessibility bus.
    return harness.run_suite(harness.parse_arguments(), "portal", scenarios,
                             tools=harness.X_TOOLS + PortalBus.TOOLS, accessible=False)


if __name__ == "__main__":
    sys.exit(main())
