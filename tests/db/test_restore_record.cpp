// The restore on a server under its record, kept beside the database where every station
// sees it: a damaged database never put over, a restore cut after its copy went over the
// database named to the next one from any station, two stations at once, a path spelled
// another way, a server never reached, what the user reads while it waits, an
// administrator's maintenance left as it was, and a restore taken up while its own was
// cut off from the server. Each through the installer as a user types it, or through
// restoreCopy where the test needs the step hook, on the test server. They leave the
// server as it is, and run beside the other tests.
#include "CopyOnServer.h"
#include "DamagedRecord.h"
#include "KillNow.h"
#include "TypedCommand.h"
#include "db/FbFailure.h"
#include "upkeep/RestoreRecord.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>
#include <csignal>
#include <gtest/gtest.h>
#include <ibase.h>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <thread>

namespace {

QString S(const char* text) { return QString::fromUtf8(text); }

// The line of a report that begins with the installer's command (as it prints it).
QString commandIn(const QString& text)
{
    for (const QString& line : text.split(QLatin1Char('\n')))
        if (line.contains(S("sabrel22-instalar --restaurar-copia")))
            return line.trimmed();
    return QString();
}

// The record beside a database on the server, as the server's folder has it.
QString recordOf(const QString& path)
{
    const QFileInfo db(path);
    return db.absolutePath() + QLatin1Char('/') + db.completeBaseName() + S("-restauracao.fdb");
}

// What a Firebird 3 server sends at its open-file limit (its status vector, measured).
DbError tooManyOpenFiles(const QString& file)
{
    const QByteArray name = file.toUtf8();
    const intptr_t status[] = {isc_arg_gds, isc_io_error, isc_arg_string, intptr_t("open"), isc_arg_string,
                               intptr_t(name.constData()), isc_arg_gds, isc_io_open_err, isc_arg_interpreted,
                               intptr_t("Too many open files"), isc_arg_end};
    Firebird::IStatus* st = fbMaster()->getStatus();
    st->setErrors(status);
    const FbFailure f{Firebird::FbException(st)};
    st->dispose();
    return DbError(f.codes, f.text);
}

} // namespace

class RestoreRecordTest : public CopyOnServer<ServerTest> {
protected:
    // Another station: a root of its own, for an installer typed there.
    QTemporaryDir other;
};

TEST_F(RestoreRecordTest, ADamagedDatabaseIsNeverPutOverAndTheWayOutItPrintsWorks)
{
    // One customer's record damaged on the server's disk: the header reads, a station
    // still finds customer 78 by its key, and a copy of the database fails with the
    // engine's consistency check. The restore says so, changes nothing, and prints how to
    // work with the copy meanwhile: typed as printed, it puts the copy back under a new
    // name, the damaged database left at its own for repair.
    makeDatabase("danificado", 5000);
    ASSERT_TRUE(damageCustomer(direct, path, 79)) << "the record's bytes were not found on the disk";
    const QString before = dbcopy::header(direct).created;
    const Typed r = restoreCommand(m_station.root(), copy, direct);
    SCOPED_TRACE(r.output.toStdString());
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.output.contains(S("está danificado"))) << "damage told";
    EXPECT_TRUE(r.output.contains(S("consistency check"))) << "in the engine's words";
    EXPECT_TRUE(r.output.contains(S("\nNada foi alterado."))) << "and nothing changed";
    EXPECT_FALSE(r.output.contains(S("Cópia restaurada")));
    EXPECT_EQ(dbcopy::header(direct).created, before);
    EXPECT_EQ(count(*attachStation(direct), "SELECT COUNT(*) FROM CLIENTES WHERE CODIGO = 78"), 1);
    EXPECT_EQ(shutdownMode(*attachStation(direct)), 0);
    EXPECT_FALSE(QFile::exists(recordOf(path))) << "a restore that changed nothing leaves no record";

    const QString command = commandIn(r.output);
    ASSERT_FALSE(command.isEmpty());
    const QString aside = command.section(QLatin1Char(' '), -1);
    const Typed next = typed(m_station.root(), command);
    EXPECT_EQ(next.code, 0) << next.output.toStdString();
    auto l = attachStation(aside);
    EXPECT_EQ(count(*l, "SELECT COUNT(*) FROM CLIENTES WHERE CODIGO = 78"), 0);
    EXPECT_EQ(count(*l, "SELECT COUNT(*) FROM ESTFIC"), 5000);
    EXPECT_EQ(shutdownMode(*l), 0);
    EXPECT_EQ(dbcopy::header(direct).created, before) << "the damaged database stays at its name";
}

class CutAfterTheCopyWentOver : public RestoreRecordTest, public ::testing::WithParamInterface<bool> {};

TEST_P(CutAfterTheCopyWentOver, TheNextRestoreFromAnyStationNamesTheDatabaseAsItWas)
{
    // The installer killed 300 ms after the server began to put the copy back; the server
    // finishes it. The restore typed again, on the same station or on another, goes on
    // from the record: the copy there is the copy, and the file that holds the
    // restaurant's data as the first restore found it (customer 78) is named.
    const bool anotherStation = GetParam();
    makeDatabase("cortada-depois", 60000);
    QProcess first;
    startInstaller(first, direct);
    const QByteArray said = readUntil(first, "Restaurando");
    ASSERT_TRUE(said.contains("Restaurando")) << said.toStdString();
    struct stat was {};
    ::stat(path.toLocal8Bit().constData(), &was);
    const QDeadlineTimer made(60000);
    for (struct stat now {}; !made.hasExpired(); QThread::msleep(1))
        if (::stat(path.toLocal8Bit().constData(), &now) == 0 && (now.st_ino != was.st_ino || now.st_size < was.st_size / 2))
            break;
    QThread::msleep(300);
    killNow(first);
    first.waitForFinished();
    const QString kept = QString::fromUtf8(said).section(S("Guardando o banco de dados como estava em "), 1).section(S("..."), 0, 0);
    ASSERT_FALSE(kept.isEmpty());

    const Typed again = restoreCommand(anotherStation ? other.path() : m_station.root(), copy, direct);
    SCOPED_TRACE(again.output.toStdString());
    EXPECT_EQ(again.code, 0);
    EXPECT_TRUE(again.output.contains(S("Esta restauração retoma a que a estação ")));
    EXPECT_TRUE(again.output.contains(S("O banco como estava ficou guardado em %1.").arg(kept)));
    holdsTheCopy(60000);
    keptHoldsTheDatabaseAsItWas(kept);
    EXPECT_FALSE(QFile::exists(recordOf(path))) << "a restore done leaves no record";
}

INSTANTIATE_TEST_SUITE_P(Estacoes, CutAfterTheCopyWentOver, ::testing::Values(false, true),
                         [](const auto& info) { return std::string(info.param ? "OutraEstacao" : "MesmaEstacao"); });

TEST_F(RestoreRecordTest, AnotherStationsRestoreWhileOneHoldsItsCopyChangesNothingAndSaysWhoAndSinceWhen)
{
    // This station's restore holds back its copy of the database for a few seconds; the
    // restore typed on another station meanwhile changes nothing, and says which station
    // is restoring and since when. The first then ends done.
    makeDatabase("duas-estacoes", 20000);
    Typed second;
    std::once_flag once;
    StepHookFor hook([&](const QString& step, const QString& at) {
        if (step == S("backup") && at == path)
            std::call_once(once, [&] { second = restoreCommand(other.path(), copy, direct); });
    });
    const RestoreSaid first = restoring(direct, copy);
    SCOPED_TRACE(second.output.toStdString());
    EXPECT_EQ(second.code, 1);
    EXPECT_TRUE(second.output.contains(S("Outra restauração do banco de dados %1 está em andamento na estação %2 (pasta %3) "
                                         "desde ")
                                           .arg(direct, QSysInfo::machineHostName(), m_station.root())));
    EXPECT_TRUE(second.output.endsWith(S(": espere que ela termine.\nNada foi alterado.\n")));
    for (const char* step : {"Conferindo", "Guardando", "Restaurando"})
        EXPECT_FALSE(second.output.contains(S(step))) << step;
    EXPECT_TRUE(first.done) << first.text.toStdString();
    holdsTheCopy(20000);
    keptHoldsTheDatabaseAsItWas(keptIn(first.text));
}

TEST_F(RestoreRecordTest, TwoStationsTypingItAtOnceMakeOneRestore)
{
    // The restore typed on two stations at the same instant (the program failed to start
    // on both): one restores the copy, the other changes nothing and says so.
    makeDatabase("ao-mesmo-tempo", 20000);
    Typed a, b;
    std::thread other1([&] { a = restoreCommand(m_station.root(), copy, direct); });
    std::thread other2([&] { b = restoreCommand(other.path(), copy, direct); });
    other1.join();
    other2.join();
    SCOPED_TRACE(a.output.toStdString() + "\n----\n" + b.output.toStdString());
    ASSERT_EQ((a.code == 0) + (b.code == 0), 1);
    const Typed& done = a.code == 0 ? a : b;
    const Typed& refused = a.code == 0 ? b : a;
    EXPECT_TRUE(refused.output.contains(S("está em andamento")));
    EXPECT_TRUE(refused.output.endsWith(S("Nada foi alterado.\n")));
    holdsTheCopy(20000);
    keptHoldsTheDatabaseAsItWas(keptIn(done.output));
}

class PathSpelledAnotherWay : public RestoreRecordTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(PathSpelledAnotherWay, CountsTheStationAtWork)
{
    // A station attached by the database's plain path; the restore typed through a
    // linked folder, or with a doubled slash: the server resolves both to the one file,
    // and the restore counts the station that was there before it began.
    makeDatabase("grafia", 5000);
    const QFileInfo db(path);
    const QString link = QDir(qEnvironmentVariable("SABREL22_TEST_SERVER_DIR")).filePath(
        S("ligada-%1").arg(db.completeBaseName()));
    ASSERT_TRUE(QFile::link(db.absolutePath(), link));
    const std::string how = GetParam();
    const QString spelled = TestServer::address() + QLatin1Char(':')
                            + (how == "PastaLigada" ? link + QLatin1Char('/') + db.fileName()
                                                    : db.absolutePath() + S("//") + db.fileName());
    auto station = attachStation(direct);
    const QString before = dbcopy::header(direct).created;
    const Typed r = restoreCommand(m_station.root(), copy, spelled);
    EXPECT_EQ(r.code, 1) << r.output.toStdString();
    EXPECT_TRUE(r.output.contains(S("Há 1 conexão ao banco de dados %1: feche o programa em todas as estações antes "
                                    "de restaurar a cópia.\nNada foi alterado.").arg(spelled)))
        << r.output.toStdString();
    EXPECT_EQ(dbcopy::header(direct).created, before);
    EXPECT_EQ(count(*station, "SELECT COUNT(*) FROM CLIENTES WHERE CODIGO = 78"), 1);
    QFile::remove(link);
}

INSTANTIATE_TEST_SUITE_P(Grafias, PathSpelledAnotherWay, ::testing::Values("PastaLigada", "BarraDupla"),
                         [](const auto& info) { return std::string(info.param); });

TEST_F(RestoreRecordTest, AServerNeverReachedIsToldAtOnceWithNothingChanged)
{
    // A port nothing listens at: no link ever came up, so none dropped. Said at once, in
    // the engine's words.
    makeDatabase("porta", 1000);
    const QString wrong = S("127.0.0.1/1:") + path;
    const Typed r = typed(m_station.root(), S("sabrel22-instalar --restaurar-copia '%1' '%2'").arg(copy, wrong), 60000);
    EXPECT_EQ(r.code, 1) << r.output.toStdString();
    EXPECT_TRUE(r.output.contains(S("O servidor 127.0.0.1/1 não pôde ser alcançado: "))) << r.output.toStdString();
    EXPECT_TRUE(r.output.contains(S("erro 335544721"))) << r.output.toStdString();
    EXPECT_TRUE(r.output.endsWith(S("\nNada foi alterado.\n"))) << r.output.toStdString();
    EXPECT_FALSE(r.output.contains(S("aguardando"))) << r.output.toStdString();
}

TEST_F(RestoreRecordTest, AWaitSaysWhatItWaitsForAndForHowLongEveryFewSeconds)
{
    // The server at its open-file limit for eleven seconds as the database is kept, with
    // twelve given to a condition of the server's: the wait is told as it begins and
    // again with its time, and the restore is done once it passes.
    makeDatabase("espera", 5000);
    dbcopy::Waits w = dbcopy::waits();
    w.conditionSeconds = 12;
    const WaitsFor shorter(w);
    std::optional<QDeadlineTimer> lasts;
    StepHookFor hook([&](const QString& step, const QString& at) {
        if (step != S("backup") || at != path)
            return;
        if (!lasts)
            lasts = QDeadlineTimer(11000);
        if (!lasts->hasExpired())
            throw tooManyOpenFiles(path);
    });
    QStringList steps;
    const RestoreSaid r = restoring(direct, copy, &steps);
    SCOPED_TRACE((steps.join(QLatin1Char('\n')) + QLatin1Char('\n') + r.text).toStdString());
    EXPECT_TRUE(r.done);
    const QString wait = S("O servidor 127.0.0.1 não guardou o banco de dados agora, tentando de novo");
    EXPECT_EQ(steps.filter(wait).size(), 2) << "told as it begins, and once again after ten seconds";
    EXPECT_EQ(steps.filter(S("(há 10 s, no máximo 12 s)")).size(), 1);
    holdsTheCopy(5000);
}

TEST_F(RestoreRecordTest, AConditionThatGoesOnEndsEachStepWithinItsTime)
{
    // The server refuses every look at the database's header once the copy was checked
    // (out of memory, on and on): each step that asks waits its time once, not once per
    // look, and the restore ends with nothing changed.
    makeDatabase("uma-espera", 5000);
    dbcopy::Waits w = dbcopy::waits();
    w.conditionSeconds = 3;
    const WaitsFor shorter(w);
    std::atomic<bool> checked{false};
    std::atomic<int> refused{0};
    StepHookFor hook([&](const QString& step, const QString& at) {
        if (step == S("restore") && at != path)
            checked = true;
        if (checked && step == S("header") && at == path) {
            ++refused;
            throw DbError(std::vector<long>{isc_virmemexh}, S("unable to allocate memory from operating system"));
        }
    });
    QStringList steps;
    const RestoreSaid r = restoring(direct, copy, &steps);
    SCOPED_TRACE((steps.join(QLatin1Char('\n')) + QLatin1Char('\n') + r.text).toStdString());
    EXPECT_FALSE(r.done);
    EXPECT_TRUE(r.text.contains(S("unable to allocate memory")));
    // asked again twice a second for three seconds, in the two steps that look (keeping
    // the database, then leaving it as found)
    EXPECT_LE(refused.load(), 2 * 2 * 3 + 4);
    EXPECT_EQ(count(*attachStation(direct), "SELECT COUNT(*) FROM CLIENTES WHERE CODIGO = 78"), 1);
}

TEST_F(RestoreRecordTest, AnAdministratorsMaintenanceIsLeftAsItWasWhenTheRestoreIsRefused)
{
    // The database in multi-user maintenance (its owner working on it): a restore refused
    // leaves it in that mode, not one more closed.
    makeDatabase("manutencao", 5000);
    ASSERT_EQ(QProcess::execute(S("gfix"), {S("-shut"), S("multi"), S("-force"), S("0"), S("-user"), S("SYSDBA"),
                                            S("-password"), S(TLogon::kPassword), direct}),
              0);
    const QString notACopy = QFileInfo(path).absolutePath() + S("/manutencao-texto.fbk");
    {
        QFile f(notACopy);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("nada");
    }
    QFile(notACopy).setPermissions(QFile(notACopy).permissions() | QFileDevice::ReadOther);
    const RestoreSaid r = restoring(direct, notACopy);
    EXPECT_FALSE(r.done);
    EXPECT_TRUE(r.text.endsWith(S("Nada foi alterado."))) << r.text.toStdString();
    EXPECT_EQ(dbcopy::header(direct).mode, dbcopy::Mode::Multi);
}

class RecordCutShort : public RestoreRecordTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(RecordCutShort, IsMadeAgainOverAndTheRestoreEndsDone)
{
    // A record whose making was cut short (the server at its open-file limit, or killed, as
    // it made the file) is a file the engine says holds no database. It never held a
    // word: the next restore makes the record again over it, at the same name, and ends
    // done, however many times the making was cut before.
    makeDatabase("registro-cortado", 2000);
    const std::string how = GetParam();
    QByteArray stub;
    if (how == "Metade") {
        QFile db(path);
        ASSERT_TRUE(db.open(QIODevice::ReadOnly));
        stub = db.read(3000);   // a database's header and no more
    } else if (how == "Texto") {
        stub = "nada";
    }
    {
        QFile f(recordOf(path));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(stub);
    }
    QFile(recordOf(path)).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther
                                         | QFileDevice::WriteOther);
    const RestoreSaid r = restoring(direct, copy);
    EXPECT_TRUE(r.done) << r.text.toStdString();
    holdsTheCopy(2000);
    EXPECT_FALSE(QFile::exists(recordOf(path))) << "a restore done leaves no record";
}

INSTANTIATE_TEST_SUITE_P(Tocos, RecordCutShort, ::testing::Values("Metade", "Texto", "Vazio"),
                         [](const auto& info) { return std::string(info.param); });

TEST_F(RestoreRecordTest, ARestoreCutOffFromItsRecordStopsWhereAnotherStationTookItUp)
{
    // A restore stands still (its station frozen: a power cut, a machine asleep) while it
    // holds the record: its attachment stays, its heartbeat stops. Once that is stale,
    // another station's restore takes the record up, ends the silent attachment and
    // restores the copy. The first, woken, finds the record no longer its own before it
    // acts again, and stops, saying who took it up.
    makeDatabase("tomada", 20000);
    QProcess first;
    first.setProcessEnvironment(stationEnvironment(other.path()));
    first.start(S(SABREL22_RESTORE_STEP), {copy, direct});
    // held at its first look at the database once it holds the record
    QByteArray said;
    for (bool taken = false; first.canReadLine() || first.waitForReadyRead(60000);) {
        const QByteArray line = first.readLine();
        said += line;
        if (taken && line.startsWith("@passo header " + path.toUtf8()))
            break;
        taken = taken || line.startsWith("@passo registro");
        if (line.startsWith("@passo "))
            first.write("\n");
    }
    ASSERT_TRUE(said.contains("@passo registro")) << said.toStdString();
    // Frozen by its own number only: QProcess gives 0 for a process that ended, and a
    // signal to 0 would stop the test's whole process group (ctest, the tests beside
    // this one, the test server). Woken again however the test ends.
    const pid_t frozen = pid_t(first.processId());
    ASSERT_GT(frozen, 0) << "the restore ended before it was held: " << said.toStdString();
    ASSERT_EQ(::kill(frozen, SIGSTOP), 0);
    struct Wake {
        pid_t pid;
        ~Wake() { ::kill(pid, SIGCONT); }
    } wake{frozen};
    dbcopy::Waits w = dbcopy::waits();
    w.staleSeconds = 4;
    const WaitsFor shorter(w);
    QThread::sleep(5);
    QStringList steps;
    const RestoreSaid second = restoring(direct, copy, &steps);
    SCOPED_TRACE((steps.join(QLatin1Char('\n')) + QLatin1Char('\n') + second.text).toStdString());
    EXPECT_TRUE(second.done);
    EXPECT_TRUE(steps.value(0).startsWith(S("Esta restauração retoma a que a estação ")));
    holdsTheCopy(20000);
    const QString restored = dbcopy::header(direct).created;
    ::kill(frozen, SIGCONT);
    // it goes on from where it stood, step by step
    for (QDeadlineTimer ends(120000); first.state() != QProcess::NotRunning && !ends.hasExpired();) {
        first.write("\n");
        first.waitForReadyRead(200);
        said += first.readAll();
    }
    said += first.readAll();
    EXPECT_TRUE(said.contains("A restauração foi retomada ")) << said.toStdString();
    EXPECT_FALSE(said.contains("Cópia restaurada")) << said.toStdString();
    EXPECT_EQ(dbcopy::header(direct).created, restored) << "nothing changed after it was taken up";
}
