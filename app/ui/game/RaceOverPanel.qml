import QtQuick
import Zarnivan
import Zarnivan.Kit as Kit

// The end of a race over a dimmed board, on a panel of its own so the texts
// never stand on the proverb's boxes: the title, the score, the best score
// with the final chain, and the buttons to race again or go to the menu.
Item {
    id: over

    property var session
    property real vw
    property real vh

    readonly property real cy: 0.22 * vh
    readonly property real panel_w: Math.min(vw - 32, 600)
    readonly property real line_w: panel_w - 32
    readonly property real line_x: (vw - line_w) / 2
    readonly property real retry_w: Math.max(200, Math.min(300, 0.5 * vw))
    function clamp(v, lo, hi) { return Math.max(lo, Math.min(hi, v)) }

    objectName: "race_over_panel"
    width: vw
    height: vh

    Rectangle {
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.72)
        MouseArea { anchors.fill: parent }
    }

    Rectangle {
        objectName: "over_face"
        x: (over.vw - over.panel_w) / 2
        y: title.y - 20
        width: over.panel_w
        height: menu.y + menu.height + 24 - y
        radius: 24
        color: "#2c3350"
        border.width: 2
        border.color: Qt.rgba(1, 1, 1, 0.12)
    }

    Kit.Label {
        id: title
        objectName: "over_title"
        readonly property int f: Math.floor(over.clamp(0.045 * over.vh, 34, 60))
        x: over.line_x
        y: over.cy - 0.85 * f
        width: over.line_w
        height: 1.7 * f
        text: over.session.over_title
        size: f
        fontSizeMode: Text.Fit
        minimumPixelSize: 11
    }

    Kit.Label {
        objectName: "over_score"
        readonly property int f: Math.floor(over.clamp(0.065 * over.vh, 50, 88))
        x: over.line_x
        y: over.cy + 80 - 0.35 * f
        width: over.line_w
        height: 1.7 * f
        text: over.session.over_score
        size: f
        color: UI.GOLD
    }

    Kit.Label {
        objectName: "over_line"
        readonly property int f: Math.floor(over.clamp(0.023 * over.vh, 18, 30))
        x: over.line_x
        y: over.cy + 185
        width: over.line_w
        height: 1.6 * f
        text: over.session.over_line
        bold: false
        size: f
        fontSizeMode: Text.Fit
        minimumPixelSize: 11
        color: UI.MUTED
    }

    Kit.Button {
        id: retry
        objectName: "retry_button"
        text: I18n.t("retry")
        size: Math.floor(over.clamp(0.028 * over.vh, 22, 36))
        minsize: Qt.size(over.retry_w, over.clamp(0.065 * over.vh, 56, 84))
        bg: UI.accent()
        x: (over.vw - width) / 2
        y: over.cy + 250
        onActivated: over.session.retry()
    }

    Kit.Button {
        id: menu
        objectName: "over_menu_button"
        text: I18n.t("menu")
        size: Math.floor(over.clamp(0.022 * over.vh, 17, 28))
        minsize: Qt.size(0.8 * over.retry_w, over.clamp(0.05 * over.vh, 44, 64))
        x: (over.vw - width) / 2
        y: retry.y + retry.height + 16
        onActivated: over.session.go_menu()
    }
}
