import QtQuick
import Zarnivan

// A text in the game's bold or regular font at `size` layout units, centred in
// its box; never below 11, the smallest size the game draws a text at.
Text {
    property real size: 16
    property bool bold: true

    font: Fonts.font(Math.max(11, size) * UI.text_scale, bold)
    minimumPixelSize: 11
    color: "white"
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
}
