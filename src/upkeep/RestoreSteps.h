#pragma once
// What putting a copy back does on a station's own file and on a server alike: the
// report's words, what a long step or a wait tells as it goes, and the copy's check aside
// (upkeep/CopyRestore.cpp); and the restore on a server, step by step, under the record
// of restores kept beside the database (upkeep/ServerRestore.cpp). Only the upkeep's own
// files include it.

#include "upkeep/CopyRestore.h"
#include "upkeep/DatabaseCopy.h"

#include <QElapsedTimer>
#include <QString>
#include <functional>
#include <optional>

class DbError;

namespace dbcopy {

using Said = std::function<void(const QString&)>;
using Told = std::function<void(const Restored&)>;

QString nothingChanged(const QString& text);
QString attachedText(qint64 others, const QString& database);
QString notRestoredText(const QString& copy, const QString& wrong);
QString doneText(const QString& copy, const QString& database);

// Says `what` when a long piece of work or a wait begins, and again every ten seconds
// with how long it has taken (and how long it may), with the latest `why` (the engine's
// words for a refusal).
class Telling {
public:
    explicit Telling(Said said)
        : m_said(std::move(said))
    {
    }
    void operator()(const QString& what, int limitSeconds = 0, const QString& why = QString());
    void over() { m_what.clear(); }
    // The engine's lines of a long step, told as its time every few seconds.
    Lines lines(const QString& what);

private:
    Said m_said;
    QString m_what;
    QElapsedTimer m_clock;
    qint64 m_toldAt = -1;
};

// The copy made into a new database beside the one it replaces: what is wrong with
// it, or, whole, what its restore made (a database made from the same copy on the
// server again is known whole by it, and made after it by its creation time).
struct Trial {
    QString wrong;   // empty when whole
    Made whole;
};

// How the check of the copy aside goes about its name: `clear` leaves nothing there (the
// server's own work on it waited for, `seconds` at most); `afterDrop` tells what became
// of a check whose link dropped (the database the server went on making, whole, or
// nothing); `before` runs before each check, `again` as one is done again.
struct Aside {
    std::function<void(int seconds)> clear;
    std::function<std::optional<Trial>(const QString& asideName)> afterDrop;
    std::function<void()> before;
    std::function<void(const DbError& why)> again;
};

// The copy restored as `asideName` and read. A connection lost, the server busy with it
// a moment, or any condition of its own that may pass, says nothing of the copy: it is
// checked again, for as long as a condition is waited out.
Trial trial(const QString& copy, const QString& asideName, const QString& database, bool replace, const Aside& aside,
            const Lines& lines);

// The copy put back as the database at `place` on its server (restoreCopy's way there).
Restored restoreOnServer(const Place& place, const QString& database, const QString& copy, const Said& said,
                         const Told& told, const QString& takeOver);

} // namespace dbcopy
