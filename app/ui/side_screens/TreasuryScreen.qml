import QtQuick
import Zarnivan
import Zarnivan.Kit as Kit

// The proverb treasury: today's panel, the count, a row per catalogue level,
// the key button and, over everything, the treasury card. TreasuryModel
// decides; this file lays out and animates.
Item {
    id: screen

    property var shell
    property var record: ({})
    property var model

    readonly property real vw: width
    readonly property real vh: height
    readonly property real margin: clamp(vw * 0.045, 12, 32)
    readonly property real line_h: clamp(vh * 0.045, 32, 60)
    readonly property real button_h: clamp(vh * 0.06, 40, 76)
    readonly property var palette: UI.theme()

    function clamp(v, lo, hi) { return Math.max(lo, Math.min(hi, v)) }
    function relayout() { model.relayout() }
    function on_back() { return model.on_back() }

    Kit.Backdrop { blobs: 4 }

    Column {
        id: page
        x: screen.margin
        y: screen.margin * 0.7
        width: screen.vw - 2 * screen.margin
        spacing: screen.clamp(screen.vh * 0.012, 6, 16)

        SideTitle { width: page.width; height: screen.line_h * 1.2; text: screen.model.title }

        Kit.Panel {
            id: today
            width: page.width
            height: today_col.height + 24
            color: screen.palette.panel
            Column {
                id: today_col
                x: 12; y: 12
                width: parent.width - 24
                spacing: 8
                Kit.Label {
                    visible: screen.model.today_collected
                    width: parent.width
                    text: screen.model.today_heading
                    color: UI.GOLD
                    size: screen.line_h * 0.42
                }
                Kit.Label {
                    width: parent.width
                    text: screen.model.today_collected ? screen.model.today_text : screen.model.locked_text
                    color: screen.model.today_collected ? "white" : UI.MUTED
                    bold: screen.model.today_collected
                    size: screen.line_h * 0.36
                    wrapMode: screen.model.today_collected ? Text.NoWrap : Text.WordWrap
                    elide: screen.model.today_collected ? Text.ElideRight : Text.ElideNone
                    readonly property bool may_elide: true
                }
                SideButton {
                    objectName: "today_button"
                    width: parent.width
                    button_height: screen.button_h * 0.85
                    text: screen.model.today_collected ? screen.model.today_button : screen.model.daily_button
                    bg: screen.palette.accent
                    onActivated: screen.model.today_collected ? screen.model.press_today() : screen.model.press_daily()
                }
            }
        }

        Kit.Label {
            width: page.width
            height: screen.line_h * 0.8
            text: screen.model.count_text
            color: UI.GOLD
            size: screen.line_h * 0.4
        }

        ListView {
            id: rows
            objectName: "treasury_rows"
            width: page.width
            height: screen.vh - y - page.y - screen.margin
                    - (screen.model.key_shown ? screen.button_h + page.spacing : 0) - screen.button_h - page.spacing
            clip: true
            spacing: 6
            flickableDirection: Flickable.VerticalFlick
            boundsBehavior: Flickable.StopAtBounds
            model: screen.model.rows
            delegate: Rectangle {
                required property var modelData
                required property int index
                width: rows.width
                height: screen.line_h
                radius: 10
                color: modelData.open ? Qt.lighter(screen.palette.panel, 1.35) : "#1a1d28"
                activeFocusOnTab: modelData.open
                Keys.onReturnPressed: screen.model.press_row(index)
                Keys.onEnterPressed: screen.model.press_row(index)
                Accessible.role: Accessible.Button
                Accessible.name: modelData.text
                Accessible.onPressAction: if (modelData.open) screen.model.press_row(index)
                border.width: activeFocus ? 3 : 0
                border.color: "white"
                Kit.Label {
                    anchors.fill: parent
                    anchors.leftMargin: 10
                    anchors.rightMargin: 10
                    text: modelData.text
                    bold: modelData.open
                    color: modelData.open ? "white" : UI.MUTED
                    size: screen.line_h * 0.34
                    horizontalAlignment: Text.AlignRight
                    // A long row is cut at its end; the card shows it whole.
                    elide: Text.ElideRight
                    readonly property bool may_elide: true
                }
                MouseArea {
                    anchors.fill: parent
                    enabled: modelData.open
                    onClicked: screen.model.press_row(index)
                }
            }
        }

        SideButton {
            objectName: "key_button"
            visible: screen.model.key_shown
            width: page.width
            button_height: screen.button_h
            text: screen.model.key_text
            bg: screen.model.key_color
            onActivated: screen.model.press_key()
        }

        SideButton {
            objectName: "back_button"
            width: page.width
            button_height: screen.button_h
            text: screen.model.back_text
            onActivated: screen.model.press_back()
        }
    }

    // The treasury card over the whole screen; its backdrop takes every tap.
    Item {
        id: layer
        objectName: "card_layer"
        anchors.fill: parent
        z: 10
        visible: screen.model.card_open

        Rectangle {
            anchors.fill: parent
            color: Qt.rgba(0.04, 0.03, 0.09, 0.93)
            MouseArea { anchors.fill: parent }
        }

        Item {
            id: card
            readonly property var info: screen.model.card
            readonly property color frame: info.frame_color ? info.frame_color : UI.GOLD
            width: screen.vw - 2 * screen.margin
            height: card_col.height + 64
            anchors.horizontalCenter: parent.horizontalCenter
            y: Math.max(screen.margin, (screen.vh - height - 2 * screen.button_h - 24) / 2)
            transformOrigin: Item.Center

            Rectangle {
                anchors.fill: parent
                radius: 24
                color: screen.palette.panel
                border.width: 3
                border.color: Qt.rgba(card.frame.r, card.frame.g, card.frame.b, 0.85)
            }
            Rectangle {
                anchors.fill: parent
                anchors.margins: 8
                radius: 16
                color: "transparent"
                border.width: 2
                border.color: Qt.rgba(card.frame.r, card.frame.g, card.frame.b, 0.4)
            }
            Repeater {
                model: 4
                Kit.Label {
                    required property int index
                    x: index % 2 === 0 ? 14 : card.width - width - 14
                    y: index < 2 ? 12 : card.height - height - 12
                    text: UI.ORNAMENT
                    color: UI.GOLD
                    opacity: 0.7
                    size: screen.line_h * 0.42
                }
            }

            Column {
                id: card_col
                x: 32; y: 32
                width: card.width - 64
                spacing: 10
                // The proverb's picture, kept small enough that the card still fits the screen.
                Image {
                    objectName: "card_picture"
                    visible: source != ""
                    width: parent.width
                    height: visible ? Math.min(width * 9 / 16, screen.vh * 0.26) : 0
                    source: card.info.picture || ""
                    fillMode: Image.PreserveAspectFit
                    sourceSize.width: width
                    sourceSize.height: height
                    smooth: true
                }
                Kit.Label { width: parent.width; text: card.info.heading || ""; color: UI.GOLD; size: screen.line_h * 0.46 }
                Kit.Label {
                    width: parent.width
                    text: card.info.date || ""
                    color: UI.GOLD
                    opacity: 0.75
                    bold: false
                    size: screen.line_h * 0.32
                    wrapMode: Text.WordWrap
                }
                Kit.Label {
                    width: parent.width
                    text: card.info.text || ""
                    size: screen.line_h * 0.44
                    wrapMode: Text.WordWrap
                }
                Kit.Label {
                    width: parent.width
                    text: card.info.meaning_heading || ""
                    color: screen.palette.accent
                    size: screen.line_h * 0.36
                }
                Kit.Label {
                    width: parent.width
                    text: card.info.meaning || ""
                    bold: false
                    color: "#e8e8f0"
                    size: screen.line_h * 0.32
                    wrapMode: Text.WordWrap
                }
            }
        }

        Column {
            anchors.top: card.bottom
            anchors.topMargin: 12
            x: screen.margin
            width: screen.vw - 2 * screen.margin
            spacing: 8
            SideButton {
                objectName: "share_button"
                width: parent.width
                button_height: screen.button_h
                text: card.info.share_text || ""
                bg: "#2e7d5b"
                onActivated: screen.model.press_share()
            }
            SideButton {
                objectName: "close_button"
                width: parent.width
                button_height: screen.button_h
                text: card.info.close_text || ""
                onActivated: screen.model.close_card()
            }
        }

        ParallelAnimation {
            id: entry
            NumberAnimation { target: card; property: "scale"; from: 0.7; to: 1.0; duration: 300; easing.type: Easing.OutBack }
            NumberAnimation { target: card; property: "opacity"; from: 0.0; to: 1.0; duration: 250 }
        }

        Item { id: toasts; anchors.fill: parent }
        Component { id: toast_maker; SideToast {} }
    }

    Connections {
        target: screen.model
        function onCard_opened() { entry.restart() }
        // A closed card takes its toast with it.
        function onCard_changed() {
            if (!screen.model.card_open)
                for (let i = toasts.children.length - 1; i >= 0; --i)
                    toasts.children[i].destroy()
        }
        function onToast(text, color, seconds) {
            toast_maker.createObject(toasts, { message: text, ink: color, seconds: seconds, fade: 0.3, boxed: true })
        }
    }

    Component.onCompleted: if (model.card_open) entry.restart()
}
