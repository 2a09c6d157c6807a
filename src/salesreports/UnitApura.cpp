/*
 * Asks for a range of cash shifts and a waiter, reads the result of the sales and previews it. The
 * constructor wires the fields and fills the waiter list; print() then takes the choices out of
 * the widgets, reads the lines through the progress object, turns them into rows and builds the
 * report form. The dialog closes only when that run ends as Done.
 */
#include "salesreports/UnitApura.h"
#include "ui_UnitApura.h"

#include "reports/ReportFields.h"
#include "reports/ReportWindow.h"
#include "salesreports/ResultReport.h"
#include "salesreports/UnitApuQui.h"

TFormApura::TFormApura(TLogon& logon, QWidget* parent)
    : QDialog(parent)
    , ui(std::make_unique<::Ui::TFormApura>())
    , m_logon(logon)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("TFormApura"));
    // The bar is shown and never moved; the window still answers while the rows are read.
    m_progress = new report::ReportProgress(this, ui->progressBar, nullptr, report::BarRule::Still);
    reportwindow::shiftRange(logon, ui->firstShiftEdit, ui->pickFirstButton, ui->lastShiftEdit, ui->pickLastButton,
                             ui->printButton);
    // Connected after m_progress is set, because print() uses it at once.
    connect(ui->printButton, &QPushButton::clicked, this, &TFormApura::print);
    connect(ui->returnButton, &QPushButton::clicked, this, &QDialog::reject);
    reportwindow::run([&] { ui->waiterCombo->addItems(ResultReport(logon).waiterItems()); });
    ui->waiterCombo->setCurrentIndex(0);
}

// Defined here, where ui_UnitApura.h makes the Ui class complete; the header only declares it, and
// unique_ptr needs the full type to delete it.
TFormApura::~TFormApura() = default;

void TFormApura::setRange(const QString& first, const QString& last)
{
    ui->firstShiftEdit->setText(first);
    ui->lastShiftEdit->setText(last);
}

QString TFormApura::firstShift() const { return ui->firstShiftEdit->text(); }
QString TFormApura::lastShift() const { return ui->lastShiftEdit->text(); }
void TFormApura::setWaiterText(const QString& text) { ui->waiterCombo->setCurrentText(text); }

QStringList TFormApura::waiters() const { return reportwindow::items(ui->waiterCombo); }

void TFormApura::print()
{
    // The window keeps handling events during a run, so print() can be called again before the
    // first call has returned.
    if (m_progress->running())
        return;
    for (QLineEdit* e : {ui->firstShiftEdit, ui->lastShiftEdit})
        e->setText(e->text().trimmed());
    const QString first = ui->firstShiftEdit->text(), last = ui->lastShiftEdit->text();
    const QString waiterText = ui->waiterCombo->currentText();
    ui->printButton->setEnabled(false);
    // The lambdas capture the local texts by reference; that holds because run() gives its outcome
    // back before these locals go out of scope.
    const auto outcome = m_progress->run(
        [&] {
            // Read on the window's own attachment, off the GUI thread (its bar is
            // shown, never moved, so nothing is walked meanwhile).
            const int waiter = ResultReport::waiterOf(waiterText);
            const auto lines = m_progress->read(m_logon, [&](TLogon& db) { return ResultReport(db).lines(first, last, waiter); });
            const RowSet rows = ResultReport::rows(lines);
            TFormApuQui(m_logon, waiterText, QStringLiteral("Caixas de numeros ") + first + QStringLiteral(" a ") + last)
                .preview(rows);
        },
        reportwindow::attempt(reportmsg::reportError));
    ui->printButton->setEnabled(true);
    // After any other outcome the dialog stays open with its choices, ready for another try.
    if (outcome == report::ReportProgress::Outcome::Done)
        accept();
}
