// An explorer of the way back on a real server: the copy put back while a seeded random
// schedule of faults strikes at the instants its steps go to the engine, and between
// them: the installer killed, the server killed and started again, the server at its
// open-file limit or short of memory for a while, the link dropped, another station's
// restore typed meanwhile, a station at work in the database, a damaged record. Once the
// faults stop, the restore is typed again until it ends, and three things hold after
// every schedule:
// - nothing lost: the restaurant's data as the first restore found it (customer 78,
//   written after the copy, and whatever a station wrote in it) is at the database's
//   name, or in the file the last report names as the database as it was (restored
//   under a new name to be read);
// - told as it is: "Cópia restaurada" only where a station then finds the copy, open,
//   writing through; "Nada foi alterado" only where the database is the one found, open
//   where it was open, its write mode kept; every file a report names is there;
// - never stuck: typed again, the restore ends done, or with a reason a person can act
//   on; no database is left closed to the stations without a report that says so.
//
// A schedule is drawn from its seed, and the seed replays it:
//   SABREL22_EXPLORAR_SEMENTE=1234 build/tests/serial_tests --gtest_filter='RestoreExplorer.*'
// scripts/explore-restore.sh runs many (SABREL22_EXPLORAR=N, from SABREL22_EXPLORAR_DESDE).
// The test command runs the seeds of kSeeds. It runs alone: it takes the server away.
#include "ConnectionRelay.h"
#include "DamagedRecord.h"
#include "KillNow.h"
#include "RestoreOnServer.h"
#include "ServerLimit.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <arpa/inet.h>
#include <atomic>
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

// The seeds the test command runs: a share of its time, and faults of every kind.
constexpr quint32 kSeeds[] = {105, 141, 153, 179, 191};
constexpr int kLedgerRows = 3000;

enum class Kind { KillInstaller, KillServer, FileLimit, Memory, LinkDrop, LinkDown, SecondInstaller, Station, StationWriting };
const char* kindName(Kind k)
{
    switch (k) {
    case Kind::KillInstaller: return "instalador-morto";
    case Kind::KillServer: return "servidor-morto";
    case Kind::FileLimit: return "limite-de-arquivos";
    case Kind::Memory: return "memoria";
    case Kind::LinkDrop: return "ligacao-cortada";
    case Kind::LinkDown: return "ligacao-fora";
    case Kind::SecondInstaller: return "segunda-estacao";
    case Kind::Station: return "estacao-aberta";
    case Kind::StationWriting: return "estacao-gravando";
    }
    return "?";
}

struct Fault {
    Kind kind;
    int atStep;    // the n-th instant a request of the first restore goes to the engine (from 0)
    int delayMs;   // after that instant (0: at it, before the request goes)
    int lastsMs;   // how long a condition, a station or a server's absence lasts
    bool replyLost;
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
            out << " " << kindName(f.kind) << "@" << f.atStep << "+" << f.delayMs << "ms/" << f.lastsMs << "ms"
                << (f.kind == Kind::LinkDrop ? (f.replyLost ? "(resposta)" : "(pedido)") : "");
        return out.str();
    }
};

Schedule draw(quint32 seed)
{
    std::mt19937 g(seed);
    const auto pick = [&](int n) { return int(g() % unsigned(n)); };
    Schedule s;
    s.seed = seed;
    s.damaged = pick(8) == 0;
    const int n = 1 + pick(3);
    for (int i = 0; i < n; ++i) {
        Fault f{};
        const int k = pick(20);
        f.kind = k < 4    ? Kind::KillInstaller
                 : k < 7  ? Kind::KillServer
                 : k < 9  ? Kind::FileLimit
                 : k < 10 ? Kind::Memory
                 : k < 12 ? Kind::LinkDrop
                 : k < 13 ? Kind::LinkDown
                 : k < 16 ? Kind::SecondInstaller
                 : k < 17 ? Kind::Station
                          : Kind::StationWriting;
        f.atStep = pick(16);
        f.delayMs = pick(3) == 0 ? 0 : 20 + pick(1500);
        f.lastsMs = 300 + pick(6000);
        f.replyLost = pick(2) == 0;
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
    bool read = false;   // a station got in and read
    qint64 customer78 = -1;
    qint64 ledger = -1;
    std::string text() const
    {
        std::ostringstream out;
        out << "criado '" << created.toStdString() << "' modo " << mode << " fw " << forcedWrites << " lido " << read
            << " cliente78 " << customer78 << " razao " << ledger;
        return out.str();
    }
};

// What a restore said, with what the database was before and after it.
struct Report {
    std::string who;
    int code = -2;
    QString text;
    Seen before, after;
};

} // namespace

class RestoreExplorer : public RestoreOnServer {
protected:
    std::vector<std::string> run(const Schedule& s);
    std::vector<Report> m_told;      // every report of the schedule, in order

private:
    Seen see();
    void applyFault(const Fault& f);
    void judge(const Report& r, bool firstFoundOriginal);
    Report typed(const std::string& who, const QString& database, const QString& root);
    void liftEverything();
    void nothingLost(const Report& last);
    void violation(const std::string& what)
    {
        std::lock_guard<std::mutex> hold(m_violationsGuard);   // a second installer's thread finds some too
        m_violations.push_back(what);
    }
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

    QString m_original;   // the database's creation time as the first restore found it
    std::unique_ptr<ConnectionRelay> m_relay;
    std::unique_ptr<QProcess> m_first;
    std::mutex m_guard;
    std::mutex m_violationsGuard;
    std::vector<std::string> m_violations;
    std::mutex m_threadsGuard;
    std::vector<std::jthread> m_faults;
    std::atomic<int> m_running{0};   // of those threads, the ones still at work
    std::vector<Report> m_reports;   // of the installers typed meanwhile
    std::atomic<bool> m_stopStations{false};
    std::vector<std::pair<int, QString>> m_stationRows;   // (customer, database creation) committed
    std::unique_ptr<ServerLimit> m_files, m_memory;
    std::atomic<bool> m_serverAway{false};
    TestStation m_other;   // another station, for a second installer
    bool m_damaged = false;
};

// Whether the test server accepts a connection at its port.
static bool listening()
{
    const QString port = TestServer::address().section(QLatin1Char('/'), 1);
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_port = htons(uint16_t(port.isEmpty() ? 3050 : port.toInt()));
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool ok = fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&at), sizeof at) == 0;
    if (fd >= 0)
        ::close(fd);
    return ok;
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
    }
    try {
        auto l = attachStation(direct);
        s.read = true;
        s.customer78 = count(*l, "SELECT COUNT(*) FROM CLIENTES WHERE CODIGO = 78");
        s.ledger = count(*l, "SELECT COUNT(*) FROM ESTFIC");
    } catch (const DbError&) {
    }
    return s;
}

Report RestoreExplorer::typed(const std::string& who, const QString& database, const QString& root)
{
    Report r;
    r.who = who;
    r.before = see();
    QProcess installer;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(S("SABREL22_ESTACAO"), root);
    installer.setProcessEnvironment(env);
    installer.setProcessChannelMode(QProcess::MergedChannels);
    installer.start(S(SABREL22_INSTALLER), {S("--restaurar-copia"), copy, database});
    if (!installer.waitForFinished(900000)) {
        killNow(installer);
        installer.waitForFinished();
        violation(who + ": o instalador ainda trabalhava depois de 15 minutos");
    }
    r.code = installer.exitStatus() == QProcess::NormalExit ? installer.exitCode() : -1;
    r.text = QString::fromUtf8(installer.readAll());
    r.after = see();
    return r;
}

void RestoreExplorer::applyFault(const Fault& f)
{
    switch (f.kind) {
    case Kind::KillInstaller:
        if (m_first)
            killNow(*m_first);
        return;
    case Kind::KillServer:
        if (m_serverAway.exchange(true))
            return;
        TestServer::command("kill");
        meanwhile([this, ms = f.lastsMs % 5000] {
            QThread::msleep(ulong(ms));
            TestServer::command("start");
            m_serverAway = false;
        });
        return;
    case Kind::FileLimit:
    case Kind::Memory: {
        std::unique_ptr<ServerLimit>& limit = f.kind == Kind::FileLimit ? m_files : m_memory;
        {
            std::lock_guard<std::mutex> hold(m_guard);
            if (limit)
                return;
            limit = std::make_unique<ServerLimit>(f.kind == Kind::FileLimit ? RLIMIT_NOFILE : RLIMIT_AS);
            limit->tighten(f.kind == Kind::FileLimit ? 1 : 4);
        }
        meanwhile([this, &limit, ms = f.lastsMs] {
            QThread::msleep(ulong(ms));
            std::lock_guard<std::mutex> hold(m_guard);
            if (limit)
                limit->lift();
        });
        return;
    }
    case Kind::LinkDrop:
        m_relay->arm(f.replyLost ? ConnectionRelay::Cut::ReplyLost : ConnectionRelay::Cut::RequestLost,
                     ConnectionRelay::Which::Newest);
        return;
    case Kind::LinkDown:
        m_relay->downFor(f.lastsMs);
        return;
    case Kind::SecondInstaller:
        meanwhile([this] {
            // the same database, typed with the other spelling of the server
            Report r = typed("segunda estação", TestServer::otherSpelling() + QLatin1Char(':') + path, m_other.root());
            std::lock_guard<std::mutex> hold(m_guard);
            m_reports.push_back(r);
        });
        return;
    case Kind::Station:
    case Kind::StationWriting:
        meanwhile([this, f] {
            std::unique_ptr<TLogon> l;
            QString created;
            QElapsedTimer clock;
            clock.start();
            for (int code = 5000 + 100 * f.atStep; clock.elapsed() < f.lastsMs && !m_stopStations; ++code) {
                try {
                    if (!l) {
                        l = attachStation(direct);
                        created = l->scalar(S("SELECT CAST(MON$CREATION_DATE AS VARCHAR(30)) FROM MON$DATABASE")).toString();
                    }
                    if (f.kind == Kind::StationWriting) {
                        l->run(S("INSERT INTO CLIENTES (CODIGO, NOME) VALUES (?, 'ESTACAO')"), {code});
                        std::lock_guard<std::mutex> hold(m_guard);
                        m_stationRows.push_back({code, created});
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

// A Firebird 3 server that met its open-file limit may stop listening for good, and go on
// running (and leave a client's request waiting for ever): it is started again, as a
// person at the server would once the stations could no longer reach it.
void RestoreExplorer::reviveIfDeaf(QElapsedTimer& deaf)
{
    if (m_serverAway || listening())
        deaf.invalidate();
    else if (!deaf.isValid())
        deaf.start();
    else if (deaf.elapsed() > 5000 && !m_serverAway.exchange(true)) {
        TestServer::command("kill");
        TestServer::command("start");
        m_serverAway = false;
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
    if (m_serverAway || !listening()) {
        TestServer::command("kill");
        TestServer::command("start");
        m_serverAway = false;
    }
}

// What a report says is so when it ends.
void RestoreExplorer::judge(const Report& r, bool firstFoundOriginal)
{
    const std::string said = r.who + " disse:\n" + r.text.toStdString() + "\nantes: " + r.before.text()
                             + "\ndepois: " + r.after.text();
    const bool done = r.text.contains(S("Cópia restaurada"));
    if (done != (r.code == 0))
        violation("o relato não condiz com a saída do instalador (" + std::to_string(r.code) + "): " + said);
    if (done) {
        if (m_damaged)
            violation("a cópia foi posta sobre um banco danificado: " + said);
        if (!(r.after.read && r.after.mode == 0 && r.after.forcedWrites == 1 && r.after.customer78 == 0
              && r.after.ledger == kLedgerRows && r.after.created != m_original))
            violation("'Cópia restaurada' sem a cópia aberta no lugar do banco: " + said);
    }
    // (a server never reached was asked nothing; one away as the restore ended is looked
    // at once it is back)
    if (r.text.contains(S("Nada foi alterado")) && !r.text.contains(S("não pôde ser alcançado"))
        && (firstFoundOriginal || r.before.reached)) {
        const Seen& found = firstFoundOriginal ? Seen{m_original, 0, 1} : r.before;
        const Seen after = r.after.reached ? r.after : see();
        if (after.created != found.created || after.forcedWrites != found.forcedWrites
            || (found.mode == 0 && after.mode != 0))
            violation("'Nada foi alterado' com o banco mudado: " + said);
    }
    // every copy the report says is kept, left, or no longer needed is there
    static const QRegularExpression file(QStringLiteral("(?:^|\\s)(/[^\\s,'()]+\\.fbk)"));
    for (const QString& line : r.text.split(QLatin1Char('\n'))) {
        if (!line.contains(S("guardado em")) && !line.contains(S("não é mais necessária"))
            && !line.contains(S("pode estar incompleta")) && !line.contains(S("--restaurar-copia")))
            continue;
        for (auto it = file.globalMatch(line); it.hasNext();) {
            const QString named = it.next().captured(1);
            if (!QFileInfo::exists(named))
                violation("o relato nomeia um arquivo que não existe (" + named.toStdString() + "): " + said);
        }
    }
    // never stuck: closed only where the report says so, and what to do
    if (r.after.mode != 0 && r.after.mode != -1 && !done
        && !(r.text.contains(S("fechado às estações")) && r.text.contains(S("restaur"))))
        violation("o banco ficou fechado às estações sem um relato que o diga: " + said);
}

void RestoreExplorer::nothingLost(const Report& last)
{
    // what must be there: customer 78, and every row a station wrote in the database as
    // it was found
    std::vector<int> rows;
    for (const auto& [code, created] : m_stationRows)
        if (created == m_original || created.isEmpty())
            rows.push_back(code);
    const auto holds = [&](TLogon& l, std::string* missing) {
        if (count(l, "SELECT COUNT(*) FROM CLIENTES WHERE CODIGO = 78") != 1) {
            *missing = "cliente 78";
            return false;
        }
        for (const int code : rows)
            if (integerOf(l.scalar(S("SELECT COUNT(*) FROM CLIENTES WHERE CODIGO = ?"), {code})) != 1) {
                *missing = "cliente " + std::to_string(code) + " da estação";
                return false;
            }
        return true;
    };
    std::string missing;
    if (last.after.created == m_original) {
        if (m_damaged)
            return;   // the damaged database itself, left for repair
        try {
            if (auto l = attachStation(direct); holds(*l, &missing))
                return;
        } catch (const DbError& e) {
            missing = e.message().toStdString();
        }
        violation("o banco como estava está no lugar, sem " + missing);
        return;
    }
    const QString kept = keptIn(last.text);
    if (kept.isEmpty() || !QFileInfo::exists(kept)) {
        violation("perdido: o banco não está no lugar e o último relato não nomeia onde ele ficou:\n"
                  + last.text.toStdString());
        return;
    }
    const QString aside = TestServer::address() + QLatin1Char(':') + TestServer::newPath(S("explorador-lido"));
    try {
        dbcopy::restore(kept, aside, false);
        auto l = attachStation(aside);
        if (!holds(*l, &missing))
            violation("a cópia " + kept.toStdString() + ", nomeada como o banco como estava, não tem " + missing);
    } catch (const DbError& e) {
        violation("a cópia " + kept.toStdString() + ", nomeada como o banco como estava, não pôde ser lida: "
                  + e.message().toStdString());
    }
}

std::vector<std::string> RestoreExplorer::run(const Schedule& s)
{
    m_violations.clear();
    m_stationRows.clear();
    m_reports.clear();
    m_stopStations = false;
    makeDatabase("explorador", kLedgerRows);
    m_damaged = s.damaged && damageCustomer(direct, path, 79);
    if (s.damaged && !m_damaged)
        std::cout << "(o registro não pôde ser danificado aqui)" << std::endl;
    m_original = dbcopy::header(direct).created;
    m_relay = std::make_unique<ConnectionRelay>();

    // The first restore, held at each step for the faults of its instant.
    Report first;
    first.who = "primeira restauração";
    first.before = see();
    m_first = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(S("SABREL22_ESTACAO"), m_station.root());
    m_first->setProcessEnvironment(env);
    m_first->start(S(SABREL22_RESTORE_STEP), {copy, m_relay->databaseName(path)});
    QByteArray out;
    int step = 0;
    bool reported = false;
    QElapsedTimer clock;
    clock.start();
    QElapsedTimer deaf;   // since the server stopped answering at its port
    while (clock.elapsed() < 900000) {
        if (!m_first->canReadLine() && !m_first->waitForReadyRead(200)) {
            if (m_first->state() == QProcess::NotRunning && !m_first->canReadLine())
                break;
            reviveIfDeaf(deaf);
            continue;
        }
        const QByteArray line = m_first->readLine();
        if (line.startsWith("@fim-do-relato")) {
            reported = false;
            continue;
        }
        if (reported || !line.startsWith("@passo ")) {
            reported = reported || line.startsWith("@relato ");
            if (reported && !line.startsWith("@relato "))
                out += line;
            continue;
        }
        for (const Fault& f : s.faults) {
            if (f.atStep != step)
                continue;
            if (f.delayMs == 0)
                applyFault(f);
            else
                meanwhile([this, f] {
                    QThread::msleep(ulong(f.delayMs));
                    applyFault(f);
                });
        }
        ++step;
        m_first->write("\n");
        m_first->waitForBytesWritten();
    }
    if (m_first->state() != QProcess::NotRunning) {
        killNow(*m_first);
        violation("a primeira restauração ainda trabalhava depois de 15 minutos");
    }
    m_first->waitForFinished();
    first.code = m_first->exitStatus() == QProcess::NormalExit ? m_first->exitCode() : -1;
    first.text = QString::fromUtf8(out).trimmed();
    first.after = see();
    m_first.reset();
    liftEverything();
    m_relay.reset();
    // (a restore another station took up, or one that found another station's restore at
    // work, says nothing of the database: the other does, and is judged)
    if (first.code != -1 && !first.text.contains(S("A restauração foi retomada")) && !first.text.contains(S("em andamento")))
        judge(first, true);
    for (const Report& r : m_reports)
        if (!r.text.contains(S("em andamento")))
            judge(r, false);
    m_told.clear();
    m_told.push_back(first);
    m_told.insert(m_told.end(), m_reports.begin(), m_reports.end());

    // Once the faults stop, the restore typed again until it ends (unless one of the
    // restores so far ended it: typed again after that, a restore is a new one).
    // The first one done ends it: a second station's restore that began once the first
    // was done is a new one, over the copy the first put back (the data as the first
    // restore found it is in the file the first one names).
    Report last = first;
    if (!first.text.contains(S("Cópia restaurada")))
        for (const Report& r : m_reports)
            if (r.text.contains(S("Cópia restaurada")) && !last.text.contains(S("Cópia restaurada")))
                last = r;
    for (int again = 1; again <= 3 && !last.text.contains(S("Cópia restaurada")); ++again) {
        last = typed("restauração digitada de novo (" + std::to_string(again) + ")", direct, m_station.root());
        judge(last, false);
        m_told.push_back(last);
        if (m_damaged && last.text.contains(S("Nada foi alterado")))
            break;
    }
    if (!last.text.contains(S("Cópia restaurada")) && !m_damaged)
        violation("a restauração digitada de novo não terminou:\n" + last.text.toStdString());
    nothingLost(last);
    if (m_damaged && !last.text.contains(S("Cópia restaurada"))) {
        // the way out the report prints: the copy under a new name, typed as printed
        QString command;
        for (const QString& line : last.text.split(QLatin1Char('\n')))
            if (line.contains(S("--restaurar-copia")) && line.contains(S("-da-copia-")))
                command = line.trimmed();
        const QProcessEnvironment env = [&] {
            QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
            e.insert(S("SABREL22_ESTACAO"), m_station.root());
            return e;
        }();
        QProcess p;
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(S("bash"), {S("-c"), command});
        p.waitForFinished(600000);
        if (command.isEmpty() || p.exitCode() != 0)
            violation("o caminho que o relato do banco danificado dá não restaurou a cópia:\n" + last.text.toStdString()
                      + "\n" + p.readAll().toStdString());
        if (dbcopy::header(direct).created != m_original)
            violation("o banco danificado não ficou no seu lugar");
    }
    return m_violations;
}

namespace {

std::vector<quint32> seedsToRun()
{
    if (!qEnvironmentVariableIsEmpty("SABREL22_EXPLORAR_SEMENTE"))
        return {quint32(qEnvironmentVariableIntValue("SABREL22_EXPLORAR_SEMENTE"))};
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
    for (const quint32 seed : seedsToRun()) {
        const Schedule s = draw(seed);
        std::cout << "roteiro " << s.text() << std::endl;
        const std::vector<std::string> found = run(s);
        ++schedules;
        if (!found.empty())
            ++failed;
        for (const std::string& v : found)
            ADD_FAILURE() << s.text() << "\n" << v;
        if (!found.empty() || qEnvironmentVariableIsSet("SABREL22_EXPLORAR_RELATOS"))
            for (const Report& r : m_told)
                std::cout << "--- " << r.who << " (" << r.code << "):\n" << r.text.toStdString() << std::endl;
        std::cout << (found.empty() ? "  ok" : "  VIOLAÇÕES: " + std::to_string(found.size())) << " (" << clock.elapsed() / 1000
                  << " s)" << std::endl;
    }
    std::cout << "roteiros: " << schedules << ", com violações: " << failed << ", em " << clock.elapsed() / 1000 << " s"
              << std::endl;
}
