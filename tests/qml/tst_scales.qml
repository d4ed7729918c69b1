import QtQuick
import QtTest
import Tovarin
import TestSupport

// The app's window on screens of every device pixel ratio a player may have (the runner sets up
// one screen per ratio): each shadow is painted for the window's ratio, not stretched from 1×,
// and lands around its card where it lands at 1×, also after the window moves to another screen.
Item {
    id: root

    ScreenTestCase {
        id: testCase
        name: "Scales"

        // The runner's screens are named after their ratios in hundredths: r100, r125...
        readonly property var ratios: {
            const found = []
            for (let i = 0; i < Qt.application.screens.length; ++i)
                found.push(Number(Qt.application.screens[i].name.slice(1)) / 100)
            return found
        }
        // Colours around the card at 1×, per screen, made once.
        property var reference: ({})

        function screenNamed(name) {
            for (let i = 0; i < Qt.application.screens.length; ++i) {
                if (Qt.application.screens[i].name === name)
                    return Qt.application.screens[i]
            }
            fail("no screen " + name + "; the runner sets them up")
            return null
        }

        // The shadows anywhere under `item`.
        function shadowsUnder(item, found) {
            for (let i = 0; i < item.children.length; ++i) {
                const child = item.children[i]
                if (child instanceof ShadowNinePatch)
                    found.push(child)
                shadowsUnder(child, found)
            }
            return found
        }

        // The shadows whose card the player can see in the window.
        function shownShadows(window) {
            return shadowsUnder(window.contentItem, []).filter(shadow => {
                const card = shadow.parent
                const at = card.mapToItem(null, 0, 0)
                return shadow.visible && at.x + card.width > 0 && at.x < window.width
                    && at.y + card.height > 0 && at.y < window.height
            })
        }

        // Every shown shadow has its image, painted at its side in logical pixels times `ratio`.
        function painted(window, ratio) {
            const shadows = shownShadows(window)
            if (shadows.length === 0)
                return "no shadow shown"
            for (const shadow of shadows) {
                const pixels = Math.round(shadow.side * ratio)
                if (shadow.paintedSize.width !== pixels || shadow.paintedSize.height !== pixels)
                    return "a shadow of side " + shadow.side + " painted at " + shadow.paintedSize + ", not "
                        + pixels + " device pixels"
            }
            return ""
        }

        function waitPainted(window, ratio) {
            // Read afresh at each try, so a failure says what was still wrong.
            const state = { get fault() { return testCase.painted(window, ratio) } }
            tryCompare(state, "fault", "", 10000, "at " + ratio + "×")
        }

        // The app's window on the screen of `ratio`, on the introduction, the theme list or the
        // first theme's deck, with every shadow in view loaded.
        function openWindow(ratio, screen) {
            TestServices.setStored("hasCompletedOnboarding", screen !== "introduction")
            const on = screenNamed("r" + Math.round(ratio * 100))
            const window = createTemporaryObject(testCase.mainComponent, root, {
                app: TestServices.makeApp(),
                ratingRequest: TestServices.makeRatingRequest(),
                x: on.virtualX + 20,
                y: on.virtualY + 20
            })
            verify(window)
            compare(window.screen.name, on.name)
            if (screen === "deck") {
                const stack = findChild(window.contentItem, "homeRoot").item
                stack.currentItem.open(0)
                tryCompare(stack, "busy", false)
            }
            waitPainted(window, ratio)
            return window
        }

        // The first coloured card in view, and points around it where its shadow glows: below,
        // beside, above and past each corner, in the window's logical pixels.
        function pointsAroundCard(window) {
            const card = shownShadows(window)[0].parent
            const w = card.width, h = card.height
            const around = [[w / 2, h + 4], [w / 2, h + 12], [w / 2, h + 24], [-6, h / 2], [w + 6, h / 2],
                            [-14, h / 2], [w / 2, -6], [-4, -4], [w + 4, -4], [-4, h + 10], [w + 4, h + 14],
                            [30, h + 8], [w - 30, h + 8]]
            return around.map(p => card.mapToItem(null, Math.floor(p[0]), Math.floor(p[1])))
        }

        function colours(window, ratio) {
            const grabbed = TestServices.grab(window, pointsAroundCard(window))
            // The window is really drawn at the ratio.
            compare(grabbed.width, Math.round(window.width * ratio))
            compare(grabbed.height, Math.round(window.height * ratio))
            return grabbed.colours
        }

        function referenceColours(screen) {
            if (!testCase.reference[screen]) {
                const window = openWindow(1, screen)
                const made = testCase.reference
                made[screen] = colours(window, 1)
                testCase.reference = made
                window.destroy()
            }
            return testCase.reference[screen]
        }

        // The colours around the card match those at 1×, within what drawing at another ratio
        // changes in a smooth shadow; and at 1× the shadow does glow there.
        function compareAround(window, ratio, screen) {
            const expected = referenceColours(screen)
            const actual = colours(window, ratio)
            verify(Math.max(expected[1].r, expected[1].g, expected[1].b) > 0.08,
                   "no glow under the card at 1×: " + expected[1])
            for (let i = 0; i < expected.length; ++i) {
                const worst = Math.max(Math.abs(actual[i].r - expected[i].r), Math.abs(actual[i].g - expected[i].g),
                                       Math.abs(actual[i].b - expected[i].b))
                verify(worst <= 0.02, "point " + i + " at " + ratio + "×: " + actual[i] + ", at 1×: " + expected[i])
            }
        }

        // The theme list has no shadow: its cards' would be black on its black.
        function test_shadows_data() {
            const rows = []
            for (const screen of ["introduction", "deck"]) {
                for (const ratio of testCase.ratios)
                    rows.push({ tag: screen + " at " + ratio + "×", screen: screen, ratio: ratio })
            }
            return rows
        }

        function test_shadows(data) {
            const window = openWindow(data.ratio, data.screen)
            // A first launch opens on the introduction: its shadows come ready from the build, at
            // every ratio it prepares, and are in the first frame.
            if (data.screen === "introduction") {
                for (const shadow of shownShadows(window))
                    verify(shadow.prepared, "a shadow of side " + shadow.side + " painted at run time")
            }
            if (data.ratio !== 1)
                compareAround(window, data.ratio, data.screen)
        }

        function test_moving_to_another_screen_data() {
            return [
                { tag: "1× to 2×", from: 1, to: 2 },
                { tag: "2× to 1.5×", from: 2, to: 1.5 },
                { tag: "3× to 1×", from: 3, to: 1 },
                { tag: "1.25× to 3×", from: 1.25, to: 3 },
            ]
        }

        function test_moving_to_another_screen(data) {
            const window = openWindow(data.from, "deck")
            window.screen = screenNamed("r" + Math.round(data.to * 100))
            // Qt keeps the window's size in device pixels across the move; a desktop keeps its
            // size as the player sees it.
            window.width = 390
            window.height = 844
            waitPainted(window, data.to)
            compareAround(window, data.to, "deck")
        }
    }
}
