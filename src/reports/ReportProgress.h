#pragma once
// The progress of a report or export while it is prepared, for every report window:
// the progress bar moved as the rows are walked, the waiting panel
// "A G U A R D E . . ." shown while the report is prepared and hidden when it is
// shown or fails, "Imprimir" taken once until the run ends, and a close of the
// window that stops the run.
//
// The report's reading runs off the GUI thread (read()), on an attachment of the
// window's own in a read-only read-committed transaction, while the GUI thread's
// event loop runs (the rows a reading notes are walked on the bar as they arrive,
// readWalking()); the walk over the rows stays on the GUI thread, in slices: the
// event loop runs every few milliseconds, so the window keeps painting and answering
// (a close, the clock, another window), and a second "Imprimir" finds the run busy.
// A window whose run fills anything outside memory (staging rows, a file) gives the
// run its cleanup, called when the run is cancelled or fails.
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

class QLabel;
class QProgressBar;
class QWidget;
class TLogon;

namespace report {

class ReadingThread;

inline const QString waitingText = QStringLiteral("A G U A R D E . . .");

// How a window's bar follows its rows.
enum class BarRule {
    RecordShare,   // RecNo x 10000 div ((RecordCount - 1) x 100), RecNo from 1
    Counter,       // one step per row, back to 0 once it passes 100
    Still,         // shown, never moved
};

// The bar's value for a row under RecordShare, in whole numbers: nullopt when the
// computation fails (one row only divides by zero), and the bar keeps its value.
std::optional<int> recordShare(qint64 recNo, qint64 recordCount);

// What a computation calls for each row it walks: row recNo (from 1) of count. A
// window passes its progress's row(); a computation run without a window walks
// nothing.
using RowWalk = std::function<void(qint64 recNo, qint64 count)>;
inline const RowWalk noWalk = [](qint64, qint64) {};

// The rows a reading off the GUI thread walked, noted there as they come (note())
// and taken on the GUI thread (take(): those noted since the last take, in order).
class NotedRows {
public:
    void note(qint64 recNo, qint64 count);
    std::vector<std::pair<qint64, qint64>> take();
    // Rows taken and not walked yet, back before those noted since.
    void putBack(std::vector<std::pair<qint64, qint64>> rows);

private:
    std::mutex m_guard;
    std::vector<std::pair<qint64, qint64>> m_rows;
};

// Thrown out of a run's work when the window was closed meanwhile; it is no error
// and is never shown (it does not derive from std::exception on purpose, so the
// windows' error boxes let it through).
struct RunCancelled {};

class ReportProgress : public QObject {
    Q_OBJECT
public:
    enum class Outcome { Done, Failed, Cancelled, Busy };

    // bar and waiting may be null (a window without them). The waiting panel keeps
    // its place: it is shown by its text, hidden by clearing it.
    ReportProgress(QWidget* window, QProgressBar* bar, QLabel* waiting, BarRule rule = BarRule::RecordShare);
    ~ReportProgress() override;

    // Runs one report: the panel shown (and painted), the bar at 0, the work run
    // through attempt (which shows the window's errors and says whether it went
    // through), then the panel hidden. Returns Busy at once, without running
    // anything, while another run of this window is under way. On a cancel or a
    // failure the cleanup runs before the panel is hidden.
    Outcome run(const std::function<void()>& work,
                const std::function<bool(const std::function<void()>&)>& attempt,
                const std::function<void()>& cleanup = {});

    // Inside the work: the row recNo (from 1) of count walked; moves the bar by the
    // window's rule and, every few milliseconds, lets the event loop run. Throws
    // RunCancelled once the window was closed.
    void row(qint64 recNo, qint64 count);
    // Inside the work, between two long steps: the bar set to percent (Still
    // windows keep it), the event loop let run, RunCancelled after a close.
    void step(int percent);
    // Lets the event loop run; throws RunCancelled after a close.
    void yield();
    // row() as the computations call it back, for the rows they walk.
    RowWalk walker() { return std::bind_front(&ReportProgress::row, this); }

    // Inside the work, in a long loop that moves no bar: lets the event loop run
    // once a slice's time has passed; throws RunCancelled after a close.
    void keepAnswering();

    // Inside the work: the report's reading, run on a thread of its own with the
    // window's own attachment to the station's database (opened at the first
    // reading, kept while the window lives), the GUI thread's event loop running
    // until it is done. The reading gets that attachment: its SELECTs run in a
    // read-only read-committed transaction. It must touch no widget and not the
    // station's attachment. Its result, or what it threw (a DbError, ...), comes
    // back here. A close of the window meanwhile stops the statement under way and
    // throws RunCancelled once the reading has ended.
    // The program being ended meanwhile (its event loop told to exit: a signal,
    // "Sair") stops the statement too, and the run ends as after a close.
    template <class F>
    auto read(TLogon& station, F&& reading) -> std::invoke_result_t<F&, TLogon&>
    {
        using R = std::invoke_result_t<F&, TLogon&>;
        std::optional<R> result;
        readOff(station, [&](TLogon& db) { result.emplace(reading(db)); });
        return std::move(*result);
    }
    // read() for a reading whose computation walks the rows it reads (a RowWalk as
    // its second argument): off the GUI thread each row walked is only noted; here
    // the rows noted are walked in the same order, each once, through row() (or the
    // window's own walk, which moves its bar its own way and calls step()): while
    // the reading runs, those noted so far at every turn of the wait (the bar moves
    // during a long reading; a close is taken once the reading has ended), and once
    // it is back the rest, the window answering meanwhile: a close stops the run there.
    template <class F>
    auto readWalking(TLogon& station, F&& reading, const RowWalk& walk = {})
        -> std::invoke_result_t<F&, TLogon&, const RowWalk&>
    {
        using R = std::invoke_result_t<F&, TLogon&, const RowWalk&>;
        NotedRows noted;
        const RowWalk note = std::bind_front(&NotedRows::note, &noted);
        std::optional<R> result;
        readOff(station, [&](TLogon& db) { result.emplace(reading(db, note)); }, [&] { walkNoted(noted, walk); });
        walkNoted(noted, walk);
        return std::move(*result);
    }
    // Round trips of the readings run off the GUI thread, for the benchmarks.
    qint64 readingRoundTrips() const;
    // For the benchmark's comparison only: every reading run on the GUI thread with
    // the station's attachment, and keepAnswering() never letting the event loop
    // run (the pages laid out in one step), as the windows worked before.
    static void setOneStepOnGuiThread(bool oneStep);
    // For the tests of the program and of the windows: runs on the reading's thread,
    // with its attachment, once each reading's work is done and before its end is
    // told (a reading held there; what it throws is the reading's). Empty: nothing.
    static void setAtReadingsEnd(std::function<void(TLogon&)> hook);

    // Stops the run under way: its next row or step throws. The window being closed
    // or put away while it runs does the same.
    void cancel();
    bool running() const { return m_running; }
    bool cancelled() const { return m_cancelled; }
    bool waitingShown() const;

    // Milliseconds of work between two turns of the event loop (15; a test may ask
    // for a turn at every row with 0).
    static int sliceMs();
    static void setSliceMs(int ms);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // `meanwhile` runs on the GUI thread at every turn of the wait for the reading.
    void readOff(TLogon& station, const std::function<void(TLogon&)>& reading,
                 const std::function<void()>& meanwhile = {});
    void walkNoted(NotedRows& noted, const RowWalk& walk);
    void setBar(int value);
    void showPendingBar();
    void showWaiting(bool shown);

    QPointer<QWidget> m_window;
    QPointer<QProgressBar> m_bar;
    QPointer<QLabel> m_waiting;
    BarRule m_rule;
    bool m_running = false;
    bool m_cancelled = false;
    int m_counter = 0;
    int m_pendingBar = -1;   // the bar's value not painted yet
    qint64 m_sliceStarted = 0;
    std::unique_ptr<ReadingThread> m_reader;
    const void* m_reading = nullptr;   // the reading under way
    bool m_walkingMeanwhile = false;   // rows walked inside the wait for a reading
    bool m_meanwhileSliceOver = false; // ... past their slice: the rest wait for the next turn
};

} // namespace report
