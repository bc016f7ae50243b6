import QtQuick
import Zarnivan
import Zarnivan.Kit as Kit

// The word being formed, letter by letter above the wheel: the first letter
// on the right, the row centred on the screen.
Item {
    id: row

    property var session
    property real vw
    property real vh
    property var m

    readonly property string word: session.current_word
    readonly property var letters: Array.from(word)
    readonly property real s: Math.max(34, Math.min(54, 0.9 * m.preview_h))
    readonly property real x0: (vw + letters.length * (s + 5)) / 2 - s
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
            x: row.x0 - index * (row.s + 5)
            y: row.row_y
        }
    }
}
