// console_fixture --db PATH (--busy [--transfers N] | --empty): writes a hospital for the console's page-load
// benchmark, which then starts camillero-service on it.
#include "ConsoleFixture.h"

#include "service/Hospital.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const qsizetype db = args.indexOf(QStringLiteral("--db"));
    const bool busy = args.contains(QStringLiteral("--busy"));
    if (db < 0 || db + 1 >= args.size() || busy == args.contains(QStringLiteral("--empty"))) {
        std::fprintf(stderr, "usage: console_fixture --db PATH (--busy | --empty)\n");
        return 2;
    }
    service::Hospital hospital(args[db + 1]);
    const qsizetype count = args.indexOf(QStringLiteral("--transfers"));
    const int transfers = count > 0 && count + 1 < args.size() ? args[count + 1].toInt() : consolebench::Transfers;
    busy ? consolebench::fillBusyDay(hospital, transfers > 0 ? transfers : consolebench::Transfers) : consolebench::emptyDay(hospital);
    return 0;
}
