/*
 * Checks how state codes sort into the active and completed lists, and that the word constants
 * compare with text read from records.
 */
#include "records/Codes.h"

#include <QString>
#include <gtest/gtest.h>

using namespace records::codes;

namespace {

TEST(Codes, StateCodesSplitIntoActiveAndCompletedLists)
{
    // code: active list, completed list
    const struct {
        // No code here is in both lists, but 9 and 13 are in neither, so "not active" must not be
        // taken to mean completed.
        qint32 code;
        bool active, completed;
    } cases[] = {
        {0, true, false},  {1, true, false},  {2, true, false},   {7, true, false},  {8, false, true},
        {9, false, false}, {10, false, true}, {11, false, true},  {12, true, false}, {13, false, false},
        {14, true, false}, {16, true, false}, {17, true, false},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(isActiveState(c.code), c.active) << c.code;
        EXPECT_EQ(isCompletedState(c.code), c.completed) << c.code;
    }
    EXPECT_TRUE(isNotStartedState(EstadoPendiente));
    EXPECT_FALSE(isNotStartedState(EstadoIniciado));
}

TEST(Codes, WordsCompareWithRecordText)
{
    const std::optional<QString> tipo = QStringLiteral("O");
    // The constant compares directly with an optional text, without unwrapping it first.
    EXPECT_TRUE(tipo == PacienteObjeto);
    EXPECT_EQ(QString(EventoFinalizado), QStringLiteral("FINALIZADO"));
}

} // namespace
