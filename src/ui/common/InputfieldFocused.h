#pragma once

#include "ui/kit/InputField.h"

#include <QPointer>
#include <QRectF>

class InputfieldSlideScreen;

// The watcher of one input field. Every frame in which its field is being edited it tells the
// keyboard panel so, with the field's rectangle in screen pixels (y from the top) as it is with
// the panel at rest.
class InputfieldFocused {
public:
    InputfieldFocused(InputfieldSlideScreen &slideScreen, kit::InputField &inputField);

    // Finds the keyboard panel and takes the field's rectangle. The platform's separate text box
    // above the keyboard needs no hiding here: Qt edits in place (on Android it asks the keyboard
    // for no extract view).
    void start();
    void frameStep();
    // The field moved or its focus changed: its rectangle again, taken back to the panel at rest.
    void fieldChanged();

    kit::InputField *inputField() const { return m_inputField; }
    bool started() const { return m_started; }

private:
    InputfieldSlideScreen &m_slideScreen;
    QPointer<kit::InputField> m_inputField;
    QRectF m_restRect;
    bool m_started = false;
};
