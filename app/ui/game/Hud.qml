import QtQuick
import Zarnivan
import Zarnivan.Kit as Kit

// The top bar: the mode's title, the HUD value at the left edge, the back
// button at the right edge (the other way round in English, which reads left
// to right), and under the title either the race's timer bar or the words
// found so far.
Item {
    id: hud

    property var session
    property real vw
    property real vh
    property var m

    signal back()

    readonly property int f: Math.floor(Math.max(16, Math.min(26, vh * 0.021)))
    readonly property real head_h: m.top_h * 0.62
    readonly property bool race: session.mode === "rush"
    readonly property bool mirrored: LayoutMirroring.enabled
    // A left edge as laid out right to left, turned for a mirrored layout.
    function place(x, w) { return mirrored ? vw - x - w : x }

    width: vw
    height: m.top_h

    Kit.Label {
        objectName: "hud_title"
        x: hud.vw * 0.22
        width: hud.vw * 0.56
        height: hud.head_h
        text: hud.session.title
        size: hud.f
        color: UI.accent()
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: 11
    }

    Kit.Label {
        objectName: "hud_value"
        x: hud.place(hud.m.margin, width)
        width: hud.vw * 0.22 - hud.m.margin
        height: hud.head_h
        text: hud.session.hud_value
        size: Math.floor(hud.f * 0.95)
        color: UI.GOLD
        horizontalAlignment: Text.AlignLeft
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: 11
    }

    // The arrow points the way back: right in Persian, left in English.
    Kit.Button {
        objectName: "back_button"
        icon_name: "back"
        accessible_name: I18n.t("back")
        icon_mirror: !hud.mirrored
        size: hud.f
        minsize: Qt.size(hud.m.top_h * 0.62, hud.m.top_h * 0.52)
        x: hud.place(hud.vw - hud.m.margin - width, width)
        y: (hud.head_h - height) / 2
        onActivated: hud.back()
    }

    Rectangle {
        id: bar
        objectName: "timer_bar"
        visible: hud.race
        x: 14
        y: hud.m.top_h * 0.66
        width: hud.vw - 28
        height: hud.m.top_h * 0.24
        radius: 8
        color: "#0f131e"
    }

    // The clock's fill keeps the end where reading starts and shrinks toward it.

    Rectangle {
        objectName: "timer_fill"
        visible: hud.race
        readonly property real p: hud.session.timer_fraction
        x: hud.mirrored ? bar.x : bar.x + bar.width * (1 - p)
        y: bar.y
        width: bar.width * p
        height: bar.height
        radius: 8
        color: hud.session.timer_low ? "#e0455a" : UI.accent()
    }

    Kit.Label {
        objectName: "hud_progress"
        visible: !hud.race
        x: 0
        y: hud.head_h - 4
        width: hud.vw
        height: hud.m.top_h - hud.head_h + 4
        text: hud.session.progress_text
        bold: false
        size: Math.floor(hud.f * 0.85)
        color: UI.MUTED
    }
}
