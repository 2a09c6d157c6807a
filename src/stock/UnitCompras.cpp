/*
 * Runs the purchase order window around one current order, m_order, where 0 means that none is
 * shown. showOrder loads the header and then calls refreshItems, which fills m_items, the list and
 * the totals; creating, picking and deleting an order lead there. Header edits stay in the fields
 * until confirmHeader stores them, and m_guard tracks whether such edits are pending. Items are
 * written at once by the item windows or by removeItem, after which refreshItems reads them again.
 * Calls that reach the database through m_orders run inside stock::attempt.
 */
#include "stock/UnitCompras.h"
#include "core/WholeNumber.h"

#include "core/EntryGuard.h"
#include "core/FieldEvents.h"
#include "core/uMensagem.h"
#include "platform/Dialogs.h"
#include "registers/LookupStore.h"
#include "registers/Lookups.h"
#include "registers/PickList.h"
#include "shell/UnSenha.h"
#include "stock/StockFields.h"
#include "stock/StockWindows.h"
#include "stock/UnitAltItens.h"
#include "stock/UnitCompraQui.h"
#include "stock/UnitInsItens.h"
#include "stock/UnitVerPedComp.h"
#include "ui_UnitCompras.h"

namespace T = purchase::text;

TFormCompras::TFormCompras(TLogon& logon, QWidget* parent)
    : QDialog(parent)
    , ui(new ::Ui::TFormCompras)
    , m_logon(logon)
    , m_orders(logon)
{
    ui->setupUi(this);
    // The number comes from the database when an order is created or chosen, so it is shown but
    // cannot be typed.
    ui->numberEdit->setEnabled(false);
    for (QLineEdit* e : {ui->termEdit, ui->observationEdit, ui->supplierEdit})
        upperCaseWhileTyping(e);
    ui->itemList->setColumns({
        {QStringLiteral("CODIGO"), QStringLiteral("CODIGO"), {}},
        {QStringLiteral("Nome"), QStringLiteral("NOME"), {}},
        stock::quantityColumn(QStringLiteral("QUANT"), QStringLiteral("QUANT")),
        stock::moneyColumn(QStringLiteral("CUSTO"), QStringLiteral("CUSTO")),
        stock::moneyColumn(QStringLiteral("IPI"), QStringLiteral("IPI")),
        stock::moneyColumn(QStringLiteral("ICM"), QStringLiteral("ICM")),
        stock::moneyColumn(QStringLiteral("Total"), QStringLiteral("TOTAL")),
    });
    auto* events = new FieldEvents(this);
    events->chain({ui->dateEdit, ui->deliveryEdit, ui->termEdit, ui->supplierEdit, ui->observationEdit, ui->confirmButton});
    events->onLeave(ui->supplierEdit, [this] { supplierLeft(); });
    connect(ui->supplierSearchButton, &QPushButton::clicked, this, &TFormCompras::searchSupplier);
    connect(ui->ordersButton, &QPushButton::clicked, this, &TFormCompras::pickOrder);
    connect(ui->newButton, &QPushButton::clicked, this, &TFormCompras::newOrder);
    connect(ui->deleteButton, &QPushButton::clicked, this, &TFormCompras::deleteOrder);
    // The header typed and not confirmed is the entry Esc, the close box and
    // "&R-Retornar" ask about (the items are written by their own windows).
    m_guard = new EntryGuard(this);
    // Only the header fields that confirmHeader stores are watched. The guard must exist before
    // the showOrder call at the end of this constructor, which marks it clean.
    m_guard->watch({ui->dateEdit, ui->deliveryEdit, ui->termEdit, ui->supplierEdit, ui->observationEdit});
    m_guard->closeWith(ui->returnButton);
    connect(ui->confirmButton, &QPushButton::clicked, this, &TFormCompras::confirmHeader);
    connect(ui->insertButton, &QPushButton::clicked, this, &TFormCompras::insertItem);
    connect(ui->changeButton, &QPushButton::clicked, this, &TFormCompras::changeItem);
    connect(ui->removeItemButton, &QPushButton::clicked, this, &TFormCompras::removeItem);
    connect(ui->printButton, &QPushButton::clicked, this, &TFormCompras::print);
    connect(ui->itemList, &PickList::chosen, this, &TFormCompras::changeItem);

    // If the first number cannot be read, first stays 0 and showOrder(0) still puts the window in
    // a defined state, with no current order.
    qint64 first = 0;
    stock::attempt([&] { first = m_orders.firstNumber(); });
    showOrder(first);
}

TFormCompras::~TFormCompras() = default;

QLineEdit* TFormCompras::field(const QString& role) const
{
    return stock::fieldOf(this, role);
}

PickList* TFormCompras::itemList() const { return ui->itemList; }
QString TFormCompras::supplierName() const { return ui->supplierNameLabel->text(); }

QStringList TFormCompras::totalsShown() const
{
    return {ui->orderTotalLabel->text(), ui->ipiTotalLabel->text(), ui->totalLabel->text()};
}

void TFormCompras::showOrder(qint64 number)
{
    purchase::Order o;
    stock::attempt([&] { o = m_orders.order(number); });
    // A number that finds no order becomes 0, the value on which the item, confirm and print
    // handlers return without doing anything.
    m_order = o.found ? number : 0;
    ui->numberEdit->setText(QString::number(m_order));
    ui->dateEdit->setText(stock::dateText(o.date));
    ui->deliveryEdit->setText(stock::dateText(o.delivery));
    ui->termEdit->setText(o.term);
    ui->supplierEdit->setText(o.supplier);
    ui->observationEdit->setText(o.observation);
    // Cleared before the lookup, so that the previous order's supplier name does not remain when
    // this order has no supplier or the lookup fails.
    ui->supplierNameLabel->clear();
    if (!o.supplier.isEmpty())
        stock::attempt([&] { ui->supplierNameLabel->setText(LookupStore(m_logon).supplierName(o.supplier).value_or(QString())); });
    // Must come after the fields are filled: the values just loaded are not the user's edits and
    // should not raise the question about unconfirmed ones.
    m_guard->markClean();
    refreshItems();
}

void TFormCompras::refreshItems()
{
    // Emptied first, so that a failed read leaves an empty list and not the items of the order
    // shown before.
    m_items.clear();
    if (m_order != 0)
        stock::attempt([&] { m_items = m_orders.items(m_order); });
    std::vector<QVariantList> rows;
    // Rows go in the same order as m_items, because changeItem and removeItem use the list's row
    // index directly as an index into m_items.
    for (const purchase::Item& i : m_items)
        rows.push_back({qlonglong(i.id), i.code, i.name, QVariant::fromValue(i.quantity), QVariant::fromValue(i.cost),
                        QVariant::fromValue(Decimal(i.ipi)), QVariant::fromValue(Decimal(i.icms)),
                        QVariant::fromValue(i.total())});
    stock::showRows(ui->itemList, RowSet({QStringLiteral("ID"), QStringLiteral("CODIGO"), QStringLiteral("NOME"),
                                  QStringLiteral("QUANT"), QStringLiteral("CUSTO"), QStringLiteral("IPI"),
                                  QStringLiteral("ICM"), QStringLiteral("TOTAL")},
                                 std::move(rows)));
    // The totals are worked out from the items in memory, so they agree with the list without
    // another query.
    const purchase::Totals t = purchase::PurchaseOrders::totals(m_items);
    ui->orderTotalLabel->setText(purchase::PurchaseOrders::totalText(t.order));
    ui->ipiTotalLabel->setText(purchase::PurchaseOrders::totalText(t.ipi));
    ui->totalLabel->setText(purchase::PurchaseOrders::totalText(t.total));
}

void TFormCompras::newOrder()
{
    // The pending header is settled first; if the user keeps it, the question about a new order is
    // not asked.
    if (!m_guard->mayDrop() || !stock::ask(T::askNew))
        return;
    qint64 number = 0;
    // When creation fails the window keeps the order it was showing, as showOrder has not run yet.
    if (!stock::attempt([&] { number = m_orders.create(); }))
        return;
    showOrder(number);
    ui->dateEdit->setFocus();
}

bool TFormCompras::confirmHeader()
{
    if (m_order == 0)
        return false;
    // The texts are passed as typed, in the order date, delivery, term, supplier, observation;
    // reading them is left to storeHeader.
    const purchase::TypedHeader h{ui->dateEdit->text(), ui->deliveryEdit->text(), ui->termEdit->text(),
                                  ui->supplierEdit->text(), ui->observationEdit->text()};
    const bool done = stock::attempt([&] { m_orders.storeHeader(m_order, h); }, stock::focusIn(this));
    // Only a stored header counts as clean. After a failure the guard keeps its state, so closing
    // the window still asks about the edits.
    if (done) {
        m_guard->markClean();
        ui->insertButton->setFocus();
    }
    return done;
}

void TFormCompras::supplierLeft()
{
    stock::supplierLeft(m_logon, ui->supplierEdit, ui->supplierNameLabel, false);
}

void TFormCompras::searchSupplier()
{
    stock::searchSupplier(m_logon, ui->supplierEdit, ui->supplierNameLabel, false);
}

void TFormCompras::pickOrder()
{
    // Text that is not a number reads as 0, which is taken as no choice and leaves the window as
    // it is.
    const qint64 number = readInt(choosePurchaseOrder(m_logon)).value_or(0);
    // Another order shown drops the header typed and not confirmed: asked first.
    if (number != 0 && (number == m_order || m_guard->mayDrop()))
        showOrder(number);
}

void TFormCompras::deleteOrder()
{
    if (m_order != 0 && stock::ask(stock::text::askDelete))
        stock::attempt([&] { m_orders.remove(m_order); });
    // The deleted number can no longer be shown, so the window moves to the first order; with no
    // number to read, first stays 0 and no order is current.
    qint64 first = 0;
    stock::attempt([&] { first = m_orders.firstNumber(); });
    showOrder(first);
}

void TFormCompras::insertItem()
{
    if (m_order == 0)
        return;
    TFormInsItens window(m_logon, m_order, this);
    dialogs().exec(window);
    // The window writes its item itself, so the list is read again however it was closed.
    refreshItems();
}

void TFormCompras::changeItem()
{
    const int row = ui->itemList->currentRowIndex();
    // A negative row means that no line is selected; the upper check keeps the index inside
    // m_items.
    if (m_order == 0 || row < 0 || row >= int(m_items.size()))
        return;
    TFormAltItens window(m_logon, m_items[size_t(row)], this);
    dialogs().exec(window);
    refreshItems();
    // refreshItems has filled the list anew, so the changed item's row is selected again.
    ui->itemList->setCurrentRowIndex(row);
}

void TFormCompras::removeItem()
{
    const int row = ui->itemList->currentRowIndex();
    if (m_order == 0 || row < 0 || row >= int(m_items.size()))
        return;
    // The id is taken from m_items before refreshItems replaces that vector.
    if (stock::ask(stock::text::askDelete))
        stock::attempt([&] { m_orders.removeItem(m_items[size_t(row)].id); });
    refreshItems();
}

void TFormCompras::print()
{
    if (m_order == 0)
        return;
    // The header is read from the database again, so edits not yet confirmed are not printed; the
    // lines and totals come from m_items as last loaded.
    purchase::Order order;
    stock::attempt([&] { order = m_orders.order(m_order); });
    const purchase::Totals totals = purchase::PurchaseOrders::totals(m_items);
    stock::attempt([&] {
        const TFormCompraQui sheet(m_logon, order, totals);
        sheet.preview(TFormCompraQui::rowsOf(m_items));
    });
}
