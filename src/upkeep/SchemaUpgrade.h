#pragma once
// Brings an older database up to the schema at every start.
//
// The catalogue is read once (four queries) and every step decides from that
// picture, so an up-to-date database pays those selects, the upgrade's marks and one
// count. The steps and their order are those the stations have always run:
// clean-up, the item-key table, the widenings, the delivery tables, the added
// columns, the later tables; then the data layer's action journal (which keeps the
// upgrade's marks, upkeep/UpgradeMarks), the amounts and quantities older databases hold as FLOAT
// made exact, the unit costs they hold with three places given six, the totals kept
// beside the stock ledger (their tables and triggers, and their fill from the rows),
// the indexes the lookups need (those none needs dropped, and the stand-ins of
// unique keys a database cannot take yet, dropped once it can), and the closed
// cash-shift row a database must hold. Columns whose table did not exist yet, and
// widenings of tables created on the way, are finished in the same start.
//
// How a start meets the database, and the other stations on it:
// - It first works out, from the catalogue, what it would change. Nothing: it has
//   done (an ordinary start). Something: it takes the upgrade's turn (UpgradeLock),
//   so stations starting at the same moment go one at a time, and looks again.
// - Work that another station could miss is done only when no other station is
//   attached (the monitoring tables; stations that are starting and waiting for the
//   turn do not count, as they have not touched the tables yet): a column dropped,
//   given another name, or given a number's other kind or places (FLOAT amounts made
//   exact, unit costs given six places, the exit value given nine), and an index
//   dropped. An attachment that wrote through a table keeps its own picture of it:
//   its next write through a trigger on a column dropped meanwhile fails, and a
//   statement it prepared before reads a number with the places it had. Otherwise
//   the start comes up on the database as it stands and leaves that work to a later
//   start. Tables, columns, indexes and generators added, a text column widened (as
//   the stations always did at every start) and a trigger made or changed reach
//   every attachment and are done at once.
// - Before its first change of the structure of a database that holds data, it makes
//   a copy with Firebird's own backup, beside the database (upkeep/DatabaseCopy), and
//   tells the progress window; the copy is marked at once as this update's, so every
//   later start of the update (stations starting together, a start after a failed
//   one) names that copy and makes none. A start with nothing to change makes none.
// - A step that cannot be done (a value the column's exact type cannot hold, an
//   object of the restaurant's own in the way) leaves the database as it stands: the
//   start says once what it could not do and why (notDone()), marks it, and the later
//   starts of this update leave it alone, at an ordinary start's cost.
// - Each step's state is kept by the transaction that does it: a change of a column
//   with its copy, drop and new name in one transaction, a trigger changed with the
//   mark that the totals must be filled again, and the fill of the totals with the
//   mark that they are filled. A start cut at any instant leaves work that the next
//   start sees and finishes; the ledger's trigger is never missing in between.
// - A start that cannot finish says what failed and where the copy is (UpgradeFailed).

#include "db/DbError.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <set>
#include <vector>

class TLogon;
class UpgradeLock;
namespace schema {
struct Column;
}

// A start that could not bring the database up to date: what failed and, when the
// start had made one, where the copy made before its changes is.
class UpgradeFailed : public DbError {
public:
    UpgradeFailed(const QString& message, const QString& copy) : DbError(message), m_copy(copy) {}
    QString copy() const { return m_copy; }

private:
    QString m_copy;
};

class SchemaUpgrade {
public:
    explicit SchemaUpgrade(TLogon& logon);

    // The whole start-up upgrade (above), clean-up first. Errors of the table steps
    // raise UpgradeFailed; those of the widenings and the added columns are swallowed.
    void run();
    // Only the first look of run(): whether the database has anything to change or
    // fill. When it has nothing, run() afterwards does only the clean-up (an ordinary
    // start looks once).
    bool hasWork();

    // Told of what takes long (waiting for another station's upgrade, the copy, the
    // fill of the stock totals): what it does and how far it is, in percent. The
    // start-up shows it in a window. It may throw to stop the upgrade.
    void setProgress(std::function<void(const QString& what, int percent)> progress) { m_progress = std::move(progress); }
    // Attachments of this same station that are not another station (the program's
    // own while its upgrade runs on an attachment of its own).
    void setOwnAttachments(std::vector<qint64> ids) { m_ownAttachments = std::move(ids); }

    // Marks this attachment as a station that is starting, or takes the mark away:
    // another station's upgrade does not count it as a station at work.
    static void markStarting(TLogon& logon, bool starting);

    // Creates a table that its window makes on demand (EXCLUIDOS) when missing.
    // Returns false when that failed; the window then works without the table.
    static bool ensureOnDemandTable(TLogon& logon, const QString& table);

    // The value an exact column takes from a FLOAT or DOUBLE PRECISION one: writers
    // wrote at most three decimals, so a binary value that is the nearest to a
    // three-decimal number stands for that number, rounded once to the column's
    // scale, half away from zero; any other value is rounded from its binary value.
    static QString exactValueSql(const QString& column, bool doublePrecision, const char* exactType);

    // The changes of structure this run made, in order.
    const QStringList& executed() const { return m_executed; }
    int catalogueReads() const { return m_catalogueReads; }
    // The copy this run made before its changes (a path on the database's machine);
    // empty when it made none.
    QString copyMade() const { return m_copy; }
    // What this run could not do, and why, a line each (told once: the later starts of
    // this update leave those steps alone).
    const QStringList& notDone() const { return m_notDone; }
    // This program's update: a short digest of the schema it brings a database to,
    // which the upgrade's marks of one update carry.
    static QString update();
    // Whether this run found no other station attached (when it had work to weigh).
    bool wasAlone() const { return m_alone; }

    // The upgrade's lists, in order (exposed for tests and older-database fixtures).
    struct ColumnRef { const char* table; const char* column; };
    static const std::vector<ColumnRef>& widenings();
    static const std::vector<ColumnRef>& addedColumns();

private:
    struct ColumnInfo {
        int length = 0;                 // RDB$FIELD_LENGTH
        int type = 0;                   // RDB$FIELD_TYPE (10 FLOAT, 27 DOUBLE PRECISION, ...)
        int position = 0;               // RDB$FIELD_POSITION
        int scale = 0;                  // RDB$FIELD_SCALE (-3 for a NUMERIC(15,3))
    };
    void cleanUp();                     // step 1: products and customers without a code
    void runInTurn();                   // what run() does once it is this station's turn
    void readCatalogue();
    // Runs the steps without changing anything, noting what they would change; true
    // when there is anything to do.
    bool plan();
    // The catalogue read and the steps planned as if no other station were attached:
    // true when there is anything to do.
    bool look();
    void applySteps();
    bool hasTable(const QString& t) const { return m_columns.count(t) != 0; }
    bool hasColumn(const QString& t, const QString& c) const;
    const ColumnInfo* columnInfo(const QString& t, const QString& c) const;
    int lengthOf(const QString& t, const QString& c) const;
    bool isFloating(const QString& t, const QString& c) const;
    // Work another station could miss is done on a table only with no other station
    // attached, or on a table this run made.
    bool mayReshape(const QString& t) const { return m_alone || m_madeNow.count(t) != 0; }
    bool noOtherStation(qint64 lockAttachment);
    qint64 othersAtWork(qint64 lockAttachment);
    bool holdsData();
    // The copy of this update before its first change: the one an earlier start of it
    // made (its mark), or one made now and marked.
    void copyOnce();
    void makeCopy(const QDateTime& when);
    void ensureJournal();               // the action journal, where the marks are kept
    bool skipped(const QString& step) const;   // a step this update could not do before
    // A step that failed: marked as one that cannot be done only for a reason that
    // stands in the database (a value its new type cannot hold, an object of the
    // restaurant's in the way); said and marked once. A statement cancelled because
    // the program is ending stops the upgrade there, unmarked.
    void couldNotDo(const QString& step, const QString& why, const DbError& e);
    static void stopIfCancelled(const DbError& e);
    QString whyNotExact(const QString& table, const QString& column, const char* type, const DbError& e);
    void tell(const QString& what, int percent);

    void widen();                       // step 3
    void createUpgradeTable(const char* name); // steps 2, 4, 6, the marks and the journal
    bool addColumns();                  // step 5; false when it stopped on an error
    // Columns whose type cannot change in place: FLOAT amounts and quantities made
    // exact, exit values given nine places.
    void replaceColumns();
    bool needsReplacing(const QString& table, const schema::Column& column) const;
    void replaceColumn(const QString& table, const QString& column, const char* type);
    void replaceTotals(const std::vector<std::pair<QString, const schema::Column*>>& columns);
    // Inside an action: `change`, with the program's triggers that name any of the
    // columns (table, column) dropped before it and made again after it, in the same
    // transaction, so that no commit ever sees them missing.
    void withTriggersOff(const std::vector<std::pair<QString, QString>>& columns, const std::function<void()>& change);
    void refineUnitCosts();             // NUMERIC(15,3) unit costs to NUMERIC(18,6), in place
    void addIndexes();                  // last: indexes missing on tables that have their columns
    bool holdsDuplicates(const QString& table, const QString& column);
    // the indexes no lookup needs dropped; a unique key's stand-in made while the key
    // is missing, dropped once it is there
    void dropSpareIndexes();
    void keepLedgerTotals();            // the stock totals' tables, columns and triggers, and their fill
    // A change of the totals' structure, made in one transaction with the mark that
    // they must be filled again.
    void changeTotals(const QString& sql);
    // Runs one DDL statement; when it fails, re-reads the catalogue and counts the
    // statement as done if another station has just made the same object.
    void ddl(const QString& sql, const std::function<bool()>& nowPresent);

    TLogon& m_logon;
    std::map<QString, std::map<QString, ColumnInfo>> m_columns;   // table -> column -> what the catalogue says
    std::set<QString> m_generators;
    std::map<QString, QString> m_triggers;   // name -> its source, for the triggers of the stock totals
    std::set<QString> m_indexes;
    std::set<QString> m_madeNow;             // tables this run made
    std::set<QString> m_halfMade;            // tables whose making was cut as it committed: no format
    QStringList m_executed;
    QStringList m_planned;                   // what the plan would change
    bool m_planning = false;
    bool m_fillDue = false;                  // the plan would fill the stock totals
    bool m_totalsChanged = false;            // this run changes the totals' structure: they are filled again
    bool m_alone = true;
    bool m_lookedNothing = false;            // hasWork() found nothing to do
    UpgradeLock* m_lock = nullptr;
    std::vector<qint64> m_ownAttachments;
    QString m_copy;
    QString m_updateCopy;                    // the copy of this update: made now, or by an earlier start
    QString m_copyGone;                      // where that copy was, on a station's file, when it is no longer there
    QStringList m_marks;                     // the upgrade's marks, read with the catalogue
    QStringList m_notDone;
    int m_catalogueReads = 0;
    std::function<void(const QString&, int)> m_progress;
};
