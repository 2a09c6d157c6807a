/*
 * Collects a shift range, a waiter, a product group and a percentage, then has CommissionReport
 * read the sales and sends them to the A4 preview or the roll printer. The constructor fills the
 * two lists, and the range can be typed, picked or set by a caller. print() settles the
 * percentage, copies the inputs and runs the reading through m_progress, which also serves as the
 * guard against a second run. The dialog stays open afterwards, so another report can follow.
 */
#include "cash/UnitComGar.h"

#include "reports/ReportProgress.h"
#include "reports/ReportWindow.h"
#include "registers/Lookups.h"
#include "registers/RegisterCommon.h"
#include "cash/CommissionReport.h"
#include "cash/RollText.h"
#include "cash/UnitComGarQui.h"
#include "platform/Dialogs.h"
#include "printing/RoutePrintout.h"
#include "ui_UnitComGar.h"

#include <QKeyEvent>
#include <QRegularExpressionValidator>

TFormComGar::TFormComGar(TLogon& logon, QWidget* parent)
    : QDialog(parent)
    , ui(new ::Ui::TFormComGar)
    , m_logon(logon)
{
    ui->setupUi(this);
    // Shift numbers: digits only.
    auto* digits = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this);
    // The pattern also matches empty text, so either end of the range can be blank. A validator
    // checks typing only; text put in by setRange() is taken as it is.
    ui->firstShiftEdit->setValidator(digits);
    ui->lastShiftEdit->setValidator(digits);
    m_progress = new report::ReportProgress(this, nullptr, nullptr);
    connect(ui->printButton, &QPushButton::clicked, this, &TFormComGar::print);
    connect(ui->returnButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->pickFirstButton, &QPushButton::clicked, this, &TFormComGar::pickFirstShift);
    connect(ui->pickLastButton, &QPushButton::clicked, this, &TFormComGar::pickLastShift);
    registers::commaForPointField(ui->percentEdit);
    // The filter makes Enter step through the fields instead of reaching the dialog's default
    // button.
    for (QLineEdit* e : {ui->firstShiftEdit, ui->lastShiftEdit, ui->percentEdit})
        e->installEventFilter(this);

    try {
        const CommissionReport report(logon);
        // The waiters are added before the groups are read, so a failure in the second query still
        // leaves the waiters to choose from. The window opens either way.
        ui->waiterCombo->addItems(report.waiters());
        ui->groupCombo->addItems(report.groups());
    } catch (const std::runtime_error& e) {
        dialogs().errorBox(QString::fromUtf8(e.what()));
    }
}

TFormComGar::~TFormComGar() = default;

void TFormComGar::setRange(const QString& first, const QString& last)
{
    ui->firstShiftEdit->setText(first);
    ui->lastShiftEdit->setText(last);
}

void TFormComGar::setPercent(const QString& text) { ui->percentEdit->setText(text); }
QString TFormComGar::percentText() const { return ui->percentEdit->text(); }
QString TFormComGar::firstShift() const { return ui->firstShiftEdit->text(); }
QString TFormComGar::lastShift() const { return ui->lastShiftEdit->text(); }
void TFormComGar::chooseWaiter(int index) { ui->waiterCombo->setCurrentIndex(index); }
void TFormComGar::chooseGroup(int index) { ui->groupCombo->setCurrentIndex(index); }
void TFormComGar::choosePageReport(bool a4) { (a4 ? ui->pageRadio : ui->rollRadio)->setChecked(true); }

void TFormComGar::pickFirstShift()
{
    ui->firstShiftEdit->setText(QString::number(chooseCashShift(m_logon)));
}

void TFormComGar::pickLastShift()
{
    ui->lastShiftEdit->setText(QString::number(chooseCashShift(m_logon)));
}

// Replaces only text that CommissionReport::percent cannot read; a readable percentage stays
// exactly as typed.
void TFormComGar::settlePercent()
{
    if (!CommissionReport::percent(ui->percentEdit->text()))
        ui->percentEdit->setText(QStringLiteral("0"));
}

bool TFormComGar::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return QDialog::eventFilter(watched, event);
    if (watched == ui->firstShiftEdit) {
        ui->lastShiftEdit->setFocus();
        return true;
    }
    if (watched == ui->lastShiftEdit) {
        ui->printButton->setFocus();
        return true;
    }
    if (watched == ui->percentEdit) {
        // Settled here so the user sees the "0" before printing; print() does it again because its
        // button can be clicked without Enter in this field.
        settlePercent();
        ui->printButton->setFocus();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TFormComGar::print()
{
    // print() is a public slot and can be called past the disabled button, so the running state is
    // checked as well.
    if (m_progress->running())
        return;
    // A percentage that is not a number becomes "0", on either path.
    settlePercent();
    // The inputs are copied before the run: the reading happens off the GUI thread, where widgets
    // must not be touched, and later edits cannot mix into this report.
    const QString first = ui->firstShiftEdit->text(), last = ui->lastShiftEdit->text();
    const QString waiter = ui->waiterCombo->currentText(), group = ui->groupCombo->currentText();
    const QString percent = ui->percentEdit->text();
    const bool page = ui->pageRadio->isChecked();
    ui->printButton->setEnabled(false);
    // The lambda captures these locals by reference, so it relies on run() returning only when the
    // work is over. The query inside uses the db it is handed.
    m_progress->run(
        [&] {
            // The waiter's sales over the shifts are read off the GUI thread.
            const auto shifts = m_progress->read(
                m_logon, [&](TLogon& db) { return CommissionReport(db).shifts(first, last, waiter, group); });
            if (page) {
                // Shifts 10 and 12 give "Caixa do periodo de:10 a 12"; the ends are printed as
                // typed.
                const QString period = QStringLiteral("Caixa do periodo de:") + first + QStringLiteral(" a ") + last;
                TFormComGarQui(m_logon, period, percent).preview(shifts);
            } else {
                RouteOptions options;
                options.controlByte = true;
                options.trailer = true;
                RoutePrintout(CommissionReport::roll(shifts, waiter, percent), PrinterSlot::Closing, options);
            }
        },
        reportwindow::attempt());
    ui->printButton->setEnabled(true);
}
