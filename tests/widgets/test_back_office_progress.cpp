// The back office's reports and exports while they run, as the user sees them: the
// totals per code, the four payables listings, the CSV export, the product import
// and the mailing labels each move their bar over enough rows with the window
// answering (its clock ticking, a second click not taken), and a close during the
// run leaves nothing behind: no half-written file, no imported product, no labels.
// The readings run on a thread and an attachment of the window's own, and one that
// fails on the database is the error box, the next run going through.
#include "OutsideErpSeeds.h"
#include "RenamedColumn.h"
#include "PreviewCapture.h"
#include "ScriptedDialogs.h"
#include "TestStation.h"
#include "exchange/UnitExpExcel.h"
#include "exchange/UnitImporta.h"
#include "finance/UnitImp.h"
#include "finance/UnitMedia.h"
#include "finance/UnitRelBaixaX.h"
#include "finance/UnitRelEmiX.h"
#include "finance/UnitRelPeriodoX.h"
#include "finance/UnitRelPorCliX.h"
#include "labels/UnitMalaDir.h"
#include "platform/StationPaths.h"
#include "reports/ReportProgress.h"

#include <QDir>
#include <QFile>
#include <QProgressBar>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>

#include <gtest/gtest.h>

using report::ReportProgress;

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

constexpr int kRows = 150;
const QDate kDay(2024, 3, 10);

QString productsFile() { return station::path(u"c:\\Miltrex\\listproduto.csv"); }

struct BackOfficeProgress : ::testing::Test {
    TestStation st;
    ScriptedDialogs d;
    PreviewCapture shown{d};

    void SetUp() override
    {
        TLogon& db = st.logon();
        db.action([&] {
            db.run(S("delete from PRODUTOS"));
            db.run(S("delete from CLIENTES"));
            for (int i = 1; i <= kRows; ++i) {
                // Expense codes, each with an entry of the period; payable titles due,
                // paid and issued in it; products; customers with an address.
                db.run(S("insert into DESPESA (ID, CODIGO, NOME, VALOR) values (?, ?, ?, 0)"),
                       {i, i, QStringLiteral("DESPESA %1").arg(i)});
                db.run(S("insert into CAIXA (ID, DATA, HISTORICO, DEBITO, CREDITO, DESP, CONTA) "
                         "values (?, ?, 'PAGAMENTO', ?, 0, ?, 1)"),
                       {i, kDay, QVariant::fromValue(Decimal(i)), i});
                db.run(S("insert into PAGARQ (ID, DUPLICATA, CODIGO, NOME, EMISSAO, VENCIMENTO, BAIXA, VALOR, JUROS) "
                         "values (?, ?, 7, 'FORNECEDOR SETE', ?, ?, ?, ?, 0)"),
                       {i, QStringLiteral("T%1").arg(i), kDay, kDay, kDay, QVariant::fromValue(Decimal(i))});
                db.run(S("insert into PRODUTOS (ID, CODIGO, NOME, VALOR) values (?, ?, ?, 5)"),
                       {i, QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0')), QStringLiteral("PRODUTO %1").arg(i)});
                db.run(S("insert into CLIENTES (ID, CODIGO, NOME, ENDERECO, CIDADE, ESTADO, CEP) "
                         "values (?, ?, ?, 'RUA DAS FLORES 10', 'SALVADOR', 'BA', '40000-000')"),
                       {i, i, QStringLiteral("CLIENTE %1").arg(i, 3, 10, QLatin1Char('0'))});
            }
        });
        // A turn of the event loop at every row, so that each row's bar is seen.
        ReportProgress::setSliceMs(0);
    }
    void TearDown() override { ReportProgress::setSliceMs(15); }

    // The ERP's products: the station's products renamed and repriced, and as many new.
    void erpWithProducts()
    {
        st.writeFile(S("estacao.ini"), {S("nil"), S("SIM")});
        auto erp = erpseeds::open(erpseeds::createErpDatabase(erpseeds::Place::Slim, false));
        erpseeds::createEstoque(*erp);
        std::vector<erpseeds::ErpProduct> products;
        for (int i = 1; i <= 2 * kRows; ++i)
            products.push_back({i, QStringLiteral("ERP %1").arg(i), S("UN"), QVariant::fromValue(Decimal(9)),
                                QVariant::fromValue(Decimal(4))});
        erpseeds::addErpProducts(*erp, products);
    }
    QStringList products() { return erpseeds::rowsOf(st.logon(), S("PRODUTOS"), S("CODIGO")); }
};

// What the GUI thread saw while a window worked: its clock's ticks and the bar's values.
struct Watch {
    QTimer clock;
    int ticks = 0;
    int ticksRunning = 0;
    std::vector<int> bar;
    Watch(QDialog& w, const std::function<void()>& onTick)
    {
        const ReportProgress* progress = w.findChild<ReportProgress*>();
        QObject::connect(w.findChild<QProgressBar*>(S("progressBar")), &QProgressBar::valueChanged,
                         [this](int v) { bar.push_back(v); });
        clock.setInterval(1);
        QObject::connect(&clock, &QTimer::timeout, [this, progress, onTick] {
            ++ticks;
            if (progress && progress->running())
                ++ticksRunning;
            onTick();
        });
        clock.start();
    }
    // The values strictly between 0 and 100 the bar took on its way up.
    std::set<int> between() const
    {
        std::set<int> v;
        for (int b : bar)
            if (b > 0 && b < 100)
                v.insert(b);
        return v;
    }
    bool climbed() const
    {
        std::vector<int> up;
        for (int b : bar)
            if (b > 0)
                up.push_back(b);
        return std::is_sorted(up.begin(), up.end());
    }
};

// Runs the window's action and stops it once the bar has passed `above`, as the
// user does with the close box (or `stop`); returns the bar's values seen.
std::vector<int> stoppedMidway(QDialog& w, int above, const std::function<void()>& click,
                               const std::function<void()>& stop = {})
{
    bool stopped = false;
    std::unique_ptr<Watch> watch;
    watch = std::make_unique<Watch>(w, [&] {
        if (!stopped && !watch->bar.empty() && watch->bar.back() > above) {
            stopped = true;
            stop ? stop() : void(w.close());
        }
    });
    click();
    EXPECT_TRUE(stopped);
    EXPECT_FALSE(w.findChild<ReportProgress*>()->running());
    return watch->bar;
}

struct WindowCase {
    const char* name;
    std::function<std::unique_ptr<QDialog>(TestStation&)> make;
    std::function<void(QDialog&)> click;
    int lastBar;   // where the bar is left once the run is over
};

template <class Listing>
WindowCase listing(const char* name)
{
    return {name,
            [](TestStation& st) {
                auto w = std::make_unique<Listing>(st.logon());
                w->setPeriod(QDate(2024, 3, 1), QDate(2024, 3, 31));
                w->chooseStatus(TitleStatus::All);
                return std::unique_ptr<QDialog>(std::move(w));
            },
            [](QDialog& w) { static_cast<Listing&>(w).print(); }, 100};
}

} // namespace

// Every window: the bar climbs row by row by the record share, the clock keeps
// ticking while the rows are walked, "Imprimir" (or its like) clicked again meanwhile
// is not taken, and the run ends once, with one preview, one message or one import.
TEST_F(BackOfficeProgress, EachWindowMovesItsBarWhileTheWindowAnswersAndRunsOnce)
{
    erpWithProducts();
    const WindowCase cases[] = {
        {"TFormMedia",
         [](TestStation& st) {
             auto w = std::make_unique<TFormMedia>(st.logon(), S("CONTA : 00001 - CAIXA"));
             w->setPeriod(QDate(2024, 3, 1), QDate(2024, 3, 31));
             return std::unique_ptr<QDialog>(std::move(w));
         },
         [](QDialog& w) { static_cast<TFormMedia&>(w).generate(); }, 100},
        listing<TFormRelPeriodoX>("TFormRelPeriodoX"),
        listing<TFormRelBaixaX>("TFormRelBaixaX"),
        listing<TFormRelPorCliX>("TFormRelPorCliX"),
        listing<TFormRelEmiX>("TFormRelEmiX"),
        {"TFormExpExcel",
         [](TestStation& st) { return std::unique_ptr<QDialog>(std::make_unique<TFormExpExcel>(st.logon())); },
         [](QDialog& w) { static_cast<TFormExpExcel&>(w).exportProducts(); }, 0},
        {"TFormImporta",
         [](TestStation& st) { return std::unique_ptr<QDialog>(std::make_unique<TFormImporta>(st.logon())); },
         [](QDialog& w) { static_cast<TFormImporta&>(w).confirm(); }, 100},
        {"TFormMalaDir",
         [](TestStation& st) { return std::unique_ptr<QDialog>(std::make_unique<TFormMalaDir>(st.logon())); },
         [](QDialog& w) { static_cast<TFormMalaDir&>(w).confirm(); }, 100},
    };
    for (const WindowCase& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t reportsBefore = shown.reports.size();
        d.messages.clear();
        d.answerMessages({S("N")});   // the export's "Deseja Visualizar?"
        std::unique_ptr<QDialog> w = c.make(st);
        w->show();
        const ReportProgress* progress = w->findChild<ReportProgress*>();
        ASSERT_NE(progress, nullptr);
        int refused = 0;
        Watch watch(*w, [&] {
            if (progress->running() && refused < 3) {
                ++refused;
                c.click(*w);   // clicked again while the rows are walked: not taken
            }
        });
        c.click(*w);

        EXPECT_FALSE(progress->running());
        EXPECT_EQ(refused, 3);
        EXPECT_GT(watch.ticksRunning, 5) << "the clock ticked while the rows were walked";
        EXPECT_TRUE(watch.climbed());
        EXPECT_GT(watch.between().size(), 50u) << "the bar moved row by row";
        ASSERT_FALSE(watch.bar.empty());
        EXPECT_EQ(watch.bar.back(), c.lastBar);
        EXPECT_TRUE(d.errors.isEmpty()) << d.errors.join(S("\n")).toStdString();
        const std::string name = c.name;
        if (name == "TFormExpExcel") {
            ASSERT_EQ(d.messages.size(), 1u) << "one export, one question";
            EXPECT_GT(QFile(productsFile()).size(), 0);
        } else if (name == "TFormImporta") {
            EXPECT_EQ(st.count(S("select count(*) from PRODUTOS")), 2 * kRows) << "one import";
            EXPECT_EQ(w->result(), int(QDialog::Accepted));
        } else {
            EXPECT_EQ(shown.reports.size(), reportsBefore + 1) << "one report";
        }
    }
}

// A close while the products are written out: the export stops before the file is
// touched, the old file stays whole under its name, and no cut copy is left beside it.
TEST_F(BackOfficeProgress, TheExportClosedMidwayLeavesTheOldFileWhole)
{
    const QString path = productsFile();
    QDir().mkpath(QFileInfo(path).path());
    const QByteArray old("CODIGO;NOME;\r\n000001;EXPORTADO ONTEM;\r\n");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(old);
    }
    const QStringList filesBefore = QDir(QFileInfo(path).path()).entryList(QDir::Files | QDir::Hidden);
    TFormExpExcel w(st.logon());
    w.show();
    stoppedMidway(w, 10, [&] { w.exportProducts(); });
    EXPECT_TRUE(d.messages.empty()) << "nothing written, nothing asked";
    EXPECT_EQ(w.progress(), 0);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), old);
    EXPECT_EQ(QDir(QFileInfo(path).path()).entryList(QDir::Files | QDir::Hidden), filesBefore);
}

// A close (or "Cancela") while the products are written: the import is undone whole,
// the station's products as they were, names and prices included.
TEST_F(BackOfficeProgress, TheImportClosedMidwayLeavesTheProductsAsTheyWere)
{
    erpWithProducts();
    const QStringList before = products();
    for (const char* how : {"close", "Cancela"}) {
        SCOPED_TRACE(how);
        TFormImporta w(st.logon());
        w.show();
        const std::vector<int> bar = stoppedMidway(w, 30, [&] { w.confirm(); }, [&] {
            if (QString::fromLatin1(how) == S("close"))
                w.close();
            else
                w.reject();   // "Cancela"
        });
        EXPECT_GT(*std::max_element(bar.begin(), bar.end()), 30);
        EXPECT_LT(*std::max_element(bar.begin(), bar.end()), 100);
        EXPECT_NE(w.result(), int(QDialog::Accepted));
        EXPECT_TRUE(d.errors.isEmpty()) << d.errors.join(S("\n")).toStdString();
        EXPECT_TRUE(d.messages.empty());
        EXPECT_EQ(products(), before);
    }
    // Run through, the same import writes every product: the stop undid real writes.
    TFormImporta w(st.logon());
    w.confirm();
    EXPECT_EQ(st.count(S("select count(*) from PRODUTOS where NOME starting with 'ERP'")), 2 * kRows);
}

// A close while the customers are taken: no labels shown, the window stops where it
// was and the next run starts from nothing.
TEST_F(BackOfficeProgress, TheLabelsClosedMidwayShowNothingAndLeaveNothing)
{
    {
        TFormMalaDir w(st.logon());
        w.show();
        stoppedMidway(w, 10, [&] { w.confirm(); });
        EXPECT_TRUE(shown.reports.empty());
        EXPECT_NE(w.result(), int(QDialog::Accepted));
    }
    TFormMalaDir again(st.logon());
    again.confirm();
    ASSERT_EQ(shown.reports.size(), 1u);
    const QString labels = shown.lastReport().join(S("\n"));
    EXPECT_EQ(labels.count(S("RUA DAS FLORES 10")), kRows) << "each customer once";
}

namespace {

// A window's reading and a column it cannot do without: renamed away, its statement
// fails as a real database error would.
struct ReadingCase {
    const char* name;
    std::function<std::unique_ptr<QDialog>(TestStation&)> make;
    std::function<void(QDialog&)> click;
    const char* table;
    const char* column;
};

template <class Listing>
ReadingCase listingReading(const char* name)
{
    const WindowCase c = listing<Listing>(name);
    return {name, c.make, c.click, "PAGARQ", "JUROS"};
}

} // namespace

// Each window: its reading on the window's own attachment (the station's hardly
// used), a close as soon as the run starts shows and writes nothing, and a reading
// that fails on the database shows the standard error box, nothing shown, the
// window still there; once the database is mended the next run goes through.
TEST_F(BackOfficeProgress, EachReadingRunsOnItsOwnAttachmentAndAFailureIsTheErrorBox)
{
    const ReadingCase cases[] = {
        {"TFormMedia",
         [](TestStation& st) {
             auto w = std::make_unique<TFormMedia>(st.logon(), S("CONTA : 00001 - CAIXA"));
             w->setPeriod(QDate(2024, 3, 1), QDate(2024, 3, 31));
             return std::unique_ptr<QDialog>(std::move(w));
         },
         [](QDialog& w) { static_cast<TFormMedia&>(w).generate(); }, "DESPESA", "NOME"},
        {"TFormImp",
         [](TestStation& st) {
             auto w = std::make_unique<TFormImp>(st.logon());
             w->setAccountText(S("00001 - CAIXA"));
             w->setPeriod(QDate(2024, 3, 1), QDate(2024, 3, 31));
             return std::unique_ptr<QDialog>(std::move(w));
         },
         [](QDialog& w) { static_cast<TFormImp&>(w).print(); }, "CAIXA", "HISTORICO"},
        listingReading<TFormRelPeriodoX>("TFormRelPeriodoX"),
        listingReading<TFormRelBaixaX>("TFormRelBaixaX"),
        listingReading<TFormRelPorCliX>("TFormRelPorCliX"),
        listingReading<TFormRelEmiX>("TFormRelEmiX"),
        {"TFormExpExcel",
         [](TestStation& st) { return std::unique_ptr<QDialog>(std::make_unique<TFormExpExcel>(st.logon())); },
         [](QDialog& w) { static_cast<TFormExpExcel&>(w).exportProducts(); }, "PRODUTOS", "NOME"},
        {"TFormMalaDir",
         [](TestStation& st) { return std::unique_ptr<QDialog>(std::make_unique<TFormMalaDir>(st.logon())); },
         [](QDialog& w) { static_cast<TFormMalaDir&>(w).confirm(); }, "CLIENTES", "ENDERECO"},
    };
    for (const ReadingCase& c : cases) {
        SCOPED_TRACE(c.name);
        const bool exports = std::string(c.name) == "TFormExpExcel";
        // What one run went through shows: a preview, or the export's question.
        const auto shownNow = [&] { return exports ? d.messages.size() : shown.reports.size(); };
        d.errors.clear();
        d.answerMessages({S("N"), S("N"), S("N")});

        {
            std::unique_ptr<QDialog> w = c.make(st);
            w->show();
            const ReportProgress* progress = w->findChild<ReportProgress*>();
            ASSERT_NE(progress, nullptr);
            const size_t before = shownNow();
            const qint64 stationTrips = st.logon().roundTrips();
            c.click(*w);
            EXPECT_EQ(shownNow(), before + 1);
            EXPECT_TRUE(d.errors.isEmpty()) << d.errors.join(S("; ")).toStdString();
            EXPECT_GT(progress->readingRoundTrips(), 0) << "nothing read on the window's own attachment";
            EXPECT_LE(st.logon().roundTrips() - stationTrips, 4) << "the rows read on the station's attachment";
        }
        {
            std::unique_ptr<QDialog> w = c.make(st);
            w->show();
            const size_t before = shownNow();
            const ReportProgress* progress = w->findChild<ReportProgress*>();
            bool closed = false;
            QTimer clock;
            clock.setInterval(1);
            QObject::connect(&clock, &QTimer::timeout, [&] {
                if (!closed && progress->running()) {
                    closed = true;
                    w->close();
                }
            });
            clock.start();
            c.click(*w);
            EXPECT_TRUE(closed);
            EXPECT_EQ(shownNow(), before) << "shown after the window closed";
            EXPECT_TRUE(progress->cancelled());
            EXPECT_TRUE(d.errors.isEmpty()) << "a stopped run is no error: " << d.errors.join(S("; ")).toStdString();
        }
        std::unique_ptr<QDialog> w = c.make(st);
        w->show();
        const size_t before = shownNow();
        const QString column = S(c.column), away = column + S("_FORA");
        renameColumn(st.logon(), c.table, column, away);
        c.click(*w);
        renameColumn(st.logon(), c.table, away, column);
        ASSERT_EQ(d.errors.size(), 1) << "no error box";
        EXPECT_TRUE(d.errors.first().contains(column, Qt::CaseInsensitive)) << d.errors.first().toStdString();
        EXPECT_EQ(shownNow(), before);
        EXPECT_TRUE(w->isVisible()) << "the window stays for another try";
        EXPECT_FALSE(w->findChild<ReportProgress*>()->running());
        c.click(*w);
        EXPECT_EQ(shownNow(), before + 1) << "the next run";
        EXPECT_EQ(d.errors.size(), 1);
    }
}
