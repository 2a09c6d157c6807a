// A station at work while another starts on an older database: the ledger's trigger
// is never missing for it and no column it writes through changes under it, so every
// row it writes, before, during and after that start, is in the stock totals; the
// change of the totals' shape waits for a start with no other station; and it never
// waits for that start's turn.
#include "OlderDatabase.h"
#include "RegisterSeeds.h"
#include "SeedValues.h"
#include "StationPair.h"
#include "TestStation.h"
#include "db/LedgerTotals.h"
#include "db/NewRecord.h"
#include "upkeep/SchemaUpgrade.h"
#include "delivery/SingleOrder.h"
#include "sales/TabOpening.h"
#include "shell/Startup.h"

#include <QElapsedTimer>
#include <QFile>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <iostream>
#include <thread>

using seeds::D;

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

int scaleOfExitValue(TLogon& l)
{
    return int(integerOf(l.scalar(S("select f.rdb$field_scale from rdb$relation_fields r join rdb$fields f "
                                    "on f.rdb$field_name = r.rdb$field_source where r.rdb$relation_name = 'ESTMESNOVO' "
                                    "and r.rdb$field_name = 'VALORSAIDA'"))));
}

// One sale row of `code`, as the writers write them: one action.
void sell(TLogon& l, const QString& code, int n)
{
    l.action([&] {
        l.run(S("insert into ESTFIC (ID, CODIGO, DATA, HISTORICO, SAIDA, VALOR, NFISCAL, CAIXA) "
                "values (GEN_ID(ESTFIC,1), ?, CURRENT_DATE, 'VENDA', 1, ?, ?, 1)"),
              {code, *Decimal::parseSql(u"4.004999"), n});
    });
}

} // namespace

TEST(UpgradeWithStationsAtWork, EveryRowAStationWritesWhileAnotherStartsIsInTheTotals)
{
    TestStation st;
    TLogon& l = st.logon();
    asThePreviousVersionLeftIt(l);
    seeds::addProduct(l, S("000001"), S("CERVEJA"), D("9"), D("4"));
    l.close();
    // the same older database on the server, when there is one
    std::vector<QString> databases{st.databasePath()};
    if (!TestServer::address().isEmpty())
        databases.push_back(TestServer::copyOfFile(st.databasePath(), S("emtrabalho")));
    for (const QString& db : databases) {
        SCOPED_TRACE(db.toStdString());
        // A station at work since before the update: it has written through the ledger.
        auto working = attachStation(db, 5);
        sell(*working, S("000001"), 1);
        auto starting = attachStation(db, 5);
        std::atomic<bool> started{false};
        std::atomic<int> sold{1}, failed{0};
        atOnce(
            [&] {
                // it sells before, during and a moment after the other's start
                for (int n = 2, after = 0; after < 20; ++n) {
                    if (started)
                        ++after;
                    try {
                        sell(*working, S("000001"), n);
                        ++sold;
                    } catch (const DbError& e) {
                        ADD_FAILURE() << e.message().toStdString();
                        ++failed;
                        break;
                    }
                }
            },
            [&] {
                EXPECT_NO_THROW(startup::bringDatabaseUpToDate(*starting));
                started = true;
            });
        EXPECT_EQ(failed, 0);
        EXPECT_EQ(integerOf(working->scalar(S("select count(*) from ESTFIC"))), sold.load());
        EXPECT_TRUE(ledgertotals::differences(*starting).empty());
        // The shape waits: the station at work writes through the trigger as it knows it.
        EXPECT_EQ(scaleOfExitValue(*starting), -6);
        sell(*working, S("000001"), 9999);
        ledgertotals::fold(*starting);
        EXPECT_TRUE(ledgertotals::differences(*starting).empty());

        // Gone, the next start finds no other station: the exit value takes its nine
        // places and the totals are filled again.
        working.reset();
        starting->close();
        ASSERT_TRUE(starting->connectTo(db));
        SchemaUpgrade later(*starting);
        later.run();
        EXPECT_TRUE(later.wasAlone());
        EXPECT_EQ(scaleOfExitValue(*starting), -9);
        EXPECT_TRUE(ledgertotals::differences(*starting).empty());
    }
}

TEST(UpgradeWithStationsAtWork, AStationAtWorkDoesNotWaitForAnotherStationsFirstStart)
{
    // A database as the version before the upgrade's turn key left it, holding a table
    // and a customer twice (so stations adding a tab or a customer take turns), and a
    // station at work on it while another station's first start of this version holds
    // the upgrade's turn: the station at work opens a tab and adds a customer by
    // telephone at once.
    TestStation st;
    TLogon& l = st.logon();
    asThePreviousVersionLeftIt(l);
    for (const char* key : {"UX_CABMESA_MESA", "UX_CLIENTES_CODIGO"})
        l.run(S("drop index %1").arg(S(key)));
    for (int i = 0; i < 2; ++i) {
        l.run(S("insert into CABMESA (ID, MESA) values (GEN_ID(CABMESA,1), '000050')"));
        l.run(S("insert into CLIENTES (CODIGO, NOME) values (40, 'DUAS VEZES')"));
    }
    l.close();
    std::vector<QString> databases{st.databasePath()};
    if (!TestServer::address().isEmpty())
        databases.push_back(TestServer::copyOfFile(st.databasePath(), S("turnodeatualizacao")));
    for (const QString& db : databases) {
        SCOPED_TRACE(db.toStdString());
        auto atWork = attachStation(db, 5);
        ASSERT_FALSE(newrecord::hasUniqueKey(*atWork, S("CABMESA"), S("MESA")));
        auto starting = attachStation(db, 5);
        SchemaUpgrade::markStarting(*starting, true);
        SchemaUpgrade upgrade(*starting);
        std::atomic<bool> holding{false}, released{false};
        upgrade.setProgress([&](const QString&, int) {
            if (holding.exchange(true))
                return;
            // the turn held, for as long as a year's copy or fill takes
            while (!released)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        });
        std::thread start([&] { upgrade.run(); });
        while (!holding)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));

        QElapsedTimer clock;
        clock.start();
        qint64 tabWait = -1, customerWait = -1;
        try {
            EXPECT_EQ(TabOpening(*atWork).open(S("000060")), TabOpening::Outcome::Created);
            tabWait = clock.restart();
            EXPECT_EQ(SingleOrders(*atWork).customer(5559999).codigo, 5559999);
            customerWait = clock.elapsed();
        } catch (const std::exception& e) {
            ADD_FAILURE() << "refused after " << clock.elapsed() << " ms: " << e.what();
        }
        released = true;
        start.join();
        // (a wait for the turn would last the station's lock timeout, 5 s, and end in a
        // refusal; a busy machine takes a moment more than a quiet one, never seconds)
        EXPECT_TRUE(tabWait >= 0 && tabWait < 3000) << tabWait;
        EXPECT_TRUE(customerWait >= 0 && customerWait < 3000) << customerWait;
        std::cout << "station at work, during another station's first start: tab opened in " << tabWait
                  << " ms, customer added in " << customerWait << " ms\n";
        // the turn is the journal's own key from now on
        EXPECT_EQ(integerOf(atWork->scalar(S("select count(*) from DIARIOACOES where CHAVE = 'ATUALIZACAO TRAVA'"))), 1);
    }
}
