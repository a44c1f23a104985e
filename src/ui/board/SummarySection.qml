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

    implicitHeight: row.implicitHeight
    visible: element ? element.shown && !empty : false

    RowLayout {
        id: row
        anchors { left: parent.left; right: parent.right }
        spacing: ElementPalette.spacing / 2

        ElementImage {
            element: section.captioned ? null : section.title
            visible: !section.captioned && element !== null && element.shown
            iconPixels: 18
            Layout.alignment: Qt.AlignTop
            Layout.topMargin: 2
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 0
            RowLayout {
                visible: section.captioned
                Layout.fillWidth: true
                spacing: ElementPalette.spacing / 2
                ElementImage { element: section.captioned ? section.title : null; iconPixels: 18 }
                ElementLabel {
                    element: section.captioned && section.title ? section.title.child("Title") : null
                    Layout.fillWidth: true
                    font.pixelSize: 14
                    color: element && element.hasColor ? element.color : ElementPalette.textMuted
                }
            }
            Repeater {
                model: section.texts
                ElementLabel {
                    required property var modelData
                    element: modelData
                    visible: element ? element.shown && element.text !== "" : false
                    Layout.fillWidth: true
                    wrapMode: Text.WrapAtWordBoundaryOrAnywhere // a long site name in a narrow column
                    font.bold: true
                }
            }
        }
        RowLayout { id: trailingRow; spacing: 0 }
    }
}
