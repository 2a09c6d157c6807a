/*
 * Shows one dialog for either register and prints its list. The register chosen at construction
 * picks the texts here and later the rows and the layout. Printing reads the data through the
 * progress object, builds the report from it and previews it, and the dialog closes only after a
 * run that ended as done.
 */
#include "salesreports/RegisterListWindow.h"

#include "reports/ReportProgress.h"
#include "platform/Dialogs.h"
#include "registers/RegisterCommon.h"
#include "reports/PageHeader.h"
#include "reports/UnitVisaoRelatorio.h"
#include "ui_RegisterListWindow.h"

RegisterListWindow::RegisterListWindow(TLogon& logon, registerlists::Register which, QWidget* parent)
    : QDialog(parent)
    , ui(new ::Ui::RegisterListWindow)
    , m_logon(logon)
    , m_which(which)
{
    ui->setupUi(this);
    const registerlists::Texts& t = registerlists::textsOf(which);
    setObjectName(QString::fromLatin1(t.className));
    setWindowTitle(QString::fromUtf8(t.caption));
    ui->headingLabel->setText(QString::fromUtf8(t.caption));
    ui->captionLabel->setText(QString::fromUtf8(t.label));
    m_progress = new report::ReportProgress(this, nullptr, nullptr);
    connect(ui->printButton, &QPushButton::clicked, this, &RegisterListWindow::print);
    connect(ui->returnButton, &QPushButton::clicked, this, &QDialog::reject);
}

// Defined here, where the generated Ui class is complete: the header only declares it, and
// unique_ptr needs the whole type to delete it.
RegisterListWindow::~RegisterListWindow() = default;

void RegisterListWindow::print()
{
    // The disabled button stops a second click, but this is a public slot and can be called
    // without it.
    if (m_progress->running())
        return;
    ui->printButton->setEnabled(false);
    const auto outcome = m_progress->run(
        [this] {
            // The register's rows and the company's heading, read off the GUI thread.
            const auto [rows, company] = m_progress->read(m_logon, [this](TLogon& db) {
                return std::pair(registerlists::rows(db, m_which), report::companyRow(db));
            });
            report::preview(registerlists::report(m_which, company, QDate::currentDate()), rows);
        },
        [](const std::function<void()>& work) { return registers::attempt(work); });
    ui->printButton->setEnabled(true);
    // After another outcome the window stays open with the button enabled again, so the list can
    // be printed anew.
    if (outcome == report::ReportProgress::Outcome::Done)
        accept();
}
