import QtQuick
import Zarnivan

// An icon fitted into a square of side `size`, aspect kept and centred,
// tinted `color`. A name without a picture leaves the square empty.
Item {
    id: root

    property string name
    property real size: 40
    property color color: "white"
    // Drawn turned around left to right (an arrow that points the reading way).
    property bool mirror: false
    readonly property bool found: UI.has_icon(name)
    readonly property string picture: name + "/" + color.toString().substring(1)
    readonly property int side: Math.ceil(size)
    // The picture is fitted on another thread from the moment its size is
    // known, while the rest of the screen is made; the Image takes it when
    // it loads, at its screen's completion.
    readonly property bool fitting_ahead: found && size > 0 && Icons.fit(picture, side)

    width: size
    height: size

    Image {
        anchors.fill: parent
        visible: root.found
        fillMode: Image.PreserveAspectFit
        mirror: root.mirror
        // No picture for a square of no size: a size not set asks for the
        // whole picture, tinted in full, before the layout gives the real one.
        source: root.found && root.size > 0 ? "image://icon/" + root.picture : ""
        sourceSize: Qt.size(root.side, root.side)
        smooth: true
    }
}
