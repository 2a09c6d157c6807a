#pragma once
// A window that ends the program calls QCoreApplication::exit(); with no loop
// running (a test), that leaves the application's quit state set, and every later
// event loop of the test binary returns at once (a report's reading, a start's
// upgrade). Held by a test that makes such a window end the program: when it goes,
// the application's own loop runs once and ends, which clears that state.
#include <QCoreApplication>
#include <QTimer>

class ProgramExitUndone {
public:
    ProgramExitUndone() = default;
    ~ProgramExitUndone()
    {
        QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
        QCoreApplication::exec();
    }
    ProgramExitUndone(const ProgramExitUndone&) = delete;
    ProgramExitUndone& operator=(const ProgramExitUndone&) = delete;
};
