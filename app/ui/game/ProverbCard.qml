import QtQuick
import Zarnivan
import Zarnivan.Kit as Kit

// The proverb card over a dimmed board: the heading, the whole proverb, its
// meaning, and the buttons that lead on (next level or the day's result,
// sharing the proverb, the menu), in the active card frame. The two upper
// buttons share one size and one text size: side by side when both texts
// fit there at the kit's smallest size or more, one above the other
// otherwise. The proverb and its meaning take the room left above them,
// their text made smaller to fit.
Item {
    id: card

    property var session
    property string frame_colour
    property real vw
    property real vh
    // The level's picture as a URL, "" when it has none.
    property string picture

    readonly property real pw: Math.min(vw - 36, 560)
    readonly property real card_h: Math.min(vh - 24, Math.max(420, Math.min(620, 0.62 * vh)))
    readonly property int f: Math.floor(Math.max(18, Math.min(30, 0.024 * vh)))
    readonly property real button_h: Math.max(46, Math.min(64, 0.052 * vh))
    readonly property bool daily: session.card_daily
    readonly property real pad: 20
    readonly property real gap: 10
    // The picture stands above the card's own content and grows the card
    // upwards, as far as the screen leaves room; too little room, no picture.
    readonly property real picture_room: picture !== "" ? Math.min((pw - 40) * 9 / 16, vh - card_h - 48) : 0
    readonly property real picture_h: picture_room > 70 ? picture_room : 0

    // The leading button's text (none for the next level's arrow) and the proverb's share text.
    readonly property string lead_text: daily ? "📤 " + I18n.t("share_result") : ""
    readonly property string share_text: "📜 " + I18n.t("share_masal")
    readonly property real inner_w: pw - 2 * pad
    readonly property real half_w: (inner_w - 12) / 2
    // A button's text has 14 of padding each side, and a little to spare.
    function text_room(w) { return w - 32 }
    function fitted(text, w) { return text === "" ? 99 : UI.fit_font_size(text, text_room(w), Math.floor(f * 0.8), 11) }
    function fits(text, size, w) { return text === "" || UI.text_width(text, size, true) <= text_room(w) }
    readonly property int paired_size: Math.min(fitted(lead_text, half_w), fitted(share_text, half_w))
    readonly property bool side_by_side: fits(lead_text, paired_size, half_w) && fits(share_text, paired_size, half_w)
    readonly property real share_w: side_by_side ? half_w : inner_w
    readonly property int share_size: side_by_side ? paired_size
                                                   : Math.min(fitted(lead_text, inner_w), fitted(share_text, inner_w))
    // From the card's bottom up: the menu button, then one or two rows.
    readonly property real menu_y: picture_h + card_h - pad - 0.9 * button_h
    readonly property real buttons_y: menu_y - gap - (side_by_side ? button_h : 2 * button_h + gap)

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
            id: words
            readonly property real heading_h: 1.6 * card.f
            readonly property real meaning_heading_h: 1.7 * Math.floor(0.85 * card.f)
            readonly property real room: card.buttons_y - y - card.gap - heading_h - meaning_heading_h - 3 * spacing
            x: card.pad
            y: card.picture_h + 0.04 * card.card_h
            width: card.inner_w
            spacing: 0.012 * card.card_h

            Kit.Label {
                objectName: "card_heading"
                width: parent.width
                height: words.heading_h
                text: card.session.card_heading
                size: card.f
                color: UI.GOLD
                fontSizeMode: Text.Fit
                minimumPixelSize: 11
            }
            Kit.Label {
                objectName: "card_text"
                width: parent.width
                height: 0.55 * words.room
                text: card.session.card_text
                size: Math.floor(1.15 * card.f)
                wrapMode: Text.WordWrap
                fontSizeMode: Text.Fit
                minimumPixelSize: 11
            }
            Kit.Label {
                width: parent.width
                height: words.meaning_heading_h
                text: I18n.t("masal_meaning")
                size: Math.floor(0.85 * card.f)
                color: UI.accent()
                fontSizeMode: Text.Fit
            }
            Kit.Label {
                objectName: "card_meaning"
                width: parent.width
                height: 0.45 * words.room
                text: card.session.card_meaning
                bold: false
                size: Math.floor(0.92 * card.f)
                wrapMode: Text.WordWrap
                fontSizeMode: Text.Fit
                minimumPixelSize: 11
            }
        }

        // Reading order: the button that leads on comes first (on the right
        // in Persian, on the left in English), or above when stacked.
        Flow {
            x: card.pad
            y: card.buttons_y
            width: card.inner_w
            flow: Flow.LeftToRight
            layoutDirection: Qt.RightToLeft
            spacing: card.side_by_side ? 12 : card.gap

            Kit.Button {
                objectName: card.daily ? "share_result_button" : "next_button"
                text: card.lead_text
                icon_name: card.daily ? "" : "play"
                // The arrow leads on along the Journey.
                accessible_name: card.daily ? text : I18n.t("play")
                icon_mirror: !LayoutMirroring.enabled
                size: card.daily ? card.share_size : card.f
                minsize: Qt.size(card.share_w, card.button_h)
                bg: card.daily ? "#3a6a48" : UI.accent()
                onActivated: card.daily ? card.session.share_result() : card.session.next_level()
            }
            Kit.Button {
                objectName: "share_masal_button"
                text: card.share_text
                size: card.share_size
                minsize: Qt.size(card.share_w, card.button_h)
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
            y: card.menu_y
            onActivated: card.session.go_menu()
        }
    }
}
