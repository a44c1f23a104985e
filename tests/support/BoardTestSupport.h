#pragma once

// The board in a composition root of its own: the read routine, queue and probes, the data
// service, the real dialog service, a stand-in login panel and logged-in bearer, and what opens
// over the board: stand-ins for the step screen and the scanner that record what the board asks
// of them, or the real ones.

#include "DataTestSupport.h"

#include "platform/SoundPlayer.h"
#include "server/UtilsManagement.h"
#include "store/Containers.h"
#include "ui/board/BoardCards.h"
#include "ui/board/BoardRefresh.h"
#include "ui/board/BoardStatus.h"
#include "ui/board/ReasonPanels.h"
#include "ui/board/MenuManagement.h"
#include "ui/dialogs/DialogManagement.h"
#include "ui/kit/Button.h"
#include "ui/kit/Container.h"
#include "ui/kit/InputField.h"
#include "ui/kit/Label.h"
#include "ui/kit/Panel.h"
#include "ui/kit/Registry.h"
#include "ui/scanner/ScanManagement.h"
#include "ui/shell/BoardShell.h"
#include "ui/shell/MenuBack.h"
#include "ui/shell/Scanner.h"
#include "ui/shell/StepScreen.h"
#include "ui/steps/CodeChecks.h"
#include "ui/steps/DelayAndFinish.h"
#include "ui/steps/DetailPanel.h"
#include "ui/steps/PasosManagement.h"
#include "ui/steps/PasosSequencer.h"
#include "ui/steps/SkippedReadings.h"
#include "ui/steps/StepPanels.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace boardtest {

using namespace records;

// The step screen as the board meets it (shell::StepScreen): it records what the board asks of it,
// holds the transfer it is given to walk and whether it is on screen, and the backs of its menus
// record theirs, "paso" then taking the board to its "menu" as the step screen's does.
struct RecordingPasos final : shell::StepScreen {
    explicit RecordingPasos(QStringList &calls) : calls(calls)
    {
        back("paso", "PasosManagement.btnVolverClick", [] {
            if (auto *board = shell::BoardShell::current())
                board->setMenuActual(QStringLiteral("menu"));
        });
        back("cancelar", "PasosManagement.btnVolverCancelarClick");
        back("demorar", "PasosManagement.btnVolverClick");
        back("terminar", "PasosManagement.btnTerminar");
        back("sincodigo", "PasosManagement.btnVolverNoLectura");
    }
    void init(bool quiet) override { calls << QStringLiteral("PasosManagement.init %1").arg(quiet); }
    Ref<Traslado> getTrasladoActual() const override { return walked; }
    bool isShown() const override { return shown; }
    void showNuevoTraslado() override { nuevoTraslado = true; }
    void closeAll() override
    {
        walked.reset();
        shown = false;
    }
    void closeWalk() override { closeAll(); }

    void back(const char *menu, const char *call, std::function<void()> then = {})
    {
        backs.push_back(std::make_unique<shell::MenuBack>(QString::fromLatin1(menu), shell::MenuBack::Place::Walk,
                                                          [this, call, then] {
                                                              calls << QString::fromLatin1(call);
                                                              if (then)
                                                                  then();
                                                          }));
    }

    QStringList &calls;
    Ref<Traslado> walked;
    bool shown = false;
    bool nuevoTraslado = false;
    std::vector<std::unique_ptr<shell::MenuBack>> backs;
};

// The scanner as the board meets it (shell::Scanner): closed, and its menus' back recorded.
struct RecordingScan final : shell::Scanner {
    explicit RecordingScan(QStringList &calls) : calls(calls)
    {
        for (const char *menu : {"scan", "scanmanual"})
            backs.push_back(std::make_unique<shell::MenuBack>(QString::fromLatin1(menu), shell::MenuBack::Place::Walk,
                                                              [this] { this->calls << QStringLiteral("ScanManagement.backManual"); }));
    }
    void init(OkCallback, CancelCallback) override {}
    void setWindow(const QString &, const QString &, const QString &) override {}
    void setWristband(bool) override {}
    Source readingSource() const override { return Source::None; }
    void readingChecked(bool) override {}
    void stop() override {}
    void play() override {}
    bool isOpen() const override { return false; }
    void closeAll() override {}

    QStringList &calls;
    std::vector<std::unique_ptr<shell::MenuBack>> backs;
};

// What opens over the board: the stand-ins alone; the real step screen and scanner drawn under
// the stand-ins, which the board then meets (the QML draws the real ones' elements); or the real
// ones alone, for a board whose walk goes on.
struct StandInScreens {
    StandInScreens(platform::Services &, kit::Registry &, store::Storage &, QStringList &calls) : pasos(calls), scan(calls) {}
    RecordingPasos pasos;
    RecordingScan scan;
};
struct DrawnScreens {
    DrawnScreens(platform::Services &services, kit::Registry &registry, store::Storage &storage, QStringList &calls)
        : realPasos(services, registry, &storage), realScan(services, registry), pasos(calls), scan(calls)
    {
    }
    PasosManagement realPasos;
    ScanManagement realScan;
    RecordingPasos pasos;
    RecordingScan scan;
};
struct RealScreens {
    RealScreens(platform::Services &services, kit::Registry &registry, store::Storage &storage, QStringList &)
        : pasos(services, registry, &storage), scan(services, registry)
    {
    }
    PasosManagement pasos;
    ScanManagement scan;
};

// The login controller's panel as the board finds it: "LoginManagement/pnlLogin".
struct LoginPanel {
    // The panel gets its two fields and is hidden before the root is registered, so the registry
    // receives a finished tree and a test starts with no login panel showing.
    explicit LoginPanel(kit::Registry &registry) : root(QStringLiteral("LoginManagement"))
    {
        panel = root.add<kit::Panel>(QStringLiteral("pnlLogin"));
        usuario = panel->add<kit::InputField>(QStringLiteral("txtUsuario"));
        password = panel->add<kit::InputField>(QStringLiteral("txtPassword"));
        panel->hide();
        registry.registerRoot(root);
    }
    kit::Panel root;
    // These three pointers lead into the tree under root and are valid only while it lives.
    kit::Panel *panel;
    kit::InputField *usuario;
    kit::InputField *password;
};

// One queued write as the board left it.
struct Write {
    QString call;
    QString method;
    QJsonObject payload;
};

// The writes still in the queue, oldest first.
inline std::vector<Write> queuedWrites(server::SessionManagement &sm)
{
    // The result is a copy, so it stays as it was when the queue is cleared or grows afterwards.
    std::vector<Write> out;
    // The payload is stored as text and parsed here. Text that is not a JSON object comes out as
    // an empty object, so check for the expected fields and not just for the presence of a write.
    for (const auto &item : sm.getSerialization().data)
        out.push_back({item->call, item->method, QJsonDocument::fromJson(item->payload.toUtf8()).object()});
    return out;
}

// A reason of a class, added to the read buffer.
inline void addMotivo(store::READ_BUFFER &b, qint32 id, const char *clase, const char *nombre)
{
    auto m = std::make_shared<Motivo>();
    m->idMotivo = id;
    m->clase = QString::fromUtf8(clase);
    m->nombre = QString::fromUtf8(nombre);
    // Appended without a look for an id already in the list; callers keep the ids distinct.
    b.Motivos.data.push_back(m);
}

template <class Screens>
struct BoardRootWith : datatest::UnitPlatform {
    BoardRootWith()
    {
        gdm.start();
        auto user = std::make_shared<UsuarioCamillero>();
        user->idUsuario = 7;
        user->nombre = QStringLiteral("Ana");
        user->apellido = QStringLiteral("Pérez");
        user->idTipoUsuario = 2;
        gdm.getReadBuffer().UsuariosCamilleros.data.push_back(user);
        login.userId = 7;
        services.sound = &sound;
    }

    server::DataManagement dm{services, QStringLiteral("http://hospital.test/api")};
    server::SessionManagement sm{services, storage, QStringLiteral("http://hospital.test/sp")};
    server::UtilsManagement utils{services, storage};
    data::GenericDataManagement gdm{services, storage};
    platform::FakeSoundPlayer sound;
    datatest::FakeLogin login{gdm};
    kit::Registry registry;
    LoginPanel loginPanel{registry};
    DialogManagement dialogs{services, registry};
    QStringList calls;
    Screens screens{services, registry, storage, calls};
    decltype(Screens::pasos) &pasos = screens.pasos;
    decltype(Screens::scan) &scan = screens.scan;
    MenuManagement menu{services, registry, storage};

    Ref<UsuarioCamillero> user() { return gdm.getUsuarioCamilleroByID(7); }

    std::vector<Write> writes() { return queuedWrites(sm); }
    // Empties the queue only. Use it after the setup steps so that writes() shows just what the
    // step under test produced.
    void clearWrites() { sm.getSerialization().data.clear(); }

    // A path with no label gives a text naming that path instead of a crash, so a failed
    // comparison tells which label was not found.
    QString text(const QString &path) const
    {
        auto *label = registry.get<kit::Label>(path);
        return label ? label->text() : QStringLiteral("<no label %1>").arg(path);
    }
    // False means either hidden, itself or through a parent, or not registered at all. A mistyped
    // path therefore also reads as not shown.
    bool shown(const QString &path) const
    {
        auto *element = registry.find(path);
        return element && element->shownInTree();
    }

    // A small hospital in the read buffer: sites 1 to 6, two means of transport, three types, four
    // accessories and a patient of each kind; transfers are added by the tests.
    void seedHospital()
    {
        auto &b = gdm.getReadBuffer();
        const char *sitios[] = {"Habitación 101", "Radiología", "Tomografía", "Laboratorio", "Quirófano 2", "Guardia"};
        for (int i = 0; i < 6; ++i) {
            auto s = std::make_shared<Sitio>();
            s->idSitio = i + 1;
            s->nombre = QString::fromUtf8(sitios[i]);
            b.Sitios.data.push_back(s);
        }
        for (int i = 1; i <= 2; ++i) {
            auto m = std::make_shared<MedioTransporte>();
            m->idMedioTransporte = i;
            m->nombre = QStringLiteral("Camilla 0%1").arg(i);
            b.MediosTransportes.data.push_back(m);
        }
        // The colours differ in form on purpose of coverage: a colour name, a hexadecimal value
        // and a text that is neither.
        const std::pair<const char *, const char *> tipos[] = {{"Urgente", "red"}, {"Programado", "#1565C0"}, {"Interno", "sin color"}};
        for (int i = 0; i < 3; ++i) {
            auto t = std::make_shared<TrasladoTipo>();
            t->id = i + 1;
            t->nombre = QString::fromLatin1(tipos[i].first);
            t->color = QString::fromLatin1(tipos[i].second);
            b.TrasladosTipos.data.push_back(t);
        }
        const char *accesorios[] = {"Tubo de oxígeno", "Pie de suero", "Monitor", "Manta"};
        for (int i = 0; i < 4; ++i) {
            auto a = std::make_shared<AccesorioCuidado>();
            a->idAccesorioCuidado = i + 1;
            a->nombre = QString::fromUtf8(accesorios[i]);
            b.AccesoriosCuidados.data.push_back(a);
        }
        addPaciente(QStringLiteral("ADM-P"), QStringLiteral("García"), QStringLiteral("María"), QStringLiteral("P"),
                    QStringLiteral("F"), DateTime::fromParts(1956, 4, 12, 0, 0, 0));
        // This patient and the next have no birth date, and the last has no sex either, unlike the
        // first, which has every field.
        addPaciente(QStringLiteral("ADM-A"), QStringLiteral("NN"), QStringLiteral("Masculino"), QStringLiteral("A"),
                    QStringLiteral("M"), std::nullopt);
        addPaciente(QStringLiteral("ADM-O"), QStringLiteral("Caja de muestras"), QStringLiteral("x"), QStringLiteral("O"),
                    QString(), std::nullopt);
        auto motivo = [&](qint32 id, const char *clase, const char *nombre) { addMotivo(b, id, clase, nombre); };
        motivo(1, "P", "PACIENTE EN ESTUDIO");
        motivo(2, "C", "ESTUDIO SUSPENDIDO");
        motivo(3, "P", "PEDIDO DEL MÉDICO");
        motivo(4, "D", "ASCENSOR");
    }

    // The returned record is the one in the buffer, so a test can alter its fields afterwards.
    // Document type and number are the same for every patient, and the type is in lower case with
    // a blank on each side.
    Ref<Paciente> addPaciente(const QString &codigo, const QString &apellido, const QString &nombre,
                              const QString &tipo, const QString &sexo, OptDateTime nacimiento)
    {
        auto p = std::make_shared<Paciente>();
        p->numeroAdmision = codigo;
        p->apellido = apellido;
        p->nombre = nombre;
        p->tipoPaciente = tipo;
        p->sexo = sexo;
        p->fechaNacimiento = nacimiento;
        p->idDocumentoTipo = QStringLiteral(" dni ");
        p->documentoNumero = QStringLiteral("14567890");
        gdm.getReadBuffer().Pacientes.data.push_back(p);
        return p;
    }

    // A transfer of the logged-in bearer due `minutes` from now (10:00), from site 1.
    Ref<Traslado> addTraslado(qint32 id, qint32 estado, double minutes, std::vector<qint32> destinos = {2},
                              const QString &paciente = QStringLiteral("ADM-P"))
    {
        auto &b = gdm.getReadBuffer();
        auto t = std::make_shared<Traslado>();
        t->idTraslado = id;
        t->idEstado = estado;
        // Negative minutes give a transfer already overdue: -5 makes it 09:55, and 90 makes it
        // 11:30.
        t->fechaHora = DateTime::fromParts(2024, 5, 6, 10, 0, 0).addSeconds(minutes * 60);
        t->idUsuarioCamillero = 7;
        t->numeroAdmision = paciente;
        t->idSitioOrigen = 1;
        b.Traslados.data.push_back(t);
        qint32 orden = 0;
        for (qint32 sitio : destinos) {
            auto d = std::make_shared<TrasladoDestino>();
            // The id uses orden before it is raised, the order afterwards. Transfer 41 to {2, 3}
            // gets ids 410 and 411 with orders 1 and 2. An eleventh destination would get 420, the
            // first id of transfer 42, so keep to ten.
            d->id = id * 10 + orden;
            d->idTraslado = id;
            d->idDestino = sitio;
            d->orden = ++orden;
            b.TrasladosDestinos.data.push_back(d);
        }
        return t;
    }
    void addAccesorios(qint32 idTraslado, std::vector<qint32> accesorios)
    {
        for (qint32 a : accesorios) {
            auto ta = std::make_shared<TrasladoAccesorioCuidado>();
            // Accessory 2 of transfer 41 gets id 4102. Naming the same accessory twice for one
            // transfer would repeat the id.
            ta->idTrasladoAccesorioCuidado = idTraslado * 100 + a;
            ta->idTraslado = idTraslado;
            ta->idAccesorioCuidado = a;
            gdm.getReadBuffer().TrasladosAccesoriosCuidados.data.push_back(ta);
        }
    }
    // Answers the pending request whose address holds `part` with 200 and `body`.
    bool answer(const QString &part, const QByteArray &body)
    {
        for (int i = 0; i < http.pendingCount(); ++i)
            if (http.pending(i).url.contains(part)) {
                http.reply(i, platform::FakeHttpClient::response(200, body, http.pending(i).url));
                // Stops at the first match, so one call answers one request even when several
                // addresses hold the same part. False at the end means nothing matched and no
                // reply was given.
                return true;
            }
        return false;
    }

    kit::Element *card(int position) const
    {
        return registry.find(QStringLiteral("MenuManagement/pnlContent/%1").arg(position));
    }
    QStringList cardKinds() const
    {
        QStringList kinds;
        for (const auto *c : menu.cards().list().children())
            kinds << c->tag();
        return kinds;
    }

    // A transfer the board takes as in progress.
    void startTransfer()
    {
        auto traslado = std::make_shared<Traslado>();
        traslado->idTraslado = 41;
        traslado->idEstado = 3;
        menu.setTrasladoEnCurso(traslado);
    }
};

using BoardRoot = BoardRootWith<StandInScreens>;
// The board with the real step screen drawn under the stand-ins.
using DrawnBoardRoot = BoardRootWith<DrawnScreens>;
// The board with the real step screen and scanner.
using WalkRoot = BoardRootWith<RealScreens>;

} // namespace boardtest
