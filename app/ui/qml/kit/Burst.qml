import QtQuick
import Zarnivan

// A one-shot burst of round dots from point `at` of the parent, drawn with
// plain rectangles so every renderer shows it. It removes itself when done;
// `t` is the time since release, driven by its own animation while `running`.
Item {
    id: root

    property point at
    property color color: "white"
    property int amount: 14
    property bool running: true
    property real t: 0
    readonly property var particles: UI.burst(amount)
    readonly property real life: Math.min(t, UI.BURST_LIFE)

    x: at.x
    y: at.y

    Repeater {
        model: root.particles

        Rectangle {
            required property var modelData
            width: modelData.size
            height: modelData.size
            radius: width / 2
            color: root.color
            x: modelData.vx * root.life - width / 2
            y: modelData.vy * root.life + 0.5 * UI.BURST_GRAVITY * root.life * root.life - height / 2
            opacity: Math.max(0, 1 - root.t / UI.BURST_LIFE)
        }
    }

    NumberAnimation on t {
        running: root.running
        from: 0
        to: UI.BURST_LIFE
        duration: UI.BURST_LIFE * 1000
    }

    Timer {
        running: root.running
        interval: UI.BURST_SECONDS * 1000
        onTriggered: root.destroy()
    }
}
