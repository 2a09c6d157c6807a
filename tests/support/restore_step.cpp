// A copy put back (as sabrel22-instalar --restaurar-copia COPIA BANCO does) in a process
// of its own, held at each step for the test that drives it: before each request of the
// restore goes to the engine it says "@passo STEP PATH" on its output and waits for a
// line on its input, so the test can bring about a fault at that instant (kill it, take
// the server away, cut the link, start another station's restore). The lines the
// restore tells go out as they come; its report as soon as it is final (before the record
// of the restore goes), between "@relato N" (N: 1 done, 0 not, 2 not done after the
// database may have been changed) and "@fim-do-relato"; steps may follow (the record's
// end), and then the lines said after the report. It waits out the server's conditions
// and a dropped link for a few seconds, not minutes, so that a schedule of faults ends
// soon either way (SABREL22_PASSO_SILENCIO=N: its heartbeat counts as silent after N
// seconds, not 30). Usage: restore_step COPIA BANCO
#include "db/FirebirdSession.h"
#include "platform/FirebirdEnv.h"
#include "upkeep/CopyRestore.h"
#include "upkeep/DatabaseCopy.h"
#include "upkeep/RestoreRecord.h"

#include <QCoreApplication>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <mutex>
#include <string>

namespace {

// Its own descriptors for the test's lines: while the engine in this process restores a
// station's file it sends the standard input and output to nowhere.
FILE* const kOut = ::fdopen(::dup(STDOUT_FILENO), "w");
// (the input is read as the kernel gives it, through no stream: a stream held by a read
// that waits would hold up the flush of every stream with which a restore the server left
// unanswered ends)
const int kIn = ::dup(STDIN_FILENO);

void say(const QString& text)
{
    static std::mutex guard;
    std::lock_guard<std::mutex> hold(guard);
    std::fputs(text.toUtf8().constData(), kOut);
    std::fputc('\n', kOut);
    std::fflush(kOut);
}

} // namespace

int main(int argc, char* argv[])
{
    prepareFirebirdEnvironment();
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "uso: restore_step COPIA BANCO\n");
        return 2;
    }
    const QString copy = QString::fromLocal8Bit(argv[1]);
    const QString database = QString::fromLocal8Bit(argv[2]);
    dbcopy::Waits waits;
    waits.conditionSeconds = 6;
    waits.linkSeconds = 15;
    waits.serversWorkSeconds = 120;
    waits.knockedSeconds = 15;
    // a test that wants this restore seen silent soon (it stands still at a step)
    if (const int stale = qEnvironmentVariableIntValue("SABREL22_PASSO_SILENCIO"); stale > 0)
        waits.staleSeconds = stale;
    // a test that wants a request left without a word to stop it soon
    if (const int deaf = qEnvironmentVariableIntValue("SABREL22_PASSO_SEM_RESPOSTA"); deaf > 0)
        waits.unansweredSeconds = deaf;
    dbcopy::setWaits(waits);
    std::mutex stepGuard;   // one step held at a time
    dbcopy::setBeforeStep([&](const QString& step, const QString& path) {
        std::lock_guard<std::mutex> hold(stepGuard);
        say(QStringLiteral("@passo %1 %2").arg(step, path));
        for (char c = 0; c != '\n';) {
            const ssize_t n = ::read(kIn, &c, 1);
            if (n == 0 || (n < 0 && errno != EINTR))
                std::_Exit(3);   // the test let go of it
        }
    });
    int how = 0;
    const dbcopy::Restored r = dbcopy::restoreCopy(database, copy, say, [&](const dbcopy::Restored& report) {
        how = report.done ? 1 : report.changed ? 2 : 0;
        say(QStringLiteral("@relato %1").arg(how));
        say(report.text);
        say(QStringLiteral("@fim-do-relato"));
    });
    (void)r;
    endFirebirdInThisProcess();
    return how == 1 ? 0 : 1;
}
