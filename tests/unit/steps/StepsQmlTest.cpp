// The step screen and the scanner drawn on the two phone sizes they must fit, with the longest
// texts they take: every element drawn, pressables at least 48 px, nothing outside the window,
// nothing overlapping, no text cut. BOARD_SHOTS=DIR also saves what each check saw.
#include "QmlSceneSupport.h"
#include "StepsTestSupport.h"

#include <QQuickStyle>

using namespace stepstest;

namespace {

QStringList g_warnings;
QtMessageHandler g_previous = nullptr;
void keepScreenWarnings(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type != QtDebugMsg && (message.contains(u"qrc:/qml/Step") || message.contains(u"qrc:/qml/Scan")))
        g_warnings << message;
    if (g_previous)
        g_previous(type, context, message);
}

const QByteArray kScene = R"(
import QtQuick
import QtQuick.Window
Window {
    id: window
    required property var ui
    width: 360; height: 640; visible: true
    Board { ui: window.ui }
}
)";

struct Size {
    int width, height;
};

class StepsQml : public ::testing::TestWithParam<Size> {
protected:
    static void SetUpTestSuite() { QQuickStyle::setStyle("Material"); }

    void SetUp() override
    {
        g_warnings.clear();
        g_previous = qInstallMessageHandler(keepScreenWarnings);
        auto &b = root.gdm.getReadBuffer();
        // The longest names: a patient and a site that wrap, an accessory past its cut.
        auto paciente = root.gdm.getPacienteByCodigo(QStringLiteral("ADM-1"));
        paciente->apellido = QStringLiteral("Fernández de la Fuentecilla");
        paciente->nombre = QStringLiteral("María Guadalupe");
        b.Sitios.data[1]->nombre = QStringLiteral("Diagnóstico por Imágenes y Resonancia");
        b.AccesoriosCuidados.data[0]->nombre = QStringLiteral("Bomba de infusión volumétrica doble");
        root.menu.init();
        scene.load(kScene, {{"ui", QVariant::fromValue<QObject *>(&root.registry)}}, GetParam().width, GetParam().height);
    }

    void TearDown() override
    {
        qInstallMessageHandler(g_previous);
        EXPECT_TRUE(g_warnings.isEmpty()) << g_warnings.join(u'\n').toStdString();
    }

    void shot(const char *name)
    {
        if (const QByteArray dir = qgetenv("BOARD_SHOTS"); !dir.isEmpty())
            scene.window->grabWindow().save(QStringLiteral("%1/%2-%3x%4.png")
                                                .arg(QString::fromLocal8Bit(dir), QLatin1String(name))
                                                .arg(GetParam().width)
                                                .arg(GetParam().height));
    }

    // The paths under a root, each prefixed.
    static QStringList under(const QString &base, const QStringList &leaves)
    {
        QStringList paths;
        for (const QString &leaf : leaves)
            paths << base + leaf;
        return paths;
    }

    StepsRoot root;
    qmltest::QmlScene scene;
};

} // namespace

TEST_P(StepsQml, TheStepAndItsConfirmationFitThePhone)
{
    root.open({.medio = Silla, .origen = Tomografia, .accesorios = {Oxigeno}, .destinos = {RayosX, Laboratorio}});
    scene.settle();
    const QString paso = "PasosManagement/pnlPaso/";
    const QStringList pressables = under(paso, {"btnLeer", "btnProximo", "btnNoLectura", "btnDemorar", "btnCancelar"})
                                   + QStringList{"MenuManagement/btnTitle"};
    const QStringList texts = under(paso, {"lblTitleElemento", "lblTiempo", "lblAccion", "lblLea", "lblElemento"});
    scene.expectLaidOut(texts + pressables, pressables);
    QQuickItem *detail = scene.item(paso + "Traslado");
    ASSERT_TRUE(qmltest::QmlScene::drawn(detail));
    shot("paso");

    // The accessory read: the confirmation over the step card, "next" still in reach.
    root.pasos.onAccesorioCuidadoOk(QStringLiteral("AC-OX01"));
    scene.settle();
    const QString ok = "PasosManagement/pnlLecturaCorrecta/";
    scene.expectLaidOut(under(ok, {"lblTitulo", "pnlElementos/imgTitle/Title", "pnlElementos/lblElemento"})
                            + QStringList{paso + "btnProximo"},
                        {paso + "btnProximo"});
    shot("lectura");

    // A site without a code: its notice in the card.
    root.next();
    scene.settle();
    ASSERT_EQ(root.pasos._queEscanear, u"Origen");
    scene.expectLaidOut(under(paso, {"lblAccion", "lblElemento", "pnlNoCode/lblNoCode", "btnProximo"}), {paso + "btnProximo"});

    // The longest element wraps in full, and the detail panel stays under the card.
    root.next();
    root.pasos.onPacienteOk(QStringLiteral("ADM-1"));
    root.next();
    scene.settle();
    ASSERT_EQ(root.pasos._queEscanear, u"Destino");
    EXPECT_EQ(root.pasos.lblElemento->text(), u"DIAGNÓSTICO POR IMÁGENES Y RESONANCIA");
    scene.expectLaidOut(texts + pressables, pressables);
    QQuickItem *viewport = detail->parentItem()->parentItem(); // the detail panel scrolls under the card
    EXPECT_GE(scene.sceneRect(viewport).top() + 1, scene.sceneRect(scene.item(paso + "lblElemento")).bottom());
    EXPECT_GE(viewport->height(), 96) << "some of the transfer shows under the card";
}

TEST_P(StepsQml, ThePanelsOverTheStepFitThePhone)
{
    root.open({.origen = Tomografia, .destinos = {RayosX}, .estado = 3});
    scene.settle();
    const QString base = "PasosManagement/";
    struct Panel {
        const char *name;
        std::function<void()> open;
        QStringList texts, pressables;
    };
    const Panel panels[] = {
        {"pnlNoLectura", [&] { root.pasos.btnNoLecturaClick(); }, {"lblTitulo", "lblTipoCodigo"},
         {"pnlElementos/Dropdown", "pnlElementos/txtMotivo", "btnVolver", "btnAceptar"}},
        {"pnlDemorar", [&] { root.pasos.btnDemorarClick(); }, {"lblTitulo"},
         {"pnlElementos/Dropdown", "pnlElementos/txtMotivo", "btnVolver", "btnAceptar"}},
        {"pnlDemorado",
         [&] {
             root.pasos.pnlDemorar->get<kit::InputField>(u"pnlElementos/txtMotivo")->edit(QStringLiteral("Ascensor detenido en el tercer piso"));
             root.pasos.btnDemorarOk();
         },
         {"lblTitulo", "txtDemora"}, {"btnTerminarDemora"}},
        {"pnlCancelar", [&] { root.pasos.pnlDemorado->hide(); root.pasos.btnCancelarClick(); }, {"lblTitulo"},
         {"pnlElementos/Dropdown", "pnlElementos/txtMotivo", "btnVolver", "btnAceptar"}},
        {"pnlFinalizadoCancelado",
         [&] {
             root.pasos.txtMotivo->edit(QStringLiteral("Paciente dado de alta"));
             root.pasos.btnConfirmarCancelar();
         },
         {"imgCancelado", "lblCancelado"}, {"btnTerminar"}},
    };
    for (const Panel &p : panels) {
        SCOPED_TRACE(p.name);
        p.open();
        scene.settle();
        const QString at = base + QLatin1String(p.name) + u'/';
        ASSERT_TRUE(root.registry.find(base + QLatin1String(p.name))->shownInTree());
        scene.expectLaidOut(under(at, p.texts + p.pressables) + QStringList{"MenuManagement/btnTitle"},
                            under(at, p.pressables) + QStringList{"MenuManagement/btnTitle"});
        EXPECT_TRUE(qmltest::QmlScene::drawn(scene.item(at + "Traslado")));
        shot(p.name);
    }
}

TEST_P(StepsQml, TheScannerAndTheTypedEntryFitThePhone)
{
    root.open({.destinos = {RayosX}, .estado = 5});
    root.pasos.btnLeerClick();
    scene.settle();
    const QString scan = "ScanManagement/pnlScan/";
    const QStringList pressables = under(scan, {"btnTorch", "btnManual", "btnBack"});
    scene.expectLaidOut(under(scan, {"tituloFormulario", "tituloDestino", "destino", "ScanLineAnimator"}) + pressables,
                        pressables);
    EXPECT_FALSE(scene.item("PasosManagement/pnlPaso/btnLeer")->isVisible()) << "the scanner covers the step screen";
    shot("scan");

    root.scan.btnManual();
    scene.settle();
    const QString manual = "ScanManagement/pnlManual/";
    const QStringList typed = under(manual, {"txtCodigo", "btnVolverManual", "btnSeleccionar"});
    scene.expectLaidOut(under(manual, {"lblTitulo", "pnlElementos/imgTitle/Title", "pnlElementos/lblElemento"}) + typed,
                        typed);
    shot("manual");

    // Without a camera the scanner says so over its window.
    root.scan.backManual();
    root.reader.setAvailability(platform::CameraAvailability::Refused);
    root.scan.back();
    root.pasos.btnLeerClick();
    root.scan.backManual();
    scene.settle();
    scene.expectLaidOut({scan + "lblCamara"}, {});
}

INSTANTIATE_TEST_SUITE_P(Phones, StepsQml, ::testing::Values(Size{360, 640}, Size{411, 914}),
                         [](const auto &info) { return std::to_string(info.param.width) + "x" + std::to_string(info.param.height); });
