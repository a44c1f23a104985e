#include "ui/kit/TextScale.h"

#include <QFont>
#include <QGuiApplication>
#include <algorithm>

namespace kit {

namespace {
constexpr double nominalPoints = 10.0;
} // namespace

double textScale()
{
    if (!qGuiApp)
        return kMinimumTextScale;
    const double points = QGuiApplication::font().pointSizeF();
    if (points <= 0)
        return kMinimumTextScale; // a font set in pixels says nothing about the bearer's choice
    return std::clamp(points / nominalPoints, kMinimumTextScale, kMaximumTextScale);
}

void setTextScale(double factor)
{
    if (!qGuiApp)
        return;
    QFont font = QGuiApplication::font();
    font.setPointSizeF(nominalPoints * std::clamp(factor, kMinimumTextScale, kMaximumTextScale));
    QGuiApplication::setFont(font);
}

} // namespace kit
