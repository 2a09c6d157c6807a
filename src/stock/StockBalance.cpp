/*
 * Builds the stock balance in two steps: rows() joins the product list with the ledger's movement
 * of the period, and report() lays out the page that prints such rows. The two meet through column
 * names, so a column renamed in one must be renamed in the other. ENTRADA and SAIDA feed the
 * printed lines, while ENTRADAS and SAIDAS feed the group totals.
 */
#include "stock/StockBalance.h"

#include "core/LineAmount.h"
#include "db/LedgerTotals.h"
#include "reports/PageHeader.h"
#include "stock/StockLedger.h"
#include "stock/StockReports.h"

using namespace report;
using stockreports::number;

namespace stockbalance {

RowSet StockBalance::rows(int group, const QDate& first, const QDate& last) const
{
    // CLASSE comes first in the order because the group in report() breaks on it; the loop below
    // keeps this order.
    RowSet read = stockreports::products(
        m_logon,
        QStringLiteral("p.codigo, p.nome, p.classe, %1, p.fornecedor, p.custo, p.composicao")
            .arg(stockreports::groupNameColumn()),
        group, QStringLiteral("p.classe, p.nome"));
    const QHash<QString, stock::PeriodMovement> ledger = stock::StockLedger(m_logon).movementWithin(first, last, group);

    stockreports::Rows rows({QStringLiteral("CODIGO"), QStringLiteral("NOME"), QStringLiteral("CLASSE"),
                             QStringLiteral("GRUPO"), QStringLiteral("FORNECEDOR"), QStringLiteral("ANTERIOR"),
                             QStringLiteral("ENTRADA"), QStringLiteral("SAIDA"), QStringLiteral("ATUAL"),
                             QStringLiteral("CUSTO"), QStringLiteral("VALOR"), QStringLiteral("ENTRADAS"),
                             QStringLiteral("SAIDAS")});
    while (read.next()) {
        // The ledger's keys have no trailing blanks, so the product's code goes through codeKey
        // too: "B1 " finds "B1".
        const auto found = ledger.constFind(ledgertotals::codeKey(read.text(u"CODIGO")));
        if (found == ledger.constEnd() || found->within.rows == 0)
            continue;
        const stock::PeriodMovement& m = *found;
        const bool kit = read.text(u"COMPOSICAO") == QLatin1String("S");
        const Decimal cost = read.decimal(u"CUSTO");
        // A kit with 5 in and 3 out shows 5 and 3 in ENTRADA and SAIDA but carries 0 in ENTRADAS
        // and SAIDAS. For other products, 12 left at a cost of 2,50 gives a VALOR of 30,00.
        rows.add({read.value(u"CODIGO"), read.text(u"NOME").left(25).trimmed(), read.value(u"CLASSE"),
                  read.value(u"GRUPO"), read.value(u"FORNECEDOR"), number(m.before), number(m.within.in),
                  number(m.within.out), number(m.after()), kit ? QVariant() : number(cost),
                  kit ? QVariant() : number(lineAmount(m.after(), cost)), number(kit ? Decimal() : m.within.in),
                  number(kit ? Decimal() : m.within.out)});
    }
    return rows.take();
}

Definition StockBalance::report(const RowSet& empresa, const QString& printed)
{
    Definition def;
    def.pageHeader.height = backOfficeHeader(def, text::title, empresa, printed);
    def.font.size = 8;
    const double w = def.bodySize().width();
    const QString quantity = QStringLiteral("##,##0.000");
    const QString money = QStringLiteral("##,##0.00");
    // Left edge, then width: before runs from 79 to 98 and in starts at 99. The last column takes
    // the width left after 175.
    const Column before{79, 19, true}, in{99, 19, true}, out{119, 19, true}, now{139, 19, true}, cost{159, 15, true},
        value{175, w - 175, true};
    listColumns(def,
                {{QStringLiteral("CODIGO"), QStringLiteral("CODIGO"), {0, 15, true}},
                 {QStringLiteral("PRODUTO"), QStringLiteral("NOME"), {16, 39}},
                 {QStringLiteral("FORNECEDOR"), QStringLiteral("FORNECEDOR"), {56, 22, true}},
                 {QStringLiteral("ANTERIOR"), QStringLiteral("ANTERIOR"), before, quantity},
                 {QStringLiteral("ENTRADAS"), QStringLiteral("ENTRADA"), in, quantity},
                 {QStringLiteral("SAIDAS"), QStringLiteral("SAIDA"), out, quantity},
                 {QStringLiteral("ATUAL"), QStringLiteral("ATUAL"), now, quantity},
                 {QStringLiteral("CUSTO"), QStringLiteral("CUSTO"), cost, money},
                 {QStringLiteral("TOTAL"), QStringLiteral("VALOR"), value, money}},
                4.5);

    Group g;
    g.column = QStringLiteral("CLASSE");
    g.header.height = 7;
    g.header.add(stockreports::groupHeading(QStringLiteral("CENTRO DE CUSTO : "), w));
    g.footer.height = 8;
    g.footer.add(rule(in.x, 0.5, w - in.x));
    g.footer.add(label(before.x, 1.5, before.width, 5, QStringLiteral("TOTAL ")).bold().right());
    // Adds ENTRADAS, not the ENTRADA printed above it, so with a kit in the group the total can
    // differ from the sum of its lines.
    g.footer.add(total(QStringLiteral("ENTRADAS"), in, quantity, 1.5));
    g.footer.add(total(QStringLiteral("SAIDAS"), out, quantity, 1.5));
    g.footer.add(total(QStringLiteral("VALOR"), value, money, 1.5));
    def.groups.push_back(std::move(g));

    Band& s = def.summary;
    s.height = 9;
    s.add(rule(0, 1, w));
    // Spans now and cost, 139 to 173, so the words end just left of the value total.
    s.add(label(now.x, 2.5, now.width + cost.width, 5, QStringLiteral("TOTAL GERAL")).bold().right());
    s.add(total(QStringLiteral("VALOR"), value, money, 2.5));
    return def;
}

} // namespace stockbalance
