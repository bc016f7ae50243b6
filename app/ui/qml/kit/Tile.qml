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
    readonly property var look: UI.tile_look(side, hot, alpha)
    // The letter's outline: copies of it in the outline colour, shifted the
    // outline width in eight directions behind it.
    readonly property var outline_shifts: [[-1, -1], [0, -1], [1, -1], [-1, 0], [1, 0], [-1, 1], [0, 1], [1, 1]]

    width: side
    height: side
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
