#!/usr/bin/env python3
"""Every face and image the package carries has its own paragraph in the package's copyright file.

Usage: licences.py <folder the .deb is unpacked into>

What the package carries is read from the package itself: the files it installs, and the Qt
resources built into the executable, wherever the build made them. The game's own code and
translations fall under "Files: *"; a face or an image needs a paragraph whose Files name it,
with its copyright line and licence.
"""
import fnmatch
import os
import re
import sys

root = sys.argv[1]
EXECUTABLE = "usr/games/tovarin"
COPYRIGHT = "usr/share/doc/tovarin/copyright"
OWN_CODE = (".qml", ".js", ".mjs", ".qm", ".qmltypes")  # and qmldir
INSTALLED_ASSETS = (".png", ".svg", ".svgz", ".jpg", ".jpeg", ".webp", ".gif", ".ttf", ".otf",
                    ".woff", ".woff2", ".ttc")


def qt_hash(name):
    h = 0
    for c in name:
        h = (h << 4) + ord(c)
        h ^= (h & 0xF0000000) >> 23
        h &= 0x0FFFFFFF
    return h


def resource_names(path):
    """The names in the executable's Qt resource trees.

    rcc stores each name as its length (2 bytes), its hash (4 bytes) and its UTF-16BE text; a run
    of text counts only where the two before it match, so no other string is taken for a name.
    """
    data = open(path, "rb").read()
    names = set()
    for run in re.finditer(rb"(?:\x00[\x20-\x7e])+", data):
        for start in range(max(run.start(), 6), run.end(), 2):
            length = int.from_bytes(data[start - 6:start - 4], "big")
            if not 0 < length <= (run.end() - start) // 2:
                continue
            name = data[start:start + 2 * length].decode("utf-16-be")
            if qt_hash(name) == int.from_bytes(data[start - 4:start], "big"):
                names.add(name)
    return names


def paragraphs(text):
    """The copyright file's paragraphs, each a dict of field to value (continuations joined)."""
    result = []
    for block in re.split(r"\n\s*\n", text.strip()):
        fields, key = {}, None
        for line in block.splitlines():
            if line[:1] in (" ", "\t") and key:
                fields[key] += "\n" + line.strip()
            else:
                key, _, value = line.partition(":")
                fields[key] = value.strip()
        result.append(fields)
    return result


def unlisted(assets, paras):
    """The assets no paragraph names by more than a bare "*"."""
    missing = []
    for asset in sorted(assets):
        name = os.path.basename(asset)
        if not any(pattern.rsplit("/", 1)[-1] != "*"
                   and fnmatch.fnmatchcase(name, pattern.rsplit("/", 1)[-1])
                   and para.get("Copyright") and para.get("License")
                   for para in paras if "Files" in para
                   for pattern in para["Files"].split()):
            missing.append(asset)
    return missing


failures = []
resources = resource_names(os.path.join(root, EXECUTABLE))
bundled = {f"resource .../{name}" for name in resources
           if "." in name and not name.endswith(OWN_CODE) and name != "qmldir"}
# A scan that finds nothing proves nothing: the game always carries its faces.
if not any(name.endswith(".ttf") for name in bundled):
    failures.append(f"no face found among the resources of {EXECUTABLE}: {sorted(resources)}")
for folder, _, files in os.walk(root):
    for file in files:
        path = os.path.relpath(os.path.join(folder, file), root)
        if file.lower().endswith(INSTALLED_ASSETS):
            bundled.add(path)

paras = paragraphs(open(os.path.join(root, COPYRIGHT), encoding="utf-8").read())
if not paras[0].get("Format", "").endswith("/copyright-format/1.0/"):
    failures.append("the copyright file is not in the machine-readable format")
licences = {para["License"].split("\n")[0] for para in paras if "Files" not in para
            and "License" in para and "\n" in para["License"]}
for para in paras:
    if "Files" in para and para.get("License", "").split("\n")[0] not in licences:
        failures.append(f"Files: {para['Files']} names a licence without its text")
for asset in unlisted(bundled, paras):
    failures.append(f"{asset} has no paragraph of its own in the copyright file")

# Each paragraph that names bundled files must be what covers them: without it, they show.
for index, para in enumerate(paras):
    if "Files" not in para or para["Files"] == "*":
        continue
    others = paras[:index] + paras[index + 1:]
    covered = [a for a in bundled if not unlisted([a], [para])]
    if not covered:
        failures.append(f"Files: {para['Files']} names nothing the package carries")
    elif not unlisted(covered, others):
        failures.append(f"the check would not notice Files: {para['Files']} missing")

print(f"{len(bundled)} faces and images checked: {', '.join(sorted(bundled))}")
for failure in failures:
    print("FAIL:", failure)
sys.exit(1 if failures else 0)
