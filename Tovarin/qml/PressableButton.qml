import QtQuick
import Tovarin

// A plain button: the whole of it takes the tap, it dims while held, and assistive tools see a
// button with a name that they can press. What it shows goes inside it.
Item {
    id: button

    required property string accessibleName
    property color fill: "transparent"
    property real radius: 0
    readonly property alias pressed: tap.pressed

    signal activated()

    opacity: tap.pressed ? Style.pressedOpacity : 1
    Accessible.role: Accessible.Button
    Accessible.name: button.accessibleName
    Accessible.onPressAction: button.activated()

    Rectangle {
        anchors.fill: parent
        radius: button.radius
        color: button.fill
        visible: button.fill.a > 0
    }

    TapHandler {
        id: tap
        onTapped: button.activated()
    }
}
