#include "ui/kit/ScrollBar.h"

#include <algorithm>
#include <cmath>

namespace kit {

ScrollBar::ScrollBar(const QString &name) : Element(name) {}

void ScrollBar::drag(double value)
{
    if (std::isnan(value))
        return;
    value = std::clamp(value, 0.0, 1.0);
    if (value != m_value) {
        m_value = value;
        emit valueChanged();
    }
}

void ScrollBar::setValue(double value)
{
    if (std::isnan(value))
        return;
    drag(value);
    // Sent even when unchanged: the list may have grown since, and "0" must jump to its end again.
    emit valueForced();
}

} // namespace kit
