import QtQuick
import Tovarin

// The deck screen: one statement at a time on a big card, with the counter, shuffle, Previous
// and Next. The rules are in the view model; this file only draws its state and calls its
// actions.
FocusScope {
    id: root

    required property theme theme
    required property NavigationStack navigation
    property FavoritesManager favoritesManager
    property alias deck: deckModel

    focus: true
    // Once it has asked to close, the screen takes no more taps or keys.
    enabled: !deckModel.isDismissed

    QuestionViewModel {
        id: deckModel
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
    }
    SpringValue {
        id: scaleSpring
        target: deckModel.scaleEffect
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
        anchors.leftMargin: 20
        anchors.rightMargin: 20
        height: Math.max(closeButton.height, counter.height, themeName.implicitHeight)

        Item {
            id: closeButton
            objectName: "closeButton"
            width: 32
            height: 32
            anchors.verticalCenter: parent.verticalCenter
            Accessible.role: Accessible.Button
            Accessible.name: qsTr("Close")
            Accessible.onPressAction: deckModel.closeDeck()

            Rectangle {
                anchors.fill: parent
                radius: width / 2
                color: Style.gray
                opacity: 0.3
            }
            Symbol {
                anchors.centerIn: parent
                name: "xmark"
                size: Style.title3 * 0.75
                color: "white"
            }
            opacity: closeTap.pressed ? 0.5 : 1
            TapHandler {
                id: closeTap
                onTapped: deckModel.closeDeck()
            }
        }

        Text {
            id: themeName
            objectName: "themeName"
            anchors.centerIn: parent
            width: Math.min(implicitWidth, parent.width - 2 * Math.max(closeButton.width, counter.width) - 16)
            horizontalAlignment: Text.AlignHCenter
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
            color: Qt.rgba(Style.gray.r, Style.gray.g, Style.gray.b, 0.3)
            Accessible.role: Accessible.StaticText
            Accessible.name: qsTr("%1 of %2").arg(deckModel.position).arg(deckModel.total)

            Text {
                id: counterText
                objectName: "counterText"
                anchors.centerIn: parent
                text: qsTr("%1/%2").arg(deckModel.position).arg(deckModel.total)
                font: Style.rounded(Style.footnote, Font.Medium)
                color: Qt.rgba(1, 1, 1, 0.8)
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

        Item {
            id: card
            objectName: "card"

            readonly property color themeColor: Style.namedColor(root.theme.colorName)

            anchors.centerIn: parent
            width: Math.min(360, cardArea.width - 40)
            height: Math.max(420, cardContent.implicitHeight)
            rotation: rotationSpring.value
            scale: scaleSpring.value
            Accessible.role: Accessible.StaticText
            // The lead-in stays in the statements' language, as on the card.
            Accessible.name: Game.statementLeadIn + " " + deckModel.cardText + ", "
                             + qsTr("%1 of %2").arg(deckModel.position).arg(deckModel.total)

            SoftShadow {
                radius: 28
                blur: 20
                color: Qt.rgba(card.themeColor.r, card.themeColor.g, card.themeColor.b, 0.3)
                offsetY: 10
            }

            Rectangle {
                anchors.fill: parent
                radius: 28
                gradient: Gradient {
                    GradientStop { position: 0; color: Qt.lighter(card.themeColor, 1.12) }
                    GradientStop { position: 1; color: Qt.darker(card.themeColor, 1.12) }
                }
            }

            Item {
                id: cardContent
                anchors.fill: parent
                implicitHeight: header.height + statement.implicitHeight + 3 * 16 + 28

                Text {
                    id: header
                    objectName: "cardHeader"
                    anchors.top: parent.top
                    anchors.topMargin: 28
                    anchors.horizontalCenter: parent.horizontalCenter
                    // In the statements' language, whatever the app's: it belongs to the statement.
                    text: Game.statementLeadIn.toUpperCase()
                    font: Style.rounded(Style.footnote, Font.DemiBold)
                    color: Qt.rgba(1, 1, 1, 0.8)
                }

                Text {
                    id: statement
                    objectName: "cardText"
                    anchors.top: header.bottom
                    anchors.topMargin: 16
                    anchors.bottom: parent.bottom
                    anchors.bottomMargin: 16
                    anchors.left: parent.left
                    anchors.right: parent.right
                    leftPadding: 24
                    rightPadding: 24
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    wrapMode: Text.Wrap
                    text: deckModel.cardText
                    textFormat: Text.PlainText
                    font: Style.rounded(Style.title, Font.DemiBold)
                    // 6 more between lines than the face's own line height (1.36 em).
                    lineHeightMode: Text.ProportionalHeight
                    lineHeight: 1 + 6 / (font.pixelSize * 1.36)
                    fontSizeMode: Text.Fit
                    minimumPixelSize: Math.round(Style.title * 0.8)
                    color: "white"
                }
            }
        }
    }

    // Shuffle, then Previous and Next.
    Column {
        id: controls
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        spacing: 20

        Item {
            id: shuffleButton
            objectName: "shuffleButton"

            readonly property color symbolColor: deckModel.isShuffled ? Style.purple : "white"

            anchors.horizontalCenter: parent.horizontalCenter
            width: 50
            height: 50
            Accessible.role: Accessible.CheckBox
            Accessible.checkable: true
            Accessible.checked: deckModel.isShuffled
            Accessible.name: qsTr("Shuffle")
            Accessible.onPressAction: deckModel.toggleShuffle()

            Rectangle {
                anchors.fill: parent
                radius: width / 2
                color: Style.gray
                opacity: 0.3
            }
            Symbol {
                anchors.centerIn: parent
                name: "shuffle"
                size: Style.title3 * 1.1
                color: shuffleButton.symbolColor
            }
            opacity: shuffleTap.pressed ? 0.5 : 1
            TapHandler {
                id: shuffleTap
                onTapped: deckModel.toggleShuffle()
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

            Rectangle {
                id: previousButton
                objectName: "previousButton"
                visible: deckModel.isPreviousAvailable
                width: stepRow.half
                height: previousLabel.implicitHeight + 32
                radius: 25
                color: Qt.rgba(Style.gray.r, Style.gray.g, Style.gray.b, 0.3)
                Accessible.role: Accessible.Button
                Accessible.name: qsTr("Previous")
                Accessible.onPressAction: deckModel.previousQuestion()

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
                        anchors.verticalCenter: parent.verticalCenter
                        text: qsTr("Previous")
                        font: Style.rounded(Style.headline, Font.Medium)
                        color: "white"
                    }
                }
                opacity: previousTap.pressed ? 0.5 : 1
                TapHandler {
                    id: previousTap
                    onTapped: deckModel.previousQuestion()
                }
            }

            Rectangle {
                id: nextButton
                objectName: "nextButton"
                anchors.right: parent.right
                width: deckModel.isPreviousAvailable ? stepRow.half : stepRow.width
                height: nextLabel.implicitHeight + 32
                radius: 25
                color: "white"
                Accessible.role: Accessible.Button
                Accessible.name: nextText.text
                Accessible.onPressAction: deckModel.nextQuestion()

                Row {
                    id: nextLabel
                    anchors.centerIn: parent
                    spacing: 8
                    Text {
                        id: nextText
                        objectName: "nextText"
                        anchors.verticalCenter: parent.verticalCenter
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
                opacity: nextTap.pressed ? 0.5 : 1
                TapHandler {
                    id: nextTap
                    onTapped: deckModel.nextQuestion()
                }
            }
        }
    }
}
