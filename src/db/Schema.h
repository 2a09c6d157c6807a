#pragma once
// The database schema as data: every table, column, generator and insert trigger
// the program uses. New databases are created from it, and the start-up upgrade
// (SchemaUpgrade) takes its probes and DDL from it, so the two never drift apart.

#include <QString>
#include <QStringList>
#include <vector>

namespace schema {

struct Column {
    const char* name;
    const char* type;               // DDL type as written in CREATE/ALTER ("VARCHAR(30)", "INTEGER", "NUMERIC(15,3)", "FLOAT", ...)
    bool notNull = false;           // ID columns, and the action journal's key
    // Type an older database (or the upgrade's own CREATE) has: a narrower VARCHAR the
    // upgrade widens, FLOAT for an amount, quantity or percentage the upgrade makes
    // exact, or NUMERIC(15,3) for a unit cost the upgrade gives its six places.
    const char* olderType = nullptr;
};

// The exact types of money and of quantities.
inline constexpr const char* kAmountType = "NUMERIC(18,2)";
inline constexpr const char* kQuantityType = "NUMERIC(15,3)";
// A unit cost keeps the places it needs (an order's cost with its IPI: 0,99 × 1,07 =
// 1,0593), with the twelve whole digits of the columns it had before.
inline constexpr const char* kUnitCostType = "NUMERIC(18,6)";
// A quantity times a unit cost kept in a sum (the exit value of a month, a shift's
// sales): every place the product has (3 + 6), so a sum kept row by row is the sum
// of the rows computed at once.
inline constexpr const char* kQuantityTimesCostType = "NUMERIC(18,9)";
inline constexpr const char* kFloatType = "FLOAT";

// How a table comes to exist in an installed database.
enum class Origin {
    Installed,        // part of every installed database
    UpgradeStep2,     // created by the start-up upgrade before the widenings (ACOMBALCAO)
    UpgradeStep4,     // created after the widenings, with primary key and trigger (ACOMPDELI, DELIITEM)
    UpgradeStep6,     // created after the added columns (CENTROCUSTO, DELIPED, COZINHA2, CAIXA, CONTA, DESPESA,
                      // EXCLUIDOS, GENERO, EXCLUSAO)
    OnDemand,         // created by the window that needs it (none now)
    Added,            // this program's own: created whole by the upgrade when missing (DIARIOACOES, DELIFIC)
};

enum class TriggerKind {
    None,
    FillWhenNull,     // NEW.ID := GEN_ID(gen,1) when the INSERT leaves ID null
    AlwaysReplace,    // NEW.ID := GEN_ID(gen,1) whatever the INSERT gives
};

struct Table {
    const char* name;
    Origin origin;
    std::vector<Column> columns;    // in order
    int upgradeCreateColumns = 0;   // for upgrade-created tables: how many leading columns its CREATE holds (older types apply)
    const char* primaryKey = nullptr;// PRIMARY KEY columns ("ID"), when the table has one
    const char* generator = nullptr;// generator created with the table by the upgrade (upgrade tables only)
    TriggerKind trigger = TriggerKind::None;
    const char* triggerName = nullptr;
    const char* triggerGenerator = nullptr;
};

struct Generator {
    const char* name;
    Origin origin;
};

// Every table, in a stable order.
const std::vector<Table>& tables();
// Every generator, those created with upgrade tables included.
const std::vector<Generator>& generators();

const Table* findTable(QStringView name);
const Column* findColumn(const Table& t, QStringView column);

// The width in characters of a text column (VARCHAR(n), CHAR(n)): what an entry field
// for it takes. 0 for a column that is no text, or unknown.
int textWidth(QStringView table, QStringView column);
// The LIKE pattern that finds a text anywhere in a text column: "%text%", the text
// cut so the pattern fits the column (a LIKE's value takes the column's width, and a
// longer one is refused by the database): a search of 40 letters on a column of 40
// finds what contains its first 38.
QString containingPattern(const QString& text, QStringView table, QStringView column);

// CREATE TABLE text for a table in its final form.
QString createTableSql(const Table& t);
// CREATE TABLE text the upgrade uses for a table it creates (its leading columns, older types).
QString upgradeCreateTableSql(const Table& t);
// CREATE TRIGGER text, empty when the table has none.
QString createTriggerSql(const Table& t);
// "ALTER TABLE t ADD PRIMARY KEY (...)" for a table that has a primary key.
QString addPrimaryKeySql(const Table& t);
// True when the table's CREATE text holds its key (this program's own tables:
// the table never exists without it), rather than added after it.
bool keyInCreate(const Table& t);
// True for the exact types the upgrade gives amounts and quantities that older
// databases hold as FLOAT.
bool isExactNumber(const Column& c);
// True for a unit cost that older databases hold with three places.
bool isFinerUnitCost(const Column& c);

// An index the lookups need (by tab, product, customer, stock ledger, document...).
struct Index {
    const char* name;
    const char* table;
    const char* columns;            // "CODIGO" or "CODIGO, DATA"
    bool unique = false;            // a unique key: the start-up upgrade adds it once the rows allow
    bool descending = false;        // for the newest value of a column (MAX)
};
// Every index, in a stable order; new databases get them and the start-up upgrade
// adds those missing.
const std::vector<Index>& indexes();
QString createIndexSql(const Index& i);

// An index on the column of a unique key, for a database that cannot take the key
// yet (it holds two rows under one key): the start-up upgrade makes it while the
// key is missing, so that the lookups by that column stay fast, and drops it once
// the key is there. New databases never have it.
struct StandIn {
    Index index;
    const char* until;              // the unique key's index
};
const std::vector<StandIn>& standInIndexes();

// The unique key on one column of a table (UX_...), or null when the schema has none.
const Index* uniqueKeyOn(QStringView table, QStringView column);

// Indexes older databases have and no lookup needs: every row written into their
// table would write a page of them too. The start-up upgrade drops them.
const std::vector<const char*>& retiredIndexes();

// The triggers beyond the insert triggers that draw IDs: those that keep the totals
// beside the stock ledger (db/LedgerTotals.h).
struct Trigger {
    const char* name;
    const char* table;
    QString sql;                    // CREATE TRIGGER text
};
const std::vector<Trigger>& triggers();

// Rows a new installation must hold (GERAID's single row etc.) are seeded by NewDatabase.

} // namespace schema
