#pragma once
// Putting a copy of the database back (sabrel22-instalar --restaurar-copia COPIA
// [BANCO]): the way back a failed start names, on the day a restaurant needs it.
//
// Nothing is overwritten that was not first kept, and nothing is told done that is not
// so, under any sequence of faults. The rule, and the record of what restores did and
// kept that lets every station keep it, open upkeep/RestoreRecord.h.
//
// The copy is first made into a new database beside the one it is to replace
// ("<banco>.restaurando"), and counts only when the engine reached its end and that
// database opens online with the program's tables: a copy cut short, or a file that
// is no copy, changes nothing. Then the database is swapped, with no station able
// to attach between the look that found none and the swap:
// - a station's own file: the installer holds an attachment of its own on the
//   database from that look on (the embedded engine then lets no other process
//   open it), the restored file takes its name in one step, and the database as it
//   was keeps another name beside it, noted beside the file first;
// - on a server: under the restore's record, the database is closed to the stations
//   through the service manager (refused while a station is attached), a copy of it as
//   it was is made, it is closed to every attachment, and the copy is restored over it;
//   the restore opens it, writing each commit through to the disk. Anything that refuses
//   on the way leaves it as it was found.
// The link to a server may drop at any request, the server itself may go down and be
// started again, and a server may refuse a request for a condition of its own or one it
// has already carried out: each step on a server acts on what the server then says is
// at the name, never on the reply alone. Only the server's own work is waited for, and
// each wait says what it waits for, and for how long, every few seconds. One restore of
// a database at a time: on a server, from any station; a restore cut short at any
// instant leaves nothing that blocks the next one, which goes on from its record.

#include <QString>
#include <functional>

namespace dbcopy {

// What putting a copy back gave: the report it prints, whether it was done, and, where
// it was not, whether the database may have been changed (the text then says where the
// database as it was is, and how to put it back).
struct Restored {
    bool done = false;
    QString text;
    bool changed = false;
};

// Puts the copy `copy` (made by a start before it changed the database, or by
// Firebird's backup; a path on the database's machine) back as the database
// `database`. `said` is told each step as it begins (a line for the installer to
// print). Refused, with nothing changed, while another station is attached, while
// another restore of it runs, where the server cannot be reached, and when the copy
// cannot be read whole. The database as it was is kept beside it: on a station's own
// file under another name, on a server as a copy of its own.
// `told` is given the report once it is final and before the record of the restore goes
// (a restore cut short after that record went would name the database as it was
// nowhere): the installer prints it there. What comes after it (the record could not be
// ended) goes to `said`. A restore never throws for what the database is: a failure
// after the database was changed is a report too (`changed`).
// `takeOver`: the number a refusal printed of a restore on a server that stopped giving
// signs of life while the server still lists it; typed by a person who made sure its
// station is off, it lets this restore take that one's record over.
Restored restoreCopy(const QString& database, const QString& copy,
                     const std::function<void(const QString&)>& said = {},
                     const std::function<void(const Restored&)>& told = {}, const QString& takeOver = QString());

} // namespace dbcopy
