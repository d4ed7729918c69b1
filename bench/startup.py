#!/usr/bin/env python3
"""Start-up figures of the game against an empty Qt Quick window, measured in the same run.

Prints one "name value" line per figure. Instructions are counted by callgrind, so they do not
depend on how busy the machine is; memory and wall-clock times are for the record. The launches
are counted on the software renderer offscreen, and again on OpenGL (Mesa's llvmpipe) in the X
server that DISPLAY names, as a phone draws with its GPU.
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
# OpenGL through Mesa's software rasteriser, drawing on one thread so every run counts the same.
gl_env = dict(base_env, QT_QPA_PLATFORM="xcb", LIBGL_ALWAYS_SOFTWARE="1", LP_NUM_THREADS="0")
del gl_env["QT_QUICK_BACKEND"]


def config(home_screen, renderer_env=None, bus=None, idle_ms=None, cache=None):
    """A fresh settings folder: a first launch, or a later one that opens on the theme list.
    idle_ms: the run ends that long after the first frame instead of at it. cache: a cache folder
    shared with other launches instead of a fresh one."""
    folder = tempfile.mkdtemp(prefix="tovarin-bench-")
    run = os.path.join(folder, "run")
    os.makedirs(run, mode=0o700)
    if home_screen:
        os.makedirs(os.path.join(folder, "tovarin"))
        with open(os.path.join(folder, "tovarin", "defaults.plist"), "w") as f:
            f.write('<?xml version="1.0" encoding="UTF-8"?>\n<plist version="1.0"><dict>'
                    "<key>hasCompletedOnboarding</key><true/></dict></plist>\n")
    env = dict(renderer_env or base_env, XDG_CONFIG_HOME=folder, XDG_RUNTIME_DIR=run,
               XDG_CACHE_HOME=cache or os.path.join(folder, "cache"),
               # No session bus, and none started: with an X display GLib would otherwise fork
               # one for the haptics client.
               DBUS_SESSION_BUS_ADDRESS=bus or "unix:path=" + os.path.join(run, "no-bus"))
    if idle_ms:
        env["TOVARIN_QUIT_AFTER_FIRST_FRAME"] = str(idle_ms)
    return folder, env


# Libraries grouped as the start-up profile is read: what decodes images and inflates data, what
# configures and matches fonts, what builds the screens, what loads and links the libraries.
GROUPS = [
    ("zlib_png", ("libz.so", "libpng")),
    ("fontconfig_expat", ("libfontconfig", "libexpat")),
    ("qml", ("libQt6Qml.so", "libQt6QmlModels")),
    ("ldso", ("ld-linux",)),
    ("freetype", ("libfreetype",)),
    ("harfbuzz", ("libharfbuzz",)),
    ("qtgui", ("libQt6Gui.so",)),
    ("qtquick", ("libQt6Quick.so", "libQt6QuickShapes")),
    ("qtcore", ("libQt6Core.so",)),
    ("libc", ("libc.so", "libstdc++", "libm.so")),
]


def by_library(profile):
    """Instructions spent in each shared object's own code (not in what it calls)."""
    names, costs, current, in_call = {}, {}, None, False
    with open(profile, errors="replace") as f:
        for line in f:
            if line.startswith(("ob=", "cob=")):
                found = re.match(r"c?ob=\((\d+)\)(?: (.*))?", line.rstrip("\n"))
                if found and found.group(2):
                    names[found.group(1)] = found.group(2)
                if line.startswith("ob="):
                    current = names.get(found.group(1)) if found else line[3:].strip()
            elif line.startswith("calls="):
                in_call = True
            elif line[:1].isdigit() or line[:1] in "+-*":
                if in_call:
                    in_call = False  # the inclusive cost of a call belongs to the callee
                    continue
                fields = line.split()
                if len(fields) >= 2:
                    costs[current] = costs.get(current, 0) + int(fields[1])
    groups = dict.fromkeys([name for name, _ in GROUPS] + ["other"], 0)
    for obj, cost in costs.items():
        name = os.path.basename(obj or "")
        group = next((g for g, parts in GROUPS if any(p in name for p in parts)), "other")
        groups[group] += cost
    return groups


def instructions(exe, home_screen, *args, renderer_env=None, bus=None, idle_ms=None, cache=None,
                 counted=True):
    """Instructions from process start to exit after the first frame, and their split by library.
    Not counted: the run only warms the cache, under valgrind all the same, as the processor it
    reports is part of what Mesa's shader cache is keyed by."""
    folder, env = config(home_screen, renderer_env, bus, idle_ms, cache)
    profile = os.path.join(folder, "callgrind.out")
    tool = ["--tool=callgrind", f"--callgrind-out-file={profile}", "--dump-instr=no"] if counted \
        else ["--tool=none"]
    try:
        out = subprocess.run(["valgrind", *tool, exe, *args],
                             env=env, capture_output=True, text=True, timeout=900)
        # The process's own count: a child forked under valgrind reports its own.
        pid = re.search(r"==(\d+)==", out.stderr)
        found = pid and re.search(rf"=={pid.group(1)}== Collected : (\d+)", out.stderr)
        if out.returncode != 0 or (counted and not found):
            sys.exit(f"{exe} did not reach its first frame:\n{out.stderr}")
        return (int(found.group(1)), by_library(profile)) if counted else None
    finally:
        shutil.rmtree(folder)


def median_run(exe, home_screen, *args, runs=3, renderer_env=None, bus=None, idle_ms=None):
    """The median of a few runs, and the spread: images painted on a worker thread make some
    first frames include them and others not."""
    results = sorted((instructions(exe, home_screen, *args, renderer_env=renderer_env, bus=bus,
                                   idle_ms=idle_ms)
                      for _ in range(runs)),
                     key=lambda r: r[0])
    return results[len(results) // 2], results[0][0], results[-1][0]


def warm_run(exe, home_screen, *args, renderer_env=None):
    """The third of three launches sharing one cache folder, as a player's launches do: Qt's
    pipeline cache and Mesa's shader cache are filled by the first two."""
    cache = tempfile.mkdtemp(prefix="tovarin-bench-cache-")
    try:
        for _ in range(2):
            instructions(exe, home_screen, *args, renderer_env=renderer_env, cache=cache,
                         counted=False)
        return instructions(exe, home_screen, *args, renderer_env=renderer_env, cache=cache)[0]
    finally:
        shutil.rmtree(cache)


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


(empty, empty_libs), _, _ = median_run(baseline, False)
text, _ = instructions(baseline, False, "--text")
(first, first_libs), first_min, first_max = median_run(app, False)
(later, later_libs), later_min, later_max = median_run(app, True)
# Like for like: the empty window with fontconfig configured as the game configures it.
(like_empty, _), _, _ = median_run(baseline, False, "--game-fontconfig")
print(f"start.empty_window_minstr {empty / 1e6:.1f}")
print(f"start.like_empty_window_minstr {like_empty / 1e6:.1f}")
print(f"start.first_launch_like_ratio {first / like_empty:.3f}")
print(f"start.later_launch_like_ratio {later / like_empty:.3f}")
print(f"start.one_text_window_ratio {text / empty:.3f}")
print(f"start.first_launch_ratio {first / empty:.3f}")
print(f"start.first_launch_ratio_spread {(first_max - first_min) / empty:.3f}")
print(f"start.later_launch_ratio {later / empty:.3f}")
print(f"start.later_launch_ratio_spread {(later_max - later_min) / empty:.3f}")
# Counted to exit after an idle second: what the screens leave for after the first frame, and
# the teardown of everything, in both programs.
IDLE_MS = 1000
(exit_empty, _), _, _ = median_run(baseline, False, idle_ms=IDLE_MS)
(exit_first, _), _, _ = median_run(app, False, idle_ms=IDLE_MS)
(exit_later, _), _, _ = median_run(app, True, idle_ms=IDLE_MS)
print(f"start.empty_window_exit_minstr {exit_empty / 1e6:.1f}")
print(f"start.first_launch_exit_ratio {exit_first / exit_empty:.3f}")
print(f"start.later_launch_exit_ratio {exit_later / exit_empty:.3f}")
for group in empty_libs:
    print(f"libs.{group}.empty_minstr {empty_libs[group] / 1e6:.1f}")
    print(f"libs.{group}.first_minstr {first_libs[group] / 1e6:.1f}")
    print(f"libs.{group}.later_minstr {later_libs[group] / 1e6:.1f}")

# On OpenGL one run each: llvmpipe's start alone is hundreds of millions, and as steady.
if os.environ.get("DISPLAY"):
    (gl_empty, _), _, _ = median_run(baseline, False, runs=1, renderer_env=gl_env)
    (gl_first, _), _, _ = median_run(app, False, runs=1, renderer_env=gl_env)
    (gl_later, _), _, _ = median_run(app, True, runs=1, renderer_env=gl_env)
    print(f"start.gl_empty_window_minstr {gl_empty / 1e6:.1f}")
    print(f"start.gl_first_launch_ratio {gl_first / gl_empty:.3f}")
    print(f"start.gl_later_launch_ratio {gl_later / gl_empty:.3f}")
    # A player's later launches find the shaders of the earlier ones in the caches.
    gl_warm_empty = warm_run(baseline, False, renderer_env=gl_env)
    gl_warm_first = warm_run(app, False, renderer_env=gl_env)
    gl_warm_later = warm_run(app, True, renderer_env=gl_env)
    print(f"start.gl_warm_empty_minstr {gl_warm_empty / 1e6:.1f}")
    print(f"start.gl_warm_first_launch_ratio {gl_warm_first / gl_warm_empty:.3f}")
    print(f"start.gl_warm_later_launch_ratio {gl_warm_later / gl_warm_empty:.3f}")



class Bus:
    """A session bus of its own; with_portal: the desktop portal (GTK back end) started on it
    and answering, as in a GNOME or Phosh session, its settings in a key file of its own."""

    def __init__(self, with_portal):
        self.folder = tempfile.mkdtemp(prefix="tovarin-bench-bus-")
        conf = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "tests",
                            "support", "portal-bus.conf" if with_portal else "session-bus.conf")
        self.env = dict(os.environ, XDG_CURRENT_DESKTOP="GNOME", GSETTINGS_BACKEND="keyfile",
                        XDG_CONFIG_HOME=self.folder, XDG_RUNTIME_DIR=self.folder)
        self.daemon = subprocess.Popen(
            ["dbus-daemon", "--nofork", "--print-address=1", f"--config-file={conf}",
             f"--address=unix:dir={self.folder}"],
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=self.env)
        self.address = self.daemon.stdout.readline().decode().strip()
        self.env["DBUS_SESSION_BUS_ADDRESS"] = self.address
        if with_portal:
            read = ["gdbus", "call", "--session", "--dest", "org.freedesktop.portal.Desktop",
                    "--object-path", "/org/freedesktop/portal/desktop", "--method",
                    "org.freedesktop.portal.Settings.Read", "org.gnome.desktop.interface",
                    "text-scaling-factor"]
            answered = subprocess.run(read, env=self.env, capture_output=True, timeout=120)
            if answered.returncode != 0:
                self.close()
                sys.exit("the desktop portal did not answer: " + answered.stderr.decode())

    def close(self):
        # The portal and its back end leave with their bus.
        self.daemon.terminate()
        self.daemon.wait()
        shutil.rmtree(self.folder, ignore_errors=True)


# What hearing the player's text size costs a later launch: on a session bus with nothing on it
# (the haptics client and the settings' question find no one), and with the desktop portal there
# to answer.
portal_tools = ("dbus-daemon", "gdbus", "/usr/libexec/xdg-desktop-portal",
                "/usr/libexec/xdg-desktop-portal-gtk")
if os.environ.get("DISPLAY") and all(shutil.which(t) for t in portal_tools):
    for name, with_portal in (("bus", False), ("portal", True)):
        bus = Bus(with_portal)
        try:
            (count, _), _, _ = median_run(app, True, bus=bus.address)
        finally:
            bus.close()
        print(f"start.later_launch_{name}_ratio {count / empty:.3f}")

def frames(exe, home_screen):
    """Frames drawn in the second from the first frame on, and in the two seconds after it, at
    rest, on the software renderer: a frame that changes nothing is a wasted one."""
    folder, env = config(home_screen)
    env.update(TOVARIN_QUIT_AFTER_FIRST_FRAME="3000", TOVARIN_COUNT_FRAMES="1")
    try:
        out = subprocess.run([exe], env=env, capture_output=True, text=True, timeout=120)
        counts = dict(line.split() for line in out.stdout.splitlines() if line.count(" ") == 1)
        if out.returncode != 0 or "frames.launch" not in counts:
            sys.exit(f"{exe} did not count its frames:\n{out.stderr}")
        return int(counts["frames.launch"]), int(counts["frames.rest"])
    finally:
        shutil.rmtree(folder)


for name, home_screen in (("first", False), ("later", True)):
    launch, rest = frames(app, home_screen)
    print(f"frames.{name}_launch {launch}")
    print(f"frames.{name}_rest {rest}")

empty_rss = min(peak_rss_mb(baseline, False) for _ in range(3))
later_rss = min(peak_rss_mb(app, True) for _ in range(3))
print(f"memory.empty_window_mb {empty_rss:.1f}")
print(f"memory.theme_list_over_empty_mb {later_rss - empty_rss:.1f}")

for cold in (True, False):
    runs = sorted(wall_ms(app, True, cold) for _ in range(5))
    print(f"start.wall_{'cold' if cold else 'warm'}_ms {runs[len(runs) // 2]:.0f}")
