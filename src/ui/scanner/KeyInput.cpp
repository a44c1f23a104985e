/*
 * Passes key presses to the handler while the element is shown, blanking Enter's text.
 */
#include "ui/scanner/KeyInput.h"

void KeyInput::press(const QString &text, int key)
{
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (m_handler && shownInTree())
        m_handler(enter ? QString() : text, enter);
}
