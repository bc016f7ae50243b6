import QtQuick
import Zarnivan

// A button with an icon chip at its right end (its left end when mirrored,
// in English) and a text fitted to the room left; the text wraps when even
// the smallest size is too wide. A row of buttons can ask for one text size
// (`text_size`, used when smaller than the button's own) and, when a text
// would wrap beside the chip, for the `stacked` face: the icon above a text
// as wide as the button. Hovered or pressed it lightens and its border
// takes the tint.
Item {
    id: root

    property string icon_name
    property string text
    // What a screen reader says for it: the text unless told otherwise.
    property string accessible_name: text
    property string bg: "#232a3d"
    property string accent_col: ""
    property real text_size: 0
    property bool stacked: false
    readonly property var look: UI.icon_button_look(icon_name, text, width, height, bg, accent_col)
    readonly property bool lit: area.containsMouse || area.pressed
    readonly property bool mirrored: LayoutMirroring.enabled
    function place(x, w) { return mirrored ? width - x - w : x }
    // The text size of the face beside the chip, and whether the text wraps there.
    readonly property int fitted_size: look.font_size
    readonly property bool wraps: look.wrap
    // Kept apart from the enum below, so the text's wrap mode is compiled
    // ahead rather than looked up on Text when the button is made.
    readonly property bool wraps_beside: wraps && !stacked
    // The stacked face: the icon over a text line across the button.
    readonly property real stack_icon: height * 0.36
    readonly property real stack_text_h: height * 0.5
    // Measured only for the stacked face: each size measured makes a font engine.
    readonly property int stacked_size: stacked ? UI.fit_font_size(text, width - 2 * look.pad, Math.floor(height * 0.3), 11) : 0
    readonly property int own_size: stacked ? stacked_size : look.font_size
    readonly property int shown_size: text_size > 0 ? Math.min(text_size, own_size) : own_size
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

    // On whole pixels: drawn in software, a rounded box at a fraction of a
    // pixel shows a seam where its end meets its middle.
    Rectangle {
        visible: root.look.with_icon && !root.stacked
        x: Math.round(root.place(root.look.chip_x, root.look.chip))
        y: Math.round(root.look.chip_y)
        width: Math.round(root.look.chip)
        height: width
        radius: root.look.chip_radius
        color: root.look.chip_colour

        // Named only on the face shown: each face's picture is loaded at its own size.
        Icon {
            x: root.look.icon_inset
            y: root.look.icon_inset
            size: root.look.icon_side
            name: root.stacked ? "" : root.icon_name
            color: root.look.tint
        }
    }

    Icon {
        visible: root.look.with_icon && root.stacked
        x: (root.width - root.stack_icon) / 2
        y: root.height * 0.07
        size: root.stack_icon
        name: root.stacked ? root.icon_name : ""
        color: root.look.tint
    }

    Label {
        id: label
        x: root.stacked ? root.look.pad : root.place(root.look.text_x, root.look.text_w)
        y: root.stacked ? root.height * 0.46 : 0
        width: root.stacked ? root.width - 2 * root.look.pad : root.look.text_w
        height: root.stacked ? root.stack_text_h : root.height
        text: root.text
        size: root.shown_size
        // An icon alone draws no text: its empty line takes the application's
        // font, whose engine every Text has made already, not one of its own.
        font: root.text === "" ? Qt.application.font : Fonts.font(Math.max(11, size) * UI.text_scale, bold)
        wrapMode: root.wraps_beside ? Text.WordWrap : Text.NoWrap
        // An icon alone has no text to fit: Qt would lay the empty one out at
        // sizes down to the least, a font engine each.
        fontSizeMode: text === "" ? Text.FixedSize : Text.Fit
        lineHeight: root.wraps_beside ? 0.85 : 1.0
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
