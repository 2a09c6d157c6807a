#pragma once
#include "KillNow.h"
#include "TypedCommand.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QProcess>
#include <QString>
#include <csignal>
#include <functional>

// A restore in a process of its own (restore_step, on the station root given), held at
// the request a test chooses: killed there, or frozen there as a station that stands
// still (a machine suspended, a process stopped), woken, and led to its end.
class HeldRestore {
public:
    // `silentSeconds`: where given, its heartbeat counts as silent after that long (not
    // half a minute) to a restore that waits as long. `unansweredSeconds`: where given, a
    // request the server leaves that long without a word stops it (not two minutes).
    HeldRestore(const QString& root, const QString& copy, const QString& database, int silentSeconds = 0,
                int unansweredSeconds = 0)
    {
        QProcessEnvironment env = stationEnvironment(root);
        if (silentSeconds > 0)
            env.insert(QStringLiteral("SABREL22_PASSO_SILENCIO"), QString::number(silentSeconds));
        if (unansweredSeconds > 0)
            env.insert(QStringLiteral("SABREL22_PASSO_SEM_RESPOSTA"), QString::number(unansweredSeconds));
        m_process.setProcessEnvironment(env);
        m_process.start(QStringLiteral(SABREL22_RESTORE_STEP), {copy, database});
    }
    ~HeldRestore()
    {
        wake();
        killNow(m_process);
        m_process.waitForFinished();
    }
    // Answers each step until the one `at` says stops there (not answered); false where
    // the restore ended first.
    bool holdAt(const std::function<bool(const QByteArray& step)>& at)
    {
        while (m_process.canReadLine() || m_process.waitForReadyRead(60000)) {
            const QByteArray line = m_process.readLine();
            m_said += line;
            if (!line.startsWith("@passo "))
                continue;
            if (at(line.trimmed()))
                return true;
            letGo();
        }
        return false;
    }
    // Held at its request that puts the copy back over the database at `path`.
    bool holdAtPutBack(const QString& path)
    {
        const QByteArray request = "@passo restore " + path.toUtf8();
        return holdAt([&](const QByteArray& step) { return step == request; });
    }
    // From there, the put-back let go: the record's word written right before it (the
    // very next step, or false), then the request; the word given where asked.
    bool letThePutBackGo(QByteArray* word = nullptr)
    {
        letGo();
        if (!holdAt([](const QByteArray&) { return true; }))
            return false;
        const QByteArray next = m_said.trimmed().split('\n').last();
        if (!next.startsWith("@passo registro "))
            return false;
        if (word)
            *word = next;
        letGo();
        return true;
    }
    // Frozen by its own number only: QProcess gives 0 for a process that ended, and a
    // signal to 0 would stop the test's whole process group (ctest, the tests beside this
    // one, the test server).
    bool freeze()
    {
        m_frozen = pid_t(m_process.processId());
        return m_frozen > 0 && ::kill(m_frozen, SIGSTOP) == 0;
    }
    void wake()
    {
        if (m_frozen > 0)
            ::kill(m_frozen, SIGCONT);
        m_frozen = 0;
    }
    // Goes on from where it stood, step by step, to its end: all it said.
    QByteArray finish()
    {
        wake();
        for (QDeadlineTimer ends(120000); m_process.state() != QProcess::NotRunning && !ends.hasExpired();) {
            m_process.write("\n");
            m_process.waitForReadyRead(200);
            m_said += m_process.readAll();
        }
        return m_said += m_process.readAll();
    }
    const QByteArray& said() const { return m_said; }
    // Its exit code, once it ended (-1: ended by a signal).
    int code() const
    {
        return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
    }
    // Answers the step it is held at: the request goes.
    void letGo()
    {
        m_process.write("\n");
        m_process.waitForBytesWritten();
    }
    // Killed where it stands, as a power cut does; what it said by then.
    QByteArray kill()
    {
        wake();
        killNow(m_process);
        m_process.waitForFinished();
        return m_said += m_process.readAll();
    }

private:
    QProcess m_process;
    QByteArray m_said;
    pid_t m_frozen = 0;
};

