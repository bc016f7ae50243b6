import QtQuick
import Zarnivan

// A one-shot burst of round dots from point `at` of the parent, drawn with
// plain rectangles so every renderer shows it. `t` is the time since
// release, driven by its own animation while `running`. When done it
// removes itself; a burst that is `kept` hides instead and reports
// `rested`, so its owner can release it again with fire().
Item {
    id: root

    property point at
    property color color: "white"
    property int amount: 14
    property bool running: true
    property bool kept: false
    property real t: 0
    property var particles: UI.burst(amount)
    readonly property real life: Math.min(t, UI.BURST_LIFE)

    signal rested()

    // Released again from `point` in `colour`, with fresh particles.
    function fire(point, colour) {
        at = point
        color = colour
        particles = UI.burst(amount)
        t = 0
        visible = true
        if (running)
            go()
        else
            running = true
    }
    // Hidden at once, before its end (a relayout of its owner).
    function rest() {
        flight.stop()
        end.stop()
        visible = false
        rested()
    }

    function go() {
        flight.restart()
        end.restart()
    }

    x: at.x
    y: at.y
    onRunningChanged: {
        if (running) {
            go()
        } else {
            flight.stop()
            end.stop()
        }
    }
    Component.onCompleted: if (running) go()

    Repeater {
        model: root.amount

        Rectangle {
            required property int index
            readonly property var particle: root.particles[index]
            width: particle.size
            height: particle.size
            radius: width / 2
            color: root.color
            x: particle.vx * root.life - width / 2
            y: particle.vy * root.life + 0.5 * UI.BURST_GRAVITY * root.life * root.life - height / 2
            opacity: Math.max(0, 1 - root.t / UI.BURST_LIFE)
        }
    }

    NumberAnimation {
        id: flight
        target: root
        property: "t"
        from: 0
        to: UI.BURST_LIFE
        duration: UI.BURST_LIFE * 1000
    }

    Timer {
        id: end
        interval: UI.BURST_SECONDS * 1000
        onTriggered: root.kept ? root.rest() : root.destroy()
    }
}
