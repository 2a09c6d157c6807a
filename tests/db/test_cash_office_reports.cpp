// Billing by period, the analytic daily closing and sales by note on a shift
// sold through the real closings: their texts line by line, the cases the
// reports name, and where the texts go.
#include "CashOfficeSeeds.h"
#include "SoldShiftTest.h"
#include "ReportReading.h"
#include "SalesSeeds.h"
#include "ScriptedDialogs.h"
#include "TestStation.h"
#include "core/Globals.h"
#include "core/uMensagem.h"
#include "cashoffice/AnalyticClosing.h"
#include "cashoffice/BillingByPeriod.h"
#include "cashoffice/SalesByNote.h"
#include "reports/ShiftFields.h"
#include "cashoffice/UnitVenDiaQui.h"
#include "platform/Win1252.h"
#include "reports/ReportExport.h"

#include <gtest/gtest.h>

using seeds::D;

namespace {

// Decodes as UTF-8 because some expected texts carry accents, such as "Não Localizado"; a Latin-1
// reading would turn each accented letter into two characters and shift the columns.
QString S(const char* s) { return QString::fromUtf8(s); }
QString dashes(int n) { return QString(n, QLatin1Char('-')); }
// Label in 21 columns, a gap of 2 and the value right-aligned in 12 make 35 columns, the same
// right edge as line(). leftJustified pads but does not cut, so a caller must pass a long label
// already cut, as with "Total 07 Não Localiza", which is exactly 21 characters.
QString total(const char* label, const char* value) { return S(label).leftJustified(21) + S("  ") + S(value).rightJustified(12); }
// Columns are 6 + 2 + 8 + 5 + 14 = 35. A missing date must still be passed as "  /  /  ", 8
// characters wide, or the value moves left.
QString line(const char* shift, const char* date, const char* value)
{
    return S(shift) + S("  ") + S(date) + S("     ") + S(value).rightJustified(14);
}

// Gives these tests a suite name of their own; the station, the scripted dialogs, the sold shift
// and the logon they use (st, ui, shift, l()) come from the base fixture.
class CashOfficeReports : public SoldShiftTest {};

} // namespace

TEST_F(CashOfficeReports, BillingByPeriodPerMethodAndShiftWithTotals)
{
    // The rows inserted below and the ranges asked for use the literal numbers 1 and 2, so the
    // test stops here if the sold shift got another number.
    ASSERT_EQ(shift.cash, 1);
    // Shift 2 has no CONTDATA row; one receipt there of a method that does not exist,
    // one of a method whose receipts add up to nothing, and one on another date.
    for (const auto& [dup, value, date] : std::vector<std::tuple<const char*, const char*, const char*>>{
             {"07-000050", "12.5", "2026-03-15"}, {"02-000051", "10", "2026-03-15"}, {"02-000052", "-10", "2026-03-15"},
             {"01-000053", "8", "2026-03-16"}})
        l().run(S("insert into recarq (id, duplicata, valor, caixa, terminal, emissao) values (GEN_ID(RECARQ,1), ?, ?, 2, 1, ?)"),
                {S(dup), S(value), S(date)});
    const QStringList header = {dashes(38), S("Caixa  Data     Total "), dashes(38)};
    QStringList expected = {S("FATURAMENTO POR PERIODO"), S("BAR DO ZE"), S("RUA DAS FLORES, 10"), S("SAO PAULO  -  SP"),
                            S("Caixas de :1 a 2")};
    // Receipts are grouped by the two digits before the dash of duplicata, then by shift. In shift
    // 2 the card's 10 and -10 still give a line of 0,00, while Fiado, with no receipt there, gets
    // no line. The dates stay blank although the receipts have an emission date. Cash is 126,00 +
    // 8,00 = 134,00, and the grand total is 134,00 + 44,00 + 30,50 + 12,50 = 221,00.
    expected << header << S("Filtro.:01 Dinheiro") << line("000001", "14/03/26", "126,00")
             << line("000002", "  /  /  ", "8,00") << S("                    ------------------")
             << total("Total 01 Dinheiro", "134,00") << S("             ") << header << S("Filtro.:02 Cartao")
             << line("000001", "14/03/26", "44,00") << line("000002", "  /  /  ", "0,00")
             << S("                    ------------------") << total("Total 02 Cartao", "44,00") << S("             ")
             << header << S("Filtro.:05 Fiado") << line("000001", "14/03/26", "30,50")
             << S("                    ------------------") << total("Total 05 Fiado", "30,50") << S("             ")
             << header << S("Filtro.:07 Não Localizado") << line("000002", "  /  /  ", "12,50")
             << S("                    ------------------") << total("Total 07 Não Localiza", "12,50")
             << S("             ") << S("                    ------------------") << total("Total Geral ", "221,00");
    // The text ends in six empty lines even when no method is listed, which the size check of 5 +
    // 6 further down relies on.
    for (int i = 0; i < 6; ++i)
        expected << QString();
    BillingByPeriod billing(l());
    // The last shift is given with a leading blank on purpose: it is accepted, and the heading
    // still reads "1 a 2".
    const QStringList lines = billing.compose(S("1"), S(" 2"), BillingByPeriod::allMethods()).lines;
    // Runs to the longer of the two lists; value(i) gives an empty string past an end, so a
    // missing line is reported with its number instead of stopping the test.
    for (int i = 0; i < std::max(lines.size(), expected.size()); ++i)
        EXPECT_EQ(lines.value(i).toStdString(), expected.value(i).toStdString()) << "line " << i;

    // One method; a method whose receipts add up to 0 gets no total line.
    EXPECT_EQ(billing.methodItems(), (QStringList{S("00  Todos"), S("01 Dinheiro"), S("02 Cartao"), S("05 Fiado")}));
    l().run(S("delete from recarq where caixa = 1 and duplicata starting with '02'"));
    const QStringList card = billing.compose(S("2"), S("2"), S("02 Cartao")).lines;
    // mid(5) skips the title, the three company lines and the range. What remains shows that the
    // shift's line of 0,00 is kept, while the rule, the method total and the grand total are all
    // left out.
    EXPECT_EQ(card.mid(5), (QStringList{header[0], header[1], header[2], S("Filtro.:02 Cartao"),
                                        line("000002", "  /  /  ", "0,00"), QString(), QString(), QString(), QString(),
                                        QString(), QString()}));
    // A first number above the last: the header and the empty lines.
    EXPECT_EQ(billing.compose(S("5"), S("1"), BillingByPeriod::allMethods()).lines.size(), 5 + 6);
    // Each bad text is tried once as the first shift and once as the last, so both fields have to
    // be checked.
    for (const char* bad : {"", "a", "-1", "1'; --", "1e20"}) {
        EXPECT_THROW(billing.compose(S(bad), S("1"), BillingByPeriod::allMethods()), ShiftFieldRefused) << bad;
        EXPECT_THROW(billing.compose(S("1"), S(bad), BillingByPeriod::allMethods()), ShiftFieldRefused) << bad;
    }
}

// One composed text is sent by each route in turn. The list of windows shown grows through the
// whole test, so the expected sizes are running counts: 1 after the first preview, still 1 after
// "15", and 2 after the printer name.
TEST_F(CashOfficeReports, BillingGoesToThePreviewOrByTheLegacyChoice)
{
    const Printout text = BillingByPeriod(l()).compose(S("1"), S("1"), BillingByPeriod::allMethods());
    BillingByPeriod::send(text, true);
    EXPECT_EQ(ui.windowsShown, QStringList{S("TFormVisao")});
    // "2" is the second parallel port: raw lines of at most 42 characters.
    const QString port = seeds::portToFile(st, S("LPT2"), S("lpt2.txt"));
    // Entry 15 of the setup selects the route when the second argument of send is false; it has to
    // be written before the call.
    seeds::setup(st, {{15, S("2")}});
    BillingByPeriod::send(text, false);
    QByteArray expected;
    // The cut to 42 comes before the conversion, so it counts characters. Nothing precedes the
    // first line: this route sends no printer command ahead of the text. Inside the loop l is the
    // line and hides the fixture's l().
    for (const QString& l : text.lines)
        expected += toWin1252(l.left(42)) + "\r\n";
    EXPECT_EQ(bytesOf(port), expected);
    // "15" prints nothing; a printer name shows the preview.
    seeds::setup(st, {{15, S("15")}});
    BillingByPeriod::send(text, false);
    EXPECT_EQ(ui.windowsShown.size(), 1);
    seeds::setup(st, {{15, S("Termica")}});
    BillingByPeriod::send(text, false);
    EXPECT_EQ(ui.windowsShown.size(), 2);
}

// Checks the header, then the blocks of single sales: a heading with note and total, the product
// rows, the payments, a broken rule and an empty line.
TEST_F(CashOfficeReports, AnalyticClosingSaleBySaleWithItsProductsAndPayments)
{
    ctx::station().TerminalNumber = S("01");
    AnalyticClosing analytic(l());
    EXPECT_EQ(analytic.openCashText(), S("1"));
    const QStringList lines = analytic.compose(S("1"), S("01")).lines;
    const QStringList head = {S("MOVIMENTO DO CAIXA"), QString(32, '='), S("BAR DO ZE"), S("RUA DAS FLORES, 10"),
                              S("SAO PAULO Estado.:SP  term:01"), S("Cx.:0000001"), dashes(36),
                              S("Qtd   Produto           Valor Total"), dashes(36)};
    EXPECT_EQ(lines.mid(0, head.size()), head);
    // Change is a payment row of its own with a negative value: 50,00 received and -6,00 given
    // back make the 44,00 of the heading.
    const QStringList tabA = {S("Data:14/03/26 Nota :1 R$ 44,00"),
                              FormatKitchenLine(S("CERVEJA"), S("3"), S("10,00"), S("30,00")),
                              FormatKitchenLine(S("PASTEL"), S("2"), S("5,00"), S("10,00")),
                              S("Dinheiro 01-000001    R$ 50,00"), S("Dinheiro 01-000001    R$ -6,00"),
                              S("- - - - - - - - - - - - - - - - - - -"), QString()};
    EXPECT_EQ(lines.mid(head.size(), tabA.size()), tabA);
    // The expected rows are built with FormatKitchenLine, so this compares one of them with a
    // literal; otherwise a change in that function could alter the expectation unnoticed.
    EXPECT_EQ(tabA[1], S("00003 CERVEJA") + QString(13, ' ') + S("10,00  30,00"));
    // Tab 000011: the kit's and the pizza's own rows, not their components and flavours;
    // the pizza has no product of its code.
    const qsizetype b = lines.indexOf(S("Data:14/03/26 Nota :2 R$ 70,50"));
    // indexOf gives -1 when the heading is absent, and mid(b + 1) would then compare the top of
    // the report, so the test must stop here.
    ASSERT_GE(b, 0);
    // The five rows must follow the heading directly and in this order. The two payments, 40,00 +
    // 30,50, make its 70,50.
    EXPECT_EQ(lines.mid(b + 1, 5), (QStringList{FormatKitchenLine(S("COMBO"), S("1"), S("20,00"), S("20,00")),
                                               FormatKitchenLine(QString(), S("1"), S("30,00"), S("30,00")),
                                               FormatKitchenLine(S("CERVEJA"), S("2"), S("10,00"), S("20,00")),
                                               S("Cartao 02-000002    R$ 40,00"), S("Fiado 05-000002    R$ 30,50")}));
    // The delivery, station 1 too: its payment numbered by the receivables counter.
    EXPECT_GE(lines.indexOf(S("Data:14/03/26 Nota :10001 R$ 59,00")), 0);
    EXPECT_EQ(lines.last(), QString());

    // Another station: the header and one empty line.
    const QStringList other = analytic.compose(S("1"), S("2")).lines;
    // A station without sales in the shift is no error: the 9 header lines and one empty line come
    // back.
    EXPECT_EQ(other.size(), head.size() + 1);
    EXPECT_THROW(analytic.compose(S(""), S("1")), ShiftFieldRefused);
    // The station field is checked like the shift field: a word instead of a number is refused.
    EXPECT_THROW(analytic.compose(S("1"), S("um")), ShiftFieldRefused);
}

// The rows are fetched once and laid out with the report's definition; the checks then read the
// page as text, so they cover the content and not the exact positions.
TEST_F(CashOfficeReports, SalesByNoteListsEveryStationsSalesByNumberWithTheirTotal)
{
    SalesByNote byNote(l());
    const RowSet rows = byNote.rows(S("1"));
    ASSERT_EQ(rows.size(), 4);
    // Rows are in ascending note number, so the delivery, numbered from a much higher range than
    // the tabs, is the fourth and last.
    EXPECT_EQ(integerOf(rows.value(3, u"NOTA")), shift.delivery);
    const TFormVenDiaQui report(l(), SalesByNote::caption(S("1")));
    const report::Layout layout(report.definition(), rows);
    // Only page 0 is read below, so a second page would hide part of the texts and the total.
    ASSERT_EQ(layout.pageCount(), 1);
    const QString page = report::pageTextLines(layout, 0).join('\n');
    for (const char* text : {"RELATÓRIO DE VENDA", "BAR DO ZE", "SAO PAULO - SP", "12.345.678/0001-90",
                             "Caixa de Numero.:1", "NOTA", "VENDEDOR", "000011 - JOAO DA SILVA", "MARIA DELIVERY",
                             "70,50", "198,50"})
        EXPECT_TRUE(page.contains(S(text))) << text << "\n" << page.toStdString();
    // Laid out again (printing from the preview), the same total.
    const report::Layout again(report.definition(), rows);
    // Both layouts share one definition. A total carried over from the first would show here as
    // 397,00 instead of 198,50.
    EXPECT_EQ(report::pageTextLines(again, 0), report::pageTextLines(layout, 0));

    const RowSet none = byNote.rows(S("9"));
    const TFormVenDiaQui emptyReport(l(), SalesByNote::caption(S("9")));
    const report::Layout empty(emptyReport.definition(), none);
    // A shift without sales still yields a page with a total of 0,00, so page 0 can be read even
    // when there are no rows.
    EXPECT_TRUE(report::pageTextLines(empty, 0).join('\n').contains(S("0,00")));
    EXPECT_THROW(byNote.rows(S("")), ShiftFieldRefused);
}
