import QtQuick
import Zarnivan
import Zarnivan.Kit as Kit

// The letter wheel: the disc, one tile per wheel letter on its ring, and the
// button row above it (shuffle at the left margin, the hint at the right one
// outside a race; the other way round in English). The whole layer moves
// when the wheel shakes.
Item {
    id: wheel

    property var session
    property var model
    property real vw
    property real vh
    property var m
    property var letters: []
    property var centres: []
    property int drawings: 0
    // The shake's four offsets, drawn afresh for each shake.
    property var offsets: [Qt.point(0, 0), Qt.point(0, 0), Qt.point(0, 0), Qt.point(0, 0)]

    readonly property var sel: session.selection
    readonly property real b: m.tile
    readonly property real row_y: m.wheel_cy - m.wheel_d / 2 - m.preview_h - 8
    readonly property int f: Math.floor(Math.max(16, Math.min(26, vh * 0.021)))
    readonly property color panel_colour: UI.panel_color()
    readonly property bool mirrored: LayoutMirroring.enabled
    readonly property real shuffle_w: 0.95 * b
    readonly property real hint_w: 1.35 * b
    readonly property real button_h: 0.9 * m.preview_h
    // The part of the button row the preview may use, clear of both buttons.
    readonly property real gap: 6
    readonly property real room_left: m.margin + (mirrored && session.has_hint_button ? hint_w : shuffle_w) + gap
    readonly property real room_right: vw - m.margin - (!mirrored && session.has_hint_button ? hint_w : shuffle_w) - gap
    function place(x, w) { return mirrored ? vw - x - w : x }

    // Every tile takes the letter of its position and its place on the ring;
    // tiles are made or removed only when the number of letters changes.
    function redraw() {
        const now = session.wheel
        centres = model.tile_centres(now.length, vw, vh)
        letters = now
        drawings += 1
    }

    function settle() {
        shaker.stop()
        x = 0
        y = 0
    }

    function shake(s) {
        shaker.stop()
        x = 0
        y = 0
        const o = []
        for (let i = 0; i < 4; ++i)
            o.push(Qt.point((Math.random() * 2 - 1) * s, (Math.random() * 2 - 1) * s))
        offsets = o
        shaker.start()
    }

    // The tile under a wheel position, for tests.
    function tile(i) { return tiles.itemAt(i) }

    width: vw
    height: vh
    // The tiles and the two buttons form one named group for a screen reader.
    Accessible.role: Accessible.Grouping
    Accessible.name: I18n.t("a11y_wheel")

    Component.onCompleted: redraw()

    Connections {
        target: wheel.session
        function onWheel_changed() { wheel.redraw() }
    }

    SequentialAnimation {
        id: shaker
        ParallelAnimation {
            NumberAnimation { target: wheel; property: "x"; to: wheel.offsets[0].x; duration: 40 }
            NumberAnimation { target: wheel; property: "y"; to: wheel.offsets[0].y; duration: 40 }
        }
        ParallelAnimation {
            NumberAnimation { target: wheel; property: "x"; to: wheel.offsets[1].x; duration: 40 }
            NumberAnimation { target: wheel; property: "y"; to: wheel.offsets[1].y; duration: 40 }
        }
        ParallelAnimation {
            NumberAnimation { target: wheel; property: "x"; to: wheel.offsets[2].x; duration: 40 }
            NumberAnimation { target: wheel; property: "y"; to: wheel.offsets[2].y; duration: 40 }
        }
        ParallelAnimation {
            NumberAnimation { target: wheel; property: "x"; to: wheel.offsets[3].x; duration: 40 }
            NumberAnimation { target: wheel; property: "y"; to: wheel.offsets[3].y; duration: 40 }
        }
        ParallelAnimation {
            NumberAnimation { target: wheel; property: "x"; to: 0; duration: 50 }
            NumberAnimation { target: wheel; property: "y"; to: 0; duration: 50 }
        }
    }

    Rectangle {
        objectName: "wheel_disc"
        visible: wheel.letters.length > 0
        x: wheel.m.wheel_cx - wheel.m.wheel_d / 2
        y: wheel.m.wheel_cy - wheel.m.wheel_d / 2
        width: wheel.m.wheel_d
        height: wheel.m.wheel_d
        radius: Math.floor(wheel.m.wheel_d / 2)
        color: Qt.rgba(wheel.panel_colour.r, wheel.panel_colour.g, wheel.panel_colour.b, 0.8)
    }

    // One tile per wheel position; a tile shows whatever letter its position holds.
    Repeater {
        id: tiles
        model: wheel.letters.length

        Kit.Tile {
            required property int index
            readonly property var centre: wheel.centres[index]
            ch: wheel.letters[index] !== undefined ? wheel.letters[index] : ""
            side: wheel.b
            hot: wheel.sel.indexOf(index) >= 0
            x: centre ? centre.x - side / 2 : 0
            y: centre ? centre.y - side / 2 : 0
            transformOrigin: Item.Center
            onHotChanged: if (hot) pop.restart()
            selected_text: I18n.t("a11y_selected")
            onActivated: wheel.session.type_letter(ch)

            NumberAnimation on scale {
                id: pop
                running: false
                from: 1.15
                to: 1.0
                duration: 120
            }
        }
    }

    Kit.Button {
        objectName: "shuffle_button"
        visible: wheel.letters.length > 0
        icon_name: "shuffle"
        accessible_name: I18n.t("shuffle")
        size: wheel.f
        minsize: Qt.size(wheel.shuffle_w, wheel.button_h)
        x: wheel.place(wheel.m.margin, width)
        y: wheel.row_y
        onActivated: wheel.session.shuffle()
    }

    Kit.Button {
        objectName: "hint_button"
        visible: wheel.letters.length > 0 && wheel.session.has_hint_button
        icon_name: "bulb"
        icon_color: UI.GOLD
        text: I18n.digits(wheel.session.hint_count)
        accessible_name: I18n.t("hint") + " " + I18n.digits(wheel.session.hint_count)
        size: wheel.f
        minsize: Qt.size(wheel.hint_w, wheel.button_h)
        x: wheel.place(wheel.vw - wheel.m.margin - width, width)
        y: wheel.row_y
        onActivated: wheel.session.hint()
    }
}
