// Loads the kit's QML components offscreen over a small element tree and checks that each drawn
// item carries its element's path and follows what the element says.
#include "KitTestSupport.h"
#include "ui/kit/Kit.h"
#include "ui/kit/QmlWarnings.h"
#include "ui/kit/QmlModules.h"

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The window stays hidden until a test shows it. Its root property is required, so it must be
// supplied before loading, and each item finds its element by a path below root. The key
// "prefabCard" in components has to match the template name the fixture registers, or the
// container has no component to draw an instance with.
const char *kScene = R"(
import QtQuick
import QtQuick.Controls
import Camillero.Kit
Window {
    id: window
    required property var root
    width: 360; height: 640
    ElementPanel {
        anchors.fill: parent
        element: window.root.child("pnlA")
        Column {
            width: parent.width
            ElementLabel { width: parent.width; element: window.root.child("pnlA/lblA") }
            ElementImage { element: window.root.child("pnlA/imgA") }
            ElementButton { element: window.root.child("pnlA/btnOk") }
            ElementInput { width: parent.width; element: window.root.child("pnlA/txtClave") }
            ElementToggle { element: window.root.child("pnlA/chkTurno") }
            ElementDropdown { width: parent.width; element: window.root.child("pnlA/ddlMotivo") }
            Item {
                width: parent.width; height: ElementPalette.touchTarget
                Rectangle { color: ElementPalette.surface; anchors.fill: parent }
            }
            ElementContainer {
                width: parent.width; height: 200
                element: window.root.child("pnlA/pnlContent")
                components: ({ "prefabCard": card })
                ScrollBar.vertical: ElementScroll { element: window.root.child("pnlA/scroll") }
            }
        }
    }
    Component {
        id: card
        ElementPanel {
            width: 300; height: 60
            ElementLabel { element: parent.element ? parent.element.child("lblCard") : null }
        }
    }
}
)";

// The element tree is declared before the engine, so the engine and its items are destroyed first
// and no item outlives the element it is bound to. The window pointer is not owned here; it
// belongs to what the engine loaded.
struct Scene : ::testing::Test {
    std::unique_ptr<kit::Panel> root = std::make_unique<kit::Panel>("TestManagement");
    kit::Panel *panel = root->add<kit::Panel>("pnlA");
    kit::Label *label = panel->add<kit::Label>("lblA", "<b>Hola</b> & <img src=x>");
    kit::Image *image = panel->add<kit::Image>("imgA", "home");
    kit::Button *button = panel->add<kit::Button>("btnOk");
    kit::InputField *field = panel->add<kit::InputField>("txtClave");
    kit::Toggle *toggle = panel->add<kit::Toggle>("chkTurno");
    kit::Dropdown *dropdown = panel->add<kit::Dropdown>("ddlMotivo");
    kit::Container *cards = panel->add<kit::Container>("pnlContent");
    kit::ScrollBar *scroll = panel->add<kit::ScrollBar>("scroll");
    QQmlApplicationEngine engine;
    QQuickWindow *window = nullptr;
    int presses = 0;

    // The style has to be chosen before any QML that imports the controls is loaded, hence once
    // for the suite and ahead of SetUp().
    static void SetUpTestSuite() { QQuickStyle::setStyle("Material"); }

    void SetUp() override
    {
        button->setCaption("Aceptar");
        button->bind("TestManagement.onBtnOk", [this] { ++presses; });
        dropdown->setOptions({"Lo escribiré debajo", "Otro"});
        cards->setTemplate("prefabCard", [](kit::Element &c) { c.add<kit::Label>("lblCard", "PACIENTE"); });
        // The modules are added before loadData() so that the scene's import resolves, and the
        // initial properties are set before it because the window cannot be created without its
        // required root.
        kit::addQmlModules(engine);
        engine.setInitialProperties({{"root", QVariant::fromValue<QObject *>(root.get())}});
        engine.loadData(kScene, QUrl("qrc:/qml/KitTestScene.qml"));
        // A fatal failure in SetUp() keeps the test body from running, so the tests can use window
        // without checking it.
        ASSERT_EQ(engine.rootObjects().size(), 1);
        window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
        ASSERT_NE(window, nullptr);
    }

    // Searches the visual tree: list delegates are drawn children without a QObject parent.
    static QQuickItem *named(QQuickItem *at, const QString &name)
    {
        // Depth first, with the item itself before its children; the first match wins, and null
        // means that nothing with this name is drawn at present.
        if (at->objectName() == name)
            return at;
        for (QQuickItem *child : at->childItems())
            if (QQuickItem *found = named(child, name))
                return found;
        return nullptr;
    }
    QQuickItem *item(const QString &path) const
    {
        // The path starts with a slash, and an empty one means the panel itself: "/pnlContent/1"
        // becomes "TestManagement/pnlA/pnlContent/1", the second instance in the container.
        return named(window->contentItem(), "TestManagement/pnlA" + path);
    }
};

TEST_F(Scene, ItemsCarryThePathAndFollowTheirElements)
{
    for (const char *path : {"", "/lblA", "/imgA", "/btnOk", "/txtClave", "/chkTurno", "/ddlMotivo",
                             "/pnlContent", "/scroll"})
        EXPECT_NE(item(path), nullptr) << path;

    QQuickItem *text = item("/lblA");
    ASSERT_NE(text, nullptr);
    // The label was given markup, so the drawn text is compared with richText() and not with the
    // string passed in.
    EXPECT_EQ(text->property("text").toString(), label->richText());
    label->setText("Adiós");
    EXPECT_EQ(text->property("text").toString(), "Adiós");
    EXPECT_GE(text->property("font").value<QFont>().pixelSize(), 16);

    EXPECT_TRUE(text->isVisible());
    label->hide();
    EXPECT_FALSE(text->isVisible());
    label->show();
    panel->hide();
    // The label itself was shown again just above, so here only the hidden parent makes it
    // invisible.
    EXPECT_FALSE(text->isVisible()) << "hidden with its panel";
    panel->show();

    // The picture is drawn from the icon font, not the fallback dot.
    QQuickItem *picture = item("/imgA");
    ASSERT_NE(picture, nullptr);
    ASSERT_EQ(picture->childItems().size(), 3); // the fallback dot, the ground of a light icon, the icon
    EXPECT_FALSE(picture->childItems()[0]->isVisible());
    EXPECT_FALSE(picture->childItems()[1]->isVisible()) << "a dark icon needs no ground";
    EXPECT_TRUE(picture->childItems()[2]->isVisible());
    EXPECT_EQ(picture->childItems()[2]->property("text").toString(), QString(QChar(0xe88a)));

    QQuickItem *pressable = item("/btnOk");
    ASSERT_NE(pressable, nullptr);
    EXPECT_GE(pressable->height(), 48);
    EXPECT_EQ(pressable->property("text").toString(), "Aceptar");
    // Emits the item's signal directly, without a pointer event, so this covers the way from the
    // drawn button to the bound callback and not hit testing.
    QMetaObject::invokeMethod(pressable, "clicked");
    EXPECT_EQ(presses, 1);
    button->setInteractable(false);
    EXPECT_FALSE(pressable->isEnabled());

    QQuickItem *input = item("/txtClave");
    ASSERT_NE(input, nullptr);
    field->setText("1234");
    field->setPassword(true);
    EXPECT_EQ(input->property("text").toString(), "1234");
    // An echo mode of 0 is the normal one that shows the characters, so any other value means that
    // they are masked.
    EXPECT_NE(input->property("echoMode").toInt(), 0);
    input->setProperty("text", "12345");
    // Changing the text from code does not emit textEdited, which stands for typing by the user,
    // so the test sends it by hand to carry the text back to the element.
    QMetaObject::invokeMethod(input, "textEdited");
    EXPECT_EQ(field->text(), "12345");

    window->show();
    // An item can only hold active focus in an active window, so showing and activating must come
    // before focus() below.
    window->requestActivate();
    QCoreApplication::processEvents(); // lets the window lay its items out once
    field->focus();
    EXPECT_TRUE(input->hasActiveFocus());
    input->setFocus(false);
    EXPECT_FALSE(field->focused()) << "losing the keyboard focus reaches the element";
    EXPECT_TRUE(field->screenRect().isValid());

    toggle->setOn(true);
    EXPECT_TRUE(item("/chkTurno")->property("checked").toBool());
    dropdown->setSelectedIndex(1);
    EXPECT_EQ(item("/ddlMotivo")->property("displayText").toString(), "Otro");
}

TEST_F(Scene, ContainerDrawsOneItemPerInstanceWithItsTemplate)
{
    QQuickItem *list = item("/pnlContent");
    ASSERT_NE(list, nullptr);
    cards->add("prefabCard");
    cards->add("prefabCard");
    // List delegates are created during layout, and no frame is drawn here. Without this call the
    // lookups below could find no item for the new instances.
    QMetaObject::invokeMethod(list, "forceLayout");
    QQuickItem *second = item("/pnlContent/1");
    ASSERT_NE(second, nullptr);
    QQuickItem *secondLabel = item("/pnlContent/1/lblCard");
    ASSERT_NE(secondLabel, nullptr);
    EXPECT_EQ(secondLabel->property("text").toString(), "PACIENTE");

    cards->clear();
    QMetaObject::invokeMethod(list, "forceLayout");
    EXPECT_EQ(list->property("count").toInt(), 0);
}

TEST_F(Scene, ContainerScrollsAnInstanceIntoSightWhenAsked)
{
    QQuickItem *list = item("/pnlContent");
    ASSERT_NE(list, nullptr);
    // Ten cards of 60 make at least 600 of content in a view 200 high, so they cannot all be in
    // sight at once.
    for (int i = 0; i < 10; ++i)
        cards->add("prefabCard");
    QMetaObject::invokeMethod(list, "forceLayout");
    // The scroll bar's 0 holds the list at its end, far from the first instance (60 high each, in
    // a 200-high list).
    auto inSight = [&](int position) {
        QQuickItem *card = item(QStringLiteral("/pnlContent/%1").arg(position));
        // An instance far outside the view may have no drawn item at all, which counts as out of
        // sight.
        if (!card || !card->isVisible())
            return false;
        const qreal top = card->mapToItem(list, QPointF(0, 0)).y();
        // The whole card has to fit: with its top at 60 it ends at 120, within 200. The half pixel
        // allows for rounding.
        return top >= 0 && top + card->height() <= list->height() + 0.5;
    };
    // Makes sure that the starting position is wrong; otherwise the test would pass without any
    // scrolling.
    ASSERT_FALSE(inSight(1));
    cards->showInstance(1);
    // Delivers queued events before the position is read, as no event loop is running.
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(inSight(1));
}

// A path that names nothing would leave its control empty and hidden without a word: the binding
// says which path it was, and the test it came in fails on it.
void loadWithPaths(const QString &registryPath, const QString &childPath)
{
    // The registry and the tree come before the engine here as well, so that they outlive the
    // items bound to them.
    kit::Registry registry;
    kit::Panel root("TestManagement");
    root.add<kit::Panel>("pnlA")->add<kit::Label>("lblA", "Hola");
    registry.registerRoot(root);
    QQmlApplicationEngine engine;
    kit::addQmlModules(engine);
    engine.setInitialProperties({{"ui", QVariant::fromValue<QObject *>(&registry)}});
    engine.loadData(QStringLiteral(R"(
import QtQuick
import Camillero.Kit
Window {
    required property var ui
    readonly property var panel: ui.element("%1")
    ElementLabel { element: panel ? panel.child("%2") : null }
}
)").arg(registryPath, childPath).toUtf8(), QUrl("qrc:/qml/KitPathScene.qml"));
    // The window is created even with a wrong path, since the binding falls back to null; the
    // mistyped path shows up only through its warning.
    ASSERT_FALSE(engine.rootObjects().isEmpty());
}

TEST(ElementBinding, AMistypedPathIsToldByName)
{
    loadWithPaths("TestManagement/pnlA", "lblA"); // both name elements: nothing said
    // The macro wants exactly one non-fatal failure containing this text. With the panel missing,
    // the label's binding yields null without asking for a child, so no second message arises.
    EXPECT_NONFATAL_FAILURE(loadWithPaths("TestManagement/pnlB", "lblA"), "no element TestManagement/pnlB");
    EXPECT_NONFATAL_FAILURE(loadWithPaths("TestManagement/pnlA", "lblAA"), "no element TestManagement/pnlA/lblAA");
}

// What fails a scenario or a QML test, and what the application's own log may say freely.
TEST(ElementBinding, QmlWarningsAreTheQmlSidesOnly)
{
    // The field counts is the expected answer: whether the message is to be treated as a warning
    // from QML.
    struct Case {
        QtMsgType type;
        const char *category;
        const char *message;
        bool counts;
    };
    // The category alone does not decide: under "default" a message that starts with a QML source
    // position counts, while one from another part of Qt does not. The level matters too, since
    // the same "qml" category counts as a warning but not as information, and "camillero" differs
    // from "camillero.qml".
    const Case cases[] = {
        {QtWarningMsg, "default", "qrc:/qml/Board.qml:12:5: TypeError: Cannot read property 'shown' of null", true},
        {QtWarningMsg, "default", "<Unknown File>:4: ReferenceError: board is not defined", true},
        {QtWarningMsg, "qml", "console.warn from a component", true},
        {QtWarningMsg, "camillero.qml", "no element MenuManagement/pnlMenuX", true},
        {QtWarningMsg, "qt.qml.binding.removal", "a binding was removed", true},
        {QtInfoMsg, "qml", "console.log from a component", false},
        {QtWarningMsg, "camillero", "ERROR: http://hospital/Traslados: timed out", false},
        {QtWarningMsg, "default", "QStandardPaths: XDG_RUNTIME_DIR not set", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(kit::isQmlWarning(c.type, c.category, QString::fromUtf8(c.message)), c.counts) << c.message;
}

} // namespace
