// What a screen reader meets on the real screens, walked through Qt's accessibility interfaces as
// a reader walks them: on the board, a step, the scanner, the chat and a dialog, the items each
// must offer (role, name, disabled or not) and those it must not (what a layer covers, what is
// hidden), and of every item met: shown, named when it is pressable, focusable when it can be used.
#include "QmlSceneSupport.h"
#include "StepsTestSupport.h"

#include "ui/board/BoardChat.h"
#include "ui/board/BoardTabs.h"
#include "ui/common/ConnectionStrip.h"
#include "ui/kit/Accessibility.h"

#include <QAccessible>
#include <QQuickStyle>

#include <functional>

using namespace stepstest;

namespace {

const QByteArray kScene = R"(
import QtQuick
import QtQuick.Window
import Camillero.Board
import Camillero.Dialogs
Window {
    id: window
    required property var ui
    width: 360; height: 640; visible: true
    Board { ui: window.ui }
    DialogLayer { ui: window.ui }
}
)";

// One item met in the walk.
struct Met {
    QAccessible::Role role;
    QString name;
    QAccessible::State state;
    QString parent; // the name of the item it is met under ("" at the window)
    QRect rect;
};

void walk(QAccessibleInterface *at, const QString &parentName, std::vector<Met> &out, int depth = 0)
{
    for (int i = 0; i < at->childCount() && depth < 40; ++i) {
        QAccessibleInterface *child = at->child(i);
        if (!child)
            continue;
        const QString name = child->text(QAccessible::Name);
        out.push_back({child->role(), name, child->state(), parentName, child->rect()});
        walk(child, name, out, depth + 1);
    }
}

QString describe(const std::vector<Met> &tree)
{
    QString out;
    for (const Met &m : tree)
        out += QStringLiteral("  %1 \"%2\"%3%4 under \"%5\"\n")
                   .arg(int(m.role), 0, 16)
                   .arg(m.name, m.state.disabled ? QStringLiteral(" disabled") : QString(),
                        m.state.invisible ? QStringLiteral(" INVISIBLE") : QString(), m.parent);
    return out;
}

// An item a screen must offer; `under` names the item it stands in ("" for any).
struct Expected {
    QAccessible::Role role;
    QString name;
    bool disabled = false;
    QString under = {};
};

struct Screen {
    const char *name;
    std::function<void(StepsRoot &)> open;
    std::vector<Expected> offered;
    QStringList absent; // names no item may carry
};

const QString kCard = QStringLiteral("Urgente, García María Elena, de Habitación 101 a Rayos X, 10:05");
const QString kWaiting = QStringLiteral("Sosa Juan, de Habitación 101 a Rayos X, 10:05");

std::vector<Screen> screens()
{
    using R = QAccessible::Role;
    const auto board = [](StepsRoot &root) {
        auto traslado = root.add({.id = 41, .estado = 0});
        traslado->observacion = QStringLiteral("(*) Con oxígeno");
        root.add({.id = 42, .admision = "ADM-4", .estado = 0}); // waits behind the first: nothing to press yet
        root.menu.populateGrid();
    };
    return {
        {"board", board,
         {{R::ListItem, kCard},
          {R::Button, "CANCELAR", false, kCard},
          {R::Button, "POSTERGAR", false, kCard},
          {R::Button, "COMENZAR", false, kCard},
          {R::Button, "Observaciones", false, kCard},
          {R::Button, "Destinos", true, kCard}, // one destination: its greyed twin
          {R::ListItem, kWaiting},
          {R::Button, "CANCELAR", true, kWaiting},
          {R::Button, "POSTERGAR", true, kWaiting},
          {R::Button, "Mensajes"},
          {R::StatusBar, "1 cambio sin enviar"}},
         {}},
        {"step",
         [](StepsRoot &root) {
             root.open({.id = 41, .accesorios = {Oxigeno}});
         },
         {{R::Button, "SIGUIENTE", true}},
         {kCard, "COMENZAR", "Activos"}},
        {"skip", // a reason panel over the step, the step showing round its card
         [](StepsRoot &root) {
             root.open({.id = 41, .accesorios = {Oxigeno}});
             root.pasos.skips().btnNoLecturaClick();
         },
         {{R::ComboBox, "Motivo"}, {R::EditableText, "Escriba el motivo"}},
         {"SIGUIENTE", "LEER CÓDIGO", "DEMORAR"}},
        {"scanner",
         [](StepsRoot &root) {
             root.open({.id = 41, .accesorios = {Oxigeno}});
             root.pasos.checks().btnLeerClick();
         },
         {{R::Button, "Linterna"}, {R::Graphic, "Cámara, leyendo"}},
         {kCard, "SIGUIENTE", "Activos"}},
        {"done",
         [](StepsRoot &root) {
             root.add({.id = 43, .estado = 8});
             root.add({.id = 44, .admision = "ADM-4", .estado = 10});
             root.menu.tabs().realizados();
         },
         {{R::ListItem, "Realizado, García María Elena, de Habitación 101 a Rayos X, 10:05"},
          {R::ListItem, "Cancelado, Sosa Juan, de Habitación 101 a Rayos X, 10:05"}},
         {"CANCELAR", "COMENZAR"}},
        {"chat",
         [](StepsRoot &root) {
             RefList<Mensaje> batch;
             auto mensaje = [&](qint32 id, qint32 from, qint32 to, const char *text) {
                 auto m = std::make_shared<Mensaje>();
                 m->id = id;
                 m->fechaHora = DateTime::fromParts(2024, 5, 6, 9, 50 + id, 0);
                 m->idUsuarioOrigen = from;
                 m->idUsuarioDestino = to;
                 m->mensaje = QString::fromUtf8(text);
                 m->leido = true;
                 m->tipo = from == 7 ? QStringLiteral("U") : QStringLiteral("C");
                 root.gdm.getReadBuffer().Mensajes.data.push_back(m);
                 batch.push_back(m);
             };
             mensaje(1, 1, 7, "Pase por guardia");
             mensaje(2, 7, 1, "Voy");
             root.menu.onMensajesOk(batch, 0);
             root.menu.chat().open();
         },
         {{R::ListItem, "Consola: Pase por guardia, 06/05 09:51"}, {R::ListItem, "Usted: Voy, 06/05 09:52, Enviado"},
          {R::EditableText, "Escriba un mensaje"}, {R::Button, "Enviar"}},
         {"Mensajes", "Activos", "Pase por guardia"}},
        {"dialog",
         [board](StepsRoot &root) {
             board(root);
             root.dialogs.ShowSimpleDialog(DialogManagement::DialogIcon::INFO, QStringLiteral("Observaciones"),
                                           QStringLiteral("Con oxígeno"));
         },
         {{R::StaticText, "Observaciones"}, {R::StaticText, "Con oxígeno"}, {R::Graphic, "Información"}},
         {kCard, "Activos", "Mensajes", "COMENZAR"}},
    };
}

struct TreeParts {
    qmltest::QmlWarnings warnings{{QStringLiteral("qrc:/qt/qml/")}};
    StepsRoot root;
    ConnectionStrip strip{root.registry, root.sm.state(), root.utils.connectivity(), root.clock};
};

class AccessibleTree : public ::testing::TestWithParam<size_t>, protected TreeParts, public qmltest::QmlScene {
protected:
    static void SetUpTestSuite()
    {
        static const bool styled = (QQuickStyle::setStyle("Material"), true);
        (void)styled;
        kit::installAccessibility();
    }
    void TearDown() override
    {
        EXPECT_TRUE(warnings.lines().isEmpty()) << warnings.lines().join(u'\n').toStdString();
    }

    // What is opening (a dialog popping in) stands as it will once opened.
    void finishAnimations()
    {
        settle();
        for (QObject *o : window->findChildren<QObject *>())
            if (o->inherits("QQuickAbstractAnimation") && o->property("running").toBool())
                QMetaObject::invokeMethod(o, "complete");
    }

    // The tree as a reader finds it now. Offscreen there is no platform bridge to say a reader is
    // on: saying so again makes every control made since take its accessible role.
    std::vector<Met> tree()
    {
        QAccessible::setActive(true);
        settle();
        std::vector<Met> out;
        walk(QAccessible::queryAccessibleInterface(window), QString(), out);
        return out;
    }
};

} // namespace

TEST_P(AccessibleTree, OffersWhatTheBearerCanReachAndNothingElse)
{
    const Screen screen = screens().at(GetParam());
    root.menu.init();
    load(kScene, {{"ui", QVariant::fromValue<QObject *>(&root.registry)}}, 360, 640);
    screen.open(root);
    finishAnimations();
    const std::vector<Met> met = tree();
    const std::string shown = describe(met).toStdString();

    for (const Expected &e : screen.offered) {
        const auto found = std::find_if(met.begin(), met.end(), [&](const Met &m) {
            return m.role == e.role && m.name == e.name && (e.under.isEmpty() || m.parent == e.under);
        });
        ASSERT_NE(found, met.end()) << "missing " << e.name.toStdString() << "\n" << shown;
        EXPECT_EQ(found->state.disabled, e.disabled) << e.name.toStdString();
    }
    for (const QString &name : screen.absent)
        for (const Met &m : met)
            EXPECT_NE(m.name, name) << "behind a layer or hidden, yet met\n" << shown;
    for (const Met &m : met) {
        EXPECT_FALSE(m.state.invisible) << m.name.toStdString() << " is hidden, yet met\n" << shown;
        if (m.role == QAccessible::Button || m.role == QAccessible::ListItem || m.role == QAccessible::Graphic) {
            EXPECT_FALSE(m.name.isEmpty()) << "an unnamed " << int(m.role) << " under " << m.parent.toStdString() << "\n" << shown;
        }
        if (m.role == QAccessible::Button) {
            EXPECT_EQ(m.state.focusable, !m.state.disabled) << m.name.toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, AccessibleTree, ::testing::Range(size_t(0), screens().size()),
                         [](const auto &info) { return std::string(screens().at(info.param).name); });

// A reader's press acts as a finger's: on a button that can be pressed it runs the button's
// action, whichever way the button is drawn; on one that cannot, nothing happens.
TEST_F(AccessibleTree, AReadersPressActsAsAFingerWould)
{
    root.menu.init();
    load(kScene, {{"ui", QVariant::fromValue<QObject *>(&root.registry)}}, 360, 640);
    screens().front().open(root);
    settle();
    QAccessible::setActive(true);
    auto press = [&](const QString &name, const QString &under = {}) {
        std::function<QAccessibleInterface *(QAccessibleInterface *)> find = [&](QAccessibleInterface *at) -> QAccessibleInterface * {
            for (int i = 0; i < at->childCount(); ++i) {
                QAccessibleInterface *child = at->child(i);
                if (child && child->text(QAccessible::Name) == name && (under.isEmpty() || at->text(QAccessible::Name) == under))
                    return child;
                if (QAccessibleInterface *found = child ? find(child) : nullptr)
                    return found;
            }
            return nullptr;
        };
        QAccessibleInterface *button = find(QAccessible::queryAccessibleInterface(window));
        if (!button || !button->actionInterface())
            return false;
        button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        settle();
        root.scheduler.advance(std::chrono::seconds(1)); // past the press guard, as a bearer who looked
        return true;
    };

    ASSERT_TRUE(press(QStringLiteral("CANCELAR"), kWaiting));
    EXPECT_FALSE(root.registry.find(QStringLiteral("MenuManagement/pnlCancelar"))->shownInTree()) << "pressed while greyed";

    ASSERT_TRUE(press(QStringLiteral("Observaciones"), kCard)); // drawn as a picture
    EXPECT_TRUE(root.dialogShown());
    EXPECT_EQ(root.dialogTitle(), u"Observaciones");
    finishAnimations();
    ASSERT_TRUE(press(QStringLiteral("Aceptar")));
    EXPECT_FALSE(root.dialogShown());

    ASSERT_TRUE(press(QStringLiteral("Realizados"))); // a tab, drawn as a button
    EXPECT_EQ(root.registry.find(QStringLiteral("MenuManagement/pnlContent/0")), nullptr);
}
