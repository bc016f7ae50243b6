import QtQuick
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

    // A notice about the player's record, over every screen, until its time
    // runs out or it is tapped away.
    Rectangle {
        id: notice
        objectName: "notice"
        readonly property string text: Notices.current
        visible: text !== ""
        z: 1000
        anchors.horizontalCenter: parent.horizontalCenter
        y: Math.max(12, root.height * 0.03)
        width: Math.min(root.width * 0.92, 640)
        height: notice_text.implicitHeight + 24
        radius: 14
        color: "#ee1d2333"
        border.width: 2
        border.color: UI.GOLD
        onTextChanged: if (text !== "") shown_for.restart()
        Component.onCompleted: if (text !== "") shown_for.start()

        Text {
            id: notice_text
            x: 16
            width: parent.width - 32
            anchors.verticalCenter: parent.verticalCenter
            text: notice.text
            color: "white"
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignHCenter
            font.pixelSize: Math.max(14, Math.min(root.height * 0.022, 22))
        }
        MouseArea {
            anchors.fill: parent
            onClicked: Notices.dismiss()
        }
        Timer {
            id: shown_for
            interval: 6000
            onTriggered: Notices.dismiss()
        }
    }

    onWidthChanged: shell.window_resized(width, height)
    onHeightChanged: shell.window_resized(width, height)
    onClosing: (close) => {
        close.accepted = false
        shell.close_requested()
    }
}
