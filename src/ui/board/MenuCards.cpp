// The board's rebuild of its cards: what it learns from them (the transfer in progress, which the
// status, the logout and the step screen follow) and the new assignments it rings for.
#include "ui/board/BoardCards.h"
#include "ui/board/BoardTabs.h"
#include "ui/board/CardKind.h"
#include "ui/board/MenuManagement.h"
#include "ui/board/ReasonPanels.h"
#include "ui/board/TransferView.h"
#include "ui/shell/StepScreen.h"

#include "data/GenericDataManagement.h"
#include "data/TransferParts.h"
#include "platform/SoundPlayer.h"
#include "ui/kit/Container.h"
#include "ui/kit/Panel.h"

using namespace records;
using board::TransferView;

void MenuManagement::populateGrid()
{
    _trasladoEnCurso.reset();
    auto *service = data::GenericDataManagement::Instance();
    const bool activos = m_tabs->activosShown();
    const auto traslados = !service ? RefList<Traslado>{}
                           : activos ? service->getTrasladosActivosByFecha()
                                     : service->getTrasladosRealizadosByFecha();
    int newCard = -1; // the position of the first card of a transfer just assigned
    _go.clear();
    if (service) {
        // What the board learns from a card comes before the card itself.
        newCard = m_cards->show(*service, traslados, activos, _nuevos, [this](const TransferView &view, board::CardKind kind) {
            if (kind != board::CardKind::EnCurso)
                return;
            _trasladoEnCurso = view.traslado;
            m_panels->showInProgress(view.traslado->idTraslado);
            if (auto *pasos = shell::StepScreen::current())
                pasos->init(true);
            setEstadoCamillero(false);
        });
        if (!activos)
            findTrasladoEnCurso(*service);
    } else {
        m_cards->clear();
    }
    if (!_trasladoEnCurso)
        setEstadoTraslado(QStringLiteral("SIN TRASLADO ACTIVO"));
    _go = pnlContent->children(); // the cards as the rebuild left them
    // Once the views hold the new cards.
    alertNewTransfers(pnlContent->at(newCard));
    m_panels->closeWhatIsGone();
}

// What a transfer in progress holds (the status, the logout) follows the data, whichever tab is
// shown; the rest of its card's work waits for "Activos".
void MenuManagement::findTrasladoEnCurso(data::GenericDataManagement &service)
{
    const data::TransferParts parts(service);
    for (const auto &traslado : service.getTrasladosActivosByFecha()) {
        if (board::cardKind(traslado->idEstado, 0, 0) != board::CardKind::EnCurso)
            continue;
        if (const auto view = TransferView::look(service, parts, traslado))
            _trasladoEnCurso = view->traslado;
    }
}

// Compares the ids now held with those seen before and queues the new ones. They wait in _nuevos
// until the next populateGrid() marks their card and alertNewTransfers() empties the queue.
void MenuManagement::trasladosDescargados()
{
    auto *service = data::GenericDataManagement::Instance();
    if (!service)
        return;
    std::vector<qint32> held;
    for (const auto &traslado : service->getReadBuffer().Traslados.data)
        held.push_back(traslado->idTraslado);
    for (qint32 id : m_newTransfers.look(held))
        _nuevos.push_back(id);
}

// A transfer on the other tab is only heard.
void MenuManagement::alertNewTransfers(kit::Element *newCard)
{
    if (_nuevos.empty())
        return;
    // Emptied before the alert, so a batch is announced once, with one sound however many
    // transfers it holds.
    _nuevos.clear();
    if (m_services.sound)
        m_services.sound->play(soundNuevo);
    if (newCard)
        pnlContent->showInstance(pnlContent->positionOf(newCard));
}
