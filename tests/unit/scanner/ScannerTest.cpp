// The scanner: opening and closing, the callbacks, the typed entry, the torch, a camera that
// cannot read.
#include "StepsTestSupport.h"

#include "ui/kit/Animator.h"

#include <gtest/gtest.h>

using namespace stepstest;

namespace {

// Puts the scanner over an open step screen whose menu name is "paso", the name that closing with
// back has to restore. The callbacks write into got, so a test sees which one ran, with what text
// and how often. root comes before scan because members are built in that order and scan refers
// into it.
struct Scanner : ::testing::Test {
    Scanner()
    {
        root.open({});
        root.menu.setMenuActual(QStringLiteral("paso"));
    }
    void open()
    {
        // The callbacks go in before the window opens. The "ok " in front of the text lets even an
        // empty reading leave a trace in got.
        scan.init([this](const QString &t) { got << QStringLiteral("ok ") + t; }, [this] { got << QStringLiteral("cancel"); });
        scan.setWindow(QStringLiteral("LECTURA DE CODIGO"), QStringLiteral("DESTINO"), QStringLiteral("RAYOS X"));
    }
    bool stepScreenShown() { return root.registry.find(u"PasosManagement")->shown(); }

    StepsRoot root;
    ScanManagement &scan = root.scan;
    QStringList got;
};

} // namespace

TEST_F(Scanner, TheStartUpLeavesTheCameraStopped)
{
    EXPECT_FALSE(root.reader.running());
    // A stop has to have been asked for; not running alone would also hold if nothing had touched
    // the camera. How often is left open.
    EXPECT_GE(root.reader.stops, 1);
}

TEST_F(Scanner, AReadCodeClosesTheScannerThenCallsBack)
{
    open();
    EXPECT_EQ(root.menu.getMenuActual(), u"scan");
    EXPECT_TRUE(scan.pnlScan->shown());
    EXPECT_FALSE(stepScreenShown()) << "the scanner covers the step screen";
    EXPECT_EQ(scan.ScanLineAnimator->state(), u"ScanlineAnimator");
    EXPECT_TRUE(root.reader.running());
    EXPECT_EQ(root.reader.resets, 1);
    EXPECT_EQ(scan.tituloDestino->text(), u"DESTINO");

    bool closedFirst = false;
    // Replaces both callbacks while the scanner is open. The state is taken inside the callback,
    // because a check after deliver returns could no longer tell whether closing came first.
    scan.init([&](const QString &t) { closedFirst = !scan.isOpen() && stepScreenShown(); got << t; }, {});
    root.reader.deliver(QStringLiteral("RX-01"));
    EXPECT_EQ(got, QStringList{"RX-01"}) << "only the last pair of callbacks is called";
    EXPECT_TRUE(closedFirst);
    EXPECT_TRUE(root.sound.played.isEmpty()) << "the read sound waits for the step screen's check";
    EXPECT_FALSE(root.reader.running());
    EXPECT_EQ(scan.ScanLineAnimator->state(), u"");
    EXPECT_EQ(root.menu.getMenuActual(), u"scan") << "a reading leaves the menu name to the step screen";
}

TEST_F(Scanner, BackClosesWithTheTorchOffAndCancels)
{
    open();
    scan.toggleTorch();
    EXPECT_TRUE(root.reader.torch);
    EXPECT_EQ(scan.torchImage->sprite(), ScanManagement::torchOnSprite);
    scan.back();
    EXPECT_EQ(got, QStringList{"cancel"});
    EXPECT_FALSE(root.reader.torch);
    EXPECT_FALSE(scan.isTorchOn);
    EXPECT_EQ(scan.torchImage->sprite(), ScanManagement::torchOffSprite);
    EXPECT_TRUE(stepScreenShown());
    EXPECT_EQ(root.menu.getMenuActual(), u"paso");

    scan.toggleTorch(); // the camera is not running
    EXPECT_FALSE(scan.isTorchOn);
    EXPECT_FALSE(root.reader.torch);
}

TEST_F(Scanner, TheTypedEntryAndItsWayBack)
{
    open();
    // The torch is lit first, so that finding it off in the typed entry shows that btnManual put
    // it out.
    scan.toggleTorch();
    scan.btnManual();
    EXPECT_EQ(root.menu.getMenuActual(), u"scanmanual");
    EXPECT_FALSE(root.reader.running());
    EXPECT_FALSE(root.reader.torch) << "the torch is off in the typed entry";
    EXPECT_TRUE(scan.pnlManual->shown());
    EXPECT_TRUE(scan.txtCodigo->focused());
    EXPECT_EQ(scan.pnlManual->get<kit::Label>(u"pnlElementos/imgTitle/Title")->text(), u"DESTINO");
    EXPECT_EQ(scan.pnlManual->get<kit::Label>(u"pnlElementos/lblElemento")->text(), u"RAYOS X");
    root.menu.onBtnTitle(); // "scanmanual": back to the camera
    EXPECT_EQ(root.menu.getMenuActual(), u"scan");
    EXPECT_FALSE(scan.pnlManual->shown());
    EXPECT_TRUE(root.reader.running());
    EXPECT_EQ(scan.ScanLineAnimator->state(), u"ScanlineAnimator");

    scan.btnManual();
    // Drops the earlier writes, so the size check below counts only those made by the manual
    // selection.
    root.clearWrites();
    scan.seleccionarManual(); // an empty text goes to the step screen as it is
    EXPECT_EQ(got, QStringList{"ok "});
    EXPECT_EQ(root.menu.getMenuActual(), u"scan");
    EXPECT_FALSE(scan.isOpen());
    EXPECT_FALSE(scan.pnlManual->shown());
    ASSERT_EQ(root.writes().size(), 1u);
    EXPECT_EQ(root.writes()[0].payload[u"observacion"].toString(), u"SE LEYO EL DESTINO  MANUALMENTE");
}

// No camera, or its permission refused: the scanner says so and offers the typed entry at once;
// while the permission is asked for it waits, and starts reading once it is given.
TEST(ScannerCamera, WithoutACameraTheTypedEntryOpensAtOnce)
{
    // Each availability gets a fresh root and is set before the screen opens, so it is already
    // known when btnLeerClick opens the scanner. The typed code then has to reach the panel for a
    // correct reading.
    for (auto availability : {platform::CameraAvailability::NoCamera, platform::CameraAvailability::Refused}) {
        StepsRoot root;
        root.reader.setAvailability(availability);
        root.open({});
        root.pasos.checks().btnLeerClick();
        EXPECT_TRUE(root.scan.pnlManual->shown());
        EXPECT_TRUE(root.scan.lblCamara->shown());
        EXPECT_TRUE(root.scan.lblCamara->text().contains(u"escriba el código"));
        EXPECT_EQ(root.menu.getMenuActual(), u"scanmanual");
        root.scan.txtCodigo->edit(QStringLiteral("MT-C01"));
        root.scan.seleccionarManual();
        EXPECT_TRUE(root.pasos.panels().pnlLecturaCorrecta()->shownInTree());
    }
    // One root goes through Asking, Available and Refused with the scanner open throughout, so
    // each change has to take effect without opening it again. A refusal that comes while the
    // camera is running still leads to the typed entry.
    StepsRoot root;
    root.reader.setAvailability(platform::CameraAvailability::Asking);
    root.open({});
    root.pasos.checks().btnLeerClick();
    EXPECT_FALSE(root.scan.pnlManual->shown());
    EXPECT_EQ(root.scan.lblCamara->text(), u"Esperando el permiso para usar la cámara...");
    root.reader.setAvailability(platform::CameraAvailability::Available);
    EXPECT_FALSE(root.scan.lblCamara->shown());
    EXPECT_TRUE(root.reader.running());
    root.reader.setAvailability(platform::CameraAvailability::Refused);
    EXPECT_TRUE(root.scan.pnlManual->shown());
}

TEST(ScannerSession, ALogoutClosesTheScannerWithoutCallingBack)
{
    StepsRoot root;
    root.open({});
    // The scanner is open when the session ends. A code delivered afterwards must be turned down,
    // shown by deliver returning false, and no current transfer may be left behind.
    root.pasos.checks().btnLeerClick();
    root.menu.logout();
    EXPECT_FALSE(root.scan.isOpen());
    EXPECT_FALSE(root.reader.running());
    EXPECT_FALSE(root.pasos.isShown());
    EXPECT_FALSE(root.reader.deliver(QStringLiteral("MT-C01")));
    EXPECT_EQ(root.pasos.getTrasladoActual(), nullptr);
}
