#include "db/NewRecord.h"
#include "db/Schema.h"

namespace newrecord {

namespace {
QString lookSql(const Key& key)
{
    return QStringLiteral("select first 1 1 from %1 where %2 = ?").arg(QLatin1String(key.table), QLatin1String(key.column));
}
} // namespace

bool taken(TLogon& logon, const Key& key)
{
    return !logon.run(lookSql(key), {key.value}).isEmpty();
}

void takeTurnCreating(TLogon& logon)
{
    logon.run(QStringLiteral("SELECT ID FROM GERAID WITH LOCK"));
}

bool hasUniqueKey(TLogon& logon, const QString& table, const QString& column)
{
    const schema::Index* key = schema::uniqueKeyOn(table, column);
    return key && logon.hasIndex(QString::fromLatin1(key->name));
}

bool takeTurnWithoutKey(TLogon& logon, const QString& table, const QString& column)
{
    if (hasUniqueKey(logon, table, column))
        return false;
    takeTurnCreating(logon);
    return true;
}

bool insert(TLogon& logon, const Key& key, const QString& insertSql, const Params& values)
{
    return logon.action([&] {
        takeTurnWithoutKey(logon, QString::fromLatin1(key.table), QString::fromLatin1(key.column));
        if (taken(logon, key))
            return false;
        try {
            logon.run(insertSql, values);
        } catch (const DbError& e) {
            // another station's insert of the same key, not yet committed when this
            // one looked: the unique key made this one wait for it, then turned it away
            if (e.isDuplicateKey())
                return false;
            throw;
        }
        return true;
    });
}

} // namespace newrecord
