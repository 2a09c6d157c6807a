#include "upkeep/CopyRestore.h"
#include "db/DbError.h"
#include "db/FirebirdSession.h"
#include "db/UnitLogon.h"
#include "platform/InstanceLock.h"
#include "platform/WholeFile.h"
#include "upkeep/DatabaseCopy.h"
#include "upkeep/RestoreNotes.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <optional>
#include <ibase.h>

// The rule every restore over a database keeps (OnServer::mayGoOver decides it for a
// server; a station's own file keeps it by renaming):
//
// A restore over a database destroys it from the engine's first instant (the engine
// drops the old database before it makes the new one, even where it then fails at
// once). The copy goes over a file at the database's name only when
// - a readable copy of that file, made by this restore, is kept, and the name still
//   holds it as it was copied (closed to every attachment since); or
// - the engine says the file's own content is no database (noDatabaseIn: a header it
//   cannot read, an on-disk structure it does not know, a file cut short, a
//   consistency check); or
// - the file is what this restore itself made there, the database as it was already
//   kept (or no database).
// Any other failure to look at a name is a condition of the server, not a judgement
// of the file (too many open files, memory, an I/O error opening it, the database
// unavailable a moment, a lock time-out): the name is looked at again for a while, and
// where the failure goes on the restore ends with nothing changed, the database as it
// was found (open where it was open), and the engine's words told.
//
// "Cópia restaurada" is said only where a reading of the database at the name shows
// the database this restore made: created after the copy's check aside, as whole as
// that check, and open (OnServer::theCopy). A failed look, or a database whose next
// transaction moved, proves nothing.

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
// long it goes on asking for the restore while stations knock at the database before
// it began.
constexpr int kServersWorkSeconds = 30 * 60;
constexpr int kLetGoWaitSeconds = 60;
constexpr int kKnockedBeforeSeconds = 120;
// How long a request the server refuses for a condition of its own is asked again.
constexpr int kConditionSeconds = 30;
// How many times the copy is put back again over what a restore of this one the server
// did not finish left because it went down (and was started again), or the link to it
// dropped.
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

// The copy made into a new database beside the one it replaces: what is wrong with
// it, or, whole, what its restore made (a database made from the same copy on the
// server again is known whole by it, and made after it by its creation time).
struct Trial {
    QString wrong;   // empty when whole
    Made whole;
};

// What became of a trial whose link to the server dropped: the database the server
// went on making, whole, or nothing.
using AfterDrop = std::function<std::optional<Trial>(const QString& asideName)>;

// The copy restored as `asideName` and read. `clear` leaves nothing there, waiting for
// at most the seconds it is given (or else the next restore replaces what is left). A
// connection lost, the server busy with it a moment, or any condition of its own that
// may pass, says nothing of the copy: it is checked again, for as long as a condition
// is waited out.
Trial trial(const QString& copy, const QString& asideName, const QString& database, bool replace,
            const std::function<void(int seconds)>& clear, const AfterDrop& afterDrop = {})
{
    clear(kServersWorkSeconds);
    std::optional<QDeadlineTimer> passing;
    for (;;) {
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
            if (!passing)
                passing = QDeadlineTimer(qint64(kConditionSeconds) * 1000);
            if (mayPass(e) && !passing->hasExpired()) {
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

// A station's own file: held by an attachment of this process from the look that found
// no other station to the swap (the embedded engine lets no other process open it
// meanwhile), and swapped by renaming, so the database as it was keeps its file under
// another name. A file no engine opens as a database is kept the same way.
Restored onStationFile(const Place& place, const QString& database, const QString& copy, const Said& said)
{
    const QString path = place.path;
    if (!QFileInfo::exists(copy))
        return {false, nothingChanged(QStringLiteral("A cópia %1 não existe.").arg(copy))};
    FirebirdSession guard;
    const bool exists = QFileInfo::exists(path);
    if (exists) {
        try {
            guard.attach(path, QString::fromLatin1(TLogon::kUser), QString::fromLatin1(TLogon::kPassword));
        } catch (const DbError& e) {
            if (!noDatabaseIn(e))
                return {false, QStringLiteral("O banco de dados %1 não pôde ser aberto (%2): se o programa está aberto "
                                              "nesta estação, feche-o antes de restaurar a cópia. Nada foi alterado.")
                                   .arg(database, engineWords(e))};
        }
    }
    if (guard.attached()) {
        // the other attachments, and whether this one went through a server (a local
        // path a Firebird server of this machine holds)
        RowSet on = guard.run(QStringLiteral(
            "SELECT (SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$SYSTEM_FLAG = 0 "
            "AND MON$ATTACHMENT_ID <> CURRENT_CONNECTION), "
            "(SELECT MON$REMOTE_PROTOCOL FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION) "
            "FROM RDB$DATABASE"), {});
        on.next();
        if (const qint64 others = integerOf(on.value(0)); others > 0)
            return {false, attachedText(others, database)};
        if (!on.value(1).isNull())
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

// What a name on a server holds, as the engine tells it: the one answer each step of a
// restore on a server acts on.
struct Found {
    enum Kind {
        Nothing,      // no file there
        NoDatabase,   // a file the engine says holds no database
        Database,     // a database whose header the engine reads
    } kind = Nothing;
    Header h;
    bool held = false;   // something attached to it: stations, or the server's own work
    QString words;       // NoDatabase: what the engine said of the file
    bool open() const { return kind == Database && !h.shutDown; }
    // The same database as `o` in the same state: no restore began over it since, and
    // nothing wrote in it.
    bool same(const Found& o) const
    {
        if (kind != Database || o.kind != Database)
            return kind == o.kind && kind == Nothing;
        return h.created == o.h.created && h.nextTransaction == o.h.nextTransaction;
    }
};

// How putting the copy back went, told by a reading of what the name then holds.
struct PutBack {
    enum How {
        Done,        // the database this restore made is open: the copy
        Untouched,   // the restore never began: the name holds what it held
        Left,        // the name holds what the restore left (half made, or nothing), closed
    } how = Done;
    std::optional<DbError> failure;   // what stopped it, where it did not end done
};

// Putting a copy back on a server, step by step. The link to the server may drop at
// any request, the server itself may go down and be started again, and it may refuse
// a request for a condition of its own or one it has already carried out: each step
// acts on what the server then says is at the name (look), never on the reply alone,
// and the copy goes over what is there only as mayGoOver allows. Only the server's own
// work is waited for. Every restore ends in one of three states, each told as it is:
// done (the copy's database open, writing each commit through to the disk), nothing
// changed (the database as it was found), or closed until a whole copy is put back
// (where the restore may have left it half made; the database as it was kept).
class OnServer {
public:
    OnServer(const Place& place, const QString& database, const QString& copy, const Said& said)
        : m_place(place)
        , m_database(database)
        , m_copy(copy)
        , m_said(said)
        , m_notes(RestoreNotes::read(place))
        , m_cutCopies(m_notes.copiesBegun)
    {
    }
    Restored run();

private:
    bool mayGoOver(const Found& now) const;
    bool madeHere(const QDateTime& created) const;

    void say(const QString& text) const
    {
        if (m_said)
            m_said(text);
    }
    template <class Request>
    auto asking(const Request& request) -> decltype(request());
    Found look(const QString& name);
    Found settled(const QString& name, int seconds, bool stationsMayBeOn);
    std::optional<Made> readAt(const QString& name, const Found& now);

    Restored steps();
    Found firstLook();
    std::optional<Trial> madeDespiteTheDrop(const QString& asideName);
    void clearAside(const QString& asideName, int seconds);
    Restored leaveAsFound(const Found& found, const QString& why);
    Restored putOver(const Found& found);
    PutBack putBack();
    PutBack theCopy(const std::optional<DbError>& failure);

    void makeSo(const std::function<void()>& change, const std::function<bool(const Header&)>& isSo, int patienceMs);
    void openToStations();
    void closeToAll()
    {
        try {
            makeSo([&] { shutDown(m_database, Closed::Full); }, [](const Header& h) { return h.fullShutdown; }, 10000);
        } catch (const DbError&) {
            // a file no attachment opens is closed to the stations as it is
        }
    }
    void markClosed(const Header& was);
    void forgetClosed()
    {
        m_notes.closedWhole.clear();
        m_notes.write(m_place);
    }
    void noteCopy(const QString& copy, bool begun)
    {
        m_notes.copiesBegun.removeAll(copy);
        if (begun)
            m_notes.copiesBegun << copy;
        m_notes.write(m_place);
    }
    QString linkDownText() const
    {
        return QStringLiteral("A ligação com o servidor %1 caiu e não voltou.").arg(m_place.host);
    }
    QString notReadText(const DbError& e) const;
    QString whyNotPutBack(const DbError& e) const;

    Place m_place;
    QString m_database;
    QString m_copy;
    Said m_said;
    RestoreNotes m_notes;
    QStringList m_cutCopies;        // copies of the database as it was whose end was not seen
    Trial m_trial;
    bool m_trialDone = false;
    QDateTime m_foundAt;            // the creation time of the database found at the name
    std::optional<Found> m_closed;  // the database as found, closed to every attachment for the copy to go over it
    bool m_kept = false;            // a readable copy of it was made by this restore
    QString m_noDatabase;           // or the engine said it holds no database: its words
    bool m_toldLink = false, m_toldRefusal = false;
    std::optional<QDeadlineTimer> m_linkDown;   // since the link to the server dropped, while it is down
};

// The rule, for what a look found at the database's name just before the copy goes
// over it.
bool OnServer::mayGoOver(const Found& now) const
{
    switch (now.kind) {
    case Found::Nothing:      // nothing to destroy (a restore where nothing is replaces nothing)
    case Found::NoDatabase:   // the engine says the file holds no database
        return true;
    case Found::Database:
        // (closed to every attachment since its copy, no station wrote in it)
        return madeHere(now.h.createdAt())
            || (m_closed && now.h.created == m_closed->h.created
                && ((m_kept && now.h.fullShutdown) || !m_noDatabase.isEmpty()));
    }
    return false;
}

// A database this restore made: created after the copy's check aside (on the server's
// clock), and not the one found at the name.
bool OnServer::madeHere(const QDateTime& created) const
{
    const QDateTime after = m_trial.whole.created;
    return m_trialDone && created.isValid() && after.isValid() && created >= after && created != m_foundAt;
}

// Asks `request` of the server until it answers: a link that drops is waited for (two
// minutes at most while it stays down), and anything the server refuses it for (a
// station knocking a moment, its own work, too many open files, memory, a lock
// time-out) is asked again for half a minute. A failed look is no judgement: the last
// failure is thrown, and the step that asked ends with what it has not changed.
template <class Request>
auto OnServer::asking(const Request& request) -> decltype(request())
{
    std::optional<QDeadlineTimer> refusing;
    for (;;) {
        try {
            auto answer = request();
            m_linkDown.reset();
            return answer;
        } catch (const DbError& e) {
            if (linkDropped(e)) {
                // The wait is for the link's whole absence, not for each request: a
                // server that is gone fails every request at once once it has run out.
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
            if (!refusing)
                refusing = QDeadlineTimer(qint64(kConditionSeconds) * 1000);
            if (refusing->hasExpired())
                throw;
            if (!stationOn(e) && !m_toldRefusal)
                say(QStringLiteral("O servidor %1 recusou um pedido por um momento (%2): tentando de novo...")
                        .arg(m_place.host, engineWords(e)));
            m_toldRefusal = m_toldRefusal || !stationOn(e);
            QThread::msleep(500);
        }
    }
}

// What is at a name, asked of the server: its header, read by the engine, and whether
// the server has something attached to it. A file the server says it cannot open is
// missing only where an attachment says so too (the look at the header says the same of
// a file it could not open that moment), and only at two looks half a second apart (a
// restore the server goes on with replaces the file, which is missing for that moment).
Found OnServer::look(const QString& name)
{
    for (bool missingOnce = false;; missingOnce = true) {
        const Found f = asking([&] {
            Found found;
            try {
                found.h = header(name);
                found.kind = Found::Database;
            } catch (const DbError& e) {
                if (noDatabaseIn(e)) {
                    found.kind = Found::NoDatabase;
                    found.words = engineWords(e);
                } else if (!noFileThere(e) || !noFileAt(name)) {
                    throw;
                }
            }
            found.held = found.kind != Found::Nothing && inUse(name);
            return found;
        });
        if (f.kind != Found::Nothing || missingOnce)
            return f;
        QThread::msleep(500);
    }
}

// The name once the server's own work on it is over: a restore or a copy the server
// goes on with holds it, and is waited for while it moves on (its next transaction
// changes), `seconds` at most since it last did. Where stations may be on it, an open
// database something holds is theirs, not the server's.
Found OnServer::settled(const QString& name, int seconds, bool stationsMayBeOn)
{
    QDeadlineTimer quiet(qint64(seconds) * 1000);
    qint64 lastNext = -2;
    for (bool told = false;; told = true) {
        const Found now = look(name);
        if (!now.held || (stationsMayBeOn && now.open()))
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

// What the database at a name holds, read through an attachment of its own (one closed
// to every attachment is opened to that one first); nullopt where the engine says the
// file holds no database.
std::optional<Made> OnServer::readAt(const QString& name, const Found& now)
{
    if (now.kind != Found::Database)
        return std::nullopt;
    return asking([&]() -> std::optional<Made> {
        try {
            if (now.h.fullShutdown)
                bringOnline(name, true);
            return madeFrom(name);
        } catch (const DbError& e) {
            if (noDatabaseIn(e))
                return std::nullopt;
            throw;
        }
    });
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
    Found now = look(m_database);
    if (now.kind == Found::Database && isSo(now.h))
        return;
    for (int asked = 1;; ++asked) {
        std::optional<DbError> failure;
        try {
            change();
        } catch (const DbError& e) {
            failure = e;
        }
        now = look(m_database);
        if (now.kind == Found::Database && isSo(now.h))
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
    makeSo([&] { openWritingThrough(m_database, look(m_database).h); },
           [](const Header& h) { return !h.shutDown && h.forcedWrites; }, 120000);
}

void OnServer::markClosed(const Header& was)
{
    // A database made anew from a copy in the second this one was made would carry the
    // same time: the restore begins in a later second (where the clocks agree).
    const QDateTime made = was.createdAt();
    const QDeadlineTimer atMost(2000);
    while (made.isValid() && QDateTime::currentSecsSinceEpoch() <= made.toSecsSinceEpoch() && !atMost.hasExpired())
        QThread::msleep(50);
    m_notes.closedWhole = was.created;
    m_notes.write(m_place);
}

QString OnServer::notReadText(const DbError& e) const
{
    return linkDropped(e) ? linkDownText()
                          : QStringLiteral("O servidor %1 não atendeu ao pedido sobre o banco de dados %2: %3.")
                                .arg(m_place.host, m_database, engineWords(e));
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

// The database as the restore finds it, once the server's own work on it is over: one
// this station's restore closed whole (the notes) is opened again as it was first, and
// the stations on one found open are counted (made.others).
Found OnServer::firstLook()
{
    for (;;) {
        Found found = settled(m_database, kServersWorkSeconds, true);
        if (found.kind == Found::Database && found.h.shutDown && !m_notes.closedWhole.isEmpty()
            && found.h.created == m_notes.closedWhole) {
            makeSo([&] { bringOnline(m_database); }, [](const Header& h) { return !h.shutDown; }, 120000);
            forgetClosed();
            continue;
        }
        return found;
    }
}

// Until the database at `asideName`, made aside, is gone, or left for the next restore
// to replace: the server's own work on it is waited for `seconds` at most, and what
// nothing holds is dropped at once (a file no attachment opens is replaced by the next
// restore there).
void OnServer::clearAside(const QString& asideName, int seconds)
{
    const Found now = settled(asideName, seconds, false);
    if (now.kind == Found::Nothing || now.held)
        return;
    try {
        if (now.h.fullShutdown)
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
        while (look(asideName).kind == Found::Nothing && !shows.hasExpired()) {
        }
        const Found now = settled(asideName, kServersWorkSeconds, false);
        if (now.open() && !now.held)
            if (const std::optional<Made> made = readAt(asideName, now); made && made->problem().isEmpty())
                return Trial{QString(), *made};
    } catch (const DbError&) {
    }
    return std::nullopt;
}

// The database left as the restore found it, and why the copy did not go over it:
// open again where it was found open (writing to the disk as it did), closed still,
// as it was, where it was found closed.
Restored OnServer::leaveAsFound(const Found& found, const QString& why)
{
    if (found.kind != Found::Database)
        return {false, nothingChanged(why)};
    try {
        if (found.open())
            makeSo([&] { bringOnline(m_database); }, [](const Header& h) { return !h.shutDown; }, 120000);
        else if (found.h.fullShutdown)
            makeSo([&] { shutDown(m_database, Closed::Full); }, [](const Header& h) { return h.fullShutdown; }, 10000);
        else
            makeSo([&] { bringOnline(m_database, true); },
                   [](const Header& h) { return h.shutDown && !h.fullShutdown; }, 10000);
    } catch (const DbError&) {
        if (found.open())
            // noted: the next restore finds it so and opens it
            return {false, why + QStringLiteral("\nO banco de dados %1 ficou fechado às estações: restaure a cópia de "
                                                "novo (recusada, a restauração o abre como estava).").arg(m_database)};
    }
    if (!found.open())
        return {false, nothingChanged(why + QStringLiteral("\nO banco de dados %1 continua fechado às estações, como "
                                                           "foi encontrado: se uma restauração que não terminou o "
                                                           "deixou assim, restaure nele uma cópia inteira.")
                                                .arg(m_database))};
    forgetClosed();
    return {false, nothingChanged(why)};
}

// The copy put over what the first look found at the name. A database is first closed
// to the stations (refused while one is attached), copied as it is now, then closed to
// every attachment: nothing a station wrote can be missing from the copy of the
// database as it was. Whatever refuses before the copy went over it leaves it as it was
// found. A file the engine says holds no database is not copied, and where there is
// nothing, nothing is.
Restored OnServer::putOver(const Found& found)
{
    const auto keptName = [&] {
        return beside(m_place.path, QStringLiteral("antes-de-restaurar"), QDateTime::currentDateTime(),
                      QStringLiteral("fbk"), true);
    };
    QString kept = keptName();
    const auto refused = [&](const QString& why) {
        Restored r = leaveAsFound(found, why);
        if (m_kept)
            r.text += QStringLiteral("\nA cópia %1, feita agora, não é mais necessária: o banco de dados ficou como "
                                     "estava.").arg(kept);
        return r;
    };
    // Why a step on the database found there refused: a station that got in, the link,
    // a full disk, or the engine's words.
    const auto why = [&](const DbError& e, const char* step) {
        return linkDropped(e)                  ? linkDownText()
               : stationOn(e) && found.open() ? openedMeanwhileText(m_database)
               : diskFull(e) ? QStringLiteral("falta espaço no disco do servidor %1 para guardar o banco de dados como "
                                              "estava").arg(m_place.host)
                             : QStringLiteral("O banco de dados %1 não pôde ser %2: %3.")
                                   .arg(m_database, QString::fromUtf8(step), engineWords(e));
    };

    if (found.kind == Found::NoDatabase)
        m_noDatabase = found.words;
    if (found.kind == Found::Database) {
        // Closed to the stations: refused at once while a station is on it. One found
        // closed to every attachment is opened to one, the copy's.
        try {
            if (found.open()) {
                markClosed(found.h);
                makeSo([&] { shutDown(m_database, Closed::Single); },
                       [&](const Header& h) { return h.shutDown && h.created == found.h.created; }, 0);
            } else if (found.h.fullShutdown) {
                makeSo([&] { bringOnline(m_database, true); },
                       [](const Header& h) { return h.shutDown && !h.fullShutdown; }, 10000);
            }
        } catch (const DbError& e) {
            if (linkDropped(e) && found.open())
                // closed or not, the notes open it as it was at the next restore
                return {false, linkDownText()
                                   + QStringLiteral(" O banco de dados %1 pode ter ficado fechado às estações: restaure a "
                                                    "cópia de novo quando a ligação voltar (recusada, a restauração o "
                                                    "abre como estava).").arg(m_database)};
            if (!noDatabaseIn(e))
                return refused(why(e, "fechado para a restauração"));
            m_noDatabase = engineWords(e);   // the engine says it holds no database
        }

        // The database as it was, copied. A copy whose link dropped goes on in the
        // server, holding the one attachment the closed database lets in, and how it
        // ends is not known here: the database is copied again under another name once
        // the server has let go of it. A copy begun is noted until its end is seen: one
        // the server is left making is named by the next restore, should this one be
        // cut short.
        const auto keeping = [&] {
            noteCopy(kept, true);
            say(QStringLiteral("Guardando o banco de dados como estava em %1...").arg(kept));
        };
        if (m_noDatabase.isEmpty())
            keeping();
        for (QDeadlineTimer patience(10000); m_noDatabase.isEmpty();) {
            try {
                backup(m_database, kept);
                noteCopy(kept, false);
                m_kept = true;
                break;
            } catch (const DbError& e) {
                if (linkDropped(e) && m_cutCopies.size() < 5) {
                    m_cutCopies << kept;
                    say(QStringLiteral("A ligação com o servidor caiu enquanto o banco de dados era guardado: ele será "
                                       "guardado de novo quando o servidor terminar aquela cópia."));
                    try {
                        settled(m_database, kServersWorkSeconds, false);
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
                if (!noDatabaseIn(e))
                    return refused(why(e, "guardado antes da restauração"));
                m_noDatabase = engineWords(e);   // the engine says it holds no database
            }
        }

        // No transaction between the end of that copy and the closing of a database
        // found open: a station that got in and wrote meanwhile would be missing from
        // it. (One found closed lets a station's program in for the moment it takes to
        // see it closed and let go; a file the engine says holds no database is closed
        // to the stations as it is.)
        try {
            const Found before = look(m_database);
            if (m_noDatabase.isEmpty())
                makeSo([&] { shutDown(m_database, Closed::Full); },
                       [&](const Header& h) { return h.fullShutdown && h.created == before.h.created; }, 10000);
            m_closed = look(m_database);
            if (found.open() && m_closed->h.nextTransaction != before.h.nextTransaction)
                return refused(openedMeanwhileText(m_database));
        } catch (const DbError& e) {
            return refused(why(e, "fechado para a restauração"));
        }
    }

    say(QStringLiteral("Restaurando a cópia em %1...").arg(m_database));
    const QString onto = (found.kind == Found::Nothing ? QStringLiteral("em %1") : QStringLiteral("sobre o banco de dados %1"))
                             .arg(m_database);
    const QString keptLine = m_kept ? QStringLiteral("\nO banco como estava ficou guardado em %1 (no servidor %2); para "
                                                     "voltar a ele:\n%3")
                                          .arg(kept, m_place.host, restoreCommand(kept, m_database))
                                    : QString();
    PutBack put;
    try {
        put = putBack();
    } catch (const DbError& e) {
        // the link stayed down, or the server would not say what is there
        forgetClosed();
        throw DbError(notReadText(e)
                      + QStringLiteral(" A cópia pode ter sido restaurada %1, ou não: restaure a cópia de novo quando o "
                                       "servidor responder.").arg(onto)
                      + keptLine);
    }
    if (put.how == PutBack::Untouched)
        return refused(passes(*put.failure) && found.kind == Found::Database
                           ? openedMeanwhileText(m_database)
                           : notRestoredText(m_copy, whyNotPutBack(*put.failure)));
    forgetClosed();
    if (put.how == PutBack::Left)
        throw DbError(QStringLiteral("A cópia não pôde ser restaurada %1: %2.\nO banco de dados %3 pode ter ficado "
                                     "incompleto, e nenhuma estação o abre: restaure nele uma cópia inteira.")
                          .arg(onto, whyNotPutBack(*put.failure), m_database)
                      + keptLine);
    if (found.kind == Found::Nothing || found.open())
        return {true, doneText(m_copy, m_database, m_kept ? kept : QString())};
    return {true, doneText(m_copy, m_database, QString())
                      + (m_kept ? QStringLiteral("\nO banco encontrado fechado às estações ficou guardado em %1.").arg(kept)
                                : QStringLiteral("\nO arquivo encontrado em %1 não era um banco de dados que o Firebird "
                                                 "lesse (%2), e não pôde ser guardado.")
                                      .arg(m_database, m_noDatabase))};
}

// The copy restored over what is at the name (or where there is nothing), as mayGoOver
// allows, until a reading shows the database this restore made. A restore refused
// before it began is asked again while stations knock at the database, while the
// server refuses it for a condition of its own for a moment, and where the link kept
// its request from the server; a restore the server goes on with is waited for, and
// the copy is never put back again over a whole database it made (a station may work
// in it already). Where a restore the server did not finish left the name half made,
// or emptied, the copy is put back over it again (the server went down and was started
// again). Throws DbError where the link stays down, or a look keeps failing.
PutBack OnServer::putBack()
{
    const QDeadlineTimer knocked(qint64(kKnockedBeforeSeconds) * 1000);
    std::optional<QDeadlineTimer> refusing;
    bool toldAgain = false, toldOver = false;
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
    // What is at the name as the copy goes over it: looked at again after each request
    // but one refused before it began.
    std::optional<Found> looked;
    for (;;) {
        if (!looked) {
            try {
                looked = look(m_database);
            } catch (const DbError& e) {
                if (asked > 0)
                    throw;
                return {PutBack::Untouched, e};   // nothing asked of it yet
            }
            if (!mayGoOver(*looked))
                return {PutBack::Left, DbError(QStringLiteral("outro programa fez um banco de dados novo em %1 durante "
                                                              "a restauração").arg(m_database))};
        }
        const Found before = *looked;
        std::optional<DbError> failure;
        try {
            restore(m_copy, m_database, before.kind != Found::Nothing);
        } catch (const DbError& e) {
            failure = e;
        }
        if (!failure)
            return theCopy(std::nullopt);
        ++asked;
        // Refused before it began, nothing changed: asked again at once, for stations
        // started meanwhile knock at the database many times a second between them.
        if (turnedAway(*failure) && !linkDropped(*failure) && !knocked.hasExpired()) {
            askAgain(*failure, 50);
            continue;
        }
        looked.reset();
        // A request the server got begins at once: the name then changes, or something
        // attaches to it. It is looked at until it shows either, for a moment (a station
        // knocking at it holds it a moment too).
        const QDeadlineTimer shows(kShowsWithinMs);
        Found now = look(m_database);
        while (now.same(before)
               && ((now.held && !knocked.hasExpired()) || (linkDropped(*failure) && !shows.hasExpired()))) {
            QThread::msleep(500);
            now = look(m_database);
        }
        const bool condition = mayPass(*failure) && !linkDropped(*failure) && !passes(*failure);
        if (condition && !refusing)
            refusing = QDeadlineTimer(qint64(kConditionSeconds) * 1000);
        if (now.same(before)) {
            if (linkDropped(*failure) ? asked < 20
                                      : (passes(*failure) && !knocked.hasExpired()) || (condition && !refusing->hasExpired())) {
                askAgain(*failure, 1000);
                continue;
            }
            return {PutBack::Untouched, failure};
        }
        // The server began it: what it made, once its own work on it is over. A
        // database of this restore's as whole as the check, open, or closed because its
        // last step failed (a station knocked), is the copy. (The server's restore opens
        // the database for a moment as it creates it, before it closes it to fill it:
        // one not whole yet that something holds is looked at again a second later.)
        for (int again = 0;; ++again) {
            now = settled(m_database, kServersWorkSeconds, true);
            if (now.kind != Found::Database || !madeHere(now.h.createdAt()) || (now.held && !now.open()))
                break;
            if (const std::optional<Made> made = readAt(m_database, now); made && made->asWholeAs(m_trial.whole))
                return theCopy(failure);
            if (!now.held || again == 5)
                break;
            QThread::sleep(1);
        }
        // What it left, with nothing on it: the copy goes over it again where what
        // stopped it passes: the server went down and is back, or the link dropped (a few
        // times), or a condition of the server's (while it is waited out). One the server
        // stopped for a reason of its own, or still holds, is closed, with that reason.
        const bool again = !now.held && (condition ? !refusing->hasExpired()
                                                   : (linkDropped(*failure) || passes(*failure)) && ++over <= kPutBackTries);
        if (!again) {
            closeToAll();
            return {PutBack::Left, failure};
        }
        if (!toldOver)
            say(QStringLiteral("A restauração não terminou no servidor %1: a cópia é restaurada de novo sobre o que ela "
                               "deixou...").arg(m_place.host));
        toldOver = true;
        if (condition)
            QThread::sleep(1);
    }
}

// The database at the name, read to tell it done: only the one this restore made,
// created after the copy's check aside, as whole as that check, open to the stations
// and writing each commit through to the disk (a link that drops meanwhile, or a
// station knocking at it, says nothing of it). One that is not is closed.
PutBack OnServer::theCopy(const std::optional<DbError>& failure)
{
    const Found now = look(m_database);
    const std::optional<Made> made = readAt(m_database, now);
    if (!made || !madeHere(made->created) || !made->asWholeAs(m_trial.whole)) {
        closeToAll();
        return {PutBack::Left, failure ? *failure
                                       : DbError(made ? made->wrong : QStringLiteral("o banco de dados feito dela não "
                                                                                      "abre"))};
    }
    try {
        openToStations();
    } catch (const DbError& e) {
        return {PutBack::Left, e};
    }
    return {PutBack::Done, std::nullopt};
}

Restored OnServer::steps()
{
    Found found;
    try {
        found = firstLook();
        if (found.open() && found.held)
            if (const std::optional<Made> on = readAt(m_database, found); on && on->others > 0)
                return {false, attachedText(on->others, m_database)};
    } catch (const DbError& e) {
        return {false, nothingChanged(notReadText(e))};
    }
    if (found.held && !found.open())
        return {false, nothingChanged(QStringLiteral("O servidor %1 continua com o banco de dados %2 aberto para um "
                                                     "trabalho seu que não avança há meia hora.")
                                          .arg(m_place.host, m_database))};
    m_foundAt = found.h.createdAt();
    const QString aside = m_place.path + QStringLiteral(".restaurando");
    const QString asideName = m_place.nameOf(aside);
    say(QStringLiteral("Conferindo a cópia %1...").arg(m_copy));
    try {
        m_trial = trial(m_copy, asideName, m_database, true, [&](int seconds) { clearAside(asideName, seconds); },
                        [&](const QString& name) { return madeDespiteTheDrop(name); });
    } catch (const DbError& e) {
        return leaveAsFound(found, notReadText(e));
    }
    m_trialDone = true;
    if (!m_trial.wrong.isEmpty())
        return leaveAsFound(found, notRestoredText(m_copy, m_trial.wrong));
    try {
        drop(asideName);   // whole: it was only to know
    } catch (const DbError&) {
        // the next restore replaces it
    }
    return putOver(found);
}

// The steps, and whatever way they end, the copies of the database as it was whose end
// was not seen (this restore's, and those a restore cut short before it noted) named.
Restored OnServer::run()
{
    const auto withLeftovers = [&](const QString& text) {
        if (m_cutCopies.isEmpty())
            return text;
        m_cutCopies.removeDuplicates();
        if (m_notes.closedWhole.isEmpty()) {
            m_notes.copiesBegun.clear();   // named here, once
            m_notes.write(m_place);
        }
        return text + QStringLiteral("\nA cópia %1, começada por uma restauração que não a viu terminar, ficou no "
                                     "servidor e pode estar incompleta.")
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
    // One restore of a database at a time on this station, whatever name it was typed
    // with: the kernel lets go of the turn when the restore ends, however it ends.
    InstanceLock turn(QStringLiteral("restauracao-%1").arg(restoreId(place)));
    if (!turn.tryAcquire())
        return {false, nothingChanged(QStringLiteral("Outra restauração do banco de dados %1 está em andamento nesta "
                                                     "estação: espere que ela termine.").arg(database))};
    return place.host.isEmpty() ? onStationFile(place, database, copy, said) : OnServer(place, database, copy, said).run();
}

} // namespace dbcopy
