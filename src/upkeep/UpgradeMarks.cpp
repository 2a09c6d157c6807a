/*
 * Builds, writes and looks up the upgrade's keys in DIARIOACOES, each made of a fixed prefix, a
 * kind letter, the update's name and then a time or a digest. Reading fetches the keys once, and
 * the two lookups answer from that list without touching the database, so a mark written later is
 * missing from a list read before it. Both setters share one helper, which skips a key already
 * there.
 */
#include "upkeep/UpgradeMarks.h"
#include "db/UnitLogon.h"

#include <QCryptographicHash>

namespace upgrademarks {

namespace {

const QString kPrefix = QStringLiteral("ATUALIZACAO ");
// "ATUALIZACAO C<update><yyyyMMddHHmmss>" and "ATUALIZACAO N<update><step>": the
// journal's key holds 32 characters.
const QString kCopy = kPrefix + QStringLiteral("C");
const QString kNotDone = kPrefix + QStringLiteral("N");
const QString kCopyTime = QStringLiteral("yyyyMMddHHmmss");

QString notDoneKey(const QString& update, const QString& step)
{
    // Eight hex digits stand for a step of whatever length: 12 + 1 + 8 characters leave 11 of the
    // key's 32 for the update.
    const QByteArray digest = QCryptographicHash::hash(step.toUtf8(), QCryptographicHash::Sha1).toHex().toUpper();
    return kNotDone + update + QString::fromLatin1(digest.left(8));
}

// A mark written in an action of its own, once.
void write(TLogon& logon, const QString& key)
{
    logon.action([&] {
        if (logon.run(QStringLiteral("SELECT 1 FROM DIARIOACOES WHERE CHAVE = ?"), {key}).isEmpty())
            logon.run(QString::fromLatin1(kWriteMark), {key});
    });
}

} // namespace

QStringList read(TLogon& logon)
{
    QStringList marks;
    RowSet r = logon.run(QStringLiteral("SELECT CHAVE FROM DIARIOACOES WHERE CHAVE STARTING WITH ? AND DATA IS NULL"),
                         {kPrefix});
    while (r.next())
        marks << r.value(0).toString();
    return marks;
}

std::optional<QDateTime> copyMade(const QStringList& marks, const QString& update)
{
    // The exact length keeps update "2" from taking the longer key of update "21" as its own.
    for (const QString& m : marks)
        if (m.startsWith(kCopy + update) && m.size() == kCopy.size() + update.size() + kCopyTime.size()) {
            const QDateTime when = QDateTime::fromString(m.right(kCopyTime.size()), kCopyTime);
            // A key whose time does not parse is passed over and the search goes on.
            if (when.isValid())
                return when;
        }
    return std::nullopt;
}

void setCopyMade(TLogon& logon, const QString& update, const QDateTime& when)
{
    write(logon, kCopy + update + when.toString(kCopyTime));
}

bool notDone(const QStringList& marks, const QString& update, const QString& step)
{
    return marks.contains(notDoneKey(update, step));
}

void setNotDone(TLogon& logon, const QString& update, const QString& step)
{
    write(logon, notDoneKey(update, step));
}

} // namespace upgrademarks
