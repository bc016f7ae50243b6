import QtQuick
import Zarnivan
import Zarnivan.Kit as Kit

// A button of a side screen with a fixed height, its width set by the
// caller; its text is fitted to the face and wraps onto a second line before
// going below the kit's smallest size. A disabled one is drawn at half
// opacity and takes no press.
Kit.Button {
    id: root
    property bool usable: true
    property real button_height: 48
    height: button_height
    size: Math.max(12, Math.min(button_height * 0.38, 26))
    fit: true
    wrap: true
    opacity: usable ? 1.0 : 0.5
    enabled: usable
}
