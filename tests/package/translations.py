#!/usr/bin/env python3
"""Every localisable text has an entry in each language, and the game starts in each language.

Usage: translations.py <source dir> <lupdate> <tovarin executable> <list of the sources scanned>
The languages come from the build (TOVARIN_LANGUAGES, as i18n/languages lists them).
"""
import os
import select
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

source, lupdate, app, scanned = sys.argv[1:5]
languages = os.environ["TOVARIN_LANGUAGES"].split(",")
NAME = "Never Have I Ever"
failures = []


def catalogue(lang):
    return os.path.join(source, "i18n", f"tovarin_{lang}.ts")


def translated_name(lang):
    """The game's name as the language's catalogue has it: the window title the game shows."""
    for context in ET.parse(catalogue(lang)).getroot().iter("context"):
        if context.findtext("name") == "Tovarin":
            for message in context.iter("message"):
                if message.findtext("source") == NAME:
                    return message.findtext("translation")
    return None


# 1. Scan the sources again into copies of the catalogues: anything new or unfinished shows.
scan = ["@" + scanned]
with tempfile.TemporaryDirectory() as work:
    for lang in languages:
        ts = os.path.join(work, f"tovarin_{lang}.ts")
        shutil.copy(catalogue(lang), ts)
        subprocess.run([lupdate, "-silent", "-no-obsolete", "-locations", "none", *scan, "-ts", ts],
                       check=True)
        committed = sum(1 for _ in ET.parse(catalogue(lang)).getroot().iter("message"))
        count = 0
        for context in ET.parse(ts).getroot().iter("context"):
            name = context.findtext("name")
            for message in context.iter("message"):
                count += 1
                translation = message.find("translation")
                texts = [translation.text or ""] + [n.text or "" for n in translation.iter("numerusform")]
                if translation.get("type") in ("unfinished", "vanished", "obsolete") or not any(t.strip() for t in texts):
                    failures.append(f"{lang}: no entry for {name} / {message.findtext('source')!r}")
        # Fewer than the catalogue holds: the scan missed sources, or texts left the sources
        # without leaving the catalogue (the update_translations target tidies those).
        if count < committed:
            failures.append(f"{lang}: the scan found {count} texts, the catalogue holds {committed}")

# 2. The game in each language: its window title is the translated name.
def x_server():
    """An Xvfb of our own on a display it picks itself; returns (process, display)."""
    read_end, write_end = os.pipe()
    # Without -noreset the server resets whenever its last client leaves, turning away a client
    # that connects just then: the game starting while a search of xdotool's ends.
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "600x1000x24",
                               "-nolisten", "tcp", "-noreset"], pass_fds=(write_end,),
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as numbers:
        # The display's number once the server takes connections; nothing if it fails to start.
        ready, _, _ = select.select([numbers], [], [], 60)
        number = numbers.readline().strip() if ready else ""
    if not number:
        server.kill()
        server.wait()
        return None, None
    return server, f":{number}"


def title_in(lang):
    """The game's window title with the system's language set to lang, or what went wrong."""
    config = tempfile.mkdtemp()
    runtime = os.path.join(config, "run")
    os.makedirs(runtime, mode=0o700)
    server, display = x_server()
    if not server:
        shutil.rmtree(config, ignore_errors=True)
        return "Xvfb did not start"
    env = dict(os.environ, DISPLAY=display, XDG_CONFIG_HOME=config, XDG_RUNTIME_DIR=runtime,
               LANG=f"{lang}_{lang.upper()}.UTF-8", LANGUAGE=lang, LC_ALL="")
    env.pop("QT_QPA_PLATFORM", None)
    game = subprocess.Popen([app], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def xdotool(*args):
        return subprocess.run(["xdotool", *args], env=env, capture_output=True, text=True,
                              timeout=60).stdout.strip()

    try:
        # The window can be found before its title is set: xdotool waits for a visible window of
        # the game's with a title, within the bound.
        try:
            windows = subprocess.run(
                ["xdotool", "search", "--sync", "--onlyvisible", "--pid", str(game.pid),
                 "--name", "."], env=env, capture_output=True, text=True,
                timeout=120).stdout.split()
        except subprocess.TimeoutExpired:
            windows = []
        if not windows:
            if game.poll() is not None:
                return f"the game ended with status {game.returncode} before showing a window"
            return "no titled window within 120 s"
        return xdotool("getwindowname", windows[0])
    finally:
        game.terminate()
        try:
            game.wait(timeout=60)
        except subprocess.TimeoutExpired:
            game.kill()
            game.wait()
        server.terminate()
        server.wait()
        shutil.rmtree(config, ignore_errors=True)

for lang in languages:
    expected = translated_name(lang)
    # A name left as the English one could not tell a loaded catalogue from a missing one.
    if not expected or expected == NAME:
        failures.append(f"{lang}: the catalogue has no name of the game of its own: {expected!r}")
        continue
    got = title_in(lang)
    if got != expected:
        failures.append(f"{lang}: window title {got!r}, expected {expected!r}")
got = title_in("en")
if got != NAME:
    failures.append(f"en: window title {got!r}")

for failure in failures:
    print("FAIL:", failure)
sys.exit(1 if failures else 0)
