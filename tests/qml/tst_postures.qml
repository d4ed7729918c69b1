import QtQuick
import QtTest
import TestSupport

// Each screen held every way a player holds a device (upright and sideways phones, a short
// window, a desktop, a square) at each text size: its parts stay apart and on screen, or within
// reach of a scroll; no game text loses its end; nothing reaches into the window's bottom edge.
// At the default text size a phone, upright or on its side under its shell's bars, shows every
// screen whole without scrolling; at larger sizes a screen that scrolls says so at rest, its edge
// fading where more lies beyond. A row gathers everything wrong with its screen before it fails,
// so one run shows all of it.
Item {
    id: root

    ScreenTestCase {
        id: testCase
        name: "Postures"

        function rows() {
            const rows = []
            // Phones on their side under a shell's bars: Phosh's (with and without a title bar
            // over the game), a small phone's, Android's.
            const sideways = [[720, 288], [720, 255], [568, 320], [640, 312]]
            for (const size of [[360, 640], [390, 844], [640, 360], [844, 390], [700, 480], [1280, 720], [360, 360]].concat(sideways)) {
                // German has the longest texts; at the largest size it is the hardest case.
                for (const [scale, language] of [[1, ""], [1.5, ""], [2, ""], [2, "de"]]) {
                    rows.push({
                        tag: size[0] + " × " + size[1] + " at " + scale + " " + (language || "en"),
                        width: size[0], height: size[1], scale: scale, language: language,
                        // A phone's window, upright or on its side: whole at the default size.
                        whole: scale === 1 && size[0] !== size[1] && Math.min(size[0], size[1]) < 430
                    })
                }
            }
            return rows
        }

        function openWindow(data, screen) {
            verify(TestServices.setLanguage(data.language), "no catalogue for " + data.language)
            TestServices.setTextScale(data.scale)
            // Screens land at once and cards stand still, so each is looked at where it settles.
            TestServices.setAnimationsEnabled(false)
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
            const loader = findChild(window.contentItem, screen === "introduction" ? "onboardingRoot" : "homeRoot")
            tryVerify(() => loader.item && loader.item.width === data.width && loader.item.height === data.height)
            return window
        }

        function rectOf(item) {
            const at = item.mapToItem(null, 0, 0)
            return { x: at.x, y: at.y, width: item.width, height: item.height,
                     right: at.x + item.width, bottom: at.y + item.height }
        }

        function windowRect(window) {
            return { x: 0, y: 0, width: window.width, height: window.height, right: window.width, bottom: window.height }
        }

        // Positioners and views place what they hold at the next polish: until then a new
        // card's row has its emoji, name and chevron all at 0.
        function settle(under) {
            const pending = item => {
                if (isPolishScheduled(item))
                    return true
                for (let i = 0; i < item.children.length; ++i) {
                    if (pending(item.children[i]))
                        return true
                }
                return false
            }
            tryVerify(() => !pending(under), 5000, "still being laid out")
        }

        function intersect(a, b) {
            const x = Math.max(a.x, b.x)
            const y = Math.max(a.y, b.y)
            const right = Math.min(a.right, b.right)
            const bottom = Math.min(a.bottom, b.bottom)
            return { x: x, y: y, width: right - x, height: bottom - y, right: right, bottom: bottom }
        }

        function describe(name, r) {
            return name + " [" + r.x.toFixed(1) + ", " + r.y.toFixed(1) + " – " + r.right.toFixed(1) + ", " + r.bottom.toFixed(1) + "]"
        }

        function isWithin(inner, outer) {
            return inner.x >= outer.x - 0.5 && inner.y >= outer.y - 0.5
                && inner.right <= outer.right + 0.5 && inner.bottom <= outer.bottom + 0.5
        }

        function isApart(a, b) {
            return a.right <= b.x + 0.5 || b.right <= a.x + 0.5 || a.bottom <= b.y + 0.5 || b.bottom <= a.y + 0.5
        }

        // What of a part is shown: a view that scrolls shows its content only within itself.
        function shownRect(item) {
            let r = rectOf(item)
            for (const view of scrollingAncestors(item))
                r = intersect(r, rectOf(view))
            return r
        }

        // Named parts, as { name, item }: none may overlap another where they are shown.
        function checkApart(parts, problems) {
            for (let i = 0; i < parts.length; ++i) {
                for (let j = i + 1; j < parts.length; ++j) {
                    const a = shownRect(parts[i].item)
                    const b = shownRect(parts[j].item)
                    if (a.width > 0 && a.height > 0 && b.width > 0 && b.height > 0 && !isApart(a, b))
                        problems.push(describe(parts[i].name, a) + " overlaps " + describe(parts[j].name, b))
                }
            }
        }

        // Whatever ancestors of `item` scroll up and down, nearest first. The screens may put any
        // part in one on a short window, so they are found by what they are, not by name.
        function scrollingAncestors(item) {
            const found = []
            for (let a = item.parent; a; a = a.parent) {
                if (a.contentY === undefined || a.contentHeight === undefined || a.originY === undefined)
                    continue
                if (a.orientation === ListView.Horizontal || a.flickableDirection === Flickable.HorizontalFlick)
                    continue
                if (a.contentHeight + a.topMargin + a.bottomMargin > a.height + 0.5)
                    found.push(a)
            }
            return found
        }

        function scrollRange(view) {
            const least = view.originY - view.topMargin
            return { least: least, most: Math.max(least, view.originY + view.contentHeight + view.bottomMargin - view.height) }
        }

        // A part is on screen when it lies whole in the window, within the views it scrolls in,
        // once they have scrolled to it as far as they go; and, given `outer`, within that.
        function checkReachable(window, name, item, outer, problems) {
            const views = scrollingAncestors(item)
            // Outermost first, so each inner view is in sight before it is scrolled.
            for (let i = views.length - 1; i >= 0; --i) {
                const view = views[i]
                const top = item.mapToItem(view.contentItem, 0, 0).y
                const range = scrollRange(view)
                view.contentY = Math.min(range.most, Math.max(range.least, top - Math.max(0, (view.height - item.height) / 2)))
                if (view.forceLayout)
                    view.forceLayout()
            }
            let region = windowRect(window)
            let regionName = "the window"
            for (const view of views) {
                region = intersect(region, rectOf(view))
                regionName += " ∩ scrolling " + (view.objectName || "view")
            }
            const r = rectOf(item)
            const scrolled = views.length > 0 ? ", scrolled to," : ""
            if (views.length > 0 && r.height > region.height + 0.5) {
                // Taller than the view it scrolls in: read by scrolling through it, so its top
                // and then its foot must each come into sight.
                const view = views[0]
                const range = scrollRange(view)
                const top = item.mapToItem(view.contentItem, 0, 0).y
                view.contentY = Math.min(range.most, Math.max(range.least, top))
                const atTop = rectOf(item)
                view.contentY = Math.min(range.most, Math.max(range.least, top + item.height - view.height))
                const atFoot = rectOf(item)
                if (atTop.y < region.y - 0.5 || atFoot.bottom > region.bottom + 0.5
                        || r.x < region.x - 0.5 || r.right > region.right + 0.5)
                    problems.push(describe(name, r) + ", scrolled through, does not come whole into "
                                  + describe(regionName, region))
            } else if (!isWithin(r, region)) {
                problems.push(describe(name, r) + scrolled + " leaves " + describe(regionName, region))
            }
            if (outer && !isWithin(r, rectOf(outer.item)))
                problems.push(describe(name, r) + scrolled + " leaves " + describe(outer.name, rectOf(outer.item)))
        }

        // Every text the screen shows keeps its end, but for those that may give way. `skip`
        // leaves out what the screen holds but does not show.
        function checkNothingElided(under, mayElide, problems, skip) {
            const walk = item => {
                for (let i = 0; i < item.children.length; ++i) {
                    const child = item.children[i]
                    if (!child.visible || (skip && skip(child)))
                        continue
                    if (child.truncated === true && !mayElide.includes(child.objectName))
                        problems.push(describe("text " + (child.objectName || JSON.stringify(child.text)), rectOf(child))
                                      + " is elided: " + JSON.stringify(child.text))
                    walk(child)
                }
            }
            walk(under)
        }

        // The bottom control keeps 20 clear of the window's foot: no test window has a safe area
        // of its own, and a rounded screen corner or a home indicator would sit there.
        function checkBottomClear(window, name, item, problems) {
            for (const view of scrollingAncestors(item)) {
                view.contentY = scrollRange(view).most
                if (view.forceLayout)
                    view.forceLayout()
            }
            const r = rectOf(item)
            if (r.bottom > window.height - 20 + 0.5)
                problems.push(describe(name, r) + " is " + (window.height - r.bottom).toFixed(1) + " above the window's foot, not 20")
        }

        function named(under, name) {
            const item = findChild(under, name)
            verify(item, "no " + name)
            return { name: name, item: item }
        }

        // A failure's message holds about a thousand characters; past that, each problem is logged.
        function report(problems) {
            let message = "\n    " + problems.join("\n    ")
            if (message.length > 900) {
                for (const problem of problems)
                    console.log(problem)
                message = problems.length + " problems, logged above; the first: " + problems[0]
            }
            verify(problems.length === 0, message)
        }

        // At the default size a phone's window shows the screen whole: nothing scrolls. Larger,
        // a view that scrolls fades out at rest where more of it lies beyond its edge.
        function checkScrolling(data, parts, problems) {
            const views = []
            for (const part of parts) {
                for (const view of scrollingAncestors(part.item)) {
                    if (!views.includes(view))
                        views.push(view)
                }
            }
            for (const view of views) {
                if (data.whole) {
                    problems.push(describe("scrolling " + (view.objectName || "view"), rectOf(view))
                                  + " scrolls " + (view.contentHeight - view.height).toFixed(1) + " at the default text size")
                    continue
                }
                view.contentY = scrollRange(view).least
                const hint = scrollHintOf(view)
                if (!hint || !hint.visible || !findChild(hint, "fadeBelow").visible)
                    problems.push(describe("scrolling " + (view.objectName || "view"), rectOf(view))
                                  + " shows no fade at its foot with more below")
            }
        }

        // The fade drawn over `view`, a sibling of it.
        function scrollHintOf(view) {
            const siblings = view.parent ? view.parent.children : []
            for (let i = 0; i < siblings.length; ++i) {
                if (siblings[i].view === view && siblings[i].moreBelow !== undefined)
                    return siblings[i]
            }
            return null
        }

        // The card's statement, however it has shrunk, reads no smaller than its header: its
        // lines, less the spacing it adds between them, are at least as high as the header's.
        function checkStatementOverHeader(name, card, problems) {
            const header = findChild(card, "cardHeader")
            const statement = findChild(card, "cardText")
            verify(header && statement, "no header or statement in " + name)
            const headerLine = header.contentHeight / Math.max(1, header.lineCount)
            const statementLine = statement.contentHeight / Math.max(1, statement.lineCount) / statement.lineHeight
            if (statementLine < headerLine - 1)
                problems.push(name + "'s statement has lines " + statementLine.toFixed(1) + " high, under its header's "
                              + headerLine.toFixed(1))
        }

        function test_introduction_data() {
            return testCase.rows()
        }

        function test_introduction(data) {
            const window = openWindow(data, "introduction")
            const view = findChild(window.contentItem, "onboardingRoot").item
            const pager = findChild(view, "pager")
            verify(pager)
            // The first page; the pager builds the next beside it, a frame later.
            tryVerify(() => pager.itemAtIndex(0) !== null)
            const page = pager.itemAtIndex(0)
            settle(view)

            const parts = [named(page, "sampleCard"), named(page, "pageTitle")]
            const subtitle = named(page, "pageSubtitle")
            if (subtitle.item.visible)
                parts.push(subtitle)
            parts.push(named(view, "pageIndicator"), named(view, "primaryButton"))

            const problems = []
            checkApart(parts, problems)
            checkNothingElided(view, [], problems, item => item.parent === pager.contentItem && item !== page)
            for (const part of parts)
                checkReachable(window, part.name, part.item, null, problems)
            checkBottomClear(window, "primaryButton", findChild(view, "primaryButton"), problems)
            checkStatementOverHeader("sampleCard", findChild(page, "sampleCard"), problems)
            checkScrolling(data, parts, problems)
            report(problems)
        }

        function test_theme_list_data() {
            return testCase.rows()
        }

        function test_theme_list(data) {
            const window = openWindow(data, "themes")
            const view = findChild(window.contentItem, "homeRoot").item.currentItem
            const list = findChild(view, "themeList")
            verify(list)
            settle(view)

            const problems = []
            const title = named(view, "navigationTitle")
            // The cards' names are looked at card by card, below.
            checkNothingElided(view, ["themeDescription", "themeName"], problems)
            // The bar's title against the cards as the list first shows them.
            for (let i = 0; i < list.count; ++i) {
                const card = findChild(list, "themeCard" + i)
                if (card && card.visible)
                    checkApart([title, { name: "themeCard" + i, item: card }], problems)
            }
            checkReachable(window, title.name, title.item, null, problems)

            verify(list.count > 0, "no themes")
            for (let i = 0; i < list.count; ++i) {
                list.positionViewAtIndex(i, ListView.Contain)
                list.forceLayout()
                const cardName = "themeCard" + i
                const card = findChild(list, cardName)
                verify(card, cardName + " not built in view")
                settle(list)
                const neighbour = findChild(list, "themeCard" + (i + 1))
                if (neighbour)
                    checkApart([{ name: cardName, item: card }, { name: "themeCard" + (i + 1), item: neighbour }], problems)
                checkReachable(window, cardName, card, null, problems)

                // The card gives its name the room it needs: 96 at the default size, taller
                // only as the text grows.
                if (data.scale === 1 ? card.height !== 96 : card.height < 96)
                    problems.push(describe(cardName, rectOf(card)) + " is " + card.height + " high, not "
                                  + (data.scale === 1 ? "" : "at least ") + "96")
                const name = findChild(card, "themeName")
                verify(name, "no themeName in " + cardName)
                const n = rectOf(name)
                if (name.truncated || name.lineCount > name.maximumLineCount)
                    problems.push(describe(cardName + "'s themeName", n) + " is cut (" + name.lineCount + (name.lineCount === 1 ? " line" : " lines") + "): "
                                  + JSON.stringify(name.text))
                if (!isWithin(n, rectOf(card)))
                    problems.push(describe(cardName + "'s themeName", n) + " leaves " + describe(cardName, rectOf(card)))
                const description = findChild(card, "themeDescription")
                if (description && description.visible && !isWithin(rectOf(description), rectOf(card)))
                    problems.push(describe(cardName + "'s themeDescription", rectOf(description)) + " leaves " + describe(cardName, rectOf(card)))
            }
            report(problems)
        }

        function test_deck_data() {
            const rows = []
            for (const row of testCase.rows()) {
                rows.push(Object.assign({}, row, { tag: row.tag + ", theme 0", longest: false }))
                rows.push(Object.assign({}, row, { tag: row.tag + ", longest statement", longest: true }))
            }
            return rows
        }

        function test_deck(data) {
            const window = openWindow(data, "deck")
            const stack = findChild(window.contentItem, "homeRoot").item
            const at = data.longest ? TestServices.longestStatement() : { theme: 0, index: 0 }
            // Past the first statement, so Previous shows beside Next.
            verify(!data.longest || at.index > 0, "the longest statement is its deck's first")
            stack.currentItem.open(at.theme)
            tryCompare(stack, "busy", false)
            const view = stack.currentItem
            for (let i = 0; i < at.index; ++i) {
                view.deck.nextQuestion()
                TestServices.advance(100)
            }
            compare(view.deck.currentQuestionIndex, at.index)
            settle(view)

            const parts = ["closeButton", "themeName", "counter", "card", "shuffleButton", "previousButton", "nextButton"]
                .map(name => named(view, name))
                .filter(part => part.item.visible)
            compare(parts.some(part => part.name === "previousButton"), at.index > 0)

            const problems = []
            checkApart(parts, problems)
            // The theme's name may give way in the bar; the statement may not.
            checkNothingElided(view, ["themeName"], problems)
            for (const part of parts)
                checkReachable(window, part.name, part.item, null, problems)
            checkBottomClear(window, "nextButton", findChild(view, "nextButton"), problems)
            checkStatementOverHeader("card", findChild(view, "card"), problems)
            checkScrolling(data, parts, problems)
            report(problems)
        }

        function test_rating_sheet_data() {
            return testCase.rows()
        }

        function test_rating_sheet(data) {
            const window = openWindow(data, "themes")
            TestServices.requestReview(window.ratingRequest)
            const loader = findChild(window.contentItem, "ratingSheetRoot")
            tryVerify(() => loader.item !== null && loader.item.visible)
            const screen = loader.item
            const sheet = named(screen, "ratingSheet")
            settle(screen)

            // The title and the line under it, in the order they read: the sheet's first texts
            // outside the stars and the button.
            const texts = []
            const walk = item => {
                for (let i = 0; i < item.children.length; ++i) {
                    const child = item.children[i]
                    if (!child.visible || child.objectName.startsWith("star") || child.objectName === "notNowButton")
                        continue
                    if (child.truncated !== undefined && child.text !== "")
                        texts.push(child)
                    walk(child)
                }
            }
            walk(sheet.item)
            verify(texts.length >= 2, texts.length + " texts over the stars")
            const parts = [{ name: "title", item: texts[0] }, { name: "subtitle", item: texts[1] }]
            for (let i = 1; i <= 5; ++i)
                parts.push(named(sheet.item, "star" + i))
            parts.push(named(sheet.item, "notNowButton"))

            const problems = []
            checkApart(parts, problems)
            checkNothingElided(screen, [], problems)
            for (const part of parts)
                checkReachable(window, part.name, part.item, sheet, problems)
            report(problems)
        }
    }
}
