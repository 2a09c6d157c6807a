// Start command benchmark: in one run, on a station root of its own, it reports
//  - the README's start command (bash scripts/start.sh, from the top of the source
//    tree) on a station already set up, with nothing changed, to the login window
//  - the program it runs (./build/sabrel22) alone, to the login window
//  - the start command's own cost (the first minus the second, pair by pair) and
//    that cost as a multiple of the program's own start
// The station is set up once first, by a first start that answers the restaurant's
// name; that start is reported too. The two are run in turn, so a machine whose
// speed drifts meanwhile weighs on both alike.
//
//   bench_start_command [--vezes N]     (N runs of each; 7 unless given)
#include "BenchClock.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <cstdio>
#include <vector>

namespace {

const QString kTop = QStringLiteral(SABREL22_SOURCE_DIR);

struct Run {
    double toLogin = -1;   // ms from the launch to "Janela de login aberta."; -1: never reached
    QByteArray output;
};

// Launches `program` in the top of the source tree, writes `input` to it and waits
// for the line the program prints at its login window; then for the end.
Run untilLogin(const QProcessEnvironment& env, const QString& program, const QStringList& args,
               const QByteArray& input = {})
{
    QProcess child;
    child.setProcessEnvironment(env);
    child.setWorkingDirectory(kTop);
    child.setProcessChannelMode(QProcess::MergedChannels);
    Run run;
    const double launched = monotonicMs();
    child.start(program, args);
    if (!child.waitForStarted(60000))
        return run;
    child.write(input);
    child.closeWriteChannel();
    QByteArray pending;
    while (run.toLogin < 0 && child.waitForReadyRead(600000)) {
        pending += child.readAllStandardOutput();
        qsizetype end;
        while ((end = pending.indexOf('\n')) >= 0) {
            const QByteArray line = pending.left(end);
            run.output += line + '\n';
            pending.remove(0, end + 1);
            if (line == "Janela de login aberta.") {
                run.toLogin = monotonicMs() - launched;
                break;
            }
        }
    }
    child.waitForFinished(60000);
    run.output += pending + child.readAllStandardOutput();
    return run;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    int runs = 7;
    const QStringList args = app.arguments();
    if (const qsizetype i = args.indexOf(QStringLiteral("--vezes")); i > 0 && i + 1 < args.size())
        runs = std::max(1, args.at(i + 1).toInt());

    QTemporaryDir root;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("SABREL22_ESTACAO"), root.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("SABREL22_PARAR_NO_LOGIN"), QStringLiteral("1"));
    const QString bash = QStringLiteral("bash");
    const QStringList start{QStringLiteral("scripts/start.sh")};
    const QString program = kTop + QStringLiteral("/build/sabrel22");

    const Run first = untilLogin(env, bash, start, "Cantina do Banco\n\n\n\n");
    if (first.toLogin < 0) {
        std::fprintf(stderr, "a primeira partida não chegou ao login:\n%s", first.output.constData());
        return 1;
    }

    // One of each unmeasured (the disk cache), then the two in turn.
    std::vector<double> command, alone, own, ratio;
    for (int i = 0; i <= runs; ++i) {
        const Run c = untilLogin(env, bash, start);
        const Run p = untilLogin(env, program, {});
        if (c.toLogin < 0 || p.toLogin < 0) {
            std::fprintf(stderr, "uma partida não chegou ao login:\n%s%s", c.output.constData(),
                         p.output.constData());
            return 1;
        }
        if (i == 0)
            continue;
        command.push_back(c.toLogin);
        alone.push_back(p.toLogin);
        own.push_back(c.toLogin - p.toLogin);
        ratio.push_back((c.toLogin - p.toLogin) / p.toLogin);
    }

    std::printf("%d partidas de cada, em %s\n", runs, qPrintable(kTop));
    std::printf("primeira partida (prepara a estação e cria o banco):       %.0f ms\n", first.toLogin);
    std::printf("comando de partida até a janela de login (nada mudou):     mediana %.0f ms\n", median(command));
    std::printf("o programa sozinho até a janela de login:                  mediana %.0f ms\n", median(alone));
    std::printf("custo do próprio comando (a diferença, par a par):         mediana %.0f ms\n", median(own));
    std::printf("custo do comando em vezes a partida do programa:           mediana %.2f\n", median(ratio));
    return 0;
}
