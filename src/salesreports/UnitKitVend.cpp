/*
 * Previews the kits ranked by sales in a period. The base dialog gets the widgets through wire(),
 * and report() reads with the logon handed to its lambda, then turns the ranked lines into rows
 * for the page, with the period as its heading.
 */
#include "salesreports/UnitKitVend.h"
#include "ui_UnitKitVend.h"

#include "salesreports/SalesRanking.h"
#include "salesreports/UnitKitVendQui.h"

TFormKitVend::TFormKitVend(TLogon& logon, QWidget* parent)
    : PeriodReportDialog(logon, parent, true)
    , ui(std::make_unique<::Ui::TFormKitVend>())
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("TFormKitVend"));
    wire({ui->firstDateEdit, ui->lastDateEdit, ui->printButton, ui->returnButton, ui->progressBar});
}

TFormKitVend::~TFormKitVend() = default;

void TFormKitVend::report(const QString& first, const QString& last)
{
    const auto lines = readWalking([&](TLogon& db, const report::RowWalk& walked) {
        return SalesRanking(db).kits(first, last, walked);
    });
    TFormKitVendQui(m_logon, SalesRanking::kitPeriod(first, last)).preview(SalesRanking::rows(lines));
}
