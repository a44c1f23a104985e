#pragma once

#include "data/ScreenCalls.h"
#include "platform/Registered.h"
#include "platform/Scheduler.h"
#include "platform/Services.h"
#include "records/Records.h"
#include "ui/shell/StepScreen.h"
#include "ui/steps/CodeMatch.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

namespace kit {
class Registry;
class Element;
class Panel;
class Label;
class Button;
class InputField;
} // namespace kit

namespace data {
class GenericDataManagement;
}
namespace shell {
class MenuBack;
}
namespace store {
class Storage;
}

class TransferClock;

// The step screen: walks the bearer through the transfer in progress, from the means of transport
// to the end, one reading at a time. It keeps the step flags (stored with the queue's writes as the
// walk's position; a device without one rebuilds them from the transfer's state code), writes the
// state codes as the steps are confirmed, and owns the step panels, each of which carries the
// transfer's detail panel "Traslado". The board meets it as shell::StepScreen, and its title
// button goes back from the step screen's menus through the backs registered here.
class PasosManagement : public platform::Registered<PasosManagement>, public data::StepCalls, public shell::StepScreen {
public:
    PasosManagement(platform::Services &services, kit::Registry &registry, store::Storage *storage = nullptr);
    ~PasosManagement() override;

    // Start and resume.
    void init(bool quiet) override;
    void SetDestinoInicial();

    // Sequencer.
    void Continuar(bool quiet);
    void btnProximoClick();
    void btnVolverClick();
    int SetDestino();
    records::Ref<records::Traslado> getTrasladoActual() const override { return _traslado; }

    // Code checks: the reading button, then one handler per expected reading.
    void btnLeerClick();
    void onMedioTransporteOk(const QString &codigo);
    void onAccesorioCuidadoOk(const QString &codigo);
    void onOrigenOk(const QString &codigo);
    void onDestinoOk(const QString &codigo);
    void onRetornoOk(const QString &codigo);
    void onPacienteOk(const QString &codigo);
    void onPacienteDestinoInOk(const QString &codigo);
    void onPacienteDestinoOutOk(const QString &codigo);
    void onPacienteReturnOk(const QString &codigo);
    void onPacienteEndOk(const QString &codigo);
    void onCancel() {}

    // Skipped readings.
    void btnNoLecturaClick();
    void btnContinuarNoLectura();
    void btnVolverNoLectura();

    // Delay, cancel and finish.
    void btnDemorarClick();
    void btnDemorarVolver();
    void btnDemorarOk();
    void btnTerminarDemora();
    void onTerminarDemoraOk(qint32 idEstado) override;
    void onTerminarDemoraSinPausa() override;
    void btnCancelarClick();
    void btnVolverCancelarClick();
    void btnConfirmarCancelar();
    void onTrasladoFinalizado();
    void btnTerminar();

    // Detail panel.
    void populateTraslado(kit::Panel *pnl);
    void setMedioTransporte(kit::Panel *pnl, bool estado);
    void setCuidadosAccesorios(kit::Panel *pnl, bool estado);
    void setOrigen(kit::Panel *pnl, bool estado);
    void setDestino(kit::Panel *pnl, bool estado);
    void setPaciente(kit::Panel *pnl, bool estado);

    // The session ends (logout): every panel of the step screen closes, nothing is written.
    void closeAll() override;
    // The service says the transfer walked has ended (cancelled or reassigned at the console):
    // the walk closes as at a logout, nothing written, and its clock is forgotten.
    void closeWalk() override;
    // A transfer was assigned while the bearer walks: the banner stays until tapped.
    void showNuevoTraslado() override;
    void btnNuevoTrasladoClick();
    // Any panel of the step screen is on screen, or the scanner opened from it.
    bool isShown() const override;

    // The layout, under the root element "PasosManagement".
    kit::Element *root() const { return m_root.get(); }
    kit::Panel *pnlPaso = nullptr;
    kit::Label *lblAccion = nullptr;
    kit::Label *lblLea = nullptr;
    kit::Label *lblTitleElemento = nullptr;
    kit::Label *lblElemento = nullptr;
    kit::Label *lblTiempo = nullptr;
    kit::Button *btnNuevoTraslado = nullptr;
    kit::Button *btnProximo = nullptr;
    kit::Button *btnLeer = nullptr;
    kit::Button *btnNoLectura = nullptr;
    kit::Panel *pnlNoCode = nullptr;
    kit::Panel *pnlLecturaCorrecta = nullptr;
    kit::Panel *pnlLecturaSalteada = nullptr;
    kit::Panel *pnlDemorar = nullptr;
    kit::Panel *pnlDemorado = nullptr;
    kit::Panel *pnlCancelar = nullptr;
    kit::InputField *txtMotivo = nullptr;
    kit::Panel *pnlFinalizadoCancelado = nullptr;
    kit::Panel *pnlNoLectura = nullptr;
    kit::InputField *txtMotivoNoLectura = nullptr;
    kit::Label *lblTipoCodigo = nullptr;

    // Step flags: true means done or not needed.
    bool _MedioTransporteChecked = false;
    bool _OrigenChecked = false;
    bool _PacienteChecked = false;
    bool _PacienteDestinoInChecked = false;
    bool _PacienteDestinoOutChecked = false;
    bool _PacienteReturnChecked = false;
    bool _PacienteEndChecked = false;
    bool _DestinoChecked = false;
    bool _RetornoChecked = false;

    // The rest of the walk's state.
    qint32 _accesorioCuidadoIndex = -1;
    bool _isInPaciente = false;
    bool _origenNoCode = false, _destinoNoCode = false, _retornoNoCode = false;
    qint32 _OrigenActual = 0, _DestinoActual = 0;
    records::RefList<records::TrasladoDestino> _destinos;
    QString _queEscanear;
    records::Ref<records::Traslado> _traslado;
    records::Ref<records::Paciente> _paciente;
    records::Ref<records::Sitio> _origen, _destino;
    records::Ref<records::MedioTransporte> _transporte;
    QStringList _accesoriosCuidados;
    records::RefList<records::TrasladoAccesorioCuidado> _trasladosAccesoriosCuidados;
    std::vector<bool> _trasladosAccesoriosCuidadosChecked;

private:
    struct Highlights;
    struct Confirmation {
        QString title, element;
    };

    void build();
    kit::Panel *addStepPanel(const QString &name);

    // Sequencer helpers.
    void reglaAnonimo();
    bool sitioConCodigo(qint32 idSitio, bool origen) const;
    void showStep(const QString &paso, bool conCodigo = true);
    void highlight(const Highlights &h);
    void populateAll();
    QString stepElement(const QString &paso, bool conCodigo) const;
    void writeEstado(qint32 idEstado);
    void refreshLeg();
    void destinationFlags(int siguiente);
    // Applies the confirmation of the step on screen; the element it names, or none when no step is.
    std::optional<Confirmation> confirmar();
    void showConfirmation(kit::Panel *panel, const Confirmation &confirmation);
    void setReadingButtons(bool on);
    void backToBoard();

    // Code check helpers.
    void leer(const QString &paso, const QString &codigo);
    steps::Verdict coincide(const QString &paso, const QString &codigo) const;
    void confirmarLectura();
    void preguntarPaciente(const QString &paso);

    // Start helpers.
    QString missingData() const;

    // The walk's position, kept with the queue's writes (WalkPosition.cpp).
    QByteArray positionRecord() const;
    void savePosition();
    bool restorePosition(); // true: the device held this transfer's position, now restored
    void showPendingConfirmation();

    // Delay, cancel and finish helpers.
    void showEnd(bool finalizado);
    void resetPasos();
    void restaurarEstado(qint32 idEstado);
    void recordObservation(qint32 kind, const QString &text);
    void recordEvent(const QString &evento, const QString &observacion);
    QString apellido() const;

    // Names for the screen: the patient's "APELLIDO, NOMBRE" and a record's name in capitals.
    QString nombrePaciente() const;
    QString nombreSitio(qint32 idSitio) const;
    QString nombreAccesorio() const;
    records::Ref<records::AccesorioCuidado> accesorioActual() const;

    data::GenericDataManagement *service() const;
    records::DateTime now() const;

    platform::Services &m_services;
    kit::Registry &m_registry;
    std::unique_ptr<kit::Element> m_root;
    std::unique_ptr<TransferClock> m_clock;
    std::vector<std::unique_ptr<shell::MenuBack>> m_backs;
    QString m_lastMissing; // what a quiet start found missing, logged once
};
