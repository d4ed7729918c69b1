import QtQuick
import QtQuick.Shapes

// The few symbols the screens use, drawn as strokes so they stay sharp at any size and take any
// colour.
Shape {
    id: symbol

    required property string name
    property real size: 20
    property color color: "white"

    readonly property var paths: ({
        "xmark": "M6 6 L18 18 M18 6 L6 18",
        "chevron.left": "M15 4.5 L7.5 12 L15 19.5",
        "chevron.right": "M9 4.5 L16.5 12 L9 19.5",
        "shuffle": "M2.5 7 H6 C11 7 12 17 17 17 H21 M18 14 L21 17 L18 20 M2.5 17 H6 C11 17 12 7 17 7 H21 M18 4 L21 7 L18 10"
    })

    implicitWidth: size
    implicitHeight: size
    Accessible.ignored: true

    ShapePath {
        strokeColor: symbol.color
        strokeWidth: 2.2
        fillColor: "transparent"
        capStyle: ShapePath.RoundCap
        joinStyle: ShapePath.RoundJoin
        scale: Qt.size(symbol.size / 24, symbol.size / 24)

        PathSvg {
            path: symbol.paths[symbol.name] ?? ""
        }
    }
}
