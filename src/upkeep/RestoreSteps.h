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

// Says what a restore is doing (a step) or waiting for (a wait within it) as it begins,
// then every ten seconds with how long it has taken (and may), with the engine's latest
// words for a refusal: from a thread of its own, so a request held still is told too.
// Told again with the same words, a step or a wait goes on. `said` is called by one thread
// at a time.
class Telling {
public:
    // `waiting`: what a request that lasts is told as, where nothing else is told;
    // `stillWaiting`, once it has lasted a minute.
    Telling(Said said, QString waiting = QString(), QString stillWaiting = QString());
    ~Telling();
    Telling(const Telling&) = delete;
    Telling& operator=(const Telling&) = delete;
    void step(const QString& what);   // a wait within it stays told until waitOver
    void wait(const QString& what, int limitSeconds = 0, const QString& why = QString());
    void waitOver();
    void over();
    Lines lines(const QString& what);   // a long step's lines: the step told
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
    void say(const QString& text);   // a line of its own, between the ticks
    // A request left without a word for `seconds` (of this process's running time): `deaf`
    // is called once, from the telling's thread, with the step; it reports and ends the
    // process.
    void whenUnanswered(int seconds, std::function<void(const QString& step)> deaf);
    void sign();   // the server said something of the request under way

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
    int m_requests = 0;          // requests under way
    // ticks (a second each, at least) since the request was asked or last signed: a process
    // stopped meanwhile counts none, so its own station standing still is never taken for
    // the server's silence
    int m_unansweredTicks = 0;
    int m_deafSeconds = 0;
    std::function<void(const QString&)> m_deaf;
    std::thread m_thread;
};

// The copy made into a new database aside and read: what is wrong with it (the engine's
// words of the copy), or what a whole restore of it made. What says nothing of the copy (a
// condition of the engine's machine, a link that dropped) is thrown as the DbError it is.
struct Trial {
    QString wrong;   // empty when whole
    Made whole;
};
Trial checkAside(const QString& copy, const QString& asideName, const QString& database, bool replace,
                 const Lines& lines);

// The copy put back as the database at `place` on its server (restoreCopy's way there).
Restored restoreOnServer(const Place& place, const QString& database, const QString& copy, const Said& said,
                         const Told& told, const QString& takeOver);

} // namespace dbcopy
