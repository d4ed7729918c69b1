import QtQuick
import QtTest
import TestSupport

// The player's text size, from 0.8 to 2, in every language, on a small phone, a phone and a
// desktop window: frames sized in points keep their size, texts give way with an ellipsis rather
// than leave their frame or run over another element, and every control stays on screen.
Item {
    id: root

    ScreenTestCase {
        id: testCase
        name: "TextSize"

        function rows() {
            const rows = []
            for (const size of [[360, 640], [390, 844], [1280, 720]]) {
                for (const scale of [0.8, 1.0, 1.25, 1.5, 2.0]) {
                    for (const language of [""].concat(Array.from(TestServices.languages))) {
                        rows.push({
                            tag: size[0] + " × " + size[1] + " at " + scale + " " + (language || "en"),
                            width: size[0], height: size[1], scale: scale, language: language
                        })
                    }
                }
            }
            return rows
        }

        function openWindow(data, screen) {
            verify(TestServices.setLanguage(data.language), "no catalogue for " + data.language)
            TestServices.setTextScale(data.scale)
            // Pages and screens land at once, so each can be looked at where it settles.
            TestServices.setAnimationsEnabled(false)
            TestServices.setStored("hasCompletedOnboarding", screen !== "introduction")
            const window = createTemporaryObject(testCase.mainComponent, root, {
                app: TestServices.makeApp(),
                ratingRequest: TestServices.makeRatingRequest(),
                width: data.width,
                height: data.height
            })
            verify(window)
            const loader = findChild(window.contentItem, screen === "introduction" ? "onboardingRoot" : "homeRoot")
            tryVerify(() => loader.item && loader.item.width === data.width && loader.item.height === data.height)
            return window
        }

        function rectOf(item) {
            const at = item.mapToItem(null, 0, 0)
            return { x: at.x, y: at.y, width: item.width, height: item.height,
                     right: at.x + item.width, bottom: at.y + item.height }
        }

        function describe(name, r) {
            return name + " [" + r.x.toFixed(1) + ", " + r.y.toFixed(1) + " – " + r.right.toFixed(1) + ", " + r.bottom.toFixed(1) + "]"
        }

        // `inner` lies within `outer`, to half a pixel.
        function verifyWithin(innerName, inner, outerName, outer) {
            verify(inner.x >= outer.x - 0.5 && inner.y >= outer.y - 0.5
                   && inner.right <= outer.right + 0.5 && inner.bottom <= outer.bottom + 0.5,
                   describe(innerName, inner) + " leaves " + describe(outerName, outer))
        }

        function verifyApart(nameA, a, nameB, b) {
            const apart = a.right <= b.x + 0.5 || b.right <= a.x + 0.5 || a.bottom <= b.y + 0.5 || b.bottom <= a.y + 0.5
            verify(apart, describe(nameA, a) + " overlaps " + describe(nameB, b))
        }

        // What a text draws: its laid-out lines, aligned in its box. Elided or not, it must fit.
        function verifyTextFits(name, text) {
            verify(text.paintedWidth <= text.width + 0.5, name + " is " + text.paintedWidth + " wide in " + text.width)
            verify(text.paintedHeight <= text.height + 0.5, name + " is " + text.paintedHeight + " high in " + text.height)
        }

        function windowRect(window) {
            return { x: 0, y: 0, width: window.width, height: window.height, right: window.width, bottom: window.height }
        }

        function shownChildren(window, under, name) {
            const found = []
            const walk = item => {
                for (let i = 0; i < item.children.length; ++i) {
                    const child = item.children[i]
                    if (child.objectName === name && child.visible) {
                        const x = child.mapToItem(null, 0, 0).x
                        if (x >= 0 && x < window.width)
                            found.push(child)
                    }
                    walk(child)
                }
            }
            walk(under)
            return found
        }

        function shownChild(window, under, name) {
            const found = shownChildren(window, under, name)
            verify(found.length === 1, found.length + " of " + name + " shown")
            return found[0]
        }

        function test_theme_list_data() {
            return testCase.rows()
        }

        function test_theme_list(data) {
            const window = openWindow(data, "themes")
            const view = findChild(window.contentItem, "homeRoot").item.currentItem
            const title = findChild(view, "navigationTitle")
            verifyTextFits("title", title)
            verifyWithin("title", rectOf(title), "window", windowRect(window))
            const list = rectOf(findChild(view, "themeList"))
            verify(list.y >= rectOf(title).bottom - 0.5, "the list starts under the title")

            let cards = 0
            for (let i = 0; i < 8; ++i) {
                const card = findChild(window.contentItem, "themeCard" + i)
                if (!card)
                    continue // not built until it scrolls into view
                ++cards
                const c = rectOf(card)
                const name = findChild(card, "themeName")
                // 96 high at the default size while the name takes a line; taller, never cut, when
                // the text needs more.
                if (data.scale <= 1 && name.lineCount === 1)
                    compare(card.height, 96)
                else
                    verify(card.height >= 96, "card " + i + " " + card.height + " high")
                verify(!name.truncated, "name " + i + " cut: " + name.text)
                const description = findChild(card, "themeDescription")
                const emoji = findChild(card, "themeEmoji")
                verifyTextFits("name " + i, name)
                verifyWithin("name " + i, rectOf(name), "card " + i, c)
                verifyWithin("emoji " + i, rectOf(emoji), "card " + i, c)
                verifyApart("emoji " + i, rectOf(emoji), "name " + i, rectOf(name))
                if (description.visible) {
                    verifyTextFits("description " + i, description)
                    verifyWithin("description " + i, rectOf(description), "card " + i, c)
                    verifyApart("name " + i, rectOf(name), "description " + i, rectOf(description))
                }
            }
            verify(cards >= 3, cards + " cards built")
            // At the default size every description keeps its two lines' room and shows.
            if (data.scale <= 1.0)
                verify(findChild(window.contentItem, "themeDescription").visible)
        }

        function test_deck_data() {
            return testCase.rows()
        }

        function test_deck(data) {
            const window = openWindow(data, "deck")
            const stack = findChild(window.contentItem, "homeRoot").item
            const longest = TestServices.longestStatement()
            stack.currentItem.open(longest.theme)
            tryCompare(stack, "busy", false)
            const view = stack.currentItem
            for (let i = 0; i < longest.index; ++i) {
                view.deck.nextQuestion()
                TestServices.advance(100)
            }
            compare(view.deck.currentQuestionIndex, longest.index)
            verify(longest.index > 0, "Previous is shown")
            waitForRendering(window.contentItem)

            const whole = windowRect(window)
            const close = rectOf(findChild(view, "closeButton"))
            const counter = rectOf(findChild(view, "counter"))
            const nameText = findChild(view, "themeName")
            const name = rectOf(nameText)
            const card = findChild(view, "card")
            const c = rectOf(card)
            const shuffle = rectOf(findChild(view, "shuffleButton"))
            const previous = rectOf(findChild(view, "previousButton"))
            const next = rectOf(findChild(view, "nextButton"))

            // Frames in points keep their size.
            compare(close.width, 32)
            compare(shuffle.width, 50)
            // At least 420, but where the window is too short for that (the statement still whole).
            verify(card.height >= Math.min(420, card.room) - 0.5, "card " + card.height + " high in " + card.room)

            for (const [label, r] of [["close", close], ["counter", counter], ["name", name], ["card", c],
                                      ["shuffle", shuffle], ["previous", previous], ["next", next]])
                verifyWithin(label, r, "window", whole)
            verifyApart("close", close, "name", name)
            verifyApart("name", name, "counter", counter)
            verifyApart("counter", counter, "card", c)
            verifyApart("card", c, "shuffle", shuffle)
            verifyApart("previous", previous, "next", next)
            verifyTextFits("name", nameText)

            // The name stands midway between the close button and the counter.
            verify(Math.abs((name.x - close.right) - (counter.x - name.right)) < 1,
                   describe("name", name) + " is not midway between " + describe("close", close) + " and " + describe("counter", counter))

            const statement = findChild(card, "cardText")
            const header = findChild(card, "cardHeader")
            verifyTextFits("statement", statement)
            // The statement is the game: it shrinks as far as the default size allows rather
            // than lose its end.
            verify(!statement.truncated, "the statement ends in an ellipsis")
            verifyTextFits("header", header)
            verifyWithin("statement", rectOf(statement), "card", c)
            verifyWithin("header", rectOf(header), "card", c)
            verifyApart("header", rectOf(header), "statement", rectOf(statement))

            for (const label of ["counterText", "previousText", "nextText"]) {
                const text = findChild(view, label)
                verifyTextFits(label, text)
            }
            verifyWithin("previous label", rectOf(findChild(view, "previousText")), "previous", previous)
            verifyWithin("next label", rectOf(findChild(view, "nextText")), "next", next)
            verifyWithin("next chevron", rectOf(findChild(view, "nextChevron")), "next", next)
        }

        // The catalogue's longest words, each one word to the line breaker (the hyphens do not
        // break), on the narrow phones at large text sizes: each shrinks its statement rather
        // than break in two or run past the card's side.
        function test_whole_words_data() {
            const rows = []
            for (const word of ["three‑year‑old", "notifications", "conversation"]) {
                for (const size of [[360, 640], [390, 844]]) {
                    for (const scale of [1.5, 2.0]) {
                        rows.push({ tag: word + " at " + size[0] + " × " + size[1] + " at " + scale,
                                    word: word, width: size[0], height: size[1], scale: scale, language: "" })
                    }
                }
            }
            return rows
        }

        function test_whole_words(data) {
            const found = TestServices.statementWith(data.word)
            verify(found.theme !== undefined, "no statement holds " + data.word)
            const window = openWindow(data, "deck")
            const stack = findChild(window.contentItem, "homeRoot").item
            stack.currentItem.open(found.theme)
            tryCompare(stack, "busy", false)
            const view = stack.currentItem
            for (let i = 0; i < found.index; ++i) {
                view.deck.nextQuestion()
                TestServices.advance(100)
            }
            verify(view.deck.cardText.includes(data.word))
            waitForRendering(window.contentItem)

            const statement = findChild(findChild(view, "card"), "cardText")
            const room = statement.width - statement.leftPadding - statement.rightPadding
            // The least size the statement may shrink to still holds the word on one line.
            wordMetrics.font = statement.font
            wordMetrics.font.pixelSize = statement.minimumPixelSize
            wordMetrics.text = data.word
            verify(wordMetrics.advanceWidth <= room,
                   data.word + " is " + wordMetrics.advanceWidth + " wide at the least size, in " + room)
            verify(statement.paintedWidth <= room + 0.5,
                   "a line of the statement is " + statement.paintedWidth + " wide in " + room)
            verify(!statement.truncated, "the statement ends in an ellipsis")
        }

        TextMetrics {
            id: wordMetrics
        }

        function test_introduction_data() {
            return testCase.rows()
        }

        function test_introduction(data) {
            const window = openWindow(data, "introduction")
            const view = findChild(window.contentItem, "onboardingRoot").item
            const whole = windowRect(window)
            const button = rectOf(findChild(view, "primaryButton"))
            verifyWithin("button", button, "window", whole)
            for (let page = 0; page < 3; ++page) {
                view.flow.currentPage = page
                waitForRendering(window.contentItem)
                // The next page is built in the background and placed a frame later; until then
                // it waits, not drawn, where it was made.
                tryVerify(() => shownChildren(window, view, "sampleCard").length === 1)
                const card = shownChild(window, view, "sampleCard")
                const title = shownChild(window, view, "pageTitle")
                const c = rectOf(card)
                const t = rectOf(title)
                verify(card.height >= Math.min(220, card.room) - 0.5, "sample card " + card.height + " high in " + card.room)
                verifyWithin("card", c, "window", whole)
                verifyTextFits("title", title)
                verifyApart("card", c, "title", t)
                if (!shownChild(window, view, "pageScroller").interactive)
                    verifyApart("title", t, "button", button)
                verifyTextFits("sample statement", findChild(card, "cardText"))
                verify(!findChild(card, "cardText").truncated, "the sample statement ends in an ellipsis")
                const subtitle = shownChild(window, view, "pageSubtitle")
                const s = rectOf(subtitle)
                verifyTextFits("subtitle", subtitle)
                verify(!subtitle.truncated, "the subtitle ends in an ellipsis")
                verify(!title.truncated, "the title ends in an ellipsis")
                verifyApart("title", t, "subtitle", s)
                // A page that scrolls shows its headings only above the dots (the postures test
                // looks at what is shown there).
                if (!shownChild(window, view, "pageScroller").interactive) {
                    verifyApart("subtitle", s, "button", button)
                    verifyApart("subtitle", s, "dots", rectOf(findChild(view, "pageIndicator")))
                    verifyApart("title", t, "dots", rectOf(findChild(view, "pageIndicator")))
                }
            }
            verifyTextFits("button", findChild(view, "buttonText"))
        }
    }
}
