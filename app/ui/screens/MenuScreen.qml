import QtQuick
import Zarnivan

// The hub: the player's counters, today's proverb with the mascot, the
// Journey strip and a button for every other place. What it shows and where
// each control leads come from the MenuModel; this file only lays them out,
// sizes following the window.
Item {
    id: screen

    property var shell
    property var record: ({})
    property var model

    readonly property real vw: width
    readonly property real vh: height
    readonly property var palette: UI.theme()
    readonly property color ink: palette.ink ? palette.ink : UI.GOLD
    readonly property real margin: clamp(vw * 0.045, 12, 32)

    function clamp(v, lo, hi) { return Math.max(lo, Math.min(hi, v)) }
    function relayout() { model.refresh() }
    function on_back() { return false }

    // Heights of the blocks, top to bottom; what is left over is shared out
    // between them as gaps.
    readonly property real header_h: clamp(vh * 0.055, 40, 68)
    readonly property real chips_h: clamp(vh * 0.04, 28, 50)
    readonly property real card_h: clamp(vh * 0.26, 168, 360)
    readonly property real overhang: card_h * 0.16
    readonly property real strip_h: clamp(vh * 0.165, 104, 220)
    readonly property real modes_h: clamp(vh * 0.075, 48, 100)
    readonly property real dock_h: clamp(vh * 0.068, 44, 92)
    readonly property real gap: Math.max(8, (vh - margin * 1.4 - header_h - chips_h - overhang - card_h
                                             - strip_h - modes_h - dock_h) / 6)

    // The theme's gradient with its faint ornaments.
    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0.0; color: UI.backdrop().top }
            GradientStop { position: 1.0; color: UI.backdrop().bottom }
        }
    }
    Repeater {
        model: UI.ornaments()
        Text {
            required property var modelData
            x: modelData.x
            y: modelData.y
            text: UI.ORNAMENT
            font.pixelSize: modelData.size
            font.bold: true
            color: modelData.color
        }
    }

    component Icon: Image {
        property string name
        source: UI.icon_url(name)
        fillMode: Image.PreserveAspectFit
        sourceSize.width: width
        sourceSize.height: height
        smooth: true
    }

    // A rounded button with an icon chip at its right end and a fitted text.
    component IconButton: Rectangle {
        id: button
        property string icon
        property string text
        property color tint: UI.accent()
        property color fill: "#232a3d"
        property color ink_color: "white"
        signal pressed()
        readonly property real pad: height * 0.16
        readonly property real chip: height - 2 * pad
        readonly property bool with_icon: icon !== "" && UI.has_icon(icon)
        radius: Math.floor(Math.min(height * 0.32, 20))
        color: area.pressed || area.containsMouse ? Qt.lighter(fill, 1.25) : fill
        border.width: 2
        border.color: area.pressed || area.containsMouse ? tint : Qt.lighter(fill, 1.3)
        Rectangle {
            visible: button.with_icon
            width: button.chip
            height: button.chip
            x: button.width - button.chip - button.pad
            y: button.pad
            radius: Math.floor(button.chip * 0.3)
            color: Qt.rgba(0.05, 0.07, 0.12, 0.55)
            Icon {
                name: button.icon
                anchors.centerIn: parent
                width: button.chip * 0.62
                height: width
            }
        }
        Text {
            visible: button.text !== ""
            x: button.pad
            width: button.width - (button.with_icon ? button.chip + 2.4 * button.pad : 2 * button.pad) - button.pad
            height: button.height
            text: button.text
            color: button.ink_color
            font.bold: true
            font.pixelSize: Math.floor(button.height * 0.34)
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 11
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            wrapMode: Text.WordWrap
            maximumLineCount: 2
        }
        MouseArea {
            id: area
            anchors.fill: parent
            hoverEnabled: true
            onClicked: button.pressed()
        }
    }

    // An icon and a number; it does nothing when pressed.
    component Chip: Rectangle {
        id: chip
        property string icon
        property string value
        property color value_color: "white"
        radius: height / 2
        color: "#59000000"
        border.width: 1
        border.color: "#26ffffff"
        Icon {
            id: chip_icon
            name: chip.icon
            width: chip.height * 0.62
            height: width
            anchors.verticalCenter: parent.verticalCenter
            anchors.right: parent.right
            anchors.rightMargin: chip.height * 0.22
        }
        Text {
            anchors.left: parent.left
            anchors.leftMargin: chip.height * 0.3
            anchors.right: chip_icon.left
            anchors.rightMargin: chip.height * 0.15
            height: parent.height
            text: chip.value
            color: chip.value_color
            font.bold: true
            font.pixelSize: Math.floor(chip.height * 0.56)
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 9
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
    }

    Column {
        id: page
        x: screen.margin
        y: screen.margin * 0.7
        width: screen.vw - 2 * screen.margin
        spacing: screen.gap

        // 1. Header: the title between the two icon buttons, the chips below.
        Item {
            width: page.width
            height: screen.header_h + screen.chips_h + screen.gap * 0.5

            IconButton {
                objectName: "settings_button"
                icon: "settings"
                x: 0
                width: screen.header_h
                height: screen.header_h
                onPressed: screen.model.press("settings")
            }
            IconButton {
                objectName: "account_button"
                icon: "heart"
                x: parent.width - width
                width: screen.header_h
                height: screen.header_h
                onPressed: screen.model.press("account")
            }
            Text {
                x: screen.header_h + 8
                width: parent.width - 2 * (screen.header_h + 8)
                height: screen.header_h
                text: screen.model.title
                color: screen.ink
                style: Text.Outline
                styleColor: "#1a1206"
                font.bold: true
                font.pixelSize: screen.clamp(screen.vh * 0.042, 24, 54)
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 14
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }

            // Three places, read from the right: coins, streak, rank. The rank's
            // place stays empty when there is none, so the others never move.
            Row {
                id: chips
                readonly property real chip_w: screen.clamp(page.width * 0.27, 86, 200)
                y: screen.header_h + screen.gap * 0.5
                anchors.horizontalCenter: parent.horizontalCenter
                layoutDirection: Qt.RightToLeft
                spacing: screen.clamp(page.width * 0.03, 6, 18)
                Chip {
                    objectName: "coins_chip"
                    icon: "coin"
                    value: screen.model.coins_text
                    value_color: UI.GOLD
                    width: chips.chip_w
                    height: screen.chips_h
                }
                Chip {
                    objectName: "streak_chip"
                    icon: "streak"
                    value: screen.model.streak_text
                    width: chips.chip_w
                    height: screen.chips_h
                }
                Item {
                    width: chips.chip_w
                    height: screen.chips_h
                    Chip {
                        objectName: "rank_chip"
                        anchors.fill: parent
                        visible: screen.model.has_rank
                        icon: "rank"
                        value: screen.model.rank_text
                    }
                }
            }
        }

        // 2. The day's card, with the mascot standing at its left edge.
        Item {
            id: card_box
            width: page.width
            height: screen.card_h + screen.overhang

            Rectangle {
                id: card
                y: screen.overhang
                width: parent.width
                height: screen.card_h
                radius: screen.clamp(screen.vh * 0.018, 12, 26)
                color: UI.panel_color()
                border.width: 1.5
                border.color: screen.ink
            }

            Image {
                id: mascot
                objectName: "mascot"
                readonly property real rest_y: 0
                visible: status === Image.Ready
                source: screen.model.portrait
                x: card.x + card.radius * 0.3
                y: rest_y
                height: screen.card_h * 0.98
                width: Math.min(height * 0.8, card.width * 0.34)
                fillMode: Image.PreserveAspectFit
                horizontalAlignment: Image.AlignLeft
                verticalAlignment: Image.AlignTop
                sourceSize.height: height
                smooth: true
                SequentialAnimation on y {
                    running: mascot.visible
                    loops: Animation.Infinite
                    NumberAnimation { from: mascot.rest_y; to: mascot.rest_y - 6; duration: 1600; easing.type: Easing.InOutSine }
                    NumberAnimation { from: mascot.rest_y - 6; to: mascot.rest_y; duration: 1600; easing.type: Easing.InOutSine }
                }
            }

            // The card's texts and buttons, from the portrait's right side
            // (or the card's inner margin) to the card's inner margin.
            Item {
                id: card_inner
                readonly property real pad: screen.clamp(screen.vh * 0.016, 10, 24)
                x: (mascot.visible ? mascot.x + mascot.width : 0) + pad
                y: card.y + pad
                width: card.width - x - pad
                height: card.height - 2 * pad

                readonly property real line_h: screen.clamp(screen.vh * 0.028, 18, 38)
                readonly property real button_h: screen.clamp(screen.vh * 0.052, 36, 68)

                Item {
                    id: heading
                    width: parent.width
                    height: card_inner.line_h
                    Icon {
                        id: heading_icon
                        name: "daily"
                        anchors.right: parent.right
                        width: parent.height * 0.95
                        height: width
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    Text {
                        anchors.right: heading_icon.left
                        anchors.rightMargin: parent.height * 0.3
                        anchors.left: parent.left
                        height: parent.height
                        text: screen.model.daily_heading
                        color: UI.GOLD
                        font.bold: true
                        font.pixelSize: Math.floor(parent.height * 0.8)
                        fontSizeMode: Text.HorizontalFit
                        minimumPixelSize: 11
                        horizontalAlignment: Text.AlignRight
                        verticalAlignment: Text.AlignVCenter
                    }
                }
                Text {
                    id: date_line
                    anchors.top: heading.bottom
                    width: parent.width
                    text: screen.model.date_text
                    color: UI.MUTED
                    font.pixelSize: Math.floor(card_inner.line_h * 0.62)
                    horizontalAlignment: Text.AlignRight
                    elide: Text.ElideLeft
                }
                Text {
                    id: mascot_line
                    anchors.top: date_line.bottom
                    anchors.topMargin: card_inner.line_h * 0.2
                    anchors.bottom: actions.top
                    anchors.bottomMargin: card_inner.line_h * 0.2
                    width: parent.width
                    text: screen.model.mascot_line
                    color: "white"
                    font.pixelSize: Math.floor(card_inner.line_h * 0.68)
                    fontSizeMode: Text.VerticalFit
                    minimumPixelSize: 10
                    wrapMode: Text.WordWrap
                    horizontalAlignment: Text.AlignRight
                    verticalAlignment: Text.AlignVCenter
                    lineHeight: 1.1
                }

                // The call button first in reading order (right), the missions chip after it.
                Row {
                    id: actions
                    anchors.bottom: parent.bottom
                    width: parent.width
                    height: card_inner.button_h
                    layoutDirection: Qt.RightToLeft
                    spacing: card_inner.pad * 0.7
                    Item {
                        width: (actions.width - actions.spacing) * 0.56
                        height: actions.height
                        IconButton {
                            id: call
                            objectName: "call_button"
                            anchors.centerIn: parent
                            width: parent.width
                            height: parent.height
                            icon: "daily"
                            text: screen.model.call_text
                            fill: screen.model.today_done ? "#3a6a48" : UI.accent()
                            tint: "white"
                            onPressed: screen.model.press("call")
                            SequentialAnimation on scale {
                                running: !screen.model.today_done
                                loops: Animation.Infinite
                                NumberAnimation { from: 1.0; to: 1.04; duration: 800; easing.type: Easing.InOutSine }
                                NumberAnimation { from: 1.04; to: 1.0; duration: 800; easing.type: Easing.InOutSine }
                            }
                        }
                    }
                    IconButton {
                        objectName: "missions_button"
                        width: (actions.width - actions.spacing) * 0.44
                        height: actions.height
                        icon: "tasks"
                        text: screen.model.missions_text
                        onPressed: screen.model.press("tasks")
                    }
                }
            }
        }

        // 3. The Journey strip: one button over the whole band.
        Rectangle {
            id: strip
            objectName: "journey_strip"
            width: page.width
            height: screen.strip_h
            radius: screen.clamp(screen.vh * 0.016, 10, 24)
            color: strip_area.pressed ? "#66000000" : "#4d000000"
            border.width: 1
            border.color: "#1affffff"

            readonly property real pad: screen.clamp(screen.vh * 0.012, 8, 18)
            readonly property real medal_d: Math.min(screen.clamp(screen.vh * 0.058, 34, 76),
                                                     (width - 2 * pad) / 6.2)

            Text {
                id: strip_heading
                x: strip.pad
                y: strip.pad * 0.6
                width: strip.width - 2 * strip.pad
                text: screen.model.journey_heading
                color: "white"
                font.bold: true
                font.pixelSize: screen.clamp(screen.vh * 0.022, 14, 30)
                horizontalAlignment: Text.AlignRight
            }

            // Medal k = 0 is the rightmost: the last level done, then the one to play.
            Row {
                id: medals
                anchors.horizontalCenter: parent.horizontalCenter
                y: strip_heading.y + strip_heading.height + (strip.height - strip_heading.height - progress.height
                   - strip.pad * 1.4 - strip.medal_d) / 2
                layoutDirection: Qt.RightToLeft
                spacing: strip.medal_d * 0.32
                Repeater {
                    model: screen.model.medals
                    Rectangle {
                        required property var modelData
                        width: strip.medal_d
                        height: strip.medal_d
                        radius: width / 2
                        color: modelData.state === "current" ? UI.accent()
                             : modelData.state === "done" ? "#3a6a48" : "#59000000"
                        border.width: modelData.state === "later" ? 1 : 2
                        border.color: modelData.state === "later" ? "#33ffffff" : "#40ffffff"
                        Text {
                            anchors.fill: parent
                            text: modelData.number
                            color: modelData.state === "later" ? UI.MUTED : "white"
                            font.bold: true
                            font.pixelSize: Math.floor(parent.height * (modelData.small ? 0.34 : 0.44))
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                        }
                        SequentialAnimation on scale {
                            running: modelData.state === "current"
                            loops: Animation.Infinite
                            NumberAnimation { from: 1.0; to: 1.1; duration: 700; easing.type: Easing.InOutSine }
                            NumberAnimation { from: 1.1; to: 1.0; duration: 700; easing.type: Easing.InOutSine }
                        }
                    }
                }
            }

            Text {
                id: progress
                anchors.bottom: parent.bottom
                anchors.bottomMargin: strip.pad * 0.8
                width: strip.width
                text: screen.model.journey_text
                color: UI.MUTED
                font.pixelSize: screen.clamp(screen.vh * 0.018, 12, 24)
                horizontalAlignment: Text.AlignHCenter
            }

            MouseArea {
                id: strip_area
                anchors.fill: parent
                onClicked: screen.model.press("journey")
            }
        }

        // 4. Modes: Race on the right, the treasury on the left.
        Row {
            width: page.width
            height: screen.modes_h
            layoutDirection: Qt.RightToLeft
            spacing: screen.clamp(page.width * 0.03, 8, 20)
            IconButton {
                objectName: "rush_button"
                width: (page.width - parent.spacing) / 2
                height: parent.height
                icon: "rush"
                text: screen.model.rush_text
                onPressed: screen.model.press("rush")
            }
            IconButton {
                objectName: "treasury_button"
                width: (page.width - parent.spacing) / 2
                height: parent.height
                icon: "fal"
                text: screen.model.treasury_text
                onPressed: screen.model.press("treasury")
            }
        }

        // 5. The dock, left to right: board, shop, records.
        Row {
            width: page.width
            height: screen.dock_h
            layoutDirection: Qt.LeftToRight
            spacing: screen.clamp(page.width * 0.025, 6, 16)
            readonly property real button_w: (page.width - 2 * spacing) / 3
            IconButton {
                objectName: "board_button"
                width: parent.button_w
                height: parent.height
                icon: "board"
                text: screen.model.board_text
                onPressed: screen.model.press("board")
            }
            IconButton {
                objectName: "shop_button"
                width: parent.button_w
                height: parent.height
                icon: "shop"
                text: screen.model.shop_text
                onPressed: screen.model.press("shop")
            }
            IconButton {
                objectName: "records_button"
                width: parent.button_w
                height: parent.height
                icon: "records"
                text: screen.model.records_text
                onPressed: screen.model.press("records")
            }
        }
    }
}
