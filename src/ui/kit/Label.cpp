#include "ui/kit/Label.h"

#include "ui/kit/RichText.h"

#include <QGuiApplication>

namespace kit {

Label::Label(const QString &name, const QString &text)
    : Element(name), m_text(text), m_richText(toRichText(text)), m_styled(kit::plainText(text) != text)
{
    // <size=N> is drawn at the text scale of the moment.
    if (qGuiApp)
        connect(qGuiApp, &QGuiApplication::fontChanged, this, [this] {
            const QString rich = toRichText(m_text);
            if (rich == m_richText)
                return;
            m_richText = rich;
            emit textChanged();
        });
}

void Label::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    m_richText = toRichText(text);
    m_styled = kit::plainText(text) != text;
    emit textChanged();
}

QString Label::plainText() const
{
    return kit::plainText(m_text);
}

void Label::copyOwnState(const Element &from)
{
    const auto &other = static_cast<const Label &>(from);
    setText(other.m_text);
    setColor(other.m_color);
}

void Label::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    emit colorChanged();
}

} // namespace kit
