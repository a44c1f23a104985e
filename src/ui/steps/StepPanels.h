/*
 * Builds the step screen's elements once, in the constructor, and then hands out pointers to those
 * the rest of the screen has to change. It decides nothing about the walk: the other parts show,
 * hide and fill the elements through the getters, and a button press goes back to them through
 * PasosManagement. The tree lives exactly as long as this object, and so do all the pointers it
 * gives out.
 */
#pragma once

#include <QString>
#include <array>
#include <memory>

namespace kit {
// Declarations are enough for the pointers here. A file that calls methods on what a getter
// returns must include the matching kit header itself.
class Element;
class Panel;
class Label;
class Button;
class InputField;
} // namespace kit

class PasosManagement;

// The step screen's element tree, under the root element "PasosManagement": the names are the
// ones the step screen's code and the scenarios use. Its buttons call the step screen's parts.
class StepPanels {
public:
    // Keeps no member for pasos, but the button actions hold a reference to it, so it must stay
    // alive as long as the buttons can be pressed.
    explicit StepPanels(PasosManagement &pasos);
    ~StepPanels();

    // The object keeps ownership: callers must not delete the root or use it after this object is
    // gone.
    kit::Element *root() const;
    // The four panels that carry the transfer's detail panel and follow every step together.
    std::array<kit::Panel *, 4> stepPanels() const;

    kit::Panel *pnlPaso() const { return m_pnlPaso; }
    kit::Label *lblAccion() const { return m_lblAccion; }
    kit::Label *lblLea() const { return m_lblLea; }
    kit::Label *lblTitleElemento() const { return m_lblTitleElemento; }
    kit::Label *lblElemento() const { return m_lblElemento; }
    kit::Label *lblTiempo() const { return m_lblTiempo; }
    kit::Button *btnNuevoTraslado() const { return m_btnNuevoTraslado; }
    kit::Button *btnProximo() const { return m_btnProximo; }
    kit::Button *btnLeer() const { return m_btnLeer; }
    kit::Button *btnNoLectura() const { return m_btnNoLectura; }
    kit::Panel *pnlNoCode() const { return m_pnlNoCode; }
    kit::Panel *pnlLecturaCorrecta() const { return m_pnlLecturaCorrecta; }
    kit::Panel *pnlLecturaSalteada() const { return m_pnlLecturaSalteada; }
    kit::Panel *pnlDemorar() const { return m_pnlDemorar; }
    kit::Panel *pnlDemorado() const { return m_pnlDemorado; }
    kit::Panel *pnlCancelar() const { return m_pnlCancelar; }
    // The reason for cancelling. The reason for skipping a reading is in txtMotivoNoLectura.
    kit::InputField *txtMotivo() const { return m_txtMotivo; }
    kit::Panel *pnlFinalizadoCancelado() const { return m_pnlFinalizadoCancelado; }
    kit::Panel *pnlNoLectura() const { return m_pnlNoLectura; }
    kit::InputField *txtMotivoNoLectura() const { return m_txtMotivoNoLectura; }
    kit::Label *lblTipoCodigo() const { return m_lblTipoCodigo; }

private:
    void build(PasosManagement &pasos);
    // Adds a hidden panel with the transfer's details under the root, so m_root must already be
    // set.
    kit::Panel *addStepPanel(const QString &name);

    // The only owning member. The raw pointers below point into this tree and must never be
    // deleted on their own.
    std::unique_ptr<kit::Element> m_root;
    // From here on the members are null only until build has run inside the constructor, so the
    // getters can be used without a null test.
    kit::Panel *m_pnlPaso = nullptr;
    kit::Label *m_lblAccion = nullptr;
    kit::Label *m_lblLea = nullptr;
    kit::Label *m_lblTitleElemento = nullptr;
    kit::Label *m_lblElemento = nullptr;
    kit::Label *m_lblTiempo = nullptr;
    kit::Button *m_btnNuevoTraslado = nullptr;
    kit::Button *m_btnProximo = nullptr;
    kit::Button *m_btnLeer = nullptr;
    kit::Button *m_btnNoLectura = nullptr;
    kit::Panel *m_pnlNoCode = nullptr;
    kit::Panel *m_pnlLecturaCorrecta = nullptr;
    kit::Panel *m_pnlLecturaSalteada = nullptr;
    kit::Panel *m_pnlDemorar = nullptr;
    kit::Panel *m_pnlDemorado = nullptr;
    kit::Panel *m_pnlCancelar = nullptr;
    kit::InputField *m_txtMotivo = nullptr;
    kit::Panel *m_pnlFinalizadoCancelado = nullptr;
    kit::Panel *m_pnlNoLectura = nullptr;
    kit::InputField *m_txtMotivoNoLectura = nullptr;
    kit::Label *m_lblTipoCodigo = nullptr;
};
