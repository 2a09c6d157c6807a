#pragma once
// Putting a copy of the database back (sabrel22-instalar --restaurar-copia COPIA
// [BANCO]): the way back a failed start names, on the day a restaurant needs it.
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
// - on a server: the database is shut down through the service manager (refused
//   while a station is attached), a copy of it as it was is made, it is closed to
//   every attachment, and the copy is restored over it; the restore brings it
//   online. Anything that refuses on the way brings it back online as it was.
// The link to a server may drop at any request, and a server may refuse a request it
// has already carried out: each step on a server is judged by what the database then
// is (its header, whether the server has something attached to it, what a whole
// restore of the copy made), and the copy is put back once at most: a restore whose
// link dropped is one the server goes on with, waited for, and never made again over
// a database a station may already work in. A restore ends done (the copy's database
// open), with nothing changed (the database open as it was), or with the database
// closed until a whole copy is put back (only where it may be half made).
// A restore cut short at any instant leaves nothing that blocks the next one: a
// leftover "<banco>.restaurando" is replaced, and a database a cut restore left
// shut down is taken as it stands.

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
// print). Refused, with nothing changed, while another station is attached, and
// when the copy cannot be read whole. The database as it was is kept beside it: on
// a station's own file under another name, on a server as a copy of its own.
// Throws DbError for what failed after the database was changed (the text says
// where the database as it was is).
Restored restoreCopy(const QString& database, const QString& copy,
                     const std::function<void(const QString&)>& said = {});

} // namespace dbcopy
