/*
 * Rebuilds closed bills from the database and sends them to the printer. lastClosedSales gives the
 * list to choose from; compose takes a sale's number and date as text and returns either a
 * printout or one refusal text. reprint wraps compose: it shows the refusal or routes the
 * printout, and turns database and runtime errors into an error box.
 */
#include "cash/ClosedBillReprint.h"
#include "cash/ClosedSales.h"
#include "db/SqlBatches.h"
#include "core/DateReader.h"
#include "core/WholeNumber.h"

#include "cash/RollText.h"
#include "core/FormatFloat.h"
#include "core/Globals.h"
#include "core/LineAmount.h"
#include "core/uMensagem.h"
#include "core/uMensagemWindow.h"
#include "platform/Dialogs.h"
#include "platform/Printout.h"
#include "printing/RoutePrintout.h"

#include <map>

namespace {

const QString kAttention = QStringLiteral("ATENÇÃO");
const QString kDoubleRule = QString(39, QLatin1Char('='));
const QString kRule = QString(39, QLatin1Char('-'));
constexpr int kListSize = 100;
constexpr int kFooterLine1 = 10;
constexpr int kFooterLine2 = 11;

// Caption in 27 columns and amount in 11 make 38, one under the 39 of the rules; the amounts line
// up only while both fit.
QString amountLine(const QString& caption, const Decimal& value)
{
    return PadRight(caption, 27) + FormatFloatLeftPadded(QStringLiteral("0.00"), 11, value);
}

} // namespace

QString ClosedBillReprint::invalidDateMessage(const QString& text)
{
    return QStringLiteral("'%1' não é uma data válida").arg(text);
}

std::vector<ClosedSale> ClosedBillReprint::lastClosedSales() const
{
    // The 100 asked for here and kListSize both cap the list, and the smaller decides its length,
    // so change them together.
    RowSet sales = latestSales(m_logon, QStringLiteral("*"), SaleRank::Written, 100);
    std::vector<ClosedSale> list;
    if (sales.isEmpty())
        return list;
    // The payments of exactly these sales, looked up by their numbers (a range from
    // the lowest to the highest would sweep the sales between them, delivery
    // numbers being far above the counter's).
    QStringList numbers;
    while (sales.next())
        if (const QString n = QString::number(sales.integer(u"NOTA")); !numbers.contains(n))
            numbers << n;
    // Kept outside the callback so that payments add up across batches: 50.00 paid and -3.00 of
    // change leave 47.00 under the sale's number.
    std::map<qint64, Decimal> sums;
    sqlbatch::forEachBatch(numbers, [&](const Params& p) {
        // summed here: grouped in the database, the rows would be found by walking
        // the whole index of sale numbers in order
        RowSet payments = m_logon.run(QStringLiteral("select nfiscal, valor from recarq where nfiscal in ")
                                          + sqlbatch::inPlaces(),
                                      p);
        while (payments.next())
            sums[payments.integer(u"NFISCAL")] += payments.decimal(u"VALOR");
    });

    // The first pass left the row set at its end; without the rewind the list would come back
    // empty.
    sales.rewind();
    while (sales.next() && int(list.size()) < kListSize) {
        ClosedSale s;
        s.data = sales.date(u"DATA");
        s.nfiscal = sales.integer(u"NOTA");
        s.comanda = sales.integer(u"COMANDA");
        s.id = sales.integer(u"ID");
        s.caixa = sales.integer(u"CAIXA");
        // A sale with no payment row keeps valor empty, which is not the same as payments adding
        // up to 0.00.
        if (auto it = sums.find(s.nfiscal); it != sums.end())
            s.valor = it->second;
        list.push_back(s);
    }
    return list;
}

// The checks run in order (number, sale, date) and the first to fail decides the text. The
// printout is assigned last, so a refused result never holds one.
ClosedBillReprint::Result ClosedBillReprint::compose(const QString& saleNumberText, const QString& dateText) const
{
    Result result;
    const QString typed = TrimText(saleNumberText);
    if (typed.isEmpty()) {
        result.message = chooseFirstMessage();
        return result;
    }
    // A number that is not a whole number names no sale.
    const std::optional<int> number = readInt(typed);
    if (!number) {
        result.message = notFoundMessage();
        return result;
    }
    // Should a number stand on several rows, the highest ID wins. Adding 0 to ID keeps Firebird
    // from walking an index of ID to get the order.
    RowSet sale = m_logon.run(QStringLiteral("select first 1 * from fatura where nota = ? order by id + 0 desc"),
                              {*number});
    if (!sale.next()) {
        result.message = notFoundMessage();
        return result;
    }
    const TypedDate typedDate = readDate(dateText);
    if (!typedDate.isDate()) {
        result.error = invalidDateMessage(dateText);
        return result;
    }
    const QDate date = typedDate.date;

    Printout p = roll::newPrintout();
    const ctx::Company& company = ctx::company();
    p.lines << company.CompanyName << company.CompanyAddress
            << company.CompanyCity + QStringLiteral("  -  ") + company.CompanyState;
    RowSet empresa = m_logon.run(QStringLiteral("Select * from empresa"));
    if (empresa.next()) {
        if (!TrimText(empresa.text(u"CNPJ")).isEmpty())
            p.lines << QStringLiteral("CNPJ.:") + empresa.text(u"CNPJ");
        if (!TrimText(empresa.text(u"IESTADUAL")).isEmpty())
            p.lines << QStringLiteral("I Est:") + empresa.text(u"IESTADUAL");
    }
    if (!TrimText(company.CompanyPhone).isEmpty())
        p.lines << QStringLiteral("Fone.:") + company.CompanyPhone;
    p.lines << QStringLiteral("Comanda:") + sale.text(u"COMANDA") << QStringLiteral("Cupom:") + sale.text(u"NOTA")
            << kDoubleRule << QStringLiteral("Descricao             Valor  Qdes Total") << kDoubleRule;

    // The name comes from a subselect limited to one row: a code found twice in PRODUTOS does not
    // print the item twice, and an item whose product is gone is still listed.
    RowSet items = m_logon.run(
        QStringLiteral("select e.CODIGO, e.HISTORICO, e.VALOR, e.SAIDA, "
                       "(select first 1 p.NOME from PRODUTOS p where p.CODIGO = e.CODIGO) as PRODUTO "
                       "from ESTFIC e where e.NFISCAL = ? and e.DATA = ? and e.NFISCAL <> 0 order by e.ID + 0"),
        {*number, date});
    LineTotal total;
    while (items.next()) {
        const QString code = TrimText(items.text(u"CODIGO"));
        const QString name = items.text(u"CODIGO").isEmpty() ? items.text(u"HISTORICO") : items.text(u"PRODUTO");
        const Decimal price = items.decimal(u"VALOR");
        const Decimal quantity = items.decimal(u"SAIDA");
        // total.add does two jobs: its return value is the line's last column, and it feeds the
        // sum printed as Total, so it must run exactly once per item.
        p.lines << FormatQuantityPriceLine(code + QLatin1Char(' ') + name,
                                           FormatFloatLeftPadded(QStringLiteral("####0.00"), 8, price),
                                           FormatFloat(QString(), quantity),
                                           FormatFloatLeftPadded(QStringLiteral("####0.00"), 9,
                                                                 total.add(quantity, price)));
    }
    p.lines << kDoubleRule << amountLine(QStringLiteral("Total"), total.value());

    // The first two characters of DUPLICATA pick the payment form: a value starting with 02 takes
    // the name of the FORMAPAGA row whose CD is 02. The left join keeps a payment that matches
    // none, so its amount still prints.
    RowSet payments = m_logon.run(
        QStringLiteral("select dup.valor,dup.duplicata,fm.nome  from recarq dup left join formapaga fm on "
                       "substring(dup.duplicata from 1 for 2)  = fm.cd where  nfiscal = ? order by dup.id"),
        {*number});
    while (payments.next()) {
        const Decimal value = payments.decimal(u"VALOR");
        // Change is a negative payment row: -3.00 prints as TROCO 3.00.
        if (value.isNegative())
            p.lines << amountLine(QStringLiteral("TROCO"), -value);
        else
            p.lines << amountLine(payments.text(u"NOME"), value);
    }

    const LineFile setup = roll::setup();
    p.lines << QString() << kRule;
    if (!TrimText(setup.line(kFooterLine1)).isEmpty())
        p.lines << setup.line(kFooterLine1);
    if (!TrimText(setup.line(kFooterLine2)).isEmpty())
        p.lines << setup.line(kFooterLine2);
    p.lines << kRule;
    feedPaper(p.lines, roll::feedLines(setup));
    result.printout = p;
    return result;
}

bool ClosedBillReprint::reprint(const QString& saleNumberText, const QString& dateText) const
{
    try {
        const Result r = compose(saleNumberText, dateText);
        if (!r.message.isEmpty()) {
            ShowMessageWindow(kAttention, r.message, QStringLiteral("1"));
            return false;
        }
        if (!r.error.isEmpty()) {
            dialogs().errorBox(r.error);
            return false;
        }
        RouteOptions options;
        options.controlByte = true;
        // The printout is present here because compose returns without one only after filling
        // message or error, and those texts hold fixed words, so they are not empty even for an
        // empty date field. A new refusal in compose must fill one of them too.
        RoutePrintout(*r.printout, PrinterSlot::Conference, options);
        return true;
    } catch (const DbError& e) {
        dialogs().errorBox(e.message());
    } catch (const std::runtime_error& e) {
        dialogs().errorBox(QString::fromUtf8(e.what()));
    }
    return false;
}
