/*
 * Turns DELIVERE and DELIITEM rows into plain structs and writes the desk's changes back through
 * the logon. Both order reads share one select and one row mapper, so a column added to the one
 * has to be read in the other. The deletions and the choices of man and area run inside an action
 * and call holdOrder before their first write. Whatever alters the items or the fee then ends with
 * writeTotal, which reads the database again and so has to come after the other statements.
 */
#include "delivery/DeliveryOrders.h"
#include "db/NewRecord.h"

#include "core/WholeNumber.h"
#include "core/uMensagem.h"
#include "db/UnitLogon.h"
#include "delivery/DeliveryAmount.h"
#include "delivery/DeliveryCustomer.h"
#include "delivery/DeliveryText.h"

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

// The order list with the chosen area and delivery man. The desk's orders are the
// rows with a telephone: the rows of a tab's delivery data have none, and stay for
// the settlement with the delivery man.
const char* kOrderSelect =
    "select d.ID, d.CODIGO, d.FONE, d.CLIENTE, d.DATA, d.HORA, d.VALOR, d.TROCO, d.STATUS, d.PAGAMENTO, "
    "d.MOTOBOY, d.ENTREGA, e.BAIRRO, e.TAXA, m.NOME "
    "from DELIVERE d left join ENTREGA e on d.ENTREGA = e.ID left join DELICAD m on d.MOTOBOY = m.ID ";

// Reads the row the set stands on, so the caller must have had a true next() first. The area and
// delivery man columns come from left joins: an order without them still gives a row, with bairro
// and deliveryMan empty, and the labels and handOver test for exactly that.
DeskOrder orderOf(const RowSet& rs)
{
    DeskOrder o;
    o.id = rs.integer(u"ID");
    o.phone = rs.integer(u"CODIGO");
    o.fone = TrimText(rs.text(u"FONE"));
    o.cliente = TrimText(rs.text(u"CLIENTE"));
    o.data = rs.date(u"DATA");
    o.hora = TrimText(rs.text(u"HORA"));
    o.valor = rs.decimal(u"VALOR");
    o.troco = rs.decimal(u"TROCO");
    o.status = TrimText(rs.text(u"STATUS"));
    o.pagamento = TrimText(rs.text(u"PAGAMENTO"));
    // Read as a decimal and cut to a whole number, so a stored 7.00 gives the id 7.
    o.motoboy = rs.decimal(u"MOTOBOY").truncToInt();
    o.entrega = rs.integer(u"ENTREGA");
    o.bairro = TrimText(rs.text(u"BAIRRO"));
    o.taxa = rs.decimal(u"TAXA");
    o.deliveryMan = TrimText(rs.text(u"NOME"));
    return o;
}

// Another station inserted the same key first (and committed).
bool duplicateKey(const DbError& e) { return e.hasCode(335544665) || e.hasCode(335544349); }

} // namespace

// Goes by the joined name and not by motoboy: an id whose DELICAD row no longer exists also shows
// the prompt to choose.
QString DeskOrder::deliveryManLabel() const
{
    return deliveryMan.isEmpty() ? deliverytext::desk::chooseMan : deliveryMan;
}

QString DeskOrder::areaLabel() const
{
    if (bairro.isEmpty())
        return deliverytext::desk::chooseArea;
    return bairro + S(" R$ ") + delivery::amountText(taxa);
}

std::optional<qint64> DeliveryOrders::readPhone(const QString& typed)
{
    // at most ten digits, above zero, within the INTEGER column
    if (TrimText(typed).size() > 10)
        return std::nullopt;
    return readWhole(typed, WholeRules::code().from(1));
}

std::vector<DeskOrder> DeliveryOrders::orders(Order order)
{
    std::vector<DeskOrder> v;
    // The id settles the order between rows started within the same second, so the list does not
    // shuffle from one reading to the next.
    RowSet rs = m_logon.run(QString::fromUtf8(kOrderSelect) + S("where d.FONE is not null ")
                            + (order == Order::ByTime ? S("order by d.HORA, d.ID") : S("order by d.ID")));
    v.reserve(size_t(rs.size()));
    while (rs.next())
        v.push_back(orderOf(rs));
    return v;
}

// Gives nullopt for a tab's row as well as for a missing one, because the telephone condition is
// the same as in the list.
std::optional<DeskOrder> DeliveryOrders::order(qint64 id)
{
    RowSet rs = m_logon.run(QString::fromUtf8(kOrderSelect) + S("where d.ID = ? and d.FONE is not null"), {id});
    if (!rs.next())
        return std::nullopt;
    return orderOf(rs);
}

std::vector<DeskItem> DeliveryOrders::items(qint64 orderId)
{
    std::vector<DeskItem> v;
    // PEDIDO is compared as text, which is why the order number is passed as a string here and in
    // the other DELIITEM statements, while DELIVERE.ID takes the number itself.
    RowSet rs = m_logon.run(S("select ID, CODIGO, NOME, QUANT, VALOR, OBS, IMPRESSORA from DELIITEM "
                              "where PEDIDO = ? order by IMPRESSORA, ID"), {QString::number(orderId)});
    v.reserve(size_t(rs.size()));
    // The values follow the order in which DeskItem declares its fields. Name and observation are
    // both strings side by side, so swapping them would still compile.
    while (rs.next())
        v.push_back({rs.integer(u"ID"), TrimText(rs.text(u"CODIGO")), rs.text(u"NOME"), rs.text(u"OBS"),
                     TrimText(rs.text(u"IMPRESSORA")), rs.decimal(u"QUANT"), rs.decimal(u"VALOR")});
    return v;
}

// Finds or creates the order first and adds the customer last, all in one action. The name is
// therefore read before a new customer row exists: for an unknown telephone the order starts with
// an empty CLIENTE, which nameNewOrder can fill later.
DeliveryOrders::Started DeliveryOrders::start(qint64 phone, const QDateTime& now)
{
    const QString fone = QString::number(phone);
    return m_logon.action([&] {
        Started s;
        // An older database without the customers' or the orders' unique key: stations
        // adding a customer or starting an order take turns, before any look or row held.
        newrecord::takeTurnWithoutKey(m_logon, S("CLIENTES"), S("CODIGO"));
        newrecord::takeTurnWithoutKey(m_logon, S("DELIVERE"), S("FONE"));
        RowSet customer = m_logon.run(S("select first 1 NOME from CLIENTES where CODIGO = ? order by ID"), {phone});
        const QString name = customer.next() ? customer.text(u"NOME").left(39) : QString();
        // The lock keeps the order found here from being deleted by another station before this
        // action ends.
        RowSet open = m_logon.run(S("select first 1 ID from DELIVERE where FONE = ? with lock"), {fone});
        if (open.next()) {
            s.orderId = open.integer(u"ID");
        } else {
            try {
                RowSet added = m_logon.run(
                    S("insert into DELIVERE (ID, CODIGO, DATA, HORA, CLIENTE, FONE) "
                      "values (GEN_ID(DELIVERE,1), ?, ?, ?, ?, ?) returning ID"),
                    {phone, now.date(), now.time().toString(S("hh:mm:ss")), name, fone});
                added.next();
                s.orderId = added.integer(u"ID");
                s.created = true;
            } catch (const DbError& e) {
                // another station started this telephone's order a moment ago: it is this one
                if (!duplicateKey(e))
                    throw;
                RowSet theirs = m_logon.run(S("select first 1 ID from DELIVERE where FONE = ? with lock"), {fone});
                // Without a row to take over, the bare throw passes on the duplicate-key error of
                // the insert, since there is no order number to return. When the row is found,
                // created stays false, as for an order that was already open.
                if (!theirs.next())
                    throw;
                s.orderId = theirs.integer(u"ID");
            }
        }
        // The telephone's customer as every window adds one: the customer register, the
        // single-screen order or another desk adding it at this moment make one.
        s.newCustomer = DeliveryCustomers(m_logon).addByTelephone(phone);
        return s;
    });
}

void DeliveryOrders::nameNewOrder(qint64 orderId, qint64 phone)
{
    // Picks the lowest customer ID, as start does, so both take the name from the same row when a
    // code occurs twice.
    const QVariant name = m_logon.scalar(S("select first 1 NOME from CLIENTES where CODIGO = ? order by ID"), {phone});
    m_logon.run(S("update DELIVERE set CLIENTE = ? where ID = ?"), {textOf(name).left(39), orderId});
}

// Has to run inside an action, because the row lock lasts only as long as its transaction. Callers
// put it first, so that a refusal leaves their action before any of their own statements has run.
void DeliveryOrders::holdOrder(qint64 orderId)
{
    if (!m_logon.run(S("select ID from DELIVERE where ID = ? with lock"), {orderId}).first())
        throw DeliveryRefused(deliverytext::desk::orderGone);
}

// Two items of 2 x 3,50 and 1 x 10,00 with a fee of 5,00 give 7,00 + 10,00 + 5,00 = 22,00.
Decimal DeliveryOrders::total(const std::vector<DeskItem>& items, const Decimal& fee)
{
    return linesTotal(items, [](const DeskItem& i) { return i.total(); }) + lineAmount(fee);
}

Decimal DeliveryOrders::writeTotal(qint64 orderId)
{
    // The order, its area's fee and its items in one statement: one row per item
    // (one row with no item for an order without any).
    RowSet rs = m_logon.run(S("select d.VALOR, e.TAXA, i.QUANT, i.VALOR as PRECO from DELIVERE d "
                              "left join ENTREGA e on e.ID = d.ENTREGA left join DELIITEM i on i.PEDIDO = ? "
                              "where d.ID = ?"),
                            {QString::number(orderId), orderId});
    // The order is gone: nothing is written, and the caller gets zero rather than a refusal.
    if (!rs.next())
        return Decimal();
    // Remembered apart from the figure, so that an order whose VALOR is still null gets its total
    // written even when that total is 0.
    const bool stored = !rs.isNull(u"VALOR");
    const Decimal valor = rs.decimal(u"VALOR");
    const Decimal fee = rs.decimal(u"TAXA");
    std::vector<DeskItem> items;
    // The next() above already stands on the first row, so the loop handles that row before it
    // moves on. The order's own columns repeat on every row and were read once. A row with neither
    // quantity nor price is the one of an order without items.
    do {
        if (!rs.isNull(u"QUANT") || !rs.isNull(u"PRECO")) {
            DeskItem i;
            i.quant = rs.decimal(u"QUANT");
            i.valor = rs.decimal(u"PRECO");
            items.push_back(i);
        }
    } while (rs.next());
    const Decimal sum = total(items, fee);
    if (!stored || valor != sum)
        m_logon.run(S("update DELIVERE set VALOR = ? where ID = ?"), {sum, orderId});
    return sum;
}

// Compares in memory first, so showing an unchanged order costs no write. When the figures differ,
// the result comes from the items the database holds now, which may not be the ones passed in.
Decimal DeliveryOrders::followItems(const DeskOrder& order, const std::vector<DeskItem>& items)
{
    const Decimal sum = total(items, order.taxa);
    if (sum == order.valor)
        return sum;
    return m_logon.action([&] { return writeTotal(order.id); });
}

void DeliveryOrders::deleteItem(qint64 orderId, qint64 itemId)
{
    m_logon.action([&] {
        holdOrder(orderId);
        // ACOMPDELI.IDMESA holds the id of the DELIITEM row that the extras belong to.
        m_logon.run(S("delete from ACOMPDELI where IDMESA = ?"), {itemId});
        m_logon.run(S("delete from DELIITEM where ID = ? and PEDIDO = ?"), {itemId, QString::number(orderId)});
        writeTotal(orderId);
    });
}

void DeliveryOrders::deleteOrder(qint64 orderId)
{
    m_logon.action([&] {
        holdOrder(orderId);
        const QString pedido = QString::number(orderId);
        // The extras go first, because they are found through the DELIITEM rows that the next
        // statement removes.
        m_logon.run(S("delete from ACOMPDELI where IDMESA in (select ID from DELIITEM where PEDIDO = ?)"), {pedido});
        m_logon.run(S("delete from DELIITEM where PEDIDO = ?"), {pedido});
        m_logon.run(S("delete from DELIVERE where ID = ?"), {orderId});
    });
}

// Leaves the total alone, since the delivery man has no part in the sum.
void DeliveryOrders::setDeliveryMan(qint64 orderId, qint64 manId)
{
    m_logon.action([&] {
        holdOrder(orderId);
        m_logon.run(S("update DELIVERE set MOTOBOY = ? where ID = ?"), {manId, orderId});
    });
}

void DeliveryOrders::setArea(qint64 orderId, qint64 areaId)
{
    m_logon.action([&] {
        holdOrder(orderId);
        m_logon.run(S("update DELIVERE set ENTREGA = ? where ID = ?"), {areaId, orderId});
        // Only after the update does the join in writeTotal find the new area's fee.
        writeTotal(orderId);
    });
}

std::vector<HandOverLine> DeliveryOrders::handOver(const DeskOrder& order, const std::vector<DeskItem>& items)
{
    std::vector<HandOverLine> lines;
    int n = 0;
    for (const DeskItem& i : items) {
        HandOverLine l;
        l.linha = ++n;
        l.codigo = i.codigo;
        l.nome = i.nome;
        l.quantidade = i.quant;
        l.valor = i.valor;
        lines.push_back(l);
    }
    if (!order.bairro.isEmpty()) {
        HandOverLine fee;
        fee.linha = ++n;
        fee.codigo = QString::number(order.motoboy);
        fee.nome = deliverytext::desk::feeLine;
        fee.quantidade = Decimal(1);
        fee.valor = order.taxa;
        lines.push_back(fee);
    }
    return lines;
}
