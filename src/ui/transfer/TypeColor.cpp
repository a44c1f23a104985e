/*
 * Turns the stored colour text of a transfer type into a colour by trying one reading after
 * another, the first that fits winning. The alpha forms must be tried before Qt's parser, which
 * takes eight hex digits with the alpha first. Text that no reading accepts ends as
 * _color_sincolor, so the caller gets a valid colour whatever is stored.
 */
#include "ui/transfer/TypeColor.h"

#include <QRegularExpression>
#include <optional>

namespace transfer {
namespace {

// "#RGBA" and "#RRGGBBAA" as HTML reads them (alpha last); Qt's parser knows neither order.
std::optional<QColor> htmlAlphaColor(const QString &text)
{
    static const QRegularExpression form(QStringLiteral("^#([0-9a-fA-F]{4}|[0-9a-fA-F]{8})$"));
    if (!form.match(text).hasMatch())
        return std::nullopt;
    const int width = text.size() == 5 ? 1 : 2;
    int channel[4];
    for (int i = 0; i < 4; ++i) {
        const int value = text.mid(1 + i * width, width).toInt(nullptr, 16);
        // Multiplying by 17 doubles the digit as HTML does: "A" is 10 and becomes 170, which is
        // 0xAA.
        channel[i] = width == 1 ? value * 17 : value;
    }
    return QColor(channel[0], channel[1], channel[2], channel[3]);
}

} // namespace

QColor StringToColor(const records::Text &colorName)
{
    const QString text = colorName.value_or(QString());
    if (const auto alpha = htmlAlphaColor(text))
        return *alpha;
    if (const QColor parsed = QColor::fromString(text); parsed.isValid())
        return parsed;
    const QString lower = text.toLower();
    if (lower == u"blue")
        return TypeColors::_color_blue;
    if (lower == u"yellow")
        return TypeColors::_color_yellow;
    if (lower == u"red")
        return TypeColors::_color_red;
    if (lower == u"green")
        return TypeColors::_color_green;
    if (lower == u"orange")
        return TypeColors::_color_orange;
    return TypeColors::_color_sincolor;
}

} // namespace transfer
