import QtQuick
import QtTest
import Tovarin
import TestSupport

// What every screen test file starts from: a test case that runs once the window is shown, fails
// on any warning, begins each test on fresh doubles, and can make the game's window or the theme
// list at the bottom of a navigation stack, as the game shows it.
TestCase {
    when: windowShown

    readonly property Component mainComponent: Qt.createComponent("qrc:/Tovarin/Main.qml")

    readonly property Component stackComponent: Component {
        NavigationStack {
            focus: true
            initial: "qrc:/Tovarin/ThemesView.qml"
            initialProperties: ({ app: TestServices.makeApp() })
        }
    }

    function init() {
        failOnWarning(/.?/)
        TestServices.reset()
    }
}
