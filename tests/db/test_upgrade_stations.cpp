// A station at work while another starts on an older database: the ledger's trigger
// is never missing for it and no column it writes through changes under it, so every
// row it writes, before, during and after that start, is in the stock totals; the
// change of the totals' shape waits for a start with no other station.
#include "OlderDatabase.h"
#include "RegisterSeeds.h"
#include "SeedValues.h"
#include "StationPair.h"
#include "TestStation.h"
#include "db/LedgerTotals.h"
#include "db/SchemaUpgrade.h"
#include "shell/Startup.h"

#include <QFile>
#include <atomic>
#include <gtest/gtest.h>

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
