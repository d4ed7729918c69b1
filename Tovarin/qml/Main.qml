import QtQuick

Window {
    id: window

    width: 390
    height: 844
    visible: true
    color: "black"
    title: "Never Have I Ever"
}
