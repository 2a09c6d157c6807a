#include "exchange/UnitExpExcel.h"
#include "ui_UnitExpExcel.h"

#include "core/uMensagemWindow.h"
#include "db/DbError.h"
#include "platform/Dialogs.h"
#include "printing/UnitVisao.h"
#include "reports/ReportProgress.h"

TFormExpExcel::TFormExpExcel(TLogon& logon, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , ui(std::make_unique<::Ui::TFormExpExcel>())
    , m_logon(logon)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("TFormExpExcel"));
    m_progress = new report::ReportProgress(this, ui->progressBar, nullptr);
    connect(ui->productsButton, &QPushButton::clicked, this, &TFormExpExcel::exportProducts);
    connect(ui->suppliersButton, &QPushButton::clicked, this, &TFormExpExcel::exportSuppliers);
    connect(ui->customersButton, &QPushButton::clicked, this, &TFormExpExcel::exportCustomers);
    connect(ui->returnButton, &QPushButton::clicked, this, &QDialog::reject);
}

TFormExpExcel::~TFormExpExcel() = default;

int TFormExpExcel::progress() const { return ui->progressBar->value(); }

void TFormExpExcel::exportProducts() { exportList(CsvExport::List::Products); }
void TFormExpExcel::exportSuppliers() { exportList(CsvExport::List::Suppliers); }
void TFormExpExcel::exportCustomers() { exportList(CsvExport::List::Customers); }

void TFormExpExcel::exportList(CsvExport::List list)
{
    if (m_progress->running())
        return;
    CsvExport::Written written;
    bool queryFailed = false;
    // The rows are read off the GUI thread; the lines are made in memory as the rows
    // are walked, and the file is written whole only after the last one, so a close
    // during the reading or the walk leaves the old file alone.
    const auto outcome = m_progress->run(
        [&] {
            const RowSet rows = m_progress->read(m_logon, [list](TLogon& db) { return CsvExport(db).rows(list); });
            written = CsvExport::save(list, CsvExport::lines(rows, [this](int row, int all) { m_progress->row(row, all); }));
        },
        [&](const std::function<void()>& work) {
            try {
                work();
                return true;
            } catch (const DbError& e) {
                dialogs().errorBox(e.message());   // the query itself: the bar stays where it was
                queryFailed = true;
            } catch (const std::exception&) {
                ShowMessageWindow(csvtext::attention, csvtext::cannotWrite);
            }
            return false;
        });
    if (outcome == report::ReportProgress::Outcome::Busy || queryFailed)
        return;
    if (outcome != report::ReportProgress::Outcome::Done) {
        ui->progressBar->setValue(0);
        return;
    }
    if (ShowMessageWindow(csvtext::attention, csvtext::written(written.path), QStringLiteral("2")) == QLatin1String("S")) {
        TFormVisao preview;
        preview.setLines(written.lines);
        dialogs().exec(preview);
    }
    ui->progressBar->setValue(0);
}
