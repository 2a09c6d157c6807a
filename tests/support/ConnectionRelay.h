#pragma once
// A TCP relay on 127.0.0.1 between stations and a Firebird server that cuts a
// connection at the moment a test chooses, as a network does when a cable is pulled
// or a switch restarts. A station attaches to databaseName(path) instead of the
// server's own address; the relay passes every byte both ways until it is armed.
//
//   ConnectionRelay relay;
//   TLogon station;  station.connectTo(relay.databaseName(path));
//   station.setBeforeCommit([&] { relay.arm(ConnectionRelay::Cut::ReplyLost); });
#include <QByteArray>
#include <QString>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

class ConnectionRelay {
public:
    enum class Cut {
        RequestLost,   // the next bytes a station sends never reach the server; both sides are closed
        ReplyLost,     // they reach the server; its reply is read and dropped, then both sides are closed
    };

    // Relays to the test server (SABREL22_TEST_SERVER: "host" or "host/port"; port 3050
    // where it names none).
    ConnectionRelay();
    // Relays to the server at host:port.
    ConnectionRelay(const QString& serverHost, int serverPort);
    ~ConnectionRelay();
    ConnectionRelay(const ConnectionRelay&) = delete;
    ConnectionRelay& operator=(const ConnectionRelay&) = delete;

    int port() const { return m_port; }
    // The database name that reaches serverPath through the relay.
    QString databaseName(const QString& serverPath) const;

    // Which connection the cut falls on: whichever sends first; the one made last (a
    // request about to go out on a connection just made); or the next one made.
    enum class Which { AnyNext, Newest, NextMade };
    // The cut happens on the next bytes the connection sends, once. Returns the arming's
    // number, for fell(): an arming no connection ever sends on again (the one it names
    // was closed) cuts nothing, and a later arming takes its place.
    int arm(Cut how, Which which = Which::AnyNext);
    // Whether the cut of that arming happened.
    bool fell(int arming) const;
    // Connections cut so far.
    int cuts() const { return m_cuts; }
    // The link down for `ms`, as a cable pulled and put back: every connection is cut
    // now, and one made meanwhile is closed at once.
    void downFor(int ms);
    // Connections a link down cut or turned away so far.
    int downHits() const { return m_downHits; }
    // The link silent for `ms`, as a switch that hangs or a cable that goes on carrying no
    // signal: no byte passes either way and nothing is closed, so neither side learns the
    // other is gone; a connection made meanwhile waits to be let in. Then every byte held
    // passes, in order.
    void silentFor(int ms);
    // Whether a silence held back bytes that were on their way (or a connection waiting
    // to be made): false where nothing was sent while it lasted.
    bool heldSomething() const { return m_held; }
    // When each connection was cut (an armed cut that fell, or the link down), on the
    // steady clock in milliseconds (std::chrono::steady_clock), in order.
    std::vector<long long> cutTimes() const;

private:
    struct Pair {
        int station = -1;
        int server = -1;
        long long made = 0;   // the order it was made in, from 1
    };
    void loop();
    bool down() const;
    bool silent() const;
    void accept();
    bool pass(int from, int to);                 // false when either side closed
    void cut(Pair& p, Cut how);
    static void closePair(Pair& p);
    void cutAllWhileDown();   // every connection, while the link is down
    void noteCut();

    QByteArray m_serverHost;
    int m_serverPort = 0;
    int m_listen = -1;
    int m_port = 0;
    int m_wake[2] = {-1, -1};
    std::vector<Pair> m_pairs;
    std::atomic<int> m_armed{0};                 // 0: not armed; else 1 + Cut + 2 * its arming's number
    std::atomic<int> m_armings{0};
    std::atomic<int> m_fell{0};                  // bit n: arming n cut its connection (the first 31)
    std::atomic<long long> m_made{0};            // connections made so far
    std::atomic<long long> m_armedFrom{0};       // the connections the cut may fall on: made in [from, to]
    std::atomic<long long> m_armedTo{0};
    std::atomic<int> m_cuts{0};
    std::atomic<bool> m_stop{false};
    std::atomic<long long> m_downUntil{0};       // steady clock, ms
    std::atomic<int> m_downHits{0};
    std::atomic<long long> m_silentUntil{0};     // steady clock, ms
    std::atomic<bool> m_held{false};
    mutable std::mutex m_cutGuard;
    std::vector<long long> m_cutTimes;
    std::thread m_thread;
};
