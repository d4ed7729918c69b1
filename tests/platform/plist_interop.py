#!/usr/bin/env python3
"""Checks the settings file against Python's plistlib, a reader and writer we did not write."""
import datetime
import os
import plistlib
import subprocess
import sys
import tempfile

tool = sys.argv[1]
failures = []


def check(what, ok):
    if not ok:
        failures.append(what)


with tempfile.TemporaryDirectory() as folder:
    # What the store writes, plistlib reads, value for value.
    path = os.path.join(folder, "a", "defaults.plist")
    subprocess.run([tool, "write-all", path], check=True)
    with open(path, "rb") as f:
        got = plistlib.load(f)
    utc = datetime.timezone.utc
    expected = {
        "boolTrue": True,
        "boolFalse": False,
        "intMax": 2**63 - 1,
        "intMin": -(2**63),
        "intZero": 0,
        "dateEarly": datetime.datetime(1, 1, 1),
        "dateLate": datetime.datetime(9999, 12, 31, 23, 59, 59),
        "date1969": datetime.datetime(1969, 7, 20, 20, 17, 40),
        "date2100": datetime.datetime(2100, 2, 28, 12),
        "text": "Never have I ever kissed someone new on New Year\u2019s \U0001F609 & <b>",
        "list": ["slow\u2011danced", "", "\u2018quoted\u2019"],
    }
    for key, value in expected.items():
        check(f"{key}: plistlib read {got.get(key)!r}, expected {value!r}", got.get(key) == value)
    check(f"no extra keys: {sorted(set(got) - set(expected))}", set(got) == set(expected))

    # What plistlib writes, the store reads, and a rewrite by the store keeps every value.
    path = os.path.join(folder, "b", "defaults.plist")
    os.makedirs(os.path.dirname(path))
    foreign = {
        "review_questionCount": 7,
        "hasCompletedOnboarding": True,
        "review_installDate": datetime.datetime(2024, 2, 29, 23, 0, 0),
        "FavoriteQuestions": ["Never have I ever swapped hoodies"],
        "real": 3.25,
        "tiny": 5e-324,
        "huge": 1.7976931348623157e308,
        "data": b"\x00\x01\xfe\xff" * 40,
        "nested": {"deeper": [1, [2, [3, {"x": False}]], "s"], "empty": {}, "none": []},
        "unicode key \u2019": "value \u2011",
        "bigUnsigned": 2**64 - 1,
    }
    with open(path, "wb") as f:
        plistlib.dump(foreign, f)
    subprocess.run([tool, "keys", path, "added", "2"], check=True)
    with open(path, "rb") as f:
        back = plistlib.load(f)
    for key, value in foreign.items():
        check(f"{key}: after the store's rewrite {back.get(key)!r}, expected {value!r}",
              back.get(key) == value)
    check("the store's own keys were added", back.get("added0") == 0 and back.get("added1") == 1)

    # The binary format is another tool's choice too: it is not ours to read, so it is kept aside.
    path = os.path.join(folder, "c", "defaults.plist")
    os.makedirs(os.path.dirname(path))
    with open(path, "wb") as f:
        plistlib.dump({"k": 1}, f, fmt=plistlib.FMT_BINARY)
    subprocess.run([tool, "keys", path, "k", "1"], check=True, stderr=subprocess.DEVNULL)
    aside = [n for n in os.listdir(os.path.dirname(path)) if n.startswith("defaults.plist.corrupt-")]
    check(f"binary plist moved aside: {aside}", len(aside) == 1)

for failure in failures:
    print("FAIL:", failure)
sys.exit(1 if failures else 0)
