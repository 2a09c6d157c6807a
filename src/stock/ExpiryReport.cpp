/*
 * Finds the products whose validity has been reached by a day, sets the ledger balance beside them
 * and lays the result out for paper. rows does the reading and filtering; roll turns its result
 * into finished text, while report builds just the page layout, which refers to the same columns
 * by name. Renaming a column in rows therefore means changing both layouts.
 */
#include "stock/ExpiryReport.h"

#include "core/Globals.h"
#include "core/uMensagem.h"
#include "db/LedgerTotals.h"
#include "db/UnitLogon.h"
#include "printing/SetComSettings.h"
#include "reports/PageHeader.h"
#include "stock/StockFields.h"
#include "stock/StockLedger.h"
#include "stock/StockReports.h"

using namespace report;

namespace expiry {

bool ExpiryReport::noDate(const QDate& validity)
{
    // Comparing the year modulo 100 catches 30/12/1899 as well as 30/12/1999, since both read
    // "30/12/99".
    return !validity.isValid() || (validity.day() == 30 && validity.month() == 12 && validity.year() % 100 == 99);
}

RowSet ExpiryReport::rows(const QDate& day) const
{
    // A null validade fails the <= test and drops out in the query. The supplier subselect takes
    // the lowest id, so a supplier code stored twice does not repeat the product.
    RowSet read = m_logon.run(
        QStringLiteral("select p.codigo, p.nome, p.classe, p.unidade, p.validade, %1, "
                       "(select first 1 f.nome from fornecedor f where f.codigo = p.fornecedor order by f.id) as fornome "
                       "from produtos p where p.validade <= ? order by p.codigo")
            .arg(stockreports::groupNameColumn()),
        {day});
    stockreports::Rows rows({QStringLiteral("DUPLICATA"), QStringLiteral("CLASSE"), QStringLiteral("NOME"),
                             QStringLiteral("FORNECEDOR"), QStringLiteral("UNIDADE"), QStringLiteral("ANTERIOR"),
                             QStringLiteral("DATA")});
    if (read.isEmpty())
        return rows.take();
    // One read covers the movement of all products, and it is skipped when no product is due.
    const QHash<QString, stock::Movement> ledger = stock::StockLedger(m_logon).movementUpTo(day);
    while (read.next()) {
        const QDate validity = read.date(u"VALIDADE");
        if (noDate(validity))
            continue;
        const QString code = read.text(u"CODIGO");
        // Look up through codeKey, not the raw code. A code the ledger lacks gives a default
        // Movement rather than an error.
        const Decimal balance = ledger.value(ledgertotals::codeKey(code)).stock();
        // The test is on the displayed text, so the list agrees with what the reader sees. The
        // padding to 12 has to be trimmed or the comparison would not match.
        if (FormatFloatLeftPadded(QStringLiteral("0.0"), 12, balance).trimmed() == QLatin1String("0,0"))
            continue;   // a balance that shows as none: 0,04 kg of butter is no stock to list
        // Four places for the number and one for the dash leave ten characters of the group's
        // name.
        const QString group = read.isNull(u"CLASSE")
            ? QString()
            : (FormatFloatLeftPadded(QStringLiteral("#0"), 4, Decimal(read.integer(u"CLASSE"))) + QLatin1Char('-')
               + read.text(u"GRUPO"))
                  .left(15);
        rows.add({code, group, read.text(u"NOME").left(25), read.text(u"FORNOME").left(20), read.value(u"UNIDADE"),
                  stockreports::number(balance), validity});
    }
    return rows.take();
}

Definition ExpiryReport::report(const RowSet& empresa, const QString& printed)
{
    Definition def;
    def.pageHeader.height = backOfficeHeader(def, text::pageTitle, empresa, printed);
    const double w = def.bodySize().width();
    // The last column takes the width left from 172 on, so the body must be wider than that.
    listColumns(def, {{QStringLiteral("CODIGO"), QStringLiteral("DUPLICATA"), {0, 26, true}},
                      {QStringLiteral("PRODUTO"), QStringLiteral("NOME"), {30, 66}},
                      {QStringLiteral("FORNECEDOR"), QStringLiteral("FORNECEDOR"), {98, 50}},
                      {QStringLiteral("Validade"), QStringLiteral("DATA"), {150, 20}},
                      {QStringLiteral("Estoque"), QStringLiteral("ANTERIOR"), {172, w - 172, true},
                       QStringLiteral("##,##0.0##")}});
    Group g;
    g.column = QStringLiteral("CLASSE");
    g.header.height = 7;
    g.header.add(computed(0, 1, w, 5, [](const BandContext& c) {
                     // The label reads as a cost centre, but the value is the product group text
                     // built in rows.
                     return QStringLiteral("CENTRO DE CUSTO : ") + c.value(u"CLASSE").toString();
                 }).bold());
    def.groups.push_back(std::move(g));
    return def;
}

Printout ExpiryReport::roll(const RowSet& rows)
{
    const ctx::Company& c = ctx::company();
    const QString frame = RepeatText(QStringLiteral("="), 38);
    Printout p;
    p.fontSize = SetComSettings::receiptFontSize();
    // The 29 signs underline the title, which is 29 characters long.
    p.lines << text::rollTitle << RepeatText(QStringLiteral("="), 29) << c.CompanyName << c.CompanyAddress
            << c.CompanyCity + QStringLiteral(" Estado.:") + c.CompanyState << frame << text::rollColumns << frame;
    for (int i = 0; i < rows.size(); ++i) {
        const QString product = rows.value(i, u"DUPLICATA").toString() + QLatin1Char('/') + rows.value(i, u"NOME").toString();
        // 22 for code and name, 8 for the date and 8 for the balance fill the 38 columns of the
        // frame and line up under rollColumns.
        p.lines << PadRight(product, 22) + stock::dateText(rows.value(i, u"DATA").toDate())
                       + FormatFloatLeftPadded(QStringLiteral("0.##"), 8, decimalOf(rows.value(i, u"ANTERIOR")));
    }
    p.lines << frame;
    return p;
}

} // namespace expiry
