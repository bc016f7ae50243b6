import QtQuick
import Zarnivan
import Zarnivan.Kit as Kit

// The three pages of a new player's first level, over everything on the
// screen; the button shows the next page, and on the last one ends it.
Item {
    id: tut

    property var session
    property real vw
    property real vh

    readonly property real pw: Math.min(vw - 48, 560)
    readonly property real ph: Math.max(260, Math.min(340, 0.32 * vh))

    objectName: "tutorial"
    width: vw
    height: vh

    Rectangle {
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.75)
        MouseArea { anchors.fill: parent }
    }

    Rectangle {
        x: (tut.vw - tut.pw) / 2
        y: (tut.vh - tut.ph) / 2
        width: tut.pw
        height: tut.ph
        radius: 22
        color: "#2c3350"

        Kit.Label {
            objectName: "tutorial_text"
            x: 20
            y: 24
            width: tut.pw - 40
            height: tut.ph - 24 - 84 - 12
            text: tut.session.tutorial_text
            bold: false
            size: Math.floor(Math.max(18, Math.min(28, 0.023 * tut.vh)))
            wrapMode: Text.WordWrap
            fontSizeMode: Text.Fit
            minimumPixelSize: 11
            verticalAlignment: Text.AlignTop
        }

        Kit.Button {
            objectName: "tutorial_button"
            text: I18n.t("tutorial_ok")
            size: Math.floor(Math.max(16, Math.min(24, 0.02 * tut.vh)))
            minsize: Qt.size(tut.pw / 2, 60)
            bg: UI.accent()
            x: (tut.pw - width) / 2
            y: tut.ph - 84
            onActivated: tut.session.tutorial_next()
        }
    }
}
