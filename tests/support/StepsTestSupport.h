/*
 * Seeds fixed records into the data service's read buffer, adds transfers for the signed-in bearer
 * there, and drives and reads the step screen. Constructing StepsRoot plugs in the fakes, starts
 * the data service, adds user 7 and seeds the hospital; a test then calls open() with a Transfer
 * and acts through scanCode() and next(). Results are read either from the labels and images on
 * the panels or from the writes queued in the session service. Seed and transfers share one buffer
 * and are tied by id alone, so a Transfer has to name seeded sites, transports, accessories and
 * admission numbers.
 */
#pragma once

// The step screen in a composition root of its own: the data service over a small hospital, the
// real board, dialogs, scanner (on a fake camera reader, sound player and vibrator) and step screen.

#include "BoardTestSupport.h"

#include "platform/CodeReader.h"
#include "platform/SoundPlayer.h"
#include "platform/Vibrator.h"
#include "ui/kit/Image.h"
#include "ui/steps/PasosManagement.h"
#include "ui/steps/StepColors.h"
#include "ui/kit/Dropdown.h"

#include <QJsonArray>

namespace stepstest {

using namespace records;
using boardtest::Write;

// Sites, transports and accessories of the small hospital, each with or without a code to read.
enum Sitios : qint32 {
    Habitacion = 1, // "SIT-0101"
    RayosX = 2,     // "RX-01"
    Tomografia = 3, // no code
    Laboratorio = 4, // "LAB-1"
    Guardia = 5,    // "GUA-1" but its code need not be read
};
enum Medios : qint32 { Camilla = 1, Silla = 2 /* needs no reading */ };
enum Accesorios : qint32 { Oxigeno = 1, Monitor = 2 /* no code */, Suero = 3 /* needs no reading */, Bomba = 4 };

// Appends to the buffer without looking for records already there, so a second call on the same
// buffer doubles every entry. Texts go through fromUtf8 because the names carry accents.
inline void seedHospital(store::READ_BUFFER &b)
{
    auto sitio = [&](qint32 id, const char *codigo, const char *nombre, bool requiere) {
        auto s = std::make_shared<Sitio>();
        s->idSitio = id;
        s->codigo = QString::fromUtf8(codigo);
        s->nombre = QString::fromUtf8(nombre);
        s->requiereValidacion = requiere;
        b.Sitios.data.push_back(s);
    };
    sitio(Habitacion, "SIT-0101", "Habitación 101", true);
    sitio(RayosX, "RX-01", "Rayos X", true);
    sitio(Tomografia, "", "Tomografía", true);
    // The blanks around this name are part of the data, so a test can see whether the screen trims
    // it. The surname of ADM-1 has them too.
    sitio(Laboratorio, "LAB-1", " Laboratorio central ", true);
    sitio(Guardia, "GUA-1", "Guardia", false);
    auto medio = [&](qint32 id, const char *codigo, const char *nombre, bool requiere) {
        auto m = std::make_shared<MedioTransporte>();
        m->idMedioTransporte = id;
        m->codigo = QString::fromUtf8(codigo);
        m->nombre = QString::fromUtf8(nombre);
        m->requiereValidacion = requiere;
        b.MediosTransportes.data.push_back(m);
    };
    medio(Camilla, "MT-C01", "Camilla 01", true);
    medio(Silla, "MT-S02", "Silla de ruedas 02", false);
    auto accesorio = [&](qint32 id, const char *codigo, const char *nombre, bool verifica) {
        auto a = std::make_shared<AccesorioCuidado>();
        a->idAccesorioCuidado = id;
        a->codigo = QString::fromUtf8(codigo);
        a->nombre = QString::fromUtf8(nombre);
        a->requiereVerificacion = verifica;
        b.AccesoriosCuidados.data.push_back(a);
    };
    accesorio(Oxigeno, "AC-OX01", "Tubo de oxígeno", true);
    // The code here is one blank, not an empty string, while verification is still asked for: code
    // that only tests for emptiness would take it as readable.
    accesorio(Monitor, " ", "Monitor cardíaco", true);
    accesorio(Suero, "AC-SU1", "Soporte de suero", false);
    accesorio(Bomba, "AC-BI1", "Bomba de infusión", true);
    auto paciente = [&](const char *adm, const char *kind, const char *apellido, const char *nombre, const char *doc) {
        auto p = std::make_shared<Paciente>();
        p->numeroAdmision = QString::fromUtf8(adm);
        p->tipoPaciente = QString::fromUtf8(kind);
        p->apellido = QString::fromUtf8(apellido);
        p->nombre = QString::fromUtf8(nombre);
        p->idDocumentoTipo = QStringLiteral("dni");
        // With a null doc the number is left as the record's default instead of being set to an
        // empty text.
        if (doc)
            p->documentoNumero = QString::fromUtf8(doc);
        // Birth date and sex are the same for every patient, so a test cannot tell two patients
        // apart by them.
        p->fechaNacimiento = DateTime::fromParts(1956, 4, 12, 0, 0, 0);
        p->sexo = QStringLiteral("F");
        b.Pacientes.data.push_back(p);
    };
    paciente("ADM-1", "P", " García ", "María Elena", "14567890");
    paciente("ADM-2", "A", "NN", "", nullptr);
    paciente("ADM-3", "O", "Equipo de rayos", "", nullptr);
    paciente("ADM-4", "P", "Sosa", "Juan", nullptr);
    auto motivo = [&](qint32 id, const char *clase, const char *nombre) { boardtest::addMotivo(b, id, clase, nombre); };
    // Class L has two entries while D and C have one each, so a list filtered by class differs
    // from the whole list.
    motivo(1, "L", "CODIGO DAÑADO");
    motivo(2, "D", "ESPERA DE ASCENSOR");
    motivo(3, "C", "PACIENTE NO DISPONIBLE");
    motivo(4, "L", "SIN ETIQUETA");
}

// One transfer of the bearer (user 7), with its destinations and accessories in order.
struct Transfer {
    qint32 id = 41;
    const char *admision = "ADM-1";
    // Pass std::nullopt for a transfer with no transport; leaving the field out gives Camilla.
    std::optional<qint32> medio = Camilla;
    qint32 origen = Habitacion;
    std::vector<qint32> accesorios = {};
    // The position in this list becomes the destination's orden, counted from 1.
    std::vector<qint32> destinos = {RayosX};
    bool idaYVuelta = false;
    qint32 estado = 2;
    std::optional<qint32> actual = std::nullopt;
};

// Members are built in declaration order and most keep to what stands above them: the fakes come
// before the services that use them, gdm before login, and the registry before the screens. Moving
// a member up can hand another one an object not yet built.
struct StepsRoot : datatest::UnitPlatform {
    StepsRoot()
    {
        gdm.start();
        auto user = std::make_shared<UsuarioCamillero>();
        user->idUsuario = 7;
        user->nombre = QStringLiteral("Ana");
        user->apellido = QStringLiteral("Pérez");
        gdm.getReadBuffer().UsuariosCamilleros.data.push_back(user);
        // The same 7 is the user's id above and the bearer that add() writes on each transfer; the
        // three have to change together.
        login.userId = 7;
        seedHospital(gdm.getReadBuffer());
        scheduler.advance(std::chrono::milliseconds(200)); // the scanner's start-up stop
    }

    platform::FakeCodeReader reader;
    platform::FakeSoundPlayer sound;
    platform::FakeVibrator vibrator;
    // A member only so that its initialiser runs at this point: the comma expression stores the
    // three fakes in services before any manager below is constructed, and then yields true.
    bool wired = (services.codeReader = &reader, services.sound = &sound, services.vibrator = &vibrator, true);
    server::DataManagement dm{services, QStringLiteral("http://hospital.test/api")};
    server::SessionManagement sm{services, storage, QStringLiteral("http://hospital.test/sp")};
    server::UtilsManagement utils{services, storage};
    data::GenericDataManagement gdm{services, storage};
    datatest::FakeLogin login{gdm};
    kit::Registry registry;
    boardtest::LoginPanel loginPanel{registry};
    DialogManagement dialogs{services, registry};
    MenuManagement menu{services, registry, storage};
    PasosManagement pasos{services, registry, &storage};
    ScanManagement scan{services, registry};

    // Puts the transfer and its child records in the read buffer without opening it. Each call
    // needs an id of its own, since child ids are derived from it.
    Ref<Traslado> add(const Transfer &t)
    {
        auto &b = gdm.getReadBuffer();
        auto traslado = std::make_shared<Traslado>();
        traslado->idTraslado = t.id;
        traslado->idUsuarioCamillero = 7;
        traslado->numeroAdmision = QString::fromUtf8(t.admision);
        traslado->idMedioTransporte = t.medio;
        traslado->idSitioOrigen = t.origen;
        traslado->idaYVuelta = t.idaYVuelta;
        traslado->idEstado = t.estado;
        traslado->idSitioActual = t.actual;
        traslado->fechaHora = DateTime::fromParts(2024, 5, 6, 10, 5, 0);
        b.Traslados.data.push_back(traslado);
        qint32 orden = 0;
        for (qint32 sitio : t.destinos) {
            auto d = std::make_shared<TrasladoDestino>();
            // The id uses orden before the increment and the field below takes it after: transfer
            // 41 with two destinations gets ids 4100 and 4101 with orden 1 and 2. A 101st
            // destination would reach 4200, the first id of transfer 42.
            d->id = t.id * 100 + orden;
            d->idTraslado = t.id;
            d->idDestino = sitio;
            d->orden = ++orden;
            b.TrasladosDestinos.data.push_back(d);
        }
        qint32 n = 0;
        for (qint32 accesorio : t.accesorios) {
            auto a = std::make_shared<TrasladoAccesorioCuidado>();
            // Counted from 1 here, so the first accessory of transfer 41 is 4101.
            a->idTrasladoAccesorioCuidado = t.id * 100 + ++n;
            a->idTraslado = t.id;
            a->idAccesorioCuidado = accesorio;
            b.TrasladosAccesoriosCuidados.data.push_back(a);
        }
        return traslado;
    }

    // The board hands the transfer to the step screen, as its start or "continue" does.
    Ref<Traslado> open(const Transfer &t, bool quiet = false)
    {
        // The transfer is in the buffer and set as the menu's current one before init() starts the
        // screen.
        auto traslado = add(t);
        menu.setTrasladoEnCurso(traslado);
        pasos.init(quiet);
        return traslado;
    }

    // The walk, and the name of the step on screen ("" for none).
    const steps::Walk &walk() const { return pasos.sequencer().walk(); }
    QString step() const { return steps::stepName(walk()._queEscanear); }

    // What the step screen shows: its four texts and the board's header.
    QStringList texts() const
    {
        return {pasos.panels().lblAccion()->text(), pasos.panels().lblLea()->text(), pasos.panels().lblTitleElemento()->text(),
                pasos.panels().lblElemento()->text(), registry.get<kit::Label>(u"MenuManagement/lblEstadoTraslado")->text()};
    }

    // The sections highlighted on a step panel, in the order transport, accessories, origin,
    // destination, patient.
    QString highlighted(kit::Panel *panel) const
    {
        // Gives one letter per lit section, always in the order T, A, O, D, P: origin and patient
        // lit give "OP", nothing lit gives an empty string.
        QString on;
        auto colour = [&](const char *path) {
            auto *image = panel->get<kit::Image>(QStringLiteral("Traslado/%1/imgTitle").arg(QLatin1String(path)));
            return image->color();
        };
        // The patient section is judged by the colour of its label, the other four by their title
        // image.
        const QColor lit = panel->get<kit::Label>(u"Traslado/lblPaciente")->color();
        for (auto [path, mark] : {std::pair{"pnlMedioTransporte", 'T'}, {"pnlAccesoriosCuidados", 'A'},
                                  {"pnlOrigen", 'O'}, {"pnlDestino", 'D'}})
            if (colour(path) == StepColors::colorLibre)
                on += QLatin1Char(mark);
        if (lit == StepColors::colorLibre)
            on += u'P';
        return on;
    }

    // Reads a code through the scanner, as the camera would.
    void scanCode(const QString &codigo)
    {
        // The read button is pressed on every call, before the code is delivered, so two codes in
        // a row mean two presses.
        pasos.checks().btnLeerClick();
        reader.deliver(codigo);
    }
    void next() { pasos.sequencer().btnProximoClick(); }

    std::vector<Write> writes() { return boardtest::queuedWrites(sm); }
    // Empties the session's queue, so that later checks see only the writes made after this point.
    void clearWrites() { sm.getSerialization().data.clear(); }
    // The state codes written to transfers, in order.
    QList<int> estados()
    {
        QList<int> out;
        for (const Write &w : writes())
            if (w.call.startsWith(u"/Traslados/"))
                out << w.payload[u"idEstado"].toInt();
        // A transfer write without idEstado is not skipped: it shows up as 0.
        return out;
    }
    // Each write as "CALL key=value" for the fields named, in order.
    QStringList summary(const QStringList &keys = {QStringLiteral("idEstado"), QStringLiteral("idTipoObservacion"),
                                                   QStringLiteral("evento"), QStringLiteral("observacion")})
    {
        QStringList out;
        for (const Write &w : writes()) {
            if (w.call.startsWith(u"/UsuariosCamilleros/"))
                continue; // the bearer's status
            QString line = w.call;
            // Fields follow the order of keys, not of the payload, and absent or null ones are
            // left out: idEstado 3 with a null observacion adds just " idEstado=3" to the call.
            for (const QString &k : keys)
                if (w.payload.contains(k) && !w.payload[k].isNull())
                    line += u' ' + k + u'=' + w.payload[k].toVariant().toString();
            out << line;
        }
        return out;
    }

    bool dialogShown() const { return dialogs.pnlDialogSimple->shownInTree(); }
    // Reads the label whether or not the dialog is on screen, so check dialogShown() as well when
    // that matters.
    QString dialogText() const { return dialogs.pnlDialogSimple->get<kit::Label>(u"Text")->text(); }
    QString dialogTitle() const { return dialogs.pnlDialogSimple->get<kit::Label>(u"Titulo")->text(); }
};

} // namespace stepstest
