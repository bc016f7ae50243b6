import QtQuick
import Zarnivan

// A text in the game's bold or regular font at `size` layout units, centred in its box.
Text {
    property real size: 16
    property bool bold: true

    font: Fonts.font(size * UI.text_scale, bold)
    color: "white"
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
}
