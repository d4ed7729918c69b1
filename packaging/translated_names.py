#!/usr/bin/env python3
"""Writes the desktop entry or the AppStream data with the game's name in every language, each
taken from its catalogue's own entry for it, and checks that every other translated field of the
template has a line for each of those languages and no other.

Usage: translated_names.py <template> <output> <catalogue>...
The catalogues are i18n/tovarin_<language>.ts; the template is a .desktop or a .metainfo.xml file.
"""
import html
import os
import re
import sys
import xml.etree.ElementTree as ET

NAME = "Never Have I Ever"
CONTEXT = "Tovarin"

template, output, *catalogues = sys.argv[1:]
names = {}
for path in catalogues:
    language = re.fullmatch(r"tovarin_(.+)\.ts", os.path.basename(path)).group(1)
    for context in ET.parse(path).getroot().iter("context"):
        if context.findtext("name") != CONTEXT:
            continue
        for message in context.iter("message"):
            translation = message.find("translation")
            if message.findtext("source") == NAME and translation.get("type") is None:
                names[language] = translation.text
    if not names.get(language):
        sys.exit(f"{path}: no finished translation of {NAME!r} in context {CONTEXT!r}")

if template.endswith(".desktop.in"):
    name_line = re.compile(r"^()Name=")
    translated_line = re.compile(r"^(\w+)\[([^\]]+)\]=")
    name_format = "{indent}Name[{language}]={name}"
else:
    name_line = re.compile(r"^(\s*)<name>")
    translated_line = re.compile(r'^\s*<(\w+) xml:lang="([^"]+)">')
    name_format = '{indent}<name xml:lang="{language}">{name}</name>'
    names = {language: html.escape(name, quote=False) for language, name in names.items()}

lines = []
fields = {}  # field -> the languages the template translates it into
with open(template, encoding="utf-8") as f:
    for line in f.read().splitlines():
        translated = translated_line.match(line)
        if translated:
            field, language = translated.groups()
            if field == "name" or field == "Name":
                sys.exit(f"{template}: the name in {language} comes from its catalogue")
            fields.setdefault(field, set()).add(language)
        lines.append(line)
        match = name_line.match(line)
        if match:
            lines += [name_format.format(indent=match.group(1), language=language, name=name)
                      for language, name in names.items()]

for field, languages in sorted(fields.items()):
    for language in sorted(set(names) - languages):
        sys.exit(f"{template}: {field} has no line for {language}, a language of i18n/languages")
    for language in sorted(languages - set(names)):
        sys.exit(f"{template}: {field} has a line for {language}, not in i18n/languages")

with open(output, "w", encoding="utf-8") as f:
    f.write("\n".join(lines) + "\n")
