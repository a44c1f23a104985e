/*
 * Translates the label markup in two passes and writes it out as rich or plain text. tokenize()
 * first cuts the string into text, line breaks and well-formed tags, then marks the tags that pair
 * up. toRichText() and plainText() both walk that token list, so they agree on what counts as
 * markup. A tag without a partner is written out as ordinary text.
 */
#include "ui/kit/RichText.h"
#include "ui/kit/TextScale.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <vector>

namespace kit {

namespace {

struct Token {
    enum Kind { Text, Open, Close, Break } kind;
    QString raw;   // as written (the text itself for Text)
    QString tag;   // "b", "color", "size"
    QString value; // after "="
    // Set by the pairing pass for Open and Close tokens; while false, the tag is shown as written.
    bool matched = false;
};

const QRegularExpression &tagPattern()
{
    static const QRegularExpression pattern(QStringLiteral("<(/?)(b|color|size)(?:=([^<>]*))?>"));
    return pattern;
}

// A closing tag or a bold tag must carry no value, so "</b=1>" stays text. A size needs a whole
// number above zero: " 24 " passes after trimming, "0" and "2.5" don't.
bool wellFormed(bool closing, const QString &tag, const QString &value, bool hasValue)
{
    if (closing || tag == u"b")
        return !hasValue;
    if (tag == u"size") {
        bool ok = false;
        const int n = value.trimmed().toInt(&ok);
        return ok && n > 0;
    }
    return hasValue; // colour: an unknown name still pairs, it just changes nothing
}

std::vector<Token> tokenize(const QString &s)
{
    std::vector<Token> tokens;
    QString text;
    auto flush = [&] {
        if (!text.isEmpty())
            tokens.push_back({Token::Text, text, {}, {}});
        text.clear();
    };
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (c == u'\n') {
            flush();
            tokens.push_back({Token::Break, QStringLiteral("\n"), {}, {}});
            continue;
        }
        // Dropped here, so "\r\n" gives a single break and neither output contains a carriage
        // return.
        if (c == u'\r')
            continue;
        if (c == u'<') {
            const auto m = tagPattern().match(s, i, QRegularExpression::NormalMatch,
                                              QRegularExpression::AnchorAtOffsetMatchOption);
            if (m.hasMatch()) {
                const bool closing = !m.captured(1).isEmpty();
                const QString tag = m.captured(2);
                // Tells "<color=>", whose value is present but empty, from "<color>", which has
                // none and is rejected.
                const bool hasValue = m.capturedStart(3) >= 0;
                const QString value = m.captured(3);
                if (wellFormed(closing, tag, value, hasValue)) {
                    flush();
                    tokens.push_back({closing ? Token::Close : Token::Open, m.captured(0), tag, value});
                    // The loop's ++i then lands on the first character after the tag.
                    i = m.capturedEnd(0) - 1;
                    continue;
                }
            }
        }
        text += c;
    }
    flush();

    // Pair tags innermost first; whatever finds no partner stays text.
    std::vector<size_t> open;
    // A closing tag is compared with the innermost open tag only, so matched pairs never overlap.
    // In "<b><size=20>x</b></size>" the "</b>" meets the open size and stays text, "</size>"
    // pairs, and "<b>" is left without a partner.
    for (size_t i = 0; i < tokens.size(); ++i) {
        if (tokens[i].kind == Token::Open) {
            open.push_back(i);
        } else if (tokens[i].kind == Token::Close && !open.empty() && tokens[open.back()].tag == tokens[i].tag) {
            tokens[open.back()].matched = tokens[i].matched = true;
            open.pop_back();
        }
    }
    return tokens;
}

QString escaped(const QString &text)
{
    QString out;
    out.reserve(text.size() + 8);
    // Starting as true also protects a blank at the start of a token. "a  b" becomes "a &nbsp;b":
    // the first blank stays ordinary and the second is kept by the entity.
    bool afterSpace = true; // rich text folds runs of blanks; keep the system's spacing
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&': out += u"&amp;"; break;
        case '<': out += u"&lt;"; break;
        case '>': out += u"&gt;"; break;
        case '"': out += u"&quot;"; break;
        case '\'': out += u"&#39;"; break;
        case ' ': out += afterSpace ? u"&nbsp;" : u" "; break;
        default: out += c;
        }
        afterSpace = c == u' ';
    }
    return out;
}

QString openingFor(const Token &t)
{
    if (t.tag == u"b")
        return QStringLiteral("<b>");
    if (t.tag == u"size")
        return QStringLiteral("<span style=\"font-size:%1px\">").arg(markupPixelSize(t.value.trimmed().toInt()));
    const QColor color = markupColor(t.value);
    // An unknown colour still opens a span, because the matched closing tag will write "</span>".
    if (!color.isValid())
        return QStringLiteral("<span>");
    return QStringLiteral("<span style=\"color:%1\">")
        .arg(color.name(color.alpha() == 255 ? QColor::HexRgb : QColor::HexArgb));
}

} // namespace

QColor markupColor(QStringView value)
{
    QString name = value.trimmed().toString();
    if (name.size() >= 2 && name.front() == u'"' && name.back() == u'"')
        name = name.mid(1, name.size() - 2);
    if (name.size() == 9 && name.front() == u'#') {
        // The markup writes alpha last, QColor first.
        bool ok = false;
        // "#FF000080" splits into red 255, green 0, blue 0 and alpha 128. Digits that aren't
        // hexadecimal give an invalid colour.
        const uint rgba = name.mid(1).toUInt(&ok, 16);
        return ok ? QColor(int(rgba >> 24), int((rgba >> 16) & 0xff), int((rgba >> 8) & 0xff), int(rgba & 0xff))
                  : QColor();
    }
    return QColor::isValidColorName(name) ? QColor::fromString(name) : QColor();
}

int markupPixelSize(int referencePixels)
{
    // The minimum applies before the text scale, so it grows too. At scale 1.3, size 50 gives 20
    // and then 26 pixels; size 20 gives 8, is raised to 16 and ends at 21.
    const double pixels = std::max(double(kMinimumTextPixels), referencePixels * kReferenceToLogical);
    return int(std::lround(pixels * textScale()));
}

QString toRichText(const QString &systemText)
{
    QString out;
    for (const Token &t : tokenize(systemText)) {
        switch (t.kind) {
        case Token::Text: out += escaped(t.raw); break;
        case Token::Break: out += u"<br>"; break;
        case Token::Open: out += t.matched ? openingFor(t) : escaped(t.raw); break;
        case Token::Close:
            out += !t.matched ? escaped(t.raw) : t.tag == u"b" ? QStringLiteral("</b>") : QStringLiteral("</span>");
            break;
        }
    }
    return out;
}

QString plainText(const QString &systemText)
{
    QString out;
    // Matched tags are the only tokens left out; breaks stay as "\n".
    for (const Token &t : tokenize(systemText))
        if (t.kind == Token::Text || t.kind == Token::Break || !t.matched)
            out += t.raw;
    return out;
}

} // namespace kit
