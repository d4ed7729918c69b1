import QtQuick

// A blurred shadow of a rounded rectangle the size of its parent, painted once per look and
// stretched as a nine-patch.
BorderImage {
    id: shadow

    property real radius: 16
    property real blur: 14
    property color color: Qt.rgba(0, 0, 0, 0.45)
    property real offsetX: 0
    property real offsetY: 10

    readonly property int margin: Math.ceil(blur * 1.5)

    x: offsetX - margin
    y: offsetY - margin
    width: (parent ? parent.width : 0) + 2 * margin
    height: (parent ? parent.height : 0) + 2 * margin
    border.left: margin + Math.ceil(radius)
    border.right: margin + Math.ceil(radius)
    border.top: margin + Math.ceil(radius)
    border.bottom: margin + Math.ceil(radius)
    source: "image://shadow/" + radius + "/" + blur + "/" + color.toString()
    smooth: true
    cache: true
    // Painted off the UI thread: the shape shows at once, its shadow a frame or two later.
    asynchronous: true
}
