#pragma once
// A command line typed at a station as a message or the README prints it: bash runs it,
// in the station's own root, with the installer on the path by its name (as an
// installation puts it there). Needs SABREL22_INSTALLER, the installer the build made.
#include <QFileInfo>
#include <QProcess>
#include <QString>

struct Typed {
    int code = -1;
    QString output;   // standard output and error, as the person at the station reads them
};

inline QProcessEnvironment stationEnvironment(const QString& root)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("SABREL22_ESTACAO"), root);
    env.insert(QStringLiteral("PATH"), QFileInfo(QStringLiteral(SABREL22_INSTALLER)).absolutePath() + QLatin1Char(':')
                                           + env.value(QStringLiteral("PATH")));
    return env;
}

inline Typed typed(const QString& root, const QString& command, int ms = 600000)
{
    QProcess p;
    p.setProcessEnvironment(stationEnvironment(root));
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("bash"), {QStringLiteral("-c"), command});
    p.closeWriteChannel();
    Typed r;
    if (!p.waitForFinished(ms)) {
        p.kill();
        p.waitForFinished();
    }
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.output = QString::fromUtf8(p.readAll());
    return r;
}

// The installer's verb, typed as the README writes it.
inline Typed restoreCommand(const QString& root, const QString& copy, const QString& database = QString())
{
    QString command = QStringLiteral("sabrel22-instalar --restaurar-copia '%1'").arg(copy);
    if (!database.isEmpty())
        command += QStringLiteral(" '%1'").arg(database);
    return typed(root, command);
}
