// An explorer of the way back on a real server: the copy put back while a seeded random
// schedule of faults strikes at the instants its requests go to the engine, and between
// them: the installer killed or frozen, the server killed and started again, the server
// at its open-file limit or short of memory for a while, the link cut, down or silent,
// the database shut down by its administrator, another station's restore typed
// meanwhile (its station switched off or hung a while, the copy it types sometimes
// another), a station at work in the database, a damaged record, a database whose header
// says another Firebird's on-disk structure, the database a put-back made damaged on the
// disk before the restore reads it (a station may have sold in it first, the engine
// having opened it to the stations as the put-back's reply was lost with its link). The
// faults strike every restore of a schedule: the first, those typed again while the
// faults go on, and the later one; between restores a technician may put a copy back by
// hand at the database's name. Once the faults stop, the restore is typed again until it
// ends (or says the database at the name is damaged); then a station sells in the
// database the copy made, and another copy (made at the start) is put back over it. A
// schedule may also change the restaurant's name and make a copy then, that differs from
// the other copy by that row alone. Four things hold after every schedule:
// - nothing lost: the restaurant's data as the first restore found it (customers 77 and
//   78, written after the copies, and every row a station committed in that database) is
//   at the database's name, or in the file the last report names as the database as it
//   was (restored under a new name to be read), or, where a restore killed before its
//   whole report was out had passed its report's gate, in the copy it kept, which the
//   next report names as an earlier restore's; a row a station committed in any other
//   database is at the name or in a file some report names as kept (a technician who put
//   a copy back by hand kept what was there first: that copy counts too); a database of
//   another Firebird's on-disk structure is never gone over (its file stays as it was,
//   byte for byte, and "Nada foi alterado" says so);
// - told as it is: every report, of every restore (the first, another station's, one
//   typed again, one another station took up, one still alive after another's "Cópia
//   restaurada"): "Cópia restaurada" only where a station then finds the copy it names
//   (its customer 78 and the restaurant's name), open, writing through, and the record
//   gone; "Nada foi alterado" only where the database is the one found, open where it was
//   open, its write mode kept; every file a report names is there, and a copy it calls
//   no longer needed holds nothing the database at the name lacks; a restore never
//   crashes, and never takes over a record whose holder is still attached (frozen, or
//   behind a silent link) but with the command a person types for it; the refusal a
//   silent holder meets gives that command;
// - never stuck: typed again once the faults stop, the restore ends done, or with a
//   reason a person can act on; no database is left closed to the stations without a
//   report that says so;
// - nothing a station wrote after "Cópia restaurada" is lost by a later restore: the
//   sales are at the name, or in the file the later restore names as the database as it
//   was; the later restore is a new one (the first one's report was out), and names as
//   the database as it was none that the first restore found.
// Reports are judged once the faults of their time are lifted (a file limit that
// outlived a restore says nothing of what it left), and the database read once the server
// answers (a reading that fails records why); a restore whose whole report was out is
// finished there, whatever it does after (its record's end). A holder's attachment is
// unknown from the instant something took it away (the server killed or started again,
// a link of its own cut where the cut fell) until it is seen to go on.
//
// The instants are the requests a restore makes, as a restore with no fault makes them
// on the same fixture at the start of the test (printed): each is named by its step,
// the database it is about (the database, the copy checked aside, the record, ...) and
// its occurrence, and a fault strikes the restore it was drawn for at the request of
// that name. A schedule is drawn from its seed, and the seed replays it (several:
// "1234,5678"):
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

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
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
//   7792:   the installer frozen at a write to the record, taken over with the printed
//           command and woken; a silent link and a link down; a technician's restore
//   52183:  the renamed copy; the server killed at a look, a station writing that comes and
//           goes, the server short of memory at the check; a technician's restore
//   54205:  the link down at a write to the record and cut at the put-back, a station
//           attached; a restore typed again killed at its check; the administrator's
//           shutdown at the later restore
//   14609:  the renamed copy; the installer frozen at the check and woken, the
//           administrator's shutdown, a silent link, the file limit at a retyped restore,
//           the server killed and a second station stopped at the later restore
//   60374:  the server killed at a look as the copy is put back
//   600008: a damaged record, the renamed copy; the server killed at the first look, a
//           retyped restore frozen and woken, faults at the record on two retyped restores
//   600820: the renamed copy; the installer frozen at the record, killed and taken over,
//           a second station stopped, the server killed at a retyped restore's closing
//   916294: a station writing as the database is kept (it comes a moment after the copy
//           of the database began)
//   1765476: the server killed as the copy is put back, the installer killed between its
//            report and its record's end (the later restore is a new one)
//   1000678: the installer killed once the copy is put back and read, before its report; a
//            technician's restore of another copy before the restore is typed again
//   1050893: the renamed copy; the installer frozen at the put-back's request, taken over
//            with the printed command (the renamed copy typed) and woken 14 s after it
//   1000538: a database of another Firebird's on-disk structure at the name (the kill drawn
//            at the copy's check strikes only a restore that goes on to check it)
//   1107494: the database the put-back made damaged on the disk once a station sold in it
//            twice, before the restore reads it (the server short of memory at the record)
//   1104557: the same, and the server killed after the reading, at a write to the record
constexpr quint32 kSeeds[] = {7792, 52183, 54205, 14609, 60374, 600008, 600820, 916294, 1765476, 1000678, 1050893,
                              1000538, 1107494, 1104557};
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
    OutputDamaged,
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
    case Kind::OutputDamaged: return "banco-feito-danificado";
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
    int stage = 0;   // the restore it strikes: 0 the first, 1 and 2 one typed again, 3 the later one
    Instant at;    // the request of that restore it strikes at
    int delayMs;   // after that instant (0: at it, before the request goes)
    int lastsMs;   // how long a condition, a station, a silence or a server's absence lasts
    bool replyLost = false;   // a link cut: after the request reached the server
    bool wake = false;        // a frozen installer: woken, or killed and taken over
    bool wakeAfterTake = false;   // a frozen installer taken over: woken, not killed, once the command is typed
    int wakeAfterMs = 0;          // that long after the command was typed
    bool comesAndGoes = false;   // a station writing: lets go of the database after each sale
    int second = 0;        // a second station's restore: 0 left alone, 1 its station switched off, 2 frozen a while
    int secondMs = 0;      // that long after it was typed
    bool otherCopy = false;   // a second station (or one beside a silent one) types the copy made after the update
    int sales = 0;   // what a put-back made, damaged: the rows a station sold in it first
    std::string text() const
    {
        std::ostringstream out;
        out << kindName(kind);
        if (stage)
            out << "[" << stage << "]";
        if (kind == Kind::OutputDamaged)
            return out.str() + "@a-leitura-do-que-a-restauracao-pos-no-lugar(vendas-" + std::to_string(sales) + ")";
        out << "@" << at.name();
        if (delayMs)
            out << "+" << delayMs << "ms";
        switch (kind) {
        case Kind::LinkDrop: out << (replyLost ? "(resposta)" : "(pedido)"); break;
        case Kind::Frozen:
            out << (wake            ? "(acordado)"
                    : wakeAfterTake ? "(assumido-e-acordado-" + std::to_string(wakeAfterMs) + "ms-depois)"
                                    : "(morto e assumido)");
            break;
        case Kind::KillInstaller: break;
        case Kind::SecondInstaller:
            if (second == 1)
                out << "(desligada-" << secondMs << "ms-depois)";
            else if (second == 2)
                out << "(parada-" << secondMs << "ms-depois-por-" << lastsMs << "ms)";
            break;
        default: out << "/" << lastsMs << "ms"; break;
        }
        if (kind == Kind::StationWriting && comesAndGoes)
            out << "(entra e sai)";
        if (otherCopy && (kind == Kind::SecondInstaller || kind == Kind::Frozen || kind == Kind::LinkSilent))
            out << "(outra copia)";
        return out.str();
    }
};

// A technician's restore by hand at the database's name, between two restores: what is
// there kept first (where it can be), then a copy put back over it by the server.
struct ByHand {
    int before = 0;   // 1, 2: the restore typed again of that number; 9: the station's sales after "Cópia restaurada"
    int which = 0;    // the copy: 0 the first, 1 the other, 2 the one made after the update (where there is one)
    std::string text() const
    {
        return "restauracao-a-mao(antes-de-" + (before == 9 ? std::string("vender") : "redigitar-" + std::to_string(before))
               + ",copia-" + std::to_string(which) + ")";
    }
};

struct Schedule {
    quint32 seed = 0;
    bool damaged = false;
    bool otherVersion = false;   // the database's header says another on-disk structure
    bool update = false;   // a copy written after an update of the restaurant's name
    int retypedUnderFaults = 0;   // restores typed again while faults still strike
    std::vector<Fault> faults;
    std::vector<ByHand> byHand;
    std::string text() const
    {
        std::ostringstream out;
        out << "semente " << seed << (damaged ? ", registro danificado" : "")
            << (otherVersion ? ", banco de outra versao" : "")
            << (update ? ", copia depois de mudar o nome" : "");
        if (retypedUnderFaults)
            out << ", " << retypedUnderFaults << " redigitada(s) sob faltas";
        out << ":";
        for (const Fault& f : faults)
            out << " " << f.text();
        for (const ByHand& h : byHand)
            out << " " << h.text();
        return out.str();
    }
};

Schedule draw(quint32 seed, const std::vector<Instant>& requests)
{
    std::mt19937 g(seed);
    const auto pick = [&](int n) { return int(g() % unsigned(n)); };
    const auto drawn = [&](int stage) {
        Fault f{};
        f.stage = stage;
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
        return f;
    };
    // (what a fault drew before restores typed again had faults of their own is drawn
    // first, as it was: a seed of kSeeds draws the same first restore)
    const auto more = [&](Fault& f) {
        f.wakeAfterTake = !f.wake && pick(2) == 0;
        f.wakeAfterMs = pick(15000);
        f.second = pick(3);
        f.secondMs = 100 + pick(8000);
        f.otherCopy = pick(2) == 0;
    };
    Schedule s;
    s.seed = seed;
    s.damaged = pick(8) == 0;
    const int n = 1 + pick(3);
    for (int i = 0; i < n; ++i)
        s.faults.push_back(drawn(0));
    for (Fault& f : s.faults)
        more(f);
    s.update = pick(2) == 0;
    s.retypedUnderFaults = pick(3);
    for (int stage = 1; stage <= s.retypedUnderFaults; ++stage)
        for (int i = 1 + pick(2); i > 0; --i) {
            s.faults.push_back(drawn(stage));
            more(s.faults.back());
        }
    if (pick(2) == 0)
        for (int i = 1 + pick(2); i > 0; --i) {
            s.faults.push_back(drawn(3));
            more(s.faults.back());
        }
    for (const int before : {1, 2, 9})
        if (pick(5) == 0)
            s.byHand.push_back({before, pick(3)});
    // (drawn last: the seeds of kSeeds draw what they drew before)
    s.otherVersion = !s.damaged && pick(12) == 0;
    // The database a put-back of a restore made, damaged on the disk before that restore
    // reads it (a station may have sold in it first: the engine opened it to the
    // stations), sometimes with the put-back's reply lost with its link; one schedule in
    // nine. (drawn after the rest, and none of kSeeds draws it: they draw what they drew
    // before)
    if (!s.damaged && !s.otherVersion && pick(9) == 0) {
        Fault f{};
        f.kind = Kind::OutputDamaged;
        f.stage = pick(1 + s.retypedUnderFaults);
        f.at = {"check", "banco", -1};   // no request's name: drive() strikes it at the reading
        f.sales = pick(3);
        s.faults.push_back(f);
        const auto putBack = std::find(requests.begin(), requests.end(), Instant{"restore", "banco", 0});
        if (pick(2) == 0 && putBack != requests.end()) {
            Fault cut{};
            cut.kind = Kind::LinkDrop;
            cut.stage = f.stage;
            cut.at = *putBack;
            cut.replyLost = true;
            s.faults.push_back(cut);
        }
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
    QString company;       // the restaurant's name, as its company row holds it
    std::vector<int> codes;   // the customers the explorer follows: 77, 78 and the stations'
    QString why;           // the engine's words where a look or the reading failed
    bool damaged = false;  // the reading found the database damaged
    bool held = false;     // the server had it open as its header was read (for an attachment, or its own work)
    bool lookFailed = false;   // the look at its header failed, and not for want of a database there
    // open, as its header says, and still not read (nor found damaged), or its header not
    // read for a condition of the server's (a thread it could not start, its limits): not a
    // judgement of the database
    bool unread() const { return lookFailed || (!read && !damaged && (created.isEmpty() || mode == 0)); }
    std::string text() const
    {
        std::ostringstream out;
        out << "criado '" << created.toStdString() << "' modo " << mode << " fw " << forcedWrites << " aberto "
            << held << " lido " << read
            << " cliente78 " << customer78 << " razao " << ledger << " empresa '" << company.toStdString() << "' clientes "
            << codes.size();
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

// A copy the schedule made, and what tells it from the others.
struct CopyFacts {
    QString file;
    qint64 customer78 = 0;
    QString company;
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
    QStringList keptAsItWas;    // restore_step: the files it said it kept the database as it was in
    QString lastStep;           // restore_step: its last request
    bool probe = false;         // typed at a holder silent past the takeover time
    qint64 began = 0, ended = 0, seenAt = 0;   // ms into the schedule
    qint64 retookAt = 0;   // when it said it takes up another restore (0: never, or not known)
    bool byCommand = false;   // typed with the command that takes a silent restore over
    int life = -1;            // the restore held at its requests this is (m_lives), where it is one
    Seen before, after;
    Seen atReport;            // the database read the moment its report was whole, without waiting
    qint64 atReportAt = -1;   // when (-1: never read so)
};

// A restore held at its requests, as the explorer drives it: when it began, when it said
// each step, and when it was gone (ended, or killed).
struct Life {
    std::string who;
    qint64 began = 0;
    qint64 gone = std::numeric_limits<qint64>::max();
    std::vector<std::pair<qint64, bool>> steps;   // each "@passo" as it came, and whether it was about the record
    qint64 recordTaken = std::numeric_limits<qint64>::max();   // its first request past its record's: the record held
    std::vector<qint64> cuts;       // the instants the link cut one of its connections
    std::vector<std::pair<qint64, qint64>> frozen;   // from when to when it was frozen
};

const QString kRetakes = QStringLiteral("retoma a que a estação");

// Whether the installer's report is out: it ended, or what it said holds a report. The
// installer writes its report in one write, so one killed after it leaves it whole (the
// record's end may still have been under way, slow under the sanitizers).
bool reportOut(const QString& said, int code)
{
    return code != -1 || said.contains(QStringLiteral("Cópia restaurada: "))
        || said.contains(QStringLiteral("Nada foi alterado.")) || said.contains(QStringLiteral("Erro ao restaurar a cópia: "));
}

} // namespace

class RestoreExplorer : public RestoreOnServer {
protected:
    std::vector<Instant> plainRequests();
    std::vector<std::pair<std::string, std::string>> run(const Schedule& s);
    std::vector<Report> m_told;       // every report of the schedule, in order
    std::vector<std::string> m_struck;   // the faults that took effect

private:
    // A process a fault may switch off or freeze, as it runs.
    struct Running {
        std::mutex guard;
        qint64 pid = 0;   // 0 once it was seen to end: it is never signalled then
        bool killed = false;
        bool signal(int sig)
        {
            std::lock_guard<std::mutex> hold(guard);
            if (pid <= 0)
                return false;
            if (sig == SIGKILL)
                killed = true;
            return ::kill(pid_t(pid), sig) == 0;
        }
    };
    qint64 now() const { return m_clock.elapsed(); }
    Seen see();
    QString createdAtName();
    void watchReading(std::stop_token stop);
    Seen seeOnceLifted();
    Report drive(const std::string& who, const QString& copyFile, int stage);
    void stageOver(Report driven, const Era& era, bool firstOfAll);
    void strike(size_t i);
    void applyFault(size_t i);
    void frozenFor(size_t i);
    void damageOutput(size_t i);
    bool damagedAtName();
    QString readAtName();
    void silentFor(size_t i, qint64 until);
    void judge(const Report& r, const Era& era, bool firstFoundOriginal);
    void judgeTakeover(const Report& r);
    void judgeAfterTaken(const Report& r);
    bool quietAt(const Report& r, qint64 t);
    void judgeNotNeeded(const Report& r, bool alone);
    Report install(const std::string& who, const QString& database, const QString& root, const QString& copyFile,
                   const QStringList& extra = {}, std::shared_ptr<Running> running = {});
    Report typedAsPrinted(const std::string& who, const QString& command);
    void byHand(const ByHand& h);
    void liftEverything();
    void nothingLost(const Era& era, const Report& last, bool withCustomer78);
    void nothingLostElsewhere();
    bool holds(const QString& database, const std::vector<int>& rows, bool withCustomer78, std::string* missing);
    QString readable(const QString& kept, std::string* why);
    void recordGone(const Report& last);
    void laterNamesItsOwn(size_t from);
    void stationSells(const Era& era, int sales);
    const CopyFacts* copyNamed(const QString& text) const;
    QString typedCopy(const Fault& f) const;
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
    // Everything's attachments taken away at once (the server killed or started again),
    // as of now: once the server is surely gone (a restore's word before that may still
    // have gone through an attachment the kill then ended).
    void serverBroke()
    {
        std::lock_guard<std::mutex> hold(m_guard);
        m_breaks.push_back(now());
    }
    bool signalHeld(int sig);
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
    bool startServerAgain();
    void followAdvice(const Report& r);
    static bool asksForARestart(const Report& r);
    bool serverHeard();

    Schedule m_schedule;
    QElapsedTimer m_clock;
    long long m_clockSteady = 0;   // the steady clock's milliseconds as m_clock started
    Era m_era;                 // the database as the first restore found it, and the copy
    QString m_copy2;           // another copy of it, made at the start
    QString m_copyB;           // a copy made after an update of the restaurant's name (empty: none)
    std::vector<CopyFacts> m_copies;   // every copy the schedule made
    QStringList m_handKept;    // the copies a technician made before a restore by hand
    QString m_later;           // the stamp of the database the copy put back made, sold in
    int m_stage = 0;           // the restore held at its requests now (Fault::stage)
    QString m_stageCopy;       // the copy it puts back
    std::unique_ptr<ConnectionRelay> m_relay;
    std::unique_ptr<QProcess> m_held;
    std::shared_ptr<Running> m_heldRun;
    std::vector<Life> m_lives;     // every restore held at its requests, in order
    // the instants anything took every attachment away: the server killed or started
    // again (the links the relay cut are each restore's own: Life and the relay's times)
    std::vector<qint64> m_breaks;
    // The server's process, watched for the whole schedule: one that aborts on its own
    // (its guard starts it again at once) takes every attachment away as a kill does.
    std::jthread m_serverWatch;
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
    QByteArray m_otherVersion;   // the hash of the file of another version at the name (empty: none)
    QString m_outputDamaged;   // the creation of the database a put-back made that was damaged (empty: none)
    // the creation of a database its administrator shut down and did not open again: it was
    // not as they left it when they came to (a restore held it closed its own way), or the
    // server did not answer them (empty: none)
    QString m_adminLeftShut;
    std::vector<qint64> m_outputSpoiled;   // the offsets of the bytes spoiled in its file
    bool otherVersionThere() const;
    QString adminLeftShut()
    {
        std::lock_guard<std::mutex> hold(m_guard);
        return m_adminLeftShut;
    }
};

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

// A file's bytes, hashed (empty: it could not be read).
static QByteArray hashOf(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1) : QByteArray();
}

// The file of another version at the name still as it was, byte for byte.
bool RestoreExplorer::otherVersionThere() const
{
    return !m_otherVersion.isEmpty() && hashOf(path) == m_otherVersion;
}

// A reading of the explorer's own that the server leaves without a word: a Firebird 3
// server that met its open-file limit may lose its port and stop serving the attachments
// it has, and a request on one of them then waits for ever. Once a reading has lasted half
// a minute and the server answers no station at two looks five seconds apart, it is
// started again, as a person at the server would: the reading then fails, saying why.
void RestoreExplorer::watchReading(std::stop_token stop)
{
    const auto wait = [&](int ms) {
        QElapsedTimer t;
        t.start();
        while (!stop.stop_requested() && t.elapsed() < ms)
            QThread::msleep(100);
        return !stop.stop_requested();
    };
    if (!wait(30000))
        return;
    for (int deaf = 0;;) {
        deaf = TestServer::listening() && TestServer::answers(5) ? 0 : deaf + 1;
        if (deaf >= 2 && !stop.stop_requested() && startServerAgain()) {
            std::cout << "  o servidor deixou uma leitura do explorador sem resposta; Firebird iniciado de novo"
                      << std::endl;
            return;
        }
        if (!wait(5000))
            return;
    }
}

Seen RestoreExplorer::see()
{
    const std::jthread watch([this](std::stop_token stop) { watchReading(stop); });
    Seen s;
    try {
        const dbcopy::Header h = dbcopy::header(direct);
        s.created = h.created;
        s.mode = int(h.mode);
        s.forcedWrites = h.forcedWrites ? 1 : 0;
        try {
            s.held = dbcopy::inUse(direct, h.file);
        } catch (const DbError&) {
            // not known: counted as not held
        }
    } catch (const DbError& e) {
        s.reached = !dbcopy::linkDropped(e);
        s.lookFailed = !dbcopy::noFileThere(e) && !dbcopy::noDatabaseIn(e) && !dbcopy::foreignDatabase(e);
        s.why = S("cabeçalho: ") + dbcopy::engineWords(e);
    }
    try {
        auto l = attachStation(direct);
        s.stamp = stampOf(*l);
        s.customer78 = count(*l, "SELECT COUNT(*) FROM CLIENTES WHERE CODIGO = 78");
        s.ledger = count(*l, "SELECT COUNT(*) FROM ESTFIC");
        s.company = l->scalar(S("SELECT FIRST 1 EMPRESA FROM EMPRESA")).toString();
        RowSet codes = l->run(S("SELECT CODIGO FROM CLIENTES WHERE CODIGO IN (77, 78) OR CODIGO >= 5000 ORDER BY CODIGO"));
        while (codes.next())
            s.codes.push_back(int(integerOf(codes.value(0))));
        s.read = true;
    } catch (const DbError& e) {
        s.why += (s.why.isEmpty() ? S("") : S("; ")) + S("leitura: ") + dbcopy::engineWords(e);
        s.damaged = dbcopy::damaged(e);
    }
    return s;
}

// The creation the header of the database at the name gives ("" where no file is there,
// or none that holds a database of this engine's), once the server answers: a look that
// fails for a condition of the server's (a thread it could not start, its limits) is made
// again for a minute, and one that still fails says why.
QString RestoreExplorer::createdAtName()
{
    QElapsedTimer looking;
    looking.start();
    for (;;) {
        try {
            return dbcopy::header(direct).created;
        } catch (const DbError& e) {
            if (dbcopy::noFileThere(e) || dbcopy::noDatabaseIn(e) || dbcopy::foreignDatabase(e))
                return QString();
            if (looking.elapsed() >= 60000) {
                std::cout << "  o cabeçalho do banco no lugar não pôde ser lido: "
                          << dbcopy::engineWords(e).toStdString() << std::endl;
                return QString();
            }
        }
        QThread::msleep(1000);
    }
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
    while (s.unread() && !otherVersionThere() && reading.elapsed() < 60000) {
        QThread::msleep(1000);
        s = see();
    }
    return s;
}

Report RestoreExplorer::install(const std::string& who, const QString& database, const QString& root,
                                const QString& copyFile, const QStringList& extra, std::shared_ptr<Running> running)
{
    Report r;
    r.who = who;
    r.before = see();
    r.began = now();
    QProcess installer;
    installer.setProcessEnvironment(stationEnvironment(root));
    installer.setProcessChannelMode(QProcess::MergedChannels);
    installer.start(S(SABREL22_INSTALLER), QStringList{S("--restaurar-copia"), copyFile, database} + extra);
    if (running) {
        std::lock_guard<std::mutex> hold(running->guard);
        running->pid = installer.processId();
    }
    // read as it says it: a restore typed before the first one was cut may take it up
    // only after, and says so as it does
    QByteArray said;
    QElapsedTimer atWork, told;   // (one at work over two minutes is told where it stands, every two)
    atWork.start();
    told.start();
    for (const QDeadlineTimer working(900000); installer.state() != QProcess::NotRunning;) {
        installer.waitForReadyRead(200);
        said += installer.readAll();
        if (told.elapsed() > 120000) {
            std::cout << "  (" << who << " trabalha há " << atWork.elapsed() / 1000
                      << " s; últimas palavras: " << said.trimmed().split('\n').last().toStdString() << ")" << std::endl;
            told.restart();
        }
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
    if (running) {
        std::lock_guard<std::mutex> hold(running->guard);
        running->pid = 0;
        r.killed = running->killed;
    }
    r.ended = now();
    r.atReport = see();
    r.atReportAt = now();
    r.code = installer.exitStatus() == QProcess::NormalExit ? installer.exitCode() : -1;
    said += installer.readAll();
    r.text = QString::fromUtf8(said).trimmed();
    if (r.retookAt == 0 && r.text.contains(kRetakes))
        r.retookAt = r.ended;
    followAdvice(r);
    r.reported = true;
    r.reportWhole = reportOut(r.text, r.code);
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
    r.atReport = see();
    r.atReportAt = now();
    r.code = t.code;
    r.text = t.output.trimmed();
    followAdvice(r);
    r.reported = true;
    r.reportWhole = reportOut(r.text, r.code);
    r.byCommand = command.contains(S("--assumir-restauracao"));
    r.after = seeOnceLifted();
    r.seenAt = now();
    return r;
}

bool RestoreExplorer::signalHeld(int sig)
{
    std::shared_ptr<Running> held;
    {
        std::lock_guard<std::mutex> hold(m_guard);
        held = m_heldRun;
    }
    if (!held)
        return false;
    const bool sent = held->signal(sig);
    std::lock_guard<std::mutex> hold(m_guard);
    if (sent && !m_lives.empty()) {
        Life& l = m_lives.back();
        if (sig == SIGKILL)
            l.gone = std::min(l.gone, now());
        if (sig == SIGSTOP)
            l.frozen.push_back({now(), std::numeric_limits<qint64>::max()});
        if ((sig == SIGCONT || sig == SIGKILL) && !l.frozen.empty())
            l.frozen.back().second = std::min(l.frozen.back().second, now());
    }
    return sent;
}

void RestoreExplorer::strike(size_t i)
{
    const Fault& f = m_schedule.faults[i];
    if (f.delayMs == 0)
        applyFault(i);
    else {
        // a fault still to come counts as a condition of the moment: a reading made as
        // a restore ends waits for it (a shutdown drawn for after the restore's last
        // request may land as the database is read)
        ++m_conditions;
        meanwhile([this, i, ms = f.delayMs] {
            QThread::msleep(ulong(ms));
            applyFault(i);
            --m_conditions;
        });
    }
}

void RestoreExplorer::applyFault(size_t i)
{
    const Fault f = m_schedule.faults[i];
    switch (f.kind) {
    case Kind::KillInstaller:
        if (signalHeld(SIGKILL))
            applied(i);
        return;
    case Kind::Frozen:
        if (signalHeld(SIGSTOP)) {
            applied(i);
            meanwhile([this, i] { frozenFor(i); });
        }
        return;
    case Kind::KillServer:
        if (m_serverAway.exchange(true))
            return;
        ++m_conditions;
        TestServer::command("kill");
        serverBroke();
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
        // (a cut breaks a restore's attachment where it falls: the relay keeps its times)
        const int arming = m_relay->arm(f.replyLost ? ConnectionRelay::Cut::ReplyLost : ConnectionRelay::Cut::RequestLost,
                                        ConnectionRelay::Which::Newest);
        std::lock_guard<std::mutex> hold(m_guard);
        m_armings[i] = arming;   // applied where it fell
        return;
    }
    case Kind::LinkDown: {
        const int hits = m_relay->downHits();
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
        meanwhile([this, i, until = now() + f.lastsMs] { silentFor(i, until); });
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
            // theirs and closed; otherwise it stays as it is, and they say so. A look or a
            // gfix that fails (the server away, the link) is tried again for a minute: it
            // is no decision of theirs.
            bool opened = false;
            QString why;
            QElapsedTimer trying;
            trying.start();
            for (; !opened && trying.elapsed() < 60000; QThread::msleep(1000)) {
                try {
                    const dbcopy::Header h = dbcopy::header(direct);
                    if (h.created != created || !h.fullShutdown()) {
                        why = S("ele não estava mais como o deixaram (modo %1)").arg(int(h.mode));
                        break;
                    }
                    if (!(opened = administrator(direct, false)))
                        why = S("o gfix -online falhou");
                } catch (const DbError& e) {
                    why = e.message();
                }
            }
            if (!opened) {
                std::cout << "  o administrador não reabriu o banco que fechou: " << why.toStdString() << std::endl;
                std::lock_guard<std::mutex> hold(m_guard);
                m_adminLeftShut = created;
            }
            --m_conditions;
        });
        return;
    }
    case Kind::SecondInstaller: {
        applied(i);
        // the same database, typed with the other spelling of the server; its station
        // switched off, or hung a while, as the schedule drew
        const auto running = std::make_shared<Running>();
        if (f.second != 0)
            meanwhile([this, running, f] {
                QThread::msleep(ulong(f.secondMs));
                if (f.second == 1) {
                    running->signal(SIGKILL);
                    return;
                }
                if (running->signal(SIGSTOP)) {
                    QThread::msleep(ulong(f.lastsMs));
                    running->signal(SIGCONT);
                }
            });
        meanwhile([this, running, copyFile = typedCopy(f)] {
            Report r = install("segunda estação", TestServer::otherSpelling() + QLatin1Char(':') + path, m_other.root(),
                               copyFile, {}, running);
            std::lock_guard<std::mutex> hold(m_guard);
            m_reports.push_back(r);
        });
        return;
    }
    case Kind::OutputDamaged:
        return;   // struck by drive(), at the reading of what the put-back made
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

// The restore held at its requests frozen (its station hung): past the takeover time
// another station types the restore, and the person there, told the first is silent,
// either wakes it, or switches its station off and types the command the refusal
// printed, or types that command believing the station off while it is only hung: the
// hung one wakes a while later and runs on. A restore typed there that goes on for a
// minute is left to go on, and the frozen station is woken.
void RestoreExplorer::frozenFor(size_t i)
{
    const Fault f = m_schedule.faults[i];
    QThread::msleep(kTakeoverMs);
    const auto probe = std::make_shared<Report>();
    const auto over = std::make_shared<std::atomic<bool>>(false);
    meanwhile([this, probe, over, copyFile = typedCopy(f)] {
        *probe = install("estação ao lado da restauração parada", TestServer::otherSpelling() + QLatin1Char(':') + path,
                         m_other.root(), copyFile);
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
    if (f.wake || command.isEmpty()) {
        signalHeld(SIGCONT);
        return;
    }
    if (f.wakeAfterTake)
        meanwhile([this, ms = f.wakeAfterMs] {
            QThread::msleep(ulong(ms));
            signalHeld(SIGCONT);
        });
    else
        signalHeld(SIGKILL);
    const Report r = typedAsPrinted(f.wakeAfterTake ? "a restauração parada assumida (e acordada depois)"
                                                    : "a restauração parada assumida",
                                    command);
    std::lock_guard<std::mutex> hold(m_guard);
    m_reports.push_back(r);
}

// The database the held restore's put-back made, as it is about to read it: a station
// sells in it (where the schedule drew sales, and the engine opened it to the stations);
// once nothing holds it open, a page of its system tables is damaged on the disk (the
// records of RDB$INDICES for CLIENTES' FONE index), so the restore's reading fails. Not
// applied where no database a put-back made is at the name, or something held it the
// whole time.
void RestoreExplorer::damageOutput(size_t i)
{
    const Fault f = m_schedule.faults[i];
    dbcopy::Header h;
    try {
        h = dbcopy::header(direct);
    } catch (const DbError&) {
        return;
    }
    if (h.created == m_era.created || h.created == m_outputDamaged)
        return;
    for (int n = 0; n < f.sales; ++n)
        try {
            auto l = attachStation(direct);
            const QString stamp = stampOf(*l);
            const int code = m_nextCode++;
            l->run(S("INSERT INTO CLIENTES (CODIGO, NOME) VALUES (?, 'VENDA NO BANCO FEITO')"), {code});
            std::lock_guard<std::mutex> hold(m_guard);
            m_stationRows.push_back({code, stamp});
        } catch (const DbError& e) {
            std::cout << "  (a venda no banco feito não foi gravada: " << e.message().toStdString() << ")" << std::endl;
        }
    bool let = false;
    for (QElapsedTimer waited; !let && (!waited.isValid() || waited.elapsed() < 20000); QThread::msleep(200)) {
        if (!waited.isValid())
            waited.start();
        try {
            let = !dbcopy::inUse(direct, h.file);
        } catch (const DbError&) {
        }
    }
    if (!let) {
        std::cout << "  (o banco feito continuou aberto no servidor: não foi danificado)" << std::endl;
        return;
    }
    const std::vector<qint64> spoiled = damageIndexRecords(path);
    std::cout << "  (banco feito danificado: " << spoiled.size() << " registro(s) de RDB$INDICES)" << std::endl;
    if (!spoiled.empty()) {
        m_outputDamaged = h.created;
        m_outputSpoiled = spoiled;
        applied(i);
    }
}

// Whether the database at the name is the one a put-back made that the explorer damaged.
bool RestoreExplorer::damagedAtName()
{
    try {
        return !m_outputDamaged.isEmpty() && dbcopy::header(direct).created == m_outputDamaged;
    } catch (const DbError&) {
        return false;
    }
}

// The database at the name, to find rows in: where it is the one the explorer damaged, a
// copy of its file mended of that damage alone (a station's reading fails there as the
// restore's does: what it holds is there for a repair, which the explorer knows how to
// make).
QString RestoreExplorer::readAtName()
{
    if (!damagedAtName())
        return direct;
    const QString mended = TestServer::newPath(S("explorador-consertado"));
    if (!mendedCopy(path, m_outputSpoiled, mended))
        return direct;
    // (one a restore left closed to the stations, as its report says, is opened as its
    // repair would be)
    const QString at = TestServer::address() + QLatin1Char(':') + mended;
    try {
        if (dbcopy::header(at).shutDown())
            administrator(at, false);
    } catch (const DbError&) {
        // read as it is: the reading says why it fails
    }
    return at;
}

// The held restore's link silent past the takeover time (until `until`): another station
// types the restore meanwhile (the first is still attached: it must be refused). Its
// refusal is judged as one a silent holder meets where it came while the link was still
// silent (a station slow to start may find the holder back at work).
void RestoreExplorer::silentFor(size_t i, qint64 until)
{
    QThread::msleep(kTakeoverMs);
    Report probe = install("estação ao lado da ligação muda", TestServer::otherSpelling() + QLatin1Char(':') + path,
                           m_other.root(), typedCopy(m_schedule.faults[i]));
    probe.probe = probe.ended < until;
    std::lock_guard<std::mutex> hold(m_guard);
    m_reports.push_back(probe);
}

// The copy a second station types: the one the restore held at its requests puts back,
// or the one made after the update, where the schedule made it and drew it.
QString RestoreExplorer::typedCopy(const Fault& f) const
{
    return f.otherCopy && !m_copyB.isEmpty() ? m_copyB : m_stageCopy;
}

// The copy a "Cópia restaurada" names, among those the schedule made.
const CopyFacts* RestoreExplorer::copyNamed(const QString& text) const
{
    const QString named = text.section(S("Cópia restaurada: "), 1).section(S(" voltou a ser o banco de dados"), 0, 0);
    for (const CopyFacts& c : m_copies)
        if (!named.isEmpty() && (named == c.file || QFileInfo(named).canonicalFilePath() == QFileInfo(c.file).canonicalFilePath()))
            return &c;
    return nullptr;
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
    else if (deaf.elapsed() > 5000 && startServerAgain())
        deaf.invalidate();
}

// A restore the server left a request of without a word asks for Firebird to be started
// again there: the person does so.
bool RestoreExplorer::asksForARestart(const Report& r)
{
    return r.text.contains(S("o Firebird precisa ser iniciado de novo no servidor"));
}

void RestoreExplorer::followAdvice(const Report& r)
{
    if (asksForARestart(r) && startServerAgain())
        std::cout << "  " << r.who << ": o servidor deixou um pedido sem resposta; Firebird iniciado de novo" << std::endl;
}

// A person at the server starts Firebird again (false: one is doing so now).
bool RestoreExplorer::startServerAgain()
{
    if (m_serverAway.exchange(true))
        return false;
    TestServer::command("kill");
    serverBroke();
    TestServer::command("start");
    m_serverAway = false;
    m_asked.invalidate();
    return true;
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
        serverBroke();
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
    if (r.text.contains(S("A restauração foi retomada")))
        judgeAfterTaken(r);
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
        if (!m_otherVersion.isEmpty() && era.copy == copy)
            violation("a cópia foi posta sobre um banco de outra versão do Firebird", said);
        // the copy it names is the one at the name: its customer 78 and the restaurant's
        // name, as that copy holds them
        // (as read the moment the report was whole, where no other restore could act
        // then; otherwise once the faults were lifted, where none ran since: a reading
        // whose look at the header failed for a condition of the server's is no reading
        // of the database)
        const CopyFacts* named = copyNamed(r.text);
        const bool rightThen = r.atReport.read && !r.atReport.lookFailed && quietAt(r, r.atReportAt);
        const Seen& read = rightThen ? r.atReport : r.after;
        if (!named)
            violation("'Cópia restaurada' nomeia uma cópia que ninguém digitou", said);
        else if ((rightThen || alone)
                 && !(read.read && read.mode == 0 && read.forcedWrites == 1 && read.customer78 == named->customer78
                      && read.company == named->company && read.ledger == kLedgerRows && read.created != era.created))
            violation("'Cópia restaurada' sem a cópia que nomeia aberta no lugar do banco",
                      said + "\nno relato: " + r.atReport.text() + (rightThen ? "" : " (outra restauração agia)"));
    }
    judgeNotNeeded(r, alone);
    // (a server never reached was asked nothing; one away as the restore ended is looked
    // at once it is back)
    if (alone && r.text.contains(S("Nada foi alterado")) && !r.text.contains(S("não pôde ser alcançado"))
        && (firstFoundOriginal || r.before.reached)) {
        Seen original;
        original.created = era.created;
        original.mode = 0;
        original.forcedWrites = 1;
        Seen found = firstFoundOriginal ? original : r.before;
        // (a restore that may have changed the database while this one lived, before this
        // one's report, changed what this one found, whatever this one did: one that said
        // 'Cópia restaurada', or told of a change, or said nothing whole. This one found the
        // database as read the moment that one's report was whole: 'Cópia restaurada' by
        // what it holds, any other by its header; not read then, it is not known)
        qint64 doneBefore = -1;
        bool known = true;
        const auto doneMeanwhile = [&](const Report& o) {
            if (&o != &r && o.began < r.ended && o.ended > r.began && o.ended < r.ended && o.ended > doneBefore
                && !o.text.contains(S("Nada foi alterado"))) {
                doneBefore = o.ended;
                known = o.text.contains(S("Cópia restaurada")) ? o.atReport.read : !o.atReport.created.isEmpty();
                found = o.atReport;
            }
        };
        for (const Report& o : m_told)
            doneMeanwhile(o);
        {
            std::lock_guard<std::mutex> hold(m_guard);
            for (const Report& o : m_reports)
                doneMeanwhile(o);
        }
        if (!known)
            std::cout << "  'Nada foi alterado' de " << r.who
                      << " não julgado: o banco que outra restauração fez enquanto ela agia não foi lido" << std::endl;
        // (a look at the header that failed for a condition of the server's, as the
        // restore was typed, says nothing of what it found; that moment is not seen again)
        if (known && found.lookFailed) {
            known = false;
            std::cout << "  'Nada foi alterado' de " << r.who << " não julgado: o cabeçalho do banco que ela encontrou "
                      << "não pôde ser lido (" << found.why.toStdString() << ")" << std::endl;
        }
        const Seen after = r.after.reached ? r.after : see();
        // (a database the server held closed as the restore was typed, that no station
        // could read, was still the server's work: a put-back a restore killed before left
        // it making. The restore waits for that work and finds the database as it leaves
        // it, which no reading here saw: its creation is what it holds of what was found)
        // (So is one closed, writing nothing through to the disk, that no station could
        // read, and that was then whole and open, as the engine's restore leaves it in its
        // last step: it makes a database so until that step, and a look may find it unheld
        // meanwhile.)
        const bool serversWork =
            !firstFoundOriginal && found.mode != 0 && !found.read
            && (found.held || (found.forcedWrites == 0 && after.read && after.ledger == kLedgerRows));
        // (a database its administrator shut down and did not open again is closed by them:
        // a restore that left it so, shut down as they left it, changed nothing)
        const bool administrators = after.created == found.created && after.mode == int(dbcopy::Mode::Full)
                                    && adminLeftShut() == found.created;
        const bool changed = !m_otherVersion.isEmpty() && era.copy == copy
                                 ? !otherVersionThere()
                                 : after.created != found.created
                                       || (!serversWork
                                           && (after.forcedWrites != found.forcedWrites
                                               || (found.mode == 0 && after.mode != 0 && !administrators)));
        if (known && changed)
            violation("'Nada foi alterado' com o banco mudado", said);
    }
    // never stuck: closed only where the report says so, and what to do
    if (alone && r.after.mode != 0 && r.after.mode != -1 && !done
        && !(r.text.contains(S("fechado às estações")) && r.text.contains(S("restaur"))))
        violation("o banco ficou fechado às estações sem um relato que o diga", said);
}

// Whether no restore but `r` was running at `t` (one frozen then could not act).
bool RestoreExplorer::quietAt(const Report& r, qint64 t)
{
    if (t < 0)
        return false;
    std::lock_guard<std::mutex> hold(m_guard);
    for (const Report& o : m_told) {
        if (&o == &r || o.began == r.began || !(o.began < t && t < o.ended))
            continue;
        bool frozen = false;
        if (o.life >= 0)
            for (const auto& [from, to] : m_lives[size_t(o.life)].frozen)
                frozen = frozen || (from <= t && t < to);
        if (!frozen)
            return false;
    }
    return true;
}

// A restore another took over, still alive after that one's "Cópia restaurada" (woken,
// or its link back), says it stopped: what the other said at its end holds for the
// database. So the database, read after this one's report, is the one the other left
// there, open, where no third restore ran between.
void RestoreExplorer::judgeAfterTaken(const Report& r)
{
    for (const Report& t : m_told) {
        if (&t == &r || !t.text.contains(S("Cópia restaurada")) || t.ended > r.ended || !t.after.read
            || (t.killed && !t.reportWhole))
            continue;
        bool between = false;
        for (const Report& o : m_told)
            between = between || (&o != &r && &o != &t && o.ended > t.ended && o.began < r.seenAt);
        if (between || r.after.created.isEmpty())
            continue;
        if (r.after.created != t.after.created || r.after.mode != 0)
            violation("uma restauração retomada por outra mudou o banco depois do 'Cópia restaurada' da outra",
                      t.who + " disse:\n" + t.text.toStdString() + "\ndepois: " + t.after.text() + "\n" + r.who
                          + " disse:\n" + r.text.toStdString() + "\ndepois: " + r.after.text());
    }
}

// A record is taken up only from a holder the server no longer lists: while a restore
// held at its requests was still running (frozen, or behind a silent link) with its
// record, and nothing had taken its attachment away, no other restore may take its record
// over but with the command a person types for it. What takes an attachment away leaves
// it unknown only until the holder shows it went on (a request about the record after
// it, then one about something else: its step's word was written through an attachment
// made since): the server killed or started again, or a link of its own cut, where it
// fell.
void RestoreExplorer::judgeTakeover(const Report& r)
{
    if (!(r.retookAt > 0 || r.text.contains(kRetakes)) || r.byCommand)
        return;
    // (a restore takes up a record as it says so; one typed as a command, as it began)
    const qint64 took = r.retookAt > 0 ? r.retookAt : r.began;
    std::lock_guard<std::mutex> hold(m_guard);
    for (size_t n = 0; n < m_lives.size(); ++n) {
        const Life& h = m_lives[n];
        if (int(n) == r.life || !(h.recordTaken < took && took < h.gone))
            continue;
        // the holder was refused the record itself: it held none
        bool refused = false;
        for (const Report& o : m_told)
            if (o.life == int(n))
                refused = o.text.contains(S("em andamento")) || o.text.contains(S("--assumir-restauracao"));
        if (refused)
            continue;
        std::vector<qint64> breaks = h.cuts;
        breaks.insert(breaks.end(), m_breaks.begin(), m_breaks.end());
        qint64 unknownSince = -1;   // the latest break it had not shown itself past by then
        for (const qint64 b : breaks) {
            if (b < h.began || b > took)
                continue;
            // (a request about the record after it, and then one about anything else: the
            // record's word was written, through an attachment made after the break)
            qint64 wordAt = -1;
            bool wentOn = false;
            for (const auto& [at, aboutRecord] : h.steps) {
                if (at <= b || at >= took)
                    continue;
                if (aboutRecord && wordAt < 0)
                    wordAt = at;
                else if (!aboutRecord && wordAt >= 0 && at > wordAt)
                    wentOn = true;
            }
            if (!wentOn)
                unknownSince = std::max(unknownSince, b);
        }
        std::cout << "  retomada: " << r.who << " aos " << took << " ms, de " << h.who
                  << (unknownSince >= 0 ? " (ligação dela incerta desde " + std::to_string(unknownSince) + " ms)"
                                        : std::string(" (ligada)"))
                  << std::endl;
        if (unknownSince < 0)
            violation("uma restauração assumiu a de outra estação, que continuava ligada ao servidor",
                      r.who + " (de " + h.who + "):\n" + r.text.toStdString());
    }
}

// What a copy a report calls no longer needed holds, against the database at the name as
// read right after the report: nothing the explorer follows (its customers, the
// restaurant's name) that the database lacks.
void RestoreExplorer::judgeNotNeeded(const Report& r, bool alone)
{
    static const QRegularExpression notNeeded(QStringLiteral("A cópia (/[^\\s,'()]+\\.fbk), feita agora, não é mais necessária"));
    for (auto it = notNeeded.globalMatch(r.text); it.hasNext();) {
        const QString file = it.next().captured(1);
        if (!alone || !r.after.read || !QFileInfo::exists(file))
            continue;   // (one that is not there is judged as a file named)
        std::string why;
        const QString aside = readable(file, &why);
        if (aside.isEmpty()) {
            violation("a cópia que o relato diz não ser mais necessária não pôde ser lida", file.toStdString() + ": " + why);
            continue;
        }
        const QString database = direct;
        direct = aside;
        const Seen copy = see();
        direct = database;
        if (!copy.read) {
            violation("a cópia que o relato diz não ser mais necessária não pôde ser lida",
                      file.toStdString() + ": " + copy.why.toStdString());
            continue;
        }
        std::vector<int> lacking;
        for (const int code : copy.codes)
            if (std::find(r.after.codes.begin(), r.after.codes.end(), code) == r.after.codes.end())
                lacking.push_back(code);
        if (!lacking.empty() || copy.company != r.after.company)
            violation("a cópia que o relato diz não ser mais necessária tem o que o banco no lugar não tem",
                      file.toStdString() + ": " + std::to_string(lacking.size()) + " clientes (o primeiro: "
                          + (lacking.empty() ? std::string("-") : std::to_string(lacking.front())) + "), empresa '"
                          + copy.company.toStdString() + "' e no lugar '" + r.after.company.toStdString() + "'\n"
                          + r.who + " disse:\n" + r.text.toStdString());
    }
}

// Whether the database holds customers 78 and 77 (where asked: the database as the first
// restore found it, that no copy holds both) and every row of `rows`.
bool RestoreExplorer::holds(const QString& database, const std::vector<int>& rows, bool withCustomer78,
                            std::string* missing)
{
    try {
        auto l = attachStation(database);
        if (withCustomer78 && count(*l, "SELECT COUNT(*) FROM CLIENTES WHERE CODIGO = 78") != 1) {
            *missing = "cliente 78";
            return false;
        }
        if (withCustomer78 && count(*l, "SELECT COUNT(*) FROM CLIENTES WHERE CODIGO = 77") != 1) {
            *missing = "cliente 77";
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
    const QString created = createdAtName();
    if (era.copy == copy && otherVersionThere())
        return;   // the file of another version itself, as it was
    if (created == era.created) {
        if (m_damaged && era.copy == copy)
            return;   // the damaged database itself, left for repair
        // (one the explorer damaged is read from a copy mended of that damage, as its repair
        // would give it back)
        if (!holds(readAtName(), rows, withCustomer78, &missing))
            violation(era.lost + ": o banco como estava está no lugar, sem o que a estação gravou", missing);
        return;
    }
    // (a restore that reported ends its restore: the next one is a new one, and names as
    // the database as it was what it found. The way back to this database is then the
    // file another report named so, where the last report still names it kept; that
    // report may have come out after the last one, its restore held between its word and
    // its words)
    const bool something = withCustomer78 || !rows.empty();   // (nothing to find: the named file is still read)
    // (another file that holds them all: the way back to them)
    const auto holdsThem = [&](const QString& file) {
        std::string otherMissing;
        const QString read = readable(file, &otherMissing);
        return !read.isEmpty() && holds(read, rows, withCustomer78, &otherMissing);
    };
    for (const Report& o : m_told) {
        const QString earlier = keptIn(o.text);
        if (!something || &o == &last || earlier.isEmpty() || earlier == keptIn(last.text)
            || !last.text.contains(earlier))
            continue;
        if (holdsThem(earlier))
            return;
    }
    // (a restore that took up another's record names as the database as it was the one
    // that restore found; a database made at the name after it began (a technician's, a
    // station at work in it) is the one it names as found later)
    static const QRegularExpression later(QStringLiteral("encontrado depois ficou guardado em (/[^\\s,'()]+\\.fbk)"));
    if (something && (last.retookAt > 0 || last.text.contains(kRetakes)))
        for (auto it = later.globalMatch(last.text); it.hasNext();)
            if (holdsThem(it.next().captured(1)))
                return;
    // (a restore killed before its whole report was out may have passed its report's gate:
    // the request went, the process died before its answer came. Its record says it
    // reported, so it is finished: the next restore begins afresh, and names what the first
    // kept as an earlier restore's copy. The person never read the first one's report: the
    // way back to what it found is the copy it kept, where the last report names it so)
    static const QRegularExpression earlierCopy(
        QStringLiteral("feita por uma restauração anterior ficou guardada em (/[^\\s,'()]+\\.fbk)"));
    if (something && last.retookAt == 0 && !last.text.contains(kRetakes))
        for (auto it = earlierCopy.globalMatch(last.text); it.hasNext();) {
            const QString file = it.next().captured(1);
            if (std::none_of(m_told.begin(), m_told.end(), [&](const Report& o) {
                    // (killed at a request to its record: its report's word among them)
                    return o.killed && !o.reportWhole && o.lastStep.startsWith(QStringLiteral("@passo registro "))
                           && o.keptAsItWas.contains(file);
                }))
                continue;
            if (holdsThem(file))
                return;
        }
    const QString kept = keptIn(last.text);
    std::string why;
    const QString aside = readable(kept, &why);
    // (a technician who put a copy back by hand over it kept it first: what is in that
    // copy is the technician's to give back, not the program's)
    for (const QString& hand : something ? m_handKept : QStringList())
        if (holdsThem(hand))
            return;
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
    named << m_handKept;
    named.removeDuplicates();
    std::map<QString, QString> read;   // kept file: where it was restored to be read
    for (const auto& [stamp, rows] : others) {
        if (stamp == m_era.stamp || stamp == m_later)
            continue;   // judged with the sequences
        std::string missing;
        bool somewhere = holds(readAtName(), rows, false, &missing);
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
                      std::to_string(rows.size()) + " linhas no banco criado em " + stamp.toStdString() + " ("
                          + missing + ")");
    }
}

// After a restore that ended done, its record is gone from beside the database, or the
// restore said it stayed, or a restore that began after it did (one that took the record
// from it, held, and found it still open as it ended).
void RestoreExplorer::recordGone(const Report& last)
{
    const QFileInfo db(path);
    const QString record = db.absolutePath() + QLatin1Char('/') + db.completeBaseName() + S("-restauracao.fdb");
    const auto says = [](const Report& r) {
        return r.text.contains(S("-restauracao.fdb")) || r.afterReport.contains(S("-restauracao.fdb"))
            || r.text.contains(S("registro da restauração")) || r.afterReport.contains(S("registro da restauração"));
    };
    if (!QFileInfo::exists(record) || says(last))
        return;
    for (const Report& o : m_told)
        if (o.began > last.began && says(o))
            return;
    violation("o registro da restauração ficou depois de ela terminar feita, sem que ela o dissesse",
              record.toStdString() + " (" + last.who + ")");
}

// A restore whose whole report was out is finished, whether or not its record's end came:
// a restore typed after the station sold in the copy put back is a new one, and what it
// names as the database as it was is the one the station sold in, never the file an
// earlier restore kept of the database the first restore found (which alone holds
// customers 77 and 78). Unless a report said its record could not be marked finished:
// the next restore then takes that one up, as the report says.
void RestoreExplorer::laterNamesItsOwn(size_t from)
{
    for (size_t i = 0; i < from; ++i)
        if (m_told[i].text.contains(S("não pôde ser marcado como terminado")))
            return;
    for (size_t i = from; i < m_told.size(); ++i) {
        const Report& r = m_told[i];
        if (!r.text.contains(kRetakes) || keptIn(r.text).isEmpty())
            continue;
        std::string why;
        const QString read = readable(keptIn(r.text), &why);
        if (!read.isEmpty() && holds(read, {}, true, &why))
            violation("uma restauração posterior retomou uma que já tinha dado o relato, e nomeia como o banco como "
                      "estava o que a primeira encontrou",
                      r.who + " disse:\n" + r.text.toStdString());
    }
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

// A restore held at each request for the faults of its instant (those drawn for `stage`),
// through a link of its own; once it ends, the faults of its time are lifted.
Report RestoreExplorer::drive(const std::string& who, const QString& copyFile, int stage)
{
    m_stage = stage;
    m_stageCopy = copyFile;
    m_stopStations = false;
    m_relay = std::make_unique<ConnectionRelay>();
    Report r;
    r.who = who;
    r.before = see();
    r.began = now();
    m_held = std::make_unique<QProcess>();
    m_held->setProcessEnvironment(stationEnvironment(m_station.root()));
    m_held->start(S(SABREL22_RESTORE_STEP), {copyFile, m_relay->databaseName(path)});
    const auto running = std::make_shared<Running>();
    running->pid = m_held->processId();
    size_t life = 0;
    {
        std::lock_guard<std::mutex> hold(m_guard);
        m_heldRun = running;
        Life l;
        l.who = who;
        l.began = r.began;
        m_lives.push_back(l);
        life = m_lives.size() - 1;
        r.life = int(life);
    }
    QByteArray out, afterReport;
    static const QRegularExpression keeping(QStringLiteral("^Guardando o banco de dados como estava em (/[^\\s,'()]+\\.fbk)"));
    Requests named;
    enum { Before, In, After } report = Before;
    QElapsedTimer deaf;   // since the server stopped answering at its port
    qint64 reportedAt = 0;   // its whole report out: the restore is finished, whatever it does after
    bool putBackAsked = false;   // the restore asked for a put-back: a reading of the database after it reads its output
    bool outputRead = false;     // and the first such reading came
    // (a restore that asks nothing new for two minutes is told where it stands, every two
    // minutes: its last request and its last words, such as a wait it tells as it goes)
    QByteArray lastSaid;
    QElapsedTimer silent;   // since its last request, or since it was last told
    silent.start();
    for (const QDeadlineTimer working(900000); !working.hasExpired();) {
        if (!m_held->canReadLine() && !m_held->waitForReadyRead(200)) {
            if (m_held->state() == QProcess::NotRunning && !m_held->canReadLine())
                break;
            reviveIfDeaf(deaf);
            if (silent.elapsed() > 120000) {
                std::cout << "  (" << who << " sem pedido novo há mais de " << silent.elapsed() / 1000
                          << " s; último pedido: " << r.lastStep.toStdString()
                          << "; últimas palavras: " << lastSaid.trimmed().toStdString() << ")" << std::endl;
                silent.restart();
            }
            continue;
        }
        const QByteArray line = m_held->readLine();
        if (line.startsWith("@passo ")) {
            r.lastStep = QString::fromUtf8(line).trimmed();
            silent.restart();
        } else {
            lastSaid = line;
        }
        if (line.startsWith("@relato ")) {
            report = In;
            r.reported = true;
            continue;
        }
        if (line.startsWith("@fim-do-relato")) {
            report = After;
            r.reportWhole = true;
            reportedAt = now();
            r.atReport = see();
            r.atReportAt = now();
            continue;
        }
        if (!line.startsWith("@passo ")) {
            if (report == In)
                out += line;
            else if (report == After)
                afterReport += line;
            else if (r.retookAt == 0 && QString::fromUtf8(line).contains(kRetakes))
                r.retookAt = now();   // said as it goes, before its report
            if (report == Before)
                if (const auto m = keeping.match(QString::fromUtf8(line)); m.hasMatch())
                    r.keptAsItWas << m.captured(1);
            continue;
        }
        const QString text = QString::fromUtf8(line).trimmed();
        const Instant at = named.next(text.section(QLatin1Char(' '), 1, 1), text.section(QLatin1Char(' '), 2), path);
        {
            std::lock_guard<std::mutex> hold(m_guard);
            m_lives[life].steps.push_back({now(), at.about == "registro"});
        }
        // the report is out before the record goes: a restore cut between the two would
        // name the database as it was nowhere
        if (at.step == "registro-fim" && report == Before && at.nth == 0)
            violation("o registro da restauração termina antes do relato", text.toStdString());
        for (size_t i = 0; i < m_schedule.faults.size(); ++i)
            if (m_schedule.faults[i].stage == stage && m_schedule.faults[i].at == at)
                strike(i);
        if (at.step == "restore" && at.about == "banco")
            putBackAsked = true;
        else if (at.step == "check" && at.about == "banco" && putBackAsked && !outputRead) {
            outputRead = true;
            for (size_t i = 0; i < m_schedule.faults.size(); ++i)
                if (m_schedule.faults[i].stage == stage && m_schedule.faults[i].kind == Kind::OutputDamaged)
                    damageOutput(i);
        }
        m_held->write("\n");
        m_held->waitForBytesWritten();
        // (the record is this restore's once it asked about anything else after asking
        // about the record: its hold is written before it looks at the database; frozen
        // before that, another may take up the record it was taking)
        if (at.about != "registro") {
            std::lock_guard<std::mutex> hold(m_guard);
            Life& l = m_lives[life];
            if (l.recordTaken == std::numeric_limits<qint64>::max()
                && std::any_of(l.steps.begin(), l.steps.end(), [](const auto& st) { return st.second; }))
                l.recordTaken = now();
        }
    }
    if (m_held->state() != QProcess::NotRunning) {
        signalHeld(SIGKILL);
        violation("a restauração ainda trabalhava depois de 15 minutos", who);
    }
    m_held->waitForFinished();
    {
        std::lock_guard<std::mutex> hold(running->guard);
        running->pid = 0;
        r.killed = running->killed;
    }
    {
        std::lock_guard<std::mutex> hold(m_guard);
        m_lives[life].gone = std::min(m_lives[life].gone, now());
        m_heldRun.reset();
    }
    r.ended = r.reportWhole ? reportedAt : now();
    r.code = m_held->exitStatus() == QProcess::NormalExit ? m_held->exitCode() : -1;
    r.text = QString::fromUtf8(out).trimmed();
    r.afterReport = QString::fromUtf8(afterReport).trimmed();
    r.after = seeOnceLifted();
    r.seenAt = now();
    m_held.reset();
    liftEverything();
    for (const long long cut : m_relay->cutTimes())
        m_lives[life].cuts.push_back(cut - m_clockSteady);
    for (size_t i = 0; i < m_schedule.faults.size(); ++i) {
        const Fault& f = m_schedule.faults[i];
        if (f.stage != stage)
            continue;
        if (f.kind == Kind::LinkDrop && m_relay->fell(m_armings[i]))
            m_applied[i] = true;
        if (f.kind == Kind::LinkSilent && m_relay->heldSomething())
            m_applied[i] = true;
        if (m_applied[i])
            m_struck.push_back(f.text());
    }
    m_relay.reset();
    return r;
}

// The reports of a restore held at its requests and of those typed meanwhile, judged once
// the faults of their time are lifted.
void RestoreExplorer::stageOver(Report driven, const Era& era, bool firstOfAll)
{
    const size_t from = m_told.size();
    m_told.push_back(driven);
    {
        std::lock_guard<std::mutex> hold(m_guard);
        m_told.insert(m_told.end(), m_reports.begin(), m_reports.end());
        m_reports.clear();
    }
    for (size_t i = from; i < m_told.size(); ++i)
        judge(m_told[i], era, firstOfAll && i == from);
}

// A technician at the server puts a copy back by hand over the database at its name
// (Firebird's own restore, through the server), having kept what is there first; where
// it cannot be kept, the technician leaves it.
void RestoreExplorer::byHand(const ByHand& h)
{
    const QString copies[] = {copy, m_copy2, m_copyB.isEmpty() ? m_copy2 : m_copyB};
    const QFileInfo db(path);
    QString kept;
    QString created;
    try {
        created = dbcopy::header(direct).created;
    } catch (const DbError&) {
    }
    if (otherVersionThere()) {
        std::cout << "  " << h.text() << ": o banco é de outra versão do Firebird, e o técnico o deixou" << std::endl;
        return;
    }
    if (!created.isEmpty()) {
        try {
            // (a name of its own each time: the server writes a copy over a file of that name)
            kept = dbcopy::backup(direct, db.absolutePath() + QLatin1Char('/') + db.completeBaseName()
                                              + S("-tecnico%1.fbk").arg(m_handKept.size() + 1));
        } catch (const DbError& e) {
            std::cout << "  " << h.text() << ": o banco não pôde ser guardado (" << e.message().toStdString()
                      << "), e o técnico o deixou" << std::endl;
            return;
        }
        m_handKept << kept;
    }
    try {
        dbcopy::restore(copies[h.which], direct, true);
        m_struck.push_back(h.text());
    } catch (const DbError& e) {
        std::cout << "  " << h.text() << ": " << e.message().toStdString() << std::endl;
    }
}

std::vector<std::pair<std::string, std::string>> RestoreExplorer::run(const Schedule& s)
{
    m_serverWatch = std::jthread();
    m_schedule = s;
    m_violations.clear();
    m_stationRows.clear();
    m_reports.clear();
    m_told.clear();
    m_struck.clear();
    m_lives.clear();
    m_breaks.clear();
    m_handKept.clear();
    m_applied.assign(s.faults.size(), false);
    m_armings.assign(s.faults.size(), 0);
    m_stopStations = false;
    m_later.clear();
    m_outputDamaged.clear();
    m_adminLeftShut.clear();
    m_outputSpoiled.clear();
    m_clock.start();
    m_clockSteady =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
    makeDatabase("explorador", kLedgerRows);
    const QFileInfo db(path);
    const QString company = see().company;
    m_copy2 = dbcopy::backup(direct, db.absolutePath() + QLatin1Char('/') + db.completeBaseName() + S("-copia2.fbk"));
    m_copies = {{copy, 0, company}, {m_copy2, 1, company}};
    m_copyB.clear();
    if (s.update) {
        // the restaurant's name changed, and a copy made then: it differs from the other
        // copy by that row alone
        attachStation(direct)->run(S("UPDATE EMPRESA SET EMPRESA = 'RESTAURANTE DEPOIS DA COPIA'"));
        m_copyB = dbcopy::backup(direct, db.absolutePath() + QLatin1Char('/') + db.completeBaseName() + S("-copia3.fbk"));
        m_copies.push_back({m_copyB, 1, S("RESTAURANTE DEPOIS DA COPIA")});
    }
    // customer 77, after every copy: only the database as it was holds it
    attachStation(direct)->run(S("INSERT INTO CLIENTES (CODIGO, NOME) VALUES (77, 'DEPOIS DAS COPIAS')"));
    m_damaged = s.damaged && damageCustomer(direct, path, 79);
    if (s.damaged && !m_damaged)
        std::cout << "(o registro não pôde ser danificado aqui)" << std::endl;
    m_era = {copy, 0, createdAtName(), see().stamp, "perdido"};
    // another Firebird's on-disk structure in the header (bytes 18-19 of page 0), as an
    // older or newer server leaves it: this engine reads nothing of it, and it holds the
    // restaurant's data
    m_otherVersion.clear();
    if (s.otherVersion) {
        QFile f(path);
        QByteArray header;
        if (f.open(QIODevice::ReadWrite) && (header = f.read(20)).size() == 20) {
            const int other = ((uchar(header[18]) | (uchar(header[19]) << 8)) & 0x8000) | 11;
            f.seek(18);
            f.write(QByteArray(1, char(other & 0xff)) + QByteArray(1, char(other >> 8)));
        }
        f.close();
        m_otherVersion = hashOf(path);
    }
    m_serverWatch = std::jthread([this](std::stop_token stop) {
        QString pid = TestServer::process();
        bool gone = false;
        while (!stop.stop_requested()) {
            QThread::msleep(100);
            const QString latest = TestServer::process();
            const bool alive = !latest.isEmpty() && QFileInfo::exists(QStringLiteral("/proc/") + latest);
            if (latest != pid || (!alive && !gone)) {
                serverBroke();
                if (!m_serverAway && alive)
                    std::cout << "  o servidor recomeçou sem que o explorador o parasse (processo " << pid.toStdString()
                              << " -> " << latest.toStdString() << ")" << std::endl;
            }
            pid = latest;
            gone = !alive;
        }
    });

    const Report first = drive("primeira restauração", copy, 0);
    stageOver(first, m_era, true);

    // Once the faults stop, the restore typed again until it ends (unless one of the
    // restores so far ended it: typed again after that, a restore is a new one); the
    // first ones typed again may still meet faults drawn for them, and after those a
    // restore typed again must end.
    // The first one done ends it: a second station's restore that began once the first
    // was done is a new one, over the copy the first put back (the data as the first
    // restore found it is in the file the first one names).
    // (a restore killed once its whole report was out told the person what it did)
    const auto isDone = [](const Report& r) {
        return r.text.contains(S("Cópia restaurada")) && (!r.killed || r.reportWhole);
    };
    const auto firstDone = [&](size_t from, const Report& otherwise) {
        Report last = otherwise;
        for (size_t i = from; i < m_told.size(); ++i)
            if (isDone(m_told[i]) && (!isDone(last) || m_told[i].ended < last.ended))
                last = m_told[i];
        return last;
    };
    Report last = firstDone(0, first);
    for (int again = 1; again <= s.retypedUnderFaults + 3 && !isDone(last); ++again) {
        for (const ByHand& h : s.byHand)
            if (h.before == again)
                byHand(h);
        const std::string who = "restauração digitada de novo (" + std::to_string(again) + ")";
        if (again <= s.retypedUnderFaults) {
            const size_t from = m_told.size();
            const Report d = drive(who + ", sob faltas", copy, again);
            stageOver(d, m_era, false);
            last = firstDone(from, d);
            continue;
        }
        last = install(who, direct, m_station.root(), copy);
        m_told.push_back(last);
        judge(m_told.back(), m_era, false);
        // (a report that asks for Firebird to be started again says nothing of the database:
        // the person does so and types the command again)
        if ((m_damaged || !m_otherVersion.isEmpty() || damagedAtName()) && last.text.contains(S("Nada foi alterado"))
            && !asksForARestart(last))
            break;
    }
    // (a database damaged at the name is a reason a person can act on, where the report
    // says it)
    if (!isDone(last) && !m_damaged && m_otherVersion.isEmpty()
        && !(damagedAtName() && last.text.contains(S("danificado"))))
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
        // A restore still alive that went on after another's "Cópia restaurada" (one taken
        // over while it was hung) is judged by its words; where it left the database closed
        // to the stations, the person types the restore again, as its report says.
        m_stageCopy = copy;
        Report open = last;
        for (int n = 1; n <= 3; ++n) {
            const Seen atName = seeOnceLifted();
            if (atName.read && atName.mode == 0)
                break;
            open = install("restauração digitada depois de outra que seguiu (" + std::to_string(n) + ")", direct,
                           m_station.root(), copy);
            m_told.push_back(open);
            judge(m_told.back(), m_era, false);
        }
        for (const ByHand& h : s.byHand)
            if (h.before == 9)
                byHand(h);
        // A station sells in the copy put back; then the other copy is put back over it
        // (under the faults drawn for it, then typed again until it ends), and the sales
        // are kept.
        const size_t laterFrom = m_told.size();
        const Seen atName = seeOnceLifted();
        const Era later{m_copy2, 1, atName.created, atName.stamp, "vendas perdidas por uma restauração posterior"};
        m_later = later.stamp;
        stationSells(later, 5);
        Report again;
        bool faulted = false;
        for (const Fault& f : s.faults)
            faulted = faulted || f.stage == 3;
        if (faulted) {
            const size_t from = m_told.size();
            const Report d = drive("restauração de outra cópia, sob faltas", m_copy2, 3);
            stageOver(d, later, false);
            again = firstDone(from, d);
        }
        for (int n = 1; n <= 3 && !isDone(again); ++n) {
            again = install("restauração de outra cópia (" + std::to_string(n) + ")", direct, m_station.root(), m_copy2);
            m_told.push_back(again);
            judge(m_told.back(), later, false);
        }
        if (!isDone(again) && !(damagedAtName() && again.text.contains(S("danificado"))))
            violation("a restauração de outra cópia, depois de 'Cópia restaurada', não terminou",
                      again.text.toStdString());
        else if (!faulted && isDone(again))
            recordGone(again);   // (one refused over a damaged database keeps what it names)
        nothingLost(later, again, false);
        laterNamesItsOwn(laterFrom);
    }
    nothingLostElsewhere();

    if ((m_damaged || !m_otherVersion.isEmpty()) && !isDone(last)) {
        // the way out the report prints: the copy under a new name, typed as printed
        const std::string what = m_damaged ? "danificado" : "de outra versão";
        QString command;
        for (const QString& line : last.text.split(QLatin1Char('\n')))
            if (line.contains(S("--restaurar-copia")) && line.contains(S("-da-copia-")))
                command = line.trimmed();
        // (a report refused for another reason, and which gives no such way, is judged so:
        // it is no report of the database's)
        const Typed t = command.isEmpty() ? Typed{} : typed(m_station.root(), command);
        if (command.isEmpty())
            violation("a restauração sobre o banco " + what + " não terminou, e o relato não dá o caminho da cópia "
                      "com outro nome", last.text.toStdString());
        else if (t.code != 0)
            violation("o caminho que o relato do banco " + what + " dá não restaurou a cópia",
                      last.text.toStdString() + "\n" + t.output.toStdString());
        if (m_damaged ? createdAtName() != m_era.created : !otherVersionThere())
            violation("o banco " + what + " não ficou no seu lugar", "");
    }
    m_serverWatch = std::jthread();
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
    if (many <= 0) {
        // (SABREL22_EXPLORAR_PARTE=k/n: every n-th seed of kSeeds from the k-th, for the
        // test command's runs of the explorer side by side, each on a server of its own)
        const QString part = qEnvironmentVariable("SABREL22_EXPLORAR_PARTE");
        const int k = part.section(QLatin1Char('/'), 0, 0).toInt(), n = part.section(QLatin1Char('/'), 1).toInt();
        std::vector<quint32> seeds;
        for (size_t i = 0; i < std::size(kSeeds); ++i)
            if (n < 1 || k < 1 || k > n || int(i % size_t(n)) == k - 1)
                seeds.push_back(kSeeds[i]);
        return seeds;
    }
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
                std::cout << "--- " << r.who << " (" << r.code << (r.killed ? ", morta pelo explorador" : "")
                          << (r.killed && r.reported && !r.reportWhole ? ", no meio do relato" : "")
                          << (r.lastStep.isEmpty() ? "" : ", último pedido: " + r.lastStep.toStdString()) << "):\n"
                          << r.text.toStdString()
                          << (r.afterReport.isEmpty() ? "" : "\n(depois do relato) " + r.afterReport.toStdString())
                          << std::endl;
        std::cout << (found.empty() ? "  ok" : "  VIOLAÇÕES: " + std::to_string(found.size())) << " (semente " << seed
                  << ", " << clock.elapsed() / 1000 << " s)" << std::endl;
    }
    std::cout << "roteiros: " << schedules << ", com violações: " << failed << ", em " << clock.elapsed() / 1000 << " s"
              << std::endl;
}
