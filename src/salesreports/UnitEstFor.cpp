/*
 * Offers a list of suppliers and a period, then previews what moved for the chosen supplier. The
 * base dialog gets the widgets through wire(), and report() does one reading followed by one
 * preview. The supplier list is read once, in the constructor, so suppliers added later appear
 * only in a new window.
 */
#include "salesreports/UnitEstFor.h"
#include "ui_UnitEstFor.h"

#include "reports/ReportWindow.h"
#include "salesreports/SupplierMovement.h"
#include "salesreports/UnitBalFor.h"

TFormEstFor::TFormEstFor(TLogon& logon, QWidget* parent)
    : PeriodReportDialog(logon, parent, true)
    , ui(std::make_unique<::Ui::TFormEstFor>())
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("TFormEstFor"));
    wire({ui->firstDateEdit, ui->lastDateEdit, ui->printButton, ui->returnButton, ui->progressBar});
    reportwindow::enterMovesFromList(ui->supplierCombo, ui->printButton);
    reportwindow::run([&] { ui->supplierCombo->addItems(SupplierMovement(logon).supplierItems()); });
}

TFormEstFor::~TFormEstFor() = default;

QStringList TFormEstFor::suppliers() const { return reportwindow::items(ui->supplierCombo); }
void TFormEstFor::setSupplierText(const QString& text) { ui->supplierCombo->setCurrentText(text); }

void TFormEstFor::report(const QString& first, const QString& last)
{
    // Copied before the reading, so the query and the heading use the same supplier.
    const QString supplier = ui->supplierCombo->currentText();
    const RowSet rows = readWalking([&](TLogon& db, const report::RowWalk& walked) {
        return SupplierMovement(db).rows(supplier, first, last, walked);
    });
    TFormBalFor(m_logon, supplier, SupplierMovement::period(first, last)).preview(rows);
}
