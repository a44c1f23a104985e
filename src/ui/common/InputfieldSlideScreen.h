#pragma once

#include "platform/Registered.h"
#include "ui/common/InputfieldFocused.h"
#include "ui/kit/EditingWatch.h"

#include <QPointer>
#include <QRectF>
#include <functional>
#include <memory>
#include <unordered_map>

namespace platform {
class WindowFacts;
}
namespace kit {
class Registry;
class SlidingPanel;
}

// The keyboard panel ("MainScreen/Slidescreen", which holds every screen): after each frame's
// layout it rises just enough for the field being edited to stay above the on-screen keyboard,
// and drops back to rest in the first frame in which no field is being edited. Every input field
// gets a watcher of its own the first time it reports to the panel.
class InputfieldSlideScreen : public platform::Registered<InputfieldSlideScreen>, public kit::EditingWatch {
public:
    InputfieldSlideScreen(kit::Registry &registry, platform::WindowFacts *window);
    ~InputfieldSlideScreen() override;

    // One frame: the watchers' steps, then the panel's layout step.
    void frame();
    void layoutStep();
    // The on-screen keyboard's height in screen pixels, 0 when none.
    int GetKeyboardSize() const;

    // How the panel asks for a frame when a field's focus or place changed (the window's update).
    void setFrameRequest(std::function<void()> request) { m_requestFrame = std::move(request); }

    kit::SlidingPanel *panel();
    // A field's rectangle as reported (layout units, the panel where it is now) in screen pixels
    // with the panel at rest.
    QRectF restRectInPixels(const QRectF &reported);

    bool InputFieldActive = false;
    QRectF childRectTransform;

    void fieldChanged(kit::InputField &field) override;
    void fieldGone(kit::InputField &field) override;

private:
    kit::Registry &m_registry;
    platform::WindowFacts *m_window;
    QPointer<kit::SlidingPanel> m_panel;
    std::unordered_map<kit::InputField *, std::unique_ptr<InputfieldFocused>> m_watchers;
    std::function<void()> m_requestFrame;
};
