/*
 * Runs the customer account form: it loads a customer's statement into the grid, records new
 * debits and credits, and opens the deletion dialog for a chosen line. Most paths end in
 * showAccount(), which refreshes the loaded customer, the lines kept in memory and the grid
 * together. Grid rows and the kept lines share one order, so a row number picks the line behind
 * it. Whether the cash is open, read once at construction, decides if entries can be typed;
 * search() asks again by itself.
 */
#include "cashoffice/UnitCadDup.h"
#include "core/AmountReader.h"
#include "core/FieldEvents.h"
#include "ui_UnitCadDup.h"

#include "core/FormatFloat.h"
#include "core/Globals.h"
#include "core/uMensagem.h"
#include "core/uMensagemWindow.h"
#include "db/DbError.h"
#include "core/GridRows.h"
#include "cashoffice/UnitExcLan.h"
#include "platform/Dialogs.h"
#include "registers/Lookups.h"
#include "registers/RegisterCommon.h"
#include "shell/UnitAcessos.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QStyle>

namespace {

// The column positions matter: showAccount() passes 0, 5, 6 and 7 to the grid as special columns
// and stretches column 3, the history, so a title moved or inserted here means changing those
// numbers.
const QStringList kTitles = {QStringLiteral("Cod Lanc"), QStringLiteral("Titulo"), QStringLiteral("Data"),
                             QStringLiteral("Historico"), QStringLiteral("Vencimento"), QStringLiteral("Débito"),
                             QStringLiteral("Crédito"), QStringLiteral("Saldo")};

QString dateText(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("dd/MM/yy")) : QString(); }

} // namespace

TFormCadDup::TFormCadDup(TLogon& logon, QWidget* parent)
    : QDialog(parent)
    , ui(std::make_unique<::Ui::TFormCadDup>())
    , m_logon(logon)
    , m_account(logon)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("TFormCadDup"));
    for (QLineEdit* e : {ui->codeEdit, ui->saleEdit, ui->historyEdit, ui->releaseEdit, ui->amountEdit})
        registers::upperCaseField(e);
    registers::commaForPointField(ui->amountEdit);
    connect(ui->statementButton, &QPushButton::clicked, this, &TFormCadDup::showAccount);
    connect(ui->searchButton, &QPushButton::clicked, this, &TFormCadDup::search);
    connect(ui->confirmButton, &QPushButton::clicked, this, &TFormCadDup::confirm);
    connect(ui->deleteEntryButton, &QPushButton::clicked, this, &TFormCadDup::deleteEntry);
    connect(ui->returnButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->codeEdit, &QLineEdit::returnPressed, ui->dateEdit, qOverload<>(&QWidget::setFocus));
    auto* events = new FieldEvents(this);
    // Leaving the code field loads the account only when the text differs from the loaded
    // customer's code, so passing through the field does not query again. The comparison is on
    // text: "007" differs from "7" and loads once more.
    events->onSignal(ui->codeEdit, &QLineEdit::editingFinished, [this] {
        if (!TrimText(ui->codeEdit->text()).isEmpty() && (!m_customer || ui->codeEdit->text().trimmed()
                                                                             != QString::number(m_customer->code)))
            showAccount();
    });
    // textEdited fires for typing but not for setText(), so a code filled in by search() or
    // setCode() leaves the name label alone.
    connect(ui->codeEdit, &QLineEdit::textEdited, this, [this] { ui->nameLabel->setText(QStringLiteral("Cliente")); });
    connect(ui->saleEdit, &QLineEdit::returnPressed, ui->historyEdit, qOverload<>(&QWidget::setFocus));
    connect(ui->historyEdit, &QLineEdit::returnPressed, ui->kindCombo, qOverload<>(&QWidget::setFocus));
    // the date picker and "D/C" have no Enter of their own: it moves on as in the fields
    events->chain({ui->dateEdit, ui->saleEdit});
    events->chain({ui->kindCombo, ui->releaseEdit});
    connect(ui->releaseEdit, &QLineEdit::returnPressed, ui->amountEdit, qOverload<>(&QWidget::setFocus));
    connect(ui->amountEdit, &QLineEdit::returnPressed, ui->confirmButton, qOverload<>(&QWidget::setFocus));
    connect(ui->accountGrid, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { pickLine(row); });

    ui->statementButton->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    ui->dateEdit->setDate(QDate::currentDate());
    ui->kindCombo->setCurrentText(QStringLiteral("C"));
    ui->releaseEdit->setText(QStringLiteral("N"));
    // Shows the titles over an empty grid until a customer is loaded.
    gridrows::show(*ui->accountGrid, kTitles, {});
    // A database error here is shown and the form still opens.
    try {
        m_cashOpen = m_account.openCash() != 0;
    } catch (const DbError& e) {
        dialogs().errorBox(e.message());
    }
    ui->cashLabel->setText(m_cashOpen ? accountmsg::cashOpen : accountmsg::cashClosed);
    // With the cash closed no entry can be typed or confirmed, while the statement, search,
    // deletion and return buttons stay enabled. The list names its element type because the
    // widgets are of different classes.
    for (QWidget* w : std::initializer_list<QWidget*>{ui->confirmButton, ui->codeEdit, ui->historyEdit,
                                                      ui->amountEdit, ui->dateEdit})
        w->setEnabled(m_cashOpen);
}

// Defined here, where ui_UnitCadDup.h makes the form class complete; the unique_ptr needs that to
// delete it.
TFormCadDup::~TFormCadDup() = default;

QString TFormCadDup::cashLabel() const { return ui->cashLabel->text(); }
QString TFormCadDup::customerName() const { return ui->nameLabel->text(); }
int TFormCadDup::lineCount() const { return ui->accountGrid->rowCount(); }
void TFormCadDup::setCode(const QString& text) { ui->codeEdit->setText(text); }
void TFormCadDup::setSale(const QString& text) { ui->saleEdit->setText(text); }
void TFormCadDup::setHistory(const QString& text) { ui->historyEdit->setText(text); }
void TFormCadDup::setKind(const QString& dc) { ui->kindCombo->setCurrentText(dc); }
void TFormCadDup::setRelease(const QString& lv) { ui->releaseEdit->setText(lv); }
void TFormCadDup::setAmount(const QString& text) { ui->amountEdit->setText(text); }
void TFormCadDup::setDate(const QDate& date) { ui->dateEdit->setDate(date); }
QString TFormCadDup::sale() const { return ui->saleEdit->text(); }
QString TFormCadDup::history() const { return ui->historyEdit->text(); }
QString TFormCadDup::amount() const { return ui->amountEdit->text(); }
void TFormCadDup::selectLine(int row) { ui->accountGrid->selectRow(row); }

QStringList TFormCadDup::lineCells(int row) const
{
    QStringList cells;
    for (int c = 0; c < ui->accountGrid->columnCount(); ++c) {
        // A cell that was never given an item yields a null pointer and is returned as an empty
        // text.
        const QTableWidgetItem* item = ui->accountGrid->item(row, c);
        cells << (item ? item->text() : QString());
    }
    return cells;
}

void TFormCadDup::showAccount()
{
    try {
        m_customer = m_account.customer(ui->codeEdit->text());
        if (!m_customer) {
            // An unknown code clears the kept lines along with the grid, so no line of the
            // previous customer can still be picked by its row.
            m_lines.clear();
            gridrows::show(*ui->accountGrid, kTitles, {});
            ShowMessageWindow(accountmsg::title, accountmsg::customerNotFound);
            ui->codeEdit->setFocus();
            return;
        }
        ui->nameLabel->setText(m_customer->name);
        m_lines = m_account.lines(*m_customer);
    } catch (const DbError& e) {
        dialogs().errorBox(e.message());
        return;
    }
    std::vector<QStringList> rows;
    for (const AccountLine& l : m_lines)
        rows.push_back({QString::number(l.entry), l.title, dateText(l.date), l.history, dateText(l.due),
                        amountText(l.debit), amountText(l.credit), amountText(l.balance)});
    gridrows::show(*ui->accountGrid, kTitles, rows, {0, 5, 6, 7});
    ui->accountGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    ui->accountGrid->horizontalHeader()->setSectionResizeMode(3, QHeaderView::Stretch);
    // Selecting the last line also makes it the current row, the one deleteEntry() proposes if the
    // user picks no other.
    if (!rows.empty())
        ui->accountGrid->selectRow(int(rows.size()) - 1);
}

void TFormCadDup::search()
{
    try {
        // Asks the database again instead of using m_cashOpen, because the cash may have been
        // opened or closed since the form was built.
        if (m_account.openCash() == 0) {
            ShowMessageWindow(accountmsg::title, accountmsg::cashMustBeOpen);
            return;
        }
        const QString code = chooseCustomer(m_logon);
        if (code.isEmpty())
            return;
        ui->codeEdit->setText(code);
        // The customer's name is offered as the history text of the next entry. showAccount() then
        // looks the customer up itself, since it reads the code from the field.
        if (const std::optional<AccountCustomer> c = m_account.customer(code))
            ui->historyEdit->setText(c->name);
        showAccount();
    } catch (const DbError& e) {
        dialogs().errorBox(e.message());
    }
    ui->codeEdit->setFocus();
}

void TFormCadDup::pickLine(int row)
{
    // The row comes from a grid event, so it is checked against the kept lines before indexing.
    // Picking a line copies its sale number into the entry fields, ready for an entry on the same
    // sale.
    if (row < 0 || row >= int(m_lines.size()))
        return;
    ui->saleEdit->setText(TrimText(m_lines[size_t(row)].saleNumber));
    ui->historyEdit->setFocus();
}

void TFormCadDup::confirm()
{
    // F7 calls this method directly, past the button, so the disabled state has to be tested here
    // to keep entries out while the cash is closed.
    if (!ui->confirmButton->isEnabled())
        return;
    AccountEntry e;
    e.code = ui->codeEdit->text();
    e.sale = ui->saleEdit->text();
    e.history = ui->historyEdit->text();
    e.kind = ui->kindCombo->currentText();
    e.releaseService = ui->releaseEdit->text();
    e.amount = ui->amountEdit->text();
    e.date = ui->dateEdit->date();
    try {
        const AccountEntryResult r = m_account.record(e);
        // The sale number of the result is written back to the field, so what is shown is what was
        // recorded.
        ui->saleEdit->setText(r.sale);
        // showAccount() reports its own database errors, so a failed refresh does not stop the
        // receipt question for an entry already recorded.
        showAccount();
        if (r.payment && ShowMessageWindow(accountmsg::title, accountmsg::receiptQuestion, QStringLiteral("2"))
                             == QLatin1String("S"))
            CustomerAccount::printReceipt(CustomerAccount::receipt(r, QDateTime::currentDateTime()));
    } catch (const AccountRefused& refused) {
        ShowMessageWindow(accountmsg::title, refused.message());
        // A refused entry returns before the fields are cleared, so the user can correct what was
        // typed; a database error does the same.
        return;
    } catch (const DbError& error) {
        dialogs().errorBox(error.message());
        return;
    } catch (const std::exception& error) {
        // Unlike the two cases above there is no return: an exception of another kind from the
        // receipt printing arrives after the entry was recorded, and clearing the fields keeps it
        // from being confirmed a second time.
        dialogs().errorBox(QString::fromUtf8(error.what()));
    }
    ui->historyEdit->clear();
    ui->amountEdit->clear();
    ui->dateEdit->setFocus();
}

void TFormCadDup::deleteEntry()
{
    ctx::Operator& op = ctx::op();
    // Cleared before asking, so an authorisation given earlier in the session cannot count for
    // this deletion when the supervisor's dialog is closed without an answer.
    op.AuthoriserIsMaster = QStringLiteral("N");
    op.CurrentRights = 0;
    askSupervisor(m_logon);
    if (op.AuthoriserIsMaster != QLatin1String("S") && op.AuthoriserIsMaster != QLatin1String("C"))
        return;
    const int row = ui->accountGrid->currentRow();
    // Without a current row the entry passed on is "0". The bounds test covers both that case,
    // where the row is -1, and an empty list.
    const QString entry = row >= 0 && row < int(m_lines.size()) ? QString::number(m_lines[size_t(row)].entry)
                                                                : QStringLiteral("0");
    if (m_customer) {
        TFormExcLan dialog(m_logon, this);
        dialog.setEntry(*m_customer, entry);
        dialogs().exec(dialog);
    }
    // Reloads whatever the dialog's outcome, so the balances shown follow from the entries still
    // stored.
    showAccount();
}

void TFormCadDup::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F7) {
        confirm();
        return;
    }
    if (event->key() == Qt::Key_F8) {
        reject();
        return;
    }
    // Keys other than F7 and F8 go on to QDialog, which keeps its own handling, such as Escape
    // closing the form.
    QDialog::keyPressEvent(event);
}
