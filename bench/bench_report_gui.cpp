// What the user sees of the slowest report windows on the generated year of
// business (BenchYear.h), offscreen: the current stock of every product, the stock
// balance of the whole year, the best-selling products of the whole year, the ABC
// of the year's sales, the movement of the busiest account customer over every
// shift and his account statement. For
// each, from the click on "&Imprimir" to the preview showing its first page:
//   - the time to the first paint of the waiting panel "A G U A R D E . . ." (where
//     the window has one);
//   - the longest gap between two firings of a 1 ms timer on the GUI thread: the
//     longest the window stood still, painting nothing and answering nothing
//     (the goal: under 100 ms);
//   - the whole time, with the SQL round trips (the station's and those of the
//     reading's own attachment) beside one raw round trip measured in the same run.
// Each window twice: its reading on the GUI thread with the station's attachment and
// its pages laid out in one step (as the windows worked before: "tudo na GUI"), then
// its reading off the GUI thread and its pages laid out in slices ("leitura à parte").
// Then the preview of the current stock alone: its pages laid out and its first page drawn.
// Medians of 3 runs after one unmeasured; embedded, then on the test server when
// SABREL22_TEST_SERVER is set.
//
//   bench_report_gui
#include "BenchFigures.h"
#include "BenchOffscreen.h"
#include "BenchRawClient.h"
#include "BenchYear.h"
#include "db/UnitLogon.h"
#include "reports/ReportProgress.h"
#include "reports/ReportRenderer.h"
#include "reports/UnitVisaoRelatorio.h"
#include "stock/UnitVenda.h"
#include "stock/StockPosition.h"
#include "stock/StockReports.h"
#include "stock/UnitBalMen.h"
#include "stock/UnitImpRap.h"
#include "reports/PageHeader.h"
#include "salesreports/UnitFicCli.h"
#include "salesreports/UnitRelEmi.h"
#include "salesreports/UnitRelSaiABC.h"

#include <QEvent>
#include <QLabel>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <memory>

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

// The preview shown, and the moment its first page was there.
class PreviewDialogs : public QuietDialogs {
public:
    std::function<void()> shown;
    int pages = 0;
    int exec(QDialog& d) override
    {
        d.show();
        QApplication::processEvents();
        if (auto* preview = qobject_cast<TFormVisaoRelatorio*>(&d))
            pages = preview->pageCount();
        if (shown)
            shown();
        return 0;
    }
};

// The GUI thread's clock and the waiting panel's first paint, from the click on.
class Watch : public QObject {
public:
    double started = 0, panelPainted = -1, maxGap = 0, ended = -1;
    explicit Watch(QLabel* panel)
    {
        if (panel)
            panel->installEventFilter(this);
        m_clock.setTimerType(Qt::PreciseTimer);
        m_clock.setInterval(1);
        connect(&m_clock, &QTimer::timeout, this, [this] { tick(); });
    }
    void start()
    {
        started = m_last = monotonicMs();
        m_clock.start();
    }
    void end()
    {
        if (ended >= 0)
            return;
        tick();
        ended = monotonicMs() - started;
        m_clock.stop();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && m_clock.isActive() && panelPainted < 0
            && !static_cast<QLabel*>(watched)->text().isEmpty())
            panelPainted = monotonicMs() - started;
        return false;
    }

private:
    void tick()
    {
        if (!m_clock.isActive())
            return;
        const double now = monotonicMs();
        maxGap = std::max(maxGap, now - m_last);
        m_last = now;
    }
    QTimer m_clock;
    double m_last = 0;
};

struct Window {
    const char* name;
    std::function<std::unique_ptr<QDialog>(TLogon&)> open;
    std::function<void(QDialog&)> click;
    std::function<qint64(QDialog&)> readingTrips;   // the reading's own attachment
};

struct Figures {
    double panel = -1, gap = 0, total = 0, trips = 0;
    int pages = 0;
};

Figures once(TLogon& l, PreviewDialogs& dialogs, const Window& win)
{
    std::unique_ptr<QDialog> w = win.open(l);
    w->show();
    QApplication::processEvents();
    Watch watch(w->findChild<QLabel*>(S("waitingLabel")));
    dialogs.shown = [&] { watch.end(); };
    const qint64 before = l.roundTrips();
    watch.start();
    win.click(*w);
    watch.end();
    dialogs.shown = nullptr;
    Figures f;
    f.panel = watch.panelPainted;
    f.gap = watch.maxGap;
    f.total = watch.ended;
    f.trips = double(l.roundTrips() - before + win.readingTrips(*w));
    f.pages = dialogs.pages;
    return f;
}

Figures medianOf(TLogon& l, PreviewDialogs& dialogs, const Window& win)
{
    once(l, dialogs, win);
    std::vector<double> panel, gap, total;
    Figures last;
    for (int i = 0; i < 3; ++i) {
        last = once(l, dialogs, win);
        panel.push_back(last.panel);
        gap.push_back(last.gap);
        total.push_back(last.total);
    }
    last.panel = median(panel);
    last.gap = median(gap);
    last.total = median(total);
    return last;
}

void run(const char* where, const QString& db, const benchyear::Facts& y)
{
    TLogon l;
    if (!l.connectTo(db)) {
        std::fprintf(stderr, "%s\n", qPrintable(l.lastError()));
        return;
    }
    TLogon* const kept = Logon;
    Logon = &l;
    PreviewDialogs dialogs;
    setDialogs(&dialogs);
    const double raw = rawRoundTripUs(db.toUtf8());
    std::printf("%s (%lld produtos, %lld linhas de estoque)\n", where, qlonglong(y.counts.products),
                qlonglong(y.counts.ledger));

    const auto stockTrips = [](QDialog& w) {
        return static_cast<StockReportWindow&>(w).progress().readingRoundTrips();
    };
    const auto anyTrips = [](QDialog& w) { return w.findChild<report::ReportProgress*>()->readingRoundTrips(); };
    const Window windows[] = {
        {"estoque atual (todos)",
         [](TLogon& l) {
             auto w = std::make_unique<TFormImpRap>(l);
             w->chooseStockOnly(false);
             w->chooseCost(false);
             return std::unique_ptr<QDialog>(std::move(w));
         },
         [](QDialog& w) { static_cast<StockReportWindow&>(w).print(); }, stockTrips},
        {"balancete do ano",
         [&](TLogon& l) {
             auto w = std::make_unique<TFormBalMen>(l);
             w->setPeriod(y.firstDay, y.lastDay);
             return std::unique_ptr<QDialog>(std::move(w));
         },
         [](QDialog& w) { static_cast<StockReportWindow&>(w).print(); }, stockTrips},
        {"mais vendidos do ano",
         [&](TLogon& l) {
             auto w = std::make_unique<TFormVenda>(l);
             w->setPeriod(y.firstDay, y.lastDay);
             return std::unique_ptr<QDialog>(std::move(w));
         },
         [](QDialog& w) { static_cast<StockReportWindow&>(w).print(); }, stockTrips},
        {"ABC do ano",
         [&](TLogon& l) {
             auto w = std::make_unique<TFormRelSaiABC>(l);
             w->setPeriod(y.firstDay.toString(S("dd/MM/yy")), y.lastDay.toString(S("dd/MM/yy")));
             return std::unique_ptr<QDialog>(std::move(w));
         },
         [](QDialog& w) { static_cast<TFormRelSaiABC&>(w).print(); }, anyTrips},
        {"movimento do cliente",
         [&](TLogon& l) {
             auto w = std::make_unique<TFormFicCli>(l);
             w->setCustomer(QString::number(y.accountCustomer));
             w->setRange(QString::number(y.firstShift), QString::number(y.lastShift));
             w->setAnalytic(true);
             return std::unique_ptr<QDialog>(std::move(w));
         },
         [](QDialog& w) { static_cast<TFormFicCli&>(w).print(); }, anyTrips},
        {"extrato do cliente",
         [&](TLogon& l) {
             auto w = std::make_unique<TFormRelEmi>(l);
             w->setCode(QString::number(y.accountCustomer));
             w->setPreview(true);
             return std::unique_ptr<QDialog>(std::move(w));
         },
         [](QDialog& w) { static_cast<TFormRelEmi&>(w).print(); }, anyTrips},
    };
    for (const Window& win : windows) {
        for (bool onGui : {true, false}) {
            report::ReportProgress::setOneStepOnGuiThread(onGui);
            const Figures f = medianOf(l, dialogs, win);
            char panel[32] = "   sem painel";
            if (f.panel >= 0)
                std::snprintf(panel, sizeof panel, "%7.1f ms", f.panel);
            std::printf("  %-22s %-16s %4d páginas: painel pintado %s; maior parada da GUI %7.1f ms; "
                        "até a 1ª página %7.1f ms, %4.0f idas e voltas\n",
                        win.name, onGui ? "tudo na GUI" : "leitura à parte", f.pages, panel, f.gap, f.total,
                        f.trips);
        }
    }
    report::ReportProgress::setOneStepOnGuiThread(false);

    // The preview alone, on the current stock's rows: the pages laid out, then the
    // window made with its first page drawn.
    stockposition::CurrentStock current(l);
    const RowSet rows = current.rows(0, stockposition::Value::Price, false);
    const report::Definition def =
        stockposition::CurrentStock::report(stockposition::Value::Price, report::companyRow(l), stockreports::printedAt());
    int pages = 0;
    const Figure layout = measure(l, 3, 1, [&] { pages = report::Layout(def, rows).pageCount(); });
    const report::Layout laid(def, rows);
    const Figure window = measure(l, 3, 1, [&] {
        TFormVisaoRelatorio preview(laid, QStringList{});
        preview.resize(1366, 768);
        preview.show();
        QApplication::processEvents();
    });
    std::printf("  prévia do estoque atual: %d páginas dispostas em %6.1f ms; janela com a 1ª página %6.1f ms\n",
                pages, layout.ms, window.ms);
    std::printf("  uma ida e volta crua (SELECT preparado): %6.1f µs\n", raw);
    setDialogs(nullptr);
    Logon = kept;
}

} // namespace

int main(int argc, char* argv[])
{
    return onTheYear(argc, argv, S("report-gui"), run);
}
