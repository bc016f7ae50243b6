import QtQuick
import Zarnivan
import Zarnivan.Kit as Kit

// The settings: five switches, the text size, the reminder hour and delivery help, the
// two-step reset and the text sections. SettingsModel decides.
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

    Column {
        id: page
        x: screen.margin
        y: screen.margin * 0.7
        width: screen.vw - 2 * screen.margin
        spacing: screen.clamp(screen.vh * 0.01, 6, 14)

        SideTitle { width: page.width; height: screen.line_h * 1.2; text: screen.model.title }

        Repeater {
            model: screen.model.switches
            SideButton {
                required property var modelData
                objectName: modelData.id + "_switch"
                width: page.width
                button_height: screen.button_h
                text: modelData.text
                bg: modelData.color
                Accessible.checkable: true
                Accessible.checked: modelData.on
                onActivated: screen.model.press_switch(modelData.id)
            }
        }
        SideButton {
            objectName: "hour_button"
            visible: screen.model.hour_shown
            width: page.width
            button_height: screen.button_h
            text: screen.model.hour_text
            onActivated: screen.model.press_hour()
        }
        SideButton {
            objectName: "delivery_button"
            visible: screen.model.delivery_shown
            width: page.width
            button_height: screen.button_h
            text: screen.model.delivery_text
            onActivated: screen.model.press_delivery()
        }
        SideButton {
            objectName: "text_size_button"
            width: page.width
            button_height: screen.button_h
            text: screen.model.text_size_text
            onActivated: screen.model.press_text_size()
        }
        Repeater {
            model: screen.model.view_switches
            SideButton {
                required property var modelData
                objectName: modelData.id + "_switch"
                width: page.width
                button_height: screen.button_h
                text: modelData.text
                bg: modelData.color
                Accessible.checkable: true
                Accessible.checked: modelData.on
                onActivated: screen.model.press_switch(modelData.id)
            }
        }
        SideButton {
            objectName: "reset_button"
            width: page.width
            button_height: screen.button_h
            text: screen.model.reset_text
            bg: screen.model.reset_color
            onActivated: screen.model.press_reset()
        }

        Flickable {
            objectName: "sections"
            width: page.width
            height: Math.max(screen.line_h, screen.vh - y - page.y - screen.margin - screen.button_h - page.spacing)
            contentHeight: sections.height
            clip: true
            flickableDirection: Flickable.VerticalFlick
            boundsBehavior: Flickable.StopAtBounds
            Column {
                id: sections
                width: parent.width
                spacing: 6
                Repeater {
                    model: screen.model.sections
                    Column {
                        required property var modelData
                        width: sections.width
                        spacing: 4
                        Kit.Label {
                            width: parent.width
                            text: modelData.heading
                            color: screen.palette.accent
                            size: screen.line_h * 0.4
                            horizontalAlignment: Text.AlignRight
                        }
                        Kit.Label {
                            width: parent.width
                            text: modelData.text
                            color: UI.MUTED
                            bold: false
                            size: screen.line_h * 0.32
                            wrapMode: Text.WordWrap
                            horizontalAlignment: Text.AlignRight
                        }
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
}
