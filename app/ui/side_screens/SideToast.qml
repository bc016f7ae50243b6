import QtQuick
import Zarnivan
import Zarnivan.Kit as Kit

// A one-line notice centred near the bottom, above everything else, removed
// after `seconds` (with an optional fade at the end).
Rectangle {
    id: root
    property string message
    property color ink: UI.GOLD
    property real seconds: 1.6
    property real fade: 0
    property bool boxed: false
    signal expired()

    // Announced as it appears.
    Accessible.role: Accessible.AlertMessage
    Accessible.name: message

    z: 100
    anchors.horizontalCenter: parent.horizontalCenter
    y: parent.height * 0.84
    width: Math.min(parent.width * 0.9, label.implicitWidth + 36)
    height: label.implicitHeight + 18
    radius: height / 2
    color: boxed ? ink : "#cc10131c"

    Kit.Label {
        id: label
        anchors.fill: parent
        text: root.message
        size: Math.max(13, Math.min(root.parent.height * 0.024, 24))
        color: root.boxed ? "white" : root.ink
        elide: Text.ElideRight
    }

    SequentialAnimation {
        running: true
        PauseAnimation { duration: root.seconds * 1000 }
        NumberAnimation { target: root; property: "opacity"; to: 0; duration: root.fade * 1000 }
        ScriptAction { script: { root.expired(); root.destroy() } }
    }
}
