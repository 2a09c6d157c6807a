#pragma once
// A station's program opening a database again and again from the moment `go` is
// set, turned away while it is closed, and staying once in (as the program does),
// with what it found there on entry. (Every tenth of a second or so: each try opens
// and closes the database on the server, and Firebird 3's server has races of its own
// between those when they come many times a second.)
#include "db/UnitLogon.h"

#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <utility>

class KnockingStation {
public:
    // `onEntry` runs in the station's thread the moment it gets in (a write of its own).
    KnockingStation(const QString& database, int everyMs, std::function<void(TLogon&)> onEntry = {});
    ~KnockingStation() { stop(); }
    KnockingStation(const KnockingStation&) = delete;
    KnockingStation& operator=(const KnockingStation&) = delete;

    void go() { m_go = true; }
    void stop();
    // Until it is in, `ms` at most.
    bool waitUntilIn(int ms);
    int turnedAway() const { return m_turnedAway; }
    TLogon* in() { return m_entered ? m_in.get() : nullptr; }
    void leave() { m_in.reset(); }
    // Ledger rows and company rows the database held when the station got in.
    std::pair<qint64, qint64> onEntry() const { return m_onEntry; }
    // The database's creation time when it got in (a restore makes it anew).
    QString createdOnEntry() const { return m_createdOnEntry; }

private:
    std::atomic<bool> m_go{false}, m_over{false}, m_entered{false};
    std::atomic<int> m_turnedAway{0};
    std::unique_ptr<TLogon> m_in;
    std::pair<qint64, qint64> m_onEntry{-1, -1};
    QString m_createdOnEntry;
    std::thread m_thread;
};

// The database's creation time as its station reads it.
QString creationTime(TLogon& l);

