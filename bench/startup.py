#!/usr/bin/env python3
"""Start-up figures of the game against an empty Qt Quick window, measured in the same run.

Prints one "name value" line per figure. Instructions are counted by callgrind, so they do not
depend on how busy the machine is; memory and wall-clock times are for the record.
"""
import os
import re
import resource
import shutil
import subprocess
import sys
import tempfile
import time

app, baseline = sys.argv[1], sys.argv[2]

base_env = dict(os.environ)
base_env.update({
    "QT_QPA_PLATFORM": "offscreen",
    "QT_QUICK_BACKEND": "software",
    "QSG_RENDER_LOOP": "basic",
    "TOVARIN_QUIT_AFTER_FIRST_FRAME": "1",
})


def config(home_screen):
    """A fresh settings folder: a first launch, or a later one that opens on the theme list."""
    folder = tempfile.mkdtemp(prefix="tovarin-bench-")
    run = os.path.join(folder, "run")
    os.makedirs(run, mode=0o700)
    if home_screen:
        os.makedirs(os.path.join(folder, "tovarin"))
        with open(os.path.join(folder, "tovarin", "defaults.plist"), "w") as f:
            f.write('<?xml version="1.0" encoding="UTF-8"?>\n<plist version="1.0"><dict>'
                    "<key>hasCompletedOnboarding</key><true/></dict></plist>\n")
    env = dict(base_env, XDG_CONFIG_HOME=folder, XDG_RUNTIME_DIR=run,
               XDG_CACHE_HOME=os.path.join(folder, "cache"))
    return folder, env


def instructions(exe, home_screen, *args):
    folder, env = config(home_screen)
    try:
        out = subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null", exe,
                              *args],
                             env=env, capture_output=True, text=True, timeout=600)
        found = re.search(r"Collected : (\d+)", out.stderr)
        if out.returncode != 0 or not found:
            sys.exit(f"{exe} did not reach its first frame:\n{out.stderr}")
        return int(found.group(1))
    finally:
        shutil.rmtree(folder)


def peak_rss_mb(exe, home_screen):
    """Peak resident set of one child run, read from its own rusage."""
    folder, env = config(home_screen)
    try:
        pid = os.fork()
        if pid == 0:
            devnull = os.open(os.devnull, os.O_WRONLY)
            os.dup2(devnull, 2)
            os.execve(exe, [exe], env)
        _, status, usage = os.wait4(pid, 0)
        if status != 0:
            sys.exit(f"{exe} failed")
        return usage.ru_maxrss / 1024.0
    finally:
        shutil.rmtree(folder)


def wall_ms(exe, home_screen, cold):
    folder, env = config(home_screen)
    try:
        if cold:
            # No QML or shader cache from an earlier run.
            shutil.rmtree(os.path.join(folder, "cache"), ignore_errors=True)
        else:
            subprocess.run([exe], env=env, capture_output=True, timeout=120)
        start = time.monotonic()
        subprocess.run([exe], env=env, capture_output=True, timeout=120, check=True)
        return (time.monotonic() - start) * 1000.0
    finally:
        shutil.rmtree(folder)


empty = instructions(baseline, False)
text = instructions(baseline, False, "--text")
first = instructions(app, False)
later = instructions(app, True)
print(f"start.empty_window_instructions {empty}")
print(f"start.one_text_window_ratio {text / empty:.3f}")
print(f"start.first_launch_ratio {first / empty:.3f}")
print(f"start.later_launch_ratio {later / empty:.3f}")

empty_rss = min(peak_rss_mb(baseline, False) for _ in range(3))
later_rss = min(peak_rss_mb(app, True) for _ in range(3))
print(f"memory.empty_window_mb {empty_rss:.1f}")
print(f"memory.theme_list_over_empty_mb {later_rss - empty_rss:.1f}")

for cold in (True, False):
    runs = sorted(wall_ms(app, True, cold) for _ in range(5))
    print(f"start.wall_{'cold' if cold else 'warm'}_ms {runs[len(runs) // 2]:.0f}")
