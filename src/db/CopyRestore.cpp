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
#include <optional>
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
// running (or a copy whose link dropped), and to let go of the copy it could not
// finish; how long it goes on asking for the swap's restore while stations knock at
// the database before it began; how long a restore the server goes on with may stand
// still (the database's next transaction the same) before it counts as stopped.
constexpr int kLeftoverWaitSeconds = 30 * 60;
constexpr int kLetGoWaitSeconds = 60;
constexpr int kKnockedBeforeSeconds = 120;
constexpr int kStandingStillSeconds = 30 * 60;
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

// The copy made into a new database beside the one it replaces: what is wrong with
// it, or, whole, what its restore made (a database made from the same copy on the
// server again is known whole by it).
struct Trial {
    QString wrong;   // empty when whole
    Made whole;
};

// What became of a trial whose link to the server dropped: the database the server
// went on making, whole, or nothing.
using AfterDrop = std::function<std::optional<Trial>(const QString& asideName)>;

Trial trial(const Place& place, const QString& copy, const QString& aside, const Said& said,
            const AfterDrop& afterDrop = {})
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
        Trial t;
        try {
            restore(copy, asideName, !place.host.isEmpty());
            t.whole = madeFrom(asideName);
            t.wrong = t.whole.problem();
        } catch (const DbError& e) {
            if (afterDrop && linkDropped(e))
                if (std::optional<Trial> made = afterDrop(asideName))
                    return *made;
            t.wrong = whyNotRestored(e, place.nameOf(place.path));
            // (a link that dropped is back by now, or stays down and fails the next
            // try at once: the check is done again aside, where nothing is at stake)
            if ((passes(e) || linkDropped(e)) && attempt < kTrialTries) {
                clear(kLetGoWaitSeconds);
                QThread::sleep(1);
                continue;
            }
        }
        if (!t.wrong.isEmpty())
            clear(kLetGoWaitSeconds);
        return t;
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
    if (const QString wrong = trial(place, copy, aside, said).wrong; !wrong.isEmpty())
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

// What a restore finds at a server's database name.
enum class Found {
    Missing,
    Open,     // open to the stations (a database this machine's restore closed whole is opened again)
    Closed,   // closed by a restore that did not finish: it stays closed
};

// What is at a server's database name now.
struct Now {
    bool missing = false;
    Header h;
    bool inUse = false;   // something attached: a station, or a backup or restore the server goes on with
};

// How putting the copy back over the database (or where there was none) went, told by
// what the database then was.
struct PutBack {
    enum How {
        Done,        // the copy's database is open
        Untouched,   // the restore never began: the database is as it was
        HalfMade,    // the database may be half made: closed until a whole copy is put back
    } how = Done;
    std::optional<DbError> failure;   // what stopped it, where it did not end done
};

// Putting a copy back on a server, step by step. The link to the server may drop at
// any request, and the server may refuse a request it has already carried out: each
// step is judged by what the database then is (its header page: creation time,
// shutdown, next transaction; whether something is attached; what a restore of the
// copy made in it), never by the reply alone, and the copy is put back once at most.
// Every restore ends in one of three states, each told as it is: done (the copy's
// database open), nothing changed (the database open as it was), or closed until a
// whole copy is put back (only where the database may be half made).
class OnServer {
public:
    OnServer(const Place& place, const QString& database, const QString& copy, const Said& said)
        : m_place(place)
        , m_database(database)
        , m_copy(copy)
        , m_said(said)
    {
    }
    Restored run();

private:
    void say(const QString& text) const
    {
        if (m_said)
            m_said(text);
    }
    Now look() { return lookAtName(m_database); }
    Now lookAtName(const QString& name);
    std::optional<Trial> madeDespiteTheDrop(const QString& asideName);
    void makeSo(const std::function<void()>& change, const std::function<bool(const Header&)>& isSo,
                int patienceMs);
    void reopen() { makeSo([&] { bringOnline(m_database); }, [](const Header& h) { return !h.shutDown; }, 10000); }
    void closeFully()
    {
        makeSo([&] { shutDown(m_database, Closed::Full); }, [](const Header& h) { return h.fullShutdown; }, 10000);
    }
    Found lookAt();
    Restored swap(Found found);
    Restored intoNew();
    PutBack putBackOnce(const Header* closed);
    PutBack awaitServersRestore(const DbError& failure);
    PutBack checkOpen();
    QString linkDownText() const
    {
        return QStringLiteral("A ligação com o servidor %1 caiu e não voltou.").arg(m_place.host);
    }
    QString whyNotPutBack(const DbError& e) const;

    Place m_place;
    QString m_database;
    QString m_copy;
    Said m_said;
    Trial m_trial;
    bool m_toldLink = false;
    bool m_toldWaiting = false;
    std::optional<QDeadlineTimer> m_linkDown;   // since the link to the server dropped, while it is down
};

// How long a restore waits for the link to a server that dropped, and how long the
// server may take to show a request whose reply was lost.
constexpr int kLinkWaitSeconds = 120;
constexpr int kShowsWithinMs = 5000;

Now OnServer::lookAtName(const QString& name)
{
    bool missingOnce = false;
    for (;;) {
        try {
            Now now;
            now.h = header(name);
            now.inUse = inUse(name);
            m_linkDown.reset();
            return now;
        } catch (const DbError& e) {
            if (linkDropped(e)) {
                // The wait is for the link's whole absence, not for each look: a server
                // that is gone fails every look at once once it has run out.
                if (!m_linkDown)
                    m_linkDown = QDeadlineTimer(qint64(kLinkWaitSeconds) * 1000);
                if (m_linkDown->hasExpired())
                    throw;
                if (!m_toldLink)
                    say(QStringLiteral("A ligação com o servidor %1 caiu: aguardando que ela volte...").arg(m_place.host));
                m_toldLink = true;
                QThread::sleep(1);
                continue;
            }
            // No database there, looked at twice: a restore the server goes on with
            // replaces the file, which is missing for that moment.
            if (missingOnce) {
                Now now;
                now.missing = true;
                return now;
            }
            missingOnce = true;
            QThread::msleep(500);
        }
    }
}

// A change of the database's state (closed, open again) made until the database is
// so: a change whose reply was lost counts by what the database then is, and so does
// one the server refuses because it is so already ("Target shutdown mode is
// invalid"); one the link kept from the server is asked again. A refusal while the
// database is not so is tried again for `patienceMs` where a station knocking at the
// database may be what stops it, then thrown. (Firebird 3 may also answer a closing
// as done and leave the database as it was, while something is attached to it: the
// look tells.) Throws DbError, the link's own when it stays down.
void OnServer::makeSo(const std::function<void()>& change, const std::function<bool(const Header&)>& isSo,
                      int patienceMs)
{
    const QDeadlineTimer patience(patienceMs);
    for (int asked = 1;; ++asked) {
        std::optional<DbError> failure;
        try {
            change();
        } catch (const DbError& e) {
            failure = e;
        }
        const Now now = look();
        if (!now.missing && isSo(now.h))
            return;
        if (failure && linkDropped(*failure) && asked < 20)
            continue;
        if (patience.hasExpired() || (failure && !stationOn(*failure)))
            throw failure ? *failure
                          : DbError(std::vector<long>{isc_shutfail}, QStringLiteral("database shutdown unsuccessful"));
        QThread::msleep(500);
    }
}

// Until the database at its name is not held by a restore the server is still
// finishing (one a restore cut short left running).
Found OnServer::lookAt()
{
    bool told = false;
    const QDeadlineTimer deadline(qint64(kLeftoverWaitSeconds) * 1000);
    for (;;) {
        const Now now = look();
        if (now.missing)
            return Found::Missing;
        if (!now.h.shutDown)
            return Found::Open;
        if (!now.inUse) {
            try {
                if (closedHere(m_database, now.h)) {
                    reopen();
                    forgetClosed(m_database);
                    continue;
                }
                // Closed to every attachment.
                if (!now.h.fullShutdown)
                    closeFully();
                return Found::Closed;
            } catch (const DbError& e) {
                if (linkDropped(e))
                    throw;
                // something took the one attachment it lets in: looked at again
            }
        }
        if (deadline.hasExpired())
            return Found::Closed;
        if (!told)
            say(QStringLiteral("Aguardando o servidor terminar a restauração de %1...").arg(m_database));
        told = true;
        QThread::sleep(1);
    }
}

// The copy checked on the server through a link that dropped: the server goes on with
// that restore, and the database it makes, whole and open, is as good as any.
std::optional<Trial> OnServer::madeDespiteTheDrop(const QString& asideName)
{
    try {
        const QDeadlineTimer deadline(qint64(kLeftoverWaitSeconds) * 1000);
        Now now = lookAtName(asideName);
        for (bool told = false; !now.missing && now.inUse && !deadline.hasExpired(); told = true) {
            if (!told)
                say(QStringLiteral("Aguardando o servidor terminar a restauração de %1...").arg(asideName));
            QThread::sleep(1);
            now = lookAtName(asideName);
        }
        if (now.missing || now.h.shutDown)
            return std::nullopt;   // it stopped before its end
        Trial t;
        t.whole = madeFrom(asideName);
        t.wrong = t.whole.problem();
        if (t.wrong.isEmpty())
            return t;
    } catch (const DbError&) {
    }
    return std::nullopt;
}

QString OnServer::whyNotPutBack(const DbError& e) const
{
    if (linkDropped(e))
        return QStringLiteral("a ligação com o servidor %1 caiu durante a restauração, e o servidor não a levou até o "
                              "fim").arg(m_place.host);
    if (diskFull(e))
        return QStringLiteral("falta espaço no disco do servidor %1").arg(m_place.host);
    return whyNotRestored(e, m_database);
}

// The copy's database, open: checked (a link that drops meanwhile says nothing of it).
// One that cannot be read, or lacks the program's tables, is no database a station
// may work in: it is closed.
PutBack OnServer::checkOpen()
{
    for (int attempt = 1;; ++attempt) {
        std::optional<DbError> wrong;
        try {
            const Made made = madeFrom(m_database);
            if (made.wrong.isEmpty())
                return {PutBack::Done, std::nullopt};
            wrong = DbError(made.wrong);
        } catch (const DbError& e) {
            if (linkDropped(e) && attempt < 20) {
                look();   // until the link is back
                continue;
            }
            wrong = e;
        }
        try {
            closeFully();
        } catch (const DbError&) {
        }
        return {PutBack::HalfMade, wrong};
    }
}

// The restore made the database anew: the server goes on with it whatever became of
// its link, and the copy is never put back over it again. What the database becomes
// tells how it went: open (the server's restore reached its end and opened it; a
// station may be at work in it already), or closed with nothing on it (it ended, and
// only its opening failed, or it stopped half way: told by what the whole restore of
// the same copy made).
PutBack OnServer::awaitServersRestore(const DbError& failure)
{
    QDeadlineTimer quiet(qint64(kStandingStillSeconds) * 1000);   // since the server last moved on
    qint64 lastNext = -1;
    int missingLooks = 0;
    bool openOnce = false;
    for (;;) {
        const Now now = look();
        if (now.missing) {
            if (++missingLooks > 20)
                return {PutBack::HalfMade, failure};
            QThread::msleep(500);
            continue;
        }
        missingLooks = 0;
        if (!now.h.shutDown) {
            // A database the server's restore makes is open for a moment as it is
            // created, before the restore closes it while it fills it: open at two
            // looks a second apart, it is the restore's end.
            if (openOnce)
                return checkOpen();
            openOnce = true;
            QThread::sleep(1);
            continue;
        }
        openOnce = false;
        if (now.inUse) {
            if (now.h.nextTransaction != lastNext) {
                lastNext = now.h.nextTransaction;
                quiet = QDeadlineTimer(qint64(kStandingStillSeconds) * 1000);
            }
            if (quiet.hasExpired())
                return {PutBack::HalfMade, failure};
            if (!m_toldWaiting)
                say(QStringLiteral("Aguardando o servidor terminar a restauração de %1...").arg(m_database));
            m_toldWaiting = true;
            QThread::sleep(1);
            continue;
        }
        try {
            // Closed, nothing on it: open to one attachment, this one's, to be read.
            if (now.h.fullShutdown)
                makeSo([&] { bringOnline(m_database, true); },
                       [](const Header& h) { return h.shutDown && !h.fullShutdown; }, 10000);
            const Made made = madeFrom(m_database);
            if (made.asWholeAs(m_trial.whole)) {
                reopen();
                return {PutBack::Done, std::nullopt};
            }
            closeFully();
            return {PutBack::HalfMade, failure};
        } catch (const DbError&) {
            // a station took the one attachment a moment, or the link dropped: looked at again
            if (quiet.hasExpired())
                return {PutBack::HalfMade, failure};
        }
        QThread::msleep(500);
    }
}

// The copy restored over the database closed (`closed`: its header then) or where
// there was none (null), once: a restore refused before it began is asked again while
// stations knock at the database, and a request whose reply was lost is asked again
// only once the database shows the server never began it.
PutBack OnServer::putBackOnce(const Header* closed)
{
    const bool replace = closed != nullptr;
    const auto untouched = [&](const Now& n) {
        return replace ? !n.missing && n.h.shutDown && n.h.created == closed->created
                             && n.h.nextTransaction == closed->nextTransaction
                       : n.missing;
    };
    const QDeadlineTimer knocked(qint64(kKnockedBeforeSeconds) * 1000);
    bool toldAgain = false;
    for (int asked = 1;; ++asked) {
        std::optional<DbError> failure;
        try {
            restore(m_copy, m_database, replace);
        } catch (const DbError& e) {
            failure = e;
        }
        if (!failure)
            return checkOpen();
        Now now = look();
        // A request the server got begins at once: the database then changes, or
        // something attaches to it. It is looked at until it shows either, for a moment.
        const QDeadlineTimer shows(kShowsWithinMs);
        while (untouched(now) && (now.inUse || (linkDropped(*failure) && !shows.hasExpired()))) {
            if (now.inUse && knocked.hasExpired())
                break;
            QThread::msleep(500);
            now = look();
        }
        if (!untouched(now))
            return awaitServersRestore(*failure);
        const bool again = linkDropped(*failure) ? asked < 20 : passes(*failure) && !knocked.hasExpired();
        if (!again)
            return {PutBack::Untouched, failure};
        if (!toldAgain)
            say(QStringLiteral("O servidor recusou a restauração por um momento (%1): tentando de novo...")
                    .arg(engineWords(*failure)));
        toldAgain = true;
        QThread::sleep(1);
    }
}

// A copy put back where a server has no database under the name.
Restored OnServer::intoNew()
{
    say(QStringLiteral("Restaurando a cópia em %1...").arg(m_database));
    PutBack put;
    try {
        put = putBackOnce(nullptr);
    } catch (const DbError&) {
        // the link stayed down: what became of the database is not known here
        throw DbError(linkDownText()
                      + QStringLiteral(" A cópia pode ter sido restaurada em %1, ou não: restaure a cópia de novo quando "
                                       "a ligação voltar.").arg(m_database));
    }
    if (put.how == PutBack::Done)
        return {true, doneText(m_copy, m_database, QString())};
    QString text = QStringLiteral("A cópia não pôde ser restaurada em %1: %2.").arg(m_database, whyNotPutBack(*put.failure));
    if (put.how == PutBack::HalfMade)
        text += QStringLiteral("\nO banco de dados %1 ficou fechado às estações: ele pode ter ficado incompleto. "
                               "Restaure nele uma cópia inteira.").arg(m_database);
    throw DbError(text);
}

// The swap: the database closed to the stations (refused while one is attached; found
// closed, it stays closed), copied as it is now, then closed to every attachment:
// nothing a station wrote can be missing from the copy of the database as it was. The
// copy is then restored over it, once. Whatever refuses before the database was
// changed leaves it as it was found: open again, or closed still.
Restored OnServer::swap(Found found)
{
    const bool wasOpen = found == Found::Open;
    const auto keptName = [&] {
        return beside(m_place.path, QStringLiteral("antes-de-restaurar"), QDateTime::currentDateTime(),
                      QStringLiteral("fbk"), true);
    };
    QString kept = keptName();
    QStringList cutCopies;   // copies of it as it was whose link dropped: the server may have gone on with them
    bool keptMade = false;
    const auto leftovers = [&] {
        QString out;
        if (!cutCopies.isEmpty())
            out += QStringLiteral("\nA cópia %1, interrompida, pode ser apagada do servidor.")
                       .arg(cutCopies.join(QStringLiteral(", ")));
        return out;
    };
    const auto refused = [&](const QString& text) {
        QString out = text;
        if (wasOpen) {
            try {
                reopen();
                forgetClosed(m_database);
                out = nothingChanged(text);
            } catch (const DbError&) {
                // it stays closed, marked: the next restore finds it so and opens it
                out = text + QStringLiteral("\nO banco de dados %1 ficou fechado às estações: restaure a cópia de "
                                            "novo (recusada, a restauração o abre como estava).").arg(m_database);
            }
        } else {
            try {
                if (!look().h.fullShutdown)
                    closeFully();
            } catch (const DbError&) {
            }
            out = text + QLatin1Char('\n') + stillClosedText(m_database);
        }
        if (keptMade)
            out += QStringLiteral("\nA cópia %1, feita agora, pode ser apagada.").arg(kept);
        return Restored{false, out + leftovers()};
    };

    if (wasOpen) {
        Header was;
        try {
            was = look().h;
        } catch (const DbError&) {
            return {false, linkDownText() + QStringLiteral(" Nada foi alterado.")};
        }
        markClosed(m_database, was);
        try {
            // Refused at once while a station is on it.
            makeSo([&] { shutDown(m_database, Closed::Single); },
                   [&](const Header& h) { return h.shutDown && h.created == was.created; }, 0);
        } catch (const DbError& e) {
            if (linkDropped(e))
                // Closed or not, the mark opens it as it was at the next restore.
                return {false, linkDownText()
                                   + QStringLiteral(" O banco de dados %1 pode ter ficado fechado às estações: restaure a "
                                                    "cópia de novo quando a ligação voltar (recusada, a restauração o "
                                                    "abre como estava).").arg(m_database)};
            // Looked at: open, as it was.
            forgetClosed(m_database);
            return {false, nothingChanged(stationOn(e)
                                              ? openedMeanwhileText(m_database)
                                              : QStringLiteral("O banco de dados %1 não pôde ser fechado para a "
                                                               "restauração: %2.").arg(m_database, engineWords(e)))};
        }
    } else {
        // Found closed: open to one attachment, the copy's, for the copy of it as it is.
        try {
            makeSo([&] { bringOnline(m_database, true); },
                   [](const Header& h) { return h.shutDown && !h.fullShutdown; }, 10000);
        } catch (const DbError&) {
        }
    }

    // The database as it was, copied. A copy whose link dropped goes on in the server,
    // holding the one attachment the closed database lets in, and how it ends is not
    // known here: the database is copied again under another name once the server has
    // let go of it.
    QString notKept;   // why a database found closed could not be copied as it is
    say(QStringLiteral("Guardando o banco de dados como estava em %1...").arg(kept));
    for (QDeadlineTimer patience(10000);;) {
        try {
            backup(m_database, kept);
            keptMade = true;
            break;
        } catch (const DbError& e) {
            if (linkDropped(e) && cutCopies.size() < 5) {
                cutCopies << kept;
                say(QStringLiteral("A ligação com o servidor caiu enquanto o banco de dados era guardado: ele será "
                                   "guardado de novo quando o servidor terminar aquela cópia."));
                try {
                    const QDeadlineTimer letGo(qint64(kLeftoverWaitSeconds) * 1000);
                    while (look().inUse && !letGo.hasExpired())
                        QThread::sleep(1);
                } catch (const DbError&) {
                    return refused(linkDownText());
                }
                kept = keptName();
                say(QStringLiteral("Guardando o banco de dados como estava em %1...").arg(kept));
                patience = QDeadlineTimer(10000);
                continue;
            }
            if (stationOn(e) && !linkDropped(e) && !patience.hasExpired()) {
                QThread::msleep(500);
                continue;
            }
            const QString why = linkDropped(e) ? linkDownText()
                                : diskFull(e)  ? QStringLiteral("falta espaço no disco do servidor %1 para guardar o "
                                                                "banco de dados como estava").arg(m_place.host)
                                               : engineWords(e);
            if (wasOpen)
                return refused(stationOn(e) && !linkDropped(e)
                                   ? openedMeanwhileText(m_database)
                                   : QStringLiteral("O banco de dados %1 não pôde ser copiado antes da restauração: %2.")
                                         .arg(m_database, why));
            notKept = why;   // half made, most likely: the copy goes back over it all the same
            break;
        }
    }

    // No transaction between the end of that copy and the closing: a station that got
    // in and wrote meanwhile would be missing from it.
    Header closed;
    try {
        const Header before = look().h;
        if (!before.fullShutdown)
            makeSo([&] { shutDown(m_database, Closed::Full); },
                   [&](const Header& h) { return h.fullShutdown && h.created == before.created; }, 10000);
        closed = look().h;
        // (a database found closed was open to no station: one knocking at it while
        // it was open to one attachment only looked, and was turned away)
        if (wasOpen && closed.nextTransaction != before.nextTransaction)
            return refused(openedMeanwhileText(m_database));
    } catch (const DbError& e) {
        return refused(linkDropped(e) ? linkDownText()
                       : stationOn(e) ? openedMeanwhileText(m_database)
                                      : QStringLiteral("O banco de dados %1 não pôde ser fechado para a restauração: %2.")
                                            .arg(m_database, engineWords(e)));
    }

    say(QStringLiteral("Restaurando a cópia em %1...").arg(m_database));
    PutBack put;
    try {
        put = putBackOnce(&closed);
    } catch (const DbError& e) {
        // the link stayed down: what became of the database is not known here
        QString text = linkDownText()
                       + QStringLiteral(" A cópia pode ter sido restaurada sobre o banco de dados %1, ou não: restaure a "
                                        "cópia de novo quando a ligação voltar.").arg(m_database);
        if (keptMade)
            text += QStringLiteral("\nO banco como estava ficou guardado em %1 (no servidor %2).").arg(kept, m_place.host);
        throw DbError(text + leftovers());
    }
    if (put.how == PutBack::Untouched)
        return refused(passes(*put.failure) ? openedMeanwhileText(m_database)
                                            : notRestoredText(m_copy, whyNotPutBack(*put.failure)));
    forgetClosed(m_database);
    if (put.how == PutBack::HalfMade) {
        QString text = QStringLiteral("A cópia não pôde ser restaurada sobre o banco de dados %1: %2.\nO banco de dados "
                                      "%1 ficou fechado às estações: ele pode ter ficado incompleto. Restaure nele uma "
                                      "cópia inteira.")
                           .arg(m_database, whyNotPutBack(*put.failure));
        if (keptMade)
            text += QStringLiteral("\nO banco como estava ficou guardado em %1 (no servidor %2); para voltar a ele:\n%3")
                        .arg(kept, m_place.host, restoreCommand(kept, m_database));
        throw DbError(text + leftovers());
    }
    if (wasOpen)
        return {true, doneText(m_copy, m_database, kept) + leftovers()};
    QString text = doneText(m_copy, m_database, QString());
    text += keptMade ? QStringLiteral("\nO banco encontrado fechado, deixado por uma restauração que não terminou, ficou "
                                      "guardado em %1.").arg(kept)
                     : QStringLiteral("\nO banco encontrado fechado, deixado por uma restauração que não terminou, não "
                                      "pôde ser guardado antes (%1).").arg(notKept);
    return {true, text + leftovers()};
}

Restored OnServer::run()
{
    Found found = Found::Missing;
    try {
        for (int tries = 0;; ++tries) {
            found = lookAt();
            if (found != Found::Open)
                break;
            FirebirdSession on;
            try {
                on.attach(m_database, QString::fromLatin1(TLogon::kUser), QString::fromLatin1(TLogon::kPassword));
            } catch (const DbError& e) {
                // closed a moment after it was looked at (a restore the server goes on
                // with is making it again), or the link dropped
                if (!(e.hasCode(isc_shutdown) || linkDropped(e)) || tries >= kLeftoverWaitSeconds)
                    return {false, nothingChanged(QStringLiteral("O banco de dados %1 não pôde ser aberto (%2).")
                                                      .arg(m_database, engineWords(e)))};
                QThread::sleep(1);
                continue;
            }
            const qint64 others = presenceOn(on).others;
            on.detach();
            if (others > 0)
                return {false, attachedText(others, m_database)};
            break;
        }
    } catch (const DbError& e) {
        if (!linkDropped(e))
            throw;
        return {false, linkDownText() + (found == Found::Closed ? QLatin1Char('\n') + stillClosedText(m_database)
                                                                : QStringLiteral(" Nada foi alterado."))};
    }
    const QString aside = m_place.path + QStringLiteral(".restaurando");
    say(QStringLiteral("Conferindo a cópia %1...").arg(m_copy));
    m_trial = trial(m_place, m_copy, aside, m_said, [&](const QString& asideName) { return madeDespiteTheDrop(asideName); });
    if (!m_trial.wrong.isEmpty()) {
        const QString text = notRestoredText(m_copy, m_trial.wrong);
        return {false, found == Found::Closed ? text + QLatin1Char('\n') + stillClosedText(m_database) : nothingChanged(text)};
    }
    try {
        drop(m_place.nameOf(aside));   // whole: it was only to know
    } catch (const DbError&) {
        // the next restore replaces it
    }
    if (found == Found::Missing)
        return intoNew();
    return swap(found);
}

} // namespace

Restored restoreCopy(const QString& database, const QString& copy, const std::function<void(const QString&)>& said)
{
    const Place place = placeOf(database);
    return place.host.isEmpty() ? onStationFile(place, database, copy, said) : OnServer(place, database, copy, said).run();
}

} // namespace dbcopy
