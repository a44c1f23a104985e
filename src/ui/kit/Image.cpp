/*
 * Each setter returns early on an equal value; otherwise it stores, counts a screen change, then
 * signals, so listeners already read the new value.
 */
#include "ui/kit/Image.h"

#include "ui/kit/PressGuard.h"

namespace kit {

Image::Image(const QString &name, const QString &sprite, const QColor &color)
    : Element(name), m_sprite(sprite), m_color(color)
{
}

void Image::setSprite(const QString &sprite)
{
    if (sprite == m_sprite)
        return;
    m_sprite = sprite;
    noteScreenChange();
    emit spriteChanged();
}

void Image::copyOwnState(const Element &from)
{
    // The cast is unchecked: `from` must be an Image.
    const auto &other = static_cast<const Image &>(from);
    setSprite(other.m_sprite);
    setColor(other.m_color);
}

void Image::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    noteScreenChange();
    emit colorChanged();
}

} // namespace kit
