import QtQuick
import Tovarin

// A blurred shadow of a rounded rectangle the size of its parent, offset as a shadow falls.
ShadowNinePatch {
    id: shadow

    property real offsetX: 0
    property real offsetY: 10

    x: shadow.offsetX - shadow.margin
    y: shadow.offsetY - shadow.margin
    width: (parent ? parent.width : 0) + 2 * shadow.margin
    height: (parent ? parent.height : 0) + 2 * shadow.margin
}
