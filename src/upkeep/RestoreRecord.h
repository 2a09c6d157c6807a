#pragma once
// The rule of the way back, and the record that lets every station keep it.
//
// THE RULE. A restore over a database destroys it from the engine's first instant (the
// engine drops the old database before it makes the new one, even where it then fails
// at once). So the copy goes over what a look finds at the database's name only where
// (RestoreRecord::mayGoOver):
// - nothing is there, or the look at its header says the file holds no database (not
//   one at all, cut short, an on-disk structure the engine does not know): a damaged
//   database whose header reads is a database, that still holds the day's work;
// - the database there is the one a readable copy kept in the record holds, closed to
//   every attachment since that copy was made (same creation time, same next
//   transaction, full shutdown);
// - or it is what a restore of the record made from a copy and no station ever worked
//   in: closed, or that no attachment reads (a restore the server died making), and not
//   one a restore closed to keep it.
// Any other failure to look at a name is a condition of the server, not a judgement of
// the file: it is looked at again for a while, and where it goes on the restore ends
// with nothing changed. "Cópia restaurada" is said only where a reading of the database
// at the name shows the one a put-back of the copy made: created after it began, as
// whole as the copy's check aside, open, writing each commit through to the disk.
//
// THE RECORD. What restores of a database have done and kept lives beside the database,
// on its server, where every station sees it: a small database of its own
// ("<name>-restauracao.fdb" beside "<name>.FDB"), reached through the engine like the
// database. A restore takes it before it looks at anything (creating it, or taking up
// one no live restore holds), holds it attached while it runs, with a heartbeat, and
// writes there each thing it does before it does it: the database it found, the one it
// closed to keep, each copy it began and each it saw whole, each put-back. So:
// - a second restore, from any station and with any spelling of the path, finds the
//   record held by a live restore and changes nothing, saying which station is
//   restoring and since when;
// - a restore cut short at any instant leaves the record unattached, and the next
//   restore, from any station, goes on from it: it names the first copy kept as the
//   database as it was, whatever happened after;
// - a restore whose link dropped finds the record still its own before it acts again,
//   and stops where another station took it up meanwhile;
// - the record goes only when a restore ends done, or with the database at the name as
//   the first restore found it.
// A station's own file keeps its record beside the file, as a plain file (LocalRecord).

#include "db/DbError.h"
#include "upkeep/DatabaseCopy.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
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
    } kind = Nothing;
    Header h;
    bool held = false;   // something attached to it: stations, or the server's own work
    bool unreadable = false;   // no attachment reads it (a restore the server died making): asked of those only
    QString words;       // NoDatabase: what the engine said of the file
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
    QString station;   // as people name it
    QString since;     // when it took the record, on the server's clock
    QString step;      // what it is doing
    bool here = false; // this station
};

// Another station took up the record of the restore while this one was cut off from it
// (no failure of the engine's: nothing that catches those stops it).
class TakenUp : public std::runtime_error {
public:
    explicit TakenUp(const Holder& by);
    QString message() const { return QString::fromUtf8(what()); }
    Holder by;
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
    // server of `place`): made new, or taken up from a restore that is not live.
    // Returns nullptr, with who holds it, where a live restore does. Throws DbError for
    // what the server says meanwhile (the link, a condition of its own).
    static std::unique_ptr<RestoreRecord> take(const Place& place, const QString& file, Holder* holder);
    ~RestoreRecord();   // lets go of it: it stays for the next restore unless ended
    RestoreRecord(const RestoreRecord&) = delete;
    RestoreRecord& operator=(const RestoreRecord&) = delete;

    // THE RULE: whether the copy may go over what a look found at the name.
    bool mayGoOver(const Found& now) const;
    // Whether a database at the name is one a put-back of a restore of the record made
    // (the latest, of `copy`): never the database a restore found, nor one it closed to
    // keep it.
    bool madeByARestore(const Found& now) const;
    bool madeByPutBack(const Found& now, const QString& copy) const;
    // What the latest put-back's copy made whole aside (its check).
    const Made& wholeCopy() const { return m_wholeCopy; }

    // What the first restore found at the name: noted once (what it is; a database's
    // creation time and mode).
    void noteFound(const Found& f);
    // The name holds what the first restore found there.
    bool isAsFirstFound(const Found& now) const
    {
        return now.kind == m_foundKind && (now.kind != Found::Database || now.h.created == m_found);
    }
    // The mode the first restore found the database in.
    Mode foundMode() const { return m_foundMode; }
    // The mode a database is left in where a restore changes nothing: the one the first
    // restore found it in, where a restore closed it to keep it; else as it is.
    Mode modeToLeave(const Found& now) const;

    // Each is written to the record before it is done (throws TakenUp where the record
    // is no longer this restore's, DbError where it cannot be written).
    void closing(const Found& f);                     // the database closed to be kept
    void copyBegun(const QString& file, const Found& of);
    void copyWhole(const QString& file);
    void copyClosed(const QString& file, const Found& closed);
    void puttingBack(const QString& copy, const Made& whole, const QString& noDatabase);
    // Still this restore's, before it acts again (writes the step and the heartbeat).
    void confirm(const QString& step);
    // The restores ended: the record goes (done, or the database as the first restore
    // found it). Where it cannot be dropped it stays marked as ended.
    void end();

    // What the record names: the first whole copy of the database as the first restore
    // found it; the other whole copies; the copies begun whose end no restore saw.
    QString asItWas() const;
    QStringList otherWholeCopies() const;
    QStringList wholeCopies() const;
    QStringList begunCopies() const;
    // Whether this restore began the copy `file`.
    bool keptByThisRestore(const QString& file) const { return m_mine.contains(file); }
    // Taken up from a restore that did not end (its station and since when).
    bool takenUp() const { return !m_previous.station.isEmpty(); }
    const Holder& previous() const { return m_previous; }
    // Where the engine said the file first found holds no database, its words.
    QString noDatabase() const { return m_noDatabase; }

private:
    RestoreRecord(const QString& name, const QString& owner);
    void write(const QString& step, bool puttingBack = false);
    void read();

    QString m_name;    // the record's database name
    QString m_owner;   // this restore's mark in it
    // The restore's attachment to the record (its holder), shared with the heartbeat.
    std::shared_ptr<struct RecordLink> m_link;
    std::shared_ptr<struct Heartbeat> m_heartbeat;

    bool m_foundNoted = false;
    Found::Kind m_foundKind = Found::Nothing;
    QString m_found;            // creation time of the database the first restore found
    Mode m_foundMode = Mode::Open;
    QString m_noDatabase;
    QString m_closed;           // the database a restore closed to keep it
    Mode m_closedMode = Mode::Open;
    QDateTime m_firstPutBack, m_lastPutBack;
    QString m_copy;
    Made m_wholeCopy;
    std::vector<Kept> m_kept;
    QStringList m_mine;
    Holder m_previous;
};

// A station's own file: what its restore kept, beside the file
// ("<name>-restauracao.txt"), read by the next restore should this one be cut short
// after the swap.
struct LocalRecord {
    QStringList kept;
    static LocalRecord read(const QString& databasePath);
    void write(const QString& databasePath) const;   // written whole; none where nothing is kept
};

// How long a restore waits, before it ends with what it knows. Tests set them shorter.
struct Waits {
    int conditionSeconds = 30;      // a condition of the server's, per step
    int linkSeconds = 120;          // a link that dropped
    int serversWorkSeconds = 30 * 60;   // the server's own work on a name, while it stands still
    int knockedSeconds = 120;       // stations knocking at the database before a restore began
    int staleSeconds = 30;          // a record's heartbeat, before its holder counts as gone
    int beatSeconds = 3;
};
Waits waits();
void setWaits(const Waits& w);

} // namespace dbcopy
