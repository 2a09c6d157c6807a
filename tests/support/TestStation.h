#pragma once
// A fresh station for one test: its own root folder, its own embedded database
// (a copy of a template built once per test binary), the program-wide values of a
// fresh start, and a connected data module installed as Logon.

#include "QtPrinters.h"
#include "core/Decimal.h"
#include "db/UnitLogon.h"

#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <vector>

class TestStation {
public:
    // connect = false leaves the data module unconnected (start-up tests connect it
    // the way the program does).
    explicit TestStation(bool connect = true);
    ~TestStation();

    TLogon& logon() { return *m_logon; }
    QString root() const { return m_root.path(); }
    QString databasePath() const;

    // Seeding.
    void addUser(const QString& name, const QString& password, const QString& master, int rights);
    void setCompanyName(const QString& name);
    void addProduct(const QString& code, const QString& name, const Decimal& price, int kitchen = 0);
    // Opens cash shift `number` dated today (CONTCAIXA row and its CONTDATA row).
    void openCashShift(int number);
    // A station file, written the way the program writes them (Windows-1252, CR LF).
    void writeFile(const QString& windowsName, const QStringList& lines);
    QStringList readFile(const QString& windowsName) const;
    QVariant scalar(const QString& sql, const Params& params = {});
    int count(const QString& sql, const Params& params = {});

    // The template: a new installation's database, made once per binary.
    static QString templatePath();
    static void cleanUpTemplates();

private:
    QTemporaryDir m_root;
    std::unique_ptr<TLogon> m_logon;
};

// Another station attached to a database: the embedded engine lets one process
// attach several times, and on the test server it is a second client.
std::unique_ptr<TLogon> attachStation(const QString& database, int lockTimeout = 1);

// Until the database has no attachment but `l`'s: a server learns a moment later that
// a station killed or cut off is gone (half a minute at the most).
void waitForOthersToGo(TLogon& l);

// The databases a two-station test runs on: the station's own file, and a new
// database on the test server (named after `serverName`) when there is one.
std::vector<QString> twoStationDatabases(TestStation& st, const QString& serverName);

// The names of the databases a test makes itself: a file in the station's root, and one
// on the test server when there is one; neither is made.
std::vector<QString> newDatabaseNames(TestStation& st, const QString& name);

// A database on the test Firebird server, when .ci/run started one
// (SABREL22_TEST_SERVER = its address, SABREL22_TEST_SERVER_DIR = a folder the
// server can write). Empty address: no server here.
struct TestServer {
    static QString address();
    // The same server spelled another way: "localhost", with the address's port where it
    // names one ("localhost/3051"), so that it reaches the test server and no other.
    static QString otherSpelling();
    // A path on the server for a new database (not made), in the folder it writes.
    static QString newPath(const QString& name);
    // A copy of a database file of this machine (closed) on the server, which its user
    // may write; returns the name stations attach with ("host:path"). Throws
    // std::runtime_error when the file cannot be copied.
    static QString copyOfFile(const QString& file, const QString& name);
    // Creates a new installation's database on the server; returns the path on the server.
    static QString createDatabase(const QString& name);
    // Where a test of several stations runs: a new installation on the server
    // ("host:path"), or the station's own file when no server runs here.
    static QString stationsDatabase(TestStation& station, const QString& name);
    // Runs the test server's script (SABREL22_TEST_SERVER_SCRIPT) with `verb` ("kill",
    // "start"); false when there is no script or it failed. Only a test that runs alone
    // may take the shared server away.
    static bool command(const char* verb);
    // Whether the server takes a connection at its port now (a Firebird 3 server whose
    // accept met its open-file limit closes its port for good, and goes on running).
    static bool listening();
    // Whether the server answers a station within `seconds`: a Firebird 3 server whose
    // accept met its open-file limit may also keep its port and answer nothing more
    // (a station's connection then waits the engine's three minutes).
    static bool answers(int seconds = 10);
    // What a person at the server does once the stations can no longer reach it: where
    // it does not answer, it is started again. Only a test that runs alone may use it.
    // True where it had to be started again.
    static bool startAgainIfDeaf();
    // The server's process, as its guard wrote it at its last start (empty where none): a
    // server that aborts on its own is started again by its guard as another process, and
    // every attachment it listed is gone.
    static QString process();
    // The size of this machine's Firebird log (where the test server writes), and its
    // entries from `from` on that name `file`: where the log cannot be read, none.
    static qint64 logSize();
    static QStringList logOf(const QString& file, qint64 from);
};

// Rows enough in the ledger (ESTFIC) that putting a copy of the database back takes a
// few seconds.
void fillLedger(const QString& database, int rows);
