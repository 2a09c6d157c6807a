/*
 * Runs the counter page, from typing a code to printing the closed sale. A code goes through
 * codeLeft() to CounterEntry::handle(), which fills the fields; confirmItem() has them built into
 * an item and puts it in m_sale; openPayment() and recordPayment() collect the money, and
 * closeSale() writes the sale and starts the next. m_handledCode remembers which text was already
 * looked up, so that Enter, loss of focus and F4 do not look it up again. m_sale holds items and
 * payments, and the grids are redrawn from it after each change. The payment panel takes the place
 * of the entry fields while it is open.
 */
#include "sales/CounterPage.h"
#include "core/FieldEvents.h"
#include "core/WholeNumber.h"
#include "printing/SetComSettings.h"
#include "registers/CustomerCard.h"
#include "ui_CounterPage.h"

#include "closing/ClosingSettings.h"
#include "closing/TabClosing.h"   // ClosingRefused
#include "core/AmountReader.h"
#include "core/GridLook.h"
#include "core/FormatFloat.h"
#include "core/Globals.h"
#include "core/uMensagem.h"
#include "db/DbError.h"
#include "db/UnitLogon.h"
#include "platform/Dialogs.h"
#include "platform/LineFile.h"
#include "platform/StationPaths.h"
#include "sales/CounterClosing.h"
#include "sales/CounterEntry.h"
#include "registers/Lookups.h"
#include "shell/UnitAcessos.h"
#include "shell/WindowRegistry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollArea>
#include <QTableWidget>
#include <QToolButton>

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }
// RightsBitSet() answers in text, and "S" means the bit is set.
bool bitSet(int mask, int bit) { return RightsBitSet(mask, bit) == QLatin1String("S"); }
QString total12(const Decimal& v) { return FormatFloatLeftPadded(QStringLiteral("##0.00"), 12, v); }

// One line, "S" or "N": written when the tickets box is toggled and read back by
// restoreStationChoices().
const char* kTicks = "geratiks.ini";

} // namespace

CounterPage::CounterPage(TLogon& logon, QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::CounterPage>()), m_logon(logon)
{
    ui->setupUi(this);
    // Hidden before placePaymentPanel() installs the event filter, so this first hide does not set
    // off showItemEntry().
    ui->counterPaymentPanel->hide();
    ui->counterSizeBox->hide();
    ui->counterSizeCaption->hide();
    setUpGrids();
    placePaymentPanel();
    connectButtons();
    connectFields();
    restoreStationChoices();
    loadChoices();
    showItems();
}

void CounterPage::setUpGrids()
{
    // The column order must match the order in which showItems() lists its cells.
    ui->counterItemGrid->setColumnCount(5);
    ui->counterItemGrid->setHorizontalHeaderLabels({S("Nome"), S("Quant"), S("Valor"), S("Total"), S("Complemento")});
    ui->counterItemGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ui->counterItemGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    ui->counterItemGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    grids::fitColumns(*ui->counterItemGrid, 0);
    grids::keepRows(*ui->counterItemGrid);
    // showPayments() fills these three columns by number: code, name, amount received.
    ui->counterPaymentGrid->setColumnCount(3);
    ui->counterPaymentGrid->setHorizontalHeaderLabels({S("Cod"), S("Forma Pagamento"), S("Vlr Recebido")});
    grids::fitColumns(*ui->counterPaymentGrid, 1);
    grids::keepRows(*ui->counterPaymentGrid);
}

// While it is open the payment panel stands where the product buttons are, so the
// page keeps its height; beside the items it fits a 1024-pixel screen: its longer
// captions take two lines. The price field follows SalesOptions 4; the fields'
// keys come here.
void CounterPage::placePaymentPanel()
{
    ui->counterEntryLayout->removeWidget(ui->counterPaymentPanel);
    ui->counterPageLayout->addWidget(ui->counterPaymentPanel);
    // Watching the panel itself lets eventFilter() swap the entry fields in and out whoever opens
    // or closes it: the buttons, Escape or closeSale().
    ui->counterPaymentPanel->installEventFilter(this);
    ui->counterEntryPanel->setMaximumWidth(640);   // room for every caption
    ui->counterMethodBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    ui->counterMethodBox->setMinimumContentsLength(12);
    for (QLabel* caption : {ui->counterQueueCaption, ui->counterPurchaseCaption, ui->counterMethodCaption,
                            ui->counterMethodCodeCaption, ui->counterAmountCaption, ui->counterReceivedCaption})
        caption->setWordWrap(true);
    ui->counterPaymentGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ui->counterPaymentGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    ui->counterPriceEdit->setEnabled(bitSet(ctx::sales().SalesOptions, 4));
    // Each field that eventFilter() tests for must be in this list; one left out would lose its
    // Enter step and break the walk from field to field.
    for (QWidget* w : {static_cast<QWidget*>(ui->counterCodeEdit), static_cast<QWidget*>(ui->counterComplementEdit),
                       static_cast<QWidget*>(ui->counterQuantityEdit), static_cast<QWidget*>(ui->counterKitchenEdit),
                       static_cast<QWidget*>(ui->counterPriceEdit), static_cast<QWidget*>(ui->counterSearchEdit),
                       static_cast<QWidget*>(ui->counterDiscountEdit), static_cast<QWidget*>(ui->counterMethodCodeEdit),
                       static_cast<QWidget*>(ui->counterAmountEdit), static_cast<QWidget*>(ui->counterCustomerCodeEdit),
                       static_cast<QWidget*>(ui->counterPageCustomerEdit), static_cast<QWidget*>(ui->counterQueueEdit),
                       static_cast<QWidget*>(ui->counterPercentEdit), static_cast<QWidget*>(ui->counterItemGrid)})
        w->installEventFilter(this);
}

void CounterPage::connectButtons()
{
    connect(ui->counterConfirmButton, &QPushButton::clicked, this, &CounterPage::confirmItem);
    connect(ui->counterDeleteButton, &QPushButton::clicked, this, &CounterPage::deleteItem);
    connect(ui->counterCloseSaleButton, &QPushButton::clicked, this, &CounterPage::openPayment);
    connect(ui->counterConfirmCloseButton, &QPushButton::clicked, this, &CounterPage::closeSale);
    connect(ui->counterPercentButton, &QPushButton::clicked, this, &CounterPage::percentDiscount);
    connect(ui->counterRecordPaymentButton, &QPushButton::clicked, this, &CounterPage::recordPayment);
    connect(ui->counterCustomerSearchButton, &QPushButton::clicked, this, &CounterPage::searchCustomer);
    connect(ui->counterSearchButton, &QPushButton::clicked, this, &CounterPage::searchProducts);
    // Hiding comes first: it brings the entry fields back through eventFilter(), and the code
    // field cannot take the focus while it is hidden. Items and recorded payments stay in m_sale.
    connect(ui->counterReturnButton, &QPushButton::clicked, this, [this] {
        ui->counterPaymentPanel->hide();
        ui->counterCodeEdit->setFocus();
    });
}

// The grids' clicks, the tickets switch, and the fields left: the code, the
// discount, the customer and the queue number.
void CounterPage::connectFields()
{
    // The clicked row becomes the sale's current item, the one deleteItem() removes.
    connect(ui->counterItemGrid, &QTableWidget::cellClicked, this, [this](int row, int) { m_sale.select(row); });
    connect(ui->counterPaymentGrid, &QTableWidget::cellClicked, this, [this](int row, int) {
        if (row < 0 || row >= int(m_sale.methods().size()))
            return;
        // The grid row, the method box index and the position in m_sale.methods() are the same
        // number, because loadMethods() and showPayments() fill them in one order.
        const CounterMethod& m = m_sale.methods()[size_t(row)];
        ui->counterMethodCodeEdit->setText(QString::number(m.code));
        ui->counterMethodBox->setCurrentIndex(row);
        ui->counterAmountEdit->setText(amountText(m_sale.purchase() - m_sale.paid()));
        ui->counterAmountEdit->setFocus();
    });
    connect(ui->counterTicketsBox, &QCheckBox::toggled, this, [](bool on) {
        try {
            // If the file cannot be written, the error is shown and the box keeps its new state
            // for this session.
            LineFile::save(station::pathForWriting(QString::fromLatin1(kTicks)), {on ? S("S") : S("N")});
        } catch (const std::exception& e) {
            dialogs().errorBox(QString::fromUtf8(e.what()));
        }
    });
    auto* events = new FieldEvents(this);
    // On Enter, eventFilter() handles the code and then moves the focus, which fires this signal
    // as well. The comparison keeps the same text from being looked up twice.
    events->onSignal(ui->counterCodeEdit, &QLineEdit::editingFinished, [this] {
        if (ui->counterCodeEdit->text().trimmed() != m_handledCode)
            codeLeft();
    });
    events->onSignal(ui->counterDiscountEdit, &QLineEdit::editingFinished, [this] { proposeAmount(); });
    events->onSignal(ui->counterMethodCodeEdit, &QLineEdit::editingFinished, [this] { methodCodeLeft(); });
    // activated comes from the user's choice and not from setCurrentIndex(), so methodCodeLeft()
    // can set the box without being answered from here.
    connect(ui->counterMethodBox, &QComboBox::activated, this, [this](int index) {
        if (index >= 0 && index < int(m_sale.methods().size()))
            ui->counterMethodCodeEdit->setText(QString::number(m_sale.methods()[size_t(index)].code));
    });
    events->onSignal(ui->counterCustomerCodeEdit, &QLineEdit::editingFinished, [this] { customerLeft(); });
    events->onSignal(ui->counterQueueEdit, &QLineEdit::editingFinished, [this] {
        // The text is replaced by the number read from it, so the field shows what is saved.
        const int q = CounterClosing::queueOf(ui->counterQueueEdit->text());
        ui->counterQueueEdit->setText(QString::number(q));
        try {
            counterfiles::saveQueueNumber(q);
        } catch (const std::exception& e) {
            dialogs().errorBox(QString::fromUtf8(e.what()));
        }
    });
}

// The tickets switch and the next queue number as the station left them.
void CounterPage::restoreStationChoices()
{
    {
        const auto ticks = LineFile::load(station::path(QString::fromLatin1(kTicks)));
        // The toggled handler is already connected; without the blocker, restoring the box would
        // write the file that was just read. A file that could not be loaded leaves the box
        // unticked.
        const QSignalBlocker quiet(ui->counterTicketsBox);
        ui->counterTicketsBox->setChecked(ticks && ticks->line(0) == QLatin1String("S"));
    }
    ui->counterQueueEdit->setText(QString::number(counterfiles::queueNumber() + 1));
}

// The sizes, the payment methods and the product groups' buttons.
void CounterPage::loadChoices()
{
    // Reads m_code at the moment of the choice, so it uses the prices of the last code found. A
    // size without a price leaves the price field as it is.
    connect(ui->counterSizeBox, &QComboBox::activated, this, [this] {
        if (const auto price = CounterEntry::sizePrice(m_code, ui->counterSizeBox->currentText()))
            ui->counterPriceEdit->setText(amountText(*price));
    });
    // A database error ends the loading at that point; what was already loaded stays and the page
    // still opens.
    try {
        ui->counterSizeBox->addItems(CounterEntry(m_logon).sizeEntries());
        loadMethods();
        for (const TouchGroup& g : TouchMenu(m_logon).groups()) {
            auto* b = new QToolButton(ui->counterGroupsAreaContent);
            b->setText(g.caption);
            b->setFixedSize(110, 60);
            // Without focus of its own, a button does not pull the cursor out of the field being
            // typed in, which would count as leaving it.
            b->setFocusPolicy(Qt::NoFocus);
            // The code is copied into the handler because g ends with the loop.
            connect(b, &QToolButton::clicked, this, [this, code = g.code] { showGroup(code); });
            m_groupButtons.push_back(b);
        }
        const int perRow = 4;
        // Four to a row, with a gap of 2 pixels around the 110 x 60 buttons: index 5 is column 1,
        // row 1, so it stands at (112, 62).
        for (size_t i = 0; i < m_groupButtons.size(); ++i)
            m_groupButtons[i]->move(int(i % perRow) * 112, int(i / perRow) * 62);
        // Rows are rounded up: 9 buttons give (9 + 3) / 4 = 3 rows, 186 pixels high, so that the
        // last partial row can be scrolled to.
        ui->counterGroupsAreaContent->resize(perRow * 112, int((m_groupButtons.size() + perRow - 1) / perRow) * 62);
    } catch (const DbError& e) {
        dialogs().errorBox(e.message());
    }
}

// Defaulted here and not in the class, because the unique_ptr needs the complete Ui::CounterPage
// type to delete it.
CounterPage::~CounterPage() = default;

void CounterPage::loadMethods()
{
    std::vector<CounterMethod> methods;
    RowSet rs = m_logon.run(S("select CD, NOME, BX from FORMAPAGA order by CD"));
    while (rs.next())
        methods.push_back({int(rs.integer(u"CD")), rs.text(u"NOME").left(19), rs.text(u"BX").left(1), Decimal()});
    // The box is filled before the list is moved into the sale, since the move leaves the local
    // vector without its contents.
    ui->counterMethodBox->clear();
    for (const CounterMethod& m : methods)
        ui->counterMethodBox->addItem(m.name);
    m_sale.setMethods(std::move(methods));
    showPayments();
}

// Returns the answer given. Callers that ask a question pass "2" as the buttons and take "S" for
// yes.
QString CounterPage::message(const QString& text, const QString& buttons)
{
    return dialogs().message(S("ATENÇÃO"), text, buttons, S("alerta"));
}

QString CounterPage::totalText() const { return ui->counterTotalLabel->text(); }
// isHidden() tells whether the panel itself was closed, so the answer stays the same while the
// whole page is off the screen.
bool CounterPage::paymentShown() const { return !ui->counterPaymentPanel->isHidden(); }

void CounterPage::codeLeft()
{
    QString typed = ui->counterCodeEdit->text().trimmed();
    // Marked as handled before the lookup: a message window may take the focus from the code
    // field, and leaving it must not start the same lookup again.
    m_handledCode = typed;
    m_hasSizes = false;
    // Emptied first, so that after a code that is not found no size can bring in the previous
    // product's prices.
    m_code = CounterCode{};
    if (typed.isEmpty())
        return;
    try {
        CounterEntry entry(m_logon, ctx::sales().ItemOptions);
        CounterCode c = entry.handle(typed);
        if (c.kind == CounterCode::Kind::FlavourDialog) {
            // The flavour window leaves its result in LookupCode. It is cleared first, or closing
            // the window without a choice would bring back an older code.
            ctx::lookup().LookupCode.clear();
            windows::open(S("TFormFracao"), S("Sabores"));
            typed = ctx::lookup().LookupCode.trimmed();
            ui->counterCodeEdit->setText(typed);
            m_handledCode = typed;
            // A bare "/" would ask for the flavour window again, so it ends here like an empty
            // choice.
            if (typed.isEmpty() || typed == QLatin1String("/"))
                return;
            c = entry.handle(typed);
        }
        if (c.kind == CounterCode::Kind::Search) {
            const QString chosen = chooseProduct(m_logon).trimmed();
            // A "0" from the search would start another search, so the field is emptied instead.
            ui->counterCodeEdit->setText(chosen == QLatin1String("0") ? QString() : chosen);
            ui->counterCodeEdit->setFocus();
            // Forgetting the handled code makes the chosen one count as new, so it is looked up
            // when the field is left or confirmed.
            m_handledCode.clear();
            return;
        }
        // Messages are shown for found codes too: a flavour combination can succeed with one of
        // its flavours missing.
        for (const QString& m : c.messages)
            message(m);
        if (c.kind == CounterCode::Kind::NotFound) {
            // The empty name is what confirmItem() tests to see that the lookup failed.
            // m_handledCode keeps the typed text, so the message does not come again until the
            // text changes.
            ui->counterNameLabel->clear();
            ui->counterCodeEdit->setFocus();
            return;
        }
        ui->counterCodeEdit->setText(c.code);
        // The field may now show another text than was typed, such as the product code of a scale
        // label; the marker has to follow it or the new text would be handled as well.
        m_handledCode = c.code;
        ui->counterNameLabel->setText(c.name);
        ui->counterPriceEdit->setText(c.price);
        ui->counterKitchenEdit->setText(c.kitchen);
        m_hasSizes = c.hasSizes;
        m_code = c;
        // This does not fire activated, so the price stays the product's own until the cashier
        // picks a size.
        ui->counterSizeBox->setCurrentIndex(0);
        ui->counterSizeBox->setVisible(c.hasSizes && ui->counterSizeBox->count() > 0);
        ui->counterSizeCaption->setVisible(ui->counterSizeBox->isVisibleTo(this));
        if (!c.quantity.isEmpty())
            ui->counterQuantityEdit->setText(c.quantity);   // a scale label's: padded to 8, "   2,500"
        // The marker and the field already agree here, so confirmItem() goes straight on to build
        // the item.
        if (ui->counterAutoSaleBox->isChecked())
            confirmItem();
    } catch (const DbError& e) {
        dialogs().errorBox(e.message());
    }
}

void CounterPage::confirmItem()
{
    // Shift number 0 means that the cash is closed; openPayment() makes the same test.
    if (ctx::sales().CashShiftNumber == 0) {
        message(countermsg::cashClosed());
        return;
    }
    // F4 can arrive while the code is still unhandled. An empty field skips the lookup and is
    // refused by build() with its own message.
    if (ui->counterCodeEdit->text().trimmed() != m_handledCode || m_handledCode.isEmpty()) {
        if (!ui->counterCodeEdit->text().trimmed().isEmpty()) {
            const bool autoSale = ui->counterAutoSaleBox->isChecked();
            // With automatic sale on, codeLeft() would itself call confirmItem() and the item
            // would be added twice. The switch is put back afterwards.
            ui->counterAutoSaleBox->setChecked(false);
            codeLeft();
            ui->counterAutoSaleBox->setChecked(autoSale);
            // A search clears m_handledCode and a miss clears the name, so either way nothing is
            // added.
            if (ui->counterCodeEdit->text().trimmed() != m_handledCode || ui->counterNameLabel->text().isEmpty())
                return;   // not found: the message was shown, nothing is added
        }
    }
    try {
        // Tested before the insertion, since the sale is empty only for its first item. A failure
        // is shown but does not stop the item.
        if (m_sale.empty())
            counterfiles::advanceCounterNumber();   // a sale starts
    } catch (const std::exception& e) {
        dialogs().errorBox(QString::fromUtf8(e.what()));
    }
    CounterDraft d;
    d.code = ui->counterCodeEdit->text();
    d.name = ui->counterNameLabel->text();
    d.price = ui->counterPriceEdit->text();
    d.complementValue = ui->counterComplementValueLabel->text();
    d.quantity = ui->counterQuantityEdit->text();
    d.kitchen = ui->counterKitchenEdit->text();
    d.complement = ui->counterComplementEdit->text();
    d.sizeText = ui->counterSizeBox->currentText();
    // Without entries in the size box there is no size text to put before the name, so the item is
    // built as one without sizes.
    d.hasSizes = m_hasSizes && ui->counterSizeBox->count() > 0;
    ui->counterSizeBox->hide();
    ui->counterSizeCaption->hide();
    const CounterConfirm c = CounterEntry::build(d, m_saleKey, ui->counterTicketsBox->isChecked());
    // The code, price and quantity stay as typed, so the cashier can correct them and confirm
    // again.
    if (!c.added) {
        message(c.message);
        ui->counterCodeEdit->setFocus();
        return;
    }
    m_sale.insertItem(c.item);
    if (c.kitchenLine)
        m_sale.addKitchenLine(*c.kitchenLine);
    showItems();
    // A quantity typed one digit too long would print a roll of tickets: above
    // fifty the cashier confirms; "Não" keeps the item and prints none.
    if (c.tickets > 0
        && (c.tickets <= kTicketsWithoutAsking || message(countermsg::manyTickets(c.tickets), S("2")) == QLatin1String("S"))) {
        SaleControlTicket t;
        t.companyName = ctx::company().CompanyName;
        t.pageCustomer = ui->counterPageCustomerEdit->text();
        t.name = d.name;
        // Drops the digit that chooses the price column, leaving the size's name.
        t.sizeName = d.sizeText.mid(1);
        t.hasSizes = d.hasSizes;
        t.complement = d.complement;
        t.now = QDateTime::currentDateTime();
        t.feedLines = SetComSettings::feedLines();
        t.fontSize = SetComSettings::receiptFontSize();
        try {
            printSaleControlTickets(t, c.tickets);
        } catch (const std::exception& e) {
            dialogs().errorBox(QString::fromUtf8(e.what()));   // the item stays in the sale
        }
    }
    ui->counterCodeEdit->clear();
    // Cleared together with the field, so that the same code typed for the next item is looked up
    // afresh.
    m_handledCode.clear();
    ui->counterPriceEdit->setText(S("0,00"));
    ui->counterQuantityEdit->setText(S("1"));
    ui->counterComplementEdit->clear();
    // Must go back to zero, or the next item would be charged the complements of this one.
    ui->counterComplementValueLabel->setText(S("0,00"));
    ui->counterNameLabel->setText(S("Digite 0 [zero] para pesquisar produto"));
    ui->counterCodeEdit->setFocus();
}

void CounterPage::deleteItem()
{
    // Bit 1 of the item options lets the operator delete without a supervisor.
    if (!bitSet(ctx::sales().ItemOptions, 1)) {
        // Rights left from an earlier authorisation are wiped first, so the test for 128 sees what
        // askSupervisor() grants this time.
        ctx::op().AuthoriserIsMaster = S("N");
        ctx::op().CurrentRights = 0;
        askSupervisor(m_logon);
        if (!bitSet(ctx::op().CurrentRights, 128)) {
            message(countermsg::accessDenied());
            showItems();
            return;
        }
    }
    // Without items nothing is asked; any answer but "S" keeps the item.
    if (!m_sale.empty() && message(countermsg::deleteQuestion(), S("2")) == QLatin1String("S"))
        m_sale.removeCurrent();
    showItems();
}

// Redraws the whole grid from the sale, so grid row r is item r. The grid owns the cells it is
// given and deletes those they replace.
void CounterPage::showItems()
{
    const auto& items = m_sale.items();
    ui->counterItemGrid->setRowCount(int(items.size()));
    for (int r = 0; r < int(items.size()); ++r) {
        const CounterItem& i = items[size_t(r)];
        const QStringList cells{i.name, FormatFloat(u"0.###", i.quantity), FormatFloat(u"0.00", i.price),
                                FormatFloat(u"0.00", i.total()), i.complement};
        for (int c = 0; c < cells.size(); ++c)
            ui->counterItemGrid->setItem(r, c, new QTableWidgetItem(cells[c]));
    }
    // Moves the highlight back to the sale's current item. It does not fire cellClicked, so the
    // sale is not told in return.
    if (m_sale.current() >= 0)
        ui->counterItemGrid->setCurrentCell(m_sale.current(), 0);
    ui->counterTotalLabel->setText(total12(m_sale.purchase()));
}

void CounterPage::showPayments()
{
    const auto& methods = m_sale.methods();
    ui->counterPaymentGrid->setRowCount(int(methods.size()));
    for (int r = 0; r < int(methods.size()); ++r) {
        const CounterMethod& m = methods[size_t(r)];
        ui->counterPaymentGrid->setItem(r, 0, new QTableWidgetItem(QString::number(m.code)));
        ui->counterPaymentGrid->setItem(r, 1, new QTableWidgetItem(m.name));
        // A method with nothing received shows an empty cell instead of "0,00".
        ui->counterPaymentGrid->setItem(r, 2, new QTableWidgetItem(m.amount.isZero() ? QString() : amountText(m.amount)));
    }
    ui->counterReceivedLabel->setText(amountText(m_sale.paid()));
}

// Counts the payments recorded so far and the discount as typed; an amount still standing in its
// field is not included.
void CounterPage::showBalance()
{
    const CounterBalance b = counterBalance(m_sale.purchase(), m_sale.paid(), CounterClosing::discountOf(ui->counterDiscountEdit->text()));
    ui->counterBalanceWordLabel->setText(b.word);
    ui->counterBalanceLabel->setText(total12(b.amount));
}

void CounterPage::openPayment()
{
    if (ctx::sales().CashShiftNumber == 0) {
        message(countermsg::cashClosed());
        return;
    }
    ui->counterDiscountEdit->setText(S("0"));
    ui->counterCustomerCodeEdit->setText(S("1"));
    ui->counterMethodBox->setCurrentIndex(0);
    ui->counterPurchaseLabel->setText(total12(m_sale.purchase()).trimmed());
    // Payments recorded before the panel was closed still count: a sale of 50,00 with 20,00
    // already received proposes 30,00.
    ui->counterAmountEdit->setText(amountText(m_sale.purchase() - m_sale.paid()));
    ui->counterMethodCodeEdit->setText(S("01"));
    // Without right 32 the panel stays closed. The fields set above do no harm, as each opening
    // sets them again.
    if (!bitSet(ctx::op().LoginRights, 32)) {
        message(countermsg::functionDenied());
        return;
    }
    showBalance();
    ui->counterPaymentPanel->show();
    ui->counterDiscountEdit->setFocus();
}

void CounterPage::percentDiscount()
{
    const auto p = readAmount(ui->counterPercentEdit->text(), AmountRules::percent());
    // An unreadable or negative percentage leaves the discount as it was; the amount is proposed
    // again in either case.
    if (p && !p->isNegative())
        ui->counterDiscountEdit->setText(amountText(discountFromPercent(m_sale.purchase(), *p)));
    proposeAmount();
}

void CounterPage::proposeAmount()
{
    const Decimal discount = CounterClosing::discountOf(ui->counterDiscountEdit->text());
    // 100,00 with a discount of 10,00 and 40,00 received proposes 50,00. Once more than the
    // purchase is received the proposal turns negative, and recordPayment() takes a negative
    // amount as zero.
    ui->counterAmountEdit->setText(amountText(m_sale.purchase() - discount - m_sale.paid()));
    showBalance();
}

void CounterPage::methodCodeLeft()
{
    const std::vector<CounterMethod>& methods = m_sale.methods();
    const auto code = readInt(ui->counterMethodCodeEdit->text());
    int chosen = -1;
    // An unreadable code ends the loop before it starts. If two methods share a code, the later
    // one is chosen.
    for (int i = 0; code && i < int(methods.size()); ++i)
        if (methods[size_t(i)].code == *code)
            chosen = i;
    // An unknown code is replaced by that of the method shown, so that code and box agree again;
    // recordPayment() goes by the box.
    if (chosen >= 0)
        ui->counterMethodBox->setCurrentIndex(chosen);
    else if (const int shown = ui->counterMethodBox->currentIndex(); shown >= 0 && shown < int(methods.size()))
        ui->counterMethodCodeEdit->setText(QString::number(methods[size_t(shown)].code));
    proposeAmount();
}

void CounterPage::recordPayment()
{
    int code = 0;
    const int index = ui->counterMethodBox->currentIndex();
    // The method comes from the box, not from the typed code. Without any methods the code stays
    // 0.
    if (index >= 0 && index < int(m_sale.methods().size()))
        code = m_sale.methods()[size_t(index)].code;
    ui->counterMethodCodeEdit->setText(QString::number(code));
    if (!readAmount(ui->counterDiscountEdit->text()))
        ui->counterDiscountEdit->setText(S("0"));
    const auto a = readAmount(ui->counterAmountEdit->text());
    // An unreadable or negative amount is recorded as zero, and others are rounded to cents.
    m_sale.record(code, a && !a->isNegative() ? a->roundTo(2) : Decimal());
    showPayments();
    showBalance();
    ui->counterMethodCodeEdit->clear();
    ui->counterAmountEdit->clear();
    ui->counterMethodCodeEdit->setFocus();
}

void CounterPage::customerLeft()
{
    try {
        const auto code = readInt(ui->counterCustomerCodeEdit->text());
        // Zero, negative and unreadable codes count as not found without a query.
        const std::optional<CustomerCard> customer =
            code && *code > 0 ? customerByCode(m_logon, *code) : std::nullopt;
        if (!customer) {
            message(countermsg::customerNotFound());
            // Falls back to the walk-in customer's name and to code 1, the code openPayment() also
            // starts with.
            const std::optional<CustomerCard> walkIn = walkInCustomer(m_logon);
            ui->counterCustomerNameLabel->setText(walkIn ? walkIn->name.left(15) : QString());
            ui->counterCustomerCodeEdit->setText(S("1"));
            ui->counterCustomerCodeEdit->setFocus();
            return;
        }
        ui->counterCustomerNameLabel->setText(customer->name.left(15));
        // A blocked customer brings a warning here and stays selected.
        if (customer->blocked)
            message(countermsg::customerBlocked());
    } catch (const DbError& e) {
        dialogs().errorBox(e.message());
    }
}

void CounterPage::searchCustomer()
{
    const QString chosen = chooseCustomer(m_logon).trimmed();
    if (!chosen.isEmpty())
        ui->counterCustomerCodeEdit->setText(chosen);
    // Setting the text does not count as leaving the field, so the cursor is put there;
    // customerLeft() then looks the customer up when it moves on.
    ui->counterCustomerCodeEdit->setFocus();
}

void CounterPage::closeSale()
{
    if (!paymentShown())
        return;   // F7 acts only on the payment panel
    CounterClosingRequest r;
    // Passed as a pointer, so the closing works on the page's own sale; the other fields go along
    // as raw text.
    r.sale = &m_sale;
    r.discount = ui->counterDiscountEdit->text();
    r.customerCode = ui->counterCustomerCodeEdit->text();
    r.customerName = ui->counterCustomerNameLabel->text();
    r.pageCustomer = ui->counterPageCustomerEdit->text();
    r.queueNumber = ui->counterQueueEdit->text();
    CounterClosingResult result;
    try {
        result = CounterClosing(m_logon).close(r);
    } catch (const ClosingRefused& e) {
        // The panel stays open with the payments recorded, so the cashier can correct the amount
        // and press F7 again.
        message(e.message());
        ui->counterAmountEdit->setFocus();
        return;
    } catch (const DbError& e) {
        dialogs().errorBox(e.message());
        return;   // nothing was written; the sale stays on the screen
    }
    // Committed: the next sale starts clean whatever the printers do.
    try {
        // A queue number of 0 in the result leaves the saved number and the field untouched.
        if (result.queueNumber != 0) {
            counterfiles::saveQueueNumber(result.queueNumber + 1);
            ui->counterQueueEdit->setText(QString::number(result.queueNumber + 1));
        }
        m_saleKey = counterfiles::counterKey(counterfiles::advanceCounterNumber());
    } catch (const std::exception& e) {
        dialogs().errorBox(QString::fromUtf8(e.what()));
    }
    // Cleared before printing, so a printer error cannot leave a sale that is already written on
    // the screen to be closed a second time. print() is given the result, not the sale.
    m_sale.clear();
    showItems();
    showPayments();
    ui->counterPageCustomerEdit->clear();
    // Brings the entry fields back through eventFilter(), which the focus call below depends on.
    ui->counterPaymentPanel->hide();
    ui->counterCodeEdit->setFocus();
    try {
        CounterClosing::print(result);
    } catch (const std::exception& e) {
        dialogs().errorBox(QString::fromUtf8(e.what()));
    }
}

void CounterPage::fillButtons(QScrollArea* area, std::vector<QToolButton*>& into, const std::vector<TouchButton>& buttons,
                              bool complements)
{
    // The buttons are deleted at once. That works because the refill comes from a group button or
    // the search, not from a click on a button in this list.
    for (QToolButton* b : into)
        delete b;
    into.clear();
    QWidget* content = area->widget();
    const int perRow = 4;
    for (const TouchButton& t : buttons) {
        auto* b = new QToolButton(content);
        b->setText(t.caption);
        b->setFixedSize(110, complements ? 40 : 70);
        b->setFocusPolicy(Qt::NoFocus);
        // Taken before push_back, so it is the new button's own index: product 6 goes to column 2,
        // row 1, at (224, 72).
        const int i = int(into.size());
        b->move((i % perRow) * 112, (i / perRow) * (b->height() + 2));
        // A child added to a parent that is already visible stays hidden until it is shown.
        b->show();
        // The button's data is copied into the handler, since the list it comes from does not
        // outlive the call.
        connect(b, &QToolButton::clicked, this, [this, t, complements] {
            complements ? touchComplement(t) : touchProduct(t);
        });
        into.push_back(b);
    }
    const int rows = int((into.size() + perRow - 1) / perRow);
    // 42 and 72 are the button heights plus the gap of 2. With no buttons the content shrinks to
    // no height.
    content->resize(perRow * 112, rows * (complements ? 42 : 72));
}

void CounterPage::showGroup(const QString& group)
{
    try {
        TouchMenu menu(m_logon);
        fillButtons(ui->counterProductsArea, m_productButtons, menu.productsOf(group), false);
        fillButtons(ui->counterComplementsArea, m_complementButtons, menu.complementsOf(group, true), true);
    } catch (const DbError& e) {
        dialogs().errorBox(e.message());
    }
}

void CounterPage::searchProducts()
{
    try {
        QString group;
        TouchMenu menu(m_logon);
        // The search has to run first: it fills in the group whose complements are loaded next.
        fillButtons(ui->counterProductsArea, m_productButtons, menu.search(ui->counterSearchEdit->text().trimmed(), &group), false);
        fillButtons(ui->counterComplementsArea, m_complementButtons, menu.complementsOf(group, true), true);
    } catch (const DbError& e) {
        dialogs().errorBox(e.message());
    }
}

void CounterPage::touchProduct(const TouchButton& b)
{
    ui->counterCodeEdit->setText(b.code);
    // Setting the text does not fire editingFinished, so the lookup is called directly, even when
    // the same product is touched again.
    codeLeft();
    // With automatic sale on, codeLeft() has already tried to confirm the item and the cursor is
    // left where that put it.
    if (!ui->counterAutoSaleBox->isChecked())
        ui->counterQuantityEdit->setFocus();
}

void CounterPage::touchComplement(const TouchButton& b)
{
    // Such a button adds no text; it puts the cursor in the complement field for free typing.
    if (b.write) {
        ui->counterComplementEdit->setFocus();
        return;
    }
    const QString text = ui->counterComplementEdit->text();
    // Line breaks in the caption become spaces and entries are joined by "/": "GELO" followed by a
    // two-line "EXTRA" and "QUEIJO" reads "GELO/EXTRA QUEIJO".
    ui->counterComplementEdit->setText(text.isEmpty() ? b.caption.split(QLatin1Char('\n')).join(QLatin1Char(' '))
                                               : text + QLatin1Char('/') + b.caption.split(QLatin1Char('\n')).join(QLatin1Char(' ')));
    // The values add up over several touches, 1,50 and 2,00 making 3,50, until confirmItem()
    // charges them and resets the label.
    const Decimal value = readAmount(ui->counterComplementValueLabel->text()).value_or(Decimal()) + b.value;
    ui->counterComplementValueLabel->setText(amountText(value));
}

void CounterPage::showItemEntry(bool shown)
{
    ui->counterTouchPanel->setVisible(shown);
    // Shows again just what was hidden for the payment, so a size box that was already hidden does
    // not appear.
    if (shown) {
        for (QWidget* w : m_hiddenWhilePaying)
            w->show();
        m_hiddenWhilePaying.clear();
        return;
    }
    const QList<QWidget*> entry = {
        ui->counterCodeCaption, ui->counterCodeEdit, ui->counterSizeCaption, ui->counterSizeBox, ui->counterNameLabel,
        ui->counterComplementCaption, ui->counterComplementEdit, ui->counterComplementValueCaption,
        ui->counterComplementValueLabel, ui->counterQuantityCaption, ui->counterQuantityEdit, ui->counterKitchenCaption,
        ui->counterKitchenEdit, ui->counterPriceCaption, ui->counterPriceEdit, ui->counterAutoSaleBox,
        ui->counterTicketsBox, ui->counterConfirmButton,
    };
    // Widgets already hidden are skipped; that also keeps a second call from listing one twice.
    for (QWidget* w : entry)
        if (!w->isHidden()) {
            w->hide();
            m_hiddenWhilePaying.push_back(w);
        }
}

bool CounterPage::eventFilter(QObject* watched, QEvent* event)
{
    // These two events tell of the panel itself being opened or closed; hiding the whole page does
    // not send them, so an open payment stays as it was.
    if (watched == ui->counterPaymentPanel
        && (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent))
        showItemEntry(event->type() == QEvent::HideToParent);
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    // Up, Down and the function keys pass; everything else, Enter included, stops here. The
    // function keys have to get through to reach keyPressEvent().
    if (watched == ui->counterItemGrid && key->key() != Qt::Key_Up && key->key() != Qt::Key_Down
        && !(key->key() >= Qt::Key_F1 && key->key() <= Qt::Key_F12))
        return true;   // the grid takes no typing
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return QWidget::eventFilter(watched, event);
    QWidget* next = nullptr;
    if (watched == ui->counterCodeEdit) {
        if (ui->counterCodeEdit->text().trimmed() != m_handledCode)
            codeLeft();
        // Asked after codeLeft(), which decides whether the size box is shown for this product.
        next = ui->counterSizeBox->isVisibleTo(this) ? static_cast<QWidget*>(ui->counterSizeBox)
                                                     : static_cast<QWidget*>(ui->counterComplementEdit);
    } else if (watched == ui->counterComplementEdit) {
        next = ui->counterQuantityEdit;
    } else if (watched == ui->counterQuantityEdit) {
        next = ui->counterKitchenEdit;
    } else if (watched == ui->counterKitchenEdit) {
        // With the price locked, the kitchen is the last field, and Enter confirms the item there.
        if (!ui->counterPriceEdit->isEnabled()) {
            confirmItem();
            return true;
        }
        next = ui->counterPriceEdit;
    } else if (watched == ui->counterPriceEdit) {
        confirmItem();
        return true;
    } else if (watched == ui->counterSearchEdit) {
        searchProducts();
        return true;
    } else if (watched == ui->counterPageCustomerEdit) {
        next = ui->counterCodeEdit;
    } else if (watched == ui->counterDiscountEdit) {
        next = ui->counterMethodCodeEdit;
    } else if (watched == ui->counterMethodCodeEdit) {
        // Run before the focus moves, so the amount field already holds the new proposal when the
        // cursor arrives.
        methodCodeLeft();
        next = ui->counterAmountEdit;
    } else if (watched == ui->counterAmountEdit) {
        recordPayment();
        return true;
    } else if (watched == ui->counterPercentEdit) {
        percentDiscount();
        return true;
    } else if (watched == ui->counterCustomerCodeEdit || watched == ui->counterQueueEdit) {
        // Losing the focus makes the field fire editingFinished, which looks up the customer or
        // saves the queue number; the cursor then goes on to the method code.
        static_cast<QWidget*>(watched)->clearFocus();
        ui->counterMethodCodeEdit->setFocus();
        return true;
    }
    if (next)
        next->setFocus();
    // Enter is used up even where no next field was set, so the field does not act on it a second
    // time.
    return true;
}

void CounterPage::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_F4: confirmItem(); break;
    case Qt::Key_F5: deleteItem(); break;
    case Qt::Key_F6:
        // "0" is the code handle() takes as a search, so F6 does the same as typing it.
        ui->counterCodeEdit->setText(S("0"));
        codeLeft();
        break;
    case Qt::Key_F7: closeSale(); break;
    case Qt::Key_F9: openPayment(); break;
    case Qt::Key_Escape:   // the payment panel goes as by "Retornar", the sale stays
        // With the panel closed, Escape is not the page's to use and is passed on like any other
        // key.
        if (!paymentShown()) {
            QWidget::keyPressEvent(event);
            return;
        }
        ui->counterReturnButton->click();
        break;
    default: QWidget::keyPressEvent(event); return;
    }
    event->accept();
}

// Runs each time the page is shown, so a changed option also moves the field where Enter confirms:
// eventFilter() goes by whether the price field is enabled.
void CounterPage::showEvent(QShowEvent* event)
{
    // The sales options are loaded by the screen after the page is made.
    ui->counterPriceEdit->setEnabled(bitSet(ctx::sales().SalesOptions, 4));
    QWidget::showEvent(event);
}
