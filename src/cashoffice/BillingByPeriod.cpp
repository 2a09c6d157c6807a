/*
 * Reports what was received over a range of cash shifts, in one block of lines per payment method.
 * methodItems() supplies the choices, and compose() takes the method back from the first two
 * characters of the one picked. It then walks the sums from received() and opens a new block
 * whenever FILTRO changes, so it depends on that query sorting by method first. send() passes the
 * finished text to the legacy printer routing.
 */
#include "cashoffice/BillingByPeriod.h"
#include "core/WholeNumber.h"

#include "registers/ReportChoices.h"
#include "cash/RollText.h"
#include "core/FormatFloat.h"
#include "core/Globals.h"
#include "core/uMensagem.h"
#include "db/UnitLogon.h"
#include "reports/ShiftFields.h"
#include "printing/RoutePrintout.h"

#include <QHash>
#include <map>

namespace {
QString S(const char* s) { return QString::fromUtf8(s); }
const QString kMethodRule = S("                    ------------------");
const QString kGap = S("             ");
} // namespace

QStringList BillingByPeriod::methodItems()
{
    QStringList items{allMethods()};
    items << choices::items(choices::coded(m_logon, S("select cd, nome from FormaPaga order by cd")),
                            choices::paymentMethods);
    return items;
}

// Both halves of the union have their own placeholders, so the range and the method are passed
// twice, in the order of the text. HAVING tests the line count and not the amount: counts of 1 and
// -1 cancel out and drop the group, while a group with lines whose amounts add up to zero stays.
RowSet BillingByPeriod::received(int first, int last, const QString& method)
{
    // Whole shifts from the receipts kept per shift, issue date and method
    // (db/LedgerTotals.h: RECCAIXA) and the lines waiting to be folded into them, read
    // in one snapshot: the same sums as RECARQ's rows give.
    static const QString kSql = S(
        "SELECT caixa, emissao, filtro, sum(valor) as Recebido FROM ("
        "SELECT caixa, emissao, filtro, valor, linhas FROM reccaixa WHERE caixa between ? and ?%1 "
        "UNION ALL SELECT caixa, emissao, filtro, valor, linhas FROM reccaixanovo WHERE caixa between ? and ?%1) "
        "GROUP BY caixa, emissao, filtro HAVING sum(linhas) <> 0 order by 3, 1, 2");
    // arg() replaces both occurrences of %1, so the two tables get the same method filter.
    static const QString everyMethod = kSql.arg(QString()), byMethod = kSql.arg(S(" and filtro = ?"));
    return m_logon.snapshotRead([&] {
        return method.isEmpty() ? m_logon.run(everyMethod, {first, last, first, last})
                                : m_logon.run(byMethod, {first, last, method, first, last, method});
    });
}

Printout BillingByPeriod::compose(const QString& firstText, const QString& lastText, const QString& methodItem)
{
    // The order of the two numbers is not checked: with 10 and 5 the "between" matches nothing,
    // and the text has its heading but no blocks.
    const std::optional<int> first = readInt(firstText);
    const std::optional<int> last = readInt(lastText);
    if (!first || !last)
        throw ShiftFieldRefused(shiftfields::invalidCash);
    const QString method = methodItem.left(2);
    const bool oneMethod = method != QLatin1String("00");

    const RowSet rows = received(*first, *last, oneMethod ? method : QString());

    QHash<qint64, QString> dates;
    RowSet rs = m_logon.run(S("select caixa, data from contdata where caixa between ? and ? order by id"),
                            {*first, *last});
    // The first row by id gives a shift its date; later rows of the same shift are ignored.
    while (rs.next())
        if (!dates.contains(rs.integer(u"CAIXA")))
            dates.insert(rs.integer(u"CAIXA"), rs.date(u"DATA").toString(S("dd/MM/yy")));
    std::map<int, QString> names;
    rs = m_logon.run(S("select cd, nome from FormaPaga order by id"));
    while (rs.next())
        names.try_emplace(int(rs.integer(u"CD")), rs.text(u"NOME"));

    const ctx::Company& c = ctx::company();
    Printout p = roll::newPrintout();
    QStringList& t = p.lines;
    t << S("FATURAMENTO POR PERIODO") << c.CompanyName << c.CompanyAddress
      << c.CompanyCity + S("  -  ") + c.CompanyState
      << S("Caixas de :") + firstText.trimmed() + S(" a ") + lastText.trimmed();

    Decimal methodTotal, grandTotal;
    QString current, label;
    bool started = false;
    auto closeMethod = [&] {
        t << kMethodRule << PadRight(S("Total ") + label, 21) + S("  ") + FormatFloatLeftPadded(S("0.00"), 12, methodTotal);
    };
    for (int i = 0; i < rows.size(); ++i) {
        const QString filtro = textOf(rows.value(i, u"FILTRO"));
        const qint64 caixa = integerOf(rows.value(i, u"CAIXA"));
        const Decimal received = rows.value(i, u"RECEBIDO").isNull() ? Decimal() : decimalOf(rows.value(i, u"RECEBIDO"));
        if (!started || filtro != current) {
            // A method whose amounts cancel out, say 10.00 and -10.00, gets no total line. Its
            // total is already zero, so the reset is not needed either.
            if (started && !methodTotal.isZero()) {
                closeMethod();
                t << kGap;
                methodTotal = Decimal();
            }
            started = true;
            t << RepeatText(S("-"), 38) << S("Caixa  Data     Total ") << RepeatText(S("-"), 38);
            current = filtro;
            // The code is looked up as a number, so "01" finds method 1, but the label keeps the
            // code as it was stored.
            const std::optional<int> cd = readInt(filtro);
            auto name = cd ? names.find(*cd) : names.end();
            label = filtro + (name == names.end() ? S(" Não Localizado") : QLatin1Char(' ') + name->second);
            t << S("Filtro.:") + label;
        }
        // The date is the shift's from CONTDATA, not the issue date. A shift with receipts of two
        // issue dates therefore has two lines with the same number and date.
        t << FormatFloat(u"000000", Decimal(caixa)) + S("  ") + dates.value(caixa, S("  /  /  ")) + S("     ")
                 + FormatFloatLeftPadded(S("0.00"), 14, received);
        methodTotal += received;
        grandTotal += received;
    }
    // No change of FILTRO follows the last block, so its total is written here. Without rows the
    // total is zero and nothing is added.
    if (!methodTotal.isZero())
        closeMethod();
    if (!grandTotal.isZero())
        t << kGap << kMethodRule
          << PadRight(S("Total Geral "), 21) + S("  ") + FormatFloatLeftPadded(S("0.00"), 12, grandTotal);
    for (int i = 0; i < 6; ++i)
        t << QString();
    return p;
}

void BillingByPeriod::send(const Printout& text, bool preview)
{
    RouteLegacyPrintout(text, PrinterSlot::Closing, preview, false, true);
}
