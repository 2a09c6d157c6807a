// The way back when a start cannot finish: the copy it names, put back by the
// installer's command as the failed start prints it and as the README writes it, on a
// station's own file and on the test server; copies that are not whole, restores cut
// short, a database a restore left half made, and stations that open the database
// while a copy is put back. Each place, each bad copy and each instant of a cut is a
// case of its own, so the cases run side by side.
#include "HeldRestore.h"
#include "KillNow.h"
#include "KnockingStation.h"
#include "OlderDatabase.h"
#include "TestStation.h"
#include "TypedCommand.h"
#include "upkeep/CopyRestore.h"
#include "upkeep/DatabaseCopy.h"
#include "upkeep/NewDatabase.h"
#include "upkeep/SchemaUpgrade.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <atomic>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <ibase.h>
#include <sys/mount.h>
#include <csignal>
#include <thread>

namespace {

QString S(const char* text) { return QString::fromUtf8(text); }

// The installer started with the verb, to be cut or watched while it works.
void startInstaller(QProcess& installer, const QString& root, const QString& copy, const QString& database)
{
    installer.setProcessEnvironment(stationEnvironment(root));
    installer.setProcessChannelMode(QProcess::MergedChannels);
    QStringList arguments{S("--restaurar-copia"), copy};
    if (!database.isEmpty())
        arguments << database;
    installer.start(S(SABREL22_INSTALLER), arguments);
}

// What the installer said up to the step that begins with `step` (empty when it ended
// before).
QByteArray readUntil(QProcess& installer, const char* step)
{
    QByteArray said;
    while (!said.contains(step) && installer.waitForReadyRead(120000))
        said += installer.readAll();
    return said;
}

qint64 count(TLogon& l, const char* sql) { return integerOf(l.scalar(S(sql))); }

int shutdownMode(TLogon& l) { return int(integerOf(l.scalar(S("SELECT MON$SHUTDOWN_MODE FROM MON$DATABASE")))); }

// Where a test puts a copy back.
enum class Where {
    File,     // the station's own file
    Server,   // a database on the test server
    Folder,   // the station's own file in a folder whose name the shell would take apart
};

std::string whereName(Where w)
{
    switch (w) {
    case Where::File: return "Arquivo";
    case Where::Server: return "Servidor";
    case Where::Folder: return "PastaComEspacos";
    }
    return "?";
}

// The name of a database at the place (not made); empty where there is no server.
QString databaseAt(TestStation& st, Where w, const char* name)
{
    switch (w) {
    case Where::File:
        return st.databasePath();
    case Where::Server:
        return TestServer::address().isEmpty() ? QString()
                                               : TestServer::address() + QLatin1Char(':') + TestServer::newPath(S(name));
    case Where::Folder:
        QDir(st.root()).mkpath(S("cópias do bar $1"));
        return st.root() + S("/cópias do bar $1/BANCO (BAR).FDB");
    }
    return QString();
}

// Where a database's own files are, on this machine (the test server runs here).
QString pathOf(const QString& database) { return dbcopy::placeOf(database).path; }

// A file beside a database, named after it: tests that run at once share the server's
// folder, and a copy one of them makes must not be written over by another's.
QString besideDatabase(const QString& database, const char* what)
{
    const QFileInfo db(pathOf(database));
    return db.absolutePath() + QLatin1Char('/') + db.completeBaseName() + QLatin1Char('-') + S(what);
}

// A database on the test server, made with an installation's rows.
QString serverDatabase(const char* name)
{
    return TestServer::address() + QLatin1Char(':') + TestServer::createDatabase(S(name));
}

// A database at the place with 60,000 ledger rows, its copy beside it, and customer 78
// written after the copy (the copy put back has none); none where there is no server.
struct WithCopy {
    QString db, copy;
};
WithCopy databaseWithCopy(TestStation& st, Where w, const char* name)
{
    const QString db = w == Where::Server ? (TestServer::address().isEmpty() ? QString() : serverDatabase(name))
                                          : st.databasePath();
    if (db.isEmpty())
        return {};
    fillLedger(db, 60000);
    const QString copy = dbcopy::backup(db, besideDatabase(db, "copia.fbk"));
    attachStation(db)->run(S("INSERT INTO CLIENTES (CODIGO, NOME) VALUES (78, 'DEPOIS')"));
    return {db, copy};
}

// The start of an older database holding data (and customer 77) whose upgrade stops
// after its copy: it fails and says so.
UpgradeFailed failedStart(const QString& db)
{
    if (dbcopy::placeOf(db).host.isEmpty())
        QFile::remove(db);   // the station's own file, made anew
    createOlderDatabaseWithAnObstacle(db);
    attachStation(db)->run(S("INSERT INTO CLIENTES (CODIGO, NOME) VALUES (77, 'ANTES')"));
    return startThatFails(db);
}

// A copy cut to `fraction` of its length, beside it.
QString cutCopy(const QString& whole, const QString& name, double fraction)
{
    QFile in(whole);
    EXPECT_TRUE(in.open(QIODevice::ReadOnly));
    const QByteArray bytes = in.readAll();
    const QString path = QFileInfo(whole).absolutePath() + QLatin1Char('/') + name;
    QFile out(path);
    EXPECT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(bytes.left(qsizetype(double(bytes.size()) * fraction)));
    out.close();
    out.setPermissions(out.permissions() | QFileDevice::ReadOther);
    return path;
}

} // namespace

class CopyRestorePrinted : public ::testing::TestWithParam<Where> {};

TEST_P(CopyRestorePrinted, TheCommandAFailedStartPrintsPutsTheCopyBackAsPrinted)
{
    TestStation st;
    st.logon().close();
    const QString db = databaseAt(st, GetParam(), "impresso");
    if (db.isEmpty())
        GTEST_SKIP() << "no Firebird server here";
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
    l.reset();
    const QString kept = restored.output.section(S("guardado em "), 1).section(QLatin1Char('\n'), 0, 0).chopped(1);
    EXPECT_TRUE(QFile::exists(kept)) << restored.output.toStdString();
    EXPECT_FALSE(QFile::exists(pathOf(db) + S(".restaurando")));
    if (GetParam() != Where::File)
        return;
    // The README's form on the station's own file: no database named.
    attachStation(db)->run(S("INSERT INTO SANGRIA (ID, VALOR) VALUES (3, 5)"));
    const Typed again = restoreCommand(st.root(), failed.copy());
    EXPECT_EQ(again.code, 0) << again.output.toStdString();
    EXPECT_EQ(count(*attachStation(st.databasePath()), "SELECT COUNT(*) FROM SANGRIA"), 1);
}

INSTANTIATE_TEST_SUITE_P(Onde, CopyRestorePrinted, ::testing::Values(Where::File, Where::Server, Where::Folder),
                         [](const auto& info) { return whereName(info.param); });

namespace {

// A copy that is not whole, and what the refusal says of it.
struct BadCopy {
    const char* name;
    const char* says;
};
const BadCopy kBadCopies[] = {
    {"metade", "incompleta"},
    {"inicio", "incompleta"},
    {"quase", "incompleta"},
    {"texto", "o arquivo não é uma cópia do banco de dados"},
    {"vazia", "o arquivo não é uma cópia do banco de dados"},
};

QByteArray badContent(const char* name, const QByteArray& whole)
{
    const std::string n = name;
    if (n == "metade")
        return whole.left(whole.size() / 2);
    if (n == "inicio")
        return whole.left(whole.size() / 10);
    if (n == "quase")
        return whole.left(whole.size() - 2048);
    if (n == "texto")
        return QByteArray("isto não é uma cópia\n");
    return QByteArray();
}

} // namespace

class CopyNotWhole : public ::testing::TestWithParam<std::tuple<Where, BadCopy>> {};

TEST_P(CopyNotWhole, IsRefusedInWordsAndChangesNothing)
{
    const auto [where, bad] = GetParam();
    TestStation st;
    st.logon().close();
    const QString db = databaseAt(st, where, "cortada");
    if (db.isEmpty())
        GTEST_SKIP() << "no Firebird server here";
    if (where == Where::Server)
        newdb::createInstallation(db);
    attachStation(db)->run(S("INSERT INTO CLIENTES (CODIGO, NOME) VALUES (77, 'ANTES')"));
    const QString folder = QFileInfo(pathOf(db)).absolutePath();
    const QString whole = dbcopy::backup(db, folder + S("/inteira-%1.fbk").arg(S(bad.name)));
    attachStation(db)->run(S("INSERT INTO CLIENTES (CODIGO, NOME) VALUES (78, 'DEPOIS')"));
    QFile copy(whole);
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    const QString path = folder + QLatin1Char('/') + S(bad.name) + S(".fbk");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(badContent(bad.name, copy.readAll()));
        f.close();
        f.setPermissions(f.permissions() | QFileDevice::ReadOther);
    }
    const Typed r = restoreCommand(st.root(), path, db);
    EXPECT_EQ(r.code, 1) << r.output.toStdString();
    EXPECT_TRUE(r.output.contains(S("A cópia %1 não pôde ser restaurada: ").arg(path))) << r.output.toStdString();
    EXPECT_TRUE(r.output.contains(S(bad.says))) << r.output.toStdString();
    EXPECT_TRUE(r.output.endsWith(S("Nada foi alterado.\n"))) << r.output.toStdString();
    // the engine's own words stay out: no prompt for another volume, no English
    for (const char* english : {"Press return", "ERROR", "Backup incomplete", "gbak", "reopen"})
        EXPECT_FALSE(r.output.contains(S(english), Qt::CaseInsensitive)) << english << ": " << r.output.toStdString();
    {
        auto l = attachStation(db);
        EXPECT_EQ(count(*l, "SELECT COUNT(*) FROM CLIENTES WHERE CODIGO IN (77, 78)"), 2);
        EXPECT_EQ(shutdownMode(*l), 0);
    }
    EXPECT_FALSE(QFile::exists(pathOf(db) + S(".restaurando")));
    // Nothing left behind blocks the whole copy.
    const Typed w = restoreCommand(st.root(), whole, db);
    EXPECT_EQ(w.code, 0) << w.output.toStdString();
    EXPECT_EQ(count(*attachStation(db), "SELECT COUNT(*) FROM CLIENTES WHERE CODIGO IN (77, 78)"), 1);
}

INSTANTIATE_TEST_SUITE_P(Copias, CopyNotWhole,
                         ::testing::Combine(::testing::Values(Where::File, Where::Server), ::testing::ValuesIn(kBadCopies)),
                         [](const auto& info) {
                             return whereName(std::get<0>(info.param)) + "_" + std::get<1>(info.param).name;
                         });

TEST(CopyRestore, TheEngineIsBlamedForWhatIsItsOwnAndTheCopyOnlyForWhatIsTheCopys)
{
    // What the engine said, as it says it (its codes, measured), what the restore tells
    // of it, and whether it may pass (the check is then done again): the copy is blamed
    // only where what the engine read of it is cut or damaged.
    const QString file = S("/var/bar/BANCO.FDB"), server = S("10.0.0.5:/dados/BANCO.FDB");
    const auto engine = [](std::vector<long> codes, const char* text, int systemError = 0) {
        DbError e(std::move(codes), S(text));
        e.setSystemError(systemError);
        return e;
    };
    const struct {
        DbError error;
        QString database;
        const char* says;
        bool blamesTheCopy;
        bool mayPass;
    } cases[] = {
        {engine({isc_io_error, isc_io_write_err, 336330800},
                "I/O error during \"write\" operation for file \"/var/bar/BANCO.FDB.restaurando\"\n"
                "-Error while trying to write to file\n-No space left on device", ENOSPC),
         file, "falta espaço no disco desta estação", false, false},
        {engine({isc_io_error, isc_io_write_err}, "I/O error during \"write\" operation", ENOSPC), server,
         "falta espaço no disco do servidor 10.0.0.5", false, false},
        // a server sends its words, not the number
        {engine({isc_io_error, isc_io_write_err},
                "I/O error during \"write\" operation for file \"/dados/BANCO.FDB.restaurando\"\n"
                "-Error while trying to write to file\n-No space left on device"),
         server, "falta espaço no disco do servidor 10.0.0.5", false, false},
        {engine({isc_network_error, isc_net_read_err}, "Error reading data from the connection"), server,
         "a ligação com o servidor 10.0.0.5 caiu enquanto a cópia era conferida", false, true},
        {engine({isc_io_error, isc_io_write_err}, "I/O error during \"write\" operation", EFBIG), file,
         "não deixa o arquivo do banco de dados feito dela crescer mais", false, false},
        {engine({isc_io_error, isc_already_opened},
                "I/O error during \"lock\" operation for file \"/var/bar/BANCO.FDB.restaurando\"\n"
                "-Database already opened with engine instance, incompatible with current"),
         file, "o arquivo /var/bar/BANCO.FDB.restaurando está aberto por outro programa desta estação", false, true},
        {engine({336330752 + 50}, "unexpected end of file on backup file"), file,
         "a cópia está incompleta ou danificada", true, false},
        {engine({336330752 + 40}, "wrong length record, expected 12 encountered 9"), server,
         "a cópia está incompleta ou danificada", true, false},
        {engine({336330752 + 45}, "expected backup description record"), file,
         "o arquivo não é uma cópia do banco de dados", true, false},
        {engine({336330752 + 65}, "cannot open backup file /dados/copia.fbk"), server,
         "o arquivo não existe no servidor 10.0.0.5, ou o servidor não pode lê-lo", false, false},
        {engine({isc_lock_timeout, isc_random}, "lock time-out on wait transaction"), server,
         "o Firebird parou com um erro que não diz respeito à cópia: lock time-out on wait transaction (erro 335544510/335544382 do Firebird)",
         false, true},
        // the server at its open-file limit, and out of memory
        {engine({isc_io_error, isc_io_open_err},
                "I/O error during \"open\" operation for file \"/tmp/firebird/fb_lock_1b00\"\n"
                "-Error while trying to open file\n-Too many open files"),
         server, "o Firebird parou com um erro que não diz respeito à cópia: I/O error during", false, true},
        {engine({isc_virmemexh}, "unable to allocate memory from operating system"), server,
         "o Firebird parou com um erro que não diz respeito à cópia: unable to allocate memory", false, true},
        // ours: the engine stopped before the end of the copy
        {DbError(S("a cópia está incompleta: termina antes do fim do banco de dados")), file, "a cópia está incompleta",
         true, false},
    };
    for (const auto& c : cases) {
        const QString why = dbcopy::whyNotRestored(c.error, c.database);
        SCOPED_TRACE(why.toStdString());
        EXPECT_TRUE(why.contains(S(c.says)));
        EXPECT_EQ(why.contains(S("incompleta")) || why.contains(S("danificada")) || why.contains(S("não é uma cópia")),
                  c.blamesTheCopy);
        EXPECT_EQ(dbcopy::mayPass(c.error), c.mayPass);
    }
}

TEST(CopyRestore, OnlyTheFilesOwnFailuresSayItHoldsNoDatabase)
{
    // What the engine says of a file at the database's name (measured on a Firebird 3
    // server): its header no database, which a restore may replace with nothing kept; a
    // database it found damaged as it read it, or one of another Firebird's on-disk
    // structure, which it may not; or a condition of the server, which says nothing of
    // the file.
    const auto engine = [](std::vector<long> codes, const char* text) { return DbError(std::move(codes), S(text)); };
    const struct {
        DbError error;
        bool noDatabase;
    } cases[] = {
        {engine({336920579}, "Wrong ODS version, expected 12, encountered 0"), true},   // a file of zeros' header
        // another Firebird's database: a database, never a file to go over
        {engine({336920579}, "Wrong ODS version, expected 12, encountered 11"), false},
        {engine({336920579}, "Wrong ODS version, expected 12, encountered 13"), false},
        {engine({isc_io_error, isc_wrong_ods},
                "unsupported on-disk structure for file /d/B.FDB; found 11.2, support 12.0"), false},
        {engine({336920580}, "Unexpected end of database file."), true},               // an empty file's, or text
        {engine({isc_bad_db_format, 335545081}, "file /d/B.FDB is not a valid database"), true},
        {engine({isc_io_error, 335544382},
                "I/O error during \"read\" operation for file \"/d/B.FDB\"\n-File size is less than expected"), true},
        // a database whose header reads is a database, damaged or not
        {engine({isc_bug_check, 335545081}, "internal Firebird consistency check (cannot find tip page (165))"), false},
        {engine({isc_bug_check, 336330781, 336330835},
                "internal Firebird consistency check (decompression overran buffer (179), file: sqz.cpp line: 293)"),
         false},
        {engine({336920605}, "Can't open database file /d/B.FDB"), false},   // missing, or the server at its limit
        {engine({isc_io_error, isc_io_open_err},
                "I/O error during \"open\" operation for file \"/tmp/firebird/fb12_monitor_1b\"\n"
                "-Error while trying to open file\n-Too many open files"), false},
        {engine({isc_login_error}, "Error occurred during login, please check server firebird.log for details"), false},
        {engine({isc_virmemexh}, "unable to allocate memory from operating system"), false},
        {engine({isc_unavailable}, "unavailable database"), false},
        {engine({isc_lock_timeout, isc_random}, "lock time-out on wait transaction"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error.databaseText().toStdString());
        EXPECT_EQ(dbcopy::noDatabaseIn(c.error), c.noDatabase);
        EXPECT_EQ(dbcopy::foreignDatabase(c.error), c.error.databaseText().contains(S("encountered 1"))
                                                        || c.error.databaseText().contains(S("found 11")));
        EXPECT_EQ(dbcopy::damaged(c.error), c.error.hasCode(isc_bug_check));
    }
}

TEST(CopyRestore, TheCreationTimeInTheHeaderIsReadAtEveryHourOfTheDay)
{
    // As the engine writes it in the header's report: hours before ten with one digit.
    // A restore knows the database it made by that time, morning or night.
    const struct {
        const char* written;
        QDateTime read;
    } cases[] = {
        {"Dec 14, 2026 0:05:33", QDateTime(QDate(2026, 12, 14), QTime(0, 5, 33))},
        {"Jan 2, 2027 9:41:07", QDateTime(QDate(2027, 1, 2), QTime(9, 41, 7))},
        {"Dec 13, 2026 23:59:59", QDateTime(QDate(2026, 12, 13), QTime(23, 59, 59))},
        {"", QDateTime()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written);
        dbcopy::Header h;
        h.created = S(c.written);
        EXPECT_EQ(h.createdAt(), c.read);
    }
}

TEST(CopyRestore, AFullDiskIsToldAsSuchAndTheCopyIsNotBlamed)
{
    // The station's database on a small disk of its own: the copy, whole, does not fit
    // beside it while it is checked.
    TestStation st;
    st.logon().close();
    const QString disk = st.root() + S("/disco");
    QDir().mkpath(disk);
    const QString db = disk + S("/BANCO.FDB");
    const QString copy = st.root() + S("/copia.fbk");
    fillLedger(st.databasePath(), 60000);
    dbcopy::backup(st.databasePath(), copy);
    const qint64 size = QFileInfo(st.databasePath()).size();
    if (::mount("tmpfs", disk.toLocal8Bit().constData(), "tmpfs", 0,
                QByteArray("size=" + QByteArray::number(size + size / 3)).constData()) != 0)
        GTEST_SKIP() << "this machine lets no small disk be mounted for the test (" << std::strerror(errno) << ")";
    struct Unmount {
        QString at;
        ~Unmount() { ::umount2(at.toLocal8Bit().constData(), MNT_DETACH); }
    } unmount{disk};
    ASSERT_TRUE(QFile::copy(st.databasePath(), db));
    attachStation(db)->run(S("INSERT INTO CLIENTES (CODIGO, NOME) VALUES (78, 'DEPOIS')"));
    const Typed r = restoreCommand(st.root(), copy, db);
    EXPECT_EQ(r.code, 1) << r.output.toStdString();
    EXPECT_TRUE(r.output.contains(S("A cópia %1 não pôde ser restaurada: falta espaço no disco desta estação").arg(copy)))
        << r.output.toStdString();
    EXPECT_FALSE(r.output.contains(S("incompleta")) || r.output.contains(S("danificada"))) << r.output.toStdString();
    EXPECT_TRUE(r.output.endsWith(S("Nada foi alterado.\n"))) << r.output.toStdString();
    EXPECT_FALSE(QFile::exists(db + S(".restaurando")));
    EXPECT_EQ(count(*attachStation(db), "SELECT COUNT(*) FROM CLIENTES WHERE CODIGO = 78"), 1);
}

namespace {

// A restore cut by a kill at a point of its length, on a place.
struct Cut {
    Where where;
    double at;
};

std::string cutName(const Cut& c)
{
    return whereName(c.where) + "_" + std::to_string(int(c.at * 100));
}

} // namespace

class RestoreCutShort : public ::testing::TestWithParam<Cut> {};

TEST_P(RestoreCutShort, LeavesNothingThatBlocksTheNextAndNoHalfMadeDatabaseOpen)
{
    // Killed at an instant of a restore's length: a station that opens the database
    // then finds it closed, or whole (as it was, or restored); the next restore, with
    // every station closed, is done.
    const Cut cut = GetParam();
    TestStation st;
    st.logon().close();
    const auto [db, copy] = databaseWithCopy(st, cut.where, "cortar");
    if (db.isEmpty())
        GTEST_SKIP() << "no Firebird server here";

    // How long a whole restore takes here now.
    QElapsedTimer clock;
    clock.start();
    {
        const Typed first = restoreCommand(st.root(), copy, db);
        ASSERT_EQ(first.code, 0) << first.output.toStdString();
    }
    const qint64 whole = clock.elapsed();

    attachStation(db)->run(S("INSERT INTO CLIENTES (CODIGO, NOME) VALUES (78, 'DEPOIS')"));
    QProcess installer;
    startInstaller(installer, st.root(), copy, db);
    ASSERT_TRUE(installer.waitForStarted());
    QThread::msleep(ulong(double(whole) * cut.at));
    killNow(installer);
    installer.waitForFinished();

    {
        TLogon station;
        if (station.connectTo(db)) {
            EXPECT_EQ(count(station, "SELECT COUNT(*) FROM ESTFIC"), 60000);
            EXPECT_EQ(count(station, "SELECT COUNT(*) FROM EMPRESA"), 1);
            EXPECT_EQ(shutdownMode(station), 0);
        } else {
            EXPECT_TRUE(station.lastError().contains(S("fechado às estações"))) << station.lastError().toStdString();
        }
    }
    const Typed next = restoreCommand(st.root(), copy, db);
    EXPECT_EQ(next.code, 0) << next.output.toStdString();
    auto l = attachStation(db);
    EXPECT_EQ(count(*l, "SELECT COUNT(*) FROM CLIENTES WHERE CODIGO = 78"), 0);
    EXPECT_EQ(count(*l, "SELECT COUNT(*) FROM ESTFIC"), 60000);
    EXPECT_EQ(shutdownMode(*l), 0);
    EXPECT_FALSE(QFile::exists(pathOf(db) + S(".restaurando")));
}

INSTANTIATE_TEST_SUITE_P(Instantes, RestoreCutShort,
                         ::testing::Values(Cut{Where::File, 0.1}, Cut{Where::File, 0.4}, Cut{Where::File, 0.7},
                                           Cut{Where::File, 0.95}, Cut{Where::Server, 0.05}, Cut{Where::Server, 0.2},
                                           Cut{Where::Server, 0.4}, Cut{Where::Server, 0.6}, Cut{Where::Server, 0.75},
                                           Cut{Where::Server, 0.9}),
                         [](const auto& info) { return cutName(info.param); });

TEST(CopyRestore, AFileThatEndsInsideItsHeaderIsGoneOverWithoutTheEngineOpeningIt)
{
    // A database's making cut short inside its first page (a full disk, a power cut) on
    // the server: the header says the file holds no database, and the copy goes over it.
    // The engine never opens it: a Firebird 3 server that opens a file ending inside its
    // header meets a consistency check, and may then answer no station.
    TestStation st;
    st.logon().close();
    const auto [db, copy] = databaseWithCopy(st, Where::Server, "cabecalho-curto");
    if (db.isEmpty())
        GTEST_SKIP() << "no Firebird server here";
    QByteArray head;
    {
        QFile file(pathOf(db));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        head = file.read(3000);
    }
    {
        QFile file(pathOf(db));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(head), head.size());
    }
    const qint64 logFrom = TestServer::logSize();
    const Typed r = restoreCommand(st.root(), copy, db);
    EXPECT_EQ(r.code, 0) << r.output.toStdString();
    EXPECT_TRUE(r.output.contains(S("Cópia restaurada"))) << r.output.toStdString();
    auto l = attachStation(db);
    EXPECT_EQ(count(*l, "SELECT COUNT(*) FROM ESTFIC"), 60000);
    EXPECT_EQ(shutdownMode(*l), 0);
    const QStringList logged = TestServer::logOf(pathOf(db), logFrom);
    EXPECT_TRUE(logged.isEmpty()) << logged.join(QLatin1Char('\n')).toStdString();
}

TEST(CopyRestore, ADatabaseFoundHalfMadeStaysClosedUntilAWholeCopyIsPutBackOverIt)
{
    if (TestServer::address().isEmpty())
        GTEST_SKIP() << "no Firebird server here";
    TestStation st;
    st.logon().close();
    const QString db = serverDatabase("metade");
    fillLedger(db, 40000);
    const QString whole = dbcopy::backup(db, besideDatabase(db, "inteira.fbk"));
    const QString cut = cutCopy(whole, QFileInfo(besideDatabase(db, "cortada.fbk")).fileName(), 0.4);
    // A restore of the engine's own that stopped half-way: metadata first, rows table
    // by table, and the database left shut down.
    EXPECT_THROW(dbcopy::restore(cut, db, true), DbError);
    ASSERT_TRUE(dbcopy::header(db).shutDown());
    const auto stationIsTurnedAway = [&] {
        TLogon station;
        EXPECT_FALSE(station.connectTo(db)) << "a station got into the half-made database";
        EXPECT_TRUE(station.lastError().contains(S("fechado às estações"))) << station.lastError().toStdString();
    };
    stationIsTurnedAway();

    // A restore refused there leaves it closed, as it was found, and says so.
    const Typed refused = restoreCommand(st.root(), cut, db);
    EXPECT_EQ(refused.code, 1) << refused.output.toStdString();
    EXPECT_TRUE(refused.output.contains(S("A cópia %1 não pôde ser restaurada: a cópia está incompleta").arg(cut)))
        << refused.output.toStdString();
    EXPECT_TRUE(refused.output.contains(S("O banco de dados %1 continua fechado às estações, como foi encontrado").arg(db)))
        << refused.output.toStdString();
    EXPECT_TRUE(refused.output.endsWith(S("Nada foi alterado.\n"))) << refused.output.toStdString();
    stationIsTurnedAway();

    // The whole copy put back while a station keeps opening the program: it never gets
    // into the half-made database, only into the whole one once it is back. What was
    // found there is kept first, as it was.
    KnockingStation station(db, 100);
    station.go();
    const Typed restored = restoreCommand(st.root(), whole, db);
    EXPECT_EQ(restored.code, 0) << restored.output.toStdString();
    const QString kept = restored.output.section(S("O banco encontrado fechado às estações ficou guardado em "), 1)
                             .section(QLatin1Char('\n'), 0, 0)
                             .chopped(1);
    EXPECT_TRUE(QFile::exists(kept)) << restored.output.toStdString();
    QThread::msleep(300);
    station.stop();
    EXPECT_GT(station.turnedAway(), 0);
    if (station.in()) {
        EXPECT_EQ(station.onEntry(), std::make_pair(qint64(40000), qint64(1)));
    }
    station.leave();
    auto l = attachStation(db);
    EXPECT_EQ(count(*l, "SELECT COUNT(*) FROM ESTFIC"), 40000);
    EXPECT_EQ(count(*l, "SELECT COUNT(*) FROM EMPRESA"), 1);
    EXPECT_EQ(shutdownMode(*l), 0);
}

TEST(CopyRestore, ADatabaseTheRestoreClosedWholeOpensAgainAsItWasWhenTheNextRestoreIsRefusedAndTheCopyLeftIsNamed)
{
    if (TestServer::address().isEmpty())
        GTEST_SKIP() << "no Firebird server here";
    TestStation st;
    st.logon().close();
    const QString db = serverDatabase("fechada");
    fillLedger(db, 40000);
    const QString copy = dbcopy::backup(db, besideDatabase(db, "copia.fbk"));
    attachStation(db)->run(S("INSERT INTO CLIENTES (CODIGO, NOME) VALUES (78, 'DEPOIS')"));
    // This restaurant runs its database without forced writes.
    ASSERT_EQ(QProcess::execute(S("gfix"), {S("-write"), S("async"), S("-user"), S("SYSDBA"), S("-password"),
                                            S(TLogon::kPassword), db}),
              0);
    // Killed once it closed the database whole, while it copies it as it is.
    QProcess installer;
    startInstaller(installer, st.root(), copy, db);
    const QByteArray said = readUntil(installer, "Guardando");
    killNow(installer);
    installer.waitForFinished();
    ASSERT_TRUE(said.contains("Guardando")) << said.toStdString();
    {
        TLogon station;
        EXPECT_FALSE(station.connectTo(db));
    }
    // Refused (the file given is no copy): the database is opened again as it was.
    const QString notACopy = besideDatabase(db, "texto.fbk");
    {
        QFile f(notACopy);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("nada");
        f.close();
        f.setPermissions(f.permissions() | QFileDevice::ReadOther);
    }
    // Typed again with the server spelled another way: the same database.
    const QString spelledAgain = TestServer::otherSpelling() + QLatin1Char(':') + pathOf(db);
    const Typed refused = restoreCommand(st.root(), notACopy, spelledAgain);
    EXPECT_EQ(refused.code, 1) << refused.output.toStdString();
    EXPECT_TRUE(refused.output.contains(S("Nada foi alterado.\n"))) << refused.output.toStdString();
    // the copy of it as it was that the server was left making, named for what is known
    // of it
    const QString cut = QString::fromUtf8(said).section(S("Guardando o banco de dados como estava em "), 1).section(S("..."), 0, 0);
    EXPECT_EQ(refused.output.endsWith(
                  S("A cópia %1, começada por uma restauração que não a viu terminar, ficou no servidor e pode estar "
                    "incompleta.\n").arg(cut)),
              QFile::exists(cut))
        << refused.output.toStdString();
    auto l = attachStation(db);
    EXPECT_EQ(shutdownMode(*l), 0);
    EXPECT_EQ(count(*l, "SELECT MON$FORCED_WRITES FROM MON$DATABASE"), 0);
    EXPECT_EQ(count(*l, "SELECT COUNT(*) FROM CLIENTES WHERE CODIGO = 78"), 1);
    EXPECT_EQ(count(*l, "SELECT COUNT(*) FROM ESTFIC"), 40000);
}

class TwoInstallers : public ::testing::TestWithParam<Where> {};

TEST_P(TwoInstallers, TheSecondOnTheSameStationSaysAnotherIsUnderWayAndChangesNothing)
{
    // The installer typed twice on one station, the second while the first keeps the
    // database as it was (or checks the copy, on the station's own file), the second
    // with the server spelled another way: one restore of a database at a time. The
    // second says so and changes nothing, names none of the first's copies, and the
    // first is done.
    TestStation st;
    st.logon().close();
    const bool server = GetParam() == Where::Server;
    const auto [db, copy] = databaseWithCopy(st, GetParam(), "duas");
    if (db.isEmpty())
        GTEST_SKIP() << "no Firebird server here";
    QProcess first;
    startInstaller(first, st.root(), copy, db);
    const QByteArray began = readUntil(first, server ? "Guardando" : "Conferindo");
    ASSERT_TRUE(began.contains(server ? "Guardando" : "Conferindo")) << began.toStdString();
    const QString again = server ? TestServer::otherSpelling() + QLatin1Char(':') + pathOf(db) : QString();
    const Typed second = restoreCommand(st.root(), copy, again);
    EXPECT_EQ(second.code, 1) << second.output.toStdString();
    EXPECT_TRUE(second.output.startsWith(S("Outra restauração do banco de dados %1 está em andamento nesta estação")
                                             .arg(server ? again : db)))
        << second.output.toStdString();
    EXPECT_TRUE(second.output.endsWith(S(": espere que ela termine.\nNada foi alterado.\n"))) << second.output.toStdString();
    for (const char* step : {"Conferindo", "Guardando", "Restaurando", "incompleta"})
        EXPECT_FALSE(second.output.contains(S(step))) << step << ": " << second.output.toStdString();
    ASSERT_TRUE(first.waitForFinished(300000));
    const QByteArray said = began + first.readAll();
    EXPECT_EQ(first.exitCode(), 0) << said.toStdString();
    EXPECT_TRUE(said.contains(S("Cópia restaurada: %1 voltou a ser o banco de dados %2.").arg(copy, db).toUtf8()))
        << said.toStdString();
    auto l = attachStation(db);
    EXPECT_EQ(count(*l, "SELECT COUNT(*) FROM CLIENTES WHERE CODIGO = 78"), 0);
    EXPECT_EQ(count(*l, "SELECT COUNT(*) FROM ESTFIC"), 60000);
}

INSTANTIATE_TEST_SUITE_P(Onde, TwoInstallers, ::testing::Values(Where::File, Where::Server),
                         [](const auto& info) { return whereName(info.param); });

TEST(CopyRestore, AStationsFileNoEngineOpensIsReplacedByTheCopyAndKeptBesideIt)
{
    // The station's own file is no database the engine can read (cut short, or its
    // header lost): the copy takes its place, and the file is kept beside it as it was.
    TestStation st;
    st.logon().close();
    const QString db = st.databasePath();
    const QString copy = dbcopy::backup(db, QFileInfo(db).absolutePath() + S("/copia.fbk"));
    QFile whole(db);
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray database = whole.readAll();
    whole.close();
    const struct {
        const char* name;
        QByteArray bytes;
    } files[] = {{"cortado", database.left(200000)}, {"sem cabeçalho", QByteArray(100000, '\0')}};
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        {
            QFile damaged(db);
            ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
            damaged.write(f.bytes);
        }
        const Typed r = restoreCommand(st.root(), copy);
        EXPECT_EQ(r.code, 0) << r.output.toStdString();
        const QString kept = r.output.section(S("guardado em "), 1).section(QLatin1Char('\n'), 0, 0).chopped(1);
        QFile keptFile(kept);
        ASSERT_TRUE(keptFile.open(QIODevice::ReadOnly)) << r.output.toStdString();
        EXPECT_EQ(keptFile.readAll(), f.bytes);
        auto l = attachStation(db);
        EXPECT_EQ(count(*l, "SELECT COUNT(*) FROM EMPRESA"), 1);
        EXPECT_EQ(shutdownMode(*l), 0);
    }
}

TEST(CopyRestore, AStationsFileThatAppearsAsTheCopyTakesTheNameOfNoneIsLeftAsItCame)
{
    // No file at the database's name as the restore began; one comes there right before the
    // restored file takes the name (a station that made its database meanwhile). It stays
    // as it came, and the restore says nothing was changed, leaving nothing of its own.
    TestStation st;
    st.logon().close();
    const QString db = st.databasePath();
    const QString copy = dbcopy::backup(db, QFileInfo(db).absolutePath() + S("/copia.fbk"));
    QFile file(db);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray came = file.readAll();
    file.close();
    ASSERT_TRUE(QFile::remove(db));
    HeldRestore r(st.root(), copy, db);
    ASSERT_TRUE(r.holdAt([](const QByteArray& step) { return step.startsWith("@passo troca "); }))
        << r.said().toStdString();
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(came);
    file.close();
    const QByteArray said = r.finish();
    EXPECT_EQ(r.code(), 1) << said.toStdString();
    EXPECT_TRUE(said.contains("@relato 0\n")) << said.toStdString();
    EXPECT_TRUE(said.contains("Nada foi alterado.")) << said.toStdString();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), came);
    EXPECT_FALSE(QFile::exists(db + S(".restaurando")));
}

TEST(CopyRestore, AStationWritingAllAlongOnTheStationsFileLosesNothing)
{
    // The station's own file: another process (a station's program) tries to write
    // all along; whatever it wrote is in the database at its path afterwards.
    TestStation st;
    st.logon().close();
    const QString db = st.databasePath();
    attachStation(db)->run(S("INSERT INTO CLIENTES (CODIGO, NOME) VALUES (77, 'ANTES')"));
    fillLedger(db, 60000);
    const QString copy = dbcopy::backup(db, QFileInfo(db).absolutePath() + S("/copia.fbk"));
    QProcess installer;
    startInstaller(installer, st.root(), copy, QString());
    QByteArray said = readUntil(installer, "Conferindo");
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
    installer.waitForFinished(600000);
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

TEST(CopyRestore, AStationThatOpensTheServersDatabaseWhileTheCopyIsCheckedMakesTheRestoreRefuse)
{
    if (TestServer::address().isEmpty())
        GTEST_SKIP() << "no Firebird server here";
    // A station that opens the database while the copy is checked and stays makes the
    // restore refuse, with everything it wrote there.
    const QString db = serverDatabase("estacao");
    fillLedger(db, 60000);
    const QString copy = dbcopy::backup(db, besideDatabase(db, "copia.fbk"));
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
    EXPECT_TRUE(refused.text.contains(S("Nada foi alterado."))) << refused.text.toStdString();
    EXPECT_EQ(count(*station, "SELECT COUNT(*) FROM CLIENTES WHERE CODIGO = 99"), 1);
    EXPECT_EQ(shutdownMode(*station), 0);
    station.reset();
    EXPECT_FALSE(QFile::exists(pathOf(db) + S(".restaurando")));
}

class StationKnocking : public ::testing::TestWithParam<const char*> {};

TEST_P(StationKnocking, IsTurnedAwayWhileTheDatabaseIsClosedAndTheRestoreIsDone)
{
    // A station whose program opens the database again and again from a moment of the
    // restore on, and stays once in (as the program does): it is turned away while the
    // database is shut down, and what it wrote once in is in the database. Its knocking
    // never makes the restore fail once the database was changed: from the restore
    // itself on, it is done, and the copy is put back once (a restore whose last step a
    // knock made fail is judged by the database it made, never made again over what a
    // station may have written since).
    if (TestServer::address().isEmpty())
        GTEST_SKIP() << "no Firebird server here";
    const std::string from = GetParam();
    const QString db = serverDatabase("batendo");
    fillLedger(db, 60000);
    const QString copy = dbcopy::backup(db, besideDatabase(db, "copia.fbk"));
    KnockingStation station(db, 100);
    // As each restore starts (the copy checked aside, then put back), the database as it
    // was is there: none starts over a database a restore already made.
    const QString before = dbcopy::header(db).created;
    std::atomic<int> restores{0}, overAMadeOne{0};
    dbcopy::setBeforeStep([&](const QString& step, const QString&) {
        if (step != S("restore"))
            return;
        ++restores;
        if (dbcopy::header(db).created != before)
            ++overAMadeOne;
    });
    struct Unhook {
        ~Unhook() { dbcopy::setBeforeStep({}); }
    } unhook;
    QStringList steps;
    dbcopy::Restored r;
    try {
        r = dbcopy::restoreCopy(db, copy, [&](const QString& step) {
            steps << step;
            if (step.startsWith(S(from.c_str())))
                station.go();
        });
    } catch (const DbError& e) {
        r.text = e.message();
        ADD_FAILURE() << "the restore failed after it changed the database: " << e.message().toStdString();
    }
    QThread::msleep(200);
    station.stop();
    SCOPED_TRACE(steps.join(QLatin1Char('\n')).toStdString());
    // Whatever the station wrote is in the database at its path: it got in only where
    // the database was open (refused, or done), never into the one set aside.
    if (!r.done) {
        EXPECT_TRUE(r.text.startsWith(S("Uma estação abriu o banco de dados"))) << r.text.toStdString();
    }
    if (from == "Restaurando") {
        EXPECT_TRUE(r.done) << r.text.toStdString();
    }
    EXPECT_EQ(overAMadeOne, 0) << restores << " restores";
    EXPECT_GE(restores, r.done ? 2 : 1);
    EXPECT_NE(dbcopy::header(db).created == before, r.done);
    EXPECT_GT(station.turnedAway(), 0);
    if (TLogon* in = station.in())
        in->run(S("INSERT INTO CLIENTES (CODIGO, NOME) VALUES (98, 'ESTACAO')"));
    const bool gotIn = station.in() != nullptr;
    station.leave();
    auto l = attachStation(db);
    EXPECT_EQ(shutdownMode(*l), 0);
    EXPECT_EQ(count(*l, "SELECT COUNT(*) FROM CLIENTES WHERE CODIGO = 98"), gotIn ? 1 : 0);
    EXPECT_EQ(count(*l, "SELECT COUNT(*) FROM ESTFIC"), 60000);
}

INSTANTIATE_TEST_SUITE_P(DesDe, StationKnocking, ::testing::Values("Guardando", "Restaurando"),
                         [](const auto& info) { return std::string(info.param); });


TEST(CopyRestore, AStationsFileCheckThatLastsIsToldEveryTenSecondsByTheInstaller)
{
    // The installer stands still for a while as it checks the copy (here stopped and
    // woken again, as a machine too busy to run it does): while the engine in the
    // installer checks the copy, the installer's own output is sent to nowhere (the
    // engine would ask there for a next volume), and still the person at the station
    // reads the wait with its time.
    TestStation st;
    st.logon().close();
    const auto [db, copy] = databaseWithCopy(st, Where::File, "devagar");
    QProcess installer;
    startInstaller(installer, st.root(), copy, db);
    QByteArray said;
    while (!said.contains("Conferindo a cópia") && installer.waitForReadyRead(60000))
        said += installer.readAll();
    ASSERT_TRUE(said.contains("Conferindo a cópia")) << said.toStdString();
    QThread::msleep(300);   // inside the engine's restore aside
    const pid_t pid = pid_t(installer.processId());
    ASSERT_GT(pid, 0);
    ASSERT_EQ(::kill(pid, SIGSTOP), 0);
    QThread::sleep(11);
    ::kill(pid, SIGCONT);
    ASSERT_TRUE(installer.waitForFinished(120000));
    said += installer.readAll();
    EXPECT_EQ(installer.exitCode(), 0) << said.toStdString();
    EXPECT_TRUE(said.contains(S("Conferindo a cópia %1... (há 1").arg(copy).toUtf8())) << said.toStdString();
    EXPECT_TRUE(said.contains("Cópia restaurada")) << said.toStdString();
}

namespace {

// A station's own file and a copy of it; `cut` leaves a restore of that copy cut short
// (or its record as one would); a station then sells customer 900 in the database at the
// name, and the restore is typed again. What it said; each file it names kept
// ("... ficou guardado em <file>.", "... ficou guardada em <file>.") must be there and
// hold customer 900 where `keptHold900`.
Typed typedAgainAfter(const std::function<void(TestStation&, const QString& db, const QString& copy)>& cut,
                      bool keptHold900 = true)
{
    TestStation st;
    st.logon().close();
    const QString db = st.databasePath();
    const QString copy = dbcopy::backup(db, QFileInfo(db).absolutePath() + S("/copia.fbk"));
    cut(st, db, copy);
    if (::testing::Test::HasFatalFailure())
        return {};
    attachStation(db)->run(S("INSERT INTO CLIENTES (CODIGO, NOME) VALUES (900, 'DEPOIS DO CORTE')"));
    const Typed again = restoreCommand(st.root(), copy);
    SCOPED_TRACE(again.output.toStdString());
    EXPECT_EQ(again.code, 0);
    EXPECT_TRUE(again.output.contains(S("O banco como estava ficou guardado em ")));
    for (const QString& line : again.output.split(QLatin1Char('\n')).filter(S(" ficou guardad"))) {
        const QString kept = line.section(S(" em "), -1).chopped(1);
        EXPECT_TRUE(QFile::exists(kept)) << line.toStdString();
        if (keptHold900 || line.startsWith(S("O banco como estava"))) {
            EXPECT_EQ(count(*attachStation(kept), "SELECT COUNT(*) FROM CLIENTES WHERE CODIGO = 900"), 1)
                << line.toStdString();
        }
    }
    return again;
}

// The restore held right before it asks `step` ("@passo <step> ..."), and killed there;
// `said` gets what it said.
auto killedAt(const char* step, QByteArray* said = nullptr)
{
    return [step, said](TestStation& st, const QString& db, const QString& copy) {
        HeldRestore first(st.root(), copy, db);
        const QByteArray at = QByteArray("@passo ") + step + ' ';
        ASSERT_TRUE(first.holdAt([&](const QByteArray& line) { return line.startsWith(at); }))
            << first.said().toStdString();
        const QByteArray words = first.kill();
        if (said)
            *said = words;
    };
}

} // namespace

TEST(CopyRestore, AStationsRecordNamingAFileNoLongerThereNamesItNowhere)
{
    // A restore whose swap failed takes its restored file away and writes its record again
    // without it; where that write failed, the record beside the file still names it. The
    // next restore names as the database as it was the one it kept itself, and never the
    // file that is gone.
    QString gone;
    const Typed again = typedAgainAfter([&](TestStation&, const QString& db, const QString&) {
        gone = QFileInfo(db).absolutePath() + S("/sumido-substituido.fdb");
        QFile record(QFileInfo(db).absolutePath() + QLatin1Char('/') + QFileInfo(db).completeBaseName()
                     + S("-restauracao.txt"));
        ASSERT_TRUE(record.open(QIODevice::WriteOnly));
        record.write(S("guardado %1\n").arg(gone).toUtf8());
    });
    EXPECT_FALSE(again.output.contains(gone)) << again.output.toStdString();
}

TEST(CopyRestore, AStationsRestoreThatReportedIsFinishedThoughItsRecordOutlivesIt)
{
    // A restore of the station's own file done and reported, killed as it was about to
    // remove its record beside the file. A station then sells in the copy (customer 900),
    // and another restore is typed: it is a new one. The file it kept (with customer 900)
    // is the database as it was; the first one's, an earlier restore's.
    QByteArray first;
    const Typed again = typedAgainAfter(killedAt("registro-fim", &first), false);
    EXPECT_TRUE(first.contains("@relato 1\nCópia restaurada")) << first.toStdString();
    EXPECT_TRUE(again.output.contains(S("Uma cópia feita por uma restauração anterior ficou guardada em ")))
        << again.output.toStdString();
}

TEST(CopyRestore, AStationsRestoreCutAsItSwapsNamesNoFileTheCopyHoldsAsTheDatabaseAsItWas)
{
    // A restore of the station's own file killed right before the restored file takes the
    // database's name, its record beside the file already written. The database is still at
    // its name, and a station sells in it (customer 900). The next restore names as the
    // database as it was a file that holds customer 900, and no name it gives holds the
    // copy in its place.
    typedAgainAfter(killedAt("troca"));
}
