#pragma once
// A test that may take the shared test server to where a Firebird 3 server fails (a
// service whose link was cut, a disk filled under it): it runs alone, and starts the
// server again once done. In runs beside one busy process per core, the server later
// failed other databases' files ("fstat failed", Bad file descriptor) or died
// ("MONITOR: mutex mutexLock error") while they put copies back.
#include "TestStation.h"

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
        EXPECT_TRUE(TestServer::command("kill"));
        EXPECT_TRUE(TestServer::command("start"));
    }
};
