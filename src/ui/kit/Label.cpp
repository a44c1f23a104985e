#include "ui/kit/Label.h"

#include "ui/kit/RichText.h"

namespace kit {

Label::Label(const QString &name, const QString &text) : Element(name), m_text(text), m_richText(toRichText(text)) {}

void Label::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    m_richText = toRichText(text);
    emit textChanged();
}

QString Label::plainText() const
{
    return kit::plainText(m_text);
}

void Label::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    emit colorChanged();
}

} // namespace kit
