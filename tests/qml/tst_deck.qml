import QtQuick
import QtTest
import Tovarin
import TestSupport

// The deck screen, opened from the theme list inside the navigation stack as a player opens it.
Item {
    id: root
    width: 430
    height: 932

    // TestCase is never visible itself; the screens go in the item around it.
    ScreenTestCase {
        id: testCase
        name: "Deck"

        // The stack with the deck of theme `index` on top, the slide over, and no haptics recorded.
        function openDeck(width, index) {
            const stack = createTemporaryObject(testCase.stackComponent, root, { width: width, height: 844 })
            verify(stack)
            stack.currentItem.open(index)
            tryCompare(stack, "busy", false)
            compare(stack.depth, 2)
            TestServices.clearImpacts()
            return stack
        }

        // Forward `count` times, letting each move land.
        function step(deck, count) {
            for (let i = 0; i < count; ++i) {
                deck.nextQuestion()
                TestServices.advance(100)
            }
        }

        function shuffleSymbol(view) {
            const button = findChild(view, "shuffleButton")
            for (let i = 0; i < button.children.length; ++i) {
                if (button.children[i].name === "shuffle")
                    return button.children[i]
            }
            return null
        }

        function test_layout_data() {
            return [
                { tag: "390 wide", width: 390, card: 350 },
                { tag: "430 wide", width: 430, card: 360 },
                { tag: "300 wide", width: 300, card: 260 },
            ]
        }

        function test_layout(data) {
            const view = openDeck(data.width, 0).currentItem
            const card = findChild(view, "card")
            const row = data.width - 40
            const previous = findChild(view, "previousButton")
            const next = findChild(view, "nextButton")

            compare(card.width, data.card)
            verify(card.height >= 420, "card height " + card.height)
            // The card sits between the top bar and the shuffle button, clear of both.
            const cardTop = card.mapToItem(view, 0, 0).y
            const barBottom = findChild(view, "topBar").mapToItem(view, 0, 0).y + findChild(view, "topBar").height
            const shuffleTop = findChild(view, "shuffleButton").mapToItem(view, 0, 0).y
            verify(cardTop >= barBottom, "card top " + cardTop + " above the bar's bottom " + barBottom)
            verify(cardTop + card.height <= shuffleTop, "card bottom under the shuffle button")

            // On the first card Next has the row to itself.
            compare(findChild(view, "stepRow").width, row)
            verify(!previous.visible)
            compare(next.width, row)

            step(view.deck, 1)
            verify(previous.visible)
            compare(previous.width, (row - 12) / 2)
            compare(next.width, (row - 12) / 2)
            compare(next.x - (previous.x + previous.width), 12)
            compare(next.x + next.width, row)
        }

        function test_card_text_data() {
            return [
                { tag: "first of the first theme", theme: 0, steps: 0, text: "held eye contact across a room" },
                { tag: "second of the first theme", theme: 0, steps: 1, text: "traded flirty texts all day" },
                { tag: "first of the last theme", theme: 7, steps: 0, text: "had a holiday crush" },
            ]
        }

        function test_card_text(data) {
            const view = openDeck(390, data.theme).currentItem
            step(view.deck, data.steps)
            compare(findChild(view, "cardHeader").text, "NEVER HAVE I EVER")
            compare(findChild(view, "cardText").text, data.text)
        }

        function test_counter_to_finish() {
            const stack = openDeck(390, 0)
            const view = stack.currentItem
            const counter = findChild(view, "counterText")
            const nextText = findChild(view, "nextText")
            const chevron = findChild(view, "nextChevron")

            compare(counter.text, "1/25")
            compare(nextText.text, "Next")
            verify(chevron.visible)

            step(view.deck, 23)
            compare(counter.text, "24/25")
            compare(nextText.text, "Next")
            verify(chevron.visible)

            step(view.deck, 1)
            compare(counter.text, "25/25")
            compare(nextText.text, "Finish")
            verify(!chevron.visible)

            // Finish closes the deck at once, back to the list.
            TestServices.clearImpacts()
            mouseClick(findChild(view, "nextButton"))
            tryCompare(stack, "busy", false)
            compare(stack.depth, 1)
            compare(TestServices.impacts(), [ImpactStyle.Light])
        }

        function test_shuffle_colour() {
            const view = openDeck(390, 0).currentItem
            const symbol = shuffleSymbol(view)
            verify(symbol)
            verify(Qt.colorEqual(symbol.color, "white"))

            view.deck.toggleShuffle()
            TestServices.advance(199)
            verify(Qt.colorEqual(symbol.color, "white"), "purple before the shuffle lands")
            TestServices.advance(1)
            verify(Qt.colorEqual(symbol.color, Style.purple), "shuffled but " + symbol.color)

            view.deck.toggleShuffle()
            TestServices.advance(200)
            verify(Qt.colorEqual(symbol.color, "white"), "back in order but " + symbol.color)
        }

        // Each control and its key: the tilt at the press, the impact, then the move after the delay.
        function test_control_data() {
            const next = { from: 1, tilt: 5, delay: 100, position: 2, shuffled: false, impact: ImpactStyle.Light }
            const previous = { from: 3, tilt: -5, delay: 100, position: 2, shuffled: false, impact: ImpactStyle.Light }
            const shuffle = { from: 3, tilt: 10, delay: 200, position: 1, shuffled: true, impact: ImpactStyle.Soft }
            return [
                Object.assign({ tag: "Next button", button: "nextButton" }, next),
                Object.assign({ tag: "Right key", key: Qt.Key_Right }, next),
                Object.assign({ tag: "Space key", key: Qt.Key_Space }, next),
                Object.assign({ tag: "Return key", key: Qt.Key_Return }, next),
                Object.assign({ tag: "Previous button", button: "previousButton" }, previous),
                Object.assign({ tag: "Left key", key: Qt.Key_Left }, previous),
                Object.assign({ tag: "Shuffle button", button: "shuffleButton" }, shuffle),
                Object.assign({ tag: "S key", key: Qt.Key_S }, shuffle),
            ]
        }

        function test_control(data) {
            const view = openDeck(390, 0).currentItem
            const deck = view.deck
            step(deck, data.from - 1)
            TestServices.clearImpacts()

            if (data.button)
                mouseClick(findChild(view, data.button))
            else
                keyClick(data.key)

            compare(deck.rotationAngle, data.tilt)
            compare(TestServices.impacts(), [data.impact])
            compare(deck.position, data.from, "moved before the delay")

            TestServices.advance(data.delay)
            compare(deck.rotationAngle, 0)
            compare(findChild(view, "counterText").text, data.position + "/25")
            compare(deck.isShuffled, data.shuffled)
            compare(findChild(view, "previousButton").visible, data.position > 1)
        }

        function test_close_data() {
            return [
                { tag: "close button", button: "closeButton" },
                { tag: "Escape key", key: Qt.Key_Escape },
            ]
        }

        function test_close(data) {
            const stack = openDeck(390, 0)
            const view = stack.currentItem
            const items = stack.children.length
            dismissSpy.target = view.deck
            dismissSpy.clear()

            if (data.button)
                mouseClick(findChild(view, data.button))
            else
                keyClick(data.key)

            compare(dismissSpy.count, 1)
            compare(TestServices.impacts(), [ImpactStyle.Soft])
            tryCompare(stack, "busy", false)
            compare(stack.depth, 1)
            // With no screen reader listening, the closed deck is let go of at once: decks opened
            // and closed all evening do not pile up.
            verify(!Game.screenReaderListening)
            wait(0)
            compare(stack.children.length, items - 1)
        }

        // From the moment the deck is asked to close it takes nothing more: Finish counts once
        // and nothing pressed after a close lands, however the player presses.
        function test_input_around_dismiss_data() {
            return [
                { tag: "Finish clicked twice", at: 24, inputs: ["click nextButton", "click nextButton"], counted: 1 },
                { tag: "Finish double-clicked", at: 24, inputs: ["double nextButton"], counted: 1 },
                { tag: "Finish, then Return", at: 24, inputs: ["click nextButton", "key Return"], counted: 1 },
                { tag: "Right held on the last", at: 24, inputs: ["key Right", "key Right", "key Right"], counted: 1 },
                { tag: "Escape, then Right", at: 3, inputs: ["key Escape", "key Right"], counted: 0 },
                { tag: "close, then Next", at: 3, inputs: ["click closeButton", "click nextButton"], counted: 0 },
                { tag: "close during the slide-in", at: -1, inputs: ["click closeButton"], counted: 0 },
                { tag: "Escape during the slide-in", at: -1, inputs: ["key Escape", "key Right"], counted: 0 },
            ]
        }

        function test_input_around_dismiss(data) {
            let stack
            if (data.at < 0) {
                stack = createTemporaryObject(testCase.stackComponent, root, { width: 390, height: 844 })
                // A slide slow enough that the inputs land during it however busy the machine is.
                stack.slideDuration = 20000
                stack.currentItem.open(0)
                verify(stack.busy)
                // A quarter of the way in: the close button is in the window.
                tryVerify(() => stack.currentItem.x < stack.width * 3 / 4, 15000)
                verify(stack.busy)
            } else {
                stack = openDeck(390, 0)
                step(stack.currentItem.deck, data.at)
            }
            const view = stack.currentItem
            const before = TestServices.stored("review_questionCount") || 0
            TestServices.clearImpacts()

            for (const input of data.inputs) {
                const [kind, what] = input.split(" ")
                if (kind === "click")
                    mouseClick(findChild(view, what))
                else if (kind === "double")
                    mouseDoubleClickSequence(findChild(view, what))
                else
                    keyClick(Qt["Key_" + what])
            }
            // One impact: the press that closed the deck, and nothing after it.
            compare(TestServices.impacts().length, 1)
            if (data.at < 0) {
                verify(stack.busy, "the slide-in ended before the inputs")
                stack.slideDuration = 0
            }
            TestServices.advance(200)
            tryCompare(stack, "depth", 1)
            tryCompare(stack, "busy", false)
            compare((TestServices.stored("review_questionCount") || 0) - before, data.counted)
            verify(stack.currentItem.enabled)
            verify(stack.currentItem.activeFocus)
        }

        SignalSpy {
            id: dismissSpy
            signalName: "dismiss"
        }
    }
}
