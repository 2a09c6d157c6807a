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
// online with the program's tables (wholeDatabase).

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

// What is wrong with a database made from a copy: empty when it opens online and
// holds every table of the program's installation; otherwise the reason, in words.
QString wholeDatabase(const QString& databaseName);

// What a database made from a copy holds, read through an attachment (one a database
// closed to the stations but for one lets in): `wrong` as wholeDatabase tells it,
// leaving its shutdown aside, and what the engine's restore makes last of all, after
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
    // What wholeDatabase says of it (its shutdown too); empty when whole.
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

// The database closed to every station through the service manager, refused (with
// nothing changed) while any station is attached: Single still lets one
// attachment in (the backup's), Full none (a restore may still replace it). Throws
// DbError.
enum class Closed { Single, Full };
void shutDown(const QString& databaseName, Closed how);
// Open to the stations again; with `oneOnly`, open to one attachment only (a database
// shut down fully, for a copy of it). Throws DbError.
void bringOnline(const QString& databaseName, bool oneOnly = false);
// Every commit written to the disk before the station is told it is done (forced
// writes), as a database the program made, or a whole restore of its copy, writes: a
// restore makes the database without, and turns them on in its last step. Refused on
// a database closed to every attachment. Throws DbError.
void writeThrough(const QString& databaseName);

// Whether the server of a database's place has something attached to it now: a
// station, or a backup or restore it goes on with (the server's list of the
// databases in use, asked of its service manager, which attaches to nothing). Throws
// DbError.
bool inUse(const QString& databaseName);

// What the database's header page says, read by the engine without attaching.
struct Header {
    bool shutDown = false;          // closed to the stations: fully, or but for one attachment
    bool fullShutdown = false;      // closed to every attachment
    bool forcedWrites = false;      // each commit written to the disk before it is told done
    qint64 nextTransaction = -1;
    QString created;                // its creation time as the engine tells it: a restore makes it anew
    QDateTime createdAt() const;    // the same, read (invalid where it says none)
};
Header header(const QString& databaseName);
// Whether the engine failed because the file is no database it can read, the failure
// of the file itself and not of the server: not one at all, cut short, of an on-disk
// structure it does not know, or made only in part (its header or its pages, a
// consistency check) — as an attachment, a copy or the look at its header says it.
// Anything else (too many open files, memory, an I/O error opening it, the database
// unavailable a moment, a lock time-out) is the server's condition.
bool noDatabaseIn(const DbError& e);
// Open to the stations and writing each commit through to the disk, as a whole
// restore's last step leaves a database: what its header `now` lacks of that is asked
// of the server. Throws DbError.
void openWritingThrough(const QString& databaseName, const Header& now);
// Whether header() failed because the machine of the database found no file it could
// open at its name: none there, or one it could not open that moment (it says the same
// of both).
bool noFileThere(const DbError& e);
// Whether the machine of the database says no file is at its name, asked of an
// attachment (which tells a missing file from one the server could not open); throws
// DbError for any other failure.
bool noFileAt(const QString& databaseName);

// Whether the link to a server dropped: the reply to a request is lost, whatever the
// server did with the request (a server goes on with a backup or a restore whose
// client is gone).
bool linkDropped(const DbError& e);

// Whether a failure is the disk of the database's machine full (the system's error
// number where the engine is in this process; a server's own words for it, which is
// all a server sends).
bool diskFull(const DbError& e);

// For tests: called with the step's name and the path of the database it is about
// (on the database's machine) just before its request goes to the engine: a service
// action ("backup", "restore", "shutdown", "online", "writes", "header"; once the
// service manager is attached) and the reading of a database ("check", before it
// attaches). An empty function stops it.
using StepHook = std::function<void(const QString& step, const QString& path)>;
void setBeforeStep(StepHook hook);

// The words the engine gave for a failure, without the program's own sentences for a
// station at work: its text, on one line, with its codes; or the failure's own text
// where it did not come from the engine.
QString engineWords(const DbError& e);

} // namespace dbcopy
