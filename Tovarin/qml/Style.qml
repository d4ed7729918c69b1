pragma Singleton
import QtQuick

// The look shared by every screen: the phone's text sizes, its dark system colours, and the
// rounded face bundled with the app.
QtObject {
    id: style

    // Text styles, in points as the phone sizes them by default.
    readonly property int title: 28
    readonly property int title2: 22
    readonly property int title3: 20
    readonly property int headline: 17
    readonly property int subheadline: 15
    readonly property int footnote: 13
    readonly property int caption: 12

    // The phone's system colours in dark appearance.
    readonly property color pink: "#ff375f"
    readonly property color red: "#ff453a"
    readonly property color teal: "#40c8e0"
    readonly property color orange: "#ff9f0a"
    readonly property color purple: "#bf5af2"
    readonly property color mint: "#66d4cf"
    readonly property color blue: "#0a84ff"
    readonly property color gray: "#8e8e93"

    // The platform's ease-in-out: a cubic Bézier through (0.42, 0) and (0.58, 1).
    readonly property var easeInOutCurve: [0.42, 0, 0.58, 1, 1, 1]

    readonly property string emojiFamily: "Noto Color Emoji"

    // A theme's or page's colour by the name the rules give it.
    function namedColor(name: string): color {
        switch (name) {
        case "pink": return style.pink
        case "red": return style.red
        case "teal": return style.teal
        case "orange": return style.orange
        case "purple": return style.purple
        case "mint": return style.mint
        case "blue": return style.blue
        default: return style.gray
        }
    }

    // A font of the rounded face, loaded by the app at start. Its medium and semibold weights
    // come as families of their own.
    function rounded(size: int, weight: int): font {
        const family = weight >= Font.Bold ? "Nunito"
                     : weight >= Font.DemiBold ? "Nunito SemiBold"
                     : weight >= Font.Medium ? "Nunito Medium" : "Nunito"
        return Qt.font({ family: family, pixelSize: size, weight: weight })
    }
}
