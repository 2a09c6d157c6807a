/*
 * Totals the account book per code over a period and previews the result. generate() works in two
 * stages: ReportProgress first reads the totals and the company name while the bar moves, then the
 * preview is opened separately, once the run has ended as Done. The account caption is only passed
 * to the report; it does not narrow the totals.
 */
#include "finance/UnitMedia.h"

#include "core/FieldEvents.h"
#include "finance/AccountBookReports.h"
#include "registers/RegisterCommon.h"
#include "reports/ReportProgress.h"
#include "reports/UnitVisaoRelatorio.h"
#include "ui_UnitMedia.h"

#include <tuple>
#include <utility>

TFormMedia::TFormMedia(TLogon& logon, const QString& accountCaption, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , ui(new ::Ui::TFormMedia)
    , m_logon(logon)
    , m_accountCaption(accountCaption)
{
    ui->setupUi(this);
    // Given the form's bar, which the walk over the rows moves; generate() relies on this pointer
    // being set.
    m_progress = new report::ReportProgress(this, ui->progressBar, nullptr);
    const QDate today = QDate::currentDate();
    setPeriod(QDate(today.year(), today.month(), 1), today);
    connect(ui->generateButton, &QPushButton::clicked, this, &TFormMedia::generate);
    connect(ui->returnButton, &QPushButton::clicked, this, &QDialog::reject);
    // Enter moves on to the button that runs the report
    (new FieldEvents(this))->chain({ui->startDate, ui->endDate, ui->generateButton});
}

// For callers without an account label: the report then receives an empty caption.
TFormMedia::TFormMedia(TLogon& logon, QWidget* parent)
    : TFormMedia(logon, QString(), parent)
{
}

TFormMedia::~TFormMedia() = default;

void TFormMedia::setPeriod(const QDate& start, const QDate& end)
{
    ui->startDate->setDate(start);
    ui->endDate->setDate(end);
}

void TFormMedia::setOnlyWithMovement(bool only) { ui->onlyMovingCheck->setChecked(only); }

void TFormMedia::generate()
{
    // Guards against a second call while the totals are being read, since the window still handles
    // events then.
    if (m_progress->running())
        return;
    const QDate start = ui->startDate->date(), end = ui->endDate->date();
    const bool onlyMoving = ui->onlyMovingCheck->isChecked();
    // Declared outside the run because the preview needs them after it has ended.
    RowSet totals;
    QString company;
    ui->generateButton->setEnabled(false);
    const auto outcome = m_progress->run(
        [&] {
            // The walked callback goes into the totals query, which is how progress gets from the
            // reading to the bar. The pair is unpacked into the two outer variables only once the
            // reading returns.
            std::tie(totals, company) = m_progress->readWalking(m_logon, [&](TLogon& db, const report::RowWalk& walked) {
                return std::pair(AccountBookReports(db).totalsPerCode(start, end, onlyMoving, walked),
                                 CompanyBlock::read(db).name);
            });
        },
        [](const std::function<void()>& work) { return registers::attempt(work); });
    ui->generateButton->setEnabled(true);
    // A run that was stopped or failed leaves nothing to show, so the dialog stays as it is.
    if (outcome != report::ReportProgress::Outcome::Done)
        return;
    // The preview is outside the run above and so needs its own attempt; only if this one succeeds
    // too does the dialog close.
    const bool shown = registers::attempt([&] {
        report::preview(AccountBookReports::totalsReport(company, m_accountCaption,
                                                         AccountBookReports::totalsPeriod(start, end)),
                        totals);
    });
    if (shown)
        accept();
}
