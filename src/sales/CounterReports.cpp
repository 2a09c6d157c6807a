/*
 * Composes the printouts and runs the queries behind the closed sales: a cash shift's sales by
 * payment method, a loyalty voucher and a rebuilt receipt. Each composer fills a Printout line by
 * line with text padded to fixed widths and hands it back, leaving printing to the caller. The
 * money columns of both sale printouts come from the ESTFIC rows, added up through LineTotal. For
 * loyalty, the customer that is read feeds the voucher and then the redemption, so the same value
 * must be passed to both. Only the redemption writes to the database.
 */
#include "sales/CounterReports.h"

#include "registers/ReportChoices.h"
#include "core/FormatFloat.h"
#include "core/Globals.h"
#include "core/LineAmount.h"
#include "core/uMensagem.h"
#include "db/UnitLogon.h"

#include <cmath>
#include <map>

namespace {
QString S(const char* s) { return QString::fromUtf8(s); }
QString num(const char* mask, int width, const Decimal& v) { return FormatFloatLeftPadded(QString::fromLatin1(mask), width, v); }
}

// The values are placed by position, so their order must follow the field order of CompanyHeader:
// name, address, city, state, cnpj.
CompanyHeader CompanyHeader::fromGlobals()
{
    const ctx::Company& c = ctx::company();
    return {c.CompanyName, c.CompanyAddress, c.CompanyCity, c.CompanyState, c.CompanyCnpj};
}

QStringList paymentMethodEntries(TLogon& logon)
{
    return choices::items(choices::coded(logon, S("select CD, NOME from FORMAPAGA order by CD")),
                          choices::paymentMethods);
}

// Works in two passes: the sales of the method are collected first, so that the walk callback can
// be given their full number from its first call, and then each sale is printed with its items.
// The entry is cut by position: its first two characters are the code to compare, and the name for
// the heading starts at index 3.
Printout composePaymentMethodReport(TLogon& logon, int cashShift, const QString& methodEntry,
                                    const CompanyHeader& company, int fontSize, const report::RowWalk& walked)
{
    Printout p;
    p.fontSize = fontSize;
    QStringList& o = p.lines;
    const QString rule = QString(38, QLatin1Char('='));
    o << S("FATURAMENTO POR PERIODO") << company.name << company.address
      << company.city + S("  -  ") + company.state << S("Caixas de :") + QString::number(cashShift) << rule
      << S("Caixa  Data  ") + PadRight(methodEntry.mid(3, 14), 10) + S("   Total ") << rule;

    // The method of a sale is that of its first payment row.
    std::map<qint64, QString> firstMethod;
    // Ordering by ID makes the first row met for a sale its earliest payment, and later rows do
    // not replace it. A sale paid first with 01 and then with 02 is therefore listed under 01
    // only.
    RowSet pay = logon.run(S("select NFISCAL, DUPLICATA from RECARQ where CAIXA = ? order by ID"), {cashShift});
    while (pay.next()) {
        const qint64 sale = pay.integer(u"NFISCAL");
        if (!firstMethod.count(sale))
            firstMethod[sale] = pay.text(u"DUPLICATA").trimmed().left(2);
    }
    // The shift's CONTDATA row with the highest ID gives the one date printed for its sales;
    // without a valid date the column stays blank but keeps its width.
    const QVariant day = logon.scalar(S("select first 1 DATA from CONTDATA where CAIXA = ? order by ID desc"), {cashShift});
    const QString dayText = day.toDate().isValid() ? day.toDate().toString(S("dd/MM/yy")) : QString();
    // Adds up all payment rows of a sale, whatever their method. Rows of 30.00 under 01 and 20.00
    // under 02 give 50.00, tested under 01. This sum decides whether the sale is listed and
    // whether it is marked TROCO; it is not the total printed below the items.
    RowSet totals = logon.run(S("select NFISCAL + 0 as NFISCAL, sum(VALOR) as VALOR from RECARQ where CAIXA = ? "
                                "group by 1 order by 1"), {cashShift});
    std::vector<std::pair<qint64, Decimal>> ofMethod;
    while (totals.next()) {
        const qint64 sale = totals.integer(u"NFISCAL");
        const Decimal total = totals.decimal(u"VALOR");
        // Sales whose payments cancel out to zero are dropped here, before the walk is counted.
        if (firstMethod[sale] == methodEntry.left(2) && !total.isZero())
            ofMethod.emplace_back(sale, total);
    }
    for (size_t i = 0; i < ofMethod.size(); ++i) {
        const auto& [sale, total] = ofMethod[i];
        walked(qint64(i) + 1, qint64(ofMethod.size()));
        const QString number = QString::number(sale);
        if (total.isNegative())
            o << PadRight(number, 8) + S(" ") + PadRight(S("TROCO"), 12) + S("  ") + num("0.00", 12, total);
        else
            o << PadRight(number, 8) + S(" ") + PadRight(dayText, 12);
        o << QString(38, QLatin1Char('-'));
        LineTotal sum;
        // The left join keeps a stock-out line whose product is not in PRODUTOS, so its value
        // still enters the sum.
        RowSet items = logon.run(S("select e.SAIDA, e.VALOR, p.NOME from ESTFIC e left join PRODUTOS p "
                                   "on e.CODIGO = p.CODIGO where e.NFISCAL = ? order by e.ID + 0"), {sale});
        while (items.next()) {
            const Decimal out = items.decimal(u"SAIDA"), value = items.decimal(u"VALOR");
            sum.add(out, value);
            o << S("  ") + PadRight(items.text(u"NOME"), 14) + S(" ") + num("0.#", 8, out) + S("  ")
                    + num("0.00", 8, value);
        }
        o << QString(28, QLatin1Char(' ')) + QString(10, QLatin1Char('-'));
        o << PadRight(S("  "), 26) + S(" ") + num("0.00", 8, sum.value());
        o << QString() << QString();
    }
    o << rule;
    for (int i = 0; i < 8; ++i)
        o << QString();
    return p;
}

QString LoyaltyCustomer::pointsText() const { return FormatFloat(u"0", points); }

// Gives nullopt when no customer has the code. The points are kept unrounded, since the redemption
// subtracts exactly this value.
std::optional<LoyaltyCustomer> readLoyaltyCustomer(TLogon& logon, int code)
{
    RowSet rs = logon.run(S("select first 1 CODIGO, NOME, FIDELIDADE from CLIENTES where CODIGO = ?"), {code});
    if (!rs.next())
        return std::nullopt;
    return LoyaltyCustomer{int(rs.integer(u"CODIGO")), rs.text(u"NOME"), rs.decimal(u"FIDELIDADE")};
}

Printout composeLoyaltyVoucher(const QString& companyName, const LoyaltyCustomer& c, const QDate& today, int fontSize)
{
    Printout p;
    p.fontSize = fontSize;
    // Half the name's length, rounded away from zero, is taken from column 18 to centre the name.
    // A name of 9 characters gives 5 and so 13 blanks; from 35 characters on the indent is 0.
    const int half = int(std::lround(double(companyName.trimmed().size()) / 2.0));
    p.lines << S("          PONTO FIDELIDADE") << S("*******     R E S G A T E     ********")
            << QString(std::max(0, 18 - half), QLatin1Char(' ')) + companyName << QString(37, QLatin1Char('-'))
            << QString() << S("CLIENTE:") << c.name << QString() << S("PONTOS:") << c.pointsText() << QString()
            << S("DATA.:") + today.toString(S("dd/MM/yy")) << QString() << QString() << QString()
            << QString(27, QLatin1Char('-')) << S("ASS CLIENTE");
    for (int i = 0; i < 6; ++i)
        p.lines << QString();
    return p;
}

// The subtraction is done by the database on the balance it holds at that moment, not on the one
// read earlier. With 120.4 read and 15 added since, 15 remain, although the voucher showed 120. A
// null balance counts as 0, because null minus a number would stay null. Every call subtracts
// again, so call it once per voucher.
void redeemLoyalty(TLogon& logon, const LoyaltyCustomer& c)
{
    logon.run(S("update CLIENTES set FIDELIDADE = coalesce(FIDELIDADE, 0) - ? where CODIGO = ?"), {c.points, c.code});
}

std::vector<ClosedSaleRow> closedSales(TLogon& logon, bool all)
{
    // Both queries select this same list, so closedSaleOf can read the rows of either.
    static const QString columns = S("ID, NOTA, DATA, CLIENTE, VALOR, CAIXA, TERMINAL, TIPO");
    std::vector<ClosedSaleRow> out;
    RowSet rs = all ? logon.run(S("select ") + columns + S(" from FATURA order by ID desc"))
                    : latestSales(logon, columns, SaleRank::Written, 50);
    while (rs.next())
        out.push_back(closedSaleOf(rs));
    return out;
}

Printout composeReprintedReceipt(TLogon& logon, const ClosedSaleRow& sale, const CompanyHeader& company, int fontSize,
                                 const QStringList& messageLines)
{
    Printout p;
    p.fontSize = fontSize;
    QStringList& o = p.lines;
    const QString rule = QString(33, QLatin1Char('=')), dash = QString(33, QLatin1Char('-'));
    o << company.name.trimmed().left(38) << company.address.trimmed()
      << (company.city + S("  -  ") + company.state).trimmed() << S("CNPJ ") + company.cnpj
      << sale.cliente.left(36) << S("Term:") + QString::number(sale.terminal) + S(" ") + QString::number(sale.nota)
      << sale.data.toString(S("dd/MM/yy")) << rule << S("Descricao") << S(" Vend    Qtdes   Valor     Total") << rule;
    LineTotal items;
    // Station, cash shift and number together pick out the sale's rows.
    RowSet rs = logon.run(S("select e.VENDEDOR, e.SAIDA, e.VALOR, (select first 1 p.NOME from PRODUTOS p "
                            "where p.CODIGO = e.CODIGO) as NOME from ESTFIC e "
                            "where e.TERMINAL = ? and e.CAIXA = ? and e.NFISCAL = ? order by e.ID + 0"),
                          {sale.terminal, sale.caixa, sale.nota});
    while (rs.next()) {
        const Decimal out = rs.decimal(u"SAIDA"), value = rs.decimal(u"VALOR");
        o << rs.text(u"NOME").left(32);
        // The add call both returns the line's amount for printing and adds it to the sum. The
        // widths make up the 33 characters of the rule: 3+2+6+2+7+2+11.
        o << num("000", 3, Decimal(rs.integer(u"VENDEDOR"))) + S("  ") + num("####0.###", 6, out) + S("x ")
                + num("0.00", 7, value) + S("= ") + num("####0.00", 11, items.add(out, value));
    }
    const Decimal sum = items.value();
    // The service line is what the stored sale value exceeds the items by: items of 100.00 in a
    // sale of 110.00 show 10.00.
    o << dash << PadRight(S("Total"), 21) + num("###0.00", 12, sum)
      << PadRight(S("Servico/Couver"), 21) + num("###0.00", 12, sale.valor - sum)
      << PadRight(S("Total"), 21) + num("###0.00", 12, sale.valor) << dash << QString();
    // Only the first four message lines are considered; a blank one is skipped but still uses up
    // its place.
    for (int i = 0; i < 4 && i < messageLines.size(); ++i)
        if (!messageLines[i].trimmed().isEmpty())
            o << messageLines[i];
    o << QString() << dash;
    for (int i = 0; i < 8; ++i)
        o << QString();
    return p;
}
