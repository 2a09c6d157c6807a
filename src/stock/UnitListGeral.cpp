/*
 * Runs the general product listing on the shared report window: contents() fixes its captions and
 * options at construction, and makeReport() turns the chosen group into a preview.
 */
#include "stock/UnitListGeral.h"

#include "reports/PageHeader.h"
#include "stock/ProductLists.h"
#include "stock/StockReports.h"

namespace {

StockReportWindow::Contents contents()
{
    namespace T = productlists::text;
    StockReportWindow::Contents p;
    p.className = QStringLiteral("TFormListGeral");
    p.caption = T::productsCaption;
    p.heading = T::productsHeading;
    p.groupCaption = T::productsGroupCaption;
    p.progress = false;
    p.staysOpen = true;
    return p;
}

} // namespace

TFormListGeral::TFormListGeral(TLogon& logon, QWidget* parent)
    : StockReportWindow(logon, contents(), parent)
{
}

void TFormListGeral::makeReport()
{
    using namespace productlists;
    const int chosen = group(false);
    // The company row and the product rows come from one read(), and the report is laid out only
    // once both are at hand.
    const auto [company, rows] = read([&](TLogon& db) {
        return std::pair(report::companyRow(db), ProductLists(db).rows(Kind::Products, chosen));
    });
    showReport(ProductLists::report(Kind::Products, company, stockreports::printedAt()), rows);
}
