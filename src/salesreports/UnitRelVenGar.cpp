/*
 * Collects a waiter, a group, a product and a shift range, turns them into a SalesPerWaiter and
 * routes the resulting text. The constructor fills the lists and connects the buttons; confirm
 * then cleans the fields, reads the report through m_progress and hands it to RoutePrintout. The
 * small accessors let other code drive the window without knowing its widgets.
 */
#include "salesreports/UnitRelVenGar.h"
#include "reports/ReportProgress.h"
#include "ui_UnitRelVenGar.h"

#include "reports/ReportWindow.h"
#include "salesreports/WaiterSales.h"
#include "printing/RoutePrintout.h"
#include "registers/Lookups.h"
#include "registers/RegisterCommon.h"

TFormRelVenGar::TFormRelVenGar(TLogon& logon, QWidget* parent)
    : QDialog(parent)
    , ui(std::make_unique<::Ui::TFormRelVenGar>())
    , m_logon(logon)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("TFormRelVenGar"));
    reportwindow::shiftRange(logon, ui->firstShiftEdit, ui->pickFirstButton, ui->lastShiftEdit, ui->pickLastButton,
                             ui->confirmButton);
    registers::upperCaseField(ui->productEdit);
    connect(ui->pickProductButton, &QPushButton::clicked, this, &TFormRelVenGar::searchProduct);
    // confirm uses this object at once, so it must exist before the button is connected.
    m_progress = new report::ReportProgress(this, nullptr, nullptr);
    connect(ui->confirmButton, &QPushButton::clicked, this, &TFormRelVenGar::confirm);
    connect(ui->cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    reportwindow::run([&] {
        WaiterSales sales(logon);
        ui->waiterCombo->addItems(sales.waiterItems());
        ui->groupCombo->addItems(sales.groupItems());
    });
}

TFormRelVenGar::~TFormRelVenGar() = default;

QStringList TFormRelVenGar::waiters() const { return reportwindow::items(ui->waiterCombo); }
QStringList TFormRelVenGar::groups() const { return reportwindow::items(ui->groupCombo); }
void TFormRelVenGar::setWaiterText(const QString& text) { ui->waiterCombo->setCurrentText(text); }
void TFormRelVenGar::chooseGroup(int index) { ui->groupCombo->setCurrentIndex(index); }
void TFormRelVenGar::setProduct(const QString& code) { ui->productEdit->setText(code); }
QString TFormRelVenGar::product() const { return ui->productEdit->text(); }
QString TFormRelVenGar::firstShift() const { return ui->firstShiftEdit->text(); }
QString TFormRelVenGar::lastShift() const { return ui->lastShiftEdit->text(); }
void TFormRelVenGar::setForcePreview(bool force) { ui->previewBox->setChecked(force); }
bool TFormRelVenGar::confirmEnabled() const { return ui->confirmButton->isEnabled(); }

void TFormRelVenGar::setRange(const QString& first, const QString& last)
{
    ui->firstShiftEdit->setText(first);
    ui->lastShiftEdit->setText(last);
}

void TFormRelVenGar::searchProduct()
{
    ui->productEdit->setText(chooseProduct(m_logon));
}

void TFormRelVenGar::confirm()
{
    // The button is disabled below, but confirm is a public slot and can also be called directly,
    // so a running read is checked for too.
    if (m_progress->running())
        return;
    SalesPerWaiter q;
    q.waiterItem = ui->waiterCombo->currentText();
    q.groupItem = ui->groupCombo->currentText();
    // The cleaned values go back into the fields before q is filled, so the window shows what the
    // report used: a shift typed as "abc" turns into 0, product "12" into 000012.
    ui->firstShiftEdit->setText(WaiterSales::shiftText(ui->firstShiftEdit->text()));
    ui->lastShiftEdit->setText(WaiterSales::shiftText(ui->lastShiftEdit->text()));
    ui->productEdit->setText(WaiterSales::productText(ui->productEdit->text()));
    q.firstShift = ui->firstShiftEdit->text();
    q.lastShift = ui->lastShiftEdit->text();
    q.product = ui->productEdit->text();
    q.today = QDate::currentDate();
    // Taken before the run starts, so the work below uses the tick as it stood on confirming.
    const bool preview = ui->previewBox->isChecked();
    ui->confirmButton->setEnabled(false);
    // The lambdas hold q and preview by reference, so both must live until run returns.
    m_progress->run(
        [&] {
            // The waiter's sales are read and put in their text off the GUI thread.
            const Printout text = m_progress->read(m_logon, [&](TLogon& db) { return WaiterSales(db).salesPerWaiter(q); });
            RouteOptions options;
            options.controlByte = true;
            options.forcePreview = preview;
            RoutePrintout(text, PrinterSlot::Closing, options);
        },
        reportwindow::attempt());
    ui->confirmButton->setEnabled(true);
}
