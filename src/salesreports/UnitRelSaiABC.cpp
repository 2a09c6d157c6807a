/*
 * Asks for a period and a waiter, ranks the products and previews the result. The constructor
 * hands its widgets to the base dialog through wire; report, given the two dates, reads the
 * ranking first and only then builds the preview.
 */
#include "salesreports/UnitRelSaiABC.h"
#include "ui_UnitRelSaiABC.h"

#include "reports/ReportWindow.h"
#include "salesreports/SalesRanking.h"
#include "salesreports/UnitSaiQuiABC.h"

TFormRelSaiABC::TFormRelSaiABC(TLogon& logon, QWidget* parent)
    : PeriodReportDialog(logon, parent, true)
    , ui(std::make_unique<::Ui::TFormRelSaiABC>())
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("TFormRelSaiABC"));
    wire({ui->firstDateEdit, ui->lastDateEdit, ui->printButton, ui->returnButton, ui->progressBar});
    reportwindow::run([&] { ui->waiterCombo->addItems(SalesRanking(logon).waiterItems()); });
    ui->waiterCombo->setCurrentIndex(0);
}

TFormRelSaiABC::~TFormRelSaiABC() = default;

QStringList TFormRelSaiABC::waiters() const { return reportwindow::items(ui->waiterCombo); }
void TFormRelSaiABC::setWaiterText(const QString& text) { ui->waiterCombo->setCurrentText(text); }

void TFormRelSaiABC::report(const QString& first, const QString& last)
{
    const QString waiter = ui->waiterCombo->currentText();
    // The ranking is read on the TLogon given to the lambda; m_logon serves the preview built
    // afterwards.
    const auto lines = readWalking([&](TLogon& db, const report::RowWalk& walked) {
        return SalesRanking(db).products(first, last, waiter, walked);
    });
    TFormSaiQuiABC(m_logon, SalesRanking::productPeriod(first, last, waiter)).preview(SalesRanking::rows(lines));
}
