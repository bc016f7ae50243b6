import QtQuick
import Zarnivan

// The themed screen backdrop behind the parent's content: the theme's
// vertical gradient, its seven seeded ornaments and, when `blobs` is above
// zero, that many drifting shapes. Touches pass through all of it.
Item {
    id: root

    property int blobs: 0

    objectName: "backdrop"
    readonly property var ends: UI.backdrop()
    readonly property var ornaments: UI.ornaments()
    readonly property var shapes: blobs > 0 ? UI.blobs(blobs) : []

    anchors.fill: parent
    z: -1

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0.0; color: root.ends.top }
            GradientStop { position: 1.0; color: root.ends.bottom }
        }
    }

    Repeater {
        model: root.ornaments

        Label {
            required property var modelData
            x: modelData.x
            y: modelData.y
            text: UI.ORNAMENT
            size: modelData.font_size
            color: modelData.colour
        }
    }

    Repeater {
        model: root.shapes

        Rectangle {
            id: blob
            required property var modelData
            x: modelData.x
            y: modelData.y
            width: modelData.side
            height: modelData.side
            radius: 999
            color: modelData.colour

            SequentialAnimation {
                running: true
                loops: Animation.Infinite

                ParallelAnimation {
                    NumberAnimation {
                        target: blob; property: "x"; to: blob.modelData.x + blob.modelData.dx
                        duration: blob.modelData.out_ms; easing.type: Easing.InOutSine
                    }
                    NumberAnimation {
                        target: blob; property: "y"; to: blob.modelData.y + blob.modelData.dy
                        duration: blob.modelData.out_ms; easing.type: Easing.InOutSine
                    }
                }
                ParallelAnimation {
                    NumberAnimation {
                        target: blob; property: "x"; to: blob.modelData.x
                        duration: blob.modelData.back_ms; easing.type: Easing.InOutSine
                    }
                    NumberAnimation {
                        target: blob; property: "y"; to: blob.modelData.y
                        duration: blob.modelData.back_ms; easing.type: Easing.InOutSine
                    }
                }
            }
        }
    }
}
