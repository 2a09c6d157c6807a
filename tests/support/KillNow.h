#pragma once
// A child process killed at once (SIGKILL), as a power cut or a station switched off
// does. Never a signal to pid 0: QProcess gives 0 for a process it has seen end, and
// kill(0, ...) would reach the test's whole process group (ctest and every test it
// runs beside this one).
#include <QProcess>

#include <csignal>

inline void killNow(QProcess& process)
{
    const qint64 pid = process.processId();
    if (pid > 0)
        ::kill(pid_t(pid), SIGKILL);
}
