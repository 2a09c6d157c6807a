#include "salesreports/ResultReport.h"

#include "core/LineAmount.h"
#include "db/UnitLogon.h"
#include "reports/ReportFields.h"
#include "registers/ReportChoices.h"

#include <QSet>

#include <algorithm>

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

constexpr int kNameWidth = 25;

// Per product code: the sums of its sale rows (a sale number other than 0, no VEND,
// a code; every waiter or one), its first row (by ID) with the cost and history that
// stand for it, and the product's row (a code two products share comes once per
// product: the first by ID counts). The sums come whole shifts at a time from the
// totals kept per shift and product (db/LedgerTotals.h: ESTCAIXA for every waiter,
// ESTCAIXAVEND per waiter) and the lines waiting to be folded into them, read in one
// snapshot; a product whose first row may have gone since (a waiting line took a row
// away) finds it again among the rows.
QString selectSql(bool oneWaiter)
{
    const QString waiter = oneWaiter ? S(" and vendedor = ?") : QString();
    return S("select g.codigo, g.primeiro, g.quant, g.venda, f.custo, f.historico, p.id as produto, p.nome, "
             "p.custo as custoprod, p.classe "
             "from (select x.codigo, iif(x.retirada = 1, (select min(e.id) from estfic e where e.caixa between ? and ? "
             "and e.nfiscal <> 0 and e.vend is null and trim(e.codigo) = x.codigo and (? = 0 or e.vendedor = ?)), "
             "x.primeiro) as primeiro, x.quant, x.venda "
             "from (select codigo, min(primeiro) as primeiro, sum(quant) as quant, sum(venda) as venda, "
             "max(retirada) as retirada from ("
             "select codigo, primeiro, quant, venda, linhas, 0 as retirada from %1 where caixa between ? and ?%2 "
             "union all select codigo, primeiro, quant, venda, linhas, retirada from estcaixanovo "
             "where caixa between ? and ?%2) group by codigo having sum(linhas) <> 0) x) g "
             "join estfic f on f.id = g.primeiro left join produtos p on p.codigo = g.codigo "
             "order by g.primeiro, p.id")
        .arg(oneWaiter ? S("estcaixavend") : S("estcaixa"), waiter);
}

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
    static const QString everyWaiter = selectSql(false), oneWaiter = selectSql(true);
    Params params{range.first, range.last, waiter, waiter, range.first, range.last};
    if (waiter != 0)
        params.append(waiter);
    params.append(range.first);
    params.append(range.last);
    if (waiter != 0)
        params.append(waiter);
    RowSet rs = m_logon.snapshotRead([&] { return m_logon.run(waiter != 0 ? oneWaiter : everyWaiter, params); });
    std::vector<ResultLine> out;
    out.reserve(size_t(rs.size()));
    QSet<QString> seen;
    while (rs.next()) {
        walked(rs.at() + 1, rs.size());
        ResultLine l;
        l.code = rs.text(u"CODIGO");
        if (seen.contains(l.code))
            continue;   // the same code's second product
        seen.insert(l.code);
        const bool known = !rs.isNull(u"PRODUTO");
        l.name = (known ? rs.text(u"NOME") : rs.text(u"HISTORICO")).left(kNameWidth);
        l.unitCost = rs.decimal(u"CUSTO");
        if (l.unitCost.isZero())
            l.unitCost = rs.decimal(u"CUSTOPROD");
        l.group = known && !rs.isNull(u"CLASSE") ? QString::number(rs.integer(u"CLASSE")) : QString();
        l.quantity = rs.decimal(u"QUANT");
        l.sale = rs.decimal(u"VENDA");
        out.push_back(l);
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
