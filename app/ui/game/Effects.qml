import QtQuick
import Zarnivan
import Zarnivan.Kit as Kit

// The effects layer over the board: particle bursts, floating labels, the
// coin spray, the celebration and the race's combo banner. Each effect
// goes when its animation ends; a relayout ends them all. Bursts and
// floating labels are kept, hidden, once done and shown again for the next
// effect, and a few are made ahead while the screen is new, so a judged word
// makes no items of its own.
Item {
    id: fx

    property real vw
    property real vh
    property var m

    readonly property var palette: UI.theme()
    readonly property color ink: palette.ink ? palette.ink : UI.GOLD
    readonly property int float_f: Math.floor(Math.max(20, Math.min(32, 0.026 * vh)))
    readonly property int combo_f: Math.floor(Math.max(30, Math.min(52, 0.04 * vh)))

    function clear() {
        pending = []
        scheduler.running = false
        const running = []
        for (let i = 0; i < children.length; ++i)
            running.push(children[i])
        for (const effect of running) {
            if (!effect.kept)
                effect.destroy()
            else if (effect.visible)
                effect.rest()
        }
    }

    // Done bursts by their number of particles, and done floating labels.
    property var spare_bursts: ({})
    property var spare_labels: []
    // What is made ahead: bursts by their number of particles (a word's
    // letters, the selection, the celebration, the coins), then labels.
    readonly property var ahead: [[10, 8], [5, 6], [18, 5], [16, 1]]
    readonly property int labels_ahead: 2

    function spare_burst(amount) {
        const spare = spare_bursts[amount]
        return spare && spare.length > 0 ? spare.pop() : make_burst(amount)
    }
    function make_burst(amount) {
        const made = burst_maker.createObject(fx, { amount: amount, kept: true, running: false, visible: false })
        made.rested.connect(() => fx.keep_burst(made))
        return made
    }
    function keep_burst(burst) {
        const spare = spare_bursts[burst.amount] || []
        spare.push(burst)
        spare_bursts[burst.amount] = spare
    }
    function spare_label() {
        return spare_labels.length > 0 ? spare_labels.pop() : make_label()
    }
    function make_label() {
        const made = float_maker.createObject(fx, { visible: false })
        made.rested.connect(() => fx.spare_labels.push(made))
        return made
    }

    // Two items a frame while the screen is new.
    Timer {
        interval: 16
        repeat: true
        running: true
        onTriggered: {
            let made = 0
            for (const [amount, count] of fx.ahead) {
                for (let i = (fx.spare_bursts[amount] || []).length; i < count && made < 2; ++i, ++made)
                    fx.keep_burst(fx.make_burst(amount))
            }
            for (let i = fx.spare_labels.length; i < fx.labels_ahead && made < 2; ++i, ++made)
                fx.spare_labels.push(fx.make_label())
            if (made === 0)
                running = false
        }
    }

    // Bursts still to go off, each {due, x, y, colour, amount}: a burst with
    // a delay is made when it is due, so a word's celebration spreads its
    // work over the frames it plays in.
    property var pending: []

    // `delay` in seconds.
    function burst(x, y, colour, amount, delay) {
        if (delay <= 0) {
            spare_burst(amount).fire(Qt.point(x, y), colour)
            return
        }
        pending = pending.concat([{ due: Date.now() + delay * 1000, x: x, y: y, colour: colour, amount: amount }])
        scheduler.running = true
    }

    function release_due() {
        const now = Date.now()
        const later = []
        for (const b of pending) {
            if (b.due <= now)
                burst(b.x, b.y, b.colour, b.amount, 0)
            else
                later.push(b)
        }
        pending = later
        scheduler.running = later.length > 0
    }

    Timer {
        id: scheduler
        interval: 10
        repeat: true
        onTriggered: fx.release_due()
    }

    function float_label(text, colour) {
        const top = m.wheel_cy - m.wheel_d / 2 - m.preview_h - 2.2 * float_f
        spare_label().fire(text, colour, top, top - 2.4 * float_f)
    }

    function coins(text) {
        const x = vw / 2
        const y = m.wheel_cy - m.wheel_d / 2 - 0.5 * m.preview_h
        burst(x, y, UI.GOLD, 16, 0)
        burst(x + 30, y - 10, "#ffe08a", 10, 0)
        float_label(text, UI.GOLD)
    }

    function celebrate() {
        const colours = [UI.accent(), UI.GOLD, ink, "#ff8c5a", "#c39bf5"]
        for (let i = 0; i < 5; ++i)
            burst(vw * (0.2 + 0.15 * i), m.proverb_y + m.proverb_h * (0.3 + 0.12 * (i % 3)), colours[i], 18, i * 0.07)
    }

    function combo(text, colour) {
        combo_maker.createObject(fx, { text: text, color: colour, y: m.proverb_y + 0.4 * m.proverb_h })
    }

    width: vw
    height: vh

    Component {
        id: burst_maker

        Kit.Burst {}
    }

    Component {
        id: float_maker

        OutlinedLabel {
            id: label
            objectName: "float_label"
            x: (fx.vw - width) / 2
            width: Math.min(400, fx.vw - 2 * fx.m.margin)
            height: 1.6 * fx.float_f
            size: fx.float_f
            property real rise_to: 0
            readonly property real rise: 2.4 * fx.float_f
            readonly property bool kept: true

            signal rested()

            function fire(words, colour, top, to) {
                text = words
                color = colour
                y = top
                rise_to = to
                opacity = 1
                visible = true
                flight.restart()
            }
            function rest() {
                flight.stop()
                visible = false
                rested()
            }

            ParallelAnimation {
                id: flight
                NumberAnimation {
                    target: label; property: "y"; to: label.rise_to
                    duration: 700; easing.type: Easing.OutQuad
                }
                SequentialAnimation {
                    PauseAnimation { duration: 250 }
                    NumberAnimation { target: label; property: "opacity"; to: 0; duration: 700 }
                }
                onFinished: label.rest()
            }
        }
    }

    Component {
        id: combo_maker

        Kit.Label {
            id: banner
            objectName: "combo_banner"
            x: (fx.vw - width) / 2
            width: Math.min(500, fx.vw - 2 * fx.m.margin)
            height: 70
            size: fx.combo_f
            transformOrigin: Item.Center

            SequentialAnimation {
                running: true
                NumberAnimation {
                    target: banner; property: "scale"; from: 0.3; to: 1
                    duration: 220; easing.type: Easing.OutBack
                }
                PauseAnimation { duration: 500 }
                NumberAnimation { target: banner; property: "opacity"; to: 0; duration: 300 }
                ScriptAction { script: banner.destroy() }
            }
        }
    }
}
