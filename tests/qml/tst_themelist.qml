import QtQuick
import QtTest
import Tovarin
import TestSupport

// The home screen: the catalogue as cards, a tap opening a deck, and the rating trigger each
// time the list comes into view.
Item {
    id: root
    width: 430
    height: 932

    // TestCase is never visible itself; the screens go in the item around it.
    ScreenTestCase {
        id: testCase
        name: "ThemeList"

        readonly property var names: [
            "Flirty Starters", "Date Night", "Texting & DMs", "Party & Public",
            "First Kisses & Firsts", "Together Time", "Confessions", "Travel Crushes"
        ]

        function makeStack(width, windowActive) {
            const stack = createTemporaryObject(testCase.stackComponent, root,
                                                { width: width, height: 844, windowActive: windowActive })
            verify(stack)
            return stack
        }

        // Scrolls card `index` into view and returns it.
        function cardAt(list, index) {
            list.positionViewAtIndex(index, ListView.Contain)
            const cell = list.itemAtIndex(index)
            verify(cell, "no delegate for " + index)
            return findChild(cell, "themeCard" + index)
        }

        function hasText(item, text) {
            if (item.text === text)
                return true
            for (let i = 0; i < item.children.length; ++i) {
                if (hasText(item.children[i], text))
                    return true
            }
            return false
        }

        // The second-day rule is due: first use two days ago, never prompted.
        function makeSecondDayDue() {
            TestServices.setStored("review_installDate",
                                   new Date(TestServices.now().getTime() - 2 * 24 * 3600 * 1000))
        }

        function test_cards_data() {
            return [
                { tag: "390 wide", width: 390 },
                { tag: "430 wide", width: 430 },
            ]
        }

        function test_cards(data) {
            const view = makeStack(data.width, false).currentItem
            const list = findChild(view, "themeList")
            compare(findChild(view, "navigationTitle").text, "Never Have I Ever")
            compare(list.count, testCase.names.length)
            for (let i = 0; i < testCase.names.length; ++i) {
                const card = cardAt(list, i)
                verify(card)
                compare(card.height, 96)
                compare(card.width, data.width - 40)
                compare(card.mapToItem(view, 0, 0).x, 20)
                compare(card.theme.name, testCase.names[i])
                verify(hasText(card, testCase.names[i]), "card " + i + " does not show its name")
            }
        }

        function test_tap_opens_deck_data() {
            return [
                { tag: "first", index: 0 },
                { tag: "middle", index: 3 },
                { tag: "last", index: 7 },
            ]
        }

        function test_tap_opens_deck(data) {
            const stack = makeStack(390, false)
            const list = findChild(stack.currentItem, "themeList")
            mouseClick(cardAt(list, data.index))
            compare(TestServices.impacts(), [ImpactStyle.Soft])
            tryCompare(stack, "busy", false)
            compare(stack.depth, 2)
            compare(stack.currentItem.theme.name, testCase.names[data.index])
            compare(findChild(stack.currentItem, "themeName").text, testCase.names[data.index])
            compare(TestServices.impacts(), [ImpactStyle.Soft])
        }

        function test_appears_when_shown_data() {
            return [
                { tag: "window already active", activeAtStart: true },
                { tag: "window activates later", activeAtStart: false },
            ]
        }

        function test_appears_when_shown(data) {
            makeSecondDayDue()
            const stack = makeStack(390, data.activeAtStart)
            if (!data.activeAtStart) {
                compare(TestServices.reviewRequests(), 0, "a list no one has seen counted as shown")
                stack.windowActive = true
            }
            compare(TestServices.reviewRequests(), 1)
            compare(TestServices.stored("review_promptedOnSecondDay"), true)
        }

        // Bringing the window back to the front is not a showing of the list: a player who
        // alt-tabs back after a day sees no rating sheet until they come back from a deck.
        function test_refocus_is_not_a_showing() {
            TestServices.setStored("review_installDate", TestServices.now())
            const stack = makeStack(390, true)
            compare(TestServices.reviewRequests(), 0)

            stack.windowActive = false
            TestServices.advance(25 * 3600 * 1000)
            stack.windowActive = true
            compare(TestServices.reviewRequests(), 0, "refocusing the window counted as a showing")

            stack.currentItem.open(0)
            tryCompare(stack, "busy", false)
            mouseClick(findChild(stack.currentItem, "closeButton"))
            tryCompare(stack, "depth", 1)
            tryCompare(stack, "busy", false)
            compare(TestServices.reviewRequests(), 1)
        }

        function test_appears_on_return_from_deck() {
            makeSecondDayDue()
            const stack = makeStack(390, false)
            stack.currentItem.open(0)
            tryCompare(stack, "busy", false)
            compare(TestServices.reviewRequests(), 0, "the deck coming in counted as the list")

            mouseClick(findChild(stack.currentItem, "closeButton"))
            tryCompare(stack, "busy", false)
            compare(stack.depth, 1)
            compare(TestServices.reviewRequests(), 1)
            compare(TestServices.stored("review_promptedOnSecondDay"), true)
        }
    }
}
