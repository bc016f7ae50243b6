import QtQuick
import Zarnivan
import Zarnivan.Kit as Kit

// Today's missions and the days gone by, each mission a bar with its fill,
// today's unfinished ones with a swap button. TasksModel decides.
Item {
    id: screen

    property var shell
    property var record: ({})
    property var model

    readonly property real vw: width
    readonly property real vh: height
    readonly property real margin: clamp(vw * 0.045, 12, 32)
    readonly property real line_h: clamp(vh * 0.042, 30, 56)
    readonly property real bar_h: clamp(vh * 0.05, 34, 64)
    readonly property real button_h: clamp(vh * 0.06, 40, 76)
    readonly property var palette: UI.theme()

    function clamp(v, lo, hi) { return Math.max(lo, Math.min(hi, v)) }
    function relayout() { model.relayout() }
    function on_back() { return model.on_back() }

    Kit.Backdrop { blobs: 3 }

    component DayCard: Rectangle {
        id: day
        property var info: ({})
        property bool today: false
        width: parent ? parent.width : 0
        height: day_col.height + 20
        radius: 16
        color: today ? Qt.lighter(screen.palette.panel, 1.25) : screen.palette.panel

        Column {
            id: day_col
            x: 10; y: 10
            width: day.width - 20
            spacing: 8
            Item {
                width: parent.width
                height: screen.line_h * 0.9
                Kit.Label {
                    anchors.right: parent.right
                    height: parent.height
                    text: day.info.heading || ""
                    color: day.today ? screen.palette.accent : "white"
                    size: screen.line_h * 0.42
                }
                Kit.Label {
                    anchors.left: parent.left
                    height: parent.height
                    text: day.info.count_text || ""
                    color: day.info.count_color || UI.MUTED
                    bold: false
                    size: screen.line_h * 0.32
                }
            }
            // A day without missions keeps the room of one row.
            Item {
                visible: !day.info.rows || day.info.rows.length === 0
                width: parent.width
                height: screen.bar_h
            }
            Repeater {
                model: day.info.rows || []
                Row {
                    id: row
                    required property var modelData
                    required property int index
                    width: day_col.width
                    height: screen.bar_h
                    spacing: 6
                    layoutDirection: Qt.RightToLeft

                    Rectangle {
                        id: bar
                        width: row.width - (swap.visible ? swap.width + row.spacing : 0)
                        height: row.height
                        radius: height / 2
                        color: "#14171f"
                        Rectangle {
                            visible: row.modelData.fraction > 0
                            anchors.right: parent.right
                            width: Math.max(height, parent.width * row.modelData.fraction)
                            height: parent.height
                            radius: height / 2
                            color: row.modelData.fill_color
                        }
                        Kit.Icon {
                            id: icon
                            anchors.right: parent.right
                            anchors.rightMargin: 6
                            anchors.verticalCenter: parent.verticalCenter
                            name: row.modelData.icon
                            size: parent.height * 0.7
                            color: row.modelData.icon_color
                        }
                        Kit.Label {
                            anchors.right: icon.left
                            anchors.rightMargin: 6
                            anchors.left: parent.left
                            anchors.leftMargin: 10
                            height: parent.height
                            text: row.modelData.text
                            style: Text.Outline
                            styleColor: "#10131c"
                            horizontalAlignment: Text.AlignRight
                            // Too long for one line even at 11: two lines.
                            size: UI.fit_font_size(text, width, Math.floor(screen.bar_h * 0.4), 11)
                            wrapMode: Text.WordWrap
                            fontSizeMode: Text.Fit
                            lineHeight: 0.85
                        }
                    }
                    Kit.IconButton {
                        id: swap
                        objectName: "swap_" + row.index
                        visible: row.modelData.swap_shown
                        width: screen.clamp(day_col.width * 0.34, 110, 260)
                        height: row.height
                        icon_name: "dice"
                        text: row.modelData.swap_text
                        bg: "#6b4f9e"
                        onActivated: screen.model.press_swap(row.index)
                    }
                }
            }
        }
    }

    Column {
        id: page
        x: screen.margin
        y: screen.margin * 0.7
        width: screen.vw - 2 * screen.margin
        spacing: 10

        SideTitle {
            width: page.width
            height: screen.line_h * 1.2
            icon_name: "tasks"
            text: screen.model.title
            color: screen.palette.accent
        }

        Flickable {
            objectName: "days"
            width: page.width
            height: screen.vh - y - page.y - screen.margin - screen.button_h - page.spacing
            contentHeight: days.height
            clip: true
            flickableDirection: Flickable.VerticalFlick
            boundsBehavior: Flickable.StopAtBounds
            Column {
                id: days
                width: parent.width
                spacing: 10
                DayCard { info: screen.model.today; today: true }
                Kit.Label {
                    visible: screen.model.history_empty_text !== ""
                    width: days.width
                    text: screen.model.history_empty_text
                    color: UI.MUTED
                    bold: false
                    wrapMode: Text.WordWrap
                    size: screen.line_h * 0.34
                }
                Repeater {
                    model: screen.model.days
                    DayCard { required property var modelData; info: modelData }
                }
            }
        }

        Kit.IconButton {
            objectName: "back_button"
            width: page.width
            height: screen.button_h
            icon_name: "history"
            text: screen.model.back_text
            onActivated: screen.model.press_back()
        }
    }
    // The question before a swap, over everything else.
    Rectangle {
        objectName: "swap_question"
        visible: screen.model.confirm_shown
        anchors.fill: parent
        z: 50
        color: "#b3000000"
        MouseArea { anchors.fill: parent }
        Rectangle {
            id: ask
            anchors.centerIn: parent
            width: screen.vw - 4 * screen.margin
            height: ask_col.height + 2 * screen.margin
            radius: 16
            color: screen.palette.panel
            Column {
                id: ask_col
                x: screen.margin
                y: screen.margin
                width: ask.width - 2 * screen.margin
                spacing: 12
                Kit.Label {
                    width: parent.width
                    text: screen.model.confirm_text
                    color: "white"
                    bold: false
                    wrapMode: Text.WordWrap
                    size: screen.line_h * 0.36
                }
                Row {
                    width: parent.width
                    spacing: 10
                    layoutDirection: Qt.RightToLeft
                    Kit.IconButton {
                        objectName: "swap_yes"
                        width: (parent.width - parent.spacing) / 2
                        height: screen.button_h
                        icon_name: "dice"
                        text: screen.model.confirm_yes
                        bg: "#6b4f9e"
                        onActivated: screen.model.press_confirm()
                    }
                    Kit.IconButton {
                        objectName: "swap_no"
                        width: (parent.width - parent.spacing) / 2
                        height: screen.button_h
                        icon_name: "history"
                        text: screen.model.confirm_no
                        onActivated: screen.model.press_cancel()
                    }
                }
            }
        }
    }
}
