// The restore on a server under its record, kept beside the database where every station
// sees it: a damaged database never put over, a restore cut after its copy went over the
// database named to the next one from any station, two stations at once, a path spelled
// another way, a server never reached, what the user reads while it waits, an
// administrator's maintenance left as it was, and a restore taken up while its own was
// cut off from the server. Each through the installer as a user types it, or through
// restoreCopy where the test needs the step hook, on the test server. They leave the
// server as it is, and run beside the other tests.
#include "ConnectionRelay.h"
#include "CopyOnServer.h"
#include "DamagedRecord.h"
#include "HeldRestore.h"
#include "KillNow.h"
#include "TypedCommand.h"
#include "db/FbFailure.h"
#include "db/FirebirdSession.h"
#include "db/UnitLogon.h"
#include "upkeep/RestoreRecord.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <ibase.h>
#include <mutex>
#include <optional>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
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
    // A restore frozen: shown silent after four seconds without a sign of life (not thirty)
    // to the restores of this test from then on, what another station's restore of
    // `withCopy` says once it is.
    std::optional<WaitsFor> m_silentSoon;
    RestoreSaid refusedOnceSilent(const QString& withCopy)
    {
        dbcopy::Waits w = dbcopy::waits();
        w.staleSeconds = 4;
        m_silentSoon.emplace(w);
        QThread::sleep(5);
        return restoring(direct, withCopy);
    }
    // A restore at the other station that put the copy back whole and was cut before it
    // read what it made (its record left naming the database as it was).
    void firstPutBackWholeThenCut()
    {
        HeldRestore first(other.path(), copy, direct);
        ASSERT_TRUE(first.holdAtPutBack(path));
        ASSERT_TRUE(first.letThePutBackGo());
        ASSERT_TRUE(first.holdAt([](const QByteArray&) { return true; }));
        first.kill();
    }
    // A restore at the other station kept the database (shut down by its administrator
    // first, where `shutFirst`) and was killed at its put-back request; the database was
    // opened again and a customer's record damaged; the restore is typed again here. The
    // copy the first restore kept, in `kept`.
    Typed keptThenOpenedAndDamaged(bool shutFirst, QString* kept)
    {
        const auto gfix = [&](QStringList args) {
            return QProcess::execute(S("gfix"), args << S("-user") << S("SYSDBA") << S("-password")
                                                     << S(TLogon::kPassword) << direct);
        };
        if (shutFirst) {
            EXPECT_EQ(gfix({S("-shut"), S("full"), S("-force"), S("0")}), 0);
        }
        {
            HeldRestore first(other.path(), copy, direct);
            EXPECT_TRUE(first.holdAtPutBack(path));
            const QByteArray said = first.kill();
            *kept = QString::fromUtf8(said).section(S("Guardando o banco de dados como estava em "), 1).section(S("..."), 0, 0);
        }
        EXPECT_FALSE(kept->isEmpty());
        if (shutFirst) {
            EXPECT_EQ(dbcopy::header(direct).mode, dbcopy::Mode::Full);
        }
        EXPECT_EQ(gfix({S("-online")}), 0);
        // (a record's bytes lie as the values beside them let the engine pack them)
        int code = 79;
        while (!damageCustomer(direct, path, code) && code < 99)
            ++code;
        EXPECT_LT(code, 99) << "no customer's record was found on the disk to damage";
        if (HasFailure())
            return {};
        return restoreCommand(m_station.root(), copy, direct);
    }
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

namespace {

// Where the first restore is killed once its copy went over the database: while the
// server puts it back (the server finishes it), or once the server put it back whole,
// before the restore read it; and the station the restore is typed again on.
struct CutAfter {
    const char* name;
    bool whileServerPutsBack;
    bool anotherStation;
};

} // namespace

class CutAfterTheCopyWentOver : public RestoreRecordTest, public ::testing::WithParamInterface<CutAfter> {};

TEST_P(CutAfterTheCopyWentOver, TheNextRestoreFromAnyStationNamesTheDatabaseAsItWas)
{
    // The first restore held at its put-back request, let go, and killed while the server
    // puts the copy back (once the database's file is made anew: the server finishes it),
    // or at its next request (the copy put back whole, not yet read). Each instant is
    // asserted as met. The restore typed again, on the same station or on another, goes
    // on from the record: what the first put back is kept as a database (a station may
    // have worked in it) and the copy put back again, and the file that holds the
    // restaurant's data as the first restore found it (customer 78) is named.
    const CutAfter cut = GetParam();
    makeDatabase("cortada-depois", 60000);
    HeldRestore first(other.path(), copy, direct);
    ASSERT_TRUE(first.holdAtPutBack(path))
        << first.said().toStdString();
    struct stat was {};
    ASSERT_EQ(::stat(path.toLocal8Bit().constData(), &was), 0);
    // the request goes with the record's word written just before it
    QByteArray word;
    ASSERT_TRUE(first.letThePutBackGo(&word)) << first.said().toStdString();
    if (cut.whileServerPutsBack) {
        const QDeadlineTimer made(60000);
        bool anew = false;
        for (struct stat now {}; !anew && !made.hasExpired(); QThread::usleep(200))
            anew = ::stat(path.toLocal8Bit().constData(), &now) == 0
                   && (now.st_ino != was.st_ino || now.st_size < was.st_size / 2);
        ASSERT_TRUE(anew) << "the server did not begin to put the copy back: " << first.said().toStdString();
    } else {
        ASSERT_TRUE(first.holdAt([](const QByteArray&) { return true; })) << first.said().toStdString();
    }
    const QByteArray said = first.kill();
    ASSERT_FALSE(said.contains("@relato")) << said.toStdString();
    // met: killed while the put-back was under way (no request after its own), or at the
    // request right after it
    QByteArrayList steps;
    for (const QByteArray& line : said.split('\n'))
        if (line.startsWith("@passo "))
            steps << line.trimmed();
    const qsizetype at = steps.lastIndexOf(word);
    ASSERT_GE(at, 0) << said.toStdString();
    EXPECT_EQ(steps.size() - 1 - at, cut.whileServerPutsBack ? 0 : 1) << said.toStdString();
    const QString kept = QString::fromUtf8(said).section(S("Guardando o banco de dados como estava em "), 1).section(S("..."), 0, 0);
    ASSERT_FALSE(kept.isEmpty());

    const Typed again = restoreCommand(cut.anotherStation ? m_station.root() : other.path(), copy, direct);
    SCOPED_TRACE(again.output.toStdString());
    EXPECT_EQ(again.code, 0);
    EXPECT_TRUE(again.output.contains(S("Esta restauração retoma a que a estação ")));
    EXPECT_TRUE(again.output.contains(S("O banco como estava ficou guardado em %1.").arg(kept)));
    // What the first put back no restore saw whole: nothing done is inferred from it. It
    // is a database a station may have worked in, kept before the copy goes over it.
    EXPECT_TRUE(again.output.contains(S("O banco encontrado depois ficou guardado em ")));
    holdsTheCopy(60000);
    keptHoldsTheDatabaseAsItWas(kept);
    EXPECT_FALSE(QFile::exists(recordOf(path))) << "a restore done leaves no record";
}

INSTANTIATE_TEST_SUITE_P(Estacoes, CutAfterTheCopyWentOver,
                         ::testing::Values(CutAfter{"DuranteMesmaEstacao", true, false},
                                           CutAfter{"DuranteOutraEstacao", true, true},
                                           CutAfter{"DepoisOutraEstacao", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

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

namespace {

// A database whose making the server was killed in: its header page whole, as the engine
// wrote it first (no transaction committed yet), and nothing whole after it (an attachment
// finds it corrupt, or meets a consistency check).
QByteArray makingCut()
{
    const QString made = TestServer::newPath(S("sendo-feito"));
    FirebirdSession s;
    s.create(TestServer::address() + QLatin1Char(':') + made, QString::fromLatin1(TLogon::kUser),
             QString::fromLatin1(TLogon::kPassword), "UTF8", false);
    QFile db(made);
    EXPECT_TRUE(db.open(QIODevice::ReadOnly));
    const QByteArray cut = db.read(8192) + QByteArray(3 * 8192, '\0');
    EXPECT_EQ(dbcopy::header(TestServer::address() + QLatin1Char(':') + made).nextTransaction, 0);
    s.dropDatabase();
    return cut;
}

} // namespace

class RecordCutShort : public RestoreRecordTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(RecordCutShort, IsMadeAgainOverAndTheRestoreEndsDone)
{
    // A record whose making was cut short (the server at its open-file limit, or killed, as
    // it made the file) is a file the engine says holds no database, or one whose header
    // says no transaction was ever committed in it. It never held a word: the next restore
    // makes the record again over it, at the same name, and ends done, however many times
    // the making was cut before.
    makeDatabase("registro-cortado", 2000);
    const std::string how = GetParam();
    QByteArray stub;
    if (how == "Metade") {
        QFile db(path);
        ASSERT_TRUE(db.open(QIODevice::ReadOnly));
        stub = db.read(3000);   // a database's header and no more
    } else if (how == "Texto") {
        stub = "nada";
    } else if (how == "Cabecalho") {
        stub = makingCut();
    } else if (how == "Lixo") {
        // its header whole and the pages after it half-written (a kill as the engine wrote
        // them): made again over it all the same, the engine reading none of them
        stub = makingCut().left(8192);
        for (int i = 0; i < 6 * 8192; ++i)
            stub.append(char(i * 7919 % 251));
    }
    {
        QFile f(recordOf(path));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(stub);
    }
    QFile(recordOf(path)).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther
                                         | QFileDevice::WriteOther);
    const qint64 logFrom = TestServer::logSize();
    const RestoreSaid r = restoring(direct, copy);
    EXPECT_TRUE(r.done) << r.text.toStdString();
    holdsTheCopy(2000);
    EXPECT_FALSE(QFile::exists(recordOf(path))) << "a restore done leaves no record";
    // The engine never opened what was there: a Firebird 3 server that opens a file ending
    // inside its header logs a consistency check on it, and may then answer no station.
    const QStringList logged = TestServer::logOf(recordOf(path), logFrom);
    EXPECT_TRUE(logged.isEmpty()) << logged.join(S("\n")).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Tocos, RecordCutShort, ::testing::Values("Metade", "Texto", "Vazio", "Cabecalho", "Lixo"),
                         [](const auto& info) { return std::string(info.param); });

TEST_F(RestoreRecordTest, ACheckAsideWhoseMakingWasCutIsGoneOverWithNothingLogged)
{
    // The server killed as it made the copy's check aside left that file's header whole and
    // nothing whole after it. The next restore's check goes over it and ends done, and the
    // server logs nothing of that file (a consistency check there may leave a Firebird 3
    // server answering no station).
    makeDatabase("conferencia-cortada", 2000);
    const QString aside = path + S(".restaurando");
    {
        QFile f(aside);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(makingCut());
    }
    QFile(aside).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther
                                | QFileDevice::WriteOther);
    const qint64 logFrom = TestServer::logSize();
    const RestoreSaid r = restoring(direct, copy);
    EXPECT_TRUE(r.done) << r.text.toStdString();
    holdsTheCopy(2000);
    const QStringList logged = TestServer::logOf(aside, logFrom);
    EXPECT_TRUE(logged.isEmpty()) << logged.join(S("\n")).toStdString();
}


TEST_F(RestoreRecordTest, ASilentRestoreIsTakenOverOnlyByAPersonsCommandAndStopsWhenItWakes)
{
    // A restore stands still at its put-back request, the database kept and closed (its
    // station frozen: a machine asleep, a link gone silent): the server still lists its
    // attachment, and its heartbeat stops. The restore typed on another station never
    // takes it over on its own judgement (the engine would run the frozen one's request
    // the moment it wakes): it says who holds it, since when and its last sign of life,
    // and the command that takes it over. Typed as printed, by a person who made sure
    // that station is off, it ends that restore's attachments and restores the copy,
    // naming the database as the first restore kept it. A station then works in the
    // copy; the first restore, woken, finds the record no longer its own before its
    // request goes, and stops: nothing the station wrote is lost.
    makeDatabase("tomada", 20000);
    const QString before = dbcopy::header(direct).created;
    const QString server = TestServer::process();
    HeldRestore first(other.path(), copy, direct);
    ASSERT_TRUE(first.holdAtPutBack(path))
        << first.said().toStdString();
    ASSERT_TRUE(first.freeze());
    QThread::sleep(dbcopy::waits().staleSeconds + 1);

    const Typed refused = restoreCommand(m_station.root(), copy, direct);
    SCOPED_TRACE(refused.output.toStdString());
    // (a server that aborted on its own and was started again by its guard listed the
    // frozen restore no more: a record taken up then is no fault of the restore's)
    SCOPED_TRACE(TestServer::process() == server ? "o servidor não recomeçou"
                                                 : "o servidor recomeçou durante o teste (processo "
                                                       + server.toStdString() + " -> "
                                                       + TestServer::process().toStdString() + ")");
    EXPECT_EQ(refused.code, 1);
    EXPECT_TRUE(refused.output.contains(S("A restauração do banco de dados %1 que a estação %2 (pasta %3) começou em ")
                                            .arg(direct, QSysInfo::machineHostName(), other.path())));
    EXPECT_TRUE(refused.output.contains(S("não dá sinal desde "))) << "its last sign of life";
    EXPECT_TRUE(refused.output.endsWith(S("\nNada foi alterado.\n")));
    EXPECT_EQ(dbcopy::header(direct).created, before);
    const QString command = refused.output.split(QLatin1Char('\n')).filter(S("--assumir-restauracao ")).value(0).trimmed();
    ASSERT_TRUE(command.contains(S("sabrel22-instalar --restaurar-copia "))) << command.toStdString();

    const Typed taken = typed(m_station.root(), command);
    SCOPED_TRACE(taken.output.toStdString());
    EXPECT_EQ(taken.code, 0);
    EXPECT_TRUE(taken.output.contains(S("Esta restauração retoma a que a estação ")));
    holdsTheCopy(20000);
    keptHoldsTheDatabaseAsItWas(keptIn(taken.output));
    EXPECT_FALSE(QFile::exists(recordOf(path))) << "a restore done leaves no record";
    const QString restored = dbcopy::header(direct).created;
    attachStation(direct)->run(S("INSERT INTO CLIENTES (CODIGO, NOME) VALUES (900, 'DEPOIS DA RESTAURACAO')"));

    const QByteArray woken = first.finish();
    EXPECT_TRUE(woken.contains("A restauração foi retomada")) << woken.toStdString();
    EXPECT_FALSE(woken.contains("Cópia restaurada")) << woken.toStdString();
    EXPECT_EQ(dbcopy::header(direct).created, restored) << "nothing put back after it was taken over";
    EXPECT_EQ(count(*attachStation(direct), "SELECT COUNT(*) FROM CLIENTES WHERE CODIGO = 900"), 1);
}

TEST_F(RestoreRecordTest, ARestoreFrozenAsItMadeItsRecordIsToldByItsStationAndTakenOverByCommand)
{
    // A restore frozen between making its record and writing its row in it: the record
    // holds no row, and the server lists its attachment. Another station's restore says
    // which station and since when (as the server knows them), waits while it may be at
    // work, tells it silent once it gives no sign of life, and takes it over only with the
    // number the refusal printed.
    makeDatabase("sem-linha", 5000);
    HeldRestore first(other.path(), copy, direct);
    int records = 0;
    ASSERT_TRUE(first.holdAt([&](const QByteArray& step) {
        return step.startsWith("@passo registro ") && ++records == 2;
    })) << first.said().toStdString();
    ASSERT_TRUE(QFile::exists(recordOf(path)));
    ASSERT_TRUE(first.freeze());
    const RestoreSaid refused = refusedOnceSilent(copy);
    SCOPED_TRACE(refused.text.toStdString());
    EXPECT_FALSE(refused.done);
    EXPECT_TRUE(refused.text.contains(S("que a estação %1 (processo ").arg(QSysInfo::machineHostName())));
    EXPECT_TRUE(refused.text.contains(S("(começando a restauração) não dá sinal desde ")));
    EXPECT_FALSE(refused.text.contains(S("(desconhecida)")));
    const QString number = refused.text.section(S("--assumir-restauracao "), 1).section(QLatin1Char('\n'), 0, 0);
    ASSERT_FALSE(number.isEmpty());
    EXPECT_FALSE(dbcopy::restoreCopy(direct, copy, {}, {}, S("999999")).done) << "another number takes nothing over";
    const dbcopy::Restored taken = dbcopy::restoreCopy(direct, copy, {}, {}, number);
    EXPECT_TRUE(taken.done) << taken.text.toStdString();
    holdsTheCopy(5000);
    const QByteArray woken = first.finish();
    EXPECT_TRUE(woken.contains("A restauração foi retomada")) << woken.toStdString();
    EXPECT_FALSE(woken.contains("Cópia restaurada")) << woken.toStdString();
}

namespace {

// How the first restore's put-back was left, its record still there: the installer
// killed while the server put the copy back (the server finished it, and opened the
// database), or the link down past the restore's wait once the server had it.
enum class LeftBy { Kill, LinkDown };

} // namespace

class ARecordThatOutlivesItsRestore : public RestoreRecordTest, public ::testing::WithParamInterface<LeftBy> {
protected:
    // The first restore's put-back left to the server, which finishes it; the restore
    // that asked for it gone, its record still there.
    void leaveThePutBack()
    {
        if (GetParam() == LeftBy::Kill) {
            HeldRestore first(other.path(), copy, direct);
            ASSERT_TRUE(first.holdAtPutBack(path));
            ASSERT_TRUE(first.letThePutBackGo());
            QThread::msleep(300);
            ASSERT_FALSE(first.kill().contains("@relato"));
        } else {
            ConnectionRelay relay;
            dbcopy::Waits w = dbcopy::waits();
            w.linkSeconds = 3;
            const WaitsFor shorter(w);
            // The link goes down once the server has the put-back: the database it makes is
            // at the name (a new creation time). A guess of time after the request was asked
            // is not that: on a busy machine the request, or the record's word before it, may
            // not yet have left this process, and the put-back then never went.
            const QString original = dbcopy::header(direct).created;
            std::atomic<bool> reached{false};
            std::jthread down;
            StepHookFor hook([&](const QString& step, const QString& at) {
                if (step == S("restore") && at == path && !down.joinable())
                    down = std::jthread([&] {
                        for (QDeadlineTimer asked(60000); !reached && !asked.hasExpired(); QThread::msleep(10)) {
                            try {
                                reached = dbcopy::header(direct).created != original;
                            } catch (const DbError&) {
                                // the file replaced as it was looked at
                            }
                        }
                        relay.downFor(15000);
                    });
            });
            const RestoreSaid r = restoring(relay.databaseName(path), copy);
            ASSERT_TRUE(reached) << "the put-back never reached the server: " << r.text.toStdString();
            EXPECT_FALSE(r.done);
            EXPECT_TRUE(r.text.contains(S("pode ter sido restaurada"))) << r.text.toStdString();
        }
        ASSERT_TRUE(QFile::exists(recordOf(path)));
        // the server finished it and opened the database: a station gets in (its header
        // alone says nothing while the put-back has not yet written it). (Three minutes: a
        // put-back whose link was down a quarter of a minute, on a machine busy three times
        // over, was seen to take more than one.)
        bool open = false;
        for (QDeadlineTimer finished(180000); !open && !finished.hasExpired(); QThread::msleep(200)) {
            try {
                if (dbcopy::header(direct).shutDown())
                    continue;
            } catch (const DbError&) {
                continue;   // a header the put-back has not yet written
            }
            TLogon station;
            open = station.connectTo(direct);
        }
        ASSERT_TRUE(open) << "the server never opened what the put-back made";
    }
    // A station at work in it, then the administrator's shutdown.
    void aStationWritesThenTheAdministratorClosesIt()
    {
        attachStation(direct)->run(S("INSERT INTO CLIENTES (CODIGO, NOME) VALUES (900, 'DEPOIS DA RESTAURACAO')"));
        ASSERT_EQ(QProcess::execute(S("gfix"), {S("-shut"), S("full"), S("-force"), S("0"), S("-user"), S("SYSDBA"),
                                                S("-password"), S(TLogon::kPassword), direct}),
                  0);
    }
    // Another copy, made at the start: customer 77 in it besides the first copy's rows.
    QString anotherCopy;
    void makeDatabaseWithTwoCopies(const char* name)
    {
        makeDatabase(name, 5000);
        attachStation(direct)->run(S("INSERT INTO CLIENTES (CODIGO, NOME) VALUES (77, 'OUTRA COPIA')"));
        anotherCopy = dbcopy::backup(direct, path + S("-outra.fbk"));
    }
};

TEST_P(ARecordThatOutlivesItsRestore, NeverLetsACopyGoOverWhatAStationWroteSince)
{
    // The database the first restore's put-back made, that stations worked in and an
    // administrator closed: the record of that restore knows it was made by its put-back,
    // but no restore saw it untouched. A restore of another copy keeps it before it goes
    // over it, and names it; the first restore's copy of the database as it was is named
    // too.
    makeDatabaseWithTwoCopies("sobrevive");
    leaveThePutBack();
    aStationWritesThenTheAdministratorClosesIt();
    copy = anotherCopy;
    const Typed r = restoreCommand(m_station.root(), copy, direct);
    SCOPED_TRACE(r.output.toStdString());
    EXPECT_EQ(r.code, 0);
    EXPECT_TRUE(r.output.contains(S("Esta restauração retoma a que a estação ")));
    EXPECT_TRUE(r.output.contains(S("Guardando o banco de dados como estava em ")));
    auto l = attachStation(direct);
    EXPECT_EQ(count(*l, "SELECT COUNT(*) FROM CLIENTES WHERE CODIGO = 77"), 1) << "the other copy";
    EXPECT_EQ(count(*l, "SELECT COUNT(*) FROM CLIENTES WHERE CODIGO = 900"), 0);
    keptHoldsTheDatabaseAsItWas(keptIn(r.output));   // customer 78
    const QString later = r.output.section(S("O banco encontrado depois ficou guardado em "), 1).section(S(".\n"), 0, 0);
    ASSERT_TRUE(QFileInfo::exists(later)) << later.toStdString();
    const QString aside = TestServer::address() + QLatin1Char(':') + TestServer::newPath(S("depois-lido"));
    dbcopy::restore(later, aside, false);
    EXPECT_EQ(count(*attachStation(aside), "SELECT COUNT(*) FROM CLIENTES WHERE CODIGO = 900"), 1)
        << "what the station wrote after the first put-back is kept";
}

TEST_P(ARecordThatOutlivesItsRestore, NeverLetsACopyGoOverItDamaged)
{
    // The same database with one record damaged: never "no attachment reads it", never
    // gone over. Nothing changes, and the way to work with the copy meanwhile is printed.
    makeDatabaseWithTwoCopies("sobrevive-danificado");
    leaveThePutBack();
    ASSERT_TRUE(damageCustomer(direct, path, 901));
    const QString before = dbcopy::header(direct).created;
    copy = anotherCopy;
    const Typed r = restoreCommand(m_station.root(), copy, direct);
    SCOPED_TRACE(r.output.toStdString());
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.output.contains(S("está danificado")));
    EXPECT_TRUE(r.output.contains(S("\nNada foi alterado.")));
    EXPECT_FALSE(r.output.contains(S("Cópia restaurada")));
    EXPECT_EQ(dbcopy::header(direct).created, before);
    EXPECT_TRUE(QFile::exists(recordOf(path))) << "the record goes on naming the first restore's copy";
}

INSTANTIATE_TEST_SUITE_P(Deixada, ARecordThatOutlivesItsRestore, ::testing::Values(LeftBy::Kill, LeftBy::LinkDown),
                         [](const auto& info) { return std::string(info.param == LeftBy::Kill ? "Morta" : "LigacaoFora"); });

TEST_F(RestoreRecordTest, ACopyWrittenOverUnderItsNameIsANewCopyCheckedAndPutBackWithAKeep)
{
    // The first restore's put-back left to the server; a station writes in the database
    // it made; a newer copy is written under the same name. Typed again, that copy is not
    // the record's: it is checked, the database at the name kept (with what the station
    // wrote), and the newer copy put back.
    makeDatabase("mesmo-nome", 5000);
    firstPutBackWholeThenCut();
    if (HasFatalFailure())
        return;
    attachStation(direct)->run(S("INSERT INTO CLIENTES (CODIGO, NOME) VALUES (901, 'DEPOIS DA RESTAURACAO')"));
    ASSERT_TRUE(QFile::remove(copy));
    dbcopy::backup(direct, copy);
    attachStation(direct)->run(S("INSERT INTO CLIENTES (CODIGO, NOME) VALUES (902, 'DEPOIS DA NOVA COPIA')"));
    const Typed r = restoreCommand(m_station.root(), copy, direct);
    SCOPED_TRACE(r.output.toStdString());
    EXPECT_EQ(r.code, 0);
    EXPECT_TRUE(r.output.contains(S("Conferindo a cópia ")));
    EXPECT_TRUE(r.output.contains(S("Guardando o banco de dados como estava em ")));
    auto l = attachStation(direct);
    EXPECT_EQ(count(*l, "SELECT COUNT(*) FROM CLIENTES WHERE CODIGO = 901"), 1) << "the newer copy";
    EXPECT_EQ(count(*l, "SELECT COUNT(*) FROM CLIENTES WHERE CODIGO = 902"), 0);
    const QString later = r.output.section(S("O banco encontrado depois ficou guardado em "), 1).section(S(".\n"), 0, 0);
    const QString aside = TestServer::address() + QLatin1Char(':') + TestServer::newPath(S("mesmo-nome-lido"));
    dbcopy::restore(later, aside, false);
    EXPECT_EQ(count(*attachStation(aside), "SELECT COUNT(*) FROM CLIENTES WHERE CODIGO = 902"), 1);
}

TEST_F(RestoreRecordTest, ACopyAnEarlierRestoreKeptIsNeverCalledUnnecessaryOfADamagedDatabase)
{
    // A restore kept the database and was killed at its put-back request (the database
    // closed to all, as kept). A technician opened it again, a station wrote, and a record
    // was damaged. Typed again: the database cannot be read whole, nothing changes, and
    // the copy the earlier restore kept (the only readable one) stays named and in the
    // record.
    makeDatabase("so-uma-legivel", 5000);
    QString kept;
    const Typed r = keptThenOpenedAndDamaged(false, &kept);
    if (HasFailure())
        return;
    SCOPED_TRACE(r.output.toStdString());
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.output.contains(S("está danificado")));
    EXPECT_TRUE(r.output.contains(S("\nNada foi alterado.")));
    EXPECT_FALSE(r.output.contains(S("não é mais necessária")));
    EXPECT_TRUE(r.output.contains(S("A cópia %1, feita por uma restauração anterior, continua guardada no servidor.")
                                      .arg(kept)));
    EXPECT_TRUE(QFile::exists(recordOf(path)));
    keptHoldsTheDatabaseAsItWas(kept);
}

TEST_F(RestoreRecordTest, ADatabaseOpenedAgainSinceARestoreClosedItIsLeftOpenByTheNextThatChangesNothing)
{
    // The database shut down by its administrator; a restore kept it so and was killed at
    // its put-back request. The administrator opened it again, and a record was damaged.
    // Typed again, the restore finds it open, cannot keep it, and changes nothing: it
    // leaves the database open, as it found it, not shut down as the first restore found
    // it.
    makeDatabase("reaberto", 5000);
    QString kept;
    const Typed r = keptThenOpenedAndDamaged(true, &kept);
    if (HasFailure())
        return;
    SCOPED_TRACE(r.output.toStdString());
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.output.contains(S("está danificado")));
    EXPECT_TRUE(r.output.contains(S("\nNada foi alterado.")));
    EXPECT_FALSE(r.output.contains(S("fechado às estações")));
    EXPECT_EQ(dbcopy::header(direct).mode, dbcopy::Mode::Open);
    EXPECT_EQ(count(*attachStation(direct), "SELECT COUNT(*) FROM CLIENTES WHERE CODIGO = 78"), 1);
}

TEST_F(RestoreRecordTest, ARestoreStandingStillInsideARequestIsShownSilent)
{
    // A restore whose request never comes back (a server that stopped answering it) makes
    // no progress: its heartbeat stops though its process lives, and another station's
    // restore tells it silent, with the command that takes it over, not at work.
    makeDatabase("parada", 2000);
    HeldRestore first(other.path(), copy, direct, 2);
    ASSERT_TRUE(first.holdAt([&](const QByteArray& step) { return step == "@passo backup " + path.toUtf8(); }));
    // At work while its last beat is recent: within the usual half minute (on a busy
    // machine the restore that asks may take many seconds to reach the record).
    const RestoreSaid atWork = restoring(direct, copy);
    EXPECT_TRUE(atWork.text.contains(S("está em andamento na estação"))) << atWork.text.toStdString();
    QThread::sleep(7);   // no progress for twice its silence, then that silence
    dbcopy::Waits w = dbcopy::waits();
    w.staleSeconds = 2;
    const WaitsFor shorter(w);
    const RestoreSaid silent = restoring(direct, copy);
    EXPECT_TRUE(silent.text.contains(S("não dá sinal desde"))) << silent.text.toStdString();
    EXPECT_TRUE(silent.text.contains(S("--assumir-restauracao "))) << silent.text.toStdString();
    EXPECT_TRUE(silent.text.endsWith(S("Nada foi alterado."))) << silent.text.toStdString();
}

TEST_F(RestoreRecordTest, ARecordDeletedAfterACutPutBackIsToldAsNoRecord)
{
    // The record's file deleted by hand after a restore was cut as it put the copy back
    // (it looks like a left-over): the restore typed again finds a database it did not
    // make and no record, and says so before it keeps that database.
    makeDatabase("sem-registro", 5000);
    firstPutBackWholeThenCut();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(QFile::remove(recordOf(path)));
    const Typed r = restoreCommand(m_station.root(), copy, direct);
    SCOPED_TRACE(r.output.toStdString());
    EXPECT_EQ(r.code, 0);
    EXPECT_TRUE(r.output.contains(S("Não há no servidor registro de uma restauração anterior deste banco de dados (%1)")
                                      .arg(recordOf(path))));
    EXPECT_TRUE(r.output.contains(S("Guardando o banco de dados como estava em ")));
    holdsTheCopy(5000);
}

TEST_F(RestoreRecordTest, AFileLinkToAFileThatHoldsNoDatabaseHasOneRecord)
{
    // The database's name is a link to a file that holds no database (a restore's
    // making cut short there): its header does not read, and the engine names the file
    // it reached as it fails to attach. A restore typed through the link and one typed
    // with the file's own path take the one record: the second changes nothing.
    makeDatabase("ligado", 2000);
    const QString target = QFileInfo(path).absolutePath() + S("/ligado-alvo-%1.fdb").arg(QFileInfo(path).baseName());
    {
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("nada");
    }
    QFile(target).setPermissions(QFile(target).permissions() | QFileDevice::ReadOther | QFileDevice::WriteOther);
    const QString link = target + S(".ligacao");
    ASSERT_TRUE(QFile::link(target, link));
    HeldRestore first(other.path(), copy, TestServer::address() + QLatin1Char(':') + link);
    ASSERT_TRUE(first.holdAt([](const QByteArray& step) { return step.startsWith("@passo restore "); }))
        << first.said().toStdString();
    const RestoreSaid second = restoring(TestServer::address() + QLatin1Char(':') + target, copy);
    EXPECT_FALSE(second.done);
    EXPECT_TRUE(second.text.contains(S("está em andamento"))) << second.text.toStdString();
    const QByteArray done = first.finish();
    EXPECT_TRUE(done.contains("Cópia restaurada")) << done.toStdString();
    direct = TestServer::address() + QLatin1Char(':') + target;
    holdsTheCopy(2000);
    QFile::remove(link);
}

TEST_F(RestoreRecordTest, AServerThatTakesTheConnectionAndNeverAnswersIsToldWithinTheWait)
{
    // A server that takes the connection and never answers it (its port held by a
    // program that does not speak): the restore gives up on it within its wait for a
    // connection, with nothing changed, and does not wait the engine's three minutes.
    // a port that takes connections (the system does, for its queue) and answers nothing
    struct Deaf {
        int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        ~Deaf() { ::close(fd); }
        int port()
        {
            sockaddr_in at{};
            at.sin_family = AF_INET;
            at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            socklen_t length = sizeof at;
            if (::bind(fd, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0 || ::listen(fd, 16) != 0
                || ::getsockname(fd, reinterpret_cast<sockaddr*>(&at), &length) != 0)
                return 0;
            return ntohs(at.sin_port);
        }
    } deaf;
    const int port = deaf.port();
    ASSERT_GT(port, 0);
    dbcopy::Waits w = dbcopy::waits();
    w.connectSeconds = 2;
    const WaitsFor shorter(w);
    QElapsedTimer clock;
    clock.start();
    const RestoreSaid r = restoring(S("127.0.0.1/%1:/var/lib/firebird/3.0/data/RUZUZIDEDI22.FDB").arg(port),
                                    S("/var/lib/firebird/3.0/data/copia.fbk"));
    EXPECT_LT(clock.elapsed(), 60000);
    EXPECT_FALSE(r.done);
    EXPECT_TRUE(r.text.contains(S("não pôde ser alcançado"))) << r.text.toStdString();
    EXPECT_TRUE(r.text.endsWith(S("Nada foi alterado."))) << r.text.toStdString();
}

class KilledInItsPutBack : public RestoreRecordTest, public ::testing::WithParamInterface<int> {};

TEST_P(KilledInItsPutBack, LeavesADatabaseTheStationsAreToldOfInWords)
{
    // The installer killed at an instant of its put-back, a station's program knocking at
    // the database all along (every tenth of a second, as a restaurant opening does). The
    // server finishes the put-back; a station that takes the one attachment the engine's
    // restore lets in as it ends can leave the database closed for good. Whatever the
    // station finds, it is told in words (closed to the stations while a copy is put back:
    // if the restore was cut, type it again), never the engine's; and the restore typed
    // again leaves the copy open.
    makeDatabase("morta-restaurando", 20000);
    HeldRestore first(other.path(), copy, direct);
    ASSERT_TRUE(first.holdAtPutBack(path));
    std::atomic<bool> knocking{true};
    QStringList refused;
    std::mutex guard;
    std::thread station([&] {
        while (knocking) {
            TLogon l;
            if (!l.connectTo(direct)) {
                std::lock_guard<std::mutex> hold(guard);
                refused << l.lastError();
            }
            QThread::msleep(100);
        }
    });
    ASSERT_TRUE(first.letThePutBackGo());
    QThread::msleep(ulong(GetParam()));
    first.kill();
    QThread::sleep(3);
    knocking = false;
    station.join();
    for (const QString& why : refused)
        EXPECT_TRUE(why.contains(S("está fechado às estações")) && why.contains(S("faça-a de novo")))
            << why.toStdString();
    const Typed again = restoreCommand(m_station.root(), copy, direct);
    EXPECT_EQ(again.code, 0) << again.output.toStdString();
    holdsTheCopy(20000);
}

INSTANTIATE_TEST_SUITE_P(Instantes, KilledInItsPutBack, ::testing::Values(0, 300, 800, 1500),
                         [](const auto& info) { return std::to_string(info.param) + "ms"; });

TEST_F(RestoreRecordTest, ANameWithoutAFolderWhereNothingIsIsRefusedInWords)
{
    // A name without a folder (an alias of the server's) where no database is: the
    // server cannot say which file it would be, and the restore's record, beside it,
    // would have no folder. Nothing is made; the person is asked for the file's path.
    const RestoreSaid r = restoring(TestServer::address() + S(":apelido-que-nao-existe"), S("/tmp/copia.fbk"));
    EXPECT_FALSE(r.done);
    EXPECT_TRUE(r.text.contains(S("dê o caminho completo do arquivo no servidor"))) << r.text.toStdString();
    EXPECT_TRUE(r.text.endsWith(S("Nada foi alterado."))) << r.text.toStdString();
}

namespace {

// The copy on the server's disk, put back aside and read: how many of the customers
// `codes` it holds.
qint64 customersIn(const QString& kept, const char* codes)
{
    const QString aside = TestServer::address() + QLatin1Char(':') + TestServer::newPath(S("lido-aparte"));
    dbcopy::restore(kept, aside, false);
    return integerOf(attachStation(aside)->scalar(S("SELECT COUNT(*) FROM CLIENTES WHERE CODIGO IN (%1)").arg(S(codes))));
}

// The file a report names after `words` (up to the end of its sentence).
QString namedAfter(const QString& text, const char* words)
{
    QString file = text.section(S(words), 1).section(QLatin1Char('\n'), 0, 0).section(S(" (no servidor"), 0, 0);
    if (file.endsWith(QLatin1Char('.')))
        file.chop(1);
    return file;
}

} // namespace

TEST_F(RestoreRecordTest, ARestoreThatReportedIsFinishedThoughItsRecordOutlivesIt)
{
    // A restore done and reported, killed as it was about to end its record: the record
    // stays. A station then sells in the copy (customer 900). Days later another restore
    // is typed: it is a new one, not the first taken up. Refused while a station is on the
    // database, it names no copy as the database as it was; done, the database it found
    // (with customer 900) is the one it keeps and names so, and the first restore's copy
    // is named as an earlier restore's.
    makeDatabase("relatada", 5000);
    {
        HeldRestore first(other.path(), copy, direct);
        ASSERT_TRUE(first.holdAt([](const QByteArray& step) { return step.startsWith("@passo registro-fim "); }))
            << first.said().toStdString();
        const QByteArray said = first.kill();
        ASSERT_TRUE(said.contains("@relato 1\nCópia restaurada")) << said.toStdString();
    }
    ASSERT_TRUE(QFile::exists(recordOf(path))) << "the record outlived its restore";
    attachStation(direct)->run(S("INSERT INTO CLIENTES (CODIGO, NOME) VALUES (900, 'DEPOIS DA RESTAURACAO')"));
    {
        auto station = attachStation(direct);
        const Typed refused = restoreCommand(m_station.root(), copy, direct);
        SCOPED_TRACE(refused.output.toStdString());
        EXPECT_EQ(refused.code, 1);
        EXPECT_TRUE(refused.output.contains(S("feche o programa em todas as estações")));
        EXPECT_FALSE(refused.output.contains(S("retoma")));
        EXPECT_FALSE(refused.output.contains(S("como estava")));
    }
    const Typed again = restoreCommand(m_station.root(), copy, direct);
    SCOPED_TRACE(again.output.toStdString());
    EXPECT_EQ(again.code, 0);
    EXPECT_FALSE(again.output.contains(S("retoma")));
    const QString kept = namedAfter(again.output, "O banco como estava ficou guardado em ");
    ASSERT_FALSE(kept.isEmpty());
    EXPECT_EQ(customersIn(kept, "900"), 1) << "the database as it was, with the sale since the first restore";
    EXPECT_TRUE(again.output.contains(S("Uma cópia feita por uma restauração anterior ficou guardada em ")));
    holdsTheCopy(5000);
}

TEST_F(RestoreRecordTest, ARestoreTakenOverAfterItsPutBackNeverSaysDoneOverAnothersCopy)
{
    // A restore frozen once its put-back is made, read whole and open to the stations,
    // right before it would say so. Another station takes it over by the printed command with another
    // copy (customer 901 in it), and is done. The first, woken, finds the record no longer
    // its own at its verdict: it never says "Cópia restaurada", and the other's copy stays.
    makeDatabase("veredito", 5000);
    attachStation(direct)->run(S("INSERT INTO CLIENTES (CODIGO, NOME) VALUES (901, 'OUTRA COPIA')"));
    const QString otherCopy = dbcopy::backup(direct, QFileInfo(path).absolutePath() + S("/veredito-outra.fbk"));
    HeldRestore first(other.path(), copy, direct);
    // held at the first word after it read what its put-back made: its verdict's
    bool read = false;
    ASSERT_TRUE(first.holdAt([&](const QByteArray& step) {
        read = read || step == "@passo check " + path.toUtf8();
        return read && step.startsWith("@passo registro ");
    })) << first.said().toStdString();
    ASSERT_TRUE(first.freeze());
    const RestoreSaid refused = refusedOnceSilent(otherCopy);
    SCOPED_TRACE(refused.text.toStdString());
    const QString number = refused.text.section(S("--assumir-restauracao "), 1).section(QLatin1Char('\n'), 0, 0);
    ASSERT_FALSE(number.isEmpty());
    const dbcopy::Restored taken = dbcopy::restoreCopy(direct, otherCopy, {}, {}, number);
    EXPECT_TRUE(taken.done) << taken.text.toStdString();
    const QString theirs = dbcopy::header(direct).created;

    const QByteArray woken = first.finish();
    EXPECT_FALSE(woken.contains("Cópia restaurada")) << woken.toStdString();
    EXPECT_TRUE(woken.contains("A restauração foi retomada")) << woken.toStdString();
    EXPECT_EQ(dbcopy::header(direct).created, theirs);
    EXPECT_EQ(count(*attachStation(direct), "SELECT COUNT(*) FROM CLIENTES WHERE CODIGO = 901"), 1);
}

TEST_F(RestoreRecordTest, NothingIsTakenForDoneFromAnEarlierRestoresPutBack)
{
    // A restore cut right after its put-back; a technician then puts the same copy back by
    // hand at the name, and a station sells in it (customer 902). The restore typed again
    // infers nothing from the first's put-back: the database there is kept, the copy put
    // back by this restore, and the kept file holds the sale.
    makeDatabase("tecnico", 5000);
    firstPutBackWholeThenCut();
    if (HasFatalFailure())
        return;
    dbcopy::restore(copy, direct, true);
    attachStation(direct)->run(S("INSERT INTO CLIENTES (CODIGO, NOME) VALUES (902, 'TECNICO')"));
    const QString technicians = dbcopy::header(direct).created;
    QThread::sleep(1);   // (creation times are to the second)
    const Typed again = restoreCommand(m_station.root(), copy, direct);
    SCOPED_TRACE(again.output.toStdString());
    EXPECT_EQ(again.code, 0);
    EXPECT_TRUE(again.output.contains(S("Guardando o banco de dados como estava em ")));
    EXPECT_NE(dbcopy::header(direct).created, technicians) << "the copy put back by this restore";
    const QString kept = namedAfter(again.output, "O banco encontrado depois ficou guardado em ");
    ASSERT_FALSE(kept.isEmpty());
    EXPECT_EQ(customersIn(kept, "902"), 1);
    holdsTheCopy(5000);
}

TEST_F(RestoreRecordTest, ARecordAnEarlierVersionLeftStillNamesTheDatabaseAsItWas)
{
    // A restore of the program's earlier version kept the database whole (customer 900 in
    // it), closed it to every attachment, and was cut there: its record holds what it did in
    // columns of its row and a table of copies. The restore typed with this version reads
    // it as its own: the database there is the one that copy holds, closed since, so the
    // copy goes over it, and the report names the earlier copy as the database as it was.
    makeDatabase("versao-anterior", 2000);
    attachStation(direct)->run(S("INSERT INTO CLIENTES (CODIGO, NOME) VALUES (900, 'ANTES DA RESTAURACAO')"));
    const QString kept = path + S("-antes-de-restaurar-guardada.fbk");
    dbcopy::backup(direct, kept);
    const dbcopy::Header open = dbcopy::header(direct);
    dbcopy::setMode(direct, dbcopy::Mode::Open, dbcopy::Mode::Full);
    const dbcopy::Header closed = dbcopy::header(direct);
    {
        FirebirdSession s;
        s.create(TestServer::address() + QLatin1Char(':') + recordOf(path), QString::fromLatin1(TLogon::kUser),
                 QString::fromLatin1(TLogon::kPassword), "UTF8", false);
        s.beginWrite(5);
        s.run(S("CREATE TABLE RESTAURACAO (ID INTEGER NOT NULL PRIMARY KEY, DONO VARCHAR(40), ESTACAO_ID "
                "VARCHAR(1000), CONEXAO BIGINT, DESDE TIMESTAMP, BATIDA TIMESTAMP, PASSO VARCHAR(300), ACHADO_TIPO "
                "SMALLINT, ACHADO VARCHAR(40), ACHADO_MODO SMALLINT, SEM_BANCO VARCHAR(1000), FECHADO VARCHAR(40), "
                "FECHADO_MODO SMALLINT, REFEITO TIMESTAMP, ULTIMO TIMESTAMP, FIM SMALLINT, DEIXADO VARCHAR(40), "
                "DEIXADO_TRANSACAO BIGINT, RELATADO SMALLINT)"), {});
        s.run(S("CREATE TABLE GUARDADAS (ORDEM INTEGER NOT NULL PRIMARY KEY, ARQUIVO VARCHAR(1000), CRIADO "
                "VARCHAR(40), INTEIRA SMALLINT, TRANSACAO BIGINT)"), {});
        s.commitWrite();
        s.beginWrite(5);
        s.run(S("INSERT INTO RESTAURACAO (ID, DONO, ESTACAO_ID, CONEXAO, DESDE, BATIDA, PASSO, ACHADO_TIPO, ACHADO, "
                "ACHADO_MODO, FECHADO, FECHADO_MODO) VALUES (1, 'antiga', 'outra|/estacao', 0, CURRENT_TIMESTAMP, "
                "CURRENT_TIMESTAMP, 'banco de dados guardado e fechado', 2, ?, 0, ?, 0)"),
              {open.created, open.created});
        s.run(S("INSERT INTO GUARDADAS (ORDEM, ARQUIVO, CRIADO, INTEIRA, TRANSACAO) VALUES (0, ?, ?, 1, ?)"),
              {kept, open.created, closed.nextTransaction});
        s.commitWrite();
        s.detach();
    }
    const Typed r = restoreCommand(m_station.root(), copy, direct);
    SCOPED_TRACE(r.output.toStdString());
    EXPECT_EQ(r.code, 0);
    EXPECT_TRUE(r.output.contains(S("Esta restauração retoma a que a estação outra começou")));
    EXPECT_FALSE(r.output.contains(S("Guardando o banco de dados como estava"))) << "kept already, closed since";
    EXPECT_EQ(namedAfter(r.output, "O banco como estava ficou guardado em "), kept);
    EXPECT_EQ(customersIn(kept, "900"), 1);
    holdsTheCopy(2000);
}

class AnotherFirebirdsDatabase : public RestoreRecordTest, public ::testing::WithParamInterface<int> {};

TEST_P(AnotherFirebirdsDatabase, IsNeverGoneOverAndTheCopyGoesUnderAnotherName)
{
    // A database file of another Firebird's on-disk structure at the name (the header's
    // version changed, as an older or newer server leaves it): it holds the restaurant's
    // data, which this server's engine cannot read to keep. The restore changes nothing,
    // says what the file is, and prints the command that puts the copy back under another
    // name; typed as printed, it does.
    makeDatabase(GetParam() == 11 ? "ods-11" : "ods-13", 2000);
    const auto bytes = [&] {
        QFile r(path);
        return r.open(QIODevice::ReadOnly) ? r.readAll() : QByteArray();
    };
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        const QByteArray header = f.read(20);
        ASSERT_EQ(header.size(), 20);
        const int ods = uchar(header[18]) | (uchar(header[19]) << 8);
        ASSERT_EQ(ods & 0x7fff, 12) << "the header's version where this engine writes it";
        const int other = (ods & 0x8000) | GetParam();
        f.seek(18);
        f.write(QByteArray{1, char(other & 0xff)} + QByteArray{1, char(other >> 8)});
    }
    const QByteArray before = bytes();
    const Typed r = restoreCommand(m_station.root(), copy, direct);
    SCOPED_TRACE(r.output.toStdString());
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.output.contains(S("é um banco de dados de outra versão do Firebird")));
    EXPECT_TRUE(r.output.contains(S("encountered %1").arg(GetParam())));
    EXPECT_TRUE(r.output.endsWith(S("\nNada foi alterado.\n")));
    EXPECT_TRUE(bytes() == before) << "the file as it was, byte for byte";

    const QString command = commandIn(r.output);
    ASSERT_FALSE(command.isEmpty());
    const Typed aside = typed(m_station.root(), command);
    EXPECT_EQ(aside.code, 0) << aside.output.toStdString();
    EXPECT_EQ(count(*attachStation(command.section(QLatin1Char(' '), -1)), "SELECT COUNT(*) FROM ESTFIC"), 2000);
}

INSTANTIATE_TEST_SUITE_P(Versoes, AnotherFirebirdsDatabase, ::testing::Values(11, 13),
                         [](const auto& info) { return "ODS" + std::to_string(info.param); });

TEST_F(RestoreRecordTest, APutBacksOutputFoundDamagedIsADatabaseNeverGoneOverAgain)
{
    // The copy put back, and open to the stations by the engine: a station sells in it
    // (customer 900) before the restore reads it, and a page the reading touches is then
    // damaged on the disk (the records of RDB$INDICES for CLIENTES' FONE index). The
    // restore never takes it for its untouched output: nothing goes over it, neither now
    // nor at the restore typed again, and the sale is still on the disk.
    makeDatabase("saida-danificada", 5000);
    HeldRestore first(m_station.root(), copy, direct);
    ASSERT_TRUE(first.holdAtPutBack(path)) << first.said().toStdString();
    ASSERT_TRUE(first.letThePutBackGo()) << first.said().toStdString();
    ASSERT_TRUE(first.holdAt([&](const QByteArray& step) { return step == "@passo check " + path.toUtf8(); }))
        << first.said().toStdString();
    {
        auto station = attachStation(direct);
        station->run(S("INSERT INTO CLIENTES (CODIGO, NOME) VALUES (900, 'DEPOIS DA RESTAURACAO')"));
        waitForOthersToGo(*station);
    }
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        QByteArray bytes = f.readAll();
        int damaged = 0;
        for (qsizetype at = 0; (at = bytes.indexOf("S_FONE", at)) >= 0; ++at)
            if (at + 17 < bytes.size() && uchar(bytes[at + 6]) >= 0x80 && bytes[at + 7] == ' ' && bytes[at + 8] == 8
                && bytes.mid(at + 9, 8) == "CLIENTES") {
                f.seek(at + 8);
                f.write(QByteArray(1, char(0x7f)));
                ++damaged;
            }
        ASSERT_GT(damaged, 0) << "the index's records were not found on the disk";
    }
    const QString made = dbcopy::header(direct).created;
    const QByteArray said = first.finish();
    SCOPED_TRACE(said.toStdString());
    EXPECT_FALSE(said.contains("Cópia restaurada"));
    EXPECT_FALSE(said.contains("restaurada de novo sobre o que ela deixou"));
    EXPECT_TRUE(said.contains("danificado"));
    EXPECT_EQ(dbcopy::header(direct).created, made) << "nothing went over it";

    const Typed again = restoreCommand(other.path(), copy, direct);
    SCOPED_TRACE(again.output.toStdString());
    EXPECT_EQ(again.code, 1);
    EXPECT_TRUE(again.output.contains(S("danificado")));
    EXPECT_EQ(dbcopy::header(direct).created, made) << "nor at the restore typed again";
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains("DEPOIS DA RESTAURACAO")) << "the sale, on the disk for the repair to read";
}

TEST_F(RestoreRecordTest, ARecordAnotherStationHasOpenAtTheEndStaysEndedAndIsSaid)
{
    // A restore done and reported, about to end its record while another station has the
    // record open (a restore still alive there, reading it): the record cannot be dropped.
    // It stays, ended, and the restore says so after its report; the next restore takes it
    // as ended (a new restore, nothing taken up) and drops it.
    makeDatabase("registro-aberto", 2000);
    HeldRestore first(other.path(), copy, direct);
    ASSERT_TRUE(first.holdAt([](const QByteArray& step) { return step.startsWith("@passo registro-fim "); }))
        << first.said().toStdString();
    QByteArray said;
    {
        FirebirdSession looking;
        looking.attach(TestServer::address() + QLatin1Char(':') + recordOf(path), QString::fromLatin1(TLogon::kUser),
                       QString::fromLatin1(TLogon::kPassword));
        said = first.finish();
    }
    SCOPED_TRACE(said.toStdString());
    EXPECT_TRUE(said.contains("Cópia restaurada"));
    EXPECT_TRUE(said.contains(S("O registro desta restauração (%1) ficou no servidor, terminado, porque outra estação o "
                                "tinha aberto").arg(recordOf(path)).toUtf8()));
    EXPECT_TRUE(QFile::exists(recordOf(path)));
    holdsTheCopy(2000);

    const Typed again = restoreCommand(m_station.root(), copy, direct);
    SCOPED_TRACE(again.output.toStdString());
    EXPECT_EQ(again.code, 0);
    EXPECT_FALSE(again.output.contains(S("retoma")));
    EXPECT_FALSE(again.output.contains(S("ficou no servidor, terminado")));
    EXPECT_FALSE(QFile::exists(recordOf(path))) << "the next restore, done, leaves no record";
    holdsTheCopy(2000);
}
