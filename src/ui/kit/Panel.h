#pragma once

#include "ui/kit/Element.h"

namespace kit {

// A plain grouping element: shown or hidden with everything inside it.
class Panel : public Element {
    Q_OBJECT
public:
    using Element::Element;
    QString kind() const override { return QStringLiteral("Panel"); }
};

} // namespace kit
