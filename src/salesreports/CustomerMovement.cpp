/*
 * Turns one customer's sale rows from the stock ledger into report lines. A single pass filters
 * the rows and either appends each one or adds it to the line with the same key; the lines are
 * then put in order and their amounts rounded. The result of lines() is what rows() lays out as a
 * table for the report.
 */
#include "salesreports/CustomerMovement.h"
#include "core/WholeNumber.h"

#include "core/LineAmount.h"
#include "core/uMensagem.h"
#include "db/UnitLogon.h"
#include "reports/ReportFields.h"

#include <algorithm>
#include <map>
#include <numeric>

namespace {
QString S(const char* s) { return QString::fromUtf8(s); }
constexpr int kKeyWidth = 30;
} // namespace

std::pair<QString, QString> CustomerMovement::shiftTexts(const QString& first, const QString& last)
{
    if (!readInt(first) || !readInt(last))
        return {S("0"), S("0")};
    return {first.trimmed(), last.trimmed()};
}

std::vector<MovementLine> CustomerMovement::lines(const QString& customerText, int firstShift, int lastShift,
                                                  const MovementFilter& filter, const report::RowWalk& walked)
{
    const std::optional<int> customer = readInt(customerText);
    if (!customer)
        throw ShiftFieldRefused(reportmsg::customerNotFound);
    const QString product = TrimText(filter.product);
    // "0" and "00" both read as zero and mean every product. Text that is no number does not equal
    // 0 and stays a filter, compared as text, so "07" does not match "7".
    const bool everyProduct = product.isEmpty() || readInt(product) == 0;

    RowSet rs = m_logon.run(
        S("select e.codigo, e.historico, e.caixa, e.saida, e.valor, "
          "(select first 1 p.nome from produtos p where p.codigo = e.codigo order by p.id) as nome "
          "from estfic e where e.cliente = ? and e.caixa between ? and ? and e.nfiscal is not null "
          "order by e.data, e.id"),
        {*customer, firstShift, lastShift});
    std::vector<MovementLine> out;
    std::vector<int> lastRead;   // per line: the number of the last row it took
    std::map<QString, size_t> byKey;
    for (int read = 0; rs.next(); ++read) {
        walked(read + 1, rs.size());
        const QString history = rs.text(u"HISTORICO");
        if (filter.accountOnly && !history.startsWith(S("*C")))
            continue;
        const QString code = TrimText(rs.text(u"CODIGO"));
        if (!everyProduct && code != product)
            continue;
        MovementLine row;
        // Rows without a code are grouped by the first 30 characters of their history, so longer
        // texts that differ only after that share a line.
        row.key = code.isEmpty() ? TrimText(history.left(kKeyWidth)) : code;
        row.name = code.isEmpty() ? history : rs.text(u"NOME");
        row.cash = rs.integer(u"CAIXA");
        row.quantity = rs.decimal(u"SAIDA");
        row.unitValue = rs.decimal(u"VALOR");
        row.amount = row.quantity * row.unitValue;
        // In the analytic list the search is skipped, so each row becomes a line of its own even
        // when its key has been seen.
        const auto found = filter.analytic ? byKey.end() : byKey.find(row.key);
        if (found == byKey.end()) {
            byKey[row.key] = out.size();
            out.push_back(row);
            lastRead.push_back(read);
            continue;
        }
        MovementLine& line = out[found->second];
        // Rows come by date and id, so overwriting leaves the shift and name of the latest one.
        // The unit value is not touched here; it is worked out once the sums are complete.
        line.cash = row.cash;
        line.name = row.name;
        line.quantity += row.quantity;
        line.amount += row.amount;
        lastRead[found->second] = read;
    }
    // A product's line stands where its last row was read.
    std::vector<size_t> order(out.size());
    // Rows read as A, B, A give A the last position 2 and B 1, so B is printed before A. No two
    // lines share a position, so the sort needs no tie rule.
    std::iota(order.begin(), order.end(), size_t(0));
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return lastRead[a] < lastRead[b]; });
    std::vector<MovementLine> sorted;
    sorted.reserve(out.size());
    for (size_t i : order)
        sorted.push_back(std::move(out[i]));
    out = std::move(sorted);
    // Each line's amount to the cent, as it is printed and as the report's total adds it.
    for (MovementLine& l : out) {
        // Rounding waits until the sum is complete: three rows of 0.333 give 0.999 and then 1.00,
        // where rounding each first would give 0.99.
        l.amount = lineAmount(l.amount);
        // 2 at 5.00 and 1 at 8.00 make 18.00 for 3, a unit value of 6.00. Quantities that cancel
        // out to zero give 0 and avoid the division.
        if (!filter.analytic)
            l.unitValue = l.quantity.isZero() ? Decimal() : l.amount / l.quantity;
    }
    return out;
}

RowSet CustomerMovement::rows(const std::vector<MovementLine>& lines)
{
    std::vector<QVariantList> rows;
    rows.reserve(lines.size());
    for (const MovementLine& l : lines)
        rows.push_back({l.cash, QVariant(), l.name, QVariant::fromValue(l.unitValue), QVariant::fromValue(l.quantity),
                        QVariant::fromValue(l.amount)});
    return RowSet({S("UNIDADE"), S("DATA"), S("NOME"), S("VALOR"), S("SAI"), S("TOTAL")}, std::move(rows));
}
