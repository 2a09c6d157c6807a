/*
 * Lists the customers in debt and previews or prints them. The query, the progress bar and the
 * report share one ReportProgress run, with the button disabled around it. The window accepts
 * itself only when the run ends as Done; any other outcome does not.
 */
#include "salesreports/UnitRelBaixa.h"
#include "ui_UnitRelBaixa.h"

#include "core/Globals.h"
#include "salesreports/CustomerReports.h"
#include "reports/ReportWindow.h"
#include "salesreports/UnitRelRBaiQui.h"

TFormRelBaixa::TFormRelBaixa(TLogon& logon, QWidget* parent)
    : QDialog(parent)
    , ui(std::make_unique<::Ui::TFormRelBaixa>())
    , m_logon(logon)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("TFormRelBaixa"));
    m_progress = new report::ReportProgress(this, ui->progressBar, nullptr);
    connect(ui->printButton, &QPushButton::clicked, this, &TFormRelBaixa::print);
    connect(ui->returnButton, &QPushButton::clicked, this, &QDialog::reject);
}

TFormRelBaixa::~TFormRelBaixa() = default;

void TFormRelBaixa::setPreview(bool preview) { (preview ? ui->previewRadio : ui->printerRadio)->setChecked(true); }

void TFormRelBaixa::print()
{
    // Also covers direct calls to this public slot, which the disabled button does not stop.
    if (m_progress->running())
        return;
    ui->printButton->setEnabled(false);
    const auto outcome = m_progress->run(
        [&] {
            const RowSet rows = m_progress->read(m_logon, [](TLogon& db) { return CustomerReports(db).debts(); });
            // The balances are read in one statement; the bar follows the customers listed.
            for (int i = 1; i <= rows.size(); ++i)
                m_progress->row(i, rows.size());
            // The radio button is read after the query, so the choice standing at that moment
            // decides between preview and printer.
            TFormRelRBaiQui(ctx::company().CompanyName).show(rows, ui->previewRadio->isChecked());
        },
        reportwindow::attempt());
    ui->printButton->setEnabled(true);
    if (outcome == report::ReportProgress::Outcome::Done)
        accept();
}
