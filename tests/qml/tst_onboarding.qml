import QtQuick
import QtTest
import Tovarin
import TestSupport

// The introduction: one button that steps through three pages and then starts the game, kept in
// step with the pager whichever way the page changes.
Item {
    id: root
    width: 390
    height: 844

    // TestCase is never visible itself; the screens go in the item around it.
    ScreenTestCase {
        id: testCase
        name: "Onboarding"

        Component {
            id: onboardingComponent
            OnboardingView {}
        }

        function makeView() {
            const app = TestServices.makeApp()
            const view = createTemporaryObject(onboardingComponent, root,
                                               { app: app, width: root.width, height: root.height })
            verify(view)
            return view
        }

        function dots(view) {
            const row = findChild(view, "pageIndicator")
            const found = []
            for (let i = 0; i < row.children.length; ++i) {
                if (row.children[i] instanceof Rectangle)
                    found.push(row.children[i])
            }
            return found
        }

        function checkPage(view, page, text) {
            compare(view.flow.currentPage, page)
            compare(findChild(view, "buttonText").text, text)
            const shown = dots(view)
            compare(shown.length, 3)
            for (let i = 0; i < shown.length; ++i)
                compare(shown[i].opacity, i === page ? 1 : 0.3, "dot " + i)
        }

        function pages() {
            return [
                { tag: "first page", page: 0, text: "Next" },
                { tag: "second page", page: 1, text: "Next" },
                { tag: "last page", page: 2, text: "Let\u2019s Play" },
            ]
        }

        function test_by_button_data() { return pages() }

        function test_by_button(data) {
            const view = makeView()
            const button = findChild(view, "primaryButton")
            for (let i = 0; i < data.page; ++i)
                mouseClick(button)
            checkPage(view, data.page, data.text)
            compare(TestServices.impacts().length, data.page)
        }

        // A tap beside the current dot moves one page that way, as the phone's page dots do.
        function test_dot_taps_data() {
            return [
                { tag: "right of the first", from: 0, side: 1, page: 1, text: "Next" },
                { tag: "left of the second", from: 1, side: -1, page: 0, text: "Next" },
                { tag: "right of the second", from: 1, side: 1, page: 2, text: "Let\u2019s Play" },
                { tag: "right of the last", from: 2, side: 1, page: 2, text: "Let\u2019s Play" },
            ]
        }

        function test_dot_taps(data) {
            const view = makeView()
            view.flow.currentPage = data.from
            const row = findChild(view, "pageIndicator")
            const current = dots(view)[data.from]
            const x = current.x + current.width / 2 + data.side * 8
            mouseClick(row, x, row.height / 2)
            checkPage(view, data.page, data.text)
            verify(!view.app.hasCompletedOnboarding)
        }

        // A swipe settles the pager on a page; the button follows it, from either side.
        function test_by_swipe_data() { return pages() }

        function test_by_swipe(data) {
            const view = makeView()
            const pager = findChild(view, "pager")
            view.flow.currentPage = (data.page + 1) % 3
            pager.contentX = data.page * pager.width
            pager.movementEnded()
            checkPage(view, data.page, data.text)
            compare(TestServices.impacts(), [])
        }

        function test_keys_data() {
            return [
                { tag: "Return", keys: [Qt.Key_Return], page: 1 },
                { tag: "Right", keys: [Qt.Key_Right], page: 1 },
                { tag: "Left steps back", keys: [Qt.Key_Right, Qt.Key_Right, Qt.Key_Left], page: 1 },
                { tag: "Left on the first page", keys: [Qt.Key_Left], page: 0 },
            ]
        }

        function test_keys(data) {
            const view = makeView()
            for (let i = 0; i < data.keys.length; ++i)
                keyClick(data.keys[i])
            compare(view.flow.currentPage, data.page)
        }

        function test_third_press_completes() {
            const view = makeView()
            const button = findChild(view, "primaryButton")
            mouseClick(button)
            mouseClick(button)
            verify(!view.app.hasCompletedOnboarding)
            compare(TestServices.stored("hasCompletedOnboarding"), undefined)

            mouseClick(button)
            verify(view.app.hasCompletedOnboarding)
            compare(TestServices.stored("hasCompletedOnboarding"), true)
            compare(TestServices.impacts(), [ImpactStyle.Soft, ImpactStyle.Soft, ImpactStyle.Soft])
        }
    }
}
