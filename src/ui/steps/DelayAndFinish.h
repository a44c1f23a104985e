#pragma once

#include <QtGlobal>

class PasosManagement;

// Delaying, cancelling and finishing the transfer in progress, each with what it records, and the
// way from the end panel back to the board.
class DelayAndFinish {
public:
    explicit DelayAndFinish(PasosManagement &pasos);

    void btnDemorarClick();
    void btnDemorarVolver();
    void btnDemorarOk();
    void btnTerminarDemora();
    void onTerminarDemoraOk(qint32 idEstado);
    void onTerminarDemoraSinPausa();
    void btnCancelarClick();
    void btnVolverCancelarClick();
    void btnConfirmarCancelar();
    void onTrasladoFinalizado();
    void btnTerminar();

private:
    void showEnd(bool finalizado);
    void restaurarEstado(qint32 idEstado);
    void recordEvent(const QString &evento, const QString &observacion);

    PasosManagement &m_pasos;
};
