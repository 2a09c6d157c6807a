/*
 * Sets up the shared report window for the price list and fills in its makeReport() step.
 * contents() gives the base its texts and switches; makeReport() takes the chosen group, reads the
 * data and hands report and rows to showReport().
 */
#include "stock/UnitVenda.h"

#include "reports/PageHeader.h"
#include "stock/ProductLists.h"
#include "stock/StockReports.h"

namespace {

StockReportWindow::Contents contents()
{
    namespace T = productlists::text;
    StockReportWindow::Contents p;
    p.className = QStringLiteral("TFormVenda");
    p.caption = T::pricesCaption;
    p.heading = T::pricesCaption;
    p.groupCaption = T::pricesGroupCaption;
    p.progress = false;
    return p;
}

} // namespace

// contents() is a free function because it runs before the base class exists.
TFormVenda::TFormVenda(TLogon& logon, QWidget* parent)
    : StockReportWindow(logon, contents(), parent)
{
}

void TFormVenda::makeReport()
{
    using namespace productlists;
    const int chosen = group(false);
    const auto [company, rows] = read([&](TLogon& db) {
        return std::pair(report::companyRow(db), ProductLists(db).rows(Kind::Prices, chosen));
    });
    showReport(ProductLists::report(Kind::Prices, company, stockreports::printedAt()), rows);
}
