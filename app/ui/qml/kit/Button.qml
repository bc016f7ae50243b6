import QtQuick
import Zarnivan

// A push button: bold text on a rounded, bordered face that lights up with a
// soft shadow while hovered or pressed. A non-zero `minsize` is the button's
// size, and text that does not fit is clipped.
Item {
    id: root

    property string text
    // What a screen reader says for it: the text unless told otherwise.
    property string accessible_name: text
    property real size: 16
    property size minsize: Qt.size(0, 0)
    property string bg: "#3a4160"
    readonly property var look: UI.button_look(bg)
    readonly property bool lit: area.containsMouse || area.pressed
    readonly property bool fixed: minsize.width > 0 || minsize.height > 0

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

    implicitWidth: fixed ? minsize.width : label.implicitWidth + 2 * look.pad_x
    implicitHeight: fixed ? minsize.height : label.implicitHeight + 2 * look.pad_y

    Rectangle {
        visible: root.lit
        anchors.fill: face
        anchors.margins: -root.look.hover_shadow_size
        radius: root.look.radius + root.look.hover_shadow_size
        color: root.look.hover_shadow
    }

    Rectangle {
        id: face
        anchors.fill: parent
        radius: root.look.radius
        color: root.lit ? root.look.hover_bg : root.look.bg
        border.width: root.look.border_width
        border.color: root.look.border
        clip: root.fixed

        Label {
            id: label
            anchors.fill: parent
            anchors.leftMargin: root.look.pad_x
            anchors.rightMargin: root.look.pad_x
            anchors.topMargin: root.look.pad_y
            anchors.bottomMargin: root.look.pad_y
            text: root.text
            size: root.size
        }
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
