import QtQuick

// The baseline plus one line of text: what drawing any text at all costs at start.
Window {
    width: 390
    height: 844
    visible: true
    color: "black"

    Text {
        anchors.centerIn: parent
        text: "Never Have I Ever"
        color: "white"
    }
}
