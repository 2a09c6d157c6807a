#include "db/CopyRestore.h"
#include "db/DatabaseCopy.h"
#include "db/DbError.h"
#include "db/FirebirdSession.h"
#include "db/UnitLogon.h"
#include "platform/WholeFile.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

namespace dbcopy {

namespace {

// Firebird's "database ... shutdown": the database is closed to new attachments.
constexpr long kShutdownCode = 335544528;
// "object DATABASE is in use": the server has the database open for a station it is
// turning away.
constexpr long kInUseCode = 335544453;
// The backup's own: "expected backup description record" (the file is no copy) and
// "cannot open backup file".
constexpr long kNotACopyCode = 336330797;
constexpr long kCannotOpenCode = 336330817;

// How long a restore waits for the server to finish one a restore cut short left
// running, and to let go of the copy it could not finish.
constexpr int kLeftoverWaitSeconds = 30 * 60;
constexpr int kLetGoWaitSeconds = 60;

QString nothingChanged(const QString& text)
{
    return text + QStringLiteral("\nNada foi alterado.");
}

// Who else is on a database, as an attachment of this process sees it: the other
// attachments, and whether this one went through a server (a local path a Firebird
// server of this machine holds).
struct Presence {
    qint64 others = 0;
    bool throughServer = false;
};
Presence presenceOn(FirebirdSession& attached)
{
    RowSet on = attached.run(QStringLiteral(
        "SELECT (SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$SYSTEM_FLAG = 0 "
        "AND MON$ATTACHMENT_ID <> CURRENT_CONNECTION), "
        "(SELECT MON$REMOTE_PROTOCOL FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION) "
        "FROM RDB$DATABASE"), {});
    on.next();
    return {integerOf(on.value(0)), !on.value(1).isNull()};
}

QString attachedText(qint64 others, const QString& database)
{
    return QStringLiteral("Há %1 %2 ao banco de dados %3: feche o programa em todas as estações antes de "
                          "restaurar a cópia. Nada foi alterado.")
        .arg(others)
        .arg(others == 1 ? QStringLiteral("conexão") : QStringLiteral("conexões"), database);
}

QString openedMeanwhileText(const QString& database)
{
    return nothingChanged(QStringLiteral("Uma estação abriu o banco de dados %1 durante a restauração: feche o "
                                         "programa em todas as estações e restaure a cópia de novo.").arg(database));
}

// Until the database at `name` is neither shut down nor held by a restore the server
// is still finishing (one a restore cut short left running): one a cut restore left
// closed is opened again, one a restore is still making is waited for. With
// `dropIt`, what is there is dropped instead (a leftover made aside). Waits `seconds`
// at most. Returns whether a database is there.
bool settle(const QString& name, bool dropIt, const std::function<void(const QString&)>& said,
            int seconds = kLeftoverWaitSeconds)
{
    bool told = false, missingOnce = false;
    const QDeadlineTimer deadline(qint64(seconds) * 1000);
    for (;;) {
        try {
            const Header h = header(name);
            if (!dropIt && !h.shutDown)
                return true;
        } catch (const DbError&) {
            // No database there, looked at twice: a restore the server goes on with
            // replaces the file, which is missing for that moment.
            if (missingOnce)
                return false;
            missingOnce = true;
            QThread::msleep(500);
            continue;
        }
        try {
            // Refused only while a restore holds it: opening needs the database to
            // itself, and a dropped one needs an attachment.
            if (dropIt) {
                drop(name);
                return false;
            }
            bringOnline(name);
            continue;
        } catch (const DbError&) {
        }
        if (deadline.hasExpired())
            return true;   // what is there now is for the next step to refuse
        if (!told && said) {
            said(QStringLiteral("Aguardando o servidor terminar a restauração de %1...").arg(name));
            told = true;
        }
        QThread::sleep(1);
    }
}

// A step of the server's swap retried for a moment: a station that opens the
// database while it is shut down is turned away at once, and may hold it, or have the
// server look at it, that instant.
template <typename Step>
void withRetries(const Step& step)
{
    for (int attempt = 0;; ++attempt) {
        try {
            step();
            return;
        } catch (const DbError& e) {
            if (attempt >= 9 || !(e.hasCode(kShutdownCode) || e.hasCode(kInUseCode)))
                throw;
        }
        QThread::msleep(500);
    }
}

// Why the engine could not read a copy, in words.
QString unreadable(const DbError& e, const Place& place)
{
    if (e.codes().empty())
        return e.message();   // ours: the copy cut short
    if (e.hasCode(kNotACopyCode))
        return QStringLiteral("o arquivo não é uma cópia do banco de dados");
    if (e.hasCode(kCannotOpenCode))
        return place.host.isEmpty() ? QStringLiteral("o arquivo não existe ou não pode ser lido")
                                    : QStringLiteral("o arquivo não existe no servidor %1, ou o servidor não pode "
                                                     "lê-lo").arg(place.host);
    // (the engine's own words are no help at the station: the copy is what it could not read)
    return QStringLiteral("o Firebird parou antes do fim dela: a cópia está incompleta ou danificada, ou falta "
                          "espaço no disco %1").arg(place.host.isEmpty() ? QStringLiteral("desta estação")
                                                                         : QStringLiteral("do servidor %1").arg(place.host));
}

// The copy made into a new database beside the one it replaces; empty when it is
// whole, otherwise what is wrong with it.
QString trial(const Place& place, const QString& copy, const QString& aside,
              const std::function<void(const QString&)>& said)
{
    const QString asideName = place.nameOf(aside);
    if (place.host.isEmpty())
        QFile::remove(aside);
    else
        settle(asideName, true, said);
    QString wrong;
    try {
        restore(copy, asideName, !place.host.isEmpty());
        wrong = wholeDatabase(asideName);
    } catch (const DbError& e) {
        wrong = unreadable(e, place);
    }
    if (!wrong.isEmpty()) {
        // nothing of it left: on a server, once the server has let go of it (or else
        // the next restore replaces it)
        if (place.host.isEmpty())
            QFile::remove(aside);
        else
            settle(asideName, true, said, kLetGoWaitSeconds);
    }
    return wrong;
}

QString doneText(const QString& copy, const QString& database, const QString& kept)
{
    QString text = QStringLiteral("Cópia restaurada: %1 voltou a ser o banco de dados %2.").arg(copy, database);
    if (!kept.isEmpty())
        text += QStringLiteral("\nO banco como estava ficou guardado em %1.").arg(kept);
    return text;
}

Restored onStationFile(const Place& place, const QString& database, const QString& copy,
                       const std::function<void(const QString&)>& said)
{
    const QString path = place.path;
    if (!QFileInfo::exists(copy))
        return {false, nothingChanged(QStringLiteral("A cópia %1 não existe.").arg(copy))};
    // From this look to the swap the database is held by an attachment of this
    // process: the embedded engine lets no other process open it meanwhile.
    FirebirdSession guard;
    const bool exists = QFileInfo::exists(path);
    if (exists) {
        try {
            guard.attach(path, QString::fromLatin1(TLogon::kUser), QString::fromLatin1(TLogon::kPassword));
        } catch (const DbError& e) {
            return {false, QStringLiteral("O banco de dados %1 não pôde ser aberto (%2): se o programa está aberto "
                                          "nesta estação, feche-o antes de restaurar a cópia. Nada foi alterado.")
                               .arg(database, e.message())};
        }
        const Presence on = presenceOn(guard);
        if (on.others > 0)
            return {false, attachedText(on.others, database)};
        if (on.throughServer)
            return {false, nothingChanged(QStringLiteral(
                               "O banco de dados %1 está aberto por um servidor Firebird desta máquina: feche o "
                               "programa em todas as estações e restaure a cópia pelo servidor (servidor:%1).")
                                              .arg(path))};
    }
    const QString aside = path + QStringLiteral(".restaurando");
    if (said)
        said(QStringLiteral("Conferindo a cópia %1...").arg(copy));
    if (const QString wrong = trial(place, copy, aside, said); !wrong.isEmpty())
        return {false, nothingChanged(QStringLiteral("A cópia %1 não pôde ser restaurada: %2.").arg(copy, wrong))};
    if (!exists) {
        if (!QFile::rename(aside, path))
            throw DbError(QStringLiteral("A cópia restaurada %1 não pôde tomar o lugar do banco de dados %2.")
                              .arg(aside, path));
        return {true, doneText(copy, database, QString())};
    }
    // The restored file takes the kept name, then the two names are swapped in one
    // step: the database's path never lacks a database, and the one there before
    // keeps the name that says what it is.
    const QString wanted = beside(path, QStringLiteral("substituido"), QDateTime::currentDateTime(), QStringLiteral("fdb"));
    const QString kept = giveFreeName(aside, wanted);
    if (kept.isEmpty()) {
        QFile::remove(aside);
        return {false, nothingChanged(QStringLiteral("O arquivo %1 não pôde ser gravado.").arg(wanted))};
    }
    if (!wholefile::swapNames(kept, path)) {
        QFile::remove(kept);
        return {false, nothingChanged(QStringLiteral("A cópia restaurada não pôde tomar o lugar do banco de dados %1.")
                                          .arg(path))};
    }
    guard.detach();
    return {true, doneText(copy, database, kept)};
}

Restored onServer(const Place& place, const QString& database, const QString& copy,
                  const std::function<void(const QString&)>& said)
{
    // A database a restore cut short left closed is opened again, or waited for
    // while the server goes on with that restore.
    bool exists = false;
    FirebirdSession look;
    for (int tries = 0;; ++tries) {
        exists = settle(database, false, said);
        if (!exists)
            break;
        try {
            look.attach(database, QString::fromLatin1(TLogon::kUser), QString::fromLatin1(TLogon::kPassword));
            break;
        } catch (const DbError& e) {
            // closed a moment after it was looked at: a restore the server goes on with
            // is making it again
            if (!e.hasCode(kShutdownCode) || tries >= kLeftoverWaitSeconds)
                return {false, nothingChanged(QStringLiteral("O banco de dados %1 não pôde ser aberto (%2).")
                                                  .arg(database, e.message()))};
        }
        QThread::sleep(1);
    }
    if (exists) {
        const qint64 others = presenceOn(look).others;
        look.detach();
        if (others > 0)
            return {false, attachedText(others, database)};
    }
    const QString aside = place.path + QStringLiteral(".restaurando");
    if (said)
        said(QStringLiteral("Conferindo a cópia %1...").arg(copy));
    if (const QString wrong = trial(place, copy, aside, said); !wrong.isEmpty())
        return {false, nothingChanged(QStringLiteral("A cópia %1 não pôde ser restaurada: %2.").arg(copy, wrong))};
    try {
        drop(place.nameOf(aside));   // whole: it was only to know
    } catch (const DbError&) {
        // the next restore replaces it
    }
    if (!exists) {
        if (said)
            said(QStringLiteral("Restaurando a cópia em %1...").arg(database));
        restore(copy, database, false);
        if (const QString wrong = wholeDatabase(database); !wrong.isEmpty())
            throw DbError(QStringLiteral("A cópia não pôde ser restaurada em %1: %2.").arg(database, wrong));
        return {true, doneText(copy, database, QString())};
    }

    // Closed to the stations (refused while one is attached), copied as it is now,
    // then closed to every attachment: nothing a station wrote can be missing from
    // the copy of the database as it was. Whatever refuses on the way opens it again.
    try {
        shutDown(database, Closed::Single);
    } catch (const DbError&) {
        return {false, openedMeanwhileText(database)};
    }
    const QString kept = beside(place.path, QStringLiteral("antes-de-restaurar"), QDateTime::currentDateTime(),
                                QStringLiteral("fbk"), true);
    const auto reopen = [&] {
        try {
            bringOnline(database);
        } catch (const DbError&) {
            // it stays closed: the next restore, or a start, finds it so
        }
    };
    bool keptMade = false;
    // (the copy made now, when the restore refuses after it: a file of its own, which may go)
    const auto refusedAfterCopy = [&](const QString& text) {
        reopen();
        return Restored{false, keptMade ? text + QStringLiteral("\nA cópia %1, feita agora, pode ser apagada.").arg(kept)
                                         : text};
    };
    qint64 closedAt = -1;   // the database's next transaction once closed: what it is as it was
    try {
        if (said)
            said(QStringLiteral("Guardando o banco de dados como estava em %1...").arg(kept));
        withRetries([&] { backup(database, kept); });
        keptMade = true;
        // No transaction between the end of that copy and the closing: a station that
        // got in and wrote meanwhile would be missing from it.
        const qint64 before = header(database).nextTransaction;
        withRetries([&] { shutDown(database, Closed::Full); });
        closedAt = header(database).nextTransaction;
        if (closedAt != before)
            return refusedAfterCopy(openedMeanwhileText(database));
    } catch (const DbError& e) {
        if (e.hasCode(kShutdownCode))
            return refusedAfterCopy(openedMeanwhileText(database));
        return refusedAfterCopy(nothingChanged(
            QStringLiteral("O banco de dados %1 não pôde ser copiado antes da restauração: %2").arg(database, e.message())));
    }
    if (said)
        said(QStringLiteral("Restaurando a cópia em %1...").arg(database));
    QString wrong;
    try {
        withRetries([&] { restore(copy, database, true); });
        wrong = wholeDatabase(database);
    } catch (const DbError& e) {
        // Refused before it began (a station knocking at the database all along): the
        // database is the one closed a moment ago, untouched, and opens again.
        bool untouched = false;
        try {
            const Header h = header(database);
            untouched = h.shutDown && h.nextTransaction == closedAt;
        } catch (const DbError&) {
        }
        if (untouched)
            return refusedAfterCopy(openedMeanwhileText(database));
        wrong = e.message();
    }
    if (!wrong.isEmpty())
        throw DbError(QStringLiteral("A cópia não pôde ser restaurada sobre o banco de dados %1: %2.\n"
                                     "O banco como estava ficou guardado em %3 (no servidor %4); para voltar a ele:\n%5")
                          .arg(database, wrong, kept, place.host, restoreCommand(kept, database)));
    return {true, doneText(copy, database, kept)};
}

} // namespace

Restored restoreCopy(const QString& database, const QString& copy, const std::function<void(const QString&)>& said)
{
    const Place place = placeOf(database);
    return place.host.isEmpty() ? onStationFile(place, database, copy, said) : onServer(place, database, copy, said);
}

} // namespace dbcopy
