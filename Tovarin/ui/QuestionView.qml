import QtQuick
import Tovarin

// The deck screen: one statement at a time on a big card, with the counter, shuffle, Previous
// and Next. The rules are in the view model; this file only draws its state and calls its
// actions. The keys start on the card; after each step they go back to it, so that a screen
// reader reads the new statement wherever they were.
FocusScope {
    id: root

    required property theme theme
    required property NavigationStack navigation
    required property TovarinApp app
    // Made once, with the screen, which owns it.
    readonly property QuestionViewModel deck: root.app.openDeck(root.theme, root)

    // The content keeps to the column on a wide window.
    readonly property real columnInset: Style.columnInset(root.width)
    // Space kept above and below the card, and between the card and the controls beside it.
    readonly property real cardGap: 16
    // The card's height while the window has room for it, as on a phone.
    readonly property real cardPreferredHeight: 420
    // Under the bar, what is left of the window above the bottom inset.
    readonly property real bodyHeight: page.height - topBar.y - topBar.height - Style.bottomInset
    // A window wider than tall (a phone on its side) stands the card beside the controls when
    // under them, even with shuffle in the row of Previous and Next, the card would lose its 420,
    // and there is width for a card of at least 240 beside them.
    readonly property bool controlsBeside: root.width > root.height
        && root.bodyHeight - 2 * root.cardGap - controls.stepRowHeight(false) < root.cardPreferredHeight
        && page.width - 2 * root.columnInset - controls.besideWidth >= 240 + 40
    // Beside the controls the card is not one of them: it keeps only the space its glow needs
    // from the window's foot, and half the gap from the bar.
    readonly property real besideTopGap: root.cardGap / 2
    readonly property real besideFootGap: 12
    // How high the card may be with the bar and the controls in the window.
    readonly property real cardRoom: root.controlsBeside
        ? page.height - topBar.y - topBar.height - root.besideTopGap - root.besideFootGap
        : root.bodyHeight - 2 * root.cardGap - controls.height

    focus: true
    // What a shuffle that has just landed turned the shuffle to, for the card to say first.
    property string shuffleNews: ""
    property bool wasShuffled: false
    // Once it has asked to close, the screen takes no more taps or keys.
    enabled: !root.deck.isDismissed

    Connections {
        target: root.deck
        function onDismiss() {
            root.navigation.pop()
        }
        function onDeckChanged() {
            root.shuffleNews = root.deck.isShuffled === root.wasShuffled ? ""
                             : root.deck.isShuffled ? qsTr("Shuffle on") : qsTr("Shuffle off")
            root.wasShuffled = root.deck.isShuffled
            if (!root.activeFocus)
                return
            // Within the deck only: a rating sheet coming up with this step keeps the keys.
            if (cardReader.activeFocus)
                cardReader.speakAgain()
            else
                cardReader.focus = true
        }
    }

    Keys.onPressed: event => {
        switch (event.key) {
        case Qt.Key_Right:
        case Qt.Key_Space:
        case Qt.Key_Return:
        case Qt.Key_Enter:
            root.deck.nextQuestion()
            break
        case Qt.Key_Left:
            root.deck.previousQuestion()
            break
        case Qt.Key_S:
            root.deck.toggleShuffle()
            break
        case Qt.Key_Escape:
            root.deck.closeDeck()
            break
        default:
            return
        }
        event.accepted = true
    }

    // The card's tilt and scale follow the model's pose on the card's own spring.
    SpringValue {
        id: rotationSpring
        target: root.deck.rotationAngle
        animated: Style.animationsEnabled
        // Rest once the card's farthest corner is within half a device pixel of its place: the
        // picture stops changing there.
        precision: 0.5 / Screen.devicePixelRatio / Math.max(1, Math.hypot(card.width, card.height) / 2) * 180 / Math.PI
    }
    SpringValue {
        id: scaleSpring
        target: root.deck.scaleEffect
        animated: Style.animationsEnabled
        precision: 0.5 / Screen.devicePixelRatio / Math.max(1, Math.hypot(card.width, card.height) / 2)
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
        color: Style.black
    }

    // The screen scrolls only as a last resort: in a window too short for the card's statement
    // even at its least size between the bar and the controls.
    Flickable {
        id: page
        objectName: "deckPage"
        anchors.fill: parent
        contentWidth: page.width
        contentHeight: Math.max(page.height, topBar.y + topBar.height
                                + (root.controlsBeside
                                   ? Math.max(root.besideTopGap + card.leastHeight + root.besideFootGap,
                                              controls.height + Style.bottomInset)
                                   : 2 * root.cardGap + card.leastHeight + controls.height + Style.bottomInset))
        interactive: page.contentHeight > page.height
        boundsBehavior: Flickable.StopAtBounds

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
                onActivated: root.deck.closeDeck()

                Symbol {
                    anchors.centerIn: parent
                    name: "xmark"
                    size: Style.title3 * 0.75
                    lineWidth: Style.symbolLineWidth(Font.Medium)
                    color: Style.white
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
                color: Style.white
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
                Accessible.name: qsTr("%1 of %2").arg(root.deck.position).arg(root.deck.total)

                Text {
                    id: counterText
                    objectName: "counterText"
                    anchors.centerIn: parent
                    text: qsTr("%1/%2").arg(root.deck.position).arg(root.deck.total)
                    font: Style.rounded(Style.footnote, Font.Medium)
                    color: Style.secondaryLabel
                }
            }
        }

        // The card, centred between the top bar and the controls, or beside them on their left.
        Item {
            id: cardArea
            anchors.top: topBar.bottom
            anchors.left: parent.left
            anchors.leftMargin: root.columnInset
            anchors.right: root.controlsBeside ? controls.left : parent.right
            anchors.rightMargin: root.controlsBeside ? 0 : root.columnInset
            // Beside the controls, down to the page's foot: past the window's when the card needs
            // more than the window has.
            anchors.topMargin: root.controlsBeside ? root.besideTopGap : root.cardGap
            anchors.bottom: root.controlsBeside ? parent.bottom : controls.top
            anchors.bottomMargin: root.controlsBeside ? root.besideFootGap : root.cardGap

            StatementCard {
                id: card
                objectName: "card"
                turns: true

                // Qt 6.4's compiled bindings cannot pass a gadget's enum property on as an int.
                readonly property color themeColor: Style.color(Number(root.theme.color))

                anchors.centerIn: parent
                width: Math.min(Style.cardMaximumWidth, cardArea.width - 40)
                // At least 420, taller for a long statement or large text as far as there is room
                // between the bar and the controls; beyond that the statement shrinks. In a short
                // window the 420 gives way, down to what the statement needs at its least size.
                height: Math.max(card.leastHeight,
                                 Math.min(Math.max(root.cardPreferredHeight, card.implicitHeight), card.room))
                room: root.cardRoom
                // In a short window the header comes up, as on the introduction's samples.
                headerTopPadding: card.room < 220 ? 16 : 28
                // The tilt is motion only: with reduced motion the card stays at rest and the step
                // shows as the new statement alone.
                rotation: Style.animationsEnabled ? rotationSpring.value : 0
                scale: Style.animationsEnabled ? scaleSpring.value : 1
                moving: rotationSpring.running || scaleSpring.running
                text: root.deck.cardText
                // The theme colour's own gradient: a little lighter at the top, darker at the foot.
                gradientColors: [Qt.lighter(card.themeColor, 1.12), Qt.darker(card.themeColor, 1.12)]
                glowColor: Qt.rgba(card.themeColor.r, card.themeColor.g, card.themeColor.b, 0.3)
                shrinkToFit: true

                SpokenFocus {
                    id: cardReader
                    objectName: "cardReader"
                    anchors.fill: parent
                    focus: true
                    activeFocusOnTab: true
                    // Read as its name alone, with no role word after it.
                    role: Accessible.ListItem
                    // The lead-in stays in the statements' language, as on the card.
                    text: (root.shuffleNews ? root.shuffleNews + ". " : "")
                          + Game.statementLeadIn + " " + root.deck.cardText + ", "
                          + qsTr("%1 of %2").arg(root.deck.position).arg(root.deck.total)
                }
                FocusRing {
                    shown: cardReader.activeFocus
                    radius: card.radius
                }
            }
        }

        // Shuffle, then Previous and Next. When the window is too short for the card's 420 above
        // them, shuffle moves into their row, before Previous; when a label would not fit half
        // the row, Previous and Next take a row each, Previous's kept on the first card too.
        // Beside the card they stand in a column of their own: Previous over Next, shuffle
        // before Next, the column centred in the height beside the card.
        Item {
            id: controls

            readonly property real rowWidth: controls.width - 40
            readonly property real gap: 12
            readonly property real shuffleSize: 50
            // Under shuffle when it stands above Previous and Next.
            readonly property real shuffleGap: 20
            // What the wider of Previous and Next needs to show its label whole.
            readonly property real labelNeed: Math.max(previousLabel.implicitWidth, nextLabel.implicitWidth) + 24
            // Beside the card: as wide as shuffle and the wider label need, and never narrower
            // than a phone's half row.
            readonly property real besideWidth: Math.max(240, controls.shuffleSize + controls.gap + controls.labelNeed + 40)
            // A row each for Previous and Next when a label would not fit half the row.
            readonly property bool stacked: root.controlsBeside
                || controls.labelNeed > (controls.rowWidth - controls.gap) / 2
            // Shuffle joins their row when the card would not keep its 420 with shuffle above,
            // and the labels still fit beside it.
            readonly property bool shuffleInRow: root.controlsBeside
                || (controls.labelNeed <= (controls.rowWidth - controls.shuffleSize - 2 * controls.gap) / 2
                    && root.bodyHeight - 2 * root.cardGap - controls.shuffleSize - controls.shuffleGap
                       - stepRow.height < root.cardPreferredHeight)

            // Previous and Next's height, in one row or a row each.
            function stepRowHeight(stacked: bool): real {
                return stacked ? previousButton.height + controls.gap + nextButton.height
                               : Math.max(previousButton.height, nextButton.height)
            }

            // Beside the card, centred in the window's height under the bar, in view at rest; else
            // on the page's foot.
            y: root.controlsBeside ? topBar.y + topBar.height + Math.max(0, (root.bodyHeight - controls.height) / 2)
                                   : page.contentHeight - Style.bottomInset - controls.height
            anchors.right: parent.right
            anchors.rightMargin: root.columnInset
            width: root.controlsBeside ? controls.besideWidth : page.width - 2 * root.columnInset
            height: (controls.shuffleInRow ? 0 : controls.shuffleSize + controls.shuffleGap) + stepRow.height

            PressableButton {
                id: shuffleButton
                objectName: "shuffleButton"
                x: controls.shuffleInRow ? 20 : (controls.width - controls.shuffleSize) / 2
                y: controls.shuffleInRow
                   ? stepRow.y + stepRow.height - controls.shuffleSize - (nextButton.height - controls.shuffleSize) / 2
                   : 0
                width: controls.shuffleSize
                height: controls.shuffleSize
                accessibleName: qsTr("Shuffle")
                fill: Style.controlFill
                radius: width / 2
                Accessible.role: Accessible.CheckBox
                Accessible.checkable: true
                Accessible.checked: root.deck.isShuffled
                onActivated: root.deck.toggleShuffle()

                Symbol {
                    anchors.centerIn: parent
                    name: "shuffle"
                    size: Style.title3 * 1.1
                    lineWidth: Style.symbolLineWidth(Font.Medium)
                    color: root.deck.isShuffled ? Style.purple : Style.white
                }
            }

            Item {
                id: stepRow
                objectName: "stepRow"
                anchors.bottom: parent.bottom
                anchors.right: parent.right
                anchors.rightMargin: 20
                width: controls.shuffleInRow ? controls.rowWidth - controls.shuffleSize - controls.gap : controls.rowWidth
                height: controls.stepRowHeight(controls.stacked)

                readonly property real half: (stepRow.width - controls.gap) / 2

                PressableButton {
                    id: previousButton
                    objectName: "previousButton"
                    visible: root.deck.isPreviousAvailable
                    width: controls.stacked ? stepRow.width : stepRow.half
                    height: previousLabel.implicitHeight + 32
                    accessibleName: qsTr("Previous")
                    fill: Style.controlFill
                    radius: 25
                    onActivated: root.deck.previousQuestion()

                    Row {
                        id: previousLabel
                        anchors.centerIn: parent
                        spacing: 8
                        Symbol {
                            anchors.verticalCenter: parent.verticalCenter
                            name: "chevron.left"
                            size: Style.footnote
                            lineWidth: Style.symbolLineWidth(Font.Medium)
                            color: Style.white
                        }
                        Text {
                            objectName: "previousText"
                            anchors.verticalCenter: parent.verticalCenter
                            text: qsTr("Previous")
                            font: Style.rounded(Style.headline, Font.Medium)
                            color: Style.white
                        }
                    }
                }

                PressableButton {
                    id: nextButton
                    objectName: "nextButton"
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    width: root.deck.isPreviousAvailable && !controls.stacked ? stepRow.half : stepRow.width
                    height: nextLabel.implicitHeight + 32
                    accessibleName: nextText.text
                    fill: Style.white
                    radius: 25
                    onActivated: root.deck.nextQuestion()

                    Row {
                        id: nextLabel
                        anchors.centerIn: parent
                        spacing: 8
                        Text {
                            id: nextText
                            objectName: "nextText"
                            anchors.verticalCenter: parent.verticalCenter
                            text: root.deck.isLastQuestion ? qsTr("Finish") : qsTr("Next")
                            font: Style.rounded(Style.headline, Font.DemiBold)
                            color: Style.black
                        }
                        Symbol {
                            objectName: "nextChevron"
                            anchors.verticalCenter: parent.verticalCenter
                            visible: !root.deck.isLastQuestion
                            name: "chevron.right"
                            size: Style.footnote
                            lineWidth: Style.symbolLineWidth(Font.DemiBold)
                            color: Style.black
                        }
                    }
                }
            }
        }
    }

    ScrollHint {
        view: page
    }
}
