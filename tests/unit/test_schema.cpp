/*
 * Checks the description of the database that the program keeps in code: tables, columns,
 * generators and insert triggers, and the SQL texts built from them. No database is opened; the
 * tests walk tables() and generators(), look names up through findTable and findColumn, and
 * compare built SQL with texts written out by hand. Rules over the whole schema alternate with
 * lists of named tables and columns, and counts tie several of those lists to the schema so that
 * an entry missing on either side shows. A table's origin is the central field: it governs whether
 * the upgrade creates the table and which origin its generator must carry. Beside its final type a
 * column may hold an older one, which stands for what earlier databases still contain.
 */
#include "db/Schema.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSet>
#include <cstring>
#include <iterator>
#include <string>

using namespace schema;

namespace {

// Folds a schema name so that the sets below treat names differing only in case as the same, as
// SQL does for unquoted names.
QString upper(const char* s) { return QString::fromLatin1(s).toUpper(); }

// Upper case, with the blanks that DDL tolerates around parentheses and commas removed,
// so texts written with different spacing compare equal.
QString normalizedDdl(const QString& sql)
{
    // simplified() first turns line breaks and runs of blanks into single blanks; the pattern then
    // removes those next to a parenthesis or comma. "CONTA ( ID INTEGER NOT NULL, CONTA INTEGER )"
    // becomes "CONTA(ID INTEGER NOT NULL,CONTA INTEGER)".
    QString s = sql.simplified().toUpper();
    static const QRegularExpression blanks(QStringLiteral("\\s*([(),])\\s*"));
    s.replace(blanks, QStringLiteral("\\1"));
    return s;
}

// Gives 120 for "VARCHAR(120)" and -1 for a type of another kind, such as FLOAT. Callers use
// "greater than 0" to tell a text column from the rest. The pattern is anchored at both ends, so a
// type with anything after the width does not count.
int varcharWidth(const char* type)
{
    static const QRegularExpression re(QStringLiteral("^VARCHAR\\((\\d+)\\)$"),
                                       QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(QLatin1String(type));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// Compares without regard to case, so a table may spell its generator differently from the
// generator list and still pass.
bool generatorExists(const char* name)
{
    for (const Generator& g : generators())
        if (QString::fromLatin1(g.name).compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Returns null both when the table is unknown and when the table lacks the column, so callers must
// check the pointer before reading the type.
const Column* columnOf(const char* table, const char* column)
{
    const Table* t = findTable(QString::fromLatin1(table));
    return t ? findColumn(*t, QString::fromLatin1(column)) : nullptr;
}

} // namespace

TEST(Schema, HoldsFiftyOneDistinctTablesTheActionJournalAndTheSettlements)
{
    // The sum is 53 + 4 + 5 = 62. A table added to the schema or taken out of it must be counted
    // here too.
    EXPECT_EQ(tables().size(), 62u);   // 53, the four of the stock totals and the five of the shift totals
    // The stock totals: created whole by the upgrade, keyed by product and month.
    const Table* months = findTable(u"ESTMES");
    ASSERT_NE(months, nullptr);
    EXPECT_EQ(months->origin, Origin::Added);
    // A key of several columns is one text with the names parted by a comma and a blank; the key
    // check further down splits it at exactly that separator.
    EXPECT_STREQ(months->primaryKey, "CODIGO, MES");
    // The delivery settlements: created whole by the upgrade with its key and
    // generator, the delivery man's code a plain integer, the money exact.
    const Table* settlements = findTable(u"DELIFIC");
    ASSERT_NE(settlements, nullptr);
    EXPECT_EQ(settlements->origin, Origin::Added);
    EXPECT_STREQ(settlements->generator, "DELIFIC");
    // Compared letter for letter, line breaks and indentation included, so a change in how
    // createTableSql lays out its text fails here even when the SQL means the same.
    EXPECT_EQ(createTableSql(*settlements).toStdString(),
              "CREATE TABLE DELIFIC (\n  ID INTEGER NOT NULL,\n  CODIGO INTEGER,\n  DATA DATE,\n"
              "  VALORENTREGA NUMERIC(18,2),\n  COMISSAO NUMERIC(18,2),\n  PRIMARY KEY (ID)\n)");
    const Table* journal = findTable(u"DIARIOACOES");
    ASSERT_NE(journal, nullptr);
    EXPECT_EQ(journal->origin, Origin::Added);
    EXPECT_STREQ(journal->primaryKey, "CHAVE");
    // Created whole with its key: the table never exists without it.
    EXPECT_EQ(createTableSql(*journal).toStdString(),
              "CREATE TABLE DIARIOACOES (\n  CHAVE VARCHAR(32) NOT NULL,\n  DATA DATE,\n  PRIMARY KEY (CHAVE)\n)");
    // This table is created with its key in one statement, so the upgrade's text and the full text
    // must be the same. For the older upgrade tables the two texts differ, because columns were
    // added or widened after the CREATE.
    EXPECT_EQ(upgradeCreateTableSql(*journal), createTableSql(*journal));
    EXPECT_TRUE(keyInCreate(*journal));
    QSet<QString> seen;
    for (const Table& t : tables()) {
        // Tested before inserting, so the second of two equal names is the one reported.
        EXPECT_FALSE(seen.contains(upper(t.name))) << t.name;
        seen.insert(upper(t.name));
    }
}

TEST(Schema, ColumnNamesAreDistinctWithinEachTable)
{
    for (const Table& t : tables()) {
        // A table without columns would make its CREATE statement invalid, and other tests read
        // the first column without asking.
        EXPECT_FALSE(t.columns.empty()) << t.name;
        QSet<QString> seen;
        for (const Column& c : t.columns) {
            EXPECT_FALSE(seen.contains(upper(c.name))) << t.name << "." << c.name;
            seen.insert(upper(c.name));
        }
    }
}

TEST(Schema, EveryTypeIsWellFormedDdl)
{
    // The match is case-sensitive, so types in the schema are written in upper case. A width must
    // start with a digit from 1 to 9, which rules out VARCHAR(0), and NUMERIC must state both
    // precision and scale.
    static const QRegularExpression re(QStringLiteral(
        "^(INTEGER|SMALLINT|FLOAT|DATE|TIME|TIMESTAMP|NUMERIC\\(\\d+,\\d+\\)|VARCHAR\\([1-9]\\d*\\))$"));
    for (const Table& t : tables()) {
        for (const Column& c : t.columns) {
            EXPECT_TRUE(re.match(QLatin1String(c.type)).hasMatch()) << t.name << "." << c.name << " " << c.type;
            // The older type is null on columns that never changed; where present it goes into DDL
            // as well and must obey the same pattern.
            if (c.olderType) {
                EXPECT_TRUE(re.match(QLatin1String(c.olderType)).hasMatch()) << t.name << "." << c.name;
            }
        }
    }
}

TEST(Schema, IdIsFirstAndTheOnlyNotNullColumn)
{
    const QSet<QString> withoutId{"EMPRESA", "LOG", "MOEDA", "DIARIOACOES", "ESTMESNOVO", "ESTCAIXANOVO", "RECCAIXA",
                                  "RECCAIXANOVO"};
    // keyed by their not-null columns: the journal by its CHAVE, the stock totals by
    // product and period, the shift totals by shift, (waiter) and product
    const QSet<QString> keyedOtherwise{"DIARIOACOES", "ESTMES", "ESTANO", "ESTAGORA", "ESTCAIXA", "ESTCAIXAVEND"};
    for (const Table& t : tables()) {
        if (keyedOtherwise.contains(upper(t.name))) {
            // the key's columns in the key's order (the waiter before the product)
            QStringList notNull;
            for (const Column& c : t.columns)
                if (c.notNull)
                    notNull << QLatin1String(c.name);
            // "CODIGO, MES" splits into CODIGO and MES. Written without the blank it would stay
            // one name and fail the count that follows.
            QStringList key = QString::fromLatin1(t.primaryKey).split(QStringLiteral(", "));
            // Equal counts together with the containment check below mean that the key and the
            // not-null columns are the same set: no key column may be nullable, and no other
            // column may be not null.
            EXPECT_EQ(notNull.size(), key.size()) << t.name;
            for (const QString& c : notNull)
                EXPECT_TRUE(key.contains(c)) << t.name << " " << c.toStdString();
            continue;
        }
        const bool hasId = !withoutId.contains(upper(t.name));
        // Works in both directions: a table outside the exceptions must have an ID, and an
        // excepted one must not have gained one.
        EXPECT_EQ(findColumn(t, u"ID") != nullptr, hasId) << t.name;
        for (size_t i = 0; i < t.columns.size(); ++i) {
            const Column& c = t.columns[i];
            // strcmp respects case, unlike findColumn above, so the column has to be spelled "ID"
            // in the schema for its not-null mark to be accepted.
            const bool isId = std::strcmp(c.name, "ID") == 0;
            EXPECT_EQ(c.notNull, isId) << t.name << "." << c.name;
            if (isId) {
                // An ID further down the list fails here even though its type and not-null mark
                // are right.
                EXPECT_EQ(i, 0u) << t.name;
                EXPECT_STREQ(c.type, "INTEGER") << t.name;
            }
        }
    }
}

TEST(Schema, FindIgnoresCase)
{
    // The two flags separate the ways a lookup can miss: EMPRESA exists but has no ID, while MESAS
    // does not exist although MESA does, so a longer name must not match a shorter one. Empty
    // names find nothing.
    struct Case { const char* table; const char* column; bool tableFound; bool columnFound; };
    const Case cases[] = {
        {"mesa", "nomep", true, true},
        {"Cozinha2", "Impressora", true, true},
        {"GERAID", "id", true, true},
        {"empresa", "id", true, false},
        {"MESAS", "ID", false, false},
        {"", "", false, false},
    };
    for (const Case& c : cases) {
        const Table* t = findTable(QString::fromLatin1(c.table));
        // Once this has passed, a null table can only be one that was expected to be missing, and
        // the column check is skipped for it.
        ASSERT_EQ(t != nullptr, c.tableFound) << c.table;
        if (t) {
            EXPECT_EQ(findColumn(*t, QString::fromLatin1(c.column)) != nullptr, c.columnFound)
                << c.table << "." << c.column;
        }
    }
}

TEST(Schema, GeneratorNamesAreDistinct)
{
    QSet<QString> seen;
    for (const Generator& g : generators()) {
        EXPECT_FALSE(seen.contains(upper(g.name))) << g.name;
        seen.insert(upper(g.name));
    }
}

TEST(Schema, TablesAndTriggersNameExistingGenerators)
{
    for (const Table& t : tables()) {
        // A null generator is allowed: the table then names none of its own, though its trigger
        // may still use one through triggerGenerator.
        if (t.generator) {
            EXPECT_TRUE(generatorExists(t.generator)) << t.name << " " << t.generator;
        }
        if (t.trigger != TriggerKind::None) {
            // A table with a trigger must give the trigger's name and generator, and also own an
            // ID column, because the trigger body assigns NEW.ID. The two pointers are asserted
            // first since the lines below read them.
            ASSERT_NE(t.triggerName, nullptr) << t.name;
            ASSERT_NE(t.triggerGenerator, nullptr) << t.name;
            EXPECT_TRUE(generatorExists(t.triggerGenerator)) << t.name << " " << t.triggerGenerator;
            EXPECT_NE(findColumn(t, u"ID"), nullptr) << t.name;
        }
    }
}

// A generator made by the upgrade (or by a window) comes with its table, so it must
// carry that table's origin; a generator of the installed database must not.
TEST(Schema, GeneratorOriginFollowsItsTable)
{
    for (const Generator& g : generators()) {
        // Stays null when no table outside the installed ones names this generator; the generator
        // must then belong to the installed database. DELIFIC, for instance, is a table of origin
        // Added, so its generator has to be Added too.
        const Table* owner = nullptr;
        for (const Table& t : tables())
            if (t.origin != Origin::Installed && t.generator && std::strcmp(t.generator, g.name) == 0)
                owner = &t;
        if (owner) {
            EXPECT_EQ(g.origin, owner->origin) << g.name;
        } else {
            EXPECT_EQ(g.origin, Origin::Installed) << g.name;
        }
    }
}

TEST(Schema, InsertTriggers)
{
    // A null name or generator in a case means that the value is not compared, not that the table
    // has none. A generator need not be called after its table: SERVICO draws from OUTROS,
    // CLIENTES from CLIENTE and DESPLOJA from DESPESAS.
    struct Case { const char* table; TriggerKind kind; const char* name; const char* generator; };
    const Case cases[] = {
        {"ACOMPDELI", TriggerKind::AlwaysReplace, "ACOMPDELI", "ACOMPDELI"},
        {"DELIITEM", TriggerKind::AlwaysReplace, "DELIITEM", "DELIITEM"},
        {"COZINHA2", TriggerKind::AlwaysReplace, "COZINHA2_BI0", "COZINHA2"},
        {"VENDEDOR", TriggerKind::AlwaysReplace, nullptr, nullptr},
        {"CABMESA", TriggerKind::FillWhenNull, nullptr, "CABMESA"},
        {"MESA", TriggerKind::FillWhenNull, nullptr, "MESA"},
        {"FATURA", TriggerKind::FillWhenNull, nullptr, "FATURA"},
        {"RECARQ", TriggerKind::FillWhenNull, nullptr, "RECARQ"},
        {"SERVICO", TriggerKind::FillWhenNull, nullptr, "OUTROS"},
        {"ESTFIC", TriggerKind::FillWhenNull, nullptr, "ESTFIC"},
        {"DESPLOJA", TriggerKind::FillWhenNull, nullptr, "DESPESAS"},
        {"CONTCAIXA", TriggerKind::FillWhenNull, nullptr, nullptr},
        {"CLIENTES", TriggerKind::FillWhenNull, nullptr, "CLIENTE"},
        {"FORNECEDOR", TriggerKind::FillWhenNull, nullptr, nullptr},
        {"VALES", TriggerKind::FillWhenNull, nullptr, nullptr},
        {"PRODUTOS", TriggerKind::None, nullptr, nullptr},
        {"LOG", TriggerKind::None, nullptr, nullptr},
    };
    QSet<QString> names;
    for (const Case& c : cases) {
        const Table* t = findTable(QString::fromLatin1(c.table));
        ASSERT_NE(t, nullptr) << c.table;
        EXPECT_EQ(t->trigger, c.kind) << c.table;
        if (c.name) {
            EXPECT_STREQ(t->triggerName, c.name) << c.table;
        }
        if (c.generator) {
            EXPECT_STREQ(t->triggerGenerator, c.generator) << c.table;
        }
        // Two triggers with one name cannot exist in the same database, so names have to differ
        // across tables. The set covers the tables listed in this test.
        if (t->trigger != TriggerKind::None) {
            EXPECT_FALSE(names.contains(upper(t->triggerName))) << t->triggerName;
            names.insert(upper(t->triggerName));
        }
    }
}

// The CREATE texts the start-up upgrade and the cancellation window run, as they
// read in the upgrade's own listing; the table's leading columns must reproduce them.
TEST(Schema, UpgradeCreateMatchesTheUpgradeTexts)
{
    // The create text is the upgrade's own wording with its uneven blanks and letter case;
    // primaryKey says whether the table records a key.
    struct Case { const char* table; Origin origin; bool primaryKey; const char* create; };
    // (FLOAT as the stations' upgrade has always created them: the upgrade then makes
    // the amounts and quantities exact in the same start)
    const Case cases[] = {
        {"ACOMBALCAO", Origin::UpgradeStep2, false,
         "CREATE TABLE ACOMBALCAO( ID INTEGER NOT NULL, PRODUTO VARCHAR(40), CODIGO VARCHAR(16),"
         " IDMESA INTEGER, QUANT float )"},
        {"ACOMPDELI", Origin::UpgradeStep4, true,
         "CREATE TABLE ACOMPDELI ( ID INTEGER NOT NULL, PRODUTO VARCHAR(40), CODIGO VARCHAR(16),"
         " IDMESA INTEGER, QUANT float )"},
        {"DELIITEM", Origin::UpgradeStep4, true,
         "CREATE TABLE DELIITEM ( ID INTEGER NOT NULL, PEDIDO VARCHAR(14), CODIGO VARCHAR(16),"
         " NOME VARCHAR(40), OBS VARCHAR(40), QUANT float, VALOR float )"},
        {"CENTROCUSTO", Origin::UpgradeStep6, false,
         "CREATE TABLE CENTROCUSTO ( ID INTEGER NOT NULL, NOME VARCHAR(30), TIPO INTEGER, CODIGO INTEGER )"},
        {"DELIPED", Origin::UpgradeStep6, false,
         " CREATE TABLE DELIPED (  ID           INTEGER NOT NULL, VENDEDOR     INTEGER,  MESA         VARCHAR(10),"
         "  NOME         VARCHAR(30),   VALOR        NUMERIC(12,2),  STATUS       VARCHAR(20),  TAXA       INTEGER,"
         "  PAGAMENTO    INTEGER,  DATA         DATE,  HORA         TIME,   OBS          VARCHAR(220))"},
        {"COZINHA2", Origin::UpgradeStep6, false,
         "CREATE TABLE COZINHA2 ( ID    integer not  null, HORA  VARCHAR(20), MESA  VARCHAR(15),"
         " GARCOM    VARCHAR(10), QUANT    float, PRODUTO    VARCHAR(38), COMPL    VARCHAR(38),"
         " OK    VARCHAR(1), CAIXA     INTEGER )"},
        {"CAIXA", Origin::UpgradeStep6, false,
         "CREATE TABLE CAIXA ( ID INTEGER NOT NULL, DATA DATE, HISTORICO VARCHAR(30), DEBITO FLOAT,"
         " CREDITO FLOAT, DESP INTEGER, CONTA INTEGER )"},
        {"CONTA", Origin::UpgradeStep6, false,
         "CREATE TABLE CONTA ( ID INTEGER NOT NULL, CONTA INTEGER, NOME VARCHAR(20) )"},
        {"DESPESA", Origin::UpgradeStep6, false,
         "CREATE TABLE DESPESA( ID INTEGER NOT NULL, CODIGO INTEGER, NOME VARCHAR(20), VALOR FLOAT )"},
        {"EXCLUIDOS", Origin::UpgradeStep6, false,
         "CREATE TABLE EXCLUIDOS ( ID INTEGER NOT NULL, DATA DATE, VALOR FLOAT, CUPOM VARCHAR(30),"
         " USUARIO VARCHAR(20) )"},
        {"GENERO", Origin::UpgradeStep6, false,
         "CREATE TABLE GENERO ( ID INTEGER NOT NULL, CODIGO INTEGER, GENERO VARCHAR(30) )"},
        {"EXCLUSAO", Origin::UpgradeStep6, false,
         "CREATE TABLE EXCLUSAO ( ID INTEGER NOT NULL, HORA TIMESTAMP, OPERADOR VARCHAR(20), MESA VARCHAR(30),"
         " CODIGO VARCHAR(14), PRODUTO VARCHAR(40), QUANT NUMERIC(15,3), VALOR NUMERIC(18,2), TERMINAL INTEGER )"},
    };
    // Counts the tables that an upgrade step creates. Matching it to the list means that a new
    // table of such an origin cannot be added without its CREATE text here; tables of origin Added
    // are left out because they are created whole.
    int created = 0;
    for (const Table& t : tables())
        if (t.origin != Origin::Installed && t.origin != Origin::Added)
            ++created;
    EXPECT_EQ(created, int(std::size(cases)));

    for (const Case& c : cases) {
        const Table* t = findTable(QString::fromLatin1(c.table));
        ASSERT_NE(t, nullptr) << c.table;
        EXPECT_EQ(t->origin, c.origin) << c.table;
        // The key shows in the table's field but not in the text: ACOMPDELI and DELIITEM carry the
        // key ID, yet their CREATE statements have no PRIMARY KEY clause, so upgradeCreateTableSql
        // has to leave it out for them.
        EXPECT_EQ(t->primaryKey != nullptr, c.primaryKey) << c.table;
        if (t->primaryKey) {
            EXPECT_STREQ(t->primaryKey, "ID") << c.table;
        }
        ASSERT_NE(t->generator, nullptr) << c.table;
        EXPECT_STREQ(t->generator, c.table);
        // upgradeCreateColumns tells how many leading columns belong to the CREATE; the columns
        // after them were added later. For CONTA it covers all three. It must lie between 1 and
        // the number of columns, or the text built below would be empty or run past the end.
        ASSERT_GT(t->upgradeCreateColumns, 0) << c.table;
        ASSERT_LE(t->upgradeCreateColumns, int(t->columns.size())) << c.table;
        EXPECT_STREQ(t->columns.front().name, "ID") << c.table;
        // The statement carries the types of its time. PRODUTO of COZINHA2 reads VARCHAR(38) here
        // and QUANT reads FLOAT, although their final types are VARCHAR(120) and NUMERIC(15,3), so
        // the builder has to use the older type where a column has one.
        EXPECT_EQ(normalizedDdl(upgradeCreateTableSql(*t)).toStdString(),
                  normalizedDdl(QString::fromLatin1(c.create)).toStdString());
    }
}

TEST(Schema, InstalledTablesAreNotCreatedByTheUpgrade)
{
    for (const Table& t : tables()) {
        if (t.origin != Origin::Installed)
            continue;
        // Zero is the mark of a table that the upgrade does not create; other checks test for a
        // count above zero before they use it.
        EXPECT_EQ(t.upgradeCreateColumns, 0) << t.name;
        EXPECT_FALSE(t.primaryKey) << t.name;
        // An installed table leaves this field empty even when its trigger uses a generator; that
        // one is named in triggerGenerator.
        EXPECT_EQ(t.generator, nullptr) << t.name;
    }
}

// The ten widenings of the start-up upgrade: the schema holds the final width and
// remembers a narrower one for databases from before the widening.
TEST(Schema, WidenedColumnsHaveTheirFinalWidth)
{
    // The width is the final one, after the upgrade has run.
    struct Case { const char* table; const char* column; int width; };
    const Case cases[] = {
        {"MESA", "NOMEP", 120},     {"CABMESA", "MESA", 30},     {"MESA", "MESA", 30},
        {"COMPLEMENTO", "NOME", 30}, {"FATURA", "CLIENTE", 30},  {"ACOMPMESA", "PRODUTO", 35},
        {"DELIITEM", "NOME", 160},  {"ACOMPANHA", "PRODUTO", 120}, {"COZINHA2", "PRODUTO", 120},
        {"ESTFIC", "HISTORICO", 120},
        // passwords kept as digests
        {"MILTREX", "SENHA", 100},  {"VENDEDOR", "CEP", 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.table) + "." + c.column);
        const Column* col = columnOf(c.table, c.column);
        ASSERT_NE(col, nullptr);
        EXPECT_EQ(varcharWidth(col->type), c.width);
        // Without an older type nothing in the schema would show that a database from before the
        // change needs this column altered.
        ASSERT_NE(col->olderType, nullptr);
        const int older = varcharWidth(col->olderType);
        EXPECT_GT(older, 0);
        // The older width must be strictly smaller: an equal one would be no widening, and a
        // larger one would ask for a column to shrink and could cut stored text.
        EXPECT_LT(older, c.width);
    }
    // Goes the other way, from the schema to the list. varcharWidth gives -1 for an older FLOAT or
    // NUMERIC, so those conversions are not counted and only widened text columns have to appear
    // above.
    int withOlderWidth = 0;
    for (const Table& t : tables())
        for (const Column& col : t.columns)
            if (col.olderType && varcharWidth(col.olderType) > 0)
                ++withOlderWidth;
    EXPECT_EQ(withOlderWidth, int(std::size(cases)));
}

// The 72 columns the start-up upgrade adds, in its order (repeats included); those
// the stations added as FLOAT that hold amounts come as NUMERIC(18,2).
TEST(Schema, ColumnsAddedByTheUpgradeExistWithTheirType)
{
    // The type is the one the column has now, which is why amounts once added as FLOAT stand here
    // as NUMERIC(18,2).
    struct Case { const char* table; const char* column; const char* type; };
    const Case cases[] = {
    {"ACOMPMESA", "COD", "INTEGER"}, {"ACOMPMESA", "IDMESA", "INTEGER"},
    {"PRODUTOS", "CODBARRA", "VARCHAR(16)"}, {"KITMASTER", "CLASSE", "INTEGER"},
    {"PRODUTOS", "NCM", "VARCHAR(8)"}, {"PRODUTOS", "CEST", "VARCHAR(8)"},
    {"FATURA", "BALCAO", "INTEGER"}, {"PRODUTOS", "CFOP", "VARCHAR(4)"},
    {"CABMESA", "EDELY", "VARCHAR(1)"}, {"VENDEDOR", "ATENDE", "VARCHAR(1)"},
    {"PRODUTOS", "JUNTAR", "VARCHAR(1)"}, {"CONTDATA", "OPERADOR", "VARCHAR(20)"},
    {"CABMESA", "DELYENTREGA", "INTEGER"}, {"CABMESA", "DELYTAXA", "NUMERIC(18,2)"},
    {"FATURA", "DELYENTREGA", "INTEGER"}, {"FATURA", "DELYTAXA", "NUMERIC(18,2)"},
    {"CABMESA", "CLIMESA", "INTEGER"}, {"COZINHA2", "IDMESA", "INTEGER"},
    {"MESA", "IDMESA", "INTEGER"}, {"FATURA", "GUIA", "INTEGER"},
    {"FATURA", "BALCAO", "INTEGER"}, {"DESPLOJA", "CCUSTO", "INTEGER"},
    {"PRODUTOS", "COMPOSICAO", "VARCHAR(1)"}, {"DELIPED", "RECEBIDO", "NUMERIC(18,2)"},
    {"CLIENTES", "DDD", "INTEGER"}, {"DELIPED", "RECEBIDO2", "NUMERIC(18,2)"},
    {"DELIPED", "FP1", "INTEGER"}, {"DELIPED", "FP2", "INTEGER"},
    {"ACOMPMESA", "PRODUTOS2", "VARCHAR(38)"}, {"DELIPED", "RECEBIDO3", "NUMERIC(18,2)"},
    {"DELIPED", "FP3", "INTEGER"}, {"ESTFIC", "CUSTO", "NUMERIC(18,2)"},
    {"TIPOS", "ATIVO", "VARCHAR(1)"}, {"PRODUTOS", "ATIVO", "VARCHAR(1)"},
    {"EMPRESA", "CARDAPIO", "INTEGER"}, {"EMPRESA", "IP", "VARCHAR(30)"},
    {"EMPRESA", "WIFI", "VARCHAR(20)"}, {"EMPRESA", "SENHA", "VARCHAR(20)"},
    {"KITPROD", "NOMEP", "VARCHAR(20)"}, {"CABMESA", "FECHADO", "TIME"},
    {"CABMESA", "FPANTI", "INTEGER"}, {"COZINHA2", "GRUPO", "INTEGER"},
    {"CABMESA", "PAGAMENTOANTI", "VARCHAR(20)"}, {"TIPOS", "ATIVO", "VARCHAR(1)"},
    {"CABMESA", "EDELIVERY", "VARCHAR(1)"}, {"CABMESA", "OBSDELI", "VARCHAR(40)"},
    {"PRODUTOS", "DESCRICAO", "VARCHAR(80)"}, {"CABMESA", "PAGADELIVARY", "VARCHAR(20)"},
    {"CABMESA", "VALORDELIVERY", "NUMERIC(18,2)"}, {"DELIITEM", "OBS", "VARCHAR(40)"},
    {"DELIVERE", "STATUS", "VARCHAR(15)"}, {"DELIVERE", "ENTREGA", "INTEGER"},
    {"DELIITEM", "BUSCA", "VARCHAR(50)"}, {"FATURA", "FRETE", "NUMERIC(18,2)"},
    {"FATURA", "HORA", "VARCHAR(20)"}, {"RECARQ", "HORA", "VARCHAR(20)"},
    {"FORMAPAGA", "DAV", "VARCHAR(1)"}, {"EMPRESA", "USARBALANCA", "VARCHAR(1)"},
    {"EMPRESA", "CONFIGBALANCA", "INTEGER"}, {"DELIITEM", "IMPRESSORA", "VARCHAR(1)"},
    {"COZINHA2", "IMPRESSORA", "VARCHAR(1)"}, {"EMPRESA", "TITULO", "VARCHAR(12)"},
    {"MESA", "IMPRESSORA", "VARCHAR(1)"}, {"FATURA", "TIPO", "INTEGER"},
    {"FATURA", "DELIVERY", "VARCHAR(1)"}, {"DELIVERE", "TROCO", "NUMERIC(18,2)"},
    {"DELIVERE", "PAGAMENTO", "VARCHAR(40)"}, {"CLIENTES", "FIDELIDADE", "float"},
    {"PRODUTOS", "CONTABIL", "NUMERIC(18,2)"}, {"EMPRESA", "CONTABIL", "NUMERIC(18,2)"},
    {"PRODUTOS", "DATAENTRADA", "DATE"}, {"PRODUTOS", "DATASAIDA", "DATE"},
    };
    // Repeats count as entries: FATURA.BALCAO and TIPOS.ATIVO each appear twice, so there are
    // fewer distinct columns than 72. Dropping a repeat would break the count.
    ASSERT_EQ(std::size(cases), 72u);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.table) + "." + c.column);
        const Table* t = findTable(QString::fromLatin1(c.table));
        ASSERT_NE(t, nullptr);
        const Column* col = findColumn(*t, QString::fromLatin1(c.column));
        ASSERT_NE(col, nullptr);
        // Case is ignored because the list keeps the upgrade's spelling "float" for
        // CLIENTES.FIDELIDADE, while the schema writes its types in upper case.
        EXPECT_EQ(QString::fromLatin1(col->type).compare(QLatin1String(c.type), Qt::CaseInsensitive), 0)
            << col->type << " vs " << c.type;
        // On a table the upgrade creates, an added column comes after the CREATE's
        // columns; the one exception is DELIITEM.OBS, which its CREATE already holds.
        const bool inCreate = std::strcmp(c.table, "DELIITEM") == 0 && std::strcmp(c.column, "OBS") == 0;
        if (t->upgradeCreateColumns > 0 && !inCreate) {
            // findColumn returns a pointer into the table's own column list, so the difference is
            // the column's index, counted from 0. The CREATE of DELIPED has 11 columns, at indexes
            // 0 to 10, so RECEBIDO must stand at 11 or later. Placed earlier, it would slip into
            // the CREATE text and push an original column out.
            EXPECT_GE(col - t->columns.data(), t->upgradeCreateColumns);
        }
    }
}

TEST(Schema, DdlTexts)
{
    const Table* conta = findTable(u"CONTA");
    const Table* mesa = findTable(u"MESA");
    const Table* cozinha = findTable(u"COZINHA2");
    const Table* produtos = findTable(u"PRODUTOS");
    // Guards the dereferences below; a missing table ends the test here and not in a crash.
    ASSERT_TRUE(conta && mesa && cozinha && produtos);

    EXPECT_EQ(createTableSql(*conta).toStdString(),
              "CREATE TABLE CONTA (\n  ID INTEGER NOT NULL,\n  CONTA INTEGER,\n  NOME VARCHAR(20)\n)");
    // The full CREATE uses the final width, 120, where the upgrade's own CREATE for the same table
    // has 38.
    EXPECT_TRUE(createTableSql(*cozinha).contains("  PRODUTO VARCHAR(120),\n"));
    // The last column is followed directly by the closing parenthesis, so COZINHA2 gets neither a
    // trailing comma nor a key clause.
    EXPECT_TRUE(createTableSql(*cozinha).endsWith("  IMPRESSORA VARCHAR(1)\n)"));
    EXPECT_FALSE(createTableSql(*mesa).contains("PRIMARY KEY"));

    // With FillWhenNull an insert that brings its own ID keeps it, and the generator is drawn only
    // for a null one.
    EXPECT_EQ(createTriggerSql(*mesa).toStdString(),
              "CREATE TRIGGER MESA_BI FOR MESA\nACTIVE BEFORE INSERT POSITION 0\nAS\nBEGIN\n"
              "  IF (NEW.ID IS NULL) THEN NEW.ID = GEN_ID(MESA,1);\nEND");
    // With AlwaysReplace the assignment has no condition, so an ID supplied by the insert is
    // overwritten by the generator's next value.
    EXPECT_EQ(createTriggerSql(*cozinha).toStdString(),
              "CREATE TRIGGER COZINHA2_BI0 FOR COZINHA2\nACTIVE BEFORE INSERT POSITION 0\nAS\nBEGIN\n"
              "  NEW.ID = GEN_ID(COZINHA2,1);\nEND");
    // A table without a trigger gives an empty text, which a caller must not run as a statement.
    EXPECT_TRUE(createTriggerSql(*produtos).isEmpty());
}

// A unit cost keeps six places (an order's cost with its IPI: 0,99 × 1,07 = 1,0593);
// older databases keep three, and the upgrade gives them the six in place.
TEST(Schema, UnitCostsKeepSixPlaces)
{
    // Counts over the whole schema first, so that together with the three names below no other
    // column can pass as a finer unit cost.
    int finer = 0;
    for (const Table& t : tables())
        for (const Column& c : t.columns)
            if (isFinerUnitCost(c))
                ++finer;
    EXPECT_EQ(finer, 3);
    for (const auto& [table, column] : {std::pair{"PRODUTOS", "CUSTO"}, {"PRODUTOS", "MEDIO"}, {"ESTFIC", "VALOR"}}) {
        SCOPED_TRACE(std::string(table) + "." + column);
        const Column* col = columnOf(table, column);
        ASSERT_NE(col, nullptr);
        EXPECT_STREQ(col->type, "NUMERIC(18,6)");
        // With three places the cost 1,0593 from the example would be stored as 1,059, and the
        // difference grows with the quantity it is multiplied by.
        EXPECT_STREQ(col->olderType, "NUMERIC(15,3)");
        EXPECT_TRUE(isFinerUnitCost(*col));
        EXPECT_FALSE(isExactNumber(*col));   // never FLOAT: nothing to convert
    }
}

// Every column that holds an amount or a quantity is exact, and older databases
// hold it as FLOAT until the upgrade converts it; what is neither stays FLOAT.
TEST(Schema, AmountsAndQuantitiesAreExact)
{
    struct Case { const char* table; const char* column; const char* type; };
    const Case cases[] = {
        {"FORMAPAGA", "VALOR", "NUMERIC(18,2)"},   {"FORMAPAGA", "VALOR1", "NUMERIC(18,2)"},
        {"FORMAPAGA", "VALOR2", "NUMERIC(18,2)"},  {"COMPLEMENTO", "VALOR", "NUMERIC(18,2)"},
        {"ACOMBALCAO", "QUANT", "NUMERIC(15,3)"},  {"CABMESA", "DELYTAXA", "NUMERIC(18,2)"},
        {"CABMESA", "VALORDELIVERY", "NUMERIC(18,2)"}, {"COZINHA2", "QUANT", "NUMERIC(15,3)"},
        {"FATURA", "DELYTAXA", "NUMERIC(18,2)"},   {"FATURA", "FRETE", "NUMERIC(18,2)"},
        {"SANGRIA", "VALOR", "NUMERIC(18,2)"},     {"DELIVERE", "TROCO", "NUMERIC(18,2)"},
        {"DELIITEM", "QUANT", "NUMERIC(15,3)"},    {"DELIITEM", "VALOR", "NUMERIC(18,2)"},
        {"ACOMPDELI", "QUANT", "NUMERIC(15,3)"},   {"ACOMPDELI", "VALOR", "NUMERIC(18,2)"},
        {"DELIPED", "RECEBIDO", "NUMERIC(18,2)"},  {"DELIPED", "RECEBIDO2", "NUMERIC(18,2)"},
        {"DELIPED", "RECEBIDO3", "NUMERIC(18,2)"}, {"ENTREGA", "TAXA", "NUMERIC(18,2)"},
        {"PRODUTOS", "VFAMILIA", "NUMERIC(18,2)"}, {"PRODUTOS", "VGRANDE", "NUMERIC(18,2)"},
        {"PRODUTOS", "VPEQUENA", "NUMERIC(18,2)"}, {"PRODUTOS", "CONTABIL", "NUMERIC(18,2)"},
        {"ESTFIC", "CUSTO", "NUMERIC(18,2)"},      {"CAIXA", "DEBITO", "NUMERIC(18,2)"},
        {"CAIXA", "CREDITO", "NUMERIC(18,2)"},     {"DESPESA", "VALOR", "NUMERIC(18,2)"},
        {"EXCLUIDOS", "VALOR", "NUMERIC(18,2)"},
        // the stock windows' markup percentage, kept exactly with its two places
        {"EMPRESA", "CONTABIL", "NUMERIC(18,2)"},
        // neither money nor a quantity: loyalty points with their fractions
        {"CLIENTES", "FIDELIDADE", "FLOAT"},
    };
    // floatBefore counts columns whose older type is FLOAT, stillFloat those whose present type
    // is. A converted column counts only in the first, an unconverted one only in the second.
    int floatBefore = 0, stillFloat = 0;
    for (const Table& t : tables()) {
        for (const Column& c : t.columns) {
            // Wrapping both sides in QLatin1String compares the letters; comparing the bare char
            // pointers would compare addresses.
            if (c.olderType && QLatin1String(c.olderType) == QLatin1String("FLOAT"))
                ++floatBefore;
            if (QLatin1String(c.type) == QLatin1String("FLOAT"))
                ++stillFloat;
        }
    }
    // One less than the list, because CLIENTES.FIDELIDADE is listed but has not been converted. A
    // further column changed from FLOAT must be added to the list.
    EXPECT_EQ(floatBefore, int(std::size(cases)) - 1);
    EXPECT_EQ(stillFloat, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.table) + "." + c.column);
        const Column* col = columnOf(c.table, c.column);
        ASSERT_NE(col, nullptr);
        EXPECT_STREQ(col->type, c.type);
        // isExactNumber marks the columns that were converted from FLOAT, not every NUMERIC one:
        // the unit costs are NUMERIC as well and give false, since their older type is
        // NUMERIC(15,3).
        EXPECT_EQ(isExactNumber(*col), QLatin1String(c.type) != QLatin1String("FLOAT"));
    }
}
