// Wristbands and printed codes against what a step expects: whole fields only, GS1 read as GS1,
// and no near miss of another patient's number ever accepted.
#include "records/Gs1Identifiers.h"
#include "ui/steps/CodeMatch.h"

#include <QSet>
#include <cstdio>
#include <gtest/gtest.h>

using steps::Verdict;

namespace {

records::Paciente patient(const char *admision, const char *documento = nullptr)
{
    records::Paciente p;
    p.numeroAdmision = QString::fromUtf8(admision);
    if (documento)
        p.documentoNumero = QString::fromUtf8(documento);
    return p;
}

QString gsrn(const char *seventeen)
{
    const QString digits = QString::fromLatin1(seventeen);
    return digits + QString::number(records::gs1::checkDigit(digits));
}

TEST(CodeMatch, ANumberMatchesOnlyAsAWholeFieldOfAPlainReading)
{
    const struct {
        const char *reading, *number;
        bool holds;
    } cases[] = {
        {"HC-12345678", "12345678", true},
        {"12345678/2024", "12345678", true},
        {"ADM-240101", "ADM-240101", true},
        {"DNI14567890", "14567890", true}, // letters next to digits are another field
        {"H1*ADM-240101*2024", "ADM-240101", true},
        {"ADM-240112", "12", false},       // shorter than 4: the whole reading or nothing
        {"12", "12", true},
        {"X-12", "12", false},
        {"ADM-2401019", "ADM-240101", false},
        {"9ADM-240101", "ADM-240101", true},
        {"XADM-240101", "ADM-240101", false},
        {"112345678", "12345678", false},
        {"123456789", "12345678", false},
        {"123456781234-5678", "12345678", false},
        {"123456781-12345678", "12345678", true}, // a later occurrence stands whole
        {"ÑADM-7", "ADM-7", false},
        {"", "ADM-7", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(steps::holdsWholeField(QString::fromUtf8(c.reading), QString::fromUtf8(c.number)), c.holds)
            << c.reading << " / " << c.number;
}

TEST(CodeMatch, AGs1WristbandMatchesByItsFieldsAndIsRefusedWithItsOwnReason)
{
    const QString g = gsrn("95012345000000001"); // 950123450000000018
    const records::Paciente porGsrn = patient(qPrintable(g), "30111222");
    const records::Paciente porAdmision = patient("ADM-240101", "30111222");
    const records::Paciente porEncuentro = patient("4242", nullptr);
    const records::Paciente corto = patient("12", "ADM-7");
    const struct {
        const records::Paciente &paciente;
        QString reading;
        Verdict verdict;
    } cases[] = {
        {porGsrn, "]d28018" + g, Verdict::Match},
        {porGsrn, "(8018)" + g + "(8019)42", Verdict::Match},
        {porGsrn, "]d28018" + gsrn("95012345000000003") + "\x1d" "801930111222", Verdict::Mismatch}, // another GSRN
        {porAdmision, "]d28018" + g + "\x1d" "91ADM-240101", Verdict::Match}, // the hospital's number in its own field
        {porAdmision, "]d291ADM-2401019", Verdict::Mismatch},
        {porAdmision, "]d28019" "30111222", Verdict::Match},  // the document as the service relation
        {porAdmision, "]d221ADM-240101X", Verdict::Mismatch}, // a field holding more than the number
        {porAdmision, "]d211240101", Verdict::Mismatch},      // a date is never a number
        {porEncuentro, "(8018)" + g + "(8019)4242", Verdict::Match},
        {porEncuentro, "(8018)" + g + "(8019)42421", Verdict::Mismatch},
        {corto, "]d28019" "12", Verdict::Mismatch}, // a short number is the whole reading or nothing
        {corto, "12", Verdict::Match},
        {corto, "]d291ADM-7", Verdict::Match},
        {porGsrn, "]d28018" + g.left(17) + "9", Verdict::InvalidGs1}, // a broken check digit
        {porAdmision, "]d28018950123450000000019\x1d" "91ADM-240101", Verdict::InvalidGs1},
        {porAdmision, "]d28099ADM-240101", Verdict::InvalidGs1},     // an unknown identifier
        {porAdmision, "(8019)ADM-240101", Verdict::InvalidGs1},       // a malformed field
        {porGsrn, "]d28017" + g, Verdict::CarerBadge},                // a carer's badge, even with the same digits
        {porAdmision, "]C18017" + gsrn("95012345000000002") + "\x1d" "91ADM-240101", Verdict::CarerBadge},
    };
    for (const auto &c : cases)
        EXPECT_EQ(steps::checkWristband(c.reading, c.paciente), c.verdict) << c.reading.toStdString();
}

TEST(CodeMatch, APrintedCodeMatchesTheWholeReadingOrItsGs1Location)
{
    const struct {
        const char *codigo;
        const char *reading;
        Verdict verdict;
    } cases[] = {
        {"SIT-0101", " sit-0101 ", Verdict::Match},
        {"SIT-0101", "]C0SIT-0101", Verdict::Match}, // the scanner's prefix of a plain Code 128
        {"9501101530003", "]d24149501101530003", Verdict::Match},
        {"9501101530003", "(414)9501101530003(254)A12", Verdict::Mismatch}, // a part of that place
        {"9501101530003A12", "(414)9501101530003(254)A12", Verdict::Match},
        {"(414)9501101530003(254)A12", "]d24149501101530003254A12", Verdict::Match},
        {"9501101530SILLA-07", "(8004)9501101530SILLA-07", Verdict::Match},
        {"09501101530003CAMA12", "]d2800309501101530003CAMA12", Verdict::Match},
        {"(21)CAMA-12", "(21)CAMA-12", Verdict::Match},       // a code stored as its label reads
        {"CAMA-12", "(21)CAMA-12", Verdict::Mismatch},         // a serial number is not a place
        {"9501101530003", "(414)9501101530004", Verdict::InvalidGs1},
        {"RX-01", "]d2RX-01", Verdict::InvalidGs1},
        {"RX-01", "RX-012", Verdict::Mismatch},
        {"", "", Verdict::Mismatch},
    };
    for (const auto &c : cases) {
        const records::Text codigo = QString::fromUtf8(c.codigo);
        EXPECT_EQ(steps::checkPrintedCode(QString::fromUtf8(c.reading), codigo), c.verdict) << c.reading;
    }
}

// Patients whose numbers run from 2 to 18 characters, many of them one character away from
// another's. No number is a whole field of another patient's number: no rule that reads
// "HC-12345678" as 12345678 could tell such patients apart.
const std::vector<std::pair<const char *, const char *>> kPatients = {
    {"ADM-240101", "12"},          {"ADM-2401010", "123"},          {"ADM-2401011", "1234"},
    {"ADM-24010", "12345"},        {"HC-7", "123456"},              {"H2401", "1234567"},
    {"2401019", "14567890"},       {"24010190", "145678901"},       {"AB", "4567890"},
    {"950123450000000018", "30111222"}, {"950123450000000032", "301112229"}, {"2024-000123", "2024000123"},
    {"AB1", "123456789012"},       {"PX-0001-2024-ABCD", "12345678901234"}, {"PX-0001-2024-ABCDE", "123456789012345"},
    {"Q12", "1234567890123456"},   {"ADN-24010A", "12345678901234567"},     {"950123450000000049", "AB12"},
    {"HCL-2024-0042", "1234567890123"},
};

// Characters added at an edge: digits, letters, separators.
const QStringList kAdded = {"0", "7", "00", "A", "Z", "ZZ", "-", "/", " ", "*"};

QStringList nearMisses(const QString &number)
{
    QStringList out{number, number.toLower(), QStringLiteral("  ") + number + QStringLiteral(" ")};
    for (const QString &a : kAdded)
        out << a + number << number + a << a + number + a;
    for (int n = 1; n <= 3 && n < number.size(); ++n) {
        out << number.mid(n) << number.left(number.size() - n);
        if (number.size() > 2 * n)
            out << number.mid(n, number.size() - 2 * n);
    }
    // An edge character changed to another of its class, or to a separator. Changed to the other
    // class, the shorter number is left with a prefix ("A4567890"), which reads as that number
    // the way "DNI14567890" does.
    auto changes = [](QChar edge) {
        QStringList to{QStringLiteral("-"), QStringLiteral("/")};
        if (edge.isDigit())
            to << QStringLiteral("0") << QStringLiteral("9") << QStringLiteral("5");
        else if (edge.isLetter())
            to << QStringLiteral("A") << QStringLiteral("X") << QStringLiteral("Z");
        return to;
    };
    for (const QString &c : changes(number.front()))
        if (c != number.front())
            out << c + number.mid(1);
    for (const QString &c : changes(number.back()))
        if (c != number.back())
            out << number.left(number.size() - 1) + c;
    return out;
}

// The GS1 wristbands a GSRN makes, alone or with another number beside it (as the service
// relation when it can be one, and in a company field), in every form.
QStringList gs1Forms(const QString &gsrnValue, const QString &other)
{
    using Fields = QList<std::pair<QString, QString>>;
    QList<Fields> variants{{{QStringLiteral("8018"), gsrnValue}}};
    const bool digits = std::all_of(other.cbegin(), other.cend(), [](QChar c) { return c.isDigit(); });
    if (!other.isEmpty() && other.size() <= 10 && digits)
        variants.append({{QStringLiteral("8018"), gsrnValue}, {QStringLiteral("8019"), other}});
    if (!other.isEmpty())
        variants.append({{QStringLiteral("8018"), gsrnValue}, {QStringLiteral("91"), other}});
    QStringList out;
    for (const Fields &fields : variants) {
        QStringList raw, printed;
        for (const auto &[ai, value] : fields) {
            raw << ai + value;
            printed << QStringLiteral("(%1)%2").arg(ai, value);
        }
        const QString string = raw.join(QChar(0x1D));
        out << QStringLiteral("]d2") + string << QStringLiteral("]C1") + string << QStringLiteral("]Q3") + string
            << QChar(0x1D) + string << printed.join(QString());
        if (fields.size() > 1)
            out << string; // begins with an AI and holds a separator
    }
    return out;
}

bool isGsrn(const QString &n)
{
    return n.size() == 18 && std::all_of(n.cbegin(), n.cend(), [](QChar c) { return c.isDigit(); });
}

// The reading as runs of letters, of digits and of anything else.
QStringList tokens(const QString &text)
{
    auto kind = [](QChar c) { return c.isLetter() ? 0 : c.isDigit() ? 1 : 2; };
    QStringList out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (i == 0 || kind(text[i]) != kind(text[i - 1]))
            out << QString();
        out.back() += text[i];
    }
    return out;
}

// Written apart from the matcher: a number belongs to a reading when its runs are runs of the
// reading, in a row; a number shorter than 4 characters only as the whole reading.
bool belongs(const QString &reading, const QString &number)
{
    const QString r = reading.trimmed().toUpper();
    if (number.size() < 4)
        return r == number;
    const QStringList have = tokens(r), want = tokens(number);
    for (qsizetype i = 0; i + want.size() <= have.size(); ++i)
        if (have.mid(i, want.size()) == want)
            return true;
    return false;
}

TEST(CodeMatch, NoNearMissOfAnotherPatientsNumberIsEverAccepted)
{
    std::vector<records::Paciente> patients;
    for (auto [adm, doc] : kPatients)
        patients.push_back(patient(adm, doc));
    auto numbers = [](const records::Paciente &p) {
        return QStringList{p.numeroAdmision->toUpper(), p.documentoNumero->toUpper()};
    };
    QSet<int> lengths;
    for (const auto &p : patients)
        for (const QString &n : numbers(p))
            lengths.insert(int(n.size()));
    for (int n = 2; n <= 18; ++n)
        EXPECT_TRUE(lengths.contains(n)) << "no number of " << n << " characters";
    for (size_t i = 0; i < patients.size(); ++i)
        for (size_t j = 0; j < patients.size(); ++j)
            for (const QString &a : numbers(patients[i]))
                for (const QString &b : numbers(patients[j]))
                    if (i != j || a != b) {
                        ASSERT_FALSE(belongs(b, a)) << qPrintable(a) << " stands whole in " << qPrintable(b);
                    }

    // A near miss may turn into another patient's number as a whole field ("ADM-240101" and a
    // "0" after it is "ADM-2401010"): that is the other patient's wristband, and it must match
    // them. Every other reading must be refused.
    int readings = 0, checks = 0, refused = 0, becameTheirs = 0, falseAccepts = 0, falseRefusals = 0;
    auto check = [&](const QString &reading, const records::Paciente &p, bool theirs) {
        ++checks;
        const Verdict v = steps::checkWristband(reading, p);
        if (v == Verdict::Match && !theirs) {
            ++falseAccepts;
            ADD_FAILURE() << "\"" << reading.toStdString() << "\" accepted for " << qPrintable(*p.numeroAdmision);
        } else if (v != Verdict::Match && theirs) {
            ++falseRefusals;
            ADD_FAILURE() << "\"" << reading.toStdString() << "\" refused for " << qPrintable(*p.numeroAdmision);
        }
        (theirs ? becameTheirs : refused) += 1;
        return v;
    };
    for (size_t q = 0; q < patients.size(); ++q) {
        const records::Paciente &other = patients[q];
        QStringList plain;
        for (const QString &n : numbers(other))
            plain << nearMisses(n);
        // The other patient's GS1 wristbands: their GSRN, or an unrelated one beside their numbers.
        const QString adm = numbers(other)[0], doc = numbers(other)[1];
        const QString otherGsrn = isGsrn(adm) ? adm : gsrn(qPrintable(QStringLiteral("9501234599%1").arg(q, 7, 10, QLatin1Char('0'))));
        const QStringList gs1 = gs1Forms(otherGsrn, isGsrn(adm) ? doc : adm);
        // A broken check digit, beside the other patient's numbers and beside this patient's.
        const QString bad = otherGsrn.left(17) + QString::number((otherGsrn.back().digitValue() + 1) % 10);
        const QStringList broken = gs1Forms(bad, adm) + gs1Forms(bad, doc);
        readings += int(plain.size() + gs1.size() + broken.size());
        for (size_t p = 0; p < patients.size(); ++p) {
            if (p == q)
                continue;
            const records::Paciente &self = patients[p];
            for (const QString &r : plain)
                check(r, self, belongs(r, numbers(self)[0]) || belongs(r, numbers(self)[1]));
            for (const QString &r : gs1)
                check(r, self, false);
            const QStringList brokenHere = broken + gs1Forms(bad, numbers(self)[0]) + gs1Forms(bad, numbers(self)[1]);
            for (const QString &r : brokenHere)
                EXPECT_EQ(check(r, self, false), Verdict::InvalidGs1) << r.toStdString();
        }
        if (isGsrn(adm)) { // their own GSRN broken
            for (const QString &r : broken)
                EXPECT_EQ(check(r, other, false), Verdict::InvalidGs1) << r.toStdString();
        }
    }
    std::printf("Near-miss corpus: %zu patients, %d readings, %d checks: %d refused, %d turned into the checked "
                "patient's own number and matched; %d false accepts, %d false refusals\n",
                patients.size(), readings, checks, refused, becameTheirs, falseAccepts, falseRefusals);
    EXPECT_EQ(falseAccepts, 0);
    EXPECT_EQ(falseRefusals, 0);
}

// What the wristband test has always accepted still matches, and each patient's own wristbands.
TEST(CodeMatch, EveryWristbandThatMatchedStillMatches)
{
    const records::Paciente p = patient(" adm-240101 ", "14567890");
    for (const char *r : {"ADM-240101", "H1*ADM-240101*2024", "  adm-240101  ", "DNI14567890", "HC-14567890",
                          "14567890/2024", "(91)ADM-240101", "]d28019" "14567890"})
        EXPECT_TRUE(steps::pulseraCoincide(QString::fromUtf8(r), p)) << r;
    EXPECT_TRUE(steps::pulseraCoincide(QStringLiteral("ADM-7"), patient("ADM-7", "  ")));
    for (auto [adm, doc] : kPatients) {
        const records::Paciente own = patient(adm, doc);
        for (const QString &n : {QString::fromUtf8(adm), QString::fromUtf8(doc)}) {
            EXPECT_TRUE(steps::pulseraCoincide(n, own)) << qPrintable(n);
            EXPECT_TRUE(steps::pulseraCoincide(QStringLiteral(" %1 ").arg(n.toLower()), own)) << qPrintable(n);
            if (n.size() >= 4) {
                EXPECT_TRUE(steps::pulseraCoincide(QStringLiteral("*%1*").arg(n), own)) << qPrintable(n);
                EXPECT_TRUE(steps::pulseraCoincide(QStringLiteral("]d291") + n, own)) << qPrintable(n);
            }
            if (isGsrn(n)) {
                EXPECT_TRUE(steps::pulseraCoincide(QStringLiteral("(8018)") + n + QStringLiteral("(8019)1"), own));
            }
        }
    }
}

} // namespace
