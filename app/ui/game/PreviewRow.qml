import QtQuick
import Zarnivan
import Zarnivan.Kit as Kit

// The word being formed, letter by letter above the wheel: the first letter
// on the right, the row centred on the screen. The row stays between the
// shuffle and hint buttons: a long word makes its tiles smaller, and a row
// that would reach a button moves to the middle of the room between them.
Item {
    id: row

    property var session
    property real vw
    property real vh
    property var m
    // The part of the button row that is free of the buttons.
    property real room_left: 0
    property real room_right: vw

    readonly property string word: session.current_word
    readonly property var letters: Array.from(word)
    readonly property real gap: 5
    readonly property real room: Math.max(0, room_right - room_left)
    readonly property real s: letters.length === 0 ? 0
        : Math.min(Math.max(34, Math.min(54, 0.9 * m.preview_h)), (room + gap) / letters.length - gap)
    readonly property real total: letters.length * (s + gap) - gap
    readonly property real start_x: Math.max(room_left, Math.min(room_right - total, (vw - total) / 2))
    readonly property real x0: start_x + total - s
    readonly property real row_y: m.wheel_cy - m.wheel_d / 2 - m.preview_h - 8

    width: vw
    height: vh
    // The word in one text for a screen reader; its tiles stay silent.
    Accessible.role: Accessible.StaticText
    Accessible.name: word !== "" ? I18n.tf("a11y_word", [word]) : ""

    Repeater {
        model: row.letters

        Kit.Tile {
            required property int index
            required property string modelData
            objectName: "preview_tile"
            Accessible.ignored: true
            ch: modelData
            side: row.s
            hot: true
            x: row.x0 - index * (row.s + row.gap)
            y: row.row_y + (0.9 * row.m.preview_h - row.s) / 2
        }
    }
}
