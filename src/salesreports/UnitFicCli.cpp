/*
 * Asks for a customer, a range of cash shifts and a kind of listing, then previews what that
 * customer took. Leaving the customer code looks the name up into nameLabel, and print() reuses
 * that label for the heading without another lookup. print() first settles the range, then copies
 * the choices into a MovementFilter, and last reads and previews inside one ReportProgress run.
 */
#include "salesreports/UnitFicCli.h"
#include "ui_UnitFicCli.h"

#include "core/FieldEvents.h"
#include "core/EnterMoves.h"
#include "core/uMensagem.h"
#include "core/uMensagemWindow.h"
#include "cashoffice/CustomerAccount.h"
#include "salesreports/CustomerMovement.h"
#include "reports/ReportFields.h"
#include "reports/ReportWindow.h"
#include "salesreports/UnitFicCliQui.h"
#include "registers/Lookups.h"

TFormFicCli::TFormFicCli(TLogon& logon, QWidget* parent)
    : QDialog(parent)
    , ui(std::make_unique<::Ui::TFormFicCli>())
    , m_logon(logon)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("TFormFicCli"));
    reportwindow::shiftRange(logon, ui->firstShiftEdit, ui->pickFirstButton, ui->lastShiftEdit, ui->pickLastButton,
                             ui->kindCombo);
    enterMovesTo(ui->codeEdit, ui->firstShiftEdit);
    enterMovesTo(ui->productEdit, ui->printButton);
    reportwindow::enterMovesFromList(ui->kindCombo, ui->printButton);
    ui->kindCombo->addItems(CustomerMovement::kinds());
    // Index 1 is the synthetic kind, as in setAnalytic(). The list must be filled first: an empty
    // combo has no index 1 to select.
    ui->kindCombo->setCurrentIndex(1);
    // The product filter is kept out of sight, as it always was; "0" takes every product.
    for (QWidget* w : std::initializer_list<QWidget*>{ui->productLabel, ui->productEdit, ui->pickProductButton,
                                                      ui->productNote})
        w->hide();
    auto* events = new FieldEvents(this);
    events->onSignal(ui->codeEdit, &QLineEdit::editingFinished, [this] { leaveCustomer(); });
    // A blank product turns into "0" when the field is left. Text put in by setProduct() or
    // searchProduct() does not raise editingFinished, so it does not pass through here.
    events->onSignal(ui->productEdit, &QLineEdit::editingFinished, [this] {
        if (TrimText(ui->productEdit->text()).isEmpty())
            ui->productEdit->setText(QStringLiteral("0"));
    });
    connect(ui->pickCustomerButton, &QPushButton::clicked, this, &TFormFicCli::searchCustomer);
    connect(ui->pickProductButton, &QPushButton::clicked, this, &TFormFicCli::searchProduct);
    m_progress = new report::ReportProgress(this, ui->progressBar, nullptr);
    connect(ui->printButton, &QPushButton::clicked, this, &TFormFicCli::print);
    connect(ui->returnButton, &QPushButton::clicked, this, &QDialog::reject);
}

TFormFicCli::~TFormFicCli() = default;

void TFormFicCli::setCustomer(const QString& code) { ui->codeEdit->setText(code); }
QString TFormFicCli::customerName() const { return ui->nameLabel->text(); }
QString TFormFicCli::firstShift() const { return ui->firstShiftEdit->text(); }
QString TFormFicCli::lastShift() const { return ui->lastShiftEdit->text(); }
// Depends on the order of CustomerMovement::kinds(): analytic first, synthetic second.
void TFormFicCli::setAnalytic(bool analytic) { ui->kindCombo->setCurrentIndex(analytic ? 0 : 1); }
void TFormFicCli::setAccountOnly(bool accountOnly) { (accountOnly ? ui->accountRadio : ui->allSalesRadio)->setChecked(true); }
void TFormFicCli::setProduct(const QString& code) { ui->productEdit->setText(code); }

void TFormFicCli::setRange(const QString& first, const QString& last)
{
    ui->firstShiftEdit->setText(first);
    ui->lastShiftEdit->setText(last);
}

// Looks up the typed code and shows the name. A blank code returns at once, with no query and no
// message.
void TFormFicCli::leaveCustomer()
{
    if (TrimText(ui->codeEdit->text()).isEmpty())
        return;
    reportwindow::run([&] {
        const std::optional<AccountCustomer> c = CustomerAccount(m_logon).customer(ui->codeEdit->text());
        if (c) {
            ui->nameLabel->setText(c->name);
            return;
        }
        // Replaced before the message opens, so an earlier customer's name is not left beside a
        // code that was not found.
        ui->nameLabel->setText(QStringLiteral("*"));
        ShowMessageWindow(reportmsg::title, reportmsg::customerNotFound);
        ui->codeEdit->setFocus();
    });
}

void TFormFicCli::searchCustomer()
{
    // The pick fills the code without the user leaving the field, so the name lookup is called by
    // hand; a cancelled pick skips it.
    if (reportwindow::pickCustomer(m_logon, ui->codeEdit))
        leaveCustomer();
}

void TFormFicCli::searchProduct()
{
    ui->productEdit->setText(chooseProduct(m_logon));
}

void TFormFicCli::print()
{
    // The slot is public, so the disabled button alone would not keep a second call out during a
    // run.
    if (m_progress->running())
        return;
    // The settled range is written back to the fields, so the user sees the shifts that are really
    // read.
    const auto [first, last] = CustomerMovement::shiftTexts(ui->firstShiftEdit->text(), ui->lastShiftEdit->text());
    setRange(first, last);
    MovementFilter filter;
    // The kind is told by the first three letters of the list text, so the analytic entry must
    // keep starting with "Ana".
    filter.analytic = ui->kindCombo->currentText().startsWith(QStringLiteral("Ana"));
    filter.accountOnly = ui->accountRadio->isChecked();
    filter.product = ui->productEdit->text();
    // Code and heading are taken before the run, so later typing cannot make the heading differ
    // from the rows.
    const QString customer = ui->codeEdit->text();
    const QString heading = TrimText(customer) + QStringLiteral(" - ") + ui->nameLabel->text();
    ui->printButton->setEnabled(false);
    m_progress->run(
        [&] {
            const auto lines = m_progress->readWalking(m_logon, [&](TLogon& db, const report::RowWalk& walked) {
                return CustomerMovement(db).lines(customer, first.toInt(), last.toInt(), filter, walked);
            });
            TFormFicCliQui(m_logon, heading).preview(CustomerMovement::rows(lines));
        },
        reportwindow::attempt());
    // The window stays open, so the button must come back for the next report.
    ui->printButton->setEnabled(true);
}
