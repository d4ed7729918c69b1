import QtQuick
import Tovarin

// One page of the introduction: a sample card, then its title and subtitle.
Item {
    id: root

    required property onboardingPage page

    readonly property color firstColor: root.page.gradientNames.length > 0
                                        ? Style.namedColor(root.page.gradientNames[0]) : "white"

    // The two flexible spaces, at least 26 above and 24 below, share what is left over.
    readonly property real fixedHeight: 26 + 24 + 3 * column.spacing + card.height + headings.height
    readonly property real spare: Math.max(0, root.height - root.fixedHeight)

    Column {
        id: column
        anchors.top: parent.top
        anchors.horizontalCenter: parent.horizontalCenter
        width: parent.width - 48
        spacing: 22

        Item {
            width: 1
            height: 26 + root.spare / 2
        }

        Item {
            id: card
            objectName: "sampleCard"
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(360, column.width)
            height: Math.max(220, cardColumn.implicitHeight)
            Accessible.role: Accessible.StaticText
            Accessible.name: Game.statementLeadIn + " " + root.page.cardText

            SoftShadow {
                radius: 24
                blur: 20
                color: Qt.rgba(root.firstColor.r, root.firstColor.g, root.firstColor.b, 0.35)
                offsetY: 10
            }

            Rectangle {
                anchors.fill: parent
                radius: 24
                gradient: Gradient {
                    id: fill
                }
                Component.onCompleted: {
                    const colours = root.page.gradientNames
                    const stops = []
                    for (let i = 0; i < colours.length; ++i) {
                        stops.push(stop.createObject(fill, {
                            position: colours.length > 1 ? i / (colours.length - 1) : 0,
                            color: Style.namedColor(colours[i])
                        }))
                    }
                    fill.stops = stops
                }
            }

            Component {
                id: stop
                GradientStop {}
            }

            Column {
                id: cardColumn
                anchors.centerIn: parent
                width: parent.width
                spacing: 16
                topPadding: 22

                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: Game.statementLeadIn.toUpperCase()
                    font: Style.rounded(Style.caption, Font.Bold)
                    color: Qt.rgba(1, 1, 1, 0.85)
                }
                Item { width: 1; height: 6 }
                Text {
                    objectName: "sampleText"
                    width: parent.width
                    leftPadding: 22
                    rightPadding: 22
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    textFormat: Text.PlainText
                    text: root.page.cardText
                    font: Style.rounded(Style.title2, Font.Bold)
                    // 6 more between lines than the face's own line height (1.36 em).
                    lineHeightMode: Text.ProportionalHeight
                    lineHeight: 1 + 6 / (font.pixelSize * 1.36)
                    color: "white"
                }
                Item { width: 1; height: 22 }
            }
        }

        Column {
            id: headings
            width: parent.width
            spacing: 8

            Text {
                objectName: "pageTitle"
                width: parent.width
                leftPadding: 16
                rightPadding: 16
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: qsTranslate("OnboardingView", root.page.title)
                font: Style.rounded(Style.title, Font.Bold)
                color: "white"
            }
            Text {
                objectName: "pageSubtitle"
                width: parent.width
                leftPadding: 24
                rightPadding: 24
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: qsTranslate("OnboardingView", root.page.subtitle)
                font: Style.rounded(Style.subheadline, Font.Normal)
                color: Qt.rgba(1, 1, 1, 0.9)
            }
        }

        Item {
            width: 1
            height: 24 + root.spare / 2
        }
    }
}
