#include "db/CopyRestore.h"
#include "db/DatabaseCopy.h"
#include "db/DbError.h"
#include "db/FirebirdSession.h"
#include "db/UnitLogon.h"
#include "platform/StationPaths.h"
#include "platform/WholeFile.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QThread>
#include <algorithm>
#include <ibase.h>

namespace dbcopy {

namespace {

using Said = std::function<void(const QString&)>;

// "object DATABASE is in use": the server has the database open for a station it is
// turning away, or for a restore it is still making.
constexpr long kInUseCode = isc_obj_in_use;
// gbak's "could not drop database ... (no privilege or database might be in use)":
// the database cannot be replaced while something has it open.
constexpr long kCannotReplaceCode = 336330752 + 233;

// How long a restore waits for the server to finish one a restore cut short left
// running, and to let go of the copy it could not finish; how long it goes on trying
// the swap's restore while stations knock at the database before it has changed it,
// and once it has (the database as it was is safe in its copy by then).
constexpr int kLeftoverWaitSeconds = 30 * 60;
constexpr int kLetGoWaitSeconds = 60;
constexpr int kKnockedBeforeSeconds = 120;
constexpr int kKnockedAfterSeconds = 30 * 60;
// How many times the copy is checked when the check fails for a reason not its own.
constexpr int kTrialTries = 3;

QString nothingChanged(const QString& text)
{
    return text + QStringLiteral("\nNada foi alterado.");
}

// A failure that passes: a station knocking at the database (turned away, it holds
// it for a moment), the server still busy with it, the connection to the server lost.
bool passes(const DbError& e)
{
    return e.hasCode(kInUseCode) || e.hasCode(kCannotReplaceCode) || e.hasCode(isc_already_opened)
        || e.isConnectionLost() || e.isConflict();
}

// A closing refused because a station is on the database ("database shutdown
// unsuccessful"), or one in the act of opening it.
bool stationOn(const DbError& e)
{
    return e.hasCode(isc_shutfail) || passes(e);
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
    return QStringLiteral("Uma estação abriu o banco de dados %1 durante a restauração: feche o programa em todas "
                          "as estações e restaure a cópia de novo.").arg(database);
}

QString stillClosedText(const QString& database)
{
    return QStringLiteral("O banco de dados %1 continua fechado às estações: ele foi encontrado assim, deixado por "
                          "uma restauração que não terminou, e pode estar incompleto. Restaure nele uma cópia "
                          "inteira.").arg(database);
}

// Until the database at `name`, made aside, is gone: dropped, or waited for while a
// restore the server goes on with holds it. Waits `seconds` at most.
void dropAside(const QString& name, const Said& said, int seconds)
{
    bool told = false, missingOnce = false;
    const QDeadlineTimer deadline(qint64(seconds) * 1000);
    for (;;) {
        try {
            header(name);
        } catch (const DbError&) {
            // No database there, looked at twice: a restore the server goes on with
            // replaces the file, which is missing for that moment.
            if (missingOnce)
                return;
            missingOnce = true;
            QThread::msleep(500);
            continue;
        }
        try {
            drop(name);   // refused only while a restore holds it
            return;
        } catch (const DbError&) {
        }
        if (deadline.hasExpired())
            return;   // the next restore replaces it
        if (!told && said) {
            said(QStringLiteral("Aguardando o servidor terminar a restauração de %1...").arg(name));
            told = true;
        }
        QThread::sleep(1);
    }
}

// A database this machine's restore closed whole, before the copy of it as it was
// and the swap: its name and the creation time its header has. A restore cut short
// from then on leaves it closed; the next restore opens it again as it was, while
// a database found closed without this mark (half made by a restore that did not
// finish, on this machine or another) stays closed until a copy is put back over it.
QString closedMarkPath(const QString& database)
{
    const QByteArray id = QCryptographicHash::hash(database.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    return station::programFolder() + QStringLiteral("/restauracao-%1.txt").arg(QString::fromLatin1(id));
}

void markClosed(const QString& database, const Header& was)
{
    // A database made anew from a copy in the second this one was made would carry the
    // same time: the restore begins in a later second (where the clocks agree).
    const QDateTime made = QLocale::c().toDateTime(was.created, QStringLiteral("MMM d, yyyy HH:mm:ss"));
    const QDeadlineTimer atMost(2000);
    while (made.isValid() && QDateTime::currentSecsSinceEpoch() <= made.toSecsSinceEpoch() && !atMost.hasExpired())
        QThread::msleep(50);
    QDir().mkpath(station::programFolder());
    wholefile::write(closedMarkPath(database), (database + QLatin1Char('\n') + was.created + QLatin1Char('\n')).toUtf8());
}

bool closedHere(const QString& database, const Header& now)
{
    QFile f(closedMarkPath(database));
    if (now.created.isEmpty() || !f.open(QIODevice::ReadOnly))
        return false;
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    return lines.value(0) == database && lines.value(1) == now.created;
}

void forgetClosed(const QString& database)
{
    QFile::remove(closedMarkPath(database));
}

// What a restore finds at a server's database name.
enum class Found {
    Missing,
    Open,     // open to the stations (a database this machine's restore closed whole is opened again)
    Closed,   // closed by a restore that did not finish: it stays closed
};

// Until the database at `name` is not held by a restore the server is still
// finishing (one a restore cut short left running).
Found lookAt(const QString& name, const Said& said)
{
    bool told = false, missingOnce = false;
    const QDeadlineTimer deadline(qint64(kLeftoverWaitSeconds) * 1000);
    for (;;) {
        Header h;
        try {
            h = header(name);
        } catch (const DbError&) {
            if (missingOnce)
                return Found::Missing;
            missingOnce = true;
            QThread::msleep(500);
            continue;
        }
        if (!h.shutDown)
            return Found::Open;
        try {
            if (closedHere(name, h)) {
                bringOnline(name);
                forgetClosed(name);
                continue;
            }
            // Closed to every attachment: refused while a restore the server goes on
            // with holds it.
            if (!h.fullShutdown)
                shutDown(name, Closed::Full);
            return Found::Closed;
        } catch (const DbError&) {
        }
        if (deadline.hasExpired())
            return Found::Closed;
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
            if (attempt >= 19 || !stationOn(e))
                throw;
        }
        QThread::msleep(500);
    }
}

// The copy made into a new database beside the one it replaces; empty when it is
// whole, otherwise what is wrong with it.
QString trial(const Place& place, const QString& copy, const QString& aside, const Said& said)
{
    const QString asideName = place.nameOf(aside);
    // nothing of it left: on a server, once the server has let go of it (or else the
    // next restore replaces it)
    const auto clear = [&](int seconds) {
        if (place.host.isEmpty())
            QFile::remove(aside);
        else
            dropAside(asideName, said, seconds);
    };
    clear(kLeftoverWaitSeconds);
    // A connection lost, or the server busy with the database a moment, says nothing
    // of the copy: it is checked again, a few times.
    for (int attempt = 1;; ++attempt) {
        QString wrong;
        try {
            restore(copy, asideName, !place.host.isEmpty());
            wrong = wholeDatabase(asideName);
        } catch (const DbError& e) {
            wrong = whyNotRestored(e, place.nameOf(place.path));
            if (passes(e) && attempt < kTrialTries) {
                clear(kLetGoWaitSeconds);
                QThread::sleep(1);
                continue;
            }
        }
        if (!wrong.isEmpty())
            clear(kLetGoWaitSeconds);
        return wrong;
    }
}

QString notRestoredText(const QString& copy, const QString& wrong)
{
    return QStringLiteral("A cópia %1 não pôde ser restaurada: %2.").arg(copy, wrong);
}

QString doneText(const QString& copy, const QString& database, const QString& kept)
{
    QString text = QStringLiteral("Cópia restaurada: %1 voltou a ser o banco de dados %2.").arg(copy, database);
    if (!kept.isEmpty())
        text += QStringLiteral("\nO banco como estava ficou guardado em %1.").arg(kept);
    return text;
}

Restored onStationFile(const Place& place, const QString& database, const QString& copy, const Said& said)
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
                               .arg(database, engineWords(e))};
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
        return {false, nothingChanged(notRestoredText(copy, wrong))};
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

// A copy put back where a server has no database under the name.
Restored intoNewOnServer(const Place& place, const QString& database, const QString& copy, const Said& said)
{
    if (said)
        said(QStringLiteral("Restaurando a cópia em %1...").arg(database));
    const QDeadlineTimer deadline(qint64(kKnockedAfterSeconds) * 1000);
    for (;;) {
        try {
            restore(copy, database, false);
            break;
        } catch (const DbError& e) {
            if (!passes(e) || deadline.hasExpired())
                throw DbError(QStringLiteral("A cópia não pôde ser restaurada em %1: %2.")
                                  .arg(database, whyNotRestored(e, place.nameOf(place.path))));
        }
        QThread::sleep(1);
    }
    if (const QString wrong = wholeDatabase(database); !wrong.isEmpty())
        throw DbError(QStringLiteral("A cópia não pôde ser restaurada em %1: %2.").arg(database, wrong));
    return {true, doneText(copy, database, QString())};
}

// The swap on a server: the database closed to the stations (refused while one is
// attached; found closed, it stays closed), copied as it is now, then closed to every
// attachment: nothing a station wrote can be missing from the copy of the database as
// it was. The copy is then restored over it, again and again while stations knocking
// at it turn it away, until it is done. Whatever refuses before the database was
// changed leaves it as it was found: open again, or closed still.
Restored swapOnServer(const Place& place, const QString& database, const QString& copy, Found found, const Said& said)
{
    const bool wasOpen = found == Found::Open;
    const QString kept = beside(place.path, QStringLiteral("antes-de-restaurar"), QDateTime::currentDateTime(),
                                QStringLiteral("fbk"), true);
    bool keptMade = false;
    const auto refused = [&](const QString& text) {
        QString out = text;
        if (wasOpen) {
            try {
                withRetries([&] { bringOnline(database); });
                forgetClosed(database);
                out = nothingChanged(text);
            } catch (const DbError&) {
                // it stays closed, marked: the next restore finds it so and opens it
                out = text + QStringLiteral("\nO banco de dados %1 ficou fechado às estações: restaure a cópia de "
                                            "novo.").arg(database);
            }
        } else {
            try {
                if (!header(database).fullShutdown)
                    shutDown(database, Closed::Full);
            } catch (const DbError&) {
            }
            out = text + QLatin1Char('\n') + stillClosedText(database);
        }
        if (keptMade)
            out += QStringLiteral("\nA cópia %1, feita agora, pode ser apagada.").arg(kept);
        return Restored{false, out};
    };

    if (wasOpen) {
        try {
            markClosed(database, header(database));
            shutDown(database, Closed::Single);
        } catch (const DbError& e) {
            forgetClosed(database);
            return {false, nothingChanged(stationOn(e)
                                              ? openedMeanwhileText(database)
                                              : QStringLiteral("O banco de dados %1 não pôde ser fechado para a "
                                                               "restauração: %2.").arg(database, engineWords(e)))};
        }
    } else {
        // Found closed: open to one attachment, the copy's, for the copy of it as it is.
        try {
            withRetries([&] { bringOnline(database, true); });
        } catch (const DbError&) {
        }
    }
    QString notKept;   // why a database found closed could not be copied as it is
    try {
        if (said)
            said(QStringLiteral("Guardando o banco de dados como estava em %1...").arg(kept));
        withRetries([&] { backup(database, kept); });
        keptMade = true;
    } catch (const DbError& e) {
        if (wasOpen)
            return refused(stationOn(e)
                               ? openedMeanwhileText(database)
                               : QStringLiteral("O banco de dados %1 não pôde ser copiado antes da restauração: %2.")
                                     .arg(database, engineWords(e)));
        notKept = engineWords(e);   // half made, most likely: the copy goes back over it all the same
    }
    // No transaction between the end of that copy and the closing: a station that got
    // in and wrote meanwhile would be missing from it.
    Header closed;
    try {
        const qint64 before = header(database).nextTransaction;
        if (!header(database).fullShutdown)
            withRetries([&] { shutDown(database, Closed::Full); });
        closed = header(database);
        // (a database found closed was open to no station: one knocking at it while
        // it was open to one attachment only looked, and was turned away)
        if (wasOpen && closed.nextTransaction != before)
            return refused(openedMeanwhileText(database));
    } catch (const DbError& e) {
        return refused(stationOn(e)
                           ? openedMeanwhileText(database)
                           : QStringLiteral("O banco de dados %1 não pôde ser fechado para a restauração: %2.")
                                 .arg(database, engineWords(e)));
    }

    if (said)
        said(QStringLiteral("Restaurando a cópia em %1...").arg(database));
    const QDeadlineTimer before(qint64(kKnockedBeforeSeconds) * 1000), after(qint64(kKnockedAfterSeconds) * 1000);
    bool toldAgain = false;
    QString wrong;
    for (;;) {
        try {
            restore(copy, database, true);
            wrong = wholeDatabase(database);
            break;
        } catch (const DbError& e) {
            // Untouched: the database closed a moment ago, which the restore never
            // began to replace (refused before it began).
            bool untouched = false;
            try {
                const Header h = header(database);
                untouched = h.shutDown && h.created == closed.created && h.nextTransaction == closed.nextTransaction;
            } catch (const DbError&) {
            }
            if (!passes(e) || (untouched ? before : after).hasExpired()) {
                if (untouched)
                    return refused(passes(e) ? openedMeanwhileText(database)
                                             : notRestoredText(copy, whyNotRestored(e, place.nameOf(place.path))));
                wrong = whyNotRestored(e, place.nameOf(place.path));
                break;
            }
            if (!toldAgain && said) {
                said(QStringLiteral("O servidor recusou a restauração por um momento (%1): tentando de novo...")
                         .arg(engineWords(e)));
                toldAgain = true;
            }
        }
        QThread::sleep(1);
    }
    if (!wrong.isEmpty()) {
        QString text = QStringLiteral("A cópia não pôde ser restaurada sobre o banco de dados %1: %2.").arg(database, wrong);
        if (keptMade)
            text += QStringLiteral("\nO banco como estava ficou guardado em %1 (no servidor %2); para voltar a ele:\n%3")
                        .arg(kept, place.host, restoreCommand(kept, database));
        throw DbError(text);
    }
    forgetClosed(database);
    if (wasOpen)
        return {true, doneText(copy, database, kept)};
    QString text = doneText(copy, database, QString());
    text += keptMade ? QStringLiteral("\nO banco encontrado fechado, deixado por uma restauração que não terminou, ficou "
                                      "guardado em %1.").arg(kept)
                     : QStringLiteral("\nO banco encontrado fechado, deixado por uma restauração que não terminou, não "
                                      "pôde ser guardado antes (%1).").arg(notKept);
    return {true, text};
}

Restored onServer(const Place& place, const QString& database, const QString& copy, const Said& said)
{
    Found found = Found::Missing;
    for (int tries = 0;; ++tries) {
        found = lookAt(database, said);
        if (found != Found::Open)
            break;
        FirebirdSession look;
        try {
            look.attach(database, QString::fromLatin1(TLogon::kUser), QString::fromLatin1(TLogon::kPassword));
        } catch (const DbError& e) {
            // closed a moment after it was looked at: a restore the server goes on with
            // is making it again
            if (!e.hasCode(isc_shutdown) || tries >= kLeftoverWaitSeconds)
                return {false, nothingChanged(QStringLiteral("O banco de dados %1 não pôde ser aberto (%2).")
                                                  .arg(database, engineWords(e)))};
            QThread::sleep(1);
            continue;
        }
        const qint64 others = presenceOn(look).others;
        look.detach();
        if (others > 0)
            return {false, attachedText(others, database)};
        break;
    }
    const QString aside = place.path + QStringLiteral(".restaurando");
    if (said)
        said(QStringLiteral("Conferindo a cópia %1...").arg(copy));
    if (const QString wrong = trial(place, copy, aside, said); !wrong.isEmpty()) {
        const QString text = notRestoredText(copy, wrong);
        return {false, found == Found::Closed ? text + QLatin1Char('\n') + stillClosedText(database) : nothingChanged(text)};
    }
    try {
        drop(place.nameOf(aside));   // whole: it was only to know
    } catch (const DbError&) {
        // the next restore replaces it
    }
    if (found == Found::Missing)
        return intoNewOnServer(place, database, copy, said);
    return swapOnServer(place, database, copy, found, said);
}

} // namespace

Restored restoreCopy(const QString& database, const QString& copy, const std::function<void(const QString&)>& said)
{
    const Place place = placeOf(database);
    return place.host.isEmpty() ? onStationFile(place, database, copy, said) : onServer(place, database, copy, said);
}

} // namespace dbcopy
