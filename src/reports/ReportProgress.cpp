#include "reports/ReportProgress.h"

#include "db/UnitLogon.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>

namespace report {

namespace {

// One reading handed to the thread: what it runs, on which database, and how it
// ended. The GUI thread waits in `loop` until `ended` (or, once the program's event
// loop was told to exit, on `endedNow`).
struct Reading {
    std::function<void(TLogon&)> work;
    QString databaseName;
    std::exception_ptr error;
    std::atomic<bool> ended{false};
    QPointer<QEventLoop> loop;   // touched on the GUI thread only
    std::mutex guard;
    std::condition_variable endedNow;

    void end()
    {
        {
            const std::lock_guard<std::mutex> hold(guard);
            ended = true;
        }
        endedNow.notify_all();
    }
    // True once ended, false when the time passed first.
    bool waitEnded(std::chrono::milliseconds most)
    {
        std::unique_lock<std::mutex> hold(guard);
        return endedNow.wait_for(hold, most, [this] { return ended.load(); });
    }
};

std::function<void(TLogon&)> atReadingsEnd;

} // namespace

void NotedRows::note(qint64 recNo, qint64 count)
{
    const std::lock_guard<std::mutex> hold(m_guard);
    m_rows.emplace_back(recNo, count);
}

void NotedRows::putBack(std::vector<std::pair<qint64, qint64>> rows)
{
    const std::lock_guard<std::mutex> hold(m_guard);
    rows.insert(rows.end(), m_rows.begin(), m_rows.end());
    m_rows.swap(rows);
}

std::vector<std::pair<qint64, qint64>> NotedRows::take()
{
    std::vector<std::pair<qint64, qint64>> taken;
    const std::lock_guard<std::mutex> hold(m_guard);
    taken.swap(m_rows);
    return taken;
}

// The thread a window's readings run on, and the attachment it owns: opened at the
// first reading, closed when the window goes (or after a reading was stopped, so
// that a cancel arriving late cannot reach the next one).
class ReadingThread {
public:
    ReadingThread()
        : m_context(new QObject)
    {
        m_thread.setObjectName(QStringLiteral("leitura do relatorio"));
        m_context->moveToThread(&m_thread);
        QObject::connect(&m_thread, &QThread::finished, m_context, &QObject::deleteLater);
        m_thread.start();
    }

    ~ReadingThread()
    {
        cancel(nullptr);
        QMetaObject::invokeMethod(m_context, [this] { m_logon.close(); }, Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }

    void start(const std::shared_ptr<Reading>& reading)
    {
        QMetaObject::invokeMethod(m_context, [this, reading] { runOne(reading); }, Qt::QueuedConnection);
    }

    // Stops the reading under way when it is `reading` (any, with null).
    void cancel(const void* reading)
    {
        const std::lock_guard<std::mutex> hold(m_guard);
        if (m_current && (!reading || m_current == reading)) {
            m_stopped = true;
            m_logon.cancelRunning();
        }
    }

    qint64 roundTrips() const { return m_trips; }

private:
    void runOne(const std::shared_ptr<Reading>& reading)
    {
        {
            const std::lock_guard<std::mutex> hold(m_guard);
            m_current = reading.get();
        }
        try {
            if (!m_logon.isOpen() || m_logon.databaseName() != reading->databaseName) {
                if (!m_logon.connectTo(reading->databaseName))
                    throw DbError(m_logon.lastError());
            }
            const qint64 before = m_logon.roundTrips();
            struct Count {
                TLogon& logon;
                qint64 before;
                std::atomic<qint64>& trips;
                ~Count() { trips += logon.roundTrips() - before; }
            } count{m_logon, before, m_trips};
            reading->work(m_logon);
            if (atReadingsEnd)
                atReadingsEnd(m_logon);
        } catch (...) {
            reading->error = std::current_exception();
        }
        {
            const std::lock_guard<std::mutex> hold(m_guard);
            m_current = nullptr;
            if (m_stopped) {
                m_stopped = false;
                m_logon.close();
            }
        }
        reading->end();
        QMetaObject::invokeMethod(
            qApp, [reading] { if (reading->loop) reading->loop->quit(); }, Qt::QueuedConnection);
    }

    QThread m_thread;
    QObject* m_context;   // lives on m_thread: what is invoked there runs there
    TLogon m_logon;       // used on m_thread only, but for cancelRunning()
    std::mutex m_guard;
    const void* m_current = nullptr;
    bool m_stopped = false;
    std::atomic<qint64> m_trips{0};
};

namespace {

qint64 nowMs()
{
    static QElapsedTimer clock = [] { QElapsedTimer c; c.start(); return c; }();
    return clock.elapsed();
}

int slice = 15;
bool oneStepOnGuiThread = false;

} // namespace

int ReportProgress::sliceMs() { return slice; }
void ReportProgress::setSliceMs(int ms) { slice = ms; }

std::optional<int> recordShare(qint64 recNo, qint64 recordCount)
{
    const qint64 divisor = (recordCount - 1) * 100;
    if (divisor == 0)
        return std::nullopt;
    return int(recNo * 10000 / divisor);
}

ReportProgress::ReportProgress(QWidget* window, QProgressBar* bar, QLabel* waiting, BarRule rule)
    : QObject(window)
    , m_window(window)
    , m_bar(bar)
    , m_waiting(waiting)
    , m_rule(rule)
{
    if (m_bar)
        m_bar->setRange(0, 100);
    if (m_window)
        m_window->installEventFilter(this);
}

ReportProgress::~ReportProgress() = default;

void ReportProgress::readOff(TLogon& station, const std::function<void(TLogon&)>& reading,
                             const std::function<void()>& meanwhile)
{
    if (m_cancelled || !m_window)
        throw RunCancelled{};
    if (oneStepOnGuiThread) {
        reading(station);
        return;
    }
    if (!m_reader)
        m_reader = std::make_unique<ReadingThread>();
    auto one = std::make_shared<Reading>();
    one->work = reading;
    one->databaseName = station.databaseName();
    QEventLoop loop;
    one->loop = &loop;
    m_reading = one.get();
    // A stop asked for just before a statement starts finds none to stop: it is asked
    // again until the reading has ended. The same turn walks what the reading noted.
    std::exception_ptr meanwhileError;
    QTimer again;
    again.setInterval(20);
    QObject::connect(&again, &QTimer::timeout, [&] {
        if (m_cancelled || !m_window) {
            m_reader->cancel(one.get());
            return;
        }
        if (!meanwhile || meanwhileError)
            return;
        m_walkingMeanwhile = true;
        m_meanwhileSliceOver = false;
        m_sliceStarted = nowMs();
        try {
            meanwhile();
        } catch (...) {
            meanwhileError = std::current_exception();
        }
        m_walkingMeanwhile = m_meanwhileSliceOver = false;
        showPendingBar();
    });
    again.start();
    m_reader->start(one);
    // The window paints and answers until the reading is done; a close meanwhile
    // stops its statement, and the loop still waits for the reading to end, as it
    // works on what this function holds.
    bool ending = false;
    while (!one->ended) {
        if (loop.exec() >= 0)
            continue;
        // The program's event loop was told to exit (a signal, "Sair"): from here on
        // no event loop runs, so no turn of this one would stop the statement. It is
        // stopped now, asked again until the reading has ended, and the run ends as
        // after a close.
        ending = true;
        m_reader->cancel(one.get());
        while (!one->waitEnded(std::chrono::milliseconds(20)))
            m_reader->cancel(one.get());
    }
    again.stop();
    m_reading = nullptr;
    m_sliceStarted = nowMs();
    if (ending) {
        cancel();
        throw RunCancelled{};
    }
    if (m_cancelled || !m_window)
        throw RunCancelled{};
    if (one->error)
        std::rethrow_exception(one->error);
    if (meanwhileError)
        std::rethrow_exception(meanwhileError);
}

void ReportProgress::walkNoted(NotedRows& noted, const RowWalk& walk)
{
    std::vector<std::pair<qint64, qint64>> rows = noted.take();
    for (auto it = rows.begin(); it != rows.end(); ++it) {
        if (m_cancelled || !m_window)
            return;   // closed: the rest are not walked
        if (m_walkingMeanwhile && m_meanwhileSliceOver) {
            // a turn of the wait walks one slice: the window answers between them
            noted.putBack({it, rows.end()});
            return;
        }
        walk ? walk(it->first, it->second) : row(it->first, it->second);
    }
}

void ReportProgress::setAtReadingsEnd(std::function<void(TLogon&)> hook) { atReadingsEnd = std::move(hook); }

void ReportProgress::setOneStepOnGuiThread(bool oneStep) { oneStepOnGuiThread = oneStep; }

qint64 ReportProgress::readingRoundTrips() const
{
    return m_reader ? m_reader->roundTrips() : 0;
}

bool ReportProgress::eventFilter(QObject* watched, QEvent* event)
{
    // Closed, or put away by the program ("Retorna"); a window the desktop
    // minimises is hidden too (spontaneously) and goes on with its report.
    if (watched == m_window
        && (event->type() == QEvent::Close || (event->type() == QEvent::Hide && !event->spontaneous())))
        cancel();
    return QObject::eventFilter(watched, event);
}

bool ReportProgress::waitingShown() const
{
    return m_waiting && !m_waiting->text().isEmpty();
}

void ReportProgress::showWaiting(bool shown)
{
    if (!m_waiting)
        return;
    if (shown) {
        m_waiting->setText(waitingText);
        m_waiting->repaint();
    } else {
        m_waiting->clear();
    }
}

void ReportProgress::setBar(int value)
{
    // A value outside 0..100 leaves the bar where it is, as the bar itself does.
    // The bar paints itself at once on every new value, so a bar that changes at
    // every row (the counter) would spend more on painting than the report on its
    // rows: the value is kept and shown at the next turn of the event loop.
    if (m_bar && m_rule != BarRule::Still && value >= 0 && value <= 100)
        m_pendingBar = value;
}

void ReportProgress::showPendingBar()
{
    if (m_pendingBar >= 0 && m_bar)
        m_bar->setValue(m_pendingBar);
    m_pendingBar = -1;
}

ReportProgress::Outcome ReportProgress::run(const std::function<void()>& work,
                                            const std::function<bool(const std::function<void()>&)>& attempt,
                                            const std::function<void()>& cleanup)
{
    if (m_running)
        return Outcome::Busy;
    m_running = true;
    m_cancelled = false;
    m_counter = 0;
    m_pendingBar = -1;
    if (m_bar)
        m_bar->setValue(0);
    showWaiting(true);
    m_sliceStarted = nowMs();

    bool cancelled = false;
    bool done = false;
    try {
        done = attempt([&] {
            // The panel painted before the first read: a window that is shown gets
            // one turn of the event loop.
            yield();
            work();
        });
    } catch (const RunCancelled&) {
        cancelled = true;
    }
    showPendingBar();
    if ((cancelled || !done) && cleanup)
        cleanup();
    showWaiting(false);
    m_running = false;
    if (cancelled || m_cancelled)
        return Outcome::Cancelled;
    return done ? Outcome::Done : Outcome::Failed;
}

void ReportProgress::row(qint64 recNo, qint64 count)
{
    switch (m_rule) {
    case BarRule::RecordShare:
        if (const std::optional<int> v = recordShare(recNo, count))
            setBar(*v);
        break;
    case BarRule::Counter:
        if (++m_counter > 100)
            m_counter = 0;
        setBar(m_counter);
        break;
    case BarRule::Still:
        break;
    }
    if (m_cancelled || nowMs() - m_sliceStarted >= slice)
        yield();
}

void ReportProgress::keepAnswering()
{
    if (oneStepOnGuiThread)
        return;
    if (m_cancelled || nowMs() - m_sliceStarted >= slice)
        yield();
}

void ReportProgress::step(int percent)
{
    setBar(percent);
    yield();
}

void ReportProgress::yield()
{
    // Inside the wait for a reading the event loop runs already: the bar is shown,
    // and a close is taken once the reading has ended.
    if (m_walkingMeanwhile) {
        showPendingBar();
        m_meanwhileSliceOver = true;
        return;
    }
    if (m_cancelled)
        throw RunCancelled{};
    showPendingBar();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    m_sliceStarted = nowMs();
    if (m_cancelled || !m_window)
        throw RunCancelled{};
}

void ReportProgress::cancel()
{
    if (m_running)
        m_cancelled = true;
    if (m_reading)
        m_reader->cancel(m_reading);
}

} // namespace report
