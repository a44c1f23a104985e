/*
 * Carries out a scenario's presses and expectations on a running session, reading the element tree
 * through the registry and the drawn side through findDrawnItem. An empty optional means that the
 * step held; otherwise the string says why it did not. checkExpectation chooses by the first word
 * of a line and, when that names no special subject, takes it as an element path and hands the
 * rest to checkElement. Words are indexed without counting them here, so the line's form must have
 * been checked before.
 */
#include "ScenarioChecks.h"

#include "ScenarioService.h"

#include "Environment.h"
#include "ScreenProbe.h"
#include "Session.h"
#include "SyntheticInput.h"

#include "platform/AppCloser.h"
#include "platform/WindowFacts.h"
#include "ui/board/MenuManagement.h"
#include "ui/kit/Button.h"
#include "ui/kit/Container.h"
#include "ui/kit/Dropdown.h"
#include "ui/kit/Image.h"
#include "ui/kit/InputField.h"
#include "ui/kit/Label.h"
#include "ui/kit/Registry.h"
#include "ui/kit/Toggle.h"

#include "ScreenAudit.h"
#include "ui/kit/TextScale.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTextDocument>

namespace scenario {
namespace {

// Backslashes are doubled first, so the ones added for quotes and line breaks are not doubled in
// turn. The result stays on one line of the failure message.
QString quoted(const QString &text)
{
    QString t = text;
    t.replace(u'\\', QStringLiteral("\\\\")).replace(u'"', QStringLiteral("\\\"")).replace(u'\n', QStringLiteral("\\n"));
    return u'"' + t + u'"';
}

// The text an element shows: a label's, an input field's, a button's caption.
std::optional<QString> textOf(const kit::Element *element)
{
    if (auto *label = qobject_cast<const kit::Label *>(element))
        return label->text();
    if (auto *field = qobject_cast<const kit::InputField *>(element))
        return field->text();
    if (auto *button = qobject_cast<const kit::Button *>(element))
        if (const kit::Label *caption = button->caption())
            return caption->text();
    if (auto *list = qobject_cast<const kit::Dropdown *>(element))
        return list->shownText();
    // Not the same as an empty string: an empty label can still satisfy a text check for "", while
    // this makes checkElement report that the kind shows no text.
    return std::nullopt;
}

// The text an item draws: the item itself, or the first text drawn inside it (a button's caption).
QQuickItem *drawnText(QQuickItem *item)
{
    // inherits() goes by class name, so Qt's private text header is not needed. The search is
    // depth first, and a hidden child is skipped with everything below it; the visibility of the
    // item passed in is not tested.
    if (item->inherits("QQuickText"))
        return item;
    for (QQuickItem *child : item->childItems())
        if (child->isVisible())
            if (QQuickItem *text = drawnText(child))
                return text;
    return nullptr;
}

// A word wider than the line it is drawn on is broken inside, or runs past its box.
std::optional<QString> brokenWord(QQuickItem *item, const QString &path)
{
    QQuickItem *text = drawnText(item);
    if (!text)
        return QStringLiteral("%1 draws no text").arg(path);
    const QFontMetricsF metrics(text->property("font").value<QFont>());
    // The padding takes no part in the line: a width of 120 with 8 on each side leaves 104 for a
    // word.
    const qreal room = text->width() - text->property("leftPadding").toReal() - text->property("rightPadding").toReal();
    QString shown = text->property("text").toString();
    if (text->property("textFormat").toInt() != 0) { // not Text.PlainText: markup to leave out
        QTextDocument document;
        document.setHtml(shown);
        shown = document.toPlainText();
    }
    for (const QString &word : shown.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
        const qreal width = metrics.horizontalAdvance(word);
        // One pixel of slack for rounding: with room for 104, a word of 104.8 passes and one of
        // 105.2 is reported.
        if (width > room + 1)
            return QStringLiteral("%1: the word \"%2\" is %3 px wide, its line %4 px").arg(path, word).arg(width, 0, 'f', 1).arg(room, 0, 'f', 1);
    }
    return std::nullopt;
}

// No value means a kind outside these four. checkElement then fails with the kind's name, while
// clickElement goes on and presses the item.
std::optional<bool> interactableOf(const kit::Element *element)
{
    if (auto *b = qobject_cast<const kit::Button *>(element))
        return b->interactable();
    if (auto *f = qobject_cast<const kit::InputField *>(element))
        return f->interactable();
    if (auto *d = qobject_cast<const kit::Dropdown *>(element))
        return d->interactable();
    if (auto *t = qobject_cast<const kit::Toggle *>(element))
        return t->interactable();
    return std::nullopt;
}

// Each branch returns, with nullopt when the check holds, so the last line is reached only by a
// word that no branch knows. args holds the words after the check: text, contains, selected, tint,
// picture and count read args[0] and need it to be there, and options compares the whole list.
std::optional<QString> checkElement(app::Session &session, app::Environment &env, kit::Element *el, const QString &path,
                                    const QString &check, const QStringList &args)
{
    if (check == u"text" || check == u"contains") {
        const auto text = textOf(el);
        if (!text)
            return QStringLiteral("%1 is a %2 and shows no text").arg(path, el->kind());
        const bool holds = check == u"text" ? *text == args[0] : text->contains(args[0]);
        if (holds)
            return std::nullopt;
        return QStringLiteral("%1 text is %2, expected %3%4")
            .arg(path, quoted(*text), check == u"contains" ? QStringLiteral("it to contain ") : QString(), quoted(args[0]));
    }
    if (check == u"shown") {
        // Two layers have to agree: the element in its tree, and then the Qt Quick item that draws
        // it. The messages differ so that a failure tells which of them is missing or hidden.
        if (!el->shownInTree())
            return QStringLiteral("%1 is not shown: %2").arg(path, hiddenReason(el));
        QQuickItem *item = findDrawnItem(session.window(), path);
        if (!item)
            return QStringLiteral("%1 is shown but %2").arg(path, kNotDrawn);
        if (!item->isVisible())
            return QStringLiteral("%1 is shown but its drawn item is not visible").arg(path);
        return std::nullopt;
    }
    if (check == u"in-view" || check == u"end-in-view") {
        QQuickItem *item = findDrawnItem(session.window(), path);
        if (!item)
            return QStringLiteral("%1: nothing on screen draws it").arg(path);
        // An empty answer from notInView counts as success; for the end form the message adds
        // which part was asked about.
        const QString why = notInView(session.window(), item, check == u"in-view" ? ScrollTo::Item : ScrollTo::End);
        return why.isEmpty() ? std::nullopt
                             : std::optional<QString>(QStringLiteral("%1%2 is not in view: %3")
                                                          .arg(path, check == u"in-view" ? QString() : QStringLiteral(" (its end)"), why));
    }
    if (check == u"whole-words") {
        QQuickItem *item = findDrawnItem(session.window(), path);
        if (!item)
            return QStringLiteral("%1: nothing on screen draws it").arg(path);
        return brokenWord(item, path);
    }
    // Asks the element tree alone; unlike for shown, no drawn item is looked up.
    if (check == u"hidden")
        return el->shownInTree() ? std::optional<QString>(QStringLiteral("%1 is shown").arg(path)) : std::nullopt;
    if (check == u"interactable" || check == u"disabled") {
        const auto on = interactableOf(el);
        if (!on)
            return QStringLiteral("%1 is a %2, which cannot be pressed").arg(path, el->kind());
        // One comparison serves both words: an element that is off, checked for disabled, gives
        // false == false and holds.
        if (*on == (check == u"interactable"))
            return std::nullopt;
        return QStringLiteral("%1 is %2").arg(path, *on ? QStringLiteral("interactable") : QStringLiteral("disabled"));
    }
    if (check == u"above-keyboard") {
        QQuickItem *item = findDrawnItem(session.window(), path);
        if (!item || !item->isVisible())
            return QStringLiteral("%1 is not drawn").arg(path);
        const int keyboard = env.window.keyboardHeight();
        const int screen = env.window.screenSize().height();
        // The scene is in device-independent units and the keyboard and screen heights are in
        // pixels, hence the ratio. At a ratio of 2 an item ending at 500 has its bottom at 1000;
        // on a screen of 1600 with a keyboard of 600 the limit is also 1000, and it still passes.
        const qreal bottom = item->mapToScene(QPointF(0, item->height())).y() * session.window()->devicePixelRatio();
        if (bottom <= screen - keyboard)
            return std::nullopt;
        return QStringLiteral("%1 ends %2 pixels from the top, under a keyboard of %3 on a screen of %4")
            .arg(path).arg(qRound(bottom)).arg(keyboard).arg(screen);
    }
    if (check == u"focused") {
        auto *field = qobject_cast<kit::InputField *>(el);
        if (!field)
            return QStringLiteral("%1 is a %2, not an input field").arg(path, el->kind());
        return field->focused() ? std::nullopt : std::optional<QString>(QStringLiteral("%1 does not have the focus").arg(path));
    }
    if (check == u"on" || check == u"off") {
        auto *toggle = qobject_cast<kit::Toggle *>(el);
        if (!toggle)
            return QStringLiteral("%1 is a %2, not a toggle").arg(path, el->kind());
        if (toggle->isOn() == (check == u"on"))
            return std::nullopt;
        return QStringLiteral("%1 is %2").arg(path, toggle->isOn() ? QStringLiteral("on") : QStringLiteral("off"));
    }
    if (check == u"options" || check == u"selected") {
        auto *list = qobject_cast<kit::Dropdown *>(el);
        if (!list)
            return QStringLiteral("%1 is a %2, not a drop-down").arg(path, el->kind());
        if (check == u"selected")
            return list->selectedIndex() == args[0].toInt()
                       ? std::nullopt
                       : std::optional<QString>(QStringLiteral("%1 has option %2 selected").arg(path).arg(list->selectedIndex()));
        // Number, order and spelling must all match; a line with no words after options expects an
        // empty list.
        if (list->options() == args)
            return std::nullopt;
        QStringList shown;
        for (const QString &o : list->options())
            shown << quoted(o);
        return QStringLiteral("%1 options are %2").arg(path, shown.join(u' '));
    }
    if (check == u"tint") {
        auto *label = qobject_cast<kit::Label *>(el);
        auto *image = qobject_cast<kit::Image *>(el);
        if (!label && !image)
            return QStringLiteral("%1 is a %2, which has no colour").arg(path, el->kind());
        const QColor colour = label ? label->color() : image->color();
        // An opaque colour prints as #rrggbb and others as #aarrggbb, so a difference in alpha
        // alone can be seen in the message.
        const QString shown = colour.isValid() ? colour.name(colour.alpha() == 255 ? QColor::HexRgb : QColor::HexArgb)
                                               : QStringLiteral("none");
        const QColor expected = QColor::fromString(args[0]);
        // A word that is no colour makes expected invalid. Without the isValid test it would equal
        // the invalid colour of an element that has none set, and the check would hold.
        const bool holds = args[0] == u"none" ? !colour.isValid() : expected.isValid() && colour == expected;
        return holds ? std::nullopt : std::optional<QString>(QStringLiteral("%1 tint is %2, expected %3").arg(path, shown, args[0]));
    }
    if (check == u"picture") {
        auto *image = qobject_cast<kit::Image *>(el);
        if (!image)
            return QStringLiteral("%1 is a %2, not an image").arg(path, el->kind());
        return image->sprite() == args[0]
                   ? std::nullopt
                   : std::optional<QString>(QStringLiteral("%1 picture is %2").arg(path, quoted(image->sprite())));
    }
    if (check == u"count") {
        // Visibility is not tested: a hidden child in the list counts like a shown one.
        const int n = int(el->children().size());
        return n == args[0].toInt() ? std::nullopt
                                    : std::optional<QString>(QStringLiteral("%1 holds %2 element(s)").arg(path).arg(n));
    }
    return QStringLiteral("unknown check %1").arg(check);
}

// Lets the screen lay itself out and draw for its new size or text scale: layouts follow new sizes
// in the frames the window draws, so a few frames go by, as they would on the phone.
void settle(QQuickWindow *window)
{
    // Several rounds, because a layout may answer the sizes of one frame with changes that only
    // the next one shows.
    for (int frame = 0; frame < 4; ++frame) {
        window->requestUpdate();
        waitFor(40);
    }
    // The picture is thrown away; grabbing makes Qt Quick render the scene as it now stands before
    // the caller examines it.
    window->grabWindow();
}

// The screen as it stands, on a small and a tall phone (360x640, and 1080x2400 at 2.625 pixels a
// point: 411x914) with text at 1.0x and 1.3x; the window and the scale are put back afterwards.
std::optional<QString> checkScreen(app::Session &session, bool contrast)
{
    QQuickWindow *window = session.window();
    const QSize size = window->size();
    // Taken before the first setTextScale, since the text size is put back through the application
    // font after the loop.
    const QFont font = QGuiApplication::font();
    QStringList findings;
    // Four sizes at two scales make eight passes, the last size being the first one turned on its
    // side. Findings add up over the passes, so the same text can be listed again for each, told
    // apart by the size and scale in front.
    for (const QSize phone : {QSize(360, 640), QSize(411, 914), QSize(320, 568), QSize(640, 360)}) {
        for (const double scale : {1.0, 1.3}) {
            window->resize(phone);
            kit::setTextScale(scale);
            settle(window);
            // The contrast audit works on drawn pixels and gets a fresh grab in each pass; the
            // other is given only the window.
            const QStringList found = contrast ? lowContrast(window, window->grabWindow()) : unreadableTexts(window);
            for (const QString &f : found)
                findings << QStringLiteral("at %1x%2, text %3x: %4").arg(phone.width()).arg(phone.height()).arg(scale).arg(f);
        }
    }
    // Put back and settled before either return, so that the steps after this one find the screen
    // at its former size whatever was found.
    window->resize(size);
    QGuiApplication::setFont(font);
    settle(window);
    if (findings.isEmpty())
        return std::nullopt;
    return QStringLiteral("%1 finding(s) on the screen:\n  %2").arg(findings.size()).arg(findings.join(QStringLiteral("\n  ")));
}

} // namespace

// The element's own state comes first, then its parents from the nearest outwards: with both the
// parent and the grandparent hidden, the parent is named. The last answer is for an element with
// nothing hidden above it.
QString hiddenReason(const kit::Element *element)
{
    if (!element->shown())
        return QStringLiteral("it is hidden");
    for (const kit::Element *p = element->parentElement(); p; p = p->parentElement())
        if (!p->shown())
            return QStringLiteral("it is inside hidden %1").arg(p->path());
    return QStringLiteral("it is shown");
}

// The tests go from the element tree to the drawn item, and the message names the first obstacle
// met. Only pressItem sends an event, so an early return leaves the application untouched. Success
// means that the press was sent, not that the application did something with it.
std::optional<QString> clickElement(app::Session &session, const QString &path)
{
    kit::Element *el = session.registry().find(path);
    if (!el)
        return QStringLiteral("no element %1").arg(path);
    if (!el->shownInTree())
        return QStringLiteral("cannot press %1: %2").arg(path, hiddenReason(el));
    if (const auto on = interactableOf(el); on && !*on)
        return QStringLiteral("cannot press %1: it is not interactable").arg(path);
    QQuickItem *item = findDrawnItem(session.window(), path);
    if (!item)
        return QStringLiteral("cannot press %1: %2").arg(path, kNotDrawn);
    const QString why = pressItem(session.window(), item);
    if (!why.isEmpty())
        return QStringLiteral("cannot press %1: %2").arg(path, why);
    return std::nullopt;
}

// The special subjects are tried before the registry, so an element whose whole path was "log" or
// "menu" could not be reached from here.
std::optional<QString> checkExpectation(app::Session &session, app::Environment &env, const QStringList &w, const QList<bool> &q)
{
    Q_UNUSED(q)
    if (w[0] == u"closed")
        return env.closer->closeRequested() ? std::nullopt
                                            : std::optional<QString>(QStringLiteral("the application has not asked to close"));
    // Four words ask for a count: w[1] is the text and w[3] the range, which must be one that
    // parseCountRange accepts, as the result is used unchecked. With a range of 1 to 2, three
    // matching lines fail.
    if (w[0] == u"log" && w.size() == 4) {
        const CountRange range = *parseCountRange(w[3]);
        const int n = env.log.count(w[1]);
        if (n >= range.min && n <= range.max)
            return std::nullopt;
        return QStringLiteral("%1 log line(s) contain %2, expected %3..%4").arg(n).arg(quoted(w[1])).arg(range.min).arg(range.max);
    }
    if (w[0] == u"log") {
        if (env.log.contains(w[1]))
            return std::nullopt;
        // The last line goes into the message to show how far the run had come when the expected
        // one was missing.
        const QStringList &lines = env.log.lines();
        return QStringLiteral("no log line contains %1 (last: %2)")
            .arg(quoted(w[1]), lines.isEmpty() ? QStringLiteral("none") : quoted(lines.last()));
    }
    if (w[0] == u"service") {
        QString why;
        // Fetched again for each check, so an expectation tried later sees what has arrived since.
        // When there is no list, the reason in why becomes the failure.
        const auto received = fetchReceivedRequests(env.demoUrl, env.demoAdminToken, &why);
        if (!received)
            return why;
        // An order check gets all the words after "order"; otherwise w[1] says what to count and
        // w[3] how many, again a range that must parse.
        if (w[1] == u"order")
            return checkWriteOrder(*received, w.mid(2));
        return checkRequestCount(*received, w[1], *parseCountRange(w[3]));
    }
    if (w[0] == u"screen")
        return checkScreen(session, w[1] == u"contrast");
    if (w[0] == u"menu") {
        auto *menu = MenuManagement::Instance();
        // The singleton may not exist yet, and a menu check then fails with a message rather than
        // reading through null.
        if (!menu)
            return QStringLiteral("the board is not built");
        const QString actual = menu->getMenuActual();
        return actual == w[1] ? std::nullopt
                              : std::optional<QString>(QStringLiteral("the menu is %1, expected %2").arg(quoted(actual), quoted(w[1])));
    }
    kit::Element *el = session.registry().find(w[0]);
    if (!el)
        return QStringLiteral("no element %1").arg(w[0]);
    // For a line of path, "text" and "Hello", the check is "text" and w.mid(2) leaves "Hello" as
    // args[0].
    return checkElement(session, env, el, w[0], w[1], w.mid(2));
}

} // namespace scenario
