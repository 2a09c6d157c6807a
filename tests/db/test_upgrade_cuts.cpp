// A start cut short while it brings an older database up to date: killed before
// each statement of its upgrade in turn, and at random instants, in a process of its
// own, on the station's file and on the test server. After each cut the next start
// comes up, and the stock totals equal the rows: by the repair's comparison, the
// current stock, the stock balance and the best-selling list of a month before the
// upgrade. The older database is the one the version before the upgrade's marks
// left: exit values kept to six places, a month folded and a row waiting. The cuts
// of each place are shared among several cases, which run side by side.
#include "KillNow.h"
#include "OlderDatabase.h"
#include "RegisterSeeds.h"
#include "SeedValues.h"
#include "TestStation.h"
#include "db/LedgerTotals.h"
#include "salesreports/SalesRanking.h"
#include "shell/Startup.h"
#include "stock/StockBalance.h"
#include "stock/StockPosition.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>
#include <gtest/gtest.h>

using seeds::D;

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

// Where a cut runs: the name a station attaches with, and the file on this machine.
struct Place {
    QString database;
    QString file;
};

void addRow(TLogon& l, const char* date, const char* in, const char* out, const char* value)
{
    const auto number = [](const char* t) { return t ? SqlValue(*Decimal::parseSql(S(t))) : SqlValue(nullptr); };
    l.run(S("insert into ESTFIC (ID, CODIGO, DATA, HISTORICO, ENTRADA, SAIDA, VALOR, NFISCAL, CAIXA) "
            "values (GEN_ID(ESTFIC,1), '000001', ?, 'SEMENTE', ?, ?, ?, ?, ?)"),
          {QDate::fromString(S(date), Qt::ISODate), number(in), number(out), number(value), out ? SqlValue(7) : SqlValue(nullptr),
           out ? SqlValue(1) : SqlValue(nullptr)});
}

// The older database of every cut, made from the station's: 000001 enters 10 on
// 05/01/24 and leaves three times 0,5 at 4,004999 in March 2024, folded; it leaves
// 1 on 02/04/24, waiting.
QString makeOlderDatabase(TestStation& st)
{
    TLogon& l = st.logon();
    asThePreviousVersionLeftIt(l);
    seeds::addProduct(l, S("000001"), S("CERVEJA"), D("9"), D("4"));
    addRow(l, "2024-01-05", "10", nullptr, "4");
    for (const char* day : {"2024-03-10", "2024-03-11", "2024-03-12"})
        addRow(l, day, nullptr, "0.5", "4.004999");
    ledgertotals::fold(l);
    addRow(l, "2024-04-02", nullptr, "1", "4.004999");
    l.close();
    const QString older = st.root() + S("/anterior.fdb");
    EXPECT_TRUE(QFile::copy(st.databasePath(), older));
    return older;
}

// Where a cut runs: the station's own file, or a database on the test server (an
// empty name where there is none).
enum class Where { File, Server };

Place placeOf(TestStation& st, Where w)
{
    if (w == Where::File) {
        const QString file = st.root() + S("/corte.fdb");
        return {file, file};
    }
    if (TestServer::address().isEmpty())
        return {};
    const QString file = TestServer::newPath(S("corte"));
    return {TestServer::address() + QLatin1Char(':') + file, file};
}

std::string whereName(Where w) { return w == Where::File ? "Arquivo" : "Servidor"; }

// A fresh older database at the place.
void freshCopy(const QString& older, const Place& p)
{
    QFile::remove(p.file);
    ASSERT_TRUE(QFile::copy(older, p.file));
    QFile(p.file).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                 | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther);
}

struct ChildRun {
    bool cut = false;      // killed
    long statements = 0;   // sent, when it ended by itself
    QString output;
};

// The upgrade in its own process, killed before statement `cut` (0: never) or after
// `killAfterMs` (negative: never).
ChildRun startInAProcess(const Place& p, long cut, int killAfterMs = -1)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(S(SABREL22_UPGRADE_CUT), {p.database, QString::number(cut)});
    EXPECT_TRUE(child.waitForStarted(10000));
    if (killAfterMs >= 0) {
        QThread::msleep(ulong(killAfterMs));
        killNow(child);
    }
    EXPECT_TRUE(child.waitForFinished(120000));
    ChildRun r;
    r.output = QString::fromUtf8(child.readAll());
    r.cut = child.exitStatus() == QProcess::CrashExit;
    if (!r.cut) {
        EXPECT_EQ(child.exitCode(), 0) << r.output.toStdString();
        r.statements = r.output.section(S("comandos "), 1).trimmed().toLong();
    }
    return r;
}

Decimal valueOf(const RowSet& rows, const QString& code, const char* column)
{
    for (int i = 0; i < rows.size(); ++i)
        if (rows.value(i, u"CODIGO").toString().trimmed() == code)
            return decimalOf(rows.value(i, QString::fromLatin1(column)));
    ADD_FAILURE() << "sem a linha de " << code.toStdString() << " (" << column << ")";
    return Decimal();
}

// The next start comes up, and every total equals the rows.
void expectTheNextStartWhole(const Place& p, const std::string& trace)
{
    SCOPED_TRACE(trace);
    std::unique_ptr<TLogon> l;
    ASSERT_NO_THROW(l = attachStation(p.database, 5));
    waitForOthersToGo(*l);
    ASSERT_NO_THROW(startup::bringDatabaseUpToDate(*l));
    EXPECT_TRUE(ledgertotals::differences(*l).empty());
    // The current stock: 10 − 1,5 − 1.
    const RowSet current = stockposition::CurrentStock(*l).rows(0, stockposition::Value::Cost, false);
    EXPECT_EQ(valueOf(current, S("000001"), "ATUAL"), D("7,5"));
    // The stock balance of March 2024.
    const RowSet balance = stockbalance::StockBalance(*l).rows(0, QDate(2024, 3, 1), QDate(2024, 3, 31));
    EXPECT_EQ(valueOf(balance, S("000001"), "ANTERIOR"), D("10"));
    EXPECT_EQ(valueOf(balance, S("000001"), "SAIDA"), D("1,5"));
    EXPECT_EQ(valueOf(balance, S("000001"), "ATUAL"), D("8,5"));
    // The best-selling list of March 2024, to the last place of the rows.
    const std::vector<RankingLine> ranking = SalesRanking(*l).products(S("01/03/24"), S("31/03/24"), S("00000  Todos"));
    ASSERT_EQ(ranking.size(), 1u);
    EXPECT_EQ(ranking.front().code, S("000001"));
    EXPECT_EQ(ranking.front().quantity, D("1,5"));
    EXPECT_EQ(ranking.front().total, D("6,0074985"));
    // Alone, that start gave the exit value its nine places and left nothing behind.
    EXPECT_EQ(integerOf(l->scalar(S("select f.rdb$field_scale from rdb$relation_fields r join rdb$fields f "
                                    "on f.rdb$field_name = r.rdb$field_source where r.rdb$relation_name = 'ESTMESNOVO' "
                                    "and r.rdb$field_name = 'VALORSAIDA'"))),
              -9);
    EXPECT_EQ(integerOf(l->scalar(S("select count(*) from rdb$relation_fields where rdb$field_name = 'VALORSAIDA_EXATO'"))), 0);
    // The ledger's trigger is there: a new row is kept.
    addRow(*l, "2024-04-03", nullptr, "1", "2");
    EXPECT_TRUE(ledgertotals::differences(*l).empty());
}

// gfix's validation of the whole database, once its garbage is collected (a station
// killed while it collected leaves a dead row's index entries gone before the row,
// which validation counts until the row goes): no error. (A station's own engine
// killed as it wrote may leave a page's note of its free room behind, which gfix
// counts as a warning: the page is used all the same.)
void expectSound(const Place& p)
{
    QProcess sweep;
    sweep.start(S("gfix"), {S("-sweep"), S("-user"), S("SYSDBA"), S("-password"), S("plumbgate"), p.database});
    ASSERT_TRUE(sweep.waitForFinished(120000));
    QProcess gfix;
    gfix.setProcessChannelMode(QProcess::MergedChannels);
    gfix.start(S("gfix"), {S("-v"), S("-full"), S("-user"), S("SYSDBA"), S("-password"), S("plumbgate"), p.database});
    ASSERT_TRUE(gfix.waitForFinished(120000));
    EXPECT_EQ(gfix.exitCode(), 0);
    const QString said = QString::fromUtf8(gfix.readAll()).trimmed();
    for (const QString& line : said.split(u'\n', Qt::SkipEmptyParts))
        EXPECT_TRUE(line.startsWith(S("Summary of validation errors")) || line.contains(S("warnings")))
            << "gfix: " << said.toStdString();
}

} // namespace

// The cuts before each statement are shared among this many cases of a place, which
// run side by side: case k cuts before statements k+1, k+1+kShares, ...
constexpr int kShares = 4;
// The random kills of a place: this many cases of this many kills each.
constexpr int kKillCases = 5;
constexpr int kKillsPerCase = 2;

class UpgradeCutBefore : public ::testing::TestWithParam<std::tuple<Where, int>> {};

TEST_P(UpgradeCutBefore, AStartCutBeforeAnyOfItsStatementsLeavesWorkTheNextStartFinishes)
{
    const auto [where, share] = GetParam();
    TestStation st;
    const Place p = placeOf(st, where);
    if (p.database.isEmpty())
        GTEST_SKIP() << "no Firebird server here";
    const QString older = makeOlderDatabase(st);
    freshCopy(older, p);
    const ChildRun whole = startInAProcess(p, 0);
    ASSERT_FALSE(whole.cut) << whole.output.toStdString();
    ASSERT_GT(whole.statements, 20) << whole.output.toStdString();
    if (share == 0)
        RecordProperty(where == Where::File ? "comandos_arquivo" : "comandos_servidor", int(whole.statements));
    for (long cut = 1 + share; cut <= whole.statements; cut += kShares) {
        freshCopy(older, p);
        const ChildRun r = startInAProcess(p, cut);
        ASSERT_TRUE(r.cut) << "statement " << cut << ": " << r.output.toStdString();
        expectTheNextStartWhole(p, "cut before statement " + std::to_string(cut));
        if (HasFailure())
            return;
    }
}

INSTANTIATE_TEST_SUITE_P(Partes, UpgradeCutBefore,
                         ::testing::Combine(::testing::Values(Where::File, Where::Server), ::testing::Range(0, kShares)),
                         [](const auto& info) {
                             return whereName(std::get<0>(info.param)) + "_" + std::to_string(std::get<1>(info.param));
                         });

class UpgradeKilled : public ::testing::TestWithParam<std::tuple<Where, int>> {};

TEST_P(UpgradeKilled, AStartKilledAtRandomInstantsLeavesASoundDatabaseTheNextStartFinishes)
{
    const Where where = std::get<0>(GetParam());
    TestStation st;
    const Place p = placeOf(st, where);
    if (p.database.isEmpty())
        GTEST_SKIP() << "no Firebird server here";
    const QString older = makeOlderDatabase(st);
    freshCopy(older, p);
    QElapsedTimer clock;
    clock.start();
    ASSERT_FALSE(startInAProcess(p, 0).cut);
    const int whole = int(clock.elapsed());
    for (int round = 0; round < kKillsPerCase; ++round) {
        freshCopy(older, p);
        const int at = int(QRandomGenerator::global()->bounded(whole + 1));
        SCOPED_TRACE("killed after " + std::to_string(at) + " ms of " + std::to_string(whole));
        startInAProcess(p, 0, at);
        expectTheNextStartWhole(p, "the next start");
        expectSound(p);
        if (HasFailure())
            return;
    }
}

INSTANTIATE_TEST_SUITE_P(Rodadas, UpgradeKilled,
                         ::testing::Combine(::testing::Values(Where::File, Where::Server), ::testing::Range(0, kKillCases)),
                         [](const auto& info) {
                             return whereName(std::get<0>(info.param)) + "_" + std::to_string(std::get<1>(info.param));
                         });
