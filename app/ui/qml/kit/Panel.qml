import QtQuick

// A filled rectangle with rounded corners. Touches reach what lies below it
// unless it is `interactive`.
Rectangle {
    id: root

    property bool interactive: false

    color: "#272c3d"
    radius: 20

    MouseArea {
        anchors.fill: parent
        enabled: root.interactive
        hoverEnabled: root.interactive
    }
}
