#pragma once
// Copies of a database made and put back with Firebird's own backup and restore,
// through its service manager: the engine of the machine that holds the database
// does the work, so it goes the same way for a station's own file (the embedded
// engine) and for a database on a server of the network (that server, with the
// copy on the server's disk, beside the database).

#include <QDateTime>
#include <QString>
#include <functional>

namespace dbcopy {

// Where a database name ("/path/file.fdb", "host:/path" or "host/port:/path") is: the
// service manager to ask ("service_mgr" for a local file, "host[/port]:service_mgr"
// for a server) and the path on that machine.
struct Place {
    QString host;       // empty for a local file
    QString service;
    QString path;
};
Place placeOf(const QString& databaseName);

// A file beside the database, named after it, what it is and when it was made:
// "<name>-<what>-<yyyyMMdd-HHmmss>.<extension>".
QString beside(const QString& databasePath, const QString& what, const QDateTime& when, const QString& extension);

// The copy a start makes before it changes a database's structure: beside the
// database, "<name>-antes-da-atualizacao-<yyyyMMdd-HHmmss>.fbk".
QString copyBeforeUpgrade(const QString& databasePath, const QDateTime& when);

// Each line the engine tells while it works ("gbak:writing data for table X"); it
// may throw to stop the work.
using Lines = std::function<void(const QString& line)>;

// Makes the copy `copyPath` (a path on the database's machine) of the database.
// Throws DbError, and leaves no copy under that name when it fails on a local file.
void backup(const QString& databaseName, const QString& copyPath, const Lines& lines = {});

// Makes the database `databaseName` from the copy `copyPath`: a new file, or, with
// `replace`, over the database there (which must have no attachment). Throws DbError.
void restore(const QString& copyPath, const QString& databaseName, bool replace, const Lines& lines = {});

// Drops the database `databaseName` (a copy restored aside). Throws DbError.
void drop(const QString& databaseName);

} // namespace dbcopy
