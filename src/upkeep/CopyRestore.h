#pragma once
// Putting a copy of the database back (sabrel22-instalar --restaurar-copia COPIA
// [BANCO]): the way back a failed start names, on the day a restaurant needs it. Nothing
// is overwritten that was not first kept, nothing is told done that is not so. The copy
// is first made into a new database beside the one it replaces and read; a station's own
// file is then replaced by renaming, a database on a server kept and put back under the
// record of restores (upkeep/RestoreRecord.h: the rule, and why).

#include <QString>
#include <functional>

namespace dbcopy {

// What putting a copy back gave: the report, whether it was done, and, where it was not,
// whether the database may have been changed (the text then says where the database as
// it was is, and how to put it back).
struct Restored {
    bool done = false;
    QString text;
    bool changed = false;
};

// Puts `copy` (a path on the database's machine) back as `database`. `said` is told each
// step as it begins; `told` is given the report once it is final, before the record goes
// (the installer prints it there). Refused, with nothing changed, while a station is
// attached, while another restore runs, where the server cannot be reached and when the
// copy cannot be read whole. Never throws for what the database is: a failure after a
// change is a report too. `takeOver`: the number a refusal printed of a silent restore
// the server still lists, typed by a person who made sure its station is off.
Restored restoreCopy(const QString& database, const QString& copy,
                     const std::function<void(const QString&)>& said = {},
                     const std::function<void(const Restored&)>& told = {}, const QString& takeOver = QString());

} // namespace dbcopy
