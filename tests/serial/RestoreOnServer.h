#pragma once
// A copy put back on the test server, by a test that may take the server away (it runs
// alone, and starts the server again once done).
#include "CopyOnServer.h"
#include "ServerTakenAway.h"

#include <QThread>
#include <thread>

class RestoreOnServer : public CopyOnServer<ServerTakenAway> {
protected:
    // The server's administrator at the database, with gfix: its exit code.
    int gfix(const QStringList& what) const
    {
        return QProcess::execute(S("gfix"), what + QStringList{S("-user"), S("SYSDBA"), S("-password"),
                                                               S(TLogon::kPassword), this->direct});
    }
    // The server killed at once, and started again `seconds` later, as its guard does
    // after a crash.
    static std::jthread killAndStartAgain(int seconds)
    {
        EXPECT_TRUE(TestServer::command("kill"));
        return std::jthread([seconds] {
            QThread::sleep(seconds);
            EXPECT_TRUE(TestServer::command("start"));
        });
    }
};
