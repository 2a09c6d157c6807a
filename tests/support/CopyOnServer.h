#pragma once
// A database on the test server with its copy, for a test that puts the copy back:
// customer 78 written after the copy (the copy put back has none), what the database
// holds once the copy is back or as it was, and the installer typed as a failed start
// prints it. `Base` is the test's fixture: one that may take the server away runs alone
// (tests/serial: ServerTakenAway), one that leaves it as it is beside the others
// (ServerTest).
#include "TestStation.h"
#include "upkeep/CopyRestore.h"
#include "upkeep/DatabaseCopy.h"
#include "upkeep/RestoreRecord.h"

#include <QByteArray>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>
#include <gtest/gtest.h>

template <class Base>
class CopyOnServer : public Base {
protected:
    static QString S(const char* text) { return QString::fromUtf8(text); }
    static qint64 count(TLogon& l, const char* sql) { return integerOf(l.scalar(S(sql))); }
    static int shutdownMode(TLogon& l)
    {
        return int(integerOf(l.scalar(S("SELECT MON$SHUTDOWN_MODE FROM MON$DATABASE"))));
    }

    // A database on the server with `rows` ledger rows, its copy, and customer 78
    // written after the copy (the copy put back has none).
    void makeDatabase(const char* name, int rows)
    {
        path = TestServer::createDatabase(S(name));
        direct = TestServer::address() + QLatin1Char(':') + path;
        fillLedger(direct, rows);
        // named after the database, whose name no other test's takes (tests that run at
        // once share the server's folder)
        const QFileInfo db(path);
        copy = dbcopy::backup(direct, db.absolutePath() + QLatin1Char('/') + db.completeBaseName() + S("-copia.fbk"));
        attachStation(direct)->run(S("INSERT INTO CLIENTES (CODIGO, NOME) VALUES (78, 'DEPOIS')"));
    }
    // The database holds the copy's rows, open to the stations, and writes each commit
    // through to the disk, as it did before.
    void holdsTheCopy(int rows)
    {
        auto l = attachStation(direct);
        EXPECT_EQ(shutdownMode(*l), 0);
        EXPECT_EQ(count(*l, "SELECT MON$FORCED_WRITES FROM MON$DATABASE"), 1);
        EXPECT_EQ(count(*l, "SELECT COUNT(*) FROM CLIENTES WHERE CODIGO = 78"), 0);
        EXPECT_EQ(count(*l, "SELECT COUNT(*) FROM ESTFIC"), rows);
        EXPECT_EQ(count(*l, "SELECT COUNT(*) FROM EMPRESA"), 1);
    }

    // The installer, started as a failed start prints it (the station's settings in its
    // own root).
    void startInstaller(QProcess& installer, const QString& database)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(S("SABREL22_ESTACAO"), m_station.root());
        installer.setProcessEnvironment(env);
        installer.setProcessChannelMode(QProcess::MergedChannels);
        installer.start(S(SABREL22_INSTALLER), {S("--restaurar-copia"), copy, database});
    }
    // What it said up to the line that holds `step` (all it said where it ended before).
    static QByteArray readUntil(QProcess& installer, const char* step)
    {
        QByteArray said;
        while (!said.contains(step) && installer.waitForReadyRead(120000))
            said += installer.readAll();
        return said;
    }
    // What it said to its end (killed after `ms`, and a failure, where it went on).
    static QByteArray finish(QProcess& installer, int ms = 300000)
    {
        if (!installer.waitForFinished(ms)) {
            installer.kill();
            installer.waitForFinished();
            ADD_FAILURE() << "the installer was still working after " << ms / 1000 << " s";
        }
        return installer.readAll();
    }

    // The copy of the database as it was, kept by the restore, holds it: readable by
    // the engine, with customer 78.
    void keptHoldsTheDatabaseAsItWas(const QString& kept)
    {
        ASSERT_TRUE(QFileInfo::exists(kept)) << kept.toStdString();
        const QString aside = TestServer::address() + QLatin1Char(':') + TestServer::newPath(S("guardado-lido"));
        ASSERT_NO_THROW(dbcopy::restore(kept, aside, false));
        EXPECT_EQ(count(*attachStation(aside), "SELECT COUNT(*) FROM CLIENTES WHERE CODIGO = 78"), 1);
    }
    // The database at its name is the one the restore found (its creation time), open
    // and writing through to the disk as it was, with `rows` ledger rows and customer 78.
    void asItWas(const QString& created, int rows)
    {
        EXPECT_EQ(dbcopy::header(direct).created, created);
        auto l = attachStation(direct);
        EXPECT_EQ(shutdownMode(*l), 0);
        EXPECT_EQ(count(*l, "SELECT MON$FORCED_WRITES FROM MON$DATABASE"), 1);
        EXPECT_EQ(count(*l, "SELECT COUNT(*) FROM CLIENTES WHERE CODIGO = 78"), 1);
        EXPECT_EQ(count(*l, "SELECT COUNT(*) FROM ESTFIC"), rows);
    }

    QString path, direct, copy;
    TestStation m_station;
};

// A copy put back on the test server by a test that leaves the server as it is: it runs
// beside the others, and is skipped where no server runs.
class ServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (TestServer::address().isEmpty())
            GTEST_SKIP() << "no Firebird server here";
    }
};

// The restore's waits for a test (shorter, where it waits one out), as they were once it
// ends.
struct WaitsFor {
    explicit WaitsFor(const dbcopy::Waits& w)
        : was(dbcopy::waits())
    {
        dbcopy::setWaits(w);
    }
    // Every condition of the server's waited out for `seconds`.
    static dbcopy::Waits conditions(int seconds)
    {
        dbcopy::Waits w = dbcopy::waits();
        w.conditionSeconds = seconds;
        return w;
    }
    ~WaitsFor() { dbcopy::setWaits(was); }
    dbcopy::Waits was;
};

// The restore's step hook for a test, let go of however the test ends.
struct StepHookFor {
    explicit StepHookFor(dbcopy::StepHook hook) { dbcopy::setBeforeStep(std::move(hook)); }
    ~StepHookFor() { dbcopy::setBeforeStep({}); }
};

// What a restore said: its report, or what it threw once the database was changed; the
// steps it told on the way, where asked.
struct RestoreSaid {
    bool done = false;
    QString text;
};
inline RestoreSaid restoring(const QString& database, const QString& copy, QStringList* steps = nullptr)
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
inline QString keptIn(const QString& text)
{
    QString kept = text.section(QStringLiteral("ficou guardado em "), 1)
                       .section(QLatin1Char('\n'), 0, 0)
                       .section(QStringLiteral(" (no servidor"), 0, 0);
    if (kept.endsWith(QLatin1Char('.')))
        kept.chop(1);
    return kept;
}
