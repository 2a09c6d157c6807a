// The test server stopped and started again under a connected station: one action
// fails with the plain message, nothing is half-written, the next action works. And a
// server that keeps its port and answers nothing is started again by the person at it.
// Runs alone (it takes the shared test server away for a moment).
#include "ServerPerson.h"
#include "TestStation.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>
#include <csignal>
#include <gtest/gtest.h>

TEST(ServerRestart, OneActionFailsPlainlyAndTheNextOneWorks)
{
    if (TestServer::address().isEmpty() || qEnvironmentVariableIsEmpty("SABREL22_TEST_SERVER_SCRIPT"))
        GTEST_SKIP() << "No test server this test may restart: scripts/test.sh starts one (needs root).";
    TestStation st(false);
    const QString path = TestServer::createDatabase(QStringLiteral("reinicio"));
    TLogon station;
    ASSERT_TRUE(station.connectTo(TestServer::address() + QLatin1Char(':') + path));
    station.run(QStringLiteral("INSERT INTO CLIENTES (CODIGO, NOME) VALUES (1001, 'ANTES')"));

    ASSERT_TRUE(TestServer::command("kill"));
    try {
        station.action([&] {
            station.run(QStringLiteral("INSERT INTO CLIENTES (CODIGO, NOME) VALUES (1002, 'DURANTE')"));
            station.run(QStringLiteral("INSERT INTO CLIENTES (CODIGO, NOME) VALUES (1003, 'DURANTE')"));
        });
        ADD_FAILURE() << "an action with the server down reported success";
    } catch (const DbError& e) {
        EXPECT_EQ(e.message(), connectionLostMessage()) << e.databaseText().toStdString();
    }
    ASSERT_TRUE(TestServer::command("start"));

    station.action([&] { station.run(QStringLiteral("INSERT INTO CLIENTES (CODIGO, NOME) VALUES (1004, 'DEPOIS')")); });
    EXPECT_EQ(integerOf(station.scalar(QStringLiteral("SELECT COUNT(*) FROM CLIENTES WHERE CODIGO >= 1001"))), 2);
    EXPECT_EQ(integerOf(station.scalar(QStringLiteral("SELECT COUNT(*) FROM CLIENTES WHERE NOME = 'DURANTE'"))), 0);
}

TEST(ServerRestart, APersonStartsAgainAServerThatKeepsItsPortAndAnswersNothing)
{
    // The state a Firebird 3 server may be left in at its open-file limit: its port still
    // takes connections and nothing answers them. A test that brings the limit about
    // leaves a server the next tests can reach: its person sees the stations get no
    // answer and starts the server again. Here the server is stopped (SIGSTOP), which
    // looks the same from outside.
    if (TestServer::address().isEmpty() || qEnvironmentVariableIsEmpty("SABREL22_TEST_SERVER_SCRIPT"))
        GTEST_SKIP() << "No test server this test may restart: scripts/test.sh starts one (needs root).";
    QFile pidFile(QStringLiteral("/tmp/sabrel22-firebird-server.pid"));
    ASSERT_TRUE(pidFile.open(QIODevice::ReadOnly));
    const pid_t server = pid_t(pidFile.readAll().trimmed().toInt());
    ASSERT_GT(server, 0);
    ASSERT_TRUE(TestServer::answers());
    ASSERT_EQ(::kill(server, SIGSTOP), 0);
    EXPECT_TRUE(TestServer::listening());
    EXPECT_FALSE(TestServer::answers(2));
    bool again = false;
    {
        ServerPerson person;
        for (QDeadlineTimer within(60000); !person.startedAgain() && !within.hasExpired();)
            QThread::msleep(200);
        again = person.startedAgain();
    }
    if (!again) {
        ::kill(server, SIGCONT);
        FAIL() << "the person never started the server again";
    }
    EXPECT_TRUE(TestServer::answers());
    TestStation st(false);
    TLogon station;
    EXPECT_TRUE(station.connectTo(TestServer::address() + QLatin1Char(':')
                                  + TestServer::createDatabase(QStringLiteral("de-novo"))));
}
