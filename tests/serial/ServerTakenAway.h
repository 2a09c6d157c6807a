#pragma once
// A test that may take the shared test server to where a Firebird 3 server fails (a
// service whose link was cut, a disk filled under it): it runs alone, and starts the
// server again once done. In runs beside one busy process per core, the server later
// failed other databases' files ("fstat failed", Bad file descriptor) or died
// ("MONITOR: mutex mutexLock error") while they put copies back.
#include "TestStation.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

class ServerTakenAway : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (TestServer::address().isEmpty() || qEnvironmentVariableIsEmpty("SABREL22_TEST_SERVER_SCRIPT"))
            GTEST_SKIP() << "No test server this test may start again: scripts/test.sh starts one (needs root).";
    }
    void TearDown() override
    {
        if (IsSkipped())
            return;
        // The kill cleans the test server's own lock folder, never Firebird's default
        // one, which every other engine of this machine uses.
        const QString other = QStringLiteral("/tmp/firebird/fb_sabrel22_outro_motor");
        QFile marker(other);
        const bool marked = QFileInfo(QStringLiteral("/tmp/firebird")).isDir() && marker.open(QIODevice::WriteOnly);
        marker.close();
        EXPECT_TRUE(TestServer::command("kill"));
        if (marked) {
            EXPECT_TRUE(QFile::exists(other)) << "the test server's kill cleaned another engine's lock folder";
            QFile::remove(other);
        }
        EXPECT_TRUE(TestServer::command("start"));
    }
};
