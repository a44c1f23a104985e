// How a reading reaches the step and what the bearer hears and feels: the camera, a hardware
// scanner typing like a keyboard, or a code typed by hand; a wrong code's sound and vibration
// before its dialog; a typed wristband confirmed only once the bearer recognises the patient.
#include "StepsTestSupport.h"

#include "ui/scanner/KeyInput.h"

#include <gtest/gtest.h>

using namespace stepstest;

namespace {

enum class Way { Camera, Keys, Typed };

// Reads a code the given way on the step on screen.
void read(StepsRoot &root, Way way, const QString &code)
{
    root.pasos.checks().btnLeerClick();
    switch (way) {
    case Way::Camera:
        root.reader.deliver(code);
        break;
    case Way::Keys: // a hardware scanner: a key every 8 ms, then Enter
        for (QChar c : code) {
            root.scan.scannerKeys->press(QString(c), 0);
            root.clock.advanceMs(8);
        }
        root.scan.scannerKeys->press(QStringLiteral("\r"), Qt::Key_Return);
        break;
    case Way::Typed:
        root.scan.btnManual();
        root.scan.txtCodigo->edit(code);
        root.scan.seleccionarManual();
        break;
    }
}

// Records whether the dialog was already on screen when the motor ran.
struct DialogWatch final : platform::Vibrator {
    std::function<bool()> dialogShown;
    QList<bool> shownWhenCalled;
    void vibrate(std::chrono::milliseconds) override { shownWhenCalled << dialogShown(); }
};

TEST(Reading, TheBellRingsOnlyForAScannedMatchAndAWrongCodeSoundsWrongBeforeItsDialog)
{
    const struct {
        Way way;
        const char *code;
        QStringList sounds;
        int vibrations;
    } cases[] = {
        {Way::Camera, "MT-C01", {"leido"}, 0},  {Way::Camera, "MT-C02", {"error"}, 1},
        {Way::Keys, "MT-C01", {"leido"}, 0},    {Way::Keys, "MT-C02", {"error"}, 1},
        {Way::Typed, "mt-c01", {}, 0},          {Way::Typed, "MT-C02", {"error"}, 1},
        {Way::Camera, "]d28004MT-C02", {"error"}, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        StepsRoot root;
        DialogWatch watch;
        watch.dialogShown = [&root] { return root.dialogShown(); };
        root.services.vibrator = &watch;
        root.open({});
        read(root, c.way, QString::fromLatin1(c.code));
        EXPECT_EQ(root.sound.played, c.sounds);
        EXPECT_EQ(watch.shownWhenCalled, QList<bool>(c.vibrations, false)) << "the motor runs before the dialog shows";
        EXPECT_EQ(root.dialogShown(), c.vibrations > 0);
        EXPECT_EQ(root.pasos.panels().pnlLecturaCorrecta()->shownInTree(), c.vibrations == 0);
    }
    StepsRoot root;
    root.open({});
    read(root, Way::Camera, QStringLiteral("X"));
    EXPECT_EQ(root.vibrator.calls, QList<int>{400});
}

// GS1 readings at a wristband step: the patient's own GSRN confirms; a broken one, or a carer's
// badge, is refused with its own message and the step stays.
TEST(Reading, Gs1WristbandsConfirmOrAreRefusedWithTheirOwnMessage)
{
    const struct {
        const char *code;
        const char *message; // none: confirmed
    } cases[] = {
        {"]d28019" "14567890", nullptr},
        {"(91)ADM-1(8019)77", nullptr},
        {"]d28019" "14567890\x1d" "8018950123450000000019", "Código GS1 inválido"},
        {"]d28017950123450000000025", "Es la credencial de un camillero, no la pulsera del paciente"},
        {"]d28018950123450000000018", "El código escaneado no corresponde al paciente"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        StepsRoot root;
        root.open({.medio = Silla, .estado = 3});
        ASSERT_EQ(root.step(), u"Paciente");
        root.clearWrites();
        read(root, Way::Camera, QString::fromLatin1(c.code));
        if (!c.message) {
            EXPECT_TRUE(root.pasos.panels().pnlLecturaCorrecta()->shownInTree());
            EXPECT_EQ(root.estados(), QList<int>{4});
            continue;
        }
        ASSERT_TRUE(root.dialogShown());
        EXPECT_EQ(root.dialogTitle(), u"Código");
        EXPECT_EQ(root.dialogText(), QString::fromUtf8(c.message));
        EXPECT_TRUE(root.writes().empty());
        EXPECT_EQ(root.step(), u"Paciente");
    }
}

// A typed wristband that matches asks who the patient is; only SI confirms. Scanned, it confirms
// at once. Every typed wristband leaves its observation, marked as typed, whatever the answer.
TEST(Reading, ATypedWristbandIsConfirmedOnlyWhenTheBearerRecognisesThePatient)
{
    const QString observacion = QStringLiteral("SE LEYO EL PACIENTE adm-1  MANUALMENTE tipeado");
    for (bool yes : {true, false}) {
        SCOPED_TRACE(yes ? "SI" : "NO");
        StepsRoot root;
        root.open({.medio = Silla, .estado = 3});
        root.clearWrites();
        read(root, Way::Typed, QStringLiteral("adm-1 "));
        auto *question = root.dialogs.pnlDialogYesNo;
        ASSERT_TRUE(question->shownInTree());
        EXPECT_EQ(question->get<kit::Label>(u"Titulo")->text(), u"¿Es este el paciente?");
        EXPECT_EQ(question->get<kit::Label>(u"Text")->text(),
                  QStringLiteral("GARCÍA, MARÍA ELENA\n68 años, nacimiento 12/04/1956\nDNI: 14567890"));
        EXPECT_EQ(question->get<kit::Label>(u"btnYes/Text")->text(), u"SI");
        EXPECT_EQ(question->get<kit::Label>(u"btnNo/Text")->text(), u"NO");
        EXPECT_FALSE(root.pasos.panels().pnlLecturaCorrecta()->shownInTree()) << "nothing confirmed while asked";
        EXPECT_EQ(root.summary(), QStringList{"/TrasladosObservaciones idTipoObservacion=18 observacion=" + observacion});
        yes ? root.dialogs.onBtnYes() : root.dialogs.onBtnNo();
        EXPECT_EQ(root.pasos.panels().pnlLecturaCorrecta()->shownInTree(), yes);
        EXPECT_EQ(root.estados(), yes ? QList<int>{4} : QList<int>{});
        EXPECT_EQ(root.pasos.panels().btnProximo()->interactable(), yes);
        EXPECT_EQ(root.step(), u"Paciente");
        EXPECT_TRUE(root.sound.played.isEmpty());
    }
    StepsRoot root;
    root.open({.medio = Silla, .estado = 3});
    root.clearWrites();
    read(root, Way::Camera, QStringLiteral("ADM-1"));
    EXPECT_FALSE(root.dialogs.pnlDialogYesNo->shownInTree());
    EXPECT_TRUE(root.pasos.panels().pnlLecturaCorrecta()->shownInTree());
    EXPECT_EQ(root.summary(), QStringList{"/Traslados/41 idEstado=4"}) << "a scanned wristband writes no observation";
}

// A typed wristband that does not match gets the mismatch, no question; its observation is
// marked too. Other typed codes keep their observation unmarked.
TEST(Reading, OnlyTypedWristbandsAreMarkedAsTyped)
{
    StepsRoot root;
    root.open({.medio = Silla, .estado = 3});
    root.clearWrites();
    read(root, Way::Typed, QStringLiteral("ADM-2"));
    EXPECT_FALSE(root.dialogs.pnlDialogYesNo->shownInTree());
    EXPECT_EQ(root.dialogText(), u"El código escaneado no corresponde al paciente");
    EXPECT_EQ(root.summary(),
              QStringList{"/TrasladosObservaciones idTipoObservacion=18 observacion=SE LEYO EL PACIENTE ADM-2 MANUALMENTE tipeado"});
    root.dialogs.onBtnOk();
    StepsRoot other;
    other.open({.admision = "ADM-3", .medio = Silla});
    ASSERT_EQ(other.step(), u"Origen");
    other.clearWrites();
    read(other, Way::Typed, QStringLiteral("SIT-0101"));
    EXPECT_EQ(other.summary(), (QStringList{"/TrasladosObservaciones idTipoObservacion=18 observacion=SE LEYO EL ORIGEN SIT-0101 MANUALMENTE",
                                            "/Traslados/41 idEstado=3"}));
}

// A hardware scanner's burst is a reading; a person's keys on the same screen are not, however
// they end, and they never open the typed entry.
TEST(Reading, AHardwareScannersKeysAreAReadingAndAPersonsAreNot)
{
    const struct {
        const char *name;
        int gapMs;          // between keys
        int lastGapMs;      // before Enter
        bool read;
    } cases[] = {
        {"a scanner", 8, 8, true},
        {"a scanner at the limit", 49, 49, true},
        {"a fast typist", 50, 50, false},
        {"a slow typist", 200, 150, false},
        {"quick keys, then a pause before Enter", 8, 300, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        StepsRoot root;
        root.open({});
        root.pasos.checks().btnLeerClick();
        const QString code = QStringLiteral("MT-C01");
        for (int i = 0; i < code.size(); ++i) {
            root.scan.scannerKeys->press(QString(code[i]), 0);
            if (i == 1)
                root.scan.scannerKeys->press(QString(), Qt::Key_Shift); // types nothing
            root.clock.advanceMs(i + 1 < code.size() ? c.gapMs : c.lastGapMs);
        }
        root.scan.scannerKeys->press(QStringLiteral("\r"), Qt::Key_Enter);
        EXPECT_EQ(root.pasos.panels().pnlLecturaCorrecta()->shownInTree(), c.read);
        EXPECT_EQ(root.scan.isOpen(), !c.read);
        EXPECT_FALSE(root.scan.pnlManual->shown()) << "the typed entry does not open";
        EXPECT_EQ(root.sound.played, c.read ? QStringList{"leido"} : QStringList{});
        EXPECT_FALSE(root.dialogShown());
    }
    // Someone types slowly, then the scanner fires: the burst alone is the reading.
    StepsRoot root;
    root.open({});
    root.pasos.checks().btnLeerClick();
    for (const char *k : {"X", "Y"}) {
        root.scan.scannerKeys->press(QString::fromLatin1(k), 0);
        root.clock.advanceMs(300);
    }
    read(root, Way::Keys, QStringLiteral("MT-C01"));
    EXPECT_TRUE(root.pasos.panels().pnlLecturaCorrecta()->shownInTree());
    // Keys go nowhere while the typed entry is open, or once the scanner closed.
    StepsRoot typing;
    typing.open({});
    typing.pasos.checks().btnLeerClick();
    typing.scan.btnManual();
    EXPECT_FALSE(typing.scan.scannerKeys->shownInTree());
    for (QChar c : QStringLiteral("MT-C01"))
        typing.scan.keyPressed(QString(c), false);
    typing.scan.keyPressed(QString(), true);
    EXPECT_TRUE(typing.scan.pnlManual->shown());
    EXPECT_FALSE(typing.pasos.panels().pnlLecturaCorrecta()->shownInTree());
    typing.scan.backManual();
    EXPECT_TRUE(typing.scan.scannerKeys->shownInTree());
}

} // namespace
