// camillero-service --db PATH|URL [--port N] [--host ADDR] [--admin-token-file FILE | --admin-token TOKEN]
//                   [--cert FILE --key FILE] [--connections-per-address N] [--open-contract] [--test-clock]
#include "AdminTokenSource.h"
#include "Server.h"

#include <QCoreApplication>
#include <QCommandLineParser>

#include <csignal>
#include <cstdio>
#include <pthread.h>

// Checks the command line, settles the admin token, sets up and starts the server, then sleeps
// until a stop signal. The exit code tells a caller what happened: 2 for arguments or a token that
// cannot be used, 1 when the server did not start, 0 after an ordinary stop.
int main(int argc, char **argv)
{
    // SIGINT and SIGTERM are taken by sigwait below; block them before any thread starts. A
    // shell starts background jobs with SIGINT ignored, which would make it lost, not pending.
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // Threads inherit the mask of the thread that starts them, so this has to come before anything
    // that may start one. A thread with these signals unblocked could take one by its default
    // action and end the process without server.stop().
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("camillero-service"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Reference hospital REST service for the stretcher-bearer app"));
    parser.addHelpOption();
    const QCommandLineOption db(QStringLiteral("db"),
                                QStringLiteral("SQLite database file (created and seeded when missing), or a postgresql:// URL "
                                               "(or set CAMILLERO_DB_URL): several instances may share one PostgreSQL database."),
                                QStringLiteral("PATH|URL"));
    // The default 0 passes the range check below; the port really taken comes back from start()
    // and is printed.
    const QCommandLineOption port(QStringLiteral("port"), QStringLiteral("Port to listen on; 0 picks a free one."),
                                  QStringLiteral("N"), QStringLiteral("0"));
    // By default only this machine can connect; serving phones on a network needs an address given
    // here.
    const QCommandLineOption host(QStringLiteral("host"), QStringLiteral("Address to bind."), QStringLiteral("ADDR"),
                                  QStringLiteral("127.0.0.1"));
    const QCommandLineOption adminTokenFile(QStringLiteral("admin-token-file"),
                                            QStringLiteral("Also open the /admin/ interface to requests carrying "
                                                           "\"Authorization: Bearer TOKEN\", TOKEN being the file's first "
                                                           "line (or set CAMILLERO_ADMIN_TOKEN)."),
                                            QStringLiteral("FILE"));
    const QCommandLineOption adminToken(QStringLiteral("admin-token"),
                                        QStringLiteral("The same token on the command line, where every local user "
                                                       "can read it: for tests and tools only."),
                                        QStringLiteral("TOKEN"));
    const QCommandLineOption cert(QStringLiteral("cert"), QStringLiteral("Serve https with this certificate (PEM, chain after it)."),
                                  QStringLiteral("FILE"));
    const QCommandLineOption key(QStringLiteral("key"), QStringLiteral("The certificate's private key (PEM)."),
                                 QStringLiteral("FILE"));
    const QCommandLineOption perAddress(QStringLiteral("connections-per-address"),
                                        QStringLiteral("Connections one address may hold open at once; more are closed "
                                                       "as they arrive (0: no limit). Phones behind one NAT share it."),
                                        QStringLiteral("N"), QStringLiteral("64"));
    const QCommandLineOption openContract(QStringLiteral("open-contract"),
                                          QStringLiteral("Serve the phones' routes as the bare REST contract has them: no "
                                                         "device token asked, anyone may read and write as any bearer. "
                                                         "For peers that speak only that contract."));
    const QCommandLineOption testClock(QStringLiteral("test-clock"),
                                       QStringLiteral("Let the admin token set the service's clock (PUT /admin/reloj), "
                                                      "forward only: for simulated days in tests and tools."));
    parser.addOptions({db, port, host, adminTokenFile, adminToken, cert, key, perAddress, openContract, testClock});
    // Ends the process itself for --help, an unknown option or a missing value, so the code below
    // sees only options that parsed.
    parser.process(app);

    // A failed conversion returns 0, which is a valid value for both options: any free port, and
    // no connection limit. Only the flags tell a typing mistake from a real 0.
    bool portOk = false;
    const int requestedPort = parser.value(port).toInt(&portOk);
    bool perAddressOk = false;
    const uint connectionsPerAddress = parser.value(perAddress).toUInt(&perAddressOk);
    // The environment is read only when --db is absent. A --db given with an empty value does not
    // fall back to it and ends in the usage text.
    const QString location = parser.isSet(db) ? parser.value(db) : qEnvironmentVariable("CAMILLERO_DB_URL");
    // Certificate and key must come together or not at all. A port of 70000 is refused by the
    // range, and a limit of -1 by the unsigned conversion.
    if (location.isEmpty() || !portOk || requestedPort < 0 || requestedPort > 65535 || !perAddressOk
        || parser.isSet(cert) != parser.isSet(key)) {
        std::fprintf(stderr, "usage: camillero-service --db PATH|URL [--port N] [--host ADDR] "
                             "[--admin-token-file FILE | --admin-token TOKEN] [--cert FILE --key FILE] "
                             "[--connections-per-address N] [--open-contract] [--test-clock]\n");
        return 2;
    }

    QString why;
    // Gathers the three places a token can come from; `why` receives the reason to print when no
    // result comes back.
    const auto token = service::adminToken({parser.value(adminToken), parser.value(adminTokenFile),
                                            qgetenv("CAMILLERO_ADMIN_TOKEN")},
                                           &why);
    // Stops before a Server exists, so a bad token setting is reported instead of the service
    // starting without it.
    if (!token) {
        std::fprintf(stderr, "camillero-service: %s\n", qPrintable(why));
        return 2;
    }
    // Every setting is given before start(), so the first connection already meets the admin
    // token, limits and certificate chosen here.
    service::Server server(location);
    server.setAdminToken(*token);
    server.setConnectionsPerAddress(connectionsPerAddress);
    server.setOpenContract(parser.isSet(openContract));
    server.setTestClock(parser.isSet(testClock));
    // Looking at the certificate alone is enough, because the check above refused one option
    // without the other.
    const bool https = parser.isSet(cert);
    if (https)
        server.setCertificate(parser.value(cert), parser.value(key));
    // Returns the port in use, which differs from the requested one when that was 0; zero or less
    // means the start failed.
    const int bound = server.start(parser.value(host), requestedPort);
    if (bound <= 0)
        return 1;
    const char *scheme = https ? "https" : "http";
    std::printf("listening on %s://%s:%d\n", scheme, qPrintable(parser.value(host)), bound);
    std::printf("console at %s://%s:%d/console/\n", scheme, qPrintable(parser.value(host)), bound);
    // Output to a pipe or file is held in a buffer, and the process now waits for a long time.
    // Without the flush, a script waiting to read the chosen port would not see these lines.
    std::fflush(stdout);

    int signal = 0;
    // The main thread waits here and runs no Qt event loop. A signal that arrived during startup
    // is still pending, so it is taken at once.
    sigwait(&stopSignals, &signal);
    // Runs on an ordinary thread, not inside a signal handler, so stopping may take locks and wait
    // for threads.
    server.stop();
    return 0;
}
