/*
 * Produces the rows and page layouts of two product lists, one of products short of their minimum
 * and one of stock with its value. Each rows() reads the products in one statement and the
 * ledger's movements in another, then joins them in memory by code into a RowSet. The matching
 * static report() refers to those columns by name, so a rename has to be made in both. Both lists
 * are sorted by class first because both layouts group on CLASSE. clearStoredColumns() is a
 * separate step that neither rows() triggers.
 */
#include "stock/StockPosition.h"

#include "core/LineAmount.h"
#include "db/LedgerTotals.h"
#include "db/UnitLogon.h"
#include "reports/PageHeader.h"
#include "stock/StockLedger.h"
#include "stock/StockReports.h"

using namespace report;
using stockreports::number;

namespace stockposition {

// Selection happens twice: the statement narrows on the stored ESTGERAL, then the loop decides on
// the ledger's stock. A product stored at 12 with a minimum of 10 is not read at all, even if its
// ledger stock is 3.
RowSet MinimumStock::rows(int group) const
{
    RowSet read = stockreports::products(
        m_logon,
        QStringLiteral("p.codigo, p.nome, p.unidade, p.classe, %1, p.fornecedor, p.custo, p.minimo")
            .arg(stockreports::groupNameColumn()),
        group, QStringLiteral("p.classe, p.nome"),
        QStringLiteral("p.minimo is not null and coalesce(p.estgeral, 0) <= p.minimo"));
    const QHash<QString, stock::Movement> ledger = stock::StockLedger(m_logon).movementByCode(group);

    // Values are matched to these names by position, so the list in rows.add() below has to keep
    // this order.
    stockreports::Rows rows({QStringLiteral("CODIGO"), QStringLiteral("NOME"), QStringLiteral("UNIDADE"),
                             QStringLiteral("CLASSE"), QStringLiteral("GRUPO"), QStringLiteral("FORNECEDOR"),
                             QStringLiteral("ATUAL"), QStringLiteral("MINIMO"), QStringLiteral("CUSTO"),
                             QStringLiteral("SUGESTAO")});
    while (read.next()) {
        const QString code = read.text(u"CODIGO");
        const Decimal stock = ledger.value(ledgertotals::codeKey(code)).stock();
        const Decimal minimum = read.decimal(u"MINIMO");
        const Decimal missing = minimum - stock;
        // The statement lets equality through and this drops it: minimum 10 with stock 10 leaves 0
        // missing, while stock 7.5 suggests 2.5 and stock -2 suggests 12.
        if (missing <= Decimal())
            continue;
        rows.add({code, read.value(u"NOME"), read.value(u"UNIDADE"), read.value(u"CLASSE"), read.value(u"GRUPO"),
                  read.value(u"FORNECEDOR"), number(stock), number(minimum), read.value(u"CUSTO"), number(missing)});
    }
    return rows.take();
}

Definition MinimumStock::report(const RowSet& empresa, const QString& printed)
{
    Definition def;
    def.pageHeader.height = backOfficeHeader(def, text::minimumTitle, empresa, printed);
    const double w = def.bodySize().width();
    const QString quantity = QStringLiteral("##,##0.0");
    listColumns(def, {{QStringLiteral("CODIGO"), QStringLiteral("CODIGO"), {0, 20, true}},
                      {QStringLiteral("PRODUTO"), QStringLiteral("NOME"), {22, 58}},
                      {QStringLiteral("Und"), QStringLiteral("UNIDADE"), {81, 9}},
                      {QStringLiteral("FORNECEDOR"), QStringLiteral("FORNECEDOR"), {91, 25, true}},
                      {QStringLiteral("ATUAL"), QStringLiteral("ATUAL"), {117, 17, true}, quantity},
                      {QStringLiteral("MINIMO"), QStringLiteral("MINIMO"), {135, 17, true}, quantity},
                      {QStringLiteral("CUSTO"), QStringLiteral("CUSTO"), {153, 18, true}, QStringLiteral("##,##0.00")},
                      {QStringLiteral("SUGESTÃO"), QStringLiteral("SUGESTAO"), {172, w - 172, true}, quantity}});
    // The heading takes CLASSE and GRUPO from the row, so rows() must supply GRUPO although no
    // column prints it.
    Group g;
    g.column = QStringLiteral("CLASSE");
    g.header.height = 7;
    g.header.add(stockreports::groupHeading(QStringLiteral("CENTRO DE CUSTO : "), w));
    def.groups.push_back(std::move(g));
    return def;
}

// "is distinct from" counts a null as different from 0, so nulls are set to 0 too; with <> alone
// they would be passed over.
void CurrentStock::clearStoredColumns()
{
    // A product whose four columns are 0 already is left as it is: the same result,
    // without a new version of every product at each print.
    m_logon.exec(QStringLiteral("update produtos set estgeral = 0, estoque = 0, entrada = 0, saida = 0 "
                                "where estgeral is distinct from 0 or estoque is distinct from 0 "
                                "or entrada is distinct from 0 or saida is distinct from 0"));
}

RowSet CurrentStock::rows(int group, Value value, bool onlyWithStock, const report::RowWalk& walked) const
{
    RowSet read = stockreports::products(
        m_logon,
        QStringLiteral("p.codigo, p.nome, p.classe, %1, p.fornecedor, p.custo, p.valor").arg(stockreports::groupNameColumn()),
        group, QStringLiteral("p.classe, p.nome"));
    const QHash<QString, stock::Movement> ledger = stock::StockLedger(m_logon).movementByCode(group);

    stockreports::Rows rows({QStringLiteral("CODIGO"), QStringLiteral("NOME"), QStringLiteral("CLASSE"),
                             QStringLiteral("GRUPO"), QStringLiteral("FORNECEDOR"), QStringLiteral("ATUAL"),
                             QStringLiteral("UNITARIO"), QStringLiteral("TOTAL")});
    while (read.next()) {
        // Called before the stock filter, so products left out still advance the count; at()
        // starts at 0, hence the + 1.
        walked(read.at() + 1, read.size());
        const QString code = read.text(u"CODIGO");
        const Decimal stock = ledger.value(ledgertotals::codeKey(code)).stock();
        // Only an exact zero is skipped: 0.001 and negative stock stay in the list.
        if (onlyWithStock && stock.isZero())
            continue;
        // the line is the stock at the unit as printed, so a reader multiplies it back
        // (3 × 2,46 = 7,38, never 3 × 2,456 = 7,37 beside a printed 2,46)
        const Decimal unit = unitValue(read.decimal(value == Value::Cost ? u"CUSTO" : u"VALOR"));
        rows.add({code, read.value(u"NOME"), read.value(u"CLASSE"), read.value(u"GRUPO"), read.value(u"FORNECEDOR"),
                  number(stock), number(unit), number(lineAmount(stock, unit))});
    }
    return rows.take();
}

// `value` has to be the one given to rows(): UNITARIO holds either amount, and here it only
// selects the title and format.
Definition CurrentStock::report(Value value, const RowSet& empresa, const QString& printed)
{
    Definition def;
    def.pageHeader.height = backOfficeHeader(def, text::currentTitle, empresa, printed);
    const double w = def.bodySize().width();
    const bool cost = value == Value::Cost;
    const QString money = QStringLiteral("##,##0.00");
    // One Column serves the line values, the group total and the grand total, so the three stay
    // aligned when it moves.
    const Column lineTotal{172, w - 172, true};
    listColumns(def, {{QStringLiteral("CODIGO"), QStringLiteral("CODIGO"), {0, 22}},
                      {QStringLiteral("PRODUTO"), QStringLiteral("NOME"), {24, 78}},
                      {QStringLiteral("FORNECEDOR"), QStringLiteral("FORNECEDOR"), {103, 26, true}},
                      {QStringLiteral("ATUAL"), QStringLiteral("ATUAL"), {130, 20, true}, QStringLiteral("####0.###")},
                      {cost ? QStringLiteral("CUSTO") : QStringLiteral("VENDA"), QStringLiteral("UNITARIO"),
                       {151, 20, true}, cost ? QStringLiteral("####0.00") : QStringLiteral("###0.00")},
                      {QStringLiteral("TOTAL"), QStringLiteral("TOTAL"), lineTotal, money}});

    Group g;
    g.column = QStringLiteral("CLASSE");
    g.header.height = 7;
    g.header.add(stockreports::groupHeading(QStringLiteral("GRUPO/FAMILIA: "), w));
    g.footer.height = 8;
    // The rule starts 30 left of the total column and ends with it: from 142, a width of w - 142
    // reaches w. The label covers 142 to 170, 2 short of the figures at 172.
    g.footer.add(rule(lineTotal.x - 30, 0.5, lineTotal.width + 30));
    g.footer.add(label(lineTotal.x - 30, 1.5, 28, 5, QStringLiteral("TOTAL ")).bold().right());
    g.footer.add(total(QStringLiteral("TOTAL"), lineTotal, money, 1.5));
    def.groups.push_back(std::move(g));

    Band& s = def.summary;
    s.height = 9;
    s.add(rule(0, 1, w));
    s.add(label(lineTotal.x - 40, 2.5, 38, 5, QStringLiteral("TOTAL GERAL")).bold().right());
    s.add(total(QStringLiteral("TOTAL"), lineTotal, money, 2.5));
    return def;
}

} // namespace stockposition
