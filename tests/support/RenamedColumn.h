#pragma once
// A report's reading made to fail on the database: a column it needs renamed away
// (and back afterwards).
#include "db/UnitLogon.h"

#include <QString>

inline void renameColumn(TLogon& l, const char* table, const QString& from, const QString& to)
{
    l.action([&] {
        l.run(QStringLiteral("alter table %1 alter column %2 to %3").arg(QString::fromLatin1(table), from, to));
    });
}
