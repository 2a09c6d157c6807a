/*
 * Builds the table sales reports as printable lines, with items summed per product and unit price.
 * Database rows flow into a position list, which merges equal keys, and a section then formats the
 * list and adds its sum to the caller's total. The combined report runs this once for closed sales
 * and once for open tabs and prints the sum of both; the open-only report ends after its one
 * section.
 */
#include "sales/TableReports.h"

#include "core/AmountReader.h"
#include "core/FormatFloat.h"
#include "core/LineAmount.h"
#include "core/uMensagem.h"
#include "db/UnitLogon.h"
#include "platform/LineFile.h"
#include "platform/StationPaths.h"
#include "printing/SetComSettings.h"

void PositionList::add(const QString& code, const QString& name, const Decimal& price, const Decimal& quantity)
{
    // The price takes 15 characters and the blank one, so a code of up to 14 characters keeps the
    // whole price inside the 30 kept.
    const QString index = (TrimText(code) + u' ' + FormatFloat(u"00000000000.000", price)).left(30);
    for (size_t i = 0; i < m_lines.size(); ++i) {
        if (m_lines[i].index == index) {
            m_lines[i].quant += quantity;
            // The merged line becomes the current one, so the next new key is inserted in front of
            // it.
            m_current = i;
            return;
        }
    }
    // Adding A, B, C gives C, B, A; adding to A again and then a new D gives C, B, D, A.
    const size_t at = m_lines.empty() ? 0 : m_current;
    m_lines.insert(m_lines.begin() + qsizetype(at), PositionLine{index, name.left(40), price, quantity});
    m_current = at;
}

QString FormatReportItemLine(const QString& name, const QString& quantity, const QString& unitPrice, const QString& total)
{
    QString t = TrimText(total);
    if (t.size() < 8)
        t = QString(8 - t.size(), u' ') + t;
    const QString q = TrimText(quantity);
    QString qty = q;
    // A quantity that cannot be read is printed as it came; a readable one loses needless
    // decimals.
    if (const std::optional<Decimal> d = readAmount(q, AmountRules::quantity()))
        qty = FormatFloat(d->isWhole() ? u"0" : u"0.###", *d);
    const QString tail = qty + u'x' + TrimText(unitPrice) + u'=' + t;
    // For "2", "5.00" and "10.00" the tail is "2x5.00=   10.00", 15 characters, which leaves 19
    // for the name: 19 + 2 + 15 = 36.
    const int room = 34 - int(tail.size());
    // A tail of 34 characters or more leaves no room, and the name is dropped rather than the
    // figures.
    return (room > 0 ? PadRight(TrimText(name), 34).left(room) : QString()) + QStringLiteral("  ") + tail;
}

QStringList TableReports::header(const QString& companyName, const QString& cashLabel)
{
    return {QStringLiteral("RELATORIO VENDA MESAS ABERTAS/FECHADAS"), QString(38, u'='), companyName, cashLabel,
            QString(38, u'=')};
}

QStringList TableReports::section(const PositionList& list, Decimal* total)
{
    QStringList lines;
    LineTotal sum;
    for (const PositionLine& l : list.lines()) {
        // The printed amount is the one the running sum returns, so lines and total come from the
        // same figures.
        const Decimal amount = sum.add(l.quant, l.valor);
        lines << FormatReportItemLine(l.nome, FormatFloat(u"0.######", l.quant), FormatFloat(u"0.00", l.valor),
                                      FormatFloat(u"0.00", amount));
    }
    lines << FormatItemLine(QString(), QStringLiteral("------------"));
    // Added to, not assigned, so the caller must start its total at zero.
    lines << FormatItemLine(QString(), FormatFloatLeftPadded(QStringLiteral("######0.00"), 12, sum.value()));
    *total += sum.value();
    return lines;
}

PositionList TableReports::closedSales(int cashShift)
{
    PositionList list;
    // Row order matters here because it decides where the list inserts new keys. The "+ 0" makes
    // the sort an expression, which keeps Firebird from using an index on the id for it.
    RowSet rs = m_logon.run(QStringLiteral(
        "select est.codigo, est.valor, est.saida, prod.nome from estfic est left join produtos prod on est.codigo = prod.codigo "
        "where est.NFiscal is not null and est.caixa = ? order by est.id + 0"), {cashShift});
    while (rs.next())
        list.add(rs.text(u"CODIGO"), rs.text(u"NOME"), rs.decimal(u"VALOR"), rs.decimal(u"SAIDA"));
    return list;
}

PositionList TableReports::openTabs()
{
    PositionList list;
    RowSet rs = m_logon.run(QStringLiteral(
        "select mes.codigo, mes.nomep, mes.quant, mes.valor from cabmesa cab left join mesa mes on cab.mesa = mes.mesa "
        "order by cab.id, mes.id"));
    while (rs.next())
        list.add(rs.text(u"CODIGO"), rs.text(u"NOMEP"), rs.decimal(u"VALOR"), rs.decimal(u"QUANT"));
    return list;
}

Printout TableReports::openAndClosed(int cashShift, const QString& companyName, const QString& cashLabel)
{
    Printout p;
    p.fontSize = SetComSettings::receiptFontSize();
    // Each section fills its own total; the grand total below is the sum of the two.
    Decimal closed(0), open(0);
    p.lines = header(companyName, cashLabel);
    p.lines << QStringLiteral("              FECHADAS");
    p.lines << section(closedSales(cashShift), &closed);
    p.lines << QStringLiteral("              ABERTAS");
    p.lines << section(openTabs(), &open);
    p.lines << FormatItemLine(QStringLiteral("TOTAL GERAL  "), FormatFloatLeftPadded(QStringLiteral("######0.00"), 12, closed + open));
    p.lines << QString(38, u'=');
    return p;
}

Printout TableReports::openOnly(const QString& companyName, const QString& cashLabel)
{
    Printout p;
    p.fontSize = SetComSettings::receiptFontSize();
    Decimal open(0);
    p.lines = header(companyName, cashLabel);
    p.lines << QStringLiteral("              ABERTAS");
    p.lines << section(openTabs(), &open);
    return p;
}
