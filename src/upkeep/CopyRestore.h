#pragma once
// Putting a copy of the database back (sabrel22-instalar --restaurar-copia COPIA
// [BANCO]): the way back a failed start names, on the day a restaurant needs it.
//
// Nothing is overwritten that was not first kept, and nothing is told done that is not
// so. The copy goes over a file at the database's name only where a readable copy of
// that file, made by this restore, is kept, or where the engine says the file holds no
// database (its header unreadable, cut short, a consistency check); any other failure
// to look at the database is the server's condition, waited out for a while, and the
// restore then ends with nothing changed. "Cópia restaurada" is said only where a
// reading of the database at the name shows the one the restore made from the copy
// (CopyRestore.cpp holds the rule, first).
//
// The copy is first made into a new database beside the one it is to replace
// ("<banco>.restaurando"), and counts only when the engine reached its end and that
// database opens online with the program's tables: a copy cut short, or a file that
// is no copy, changes nothing. Then the database is swapped, with no station able
// to attach between the look that found none and the swap:
// - a station's own file: the installer holds an attachment of its own on the
//   database from that look on (the embedded engine then lets no other process
//   open it), the restored file takes its name in one step, and the database as it
//   was keeps another name beside it;
// - on a server: the database is closed to the stations through the service manager
//   (refused while a station is attached), a copy of it as it was is made, it is closed
//   to every attachment, and the copy is restored over it; the restore opens it,
//   writing each commit through to the disk. Anything that refuses on the way leaves it
//   as it was found.
// The link to a server may drop at any request, the server itself may go down and be
// started again, and a server may refuse a request for a condition of its own or one it
// has already carried out: each step on a server acts on what the server then says is
// at the name, never on the reply alone. Only the server's own work is waited for.
// One restore of a database at a time on a station. A restore cut short at any instant
// leaves nothing that blocks the next one: a leftover "<banco>.restaurando" is
// replaced, a database this station's restore closed whole is opened again as it was,
// and the copies of the database as it was that the server was left making are named.

#include <QString>
#include <functional>

namespace dbcopy {

// What putting a copy back gave: the report it prints, and whether it was done.
struct Restored {
    bool done = false;
    QString text;
};

// Puts the copy `copy` (made by a start before it changed the database, or by
// Firebird's backup; a path on the database's machine) back as the database
// `database`. `said` is told each step as it begins (a line for the installer to
// print). Refused, with nothing changed, while another station is attached, while
// another restore of it runs on this station, and when the copy cannot be read whole.
// The database as it was is kept beside it: on a station's own file under another
// name, on a server as a copy of its own. Throws DbError for what failed after the
// database was changed (the text says where the database as it was is).
Restored restoreCopy(const QString& database, const QString& copy,
                     const std::function<void(const QString&)>& said = {});

} // namespace dbcopy
