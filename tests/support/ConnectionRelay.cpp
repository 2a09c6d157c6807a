/*
 * Accepts stations on a loopback port, opens one server connection for each and copies bytes
 * between the two, cutting, refusing or holding them when a test asks. One thread runs loop() and
 * alone touches the pairs while it lives. The test's thread steers it through atomics, and writes
 * a byte to the m_wake pipe where the loop must notice at once, since its poll has no timeout.
 * arm() needs no wake: the loop looks at the arming when a station next sends. Cut times cross
 * between threads under m_cutGuard.
 */
#include "ConnectionRelay.h"

#include <QStringList>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace {

constexpr int kReplyWaitMs = 5000;   // how long a cut waits for the server's reply

// Sends all the bytes or returns false, as send() may take only part of them. MSG_NOSIGNAL makes a
// closed peer an error return; without it SIGPIPE could end the test process.
bool sendAll(int fd, const char* data, ssize_t size)
{
    while (size > 0) {
        const ssize_t n = ::send(fd, data, size_t(size), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= n;
    }
    return true;
}

int connectTo(const QByteArray& host, int port)
{
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.constData(), QByteArray::number(port).constData(), &hints, &found) != 0 || !found)
        return -1;
    const int fd = ::socket(found->ai_family, found->ai_socktype | SOCK_CLOEXEC, found->ai_protocol);
    if (fd >= 0 && ::connect(fd, found->ai_addr, found->ai_addrlen) != 0) {
        ::close(fd);
        ::freeaddrinfo(found);
        return -1;
    }
    ::freeaddrinfo(found);
    // Small packets leave at once instead of being gathered, so the relay adds little delay to
    // short requests and replies.
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    return fd;
}

} // namespace

namespace {

QStringList testServer()
{
    QString address = qEnvironmentVariable("SABREL22_TEST_SERVER");
    if (address.isEmpty())
        address = QStringLiteral("127.0.0.1");
    // "host/3051" splits into host and port; a plain "host" gives one part, and the constructor
    // then takes 3050.
    return address.split(QLatin1Char('/'));
}

} // namespace

ConnectionRelay::ConnectionRelay()
    : ConnectionRelay(testServer().value(0), testServer().size() > 1 ? testServer().value(1).toInt() : 3050)
{
}

ConnectionRelay::ConnectionRelay(const QString& serverHost, int serverPort)
    : m_serverHost(serverHost.toLatin1())
    , m_serverPort(serverPort)
{
    m_listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free one, which getsockname reads back for m_port, so relays
    // running at once don't collide.
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    if (m_listen < 0 || ::bind(m_listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0
        || ::listen(m_listen, 16) != 0 || ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&addr), &len) != 0
        || ::pipe2(m_wake, O_CLOEXEC) != 0)
        throw std::runtime_error("relay: no port on 127.0.0.1");
    m_port = ntohs(addr.sin_port);
    // Started last: the loop polls the listening socket and the pipe from its first round.
    m_thread = std::thread([this] { loop(); });
}

ConnectionRelay::~ConnectionRelay()
{
    // The flag is set before the byte is written, so the woken loop finds it and returns. The
    // sockets are closed only after the join, when no other thread uses them.
    m_stop = true;
    const char c = 0;
    (void)!::write(m_wake[1], &c, 1);
    m_thread.join();
    for (Pair& p : m_pairs)
        closePair(p);
    ::close(m_listen);
    ::close(m_wake[0]);
    ::close(m_wake[1]);
}

QString ConnectionRelay::databaseName(const QString& serverPath) const
{
    return QStringLiteral("127.0.0.1/%1:%2").arg(m_port).arg(serverPath);
}

int ConnectionRelay::arm(Cut how, Which which)
{
    const long long made = m_made;
    const int arming = ++m_armings;
    // With 4 connections made, AnyNext covers 0 to the maximum, Newest 4 to 4, and NextMade 5 to
    // the maximum.
    m_armedFrom = which == Which::AnyNext ? 0 : which == Which::Newest ? made : made + 1;
    m_armedTo = which == Which::Newest ? made : std::numeric_limits<long long>::max();
    // Packs cut and arming number into one value that is never 0: ReplyLost (1) as arming 3 gives
    // 1 + 1 + 6 = 8, and the loop unpacks (8 - 1) % 2 = 1 and (8 - 1) / 2 = 3.
    m_armed = 1 + int(how) + 2 * arming;
    return arming;
}

bool ConnectionRelay::fell(int arming) const
{
    // m_fell is an int used as a bit set, so armings from 31 on have no bit and read as not
    // fallen.
    return arming > 0 && arming < 31 && (m_fell & (1 << arming)) != 0;
}

namespace {

long long steadyMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

void ConnectionRelay::downFor(int ms)
{
    // The deadline is stored before the wake byte, because the woken loop cuts only if down()
    // already holds.
    m_downUntil = steadyMs() + ms;
    const char c = 1;
    (void)!::write(m_wake[1], &c, 1);
}

bool ConnectionRelay::down() const
{
    return steadyMs() < m_downUntil;
}

void ConnectionRelay::silentFor(int ms)
{
    m_silentUntil = steadyMs() + ms;
    const char c = 1;
    (void)!::write(m_wake[1], &c, 1);
}

bool ConnectionRelay::silent() const
{
    return steadyMs() < m_silentUntil;
}

void ConnectionRelay::cutAllWhileDown()
{
    // silentFor() and the destructor write to the same pipe, so a wake-up alone doesn't mean the
    // link is down.
    if (!down())
        return;
    m_cuts += int(m_pairs.size());
    m_downHits += int(m_pairs.size());
    for (Pair& p : m_pairs) {
        closePair(p);
        noteCut();
    }
    m_pairs.clear();
}

void ConnectionRelay::closePair(Pair& p)
{
    if (p.station >= 0)
        ::close(p.station);
    if (p.server >= 0)
        ::close(p.server);
    // -1 makes a second call harmless and marks the pair for removal at the end of the loop's
    // round.
    p.station = p.server = -1;
}

void ConnectionRelay::accept()
{
    const int station = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
    if (station < 0)
        return;
    // A connection turned away counts as a down hit and leaves a cut time, but doesn't add to
    // m_cuts.
    if (down()) {
        ::close(station);
        ++m_downHits;
        noteCut();
        return;
    }
    const int server = connectTo(m_serverHost, m_serverPort);
    if (server < 0) {
        ::close(station);
        return;
    }
    const int one = 1;
    ::setsockopt(station, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    // Numbered only once the server side is connected, so a failed attempt doesn't shift the
    // ranges arm() works with.
    m_pairs.push_back({station, server, ++m_made});
}

bool ConnectionRelay::pass(int from, int to)
{
    char buffer[65536];
    const ssize_t n = ::recv(from, buffer, sizeof buffer, 0);
    // 0 means the peer closed and ends the pair; an interrupted read keeps it, and poll reports
    // the bytes again next round.
    if (n <= 0)
        return n < 0 && errno == EINTR;
    return sendAll(to, buffer, n);
}

void ConnectionRelay::cut(Pair& p, Cut how)
{
    char buffer[65536];
    // The request is taken off the socket for both cuts; with RequestLost it is simply dropped
    // here.
    const ssize_t n = ::recv(p.station, buffer, sizeof buffer, 0);
    if (how == Cut::ReplyLost && n > 0 && sendAll(p.server, buffer, n)) {
        // The request reached the server: its reply proves it was handled, and is dropped.
        pollfd w{p.server, POLLIN, 0};
        if (::poll(&w, 1, kReplyWaitMs) > 0)
            (void)!::recv(p.server, buffer, sizeof buffer, 0);
    }
    closePair(p);
    ++m_cuts;
    noteCut();
}

void ConnectionRelay::noteCut()
{
    std::lock_guard<std::mutex> hold(m_cutGuard);
    m_cutTimes.push_back(steadyMs());
}

std::vector<long long> ConnectionRelay::cutTimes() const
{
    std::lock_guard<std::mutex> hold(m_cutGuard);
    return m_cutTimes;
}

void ConnectionRelay::loop()
{
    while (!m_stop) {
        // Rebuilt each round: slot 0 is the wake pipe, 1 the listening socket, and pair i has 2 +
        // 2i (station) and 3 + 2i (server).
        std::vector<pollfd> fds{{m_wake[0], POLLIN, 0}, {m_listen, POLLIN, 0}};
        for (const Pair& p : m_pairs) {
            fds.push_back({p.station, POLLIN, 0});
            fds.push_back({p.server, POLLIN, 0});
        }
        if (silent()) {
            // Nothing passes and nothing is closed: what is on its way waits in the
            // sockets until the silence ends (or a wake-up, to stop or to cut).
            if (::poll(fds.data(), nfds_t(fds.size()), 0) > 0)
                for (size_t i = 1; i < fds.size(); ++i)
                    if (fds[i].revents)
                        m_held = true;
            // Waits on the pipe alone, at most 50 ms at a time. Held bytes stay readable, so
            // polling the other sockets here would return at once and spin.
            pollfd wake{m_wake[0], POLLIN, 0};
            const long long left = m_silentUntil - steadyMs();
            if (left > 0 && ::poll(&wake, 1, int(std::min<long long>(left, 50))) > 0) {
                char c = 0;
                (void)!::read(m_wake[0], &c, 1);
                if (m_stop)
                    return;
                cutAllWhileDown();
            }
            continue;
        }
        if (::poll(fds.data(), nfds_t(fds.size()), -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        if (fds[0].revents) {
            char c = 0;
            (void)!::read(m_wake[0], &c, 1);
            if (m_stop)
                return;
            cutAllWhileDown();
            // The pairs may just have been closed, so the polled results no longer match them; a
            // new round also notices a silence that has begun.
            continue;
        }
        if (fds[1].revents & POLLIN)
            accept();
        // accept() may have added a pair that wasn't polled. With one pair before, fds has 4 slots
        // and the new pair would need slot 5, so it waits for the next round.
        for (size_t i = 0; i < m_pairs.size() && 2 + 2 * i + 1 < fds.size(); ++i) {
            Pair& p = m_pairs[i];
            const short fromStation = fds[2 + 2 * i].revents;
            const short fromServer = fds[2 + 2 * i + 1].revents;
            bool open = true;
            if (fromStation) {
                const bool chosen = p.made >= m_armedFrom && p.made <= m_armedTo;
                // The exchange clears the arming as it is taken, so one connection gets the cut; a
                // connection outside the range leaves it armed.
                const int armed = chosen ? m_armed.exchange(0) : 0;
                if (armed) {
                    cut(p, Cut((armed - 1) % 2));
                    // Set after cut() returns, so once fell() is true both sockets are closed.
                    if (const int arming = (armed - 1) / 2; arming < 31)
                        m_fell |= 1 << arming;
                    open = false;
                } else {
                    open = pass(p.station, p.server);
                }
            }
            if (open && fromServer)
                open = pass(p.server, p.station);
            if (!open)
                closePair(p);
        }
        // Removed after the pass, since erasing during it would shift the pairs against their
        // slots in fds.
        std::erase_if(m_pairs, [](const Pair& p) { return p.station < 0; });
    }
}
