import QtQuick
import QtTest
import Tovarin
import TestSupport

// The rating sheet over the window: up only when the scheduler asks, and closed by either way
// out.
Item {
    id: root
    width: 390
    height: 844

    // TestCase is never visible itself; the screens go in the item around it.
    ScreenTestCase {
        id: testCase
        name: "RatingSheet"

        Component {
            id: sceneComponent
            Item {
                id: scene
                property alias sheet: sheet
                property alias underTaps: underTaps
                required property RatingRequest request
                anchors.fill: parent

                // Something tappable under the sheet, as the screens are.
                TapHandler {
                    id: underTaps
                }
                RatingSheet {
                    id: sheet
                    anchors.fill: parent
                    request: scene.request
                }
            }
        }

        SignalSpy {
            id: ratedSpy
            signalName: "rated"
        }

        SignalSpy {
            id: underSpy
            signalName: "tapped"
        }

        function makeScene() {
            const request = TestServices.makeRatingRequest()
            const scene = createTemporaryObject(sceneComponent, root, { request: request })
            verify(scene)
            ratedSpy.target = request
            ratedSpy.clear()
            underSpy.target = scene.underTaps
            underSpy.clear()
            return scene
        }

        function test_hidden_until_requested() {
            const scene = makeScene()
            verify(!scene.sheet.visible)
            mouseClick(scene, 10, 10)
            compare(underSpy.count, 1, "the hidden sheet took the tap")

            TestServices.requestReview(scene.request)
            verify(scene.sheet.visible)
            verify(findChild(scene.sheet, "ratingSheet").visible)
        }

        function test_blocks_taps_underneath() {
            const scene = makeScene()
            TestServices.requestReview(scene.request)
            mouseClick(scene, 10, 10)
            verify(scene.request.open, "a tap beside the sheet closed it")
            compare(underSpy.count, 0, "a tap went through the sheet")
        }

        function test_close_data() {
            return [
                { tag: "Not Now", button: "notNowButton" },
                { tag: "Escape", key: Qt.Key_Escape },
            ]
        }

        function test_close(data) {
            const scene = makeScene()
            TestServices.requestReview(scene.request)
            verify(scene.sheet.visible)

            if (data.button)
                mouseClick(findChild(scene.sheet, data.button))
            else
                keyClick(data.key)

            verify(!scene.request.open)
            verify(!scene.sheet.visible)
            compare(ratedSpy.count, 0)
        }

        function test_star_data() {
            return [
                { tag: "one star", star: "star1", stars: 1 },
                { tag: "three stars", star: "star3", stars: 3 },
                { tag: "five stars", star: "star5", stars: 5 },
            ]
        }

        function test_star(data) {
            const scene = makeScene()
            TestServices.requestReview(scene.request)
            // Laid out as first drawn: the sheet sizes itself to its content on the next frame.
            waitForRendering(scene)
            mouseClick(findChild(scene.sheet, data.star))
            compare(ratedSpy.count, 1)
            verify(!scene.request.open)
            verify(!scene.sheet.visible)
            compare(ratedSpy.signalArguments[0][0], data.stars)
        }
    }
}
