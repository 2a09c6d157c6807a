/*
 * Takes a report window from its fields to its close: wire() stores and connects the widgets, and
 * print() runs the derived class's report() through a ReportProgress and closes the window
 * according to the outcome. The constructors only keep their arguments, so wire() must come before
 * any other method; until then the field pointers and m_progress are null. Shifts and days pass
 * through as the text typed, with no parsing here.
 */
#include "reports/ReportDialogs.h"

#include "reports/ReportWindow.h"

#include <QAbstractButton>
#include <QDate>
#include <QLineEdit>

ShiftListingDialog::ShiftListingDialog(TLogon& logon, QWidget* parent)
    : QDialog(parent)
    , m_logon(logon)
{
}

void ShiftListingDialog::wire(const Fields& fields)
{
    m_fields = fields;
    reportwindow::shiftRange(m_logon, fields.first, fields.pickFirst, fields.last, fields.pickLast, fields.print);
    reportwindow::printHint(fields.print);
    m_progress = new report::ReportProgress(this, nullptr, nullptr);
    connect(fields.print, &QAbstractButton::clicked, this, &ShiftListingDialog::print);
    connect(fields.back, &QAbstractButton::clicked, this, &QDialog::reject);
}

void ShiftListingDialog::setRange(const QString& first, const QString& last)
{
    m_fields.first->setText(first);
    m_fields.last->setText(last);
}

QString ShiftListingDialog::firstShift() const { return m_fields.first->text(); }
QString ShiftListingDialog::lastShift() const { return m_fields.last->text(); }
// print() looks only at the page button, so choosing the roll relies on the two buttons excluding
// each other.
void ShiftListingDialog::choosePageReport(bool a4) { (a4 ? m_fields.page : m_fields.roll)->setChecked(true); }

void ShiftListingDialog::print()
{
    // The slot is public and can be called without the button, so disabling the button below is
    // not enough.
    if (m_progress->running())
        return;
    // Read before the run starts: the lambda refers to these copies, so later edits of the fields
    // do not reach the report.
    const QString first = firstShift(), last = lastShift();
    const bool page = m_fields.page->isChecked();
    m_fields.print->setEnabled(false);
    const auto outcome = m_progress->run([&] { report(first, last, page); }, reportwindow::attempt());
    // Enabled again whatever the outcome, since the window stays open unless the run is Done.
    m_fields.print->setEnabled(true);
    if (outcome == report::ReportProgress::Outcome::Done)
        accept();
}

PeriodReportDialog::PeriodReportDialog(TLogon& logon, QWidget* parent, bool closesAfter)
    : QDialog(parent)
    , m_logon(logon)
    , m_closesAfter(closesAfter)
{
}

void PeriodReportDialog::wire(const Fields& fields)
{
    m_fields = fields;
    reportwindow::period(fields.first, fields.last, QDate::currentDate(), fields.print);
    reportwindow::printHint(fields.print);
    const QString hint = QStringLiteral("Informar o periodo em que o sistema deva\nGerar o balancete, pode ser de "
                                        "qualquer\nperiodo");
    fields.first->setToolTip(hint);
    fields.last->setToolTip(hint);
    m_progress = new report::ReportProgress(this, fields.bar, nullptr);
    connect(fields.print, &QAbstractButton::clicked, this, &PeriodReportDialog::print);
    connect(fields.back, &QAbstractButton::clicked, this, &QDialog::reject);
}

void PeriodReportDialog::setPeriod(const QString& first, const QString& last)
{
    m_fields.first->setText(first);
    m_fields.last->setText(last);
}

QString PeriodReportDialog::firstDay() const { return m_fields.first->text(); }
QString PeriodReportDialog::lastDay() const { return m_fields.last->text(); }

void PeriodReportDialog::print()
{
    if (m_progress->running())
        return;
    m_fields.print->setEnabled(false);
    const auto outcome = m_progress->run([&] { report(firstDay(), lastDay()); },
                                         reportwindow::attempt());
    m_fields.print->setEnabled(true);
    // With m_closesAfter false even a finished report leaves the window open, ready for another
    // period.
    if (outcome == report::ReportProgress::Outcome::Done && m_closesAfter)
        accept();
}
