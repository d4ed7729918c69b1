pragma ComponentBehavior: Bound
import QtQuick
import Tovarin

// The home screen: the eight themes as large cards; a tap opens that theme's deck. By keys, Up and
// Down (or Tab and Shift+Tab, round the list) move between the cards and Return or Space opens one.
FocusScope {
    id: root

    required property NavigationStack navigation
    required property TovarinApp app

    // The phone's bar, taller when the player's text needs it.
    readonly property real navigationBarHeight: Math.max(44, navigationTitle.implicitHeight + 8)

    function open(index: int): void {
        // The theme the player leaves for keeps the keys, for their return.
        list.currentIndex = index
        root.navigation.push(Qt.resolvedUrl("QuestionView.qml"), {
            theme: list.themes[index],
            app: root.app,
            navigation: root.navigation
        })
    }

    Connections {
        target: root.navigation
        function onAppeared(item: Item) {
            if (item === root)
                root.app.themeListAppeared()
        }
    }

    Rectangle {
        anchors.fill: parent
        color: Style.black
    }

    ListView {
        id: list

        // Reading the catalogue here is what first builds it.
        readonly property var themes: root.app.themes()

        objectName: "themeList"
        anchors.fill: parent
        anchors.topMargin: root.navigationBarHeight
        model: list.themes.length
        focus: true
        // Scrolling follows the keys, not the list's own notion of a current item.
        highlightFollowsCurrentItem: false
        spacing: 20
        // 20 above the first card; below the last, the spacing and 60 of empty space.
        topMargin: 20
        bottomMargin: 20 + 60
        boundsBehavior: Flickable.DragOverBounds
        keyNavigationEnabled: false
        Accessible.role: Accessible.List
        Accessible.name: qsTr("Themes")

        // Moves the keys to card `index`, scrolled whole into view.
        function focusTheme(index: int): void {
            list.currentIndex = index
            list.positionViewAtIndex(index, ListView.Contain)
        }

        delegate: FocusScope {
            id: cell

            required property int index

            width: list.width
            height: card.height
            focus: cell.ListView.isCurrentItem

            Keys.onPressed: event => {
                const last = list.count - 1
                switch (event.key) {
                case Qt.Key_Down:
                    list.focusTheme(Math.min(cell.index + 1, last))
                    break
                case Qt.Key_Up:
                    list.focusTheme(Math.max(cell.index - 1, 0))
                    break
                case Qt.Key_Tab:
                    list.focusTheme(cell.index === last ? 0 : cell.index + 1)
                    break
                case Qt.Key_Backtab:
                    list.focusTheme(cell.index === 0 ? last : cell.index - 1)
                    break
                default:
                    return
                }
                event.accepted = true
            }

            PressableButton {
                id: button
                objectName: "themeButton" + cell.index
                focus: true
                // Tab goes round the list here, over cards not yet built.
                activeFocusOnTab: false
                // Inset by 20, within the column on a wide window.
                x: Style.columnInset(cell.width) + 20
                width: cell.width - 2 * button.x
                height: card.height
                accessibleName: card.Accessible.name
                radius: 16
                onActivated: {
                    root.app.softImpact()
                    root.open(cell.index)
                }

                BoldThemeCard {
                    id: card
                    objectName: "themeCard" + cell.index
                    width: button.width
                    theme: list.themes[cell.index]
                }
            }
        }

        Rectangle {
            // The scroll indicator, shown while the list moves.
            anchors.right: parent.right
            anchors.rightMargin: 3
            y: list.visibleArea.yPosition * list.height
            width: 3
            height: list.visibleArea.heightRatio * list.height
            radius: 1.5
            color: Style.scrollIndicator
            opacity: list.moving ? 1 : 0
            visible: list.visibleArea.heightRatio < 1

            Behavior on opacity {
                enabled: Style.animationsEnabled
                NumberAnimation { duration: 300 }
            }
        }
    }

    // The navigation bar: an empty title, and the centre item.
    Rectangle {
        id: bar
        width: parent.width
        height: root.navigationBarHeight
        color: Style.black

        Text {
            id: navigationTitle
            objectName: "navigationTitle"
            anchors.centerIn: parent
            width: Math.min(implicitWidth, parent.width - 2 * (Style.columnInset(parent.width) + 20))
            elide: Text.ElideRight
            text: qsTranslate("Tovarin", "Never Have I Ever")
            font: Style.rounded(Style.headline, Font.Bold)
            color: Style.white
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
    }
}
