/*
 * Looks up GS1 application identifiers and describes the form of their values, and computes the
 * mod-10 check digit and tests the allowed characters. A lookup scans kTable first and then falls
 * back to the patterns in measure(), so the measure families need no table rows. Finding the
 * identifier at the start of a text runs the same lookup on its first two, three and four
 * characters. A table result views a string literal, but one from measure() views the caller's
 * text and must not outlive it.
 */
#include "records/Gs1Identifiers.h"

#include <array>

namespace records::gs1 {

namespace {

using M = Meaning;

// Fixed numeric: n digits. Variable: up to n characters.
constexpr Identifier fixedDigits(QStringView ai, int n, int check, Meaning m) { return {ai, n, n, n, check, m}; }
// The digit count n is more than a shorter value holds, which means the whole value must be
// digits: for "30", a value of three characters needs three digits. The minimum of 1 rules out an
// empty value.
constexpr Identifier upToDigits(QStringView ai, int n, Meaning m) { return {ai, 1, n, n, 0, m}; }
// A digit count of 0 puts no digit rule on the value, only the length of 1 to n.
constexpr Identifier upToText(QStringView ai, int n, Meaning m) { return {ai, 1, n, 0, 0, m}; }

// GS1's general identifiers and its logistics, healthcare and asset fields. The measure families
// (31nn to 36nn, 39nn) are matched by pattern below.
constexpr std::array kTable{
    fixedDigits(u"00", 18, 18, M::Identifier), // SSCC
    fixedDigits(u"01", 14, 14, M::Identifier), // GTIN
    fixedDigits(u"02", 14, 14, M::Identifier),
    fixedDigits(u"03", 14, 14, M::Identifier),
    upToText(u"10", 20, M::Identifier), // batch or lot
    fixedDigits(u"11", 6, 0, M::Date),
    fixedDigits(u"12", 6, 0, M::Date),
    fixedDigits(u"13", 6, 0, M::Date),
    fixedDigits(u"15", 6, 0, M::Date),
    fixedDigits(u"16", 6, 0, M::Date),
    fixedDigits(u"17", 6, 0, M::Date),
    fixedDigits(u"20", 2, 0, M::Other),
    upToText(u"21", 20, M::Identifier), // serial number
    upToText(u"22", 20, M::Identifier),
    upToText(u"235", 28, M::Identifier),
    upToText(u"240", 30, M::Identifier),
    upToText(u"241", 30, M::Identifier),
    upToDigits(u"242", 6, M::Other),
    upToText(u"243", 20, M::Identifier),
    upToText(u"250", 30, M::Identifier),
    upToText(u"251", 30, M::Identifier),
    Identifier{u"253", 13, 30, 13, 13, M::Identifier}, // GDTI: key and optional serial
    upToText(u"254", 20, M::Identifier),                // GLN extension
    Identifier{u"255", 13, 25, 25, 13, M::Identifier}, // GCN: key and optional serial
    upToDigits(u"30", 8, M::Quantity),
    upToDigits(u"37", 8, M::Quantity),
    upToText(u"400", 30, M::Identifier),
    upToText(u"401", 30, M::Identifier),
    fixedDigits(u"402", 17, 17, M::Identifier),
    upToText(u"403", 30, M::Other),
    fixedDigits(u"410", 13, 13, M::Identifier),
    fixedDigits(u"411", 13, 13, M::Identifier),
    fixedDigits(u"412", 13, 13, M::Identifier),
    fixedDigits(u"413", 13, 13, M::Identifier),
    fixedDigits(u"414", 13, 13, M::Identifier), // GLN of a physical location
    fixedDigits(u"415", 13, 13, M::Identifier),
    fixedDigits(u"416", 13, 13, M::Identifier),
    fixedDigits(u"417", 13, 13, M::Identifier),
    upToText(u"420", 20, M::Other),
    Identifier{u"421", 4, 12, 3, 0, M::Other},
    fixedDigits(u"422", 3, 0, M::Other),
    Identifier{u"423", 4, 15, 15, 0, M::Other},
    fixedDigits(u"424", 3, 0, M::Other),
    Identifier{u"425", 4, 15, 15, 0, M::Other},
    fixedDigits(u"426", 3, 0, M::Other),
    upToText(u"427", 3, M::Other),
    fixedDigits(u"7001", 13, 0, M::Other),
    upToText(u"7002", 30, M::Other),
    fixedDigits(u"7003", 10, 0, M::Date),
    upToDigits(u"7004", 4, M::Quantity),
    upToText(u"7005", 12, M::Other),
    fixedDigits(u"7006", 6, 0, M::Date),
    Identifier{u"7007", 6, 12, 12, 0, M::Date},
    upToText(u"7008", 3, M::Other),
    upToText(u"7009", 10, M::Other),
    upToText(u"7010", 2, M::Other),
    upToText(u"7020", 20, M::Identifier),
    upToText(u"7021", 20, M::Other),
    upToText(u"7022", 20, M::Other),
    upToText(u"7023", 30, M::Identifier),
    upToText(u"710", 20, M::Identifier), // national healthcare reimbursement numbers
    upToText(u"711", 20, M::Identifier),
    upToText(u"712", 20, M::Identifier),
    upToText(u"713", 20, M::Identifier),
    upToText(u"714", 20, M::Identifier),
    upToText(u"715", 20, M::Identifier),
    upToText(u"716", 20, M::Identifier),
    upToText(u"7240", 20, M::Identifier),
    fixedDigits(u"8001", 14, 0, M::Other),
    upToText(u"8002", 20, M::Identifier),
    Identifier{u"8003", 14, 30, 14, 14, M::Identifier}, // GRAI: key and optional serial
    upToText(u"8004", 30, M::Identifier),               // GIAI
    fixedDigits(u"8005", 6, 0, M::Quantity),
    fixedDigits(u"8006", 18, 14, M::Identifier),
    upToText(u"8007", 34, M::Other),
    Identifier{u"8008", 8, 12, 12, 0, M::Date},
    upToText(u"8009", 50, M::Other),
    upToText(u"8010", 30, M::Identifier),
    upToDigits(u"8011", 12, M::Identifier),
    upToText(u"8012", 20, M::Other),
    upToText(u"8013", 25, M::Identifier),
    fixedDigits(u"8017", 18, 18, M::Identifier), // GSRN of a provider: a carer's badge
    fixedDigits(u"8018", 18, 18, M::Identifier), // GSRN of a recipient: a patient
    upToDigits(u"8019", 10, M::Identifier),      // service relation instance
    upToText(u"8020", 25, M::Identifier),
    fixedDigits(u"8026", 18, 14, M::Identifier),
    upToText(u"8110", 70, M::Other),
    fixedDigits(u"8111", 4, 0, M::Quantity),
    upToText(u"8112", 70, M::Other),
    upToText(u"8200", 70, M::Other),
    upToText(u"90", 30, M::Identifier), // agreed between partners
    upToText(u"91", 90, M::Identifier), // 91 to 99: company internal
    upToText(u"92", 90, M::Identifier),
    upToText(u"93", 90, M::Identifier),
    upToText(u"94", 90, M::Identifier),
    upToText(u"95", 90, M::Identifier),
    upToText(u"96", 90, M::Identifier),
    upToText(u"97", 90, M::Identifier),
    upToText(u"98", 90, M::Identifier),
    upToText(u"99", 90, M::Identifier),
};

// Accepts ASCII digits only. QChar::digitValue() also gives values to digits of other scripts, so
// the callers test here before they compute with it or look up a prefix.
bool allDigits(QStringView s)
{
    // An empty text passes the loop untouched, so the last line has to refuse it.
    for (QChar c : s)
        if (c < u'0' || c > u'9')
            return false;
    return !s.isEmpty();
}

// Trade measures 310n-316n, 320n-329n, 330n-337n, 340n-349n, 350n-357n, 360n-369n (six digits,
// n the decimals) and amounts 390n-395n.
std::optional<Identifier> measure(QStringView ai)
{
    // The four-digit test comes first because the indexing and the digitValue() arithmetic below
    // depend on it.
    if (ai.size() != 4 || !allDigits(ai))
        return std::nullopt;
    // The first three digits select the family and the fourth is the number of decimals: "3103"
    // gives family 310 and decimals 3.
    const int family = ai[0].digitValue() * 100 + ai[1].digitValue() * 10 + ai[2].digitValue();
    const int decimals = ai[3].digitValue();
    static constexpr std::pair<int, int> kMeasures[] = {{310, 316}, {320, 329}, {330, 337},
                                                         {340, 349}, {350, 357}, {360, 369}};
    // A weight family with 6 or more decimals matches no range here and no case below, so "3106"
    // ends in the default and gives none.
    for (auto [low, high] : kMeasures)
        if (family >= low && family <= high && decimals <= 5)
            return Identifier{ai, 6, 6, 6, 0, M::Quantity};
    switch (family) {
    // These two take any last digit, 0 to 9, since decimals is not tested.
    case 390:
    case 392:
        return Identifier{ai, 1, 15, 15, 0, M::Quantity};
    // The lengths are a three-digit currency code plus an amount of 1 to 15 digits, hence 4 to 18.
    case 391:
    case 393:
        return Identifier{ai, 4, 18, 18, 0, M::Quantity}; // currency and amount
    // The last digit is limited here: "3943" is known, "3944" gives none.
    case 394:
        return decimals <= 3 ? std::optional(Identifier{ai, 4, 4, 4, 0, M::Quantity}) : std::nullopt;
    case 395:
        return decimals <= 5 ? std::optional(Identifier{ai, 6, 6, 6, 0, M::Quantity}) : std::nullopt;
    default:
        return std::nullopt;
    }
}

} // namespace

// The order of table and pattern does not affect the result, as kTable has no entry in the
// families that measure() matches. An unknown identifier gives none.
std::optional<Identifier> identifierNamed(QStringView ai)
{
    for (const Identifier &id : kTable)
        if (id.ai == ai)
            return id;
    return measure(ai);
}

// Tries the shortest prefix first and may stop at the first hit because no identifier begins
// another. For "3103..." the prefixes "31" and "310" are not found and "3103" is matched by
// measure(); a text shorter than two characters gives none.
std::optional<Identifier> identifierAtStart(QStringView text)
{
    for (qsizetype n = 2; n <= 4 && n <= text.size(); ++n) {
        const QStringView ai = text.left(n);
        // Longer prefixes would contain the same non-digit, so the search can end here.
        if (!allDigits(ai))
            return std::nullopt;
        if (auto id = identifierNamed(ai))
            return id;
    }
    return std::nullopt;
}

// Expects digits only, since digitValue() gives -1 for other characters and would spoil the sum.
// For "123" the sum is 3*3 + 2*1 + 1*3 = 14 and the result 6. An empty text gives 0.
int checkDigit(QStringView digits)
{
    int sum = 0;
    int weight = 3; // the digit next to the check digit weighs 3, then 1, 3, ...
    // Walking from the right ties the weights to the check digit's side, so keys of different
    // lengths need no padding.
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        sum += digits[i].digitValue() * weight;
        // Switches between 3 and 1.
        weight = 4 - weight;
    }
    // The outer remainder turns 10 into 0 when the sum is already a multiple of 10, as with a sum
    // of 60.
    return (10 - sum % 10) % 10;
}

// The range from '!' to 'z' spans 90 characters, and the eight refused below leave 82. Space and
// everything beyond ASCII fall outside the range.
bool isCset82(QChar c)
{
    const char16_t u = c.unicode();
    if (u < u'!' || u > u'z')
        return false;
    switch (u) {
    case u'#':
    case u'$':
    case u'@':
    case u'[':
    case u'\\':
    case u']':
    case u'^':
    case u'`':
        return false;
    default:
        return true;
    }
}

} // namespace records::gs1
