#include "ui/login/LayoutScaler.h"

#include "ui/kit/SlidingPanel.h"

// Every screen sits inside the keyboard panel, which moves up above the on-screen keyboard.
LayoutScaler::LayoutScaler(const QString &name) : kit::Element(name)
{
    add<kit::SlidingPanel>(QStringLiteral("Slidescreen"));
}

void LayoutScaler::setReferenceResolution(QSize reference)
{
    if (reference == m_reference)
        return;
    m_reference = reference;
    emit referenceResolutionChanged();
}
