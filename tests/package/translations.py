#!/usr/bin/env python3
"""Every localisable text has an entry in each language, and the game starts in each language.

Usage: translations.py <source dir> <lupdate> <tovarin executable> <list of the sources scanned>
"""
import os
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET
import threading

source, lupdate, app, scanned = sys.argv[1:5]
languages = {"de": "Ich hab noch nie", "fr": "Je n’ai jamais", "es": "Yo nunca"}
failures = []

# 1. Scan the sources again into copies of the catalogues: anything new or unfinished shows.
scan = ["@" + scanned]
with tempfile.TemporaryDirectory() as work:
    for lang in languages:
        ts = os.path.join(work, f"tovarin_{lang}.ts")
        shutil.copy(os.path.join(source, "i18n", f"tovarin_{lang}.ts"), ts)
        subprocess.run([lupdate, "-silent", "-no-obsolete", "-locations", "none", *scan, "-ts", ts],
                       check=True)
        committed = sum(1 for _ in ET.parse(os.path.join(source, "i18n", f"tovarin_{lang}.ts")).getroot().iter("message"))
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
def title_in(lang):
    config = tempfile.mkdtemp()
    os.makedirs(os.path.join(config, "run"), mode=0o700)
    env = dict(os.environ, XDG_CONFIG_HOME=config, XDG_RUNTIME_DIR=os.path.join(config, "run"),
               LANG=f"{lang}_{lang.upper()}.UTF-8", LANGUAGE=lang, LC_ALL="")
    env.pop("QT_QPA_PLATFORM", None)
    # The window can be found before its title is set: wait (bounded) for a title too.
    script = ("set -e; \"$0\" >/dev/null 2>&1 & pid=$!; "
              "w=$(timeout 120 xdotool search --sync --class tovarin | head -1); "
              "for _ in $(seq 1200); do n=$(xdotool getwindowname \"$w\"); "
              "[ -n \"$n\" ] && break; read -r -t 0.1 <> <(:) || true; done; "
              "echo \"$n\"; kill -TERM $pid; wait $pid")
    try:
        out = subprocess.run(["xvfb-run", "-a", "bash", "-c", script, app], env=env,
                             capture_output=True, text=True, timeout=300)
        return out.stdout.strip().splitlines()[-1] if out.stdout.strip() else out.stderr[-500:]
    finally:
        shutil.rmtree(config, ignore_errors=True)

for lang, expected in languages.items():
    got = title_in(lang)
    if got != expected:
        failures.append(f"{lang}: window title {got!r}, expected {expected!r}")
got = title_in("en")
if got != "Never Have I Ever":
    failures.append(f"en: window title {got!r}")

for failure in failures:
    print("FAIL:", failure)
sys.exit(1 if failures else 0)
