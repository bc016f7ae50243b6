import QtQuick
import Zarnivan
import Zarnivan.Kit as Kit

// A button of a side screen with a fixed height, its width set by the
// caller; a disabled one is drawn at half opacity and takes no press.
Kit.Button {
    id: root
    property bool usable: true
    property real button_height: 48
    height: button_height
    size: Math.max(12, Math.min(button_height * 0.38, 26))
    opacity: usable ? 1.0 : 0.5
    enabled: usable
}
