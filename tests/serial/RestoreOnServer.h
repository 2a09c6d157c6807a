#pragma once
// A copy put back on the test server, by a test that may take the server away (it runs
// alone, and starts the server again once done): a database with its copy, what the
// database holds once the copy is back, and the installer typed as a failed start
// prints it.
#include "ServerTakenAway.h"
#include "TestStation.h"
#include "upkeep/DatabaseCopy.h"

#include <QByteArray>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

class RestoreOnServer : public ServerTakenAway {
protected:
    static QString S(const char* text) { return QString::fromUtf8(text); }
    static qint64 count(TLogon& l, const char* sql) { return integerOf(l.scalar(S(sql))); }
    static int shutdownMode(TLogon& l)
    {
        return int(integerOf(l.scalar(S("SELECT MON$SHUTDOWN_MODE FROM MON$DATABASE"))));
    }

    // A database on the server with `rows` ledger rows, its copy, and customer 78
    // written after the copy (the copy put back has none).
    void makeDatabase(const char* name, int rows)
    {
        path = TestServer::createDatabase(S(name));
        direct = TestServer::address() + QLatin1Char(':') + path;
        fillLedger(direct, rows);
        copy = dbcopy::backup(direct, QFileInfo(path).absolutePath() + QLatin1Char('/') + S(name) + S("-copia.fbk"));
        attachStation(direct)->run(S("INSERT INTO CLIENTES (CODIGO, NOME) VALUES (78, 'DEPOIS')"));
    }
    // The database holds the copy's rows, open to the stations, and writes each commit
    // through to the disk, as it did before.
    void holdsTheCopy(int rows)
    {
        auto l = attachStation(direct);
        EXPECT_EQ(shutdownMode(*l), 0);
        EXPECT_EQ(count(*l, "SELECT MON$FORCED_WRITES FROM MON$DATABASE"), 1);
        EXPECT_EQ(count(*l, "SELECT COUNT(*) FROM CLIENTES WHERE CODIGO = 78"), 0);
        EXPECT_EQ(count(*l, "SELECT COUNT(*) FROM ESTFIC"), rows);
        EXPECT_EQ(count(*l, "SELECT COUNT(*) FROM EMPRESA"), 1);
    }

    // The installer, started as a failed start prints it (the station's settings in its
    // own root).
    void startInstaller(QProcess& installer, const QString& database)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(S("SABREL22_ESTACAO"), m_station.root());
        installer.setProcessEnvironment(env);
        installer.setProcessChannelMode(QProcess::MergedChannels);
        installer.start(S(SABREL22_INSTALLER), {S("--restaurar-copia"), copy, database});
    }
    // What it said up to the line that holds `step` (all it said where it ended before).
    static QByteArray readUntil(QProcess& installer, const char* step)
    {
        QByteArray said;
        while (!said.contains(step) && installer.waitForReadyRead(120000))
            said += installer.readAll();
        return said;
    }
    // What it said to its end (killed after `ms`, and a failure, where it went on).
    static QByteArray finish(QProcess& installer, int ms = 300000)
    {
        if (!installer.waitForFinished(ms)) {
            installer.kill();
            installer.waitForFinished();
            ADD_FAILURE() << "the installer was still working after " << ms / 1000 << " s";
        }
        return installer.readAll();
    }

    QString path, direct, copy;
    TestStation m_station;
};
