#include "ScenarioRunner.h"

#include "BlockWatch.h"
#include "ProcessMemory.h"
#include "ScenarioChecks.h"
#include "ScenarioDevice.h"
#include "ScenarioService.h"
#include "ScreenProbe.h"
#include "SyntheticInput.h"
#include "WakeupCounter.h"

#include "AppHost.h"
#include "CommandLine.h"
#include "Environment.h"
#include "Session.h"

#include "platform/FakePushClient.h"
#include "platform/WindowFacts.h"
#include "ui/kit/Button.h"
#include "ui/kit/Container.h"
#include "ui/kit/Dropdown.h"
#include "ui/kit/InputField.h"
#include "ui/kit/PressGuard.h"
#include "ui/kit/Registry.h"
#include "ui/kit/TextScale.h"
#include "ui/kit/Toggle.h"

#include <QCoreApplication>
#include <algorithm>
#include <QDateTime>
#include <QQuickItem>
#include <QQuickWindow>
#include <cstdio>
#include <utility>

namespace scenario {
namespace {

// Element checks are cheap and some states last only a few milliseconds on loopback (the
// synchronisation panel while the catalogue loads), so they are polled often; the service's
// record is a request of its own and the log grows with the run.
constexpr int PollMs = 1;
constexpr int SlowPollMs = 20;
// How long a press waits for the item of a shown element to be drawn (a list rebuilt meanwhile).
constexpr int PressWaitMs = 1000;
// How long the end of a run waits for the frame that shows its last expectation.
constexpr int DrawnWaitMs = 2000;

} // namespace

ScenarioRunner::ScenarioRunner(app::AppHost &host, ScenarioDevice &device, ScenarioScript script)
    : m_host(host), m_device(device), m_script(std::move(script))
{
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    // Any thread may log; the check runs on this one, before the application's next timer.
    m_host.environment().log.setListener(
        [this] { QMetaObject::invokeMethod(this, &ScenarioRunner::logLineWritten, Qt::QueuedConnection); });
}

ScenarioRunner::~ScenarioRunner()
{
    m_host.environment().log.setListener({});
}

void ScenarioRunner::watchBlocks()
{
    m_blocks = std::make_unique<BlockWatch>();
}

void ScenarioRunner::start()
{
    startSession();
    followWindow();
}

void ScenarioRunner::startSession()
{
    m_host.startSession();
    m_device.sessionStarted();
}

// The steps go on once the session's window is made: a start does not wait for its screens to
// compile, and a scenario acts on what is drawn.
void ScenarioRunner::followWindow()
{
    QObject::disconnect(m_frames);
    QObject::disconnect(m_windowReady);
    m_drawnWatches.clear();
    app::Session *session = m_host.session();
    if (!session) {
        QTimer::singleShot(0, this, [this] { runNext(); });
        return;
    }
    auto follow = [this] {
        app::Session *current = m_host.session();
        if (!current || !current->window()) {
            finish(1, QStringLiteral("the main screen could not be loaded"));
            return;
        }
        m_frames = connect(current->window(), &QQuickWindow::frameSwapped, this, &ScenarioRunner::frameSwapped);
        QTimer::singleShot(0, this, [this] { runNext(); }); // not inside the session's own call
    };
    if (session->windowSettled())
        QTimer::singleShot(0, this, follow);
    else
        m_windowReady = connect(session, &app::Session::windowReady, this, follow, Qt::SingleShotConnection);
}

void ScenarioRunner::finish(int code, const QString &failure)
{
    QString why = failure;
    if (const auto warning = m_qmlWarnings.first(); code == 0 && warning) {
        code = 1;
        why = QStringLiteral("QML warning: ") + *warning;
    }
    if (code == 0 && !m_drawnWatches.empty()) {
        // frameSwapped() comes back here once the last expectations were drawn.
        m_exitCode = code;
        QTimer::singleShot(DrawnWaitMs, this, [this] {
            if (!m_drawnWatches.empty()) {
                m_drawnWatches.clear();
                finish(0);
            }
        });
        return;
    }
    if (!m_script.steps.empty())
        report(m_script.steps.back(), "ended");
    if (code != 0) {
        const int line = m_index < m_script.steps.size() ? m_script.steps[m_index].line : 0;
        std::fprintf(stderr, "%s:%d: %s\n", qPrintable(m_script.file), line, qPrintable(why));
    } else {
        std::fprintf(stdout, "%s: %zu steps held\n", qPrintable(m_script.file), m_script.steps.size());
    }
    std::fflush(nullptr);
    m_timer.stop();
    QCoreApplication::exit(code);
}

bool ScenarioRunner::failedOnQmlWarning()
{
    const auto warning = m_qmlWarnings.first();
    if (warning)
        finish(1, QStringLiteral("QML warning: ") + *warning);
    return warning.has_value();
}

void ScenarioRunner::runNext()
{
    if (failedOnQmlWarning())
        return;
    if (m_index >= m_script.steps.size()) {
        finish(0);
        return;
    }
    const ScenarioStep &step = m_script.steps[m_index];
    if (step.command == u"wait") {
        // What woke the application while it was left alone: the idle benchmark reads it.
        m_wakeups = std::make_unique<WakeupCounter>();
        m_timer.disconnect();
        connect(&m_timer, &QTimer::timeout, this, [this] {
            const ScenarioStep &done = m_script.steps[m_index];
            m_host.environment().log.line(QStringLiteral("Scenario line %1 waited %2 s: %3")
                                              .arg(done.line)
                                              .arg(done.words[0], m_wakeups->summary()));
            m_wakeups.reset();
            ++m_index;
            runNext();
        });
        m_timer.start(int(step.words[0].toDouble() * 1000));
        return;
    }
    if (step.command == u"restart") {
        m_host.killSession();
        startSession();
        ++m_index;
        followWindow();
        return;
    }
    if (step.command == u"until") {
        m_untilDeadline = QDateTime::currentMSecsSinceEpoch() + qint64(step.words[0].toDouble() * 1000);
        m_untilActive = true;
        pollUntil();
        return;
    }
    const bool pressing = step.command == u"press" || step.command == u"click";
    const bool deliberate = pressing || step.command == u"key";
    if (deliberate && !followsPress() && kit::PressGuard::Instance() && kit::PressGuard::Instance()->holding()) {
        // A bearer who looked at the new screen taps it once the press guard lets taps through;
        // only a press right after a press lands within the guard, as a double tap's second does.
        QTimer::singleShot(PollMs, this, [this] { runNext(); });
        return;
    }
    if (auto failure = runStep(step)) {
        // A list that was just rebuilt draws its rows again in the next frame: a finger waits for
        // them, and so does a press.
        if (pressing && failure->contains(kNotDrawn)) {
            const qint64 now = QDateTime::currentMSecsSinceEpoch();
            if (!m_pressDeadline)
                m_pressDeadline = now + PressWaitMs;
            if (now < *m_pressDeadline) {
                QTimer::singleShot(PollMs, this, [this] { runNext(); });
                return;
            }
        }
        finish(1, *failure);
        return;
    }
    m_pressDeadline.reset();
    ++m_index;
    // Let the screen catch up (bindings, layout) before the next step looks at it.
    QTimer::singleShot(0, this, [this] { runNext(); });
}

void ScenarioRunner::pollUntil()
{
    if (failedOnQmlWarning())
        return;
    const ScenarioStep &step = m_script.steps[m_index];
    const auto failure = expect(step.words.mid(2), step.quoted.mid(2));
    if (!failure) {
        untilHeld(false);
        return;
    }
    if (QDateTime::currentMSecsSinceEpoch() >= m_untilDeadline) {
        m_untilActive = false;
        finish(1, QStringLiteral("not within %1 s: %2").arg(step.words[0], *failure));
        return;
    }
    m_timer.disconnect();
    connect(&m_timer, &QTimer::timeout, this, [this] { pollUntil(); });
    const QString subject = step.words.value(2);
    m_timer.start(subject == u"service" || subject == u"log" ? SlowPollMs : PollMs);
}

// An "until" on the log holds as soon as the line is written, and the steps after it go on in the
// same turn of the event loop: a "restart" right after it ends the session before its next timer,
// inside the moment that line began (an accepted write not yet dropped from the queue file).
void ScenarioRunner::logLineWritten()
{
    if (!m_untilActive || m_index >= m_script.steps.size())
        return;
    const ScenarioStep &step = m_script.steps[m_index];
    if (step.words.value(2) == u"log" && !expect(step.words.mid(2), step.quoted.mid(2)))
        untilHeld(false, true);
}

void ScenarioRunner::untilHeld(bool drawn, bool goOnAtOnce)
{
    const ScenarioStep &step = m_script.steps[m_index];
    m_untilActive = false;
    m_timer.stop();
    report(step, "held");
    if (drawn) {
        report(step, "drawn");
    } else if (isOnScreenCheck(step)) {
        // Several checks can hold before the next frame: each is told of in that frame.
        m_drawnWatches.push_back(m_index);
        if (app::Session *session = m_host.session(); session && session->window())
            session->window()->update(); // a frame is due even when nothing changes any more
    }
    ++m_index;
    if (goOnAtOnce)
        runNext();
    else
        QTimer::singleShot(0, this, [this] { runNext(); });
}

// The software scene graph (offscreen) renders on this thread, so what holds right after a frame
// was swapped is what that frame shows. Steps wait for a zero timer: this runs inside rendering.
void ScenarioRunner::frameSwapped()
{
    if (!m_drawnWatches.empty()) {
        for (const size_t index : std::exchange(m_drawnWatches, {})) {
            const ScenarioStep &step = m_script.steps[index];
            // One no longer holding was too brief to be drawn.
            if (!expect(step.words.mid(2), step.quoted.mid(2)))
                report(step, "drawn");
        }
        if (m_exitCode)
            QTimer::singleShot(0, this, [this] { finish(*m_exitCode); });
    }
    if (m_untilActive && isOnScreenCheck(m_script.steps[m_index])) {
        const ScenarioStep &step = m_script.steps[m_index];
        if (!expect(step.words.mid(2), step.quoted.mid(2)))
            untilHeld(true);
    }
}

bool ScenarioRunner::followsPress() const
{
    if (m_index == 0)
        return false;
    const QString &before = m_script.steps[m_index - 1].command;
    return before == u"press" || before == u"click";
}

bool ScenarioRunner::isOnScreenCheck(const ScenarioStep &step) const
{
    const QString subject = step.words.value(2);
    return step.command == u"until" && subject != u"service" && subject != u"log" && subject != u"closed"
        && subject != u"menu";
}

void ScenarioRunner::report(const ScenarioStep &step, const char *what)
{
    const QString blocked = m_blocks ? QStringLiteral("; longest block %1 ms").arg(m_blocks->takeLongestMs(), 0, 'f', 1)
                                     : QString();
    m_host.environment().log.line(QStringLiteral("Scenario line %1 %2: %3%4")
                                      .arg(step.line)
                                      .arg(QLatin1String(what), describe(residentMemory()), blocked));
}

std::optional<QString> ScenarioRunner::expect(const QStringList &words, const QList<bool> &quoted)
{
    app::Session *session = m_host.session();
    if (!session)
        return QStringLiteral("the application is not running");
    return checkExpectation(*session, m_host.environment(), words, quoted);
}

std::optional<QString> ScenarioRunner::runStep(const ScenarioStep &step)
{
    app::Environment &env = m_host.environment();
    app::Session *session = m_host.session();
    const QString &cmd = step.command;
    const QStringList &w = step.words;

    if (cmd == u"expect")
        return expect(w, step.quoted);
    if (cmd == u"fault")
        return setServiceFaults(env.demoUrl, env.demoAdminToken, step.quoted[0] ? w[0] : QString());
    if (cmd == u"network") {
        m_device.network().set(w[0] == u"on");
        return std::nullopt;
    }
    if (cmd == u"clock") {
        m_device.clock().freeze(w[0] == u"freeze");
        return std::nullopt;
    }
    if (cmd == u"admin")
        return sendAdminRequest(env.demoUrl, env.demoAdminToken, w[0], w[1], w.value(2).toUtf8());
    if (cmd == u"keyboard") {
        env.window.setKeyboardHeight(w[0].toInt() > 0 ? std::optional<int>(w[0].toInt()) : std::optional<int>(0));
        // The keyboard opening redraws a phone's window; the panel steps with that frame.
        if (session && session->window())
            session->window()->requestUpdate();
        return std::nullopt;
    }
    if (cmd == u"push" || cmd == u"push-data") {
        platform::FakePushClient &push = m_device.push();
        const bool delivered = cmd == u"push" ? push.deliverNotification(w[0], w[1])
                                              : push.deliverMessage(platform::PushMessage{std::nullopt, {{QStringLiteral("kind"), QStringLiteral("data")}}});
        if (!delivered)
            return QStringLiteral("the application has not registered for push messages");
        return std::nullopt;
    }
    if (!session)
        return QStringLiteral("the application is not running");
    if (cmd == u"screenshot") {
        const QImage image = session->window() ? session->window()->grabWindow() : QImage();
        if (image.isNull() || !image.save(w[0]))
            return QStringLiteral("could not save the screenshot %1").arg(w[0]);
        return std::nullopt;
    }
    if (cmd == u"scan")
        return ScenarioDevice::scan(*session, w[0]);
    if (cmd == u"camera" && !step.quoted[0] && (w[0] == u"none" || w[0] == u"refused")) {
        ScenarioDevice::denyCamera(*session, w[0] == u"none" ? platform::CameraAvailability::NoCamera : platform::CameraAvailability::Refused);
        return std::nullopt;
    }
    if (cmd == u"camera")
        return ScenarioDevice::showCamera(*session, step.quoted[0] ? w[0] : QString());
    if (cmd == u"text-scale") {
        kit::setTextScale(w[0].toDouble());
        return std::nullopt;
    }
    if (cmd == u"window") {
        session->window()->resize(*app::parseWindowSize(w[0]));
        return std::nullopt;
    }
    if (cmd == u"key") {
        pressKey(session->window(), Qt::Key(*keyNamed(w[0])));
        return std::nullopt;
    }
    if (cmd == u"keys") {
        // A key every N ms of the device's clock, then Enter: a hardware scanner's pace, or a person's.
        const int gap = w[1].toInt();
        for (QChar c : w[0]) {
            typeCharacter(session->window(), c);
            m_device.clock().stepAhead(gap);
        }
        pressKey(session->window(), Qt::Key_Return);
        return std::nullopt;
    }
    if (cmd == u"scroll" && (w.size() == 1 || w[1] == u"end" || w[1] == u"start")) {
        QQuickItem *item = findDrawnItem(session->window(), w[0]);
        if (!item)
            return QStringLiteral("cannot scroll to %1: nothing on screen draws it").arg(w[0]);
        const ScrollTo target = w.value(1) == u"end" ? ScrollTo::End : w.value(1) == u"start" ? ScrollTo::Start : ScrollTo::Item;
        if (!scrollTo(item, target))
            return QStringLiteral("cannot scroll to %1: no scroll view holds it").arg(w[0]);
        return std::nullopt;
    }

    kit::Registry &registry = session->registry();
    if (cmd == u"press") {
        const QString argument = w.value(1);
        kit::Button *target = nullptr;
        QStringList seen;
        for (kit::Button *b : registry.buttons()) {
            if (b->handler() != w[0] || (w.size() > 1 && b->argument() != argument))
                continue;
            seen << b->path() + (b->shownInTree() ? QString() : QStringLiteral(" (hidden)"))
                        + (b->interactable() ? QString() : QStringLiteral(" (not interactable)"));
            if (!target && b->shownInTree())
                target = b;
        }
        if (!target)
            return QStringLiteral("no button bound to %1%2 is on screen%3")
                .arg(w[0], w.size() > 1 ? u' ' + argument : QString(),
                     seen.isEmpty() ? QString() : QStringLiteral("; bound but not shown: ") + seen.join(QStringLiteral(", ")));
        return clickElement(*session, target->path());
    }

    const QString path = w[0];
    if (cmd == u"click")
        return clickElement(*session, path);
    kit::Element *element = registry.find(path);
    if (!element)
        return QStringLiteral("no element %1").arg(path);
    if (cmd == u"type") {
        auto *field = qobject_cast<kit::InputField *>(element);
        if (!field)
            return QStringLiteral("%1 is a %2, not an input field").arg(path, element->kind());
        if (!element->shownInTree())
            return QStringLiteral("%1 is hidden: %2").arg(path, hiddenReason(element));
        if (QQuickItem *item = findDrawnItem(session->window(), path))
            item->forceActiveFocus();
        field->setFocused(true);
        field->edit(w[1]);
        return std::nullopt;
    }
    if (cmd == u"scroll") {
        // As a finger would: the list moves until its instance N is at the top (or the list's end).
        auto *container = qobject_cast<kit::Container *>(element);
        if (!container)
            return QStringLiteral("%1 is a %2, not a list").arg(path, element->kind());
        const int n = w[1].toInt();
        if (n >= container->count())
            return QStringLiteral("%1 holds %2 element(s), no element %3").arg(path).arg(container->count()).arg(n);
        QQuickItem *view = findDrawnItem(session->window(), path);
        if (!view || !view->isVisible())
            return QStringLiteral("%1 is not drawn on screen").arg(path);
        // A screenful at a time towards it, drawing a frame each time (which lays out the
        // instances it brought into view), then its top to the list's top, or the list's end.
        auto number = [&](const char *name) { return view->property(name).toReal(); };
        for (int pass = 0; pass < 100; ++pass) {
            QQuickItem *target = nullptr;
            QMetaObject::invokeMethod(view, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, target), Q_ARG(int, n));
            const qreal top = number("originY"), end = top + std::max<qreal>(0, number("contentHeight") - view->height());
            qreal y = number("contentY");
            if (target) {
                const qreal wanted = std::clamp(target->y(), top, end);
                if (qAbs(wanted - y) < 0.5)
                    break;
                y = wanted;
            } else {
                int first = -1;
                QMetaObject::invokeMethod(view, "indexAt", Q_RETURN_ARG(int, first), Q_ARG(qreal, 1), Q_ARG(qreal, y + 1));
                y = std::clamp(y + (first < n ? 0.8 : -0.8) * view->height(), top, end);
            }
            view->setProperty("contentY", y);
            session->window()->grabWindow();
        }
        return std::nullopt;
    }
    if (cmd == u"select") {
        auto *list = qobject_cast<kit::Dropdown *>(element);
        if (!list)
            return QStringLiteral("%1 is a %2, not a drop-down").arg(path, element->kind());
        const int n = w[1].toInt();
        if (n < 0 || n >= list->options().size())
            return QStringLiteral("%1 has %2 options, no option %3").arg(path).arg(list->options().size()).arg(n);
        list->choose(n);
        return std::nullopt;
    }
    if (cmd == u"toggle") {
        auto *toggle = qobject_cast<kit::Toggle *>(element);
        if (!toggle)
            return QStringLiteral("%1 is a %2, not a toggle").arg(path, element->kind());
        toggle->flip(w[1] == u"on");
        return std::nullopt;
    }
    return QStringLiteral("step %1 is not supported").arg(cmd);
}

} // namespace scenario
