import QtQuick
import Zarnivan

// A button with an icon chip at its right end and a text fitted to the room
// left; the text wraps when even the smallest size is too wide. Hovered or
// pressed it lightens and its border takes the tint.
Item {
    id: root

    property string icon_name
    property string text
    // What a screen reader says for it: the text unless told otherwise.
    property string accessible_name: text
    property string bg: "#232a3d"
    property string accent_col: ""
    readonly property var look: UI.icon_button_look(icon_name, text, width, height, bg, accent_col)
    readonly property bool lit: area.containsMouse || area.pressed

    signal activated()

    // Reachable with Tab, pressed with Enter or Space, named for screen readers.
    activeFocusOnTab: true
    Keys.onReturnPressed: activated()
    Keys.onEnterPressed: activated()
    Keys.onSpacePressed: activated()
    Accessible.role: Accessible.Button
    Accessible.name: accessible_name
    Accessible.focusable: true
    Accessible.onPressAction: activated()

    Rectangle {
        x: -root.look.shadow
        y: -root.look.shadow + root.look.shadow_y
        width: root.width + 2 * root.look.shadow
        height: root.height + 2 * root.look.shadow
        radius: root.look.radius + root.look.shadow
        color: root.look.shadow_colour
    }

    Rectangle {
        anchors.fill: parent
        radius: root.look.radius
        color: root.lit ? root.look.hover_border : root.look.border

        Rectangle {
            anchors.fill: parent
            anchors.margins: root.look.border_width
            anchors.topMargin: root.look.border_top
            radius: Math.max(0, root.look.radius - root.look.border_width)
            color: root.lit ? root.look.hover_bg : root.look.bg
        }
    }

    Rectangle {
        visible: root.look.with_icon
        x: root.look.chip_x
        y: root.look.chip_y
        width: root.look.chip
        height: root.look.chip
        radius: root.look.chip_radius
        color: root.look.chip_colour

        Icon {
            x: root.look.icon_inset
            y: root.look.icon_inset
            size: root.look.icon_side
            name: root.icon_name
            color: root.look.tint
        }
    }

    Label {
        x: root.look.text_x
        width: root.look.text_w
        height: root.height
        text: root.text
        size: root.look.font_size
        wrapMode: root.look.wrap ? Text.WordWrap : Text.NoWrap
    }

    Rectangle {
        objectName: "focus_ring"
        visible: root.activeFocus
        anchors.fill: parent
        anchors.margins: -4
        radius: 18
        color: "transparent"
        border.width: 3
        border.color: "white"
    }

    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        onClicked: root.activated()
    }
}
