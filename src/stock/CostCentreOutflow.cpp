/*
 * Adds up the ledger's outflow per product over a period and returns it valued and ordered by
 * product group. The cost centre travels as list text: costCentres offers it, and lines turns it
 * back into a code with costCentreCode to narrow the query. The SQL does the summing and the
 * first-met order; the C++ side values the lines and then sorts them by group.
 */
#include "stock/CostCentreOutflow.h"
#include "core/WholeNumber.h"

#include "core/FormatFloat.h"
#include "core/LineAmount.h"
#include "core/uMensagem.h"

#include <algorithm>

QString CostCentreOutflow::costCentreText(qint64 code, const QString& name)
{
    // The four-digit padding is what costCentreCode reads back: code 3 gives "0003", followed by
    // the separator and the name.
    return FormatFloat(u"0000", Decimal(code)) + QStringLiteral("  -  ") + name;
}

QStringList CostCentreOutflow::costCentres() const
{
    QStringList list;
    RowSet rows = m_logon.run(QStringLiteral("select CODIGO, GENERO from GENERO"));
    while (rows.next())
        list << costCentreText(rows.integer(u"CODIGO"), rows.text(u"GENERO"));
    return list;
}

std::optional<qint64> CostCentreOutflow::costCentreCode(const QString& text)
{
    const QString code = text.left(4);
    if (TrimText(code).isEmpty())
        return std::nullopt;
    // Four characters that are no whole number give none as well, and lines then filters by no
    // cost centre.
    const std::optional<int> n = readInt(code);
    if (!n)
        return std::nullopt;
    return *n;
}

RowSet CostCentreOutflow::lines(const QDate& first, const QDate& last, const QString& costCentreText,
                                const report::RowWalk& walked) const
{
    const std::optional<qint64> centre = costCentreCode(costCentreText);
    // The subselects take the product row with the lowest ID, so a code registered twice does not
    // double the sums as a join would. CADASTRADO tells a missing product from one whose name is
    // null.
    QString sql = QStringLiteral(
        "select t.CODIGO, t.SAIDA, t.PRIMEIRO, t.PRIMEIRA,"
        " (select first 1 p.NOME from PRODUTOS p where p.CODIGO = t.CODIGO order by p.ID) as NOME,"
        " (select first 1 p.CUSTO from PRODUTOS p where p.CODIGO = t.CODIGO order by p.ID) as CUSTO,"
        " (select first 1 p.CLASSE from PRODUTOS p where p.CODIGO = t.CODIGO order by p.ID) as CLASSE,"
        " (select count(*) from PRODUTOS p where p.CODIGO = t.CODIGO) as CADASTRADO"
        " from (select e.CODIGO, sum(coalesce(e.SAIDA, 0)) as SAIDA, min(e.DATA) as PRIMEIRA, min(e.ID) as PRIMEIRO"
        "       from ESTFIC e where (e.DATA between ? and ?)");
    // Parameters bind by position: the centre's clause comes after the two dates, so its value is
    // appended after them.
    Params params{first, last};
    if (centre) {
        sql += QStringLiteral(" and e.CCUSTO = ?");
        params.append(*centre);
    }
    sql += QStringLiteral(" group by e.CODIGO) t order by t.PRIMEIRA, t.PRIMEIRO");
    RowSet read = m_logon.run(sql, params);

    // Keeps the sort keys beside the finished row; hasGroup separates a null CLASSE from a real
    // group code.
    struct Line {
        QVariantList values;
        qint64 group;
        bool hasGroup;
    };
    std::vector<Line> lines;
    while (read.next()) {
        walked(read.at() + 1, read.size());
        const Decimal outflow = read.decimal(u"SAIDA");
        const QVariant cost = read.value(u"CUSTO");
        // A null cost counts as 0 in the total, while the CUSTO column keeps the null.
        const Decimal total = lineAmount(outflow, cost.isNull() ? Decimal(0) : decimalOf(cost));
        const bool known = read.integer(u"CADASTRADO") > 0;
        lines.push_back({{read.value(u"CODIGO"), known ? read.value(u"NOME") : QVariant(outflowtext::noProduct),
                          QVariant::fromValue(outflow), cost, QVariant::fromValue(total), read.value(u"CLASSE")},
                         read.integer(u"CLASSE"), !read.isNull(u"CLASSE")});
    }
    // Each group once, groups by code (products without one last).
    std::stable_sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) {
        // Groups 7, none, 2 come out as 2, 7, none. The sort must stay stable, since equal groups
        // rely on the query's order by first date and ID.
        if (a.hasGroup != b.hasGroup)
            return a.hasGroup;
        return a.group < b.group;
    });
    std::vector<QVariantList> rows;
    rows.reserve(lines.size());
    for (Line& l : lines)
        rows.push_back(std::move(l.values));
    return RowSet({QStringLiteral("CODIGO"), QStringLiteral("NOME"), QStringLiteral("SAIDA"), QStringLiteral("CUSTO"),
                   QStringLiteral("TOTAL"), QStringLiteral("CLASSE")},
                  std::move(rows));
}
