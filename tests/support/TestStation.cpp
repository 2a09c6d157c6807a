/*
 * Gives a test a station of its own by copying a template database into a temporary root and
 * installing a connected data module as the global Logon. Because that root and Logon are shared
 * by the whole process, two stations alive together would overwrite each other's; a second client
 * comes from attachStation instead. The TestServer functions reach an optional Firebird server
 * described by environment variables, and the functions listing databases leave it out when its
 * address is empty. Probing, killing and restarting that server build on one another: a port
 * check, then a real attachment, then the script.
 */
#include "TestStation.h"
#include "core/Globals.h"
#include "db/DbError.h"
#include "db/FirebirdSession.h"
#include "upkeep/NewDatabase.h"
#include "platform/LineFile.h"
#include "platform/StationPaths.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <stdexcept>
#include <QFileInfo>
#include <QProcess>
#include <QUuid>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <ibase.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
// Stays null while the shared template is used; otherwise owns the folder this process made.
QTemporaryDir* g_templateDir = nullptr;
}

QString TestStation::templatePath()
{
    // Made once per test run by the ctest fixture; a binary run by hand makes its own.
    const QString shared = qEnvironmentVariable("SABREL22_TEST_TEMPLATE");
    // A variable naming a file that does not exist is passed over, and the process makes its own
    // template.
    if (!shared.isEmpty() && QFileInfo::exists(shared))
        return shared;
    if (!g_templateDir) {
        g_templateDir = new QTemporaryDir;
        const QString path = g_templateDir->filePath(QStringLiteral("template.fdb"));
        newdb::createInstallation(path);
    }
    return g_templateDir->filePath(QStringLiteral("template.fdb"));
}

// Deleting the QTemporaryDir removes the folder with it. The pointer is cleared so that a later
// templatePath builds a new one.
void TestStation::cleanUpTemplates()
{
    delete g_templateDir;
    g_templateDir = nullptr;
}

TestStation::TestStation(bool connect)
{
    // The root comes first, since databasePath is resolved against it.
    station::setRoot(m_root.path());
    ctx::resetAll();
    const QString db = databasePath();
    QDir().mkpath(QFileInfo(db).absolutePath());
    QFile::copy(templatePath(), db);
    // QFile::copy carries the template's permissions over, so a read-only template would give a
    // database that cannot be written.
    QFile::setPermissions(db, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup);
    m_logon = std::make_unique<TLogon>();
    Logon = m_logon.get();
    if (connect && !m_logon->connectTo(db))
        throw DbError(m_logon->lastError());
}

TestStation::~TestStation()
{
    // Logon is cleared just when it still points here, which leaves a module that a test installed
    // itself in place.
    if (Logon == m_logon.get())
        Logon = nullptr;
    // The module goes before the root folder, which is removed after this body with the members,
    // so the database is closed before its file disappears.
    m_logon.reset();
    station::setRoot(QString());
}

QString TestStation::databasePath() const
{
    return station::path(QString::fromLatin1(TLogon::kLocalDatabase));
}

void TestStation::addUser(const QString& name, const QString& password, const QString& master, int rights)
{
    m_logon->run(QStringLiteral("INSERT INTO MILTREX (ID, NOME, SENHA, MASTER, SISTEMA) VALUES (GEN_ID(SENHA,1), ?, ?, ?, ?)"),
                 {name, password, master, rights});
}

void TestStation::setCompanyName(const QString& name)
{
    m_logon->run(QStringLiteral("UPDATE EMPRESA SET EMPRESA = ?"), {name});
}

void TestStation::addProduct(const QString& code, const QString& name, const Decimal& price, int kitchen)
{
    m_logon->run(QStringLiteral("INSERT INTO PRODUTOS (ID, CODIGO, NOME, VALOR, CLAS, UNIDADE) "
                                "VALUES (GEN_ID(PRODUTOS,1), ?, ?, ?, ?, 'UN')"),
                 {code, name, price, QString::number(kitchen)});
}

void TestStation::openCashShift(int number)
{
    m_logon->action([&] {
        // CONTCAIXA ends with this one shift as the current one, while the CONTDATA rows of
        // earlier shifts stay.
        m_logon->run(QStringLiteral("DELETE FROM CONTCAIXA"));
        m_logon->run(QStringLiteral("INSERT INTO CONTCAIXA (CAIXA) VALUES (?)"), {number});
        m_logon->run(QStringLiteral("INSERT INTO CONTDATA (ID, CAIXA, DATA, ABERTURA) "
                                    "VALUES (GEN_ID(CONTCAIXA,1), ?, CURRENT_DATE, 0)"),
                     {number});
    });
}

void TestStation::writeFile(const QString& windowsName, const QStringList& lines)
{
    LineFile::save(station::pathForWriting(windowsName), lines);
}

QStringList TestStation::readFile(const QString& windowsName) const
{
    auto f = LineFile::load(station::path(windowsName));
    // A file that cannot be loaded gives the same empty list as an empty one.
    return f ? f->lines() : QStringList();
}

QVariant TestStation::scalar(const QString& sql, const Params& params)
{
    return m_logon->scalar(sql, params);
}

int TestStation::count(const QString& sql, const Params& params)
{
    return int(integerOf(m_logon->scalar(sql, params)));
}

QString TestServer::address()
{
    return qEnvironmentVariable("SABREL22_TEST_SERVER");
}

QString TestServer::otherSpelling()
{
    const QString port = address().section(QLatin1Char('/'), 1);
    return port.isEmpty() ? QStringLiteral("localhost") : QStringLiteral("localhost/") + port;
}

QString TestServer::newPath(const QString& name)
{
    const QString dir = qEnvironmentVariable("SABREL22_TEST_SERVER_DIR", QStringLiteral("/tmp"));
    // Twelve random hex digits keep databases of the same name from different tests or runs apart.
    return dir + QLatin1Char('/') + name + QLatin1Char('-') + QUuid::createUuid().toString(QUuid::Id128).left(12)
           + QStringLiteral(".fdb");
}

QString TestServer::copyOfFile(const QString& file, const QString& name)
{
    const QString path = newPath(name);
    if (!QFile::copy(file, path))
        throw std::runtime_error("the database could not be copied to the server's folder");
    // The server may run as another user, so the copy is opened to others for reading and writing.
    QFile(path).setPermissions(QFile(path).permissions() | QFileDevice::ReadOther | QFileDevice::WriteOther);
    return address() + QLatin1Char(':') + path;
}

QString TestServer::createDatabase(const QString& name)
{
    const QString path = newPath(name);
    const QString full = address() + QLatin1Char(':') + path;
    newdb::createInstallation(full);
    // Returns the bare path, so callers put the address and a colon before it to attach.
    return path;
}

bool TestServer::command(const char* verb)
{
    const QString script = qEnvironmentVariable("SABREL22_TEST_SERVER_SCRIPT");
    if (script.isEmpty())
        return false;
    QProcess p;
    p.start(QStringLiteral("bash"), {script, QString::fromLatin1(verb)});
    // A script that takes over a minute, crashes or exits with anything but 0 counts as failed.
    return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

void fillLedger(const QString& database, int rows)
{
    auto l = attachStation(database);
    // The loop runs inside the engine, sparing a round trip per row. Codes go round P0 to P499 and
    // dates round the days of 2025: row 500 is P0 again, dated May 16.
    l->run(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < %1) DO BEGIN "
                          "INSERT INTO ESTFIC (ID, CODIGO, DATA, HISTORICO, ENTRADA, SAIDA, VALOR) VALUES "
                          "(GEN_ID(ESTFIC, 1), 'P' || MOD(:I, 500), DATEADD(MOD(:I, 365) DAY TO DATE '2025-01-01'), "
                          "'MOVIMENTO DO DIA', 0, 1, 2.5); I = I + 1; END END").arg(rows));
}

bool TestServer::listening()
{
    const QString port = address().section(QLatin1Char('/'), 1);
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    // 3050 is Firebird's default port, used when the address names none.
    at.sin_port = htons(uint16_t(port.isEmpty() ? 3050 : port.toInt()));
    // The check goes to this machine's loopback, whatever host the address names.
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool ok = fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&at), sizeof at) == 0;
    if (fd >= 0)
        ::close(fd);
    return ok;
}

bool TestServer::answers(int seconds)
{
    // A closed port settles the matter without starting a thread.
    if (!listening())
        return false;
    // A file that is not there: a server that answers says so at once. The attachment's
    // time-out covers its connection only, and a server that took it and then answers
    // nothing (one whose accept met its open-file limit) would hold the probe for good: it
    // runs on a thread of its own, left behind once the time is out (the server started
    // again ends it).
    struct Probe {
        std::mutex guard;
        std::condition_variable done;
        std::optional<bool> heard;
    };
    // Shared between both threads, so the probe outlives this call when the wait ends first and
    // the thread left behind still writes its result.
    const auto probe = std::make_shared<Probe>();
    std::thread([probe, seconds] {
        bool heard = true;
        FirebirdSession s;
        s.setConnectTimeout(seconds);
        try {
            s.attach(address() + QStringLiteral(":/nenhuma-pasta/ouvindo.fdb"), QStringLiteral("SYSDBA"),
                     QString::fromLatin1(TLogon::kPassword));
            s.detach();
        } catch (const DbError& e) {
            // An error can still be an answer: a refusal over the missing file leaves `heard`
            // true, and one of these connection errors makes it false.
            for (const long code : {isc_connect_reject, isc_network_error, isc_net_read_err, isc_net_write_err,
                                    isc_net_connect_err, isc_net_connect_listen_err, isc_conn_lost})
                heard = heard && !e.hasCode(code);
        }
        std::lock_guard<std::mutex> hold(probe->guard);
        probe->heard = heard;
        probe->done.notify_all();
    }).detach();
    std::unique_lock<std::mutex> hold(probe->guard);
    // Five seconds more than the connection's own time-out let that error arrive first. The
    // predicate also covers a result set before the wait began.
    return probe->done.wait_for(hold, std::chrono::seconds(seconds + 5), [&] { return probe->heard.has_value(); })
        && *probe->heard;
}

namespace {
const char* const kServerLog = "/var/log/firebird/firebird3.0.log";
}

qint64 TestServer::logSize()
{
    return QFileInfo(QString::fromLatin1(kServerLog)).size();
}

QStringList TestServer::logOf(const QString& file, qint64 from)
{
    QFile log(QString::fromLatin1(kServerLog));
    // `from` is a byte offset, normally a logSize taken before the step under test.
    if (!log.open(QIODevice::ReadOnly) || !log.seek(from))
        return {};
    QStringList naming;   // (entries are parted by an empty line)
    for (const QString& entry : QString::fromUtf8(log.readAll()).split(QStringLiteral("\n\n"), Qt::SkipEmptyParts))
        if (entry.contains(file))
            naming << entry.trimmed();
    return naming;
}

QString TestServer::process()
{
    QFile pid(QStringLiteral("/tmp/sabrel22-firebird-server.pid"));   // scripts/firebird-test-server.sh
    return pid.open(QIODevice::ReadOnly) ? QString::fromLatin1(pid.readAll().trimmed()) : QString();
}

bool TestServer::startAgainIfDeaf()
{
    if (answers())
        return false;
    // A server that no longer answers may still be running and holding its port, so it is killed
    // before the start.
    command("kill");
    command("start");
    return true;
}

QString TestServer::stationsDatabase(TestStation& station, const QString& name)
{
    if (address().isEmpty())
        return station.databasePath();
    return address() + QLatin1Char(':') + createDatabase(name);
}

std::unique_ptr<TLogon> attachStation(const QString& database, int lockTimeout)
{
    auto l = std::make_unique<TLogon>();
    if (!l->connectTo(database))
        throw DbError(l->lastError());
    // The lock time-out is set once connected; the default of 1 keeps a test with conflicting
    // stations from waiting long.
    l->setLockTimeout(lockTimeout);
    return l;
}

void waitForOthersToGo(TLogon& l)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 30000) {
        // Firebird's monitoring tables keep one snapshot for a whole transaction, so each look is
        // an action of its own; repeated within one, the count would not change. The system flag
        // leaves out the engine's own attachments.
        const qint64 others = l.action([&] {
            return integerOf(l.scalar(QStringLiteral("select count(*) from mon$attachments where mon$system_flag = 0 "
                                                     "and mon$attachment_id <> current_connection")));
        });
        if (others == 0)
            return;
        QThread::msleep(50);
    }
}

std::vector<QString> twoStationDatabases(TestStation& st, const QString& serverName)
{
    // The station's own file comes first, so a test over this list covers the embedded engine even
    // where no server runs.
    std::vector<QString> dbs{st.databasePath()};
    if (!TestServer::address().isEmpty())
        dbs.push_back(TestServer::address() + QLatin1Char(':') + TestServer::createDatabase(serverName));
    return dbs;
}

std::vector<QString> newDatabaseNames(TestStation& st, const QString& name)
{
    std::vector<QString> dbs{st.root() + QLatin1Char('/') + name + QStringLiteral(".fdb")};
    if (!TestServer::address().isEmpty())
        dbs.push_back(TestServer::address() + QLatin1Char(':') + TestServer::newPath(name));
    return dbs;
}
