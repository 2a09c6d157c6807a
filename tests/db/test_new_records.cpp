// A register's new record is only inserted (db/NewRecord), with two stations on one
// database (the station's file and the test server): kit and product codes,
// delivery-man, customer, staff, product-group and cost-centre codes, one after the
// other, at the same moment, and while the other station's insert is not yet
// committed; a record edited is still written over; and an older database that
// already holds two rows under one code.
#include "RegisterSeeds.h"
#include "ScriptedDialogs.h"
#include "SeedValues.h"
#include "TestStation.h"
#include "db/NewRecord.h"
#include "db/Schema.h"
#include "upkeep/SchemaUpgrade.h"
#include "StationPair.h"
#include "delivery/DeliveryOrders.h"
#include "delivery/DeliveryRegisters.h"
#include "delivery/SingleOrder.h"
#include "delivery/DeliveryText.h"
#include "registers/CostCentreStore.h"
#include "registers/CustomerRegister.h"
#include "registers/GroupStore.h"
#include "registers/ProductStore.h"
#include "registers/RegisterCommon.h"
#include "registers/StaffRegister.h"
#include "registers/SupplierRegister.h"
#include "sales/TabOpening.h"
#include "stock/KitRegister.h"

#include <QFile>
#include <QDateTime>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <thread>

namespace {

QString S(const char* text) { return QString::fromUtf8(text); }

int count(TLogon& l, const QString& sql, const Params& params = {}) { return int(integerOf(l.scalar(sql, params))); }

// The message a write was refused with; empty when it was written.
QString refusalOf(const std::function<void()>& write)
{
    try {
        write();
    } catch (const EntryError& e) {
        return e.message();
    }
    return QString();
}

// Each register's new record, begun by a station as its window begins it (asked
// questions answered Sim) and then written: the kit window's new code, the delivery
// men's "&Novo", a new customer, a staff member added to the copy, a group and a
// cost centre begun with "Novo"; and the same record edited as its window edits it.
using Write = std::function<void()>;
struct NewRecord {
    const char* name;
    std::function<Write(TLogon&, const char* tag, ScriptedDialogs&)> begin;   // tag: what tells the stations' rows apart
    std::function<void(TLogon&, const char* tag)> edit;
    QString takenMessage;
    QString countSql;    // rows under the key
    QString tagSql;      // the tag of the row under the key
    QString clearSql;    // the rows under the key removed
    QString moreSql;     // one more row under the key, the tag bound (an older database's rows)
};

const std::vector<NewRecord>& registersOfNewRecords()
{
    static const std::vector<NewRecord> all = {
        {"kit",
         [](TLogon& l, const char* tag, ScriptedDialogs&) -> Write {
             return [&l, tag] {
                 kits::KitRegister(l).create(S("000005"));
                 kits::KitRegister(l).save(S("000005"), S(tag), QString(), S("10"));
             };
         },
         [](TLogon& l, const char* tag) { kits::KitRegister(l).save(S("000005"), S(tag), QString(), S("10")); },
         kits::text::codeTaken, S("select count(*) from PRODUTOS where CODIGO = '000005'"),
         S("select NOME from PRODUTOS where CODIGO = '000005'"), S("delete from PRODUTOS where CODIGO = '000005'"),
         S("insert into PRODUTOS (ID, CODIGO, NOME) values (GEN_ID(PRODUTOS,1), '000005', ?)")},
        {"delivery man",
         [](TLogon& l, const char* tag, ScriptedDialogs&) -> Write {
             return [&l, tag] { DeliveryMen(l).save(S("000008"), S(tag), S(""), S(""), S(""), S(""), true); };
         },
         [](TLogon& l, const char* tag) { DeliveryMen(l).save(S("000008"), S(tag), S(""), S(""), S(""), S(""), false); },
         deliverytext::men::codeTaken, S("select count(*) from DELICAD where CODIGO = 8"),
         S("select NOME from DELICAD where CODIGO = 8"), S("delete from DELICAD where CODIGO = 8"),
         S("insert into DELICAD (ID, CODIGO, NOME) values (GEN_ID(DELICAD,1), 8, ?)")},
        {"customer",
         [](TLogon& l, const char* tag, ScriptedDialogs&) -> Write {
             return [&l, tag] {
                 CustomerRegister reg(l);
                 Customer c;
                 c.values[S("CODIGO")] = S("9");
                 c.values[S("NOME")] = S(tag);
                 reg.save(c);
             };
         },
         [](TLogon& l, const char* tag) {
             CustomerRegister reg(l);
             reg.open();
             ASSERT_TRUE(reg.moveToCode(9));
             Customer c = reg.shown();
             c.values[S("NOME")] = S(tag);
             reg.save(c);
         },
         customerText::codeTaken, S("select count(*) from CLIENTES where CODIGO = 9"),
         S("select NOME from CLIENTES where CODIGO = 9"), S("delete from CLIENTES where CODIGO = 9"),
         S("insert into CLIENTES (CODIGO, NOME) values (9, ?)")},
        {"staff member",
         [](TLogon& l, const char* tag, ScriptedDialogs& d) -> Write {
             auto staff = std::make_shared<StaffRegister>(l);
             staff->load();
             d.answerMessages({S("S")});   // "Vendedor Nao Cadastrado": Sim
             EXPECT_EQ(staff->codeLeft(S("6")), StaffRegister::CodeOutcome::Added);
             staff->setValue("NOME", S(tag));
             return [staff] { staff->confirm(); };
         },
         [](TLogon& l, const char* tag) {
             StaffRegister staff(l);
             staff.load();
             staff.select(staff.indexOfCode(6));
             staff.setValue("NOME", S(tag));
             staff.confirm();
         },
         product::text::codeTaken, S("select count(*) from VENDEDOR where CODIGO = 6"),
         S("select NOME from VENDEDOR where CODIGO = 6"), S("delete from VENDEDOR where CODIGO = 6"),
         S("insert into VENDEDOR (ID, CODIGO, NOME) values (1, 6, ?)")},
        {"product group",
         [](TLogon& l, const char* tag, ScriptedDialogs&) -> Write {
             return [&l, tag] { groups::GroupStore(l).confirm(S("5"), S(tag), true, 5); };
         },
         [](TLogon& l, const char* tag) { groups::GroupStore(l).confirm(S("5"), S(tag), true); },
         product::text::codeTaken, S("select count(*) from TIPOS where CODIGO = 5"),
         S("select NOME from TIPOS where CODIGO = 5"), S("delete from TIPOS where CODIGO = 5"),
         S("insert into TIPOS (ID, CODIGO, NOME) values (GEN_ID(OUTROS,1), 5, ?)")},
        {"supplier",
         [](TLogon& l, const char* tag, ScriptedDialogs&) -> Write {
             return [&l, tag] {
                 SupplierRegister reg(l);
                 Record r;
                 r.values[S("CODIGO")] = S("11");
                 r.values[S("NOME")] = S(tag);
                 reg.save(r);
             };
         },
         [](TLogon& l, const char* tag) {
             SupplierRegister reg(l);
             reg.open();
             ASSERT_TRUE(reg.moveToCode(11));
             Record r = reg.shown();
             r.values[S("NOME")] = S(tag);
             reg.save(r);
         },
         supplierText::codeTaken, S("select count(*) from FORNECEDOR where CODIGO = 11"),
         S("select NOME from FORNECEDOR where CODIGO = 11"), S("delete from FORNECEDOR where CODIGO = 11"),
         S("insert into FORNECEDOR (CODIGO, NOME) values (11, ?)")},
        {"cost centre",
         [](TLogon& l, const char* tag, ScriptedDialogs&) -> Write {
             return [&l, tag] { EXPECT_TRUE(CostCentreStore(l).confirm(S("5"), S(tag), 5)); };
         },
         [](TLogon& l, const char* tag) { EXPECT_TRUE(CostCentreStore(l).confirm(S("5"), S(tag))); },
         product::text::codeTaken, S("select count(*) from CENTROCUSTO where CODIGO = 5"),
         S("select NOME from CENTROCUSTO where CODIGO = 5"), S("delete from CENTROCUSTO where CODIGO = 5"),
         S("insert into CENTROCUSTO (ID, CODIGO, NOME) values (GEN_ID(CENTROCUSTO,1), 5, ?)")},
    };
    return all;
}

} // namespace

namespace {

// The unique keys a database made before them lacks, with the two rows under one
// code that keep the start-up upgrade from making them (another code than the
// tests' own).
void asAnOlderDatabaseWithDuplicates(TLogon& l)
{
    for (const schema::Index& i : schema::indexes())
        if (i.unique)
            l.run(S("drop index %1").arg(S(i.name)));
    for (const char* sql : {"insert into CLIENTES (CODIGO, NOME) values (40, ?)",
                            "insert into VENDEDOR (ID, CODIGO, NOME) values (1, 40, ?)",
                            "insert into TIPOS (ID, CODIGO, NOME) values (GEN_ID(OUTROS,1), 40, ?)",
                            "insert into CENTROCUSTO (ID, CODIGO, NOME) values (GEN_ID(CENTROCUSTO,1), 40, ?)",
                            "insert into FORNECEDOR (CODIGO, NOME) values (40, ?)",
                            "insert into DELICAD (ID, CODIGO, NOME) values (GEN_ID(DELICAD,1), 40, ?)",
                            "insert into PRODUTOS (ID, CODIGO, NOME) values (GEN_ID(PRODUTOS,1), '000040', ?)",
                            "insert into CABMESA (ID, MESA) values (GEN_ID(CABMESA,1), '000040')",
                            "insert into DELIVERE (ID, FONE) values (GEN_ID(DELIVERE,1), '40')",
                            "insert into PAGARQ (ID, DUPLICATA) values (GEN_ID(PAGARQ,1), 'X40')"}) {
        const QString insert = S(sql);
        for (const char* name : {"UM", "DOIS"})
            l.run(insert, insert.contains(u'?') ? Params{S(name)} : Params{});
    }
    SchemaUpgrade upgrade(l);
    upgrade.run();
    for (const char* key : {"UX_CLIENTES_CODIGO", "UX_VENDEDOR_CODIGO", "UX_TIPOS_CODIGO", "UX_CENTROCUSTO_CODIGO",
                            "UX_FORNECEDOR_CODIGO", "UX_DELICAD_CODIGO", "UX_PRODUTOS_CODIGO", "UX_CABMESA_MESA",
                            "UX_DELIVERE_FONE", "UX_PAGARQ_DUPLICATA"})
        EXPECT_EQ(count(l, S("select count(*) from rdb$indices where rdb$index_name = ?"), {S(key)}), 0) << key;
}

} // namespace

// The databases of the refusal's test, a case each: a new installation and an older
// database whose registers hold a code twice (no unique keys), on the station's own
// file and on the test server.
enum class Base { NewFile, NewServer, OlderFile, OlderServer };

class NewRecordRefused : public ::testing::TestWithParam<Base> {};

TEST_P(NewRecordRefused, TheSecondStationsNewRecordUnderTheSameCodeIsRefused)
{
    TestStation st;
    ScriptedDialogs d;
    const Base base = GetParam();
    const bool onServer = base == Base::NewServer || base == Base::OlderServer;
    if (onServer && TestServer::address().isEmpty())
        GTEST_SKIP() << "no Firebird server here";
    QString database;
    if (base == Base::NewFile) {
        database = st.databasePath();
    } else if (base == Base::NewServer) {
        database = TestServer::address() + QLatin1Char(':') + TestServer::createDatabase(S("novos"));
    } else {
        TestStation older;
        asAnOlderDatabaseWithDuplicates(older.logon());
        older.logon().close();
        if (onServer) {
            database = TestServer::copyOfFile(older.databasePath(), S("novosanterior"));
        } else {
            database = st.root() + S("/anterior.fdb");
            ASSERT_TRUE(QFile::copy(older.databasePath(), database));
        }
    }
    {
        const QString& db = database;
        SCOPED_TRACE(db.toStdString());
        for (const NewRecord& r : registersOfNewRecords()) {
            SCOPED_TRACE(r.name);
            auto a = attachStation(db, 5), b = attachStation(db, 5);
            // Both begin the same new record; A writes first: B is told, A keeps its record.
            const Write first = r.begin(*a, "PRIMEIRO", d), second = r.begin(*b, "SEGUNDO", d);
            EXPECT_EQ(refusalOf(first), QString());
            EXPECT_EQ(refusalOf(second), r.takenMessage);
            EXPECT_EQ(count(*a, r.countSql), 1);
            EXPECT_EQ(a->scalar(r.tagSql).toString(), S("PRIMEIRO"));
            // Shown and edited at B, the record is written over as always.
            EXPECT_EQ(refusalOf([&] { r.edit(*b, "EDITADO"); }), QString());
            EXPECT_EQ(count(*a, r.countSql), 1);
            EXPECT_EQ(a->scalar(r.tagSql).toString(), S("EDITADO"));
            a->run(r.clearSql);

            // At the same moment: one of them, never both, never a mix.
            for (int round = 0; round < 5; ++round) {
                std::atomic<bool> go{false};
                std::atomic<int> refused{0}, failures{0};
                auto station = [&](const Write& write) {
                    while (!go)
                        std::this_thread::yield();
                    try {
                        const QString m = refusalOf(write);
                        if (m == r.takenMessage)
                            ++refused;
                        else if (!m.isEmpty())
                            ++failures;
                    } catch (...) {
                        ++failures;
                    }
                };
                const Write wa = r.begin(*a, "A", d), wb = r.begin(*b, "B", d);
                std::thread ta(station, wa), tb(station, wb);
                go = true;
                ta.join();
                tb.join();
                EXPECT_EQ(failures, 0);
                EXPECT_EQ(refused, 1);
                EXPECT_EQ(count(*a, r.countSql), 1);
                a->run(r.clearSql);
            }

            // A's record inserted and not committed yet when B looks: B waits on the
            // code's key, then is refused.
            std::thread late;
            QString refusedLate;
            const Write mine = r.begin(*a, "PRIMEIRO", d), theirs = r.begin(*b, "SEGUNDO", d);
            a->action([&] {
                mine();
                late = std::thread([&] { refusedLate = refusalOf(theirs); });
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
            });
            if (late.joinable())
                late.join();
            EXPECT_EQ(refusedLate, r.takenMessage);
            EXPECT_EQ(count(*a, r.countSql), 1);
            EXPECT_EQ(a->scalar(r.tagSql).toString(), S("PRIMEIRO"));
            a->run(r.clearSql);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Bancos, NewRecordRefused,
                         ::testing::Values(Base::NewFile, Base::NewServer, Base::OlderFile, Base::OlderServer),
                         [](const auto& info) {
                             switch (info.param) {
                             case Base::NewFile: return std::string("NovoArquivo");
                             case Base::NewServer: return std::string("NovoServidor");
                             case Base::OlderFile: return std::string("AnteriorArquivo");
                             case Base::OlderServer: break;
                             }
                             return std::string("AnteriorServidor");
                         });

TEST(NewRecords, AKitCodeAndAProductCodeAreOneKey)
{
    TestStation st;
    for (const QString& db : twoStationDatabases(st, S("produtokit"))) {
        SCOPED_TRACE(db.toStdString());
        auto a = attachStation(db, 2), b = attachStation(db, 2);
        // Both look: free. A's product register creates 000007, then B's kit window.
        ASSERT_FALSE(kits::KitRegister(*b).taken(S("000007")));
        ASSERT_TRUE(ProductStore(*a).insertNew(S("000007")));
        EXPECT_EQ(refusalOf([&] { kits::KitRegister(*b).create(S("000007")); }), kits::text::codeTaken);
        // And the other way round.
        kits::KitRegister(*b).create(S("000008"));
        EXPECT_FALSE(ProductStore(*a).insertNew(S("000008")));
        EXPECT_EQ(count(*a, S("select count(*) from PRODUTOS where CODIGO in ('000007', '000008')")), 2);
        EXPECT_EQ(a->scalar(S("select COMPOSICAO from PRODUTOS where CODIGO = '000007'")).toString(), S("N"));
        EXPECT_EQ(a->scalar(S("select COMPOSICAO from PRODUTOS where CODIGO = '000008'")).toString(), S("S"));
    }
}

TEST(NewRecords, AnOlderDatabaseWithTwoRowsUnderOneCodeStartsAndStillRefusesANewOne)
{
    TestStation st;
    TLogon& l = st.logon();
    const QString index = S("select count(*) from rdb$indices where rdb$index_name = ?");
    for (const char* name : {"UX_DELICAD_CODIGO", "UX_PRODUTOS_CODIGO"})
        l.run(S("drop index %1").arg(S(name)));
    l.run(S("insert into DELICAD (ID, CODIGO, NOME) values (GEN_ID(DELICAD,1), 3, 'JOAO')"));
    l.run(S("insert into DELICAD (ID, CODIGO, NOME) values (GEN_ID(DELICAD,1), 3, 'JOSE')"));
    seeds::addProduct(l, S("000001"), S("CERVEJA"), seeds::D("8"), seeds::D("4"));
    seeds::addProduct(l, S("000001"), S("CERVEJA LATA"), seeds::D("8"), seeds::D("4"));

    SchemaUpgrade upgrade(l);
    EXPECT_NO_THROW(upgrade.run());
    EXPECT_EQ(count(l, index, {S("UX_DELICAD_CODIGO")}), 0);
    EXPECT_EQ(count(l, index, {S("UX_PRODUTOS_CODIGO")}), 0);
    // Without the key the look inside the action still refuses a code in use.
    EXPECT_EQ(refusalOf([&] { DeliveryMen(l).save(S("3"), S("NOVO"), S(""), S(""), S(""), S(""), true); }),
              deliverytext::men::codeTaken);
    EXPECT_EQ(refusalOf([&] { kits::KitRegister(l).create(S("000001")); }), kits::text::codeTaken);
    EXPECT_FALSE(ProductStore(l).insertNew(S("000001")));
    EXPECT_EQ(count(l, S("select count(*) from DELICAD where CODIGO = 3")), 2);
    EXPECT_EQ(count(l, S("select count(*) from PRODUTOS where CODIGO = '000001'")), 2);

    // Once the extra rows are gone, the next start adds the keys.
    l.run(S("delete from DELICAD where NOME = 'JOSE'"));
    l.run(S("delete from PRODUTOS where NOME = 'CERVEJA LATA'"));
    SchemaUpgrade again(l);
    again.run();
    EXPECT_EQ(count(l, index, {S("UX_DELICAD_CODIGO")}), 1);
    EXPECT_EQ(count(l, index, {S("UX_PRODUTOS_CODIGO")}), 1);
    EXPECT_THROW(l.run(S("insert into DELICAD (ID, CODIGO, NOME) values (GEN_ID(DELICAD,1), 3, 'X')")), DbError);
}

TEST(NewRecords, OnAnOlderDatabaseWithTwoRowsUnderOneCodeEveryRegisterStillRefusesANewOne)
{
    // A database whose registers already hold two rows under each code: the start-up
    // upgrade cannot make the unique keys, and the look inside the action guards.
    TestStation st;
    ScriptedDialogs d;
    TLogon& l = st.logon();
    for (const char* key : {"UX_PRODUTOS_CODIGO", "UX_DELICAD_CODIGO", "UX_CLIENTES_CODIGO", "UX_VENDEDOR_CODIGO",
                            "UX_TIPOS_CODIGO", "UX_CENTROCUSTO_CODIGO", "UX_FORNECEDOR_CODIGO"})
        l.run(S("drop index %1").arg(S(key)));
    // Each window begins its new record before the other station's rows come.
    std::vector<Write> writes;
    for (const NewRecord& r : registersOfNewRecords())
        writes.push_back(r.begin(l, "NOVO", d));
    for (const NewRecord& r : registersOfNewRecords())
        for (const char* tag : {"UM", "DOIS"})
            l.run(r.moreSql, {S(tag)});
    SchemaUpgrade upgrade(l);
    EXPECT_NO_THROW(upgrade.run());
    EXPECT_FALSE(upgrade.executed().join(QLatin1Char('\n')).contains(S("UNIQUE")))
        << upgrade.executed().join(QLatin1Char('\n')).toStdString();
    for (size_t i = 0; i < writes.size(); ++i) {
        const NewRecord& r = registersOfNewRecords()[i];
        SCOPED_TRACE(r.name);
        EXPECT_EQ(refusalOf(writes[i]), r.takenMessage);
        EXPECT_EQ(count(l, r.countSql), 2);
    }
}

TEST(NewRecords, OnAnOlderDatabaseATableAndATelephoneOpenedAtOnceByTwoStationsAreOne)
{
    // Without the unique keys on a tab's key and on a delivery order's telephone, two
    // stations opening the same table, or starting the same telephone's order, at
    // one instant take turns: the later one finds the row of the earlier.
    TestStation older;
    asAnOlderDatabaseWithDuplicates(older.logon());
    older.logon().close();
    std::vector<QString> databases{older.databasePath()};
    if (!TestServer::address().isEmpty())
        databases.push_back(TestServer::copyOfFile(older.databasePath(), S("abrirjuntas")));
    for (const QString& db : databases) {
        SCOPED_TRACE(db.toStdString());
        auto a = attachStation(db, 5), b = attachStation(db, 5);
        for (int round = 0; round < 5; ++round) {
            const QString tab = S("00007%1").arg(round);
            std::vector<TabOpening::Outcome> opened(2);
            std::vector<DeliveryOrders::Started> started(2);
            const qint64 phone = 555000 + round;
            atOnce(
                [&] {
                    opened[0] = TabOpening(*a).open(tab);
                    started[0] = DeliveryOrders(*a).start(phone, QDateTime::currentDateTime());
                },
                [&] {
                    opened[1] = TabOpening(*b).open(tab);
                    started[1] = DeliveryOrders(*b).start(phone, QDateTime::currentDateTime());
                });
            EXPECT_EQ(count(*a, S("select count(*) from CABMESA where MESA = ?"), {tab}), 1);
            EXPECT_EQ(std::count(opened.begin(), opened.end(), TabOpening::Outcome::Created), 1);
            EXPECT_EQ(count(*a, S("select count(*) from DELIVERE where FONE = ?"), {QString::number(phone)}), 1);
            EXPECT_EQ(started[0].orderId, started[1].orderId);
            EXPECT_EQ(int(started[0].created) + int(started[1].created), 1);
        }
    }
}

TEST(NewRecords, OnAnOlderDatabaseEveryWindowThatAddsACustomerByTelephoneAddsOne)
{
    // Most older installations hold a customer twice under one telephone and no
    // telephone twice among the open orders: the customers' unique key is missing, the
    // orders' one is there. One station adds the telephone's customer and has not
    // committed yet when another adds the same telephone by another window (the
    // customer register, the single-screen order, the delivery desk): the later one
    // waits, and finds the first one's customer.
    TestStation older;
    TLogon& o = older.logon();
    for (const schema::Index& i : schema::indexes())
        if (i.unique)
            o.run(S("drop index %1").arg(S(i.name)));
    for (const char* name : {"UM", "DOIS"})
        o.run(S("insert into CLIENTES (CODIGO, NOME) values (40, ?)"), {S(name)});
    SchemaUpgrade(o).run();
    ASSERT_FALSE(newrecord::hasUniqueKey(o, S("CLIENTES"), S("CODIGO")));
    ASSERT_TRUE(newrecord::hasUniqueKey(o, S("DELIVERE"), S("FONE")));
    o.close();
    std::vector<QString> databases{older.databasePath()};
    if (!TestServer::address().isEmpty())
        databases.push_back(TestServer::copyOfFile(older.databasePath(), S("clientefone")));

    using Adds = std::function<void(TLogon&, qint64 phone)>;
    const std::vector<std::pair<const char*, Adds>> windows = {
        {"customer register",
         [](TLogon& l, qint64 phone) {
             Customer c;
             c.values[S("CODIGO")] = QString::number(phone);
             c.values[S("NOME")] = S("CADASTRO");
             try {
                 CustomerRegister(l).save(c);
             } catch (const EntryError&) {
                 // refused: the telephone's customer is there
             }
         }},
        {"single-screen order", [](TLogon& l, qint64 phone) { SingleOrders(l).customer(phone); }},
        {"delivery desk", [](TLogon& l, qint64 phone) { DeliveryOrders(l).start(phone, QDateTime::currentDateTime()); }},
    };
    for (const QString& db : databases) {
        SCOPED_TRACE(db.toStdString());
        auto a = attachStation(db, 5), b = attachStation(db, 5);
        qint64 phone = 5551200;
        for (const auto& [firstName, first] : windows)
            for (const auto& [laterName, later] : windows) {
                if (std::string(firstName) == laterName)
                    continue;
                SCOPED_TRACE(std::string(firstName) + " then " + laterName);
                ++phone;
                std::atomic<bool> added{false}, laterGoing{false};
                std::thread one([&] {
                    a->action([&] {
                        first(*a, phone);
                        added = true;
                        while (!laterGoing)
                            std::this_thread::yield();
                        // the later station is looking now, before this one commits
                        std::this_thread::sleep_for(std::chrono::milliseconds(400));
                    });
                });
                while (!added)
                    std::this_thread::yield();
                std::thread two([&] {
                    laterGoing = true;
                    later(*b, phone);
                });
                one.join();
                two.join();
                EXPECT_EQ(count(*a, S("select count(*) from CLIENTES where CODIGO = ?"), {phone}), 1);
            }
    }
}
