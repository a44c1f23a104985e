import QtQuick
import QtQuick.Layouts
import Camillero.Kit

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

    // Placed by bindings rather than anchors, which only hold once the section is complete: the
    // texts would lay out at no width first (SummarySection's texts wrap anywhere).
    Row {
        id: trailingRow
        x: parent.width - width
        spacing: 0
    }
    ElementImage {
        id: sidePicture
        element: section.captioned ? null : section.title
        visible: !section.captioned && element !== null && element.shown
        iconPixels: 18
        y: 2
    }
    Column {
        id: column
        x: sidePicture.visible ? sidePicture.width + ElementPalette.spacing / 2 : 0
        width: trailingRow.x - x - (trailingRow.width > 0 ? ElementPalette.spacing / 2 : 0)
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
        // A section has one or two texts (plain items: a repeater's delegates cost more to make).
        SectionText { element: section.texts.length > 0 ? section.texts[0] : null }
        SectionText { element: section.texts.length > 1 ? section.texts[1] : null }
    }
    component SectionText: ElementLabel {
        visible: element ? element.shown && element.text !== "" : false
        width: column.width
        wrapMode: Text.WrapAtWordBoundaryOrAnywhere // a long site name in a narrow column
        font.bold: true
    }
}
