#pragma once
// The two kinds of report window the sales and cash-shift reports share, each a
// window of its own (TFormX with its .ui) that hands its fields over once and
// says what its report is:
//
//   ShiftListingDialog  a range of cash shifts with its picker buttons and "Mini
//                       Impressora" / "Normal Papel A4"; the window closes after
//                       printing
//   PeriodReportDialog  a period typed dd/mm/yy, preset to the first of the month
//                       and today, and a progress bar that follows the rows the
//                       report walks; the window closes after printing or stays open
//
// A field that cannot be read shows its message and a failing database or printer
// the standard error box; the window then stays open for another try.
#include "reports/ReportProgress.h"

#include <QDialog>

class QAbstractButton;
class QLineEdit;
class QProgressBar;
class TLogon;

class ShiftListingDialog : public QDialog {
    Q_OBJECT
public:
    void setRange(const QString& first, const QString& last);
    QString firstShift() const;
    QString lastShift() const;
    void choosePageReport(bool a4);   // "Normal Papel A4", else "Mini Impressora"

public slots:
    void print();   // "Imprimir"

protected:
    struct Fields {
        QLineEdit* first = nullptr;
        QAbstractButton* pickFirst = nullptr;
        QLineEdit* last = nullptr;
        QAbstractButton* pickLast = nullptr;
        QAbstractButton* roll = nullptr;
        QAbstractButton* page = nullptr;
        QAbstractButton* print = nullptr;
        QAbstractButton* back = nullptr;
    };
    ShiftListingDialog(TLogon& logon, QWidget* parent);
    void wire(const Fields& fields);
    // The listing of the shifts as typed: on the roll (previewed) or on a page.
    virtual void report(const QString& first, const QString& last, bool page) = 0;

    TLogon& m_logon;

private:
    Fields m_fields;
};

class PeriodReportDialog : public QDialog {
    Q_OBJECT
public:
    void setPeriod(const QString& first, const QString& last);
    QString firstDay() const;
    QString lastDay() const;
    // The run of "&Imprimir" under way (nothing else is accepted meanwhile).
    const report::ReportProgress& progress() const { return *m_progress; }

public slots:
    // "&Imprimir"; ignored while a report is prepared. "&Retorna" or the close box
    // meanwhile stops the report, and nothing is shown.
    void print();

protected:
    struct Fields {
        QLineEdit* first = nullptr;
        QLineEdit* last = nullptr;
        QAbstractButton* print = nullptr;
        QAbstractButton* back = nullptr;
        QProgressBar* bar = nullptr;   // RecNo x 10000 div ((RecordCount - 1) x 100)
    };
    PeriodReportDialog(TLogon& logon, QWidget* parent, bool closesAfter);
    void wire(const Fields& fields);
    // The report of the period as typed; its computation walks its rows on walked().
    virtual void report(const QString& first, const QString& last) = 0;
    // The rows of the report being prepared, on the bar (the window answering meanwhile).
    report::RowWalk walked() const;

    TLogon& m_logon;

private:
    Fields m_fields;
    bool m_closesAfter;
    report::ReportProgress* m_progress = nullptr;
};
