/*
 * Runs the product import from a dialog. confirm() checks that the link is on and the outside
 * database is present, then hands the work to m_progress: open m_erp, read all products, close it,
 * write them through m_logon. The dialog is accepted only when that run ends as done.
 */
#include "exchange/UnitImporta.h"
#include "ui_UnitImporta.h"

#include "core/uMensagemWindow.h"
#include "db/DbError.h"
#include "exchange/ProductImport.h"
#include "platform/Dialogs.h"
#include "platform/StationPaths.h"
#include "reports/ReportProgress.h"

TFormImporta::TFormImporta(TLogon& logon, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , ui(std::make_unique<::Ui::TFormImporta>())
    , m_logon(logon)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("TFormImporta"));
    m_progress = new report::ReportProgress(this, ui->progressBar, nullptr);
    connect(ui->confirmButton, &QPushButton::clicked, this, &TFormImporta::confirm);
    connect(ui->cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

TFormImporta::~TFormImporta() = default;

int TFormImporta::progress() const { return ui->progressBar->value(); }

void TFormImporta::confirm()
{
    // A second confirm during a run is ignored, because both would share m_erp and the progress
    // bar.
    if (m_progress->running())
        return;
    // Both checks come before the run, and each closes the dialog after its message, since
    // confirming again wouldn't help.
    if (!OutsideErpExport::linkOn()) {
        ShowMessageWindow(importtext::attention, importtext::linkOff);
        reject();
        return;
    }
    if (OutsideErpExport::databaseFile().isEmpty()) {
        ShowMessageWindow(importtext::attention,
                          erpText::noDatabase(station::path(OutsideErpExport::kSlimDatabase),
                                              station::path(OutsideErpExport::kProDatabase)));
        reject();
        return;
    }
    const auto outcome = m_progress->run(
        [&] {
            OutsideErpExport::openDatabase(m_erp);
            const std::vector<ImportedProduct> products = ProductImport::read(m_erp);
            // The products are all in memory by now, so the outside connection isn't held open
            // during the write.
            m_erp.close();
            ProductImport::write(m_logon, products, [this](int done, int all) { m_progress->row(done, all); });
        },
        [](const std::function<void()>& work) {
            // Turns the two expected errors into a message and a false result; an exception of
            // another type passes through to m_progress->run().
            try {
                work();
                return true;
            } catch (const ImportRefused& e) {
                ShowMessageWindow(importtext::attention, e.message());
            } catch (const DbError& e) {
                dialogs().errorBox(e.message());
            }
            return false;
        },
        [this] {
            // Refused, failed or stopped: nothing of the import was kept.
            m_erp.close();
            ui->progressBar->setValue(0);
        });
    // After a refusal or an error the dialog is not accepted and the bar is back at 0.
    if (outcome != report::ReportProgress::Outcome::Done)
        return;
    ui->progressBar->setValue(100);
    accept();
}
