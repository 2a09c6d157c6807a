#pragma once
// A limit of the test server's process (which runs on this machine) tightened to what it
// uses now and a little more, as a server with many databases and stations meets it, and
// put back as it was once let go of: its open files (a Firebird 3 server at that limit
// turns away what it cannot open), or its memory (it then cannot allocate). Only the soft
// limit moves: a hard limit lowered could not be raised again.
#include "TestStation.h"

#include <QDir>
#include <QFile>
#include <QString>

#include <sys/resource.h>
#include <sys/types.h>

class ServerLimit {
public:
    explicit ServerLimit(int resource)
        : m_resource(resource)
    {
        m_pid = serverPid();
        if (m_pid > 0 && ::prlimit(m_pid, __rlimit_resource(m_resource), nullptr, &m_was) != 0)
            m_pid = 0;
    }
    ~ServerLimit() { lift(); }
    ServerLimit(const ServerLimit&) = delete;
    ServerLimit& operator=(const ServerLimit&) = delete;

    bool known() const { return m_pid > 0; }
    // Whether the server running now is the process whose limit this holds (one started
    // again, by whoever, is another).
    bool sameServer() const { return known() && serverPid() == m_pid; }
    // Room for `room` more files, or `room` more megabytes.
    void tighten(int room)
    {
        if (!known())
            return;
        rlimit tight = m_was;
        tight.rlim_cur = rlim_t(used() + (m_resource == RLIMIT_AS ? qint64(room) << 20 : room));
        ::prlimit(m_pid, __rlimit_resource(m_resource), &tight, nullptr);
        m_tight = true;
    }
    void lift()
    {
        if (m_tight)
            ::prlimit(m_pid, __rlimit_resource(m_resource), &m_was, nullptr);
        m_tight = false;
    }

private:
    static pid_t serverPid() { return pid_t(TestServer::process().toInt()); }
    qint64 used() const
    {
        if (m_resource != RLIMIT_AS)
            return QDir(QStringLiteral("/proc/%1/fd").arg(m_pid))
                .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)
                .size();
        QFile status(QStringLiteral("/proc/%1/status").arg(m_pid));
        if (!status.open(QIODevice::ReadOnly))
            return 0;
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("VmSize:"))
                return line.mid(7).trimmed().split(' ').value(0).toLongLong() * 1024;
        return 0;
    }

    int m_resource;
    pid_t m_pid = 0;
    rlimit m_was {};
    bool m_tight = false;
};
