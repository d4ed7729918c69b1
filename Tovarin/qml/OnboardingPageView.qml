import QtQuick
import Tovarin

// One page of the introduction: a sample card, then its title and subtitle.
Item {
    id: root

    required property onboardingPage page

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

        StatementCard {
            id: card
            objectName: "sampleCard"

            readonly property list<color> colours: {
                const colours = []
                for (let i = 0; i < root.page.gradient.length; ++i)
                    colours.push(Style.color(root.page.gradient[i]))
                return colours
            }

            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(Style.cardMaximumWidth, column.width)
            height: Math.max(220, card.implicitHeight)
            radius: Style.sampleCardRadius
            text: root.page.cardText
            gradientColors: card.colours
            // The first colour glows, or white when there is none.
            glowColor: card.colours.length > 0
                       ? Qt.rgba(card.colours[0].r, card.colours[0].g, card.colours[0].b, 0.35)
                       : Qt.rgba(1, 1, 1, 0.35)
            headerFont: Style.rounded(Style.caption, Font.Bold)
            headerColor: Qt.rgba(1, 1, 1, 0.85)
            headerTopPadding: 22
            statementFont: Style.rounded(Style.title2, Font.Bold)
            statementSidePadding: 22
            // Around the statement: the stack's spacing and the least length of its spacers.
            gapAbove: 16 + 6 + 16
            gapBelow: 16 + 22
            Accessible.role: Accessible.StaticText
            Accessible.name: Game.statementLeadIn + " " + root.page.cardText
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
                text: qsTranslate("Theme", root.page.title)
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
