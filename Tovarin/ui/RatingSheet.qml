pragma ComponentBehavior: Bound
import QtQuick
import Tovarin

// The rating prompt: shown only when the review scheduler asks for it. A star takes the player
// to the app's page; "Not Now" or Escape closes it. The keys start on the first star and stay in
// the sheet: Tab goes round the stars and Not Now, Left and Right along the stars.
FocusScope {
    id: root

    required property RatingRequest request
    // Each star's name in full: English has no catalogue to give "%n star(s)" its plural, and a
    // language with more than one plural for two to five gets each count right.
    readonly property list<string> starNames: [
        qsTr("1 star"), qsTr("2 stars"), qsTr("3 stars"), qsTr("4 stars"), qsTr("5 stars")
    ]

    // The five stars and Not Now, in the order Tab takes them.
    function controls(): list<Item> {
        return [stars.itemAt(0), stars.itemAt(1), stars.itemAt(2), stars.itemAt(3), stars.itemAt(4),
                notNowButton]
    }

    function focusControl(index: int): void {
        const controls = root.controls()
        const count = controls.length
        controls[(index + count) % count].forceActiveFocus(Qt.TabFocusReason)
    }

    visible: root.request.open
    focus: root.request.open
    Keys.onPressed: event => {
        const at = root.controls().findIndex(control => control.activeFocus)
        switch (event.key) {
        case Qt.Key_Escape:
            root.request.close()
            break
        case Qt.Key_Tab:
            root.focusControl(at + 1)
            break
        case Qt.Key_Backtab:
            root.focusControl(at - 1)
            break
        case Qt.Key_Right:
            if (at < 0 || at > 3)
                return
            root.focusControl(at + 1)
            break
        case Qt.Key_Left:
            if (at < 1 || at > 4)
                return
            root.focusControl(at - 1)
            break
        default:
            return
        }
        event.accepted = true
    }

    Rectangle {
        anchors.fill: parent
        color: Style.sheetScrim

        // Nothing under the sheet takes a tap while it is up.
        MouseArea {
            anchors.fill: parent
        }
    }

    Rectangle {
        id: sheet
        objectName: "ratingSheet"
        anchors.centerIn: parent
        width: Math.min(300, parent.width - 60)
        // In a window too short for all of it (large text on a phone on its side), it scrolls.
        height: Math.min(content.implicitHeight, parent.height - 2 * 16)
        radius: 16
        color: Style.sheetBackground
        Accessible.role: Accessible.Dialog
        Accessible.name: title.text

        Flickable {
            id: scroller
            anchors.fill: parent
            contentWidth: scroller.width
            contentHeight: content.implicitHeight
            interactive: scroller.contentHeight > scroller.height + 0.5
            clip: scroller.interactive
            boundsBehavior: Flickable.StopAtBounds

            Column {
                id: content
                width: parent.width

                Text {
                    id: title
                    width: parent.width
                    topPadding: 20
                    bottomPadding: 6
                    leftPadding: 16
                    rightPadding: 16
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: qsTr("Enjoying Never Have I Ever?")
                    font: Style.rounded(Style.headline, Font.DemiBold)
                    color: Style.white
                }
                Text {
                    width: parent.width
                    leftPadding: 16
                    rightPadding: 16
                    bottomPadding: 14
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: qsTr("Tap a star to rate it in the software centre.")
                    font: Style.rounded(Style.footnote, Font.Normal)
                    color: Style.secondaryLabel
                }
                Row {
                    anchors.horizontalCenter: parent.horizontalCenter
                    spacing: 8
                    bottomPadding: 16

                    Repeater {
                        id: stars
                        model: 5
                        delegate: Item {
                            id: star
                            required property int index
                            objectName: "star" + (index + 1)
                            width: 34
                            height: 34
                            focus: star.index === 0
                            Accessible.role: Accessible.Button
                            Accessible.name: root.starNames[star.index]
                            Accessible.onPressAction: root.request.rate(index + 1)
                            Keys.onPressed: event => {
                                if (Game.keyboardFocus.presses(event.key)) {
                                    root.request.rate(star.index + 1)
                                    event.accepted = true
                                }
                            }

                            // An outline star, painted by the game like its other symbols.
                            Symbol {
                                anchors.centerIn: parent
                                name: "star"
                                size: 30
                                lineWidth: Style.symbolLineWidth(Font.Normal)
                                color: Style.blue
                            }
                            FocusRing {
                                shown: star.activeFocus
                                radius: 8
                            }

                            // A mouse area keeps the tap: the theme list lies under the sheet.
                            MouseArea {
                                anchors.fill: parent
                                onClicked: root.request.rate(star.index + 1)
                            }
                        }
                    }
                }
                Rectangle {
                    width: parent.width
                    height: 1
                    color: Style.separator
                }
                Item {
                    id: notNowButton
                    objectName: "notNowButton"
                    width: parent.width
                    height: Math.max(44, notNow.implicitHeight + 12)
                    Accessible.role: Accessible.Button
                    Accessible.name: notNow.text
                    Accessible.onPressAction: root.request.close()
                    Keys.onPressed: event => {
                        if (Game.keyboardFocus.presses(event.key)) {
                            root.request.close()
                            event.accepted = true
                        }
                    }

                    FocusRing {
                        anchors.margins: 2
                        shown: notNowButton.activeFocus
                        radius: 8
                    }

                    Text {
                        id: notNow
                        anchors.centerIn: parent
                        text: qsTr("Not Now")
                        font: Style.rounded(Style.headline, Font.Normal)
                        color: Style.blue
                    }
                    MouseArea {
                        anchors.fill: parent
                        onClicked: root.request.close()
                    }
                }
            }
        }

        ScrollHint {
            view: scroller
            background: Style.sheetBackground
            radius: 16
        }
    }
}
