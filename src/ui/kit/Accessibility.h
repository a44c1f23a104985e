#pragma once

// What a screen reader is told follows what the bearer can reach. Qt Quick's own tree keeps the
// screens that another covers and never says a control is disabled; installAccessibility() puts
// three small interfaces in front of it (AccessibleItems.h): the window lists only what no layer
// covers (PressBlocker.qml), a button says when it cannot be pressed, and a panel read as one
// (SpokenPanel.qml: a card, named by Panel::spokenSummary) is one item with its buttons inside.
namespace kit {

// Once per process, before a screen reader walks the window; later calls do nothing.
void installAccessibility();

} // namespace kit
