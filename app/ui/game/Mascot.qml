import QtQuick
import Zarnivan
import Zarnivan.Kit as Kit

// The mascot at the lower left corner of the proverb panel, bobbing for
// ever, with its speech bubble. The bubble stands above the mascot and, when
// that would reach the band a floating word label rises through, higher
// still, so the two never cover each other. Without a portrait there is no
// mascot and no bubble. Touches pass through.
Item {
    id: root

    property string source_url
    property real vw
    property real vh
    property var m
    property Item bubble: null

    readonly property real h: Math.max(56, Math.min(104, vh * 0.085))
    readonly property real base_x: m.margin - 2
    readonly property real base_y: m.proverb_y + m.proverb_h - h + 6
    readonly property int f: Math.floor(Math.max(13, Math.min(20, vh * 0.017)))
    // The highest point of a floating label (the effects layer's formula).
    readonly property int float_f: Math.floor(Math.max(20, Math.min(32, 0.026 * vh)))
    readonly property real float_highest: m.wheel_cy - m.wheel_d / 2 - m.preview_h - 2.2 * float_f - 2.4 * float_f
    readonly property real bubble_y: Math.max(m.top_h, Math.min(base_y - 2 * f, float_highest - 2.4 * f - 6))
    property real bob: 0

    function say(text) {
        if (!figure.visible)
            return
        if (bubble)
            bubble.destroy()
        const w = Math.min(UI.text_width(text, f, true) + 2.2 * f, 0.6 * vw)
        bubble = bubble_maker.createObject(root, {
            text: text, x: base_x + 0.7 * figure.width, y: bubble_y, width: w, height: 2.4 * f
        })
    }

    function clear() {
        if (bubble)
            bubble.destroy()
        bubble = null
    }

    width: vw
    height: vh

    Image {
        id: figure
        objectName: "mascot"
        visible: root.source_url !== "" && status !== Image.Error
        source: root.source_url
        x: root.base_x
        y: root.base_y - root.bob
        width: 0.8 * root.h
        height: root.h
        fillMode: Image.PreserveAspectFit
        sourceSize.height: root.h
        smooth: true
    }

    SequentialAnimation on bob {
        running: figure.visible
        loops: Animation.Infinite
        NumberAnimation { from: 0; to: 4; duration: 1800; easing.type: Easing.InOutSine }
        NumberAnimation { from: 4; to: 0; duration: 1800; easing.type: Easing.InOutSine }
    }

    Component {
        id: bubble_maker

        Rectangle {
            id: bubble
            property alias text: line.text
            objectName: "bubble"
            radius: 12
            color: "#2b3350"
            opacity: 0

            Kit.Label {
                id: line
                anchors.fill: parent
                anchors.leftMargin: root.f * 0.5
                anchors.rightMargin: root.f * 0.5
                bold: false
                size: root.f
                wrapMode: Text.WordWrap
                fontSizeMode: Text.Fit
                minimumPixelSize: 11
            }

            SequentialAnimation {
                running: true
                NumberAnimation { target: bubble; property: "opacity"; to: 1; duration: 150 }
                PauseAnimation { duration: 2400 }
                NumberAnimation { target: bubble; property: "opacity"; to: 0; duration: 300 }
                ScriptAction { script: bubble.destroy() }
            }
        }
    }
}
