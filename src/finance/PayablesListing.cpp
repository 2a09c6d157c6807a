/*
 * Reads the payable titles of a period and describes the grouped report that prints them. What
 * differs between the four listings sits in one table of texts and flags: titles() takes the date
 * column and the supplier and status filters from it, and report() takes the headings and the
 * grouping column. The two meet only through the column names of the RowSet, so a column renamed
 * in the query must be renamed in the report's fields and sums.
 */
#include "finance/PayablesListing.h"

#include "reports/ReportForm.h"
#include "core/uMensagem.h"
#include "db/UnitLogon.h"

using namespace report;

namespace {

// Indexed by the value of PayablesListingKind, so the rows must stay in the order of its
// enumerators: ByDueDate, Paid, BySupplier, Issued. The two flags at the end are hasStatus and
// staysOpen.
const PayablesListingTexts kTexts[] = {
    {"TFormRelPeriodoX", "Listagem de Titulos por Periodo", "Titulos por Periodo", "Listagem Titulos por Periodo",
     "Codigo Fornecedor (0 = Todos)", "VENCIMENTO", "Contas a Pagar - Relatório de Titulos por Periodo",
     "DATA DO VENCIMENTO", "FORNECEDOR", true, false},
    {"TFormRelBaixaX", "Listagem de Titulos  Baixados", "Titulos Baixados", "Listagem Titulos Baixados", nullptr,
     "BAIXA", "Contas a Pagar - Relatório de Baixa", "DATA DA BAIXA", "FORNECEDOR", false, true},
    {"TFormRelPorCliX", "Listagem por Fornecedor", "Titulos por Fornecedor", "Listagem Titulos por Fornecedor",
     "Codigo Fornecedo ( 0 =Todos)", "VENCIMENTO", "Contas a Pagar - Relatório por Fornecedor",
     "DATA DO VENCIMENTO", "Fornecedor", true, false},
    {"TFormRelEmiX", "Listagem de Titulos Emitidos", "Titulos Emitidos", "Listagem Titulos Emitidos",
     "Codigo Fornecedor ( 0 = Todos)", "EMISSAO", "Contas a Pagar - Relatório de Titulos Emitidos",
     "DATA DA EMISSÃO", "FORNECEDOR", false, false},
};

QString u8(const char* s) { return QString::fromUtf8(s); }

// A date as the listings print it; "  /  /" when the title has none.
Item dateItem(double x, double width, const char* column)
{
    // Captured by value below, since the item's function runs when the report is laid out, after
    // this function has returned.
    const QString c = QString::fromLatin1(column);
    return computed(x, 0, width, 5, [c](const BandContext& ctx) {
        const QDate d = ctx.value(c).toDate();
        return d.isValid() ? d.toString(QStringLiteral("dd/MM/yy")) : QStringLiteral("  /  /");
    });
}

} // namespace

const PayablesListingTexts& payablesListingTexts(PayablesListingKind kind)
{
    return kTexts[int(kind)];
}

RowSet PayablesListing::titles(const PayablesListingRequest& r, const std::function<void(int, int)>& row) const
{
    const PayablesListingTexts& t = payablesListingTexts(r.kind);
    const QString date = QString::fromLatin1(t.dateColumn);
    // The column name comes from the table above, while the dates are bound as parameters. Both
    // ends of the period are included. A title with NULL in the chosen column does not match, so
    // the paid listing, which selects on BAIXA, leaves out open titles without a status filter.
    QString sql = QStringLiteral("select DUPLICATA, CODIGO, NOME as CLIENTE, EMISSAO, VENCIMENTO, BAIXA, VALOR, JUROS "
                                 "from PAGARQ where (%1 between ? and ?)").arg(date);
    Params params{r.start, r.end};
    // Supplier 0 adds no condition, and a listing without a supplier field ignores the request's
    // supplier.
    if (t.supplierCaption && r.supplier != 0) {
        sql += QStringLiteral(" and CODIGO = ?");
        params.append(r.supplier);
    }
    // The flag is tested as well because a request's status is Open by default: for the paid
    // listing that would ask for BAIXA both within the period and null, and find nothing.
    // TitleStatus::All adds no condition.
    if (t.hasStatus && r.status == TitleStatus::Open)
        sql += QStringLiteral(" and BAIXA is null");
    else if (t.hasStatus && r.status == TitleStatus::Paid)
        sql += QStringLiteral(" and BAIXA is not null");
    // Within a day the titles go by number, and ID settles the order of equal numbers.
    sql += QStringLiteral(" order by %1, DUPLICATA, ID").arg(date);
    RowSet titles = m_logon.run(sql, params);
    // The query has already run here, so the callback follows a count over the result: three
    // titles give 1, 2 and 3 of 3.
    if (row && titles.size() > 2)
        for (int at = 1; at <= titles.size(); ++at)
            row(at, titles.size());
    return titles;
}

QString PayablesListing::periodCaption(const QDate& start, const QDate& end)
{
    return start.toString(QStringLiteral("dd/MM/yy")) + QStringLiteral(" A ") + end.toString(QStringLiteral("dd/MM/yy"));
}

Definition PayablesListing::report(PayablesListingKind kind, const QString& periodCaption,
                                   const QString& companyCaption)
{
    const PayablesListingTexts& t = payablesListingTexts(kind);
    const QString money = QStringLiteral("#,##0.00");
    Definition def;
    Band& h = titledForm(def, {.title = u8(t.reportTitle), .fontSize = 8, .headerHeight = 24});
    h.add(label(0, 10, 25, 5, QStringLiteral("EMPRESA")).bold());
    h.add(label(26, 10, 169, 5, companyCaption));
    h.add(label(0, 16, 25, 5, QStringLiteral("PERIODO")).bold());
    h.add(label(26, 16, 169, 5, periodCaption));
    h.add(pageNumber(150, 16, 45, 5).right());

    // Titles, detail fields and totals stand at matching positions: VALOR is at 148 with width 20
    // in the column header, the detail, the day's footer and the summary. A column moved in one
    // band must be moved in the others.
    Band& c = def.columnHeader;
    c.height = 7;
    c.add(rule(0, 0, 195));
    c.add(label(0, 1, 30, 5, QStringLiteral("TITULO")).bold());
    c.add(label(31, 1, 12, 5, QStringLiteral("CODIGO")).bold());
    c.add(label(44, 1, 48, 5, u8(t.supplierTitle)).bold());
    c.add(label(93, 1, 17, 5, QStringLiteral("EMISSÃO")).bold());
    c.add(label(111, 1, 19, 5, QStringLiteral("VENCIMENTO")).bold());
    c.add(label(131, 1, 16, 5, QStringLiteral("BAIXA")).bold());
    c.add(label(148, 1, 20, 5, QStringLiteral("VALOR")).bold().right());
    c.add(label(169, 1, 17, 5, QStringLiteral("JUROS")).bold().right());
    c.add(label(188, 1, 7, 5, QStringLiteral("TIPO")).bold());
    c.add(rule(0, 6.5, 195));

    Group g;
    // This must be the column titles() orders by; in another order the titles of one day would
    // fall into several groups, each with a partial total.
    g.column = QString::fromLatin1(t.dateColumn);
    g.header.height = 7;
    g.header.add(label(0, 1, 40, 5, u8(t.groupCaption)).bold());
    g.header.add(field(41, 1, 30, 5, g.column).bold());
    g.footer.height = 8;
    g.footer.add(rule(120, 0.5, 75));
    g.footer.add(label(93, 1.5, 50, 5, QStringLiteral("TOTAL DO DIA")).bold());
    g.footer.add(sum(148, 1.5, 20, 5, QStringLiteral("VALOR")).mask(money).right());
    g.footer.add(sum(169, 1.5, 17, 5, QStringLiteral("JUROS")).mask(money).right());
    // The group is copied into the definition, so its header and footer must be complete by now.
    def.groups.push_back(g);

    Band& d = def.detail;
    d.height = 5;
    d.add(field(0, 0, 30, 5, QStringLiteral("DUPLICATA")));
    d.add(field(31, 0, 12, 5, QStringLiteral("CODIGO")));
    d.add(field(44, 0, 48, 5, QStringLiteral("CLIENTE")));
    d.add(dateItem(93, 17, "EMISSAO"));
    d.add(dateItem(111, 19, "VENCIMENTO"));
    d.add(dateItem(131, 16, "BAIXA"));
    d.add(field(148, 0, 20, 5, QStringLiteral("VALOR")).mask(money).right());
    d.add(field(169, 0, 17, 5, QStringLiteral("JUROS")).mask(money).right());

    Band& s = def.summary;
    s.height = 9;
    s.add(rule(0, 1, 195));
    s.add(label(93, 2.5, 50, 5, QStringLiteral("TOTAL GERAL")).bold());
    s.add(sum(148, 2.5, 20, 5, QStringLiteral("VALOR")).mask(money).right().bold());
    s.add(sum(169, 2.5, 17, 5, QStringLiteral("JUROS")).mask(money).right().bold());
    return def;
}
