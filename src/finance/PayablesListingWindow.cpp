/*
 * Collects the choices for a payables listing and runs it. The constructor shapes the shared form
 * from the listing's texts. print() turns the fields into a request, reads the titles under the
 * progress runner and, only when that ends as Done, builds the report and previews or prints it.
 * The event filter on the supplier field handles Enter and, for the listing by supplier, the
 * leaving of the field.
 */
#include "finance/PayablesListingWindow.h"
#include "core/WholeNumber.h"

#include "core/FieldEvents.h"
#include "core/Globals.h"
#include "finance/PayablesSupplierSearch.h"
#include "platform/Dialogs.h"
#include "printing/RoutePrintout.h"
#include "reports/ReportProgress.h"
#include "reports/ReportWindow.h"
#include "reports/ReportRenderer.h"
#include "reports/UnitVisaoRelatorio.h"
#include "ui_PayablesListingWindow.h"

#include <QFocusEvent>
#include <QKeyEvent>

PayablesListingWindow::PayablesListingWindow(TLogon& logon, PayablesListingKind kind, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , ui(new ::Ui::PayablesListingWindow)
    , m_logon(logon)
    , m_kind(kind)
{
    ui->setupUi(this);
    m_progress = new report::ReportProgress(this, ui->progressBar, nullptr);
    const PayablesListingTexts& t = payablesListingTexts(kind);
    setObjectName(QString::fromLatin1(t.className));
    setWindowTitle(QString::fromUtf8(t.caption));
    ui->band->setText(QString::fromUtf8(t.heading));
    ui->listingLabel->setText(QString::fromUtf8(t.label));
    if (t.supplierCaption)
        ui->supplierLabel->setText(QString::fromUtf8(t.supplierCaption));
    else {
        ui->supplierLabel->hide();
        ui->supplierEdit->hide();
    }
    ui->supplierSearchButton->setVisible(kind == PayablesListingKind::BySupplier);
    // A click on the search button must not take the focus from the supplier field: with no code
    // typed yet, that loss of focus by mouse would make eventFilter() close the window.
    ui->supplierSearchButton->setFocusPolicy(Qt::NoFocus);
    ui->statusGroup->setVisible(t.hasStatus);
    const QDate today = QDate::currentDate();
    // The period starts as the current month so far: on 17 March it is 1 to 17 March.
    setPeriod(QDate(today.year(), today.month(), 1), today);
    ui->supplierEdit->installEventFilter(this);
    // Enter goes from the period's dates to "&Imprimir", which Enter presses
    (new FieldEvents(this))->chain({ui->startDate, ui->endDate, ui->printButton});

    connect(ui->printButton, &QPushButton::clicked, this, &PayablesListingWindow::print);
    connect(ui->returnButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->supplierSearchButton, &QPushButton::clicked, this, &PayablesListingWindow::searchSupplier);
}

// Defined here because unique_ptr needs the complete Ui class to delete it.
PayablesListingWindow::~PayablesListingWindow() = default;

void PayablesListingWindow::setSupplierText(const QString& text) { ui->supplierEdit->setText(text); }
QString PayablesListingWindow::supplierText() const { return ui->supplierEdit->text(); }
bool PayablesListingWindow::printEnabled() const { return ui->printButton->isEnabled(); }

void PayablesListingWindow::setPeriod(const QDate& start, const QDate& end)
{
    ui->startDate->setDate(start);
    ui->endDate->setDate(end);
}

void PayablesListingWindow::chooseStatus(TitleStatus status)
{
    (status == TitleStatus::Open ? ui->openRadio : status == TitleStatus::Paid ? ui->paidRadio : ui->allRadio)
        ->setChecked(true);
}

void PayablesListingWindow::choosePrinter(bool atOnce)
{
    (atOnce ? ui->printerRadio : ui->previewRadio)->setChecked(true);
}

bool PayablesListingWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui->supplierEdit && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // setFocus() without an argument gives Qt::OtherFocusReason, so moving on with Enter
            // does not count as leaving the field in the test below. Returning true keeps the key
            // from the dialog, where it could press a default button.
            ui->startDate->setFocus();
            return true;
        }
    }
    // The listing by supplier closes when its supplier field is left without a code.
    if (watched == ui->supplierEdit && event->type() == QEvent::FocusOut && m_kind == PayablesListingKind::BySupplier) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // Only Tab, Shift+Tab and the mouse count as leaving; switching to another window or
        // opening a popup brings another reason and keeps the listing open.
        const bool left = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason
                          || reason == Qt::MouseFocusReason;
        // The test is whether a number could be read, not its value, so 0 counts as a code.
        if (left && !readInt(ui->supplierEdit->text()))
            reject();
    }
    return QDialog::eventFilter(watched, event);
}

void PayablesListingWindow::searchSupplier()
{
    ui->supplierEdit->setText(payables::chooseSupplierCode(m_logon));
    ui->supplierEdit->setFocus();
}

void PayablesListingWindow::print()
{
    // The window answers while titles are read, so this slot can be called again before the first
    // call has ended.
    if (m_progress->running())
        return;
    const PayablesListingTexts& t = payablesListingTexts(m_kind);
    PayablesListingRequest request;
    request.kind = m_kind;
    request.start = ui->startDate->date();
    request.end = ui->endDate->date();
    request.status = ui->openRadio->isChecked() ? TitleStatus::Open
                   : ui->paidRadio->isChecked() ? TitleStatus::Paid
                                                : TitleStatus::All;
    if (t.supplierCaption) {
        const std::optional<int> supplier = readInt(ui->supplierEdit->text());
        if (!supplier) {
            dialogs().errorBox(QStringLiteral("'%1' não é um código de fornecedor.").arg(ui->supplierEdit->text()));
            // 0 stands for every supplier, so printing again without typing a code lists them all.
            ui->supplierEdit->setText(QStringLiteral("0"));
            return;
        }
        request.supplier = *supplier;
    }

    // Any failure, of the titles' query or of the printer, shows the standard error box.
    const auto attempt = [](const std::function<void()>& work) { return reportwindow::run(work); };
    ui->printButton->setEnabled(false);
    RowSet titles;
    const auto outcome = m_progress->run(
        [&] {
            // The listing is made on the logon that readWalking() passes in, not on m_logon. The
            // result goes to the outer variable because the report is built from it after the run.
            titles = m_progress->readWalking(m_logon, [&](TLogon& db, const report::RowWalk& walked) {
                return PayablesListing(db).titles(request, walked);
            });
        },
        attempt);
    // Enabled again before the outcome is tested, so that a failed or stopped reading leaves the
    // window ready for another try.
    ui->printButton->setEnabled(true);
    if (outcome != report::ReportProgress::Outcome::Done)
        return;
    // Building the report belongs to the attempt too; a failure in it or in the printer leaves the
    // window open with its choices.
    const bool shown = attempt([&] {
        const report::Definition def = PayablesListing::report(
            m_kind, PayablesListing::periodCaption(request.start, request.end), ctx::company().CompanyName);
        if (ui->previewRadio->isChecked())
            report::preview(def, titles);
        else
            report::printOn(report::Layout(def, titles), CurrentPrinterName());
    });
    if (shown && !t.staysOpen)
        accept();
}
