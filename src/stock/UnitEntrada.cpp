/*
 * Sets up the stock entries listing on the shared StockReportWindow: contents() describes the
 * form, and makeReport reads the period and invoice, fetches the rows and shows the report.
 */
#include "stock/UnitEntrada.h"

#include "reports/PageHeader.h"
#include "stock/StockListings.h"

#include <QLineEdit>

namespace {

StockReportWindow::Contents contents()
{
    namespace T = stocklistings::text;
    StockReportWindow::Contents p;
    p.className = QStringLiteral("TFormEntrada");
    p.caption = T::entriesCaption;
    p.heading = T::entriesHeading;
    p.numberCaption = T::numberCaption;
    p.numberNote = T::numberNote;
    p.period = true;
    return p;
}

} // namespace

TFormEntrada::TFormEntrada(TLogon& logon, QWidget* parent)
    : StockReportWindow(logon, contents(), parent)
{
}

void TFormEntrada::makeReport()
{
    using namespace stocklistings;
    const stock::Period p = period();
    const QString invoice = field(QStringLiteral("number"))->text();
    const auto [company, rows] = read([&](TLogon& db) {
        return std::pair(report::companyRow(db), StockListings(db).entries({p.from, p.to, invoice}));
    });
    // The query above takes the invoice text as typed, while the report receives what numberOf
    // makes of the same text.
    showReport(StockListings::entriesReport(company, p.from, p.to, StockListings::numberOf(invoice)), rows);
}
