#pragma once
// The rule of the way back, and the record that lets every station keep it.
//
// THE RULE (Facts::mayGoOver, the one place that decides). A restore over a database
// destroys it from the engine's first instant, so the copy goes over what a look finds at
// the name only where nothing is there, where the header says the file holds no database,
// or where the database there is closed to every attachment and its snapshot (creation
// time and next transaction) is one the record lists as kept whole (KEPT) or as a
// put-back's output seen closed and read without damage (LEFT), or one the server died
// making before its first transaction (one it died making later, closed and found without
// the character sets every attachment needs, no station ever opened: it is noted LEFT by
// the restore that reads it so). A damaged database, and one of another on-disk
// structure, is a database. Anything else is kept first, or the restore changes nothing.
// A failed look is no judgement. "Cópia restaurada" is said by one verdict only: the
// record's word first, then a look that shows the database this run's own put-back made,
// read as whole as the copy, open, writing through.
//
// THE RECORD lives beside the database on its server ("<name>-restauracao.fdb"), where
// every station sees it: the restore that holds it (one at a time: its station, since
// when, its step, a heartbeat while it makes progress) and events appended right before
// the request they name, never updated: FOUND, KEPT (begun, then whole with the snapshot
// it holds closed), PUTTING_BACK, LEFT and REPORTED. Every write checks the record is
// still this restore's (the word of a Gate). So a second restore finds it held and
// changes nothing; a holder the server lists but that gives no sign of life is taken over
// only by a person's command, which ends its attachments; a restore cut at any instant is
// taken up by the next; one whose report went out is finished, and what it kept is named
// as an earlier restore's; the record goes only after a report that needs nothing of it.
// A station's own file keeps the same in a plain file beside it (LocalRecord).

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

// What a name on a server holds, as one look tells it.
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

// The restore that holds a record.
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

    bool mayGoOver(const Found& now) const;   // THE RULE
    // Made by a put-back of this record's restores (created since the first began, never
    // the one first found); by this run's latest.
    bool madeByAPutBack(const Found& now) const;
    bool madeByThisPutBack(const Found& now) const;
    // The name holds what this restore's first look found.
    bool asFirstFound(const Found& now) const
    {
        return foundNoted && now.kind == found.kind && (now.kind != Found::Database || now.h.created == found.h.created);
    }
    // The mode it is left in where a restore changes nothing: the one it had before a
    // restore first closed it to keep it (one found open since stays open).
    std::optional<Mode> modeBefore(const Found& now) const;
    // The latest whole copy of the database this restore first found (an earlier restore's
    // only where nothing was written since): the database as it was. Empty where none.
    QString asItWas() const;
};

class RestoreRecord {
public:
    // Takes the record of the database the server names `file`: made new, or taken up
    // from a restore the server no longer lists. nullptr, with `holder`, where a restore
    // the server lists holds it (a silent one taken over only where `takeOver` is its
    // attachment). Throws RecordFailure, or TakenUp.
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

    // The words and events, each right before the request it names (a Gate's word) or as
    // a step of its own. Each throws TakenUp, or RecordFailure.
    void step(const QString& what);
    void found(const Found& f);                          // FOUND, where this restore noted none yet
    // KEPT, begun (the database then closed; `was`, its mode right before)
    void keeping(const QString& file, const Found& of, Mode was);
    void kept(const QString& file, const Found& closed); // KEPT whole; closed: its snapshot, or kind Nothing
    void puttingBack(const QString& copy, const QString& noDatabase);
    void left(const Found& closed);
    void reported();
    // The record goes; where another station has it open, it stays, ended (false).
    bool end();
    // The restore makes progress: the heartbeat beats only while it does.
    void alive();

private:
    RestoreRecord(const QString& name, const QString& owner);
    struct Event;
    // The step and the event in one transaction, where the record is still this restore's.
    void write(const QString& step, const Event* event = nullptr);
    // The restore's attachment to the record, made again where it was lost (its link held):
    // false where the record's file is gone (a restore that took it up ended, and dropped it).
    bool attach();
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

// A station's own file: what its restores kept ("<name>-restauracao.txt" beside it), for
// the next restore should this one be cut after the swap. `earlier`: by restores that reported.
struct LocalRecord {
    QStringList kept;
    QStringList earlier;
    bool reported = false;   // this restore's report is going out
    static LocalRecord read(const QString& databasePath);
    void write(const QString& databasePath) const;   // written whole; none where nothing is kept
};

} // namespace dbcopy
