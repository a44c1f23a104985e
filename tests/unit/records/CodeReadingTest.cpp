// Readings turned into fields: GS1 element strings in the forms scanners and labels give them,
// and everything else as plain text.
#include "records/CodeReading.h"
#include "records/Gs1Identifiers.h"

#include <gtest/gtest.h>

using records::CodeField;
using records::CodeReading;

namespace {

using Check = CodeField::Check;
constexpr Check None = Check::None, Valid = Check::Valid, Wrong = Check::Wrong;

struct Expected {
    const char *ai, *value;
    Check check;
};

QString describe(const CodeReading &r)
{
    QStringList out;
    for (const CodeField &f : r.fields)
        out << QStringLiteral("(%1)%2:%3").arg(f.ai, f.value).arg(int(f.check));
    return out.join(u' ') + QStringLiteral(" problem=") + r.problem;
}

TEST(CodeReading, Gs1ElementStringsInEveryFormGiveTheirFields)
{
    // "\x1d" is the group separator (FNC1 inside the string).
    const struct {
        const char *reading;
        bool valid;
        std::vector<Expected> fields;
    } cases[] = {
        // The patient's GSRN and the encounter, in every form a scanner or a label gives.
        {"]d28018950123450000000018\x1d" "801942", true, {{"8018", "950123450000000018", Valid}, {"8019", "42", None}}},
        {"]C18018950123450000000018\x1d" "801942", true, {{"8018", "950123450000000018", Valid}, {"8019", "42", None}}},
        {"]Q38018950123450000000018\x1d" "801942", true, {{"8018", "950123450000000018", Valid}, {"8019", "42", None}}},
        {"]e08018950123450000000018", true, {{"8018", "950123450000000018", Valid}}},
        {"\x1d" "8018950123450000000018\x1d" "801942", true, {{"8018", "950123450000000018", Valid}, {"8019", "42", None}}},
        {"8018950123450000000018\x1d" "801942", true, {{"8018", "950123450000000018", Valid}, {"8019", "42", None}}},
        {"(8018)950123450000000018(8019)42", true, {{"8018", "950123450000000018", Valid}, {"8019", "42", None}}},
        {" (8018) 950123450000000018 (8019) 42 ", true, {{"8018", "950123450000000018", Valid}, {"8019", "42", None}}},
        {"]d2(8018)950123450000000018", true, {{"8018", "950123450000000018", Valid}}},
        // Variable-length fields: at the end, before a separator, at their longest, with a
        // separator left at the end.
        {"]d2801942", true, {{"8019", "42", None}}},
        {"]d2801942\x1d" "8018950123450000000018", true, {{"8019", "42", None}, {"8018", "950123450000000018", Valid}}},
        {"]d280191234567890", true, {{"8019", "1234567890", None}}},
        {"]d2801942\x1d", true, {{"8019", "42", None}}},
        {"]C110ABCDEFGHIJKLMNOPQRST\x1d" "17241231", true, {{"10", "ABCDEFGHIJKLMNOPQRST", None}, {"17", "241231", None}}},
        // ... and when one runs on: its separator missing, empty, or holding what it cannot.
        {"]d28019123456789012", false, {}},
        {"]C110ABCDEFGHIJKLMNOPQRST17241231", false, {}},
        {"]d28019\x1d" "8018950123450000000018", false, {}},
        {"]d28019AB", false, {}},
        {"]d291AB#C", false, {}},
        // Fixed-length fields need no separator: a location and its extension, a date and a lot.
        {"]d24149501101530003254A12", true, {{"414", "9501101530003", Valid}, {"254", "A12", None}}},
        {"]C11724123110LOT-7", true, {{"17", "241231", None}, {"10", "LOT-7", None}}},
        {"]C13103000125\x1d" "10L1", true, {{"3103", "000125", None}, {"10", "L1", None}}},
        {"]d2010950110153000321CAMA-12", true, {{"01", "09501101530003", Valid}, {"21", "CAMA-12", None}}},
        {"(00)009501234567890126", true, {{"00", "009501234567890126", Valid}}},
        // Assets: an individual one (GIAI) and a returnable one (GRAI, key and serial).
        {"(8004)9501101530SILLA-07", true, {{"8004", "9501101530SILLA-07", None}}},
        {"(8003)09501101530003CAMA12", true, {{"8003", "09501101530003CAMA12", Valid}}},
        {"(91)A(B", true, {{"91", "A(B", None}}},
        // A carer's badge reads like any other GS1 string.
        {"]d28017950123450000000025", true, {{"8017", "950123450000000025", Valid}}},
        // Wrong check digits are read and marked.
        {"]d28018950123450000000019", false, {{"8018", "950123450000000019", Wrong}}},
        {"(414)9501101530004(254)A12", false, {{"414", "9501101530004", Wrong}}},
        {"(8003)09501101530004CAMA12", false, {{"8003", "09501101530004CAMA12", Wrong}}},
        // Cut short, unknown identifiers, nothing at all.
        {"]d2801895012345", false, {}},
        {"]d28099ABC", false, {}},
        {"(23)123", false, {}},
        {"(91)42 junk(", true, {{"91", "42junk(", None}}}, // blanks are never data
        {"(8019)42 junk", false, {}},
        {"]d2", false, {}},
        {"\x1d", false, {}},
    };
    for (const auto &c : cases) {
        const QString reading = QString::fromLatin1(c.reading);
        const CodeReading r = records::parseCodeReading(reading);
        SCOPED_TRACE(reading.toStdString() + " -> " + describe(r).toStdString());
        EXPECT_TRUE(r.isGs1());
        EXPECT_EQ(r.valid(), c.valid);
        EXPECT_EQ(r.problem.isEmpty(), c.valid);
        if (c.valid || !c.fields.empty()) {
            ASSERT_EQ(r.fields.size(), qsizetype(c.fields.size()));
            for (size_t i = 0; i < c.fields.size(); ++i) {
                EXPECT_EQ(r.fields[i].ai, QLatin1String(c.fields[i].ai));
                EXPECT_EQ(r.fields[i].value, QLatin1String(c.fields[i].value));
                EXPECT_EQ(r.fields[i].check, c.fields[i].check);
            }
        }
    }
}

TEST(CodeReading, AnythingElseIsPlainTextWithoutTheScannersPrefix)
{
    const struct {
        const char *reading, *text;
    } cases[] = {
        {"ADM-240101", "ADM-240101"},
        {"  HC-12345678\t", "HC-12345678"},
        {"12345678", "12345678"},                // digits alone are not an element string
        {"801895012345000000001", "801895012345000000001"},
        {"]C0ADM-240101", "ADM-240101"},          // Code 128 that is not GS1
        {"]d1CAMA-0042", "CAMA-0042"},
        {"]Q1 SIT-0101 ", "SIT-0101"},
        {"(SALA 3)", "(SALA 3)"},
        {"ADM\x1d" "240101", "ADM\x1d" "240101"}, // a separator, but no identifier first
        {"", ""},
    };
    for (const auto &c : cases) {
        const CodeReading r = records::parseCodeReading(QString::fromLatin1(c.reading));
        EXPECT_FALSE(r.isGs1()) << c.reading;
        EXPECT_TRUE(r.valid()) << c.reading;
        EXPECT_EQ(r.text, QLatin1String(c.text)) << c.reading;
        EXPECT_TRUE(r.fields.isEmpty()) << c.reading;
    }
}

TEST(CodeReading, TheCheckDigitOfGs1Keys)
{
    const struct {
        const char *digits;
        int check;
    } cases[] = {
        {"12345678901234567", 5}, {"950110153000", 3}, {"0950110153000", 3},
        {"00950123456789012", 6}, {"", 0},              {"0", 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(records::gs1::checkDigit(QString::fromLatin1(c.digits)), c.check) << c.digits;
}

} // namespace
