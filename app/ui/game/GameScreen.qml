import QtQuick
import Zarnivan
import Zarnivan.Kit as Kit
import Zarnivan.Game

// The play screen: HUD, proverb panel, preview row, wheel, effects, mascot,
// toasts and the panels over the board. Every decision is the session's
// (through the GameView model); this file builds the board for the window,
// rebuilds all of it on each relayout, and turns the session's effects into
// animations.
Item {
    id: screen

    property var shell
    property var record: ({})
    property var model

    readonly property var session: model ? model.session : null
    // The window and the board metrics taken at the last relayout.
    property real vw
    property real vh
    property var m: ({})
    property int builds: 0

    function clamp(v, lo, hi) { return Math.max(lo, Math.min(hi, v)) }
    function hex(c) { return String(c).charAt(0) === "#" ? String(c) : "#" + c }

    // The shell calls this on every change of the window's size; both sides
    // change in one resize, so the board is laid out once, afterwards.
    function relayout() { Qt.callLater(rebuild) }
    // Everything on the board follows the window and metrics taken here; what
    // was passing (effects, toasts, the bubble, a shake, a selection) goes,
    // and the backdrop, the wheel and the proverb are drawn anew. The items
    // that stay are moved, not made again, which keeps a resize within a frame.
    function rebuild() {
        take_size()
        board.item.clear_passing()
        builds += 1
        model.relayout()
    }
    function take_size() {
        vw = width
        vh = height
        m = model.metrics(vw, vh)
    }
    function on_back() { return model.on_back() }
    function on_escape() { return model.on_escape() }
    function start_autoplay() { model.start_autoplay() }
    // The board shown now (for tests and the screenshots).
    function board_item() { return board.item }

    Loader {
        id: board
        anchors.fill: parent
        active: false
        sourceComponent: Board {}
    }

    FrameAnimation {
        running: screen.model !== undefined && screen.model !== null
        onTriggered: screen.model.frame(frameTime)
    }

    // The session starts once the whole view exists, outside its creation:
    // a wheel whose letters change while the view is still being completed
    // can leave a tile of the old wheel behind.
    // Keyboard play: the board takes the keys no focused button took.
    Keys.onPressed: (event) => { event.accepted = model.key(event.key, event.text) }

    Component.onCompleted: {
        take_size()
        board.active = true
        builds = 1
        Qt.callLater(model.start)
    }

    component Board: Item {
        id: root

        readonly property alias wheel: wheel_layer
        readonly property alias touch_band: band
        readonly property alias toasts: toast_layer
        readonly property alias proverb: proverb_layer
        readonly property alias fx: fx_layer

        // The backdrop's ornaments and blobs are placed for the window once made.
        Loader {
            id: backdrop
            anchors.fill: parent
            sourceComponent: Kit.Backdrop { blobs: 3 }
        }

        function clear_passing() {
            backdrop.active = false
            backdrop.active = true
            fx_layer.clear()
            toast_layer.clear()
            mascot.clear()
            wheel_layer.settle()
        }

        Hud {
            session: screen.session
            vw: screen.vw
            vh: screen.vh
            m: screen.m
            onBack: screen.on_back()
        }

        ProverbPanel {
            id: proverb_layer
            session: screen.session
            model: screen.model
            fx: fx_layer
            vw: screen.vw
            vh: screen.vh
            m: screen.m
        }

        PreviewRow {
            session: screen.session
            vw: screen.vw
            vh: screen.vh
            m: screen.m
            room_left: wheel_layer.room_left
            room_right: wheel_layer.room_right
        }

        Wheel {
            id: wheel_layer
            session: screen.session
            model: screen.model
            vw: screen.vw
            vh: screen.vh
            m: screen.m
        }

        Effects {
            id: fx_layer
            vw: screen.vw
            vh: screen.vh
            m: screen.m
        }

        WheelTouchArea {
            id: band
            objectName: "touch_band"
            x: 0
            y: screen.m.wheel_cy - screen.m.wheel_d / 2 - 8
            width: screen.vw
            height: screen.m.wheel_d + 16
            session: screen.session
            centres: wheel_layer.centres
            side: screen.m.tile
        }

        Mascot {
            id: mascot
            source_url: screen.model.portrait
            vw: screen.vw
            vh: screen.vh
            m: screen.m
        }

        ToastStack {
            id: toast_layer
            vw: screen.vw
            vh: screen.vh
            m: screen.m
            onActed: word => screen.session.report_word(word)
        }

        Loader {
            anchors.fill: parent
            active: screen.session.card_visible
            sourceComponent: ProverbCard {
                session: screen.session
                frame_colour: screen.model.card_frame
                picture: screen.model.picture_url(screen.session.picture)
                vw: screen.vw
                vh: screen.vh
            }
        }

        Loader {
            anchors.fill: parent
            active: screen.session.over_visible
            sourceComponent: RaceOverPanel {
                session: screen.session
                vw: screen.vw
                vh: screen.vh
            }
        }

        Loader {
            anchors.fill: parent
            active: screen.session.tutorial_page > 0
            sourceComponent: Tutorial {
                session: screen.session
                vw: screen.vw
                vh: screen.vh
            }
        }

        Connections {
            target: screen.model
            function onEffect(kind, args) {
                switch (kind) {
                case "select": {
                    const c = wheel_layer.centres[args.tile]
                    if (c)
                        fx_layer.burst(c.x, c.y, UI.accent(), 5, 0)
                    break
                }
                case "shake":
                    wheel_layer.shake(args.strength)
                    break
                case "float":
                    fx_layer.float_label(args.text, screen.hex(args.color))
                    break
                case "coins":
                    fx_layer.coins(args.text)
                    break
                case "celebrate":
                    fx_layer.celebrate()
                    break
                case "combo":
                    fx_layer.combo(args.text, screen.hex(args.color))
                    break
                case "toast":
                    toast_layer.show(args.text, args.seconds, args.action, args.word)
                    break
                case "say":
                    mascot.say(args.text)
                    break
                }
            }
        }
    }
}
