/*
 * Writes a sale into the database: payments to RECARQ, loyalty to CLIENTES, the sale itself to
 * FATURA, charges and discount to SERVICO or DESPLOJA, and the stock-out to ESTFIC with last-exit
 * dates in PRODUTOS. Rows of the same table are mostly gathered in a RowBlock and run together.
 * The stock-out is planned from a Catalogue of products and kits, kept between calls while the
 * item codes stay the same. prepareStockOut can date the products ahead from a draft;
 * writeStockOut then repeats that only if the sale's products or date differ.
 */
#include "closing/SaleWriter.h"

#include "closing/BillComputation.h"
#include "db/SqlBatches.h"
#include "core/FormatFloat.h"
#include "core/uMensagem.h"
#include "db/UnitLogon.h"
#include "registers/MultiFlavour.h"
#include "registers/RegisterCommon.h"

#include <QSet>
#include <algorithm>
#include <map>
#include <set>

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

// Longer codes are not looked up by loadProducts, and stock rows carry them cut to this width.
constexpr int kCodeWidth = 14;        // PRODUTOS.CODIGO, ESTFIC.CODIGO
constexpr int kKitCodeWidth = 10;     // KITPROD.CODIGO
constexpr int kHistoryWidth = 29;
constexpr int kNamedHistoryWidth = 39;    // "Cli:" and the customer's name
constexpr int kHoraWidth = 20;            // RECARQ.HORA, FATURA.HORA
constexpr int kSaleCustomerWidth = 30;    // FATURA.CLIENTE
constexpr int kExpenseHistoryWidth = 40;  // DESPLOJA.HISTORICO

QString priceText(const Decimal& price) { return FormatFloat(u"0.###", price); }

using sqlbatch::inPlaces;

template <class F>
void inBatches(const QStringList& codes, F&& each) { sqlbatch::forEachBatch(codes, each); }

// The default values stand for a product that was not found: no kit, no value, no cost.
struct Product {
    bool kit = false;
    Decimal valor, custo;
};

struct Component {
    QString code;
    Decimal quantity;
};

// Removes one leading star, so "*123" becomes "123". Its callers use it only when the sale
// explodes kits.
QString stripKit(const QString& code) { return code.startsWith(QLatin1Char('*')) ? code.mid(1) : code; }

} // namespace

// The products and kit compositions a sale's stock-out needs, read a batch at a time.
class SaleWriter::Catalogue {
public:
    explicit Catalogue(TLogon& l) : m_logon(l) {}

    void loadProducts(QStringList codes)
    {
        // Empty, overlong, repeated and already requested codes are left out. m_asked also
        // remembers codes that turn out to have no row, so a later call does not query them again.
        QStringList wanted;
        for (const QString& c : codes)
            if (!c.isEmpty() && c.size() <= kCodeWidth && !m_asked.contains(c) && !wanted.contains(c))
                wanted << c;
        for (const QString& c : wanted)
            m_asked.insert(c);
        inBatches(wanted, [&](const Params& p) {
            RowSet rs = m_logon.run(QStringLiteral("SELECT CODIGO, COMPOSICAO, VALOR, CUSTO FROM PRODUTOS "
                                                   "WHERE CODIGO IN ") + inPlaces(), p);
            while (rs.next()) {
                const QString code = rs.text(u"CODIGO");
                if (m_products.count(code))
                    continue;   // the first row of a code, as a lookup finds it
                m_products[code] = Product{rs.text(u"COMPOSICAO") == QLatin1String("S"),
                                           rs.decimal(u"VALOR"), rs.decimal(u"CUSTO")};
            }
        });
    }

    void loadKits(const QStringList& codes)
    {
        QStringList wanted;
        for (const QString& c : codes)
            if (!c.isEmpty() && c.size() <= kKitCodeWidth && !m_kits.count(c) && !wanted.contains(c))
                wanted << c;
        // Creates an empty list for each code before the query, so a kit without KITPROD rows
        // counts as read and is not asked for again.
        for (const QString& c : wanted)
            m_kits[c];
        inBatches(wanted, [&](const Params& p) {
            // The order by ID fixes the order in which planStockOut later writes a kit's component
            // rows.
            RowSet rs = m_logon.run(QStringLiteral("SELECT CODIGO, CODPROD, QUANT FROM KITPROD WHERE CODIGO IN ")
                                        + inPlaces() + QStringLiteral(" ORDER BY ID"), p);
            while (rs.next())
                m_kits[rs.text(u"CODIGO")].push_back({rs.text(u"CODPROD"), rs.decimal(u"QUANT")});
        });
    }

    // Everything the stock-out of the sale's items needs: their products, the kits
    // among them (flavours always; plain items when kits explode) and the products of
    // the kits among the flavours.
    void loadFor(const Sale& sale)
    {
        // The three reads depend on each other: the products tell which codes are kits, the kits
        // tell their components, and only then can the components' products be read. That last
        // step covers flavours alone, because a plain kit's component rows use the kit's own value
        // and no cost.
        const auto kitCode = [&](const QString& code) { return sale.explodeKits ? stripKit(code) : code; };
        QStringList codes, kits, explodable;   // explodable: flavours always, plain items when kits explode
        for (const SaleItem& i : sale.items) {
            // A code starting with "/" stands for several flavours, each looked up as a product of
            // its own; the combined code is not.
            if (i.code.startsWith(QLatin1Char('/'))) {
                codes << flavourCodesOf(i.code);
                explodable << flavourCodesOf(i.code);
            } else {
                codes << kitCode(i.code);
                if (sale.explodeKits)
                    explodable << kitCode(i.code);
            }
        }
        loadProducts(codes);
        for (const QString& c : explodable)
            if (const Product* p = product(c); p && p->kit)
                kits << c;
        loadKits(kits);
        QStringList flavourComponents;
        for (const SaleItem& i : sale.items)
            if (i.code.startsWith(QLatin1Char('/')))
                for (const QString& f : flavourCodesOf(i.code))
                    if (const Product* p = product(f); p && p->kit)
                        for (const Component& c : components(f.trimmed()))
                            flavourComponents << c.code;
        loadProducts(flavourComponents);
    }

    const Product* product(const QString& code) const
    {
        // The pointer stays valid through later loads, since a std::map does not move its
        // elements.
        auto it = m_products.find(code);
        return it == m_products.end() ? nullptr : &it->second;
    }
    Product productOrEmpty(const QString& code) const
    {
        // An unknown code yields an empty product, so its stock row is still written, with a cost
        // of zero.
        const Product* p = product(code);
        return p ? *p : Product{};
    }
    const std::vector<Component>& components(const QString& code) const
    {
        // Static, so that a reference can be returned for a code that was not read as a kit.
        static const std::vector<Component> none;
        auto it = m_kits.find(code);
        return it == m_kits.end() ? none : it->second;
    }

private:
    TLogon& m_logon;
    QSet<QString> m_asked;
    std::map<QString, Product> m_products;
    std::map<QString, std::vector<Component>> m_kits;
};

std::vector<std::pair<int, Decimal>> SaleWriter::serviceByWaiter(const Sale& sale)
{
    // Items of 60.00 by waiter "1" and 40.00 by waiter "2" give the weights 60 and 40 for the
    // split. As text, "10" sorts before "2"; the order matters only in being the same for the
    // weights and the result.
    std::map<QString, Decimal> byText;   // ordered by the waiter's text
    for (const SaleItem& i : sale.items)
        byText[i.waiter.trimmed()] += i.quantity * i.price;
    std::vector<std::pair<int, Decimal>> out;
    // Without items there is nothing to weigh by, and the sale's own waiter gets the whole
    // service.
    if (byText.empty()) {
        out.push_back({sale.waiter, sale.service.roundTo(2)});
        return out;
    }
    std::vector<Decimal> weights;
    for (const auto& [text, sum] : byText)
        weights.push_back(sum);
    const std::vector<Decimal> parts = BillComputation::splitCents(sale.service, weights);
    size_t k = 0;
    // Walks the map in the same order as the weights were taken, so part k belongs to this waiter.
    // A blank or non-numeric waiter text becomes 0.
    for (const auto& [text, sum] : byText)
        out.push_back({text.toInt(), parts[k++]});
    return out;
}

qint64 SaleNumber::take()
{
    // Zero means not drawn yet. The generator is advanced on the first call only; later calls
    // return the same number, so whatever asks for it shares one sale number.
    if (m_number == 0)
        m_number = m_logon.GenId(S("BORDA"), 1);
    return m_number;
}

SaleWriter::SaleWriter(TLogon& logon) : m_logon(logon) {}

// Defined here because destroying the owned Catalogue needs its full definition, which only this
// file has.
SaleWriter::~SaleWriter() = default;

void SaleWriter::write(const Sale& sale)
{
    // The flag moves the service rows only; the other steps keep their order. No action is opened
    // here, so the steps succeed or fail together only inside one opened by the caller.
    if (sale.serviceRowsFirst)
        writeServiceRows(sale);
    writePayments(sale);
    writeLoyalty(sale);
    writeSaleRow(sale);
    if (!sale.serviceRowsFirst)
        writeServiceRows(sale);
    writeStockOut(sale);
}

QString SaleWriter::numberTextOf(const Sale& sale)
{
    // A given text wins. Otherwise 123 becomes "000123"; the width pads but does not cut, so a
    // number of seven digits keeps them all.
    return sale.numberText.isEmpty() ? QStringLiteral("%1").arg(sale.number, 6, 10, QLatin1Char('0')) : sale.numberText;
}

void SaleWriter::writePayments(const Sale& sale)
{
    // Every kind of payment row is one statement text: the columns a kind does not
    // fill (the settling date of a receivable, the time of an advance) stay empty.
    static const sqlbatch::RowBlock kind(
        sqlbatch::columnTypes("RECARQ", {"DUPLICATA", "CODIGO", "NOME", "EMISSAO", "VENCIMENTO", "BAIXA", "VENDEDOR",
                                         "NFISCAL", "CAIXA", "TERMINAL", "VALOR", "HORA"}),
        S("insert into Recarq (Duplicata,Codigo,Nome,emissao,vencimento,baixa,vendedor,NFiscal,"
          "Caixa,terminal,valor,hora) values (?,?,?,?,?,?,?,?,?,?,?,?)"),
        8);
    // The static block is built once and serves as an empty pattern; each sale adds its rows to a
    // copy.
    sqlbatch::RowBlock rows = kind;
    const QString n = QStringLiteral("%1").arg(sale.number, 6, 10, QLatin1Char('0'));
    const QString name = sale.customerName.left(30);
    const QVariant hora = registers::textOrNull(sale.hora.left(kHoraWidth));
    const int waiter = sale.paymentsWaiter.value_or(sale.waiter);
    // The advance is written as settled on the sale's date. A method text beginning with "02" on
    // sale 123 gives the title "02-000123".
    if (sale.advance > Decimal()) {
        rows.add({sale.advanceMethod.left(2) + QLatin1Char('-') + n, sale.customerCode, name, sale.date, sale.date,
                  sale.date, waiter, sale.number, sale.cashShift, sale.terminal, sale.advance, QVariant()});
    }
    // Receivable titles take fresh numbers of RECARQ, one each in the payments' order.
    qint64 title = 0;
    if (sale.receivableTitles) {
        // Must skip zero amounts just as the loop below does, or the numbers drawn would not match
        // the rows written.
        const auto titled = std::count_if(sale.payments.begin(), sale.payments.end(),
                                          [](const SalePayment& p) { return !p.amount.isZero(); });
        // Reserves the whole block in one call, which returns its last number. With the generator
        // at 100 and three payments it returns 103, and the titles are 101 to 103.
        if (titled > 0)
            title = m_logon.GenId(S("RECARQ"), int(titled)) - titled + 1;
    }
    for (const SalePayment& p : sale.payments) {
        if (p.amount.isZero())
            continue;
        // For method 3 this gives "03.000000101" with a title number of 101, or "03-000123" from
        // sale number 123.
        const QString dup = sale.receivableTitles
            ? QStringLiteral("%1.%2").arg(p.code, 2, 10, QLatin1Char('0')).arg(title++, 9, 10, QLatin1Char('0'))
            : QStringLiteral("%1-").arg(p.code, 2, 10, QLatin1Char('0')) + n;
        // A settled payment gets the sale's date as its settling date and keeps the due date. An
        // open one leaves the settling date null and falls due receivableDays later.
        if (p.settled)
            rows.add({dup, sale.customerCode, name, sale.date, sale.dueDate, sale.date, waiter, sale.number,
                      sale.cashShift, sale.terminal, p.amount, hora});
        else
            rows.add({dup, sale.customerCode, name, sale.date, sale.dueDate.addDays(sale.receivableDays), QVariant(),
                      waiter, sale.number, sale.cashShift, sale.terminal, p.amount, hora});
    }
    // Change is money handed back: in cents, and only from one cent.
    const Decimal change = sale.change.roundTo(2);
    if (change >= Decimal::fromCents(1)) {
        // Negative and under code 01, so that the payments add up to what was kept: 60.00 received
        // and 10.00 handed back leave 50.00.
        rows.add({QStringLiteral("01-") + n, sale.customerCode, sale.changeName.left(30), sale.date, sale.date,
                  sale.date, waiter, sale.number, sale.cashShift, sale.terminal, -change, QVariant()});
    }
    rows.run(m_logon);
}

void SaleWriter::writeLoyalty(const Sale& sale)
{
    // Customer codes 0 and 1 collect no loyalty.
    if (!sale.loyalty || sale.customerCode == 0 || sale.customerCode == 1)
        return;
    // One twentieth of the base is added, so 100.00 gives 5. Without coalesce a null balance would
    // stay null whatever is added.
    m_logon.run(S("update clientes set fidelidade = coalesce(fidelidade, 0) + ? where codigo = ?"),
                {sale.loyaltyBase / Decimal(20), sale.customerCode});
}

void SaleWriter::writeSaleRow(const Sale& sale)
{
    // The customer text is cut to the smaller of the caller's width and the column's. A missing
    // freight is stored as null, which keeps it apart from a freight of zero.
    m_logon.run(S("insert into Fatura (Nota,tipo,caixa,data,cliente,valor,vendedor,comanda,DELYENTREGA,DELYTAXA,"
                  "terminal,balcao,hora,frete,delivery) values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                {sale.number, sale.saleType, sale.cashShift, sale.date,
                 sale.saleCustomer.left(std::min(sale.saleCustomerWidth, kSaleCustomerWidth)), sale.saleValue,
                 sale.waiter, sale.tabNumber, sale.deliveryMan, sale.deliveryManFee, sale.terminal,
                 sale.counterSale ? QVariant(1) : QVariant(), registers::textOrNull(sale.hora.left(kHoraWidth)),
                 sale.freight ? QVariant::fromValue(*sale.freight) : QVariant(), registers::textOrNull(sale.deliveryFlag.left(1))});
}

void SaleWriter::writeServiceRows(const Sale& sale)
{
    static const sqlbatch::RowBlock kind(
        sqlbatch::columnTypes("SERVICO", {"DATA", "TIPO", "CAIXA", "VALOR", "CODIGO", "CONTROLE", "TERMINAL"}),
        S("insert into Servico (data,tipo,caixa,valor,codigo,controle,terminal) "
          "values (?,?,?,?,?,?,?)"),
        8);
    sqlbatch::RowBlock rows = kind;
    // TIPO is 1 for service, with a row per waiter, 2 for cover, 9 for the delivery fee and 6 for
    // the discount. Zero amounts write no row, except the fee when feeRowAlways is set.
    if (!sale.service.isZero()) {
        for (const auto& [waiter, share] : serviceByWaiter(sale))
            rows.add({sale.date, 1, sale.cashShift, share, waiter, sale.number, sale.terminal});
    }
    if (!sale.cover.isZero())
        rows.add({sale.date, 2, sale.cashShift, sale.cover, QVariant(), sale.number, sale.terminal});
    if (!sale.deliveryFee.isZero() || sale.feeRowAlways)
        rows.add({sale.date, 9, sale.cashShift, sale.deliveryFee, sale.waiter, sale.number, sale.terminal});
    if (!sale.discount.isZero() && !sale.discountAsExpense)
        rows.add({sale.date, 6, sale.cashShift, sale.discount, QVariant(), sale.number, sale.terminal});
    rows.run(m_logon);
    // The discount goes either here or into SERVICO above, never both. Sale 123 without a number
    // text of its own gives "Desconto Cupom000123".
    if (!sale.discount.isZero() && sale.discountAsExpense)
        m_logon.run(S("insert into desploja (data,caixa,terminal,historico,valor) values (?,?,?,?,?)"),
                    {sale.date, sale.cashShift, sale.terminal,
                     (QStringLiteral("Desconto Cupom") + numberTextOf(sale)).left(kExpenseHistoryWidth), sale.discount});
}

namespace {

// The stock-out of a sale: its ledger rows, added to `rows` when given, and the
// products whose date of last exit becomes the sale's date, each once, in the order
// the rows name them.
QStringList planStockOut(const Sale& sale, const SaleWriter::Catalogue& cat, sqlbatch::RowBlock* rows)
{
    // Without `rows` the same walk only collects the product codes, which is how prepareStockOut
    // gets the list that writeStockOut will compare with.
    const QString cli = QStringLiteral("Cli: ") + sale.customerText;
    QStringList leftStock;   // products whose date of last exit becomes the sale's date

    // Every kind of row in one statement text; columns a kind does not fill stay empty.
    auto row = [&](const QString& history, const QString& code, const Decimal& out, const Decimal& value,
                   const QVariant& cost, bool withInvoice, int waiter, bool withOrder = true) {
        // The two flags put the sale's number into NFISCAL and PEDIDO or leave them null. Rows of
        // components and single flavours pass withInvoice as false, so NFISCAL marks only the
        // items themselves and the top-up.
        if (rows)
            rows->add({sale.date, history, code.left(kCodeWidth), out, value, cost,
                       withInvoice ? QVariant(sale.number) : QVariant(),
                       withOrder ? QVariant(sale.number) : QVariant(), waiter,
                       sale.customerCode, sale.cashShift, sale.terminal});
    };
    const auto kitCode = [&](const QString& code) { return sale.explodeKits ? stripKit(code) : code; };

    // The top-up is booked under code "1" with a value but no quantity. It takes the last item's
    // waiter, or 0 without items, and dates no product.
    if (sale.topUp > Decimal()) {
        const int lastWaiter = sale.items.empty() ? 0 : sale.items.back().waiter.toInt();
        row(((sale.deliverySale ? QStringLiteral("#DELIvery  ") : QString()) + cli + QStringLiteral("   Consumacao "))
                .left(kHistoryWidth),
            QStringLiteral("1"), Decimal(), sale.topUp, QVariant(), true, lastWaiter);
    }

    for (const SaleItem& i : sale.items) {
        const int waiter = i.waiter.toInt();
        const QString price = priceText(i.price);
        const QString valued = (cli + QStringLiteral("   Valor: ") + price).left(kHistoryWidth);
        const QString plainCode = kitCode(i.code);
        // A kit sold as a plain item is taken apart only when the sale explodes kits; otherwise it
        // falls through to the plain row at the end.
        if (const Product* kit = cat.product(plainCode); sale.explodeKits && kit && kit->kit) {
            for (const Component& c : cat.components(plainCode)) {
                // Two kits holding 3 of a component take out 6. The value is the kit's from
                // PRODUTOS, not the price it was sold at.
                row(valued, c.code, i.quantity * c.quantity, kit->valor, QVariant(), false, waiter);
                leftStock << c.code;
            }
            // The kit itself gets a row at the sold price, but its code is not in leftStock, so
            // only its components are dated.
            row(i.description.left(kHistoryWidth), plainCode, i.quantity, i.price, QVariant(), true, waiter);
            continue;
        }
        if (i.code.startsWith(QLatin1Char('/'))) {
            // The combined item has a row with the full quantity, followed by rows for what each
            // flavour took.
            row(i.description.left(120), i.code, i.quantity, i.price, QVariant(), true, waiter);
            leftStock << i.code;
            const QStringList flavours = flavourCodesOf(i.code);
            const std::vector<Decimal> shares = BillComputation::splitQuantity(i.quantity, int(flavours.size()));
            for (int k = 0; k < flavours.size(); ++k) {
                const QString& f = flavours[k];
                const Product fp = cat.productOrEmpty(f);
                // Flavours that are kits are taken apart whatever explodeKits says, which is why
                // loadFor reads them in both cases.
                if (fp.kit) {
                    const QString history = (cli + QStringLiteral("Cx:") + QString::number(sale.cashShift)
                                             + QStringLiteral(" Valor:") + price).left(kHistoryWidth);
                    for (const Component& c : cat.components(f)) {
                        const Product cp = cat.productOrEmpty(c.code);
                        // Unlike a plain kit's components, these carry their own value and cost.
                        // With a share of 0.5 and a component quantity of 0.2, 0.1 leaves the
                        // stock.
                        row(history, c.code, c.quantity * shares[size_t(k)], cp.valor, QVariant::fromValue(cp.custo),
                            false, waiter);
                        leftStock << c.code;
                    }
                } else {
                    QString history;
                    // Tested first, so a delivery sale whose flag is "N" still gets the counter
                    // text.
                    if (sale.davFlag == QLatin1String("N"))
                        history = QStringLiteral("Venda Balcao Valor: ") + price;
                    else if (sale.deliverySale)
                        history = QStringLiteral("#DELIvery ") + i.description;
                    else
                        history = cli + QStringLiteral("   Valor: ") + price;
                    row(history.left(kHistoryWidth), f, shares[size_t(k)], i.price, QVariant::fromValue(fp.custo),
                        false, waiter);
                    leftStock << f;
                }
            }
            continue;
        }
        // Named rows show the customer's name, add the product's cost and leave PEDIDO null. The
        // cost is looked up by the code after kitCode, while the row keeps the code as sold.
        if (sale.namedStockRows)
            row((QStringLiteral("Cli:") + sale.customerName).left(kNamedHistoryWidth), i.code, i.quantity, i.price,
                QVariant::fromValue(cat.productOrEmpty(plainCode).custo), true, waiter, false);
        else
            row(valued, i.code, i.quantity, i.price, QVariant(), true, waiter);
        leftStock << i.code;
    }

    // Codes are cut before they are compared, so two that share their first 14 characters become
    // one. The order is kept, since writeStockOut compares whole lists.
    QStringList dated;
    for (const QString& c : leftStock) {
        const QString code = c.left(kCodeWidth);
        if (!dated.contains(code))
            dated << code;
    }
    return dated;
}

// What a catalogue was read for: the items' codes and whether kits explode.
QStringList catalogueKey(const Sale& sale)
{
    // explodeKits is part of the key because it changes which codes are looked up. Quantities and
    // prices are left out, as the catalogue does not depend on them.
    QStringList key{sale.explodeKits ? QStringLiteral("*") : QStringLiteral("-")};
    for (const SaleItem& i : sale.items)
        key << i.code;
    return key;
}

} // namespace

const SaleWriter::Catalogue& SaleWriter::catalogueFor(const Sale& sale)
{
    const QStringList key = catalogueKey(sale);
    // A match reuses values read earlier without a new query. A different key replaces the
    // catalogue, which ends the life of any reference returned before.
    if (!m_catalogue || key != m_catalogueItems) {
        m_catalogue = std::make_unique<Catalogue>(m_logon);
        m_catalogue->loadFor(sale);
        m_catalogueItems = key;
    }
    return *m_catalogue;
}

void SaleWriter::writeLastExit(const QStringList& codes, const QDate& date)
{
    // Only where the date changes: a product another station holds (an entry
    // invoice) makes the sale wait only on the day's first sale of that product.
    static const sqlbatch::RowBlock kind(
        sqlbatch::columnTypes("PRODUTOS", {"DATASAIDA", "CODIGO", "DATASAIDA"}),
        S("update produtos set DATAsaida = ? where codigo = ? and DATAsaida is distinct from ?"),
        32);
    // In the order of their codes, the order an entry invoice holds its products in:
    // two writers never hold each other's products crosswise.
    QStringList sorted = codes;
    std::sort(sorted.begin(), sorted.end());
    sqlbatch::RowBlock rows = kind;
    // The date is passed as new value and as comparison. "is distinct from" also holds for a null
    // DATASAIDA, so a product's first exit is written, which "<>" would miss.
    for (const QString& code : sorted)
        rows.add({date, code, date});
    rows.run(m_logon);
}

void SaleWriter::prepareStockOut(const Sale& draft)
{
    // No ledger rows are written here. The codes and date are remembered so that writeStockOut can
    // tell whether the dating is already done.
    m_datedCodes = planStockOut(draft, catalogueFor(draft), nullptr);
    m_datedOn = draft.date;
    writeLastExit(m_datedCodes, m_datedOn);
}

void SaleWriter::writeStockOut(const Sale& sale)
{
    static const sqlbatch::RowBlock kind(
        sqlbatch::columnTypes("ESTFIC", {"DATA", "HISTORICO", "CODIGO", "SAIDA", "VALOR", "CUSTO", "NFISCAL",
                                         "PEDIDO", "VENDEDOR", "CLIENTE", "CAIXA", "TERMINAL"}),
        S("insert into estfic (data,historico,codigo,saida,valor,custo,nfiscal,pedido,vendedor,"
          "cliente,caixa,terminal) values (?,?,?,?,?,?,?,?,?,?,?,?)"),
        32);
    sqlbatch::RowBlock rows = kind;
    const QStringList dated = planStockOut(sale, catalogueFor(sale), &rows);
    rows.run(m_logon);
    // If an item was added since the draft, the whole list is run again; products that already
    // have the date are left untouched by the update's condition.
    if (dated != m_datedCodes || sale.date != m_datedOn)
        writeLastExit(dated, sale.date);
}
