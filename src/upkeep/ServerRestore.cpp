#include "db/DbError.h"
#include "upkeep/DatabaseCopy.h"
#include "upkeep/RestoreRecord.h"
#include "upkeep/RestoreSteps.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QThread>
#include <optional>
#include <type_traits>
#include <ibase.h>

// Putting a copy back on a server, under the record of restores kept beside the database
// (upkeep/RestoreRecord.h: the rule of what the copy may go over is there, and only there).

namespace dbcopy {

namespace {

// "object DATABASE is in use": the server has the database open for a station it is
// turning away, or for a restore it is still making.
constexpr long kInUseCode = isc_obj_in_use;
// gbak's "could not drop database ... (no privilege or database might be in use)":
// the database cannot be replaced while something has it open.
constexpr long kCannotReplaceCode = 336330752 + 233;
// How many times the copy is put back again over what a restore of this one the server
// did not finish left because it went down (and was started again), or the link to it
// dropped; how long the server may take to show a request whose reply was lost.
constexpr int kPutBackTries = 3;
constexpr int kShowsWithinMs = 5000;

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
// unsuccessful"), or one in the act of opening it ("shutdown in progress"); a request
// refused because a station turned away holds the one attachment a closed database lets
// in ("database ... shutdown").
bool stationOn(const DbError& e)
{
    return e.hasCode(isc_shutfail) || e.hasCode(isc_shutinprog) || e.hasCode(isc_shutdown) || passes(e);
}

QString openedMeanwhileText(const QString& database)
{
    return QStringLiteral("Uma estação abriu o banco de dados %1 durante a restauração: feche o programa em todas "
                          "as estações e restaure a cópia de novo.").arg(database);
}

// How putting the copy back went, told by a reading of what the name then holds.
struct PutBack {
    enum How {
        Done,        // the database a put-back of this copy made is open: the copy
        Untouched,   // the restore never began: the name holds what it held
        Left,        // the name holds what the restore left (half made, or nothing), closed
        Closed,      // the copy, whole, that could not be opened to the stations
    } how = Done;
    std::optional<DbError> failure;   // what stopped it, where it did not end done
};

// Putting a copy back on a server, step by step, under the record (RestoreRecord). The
// link to the server may drop at any request, the server itself may go down and be
// started again, and it may refuse a request for a condition of its own or one it has
// already carried out: each step acts on what the server then says is at the name
// (look), never on the reply alone, and the copy goes over what is there only as the
// record's rule allows. Only the server's own work is waited for. Every restore ends in
// one of three states, each told as it is: done (the copy's database open, writing each
// commit through to the disk), nothing changed (the database as it was found), or closed
// until a whole copy is put back (where the restore may have left it half made; the
// database as it was kept, and named).
class OnServer {
public:
    OnServer(const Place& place, const QString& database, const QString& copy, const Said& said, const Told& told)
        : m_place(place)
        , m_database(database)
        , m_copy(copy)
        , m_said(said)
        , m_told(told)
        , m_tell(said)
        , m_work(said)
    {
    }
    Restored run();

private:
    void say(const QString& text) const
    {
        if (m_said)
            m_said(text);
    }
    // Each step has its own time for the server's conditions.
    void newStep()
    {
        m_refusing.reset();
        m_tell.over();
    }
    template <class Request>
    auto asking(const Request& request, int stationPatienceMs = -1) -> decltype(request());
    // A request that acts, once the record is still this restore's.
    template <class Request>
    auto acting(const QString& step, const Request& request, int stationPatienceMs = -1) -> decltype(request())
    {
        return asking([&] {
            m_record->confirm(step);
            return request();
        }, stationPatienceMs);
    }
    Found look(const QString& name);
    Found settled(const QString& name, bool stationsMayBeOn, int seconds = waits().serversWorkSeconds);
    Found judged(Found now);
    std::optional<Made> readAt(const QString& name, const Found& now);
    void makeSo(const QString& step, const std::function<void(const Header&)>& change,
                const std::function<bool(const Header&)>& isSo, int stationPatienceMs);
    void bringTo(Mode mode, int stationPatienceMs, const QString& created = QString());

    Restored steps();
    std::optional<Trial> madeDespiteTheDrop(const QString& asideName);
    void clearAside(const QString& asideName, int seconds);
    Restored leaveAsFound(const Found& found, const QString& why);
    std::optional<Restored> keep(const Found& found);
    Restored putOver(const Found& found);
    Restored told(const PutBack& put, const Found& found);
    PutBack putBack();
    PutBack theCopy(const std::optional<DbError>& failure);
    void closeToAll()
    {
        try {
            bringTo(Mode::Full, 10000);
        } catch (const DbError&) {
            // a file no attachment opens is closed to the stations as it is
        }
    }
    Restored finish(Restored r);

    QString linkDownText() const
    {
        return QStringLiteral("A ligação com o servidor %1 caiu e não voltou.").arg(m_place.host);
    }
    QString notReadText(const DbError& e) const;
    QString whyNotPutBack(const DbError& e) const;
    QString keptLine(const QString& kept, const char* what) const;

    Place m_place;                  // the path as the server names the file, once known
    QString m_name;                 // the database's name as the server resolves it
    QString m_database;             // as typed
    QString m_copy;
    Said m_said;
    Told m_told;
    Telling m_tell;                 // the waits
    Telling m_work;                 // the long steps
    std::unique_ptr<RestoreRecord> m_record;
    Trial m_trial;
    bool m_asFound = false;         // the restore ends with the name as the first restore found it
    bool m_reached = false;         // a request reached the server
    std::optional<QDeadlineTimer> m_refusing;   // since the server refused a request of this step
    std::optional<QDeadlineTimer> m_linkDown;   // since the link to the server dropped, while it is down
};

// Asks `request` of the server until it answers: a link that drops is waited for (two
// minutes at most while it stays down; a server never reached is told at once), a
// station on the database for `stationPatienceMs` (the step's time where it is -1), and
// anything else the engine refuses it for (the server's own work, too many open files,
// memory, a lock time-out) for the step's time. A failed request is no judgement: the last failure
// is thrown, and the step that asked ends with what it has not changed.
template <class Request>
auto OnServer::asking(const Request& request, int stationPatienceMs) -> decltype(request())
{
    const std::optional<QDeadlineTimer> stations =
        stationPatienceMs < 0 ? std::nullopt : std::optional<QDeadlineTimer>(QDeadlineTimer(stationPatienceMs));
    for (;;) {
        try {
            const auto answered = [&] {
                m_linkDown.reset();
                m_reached = true;
            };
            if constexpr (std::is_void_v<decltype(request())>) {
                request();
                answered();
                return;
            } else {
                auto answer = request();
                answered();
                return answer;
            }
        } catch (const DbError& e) {
            if (linkDropped(e)) {
                // The wait is for the link's whole absence, not for each request: a
                // server that is gone fails every request at once once it has run out.
                if (!m_reached)
                    throw;
                const int limit = waits().linkSeconds;
                if (!m_linkDown)
                    m_linkDown = QDeadlineTimer(qint64(limit) * 1000);
                if (m_linkDown->hasExpired())
                    throw;
                m_tell(QStringLiteral("A ligação com o servidor %1 caiu: aguardando que ela volte").arg(m_place.host),
                       limit);
                QThread::sleep(1);
                continue;
            }
            if (e.codes().empty() || damaged(e) || noDatabaseIn(e))
                throw;   // not the server's condition: the file's own, or the program's
            if (stations && stationOn(e)) {
                if (stations->hasExpired())
                    throw;
                QThread::msleep(500);
                continue;
            }
            const int limit = waits().conditionSeconds;
            if (!m_refusing)
                m_refusing = QDeadlineTimer(qint64(limit) * 1000);
            if (m_refusing->hasExpired())
                throw;
            if (!stationOn(e))
                m_tell(QStringLiteral("O servidor %1 recusou um pedido, tentando de novo").arg(m_place.host), limit,
                       engineWords(e));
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
            found.held = found.kind != Found::Nothing && inUse(name, found.h.file);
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
Found OnServer::settled(const QString& name, bool stationsMayBeOn, int seconds)
{
    QDeadlineTimer quiet(qint64(seconds) * 1000);
    qint64 lastNext = -2;
    for (;;) {
        const Found now = look(name);
        if (!now.held || (stationsMayBeOn && now.open()))
            return now;
        if (now.h.nextTransaction != lastNext) {
            lastNext = now.h.nextTransaction;
            quiet = QDeadlineTimer(qint64(seconds) * 1000);
        }
        if (quiet.hasExpired())
            return now;
        m_tell(QStringLiteral("Aguardando o servidor terminar o trabalho em %1").arg(name));
        QThread::sleep(1);
    }
}

// What the database at a name holds, read through an attachment of its own (one closed
// to every attachment is opened to that one first); nullopt where the engine cannot
// read it as a database whole (a restore's left-over that no header or no page reads).
std::optional<Made> OnServer::readAt(const QString& name, const Found& now)
{
    if (now.kind != Found::Database)
        return std::nullopt;
    return asking([&]() -> std::optional<Made> {
        try {
            if (now.h.fullShutdown())
                setMode(name, Mode::Full, Mode::Single);
            return madeFrom(name);
        } catch (const DbError& e) {
            if (noDatabaseIn(e) || damaged(e))
                return std::nullopt;
            throw;
        }
    });
}

// What a look found, with what the rule needs to know beyond the header: whether a
// database a restore of the record made whose header says open is read by an attachment
// (one no attachment reads is one the server died making, that no station worked in).
Found OnServer::judged(Found now)
{
    if (m_record->madeByARestore(now) && !now.h.shutDown() && !now.held)
        now.unreadable = !readAt(m_name, now);
    return now;
}

// A change of the database's state (closed, open again) made until the database is
// so, each change asked of what a look then finds: one whose reply was lost counts by
// what the database then is, and so does one the server refuses because it is so
// already. A refusal while a station is on the database is asked again for
// `stationPatienceMs`, a condition of the server's for the step's time; Firebird 3 may
// also answer a closing as done and leave the database as it was, while something is
// attached to it: the look tells. Throws DbError.
void OnServer::makeSo(const QString& step, const std::function<void(const Header&)>& change,
                      const std::function<bool(const Header&)>& isSo, int stationPatienceMs)
{
    const QDeadlineTimer patience(stationPatienceMs);
    enum { Changed, So, GaveUp };
    for (int asked = 0;; ++asked) {
        // (asked again after a lost reply, it looks again first)
        const int now = acting(step, [&] {
            const Found found = look(m_name);
            if (found.kind == Found::Database && isSo(found.h))
                return So;
            if (asked == 20 || (asked > 0 && patience.hasExpired()))
                return GaveUp;
            change(found.h);
            return Changed;
        }, int(patience.remainingTime()));
        if (now == So)
            return;
        if (now == GaveUp)
            throw DbError(std::vector<long>{isc_shutfail}, QStringLiteral("database shutdown unsuccessful"));
    }
}

void OnServer::bringTo(Mode mode, int stationPatienceMs, const QString& created)
{
    const QString step = mode == Mode::Open ? QStringLiteral("abrindo o banco de dados às estações")
                                            : QStringLiteral("fechando o banco de dados às estações");
    makeSo(step, [&](const Header& h) { setMode(m_name, h.mode, mode); },
           [&](const Header& h) { return h.mode == mode && (created.isEmpty() || h.created == created); },
           stationPatienceMs);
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

QString OnServer::keptLine(const QString& kept, const char* what) const
{
    return QStringLiteral("\nO banco %1 ficou guardado em %2 (no servidor %3); para voltar a ele:\n%4")
        .arg(QString::fromUtf8(what), kept, m_place.host, restoreCommand(kept, m_database));
}

// Until the database at `asideName`, made aside, is gone, or left for the next restore
// to replace: the server's own work on it is waited for `seconds` at most, and what
// nothing holds is dropped at once (a file no attachment opens is replaced by the next
// restore there).
void OnServer::clearAside(const QString& asideName, int seconds)
{
    const Found now = settled(asideName, false, std::min(seconds, waits().serversWorkSeconds));
    if (now.kind == Found::Nothing || now.held)
        return;
    try {
        acting(QStringLiteral("limpando a conferência da cópia"), [&] {
            if (now.h.fullShutdown())
                setMode(asideName, Mode::Full, Mode::Single);
            drop(asideName);
        });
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
        const Found now = settled(asideName, false);
        if (now.open() && !now.held)
            if (const std::optional<Made> made = readAt(asideName, now); made && made->problem().isEmpty())
                return Trial{QString(), *made};
    } catch (const DbError&) {
    }
    return std::nullopt;
}

// The database left as the restore found it, and why the copy did not go over it: in
// the mode the first restore found it in (open where it was open, writing to the disk as
// it did; an administrator's maintenance or shutdown as it was).
Restored OnServer::leaveAsFound(const Found& found, const QString& why)
{
    m_asFound = m_record->isAsFirstFound(found);
    if (found.kind != Found::Database)
        return {false, nothingChanged(why)};
    const Mode mode = m_record->modeToLeave(found);
    newStep();
    try {
        bringTo(mode, 120000, found.h.created);
    } catch (const DbError&) {
        m_asFound = false;
        return {false, why + QStringLiteral("\nO banco de dados %1 pode ter ficado fechado às estações: restaure a cópia "
                                            "de novo (recusada, a restauração o abre como estava).").arg(m_database)};
    }
    if (mode != Mode::Open)
        return {false, nothingChanged(why + QStringLiteral("\nO banco de dados %1 continua fechado às estações, como "
                                                           "foi encontrado: se uma restauração que não terminou o "
                                                           "deixou assim, restaure nele uma cópia inteira.")
                                                .arg(m_database))};
    return {false, nothingChanged(why)};
}

// The database found at the name, kept before the copy goes over it: closed to the
// stations (refused while one is attached), copied as it is now, then closed to every
// attachment, and its copy's end and that closing written to the record. Nothing a
// station wrote can be missing from the copy. Whatever refuses on the way leaves it as
// it was found; nullopt once it is kept.
std::optional<Restored> OnServer::keep(const Found& found)
{
    // Why a step on the database found there refused: a station that got in, the link,
    // a full disk, damage, or the engine's words.
    const auto why = [&](const DbError& e, const char* step) {
        if (linkDropped(e))
            return linkDownText();
        if (stationOn(e) && found.open())
            return openedMeanwhileText(m_database);
        if (diskFull(e))
            return QStringLiteral("falta espaço no disco do servidor %1 para guardar o banco de dados como estava")
                .arg(m_place.host);
        if (damaged(e)) {
            const QString name = beside(m_place.path, QStringLiteral("da-copia"), QDateTime::currentDateTime(),
                                        QStringLiteral("fdb"));
            return QStringLiteral(
                       "O Firebird não conseguiu ler por inteiro o banco de dados %1 para guardá-lo (%2): ele está "
                       "danificado. A cópia não foi posta sobre ele, que ainda guarda o trabalho feito depois da cópia "
                       "e que o reparo do Firebird (gfix) muitas vezes recupera.\nPara trabalhar com a cópia enquanto "
                       "isso, restaure-a com outro nome, deixando o banco danificado como está:\n%3\ne, em cada "
                       "estação, escreva o caminho %4 na linha 2 (a terceira) de programa/estacao.ini.")
                .arg(m_database, engineWords(e), restoreCommand(m_copy, m_place.nameOf(name)), name);
        }
        return QStringLiteral("O banco de dados %1 não pôde ser %2: %3.")
            .arg(m_database, QString::fromUtf8(step), engineWords(e));
    };
    newStep();
    // Closed to the stations: refused at once while a station is on it. One found closed
    // to every attachment is opened to one, the copy's.
    try {
        acting(QStringLiteral("fechando o banco de dados às estações"), [&] { m_record->closing(found); });
        bringTo(Mode::Single, found.h.mode == Mode::Full ? 10000 : 0, found.h.created);
    } catch (const DbError& e) {
        return leaveAsFound(found, why(e, "fechado para a restauração"));
    }

    // The database as it was, copied. A copy whose link dropped goes on in the server,
    // holding the one attachment the closed database lets in, and how it ends is not
    // known here: the database is copied again under another name once the server has
    // let go of it. Each copy begun is in the record before it begins, and its end once
    // seen.
    const auto keptName = [&] {
        return beside(m_place.path, QStringLiteral("antes-de-restaurar"), QDateTime::currentDateTime(),
                      QStringLiteral("fbk"), true);
    };
    QString kept = keptName();
    newStep();
    for (int cut = 0;;) {
        try {
            acting(QStringLiteral("guardando o banco de dados como estava"), [&] { m_record->copyBegun(kept, found); });
        } catch (const DbError& e) {
            return leaveAsFound(found, notReadText(e));
        }
        std::optional<DbError> failure;
        try {
            backup(m_name, kept, m_work.lines(QStringLiteral("Guardando o banco de dados como estava em %1").arg(kept)));
        } catch (const DbError& e) {
            failure = e;
        }
        if (!failure)
            break;
        if (linkDropped(*failure) && ++cut < 5) {
            kept = keptName();   // the server may go on writing the other
            say(QStringLiteral("A ligação com o servidor caiu enquanto o banco de dados era guardado: ele será "
                               "guardado de novo quando o servidor terminar aquela cópia."));
            try {
                newStep();
                settled(m_name, false);
            } catch (const DbError&) {
                return leaveAsFound(found, linkDownText());
            }
            continue;
        }
        // refused before it began (a station turned away held the one attachment a
        // moment), or a condition of the server's: asked again for the step's time
        if (!linkDropped(*failure) && !diskFull(*failure) && !damaged(*failure) && mayPass(*failure)) {
            if (!m_refusing)
                m_refusing = QDeadlineTimer(qint64(waits().conditionSeconds) * 1000);
            if (!m_refusing->hasExpired()) {
                m_tell(QStringLiteral("O servidor %1 não guardou o banco de dados agora, tentando de novo").arg(m_place.host),
                       waits().conditionSeconds, engineWords(*failure));
                QThread::msleep(500);
                continue;
            }
        }
        return leaveAsFound(found, why(*failure, "guardado antes da restauração"));
    }

    // Closed to every attachment, with no transaction since that copy's end where
    // stations worked in it: one that got in and wrote meanwhile would be missing from
    // the copy. (A station's program lets go at once of a database it finds closed, after
    // one reading: a station knocking at it then makes the restore refuse, as one that
    // wrote would.)
    newStep();
    try {
        acting(QStringLiteral("guardando o banco de dados como estava"), [&] { m_record->copyWhole(kept); });
        const Found before = look(m_name);
        bringTo(Mode::Full, 10000, before.h.created);
        const Found closed = look(m_name);
        const Mode was = m_record->modeToLeave(found);
        if ((was == Mode::Open || was == Mode::Multi) && closed.h.nextTransaction != before.h.nextTransaction)
            return leaveAsFound(found, openedMeanwhileText(m_database));
        acting(QStringLiteral("banco de dados guardado e fechado"), [&] { m_record->copyClosed(kept, closed); });
    } catch (const DbError& e) {
        return leaveAsFound(found, why(e, "fechado para a restauração"));
    }
    return std::nullopt;
}

// The copy put over what the first look found at the name: a database there is kept
// first, unless the rule already lets the copy go over it.
Restored OnServer::putOver(const Found& seen)
{
    const Found found = judged(seen);
    if (found.kind == Found::Database && !m_record->mayGoOver(found))
        if (std::optional<Restored> refused = keep(found))
            return *refused;

    const QString onto = (found.kind == Found::Nothing ? QStringLiteral("em %1") : QStringLiteral("sobre o banco de dados %1"))
                             .arg(m_database);
    PutBack put;
    try {
        newStep();
        acting(QStringLiteral("restaurando a cópia"), [&] {
            m_record->puttingBack(m_copy, m_trial.whole, found.kind == Found::NoDatabase ? found.words : QString());
        });
        put = putBack();
    } catch (const DbError& e) {
        // the link stayed down, or the server would not say what is there
        throw DbError(notReadText(e)
                      + QStringLiteral(" A cópia pode ter sido restaurada %1, ou não, e o banco de dados pode ter ficado "
                                       "fechado às estações: restaure a cópia de novo quando o servidor responder.")
                            .arg(onto));
    }
    return told(put, found);
}

// The end a put-back came to, told: the copy restored, or the database as it was found,
// or what is not so.
Restored OnServer::told(const PutBack& put, const Found& found)
{
    const QString onto = (found.kind == Found::Nothing ? QStringLiteral("em %1") : QStringLiteral("sobre o banco de dados %1"))
                             .arg(m_database);
    if (put.how == PutBack::Untouched)
        return leaveAsFound(found, passes(*put.failure) && found.kind == Found::Database
                                       ? openedMeanwhileText(m_database)
                                       : notRestoredText(m_copy, whyNotPutBack(*put.failure)));
    if (put.how == PutBack::Closed)
        throw DbError(QStringLiteral("A cópia foi restaurada %1, mas o banco de dados não pôde ser aberto às estações "
                                     "(%2): restaure a cópia de novo, e a restauração o abre.")
                          .arg(onto, notReadText(*put.failure)));
    if (put.how == PutBack::Left)
        throw DbError(QStringLiteral("A cópia não pôde ser restaurada %1: %2.\nO banco de dados %3 pode ter ficado "
                                     "incompleto, e nenhuma estação o abre (está fechado às estações): restaure nele "
                                     "uma cópia inteira.")
                          .arg(onto, whyNotPutBack(*put.failure), m_database));
    return {true, doneText(m_copy, m_database)};
}

// The copy restored over what is at the name (or where there is nothing), as the rule
// allows, until a reading shows the database a put-back of this copy made. Each request
// follows a look that the rule allows, but one refused before it began while no request
// of this restore may still be running on the server (stations knocking at the database
// leave few free moments between them). A restore the server goes on with is waited for,
// and the copy is never put back again over a whole database it made (a station may work
// in it already). Where a restore the server did not finish left the name half made, or
// emptied, the copy is put back over it again (the server went down and was started
// again). Throws DbError where the link stays down, or a look keeps failing.
PutBack OnServer::putBack()
{
    const QDeadlineTimer knocked(qint64(waits().knockedSeconds) * 1000);
    std::optional<DbError> failure;   // of the last request
    std::optional<Found> before;      // what the last request went over
    bool mayBeRunning = false;        // a request whose reply was lost: the server may be making it
    int over = 0;
    for (int asked = 0;;) {
        // What is at the name, once the server's own work on it is over: what a put-back
        // of this copy made is the copy, once whole (one not whole is closed).
        Found now = settled(m_name, true);
        if (m_record->madeByPutBack(now, m_copy) && (!now.held || now.open())) {
            if (PutBack made = theCopy(failure); made.how == PutBack::Done || made.how == PutBack::Closed)
                return made;
            now = look(m_name);
        }
        now = judged(now);
        if (!m_record->mayGoOver(now) || now.held) {
            if (!before)
                return {PutBack::Untouched, DbError(QStringLiteral("o banco de dados mudou antes da restauração"))};
            return {PutBack::Left, failure ? *failure
                                           : DbError(QStringLiteral("outro programa fez um banco de dados novo em %1 "
                                                                    "durante a restauração").arg(m_database))};
        }
        if (failure) {
            // The last request: refused before it began (the name as it was), or begun
            // and left (half made, or emptied). Asked again where what stopped it passes.
            const bool began = !now.same(*before);
            const bool condition = mayPass(*failure) && !linkDropped(*failure) && !passes(*failure);
            if (condition && !m_refusing)
                m_refusing = QDeadlineTimer(qint64(waits().conditionSeconds) * 1000);
            const bool again = condition ? !m_refusing->hasExpired()
                               : linkDropped(*failure) ? (began ? ++over <= kPutBackTries : asked < 20)
                               : passes(*failure)       ? (began ? ++over <= kPutBackTries : !knocked.hasExpired())
                                                        : false;
            if (!again) {
                if (!began)
                    return {PutBack::Untouched, failure};
                closeToAll();
                return {PutBack::Left, failure};
            }
            if (began)
                m_tell(QStringLiteral("A restauração não terminou no servidor %1: a cópia é restaurada de novo sobre o que "
                                      "ela deixou").arg(m_place.host));
            else
                m_tell(QStringLiteral("O servidor recusou a restauração por um momento, tentando de novo"),
                       condition ? waits().conditionSeconds : waits().knockedSeconds, engineWords(*failure));
            if (condition)
                QThread::sleep(1);
        }
        before = now;
        for (;;) {
            asking([&] { m_record->confirm(QStringLiteral("restaurando a cópia")); });
            failure.reset();
            try {
                restore(m_copy, m_name, before->kind != Found::Nothing,
                        m_work.lines(QStringLiteral("Restaurando a cópia em %1").arg(m_database)));
            } catch (const DbError& e) {
                failure = e;
            }
            if (!failure)
                return theCopy(std::nullopt);
            ++asked;
            mayBeRunning = mayBeRunning || linkDropped(*failure);
            // Refused before it began, nothing changed, nothing of this restore's on the
            // server: asked again at once, for stations started meanwhile knock at the
            // database many times a second between them.
            if (!turnedAway(*failure) || linkDropped(*failure) || mayBeRunning || knocked.hasExpired())
                break;
            m_tell(QStringLiteral("O servidor recusou a restauração por um momento, tentando de novo"),
                   waits().knockedSeconds, engineWords(*failure));
            QThread::msleep(50);
        }
        // A request the server got begins at once: the name then changes, or something
        // attaches to it. Where its reply was lost it is looked at until it shows either,
        // for a moment.
        if (linkDropped(*failure)) {
            const QDeadlineTimer shows(kShowsWithinMs);
            while (!shows.hasExpired()) {
                const Found seen = look(m_name);
                if (!seen.same(*before) || seen.held)
                    break;
                QThread::msleep(500);
            }
        }
    }
}

// The database at the name, read to tell it done: only one a put-back of this copy made,
// as whole as the copy's check, opened to the stations and writing each commit through to
// the disk (a link that drops meanwhile, or a station knocking at it, says nothing of
// it). One that is not is closed.
PutBack OnServer::theCopy(const std::optional<DbError>& failure)
{
    const Found now = look(m_name);
    const std::optional<Made> made = readAt(m_name, now);
    if (!made || !m_record->madeByPutBack(now, m_copy) || !made->asWholeAs(m_record->wholeCopy())) {
        // what a put-back of this copy left not whole: no station has worked in it
        if (m_record->madeByPutBack(now, m_copy))
            closeToAll();
        return {PutBack::Left, failure ? *failure
                                       : DbError(made ? made->wrong : QStringLiteral("o banco de dados feito dela não "
                                                                                      "abre"))};
    }
    try {
        newStep();
        makeSo(QStringLiteral("abrindo o banco de dados às estações"),
               [&](const Header& h) { openWritingThrough(m_name, h); },
               [](const Header& h) { return !h.shutDown() && h.forcedWrites; }, 120000);
    } catch (const DbError& e) {
        return {PutBack::Closed, e};
    }
    return {PutBack::Done, std::nullopt};
}

Restored OnServer::steps()
{
    Found found;
    newStep();
    try {
        found = settled(m_name, true);
        asking([&] { m_record->noteFound(found); });
    } catch (const DbError& e) {
        return {false, nothingChanged(notReadText(e))};
    }
    // What a restore of the record put back from this copy and did not see end: once
    // whole and open, the copy.
    std::optional<PutBack> made;
    try {
        if (m_record->madeByPutBack(found, m_copy) && (!found.held || found.open())) {
            made = theCopy(std::nullopt);
            found = settled(m_name, true);
        }
    } catch (const DbError& e) {
        return leaveAsFound(found, notReadText(e));
    }
    if (made && (made->how == PutBack::Done || made->how == PutBack::Closed))
        return told(*made, found);
    try {
        if (found.open() && found.held)
            if (const std::optional<Made> on = readAt(m_name, found); on && on->others > 0)
                return leaveAsFound(found, attachedText(on->others, m_database));
    } catch (const DbError& e) {
        return leaveAsFound(found, notReadText(e));
    }
    if (found.held && !found.open())
        return leaveAsFound(found, QStringLiteral("O servidor %1 continua com o banco de dados %2 aberto para um "
                                                  "trabalho seu que não avança há %3 minutos.")
                                       .arg(m_place.host, m_database)
                                       .arg(waits().serversWorkSeconds / 60));
    const QString asideName = m_place.nameOf(m_place.path + QStringLiteral(".restaurando"));
    newStep();
    try {
        m_trial = trial(m_copy, asideName, m_database, true,
                        {[&](int seconds) { clearAside(asideName, seconds); },
                         [&](const QString& name) { return madeDespiteTheDrop(name); },
                         [&] { asking([&] { m_record->confirm(QStringLiteral("conferindo a cópia")); }); },
                         [&](const DbError& why) {
                             say(QStringLiteral("A cópia é conferida de novo: %1.").arg(whyNotRestored(why, m_database)));
                         }},
                        m_work.lines(QStringLiteral("Conferindo a cópia %1").arg(m_copy)));
    } catch (const DbError& e) {
        return leaveAsFound(found, notReadText(e));
    }
    if (!m_trial.wrong.isEmpty())
        return leaveAsFound(found, notRestoredText(m_copy, m_trial.wrong));
    try {
        acting(QStringLiteral("conferindo a cópia"), [&] { drop(asideName); });   // whole: it was only to know
    } catch (const DbError&) {
        // the next restore replaces it
    }
    return putOver(found);
}

// What the record names, after the report: where the database as it was is, and the
// copies the restores left on the server; and the record ended where the name holds the
// copy or the database as the first restore found it.
Restored OnServer::finish(Restored r)
{
    const QString first = m_record->asItWas();
    QStringList lines;
    if (r.done) {
        if (!first.isEmpty())
            lines << QStringLiteral("O banco %1 ficou guardado em %2.")
                         .arg(m_record->foundMode() == Mode::Open ? QStringLiteral("como estava")
                                                                  : QStringLiteral("encontrado fechado às estações"),
                              first);
        else if (!m_record->noDatabase().isEmpty())
            lines << QStringLiteral("O arquivo encontrado em %1 não era um banco de dados que o Firebird lesse (%2), e "
                                    "não pôde ser guardado.").arg(m_database, m_record->noDatabase());
        for (const QString& other : m_record->otherWholeCopies())
            lines << QStringLiteral("O banco encontrado depois ficou guardado em %1.").arg(other);
    } else if (m_asFound) {
        for (const QString& kept : m_record->wholeCopies())
            lines << QStringLiteral("A cópia %1, feita %2, não é mais necessária: o banco de dados ficou como estava.")
                         .arg(kept, m_record->keptByThisRestore(kept) ? QStringLiteral("agora")
                                                                      : QStringLiteral("por uma restauração anterior"));
    } else {
        if (!first.isEmpty())
            r.text += keptLine(first, "como estava quando a restauração começou");
        for (const QString& other : m_record->otherWholeCopies())
            r.text += keptLine(other, "encontrado depois");
    }
    // the copies begun whose end no restore saw, that are there
    QStringList cut;
    for (const QString& begun : m_record->begunCopies()) {
        try {
            if (look(m_place.nameOf(begun)).kind != Found::Nothing)
                cut << begun;
        } catch (const DbError&) {
            cut << begun;   // not known: named
        }
    }
    if (!cut.isEmpty())
        lines << QStringLiteral("A cópia %1, começada por uma restauração que não a viu terminar, ficou no servidor e "
                                "pode estar incompleta.").arg(cut.join(QStringLiteral(", ")));
    for (const QString& line : lines)
        r.text += QLatin1Char('\n') + line;
    if (m_told)
        m_told(r);
    if (r.done || m_asFound)
        m_record->end();
    return r;
}

Restored OnServer::run()
{
    // The record first: nothing is looked at or changed before it is this restore's.
    // It is named after the database's file as the server resolves the path (a linked
    // folder, a doubled slash), and so is everything after.
    const auto tell = [&](const Restored& r) {
        if (m_told)
            m_told(r);
        return r;
    };
    Holder holder;
    try {
        newStep();
        m_place.path = asking([&] {
            try {
                const QString file = header(m_place.nameOf(m_place.path)).file;
                return file.isEmpty() ? m_place.path : file;
            } catch (const DbError& e) {
                if (noDatabaseIn(e) || noFileThere(e))
                    return m_place.path;
                throw;
            }
        });
        m_name = m_place.nameOf(m_place.path);
        m_record = asking([&] { return RestoreRecord::take(m_place, m_place.path, &holder); });
    } catch (const DbError& e) {
        if (!m_reached)
            return tell({false, nothingChanged(QStringLiteral("O servidor %1 não pôde ser alcançado: %2.")
                                                   .arg(m_place.host, engineWords(e)))});
        return tell({false, nothingChanged(notReadText(e))});
    }
    if (!m_record)
        return tell({false, nothingChanged(
                           (holder.here ? QStringLiteral("Outra restauração do banco de dados %1 está em andamento nesta "
                                                         "estação desde %2")
                                              .arg(m_database, holder.since)
                                        : QStringLiteral("Outra restauração do banco de dados %1 está em andamento na "
                                                         "estação %2 desde %3")
                                              .arg(m_database, holder.station, holder.since))
                           + (holder.step.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(holder.step))
                           + QStringLiteral(": espere que ela termine."))});
    if (m_record->takenUp())
        say(QStringLiteral("Esta restauração retoma a que a estação %1 começou às %2 e não terminou.")
                .arg(m_record->previous().station, m_record->previous().since));
    try {
        return finish(steps());
    } catch (const TakenUp& e) {
        return tell({false, e.message()});
    } catch (const DbError& e) {
        return finish({false, e.message(), true});
    }
}

} // namespace

Restored restoreOnServer(const Place& place, const QString& database, const QString& copy, const Said& said,
                         const Told& told, const QString& /*takeOver*/)
{
    return OnServer(place, database, copy, said, told).run();
}

} // namespace dbcopy
