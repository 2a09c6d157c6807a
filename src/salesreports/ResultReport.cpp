#include "salesreports/ResultReport.h"

#include "core/LineAmount.h"
#include "db/UnitLogon.h"
#include "reports/ReportFields.h"
#include "registers/ReportChoices.h"

#include <algorithm>

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

constexpr int kNameWidth = 25;

// Per product code: the sums of its sale rows (a sale number other than 0, no VEND,
// a code; every waiter or one) with its first row (by ID), and per product with the
// code (a code two products share comes once per product) the name, the unit cost
// and the group: the product's name, or the first row's history when no product has
// the code; the first row's cost when it is not 0, else the product's. The sums come
// whole shifts at a time from the totals kept per shift and product
// (db/LedgerTotals.h: ESTCAIXA for every waiter, ESTCAIXAVEND per waiter).
//
// When no line of the range waits to be folded into them, they also give the first
// row's cost: each shift keeps its own first row's, and when the product's shifts
// agree on it, it is the range's first row's too; only a product whose shifts differ
// (its cost changed within the range) and a code without a product look their first
// row up. Otherwise the lines waiting (ESTCAIXANOVO) are added, read in the same
// snapshot, every first row is looked up, and a product whose first row may have
// gone since (a waiting line took a row away) finds it again among the rows.
//
// No ORDER BY: the lines (11,000 over a month of a busy house) are put in order
// here, by two whole numbers, cheaper than the database sorting them whole.
QString selectSql(bool oneWaiter, bool linesWaiting)
{
    const QString waiter = oneWaiter ? S(" and vendedor = ?") : QString();
    const QString kept = oneWaiter ? S("estcaixavend") : S("estcaixa");
    if (!linesWaiting)
        return S("select g.codigo, g.primeiro, p.id as produto, g.quant, g.venda, "
                 "iif(p.id is null, (select f.historico from estfic f where f.id = g.primeiro), p.nome) as nome, "
                 "coalesce(nullif(iif(g.custo = g.customax, g.custo, "
                 "(select f.custo from estfic f where f.id = g.primeiro)), 0), p.custo) as custo, p.classe "
                 "from (select codigo, min(primeiro) as primeiro, sum(quant) as quant, sum(venda) as venda, "
                 "min(custo) as custo, max(custo) as customax from %1 where caixa between ? and ?%2 "
                 "group by codigo having sum(linhas) <> 0) g left join produtos p on p.codigo = g.codigo")
            .arg(kept, waiter);
    return S("select g.codigo, g.primeiro, p.id as produto, g.quant, g.venda, "
             "iif(p.id is null, f.historico, p.nome) as nome, coalesce(nullif(f.custo, 0), p.custo) as custo, p.classe "
             "from (select x.codigo, iif(x.retirada = 1, (select min(e.id) from estfic e where e.caixa between ? and ? "
             "and e.nfiscal <> 0 and e.vend is null and trim(e.codigo) = x.codigo and (? = 0 or e.vendedor = ?)), "
             "x.primeiro) as primeiro, x.quant, x.venda "
             "from (select codigo, min(primeiro) as primeiro, sum(quant) as quant, sum(venda) as venda, "
             "max(retirada) as retirada from ("
             "select codigo, primeiro, quant, venda, linhas, 0 as retirada from %1 where caixa between ? and ?%2 "
             "union all select codigo, primeiro, quant, venda, linhas, retirada from estcaixanovo "
             "where caixa between ? and ?%2) group by codigo having sum(linhas) <> 0) x) g "
             "join estfic f on f.id = g.primeiro left join produtos p on p.codigo = g.codigo")
        .arg(kept, waiter);
}

// Whether lines of the shifts first..last wait to be folded.
const QString kLinesWaiting =
    S("select count(*) from rdb$database where exists (select 1 from estcaixanovo where caixa between ? and ?)");

} // namespace

QStringList ResultReport::waiterItems()
{
    return choices::items(choices::waiters(m_logon), {5, S(" "), S("TODOS")});
}

int ResultReport::waiterOf(const QString& item)
{
    return choices::codeOf(item, 5).value_or(0);
}

std::vector<ResultLine> ResultReport::lines(const QString& firstText, const QString& lastText, int waiter,
                                            const report::RowWalk& walked)
{
    const reportfields::ShiftRange range = reportfields::shiftRange(firstText, lastText);
    static const QString kept[2] = {selectSql(false, false), selectSql(true, false)};
    static const QString withWaiting[2] = {selectSql(false, true), selectSql(true, true)};
    const bool oneWaiter = waiter != 0;
    RowSet rs = m_logon.snapshotRead([&] {
        if (integerOf(m_logon.scalar(kLinesWaiting, {range.first, range.last})) == 0) {
            Params params{range.first, range.last};
            if (oneWaiter)
                params.append(waiter);
            return m_logon.run(kept[oneWaiter], params);
        }
        Params params{range.first, range.last, waiter, waiter, range.first, range.last};
        if (oneWaiter)
            params.append(waiter);
        params.append(range.first);
        params.append(range.last);
        if (oneWaiter)
            params.append(waiter);
        return m_logon.run(withWaiting[oneWaiter], params);
    });

    // In the order the products were first sold, and for a code two products share,
    // the first product by ID (a product-less code has one row).
    const int codeAt = rs.columnIndex(u"CODIGO"), firstAt = rs.columnIndex(u"PRIMEIRO"),
              productAt = rs.columnIndex(u"PRODUTO"), quantityAt = rs.columnIndex(u"QUANT"),
              saleAt = rs.columnIndex(u"VENDA"), nameAt = rs.columnIndex(u"NOME"), costAt = rs.columnIndex(u"CUSTO"),
              groupAt = rs.columnIndex(u"CLASSE");
    struct Found {
        qint64 first, product;
        int row;
    };
    std::vector<Found> order;
    order.reserve(size_t(rs.size()));
    for (int i = 0; i < rs.size(); ++i) {
        const QVariantList& r = rs.row(i);
        const QVariant& product = r.at(productAt);
        order.push_back({integerOf(r.at(firstAt)), product.isNull() ? -1 : integerOf(product), i});
    }
    std::sort(order.begin(), order.end(), [](const Found& a, const Found& b) {
        return a.first != b.first ? a.first < b.first : a.product < b.product;
    });

    std::vector<ResultLine> out;
    out.reserve(order.size());
    qint64 previous = 0;
    bool any = false;
    for (size_t n = 0; n < order.size(); ++n) {
        walked(qint64(n) + 1, rs.size());
        const Found& f = order[n];
        if (any && f.first == previous)
            continue;   // the same code's second product: one first row stands for one code
        any = true;
        previous = f.first;
        const QVariantList& r = rs.row(f.row);
        ResultLine l;
        l.code = textOf(r.at(codeAt));
        l.name = textOf(r.at(nameAt)).left(kNameWidth);
        l.unitCost = decimalOf(r.at(costAt));
        l.group = r.at(groupAt).isNull() ? QString() : QString::number(integerOf(r.at(groupAt)));
        l.quantity = decimalOf(r.at(quantityAt));
        l.sale = decimalOf(r.at(saleAt));
        out.push_back(std::move(l));
    }
    // By group as text; within a group in the order the products were first sold.
    std::stable_sort(out.begin(), out.end(),
                     [](const ResultLine& a, const ResultLine& b) { return a.group < b.group; });
    return out;
}

RowSet ResultReport::rows(const std::vector<ResultLine>& lines)
{
    std::vector<QVariantList> rows;
    rows.reserve(lines.size());
    for (const ResultLine& l : lines) {
        const Decimal cost = lineAmount(l.quantity, l.unitCost);
        const Decimal sale = lineAmount(l.sale);
        const Decimal result = sale - cost;
        rows.push_back({QVariant(), l.code, l.name, QVariant::fromValue(l.quantity), QVariant::fromValue(cost),
                        QVariant::fromValue(sale), QVariant::fromValue(result), l.group});
    }
    return RowSet({S("DATA"), S("CODIGO"), S("NOME"), S("QUANT"), S("CUSTO"), S("VENDA"), S("APURADO"), S("CLASSE")},
                  std::move(rows));
}
