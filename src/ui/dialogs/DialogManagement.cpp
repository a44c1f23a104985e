/*
 * Shows the application's modal panels one question at a time and carries button presses back to
 * the callers. A show method wraps its callbacks with sessionBound, then hands present() a closure
 * that fills the panel, stores the callbacks in the shared _on fields and opens it, either at once
 * or later from m_waiting. A button handler runs the stored callback first and then calls close(),
 * which hides the panel and lets showWaiting() take the next closure. The disconnected panel stays
 * outside this queue, and closeAll() drops everything without an answer.
 */
#include "ui/dialogs/DialogManagement.h"

#include "data/GenericDataManagement.h"
#include "ui/kit/Animator.h"
#include "ui/kit/Button.h"
#include "ui/kit/Image.h"
#include "ui/kit/Label.h"
#include "ui/kit/Panel.h"
#include "ui/kit/Toggle.h"

namespace {

// A copy runs, so a callback that opens the same kind of dialog again can replace the stored one
// while it is still running.
void run(const DialogManagement::Action &stored)
{
    // The test also covers a dialog asked without a callback, as calling an empty std::function
    // would throw.
    if (auto callback = stored)
        callback();
}

// An answer belongs to the bearer session the question was asked in; a button pressed after that
// session has ended only closes the dialog.
template <class F>
F sessionBound(F callback)
{
    // An empty callback has to stay empty: actionOpen() tells a dialog with an action from a plain
    // notice by this, and a wrapped one would always count as an action.
    if (!callback)
        return callback;
    // The ticket is taken when the question is asked, not when its panel appears, so a dialog that
    // waited in the queue is still tied to the session that asked. The variadic lambda serves both
    // Action and ToggleAction.
    return [ticket = data::GenericDataManagement::sessionTicket(), callback = std::move(callback)](auto... args) {
        if (ticket.current())
            callback(args...);
    };
}

} // namespace

void DialogManagement::SetIcon(kit::Panel *panel, DialogIcon icon)
{
    const Picture *picture = nullptr;
    switch (icon) {
    case DialogIcon::OK: picture = &spriteOk; break;
    case DialogIcon::CANCEL: picture = &spriteCancel; break;
    case DialogIcon::WARNING: picture = &spriteWarning; break;
    case DialogIcon::INFO: picture = &spriteInfo; break;
    case DialogIcon::QUESTION: picture = &spriteQuestion; break;
    }
    // Looked up in the panel given, as each dialog panel has its own "Image"; a panel without one
    // is left as it is.
    auto *image = panel->get<kit::Image>(u"Image");
    if (!picture || !image)
        return; // an unknown icon keeps the picture shown before
    image->setSprite(picture->sprite);
    image->setColor(picture->tint);
}

void DialogManagement::fill(kit::Panel *panel, DialogIcon icon, const QString &title, const QString &message)
{
    // Each label is optional, so a panel without a title or a text still opens with what it has.
    if (auto *label = panel->get<kit::Label>(u"Titulo"))
        label->setText(title);
    if (auto *label = panel->get<kit::Label>(u"Text"))
        label->setText(message);
    SetIcon(panel, icon);
}

void DialogManagement::setCaption(kit::Panel *panel, const char *button, const QString &caption)
{
    if (auto *b = panel->get<kit::Button>(QString::fromLatin1(button)))
        b->setCaption(caption);
}

void DialogManagement::open(kit::Panel *panel)
{
    // pnlDialog is the layer shared by the question panels, so it is shown with each of them and
    // hidden again in close().
    panel->show();
    pnlDialog->show();
}

void DialogManagement::close(kit::Panel *panel)
{
    // The panel must be hidden before showWaiting() runs: while it is shown with its callback
    // still stored, actionOpen() is true and the next dialog would stay in the queue.
    panel->hide();
    pnlDialog->hide();
    showWaiting();
}

bool DialogManagement::actionOpen() const
{
    // Both halves of each test count. The button handlers leave the callbacks stored, so after a
    // Yes press _onYes is still set and only the hidden panel says the question is over. A panel
    // shown without a callback does not count, so a plain notice holds nobody up.
    return (pnlDialogSimple->shown() && _onOk) || (pnlDialogYesNo->shown() && (_onYes || _onNo))
           || (pnlDialogYesNoInverted->shown() && (_onYes || _onNo))
           || (pnlDialogLogout->shown() && (_onYesLogout || _onNo))
           || (pnlDialogAlternativeDefault->shown() && (_onDefault || _onAlternative))
           || (pnlDialogOptions->shown() && (_onOption1 || _onOption2));
}

void DialogManagement::present(Action show)
{
    // A filled queue also makes a newcomer wait, even with no action open. If a plain notice is on
    // screen and C waits behind it, a new D goes after C instead of overtaking it.
    if (actionOpen() || !m_waiting.empty()) {
        m_waiting.push_back(std::move(show));
        return;
    }
    show();
}

// One at a time: a waiting dialog without an action is read before the next one replaces it.
void DialogManagement::showWaiting()
{
    if (m_waiting.empty() || actionOpen())
        return;
    // One entry is taken for each closed dialog, and it leaves the queue before it runs, so
    // m_waiting holds just the dialogs not yet shown.
    Action next = std::move(m_waiting.front());
    m_waiting.pop_front();
    next();
}

void DialogManagement::ShowSimpleDialog(DialogIcon icon, const QString &title, const QString &message, Action onOk)
{
    // The capture binds onOk at once, while the body may run much later, when earlier dialogs have
    // closed.
    present([this, icon, title, message, onOk = sessionBound(std::move(onOk))] {
        fill(pnlDialogSimple, icon, title, message);
        // Stored even when empty, so that OK on a plain notice cannot run the callback left by an
        // earlier dialog.
        _onOk = onOk;
        open(pnlDialogSimple);
        if (auto *animator = pnlDialogSimple->get<kit::Animator>(u"Animator"))
            animator->play(QStringLiteral("DialogSimpleOpen"));
    });
}

void DialogManagement::askTwo(kit::Panel *panel, DialogIcon icon, const QString &title, const QString &message,
                              Answer first, Answer second)
{
    // Both answers are bound before present(), so the session is the one current at the call and
    // not the one current when the panel opens.
    first.action = sessionBound(std::move(first.action));
    second.action = sessionBound(std::move(second.action));
    present([=, this] {
        fill(panel, icon, title, message);
        // The fields are written only when the panel is about to open. Writing them at the call
        // would replace the answers of a question still on screen, since several panels share
        // _onYes and _onNo.
        for (const Answer &answer : {first, second}) {
            setCaption(panel, answer.button, answer.caption);
            *answer.field = answer.action;
        }
        open(panel);
    });
}

void DialogManagement::ShowYesNoDialog(DialogIcon icon, const QString &title, const QString &message,
                                       const QString &yesCaption, const QString &noCaption, Action onYes,
                                       Action onNo)
{
    askTwo(pnlDialogYesNo, icon, title, message, {"btnYes", yesCaption, &_onYes, std::move(onYes)},
           {"btnNo", noCaption, &_onNo, std::move(onNo)});
}

void DialogManagement::ShowLogoutDialog(DialogIcon icon, const QString &title, const QString &message,
                                        const QString &yesCaption, const QString &noCaption, ToggleAction onYes,
                                        Action onNo)
{
    present([=, this, onYes = sessionBound(std::move(onYes)), onNo = sessionBound(std::move(onNo))] {
        fill(pnlDialogLogout, icon, title, message);
        // Never on for whoever opens it next: ending a shift is asked each time.
        if (auto *toggle = pnlDialogLogout->get<kit::Toggle>(u"chkTurno"))
            toggle->setOn(false);
        setCaption(pnlDialogLogout, "btnYes", yesCaption);
        setCaption(pnlDialogLogout, "btnNo", noCaption);
        // The yes answer has a field of its own because it takes the state of the toggle; the no
        // answer shares _onNo with the two yes/no panels.
        _onYesLogout = onYes;
        _onNo = onNo;
        open(pnlDialogLogout);
    });
}

void DialogManagement::ShowYesNoInvertedDialog(DialogIcon icon, const QString &title, const QString &message,
                                               const QString &yesCaption, const QString &noCaption, Action onYes,
                                               Action onNo)
{
    // Uses the same two fields as ShowYesNoDialog; the panel shown decides which pair of button
    // handlers reads them.
    askTwo(pnlDialogYesNoInverted, icon, title, message, {"btnYes", yesCaption, &_onYes, std::move(onYes)},
           {"btnNo", noCaption, &_onNo, std::move(onNo)});
}

void DialogManagement::ShowDefaultAlternativeDialog(DialogIcon icon, const QString &title, const QString &message,
                                                    const QString &defaultCaption,
                                                    const QString &alternativeCaption, Action onDefault,
                                                    Action onAlternative)
{
    askTwo(pnlDialogAlternativeDefault, icon, title, message,
           {"btnDefault", defaultCaption, &_onDefault, std::move(onDefault)},
           {"btnAlternative", alternativeCaption, &_onAlternative, std::move(onAlternative)});
}

void DialogManagement::ShowOptionsDialog(DialogIcon icon, const QString &title, const QString &message,
                                         const QString &option1Caption, const QString &option2Caption,
                                         Action onOption1, Action onOption2)
{
    askTwo(pnlDialogOptions, icon, title, message, {"btnOption1", option1Caption, &_onOption1, std::move(onOption1)},
           {"btnOption2", option2Caption, &_onOption2, std::move(onOption2)});
}

void DialogManagement::ShowDesconectado(Action onDesconectado)
{
    // Does not go through present(): this panel appears at once, even over an open question, and
    // neither waits nor makes others wait, as actionOpen() does not look at it.
    _onDesconectado = sessionBound(std::move(onDesconectado));
    pnlDesconectado->show();
}

void DialogManagement::showDialogErrorConexion()
{
    ShowSimpleDialog(DialogIcon::CANCEL, QStringLiteral("Oops!"),
                     QStringLiteral("Ha ocurrido un error de comunicación con el servidor."));
}

void DialogManagement::showDialogNoGuardado(bool changeMade)
{
    const QString message = changeMade
                                ? QStringLiteral("El teléfono no tiene espacio libre y el último cambio no quedó guardado en "
                                                 "él: se enviará mientras la aplicación siga abierta. Libere espacio en el "
                                                 "teléfono.")
                                : QStringLiteral("El teléfono no tiene espacio libre: el cambio no se hizo. Libere espacio en "
                                                 "el teléfono y vuelva a intentarlo.");
    // Shown a moment later: asked from another dialog's answer, it would be hidden with that
    // dialog's layer.
    auto watch = m_life.watch();
    // The watch is tested before `this` is used, because the dialogs may be destroyed before the
    // scheduler makes the call.
    m_services.scheduler.soon([this, watch, message] {
        if (server::LifeToken::alive(watch))
            ShowSimpleDialog(DialogIcon::WARNING, QStringLiteral("No se pudo guardar"), message);
    });
}

void DialogManagement::closeAll()
{
    // The queue is emptied and the panels are hidden directly, not through close(), which would
    // bring up the next waiting dialog.
    m_waiting.clear();
    // With the fields empty, a button handler that still runs finds no callback to call.
    _onOk = _onYes = _onNo = _onDefault = _onAlternative = _onOption1 = _onOption2 = _onDesconectado = {};
    _onYesLogout = {};
    if (auto *animator = pnlDialogSimple->get<kit::Animator>(u"Animator"))
        animator->play(QStringLiteral("DialogSimpleNone"));
    for (kit::Panel *panel : {pnlDialogSimple, pnlDialogYesNo, pnlDialogYesNoInverted, pnlDialogAlternativeDefault,
                              pnlDialogOptions, pnlDialogLogout, pnlDesconectado})
        panel->hide();
    pnlDialog->hide();
}

void DialogManagement::onBtnOk()
{
    // The callback runs while the panel is still open, so a dialog it asks for through present()
    // is queued and then shown by close().
    run(_onOk);
    // The animation is reset before close(), which may open the next simple dialog and play
    // DialogSimpleOpen; a reset after it would undo that.
    if (auto *animator = pnlDialogSimple->get<kit::Animator>(u"Animator"))
        animator->play(QStringLiteral("DialogSimpleNone"));
    close(pnlDialogSimple);
}

void DialogManagement::onBtnYes()
{
    run(_onYes);
    close(pnlDialogYesNo);
}

void DialogManagement::onBtnNo()
{
    run(_onNo);
    close(pnlDialogYesNo);
}

void DialogManagement::onBtnLogoutYes()
{
    // The callback is copied, as in run(), and the toggle is read at the press. A layout without
    // the toggle answers false.
    if (auto callback = _onYesLogout) {
        auto *toggle = pnlDialogLogout->get<kit::Toggle>(u"chkTurno");
        callback(toggle && toggle->isOn());
    }
    close(pnlDialogLogout);
}

void DialogManagement::onBtnLogoutNo()
{
    // _onNo holds the logout answer here, stored when this panel was opened.
    run(_onNo);
    close(pnlDialogLogout);
}

void DialogManagement::onBtnYesInverted()
{
    run(_onYes);
    close(pnlDialogYesNoInverted);
}

void DialogManagement::onBtnNoInverted()
{
    run(_onNo);
    close(pnlDialogYesNoInverted);
}

void DialogManagement::onBtnDefault()
{
    run(_onDefault);
    close(pnlDialogAlternativeDefault);
}

void DialogManagement::onBtnAlternative()
{
    run(_onAlternative);
    close(pnlDialogAlternativeDefault);
}

void DialogManagement::onBtnOption1()
{
    run(_onOption1);
    close(pnlDialogOptions);
}

void DialogManagement::onBtnOption2()
{
    run(_onOption2);
    close(pnlDialogOptions);
}

void DialogManagement::onBtnDesconectado()
{
    // Hides its own panel only. Calling close() here would also take away the shared layer under a
    // question that may still be open.
    run(_onDesconectado);
    pnlDesconectado->hide();
}
