// Every test binary starts here: the program's application on the offscreen platform, and the
// Firebird environment the program itself prepares.
#include "TestStation.h"
#include "core/GuardedApplication.h"
#include "core/WidgetDialogs.h"
#include "platform/FirebirdEnv.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cups/cups.h>
#include <optional>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The engine's lock and shared-memory files of this test process (and of the programs
    // it starts, which inherit the folder) kept apart from every other test's: a test that
    // freezes or kills a process holding the engine's shared memory can then hold up
    // itself only, never the tests beside it. A folder given from outside is kept.
    std::optional<QTemporaryDir> lockFolder;
    if (qEnvironmentVariableIsEmpty("FIREBIRD_LOCK")) {
        lockFolder.emplace(QDir::tempPath() + QStringLiteral("/sabrel22-teste-motor-XXXXXX"));
        if (lockFolder->isValid())
            qputenv("FIREBIRD_LOCK", QFile::encodeName(lockFolder->path()));
    }
    prepareFirebirdEnvironment();
    // No test prints on the machine's own printers: until a test starts its CUPS
    // sandbox, the printer list is that of a server that is not there.
    cupsSetServer("/nonexistent/sabrel22-tests/cups.sock");
    // The program's own guard: an exception that reaches the event loop shows the
    // error box (a scripted one in a test) instead of ending the binary.
    GuardedApplication app(argc, argv);
    WidgetDialogs screenDialogs;
    setScreenDialogs(&screenDialogs);
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    TestStation::cleanUpTemplates();
    return result;
}
