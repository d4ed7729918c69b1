import QtQuick
import QtTest
import Tovarin
import TestSupport

// Every control with a finger, as on a phone: taps, a swipe of the introduction, a second finger
// and a swipe that starts on a button.
Item {
    id: root
    width: 390
    height: 844

    ScreenTestCase {
        id: testCase
        name: "Touch"

        Component {
            id: onboardingComponent
            OnboardingView {}
        }

        Component {
            id: sheetComponent
            RatingSheet {}
        }

        function centre(item) {
            return item.mapToItem(root, item.width / 2, item.height / 2)
        }

        // One finger down and up on the item's centre.
        function tap(item) {
            const at = centre(item)
            const touch = touchEvent(root)
            touch.press(0, root, at.x, at.y).commit()
            touch.release(0, root, at.x, at.y).commit()
        }

        // One finger down on the item, moved sideways by `dx` in small steps, then lifted.
        function swipeFrom(item, dx) {
            const at = centre(item)
            const touch = touchEvent(root)
            touch.press(0, root, at.x, at.y).commit()
            const steps = 10
            for (let i = 1; i <= steps; ++i)
                touch.move(0, root, at.x + dx * i / steps, at.y).commit()
            touch.release(0, root, at.x + dx, at.y).commit()
        }

        function openDeck(index) {
            const stack = createTemporaryObject(testCase.stackComponent, root, { width: root.width, height: root.height })
            verify(stack)
            const list = findChild(stack.currentItem, "themeList")
            list.positionViewAtIndex(index, ListView.Contain)
            tap(findChild(list.itemAtIndex(index), "themeCard" + index))
            tryCompare(stack, "busy", false)
            compare(stack.depth, 2)
            TestServices.clearImpacts()
            return stack
        }

        function test_theme_card_data() {
            return [
                { tag: "first", index: 0, name: "Flirty Starters" },
                { tag: "last", index: 7, name: "Travel Crushes" },
            ]
        }

        function test_theme_card(data) {
            const stack = createTemporaryObject(testCase.stackComponent, root, { width: root.width, height: root.height })
            const list = findChild(stack.currentItem, "themeList")
            list.positionViewAtIndex(data.index, ListView.Contain)
            tap(findChild(list.itemAtIndex(data.index), "themeCard" + data.index))
            compare(TestServices.impacts(), [ImpactStyle.Soft])
            tryCompare(stack, "busy", false)
            compare(stack.depth, 2)
            compare(stack.currentItem.theme.name, data.name)
        }

        // Each of the deck's buttons under a finger: its impact, then its move once it lands.
        function test_deck_button_data() {
            return [
                { tag: "Next", button: "nextButton", from: 0, impact: ImpactStyle.Light, position: 2, depth: 2 },
                { tag: "Previous", button: "previousButton", from: 2, impact: ImpactStyle.Light, position: 2, depth: 2 },
                { tag: "Shuffle", button: "shuffleButton", from: 2, impact: ImpactStyle.Soft, position: 1, depth: 2 },
                { tag: "Close", button: "closeButton", from: 2, impact: ImpactStyle.Soft, position: 3, depth: 1 },
                { tag: "Finish", button: "nextButton", from: 24, impact: ImpactStyle.Light, position: 25, depth: 1 },
            ]
        }

        function test_deck_button(data) {
            const stack = openDeck(0)
            const view = stack.currentItem
            const deck = view.deck
            for (let i = 0; i < data.from; ++i) {
                deck.nextQuestion()
                TestServices.advance(100)
            }
            TestServices.clearImpacts()

            tap(findChild(view, data.button))
            compare(TestServices.impacts(), [data.impact])
            TestServices.advance(200)
            compare(deck.position, data.position)
            tryCompare(stack, "depth", data.depth)
        }

        // A second finger lands on the card or on Previous while the first is on Next: one
        // step, nothing left held down.
        function test_second_finger_data() {
            return [
                { tag: "on the card", second: "card" },
                { tag: "on Previous", second: "previousButton" },
            ]
        }

        function test_second_finger(data) {
            const view = openDeck(0).currentItem
            view.deck.nextQuestion()
            TestServices.advance(100)
            TestServices.clearImpacts()
            const next = findChild(view, "nextButton")
            const a = centre(next)
            const b = centre(findChild(view, data.second))
            const touch = touchEvent(root)
            touch.press(0, root, a.x, a.y).commit()
            touch.move(0, root, a.x, a.y).press(1, root, b.x, b.y).commit()
            touch.release(0, root, a.x, a.y).move(1, root, b.x, b.y).commit()
            touch.release(1, root, b.x, b.y).commit()
            TestServices.advance(100)

            // Next took its finger; a finger on Previous is a press of its own, and lands too.
            const steps = data.second === "previousButton" ? 0 : 1
            compare(view.deck.position, 2 + steps)
            verify(!next.pressed)
            compare(next.opacity, 1)
        }

        // A finger that lands on a button and slides away is a swipe, not a press.
        function test_swipe_from_a_button_data() {
            return [
                { tag: "deck's Next", where: "deck", button: "nextButton" },
                { tag: "deck's close", where: "deck", button: "closeButton" },
                { tag: "introduction's button", where: "introduction", button: "primaryButton" },
            ]
        }

        function test_swipe_from_a_button(data) {
            let view
            if (data.where === "deck") {
                view = openDeck(0).currentItem
            } else {
                view = createTemporaryObject(onboardingComponent, root, {
                    app: TestServices.makeApp(), width: root.width, height: root.height
                })
            }
            swipeFrom(findChild(view, data.button), -120)
            TestServices.advance(200)
            compare(TestServices.impacts(), [])
            if (data.where === "deck") {
                compare(view.deck.position, 1)
                verify(!view.deck.isDismissed)
            } else {
                compare(view.flow.currentPage, 0)
            }
        }

        // The pager follows the finger and settles on the page it was swiped to, with the button.
        function test_swipe_the_introduction_data() {
            return [
                { tag: "forward", from: 0, dx: -260, page: 1, text: "Next", follows: true },
                { tag: "back", from: 1, dx: 260, page: 0, text: "Next", follows: true },
                { tag: "forward to the last", from: 1, dx: -260, page: 2, text: "Let\u2019s Play", follows: true },
                { tag: "past the last page", from: 2, dx: -260, page: 2, text: "Let\u2019s Play", follows: false },
            ]
        }

        function test_swipe_the_introduction(data) {
            const view = createTemporaryObject(onboardingComponent, root, {
                app: TestServices.makeApp(), width: root.width, height: root.height
            })
            const pager = findChild(view, "pager")
            view.flow.currentPage = data.from
            tryCompare(pager, "contentX", data.from * pager.width)

            const at = centre(pager)
            const touch = touchEvent(root)
            touch.press(0, root, at.x, at.y).commit()
            for (let i = 1; i <= 10; ++i) {
                touch.move(0, root, at.x + data.dx * i / 10, at.y).commit()
                if (i === 5)
                    compare(pager.contentX !== data.from * pager.width, data.follows, "the pager and the finger")
            }
            touch.release(0, root, at.x + data.dx, at.y).commit()

            tryCompare(pager, "moving", false)
            compare(view.flow.currentPage, data.page)
            tryCompare(pager, "contentX", data.page * pager.width)
            compare(findChild(view, "buttonText").text, data.text)
            compare(TestServices.impacts(), [])
        }

        function test_rating_sheet_data() {
            return [
                { tag: "a star", button: "star4", rated: true },
                { tag: "Not Now", button: "notNowButton", rated: false },
            ]
        }

        function test_rating_sheet(data) {
            const request = TestServices.makeRatingRequest()
            const sheet = createTemporaryObject(sheetComponent, root, {
                request: request, width: root.width, height: root.height
            })
            ratedSpy.target = request
            ratedSpy.clear()
            TestServices.requestReview(request)
            verify(sheet.visible)
            // Laid out as first drawn: the sheet sizes itself to its content on the next frame.
            waitForRendering(sheet)

            tap(findChild(sheet, data.button))
            verify(!request.open)
            compare(ratedSpy.count, data.rated ? 1 : 0)
        }

        SignalSpy {
            id: ratedSpy
            signalName: "rated"
        }
    }
}
