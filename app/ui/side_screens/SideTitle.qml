import QtQuick
import Zarnivan
import Zarnivan.Kit as Kit

// A side screen's title line: bold, in the theme's ink, fitted to the width,
// with an optional icon at its right end.
Item {
    property string text
    property string icon_name
    property color color: UI.theme().ink ? UI.theme().ink : UI.GOLD

    Kit.Title {
        anchors.fill: parent
        icon_name: parent.icon_name
        text: parent.text
        size: Math.max(16, Math.min(parent.height * 0.62, 44))
        color: parent.color
    }
}
