import QtQuick
import Tovarin

// The same emoji as text and as the prepared image, one above the other, on whole device pixels
// at every scale tested.
Item {
    id: root

    required property string emoji
    required property int pixelSize
    required property string family

    Text {
        objectName: "text"
        x: 20
        y: 20
        text: root.emoji
        font.family: root.family
        font.pixelSize: root.pixelSize
        opacity: 0.9
    }
    EmojiImage {
        objectName: "image"
        x: 20
        y: 100
        emoji: root.emoji
        pixelSize: root.pixelSize
        opacity: 0.9
    }
}
