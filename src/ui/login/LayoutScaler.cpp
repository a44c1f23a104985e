#include "ui/login/LayoutScaler.h"

LayoutScaler::LayoutScaler(const QString &name) : kit::Element(name) {}

void LayoutScaler::setReferenceResolution(QSize reference)
{
    if (reference == m_reference)
        return;
    m_reference = reference;
    emit referenceResolutionChanged();
}
