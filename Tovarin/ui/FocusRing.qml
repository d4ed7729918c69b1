import QtQuick
import Tovarin

// Where the keyboard is: a white ring with a black edge on both sides, a little outside the
// control, so it reads on black, on a coloured card and around the white button alike. Shown only
// while the player is using keys.
Item {
    id: ring

    // Whether the control it rings has the keyboard.
    required property bool shown
    // The control's own corner radius.
    property real radius: 0

    readonly property real gap: 3

    anchors.fill: parent
    anchors.margins: -(ring.gap + 4)
    visible: ring.shown && Game.keyboardFocus.ringVisible

    Rectangle {
        anchors.fill: parent
        radius: ring.radius + ring.gap + 4
        color: "transparent"
        border.width: 4
        border.color: Style.black
    }
    Rectangle {
        anchors.fill: parent
        anchors.margins: 1
        radius: ring.radius + ring.gap + 3
        color: "transparent"
        border.width: 2
        border.color: Style.white
    }
}
