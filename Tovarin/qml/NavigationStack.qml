import QtQuick

// A push-navigation stack with the phone's slide: a pushed screen comes in from the right over
// the one below, which drifts a third of the way left; popping plays it backwards.
Item {
    id: stack

    // Screens come by URL, so each is built in its own file's context.
    required property url initial
    property var initialProperties: ({})
    readonly property int depth: stack.pages.length
    readonly property Item currentItem: stack.pages.length > 0 ? stack.pages[stack.pages.length - 1] : null
    property var pages: []
    property bool busy: false
    // Until the window is first active, the root screen has not been shown to anyone yet.
    property bool windowActive: false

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
        page.width = Qt.binding(() => stack.width)
        page.height = Qt.binding(() => stack.height)
        page.x = stack.width
        stack.pages = stack.pages.concat([page])
        stack.busy = true
        slide.below = below
        slide.moving = page
        slide.pushing = true
        slide.restart()
        return page
    }

    function pop(): void {
        if (stack.busy || stack.pages.length < 2)
            return
        const page = stack.currentItem
        stack.busy = true
        slide.moving = page
        slide.below = stack.pages[stack.pages.length - 2]
        slide.pushing = false
        slide.restart()
    }

    function finishSlide(): void {
        if (!slide.pushing) {
            const gone = slide.moving
            stack.pages = stack.pages.slice(0, stack.pages.length - 1)
            gone.destroy()
        } else if (slide.below) {
            slide.below.visible = false
        }
        stack.busy = false
        stack.currentItem.forceActiveFocus()
        stack.appeared(stack.currentItem)
    }

    clip: true

    onWindowActiveChanged: {
        if (stack.windowActive && stack.pages.length === 1 && !stack.busy)
            stack.appeared(stack.currentItem)
    }

    Component.onCompleted: {
        const root = stack.create(stack.initial, stack.initialProperties)
        root.width = Qt.binding(() => stack.width)
        root.height = Qt.binding(() => stack.height)
        stack.pages = [root]
        root.forceActiveFocus()
        if (stack.windowActive)
            stack.appeared(root)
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
            duration: 350
            easing.type: Easing.OutCubic
        }
        NumberAnimation {
            target: slide.below
            property: "x"
            from: slide.pushing ? 0 : -stack.width / 3
            to: slide.pushing ? -stack.width / 3 : 0
            duration: 350
            easing.type: Easing.OutCubic
        }
    }
}
