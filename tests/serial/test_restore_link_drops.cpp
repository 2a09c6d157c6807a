// Putting a copy back on the server through a link that drops half-way. Runs alone, and
// starts the test server again once done (it takes the shared server away a moment).
#include "ConnectionRelay.h"
#include "TestStation.h"
#include "db/CopyRestore.h"
#include "db/DatabaseCopy.h"

#include <QFileInfo>
#include <QStringList>
#include <QThread>
#include <gtest/gtest.h>
#include <thread>

TEST(RestoreLinkDrops, TheRestoreIsTriedAgainUntilItIsDone)
{
    // The installer reaches the server through a link that drops while the copy is put
    // back over the database: the server goes on with that restore, and the installer,
    // once it can, puts the copy back again, and tells it done only when it is.
    if (TestServer::address().isEmpty() || qEnvironmentVariableIsEmpty("SABREL22_TEST_SERVER_SCRIPT"))
        GTEST_SKIP() << "No test server this test may start again: scripts/test.sh starts one (needs root).";
    const QString path = TestServer::createDatabase(QStringLiteral("queda"));
    const QString direct = TestServer::address() + QLatin1Char(':') + path;
    fillLedger(direct, 120000);
    const QString copy = dbcopy::backup(direct, QFileInfo(path).absolutePath() + QStringLiteral("/queda-copia.fbk"));
    attachStation(direct)->run(QStringLiteral("INSERT INTO CLIENTES (CODIGO, NOME) VALUES (78, 'DEPOIS')"));
    ConnectionRelay relay;
    const QString db = relay.databaseName(path);
    std::thread dropper;
    QStringList steps;
    dbcopy::Restored r;
    try {
        r = dbcopy::restoreCopy(db, copy, [&](const QString& step) {
            steps << step;
            if (step.startsWith(QStringLiteral("Restaurando")) && !dropper.joinable())
                dropper = std::thread([&] {
                    QThread::msleep(300);   // the server is restoring by then
                    relay.arm(ConnectionRelay::Cut::ReplyLost);
                });
        });
    } catch (const DbError& e) {
        r.text = e.message();
    }
    if (dropper.joinable())
        dropper.join();
    SCOPED_TRACE(steps.join(QLatin1Char('\n')).toStdString());
    EXPECT_GT(relay.cuts(), 0);
    EXPECT_TRUE(r.done) << r.text.toStdString();
    EXPECT_TRUE(steps.last().contains(QStringLiteral("tentando de novo")));
    {
        auto l = attachStation(direct);
        EXPECT_EQ(integerOf(l->scalar(QStringLiteral("SELECT MON$SHUTDOWN_MODE FROM MON$DATABASE"))), 0);
        EXPECT_EQ(integerOf(l->scalar(QStringLiteral("SELECT COUNT(*) FROM CLIENTES WHERE CODIGO = 78"))), 0);
        EXPECT_EQ(integerOf(l->scalar(QStringLiteral("SELECT COUNT(*) FROM ESTFIC"))), 120000);
    }
    // The server this link cut is started again for the tests after this one: in runs
    // beside one busy process per core where this test had run before them, Firebird 3's
    // server later failed other databases' files ("fstat failed", Bad file descriptor)
    // or died ("MONITOR: mutex mutexLock error, status = 22") while they put copies back.
    EXPECT_TRUE(TestServer::command("kill"));
    EXPECT_TRUE(TestServer::command("start"));
}
