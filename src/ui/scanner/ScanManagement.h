#pragma once

#include "platform/CodeReader.h"
#include "platform/Registered.h"
#include "platform/Scheduler.h"
#include "platform/Services.h"
#include "ui/scanner/KeyBurst.h"
#include "ui/shell/Scanner.h"

#include <QString>
#include <chrono>
#include <functional>
#include <memory>

namespace kit {
class Registry;
class Element;
class Panel;
class Label;
class Image;
class InputField;
class Animator;
class VideoView;
} // namespace kit
namespace shell {
class MenuBack;
}
class KeyInput;

// The code scanner: reads one printed code for the step screen through the camera reader or a
// hardware scanner that types like a keyboard, or takes it typed by hand, closes itself and hands
// the text back. A typed code is recorded on the transfer. Without a usable camera (none, or its
// permission refused) it says so and opens the typed entry at once. The step screen and the board
// meet it as shell::Scanner; its menus' back is registered here.
class ScanManagement : public platform::Registered<ScanManagement>, public shell::Scanner {
public:
    using Source = shell::Scanner::Source;

    ScanManagement(platform::Services &services, kit::Registry &registry);
    ~ScanManagement() override;

    void init(OkCallback onOk, CancelCallback onCancel) override;
    void setWindow(const QString &tFormulario, const QString &tDestino, const QString &Dest) override;
    void qrScanFinished(const QString &dataText);
    void back();
    void btnManual();
    void backManual();
    void seleccionarManual();
    void toggleTorch();
    void play() override;
    void stop() override;

    // The reading asked for is a patient's wristband: a typed one is marked so in its observation.
    void setWristband(bool wristband) override { _pulsera = wristband; }
    // While the success callback runs: how its text was read; None at any other time.
    Source readingSource() const override { return m_handingOver; }
    // What the step screen made of that text: a match rings the read sound when the code was
    // scanned; one that does not match sounds the error and vibrates, however it came.
    void readingChecked(bool matched) override;
    // A key press on the scanner screen, where a hardware scanner's keys arrive.
    void keyPressed(const QString &text, bool enter);

    // The session ends: the scanner closes without calling back.
    void closeAll() override;
    bool isOpen() const override;

    // The layout, under the root element "ScanManagement"; pnlSlideScreen is the step screen's,
    // hidden while the scanner covers it.
    kit::Element *root() const { return m_root.get(); }
    platform::CodeReader *e_qrController = nullptr;
    kit::Panel *pnlScan = nullptr;
    kit::Panel *pnlManual = nullptr;
    kit::Element *pnlSlideScreen() const;
    kit::Animator *ScanLineAnimator = nullptr;
    kit::Image *torchImage = nullptr;
    kit::Label *tituloFormulario = nullptr;
    kit::Label *tituloDestino = nullptr;
    kit::Label *destino = nullptr;
    kit::Label *lblCamara = nullptr; // why the camera cannot read, when it cannot
    kit::VideoView *imgCamara = nullptr; // the camera's picture, live while the reader runs
    kit::InputField *txtCodigo = nullptr;
    KeyInput *scannerKeys = nullptr; // a hardware scanner's keys, while the camera looks
    platform::SoundPlayer *audioSource = nullptr;

    static inline const QString torchOnSprite = QStringLiteral("linterna");
    static inline const QString torchOffSprite = QStringLiteral("linterna_off");
    static inline const QString soundLeido = QStringLiteral("leido");
    static inline const QString soundError = QStringLiteral("error");
    static constexpr std::chrono::milliseconds kMismatchVibration{400};
    static inline const QString scanlineState = QStringLiteral("ScanlineAnimator");

    OkCallback _onOk;
    CancelCallback _onCancel;
    bool isTorchOn = false;
    QString _mensaje;
    bool _pulsera = false;

private:
    void build();
    void closeScanner();
    void handOver(const QString &text, Source source);
    void listenToKeys(bool on);
    void torchOff();
    void setMenu(const QString &name);
    QString menuName() const;
    // The camera cannot read now: the notice, and the typed entry when it will not come back.
    bool cameraUsable();
    void onAvailability(platform::CameraAvailability availability);

    platform::Services &m_services;
    kit::Registry &m_registry;
    std::unique_ptr<kit::Element> m_root;
    platform::TimerHandle m_startupStop;
    Source m_handingOver = Source::None;
    KeyBurst m_keys;
    std::vector<std::unique_ptr<shell::MenuBack>> m_backs;
};
