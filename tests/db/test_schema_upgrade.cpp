// The start-up upgrade on new and older databases.
#include "ConnectionRelay.h"
#include "OlderDatabase.h"
#include "StationPair.h"
#include "TestStation.h"
#include "upkeep/CopyRestore.h"
#include "upkeep/DatabaseCopy.h"
#include "db/LedgerTotals.h"
#include "db/Schema.h"
#include "upkeep/SchemaUpgrade.h"
#include "shell/Startup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

namespace {

// Catalogue of the connected database: "TABLE.COLUMN" -> byte length.
std::map<QString, int> columnsOf(TLogon& logon)
{
    std::map<QString, int> cols;
    RowSet q = logon.run(QStringLiteral(
        "SELECT TRIM(r.RDB$RELATION_NAME), TRIM(r.RDB$FIELD_NAME), f.RDB$FIELD_LENGTH FROM RDB$RELATION_FIELDS r "
        "JOIN RDB$FIELDS f ON r.RDB$FIELD_SOURCE = f.RDB$FIELD_NAME WHERE COALESCE(r.RDB$SYSTEM_FLAG,0) = 0"));
    while (q.next())
        cols[q.value(0).toString() + QLatin1Char('.') + q.value(1).toString()] = q.value(2).toInt();
    return cols;
}

// Replaces the station's database by an older one.
void useOlderDatabase(TestStation& st, const QStringList& presentUpgradeTables = {})
{
    st.logon().close();
    QFile::remove(st.databasePath());
    createOlderDatabase(st.databasePath(), presentUpgradeTables);
    ASSERT_TRUE(st.logon().connectTo(st.databasePath())) << st.logon().lastError().toStdString();
}

// A column's type as the catalogue holds it: "16 18,2 @2" (INT64, precision 18,
// two places, third column); empty when there is no such column.
QString typeIn(TLogon& l, const char* table, const char* column)
{
    RowSet r = l.run(QStringLiteral(
        "SELECT f.RDB$FIELD_TYPE, f.RDB$FIELD_SCALE, f.RDB$FIELD_PRECISION, r.RDB$FIELD_POSITION FROM RDB$RELATION_FIELDS r "
        "JOIN RDB$FIELDS f ON r.RDB$FIELD_SOURCE = f.RDB$FIELD_NAME WHERE r.RDB$RELATION_NAME = ? AND r.RDB$FIELD_NAME = ?"),
        {QString::fromLatin1(table), QString::fromLatin1(column)});
    return r.next() ? QStringLiteral("%1 %2,%3 @%4").arg(r.integer(u"RDB$FIELD_TYPE")).arg(r.integer(u"RDB$FIELD_PRECISION"))
                          .arg(-r.integer(u"RDB$FIELD_SCALE")).arg(r.integer(u"RDB$FIELD_POSITION"))
                    : QString();
}

qsizetype indexOf(const QStringList& list, const QString& prefix)
{
    for (qsizetype i = 0; i < list.size(); ++i)
        if (list.at(i).startsWith(prefix, Qt::CaseInsensitive))
            return i;
    return -1;
}

} // namespace

TEST(SchemaUpgrade, NewDatabaseNeedsNothingAndPaysOneCatalogueRead)
{
    TestStation st;
    const auto before = columnsOf(st.logon());
    SchemaUpgrade u(st.logon());
    u.run();
    EXPECT_TRUE(u.executed().isEmpty()) << u.executed().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(u.catalogueReads(), 1);
    EXPECT_TRUE(u.copyMade().isEmpty());
    EXPECT_EQ(columnsOf(st.logon()), before);

    // The version before the upgrade's marks left its totals unmarked: they are filled
    // once, which changes no structure, so no copy is made.
    st.logon().run(QStringLiteral("INSERT INTO PRODUTOS (ID, CODIGO, NOME) VALUES (1, '000001', 'CERVEJA')"));
    st.logon().run(QStringLiteral("DELETE FROM DIARIOACOES WHERE CHAVE STARTING WITH 'ATUALIZACAO TOTAIS'"));
    SchemaUpgrade unmarked(st.logon());
    unmarked.run();
    EXPECT_TRUE(unmarked.executed().isEmpty()) << unmarked.executed().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(unmarked.copyMade().isEmpty());
    EXPECT_EQ(st.count(QStringLiteral("SELECT COUNT(*) FROM DIARIOACOES WHERE CHAVE = 'ATUALIZACAO TOTAIS FEITO'")), 1);
    EXPECT_EQ(columnsOf(st.logon()), before);
}

TEST(SchemaUpgrade, OlderDatabaseReachesTheFullSchemaInOneStartInTheStationsOrder)
{
    TestStation st;
    const auto full = columnsOf(st.logon());
    useOlderDatabase(st);
    st.logon().run(QStringLiteral("INSERT INTO PRODUTOS (ID, CODIGO, NOME) VALUES (1, NULL, 'SEM CODIGO')"));
    st.logon().run(QStringLiteral("INSERT INTO PRODUTOS (ID, CODIGO, NOME) VALUES (2, '000001', 'COM CODIGO')"));
    st.logon().run(QStringLiteral("INSERT INTO CLIENTES (CODIGO, NOME) VALUES (NULL, 'SEM CODIGO')"));

    SchemaUpgrade u(st.logon());
    u.run();
    const QStringList& s = u.executed();

    // Everything the full schema has, every widening at its final width, in one start.
    const auto upgraded = columnsOf(st.logon());
    QStringList missing;
    for (const auto& [column, length] : full) {
        if (!upgraded.count(column))
            missing << column;
        else
            EXPECT_EQ(upgraded.at(column), length) << column.toStdString();
    }
    EXPECT_TRUE(missing.isEmpty()) << missing.join(QLatin1Char(' ')).toStdString();

    // The stations' order: item-key table, widenings, delivery tables with their
    // keys, generators and triggers, added columns, later tables, then what waited.
    const qsizetype acombalcao = indexOf(s, QStringLiteral("CREATE TABLE ACOMBALCAO"));
    const qsizetype firstWidening = indexOf(s, QStringLiteral("ALTER TABLE MESA ALTER NOMEP"));
    const qsizetype lastWidening = indexOf(s, QStringLiteral("ALTER TABLE ESTFIC ALTER HISTORICO"));
    const qsizetype acompdeli = indexOf(s, QStringLiteral("CREATE TABLE ACOMPDELI"));
    const qsizetype deliitem = indexOf(s, QStringLiteral("CREATE TABLE DELIITEM"));
    const qsizetype firstAdd = indexOf(s, QStringLiteral("ALTER TABLE ACOMPMESA ADD COD"));
    const qsizetype centro = indexOf(s, QStringLiteral("CREATE TABLE CENTROCUSTO"));
    const qsizetype cozinha = indexOf(s, QStringLiteral("CREATE TABLE COZINHA2"));
    const qsizetype despesa = indexOf(s, QStringLiteral("CREATE TABLE DESPESA"));
    const qsizetype excluidos = indexOf(s, QStringLiteral("CREATE TABLE EXCLUIDOS"));
    const qsizetype genero = indexOf(s, QStringLiteral("CREATE TABLE GENERO"));
    const qsizetype exclusao = indexOf(s, QStringLiteral("CREATE TABLE EXCLUSAO"));
    const qsizetype cozinhaAdd = indexOf(s, QStringLiteral("ALTER TABLE COZINHA2 ADD IDMESA"));
    const qsizetype cozinhaWide = indexOf(s, QStringLiteral("ALTER TABLE COZINHA2 ALTER PRODUTO TYPE VARCHAR(120)"));
    const qsizetype deliWide = indexOf(s, QStringLiteral("ALTER TABLE DELIITEM ALTER NOME TYPE VARCHAR(160)"));
    for (qsizetype i : {acombalcao, firstWidening, lastWidening, acompdeli, deliitem, firstAdd, centro, cozinha,
                        despesa, excluidos, genero, exclusao, cozinhaAdd, cozinhaWide, deliWide})
        ASSERT_GE(i, 0) << s.join(QLatin1Char('\n')).toStdString();
    EXPECT_LT(acombalcao, firstWidening);
    EXPECT_LT(lastWidening, acompdeli);
    EXPECT_LT(acompdeli, deliitem);
    EXPECT_LT(deliitem, firstAdd);
    EXPECT_LT(firstAdd, centro);
    EXPECT_LT(centro, cozinha);
    EXPECT_LT(cozinha, despesa);
    EXPECT_LT(despesa, excluidos);
    EXPECT_LT(excluidos, genero);
    EXPECT_LT(genero, exclusao);
    EXPECT_LT(despesa, cozinhaWide);
    EXPECT_LT(cozinhaWide, cozinhaAdd);
    EXPECT_EQ(s.at(acompdeli + 1), QStringLiteral("ALTER TABLE ACOMPDELI ADD PRIMARY KEY (ID)"));
    EXPECT_EQ(s.at(acompdeli + 2), QStringLiteral("CREATE GENERATOR ACOMPDELI"));
    EXPECT_TRUE(s.at(acompdeli + 3).startsWith(QLatin1String("CREATE TRIGGER ACOMPDELI FOR ACOMPDELI")));

    // The lookups' indexes come last, every one of them, the later tables' included;
    // the unique keys' stand-ins are not needed where the keys could be made.
    const qsizetype firstIndex = indexOf(s, QStringLiteral("CREATE UNIQUE INDEX UX_CABMESA_MESA"));
    ASSERT_GE(firstIndex, 0);
    EXPECT_LT(cozinhaAdd, firstIndex);
    for (const schema::Index& i : schema::indexes())
        EXPECT_EQ(st.count(QStringLiteral("SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$INDEX_NAME = ?"),
                           {QString::fromLatin1(i.name)}), 1) << i.name;
    for (const schema::StandIn& i : schema::standInIndexes())
        EXPECT_EQ(st.count(QStringLiteral("SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$INDEX_NAME = ?"),
                           {QString::fromLatin1(i.index.name)}), 0) << i.index.name;

    // Null-code rows are gone, the rest stays.
    EXPECT_EQ(st.count(QStringLiteral("SELECT COUNT(*) FROM PRODUTOS")), 1);
    EXPECT_EQ(st.count(QStringLiteral("SELECT COUNT(*) FROM CLIENTES WHERE CODIGO IS NULL")), 0);

    // The triggers the upgrade made replace whatever ID the writer gives.
    st.logon().run(QStringLiteral("INSERT INTO COZINHA2 (ID, MESA) VALUES (999, '000001')"));
    EXPECT_EQ(st.count(QStringLiteral("SELECT ID FROM COZINHA2")), 1);

    // The delivery settlements come whole with their generator, the money exact.
    const qsizetype delific = indexOf(s, QStringLiteral("CREATE TABLE DELIFIC"));
    ASSERT_GE(delific, 0);
    EXPECT_EQ(s.at(delific + 1), QStringLiteral("CREATE GENERATOR DELIFIC"));
    EXPECT_EQ(st.count(QStringLiteral("SELECT f.RDB$FIELD_TYPE * 100 - f.RDB$FIELD_SCALE FROM RDB$RELATION_FIELDS r "
                                      "JOIN RDB$FIELDS f ON r.RDB$FIELD_SOURCE = f.RDB$FIELD_NAME "
                                      "WHERE r.RDB$RELATION_NAME = 'DELIFIC' AND r.RDB$FIELD_NAME = 'COMISSAO'")),
              1602);   // INT64 scaled by two decimals
    st.logon().run(QStringLiteral("INSERT INTO DELIFIC (ID, CODIGO, VALORENTREGA) VALUES (GEN_ID(DELIFIC,1), 3, 150000.01)"));
    EXPECT_EQ(decimalOf(st.logon().scalar(QStringLiteral("SELECT VALORENTREGA FROM DELIFIC"))),
              Decimal::fromCents(15000001));

    // The next start finds nothing to do.
    SchemaUpgrade again(st.logon());
    again.run();
    EXPECT_TRUE(again.executed().isEmpty()) << again.executed().join(QLatin1Char('\n')).toStdString();
}

TEST(SchemaUpgrade, WiderColumnsStayAndMissingOnesAreLeftAlone)
{
    TestStation st;
    useOlderDatabase(st, {QStringLiteral("DELIPED")});
    st.logon().run(QStringLiteral("ALTER TABLE FATURA ALTER CLIENTE TYPE VARCHAR(50)"));
    startup::bringDatabaseUpToDate(st.logon());
    const auto cols = columnsOf(st.logon());
    EXPECT_EQ(cols.at(QStringLiteral("FATURA.CLIENTE")), 50);
    EXPECT_EQ(cols.at(QStringLiteral("DELIPED.FP3")), 4);     // an existing upgrade table gets its columns
}

TEST(SchemaUpgrade, StationsStartingTogetherTakeTurnsAndMakeOneCopyBetweenThem)
{
    // Three stations start at one instant on an older database that holds data: one
    // makes the copy and the changes, the others wait for its turn and find nothing
    // left; on the station's file and on the server.
    TestStation st;
    std::vector<QString> databases{st.databasePath()};
    if (!TestServer::address().isEmpty())
        databases.push_back(TestServer::address() + QStringLiteral(":") + TestServer::newPath(QStringLiteral("juntas")));
    for (const QString& db : databases) {
        SCOPED_TRACE(db.toStdString());
        if (db == st.databasePath()) {
            useOlderDatabase(st);
            st.logon().close();
        } else {
            createOlderDatabase(db);
        }
        {
            auto seed = attachStation(db);
            seed->run(QStringLiteral("INSERT INTO SANGRIA (ID, VALOR) VALUES (1, ?)"), {*Decimal::parseSql(u"12.34")});
            for (const char* out : {"2", "0.5"})
                seed->run(QStringLiteral("INSERT INTO ESTFIC (ID, CODIGO, DATA, ENTRADA, SAIDA, VALOR) "
                                         "VALUES (GEN_ID(ESTFIC,1), '000001', CURRENT_DATE, 10, ?, 4)"),
                          {*Decimal::parseSql(QString::fromLatin1(out))});
        }
        std::vector<std::unique_ptr<TLogon>> stations;
        std::vector<std::unique_ptr<SchemaUpgrade>> upgrades;
        for (int i = 0; i < 3; ++i) {
            stations.push_back(attachStation(db, 5));
            // attached a moment before: as the program marks its attachment first thing
            SchemaUpgrade::markStarting(*stations.back(), true);
            upgrades.push_back(std::make_unique<SchemaUpgrade>(*stations.back()));
        }
        std::atomic<int> failed{0};
        atOnce([&] { try { upgrades[0]->run(); } catch (...) { ++failed; } },
               [&] {
                   std::thread third([&] { try { upgrades[2]->run(); } catch (...) { ++failed; } });
                   try { upgrades[1]->run(); } catch (...) { ++failed; }
                   third.join();
               });
        EXPECT_EQ(failed, 0);
        int copies = 0, changed = 0;
        for (const auto& u : upgrades) {
            copies += u->copyMade().isEmpty() ? 0 : 1;
            changed += u->executed().isEmpty() ? 0 : 1;
        }
        EXPECT_EQ(copies, 1);
        EXPECT_EQ(changed, 1);

        for (const auto& u : upgrades)
            if (!u->copyMade().isEmpty()) {
                EXPECT_TRUE(QFile::exists(u->copyMade())) << u->copyMade().toStdString();
                EXPECT_TRUE(u->copyMade().endsWith(QLatin1String(".fbk")));
            }
        // The stations waiting were only starting: the first one changed what needs no
        // other station at work too, the values exact.
        EXPECT_EQ(decimalOf(stations[0]->scalar(QStringLiteral("SELECT VALOR FROM SANGRIA"))), *Decimal::parseSql(u"12.34"));
        EXPECT_TRUE(typeIn(*stations[0], "SANGRIA", "VALOR").startsWith(QLatin1String("16 18,2")));
        EXPECT_TRUE(ledgertotals::differences(*stations[0]).empty());
        SchemaUpgrade again(*stations[0]);
        again.run();
        EXPECT_TRUE(again.executed().isEmpty()) << again.executed().join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(again.copyMade().isEmpty());
    }
}

TEST(SchemaUpgrade, OnDemandTableIsCreatedOnce)
{
    TestStation st;
    st.logon().run(QStringLiteral("DROP TABLE EXCLUIDOS"));
    EXPECT_TRUE(SchemaUpgrade::ensureOnDemandTable(st.logon(), QStringLiteral("EXCLUIDOS")));
    EXPECT_TRUE(SchemaUpgrade::ensureOnDemandTable(st.logon(), QStringLiteral("EXCLUIDOS")));
    EXPECT_EQ(st.count(QStringLiteral("SELECT COUNT(*) FROM EXCLUIDOS")), 0);
}

TEST(SchemaUpgrade, AmountsAndQuantitiesHeldAsFloatBecomeExactRoundedOnce)
{
    TestStation st;
    // The stations' own upgrade created CAIXA and DELIITEM with FLOAT columns, and
    // added DELIVERE.TROCO as FLOAT.
    useOlderDatabase(st, {QStringLiteral("CAIXA"), QStringLiteral("DELIITEM")});
    TLogon& l = st.logon();
    l.run(QStringLiteral("ALTER TABLE DELIVERE ADD TROCO FLOAT"));
    struct Case { const char* written; const char* exact; };
    const Case amounts[] = {
        {"1234.56", "1234.56"}, {"0.1", "0.1"}, {"131071.99", "131071.99"}, {"-35", "-35"},
        {"2.675", "2.68"},       // written with three decimals: the decimal it stands for, rounded once
        {"-10.005", "-10.01"},
        // FLOAT holds cents exactly only below 131,072: this one was stored as 150000.015625,
        // which 150000.02 stands for as well; it is rounded from what was stored
        {"150000.01", "150000.02"},
    };
    int id = 0;
    for (const Case& c : amounts) {
        ++id;
        const Decimal v = *Decimal::parseSql(QString::fromLatin1(c.written));
        l.run(QStringLiteral("INSERT INTO SANGRIA (ID, CAIXA, VALOR, DC, HISTORICO, TERMINAL) VALUES (?, 1, ?, '1', 'S', 2)"), {id, v});
        l.run(QStringLiteral("INSERT INTO CAIXA (ID, DEBITO, CREDITO) VALUES (?, ?, ?)"), {id, v, -v});
        l.run(QStringLiteral("INSERT INTO DELIVERE (ID, TROCO) VALUES (?, ?)"), {id, v});
    }
    l.run(QStringLiteral("INSERT INTO SANGRIA (ID, CAIXA) VALUES (99, 1)"));   // no amount at all
    l.run(QStringLiteral("INSERT INTO DELIITEM (ID, QUANT, VALOR) VALUES (1, ?, ?)"),
          {*Decimal::parseSql(u"0.347"), *Decimal::parseSql(u"29.9")});
    l.run(QStringLiteral("UPDATE PRODUTOS SET VGRANDE = 1"));

    SchemaUpgrade u(l);
    u.run();

    // The columns are exact, in their places.
    const auto typeOf = [&](const char* table, const char* column) { return typeIn(l, table, column); };
    EXPECT_EQ(typeOf("SANGRIA", "VALOR"), QStringLiteral("16 18,2 @2"));
    EXPECT_EQ(typeOf("CAIXA", "DEBITO"), QStringLiteral("16 18,2 @3"));
    EXPECT_EQ(typeOf("CAIXA", "CREDITO"), QStringLiteral("16 18,2 @4"));
    EXPECT_EQ(typeOf("DELIITEM", "QUANT"), QStringLiteral("16 15,3 @5"));
    EXPECT_TRUE(typeOf("DELIVERE", "TROCO").startsWith(QLatin1String("16 18,2")));
    EXPECT_TRUE(typeOf("PRODUTOS", "VGRANDE").startsWith(QLatin1String("16 18,2")));
    EXPECT_TRUE(typeOf("CLIENTES", "FIDELIDADE").startsWith(QLatin1String("10 ")));   // points stay FLOAT
    EXPECT_TRUE(typeOf("SANGRIA", "VALOR_EXATO").isEmpty());

    // Every value rounded once to the cent, the rest of each row as it was.
    id = 0;
    for (const Case& c : amounts) {
        ++id;
        SCOPED_TRACE(c.written);
        const Decimal exact = *Decimal::parseSql(QString::fromLatin1(c.exact));
        RowSet s = l.run(QStringLiteral("SELECT CAIXA, VALOR, DC, HISTORICO, TERMINAL FROM SANGRIA WHERE ID = ?"), {id});
        ASSERT_TRUE(s.next());
        EXPECT_EQ(s.decimal(u"VALOR"), exact);
        EXPECT_EQ(s.text(u"HISTORICO"), QStringLiteral("S"));
        EXPECT_EQ(s.integer(u"TERMINAL"), 2);
        EXPECT_EQ(decimalOf(l.scalar(QStringLiteral("SELECT DEBITO FROM CAIXA WHERE ID = ?"), {id})), exact);
        EXPECT_EQ(decimalOf(l.scalar(QStringLiteral("SELECT CREDITO FROM CAIXA WHERE ID = ?"), {id})), -exact);
        EXPECT_EQ(decimalOf(l.scalar(QStringLiteral("SELECT TROCO FROM DELIVERE WHERE ID = ?"), {id})), exact);
    }
    EXPECT_TRUE(l.scalar(QStringLiteral("SELECT VALOR FROM SANGRIA WHERE ID = 99")).isNull());
    EXPECT_EQ(decimalOf(l.scalar(QStringLiteral("SELECT QUANT FROM DELIITEM"))), *Decimal::parseSql(u"0.347"));
    EXPECT_EQ(decimalOf(l.scalar(QStringLiteral("SELECT VALOR FROM DELIITEM"))), *Decimal::parseSql(u"29.9"));

    // From now on an amount reads back as written.
    l.run(QStringLiteral("UPDATE SANGRIA SET VALOR = ? WHERE ID = 7"), {*Decimal::parseSql(u"150000.01")});
    EXPECT_EQ(decimalOf(l.scalar(QStringLiteral("SELECT VALOR FROM SANGRIA WHERE ID = 7"))), *Decimal::parseSql(u"150000.01"));

    // The next start finds nothing to do.
    SchemaUpgrade again(l);
    again.run();
    EXPECT_TRUE(again.executed().isEmpty()) << again.executed().join(QLatin1Char('\n')).toStdString();
}

// The unit costs an older database keeps with three places take six in place (an
// order's 0,99 with IPI 7 % is 1,0593), their values as they were; the markup
// percentage the stations added as FLOAT becomes exact.
TEST(SchemaUpgrade, UnitCostsTakeSixPlacesAndTheMarkupPercentageBecomesExact)
{
    TestStation st;
    useOlderDatabase(st);
    TLogon& l = st.logon();
    l.run(QStringLiteral("ALTER TABLE EMPRESA ADD CONTABIL FLOAT"));
    l.run(QStringLiteral("INSERT INTO EMPRESA (EMPRESA, CONTABIL) VALUES ('BAR DO ZE', 12.5)"));
    l.run(QStringLiteral("INSERT INTO PRODUTOS (ID, CODIGO, NOME, CUSTO, MEDIO, VALOR) VALUES (1, '000001', 'CERVEJA', ?, ?, ?)"),
          {*Decimal::parseSql(u"1.059"), *Decimal::parseSql(u"123456789012.345"), *Decimal::parseSql(u"8.5")});
    l.run(QStringLiteral("INSERT INTO ESTFIC (ID, CODIGO, ENTRADA, VALOR) VALUES (1, '000001', 1000, ?)"),
          {*Decimal::parseSql(u"2.725")});
    const QString custoBefore = typeIn(l, "PRODUTOS", "CUSTO");
    EXPECT_TRUE(custoBefore.startsWith(QLatin1String("16 15,3"))) << custoBefore.toStdString();

    SchemaUpgrade u(l);
    u.run();
    for (const auto& [table, column] : {std::pair{"PRODUTOS", "CUSTO"}, {"PRODUTOS", "MEDIO"}, {"ESTFIC", "VALOR"}}) {
        SCOPED_TRACE(std::string(table) + "." + column);
        EXPECT_TRUE(u.executed().contains(QStringLiteral("ALTER TABLE %1 ALTER %2 TYPE NUMERIC(18,6)")
                                              .arg(QLatin1String(table), QLatin1String(column))));
        EXPECT_TRUE(typeIn(l, table, column).startsWith(QLatin1String("16 18,6")));
    }
    EXPECT_EQ(typeIn(l, "PRODUTOS", "CUSTO").section(u'@', 1), custoBefore.section(u'@', 1));   // in its place
    EXPECT_TRUE(typeIn(l, "PRODUTOS", "VALOR").startsWith(QLatin1String("16 15,3")));          // a price keeps its three
    EXPECT_TRUE(typeIn(l, "EMPRESA", "CONTABIL").startsWith(QLatin1String("16 18,2")));
    EXPECT_EQ(decimalOf(l.scalar(QStringLiteral("SELECT CUSTO FROM PRODUTOS"))), *Decimal::parseSql(u"1.059"));
    EXPECT_EQ(decimalOf(l.scalar(QStringLiteral("SELECT MEDIO FROM PRODUTOS"))), *Decimal::parseSql(u"123456789012.345"));
    EXPECT_EQ(decimalOf(l.scalar(QStringLiteral("SELECT VALOR FROM ESTFIC"))), *Decimal::parseSql(u"2.725"));
    EXPECT_EQ(decimalOf(l.scalar(QStringLiteral("SELECT CONTABIL FROM EMPRESA"))), *Decimal::parseSql(u"12.5"));

    // From now on a unit cost reads back with its places.
    l.run(QStringLiteral("UPDATE PRODUTOS SET CUSTO = ?"), {*Decimal::parseSql(u"1.0593")});
    EXPECT_EQ(decimalOf(l.scalar(QStringLiteral("SELECT CUSTO FROM PRODUTOS"))), *Decimal::parseSql(u"1.0593"));

    SchemaUpgrade again(l);
    again.run();
    EXPECT_TRUE(again.executed().isEmpty()) << again.executed().join(QLatin1Char('\n')).toStdString();
}

TEST(SchemaUpgrade, AConversionCutShortFinishesAtTheNextStart)
{
    // A start ended after the exact copy of a column was added: the next one copies,
    // drops and renames, and no value is lost.
    TestStation st;
    useOlderDatabase(st);
    TLogon& l = st.logon();
    l.run(QStringLiteral("INSERT INTO SANGRIA (ID, VALOR) VALUES (1, ?)"), {*Decimal::parseSql(u"12.34")});
    l.run(QStringLiteral("ALTER TABLE SANGRIA ADD VALOR_EXATO NUMERIC(18,2)"));
    SchemaUpgrade u(l);
    u.run();
    EXPECT_EQ(decimalOf(l.scalar(QStringLiteral("SELECT VALOR FROM SANGRIA"))), *Decimal::parseSql(u"12.34"));
    EXPECT_EQ(st.count(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = 'SANGRIA' "
                                      "AND RDB$FIELD_NAME = 'VALOR_EXATO'")), 0);
    // A copy a station that lost the race left beside the exact column goes too.
    l.run(QStringLiteral("ALTER TABLE SANGRIA ADD VALOR_EXATO NUMERIC(18,2)"));
    SchemaUpgrade next(l);
    next.run();
    EXPECT_EQ(next.executed(), QStringList{QStringLiteral("ALTER TABLE SANGRIA DROP VALOR_EXATO")});
    EXPECT_EQ(decimalOf(l.scalar(QStringLiteral("SELECT VALOR FROM SANGRIA"))), *Decimal::parseSql(u"12.34"));
}

namespace {

bool hasIndex(TestStation& st, const char* name)
{
    return st.count(QStringLiteral("SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$INDEX_NAME = ?"),
                    {QString::fromLatin1(name)}) == 1;
}

} // namespace

TEST(SchemaUpgrade, IndexesNoLookupNeedsAreDroppedAndTheLookupsKeepAnIndex)
{
    // A database made by the version that kept two indexes on each of these columns,
    // the items' and extras' kitchen keys indexed, and the extras by item not.
    TestStation st;
    for (const char* sql : {"DROP INDEX IX_ACOMPMESA_CODIGO",
                            "CREATE INDEX IX_CABMESA_MESA ON CABMESA (MESA)",
                            "CREATE INDEX IX_MESA_IDMESA ON MESA (IDMESA)",
                            "CREATE INDEX IX_ACOMPMESA_IDMESA ON ACOMPMESA (IDMESA)",
                            "CREATE INDEX IX_PRODUTOS_CODIGO ON PRODUTOS (CODIGO)",
                            "CREATE INDEX IX_PAGARQ_DUPLICATA ON PAGARQ (DUPLICATA)",
                            "CREATE INDEX IX_DELIVERE_FONE ON DELIVERE (FONE)"})
        st.logon().run(QString::fromLatin1(sql));

    SchemaUpgrade u(st.logon());
    u.run();
    EXPECT_EQ(u.executed(), (QStringList{QStringLiteral("CREATE INDEX IX_ACOMPMESA_CODIGO ON ACOMPMESA (CODIGO)"),
                                         QStringLiteral("DROP INDEX IX_MESA_IDMESA"),
                                         QStringLiteral("DROP INDEX IX_ACOMPMESA_IDMESA"),
                                         QStringLiteral("DROP INDEX IX_CABMESA_MESA"),
                                         QStringLiteral("DROP INDEX IX_PRODUTOS_CODIGO"),
                                         QStringLiteral("DROP INDEX IX_PAGARQ_DUPLICATA"),
                                         QStringLiteral("DROP INDEX IX_DELIVERE_FONE")}))
        << u.executed().join(QLatin1Char('\n')).toStdString();
    for (const char* gone : {"IX_MESA_IDMESA", "IX_ACOMPMESA_IDMESA", "IX_CABMESA_MESA", "IX_PRODUTOS_CODIGO",
                             "IX_PAGARQ_DUPLICATA", "IX_DELIVERE_FONE"})
        EXPECT_FALSE(hasIndex(st, gone)) << gone;

    // The lookups by those columns go through the unique keys; an item's extras by
    // their index.
    const std::pair<const char*, const char*> lookups[] = {
        {"select QUANT, PRODUTO from ACOMPMESA where CODIGO = ? order by ID", "IX_ACOMPMESA_CODIGO"},
        {"select VENDEDOR, CLIENTE, VALOR from CABMESA where MESA = ? with lock", "UX_CABMESA_MESA"},
        {"select ID, NOME, VALOR from PRODUTOS where CODIGO = ?", "UX_PRODUTOS_CODIGO"},
        {"select ID, VALOR from PAGARQ where DUPLICATA = ?", "UX_PAGARQ_DUPLICATA"},
        {"select ID, CLIENTE from DELIVERE where FONE = ?", "UX_DELIVERE_FONE"},
    };
    for (const auto& [sql, key] : lookups)
        EXPECT_TRUE(st.logon().planOf(QString::fromLatin1(sql)).contains(QLatin1String(key)))
            << sql << ": " << st.logon().planOf(QString::fromLatin1(sql)).toStdString();

    SchemaUpgrade again(st.logon());
    again.run();
    EXPECT_TRUE(again.executed().isEmpty()) << again.executed().join(QLatin1Char('\n')).toStdString();
}

TEST(SchemaUpgrade, TabsHeldTwiceUnderOneKeyAreFoundByAStandInUntilTheKeyCanBeMade)
{
    // A database made before the key, holding two open tabs under one key.
    TestStation st;
    st.logon().run(QStringLiteral("DROP INDEX UX_CABMESA_MESA"));
    for (int i = 0; i < 2; ++i)
        st.logon().run(QStringLiteral("INSERT INTO CABMESA (MESA, STATUS) VALUES ('000007', 1)"));

    SchemaUpgrade u(st.logon());
    u.run();
    EXPECT_FALSE(hasIndex(st, "UX_CABMESA_MESA"));
    EXPECT_TRUE(hasIndex(st, "IX_CABMESA_MESA"));
    EXPECT_TRUE(st.logon().planOf(QStringLiteral("select VALOR from CABMESA where MESA = ?")).contains(QLatin1String("IX_CABMESA_MESA")));
    SchemaUpgrade same(st.logon());
    same.run();
    EXPECT_TRUE(same.executed().isEmpty()) << same.executed().join(QLatin1Char('\n')).toStdString();

    // One of them closed: the next start makes the key and drops its stand-in.
    st.logon().run(QStringLiteral("DELETE FROM CABMESA WHERE ID = (SELECT MIN(ID) FROM CABMESA)"));
    SchemaUpgrade next(st.logon());
    next.run();
    EXPECT_TRUE(hasIndex(st, "UX_CABMESA_MESA"));
    EXPECT_FALSE(hasIndex(st, "IX_CABMESA_MESA"));
    EXPECT_EQ(next.executed(), (QStringList{QStringLiteral("CREATE UNIQUE INDEX UX_CABMESA_MESA ON CABMESA (MESA)"),
                                            QStringLiteral("DROP INDEX IX_CABMESA_MESA")}))
        << next.executed().join(QLatin1Char('\n')).toStdString();
}

TEST(SchemaUpgrade, RegistersHoldingTwoRowsUnderOneCodeAreFoundByAStandInUntilTheKeyCanBeMade)
{
    // A database made before the keys on the registers' codes, holding two customers,
    // staff members, groups and cost centres under one code each.
    struct Register {
        const char* key;
        const char* standIn;
        const char* table;
        const char* twice;   // a row under code 40, the name bound
    };
    const Register registers[] = {
        {"UX_CLIENTES_CODIGO", "IX_CLIENTES_CODIGO", "CLIENTES", "INSERT INTO CLIENTES (CODIGO, NOME) VALUES (40, ?)"},
        {"UX_VENDEDOR_CODIGO", "IX_VENDEDOR_CODIGO", "VENDEDOR", "INSERT INTO VENDEDOR (ID, CODIGO, NOME) VALUES (1, 40, ?)"},
        {"UX_TIPOS_CODIGO", "IX_TIPOS_CODIGO", "TIPOS",
         "INSERT INTO TIPOS (ID, CODIGO, NOME) VALUES (GEN_ID(OUTROS,1), 40, ?)"},
        {"UX_CENTROCUSTO_CODIGO", "IX_CENTROCUSTO_CODIGO", "CENTROCUSTO",
         "INSERT INTO CENTROCUSTO (ID, CODIGO, NOME) VALUES (GEN_ID(CENTROCUSTO,1), 40, ?)"},
    };
    TestStation st;
    TLogon& l = st.logon();
    for (const Register& r : registers) {
        l.run(QStringLiteral("DROP INDEX %1").arg(QLatin1String(r.key)));
        for (const char* name : {"PRIMEIRO", "SEGUNDO"})
            l.run(QString::fromLatin1(r.twice), {QString::fromLatin1(name)});
    }
    const auto lookup = [](const Register& r) {
        return QStringLiteral("select ID, NOME from %1 where CODIGO = ?").arg(QLatin1String(r.table));
    };

    SchemaUpgrade u(l);
    u.run();
    for (const Register& r : registers) {
        SCOPED_TRACE(r.table);
        EXPECT_FALSE(hasIndex(st, r.key));
        EXPECT_TRUE(hasIndex(st, r.standIn));
        EXPECT_TRUE(l.planOf(lookup(r)).contains(QLatin1String(r.standIn))) << l.planOf(lookup(r)).toStdString();
    }
    SchemaUpgrade same(l);
    same.run();
    EXPECT_TRUE(same.executed().isEmpty()) << same.executed().join(QLatin1Char('\n')).toStdString();

    // The second rows gone, the next start makes the keys and drops their stand-ins.
    for (const Register& r : registers)
        l.run(QStringLiteral("DELETE FROM %1 WHERE NOME = 'SEGUNDO'").arg(QLatin1String(r.table)));
    SchemaUpgrade next(l);
    next.run();
    QStringList expected;
    for (const Register& r : registers)
        expected << QStringLiteral("CREATE UNIQUE INDEX %1 ON %2 (CODIGO)").arg(QLatin1String(r.key), QLatin1String(r.table));
    for (const Register& r : registers)
        expected << QStringLiteral("DROP INDEX %1").arg(QLatin1String(r.standIn));
    EXPECT_EQ(next.executed(), expected) << next.executed().join(QLatin1Char('\n')).toStdString();
    for (const Register& r : registers) {
        SCOPED_TRACE(r.table);
        EXPECT_TRUE(hasIndex(st, r.key));
        EXPECT_FALSE(hasIndex(st, r.standIn));
        EXPECT_TRUE(l.planOf(lookup(r)).contains(QLatin1String(r.key))) << l.planOf(lookup(r)).toStdString();
        EXPECT_THROW(l.run(QString::fromLatin1(r.twice), {QStringLiteral("TERCEIRO")}), DbError);
    }
}

namespace {

QString restoreSql(const char* sql) { return QString::fromLatin1(sql); }

} // namespace

TEST(SchemaUpgrade, AStartThatCannotFinishSaysWhatFailedAndWhereTheCopyIsWhichTheInstallerPutsBack)
{
    // An older database holding data, where a table the upgrade makes cannot be made
    // (its name is a procedure's): the copy is made, the start stops and says so.
    TestStation st;
    for (const QString& db : newDatabaseNames(st, QStringLiteral("falha"))) {
        SCOPED_TRACE(db.toStdString());
        createOlderDatabaseWithAnObstacle(db);
        QString copy;
        {
            auto l = attachStation(db);
            SchemaUpgrade u(*l);
            try {
                u.run();
                ADD_FAILURE() << "the start went on";
            } catch (const UpgradeFailed& e) {
                copy = e.copy();
                EXPECT_TRUE(e.message().startsWith(QStringLiteral("Não foi possível atualizar o banco de dados: ")))
                    << e.message().toStdString();
                EXPECT_TRUE(e.message().contains(QStringLiteral("CREATE TABLE DELIFIC"))) << e.message().toStdString();
                EXPECT_TRUE(e.message().contains(QStringLiteral("Uma cópia do banco, feita antes desta atualização, está em ")
                                                 + copy))
                    << e.message().toStdString();
                EXPECT_TRUE(e.message().contains(QStringLiteral("sabrel22-instalar --restaurar-copia %1 %2").arg(copy, db)))
                    << e.message().toStdString();
            }
            ASSERT_FALSE(copy.isEmpty());
            EXPECT_TRUE(QFile::exists(copy)) << copy.toStdString();
            EXPECT_EQ(u.copyMade(), copy);
            // what came after the copy
            l->run(restoreSql("INSERT INTO SANGRIA (ID, VALOR) VALUES (2, 5)"));

            // Refused while a station is attached, nothing changed.
            const dbcopy::Restored refused = dbcopy::restoreCopy(db, copy);
            EXPECT_FALSE(refused.done);
            EXPECT_TRUE(refused.text.startsWith(QStringLiteral("Há 1 conexão ao banco de dados"))) << refused.text.toStdString();
            EXPECT_EQ(integerOf(l->scalar(restoreSql("SELECT COUNT(*) FROM SANGRIA"))), 2);
        }
        // A copy that cannot be written is an error, not a copy.
        EXPECT_THROW(dbcopy::backup(db, QStringLiteral("/nao-existe/pasta/copia.fbk")), DbError);
        EXPECT_FALSE(QFile::exists(QStringLiteral("/nao-existe/pasta/copia.fbk.parcial")));
        // A file that is no copy changes nothing.
        const QString notACopy = dbcopy::placeOf(db).path + QStringLiteral(".txt");
        {
            QFile f(notACopy);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("nada");
        }
        const dbcopy::Restored bad = dbcopy::restoreCopy(db, notACopy);
        EXPECT_FALSE(bad.done);
        EXPECT_TRUE(bad.text.contains(QStringLiteral("não pôde ser restaurada"))) << bad.text.toStdString();
        EXPECT_EQ(integerOf(attachStation(db)->scalar(restoreSql("SELECT COUNT(*) FROM SANGRIA"))), 2);

        // With every station closed, the copy is the database again, as it was before
        // the start; the database as it was is kept beside it.
        const dbcopy::Restored restored = dbcopy::restoreCopy(db, copy);
        ASSERT_TRUE(restored.done) << restored.text.toStdString();
        const QString kept = restored.text.section(QStringLiteral("guardado em "), 1).chopped(1);
        EXPECT_TRUE(QFile::exists(kept)) << restored.text.toStdString();
        auto l = attachStation(db);
        EXPECT_EQ(integerOf(l->scalar(restoreSql("SELECT COUNT(*) FROM SANGRIA"))), 1);
        EXPECT_EQ(decimalOf(l->scalar(restoreSql("SELECT VALOR FROM SANGRIA"))), *Decimal::parseSql(u"12.34"));
        EXPECT_TRUE(typeIn(*l, "SANGRIA", "VALOR").startsWith(QLatin1String("10 ")));   // FLOAT, as before the start
    }
}

namespace {

// The copies a start made beside a database (on this machine: the test server runs here).
QStringList copiesBeside(const QString& db)
{
    const QFileInfo file(dbcopy::placeOf(db).path);
    return QDir(file.absolutePath())
        .entryList({file.completeBaseName() + QStringLiteral("-antes-da-atualizacao-*.fbk")}, QDir::Files);
}

} // namespace

TEST(SchemaUpgrade, StationsStartingTogetherOnADatabaseTheyCannotUpgradeNameOneCopyOfItAsItWas)
{
    TestStation st;
    for (const QString& db : newDatabaseNames(st, QStringLiteral("juntasfalha"))) {
        SCOPED_TRACE(db.toStdString());
        createOlderDatabaseWithAnObstacle(db);
        std::vector<std::unique_ptr<TLogon>> stations;
        std::vector<std::unique_ptr<SchemaUpgrade>> upgrades;
        for (int i = 0; i < 3; ++i) {
            stations.push_back(attachStation(db, 5));
            SchemaUpgrade::markStarting(*stations.back(), true);
            upgrades.push_back(std::make_unique<SchemaUpgrade>(*stations.back()));
        }
        std::vector<QString> named(4);
        const auto start = [&](int i) {
            try {
                upgrades[size_t(i)]->run();
            } catch (const UpgradeFailed& e) {
                named[size_t(i)] = e.copy();
            }
        };
        atOnce([&] { start(0); },
               [&] {
                   std::thread third([&] { start(2); });
                   start(1);
                   third.join();
               });
        // One copy, made by one of them, named by all three.
        int made = 0;
        for (const auto& u : upgrades)
            made += u->copyMade().isEmpty() ? 0 : 1;
        EXPECT_EQ(made, 1);
        EXPECT_EQ(copiesBeside(db).size(), 1) << copiesBeside(db).join(QLatin1Char(' ')).toStdString();
        ASSERT_FALSE(named[0].isEmpty());
        EXPECT_EQ(named[1], named[0]);
        EXPECT_EQ(named[2], named[0]);
        // A start that comes later, on the same update, names it too and makes none.
        SchemaUpgrade later(*stations[0]);
        try {
            later.run();
            ADD_FAILURE() << "the later start went on";
        } catch (const UpgradeFailed& e) {
            EXPECT_EQ(e.copy(), named[0]);
            EXPECT_TRUE(e.message().contains(QStringLiteral("Uma cópia do banco, feita antes desta atualização, está em ")))
                << e.message().toStdString();
        }
        EXPECT_TRUE(later.copyMade().isEmpty());
        EXPECT_EQ(copiesBeside(db).size(), 1);
        // That copy is the database as it was before any change of the update.
        const dbcopy::Place place = dbcopy::placeOf(db);
        const QString aside = place.nameOf(place.path + QStringLiteral(".conferir"));
        dbcopy::restore(named[0], aside, false);
        auto was = attachStation(aside);
        EXPECT_EQ(integerOf(was->scalar(restoreSql("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME IN "
                                                   "('DIARIOACOES', 'ACOMBALCAO', 'CENTROCUSTO')"))), 0);
        EXPECT_EQ(integerOf(was->scalar(restoreSql("SELECT COUNT(*) FROM SANGRIA"))), 1);
    }
}

TEST(SchemaUpgrade, ACopyIsNeverWrittenOverAFileThere)
{
    TestStation st;
    const QString copy = st.root() + QStringLiteral("/copia.fbk");
    const QString first = dbcopy::backup(st.databasePath(), copy);
    EXPECT_EQ(first, copy);
    const qint64 size = QFileInfo(copy).size();
    {
        QFile other(copy);
        ASSERT_TRUE(other.open(QIODevice::Append));
        other.write("o que estava");
    }
    const QString second = dbcopy::backup(st.databasePath(), copy);
    EXPECT_EQ(second, st.root() + QStringLiteral("/copia-2.fbk"));
    EXPECT_EQ(QFileInfo(copy).size(), size + 12);
    EXPECT_TRUE(QFile::exists(second));
}

TEST(SchemaUpgrade, AStepThatCannotBeDoneIsToldOnceAndLaterStartsCostAnOrdinaryStart)
{
    // What an ordinary start costs: a database with nothing to change (the second
    // start of an attachment, its statements ready).
    qint64 ordinary = 0;
    {
        TestStation fresh;
        SchemaUpgrade(fresh.logon()).run();
        SchemaUpgrade u(fresh.logon());
        const qint64 before = fresh.logon().roundTrips();
        u.run();
        ordinary = fresh.logon().roundTrips() - before;
    }
    // An older database whose FLOAT amount holds a value its exact type cannot hold,
    // and what a station killed while it made its copy left beside it.
    TestStation st;
    useOlderDatabase(st, {QStringLiteral("DESPESA")});
    TLogon& l = st.logon();
    l.run(restoreSql("INSERT INTO SANGRIA (ID, VALOR) VALUES (1, 1E30)"));
    l.run(restoreSql("INSERT INTO SANGRIA (ID, VALOR) VALUES (2, 12.34)"));
    l.run(restoreSql("INSERT INTO DESPESA (ID, VALOR) VALUES (1, 150000.01)"));
    const QFileInfo file(st.databasePath());
    const QString leftover = file.absolutePath() + QLatin1Char('/') + file.completeBaseName()
                             + QStringLiteral("-antes-da-atualizacao-20240101-120000.fbk.parcial");
    {
        QFile f(leftover);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("cortada");
    }

    SchemaUpgrade first(l);
    first.run();
    EXPECT_FALSE(first.copyMade().isEmpty());
    EXPECT_FALSE(QFile::exists(leftover));
    ASSERT_EQ(first.notDone().size(), 1) << first.notDone().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(first.notDone().at(0).startsWith(QStringLiteral("SANGRIA.VALOR como NUMERIC(18,2): o valor 1E+30 não cabe")))
        << first.notDone().at(0).toStdString();
    EXPECT_TRUE(startup::notDoneText(first.notDone()).contains(first.notDone().at(0)));
    // The column stays as it was, with nothing of the attempt left; the rest is done.
    EXPECT_TRUE(typeIn(l, "SANGRIA", "VALOR").startsWith(QLatin1String("10 ")));
    EXPECT_TRUE(typeIn(l, "SANGRIA", "VALOR_EXATO").isEmpty());
    EXPECT_TRUE(typeIn(l, "DESPESA", "VALOR").startsWith(QLatin1String("16 18,2")));

    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start);
        SchemaUpgrade next(l);
        const qint64 before = l.roundTrips();
        next.run();
        if (start > 0) {
            EXPECT_EQ(l.roundTrips() - before, ordinary);
        }
        EXPECT_EQ(next.catalogueReads(), 1);
        EXPECT_TRUE(next.executed().isEmpty()) << next.executed().join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(next.copyMade().isEmpty());
        EXPECT_TRUE(next.notDone().isEmpty());
    }
    EXPECT_EQ(copiesBeside(st.databasePath()).size(), 1);
}

TEST(SchemaUpgrade, ADatabaseWithHundredsOfTablesIsLookedAtForDataAFewAtATime)
{
    TestStation st;
    useOlderDatabase(st);
    TLogon& l = st.logon();
    for (int i = 1; i <= 300; ++i)
        l.run(QStringLiteral("CREATE TABLE ZZ_DA_CASA_%1 (A INTEGER)").arg(i, 3, 10, QLatin1Char('0')));
    l.run(restoreSql("INSERT INTO ZZ_DA_CASA_300 (A) VALUES (1)"));   // the only data
    SchemaUpgrade u(l);
    u.run();
    EXPECT_FALSE(u.copyMade().isEmpty());
    EXPECT_FALSE(u.executed().isEmpty());
}

namespace {

qint64 notDoneMarks(TLogon& l)
{
    return integerOf(l.scalar(QStringLiteral("SELECT COUNT(*) FROM DIARIOACOES WHERE CHAVE STARTING WITH 'ATUALIZACAO N'")));
}

// An older database whose withdrawals are many, so that making their amounts exact
// takes a moment (the step a stopped start is in).
void manyWithdrawals(TLogon& l, int rows)
{
    l.run(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < %1) DO BEGIN "
                         "INSERT INTO SANGRIA (ID, VALOR) VALUES (:I, 12.34); I = I + 1; END END").arg(rows));
}

// The statement that changes the withdrawals' amounts stopped by `stop`, again and
// again from the moment it is sent until it ends: the statements after it run
// unstopped (each one's start waits until no stop can reach it any more).
struct StopsTheConversion {
    TLogon& logon;
    std::function<void()> stop;
    std::atomic<bool> over{false};
    std::thread stopper;
    bool began = false;
    StopsTheConversion(TLogon& l, std::function<void()> how)
        : logon(l)
        , stop(std::move(how))
    {
        logon.setBeforeStatement([this](const QString& sql) {
            if (sql.startsWith(QStringLiteral("UPDATE SANGRIA SET VALOR_EXATO"))) {
                if (!began)
                    stopper = std::thread([this] {
                        while (!over) {
                            QThread::msleep(20);
                            stop();
                        }
                    });
                began = true;
            } else if (began) {
                letGo();
            }
        });
    }
    ~StopsTheConversion()
    {
        letGo();
        logon.setBeforeStatement({});
    }
    void letGo()
    {
        over = true;
        if (stopper.joinable())
            stopper.join();
    }
    bool stopped() const { return began; }
};

} // namespace

TEST(SchemaUpgrade, AStepStoppedByTheProgramsEndOrALostConnectionIsLeftForTheNextStart)
{
    // The program ending while its first start makes the withdrawals' amounts exact
    // (the statement cancelled, as SIGTERM or the machine's shutdown does), and the
    // connection to the server lost at that moment: neither says anything of the step,
    // which is not marked; the next start does it.
    TestStation st;
    struct Case {
        const char* name;
        QString path;    // the database's file
        bool onServer;
    };
    std::vector<Case> cases{{"o programa terminando", st.root() + QStringLiteral("/parado.fdb"), false}};
    std::unique_ptr<ConnectionRelay> relay;
    if (!TestServer::address().isEmpty()) {
        relay = std::make_unique<ConnectionRelay>();
        cases.push_back({"a conexão perdida", TestServer::newPath(QStringLiteral("conexao")), true});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool onServer = c.onServer;
        const QString name = onServer ? TestServer::address() + QLatin1Char(':') + c.path : c.path;
        createOlderDatabase(name);
        auto l = attachStation(onServer ? relay->databaseName(c.path) : name, 5);
        manyWithdrawals(*l, 50000);
        SchemaUpgrade first(*l);
        {
            StopsTheConversion stops(*l, [&] {
                if (onServer)
                    relay->arm(ConnectionRelay::Cut::RequestLost);
                else
                    l->cancelRunning();
            });
            QString failure;
            try {
                first.run();
            } catch (const DbError& e) {
                // stopped: the program is ending, or the connection went
                failure = e.message();
            }
            ASSERT_TRUE(stops.stopped());
            // The program ending stops the upgrade at the cancelled statement: nothing
            // after it is tried.
            if (!onServer) {
                EXPECT_TRUE(failure.contains(QStringLiteral("operation was cancelled (em: UPDATE SANGRIA SET VALOR_EXATO")))
                    << failure.toStdString();
            }
        }
        EXPECT_TRUE(first.notDone().isEmpty()) << first.notDone().join(QLatin1Char('\n')).toStdString();
        l.reset();   // the program ended
        auto next = attachStation(name, 5);
        waitForOthersToGo(*next);
        EXPECT_EQ(notDoneMarks(*next), 0);
        EXPECT_TRUE(typeIn(*next, "SANGRIA", "VALOR").startsWith(QLatin1String("10 ")));   // still FLOAT
        SchemaUpgrade again(*next);
        again.run();
        EXPECT_TRUE(again.notDone().isEmpty()) << again.notDone().join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(typeIn(*next, "SANGRIA", "VALOR").startsWith(QLatin1String("16 18,2"))) << typeIn(*next, "SANGRIA", "VALOR").toStdString();
        EXPECT_EQ(integerOf(next->scalar(QStringLiteral("SELECT COUNT(*) FROM SANGRIA WHERE VALOR = 12.34"))), 50000);
    }
}

TEST(SchemaUpgrade, AnObjectOfTheRestaurantsNamingAColumnMarksItsStepOnce)
{
    // A view of the restaurant's own reads the withdrawals' amount: the column cannot
    // be replaced by its exact one. Told once, marked, and left alone afterwards.
    TestStation st;
    useOlderDatabase(st);
    TLogon& l = st.logon();
    l.run(QStringLiteral("INSERT INTO SANGRIA (ID, VALOR) VALUES (1, 12.34)"));
    l.run(QStringLiteral("CREATE VIEW RETIRADAS_DA_CASA AS SELECT ID, VALOR FROM SANGRIA"));
    SchemaUpgrade first(l);
    first.run();
    ASSERT_EQ(first.notDone().size(), 1) << first.notDone().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(first.notDone().at(0).startsWith(QStringLiteral("SANGRIA.VALOR como NUMERIC(18,2): ")))
        << first.notDone().at(0).toStdString();
    EXPECT_TRUE(first.notDone().at(0).contains(QStringLiteral("RETIRADAS_DA_CASA"))) << first.notDone().at(0).toStdString();
    EXPECT_EQ(notDoneMarks(l), 1);
    EXPECT_TRUE(typeIn(l, "SANGRIA", "VALOR").startsWith(QLatin1String("10 ")));
    EXPECT_TRUE(typeIn(l, "SANGRIA", "VALOR_EXATO").isEmpty());
    SchemaUpgrade next(l);
    next.run();
    EXPECT_TRUE(next.notDone().isEmpty());
    EXPECT_TRUE(next.executed().isEmpty()) << next.executed().join(QLatin1Char('\n')).toStdString();
}

TEST(SchemaUpgrade, ALaterStartNamesTheUpdatesCopyOnlyWhereItIs)
{
    // On a station's own file: the copy the first start made, deleted since, and the
    // database moved to another folder (its copy left behind).
    TestStation st;
    st.logon().close();
    const QString db = st.root() + QStringLiteral("/banco/BANCO.FDB");
    QDir().mkpath(st.root() + QStringLiteral("/banco"));
    createOlderDatabaseWithAnObstacle(db);
    const UpgradeFailed first = startThatFails(db);
    ASSERT_TRUE(QFile::exists(first.copy())) << first.message().toStdString();

    // Moved to another folder, the copy left behind.
    QDir().mkpath(st.root() + QStringLiteral("/outra"));
    const QString moved = st.root() + QStringLiteral("/outra/BANCO.FDB");
    ASSERT_TRUE(QFile::copy(db, moved));
    const QString whereItWouldBe = QFileInfo(moved).absolutePath() + QLatin1Char('/') + QFileInfo(first.copy()).fileName();
    // Deleted.
    ASSERT_TRUE(QFile::remove(first.copy()));
    for (const auto& [database, gone] : {std::pair{db, first.copy()}, std::pair{moved, whereItWouldBe}}) {
        SCOPED_TRACE(database.toStdString());
        const UpgradeFailed later = startThatFails(database);
        EXPECT_TRUE(later.copy().isEmpty());
        EXPECT_TRUE(later.message().startsWith(QStringLiteral("Não foi possível atualizar o banco de dados: ")))
            << later.message().toStdString();
        EXPECT_TRUE(later.message().contains(
            QStringLiteral("A cópia do banco feita na primeira partida desta atualização não está mais em %1.").arg(gone)))
            << later.message().toStdString();
        EXPECT_FALSE(later.message().contains(QStringLiteral("sabrel22-instalar"))) << later.message().toStdString();
        EXPECT_FALSE(QFile::exists(gone));
    }
}
