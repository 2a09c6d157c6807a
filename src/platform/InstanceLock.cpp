/*
 * Both classes lock with flock() on a descriptor kept in m_fd, and closing that descriptor gives
 * the lock up; the lock files stay on disk. InstanceLock tries once, while MachineLock tries in
 * its constructor until its wait runs out.
 */
#include "platform/InstanceLock.h"
#include "platform/StationPaths.h"

#include <QDir>
#include <QDeadlineTimer>
#include <QFile>
#include <QThread>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

InstanceLock::InstanceLock(const QString& name)
    : m_file(station::root() + QLatin1Char('/') + name + QStringLiteral(".lock"))
{
}

InstanceLock::~InstanceLock()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool InstanceLock::tryAcquire()
{
    // flock() belongs to the opened file, so opening it again here would collide with this
    // object's own lock.
    if (m_fd >= 0)
        return true;
    QDir().mkpath(station::root());
    // O_CLOEXEC keeps programs started from here from inheriting the descriptor, which would hold
    // the lock after this process ends.
    int fd = ::open(QFile::encodeName(m_file).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return true;   // cannot even create the lock file: do not stop the station for that
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    return true;
}

MachineLock::MachineLock(const QString& name, bool shared, int waitMs)
{
    const QByteArray file = QFile::encodeName(QDir::tempPath() + QLatin1Char('/') + name + QStringLiteral(".lock"));
    // (never through a link someone else left there; readable and lockable by every user)
    m_fd = ::open(file.constData(), O_RDONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (m_fd < 0)
        return;
    ::fchmod(m_fd, 0666);
    // flock() has no timeout, so it is tried without blocking every 2 ms. The first try comes
    // before the deadline check, so a waitMs of 0 still gets one.
    for (QDeadlineTimer within(waitMs);;) {
        if (::flock(m_fd, (shared ? LOCK_SH : LOCK_EX) | LOCK_NB) == 0)
            return;
        if ((errno != EWOULDBLOCK && errno != EINTR) || within.hasExpired())
            break;
        QThread::usleep(2000);
    }
    release();
}

void MachineLock::release()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}
