import QtQuick
import Tovarin

// The deck screen: one statement at a time on a big card, with the counter, shuffle, Previous
// and Next. The rules are in the view model; this file only draws its state and calls its
// actions.
FocusScope {
    id: root

    required property theme theme
    required property NavigationStack navigation
    required property TovarinApp app
    property alias deck: deckModel

    // The content keeps to the column on a wide window.
    readonly property real columnInset: Style.columnInset(root.width)

    focus: true
    // Once it has asked to close, the screen takes no more taps or keys.
    enabled: !deckModel.isDismissed

    QuestionViewModel {
        id: deckModel
        app: root.app
        theme: root.theme
        onDismiss: root.navigation.pop()
    }

    Keys.onPressed: event => {
        switch (event.key) {
        case Qt.Key_Right:
        case Qt.Key_Space:
        case Qt.Key_Return:
        case Qt.Key_Enter:
            deckModel.nextQuestion()
            break
        case Qt.Key_Left:
            deckModel.previousQuestion()
            break
        case Qt.Key_S:
            deckModel.toggleShuffle()
            break
        case Qt.Key_Escape:
            deckModel.closeDeck()
            break
        default:
            return
        }
        event.accepted = true
    }

    // The card's tilt and scale follow the model's pose on the card's own spring.
    SpringValue {
        id: rotationSpring
        target: deckModel.rotationAngle
        animated: Style.animationsEnabled
    }
    SpringValue {
        id: scaleSpring
        target: deckModel.scaleEffect
        animated: Style.animationsEnabled
    }
    FrameAnimation {
        running: rotationSpring.running || scaleSpring.running
        onTriggered: {
            rotationSpring.advance(frameTime)
            scaleSpring.advance(frameTime)
        }
    }

    Rectangle {
        anchors.fill: parent
        color: "black"
    }

    // Top bar.
    Item {
        id: topBar
        objectName: "topBar"
        anchors.top: parent.top
        anchors.topMargin: 10
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: root.columnInset + 20
        anchors.rightMargin: root.columnInset + 20
        height: Math.max(closeButton.height, counter.height, themeName.height)

        PressableButton {
            id: closeButton
            objectName: "closeButton"
            width: 32
            height: 32
            anchors.verticalCenter: parent.verticalCenter
            accessibleName: qsTr("Close")
            fill: Style.controlFill
            radius: width / 2
            onActivated: deckModel.closeDeck()

            Symbol {
                anchors.centerIn: parent
                name: "xmark"
                size: Style.title3 * 0.75
                color: "white"
            }
        }

        // Midway between the close button and the counter, with the row's spacing on either side.
        Text {
            id: themeName

            readonly property real leftEdge: closeButton.width + 8
            readonly property real rightEdge: counter.x - 8

            objectName: "themeName"
            anchors.verticalCenter: parent.verticalCenter
            x: themeName.leftEdge + (themeName.rightEdge - themeName.leftEdge - themeName.width) / 2
            width: Math.max(0, Math.min(implicitWidth, themeName.rightEdge - themeName.leftEdge))
            elide: Text.ElideRight
            text: qsTranslate("Theme", root.theme.name)
            font: Style.rounded(Style.headline, Font.Medium)
            color: "white"
        }

        Rectangle {
            id: counter
            objectName: "counter"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            width: counterText.implicitWidth + 24
            height: counterText.implicitHeight + 12
            radius: height / 2
            color: Style.controlFill
            Accessible.role: Accessible.StaticText
            Accessible.name: qsTr("%1 of %2").arg(deckModel.position).arg(deckModel.total)

            Text {
                id: counterText
                objectName: "counterText"
                anchors.centerIn: parent
                text: qsTr("%1/%2").arg(deckModel.position).arg(deckModel.total)
                font: Style.rounded(Style.footnote, Font.Medium)
                color: Style.secondaryLabel
            }
        }
    }

    // The card, centred between the top bar and the controls.
    Item {
        id: cardArea
        anchors.top: topBar.bottom
        anchors.bottom: controls.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: root.columnInset
        anchors.rightMargin: root.columnInset

        StatementCard {
            id: card
            objectName: "card"

            // Qt 6.4's compiled bindings cannot pass a gadget's enum property on as an int.
            readonly property color themeColor: Style.color(Number(root.theme.color))

            anchors.centerIn: parent
            width: Math.min(Style.cardMaximumWidth, cardArea.width - 40)
            // At least 420, taller for a long statement or large text as far as there is room
            // between the bar and the controls; beyond that the statement shrinks, then gives way.
            height: Math.max(420, Math.min(card.implicitHeight, cardArea.height - 2 * 16))
            // The tilt is motion only: with reduced motion the card stays at rest and the step
            // shows as the new statement alone.
            rotation: Style.animationsEnabled ? rotationSpring.value : 0
            scale: Style.animationsEnabled ? scaleSpring.value : 1
            text: deckModel.cardText
            // The theme colour's own gradient: a little lighter at the top, darker at the foot.
            gradientColors: [Qt.lighter(card.themeColor, 1.12), Qt.darker(card.themeColor, 1.12)]
            glowColor: Qt.rgba(card.themeColor.r, card.themeColor.g, card.themeColor.b, 0.3)
            shrinkToFit: true
            Accessible.role: Accessible.StaticText
            // The lead-in stays in the statements' language, as on the card.
            Accessible.name: Game.statementLeadIn + " " + deckModel.cardText + ", "
                             + qsTr("%1 of %2").arg(deckModel.position).arg(deckModel.total)
        }
    }

    // Shuffle, then Previous and Next.
    Column {
        id: controls
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: root.columnInset
        anchors.rightMargin: root.columnInset
        spacing: 20

        PressableButton {
            id: shuffleButton
            objectName: "shuffleButton"
            anchors.horizontalCenter: parent.horizontalCenter
            width: 50
            height: 50
            accessibleName: qsTr("Shuffle")
            fill: Style.controlFill
            radius: width / 2
            Accessible.role: Accessible.CheckBox
            Accessible.checkable: true
            Accessible.checked: deckModel.isShuffled
            onActivated: deckModel.toggleShuffle()

            Symbol {
                anchors.centerIn: parent
                name: "shuffle"
                size: Style.title3 * 1.1
                color: deckModel.isShuffled ? Style.purple : "white"
            }
        }

        Item {
            id: stepRow
            objectName: "stepRow"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.leftMargin: 20
            anchors.rightMargin: 20
            height: nextButton.height

            readonly property real half: (stepRow.width - 12) / 2

            PressableButton {
                id: previousButton
                objectName: "previousButton"
                visible: deckModel.isPreviousAvailable
                width: stepRow.half
                height: previousLabel.implicitHeight + 32
                accessibleName: qsTr("Previous")
                fill: Style.controlFill
                radius: 25
                onActivated: deckModel.previousQuestion()

                Row {
                    id: previousLabel
                    anchors.centerIn: parent
                    spacing: 8
                    Symbol {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "chevron.left"
                        size: Style.footnote
                        color: "white"
                    }
                    Text {
                        objectName: "previousText"
                        anchors.verticalCenter: parent.verticalCenter
                        width: Math.min(implicitWidth, previousButton.width - 24 - previousLabel.spacing - Style.footnote)
                        elide: Text.ElideRight
                        text: qsTr("Previous")
                        font: Style.rounded(Style.headline, Font.Medium)
                        color: "white"
                    }
                }
            }

            PressableButton {
                id: nextButton
                objectName: "nextButton"
                anchors.right: parent.right
                width: deckModel.isPreviousAvailable ? stepRow.half : stepRow.width
                height: nextLabel.implicitHeight + 32
                accessibleName: nextText.text
                fill: "white"
                radius: 25
                onActivated: deckModel.nextQuestion()

                Row {
                    id: nextLabel
                    anchors.centerIn: parent
                    spacing: 8
                    Text {
                        id: nextText
                        objectName: "nextText"
                        anchors.verticalCenter: parent.verticalCenter
                        width: Math.min(implicitWidth, nextButton.width - 24 - nextLabel.spacing - Style.footnote)
                        elide: Text.ElideRight
                        text: deckModel.isLastQuestion ? qsTr("Finish") : qsTr("Next")
                        font: Style.rounded(Style.headline, Font.DemiBold)
                        color: "black"
                    }
                    Symbol {
                        objectName: "nextChevron"
                        anchors.verticalCenter: parent.verticalCenter
                        visible: !deckModel.isLastQuestion
                        name: "chevron.right"
                        size: Style.footnote
                        color: "black"
                    }
                }
            }
        }
    }
}
