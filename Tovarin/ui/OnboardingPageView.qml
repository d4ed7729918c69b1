import QtQuick
import Tovarin

// One page of the introduction: a sample card, then its title and subtitle. In a window too short
// for that (a phone on its side) the headings stand beside the card instead. Either way the card
// gives way first, below its 220 down to what its sample needs at its least size, and the
// headings stay whole; only when even that does not fit does the page scroll, above the dots.
Item {
    id: root

    required property onboardingPage page
    // Kept clear under the headings beside the card: the screen's button stands there.
    property real headingsBottomReserve: 0

    // The page's own column, 24 in from each side.
    readonly property real columnWidth: root.width - 48
    // Kept clear under the headings: the page dots lie over the bottom of the page.
    readonly property real dotsHeight: 28

    // The sample card's least height while there is room, and its least width beside the headings.
    readonly property real cardLeast: 220
    // The stack's spacing between card and headings, and the least of the spaces above and below.
    readonly property real stackSpacing: 22
    readonly property real leastSpaceAbove: 26
    readonly property real leastSpaceBelow: 24
    // Card over headings: the two flexible spaces, at least 26 above and 24 below, share what is
    // left over.
    readonly property real spacesHeight: root.leastSpaceAbove + root.leastSpaceBelow + 3 * root.stackSpacing
    readonly property real fixedHeight: root.spacesHeight + card.height + headings.height
    readonly property real spare: Math.max(0, root.height - root.fixedHeight)
    readonly property real stackedCardRoom: root.height - root.spacesHeight - 4 - headings.height
    // Side by side when the card would lose its 220 over the headings and there is width for both,
    // each at least 220 wide.
    readonly property bool sideBySide: root.headingsBottomReserve > 0
                                       || (root.width > root.height && root.stackedCardRoom < root.cardLeast
                                           && root.columnWidth >= 2 * root.cardLeast + 24)
    readonly property real sideCardRoom: root.height - root.dotsHeight - 2 * 16
    // Below its 220 the card draws in its own margins too.
    readonly property bool cardYields: (root.sideBySide ? root.sideCardRoom : root.stackedCardRoom) < root.cardLeast

    // What the page needs, and where its content starts.
    readonly property bool buttonBeside: root.headingsBottomReserve > 0
    // Beside the button, the card over the dots and the headings over the button each fit in the
    // page's height; else the page scrolls above both.
    readonly property bool fitsBeside: card.height + 2 * 16 + root.dotsHeight <= root.height
                                       && headings.height + 16 + root.headingsBottomReserve <= root.height
    readonly property real contentHeight: root.buttonBeside
                                          ? (root.fitsBeside ? root.height
                                                             : arrangement.rowHeight + 2 * 16 + root.headingsBottomReserve)
                                          : root.sideBySide
                                          ? Math.max(root.height, Math.max(card.height, headings.height) + 2 * 16 + root.dotsHeight)
                                          : arrangement.y + arrangement.height + root.stackSpacing + Math.max(root.dotsHeight, root.leastSpaceBelow + root.spare / 2)

    Flickable {
        id: scroller
        objectName: "pageScroller"
        anchors.fill: parent
        // Scrolling, the page ends above the dots.
        anchors.bottomMargin: scroller.interactive ? (root.buttonBeside ? root.headingsBottomReserve : root.dotsHeight) : 0
        contentWidth: scroller.width
        contentHeight: root.contentHeight - anchors.bottomMargin
        flickableDirection: Flickable.VerticalFlick
        interactive: root.contentHeight > root.height + 0.5
        clip: scroller.interactive
        boundsBehavior: Flickable.StopAtBounds

        // The headings come first in the tree, as a screen reader reads the page: title, text,
        // then the sample; on screen the card stands above them, or beside them on the left.
        Item {
            id: arrangement

            readonly property real rowHeight: Math.max(card.height, headings.height)

            x: 24
            // With the button beside the card, the card and the headings over the button each
            // centre in their own half, and the arrangement is the page.
            y: root.buttonBeside ? 0
               : root.sideBySide ? Math.max(16, (root.height - root.dotsHeight - arrangement.height) / 2)
                               : root.leastSpaceAbove + root.spare / 2 + root.stackSpacing
            width: root.columnWidth
            height: root.buttonBeside ? (root.fitsBeside ? root.height : arrangement.rowHeight + 2 * 16)
                    : root.sideBySide ? arrangement.rowHeight : card.height + root.stackSpacing + headings.height

            Column {
                id: headings
                x: root.sideBySide ? card.width + 24 : 0
                y: root.buttonBeside && root.fitsBeside
                   ? Math.max(16, (root.height - root.headingsBottomReserve - headings.height) / 2)
                   : root.buttonBeside ? 16 + (arrangement.rowHeight - headings.height) / 2
                   : root.sideBySide ? (arrangement.rowHeight - headings.height) / 2 : card.height + root.stackSpacing
                width: root.sideBySide ? (root.columnWidth - 24) / 2 : root.columnWidth
                spacing: 8

                Text {
                    id: pageTitle
                    objectName: "pageTitle"
                    width: parent.width
                    leftPadding: root.sideBySide ? 0 : 16
                    rightPadding: root.sideBySide ? 0 : 16
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: qsTranslate("Theme", root.page.title)
                    font: Style.rounded(Style.title, Font.Bold)
                    color: Style.white
                    // The page is read by its title already.
                    Accessible.ignored: true
                }
                Text {
                    objectName: "pageSubtitle"
                    width: parent.width
                    leftPadding: root.sideBySide ? 0 : 24
                    rightPadding: root.sideBySide ? 0 : 24
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: qsTranslate("OnboardingView", root.page.subtitle)
                    font: Style.rounded(Style.subheadline, Font.Normal)
                    color: Style.pageSubtitle
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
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

                x: root.sideBySide ? 0 : (root.columnWidth - card.width) / 2
                y: root.buttonBeside && root.fitsBeside ? (root.height - root.dotsHeight - card.height) / 2
                   : root.buttonBeside ? 16 + (arrangement.rowHeight - card.height) / 2
                   : root.sideBySide ? (arrangement.rowHeight - card.height) / 2 : 0
                width: Math.min(Style.cardMaximumWidth,
                                root.sideBySide ? (root.columnWidth - 24) / 2 : root.columnWidth)
                height: Math.max(card.leastHeight, Math.min(Math.max(root.cardLeast, card.implicitHeight), card.room))
                room: root.sideBySide ? root.sideCardRoom : root.stackedCardRoom
                radius: Style.sampleCardRadius
                text: root.page.cardText
                gradientColors: card.colours
                glowColor: Style.sampleGlow(card.colours)
                headerFont: Style.rounded(Style.caption, Font.Bold)
                headerColor: Style.dimLabel
                headerTopPadding: root.cardYields ? 16 : 22
                statementFont: Style.rounded(Style.title2, Font.Bold)
                statementSidePadding: 22
                shrinkToFit: true
                // Around the statement: the stack's spacing and the least length of its spacers.
                gapAbove: root.cardYields ? 16 : 16 + 6 + 16
                gapBelow: root.cardYields ? 16 : 16 + root.stackSpacing
                Accessible.role: Accessible.StaticText
                Accessible.name: Game.statementLeadIn + " " + root.page.cardText
            }
        }
    }

    ScrollHint {
        view: scroller
    }
}
