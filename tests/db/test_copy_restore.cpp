// The way back when a start cannot finish: the copy it names, put back by the
// installer's command as the failed start prints it and as the README writes it, on a
// station's own file and on the test server; copies that are not whole, restores cut
// short, and stations that open the database while a copy is put back.
#include "OlderDatabase.h"
#include "TestStation.h"
#include "db/CopyRestore.h"
#include "db/DatabaseCopy.h"
#include "db/NewDatabase.h"
#include "db/SchemaUpgrade.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>
#include <signal.h>
#include <thread>

namespace {

QString S(const char* text) { return QString::fromUtf8(text); }

struct Typed {
    int code = -1;
    QString output;   // standard output and error, as the person at the station reads them
};

QProcessEnvironment stationEnvironment(const QString& root)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(S("SABREL22_ESTACAO"), root);
    // the installer by its name, as an installation puts it on the path
    env.insert(S("PATH"), QFileInfo(S(SABREL22_INSTALLER)).absolutePath() + QLatin1Char(':') + env.value(S("PATH")));
    return env;
}

// A command line typed at the station, as a message prints it.
Typed typed(const QString& root, const QString& command)
{
    QProcess p;
    p.setProcessEnvironment(stationEnvironment(root));
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(S("bash"), {S("-c"), command});
    p.closeWriteChannel();
    Typed r;
    if (!p.waitForFinished(300000)) {
        p.kill();
        p.waitForFinished();
    }
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.output = QString::fromUtf8(p.readAll());
    return r;
}

// The installer's verb, typed as the README writes it.
Typed restoreCommand(const QString& root, const QString& copy, const QString& database = QString())
{
    QString command = S("sabrel22-instalar --restaurar-copia '%1'").arg(copy);
    if (!database.isEmpty())
        command += S(" '%1'").arg(database);
    return typed(root, command);
}

qint64 count(TLogon& l, const char* sql) { return integerOf(l.scalar(S(sql))); }

int shutdownMode(TLogon& l) { return int(integerOf(l.scalar(S("SELECT MON$SHUTDOWN_MODE FROM MON$DATABASE")))); }

// The databases of a test: the station's own file, and one on the test server.
std::vector<QString> databasesOf(TestStation& st, const char* serverName)
{
    std::vector<QString> dbs{st.databasePath()};
    if (!TestServer::address().isEmpty())
        dbs.push_back(TestServer::address() + QLatin1Char(':') + TestServer::newPath(S(serverName)));
    return dbs;
}

// Where a database's own files are, on this machine (the test server runs here).
QString pathOf(const QString& database) { return dbcopy::placeOf(database).path; }

// The start of an older database holding data (and customer 77) whose upgrade stops
// after its copy: it fails and says so.
UpgradeFailed failedStart(const QString& db)
{
    if (dbcopy::placeOf(db).host.isEmpty())
        QFile::remove(db);   // the station's own file, made anew
    createOlderDatabaseWithAnObstacle(db);
    attachStation(db)->run(S("INSERT INTO CLIENTES (CODIGO, NOME) VALUES (77, 'ANTES')"));
    auto l = attachStation(db);
    SchemaUpgrade u(*l);
    try {
        u.run();
    } catch (const UpgradeFailed& e) {
        return e;
    }
    ADD_FAILURE() << "the start went on";
    return UpgradeFailed(QString(), QString());
}

// A database holding enough rows that putting a copy back takes a few seconds.
void fillLedger(const QString& db, int rows)
{
    auto l = attachStation(db);
    l->run(S("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < %1) DO BEGIN "
             "INSERT INTO ESTFIC (ID, CODIGO, DATA, HISTORICO, ENTRADA, SAIDA, VALOR) VALUES "
             "(GEN_ID(ESTFIC, 1), 'P' || MOD(:I, 500), DATEADD(MOD(:I, 365) DAY TO DATE '2025-01-01'), "
             "'MOVIMENTO DO DIA', 0, 1, 2.5); I = I + 1; END END").arg(rows));
}

} // namespace

TEST(CopyRestore, TheCommandAFailedStartPrintsPutsTheCopyBackAsPrinted)
{
    TestStation st;
    st.logon().close();
    std::vector<QString> databases = databasesOf(st, "impresso");
    // a folder whose name the shell would take apart
    QDir(st.root()).mkpath(S("cópias do bar $1"));
    databases.push_back(st.root() + S("/cópias do bar $1/BANCO (BAR).FDB"));
    for (const QString& db : databases) {
        SCOPED_TRACE(db.toStdString());
        const UpgradeFailed failed = failedStart(db);
        const QString command = failed.message().section(QLatin1Char('\n'), -1);
        ASSERT_TRUE(command.contains(S("sabrel22-instalar --restaurar-copia "))) << failed.message().toStdString();
        {
            // what was written after the failed start: the copy goes back to before it
            auto l = attachStation(db);
            l->run(S("INSERT INTO SANGRIA (ID, VALOR) VALUES (2, 5)"));
        }
        const Typed restored = typed(st.root(), command);
        ASSERT_EQ(restored.code, 0) << command.toStdString() << "\n" << restored.output.toStdString();
        EXPECT_TRUE(restored.output.contains(S("Cópia restaurada: %1 voltou a ser o banco de dados %2.").arg(failed.copy(), db)))
            << restored.output.toStdString();
        auto l = attachStation(db);
        EXPECT_EQ(count(*l, "SELECT COUNT(*) FROM SANGRIA"), 1);
        EXPECT_EQ(decimalOf(l->scalar(S("SELECT VALOR FROM SANGRIA"))), *Decimal::parseSql(u"12.34"));
        EXPECT_EQ(count(*l, "SELECT COUNT(*) FROM CLIENTES WHERE CODIGO = 77"), 1);
        // as it was before the start: no table the failed start made
        EXPECT_EQ(count(*l, "SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME IN ('DIARIOACOES', 'ACOMBALCAO')"), 0);
        EXPECT_EQ(shutdownMode(*l), 0);
        const QString kept = restored.output.section(S("guardado em "), 1).section(QLatin1Char('\n'), 0, 0).chopped(1);
        EXPECT_TRUE(QFile::exists(kept)) << restored.output.toStdString();
        EXPECT_FALSE(QFile::exists(pathOf(db) + S(".restaurando")));
    }
    // The README's form on the station's own file: no database named.
    const QString copy = QDir(QFileInfo(st.databasePath()).absolutePath())
                             .entryInfoList({S("*-antes-da-atualizacao-*.fbk")}, QDir::Files)
                             .value(0)
                             .absoluteFilePath();
    ASSERT_FALSE(copy.isEmpty());
    const Typed again = restoreCommand(st.root(), copy);
    EXPECT_EQ(again.code, 0) << again.output.toStdString();
    EXPECT_EQ(count(*attachStation(st.databasePath()), "SELECT COUNT(*) FROM SANGRIA"), 1);
}

TEST(CopyRestore, ACopyThatIsNotWholeIsRefusedInWordsAndChangesNothing)
{
    TestStation st;
    st.logon().close();
    for (const QString& db : databasesOf(st, "cortada")) {
        SCOPED_TRACE(db.toStdString());
        if (db.contains(QLatin1Char(':')))
            newdb::createInstallation(db);
        attachStation(db)->run(S("INSERT INTO CLIENTES (CODIGO, NOME) VALUES (77, 'ANTES')"));
        const QString folder = QFileInfo(pathOf(db)).absolutePath();
        const QString whole = dbcopy::backup(db, folder + S("/inteira.fbk"));
        attachStation(db)->run(S("INSERT INTO CLIENTES (CODIGO, NOME) VALUES (78, 'DEPOIS')"));
        QFile copy(whole);
        ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
        const QByteArray bytes = copy.readAll();
        const struct {
            const char* name;
            QByteArray content;
            const char* says;
        } bad[] = {
            {"metade.fbk", bytes.left(bytes.size() / 2), "incompleta"},
            {"inicio.fbk", bytes.left(bytes.size() / 10), "incompleta"},
            {"quase.fbk", bytes.left(bytes.size() - 2048), "incompleta"},
            {"texto.fbk", QByteArray("isto não é uma cópia\n"), "o arquivo não é uma cópia do banco de dados"},
            {"vazia.fbk", QByteArray(), "o arquivo não é uma cópia do banco de dados"},
        };
        for (const auto& b : bad) {
            SCOPED_TRACE(b.name);
            const QString path = folder + QLatin1Char('/') + S(b.name);
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(b.content);
            f.close();
            f.setPermissions(f.permissions() | QFileDevice::ReadOther);
            const Typed r = restoreCommand(st.root(), path, db);
            EXPECT_EQ(r.code, 1) << r.output.toStdString();
            EXPECT_TRUE(r.output.contains(S("A cópia %1 não pôde ser restaurada: ").arg(path))) << r.output.toStdString();
            EXPECT_TRUE(r.output.contains(S(b.says))) << r.output.toStdString();
            EXPECT_TRUE(r.output.endsWith(S("Nada foi alterado.\n"))) << r.output.toStdString();
            // the engine's own words stay out: no prompt for another volume, no English
            for (const char* english : {"Press return", "ERROR", "Backup incomplete", "gbak", "reopen"})
                EXPECT_FALSE(r.output.contains(S(english), Qt::CaseInsensitive)) << english << ": " << r.output.toStdString();
            auto l = attachStation(db);
            EXPECT_EQ(count(*l, "SELECT COUNT(*) FROM CLIENTES WHERE CODIGO IN (77, 78)"), 2);
            EXPECT_EQ(shutdownMode(*l), 0);
            EXPECT_FALSE(QFile::exists(pathOf(db) + S(".restaurando")));
        }
        // Nothing left behind blocks the whole copy.
        const Typed r = restoreCommand(st.root(), whole, db);
        EXPECT_EQ(r.code, 0) << r.output.toStdString();
        EXPECT_EQ(count(*attachStation(db), "SELECT COUNT(*) FROM CLIENTES WHERE CODIGO IN (77, 78)"), 1);
    }
}

TEST(CopyRestore, ARestoreCutShortOnTheServerLeavesNothingThatBlocksTheNext)
{
    if (TestServer::address().isEmpty())
        GTEST_SKIP() << "no Firebird server here";
    TestStation st;
    const QString db = TestServer::address() + QLatin1Char(':') + TestServer::createDatabase(S("cortar"));
    fillLedger(db, 120000);
    const QString copy = dbcopy::backup(db, QFileInfo(pathOf(db)).absolutePath() + S("/cortar-copia.fbk"));
    attachStation(db)->run(S("INSERT INTO CLIENTES (CODIGO, NOME) VALUES (78, 'DEPOIS')"));

    QElapsedTimer clock;
    clock.start();
    ASSERT_EQ(restoreCommand(st.root(), copy, db).code, 0);
    const qint64 whole = clock.elapsed();

    // Killed at instants spread over a restore's length, each followed by another
    // restore, with every station closed, which is done.
    for (const double at : {0.05, 0.2, 0.4, 0.6, 0.75, 0.9}) {
        SCOPED_TRACE(at);
        attachStation(db)->run(S("INSERT INTO CLIENTES (CODIGO, NOME) VALUES (78, 'DEPOIS')"));
        QProcess cut;
        cut.setProcessEnvironment(stationEnvironment(st.root()));
        cut.start(S(SABREL22_INSTALLER), {S("--restaurar-copia"), copy, db});
        ASSERT_TRUE(cut.waitForStarted());
        QThread::msleep(qint64(double(whole) * at));
        ::kill(pid_t(cut.processId()), SIGKILL);
        cut.waitForFinished();

        const Typed next = restoreCommand(st.root(), copy, db);
        EXPECT_EQ(next.code, 0) << next.output.toStdString();
        auto l = attachStation(db);
        EXPECT_EQ(count(*l, "SELECT COUNT(*) FROM CLIENTES WHERE CODIGO = 78"), 0);
        EXPECT_EQ(count(*l, "SELECT COUNT(*) FROM ESTFIC"), 120000);
        EXPECT_EQ(shutdownMode(*l), 0);
    }
}

TEST(CopyRestore, AStationThatOpensTheDatabaseWhileACopyIsPutBackLosesNothing)
{
    TestStation st;
    st.logon().close();
    // The station's own file: another process (a station's program) tries to write
    // all along; whatever it wrote is in the database at its path afterwards.
    {
        const QString db = st.databasePath();
        {
            auto l = attachStation(db);
            l->run(S("INSERT INTO CLIENTES (CODIGO, NOME) VALUES (77, 'ANTES')"));
        }
        fillLedger(db, 60000);
        const QString copy = dbcopy::backup(db, QFileInfo(db).absolutePath() + S("/copia.fbk"));
        QProcess installer;
        installer.setProcessEnvironment(stationEnvironment(st.root()));
        installer.setProcessChannelMode(QProcess::MergedChannels);
        installer.start(S(SABREL22_INSTALLER), {S("--restaurar-copia"), copy});
        QByteArray said;
        while (!said.contains("Conferindo") && installer.waitForReadyRead(60000))
            said += installer.readAll();
        ASSERT_TRUE(said.contains("Conferindo")) << said.toStdString();
        // From the look that found no station on, the program of another station
        // opening the database and writing, again and again.
        std::atomic<bool> restoring{true};
        std::vector<int> written;
        int tries = 0;
        std::thread station([&] {
            for (int code = 1000; restoring; ++code, ++tries) {
                QProcess isql;
                isql.setProcessChannelMode(QProcess::MergedChannels);
                isql.start(S("isql-fb"), {S("-q"), S("-user"), S("SYSDBA"), S("-password"), S(TLogon::kPassword), db});
                isql.write(QStringLiteral("INSERT INTO CLIENTES (CODIGO, NOME) VALUES (%1, 'ESTACAO');\nCOMMIT;\n")
                               .arg(code)
                               .toUtf8());
                isql.closeWriteChannel();
                isql.waitForFinished();
                if (isql.exitCode() == 0 && isql.readAll().trimmed().isEmpty())
                    written.push_back(code);
            }
        });
        installer.waitForFinished(300000);
        said += installer.readAll();
        QThread::msleep(300);   // a write or two after the swap
        restoring = false;
        station.join();
        EXPECT_EQ(installer.exitCode(), 0) << said.toStdString();
        EXPECT_GT(tries, 2);
        auto l = attachStation(db);
        for (const int code : written)
            EXPECT_EQ(integerOf(l->scalar(S("SELECT COUNT(*) FROM CLIENTES WHERE CODIGO = ?"), {code})), 1) << code;
        EXPECT_EQ(count(*l, "SELECT COUNT(*) FROM CLIENTES WHERE CODIGO = 77"), 1);
    }
    if (TestServer::address().isEmpty())
        return;
    // On the server: a station that opens the database while the copy is checked and
    // stays makes the restore refuse, with everything it wrote there; one that comes
    // while the copy is put back is turned away, having written nothing.
    const QString db = TestServer::address() + QLatin1Char(':') + TestServer::createDatabase(S("estacao"));
    fillLedger(db, 60000);
    const QString copy = dbcopy::backup(db, QFileInfo(pathOf(db)).absolutePath() + S("/estacao-copia.fbk"));
    std::unique_ptr<TLogon> station;
    const dbcopy::Restored refused = dbcopy::restoreCopy(db, copy, [&](const QString& step) {
        if (step.startsWith(S("Conferindo")) && !station) {
            station = attachStation(db);
            station->run(S("INSERT INTO CLIENTES (CODIGO, NOME) VALUES (99, 'ESTACAO')"));
        }
    });
    EXPECT_FALSE(refused.done);
    EXPECT_TRUE(refused.text.startsWith(S("Uma estação abriu o banco de dados %1 durante a restauração").arg(db)))
        << refused.text.toStdString();
    EXPECT_EQ(count(*station, "SELECT COUNT(*) FROM CLIENTES WHERE CODIGO = 99"), 1);
    EXPECT_EQ(shutdownMode(*station), 0);
    station.reset();
    EXPECT_FALSE(QFile::exists(pathOf(db) + S(".restaurando")));

    // A station whose program opens the database again and again from a moment of the
    // restore on, and stays once in (as the program does): it is turned away while the
    // database is shut down, and what it wrote once in is in the database.
    for (const char* from : {"Guardando", "Restaurando"}) {
        SCOPED_TRACE(from);
        std::atomic<bool> polling{false}, restoring{true};
        std::unique_ptr<TLogon> in;
        int turnedAway = 0;
        std::thread poller([&] {
            while (restoring) {
                if (!polling) {
                    QThread::msleep(5);
                    continue;
                }
                auto l = std::make_unique<TLogon>();
                if (l->connectTo(db)) {
                    l->run(S("INSERT INTO CLIENTES (CODIGO, NOME) VALUES (98, 'ESTACAO')"));
                    in = std::move(l);
                    return;
                }
                ++turnedAway;
                QThread::msleep(100);
            }
        });
        dbcopy::Restored r;
        try {
            r = dbcopy::restoreCopy(db, copy, [&](const QString& step) {
                if (step.startsWith(S(from)))
                    polling = true;
            });
        } catch (const DbError& e) {
            r.text = e.message();
            ADD_FAILURE() << "the restore failed after it changed the database: " << e.message().toStdString();
        }
        restoring = false;
        poller.join();
        // Whatever the station wrote is in the database at its path: it got in only
        // where the database was open (refused, or done), never into the one set aside.
        if (!r.done)
            EXPECT_TRUE(r.text.startsWith(S("Uma estação abriu o banco de dados"))) << r.text.toStdString();
        EXPECT_GT(turnedAway, 0);
        const bool gotIn = bool(in);
        in.reset();
        auto l = attachStation(db);
        EXPECT_EQ(shutdownMode(*l), 0);
        EXPECT_EQ(count(*l, "SELECT COUNT(*) FROM CLIENTES WHERE CODIGO = 98"), gotIn ? 1 : 0);
        l->run(S("DELETE FROM CLIENTES WHERE CODIGO = 98"));
        if (std::string(from) == "Restaurando")
            EXPECT_TRUE(r.done) << r.text.toStdString();
    }
}
