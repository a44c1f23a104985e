// Starting, postponing, resuming and cancelling from the board: the questions, the refusals and
// the writes in their order.
#include "BoardTestSupport.h"

#include "ui/kit/Dropdown.h"
#include "ui/kit/Image.h"

#include <gtest/gtest.h>

using namespace boardtest;

namespace {

struct BoardActions : ::testing::Test {
    BoardActions()
    {
        root.seedHospital();
        root.menu.init();
        root.clearWrites();
        root.calls.clear();
    }
    bool press(const char *handler, const QString &argument = {})
    {
        auto *button = root.registry.buttonBoundTo(QString::fromLatin1(handler), argument);
        return button && button->click();
    }
    QString dialog(const char *panel, const char *part = "Titulo") const
    {
        return root.text(QStringLiteral("DialogManagement/%1/%2").arg(QLatin1String(panel), QLatin1String(part)));
    }
    // "METHOD call" of each queued write, in order.
    QStringList calls()
    {
        QStringList out;
        for (const Write &w : root.writes())
            out << w.method + u' ' + w.call;
        return out;
    }
    kit::Dropdown *dropdown(const char *panel)
    {
        return root.registry.get<kit::Dropdown>(QStringLiteral("MenuManagement/%1/pnlElementos/Dropdown").arg(QLatin1String(panel)));
    }
    kit::InputField *motivo(const char *panel)
    {
        return root.registry.get<kit::InputField>(QStringLiteral("MenuManagement/%1/pnlElementos/txtMotivo").arg(QLatin1String(panel)));
    }
    BoardRoot root; // now: 6 May 2024 10:00
};

} // namespace

TEST_F(BoardActions, ConfirmedStartWritesThenOpensTheStepScreen)
{
    root.addTraslado(1, 0, 5);
    root.addTraslado(2, 0, 10);
    root.menu.populateGrid();
    ASSERT_TRUE(press("MenuManagement.onBtnComenzar", "0"));
    EXPECT_TRUE(root.shown("DialogManagement/pnlDialogYesNo"));
    EXPECT_EQ(dialog("pnlDialogYesNo"), u"¿Comienza?");
    EXPECT_EQ(dialog("pnlDialogYesNo", "Text"), u"Por favor, confirme que desea comenzar el traslado.");
    EXPECT_EQ(dialog("pnlDialogYesNo", "btnYes/Text"), u"SI, COMENZAR");
    EXPECT_EQ(dialog("pnlDialogYesNo", "btnNo/Text"), u"NO");
    root.dialogs.onBtnNo();
    EXPECT_TRUE(root.writes().empty()) << "no: nothing";

    ASSERT_TRUE(press("MenuManagement.onBtnComenzar", "0"));
    root.dialogs.onBtnYes();
    EXPECT_EQ(calls(), (QStringList{"PUT /Traslados/1", "POST /UsuariosCamillerosObservaciones", "PUT /UsuariosCamilleros/7"}));
    const auto writes = root.writes();
    EXPECT_EQ(writes[0].payload[u"idEstado"].toInt(), 2);
    EXPECT_EQ(writes[1].payload[u"evento"].toString(), u"COMENZADO");
    EXPECT_EQ(writes[1].payload[u"observacion"].toString(), u"Traslado comenzado (ADM-P) - García");
    EXPECT_FALSE(writes[2].payload[u"activo"].toBool());
    EXPECT_EQ(root.menu._trasladoEnCurso->idTraslado, 1);
    EXPECT_EQ(root.calls, QStringList{"PasosManagement.init 0"});
    EXPECT_FALSE(root.menu._refreshTraslados.active());

    // The board is still behind the step screen: a second start is refused.
    root.clearWrites();
    ASSERT_TRUE(press("MenuManagement.onBtnComenzar", "0"));
    EXPECT_EQ(dialog("pnlDialogSimple"), u"En curso");
    EXPECT_EQ(dialog("pnlDialogSimple", "Text"), u"No puede comenzar un nuevo traslado sin finalizar el anterior");
    EXPECT_TRUE(root.writes().empty());
}
