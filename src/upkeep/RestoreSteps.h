#pragma once
// What putting a copy back does on a station's own file and on a server alike: the
// report's words both say, what a long step or a wait tells as it goes, and the copy's
// check aside (upkeep/CopyRestore.cpp); and the restore on a server, step by step, under
// the record of restores kept beside the database (upkeep/ServerRestore.cpp). Only the
// upkeep's own files include it.

#include "upkeep/CopyRestore.h"
#include "upkeep/DatabaseCopy.h"

#include <QElapsedTimer>
#include <QString>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace dbcopy {

using Said = std::function<void(const QString&)>;
using Told = std::function<void(const Restored&)>;

QString nothingChanged(const QString& text);
QString attachedText(qint64 others, const QString& database);
QString notRestoredText(const QString& copy, const QString& wrong);
QString doneText(const QString& copy, const QString& database);

// Says what a restore is doing (a long step) or waiting for (a wait within it) when it
// begins, and again every ten seconds with how long it has taken (and how long it may),
// with the latest `why` (the engine's words for a refusal): from a thread of its own, so
// a request the engine or the server holds still is told as well. A step or a wait told
// again with the same words goes on: it is not said again from its beginning. `said` is
// only ever called by one thread at a time.
class Telling {
public:
    // `waiting`: what is told of a request that lasts, where nothing else is told;
    // `stillWaiting`, what is told of it once it has lasted a minute.
    Telling(Said said, QString waiting = QString(), QString stillWaiting = QString());
    ~Telling();
    Telling(const Telling&) = delete;
    Telling& operator=(const Telling&) = delete;
    // A long step begins; told again with the same words it goes on (a wait within it
    // stays told until waitOver: the step made progress).
    void step(const QString& what);
    // A wait begins, or goes on.
    void wait(const QString& what, int limitSeconds = 0, const QString& why = QString());
    void waitOver();
    void over();
    // The engine's lines of a long step: its step told.
    Lines lines(const QString& what);
    // A request under way: told, where it lasts, as what it waits for.
    class Request {
    public:
        explicit Request(Telling& t);
        ~Request();
        Request(const Request&) = delete;
        Request& operator=(const Request&) = delete;

    private:
        Telling& m_t;
        bool m_own;
    };
    // Says a line of its own (a step's first words, a report's), between the ticks.
    void say(const QString& text);
    // A request the server leaves without a word for `seconds`: `deaf` is called once,
    // from the telling's own thread (the request's is held in it), with the step it stood
    // at. It does not return: it reports, and ends the process.
    void whenUnanswered(int seconds, std::function<void(const QString& step)> deaf);
    // The server said something of the request under way (a line of its work).
    void sign();

private:
    struct Told {
        QString what, why;
        int limit = 0;
        QElapsedTimer clock;
        qint64 toldAt = 0;
    };
    void tell(Told& t, bool again);
    void tick();

    Said m_said;
    QString m_waiting, m_stillWaiting;
    std::mutex m_guard;
    std::condition_variable m_changed;
    Told m_step, m_wait;
    bool m_waitOn = false;
    bool m_stop = false;
    int m_requests = 0;        // requests under way
    // the ticks (a second each, at least) since the request under way was asked, or the
    // server last said something of it: a process stopped or suspended meanwhile counts
    // none, so a request is never judged unanswered for the time its own station stood still
    int m_unansweredTicks = 0;
    int m_deafSeconds = 0;
    std::function<void(const QString&)> m_deaf;
    std::thread m_thread;
};

// The copy made into a new database beside the one it replaces: what is wrong with it,
// or, whole, what its restore made (this restore's put-back of the same copy is known
// whole by it).
struct Trial {
    QString wrong;   // empty when whole
    Made whole;
};

// The copy restored as `asideName` and read, once. What the engine says of the copy (cut
// short, damaged, no copy, a full disk) is a Trial that is not whole; anything that says
// nothing of the copy (a condition of the engine's machine, a link that dropped) is
// thrown as the DbError it is, for the caller to check again as its waits allow.
Trial checkAside(const QString& copy, const QString& asideName, const QString& database, bool replace,
                 const Lines& lines);

// The copy put back as the database at `place` on its server (restoreCopy's way there).
Restored restoreOnServer(const Place& place, const QString& database, const QString& copy, const Said& said,
                         const Told& told, const QString& takeOver);

} // namespace dbcopy
