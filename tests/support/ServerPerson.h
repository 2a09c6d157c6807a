#pragma once
// A person at the test server while a test brings about one of its conditions: a
// Firebird 3 server whose accept met its open-file limit closes its port for good, or
// keeps it and answers nothing more, with the same process running (its requests under
// way wait for ever); the person sees that the stations can no longer reach it, and
// starts it again, as a restaurant's technician would. Only a test that runs alone may
// use it.
#include "TestStation.h"

#include <QElapsedTimer>
#include <QThread>
#include <atomic>
#include <functional>
#include <thread>

class ServerPerson {
public:
    // `beforeStart`: what the person does first (the limit that brought it about lifted).
    explicit ServerPerson(std::function<void()> beforeStart = {})
        : m_beforeStart(std::move(beforeStart))
        , m_thread([this] {
            QElapsedTimer deaf, asked;
            asked.start();
            int unanswered = 0;
            while (!m_stop) {
                QThread::msleep(200);
                if (!TestServer::listening()) {
                    if (!deaf.isValid())
                        deaf.start();
                    else if (deaf.elapsed() > 2000)
                        startAgain();
                    continue;
                }
                deaf.invalidate();
                // its port kept, and nothing answered for a while
                if (asked.elapsed() < 3000)
                    continue;
                unanswered = TestServer::answers(5) ? 0 : unanswered + 1;
                asked.restart();
                if (unanswered >= 2) {
                    startAgain();
                    unanswered = 0;
                }
            }
        })
    {
    }
    ~ServerPerson() { stop(); }
    // Stops watching; a server that does not answer by then is started again.
    void stop()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        if (!TestServer::answers())
            startAgain();
    }
    // Whether the server was started again.
    bool startedAgain() const { return m_startedAgain; }

private:
    void startAgain()
    {
        if (m_beforeStart)
            m_beforeStart();
        TestServer::command("kill");
        TestServer::command("start");
        m_startedAgain = true;
    }

    std::function<void()> m_beforeStart;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_startedAgain{false};
    std::thread m_thread;
};
