// What a restore on a server judges of the database's name, under the conditions a
// server meets. The copy goes over a database only once a readable copy of it was kept
// by the restore, or where the engine says the file holds no database; a look that
// fails is asked again and, where it goes on failing, the restore ends with nothing
// changed; a restore is told done only where a reading shows the database it made.
// Real conditions wherever they can be made (the server's open-file limit, a database
// an administrator shut down, a small disk of the server's own); the step hook throws
// what a Firebird 3 server sends where a condition must meet one request. These run
// alone, and each starts the test server again once done.
#include "KnockingStation.h"
#include "RestoreOnServer.h"
#include "db/FbFailure.h"
#include "upkeep/CopyRestore.h"
#include "upkeep/DatabaseCopy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>
#include <ibase.h>
#include <mutex>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/statvfs.h>
#include <thread>

namespace {

QString S(const char* text) { return QString::fromUtf8(text); }

// What a Firebird 3 server sends for a condition of its own, as the client library
// formats it for the program: its status vector (each measured on the test server).
DbError serverSays(std::vector<intptr_t> status)
{
    status.push_back(isc_arg_end);
    Firebird::IStatus* st = fbMaster()->getStatus();
    st->setErrors(status.data());
    const FbFailure f{Firebird::FbException(st)};
    st->dispose();
    return DbError(f.codes, f.text);
}
// A file the server could not open at its open-file limit (the database's own, or one
// of the lock and monitoring files it opens beside it).
DbError tooManyOpenFiles(const QString& file)
{
    const QByteArray name = file.toUtf8();
    return serverSays({isc_arg_gds, isc_io_error, isc_arg_string, intptr_t("open"), isc_arg_string,
                       intptr_t(name.constData()), isc_arg_gds, isc_io_open_err, isc_arg_interpreted,
                       intptr_t("Too many open files")});
}
// The look at a database's header at the server's open-file limit: the statistics
// service's "Can't open database file", which it says of a missing file too.
DbError headerAtTheLimit(const QString& path)
{
    const QByteArray name = path.toUtf8();
    return serverSays({isc_arg_gds, 336920605, isc_arg_string, intptr_t(name.constData())});
}
DbError outOfMemory() { return serverSays({isc_arg_gds, isc_virmemexh}); }
DbError unavailable() { return serverSays({isc_arg_gds, isc_unavailable}); }

// The step hook for a test, let go of however the test ends.
struct Hook {
    explicit Hook(dbcopy::StepHook hook) { dbcopy::setBeforeStep(std::move(hook)); }
    ~Hook() { dbcopy::setBeforeStep({}); }
};

// The test server's limit of open files: tightened to what it has open now and a few
// more, and as it was once let go of. (At its limit a Firebird 3 server turns away the
// connections it cannot accept, and one that cannot accept at all shuts itself down:
// the room left is always at least the one connection a request makes.)
class ServerFileLimit {
public:
    ServerFileLimit()
    {
        QFile pid(S("/tmp/sabrel22-firebird-server.pid"));   // written by the test server's guard
        if (pid.open(QIODevice::ReadOnly))
            m_pid = pid.readAll().trimmed().toInt();
        ::prlimit(m_pid, RLIMIT_NOFILE, nullptr, &m_was);
    }
    ~ServerFileLimit() { lift(); }
    bool known() const { return m_pid > 0; }
    void tighten(int room)
    {
        const qsizetype open = QDir(S("/proc/%1/fd").arg(m_pid)).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot).size();
        rlimit tight = m_was;
        tight.rlim_cur = rlim_t(open + room);
        ::prlimit(m_pid, RLIMIT_NOFILE, &tight, nullptr);
    }
    void lift() { ::prlimit(m_pid, RLIMIT_NOFILE, &m_was, nullptr); }

private:
    pid_t m_pid = 0;
    rlimit m_was {};
};

// What a restore said: its report, or what it threw once the database was changed.
struct Said {
    bool done = false;
    QString text;
};
Said restoring(const QString& database, const QString& copy, QStringList* steps = nullptr)
{
    try {
        const dbcopy::Restored r = dbcopy::restoreCopy(database, copy, [&](const QString& s) {
            if (steps)
                *steps << s;
        });
        return {r.done, r.text};
    } catch (const DbError& e) {
        return {false, e.message()};
    }
}

// The file a report says the database as it was was kept in.
QString keptIn(const QString& text)
{
    QString kept = text.section(S("ficou guardado em "), 1).section(QLatin1Char('\n'), 0, 0).section(S(" (no servidor"), 0, 0);
    if (kept.endsWith(QLatin1Char('.')))
        kept.chop(1);
    return kept;
}

} // namespace

class RestoreJudgement : public RestoreOnServer {
protected:
    // The copy of the database as it was, kept by the restore, holds it: readable by
    // the engine, with customer 78 (written after the copy the restore put back).
    void keptHoldsTheDatabaseAsItWas(const QString& kept)
    {
        ASSERT_TRUE(QFile::exists(kept)) << kept.toStdString();
        const QString aside = TestServer::address() + QLatin1Char(':') + TestServer::newPath(S("guardado-lido"));
        ASSERT_NO_THROW(dbcopy::restore(kept, aside, false));
        EXPECT_EQ(count(*attachStation(aside), "SELECT COUNT(*) FROM CLIENTES WHERE CODIGO = 78"), 1);
    }
    // The database at its name is the one the restore found, open as it was.
    void asItWas(const QString& created, int rows)
    {
        EXPECT_EQ(dbcopy::header(direct).created, created);
        auto l = attachStation(direct);
        EXPECT_EQ(shutdownMode(*l), 0);
        EXPECT_EQ(count(*l, "SELECT MON$FORCED_WRITES FROM MON$DATABASE"), 1);
        EXPECT_EQ(count(*l, "SELECT COUNT(*) FROM CLIENTES WHERE CODIGO = 78"), 1);
        EXPECT_EQ(count(*l, "SELECT COUNT(*) FROM ESTFIC"), rows);
    }
};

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
    // copy of it was kept, and what the restore says is so.
    const AtTheLimit at = GetParam();
    ServerFileLimit limit;
    if (!limit.known())
        GTEST_SKIP() << "the test server's process is not known here";
    makeDatabase("limite", 20000);
    const QString before = dbcopy::header(direct).created;
    const QString where = at.aside ? path + S(".restaurando") : path;
    std::jthread lifting;
    std::once_flag once;
    Hook hook([&](const QString& step, const QString& p) {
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
    const Said r = restoring(direct, copy, &steps);
    if (lifting.joinable())
        lifting.join();
    limit.lift();
    SCOPED_TRACE((steps.join(QLatin1Char('\n')) + QLatin1Char('\n') + r.text).toStdString());
    EXPECT_FALSE(r.text.contains(S("Cópia restaurada")) && !r.done);

    const std::string name = at.name;
    if (at.liftAfterMs >= 0) {
        // A moment: waited out, and the restore is done.
        EXPECT_TRUE(r.done);
        holdsTheCopy(20000);
        keptHoldsTheDatabaseAsItWas(keptIn(r.text));
    } else if (name == "GuardandoAteOFim") {
        // Before the database was kept: nothing changed, the database as it was (opened
        // again by the restore typed again where the limit kept it closed).
        EXPECT_FALSE(r.done);
        EXPECT_TRUE(r.text.contains(S("não pôde ser guardado antes da restauração"))) << r.text.toStdString();
        EXPECT_EQ(dbcopy::header(direct).created, before);
        if (!r.text.contains(S("Nada foi alterado."))) {
            EXPECT_TRUE(r.text.contains(S("(recusada, a restauração o abre como estava)"))) << r.text.toStdString();
            const QString notACopy = QFileInfo(path).absolutePath() + S("/limite-texto.fbk");
            QFile f(notACopy);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("nada");
            f.close();
            EXPECT_TRUE(restoring(direct, notACopy).text.contains(S("Nada foi alterado.")));
        }
        asItWas(before, 20000);
    } else {
        // After it was kept: the copy could not go over it, and the report says where the
        // database as it was is and how to put it back; typed as printed, it does.
        EXPECT_FALSE(r.done);
        const QString command = r.text.section(S("para voltar a ele:\n"), 1).section(QLatin1Char('\n'), 0, 0);
        ASSERT_TRUE(command.contains(S("--restaurar-copia"))) << r.text.toStdString();
        keptHoldsTheDatabaseAsItWas(keptIn(r.text));
        QProcess typed;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(S("SABREL22_ESTACAO"), m_station.root());
        // the installer by its name, as an installation puts it on the path
        env.insert(S("PATH"), QFileInfo(S(SABREL22_INSTALLER)).absolutePath() + QLatin1Char(':') + env.value(S("PATH")));
        typed.setProcessEnvironment(env);
        typed.setProcessChannelMode(QProcess::MergedChannels);
        typed.start(S("bash"), {S("-c"), command});
        const QByteArray said = finish(typed);
        EXPECT_EQ(typed.exitCode(), 0) << said.toStdString();
        auto l = attachStation(direct);
        EXPECT_EQ(count(*l, "SELECT COUNT(*) FROM CLIENTES WHERE CODIGO = 78"), 1);
        EXPECT_EQ(count(*l, "SELECT COUNT(*) FROM ESTFIC"), 20000);
    }
}

INSTANTIATE_TEST_SUITE_P(Limites, ServerAtItsFileLimit,
                         ::testing::Values(AtTheLimit{"ConferindoUmMomento", "restore", true, 3000},
                                           AtTheLimit{"RestaurandoUmMomento", "restore", false, 3000},
                                           AtTheLimit{"GuardandoAteOFim", "backup", false, -1},
                                           AtTheLimit{"RestaurandoAteOFim", "restore", false, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {

// A condition of the server's that meets the restore's first reading of each name (the
// copy's check aside, the database), and its first look at the database's header.
struct Once {
    const char* name;
    DbError (*condition)();
    bool stationWriting;   // a station at work in the database all along
};

DbError filesAtTheLimit() { return tooManyOpenFiles(S("/tmp/sabrel22-firebird-lock/fb12_monitor_1b0000000000000d")); }

} // namespace

class ConditionOnce : public RestoreJudgement, public ::testing::WithParamInterface<Once> {};

TEST_P(ConditionOnce, IsAskedAgainAndJudgesNothing)
{
    // The server out of memory for a moment, a database it says is unavailable, too many
    // open files: each said once, at the first reading of each name and the first look at
    // the database's header (which at the open-file limit says the file cannot be opened,
    // as it says of a missing one). Asked again, the restore goes on as it would have:
    // done, or, with a station at work in the database, refused with nothing changed.
    const Once once = GetParam();
    makeDatabase("uma-vez", 20000);
    const QString before = dbcopy::header(direct).created;
    std::unique_ptr<TLogon> station;
    std::atomic<bool> writing{false};
    std::atomic<int> written{0};
    std::jthread work;
    if (once.stationWriting) {
        station = attachStation(direct);
        writing = true;
        work = std::jthread([&] {
            for (int code = 5000; writing; ++code) {
                station->run(S("INSERT INTO CLIENTES (CODIGO, NOME) VALUES (?, 'ESTACAO')"), {code});
                ++written;
                QThread::msleep(500);
            }
        });
    }
    std::mutex guard;
    QStringList met;
    Hook hook([&](const QString& step, const QString& at) {
        std::lock_guard<std::mutex> hold(guard);
        const QString key = step + QLatin1Char(' ') + at;
        if ((step == S("check") || (step == S("header") && at == path)) && !met.contains(key)) {
            met << key;
            throw step == S("header") ? headerAtTheLimit(at) : once.condition();
        }
    });
    QStringList steps;
    const Said r = restoring(direct, copy, &steps);
    SCOPED_TRACE((steps.join(QLatin1Char('\n')) + QLatin1Char('\n') + r.text).toStdString());
    if (!once.stationWriting) {
        EXPECT_TRUE(r.done);
        EXPECT_EQ(met.size(), 3) << met.join(S(" | ")).toStdString();
        holdsTheCopy(20000);
        keptHoldsTheDatabaseAsItWas(keptIn(r.text));
        return;
    }
    EXPECT_FALSE(r.done);
    EXPECT_EQ(r.text, S("Há 1 conexão ao banco de dados %1: feche o programa em todas as estações antes de restaurar a "
                        "cópia. Nada foi alterado.").arg(direct));
    QThread::msleep(600);
    writing = false;
    work.join();
    EXPECT_GT(written.load(), 1);
    EXPECT_EQ(dbcopy::header(direct).created, before);
    EXPECT_EQ(count(*station, "SELECT COUNT(*) FROM CLIENTES WHERE CODIGO >= 5000"), written.load());
    station.reset();
    asItWas(before, 20000);
}

INSTANTIATE_TEST_SUITE_P(Condicoes, ConditionOnce,
                         ::testing::Values(Once{"SemMemoria", outOfMemory, false},
                                           Once{"BancoIndisponivel", unavailable, false},
                                           Once{"ArquivosDemais", filesAtTheLimit, false},
                                           Once{"SemMemoriaComEstacao", outOfMemory, true}),
                         [](const auto& info) { return std::string(info.param.name); });

class RefusedPutBack : public RestoreJudgement, public ::testing::WithParamInterface<bool> {};

TEST_P(RefusedPutBack, WhoseNextLookFailsIsNotToldDone)
{
    // The copy's restore over the database (or where there is none) refused before it
    // began, each time, in the server's words at its open-file limit, and the next look at
    // the database's header failing once the same way. Nothing was changed, and the
    // restore says so: the database as it was, open (its copy made now named as no longer
    // needed), or still no file at all.
    const bool intoNew = GetParam();
    makeDatabase("recusada", 20000);
    const QString before = dbcopy::header(direct).created;
    if (intoNew) {
        path = TestServer::newPath(S("recusada-nova"));
        direct = TestServer::address() + QLatin1Char(':') + path;
    }
    std::atomic<bool> refused{false}, looked{false};
    Hook hook([&](const QString& step, const QString& at) {
        if (at != path)
            return;
        if (step == S("restore")) {
            refused = true;
            throw tooManyOpenFiles(path);
        }
        if (step == S("header") && refused && !looked.exchange(true))
            throw headerAtTheLimit(path);
    });
    QStringList steps;
    const Said r = restoring(direct, copy, &steps);
    SCOPED_TRACE((steps.join(QLatin1Char('\n')) + QLatin1Char('\n') + r.text).toStdString());
    EXPECT_FALSE(r.done);
    EXPECT_TRUE(looked);
    EXPECT_TRUE(r.text.contains(S("Too many open files"))) << r.text.toStdString();
    EXPECT_TRUE(r.text.contains(S("\nNada foi alterado."))) << r.text.toStdString();
    EXPECT_FALSE(r.text.contains(S("Cópia restaurada")));
    EXPECT_FALSE(r.text.contains(S("fechado às estações")));
    if (intoNew) {
        EXPECT_FALSE(QFile::exists(path));
        return;
    }
    const QString kept = r.text.section(S("\nA cópia "), 1).section(S(", feita agora, não é mais necessária"), 0, 0);
    keptHoldsTheDatabaseAsItWas(kept);
    asItWas(before, 20000);
}

INSTANTIATE_TEST_SUITE_P(Onde, RefusedPutBack, ::testing::Values(false, true),
                         [](const auto& info) { return std::string(info.param ? "SemBanco" : "SobreOBanco"); });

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
    const auto gfix = [&](const QStringList& what) {
        return QProcess::execute(S("gfix"), what + QStringList{S("-user"), S("SYSDBA"), S("-password"), S(TLogon::kPassword), direct});
    };
    ASSERT_EQ(gfix({S("-shut"), S("full"), S("-force"), S("0")}), 0);
    const QString before = dbcopy::header(direct).created;
    const QString filler = disk.path() + S("/enchimento");
    Hook hook([&](const QString& step, const QString& at) {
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
    const Said r = restoring(direct, copy, &steps);
    SCOPED_TRACE((steps.join(QLatin1Char('\n')) + QLatin1Char('\n') + r.text).toStdString());
    EXPECT_FALSE(r.done);
    EXPECT_TRUE(r.text.contains(S("falta espaço no disco do servidor %1 para guardar o banco de dados como estava")
                                    .arg(TestServer::address())))
        << r.text.toStdString();
    EXPECT_TRUE(r.text.contains(S("O banco de dados %1 continua fechado às estações, como foi encontrado").arg(direct)));
    EXPECT_TRUE(r.text.endsWith(S("Nada foi alterado."))) << r.text.toStdString();
    const dbcopy::Header now = dbcopy::header(direct);
    EXPECT_TRUE(now.fullShutdown);
    EXPECT_EQ(now.created, before);
    QFile::remove(filler);
    ASSERT_EQ(gfix({S("-online")}), 0);
    EXPECT_EQ(count(*attachStation(direct), "SELECT COUNT(*) FROM CLIENTES WHERE CODIGO = 78"), 1);
}
