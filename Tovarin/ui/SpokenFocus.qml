import QtQuick

// Something a screen reader reads when the keys reach it, and again after it changes: two twins
// of it take turns holding the keys, since a screen reader speaks an item as focus arrives on it
// but not when the item it is on is renamed. It draws nothing; it goes over what it stands for.
FocusScope {
    id: spoken

    // What is read, and as what.
    required property string text
    property int role: Accessible.StaticText

    // Reads it anew, if the keys are on it.
    function speakAgain(): void {
        if (!spoken.activeFocus)
            return
        (first.focus ? second : first).focus = true
    }

    Item {
        id: first
        anchors.fill: parent
        focus: true
        Accessible.role: spoken.role
        Accessible.name: spoken.text
    }
    Item {
        id: second
        anchors.fill: parent
        // A screen reader takes two items of one place and size for one, and says nothing as
        // the keys pass between them.
        anchors.margins: 1
        Accessible.role: spoken.role
        Accessible.name: spoken.text
    }
}
