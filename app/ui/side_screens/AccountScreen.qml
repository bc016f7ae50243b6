import QtQuick
import Zarnivan
import Zarnivan.Kit as Kit

// The account: the sign-up and sign-in forms, or the signed-in view.
// AccountModel decides; the typed text lives here: it survives a relayout (a
// phone's keyboard resizes the window) and goes when the form changes.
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
    readonly property bool form: model.mode !== "signed_in"

    function clamp(v, lo, hi) { return Math.max(lo, Math.min(hi, v)) }
    // The form the typed text was typed into.
    property string typed_for

    function relayout() { model.relayout() }
    Component.onCompleted: typed_for = model.mode

    component Notice: Rectangle {
        property alias text: notice_label.text
        property color ink: UI.MUTED
        property color box: "transparent"
        width: parent ? parent.width : 0
        height: notice_label.implicitHeight + 16
        radius: 10
        color: box
        Kit.Label {
            id: notice_label
            x: 10
            width: parent.width - 20
            anchors.verticalCenter: parent.verticalCenter
            color: parent.ink
            bold: false
            wrapMode: Text.WordWrap
            size: screen.line_h * 0.3
        }
    }

    Connections {
        target: screen.model
        // Another form, or the signed-in view, drops what was typed.
        function onChanged() {
            if (screen.model.mode === screen.typed_for)
                return
            email.text = ""
            password.text = ""
            screen.typed_for = screen.model.mode
        }
    }

    Column {
        id: page
        x: screen.margin
        y: screen.margin * 0.7
        width: screen.vw - 2 * screen.margin
        spacing: 10

        SideTitle { width: page.width; height: screen.line_h * 1.2; icon_name: "heart"; text: screen.model.title }

        Flickable {
            width: page.width
            height: screen.vh - y - page.y - screen.margin - screen.button_h - page.spacing
            contentHeight: col.height
            clip: true
            flickableDirection: Flickable.VerticalFlick
            boundsBehavior: Flickable.StopAtBounds

            Column {
                id: col
                width: parent.width
                spacing: 10

                Notice { visible: screen.form; text: screen.model.why_text; ink: "#9fe8c4"; box: "#1f3b2c" }
                Kit.Label {
                    visible: screen.form
                    width: col.width
                    text: screen.model.email_label
                    color: UI.MUTED
                    horizontalAlignment: Text.AlignRight
                    size: screen.line_h * 0.32
                }
                SideField {
                    id: email
                    objectName: "email_field"
                    visible: screen.form
                    width: col.width
                    height: screen.button_h
                    placeholder: screen.model.email_placeholder
                    max_length: screen.model.email_max
                    align: TextInput.AlignLeft
                    size: screen.line_h * 0.36
                }
                Kit.Label {
                    visible: screen.form
                    width: col.width
                    text: screen.model.password_label
                    color: UI.MUTED
                    horizontalAlignment: Text.AlignRight
                    size: screen.line_h * 0.32
                }
                SideField {
                    id: password
                    objectName: "password_field"
                    visible: screen.form
                    width: col.width
                    height: screen.button_h
                    placeholder: screen.model.password_placeholder
                    max_length: screen.model.password_max
                    hidden: true
                    align: TextInput.AlignLeft
                    size: screen.line_h * 0.36
                }
                Kit.IconButton {
                    objectName: "primary_button"
                    visible: screen.form
                    width: col.width
                    height: screen.button_h
                    icon_name: "heart"
                    text: screen.model.primary_text
                    bg: "#2e7d5b"
                    onActivated: screen.model.press_primary(email.text, password.text)
                }
                SideButton {
                    objectName: "swap_button"
                    visible: screen.form
                    width: col.width
                    button_height: screen.button_h * 0.85
                    text: screen.model.swap_text
                    onActivated: screen.model.press_swap()
                }
                Kit.Label {
                    objectName: "message_line"
                    visible: screen.form
                    width: col.width
                    text: screen.model.message_text
                    color: screen.model.message_color !== "" ? screen.model.message_color : UI.MUTED
                    wrapMode: Text.WordWrap
                    size: screen.line_h * 0.32
                }
                Notice { visible: screen.model.no_recovery_text !== ""; text: screen.model.no_recovery_text; ink: "#ffc76f" }

                Notice { visible: !screen.form; text: screen.model.signed_in_text; ink: "white"; box: "#1f3b2c" }
                Notice { visible: screen.model.receipt_text !== ""; text: screen.model.receipt_text; ink: "#ffc76f" }
                SideButton {
                    objectName: "sign_out_button"
                    visible: !screen.form
                    width: col.width
                    button_height: screen.button_h
                    text: screen.model.sign_out_text
                    bg: "#6b4f9e"
                    onActivated: screen.model.press_sign_out()
                }
                Notice { text: screen.model.privacy_text }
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
