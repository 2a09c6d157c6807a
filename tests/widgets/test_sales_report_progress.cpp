// The sales, customer and cost-centre reports being prepared, as the user sees
// them: each window's bar following its rows by its own rule (the record share,
// the sales of a payment method listed so far, or shown and never moved), the
// clock still ticking while the rows are read, a second "Imprimir" not taken, and
// a close during the report that stops it with nothing shown.
#include "BarValues.h"
#include "RenamedColumn.h"
#include "PreviewCapture.h"
#include "RegisterSeeds.h"
#include "ScriptedDialogs.h"
#include "SeedValues.h"
#include "TestStation.h"
#include "reports/ReportProgress.h"
#include "sales/UnitFecDiaPag.h"
#include "cash/UnitComGar.h"
#include "cash/UnitRelCan.h"
#include "salesreports/RegisterListWindow.h"
#include "salesreports/UnitApura.h"
#include "salesreports/UnitBalCli.h"
#include "salesreports/UnitComissao.h"
#include "salesreports/UnitDeb.h"
#include "salesreports/UnitEstFor.h"
#include "salesreports/UnitFicCli.h"
#include "salesreports/UnitKitVend.h"
#include "salesreports/UnitRelBaixa.h"
#include "salesreports/UnitRelEmi.h"
#include "salesreports/UnitRelSaiABC.h"
#include "salesreports/UnitRelVenGar.h"
#include "salesreports/UnitVendGarcom.h"
#include "stock/UnitBalCen.h"

#include <QComboBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>

#include <gtest/gtest.h>

using report::ReportProgress;
using seeds::D;

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

// Enough sales for every bar to take many values: one product per sale, each sold
// in cash shift 1 on 14/03/26 by waiter 4 to customer 7 on cost centre 1, paid in
// cash; one kit sold without a code per sale; and as many other customers owing.
constexpr int kSales = 120;
const QDate kDay(2026, 3, 14);

struct SalesReportProgress : ::testing::Test {
    TestStation st;
    ScriptedDialogs d;
    PreviewCapture shown{d};
    void SetUp() override
    {
        TLogon& l = st.logon();
        l.action([&] {
            seeds::addCustomer(l, 7, S("JOAO DA SILVA"));
            seeds::addSupplier(l, 3, S("DISTRIBUIDORA"));
            seeds::addStaff(l, 4, S("CARLOS"));
            seeds::addPaymentMethod(l, 1, S("DINHEIRO"));
            seeds::addCashShiftDay(l, 1, kDay);
            l.run(S("insert into GENERO (ID, CODIGO, GENERO) values (1, 1, 'COZINHA')"));
            for (int i = 0; i < kSales; ++i) {
                const QString code = QStringLiteral("P%1").arg(i, 3, 10, QLatin1Char('0'));
                const int sale = 1000 + i;
                seeds::addProduct(l, code, QStringLiteral("PRODUTO %1").arg(i), D("5"), D("2"));
                for (const QVariant& item : {QVariant(code), QVariant()})
                    l.run(S("insert into ESTFIC (ID, CODIGO, DATA, HISTORICO, SAIDA, VALOR, NFISCAL, VENDEDOR, "
                            "CLIENTE, CCUSTO, CAIXA) values (GEN_ID(ESTFIC,1), ?, ?, ?, 1, 5, ?, 4, 7, 1, 1)"),
                          {item, kDay, item.isNull() ? QStringLiteral("KIT %1").arg(i) : S("VENDA"), sale});
                l.run(S("insert into RECARQ (ID, DUPLICATA, CODIGO, EMISSAO, VENCIMENTO, VALOR, NFISCAL, CAIXA) "
                        "values (GEN_ID(RECARQ,1), '01', 7, ?, ?, 10, ?, 1)"),
                      {kDay, kDay, sale});
                l.run(S("insert into RECARQ (ID, DUPLICATA, CODIGO, EMISSAO, VENCIMENTO, VALOR, CAIXA) "
                        "values (GEN_ID(RECARQ,1), '01', ?, ?, ?, 3, 2)"),
                      {200 + i, kDay, kDay});
            }
            l.run(S("update PRODUTOS set CLASSE = 1, FORNECEDOR = 3"));
        });
        // A turn of the event loop at every row, so that each row's bar is seen.
        ReportProgress::setSliceMs(0);
    }
    void TearDown() override { ReportProgress::setSliceMs(15); }
};

enum class Bar { RecordShare, ShareOfSales, Still };
enum class Shows { Page, Roll };

struct Window {
    const char* name;
    std::function<std::unique_ptr<QDialog>(TLogon&)> make;
    const char* slot;   // "Imprimir"
    Bar bar;
    Shows shows;
};

template <class W>
std::unique_ptr<QDialog> made(std::unique_ptr<W> w) { return std::unique_ptr<QDialog>(std::move(w)); }

const Window kWindows[] = {
    {"TFormApura", [](TLogon& l) { auto w = std::make_unique<TFormApura>(l); w->setRange(S("1"), S("1")); return made(std::move(w)); },
     "print", Bar::Still, Shows::Page},
    {"TFormFicCli", [](TLogon& l) {
         auto w = std::make_unique<TFormFicCli>(l);
         w->setCustomer(S("7"));
         w->setRange(S("1"), S("1"));
         w->setAnalytic(true);
         return made(std::move(w)); },
     "print", Bar::RecordShare, Shows::Page},
    {"TFormEstFor", [](TLogon& l) {
         auto w = std::make_unique<TFormEstFor>(l);
         w->setSupplierText(w->suppliers().value(0));
         w->setPeriod(S("01/03/26"), S("31/03/26"));
         return made(std::move(w)); },
     "print", Bar::RecordShare, Shows::Page},
    {"TFormBalCli", [](TLogon& l) {
         auto w = std::make_unique<TFormBalCli>(l);
         w->chooseCustomer(int(w->customers().indexOf(S("000007  -  JOAO DA SILVA"))));
         w->setPeriod(S("01/03/26"), S("31/03/26"));
         return made(std::move(w)); },
     "print", Bar::RecordShare, Shows::Page},
    {"TFormKitVend", [](TLogon& l) { auto w = std::make_unique<TFormKitVend>(l); w->setPeriod(S("01/03/26"), S("31/03/26")); return made(std::move(w)); },
     "print", Bar::RecordShare, Shows::Page},
    {"TFormRelSaiABC", [](TLogon& l) { auto w = std::make_unique<TFormRelSaiABC>(l); w->setPeriod(S("01/03/26"), S("31/03/26")); return made(std::move(w)); },
     "print", Bar::RecordShare, Shows::Page},
    {"TFormRelBaixa", [](TLogon& l) { auto w = std::make_unique<TFormRelBaixa>(l); w->setPreview(true); return made(std::move(w)); },
     "print", Bar::RecordShare, Shows::Page},
    {"TFormDeb", [](TLogon& l) {
         auto w = std::make_unique<TFormDeb>(l);
         w->setCode(S("7"));
         w->setPeriod(S("01/03/26"), S("31/03/26"));
         return made(std::move(w)); },
     "print", Bar::RecordShare, Shows::Page},
    {"TFormBalCen", [](TLogon& l) {
         auto w = std::make_unique<TFormBalCen>(l);
         w->setPeriod(S("01/03/26"), S("31/03/26"));
         w->chooseCostCentre(0);
         return made(std::move(w)); },
     "print", Bar::Still, Shows::Page},
    {"TFormFecDiaPag", [](TLogon& l) {
         auto w = std::make_unique<TFormFecDiaPag>(l);
         w->findChild<QLineEdit*>(S("cashShiftEdit"))->setText(S("1"));
         QComboBox* method = w->findChild<QComboBox*>(S("methodBox"));
         method->setCurrentIndex(method->findText(S("01"), Qt::MatchStartsWith));
         return made(std::move(w)); },
     "printReport", Bar::ShareOfSales, Shows::Roll},
};

// What the GUI thread saw while the window worked: its clock's ticks, the bar's
// values; at each tick `onTick` may act on the window.
struct Watch {
    QTimer clock;
    int ticks = 0;
    std::vector<int> bar;
    Watch(QDialog& w, const std::function<void()>& onTick = {})
    {
        QObject::connect(w.findChild<QProgressBar*>(S("progressBar")), &QProgressBar::valueChanged,
                         [this](int v) { bar.push_back(v); });
        clock.setInterval(1);
        QObject::connect(&clock, &QTimer::timeout, [this, onTick] {
            ++ticks;
            if (onTick)
                onTick();
        });
        clock.start();
    }
};

const ReportProgress& progressOf(const QDialog& w)
{
    const ReportProgress* p = w.findChild<ReportProgress*>();
    EXPECT_NE(p, nullptr);
    return *p;
}

size_t shownCount(const PreviewCapture& shown, Shows kind)
{
    return kind == Shows::Page ? shown.reports.size() : shown.rolls.size();
}

} // namespace

// Every window: one report for three clicks, the clock ticking meanwhile, and the
// bar by the window's rule: from 0 up to 100 without going back, row by row; or
// never moved.
TEST_F(SalesReportProgress, EachWindowMovesItsBarByItsRuleAndTakesImprimirOnce)
{
    for (const Window& each : kWindows) {
        SCOPED_TRACE(each.name);
        std::unique_ptr<QDialog> w = each.make(st.logon());
        w->show();
        const size_t before = shownCount(shown, each.shows);
        int refused = 0;
        Watch watch(*w, [&] {
            // "Imprimir" clicked again while the report is prepared: not taken.
            if (progressOf(*w).running() && refused < 3) {
                ++refused;
                QMetaObject::invokeMethod(w.get(), each.slot, Qt::DirectConnection);
            }
        });
        QMetaObject::invokeMethod(w.get(), each.slot, Qt::DirectConnection);

        EXPECT_EQ(shownCount(shown, each.shows), before + 1) << "one report, the second click ignored";
        EXPECT_GT(refused, 0) << "the clock stood still while the report was prepared";
        EXPECT_FALSE(progressOf(*w).running());
        const QProgressBar* bar = w->findChild<QProgressBar*>(S("progressBar"));
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->minimum(), 0);
        EXPECT_EQ(bar->maximum(), 100);
        if (each.bar == Bar::Still) {
            EXPECT_TRUE(watch.bar.empty()) << "shown, never moved";
            EXPECT_EQ(bar->value(), 0);
            continue;
        }
        expectBarRoseRowByRow(watch.bar);
        if (each.bar == Bar::ShareOfSales) {
            // One step per sale of the method: its share of the 120 sales (the bar
            // signals each new value once; the first sale's share is still 0).
            const std::vector<int> expected = [] {
                std::vector<int> v;
                for (int i = 1, shown = 0; i <= kSales; ++i)
                    if (i * 100 / kSales != shown)
                        v.push_back(shown = i * 100 / kSales);
                return v;
            }();
            EXPECT_EQ(watch.bar, expected);
        }
    }
}

// The close box while the rows are walked stops the report: nothing is shown, the
// run is over and "Imprimir" is back for the next opening.
TEST_F(SalesReportProgress, AClosedWindowStopsItsReportAndShowsNothing)
{
    for (const char* name : {"TFormFicCli", "TFormRelSaiABC", "TFormFecDiaPag"}) {
        SCOPED_TRACE(name);
        const Window& each = *std::find_if(std::begin(kWindows), std::end(kWindows),
                                           [&](const Window& w) { return qstrcmp(w.name, name) == 0; });
        std::unique_ptr<QDialog> w = each.make(st.logon());
        w->show();
        const size_t before = shownCount(shown, each.shows);
        bool closed = false;
        Watch watch(*w, [&] {
            if (!closed && !watch.bar.empty() && watch.bar.back() > 10) {
                closed = true;
                w->close();
            }
        });
        QMetaObject::invokeMethod(w.get(), each.slot, Qt::DirectConnection);
        EXPECT_TRUE(closed);
        EXPECT_EQ(shownCount(shown, each.shows), before) << "no report after the window closed";
        EXPECT_FALSE(w->isVisible());
        EXPECT_FALSE(progressOf(*w).running());
        EXPECT_TRUE(progressOf(*w).cancelled());
        EXPECT_LT(watch.bar.back(), 100);
        EXPECT_TRUE(w->findChild<QWidget*>(S("printButton"))->isEnabled());
    }
}

namespace {

// A window's reading and a column it cannot do without: renamed away, its statement
// fails as a real database error would.
struct Reading {
    const char* name;
    std::function<std::unique_ptr<QDialog>(TLogon&)> make;
    const char* slot;
    Shows shows;
    const char* table;
    const char* column;
};

const Window& windowNamed(const char* name)
{
    return *std::find_if(std::begin(kWindows), std::end(kWindows),
                         [&](const Window& w) { return qstrcmp(w.name, name) == 0; });
}

Reading withBar(const char* name, const char* table, const char* column)
{
    const Window& w = windowNamed(name);
    return {w.name, w.make, w.slot, w.shows, table, column};
}

const Reading kReadings[] = {
    withBar("TFormFicCli", "ESTFIC", "CLIENTE"),
    withBar("TFormEstFor", "PRODUTOS", "FORNECEDOR"),
    withBar("TFormBalCli", "ESTFIC", "CLIENTE"),
    withBar("TFormKitVend", "ESTFIC", "HISTORICO"),
    withBar("TFormRelSaiABC", "PRODUTOS", "NOME"),
    withBar("TFormRelBaixa", "CLIENTES", "NOME"),
    withBar("TFormDeb", "PRODUTOS", "NOME"),
    withBar("TFormBalCen", "ESTFIC", "CCUSTO"),
    withBar("TFormFecDiaPag", "PRODUTOS", "NOME"),
    {"TFormComissao", [](TLogon& l) {
         auto w = std::make_unique<TFormComissao>(l);
         w->setRange(S("1"), S("1"));
         w->choosePageReport(true);
         return made(std::move(w)); },
     "print", Shows::Page, "SERVICO", "VALOR"},
    {"TFormComGar", [](TLogon& l) {
         auto w = std::make_unique<TFormComGar>(l);
         w->setRange(S("1"), S("1"));
         w->choosePageReport(true);
         return made(std::move(w)); },
     "print", Shows::Page, "PRODUTOS", "CLASSE"},
    {"TFormRelCan", [](TLogon& l) { auto w = std::make_unique<TFormRelCan>(l); w->setShiftText(S("1")); return made(std::move(w)); },
     "confirm", Shows::Roll, "LOG", "CAIXA"},
    {"TFormRelVenGar", [](TLogon& l) {
         auto w = std::make_unique<TFormRelVenGar>(l);
         w->setWaiterText(w->waiters().filter(S("CARLOS")).value(0));
         w->setRange(S("1"), S("1"));
         w->setForcePreview(true);
         return made(std::move(w)); },
     "confirm", Shows::Roll, "PRODUTOS", "NOME"},
    {"TFormVendGarcom", [](TLogon& l) { auto w = std::make_unique<TFormVendGarcom>(l); w->chooseShifts(0, 0); return made(std::move(w)); },
     "print", Shows::Roll, "PRODUTOS", "NOME"},
    {"TFormRelEmi", [](TLogon& l) {
         auto w = std::make_unique<TFormRelEmi>(l);
         w->setCode(S("7"));
         w->setPreview(true);
         return made(std::move(w)); },
     "print", Shows::Page, "RECARQ", "BAIXA"},
    {"RegisterListWindow", [](TLogon& l) { return made(std::make_unique<RegisterListWindow>(l, registerlists::Register::Customers)); },
     "print", Shows::Page, "CLIENTES", "NOME"},
};

// Clicks the window's slot, a clock ticking meanwhile; `onTick` may act at each tick.
void clickWatched(QDialog& w, const char* slot, const std::function<void()>& onTick)
{
    QTimer clock;
    clock.setInterval(1);
    QObject::connect(&clock, &QTimer::timeout, onTick);
    clock.start();
    QMetaObject::invokeMethod(&w, slot, Qt::DirectConnection);
}

} // namespace

// Each window reads on a thread and an attachment of its own: the report comes from
// the reading thread's round trips, the station's attachment hardly used, and the
// clock ticks while it reads.
TEST_F(SalesReportProgress, EachWindowReadsOnItsOwnThreadAndAttachment)
{
    for (const Reading& each : kReadings) {
        SCOPED_TRACE(each.name);
        std::unique_ptr<QDialog> w = each.make(st.logon());
        w->show();
        const size_t before = shownCount(shown, each.shows);
        const qint64 stationTrips = st.logon().roundTrips();
        int ticks = 0;
        clickWatched(*w, each.slot, [&] { ticks += progressOf(*w).running() ? 1 : 0; });
        EXPECT_EQ(shownCount(shown, each.shows), before + 1);
        EXPECT_TRUE(d.errors.isEmpty()) << d.errors.join(S("; ")).toStdString();
        EXPECT_GT(progressOf(*w).readingRoundTrips(), 0) << "nothing read on the window's own attachment";
        EXPECT_LE(st.logon().roundTrips() - stationTrips, 4) << "the report read on the station's attachment";
        EXPECT_GT(ticks, 0) << "the window did not answer while it read";
    }
}

// A close as soon as the run starts (the reading under way) shows nothing; a reading
// that fails on the database shows the standard error box with nothing shown, and
// the next run, the database mended, shows the report.
TEST_F(SalesReportProgress, AClosedOrFailedReadingShowsNothingAndTheNextRunWorks)
{
    for (const Reading& each : kReadings) {
        SCOPED_TRACE(each.name);
        const size_t before = shownCount(shown, each.shows);
        {
            std::unique_ptr<QDialog> w = each.make(st.logon());
            w->show();
            bool closed = false;
            clickWatched(*w, each.slot, [&] {
                if (!closed && progressOf(*w).running()) {
                    closed = true;
                    w->close();
                }
            });
            EXPECT_TRUE(closed);
            EXPECT_EQ(shownCount(shown, each.shows), before) << "a report after the window closed";
            EXPECT_TRUE(progressOf(*w).cancelled());
            EXPECT_FALSE(progressOf(*w).running());
            EXPECT_TRUE(d.errors.isEmpty()) << "a stopped report is no error: " << d.errors.join(S("; ")).toStdString();
        }
        d.errors.clear();
        std::unique_ptr<QDialog> w = each.make(st.logon());
        w->show();
        const QString column = S(each.column), away = column + S("_FORA");
        renameColumn(st.logon(), each.table, column, away);
        QMetaObject::invokeMethod(w.get(), each.slot, Qt::DirectConnection);
        renameColumn(st.logon(), each.table, away, column);
        ASSERT_EQ(d.errors.size(), 1) << "no error box";
        EXPECT_TRUE(d.errors.first().contains(column, Qt::CaseInsensitive)) << d.errors.first().toStdString();
        EXPECT_EQ(shownCount(shown, each.shows), before);
        EXPECT_FALSE(progressOf(*w).running());
        EXPECT_TRUE(w->isVisible()) << "the window stays for another try";

        QMetaObject::invokeMethod(w.get(), each.slot, Qt::DirectConnection);
        EXPECT_EQ(shownCount(shown, each.shows), before + 1) << "the next run";
        EXPECT_EQ(d.errors.size(), 1);
        d.errors.clear();
    }
}
