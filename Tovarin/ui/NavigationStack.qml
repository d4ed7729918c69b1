import QtQuick
import Tovarin

// A push-navigation stack with the phone's slide: a pushed screen comes in from the right over
// the one below, which drifts a third of the way left; popping plays it backwards.
// Focus moves within the stack only: a sheet over it keeps the keys while it is up.
FocusScope {
    id: stack

    // Screens come by URL, so each is built in its own file's context.
    required property url initial
    property var initialProperties: ({})
    readonly property int depth: stack.pages.length
    readonly property Item currentItem: stack.pages.length > 0 ? stack.pages[stack.pages.length - 1] : null
    property var pages: []
    property bool busy: false
    // The top screen has been asked to close.
    property bool popping: false
    property bool rootShown: false
    // Until the window is first active, the root screen has not been shown to anyone yet.
    property bool windowActive: false
    // How long a push or pop slides: none for a player who asked for reduced motion.
    property int slideDuration: Style.animationsEnabled ? 350 : 0

    // A screen has become the visible top of the stack in a shown window.
    signal appeared(Item item)

    function create(source: url, properties: var): Item {
        const component = Qt.createComponent(source)
        if (component.status !== Component.Ready) {
            console.warn(component.errorString())
            return null
        }
        return component.createObject(stack, properties) as Item
    }

    function push(source: url, properties: var): Item {
        if (stack.busy)
            return null
        const page = stack.create(source, properties)
        if (!page)
            return null
        const below = stack.currentItem
        // The screen being covered takes no more taps; it gets them back when it is shown again.
        below.enabled = false
        page.width = Qt.binding(() => stack.width)
        page.height = Qt.binding(() => stack.height)
        page.x = stack.width
        stack.pages = stack.pages.concat([page])
        // Keys reach the new screen while it slides in, so Escape can already close it.
        page.focus = true
        stack.busy = true
        slide.below = below
        slide.moving = page
        slide.pushing = true
        slide.restart()
        return page
    }

    // Closes the top screen. From this call on it takes no more taps or keys; asked while it is
    // still sliding in, it goes as soon as it has arrived.
    function pop(): void {
        if (stack.pages.length < 2 || stack.popping)
            return
        stack.popping = true
        stack.currentItem.enabled = false
        if (!stack.busy)
            stack.startPop()
    }

    function startPop(): void {
        stack.busy = true
        slide.moving = stack.currentItem
        slide.below = stack.pages[stack.pages.length - 2]
        slide.pushing = false
        slide.below.enabled = true
        // The keys reach the screen coming back once it has arrived, as taps do: a key pressed
        // just after the one that closed the top screen must not act on the one below.
        slide.restart()
    }

    function finishSlide(): void {
        if (!slide.pushing) {
            const gone = slide.moving
            stack.pages = stack.pages.slice(0, stack.pages.length - 1)
            // Hidden now; while a screen reader listens, gone only a little later: it still asks
            // after the item the keys left, and says nothing of where they went if it has vanished.
            gone.visible = false
            gone.destroy(Game.screenReaderListening ? 3000 : 0)
            stack.popping = false
        } else if (slide.below) {
            slide.below.visible = false
        }
        stack.busy = false
        if (stack.popping) {
            stack.startPop()
            return
        }
        stack.currentItem.focus = true
        stack.appeared(stack.currentItem)
    }

    clip: true

    // Reduced motion asked for during a slide: it lands now.
    onSlideDurationChanged: {
        if (slide.running && stack.slideDuration === 0) {
            slide.complete()
            if (stack.busy)
                stack.finishSlide()
        }
    }

    // The root's first showing waits for the window to be active; refocusing it later is not a
    // showing.
    onWindowActiveChanged: {
        if (stack.windowActive && !stack.rootShown && stack.pages.length === 1 && !stack.busy) {
            stack.rootShown = true
            stack.appeared(stack.currentItem)
        }
    }

    Component.onCompleted: {
        // The root screen gets the stack it lives in, as every pushed screen does.
        const root = stack.create(stack.initial, Object.assign({ navigation: stack }, stack.initialProperties))
        root.width = Qt.binding(() => stack.width)
        root.height = Qt.binding(() => stack.height)
        stack.pages = [root]
        root.focus = true
        if (stack.windowActive) {
            stack.rootShown = true
            stack.appeared(root)
        }
    }

    // While a screen slides out, taps reach neither it nor the one coming back under it.
    MouseArea {
        objectName: "inputBlocker"
        anchors.fill: parent
        z: 1
        visible: stack.popping
    }

    ParallelAnimation {
        id: slide

        property Item moving
        property Item below
        property bool pushing: true

        onStarted: if (slide.below) slide.below.visible = true
        onFinished: stack.finishSlide()

        NumberAnimation {
            target: slide.moving
            property: "x"
            from: slide.pushing ? stack.width : 0
            to: slide.pushing ? 0 : stack.width
            duration: stack.slideDuration
            easing.type: Easing.OutCubic
        }
        NumberAnimation {
            target: slide.below
            property: "x"
            from: slide.pushing ? 0 : -stack.width / 3
            to: slide.pushing ? -stack.width / 3 : 0
            duration: stack.slideDuration
            easing.type: Easing.OutCubic
        }
    }
}
