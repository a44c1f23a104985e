// Loads the start-up, loading and dialog screens offscreen over the real controllers, on a small
// and a tall phone, and checks that every element is drawn, that each dialog fits the screen and
// that its buttons are large enough for a gloved thumb and do not overlap.
#include "LoginRoot.h"

#include "ui/kit/Panel.h"
#include "ui/kit/QmlModules.h"

#include <QQmlAbstractUrlInterceptor>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <cmath>
#include <gtest/gtest.h>

namespace {

using Icon = DialogManagement::DialogIcon;

const char *kScene = R"(
import QtQuick
import Camillero.Dialogs
import Camillero.Login
Window {
    id: window
    required property var ui
    Item {
        width: window.width
        height: window.height
        LoginScreen { ui: window.ui }
        LoadingPanel { ui: window.ui }
        DialogLayer { ui: window.ui }
    }
}
)";

struct Screens {
    Screens(QSize size)
    {
        kit::addQmlModules(engine);
        engine.setInitialProperties({{"ui", QVariant::fromValue<QObject *>(&root.registry)},
                                     {"width", size.width()},
                                     {"height", size.height()}});
        engine.loadData(kScene, QUrl("qrc:/qml/LoginTestScene.qml"));
        if (!engine.rootObjects().isEmpty())
            window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
    }

    static QQuickItem *named(QQuickItem *at, const QString &name)
    {
        if (at->objectName() == name)
            return at;
        for (QQuickItem *child : at->childItems())
            if (QQuickItem *found = named(child, name))
                return found;
        return nullptr;
    }
    static void polish(QQuickItem *at)
    {
        at->ensurePolished();
        for (QQuickItem *child : at->childItems())
            polish(child);
    }
    QQuickItem *item(const QString &path) const { return named(window->contentItem(), path); }
    QRectF rect(QQuickItem *item) const { return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())); }

    logintest::LoginRoot root;
    QQmlApplicationEngine engine;
    QQuickWindow *window = nullptr;
};

struct Kind {
    const char *panel;
    std::vector<const char *> buttons;
    void (*show)(DialogManagement &);
};

const QString longMessage = QStringLiteral("El traslado de la cama 12 del tercer piso a Rayos X fue reasignado. "
                                           "Confirme que recibió el aviso antes de continuar con el siguiente paciente.");

const Kind kinds[] = {
    {"pnlDialogSimple", {"btnOk"}, [](DialogManagement &d) { d.ShowSimpleDialog(Icon::INFO, "Aviso", longMessage); }},
    {"pnlDialogYesNo", {"btnYes", "btnNo"},
     [](DialogManagement &d) { d.ShowYesNoDialog(Icon::QUESTION, "¿Comenzar?", longMessage, "Si", "No"); }},
    {"pnlDialogYesNoInverted", {"btnYes", "btnNo"},
     [](DialogManagement &d) { d.ShowYesNoInvertedDialog(Icon::WARNING, "¿Cancelar?", longMessage, "Si", "No"); }},
    {"pnlDialogAlternativeDefault", {"btnDefault", "btnAlternative"},
     [](DialogManagement &d) {
         d.ShowDefaultAlternativeDialog(Icon::QUESTION, "Destino", longMessage, "Continuar", "Volver al origen");
     }},
    {"pnlDialogOptions", {"btnOption1", "btnOption2"},
     [](DialogManagement &d) {
         d.ShowOptionsDialog(Icon::QUESTION, "Lectura", longMessage, "Leer con la cámara", "Escribir el código");
     }},
    {"pnlDialogLogout", {"chkTurno", "btnYes", "btnNo"},
     [](DialogManagement &d) { d.ShowLogoutDialog(Icon::QUESTION, "¿Se desloguea?", longMessage, "Si", "No"); }},
};

const QSize phones[] = {{360, 640}, {411, 914}};

TEST(StartupScreens, EveryElementIsDrawnUnderItsPath)
{
    QQuickStyle::setStyle("Material");
    Screens screens(phones[0]);
    ASSERT_NE(screens.window, nullptr);
    // The synchronisation panels are built only while shown.
    screens.root.login.pnlSincronizacion->show();
    screens.root.login.pnlSincronizacionQuiet->show();
    for (const char *rootName : {"DialogManagement", "LoginManagement", "GenericDataManagement"}) {
        screens.root.registry.root(QString::fromLatin1(rootName))->visit([&](kit::Element *e) {
            // A button draws its caption and fill itself.
            const bool insideButton = qobject_cast<kit::Button *>(e->parentElement());
            if (e->parentElement() && e->kind() != "Animator" && !insideButton) {
                EXPECT_NE(screens.item(e->path()), nullptr) << e->path().toStdString();
            }
        });
    }
}

TEST(StartupScreens, PanelsFollowTheirElements)
{
    Screens screens(phones[0]);
    ASSERT_NE(screens.window, nullptr);
    auto &login = screens.root.login;
    // A hidden panel is drawn invisible or, built only while shown, not at all.
    const auto drawnVisible = [&](kit::Panel *panel) {
        QQuickItem *drawn = screens.item(panel->path());
        return drawn && drawn->isVisible();
    };
    for (kit::Panel *panel : {login.pnlLogin, login.pnlSincronizacion, login.pnlSincronizacionQuiet}) {
        EXPECT_FALSE(drawnVisible(panel)) << panel->path().toStdString();
        panel->show();
        EXPECT_TRUE(drawnVisible(panel)) << panel->path().toStdString();
        panel->hide();
        EXPECT_FALSE(drawnVisible(panel)) << panel->path().toStdString();
    }
    EXPECT_NE(screens.item("LoginManagement/pnlLogin/txtPassword")->property("echoMode").toInt(), 0);
}

// The login panel's parts lie on whole pixels, as its layout put them before, even where the
// header takes a fractional 30% of the window: edges between pixels draw blurred on a phone.
TEST(StartupScreens, LoginPartsLieOnWholePixels)
{
    for (const QSize phone : phones) {
        Screens screens(phone);
        ASSERT_NE(screens.window, nullptr);
        screens.root.login.pnlLogin->show();
        Screens::polish(screens.window->contentItem());
        for (const char *part : {"txtUsuario", "txtPassword", "btnLogin"}) {
            QQuickItem *drawn = screens.item(QStringLiteral("LoginManagement/pnlLogin/") + QLatin1String(part));
            ASSERT_NE(drawn, nullptr) << part;
            const QRectF at = screens.rect(drawn);
            EXPECT_EQ(at.top(), std::round(at.top())) << part << " at " << phone.height();
            EXPECT_EQ(at.height(), std::round(at.height())) << part << " at " << phone.height();
        }
    }
}

// Records every QML file the engine's type loader asks for, and the modules it looks up.
struct FilesAskedFor : QQmlAbstractUrlInterceptor {
    QUrl intercept(const QUrl &url, DataType type) override
    {
        if (type == QmlFile)
            names << url.fileName();
        else if (type == QmldirFile)
            modules << url.path();
        return url;
    }
    QStringList names, modules;
};

// A start on a synchronised device draws the login panel first: compiling the screens for it
// must not compile the hidden synchronisation panels and the controls only they use, nor the
// style's button and field (with their shadow layers) that the kit's controls draw over, nor
// load the layouts' module.
TEST(StartupScreens, TheLoginScreenCompilesOnlyWhatTheLoginPanelShows)
{
    QQuickStyle::setStyle("Material");
    logintest::LoginRoot root;
    QQmlApplicationEngine engine;
    kit::addQmlModules(engine);
    FilesAskedFor asked;
    engine.addUrlInterceptor(&asked);
    QQmlComponent screen(&engine, QUrl("qrc:/qt/qml/Camillero/Login/LoginScreen.qml"));
    ASSERT_TRUE(screen.isReady()) << screen.errorString().toStdString();
    std::unique_ptr<QObject> drawn(screen.createWithInitialProperties({{"ui", QVariant::fromValue<QObject *>(&root.registry)}}));
    ASSERT_NE(drawn, nullptr);
    EXPECT_TRUE(asked.names.contains("LoginForm.qml")) << asked.names.join(' ').toStdString();
    for (const char *unseen : {"SyncPanel.qml", "BusyIndicator.qml", "Button.qml", "TextField.qml", "ElevationEffect.qml"})
        EXPECT_FALSE(asked.names.contains(unseen)) << unseen;
    for (const QString &module : asked.modules)
        EXPECT_FALSE(module.contains("/Layouts/")) << module.toStdString();

    root.login.pnlSincronizacion->show();
    EXPECT_TRUE(asked.names.contains("SyncPanel.qml"));
}

// Every pressable part lies on screen, is large enough for a gloved thumb and overlaps no other.
void expectPressable(Screens &screens, const QSize phone, const QStringList &paths)
{
    const QRectF screen(0, 0, phone.width(), phone.height());
    std::vector<QRectF> taken;
    for (const QString &path : paths) {
        QQuickItem *drawn = screens.item(path);
        ASSERT_NE(drawn, nullptr) << path.toStdString();
        EXPECT_TRUE(drawn->isVisible()) << path.toStdString();
        const QRectF r = screens.rect(drawn);
        EXPECT_GE(r.height(), 48) << path.toStdString();
        EXPECT_GE(r.width(), 48) << path.toStdString();
        EXPECT_TRUE(screen.contains(r)) << path.toStdString();
        for (const QRectF &other : taken)
            EXPECT_FALSE(r.intersects(other)) << path.toStdString();
        taken.push_back(r);
    }
}

TEST(StartupScreens, DialogsAndTheLoginPanelFitThePhoneWithLargeSeparateButtons)
{
    for (QSize phone : phones) {
        Screens screens(phone);
        ASSERT_NE(screens.window, nullptr);
        const QRectF screen(0, 0, phone.width(), phone.height());
        for (const auto &kind : kinds) {
            SCOPED_TRACE(QStringLiteral("%1 on %2x%3").arg(kind.panel).arg(phone.width()).arg(phone.height()).toStdString());
            kind.show(screens.root.dialogs);
            // Offscreen nothing animates: the opening animation is taken to its end.
            if (auto *popIn = screens.window->findChild<QObject *>("dialogSimplePopIn"))
                QMetaObject::invokeMethod(popIn, "complete");
            Screens::polish(screens.window->contentItem());

            const QString panel = QStringLiteral("DialogManagement/") + kind.panel;
            EXPECT_TRUE(screens.item("DialogManagement/pnlDialog")->isVisible());
            for (const char *part : {"Titulo", "Text", "Image"}) {
                QQuickItem *drawn = screens.item(panel + "/" + part);
                ASSERT_NE(drawn, nullptr) << part;
                EXPECT_TRUE(drawn->isVisible()) << part;
                EXPECT_TRUE(screen.contains(screens.rect(drawn))) << part;
            }
            QStringList buttons;
            for (const char *button : kind.buttons)
                buttons << panel + "/" + button;
            expectPressable(screens, phone, buttons);
            screens.root.registry.find(panel)->hide();
        }

        SCOPED_TRACE(QStringLiteral("login panel on %1x%2").arg(phone.width()).arg(phone.height()).toStdString());
        screens.root.login.pnlLogin->show();
        Screens::polish(screens.window->contentItem());
        expectPressable(screens, phone,
                        {"LoginManagement/pnlLogin/txtUsuario", "LoginManagement/pnlLogin/txtPassword",
                         "LoginManagement/pnlLogin/btnLogin"});
    }
}

} // namespace
