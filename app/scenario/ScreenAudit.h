#pragma once

// What a bearer could not read on the screen as drawn: text cut off or overlapping other text,
// and text or control edges that do not stand out from what is really behind them. The scenario
// runner's "expect screen readable" and "expect screen contrast" run these on the window.

#include <QImage>
#include <QStringList>

class QQuickWindow;

namespace scenario {

// Texts cut by their own box, by a parent that clips them and cannot scroll, or by the window's
// edge, and texts that overlap another text; a text whose middle lies under an opaque layer (a
// dialog's card over the board), or behind a modal layer (the board under a dialog's dimming
// layer, which the bearer cannot use while it is up), is left out. One line per finding; empty
// when none. Run it once animations have ended.
QStringList unreadableTexts(QQuickWindow *window);

// On the window as drawn (`drawn`, from grabWindow): every text at 4.5:1 or more against the
// pixels behind it, dimming layers included (3:1 for pictures of the icon font), and every
// control that can be used showing its edge at 3:1 or more against its surroundings (WCAG
// 1.4.11). One line per finding; empty when none.
QStringList lowContrast(QQuickWindow *window, const QImage &drawn);

// The contrast ratio of two colours (WCAG 2).
double contrastRatio(QRgb a, QRgb b);

} // namespace scenario
