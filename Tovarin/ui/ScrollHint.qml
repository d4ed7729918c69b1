import QtQuick
import Tovarin

// Over a view that scrolls: its edges fade out where more lies beyond them, so that a line or a
// card cut by the edge reads as going on, and while it moves a thin bar shows where it is. Static
// at rest: nothing here draws a frame of its own.
Item {
    id: hint

    required property Flickable view
    // What the view's content stands on, which the edges fade into.
    property color background: Style.black
    // The view's corners, when it has round ones.
    property real radius: 0
    readonly property real fadeHeight: 32
    readonly property bool moreAbove: hint.view.contentY > hint.view.originY + 0.5
    readonly property bool moreBelow: hint.view.contentY + hint.view.height
                                      < hint.view.originY + hint.view.contentHeight - 0.5

    x: hint.view.x
    y: hint.view.y
    width: hint.view.width
    height: hint.view.height
    visible: hint.view.contentHeight > hint.view.height + 0.5

    Rectangle {
        objectName: "fadeAbove"
        visible: hint.moreAbove
        anchors.top: parent.top
        width: parent.width
        height: hint.fadeHeight
        radius: hint.radius
        gradient: Gradient {
            GradientStop { position: 0; color: hint.background }
            GradientStop { position: 1; color: Qt.rgba(hint.background.r, hint.background.g, hint.background.b, 0) }
        }
    }

    Rectangle {
        objectName: "fadeBelow"
        visible: hint.moreBelow
        anchors.bottom: parent.bottom
        width: parent.width
        height: hint.fadeHeight
        radius: hint.radius
        gradient: Gradient {
            GradientStop { position: 0; color: Qt.rgba(hint.background.r, hint.background.g, hint.background.b, 0) }
            GradientStop { position: 1; color: hint.background }
        }
    }

    // Where the shown part lies in the whole, while the player moves it.
    Rectangle {
        objectName: "scrollPosition"
        visible: hint.view.moving
        x: parent.width - 3 - width
        y: hint.view.visibleArea.yPosition * parent.height
        width: 3
        height: hint.view.visibleArea.heightRatio * parent.height
        radius: width / 2
        color: Style.scrollIndicator
    }
}
