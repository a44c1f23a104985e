#pragma once

#include "ui/kit/Element.h"

#include <QColor>

namespace kit {

// A picture with a colour tint. The sprite is a picture name ("home", "back", "ok" ...); QML maps
// names to icons in one place. Without a tint (an invalid colour) the layout's own colour shows.
class Image : public Element {
    Q_OBJECT
    Q_PROPERTY(QString sprite READ sprite WRITE setSprite NOTIFY spriteChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(bool hasColor READ hasColor NOTIFY colorChanged)

public:
    explicit Image(const QString &name, const QString &sprite = {}, const QColor &color = {});
    QString kind() const override { return QStringLiteral("Image"); }

    QString sprite() const { return m_sprite; }
    void setSprite(const QString &sprite);
    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    bool hasColor() const { return m_color.isValid(); }

signals:
    void spriteChanged();
    void colorChanged();

protected:
    void copyOwnState(const Element &from) override;

private:
    QString m_sprite;
    QColor m_color;
};

} // namespace kit
