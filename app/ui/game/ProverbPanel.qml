import QtQuick
import Zarnivan
import Zarnivan.Kit as Kit

// The proverb panel: the proverb right to left with letter boxes for its
// target words, revealed letters in gold, solved words filled in, the
// level's picture above when there is room. Places and states come drawn
// from C++; the word just found plays its celebration here, once.
Item {
    id: panel

    property var session
    property var model
    property Item fx
    property real vw
    property real vh
    property var m
    property var layout: null
    property int drawings: 0

    readonly property color panel_colour: UI.panel_color()
    readonly property var palette: UI.theme()
    readonly property color accent: UI.accent()
    readonly property color slot: palette.slot
    readonly property color ink: palette.ink ? palette.ink : UI.GOLD
    readonly property color slot_edge: Qt.rgba(slot.r + (1 - slot.r) * 0.18, slot.g + (1 - slot.g) * 0.18,
                                               slot.b + (1 - slot.b) * 0.18, 1)
    readonly property var results: UI.result_colours()
    readonly property var no_piece: ({ text: "", word: false, x: 0, y: 0, width: 0 })

    function redraw() {
        layout = model.proverb(vw, vh)
        drawings += 1
        // The bursts of the word just found belong to the effects layer, so
        // a drawing that follows at once does not cut them off.
        const colours = [accent, UI.GOLD, ink]
        const b = layout.box
        for (const item of layout.items) {
            if (!item.word || !item.celebrate || !fx)
                continue
            for (let i = 0; i < item.boxes.length; ++i)
                fx.burst(item.boxes[i] + b / 2, item.y + b / 2, colours[i % 3], 10, i * 0.05)
        }
    }

    width: vw
    height: vh
    // One text for a screen reader; the pieces below stay silent.
    Accessible.role: Accessible.StaticText
    Accessible.name: I18n.t("a11y_proverb") + ": " + session.proverb_spoken

    Connections {
        target: panel.session
        function onProverb_changed() { panel.redraw() }
    }

    Rectangle {
        objectName: "proverb_panel"
        visible: panel.layout !== null
        x: panel.layout ? panel.layout.panel.x : 0
        y: panel.layout ? panel.layout.panel.y : 0
        width: panel.layout ? panel.layout.panel.width : 0
        height: panel.layout ? panel.layout.panel.height : 0
        radius: 20
        color: Qt.rgba(panel.panel_colour.r, panel.panel_colour.g, panel.panel_colour.b, 0.65)
    }

    Image {
        objectName: "proverb_picture"
        readonly property var box: panel.layout ? panel.layout.picture : undefined
        visible: box !== undefined
        x: box ? box.x : 0
        y: box ? box.y : 0
        width: box ? box.width : 0
        height: box ? box.height : 0
        source: box ? panel.layout.picture_source : ""
        fillMode: Image.PreserveAspectFit
        sourceSize.width: width
        sourceSize.height: height
        smooth: true
    }

    // The repeaters count the pieces and letters, so a drawing of the same
    // proverb keeps their items and only their places and states change.
    Repeater {
        model: panel.layout ? panel.layout.items.length : 0

        Item {
            id: piece
            required property int index
            // A drawing with fewer pieces may reach this one before the
            // repeater lets it go.
            readonly property var modelData: panel.layout.items[index] || panel.no_piece
            readonly property real b: panel.layout.box

            // A text piece is as high as its line, centred on the boxes' row,
            // so the font's ascent and descent stay inside it.
            Kit.Label {
                objectName: "proverb_text"
                Accessible.ignored: true
                readonly property real box: piece.b
                visible: !piece.modelData.word
                x: piece.modelData.x
                y: piece.modelData.y - (panel.layout.line_h - piece.b) / 2
                width: piece.modelData.width
                height: panel.layout.line_h
                text: piece.modelData.word ? "" : piece.modelData.text
                size: panel.layout.font_size
            }

            Repeater {
                model: piece.modelData.word ? piece.modelData.letters.length : 0

                Rectangle {
                    id: box
                    required property int index
                    readonly property string modelData: (piece.modelData.letters || [])[index] || ""
                    readonly property bool solved: piece.modelData.solved === true
                    readonly property bool revealed: index < piece.modelData.revealed
                    readonly property bool shown: solved || revealed
                    objectName: "letter_box"
                    x: (piece.modelData.boxes || [])[index] || 0
                    y: piece.modelData.y
                    width: piece.b
                    height: piece.b
                    radius: 8
                    color: solved ? panel.results.found_box : revealed ? panel.results.revealed_box : panel.slot
                    // An empty box stays visible on the panel of every theme.
                    border.width: solved ? 0 : 1
                    border.color: panel.slot_edge

                    Kit.Label {
                        id: letter
                        objectName: "letter"
                        Accessible.ignored: true
                        anchors.fill: parent
                        visible: box.shown
                        text: box.modelData
                        size: panel.layout.letter_size
                        color: box.solved ? panel.results.found_letter : panel.results.revealed_letter
                    }

                    SequentialAnimation {
                        running: piece.modelData.celebrate === true
                        // Cut short by the next drawing, the letter stands at rest.
                        onStopped: {
                            letter.scale = 1
                            box.scale = 1
                        }
                        PauseAnimation { duration: box.index * 50 }
                        ParallelAnimation {
                            SequentialAnimation {
                                NumberAnimation {
                                    target: letter; property: "scale"; from: 0.2; to: 1.3
                                    duration: 120; easing.type: Easing.OutBack
                                }
                                NumberAnimation { target: letter; property: "scale"; to: 1.0; duration: 100 }
                            }
                            NumberAnimation {
                                target: box; property: "scale"; from: 1.25; to: 1.0
                                duration: 160; easing.type: Easing.OutBack
                            }
                        }
                    }
                }
            }
        }
    }
}
