import QtQuick
import Zarnivan
import Zarnivan.Kit as Kit

// A one-line text field on a dark rounded box, with a muted placeholder.
Rectangle {
    id: root
    property alias text: input.text
    property string placeholder
    property int max_length: 32767
    property bool hidden: false
    property bool bold: false
    property real size: 18
    property int align: TextInput.AlignRight

    radius: 12
    color: "#14171f"
    border.width: input.activeFocus ? 2 : 1
    border.color: input.activeFocus ? UI.GOLD : "#3a4160"

    TextInput {
        id: input
        objectName: root.objectName + "_input"
        anchors.fill: parent
        anchors.margins: 10
        verticalAlignment: TextInput.AlignVCenter
        // An e-mail or a password reads left to right in both languages: the
        // alignment asked for is kept when the layout is mirrored.
        horizontalAlignment: root.align === TextInput.AlignLeft && LayoutMirroring.enabled ? TextInput.AlignRight
                                                                                           : root.align
        color: "white"
        font: Fonts.font(root.size * UI.text_scale, root.bold)
        maximumLength: root.max_length
        echoMode: root.hidden ? TextInput.Password : TextInput.Normal
        clip: true
    }
    Kit.Label {
        anchors.fill: input
        visible: input.text === "" && !input.activeFocus
        text: root.placeholder
        color: UI.MUTED
        bold: false
        size: root.size
        horizontalAlignment: root.align === TextInput.AlignHCenter ? Text.AlignHCenter : Text.AlignRight
    }
}
