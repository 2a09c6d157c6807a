/*
 * Lets the user choose a customer, a period and a valuation, and previews the customer's outflow.
 * The base dialog gets the shared widgets through wire(); report() adds the customer and
 * valuation, reads the rows and shows them.
 */
#include "salesreports/UnitBalCli.h"
#include "ui_UnitBalCli.h"

#include "salesreports/CustomerOutflow.h"
#include "reports/ReportWindow.h"
#include "salesreports/UnitBalCliQui.h"

TFormBalCli::TFormBalCli(TLogon& logon, QWidget* parent)
    : PeriodReportDialog(logon, parent, false)
    , ui(std::make_unique<::Ui::TFormBalCli>())
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("TFormBalCli"));
    // Must follow setupUi(), which creates the widgets handed over here.
    wire({ui->firstDateEdit, ui->lastDateEdit, ui->printButton, ui->returnButton, ui->progressBar});
    reportwindow::enterMovesFromList(ui->customerCombo, ui->printButton);
    reportwindow::run([&] { ui->customerCombo->addItems(CustomerOutflow(logon).customerItems()); });
}

TFormBalCli::~TFormBalCli() = default;

QStringList TFormBalCli::customers() const { return reportwindow::items(ui->customerCombo); }
void TFormBalCli::chooseCustomer(int index) { ui->customerCombo->setCurrentIndex(index); }

// Any index other than 1 or 2 selects cost.
void TFormBalCli::chooseValuation(int index)
{
    (index == 1 ? ui->saleRadio : index == 2 ? ui->averageRadio : ui->costRadio)->setChecked(true);
}

void TFormBalCli::report(const QString& first, const QString& last)
{
    using V = CustomerOutflow::Valuation;
    const V v = ui->saleRadio->isChecked() ? V::Sale : ui->averageRadio->isChecked() ? V::Average : V::Cost;
    // Customer and valuation are taken from the widgets before the read, so the reading lambda
    // touches no widget.
    const QString customer = ui->customerCombo->currentText();
    const RowSet rows = readWalking([&](TLogon& db, const report::RowWalk& walked) {
        return CustomerOutflow(db).rows(customer, first, last, v, walked);
    });
    TFormBalCliQui(m_logon, customer, CustomerOutflow::period(first, last), CustomerOutflow::title(v)).preview(rows);
}
