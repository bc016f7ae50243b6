import QtQuick
import Zarnivan
import Zarnivan.Kit as Kit

// The global board: mode tabs, the nickname card or name line, the status
// line, the rows and the screen's toasts. BoardModel decides.
Item {
    id: screen

    property var shell
    property var record: ({})
    property var model

    readonly property real vw: width
    readonly property real vh: height
    readonly property real margin: clamp(vw * 0.045, 12, 32)
    readonly property real line_h: clamp(vh * 0.042, 30, 56)
    readonly property real button_h: clamp(vh * 0.058, 40, 74)
    readonly property var palette: UI.theme()

    function clamp(v, lo, hi) { return Math.max(lo, Math.min(hi, v)) }
    function relayout() { model.relayout() }
    function on_back() { return false }

    Kit.Backdrop { blobs: 4 }

    Column {
        id: page
        x: screen.margin
        y: screen.margin * 0.7
        width: screen.vw - 2 * screen.margin
        spacing: 8

        SideTitle { width: page.width; height: screen.line_h * 1.2; text: screen.model.title }

        Row {
            id: tabs
            width: page.width
            spacing: 8
            layoutDirection: Qt.RightToLeft
            Repeater {
                model: screen.model.tabs
                SideButton {
                    required property var modelData
                    objectName: "tab_" + modelData.mode
                    width: (tabs.width - tabs.spacing) / 2
                    button_height: screen.button_h * 0.85
                    text: modelData.text
                    bg: modelData.color
                    Accessible.role: Accessible.PageTab
                    Accessible.checkable: true
                    Accessible.checked: modelData.selected
                    onActivated: screen.model.press_mode(modelData.mode)
                }
            }
        }

        Kit.Panel {
            visible: !screen.model.has_nickname
            width: page.width
            height: nick_col.height + 20
            color: screen.palette.panel
            Column {
                id: nick_col
                x: 10; y: 10
                width: parent.width - 20
                spacing: 8
                Kit.Label {
                    width: parent.width
                    text: screen.model.nickname_hint
                    bold: false
                    wrapMode: Text.WordWrap
                    size: screen.line_h * 0.32
                }
                SideField {
                    id: nickname
                    objectName: "nickname_field"
                    width: parent.width
                    height: screen.button_h
                    placeholder: screen.model.nickname_placeholder
                    max_length: screen.model.nickname_max
                    bold: true
                    align: TextInput.AlignHCenter
                    size: screen.line_h * 0.38
                }
                SideButton {
                    objectName: "nickname_button"
                    width: parent.width
                    button_height: screen.button_h
                    text: screen.model.nickname_button
                    bg: screen.palette.accent
                    onActivated: screen.model.press_nickname(nickname.text)
                }
            }
        }
        Kit.Label {
            visible: screen.model.has_nickname
            width: page.width
            height: screen.line_h
            text: screen.model.name_line
            color: UI.GOLD
            size: screen.line_h * 0.42
        }

        Kit.Label {
            objectName: "status_line"
            width: page.width
            text: screen.model.status_text
            color: UI.MUTED
            bold: false
            wrapMode: Text.WordWrap
            size: screen.line_h * 0.3
        }

        ListView {
            id: rows
            objectName: "board_rows"
            width: page.width
            height: screen.vh - y - page.y - screen.margin - screen.button_h - page.spacing
            clip: true
            spacing: 6
            flickableDirection: Flickable.VerticalFlick
            boundsBehavior: Flickable.StopAtBounds
            model: screen.model.rows
            header: Kit.Label {
                visible: screen.model.list_note !== ""
                width: rows.width
                height: visible ? screen.line_h : 0
                text: screen.model.list_note
                color: UI.MUTED
                bold: false
                size: screen.line_h * 0.34
            }
            delegate: Rectangle {
                required property var modelData
                width: rows.width
                height: screen.line_h
                radius: 10
                color: modelData.own ? screen.palette.accent : screen.palette.panel
                // Rank, nickname and score in fixed columns, in reading order;
                // a long nickname is cut at its end.
                Row {
                    id: board_row
                    x: 10
                    width: parent.width - 20
                    height: parent.height
                    layoutDirection: Qt.RightToLeft
                    Kit.Label {
                        width: board_row.width * 0.16
                        height: board_row.height
                        text: modelData.place
                        bold: modelData.own
                        size: screen.line_h * 0.36
                    }
                    Kit.Label {
                        width: board_row.width * 0.56
                        height: board_row.height
                        text: modelData.name
                        bold: modelData.own
                        size: screen.line_h * 0.36
                        horizontalAlignment: Text.AlignRight
                        elide: Text.ElideRight
                        readonly property bool may_elide: true
                    }
                    Kit.Label {
                        width: board_row.width * 0.28
                        height: board_row.height
                        text: modelData.score
                        bold: modelData.own
                        color: modelData.own ? "white" : UI.GOLD
                        size: screen.line_h * 0.36
                    }
                }
            }
        }

        SideButton {
            objectName: "back_button"
            width: page.width
            button_height: screen.button_h
            text: screen.model.back_text
            onActivated: screen.model.press_back()
        }
    }

    Component { id: toast_maker; SideToast {} }
    Connections {
        target: screen.model
        function onToast(text, color, seconds) {
            toast_maker.createObject(screen, { message: text, ink: color, seconds: seconds })
        }
    }
}
