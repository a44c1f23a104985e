#pragma once

#include "ui/kit/Element.h"

namespace kit {

// A plain grouping element: shown or hidden with everything inside it. A panel may also be spoken
// as one item: a screen reader then says its summary and offers its buttons, not each text.
class Panel : public Element {
    Q_OBJECT
    Q_PROPERTY(QString spokenSummary READ spokenSummary NOTIFY spokenSummaryChanged)

public:
    using Element::Element;
    QString kind() const override { return QStringLiteral("Panel"); }

    // Empty: the panel's parts are read one by one.
    QString spokenSummary() const { return m_spokenSummary; }
    void setSpokenSummary(const QString &summary)
    {
        if (summary == m_spokenSummary)
            return;
        m_spokenSummary = summary;
        emit spokenSummaryChanged();
    }

signals:
    void spokenSummaryChanged();

protected:
    void copyOwnState(const Element &from) override
    {
        setSpokenSummary(static_cast<const Panel &>(from).m_spokenSummary);
    }

private:
    QString m_spokenSummary;
};

} // namespace kit
