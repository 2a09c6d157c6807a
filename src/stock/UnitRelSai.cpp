/*
 * Reports stock exits through the shared report window: contents() gives it a period, a number and
 * a product field, and makeReport() reads these back as filters and previews the rows.
 */
#include "stock/UnitRelSai.h"

#include "reports/PageHeader.h"
#include "stock/StockListings.h"

#include <QLineEdit>

namespace {

StockReportWindow::Contents contents()
{
    namespace T = stocklistings::text;
    StockReportWindow::Contents p;
    p.className = QStringLiteral("TFormRelSai");
    p.caption = T::exitsCaption;
    p.heading = T::exitsHeading;
    p.label = T::exitsLabel;
    p.numberCaption = T::numberCaption;
    p.numberNote = T::numberNote;
    p.productCaption = T::productCaption;
    p.productNote = T::productNote;
    p.period = true;
    return p;
}

} // namespace

TFormRelSai::TFormRelSai(TLogon& logon, QWidget* parent)
    : StockReportWindow(logon, contents(), parent)
{
}

void TFormRelSai::makeReport()
{
    using namespace stocklistings;
    // The period is taken once, before the read, and serves both the query and the report, so the
    // dates printed are those the rows were selected by.
    const stock::Period p = period();
    const QString number = field(QStringLiteral("number"))->text();
    const QString product = field(QStringLiteral("product"))->text();
    const auto [company, rows] = read([&](TLogon& db) {
        return std::pair(report::companyRow(db), StockListings(db).exits({p.from, p.to, number, product}));
    });
    showReport(StockListings::exitsReport(company, p.from, p.to), rows);
}
