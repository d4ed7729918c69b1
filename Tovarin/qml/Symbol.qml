import QtQuick
import Tovarin

// The few symbols the screens use, drawn as strokes so they stay sharp at any size and take any
// colour: "xmark", "chevron.left", "chevron.right" and "shuffle".
SymbolPainter {
    required name

    Accessible.ignored: true
}
