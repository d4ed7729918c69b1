import QtQuick
import Tovarin

// One page of the introduction: a sample card, then its title and subtitle.
Item {
    id: root

    required property onboardingPage page

    // The two flexible spaces, at least 26 above and 24 below, share what is left over.
    readonly property real spacesHeight: 26 + 24 + 3 * column.spacing
    readonly property real fixedHeight: root.spacesHeight + card.height + headings.height
    readonly property real spare: Math.max(0, root.height - root.fixedHeight)
    // With large text on a short window the card keeps its least height and the headings give
    // way: the subtitle first, line by line, then the title.
    readonly property real headingsRoom: root.height - root.spacesHeight - 220
    readonly property int titleLines: Math.max(1, Math.floor(root.headingsRoom / titleMetrics.height))
    readonly property int subtitleLines: Math.max(0, Math.floor(
        (root.headingsRoom - pageTitle.height - headings.spacing) / subtitleMetrics.height))

    FontMetrics {
        id: titleMetrics
        font: Style.rounded(Style.title, Font.Bold)
    }
    FontMetrics {
        id: subtitleMetrics
        font: Style.rounded(Style.subheadline, Font.Normal)
    }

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
            height: Math.max(220, Math.min(card.implicitHeight,
                                           root.height - root.spacesHeight - headings.height))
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
            shrinkToFit: true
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
                id: pageTitle
                objectName: "pageTitle"
                width: parent.width
                leftPadding: 16
                rightPadding: 16
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                maximumLineCount: root.titleLines
                elide: Text.ElideRight
                text: qsTranslate("Theme", root.page.title)
                font: titleMetrics.font
                color: "white"
            }
            Text {
                objectName: "pageSubtitle"
                width: parent.width
                leftPadding: 24
                rightPadding: 24
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                visible: root.subtitleLines > 0
                maximumLineCount: Math.max(1, root.subtitleLines)
                elide: Text.ElideRight
                text: qsTranslate("OnboardingView", root.page.subtitle)
                font: subtitleMetrics.font
                color: Qt.rgba(1, 1, 1, 0.9)
            }
        }

        Item {
            width: 1
            height: 24 + root.spare / 2
        }
    }
}
