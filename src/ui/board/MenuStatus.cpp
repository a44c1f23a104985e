// The end of a session on the board: logging out takes everything the bearer had open away.
#include "ui/board/BoardChat.h"
#include "ui/board/BoardRefresh.h"
#include "ui/board/BoardStatus.h"
#include "ui/board/MenuManagement.h"
#include "ui/board/ReasonPanels.h"

#include "ui/dialogs/DialogManagement.h"
#include "ui/shell/StepScreen.h"

#include "data/GenericDataManagement.h"
#include "server/DeviceSession.h"
#include "store/Containers.h"
#include "ui/kit/InputField.h"
#include "ui/kit/Panel.h"

void MenuManagement::logout()
{
    m_status->recordEvent(QStringLiteral("LOGOUT"), QStringLiteral("Salida de la aplicación"));
    // The device's token ends at the service once the writes above have gone with it.
    if (auto *device = server::DeviceSession::Instance())
        device->end();
    store::REGISTRO registro(&m_storage);
    registro.Load();
    registro.data.Recordar = false;
    registro.Save();
    m_refresh->stop();
    if (auto *pasos = shell::StepScreen::current())
        pasos->closeAll();
    auto *gdm = data::GenericDataManagement::Instance();
    if (gdm) {
        // The session ends here: its answers, timers and open questions do nothing any more.
        gdm->sessionGeneration().next();
        gdm->forgetBearerLists();
    }
    m_chat->clear(); // the next bearer on this phone must not see this one's messages
    closeSessionPanels();
    pnlMenu->hide();
    m_root->hide();
    if (auto *panel = pnlLogin()) {
        for (auto field : {u"txtUsuario", u"txtPassword"}) {
            if (auto *input = panel->get<kit::InputField>(field))
                input->setText(QString());
        }
        panel->show();
    }
}

// Everything the ended session had open on top of the board; shown again at the next login, it
// would cover that bearer's board or answer for the one who left.
void MenuManagement::closeSessionPanels()
{
    m_status->closeBusyPanel();
    m_panels->closeAll();
    m_chat->dismiss();
    if (auto *dialogs = DialogManagement::Instance())
        dialogs->closeAll();
}
