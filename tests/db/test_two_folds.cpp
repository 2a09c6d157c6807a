// Two stations folding the same waiting lines at the same moment (the station's file
// and the test server): both take the "not matched" branch for a total's new key (a
// shift's sales per waiter, a product's month); the first holds that key uncommitted
// while the second waits on it; once the first commits, the second runs again, finds
// the lines folded and ends without an error, and every total is what the rows add
// up to, counted once. A duplicate key met by any other action of that station is
// still refused at once, never run again.
#include "SeedValues.h"
#include "TestStation.h"
#include "db/LedgerTotals.h"
#include "db/NewRecord.h"

#include <QDate>
#include <QElapsedTimer>
#include <QThread>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <thread>

using seeds::D;

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

const QDate kDay(2024, 5, 17);

// Lines whose fold inserts a total under a key no total had yet; `n` keeps each
// case's keys apart from the others'.
struct NewTotal {
    const char* name;
    std::function<void(TLogon&, int n)> write;
};

const std::vector<NewTotal>& newTotals()
{
    static const std::vector<NewTotal> all = {
        // a sale of a shift: ESTCAIXAVEND and ESTCAIXA (and its month in ESTMES)
        {"venda de um caixa novo",
         [](TLogon& l, int n) {
             l.run(S("insert into ESTFIC (ID, CODIGO, DATA, HISTORICO, SAIDA, VALOR, NFISCAL, VENDEDOR, CAIXA, CUSTO) "
                     "values (GEN_ID(ESTFIC,1), ?, ?, 'VENDA', ?, ?, ?, 4, ?, 1.5)"),
                   {S("V%1").arg(n), kDay, D("2"), D("9"), 500 + n, 100 + n});
         }},
        // another waiter's sale of that product in that shift, after the first case's
        // was folded: only ESTCAIXAVEND gets a new key
        {"venda de outro garcom no mesmo caixa",
         [](TLogon& l, int) {
             l.run(S("insert into ESTFIC (ID, CODIGO, DATA, HISTORICO, SAIDA, VALOR, NFISCAL, VENDEDOR, CAIXA, CUSTO) "
                     "values (GEN_ID(ESTFIC,1), 'V1', ?, 'VENDA', 1, 9, 600, 7, 101, 1.5)"),
                   {kDay});
         }},
        // an entry of a product without shift: ESTMES, ESTANO, ESTAGORA
        {"entrada de um produto novo",
         [](TLogon& l, int n) {
             l.run(S("insert into ESTFIC (ID, CODIGO, DATA, HISTORICO, ENTRADA, VALOR) "
                     "values (GEN_ID(ESTFIC,1), ?, ?, 'ENTRADA', ?, 4)"),
                   {S("E%1").arg(n), kDay, D("5")});
         }},
    };
    return all;
}

qint64 linesWaiting(TLogon& l)
{
    return integerOf(l.scalar(S("select (select count(*) from ESTMESNOVO) + (select count(*) from ESTCAIXANOVO) "
                                "+ (select count(*) from RECCAIXANOVO) from RDB$DATABASE")));
}

// Waits, five seconds at most (half the second station's lock wait), until the
// attachment `connection` runs a MERGE (one of the fold's, waiting on the other
// station's uncommitted total).
bool mergeRunning(TLogon& watch, qint64 connection)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 5000) {
        const qint64 running = watch.action([&] {
            return integerOf(watch.scalar(S("select count(*) from MON$STATEMENTS where MON$ATTACHMENT_ID = ? "
                                            "and MON$STATE = 1 and MON$SQL_TEXT starting with 'MERGE'"),
                                          {connection}));
        });
        if (running > 0)
            return true;
        QThread::msleep(20);
    }
    return false;
}

} // namespace

TEST(TwoFolds, TheSecondFoldOfTheSameNewTotalRunsAgainAndCountsEveryLineOnce)
{
    TestStation st;
    for (const QString& db : twoStationDatabases(st, S("duasdobras"))) {
        SCOPED_TRACE(db.toStdString());
        auto a = attachStation(db, 10), b = attachStation(db, 10), watch = attachStation(db, 10);
        ledgertotals::fold(*a);   // nothing of the installation waits
        int n = 0;
        for (const NewTotal& t : newTotals()) {
            SCOPED_TRACE(t.name);
            t.write(*a, ++n);
            ASSERT_GT(linesWaiting(*a), 0);
            const qint64 second = integerOf(b->scalar(S("select CURRENT_CONNECTION from RDB$DATABASE")));
            const qint64 rerunsBefore = b->actionReruns();

            // A's fold has inserted the new total and is about to commit: B's fold starts,
            // sees the same lines and waits on A's key; then A commits.
            std::thread folding;
            std::optional<std::string> secondFailed;
            bool secondWaited = false, started = false;
            a->setBeforeCommit([&] {
                if (started)
                    return;
                started = true;
                folding = std::thread([&] {
                    try {
                        ledgertotals::fold(*b);
                    } catch (const std::exception& e) {
                        secondFailed = e.what();
                    }
                });
                secondWaited = mergeRunning(*watch, second);
            });
            EXPECT_NO_THROW(ledgertotals::fold(*a));
            a->setBeforeCommit(nullptr);
            if (folding.joinable())
                folding.join();

            EXPECT_TRUE(secondWaited);
            EXPECT_FALSE(secondFailed) << secondFailed.value_or(std::string());
            EXPECT_GE(b->actionReruns(), rerunsBefore + 1);
            EXPECT_EQ(linesWaiting(*a), 0);
            const auto off = ledgertotals::differences(*a);
            EXPECT_TRUE(off.empty()) << off.front().code.toStdString();
        }
        // Each sale and entry counted once.
        EXPECT_EQ(decimalOf(a->scalar(S("select QUANT from ESTCAIXAVEND where CAIXA = 101 and VENDEDOR = 4"))), D("2"));
        EXPECT_EQ(decimalOf(a->scalar(S("select QUANT from ESTCAIXAVEND where CAIXA = 101 and VENDEDOR = 7"))), D("1"));
        EXPECT_EQ(decimalOf(a->scalar(S("select QUANT from ESTCAIXA where CAIXA = 101"))), D("3"));
        EXPECT_EQ(decimalOf(a->scalar(S("select SAIDA from ESTAGORA where CODIGO = 'V1'"))), D("3"));
        EXPECT_EQ(decimalOf(a->scalar(S("select ENTRADA from ESTAGORA where CODIGO = 'E3'"))), D("5"));

        // Anything else that meets a key in use on B is refused at once: a product code
        // another station registered is not written over, nor tried again.
        const QString insert = S("insert into PRODUTOS (ID, CODIGO, NOME) values (GEN_ID(PRODUTOS,1), 'DUPLO', ?)");
        a->run(insert, {S("PRIMEIRO")});
        const qint64 rerunsBefore = b->actionReruns();
        try {
            b->action([&] { b->run(insert, {S("SEGUNDO")}); });
            ADD_FAILURE() << "the second product under one code was written";
        } catch (const DbError& e) {
            EXPECT_TRUE(e.isDuplicateKey()) << e.message().toStdString();
        }
        EXPECT_FALSE(newrecord::insert(*b, {"PRODUTOS", "CODIGO", S("DUPLO")}, insert, {S("TERCEIRO")}));
        EXPECT_EQ(b->actionReruns(), rerunsBefore);
        EXPECT_EQ(a->scalar(S("select NOME from PRODUTOS where CODIGO = 'DUPLO'")).toString(), S("PRIMEIRO"));
    }
}
