#pragma once
// Copies of a database made and put back with Firebird's own backup and restore,
// through its service manager: the engine of the machine that holds the database
// does the work, so it goes the same way for a station's own file (the embedded
// engine) and for a database on a server of the network (that server, with the
// copy on the server's disk, beside the database).
//
// The service does not say how it ended when the copy it reads is cut short: it
// stops, leaves a half-made database shut down, and reports nothing. A copy made
// counts only when the engine said it wrote it to the end, and a database made
// from a copy only when the engine said it reached the end and the database opens
// online with the program's tables (madeFrom).

#include <QDateTime>
#include <QString>
#include <functional>

class DbError;

namespace dbcopy {

// Where a database name ("/path/file.fdb", "host:/path" or "host/port:/path") is: the
// service manager to ask ("service_mgr" for a local file, "host[/port]:service_mgr"
// for a server) and the path on that machine.
struct Place {
    QString host;       // empty for a local file
    QString service;
    QString path;
    // The name another file of that machine is attached by ("host:path", or the path).
    QString nameOf(const QString& otherPath) const;
};
Place placeOf(const QString& databaseName);

// A file beside the database, named after it, what it is and when it was made:
// "<name>-<what>-<yyyyMMdd-HHmmss>.<extension>" (with `milliseconds`,
// "...-HHmmss-zzz.<extension>": a name no other of its kind takes where nobody can
// look whether a file is there, on a server's disk).
QString beside(const QString& databasePath, const QString& what, const QDateTime& when, const QString& extension,
               bool milliseconds = false);
// Gives the local file `from` the name `wanted`, or, where a file has it, the first of
// "<wanted>-2", "<wanted>-3"... (before the extension) that none has: never over a
// file. Returns the name given; empty when none could be.
QString giveFreeName(const QString& from, const QString& wanted);

// The copy a start makes before it changes a database's structure: beside the
// database, "<name>-antes-da-atualizacao-<yyyyMMdd-HHmmss>.fbk".
QString copyBeforeUpgrade(const QString& databasePath, const QDateTime& when);

// The command that puts a copy back as a station types it (sabrel22-instalar
// --restaurar-copia COPIA BANCO): the installer beside the running program when it is
// there, otherwise by its name; a word quoted where a shell would take it apart.
QString restoreCommand(const QString& copy, const QString& databaseName);

// Each line the engine tells while it works ("gbak:writing data for table X"); it
// may throw to stop the work.
using Lines = std::function<void(const QString& line)>;

// Makes the copy `copyPath` (a path on the database's machine) of the database.
// Throws DbError, and leaves no copy under that name when it fails on a local file;
// a local copy never takes the place of a file already there (the name then gains
// "-2", "-3"...). Returns the copy's path.
QString backup(const QString& databaseName, const QString& copyPath, const Lines& lines = {});

// Makes the database `databaseName` from the copy `copyPath`: a new file, or, with
// `replace`, over the database there (which must have no attachment). Returns once
// the database is made from the whole copy and open: after its last line, with every
// row committed, the engine brings the database online, which a station knocking at
// it that moment can make it fail (a shut database lets one attachment in); it is
// then brought online here, writing every commit to the disk as the engine's own last
// step would have (forced writes). Throws DbError, also when the engine stopped before the
// end of the copy, or left the database closed because an index of the copy could
// not be made again. A local restore reads nothing from this process's input and
// writes nothing on its output (the engine would ask there for the next volume of a
// copy cut short).
void restore(const QString& copyPath, const QString& databaseName, bool replace, const Lines& lines = {});

// Why the engine could not make the database `databaseName` from a copy, in words:
// the copy is blamed only where the engine said that what it read of it is cut short
// or damaged; a full disk and a file another program holds are told as such, and any
// other failure as the engine's own, with its code.
QString whyNotRestored(const DbError& e, const QString& databaseName);
// Whether such a failure may pass: a condition of the engine's machine (too many open
// files, memory, a lock time-out, the database held a moment, the link), not the copy's
// own (cut short, damaged, no copy, not there), a full disk, nor a file that may not grow.
bool mayPass(const DbError& e);
// Whether the engine could not open the copy's file: not there, not readable, or, on a
// server, a condition of its own that says nothing of the file (it names none: too many
// open files, memory), waited out as any other before the copy is judged.
bool cannotOpenCopy(const DbError& e);

// What a database made from a copy holds, read through an attachment (one a database
// closed to the stations but for one lets in): `wrong`, what is missing of the program's
// installation (empty when it holds every table), and what the engine's restore makes last of all, after
// every row: the triggers, and the indexes it activates. A restore that stopped
// before its end left fewer of them than the same copy made whole. Throws DbError
// when the database cannot be attached or read.
struct Made {
    QString wrong;
    QDateTime created;     // when the engine made it (to the second, the server's clock)
    bool closed = false;   // shut down (to all but one attachment, or fully)
    qint64 others = 0;     // attachments other than the one that read it
    qint64 triggers = 0;
    qint64 activeIndexes = 0;
    // What is wrong with it, its shutdown too; empty when whole and open.
    QString problem() const;
    // Everything a whole restore of the same copy made is there.
    bool asWholeAs(const Made& whole) const
    {
        return wrong.isEmpty() && triggers >= whole.triggers && activeIndexes >= whole.activeIndexes;
    }
};
Made madeFrom(const QString& databaseName);

// Drops the database `databaseName` (a copy restored aside). Throws DbError.
void drop(const QString& databaseName);

// How far a database is closed to the stations, as its header says: open; in
// multi-user maintenance (the owner's attachments only); single-user (one attachment:
// a copy of it); full shutdown (none: a restore may still replace it).
enum class Mode { Open, Multi, Single, Full };
// The database brought from the mode `from` to `to` through the service manager. Closing
// further is refused, with nothing changed, while an attachment is there. Throws DbError.
void setMode(const QString& databaseName, Mode from, Mode to);
// Every commit written to the disk before the station is told it is done (forced
// writes), as a database the program made, or a whole restore of its copy, writes: a
// restore makes the database without, and turns them on in its last step. Refused on
// a database closed to every attachment. Throws DbError.
void writeThrough(const QString& databaseName);

// Whether the server of a database's place has something attached to it now: a
// station, or a backup or restore it goes on with (the server's list of the
// databases in use, asked of its service manager, which attaches to nothing). The
// server names each file as it resolved it: `file` is that name (Header::file), where
// it is known. Throws DbError.
bool inUse(const QString& databaseName, const QString& file = QString());

// What the database's header page says, read by the engine without attaching.
struct Header {
    QString file;                   // its file as the server names it (links and doubled slashes resolved)
    Mode mode = Mode::Open;
    bool forcedWrites = false;      // each commit written to the disk before it is told done
    qint64 nextTransaction = -1;
    QString created;                // its creation time as the engine tells it: a restore makes it anew
    QDateTime createdAt() const;    // the same, read (invalid where it says none)
    bool shutDown() const { return mode != Mode::Open; }
    bool fullShutdown() const { return mode == Mode::Full; }
};
Header header(const QString& databaseName);
// Where the file at the name on a server ends before its header does (a making cut short
// there) and nothing on the server has it open: written over with a copy of an empty
// database, a file no engine takes for a database. The engine opens the file it makes a
// database over, and a Firebird 3 server opening one that ends inside its header meets a
// consistency check ("Can't actualize backup state") that may leave it deaf to every
// station. Anything else, and a look that fails, is left as it is.
void blankShortFile(const QString& databaseName);
// Whether the look at a header failed because the file holds no database: not one at
// all, or cut short. The engine's word from the header alone: a database whose header
// reads is a database, damaged or not; so is one of an on-disk structure this engine does
// not open (foreignDatabase: another Firebird's, that holds the restaurant's data); and
// any other failure (too many open files, memory, an I/O error opening it, the database
// unavailable a moment, a lock time-out) is the server's condition.
bool noDatabaseIn(const DbError& e);
// Whether the engine refused a database for its on-disk structure's version: a database
// another version of Firebird made, never a file to go over.
bool foreignDatabase(const DbError& e);
// Whether the engine found the database damaged as it read it (a consistency check, a
// corrupt page): a database still, that holds the day's work and that the engine's
// repair can often read back.
bool damaged(const DbError& e);
// Whether an attachment found the database without the character sets the engine makes
// in every database it creates: one whose restore the server died making, that no
// station (each attaches with its character set) ever opened.
bool unfinished(const DbError& e);
// Open to the stations and writing each commit through to the disk, as a whole
// restore's last step leaves a database: what its header `now` lacks of that is asked
// of the server. Throws DbError.
void openWritingThrough(const QString& databaseName, const Header& now);
// Whether header() failed because the machine of the database found no file it could
// open at its name: none there, or one it could not open that moment (it says the same
// of both).
bool noFileThere(const DbError& e);
// The file the engine names as it refuses to make a database at `databaseName`, where the
// look at its header says a file there holds no database: the path as the server resolved
// it (a linked folder, a linked file, an alias); empty where it names none. The engine
// refuses a file that is there without opening it (an attachment would open it, and one
// that ends inside its header meets a consistency check); a database it made, the file
// gone meanwhile, is dropped again.
QString fileTheEngineNames(const QString& databaseName);
// Whether the machine of the database says no file is at its name, asked of an
// attachment (which tells a missing file from one the server could not open); throws
// DbError for any other failure.
bool noFileAt(const QString& databaseName);

// Whether the link to a server dropped, or could not be made: the reply to a request is
// lost, whatever the server did with the request (a server goes on with a backup or a
// restore whose client is gone).
bool linkDropped(const DbError& e);

// Whether a failure is the disk of the database's machine full (the system's error
// number where the engine is in this process; a server's own words for it, which is
// all a server sends).
bool diskFull(const DbError& e);

// The word a restore gives right before each request of a step acts (its record written,
// and still its own): a request made while a Gate stands on this thread passes it once,
// after its connection to the engine is made and just before it acts (every service
// action but the look at a header, and the drop of a database), given again where giving
// it took so long that another restore may have taken the record meanwhile. A request
// whose connection could not be made has not passed it; the word's failure stops the
// request.
class Gate {
public:
    explicit Gate(std::function<void()> word);
    ~Gate();
    Gate(const Gate&) = delete;
    Gate& operator=(const Gate&) = delete;
    // The word was given: the request went after it.
    bool passed() const { return m_passed; }
    static void pass();

private:
    std::function<void()> m_word;
    Gate* m_outer;
    bool m_tried = false, m_passed = false;
};

// How long a restore waits, before it ends with what it knows. Tests set them shorter.
struct Waits {
    int conditionSeconds = 30;      // a condition of the server's, per step
    int linkSeconds = 120;          // a link that dropped
    int serversWorkSeconds = 30 * 60;   // the server's own work on a name, while it stands still
    int knockedSeconds = 120;       // stations knocking at the database before a restore began
    int staleSeconds = 30;          // a record's heartbeat, before its holder counts as silent
    int beatSeconds = 3;
    // a connection to a server answered (one that takes it and never answers counts as a
    // link that dropped)
    int connectSeconds = 30;
    // a request the server leaves without a word (no reply, no line of its work): the
    // restore then stops, says what it leaves, and its process ends
    int unansweredSeconds = 120;
};
Waits waits();
void setWaits(const Waits& w);

// For tests: called with the step's name and the path of the database it is about
// (on the database's machine) just before its request goes to the engine: a service
// action ("backup", "restore", "shutdown", "online", "writes", "header"; once the
// service manager is attached), the reading of a database ("check", before it
// attaches) and a write to the record of a restore ("registro"). An empty function
// stops it.
using StepHook = std::function<void(const QString& step, const QString& path)>;
void setBeforeStep(StepHook hook);
// Calls that hook: every request of a copy's, and the restore's record ("registro").
void beforeStep(const char* step, const QString& path);

// The words the engine gave for a failure, without the program's own sentences for a
// station at work: its text, on one line, with its codes; or the failure's own text
// where it did not come from the engine.
QString engineWords(const DbError& e);

} // namespace dbcopy
