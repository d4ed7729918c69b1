#!/usr/bin/env python3
"""What a blind player hears: the built tovarin driven by keys on an X server of its own, with
Orca, the GNOME screen reader, listening on a private session bus and accessibility bus.

Usage: screenreader.py <tovarin executable> [--artifacts DIR] [--only NAME ...]

Each scenario seeds a settings file, starts the game and presses keys; after each key it waits
for the game to react (a screen or the settings file) and for Orca to fall silent, then checks
that every phrase listed for that key was spoken after it, in order, once, and that nothing was
said twice. Orca speaks nowhere here: it logs each phrase as SPEECH OUTPUT in its debug file.

Exits 77 (skipped) when Orca, openbox or the accessibility bus launcher is not installed, or when
another Orca runs for this user (Orca allows one per user, and a test must not replace a
player's screen reader).
"""
import datetime
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time
import tty
import unicodedata

# harness.py sits beside this file; no __pycache__ left in the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402
from harness import (  # noqa: E402
    BUTTON, DECK_CARD_PROBES, FLIRTY_STARTERS, TIMEOUT, TITLE, Failure, describe_name,
    next_alone, on_intro_page, on_theme_list, previous_shown, quiet_values, seed_store,
    sheet_shown, shuffle_on, theme_card, wait_for,
)

# ---------------------------------------------------------------------------------------------
# What must be heard. A phrase is matched against everything Orca said between one key and the
# next, with punctuation, the kind of hyphen or apostrophe and runs of spaces ignored, and only
# between spaces ("1 of 25" is not found in "11 of 25", nor "1 star" in "1 star(s)"). Orca's
# role words ("push button", "label") may come around a phrase. A compiled pattern is matched
# against that same normalized text.

LEAD_IN = "Never have I ever"


def card(statement, position, total=25):
    """The deck's card as it is read: the statement, its position."""
    return f"{LEAD_IN} {statement}, {position} of {total}"


# The window as Orca names it when it becomes active, before what has the focus in it.
WINDOW = f"{TITLE} frame"
FLIRTY = "Flirty Starters, Cheeky ice‑breakers with a spark."
DATE_NIGHT = "Date Night, Romantic prompts for sweet moments."
# The introduction's pages: the title as the page's name, then what the page shows, top to
# bottom as Orca reads a panel's texts: the sample statement, the text (its emoji left out).
PAGE_1 = ["Flirty Starters", f"{LEAD_IN} turned a dare into a long kiss",
          "Cheeky ice‑breakers with a bite"]
PAGE_2 = ["Date Night", f"{LEAD_IN} held hands under the table",
          "Romantic prompts for sweet moments"]
PAGE_3 = ["Texting & DMs", f"{LEAD_IN} stayed up texting until 3am",
          "Crush texts, emojis, and late‑night chats"]
NEXT = "Next"
LETS_PLAY = "Let’s Play"
SHEET = ["Enjoying Never Have I Ever?", "1 star"]
# The catalogue's first decks, in order, as long as shuffle is off.
FLIRTY_DECK = [
    "held eye contact across a room", "traded flirty texts all day",
    "asked someone out on the spot", "winked at someone and instantly regretted it",
    "used a cheesy pickup line that actually worked",
    "pretended to need directions to start a conversation",
    "written my number on a napkin for someone", "blushed the moment someone said my name",
    "checked whether my crush was single before saying hello",
    "walked past someone twice to make sure they noticed",
    "fixed my hair the second my crush walked in",
]
DATE_NIGHT_DECK = ["cooked dinner together on a first date", "planned a picnic at sunset"]
SHUFFLE_ON = re.compile(r"\bShuffle( check box)? (on|checked)\b")
SHUFFLED_FIRST = re.compile(rf"\b{LEAD_IN} .+ 1 of 25\b")


def deck_alone(shot):
    """A deck's card, nothing over it (the Next button's label may lie under on_deck's probe)."""
    return all(max(c) - min(c) > 60 for c in map(shot.px, DECK_CARD_PROBES)) \
        and not sheet_shown(shot)


class Step:
    """A key (or a tap, as ("tap", role, name)), what the game does in return (a predicate on
    the screen, or a question count the settings file must reach), and the phrases to hear."""

    def __init__(self, action, phrases, screen=None, count=None):
        self.action = action
        self.phrases = phrases
        self.screen = screen
        self.count = count

    @property
    def label(self):
        if self.action is None:
            return "launch"
        if isinstance(self.action, str):
            return self.action
        return f"a tap on “{describe_name(self.action[2])}”"


def first_run():
    return {}


def ten_moves_due():
    """Everything asked already but the prompt after ten questions."""
    return dict(quiet_values(), review_promptedAfterTenQuestions=False, review_questionCount=0)


SCENARIOS = {
    # First run: the introduction, page by page, then the rating sheet it ends with.
    "introduction": (first_run, [
        Step(None, [WINDOW] + PAGE_1 + [NEXT], screen=on_intro_page(0)),
        Step("Return", PAGE_2 + [NEXT], screen=on_intro_page(1)),
        Step("Right", PAGE_3 + [LETS_PLAY], screen=on_intro_page(2)),
        Step("Left", PAGE_2 + [NEXT], screen=on_intro_page(1)),
        Step("Right", PAGE_3 + [LETS_PLAY], screen=on_intro_page(2)),
        Step("Return", SHEET, screen=sheet_shown),
        Step("Escape", [FLIRTY], screen=lambda shot: on_theme_list(shot) and not sheet_shown(shot)),
    ]),
    # The theme list, a deck opened from it by keys, and back.
    "theme-list": (quiet_values, [
        Step(None, [WINDOW, FLIRTY], screen=on_theme_list),
        Step("Down", [DATE_NIGHT]),
        Step("Return", [card(DATE_NIGHT_DECK[0], 1)],
             screen=lambda shot: deck_alone(shot) and next_alone(shot)),
        Step("Right", [card(DATE_NIGHT_DECK[1], 2)], screen=previous_shown, count=1),
        Step("Left", [card(DATE_NIGHT_DECK[0], 1)], screen=next_alone),
        Step("s", [SHUFFLE_ON, SHUFFLED_FIRST], screen=shuffle_on),
        # From the card, Tab reaches the shuffle button, which says its state.
        Step("Tab", ["Shuffle check box checked"]),
        # Space on it shuffles back: the keys go to the card, which says so first.
        Step("space", ["Shuffle off", card(DATE_NIGHT_DECK[0], 1)]),
        Step("Escape", ["Date Night"], screen=on_theme_list),
    ]),
    # Ten steps through a deck (opened with a tap, so that the deck is heard whatever the
    # list does with keys) bring the rating sheet; Escape closes it and the card is read again.
    "rating-sheet": (ten_moves_due, [
        Step(None, [WINDOW, FLIRTY], screen=on_theme_list),
        Step(("tap", BUTTON, theme_card(FLIRTY_STARTERS)), [card(FLIRTY_DECK[0], 1)],
             screen=lambda shot: deck_alone(shot) and next_alone(shot)),
        *[Step("Right", [card(FLIRTY_DECK[n], n + 1)], screen=previous_shown, count=n)
          for n in range(1, 10)],
        Step("Right", SHEET, screen=sheet_shown, count=10),
        Step("Escape", [card(FLIRTY_DECK[10], 11)], screen=deck_alone),
    ]),
}

# What Orca says of itself, never of the game.
ORCA_OWN = {"Screen reader on.", "Screen reader off."}
# ---------------------------------------------------------------------------------------------

# Orca writes nothing while idle: this long without a line, and no event in hand, means it has
# dealt with everything the game sent.
QUIET = 1.5
# Orca 43 sometimes ignores SIGTERM.
ORCA_EXIT_TIMEOUT = 10.0

SPEECH = re.compile(r"^(?P<time>\d\d:\d\d:\d\d\.\d{6}) - SPEECH OUTPUT: '(?P<text>.*)'"
                    r"(?P<echo> ?)(?: voice=\S+)?\s*(?:\{.*\})?$")


def normalized(text):
    """Text as the matching sees it: one kind of hyphen and apostrophe, no clause punctuation,
    single spaces."""
    text = unicodedata.normalize("NFKC", text)
    text = re.sub("[\u2010-\u2015\u2212]", "-", text)
    text = re.sub("[\u2018\u2019\u02bc]", "'", text)
    text = re.sub(r"[.,;:!?\u2026]+(?=\s|$)", " ", text)
    return " ".join(text.split())


def find_all(expected, text):
    """Where expected (a phrase or a pattern) occurs in normalized text."""
    if isinstance(expected, re.Pattern):
        return [m.start() for m in expected.finditer(text)]
    pattern = r"(?<!\S)" + re.escape(normalized(expected)) + r"(?!\S)"
    return [m.start() for m in re.finditer(pattern, text)]


def describe(expected):
    return f"/{expected.pattern}/" if isinstance(expected, re.Pattern) else f"“{expected}”"


class Utterance:
    def __init__(self, when, text, echo):
        self.when = when
        self.text = text
        # Orca's echo of a key the test pressed (its own log format: a space before the voice).
        self.echo = echo


def parse_speech(text, day):
    """Every SPEECH OUTPUT in a debug file, with its time on day (or the next, past midnight)."""
    utterances = []
    lines = text.split("\n")
    i = 0
    while i < len(lines):
        line = lines[i]
        i += 1
        if " - SPEECH OUTPUT: '" not in line:
            continue
        # A phrase with a line break goes on in lines indented by 18 spaces.
        match = SPEECH.match(line)
        while not match and i < len(lines) and lines[i].startswith(" " * 18):
            line += "\n" + lines[i][18:]
            i += 1
            match = SPEECH.match(line)
        if not match:
            continue
        clock = datetime.datetime.strptime(match.group("time"), "%H:%M:%S.%f").time()
        when = datetime.datetime.combine(day, clock)
        if utterances and when < utterances[-1].when - datetime.timedelta(hours=12):
            day += datetime.timedelta(days=1)
            when += datetime.timedelta(days=1)
        utterances.append(Utterance(when, match.group("text"), bool(match.group("echo"))))
    return utterances


def set_parent_death_signal():
    # Orca acts on every Orca of the user; one left behind by a killed run would stop the next.
    try:
        import ctypes
        ctypes.CDLL(None, use_errno=True).prctl(1, signal.SIGKILL)  # PR_SET_PDEATHSIG
    except (OSError, AttributeError):
        pass


def other_orcas():
    result = subprocess.run(["pgrep", "-u", str(os.getuid()), "-x", "orca"],
                            capture_output=True, text=True)
    return result.stdout.split()


class Orca:
    """Orca with its debug file on a pseudo-terminal: Python line-buffers a terminal, so each
    line is there as soon as Orca writes it (a plain file is block-buffered until exit)."""

    # Orca brackets the handling of each event in its debug file, and logs an event as it
    # queues it and as it takes it from the queue: while these pairs are open it is busy, even
    # if silent (waiting on the game for a name or a role, say).
    MARKS = (b"vvvvv PROCESS ", b"^^^^^ PROCESS ", b"EVENT MANAGER: Queueing ",
             b"EVENT MANAGER: Dequeued ")
    # A flood (over 50 queued) drops events from the queue unseen, counted in one line.
    PRUNED = re.compile(rb"EVENT MANAGER: (\d+) events pruned")

    def __init__(self, workdir, env):
        self.path = os.path.join(workdir, "orca-debug.log")
        self.started = datetime.datetime.now()
        self.last_output = time.monotonic()
        self.marks = [0] * len(self.MARKS)
        self.lock = threading.Lock()
        # The test keeps the terminal's other end open too: while it does, reading gives the
        # end of the output only once Orca has gone.
        self.master, self.slave = os.openpty()
        tty.setraw(self.slave)
        self.log = open(self.path, "wb", buffering=0)
        self.pump = threading.Thread(target=self.copy_output, daemon=True)
        self.pump.start()
        try:
            self.proc = subprocess.Popen(
                ["orca", f"--debug-file={os.ttyname(self.slave)}"], env=env,
                stdin=subprocess.DEVNULL, stdout=open(os.path.join(workdir, "orca.out"), "wb"),
                stderr=subprocess.STDOUT, preexec_fn=set_parent_death_signal)
        except OSError:
            os.close(self.slave)
            self.pump.join(timeout=TIMEOUT)
            os.close(self.master)
            raise

    def copy_output(self):
        partial = b""
        while True:
            try:
                data = os.read(self.master, 65536)
            except OSError:  # EIO: Orca has closed the terminal
                break
            if not data:
                break
            self.log.write(data)
            lines = (partial + data).split(b"\n")
            partial = lines.pop()
            with self.lock:
                self.last_output = time.monotonic()
                for line in lines:
                    for i, mark in enumerate(self.MARKS):
                        if mark in line:
                            self.marks[i] += 1
                    pruned = self.PRUNED.search(line)
                    if pruned:
                        self.marks[3] += int(pruned.group(1))

    def text(self):
        with open(self.path, "rb") as f:
            return f.read().decode(errors="replace")

    def utterances(self):
        return parse_speech(self.text(), self.started.date())

    def running(self):
        if self.proc.poll() is not None:
            raise Failure(f"Orca exited with code {self.proc.returncode}")
        return True

    def wait_started(self):
        wait_for(lambda: self.running() and any(u.text == "Screen reader on."
                                                for u in self.utterances()),
                 "Orca to say it is on")

    def quiet_since(self, moment):
        """True once Orca has no event in hand or in its queue and has written nothing for
        QUIET seconds, and moment is that long ago."""
        self.running()
        with self.lock:
            last = max(self.last_output, moment)
            began, ended, queued, taken = self.marks
        return began == ended and queued == taken and time.monotonic() - last >= QUIET

    def stop(self):
        """SIGTERM, then SIGKILL; the debug file is whole once the terminal is closed."""
        if self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(timeout=ORCA_EXIT_TIMEOUT)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        os.close(self.slave)
        self.pump.join(timeout=TIMEOUT)
        os.close(self.master)
        self.log.close()


class Desktop:
    """An X server with a window manager (without one no window is ever active, and Orca then
    speaks of nothing), a session bus with the accessibility bus on it, and Orca."""

    def __init__(self, s):
        self.screen = s.new_screen()
        home = tempfile.mkdtemp(prefix="orca-home-", dir=s.workdir)
        runtime = os.path.join(home, "runtime")
        os.makedirs(runtime, mode=0o700)
        base = {key: value for key, value in os.environ.items()
                if key not in ("QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS")}
        base.update(DISPLAY=self.screen.display, HOME=home, XDG_RUNTIME_DIR=runtime,
                    XDG_CONFIG_HOME=os.path.join(home, "config"),
                    XDG_DATA_HOME=os.path.join(home, "data"),
                    XDG_CACHE_HOME=os.path.join(home, "cache"),
                    GSETTINGS_BACKEND="memory", LANG="C.UTF-8")
        self.bus = harness.SessionBus(s.workdir, env=base, accessible=True)
        self.orca = None
        try:
            env = dict(base, DBUS_SESSION_BUS_ADDRESS=self.bus.address)
            self.bus.start(["openbox"], "openbox", env=env, stderr=subprocess.STDOUT,
                           stdout=open(os.path.join(s.workdir, "openbox.log"), "wb"))
            # No sound card: with a speech server Orca stops after a phrase or two. With none it
            # logs every phrase and speaks nowhere.
            self.orca = Orca(s.workdir, dict(
                env, SPEECHD_ADDRESS=f"unix_socket:{os.path.join(home, 'no-speech-server')}"))
            self.orca.wait_started()
        except BaseException:
            self.close()
            raise

    def close(self):
        if self.orca:
            self.orca.stop()
        self.bus.close()


def activate(app):
    """The window manager's active window, as a player's click or a launcher makes it."""
    def active():
        app.x("windowactivate", "--sync", app.window, check=False)
        return app.x("getactivewindow", check=False).strip() == app.window
    wait_for(active, "the window to become the active one")


def settle(app, orca, step, began):
    """Waits for the game's answer to a step, then for the screen and Orca to be at rest."""
    if step.screen:
        app.wait_screen(step.screen, f"the screen after {step.label}")
    if step.count is not None:
        app.wait_count(step.count)
    app.wait_still(f"after {step.label}")
    wait_for(lambda: orca.quiet_since(began), f"Orca to fall silent after {step.label}")


def judge(s, steps, times, utterances, end):
    """Checks each step's phrases against what Orca said from its key until the next."""
    bounds = times[1:] + [end]
    for step, start, stop in zip(steps, times, bounds):
        heard = [u.text for u in utterances
                 if start <= u.when < stop and not u.echo and u.text not in ORCA_OWN]
        text = " ".join(normalized(t) for t in heard)
        problems = []
        position = -1
        for expected in step.phrases:
            found = find_all(expected, text)
            if not found:
                problems.append(f"{describe(expected)} not heard")
            elif len(found) > 1:
                problems.append(f"{describe(expected)} heard {len(found)} times")
            elif found[0] < position:
                problems.append(f"{describe(expected)} heard before the phrase listed ahead of it")
            else:
                position = found[0]
        seen = set()
        for t in heard:
            if normalized(t) in seen:
                problems.append(f"“{t}” said twice")
            seen.add(normalized(t))
        if problems:
            said = "\n".join(f"“{t}”" for t in heard) or "(nothing)"
            s.check(False, f"after {step.label}: " + "; ".join(problems)
                    + "\n  Orca said:\n    " + said.replace("\n", "\n    "))


def run_scenario(s, seed, steps):
    desktop = Desktop(s)
    app = None
    times = []
    try:
        config_home = seed_store(s, seed())
        times.append(datetime.datetime.now())
        began = time.monotonic()
        app = s.launch(config_home, s.name, screen=desktop.screen, bus=desktop.bus)
        activate(app)
        for index, step in enumerate(steps):
            if index:
                times.append(datetime.datetime.now())
                began = time.monotonic()
                if isinstance(step.action, str):
                    # XTEST, as a keyboard types: Qt takes no synthetic key events here.
                    app.alive()
                    app.x("key", step.action)
                else:
                    app.tap(*step.action[1:])
            settle(app, desktop.orca, step, began)
    except Failure:
        if app:
            s.keep_evidence(app, "timeout")
        raise
    finally:
        if app:
            s.terminate_cleanly(app)
        desktop.close()
        utterances = desktop.orca.utterances()
        if times:
            judge(s, steps[:len(times)], times, utterances, datetime.datetime.now())
        if s.failures and s.artifacts:
            os.makedirs(s.artifacts, exist_ok=True)
            shutil.copy(desktop.orca.path, os.path.join(s.artifacts, f"{s.name}-orca.log"))


def make_scenarios(root):
    return [(name, lambda s, seed=seed, steps=steps: run_scenario(s, seed, steps))
            for name, (seed, steps) in SCENARIOS.items()]


def main():
    args = harness.parse_arguments()
    missing = [tool for tool in ("orca", "openbox", harness.ATSPI_LAUNCHER)
               if not shutil.which(tool)]
    if missing:
        print(f"skipped: not installed: {', '.join(missing)}", file=sys.stderr)
        return harness.SKIP
    if shutil.which("pgrep") and other_orcas():
        print(f"skipped: Orca already runs for this user (pids {' '.join(other_orcas())}); "
              "there can be only one, and the test does not replace it", file=sys.stderr)
        return harness.SKIP
    return harness.run_suite(args, "screenreader", make_scenarios,
                             tools=harness.X_TOOLS + ("pgrep",))


if __name__ == "__main__":
    sys.exit(main())
