import QtQuick
import Zarnivan.Kit as Kit

// A bold label with a wide outline: copies of the text in the outline
// colour shifted the outline width in eight directions behind it.
Item {
    id: root

    property string text
    property real size: 20
    property color color: "white"
    property color outline: Qt.rgba(0, 0, 0, 0.8)
    property real outline_width: 5
    readonly property var shifts: [[-1, -1], [0, -1], [1, -1], [-1, 0], [1, 0], [-1, 1], [0, 1], [1, 1]]

    Repeater {
        model: root.shifts

        Kit.Label {
            required property var modelData
            x: modelData[0] * root.outline_width * 0.7
            y: modelData[1] * root.outline_width * 0.7
            width: root.width
            height: root.height
            text: root.text
            size: root.size
            color: root.outline
        }
    }

    Kit.Label {
        anchors.fill: parent
        text: root.text
        size: root.size
        color: root.color
    }
}
