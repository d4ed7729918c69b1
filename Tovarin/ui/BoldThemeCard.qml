import QtQuick
import Tovarin

// One theme on the home screen: emoji, name and description on a frosted card.
Rectangle {
    id: card

    required property theme theme

    // 96 high, or as high as its name (whole, on as many lines as it takes) and two lines of its
    // description need at a larger text size.
    implicitHeight: Math.max(96, texts.implicitHeight + 2 * 12)

    Accessible.name: qsTranslate("Theme", card.theme.name) + ", " + qsTranslate("Theme", card.theme.description)

    // The back layer's shadow, black at 0.45, would fall on the list's solid black: it would
    // change no pixel, and drawing it would cost every launch a blurred image per card.

    radius: 16
    color: Style.themeCardFill
    border.width: 1
    border.color: Style.themeCardBorder

    // Emoji, texts and chevron side by side, 16 in from the card's sides and 14 apart; one item
    // for each thing drawn, each centred on the card.
    EmojiImage {
        id: emojiImage
        objectName: "themeEmoji"
        x: 16 + 4
        anchors.verticalCenter: parent.verticalCenter
        // At its own size, which the build prepares.
        emoji: card.theme.emoji
        opacity: 0.9
    }

    Column {
        id: texts

        x: emojiImage.x + emojiImage.implicitWidth + 14
        anchors.verticalCenter: parent.verticalCenter
        width: chevron.x - 14 - texts.x
        spacing: 6

        Text {
            id: name
            objectName: "themeName"
            width: parent.width
            text: qsTranslate("Theme", card.theme.name)
            font: Style.rounded(Style.headline, Font.Bold)
            color: Style.white
            wrapMode: Text.Wrap
        }
        Text {
            objectName: "themeDescription"
            width: parent.width
            text: qsTranslate("Theme", card.theme.description)
            font: Style.rounded(Style.subheadline, Font.Normal)
            color: Style.dimLabel
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
    }

    Symbol {
        id: chevron
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        name: "chevron.right"
        size: Style.headline
        lineWidth: Style.symbolLineWidth(Font.Bold)
        color: Style.chevron
    }
}
