// The step screen and the scanner drawn on the two phone sizes they must fit, with the longest
// texts they take: every element drawn, pressables at least 48 px, nothing outside the window,
// nothing overlapping, no text cut. Sideways and on a small phone, the screens scrolled to each of their texts and
// buttons. BOARD_SHOTS=DIR also saves what each check saw.
#include "QmlSceneSupport.h"
#include "StepsTestSupport.h"

#include "ScreenProbe.h"
#include "ui/common/ConnectionStrip.h"
#include "ui/kit/TextScale.h"

#include <QQuickStyle>
#include <cmath>

using namespace stepstest;

namespace {

struct Size {
    int width, height;
    double textScale = 1.0;
};

// What the drawing binds to; a base of the fixture, so it outlives the drawing.
struct StepsParts {
    qmltest::QmlWarnings warnings{{QStringLiteral("qrc:/qt/qml/Camillero/Steps/Step"), QStringLiteral("qrc:/qt/qml/Camillero/Scanner/Scan")}};
    StepsRoot root;
    // Bound but not drawn: these sizes are the step screen's own, under the header alone.
    ConnectionStrip strip{root.registry, root.sm.state(), root.utils.connectivity(), root.clock};
    bool stripHidden = (strip.hide(), true);
};

class StepsQml : public ::testing::TestWithParam<Size>, protected StepsParts, public qmltest::QmlScene {
protected:
    static void SetUpTestSuite()
    {
        static const bool styled = (QQuickStyle::setStyle("Material"), true); // once, before any QML
        (void)styled;
    }

    void SetUp() override
    {
        auto &b = root.gdm.getReadBuffer();
        // The longest names: a patient and a site that wrap, an accessory past its cut.
        auto paciente = root.gdm.getPacienteByCodigo(QStringLiteral("ADM-1"));
        paciente->apellido = QStringLiteral("Fernández de la Fuentecilla");
        paciente->nombre = QStringLiteral("María Guadalupe");
        b.Sitios.data[1]->nombre = QStringLiteral("Diagnóstico por Imágenes y Resonancia");
        b.AccesoriosCuidados.data[0]->nombre = QStringLiteral("Bomba de infusión volumétrica doble");
        root.menu.init();
        kit::setTextScale(GetParam().textScale);
        load(qmltest::kBoardScene, {{"ui", QVariant::fromValue<QObject *>(&root.registry)}}, GetParam().width,
             GetParam().height);
    }

    void TearDown() override
    {
        EXPECT_TRUE(warnings.lines().isEmpty()) << warnings.lines().join(u'\n').toStdString();
        kit::setTextScale(1.0);
    }

    void shot(const char *name)
    {
        if (const QByteArray dir = qgetenv("BOARD_SHOTS"); !dir.isEmpty())
            window->grabWindow().save(QStringLiteral("%1/%2-%3x%4.png")
                                                .arg(QString::fromLocal8Bit(dir), QLatin1String(name))
                                                .arg(GetParam().width)
                                                .arg(GetParam().height));
    }

    // What of a scene rectangle the window, the scroll views and the clipping items that hold `at` show.
    QRectF seen(QQuickItem *at, QRectF rect) const
    {
        for (QQuickItem *view = at->parentItem(); view; view = view->parentItem())
            if (view->inherits("QQuickFlickable") || view->clip())
                rect = rect.intersected(sceneRect(view));
        return rect.intersected(QRectF(0, 0, window->width(), window->height()));
    }

    // Each item scrolled into view as a finger would: whole in the window, its scroll views and
    // whatever clips it, a pressable at a finger's size, a text not cut, and nothing else of the list
    // seen under it.
    void expectEachReached(const QStringList &paths, const QStringList &pressables)
    {
        for (const QString &path : paths) {
            SCOPED_TRACE(path.toStdString());
            QQuickItem *it = item(path);
            ASSERT_TRUE(drawn(it));
            scenario::scrollTo(it, scenario::ScrollTo::Item);
            settle();
            EXPECT_EQ(scenario::notInView(window, it, scenario::ScrollTo::Item), QString());
            const QRectF whole = sceneRect(it);
            EXPECT_EQ(seen(it, whole), whole) << "clipped";
            if (pressables.contains(path)) {
                EXPECT_TRUE(it->width() >= 48 && it->height() >= 48) << it->width() << "x" << it->height();
                EXPECT_LE(it->implicitHeight(), it->height() + 1) << "its caption cut";
            } else if (it->property("contentHeight").isValid()) {
                EXPECT_LE(it->property("contentHeight").toReal(), it->height() + 1) << "cut";
                EXPECT_LE(it->property("contentWidth").toReal(), it->width() + 1) << "cut";
            }
            for (const QString &other : paths) {
                if (QQuickItem *o = item(other); other != path && drawn(o)) {
                    EXPECT_FALSE(whole.adjusted(0.5, 0.5, -0.5, -0.5).intersects(seen(o, sceneRect(o))))
                        << "over " << other.toStdString();
                }
            }
        }
    }

    // The scroll bars drawn under an item.
    static std::vector<QQuickItem *> scrollBars(QQuickItem *at)
    {
        std::vector<QQuickItem *> bars;
        if (at->inherits("QQuickScrollBar") && at->isVisible() && at->opacity() > 0)
            bars.push_back(at);
        for (QQuickItem *child : at->childItems())
            for (QQuickItem *bar : scrollBars(child))
                bars.push_back(bar);
        return bars;
    }

    // The panels that open over the step, each opened from the one before, with what they draw.
    struct Panel {
        const char *name;
        std::function<void()> open;
        QStringList texts, pressables;
    };
    std::vector<Panel> panelsOverTheStep()
    {
        return {
            {"pnlNoLectura", [&] { root.pasos.skips().btnNoLecturaClick(); }, {"lblTitulo", "lblTipoCodigo"},
             {"pnlElementos/Dropdown", "pnlElementos/txtMotivo", "btnVolver", "btnAceptar"}},
            {"pnlDemorar", [&] { root.pasos.ends().btnDemorarClick(); }, {"lblTitulo"},
             {"pnlElementos/Dropdown", "pnlElementos/txtMotivo", "btnVolver", "btnAceptar"}},
            {"pnlDemorado",
             [&] {
                 root.pasos.panels().pnlDemorar()->get<kit::InputField>(u"pnlElementos/txtMotivo")->edit(QStringLiteral("Ascensor detenido en el tercer piso"));
                 root.pasos.ends().btnDemorarOk();
             },
             {"lblTitulo", "txtDemora"}, {"btnTerminarDemora"}},
            {"pnlCancelar", [&] { root.pasos.panels().pnlDemorado()->hide(); root.pasos.ends().btnCancelarClick(); }, {"lblTitulo"},
             {"pnlElementos/Dropdown", "pnlElementos/txtMotivo", "btnVolver", "btnAceptar"}},
            {"pnlFinalizadoCancelado",
             [&] {
                 root.pasos.panels().txtMotivo()->edit(QStringLiteral("Paciente dado de alta"));
                 root.pasos.ends().btnConfirmarCancelar();
             },
             {"imgCancelado", "lblCancelado"}, {"btnTerminar"}},
        };
    }

    // The transfer's texts that wrap, under the panel that draws it: the long patient name, the
    // sites (a long word in a narrow column), the type and the date.
    static QStringList transferTexts(const QString &panel)
    {
        return under(panel + "Traslado/", {"pnlColorTraslado/lblTipoTraslado", "pnlProgramacion/lblFecha", "lblPaciente",
                                          "lblEdadDocumento", "pnlOrigen/lblOrigen", "pnlDestino/lblDestino"});
    }

    // The paths under a root, each prefixed.
    static QStringList under(const QString &base, const QStringList &leaves)
    {
        QStringList paths;
        for (const QString &leaf : leaves)
            paths << base + leaf;
        return paths;
    }
};

} // namespace

TEST_P(StepsQml, TheStepAndItsConfirmationFitThePhone)
{
    root.open({.medio = Silla, .origen = Tomografia, .accesorios = {Oxigeno}, .destinos = {RayosX, Laboratorio}});
    settle();
    const QString paso = "PasosManagement/pnlPaso/";
    const QStringList pressables = under(paso, {"btnLeer", "btnProximo", "btnNoLectura", "btnDemorar", "btnCancelar"})
                                   + QStringList{"MenuManagement/btnTitle"};
    const QStringList texts = under(paso, {"lblTitleElemento", "lblTiempo", "lblAccion", "lblLea", "lblElemento"});
    expectLaidOut(texts + pressables, pressables);
    QQuickItem *detail = item(paso + "Traslado");
    ASSERT_TRUE(drawn(detail));
    shot("paso");

    // The accessory read: the confirmation over the step card, "next" still in reach.
    root.pasos.checks().onAccesorioCuidadoOk(QStringLiteral("AC-OX01"));
    settle();
    const QString ok = "PasosManagement/pnlLecturaCorrecta/";
    expectLaidOut(under(ok, {"lblTitulo", "pnlElementos/imgTitle/Title", "pnlElementos/lblElemento"})
                            + QStringList{paso + "btnProximo"},
                        {paso + "btnProximo"});
    shot("lectura");

    // A site without a code: its notice in the card.
    root.next();
    settle();
    ASSERT_EQ(root.step(), u"Origen");
    expectLaidOut(under(paso, {"lblAccion", "lblElemento", "pnlNoCode/lblNoCode", "btnProximo"}), {paso + "btnProximo"});

    // The longest element wraps in full, and the detail panel stays under the card.
    root.next();
    root.pasos.checks().onPacienteOk(QStringLiteral("ADM-1"));
    root.next();
    settle();
    ASSERT_EQ(root.step(), u"Destino");
    EXPECT_EQ(root.pasos.panels().lblElemento()->text(), u"DIAGNÓSTICO POR IMÁGENES Y RESONANCIA");
    expectLaidOut(texts + pressables, pressables);
    // The transfer stays under the card: in a scroll of its own below it, or, when both do not fit
    // above the buttons, after it in one scroll.
    QQuickItem *viewport = detail->parentItem();
    while (viewport && !viewport->inherits("QQuickFlickable"))
        viewport = viewport->parentItem();
    ASSERT_NE(viewport, nullptr);
    const qreal cardBottom = sceneRect(item(paso + "lblElemento")).bottom();
    EXPECT_TRUE(sceneRect(viewport).top() + 1 >= cardBottom || sceneRect(detail).top() + 1 >= cardBottom);
    EXPECT_GE(viewport->height(), 96) << "some of the transfer can be scrolled into view";
}

TEST_P(StepsQml, ThePanelsOverTheStepFitThePhone)
{
    root.open({.origen = Tomografia, .destinos = {RayosX}, .estado = 3});
    settle();
    const QString base = "PasosManagement/";
    for (const Panel &p : panelsOverTheStep()) {
        SCOPED_TRACE(p.name);
        p.open();
        settle();
        const QString at = base + QLatin1String(p.name) + u'/';
        ASSERT_TRUE(root.registry.find(base + QLatin1String(p.name))->shownInTree());
        expectLaidOut(under(at, p.texts + p.pressables) + QStringList{"MenuManagement/btnTitle"},
                            under(at, p.pressables) + QStringList{"MenuManagement/btnTitle"});
        EXPECT_TRUE(drawn(item(at + "Traslado")));
        shot(p.name);
    }
}

TEST_P(StepsQml, TheScannerAndTheTypedEntryFitThePhone)
{
    root.open({.destinos = {RayosX}, .estado = 5});
    root.pasos.checks().btnLeerClick();
    settle();
    const QString scan = "ScanManagement/pnlScan/";
    const QStringList pressables = under(scan, {"btnTorch", "btnManual", "btnBack"});
    expectLaidOut(under(scan, {"tituloFormulario", "tituloDestino", "destino", "ScanLineAnimator"}) + pressables,
                        pressables);
    EXPECT_FALSE(item("PasosManagement/pnlPaso/btnLeer")->isVisible()) << "the scanner covers the step screen";
    shot("scan");

    root.scan.btnManual();
    settle();
    const QString manual = "ScanManagement/pnlManual/";
    const QStringList typed = under(manual, {"txtCodigo", "btnVolverManual", "btnSeleccionar"});
    expectLaidOut(under(manual, {"lblTitulo", "pnlElementos/imgTitle/Title", "pnlElementos/lblElemento"}) + typed,
                        typed);
    shot("manual");

    // Without a camera the scanner says so over its window.
    root.scan.backManual();
    root.reader.setAvailability(platform::CameraAvailability::Refused);
    root.scan.back();
    root.pasos.checks().btnLeerClick();
    root.scan.backManual();
    settle();
    expectLaidOut({scan + "lblCamara"}, {});
}

// Sideways (and upright on a small phone) the window is too short for the card, the transfer and
// the buttons in one column: the card keeps room to be read, and each text and button of the step
// can be scrolled into view, whole, at a finger's size and clear of any scroll bar.
using StepsQmlSideways = StepsQml;

TEST_P(StepsQmlSideways, TheStepCardKeepsItsHeightAndEveryButtonIsReached)
{
    root.open({.medio = Silla, .origen = Tomografia, .accesorios = {Oxigeno}, .destinos = {RayosX, Laboratorio}});
    settle();
    const QString paso = "PasosManagement/pnlPaso/";
    const QStringList card = under(paso, {"lblTitleElemento", "lblTiempo", "lblAccion", "lblLea", "lblElemento"});
    const QStringList pressables = under(paso, {"btnLeer", "btnProximo", "btnNoLectura", "btnDemorar", "btnCancelar"});
    for (const QString &path : card + pressables) {
        SCOPED_TRACE(path.toStdString());
        QQuickItem *it = item(path);
        ASSERT_TRUE(drawn(it));
        scenario::scrollTo(it, scenario::ScrollTo::Item);
        settle();
        EXPECT_EQ(scenario::notInView(window, it, scenario::ScrollTo::Item), QString());
        if (pressables.contains(path))
            EXPECT_TRUE(it->width() >= 48 && it->height() >= 48) << it->width() << "x" << it->height();
        else
            EXPECT_LE(it->property("contentHeight").toReal(), it->height() + 1) << "cut";
    }
    // Sideways the card has room: scrolled to its top, it shows whole or fills half the window at
    // least (upright the buttons below it take what they need first).
    scenario::scrollTo(item(card.first()), scenario::ScrollTo::Start);
    settle();
    const QRectF whole = sceneRect(item(card.first())).united(sceneRect(item(card.last())));
    if (window->width() > window->height()) {
        EXPECT_GE(seen(item(card.first()), whole).height(), std::min(whole.height(), window->height() / 2.0))
            << "of a card " << whole.height() << " px high";
    }
    expectEachReached(transferTexts(paso), {});
    // No scroll bar lies over a button.
    for (const QString &path : pressables)
        for (QQuickItem *bar : scrollBars(window->contentItem()))
            EXPECT_FALSE(sceneRect(bar).intersects(sceneRect(item(path)).adjusted(0.5, 0.5, -0.5, -0.5))) << path.toStdString();
    shot(GetParam().textScale > 1 ? "paso-de-lado-texto-grande" : "paso-de-lado");

    // The longest site's card still leaves the transfer a view two fingers high to scroll in.
    root.pasos.checks().onAccesorioCuidadoOk(QStringLiteral("AC-OX01"));
    root.next();
    root.next();
    root.pasos.checks().onPacienteOk(QStringLiteral("ADM-1"));
    root.next();
    settle();
    ASSERT_EQ(root.step(), u"Destino");
    QQuickItem *viewport = item(paso + "Traslado")->parentItem();
    while (viewport && !viewport->inherits("QQuickFlickable"))
        viewport = viewport->parentItem();
    ASSERT_NE(viewport, nullptr);
    EXPECT_GE(viewport->height(), 96);
}

// Sideways each panel over the step, the scanner and its typed entry: every text and button
// scrolled into view whole, and nothing else of the panel under it (the reason field under the
// buttons, the end's button below the window, the camera's notice cut by its window, the
// patient's wrapped name over the line below it in the transfer's narrow column).
TEST_P(StepsQmlSideways, ThePanelsOverTheStepAreReachedWhole)
{
    root.open({.origen = Tomografia, .destinos = {RayosX}, .estado = 3});
    settle();
    for (const Panel &p : panelsOverTheStep()) {
        SCOPED_TRACE(p.name);
        p.open();
        settle();
        const QString at = "PasosManagement/" + QLatin1String(p.name) + u'/';
        ASSERT_TRUE(root.registry.find(at.chopped(1))->shownInTree());
        expectEachReached(under(at, p.texts + p.pressables) + transferTexts(at) + QStringList{"MenuManagement/btnTitle"},
                          under(at, p.pressables) + QStringList{"MenuManagement/btnTitle"});
        shot(QStringLiteral("%1-de-lado-%2").arg(QLatin1String(p.name)).arg(std::lround(GetParam().textScale * 10)).toLatin1().constData());
    }
}

TEST_P(StepsQmlSideways, TheScannerAndTheTypedEntryAreReachedWhole)
{
    root.open({.destinos = {RayosX}, .estado = 5});
    root.pasos.checks().btnLeerClick();
    settle();
    const QString scan = "ScanManagement/pnlScan/";
    const QStringList pressables = under(scan, {"btnTorch", "btnManual", "btnBack"});
    expectEachReached(under(scan, {"tituloFormulario", "tituloDestino", "destino", "ScanLineAnimator"}) + pressables,
                      pressables);
    // Sideways the camera's window keeps a useful size beside the buttons.
    QQuickItem *camera = item(scan + "ScanLineAnimator");
    if (window->width() > window->height()) {
        EXPECT_GE(std::min(camera->width(), camera->height()), window->height() / 2.0);
    }

    root.scan.btnManual();
    settle();
    const QString manual = "ScanManagement/pnlManual/";
    const QStringList typed = under(manual, {"txtCodigo", "btnVolverManual", "btnSeleccionar"});
    expectEachReached(under(manual, {"lblTitulo", "pnlElementos/imgTitle/Title", "pnlElementos/lblElemento"}) + typed,
                      typed);
    shot(QStringLiteral("manual-de-lado-%1").arg(std::lround(GetParam().textScale * 10)).toLatin1().constData());

    root.scan.backManual();
    root.reader.setAvailability(platform::CameraAvailability::Refused);
    root.scan.back();
    root.pasos.checks().btnLeerClick();
    root.scan.backManual();
    settle();
    expectEachReached(under(scan, {"lblCamara", "btnManual", "btnBack"}), under(scan, {"btnManual", "btnBack"}));
    shot(QStringLiteral("camara-de-lado-%1").arg(std::lround(GetParam().textScale * 10)).toLatin1().constData());
}

static std::string sizeName(const ::testing::TestParamInfo<Size> &info)
{
    const Size &s = info.param;
    return std::to_string(s.width) + "x" + std::to_string(s.height) + "_text" + std::to_string(int(std::lround(s.textScale * 10)));
}

INSTANTIATE_TEST_SUITE_P(Phones, StepsQml, ::testing::Values(Size{360, 640}, Size{411, 914}), sizeName);
INSTANTIATE_TEST_SUITE_P(PhonesOnTheirSide, StepsQmlSideways,
                         ::testing::Values(Size{640, 360}, Size{640, 360, 1.3}, Size{568, 320}, Size{568, 320, 1.3}), sizeName);
// Upright, a small phone or large text makes the screens scroll too: the same rule holds.
INSTANTIATE_TEST_SUITE_P(UprightScrolled, StepsQmlSideways,
                         ::testing::Values(Size{320, 568}, Size{320, 568, 1.3}, Size{360, 640, 1.3}), sizeName);
