/*
 * Lists one customer's ledger rows over a period, with the quantity out multiplied by a value
 * taken from the product. customerItems builds the texts of the choice list and customerOf reads
 * the code back out of such a text, so the two formats must change together. rows() parses
 * customer and dates before it runs its single query, then computes each total.
 */
#include "salesreports/CustomerOutflow.h"
#include "core/WholeNumber.h"

#include "core/FormatFloat.h"
#include "core/LineAmount.h"
#include "db/UnitLogon.h"
#include "reports/ReportFields.h"

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }
constexpr int kHistoryWidth = 30;

// Builds a subquery that yields one product column under its own name. Taking the first match by
// id keeps one result row per ledger row even if a product code occurs twice, where a join would
// repeat the row. The column goes into the SQL as text, so it must be a fixed name from the code.
QString product(const char* column)
{
    return S("(select first 1 p.") + QLatin1String(column)
         + S(" from produtos p where p.codigo = e.codigo order by p.id) as ") + QLatin1String(column);
}

} // namespace

QString CustomerOutflow::title(Valuation v)
{
    switch (v) {
    case Valuation::Cost: return S("CUSTO");
    case Valuation::Sale: return S("VALOR");
    case Valuation::Average: return S("MEDIO");
    }
    return S("CUSTO");
}

QStringList CustomerOutflow::customerItems()
{
    QStringList items;
    RowSet rs = m_logon.run(S("select codigo, nome from clientes order by nome, codigo"));
    // Customer 123 becomes "000123  -  " and the name.
    while (rs.next())
        items << FormatFloat(u"000000", Decimal(rs.integer(u"CODIGO"))) + S("  -  ") + rs.text(u"NOME").left(20);
    return items;
}

std::optional<int> CustomerOutflow::customerOf(const QString& item)
{
    // Only the first dash counts, so a dash within the name does no harm. Text without a dash is
    // read whole, which lets a bare code through.
    const qsizetype dash = item.indexOf(QLatin1Char('-'));
    return readInt(dash < 0 ? item : item.left(dash));
}

QString CustomerOutflow::period(const QString& firstDay, const QString& lastDay)
{
    return S("Periodo de ") + firstDay + S(" a ") + lastDay;
}

RowSet CustomerOutflow::rows(const QString& customerItem, const QString& firstDay, const QString& lastDay,
                             Valuation v, const report::RowWalk& walked)
{
    const std::optional<int> customer = customerOf(customerItem);
    if (!customer)
        throw ShiftFieldRefused(reportmsg::customerNotFound);
    const QDate first = reportfields::date(firstDay);
    const QDate last = reportfields::date(lastDay);
    // This name selects the product column in the query and, in upper case, reads it back below.
    // The value is the one the product has when the report runs, not the e.valor written in the
    // ledger row.
    const char* value = v == Valuation::Cost ? "custo" : v == Valuation::Sale ? "valor" : "medio";
    RowSet rs = m_logon.run(S("select e.data, e.codigo, e.historico, e.saida, ") + product("nome") + S(", ")
                                + product("unidade") + S(", ") + product("locacao") + S(", ") + product(value)
                                + S(" from estfic e where e.cliente = ? and e.data between ? and ? "
                                    "order by e.data, e.id"),
                            {*customer, first, last});
    std::vector<QVariantList> rows;
    while (rs.next()) {
        walked(rs.at() + 1, rs.size());
        const Decimal out = rs.decimal(u"SAIDA");
        const Decimal unit = rs.decimal(QString::fromLatin1(value).toUpper());
        rows.push_back({rs.value(u"DATA"), rs.text(u"CODIGO"), rs.text(u"UNIDADE"), rs.text(u"NOME"),
                        rs.text(u"LOCACAO"), rs.text(u"HISTORICO").left(kHistoryWidth), QVariant::fromValue(out),
                        QVariant::fromValue(unit), QVariant::fromValue(lineAmount(out, unit))});
    }
    // The value column is named CUSTO whichever valuation was chosen; title() gives the heading
    // that fits.
    return RowSet({S("DATA"), S("CODIGO"), S("UNIDADE"), S("NOME"), S("LOCACAO"), S("HISTORICO"), S("SAIDA"),
                   S("CUSTO"), S("TOTAL")},
                  std::move(rows));
}
