/*
 * Takes one reading from opening to hand-over. init() stores the callbacks and starts the camera;
 * the text then comes from the decoder, from a key burst or from the typed panel, and each path
 * closes the scanner before handOver() runs the success callback. The typed panel opens over the
 * camera's window, which stays shown beneath it, so isOpen() holds in both and code that cares
 * about the difference also asks pnlManual. The menu name follows along, gaining "manual" at its
 * end while the typed panel is open.
 */
#include "ui/scanner/ScanManagement.h"

#include "data/GenericDataManagement.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/SoundPlayer.h"
#include "records/Codes.h"
#include "ui/shell/BoardShell.h"
#include "ui/shell/MenuBack.h"
#include "ui/kit/Animator.h"
#include "ui/kit/Image.h"
#include "ui/kit/InputField.h"
#include "ui/kit/VideoView.h"
#include "ui/kit/Label.h"
#include "ui/kit/Panel.h"
#include "ui/kit/Registry.h"
#include "ui/scanner/KeyInput.h"
#include "platform/Vibrator.h"

#include <chrono>

using platform::CameraAvailability;

ScanManagement::ScanManagement(platform::Services &services, kit::Registry &registry)
    : m_services(services)
    , m_registry(registry)
    , m_root(std::make_unique<kit::Panel>(QStringLiteral("ScanManagement")))
    , m_keys(services.clock)
{
    // The handlers set below reach labels and panels that build() creates, so it goes first. The
    // preview callbacks made inside it test e_qrController when they run, as it is still null
    // here.
    build();
    e_qrController = services.codeReader;
    audioSource = services.sound;
    if (e_qrController) {
        e_qrController->setDecodedHandler([this](const QString &text) { qrScanFinished(text); });
        e_qrController->setAvailabilityHandler([this](CameraAvailability a) { onAvailability(a); });
    }
    m_registry.registerRoot(*m_root);
    // The camera reader must not run until the scanner is opened.
    m_startupStop = services.scheduler.once(std::chrono::milliseconds(200), [this] { stop(); });
    for (const char *menu : {"scan", "scanmanual"})
        m_backs.push_back(std::make_unique<shell::MenuBack>(QString::fromLatin1(menu), shell::MenuBack::Place::Walk,
                                                            [this] { backManual(); }));
}

ScanManagement::~ScanManagement()
{
    // The timer and both handlers capture this, and the reader is not owned here, so they are cut
    // off before the members go.
    m_startupStop.stop();
    if (e_qrController) {
        e_qrController->setDecodedHandler({});
        e_qrController->setAvailabilityHandler({});
    }
}

kit::Element *ScanManagement::pnlSlideScreen() const
{
    return m_registry.find(u"PasosManagement");
}

QString ScanManagement::menuName() const
{
    auto *menu = shell::BoardShell::current();
    return menu ? menu->getMenuActual() : QString();
}

void ScanManagement::setMenu(const QString &name)
{
    if (auto *menu = shell::BoardShell::current())
        menu->setMenuActual(name);
}

void ScanManagement::init(OkCallback onOk, CancelCallback onCancel)
{
    _onOk = std::move(onOk);
    _onCancel = std::move(onCancel);
    // Reset on each opening, so that one wristband reading does not mark the next typed code.
    _pulsera = false;
    setMenu(QStringLiteral("scan"));
    if (auto *slide = pnlSlideScreen())
        slide->hide();
    pnlManual->hide();
    pnlScan->show();
    listenToKeys(true);
    ScanLineAnimator->play(scanlineState);
    play();
    // cameraUsable() also sets the notice, so it is called even when the answer seems plain. While
    // the permission is being asked it returns false too, but the window stays and
    // onAvailability() decides later; a refusal, no camera or no reader at all leads straight to
    // typing.
    if (!cameraUsable() && (!e_qrController || e_qrController->availability() != CameraAvailability::Asking))
        btnManual();
}

bool ScanManagement::cameraUsable()
{
    const CameraAvailability a = e_qrController ? e_qrController->availability() : CameraAvailability::NoCamera;
    switch (a) {
    case CameraAvailability::Available:
        lblCamara->hide();
        return true;
    case CameraAvailability::Asking:
        lblCamara->setText(QStringLiteral("Esperando el permiso para usar la cámara..."));
        break;
    case CameraAvailability::Refused:
        lblCamara->setText(QStringLiteral("No hay permiso para usar la cámara: escriba el código."));
        break;
    case CameraAvailability::NoCamera:
        lblCamara->setText(QStringLiteral("Este teléfono no tiene una cámara disponible: escriba el código."));
        break;
    }
    lblCamara->show();
    return false;
}

void ScanManagement::onAvailability(CameraAvailability availability)
{
    // An answer that comes while the bearer is typing must not start the camera behind the panel;
    // backManual() looks at the state again.
    if (!isOpen() || pnlManual->shown())
        return;
    if (cameraUsable())
        play();
    else if (availability != CameraAvailability::Asking)
        btnManual();
}

void ScanManagement::setWindow(const QString &tFormulario, const QString &tDestino, const QString &Dest)
{
    tituloFormulario->setText(tFormulario);
    tituloDestino->setText(tDestino);
    destino->setText(Dest);
}

// The torch is off whenever the scanner closes or the typed entry opens, whether or not the
// camera was still running at that moment.
void ScanManagement::torchOff()
{
    if (isTorchOn) {
        torchImage->setSprite(torchOffSprite);
        if (e_qrController)
            e_qrController->setTorch(false);
    }
    isTorchOn = false;
}

void ScanManagement::closeScanner()
{
    // Stopping the camera and hiding pnlManual are left to the callers, which do so before this
    // where it is needed.
    listenToKeys(false);
    ScanLineAnimator->stop();
    _mensaje.clear();
    torchOff();
    pnlScan->hide();
    if (auto *slide = pnlSlideScreen())
        slide->show();
}

// The read sound waits for the step screen's check: a wrong code must not ring it.
void ScanManagement::qrScanFinished(const QString &dataText)
{
    stop();
    closeScanner();
    // The hand-over comes last, here and in the other two paths: the callback may open the scanner
    // again, and closing after it would shut the new window.
    handOver(dataText, Source::Camera);
}

void ScanManagement::handOver(const QString &text, Source source)
{
    const OkCallback onOk = _onOk; // the handler may open the scanner again
    // Set only around the call. readingChecked() returns at once when it finds None, so a check
    // made after the callback has returned gives neither sound nor vibration.
    m_handingOver = source;
    if (onOk)
        onOk(text);
    m_handingOver = Source::None;
}

void ScanManagement::readingChecked(bool matched)
{
    if (m_handingOver == Source::None)
        return;
    if (matched) {
        if (m_handingOver != Source::Typed && audioSource)
            audioSource->play(soundLeido);
        return;
    }
    if (audioSource)
        audioSource->play(soundError);
    if (m_services.vibrator)
        m_services.vibrator->vibrate(kMismatchVibration);
}

void ScanManagement::listenToKeys(bool on)
{
    // Emptied when turned on and when turned off, so characters left from an earlier opening
    // cannot join the next burst. Hiding the element is what makes KeyInput::press() drop the
    // keys.
    m_keys.clear();
    scannerKeys->setShown(on);
}

// A hardware scanner's code is taken as the camera's would be; a person's keys are not a reading.
void ScanManagement::keyPressed(const QString &text, bool enter)
{
    if (!isOpen() || pnlManual->shown())
        return;
    const auto code = m_keys.press(text, enter);
    if (!code) {
        // An empty result without Enter only means that characters are still being gathered, so it
        // is not logged.
        if (enter)
            m_services.log.line(QStringLiteral("Scanner: keys typed slower than a hardware scanner sends them are not a reading"));
        return;
    }
    m_services.log.line(QStringLiteral("Scanner: a hardware scanner read a code"));
    stop();
    closeScanner();
    handOver(*code, Source::HardwareScanner);
}

void ScanManagement::back()
{
    stop();
    closeScanner();
    setMenu(QStringLiteral("paso"));
    // Copied because an init() made inside the callback would replace _onCancel while it runs.
    const CancelCallback onCancel = _onCancel;
    if (onCancel)
        onCancel();
}

void ScanManagement::btnManual()
{
    stop();
    listenToKeys(false);
    ScanLineAnimator->stop();
    // The suffix is added to the current name, so "scan" becomes "scanmanual"; backManual() and
    // seleccionarManual() take it off again.
    setMenu(menuName() + QStringLiteral("manual"));
    pnlManual->get<kit::Label>(u"pnlElementos/imgTitle/Title")->setText(tituloDestino->text());
    pnlManual->get<kit::Label>(u"pnlElementos/lblElemento")->setText(destino->text());
    torchOff();
    pnlManual->show();
    txtCodigo->setText(QString());
    txtCodigo->focus();
}

void ScanManagement::backManual()
{
    setMenu(menuName().remove(QStringLiteral("manual")));
    pnlManual->hide();
    listenToKeys(isOpen());
    ScanLineAnimator->play(scanlineState);
    play();
    // Called for the notice alone. The result is dropped, so a bearer who comes back without a
    // usable camera stays on this window and reads why, instead of being sent to the typed panel
    // again.
    cameraUsable();
}

void ScanManagement::seleccionarManual()
{
    const QString typed = txtCodigo->text();
    auto *gdm = data::GenericDataManagement::Instance();
    auto *board = data::BoardCalls::current();
    const auto traslado = board ? board->trasladoEnCurso() : nullptr;
    // Tested before anything closes or is handed over, so the bearer can press ACEPTAR again with
    // the same text.
    if (gdm && traslado && !gdm->canStoreChange())
        return; // the typed code stays in its panel
    // The observation is written before the callback compares the code, so a typed code that turns
    // out wrong is recorded as well. With the title "ORIGEN" and the code "123" it reads "SE LEYO
    // EL ORIGEN 123 MANUALMENTE", plus the mark when a wristband was asked for.
    if (gdm && traslado) {
        auto *login = data::LoginCalls::current();
        const auto user = login ? login->getLogin() : nullptr;
        records::TrasladoObservacion observacion;
        observacion.idTraslado = traslado->idTraslado;
        // A typed wristband says so at the end, where the day's counts look for it.
        observacion.observacion = QStringLiteral("SE LEYO EL ") + tituloDestino->text() + u' ' + typed
                                  + QStringLiteral(" MANUALMENTE")
                                  + (_pulsera ? QString(records::codes::MarcaPulseraTipeada) : QString());
        observacion.idUsuario = user ? user->idUsuario : 0;
        observacion.fechaHora = observacion.fechaModificacion =
            records::DateTime::fromQDateTime(m_services.clock.now(), records::DateTime::Kind::Local);
        observacion.idTipoObservacion = records::codes::ObservacionLecturaManual;
        gdm->insertObservacion(observacion);
    } else {
        m_services.log.line(QStringLiteral("A code typed by hand with no transfer in progress is not recorded"));
    }
    pnlManual->hide();
    setMenu(menuName().remove(QStringLiteral("manual")));
    closeScanner();
    handOver(typed, Source::Typed);
}

void ScanManagement::toggleTorch()
{
    if (!e_qrController || !e_qrController->running())
        return;
    // Sprite and reader are both set from the old state, so the flag flips last: from false, the
    // lit sprite is shown and setTorch(true) is sent.
    torchImage->setSprite(isTorchOn ? torchOffSprite : torchOnSprite);
    e_qrController->setTorch(!isTorchOn);
    isTorchOn = !isTorchOn;
}

void ScanManagement::play()
{
    if (!e_qrController)
        return;
    e_qrController->reset();
    e_qrController->start();
    // Asked after start(), so the picture goes live only if the reader really runs.
    imgCamara->setLive(e_qrController->running());
}

void ScanManagement::stop()
{
    if (e_qrController)
        e_qrController->stop();
    imgCamara->setLive(false);
}

bool ScanManagement::isOpen() const
{
    return pnlScan->shown();
}

void ScanManagement::closeAll()
{
    // closeScanner() shows the step screen again, which must not happen when the scanner was not
    // covering it.
    if (!isOpen() && !pnlManual->shown())
        return;
    stop();
    pnlManual->hide();
    closeScanner();
    _onOk = {};
    _onCancel = {};
}
