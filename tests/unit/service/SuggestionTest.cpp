// The suggested bearer's score: each rule outranks everything the rules after it can add.

#include "service/Suggestion.h"

#include <gtest/gtest.h>

using service::suggestion::Bearer;
using service::suggestion::score;
using service::suggestion::Transfer;

namespace {

// A transfer from site 3, a room (type 1).
const Transfer FromRoom{3, 1};

// Builds a bearer who is on shift and not in the middle of a transfer. An empty idle time means no
// activity today, which is not the same as 0 seconds.
Bearer bearer(bool available, int open, std::optional<qint32> site, std::optional<qint32> type, std::optional<qint64> idle)
{
    Bearer b;
    b.activo = available;
    b.turnoActivo = true;
    b.abiertos = open;
    b.sitio = site;
    b.tipoSitio = type;
    b.ociosoSegundos = idle;
    return b;
}

// The text is printed on failure and names the rule that broke.
struct Order {
    const char *why;
    Bearer better;
    Bearer worse;
};

class SuggestionOrder : public ::testing::TestWithParam<Order> {};

TEST_P(SuggestionOrder, TheBetterBearerScoresHigher)
{
    const Order &o = GetParam();
    EXPECT_GT(score(o.better, FromRoom).puntaje, score(o.worse, FromRoom).puntaje) << o.why;
}

// Most pairs hand the losing bearer the advantage in later rules, so a weight set too low flips
// the result. In the first, four open transfers and no known site still beat a busy bearer who is
// free of transfers, at the origin and an hour idle. In the pair of 9 against 5 open transfers,
// the place decides because the counts weigh the same.
INSTANTIATE_TEST_SUITE_P(
    Rules, SuggestionOrder,
    ::testing::Values(
        Order{"available beats busy, whatever the rest", bearer(true, 4, std::nullopt, std::nullopt, 0), bearer(false, 0, 3, 1, 3600)},
        Order{"fewer open transfers beat the place and the idle time", bearer(true, 0, 9, 2, 0), bearer(true, 1, 3, 1, 3600)},
        Order{"at the origin beats a site of the same type", bearer(true, 1, 3, 1, 0), bearer(true, 1, 4, 1, 3600)},
        Order{"a site of the same type beats another type", bearer(true, 1, 4, 1, 0), bearer(true, 1, 9, 2, 3600)},
        Order{"the longer idle wins the rest being equal", bearer(true, 1, 9, 2, 20 * 60), bearer(true, 1, 9, 2, 5 * 60)},
        Order{"nothing written today counts as the longest idle", bearer(true, 1, 9, 2, std::nullopt), bearer(true, 1, 9, 2, 28 * 60)},
        Order{"five open transfers or more weigh the same as five", bearer(true, 9, 3, 1, 0), bearer(true, 5, 9, 2, 0)}));

TEST(Suggestion, TheReasonsSayWhyInWords)
{
    // Being in a transfer replaces the idle reason, even though an idle time of 0 is set.
    Bearer walking = bearer(true, 1, 3, 1, 0);
    walking.enCurso = true;
    const struct {
        Bearer b;
        QStringList reasons;
    } cases[] = {
        {bearer(true, 0, 3, 1, 12 * 60), {"disponible", "sin traslados abiertos", "está en el origen", "libre hace 12 min"}},
        {bearer(false, 2, 4, 1, 90), {"ocupado", "2 traslados abiertos", "cerca: un sitio del mismo tipo", "libre hace 1 min"}},
        {walking, {"disponible", "1 traslado abierto", "está en el origen", "en un traslado ahora"}},
        {[] { Bearer b; return b; }(), {"fuera de turno", "sin traslados abiertos", "sin actividad hoy"}},
    };
    // The order of the reasons is compared too. Idle time is cut to whole minutes, so 90 seconds
    // read as 1 min.
    for (const auto &c : cases)
        EXPECT_EQ(score(c.b, FromRoom).motivos, c.reasons);
}

} // namespace
