/*
 * Turns a scanned text into either plain text or a list of checked GS1 fields. parseCodeReading
 * strips what the scanner put in front, decides the form and hands GS1 text to Gs1Parser, which
 * writes straight into the CodeReading being returned. Both parsing loops run while that reading
 * is valid, so the first problem ends the parse and the fields read before it remain.
 */
#include "records/CodeReading.h"

#include "records/Gs1Identifiers.h"

namespace records {

namespace {

using gs1::Identifier;

// Compared by range because QChar::isDigit also accepts the decimal digits of other scripts.
bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// "]" then the symbology's code letter and its modifier, as scanners put before what they read.
bool hasSymbologyIdentifier(QStringView t)
{
    auto ascii = [](QChar c) { return c.unicode() < 128 && c.isLetterOrNumber(); };
    return t.size() >= 3 && t[0] == u']' && ascii(t[1]) && t[1].isLetter() && ascii(t[2]);
}

// GS1-128, GS1 DataBar, GS1 DataMatrix, GS1 QR Code, GS1 DotCode.
bool isGs1SymbologyIdentifier(QStringView id)
{
    for (QStringView gs1 : {u"]C1", u"]e0", u"]d2", u"]Q3", u"]J1"})
        if (id == gs1)
            return true;
    return false;
}

// Where an AI in parentheses begins at or after `from`: "(" then 2 to 4 digits then ")".
qsizetype nextParenthesisedAi(QStringView t, qsizetype from)
{
    for (qsizetype i = t.indexOf(u'(', from); i >= 0; i = t.indexOf(u'(', i + 1)) {
        qsizetype j = i + 1;
        // The bound lets j pass four digits at most. For "(8018)" j stops at 5 on the closing
        // parenthesis with digits = 4; for "(12345)" it stops on the 5, so that group is no AI.
        while (j < t.size() && j - i <= 4 && isAsciiDigit(t[j]))
            ++j;
        const qsizetype digits = j - i - 1;
        if (digits >= 2 && digits <= 4 && j < t.size() && t[j] == u')')
            return i;
    }
    return -1;
}

// Parses one string into the CodeReading it was given, which must outlive it. Either entry point
// splits the text into AI and value, and add() judges each pair.
class Gs1Parser {
public:
    explicit Gs1Parser(CodeReading &out) : m_out(out) {}

    // Element string: fixed-length values are read by length, the others end at a group
    // separator or at the end.
    void elementString(QStringView s)
    {
        qsizetype pos = 0;
        while (pos < s.size() && m_out.valid()) {
            if (s[pos] == kGroupSeparator) {
                ++pos;
                continue;
            }
            const auto id = gs1::identifierAtStart(s.mid(pos));
            if (!id) {
                fail(QStringLiteral("no known application identifier at \"%1\"").arg(s.mid(pos, 4)));
                return;
            }
            pos += id->ai.size();
            qsizetype end = s.indexOf(kGroupSeparator, pos);
            if (end < 0)
                end = s.size();
            // A fixed length overrides the separator search, as the next AI may follow directly:
            // with pos 2 and length 14 the value ends at 16. The cap at the string's end lets a
            // short value reach add(), which reports its length.
            if (id->fixedLength())
                end = std::min(pos + id->maxLength, s.size());
            add(*id, s.mid(pos, end - pos));
            pos = end;
        }
        finish();
    }

    // As printed under the bars: "(AI)value(AI)value". Blanks are never part of a value.
    void parenthesised(QStringView given)
    {
        QString compact;
        for (QChar c : given)
            if (!c.isSpace())
                compact += c;
        const QStringView t = compact;
        qsizetype at = 0;
        while (at < t.size() && m_out.valid()) {
            if (nextParenthesisedAi(t, at) != at) {
                fail(QStringLiteral("\"%1\" is not in an application identifier").arg(t.mid(at, 8)));
                return;
            }
            const qsizetype close = t.indexOf(u')', at);
            const QStringView ai = t.mid(at + 1, close - at - 1);
            const auto id = gs1::identifierNamed(ai);
            if (!id) {
                fail(QStringLiteral("(%1) is not a known application identifier").arg(ai));
                return;
            }
            // The value runs up to the next well-formed AI, so other parentheses stay inside it.
            // In "(8018)123(8019)4" close is 5 and next is 9, which gives "123".
            qsizetype next = nextParenthesisedAi(t, close + 1);
            if (next < 0)
                next = t.size();
            add(*id, t.mid(close + 1, next - close - 1));
            at = next;
        }
        finish();
    }

private:
    // Keeps the first reason; a later call leaves it unchanged.
    void fail(const QString &why)
    {
        if (m_out.problem.isEmpty())
            m_out.problem = why;
    }

    // Turns an empty GS1 string, such as a symbology identifier with nothing after it, into a
    // problem instead of a valid reading without fields.
    void finish()
    {
        if (m_out.fields.isEmpty())
            fail(QStringLiteral("no field"));
    }

    // A value of the wrong length or with a forbidden character is not stored. One with a wrong
    // check digit is stored and marked Wrong, and also makes the whole reading invalid.
    void add(const Identifier &id, QStringView value)
    {
        const QString ai = id.ai.toString();
        if (value.size() < id.minLength || value.size() > id.maxLength) {
            fail(id.fixedLength() ? QStringLiteral("(%1) needs %2 characters, has %3").arg(ai).arg(id.maxLength).arg(value.size())
                                  : QStringLiteral("(%1) takes %2 to %3 characters, has %4")
                                        .arg(ai)
                                        .arg(id.minLength)
                                        .arg(id.maxLength)
                                        .arg(value.size()));
            return;
        }
        for (qsizetype i = 0; i < value.size(); ++i) {
            // The first id.digits characters must be digits; the rest may be any character
            // isCset82 accepts.
            const bool digit = i < id.digits;
            if (digit ? !isAsciiDigit(value[i]) : !gs1::isCset82(value[i])) {
                fail(QStringLiteral("(%1) cannot hold \"%2\"").arg(ai, value[i]));
                return;
            }
        }
        CodeField field{ai, value.toString(), CodeField::Check::None};
        if (id.checkDigitAt > 0) {
            // checkDigitAt counts from 1: at 18, the digit computed from the first 17 characters
            // is compared with value[17].
            const qsizetype n = id.checkDigitAt;
            const bool holds = gs1::checkDigit(value.left(n - 1)) == value[n - 1].digitValue();
            field.check = holds ? CodeField::Check::Valid : CodeField::Check::Wrong;
            if (!holds)
                fail(QStringLiteral("(%1) has a wrong check digit").arg(ai));
        }
        m_out.fields.append(std::move(field));
    }

    CodeReading &m_out;
};

} // namespace

// The pointer refers into fields, so it lasts only while that list is unchanged.
const CodeField *CodeReading::field(QStringView ai) const
{
    for (const CodeField &f : fields)
        if (f.ai == ai)
            return &f;
    return nullptr;
}

CodeReading parseCodeReading(const QString &reading)
{
    CodeReading out;
    out.text = reading.trimmed();
    QStringView t = out.text;
    bool gs1 = false;
    if (hasSymbologyIdentifier(t)) {
        gs1 = isGs1SymbologyIdentifier(t.left(3));
        t = t.mid(3);
        if (!gs1) {
            out.text = t.trimmed().toString(); // another symbology: its text as it stands
            return out;
        }
    }
    // The separator is still here after trimmed(), since QChar does not count 0x1D as a space.
    if (!t.isEmpty() && t[0] == kGroupSeparator) {
        gs1 = true; // FNC1 in first position
        while (!t.isEmpty() && t[0] == kGroupSeparator)
            t = t.mid(1);
    }
    Gs1Parser parser(out);
    // Tested first, so the printed form is recognised even after a GS1 symbology identifier.
    // Digits alone, such as "12345678", meet neither condition and stay Plain.
    if (nextParenthesisedAi(t, 0) == 0) {
        out.form = CodeReading::Form::Gs1;
        parser.parenthesised(t);
    } else if (gs1 || (!t.isEmpty() && isAsciiDigit(t[0]) && t.contains(kGroupSeparator))) {
        out.form = CodeReading::Form::Gs1;
        parser.elementString(t);
    }
    return out;
}

} // namespace records
