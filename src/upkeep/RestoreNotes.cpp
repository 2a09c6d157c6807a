/*
 * Keeps one small UTF-8 text file per database: the database's path on the first line, then one
 * prefixed line per note. What write puts down, read parses back, and both find the file through
 * the same hash of the path.
 */
#include "upkeep/RestoreNotes.h"
#include "platform/StationPaths.h"
#include "platform/WholeFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

namespace dbcopy {

namespace {

QString notesPath(const Place& place)
{
    return station::programFolder() + QStringLiteral("/restauracao-%1.txt").arg(restoreId(place));
}

} // namespace

QString restoreId(const Place& place)
{
    // Sixteen hex digits keep 64 bits of the hash, so the name is short, has no path separators
    // and is the same on each run.
    return QString::fromLatin1(QCryptographicHash::hash(place.path.toUtf8(), QCryptographicHash::Sha1).toHex().left(16));
}

RestoreNotes RestoreNotes::read(const Place& place)
{
    QFile f(notesPath(place));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The shortened hash does not prove whose file this is; the full path does. An empty file
    // gives an empty first line and, for a non-empty path, no notes.
    if (lines.value(0) != place.path)
        return {};
    RestoreNotes n;
    for (const QString& line : lines.mid(1)) {
        // The prefix with its space is 8 characters, so "fechado X" yields "X"; lines with neither
        // prefix are skipped.
        if (line.startsWith(QLatin1String("fechado ")))
            n.closedWhole = line.mid(8);
        else if (line.startsWith(QLatin1String("copia ")))
            n.copiesBegun << line.mid(6);
    }
    return n;
}

void RestoreNotes::write(const Place& place) const
{
    if (closedWhole.isEmpty() && copiesBegun.isEmpty()) {
        QFile::remove(notesPath(place));
        return;
    }
    QString text = place.path + QLatin1Char('\n');
    if (!closedWhole.isEmpty())
        text += QStringLiteral("fechado %1\n").arg(closedWhole);
    for (const QString& copy : copiesBegun)
        text += QStringLiteral("copia %1\n").arg(copy);
    QDir().mkpath(station::programFolder());
    wholefile::write(notesPath(place), text.toUtf8());
}

} // namespace dbcopy
