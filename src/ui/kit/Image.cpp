#include "ui/kit/Image.h"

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
    emit spriteChanged();
}

void Image::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    emit colorChanged();
}

} // namespace kit
