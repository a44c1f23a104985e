// The scanner's element tree: the names are the ones the scanner's code and the scenarios use.
#include "ui/scanner/ScanManagement.h"

#include "ui/kit/Animator.h"
#include "ui/kit/Button.h"
#include "ui/kit/Image.h"
#include "ui/kit/InputField.h"
#include "ui/kit/Label.h"
#include "ui/kit/Panel.h"
#include "ui/kit/VideoView.h"
#include "ui/scanner/KeyInput.h"

namespace {

// Makes one button of the scanner and binds it under the scanner's prefix: handler "back" becomes
// "ScanManagement.back". The action runs on a click, long after build(), so what it captures must
// live as long as the tree.
kit::Button *button(kit::Element *parent, const QString &name, const QString &caption, const QString &handler,
                    std::function<void()> action, const QColor &fill = {})
{
    auto *b = parent->add<kit::Button>(name);
    if (!caption.isEmpty())
        b->setCaption(caption);
    // A default QColor is invalid, so a button made without a fill gets no background image here.
    if (fill.isValid())
        b->add<kit::Image>(QStringLiteral("Image"), QString(), fill);
    b->bind(QStringLiteral("ScanManagement.") + handler, std::move(action));
    return b;
}

} // namespace

void ScanManagement::build()
{
    kit::Element *r = m_root.get();

    // The camera's window: what is read, the moving line, the torch and the ways out.
    pnlScan = r->add<kit::Panel>(QStringLiteral("pnlScan"));
    pnlScan->hide();
    tituloFormulario = pnlScan->add<kit::Label>(QStringLiteral("tituloFormulario"));
    tituloDestino = pnlScan->add<kit::Label>(QStringLiteral("tituloDestino"));
    destino = pnlScan->add<kit::Label>(QStringLiteral("destino"));
    ScanLineAnimator = pnlScan->add<kit::Animator>(QStringLiteral("ScanLineAnimator"));
    lblCamara = pnlScan->add<kit::Label>(QStringLiteral("lblCamara"));
    lblCamara->hide();
    scannerKeys = pnlScan->add<KeyInput>(QStringLiteral("scannerKeys"));
    scannerKeys->setHandler([this](const QString &text, bool enter) { keyPressed(text, enter); });
    // The camera's picture in the window; the part it shows is the part the reader searches.
    imgCamara = pnlScan->add<kit::VideoView>(QStringLiteral("imgCamara"));
    imgCamara->follow(
        [this](QObject *videoSink) {
            if (e_qrController)
                e_qrController->setPreview(videoSink);
        },
        [this](const QRectF &area) {
            if (e_qrController)
                e_qrController->setDecodeArea(area);
        });
    auto *torch = button(pnlScan, QStringLiteral("btnTorch"), QString(), QStringLiteral("toggleTorch"),
                         [this] { toggleTorch(); });
    torchImage = torch->add<kit::Image>(QStringLiteral("torchImage"), torchOffSprite, Qt::white);
    button(pnlScan, QStringLiteral("btnManual"), QStringLiteral("ESCRIBIR CÓDIGO"), QStringLiteral("btnManual"),
           [this] { btnManual(); });
    button(pnlScan, QStringLiteral("btnBack"), QStringLiteral("VOLVER"), QStringLiteral("back"), [this] { back(); },
           QColor(0x45, 0x5A, 0x64));

    // Typing the code by hand.
    pnlManual = r->add<kit::Panel>(QStringLiteral("pnlManual"));
    pnlManual->hide();
    pnlManual->add<kit::Label>(QStringLiteral("lblTitulo"), QStringLiteral("ESCRIBA EL CÓDIGO"));
    auto *elementos = pnlManual->add<kit::Panel>(QStringLiteral("pnlElementos"));
    elementos->add<kit::Image>(QStringLiteral("imgTitle"), QStringLiteral("teclado"))->add<kit::Label>(QStringLiteral("Title"));
    elementos->add<kit::Label>(QStringLiteral("lblElemento"));
    txtCodigo = pnlManual->add<kit::InputField>(QStringLiteral("txtCodigo"));
    txtCodigo->setPlaceholder(QStringLiteral("Código"));
    button(pnlManual, QStringLiteral("btnVolverManual"), QStringLiteral("USAR LA CÁMARA"), QStringLiteral("backManual"),
           [this] { backManual(); }, QColor(0xE0, 0xF2, 0xF1));
    auto *aceptar = button(pnlManual, QStringLiteral("btnSeleccionar"), QStringLiteral("ACEPTAR"),
                           QStringLiteral("seleccionarManual"), [this] { seleccionarManual(); });
    // Enter on the keyboard confirms the typed code, as ACEPTAR does (and as seldom: a press).
    QObject::connect(txtCodigo, &kit::InputField::submitted, aceptar, [aceptar] { aceptar->click(); });
}
