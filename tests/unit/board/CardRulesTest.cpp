// The rules behind a card, as tables: its kind, the current leg, the accessory columns and cuts,
// the destinations dialogs and the colour of a transfer type.
#include "BoardTestSupport.h"
#include "ui/transfer/TypeColor.h"

#include "ui/board/BoardColors.h"
#include "ui/board/CardKind.h"
#include "ui/transfer/TrasladoTexts.h"

#include <gtest/gtest.h>

using namespace boardtest;
using namespace board;
using namespace transfer;

// Runs the rules behind a card over tables of inputs and expected results, mostly without opening
// a board. The rows sit on the edges where a result changes: a minute limit, a full column, a name
// one character too long, the last destination. Where the card and the panel answer differently
// for the same transfer, both are checked in the same row. Each row is traced with its inputs, so
// a failure tells which one broke.
TEST(CardRules, KindFollowsStateThenTimeThenStartOrder)
{
    struct Case {
        qint32 estado;
        double minutes;
        int counter;
        CardKind kind;
    };
    // States 17, 2 and 15 decide the kind whatever the time and counter. States 0 and 1 go by time
    // next: 15 minutes 59 seconds is still within hours and 16.0 is not, while a start 45 minutes
    // past still counts as within. Only then does the counter matter: 0 gives Inicial, a higher
    // one Inactivo. At 16.0001 with counter 1 the time wins, giving FueraHorario.
    const Case cases[] = {
        {17, 5, 0, CardKind::Postergado},    {17, 100, 3, CardKind::Postergado},
        {2, 100, 0, CardKind::EnCurso},      {15, -30, 2, CardKind::EnCurso},
        {0, 15 + 59 / 60.0, 0, CardKind::Inicial}, {1, 16.0, 0, CardKind::FueraHorario},
        {0, -45, 0, CardKind::Inicial},      {1, 0, 1, CardKind::Inactivo},
        {0, 16.0001, 1, CardKind::FueraHorario}, {0, 15.9999, 4, CardKind::Inactivo},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.estado << " in " << c.minutes << " counter " << c.counter);
        EXPECT_EQ(cardKind(c.estado, c.minutes, c.counter), c.kind);
    }
    // A postponed card does not take a place in the start order, but one outside its hours does.
    EXPECT_FALSE(countsForStart(CardKind::Postergado));
    EXPECT_TRUE(countsForStart(CardKind::FueraHorario));
}

TEST(CardRules, LegOfCardsAndPanels)
{
    const std::vector<qint32> abc{20, 30, 40};
    struct Case {
        std::vector<qint32> sites;
        OptInt actual;
        qint32 estado;
        Leg card, panel;
    };
    // The state tells whether the current site is still the end of a leg or already the start of
    // the next: at site 20, state 6 gives origin to 0, and state 15 gives 0 to 1. At site 40, the
    // last one, state 15 leaves the card without a start. Site 99 is not in the list and stands
    // for the origin.
    const Case cases[] = {
        {abc, std::nullopt, 0, {kLegOrigin, 0}, {kLegOrigin, 0}},
        {abc, 20, 6, {kLegOrigin, 0}, {kLegOrigin, 0}},
        {abc, 20, 15, {0, 1}, {0, 1}},
        {abc, 30, 14, {0, 1}, {0, 1}},
        {abc, 40, 6, {1, 2}, {2, 2}},          // the panel shows the last destination as both ends
        {abc, 40, 15, {kLegNone, 2}, {2, 2}},
        {abc, 99, 7, {kLegNone, kLegNone}, {2, kLegOrigin}}, // back at the origin: the way back
        {{20}, 20, 15, {kLegNone, 0}, {kLegOrigin, 0}},
        {{20, 30, 20}, 20, 6, {1, 2}, {2, 2}}, // the last position of a repeated site decides
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << (c.actual ? *c.actual : -1) << " state " << c.estado);
        const Leg card = cardLeg(c.sites, c.actual, c.estado);
        const Leg panel = panelLeg(c.sites, c.actual, c.estado);
        // The ends are put in pairs so that one check compares both, with no need for Leg to have
        // a comparison of its own.
        EXPECT_EQ(std::pair(card.from, card.to), std::pair(c.card.from, c.card.to));
        EXPECT_EQ(std::pair(panel.from, panel.to), std::pair(c.panel.from, c.panel.to));
    }
}

TEST(CardRules, AccessoriesFillTwoColumnsOfThree)
{
    // One name at the length limit and one a character over it: 29 letters stay whole, 30 are cut
    // to 29 and get "...".
    const QString n29 = QString(29, u'a'), n30 = QString(30, u'b');
    struct Case {
        QStringList names;
        QString first, second;
    };
    // A line break follows each name except the third of a column, so one name gives "OXÍGENO\n"
    // and three give "A\nB\nC". Six names just fill both columns. With eight, the last place is
    // given up for the count: A to E are shown, and F, G and H become "Y 3 MÁS".
    const Case cases[] = {
        {{}, "", ""},
        {{" oxígeno "}, "OXÍGENO\n", ""},
        {{"a", "b", "c"}, "A\nB\nC", ""},
        {{"a", "b", "c", "d", "e"}, "A\nB\nC", "D\nE\n"},
        {{"a", "b", "c", "d", "e", "f"}, "A\nB\nC", "D\nE\nF"},
        {{"a", "b", "c", "d", "e", "f", "g", "h"}, "A\nB\nC", "D\nE\nY 3 MÁS"},
        {{n29, n30}, n29.toUpper() + "\n" + QString(29, u'B') + "...\n", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.names.join(u',').toStdString());
        const auto columns = accessoryColumns(c.names);
        EXPECT_EQ(columns.first, c.first);
        EXPECT_EQ(columns.second, c.second);
    }
}

TEST(CardRules, PatientNameAndDocument)
{
    BoardRoot root; // its clock: 6 May 2024
    struct Case {
        const char *apellido, *nombre, *tipo;
        QString name, document;
    };
    // The long surname has 23 letters, so with the comma, the space and "xyz" the name is 28
    // characters and fits; "xyzz" makes 29 and is cut to 28 plus "...". Types A and O show the
    // surname alone and no age or document.
    const Case cases[] = {
        {" garcía ", " maría ", "P", "GARCÍA, MARÍA", "68 años - DNI: 14567890"},
        {"abcdefghijklmnopqrstuvw", "xyzz", "P", "ABCDEFGHIJKLMNOPQRSTUVW, XYZ...", "68 años - DNI: 14567890"},
        {"abcdefghijklmnopqrstuvw", "xyz", "P", "ABCDEFGHIJKLMNOPQRSTUVW, XYZ", "68 años - DNI: 14567890"},
        {"nn", "masculino", "A", "NN", ""},
        {"caja", "x", "O", "CAJA", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.apellido);
        Paciente p;
        p.apellido = QString::fromUtf8(c.apellido);
        p.nombre = QString::fromUtf8(c.nombre);
        p.tipoPaciente = QString::fromLatin1(c.tipo);
        // Born on 12 April 1956, so by the clock's 6 May 2024 the birthday has passed and the age
        // is 68.
        p.fechaNacimiento = DateTime::fromParts(1956, 4, 12, 0, 0, 0);
        p.idDocumentoTipo = QStringLiteral(" dni ");
        p.documentoNumero = QStringLiteral("14567890");
        EXPECT_EQ(patientName(p), c.name);
        EXPECT_EQ(ageAndDocument(p), c.document);
    }
}

TEST(CardRules, NamesAreCutOnWholeCharacters)
{
    // After 27 letters the next character takes the 28th place, the last one kept, so it must
    // survive whole. QString counts UTF-16 units: an emoji is two and a flag four, so a cut by
    // units would split them. The limit goes by visible characters, which is why 28 emoji, 56
    // units long, are not cut.
    const QString a27(27, u'A');
    const struct {
        const char *name;
        QString text, cut;
    } cases[] = {
        {"plain", QString(29, u'A'), QString(28, u'A') + "..."},
        {"an emoji at the cut", a27 + QString::fromUtf8("😀B"), a27 + QString::fromUtf8("😀...")},
        {"a flag at the cut", a27 + QString::fromUtf8("🇦🇷🇦🇷"), a27 + QString::fromUtf8("🇦🇷...")},
        {"a family at the cut", a27 + QString::fromUtf8("👩‍👩‍👧x"), a27 + QString::fromUtf8("👩‍👩‍👧...")},
        {"an accent made of two code points, not cut", a27 + QString::fromUtf8("E\u0301"), a27 + QString::fromUtf8("E\u0301")},
        {"28 emoji, not cut", QString::fromUtf8("😀").repeated(28), QString::fromUtf8("😀").repeated(28)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(cutText(c.text, kPatientNameLimit), c.cut);
    }
}

TEST(CardRules, DestinationsDialogs)
{
    const Place origin{1, "Hab 101"};
    const std::vector<Place> abc{{2, "Rx"}, {3, "Tac"}, {4, "Lab"}};
    struct Case {
        OptInt actual;
        bool round;
        QString card, panel;
    };
    // The two spellings differ because the card writes site names in capitals and the panel leaves
    // them as they are.
    const QString nextTac = "<b><color=blue>Tac (próximo)</color></b>\n";
    const QString nextTAC = "<b><color=blue>TAC (próximo)</color></b>\n";
    // With no current site the first destination is the next one. Destination lines end in a line
    // break, while the return line comes last without one. Site 1 is the origin itself: the card
    // then shows only the return, and the panel the full list.
    const Case cases[] = {
        {std::nullopt, false, "<b><color=blue>RX (próximo)</color></b>\nTAC\nLAB\n",
         "<b><color=blue>Rx (próximo)</color></b>\nTac\nLab\n"},
        {2, false, nextTAC, nextTac + "Tac\nLab\n"},
        {4, true, "LAB\nRetorno a HAB 101", "Rx\nTac\nRetorno a Hab 101"},
        {1, true, "Retorno a HAB 101", "Rx\nTac\nLab\n"}, // back at the origin
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.actual ? *c.actual : -1);
        Traslado t;
        t.idSitioActual = c.actual;
        t.idaYVuelta = c.round;
        EXPECT_EQ(cardDestinationsText(t, origin, abc), c.card);
        EXPECT_EQ(panelDestinationsText(t, origin, abc), c.panel);
    }
}

TEST(CardRules, TypeColourParsesHtmlThenNamesThenFallsBack)
{
    BoardRoot root;
    struct Case {
        Text name;
        QColor colour;
    };
    // HTML puts alpha last, whereas QColor's own eight-digit form puts it first, so "#ff000080"
    // must give red with alpha 128. Short forms double each digit: the 8 in "#f008" becomes 0x88,
    // or 136. Five digits fit no form, so "#12345" falls back like an unknown name or no name.
    const Case cases[] = {
        {QStringLiteral("#1565C0"), QColor(0x15, 0x65, 0xC0)},
        {QStringLiteral("#f00"), QColor(255, 0, 0)},
        {QStringLiteral("#ff000080"), QColor(255, 0, 0, 128)}, // alpha last, as HTML writes it
        {QStringLiteral("#f008"), QColor(255, 0, 0, 136)},
        {QStringLiteral("purple"), QColor(128, 0, 128)},
        {QStringLiteral("Blue"), QColor(0, 0, 255)}, // the parser knows it before the named fields
        {QStringLiteral("#12345"), transfer::TypeColors::_color_sincolor},
        {QStringLiteral("sin color"), transfer::TypeColors::_color_sincolor},
        {std::nullopt, transfer::TypeColors::_color_sincolor},
    };
    for (const Case &c : cases) {
        // A missing name has no text to trace, so a placeholder takes its place.
        SCOPED_TRACE(c.name.value_or("<none>").toStdString());
        EXPECT_EQ(transfer::StringToColor(c.name), c.colour);
    }
}
