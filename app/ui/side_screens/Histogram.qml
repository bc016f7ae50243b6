import QtQuick
import Zarnivan
import Zarnivan.Kit as Kit

// Bars of a histogram, one row each, right to left: the bucket's label, a
// bar as long as its share of the longest, the count. Each row reads as
// one text to a screen reader.
Column {
    id: root

    property var bars: []
    property real bar_h: 24

    spacing: 3

    Repeater {
        model: root.bars

        Row {
            required property var modelData
            width: root.width
            height: root.bar_h
            layoutDirection: Qt.RightToLeft
            spacing: root.bar_h * 0.3
            Accessible.role: Accessible.StaticText
            Accessible.name: modelData.text

            Kit.Label {
                width: root.width * 0.26
                height: parent.height
                text: parent.modelData.label
                bold: false
                color: UI.MUTED
                size: root.bar_h * 0.55
                horizontalAlignment: Text.AlignRight
            }
            Item {
                width: root.width * 0.56
                height: parent.height
                Rectangle {
                    objectName: "histogram_bar"
                    width: Math.max(parent.width * parent.parent.modelData.fraction, parent.parent.modelData.fraction > 0 ? 3 : 0)
                    height: parent.height * 0.7
                    anchors.verticalCenter: parent.verticalCenter
                    x: parent.width - width
                    radius: height / 3
                    color: UI.accent()
                }
            }
            Kit.Label {
                width: root.width * 0.12
                height: parent.height
                text: parent.modelData.count
                size: root.bar_h * 0.55
                horizontalAlignment: Text.AlignLeft
            }
        }
    }
}
