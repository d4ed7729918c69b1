#!/usr/bin/env python3
"""The built tovarin under faults: signals mid-deck, kills during play, two copies on one settings
file, and a settings folder that cannot be made.

Usage: faults.py <tovarin executable> [--artifacts DIR] [--only NAME ...] [--seed N]

Uses harness.py's X server, window driving and settings-file helpers; every wait is for a condition.
"""
import datetime
import os
import plistlib
import random
import signal
import sys
import tempfile
import time

# harness.py sits beside this file; no __pycache__ left in the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402
from harness import Failure, utc_now, wait_for  # noqa: E402

COUNT = "review_questionCount"
KILLED_LAUNCHES = 15


def quiet_store(s):
    return harness.seed_store(s, harness.quiet_values())


def read_store(path):
    """The file's root dict, None if there is no file; fails on anything that is not a plist
    with a dict at its root."""
    try:
        with open(path, "rb") as f:
            data = f.read()
    except FileNotFoundError:
        return None
    try:
        root = plistlib.loads(data)
    except Exception as e:
        raise Failure(f"{path} is not a property list ({e}); it starts {data[:120]!r}")
    if not isinstance(root, dict):
        raise Failure(f"{path} holds a {type(root).__name__} at its root, not a dict")
    return root


def counter(app, shot):
    """The pixels of the deck's counter ("1 of 22"), where the accessibility bus first showed it;
    they change only when a step lands."""
    if not hasattr(app, "counter_box"):
        tree = app.wait_tree(lambda t: t.counter(), "the deck's counter")
        app.counter_box = tree.find("label", harness.COUNTER)[0]["box"]
    x, y, w, h = app.counter_box
    return b"".join(shot.data[(row * harness.WIDTH + x) * 3:(row * harness.WIDTH + x + w) * 3]
                    for row in range(y, y + h))


def open_first_kisses(app):
    app.settle(harness.on_theme_list, "the theme list")
    harness.open_theme(app, harness.FIRST_KISSES)
    return app.settle(lambda sh: harness.on_purple_deck(sh) and harness.next_alone(sh),
                      "the purple deck on its first card")


def wait_count_is(app, expected, who):
    """Waits for the file to hold exactly expected; other values may come and go before it."""
    try:
        wait_for(lambda: app.question_count() == expected,
                 f"{COUNT} to be {expected} after a step by {who}")
    except Failure as e:
        raise Failure(f"{e}; it is {app.question_count()!r}")


def step_and_see_landing(app, shot):
    """Presses Next and waits until the counter on screen moves: the step has landed, and with it
    the count in memory, since both happen in one go."""
    before = counter(app, shot)
    app.key("Right")
    return app.wait_screen(lambda sh: counter(app, sh) != before, "a step to land on screen")


def corrupt_copies(folder):
    return sorted(n for n in os.listdir(folder) if n.startswith("defaults.plist.corrupt-"))


def listing(*roots):
    """Every path under roots with what it is, its size and its modification time."""
    entries = {}
    for root in roots:
        for folder, dirs, files in os.walk(root):
            for name in dirs + files:
                path = os.path.join(folder, name)
                st = os.lstat(path)
                entries[path] = (oct(st.st_mode), st.st_size, st.st_mtime_ns)
        st = os.lstat(root)
        entries[root] = (oct(st.st_mode), st.st_size, st.st_mtime_ns)
    return entries


def scenario_sigterm_mid_deck(s):
    """SIGTERM while a deck is open: the file holds every step that landed, no more, no fewer."""
    config_home = quiet_store(s)
    app = s.launch(config_home, "sigterm")
    open_first_kisses(app)

    count = 0
    for _ in range(3):
        app.key("Right")
        count += 1
        app.wait_count(count)

    # A burst faster than steps land: each press is one step all the same.
    app.x("key", "--window", app.window, "--delay", "30", *["Right"] * 5)
    count += 5
    shot = app.wait_still("the deck after a burst of five steps",
                          lambda sh: harness.on_purple_deck(sh) and harness.previous_shown(sh))

    # One more, and SIGTERM as soon as it shows: well inside the quarter second a change may
    # wait in memory, so only the write at quit can put it on disk.
    step_and_see_landing(app, shot)
    count += 1
    on_disk_before = app.question_count()
    code = app.terminate()
    s.check(code == 0, f"exit code after SIGTERM is {code}, not 0:\n{app.stderr_tail()}")
    stored = read_store(app.store_path)
    got = (stored or {}).get(COUNT)
    s.check(got == count, f"{COUNT} is {got!r} after SIGTERM, expected the {count} steps that "
            f"landed ({on_disk_before} were on disk just before the signal)")
    if on_disk_before == count:
        s.notes.append("the last step was already on disk before SIGTERM; the write at quit "
                       "was not needed this time")
    s.check(stored is not None and stored.get("hasCompletedOnboarding") is True,
            "hasCompletedOnboarding lost on SIGTERM")


def scenario_sigkill_during_play(s, seed):
    """Launch after launch killed at a random moment while stepping fast. Each time the file must
    still be a whole property list, the count must not go back, and the next launch must save
    whatever lock the kill left behind."""
    rng = random.Random(seed)
    s.notes.append(f"kill moments drawn with --seed {seed}")
    config_home = quiet_store(s)
    folder = os.path.join(config_home, "tovarin")
    path = os.path.join(folder, "defaults.plist")
    lock = path + ".lock"
    screen = s.new_screen()
    # One launch finds a lock file already there, as a kill leaves it: the lock is flock's and went
    # with its holder, so the file alone must not hold a save up.
    planted_at = rng.randrange(1, KILLED_LAUNCHES)
    count = 0
    locks_left = 0
    for launch in range(KILLED_LAUNCHES):
        if launch == planted_at and not os.path.exists(lock):
            open(lock, "wb").close()
            s.notes.append(f"launch {launch + 1} started with an empty lock file in place")
        app = s.launch(config_home, f"killed-{launch + 1}", screen=screen)
        open_first_kisses(app)

        # A first step must reach the disk whatever the last kill left: the count keeps growing.
        app.key("Right")
        try:
            wait_count_is(app, count + 1, f"launch {launch + 1}")
        except Failure as e:
            raise Failure(f"launch {launch + 1} cannot save after the kill before it: {e}\n"
                          f"files: {sorted(os.listdir(folder))}")
        floor = count + 1

        # Then as fast as xdotool goes until a random moment, and SIGKILL there. Steps land a
        # tenth of a second after their press, so the moment falls anywhere in the deck.
        deadline = time.monotonic() + rng.uniform(0.0, 0.6)
        presses = 0
        while time.monotonic() < deadline:
            app.key("Right")
            presses += 1
        app.proc.send_signal(signal.SIGKILL)
        app.proc.wait()

        stored = read_store(path)
        if stored is None:
            raise Failure(f"the settings file is gone after kill {launch + 1}")
        got = stored.get(COUNT)
        if not isinstance(got, int) or got < floor:
            raise Failure(f"{COUNT} went back to {got!r} after kill {launch + 1}; {floor} was "
                          "on disk before it")
        # No press counts twice (Finish on the last card counts like a step).
        s.check(got <= floor + presses, f"{COUNT} is {got} after kill {launch + 1}, more than "
                f"the {floor} on disk plus {presses} presses")
        s.check(stored.get("hasCompletedOnboarding") is True,
                f"hasCompletedOnboarding lost by kill {launch + 1}")
        aside = corrupt_copies(folder)
        if aside:
            raise Failure(f"after kill {launch + 1} the file was set aside as corrupt: {aside}")
        locks_left += os.path.exists(lock)
        count = got
        wait_for(lambda: not harness.windows_of(app.env, app.proc.pid),
                 "the killed app's window to go")

    s.notes.append(f"{locks_left} of {KILLED_LAUNCHES} kills left a lock file behind; count "
                   f"reached {count}")
    # And a last launch that quits cleanly saves over whatever the kills left.
    app = s.launch(config_home, "after-kills", screen=screen)
    open_first_kisses(app)
    app.key("Right")
    wait_count_is(app, count + 1, "the launch after the kills")
    stored = s.clean_exit(app)
    s.check((stored or {}).get(COUNT) == count + 1,
            f"{COUNT} is {(stored or {}).get(COUNT)!r} after the last launch, expected {count + 1}")
    s.check(not corrupt_copies(folder), f"corrupt copies by the end: {corrupt_copies(folder)}")
    s.check(not os.path.exists(lock), "the lock file is left behind by a clean quit")
    others = sorted(set(os.listdir(folder)) - {"defaults.plist"})
    if others:
        s.notes.append(f"left in the settings folder by the kills: {others}")


def scenario_two_instances(s):
    """Two copies playing on one settings file at the same time.

    No key lost means: each write re-reads the file and replaces only the keys that copy changed,
    so every key either copy wrote is in the file with the value of its latest write, and keys a
    copy never read or never changed are not put back to what it read at launch. A key both
    change, like the question count, is last writer wins: each copy counts on from what it read
    at launch, so the file holds the total of whichever copy stepped last, not a sum.
    """
    long_ago = utc_now() - datetime.timedelta(days=2)
    # No introduction done yet; the rating prompts after the introduction and on the second day
    # are used up, the one after ten questions is not, and the last prompt was days ago.
    seeded = {
        "review_installDate": long_ago,
        "review_lastPromptDate": long_ago,
        "review_promptedAfterOnboarding": True,
        "review_promptedOnSecondDay": True,
        "laterVersion_unknownKey": "kept",
    }
    config_home = harness.seed_store(s, seeded)

    # B goes through the introduction while A is not there yet; A then starts on the list.
    b = s.launch(config_home, "copy-b")
    harness.complete_introduction(s, b)
    b.wait_store(lambda d: d.get("hasCompletedOnboarding") is True, "B's finished introduction")
    a = s.launch(config_home, "copy-a")
    shot = a.first_frame("the second copy's start")
    if not s.check(harness.on_theme_list(shot), "the second copy does not start on the theme list "
                   "after the first finished the introduction"):
        s.keep_evidence(a, "copy-a-start")
    open_first_kisses(a)
    open_first_kisses(b)

    totals = {"A": 0, "B": 0}
    apps = {"A": a, "B": b}

    def step(who):
        apps[who].key("Right")
        totals[who] += 1
        wait_count_is(apps[who], totals[who], who)

    # Turns, with A two steps ahead so the file's count flips between the two.
    for who in ["A", "A"] + ["B", "A"] * 3:
        step(who)
    # A's tenth question brings up the rating sheet in A alone: A writes keys B never had.
    while totals["A"] < 10:
        step("A")
    a.wait_screen(harness.sheet_shown, "the rating sheet in A after ten questions")
    prompted = a.wait_store(lambda d: d.get("review_promptedAfterTenQuestions") is True,
                            "A's prompt after ten questions")
    a_prompt_date = prompted.get("review_lastPromptDate")
    s.check(isinstance(a_prompt_date, datetime.datetime) and a_prompt_date > long_ago,
            f"A's prompt did not move review_lastPromptDate: {a_prompt_date!r}")
    a.key("Escape")
    a.settle(lambda sh: not harness.sheet_shown(sh) and harness.on_purple_deck(sh),
             "A's deck after Escape on the sheet")

    # B, which read the old prompt date at launch, steps on; its writes must keep A's keys.
    for _ in range(3):
        step("B")
    stored = read_store(a.store_path)
    s.check(stored.get("review_promptedAfterTenQuestions") is True,
            "B's write dropped review_promptedAfterTenQuestions, which only A wrote")
    s.check(stored.get("review_lastPromptDate") == a_prompt_date,
            f"B's write put review_lastPromptDate back to {stored.get('review_lastPromptDate')}"
            f" from A's {a_prompt_date}")
    b_shot = b.wait_still("B's deck after its steps")
    s.check(not harness.sheet_shown(b_shot), "B, below ten questions, showed a rating sheet")

    # A steps last, so A's total is what the file must end with. Its last step is still in
    # memory when both copies get SIGTERM together.
    step("A")
    step_and_see_landing(a, a.wait_still("A's deck before its last step"))
    totals["A"] += 1
    for app in (a, b):
        app.send_terminate()
    for who in ("A", "B"):
        code = apps[who].wait_exit()
        s.check(code == 0, f"{who}'s exit code after SIGTERM is {code}, not 0:\n"
                f"{apps[who].stderr_tail()}")
    stored = read_store(a.store_path)
    if not s.check(stored is not None, "no settings file after both quit"):
        return
    s.check(stored.get(COUNT) == totals["A"] and totals["A"] >= max(totals.values()),
            f"{COUNT} is {stored.get(COUNT)!r} after both quit; A stepped last to "
            f"{totals['A']}, B to {totals['B']}")
    expected = {
        "hasCompletedOnboarding": True,  # B's
        "review_promptedAfterTenQuestions": True,  # A's
        "review_lastPromptDate": a_prompt_date,  # A's, newer than what B read
        "review_installDate": long_ago,
        "review_promptedAfterOnboarding": True,
        "review_promptedOnSecondDay": True,
        "laterVersion_unknownKey": "kept",  # neither knows it
    }
    for key, value in expected.items():
        s.check(stored.get(key) == value, f"{key} is {stored.get(key)!r} after both quit, "
                f"expected {value!r}")
    s.check(not corrupt_copies(os.path.dirname(a.store_path)), "a copy set the file aside")


def scenario_unusable_folder(s):
    """A regular file where the settings folder should be: the game plays on from memory, says
    so once, and puts nothing anywhere else."""
    config_home = tempfile.mkdtemp(prefix="config-", dir=s.workdir)
    home = tempfile.mkdtemp(prefix="home-", dir=s.workdir)
    blocker = os.path.join(config_home, "tovarin")
    content = b"not a folder: the settings cannot go here\n"
    with open(blocker, "wb") as f:
        f.write(content)
    blocker_stat = os.stat(blocker)
    before = listing(config_home, home)

    # Qt Quick keeps compiled shaders in the cache folder, which is the cache's own place and
    # no fallback for settings: it goes outside the folders compared, and is searched below.
    cache_home = tempfile.mkdtemp(prefix="cache-", dir=s.workdir)
    app = s.launch(config_home, "unusable",
                   env_overrides={"HOME": home, "XDG_CACHE_HOME": cache_home})
    harness.complete_introduction(s, app)
    app.wait_screen(harness.sheet_shown, "the rating sheet after the introduction")
    wait_for(lambda: "cannot save settings" in app.stderr_text(), "a line on stderr about saving")
    first_report = time.monotonic()
    harness.close_sheet_with_not_now(s, app)

    # Keep playing through a few of the app's retries, seeing each step land on screen.
    shot = open_first_kisses(app)
    steps = 0
    while steps < 3 or (time.monotonic() - first_report < 6.0 and steps < 15):
        shot = step_and_see_landing(app, shot)
        steps += 1
        if not s.check(harness.on_purple_deck(shot) and harness.previous_shown(shot),
                       f"the deck is not shown after step {steps}"):
            s.keep_evidence(app, "unusable-deck")
            break
    app.key("Escape")
    app.settle(harness.on_theme_list, "the theme list after Escape")

    code = app.terminate()
    s.check(code == 0, f"exit code after SIGTERM is {code}, not 0:\n{app.stderr_tail()}")
    lines = [line for line in app.stderr_text().splitlines()
             if "defaults.plist" in line or "settings" in line]
    s.check(len(lines) == 1 and "cannot save settings" in lines[0],
            f"expected one line about saving over {steps} steps and a quit, got {lines}")

    with open(blocker, "rb") as f:
        s.check(f.read() == content, "the file in the settings folder's place was changed")
    after_stat = os.stat(blocker)
    s.check((after_stat.st_mode, after_stat.st_mtime_ns) ==
            (blocker_stat.st_mode, blocker_stat.st_mtime_ns),
            "the file in the settings folder's place was touched")
    after = listing(config_home, home)
    changed = sorted(p for p in set(before) | set(after) if before.get(p) != after.get(p))
    s.check(not changed, f"written outside the settings folder: {changed}")
    stray = [rel for rel in (os.path.relpath(p, cache_home) for p in listing(cache_home))
             if "plist" in rel or "tovarin" in rel]
    s.check(not stray, f"settings put in the cache folder instead: {stray}")


def main():
    args = harness.parse_arguments(lambda parser: parser.add_argument(
        "--seed", type=int, help="for the kill moments; a new one each run unless given"))
    seed = args.seed if args.seed is not None else random.randrange(1 << 32)
    return harness.run_suite(args, "faults", lambda root: [
        ("sigterm-mid-deck", scenario_sigterm_mid_deck),
        ("sigkill-during-play", lambda s: scenario_sigkill_during_play(s, seed)),
        ("two-instances", scenario_two_instances),
        ("unusable-folder", scenario_unusable_folder),
    ])


if __name__ == "__main__":
    sys.exit(main())
