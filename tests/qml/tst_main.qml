import QtQuick
import QtTest
import Tovarin
import TestSupport

// The app's window: which root it shows at launch, the fade when the introduction ends, and the
// order of what happens at that moment.
Item {
    id: root

    ScreenTestCase {
        id: testCase
        name: "Main"

        // The file itself, as the app loads it.
        function makeWindow(app) {
            const window = createTemporaryObject(testCase.mainComponent, root,
                                                 { app: app, ratingRequest: TestServices.makeRatingRequest() })
            verify(window)
            window.requestActivate()
            tryVerify(() => window.active, 5000, "the window never became active")
            return window
        }

        // "Let’s Play" on the last page.
        function finishIntroduction(onboarding) {
            onboarding.item.flow.currentPage = 2
            onboarding.item.flow.advance()
        }

        function loader(window, name) {
            return findChild(window.contentItem, name)
        }

        function test_launch_on_the_theme_list_does_not_fade() {
            TestServices.setStored("hasCompletedOnboarding", true)
            const window = makeWindow(TestServices.makeApp())
            const home = loader(window, "homeRoot")
            verify(home.item)
            compare(home.opacity, 1)
            verify(home.item.currentItem.activeFocus, "the theme list does not have the keys")
            verify(!loader(window, "onboardingRoot").active, "the introduction was built on a later launch")
            verify(!loader(window, "ratingSheetRoot").item, "the rating sheet was built before anyone asked")
        }

        function test_finishing_the_introduction_fades_to_the_list() {
            const app = TestServices.makeApp()
            const window = makeWindow(app)
            const home = loader(window, "homeRoot")
            const onboarding = loader(window, "onboardingRoot")
            verify(onboarding.item)
            verify(!home.active)

            finishIntroduction(onboarding)
            compare(app.hasCompletedOnboarding, true)
            // The list comes once the action has returned, and fades in over the introduction.
            tryVerify(() => home.item !== null)
            verify(home.opacity < 1, "the list appeared without a fade")
            verify(onboarding.active)
            tryCompare(home, "opacity", 1)
            tryCompare(onboarding, "active", false)

            for (const item of [home, onboarding]) {
                const fade = findChild(item, "fade")
                verify(fade, "no fade on " + item.objectName)
                compare(fade.duration, 300)
                compare(fade.easing.type, Easing.Bezier)
                compare(fade.easing.bezierCurve, [0.42, 0, 0.58, 1, 1, 1])
            }
        }

        // With a store restored from another device, first used a day ago: the end of the
        // introduction is what asks for the rating; the list appearing after it finds the day
        // already taken.
        function test_introduction_completes_before_the_list_appears() {
            TestServices.setStored("review_installDate",
                                   new Date(TestServices.now().getTime() - 26 * 3600 * 1000))
            const window = makeWindow(TestServices.makeApp())
            const onboarding = loader(window, "onboardingRoot")
            finishIntroduction(onboarding)
            tryVerify(() => loader(window, "homeRoot").item !== null)

            compare(TestServices.reviewRequests(), 1)
            compare(TestServices.stored("hasCompletedOnboarding"), true)
            compare(TestServices.stored("review_promptedAfterOnboarding"), true)
            compare(TestServices.stored("review_promptedOnSecondDay"), undefined)
        }

        // The sheet the end of the introduction asks for comes up before the list arrives under
        // it; the list must not take the keys from it (Escape closes the sheet).
        function test_sheet_keeps_the_keys_when_the_list_arrives() {
            const window = makeWindow(TestServices.makeApp())
            finishIntroduction(loader(window, "onboardingRoot"))
            TestServices.requestReview(window.ratingRequest)
            const sheet = findChild(window.contentItem, "ratingSheet")
            verify(sheet.visible)
            tryVerify(() => loader(window, "homeRoot").item !== null)
            // On its first star.
            compare(window.activeFocusItem.objectName, "star1")

            // Then the keys go back to the screen on top of the stack.
            window.ratingRequest.close()
            verify(loader(window, "homeRoot").item.currentItem.activeFocus)
            verify(!loader(window, "ratingSheetRoot").item, "the closed sheet is still built")

            // And the next request brings it up again.
            TestServices.requestReview(window.ratingRequest)
            verify(findChild(window.contentItem, "ratingSheet").visible)
            compare(window.activeFocusItem.objectName, "star1")
        }

        // The keys go back to the very control that had them when the sheet came up.
        function test_sheet_gives_the_keys_back_where_they_were() {
            TestServices.setStored("hasCompletedOnboarding", true)
            TestServices.setAnimationsEnabled(false)
            const window = makeWindow(TestServices.makeApp())
            const stack = loader(window, "homeRoot").item
            stack.currentItem.open(2)
            tryCompare(stack, "busy", false)
            const next = findChild(stack.currentItem, "nextButton")
            next.forceActiveFocus()
            verify(next.activeFocus)

            TestServices.requestReview(window.ratingRequest)
            compare(window.activeFocusItem.objectName, "star1")
            window.ratingRequest.close()
            compare(window.activeFocusItem, next)
        }
    }
}
