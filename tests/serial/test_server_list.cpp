// Firebird 3 lists the databases it has open (the restore's look at whether something
// holds a database) under two locks it takes in the other order where it makes a database
// over a file that is there and that it cannot open (a copy put back over a database
// closed to all, a record made again): the two at one instant leave the server answering
// no station, for good. A look at the list waits for a copy being put back over a closed
// database until the engine made it; and copies put back again and again beside looks at
// the list leave a server that still answers. Runs alone: where the two meet, the server
// is started again.
#include "CopyOnServer.h"
#include "ServerTakenAway.h"
#include "upkeep/DatabaseCopy.h"
#include "db/DbError.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QThread>
#include <atomic>
#include <thread>
#include <vector>

// (a database made on the test server, and its copy beside it)
class ServerList : public CopyOnServer<ServerTakenAway> {};

TEST_F(ServerList, ALookAtTheServersListWaitsForACopyPutBackOverAClosedDatabase)
{
    makeDatabase("espera", 0);
    dbcopy::setMode(direct, dbcopy::Mode::Open, dbcopy::Mode::Full);
    // The put-back stands at its first line (the engine goes on meanwhile, this process
    // reads no further): a look asked then is still waiting three seconds later, and is
    // answered once the put-back went on past the making.
    std::atomic<bool> looked{false};
    bool waited = false;
    std::jthread look;
    dbcopy::restore(copy, direct, true, [&](const QString&) {
        if (look.joinable())
            return;
        look = std::jthread([&] {
            try {
                dbcopy::inUse(direct);
            } catch (const DbError& e) {
                ADD_FAILURE() << e.message().toStdString();
            }
            looked = true;
        });
        QThread::sleep(3);
        waited = !looked;
    });
    if (look.joinable())
        look.join();
    EXPECT_TRUE(waited) << "the look at the list was answered while the copy was being put back";
    EXPECT_TRUE(looked);
}

TEST_F(ServerList, TheServersListAndADatabaseMadeOverAFileNeverMeet)
{
    makeDatabase("lista", 0);
    std::vector<QString> made;
    for (int i = 0; i < 4; ++i) {
        made.push_back(TestServer::address() + QLatin1Char(':') + TestServer::newPath(S("refeito")));
        dbcopy::restore(copy, made.back(), false);
        dbcopy::setMode(made.back(), dbcopy::Mode::Open, dbcopy::Mode::Full);
    }

    std::atomic<bool> stop{false};
    std::atomic<int> puts{0}, looks{0}, failed{0};
    std::vector<std::jthread> work;
    for (const QString& name : made)
        work.emplace_back([&, name] {
            while (!stop) {
                try {
                    dbcopy::restore(copy, name, true);
                    dbcopy::setMode(name, dbcopy::Mode::Open, dbcopy::Mode::Full);
                    ++puts;
                } catch (const DbError&) {
                    ++failed;
                }
            }
        });
    for (int i = 0; i < 3; ++i)
        work.emplace_back([&] {
            while (!stop) {
                try {
                    dbcopy::inUse(direct);
                    ++looks;
                } catch (const DbError&) {
                    ++failed;
                }
            }
        });

    bool deaf = false;
    for (QDeadlineTimer within(30000); !within.hasExpired() && !deaf;) {
        QThread::sleep(5);
        deaf = !TestServer::answers(20);
    }
    stop = true;
    if (deaf)
        TestServer::command("kill");   // the calls waiting on it end; TearDown starts it again
    work.clear();
    EXPECT_FALSE(deaf) << "the server stopped answering after " << puts << " copies put back over their databases and "
                       << looks << " looks at its list";
    EXPECT_GE(puts, 10);
    EXPECT_GE(looks, 100);
    EXPECT_EQ(failed, 0);
}
