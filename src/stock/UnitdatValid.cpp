/*
 * Sets up the shared report window for the expiry list and produces it in one of two forms.
 * makeReport() reads the company and the rows for the chosen day once; roll() then decides whether
 * they become roll text or a page report.
 */
#include "stock/UnitdatValid.h"

#include "printing/RoutePrintout.h"
#include "reports/PageHeader.h"
#include "stock/ExpiryReport.h"
#include "stock/StockReports.h"

namespace {

StockReportWindow::Contents contents()
{
    namespace T = expiry::text;
    StockReportWindow::Contents p;
    p.className = QStringLiteral("TFormDatValid");
    p.caption = T::caption;
    p.heading = T::heading;
    p.dayCaption = T::dayCaption;
    p.layoutCaption = T::kindCaption;
    p.rollCaption = T::roll;
    p.pageCaption = T::page;
    p.returnCaption = QStringLiteral("&Retornar");
    return p;
}

} // namespace

TFormDatValid::TFormDatValid(TLogon& logon, QWidget* parent)
    : StockReportWindow(logon, contents(), parent)
{
}

void TFormDatValid::makeReport()
{
    using namespace expiry;
    const QDate chosen = day();
    const auto [company, rows] = read([&](TLogon& db) {
        return std::pair(report::companyRow(db), ExpiryReport(db).rows(chosen));
    });
    // The roll branch bypasses showReport(), so it walks the rows and sets the progress to 100
    // itself. The company row read above goes into the page report only.
    if (roll()) {
        walk(rows);
        setProgress(100);
        RoutePreviewOnly(ExpiryReport::roll(rows));
    } else {
        showReport(ExpiryReport::report(company, stockreports::printedAt()), rows);
    }
}
