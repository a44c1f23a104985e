import QtQuick
import QtQuick.Layouts
import "."

// One section of a transfer's summary: its title picture and caption, its text under them (or,
// without `captioned`, beside the picture), and at the right whatever buttons it carries.
ElementPanel {
    id: section
    property var texts: []
    property bool captioned: true
    default property alias trailing: trailingRow.data
    readonly property var title: element ? element.child("imgTitle") : null
    // A section whose every text is empty (no means of transport) says nothing and is left out.
    readonly property bool empty: {
        for (let i = 0; i < texts.length; ++i)
            if (texts[i] && texts[i].text !== "")
                return false
        return true
    }

    // Positioners, not layouts, stack the texts: a wrapped text's new height (a new text scale, a
    // new width) moves what is below it at once, which nested layouts do not always pass on.
    implicitHeight: Math.max(column.height, sidePicture.visible ? sidePicture.height + 2 : 0,
                             trailingRow.implicitHeight)
    visible: element ? element.shown && !empty : false

    Row {
        id: trailingRow
        anchors { right: parent.right; top: parent.top }
        spacing: 0
    }
    ElementImage {
        id: sidePicture
        element: section.captioned ? null : section.title
        visible: !section.captioned && element !== null && element.shown
        iconPixels: 18
        anchors { left: parent.left; top: parent.top; topMargin: 2 }
    }
    Column {
        id: column
        anchors { left: sidePicture.visible ? sidePicture.right : parent.left; right: trailingRow.left; top: parent.top }
        anchors.leftMargin: sidePicture.visible ? ElementPalette.spacing / 2 : 0
        anchors.rightMargin: trailingRow.width > 0 ? ElementPalette.spacing / 2 : 0
        spacing: 0
        Row {
            visible: section.captioned
            spacing: ElementPalette.spacing / 2
            ElementImage {
                id: picture
                element: section.captioned ? section.title : null
                iconPixels: 18
                anchors.verticalCenter: parent.verticalCenter
            }
            ElementLabel {
                element: section.captioned && section.title ? section.title.child("Title") : null
                width: column.width - (picture.visible ? picture.width + ElementPalette.spacing / 2 : 0)
                font.pixelSize: ElementPalette.smallPixels
                color: element && element.hasColor ? element.color : ElementPalette.textMuted
            }
        }
        Repeater {
            model: section.texts
            ElementLabel {
                required property var modelData
                element: modelData
                visible: element ? element.shown && element.text !== "" : false
                width: column.width
                wrapMode: Text.WrapAtWordBoundaryOrAnywhere // a long site name in a narrow column
                font.bold: true
            }
        }
    }
}
