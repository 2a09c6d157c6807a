/*
 * Produces the two reports in two steps: one method reads the figures into memory, then a static
 * method lays out the page without touching the database. The layout's detail fields find their
 * data by column name, so a column renamed in a query or result must be renamed in the layout too.
 * A definition does not contain the rows. For the statement they must come from the same
 * AccountStatement that was passed to the layout, because the balance column is found by row
 * number.
 */
#include "finance/AccountBookReports.h"

#include "reports/PageHeader.h"
#include "reports/ReportForm.h"
#include "core/FormatFloat.h"
#include "db/UnitLogon.h"
#include "registers/RegisterCommon.h"

#include <map>

using namespace report;

// Takes the first row only. With no row every field stays empty, and the page header prints its
// captions without values.
CompanyBlock CompanyBlock::read(TLogon& logon)
{
    RowSet rs = logon.run(QStringLiteral("select EMPRESA, ENDERECO, CIDADE, ESTADO, CNPJ from EMPRESA"));
    CompanyBlock c;
    if (rs.first()) {
        c.name = rs.text(u"EMPRESA").trimmed();
        c.address = rs.text(u"ENDERECO").trimmed();
        c.city = rs.text(u"CIDADE").trimmed();
        c.state = rs.text(u"ESTADO").trimmed();
        c.cnpj = rs.text(u"CNPJ").trimmed();
    }
    return c;
}

AccountStatement AccountBookReports::statement(qint64 account, const QDate& start, const QDate& end) const
{
    AccountStatement s;
    // The coalesce calls work per entry: a null debit would make the whole difference null, and
    // sum would then skip that entry's credit as well.
    const QVariant opening = m_logon.scalar(
        QStringLiteral("select sum(coalesce(CREDITO, 0) - coalesce(DEBITO, 0)) from CAIXA "
                       "where CONTA = ? and (DATA < ? or DATA is null)"),
        {account, start});
    // The sum over no entries is null, not 0, so an account without earlier entries opens at zero
    // here.
    s.opening = opening.isNull() ? Decimal() : decimalOf(opening);
    // Both end dates are included, while the opening takes only dates before start, so no entry
    // counts twice. ID fixes the order within a day; without it the running balances could differ
    // from one run to the next.
    s.rows = m_logon.run(QStringLiteral("select DATA, DESP, HISTORICO, CREDITO, DEBITO from CAIXA "
                                        "where CONTA = ? and DATA between ? and ? order by DATA, ID"),
                         {account, start, end});
    // Created even when the period has no entries, because closing() reads through the pointer
    // without testing it.
    auto balances = std::make_shared<std::vector<Decimal>>();
    balances->reserve(size_t(s.rows.size()));
    const int credit = s.rows.columnIndex(u"CREDITO"), debit = s.rows.columnIndex(u"DEBITO");
    // With an opening of 100.00, a credit of 50.00 and then a debit of 30.00 give balances of
    // 150.00 and 120.00, and 120.00 is the closing.
    Decimal running = s.opening;
    for (int i = 0; i < s.rows.size(); ++i) {
        const QVariantList& row = s.rows.row(i);
        running += registers::amountFrom(row.at(credit)) - registers::amountFrom(row.at(debit));
        balances->push_back(running);
    }
    s.balances = std::move(balances);
    return s;
}

// Sums the entries first, then walks the code register and looks up each code's sum. A debit of
// 30.00 and a credit of 20.00 under code 7 give 50.00. The condition DESP > 0 leaves out entries
// booked without a code.
RowSet AccountBookReports::totalsPerCode(const QDate& start, const QDate& end, bool onlyWithMovement,
                                         const std::function<void(int, int)>& row) const
{
    // One pass over the period's entries, grouped by code; the codes' names beside.
    RowSet sums = m_logon.run(QStringLiteral("select DESP, sum(coalesce(DEBITO, 0) + coalesce(CREDITO, 0)) as VALOR "
                                             "from CAIXA where DATA between ? and ? and DESP > 0 group by DESP"),
                              {start, end});
    std::map<qint64, Decimal> byCode;
    while (sums.next())
        byCode[sums.integer(u"DESP")] = sums.decimal(u"VALOR");
    RowSet codes = m_logon.run(QStringLiteral("select CODIGO, NOME from DESPESA order by CODIGO, ID"));
    std::vector<QVariantList> rows;
    const int count = codes.size();
    // The count starts at 1 and the callback comes before the movement test, so progress reaches
    // the full count even when codes are left out.
    for (int at = 1; codes.next(); ++at) {
        if (row)
            row(at, count);
        // A null code is sent straight to "not found", so it gets a total of zero and is not
        // looked up as a number.
        const auto it = codes.isNull(u"CODIGO") ? byCode.end() : byCode.find(codes.integer(u"CODIGO"));
        const Decimal total = it == byCode.end() ? Decimal() : it->second;
        if (onlyWithMovement && total.isZero())
            continue;
        // The values must stand in the same order as the column names given to the RowSet below.
        rows.push_back({codes.value(u"CODIGO"), codes.value(u"NOME"), QVariant::fromValue(total)});
    }
    return RowSet({QStringLiteral("CODIGO"), QStringLiteral("NOME"), QStringLiteral("VALOR")}, std::move(rows));
}

// In Qt's date formats MM is the month and mm the minutes, so the case matters. March 2024 gives
// "PERIODO DE 01/03/24 A 31/03/24".
QString AccountBookReports::statementPeriod(const QDate& start, const QDate& end)
{
    return QStringLiteral("PERIODO DE ") + start.toString(QStringLiteral("dd/MM/yy")) + QStringLiteral(" A ")
         + end.toString(QStringLiteral("dd/MM/yy"));
}

QString AccountBookReports::totalsPeriod(const QDate& start, const QDate& end)
{
    return QStringLiteral("PERIODO DE  : ") + start.toString(QStringLiteral("dd/MM/yy")) + QStringLiteral("  A  ")
         + end.toString(QStringLiteral("dd/MM/yy"));
}

Definition AccountBookReports::statementReport(const CompanyBlock& company, const QString& accountCaption,
                                               const QString& periodCaption, const AccountStatement& statement,
                                               const QDateTime& printedAt)
{
    const QString mask = QStringLiteral("0.00");
    Definition def;
    // The returned band belongs to def, so what is added through h ends up in the definition.
    Band& h = titledForm(def, {.title = QStringLiteral("Extrato do Caixa"), .paper = QPageSize::A4, .fontSize = 8,
                               .headerHeight = 50});
    h.add(label(0, 10, 22, 5, QStringLiteral("EMPRESA")).bold());
    h.add(label(23, 10, 120, 5, company.name));
    h.add(label(0, 15, 22, 5, QStringLiteral("ENDEREÇO")).bold());
    h.add(label(23, 15, 120, 5, company.address));
    h.add(label(0, 20, 22, 5, QStringLiteral("CIDADE")).bold());
    h.add(label(23, 20, 70, 5, company.city));
    h.add(label(95, 20, 16, 5, QStringLiteral("ESTADO")).bold());
    h.add(label(112, 20, 20, 5, company.state));
    h.add(label(0, 25, 22, 5, QStringLiteral("CNPJ")).bold());
    h.add(label(23, 25, 80, 5, company.cnpj));
    h.add(label(140, 10, 12, 5, QStringLiteral("DATA")).bold());
    h.add(label(152, 10, 38, 5, printedAt.toString(QStringLiteral("dd/MM/yy hh:mm:ss"))));
    h.add(pageNumber(140, 15, 50, 5).right());
    h.add(label(0, 31, 190, 5, periodCaption));
    h.add(label(0, 36, 190, 5, accountCaption));
    // The left edges repeat those of the detail fields below (0, 19, 36, 107, 134, 161). Moving a
    // column means changing both places, and for credit and debit the summary as well.
    columnTitles(h, 42,
                 {{{0, 18}, QStringLiteral("Data")}, {{19, 16}, QStringLiteral("Cod Desp.")},
                  {{36, 70}, QStringLiteral("Histórico")}, {{107, 26, true}, QStringLiteral("Crédito")},
                  {{134, 26, true}, QStringLiteral("Débito")}, {{161, 29, true}, QStringLiteral("Saldo")}},
                 190);

    Band& d = def.detail;
    d.height = 4.5;
    d.add(field(0, 0, 18, 4.5, QStringLiteral("DATA")));
    d.add(field(19, 0, 14, 4.5, QStringLiteral("DESP")).right());
    d.add(field(36, 0, 70, 4.5, QStringLiteral("HISTORICO")));
    d.add(field(107, 0, 26, 4.5, QStringLiteral("CREDITO")).mask(mask).right());
    d.add(field(134, 0, 26, 4.5, QStringLiteral("DEBITO")).mask(mask).right());
    // The function below keeps its own share of the balances, so they outlive the AccountStatement
    // if the page is drawn later.
    const std::shared_ptr<const std::vector<Decimal>> balances = statement.balances;
    // The balance is not a column of the rows, so it is fetched by row index. A row outside the
    // list prints blank instead of making at() throw.
    d.add(computed(161, 0, 29, 4.5, [balances, mask](const BandContext& c) {
        return c.row() >= 0 && c.row() < int(balances->size()) ? FormatFloat(mask, balances->at(size_t(c.row())))
                                                                 : QString();
    }).right());

    Band& s = def.summary;
    s.height = 9;
    s.add(rule(0, 1, 190));
    s.add(sum(107, 2.5, 26, 5, QStringLiteral("CREDITO")).mask(mask).right().bold());
    s.add(sum(134, 2.5, 26, 5, QStringLiteral("DEBITO")).mask(mask).right().bold());
    // Fixed when the definition is built, unlike the two sums beside it. It equals the opening
    // plus the credits minus the debits, so the printed sums alone do not lead to it unless the
    // opening is zero.
    s.add(label(161, 2.5, 29, 5, FormatFloat(mask, statement.closing())).right().bold());
    return def;
}

// Expects rows with the columns CODIGO, NOME and VALOR, as totalsPerCode() returns them. Only
// captions and the company name are needed here.
Definition AccountBookReports::totalsReport(const QString& companyName, const QString& accountCaption,
                                            const QString& periodCaption)
{
    // This mask groups the thousands; the statement's mask does not.
    const QString mask = QStringLiteral("#,##0.00");
    Definition def;
    Band& h = titledForm(def, {.title = QStringLiteral("CAIXA/RAZAO - Por Codigo Desp/Créditos"), .headerHeight = 36});
    h.add(label(0, 10, 25, 5, QStringLiteral("EMPRESA")).bold());
    h.add(label(26, 10, 169, 5, companyName));
    h.add(label(0, 16, 195, 5, accountCaption));
    h.add(label(0, 22, 195, 5, periodCaption));
    h.add(rule(0, 29, 195));
    h.add(label(0, 30, 25, 5, QStringLiteral("codigo")).bold());
    h.add(label(30, 30, 100, 5, QStringLiteral("NOME")).bold());
    h.add(label(140, 30, 40, 5, QStringLiteral("VALORES")).bold().right());
    h.add(rule(0, 35.5, 195));

    Band& d = def.detail;
    d.height = 5;
    d.add(field(0, 0, 25, 5, QStringLiteral("CODIGO")));
    d.add(field(30, 0, 100, 5, QStringLiteral("NOME")));
    d.add(field(140, 0, 40, 5, QStringLiteral("VALOR")).mask(mask).right());

    Band& s = def.summary;
    s.height = 9;
    s.add(rule(0, 1, 195));
    s.add(label(30, 2.5, 40, 5, QStringLiteral("TOTAL")).bold());
    // Same left edge and width as the VALOR field and its title, so the right-aligned figures end
    // at 180 in all three.
    s.add(sum(140, 2.5, 40, 5, QStringLiteral("VALOR")).mask(mask).right().bold());
    return def;
}
