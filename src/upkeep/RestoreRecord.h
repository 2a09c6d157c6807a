#pragma once
// The rule of the way back, and the record that lets every station keep it.
//
// THE RULE (mayGoOver, the one place that decides). A restore over a database destroys it
// from the engine's first instant. So the copy goes over what a look finds at the
// database's name only where:
// - nothing is there, or the header says the file holds no database (none at all, or cut
//   short); a damaged database whose header reads is a database, and so is one of another
//   Firebird's on-disk structure, that this engine cannot even read to keep;
// - or the database there is closed to every attachment and its snapshot (creation time
//   and next transaction: any transaction since changes the next one) is one the record
//   lists as kept whole (KEPT), or as left by a put-back that a restore saw closed and read
//   without damage right after it (LEFT); or it is one a put-back began and the server
//   died making before any transaction began in it (next transaction 0). One the server
//   died making later, closed, that an attachment finds without the character sets every
//   attachment needs, no station ever opened: it is noted LEFT by the restore that reads
//   it so.
// Anything else is kept first, or the restore changes nothing. A failed look is no
// judgement: it is looked at again for a while, and where it goes on the restore ends
// with nothing changed. "Cópia restaurada" is said only by one verdict: the record's word
// first (a restore taken over stops there), then a look at the name that shows the
// database this run's own put-back made, read as whole as the copy, open, writing each
// commit through to the disk. Nothing an earlier run did is taken for done.
//
// THE RECORD. What restores of a database did and kept lives beside the database, on its
// server, where every station sees it: a small database of its own
// ("<name>-restauracao.fdb" beside "<name>.FDB"). It holds the restore that holds it (one
// at a time; its station, since when, its step, a heartbeat while it makes progress) and a
// list of events, appended right before the request they name and never updated: FOUND
// (what the restore's first look found), KEPT (a copy of the database begun, then whole,
// then with the snapshot it holds closed), PUTTING_BACK (the copy, on the server's clock),
// LEFT (what a put-back left, seen closed and read) and REPORTED (the report is going
// out). Every write to the record checks that it is still this restore's (the word of a
// Gate, right before the request, once its connection is made). So:
// - a second restore, from any station and with any spelling of the path, finds the record
//   held and changes nothing, saying which station is restoring and since when;
// - a holder the server still lists but that gives no sign of life is taken over only by a
//   person's command (the engine has no fence for a request a frozen station may still
//   send when it wakes); taking it over ends every attachment of that holder;
// - a restore cut short at any instant leaves the record unattached, and the next restore,
//   from any station, goes on from it: the latest whole copy of what the first look found
//   is the database as it was;
// - a restore whose report went out (REPORTED) is finished, whether or not the record's end
//   came: the next restore is a new one, and what earlier restores kept or left stays a
//   fact of the name, named as an earlier restore's;
// - the record goes only after a report that needs nothing of it.
// A station's own file keeps the same events in a plain file beside it (LocalRecord).

#include "db/DbError.h"
#include "upkeep/DatabaseCopy.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace dbcopy {

// What a name on a server holds, as one look of the engine tells it.
struct Found {
    enum Kind {
        Nothing,      // no file there
        NoDatabase,   // a file whose header says it holds no database
        Database,     // a database whose header the engine reads
        Foreign,      // a database of an on-disk structure this engine does not open
    } kind = Nothing;
    Header h;
    bool held = false;   // something attached to it: stations, or the server's own work
    QString words;       // NoDatabase, Foreign: what the engine said of the file
    bool open() const { return kind == Database && !h.shutDown(); }
};

// The restore that holds a record, as another station reads it.
struct Holder {
    QString station;     // as people name it
    QString since;       // when it took the record, on the server's clock
    QString step;        // what it is doing
    QString lastSign;    // its last sign of life, on the server's clock
    qint64 silentFor = 0;    // seconds since then
    qint64 attachment = 0;   // its attachment to the record, as the server numbers it
    bool here = false;       // this station
    bool silent = false;     // the server lists it, and it gives no sign of life
};

// The record is no longer this restore's: another station took it over, or ended it.
class TakenUp : public std::runtime_error {
public:
    explicit TakenUp(const Holder& by);
    Holder by;
};

// A failure of the record's own database, told as the record's.
class RecordFailure : public DbError {
public:
    RecordFailure(const DbError& e, const QString& record);
    QString record;
};

// What the record's events say, read into one place.
struct Facts {
    struct Copy {
        QString file;
        QString created;        // the creation time of the database it holds
        Mode mode = Mode::Open; // that database's mode before a restore first closed it
        bool whole = false;
        qint64 closedAt = -1;   // its next transaction, closed to every attachment right after
        bool mine = false;      // begun by this run
        bool earlier = false;   // kept by a restore that reported
    };
    bool foundNoted = false;    // this restore's first look (FOUND), where noted
    Found found;                // its kind, and the database's header then
    QString noDatabase;         // the engine's words of a file found holding no database
    std::vector<Copy> copies;   // in the order begun
    std::vector<std::pair<QString, qint64>> left;   // LEFT: creation, next transaction
    QDateTime firstPutBack;     // the record's first PUTTING_BACK, on the server's clock
    QDateTime thisPutBack;      // this run's latest

    // THE RULE: whether the copy may go over what a look found at the name.
    bool mayGoOver(const Found& now) const;
    // A database at the name made by a put-back of this record's restores (created since
    // the first began, never the one first found); by this run's latest put-back.
    bool madeByAPutBack(const Found& now) const;
    bool madeByThisPutBack(const Found& now) const;
    // The name holds what this restore's first look found.
    bool asFirstFound(const Found& now) const
    {
        return foundNoted && now.kind == found.kind && (now.kind != Found::Database || now.h.created == found.h.created);
    }
    // The mode a database was in right before a restore first closed it (to keep it), where
    // one did: the mode it is left in where a restore changes nothing. One this restore
    // found open was opened since by whoever did (a restore never opens one it keeps): it
    // is left open, whatever mode an earlier look saw.
    std::optional<Mode> modeBefore(const Found& now) const;
    // The latest whole copy of the database as this restore first found it (an earlier
    // restore's only where nothing was written since it was closed): the database as it
    // was. Empty where none.
    QString asItWas() const;
};

class RestoreRecord {
public:
    // Takes the record of the database whose file the server names `file`: made new, or
    // taken up from a restore the server no longer lists. Returns nullptr, with who holds
    // it, where a restore the server lists does (live, or silent: taken over only where
    // `takeOver` is that holder's attachment, as the refusal printed it). Throws
    // RecordFailure for what the server says meanwhile, TakenUp where a person took the
    // record over from this restore as it took it.
    static std::unique_ptr<RestoreRecord> take(const Place& place, const QString& file, const QString& takeOver,
                                               Holder* holder);
    ~RestoreRecord();   // lets go of it: it stays for the next restore unless ended
    RestoreRecord(const RestoreRecord&) = delete;
    RestoreRecord& operator=(const RestoreRecord&) = delete;

    bool fresh() const { return m_fresh; }   // no restore had left a record
    const QString& name() const { return m_name; }
    const Facts& facts() const { return m_facts; }
    // Taken up from a restore that did not end (its station and since when).
    bool takenUp() const { return !m_previous.station.isEmpty(); }
    const Holder& previous() const { return m_previous; }

    // The words and events, each written right before the request it names (as the word
    // of a Gate) or as a step of its own. Each throws TakenUp where the record is no longer
    // this restore's, RecordFailure where it cannot be written.
    void step(const QString& what);
    void found(const Found& f);                          // FOUND, where this restore noted none yet
    // KEPT, begun (the database then closed; `was`, its mode right before)
    void keeping(const QString& file, const Found& of, Mode was);
    void kept(const QString& file, const Found& closed); // KEPT whole; closed: its snapshot, or kind Nothing
    void puttingBack(const QString& copy, const QString& noDatabase);
    void left(const Found& closed);
    void reported();
    // The record goes, once a report that needs nothing of it is out; where another
    // station looks at it, it stays, ended (false).
    bool end();
    // The restore makes progress: the heartbeat beats only while it does.
    void alive();

private:
    RestoreRecord(const QString& name, const QString& owner);
    struct Event;
    // Writes the step and the event, in one transaction, where the record is still this
    // restore's; the event then read into the facts.
    void write(const QString& step, const Event* event = nullptr);
    void read();
    void startHeartbeat();
    void stopHeartbeat();

    QString m_name;    // the record's database name
    QString m_owner;   // this restore's mark in it
    bool m_fresh = false;
    std::shared_ptr<struct RecordLink> m_link;   // the holder's attachment, shared with the heartbeat
    std::shared_ptr<struct Heartbeat> m_heartbeat;   // shared with its thread, which may outlive it
    Facts m_facts;
    Holder m_previous;
};

// A station's own file: what its restores kept, beside the file
// ("<name>-restauracao.txt"), read by the next restore should this one be cut short after
// the swap. `earlier`: kept by restores that reported.
struct LocalRecord {
    QStringList kept;
    QStringList earlier;
    bool reported = false;   // this restore's report is going out
    static LocalRecord read(const QString& databasePath);
    void write(const QString& databasePath) const;   // written whole; none where nothing is kept
};

} // namespace dbcopy
