import QtQuick
import Tovarin

// The app's one window: the introduction until it is done, then the theme list in a navigation
// stack; always dark. Finishing the introduction swaps the two with a 0.3 s ease-in-out fade.
Window {
    id: window

    readonly property TovarinApp app: Game.app
    readonly property bool home: window.app.hasCompletedOnboarding
    // A launch on the theme list shows it at once; only finishing the introduction fades.
    property bool fadeHomeIn: false
    Component.onCompleted: window.fadeHomeIn = !window.home

    width: 390
    height: 844
    visible: true
    color: "black"
    title: qsTr("Never Have I Ever")

    Loader {
        id: onboarding
        objectName: "onboardingRoot"
        anchors.fill: parent
        active: !window.home || onboarding.opacity > 0
        focus: !window.home
        sourceComponent: OnboardingView {
            app: Game.app
        }
        opacity: window.home ? 0 : 1

        Behavior on opacity {
            NumberAnimation {
                duration: 300
                easing.type: Easing.InOutQuad
            }
        }
    }

    Loader {
        id: home
        objectName: "homeRoot"
        anchors.fill: parent
        active: window.home
        focus: window.home
        opacity: window.fadeHomeIn ? 0 : 1
        sourceComponent: NavigationStack {
            id: stack
            windowActive: Window.active
            initial: Qt.resolvedUrl("ThemesView.qml")
            initialProperties: ({ navigation: stack, favoritesManager: Game.app.favoritesManager })
        }
        onLoaded: home.opacity = 1

        Behavior on opacity {
            enabled: window.fadeHomeIn
            NumberAnimation {
                duration: 300
                easing.type: Easing.InOutQuad
            }
        }
    }

    RatingSheet {
        anchors.fill: parent
        prompt: Game.ratingSheet
        z: 10
        // Keys go back to the screen under the sheet once it closes.
        onVisibleChanged: if (!visible) (window.home ? home : onboarding).forceActiveFocus()
    }
}
