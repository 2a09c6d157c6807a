// What a restore on a server judges of the database's name, under real conditions of
// the server's: its open-file limit met at a step of the restore (for a moment, or to
// the end), and a database its administrator shut down on a small disk of its own that
// fills as the restore keeps it. The copy goes over a database only once a readable copy
// of it was kept by the restore; where it cannot be, nothing is changed; a restore is
// told done only where a reading shows the database it made. (The step hook only says
// when the condition begins.) These run alone, and each starts the test server again
// once done.
#include "RestoreOnServer.h"
#include "ServerLimit.h"
#include "ServerPerson.h"
#include "TypedCommand.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <mutex>
#include <sys/mount.h>
#include <sys/resource.h>
#include <thread>

class RestoreJudgement : public RestoreOnServer {};

namespace {

// A step of the restore at whose first request the server meets its open-file limit.
struct AtTheLimit {
    const char* name;
    const char* step;
    bool aside;        // on the copy checked aside (else on the database)
    int liftAfterMs;   // -1: the limit stays until the restore ends
};

} // namespace

class ServerAtItsFileLimit : public RestoreJudgement, public ::testing::WithParamInterface<AtTheLimit> {};

TEST_P(ServerAtItsFileLimit, NeverLosesTheDatabaseAndTellsWhatIsSo)
{
    // The server at its open-file limit from a step of the restore on (a server with many
    // databases and stations, or a low limit on its service): for a moment, or until the
    // restore ends. Whatever fails, the database is never replaced before a readable
    // copy of it was kept, and what the restore says is so. A moment's limit at a step
    // that acts (closing the database, reading what the copy made to open it) is asked
    // again, and the restore is done: never a database left closed for it.
    //
    // A Firebird 3 server that meets the limit as it takes a connection closes its port
    // for good, and what it was answering waits for ever: a person at the server then
    // starts it again (ServerPerson), and the restore, which waits for the link, goes on.
    // Whatever the restore then says is held to what a restaurant finds: the copy at the
    // name where it says done, the database as it was where it says nothing changed, and
    // the database as it was in the copy it names otherwise.
    const AtTheLimit at = GetParam();
    // a limit that stays is waited out for a few seconds, not half a minute; a server
    // started again is waited for half a minute, not two
    dbcopy::Waits w = at.liftAfterMs < 0 ? WaitsFor::conditions(6) : dbcopy::waits();
    w.linkSeconds = 30;
    const WaitsFor waits(w);
    ServerLimit limit(RLIMIT_NOFILE);
    if (!limit.known())
        GTEST_SKIP() << "the test server's process is not known here";
    makeDatabase("limite", 20000);
    const QString before = dbcopy::header(direct).created;
    const QString where = at.aside ? path + S(".restaurando") : path;
    std::jthread lifting;
    std::once_flag once;
    StepHookFor hook([&](const QString& step, const QString& p) {
        if (step != S(at.step) || p != where)
            return;
        std::call_once(once, [&] {
            limit.tighten(1);
            if (at.liftAfterMs >= 0)
                lifting = std::jthread([&, ms = at.liftAfterMs] {
                    QThread::msleep(ulong(ms));
                    limit.lift();
                });
        });
    });
    QStringList steps;
    ServerPerson person([&] { limit.lift(); });
    const RestoreSaid r = restoring(direct, copy, &steps);
    if (lifting.joinable())
        lifting.join();
    limit.lift();
    person.stop();
    // started again by this test's person, or by any other (the test command's own)
    const bool startedAgain = person.startedAgain() || !limit.sameServer();
    SCOPED_TRACE((steps.join(QLatin1Char('\n')) + QLatin1Char('\n') + r.text).toStdString()
                 + (startedAgain ? "\n(o servidor foi iniciado de novo)" : ""));
    EXPECT_FALSE(r.text.contains(S("Cópia restaurada")) && !r.done);

    const std::string name = at.name;
    if (r.done) {
        holdsTheCopy(20000);
        keptHoldsTheDatabaseAsItWas(keptIn(r.text));
    } else if (r.text.contains(S("\nNada foi alterado."))) {
        EXPECT_EQ(dbcopy::header(direct).created, before);
        asItWas(before, 20000);
    } else if (r.text.contains(S("(recusada, a restauração o abre como estava)"))) {
        // the database as it was, maybe left closed: the restore typed again opens it
        EXPECT_EQ(dbcopy::header(direct).created, before);
        const QString notACopy = QFileInfo(path).absolutePath() + S("/limite-texto.fbk");
        QFile f(notACopy);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("nada");
        f.close();
        EXPECT_TRUE(restoring(direct, notACopy).text.contains(S("Nada foi alterado.")));
        asItWas(before, 20000);
    } else {
        // The copy could not go over it, or may have: the report says where the database
        // as it was is and how to put it back; typed as printed, it does.
        const QString command = r.text.section(S("para voltar a ele:\n"), 1).section(QLatin1Char('\n'), 0, 0);
        ASSERT_TRUE(command.contains(S("--restaurar-copia"))) << r.text.toStdString();
        keptHoldsTheDatabaseAsItWas(keptIn(r.text));
        const Typed back = typed(m_station.root(), command);
        EXPECT_EQ(back.code, 0) << back.output.toStdString();
        auto l = attachStation(direct);
        EXPECT_EQ(count(*l, "SELECT COUNT(*) FROM CLIENTES WHERE CODIGO = 78"), 1);
        EXPECT_EQ(count(*l, "SELECT COUNT(*) FROM ESTFIC"), 20000);
    }
    // What the restore is expected to come to where the server kept answering.
    if (startedAgain)
        return;
    if (at.liftAfterMs >= 0)
        EXPECT_TRUE(r.done) << "a moment's limit is waited out";
    else if (name == "GuardandoAteOFim")
        EXPECT_TRUE(r.text.contains(S("não pôde ser guardado antes da restauração"))) << r.text.toStdString();
    else
        EXPECT_FALSE(r.done);
}

INSTANTIATE_TEST_SUITE_P(Limites, ServerAtItsFileLimit,
                         ::testing::Values(AtTheLimit{"ConferindoUmMomento", "restore", true, 3000},
                                           AtTheLimit{"FechandoUmMomento", "shutdown", false, 1000},
                                           AtTheLimit{"RestaurandoUmMomento", "restore", false, 3000},
                                           AtTheLimit{"LendoOQueRestaurouUmMomento", "check", false, 1000},
                                           AtTheLimit{"GuardandoAteOFim", "backup", false, -1},
                                           AtTheLimit{"RestaurandoAteOFim", "restore", false, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RestoreJudgement, ADatabaseAnAdministratorShutDownIsLeftAsFoundWhenItCannotBeKept)
{
    // The database shut down to every attachment by the server's administrator (to copy
    // its file, say) on a small disk of the server's own, which fills as the restore
    // keeps the database as it was: refused, the database left closed as it was found,
    // and the full disk told.
    TestStation st;
    st.logon().close();
    QTemporaryDir disk(qEnvironmentVariable("SABREL22_TEST_SERVER_DIR") + S("/disco-XXXXXX"));
    ASSERT_TRUE(disk.isValid());
    fillLedger(st.databasePath(), 40000);
    copy = disk.path() + S("-copia.fbk");
    dbcopy::backup(st.databasePath(), copy);
    QFile(copy).setPermissions(QFile(copy).permissions() | QFileDevice::ReadOther);
    const qint64 size = QFileInfo(st.databasePath()).size();
    if (::mount("tmpfs", disk.path().toLocal8Bit().constData(), "tmpfs", 0,
                QByteArray("mode=0777,size=" + QByteArray::number(2 * size + size / 2)).constData()) != 0)
        GTEST_SKIP() << "this machine lets no small disk be mounted for the test (" << std::strerror(errno) << ")";
    struct Unmount {
        QString at;
        ~Unmount() { ::umount2(at.toLocal8Bit().constData(), MNT_DETACH); }
    } unmount{disk.path()};
    path = disk.path() + S("/BANCO.FDB");
    direct = TestServer::address() + QLatin1Char(':') + path;
    ASSERT_TRUE(QFile::copy(st.databasePath(), path));
    QFile(path).setPermissions(QFile(path).permissions() | QFileDevice::ReadOther | QFileDevice::WriteOther);
    attachStation(direct)->run(S("INSERT INTO CLIENTES (CODIGO, NOME) VALUES (78, 'DEPOIS')"));
    ASSERT_EQ(gfix({S("-shut"), S("full"), S("-force"), S("0")}), 0);
    const QString before = dbcopy::header(direct).created;
    const QString filler = disk.path() + S("/enchimento");
    StepHookFor hook([&](const QString& step, const QString& at) {
        if (step != S("backup") || at != path)
            return;
        // the disk filled, as other files of the server grow
        QFile f(filler);
        if (!f.open(QIODevice::WriteOnly))
            return;
        const QByteArray block(1 << 20, '\0');
        while (f.write(block) == block.size()) {
        }
    });
    QStringList steps;
    const RestoreSaid r = restoring(direct, copy, &steps);
    SCOPED_TRACE((steps.join(QLatin1Char('\n')) + QLatin1Char('\n') + r.text).toStdString());
    EXPECT_FALSE(r.done);
    EXPECT_TRUE(r.text.contains(S("falta espaço no disco do servidor %1 para guardar o banco de dados como estava")
                                    .arg(TestServer::address())))
        << r.text.toStdString();
    EXPECT_TRUE(r.text.contains(S("O banco de dados %1 continua fechado às estações, como foi encontrado").arg(direct)));
    EXPECT_TRUE(r.text.endsWith(S("Nada foi alterado."))) << r.text.toStdString();
    const dbcopy::Header now = dbcopy::header(direct);
    EXPECT_TRUE(now.fullShutdown());
    EXPECT_EQ(now.created, before);
    QFile::remove(filler);
    ASSERT_EQ(gfix({S("-online")}), 0);
    EXPECT_EQ(count(*attachStation(direct), "SELECT COUNT(*) FROM CLIENTES WHERE CODIGO = 78"), 1);
}

TEST_F(RestoreJudgement, ARecordThatCouldNotBeEndedIsToldAndTheNextRestoreEndsIt)
{
    // The server gone as the restore, done and told, ends its record, and back only after
    // the restore's wait for it: the report is out, the record stays, and that is said.
    // The restore typed again finds the copy at the name, its own record's, and ends it.
    makeDatabase("sem-fim", 5000);
    dbcopy::Waits w = dbcopy::waits();
    w.linkSeconds = 3;
    const WaitsFor shorter(w);
    std::jthread back;
    StepHookFor hook([&](const QString& step, const QString&) {
        if (step == S("registro-fim") && !back.joinable())
            back = killAndStartAgain(6);
    });
    QStringList steps;
    QString told;
    const dbcopy::Restored r = dbcopy::restoreCopy(direct, copy, [&](const QString& s) { steps << s; },
                                                   [&](const dbcopy::Restored& report) { told = report.text; });
    if (back.joinable())
        back.join();
    SCOPED_TRACE((steps.join(QLatin1Char('\n')) + QLatin1Char('\n') + r.text).toStdString());
    EXPECT_TRUE(r.done);
    EXPECT_EQ(told, r.text) << "the report was out before the record's end was asked";
    EXPECT_TRUE(steps.last().startsWith(S("O registro desta restauração (%1) não pôde ser apagado do servidor: ")
                                            .arg(QFileInfo(path).absolutePath() + QLatin1Char('/')
                                                 + QFileInfo(path).completeBaseName() + S("-restauracao.fdb"))));
    EXPECT_TRUE(steps.last().endsWith(S("a próxima deste banco de dados começa de novo e, ao terminar, o apaga.")));
    holdsTheCopy(5000);

    dbcopy::setBeforeStep({});
    const RestoreSaid again = restoring(direct, copy);
    EXPECT_TRUE(again.done) << again.text.toStdString();
    EXPECT_TRUE(again.text.contains(S("O banco como estava ficou guardado em "))) << again.text.toStdString();
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(path).absolutePath() + QLatin1Char('/') + QFileInfo(path).completeBaseName()
                                   + S("-restauracao.fdb")));
}

TEST_F(RestoreJudgement, AServerThatGoesDownAtTheFirstRequestIsWaitedForAndTheRestoreIsDone)
{
    // The server killed as the restore makes its very first request, the connection made,
    // and started again by its guard two seconds later: the server was there, and the
    // restore waits for it as for any link that drops. It is not told never reached.
    makeDatabase("primeiro-pedido", 2000);
    dbcopy::Waits w = dbcopy::waits();
    w.linkSeconds = 60;
    const WaitsFor longer(w);
    std::jthread back;
    bool killed = false;
    StepHookFor hook([&](const QString& step, const QString&) {
        if (step == S("header") && !killed) {
            killed = true;
            back = killAndStartAgain(2);
        }
    });
    const RestoreSaid r = restoring(direct, copy);
    if (back.joinable())
        back.join();
    EXPECT_TRUE(killed);
    EXPECT_TRUE(r.done) << r.text.toStdString();
    EXPECT_FALSE(r.text.contains(S("não pôde ser alcançado"))) << r.text.toStdString();
    holdsTheCopy(2000);
}

TEST_F(RestoreJudgement, ADatabaseShutRightAfterTheRestoreOpenedItIsToldClosed)
{
    // The server's administrator shuts the database down the moment after the restore
    // made it from the copy and opened it to the stations, as the restore comes to its
    // verdict: it is not told done, and the report says the database is closed to the
    // stations, and what to do.
    makeDatabase("fechado-depois", 2000);
    bool shut = false;
    StepHookFor hook(shutAtTheVerdict(shut));
    const RestoreSaid r = restoring(direct, copy);
    dbcopy::setBeforeStep({});
    SCOPED_TRACE(r.text.toStdString());
    ASSERT_TRUE(shut);
    EXPECT_FALSE(r.done);
    EXPECT_TRUE(r.text.contains(S("foi fechado às estações logo depois")));
    EXPECT_TRUE(r.text.contains(S("restaure a cópia de novo")));
    EXPECT_TRUE(dbcopy::header(direct).fullShutdown());
    ASSERT_EQ(gfix({S("-online")}), 0);
    holdsTheCopy(2000);
}

TEST_F(RestoreJudgement, ADatabaseAnAdministratorOpensAgainIsLeftOpenAsTheyMadeIt)
{
    // The database is shut down by the server's administrator as the restore finds it; at
    // a later step the administrator opens it again, and a station works in it. The
    // restore, refused as it closes it, leaves it open as they made it: never shut down
    // again as it saw it earlier.
    struct Case {
        const char* name;
        bool shutAtFirstLook;   // shut as the restore first looks (else before it begins)
        const char* openedAt;   // the step the administrator opens it again at
        bool aside;             // that step's request is about the copy checked aside
        int customer;
    };
    const Case cases[] = {
        // opened again while the copy is checked aside
        {"reaberto", true, "check", true, 901},
        // opened again the moment the restore asks to close it its own way
        {"reaberto-ao-fechar", false, "online|shutdown", false, 902},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        makeDatabase(c.name, 2000);
        const QString before = dbcopy::header(direct).created;
        if (!c.shutAtFirstLook) {
            ASSERT_EQ(gfix({S("-shut"), S("full"), S("-force"), S("0")}), 0);
        }
        const QStringList openedAt = S(c.openedAt).split(QLatin1Char('|'));
        std::unique_ptr<TLogon> station;
        bool shut = !c.shutAtFirstLook, opened = false;
        StepHookFor hook([&](const QString& step, const QString& at) {
            if (!shut && step == S("header") && at == path) {
                shut = true;
                EXPECT_EQ(gfix({S("-shut"), S("full"), S("-force"), S("0")}), 0);
            } else if (shut && !opened && openedAt.contains(step)
                       && at == (c.aside ? path + S(".restaurando") : path)) {
                opened = true;
                EXPECT_EQ(gfix({S("-online")}), 0);
                station = attachStation(direct);
            }
        });
        const RestoreSaid r = restoring(direct, copy);
        dbcopy::setBeforeStep({});
        SCOPED_TRACE(r.text.toStdString());
        ASSERT_TRUE(opened);
        EXPECT_FALSE(r.done);
        EXPECT_TRUE(r.text.endsWith(S("Nada foi alterado.")));
        EXPECT_FALSE(r.text.contains(S("fechado às estações")));
        const dbcopy::Header now = dbcopy::header(direct);
        EXPECT_EQ(now.mode, dbcopy::Mode::Open);
        EXPECT_EQ(now.created, before);
        station->run(S("INSERT INTO CLIENTES (CODIGO, NOME) VALUES (%1, 'DEPOIS')").arg(c.customer));
        station.reset();
        EXPECT_EQ(count(*attachStation(direct),
                        QStringLiteral("SELECT COUNT(*) FROM CLIENTES WHERE CODIGO = %1").arg(c.customer).toUtf8().constData()),
                  1);
    }
}

TEST_F(RestoreJudgement, ADatabaseOpenedToTheStationsAsItIsKeptIsLeftAsTheyMadeIt)
{
    // The database found shut down by the server's administrator, who opens it again as
    // the restore copies it; a station sells in it all through the copy. What the station
    // wrote after the copy began is in no copy: the restore changes nothing, and leaves
    // the database open, with every sale.
    makeDatabase("aberto-ao-guardar", 2000);
    const QString before = dbcopy::header(direct).created;
    ASSERT_EQ(gfix({S("-shut"), S("full"), S("-force"), S("0")}), 0);
    std::atomic<int> written{0};
    std::jthread selling;
    StepHookFor hook([&](const QString& step, const QString& at) {
        if (step != S("backup") || at != path || selling.joinable())
            return;
        EXPECT_EQ(gfix({S("-online")}), 0);
        selling = std::jthread([&] {
            try {
                const auto station = attachStation(direct);
                QElapsedTimer t;
                t.start();
                while (t.elapsed() < 3000) {
                    station->run(S("INSERT INTO CLIENTES (CODIGO, NOME) VALUES (%1, 'DURANTE')").arg(9000 + written));
                    ++written;
                    QThread::msleep(50);
                }
            } catch (const DbError&) {
                // turned away once the restore closed the database: what it wrote stands
            }
        });
    });
    const RestoreSaid r = restoring(direct, copy);
    if (selling.joinable())
        selling.join();
    dbcopy::setBeforeStep({});
    SCOPED_TRACE(r.text.toStdString());
    ASSERT_GT(written, 0);
    EXPECT_FALSE(r.done);
    EXPECT_TRUE(r.text.contains(S("foi aberto às estações enquanto era guardado")));
    EXPECT_TRUE(r.text.contains(S("\nNada foi alterado.")));
    const dbcopy::Header now = dbcopy::header(direct);
    EXPECT_EQ(now.created, before);
    EXPECT_EQ(now.mode, dbcopy::Mode::Open);
    EXPECT_EQ(count(*attachStation(direct), "SELECT COUNT(*) FROM CLIENTES WHERE CODIGO >= 9000"), written);
}

TEST_F(RestoreJudgement, ACopyAnEarlierRestoreKeptOfTheDatabaseItWentOverStaysNamed)
{
    // A restore puts the copy back, and the database it made is shut down by the
    // administrator right after: the database as it was (customer 78) is kept, and named.
    // A restore typed again is refused once it has copied what is there (the
    // administrator opens it to the stations as it is copied), and one typed after puts
    // the copy back: its report still names the first restore's copy, the only file with
    // customer 78, as an earlier restore's.
    makeDatabase("anterior-nomeada", 2000);
    bool shut = false;
    StepHookFor hook(shutAtTheVerdict(shut));
    const RestoreSaid first = restoring(direct, copy);
    ASSERT_TRUE(shut);
    ASSERT_FALSE(first.done) << first.text.toStdString();
    const QString kept = keptIn(first.text);
    ASSERT_FALSE(kept.isEmpty()) << first.text.toStdString();
    keptHoldsTheDatabaseAsItWas(kept);
    ASSERT_EQ(gfix({S("-online")}), 0);

    bool opened = false;
    dbcopy::setBeforeStep([&](const QString& step, const QString& at) {
        if (!opened && step == S("backup") && at == path) {
            opened = true;
            EXPECT_EQ(gfix({S("-online")}), 0);
        }
    });
    const RestoreSaid refused = restoring(direct, copy);
    ASSERT_TRUE(opened);
    EXPECT_TRUE(refused.text.contains(S("\nNada foi alterado."))) << refused.text.toStdString();
    EXPECT_TRUE(refused.text.contains(kept)) << refused.text.toStdString();

    dbcopy::setBeforeStep({});
    const RestoreSaid last = restoring(direct, copy);
    SCOPED_TRACE(last.text.toStdString());
    EXPECT_TRUE(last.done);
    EXPECT_TRUE(last.text.contains(S("Uma cópia feita por uma restauração anterior ficou guardada em %1.").arg(kept)));
}

TEST_F(RestoreJudgement, APasswordTheServerRefusesIsToldAtOnce)
{
    // The server's SYSDBA password changed since the program was installed: the restore
    // says at once that the server refused the program's user name and password, and
    // changes nothing.
    makeDatabase("senha", 1000);
    const auto password = [&](const char* from, const char* to) {
        QProcess isql;
        isql.start(S("isql-fb"), {S("-q"), S("-user"), S("SYSDBA"), S("-password"), S(from), direct});
        isql.write(QByteArray("ALTER USER SYSDBA PASSWORD '") + to + "';\nCOMMIT;\n");
        isql.closeWriteChannel();
        return isql.waitForFinished(30000) && isql.exitCode() == 0;
    };
    ASSERT_TRUE(password(TLogon::kPassword, "outra-senha"));
    struct Back {
        std::function<bool()> put;
        ~Back() { EXPECT_TRUE(put()); }
    } back{[&] { return password("outra-senha", TLogon::kPassword); }};
    QElapsedTimer clock;
    clock.start();
    const Typed r = restoreCommand(m_station.root(), copy, direct);
    EXPECT_LT(clock.elapsed(), 20000) << "not after the waits for the server's conditions";
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.output.contains(S("O servidor %1 recusou o usuário e a senha do programa (SYSDBA): ")
                                      .arg(TestServer::address())))
        << r.output.toStdString();
    EXPECT_TRUE(r.output.endsWith(S("\nNada foi alterado.\n"))) << r.output.toStdString();
}
