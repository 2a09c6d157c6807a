/*
 * Takes one cash shift number, reads its cancellations through CancellationReport and shows them
 * as the A4 report or as roll text in the preview. confirm() runs the reading through m_progress
 * and closes the dialog only when it was completed. The number can be typed, picked from the list
 * of shifts or set by a caller.
 */
#include "cash/UnitRelCan.h"

#include "reports/ReportProgress.h"
#include "reports/ReportWindow.h"
#include "cash/CancellationReport.h"
#include "registers/Lookups.h"
#include "cash/RollText.h"
#include "cash/UnitRelCanQui.h"
#include "platform/Dialogs.h"
#include "printing/RoutePrintout.h"
#include "ui_UnitRelCan.h"

#include <QKeyEvent>

TFormRelCan::TFormRelCan(TLogon& logon, QWidget* parent)
    : QDialog(parent)
    , ui(new ::Ui::TFormRelCan)
    , m_logon(logon)
{
    ui->setupUi(this);
    m_progress = new report::ReportProgress(this, nullptr, nullptr);
    connect(ui->confirmButton, &QPushButton::clicked, this, &TFormRelCan::confirm);
    connect(ui->returnButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->pickShiftButton, &QPushButton::clicked, this, &TFormRelCan::pickShift);
    // Lets eventFilter() see Enter before the field and the dialog do.
    ui->shiftEdit->installEventFilter(this);
}

TFormRelCan::~TFormRelCan() = default;

QString TFormRelCan::shiftText() const { return ui->shiftEdit->text(); }
void TFormRelCan::setShiftText(const QString& text) { ui->shiftEdit->setText(text); }

void TFormRelCan::choosePageReport(bool a4)
{
    (a4 ? ui->pageRadio : ui->rollRadio)->setChecked(true);
}

bool TFormRelCan::eventFilter(QObject* watched, QEvent* event)
{
    // Enter in the shift field is swallowed and moves on to "&Confirmar".
    if (watched == ui->shiftEdit && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            ui->confirmButton->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFormRelCan::pickShift()
{
    ui->shiftEdit->setText(QString::number(chooseCashShift(m_logon)));
}

void TFormRelCan::confirm()
{
    // Nothing here disables the button during the reading, so this check is what drops a second
    // click.
    if (m_progress->running())
        return;
    // Copied before the run, because the reading lambda works off the GUI thread and must not
    // touch the widgets.
    const QString shift = ui->shiftEdit->text();
    const bool page = ui->pageRadio->isChecked();
    const auto outcome = m_progress->run(
        [&] {
            // The shift's cancellations are read off the GUI thread.
            const RowSet rows = m_progress->read(m_logon, [&](TLogon& db) { return CancellationReport(db).rows(shift); });
            if (page)
                TFormRelCanQui(m_logon).preview(rows);
            else
                RoutePreviewOnly(CancellationReport::roll(rows));
        },
        reportwindow::attempt());
    // On another outcome the dialog stays open with the shift number still in its field, ready for
    // a new try.
    if (outcome == report::ReportProgress::Outcome::Done)
        accept();
}
