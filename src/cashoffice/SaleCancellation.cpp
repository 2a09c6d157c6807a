/*
 * Lists recent closed sales, shows the products of one and cancels one. A cancellation checks the
 * typed fields in turn, finds the single sale they point to, and then does all its writing inside
 * one database action: it locks the sale, logs it and deletes the rows tied to its number.
 * Products and cancellation read the typed number through the same function, so a text means the
 * same sale in both.
 */
#include "cashoffice/SaleCancellation.h"
#include "core/DateReader.h"
#include "core/WholeNumber.h"

#include "core/FormatFloat.h"
#include "core/uMensagem.h"
#include "db/UnitLogon.h"
#include "reports/ShiftFields.h"

#include <stdexcept>

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

constexpr int kCupomWidth = 30;     // EXCLUIDOS.CUPOM
constexpr int kUserWidth = 20;      // EXCLUIDOS.USUARIO

// The lookup, the locking read and latest() all select this list because each hands its rows to
// closedSaleOf(); a column that function needs must stay here.
const QString kSaleColumns = S("id, nota, data, cliente, valor, caixa, terminal, tipo");

} // namespace

std::vector<ClosedSaleRow> SaleCancellation::latest(bool byDate)
{
    RowSet rs = latestSales(m_logon, kSaleColumns, byDate ? SaleRank::Date : SaleRank::Number, 100);
    std::vector<ClosedSaleRow> list;
    while (rs.next())
        list.push_back(closedSaleOf(rs));
    return list;
}

// Text that does not parse, overflows the decimal or reaches 1,000,000,000 in size gives 0, while
// a value of 12.6 gives 13. A negative number comes back negative, which is why cancel() tests for
// a number above 0 and not just for 0.
qint64 SaleCancellation::saleNumberOf(const QString& text)
{
    std::optional<Decimal> n;
    try {
        n = Decimal::parse(text.trimmed());
    } catch (const std::overflow_error&) {
        return 0;
    }
    if (!n || n->abs() >= Decimal(1'000'000'000))
        return 0;
    return n->roundTo(0).truncToInt();
}

QStringList SaleCancellation::products(const QString& saleText)
{
    const qint64 nota = saleNumberOf(saleText);
    // PEDIDO counts only for rows without an invoice number, so a row invoiced under another
    // number is not listed because its order number happens to match. Adding 0 to a column keeps
    // Firebird from using that column's index for the test or the sort.
    RowSet rs = m_logon.run(S("select e.data, e.codigo, e.saida, "
                              "(select first 1 p.nome from produtos p where p.codigo = e.codigo) as pnome "
                              "from estfic e where e.nfiscal = ? or (e.pedido = ? and e.nfiscal + 0 is null) order by e.id + 0"),
                            {nota, nota});
    if (rs.isEmpty())
        return {};
    QStringList lines{PadRight(S("Data"), 10) + S("  ") + PadRight(S("Codigo"), 14) + S(" ") + PadRight(S("Quant"), 12)
                      + S(" ") + PadRight(S("Produto"), 25)};
    while (rs.next())
        lines << PadRight(rs.date(u"DATA").toString(S("dd/MM/yy")), 10) + S("  ") + PadRight(rs.text(u"CODIGO"), 14)
                     + S(" ") + PadRight(FormatFloatLeftPadded(S("###.#"), 10, rs.decimal(u"SAIDA")), 12) + S(" ")
                     + PadRight(rs.text(u"PNOME"), 25);
    return lines;
}

void SaleCancellation::removeStockRows(const ClosedSaleRow& sale, bool narrowByCash)
{
    const QString cash = narrowByCash ? S(" and caixa = ?") : QString();
    Params p{sale.nota, sale.terminal};
    if (narrowByCash)
        p.append(sale.caixa);
    // Both statements take the same parameters in the same order; the cash condition is appended
    // last in the text, so its value must come last too.
    m_logon.run(S("delete from estfic where nfiscal = ? and terminal = ?") + cash, p);
    m_logon.run(S("delete from estfic where pedido = ? and nfiscal is null and terminal = ?") + cash, p);
}

void SaleCancellation::removeDeliveryDiscount(const ClosedSaleRow& sale)
{
    // A delivery sale's number is its shift by "#00" followed by its invoice
    // counter by "#0000"; its discount row reads "Desconto Cupom" and that text.
    const QString number = QString::number(sale.nota);
    const QString shift = QString::number(sale.caixa);
    // The sale number must begin with the shift's digits and have a counter after them, otherwise
    // no discount text can be built from it.
    if (!number.startsWith(shift) || number.size() <= shift.size())
        return;
    // With shift 7 and sale 70012, "#00" gives "07" and the rest of the number is "0012", so the
    // row looked for reads "Desconto Cupom070012".
    const QString text = FormatFloat(u"#00", Decimal(sale.caixa)) + number.mid(shift.size());
    m_logon.run(S("delete from desploja where historico = ? and caixa = ? and terminal = 1"),
                {S("Desconto Cupom") + text, sale.caixa});
}

ClosedSaleRow SaleCancellation::cancel(const CancelRequest& r)
{
    const qint64 nota = saleNumberOf(r.sale);
    if (nota <= 0)
        throw CancelRefused(cancelmsg::notFound);
    const std::optional<int> terminal = readInt(r.terminal);
    if (!terminal)
        throw CancelRefused(cancelmsg::invalidTerminal);
    const TypedDate typedDate = readDate(r.date);
    if (!typedDate.isDate())
        throw CancelRefused(cancelmsg::invalidDate);
    // The typed date goes into the log row; the sale itself is found by number and station.
    const QDate date = typedDate.date;

    // Exactly one sale of that number at that station, narrowed by the cash number.
    std::vector<ClosedSaleRow> found;
    RowSet rs = m_logon.run(S("select ") + kSaleColumns + S(" from fatura where nota = ? and terminal = ? order by id"),
                            {nota, *terminal});
    while (rs.next())
        found.push_back(closedSaleOf(rs));
    // Taken before the list is narrowed: it later decides whether the deletes also need the cash
    // number, without which they would take the rows of the other sales that share number and
    // station.
    const bool several = found.size() > 1;
    if (several) {
        const std::optional<int> cash = readInt(r.cash);
        // An unreadable cash number empties the list and asks for the cash; a readable one that
        // matches no sale gives "not found"; one that still leaves two or more asks again.
        std::erase_if(found, [&](const ClosedSaleRow& s) { return !cash || s.caixa != *cash; });
        if (found.size() != 1)
            throw CancelRefused(found.empty() && cash ? cancelmsg::notFound : cancelmsg::whichCash);
    }
    if (found.empty())
        throw CancelRefused(cancelmsg::notFound);
    ClosedSaleRow sale = found.front();

    const QString cupom = (S("CP:") + QString::number(sale.nota) + S(" CX:") + QString::number(sale.caixa)
                           + S(" Term:") + QString::number(sale.terminal))
                              .left(kCupomWidth);
    m_logon.action([&] {
        // Hold the sale: a second station cancelling it waits, then finds it gone.
        RowSet held = m_logon.run(S("select ") + kSaleColumns + S(" from fatura where id = ? with lock"), {sale.id});
        if (!held.next())
            throw CancelRefused(cancelmsg::notFound);
        // From here on the locked row replaces the one read before the action, so the amount
        // logged, the type tested and the sale returned are those in force at the deletion.
        sale = closedSaleOf(held);
        const QString cash = several ? S(" and caixa = ?") : QString();
        Params p{sale.nota, sale.terminal};
        if (several)
            p.append(sale.caixa);
        m_logon.run(S("insert into EXCLUIDOS (id,data,usuario,cupom,valor) values (GEN_ID(excluidos,1),?,?,?,?)"),
                    {date, r.authoriser.left(kUserWidth), cupom, sale.valor.roundTo(2)});
        m_logon.run(S("delete from recarq where nfiscal = ? and terminal = ?") + cash, p);
        removeStockRows(sale, several);
        m_logon.run(S("delete from fatura where nota = ? and terminal = ?") + cash, p);
        m_logon.run(S("delete from servico where controle = ? and terminal = ?") + cash, p);
        if (sale.tipo == 3)
            removeDeliveryDiscount(sale);
    });
    return sale;
}
