pragma ComponentBehavior: Bound
import QtQuick
import Tovarin

// The introduction on first launch: three sample pages and one button that steps through them
// and, on the last, starts the game. For the keys and screen readers each page has a stand-in of
// the button of its own, which takes the keys while its page shows: as they move to the next
// page's, a screen reader reads that page (its title, text and sample) and then the button.
FocusScope {
    id: root

    required property TovarinApp app
    // Made once, with the screen, which owns it.
    readonly property OnboardingViewModel flow: root.app.startIntroduction(root)

    focus: true

    // The column the pages and the button keep to: inset by 24, within the column on a wide window.
    readonly property real sideInset: Style.columnInset(root.width) + 24
    readonly property real columnWidth: root.width - 2 * root.sideInset
    // A page's card and headings side by side: each half of the page's own column, 24 further in.
    readonly property real pageHalf: (root.columnWidth - 48 - 24) / 2
    // A wide, short window (a phone on its side) puts the button under the headings, beside the
    // card, when under the page it would leave the card less than a sample's 160 at the player's
    // text size (the sample's statement grows with it).
    readonly property bool buttonBeside: root.width > root.height && root.pageHalf >= root.sampleLeastWidth
        && root.height - root.buttonAreaHeight - 28 - 2 * 16 < 160 * Math.max(1, Style.textScale)
    readonly property real buttonAreaHeight: button.height + 40
    // A sample card beside the headings is no narrower than this.
    readonly property real sampleLeastWidth: 220

    Keys.onPressed: event => {
        if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Right) {
            root.flow.advance()
            event.accepted = true
        } else if (event.key === Qt.Key_Left) {
            root.flow.currentPage = root.flow.currentPage - 1
            event.accepted = true
        }
    }

    Rectangle {
        anchors.fill: parent
        color: Style.black
    }

    ListView {
        id: pager
        objectName: "pager"
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: root.buttonBeside ? parent.bottom : buttonArea.top
        orientation: ListView.Horizontal
        snapMode: ListView.SnapOneItem
        boundsBehavior: Flickable.StopAtBounds
        interactive: !pageSpring.running
        model: root.flow.pages
        focus: true
        // Left and Right are the screen's own keys, which step through the flow.
        keyNavigationEnabled: false
        // The view counts an item that starts right at its end as shown, so the next page would
        // be built before the first frame; one pixel less, and no cache, build it as it comes in.
        displayMarginEnd: -1
        cacheBuffer: 0
        // No highlight shows, but Qt 6.4 moves its default one all the same, and each step of
        // that drew a frame: 130 at launch of a screen that did not change.
        highlightMoveDuration: 0
        highlightResizeDuration: 0

        // A swipe settles on a page: that page is the current one.
        onMovementEnded: root.flow.currentPage = Math.round(pager.contentX / pager.width)
        onWidthChanged: pager.contentX = root.flow.currentPage * pager.width

        delegate: FocusScope {
            id: pageCell
            required property onboardingPage modelData
            required property int index
            readonly property bool current: pageCell.index === root.flow.currentPage
            width: pager.width
            height: pager.height
            focus: pageCell.current
            Accessible.role: Accessible.Pane
            Accessible.name: qsTranslate("Theme", pageCell.modelData.title)

            OnboardingPageView {
                anchors.fill: parent
                anchors.leftMargin: root.sideInset
                anchors.rightMargin: root.sideInset
                page: pageCell.modelData
                headingsBottomReserve: root.buttonBeside ? root.buttonAreaHeight : 0
            }

            // Over the button, which it stands in for; next to its neighbours' a pixel in on
            // every other page, as a screen reader takes two items of one place, size and name
            // for one.
            Item {
                id: buttonStandIn
                objectName: "primaryButtonStandIn"
                readonly property real inset: pageCell.index % 2
                x: button.x - pageCell.x + pager.contentX + buttonStandIn.inset
                y: buttonArea.y + button.y - pager.y + buttonStandIn.inset
                width: button.width - 2 * buttonStandIn.inset
                height: button.height - 2 * buttonStandIn.inset
                focus: true
                Accessible.role: Accessible.Button
                Accessible.name: button.accessibleName
                Accessible.onPressAction: root.flow.advance()
                Keys.onPressed: event => {
                    if (event.key === Qt.Key_Space) {
                        root.flow.advance()
                        event.accepted = true
                    } else if (event.key === Qt.Key_Tab || event.key === Qt.Key_Backtab) {
                        // The button is the page's one control: Tab stays on it.
                        event.accepted = true
                    }
                }
            }
        }

        // Under the pages, or under the card when the button stands beside it.
        Item {
            id: dots
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 4
            x: root.buttonBeside ? root.sideInset + 24 + (root.pageHalf - dots.width) / 2
                                 : (pager.width - dots.width) / 2
            width: dotRow.width + 24
            height: 24
            Accessible.role: Accessible.Indicator
            Accessible.name: qsTr("Page %1 of %2").arg(root.flow.currentPage + 1).arg(root.flow.pageCount)

            // The backdrop shows only while the player presses the dots.
            Rectangle {
                anchors.fill: parent
                radius: height / 2
                color: Style.separator
                visible: dotsTap.pressed
            }

            Row {
                id: dotRow
                objectName: "pageIndicator"
                anchors.centerIn: parent
                spacing: 9

                Repeater {
                    id: dotRepeater
                    model: root.flow.pageCount
                    delegate: Rectangle {
                        required property int index
                        width: 8
                        height: 8
                        radius: 4
                        color: Style.white
                        opacity: index === root.flow.currentPage ? 1 : 0.3
                    }
                }
            }

            // A tap on either side of the current dot moves one page that way.
            TapHandler {
                id: dotsTap
                onTapped: (eventPoint, button) => {
                    const dot = dotRepeater.itemAt(root.flow.currentPage)
                    const current = dot.mapToItem(dots, dot.width / 2, 0).x
                    root.flow.currentPage += eventPoint.position.x < current ? -1 : 1
                }
            }
        }
    }

    // The button moves the pager on a critically damped spring.
    SpringValue {
        id: pageSpring
        response: 0.5
        dampingFraction: 1.0
        animated: Style.animationsEnabled
        // Pixels: within half a device pixel the page no longer moves on screen.
        precision: 0.5 / Screen.devicePixelRatio
        onValueChanged: if (pageSpring.running || !pageSpring.animated) pager.contentX = pageSpring.value
    }
    FrameAnimation {
        running: pageSpring.running
        onTriggered: pageSpring.advance(frameTime)
    }
    Connections {
        target: root.flow
        function onCurrentPageChanged() {
            if (pager.moving)
                return
            pageSpring.snapTo(pager.contentX)
            pageSpring.target = root.flow.currentPage * pager.width
        }
    }

    // Across the foot of the screen, or the foot of the headings' half beside the card.
    Item {
        id: buttonArea
        anchors.bottom: parent.bottom
        x: root.buttonBeside ? root.sideInset + 24 + root.pageHalf + 24 : 0
        width: root.buttonBeside ? root.pageHalf : root.width
        height: root.buttonAreaHeight

        PressableButton {
            id: button
            objectName: "primaryButton"
            anchors.centerIn: parent
            activeFocusOnTab: false
            // The current page's stand-in takes its keys and speaks for it.
            keyboardFocusElsewhere: pager.activeFocus
            Accessible.ignored: true
            width: root.buttonBeside ? parent.width : root.columnWidth
            height: buttonText.implicitHeight + 32
            accessibleName: buttonText.text
            fill: Style.white
            radius: 24
            onActivated: root.flow.advance()

            Text {
                id: buttonText
                objectName: "buttonText"
                anchors.centerIn: parent
                width: Math.min(implicitWidth, button.width - 24)
                elide: Text.ElideRight
                text: qsTranslate("OnboardingView", root.flow.buttonText)
                font: Style.rounded(Style.headline, Font.DemiBold)
                color: Style.black
            }
        }
    }
}
