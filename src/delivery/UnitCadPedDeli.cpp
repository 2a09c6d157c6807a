/*
 * Runs the entry window of a single delivery order, from customer to closing. The first show
 * creates or reads the order row, and from then on the database holds the order: a step writes
 * through m_orders, then recompute() reads items and row back into m_items and m_order, from which
 * grid and totals are drawn. Leaving the code field loads a product into m_item, which size,
 * extras, quantity and price then refine until confirmItem() adds it to the order. Printing,
 * payments and closing first call saveScreen(), because they work from the order's id and not from
 * the fields. m_closing must be set before the window goes away, so that the focus change this
 * causes does not run the phone step again.
 */
#include "delivery/UnitCadPedDeli.h"
#include "core/WholeNumber.h"
#include "ui_UnitCadPedDeli.h"

#include "cash/CashShift.h"
#include "core/AmountReader.h"
#include "core/FieldEvents.h"
#include "core/FormatFloat.h"
#include "core/GridLook.h"
#include "core/Globals.h"
#include "core/OnScreen.h"
#include "core/uMensagem.h"
#include "core/uMensagemWindow.h"
#include "db/DbError.h"
#include "db/UnitLogon.h"
#include "delivery/DeliveryAmount.h"
#include "delivery/DeliveryText.h"
#include "delivery/ItemEntryWindow.h"
#include "delivery/SingleOrderClosing.h"
#include "delivery/SingleOrderPrintouts.h"
#include "platform/Dialogs.h"
#include "registers/Lookups.h"
#include "registers/RegisterCommon.h"
#include "registers/ScaleLabel.h"
#include "shell/RibbonPictures.h"
#include "shell/UnitAcessos.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScopedValueRollback>
#include <QTimer>

using namespace deliverytext;

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

using grids::cell;

// The option words of the company row (0 when there is none).
std::pair<int, int> optionWords(TLogon& logon)
{
    // A failed read ends in 0, 0 like a missing row. With both words 0 the price field stays
    // disabled and deleting an item asks for a supervisor.
    try {
        RowSet rs = logon.run(S("select first 1 SCC5, SCC4 from EMPRESA"));
        if (rs.next())
            return {int(rs.integer(u"SCC5")), int(rs.integer(u"SCC4"))};
    } catch (const DbError&) {
    }
    return {0, 0};
}

// An amount of the payment panel: blank is 0; a point stands for the comma.
std::optional<Decimal> amountOf(const QString& text)
{
    // Blank has to be caught before the reader, because nullopt is kept for text that is not an
    // amount or is negative. A caller for whom blank is not acceptable, such as the price check in
    // confirmItem(), must test for it itself.
    if (TrimText(text).isEmpty())
        return Decimal();
    const std::optional<Decimal> v = readAmount(text, AmountRules::money().pointAsComma().notNegative());
    return v ? std::optional<Decimal>(v->roundTo(2)) : std::nullopt;
}

// Climbs from the widget through its parents, so the panel itself counts as inside it, and so does
// a field nested at any depth. A null widget gives false.
bool inside(const QWidget* w, const QWidget* panel)
{
    for (; w; w = w->parentWidget())
        if (w == panel)
            return true;
    return false;
}

} // namespace

// Builds the window and wires its steps without touching the order: that waits for windowShown(),
// so that messages have a window to stand over. The item entry needs the second option word
// already in the initialiser list, before m_itemOptions is filled in the body, so the words are
// read there as well.
TFormCadPedDeli::TFormCadPedDeli(TLogon& logon, qint64 orderId, QWidget* parent)
    : QDialog(parent)
    , ui(std::make_unique<::Ui::TFormCadPedDeli>())
    , m_logon(logon)
    , m_orders(logon)
    , m_entry(logon, optionWords(logon).second)
    , m_orderId(orderId)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("TFormCadPedDeli"));
    setWindowTitle(single::windowCaption);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint);
    // The first word, SCC5, becomes m_salesOptions, whose bit 4 opens the price field. The second,
    // SCC4, becomes m_itemOptions, whose bit 256 allows deleting without a supervisor. Swapping
    // the pair would swap these permissions.
    std::tie(m_salesOptions, m_itemOptions) = optionWords(logon);

    for (QLineEdit* e : {ui->phoneEdit, ui->nameEdit, ui->addressEdit, ui->districtEdit, ui->cityEdit, ui->stateEdit,
                         ui->referenceEdit, ui->obsEdit, ui->codeEdit, ui->productEdit, ui->extraEdit, ui->cepEdit})
        registers::upperCaseField(e);
    for (QLineEdit* e : {ui->quantityEdit, ui->priceEdit, ui->amount1Edit, ui->amount2Edit, ui->amount3Edit})
        registers::commaForPointField(e);
    registers::limitToColumn(ui->nameEdit, "CLIENTES", "NOME");
    registers::limitToColumn(ui->addressEdit, "CLIENTES", "ENDERECO");
    registers::limitToColumn(ui->districtEdit, "CLIENTES", "CENDERECO");
    registers::limitToColumn(ui->cityEdit, "CLIENTES", "CIDADE");
    registers::limitToColumn(ui->stateEdit, "CLIENTES", "ESTADO");
    registers::limitToColumn(ui->cepEdit, "CLIENTES", "CEP");
    registers::limitToColumn(ui->referenceEdit, "CLIENTES", "REF");
    ui->customerSearchButton->setIcon(ribbon::icon(ribbon::Picture::Search));
    ui->productSearchButton->setIcon(ribbon::icon(ribbon::Picture::Search));
    ui->extrasButton->setIcon(ribbon::icon(ribbon::Picture::Complements));
    for (QToolButton* b : {ui->customerSearchButton, ui->productSearchButton, ui->extrasButton})
        b->setIconSize(QSize(24, 24));

    ui->itemGrid->setColumnCount(5);
    ui->itemGrid->setHorizontalHeaderLabels({S("Codigo"), S("Nome do Produto"), S("Quant."), S("Valor"), S("Total")});
    ui->itemGrid->verticalHeader()->hide();
    ui->itemGrid->verticalHeader()->setDefaultSectionSize(30);
    grids::fitColumns(*ui->itemGrid, 1);
    ui->extrasGrid->setColumnCount(2);
    ui->extrasGrid->setHorizontalHeaderLabels({S("X"), S("Produto")});
    ui->extrasGrid->verticalHeader()->hide();
    ui->extrasGrid->verticalHeader()->setDefaultSectionSize(30);
    ui->extrasGrid->horizontalHeader()->resizeSection(0, 40);
    ui->extrasGrid->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);

    // Size, extras and payment controls start hidden, and their visibility is state that other
    // methods test: sizeLeft() and confirmItem() take a visible size box to mean that the item has
    // sizes.
    ui->sizeCaption->hide();
    ui->sizeBox->hide();
    ui->extrasPanel->hide();
    ui->paymentPanel->hide();
    // Both fields start disabled to match the empty code field; the textChanged handler below only
    // runs once the code text changes.
    ui->productEdit->setEnabled(false);
    ui->quantityEdit->setEnabled(false);
    registers::attempt([this] { ui->sizeBox->addItems(m_entry.sizeEntries()); });
    if (ui->sizeBox->count())
        ui->sizeBox->setCurrentIndex(0);

    connect(ui->customerSearchButton, &QToolButton::clicked, this, &TFormCadPedDeli::searchCustomer);
    connect(ui->productSearchButton, &QToolButton::clicked, this, &TFormCadPedDeli::searchProduct);
    connect(ui->extrasButton, &QToolButton::clicked, this, &TFormCadPedDeli::openExtras);
    connect(ui->confirmButton, &QPushButton::clicked, this, &TFormCadPedDeli::confirmItem);
    connect(ui->deleteButton, &QPushButton::clicked, this, &TFormCadPedDeli::deleteItem);
    connect(ui->paymentButton, &QPushButton::clicked, this, &TFormCadPedDeli::openPayments);
    connect(ui->kitchenButton, &QPushButton::clicked, this, &TFormCadPedDeli::kitchenTicket);
    connect(ui->deliveryButton, &QPushButton::clicked, this, &TFormCadPedDeli::deliveryTicket);
    connect(ui->closeOrderButton, &QPushButton::clicked, this, &TFormCadPedDeli::closeOrder);
    connect(ui->leaveButton, &QPushButton::clicked, this, &TFormCadPedDeli::leave);
    connect(ui->addExtraButton, &QPushButton::clicked, this, &TFormCadPedDeli::addExtra);
    connect(ui->extrasDoneButton, &QPushButton::clicked, this, &TFormCadPedDeli::extrasDone);
    connect(ui->paymentConfirmButton, &QPushButton::clicked, this, &TFormCadPedDeli::confirmPayments);
    connect(ui->extrasGrid, &QTableWidget::cellDoubleClicked, this, [this](int row) { toggleExtra(row); });
    // activated comes only from the user's own choice, so refilling the box or selecting an entry
    // in code does not start a recompute. The new fee shows in the total at once but is written by
    // the next save.
    connect(ui->areaBox, &QComboBox::activated, this, [this] { recompute(); });
    connect(ui->codeEdit, &QLineEdit::textChanged, this, [this](const QString& text) {
        // the name and the quantity take input while there is a code
        const bool code = !TrimText(text).isEmpty();
        ui->productEdit->setEnabled(code);
        ui->quantityEdit->setEnabled(code);
    });

    // Enter moves on, as on every entry window; leaving a field runs its step.
    m_events = new FieldEvents(this);
    // The signal covers the whole application, so panelFocusChanged() has to sort out focus that
    // went to another window.
    m_events->onSignal(qApp, &QApplication::focusChanged, [this](QWidget*, QWidget* now) { panelFocusChanged(now); });
    // The order Enter follows. The product name is left out, so Enter passes from the code to the
    // quantity; the short chain below brings a user who did go to the name back to the quantity.
    m_events->chain({ui->phoneEdit, ui->dddEdit, ui->nameEdit, ui->addressEdit, ui->districtEdit, ui->cepEdit,
                     ui->cityEdit, ui->stateEdit, ui->referenceEdit, ui->obsEdit, ui->manBox, ui->areaBox,
                     ui->codeEdit, ui->quantityEdit});
    m_events->chain({ui->productEdit, ui->quantityEdit});
    m_events->chain({ui->method1Box, ui->amount1Edit, ui->method2Box, ui->amount2Edit, ui->method3Box, ui->amount3Edit});
    m_events->onLeave(ui->phoneEdit, [this] { phoneLeft(); });
    m_events->onArrive(ui->codeEdit, [this] { codeEntered(); });
    m_events->onLeave(ui->codeEdit, [this] { codeLeft(); });
    m_events->onLeave(ui->sizeBox, [this] { sizeLeft(); });
    // The size is applied before the focus moves on, so the price is already that of the chosen
    // size when the extras or the quantity come up.
    m_events->onEnter(ui->sizeBox, [this] {
        sizeLeft();
        if (m_item && !m_item->extras.empty())
            openExtras();
        else
            ui->quantityEdit->setFocus(Qt::TabFocusReason);
    });
    // Enter on the quantity finishes the item when the price is fixed; with an open price field it
    // goes there first, and Enter on the price then confirms.
    m_events->onEnter(ui->quantityEdit, [this] {
        if (ui->priceEdit->isEnabled())
            ui->priceEdit->setFocus(Qt::TabFocusReason);
        else
            confirmItem();
    });
    m_events->onEnter(ui->priceEdit, [this] { confirmItem(); });
    m_events->onEnter(ui->extrasGrid, [this] {
        (ui->priceEdit->isEnabled() ? ui->priceEdit : ui->quantityEdit)->setFocus(Qt::TabFocusReason);
    });
    // Enter with text adds an extra and stays for the next one; Enter on the empty field means
    // there are no more and goes to the quantity.
    m_events->onEnter(ui->extraEdit, [this] {
        if (!TrimText(ui->extraEdit->text()).isEmpty())
            addExtra();
        else
            ui->quantityEdit->setFocus(Qt::TabFocusReason);
    });
    m_events->onLeave(ui->amount1Edit, [this] { amountLeft(0); });
    m_events->onLeave(ui->amount2Edit, [this] { amountLeft(1); });
    m_events->onLeave(ui->amount3Edit, [this] { amountLeft(2); });
    // The change is brought up to date before confirming. The focus goes back to the code only
    // when the payments were accepted, so a refusal leaves the user where the amounts can be
    // corrected.
    m_events->onEnter(ui->amount3Edit, [this] {
        amountLeft(2);
        if (confirmPayments())
            ui->codeEdit->setFocus(Qt::TabFocusReason);
    });
    setWindowState(Qt::WindowMaximized);
}

TFormCadPedDeli::~TFormCadPedDeli() = default;

// Maps a Field value to its line edit. The pointer belongs to the form and must not be deleted by
// the caller; a value that no case names gives nullptr.
QLineEdit* TFormCadPedDeli::field(Field f) const
{
    switch (f) {
    case Field::Phone: return ui->phoneEdit;
    case Field::Ddd: return ui->dddEdit;
    case Field::Name: return ui->nameEdit;
    case Field::Address: return ui->addressEdit;
    case Field::District: return ui->districtEdit;
    case Field::Cep: return ui->cepEdit;
    case Field::City: return ui->cityEdit;
    case Field::State: return ui->stateEdit;
    case Field::Reference: return ui->referenceEdit;
    case Field::Observation: return ui->obsEdit;
    case Field::Code: return ui->codeEdit;
    case Field::Product: return ui->productEdit;
    case Field::Quantity: return ui->quantityEdit;
    case Field::Price: return ui->priceEdit;
    case Field::Extra: return ui->extraEdit;
    case Field::Amount1: return ui->amount1Edit;
    case Field::Amount2: return ui->amount2Edit;
    case Field::Amount3: return ui->amount3Edit;
    }
    return nullptr;
}
QComboBox* TFormCadPedDeli::deliveryManBox() const { return ui->manBox; }
QComboBox* TFormCadPedDeli::areaBox() const { return ui->areaBox; }
QComboBox* TFormCadPedDeli::sizeBox() const { return ui->sizeBox; }
// Takes 0, 1 or 2; any other number falls through to the third box, so loops over the payment
// slots must stay within 0 to 2.
QComboBox* TFormCadPedDeli::methodBox(int k) const
{
    return k == 0 ? ui->method1Box : k == 1 ? ui->method2Box : ui->method3Box;
}
QTableWidget* TFormCadPedDeli::itemGrid() const { return ui->itemGrid; }
QTableWidget* TFormCadPedDeli::extrasGrid() const { return ui->extrasGrid; }
QCheckBox* TFormCadPedDeli::cashierPrinterBox() const { return ui->cashierPrinterBox; }
QWidget* TFormCadPedDeli::extrasPanel() const { return ui->extrasPanel; }
QWidget* TFormCadPedDeli::paymentPanel() const { return ui->paymentPanel; }
// Finds a label by its object name in the form. An unknown name, or one that belongs to a widget
// other than a label, gives an empty text.
QString TFormCadPedDeli::labelText(const char* name) const
{
    const QLabel* l = findChild<QLabel*>(QString::fromLatin1(name));
    return l ? l->text() : QString();
}

void TFormCadPedDeli::say(const QString& text) { ShowMessageWindow(attention, text, S("1")); }

// Runs a step and turns its exceptions into messages. The result is true when the step did not go
// through, so callers write "if (refusedOrFailed(...)) return". A refusal is shown as a notice,
// database and other errors in the error box. The general handler has to stay last, since the
// first one that matches takes the exception.
bool TFormCadPedDeli::refusedOrFailed(const std::function<void()>& work)
{
    try {
        work();
        return false;
    } catch (const DeliveryRefused& e) {
        say(e.message());
    } catch (const DbError& e) {
        dialogs().errorBox(e.isCharacterSetError() ? characterSetMessage() : e.message());
    } catch (const std::exception& e) {
        dialogs().errorBox(QString::fromUtf8(e.what()));
    }
    return true;
}

// ---- the order ----------------------------------------------------------------------------

void TFormCadPedDeli::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The flag is cleared on every show, while m_started lets the order be loaded on the first one
    // only, so hiding and showing the window does not overwrite what was typed.
    m_closing = false;
    if (!m_started) {
        m_started = true;
        whenOnScreen(this, [this] { windowShown(); });   // a refusal it says stands above the order
    }
}

// Loads the lists before the order, because showOrder() selects the delivery man and the area by
// looking their codes up in the filled boxes.
void TFormCadPedDeli::windowShown()
{
    ui->priceEdit->setEnabled((m_salesOptions & 4) != 0);
    loadLists();
    const bool failed = refusedOrFailed([&] {
        // An id of 0 or less asks for a new order. The id created is kept in m_orderId, which the
        // saves, the items and the tickets use from here on.
        if (m_orderId <= 0)
            m_orderId = m_orders.create();
        const std::optional<SingleOrderRow> order = m_orders.read(m_orderId);
        if (!order)
            throw DeliveryRefused(desk::orderGone);
        m_order = *order;
    });
    if (failed) {
        // Set before the close is queued, so that the phone field losing focus does not start
        // phoneLeft(). The close waits for the event loop, letting the showing of the window
        // finish first, and goes through done() because there is no order for reject() to save.
        m_closing = true;
        QTimer::singleShot(0, this, [this] { done(QDialog::Rejected); });
        return;
    }
    showOrder();
    ui->phoneEdit->setFocus(Qt::OtherFocusReason);
}

// Fills the boxes with a text for the user and the code as item data; other methods read only the
// data, so the texts can change freely.
void TFormCadPedDeli::loadLists()
{
    registers::attempt([this] {
        m_men = DeliveryMen(m_logon).list(DeliveryMen::Order::ByName);
        m_areas = DeliveryAreas(m_logon).list();
    });
    // The chosen codes are remembered before clear() drops them. When one is no longer in the
    // list, findData() gives -1, which max() turns into 0, the blank entry that carries code 0.
    const QVariant man = ui->manBox->currentData(), area = ui->areaBox->currentData();
    ui->manBox->clear();
    ui->manBox->addItem(QString(), qlonglong(0));
    for (const DeliveryMan& m : m_men)
        ui->manBox->addItem(TrimText(m.nome), qlonglong(m.codigo));
    ui->manBox->setCurrentIndex(std::max(0, ui->manBox->findData(man)));
    ui->areaBox->clear();
    ui->areaBox->addItem(QString(), qlonglong(0));
    for (const DeliveryArea& a : m_areas)
        ui->areaBox->addItem(TrimText(a.bairro) + S("  R$ ") + delivery::amountText(a.taxa), qlonglong(a.id));
    ui->areaBox->setCurrentIndex(std::max(0, ui->areaBox->findData(area)));
    loadMethods();
}

// Unlike the boxes for men and areas, these get no blank entry. A method code that is not in the
// list therefore shows as no selection, index -1, which confirmPayments() relies on.
void TFormCadPedDeli::loadMethods()
{
    registers::attempt([this] { m_methods = PaymentMethodStore(m_logon).list(); });
    for (int k = 0; k < 3; ++k) {
        QComboBox* box = methodBox(k);
        box->clear();
        for (const PaymentMethod& m : m_methods)
            box->addItem(TrimText(m.nome), m.cd);
    }
}

void TFormCadPedDeli::showOrder()
{
    ui->orderNumberLabel->setText(QString::number(m_orderId));
    ui->statusLabel->setText(m_order.status);
    ui->phoneEdit->setText(m_order.phone);
    ui->obsEdit->setText(m_order.obs);
    ui->manBox->setCurrentIndex(std::max(0, ui->manBox->findData(qlonglong(m_order.deliveryMan))));
    ui->areaBox->setCurrentIndex(std::max(0, ui->areaBox->findData(qlonglong(m_order.area))));
    // The order's phone doubles as the customer's code. Only when it reads as a whole number and
    // that customer exists are the customer fields filled and m_customerCode set.
    if (!m_order.phone.isEmpty()) {
        const std::optional<qint64> phone = readWhole(m_order.phone);
        registers::attempt([&] {
            if (phone)
                if (const std::optional<DeliveryCustomerData> c = DeliveryCustomers(m_logon).read(*phone))
                    showCustomer(*c);
        });
    }
    // Without a loaded customer the name stored in the order row is all there is to show; with
    // one, the customer's own name is already in the field and must not be replaced.
    if (m_customerCode == 0)
        ui->nameEdit->setText(TrimText(m_order.name));
    // Comes last because the total needs the area selected above.
    recompute();
}

// Makes this the window's customer: once m_customerCode is not 0, saveScreen() writes the fields
// back to this customer and header() includes the phone. Calling it replaces whatever was typed in
// these fields.
void TFormCadPedDeli::showCustomer(const DeliveryCustomerData& c)
{
    m_customerCode = c.codigo;
    ui->dddEdit->setText(c.ddd ? QString::number(*c.ddd) : QString());
    ui->nameEdit->setText(TrimText(c.nome));
    ui->addressEdit->setText(TrimText(c.endereco));
    ui->districtEdit->setText(TrimText(c.bairro));
    ui->cityEdit->setText(TrimText(c.cidade));
    ui->stateEdit->setText(TrimText(c.estado));
    ui->cepEdit->setText(TrimText(c.cep));
    ui->referenceEdit->setText(TrimText(c.ref));
}

// Looks the fee up by the chosen area's id in m_areas instead of reading it out of the entry's
// text. The blank entry has id 0; an id that is not in the list costs 0.
Decimal TFormCadPedDeli::areaFee() const
{
    const qint64 area = ui->areaBox->currentData().toLongLong();
    for (const DeliveryArea& a : m_areas)
        if (a.id == area)
            return a.taxa;
    return Decimal();
}

QString TFormCadPedDeli::deliveryManName() const { return ui->manBox->currentText(); }

SingleOrderHeader TFormCadPedDeli::header() const
{
    SingleOrderHeader h;
    // The phone goes into the header only when a customer was loaded for it. A number that was
    // typed but not yet taken by phoneLeft() is left out.
    h.phone = m_customerCode ? TrimText(ui->phoneEdit->text()) : QString();
    h.name = TrimText(ui->nameEdit->text());
    h.obs = TrimText(ui->obsEdit->text());
    h.deliveryMan = ui->manBox->currentData().toLongLong();
    h.area = ui->areaBox->currentData().toLongLong();
    return h;
}

// The screen's customer and header written back. A value the database refuses is
// said, the field keeps it, and the caller stops.
bool TFormCadPedDeli::saveScreen()
{
    DeliveryCustomerData c;
    if (m_customerCode) {
        c.codigo = m_customerCode;
        const QString ddd = TrimText(ui->dddEdit->text());
        if (!ddd.isEmpty()) {
            const std::optional<qint64> n = readWhole(ddd);
            // Accepts 0 to 999 in plain digits. The sign is tested on the text because "+11" or
            // "-0" could read as a number within the range. A blank field skips the check and
            // leaves c.ddd without a value.
            if (!n || *n < 0 || *n > 999 || ddd.startsWith(u'-') || ddd.startsWith(u'+')) {
                say(single::badDdd);
                ui->dddEdit->setFocus();
                return false;
            }
            c.ddd = int(*n);
        }
        c.nome = TrimText(ui->nameEdit->text());
        c.endereco = TrimText(ui->addressEdit->text());
        c.bairro = TrimText(ui->districtEdit->text());
        c.cidade = TrimText(ui->cityEdit->text());
        c.estado = TrimText(ui->stateEdit->text());
        c.cep = TrimText(ui->cepEdit->text());
        c.ref = TrimText(ui->referenceEdit->text());
    }
    const SingleOrderHeader h = header();
    // The total written with the header is items plus fee, for example 42,00 and 5,00 give 47,00.
    // It relies on m_items, so a change to the items must be followed by recompute() before the
    // next save.
    const Decimal total = SingleOrders::itemsTotal(m_items) + areaFee();
    return !refusedOrFailed([&] {
        // Customer and header are written within one action, as they come from the same screen.
        // The customer part is skipped while no customer is loaded.
        m_logon.action([&] {
            if (m_customerCode)
                m_orders.saveCustomer(c);
            m_orders.saveHeader(m_orderId, h, total);
        });
    });
}

// Reads the order again and redraws grid, payments and totals from it. Call it after anything that
// changes items, payments or area. It leaves the entry fields alone, so text not yet saved
// survives it.
void TFormCadPedDeli::recompute()
{
    registers::attempt([&] {
        m_items = m_orders.items(m_orderId);
        if (const std::optional<SingleOrderRow> o = m_orders.read(m_orderId)) {
            m_order = *o;
            ui->statusLabel->setText(m_order.status);
        }
    });
    // Grid rows follow m_items one to one; deleteItem() uses the row number as the index, so the
    // grid must not be sorted or filtered by itself.
    ui->itemGrid->setRowCount(int(m_items.size()));
    for (int i = 0; i < int(m_items.size()); ++i) {
        const SingleOrderItem& it = m_items[size_t(i)];
        ui->itemGrid->setItem(i, 0, cell(it.code));
        ui->itemGrid->setItem(i, 1, cell(it.name));
        ui->itemGrid->setItem(i, 2, cell(FormatFloat(u"0.###", it.quantity), true));
        ui->itemGrid->setItem(i, 3, cell(delivery::amountText(it.price), true));
        ui->itemGrid->setItem(i, 4, cell(delivery::amountText(it.total()), true));
    }
    grids::fitColumns(*ui->itemGrid, 1);
    QString text = single::totalCaption;
    for (int k = 0; k < 3; ++k) {
        // A payment slot counts only with an amount above 0, whatever method code it holds. A
        // method no longer in the list is shown with an empty name, but its amount still appears.
        if (!(m_order.received[size_t(k)] > Decimal()))
            continue;
        QString name;
        for (const PaymentMethod& m : m_methods)
            if (m.cd == m_order.methods[size_t(k)])
                name = TrimText(m.nome);
        text += QLatin1Char('\n') + S("  ") + name + S("  ") + delivery::amountText(m_order.received[size_t(k)]);
    }
    ui->paymentsLabel->setText(text);
    ui->totalLabel->setText(delivery::amountText(SingleOrders::itemsTotal(m_items) + areaFee()));
}

// ---- the customer -------------------------------------------------------------------------

void TFormCadPedDeli::phoneLeft()
{
    if (m_closing)
        return;
    const QString typed = TrimText(ui->phoneEdit->text());
    // Leaving the phone blank is the way out of the order: it closes the window through leave(),
    // which saves first.
    if (typed.isEmpty()) {
        leave();
        return;
    }
    const std::optional<QString> phone = SingleOrders::phoneText(typed);
    if (!phone) {
        say(desk::badPhone);
        ui->phoneEdit->clear();
        ui->phoneEdit->setFocus();
        return;
    }
    ui->phoneEdit->setText(*phone);
    const qint64 code = phone->toLongLong();
    // The same customer is not loaded again, because showCustomer() would overwrite corrections
    // typed in the name or address and not yet saved.
    if (code == m_customerCode)
        return;
    refusedOrFailed([&] {
        // The customer is shown first because header() reads m_customerCode and the name field,
        // both of which showCustomer() sets. The other way round, the order would be saved with
        // the previous customer.
        showCustomer(m_orders.customer(code));
        m_orders.saveHeader(m_orderId, header(), SingleOrders::itemsTotal(m_items) + areaFee());
    });
}

void TFormCadPedDeli::searchCustomer()
{
    const QString code = TrimText(chooseCustomer(m_logon));
    // The chosen code is only placed in the phone field; the customer is loaded when that field is
    // left. A cancelled search keeps the number that was there.
    if (!code.isEmpty())
        ui->phoneEdit->setText(code);
    ui->phoneEdit->setFocus();
}

// ---- the item -----------------------------------------------------------------------------

void TFormCadPedDeli::clearItem()
{
    // The item goes first, since showExtras() draws the extras of m_item and empties the grid only
    // when there is none. Code and quantity are not touched here; confirmItem() clears them
    // itself.
    m_item.reset();
    ui->productEdit->clear();
    ui->priceEdit->clear();
    ui->sizeCaption->hide();
    ui->sizeBox->hide();
    ui->extrasPanel->hide();
    showExtras();
}

void TFormCadPedDeli::codeEntered()
{
    ctx::lookup().ProductLookupCode.clear();
    ui->extrasPanel->hide();
}

void TFormCadPedDeli::searchProduct()
{
    const QString chosen = TrimText(chooseProduct(m_logon));
    if (chosen.isEmpty() || chosen == QLatin1String("0"))
        return;
    // Setting the text does not load the product. The focus goes to the code field so that leaving
    // it runs codeLeft(), the one place where m_item is filled.
    ui->codeEdit->setText(chosen);
    ui->codeEdit->setFocus();
}

// Turns the code field into m_item. The text can be a zero, which opens the product lookup, a
// scale's price label, a single "/", which opens the fractions window, a list of flavours starting
// with "/", or a plain product code. The tests run in that order, and the earlier ones may replace
// the code that the later ones look at.
void TFormCadPedDeli::codeLeft()
{
    QString code = TrimText(ui->codeEdit->text());
    // Without this test, passing through the field again would load the item afresh and lose the
    // ticked extras, the chosen size and a typed price.
    if (m_item && code == m_item->code)
        return;   // already loaded
    clearItem();
    if (code.isEmpty())
        return;
    QString description;   // the fractions window's
    bool label = false;
    const bool failed = refusedOrFailed([&] {
        if (DeliveryItemEntry::normaliseCode(code) == QLatin1String("000000")) {
            // a typed 0: the product lookup
            const QString chosen = TrimText(chooseProduct(m_logon));
            code = chosen == QLatin1String("0") ? QString() : DeliveryItemEntry::normaliseCode(chosen);
            ui->codeEdit->setText(code);
            // Nothing chosen is not an error: the step returns normally with m_item empty, and the
            // test after the lambda sends the focus back to the code.
            if (code.isEmpty())
                return;
        }
        if (const std::optional<PriceLabel> price = parsePriceLabel(code)) {
            // a scale's label: the product at its price, the weight the label's amount buys
            const DeliveryItemEntry::Loaded l = m_entry.load(price->code);
            // A product whose code starts with "*" is refused for a label, just like one that is
            // not found.
            if (!l.item || l.item->code.startsWith(u'*'))
                throw DeliveryRefused(items::productNotFound);
            m_item = l.item;
            m_item->name = m_item->name.left(30);
            // A weighed product is sold without extras or sizes, so what the product brought along
            // is dropped.
            m_item->extras.clear();
            m_item->sized.reset();
            // With a product price of 25,00 and a label of 12,50 the quantity is 0,5 at 25,00.
            // With no weight to be had, the item becomes quantity 1 at a price of 12,50, so the
            // label's amount is charged either way.
            const std::optional<Decimal> weight = priceLabelQuantity(price->amount, m_item->price);
            if (!weight)   // no price to weigh by: the label's amount, once
                m_item->price = price->amount;
            ui->quantityEdit->setText(weight ? scaleQuantityText(*weight) : S("1"));
            ui->codeEdit->setText(price->code);
            // Remembered outside the lambda, because the focus choice below differs for labels.
            // The return skips the common ending, which would set the quantity back to 1.
            label = true;
            return;
        }
        if (code == QLatin1String("/")) {
            const FractionsChoice chosen = chooseFractions(m_logon);
            code = DeliveryItemEntry::normaliseCode(chosen.code);   // a flavour list stays as it is
            description = chosen.description;
            ui->codeEdit->setText(code);
            if (code.isEmpty())
                return;
        }
        // Also reached straight from the fractions window, whose result was put into code above. A
        // code from there that does not start with "/" goes on as a plain product.
        if (code.startsWith(u'/')) {
            const DeliveryItemEntry::Loaded l = m_entry.flavours(code, ui->sizeBox->currentText());
            m_item = withMessagesShown(l);
            if (!description.isEmpty())
                m_item->name = description;
            // the extras of the first flavour: its group's complements, its accompaniments
            const QStringList flavours = flavourCodesOf(code);
            // A first entry starting with "*" is not looked up, and one that does not load is
            // passed over; in both cases the extras stay as flavours() returned them.
            if (!flavours.isEmpty() && !flavours.front().startsWith(u'*'))
                if (const DeliveryItemEntry::Loaded first = m_entry.load(flavours.front()); first.item)
                    m_item->extras = first.item->extras;
            if (l.showSizes) {
                ui->sizeCaption->show();
                ui->sizeBox->show();
            }
        } else {
            code = DeliveryItemEntry::normaliseCode(code);
            ui->codeEdit->setText(code);
            const DeliveryItemEntry::Loaded l = m_entry.load(code);
            if (!l.item)
                throw DeliveryRefused(items::productNotFound);
            m_item = l.item;
            if (l.showSizes) {
                ui->sizeCaption->show();
                ui->sizeBox->show();
            }
        }
        for (ItemExtra& e : m_item->extras)
            e.ticked = false;   // offered, not chosen until ticked off
        ui->quantityEdit->setText(S("1"));
    });
    // Failure and an empty choice end alike: no item and the focus back on the code. The reset
    // matters because m_item may already have been set when a later step threw.
    if (failed || !m_item) {
        m_item.reset();
        ui->codeEdit->setFocus();
        return;
    }
    // The item takes the code exactly as the field now shows it, so that the "already loaded" test
    // above recognises it next time.
    m_item->code = TrimText(ui->codeEdit->text());
    ui->productEdit->setText(m_item->name);
    ui->priceEdit->setText(delivery::amountText(m_item->price));
    showExtras();
    // The focus goes to the first thing still open: the quantity for a label, then the size, then
    // the extras, else the quantity. Extras of an item with sizes wait until Enter is pressed on
    // the size.
    if (label) {
        ui->quantityEdit->setFocus();
    } else if (ui->sizeBox->isVisible()) {
        if (ui->sizeBox->count())
            ui->sizeBox->setCurrentIndex(0);
        ui->sizeBox->setFocus();
    } else if (!m_item->extras.empty()) {
        openExtras();
    } else {
        ui->quantityEdit->setFocus();
    }
}

void TFormCadPedDeli::sizeLeft()
{
    // Does nothing without an item or with the size box hidden, so it can be called on any focus
    // change. Otherwise the chosen size sets the item's price and the price field is rewritten
    // from it.
    if (!m_item || !ui->sizeBox->isVisible())
        return;
    registers::attempt([&] { m_entry.chooseSize(*m_item, ui->sizeBox->currentText()); });
    ui->priceEdit->setText(delivery::amountText(m_item->price));
}

void TFormCadPedDeli::showExtras()
{
    const std::vector<ItemExtra> none;
    const std::vector<ItemExtra>& extras = m_item ? m_item->extras : none;
    ui->extrasGrid->setRowCount(int(extras.size()));
    for (int i = 0; i < int(extras.size()); ++i) {
        // "X": offered and not chosen; an empty tick: chosen
        auto* tick = cell(extras[size_t(i)].ticked ? QString() : S("X"));
        tick->setTextAlignment(Qt::AlignCenter);
        ui->extrasGrid->setItem(i, 0, tick);
        ui->extrasGrid->setItem(i, 1, cell(extras[size_t(i)].produto));
    }
}

// The grid is filled before the panel appears, and the focus moves inside it, because
// panelFocusChanged() hides the panel as soon as another field of this window has the focus.
void TFormCadPedDeli::openExtras()
{
    showExtras();
    ui->extrasPanel->move(234, 304);
    ui->extrasPanel->show();
    ui->extrasPanel->raise();
    ui->extrasGrid->setFocus();
}

void TFormCadPedDeli::toggleExtra(int row)
{
    // The grid row is the index into the item's extras. When the item refuses the row nothing is
    // redrawn.
    if (!m_item || !m_item->toggleExtra(row))
        return;
    showExtras();
    ui->extrasGrid->setCurrentCell(row, 1);
}

void TFormCadPedDeli::addExtra()
{
    if (!m_item || !m_item->addTypedExtra(ui->extraEdit->text(), true))   // typed: chosen
        return;
    ui->extraEdit->clear();
    showExtras();
}

void TFormCadPedDeli::extrasDone()
{
    ui->extrasPanel->hide();
    (ui->quantityEdit->isEnabled() ? ui->quantityEdit : ui->codeEdit)->setFocus();
}

// Adds the loaded item to the order and returns true only when it was written. The checks come one
// after another, and most failures put the focus on the field to correct; the fields are cleared
// only after the write, so nothing has to be typed again.
bool TFormCadPedDeli::confirmItem()
{
    if (!saveScreen())
        return false;
    int shift = 0;
    // Two different stops: an error while reading the shift has already been reported by
    // refusedOrFailed(), whereas a shift number of 0 means the cash is closed and is said here.
    if (refusedOrFailed([&] { shift = CashShift(m_logon).openNumber(); }))
        return false;
    if (shift == 0) {
        say(single::cashClosed);
        return false;
    }
    recompute();
    if (TrimText(ui->codeEdit->text()).isEmpty()) {
        ui->codeEdit->setFocus();
        return false;
    }
    if (!m_item)
        codeLeft();   // a code typed and not left yet
    if (!m_item)
        return false;
    if (TrimText(ui->productEdit->text()).isEmpty()) {
        say(single::informProduct);
        ui->productEdit->setFocus();
        return false;
    }
    SingleOrderNewItem item;
    item.code = m_item->code;
    item.name = TrimText(ui->productEdit->text());
    if (ui->sizeBox->isVisible()) {
        sizeLeft();
        // The size goes in front of the product name without its first two characters and with at
        // most 15 of the rest: a size text "1-GRANDE" and a product "PIZZA" give "GRANDE  PIZZA".
        item.name = TrimText(ui->sizeBox->currentText().mid(2, 15)) + S("  ") + item.name;
    }
    const std::optional<Decimal> quantity = delivery::readAmount(ui->quantityEdit->text());
    // The quantity must be above 0 and at most 99999; 0,5 passes, while 0 and 100000 are refused.
    if (!quantity || *quantity <= Decimal() || *quantity > Decimal(99999)) {
        say(items::noQuantity);
        ui->quantityEdit->setFocus();
        return false;
    }
    item.quantity = *quantity;
    item.price = m_item->price;
    if (ui->priceEdit->isEnabled()) {
        const std::optional<Decimal> price = amountOf(ui->priceEdit->text());
        // amountOf() reads blank as 0, so blank is tested separately: a typed 0 is a valid price,
        // an empty field is not.
        if (!price || TrimText(ui->priceEdit->text()).isEmpty()) {
            say(single::badPrice);
            ui->priceEdit->setFocus();
            return false;
        }
        item.price = *price;
    }
    item.extras = m_item->extras;
    if (refusedOrFailed([&] { m_orders.addItem(m_orderId, header(), item, areaFee()); }))
        return false;
    ui->codeEdit->clear();
    ui->quantityEdit->clear();
    ui->extraEdit->clear();
    // Dropping m_item lets the same code be entered again; otherwise codeLeft() would take it as
    // already loaded.
    clearItem();
    recompute();
    ui->codeEdit->setFocus();
    return true;
}

void TFormCadPedDeli::deleteItem()
{
    if ((m_itemOptions & 256) == 0) {
        // The rights are shared state, so they are set to 0 before asking. A cancelled supervisor
        // window then leaves no bit 128 behind from an earlier approval.
        ctx::op().CurrentRights = 0;
        askSupervisor(m_logon);
        if ((ctx::op().CurrentRights & 128) == 0) {
            say(single::denied);
            return;
        }
    }
    // Only the answer "S" goes on; anything else keeps the item.
    if (ShowMessageWindow(attention, askDelete, S("2")) != QLatin1String("S"))
        return;
    const int row = ui->itemGrid->currentRow();
    // The current row is -1 when nothing is selected. The item is deleted by its id, taken from
    // m_items at the same position as the grid row.
    if (row >= 0 && row < int(m_items.size()))
        refusedOrFailed([&] { m_orders.deleteItem(m_orderId, m_items[size_t(row)].id); });
    recompute();
}

// ---- the payments -------------------------------------------------------------------------

void TFormCadPedDeli::openPayments()
{
    loadMethods();
    recompute();
    std::array<Decimal, 3> amounts = m_order.received;
    // An order without payments is offered as paid in full by the first method. Once one of the
    // three amounts is not 0, the stored amounts are shown as they are.
    if (amounts[0].isZero() && amounts[1].isZero() && amounts[2].isZero())
        amounts[0] = SingleOrders::itemsTotal(m_items) + areaFee();
    QLineEdit* fields[] = {ui->amount1Edit, ui->amount2Edit, ui->amount3Edit};
    for (int k = 0; k < 3; ++k) {
        methodBox(k)->setCurrentIndex(methodBox(k)->findData(m_order.methods[size_t(k)]));
        fields[k]->setText(delivery::amountText(amounts[size_t(k)]));
    }
    showChange(amounts);
    ui->paymentPanel->move(524, 261);
    ui->paymentPanel->show();
    ui->paymentPanel->raise();
    ui->method1Box->setFocus();
}

// Reads all three amounts or none: one unreadable or negative field makes the whole result
// nullopt, while blank fields count as 0.
std::optional<std::array<Decimal, 3>> TFormCadPedDeli::typedAmounts()
{
    std::array<Decimal, 3> a;
    QLineEdit* fields[] = {ui->amount1Edit, ui->amount2Edit, ui->amount3Edit};
    for (int k = 0; k < 3; ++k) {
        const std::optional<Decimal> v = amountOf(fields[k]->text());
        if (!v)
            return std::nullopt;
        a[size_t(k)] = *v;
    }
    return a;
}

// With a total of 47,00, receiving 50,00 shows 3,00 as change and 40,00 shows 7,00 as missing. An
// exact payment counts as change of 0,00, so the number shown is not negative.
void TFormCadPedDeli::showChange(const std::array<Decimal, 3>& a)
{
    const Decimal received = a[0] + a[1] + a[2];
    const Decimal total = SingleOrders::itemsTotal(m_items) + areaFee();
    const bool change = received >= total;
    ui->changeCaption->setText(change ? single::change : single::missing);
    ui->changeLabel->setText(delivery::amountText(change ? received - total : total - received));
}

void TFormCadPedDeli::amountLeft(int k)
{
    QLineEdit* fields[] = {ui->amount1Edit, ui->amount2Edit, ui->amount3Edit};
    // Only the first amount moves another field, and a blank first amount leaves the second as it
    // was. With a total of 47,00, 30,00 in the first and nothing in the third, the second becomes
    // 17,00.
    if (k == 0 && !TrimText(fields[0]->text()).isEmpty()) {
        // what the first amount leaves of the total goes to the second, nothing when it leaves nothing
        const Decimal total = SingleOrders::itemsTotal(m_items) + areaFee();
        const Decimal third = amountOf(fields[2]->text()).value_or(Decimal());
        fields[1]->setText(delivery::amountText(SingleOrders::secondAmount(total, amountOf(fields[0]->text()), third)));
    }
    // While a field cannot be read the change keeps its last value without a message;
    // confirmPayments() is where it is refused.
    if (const std::optional<std::array<Decimal, 3>> a = typedAmounts())
        showChange(*a);
}

bool TFormCadPedDeli::confirmPayments()
{
    const std::optional<std::array<Decimal, 3>> amounts = typedAmounts();
    if (!amounts) {
        say(panel::invalidAmount);
        return false;
    }
    std::array<int, 3> methods{};
    // No selection means the stored method is not in the list any more. Its code is kept, so
    // confirming the amounts does not replace it with another method.
    for (int k = 0; k < 3; ++k)
        methods[size_t(k)] = methodBox(k)->currentIndex() < 0 ? m_order.methods[size_t(k)]
                                                               : methodBox(k)->currentData().toInt();
    if (!saveScreen())
        return false;
    ui->paymentPanel->hide();
    if (refusedOrFailed([&] { m_orders.setPayments(m_orderId, *amounts, methods); }))
        return false;
    recompute();
    return true;
}

void TFormCadPedDeli::panelFocusChanged(QWidget* now)
{
    // The focus is null when the application loses it, and another window has it while a message
    // or lookup is open; hiding the panels then would take them away from the user in the middle
    // of an entry.
    if (!now || now->window() != this)
        return;   // another window: the panels stay
    if (ui->extrasPanel->isVisible() && !inside(now, ui->extrasPanel))
        ui->extrasPanel->hide();
    if (ui->paymentPanel->isVisible() && !inside(now, ui->paymentPanel))
        ui->paymentPanel->hide();
}

// ---- tickets and closing ------------------------------------------------------------------

void TFormCadPedDeli::kitchenTicket()
{
    // The printout is given the order's id, so the screen is saved first; otherwise the ticket
    // could lack a name or note just typed. A refused save prints nothing.
    if (!saveScreen())
        return;
    refusedOrFailed([&] {
        SingleOrderPrintouts(m_logon).kitchenTicket(m_orderId, ui->cashierPrinterBox->isChecked(), deliveryManName());
    });
    // Runs after a failed print too, so the status shown is the one the order row now has.
    recompute();
}

void TFormCadPedDeli::deliveryTicket()
{
    if (!saveScreen())
        return;
    refusedOrFailed([&] { SingleOrderPrintouts(m_logon).deliveryTicket(m_orderId, deliveryManName()); });
    recompute();
}

// Saves, closes and only then prints, with separate error handling for closing and printing. A
// failed close keeps the window open; after a successful one the window is accepted whatever the
// printer does.
bool TFormCadPedDeli::closeOrder()
{
    if (!saveScreen())
        return false;
    SingleClosingResult closed;
    if (refusedOrFailed([&] { closed = SingleOrderClosing(m_logon).close(m_orderId, deliveryManName()); }))
        return false;
    // The sale is written; a receipt that does not print is said, and the sale stays.
    refusedOrFailed([&] { SingleOrderClosing::printReceipt(closed); });
    // Marks the window as closing before done(), which does not pass through reject(), so the
    // order just closed is not saved again.
    m_closing = true;
    done(QDialog::Accepted);
    return true;
}

void TFormCadPedDeli::leave() { reject(); }

// The leave button, a blank phone and the window's close button all end here, the last because
// QDialog calls reject() when it is closed. Returning without calling the base method keeps the
// window open.
void TFormCadPedDeli::reject()
{
    if (!m_closing) {
        // The items are read again first, so that the total saved on the way out matches what the
        // order holds.
        recompute();
        if (!saveScreen())
            return;   // what the database refused stays on the screen
    }
    m_closing = true;
    QDialog::reject();
}

void TFormCadPedDeli::keyPressEvent(QKeyEvent* event)
{
    // Swallowed here because QDialog would otherwise press its default button on Enter.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return;   // Enter moves between fields, never closes the window
    if (event->key() == Qt::Key_Escape) {
        // Esc closes the panel it is pressed in and never the order: "Sair" leaves it
        if (ui->paymentPanel->isVisible()) {
            // Hiding writes nothing: the typed amounts are dropped, and openPayments() fills the
            // fields from the order again.
            ui->paymentPanel->hide();   // the payments as they were
            ui->codeEdit->setFocus(Qt::OtherFocusReason);
        } else if (ui->extrasPanel->isVisible()) {
            extrasDone();   // the extras as ticked so far
        }
        // Esc ends here even with no panel open, because the base class would answer it with
        // reject() and leave the order.
        return;
    }
    QDialog::keyPressEvent(event);
}
