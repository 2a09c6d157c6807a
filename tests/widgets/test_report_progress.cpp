// A report being prepared, as the user sees it: the bar moving over the rows, the
// waiting panel shown then gone, the window answering meanwhile (the clock still
// ticks, a second "Imprimir" is not taken, a close stops the run and leaves
// nothing behind), on the stock reports of a store with enough products.
#include "BarValues.h"
#include "PreviewCapture.h"
#include "ReadingLatch.h"
#include "RegisterSeeds.h"
#include "ScriptedDialogs.h"
#include "SeedValues.h"
#include "StockReportSeeds.h"
#include "TestStation.h"
#include "reports/PageHeader.h"
#include "reports/ReportProgress.h"
#include "stock/StockPosition.h"
#include "stock/StockReports.h"
#include "stock/UnitEntrada.h"
#include "stock/UnitEstMin.h"
#include "stock/UnitImpRap.h"
#include "stock/UnitListGeral.h"
#include "stock/UnitVenda.h"
#include "stock/UnitdatValid.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QLabel>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <numeric>
#include <set>

#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>

using report::ReportProgress;
using seeds::D;

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

constexpr int kProducts = 160;

struct ReportProgressTest : ::testing::Test {
    TestStation st;
    ScriptedDialogs d;
    PreviewCapture shown{d};
    void SetUp() override
    {
        seeds::stockReportStore(st);
        // Enough beverages for the bar to take many values.
        st.logon().action([&] {
            for (int i = 0; i < kProducts; ++i)
                seeds::addProduct(st.logon(), QStringLiteral("5%1").arg(i, 5, 10, QLatin1Char('0')),
                                  QStringLiteral("REFRIGERANTE %1").arg(i), D("5"), D("2"));
            st.logon().run(S("update PRODUTOS set CLASSE = 1 where CODIGO starting with '5'"));
        });
        // A turn of the event loop at every row, so that each row's bar is seen.
        ReportProgress::setSliceMs(0);
    }
    void TearDown() override { ReportProgress::setSliceMs(15); }
};

// What the GUI thread saw while the window worked: its clock's ticks, the bar's
// values, and whether the waiting panel was up at each tick.
struct Watch {
    QTimer clock;
    int ticks = 0;
    int ticksWithPanel = 0;
    std::vector<int> bar;
    Watch(StockReportWindow& w, const std::function<void()>& onTick = {})
    {
        QObject::connect(w.findChild<QProgressBar*>(S("progressBar")), &QProgressBar::valueChanged,
                         [this](int v) { bar.push_back(v); });
        clock.setInterval(1);
        QObject::connect(&clock, &QTimer::timeout, [this, &w, onTick] {
            ++ticks;
            if (w.waitingShown())
                ++ticksWithPanel;
            if (onTick)
                onTick();
        });
        clock.start();
    }
};

} // namespace

TEST(ReportProgressShare, TheBarFollowsTheRecordNumberInWholeNumbers)
{
    struct Case { qint64 recNo, count; std::optional<int> bar; };
    const Case cases[] = {
        {1, 1, std::nullopt},   // one row: a division by zero, the bar stays where it is
        {1, 2, 100},  {2, 2, 200},  {1, 101, 1},  {50, 101, 50},  {101, 101, 101},
        {3, 5, 75},   {2, 7, 33},   {1, 3, 50},   {1, 200, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(report::recordShare(c.recNo, c.count), c.bar) << c.recNo << " of " << c.count;
}

TEST_F(ReportProgressTest, TheCurrentStockMovesItsBarWithThePanelUpAndTheWindowAnswering)
{
    TFormImpRap w(st.logon());
    w.setGroupText(S("0001 - BEBIDAS"));
    w.chooseStockOnly(false);
    w.show();
    int refused = 0;
    Watch watch(w, [&] {
        // "Imprimir" clicked again while the report is prepared: not taken.
        if (w.progress().running() && refused < 3) {
            ++refused;
            w.print();
        }
    });
    w.print();

    ASSERT_EQ(shown.reports.size(), 1u) << "one preview, the second \"Imprimir\" ignored";
    EXPECT_EQ(refused, 3);
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(w.waitingShown());
    EXPECT_FALSE(w.progress().running());
    // The clock kept ticking, with the panel up, while the rows were walked.
    EXPECT_GT(watch.ticks, 20);
    EXPECT_GT(watch.ticksWithPanel, 20);
    // The bar: one step per product, back to 0 once past 100.
    expectBarCountedRowByRow(watch.bar);
}

// The other two rules: one step per row, back to 0 once past 100 (the stock
// balance); shown and never moved.
TEST(ReportProgressRules, ACounterWrapsPastOneHundredAndAStillBarStays)
{
    // A turn of the event loop at every row: every value the bar takes is shown.
    const int slice = ReportProgress::sliceMs();
    ReportProgress::setSliceMs(0);
    struct Restore { int ms; ~Restore() { ReportProgress::setSliceMs(ms); } } restore{slice};
    for (report::BarRule rule : {report::BarRule::Counter, report::BarRule::Still}) {
        QWidget window;
        QProgressBar bar(&window);
        ReportProgress run(&window, &bar, nullptr, rule);
        std::vector<int> seen;
        QObject::connect(&bar, &QProgressBar::valueChanged, [&](int v) { seen.push_back(v); });
        const auto outcome = run.run([&] { for (int i = 1; i <= 250; ++i) run.row(i, 250); },
                                     [](const std::function<void()>& work) { work(); return true; });
        EXPECT_EQ(outcome, ReportProgress::Outcome::Done);
        if (rule == report::BarRule::Still) {
            EXPECT_EQ(bar.value(), 0);
            continue;
        }
        std::vector<int> expected;
        for (int i = 1, counter = 0; i <= 250; ++i) {
            if (++counter > 100)
                counter = 0;
            expected.push_back(counter);
        }
        ASSERT_GE(seen.size(), 2u);
        EXPECT_EQ(std::vector<int>(seen.begin() + 1, seen.end()), expected);   // after the 0 of the start
    }
    // Turns far apart: the bar is painted at the turns only, and ends on the last value.
    ReportProgress::setSliceMs(60'000);
    QWidget window;
    QProgressBar bar(&window);
    ReportProgress run(&window, &bar, nullptr, report::BarRule::Counter);
    int paints = 0;
    QObject::connect(&bar, &QProgressBar::valueChanged, [&](int) { ++paints; });
    run.run([&] { for (int i = 1; i <= 250; ++i) run.row(i, 250); },
            [](const std::function<void()>& work) { work(); return true; });
    EXPECT_EQ(bar.value(), 48);   // 1..100, 0, 1..100, 0, 1..48
    EXPECT_LE(paints, 3);
}

TEST_F(ReportProgressTest, AClosedWindowStopsItsReportAndShowsNothing)
{
    TFormImpRap w(st.logon());
    w.setGroupText(S("0001 - BEBIDAS"));
    w.chooseStockOnly(false);
    w.show();
    bool closed = false;
    Watch watch(w, [&] {
        if (!closed && !watch.bar.empty() && watch.bar.back() > 10) {
            closed = true;
            w.close();   // the close box while the rows are walked
        }
    });
    w.print();
    EXPECT_TRUE(closed);
    EXPECT_TRUE(shown.reports.empty()) << "no preview after the window closed";
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(w.waitingShown());
    EXPECT_FALSE(w.progress().running());
    EXPECT_LT(watch.bar.back(), 100);
}

// The run on its own, with work that writes a file row by row: a close during the
// work and an error both leave no file, and the panel goes away each time.
TEST_F(ReportProgressTest, AStoppedOrFailedRunLeavesNothingBehind)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(S("estoque.csv"));
    enum class End { Close, Error, Whole };
    for (End end : {End::Close, End::Error, End::Whole}) {
        QWidget window;
        QProgressBar bar(&window);
        QLabel panel(&window);
        window.show();
        ReportProgress run(&window, &bar, &panel);
        QString error;
        bool panelSeen = false;
        QFile out(path);
        const auto outcome = run.run(
            [&] {
                ASSERT_TRUE(out.open(QIODevice::WriteOnly));
                panelSeen = panel.text() == report::waitingText;
                EXPECT_EQ(run.run([] {}, [](const std::function<void()>&) { return true; }),
                          ReportProgress::Outcome::Busy);
                for (int i = 1; i <= 50; ++i) {
                    out.write(QByteArray::number(i) + ";\n");
                    if (i == 20 && end == End::Close)
                        QTimer::singleShot(0, &window, [&] { window.close(); });
                    if (i == 20 && end == End::Error)
                        throw std::runtime_error("disco cheio");
                    run.row(i, 50);
                }
                out.close();
            },
            [&](const std::function<void()>& work) {
                try {
                    work();
                    return true;
                } catch (const std::exception& e) {
                    error = QString::fromUtf8(e.what());
                    return false;
                }
            },
            [&] {
                out.close();
                QFile::remove(path);
            });
        EXPECT_TRUE(panelSeen);
        EXPECT_TRUE(panel.text().isEmpty());
        EXPECT_FALSE(run.running());
        switch (end) {
        case End::Close:
            EXPECT_EQ(outcome, ReportProgress::Outcome::Cancelled);
            EXPECT_FALSE(QFile::exists(path));
            EXPECT_EQ(bar.value(), 40);   // row 20 of 50 was the last one shown
            break;
        case End::Error:
            EXPECT_EQ(outcome, ReportProgress::Outcome::Failed);
            EXPECT_EQ(error, S("disco cheio"));
            EXPECT_FALSE(QFile::exists(path));
            break;
        case End::Whole:
            EXPECT_EQ(outcome, ReportProgress::Outcome::Done);
            EXPECT_TRUE(QFile::exists(path));
            EXPECT_TRUE(error.isEmpty());
            break;
        }
    }
}

// Every stock report window runs through the same run: the report comes out once,
// the clock ticks while it is prepared, the panel is up meanwhile where the window
// has one, and the bar, where the window shows one, ends at 100.
TEST_F(ReportProgressTest, EveryStockReportWindowRunsItsReportThroughTheProgress)
{
    struct Window {
        const char* name;
        std::function<std::unique_ptr<StockReportWindow>()> make;
        bool waiting, bar;
    };
    TLogon& l = st.logon();
    const Window windows[] = {
        {"TFormImpRap", [&] { auto w = std::make_unique<TFormImpRap>(l); w->setGroupText(S("0001 - BEBIDAS")); w->chooseStockOnly(false); return std::unique_ptr<StockReportWindow>(std::move(w)); }, true, true},
        {"TFormEstMin", [&] { return std::unique_ptr<StockReportWindow>(std::make_unique<TFormEstMin>(l)); }, false, true},
        {"TFormListGeral", [&] { return std::unique_ptr<StockReportWindow>(std::make_unique<TFormListGeral>(l)); }, false, false},
        {"TFormVenda", [&] { auto w = std::make_unique<TFormVenda>(l); w->setGroupText(S("0001 - BEBIDAS")); return std::unique_ptr<StockReportWindow>(std::move(w)); }, false, false},
        {"TFormEntrada", [&] { auto w = std::make_unique<TFormEntrada>(l); w->setPeriod(seeds::kMarchFirst, seeds::kMarchLast); return std::unique_ptr<StockReportWindow>(std::move(w)); }, false, true},
        {"TFormDatValid", [&] { auto w = std::make_unique<TFormDatValid>(l); w->field(S("day"))->setText(S("15/03/26")); w->chooseRoll(false); return std::unique_ptr<StockReportWindow>(std::move(w)); }, false, true},
    };
    for (const Window& each : windows) {
        SCOPED_TRACE(each.name);
        const size_t before = shown.reports.size();
        std::unique_ptr<StockReportWindow> w = each.make();
        w->show();
        Watch watch(*w);
        w->print();
        EXPECT_EQ(shown.reports.size(), before + 1);
        EXPECT_GT(watch.ticks, 0) << "the clock stood still while the report was prepared";
        EXPECT_EQ(watch.ticksWithPanel > 0, each.waiting);
        EXPECT_FALSE(w->waitingShown());
        const QProgressBar* bar = w->findChild<QProgressBar*>(S("progressBar"));
        EXPECT_EQ(!bar->isHidden(), each.bar);
        EXPECT_EQ(bar->maximum(), 100);
        if (each.bar) {
            EXPECT_EQ(bar->value(), 100);
        }
    }
}

namespace {

// A stock report window whose reading the test gives: the minimum stock by default.
class ReadingWindow : public StockReportWindow {
public:
    std::function<RowSet(TLogon&)> reading = [](TLogon& db) { return stockposition::MinimumStock(db).rows(0); };

    explicit ReadingWindow(TLogon& logon) : StockReportWindow(logon, contents()) {}

    static Contents contents()
    {
        Contents c;
        c.className = S("TFormLeitura");
        c.caption = S("Leitura");
        c.waiting = true;
        c.staysOpen = true;
        return c;
    }

protected:
    void makeReport() override
    {
        const auto [company, rows] = read([&](TLogon& db) { return std::pair(report::companyRow(db), reading(db)); });
        showReport(stockposition::MinimumStock::report(company, stockreports::printedAt()), rows);
    }
};

} // namespace

// The reading runs on a thread of its own, on an attachment of its own, and sees
// what the stations committed; the GUI thread's clock goes on ticking with the panel
// up all the while: the reading waits for thirty ticks before it ends.
TEST_F(ReportProgressTest, TheReadingRunsOffTheGuiThreadWhileTheWindowAnswers)
{
    ReadingWindow w(st.logon());
    w.show();
    std::atomic<int> ticks{0};
    Watch watch(w, [&] { ++ticks; });
    const QThread* readOn = nullptr;
    const TLogon* readWith = nullptr;
    int ticksSeen = 0;
    qint64 products = -1;
    w.reading = [&](TLogon& db) {
        readOn = QThread::currentThread();
        readWith = &db;
        // Reading again and again while the clock ticks: a GUI thread held by the
        // reading would never get there (bounded, so a fault fails instead of hanging).
        const int start = ticks;
        for (int i = 0; i < 20000 && ticks < start + 30; ++i)
            products = integerOf(db.scalar(S("select count(*) from PRODUTOS")));
        ticksSeen = ticks - start;
        return stockposition::MinimumStock(db).rows(0);
    };
    w.print();

    ASSERT_EQ(shown.reports.size(), 1u);
    EXPECT_NE(readOn, nullptr);
    EXPECT_NE(readOn, QThread::currentThread()) << "the reading ran on the GUI thread";
    EXPECT_NE(readWith, &st.logon()) << "the reading used the station's own attachment";
    EXPECT_GE(ticksSeen, 30) << "the clock stood still while the reading ran";
    EXPECT_GT(watch.ticksWithPanel, 30);
    EXPECT_EQ(products, integerOf(st.logon().scalar(S("select count(*) from PRODUTOS"))));
    EXPECT_FALSE(w.waitingShown());
    EXPECT_FALSE(w.progress().running());
}

// A close while the reading runs stops its statement (not waited for to its end),
// the run ends with nothing shown, and the window, opened again, reads and shows its
// report; a database error in the reading is the standard error box, and the window
// stays for another try.
TEST_F(ReportProgressTest, AStoppedOrFailedReadingShowsNothingAndTheWindowGoesOn)
{
    ReadingWindow w(st.logon());
    w.show();
    std::atomic<bool> started{false};
    Watch watch(w, [&] {
        if (started.exchange(false))
            w.close();
    });
    QString stoppedWith;
    w.reading = [&](TLogon& db) {
        started = true;
        try {
            // Hundreds of millions of rows: this count ends only when stopped.
            db.scalar(S("select count(*) from RDB$FIELDS a, RDB$FIELDS b, RDB$FIELDS c, RDB$FIELDS d"));
        } catch (const DbError& e) {
            stoppedWith = e.message();
            throw;
        }
        return RowSet();
    };
    w.print();
    EXPECT_TRUE(shown.reports.empty()) << "a report after the window closed";
    EXPECT_FALSE(stoppedWith.isEmpty()) << "the statement was not stopped";
    EXPECT_TRUE(d.errors.isEmpty()) << "a stopped report is no error: " << d.errors.join(S("; ")).toStdString();
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(w.waitingShown());
    EXPECT_FALSE(w.progress().running());
    EXPECT_TRUE(w.printEnabled());

    // A table that is not there: the error box, nothing shown, the window still open.
    w.show();
    w.reading = [](TLogon& db) { return db.run(S("select * from TABELA_QUE_NAO_EXISTE")); };
    w.print();
    ASSERT_EQ(d.errors.size(), 1);
    EXPECT_TRUE(d.errors.first().contains(S("TABELA_QUE_NAO_EXISTE"), Qt::CaseInsensitive)) << d.errors.first().toStdString();
    EXPECT_TRUE(shown.reports.empty());
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(w.waitingShown());
    EXPECT_TRUE(w.printEnabled());

    // The next "Imprimir" reads (on an attachment opened again) and shows the report.
    w.reading = [](TLogon& db) { return stockposition::MinimumStock(db).rows(0); };
    w.print();
    EXPECT_EQ(shown.reports.size(), 1u);
    EXPECT_EQ(d.errors.size(), 1);
}

// A long reading whose computation walks its rows: the rows it has noted are walked
// on the GUI thread while it still runs, so the bar moves before the reading is back
// (the reading holds halfway until it sees the bar moved); every row is walked once,
// in order, through the bar's rule or through the window's own walk, the rest once
// the reading is back.
TEST_F(ReportProgressTest, TheRowsAReadingNotesAreWalkedWhileItStillRuns)
{
    constexpr qint64 kRows = 80;
    for (const bool ownWalk : {false, true}) {
        SCOPED_TRACE(ownWalk ? "the window's own walk" : "the bar's rule");
        QWidget window;
        QProgressBar bar(&window);
        window.show();
        ReportProgress run(&window, &bar, nullptr);
        ReadingLatch shown;
        std::vector<int> values;
        QObject::connect(&bar, &QProgressBar::valueChanged, [&](int v) {
            values.push_back(v);
            shown.set(v);
        });
        std::vector<qint64> walked;
        const report::RowWalk own = [&](qint64 recNo, qint64 count) {
            walked.push_back(recNo);
            run.step(int(recNo * 100 / count));
        };
        int barWhileReading = -1;
        const auto outcome = run.run(
            [&] {
                const qint64 products = run.readWalking(
                    st.logon(),
                    [&](TLogon& db, const report::RowWalk& note) {
                        for (qint64 i = 1; i <= kRows / 2; ++i)
                            note(i, kRows);
                        barWhileReading = shown.waitFor([](int v) { return v > 0; });
                        for (qint64 i = kRows / 2 + 1; i <= kRows; ++i)
                            note(i, kRows);
                        return integerOf(db.scalar(S("select count(*) from PRODUTOS")));
                    },
                    ownWalk ? own : report::RowWalk());
                EXPECT_GT(products, kProducts);
            },
            [](const std::function<void()>& work) { work(); return true; });
        EXPECT_EQ(outcome, ReportProgress::Outcome::Done);
        EXPECT_GT(barWhileReading, 0) << "the bar stood still until the reading was back";
        EXPECT_LE(barWhileReading, 100);
        // Row by row (a turn at every row), never back, up to the last row's share.
        EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
        EXPECT_EQ(bar.value(), 100);
        EXPECT_GE(std::set<int>(values.begin(), values.end()).size(), size_t(kRows / 2));
        if (ownWalk) {
            std::vector<qint64> everyRow(kRows);
            std::iota(everyRow.begin(), everyRow.end(), 1);
            EXPECT_EQ(walked, everyRow) << "each row walked once, in order";
        }
    }
}

// Rows noted off the GUI thread are walked a slice per turn of the wait, the window
// answering between slices: a walk that ends its slice at every row walks each row
// in a turn of its own, never all that were noted so far at once.
TEST_F(ReportProgressTest, TheRowsNotedMeanwhileAreWalkedASlicePerTurn)
{
    constexpr qint64 kRows = 30;
    QWidget window;
    window.show();
    ReportProgress run(&window, nullptr, nullptr);
    qint64 turns = 0;
    QTimer clock;
    clock.setInterval(0);
    QObject::connect(&clock, &QTimer::timeout, [&] { ++turns; });
    clock.start();
    std::vector<qint64> turnOfRow;
    ReadingLatch walkedAll;
    const report::RowWalk own = [&](qint64 recNo, qint64 count) {
        turnOfRow.push_back(turns);
        run.step(int(recNo * 100 / count));
        if (recNo == kRows)
            walkedAll.set(1);
    };
    const auto outcome = run.run(
        [&] {
            run.readWalking(
                st.logon(),
                [&](TLogon&, const report::RowWalk& note) {
                    // all noted at once, then the reading goes on until they are walked
                    for (qint64 i = 1; i <= kRows; ++i)
                        note(i, kRows);
                    walkedAll.waitFor([](int v) { return v > 0; });
                    return 0;
                },
                own);
        },
        [](const std::function<void()>& work) { work(); return true; });
    EXPECT_EQ(outcome, ReportProgress::Outcome::Done);
    ASSERT_EQ(turnOfRow.size(), size_t(kRows));
    EXPECT_EQ(std::adjacent_find(turnOfRow.begin(), turnOfRow.end()), turnOfRow.end())
        << "two rows were walked in one turn of the wait";
}

// A report of many pages is laid out with the window answering between slices of
// rows: the same pages, bands and total as laid out at once, and a close during the
// layout stops it.
TEST(ReportProgressLayout, ManyPagesAreLaidOutInSlicesToTheSamePages)
{
    using namespace report;
    Definition def;
    def.columnHeader.height = 8;
    def.columnHeader.add(label(0, 0, 60, 6, S("PRODUTO")));
    def.detail.height = 5;
    def.detail.add(field(0, 0, 60, 5, S("NOME")));
    def.detail.add(field(150, 0, 40, 5, S("VALOR")).mask(S("#,##0.00")).right());
    def.summary.height = 6;
    def.summary.add(sum(150, 0, 40, 5, S("VALOR")).mask(S("#,##0.00")).right());
    def.pageFooter.height = 8;
    def.pageFooter.add(pageNumber(140, 2, 50, 5).right());
    std::vector<QVariantList> values;
    for (int i = 1; i <= 3000; ++i)
        values.push_back({S("PRODUTO %1").arg(i), QVariant::fromValue(Decimal::fromCents(i * 7))});
    const RowSet rows({"NOME", "VALOR"}, std::move(values));
    const Layout whole(def, rows);
    ASSERT_GT(whole.pageCount(), 50);

    ReportProgress::setSliceMs(0);
    for (bool close : {false, true}) {
        SCOPED_TRACE(close ? "closed" : "whole");
        QWidget window;
        window.show();
        ReportProgress run(&window, nullptr, nullptr);
        int ticks = 0;
        QTimer clock;
        clock.setInterval(0);
        QObject::connect(&clock, &QTimer::timeout, [&] {
            if (++ticks == 5 && close)
                window.close();
        });
        clock.start();
        std::unique_ptr<Layout> sliced;
        const auto outcome = run.run(
            [&] { sliced = std::make_unique<Layout>(def, rows, [&] { run.keepAnswering(); }); },
            [](const std::function<void()>& work) { work(); return true; });
        if (close) {
            EXPECT_EQ(outcome, ReportProgress::Outcome::Cancelled);
            EXPECT_EQ(sliced, nullptr);
            continue;
        }
        ASSERT_EQ(outcome, ReportProgress::Outcome::Done);
        EXPECT_GE(ticks, 3000 / 256) << "the clock stood still while the pages were laid out";
        ASSERT_EQ(sliced->pageCount(), whole.pageCount());
        ASSERT_EQ(sliced->placedCount(), whole.placedCount());
        for (int i = 0; i < whole.placedCount(); ++i) {
            EXPECT_EQ(sliced->placed(i).row, whole.placed(i).row) << i;
            EXPECT_EQ(sliced->placed(i).top, whole.placed(i).top) << i;
            EXPECT_EQ(sliced->pageOfPlaced(i), whole.pageOfPlaced(i)) << i;
        }
        const int last = whole.placedCount() - 1;
        const Item& total = def.summary.items.front();
        for (int i = last; i >= 0; --i)
            if (whole.placed(i).kind == BandKind::Summary) {
                EXPECT_EQ(sliced->itemText(total, i), whole.itemText(total, i));
                EXPECT_EQ(whole.itemText(total, i), S("315.105,00"));   // 7 cents x 3000 x 3001 / 2
                break;
            }
    }
    ReportProgress::setSliceMs(15);
}
