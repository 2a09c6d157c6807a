#pragma once
// Copies of a database made and put back with Firebird's own backup and restore, through
// its service manager: the engine of the machine that holds the database does the work,
// for a station's own file (the embedded engine) and for a server alike (with the copy on
// the server's disk). The service does not say how it ended when the copy it reads is cut
// short: a copy counts only where the engine said it wrote it to the end, and a database
// made from one only where the engine reached the end and it opens with the program's
// tables (madeFrom).

#include "platform/InstanceLock.h"

#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>

class DbError;

namespace dbcopy {

// Where a database name ("/path/file.fdb", "host:/path" or "host/port:/path") is: the
// service manager to ask and the path on that machine.
struct Place {
    QString host;       // empty for a local file
    QString service;
    QString path;
    QString nameOf(const QString& otherPath) const;   // "host:path", or the path
};
Place placeOf(const QString& databaseName);

// "<name>-<what>-<yyyyMMdd-HHmmss>[-zzz].<extension>" beside the database (milliseconds:
// a name no other takes where nobody can look whether a file is there, on a server).
QString beside(const QString& databasePath, const QString& what, const QDateTime& when, const QString& extension,
               bool milliseconds = false);
// Gives the local file `from` the name `wanted`, or the first free "<wanted>-2",
// "<wanted>-3"...: never over a file. Returns the name given; empty when none could be.
QString giveFreeName(const QString& from, const QString& wanted);
// The copy a start makes before it changes a database's structure.
QString copyBeforeUpgrade(const QString& databasePath, const QDateTime& when);
// The command a station types to put a copy back (sabrel22-instalar --restaurar-copia
// COPIA BANCO), each word quoted where a shell would take it apart.
QString restoreCommand(const QString& copy, const QString& databaseName);

// Each line the engine tells while it works; it may throw to stop the work.
using Lines = std::function<void(const QString& line)>;

// Makes the copy `copyPath` (on the database's machine). A local copy is written under
// another name first and never takes the place of a file there ("-2", "-3"...). Returns
// its path. Throws DbError.
QString backup(const QString& databaseName, const QString& copyPath, const Lines& lines = {});

// Makes the database from the copy: a new file, or, with `replace`, over the database
// there (which must have no attachment). Returns once the database is made from the whole
// copy, open and writing each commit through to the disk (the engine's own last step,
// which a station knocking that moment makes fail, is done again here). Throws DbError,
// also where the engine stopped before the copy's end or left the database closed for an
// index it could not make. A local restore reads nothing from this process's input.
void restore(const QString& copyPath, const QString& databaseName, bool replace, const Lines& lines = {});

// Why the engine could not make a database from a copy, in words: the copy is blamed
// only where the engine said what it read is cut short or damaged.
QString whyNotRestored(const DbError& e, const QString& databaseName);
// A condition of the engine's machine that may pass (open files, memory, a lock time-out,
// the database held a moment, the link): not the copy's own, nor a full disk.
bool mayPass(const DbError& e);
// The engine could not open the copy's file (on a server, also a condition of its own
// that names no file).
bool cannotOpenCopy(const DbError& e);

// What a database made from a copy holds, read through an attachment: `wrong`, what it
// lacks of the program's tables, and what the engine's restore makes last (triggers, the
// indexes it activates): a restore that stopped short left fewer. Throws DbError.
struct Made {
    QString wrong;
    QDateTime created;     // to the second, the server's clock
    bool closed = false;   // shut down
    qint64 others = 0;     // attachments other than the one that read it
    qint64 triggers = 0;
    qint64 activeIndexes = 0;
    QString problem() const;   // empty when whole and open
    bool asWholeAs(const Made& whole) const
    {
        return wrong.isEmpty() && triggers >= whole.triggers && activeIndexes >= whole.activeIndexes;
    }
};
Made madeFrom(const QString& databaseName);

// Drops a database (a copy restored aside). Throws DbError.
void drop(const QString& databaseName);

// How far a database is closed, as its header says: open; multi-user maintenance;
// single-user (one attachment: a copy of it); full shutdown (none: a restore may replace it).
enum class Mode { Open, Multi, Single, Full };
// Closing further is refused, with nothing changed, while an attachment is there. Throws DbError.
void setMode(const QString& databaseName, Mode from, Mode to);
// Forced writes on, as the program and a whole restore leave a database. Throws DbError.
void writeThrough(const QString& databaseName);

// Whether the server has something attached to the database now (a station, or its own
// backup or restore), from the service manager's list, which attaches to nothing; `file`
// is the name the server resolved (Header::file), where known. Throws DbError.
bool inUse(const QString& databaseName, const QString& file = QString());

// Firebird 3 takes two of its locks in one order where it lists the databases it has open
// (inUse) and in the other where it makes a database over a file that is there and that it
// cannot open (restore with `replace` over a database closed to all, a record made again):
// the two at one instant leave the server answering no station, for good. On this machine
// they never meet: the lists share a hold, and a making over a file holds it alone from
// right before it asks until the engine made the database or said no. `over` false holds
// nothing. (A station on another machine is not held back: there the two would have
// to fall in the same instant of two restores on one server.)
class MakingOver {
public:
    explicit MakingOver(bool over);

private:
    std::optional<MachineLock> m_hold;
};

// What the database's header page says, read by the engine without attaching.
struct Header {
    QString file;                   // as the server names it (links and doubled slashes resolved)
    Mode mode = Mode::Open;
    bool forcedWrites = false;
    qint64 nextTransaction = -1;
    QString created;                // as the engine tells it: a restore makes it anew
    QDateTime createdAt() const;    // the same, read (invalid where it says none)
    bool shutDown() const { return mode != Mode::Open; }
    bool fullShutdown() const { return mode == Mode::Full; }
};
Header header(const QString& databaseName);
// A file on a server that ends before its header does (a making cut short) and that
// nothing has open is written over with an empty database's copy, which no engine takes
// for a database: a Firebird 3 server opening such a file meets a consistency check that
// may leave it deaf to every station. Anything else is left as it is.
void blankShortFile(const QString& databaseName);
// The look at a header failed because the file holds no database (none, or cut short). A
// damaged database whose header reads is a database, and so is one of another on-disk
// structure (foreignDatabase); any other failure is a condition of the server's.
bool noDatabaseIn(const DbError& e);
bool foreignDatabase(const DbError& e);
// The engine found the database damaged as it read it: a database still, that holds the
// day's work.
bool damaged(const DbError& e);
// An attachment found no character sets: a database whose restore the server died making,
// that no station ever opened.
bool unfinished(const DbError& e);
// Open to the stations and writing through, as a whole restore's last step leaves it.
void openWritingThrough(const QString& databaseName, const Header& now);
// header() found no file it could open at the name (it says the same of one missing and
// of one it could not open that moment).
bool noFileThere(const DbError& e);
// The file the engine names as it refuses to make a database at the name, where a file
// there holds no database: the path as the server resolved it; empty where it names none.
// The engine refuses a file that is there without opening it; a database it made, the file
// gone meanwhile, is dropped again.
QString fileTheEngineNames(const QString& databaseName);
// An attachment says no file is at the name; throws DbError for any other failure.
bool noFileAt(const QString& databaseName);
// The link to a server dropped, or could not be made: the reply is lost, whatever the
// server did with the request.
bool linkDropped(const DbError& e);
// The disk of the database's machine is full.
bool diskFull(const DbError& e);

// The restore's word, given right before each request that acts: a request made while a
// Gate stands on this thread passes it once its connection is made (every service action
// but the look at a header, and a drop), again where giving it took so long that another
// restore may have taken the record meanwhile. The word's failure stops the request.
class Gate {
public:
    explicit Gate(std::function<void()> word);
    ~Gate();
    Gate(const Gate&) = delete;
    Gate& operator=(const Gate&) = delete;
    bool passed() const { return m_passed; }   // the request went after the word
    static void pass();

private:
    std::function<void()> m_word;
    Gate* m_outer;
    bool m_tried = false, m_passed = false;
};

// How long a restore waits before it ends with what it knows. Tests set them shorter.
struct Waits {
    int conditionSeconds = 30;          // a condition of the server's, per step
    int linkSeconds = 120;              // a link that dropped
    int serversWorkSeconds = 30 * 60;   // the server's own work on a name, while it stands still
    int knockedSeconds = 120;           // stations knocking at the database
    int staleSeconds = 30;              // a record's heartbeat, before its holder counts as silent
    int beatSeconds = 3;
    int connectSeconds = 30;            // a connection answered (one never answered: a link dropped)
    int unansweredSeconds = 120;        // a request without a word: the restore reports and ends
};
Waits waits();
void setWaits(const Waits& w);

// For tests: called with the step's name and the path it is about just before its request
// goes ("backup", "restore", "shutdown", "online", "writes", "header" once the service
// manager is attached; "check" before a reading attaches; "registro" before a write to the
// restore's record). An empty function stops it.
using StepHook = std::function<void(const QString& step, const QString& path)>;
void setBeforeStep(StepHook hook);
void beforeStep(const char* step, const QString& path);

// The engine's words for a failure, on one line with its codes (or the failure's own text).
QString engineWords(const DbError& e);

} // namespace dbcopy
