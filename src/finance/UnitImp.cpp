/*
 * Prints the statement of one account over a period. The constructor fills the account list and
 * proposes dates; print() turns the chosen text back into an account number, reads the entries and
 * company block through ReportProgress, then builds and previews the report in the same run. The
 * dialog accepts itself only when that run ends as Done.
 */
#include "finance/UnitImp.h"

#include "core/FieldEvents.h"
#include "core/uMensagemWindow.h"
#include "finance/AccountBook.h"
#include "finance/AccountBookReports.h"
#include "platform/Dialogs.h"
#include "registers/RegisterCommon.h"
#include "reports/ReportProgress.h"
#include "reports/UnitVisaoRelatorio.h"
#include "ui_UnitImp.h"

TFormImp::TFormImp(TLogon& logon, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , ui(new ::Ui::TFormImp)
    , m_logon(logon)
{
    ui->setupUi(this);
    const QDate today = QDate::currentDate();
    // Proposes the current month up to today: opened on 17 May, it offers 1 May to 17 May.
    setPeriod(QDate(today.year(), today.month(), 1), today);
    registers::attempt([&] {
        for (const BookAccount& a : AccountBook(logon).accounts())
            ui->accountCombo->addItem(AccountBook::accountText(a));
    });
    // An empty list gets index -1, no selection, where 0 would name an item that does not exist.
    ui->accountCombo->setCurrentIndex(ui->accountCombo->count() > 0 ? 0 : -1);
    // Must be set before print() can run, which uses the pointer unchecked.
    m_progress = new report::ReportProgress(this, nullptr, nullptr);
    connect(ui->printButton, &QPushButton::clicked, this, &TFormImp::print);
    connect(ui->returnButton, &QPushButton::clicked, this, &QDialog::reject);
    // Enter moves on to the button that runs the report
    (new FieldEvents(this))->chain({ui->accountCombo, ui->startDate, ui->endDate, ui->printButton});
}

TFormImp::~TFormImp() = default;

QStringList TFormImp::accountItems() const
{
    QStringList items;
    for (int i = 0; i < ui->accountCombo->count(); ++i)
        items << ui->accountCombo->itemText(i);
    return items;
}

void TFormImp::setAccountText(const QString& text) { ui->accountCombo->setCurrentText(text); }

void TFormImp::setPeriod(const QDate& start, const QDate& end)
{
    ui->startDate->setDate(start);
    ui->endDate->setDate(end);
}

void TFormImp::print()
{
    // The window goes on answering during the read, so a second call can arrive here; the disabled
    // button alone would not stop a direct call to the slot.
    if (m_progress->running())
        return;
    const QString accountText = ui->accountCombo->currentText();
    // The combo keeps only text, so the number is parsed back out of it; text that yields no
    // number ends in the message below, before anything is read.
    const std::optional<qint64> account = AccountBook::accountNumberOf(accountText);
    if (!account) {
        ShowMessageWindow(QStringLiteral("ATENÇÃO"), AccountBookText::kNoAccount, QStringLiteral("1"));
        return;
    }
    const QDate start = ui->startDate->date(), end = ui->endDate->date();
    ui->printButton->setEnabled(false);
    const auto outcome = m_progress->run(
        [&] {
            // The account's entries and the company's block, read off the GUI thread.
            const auto [s, company] = m_progress->read(m_logon, [&](TLogon& db) {
                // Works on the db handed in, and on values copied from the widgets beforehand,
                // because widgets may not be touched off the GUI thread. Statement and company
                // return as one pair.
                return std::pair(AccountBookReports(db).statement(*account, start, end), CompanyBlock::read(db));
            });
            const report::Definition def = AccountBookReports::statementReport(
                company, QStringLiteral("CONTA : ") + accountText, AccountBookReports::statementPeriod(start, end), s,
                QDateTime::currentDateTime());
            report::preview(def, s.rows);
        },
        [](const std::function<void()>& work) { return registers::attempt(work); });
    ui->printButton->setEnabled(true);
    if (outcome == report::ReportProgress::Outcome::Done)
        accept();
}
