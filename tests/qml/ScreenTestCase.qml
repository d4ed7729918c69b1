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

    // A frame drawn after every change made so far. The screens draw no frame while nothing
    // changes, so one is asked for with a change that shows nothing: the root item's stacking
    // order, which has no siblings to be ordered against.
    function waitForRendering(item: Item, timeout: int): bool {
        const root = item.Window.contentItem
        if (root)
            root.z = root.z === 0 ? 1 : 0
        return qtest_results.waitForRendering(item, timeout > 0 ? timeout : 5000)
    }
}
