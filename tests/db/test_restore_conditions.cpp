// What a restore on a server does where the server refuses a request for a condition
// of its own (out of memory a moment, a database it says is unavailable, too many open
// files, its look at the header that cannot open the file): asked again, a failed look
// judges nothing; a restore refused each time ends with nothing changed, and is never
// told done. Each condition is thrown by the step hook as a Firebird 3 server sends it
// (its status vector, measured on the test server), at the request it must meet. They
// leave the server as it is, and run beside the other tests.
#include "CopyOnServer.h"
#include "db/FbFailure.h"

#include <QFile>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>
#include <ibase.h>
#include <memory>
#include <mutex>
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

} // namespace

class RestoreConditions : public CopyOnServer<ServerTest> {};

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

class ConditionOnce : public RestoreConditions, public ::testing::WithParamInterface<Once> {};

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
    StepHookFor hook([&](const QString& step, const QString& at) {
        std::lock_guard<std::mutex> hold(guard);
        const QString key = step + QLatin1Char(' ') + at;
        if ((step == S("check") || (step == S("header") && at == path)) && !met.contains(key)) {
            met << key;
            throw step == S("header") ? headerAtTheLimit(at) : once.condition();
        }
    });
    QStringList steps;
    const RestoreSaid r = restoring(direct, copy, &steps);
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
                        "cópia.\nNada foi alterado.").arg(direct));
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

class RefusedPutBack : public RestoreConditions, public ::testing::WithParamInterface<bool> {};

TEST_P(RefusedPutBack, WhoseNextLookFailsIsNotToldDone)
{
    // The copy's restore over the database (or where there is none) refused before it
    // began, each time, in the server's words at its open-file limit, and the next look at
    // the database's header failing once the same way. Nothing was changed, and the
    // restore says so: the database as it was, open (its copy made now named as no longer
    // needed), or still no file at all. (Refused before its word, no put-back went: where
    // there was no database there is nothing to look at.)
    const bool intoNew = GetParam();
    const WaitsFor shorter(WaitsFor::conditions(5));
    makeDatabase("recusada", 20000);
    const QString before = dbcopy::header(direct).created;
    if (intoNew) {
        path = TestServer::newPath(S("recusada-nova"));
        direct = TestServer::address() + QLatin1Char(':') + path;
    }
    std::atomic<bool> refused{false}, looked{false};
    StepHookFor hook([&](const QString& step, const QString& at) {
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
    const RestoreSaid r = restoring(direct, copy, &steps);
    SCOPED_TRACE((steps.join(QLatin1Char('\n')) + QLatin1Char('\n') + r.text).toStdString());
    EXPECT_FALSE(r.done);
    EXPECT_EQ(looked.load(), !intoNew);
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

