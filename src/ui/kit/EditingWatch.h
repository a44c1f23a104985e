#pragma once

namespace kit {

class InputField;

// Hears from every input field, by the field itself, when its focus or its place on screen
// changes and when it goes: the keyboard panel uses it to keep the field being edited above the
// on-screen keyboard, so a screen's fields need nothing of their own for it. One watch at a time,
// like a controller's process-wide instance: set when made, cleared when that one is destroyed.
class EditingWatch {
public:
    static EditingWatch *current() { return s_current; }
    virtual void fieldChanged(InputField &field) = 0;
    virtual void fieldGone(InputField &field) = 0;

protected:
    EditingWatch() { s_current = this; }
    virtual ~EditingWatch()
    {
        if (s_current == this)
            s_current = nullptr;
    }
    EditingWatch(const EditingWatch &) = delete;
    EditingWatch &operator=(const EditingWatch &) = delete;

private:
    static inline EditingWatch *s_current = nullptr;
};

} // namespace kit
