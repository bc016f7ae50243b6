import QtQuick
import QtQuick.Window
import Zarnivan

// The game's window: the theme's plain background, the one screen shown
// (made by the shell's screen factory inside `screen_host`) and its notices.
Window {
    id: root

    required property var shell

    width: 720
    height: 1280
    minimumWidth: 320
    // The menu's page fits without scrolling from this height on.
    minimumHeight: 560
    title: "زرنیوان"
    color: shell.bg_color

    // The music's energy ramp follows the frame clock on every screen.
    FrameAnimation {
        running: true
        onTriggered: Music.step(frameTime)
    }

    // English reads left to right: every screen's anchors, rows and
    // aligned texts turn around; Persian is laid out as written.
    Item {
        id: host
        objectName: "screen_host"
        anchors.fill: parent
        LayoutMirroring.enabled: I18n.locale === "en"
        LayoutMirroring.childrenInherit: true
    }

    onWidthChanged: shell.window_resized(width, height)
    onHeightChanged: shell.window_resized(width, height)
    onClosing: (close) => {
        close.accepted = false
        shell.close_requested()
    }
}
