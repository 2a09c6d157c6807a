/*
 * Builds ranking lines by two paths that end in the same form. One waiter's products and the kits
 * come from a grouped statement through a shared reader, already sorted by the database. Products
 * of every waiter come from kept totals, which are merged by code, named and sorted here. Either
 * result then goes through the same conversion to report rows. A change to the order or to the
 * meaning of a line has to be made in both paths.
 */
#include "salesreports/SalesRanking.h"

#include "core/LineAmount.h"
#include "db/LedgerTotals.h"
#include "db/UnitLogon.h"
#include "reports/ReportFields.h"
#include "registers/ReportChoices.h"
#include "stock/StockLedger.h"

#include <QHash>
#include <QSet>
#include <algorithm>

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

// Grouped on the trimmed code, an expression: the rows of the period are read in
// one pass and sorted, never walked in code order through the code index.
const QString kProducts = S(
    "select g.codigo, g.data, g.quan, g.total, "
    "(select first 1 p.nome from produtos p where p.codigo = g.codigo order by p.id) as nome "
    "from (select trim(e.codigo) as codigo, min(e.data) as data, sum(e.saida) as quan, sum(e.saida * e.valor) as total "
    "from estfic e where e.data between ? and ? and e.saida <> 0 and trim(coalesce(e.codigo, '')) <> '' "
    "and (? = 0 or e.vendedor = ?) group by trim(e.codigo)) g "
    "order by g.quan desc, g.codigo");

// The two halves cannot overlap: the first takes rows with a blank code, the second joins on a
// kit's code. Products are first reduced to one row per code, because the join would otherwise
// repeat the ledger rows: with two products sharing a code, 3 sold would count as 6. Each half
// binds its own pair of dates.
const QString kKits = S(
    "select k.codigo, k.nome, k.data, k.quan, k.total from ("
    "select cast('' as varchar(14)) as codigo, e.historico as nome, min(e.data) as data, sum(e.saida) as quan, "
    "sum(e.saida * e.valor) as total from estfic e "
    "where e.data between ? and ? and e.saida <> 0 and trim(coalesce(e.codigo, '')) = '' group by e.historico "
    "union all "
    "select e.codigo, min(p.nome), min(e.data), sum(e.saida), sum(e.saida * e.valor) "
    "from (select codigo, min(nome) as nome from produtos where composicao = 'S' group by codigo) p "
    "join estfic e on e.codigo = p.codigo where e.data between ? and ? and e.saida <> 0 group by e.codigo) k "
    "order by k.quan desc, k.nome, k.codigo");

} // namespace

QStringList SalesRanking::waiterItems()
{
    return choices::items(choices::waiters(m_logon), {5, S(" "), S(" Todos")});
}

// Works for any statement that returns CODIGO, NOME, DATA, QUAN and TOTAL, and keeps the order the
// statement gives.
std::vector<RankingLine> SalesRanking::read(const QString& sql, const Params& params, const report::RowWalk& walked)
{
    RowSet rs = m_logon.run(sql, params);
    std::vector<RankingLine> out;
    out.reserve(size_t(rs.size()));
    while (rs.next()) {
        walked(rs.at() + 1, rs.size());
        out.push_back({rs.text(u"CODIGO"), rs.text(u"NOME"), rs.date(u"DATA"), rs.decimal(u"QUAN"),
                       rs.decimal(u"TOTAL")});
    }
    return out;
}

std::vector<RankingLine> SalesRanking::products(const QString& firstDay, const QString& lastDay,
                                                const QString& waiterItem, const report::RowWalk& walked)
{
    const QDate first = reportfields::date(firstDay);
    const QDate last = reportfields::date(lastDay);
    const std::optional<int> waiter = choices::codeOf(waiterItem, 5);
    // A text without a number is refused rather than taken as 0, which would rank every waiter's
    // sales.
    if (!waiter)
        throw ShiftFieldRefused(reportmsg::fillError);
    // The waiter is bound twice, for the test against 0 and for the comparison with VENDEDOR.
    if (*waiter != 0)
        return read(kProducts, {first, last, *waiter, *waiter}, walked);   // the totals are not kept per waiter
    return everyWaiter(first, last, walked);
}

std::vector<RankingLine> SalesRanking::everyWaiter(const QDate& first, const QDate& last,
                                                   const report::RowWalk& walked)
{
    // What left stock per code, from the totals kept beside the ledger; a code is
    // counted without its trailing blanks, as the product it names.
    const QHash<QString, stock::Exits> exits = stock::StockLedger(m_logon).exitsOver(first, last);
    QHash<QString, RankingLine> byCode;
    qint64 recNo = 0;
    for (auto it = exits.begin(); it != exits.end(); ++it) {
        // Counted before blank codes are skipped, so the progress still reaches the full size.
        walked(++recNo, exits.size());
        const QString code = it.key().trimmed();
        if (code.isEmpty())
            continue;
        // Creates an empty line on first sight of a code; keys that differ only in outer blanks
        // then add up in it. With 2 under "12" and 3 under "12 ", the line for "12" holds 5.
        RankingLine& l = byCode[code];
        l.code = code;
        l.quantity += it->quantity;
        l.total += it->value;
        // A valid date gives way only to an earlier valid one, so a total without a date cannot
        // wipe out one already found.
        if (!l.date.isValid() || (it->first.isValid() && it->first < l.date))
            l.date = it->first;
    }
    if (!byCode.isEmpty()) {
        // The name of the first product (by ID) with the code, compared as the
        // database compares codes.
        QSet<QString> named;
        // Products arrive by ID and the first match wins. The set records which codes are settled,
        // since an empty name on the line could equally be the first product's own name.
        RowSet names = m_logon.run(S("select codigo, nome from produtos order by id"));
        while (names.next()) {
            const QString code = ledgertotals::codeKey(names.text(u"CODIGO"));
            auto found = byCode.find(code);
            if (found != byCode.end() && !named.contains(code)) {
                named.insert(code);
                found->name = names.text(u"NOME");
            }
        }
    }
    std::vector<RankingLine> out;
    out.reserve(size_t(byCode.size()));
    for (RankingLine& l : byCode) {
        out.push_back(std::move(l));
    }
    // The hash has no order of its own, so ties need the code to come out the same each time.
    // Codes compare as text: with equal quantities "10" comes before "9".
    std::sort(out.begin(), out.end(), [](const RankingLine& a, const RankingLine& b) {
        return a.quantity != b.quantity ? b.quantity < a.quantity : a.code < b.code;
    });
    return out;
}

std::vector<RankingLine> SalesRanking::kits(const QString& firstDay, const QString& lastDay,
                                           const report::RowWalk& walked)
{
    const QDate first = reportfields::date(firstDay);
    const QDate last = reportfields::date(lastDay);
    return read(kKits, {first, last, first, last}, walked);
}

RowSet SalesRanking::rows(const std::vector<RankingLine>& lines)
{
    std::vector<QVariantList> rows;
    rows.reserve(lines.size());
    for (const RankingLine& l : lines) {
        // The average is the unit value sold (9,99 for half a kit at 9,99, whose line prints 5,00).
        const Decimal average = l.quantity.isZero() ? Decimal() : l.total / l.quantity;
        // The values follow the order of the column names given to the RowSet below; change both
        // together.
        rows.push_back({l.code, l.date, l.name, QVariant::fromValue(l.quantity), QVariant::fromValue(average),
                        QVariant::fromValue(lineAmount(l.total))});
    }
    return RowSet({S("CODIGO"), S("DATA"), S("NOME"), S("QUAN"), S("MEDIO"), S("TOTAL")}, std::move(rows));
}

QString SalesRanking::productPeriod(const QString& firstDay, const QString& lastDay, const QString& waiterText)
{
    return firstDay + S(" a ") + lastDay + S(" Garcon :") + waiterText;
}

QString SalesRanking::kitPeriod(const QString& firstDay, const QString& lastDay)
{
    return firstDay + S(" a ") + lastDay;
}
