import QtQuick
import Zarnivan
import Zarnivan.Kit as Kit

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
    readonly property var theme: UI.theme()
    readonly property color ink: theme.ink ? theme.ink : UI.GOLD
    readonly property real margin: clamp(vw * 0.045, 12, 32)

    function clamp(v, lo, hi) { return Math.max(lo, Math.min(hi, v)) }
    // A left edge inside a box of width `box`, as laid out right to left,
    // turned round when the layout is mirrored (English).
    readonly property bool mirrored: LayoutMirroring.enabled
    function place(x, w, box) { return mirrored ? box - x - w : x }
    // Everything anew for the current window: the model's texts and the
    // backdrop's ornaments, which are placed for the window size.
    function relayout() {
        model.refresh()
        backdrop.active = false
        backdrop.active = true
    }
    function on_back() { return false }

    // Heights of the blocks, top to bottom; what is left over is shared out
    // between them as gaps.
    readonly property real header_h: clamp(vh * 0.055, 40, 68)
    readonly property real chips_h: clamp(vh * 0.04, 28, 50)
    readonly property real card_h: clamp(vh * 0.25, 160, 340)
    readonly property real overhang: card_h * 0.17
    readonly property real strip_h: clamp(vh * 0.165, 104, 220)
    readonly property real modes_h: clamp(vh * 0.075, 48, 100)
    readonly property real dock_h: clamp(vh * 0.068, 44, 92)
    readonly property real gap: Math.max(overhang * 0.5 + 6, (vh - margin * 1.4 - header_h - chips_h - card_h
                                             - strip_h - modes_h - dock_h) / 5)

    // The theme's gradient with its faint ornaments, no drifting shapes.
    Loader {
        id: backdrop
        anchors.fill: parent
        z: -1
        sourceComponent: Kit.Backdrop {}
    }

    // An icon and a number; it does nothing when pressed.
    component Chip: Rectangle {
        id: chip
        property string icon
        property string value
        property color value_color: "white"
        property color icon_color: "white"
        radius: height / 2
        color: "#59000000"
        border.width: 1
        border.color: "#26ffffff"
        Kit.Icon {
            id: chip_icon
            name: chip.icon
            size: chip.height * 0.62
            color: chip.icon_color
            anchors.verticalCenter: parent.verticalCenter
            anchors.right: parent.right
            anchors.rightMargin: chip.height * 0.22
        }
        // Its box comes from bindings, not anchors: anchors take hold only
        // once an item is complete, after the text has been laid out, and
        // the text would be fitted again for each that moved it.
        readonly property real icon_x: width - chip_icon.size - height * 0.22
        Text {
            readonly property real text_x: chip.height * 0.3
            x: screen.place(text_x, width, chip.width)
            width: chip.icon_x - chip.height * 0.15 - text_x
            height: parent.height
            text: chip.value
            color: chip.value_color
            font.bold: true
            font.pixelSize: Math.round(Math.floor(chip.height * 0.56) * UI.text_scale)
            // An empty text is not fitted: Qt would lay it out at sizes down
            // to the least, a font engine each (the rank chip until a rank comes).
            fontSizeMode: text === "" ? Text.FixedSize : Text.Fit
            minimumPixelSize: 11
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
    }

    Column {
        id: page
        // A window wider than a phone keeps the page at a phone's proportions.
        width: Math.min(screen.vw - 2 * screen.margin, screen.vh * 0.62)
        x: (screen.vw - width) / 2
        y: screen.margin * 0.7
        spacing: screen.gap

        // 1. Header: the title between the two icon buttons, the chips below.
        Item {
            width: page.width
            height: screen.header_h + screen.chips_h + screen.gap * 0.5

            // Declared in reading order, right to left, which is the Tab order.
            Kit.IconButton {
                objectName: "account_button"
                icon_name: "heart"
                accessible_name: I18n.t("account")
                x: screen.place(parent.width - width, width, parent.width)
                width: screen.header_h
                height: screen.header_h
                onActivated: screen.model.press("account")
            }
            Kit.IconButton {
                objectName: "settings_button"
                icon_name: "settings"
                accessible_name: I18n.t("settings")
                x: screen.place(0, width, parent.width)
                width: screen.header_h
                height: screen.header_h
                onActivated: screen.model.press("settings")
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
                // Fitted ahead, so that the Text's own fitting finds the size at once.
                font.pixelSize: Fonts.fit(text, width, height,
                                          Math.round(screen.clamp(screen.vh * 0.042, 24, 54) * UI.text_scale), 14)
                fontSizeMode: Text.Fit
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
                layoutDirection: UI.rows
                spacing: screen.clamp(page.width * 0.03, 6, 18)
                Chip {
                    objectName: "coins_chip"
                    icon: "coin"
                    value: screen.model.coins_text
                    value_color: UI.GOLD
                    icon_color: UI.GOLD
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
                        width: parent.width
                        height: parent.height
                        visible: screen.model.has_rank
                        icon: "rank"
                        value: screen.model.rank_text
                    }
                }
            }
        }

        // 2. The day's card: the mascot in its upper left reaching above the
        // top edge, the texts beside it, the two buttons along the bottom.
        Item {
            id: card_box
            width: page.width
            // The mascot reaches above the box into the gap over it.
            height: screen.card_h

            readonly property real pad: screen.clamp(screen.vh * 0.016, 10, 24)
            readonly property real line_h: screen.clamp(screen.vh * 0.028, 18, 38)
            readonly property real button_h: screen.clamp(screen.vh * 0.052, 36, 68)

            Rectangle {
                id: card
                width: parent.width
                height: screen.card_h
                radius: screen.clamp(screen.vh * 0.018, 12, 26)
                color: UI.panel_color()
                border.width: 1.5
                border.color: screen.ink
            }

            // Touches pass through it. The picture leaves a margin around the
            // figure (about 18% left and right, 13% above, 7% below); the
            // figure's feet stand just above the buttons.
            Image {
                id: mascot
                objectName: "mascot"
                // Counted as shown while it loads, so the texts beside it are
                // laid out once, at their width beside a picture that comes.
                readonly property bool shows: source != "" && status !== Image.Error
                readonly property real feet: actions.y - card_box.pad * 0.3
                readonly property real side: Math.min((feet - card.y + screen.overhang) / 0.8, card.width * 0.5)
                // The figure's inner edge, as laid out right to left.
                readonly property real figure_right: card.x + card_box.pad * 0.5 - side * 0.18 + side * 0.82
                property real bob: 0
                visible: status === Image.Ready
                source: screen.model.portrait
                x: screen.place(card.x + card_box.pad * 0.5 - side * 0.18, side, card_box.width)
                y: feet - side * 0.93 - bob
                width: side
                height: side
                fillMode: Image.PreserveAspectFit
                sourceSize.width: side
                sourceSize.height: side
                smooth: true
                SequentialAnimation on bob {
                    running: mascot.visible
                    loops: Animation.Infinite
                    NumberAnimation { from: 0; to: 6; duration: 1600; easing.type: Easing.InOutSine }
                    NumberAnimation { from: 6; to: 0; duration: 1600; easing.type: Easing.InOutSine }
                }
            }

            // Heading, date and the mascot's line, from the figure's right side
            // (or the card's inner margin) to the card's inner margin.
            Item {
                id: texts
                readonly property real start_x: (mascot.shows ? mascot.figure_right : 0) + card_box.pad
                x: screen.place(start_x, width, card_box.width)
                y: card.y + card_box.pad
                width: card.width - start_x - card_box.pad
                height: actions.y - card_box.pad * 0.5 - y

                Item {
                    id: heading
                    width: parent.width
                    height: card_box.line_h
                    Kit.Icon {
                        id: heading_icon
                        name: "daily"
                        color: UI.GOLD
                        anchors.right: parent.right
                        size: parent.height * 0.95
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    // Beside the icon; sized by bindings, as the chips' texts are.
                    Text {
                        x: screen.place(0, width, heading.width)
                        width: heading.width - heading_icon.size - heading.height * 0.3
                        height: parent.height
                        text: screen.model.daily_heading
                        color: UI.GOLD
                        font.bold: true
                        font.pixelSize: Fonts.fit(text, width, height,
                                                  Math.round(Math.floor(parent.height * 0.8) * UI.text_scale), 11)
                        fontSizeMode: Text.Fit
                        minimumPixelSize: 11
                        horizontalAlignment: Text.AlignRight
                        verticalAlignment: Text.AlignVCenter
                    }
                }
                // Declared before the date line it sits under, so the date is
                // laid out first and this text is fitted once, to its final height.
                Text {
                    id: mascot_line
                    anchors.top: date_line.bottom
                    anchors.topMargin: card_box.line_h * 0.2
                    anchors.bottom: parent.bottom
                    width: parent.width
                    text: screen.model.mascot_line
                    color: "white"
                    font.pixelSize: Math.round(Math.floor(card_box.line_h * 0.68) * UI.text_scale)
                    fontSizeMode: Text.VerticalFit
                    minimumPixelSize: 11
                    wrapMode: Text.WordWrap
                    horizontalAlignment: Text.AlignRight
                    verticalAlignment: Text.AlignVCenter
                    lineHeight: 1.1
                }
                Text {
                    id: date_line
                    anchors.top: heading.bottom
                    width: parent.width
                    text: screen.model.date_text
                    color: UI.MUTED
                    font.pixelSize: Math.round(Math.floor(card_box.line_h * 0.62) * UI.text_scale)
                    horizontalAlignment: Text.AlignRight
                    elide: Text.ElideRight
                }
            }

            // The call button first in reading order (right), the missions chip after it.
            Row {
                id: actions
                x: card.x + card_box.pad
                y: card.y + card.height - card_box.pad - height
                width: card.width - 2 * card_box.pad
                height: card_box.button_h
                layoutDirection: UI.rows
                spacing: card_box.pad * 0.7
                readonly property real half: (width - spacing) / 2
                Item {
                    width: actions.half
                    height: actions.height
                    // The pulse scales one picture of the button, its shadow
                    // and focus ring included: drawn in software, a scaled
                    // rounded face shows a seam where its end meets its middle.
                    Item {
                        id: pulse
                        readonly property real room: 8
                        x: -room
                        y: -room
                        width: parent.width + 2 * room
                        height: parent.height + 2 * room
                        layer.enabled: growing.running
                        layer.smooth: true
                        SequentialAnimation on scale {
                            id: growing
                            running: !screen.model.today_done
                            loops: Animation.Infinite
                            NumberAnimation { from: 1.0; to: 1.04; duration: 800; easing.type: Easing.InOutSine }
                            NumberAnimation { from: 1.04; to: 1.0; duration: 800; easing.type: Easing.InOutSine }
                        }
                        Kit.IconButton {
                            id: call
                            objectName: "call_button"
                            x: pulse.room
                            y: pulse.room
                            width: pulse.width - 2 * pulse.room
                            height: pulse.height - 2 * pulse.room
                            icon_name: "daily"
                            text: screen.model.call_text
                            bg: screen.model.today_done ? "#3a6a48" : UI.accent()
                            accent_col: "#ffffff"
                            onActivated: screen.model.press("call")
                        }
                    }
                }
                Kit.IconButton {
                    objectName: "missions_button"
                    width: actions.half
                    height: actions.height
                    icon_name: "tasks"
                    text: screen.model.missions_text
                    onActivated: screen.model.press("tasks")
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
            activeFocusOnTab: true
            Keys.onReturnPressed: screen.model.press("journey")
            Keys.onEnterPressed: screen.model.press("journey")
            Keys.onSpacePressed: screen.model.press("journey")
            Accessible.role: Accessible.Button
            Accessible.name: screen.model.journey_heading + " " + screen.model.journey_text
            Accessible.focusable: true
            Accessible.onPressAction: screen.model.press("journey")

            Rectangle {
                visible: strip.activeFocus
                anchors.fill: parent
                anchors.margins: -4
                radius: strip.radius + 4
                color: "transparent"
                border.width: 3
                border.color: "white"
            }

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
                font.pixelSize: Math.round(screen.clamp(screen.vh * 0.022, 14, 30) * UI.text_scale)
                horizontalAlignment: Text.AlignRight
            }

            // Medal k = 0 is the rightmost: the last level done, then the one to play.
            Row {
                id: medals
                anchors.horizontalCenter: parent.horizontalCenter
                y: strip_heading.y + strip_heading.height + (strip.height - strip_heading.height - progress.height
                   - strip.pad * 1.4 - strip.medal_d) / 2
                layoutDirection: UI.rows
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
                        // Grown as one picture, like the Daily button.
                        layer.enabled: modelData.state === "current"
                        layer.smooth: true
                        Text {
                            anchors.fill: parent
                            text: modelData.number
                            color: modelData.state === "later" ? UI.MUTED : "white"
                            font.bold: true
                            font.pixelSize: Math.round(Math.floor(parent.height * (modelData.small ? 0.34 : 0.44)) * UI.text_scale)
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
                font.pixelSize: Math.round(screen.clamp(screen.vh * 0.018, 12, 24) * UI.text_scale)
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
            id: modes
            width: page.width
            height: screen.modes_h
            layoutDirection: UI.rows
            spacing: screen.clamp(page.width * 0.03, 8, 20)
            readonly property int text_size: Math.min(rush_button.own_size, treasury_button.own_size)
            Kit.IconButton {
                id: rush_button
                objectName: "rush_button"
                text_size: modes.text_size
                width: (page.width - parent.spacing) / 2
                height: parent.height
                icon_name: "rush"
                text: screen.model.rush_text
                onActivated: screen.model.press("rush")
            }
            Kit.IconButton {
                id: treasury_button
                objectName: "treasury_button"
                text_size: modes.text_size
                width: (page.width - parent.spacing) / 2
                height: parent.height
                icon_name: "fal"
                text: screen.model.treasury_text
                onActivated: screen.model.press("treasury")
            }
        }

        // 5. The dock, left to right: board, shop, records (declared right to
        // left, the Tab order; turned round in English). The three share one
        // text size; when a text would wrap beside its icon, all three put the
        // icon above the text.
        Row {
            id: dock
            width: page.width
            height: screen.dock_h
            layoutDirection: UI.rows
            spacing: screen.clamp(page.width * 0.025, 6, 16)
            readonly property real button_w: (page.width - 2 * spacing) / 3
            readonly property bool stacked: board_button.wraps || shop_button.wraps || records_button.wraps
            readonly property int text_size: Math.min(board_button.own_size, shop_button.own_size,
                                                      records_button.own_size)
            Kit.IconButton {
                id: records_button
                objectName: "records_button"
                stacked: dock.stacked
                text_size: dock.text_size
                width: parent.button_w
                height: parent.height
                icon_name: "records"
                text: screen.model.records_text
                onActivated: screen.model.press("records")
            }
            Kit.IconButton {
                id: shop_button
                objectName: "shop_button"
                stacked: dock.stacked
                text_size: dock.text_size
                width: parent.button_w
                height: parent.height
                icon_name: "shop"
                text: screen.model.shop_text
                onActivated: screen.model.press("shop")
            }
            Kit.IconButton {
                id: board_button
                objectName: "board_button"
                stacked: dock.stacked
                text_size: dock.text_size
                width: parent.button_w
                height: parent.height
                icon_name: "board"
                text: screen.model.board_text
                onActivated: screen.model.press("board")
            }
        }
    }
}
