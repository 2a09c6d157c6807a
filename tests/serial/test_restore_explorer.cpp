// An explorer of the way back on a real server: the copy put back while a seeded random
// schedule of faults strikes at the instants its requests go to the engine, and between
// them: the installer killed or frozen, the server killed and started again, the server
// at its open-file limit or short of memory for a while, the link cut, down or silent,
// the database shut down by its administrator, another station's restore typed
// meanwhile, a station at work in the database, a damaged record. Once the faults stop,
// the restore is typed again until it ends; then a station sells in the database the
// copy made, and another copy (made at the start) is put back over it. Four things hold
// after every schedule:
// - nothing lost: the restaurant's data as the first restore found it (customer 78,
//   written after the copy, and every row a station committed in that database) is at
//   the database's name, or in the file the last report names as the database as it was
//   (restored under a new name to be read); a row a station committed in any other
//   database is at the name or in a file some report names as kept;
// - told as it is: every report, of every restore (the first, another station's, one
//   typed again, one another station took up): "Cópia restaurada" only where a station
//   then finds the copy, open, writing through, and the record gone; "Nada foi alterado"
//   only where the database is the one found, open where it was open, its write mode
//   kept; every file a report names is there; a restore never crashes, and never takes
//   over a record whose holder is still attached (frozen, or behind a silent link); the
//   refusal a silent holder meets gives the command that takes it over;
// - never stuck: typed again, the restore ends done, or with a reason a person can act
//   on; no database is left closed to the stations without a report that says so;
// - nothing a station wrote after "Cópia restaurada" is lost by a later restore: the
//   sales are at the name, or in the file the later restore names as the database as it
//   was.
// Reports are judged once the faults of their time are lifted (a file limit that
// outlived a restore says nothing of what it left), and the database read once the server
// answers (a reading that fails records why); a restore whose whole report was out is
// finished there, whatever it does after (its record's end).
//
// The instants are the requests a restore makes, as a restore with no fault makes them
// on the same fixture at the start of the test (printed): each is named by its step,
// the database it is about (the database, the copy checked aside, the record, ...) and
// its occurrence, and a fault strikes the first restore at the request of that name.
// A schedule is drawn from its seed, and the seed replays it (several: "1234,5678"):
//   SABREL22_EXPLORAR_SEMENTE=1234 build/tests/serial_tests --gtest_filter='RestoreExplorer.*'
// scripts/explore-restore.sh runs many (SABREL22_EXPLORAR=N, from SABREL22_EXPLORAR_DESDE)
// and counts the faults that took effect, by kind and by the step they struck; with
// SABREL22_EXPLORAR_SORTEIO set, the schedules are only drawn and printed (the seeds of
// kSeeds are chosen among them where the requests of a restore change).
// The test command runs the seeds of kSeeds. It runs alone: it takes the server away.
#include "ConnectionRelay.h"
#include "DamagedRecord.h"
#include "KillNow.h"
#include "RestoreOnServer.h"
#include "ServerLimit.h"
#include "TypedCommand.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <arpa/inet.h>
#include <atomic>
#include <csignal>
#include <limits>
#include <map>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <gtest/gtest.h>
#include <iostream>
#include <memory>
#include <mutex>
#include <random>
#include <sstream>
#include <thread>
#include <vector>

namespace {

// The seeds the test command runs: together they draw every kind of fault (each takes
// effect), and catch every fault scripts/plant-faults.sh plants in the product. A change
// of the requests a restore makes changes what a seed draws: they are chosen again then,
// among the schedules SABREL22_EXPLORAR_SORTEIO prints.
//   7792:  a silent link, and the installer frozen behind it, then killed and taken over
//          with the command the refusal prints
//   52183: the server killed as the copy is put back, a station writing that comes and
//          goes as the database is kept, the server short of memory
//   54205: the link cut and down as the copy is checked aside, a station attached
//   3055:  the server at its open-file limit, another station's restore, the installer
//          killed as the copy is put back
//   14609: the administrator's shutdown, the installer frozen and woken
//   60374: the server killed as the copy is put back (what it leaves must be read before
//          the copy is told restored)
constexpr quint32 kSeeds[] = {7792, 52183, 54205, 3055, 14609, 60374};
constexpr int kLedgerRows = 3000;
// How long a restore's record goes without a heartbeat before its holder counts as
// silent (dbcopy::Waits::staleSeconds, as the installer and restore_step leave it), and a
// heartbeat more.
constexpr int kTakeoverMs = 33000;

enum class Kind {
    KillInstaller,
    Frozen,
    KillServer,
    FileLimit,
    Memory,
    LinkDrop,
    LinkDown,
    LinkSilent,
    AdminShutdown,
    SecondInstaller,
    Station,
    StationWriting,
};
const char* kindName(Kind k)
{
    switch (k) {
    case Kind::KillInstaller: return "instalador-morto";
    case Kind::Frozen: return "instalador-parado";
    case Kind::KillServer: return "servidor-morto";
    case Kind::FileLimit: return "limite-de-arquivos";
    case Kind::Memory: return "memoria";
    case Kind::LinkDrop: return "ligacao-cortada";
    case Kind::LinkDown: return "ligacao-fora";
    case Kind::LinkSilent: return "ligacao-muda";
    case Kind::AdminShutdown: return "banco-fechado-pelo-administrador";
    case Kind::SecondInstaller: return "segunda-estacao";
    case Kind::Station: return "estacao-aberta";
    case Kind::StationWriting: return "estacao-gravando";
    }
    return "?";
}

// A request of a restore, by name: its step, what it is about, and how many requests of
// that step about that before it.
struct Instant {
    std::string step;
    std::string about;   // banco, ao-lado (the copy checked aside), registro, ...
    int nth = 0;
    std::string name() const { return step + "/" + about + "#" + std::to_string(nth); }
    bool operator==(const Instant&) const = default;
};

// What a request's path is about, by its name beside the database's.
std::string aboutOf(const QString& path, const QString& database)
{
    if (path == database)
        return "banco";
    if (path.endsWith(QStringLiteral("-restauracao.fdb")))
        return "registro";
    if (path.endsWith(QStringLiteral(".restaurando")))
        return "ao-lado";
    if (path.endsWith(QStringLiteral(".fbk")))
        return "copia";
    return "outro";
}

// The requests one restore makes, named, as they come.
struct Requests {
    std::map<std::string, int> seen;
    Instant next(const QString& step, const QString& path, const QString& database)
    {
        Instant i{step.toStdString(), aboutOf(path, database), 0};
        i.nth = seen[i.step + "/" + i.about]++;
        return i;
    }
};

struct Fault {
    Kind kind;
    Instant at;    // the request of the first restore it strikes at
    int delayMs;   // after that instant (0: at it, before the request goes)
    int lastsMs;   // how long a condition, a station, a silence or a server's absence lasts
    bool replyLost = false;   // a link cut: after the request reached the server
    bool wake = false;        // a frozen installer: woken, or killed and taken over
    bool comesAndGoes = false;   // a station writing: lets go of the database after each sale
    std::string text() const
    {
        std::ostringstream out;
        out << kindName(kind) << "@" << at.name();
        if (delayMs)
            out << "+" << delayMs << "ms";
        switch (kind) {
        case Kind::LinkDrop: out << (replyLost ? "(resposta)" : "(pedido)"); break;
        case Kind::Frozen: out << (wake ? "(acordado)" : "(morto e assumido)"); break;
        case Kind::KillInstaller:
        case Kind::SecondInstaller: break;
        default: out << "/" << lastsMs << "ms"; break;
        }
        if (kind == Kind::StationWriting && comesAndGoes)
            out << "(entra e sai)";
        return out.str();
    }
};

struct Schedule {
    quint32 seed = 0;
    bool damaged = false;
    std::vector<Fault> faults;
    std::string text() const
    {
        std::ostringstream out;
        out << "semente " << seed << (damaged ? ", registro danificado" : "") << ":";
        for (const Fault& f : faults)
            out << " " << f.text();
        return out.str();
    }
};

Schedule draw(quint32 seed, const std::vector<Instant>& requests)
{
    std::mt19937 g(seed);
    const auto pick = [&](int n) { return int(g() % unsigned(n)); };
    Schedule s;
    s.seed = seed;
    s.damaged = pick(8) == 0;
    const int n = 1 + pick(3);
    for (int i = 0; i < n; ++i) {
        Fault f{};
        const int k = pick(24);
        f.kind = k < 4    ? Kind::KillInstaller
                 : k < 5  ? Kind::Frozen
                 : k < 8  ? Kind::KillServer
                 : k < 10 ? Kind::FileLimit
                 : k < 11 ? Kind::Memory
                 : k < 13 ? Kind::LinkDrop
                 : k < 14 ? Kind::LinkDown
                 : k < 15 ? Kind::LinkSilent
                 : k < 17 ? Kind::AdminShutdown
                 : k < 20 ? Kind::SecondInstaller
                 : k < 21 ? Kind::Station
                          : Kind::StationWriting;
        f.at = requests[size_t(pick(int(requests.size())))];
        f.delayMs = pick(3) == 0 ? 0 : 20 + pick(300);
        f.lastsMs = 300 + pick(6000);
        f.replyLost = pick(2) == 0;
        f.wake = pick(2) == 0;
        f.comesAndGoes = pick(2) == 0;
        if (f.kind == Kind::LinkSilent)
            f.lastsMs = kTakeoverMs + 2000 + pick(3000);
        s.faults.push_back(f);
    }
    return s;
}

// The database at the name as a station finds it.
struct Seen {
    QString created;   // from its header; empty: none read
    int mode = -1;     // 0 open, 1 multi-user maintenance, 2 single-user, 3 full shutdown
    int forcedWrites = -1;
    bool reached = true;   // the server answered the look at the header
    bool read = false;     // a station got in and read
    QString stamp;         // its creation time as a station reads it
    qint64 customer78 = -1;
    qint64 ledger = -1;
    QString why;           // the engine's words where a look or the reading failed
    bool damaged = false;  // the reading found the database damaged
    // open, as its header says, and still not read (nor found damaged): a condition of the
    // server's, not a judgement of the database
    bool unread() const { return !read && !damaged && (created.isEmpty() || mode == 0); }
    std::string text() const
    {
        std::ostringstream out;
        out << "criado '" << created.toStdString() << "' modo " << mode << " fw " << forcedWrites << " lido " << read
            << " cliente78 " << customer78 << " razao " << ledger;
        if (!why.isEmpty())
            out << " (" << why.toStdString() << ")";
        return out.str();
    }
};

// The database a sequence of restores begins with, and the copy they put back over it.
struct Era {
    QString copy;
    qint64 copy78 = 0;   // customer 78 in the copy
    QString created;     // the header's creation time of the database found
    QString stamp;       // the same, as a station reads it
    std::string lost;    // what a loss in it is called
};

// What a restore said, with what the database was before and after it.
struct Report {
    std::string who;
    int code = -2;
    QString text;               // its report (the installer: all it said)
    QString afterReport;        // restore_step: what it said after its report
    bool reported = false;      // restore_step: it gave a report
    bool reportWhole = false;   // and its last line (the person read all of it, whatever came after)
    bool killed = false;        // by the explorer (as a person or a power cut would)
    bool probe = false;         // typed at a holder silent past the takeover time
    qint64 began = 0, ended = 0, seenAt = 0;   // ms into the schedule
    qint64 retookAt = 0;   // the installer: when it said it takes up another restore (0: never, or not known)
    Seen before, after;
};

const QString kRetakes = QStringLiteral("retoma a que a estação");

} // namespace

class RestoreExplorer : public RestoreOnServer {
protected:
    std::vector<Instant> plainRequests();
    std::vector<std::pair<std::string, std::string>> run(const Schedule& s);
    std::vector<Report> m_told;       // every report of the schedule, in order
    std::vector<std::string> m_struck;   // the faults that took effect

private:
    qint64 now() const { return m_clock.elapsed(); }
    Seen see();
    Seen seeOnceLifted();
    void strike(size_t i);
    void applyFault(size_t i);
    void frozenFor(size_t i);
    void silentFor();
    void judge(const Report& r, const Era& era, bool firstFoundOriginal);
    void judgeTakeover(const Report& r);
    Report install(const std::string& who, const QString& database, const QString& root, const QString& copyFile,
                   const QStringList& extra = {});
    Report typedAsPrinted(const std::string& who, const QString& command);
    void liftEverything();
    void nothingLost(const Era& era, const Report& last, bool withCustomer78);
    void nothingLostElsewhere();
    bool holds(const QString& database, const std::vector<int>& rows, bool withCustomer78, std::string* missing);
    QString readable(const QString& kept, std::string* why);
    void recordGone(const Report& last);
    void stationSells(const Era& era, int sales);
    // A violation: its kind (a few words that name it the same in every run) and what
    // was seen.
    void violation(const std::string& kind, const std::string& seen)
    {
        std::lock_guard<std::mutex> hold(m_violationsGuard);   // a second installer's thread finds some too
        m_violations.push_back({kind, seen});
    }
    void applied(size_t i)
    {
        std::lock_guard<std::mutex> hold(m_guard);
        m_applied[i] = true;
    }
    void broken() { m_break = std::min<qint64>(m_break, now()); }
    bool signalFirst(int sig);
    // A fault's own thread (a fault applied later starts it, or one that ends later);
    // faults start threads from threads, so the list has a guard of its own.
    template <class F> void meanwhile(F&& f)
    {
        std::lock_guard<std::mutex> hold(m_threadsGuard);
        ++m_running;
        m_faults.emplace_back([this, f = std::forward<F>(f)]() mutable {
            f();
            --m_running;
        });
    }
    void reviveIfDeaf(QElapsedTimer& deaf);
    bool serverHeard();

    Schedule m_schedule;
    QElapsedTimer m_clock;
    Era m_era;                 // the database as the first restore found it, and the copy
    QString m_copy2;           // another copy of it, made at the start
    QString m_later;           // the stamp of the database the copy put back made, sold in
    std::unique_ptr<ConnectionRelay> m_relay;
    std::unique_ptr<QProcess> m_first;
    std::mutex m_firstGuard;
    qint64 m_firstPid = 0;     // 0 once it was seen to end: it is never signalled then
    bool m_firstKilled = false;
    std::atomic<qint64> m_firstEnded{std::numeric_limits<qint64>::max()};
    // the first instant anything took a restore's attachment away (a kill, a cut, a link
    // down, the server gone): a record taken up after it may have had no live holder
    std::atomic<qint64> m_break{std::numeric_limits<qint64>::max()};
    QString m_serverPid;
    std::mutex m_guard;
    std::mutex m_violationsGuard;
    std::vector<std::pair<std::string, std::string>> m_violations;
    std::mutex m_threadsGuard;
    std::vector<std::jthread> m_faults;
    std::atomic<int> m_running{0};   // of those threads, the ones still at work
    std::vector<Report> m_reports;   // of the installers typed meanwhile
    std::atomic<bool> m_stopStations{false};
    std::atomic<int> m_nextCode{5000};
    std::vector<std::pair<int, QString>> m_stationRows;   // (customer, database's stamp) committed
    std::vector<bool> m_applied;
    std::vector<int> m_armings;
    std::unique_ptr<ServerLimit> m_files, m_memory;
    std::atomic<int> m_conditions{0};   // faults of the server's in force (a limit, its absence, a shutdown)
    std::atomic<bool> m_serverAway{false};
    QElapsedTimer m_asked;   // when the server was last asked whether it answers, and its answer
    bool m_answered = true;
    TestStation m_other;   // another station, for a second installer
    bool m_damaged = false;
};

// The test server's process, as its guard wrote it at its last start.
static QString serverPid()
{
    QFile pid(QStringLiteral("/tmp/sabrel22-firebird-server.pid"));
    return pid.open(QIODevice::ReadOnly) ? QString::fromLatin1(pid.readAll().trimmed()) : QString();
}

static QString stampOf(TLogon& l)
{
    return l.scalar(QStringLiteral("SELECT CAST(MON$CREATION_DATE AS VARCHAR(30)) FROM MON$DATABASE")).toString();
}

// The database's path on the server, closed to every attachment by its administrator, or
// open again.
static bool administrator(const QString& database, bool shut)
{
    QStringList args = shut ? QStringList{QStringLiteral("-shut"), QStringLiteral("full"), QStringLiteral("-force"),
                                          QStringLiteral("0")}
                            : QStringList{QStringLiteral("-online")};
    args << QStringLiteral("-user") << QStringLiteral("SYSDBA") << QStringLiteral("-password")
         << QStringLiteral("plumbgate") << database;
    QProcess gfix;
    gfix.start(QStringLiteral("gfix"), args);
    return gfix.waitForFinished(60000) && gfix.exitStatus() == QProcess::NormalExit && gfix.exitCode() == 0;
}

Seen RestoreExplorer::see()
{
    Seen s;
    try {
        const dbcopy::Header h = dbcopy::header(direct);
        s.created = h.created;
        s.mode = int(h.mode);
        s.forcedWrites = h.forcedWrites ? 1 : 0;
    } catch (const DbError& e) {
        s.reached = !dbcopy::linkDropped(e);
        s.why = S("cabeçalho: ") + dbcopy::engineWords(e);
    }
    try {
        auto l = attachStation(direct);
        s.stamp = stampOf(*l);
        s.customer78 = count(*l, "SELECT COUNT(*) FROM CLIENTES WHERE CODIGO = 78");
        s.ledger = count(*l, "SELECT COUNT(*) FROM ESTFIC");
        s.read = true;
    } catch (const DbError& e) {
        s.why += (s.why.isEmpty() ? S("") : S("; ")) + S("leitura: ") + dbcopy::engineWords(e);
        s.damaged = dbcopy::damaged(e);
    }
    return s;
}

// The database once the server's conditions of the moment are over (a minute at most),
// and read once the server answers: a reading that fails where the database is open says
// nothing of it, and is made again for a minute at most.
Seen RestoreExplorer::seeOnceLifted()
{
    QElapsedTimer waited;
    waited.start();
    while (m_conditions > 0 && waited.elapsed() < 60000)
        QThread::msleep(100);
    Seen s = see();
    QElapsedTimer reading;
    reading.start();
    while (s.unread() && reading.elapsed() < 60000) {
        QThread::msleep(1000);
        s = see();
    }
    return s;
}

Report RestoreExplorer::install(const std::string& who, const QString& database, const QString& root,
                                const QString& copyFile, const QStringList& extra)
{
    Report r;
    r.who = who;
    r.before = see();
    r.began = now();
    QProcess installer;
    installer.setProcessEnvironment(stationEnvironment(root));
    installer.setProcessChannelMode(QProcess::MergedChannels);
    installer.start(S(SABREL22_INSTALLER), QStringList{S("--restaurar-copia"), copyFile, database} + extra);
    // read as it says it: a restore typed before the first one was cut may take it up
    // only after, and says so as it does
    QByteArray said;
    for (const QDeadlineTimer working(900000); installer.state() != QProcess::NotRunning;) {
        installer.waitForReadyRead(200);
        said += installer.readAll();
        if (r.retookAt == 0 && QString::fromUtf8(said).contains(kRetakes))
            r.retookAt = now();
        if (working.hasExpired()) {
            killNow(installer);
            installer.waitForFinished();
            violation("o instalador ainda trabalhava depois de 15 minutos", who);
            break;
        }
    }
    installer.waitForFinished();
    r.ended = now();
    r.code = installer.exitStatus() == QProcess::NormalExit ? installer.exitCode() : -1;
    said += installer.readAll();
    r.text = QString::fromUtf8(said).trimmed();
    if (r.retookAt == 0 && r.text.contains(kRetakes))
        r.retookAt = r.ended;
    r.reported = true;
    r.reportWhole = r.code != -1;
    r.after = seeOnceLifted();
    r.seenAt = now();
    return r;
}

// A command a report printed, typed at the other station as printed.
Report RestoreExplorer::typedAsPrinted(const std::string& who, const QString& command)
{
    Report r;
    r.who = who;
    r.before = see();
    r.began = now();
    const Typed t = typed(m_other.root(), command);
    r.ended = now();
    r.code = t.code;
    r.text = t.output.trimmed();
    r.reported = true;
    r.reportWhole = r.code != -1;
    r.after = seeOnceLifted();
    r.seenAt = now();
    return r;
}

bool RestoreExplorer::signalFirst(int sig)
{
    std::lock_guard<std::mutex> hold(m_firstGuard);
    if (m_firstPid <= 0)
        return false;
    if (sig == SIGKILL) {
        m_firstKilled = true;
        broken();
    }
    return ::kill(pid_t(m_firstPid), sig) == 0;
}

void RestoreExplorer::strike(size_t i)
{
    const Fault& f = m_schedule.faults[i];
    if (f.delayMs == 0)
        applyFault(i);
    else
        meanwhile([this, i, ms = f.delayMs] {
            QThread::msleep(ulong(ms));
            applyFault(i);
        });
}

void RestoreExplorer::applyFault(size_t i)
{
    const Fault f = m_schedule.faults[i];
    switch (f.kind) {
    case Kind::KillInstaller:
        if (signalFirst(SIGKILL))
            applied(i);
        return;
    case Kind::Frozen:
        if (signalFirst(SIGSTOP)) {
            applied(i);
            meanwhile([this, i] { frozenFor(i); });
        }
        return;
    case Kind::KillServer:
        if (m_serverAway.exchange(true))
            return;
        ++m_conditions;
        broken();
        TestServer::command("kill");
        applied(i);
        meanwhile([this, ms = f.lastsMs % 5000] {
            QThread::msleep(ulong(ms));
            TestServer::command("start");
            m_serverAway = false;
            --m_conditions;
        });
        return;
    case Kind::FileLimit:
    case Kind::Memory: {
        std::unique_ptr<ServerLimit>& limit = f.kind == Kind::FileLimit ? m_files : m_memory;
        {
            std::lock_guard<std::mutex> hold(m_guard);
            if (limit)
                return;   // one of a kind in a schedule: a second does nothing
            limit = std::make_unique<ServerLimit>(f.kind == Kind::FileLimit ? RLIMIT_NOFILE : RLIMIT_AS);
            if (!limit->known())
                return;
            limit->tighten(f.kind == Kind::FileLimit ? 1 : 4);
            m_applied[i] = true;
            ++m_conditions;
        }
        meanwhile([this, &limit, ms = f.lastsMs] {
            QThread::msleep(ulong(ms));
            std::lock_guard<std::mutex> hold(m_guard);
            if (limit)
                limit->lift();
            --m_conditions;
        });
        return;
    }
    case Kind::LinkDrop: {
        broken();   // (it may fall at once)
        const int arming = m_relay->arm(f.replyLost ? ConnectionRelay::Cut::ReplyLost : ConnectionRelay::Cut::RequestLost,
                                        ConnectionRelay::Which::Newest);
        std::lock_guard<std::mutex> hold(m_guard);
        m_armings[i] = arming;   // applied where it fell
        return;
    }
    case Kind::LinkDown: {
        const int hits = m_relay->downHits();
        broken();
        m_relay->downFor(f.lastsMs);
        meanwhile([this, i, hits, ms = f.lastsMs] {
            QThread::msleep(ulong(ms));
            if (m_relay->downHits() > hits)
                applied(i);
        });
        return;
    }
    case Kind::LinkSilent:
        m_relay->silentFor(f.lastsMs);
        meanwhile([this] { silentFor(); });
        return;
    case Kind::AdminShutdown: {
        QString created;
        try {
            created = dbcopy::header(direct).created;
        } catch (const DbError&) {
            return;   // nothing the administrator could shut there
        }
        ++m_conditions;
        if (!administrator(direct, true)) {
            --m_conditions;
            return;
        }
        applied(i);
        meanwhile([this, created, ms = f.lastsMs] {
            QThread::msleep(ulong(ms));
            // the administrator opens again the database they closed, where it is still
            // theirs and closed
            try {
                const dbcopy::Header h = dbcopy::header(direct);
                if (h.created == created && h.fullShutdown())
                    administrator(direct, false);
            } catch (const DbError&) {
            }
            --m_conditions;
        });
        return;
    }
    case Kind::SecondInstaller:
        applied(i);
        meanwhile([this] {
            // the same database, typed with the other spelling of the server
            Report r = install("segunda estação", TestServer::otherSpelling() + QLatin1Char(':') + path, m_other.root(),
                               copy);
            std::lock_guard<std::mutex> hold(m_guard);
            m_reports.push_back(r);
        });
        return;
    case Kind::Station:
    case Kind::StationWriting:
        meanwhile([this, i, f] {
            std::unique_ptr<TLogon> l;
            QString stamp;
            QElapsedTimer clock;
            clock.start();
            while (clock.elapsed() < f.lastsMs && !m_stopStations) {
                try {
                    if (!l) {
                        l = attachStation(direct);
                        stamp = stampOf(*l);
                        applied(i);
                    }
                    if (f.kind == Kind::StationWriting) {
                        const int code = m_nextCode++;
                        l->run(S("INSERT INTO CLIENTES (CODIGO, NOME) VALUES (?, 'ESTACAO')"), {code});
                        {
                            std::lock_guard<std::mutex> hold(m_guard);
                            m_stationRows.push_back({code, stamp});
                        }
                        if (f.comesAndGoes)
                            l.reset();
                    }
                } catch (const DbError&) {
                    l.reset();   // turned away, or the database closed under it: it tries again
                }
                QThread::msleep(200);
            }
        });
        return;
    }
}

// The first restore frozen (its station hung): past the takeover time another station
// types the restore, and the person there, told the first is silent, either wakes it, or
// switches its station off and types the command the refusal printed. A restore typed
// there that goes on for a minute is left to go on, and the frozen station is woken.
void RestoreExplorer::frozenFor(size_t i)
{
    QThread::msleep(kTakeoverMs);
    const auto probe = std::make_shared<Report>();
    const auto over = std::make_shared<std::atomic<bool>>(false);
    meanwhile([this, probe, over] {
        *probe = install("estação ao lado da restauração parada", TestServer::otherSpelling() + QLatin1Char(':') + path,
                         m_other.root(), copy);
        probe->probe = true;
        {
            std::lock_guard<std::mutex> hold(m_guard);
            m_reports.push_back(*probe);
        }
        *over = true;
    });
    QElapsedTimer waited;
    waited.start();
    while (!*over && waited.elapsed() < 60000)
        QThread::msleep(100);
    QString command;
    if (*over)
        for (const QString& line : probe->text.split(QLatin1Char('\n')))
            if (line.contains(S("--assumir-restauracao")))
                command = line.trimmed();
    if (m_schedule.faults[i].wake || command.isEmpty()) {
        signalFirst(SIGCONT);
        return;
    }
    signalFirst(SIGKILL);
    const Report r = typedAsPrinted("a restauração parada assumida", command);
    std::lock_guard<std::mutex> hold(m_guard);
    m_reports.push_back(r);
}

// The first restore's link silent past the takeover time: another station types the
// restore meanwhile (the first is still attached: it must be refused).
void RestoreExplorer::silentFor()
{
    QThread::msleep(kTakeoverMs);
    Report probe = install("estação ao lado da ligação muda", TestServer::otherSpelling() + QLatin1Char(':') + path,
                           m_other.root(), copy);
    probe.probe = true;
    std::lock_guard<std::mutex> hold(m_guard);
    m_reports.push_back(probe);
}

// Whether the server can be reached now: its port taken, and (asked every few seconds) a
// station answered.
bool RestoreExplorer::serverHeard()
{
    if (m_serverAway)
        return true;
    if (!TestServer::listening())
        return false;
    if (!m_asked.isValid() || m_asked.elapsed() > 3000) {
        m_answered = TestServer::answers(5);
        m_asked.restart();
    }
    return m_answered;
}

// A Firebird 3 server that met its open-file limit may stop listening for good, or keep
// its port and answer nothing more, and go on running (and leave a client's request
// waiting for ever): it is started again, as a person at the server would once the
// stations could no longer reach it.
void RestoreExplorer::reviveIfDeaf(QElapsedTimer& deaf)
{
    if (serverHeard())
        deaf.invalidate();
    else if (!deaf.isValid())
        deaf.start();
    else if (deaf.elapsed() > 5000 && !m_serverAway.exchange(true)) {
        broken();
        TestServer::command("kill");
        TestServer::command("start");
        m_serverAway = false;
        m_asked.invalidate();
        deaf.invalidate();
    }
}

void RestoreExplorer::liftEverything()
{
    m_stopStations = true;
    // a station's request to a server that stopped listening waits until it is started again
    for (QElapsedTimer deaf; m_running > 0; QThread::msleep(200))
        reviveIfDeaf(deaf);
    // a thread joined may have started another meanwhile
    for (;;) {
        std::vector<std::jthread> threads;
        {
            std::lock_guard<std::mutex> hold(m_threadsGuard);
            threads.swap(m_faults);
        }
        if (threads.empty())
            break;
        for (std::jthread& t : threads)
            if (t.joinable())
                t.join();
    }
    m_files.reset();
    m_memory.reset();
    if (m_serverAway || !TestServer::answers()) {
        TestServer::command("kill");
        TestServer::command("start");
        m_serverAway = false;
    }
    m_asked.invalidate();
}

// What a report says is so when it ends.
void RestoreExplorer::judge(const Report& r, const Era& era, bool firstFoundOriginal)
{
    const std::string said = r.who + " disse:\n" + r.text.toStdString()
                             + (r.afterReport.isEmpty() ? "" : "\ndepois do relato: " + r.afterReport.toStdString())
                             + "\nantes: " + r.before.text() + "\ndepois: " + r.after.text();
    if (r.killed && !r.reportWhole)
        return;   // a power cut says nothing (one after the report: what was said is judged)
    if (!r.killed && r.code == -1) {
        violation("a restauração caiu (não foi morta pelo explorador)", said);
        return;
    }
    if (!r.reported) {
        violation("a restauração terminou sem relato", said);
        return;
    }
    const bool done = r.text.contains(S("Cópia restaurada"));
    if (!r.killed && done != (r.code == 0))
        violation("o relato não condiz com a saída do instalador", std::to_string(r.code) + ": " + said);
    judgeTakeover(r);
    // every copy the report says is kept, left, or no longer needed is there
    static const QRegularExpression file(QStringLiteral("(?:^|\\s)(/[^\\s,'()]+\\.fbk)"));
    for (const QString& line : r.text.split(QLatin1Char('\n'))) {
        if (!line.contains(S("guardado em")) && !line.contains(S("não é mais necessária"))
            && !line.contains(S("pode estar incompleta")) && !line.contains(S("--restaurar-copia")))
            continue;
        for (auto it = file.globalMatch(line); it.hasNext();) {
            const QString named = it.next().captured(1);
            if (!QFileInfo::exists(named))
                violation("o relato nomeia um arquivo que não existe", named.toStdString() + ": " + said);
        }
    }
    // A restore another station took up, or one that found another at work, says nothing
    // of the database (the other does, and is judged) but that it changed nothing more.
    // (a holder at work, or one the server lists that gives no sign of life: the refusal
    // then gives the command that takes it over)
    const bool held = r.text.contains(S("em andamento")) || r.text.contains(S("--assumir-restauracao"));
    if (r.text.contains(S("A restauração foi retomada")) || held) {
        if (done)
            violation("'Cópia restaurada' de uma restauração que outra estação assumiu ou que achou outra em "
                      "andamento", said);
        if (held && !r.text.contains(S("Nada foi alterado")))
            violation("a recusa por outra restauração em andamento não diz 'Nada foi alterado'", said);
        // a holder silent past the takeover time, still attached: the refusal gives the
        // command that takes it over, for a person who made sure its station is off
        if (held && r.probe && r.text.contains(m_station.root())
            && !(r.text.contains(S("--assumir-restauracao")) && r.text.endsWith(S("Nada foi alterado."))))
            violation("a recusa por uma restauração calada há mais que o tempo de assumi-la não dá o comando que a "
                      "assume", said);
        return;
    }
    // What the database then is, where no other restore ran between the report's end and
    // that reading.
    bool alone = true;
    for (const Report& o : m_told)
        alone = alone && (&o == &r || o.ended <= r.ended || o.began >= r.seenAt);
    {
        std::lock_guard<std::mutex> hold(m_guard);
        for (const Report& o : m_reports)
            alone = alone && (o.began == r.began || o.ended <= r.ended || o.began >= r.seenAt);
    }
    if (done) {
        if (m_damaged && era.copy == copy)
            violation("a cópia foi posta sobre um banco danificado", said);
        if (alone
            && !(r.after.read && r.after.mode == 0 && r.after.forcedWrites == 1 && r.after.customer78 == era.copy78
                 && r.after.ledger == kLedgerRows && r.after.created != era.created))
            violation("'Cópia restaurada' sem a cópia aberta no lugar do banco", said);
    }
    // (a server never reached was asked nothing; one away as the restore ended is looked
    // at once it is back)
    if (alone && r.text.contains(S("Nada foi alterado")) && !r.text.contains(S("não pôde ser alcançado"))
        && (firstFoundOriginal || r.before.reached)) {
        Seen original;
        original.created = era.created;
        original.mode = 0;
        original.forcedWrites = 1;
        const Seen& found = firstFoundOriginal ? original : r.before;
        const Seen after = r.after.reached ? r.after : see();
        if (after.created != found.created || after.forcedWrites != found.forcedWrites
            || (found.mode == 0 && after.mode != 0))
            violation("'Nada foi alterado' com o banco mudado", said);
    }
    // never stuck: closed only where the report says so, and what to do
    if (alone && r.after.mode != 0 && r.after.mode != -1 && !done
        && !(r.text.contains(S("fechado às estações")) && r.text.contains(S("restaur"))))
        violation("o banco ficou fechado às estações sem um relato que o diga", said);
}

// A record is taken up only from a holder the server no longer lists: while the first
// restore was still running (frozen, or behind a silent link) and nothing had taken its
// attachment away, no restore may take its record over.
void RestoreExplorer::judgeTakeover(const Report& r)
{
    if (!r.text.contains(kRetakes) || r.who == "primeira restauração")
        return;
    // (a restore takes up a record as it says so; one typed as a command, as it began)
    const qint64 took = r.retookAt > 0 ? r.retookAt : r.began;
    std::cout << "  retomada: " << r.who << " aos " << took << " ms (a primeira "
              << (m_break == std::numeric_limits<qint64>::max() ? std::string("nunca cortada")
                                                                 : "cortada aos " + std::to_string(m_break) + " ms")
              << ")" << std::endl;
    if (took < m_break && took < m_firstEnded && serverPid() == m_serverPid)
        violation("uma restauração assumiu a da primeira estação, que continuava ligada ao servidor",
                  r.who + ":\n" + r.text.toStdString());
}

// Whether the database holds customer 78 (where asked) and every row of `rows`.
bool RestoreExplorer::holds(const QString& database, const std::vector<int>& rows, bool withCustomer78,
                            std::string* missing)
{
    try {
        auto l = attachStation(database);
        if (withCustomer78 && count(*l, "SELECT COUNT(*) FROM CLIENTES WHERE CODIGO = 78") != 1) {
            *missing = "cliente 78";
            return false;
        }
        for (const int code : rows)
            if (integerOf(l->scalar(S("SELECT COUNT(*) FROM CLIENTES WHERE CODIGO = ?"), {code})) != 1) {
                *missing = "cliente " + std::to_string(code) + " da estação";
                return false;
            }
        return true;
    } catch (const DbError& e) {
        *missing = e.message().toStdString();
        return false;
    }
}

// A kept copy restored under a new name to be read; empty, with why, where it cannot be.
QString RestoreExplorer::readable(const QString& kept, std::string* why)
{
    if (kept.isEmpty() || !QFileInfo::exists(kept)) {
        *why = "não existe";
        return QString();
    }
    const QString aside = TestServer::address() + QLatin1Char(':') + TestServer::newPath(S("explorador-lido"));
    try {
        dbcopy::restore(kept, aside, false);
        return aside;
    } catch (const DbError& e) {
        *why = e.message().toStdString();
        return QString();
    }
}

// Every row a station committed in the database of `era` (and customer 78, where asked)
// is at the name, where that database still is, or in the file the last report names as
// the database as it was.
void RestoreExplorer::nothingLost(const Era& era, const Report& last, bool withCustomer78)
{
    std::vector<int> rows;
    {
        std::lock_guard<std::mutex> hold(m_guard);
        for (const auto& [code, stamp] : m_stationRows)
            if (stamp == era.stamp)
                rows.push_back(code);
    }
    std::string missing;
    QString created;
    try {
        created = dbcopy::header(direct).created;
    } catch (const DbError&) {
    }
    if (created == era.created) {
        if (m_damaged && era.copy == copy)
            return;   // the damaged database itself, left for repair
        if (!holds(direct, rows, withCustomer78, &missing))
            violation(era.lost + ": o banco como estava está no lugar, sem o que a estação gravou", missing);
        return;
    }
    const QString kept = keptIn(last.text);
    std::string why;
    const QString aside = readable(kept, &why);
    if (aside.isEmpty())
        violation(era.lost + ": o banco não está no lugar, e o arquivo que o último relato nomeia como o banco como "
                  "estava não pôde ser lido",
                  kept.toStdString() + ": " + why + "\n" + last.text.toStdString());
    else if (!holds(aside, rows, withCustomer78, &missing))
        violation(era.lost + ": o arquivo nomeado como o banco como estava não tem tudo", kept.toStdString() + ": " + missing);
}

// A row a station committed in a database neither sequence began with (one a restore
// made, that a station worked in) is at the name, or in a file some report names as kept.
void RestoreExplorer::nothingLostElsewhere()
{
    std::map<QString, std::vector<int>> others;
    {
        std::lock_guard<std::mutex> hold(m_guard);
        for (const auto& [code, stamp] : m_stationRows)
            others[stamp].push_back(code);
    }
    QStringList named;
    static const QRegularExpression kept(QStringLiteral("guardado em (/[^\\s,'()]+\\.fbk)"));
    for (const Report& r : m_told)
        for (auto it = kept.globalMatch(r.text); it.hasNext();)
            named << it.next().captured(1);
    named.removeDuplicates();
    std::map<QString, QString> read;   // kept file: where it was restored to be read
    for (const auto& [stamp, rows] : others) {
        if (stamp == m_era.stamp || stamp == m_later)
            continue;   // judged with the sequences
        std::string missing;
        bool somewhere = holds(direct, rows, false, &missing);
        for (const QString& file : named) {
            if (somewhere)
                break;
            if (!read.count(file)) {
                std::string why;
                read[file] = readable(file, &why);
            }
            somewhere = !read[file].isEmpty() && holds(read[file], rows, false, &missing);
        }
        if (!somewhere)
            violation("perdido: o que uma estação gravou num banco que uma restauração fez não está no lugar nem em "
                      "arquivo algum que um relato nomeie",
                      std::to_string(rows.size()) + " linhas no banco criado em " + stamp.toStdString());
    }
}

// After a restore that ended done, its record is gone from beside the database (or the
// restore said it stayed).
void RestoreExplorer::recordGone(const Report& last)
{
    const QFileInfo db(path);
    const QString record = db.absolutePath() + QLatin1Char('/') + db.completeBaseName() + S("-restauracao.fdb");
    if (QFileInfo::exists(record) && !last.text.contains(S("-restauracao.fdb"))
        && !last.afterReport.contains(S("-restauracao.fdb")) && !last.text.contains(S("registro da restauração"))
        && !last.afterReport.contains(S("registro da restauração")))
        violation("o registro da restauração ficou depois de ela terminar feita, sem que ela o dissesse",
                  record.toStdString() + " (" + last.who + ")");
}

// A station sells in the database at the name: `sales` rows committed.
void RestoreExplorer::stationSells(const Era& era, int sales)
{
    try {
        auto l = attachStation(direct);
        const QString stamp = stampOf(*l);
        if (stamp != era.stamp)
            violation("o banco mudou debaixo da estação que vendia", stamp.toStdString());
        for (int i = 0; i < sales; ++i) {
            const int code = m_nextCode++;
            l->run(S("INSERT INTO CLIENTES (CODIGO, NOME) VALUES (?, 'VENDA')"), {code});
            std::lock_guard<std::mutex> hold(m_guard);
            m_stationRows.push_back({code, stamp});
        }
    } catch (const DbError& e) {
        violation("a estação não vendeu no banco que a cópia restaurada deixou", e.message().toStdString());
    }
}

std::vector<Instant> RestoreExplorer::plainRequests()
{
    makeDatabase("explorador-sem-faltas", kLedgerRows);
    ConnectionRelay relay;
    QProcess step;
    step.setProcessEnvironment(stationEnvironment(m_station.root()));
    step.start(S(SABREL22_RESTORE_STEP), {copy, relay.databaseName(path)});
    Requests named;
    std::vector<Instant> requests;
    bool done = false;
    while (step.waitForReadyRead(120000) || step.canReadLine()) {
        while (step.canReadLine()) {
            const QString line = QString::fromUtf8(step.readLine()).trimmed();
            if (line.startsWith(S("@relato ")))
                done = line == S("@relato 1");
            if (!line.startsWith(S("@passo ")))
                continue;
            requests.push_back(named.next(line.section(QLatin1Char(' '), 1, 1), line.section(QLatin1Char(' '), 2), path));
            step.write("\n");
            step.waitForBytesWritten();
        }
        if (step.state() == QProcess::NotRunning && !step.canReadLine())
            break;
    }
    step.waitForFinished();
    if (!done)
        ADD_FAILURE() << "a restauração sem faltas não terminou feita";
    return requests;
}

std::vector<std::pair<std::string, std::string>> RestoreExplorer::run(const Schedule& s)
{
    m_schedule = s;
    m_violations.clear();
    m_stationRows.clear();
    m_reports.clear();
    m_told.clear();
    m_struck.clear();
    m_applied.assign(s.faults.size(), false);
    m_armings.assign(s.faults.size(), 0);
    m_stopStations = false;
    m_break = std::numeric_limits<qint64>::max();
    m_firstEnded = std::numeric_limits<qint64>::max();
    m_firstKilled = false;
    m_later.clear();
    m_clock.start();
    makeDatabase("explorador", kLedgerRows);
    {
        const QFileInfo db(path);
        m_copy2 = dbcopy::backup(direct, db.absolutePath() + QLatin1Char('/') + db.completeBaseName() + S("-copia2.fbk"));
    }
    m_damaged = s.damaged && damageCustomer(direct, path, 79);
    if (s.damaged && !m_damaged)
        std::cout << "(o registro não pôde ser danificado aqui)" << std::endl;
    m_era = {copy, 0, dbcopy::header(direct).created, see().stamp, "perdido"};
    m_serverPid = serverPid();
    m_relay = std::make_unique<ConnectionRelay>();

    // The first restore, held at each request for the faults of its instant.
    Report first;
    first.who = "primeira restauração";
    first.before = see();
    m_first = std::make_unique<QProcess>();
    m_first->setProcessEnvironment(stationEnvironment(m_station.root()));
    m_first->start(S(SABREL22_RESTORE_STEP), {copy, m_relay->databaseName(path)});
    {
        std::lock_guard<std::mutex> hold(m_firstGuard);
        m_firstPid = m_first->processId();
    }
    QByteArray out, afterReport;
    Requests named;
    enum { Before, In, After } report = Before;
    QElapsedTimer deaf;   // since the server stopped answering at its port
    qint64 reportedAt = 0;   // its whole report out: the restore is finished, whatever it does after
    while (now() < 900000) {
        if (!m_first->canReadLine() && !m_first->waitForReadyRead(200)) {
            if (m_first->state() == QProcess::NotRunning && !m_first->canReadLine())
                break;
            reviveIfDeaf(deaf);
            continue;
        }
        const QByteArray line = m_first->readLine();
        if (line.startsWith("@relato ")) {
            report = In;
            first.reported = true;
            continue;
        }
        if (line.startsWith("@fim-do-relato")) {
            report = After;
            first.reportWhole = true;
            reportedAt = now();
            continue;
        }
        if (!line.startsWith("@passo ")) {
            if (report == In)
                out += line;
            else if (report == After)
                afterReport += line;
            continue;
        }
        const QString text = QString::fromUtf8(line).trimmed();
        const Instant at = named.next(text.section(QLatin1Char(' '), 1, 1), text.section(QLatin1Char(' '), 2), path);
        // the report is out before the record goes: a restore cut between the two would
        // name the database as it was nowhere
        if (at.step == "registro-fim" && report == Before && at.nth == 0)
            violation("o registro da restauração termina antes do relato", text.toStdString());
        for (size_t i = 0; i < s.faults.size(); ++i)
            if (s.faults[i].at == at)
                strike(i);
        m_first->write("\n");
        m_first->waitForBytesWritten();
    }
    if (m_first->state() != QProcess::NotRunning) {
        signalFirst(SIGKILL);
        violation("a primeira restauração ainda trabalhava depois de 15 minutos", "");
    }
    m_first->waitForFinished();
    {
        std::lock_guard<std::mutex> hold(m_firstGuard);
        m_firstPid = 0;
        m_firstEnded = now();
        first.killed = m_firstKilled;
    }
    first.ended = first.reportWhole ? reportedAt : now();
    first.code = m_first->exitStatus() == QProcess::NormalExit ? m_first->exitCode() : -1;
    first.text = QString::fromUtf8(out).trimmed();
    first.afterReport = QString::fromUtf8(afterReport).trimmed();
    first.after = seeOnceLifted();
    first.seenAt = now();
    m_first.reset();
    liftEverything();
    for (size_t i = 0; i < s.faults.size(); ++i) {
        if (s.faults[i].kind == Kind::LinkDrop && m_relay->fell(m_armings[i]))
            m_applied[i] = true;
        if (s.faults[i].kind == Kind::LinkSilent && m_relay->heldSomething())
            m_applied[i] = true;
        if (m_applied[i])
            m_struck.push_back(s.faults[i].text());
    }
    m_relay.reset();
    m_told.push_back(first);
    m_told.insert(m_told.end(), m_reports.begin(), m_reports.end());
    for (const Report& r : m_told)
        judge(r, m_era, &r == &m_told.front());

    // Once the faults stop, the restore typed again until it ends (unless one of the
    // restores so far ended it: typed again after that, a restore is a new one).
    // The first one done ends it: a second station's restore that began once the first
    // was done is a new one, over the copy the first put back (the data as the first
    // restore found it is in the file the first one names).
    // (a restore killed once its whole report was out told the person what it did)
    const auto isDone = [](const Report& r) {
        return r.text.contains(S("Cópia restaurada")) && (!r.killed || r.reportWhole);
    };
    Report last = first;
    for (const Report& r : m_told)
        if (isDone(r) && (!isDone(last) || r.ended < last.ended))
            last = r;
    for (int again = 1; again <= 3 && !isDone(last); ++again) {
        last = install("restauração digitada de novo (" + std::to_string(again) + ")", direct, m_station.root(), copy);
        m_told.push_back(last);
        judge(last, m_era, false);
        if (m_damaged && last.text.contains(S("Nada foi alterado")))
            break;
    }
    if (!isDone(last) && !m_damaged)
        violation("a restauração digitada de novo não terminou", last.text.toStdString());
    nothingLost(m_era, last, true);
    // the last restore to end ended done: its record is gone (unless it was killed
    // between its report and its record's end: the next restore then ends the record)
    const Report* latest = &m_told.front();
    for (const Report& r : m_told)
        if (r.ended > latest->ended)
            latest = &r;
    if (isDone(*latest) && !latest->killed)
        recordGone(*latest);

    if (isDone(last)) {
        // A station sells in the copy put back; then the other copy is put back over it,
        // and the sales are kept.
        const Seen atName = see();
        const Era later{m_copy2, 1, atName.created, atName.stamp, "vendas perdidas por uma restauração posterior"};
        m_later = later.stamp;
        stationSells(later, 5);
        Report again;
        for (int n = 1; n <= 3 && !isDone(again); ++n) {
            again = install("restauração de outra cópia (" + std::to_string(n) + ")", direct, m_station.root(), m_copy2);
            m_told.push_back(again);
            judge(again, later, false);
        }
        if (!isDone(again))
            violation("a restauração de outra cópia, depois de 'Cópia restaurada', não terminou",
                      again.text.toStdString());
        else
            recordGone(again);
        nothingLost(later, again, false);
    }
    nothingLostElsewhere();

    if (m_damaged && !isDone(last)) {
        // the way out the report prints: the copy under a new name, typed as printed
        QString command;
        for (const QString& line : last.text.split(QLatin1Char('\n')))
            if (line.contains(S("--restaurar-copia")) && line.contains(S("-da-copia-")))
                command = line.trimmed();
        const Typed t = typed(m_station.root(), command);
        if (command.isEmpty() || t.code != 0)
            violation("o caminho que o relato do banco danificado dá não restaurou a cópia",
                      last.text.toStdString() + "\n" + t.output.toStdString());
        if (dbcopy::header(direct).created != m_era.created)
            violation("o banco danificado não ficou no seu lugar", "");
    }
    return m_violations;
}

namespace {

std::vector<quint32> seedsToRun()
{
    if (!qEnvironmentVariableIsEmpty("SABREL22_EXPLORAR_SEMENTE")) {
        std::vector<quint32> seeds;   // one, or several: "12,345"
        for (const QString& seed : qEnvironmentVariable("SABREL22_EXPLORAR_SEMENTE").split(QLatin1Char(',')))
            seeds.push_back(seed.trimmed().toUInt());
        return seeds;
    }
    const int many = qEnvironmentVariableIntValue("SABREL22_EXPLORAR");
    if (many <= 0)
        return {std::begin(kSeeds), std::end(kSeeds)};
    const quint32 from = quint32(qEnvironmentVariableIntValue("SABREL22_EXPLORAR_DESDE"));
    std::vector<quint32> seeds;
    for (int i = 0; i < many; ++i)
        seeds.push_back(from + quint32(i));
    return seeds;
}

} // namespace

TEST_F(RestoreExplorer, NothingLostToldAsItIsNeverStuck)
{
    int schedules = 0, failed = 0;
    QElapsedTimer clock;
    clock.start();
    // (SABREL22_EXPLORAR_PEDIDOS: the requests as a run printed them, for a program whose
    // requests differ, as one with a fault planted, to draw the same instants from)
    std::vector<Instant> requests;
    if (const QString given = qEnvironmentVariable("SABREL22_EXPLORAR_PEDIDOS"); !given.isEmpty()) {
        for (const QString& name : given.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            requests.push_back({name.section(QLatin1Char('/'), 0, 0).toStdString(),
                                name.section(QLatin1Char('/'), 1).section(QLatin1Char('#'), 0, 0).toStdString(),
                                name.section(QLatin1Char('#'), 1).toInt()});
    } else {
        requests = plainRequests();
    }
    ASSERT_FALSE(requests.empty());
    std::cout << "pedidos de uma restauração sem faltas (" << requests.size() << "):";
    for (const Instant& i : requests)
        std::cout << " " << i.name();
    std::cout << std::endl;
    // (SABREL22_EXPLORAR_SORTEIO: the schedules drawn, none run, to choose seeds by)
    const bool onlyDrawn = qEnvironmentVariableIsSet("SABREL22_EXPLORAR_SORTEIO");
    for (const quint32 seed : seedsToRun()) {
        const Schedule s = draw(seed, requests);
        std::cout << "roteiro " << s.text() << std::endl;
        if (onlyDrawn)
            continue;
        const auto found = run(s);
        ++schedules;
        if (!found.empty())
            ++failed;
        for (const auto& [kind, seen] : found) {
            std::cout << "  violação: " << kind << std::endl;
            ADD_FAILURE() << s.text() << "\n" << kind << ":\n" << seen;
        }
        std::cout << "  aplicadas:";
        for (const std::string& f : m_struck)
            std::cout << " " << f;
        std::cout << (m_struck.empty() ? " nenhuma" : "") << std::endl;
        if (!found.empty() || qEnvironmentVariableIsSet("SABREL22_EXPLORAR_RELATOS"))
            for (const Report& r : m_told)
                std::cout << "--- " << r.who << " (" << r.code << (r.killed ? ", morta pelo explorador" : "") << "):\n"
                          << r.text.toStdString()
                          << (r.afterReport.isEmpty() ? "" : "\n(depois do relato) " + r.afterReport.toStdString())
                          << std::endl;
        std::cout << (found.empty() ? "  ok" : "  VIOLAÇÕES: " + std::to_string(found.size())) << " (semente " << seed
                  << ", " << clock.elapsed() / 1000 << " s)" << std::endl;
    }
    std::cout << "roteiros: " << schedules << ", com violações: " << failed << ", em " << clock.elapsed() / 1000 << " s"
              << std::endl;
}
