#pragma once
// The two kinds of report window the sales and cash-shift reports share, each a
// window of its own (TFormX with its .ui) that hands its fields over once and
// says what its report is:
//
//   ShiftListingDialog  a range of cash shifts with its picker buttons and "Mini
//                       Impressora" / "Normal Papel A4"; the listing read off the
//                       GUI thread; the window closes after printing
//   PeriodReportDialog  a period typed dd/mm/yy, preset to the first of the month
//                       and today, and a progress bar that follows the rows the
//                       report walks; the window closes after printing or stays open
//
// A field that cannot be read shows its message and a failing database or printer
// the standard error box; the window then stays open for another try.
#include "reports/ReportProgress.h"

#include <QDialog>
#include <utility>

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

    // The run of "Imprimir" under way (a second click is ignored meanwhile; a close
    // stops it).
    const report::ReportProgress& progress() const { return *m_progress; }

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
    // Its rows go through read().
    virtual void report(const QString& first, const QString& last, bool page) = 0;
    // The listing's reading, off the GUI thread on the window's own attachment
    // (report::ReportProgress::read): it gets that attachment, reads what the fields
    // gave before, and touches no widget. A close meanwhile stops it.
    template <class F>
    auto read(F&& reading)
    {
        return m_progress->read(m_logon, std::forward<F>(reading));
    }

    TLogon& m_logon;

private:
    Fields m_fields;
    report::ReportProgress* m_progress = nullptr;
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
    // The report of the period as typed; its reading goes through readWalking().
    virtual void report(const QString& first, const QString& last) = 0;
    // The report's reading, off the GUI thread on the window's own attachment
    // (report::ReportProgress::readWalking): the reading gets that attachment and the
    // walk its computation calls for each row; it reads what the fields gave before
    // and touches no widget. Its rows are then walked on the bar, the window
    // answering meanwhile; a close stops the report.
    template <class F>
    auto readWalking(F&& reading)
    {
        return m_progress->readWalking(m_logon, std::forward<F>(reading));
    }

    TLogon& m_logon;

private:
    Fields m_fields;
    bool m_closesAfter;
    report::ReportProgress* m_progress = nullptr;
};
