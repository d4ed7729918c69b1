"""The texts a source file can show: a catalogue's sources and translations, or a C++ or QML
file's whole text with its \\uXXXX escapes spelled out. Shared by the scripts that cut the faces."""
import re
import xml.etree.ElementTree as ET


def texts_of(path):
    with open(path, encoding="utf-8") as f:
        raw = f.read()
    if path.endswith(".ts"):
        root = ET.fromstring(raw)
        yield from (node.text or "" for node in root.iter() if node.tag in ("source", "translation", "numerusform"))
        return
    yield raw
    # \uXXXX escapes in C++ and QML string literals.
    yield "".join(chr(int(code, 16)) for code in re.findall(r"\\u([0-9a-fA-F]{4})", raw))
