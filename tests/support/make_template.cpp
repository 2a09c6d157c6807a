// Makes the database every test of a run starts from: a new installation's, made
// once. Usage: make_test_template PATH
// It is made under a name of its own beside PATH and then takes PATH's name in one step:
// a run that starts beside another making it (the explorer's slices, each from the same
// build) finds no file there, or a whole one.
#include "upkeep/NewDatabase.h"
#include "platform/FirebirdEnv.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

int main(int argc, char* argv[])
{
    prepareFirebirdEnvironment();
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "uso: make_test_template CAMINHO\n");
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QString making = path + QStringLiteral(".fazendo-%1").arg(QCoreApplication::applicationPid());
    QFile::remove(making);
    try {
        newdb::createInstallation(making);
    } catch (const std::exception& e) {
        QFile::remove(making);
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    if (std::rename(QFile::encodeName(making).constData(), QFile::encodeName(path).constData()) != 0) {
        std::perror("make_test_template");
        QFile::remove(making);
        return 1;
    }
    return 0;
}
