// A typed code against the transfer's own elements: read from the phone's note, compared as
// the phone compares a reading.

#include "service/TypedCodes.h"

#include <gtest/gtest.h>

namespace typed = service::typed;

namespace {

// The second destination has an empty code on purpose: a note with no code in it must not match
// it.
typed::Expected transfer()
{
    typed::Expected e;
    e.medio = "MT-C01";
    e.accesorios = {"AC-OXI", "AC-BOMBA"};
    e.origen = "SIT-0101";
    e.destinos = {"SIT-0610", ""};
    e.paciente = {"ADM-240101", "14567890"};
    return e;
}

TEST(TypedCodes, AcceptedOrRejectedAsTheStepWouldHaveIt)
{
    // The words after SE LEYO EL name the element, and the code is what stands between that name
    // and MANUALMENTE, trimmed and compared without case. Text after MANUALMENTE changes nothing.
    // The code is held against that element alone, so the transport's code is rejected as an
    // accessory. A note about an unknown element, or free text, gives no verdict.
    const struct {
        const char *note;
        std::optional<bool> accepted;
    } cases[] = {
        {"SE LEYO EL MEDIO DE TRANSPORTE  mt-c01  MANUALMENTE", true},
        {"SE LEYO EL MEDIO DE TRANSPORTE MT-C011 MANUALMENTE", false},
        {"SE LEYO EL ACCESORIO Y/O CUIDADO AC-BOMBA MANUALMENTE", true},
        {"SE LEYO EL ACCESORIO Y/O CUIDADO MT-C01 MANUALMENTE", false},
        {"SE LEYO EL ORIGEN SIT-0101 MANUALMENTE", true},
        {"SE LEYO EL DESTINO SIT-0610 MANUALMENTE", true},
        {"SE LEYO EL DESTINO  MANUALMENTE", false}, // a destination without a code never matches
        {"SE LEYO EL PACIENTE ADM-240101 MANUALMENTE", true},
        {"SE LEYO EL PACIENTE HC-14567890 MANUALMENTE tipeado", true},
        {"SE LEYO EL PACIENTE 14567890/2024 MANUALMENTE", true},
        {"SE LEYO EL PACIENTE ADM-2401019 MANUALMENTE", false},
        {"SE LEYO EL PACIENTE 145678901 MANUALMENTE", false},
        {"SE LEYO EL PACIENTE XADM-240101 MANUALMENTE", false},
        {"SE LEYO EL SILLA 5 MANUALMENTE", std::nullopt},
        {"Paciente con oxígeno", std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(typed::accepted(QString::fromUtf8(c.note), transfer()), c.accepted) << c.note;
}

// With nothing to compare against, the answer is empty and not false, so a missing code is not
// taken for a wrong one.
TEST(TypedCodes, AnElementWithoutAnyCodeGivesNoVerdict)
{
    typed::Expected none;
    EXPECT_EQ(typed::accepted("SE LEYO EL MEDIO DE TRANSPORTE MT-C01 MANUALMENTE", none), std::nullopt);
    EXPECT_EQ(typed::accepted("SE LEYO EL PACIENTE 123 MANUALMENTE", none), std::nullopt);
}

TEST(TypedCodes, ANumberMatchesOnlyAsAWholeField)
{
    // A match fails when the character beside it continues the same run of digits or letters. The
    // 9 in ADM-2401019 extends the number, while the X in ADM-240101X follows a digit and ends it.
    // An empty reading matches nothing.
    const struct {
        const char *reading, *number;
        bool match;
    } cases[] = {
        {"HC-12345678", "12345678", true}, {"12345678/2024", "12345678", true}, {"ADM-240101", "ADM-240101", true},
        {"ADM-240112", "12", false},       {"12", "12", true},                  {"ADM-2401019", "ADM-240101", false},
        {"ADM-240101X", "ADM-240101", true}, {"XXADM-240101", "ADM-240101", false}, {"", "1234", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(typed::wholeField(c.reading, c.number), c.match) << c.reading << " / " << c.number;
}

} // namespace
