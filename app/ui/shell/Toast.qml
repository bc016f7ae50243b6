import QtQuick

// A short notice near the bottom of the window; it fades in, stays a moment,
// fades out and removes itself.
Rectangle {
    id: toast

    property alias text: label.text

    readonly property real side: Math.min(Math.max(parent.height * 0.022, 13), 24)

    anchors.horizontalCenter: parent.horizontalCenter
    y: parent.height * 0.78
    width: Math.min(label.implicitWidth + side * 2.4, parent.width - 32)
    height: label.implicitHeight + side * 1.2
    radius: height / 2
    color: "#e6101424"
    border.color: "#33ffffff"
    border.width: 1
    opacity: 0

    Text {
        id: label
        anchors.centerIn: parent
        width: parent.width - toast.side * 2
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        color: "white"
        font.pixelSize: toast.side
        font.bold: true
    }

    SequentialAnimation {
        running: true
        NumberAnimation { target: toast; property: "opacity"; to: 1; duration: 180 }
        PauseAnimation { duration: 1800 }
        NumberAnimation { target: toast; property: "opacity"; to: 0; duration: 300 }
        ScriptAction { script: toast.destroy() }
    }
}
