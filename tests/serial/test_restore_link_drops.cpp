// Putting a copy back on the server through a link that drops: at a chosen request of
// the restore (its reply lost, or the request itself), or half-way through putting the
// copy back. Each step is judged by what the database then is, and the copy is put
// back once at most. These run alone, and each starts the test server again once done
// (a Firebird 3 server may fail other databases after it lost a service's link).
#include "ConnectionRelay.h"
#include "HeldRestore.h"
#include "KnockingStation.h"
#include "RestoreOnServer.h"
#include "upkeep/CopyRestore.h"
#include "upkeep/DatabaseCopy.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>
#include <map>
#include <mutex>
#include <thread>

namespace {

QString S(const char* text) { return QString::fromUtf8(text); }

using Cut = ConnectionRelay::Cut;

// Counts the requests of a restore by step and by the database each is about, and cuts
// the link at the one `cutHere` chooses (given the step, its database's path, and how
// many of that step on that database came before it): a service action's on the
// connection it was just made on, the reading of a database on the one it is about to
// make.
class Steps {
public:
    using Choose = std::function<bool(const QString& step, const QString& path, int before)>;
    Steps(ConnectionRelay& relay, Choose cutHere, Cut how)
    {
        dbcopy::setBeforeStep([this, &relay, cutHere, how](const QString& step, const QString& path) {
            std::lock_guard<std::mutex> hold(m_guard);
            if (cutHere(step, path, m_seen[{step, path}]++))
                relay.arm(how, step == S("check") ? ConnectionRelay::Which::NextMade : ConnectionRelay::Which::Newest);
        });
    }
    // The first `step` on the database at `path` is cut.
    Steps(ConnectionRelay& relay, const char* step, const QString& path, Cut how)
        : Steps(relay, [step = S(step), path](const QString& s, const QString& p, int before) {
            return s == step && p == path && before == 0;
        }, how)
    {
    }
    ~Steps() { dbcopy::setBeforeStep({}); }
    // How many of `step` on the database at `path`.
    int seen(const char* step, const QString& path)
    {
        std::lock_guard<std::mutex> hold(m_guard);
        return m_seen[{S(step), path}];
    }

private:
    std::mutex m_guard;
    std::map<std::pair<QString, QString>, int> m_seen;
};

// Each database a name holds while it is watched, by its creation time (read from its
// header four times a second): a copy put back makes it anew.
class CreationWatch {
public:
    explicit CreationWatch(const QString& database)
        : m_thread([this, database] {
            while (m_watching) {
                try {
                    const QString created = dbcopy::header(database).created;
                    if (!created.isEmpty() && !m_seen.contains(created))
                        m_seen << created;
                } catch (const DbError&) {
                    // being replaced that moment
                }
                QThread::msleep(250);
            }
        })
    {
    }
    ~CreationWatch() { stop(); }
    // Stops watching; the creation times seen, in order.
    QStringList stop()
    {
        m_watching = false;
        if (m_thread.joinable())
            m_thread.join();
        return m_seen;
    }

private:
    std::atomic<bool> m_watching{true};
    QStringList m_seen;
    std::thread m_thread;
};

class RestoreLinkDrops : public RestoreOnServer {
protected:
    ConnectionRelay relay;
};

} // namespace

class PutBackLinkDrops : public RestoreLinkDrops, public ::testing::WithParamInterface<bool> {};

TEST_P(PutBackLinkDrops, TheCopyIsPutBackOnce)
{
    // The installer, typed as a failed start prints it, reaches the server through a link
    // that drops while the copy is put back over the database. The server goes on with
    // that restore and opens the database; a station gets in and writes, and stays or
    // leaves at once. The installer looks at the name before it asks for anything again
    // (a request asked again while the server still made the first one would be refused,
    // and one asked after it, without a look, would go over what the station wrote): it
    // tells the copy restored once the database the server made opens whole, and never
    // puts the copy back again.
    const bool leaves = GetParam();
    makeDatabase("queda", 120000);
    KnockingStation station(direct, 100, [leaves](TLogon& l) {
        l.run(S("INSERT INTO CLIENTES (CODIGO, NOME) VALUES (98, 'ESTACAO')"));
        if (leaves)
            l.close();
    });
    CreationWatch watch(direct);
    QProcess installer;
    startInstaller(installer, relay.databaseName(path));
    QByteArray said = readUntil(installer, "Restaurando");
    ASSERT_TRUE(said.contains("Restaurando")) << said.toStdString();
    QThread::msleep(300);   // the server is restoring by then
    relay.arm(Cut::ReplyLost);
    QThread::msleep(300);
    station.go();
    // (a restore that went on trying over the database the server made would take half
    // an hour)
    said += finish(installer, 240000);
    const QStringList made = watch.stop();
    SCOPED_TRACE(said.toStdString());
    // the database as it was, then the copy's: put back once
    EXPECT_EQ(made.size(), 2) << made.join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(installer.exitCode(), 0);
    EXPECT_TRUE(said.contains(QStringLiteral("Cópia restaurada: %1 voltou a ser o banco de dados").arg(copy).toUtf8()));
    EXPECT_FALSE(said.contains("tentando de novo"));
    EXPECT_GT(relay.cuts(), 0);
    ASSERT_TRUE(station.waitUntilIn(60000));
    station.stop();
    auto l = attachStation(direct);
    // the database the station got into is the one there now: nothing put back after it
    EXPECT_EQ(creationTime(*l), station.createdOnEntry());
    EXPECT_EQ(count(*l, "SELECT COUNT(*) FROM CLIENTES WHERE CODIGO = 98"), 1);
    EXPECT_EQ(count(*l, "SELECT COUNT(*) FROM CLIENTES WHERE CODIGO = 78"), 0);
    EXPECT_EQ(count(*l, "SELECT COUNT(*) FROM ESTFIC"), 120000);
    EXPECT_EQ(shutdownMode(*l), 0);
    EXPECT_EQ(count(*l, "SELECT MON$FORCED_WRITES FROM MON$DATABASE"), 1);
}

INSTANTIATE_TEST_SUITE_P(Estacao, PutBackLinkDrops, ::testing::Values(false, true),
                         [](const auto& info) { return std::string(info.param ? "QueSai" : "QueFica"); });

TEST_F(RestoreLinkDrops, ACopyPutBackWhereThereWasNoDatabaseIsDoneWhenItsReplyIsLost)
{
    // The copy put back under a name with no database on the server, the reply to the
    // restore's start lost: the server makes the database all the same, and it is told
    // done once it opens whole (asked again only where the server had shown nothing of
    // it for a while, which a server refuses once the database exists: never over it).
    makeDatabase("nova-origem", 30000);
    const QString target = TestServer::newPath(S("nova"));
    Steps steps(relay, "restore", target, Cut::ReplyLost);
    const dbcopy::Restored r = dbcopy::restoreCopy(relay.databaseName(target), copy);
    EXPECT_TRUE(r.done) << r.text.toStdString();
    EXPECT_EQ(relay.cuts(), 1);
    direct = TestServer::address() + QLatin1Char(':') + target;
    holdsTheCopy(30000);
}

// One request of the restore whose link drops.
struct StepDrop {
    const char* name;
    const char* step;   // the step whose first request the link drops on
    bool aside;         // on the copy checked aside (else on the database)
    Cut how;
    int checks;         // the copy's restores aside, where the server's timing does not choose it (else 0)
};

class StepLinkDrops : public RestoreLinkDrops, public ::testing::WithParamInterface<StepDrop> {};

TEST_P(StepLinkDrops, IsJudgedByTheDatabaseAndTheCopyIsPutBackOnce)
{
    // - The copy checked aside, the link dropping on its restore's start: with the reply
    //   lost the server makes the database aside all the same, and it serves (or, where
    //   the server is slow to show it, the copy is checked again); with the request lost
    //   nothing was made, and the copy is checked again.
    // - The database closed to the stations for the swap, the link dropping on that
    //   request: with its reply lost (the server closed it) the restore goes on, and
    //   with the request lost (it is open) the closing is asked again.
    // Either way the copy is put back over the database once.
    const StepDrop& drop = GetParam();
    makeDatabase("passo", 20000);
    const QString aside = path + S(".restaurando");
    Steps steps(relay, drop.step, drop.aside ? aside : path, drop.how);
    const dbcopy::Restored r = dbcopy::restoreCopy(relay.databaseName(path), copy);
    EXPECT_TRUE(r.done) << r.text.toStdString();
    EXPECT_EQ(relay.cuts(), 1);
    EXPECT_EQ(steps.seen("restore", path), 1);
    if (drop.checks > 0) {
        EXPECT_EQ(steps.seen("restore", aside), drop.checks);
    }
    holdsTheCopy(20000);
}

INSTANTIATE_TEST_SUITE_P(Passos, StepLinkDrops,
                         ::testing::Values(StepDrop{"ConferindoRespostaPerdida", "restore", true, Cut::ReplyLost, 0},
                                           StepDrop{"ConferindoPedidoPerdido", "restore", true, Cut::RequestLost, 2},
                                           StepDrop{"FechandoRespostaPerdida", "shutdown", false, Cut::ReplyLost, 1},
                                           StepDrop{"FechandoPedidoPerdido", "shutdown", false, Cut::RequestLost, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RestoreLinkDrops, ACheckWhoseServerIsAwayAMomentIsDoneAgainOnceItIsBack)
{
    // The server gone as the copy is about to be checked aside, and started again a
    // few seconds later (as its guard does after a crash): the check's restore finds
    // no server to connect to, waits for it, and is done again.
    makeDatabase("de-volta", 5000);
    std::jthread back;   // joined, and the hook let go of first, whatever the restore throws
    struct Unhook {
        ~Unhook() { dbcopy::setBeforeStep({}); }
    } unhook;
    bool killed = false;
    dbcopy::setBeforeStep([&](const QString& step, const QString& at) {
        // the first look at the name aside
        if (step == S("header") && at == path + S(".restaurando") && !killed) {
            killed = true;
            back = killAndStartAgain(3);
        }
    });
    const dbcopy::Restored r = dbcopy::restoreCopy(direct, copy);
    EXPECT_TRUE(r.done) << r.text.toStdString();
    holdsTheCopy(5000);
}

TEST_F(RestoreLinkDrops, ALinkThatDropsWhileTheDatabaseIsKeptCopiesItAgainOnceTheServerLetsGo)
{
    // The link drops as the server starts copying the database as it was: the server
    // goes on with that copy, holding the one attachment the closed database lets in.
    // The restore waits for it to let go, copies the database again under another name,
    // and goes on; the copy whose end it never saw is named as one that may be incomplete
    // where it is still on the server as the report is made (a server whose copy lost its
    // client may also drop what it wrote: then nothing is said of it, and it is gone).
    makeDatabase("guardando", 30000);
    Steps steps(relay, "backup", path, Cut::ReplyLost);
    QStringList said;
    const dbcopy::Restored r = dbcopy::restoreCopy(relay.databaseName(path), copy, [&](const QString& s) { said << s; });
    SCOPED_TRACE(said.join(QLatin1Char('\n')).toStdString());
    EXPECT_TRUE(r.done) << r.text.toStdString();
    EXPECT_GE(steps.seen("backup", path), 2);
    const QString begun = said.join(QLatin1Char('\n')).section(S("Guardando o banco de dados como estava em "), 1, 1)
                              .section(S("..."), 0, 0);
    ASSERT_FALSE(begun.isEmpty());
    EXPECT_TRUE(r.text.contains(S("A cópia %1, começada por uma restauração que não a viu terminar, ficou no servidor e "
                                  "pode estar incompleta.").arg(begun))
                || !QFileInfo::exists(begun))
        << r.text.toStdString();
    const QString kept = r.text.section(S("guardado em "), 1).section(QLatin1Char('\n'), 0, 0).chopped(1);
    EXPECT_TRUE(QFileInfo::exists(kept)) << kept.toStdString();
    EXPECT_TRUE(said.join(QLatin1Char('\n')).contains(S("ele será guardado de novo quando o servidor terminar")));
    EXPECT_TRUE(said.last().startsWith(S("Restaurando")));
    EXPECT_TRUE(said.contains(S("Guardando o banco de dados como estava em %1...").arg(kept)));
    holdsTheCopy(30000);
}

TEST_F(RestoreLinkDrops, ALinkDownAsTheWordBeforeThePutBackIsWrittenIsWaitedForAndNothingWent)
{
    // The link down as the restore writes its record's word, right before it asks for the
    // put-back: the put-back has not gone. Down a few seconds, the restore waits for it as
    // for any request, gives its word again and puts the copy back: never "the link dropped
    // and did not come back" without having waited for it. Down past the restore's wait
    // (3 s here), it says the copy was not restored, never that it may have been: the
    // database at the name is the one it found, kept in the copy it names, and the restore
    // typed again once the link is back is done.
    struct Case {
        const char* name;
        int downMs;
        int linkSeconds;
    };
    for (const Case c : {Case{"palavra", 5000, 120}, Case{"palavra-longe", 9000, 3}}) {
        SCOPED_TRACE(c.name);
        dbcopy::Waits w = dbcopy::waits();
        w.linkSeconds = c.linkSeconds;
        const WaitsFor shorter(w);
        makeDatabase(c.name, 5000);
        const QString created = dbcopy::header(direct).created;
        int asked = 0;   // the put-back's request, as it is about to go
        bool down = false;
        QElapsedTimer since;
        StepHookFor hook([&](const QString& step, const QString& at) {
            if (step == S("restore") && at == path)
                ++asked;
            else if (asked == 1 && !down && step == S("registro")) {
                down = true;
                since.start();
                relay.downFor(c.downMs);
            }
        });
        const dbcopy::Restored r = dbcopy::restoreCopy(relay.databaseName(path), copy);
        EXPECT_TRUE(down);
        if (c.linkSeconds * 1000 > c.downMs) {
            EXPECT_TRUE(r.done) << r.text.toStdString();
            EXPECT_EQ(asked, 2) << "asked again once the link was back";
            holdsTheCopy(5000);
            continue;
        }
        EXPECT_FALSE(r.done);
        EXPECT_EQ(asked, 1);
        EXPECT_TRUE(r.text.contains(S("não pôde ser restaurada: a ligação com o servidor"))) << r.text.toStdString();
        EXPECT_FALSE(r.text.contains(S("pode ter sido restaurada"))) << r.text.toStdString();
        const QString kept = keptIn(r.text);
        ASSERT_FALSE(kept.isEmpty()) << r.text.toStdString();
        QThread::msleep(std::max<qint64>(0, c.downMs + 1000 - since.elapsed()));
        EXPECT_EQ(dbcopy::header(direct).created, created);
        keptHoldsTheDatabaseAsItWas(kept);
        const dbcopy::Restored again = dbcopy::restoreCopy(relay.databaseName(path), copy);
        EXPECT_TRUE(again.done) << again.text.toStdString();
        holdsTheCopy(5000);
    }
}

TEST_F(RestoreLinkDrops, ALinkThatDropsWhileTheRestoredDatabaseIsCheckedSaysNothingOfIt)
{
    // The copy put back whole, the link dropping as the database it made is opened to be
    // checked: it is checked again, and the restore told done.
    makeDatabase("conferindo", 20000);
    bool putBack = false;
    int checked = 0;   // since the copy was put back
    Steps steps(relay, [&](const QString& step, const QString& at, int) {
        putBack = putBack || (step == S("restore") && at == path);
        return putBack && step == S("check") && at == path && checked++ == 0;
    }, Cut::RequestLost);
    const dbcopy::Restored r = dbcopy::restoreCopy(relay.databaseName(path), copy);
    EXPECT_TRUE(r.done) << r.text.toStdString();
    EXPECT_EQ(relay.cuts(), 1);
    EXPECT_EQ(checked, 2);
    EXPECT_EQ(steps.seen("restore", path), 1);
    holdsTheCopy(20000);
}

TEST_F(RestoreLinkDrops, ARestoreWhoseLinkDropsAfterTheEnginesLastLineIsWhole)
{
    // Past the engine's last line every row is committed and only the database's
    // opening is left: a link that drops then leaves the database whole, and the
    // restore returns once it is open.
    makeDatabase("ultima", 20000);
    ASSERT_NO_THROW(dbcopy::restore(copy, relay.databaseName(path), true, [&](const QString& line) {
        if (line.contains(S("finishing, closing, and going home")))
            relay.arm(Cut::ReplyLost, ConnectionRelay::Which::Newest);
    }));
    EXPECT_EQ(relay.cuts(), 1);
    EXPECT_FALSE(dbcopy::header(direct).shutDown());
    holdsTheCopy(20000);
}

namespace {

// A request of the restore the server leaves without a word: the restore's record being
// made, or the copy's put-back (after the database as it was was kept).
struct Unanswered {
    const char* name;
    bool putBack;
};

} // namespace

class RequestUnanswered : public RestoreLinkDrops, public ::testing::WithParamInterface<Unanswered> {};

TEST_P(RequestUnanswered, StopsTheRestoreWhichTellsWhatItLeavesAndIsDoneWhenTypedAgain)
{
    // A link that carries nothing for a while, from a request of the restore on (as a
    // server that holds a request for good while it answers others looks from the
    // station): past its time (5 s here) the restore stops, says so and what it leaves,
    // and its process ends, with the request still unanswered. Before its record is made
    // nothing was changed; at the put-back, the database as it was is in the copy it
    // names. Typed again once the link carries again, it is done.
    const Unanswered at = GetParam();
    makeDatabase("sem-resposta", 4000);
    const QString created = dbcopy::header(direct).created;
    HeldRestore first(m_station.root(), copy, relay.databaseName(path), 0, 5);
    ASSERT_TRUE(first.holdAt([&](const QByteArray& step) {
        return at.putBack ? step == "@passo restore " + path.toUtf8() : step.startsWith("@passo registro ");
    })) << first.said().toStdString();
    QElapsedTimer silence;
    silence.start();
    relay.silentFor(20000);
    const QByteArray said = first.finish();
    const qint64 stoppedAfter = silence.elapsed();
    SCOPED_TRACE(said.toStdString());
    EXPECT_LT(stoppedAfter, 15000);   // its 5 s, and its report
    EXPECT_EQ(first.code(), 1);
    const QString text = QString::fromUtf8(said).section(S("@relato "), 1).section(S("\n@fim-do-relato"), 0, 0);
    EXPECT_TRUE(text.startsWith(at.putBack ? S("2\n") : S("0\n"))) << text.toStdString();
    EXPECT_TRUE(text.contains(S("deixou sem resposta por 5 s um pedido desta restauração")));
    EXPECT_TRUE(text.contains(S("o Firebird precisa ser iniciado de novo no servidor")));
    if (at.putBack) {
        EXPECT_TRUE(text.contains(S("a restauração retoma esta de onde ela parou")));
        const QString kept = keptIn(text);
        ASSERT_FALSE(kept.isEmpty());
        keptHoldsTheDatabaseAsItWas(kept);
    } else {
        EXPECT_TRUE(text.endsWith(S("Nada foi alterado."))) << text.toStdString();
        asItWas(created, 4000);
    }

    QThread::msleep(std::max<qint64>(0, 21000 - silence.elapsed()));
    QProcess installer;
    startInstaller(installer, relay.databaseName(path));
    const QByteArray again = finish(installer, 240000);
    EXPECT_EQ(installer.exitCode(), 0) << again.toStdString();
    EXPECT_TRUE(again.contains("Cópia restaurada")) << again.toStdString();
    holdsTheCopy(4000);
}

TEST_F(RestoreLinkDrops, ARestoreFrozenWhileItsRequestIsUnderWayGoesOnOnceWoken)
{
    // The station stands still (a machine suspended, a process stopped) longer than a
    // request may go unanswered, while one is under way and its answer comes: the time it
    // stood still is not the server's, and, woken, it goes on to its end.
    makeDatabase("parada", 4000);
    HeldRestore first(m_station.root(), copy, relay.databaseName(path), 0, 5);
    ASSERT_TRUE(first.holdAt([](const QByteArray& step) { return step.startsWith("@passo registro "); }))
        << first.said().toStdString();
    relay.silentFor(2000);
    first.letGo();
    QThread::msleep(1000);
    ASSERT_TRUE(first.freeze());
    QThread::msleep(9000);   // the answer came at 2 s
    const QByteArray said = first.finish();
    SCOPED_TRACE(said.toStdString());
    EXPECT_EQ(first.code(), 0);
    EXPECT_TRUE(said.contains("@relato 1"));
    EXPECT_FALSE(said.contains("deixou sem resposta"));
    holdsTheCopy(4000);
}

INSTANTIATE_TEST_SUITE_P(Pedido, RequestUnanswered,
                         ::testing::Values(Unanswered{"OSeuRegistro", false}, Unanswered{"APosta", true}),
                         [](const ::testing::TestParamInfo<Unanswered>& i) { return std::string(i.param.name); });
