import QtQuick
import QtQuick.Window

// The floor the app's start is measured against: the platform's own cost of
// one window with one Persian text in the game's font.
Window {
    id: root

    required property string family

    width: 720
    height: 1280
    color: "#141b33"

    Text {
        anchors.centerIn: parent
        text: "زرنیوان"
        font.family: root.family
        font.pixelSize: 48
        color: "white"
    }
}
