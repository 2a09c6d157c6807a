#pragma once
// What this station keeps of its restores of a database, should one be cut short at
// any instant (<root>/programa/restauracao-*.txt), and the turn its restores of one
// database take: both by the database's path on its machine, whatever name the server
// was typed with ("localhost" or "127.0.0.1").

#include "upkeep/DatabaseCopy.h"

#include <QString>
#include <QStringList>

namespace dbcopy {

// The database this station's restore closed whole before the copy of it as it was and
// the swap (its creation time), and the copies it began on the server whose end it did
// not see. The next restore opens a database found closed with that creation time again
// as it was, and names those copies.
struct RestoreNotes {
    QString closedWhole;   // the creation time of the database closed whole; empty: none
    QStringList copiesBegun;

    static RestoreNotes read(const Place& place);
    // Written whole (none left where there is nothing to note).
    void write(const Place& place) const;
};

// A name of this station's own for a database on its machine.
QString restoreId(const Place& place);

} // namespace dbcopy
