#!/usr/bin/env python3
"""The built tovarin's haptics, end to end: a tap on a theme card, the feedback daemon (feedbackd)
on a session bus of the test's own, and dbus-monitor watching what reaches it.

Usage: haptics.py <tovarin executable> [--artifacts DIR] [--only NAME ...]

Uses harness.py's X server, window driving, settings helpers and session bus; every wait is for a
condition.
"""
import os
import re
import subprocess
import sys

# harness.py sits beside this file; no __pycache__ left in the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402
from harness import APP_ID, FIRST_KISSES, TIMEOUT, Failure, wait_for  # noqa: E402

# A theme card's tap is a soft impact; the sink plays it as the daemon's lighter input event.
CARD_EVENT = "button-released"
FEEDBACK = ["org.sigxcpu.Feedback", "/org/sigxcpu/Feedback", "org.sigxcpu.Feedback"]

# What the sink says (at debug level) once it knows where impacts go.
DAEMON_THERE = "feedback daemon on the session bus; impacts play on it"
NO_DAEMON = "no feedback daemon on the session bus; impacts are silent"
NO_BUS = "no session bus; impacts are silent"
FIRST_KISSES_ROW = 4


class Bus(harness.SessionBus):
    """The test's own session bus with a monitor on it, the accessibility bus, and feedbackd if
    asked for."""

    TOOLS = harness.SessionBus.TOOLS + ("dbus-monitor", "gdbus", "/usr/libexec/feedbackd")

    def __init__(self, workdir, with_daemon):
        super().__init__(workdir, accessible=True)
        self.monitor_path = os.path.join(workdir, "monitor.log")
        self.start(["dbus-monitor", "--address", self.address, "--monitor",
                    f"type='method_call',interface='{FEEDBACK[2]}'"], "monitor",
                   stdout=open(self.monitor_path, "wb"))
        # The monitor is in place once the bus knows it as a client besides itself.
        wait_for(lambda: self.read_monitor() is not None and self.marker_seen("ready"),
                 "dbus-monitor to watch the bus")
        self.daemon_log = os.path.join(workdir, "feedbackd.log")
        if with_daemon:
            env = self.env(GSETTINGS_BACKEND="memory", G_MESSAGES_DEBUG="all")
            daemon = self.start(["/usr/libexec/feedbackd"], "feedbackd", env=env,
                                stdout=open(self.daemon_log, "wb"), stderr=subprocess.STDOUT)

            def acquired():
                if daemon.poll() is not None:
                    raise Failure(f"feedbackd exited with code {daemon.returncode}")
                return "was acquired" in self.daemon_text()
            wait_for(acquired, "feedbackd to take its name on the bus")

    def daemon_text(self):
        try:
            with open(self.daemon_log, "rb") as f:
                return f.read().decode(errors="replace")
        except FileNotFoundError:
            return ""

    def read_monitor(self):
        with open(self.monitor_path, "rb") as f:
            return f.read().decode(errors="replace")

    def calls(self):
        """The TriggerFeedback calls printed so far: (app id, event, hints, timeout)."""
        text = self.read_monitor()
        starts = [m.start() for m in re.finditer(r"^method call .*member=TriggerFeedback$", text,
                                                 re.M)]
        found = []
        for begin, end in zip(starts, starts[1:] + [len(text)]):
            block = text[begin:end]
            strings = re.findall(r'string "([^"]*)"', block)
            timeout = re.search(r"int32 (-?\d+)", block)
            if len(strings) >= 2 and timeout:
                found.append((strings[0], strings[1], strings[2:], int(timeout.group(1))))
        return found

    def marker_seen(self, marker):
        self.send_marker(marker)
        return any(call[0] == marker for call in self.calls())

    def send_marker(self, marker):
        # Whether or not the daemon is there, the monitor sees the call.
        subprocess.run(["gdbus", "call", "--address", self.address, "--timeout", "5",
                        "--dest", FEEDBACK[0], "--object-path", FEEDBACK[1],
                        "--method", FEEDBACK[2] + ".TriggerFeedback", marker, "marker",
                        "@a{sv} {}", "--", "-1"], capture_output=True, timeout=TIMEOUT)

    def calls_up_to_now(self, name):
        """The game's calls that the bus routed before a marker sent now: the game sends in the
        same turn as the tap it has seen through, so anything it sent is routed before this."""
        wait_for(lambda: self.marker_seen(name), f"the marker {name} to reach the monitor")
        calls = self.calls()
        upto = next(i for i, call in enumerate(calls) if call[0] == name)
        return [call for call in calls[:upto] if call[1] != "marker"]

def tap_a_card(s, bus_kind, haptics_enabled, expected_line):
    """Launches the game, waits for the sink to say where impacts go, taps the first-kisses card
    and steps once, and returns the game's calls that reached the bus by then. With no session
    bus there is no accessibility bus either, to find the card on: the keys open it, which
    plays the same impact."""
    values = harness.quiet_values()
    if haptics_enabled is not None:
        values["hapticsEnabled"] = haptics_enabled
    config_home = harness.seed_store(s, values)
    bus = Bus(s.workdir, with_daemon=bus_kind == "daemon") if bus_kind != "none" else None
    if bus:
        s.screens.append(bus)
    env = {"QT_LOGGING_RULES": "tovarin.haptics.debug=true"}
    if not bus:
        env["DBUS_SESSION_BUS_ADDRESS"] = "unix:path=" + os.path.join(s.workdir, "no-bus-here")
    app = s.launch(config_home, "haptics", env_overrides=env, bus=bus or False)
    wait_for(lambda: app.alive() and expected_line in app.stderr_text(),
             f"the game to say \"{expected_line}\"")
    app.settle(harness.on_theme_list, "the theme list")
    if bus:
        harness.open_theme(app, FIRST_KISSES)
    else:
        open_by_keys(app)
    app.settle(lambda sh: harness.on_purple_deck(sh) and harness.next_alone(sh), "the purple deck")
    calls = bus.calls_up_to_now("after-the-tap") if bus else []
    # The game plays on: a step lands and counts.
    app.key("Right")
    app.wait_count(1)
    stored = s.clean_exit(app)
    s.check(stored is not None and stored.get("hapticsEnabled") == values.get("hapticsEnabled"),
            "hapticsEnabled changed on disk")
    s.check("did not take an impact" not in app.stderr_text(),
            "the sink reported a failed call:\n" + app.stderr_tail())
    return bus, calls


def open_by_keys(app):
    """Down from the first theme card to the first-kisses card, the catalogue's fifth, and
    Return on it (the purple deck that opens tells the right one was reached)."""
    for _ in range(FIRST_KISSES_ROW):
        app.key("Down")
    app.key("Return")


def scenario_tap_plays(s):
    bus, calls = tap_a_card(s, "daemon", None, DAEMON_THERE)
    s.check(calls == [(APP_ID, CARD_EVENT, ["profile", "quiet"], -1)],
            f"a tap on a theme card sent {calls}, not one {CARD_EVENT} for {APP_ID}")
    s.check(f"Event '{CARD_EVENT}' for '{APP_ID}'" in bus.daemon_text(),
            "feedbackd did not take the tap's event:\n" + bus.daemon_text()[-2000:])


def scenario_haptics_off(s):
    _, calls = tap_a_card(s, "daemon", False, DAEMON_THERE)
    s.check(calls == [], f"with hapticsEnabled false a tap sent {calls}")


def scenario_no_daemon(s):
    _, calls = tap_a_card(s, "bus", None, NO_DAEMON)
    s.check(calls == [], f"with no daemon on the bus the game still called it: {calls}")


def scenario_no_bus(s):
    tap_a_card(s, "none", None, NO_BUS)


def main():
    return harness.run_suite(harness.parse_arguments(), "haptics", lambda root: [
        ("tap-plays", scenario_tap_plays),
        ("haptics-off", scenario_haptics_off),
        ("no-daemon", scenario_no_daemon),
        ("no-bus", scenario_no_bus),
    ], tools=harness.X_TOOLS + Bus.TOOLS)


if __name__ == "__main__":
    sys.exit(main())
