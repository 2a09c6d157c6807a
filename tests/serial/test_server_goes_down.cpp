// The server itself going down while a copy is put back (a crash, a power cut: its
// guard, or a person, starts it again), and stations' programs started while it is put
// back. Whatever the server left at a name the restore works on, the restore acts on
// what the server then says is there: it waits only for the server's own work, puts
// the copy back over what a restore that did not finish left, and tells the copy
// restored only where it is whole, open, and writing each commit through to the disk.
#include "DamagedRecord.h"
#include "HeldRestore.h"
#include "KillNow.h"
#include "KnockingStation.h"
#include "RestoreOnServer.h"
#include "upkeep/CopyRestore.h"

#include <QFile>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>
#include <ibase.h>
#include <iostream>
#include <memory>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace {

// The file as this machine's disk has it (the test server runs here): its number and
// size. A restore over a database makes it anew in its place: a new file, or the same
// one emptied and written again.
struct OnDisk {
    ino_t number = 0;
    qint64 size = 0;
    explicit OnDisk(const QString& file)
    {
        struct stat st {};
        if (::stat(file.toLocal8Bit().constData(), &st) == 0) {
            number = st.st_ino;
            size = qint64(st.st_size);
        }
    }
    bool madeAnew(const OnDisk& before) const { return number != 0 && (number != before.number || size < before.size / 2); }
};

const char kWaiting[] = "Aguardando o servidor terminar";

} // namespace

class ServerGoesDown : public RestoreOnServer {};

TEST_F(ServerGoesDown, AsTheRestoreMakesTheDatabaseTheCopyIsPutBackOnceItIsBack)
{
    // The server dies a moment after the restore made the new database file in the
    // database's place, and is started again: what the dead restore left, that nothing
    // holds and no station can open, has the copy put back over it, and the restore is
    // done.
    makeDatabase("queda-servidor", 60000);
    const OnDisk before(path);
    QProcess installer;
    startInstaller(installer, direct);
    QByteArray said = readUntil(installer, "Restaurando");
    ASSERT_TRUE(said.contains("Restaurando")) << said.toStdString();
    const QDeadlineTimer made(60000);
    while (!OnDisk(path).madeAnew(before) && !made.hasExpired())
        QThread::msleep(1);
    ASSERT_FALSE(made.hasExpired()) << "the restore made no new file: " << (said + installer.readAll()).toStdString();
    {
        std::jthread back = killAndStartAgain(2);
    }
    said += finish(installer);
    SCOPED_TRACE(said.toStdString());
    EXPECT_EQ(installer.exitCode(), 0);
    EXPECT_TRUE(said.contains(S("a cópia é restaurada de novo sobre o que ela deixou").toUtf8()));
    EXPECT_TRUE(said.contains(S("Cópia restaurada: %1 voltou a ser o banco de dados %2.").arg(copy, direct).toUtf8()));
    EXPECT_FALSE(said.contains(kWaiting));
    holdsTheCopy(60000);
    const QString kept = QString::fromUtf8(said).section(S("guardado em "), 1).section(QLatin1Char('\n'), 0, 0).chopped(1);
    EXPECT_TRUE(QFile::exists(kept)) << kept.toStdString();
}

namespace {

// Where the restore that put the copy back stands when the server dies and leaves the
// database unfinished at the name.
struct Unfinished {
    const char* name;
    bool readsIt;   // it goes on and reads what it made (else: killed there with the server)
};

} // namespace

class UnfinishedByADeadServer : public RestoreOnServer, public ::testing::WithParamInterface<Unfinished> {
protected:
    // The database at the name as a server that died making it leaves it when it had not
    // yet written the character sets every attachment needs (seen where it died early in
    // the engine's restore, its pages then written in no order): closed to the stations
    // (single-user, as the engine's restore holds it), and found by an attachment without
    // them. Made here from a whole put-back's output: the server killed, the records of
    // RDB$CHARACTER_SETS taken off their pages on the disk, and the server started again.
    void leaveUnfinished()
    {
        const qint64 relation = count(*attachStation(direct), "SELECT RDB$RELATION_ID FROM RDB$RELATIONS "
                                                              "WHERE RDB$RELATION_NAME = 'RDB$CHARACTER_SETS'");
        ASSERT_EQ(gfix({S("-shut"), S("single"), S("-force"), S("0")}), 0);
        {
            std::jthread back = killAndStartAgain(1);
            ASSERT_GT(emptyRelationPages(path, int(relation)), 0) << "no page of RDB$CHARACTER_SETS found";
        }
        try {
            dbcopy::madeFrom(direct);
            FAIL() << "the database still reads";
        } catch (const DbError& e) {
            ASSERT_TRUE(e.hasCode(isc_charset_not_found)) << e.message().toStdString();
        }
    }
};

TEST_P(UnfinishedByADeadServer, HasTheCopyPutBackOverItAndTheDatabaseAsItWasStaysKept)
{
    // A database the server died making, that no station ever opened, holds nothing but
    // part of the copy: the restore that reads it so, the one that made it or the one
    // typed again after it, notes it as a put-back's output, and the copy goes over it
    // at once, never refused for want of keeping it (the engine cannot copy it) nor
    // waited out as a moment's condition. The database as it was stays in the copy the
    // first restore kept, which the report names.
    const Unfinished unfinished = GetParam();
    makeDatabase("inacabado", 20000);
    QByteArray said;
    {
        HeldRestore first(m_station.root(), copy, direct);
        ASSERT_TRUE(first.holdAtPutBack(path) && first.letThePutBackGo()) << first.said().toStdString();
        const QByteArray reading = "@passo check " + path.toUtf8();
        ASSERT_TRUE(first.holdAt([&](const QByteArray& step) { return step == reading; })) << first.said().toStdString();
        leaveUnfinished();
        if (HasFatalFailure())
            return;
        if (unfinished.readsIt) {
            said = first.finish();
            EXPECT_TRUE(said.contains(S("a cópia é restaurada de novo sobre o que ela deixou").toUtf8()));
        } else {
            first.kill();
        }
    }
    if (!unfinished.readsIt) {
        QProcess installer;
        startInstaller(installer, direct);
        said = finish(installer);
        EXPECT_EQ(installer.exitCode(), 0);
    }
    SCOPED_TRACE(said.toStdString());
    EXPECT_TRUE(said.contains(S("Cópia restaurada: %1 voltou a ser o banco de dados %2.").arg(copy, direct).toUtf8()));
    EXPECT_FALSE(said.contains("recusou um pedido"));
    holdsTheCopy(20000);
    keptHoldsTheDatabaseAsItWas(keptIn(QString::fromUtf8(said)));
}

INSTANTIATE_TEST_SUITE_P(Inacabado, UnfinishedByADeadServer,
                         ::testing::Values(Unfinished{"LidoPelaRestauracao", true},
                                           Unfinished{"DeixadoComEla", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ServerGoesDown, ARestoreTypedAgainThatCannotLookSaysTheOneItTakesUpMayHaveLeftTheDatabaseClosed)
{
    // A restore killed as it kept the database leaves it closed to the stations; the one
    // typed again takes its record up, and the server goes down at its first look at the
    // database and stays down: it changed nothing, and says that the database may have
    // been left closed and what to do, which then works.
    makeDatabase("fechado-sem-servidor", 5000);
    {
        HeldRestore first(m_station.root(), copy, direct);
        const QByteArray keeping = "@passo backup " + path.toUtf8();
        ASSERT_TRUE(first.holdAt([&](const QByteArray& step) { return step == keeping; })) << first.said().toStdString();
        first.kill();
    }
    ASSERT_TRUE(dbcopy::header(direct).shutDown());
    bool taken = false, killed = false;
    RestoreSaid said;
    {
        dbcopy::Waits w = WaitsFor::conditions(3);
        w.linkSeconds = 3;
        const WaitsFor waits(w);
        const StepHookFor hook([&](const QString& step, const QString& at) {
            taken = taken || step == S("registro");
            if (taken && !killed && step == S("header") && at == path)
                killed = TestServer::command("kill");
        });
        said = restoring(direct, copy);
    }
    ASSERT_TRUE(TestServer::command("start"));
    SCOPED_TRACE(said.text.toStdString());
    ASSERT_TRUE(killed);
    EXPECT_FALSE(said.done);
    EXPECT_TRUE(said.text.contains(S("Nada foi alterado")));
    EXPECT_TRUE(said.text.contains(S("pode ter ficado fechado às estações")));
    EXPECT_TRUE(said.text.contains(S("restaure a cópia de novo")));
    const RestoreSaid again = restoring(direct, copy);
    SCOPED_TRACE(again.text.toStdString());
    EXPECT_TRUE(again.done);
    holdsTheCopy(5000);
    keptHoldsTheDatabaseAsItWas(keptIn(again.text));
}

TEST_F(ServerGoesDown, AsTheCopyIsCheckedItIsCheckedAgainWithoutWaitingForIt)
{
    // The server dies as it makes the copy's check aside, and is started again: the file
    // aside, that nothing holds, is replaced at once, without waiting for a restore the
    // server is not running.
    makeDatabase("queda-conferindo", 60000);
    QProcess installer;
    startInstaller(installer, direct);
    QByteArray said = readUntil(installer, "Conferindo");
    ASSERT_TRUE(said.contains("Conferindo")) << said.toStdString();
    const QString aside = path + S(".restaurando");
    const QDeadlineTimer made(60000);
    while (!QFile::exists(aside) && !made.hasExpired())
        QThread::msleep(1);
    ASSERT_FALSE(made.hasExpired()) << "the check made no file aside";
    {
        std::jthread back = killAndStartAgain(2);
    }
    said += finish(installer);
    SCOPED_TRACE(said.toStdString());
    EXPECT_EQ(installer.exitCode(), 0);
    EXPECT_FALSE(said.contains(kWaiting));
    holdsTheCopy(60000);
    EXPECT_FALSE(QFile::exists(aside));
}

namespace {

// What a dead server may leave at a name a restore works on.
struct Left {
    const char* name;
    bool aside;       // at the copy's check aside (else at the database)
    bool deadServer;  // what a restore the server was making when it died left (else a file of zeros: no header)
};

} // namespace

class LeftByADeadServer : public RestoreOnServer, public ::testing::WithParamInterface<Left> {};

TEST_P(LeftByADeadServer, IsReplacedByTheRestoreTypedAgain)
{
    // A file nothing holds and nothing opens (a restore the server was making when it
    // died with the installer that asked for it, its header open or closed; or no header
    // at all), at the database's name or aside: stations are refused it, and the restore
    // typed again puts the copy back over it, with no wait for a server that is not
    // working on it. At the database's name the record of the restore that died says the
    // database as it was is kept, and where.
    const Left left = GetParam();
    // (a busy machine may let the engine finish the put-back between the new file's coming
    // and the kill: the name then holds the copy whole, open as the engine's restore leaves
    // it, and no file a dead server left half made; the case is made again on a new
    // database, twice at most)
    bool finished = false;
    for (int tries = 1; tries <= 3; ++tries) {
        makeDatabase("deixado", 20000);
        const QString at = left.aside ? path + S(".restaurando") : path;
        if (left.deadServer) {
            const OnDisk before(at);
            QProcess first;
            startInstaller(first, direct);
            const QByteArray said = readUntil(first, left.aside ? "Conferindo" : "Restaurando");
            const QDeadlineTimer made(60000);
            while (!OnDisk(at).madeAnew(before) && !made.hasExpired())
                QThread::msleep(1);
            ASSERT_FALSE(made.hasExpired()) << "no new file at " << at.toStdString() << ": " << said.toStdString();
            killNow(first);
            {
                std::jthread back = killAndStartAgain(1);
            }
            first.waitForFinished();
        } else {
            if (!left.aside)
                dbcopy::drop(direct);
            QFile zeros(at);
            ASSERT_TRUE(zeros.open(QIODevice::WriteOnly));
            zeros.write(QByteArray(100000, '\0'));
        }
        ASSERT_TRUE(QFile::exists(at));
        try {
            finished = left.deadServer && !left.aside && !dbcopy::header(direct).shutDown();
        } catch (const DbError&) {
            finished = false;   // (no header the engine reads: no database it finished)
        }
        if (!finished)
            break;
        std::cout << "(o Firebird terminou a restauração antes de morrer: o caso é feito de novo)" << std::endl;
    }
    if (!left.aside) {
        TLogon station;
        EXPECT_FALSE(station.connectTo(direct))
            << "a station got into what the dead server left"
            << (finished ? " (the engine had finished the put-back each of three times: the case was not made)" : "");
    }
    QProcess installer;
    startInstaller(installer, direct);
    const QByteArray said = finish(installer);
    SCOPED_TRACE(said.toStdString());
    EXPECT_EQ(installer.exitCode(), 0);
    EXPECT_TRUE(said.contains(S("Cópia restaurada: %1 voltou a ser o banco de dados %2.").arg(copy, direct).toUtf8()));
    EXPECT_FALSE(said.contains(kWaiting));
    holdsTheCopy(20000);
    EXPECT_FALSE(QFile::exists(path + S(".restaurando")));
    if (left.deadServer && !left.aside)
        keptHoldsTheDatabaseAsItWas(keptIn(QString::fromUtf8(said)));
}

INSTANTIATE_TEST_SUITE_P(Deixados, LeftByADeadServer,
                         ::testing::Values(Left{"BancoDeixadoPeloServidor", false, true}, Left{"BancoSemCabecalho", false, false},
                                           Left{"ConferenciaDeixadaPeloServidor", true, true},
                                           Left{"ConferenciaSemCabecalho", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

class StationsStartedDuringTheRestore : public RestoreOnServer {};

TEST_F(StationsStartedDuringTheRestore, TheCopyToldRestoredWritesEachCommitThroughToTheDisk)
{
    // Six stations' programs started from "Restaurando" on, each trying again every tenth
    // of a second, as a restaurant opening for the day does. The engine's restore makes
    // the database with forced writes off and turns them on, with the database's
    // opening, in its very last step; a station knocking at that instant makes that step
    // fail, and the restore opens the database itself. Either way the copy told restored
    // writes each commit to the disk before it is told done, as it did before. (Put back
    // a few times, until the stations did make that step fail once.)
    makeDatabase("gravando", 20000);
    std::atomic<int> writesTurnedOn{0};
    dbcopy::setBeforeStep([&](const QString& step, const QString& at) {
        if (step == S("writes") && at == path)
            ++writesTurnedOn;
    });
    struct Unhook {
        ~Unhook() { dbcopy::setBeforeStep({}); }
    } unhook;
    for (int round = 1; round <= 5 && writesTurnedOn == 0; ++round) {
        SCOPED_TRACE(round);
        std::vector<std::unique_ptr<KnockingStation>> stations;
        for (int i = 0; i < 6; ++i)
            stations.push_back(std::make_unique<KnockingStation>(direct, 100));
        const dbcopy::Restored r = dbcopy::restoreCopy(direct, copy, [&](const QString& step) {
            if (step.startsWith(S("Restaurando")))
                for (auto& s : stations)
                    s->go();
        });
        EXPECT_TRUE(r.done) << r.text.toStdString();
        stations.clear();   // they leave
        holdsTheCopy(20000);
        attachStation(direct)->run(S("INSERT INTO CLIENTES (CODIGO, NOME) VALUES (78, 'DEPOIS')"));
    }
    if (writesTurnedOn == 0)
        std::cout << "(no station knocked at the engine's last step in five restores)" << std::endl;
}
