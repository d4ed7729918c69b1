#!/usr/bin/env python3
"""The built tovarin on settings files it cannot use as they are: one that is not a property list
at all, and one whose every game key has the wrong type.

Usage: bad_settings.py <tovarin executable> [--artifacts DIR] [--only NAME ...]
"""
import datetime
import os
import plistlib
import re
import sys
import tempfile

# harness.py sits beside this file; no __pycache__ left in the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import (  # noqa: E402
    complete_introduction, on_intro_page, on_theme_list, parse_arguments, run_suite, sheet_shown,
)


def scenario_corrupt_store(s):
    config_home = tempfile.mkdtemp(prefix="config-", dir=s.workdir)
    folder = os.path.join(config_home, "tovarin")
    os.makedirs(folder)
    garbage = b"\x00\xff<?xml version=\"1.0\"?><plist><dict><key>hasCompletedOnb\x89\xfe" * 3
    with open(os.path.join(folder, "defaults.plist"), "wb") as f:
        f.write(garbage)
    before = datetime.datetime.now(datetime.timezone.utc).replace(microsecond=0)

    app = s.launch(config_home, "corrupt")
    app.wait_screen(on_intro_page(0), "the introduction on a corrupt settings file")
    after = datetime.datetime.now(datetime.timezone.utc)

    pattern = re.compile(r"^defaults\.plist\.corrupt-(\d{8}T\d{6}Z)(-\d+)?$")
    aside = [name for name in os.listdir(folder) if pattern.match(name)]
    if s.check(len(aside) == 1, f"expected one file kept aside, found {sorted(os.listdir(folder))}"):
        stamp = datetime.datetime.strptime(pattern.match(aside[0]).group(1), "%Y%m%dT%H%M%SZ")
        stamp = stamp.replace(tzinfo=datetime.timezone.utc)
        s.check(before <= stamp <= after, f"the stamp {stamp} is not the launch time in UTC")
        with open(os.path.join(folder, aside[0]), "rb") as f:
            s.check(f.read() == garbage, "the file kept aside does not hold the original bytes")
    lines = [line for line in app.stderr_text().splitlines() if "defaults.plist" in line]
    s.check(len(lines) == 1, f"expected one line about the bad file on stderr, got {lines}")
    if lines and aside:
        s.check(aside[0] in lines[0], f"the stderr line does not name {aside[0]}: {lines[0]}")

    complete_introduction(s, app)
    app.wait_screen(sheet_shown, "the rating sheet after the introduction")
    app.wait_store(lambda d: d.get("hasCompletedOnboarding") is True, "the finished introduction")
    app.key("Escape")
    app.wait_screen(on_theme_list, "the theme list after Escape")
    stored = s.clean_exit(app)
    if stored is not None:
        s.check(stored.get("hasCompletedOnboarding") is True,
                "the new settings file lost hasCompletedOnboarding")
    for name in aside:
        with open(os.path.join(folder, name), "rb") as f:
            s.check(f.read() == garbage, "the file kept aside was changed later")
    lines = [line for line in app.stderr_text().splitlines() if "defaults.plist" in line]
    s.check(len(lines) == 1, f"more lines about the settings file by the end: {lines}")


def scenario_wrong_types(s):
    """Every game key as a string: none may count as set, and none may be written over."""
    config_home = tempfile.mkdtemp(prefix="config-", dir=s.workdir)
    folder = os.path.join(config_home, "tovarin")
    os.makedirs(folder)
    values = {
        "hasCompletedOnboarding": "true",
        "FavoriteQuestions": "Never have I ever slow-danced in the kitchen",
        "review_installDate": "2024-01-01T00:00:00Z",
        "review_questionCount": "12",
        "review_promptedAfterOnboarding": "YES",
        "review_promptedAfterTenQuestions": "1",
        "review_promptedOnSecondDay": "true",
        "review_lastPromptDate": "2024-01-02T00:00:00Z",
    }
    path = os.path.join(folder, "defaults.plist")
    with open(path, "wb") as f:
        plistlib.dump(values, f)
    app = s.launch(config_home, "wrong-types")
    shot = app.first_frame("a launch on wrongly typed settings")
    if not s.check(on_intro_page(0)(shot), "a string hasCompletedOnboarding skipped the "
                   "introduction"):
        s.keep_evidence(app, "wrong-types")
    stored = s.clean_exit(app)
    if stored is not None:
        # Nothing changes without a player's action: the review scheduler records its install
        # date in place of a value that is not a date only on its first use, which the
        # introduction never reaches unless finished.
        s.check(stored == values, f"the settings changed without a player's action: {stored}")
    s.check(not [n for n in os.listdir(folder) if ".corrupt-" in n],
            "a well-formed file of unexpected types was treated as corrupt")


def main():
    return run_suite(parse_arguments(), "bad-settings", lambda root: [
        ("corrupt-store", scenario_corrupt_store),
        ("wrong-types", scenario_wrong_types),
    ])


if __name__ == "__main__":
    sys.exit(main())
