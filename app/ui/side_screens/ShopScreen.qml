import QtQuick
import Zarnivan
import Zarnivan.Kit as Kit

// The shop: balance, tabs, and the open tab's rows or coin cards, with the
// shop's toast. ShopModel decides.
Item {
    id: screen

    property var shell
    property var record: ({})
    property var model

    readonly property real vw: width
    readonly property real vh: height
    readonly property real margin: clamp(vw * 0.045, 12, 32)
    readonly property real line_h: clamp(vh * 0.04, 28, 54)
    readonly property real button_h: clamp(vh * 0.056, 38, 72)
    // Read again when a look changes the theme, so the shop takes it at once.
    property var palette: UI.theme()

    function clamp(v, lo, hi) { return Math.max(lo, Math.min(hi, v)) }
    function relayout() { model.relayout() }
    function on_back() { return false }

    Loader {
        id: backdrop
        anchors.fill: parent
        z: -1
        sourceComponent: Component { Kit.Backdrop { blobs: 4 } }
    }

    // An item or a look: icon, name, description, owned line and its button.
    component ShopRow: Rectangle {
        id: shop_row
        property var info: ({})
        width: parent ? parent.width : 0
        height: Math.max(texts.height, screen.button_h) + 20
        radius: 14
        color: screen.palette.panel
        Kit.Icon {
            id: row_icon
            visible: shop_row.info.icon !== ""
            anchors.right: parent.right
            anchors.rightMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            name: shop_row.info.icon || ""
            size: screen.line_h * 1.1
            color: screen.palette.accent
        }
        Column {
            id: texts
            anchors.right: row_icon.visible ? row_icon.left : parent.right
            anchors.rightMargin: 10
            anchors.left: buy.right
            anchors.leftMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2
            Kit.Label { width: parent.width; text: shop_row.info.name || ""; size: screen.line_h * 0.42; horizontalAlignment: Text.AlignRight }
            Kit.Label {
                width: parent.width
                text: shop_row.info.desc || ""
                color: UI.MUTED
                bold: false
                size: screen.line_h * 0.3
                wrapMode: Text.WordWrap
                horizontalAlignment: Text.AlignRight
            }
            Kit.Label {
                visible: (shop_row.info.owned || "") !== ""
                width: parent.width
                text: shop_row.info.owned || ""
                color: UI.GOLD
                size: screen.line_h * 0.3
                horizontalAlignment: Text.AlignRight
            }
        }
        Kit.IconButton {
            id: buy
            objectName: "buy_" + (shop_row.info.kind || "") + "_" + (shop_row.info.id || "")
            anchors.left: parent.left
            anchors.leftMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            // Without the screen: a row lets go of its parent after the
            // screen's names are gone, and this is worked out again then.
            width: Math.max(96, Math.min(shop_row.width * 0.3, 240))
            height: screen.button_h
            icon_name: "coin"
            text: shop_row.info.button_text || ""
            bg: shop_row.info.button_color || "#3a4160"
            enabled: shop_row.info.enabled === true
            opacity: enabled ? 1.0 : 0.5
            onActivated: {
                if (shop_row.info.kind === "item") screen.model.press_item(shop_row.info.id)
                else if (shop_row.info.kind === "theme") screen.model.press_theme(shop_row.info.id)
                else screen.model.press_frame(shop_row.info.id)
            }
        }
    }

    // One coin pack: ribbon, big icon, name, amount, bonus and the buy button.
    component CoinCard: Rectangle {
        id: coin_card
        property var info: ({})
        width: parent ? parent.width : 0
        height: screen.button_h * 2.3
        radius: 16
        color: info.lighter ? Qt.lighter(screen.palette.panel, 1.3) : screen.palette.panel
        border.width: 1.5
        border.color: info.accent || UI.GOLD
        Kit.Icon {
            id: big
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            name: coin_card.info.icon || "coin"
            size: parent.height * 0.6
            color: coin_card.info.accent || UI.GOLD
        }
        Column {
            anchors.right: big.left
            anchors.rightMargin: 10
            anchors.left: buy_col.right
            anchors.leftMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4
            Kit.Label {
                width: parent.width
                text: coin_card.info.name || ""
                horizontalAlignment: Text.AlignRight
                size: UI.fit_font_size(text, width, Math.floor(screen.line_h * 0.46), 11)
            }
            Kit.Label {
                width: parent.width
                text: coin_card.info.amount || ""
                color: coin_card.info.accent || UI.GOLD
                horizontalAlignment: Text.AlignRight
                size: UI.fit_font_size(text, width, Math.floor(screen.line_h * 0.42), 11)
            }
            Rectangle {
                visible: (coin_card.info.bonus || "") !== ""
                anchors.right: parent.right
                width: bonus.implicitWidth + 16
                height: bonus.implicitHeight + 6
                radius: height / 2
                color: "#2e7d5b"
                Kit.Label { id: bonus; anchors.centerIn: parent; text: coin_card.info.bonus || ""; size: screen.line_h * 0.28 }
            }
        }
        Column {
            id: buy_col
            anchors.left: parent.left
            anchors.leftMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            width: Math.max(100, Math.min(coin_card.width * 0.32, 250))
            spacing: 6
            Rectangle {
                visible: (coin_card.info.ribbon || "") !== ""
                width: parent.width
                height: ribbon.implicitHeight + 6
                radius: 8
                color: coin_card.info.accent || UI.GOLD
                Kit.Label { id: ribbon; anchors.centerIn: parent; text: coin_card.info.ribbon || ""; color: "#1a1206"; size: screen.line_h * 0.28 }
            }
            Kit.IconButton {
                objectName: "buy_" + (coin_card.info.id || "")
                width: parent.width
                height: screen.button_h
                icon_name: "cart"
                text: coin_card.info.price_text || ""
                bg: coin_card.info.enabled ? "#2e7d5b" : "#3a4160"
                enabled: coin_card.info.enabled === true
                opacity: enabled ? 1.0 : 0.55
                onActivated: screen.model.press_product(coin_card.info.id)
            }
        }
    }

    Column {
        id: page
        x: screen.margin
        y: screen.margin * 0.7
        width: screen.vw - 2 * screen.margin
        spacing: 8

        SideTitle { width: page.width; height: screen.line_h * 1.2; icon_name: "shop"; text: screen.model.title }
        Kit.Title {
            width: page.width
            height: screen.line_h
            icon_name: "coin"
            text: screen.model.balance_text
            color: UI.GOLD
            size: screen.line_h * 0.5
        }
        Kit.Title {
            visible: screen.model.supporter_shown
            width: page.width
            height: screen.line_h * 0.8
            icon_name: "heart"
            text: screen.model.supporter_text
            color: "#ff8fae"
            size: screen.line_h * 0.4
        }
        Row {
            id: tabs
            width: page.width
            spacing: 6
            layoutDirection: Qt.RightToLeft
            Repeater {
                model: screen.model.tabs
                SideButton {
                    required property var modelData
                    objectName: "tab_" + modelData.id
                    width: (tabs.width - 2 * tabs.spacing) / 3
                    button_height: screen.button_h * 0.85
                    text: modelData.text
                    bg: modelData.open ? screen.palette.accent : "#3a4160"
                    Accessible.role: Accessible.PageTab
                    Accessible.checkable: true
                    Accessible.checked: modelData.open
                    onActivated: screen.model.press_tab(modelData.id)
                }
            }
        }

        Flickable {
            objectName: "shop_list"
            width: page.width
            height: screen.vh - y - page.y - screen.margin - screen.button_h - page.spacing
            contentHeight: list.height
            clip: true
            flickableDirection: Flickable.VerticalFlick
            boundsBehavior: Flickable.StopAtBounds
            Column {
                id: list
                width: parent.width
                spacing: 8
                Repeater {
                    model: screen.model.rows
                    ShopRow { required property var modelData; info: modelData }
                }
                Kit.Label {
                    visible: screen.model.items_hint !== ""
                    width: list.width
                    text: screen.model.items_hint
                    color: UI.MUTED
                    bold: false
                    wrapMode: Text.WordWrap
                    size: screen.line_h * 0.3
                }
                Rectangle {
                    visible: screen.model.warning.length > 0
                    width: list.width
                    height: warning.height + 16
                    radius: 12
                    color: "#3a2e14"
                    Column {
                        id: warning
                        x: 10; y: 8
                        width: parent.width - 20
                        Repeater {
                            model: screen.model.warning
                            Kit.Label {
                                required property string modelData
                                width: warning.width
                                text: modelData
                                color: "#ffc76f"
                                wrapMode: Text.WordWrap
                                size: screen.line_h * 0.32
                            }
                        }
                    }
                }
                Kit.IconButton {
                    objectName: "account_button"
                    visible: screen.model.tab === "coins"
                    width: list.width
                    height: screen.button_h
                    icon_name: "heart"
                    text: screen.model.account_button.text || ""
                    bg: screen.model.account_button.color || "#3a4160"
                    accent_col: screen.model.account_button.icon_color || ""
                    onActivated: screen.model.press_account()
                }
                Repeater {
                    model: screen.model.products
                    CoinCard { required property var modelData; info: modelData }
                }
                Kit.Label {
                    visible: screen.model.iap_note !== ""
                    width: list.width
                    text: screen.model.iap_note
                    color: UI.MUTED
                    bold: false
                    wrapMode: Text.WordWrap
                    size: screen.line_h * 0.3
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

    // The shop's one toast: shown while the model holds it, gone after its time.
    Kit.Label {
        id: toast
        objectName: "toast"
        z: 100
        visible: screen.model.toast_text !== ""
        anchors.horizontalCenter: parent.horizontalCenter
        y: screen.vh * 0.84
        width: screen.vw * 0.9
        text: screen.model.toast_text
        color: screen.model.toast_color !== "" ? screen.model.toast_color : UI.GOLD
        style: Text.Outline
        styleColor: "#10131c"
        size: screen.line_h * 0.46
        wrapMode: Text.WordWrap
    }
    Timer {
        id: toast_timer
        interval: 1600
        onTriggered: screen.model.toast_expired()
    }
    Connections {
        target: screen.model
        function onChanged() {
            const now = UI.theme()
            if (now.accent !== screen.palette.accent || now.bg !== screen.palette.bg || now.panel !== screen.palette.panel) {
                screen.palette = now
                backdrop.active = false
                backdrop.active = true
            }
        }
        function onToast_changed() { if (screen.model.toast_text !== "") toast_timer.restart(); else toast_timer.stop() }
    }
    Component.onCompleted: if (model.toast_text !== "") toast_timer.restart()
}
