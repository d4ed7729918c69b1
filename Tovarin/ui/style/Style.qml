pragma Singleton
import QtQuick
import Tovarin

// The look shared by every screen: the phone's text sizes, its dark system colours, and the
// rounded face bundled with the app. The colours and the cards' figures that the build's shadow
// painter and the end-to-end tests also need come from look.json beside it, through LookValues: the
// phone's system colours in dark appearance (pink … gray, named as NamedColor names them), the
// rating sheet's panel (sheetBackground), the cards' radii and their glow's blur and opacity.
LookValues {
    id: style

    // The player's text size, 1 at the default, as the desktop reports it: every text style and
    // each symbol set in one follows it. Frames sized in points do not.
    readonly property real textScale: Game.accessibility.textScale
    // Off when the player asked for reduced motion: springs, slides and fades land at once.
    readonly property bool animationsEnabled: Game.accessibility.animationsEnabled

    // Text styles: the phone's default sizes in points, times the player's text size.
    readonly property int title: style.scaled(28)
    readonly property int title2: style.scaled(22)
    readonly property int title3: style.scaled(20)
    readonly property int headline: style.scaled(17)
    // The rounded face's default size is the descriptions'.
    readonly property int subheadline: style.scaled(StyleSource.defaultPixelSize)
    readonly property int footnote: style.scaled(13)
    readonly property int caption: style.scaled(12)

    function scaled(points: real): int {
        return Math.round(points * style.textScale)
    }

    // A plain button dims to this while it is held.
    readonly property real pressedOpacity: 0.5

    // Wider than a phone, each screen keeps its content in a centred column this wide at most, the
    // black background filling the rest. At 600 a theme's description has a line of about 60
    // characters (45 to 75 read easily), so each fits on one; Previous and Next are 274 wide each,
    // a pair under a card of at most 360 rather than a bar across the window. Phones (up to 430
    // wide) are narrower than the column, so their layout does not change.
    readonly property real columnMaximumWidth: 600

    // How far a screen `width` wide sets its column in from each side.
    function columnInset(width: real): real {
        return Math.max(0, (width - style.columnMaximumWidth) / 2)
    }

    // What a phone keeps clear under the app's content (its home indicator), in points, as the
    // platform says; none on the desktop or Linux phones, where Qt knows no safe areas yet.
    readonly property real safeAreaBottom: Game.safeAreaBottom
    // The space under the lowest controls: the phone's safe area where it has one, else as much
    // as the introduction leaves under its button.
    readonly property real bottomInset: style.safeAreaBottom > 0 ? style.safeAreaBottom : 20

    // A symbol's line, as heavy as the text it stands in: it grows with the player's text size,
    // and is lighter beside regular text than beside medium, semibold or bold.
    function symbolLineWidth(weight: int): real {
        return 2.2 * style.textScale * (weight >= Font.Medium ? 1 : 0.85)
    }

    // The statement cards (their radii, cardRadius for the deck's and sampleCardRadius for the
    // introduction's smaller samples, are in the look's file).
    readonly property real cardMaximumWidth: 360
    // Extra space between a statement's lines, over the face's own line height of 1.36 em.
    readonly property real statementLineSpacing: 6

    function statementLineHeight(pixelSize: real): real {
        return 1 + style.statementLineSpacing / (pixelSize * 1.36)
    }

    // The platform's ease-in-out: a cubic Bézier through (0.42, 0) and (0.58, 1).
    readonly property var easeInOutCurve: [0.42, 0, 0.58, 1, 1, 1]

    // A theme's or page's colour, as the rules name it: a NamedColor value. The look's file names
    // it as the build's shadow painter reads it there.
    function color(named: int): color {
        return style[StyleSource.colourName(named)]
    }

    // A sample card's glow, from its colours, as the build's shadow painter prepares it.
    function sampleGlow(colours: list<color>): color {
        return StyleSource.sampleGlow(colours, style.white, style.sampleGlowOpacity)
    }

    // A font of the rounded face, loaded by the app at start.
    function rounded(size: int, weight: int): font {
        return Qt.font({ family: StyleSource.family(weight), pixelSize: size, weight: weight })
    }
}
