/*
 * Does the work around the main window's start: it cleans up cut-short saves, brings the database
 * up to date, and reads or writes the station's small settings files. The upgrade runs on the
 * calling thread when there is nothing to change; otherwise a worker thread does it on its own
 * attachment while a local event loop keeps the window alive. Both ways end in the same sequence
 * of steps. Most settings readers fall back to a default, while an upgrade failure travels back to
 * the caller as an exception.
 */
#include "shell/Startup.h"
#include "db/DbError.h"
#include "platform/WholeFile.h"
#include "core/WholeNumber.h"
#include "shell/Credentials.h"
#include "db/LedgerTotals.h"
#include "upkeep/SchemaUpgrade.h"
#include "core/FormatFloat.h"
#include "db/UnitLogon.h"
#include "core/uMensagem.h"
#include "platform/LineFile.h"
#include "platform/StationPaths.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>

namespace startup {

bool isWholeNumber(const QString& text)
{
    return readInt(text).has_value();
}

// The text comes back as it stands in the file, without padding: "7" stays "7", while "abc" gives
// "01".
QString readTerminalNumber()
{
    QString number = QStringLiteral("01");
    if (auto f = LineFile::load(station::path(u"terminal.ini")))
        number = f->line(0);
    if (!isWholeNumber(number))
        number = QStringLiteral("01");
    return number;
}

QString condensedOnCode()
{
    try {
        // Line numbers count from 0, so this tests the second line of the file. The hex escape
        // below ends at the bracket, which is no hex digit, so it yields ESC alone.
        if (auto f = LineFile::load(station::path(u"c:\\Miltrex\\MrxSETUP.INI"))) {
            if (f->line(1) == QLatin1String("1"))
                return QStringLiteral("\x1b(s10h");
        }
    } catch (...) {
    }
    return QString(QChar(0x12));
}

int removeUnfinishedSaves()
{
    int removed = 0;
    // the folders the station's settings files and the CSV export are saved in
    for (const QString& folder : {station::path(u"c:\\Miltrex\\vavoz"), station::programFolder(), station::path(u"c:\\Miltrex")}) {
        // The try sits inside the loop so that a folder that fails does not keep the others from
        // being cleaned.
        try {
            removed += wholefile::removeLeftovers(folder);
        } catch (...) {
        }
    }
    return removed;
}

namespace {

// The schema comes first, and the later steps work on the upgraded tables. What could not be done
// is collected before those steps run.
void upToDate(SchemaUpgrade& upgrade, TLogon& logon, QStringList* notDone)
{
    upgrade.run();
    if (notDone)
        *notDone << upgrade.notDone();
    passwords::convertStored(logon);
    logon.pruneActionJournal();
    ledgertotals::foldWhenMany(logon, 0);
}

} // namespace

void bringDatabaseUpToDate(TLogon& logon, const Progress& progress, const std::vector<qint64>& ownAttachments,
                           QStringList* notDone)
{
    SchemaUpgrade upgrade(logon);
    upgrade.setProgress(progress);
    upgrade.setOwnAttachments(ownAttachments);
    upToDate(upgrade, logon, notDone);
}

QString notDoneText(const QStringList& notDone)
{
    // Two entries "a" and "b" become the lines "- a" and "- b": the first dash is put in front,
    // the others come from the separator.
    return QStringLiteral("A atualização do banco de dados não pôde fazer:\n%1\n"
                          "O programa funciona com o banco de dados como está; a próxima versão do programa "
                          "tenta de novo.")
        .arg(QStringLiteral("- ") + notDone.join(QStringLiteral("\n- ")));
}

namespace {
// Thrown through the upgrade from its progress when the program is to end.
struct Stopped {};
}

// Blocks its caller but keeps handling the GUI thread's events. The locals below are shared with
// the worker by reference, so every normal way out passes through the join first.
bool bringDatabaseUpToDateOffThread(TLogon& station, const Progress& progress, QStringList* notDone)
{
    // An ordinary start, with nothing to change or fill, runs here as it always has:
    // one look at the catalogue, no attachment more.
    {
        SchemaUpgrade look(station);
        if (!look.hasWork()) {
            upToDate(look, station, notDone);
            return true;
        }
    }
    // The data module's own attachment waits, touching nothing: it is no station at
    // work for another station's upgrade, nor for this one's.
    SchemaUpgrade::markStarting(station, true);
    // Takes the mark off on each way out, a rethrown failure included.
    struct Unmark {
        TLogon& l;
        ~Unmark() { SchemaUpgrade::markStarting(l, false); }
    } unmark{station};
    // The worker passes this number on as an own attachment, so that its upgrade does not count
    // the waiting data module as another station.
    const qint64 stationAttachment = integerOf(station.scalar(QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE")));

    std::atomic<bool> stop{false}, done{false};
    std::mutex guard;
    TLogon* working = nullptr;
    std::exception_ptr failure;
    QStringList told;
    QEventLoop loop;
    std::thread worker([&] {
        try {
            TLogon own;
            // This throw is caught at the end of the worker and rethrown on the calling thread; an
            // exception leaving a std::thread would terminate the program.
            if (!own.connectTo(station.databaseName()))
                throw DbError(own.lastError());
            own.setLockTimeout(station.lockTimeout());
            {
                const std::lock_guard<std::mutex> hold(guard);
                working = &own;
            }
            // Declared after the attachment and so destroyed before it: the pointer is null again
            // before the attachment goes.
            struct Forget {
                std::mutex& m;
                TLogon*& w;
                ~Forget()
                {
                    const std::lock_guard<std::mutex> hold(m);
                    w = nullptr;
                }
            } forget{guard, working};
            bringDatabaseUpToDate(
                own,
                [&](const QString& what, int percent) {
                    if (stop)
                        throw Stopped{};
                    // Queued to the loop object, which lives on the calling thread, so the
                    // callback may touch widgets.
                    if (progress)
                        QMetaObject::invokeMethod(&loop, [&progress, what, percent] { progress(what, percent); },
                                                  Qt::QueuedConnection);
                },
                {stationAttachment}, &told);
        } catch (const Stopped&) {
        } catch (...) {
            failure = std::current_exception();
        }
        done = true;
        // Queued rather than called directly: a quit posted before the loop has started is still
        // delivered once it runs.
        QMetaObject::invokeMethod(&loop, [&loop] { loop.quit(); }, Qt::QueuedConnection);
    });
    loop.exec();
    // The loop also ends when the application quits; done tells the two cases apart.
    if (!done) {
        // The program is ending: the upgrade stops at its next step, or its statement now.
        stop = true;
        // Holding the lock keeps the worker from destroying its attachment during the cancel.
        const std::lock_guard<std::mutex> hold(guard);
        if (working)
            working->cancelRunning();
    }
    worker.join();
    if (stop)
        return false;
    // what the worker told and the loop did not show yet
    QCoreApplication::sendPostedEvents(&loop);
    // Only read after the join, so neither this nor the told list needs a lock.
    if (failure)
        std::rethrow_exception(failure);
    if (notDone)
        *notDone << told;
    return true;
}

} // namespace startup

namespace startup {

// With current "03", the answer "7" gives "07" and "abc" gives "03". With a current text that is
// no number either, "abc" gives "1".
QString terminalFromAnswer(const QString& answer, const QString& current)
{
    const std::optional<int> n = readInt(answer);
    QString result = n ? FormatFloat(u"00", Decimal(*n)) : current;
    if (!isWholeNumber(result))
        result = QStringLiteral("1");
    return result;
}

namespace {
const QString kTempLogo = QStringLiteral("c:\\Miltrex\\vavoz\\templogo.ini");
}

QString centralPicturePath()
{
    // A setting that cannot be read counts as no picture chosen, so it cannot stop the start.
    try {
        if (auto f = LineFile::load(station::path(kTempLogo))) {
            if (!f->line(0).isEmpty())
                return station::path(f->line(0));
        }
    } catch (...) {
    }
    return QString();
}

void saveCentralPicturePath(const QString& file)
{
    LineFile::save(station::pathForWriting(kTempLogo), {file});
}

void writeTerminalNumber(const QString& number)
{
    LineFile::save(station::pathForWriting(u"terminal.ini"), {number});
}

} // namespace startup
