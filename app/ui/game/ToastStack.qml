import QtQuick
import Zarnivan
import Zarnivan.Kit as Kit

// Short messages near the bottom, stacking upward 72 apart: each new toast
// stands above those still shown, and keeps its place when an older one goes.
Item {
    id: stack

    property real vw
    property real vh
    property var shown: []

    readonly property int f: Math.floor(Math.max(16, Math.min(24, 0.02 * vh)))

    function show(text, seconds) {
        const toast = maker.createObject(stack, {
            text: text, seconds: seconds, y: vh - 150 - 72 * shown.length
        })
        shown = shown.concat([toast])
    }

    // New toasts stack from the bottom again.
    function clear() {
        for (const toast of shown)
            toast.destroy()
        shown = []
    }

    function gone(toast) {
        shown = shown.filter(t => t !== toast)
        toast.destroy()
    }

    width: vw
    height: vh

    Component {
        id: maker

        Rectangle {
            id: toast
            property alias text: label.text
            // Announced as it appears.
            Accessible.role: Accessible.AlertMessage
            Accessible.name: label.text
            property real seconds: 1.6
            objectName: "toast"
            width: Math.min(stack.vw - 40, 520)
            height: 64
            x: (stack.vw - width) / 2
            radius: 14
            color: "#3a4160"
            opacity: 0

            Kit.Label {
                id: label
                anchors.fill: parent
                anchors.margins: 6
                size: stack.f
                wrapMode: Text.WordWrap
                fontSizeMode: Text.Fit
                minimumPointSize: 9
            }

            SequentialAnimation {
                running: true
                NumberAnimation { target: toast; property: "opacity"; to: 1; duration: 200 }
                PauseAnimation { duration: toast.seconds * 1000 }
                NumberAnimation { target: toast; property: "opacity"; to: 0; duration: 300 }
                ScriptAction { script: stack.gone(toast) }
            }
        }
    }
}
