import QtQuick
import QtTest
import TestSupport

// The three screens in windows from the smallest phone to a desktop: phones keep the phone's
// layout, wider windows a centred column of at most Style.columnMaximumWidth, and every control
// stays inside the window down to 600 high.
Item {
    id: root

    ScreenTestCase {
        id: testCase
        name: "Layout"

        // Sizes, with the column each gets and what follows from it: the deck's card (at most
        // 360, 20 in from each side of the column) and step row, and the introduction's button.
        function sizes() {
            return [
                { tag: "320 × 640, the narrowest", width: 320, height: 640, column: 320, card: 280, row: 280, button: 272 },
                { tag: "360 × 640", width: 360, height: 640, column: 360, card: 320, row: 320, button: 312 },
                { tag: "390 × 844", width: 390, height: 844, column: 390, card: 350, row: 350, button: 342 },
                { tag: "430 × 932", width: 430, height: 932, column: 430, card: 360, row: 390, button: 382 },
                // Too low for shuffle above Previous and Next with the card's 420: it joins their row.
                { tag: "1280 × 600, a low desktop", width: 1280, height: 600, column: 600, card: 360, row: 560, button: 552, shuffleInRow: true },
                { tag: "1280 × 720", width: 1280, height: 720, column: 600, card: 360, row: 560, button: 552 },
                { tag: "1920 × 1080", width: 1920, height: 1080, column: 600, card: 360, row: 560, button: 552 },
            ]
        }

        function openWindow(data, screen) {
            TestServices.setStored("hasCompletedOnboarding", screen !== "introduction")
            const window = createTemporaryObject(testCase.mainComponent, root, {
                app: TestServices.makeApp(),
                ratingRequest: TestServices.makeRatingRequest(),
                width: data.width,
                height: data.height
            })
            verify(window)
            compare(window.width, data.width)
            compare(window.height, data.height)
            // Laid out as first drawn.
            const loader = findChild(window.contentItem, screen === "introduction" ? "onboardingRoot" : "homeRoot")
            tryVerify(() => loader.item && loader.item.width === data.width && loader.item.height === data.height)
            waitForRendering(window.contentItem)
            return window
        }

        function deckIn(window) {
            const stack = findChild(window.contentItem, "homeRoot").item
            stack.currentItem.open(0)
            tryCompare(stack, "busy", false)
            return stack.currentItem
        }

        function rectOf(item) {
            const at = item.mapToItem(null, 0, 0)
            return { x: at.x, y: at.y, width: item.width, height: item.height }
        }

        // The item of that name whose left edge is in the window: the introduction builds its
        // other pages beside the one shown.
        function shownChild(window, under, name) {
            const found = []
            const walk = item => {
                for (let i = 0; i < item.children.length; ++i) {
                    const child = item.children[i]
                    if (child.objectName === name)
                        found.push(child)
                    walk(child)
                }
            }
            walk(under)
            return found.find(item => {
                const x = item.mapToItem(null, 0, 0).x
                return x >= 0 && x < window.width
            }) ?? null
        }

        // Each named item is shown and wholly inside the window.
        function verifyInside(window, under, names) {
            for (const name of names) {
                const item = shownChild(window, under, name)
                verify(item, "no " + name)
                verify(item.visible, name + " hidden")
                const r = rectOf(item)
                verify(r.x >= 0 && r.y >= 0 && r.x + r.width <= window.width && r.y + r.height <= window.height,
                       name + " at " + JSON.stringify(r) + " is not inside " + window.width + " × " + window.height)
            }
        }

        function test_theme_list_data() {
            return testCase.sizes()
        }

        function test_theme_list(data) {
            const window = openWindow(data, "themes")
            const inset = (data.width - data.column) / 2
            for (let i = 0; i < 8; ++i) {
                const card = findChild(window.contentItem, "themeCard" + i)
                if (!card)
                    continue // not built until it scrolls into view
                const r = rectOf(card)
                compare(r.width, data.column - 40)
                compare(r.x, inset + 20)
                // 96 high, unless the card is too narrow for its name on one line.
                if (findChild(card, "themeName").lineCount === 1)
                    compare(r.height, 96)
                else
                    verify(r.height > 96, "card " + i + " " + r.height + " high for a name on two lines")
            }
            verifyInside(window, window.contentItem, ["navigationTitle", "themeCard0"])
        }

        function test_deck_data() {
            return testCase.sizes()
        }

        function test_deck(data) {
            const window = openWindow(data, "deck")
            const view = deckIn(window)
            const inset = (data.width - data.column) / 2
            const card = findChild(view, "card")
            const close = rectOf(findChild(view, "closeButton"))
            const counter = rectOf(findChild(view, "counter"))

            // The top bar spans the column, 20 in from each side.
            compare(close.x, inset + 20)
            compare(counter.x + counter.width, data.width - inset - 20)

            compare(card.width, data.card)
            verify(card.height >= 420, "card " + card.height + " high")
            const c = rectOf(card)
            compare(c.x + c.width / 2, data.width / 2)
            // Between the top bar and the shuffle button, clear of both.
            const bar = rectOf(findChild(view, "topBar"))
            const shuffle = rectOf(findChild(view, "shuffleButton"))
            const row = rectOf(findChild(view, "stepRow"))
            verify(c.y >= bar.y + bar.height, "card top " + c.y + " under the bar's foot " + (bar.y + bar.height))
            verify(c.y + c.height <= shuffle.y, "card foot " + (c.y + c.height) + " under the shuffle button at " + shuffle.y)
            verify(c.y + c.height <= row.y, "card foot " + (c.y + c.height) + " under the step row at " + row.y)

            const stepRow = data.shuffleInRow ? data.row - 50 - 12 : data.row
            compare(row.width, stepRow)
            compare(row.x + row.width, data.width - inset - 20)
            compare(findChild(view, "nextButton").width, stepRow)
            if (data.shuffleInRow)
                compare(shuffle.x, inset + 20)
            verifyInside(window, view, ["closeButton", "themeName", "counter", "card", "shuffleButton", "nextButton"])

            view.deck.nextQuestion()
            TestServices.advance(100)
            compare(findChild(view, "previousButton").width, (stepRow - 12) / 2)
            compare(findChild(view, "nextButton").width, (stepRow - 12) / 2)
            verifyInside(window, view, ["previousButton", "nextButton"])
        }

        function test_introduction_data() {
            return testCase.sizes()
        }

        function test_introduction(data) {
            const window = openWindow(data, "introduction")
            const view = findChild(window.contentItem, "onboardingRoot").item
            const inset = (data.width - data.column) / 2
            const button = rectOf(findChild(view, "primaryButton"))
            compare(button.width, data.button)
            compare(button.x, inset + 24)

            // The first page's card: the page and the pager's insets of 24 each, at most 360.
            const card = shownChild(window, view, "sampleCard")
            verify(card, "no sample card in view")
            compare(card.width, Math.min(360, data.column - 96))
            const c = rectOf(card)
            compare(c.x + c.width / 2, data.width / 2)
            verifyInside(window, view, ["sampleCard", "pageTitle", "pageSubtitle", "pageIndicator", "primaryButton"])
        }
    }
}
