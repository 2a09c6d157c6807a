/*
 * Reads one customer's account statement and previews or prints it in a wide or a narrow layout.
 * Leaving the code shows the name, but print() looks the customer up again by the code and does
 * not rely on the label. The customer and the lines come back together from one reading, and the
 * heading, messages and report are made after it. The window accepts itself only when the run ends
 * as Done.
 */
#include "salesreports/UnitRelEmi.h"
#include "core/FieldEvents.h"
#include "core/WholeNumber.h"
#include "ui_UnitRelEmi.h"

#include "core/EnterMoves.h"
#include "core/Globals.h"
#include "core/uMensagem.h"
#include "core/uMensagemWindow.h"
#include "salesreports/CustomerReports.h"
#include "reports/ReportFields.h"
#include "reports/ReportProgress.h"
#include "reports/ReportWindow.h"
#include "salesreports/UnitRelREmiQui.h"
#include "salesreports/UnitRelREmiQui40.h"

TFormRelEmi::TFormRelEmi(TLogon& logon, QWidget* parent)
    : QDialog(parent)
    , ui(std::make_unique<::Ui::TFormRelEmi>())
    , m_logon(logon)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("TFormRelEmi"));
    enterMovesTo(ui->codeEdit, ui->printButton);
    auto* events = new FieldEvents(this);
    events->onSignal(ui->codeEdit, &QLineEdit::editingFinished, [this] { leaveCode(); });
    connect(ui->pickCustomerButton, &QPushButton::clicked, this, &TFormRelEmi::search);
    m_progress = new report::ReportProgress(this, nullptr, nullptr);
    connect(ui->printButton, &QPushButton::clicked, this, &TFormRelEmi::print);
    connect(ui->returnButton, &QPushButton::clicked, this, &QDialog::reject);
}

TFormRelEmi::~TFormRelEmi() = default;

void TFormRelEmi::setCode(const QString& code) { ui->codeEdit->setText(code); }
QString TFormRelEmi::code() const { return ui->codeEdit->text(); }
QString TFormRelEmi::customerName() const { return ui->nameLabel->text(); }
void TFormRelEmi::setPreview(bool preview) { (preview ? ui->previewRadio : ui->printerRadio)->setChecked(true); }
void TFormRelEmi::setNarrow(bool narrow) { (narrow ? ui->narrowRadio : ui->wideRadio)->setChecked(true); }

// Shows the name for the typed code. When none is found the label goes back to "Cliente" before
// the message opens. There is no test for a blank code, which is looked up like the others.
void TFormRelEmi::leaveCode()
{
    reportwindow::run([&] {
        const auto c = CustomerReports(m_logon).customer(ui->codeEdit->text());
        if (c) {
            ui->nameLabel->setText(c->name);
            return;
        }
        ui->nameLabel->setText(QStringLiteral("Cliente"));
        ShowMessageWindow(reportmsg::title, reportmsg::notFound);
    });
}

void TFormRelEmi::search()
{
    // The pick does not count as leaving the field, so the name is looked up here.
    if (reportwindow::pickCustomer(m_logon, ui->codeEdit))
        leaveCode();
}

void TFormRelEmi::print()
{
    if (m_progress->running())
        return;
    ui->printButton->setEnabled(false);
    // A code that is not a whole number becomes "0" in the field before it is copied: "abc" is
    // looked up as "0".
    if (!readInt(ui->codeEdit->text()))
        ui->codeEdit->setText(QStringLiteral("0"));
    // The choices are copied on the GUI thread, so the reading touches no widget and later clicks
    // do not change this report. The lambdas hold them by reference, which works because run()
    // returns before they go out of scope.
    const QString code = ui->codeEdit->text();
    const bool preview = ui->previewRadio->isChecked(), narrow = ui->narrowRadio->isChecked();
    const auto outcome = m_progress->run(
        [&] {
            // The customer and his statement are read off the GUI thread.
            struct Read {
                // Empty when the code was not found; lines then stays empty too.
                std::optional<AccountCustomer> customer;
                RowSet lines;
            };
            const Read got = m_progress->read(m_logon, [&](TLogon& db) {
                CustomerReports reports(db);
                Read r{reports.customer(code), RowSet()};
                // The statement is asked for through the customer just read, so it must come after
                // that lookup and only when it succeeded.
                if (r.customer)
                    r.lines = reports.statement(*r.customer);
                return r;
            });
            // Code 12 with a customer found gives "12 - " and the name; without one the heading
            // stays "12 - ".
            QString customer = TrimText(code) + QStringLiteral(" - ");
            if (got.customer) {
                customer += got.customer->name;
            } else {
                // An unknown customer does not end the run: after the message the chosen layout is
                // still shown, with no lines.
                ShowMessageWindow(reportmsg::title, reportmsg::customerNotRegistered);
                ui->codeEdit->setFocus();
            }
            const QString company = ctx::company().CompanyName;
            if (narrow)
                TFormRelREmiQui40(customer, company).show(got.lines, preview);
            else
                TFormRelREmiQui(customer, company).show(got.lines, preview);
        },
        reportwindow::attempt());
    ui->printButton->setEnabled(true);
    if (outcome == report::ReportProgress::Outcome::Done)
        accept();
}
