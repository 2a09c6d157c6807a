// A station's start-up upgrade, run in a process of its own so that a test can cut
// it: killed before the upgrade's statement CUT leaves this station (0: never), or
// by the test at any instant. It says "comandos N" when the upgrade ends, N being
// the statements it sent; with -v, each statement as it leaves, with the
// milliseconds since the start. Usage: upgrade_cut DATABASE CUT [-v]
#include "db/UnitLogon.h"
#include "platform/FirebirdEnv.h"
#include "shell/Startup.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <csignal>
#include <cstdio>
#include <cstring>

int main(int argc, char* argv[])
{
    prepareFirebirdEnvironment();
    QCoreApplication app(argc, argv);
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "uso: upgrade_cut BANCO CORTE\n");
        return 2;
    }
    const QString database = QString::fromLocal8Bit(argv[1]);
    const long cut = std::strtol(argv[2], nullptr, 10);
    TLogon logon;
    if (!logon.connectTo(database)) {
        std::fprintf(stderr, "%s\n", qPrintable(logon.lastError()));
        return 1;
    }
    long sent = 0;
    const bool verbose = argc == 4 && std::strcmp(argv[3], "-v") == 0;
    QElapsedTimer clock;
    clock.start();
    logon.setBeforeStatement([&](const QString& sql) {
        if (verbose) {
            std::printf("%6lld %3ld %s\n", clock.elapsed(), sent + 1, qPrintable(sql.simplified().left(90)));
            std::fflush(stdout);
        }
        if (++sent == cut) {
            std::printf("corte %ld\n", sent);
            std::fflush(stdout);
            std::raise(SIGKILL);
        }
    });
    try {
        startup::bringDatabaseUpToDate(logon);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    std::printf("comandos %ld\n", sent);
    return 0;
}
