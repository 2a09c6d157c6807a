#pragma once
// One attachment through Firebird's object interface: its transactions, its
// prepared statements and the conversion of values between Qt and the wire.
// Only the data module (TLogon) uses it.

#include "db/DbError.h"
#include "db/RowSet.h"

#include <QHash>
#include <QString>
#include <memory>
#include <mutex>

class Params;

namespace Firebird {
class IAttachment;
class ITransaction;
}

// Every attachment, service and thread of the Firebird library in this process ended (an
// engine in this process included), before the process ends: a program that used the
// engine from threads of its own (a restore's heartbeat, a service still answering) does
// not leave them inside the library as its static objects go. Nothing of the library is
// used after it.
void endFirebirdInThisProcess();

class FirebirdSession {
public:
    enum class TxKind { Read, Write, SnapshotRead, SnapshotWrite };

    FirebirdSession();
    ~FirebirdSession();
    FirebirdSession(const FirebirdSession&) = delete;
    FirebirdSession& operator=(const FirebirdSession&) = delete;

    // Attaches (throws DbError on failure); detach() lets go of everything.
    void attach(const QString& databaseName, const QString& user, const QString& password);
    // Creates the database, attached from its first instant (another attachment finds
    // it held); refused where a file has the name, unless `over` (the file then made
    // anew: only for a file the engine said holds no database). Its text in `charset`.
    // Throws DbError.
    void create(const QString& databaseName, const QString& user, const QString& password, const char* charset,
                bool over = false);
    void detach();
    // How long a connection to a server may take to be answered before it is given up
    // (a server that takes it and never answers); 0: the engine's own three minutes.
    void setConnectTimeout(int seconds) { m_connectTimeout = seconds; }
    // Drops the attached database and lets go of everything (a copy restored aside).
    // Throws DbError.
    void dropDatabase();
    bool attached() const { return m_attachment != nullptr; }
    // From any thread: the statement this attachment runs now stops with an error
    // (Firebird's "operation was cancelled"); nothing when none runs. The one call
    // of the session another thread may make while it works.
    void cancelOperation();
    // From any thread: the request this attachment waits on now is cut off, its
    // connection closed (a link that no longer answers); the attachment is lost.
    void abortOperation();
    // Counts the attachments made: a transaction of an earlier one is gone for good.
    int generation() const { return m_generation; }
    // Changes with every attachment and every DDL statement run: what was learnt of
    // the tables before holds only while it stays the same.
    int schemaEpoch() const { return m_schemaEpoch; }

    // The current write transaction of an action; none outside actions.
    // snapshot: every statement of the action sees the database as it was when the
    // action began (concurrency isolation), its own writes aside.
    void beginWrite(int lockTimeoutSeconds, bool snapshot = false);
    void commitWrite();
    void rollbackWrite();   // never throws
    bool inWrite() const { return m_write != nullptr; }

    // A read-only snapshot: the SELECTs run outside an action between begin and end
    // see the database as it was at the begin, all of them alike. end never throws.
    void beginSnapshotRead();
    void endSnapshotRead();

    // Runs a statement in the action's write transaction when there is one; otherwise
    // a SELECT runs in the session's read-only transaction and anything else in a
    // write transaction of its own, waiting lockTimeoutSeconds at most for rows
    // another station holds, committed at once. A lost reply to that commit throws
    // a connection-lost DbError that says the outcome is unknown.
    // countRows asks the database how many rows an INSERT, UPDATE or DELETE changed
    // (one more round trip on a server).
    RowSet run(const QString& sql, const Params& params, bool* wasWrite = nullptr, bool countRows = false,
               int lockTimeoutSeconds = 1);

    // The optimizer's plan of a statement ("PLAN (MESA INDEX (IX_MESA_ID))"), for tests.
    QString plan(const QString& sql);

    qint64 roundTrips() const { return m_roundTrips; }

    // Drops every prepared statement (after DDL, whose tables they may describe).
    void clearStatements();

    struct Prepared;

private:
    void open(const QString& databaseName, const QString& user, const QString& password, const char* createWith,
              bool over);
    std::shared_ptr<Prepared> prepare(const QString& sql, Firebird::ITransaction* tx);
    RowSet execute(const std::shared_ptr<Prepared>& p, const QString& sql, const Params& params,
                   Firebird::ITransaction* tx, bool countRows);
    Firebird::ITransaction* readTransaction();
    void dropTransactions();   // every statement and transaction let go (rolled back)
    Firebird::ITransaction* start(TxKind kind, int lockTimeoutSeconds);
    [[noreturn]] void fail(const class FbFailure& f, const QString& sql);

    Firebird::IAttachment* m_attachment = nullptr;
    std::mutex m_attachmentGuard;   // the attachment is not released under a cancel from another thread
    Firebird::ITransaction* m_read = nullptr;
    Firebird::ITransaction* m_write = nullptr;
    Firebird::ITransaction* m_snapshot = nullptr;
    QHash<QString, std::shared_ptr<Prepared>> m_statements;
    qint64 m_roundTrips = 0;
    int m_generation = 0;
    int m_schemaEpoch = 0;
    int m_connectTimeout = 0;
};
