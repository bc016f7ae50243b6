import QtQuick
import Zarnivan

// A push button: bold text on a rounded, bordered face that lights up with a
// soft shadow while hovered or pressed. A non-zero `minsize` is the button's
// size; its text is fitted into the face down to `min_size` (wrapping at word
// boundaries when `wrap`) and clipped only below that. An `icon_name` draws
// the kit's icon before the text in reading order, or alone when there is no
// text; `icon_mirror` turns an arrow to point the reading way.
Item {
    id: root

    property string text
    // What a screen reader says for it: the text unless told otherwise.
    property string accessible_name: text
    property real size: 16
    property size minsize: Qt.size(0, 0)
    property string bg: "#3a4160"
    property string icon_name
    property bool icon_mirror: false
    property color icon_color: "white"
    property bool wrap: false
    property real min_size: 11
    readonly property var look: UI.button_look(bg)
    readonly property bool lit: area.containsMouse || area.pressed
    readonly property bool fixed: minsize.width > 0 || minsize.height > 0
    // Fit the text into the face (a sized button does; a button sized by its
    // caller's width and height asks for it).
    property bool fit: fixed
    readonly property bool with_icon: icon_name !== ""
    // A small face with an icon keeps less padding, so the icon and a short text fit.
    readonly property real pad_x: with_icon && fixed ? Math.min(look.pad_x, minsize.width * 0.12) : look.pad_x
    // A low button keeps less padding above and below, so one line of text fits it.
    readonly property real pad_y: fixed || fit ? Math.min(look.pad_y, Math.max(2, height * 0.14)) : look.pad_y
    readonly property real icon_side: with_icon ? Math.max(1, Math.min(face.height - 1.2 * pad_y, size * 1.25,
                                                                       face.width - 2 * pad_x)) : 0
    readonly property real icon_gap: with_icon && text !== "" ? size * 0.35 : 0
    // The text actually drawn, for checks of the layout.
    readonly property alias text_item: label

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

    implicitWidth: fixed ? minsize.width : label.implicitWidth + icon_side + icon_gap + 2 * pad_x
    implicitHeight: fixed ? minsize.height : Math.max(label.implicitHeight, icon_side) + 2 * look.pad_y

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
        clip: root.fixed || root.fit

        Row {
            id: content
            anchors.centerIn: parent
            spacing: root.icon_gap
            // Right to left, as Persian reads; the shell's mirroring turns it for English.
            layoutDirection: Qt.RightToLeft

            Icon {
                visible: root.with_icon
                anchors.verticalCenter: parent.verticalCenter
                name: root.icon_name
                size: root.icon_side
                color: root.icon_color
                mirror: root.icon_mirror
            }

            Label {
                id: label
                visible: root.text !== ""
                width: root.text === "" ? 0
                     : Math.max(1, Math.min(UI.text_width(root.text, root.size, true) + 2,
                                             face.width - 2 * root.pad_x - root.icon_side - root.icon_gap))
                height: face.height - 2 * root.pad_y
                text: root.text
                size: root.size
                wrapMode: root.wrap ? Text.WordWrap : Text.NoWrap
                fontSizeMode: root.fit ? Text.Fit : Text.FixedSize
                minimumPixelSize: Math.min(root.min_size, root.size)
            }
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
