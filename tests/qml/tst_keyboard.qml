import QtQuick
import QtTest
import Tovarin
import TestSupport

// The game by keys alone: where the keys start on each screen, the order Tab takes, where they go
// back to, and the ring that shows them only while the player uses keys.
Item {
    id: root
    width: 390
    height: 844

    // TestCase is never visible itself; the screens go in the item around it.
    ScreenTestCase {
        id: testCase
        name: "Keyboard"

        Component {
            id: onboardingComponent
            OnboardingView {}
        }

        Component {
            id: sheetComponent
            RatingSheet {}
        }

        function init() {
            failOnWarning(/.?/)
            TestServices.reset()
            // The push and pop land at once, so nothing here waits for a slide.
            TestServices.setAnimationsEnabled(false)
        }

        function makeStack(height) {
            const stack = createTemporaryObject(testCase.stackComponent, root,
                                                { width: root.width, height: height || root.height })
            verify(stack)
            stack.forceActiveFocus()
            return stack
        }

        function themeButton(stack, index) {
            const list = findChild(stack.pages[0], "themeList")
            tryVerify(() => list.itemAtIndex(index), 5000, "no card " + index)
            const cell = list.itemAtIndex(index)
            return findChild(cell, "themeButton" + index)
        }

        // The item that has the keys, or the ancestor of it with a name.
        function focused() {
            let item = root.Window.window.activeFocusItem
            while (item && !item.objectName)
                item = item.parent
            return item ? item.objectName : ""
        }

        function ringOf(item) {
            for (let i = 0; i < item.children.length; ++i) {
                const child = item.children[i]
                if (child.hasOwnProperty("shown") && child.hasOwnProperty("gap"))
                    return child
            }
            return null
        }

        function keys(sequence) {
            for (const key of sequence) {
                if (key === "Backtab")
                    keyClick(Qt.Key_Backtab, Qt.ShiftModifier)
                else
                    keyClick(Qt["Key_" + key])
            }
        }

        function test_theme_list_keys_data() {
            return [
                { tag: "starts on the first theme", keys: [], theme: 0 },
                { tag: "Down to the next", keys: ["Down", "Down"], theme: 2 },
                { tag: "Up back", keys: ["Down", "Down", "Up"], theme: 1 },
                { tag: "Up stops at the top", keys: ["Up"], theme: 0 },
                { tag: "Down stops at the bottom", keys: Array(9).fill("Down"), theme: 7 },
                { tag: "Tab to the next", keys: ["Tab"], theme: 1 },
                { tag: "Tab round from the last", keys: Array(8).fill("Tab"), theme: 0 },
                { tag: "Shift+Tab round from the first", keys: ["Backtab"], theme: 7 },
            ]
        }

        function test_theme_list_keys(data) {
            const stack = makeStack()
            keys(data.keys)
            compare(focused(), "themeButton" + data.theme)
        }

        // Each card reached by keys comes whole into view, however short the window.
        function test_focused_theme_scrolls_into_view_data() {
            return [
                { tag: "down to the last", keys: Array(7).fill("Down"), theme: 7 },
                { tag: "round to the last", keys: ["Backtab"], theme: 7 },
                { tag: "down and back up", keys: Array(7).fill("Down").concat(Array(7).fill("Up")), theme: 0 },
            ]
        }

        function test_focused_theme_scrolls_into_view(data) {
            const stack = makeStack(400)
            const list = findChild(stack.pages[0], "themeList")
            keys(data.keys)
            tryVerify(() => !list.moving)
            const button = themeButton(stack, data.theme)
            compare(focused(), button.objectName)
            const top = button.mapToItem(list, 0, 0).y
            verify(top >= 0, "card top " + top + " above the list")
            verify(top + button.height <= list.height, "card bottom " + (top + button.height)
                   + " below the list's " + list.height)
        }

        function test_return_and_space_open_the_focused_theme_data() {
            return [
                { tag: "Return", key: "Return" },
                { tag: "Space", key: "Space" },
            ]
        }

        function test_return_and_space_open_the_focused_theme(data) {
            const stack = makeStack()
            keys(["Down", "Down", data.key])
            tryCompare(stack, "busy", false)
            compare(stack.depth, 2)
            compare(stack.currentItem.theme.name, "Texting & DMs")
            // A new deck starts on its card.
            compare(focused(), "cardReader")

            // Closing it gives the keys back to the theme it came from.
            keys(["Escape"])
            tryCompare(stack, "depth", 1)
            compare(focused(), "themeButton2")
        }

        function test_tap_then_close_returns_to_the_tapped_theme() {
            const stack = makeStack()
            mouseClick(themeButton(stack, 3))
            tryCompare(stack, "busy", false)
            compare(stack.depth, 2)
            mouseClick(findChild(stack.currentItem, "closeButton"))
            tryCompare(stack, "depth", 1)
            compare(focused(), "themeButton3")
        }

        function openDeck() {
            const stack = makeStack()
            keys(["Return"])
            tryCompare(stack, "busy", false)
            compare(stack.depth, 2)
            TestServices.clearImpacts()
            return stack
        }

        // Reading order: the close button, the card, shuffle, Previous (once there is one), Next.
        function test_deck_tab_order_data() {
            return [
                { tag: "first card, forwards", steps: 0, key: "Tab",
                  order: ["shuffleButton", "nextButton", "closeButton", "cardReader"] },
                { tag: "first card, backwards", steps: 0, key: "Backtab",
                  order: ["closeButton", "nextButton", "shuffleButton", "cardReader"] },
                { tag: "later card, forwards", steps: 1, key: "Tab",
                  order: ["shuffleButton", "previousButton", "nextButton", "closeButton", "cardReader"] },
            ]
        }

        function test_deck_tab_order(data) {
            const stack = openDeck()
            for (let i = 0; i < data.steps; ++i) {
                stack.currentItem.deck.nextQuestion()
                TestServices.advance(100)
            }
            compare(focused(), "cardReader")
            const seen = []
            for (let i = 0; i < data.order.length; ++i) {
                keys([data.key])
                seen.push(focused())
            }
            compare(seen, data.order)
        }

        // A key the focused button takes is that button's; the screen's own keys act elsewhere.
        function test_focused_button_wins_data() {
            return [
                { tag: "Space on Previous goes back", focus: "previousButton", key: "Space", position: 1 },
                { tag: "Return on Previous goes back", focus: "previousButton", key: "Return", position: 1 },
                { tag: "Space on Next goes on", focus: "nextButton", key: "Space", position: 3 },
                { tag: "Space on the card goes on", focus: "cardReader", key: "Space", position: 3 },
                { tag: "Right on Previous is still Next", focus: "previousButton", key: "Right", position: 3 },
                { tag: "Space on shuffle shuffles", focus: "shuffleButton", key: "Space", position: 1 },
            ]
        }

        function test_focused_button_wins(data) {
            const view = openDeck().currentItem
            view.deck.nextQuestion()
            TestServices.advance(100)
            findChild(view, data.focus).forceActiveFocus()
            keys([data.key])
            TestServices.advance(500)
            compare(view.deck.position, data.position)
            compare(view.deck.isShuffled, data.focus === "shuffleButton")
        }

        // After every step the keys are on the card again, on the other of its twins, so that a
        // screen reader meets it anew and reads the new statement once.
        function test_each_step_lands_on_the_card_anew() {
            const view = openDeck().currentItem
            const reader = findChild(view, "cardReader")
            const steps = [
                { key: "Right", wait: 100, text: /^Never have I ever traded flirty texts all day, 2 of 25$/ },
                { key: "Left", wait: 100, text: /^Never have I ever held eye contact across a room, 1 of 25$/ },
                // The card says the shuffle's new state with the statement it brought.
                { key: "S", wait: 400, text: /^Shuffle on\. Never have I ever .+, 1 of 25$/ },
                { key: "Right", wait: 100, text: /^Never have I ever .+, 2 of 25$/ },
                { key: "S", wait: 400, text: /^Shuffle off\. Never have I ever held eye contact across a room, 1 of 25$/ },
            ]
            for (const step of steps) {
                findChild(view, "nextButton").forceActiveFocus()
                keys(["Tab", "Tab"]) // round by the close button to the card
                const before = root.Window.window.activeFocusItem
                compare(focused(), "cardReader")
                keys([step.key])
                TestServices.advance(step.wait)
                const after = root.Window.window.activeFocusItem
                compare(focused(), "cardReader", step.key)
                verify(after !== before, step.key + " left the keys on the same twin, which is not read again")
                // A screen reader takes two items of one place and size for one.
                const a = after.mapToItem(null, 0, 0)
                const b = before.mapToItem(null, 0, 0)
                verify(a.x !== b.x || a.y !== b.y || after.width !== before.width,
                       "the twins share their place and size")
                verify(step.text.test(after.Accessible.name), after.Accessible.name)
            }
        }

        function test_step_from_a_button_moves_the_keys_to_the_card() {
            const view = openDeck().currentItem
            findChild(view, "nextButton").forceActiveFocus()
            keys(["Space"])
            TestServices.advance(100)
            compare(focused(), "cardReader")
            compare(findChild(view, "cardReader").text,
                    "Never have I ever traded flirty texts all day, 2 of 25")
        }

        function test_ring_follows_keys_not_taps() {
            const stack = makeStack()
            const first = themeButton(stack, 0)
            const second = themeButton(stack, 1)
            // After a click nothing is ringed, though the first theme has the keys.
            mouseClick(findChild(stack.pages[0], "navigationTitle"))
            compare(focused(), "themeButton0")
            verify(!ringOf(first).visible)
            // A modifier alone is the desktop's shortcut on its way, not the player finding their way.
            keyClick(Qt.Key_Shift)
            keyClick(Qt.Key_Control)
            verify(!ringOf(first).visible, "a modifier alone showed the ring")
            keys(["Down"])
            verify(ringOf(second).visible, "no ring on the theme the keys moved to")
            verify(!ringOf(first).visible)

            // A tap hides it; the keys' place is kept.
            mouseClick(findChild(stack.pages[0], "navigationTitle"))
            verify(!ringOf(second).visible, "the ring stayed after a click")
            compare(focused(), "themeButton1")
            keys(["Up"])
            verify(ringOf(first).visible)
        }

        function test_sheet_keys_data() {
            return [
                { tag: "starts on the first star", keys: [], focus: "star1" },
                { tag: "Right along the stars", keys: ["Right", "Right"], focus: "star3" },
                { tag: "Right stops at the last star", keys: Array(6).fill("Right"), focus: "star5" },
                { tag: "Left stops at the first star", keys: ["Left"], focus: "star1" },
                { tag: "Tab to Not Now", keys: Array(5).fill("Tab"), focus: "notNowButton" },
                { tag: "Tab round to the first star", keys: Array(6).fill("Tab"), focus: "star1" },
                { tag: "Shift+Tab round to Not Now", keys: ["Backtab"], focus: "notNowButton" },
            ]
        }

        function test_sheet_keys(data) {
            const request = TestServices.makeRatingRequest()
            const sheet = createTemporaryObject(sheetComponent, root, { request: request, width: root.width, height: root.height })
            TestServices.requestReview(request)
            sheet.forceActiveFocus()
            compare(focused(), "star1")
            // Read as buttons named for what they give.
            compare(findChild(sheet, "star1").Accessible.name, "1 star")
            compare(findChild(sheet, "star5").Accessible.name, "5 stars")
            keys(data.keys)
            compare(focused(), data.focus)
        }

        function test_sheet_activation_data() {
            return [
                { tag: "Return on the third star", keys: ["Right", "Right", "Return"], rated: true },
                { tag: "Space on the first star", keys: ["Space"], rated: true },
                { tag: "Return on Not Now", keys: ["Backtab", "Return"], rated: false },
                { tag: "Escape", keys: ["Right", "Escape"], rated: false },
            ]
        }

        function test_sheet_activation(data) {
            const request = TestServices.makeRatingRequest()
            const sheet = createTemporaryObject(sheetComponent, root, { request: request, width: root.width, height: root.height })
            TestServices.requestReview(request)
            sheet.forceActiveFocus()
            ratedSpy.target = request
            ratedSpy.clear()
            keys(data.keys)
            verify(!request.open, "the sheet is still up")
            compare(ratedSpy.count, data.rated ? 1 : 0)
        }

        SignalSpy {
            id: ratedSpy
            signalName: "rated"
        }

        function test_introduction_starts_on_its_button() {
            const view = createTemporaryObject(onboardingComponent, root,
                                               { app: TestServices.makeApp(), width: root.width, height: root.height })
            view.forceActiveFocus()
            // Each page has a stand-in of its own for the button, so that the keys move as the
            // page does and a screen reader reads the new page.
            const first = root.Window.window.activeFocusItem
            compare(focused(), "primaryButtonStandIn")
            // Tab has nowhere else to go: the button is the page's one control.
            keys(["Tab"])
            compare(root.Window.window.activeFocusItem, first)
            verify(ringOf(findChild(view, "primaryButton")).visible, "no ring on the button")
            keys(["Space"])
            compare(view.flow.currentPage, 1)
            compare(focused(), "primaryButtonStandIn")
            verify(root.Window.window.activeFocusItem !== first, "the keys stayed on the first page")
            keys(["Return"])
            compare(view.flow.currentPage, 2)
            keys(["Left"])
            compare(view.flow.currentPage, 1)
            compare(focused(), "primaryButtonStandIn")
        }
    }
}
