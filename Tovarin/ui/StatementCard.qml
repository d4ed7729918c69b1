import QtQuick
import Tovarin

// A statement on a coloured card: the lead-in in small capitals at the top, the rest of the
// sentence large and centred in the space below, on a rounded gradient that glows in its colour.
// The deck and the introduction's sample cards differ only in the figures they set.
Item {
    id: card

    // The statement without its lead-in.
    required property string text
    // Top to bottom, evenly spaced.
    required property var gradientColors
    property color glowColor: Style.white
    property real radius: Style.cardRadius

    property font headerFont: Style.rounded(Style.footnote, Font.DemiBold)
    property color headerColor: Style.secondaryLabel
    property real headerTopPadding: 28
    property font statementFont: Style.rounded(Style.title, Font.DemiBold)
    property real statementSidePadding: 24
    // The least space between the header and the statement, and under the statement.
    property real gapAbove: 16
    property real gapBelow: 16
    // Whether a statement too long for the card may shrink, down to 0.8 of its default size.
    property bool shrinkToFit: false
    // Set while the card turns or grows: the software renderer draws every glyph afresh under each
    // new angle, so there the face (gradient and texts) is drawn once into an image that moves.
    property bool moving: false
    // A card that turns (the deck's) has its texts drawn from distance fields on the GPU, smooth at
    // every angle; the face's own glyphs, which every other text is drawn from, would step along
    // a tilted line. The software renderer draws the face's glyphs either way.
    property bool turns: false

    // The height the screen can give it. Below its natural height a shrinking statement is
    // measured at its least size too, and the card asks for no less than that (and a little more:
    // the shrinking text fits only with room to spare).
    property real room: Infinity
    readonly property real leastHeight: card.shrinkToFit && card.room < card.implicitHeight
                                        ? card.frameHeight + Math.ceil(smallest.implicitHeight) + 2
                                        : card.implicitHeight
    readonly property real frameHeight: card.headerTopPadding + header.implicitHeight + card.gapAbove
                                        + card.gapBelow

    implicitHeight: card.frameHeight + (card.shrinkToFit ? natural.implicitHeight : statement.implicitHeight)

    function updateGradient(): void {
        const colours = card.gradientColors
        const stops = []
        for (let i = 0; i < colours.length; ++i) {
            stops.push(stopComponent.createObject(fill, {
                position: colours.length > 1 ? i / (colours.length - 1) : 0,
                color: colours[i]
            }))
        }
        fill.stops = stops
    }

    onGradientColorsChanged: card.updateGradient()
    Component.onCompleted: card.updateGradient()

    // The glow: the card's rounded shape blurred, 10 lower.
    ShadowNinePatch {
        id: glow
        x: -glow.margin
        y: 10 - glow.margin
        width: card.width + 2 * glow.margin
        height: card.height + 2 * glow.margin
        radius: card.radius
        blur: Style.cardGlowBlur
        color: card.glowColor
        // The card's gradient is opaque.
        hollow: true
    }

    // The card's face: its gradient, and the texts on it.
    Rectangle {
        id: face
        anchors.fill: parent
        radius: card.radius
        gradient: Gradient {
            id: fill
        }
        layer.enabled: card.moving && GraphicsInfo.api === GraphicsInfo.Software
        layer.smooth: true

        Text {
            id: header
            objectName: "cardHeader"
            anchors.top: parent.top
            anchors.topMargin: card.headerTopPadding
            anchors.left: parent.left
            anchors.right: parent.right
            // Whole on a narrow card at a large text size, on two lines if need be. Its width is
            // the card's, not its text's: a wrapping text's own width changes as it is laid out.
            leftPadding: card.statementSidePadding
            rightPadding: card.statementSidePadding
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            // In the statements' language, whatever the app's: it belongs to the statement.
            text: Game.statementLeadIn.toUpperCase()
            // The card is read as one item, by the name its screen gives it.
            Accessible.ignored: true
            font: card.headerFont
            color: card.headerColor
            renderType: card.turns ? Text.QtRendering : Text.NativeRendering
        }

        Text {
            id: statement
            objectName: "cardText"
            anchors.top: header.bottom
            anchors.topMargin: card.gapAbove
            anchors.bottom: parent.bottom
            anchors.bottomMargin: card.gapBelow
            anchors.left: parent.left
            anchors.right: parent.right
            leftPadding: card.statementSidePadding
            rightPadding: card.statementSidePadding
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            // Between words only: a word too long for a line shrinks the statement instead of
            // breaking in two.
            wrapMode: Text.WordWrap
            text: card.text
            textFormat: Text.PlainText
            font: card.statementFont
            lineHeightMode: Text.ProportionalHeight
            lineHeight: Style.statementLineHeight(font.pixelSize)
            Accessible.ignored: true
            fontSizeMode: card.shrinkToFit ? Text.Fit : Text.FixedSize
            // 0.8 of the default size, not of the player's larger one: with large text on a
            // small phone the statement stays whole, still as large as it ever gets without the
            // setting. Never below the header, which would then read as the card's main text.
            minimumPixelSize: Math.max(card.headerFont.pixelSize,
                                       Math.round(card.statementFont.pixelSize * 0.8 / Math.max(1, Style.textScale)))
            // Where even that cannot fit (large text on a short window), the last line that fits
            // ends in an ellipsis rather than running out of the card.
            elide: Text.ElideRight
            color: Style.white
            renderType: card.turns ? Text.QtRendering : Text.NativeRendering
        }
    }

    Component {
        id: stopComponent
        GradientStop {}
    }

    // The statement at its full size: what the card would need, whatever size it is given. A
    // shrinking statement's own height depends on the card's, so the card cannot ask it.
    Text {
        id: natural
        visible: false
        width: statement.width
        leftPadding: statement.leftPadding
        rightPadding: statement.rightPadding
        wrapMode: Text.WordWrap
        text: card.shrinkToFit ? card.text : ""
        textFormat: Text.PlainText
        font: card.statementFont
        lineHeightMode: Text.ProportionalHeight
        lineHeight: statement.lineHeight
    }

    // The statement at the least size it may shrink to, measured only when the room is short.
    Text {
        id: smallest
        visible: false
        width: statement.width
        leftPadding: statement.leftPadding
        rightPadding: statement.rightPadding
        wrapMode: Text.WordWrap
        text: card.shrinkToFit && card.room < card.implicitHeight ? card.text : ""
        textFormat: Text.PlainText
        font.family: card.statementFont.family
        font.weight: card.statementFont.weight
        font.pixelSize: statement.minimumPixelSize
        lineHeightMode: Text.ProportionalHeight
        lineHeight: statement.lineHeight
    }
}
