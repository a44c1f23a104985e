/*
 * Raises the panel that holds the screens so that the edited field clears the on-screen keyboard.
 * A field's report reaches fieldChanged, which refreshes that field's watcher and asks for a
 * frame; in frame the watchers step first, and layoutStep then works from InputFieldActive and
 * childRectTransform. The flag lasts for one layout step, so it must be set again before each one
 * that is to keep the panel raised.
 */
#include "ui/common/InputfieldSlideScreen.h"

#include "platform/WindowFacts.h"
#include "ui/kit/InputField.h"
#include "ui/kit/Registry.h"
#include "ui/kit/SlidingPanel.h"

#include <algorithm>

InputfieldSlideScreen::InputfieldSlideScreen(kit::Registry &registry, platform::WindowFacts *window)
    : m_registry(registry), m_window(window)
{
}

InputfieldSlideScreen::~InputfieldSlideScreen() = default;

kit::SlidingPanel *InputfieldSlideScreen::panel()
{
    // Looked up again while the pointer is null, so a panel registered late, or one that replaces
    // a destroyed one, is still found.
    if (!m_panel)
        m_panel = m_registry.get<kit::SlidingPanel>(u"MainScreen/Slidescreen");
    return m_panel;
}

QRectF InputfieldSlideScreen::restRectInPixels(const QRectF &reported)
{
    kit::SlidingPanel *slide = panel();
    if (!slide)
        return {};
    // The panel's anchored y goes up; the field is drawn that much higher than at rest.
    const QRectF atRest = reported.translated(0, slide->anchoredPosition().y());
    // The shift comes before the scaling because it is in layout units: top 300 with the panel up
    // 370 at ratio 2 gives 1340 pixels.
    const qreal ratio = slide->pixelRatio();
    return QRectF(atRest.topLeft() * ratio, atRest.size() * ratio);
}

void InputfieldSlideScreen::fieldChanged(kit::InputField &field)
{
    auto &watcher = m_watchers[&field];
    if (!watcher)
        watcher = std::make_unique<InputfieldFocused>(*this, field);
    watcher->start();
    watcher->fieldChanged();
    if (m_requestFrame)
        m_requestFrame();
}

void InputfieldSlideScreen::fieldGone(kit::InputField &field)
{
    m_watchers.erase(&field);
}

void InputfieldSlideScreen::frame()
{
    for (auto &[field, watcher] : m_watchers)
        watcher->frameStep();
    layoutStep();
}

int InputfieldSlideScreen::GetKeyboardSize() const
{
    return m_window ? m_window->keyboardHeight() : 0;
}

void InputfieldSlideScreen::layoutStep()
{
    kit::SlidingPanel *slide = panel();
    if (!slide)
        return;
    if (InputFieldActive && GetKeyboardSize() != 0 && m_window) {
        // Heights become percentages of the window's, which carries pixels over to layout units.
        // With H 2000, a keyboard of 800 and the field's bottom at 1700, p is 52 and q is 15; a
        // layout height of 1000 then lifts the panel by 370, provided the field's top is at 37% or
        // lower down the window.
        const float k = float(GetKeyboardSize());
        const float H = float(m_window->screenSize().height());
        const float p = k * 1.3f / H * 100.0f;
        const float bottom = float(childRectTransform.top()) + float(childRectTransform.height());
        const float q = (H - bottom) / H * 100.0f;
        if (p > q) {
            const float h = float(slide->layoutHeight());
            // Never past the window's top: where the keyboard and its margin leave less room than
            // the field needs (sideways), the field goes as high as it can and stays whole.
            const float top = std::max(0.0f, float(childRectTransform.top()) / H * 100.0f);
            slide->setAnchoredPosition(QPointF(0, std::min(p - q, top) * h / 100.0f));
            InputFieldActive = false;
            return;
        }
    }
    // Also reached while a field is edited, when it already clears the keyboard and its margin.
    slide->setAnchoredPosition(QPointF(0, 0));
    InputFieldActive = false;
}
