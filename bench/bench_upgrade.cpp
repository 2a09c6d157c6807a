// Upgrade benchmark: on the generated year of business, as the version before the
// upgrade's marks left it (the stock totals' exit value to six places, no marks),
// the first start after the update, step by step as its window tells them: the copy
// of the database, the change of the totals' columns and their fill from the
// ledger's rows, with the round trips of the start; then the next start of that
// database (nothing to change), and one raw round trip of the same run; then, with a
// FLOAT amount holding a value its exact type cannot hold, the start that meets that
// step and the starts after it; and last the copy the first start made put back
// (sabrel22-instalar --restaurar-copia), step by step, beside Firebird's own restore
// of the same copy. On the station's file, then on the test server when
// SABREL22_TEST_SERVER names one.
//
//   bench_upgrade
#include "BenchClock.h"
#include "BenchRawClient.h"
#include "BenchYear.h"
#include "upkeep/CopyRestore.h"
#include "upkeep/DatabaseCopy.h"
#include "db/DbError.h"
#include "db/LedgerTotals.h"
#include "db/Schema.h"
#include "upkeep/SchemaUpgrade.h"
#include "db/UnitLogon.h"
#include "platform/FirebirdEnv.h"
#include "shell/Startup.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <cstdio>
#include <map>
#include <vector>

namespace {

// As the version before the marks left the year: the three tables of the monthly
// totals with the exit value to six places, filled, with their keys and indexes.
void asThePreviousVersion(TLogon& l)
{
    l.run(QStringLiteral("DELETE FROM DIARIOACOES WHERE CHAVE STARTING WITH 'ATUALIZACAO '"));
    l.action([&] {
        l.run(QStringLiteral("DROP TRIGGER ESTFIC_TOTAIS"));
        for (const char* t : {"ESTMES", "ESTANO", "ESTMESNOVO"})
            l.run(QStringLiteral("ALTER TABLE %1 DROP VALORSAIDA, ADD VALORSAIDA NUMERIC(18,6), ALTER VALORSAIDA POSITION 7")
                      .arg(QLatin1String(t)));
        for (const schema::Trigger& t : schema::triggers())
            if (QLatin1String(t.table) == QLatin1String("ESTFIC"))
                l.run(t.sql);
    });
    ledgertotals::rebuild(l);
    l.run(QStringLiteral("DELETE FROM DIARIOACOES WHERE CHAVE STARTING WITH 'ATUALIZACAO '"));
}

// The stations' starts of an up-to-date database: their median time and round trips.
struct Starts {
    double medianMs = 0;
    qint64 trips = 0;
};
Starts nextStarts(const QString& database)
{
    std::vector<double> next;
    qint64 trips = 0;
    for (int i = 0; i < 9; ++i) {
        TLogon again;
        again.connectTo(database);
        const qint64 before = again.roundTrips();
        const double t = monotonicMs();
        startup::bringDatabaseUpToDate(again);
        next.push_back(monotonicMs() - t);
        trips = again.roundTrips() - before;
    }
    return {median(next), trips};
}

// Putting the copy back, step by step as the installer prints them.
void measureRestore(const char* where, const QString& database, const QString& copy)
{
    std::map<QString, double> spent;
    QString last;
    double lastAt = monotonicMs();
    const double started = lastAt;
    const dbcopy::Restored r = dbcopy::restoreCopy(database, copy, [&](const QString& step) {
        const double now = monotonicMs();
        if (!last.isEmpty())
            spent[last] += now - lastAt;
        last = step.section(QLatin1Char(' '), 0, 0);
        lastAt = now;
    });
    if (!last.isEmpty())
        spent[last] += monotonicMs() - lastAt;
    std::printf("%s: a cópia posta de volta: %.0f ms (%s)\n", where, monotonicMs() - started,
                r.done ? "feito" : qPrintable(r.text));
    for (const auto& [step, ms] : spent)
        std::printf("    %-72s %8.0f ms\n", qPrintable(step), ms);

    // Firebird's own restore of the same copy (its tool, through the same service
    // manager), into a new database beside it: nothing checked, nothing swapped.
    const dbcopy::Place place = dbcopy::placeOf(database);
    const QString target = place.path + QStringLiteral(".gbak");
    QProcess gbak;
    gbak.setProcessChannelMode(QProcess::MergedChannels);
    const double t = monotonicMs();
    gbak.start(QStringLiteral("gbak"), {QStringLiteral("-c"), QStringLiteral("-se"), place.service, QStringLiteral("-user"),
                                        QString::fromLatin1(TLogon::kUser), QStringLiteral("-password"),
                                        QString::fromLatin1(TLogon::kPassword), copy, target});
    gbak.waitForFinished(-1);
    std::printf("%s: a restauração do próprio Firebird (gbak -c -se) da mesma cópia: %.0f ms (saída %d%s)\n", where,
                monotonicMs() - t, gbak.exitCode(), gbak.exitCode() == 0 ? "" : qPrintable(QStringLiteral(": ")
                                                                                             + QString::fromUtf8(gbak.readAll()).trimmed()));
    try {
        dbcopy::drop(place.nameOf(target));
    } catch (const DbError&) {
        QFile::remove(target);
    }
}

// A start that meets a step it cannot do, and the starts after it.
void measureNotDone(const char* where, const QString& database, const Starts& ordinary)
{
    {
        TLogon l;
        l.connectTo(database);
        l.run(QStringLiteral("ALTER TABLE SANGRIA DROP VALOR"));
        l.run(QStringLiteral("ALTER TABLE SANGRIA ADD VALOR FLOAT"));
        l.run(QStringLiteral("INSERT INTO SANGRIA (ID, VALOR) VALUES (-1, 1E30)"));
    }
    TLogon l;
    l.connectTo(database);
    const qint64 before = l.roundTrips();
    const double t = monotonicMs();
    QStringList notDone;
    startup::bringDatabaseUpToDate(l, {}, {}, &notDone);
    std::printf("%s: a partida que encontra um passo impossível: %.0f ms, %lld idas e voltas ao banco; diz: %s\n",
                where, monotonicMs() - t, (long long)(l.roundTrips() - before), qPrintable(notDone.join(QStringLiteral("; "))));
    const Starts after = nextStarts(database);
    std::printf("%s: as partidas seguintes: mediana %.1f ms, %lld idas e voltas ao banco "
                "(a partida comum: %.1f ms, %lld)\n",
                where, after.medianMs, (long long)after.trips, ordinary.medianMs, (long long)ordinary.trips);
}

void measure(const char* where, const QString& database)
{
    {
        TLogon l;
        if (!l.connectTo(database)) {
            std::fprintf(stderr, "%s\n", qPrintable(l.lastError()));
            return;
        }
        asThePreviousVersion(l);
    }
    {   // (the first start's attachment, let go before the later starts)
    TLogon l;
    l.connectTo(database);
    const qint64 tripsBefore = l.roundTrips();
    std::map<QString, double> spent;   // what the window told -> ms until the next thing it told
    QString last;
    double lastAt = monotonicMs();
    const double started = lastAt;
    startup::bringDatabaseUpToDate(l, [&](const QString& what, int) {
        const double now = monotonicMs();
        if (what != last) {
            if (!last.isEmpty())
                spent[last] += now - lastAt;
            last = what;
            lastAt = now;
        }
    });
    const double whole = monotonicMs() - started;
    if (!last.isEmpty())
        spent[last] += monotonicMs() - lastAt;
    const qint64 trips = l.roundTrips() - tripsBefore;
    std::printf("%s: primeira partida depois da atualização: %.0f ms, %lld idas e voltas ao banco\n", where, whole,
                (long long)trips);
    for (const auto& [what, ms] : spent)
        std::printf("    %-72s %8.0f ms\n", qPrintable(what), ms);
    std::printf("    totais conferem com o movimento: %s\n", ledgertotals::differences(l).empty() ? "sim" : "NÃO");
    }

    const Starts ordinary = nextStarts(database);
    std::printf("%s: a partida seguinte (nada a mudar): mediana %.1f ms, %lld idas e voltas ao banco\n", where,
                ordinary.medianMs, (long long)ordinary.trips);
    std::printf("%s: uma ida e volta do cliente do Firebird: %.1f µs\n", where, rawRoundTripUs(database.toUtf8()));
    measureNotDone(where, database, ordinary);
    // the copy the first start made, beside the database, put back
    const QFileInfo file(dbcopy::placeOf(database).path);
    const QFileInfoList copies =
        file.dir().entryInfoList({file.completeBaseName() + QStringLiteral("-antes-da-atualizacao-*")});
    if (!copies.isEmpty())
        measureRestore(where, database, copies.first().filePath());
    // what the runs left beside the database
    for (const char* what : {"-antes-da-atualizacao-*", "-substituido-*", "-antes-de-restaurar-*"})
        for (const QFileInfo& f : file.dir().entryInfoList({file.completeBaseName() + QLatin1String(what)}))
            QFile::remove(f.filePath());
}

} // namespace

int main(int argc, char* argv[])
{
    prepareFirebirdEnvironment();
    QCoreApplication app(argc, argv);
    try {
        const benchyear::Facts& y = benchyear::year();
        std::printf("o ano gerado: %lld linhas no movimento do estoque, %lld produtos\n", (long long)y.counts.ledger,
                    (long long)y.counts.products);
        const QString local = benchyear::copyOfYear(QStringLiteral("atualizacao"));
        measure("embutido", local);
        QFile::remove(local);
        const QString server = benchyear::copyOfYearOnServer(QStringLiteral("atualizacao"));
        if (server.isEmpty()) {
            std::printf("servidor: sem servidor (defina SABREL22_TEST_SERVER e SABREL22_TEST_SERVER_DIR)\n");
        } else {
            measure("servidor local", server);
            benchyear::removeServerCopy(server);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
