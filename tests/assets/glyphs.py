#!/usr/bin/env python3
"""Every character of every text the game shows has a glyph in the bundled face, and every emoji
one in the bundled emoji face.

Usage: glyphs.py <source dir> <lupdate> <list of the sources lupdate scans>
                 <shown_texts executable> <system emoji font> <bundled emoji face> <face file>...

The texts come from where the game takes them, not from a second reading of the sources: the
rules' own catalogue (printed by shown_texts), lupdate's scan of the screens and rules (every
translatable text), and every translation in the catalogues of the build's languages (ctest's
TOVARIN_LANGUAGES, as i18n/languages lists them). Each weight of the face is checked against
all of them, capitals included (headings are shown upper-cased), the digits of the counters, the
ellipsis that ends an elided text, and the string literals of the screens' text bindings.
"""
import json
import os
import re
import subprocess
import sys
import tempfile
import unicodedata
import xml.etree.ElementTree as ET

from fontTools.ttLib import TTFont

source, lupdate, scanned, shown_texts, emoji_font, emoji_face, *faces = sys.argv[1:]
THEMES = 8
PAGES = 3
failures = []

# 1. The rules' texts, as the program hands them out.
catalogue = json.loads(subprocess.run([shown_texts], check=True, capture_output=True).stdout)
texts = []  # (where, text)
statements = catalogue["statements"][0::2]
if not statements:
    failures.append("no statements")
if len(set(statements)) != len(statements):
    failures.append(f"{len(statements)} statements, of which {len(set(statements))} distinct")
texts += [("statement", t) for t in catalogue["statements"]]
if len(catalogue["themes"]) != THEMES:
    failures.append(f"{len(catalogue['themes'])} themes, expected {THEMES}")
for theme in catalogue["themes"]:
    texts += [("theme name", theme["name"]), ("theme description", theme["description"]),
              ("theme emoji", theme["emoji"])]
if len(catalogue["pages"]) != PAGES:
    failures.append(f"{len(catalogue['pages'])} introduction pages, expected {PAGES}")
for page in catalogue["pages"]:
    texts += [("page title", page["title"]), ("page subtitle", page["subtitle"]),
              ("sample card", page["card"])]

# 2. Every translatable text of the screens and rules, as lupdate finds them today.
scan = ["@" + scanned]
with tempfile.TemporaryDirectory() as work:
    ts = os.path.join(work, "scan.ts")
    subprocess.run([lupdate, "-silent", "-no-obsolete", "-locations", "none", *scan, "-ts", ts],
                   check=True)
    sources = [m.findtext("source") for m in ET.parse(ts).getroot().iter("message")]
catalogues = [os.path.join(source, "i18n", f"tovarin_{lang}.ts")
              for lang in os.environ["TOVARIN_LANGUAGES"].split(",")]
committed = ET.parse(catalogues[0]).getroot()
if len(sources) < len(list(committed.iter("message"))):
    failures.append(f"lupdate found {len(sources)} texts, fewer than the catalogues hold")
texts += [("translatable text", t) for t in sources]

# 3. Every translation.
translations = 0
for path in catalogues:
    for node in ET.parse(path).getroot().iter():
        if node.tag in ("translation", "numerusform") and node.text:
            texts.append((os.path.basename(path), node.text))
            translations += 1
if translations < len(catalogues) * len(sources):
    failures.append(f"only {translations} translations read for {len(sources)} texts")

# 4. What the screens show from their own string literals: a `text:` binding's quoted parts, a
# glyph written as an escape among them. The screens' translatable texts are in 2 already.
LITERAL = re.compile(r'"((?:[^"\\]|\\.)*)"|\'((?:[^\'\\]|\\.)*)\'')
qml_dir = os.path.join(source, "Tovarin", "ui")
literals = 0
for name in sorted(os.listdir(qml_dir)):
    if not name.endswith(".qml"):
        continue
    with open(os.path.join(qml_dir, name), encoding="utf-8") as f:
        for line in f:
            binding = re.match(r"\s*text:\s*(.*)", line)
            if not binding:
                continue
            for double, single in LITERAL.findall(binding.group(1)):
                literal = double or single
                text = re.sub(r"\\u([0-9a-fA-F]{4})", lambda m: chr(int(m.group(1), 16)), literal)
                texts.append((f"{name} literal", text))
                literals += 1
if literals == 0:
    failures.append("no string literal found in the screens' text bindings; they were not read")

texts += [("capitals of " + where, text.upper()) for where, text in list(texts)]
texts.append(("counter", "0123456789/"))
# Qt ends an elided line with it: a theme name or a button label cut short at large text sizes.
texts.append(("ellipsis of an elided text", "\u2026"))

# Emoji (what the system's emoji face draws, beyond Latin-1) come from the bundled emoji face.
emoji = {c for c in TTFont(emoji_font, lazy=True).getBestCmap() if c > 0xFF} | {0x200D, 0xFE0F}
emoji_cmap = TTFont(emoji_face, lazy=True).getBestCmap()
emoji_checked = set()
for where, text in texts:
    for c in text:
        if ord(c) in emoji and ord(c) not in (0x200D, 0xFE0F):
            emoji_checked.add(c)
            if ord(c) not in emoji_cmap:
                failures.append(f"{os.path.basename(emoji_face)}: U+{ord(c):04X} "
                                f"{unicodedata.name(c, '?')} missing, needed by {where} {text!r}")
if len(emoji_checked) < THEMES:
    failures.append(f"only {len(emoji_checked)} emoji found in the texts")


def shown(c):
    return ord(c) not in emoji and unicodedata.category(c) not in ("Cc", "Cf")


checked = set()
for path in faces:
    cmap = TTFont(path, lazy=True).getBestCmap()
    missing = {}
    for where, text in texts:
        for c in text:
            if shown(c):
                checked.add(c)
                if ord(c) not in cmap:
                    missing.setdefault(c, (where, text))
    for c, (where, text) in sorted(missing.items()):
        failures.append(f"{os.path.basename(path)}: U+{ord(c):04X} {unicodedata.name(c, '?')} "
                        f"missing, needed by {where} {text!r}")
if "\u2011" not in checked:
    failures.append("no text with a non-breaking hyphen was checked; the texts were not read")

for failure in failures:
    print("FAIL:", failure)
print(f"{len(texts)} texts, {len(checked)} characters, {len(faces)} weights, {len(emoji_checked)} emoji")
sys.exit(1 if failures else 0)
