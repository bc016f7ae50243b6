import QtQuick
import Zarnivan
import Zarnivan.Kit as Kit

// Short messages over the lower part of the proverb panel, stacking upward
// from just above the shuffle and hint buttons: each new toast stands above
// those still shown, and keeps its place when an older one goes. They never
// cover the wheel, which stays playable while they show (a race's clock runs
// under its rules toast). On a short window the toasts are lower and closer.
// A toast may carry one small control (`action`, about `word`); a tap on it
// raises acted(word) and takes the control away.
Item {
    id: stack

    property real vw
    property real vh
    property var m
    property var shown: []

    readonly property int f: Math.floor(Math.max(16, Math.min(24, 0.02 * vh)))
    // Two lines of the smallest text fit in the lowest.
    readonly property real toast_h: Math.max(50, Math.min(64, 0.075 * vh))
    readonly property real step: toast_h + 8
    // The bottom of the lowest toast: above the button row over the wheel.
    readonly property real base: m.wheel_cy - m.wheel_d / 2 - m.preview_h - 8 - 6
    readonly property real highest: m.top_h + 4

    signal acted(string word)

    function show(text, seconds, action, word) {
        const y = Math.max(highest, base - toast_h - step * shown.length)
        const toast = maker.createObject(stack, {
            text: text, seconds: seconds, action: action || "", word: word || "", y: y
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
            property string action
            property string word
            objectName: "toast"
            width: Math.min(stack.vw - 40, 520)
            height: stack.toast_h
            x: (stack.vw - width) / 2
            radius: 14
            color: "#3a4160"
            opacity: 0

            Kit.Label {
                id: label
                anchors.fill: parent
                anchors.margins: 6
                // Right to left: the control stands at the toast's left end.
                anchors.leftMargin: act.visible ? act.width + 14 : 6
                size: stack.f
                wrapMode: Text.WordWrap
                fontSizeMode: Text.Fit
                minimumPixelSize: 11
            }

            Kit.Button {
                id: act
                objectName: "toast_action"
                visible: toast.action !== ""
                text: toast.action
                size: Math.max(12, stack.f - 4)
                anchors.left: parent.left
                anchors.leftMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                onActivated: {
                    const word = toast.word
                    toast.action = ""
                    stack.acted(word)
                }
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
