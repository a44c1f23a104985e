// camillero-simulator --url http://HOST:PORT [--admin-token-file FILE] [--seed N] [--dia yyyy-MM-dd] [--out FILE]
//
// Plays a hospital's day (55 bearers, 550 transfers) against a camillero-service started with
// --test-clock, in seconds instead of 24 hours, and prints the figures its "Informes" page must
// show for that day, worked out from the plan: JSON, on stdout or into FILE.
#include "DayPlan.h"
#include "DayPlayer.h"
#include "PlanFigures.h"

#include <QCoreApplication>
#include <QCommandLineParser>
#include <QFile>
#include <QUrl>

#include <chrono>
#include <cstdio>
#include <cstdlib>

// Returns 2 for bad arguments or a missing token, 1 when the play or the writing of the figures
// fails, and 0 when all went through. Messages and the closing summary go to stderr, so stdout
// carries nothing but the JSON and can be piped.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Plays a simulated hospital day against camillero-service --test-clock"));
    parser.addHelpOption();
    const QCommandLineOption url(QStringLiteral("url"), QStringLiteral("The service, http://HOST:PORT."), QStringLiteral("URL"));
    const QCommandLineOption tokenFile(QStringLiteral("admin-token-file"),
                                       QStringLiteral("The service's admin token, the file's first line (else CAMILLERO_ADMIN_TOKEN)."),
                                       QStringLiteral("FILE"));
    const QCommandLineOption seed(QStringLiteral("seed"), QStringLiteral("The plan's seed."), QStringLiteral("N"), QStringLiteral("2024"));
    const QCommandLineOption day(QStringLiteral("dia"), QStringLiteral("The day to play (default: the day after tomorrow by the service's clock)."),
                                 QStringLiteral("yyyy-MM-dd"));
    const QCommandLineOption out(QStringLiteral("out"), QStringLiteral("Write the figures here instead of stdout."), QStringLiteral("FILE"));
    parser.addOptions({url, tokenFile, seed, day, out});
    // Ends the program by itself on --help or an unknown option, so the code below sees only
    // options that were parsed.
    parser.process(app);

    const QUrl service(parser.value(url));
    bool seedOk = false;
    // A negative, oversized or non-numeric seed clears seedOk. Without --seed the default of 2024
    // is parsed the same way, so repeated runs use the same plan seed.
    const unsigned planSeed = parser.value(seed).toUInt(&seedOk);
    // A missing --url is caught here too, since an empty QUrl is not valid. The port must be
    // written out even if it is 80, because QUrl reports -1 when the address has none.
    if (!service.isValid() || service.scheme() != u"http" || service.port() <= 0 || !seedOk) {
        std::fprintf(stderr, "usage: camillero-simulator --url http://HOST:PORT [--admin-token-file FILE] [--seed N] [--dia yyyy-MM-dd] [--out FILE]\n");
        return 2;
    }
    QByteArray token = qgetenv("CAMILLERO_ADMIN_TOKEN");
    // The file wins over the environment variable, even when its first line is empty; that case
    // then ends at the check below.
    if (parser.isSet(tokenFile)) {
        QFile file(parser.value(tokenFile));
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "camillero-simulator: cannot read %s\n", qPrintable(parser.value(tokenFile)));
            return 2;
        }
        // readLine keeps the line break, which must not become part of the token.
        token = file.readLine().trimmed();
    }
    if (token.isEmpty()) {
        std::fprintf(stderr, "camillero-simulator: no admin token (--admin-token-file or CAMILLERO_ADMIN_TOKEN)\n");
        return 2;
    }

    const auto started = std::chrono::steady_clock::now();
    simulator::DayPlan plan;
    simulator::DayPlayer player(service.host().toStdString(), service.port(), token.toStdString());
    simulator::PlayedIds ids;
    // Planning and playing both report failure by throwing. The figures are worked out only after
    // a complete play, because they need the ids it returns.
    try {
        plan = simulator::makePlan(planSeed);
        ids = player.play(plan, parser.value(day).toStdString());
    } catch (const std::exception &e) {
        std::fprintf(stderr, "camillero-simulator: %s\n", e.what());
        return 1;
    }
    const std::string figures = simulator::figuresOf(plan, ids).dump(1) + "\n";
    if (parser.isSet(out)) {
        QFile file(parser.value(out));
        // A write that stores fewer bytes than asked counts as a failure, as does a file that
        // won't open.
        if (!file.open(QIODevice::WriteOnly) || file.write(figures.data(), qint64(figures.size())) != qint64(figures.size())) {
            std::fprintf(stderr, "camillero-simulator: cannot write %s\n", qPrintable(parser.value(out)));
            return 1;
        }
    } else {
        std::fputs(figures.c_str(), stdout);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::fprintf(stderr, "played %s: %zu bearers, %zu transfers, %d requests in %.1f s\n", ids.dia.c_str(), plan.camilleros.size(),
                 plan.traslados.size(), player.requests(), seconds);
    return 0;
}
