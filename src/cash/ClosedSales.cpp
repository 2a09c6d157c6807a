#include "cash/ClosedSales.h"

#include "db/UnitLogon.h"

namespace {
QString S(const char* s) { return QString::fromUtf8(s); }
} // namespace

ClosedSaleRow closedSaleOf(const RowSet& rs)
{
    ClosedSaleRow s;
    s.id = rs.integer(u"ID");
    s.nota = rs.integer(u"NOTA");
    s.data = rs.date(u"DATA");
    s.cliente = rs.text(u"CLIENTE");
    s.valor = rs.decimal(u"VALOR");
    s.caixa = int(rs.integer(u"CAIXA"));
    s.terminal = int(rs.integer(u"TERMINAL"));
    s.tipo = int(rs.integer(u"TIPO"));
    return s;
}

RowSet latestSales(TLogon& logon, const QString& columns, SaleRank rank, int count)
{
    const QString head = S("select first ") + QString::number(count) + S(" ") + columns + S(" from fatura");
    if (rank == SaleRank::Written)
        return logon.run(head + S(" order by id desc"));   // down the descending index
    // When `count` sales of the last shifts reach the floor, the `count` highest of
    // all the sales reach it too (a sale below it ranks below those, and a null
    // ranks last). Fewer than `count` such sales in the last 30 shifts: the whole
    // table is sorted.
    const QString column = rank == SaleRank::Date ? S("data") : S("nota");
    const QString order = rank == SaleRank::Date ? S(" order by data desc, id desc") : S(" order by nota desc");
    const qint64 shift = integerOf(logon.scalar(S("select coalesce(max(caixa), 0) from contcaixa")));
    QVariant floor;
    for (const qint64 shifts : {2, 30}) {
        RowSet newest = logon.run(S("select first 1 skip ") + QString::number(count - 1) + S(" ") + column
                                      + S(" from fatura where caixa >= ? and ") + column + S(" is not null order by ")
                                      + column + S(" desc"),
                                  {shift - shifts});
        if (newest.next()) {
            floor = newest.value(0);
            break;
        }
    }
    return floor.isNull() ? logon.run(head + order)
                          : logon.run(head + S(" where ") + column + S(" >= ?") + order, {floor});
}
