#pragma once

#include "data/ScreenCalls.h"
#include "platform/Registered.h"
#include "platform/Services.h"
#include "server/LifeToken.h"

#include <QColor>
#include <QString>
#include <deque>
#include <functional>
#include <memory>

namespace kit {
class Registry;
class Element;
class Panel;
} // namespace kit

// Every modal message of the application. A show operation fills its panel, stores the caller's
// callbacks and returns at once; the answer arrives through the callback when a button is pressed.
// The callback runs while its own panel is still shown, and the panels hide afterwards. An answer
// given after the bearer session that asked has ended does nothing. A dialog asked for while one
// with an action is open (or while others wait) waits, and is shown when the dialogs before it
// have closed: a dialog never takes the place of another's action.
class DialogManagement : public platform::Registered<DialogManagement>, public data::DialogCalls {
public:
    enum class DialogIcon : int { OK = 0, CANCEL = 1, WARNING = 2, INFO = 3, QUESTION = 4 };
    using Action = std::function<void()>;
    using ToggleAction = std::function<void(bool)>;

    // A picture of the layout: the sprite name the QML icon font knows, and its tint.
    struct Picture {
        QString sprite;
        QColor tint;
    };

    DialogManagement(platform::Services &services, kit::Registry &registry);
    ~DialogManagement() override;

    void ShowSimpleDialog(DialogIcon icon, const QString &title, const QString &message, Action onOk = {});
    void ShowYesNoDialog(DialogIcon icon, const QString &title, const QString &message,
                         const QString &yesCaption, const QString &noCaption, Action onYes = {},
                         Action onNo = {});
    void ShowLogoutDialog(DialogIcon icon, const QString &title, const QString &message,
                          const QString &yesCaption, const QString &noCaption, ToggleAction onYes = {},
                          Action onNo = {});
    void ShowYesNoInvertedDialog(DialogIcon icon, const QString &title, const QString &message,
                                 const QString &yesCaption, const QString &noCaption, Action onYes = {},
                                 Action onNo = {});
    void ShowDefaultAlternativeDialog(DialogIcon icon, const QString &title, const QString &message,
                                      const QString &defaultCaption, const QString &alternativeCaption,
                                      Action onDefault = {}, Action onAlternative = {});
    void ShowOptionsDialog(DialogIcon icon, const QString &title, const QString &message,
                           const QString &option1Caption, const QString &option2Caption,
                           Action onOption1 = {}, Action onOption2 = {});
    void ShowDesconectado(Action onDesconectado = {}) override;
    void showDialogErrorConexion() override;
    void showDialogNoGuardado(bool changeMade) override;
    // Closes every dialog without answering it (the session that asked has ended).
    void closeAll();

    // Button handlers, bound to the buttons of the layout.
    void onBtnOk();
    void onBtnYes();
    void onBtnNo();
    void onBtnLogoutYes();
    void onBtnLogoutNo();
    void onBtnYesInverted();
    void onBtnNoInverted();
    void onBtnDefault();
    void onBtnAlternative();
    void onBtnOption1();
    void onBtnOption2();
    void onBtnDesconectado();

    // The layout's elements, under the root element "DialogManagement".
    kit::Element *root() const { return m_root.get(); }
    kit::Panel *pnlDialog = nullptr;
    kit::Panel *pnlDialogSimple = nullptr;
    kit::Panel *pnlDialogYesNo = nullptr;
    kit::Panel *pnlDialogYesNoInverted = nullptr;
    kit::Panel *pnlDialogAlternativeDefault = nullptr;
    kit::Panel *pnlDialogOptions = nullptr;
    kit::Panel *pnlDialogLogout = nullptr;
    kit::Panel *pnlDesconectado = nullptr;

    Picture spriteOk, spriteCancel, spriteWarning, spriteInfo, spriteQuestion;

private:
    void SetIcon(kit::Panel *panel, DialogIcon icon);
    void fill(kit::Panel *panel, DialogIcon icon, const QString &title, const QString &message);
    void setCaption(kit::Panel *panel, const char *button, const QString &caption);
    void open(kit::Panel *panel);
    void close(kit::Panel *panel);
    // One of the two-button questions: each button's caption and the field its answer goes to.
    struct Answer {
        const char *button;
        QString caption;
        Action *field;
        Action action;
    };
    void askTwo(kit::Panel *panel, DialogIcon icon, const QString &title, const QString &message, Answer first,
                Answer second);
    // Shows now, or once no dialog with an action is open and none asked before waits.
    void present(Action show);
    void showWaiting();
    bool actionOpen() const;
    void build();

    Action _onDesconectado;
    Action _onOk;
    Action _onYes;
    ToggleAction _onYesLogout;
    Action _onNo;
    Action _onDefault, _onAlternative;
    Action _onOption1, _onOption2;
    std::deque<Action> m_waiting;

    platform::Services &m_services;
    kit::Registry &m_registry;
    std::unique_ptr<kit::Element> m_root;
    server::LifeToken m_life;
};
