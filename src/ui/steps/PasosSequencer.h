#pragma once

#include "records/DateTime.h"
#include "ui/steps/StepTable.h"
#include "ui/steps/Walk.h"

#include <QByteArray>
#include <optional>

namespace kit {
class Panel;
}
namespace data {
class GenericDataManagement;
}

class PasosManagement;

// The sequencer: owns the walk, decides which step comes next from the step flags, shows each
// step, applies the confirmations the readings, the skips and "next" hand to it, and moves along
// the transfer's destinations. It starts the walk for the transfer in progress and keeps its
// position with the queue's writes, so that a restart resumes at the very step.
class PasosSequencer {
public:
    // What a confirmation shows: its panel's title and the element confirmed.
    struct Confirmation {
        QString title, element;
    };

    explicit PasosSequencer(PasosManagement &pasos);

    const steps::Walk &walk() const { return m_walk; }
    // Puts the walk where the given one stands (a position kept on the device).
    void restore(const steps::Walk &walk);

    // Start and resume (PasosStart.cpp).
    void init(bool quiet);
    void SetDestinoInicial();

    void Continuar(bool quiet);
    void btnProximoClick();
    void btnVolverClick();
    int SetDestino();
    void reglaAnonimo();

    // Applies the confirmation of the step on screen; what it confirmed, or none when no step is.
    std::optional<Confirmation> confirmar();
    void showConfirmation(kit::Panel *panel, const Confirmation &confirmation);
    // The name the step's element goes by on the step panel.
    QString stepElement(steps::Step step, bool conCodigo) const;

    void writeEstado(qint32 idEstado);
    void recordObservation(qint32 kind, const QString &text);
    // The walk's position, kept with the queue's writes (WalkPosition.cpp).
    void savePosition();
    // The walk is over or given up: no transfer, no step.
    void resetPasos();
    void close();

private:
    friend const steps::StepRow *steps::stepRow(steps::Step step);

    bool sitioConCodigo(qint32 idSitio, bool origen) const;
    void setReadingButtons(bool on);
    // Back to the board with the transfer still in progress.
    void backToBoard();
    void showStep(steps::Step step, bool conCodigo = true);
    void refreshLeg();
    void destinationFlags(int siguiente);
    QString missingData() const;
    QByteArray positionRecord() const;
    bool restorePosition(); // true: the device held this transfer's position, now restored
    void showPendingConfirmation();

    // What confirms each step (StepConfirmations.cpp); each gives the element it confirmed.
    QString confirmMedioTransporte();
    QString confirmAccesorioCuidado();
    QString confirmOrigen();
    QString confirmPaciente();
    QString confirmDestino();
    QString confirmPacienteDestinoIn();
    QString confirmPacienteDestinoOut();
    QString confirmPacienteReturn();
    QString confirmRetorno();
    QString confirmPacienteEnd();

    records::DateTime now() const;

    PasosManagement &m_pasos;
    steps::Walk m_walk;
    QString m_lastMissing; // what a quiet start found missing, logged once
};
