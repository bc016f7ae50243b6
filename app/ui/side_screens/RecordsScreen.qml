import QtQuick
import Zarnivan
import Zarnivan.Kit as Kit

// The records: the best races, today's proverb, the statistics, the achievements.
// RecordsModel decides; this file lays them out.
Item {
    id: screen

    property var shell
    property var record: ({})
    property var model

    readonly property real vw: width
    readonly property real vh: height
    readonly property real margin: clamp(vw * 0.045, 12, 32)
    readonly property real line_h: clamp(vh * 0.042, 30, 56)
    readonly property real button_h: clamp(vh * 0.06, 40, 76)
    readonly property var palette: UI.theme()

    function clamp(v, lo, hi) { return Math.max(lo, Math.min(hi, v)) }
    function relayout() { model.relayout() }
    function on_back() { return false }

    Column {
        id: page
        x: screen.margin
        y: screen.margin * 0.7
        width: screen.vw - 2 * screen.margin
        spacing: 10

        SideTitle { width: page.width; height: screen.line_h * 1.2; text: screen.model.title }

        Flickable {
            objectName: "records_list"
            width: page.width
            height: screen.vh - y - page.y - screen.margin - screen.button_h - page.spacing
            contentHeight: list.height
            clip: true
            flickableDirection: Flickable.VerticalFlick
            boundsBehavior: Flickable.StopAtBounds

            Column {
                id: list
                width: parent.width
                spacing: 6
                Kit.Label { width: list.width; height: screen.line_h; text: screen.model.scores_heading; color: UI.GOLD; size: screen.line_h * 0.46 }
                Kit.Label {
                    visible: screen.model.today_line !== ""
                    width: list.width; height: screen.line_h
                    text: screen.model.today_line
                    size: screen.line_h * 0.38
                }
                Kit.Label {
                    visible: screen.model.empty_text !== ""
                    width: list.width; height: screen.line_h
                    text: screen.model.empty_text
                    color: UI.MUTED
                    bold: false
                    size: screen.line_h * 0.36
                }
                // Place, score and date in fixed columns, in reading order
                // (from the right in Persian, from the left in English).
                Repeater {
                    model: screen.model.score_rows
                    Row {
                        id: score_row
                        required property var modelData
                        width: list.width
                        height: screen.line_h * 0.85
                        layoutDirection: Qt.RightToLeft
                        Kit.Label {
                            width: score_row.width * 0.18
                            height: score_row.height
                            text: score_row.modelData.place
                            bold: score_row.modelData.bold
                            size: screen.line_h * 0.38
                        }
                        Kit.Label {
                            width: score_row.width * 0.37
                            height: score_row.height
                            text: score_row.modelData.score
                            bold: score_row.modelData.bold
                            color: UI.GOLD
                            size: screen.line_h * 0.38
                        }
                        Kit.Label {
                            width: score_row.width * 0.45
                            height: score_row.height
                            text: score_row.modelData.date
                            bold: score_row.modelData.bold
                            size: screen.line_h * 0.38
                            fontSizeMode: Text.HorizontalFit
                            minimumPixelSize: 11
                        }
                    }
                }
                Item { width: 1; height: screen.line_h * 0.5 }
                Kit.Label { width: list.width; height: screen.line_h; text: screen.model.stats_heading; color: UI.GOLD; size: screen.line_h * 0.46 }
                Repeater {
                    model: screen.model.stats_lines
                    Kit.Label {
                        required property string modelData
                        objectName: "stats_line"
                        width: list.width; height: screen.line_h * 0.8
                        text: modelData
                        bold: false
                        size: screen.line_h * 0.36
                        horizontalAlignment: Text.AlignRight
                        elide: Text.ElideLeft
                    }
                }
                Kit.Label { width: list.width; height: screen.line_h * 0.8; text: screen.model.hints_heading; color: UI.MUTED; size: screen.line_h * 0.34; horizontalAlignment: Text.AlignRight }
                Histogram { width: list.width; bars: screen.model.hint_bars; bar_h: screen.line_h * 0.6; objectName: "hint_histogram" }
                Kit.Label { width: list.width; height: screen.line_h * 0.8; text: screen.model.races_heading; color: UI.MUTED; size: screen.line_h * 0.34; horizontalAlignment: Text.AlignRight }
                Histogram { width: list.width; bars: screen.model.race_bars; bar_h: screen.line_h * 0.6; objectName: "race_histogram" }
                Kit.Label {
                    width: list.width; height: screen.line_h * 0.8
                    text: screen.model.race_best_text
                    size: screen.line_h * 0.36
                    horizontalAlignment: Text.AlignRight
                }
                Item { width: 1; height: screen.line_h * 0.5 }
                Kit.Label { width: list.width; height: screen.line_h; text: screen.model.achievements_heading; color: UI.GOLD; size: screen.line_h * 0.46 }
                Repeater {
                    model: screen.model.achievement_rows
                    Rectangle {
                        required property var modelData
                        width: list.width
                        height: screen.line_h
                        radius: 10
                        color: modelData.won ? screen.palette.panel : "#20242f"
                        Kit.Label {
                            anchors.fill: parent
                            anchors.leftMargin: 10
                            anchors.rightMargin: 10
                            text: modelData.text
                            bold: modelData.won
                            color: modelData.won ? "white" : UI.MUTED
                            size: screen.line_h * 0.36
                            horizontalAlignment: Text.AlignRight
                            elide: Text.ElideRight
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
