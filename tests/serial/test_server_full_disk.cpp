// Putting a copy back on a server whose disk is full: told as such, naming the server,
// the copy not blamed, nothing changed. Runs alone, and starts the test server again
// once done (a Firebird 3 server that met a full disk among many restores once died).
#include "ServerTakenAway.h"
#include "upkeep/DatabaseCopy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>
#include <sys/mount.h>

namespace {

QString S(const char* text) { return QString::fromUtf8(text); }

} // namespace

class ServerFullDisk : public ServerTakenAway {};

TEST_F(ServerFullDisk, IsToldAsSuchAndTheCopyIsNotBlamed)
{
    // The server's database on a small disk of its own: the copy, whole, does not fit
    // beside it while it is checked. The server sends no error number, only its words.
    TestStation st;
    st.logon().close();
    QTemporaryDir disk(qEnvironmentVariable("SABREL22_TEST_SERVER_DIR") + S("/disco-XXXXXX"));
    ASSERT_TRUE(disk.isValid());
    const QString path = disk.path() + S("/BANCO.FDB");
    const QString db = TestServer::address() + QLatin1Char(':') + path;
    const QString copy = disk.path() + S("-copia.fbk");
    fillLedger(st.databasePath(), 60000);
    dbcopy::backup(st.databasePath(), copy);
    QFile(copy).setPermissions(QFile(copy).permissions() | QFileDevice::ReadOther);
    const qint64 size = QFileInfo(st.databasePath()).size();
    if (::mount("tmpfs", disk.path().toLocal8Bit().constData(), "tmpfs", 0,
                QByteArray("mode=0777,size=" + QByteArray::number(size + size / 3)).constData()) != 0)
        GTEST_SKIP() << "this machine lets no small disk be mounted for the test (" << std::strerror(errno) << ")";
    struct Unmount {
        QString at;
        ~Unmount() { ::umount2(at.toLocal8Bit().constData(), MNT_DETACH); }
    } unmount{disk.path()};
    ASSERT_TRUE(QFile::copy(st.databasePath(), path));
    QFile(path).setPermissions(QFile(path).permissions() | QFileDevice::ReadOther | QFileDevice::WriteOther);
    attachStation(db)->run(S("INSERT INTO CLIENTES (CODIGO, NOME) VALUES (78, 'DEPOIS')"));

    // Typed as a failed start prints it.
    QProcess installer;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(S("SABREL22_ESTACAO"), st.root());
    installer.setProcessEnvironment(env);
    installer.setProcessChannelMode(QProcess::MergedChannels);
    installer.start(S(SABREL22_INSTALLER), {S("--restaurar-copia"), copy, db});
    ASSERT_TRUE(installer.waitForFinished(240000));
    const QString said = QString::fromUtf8(installer.readAll());
    SCOPED_TRACE(said.toStdString());
    EXPECT_EQ(installer.exitCode(), 1);
    EXPECT_TRUE(said.contains(S("A cópia %1 não pôde ser restaurada: falta espaço no disco do servidor 127.0.0.1").arg(copy)));
    for (const char* blame : {"incompleta", "danificada", "No space", "Firebird"})
        EXPECT_FALSE(said.contains(S(blame))) << blame;
    EXPECT_TRUE(said.endsWith(S("Nada foi alterado.\n")));
    EXPECT_FALSE(QFile::exists(path + S(".restaurando")));
    auto l = attachStation(db);
    EXPECT_EQ(integerOf(l->scalar(S("SELECT COUNT(*) FROM CLIENTES WHERE CODIGO = 78"))), 1);
    EXPECT_EQ(integerOf(l->scalar(S("SELECT MON$SHUTDOWN_MODE FROM MON$DATABASE"))), 0);
}
