import QtQuick
import Zarnivan

// A square letter tile of the wheel, in the palette's tile colour, or its
// selected colour with a glow when `hot`. Touches pass through it; the game
// screen makes a new tile when a tile's state changes.
Item {
    id: root

    property string ch
    property real side: 60
    property bool hot: false
    property real alpha: 1.0
    // What a screen reader adds while the tile is selected.
    property string selected_text
    // A screen reader's press, which a finger never sends.
    signal activated()
    readonly property var look: UI.tile_look(side, hot, alpha)
    // The letter's outline: copies of it in the outline colour, shifted the
    // outline width in eight directions behind it.
    readonly property var outline_shifts: [[-1, -1], [0, -1], [1, -1], [-1, 0], [1, 0], [-1, 1], [0, 1], [1, 1]]

    width: side
    height: side
    // Its letter, and whether it is in the word being formed.
    Accessible.role: Accessible.Button
    Accessible.name: ch
    Accessible.checkable: true
    Accessible.checked: hot
    Accessible.description: hot ? selected_text : ""
    Accessible.onPressAction: activated()
    opacity: look.opacity

    Rectangle {
        visible: root.look.shadow > 0
        anchors.fill: face
        anchors.margins: -root.look.shadow
        radius: root.look.radius + root.look.shadow
        color: root.look.shadow_colour
    }

    Rectangle {
        id: face
        anchors.fill: parent
        radius: root.look.radius
        color: root.look.colour
        border.width: root.look.border_width
        border.color: root.look.border
    }

    Repeater {
        model: root.outline_shifts

        Label {
            required property var modelData
            x: modelData[0] * root.look.outline_width
            y: modelData[1] * root.look.outline_width
            width: root.side
            height: root.side
            text: root.ch
            size: root.look.font_size
            color: root.look.outline
        }
    }

    Label {
        anchors.fill: parent
        text: root.ch
        size: root.look.font_size
    }
}
