// Opening tables and tabs: taking up an open tab, reservations, the unique tab
// key with two stations, and older databases that hold two tabs under one key.
#include "SalesSeeds.h"
#include "TestStation.h"
#include "upkeep/SchemaUpgrade.h"
#include "sales/TabOpening.h"
#include "sales/TabView.h"

#include <gtest/gtest.h>

// On an empty table find() gives false and open() reports Created. A second open() of the same key
// reports TakenUp and must add no row, which the final count over the whole table checks.
TEST(TabOpening, NewTabHasItsColumnsAndIsTakenUpAfterwards)
{
    TestStation st;
    TabOpening opening(st.logon());
    EXPECT_FALSE(opening.find(QStringLiteral("000007")));
    TabHeader h;
    EXPECT_EQ(opening.open(QStringLiteral("000007"), &h), TabOpening::Outcome::Created);
    EXPECT_EQ(h.mesa, QStringLiteral("000007"));
    // The where clause pins the values of a fresh row: the flags are 'N' and the customer is 0,
    // while vendedor and status stay null. A tab created with status 0 would not match here.
    EXPECT_EQ(st.count(QStringLiteral("select count(*) from cabmesa where mesa = '000007' and cliente = 0 and taxa = 'N' "
                                      "and couver = 'N' and hora is not null and data = current_date "
                                      "and vendedor is null and status is null")), 1);
    EXPECT_EQ(opening.open(QStringLiteral("000007")), TabOpening::Outcome::TakenUp);
    EXPECT_EQ(st.count(QStringLiteral("select count(*) from cabmesa")), 1);
}

// Both stations search before either inserts, so the second one acts on an outdated answer. Its
// open() must then settle on the row the first station wrote.
TEST(TabOpening, TwoStationsOpeningOneTableGetOneTab)
{
    TestStation st;
    for (const QString& db : twoStationDatabases(st, QStringLiteral("abremesa"))) {
        auto a = attachStation(db, 2);
        auto b = attachStation(db, 2);
        TabOpening first(*a), second(*b);
        // both looked and found nothing; both insert
        ASSERT_FALSE(first.find(QStringLiteral("000009")));
        ASSERT_FALSE(second.find(QStringLiteral("000009")));
        TabHeader ha, hb;
        EXPECT_EQ(first.open(QStringLiteral("000009"), &ha), TabOpening::Outcome::Created) << db.toStdString();
        EXPECT_EQ(second.open(QStringLiteral("000009"), &hb), TabOpening::Outcome::TakenUp) << db.toStdString();
        // The header is filled for TakenUp as well, so both stations go on with the same tab id.
        EXPECT_EQ(ha.id, hb.id);
        EXPECT_EQ(integerOf(a->scalar(QStringLiteral("select count(*) from cabmesa where mesa = '000009'"))), 1);
    }
}

TEST(TabOpening, OlderDatabaseWithTwoTabsUnderOneKeyStartsAndUsesTheOlder)
{
    TestStation st;
    // The unique index has to go first, otherwise the second insert of '000003' would be refused.
    st.logon().run(QStringLiteral("drop index UX_CABMESA_MESA"));
    st.logon().run(QStringLiteral("insert into cabmesa (id, mesa, status) values (10, '000003', 0)"));
    st.logon().run(QStringLiteral("insert into cabmesa (id, mesa, status) values (11, '000003', 0)"));
    SchemaUpgrade upgrade(st.logon());
    // The upgrade must get through although the duplicate keys rule out the index; the count of 0
    // below shows it was left out.
    EXPECT_NO_THROW(upgrade.run());
    EXPECT_EQ(st.count(QStringLiteral("select count(*) from rdb$indices where rdb$index_name = 'UX_CABMESA_MESA'")), 0);
    TabOpening opening(st.logon());
    // Of ids 10 and 11 the lower one is used, and the two rows share a single button.
    EXPECT_EQ(opening.find(QStringLiteral("000003"))->id, 10);
    EXPECT_EQ(TabView(st.logon(), 0).refreshButtons().size(), 1u);
    // once the extra tab is gone, the next start adds the key
    st.logon().run(QStringLiteral("delete from cabmesa where id = 11"));
    SchemaUpgrade again(st.logon());
    again.run();
    EXPECT_EQ(st.count(QStringLiteral("select count(*) from rdb$indices where rdb$index_name = 'UX_CABMESA_MESA'")), 1);
    // With the index back, the database itself refuses a second '000003', and that surfaces as
    // DbError.
    EXPECT_THROW(st.logon().run(QStringLiteral("insert into cabmesa (mesa) values ('000003')")), DbError);
}

// The rows go in out of key order, and only two of the three get a button.
TEST(TabView, ButtonsShowOpenAndPreBilledTabsInKeyOrder)
{
    TestStation st;
    st.logon().run(QStringLiteral("insert into cabmesa (mesa, fechado, status) values ('000012', '21:05:10', 1)"));
    st.logon().run(QStringLiteral("insert into cabmesa (mesa) values ('000002')"));
    st.logon().run(QStringLiteral("insert into cabmesa (mesa) values ('')"));
    const std::vector<TableButtonInfo> b = TabView(st.logon(), 0).refreshButtons();
    ASSERT_EQ(b.size(), 2u);
    EXPECT_EQ(b[0].caption, QStringLiteral("000002"));
    // A pre-billed caption is the key, a carriage return and the time from fechado.
    EXPECT_EQ(b[1].caption, QStringLiteral("000012\r21:05:10"));
    EXPECT_TRUE(b[1].preBilled);
    // Two rows were inserted without a status, so this null check must follow refreshButtons().
    EXPECT_EQ(st.count(QStringLiteral("select count(*) from cabmesa where status is null")), 0);
    EXPECT_EQ(st.count(QStringLiteral("select count(*) from cabmesa where mesa = ''")), 0);
}
