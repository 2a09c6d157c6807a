/*
 * Asks for a cash shift and a payment method, composes the report with a progress bar, and sends
 * it to the preview or to the closing printer. printReport() checks the shift and gathers its
 * inputs first, then hands the work to m_progress, which runs one report at a time.
 */
#include "sales/UnitFecDiaPag.h"
#include "core/WholeNumber.h"
#include "ui_UnitFecDiaPag.h"

#include "core/uMensagem.h"
#include "db/DbError.h"
#include "platform/Dialogs.h"
#include "printing/SetComSettings.h"
#include "printing/RoutePrintout.h"
#include "registers/Lookups.h"
#include "reports/ReportWindow.h"
#include "sales/CounterReports.h"

namespace {
const QString kInvalidShift = QStringLiteral("  Numero do Caixa Invalido  ");
}

TFormFecDiaPag::TFormFecDiaPag(TLogon& logon, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TFormFecDiaPag>()), m_logon(logon)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("TFormFecDiaPag"));
    connect(ui->pickShiftButton, &QPushButton::clicked, this, &TFormFecDiaPag::pickShift);
    m_progress = new report::ReportProgress(this, ui->progressBar, nullptr);
    connect(ui->printButton, &QPushButton::clicked, this, &TFormFecDiaPag::printReport);
    connect(ui->returnButton, &QPushButton::clicked, this, &QDialog::reject);
    try {
        ui->methodBox->addItems(paymentMethodEntries(m_logon));
    } catch (const DbError& e) {
        // The window still opens after a failed read, with no methods in the box.
        dialogs().errorBox(e.message());
    }
}

TFormFecDiaPag::~TFormFecDiaPag() = default;

void TFormFecDiaPag::pickShift()
{
    ui->cashShiftEdit->setText(QString::number(chooseCashShift(m_logon)));
}

void TFormFecDiaPag::printReport()
{
    if (m_progress->running())
        return;
    // Text that is not a whole number and negative numbers are refused, while 0 passes. After a
    // refusal the field is set to 0.
    const auto shift = readInt(ui->cashShiftEdit->text());
    if (!shift || *shift < 0) {
        dialogs().message(QStringLiteral("ATENÇÃO"), kInvalidShift, QStringLiteral("1"), QStringLiteral("alerta"));
        ui->cashShiftEdit->setText(QStringLiteral("0"));
        return;
    }
    // The bar: the sales of the method listed so far, as a share of all of them.
    const auto listed = [this](qint64 sale, qint64 sales) { m_progress->step(int(sale * 100 / sales)); };
    // The widgets and settings are read before the run; the composing function works from these
    // values and from the connection it is handed as db, not from m_logon.
    const QString method = ui->methodBox->currentText();
    const CompanyHeader company = CompanyHeader::fromGlobals();
    const int fontSize = SetComSettings::receiptFontSize();
    ui->printButton->setEnabled(false);
    m_progress->run(
        [&] {
            // The walk reports its position to listed, which turns it into a whole percentage:
            // sale 25 of 200 gives 2500 / 200 = 12.
            const Printout report = m_progress->readWalking(
                m_logon,
                [&](TLogon& db, const report::RowWalk& walked) {
                    return composePaymentMethodReport(db, *shift, method, company, fontSize, walked);
                },
                listed);
            if (ui->previewBox->isChecked())
                RoutePreviewOnly(report);
            else
                RouteLegacyPrintout(report, PrinterSlot::Closing, false, false, true);
        },
        reportwindow::attempt());
    ui->printButton->setEnabled(true);
}
