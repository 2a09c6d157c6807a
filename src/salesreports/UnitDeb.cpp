/*
 * Takes a customer code, a period and a payment method and previews that customer's sales. Leaving
 * the code field looks up the customer and shows the name; print() later passes that label's text
 * on to the report. The sales are read first, because the report form needs their payment summary
 * when it is built. The window stays open after the preview.
 */
#include "salesreports/UnitDeb.h"
#include "core/FieldEvents.h"
#include "core/WholeNumber.h"
#include "ui_UnitDeb.h"

#include "core/EnterMoves.h"
#include "core/Globals.h"
#include "core/uMensagem.h"
#include "core/uMensagemWindow.h"
#include "salesreports/CustomerReports.h"
#include "reports/ReportFields.h"
#include "reports/ReportWindow.h"
#include "salesreports/UnitDebQui.h"

TFormDeb::TFormDeb(TLogon& logon, QWidget* parent)
    : QDialog(parent)
    , ui(std::make_unique<::Ui::TFormDeb>())
    , m_logon(logon)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("TFormDeb"));
    enterMovesTo(ui->codeEdit, ui->firstDateEdit);
    reportwindow::period(ui->firstDateEdit, ui->lastDateEdit, QDate::currentDate(), ui->methodCombo);
    auto* events = new FieldEvents(this);
    events->onSignal(ui->codeEdit, &QLineEdit::editingFinished, [this] { leaveCode(); });
    connect(ui->pickCustomerButton, &QPushButton::clicked, this, &TFormDeb::search);
    // Created before the print button is connected, since print() asks it whether a run is under
    // way.
    m_progress = new report::ReportProgress(this, ui->progressBar, nullptr);
    connect(ui->printButton, &QPushButton::clicked, this, &TFormDeb::print);
    connect(ui->returnButton, &QPushButton::clicked, this, &QDialog::reject);
    reportwindow::run([&] { ui->methodCombo->addItems(CustomerReports(logon).methodItems()); });
}

TFormDeb::~TFormDeb() = default;

void TFormDeb::setCode(const QString& code) { ui->codeEdit->setText(code); }
QString TFormDeb::code() const { return ui->codeEdit->text(); }
QString TFormDeb::customerLabel() const { return ui->nameLabel->text(); }
QStringList TFormDeb::methods() const { return reportwindow::items(ui->methodCombo); }
void TFormDeb::chooseMethod(int index) { ui->methodCombo->setCurrentIndex(index); }

void TFormDeb::setPeriod(const QString& first, const QString& last)
{
    ui->firstDateEdit->setText(first);
    ui->lastDateEdit->setText(last);
}

// An empty code skips the lookup, yet still passes through the not-found message before the window
// closes. A code that is found sets the label and returns from the lambda only, so the check after
// it still runs.
void TFormDeb::leaveCode()
{
    const bool empty = TrimText(ui->codeEdit->text()).isEmpty();
    reportwindow::run([&] {
        const auto c = empty ? std::nullopt : CustomerReports(m_logon).customer(ui->codeEdit->text());
        if (c) {
            ui->nameLabel->setText(QStringLiteral("Cliente: ") + c->name);
            return;
        }
        ShowMessageWindow(reportmsg::title, reportmsg::notFound);
    });
    if (empty)
        reject();
}

void TFormDeb::search()
{
    // Text set from code does not raise editingFinished in Qt, so the name is fetched by a direct
    // call, and only when a customer was picked.
    if (reportwindow::pickCustomer(m_logon, ui->codeEdit))
        leaveCode();
}

void TFormDeb::print()
{
    if (m_progress->running())
        return;
    ui->printButton->setEnabled(false);
    const QString first = ui->firstDateEdit->text(), last = ui->lastDateEdit->text();
    // Puts the number back in the field as it will be searched; a text that readInt cannot turn
    // into a number becomes 0.
    ui->codeEdit->setText(QString::number(readInt(ui->codeEdit->text()).value_or(0)));
    const QString customer = ui->codeEdit->text(), method = ui->methodCombo->currentText();
    const QString name = ui->nameLabel->text();
    m_progress->run(
        [&] {
            const CustomerSalesReport r = m_progress->readWalking(m_logon, [&](TLogon& db, const report::RowWalk& walked) {
                return CustomerReports(db).sales(customer, first, last, method, walked);
            });
            // The company name comes from the program's global data, so building this form takes
            // no connection.
            TFormDebQui(CustomerReports::period(first, last), ctx::company().CompanyName, name, r.methodSummary)
                .preview(r.rows);
        },
        reportwindow::attempt());
    // Reached whatever the run's outcome, so the button does not stay disabled.
    ui->printButton->setEnabled(true);
}
