#pragma once
// A copy put back on the test server, by a test that may take the server away (it runs
// alone, and starts the server again once done).
#include "CopyOnServer.h"
#include "ServerTakenAway.h"

#include <QThread>
#include <memory>
#include <thread>

class RestoreOnServer : public CopyOnServer<ServerTakenAway> {
protected:
    // The server's administrator at the database, with gfix: its exit code.
    int gfix(const QStringList& what) const
    {
        return QProcess::execute(S("gfix"), what + QStringList{S("-user"), S("SYSDBA"), S("-password"),
                                                               S(TLogon::kPassword), this->direct});
    }
    // The server's administrator shuts the database down at the restore's verdict: the
    // moment its put-back made the database and it read what it made, as it writes the
    // word before saying what it came to. `shut` says whether it came.
    dbcopy::StepHook shutAtTheVerdict(bool& shut) const
    {
        auto putBack = std::make_shared<bool>(false), read = std::make_shared<bool>(false);
        return [this, &shut, putBack, read](const QString& step, const QString& at) {
            if (step == S("restore") && at == this->path)
                *putBack = true;
            else if (*putBack && step == S("check") && at == this->path)
                *read = true;
            else if (*read && !shut && step == S("registro")) {
                shut = true;
                EXPECT_EQ(gfix({S("-shut"), S("full"), S("-force"), S("0")}), 0);
            }
        };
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
