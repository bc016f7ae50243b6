import QtQuick
import Zarnivan

// A centred text with an icon at its right end, so the icon comes first in
// right-to-left reading. Without the picture the text keeps its place.
Item {
    id: root

    property string icon_name
    property string text
    property real size: 20
    property color color: "white"
    readonly property var layout: UI.title_layout(icon_name, text, size, width, height)

    Label {
        x: root.layout.text_x
        width: root.layout.text_w
        height: root.height
        text: root.text
        size: root.size
        color: root.color
    }

    Icon {
        visible: root.layout.with_icon
        x: root.layout.icon_x
        y: root.layout.icon_y
        name: root.icon_name
        size: root.layout.icon_side
        color: root.color
    }
}
