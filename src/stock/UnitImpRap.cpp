#include "stock/UnitImpRap.h"

#include "reports/PageHeader.h"
#include "stock/StockPosition.h"
#include "stock/StockReports.h"

namespace {

StockReportWindow::Contents contents()
{
    namespace T = stockposition::text;
    StockReportWindow::Contents p;
    p.className = QStringLiteral("TFormImpRap");
    p.caption = T::currentCaption;
    p.heading = T::currentHeading;
    p.groupCaption = T::currentGroupCaption;
    p.output = true;
    p.costCaption = T::costCaption;
    p.priceCaption = T::priceCaption;
    p.allCaption = T::allProducts;
    p.stockOnlyCaption = T::onlyWithStock;
    p.waiting = true;
    p.bar = report::BarRule::Counter;   // one step per product, back to 0 once past 100
    return p;
}

} // namespace

TFormImpRap::TFormImpRap(TLogon& logon, QWidget* parent)
    : StockReportWindow(logon, contents(), parent)
{
}

void TFormImpRap::makeReport()
{
    using namespace stockposition;
    const int chosen = group(false);
    const Value value = cost() ? Value::Cost : Value::Price;
    const bool only = stockOnly();
    // The bar counts the products as the reading walks them.
    const auto [company, rows] = readWalking([&](TLogon& db, const report::RowWalk& walked) {
        CurrentStock current(db);
        // Whatever group is chosen, and whether the report is then printed or not.
        current.clearStoredColumns();
        return std::pair(report::companyRow(db), current.rows(chosen, value, only, walked));
    });
    showWalked(CurrentStock::report(value, company, stockreports::printedAt()), rows);
}
