import QtQuick
import QtTest
import TestSupport

// Reduced motion: with the player's animations off, nothing on screen travels: the deck card
// stays at rest through a step, a pushed deck and the introduction's pages land where they go,
// the fade to the theme list is a cut. Each case records every value the moving property takes.
Item {
    id: root

    ScreenTestCase {
        id: testCase
        name: "Motion"

        function openWindow(onboarded) {
            TestServices.setStored("hasCompletedOnboarding", onboarded)
            const window = createTemporaryObject(testCase.mainComponent, root, {
                app: TestServices.makeApp(),
                ratingRequest: TestServices.makeRatingRequest()
            })
            verify(window)
            const loader = findChild(window.contentItem, onboarded ? "homeRoot" : "onboardingRoot")
            // Laid out in the window, so every move has a distance to cover.
            tryVerify(() => loader.item !== null && loader.item.width === window.width && window.width > 0)
            return { window: window, view: loader.item }
        }

        // Values a property takes from now on, the first being its value now.
        function record(target, property) {
            const seen = [target[property]]
            const signal = target[property + "Changed"]
            const record = () => seen.push(target[property])
            signal.connect(record)
            return { seen: seen, stop: () => signal.disconnect(record) }
        }

        // Moved straight from where it was to where it goes, with nothing in between.
        function verifyCut(seen, from, to, what) {
            const between = seen.filter(v => Math.abs(v - from) > 1e-6 && Math.abs(v - to) > 1e-6)
            compare(between.length, 0, what + " passed through " + JSON.stringify(between))
            compare(seen[seen.length - 1], to, what + " ended at " + seen[seen.length - 1])
        }

        function test_deck_step_data() {
            return [
                { tag: "animations on", animations: true },
                { tag: "animations off", animations: false },
            ]
        }

        function test_deck_step(data) {
            TestServices.setAnimationsEnabled(data.animations)
            const opened = openWindow(true)
            const stack = opened.view
            stack.currentItem.open(0)
            tryCompare(stack, "busy", false)
            const card = findChild(stack.currentItem, "card")
            const rotation = record(card, "rotation")
            stack.currentItem.deck.nextQuestion()
            // With animations on the card springs towards its tilt over the frames that follow;
            // off, it never leaves rest.
            if (data.animations)
                tryVerify(() => rotation.seen.some(r => r > 0.5), 5000, "the card tilts")
            else
                waitForRendering(opened.window.contentItem)
            TestServices.advance(100)
            compare(stack.currentItem.deck.currentQuestionIndex, 1)
            if (!data.animations) {
                waitForRendering(opened.window.contentItem)
                compare(rotation.seen, [0])
                compare(card.scale, 1)
            }
            rotation.stop()
        }

        function test_push_and_pop() {
            TestServices.setAnimationsEnabled(false)
            const stack = openWindow(true).view
            const list = stack.currentItem
            const listX = record(list, "x")
            const pushed = []
            const onPushed = () => pushed.push(stack.currentItem.x)
            stack.currentItemChanged.connect(onPushed)
            list.open(0)
            stack.currentItemChanged.disconnect(onPushed)
            const deck = stack.currentItem
            const deckX = record(deck, "x")
            tryCompare(stack, "busy", false)
            verifyCut(pushed.concat(deckX.seen), stack.width, 0, "the pushed deck")
            verifyCut(listX.seen, 0, -stack.width / 3, "the theme list under it")
            deckX.stop()

            const back = record(list, "x")
            deck.deck.closeDeck()
            tryCompare(stack, "depth", 1)
            verifyCut(back.seen, -stack.width / 3, 0, "the theme list coming back")
            listX.stop()
            back.stop()
        }

        function test_pages_and_fade() {
            TestServices.setAnimationsEnabled(false)
            const opened = openWindow(false)
            const view = opened.view
            const pager = findChild(view, "pager")
            for (const page of [1, 2]) {
                const contentX = record(pager, "contentX")
                view.flow.advance()
                verifyCut(contentX.seen, (page - 1) * pager.width, page * pager.width, "the pager")
                contentX.stop()
            }

            const onboarding = findChild(opened.window.contentItem, "onboardingRoot")
            const home = findChild(opened.window.contentItem, "homeRoot")
            const fadeOut = record(onboarding, "opacity")
            const fadeIn = record(home, "opacity")
            view.flow.advance() // Let's Play
            tryVerify(() => !onboarding.active && home.item !== null)
            verifyCut(fadeOut.seen, 1, 0, "the introduction's fade")
            verifyCut(fadeIn.seen, 0, 1, "the theme list's fade")
            fadeOut.stop()
            fadeIn.stop()
        }
    }
}
