#pragma once
// The rule of the way back, and the record that lets every station keep it.
//
// THE RULE. A restore over a database destroys it from the engine's first instant (the
// engine drops the old database before it makes the new one, even where it then fails
// at once). So the copy goes over what a look finds at the database's name only where
// (RestoreRecord::mayGoOver, the one place that decides):
// - nothing is there, or the look at its header says the file holds no database (not
//   one at all, cut short): a damaged database whose header reads is a database, that
//   still holds the day's work, and so is one of another Firebird's on-disk structure,
//   that this engine cannot even read to keep;
// - the database there is the one a readable copy kept in the record holds, closed to
//   every attachment since that copy was made (same creation time, same next
//   transaction, full shutdown);
// - or the database there is, provably, the untouched output of the record's own
//   put-back: the restore that put the copy back saw what it left right after it (closed
//   to the stations and read without damage, or a file no attachment opens as a
//   database: a put-back the server died making), and noted its creation time and next
//   transaction; both are as noted (any transaction
//   since changes the next one), with nothing attached. What a put-back left that no
//   restore saw right after it (the installer killed, the server dead meanwhile), or that
//   was opened since, is a database like any other: kept before the copy goes over it,
//   and never gone over where it cannot be kept; but for one whose header says no
//   transaction ever began in it (next transaction 0: a put-back the server died making
//   before its first commit), where nothing was ever written.
// Any other failure to look at a name is a condition of the server, not a judgement of
// the file: it is looked at again for a while, and where it goes on the restore ends
// with nothing changed. "Cópia restaurada" is said only through one verdict: the
// record's word first (a restore taken over stops there), then a reading of the database
// at the name that shows the one this restore's own put-back made (nothing an earlier
// restore did is taken for done): created after it began, as whole as the copy's check
// aside, open, writing each commit through to the disk.
//
// THE RECORD. What restores of a database have done and kept lives beside the database,
// on its server, where every station sees it: a small database of its own
// ("<name>-restauracao.fdb" beside "<name>.FDB"), reached through the engine like the
// database. It is not a left-over: deleted after a restore was cut short, the copy that
// restore kept of the database as it was is named nowhere. A restore takes it before it
// looks at anything (creating it, or taking up one whose restore the server no longer
// lists), holds it attached while it runs, with a heartbeat while it makes progress, and
// writes there each thing it does right before the request that does it (one write a
// step, after the request's connection is made: the word of Gate): the database it
// found, the one it closed to keep, each copy it began and each it saw whole, each
// put-back, what a put-back left, its verdict and its report. So:
// - a second restore, from any station and with any spelling of the path, finds the
//   record held and changes nothing, saying which station is restoring and since when;
// - a restore whose holder the server still lists but that gives no sign of life (a
//   station frozen, suspended, or that lost its power or its network: the server keeps
//   its link until TCP gives up on it, two hours and more) is never taken over on the
//   restore's own judgement: the engine has no fence for a request such a station may
//   still send when it wakes. Its station, its step, since when and its last sign of
//   life are told, with the command that takes it over once a person has made sure that
//   station is off; taking it over ends every attachment of that holder;
// - a restore cut short at any instant leaves the record unattached, and the next
//   restore, from any station, goes on from it: it names the latest whole copy of the
//   database as the first restore found it as the database as it was, whatever happened
//   after;
// - a restore whose record was taken over stops at its next step;
// - the report's own word is written right before the report goes out: from then on that
//   restore is finished, and the next restore is a new one (what it finds is the database
//   as it was), whether or not the record's end came; the copies the record names and
//   what a put-back left stay facts of the name for the rule;
// - the record goes only after the report of a restore is out: one that ended done, or
//   with the database at the name as the first restore found it and read whole.
// A station's own file keeps its record beside the file, as a plain file (LocalRecord).

#include "db/DbError.h"
#include "upkeep/DatabaseCopy.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

class FirebirdSession;

namespace dbcopy {

// What a name on a server holds, as the engine tells it: the one answer each step of a
// restore on a server acts on.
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
    // The same database as `o` in the same state: no restore began over it since, and
    // nothing wrote in it.
    bool same(const Found& o) const
    {
        if (kind != Database || o.kind != Database)
            return kind == o.kind && kind == Nothing;
        return h.created == o.h.created && h.nextTransaction == o.h.nextTransaction;
    }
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

// The record of the restore is no longer this one's: another station took it over, or
// ended it, while this one was cut off from it or stood still (no failure of the
// engine's: nothing that catches those stops it).
class TakenUp : public std::runtime_error {
public:
    explicit TakenUp(const Holder& by);
    Holder by;
};

// A failure of the record's own database (its server's condition, its link), told as
// the record's and not as one of the restaurant's database.
class RecordFailure : public DbError {
public:
    RecordFailure(const DbError& e, const QString& record);
    QString record;
};

class RestoreRecord {
public:
    // A copy of the database kept by a restore: begun, whole once its end was seen, and
    // the next transaction of the database it holds once closed to every attachment
    // right after it.
    struct Kept {
        QString file;
        QString created;            // the creation time of the database it holds
        bool whole = false;
        qint64 closedAt = -1;       // that database's next transaction, closed; -1: not known
    };

    // Takes the record of the database whose file the server names `file` (on the
    // server of `place`): made new, or taken up from a restore the server no longer
    // lists. Returns nullptr, with who holds it, where a restore the server lists does:
    // live, or silent (taken over only where `takeOver` is that holder's attachment, as
    // the refusal printed it, typed by a person who made sure its station is off; every
    // attachment of that holder is then ended). Throws RecordFailure for what the server
    // says meanwhile (the link, a condition of its own), TakenUp where a person took the
    // record over from this restore as it took it.
    static std::unique_ptr<RestoreRecord> take(const Place& place, const QString& file, const QString& takeOver,
                                               Holder* holder);
    ~RestoreRecord();   // lets go of it: it stays for the next restore unless ended
    RestoreRecord(const RestoreRecord&) = delete;
    RestoreRecord& operator=(const RestoreRecord&) = delete;

    // Made by this restore: no restore of this database had left a record.
    bool fresh() const { return m_fresh; }
    // The record's database name.
    const QString& name() const { return m_name; }

    // THE RULE: whether the copy may go over what a look found at the name.
    bool mayGoOver(const Found& now) const;
    // Whether a database at the name is one a put-back of a restore of the record made
    // (created since the first put-back began; never the database the first restore
    // found); by this restore's latest put-back (nothing an earlier restore did counts).
    bool madeByAPutBack(const Found& now) const;
    bool madeByThisPutBack(const Found& now) const;

    // The name holds what the first restore found there.
    bool isAsFirstFound(const Found& now) const
    {
        return m_foundNoted && now.kind == m_foundKind && (now.kind != Found::Database || now.h.created == m_found);
    }
    // The mode the first restore found the database in.
    Mode foundMode() const { return m_foundMode; }
    // The mode a database is left in where a restore changes nothing: the one the first
    // restore found it in, where a restore closed it to keep it; else as it is.
    Mode modeToLeave(const Found& now) const;

    // What the restore does, each written to the record right before the request that
    // does it (as the word of a Gate), or as a step of its own: each throws TakenUp where
    // the record is no longer this restore's, RecordFailure where it cannot be written.
    void looked(const Found& f);                      // the name looked at (the first look noted)
    void step(const QString& what);                   // any other step: still this restore's
    void closing(const Found& f);                     // the database closed to be kept
    void copyBegun(const QString& file, const Found& of);
    void copyWhole(const QString& file);              // and the database closed to every attachment
    void copyClosed(const QString& file, const Found& closed);
    void puttingBack(const QString& copy, const QString& noDatabase);
    void left(const Found& closed);                   // what the latest put-back left, closed, untouched
    // The report is about to go out: the restore is finished. A record whose restore
    // reported is taken by the next restore as a new one, whether or not its end came.
    void reported();
    // The restores ended, once the report is out: the record goes. Where it cannot be
    // dropped (another station looks at it) it stays marked as ended.
    void end();
    // The restore makes progress (a request answered, a line of the engine's): the
    // heartbeat beats only while it does, so a restore that stands still inside a
    // request to a server that no longer answers shows silent to the other stations.
    void alive();

    // What the record names: the latest whole copy of the database as the first restore
    // found it (the database as it was); the other whole copies (of databases found
    // after, and earlier copies of that one); the copies begun whose end no restore saw.
    QString asItWas() const;
    QStringList otherWholeCopies() const;
    QStringList begunCopies() const;
    // Whether this restore began the copy `file`; the database a copy holds.
    bool keptByThisRestore(const QString& file) const { return m_mine.contains(file); }
    // Whether a restore that reported before this one took the record kept it.
    bool keptByAnEarlierRestore(const QString& file) const { return m_earlier.contains(file); }
    QString createdOfCopy(const QString& file) const;
    // Taken up from a restore that did not end (its station and since when).
    bool takenUp() const { return !m_previous.station.isEmpty(); }
    const Holder& previous() const { return m_previous; }
    // Where the engine said the file first found holds no database, its words.
    QString noDatabase() const { return m_noDatabase; }

private:
    RestoreRecord(const QString& name, const QString& owner);
    // Writes the step and, in the same transaction, the fact (its own assignments to the
    // record's row, and what else it changes), where the record is still this restore's.
    void write(const QString& step, const QString& set = QString(), const QVariantList& values = {},
               const std::function<void(FirebirdSession&)>& more = {});
    void read();
    void writeKept(FirebirdSession& s, const Kept& k);
    void startHeartbeat();
    void stopHeartbeat();

    QString m_name;    // the record's database name
    QString m_owner;   // this restore's mark in it
    bool m_fresh = false;
    // The restore's attachment to the record (its holder), shared with the heartbeat.
    std::shared_ptr<struct RecordLink> m_link;
    std::unique_ptr<struct Heartbeat> m_heartbeat;

    bool m_foundNoted = false;
    Found::Kind m_foundKind = Found::Nothing;
    QString m_found;            // creation time of the database the first restore found
    Mode m_foundMode = Mode::Open;
    qint64 m_foundAt = -1;      // its next transaction, where this restore found it
    QString m_noDatabase;
    QString m_closed;           // the database a restore closed to keep it
    Mode m_closedMode = Mode::Open;
    QDateTime m_firstPutBack;
    QDateTime m_thisPutBack;    // this restore's latest put-back, on the server's clock
    QString m_left;             // what the latest put-back left, closed and untouched: its creation
    qint64 m_leftAt = -1;       // and its next transaction
    std::vector<Kept> m_kept;
    QStringList m_mine;
    QStringList m_earlier;      // kept by restores that reported before this one took the record
    Holder m_previous;
};

// A station's own file: what its restore kept, beside the file
// ("<name>-restauracao.txt"), read by the next restore should this one be cut short
// after the swap.
struct LocalRecord {
    QStringList kept;
    QStringList earlier;     // kept by restores that reported
    bool reported = false;   // this restore's report is going out
    static LocalRecord read(const QString& databasePath);
    void write(const QString& databasePath) const;   // written whole; none where nothing is kept
};


} // namespace dbcopy
