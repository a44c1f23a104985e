#pragma once

#include "ui/kit/Element.h"

#include <QColor>

namespace kit {

// A text label. It keeps the text exactly as the system set it, with the system's own markup;
// richText is that text translated for drawing, once and only when something draws it so.
class Label : public Element {
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QString richText READ richText NOTIFY textChanged)
    Q_PROPERTY(QString plainText READ plainText NOTIFY textChanged)
    // Whether the text carries the system's markup; without it, it is drawn as plain text (much
    // cheaper to lay out than rich text).
    Q_PROPERTY(bool styled READ styled NOTIFY textChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(bool hasColor READ hasColor NOTIFY colorChanged)

public:
    explicit Label(const QString &name, const QString &text = {});
    QString kind() const override { return QStringLiteral("Label"); }

    QString text() const { return m_text; }
    void setText(const QString &text);
    QString richText() const;
    QString plainText() const { return m_plainText; }
    bool styled() const { return m_styled; }

    // Invalid until a colour is set: QML then keeps its own default.
    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    bool hasColor() const { return m_color.isValid(); }

signals:
    void textChanged();
    void colorChanged();

protected:
    void copyOwnState(const Element &from) override;

private:
    void takeText(const QString &text);
    void followTextScale();

    QString m_text;
    QString m_plainText;
    mutable QString m_richText;
    mutable bool m_richTextStale = true;
    QColor m_color;
    bool m_styled = false;
    bool m_followsTextScale = false;
};

} // namespace kit
