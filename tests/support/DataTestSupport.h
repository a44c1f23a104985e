/*
 * Builds the data layer with test doubles at its edges, so a test can move time, answer HTTP
 * requests and then read back what the layer asked of the screens. UnitPlatform supplies the
 * clock, network, keys and storage, and DataRoot puts the server classes and GenericDataManagement
 * on top. The board, step and dialog fakes write into one shared list, which keeps calls to
 * different screens in a single order. Later members are built from earlier ones, so the order of
 * declaration matters.
 */
#pragma once

// The data service in a composition root of its own: the read routine, the merges and queue, the
// data service, and stand-ins for the screens that record every call made up into them, in order.

#include "data/GenericDataManagement.h"
#include "data/ScreenCalls.h"
#include "platform/AppCloser.h"
#include "platform/Clock.h"
#include "platform/FakeHttp.h"
#include "platform/KeyStore.h"
#include "platform/Log.h"
#include "platform/ManualScheduler.h"
#include "platform/Reachability.h"
#include "platform/Services.h"
#include "server/DataManagement.h"
#include "server/SessionManagement.h"
#include "store/Storage.h"

#include <QStringList>
#include <QTemporaryDir>

#include <ostream>

// Readable texts in test failure messages.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace datatest {

using namespace records;

// Closing only sets a flag, so the test process keeps running. Nothing here clears the flag, so a
// second close looks the same as the first.
struct StayOpen final : platform::AppCloser {
    void close() override { closed = true; }
    bool closeRequested() const override { return closed; }
    bool closed = false;
};

struct FakeBoard final : data::BoardCalls {
    explicit FakeBoard(QStringList &calls) : calls(calls) {}
    void populateGrid() override { calls << QStringLiteral("populateGrid"); }
    void logout() override { calls << QStringLiteral("logout"); }
    void onReanudarOk(qint32 idEstado) override { calls << QStringLiteral("onReanudarOk %1").arg(idEstado); }
    void onReanudarSinPausa() override { calls << QStringLiteral("onReanudarSinPausa"); }
    // Null until a test fills enCurso, so by default no transfer is in progress.
    Ref<Traslado> trasladoEnCurso() const override { return enCurso; }
    void onMensajesOk(const RefList<Mensaje> &batch, qint32 unreadBefore) override
    {
        // A batch of three with one message unread before it gives "onMensajesOk 3 1".
        calls << QStringLiteral("onMensajesOk %1 %2").arg(batch.size()).arg(unreadBefore);
    }
    void showMensajesRecibidos(qint32 count) override { calls << QStringLiteral("showMensajesRecibidos %1").arg(count); }
    // This notice and the next are kept in fields of their own, so they leave no entry in calls
    // and do not disturb a comparison of it.
    void trasladosDescargados() override { ++downloads; }
    void trasladosWhileWalking(const RefList<Traslado> &answer) override { walkAnswers << answer.size(); }

    QStringList &calls;
    Ref<Traslado> enCurso;
    int downloads = 0;
    QList<size_t> walkAnswers; // the size of each answer the walk was told of
};

struct FakeSteps final : data::StepCalls {
    explicit FakeSteps(QStringList &calls) : calls(calls) {}
    void onTerminarDemoraOk(qint32 idEstado) override { calls << QStringLiteral("onTerminarDemoraOk %1").arg(idEstado); }
    void onTerminarDemoraSinPausa() override { calls << QStringLiteral("onTerminarDemoraSinPausa"); }
    QStringList &calls;
};

struct FakeDialogs final : data::DialogCalls {
    explicit FakeDialogs(QStringList &calls) : calls(calls) {}
    void showDialogErrorConexion() override { calls << QStringLiteral("showDialogErrorConexion"); }
    void showDialogNoGuardado(bool changeMade) override
    {
        calls << (changeMade ? QStringLiteral("showDialogNoGuardado, sent from memory") : QStringLiteral("showDialogNoGuardado, refused"));
    }
    void ShowDesconectado(std::function<void()> onDesconectado) override
    {
        // Records only whether a callback came along. The callback is never run, so whatever
        // should follow the disconnection does not happen here.
        calls << (onDesconectado ? QStringLiteral("ShowDesconectado with callback") : QStringLiteral("ShowDesconectado"));
    }
    QStringList &calls;
};

// The logged-in bearer is the read buffer's user with this id, as the login screen answers it.
struct FakeLogin final : data::LoginCalls {
    explicit FakeLogin(data::GenericDataManagement &gdm) : gdm(gdm) {}
    // Asks whether an id is set, not whether it is nonzero, so an id of 0 is still looked up. The
    // lookup is repeated on each call.
    Ref<UsuarioCamillero> getLogin() const override { return userId ? gdm.getUsuarioCamilleroByID(*userId) : nullptr; }
    data::GenericDataManagement &gdm;
    std::optional<qint32> userId;
};

// Manual time and a network the test answers.
struct UnitPlatform {
    // Declared first and so destroyed last: the directory is removed only after storage, whose
    // path lies inside it, is gone.
    QTemporaryDir dir;
    platform::FakeClock clock{QDateTime(QDate(2024, 5, 6), QTime(10, 0))};
    // Takes the address of the clock above, which therefore has to be declared first.
    platform::ManualScheduler scheduler{&clock};
    platform::CaptureLog log;
    platform::FakeHttpClient http;
    platform::SwitchReachability network;
    platform::MemoryKeyStore keys;
    StayOpen closer;
    platform::Services services{clock, scheduler, log, http, network, keys, closer};
    store::Storage storage{dir.path() + QStringLiteral("/data"), keys, log};
};

// Platform is a base rather than a member, so its services and storage exist before dm, sm and gdm
// are built from them. Another Platform must offer members with these two names; they are reached
// through this-> because the base depends on the template parameter.
template <class Platform>
struct DataRoot : Platform {
    DataRoot() : DataRoot(QStringLiteral("http://hospital.test/api"), QStringLiteral("http://hospital.test/sp")) {}
    // Arguments after the two addresses go on to the Platform's constructor; the default
    // constructor passes none.
    template <class... PlatformArgs>
    DataRoot(const QString &readUrl, const QString &writeUrl, PlatformArgs &&...args)
        : Platform(std::forward<PlatformArgs>(args)...), dm(this->services, readUrl),
          sm(this->services, this->storage, writeUrl), gdm(this->services, this->storage)
    {
        // Runs once all members are built, including the fakes declared below, so they exist
        // before the service starts.
        gdm.start();
    }

    server::DataManagement dm;
    server::SessionManagement sm;
    data::GenericDataManagement gdm;
    // Must stay above the fakes, which keep a reference to it.
    QStringList calls;
    FakeBoard board{calls};
    FakeSteps steps{calls};
    FakeDialogs dialogs{calls};
    FakeLogin login{gdm};

    store::READ_BUFFER &buffer() { return gdm.getReadBuffer(); }
    // The live queue, not a copy: a change made through this reference changes what sm holds.
    std::vector<server::UpdateComponentRef> &pending() { return sm.getSerialization().data; }
};

using UnitRoot = DataRoot<UnitPlatform>;

// A moment in May 2024, the month in which the fake clock starts: at(6, 10) is the clock's
// starting time and at(6, 9, 30) is half an hour before it.
inline DateTime at(int day, int hour, int minute = 0)
{
    return DateTime::fromParts(2024, 5, day, hour, minute, 0, 0, DateTime::Kind::Unspecified);
}

} // namespace datatest
