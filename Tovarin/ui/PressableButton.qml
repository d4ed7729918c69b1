import QtQuick
import Tovarin

// A plain button: the whole of it takes the tap, it dims while held, and assistive tools see a
// button with a name that they can press. Tab reaches it and Return or Space presses it, with a
// ring around it while the keyboard leads. What it shows goes inside it.
Item {
    id: button

    required property string accessibleName
    property color fill: "transparent"
    property real radius: 0
    readonly property alias pressed: tap.pressed
    // Some other item takes the keys for it (a twin that tells a screen reader more), and the
    // ring shows while that one has them.
    property bool keyboardFocusElsewhere: false

    signal activated()

    activeFocusOnTab: true
    opacity: tap.pressed ? Style.pressedOpacity : 1
    Accessible.role: Accessible.Button
    Accessible.name: button.accessibleName
    Accessible.onPressAction: button.activated()

    Keys.onPressed: event => {
        if (Game.keyboardFocus.presses(event.key)) {
            button.activated()
            event.accepted = true
        }
    }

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

    FocusRing {
        shown: button.activeFocus || button.keyboardFocusElsewhere
        radius: button.radius
    }
}
