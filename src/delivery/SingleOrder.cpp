/*
 * Keeps a single-screen order in the database: creates it, reads it with its items and extras, and
 * writes back header, items, payments and status. create() gives the id the other calls work with,
 * and orderKey() turns it into the text that ties MESA rows to the order. Adding or deleting an
 * item and setting payments run as one action that starts with holdOrder(), so a vanished order
 * stops them before the first write. The static methods only calculate and need no database.
 */
#include "delivery/SingleOrder.h"

#include "core/FormatFloat.h"
#include "core/uMensagem.h"
#include "db/SqlBatches.h"
#include "db/UnitLogon.h"
#include "delivery/DeliveryOrders.h"
#include "delivery/DeliveryText.h"

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

constexpr int kItemNameWidth = 120;    // MESA.NOMEP
constexpr int kItemCodeWidth = 30;     // MESA.CODIGO
constexpr int kItemKeyWidth = 30;      // MESA.COMPLEMENTO
constexpr int kExtraWidth = 35;        // ACOMPMESA.PRODUTO (PRODUTOS2 holds 38)

// Shared by read() and holdOrder(), so both fetch every column orderOf() asks for; a field added
// there needs its column here.
const char* kOrderColumns = "ID, MESA, NOME, VALOR, STATUS, VENDEDOR, TAXA, HORA, OBS, RECEBIDO, RECEBIDO2, RECEBIDO3, "
                            "FP1, FP2, FP3";

SingleOrderRow orderOf(const RowSet& rs)
{
    SingleOrderRow o;
    o.id = rs.integer(u"ID");
    // The telephone and the status are trimmed for comparison; name and notes stay as stored.
    o.phone = TrimText(rs.text(u"MESA"));
    o.name = rs.text(u"NOME");
    o.valor = rs.decimal(u"VALOR");
    o.status = TrimText(rs.text(u"STATUS"));
    o.deliveryMan = rs.integer(u"VENDEDOR");
    o.area = rs.integer(u"TAXA");
    o.hora = rs.value(u"HORA").toTime();
    o.obs = rs.text(u"OBS");
    o.received = {rs.decimal(u"RECEBIDO"), rs.decimal(u"RECEBIDO2"), rs.decimal(u"RECEBIDO3")};
    o.methods = {int(rs.integer(u"FP1")), int(rs.integer(u"FP2")), int(rs.integer(u"FP3"))};
    return o;
}

} // namespace

Decimal SingleOrderNewItem::unitPrice() const
{
    // A price of 20,00 with ticked extras of 3,00 and 2,00 and an unticked one of 4,00 gives
    // 25,00.
    Decimal sum = price;
    for (const ItemExtra& e : extras)
        if (e.ticked)
            sum += e.valor;
    return sum;
}

QString SingleOrders::orderKey(qint64 id) { return S("D") + QString::number(id); }

std::optional<QString> SingleOrders::phoneText(const QString& typed)
{
    const std::optional<qint64> phone = DeliveryOrders::readPhone(typed.toUpper());
    if (!phone)
        return std::nullopt;
    // The mask pads short numbers and cuts nothing: 987654321 keeps its nine digits.
    return FormatFloat(u"000000", Decimal(*phone));
}

Decimal SingleOrders::itemsTotal(const std::vector<SingleOrderItem>& items)
{
    // Each line is brought to the cent before adding: three lines of 0,333 x 1,00 make 0,99, not
    // 1,00.
    return linesTotal(items, [](const SingleOrderItem& i) { return i.total(); });
}

Decimal SingleOrders::secondAmount(const Decimal& total, const std::optional<Decimal>& first, const Decimal& third)
{
    if (!first)
        return total;
    // With a total of 50,00 and a third amount of 5,00, a first amount of 30,00 leaves 15,00; a
    // first amount of 50,00 leaves -5,00, which becomes 0.
    const Decimal rest = total - *first - third;
    return rest > Decimal() ? rest : Decimal();
}

QTime SingleOrders::creationTime(const QDateTime& now)
{
    const QTime t = now.time();
    // Leaves the milliseconds out: 14:05:09.750 becomes 14:05:09.
    return QTime(t.hour(), t.minute(), t.second());
}

qint64 SingleOrders::create(const QDateTime& now)
{
    // The number comes back from the insert that takes it: no other station can
    // take this row, and no placeholder row is ever looked for.
    RowSet added = m_logon.run(S("insert into DELIPED (ID, NOME, STATUS, HORA, TAXA, VENDEDOR, PAGAMENTO, FP1, FP2, FP3) "
                                 "values (GEN_ID(DELIPED,1), ' ', ?, ?, 0, 0, 0, 1, 2, 3) returning ID"),
                               {deliverytext::single::ordered, creationTime(now)});
    // RETURNING yields one row, and next() must step onto it before the id can be read.
    added.next();
    return added.integer(u"ID");
}

std::optional<SingleOrderRow> SingleOrders::read(qint64 id)
{
    RowSet rs = m_logon.run(S("select ") + QString::fromLatin1(kOrderColumns) + S(" from DELIPED where ID = ?"), {id});
    if (!rs.next())
        return std::nullopt;
    return orderOf(rs);
}

SingleOrderRow SingleOrders::holdOrder(qint64 id)
{
    // The lock lasts as long as the transaction, so this belongs inside an action, ahead of its
    // writes.
    RowSet rs = m_logon.run(S("select ") + QString::fromLatin1(kOrderColumns) + S(" from DELIPED where ID = ? with lock"),
                            {id});
    if (!rs.next())
        throw DeliveryRefused(deliverytext::desk::orderGone);
    return orderOf(rs);
}

std::vector<SingleOrderItem> SingleOrders::items(qint64 id)
{
    std::vector<SingleOrderItem> v;
    RowSet rs = m_logon.run(S("select ID, CODIGO, NOMEP, QUANT, VALOR from MESA where MESA = ? order by ID"),
                            {orderKey(id)});
    v.reserve(size_t(rs.size()));
    while (rs.next())
        v.push_back({rs.integer(u"ID"), TrimText(rs.text(u"CODIGO")), rs.text(u"NOMEP"), rs.decimal(u"QUANT"),
                     rs.decimal(u"VALOR")});
    return v;
}

std::map<qint64, QStringList> SingleOrders::extras(const std::vector<SingleOrderItem>& items)
{
    std::map<qint64, QStringList> out;
    QStringList ids;
    for (const SingleOrderItem& i : items)
        ids << QString::number(i.id);
    // An item's extras share one CODIGO and so arrive in one batch, which makes the order by ID
    // within each batch enough. Items without extras get no entry in the map.
    sqlbatch::forEachBatch(ids, [&](const Params& p) {
        RowSet rs = m_logon.run(S("select CODIGO, PRODUTOS2, PRODUTO from ACOMPMESA where CODIGO in ")
                                    + sqlbatch::inPlaces() + S(" order by ID"), p);
        // addItem() keeps up to 38 characters of the name in PRODUTOS2 but 35 in PRODUTO, so
        // PRODUTO serves only where the longer one is null.
        while (rs.next())
            out[TrimText(rs.text(u"CODIGO")).toLongLong()]
                << (rs.isNull(u"PRODUTOS2") ? rs.text(u"PRODUTO") : rs.text(u"PRODUTOS2"));
    });
    return out;
}

DeliveryCustomerData SingleOrders::customer(qint64 phone)
{
    DeliveryCustomers customers(m_logon);
    return m_logon.action([&] {
        // A telephone without a customer gets a row with only its code; its name
        // and address come from the screen.
        if (std::optional<DeliveryCustomerData> c = customers.read(phone))
            return *c;
        // Stations registering one telephone at once, by any window, make one customer:
        // the later one finds the first's.
        customers.addByTelephone(phone);
        return *customers.read(phone);
    });
}

void SingleOrders::saveCustomer(const DeliveryCustomerData& data)
{
    DeliveryCustomers(m_logon).saveWithAreaCode(data);
}

bool SingleOrders::saveHeader(qint64 id, const SingleOrderHeader& h, const Decimal& total)
{
    // Longer texts are cut to 10, 30 and 220 characters, not refused. The count of changed rows
    // gives the result: 0 means no such order.
    return m_logon.exec(S("update DELIPED set MESA = ?, NOME = ?, OBS = ?, VENDEDOR = ?, TAXA = ?, VALOR = ? "
                          "where ID = ?"),
                        {h.phone.left(10), h.name.left(30), h.obs.left(220), h.deliveryMan, h.area,
                         total.roundTo(2), id})
        == 1;
}

qint64 SingleOrders::addItem(qint64 id, const SingleOrderHeader& header, const SingleOrderNewItem& item,
                             const Decimal& areaFee, const QDateTime& now)
{
    return m_logon.action([&] {
        holdOrder(id);
        // The item's key as the stations have always written it: the telephone, the
        // code and the minutes and seconds. It finds nothing: the row's id does.
        const QString key = (header.phone + TrimText(item.code) + now.time().toString(S("mmss"))).left(kItemKeyWidth);
        // For example, telephone 012345, code 77 and the time 14:08:30 give 012345770830.
        RowSet added = m_logon.run(S("insert into MESA (ID, MESA, QUANT, COMPLEMENTO, CODIGO, NOMEP, COZINHA, VALOR, VEND) "
                                     "values (GEN_ID(MESA,1), ?, ?, ?, ?, ?, '0', ?, 0) returning ID"),
                                   {orderKey(id), item.quantity, key, item.code.left(kItemCodeWidth),
                                    item.name.left(kItemNameWidth), item.unitPrice()});
        added.next();
        const qint64 itemId = added.integer(u"ID");
        // COMPL repeats the row's own id, which is known only once the insert has returned it.
        m_logon.run(S("update MESA set COMPL = ? where ID = ?"), {QString::number(itemId), itemId});
        // CODIGO gets the item's id as text, the value extras() searches by. The extra's amount
        // goes into QUANT; the item's VALOR already includes it through unitPrice(), so the total
        // must not add it again.
        for (const ItemExtra& e : item.extras)
            if (e.ticked)
                m_logon.run(S("insert into ACOMPMESA (ID, PRODUTO, PRODUTOS2, CODIGO, IDMESA, QUANT, COD) "
                              "values (GEN_ID(ACOMPMESA,1), ?, ?, ?, ?, ?, 0)"),
                            {e.produto.left(kExtraWidth), e.produto.left(38), QString::number(itemId), itemId, e.valor});
        // Reading the items back inside the action counts the new one and those other windows
        // added. Two at 10,50 with a fee of 5,00 give 26,00. The fee is not looked up here, so
        // areaFee has to be the one of header.area.
        const Decimal total = itemsTotal(items(id)) + areaFee;
        saveHeader(id, header, total);
        return itemId;
    });
}

void SingleOrders::deleteItem(qint64 id, qint64 itemId)
{
    m_logon.action([&] {
        holdOrder(id);
        // The second condition keeps an id from another order from being deleted. DELIPED.VALOR is
        // not touched here; saveHeader() writes the total.
        m_logon.run(S("delete from MESA where ID = ? and MESA = ?"), {itemId, orderKey(id)});
    });
}

void SingleOrders::setPayments(qint64 id, const std::array<Decimal, 3>& r, const std::array<int, 3>& m)
{
    m_logon.action([&] {
        holdOrder(id);
        // Amounts and methods pair up by position: r[1] in RECEBIDO2 was paid by the method m[1]
        // in FP2.
        m_logon.run(S("update DELIPED set RECEBIDO = ?, RECEBIDO2 = ?, RECEBIDO3 = ?, FP1 = ?, FP2 = ?, FP3 = ? "
                      "where ID = ?"),
                    {r[0], r[1], r[2], m[0], m[1], m[2], id});
    });
}

void SingleOrders::setStatus(qint64 id, const QString& status)
{
    // The text is stored as given, so callers pass one of the status texts in
    // deliverytext::single.
    m_logon.run(S("update DELIPED set STATUS = ? where ID = ?"), {status, id});
}
