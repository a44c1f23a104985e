import QtQuick

// Builds what it holds only while its panel's element is shown: a panel out of sight costs nothing
// when the texts under it change (the step screen fills every step panel at each step).
Loader {
    property var element: null
    active: element !== null && element.shown
}
