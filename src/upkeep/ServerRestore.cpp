#include "db/DbError.h"
#include "db/UnitLogon.h"
#include "upkeep/DatabaseCopy.h"
#include "upkeep/RestoreRecord.h"
#include "upkeep/RestoreSteps.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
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
// How many times a step asks again a request that may have acted and was cut (the link
// dropped, or the server went down and was started again), each time once it looked at
// what that request left; how long the server may take to show a request whose reply was
// lost.
constexpr int kCutsPerStep = 5;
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

// A refusal that says nothing of the copy nor of the database: a condition of the
// server's, waited out within the step's time. The copy was read whole at its check, so
// one the server cannot open now is its condition too. (A database found damaged, or
// unfinished, is what it is.)
bool serversCondition(const DbError& e)
{
    return !linkDropped(e) && !damaged(e) && !unfinished(e) && (mayPass(e) || cannotOpenCopy(e));
}

// A link that dropped once its connection was made: the server was there (a server that
// goes down and is started again), and is waited for as any link that drops.
bool droppedOnceMade(const DbError& e)
{
    return e.hasCode(isc_net_read_err) || e.hasCode(isc_net_write_err) || e.hasCode(isc_lost_db_connection)
        || e.hasCode(isc_conn_lost) || e.hasCode(isc_net_server_shutdown);
}

// The engine refuses every attachment to a database it met damage in ("can't attach
// after bugcheck", the service's own included) until all that held it let go: a moment's
// condition of the server's, waited out (the database closed for a copy is opened again).
bool refusedAfterDamage(const DbError& e)
{
    return e.databaseText().contains(QLatin1String("can't attach after bugcheck"));
}

QString openedMeanwhileText(const QString& database)
{
    return QStringLiteral("Uma estação abriu o banco de dados %1 durante a restauração: feche o programa em todas "
                          "as estações e restaure a cópia de novo.").arg(database);
}

// What one request went over, seen again as it was: still nothing, or the same database
// (no restore began over it since, and nothing wrote in it). A file that holds no
// database may have been written meanwhile, whatever it holds.
bool sameSnapshot(const Found& a, const Found& b)
{
    return a.kind == b.kind
        && (a.kind == Found::Nothing
            || (a.kind == Found::Database && a.h.created == b.h.created && a.h.nextTransaction == b.h.nextTransaction));
}

// How putting the copy back went, told by a reading of what the name then holds.
struct PutBack {
    enum How {
        Done,        // the database a put-back of this copy made is open: the copy
        Left,        // the name holds what the restore left (half made, or nothing)
        Closed,      // the copy, whole, that could not be opened to the stations
    } how = Done;
    std::optional<DbError> failure;   // what stopped it, where it did not end done
    bool closedToAll = false;         // Left: closed to every attachment by the restore
};

// A request that may have acted (a copy of the database made, the copy put back): asked
// again only where `go`, given its failure, looks at what it left and says the rule lets
// it go again. `refused`: what a wait for a condition of the server's is told as.
struct Again {
    std::function<bool(const DbError&)> go;
    QString refused;
};

// Putting a copy back on a server, step by step, under the record (RestoreRecord). The
// link to the server may drop at any request, the server itself may go down and be
// started again, and it may refuse a request for a condition of its own or one it has
// already carried out: each step acts on what the server then says is at the name
// (look), never on the reply alone, and the copy goes over what is there only as the
// record's rule allows. Each request that acts goes with the record's word, written right
// before it (Gate): a restore whose record was taken over stops there. Only the server's
// own work is waited for. Every restore ends in one of three states, each told as it is:
// done (the copy's database open, writing each commit through to the disk), nothing
// changed (the database as it was found), or closed until a whole copy is put back (where
// the restore may have left it half made; the database as it was kept, and named).
class OnServer {
public:
    OnServer(const Place& place, const QString& database, const QString& copy, const Said& said, const Told& told,
             const QString& takeOver)
        : m_place(place)
        , m_database(database)
        , m_copy(copy)
        , m_takeOver(takeOver)
        , m_told(told)
        , m_tell(said, QStringLiteral("Aguardando a resposta do servidor %1").arg(place.host),
                 QStringLiteral("Aguardando a resposta do servidor %1, que não responde há um minuto: se as estações "
                                "também não o alcançam, o Firebird precisa ser iniciado de novo nele")
                     .arg(place.host))
    {
        m_tell.whenUnanswered(waits().unansweredSeconds, [this](const QString& step) { unanswered(step); });
    }
    Restored run();

private:
    // Each step has its own time for the server's conditions, and its own cuts.
    void newStep()
    {
        m_condition.reset();
        m_cuts = 0;
        m_tell.over();
    }
    void alive()
    {
        if (m_record)
            m_record->alive();
    }
    // A long step's lines: told as its time, and each a sign of life that ends a wait
    // within it.
    Lines work(const QString& what)
    {
        m_tell.step(what);
        return [this](const QString&) {
            m_tell.sign();
            m_tell.waitOver();
            alive();
        };
    }
    std::function<void()> step(const QString& what)
    {
        return [this, what] { m_record->step(what); };
    }

    template <class Request>
    auto ask(const std::function<void()>& word, const Request& request, int stationPatienceMs = -1,
             const Again& again = {}) -> decltype(request());

    Found look(const QString& name);
    Found settled(const QString& name, bool stationsMayBeOn, int seconds = waits().serversWorkSeconds);
    std::optional<Made> readAt(const QString& name, const Found& now);
    void makeSo(const std::function<void()>& word, const std::function<void(const Header&)>& change,
                const std::function<bool(const Header&)>& isSo, int stationPatienceMs);
    void bringTo(Mode mode, const std::function<void()>& word, int stationPatienceMs, const QString& created = QString(),
                 Mode* was = nullptr);
    bool closeToAll();
    void noteLeft(const Found& made, bool unreadable);
    bool leftUnfinished(const Found& found);

    std::optional<Restored> takeRecord();
    Restored steps();
    std::optional<Restored> refuseWhileAttached(const Found& found);
    void check();
    void clearAside(const QString& asideName, int seconds);
    Restored leaveAsFound(const Found& found, const QString& why, std::optional<Mode> reopened = std::nullopt);
    std::optional<Restored> keep(const Found& found);
    Restored putOver(const Found& found);
    Restored untouched(const Found& found, const DbError& failure);
    PutBack theCopy(const std::optional<DbError>& failure);
    Restored verdict(const QString& onto);
    Restored told(const PutBack& put, const Found& found);
    Restored finish(Restored r, bool mayLook = true);
    bool mayEnd(const Restored& r) const;
    void report(const Restored& r);
    [[noreturn]] void unanswered(const QString& step);
    void endRecord();

    QString asideName() const { return m_place.nameOf(m_place.path + QStringLiteral(".restaurando")); }
    QString linkDownText() const
    {
        return QStringLiteral("A ligação com o servidor %1 caiu e não voltou.").arg(m_place.host);
    }
    QString notReadText(const DbError& e) const;
    QString underAnotherName(const QString& left) const;
    QString damagedText(const DbError& e, bool byAPutBack) const;
    QString foreignText(const Found& found) const;
    QString whyNotPutBack(const DbError& e) const;
    QString keptLine(const QString& kept, const char* what) const;
    QString holderText(const Holder& holder) const;
    QString takenUpText(const Holder& by) const;

    Place m_place;                  // the path as the server names the file, once known
    QString m_name;                 // the database's name as the server resolves it
    QString m_database;             // as typed
    QString m_copy;
    QString m_takeOver;             // a silent restore's attachment a person took over
    Told m_told;
    Telling m_tell;                 // the steps, the waits, and the requests that last
    std::unique_ptr<RestoreRecord> m_record;
    Trial m_trial;
    QString m_made;                 // what this restore's put-back made, read whole and opened: its creation
    bool m_asFound = false;         // the restore ends with the name as the first restore found it
    bool m_readWhole = false;       // this restore copied the database at the name whole
    bool m_reached = false;         // a request reached the server
    bool m_lastUnknown = false;     // the last request that acted may have been done, or not (its reply lost)
    int m_sent = 0;                 // requests that failed after their word was given: they may have gone
    std::atomic<bool> m_acted{false};   // a request that may act was asked
    std::mutex m_reporting;         // the report goes out once: from the restore, or as it stopped unanswered
    std::optional<bool> m_reported; // it went out: done, or not
    std::optional<QDeadlineTimer> m_condition;   // since the server refused a request of this step
    int m_cuts = 0;                 // requests of this step that may have acted, cut
    std::optional<QDeadlineTimer> m_linkDown;    // since the link to the server dropped, while it is down
};

// Asks `request` of the server until it answers: the one loop of the restore. With a
// `word`, the record's word is written right before the request acts, once its connection
// is made: where the word fails, the request does not go. What a failure is waited out
// for, each wait told as it goes: a link that dropped (two minutes at most while it stays
// down; a server never reached, or one that refused the program's user name and password,
// is told at once), a station on the database (`stationPatienceMs`, where given), and
// anything else the server refuses it for (its own work, too many open files, memory, a
// lock time-out: the step's time). A request `again` is given for may have acted: it is
// asked again only where `again.go` looked at what it left and lets it, and a cut one at
// most kCutsPerStep times a step; any other is asked again as it is (it acts only where a
// look shows it must). A failed request is no judgement: the last failure is thrown, and
// the step that asked ends with what it has not changed.
template <class Request>
auto OnServer::ask(const std::function<void()>& word, const Request& request, int stationPatienceMs,
                   const Again& given) -> decltype(request())
{
    const std::optional<QDeadlineTimer> stations =
        stationPatienceMs < 0 ? std::nullopt : std::optional<QDeadlineTimer>(QDeadlineTimer(stationPatienceMs));
    struct Waits {
        Telling& tell;
        bool told = false;
        ~Waits()
        {
            if (told)
                tell.waitOver();   // a wait told is over once the request answers, or fails for good
        }
    } waiting{m_tell};
    for (;;) {
        alive();
        std::optional<Gate> gate;
        if (word)
            gate.emplace(word);
        try {
            const Telling::Request underWay(m_tell);
            if (word)
                m_acted = true;   // (a look carries no word; every request that acts does)
            const auto answered = [&] {
                m_linkDown.reset();
                m_reached = true;
                m_lastUnknown = m_lastUnknown && !(gate && gate->passed());
                alive();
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
            // A request whose word was not given never went: asked again as one that changed
            // nothing, never judged as one that may have acted.
            const Again& again = !gate || gate->passed() ? given : Again{{}, given.refused};
            if (gate && gate->passed()) {
                m_lastUnknown = linkDropped(e);
                ++m_sent;
            }
            if (e.hasCode(isc_login))
                throw;   // the program's user is not the server's: nothing passes
            const bool link = linkDropped(e);
            m_reached = m_reached || (link && droppedOnceMade(e));
            if (link && !m_reached)
                throw;   // a server never reached (a wrong address, one not running)
            if (!link && !again.go
                && (e.codes().empty() || (damaged(e) && !refusedAfterDamage(e)) || unfinished(e) || noDatabaseIn(e)
                    || foreignDatabase(e)))
                throw;   // not the server's condition: the file's own, or the program's
            QString what;    // the wait, told
            int limit = 0;   // its time, in seconds
            bool goesOn = true;
            QString why;     // the engine's words for a refusal
            int pauseMs = 500;
            if (stations && stationOn(e) && !link) {
                limit = stationPatienceMs / 1000;
                goesOn = !stations->hasExpired();
                what = QStringLiteral("Uma estação está entrando no banco de dados %1: aguardando que ela saia")
                           .arg(m_database);
                pauseMs = again.go ? 50 : 500;   // (stations knocking leave few free moments between them)
            } else if (again.go && (link || !serversCondition(e))) {
                // cut, or ended short: asked again, as `go` lets it, a few times a step (the
                // looks of `go` wait for the link)
                goesOn = ++m_cuts <= kCutsPerStep;
            } else if (link) {
                // The wait is for the link's whole absence, not for each request: a server
                // that is gone fails every request at once once it has run out.
                limit = waits().linkSeconds;
                if (!m_linkDown)
                    m_linkDown = QDeadlineTimer(qint64(limit) * 1000);
                goesOn = !m_linkDown->hasExpired();
                what = QStringLiteral("A ligação com o servidor %1 caiu: aguardando que ela volte").arg(m_place.host);
                pauseMs = 1000;
            } else {
                limit = waits().conditionSeconds;
                if (!m_condition)
                    m_condition = QDeadlineTimer(qint64(limit) * 1000);
                goesOn = !m_condition->hasExpired();
                why = engineWords(e);
                if (!stationOn(e) || again.go)
                    what = !again.refused.isEmpty()
                               ? again.refused
                               : QStringLiteral("O servidor %1 recusou um pedido, tentando de novo").arg(m_place.host);
            }
            if (!goesOn || (again.go && !again.go(e)))
                throw;
            if (!what.isEmpty()) {
                m_tell.wait(what, limit, why);
                waiting.told = true;
            }
            QThread::msleep(pauseMs);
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
        const Found f = ask({}, [&] {
            Found found;
            try {
                found.h = header(name);
                found.kind = Found::Database;
            } catch (const DbError& e) {
                if (noDatabaseIn(e) || foreignDatabase(e)) {
                    found.kind = noDatabaseIn(e) ? Found::NoDatabase : Found::Foreign;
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
    for (bool told = false;; told = true) {
        const Found now = look(name);
        if (now.h.nextTransaction != lastNext) {
            lastNext = now.h.nextTransaction;
            quiet = QDeadlineTimer(qint64(seconds) * 1000);
            alive();   // the server's work goes on: so does the restore
        }
        if (!now.held || (stationsMayBeOn && now.open()) || quiet.hasExpired()) {
            if (told)
                m_tell.waitOver();
            return now;
        }
        m_tell.wait(QStringLiteral("Aguardando o servidor terminar o trabalho em %1").arg(name));
        QThread::sleep(1);
    }
}

// What the database at a name holds, read through an attachment of its own (one closed
// to every attachment is opened to that one first); nullopt where the engine says the
// file holds no database. A database the engine cannot read whole (damaged) throws.
std::optional<Made> OnServer::readAt(const QString& name, const Found& now)
{
    if (now.kind != Found::Database)
        return std::nullopt;
    return ask(step(QStringLiteral("lendo o banco de dados")), [&]() -> std::optional<Made> {
        try {
            if (now.h.fullShutdown())
                setMode(name, Mode::Full, Mode::Single);
            return madeFrom(name);
        } catch (const DbError& e) {
            if (noDatabaseIn(e))
                return std::nullopt;
            throw;
        }
    });
}

// A change of the database's state (closed, open again) asked until a look shows the
// database so: one whose reply was lost counts by what the database then is, and so does
// one the server refuses because it is so already. Firebird 3 may also answer a closing
// as done and leave the database as it was while something is attached to it: that is
// a refusal while a station is on it, asked again for `stationPatienceMs` like one the
// server gives; a condition of the server's, for the step's time. Throws DbError.
void OnServer::makeSo(const std::function<void()>& word, const std::function<void(const Header&)>& change,
                      const std::function<bool(const Header&)>& isSo, int stationPatienceMs)
{
    const auto so = [&](const Found& f) { return f.kind == Found::Database && isSo(f.h); };
    ask(word, [&] {
        if (const Found found = look(m_name); !so(found)) {
            change(found.h);
            if (!so(look(m_name)))
                throw DbError(std::vector<long>{isc_shutfail}, QStringLiteral("database shutdown unsuccessful"));
        }
    }, stationPatienceMs);
}

// `was`: the mode it was in right before a change asked (its word then given).
void OnServer::bringTo(Mode mode, const std::function<void()>& word, int stationPatienceMs, const QString& created,
                       Mode* was)
{
    makeSo(word,
           [&](const Header& h) {
               if (was)
                   *was = h.mode;
               setMode(m_name, h.mode, mode);
           },
           [&](const Header& h) { return h.mode == mode && (created.isEmpty() || h.created == created); },
           stationPatienceMs);
}

// What a put-back of this restore left not whole, closed to every attachment (a file
// no attachment opens is closed to the stations as it is). Whether it is.
bool OnServer::closeToAll()
{
    try {
        bringTo(Mode::Full, step(QStringLiteral("fechando a todos o que a restauração deixou")), 10000);
        return true;
    } catch (const DbError&) {
        return false;
    }
}

// What this restore's put-back left at the name, seen right after it, with nothing
// attached, closed or `unreadable` by any attachment: noted as its untouched output,
// which the copy may go over again.
void OnServer::noteLeft(const Found& made, bool unreadable)
{
    const Found now = look(m_name);
    if (now.kind == Found::Database && now.h.created == made.h.created && (now.h.shutDown() || unreadable) && !now.held)
        ask({}, [&] { m_record->left(now); });
}

// A database a put-back made, found closed and unheld, that an attachment finds without
// its character sets: a put-back the server died making (found so by a restore typed
// again after it, or by this one where the server was gone longer than its patience),
// that no station ever opened. Noted as a put-back's untouched output: whether the copy
// may now go over it. Whatever it reads is left in the mode it was found in (one closed
// to every attachment is opened to the reading's), and any other is kept like any
// database.
bool OnServer::leftUnfinished(const Found& found)
{
    if (!m_record->facts().madeByAPutBack(found) || !found.h.shutDown() || found.held)
        return false;
    bool unread = false;
    try {
        readAt(m_name, found);
    } catch (const DbError& e) {
        unread = unfinished(e);
    }
    if ((found.h.fullShutdown() && !closeToAll()) || !unread)
        return false;
    noteLeft(found, true);
    return m_record->facts().mayGoOver(look(m_name));
}

QString OnServer::notReadText(const DbError& e) const
{
    if (linkDropped(e))
        return linkDownText();
    if (const auto* record = dynamic_cast<const RecordFailure*>(&e))
        return QStringLiteral("O servidor %1 não atendeu ao pedido sobre o registro das restaurações deste banco de "
                              "dados (%2): %3.").arg(m_place.host, placeOf(record->record).path, engineWords(e));
    return QStringLiteral("O servidor %1 não atendeu ao pedido sobre o banco de dados %2: %3.")
        .arg(m_place.host, m_database, engineWords(e));
}

// A database that is never gone over (damaged, or another Firebird's), and the way to
// work with the copy meanwhile: put back under a new name beside it, which the stations
// then name.
QString OnServer::underAnotherName(const QString& left) const
{
    const QString name = beside(m_place.path, QStringLiteral("da-copia"), QDateTime::currentDateTime(),
                                QStringLiteral("fdb"));
    return QStringLiteral("\nPara trabalhar com a cópia enquanto isso, restaure-a com outro nome, deixando %1 como "
                          "está:\n%2\ne, em cada estação, escreva o caminho %3 na linha 2 (a terceira) de "
                          "programa/estacao.ini.")
        .arg(left, restoreCommand(m_copy, m_place.nameOf(name)), name);
}

// A database the engine cannot read whole.
QString OnServer::damagedText(const DbError& e, bool byAPutBack) const
{
    const QString holds = byAPutBack
                              ? QStringLiteral("ele foi feito por uma restauração, e estações podem ter trabalhado "
                                               "nele depois que nenhuma restauração o viu inteiro: a cópia não foi "
                                               "posta sobre ele, que o reparo do Firebird (gfix) muitas vezes lê")
                              : QStringLiteral("a cópia não foi posta sobre ele, que ainda guarda o trabalho feito "
                                               "depois da cópia e que o reparo do Firebird (gfix) muitas vezes "
                                               "recupera");
    return QStringLiteral("O Firebird não conseguiu ler por inteiro o banco de dados %1 (%2): ele está "
                          "danificado; %3.")
               .arg(m_database, engineWords(e), holds)
           + underAnotherName(QStringLiteral("o banco danificado"));
}

// A database of an on-disk structure this server's engine does not open: another
// Firebird's, that holds the restaurant's data.
QString OnServer::foreignText(const Found& found) const
{
    return QStringLiteral("O arquivo %1 é um banco de dados de outra versão do Firebird, que este servidor não abre "
                          "(%2): a cópia não foi posta sobre ele, que pode guardar o trabalho do restaurante.")
               .arg(m_database, found.words)
           + underAnotherName(QStringLiteral("o arquivo"));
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

// Another restore holds the record: one that works (wait for it), or one the server
// lists that gives no sign of life (a person makes sure its station is off and takes
// it over with the command printed).
QString OnServer::holderText(const Holder& holder) const
{
    const QString step = holder.step.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(holder.step);
    if (holder.silent)
        return nothingChanged(
            QStringLiteral("A restauração do banco de dados %1 que a estação %2 começou em %3%4 não dá sinal desde %5 "
                           "(há %6 s), mas o servidor %7 ainda mantém a ligação dela: a estação pode estar parada ou "
                           "suspensa, ou ter perdido a rede ou a energia, e uma estação parada pode voltar a agir. "
                           "Confira a estação %2: se ela está desligada, ou a restauração foi fechada nela, assuma a "
                           "restauração com:\n%8 --assumir-restauracao %9\nSem isso, o servidor só deixa a ligação de "
                           "uma estação que perdeu a energia depois de duas horas ou mais.")
                .arg(m_database, holder.station, holder.since, step, holder.lastSign)
                .arg(holder.silentFor)
                .arg(m_place.host, restoreCommand(m_copy, m_database))
                .arg(holder.attachment));
    return nothingChanged((holder.here ? QStringLiteral("Outra restauração do banco de dados %1 está em andamento nesta "
                                                        "estação desde %2")
                                             .arg(m_database, holder.since)
                                       : QStringLiteral("Outra restauração do banco de dados %1 está em andamento na "
                                                        "estação %2 desde %3")
                                             .arg(m_database, holder.station, holder.since))
                          + step + QStringLiteral(": espere que ela termine."));
}

QString OnServer::takenUpText(const Holder& by) const
{
    const QString who = by.station.isEmpty()
                            ? QStringLiteral("A restauração foi retomada e terminada por outra estação enquanto esta "
                                             "estava parada ou sem ligação com o servidor: esta parou")
                            : QStringLiteral("A restauração foi retomada pela estação %1 em %2 enquanto esta estava "
                                             "parada ou sem ligação com o servidor: esta parou")
                                  .arg(by.station, by.since);
    if (m_lastUnknown)
        return who + QStringLiteral(". O último pedido que esta fez ao servidor pode ter sido atendido ou não: o que a "
                                    "outra estação disse ao terminar vale para o banco de dados.");
    return who + QStringLiteral(", e não alterou mais nada.");
}

// Until the database at `asideName`, made aside, is gone, or left for the next restore
// to replace: the server's own work on it is waited for `seconds` at most, and what
// nothing holds is dropped at once (a file that holds no database is replaced by the next
// restore there, blanked first where it ends inside its header).
void OnServer::clearAside(const QString& asideName, int seconds)
{
    try {
        const Found now = settled(asideName, false, std::min(seconds, waits().serversWorkSeconds));
        if (now.kind == Found::Nothing || now.held)
            return;
        ask(step(QStringLiteral("limpando a conferência da cópia")), [&] {
            if (now.kind == Found::NoDatabase)
                return blankShortFile(asideName);   // (the check goes over it, never opening it)
            if (now.h.fullShutdown())
                setMode(asideName, Mode::Full, Mode::Single);
            drop(asideName);
        });
    } catch (const DbError&) {
        // replaced by the next check there
    }
}

// The copy made into a database aside and read (Trial): a link that drops, the server
// busy with it a moment, or any condition of its own that may pass, says nothing of the
// copy: it is checked again as the waits allow. Throws DbError where they run out.
void OnServer::check()
{
    const QString aside = asideName();
    clearAside(aside, waits().serversWorkSeconds);
    m_trial = ask(step(QStringLiteral("conferindo a cópia")), [&] {
        try {
            return checkAside(m_copy, aside, m_database, true, work(QStringLiteral("Conferindo a cópia %1").arg(m_copy)));
        } catch (const DbError& e) {
            m_tell.over();
            m_tell.say(QStringLiteral("A cópia é conferida de novo: %1.").arg(whyNotRestored(e, m_database)));
            clearAside(aside, 60);
            throw;
        }
    });
    m_tell.over();
    if (!m_trial.wrong.isEmpty())
        clearAside(aside, 60);
    else
        try {
            ask(step(QStringLiteral("conferindo a cópia")), [&] { drop(aside); });   // whole: it was only to know
        } catch (const DbError&) {
            // the next restore replaces it
        }
}

// The database left as the restore found it, and why the copy did not go over it: in
// the mode it was in right before a restore first closed it (open where it was open,
// writing to the disk as it did; an administrator's maintenance or shutdown as it was);
// one no restore closed, as it is; one opened to the stations again since, in the mode
// they were given (`reopened`).
Restored OnServer::leaveAsFound(const Found& found, const QString& why, std::optional<Mode> reopened)
{
    m_asFound = m_record->facts().asFirstFound(found);
    if (found.kind != Found::Database)
        return {false, nothingChanged(why)};
    std::optional<Mode> mode = reopened ? reopened : m_record->facts().modeBefore(found);
    newStep();
    try {
        // (one open to the stations now was opened by whoever did since the mode before was
        // seen: a restore never opens it while it keeps it; it stays as they made it)
        if (mode && !reopened) {
            const Found now = look(m_name);
            if (now.kind == Found::Database && now.h.created == found.h.created
                && (now.h.mode == Mode::Open || now.h.mode == Mode::Multi))
                mode = now.h.mode;
        }
        if (mode)
            bringTo(*mode, step(QStringLiteral("deixando o banco de dados como foi encontrado")), 120000,
                    found.h.created);
        else
            mode = look(m_name).h.mode;
    } catch (const DbError& e) {
        m_asFound = false;
        return {false, why + QStringLiteral("\nO banco de dados %1 pode ter ficado fechado às estações (%2): restaure a "
                                            "cópia de novo (recusada, a restauração o abre como estava).")
                                 .arg(m_database, linkDropped(e) ? QStringLiteral("a ligação com o servidor caiu")
                                                                 : QStringLiteral("o servidor não o reabriu: %1")
                                                                       .arg(engineWords(e)))};
    }
    m_readWhole = m_readWhole && *mode == Mode::Open;
    if (*mode != Mode::Open)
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
        if (damaged(e))
            return damagedText(e, m_record->facts().madeByAPutBack(found));
        return QStringLiteral("O banco de dados %1 não pôde ser %2: %3.")
            .arg(m_database, QString::fromUtf8(step), engineWords(e));
    };
    // The database as it was, copied once closed to the stations: refused at once while
    // a station is on it (one found closed to every attachment is opened to one, the
    // copy's). The copy begun is in the record (KEPT, with the mode the database was in)
    // before the database is closed. A copy whose link dropped goes on in the server,
    // holding the one attachment the closed database lets in, and how it ends is not known
    // here: the database is copied again under another name once the server has let go of
    // it.
    const auto keptName = [&] {
        return beside(m_place.path, QStringLiteral("antes-de-restaurar"), QDateTime::currentDateTime(),
                      QStringLiteral("fbk"), true);
    };
    QString kept = keptName();
    // (the mode it was in right before this restore closed it; closed to all but one
    // already, by whoever did)
    Mode was = Mode::Single;
    newStep();
    try {
        bringTo(Mode::Single, [&] { m_record->keeping(kept, found, was); }, found.h.mode == Mode::Full ? 10000 : 0,
                found.h.created, &was);
    } catch (const DbError& e) {
        return leaveAsFound(found, why(e, "fechado para a restauração"));
    }
    newStep();
    try {
        ask([&] { m_record->keeping(kept, found, was); },
            [&] { backup(m_name, kept, work(QStringLiteral("Guardando o banco de dados como estava em %1").arg(kept))); },
            -1,
            {[&](const DbError& e) {
                 if (!linkDropped(e))
                     return serversCondition(e);   // refused before it began, or a condition of the server's
                 kept = keptName();   // the server may go on writing the other
                 m_tell.over();
                 m_tell.say(QStringLiteral("A ligação com o servidor caiu enquanto o banco de dados era guardado: ele "
                                           "será guardado de novo quando o servidor terminar aquela cópia."));
                 try {
                     settled(m_name, false);
                     return true;
                 } catch (const DbError&) {
                     return false;
                 }
             },
             QStringLiteral("O servidor %1 não guardou o banco de dados agora, tentando de novo").arg(m_place.host)});
    } catch (const RecordFailure& e) {
        return leaveAsFound(found, notReadText(e));
    } catch (const DbError& e) {
        return leaveAsFound(found, why(e, "guardado antes da restauração"));
    }

    // Closed to every attachment, with no transaction since that copy's end where
    // stations worked in it: one that got in and wrote meanwhile would be missing from
    // the copy. (A station's program lets go at once of a database it finds closed, after
    // one reading: a station knocking at it then makes the restore refuse, as one that
    // wrote would.) And closed to the stations all through the copy: one opened to them
    // meanwhile (by the server's administrator, or another program) may hold what a
    // station wrote after the copy began; it is left in the mode they gave it.
    newStep();
    try {
        ask({}, [&] { m_record->kept(kept, Found{}); });
        m_readWhole = true;
        const auto open = [](Mode m) { return m == Mode::Open || m == Mode::Multi; };
        const auto reopened = [&](Mode m) {
            return leaveAsFound(found,
                                QStringLiteral("O banco de dados %1 foi aberto às estações enquanto era guardado, por "
                                               "outro programa ou pelo administrador do servidor: o que se gravou nele "
                                               "desde então pode faltar à cópia. Restaure a cópia de novo.")
                                    .arg(m_database),
                                m);
        };
        const Found before = look(m_name);
        if (open(before.h.mode))
            return reopened(before.h.mode);
        Mode closing = before.h.mode;
        bringTo(Mode::Full, step(QStringLiteral("fechando a todos o banco de dados guardado")), 10000,
                before.h.created, &closing);
        if (open(closing))
            return reopened(closing);
        const Found closed = look(m_name);
        if (open(m_record->facts().modeBefore(found).value_or(was))
            && closed.h.nextTransaction != before.h.nextTransaction)
            return leaveAsFound(found, openedMeanwhileText(m_database));
        ask({}, [&] { m_record->kept(kept, closed); });
    } catch (const DbError& e) {
        return leaveAsFound(found, why(e, "fechado para a restauração"));
    }
    return std::nullopt;
}

// The copy put over what the first look found at the name: a database there is kept
// first, unless the rule already lets the copy go over it. The put-back goes with the
// record's word (PUTTING_BACK) right before it, and one that fails is never asked again
// blind: refused before it began (the stations knocking at the database hold it a moment),
// it is asked again while they knock; otherwise the name is looked at once the server's own
// work on it is over (a restore it goes on with is waited for), the database a put-back
// made is read (theCopy), and the copy goes again over what it left as the rule allows.
Restored OnServer::putOver(const Found& found)
{
    if (found.kind == Found::Database && !m_record->facts().mayGoOver(found) && !leftUnfinished(found))
        if (std::optional<Restored> refused = keep(found))
            return *refused;
    const Facts& facts = m_record->facts();
    const QString noDatabase = found.kind == Found::NoDatabase ? found.words : QString();
    std::optional<PutBack> put;   // what the reading of a database a put-back made found
    Found before;                 // what the last put-back went over
    bool began = false;           // a put-back left something other than what it went over
    // What a put-back that failed left, once the server's work on it is over: read where it
    // is the database it made; whether the copy may go over it again.
    const auto left = [&](const DbError& e) {
        if (linkDropped(e))   // (a request the server got begins at once: looked at until it shows, a moment)
            for (const QDeadlineTimer shows(kShowsWithinMs); !shows.hasExpired(); QThread::msleep(500))
                if (const Found seen = look(m_name); seen.held || !sameSnapshot(seen, before))
                    break;
        Found now = settled(m_name, true);
        if (facts.madeByThisPutBack(now) && (!now.held || now.open())) {
            put = theCopy(e);   // (damaged, it is told so where the rule keeps the copy off it)
            if (put->how != PutBack::Left)
                return false;
            now = look(m_name);
        }
        if (!facts.mayGoOver(now)
            || (sameSnapshot(now, before) && !linkDropped(e) && !passes(e) && !serversCondition(e)))
            return false;   // (refused for good before it began)
        if (!sameSnapshot(now, before)) {
            began = true;
            m_tell.wait(QStringLiteral("A restauração não terminou no servidor %1: a cópia é restaurada de novo sobre "
                                       "o que ela deixou").arg(m_place.host));
        }
        put.reset();
        before = now;
        return true;
    };
    newStep();
    const int sent = m_sent;
    try {
        before = settled(m_name, true);
        if (!facts.mayGoOver(before))
            return untouched(found, DbError(QStringLiteral("o banco de dados mudou antes da restauração")));
        try {
            ask([&] { m_record->puttingBack(m_copy, noDatabase); },
                [&] {
                    if (before.kind == Found::NoDatabase)
                        blankShortFile(m_name);   // (never opened by the engine)
                    restore(m_copy, m_name, before.kind != Found::Nothing,
                            work(QStringLiteral("Restaurando a cópia em %1").arg(m_database)));
                    put = theCopy(std::nullopt);   // (a reading that fails is the put-back's)
                },
                waits().knockedSeconds * 1000,
                {[&](const DbError& e) {
                     if (dynamic_cast<const RecordFailure*>(&e))
                         return false;   // a word after it, not given for good: told as the record's
                     if (turnedAway(e) && !linkDropped(e) && !m_lastUnknown)
                         return true;    // refused before it began
                     try {
                         return left(e);
                     } catch (const DbError&) {
                         return false;   // looked at again below
                     }
                 },
                 QStringLiteral("O servidor %1 recusou a restauração, tentando de novo").arg(m_place.host)});
        } catch (const RecordFailure&) {
            throw;   // told as the record's: the put-back may not have gone
        } catch (const DbError& e) {
            if (!put && m_sent == sent)
                return untouched(found, e);   // no put-back went: the name holds what it held
            if (!put) {
                const Found now = settled(m_name, true);
                if (facts.madeByThisPutBack(now) && (!now.held || now.open()))
                    put = theCopy(e);
                else if (!began && sameSnapshot(now, before))
                    return untouched(found, e);
                else   // (what another made there is left as the look found it)
                    put = PutBack{PutBack::Left, e,
                                  facts.mayGoOver(now) ? closeToAll() : now.kind == Found::Database && now.h.fullShutdown()};
            }
        }
    } catch (const DbError& e) {
        // the link stayed down, or the server would not say what is there
        const QString onto = (found.kind == Found::Nothing ? QStringLiteral("em %1")
                                                           : QStringLiteral("sobre o banco de dados %1"))
                                 .arg(m_database);
        return {false,
                notReadText(e)
                    + QStringLiteral(" A cópia pode ter sido restaurada %1, ou não, e o banco de dados pode ter ficado "
                                     "fechado às estações: restaure a cópia de novo quando o servidor responder.")
                          .arg(onto),
                true};
    }
    return told(*put, found);
}

// The copy never went over what is at the name: the database is left as the restore found it.
Restored OnServer::untouched(const Found& found, const DbError& failure)
{
    return leaveAsFound(found, passes(failure) && found.kind == Found::Database
                                   ? openedMeanwhileText(m_database)
                                   : notRestoredText(m_copy, whyNotPutBack(failure)));
}

// The database at the name, read right after this restore's put-back: only one that
// put-back made, as whole as the copy's check, opened to the stations and writing each
// commit through to the disk, may be told done (verdict). What it left not whole, seen
// closed, or that no attachment opens as a database or finds without its character sets
// (a put-back the server died making), and read without damage, is closed to every
// attachment and noted as its untouched output; one open is a database like any other (a
// station may work in it), and so is a damaged one: the engine could not read all it
// holds.
PutBack OnServer::theCopy(const std::optional<DbError>& failure)
{
    const Found now = look(m_name);
    const auto left = [&](const QString& why) {
        return PutBack{PutBack::Left, failure ? *failure : DbError(why)};
    };
    if (!m_record->facts().madeByThisPutBack(now))
        return left(QStringLiteral("o banco de dados feito dela não ficou no lugar"));
    std::optional<Made> made;
    try {
        made = readAt(m_name, now);
    } catch (const DbError& e) {
        if (damaged(e))
            return {PutBack::Left, e};
        if (!unfinished(e) || now.open())
            throw;   // (unfinished: read as a file no attachment opens)
    }
    if (!made || !made->asWholeAs(m_trial.whole)) {
        PutBack notWhole = left(made && !made->wrong.isEmpty() ? made->wrong
                                                               : QStringLiteral("o banco de dados feito dela ficou "
                                                                                "incompleto"));
        if (!now.open() || !made) {
            notWhole.closedToAll = closeToAll();
            noteLeft(now, !made);
        }
        return notWhole;
    }
    try {
        newStep();
        makeSo(step(QStringLiteral("abrindo o banco de dados às estações")),
               [&](const Header& h) { openWritingThrough(m_name, h); },
               [](const Header& h) { return !h.shutDown() && h.forcedWrites; }, 120000);
    } catch (const DbError& e) {
        noteLeft(now, false);
        return {PutBack::Closed, e};
    }
    m_made = now.h.created;
    return {PutBack::Done, std::nullopt};
}

// The one way to "Cópia restaurada": the record's word first (a restore whose record
// another took over stops there), then a reading of the database at the name: the one
// this restore's put-back made and read whole, open, writing each commit to the disk.
Restored OnServer::verdict(const QString& onto)
{
    newStep();
    ask({}, [&] { m_record->step(QStringLiteral("conferindo o banco de dados restaurado")); });
    const Found now = look(m_name);
    if (now.kind == Found::Database && now.h.created == m_made && now.open() && now.h.forcedWrites)
        return {true, doneText(m_copy, m_database)};
    if (now.kind == Found::Database && now.h.created == m_made && now.h.shutDown())
        return {false,
                QStringLiteral("A cópia foi restaurada %1 e aberta às estações, mas o banco de dados foi fechado às "
                               "estações logo depois, por outro programa ou pelo administrador do servidor: abra-o "
                               "(gfix -online), ou restaure a cópia de novo.").arg(onto),
                true};
    return {false,
            QStringLiteral("A cópia foi restaurada %1, mas o banco de dados que está no lugar não é mais o que esta "
                           "restauração fez e abriu às estações: outra restauração ou outro programa o mudou depois. "
                           "Confira-o antes de trabalhar nele.").arg(onto),
            true};
}

// The end a put-back came to, told: the copy restored (the one place that says so), or
// the database as it was found, or what is not so.
Restored OnServer::told(const PutBack& put, const Found& found)
{
    const QString onto = (found.kind == Found::Nothing ? QStringLiteral("em %1") : QStringLiteral("sobre o banco de dados %1"))
                             .arg(m_database);
    switch (put.how) {
    case PutBack::Done:
        return verdict(onto);
    case PutBack::Closed:
        return {false,
                QStringLiteral("A cópia foi restaurada %1, mas o banco de dados não pôde ser aberto às estações (%2): "
                               "restaure a cópia de novo, e a restauração o abre.")
                    .arg(onto, notReadText(*put.failure)),
                true};
    case PutBack::Left:
        break;
    }
    if (damaged(*put.failure)) {
        // (closed as the put-back left it, or by its reading, which opens one closed to
        // every attachment to that one)
        QString text = damagedText(*put.failure, true);
        try {
            if (const Found now = look(m_name); now.kind == Found::Database && now.h.shutDown())
                text += QStringLiteral("\nO banco de dados %1 ficou fechado às estações.").arg(m_database);
        } catch (const DbError&) {
            text += QStringLiteral("\nO banco de dados %1 pode ter ficado fechado às estações.").arg(m_database);
        }
        return {false, text, true};
    }
    return {false,
            QStringLiteral("A cópia não pôde ser restaurada %1: %2.\nO banco de dados %3 pode ter ficado incompleto%4: "
                           "restaure nele uma cópia inteira.")
                .arg(onto, whyNotPutBack(*put.failure), m_database,
                     put.closedToAll ? QStringLiteral(", e nenhuma estação o abre (está fechado às estações)")
                                     : QString()),
            true};
}

// A station at work in the database found open: the restore is refused at once.
std::optional<Restored> OnServer::refuseWhileAttached(const Found& found)
{
    if (!found.open() || !found.held)
        return std::nullopt;
    try {
        if (const std::optional<Made> on = readAt(m_name, found); on && on->others > 0)
            return leaveAsFound(found, attachedText(on->others, m_database));
    } catch (const DbError& e) {
        return leaveAsFound(found, damaged(e) ? damagedText(e, m_record->facts().madeByAPutBack(found)) : notReadText(e));
    }
    return std::nullopt;
}

Restored OnServer::steps()
{
    Found found;
    newStep();
    try {
        found = settled(m_name, true);
        ask({}, [&] { m_record->found(found); });
    } catch (const DbError& e) {
        // (the restore this one takes up may have closed it to keep it, or put a copy back)
        const Facts& facts = m_record->facts();
        const bool touched = m_record->takenUp()
                             && (facts.firstPutBack.isValid()
                                 || std::any_of(facts.copies.begin(), facts.copies.end(),
                                                [](const Facts::Copy& c) { return !c.earlier; }));
        return {false, nothingChanged(notReadText(e)
                                      + (touched ? QStringLiteral("\nO banco de dados %1 pode ter ficado fechado às "
                                                                 "estações pela restauração que esta retoma: restaure "
                                                                 "a cópia de novo quando o servidor responder.")
                                                       .arg(m_database)
                                                 : QString()))};
    }
    if (m_record->fresh() && found.kind == Found::Database)
        m_tell.say(QStringLiteral("Não há no servidor registro de uma restauração anterior deste banco de dados (%1): o "
                                  "banco encontrado é o banco como estava.").arg(placeOf(m_record->name()).path));
    if (found.kind == Found::Foreign)
        return leaveAsFound(found, foreignText(found));
    if (std::optional<Restored> refused = refuseWhileAttached(found))
        return *refused;
    if (found.held && !found.open())
        return leaveAsFound(found, QStringLiteral("O servidor %1 continua com o banco de dados %2 aberto para um "
                                                  "trabalho seu que não avança há %3 minutos.")
                                       .arg(m_place.host, m_database)
                                       .arg(waits().serversWorkSeconds / 60));
    newStep();
    try {
        check();
    } catch (const DbError& e) {
        // (a copy the server could not open the whole step's time: its file, told as such)
        return leaveAsFound(found, cannotOpenCopy(e) ? notRestoredText(m_copy, whyNotRestored(e, m_database))
                                                     : notReadText(e));
    }
    if (!m_trial.wrong.isEmpty())
        return leaveAsFound(found, notRestoredText(m_copy, m_trial.wrong));
    return putOver(found);
}

// What the record names, after the report: where the database as it was is, and the
// copies the restores left on the server.
Restored OnServer::finish(Restored r, bool mayLook)
{
    const Facts& facts = m_record->facts();
    const QString first = facts.asItWas();
    QString firstCreated;
    std::vector<const Facts::Copy*> others, begun;
    for (const Facts::Copy& c : facts.copies) {
        if (c.file == first)
            firstCreated = c.created;
        else
            (c.whole ? others : begun).push_back(&c);
    }
    QStringList lines;
    if (r.done) {
        if (!first.isEmpty())
            lines << QStringLiteral("O banco %1 ficou guardado em %2.")
                         .arg(facts.found.h.mode == Mode::Open ? QStringLiteral("como estava")
                                                               : QStringLiteral("encontrado fechado às estações"),
                              first);
        else if (!facts.noDatabase.isEmpty())
            lines << QStringLiteral("O arquivo encontrado em %1 não era um banco de dados que o Firebird lesse (%2), e "
                                    "não pôde ser guardado.").arg(m_database, facts.noDatabase);
        for (const Facts::Copy* other : others)
            lines << (other->earlier ? QStringLiteral("Uma cópia feita por uma restauração anterior ficou guardada em %1.")
                      : other->created == firstCreated && !first.isEmpty()
                          ? QStringLiteral("Uma cópia anterior do banco como estava ficou guardada em %1.")
                          : QStringLiteral("O banco encontrado depois ficou guardado em %1."))
                         .arg(other->file);
    } else if (m_asFound) {
        // Not needed: only a copy this restore made of the database at the name, open,
        // read whole. One an earlier restore made stays named.
        std::vector<const Facts::Copy*> whole = others;
        for (const Facts::Copy& c : facts.copies)
            if (c.file == first)
                whole.insert(whole.begin(), &c);
        for (const Facts::Copy* c : whole)
            lines << (c->mine && m_readWhole ? QStringLiteral("A cópia %1, feita agora, não é mais necessária: o "
                                                              "banco de dados ficou como estava.")
                                             : QStringLiteral("A cópia %1, feita por uma restauração anterior, "
                                                              "continua guardada no servidor."))
                         .arg(c->file);
    } else {
        if (!first.isEmpty())
            r.text += keptLine(first, "como estava quando a restauração começou");
        for (const Facts::Copy* other : others)
            r.text += keptLine(other->file, other->earlier ? "visto por uma restauração anterior" : "encontrado depois");
    }
    // the copies begun whose end no restore saw, that may be there
    QStringList cut, maybe;
    for (const Facts::Copy* c : begun) {
        if (!mayLook) {
            maybe << c->file;
            continue;
        }
        try {
            if (look(m_place.nameOf(c->file)).kind != Found::Nothing)
                cut << c->file;
        } catch (const DbError&) {
            maybe << c->file;   // not known
        }
    }
    if (!cut.isEmpty())
        lines << QStringLiteral("A cópia %1, começada por uma restauração que não a viu terminar, ficou no servidor e "
                                "pode estar incompleta.").arg(cut.join(QStringLiteral(", ")));
    if (!maybe.isEmpty())
        lines << QStringLiteral("A cópia %1, começada por uma restauração que não a viu terminar, pode ter ficado no "
                                "servidor, incompleta.").arg(maybe.join(QStringLiteral(", ")));
    for (const QString& line : lines)
        r.text += QLatin1Char('\n') + line;
    return r;
}

// The record goes once the report is out: the copy restored, or the database at the name
// as the first restore found it, where no copy an earlier restore kept is left that the
// database at the name does not hold: this restore read it whole, and it is the database
// that copy holds (one an earlier restore's put-back then went over is another database,
// and its copy stays named).
bool OnServer::mayEnd(const Restored& r) const
{
    if (r.done)
        return true;
    if (!m_asFound)
        return false;
    const Facts& facts = m_record->facts();
    for (const Facts::Copy& c : facts.copies)
        if (c.whole && !c.mine && !(m_readWhole && c.created == facts.found.h.created))
            return false;
    return true;
}

void OnServer::endRecord()
{
    newStep();
    try {
        if (!ask({}, [&] { return m_record->end(); }))
            m_tell.say(QStringLiteral("O registro desta restauração (%1) ficou no servidor, terminado, porque outra "
                                      "estação o tinha aberto: a próxima restauração deste banco de dados o apaga.")
                           .arg(placeOf(m_record->name()).path));
    } catch (const TakenUp&) {
        // another restore took it up meanwhile: it names what it keeps
    } catch (const DbError& e) {
        m_tell.say(QStringLiteral("O registro desta restauração (%1) não pôde ser apagado do servidor: %2. Esta "
                                  "restauração terminou: a próxima deste banco de dados começa de novo e, ao "
                                  "terminar, o apaga.")
                       .arg(placeOf(m_record->name()).path, engineWords(e)));
    }
}

// The record first: nothing is looked at or changed before it is this restore's. It is
// named after the database's file as the server resolves the path (a linked folder or
// file, a doubled slash, an alias), and so is everything after. A refusal, where another
// restore holds it or the server cannot be asked.
std::optional<Restored> OnServer::takeRecord()
{
    Holder holder;
    try {
        newStep();
        m_place.path = ask({}, [&] {
            const QString name = m_place.nameOf(m_place.path);
            try {
                const QString file = header(name).file;
                return file.isEmpty() ? m_place.path : file;
            } catch (const DbError& e) {
                if (noDatabaseIn(e) || foreignDatabase(e)) {
                    const QString file = fileTheEngineNames(name);
                    return file.isEmpty() ? m_place.path : file;
                }
                if (noFileThere(e))
                    return m_place.path;
                throw;
            }
        });
        if (!m_place.path.contains(QLatin1Char('/')) && !m_place.path.contains(QLatin1Char('\\')))
            return Restored{false, nothingChanged(QStringLiteral("O banco de dados %1 não existe no servidor %2, e o nome "
                                                                 "não diz em que pasta ele ficaria: dê o caminho "
                                                                 "completo do arquivo no servidor.")
                                                      .arg(m_database, m_place.host))};
        m_name = m_place.nameOf(m_place.path);
        m_record = ask({}, [&] { return RestoreRecord::take(m_place, m_place.path, m_takeOver, &holder); });
    } catch (const TakenUp& e) {
        return Restored{false, takenUpText(e.by)};
    } catch (const DbError& e) {
        if (e.hasCode(isc_login))
            return Restored{false, nothingChanged(QStringLiteral("O servidor %1 recusou o usuário e a senha do programa "
                                                                 "(%2): %3.")
                                                      .arg(m_place.host, QString::fromLatin1(TLogon::kUser),
                                                           engineWords(e)))};
        if (!m_reached)
            return Restored{false, nothingChanged(QStringLiteral("O servidor %1 não pôde ser alcançado: %2.")
                                                      .arg(m_place.host, engineWords(e)))};
        return Restored{false, nothingChanged(notReadText(e))};
    }
    if (!m_record)
        return Restored{false, holderText(holder)};
    if (m_record->takenUp())
        m_tell.say(QStringLiteral("Esta restauração retoma a que a estação %1 começou em %2 e não terminou.")
                       .arg(m_record->previous().station, m_record->previous().since));
    return std::nullopt;
}

Restored OnServer::run()
{
    Restored r;
    bool taken = false;
    if (std::optional<Restored> refused = takeRecord()) {
        r = *refused;
    } else {
        try {
            r = finish(steps());
        } catch (const TakenUp& e) {
            taken = true;
            r = {false, takenUpText(e.by), m_lastUnknown};
        } catch (const DbError& e) {
            r = finish({false, e.message(), true});
        }
    }
    m_tell.over();
    // The report's own word, right before it goes out: from here the restore is finished,
    // and a later one begins afresh, whether or not this record's end comes. A restore
    // whose record another took over meanwhile tells that instead.
    if (m_record && !taken) {
        try {
            newStep();
            ask({}, [&] { m_record->reported(); });
        } catch (const TakenUp& e) {
            taken = true;
            r = {false, takenUpText(e.by), r.changed || m_lastUnknown};
        } catch (const DbError& e) {
            r.text += QStringLiteral("\nO registro desta restauração (%1) não pôde ser marcado como terminado no "
                                     "servidor: %2. A próxima restauração deste banco de dados o encontra, e o retoma.")
                          .arg(placeOf(m_record->name()).path, engineWords(e));
        }
    }
    report(r);
    if (m_record && !taken && mayEnd(r))
        endRecord();
    return r;
}

// The report goes out (where the restore stopped unanswered meanwhile, that one went out
// instead, and the process is ending).
void OnServer::report(const Restored& r)
{
    const std::lock_guard<std::mutex> hold(m_reporting);
    m_reported = r.done;
    if (m_told)
        m_told(r);
}

// The server left a request of this restore without a word past its time: one it holds
// for good while it answers others (a Firebird 3 server that met damage in a database, or
// its memory's limit, may), or a link that carries nothing. The request's thread is held
// in the client library for good, so this one (the telling's) tells what the restore
// leaves and ends the process, asking nothing more of the server. The record stays as it
// is, with no report's word: the next restore goes on from it.
void OnServer::unanswered(const QString& step)
{
    const QString what = QStringLiteral("O servidor %1 deixou sem resposta por %2 s um pedido desta restauração%3")
                             .arg(m_place.host)
                             .arg(waits().unansweredSeconds)
                             .arg(step.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(step));
    const QString todo = QStringLiteral("Verifique a ligação com ele; se ela está boa, o Firebird precisa ser iniciado "
                                        "de novo no servidor. Depois, digite de novo o mesmo comando");
    const std::lock_guard<std::mutex> hold(m_reporting);   // (held to the end: the restore's own report never goes)
    if (m_reported) {
        // the report is out; what followed it (the record's end) is not
        m_tell.say(QStringLiteral("%1, depois do relato. %2.").arg(what, todo));
        std::fflush(nullptr);
        std::_Exit(*m_reported ? 0 : 1);
    }
    Restored r;
    if (!m_acted && (!m_record || !m_record->takenUp())) {
        r.text = nothingChanged(QStringLiteral("%1: a restauração parou. %2.").arg(what, todo));
    } else {
        r.changed = true;
        r.text = QStringLiteral("%1: a restauração parou sem terminar, e o banco de dados %2 pode ter ficado fechado às "
                                "estações. %3: a restauração retoma esta de onde ela parou.")
                     .arg(what, m_database, todo);
        if (m_record)
            r = finish(r, false);
    }
    if (m_told)
        m_told(r);
    std::fflush(nullptr);
    std::_Exit(1);
}

} // namespace

Restored restoreOnServer(const Place& place, const QString& database, const QString& copy, const Said& said,
                         const Told& told, const QString& takeOver)
{
    return OnServer(place, database, copy, said, told, takeOver).run();
}

} // namespace dbcopy
