#pragma once
// Locks on files, which the kernel drops when their holder dies: one running copy per
// station (InstanceLock), and turns that every process of the machine takes (MachineLock).
// A copy that crashed never blocks the next start (the same as an abandoned mutex on the
// old platform).

#include <QString>

// One running copy per station: an exclusive lock on a file in the station root.
class InstanceLock {
public:
    explicit InstanceLock(const QString& name);   // "InstanciaIniciadaSabrel22"
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // True when this process now holds the lock (kept until it ends or the object goes).
    bool tryAcquire();

private:
    QString m_file;
    int m_fd = -1;
};

// A lock every process of this machine meets, on a file in its temporary folder: holders
// that share it go together, one that holds it alone waits for them and they for it. A
// holder is waited for `waitMs` at most (one stopped while it held it is then passed by);
// a lock file that cannot be opened holds nothing back.
class MachineLock {
public:
    MachineLock(const QString& name, bool shared, int waitMs);
    ~MachineLock() { release(); }
    MachineLock(const MachineLock&) = delete;
    MachineLock& operator=(const MachineLock&) = delete;

    bool held() const { return m_fd >= 0; }
    void release();

private:
    int m_fd = -1;
};
