import QtQuick
import Tovarin

// The app's one window: the introduction until it is done, then the theme list in a navigation
// stack; always dark. Finishing the introduction swaps the two with a 0.3 s ease-in-out fade.
Window {
    id: window

    property TovarinApp app: Game.app
    // The rating asked for, where the platform has the screens draw it as a sheet; else null, and
    // the platform presents it its own way.
    property RatingRequest ratingRequest: Game.ratingRequest
    readonly property bool sheetUp: window.ratingRequest !== null && window.ratingRequest.open
    // Which root shows: the launch state, followed once the action that changed it has returned,
    // as a phone redraws after an action. So finishing the introduction stores its key and makes
    // its rating request before the theme list first appears. Only the first value is bound.
    property bool home: window.app.hasCompletedOnboarding
    // A launch on the theme list shows it at once; only finishing the introduction fades.
    property bool fadeHomeIn: false
    // The keys go to the screen once the window is first active: a screen reader reads what the
    // keys move to, and would hear nothing of a screen that had them before the window came up.
    property bool shownToPlayer: false

    onActiveChanged: if (window.active) window.shownToPlayer = true

    function followLaunchState(): void {
        window.home = window.app.hasCompletedOnboarding
    }

    Component.onCompleted: {
        window.followLaunchState()
        window.fadeHomeIn = !window.home
    }

    Connections {
        target: window.app
        function onHasCompletedOnboardingChanged() {
            nextTurn.restart()
        }
    }
    Timer {
        id: nextTurn
        interval: 0
        onTriggered: window.followLaunchState()
    }

    // The swap between the introduction and the theme list.
    component Fade: NumberAnimation {
        objectName: "fade"
        duration: 300
        easing.type: Easing.Bezier
        easing.bezierCurve: Style.easeInOutCurve
    }

    width: Game.windowSize.width
    height: Game.windowSize.height
    // On a phone's shell the game is its own chrome, edge to edge between the shell's bars.
    flags: Game.edgeToEdge ? Qt.Window | Qt.FramelessWindowHint : Qt.Window
    visible: true
    color: Style.black
    title: qsTranslate("Tovarin", "Never Have I Ever")

    // The roots come from their files with the launch state handed in; each loads when it is due.
    Loader {
        id: onboarding
        objectName: "onboardingRoot"
        anchors.fill: parent
        active: !window.home || onboarding.opacity > 0
        // While the rating sheet is up it keeps the keys.
        focus: window.shownToPlayer && !window.home && !window.sheetUp
        opacity: window.home ? 0 : 1
        Component.onCompleted: onboarding.setSource(Qt.resolvedUrl("OnboardingView.qml"), {
            focus: true,
            app: window.app
        })

        Behavior on opacity {
            enabled: Style.animationsEnabled
            Fade {}
        }
    }

    Loader {
        id: home
        objectName: "homeRoot"
        anchors.fill: parent
        active: window.home
        focus: window.shownToPlayer && window.home && !window.sheetUp
        opacity: window.fadeHomeIn ? 0 : 1
        Component.onCompleted: home.setSource(Qt.resolvedUrl("NavigationStack.qml"), {
            focus: true,
            windowActive: Qt.binding(() => window.active),
            initial: Qt.resolvedUrl("ThemesView.qml"),
            initialProperties: { app: window.app }
        })
        onLoaded: home.opacity = 1

        Behavior on opacity {
            enabled: window.fadeHomeIn && Style.animationsEnabled
            Fade {}
        }
    }

    // Built only while it is up: most launches never show it, and it would cost every start.
    Loader {
        id: sheet
        objectName: "ratingSheetRoot"
        anchors.fill: parent
        z: 10
        active: window.sheetUp
        focus: window.sheetUp
        Component.onCompleted: sheet.setSource(Qt.resolvedUrl("RatingSheet.qml"), {
            request: window.ratingRequest
        })
        // Keys go back to the screen under the sheet once it closes.
        onActiveChanged: if (!sheet.active) (window.home ? home : onboarding).forceActiveFocus()
    }
}
