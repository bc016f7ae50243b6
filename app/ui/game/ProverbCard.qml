import QtQuick
import Zarnivan
import Zarnivan.Kit as Kit

// The proverb card over a dimmed board: the heading, the whole proverb, its
// meaning, and the buttons that lead on (next level or the day's result,
// sharing the proverb, the menu), in the active card frame.
Item {
    id: card

    property var session
    property string frame_colour
    property real vw
    property real vh
    // The level's picture as a URL, "" when it has none.
    property string picture

    readonly property real pw: Math.min(vw - 36, 560)
    readonly property real card_h: Math.max(420, Math.min(620, 0.62 * vh))
    readonly property int f: Math.floor(Math.max(18, Math.min(30, 0.024 * vh)))
    readonly property real button_h: Math.max(46, Math.min(64, 0.052 * vh))
    readonly property bool daily: session.card_daily
    // The picture stands above the card's own content and grows the card
    // upwards, as far as the screen leaves room; too little room, no picture.
    readonly property real picture_room: picture !== "" ? Math.min((pw - 40) * 9 / 16, vh - card_h - 48) : 0
    readonly property real picture_h: picture_room > 70 ? picture_room : 0

    // The share buttons' long texts get the largest size that fits inside the padding.
    function fitted(text, width) { return UI.fit_font_size(text, width - 30, Math.floor(f * 0.8), 9) }

    objectName: "proverb_card"
    Accessible.role: Accessible.Dialog
    Accessible.name: session.card_heading
    width: vw
    height: vh

    // Takes every touch: nothing below can be played.
    Rectangle {
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.72)
        MouseArea { anchors.fill: parent }
    }

    Rectangle {
        id: face
        x: (card.vw - card.pw) / 2
        y: (card.vh - card.card_h - card.picture_h) / 2
        width: card.pw
        height: card.card_h + card.picture_h
        radius: 24
        color: "#2c3350"

        Rectangle {
            anchors.fill: parent
            radius: 24
            color: "transparent"
            border.width: 3
            border.color: card.frame_colour !== "" ? card.frame_colour : UI.GOLD
        }

        Image {
            objectName: "card_picture"
            visible: card.picture_h > 0
            x: 20
            y: 16
            width: card.pw - 40
            height: card.picture_h - 8
            source: visible ? card.picture : ""
            fillMode: Image.PreserveAspectFit
            sourceSize.width: width
            sourceSize.height: height
            smooth: true
        }

        Column {
            x: 20
            y: card.picture_h + 0.05 * card.card_h
            width: card.pw - 40
            spacing: 0.015 * card.card_h

            Kit.Label {
                objectName: "card_heading"
                width: parent.width
                height: 1.6 * card.f
                text: card.session.card_heading
                size: card.f
                color: UI.GOLD
                fontSizeMode: Text.HorizontalFit
                minimumPointSize: 10
            }
            Kit.Label {
                objectName: "card_text"
                width: parent.width
                height: 0.26 * card.card_h
                text: card.session.card_text
                size: Math.floor(1.15 * card.f)
                wrapMode: Text.WordWrap
                fontSizeMode: Text.Fit
                minimumPointSize: 10
            }
            Kit.Label {
                width: parent.width
                height: 1.5 * Math.floor(0.85 * card.f)
                text: I18n.t("masal_meaning")
                size: Math.floor(0.85 * card.f)
                color: UI.accent()
            }
            Kit.Label {
                objectName: "card_meaning"
                width: parent.width
                height: 0.22 * card.card_h
                text: card.session.card_meaning
                bold: false
                size: Math.floor(0.92 * card.f)
                wrapMode: Text.WordWrap
                fontSizeMode: Text.Fit
                minimumPointSize: 9
            }
        }

        // Right to left: the button that leads on stands on the right.
        Row {
            x: (card.pw - width) / 2
            y: card.picture_h + card.card_h - 2.5 * card.button_h - 20
            layoutDirection: Qt.RightToLeft
            spacing: 12

            Kit.Button {
                objectName: card.daily ? "share_result_button" : "next_button"
                text: card.daily ? "📤 " + I18n.t("share_result") : "▶"
                size: card.daily ? card.fitted(text, 0.44 * card.pw) : card.f
                minsize: Qt.size(0.44 * card.pw, card.button_h)
                bg: card.daily ? "#3a6a48" : UI.accent()
                onActivated: card.daily ? card.session.share_result() : card.session.next_level()
            }
            Kit.Button {
                objectName: "share_masal_button"
                text: "📜 " + I18n.t("share_masal")
                size: card.fitted(text, 0.44 * card.pw)
                minsize: Qt.size(0.44 * card.pw, card.button_h)
                bg: "#6b4f9e"
                onActivated: card.session.share_masal()
            }
        }

        Kit.Button {
            objectName: "card_menu_button"
            text: I18n.t("menu")
            size: Math.floor(card.f * 0.8)
            minsize: Qt.size(card.pw / 2, 0.9 * card.button_h)
            x: (card.pw - width) / 2
            y: card.picture_h + card.card_h - 2.5 * card.button_h - 20 + card.button_h + 12
            onActivated: card.session.go_menu()
        }
    }
}
