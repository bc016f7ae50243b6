import QtQuick
import Zarnivan

// A centred text with an icon at its right end, so the icon comes first in
// right-to-left reading; mirrored (English) the icon leads at the left end.
// Without the picture the text keeps its place.
Item {
    id: root

    property string icon_name
    property string text
    property real size: 20
    property color color: "white"
    readonly property var layout: UI.title_layout(icon_name, text, size, width, height)

    readonly property bool mirrored: LayoutMirroring.enabled
    function place(x, w) { return mirrored ? width - x - w : x }

    Label {
        x: root.place(root.layout.text_x, root.layout.text_w)
        width: root.layout.text_w
        height: root.height
        text: root.text
        size: root.size
        color: root.color
        // The measured width and the drawn one may differ by a unit's rounding.
        fontSizeMode: Text.HorizontalFit
    }

    Icon {
        visible: root.layout.with_icon
        x: root.place(root.layout.icon_x, root.layout.icon_side)
        y: root.layout.icon_y
        name: root.icon_name
        size: root.layout.icon_side
        color: root.color
    }
}
