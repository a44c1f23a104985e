#include "ui/kit/Label.h"

#include "ui/kit/PressGuard.h"
#include "ui/kit/RichText.h"

#include <QGuiApplication>

namespace kit {

Label::Label(const QString &name, const QString &text) : Element(name)
{
    takeText(text);
}

void Label::setText(const QString &text)
{
    if (text == m_text)
        return;
    takeText(text);
    noteScreenChange();
    emit textChanged();
}

void Label::takeText(const QString &text)
{
    m_text = text;
    // Most texts of a board (names, sites, times) carry no markup: no tag can start without '<',
    // and '\r' is the one other character the markup drops.
    const bool markupFree = !text.contains(u'<') && !text.contains(u'\r');
    m_plainText = markupFree ? text : kit::plainText(text);
    m_styled = m_plainText != text;
    m_richText.clear();
    m_richTextStale = true;
    if (m_styled)
        followTextScale();
}

QString Label::richText() const
{
    if (m_richTextStale) {
        m_richText = toRichText(m_text);
        m_richTextStale = false;
    }
    return m_richText;
}

// <size=N> is drawn at the text scale of the moment; only markup can carry it.
void Label::followTextScale()
{
    if (m_followsTextScale || !qGuiApp)
        return;
    m_followsTextScale = true;
    connect(qGuiApp, &QGuiApplication::fontChanged, this, [this] {
        if (m_richTextStale)
            return; // nothing drew it yet: the next read translates at the new scale
        const QString rich = toRichText(m_text);
        if (rich == m_richText)
            return;
        m_richText = rich;
        emit textChanged();
    });
}

void Label::copyOwnState(const Element &from)
{
    const auto &other = static_cast<const Label &>(from);
    if (other.m_text != m_text) {
        // The other label already read the text: take its readings rather than read it again.
        m_text = other.m_text;
        m_plainText = other.m_plainText;
        m_styled = other.m_styled;
        m_richText = other.m_richText;
        m_richTextStale = other.m_richTextStale;
        if (m_styled)
            followTextScale();
        emit textChanged();
    }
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
