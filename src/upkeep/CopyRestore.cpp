#include "upkeep/CopyRestore.h"
#include "upkeep/DatabaseCopy.h"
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

// How long a restore waits for the server's own work on a name (a restore or a copy it
// goes on with, one a restore cut short left running among them) while that work stands
// still (a restore's database keeps its next transaction), before it counts as stopped;
// how long it waits for the server to let go of a copy aside it could not finish; how
// long it goes on asking for the swap's restore while stations knock at the database
// before it began.
constexpr int kServersWorkSeconds = 30 * 60;
constexpr int kLetGoWaitSeconds = 60;
constexpr int kKnockedBeforeSeconds = 120;
// How many times the copy is checked when the check fails for a reason not its own,
// and how many times it is put back again over what a restore the server did not
// finish left (a server that went down and was started again).
constexpr int kTrialTries = 3;
constexpr int kPutBackTries = 3;
// How long a restore waits for the link to a server that dropped, and how long the
// server may take to show a request whose reply was lost.
constexpr int kLinkWaitSeconds = 120;
constexpr int kShowsWithinMs = 5000;

QString nothingChanged(const QString& text)
{
    return text + QStringLiteral("\nNada foi alterado.");
}

// A request refused before it began because the server had the database open a
// moment: for a station knocking at it (turned away, it holds it for that moment), or
// for its own work on it.
bool turnedAway(const DbError& e)
{
    return e.hasCode(kInUseCode) || e.hasCode(kCannotReplaceCode) || e.hasCode(isc_already_opened);
}

// A failure that passes: a station knocking at the database, the server still busy
// with it, the connection to the server lost.
bool passes(const DbError& e)
{
    return turnedAway(e) || e.isConnectionLost() || e.isConflict();
}

// A closing refused because a station is on the database ("database shutdown
// unsuccessful"), or one in the act of opening it; a request refused because a station
// turned away holds the one attachment a closed database lets in ("database ...
// shutdown").
bool stationOn(const DbError& e)
{
    return e.hasCode(isc_shutfail) || e.hasCode(isc_shutdown) || passes(e);
}

// Who else is on a station's own file, as an attachment of this process sees it: the
// other attachments, and whether this one went through a server (a local path a
// Firebird server of this machine holds).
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

// What this machine's restore of a database notes for the next one, should it be cut
// short at any instant (<root>/programa/restauracao-*.txt): the database it closed
// whole before the copy of it as it was and the swap (its creation time), and the
// copies it began on the server whose end it did not see. The next restore opens a
// database found closed with that creation time again as it was (one found closed
// without it, half made by a restore that did not finish, on this machine or another,
// stays closed until a copy is put back over it), and names those copies.
struct Notes {
    QString closedWhole;     // the creation time of the database closed whole; empty: none
    QStringList copiesBegun;
};

QString notesPath(const QString& database)
{
    const QByteArray id = QCryptographicHash::hash(database.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    return station::programFolder() + QStringLiteral("/restauracao-%1.txt").arg(QString::fromLatin1(id));
}

Notes readNotes(const QString& database)
{
    QFile f(notesPath(database));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (lines.value(0) != database)
        return {};
    Notes n;
    for (const QString& line : lines.mid(1)) {
        if (line.startsWith(QLatin1String("fechado ")))
            n.closedWhole = line.mid(8);
        else if (line.startsWith(QLatin1String("copia ")))
            n.copiesBegun << line.mid(6);
    }
    return n;
}

void writeNotes(const QString& database, const Notes& n)
{
    if (n.closedWhole.isEmpty() && n.copiesBegun.isEmpty()) {
        QFile::remove(notesPath(database));
        return;
    }
    QString text = database + QLatin1Char('\n');
    if (!n.closedWhole.isEmpty())
        text += QStringLiteral("fechado %1\n").arg(n.closedWhole);
    for (const QString& copy : n.copiesBegun)
        text += QStringLiteral("copia %1\n").arg(copy);
    QDir().mkpath(station::programFolder());
    wholefile::write(notesPath(database), text.toUtf8());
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

// The copy restored as `asideName` and read. `clear` leaves nothing there, waiting for
// at most the seconds it is given (or else the next restore replaces what is left). A
// connection lost, or the server busy with it a moment, says nothing of the copy: it
// is checked again, a few times.
Trial trial(const QString& copy, const QString& asideName, const QString& database, bool replace,
            const std::function<void(int seconds)>& clear, const AfterDrop& afterDrop = {})
{
    clear(kServersWorkSeconds);
    for (int attempt = 1;; ++attempt) {
        Trial t;
        try {
            restore(copy, asideName, replace);
            t.whole = madeFrom(asideName);
            t.wrong = t.whole.problem();
        } catch (const DbError& e) {
            if (afterDrop && linkDropped(e))
                if (std::optional<Trial> made = afterDrop(asideName))
                    return *made;
            t.wrong = whyNotRestored(e, database);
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
            // A file no engine opens as a database (half made, damaged) is no program's
            // either: the copy takes its place, and it is kept beside it.
            if (!noDatabaseIn(e))
                return {false, QStringLiteral("O banco de dados %1 não pôde ser aberto (%2): se o programa está aberto "
                                              "nesta estação, feche-o antes de restaurar a cópia. Nada foi alterado.")
                                   .arg(database, engineWords(e))};
        }
    }
    if (guard.attached()) {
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
    const auto clear = [&](int) { QFile::remove(aside); };
    if (const QString wrong = trial(copy, aside, database, false, clear).wrong; !wrong.isEmpty())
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

// What is at a name on a server: its header page, and whether the server has
// something attached to it.
struct Now {
    bool missing = false;   // no file there
    bool unreadable = false;   // a file there whose header the engine cannot read
    Header h;
    bool inUse = false;     // a station, or a restore or a copy the server goes on with
    bool readable() const { return !missing && !unreadable; }
    bool open() const { return readable() && !h.shutDown; }
    // The same as `o`: no restore began over it since.
    bool same(const Now& o) const
    {
        if (!readable() || !o.readable())
            return missing == o.missing && readable() == o.readable();
        return h.created == o.h.created && h.nextTransaction == o.h.nextTransaction && h.shutDown == o.h.shutDown;
    }
};

// What a name holds, asked of the server: the one judgement each step of a restore on a
// server acts on.
struct Met {
    enum Kind {
        Nothing,    // no file
        Held,       // something attached: stations on it (made.others), or the server's own work
        Whole,      // a database nothing holds: open, closed whole by this machine's restore, or
                    // closed with all a whole restore of the copy makes
        HalfMade,   // a file nothing holds that is no whole database: closed by a restore that did
                    // not finish, half made, or unreadable
    } kind = Nothing;
    Now now;
    Made made;   // what it holds, where it was read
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
// any request, the server itself may go down and be started again, and it may refuse
// a request it has already carried out: each step is judged by what the name then
// holds (meet), never by the reply alone. Only a restore the server goes on with is
// waited for; a copy is put back over what a restore that did not finish left, and
// never over a whole database but through the swap's own steps. Every restore ends in
// one of three states, each told as it is: done (the copy's database open, writing
// each commit through to the disk), nothing changed (the database open as it was), or
// closed until a whole copy is put back (only where the database may be half made).
class OnServer {
public:
    OnServer(const Place& place, const QString& database, const QString& copy, const Said& said)
        : m_place(place)
        , m_database(database)
        , m_copy(copy)
        , m_said(said)
        , m_notes(readNotes(database))
        , m_cutCopies(m_notes.copiesBegun)
    {
    }
    Restored run();

private:
    void say(const QString& text) const
    {
        if (m_said)
            m_said(text);
    }
    Now look() { return lookAt(m_database); }
    Now lookAt(const QString& name);
    Now onceLetGo(const QString& name, int seconds, bool stationsMayBeOn);
    Met meet(const QString& name);
    void firstLook(Met& found);
    Restored steps();
    std::optional<Trial> madeDespiteTheDrop(const QString& asideName);
    void clearAside(const QString& asideName, int seconds);
    void makeSo(const std::function<void(const Header& now)>& change, const std::function<bool(const Header&)>& isSo,
                int patienceMs);
    void openToStations();
    // Closed to every attachment, where it can be (a file no attachment opens is closed
    // to the stations as it is).
    void closeToAll()
    {
        try {
            makeSo([&](const Header&) { shutDown(m_database, Closed::Full); },
                   [](const Header& h) { return h.fullShutdown; }, 10000);
        } catch (const DbError&) {
        }
    }
    void forgetClosed()
    {
        m_notes.closedWhole.clear();
        writeNotes(m_database, m_notes);
    }
    void noteCopy(const QString& copy, bool begun)
    {
        m_notes.copiesBegun.removeAll(copy);
        if (begun)
            m_notes.copiesBegun << copy;
        writeNotes(m_database, m_notes);
    }
    void markClosed(const Header& was);
    Restored swap(const Met& found);
    Restored intoNew();
    PutBack putBack(const std::optional<Now>& closed);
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
    Notes m_notes;
    QStringList m_cutCopies;        // copies of the database as it was whose end was not seen
    Trial m_trial;
    bool m_trialDone = false;
    bool m_toldLink = false;
    std::optional<QDeadlineTimer> m_linkDown;   // since the link to the server dropped, while it is down
};

Now OnServer::lookAt(const QString& name)
{
    bool missingOnce = false;
    for (;;) {
        try {
            Now now;
            try {
                now.h = header(name);
            } catch (const DbError& e) {
                if (linkDropped(e))
                    throw;
                if (noFileThere(e)) {
                    // No file there, looked at twice: a restore the server goes on with
                    // replaces the file, which is missing for that moment.
                    if (!missingOnce) {
                        missingOnce = true;
                        QThread::msleep(500);
                        continue;
                    }
                    now.missing = true;
                }
                now.unreadable = !now.missing;
            }
            now.inUse = !now.missing && inUse(name);
            m_linkDown.reset();
            return now;
        } catch (const DbError& e) {
            if (!linkDropped(e))
                throw;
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
        }
    }
}

// The name once the server's own work on it is over: a restore or a copy the server
// goes on with holds it, and is waited for while it moves on (its next transaction
// changes), `seconds` at most since it last did. Where stations may be on it, an open
// database something holds is theirs, not the server's.
Now OnServer::onceLetGo(const QString& name, int seconds, bool stationsMayBeOn)
{
    QDeadlineTimer quiet(qint64(seconds) * 1000);
    qint64 lastNext = -2;
    for (bool told = false;; told = true) {
        const Now now = lookAt(name);
        if (!now.inUse || (stationsMayBeOn && now.open()))
            return now;
        if (now.h.nextTransaction != lastNext) {
            lastNext = now.h.nextTransaction;
            quiet = QDeadlineTimer(qint64(seconds) * 1000);
        }
        if (quiet.hasExpired())
            return now;
        if (!told)
            say(QStringLiteral("Aguardando o servidor terminar a restauração de %1...").arg(name));
        QThread::sleep(1);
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
void OnServer::makeSo(const std::function<void(const Header& now)>& change,
                      const std::function<bool(const Header&)>& isSo, int patienceMs)
{
    const QDeadlineTimer patience(patienceMs);
    Now now = look();
    if (now.readable() && isSo(now.h))
        return;
    for (int asked = 1;; ++asked) {
        std::optional<DbError> failure;
        try {
            change(now.h);
        } catch (const DbError& e) {
            failure = e;
        }
        now = look();
        if (now.readable() && isSo(now.h))
            return;
        if (failure && linkDropped(*failure) && asked < 20)
            continue;
        if (patience.hasExpired() || (failure && !stationOn(*failure)))
            throw failure ? *failure
                          : DbError(std::vector<long>{isc_shutfail}, QStringLiteral("database shutdown unsuccessful"));
        QThread::msleep(500);
    }
}

// Open to the stations, writing each commit through to the disk: as a whole restore's
// last step leaves it (a station knocking at that instant makes that step fail).
void OnServer::openToStations()
{
    makeSo([&](const Header& now) { openWritingThrough(m_database, now); },
           [](const Header& h) { return !h.shutDown && h.forcedWrites; }, 120000);
}

Met OnServer::meet(const QString& name)
{
    for (int refused = 0;; ++refused) {
        Met m;
        m.now = lookAt(name);
        if (m.now.missing)
            return m;
        if (m.now.inUse && !m.now.open()) {
            m.kind = Met::Held;
            return m;
        }
        if (!m.now.readable()) {
            m.kind = Met::HalfMade;
            return m;
        }
        const bool closed = m.now.h.shutDown;
        if (closed && name == m_database && !m_notes.closedWhole.isEmpty() && m_notes.closedWhole == m.now.h.created) {
            m.kind = Met::Whole;   // as it was
            return m;
        }
        if (closed && !m_trialDone) {
            m.kind = Met::HalfMade;   // closed by a restore that did not finish
            return m;
        }
        try {
            // closed: read through the one attachment it then lets in
            if (m.now.h.fullShutdown)
                bringOnline(name, true);
            m.made = madeFrom(name);
        } catch (const DbError& e) {
            // closed, or taken, a moment (a station knocking, the server's own restore
            // beginning), or the link dropped: looked at again (a link that stays down
            // fails the look)
            if ((linkDropped(e) || stationOn(e)) && refused < 10) {
                QThread::msleep(500);
                continue;
            }
            if (linkDropped(e))
                throw;
            m.kind = Met::HalfMade;
            return m;
        }
        if (!closed && m.made.others > 0)
            m.kind = Met::Held;
        else if (!closed || m.made.asWholeAs(m_trial.whole))
            m.kind = Met::Whole;
        else
            m.kind = Met::HalfMade;
        return m;
    }
}

// The database as the restore finds it, once the server's own work on it is over: a
// database this machine's restore closed whole is opened again as it was, and one a
// restore that did not finish left is closed to every attachment. `found` is what it
// was last met as, should the link drop for good.
void OnServer::firstLook(Met& found)
{
    for (;;) {
        const Now now = onceLetGo(m_database, kServersWorkSeconds, true);
        found = meet(m_database);
        if (found.kind == Met::Held && found.made.others == 0 && !now.inUse)
            continue;   // taken again a moment after it was let go
        if (found.kind == Met::Whole && found.now.h.shutDown) {
            openToStations();
            forgetClosed();
            continue;
        }
        if (found.kind == Met::Held && found.made.others == 0)
            found.kind = Met::HalfMade;   // the server's work stood still for half an hour
        if (found.kind == Met::HalfMade && found.now.readable() && !found.now.h.fullShutdown)
            closeToAll();
        return;
    }
}

// Until the database at `asideName`, made aside, is gone, or left for the next restore
// to replace: the server's own work on it is waited for `seconds` at most, and what
// nothing holds is dropped at once (a file no attachment opens is replaced by the next
// restore there).
void OnServer::clearAside(const QString& asideName, int seconds)
{
    const Now now = onceLetGo(asideName, seconds, false);
    if (now.missing || now.inUse)
        return;
    try {
        if (now.readable() && now.h.fullShutdown)
            bringOnline(asideName, true);
        drop(asideName);
    } catch (const DbError&) {
    }
}

// The copy checked on the server through a link that dropped: a request the server got
// shows within a moment, the server goes on with that restore, and the database it
// makes, whole and open, is as good as any.
std::optional<Trial> OnServer::madeDespiteTheDrop(const QString& asideName)
{
    try {
        const QDeadlineTimer shows(kShowsWithinMs);
        while (lookAt(asideName).missing && !shows.hasExpired()) {
        }
        onceLetGo(asideName, kServersWorkSeconds, false);
        const Met m = meet(asideName);
        if (m.kind == Met::Whole && m.now.open() && m.made.problem().isEmpty())
            return Trial{QString(), m.made};
    } catch (const DbError&) {
    }
    return std::nullopt;
}

void OnServer::markClosed(const Header& was)
{
    // A database made anew from a copy in the second this one was made would carry the
    // same time: the restore begins in a later second (where the clocks agree).
    const QDateTime made = QLocale::c().toDateTime(was.created, QStringLiteral("MMM d, yyyy HH:mm:ss"));
    const QDeadlineTimer atMost(2000);
    while (made.isValid() && QDateTime::currentSecsSinceEpoch() <= made.toSecsSinceEpoch() && !atMost.hasExpired())
        QThread::msleep(50);
    m_notes.closedWhole = was.created;
    writeNotes(m_database, m_notes);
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

// The copy's database, open: checked (a link that drops meanwhile, or a station
// knocking at it, says nothing of it), and writing each commit through to the disk.
// One that cannot be read, or lacks the program's tables, is no database a station may
// work in: it is closed.
PutBack OnServer::checkOpen()
{
    for (int attempt = 1;; ++attempt) {
        std::optional<DbError> wrong;
        try {
            const Made made = madeFrom(m_database);
            if (made.wrong.isEmpty())
                break;
            wrong = DbError(made.wrong);
        } catch (const DbError& e) {
            if ((linkDropped(e) || stationOn(e)) && attempt < 20) {
                QThread::msleep(500);
                look();   // until the link is back
                continue;
            }
            wrong = e;
        }
        closeToAll();
        return {PutBack::HalfMade, wrong};
    }
    openToStations();
    return {PutBack::Done, std::nullopt};
}

// The copy restored over the database closed (`closed`: what it was then) or where
// there was none, until it is done. A restore refused before it began is asked again
// while stations knock at the database, and one whose request the link kept from the
// server too; a restore the server goes on with is waited for, and the copy is never
// put back again over the database it made (a station may work in it already). What a
// restore the server did not finish left, with nothing on it, has the copy put back
// over it (the server went down and was started again).
PutBack OnServer::putBack(const std::optional<Now>& closed)
{
    const auto untouched = [&](const Now& n) { return closed ? n.same(*closed) : n.missing; };
    const QDeadlineTimer knocked(qint64(kKnockedBeforeSeconds) * 1000);
    bool replace = closed.has_value(), toldAgain = false;
    int asked = 0, over = 0;
    // The restore refused without touching the database: said once, and asked again
    // after `pauseMs`.
    const auto askAgain = [&](const DbError& refusal, int pauseMs) {
        if (!toldAgain)
            say(QStringLiteral("O servidor recusou a restauração por um momento (%1): tentando de novo...")
                    .arg(engineWords(refusal)));
        toldAgain = true;
        QThread::msleep(ulong(pauseMs));
    };
    for (;;) {
        std::optional<DbError> failure;
        try {
            restore(m_copy, m_database, replace);
        } catch (const DbError& e) {
            failure = e;
        }
        if (!failure)
            return checkOpen();
        ++asked;
        // Refused before it began, the database as it was: asked again at once, for
        // stations started meanwhile knock at it many times a second between them.
        if (turnedAway(*failure) && !linkDropped(*failure) && !knocked.hasExpired()) {
            askAgain(*failure, 50);
            continue;
        }
        // A request the server got begins at once: the database then changes, or
        // something attaches to it. It is looked at until it shows either, for a moment
        // (a station knocking at it holds it a moment too).
        const QDeadlineTimer shows(kShowsWithinMs);
        Now now = look();
        while (untouched(now) && ((now.inUse && !knocked.hasExpired()) || (linkDropped(*failure) && !shows.hasExpired()))) {
            QThread::msleep(500);
            now = look();
        }
        if (untouched(now)) {
            const bool again = linkDropped(*failure) ? asked < 20 : passes(*failure) && !knocked.hasExpired();
            if (!again)
                return {PutBack::Untouched, failure};
            askAgain(*failure, 1000);
            continue;
        }
        // The server began it: what it made, once it is over. A database the server's
        // restore makes is open for a moment as it is created, before the restore closes
        // it while it fills it: open at two looks a second apart, it is the restore's end.
        Met m;
        for (bool openOnce = false;;) {
            const Now now = onceLetGo(m_database, kServersWorkSeconds, true);
            m = meet(m_database);
            if (m.kind == Met::Held && !m.now.open() && !now.inUse)
                continue;   // taken again a moment after it was let go (the engine's last step)
            if (!m.now.open() || openOnce)
                break;
            openOnce = true;
            QThread::sleep(1);
        }
        if (m.kind == Met::Whole && m.now.h.shutDown)
            openToStations();     // its last step failed (a station knocked at that instant)
        if (m.kind == Met::Whole || (m.kind == Met::Held && m.now.open()))
            return checkOpen();   // a station may be at work in it already
        if (m.kind == Met::Held)
            return {PutBack::HalfMade, failure};   // it stood still for half an hour
        // What it left, with nothing on it. One the server stopped for a reason of its own
        // stays closed, with that reason.
        if (!(linkDropped(*failure) || passes(*failure)) || ++over > kPutBackTries) {
            closeToAll();
            return {PutBack::HalfMade, failure};
        }
        say(QStringLiteral("A restauração não terminou no servidor %1: a cópia é restaurada de novo sobre o que ela "
                           "deixou...").arg(m_place.host));
        replace = true;
    }
}

// A copy put back where a server has no database under the name.
Restored OnServer::intoNew()
{
    say(QStringLiteral("Restaurando a cópia em %1...").arg(m_database));
    PutBack put;
    try {
        put = putBack(std::nullopt);
    } catch (const DbError& e) {
        if (!linkDropped(e))
            throw;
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
// half made, it stays closed), copied as it is now, then closed to every attachment:
// nothing a station wrote can be missing from the copy of the database as it was. The
// copy is then restored over it. Whatever refuses before the database was changed
// leaves it as it was found: open again, or closed still.
Restored OnServer::swap(const Met& found)
{
    const bool wasOpen = found.kind == Met::Whole;
    const auto keptName = [&] {
        return beside(m_place.path, QStringLiteral("antes-de-restaurar"), QDateTime::currentDateTime(),
                      QStringLiteral("fbk"), true);
    };
    QString kept = keptName();
    bool keptMade = false;
    const auto refused = [&](const QString& text) {
        QString out = text;
        if (wasOpen) {
            try {
                openToStations();
                forgetClosed();
                out = nothingChanged(text);
            } catch (const DbError&) {
                // it stays closed, noted: the next restore finds it so and opens it
                out = text + QStringLiteral("\nO banco de dados %1 ficou fechado às estações: restaure a cópia de "
                                            "novo (recusada, a restauração o abre como estava).").arg(m_database);
            }
        } else {
            closeToAll();
            out = text + QLatin1Char('\n') + stillClosedText(m_database);
        }
        if (keptMade)
            out += QStringLiteral("\nA cópia %1, feita agora, pode ser apagada.").arg(kept);
        return Restored{false, out};
    };

    if (wasOpen) {
        Header was;
        try {
            was = look().h;
        } catch (const DbError&) {
            return {false, linkDownText() + QStringLiteral(" Nada foi alterado.")};
        }
        markClosed(was);
        try {
            // Refused at once while a station is on it.
            makeSo([&](const Header&) { shutDown(m_database, Closed::Single); },
                   [&](const Header& h) { return h.shutDown && h.created == was.created; }, 0);
        } catch (const DbError& e) {
            if (linkDropped(e))
                // Closed or not, the notes open it as it was at the next restore.
                return {false, linkDownText()
                                   + QStringLiteral(" O banco de dados %1 pode ter ficado fechado às estações: restaure a "
                                                    "cópia de novo quando a ligação voltar (recusada, a restauração o "
                                                    "abre como estava).").arg(m_database)};
            // Looked at: open, as it was.
            forgetClosed();
            return {false, nothingChanged(stationOn(e)
                                              ? openedMeanwhileText(m_database)
                                              : QStringLiteral("O banco de dados %1 não pôde ser fechado para a "
                                                               "restauração: %2.").arg(m_database, engineWords(e)))};
        }
    } else if (found.now.readable() && found.now.h.shutDown) {
        // Found closed: open to one attachment, the copy's, for the copy of it as it is.
        try {
            makeSo([&](const Header&) { bringOnline(m_database, true); },
                   [](const Header& h) { return h.shutDown && !h.fullShutdown; }, 10000);
        } catch (const DbError&) {
        }
    }

    // The database as it was, copied. A copy whose link dropped goes on in the server,
    // holding the one attachment the closed database lets in, and how it ends is not
    // known here: the database is copied again under another name once the server has
    // let go of it. A copy begun is noted until its end is seen: one the server is left
    // making is named by the next restore, should this one be cut short.
    QString notKept;   // why a database found half made could not be copied as it is
    const auto keeping = [&] {
        noteCopy(kept, true);
        say(QStringLiteral("Guardando o banco de dados como estava em %1...").arg(kept));
    };
    keeping();
    for (QDeadlineTimer patience(10000);;) {
        try {
            backup(m_database, kept);
            noteCopy(kept, false);
            keptMade = true;
            break;
        } catch (const DbError& e) {
            if (linkDropped(e) && m_cutCopies.size() < 5) {
                m_cutCopies << kept;
                say(QStringLiteral("A ligação com o servidor caiu enquanto o banco de dados era guardado: ele será "
                                   "guardado de novo quando o servidor terminar aquela cópia."));
                try {
                    onceLetGo(m_database, kServersWorkSeconds, false);
                } catch (const DbError&) {
                    return refused(linkDownText());
                }
                kept = keptName();
                keeping();
                patience = QDeadlineTimer(10000);
                continue;
            }
            if (stationOn(e) && !linkDropped(e) && !patience.hasExpired()) {
                QThread::msleep(500);
                continue;
            }
            noteCopy(kept, false);   // refused: nothing made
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
    // in and wrote meanwhile would be missing from it. (A database found half made was
    // open to no station; one no attachment opens is closed to them as it is.)
    Now closed;
    try {
        const Now before = look();
        if (wasOpen) {
            if (!before.h.fullShutdown)
                makeSo([&](const Header&) { shutDown(m_database, Closed::Full); },
                       [&](const Header& h) { return h.fullShutdown && h.created == before.h.created; }, 10000);
        } else if (before.readable() && !before.h.fullShutdown) {
            closeToAll();
        }
        closed = look();
        if (wasOpen && closed.h.nextTransaction != before.h.nextTransaction)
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
        put = putBack(closed);
    } catch (const DbError& e) {
        if (!linkDropped(e))
            throw;
        // the link stayed down: what became of the database is not known here
        QString text = linkDownText()
                       + QStringLiteral(" A cópia pode ter sido restaurada sobre o banco de dados %1, ou não: restaure a "
                                        "cópia de novo quando a ligação voltar.").arg(m_database);
        if (keptMade)
            text += QStringLiteral("\nO banco como estava ficou guardado em %1 (no servidor %2).").arg(kept, m_place.host);
        throw DbError(text);
    }
    if (put.how == PutBack::Untouched)
        return refused(passes(*put.failure) ? openedMeanwhileText(m_database)
                                            : notRestoredText(m_copy, whyNotPutBack(*put.failure)));
    forgetClosed();
    if (put.how == PutBack::HalfMade) {
        QString text = QStringLiteral("A cópia não pôde ser restaurada sobre o banco de dados %1: %2.\nO banco de dados "
                                      "%1 ficou fechado às estações: ele pode ter ficado incompleto. Restaure nele uma "
                                      "cópia inteira.")
                           .arg(m_database, whyNotPutBack(*put.failure));
        if (keptMade)
            text += QStringLiteral("\nO banco como estava ficou guardado em %1 (no servidor %2); para voltar a ele:\n%3")
                        .arg(kept, m_place.host, restoreCommand(kept, m_database));
        throw DbError(text);
    }
    if (wasOpen)
        return {true, doneText(m_copy, m_database, kept)};
    QString text = doneText(m_copy, m_database, QString());
    text += keptMade ? QStringLiteral("\nO banco encontrado fechado, deixado por uma restauração que não terminou, ficou "
                                      "guardado em %1.").arg(kept)
                     : QStringLiteral("\nO banco encontrado, deixado por uma restauração que não terminou, não pôde ser "
                                      "guardado antes (%1).").arg(notKept);
    return {true, text};
}

Restored OnServer::steps()
{
    Met found;
    try {
        firstLook(found);
    } catch (const DbError& e) {
        if (!linkDropped(e))
            throw;
        return {false, linkDownText() + (found.kind == Met::HalfMade ? QLatin1Char('\n') + stillClosedText(m_database)
                                                                     : QStringLiteral(" Nada foi alterado."))};
    }
    if (found.kind == Met::Held)
        return {false, attachedText(found.made.others, m_database)};
    const QString aside = m_place.path + QStringLiteral(".restaurando");
    const QString asideName = m_place.nameOf(aside);
    say(QStringLiteral("Conferindo a cópia %1...").arg(m_copy));
    m_trial = trial(m_copy, asideName, m_database, true, [&](int seconds) { clearAside(asideName, seconds); },
                    [&](const QString& name) { return madeDespiteTheDrop(name); });
    m_trialDone = true;
    if (!m_trial.wrong.isEmpty()) {
        const QString text = notRestoredText(m_copy, m_trial.wrong);
        return {false, found.kind == Met::HalfMade ? text + QLatin1Char('\n') + stillClosedText(m_database)
                                                   : nothingChanged(text)};
    }
    try {
        drop(asideName);   // whole: it was only to know
    } catch (const DbError&) {
        // the next restore replaces it
    }
    if (found.kind == Met::Nothing)
        return intoNew();
    return swap(found);
}

// The steps, and whatever way they end, the copies of the database as it was whose end
// was not seen (this restore's, and those a restore cut short before it noted), named
// as copies that may be deleted.
Restored OnServer::run()
{
    const auto withLeftovers = [&](const QString& text) {
        if (m_cutCopies.isEmpty())
            return text;
        m_cutCopies.removeDuplicates();
        if (m_notes.closedWhole.isEmpty()) {
            m_notes.copiesBegun.clear();   // named here, once
            writeNotes(m_database, m_notes);
        }
        return text + QStringLiteral("\nA cópia %1, interrompida, pode ser apagada do servidor.")
                          .arg(m_cutCopies.join(QStringLiteral(", ")));
    };
    try {
        Restored r = steps();
        r.text = withLeftovers(r.text);
        return r;
    } catch (const DbError& e) {
        throw DbError(withLeftovers(e.message()));
    }
}

} // namespace

Restored restoreCopy(const QString& database, const QString& copy, const std::function<void(const QString&)>& said)
{
    const Place place = placeOf(database);
    return place.host.isEmpty() ? onStationFile(place, database, copy, said) : OnServer(place, database, copy, said).run();
}

} // namespace dbcopy
