// The cash office's rules without a database: a customer's account lines from
// RECARQ rows, the amount reader, the cash-number fields and the roll layout of
// the shift reports.
#include "core/WholeNumber.h"
#include "core/Globals.h"
#include "core/AmountReader.h"
#include "cashoffice/DailyExpenses.h"
#include "cashoffice/Receivables.h"
#include "cashoffice/SaleCancellation.h"
#include "reports/ShiftFields.h"
#include "cashoffice/ShiftRollLayout.h"

#include <gtest/gtest.h>

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }
// The optional is dereferenced without a check, so the text must be a number with a decimal comma,
// such as "30,5".
Decimal D(const char* s) { return *Decimal::parse(S(s)); }

// Builds one row in the column order of the header string that the test splits. A null duplicate
// or an invalid date becomes an empty QVariant, which stands for a NULL column; the amount is
// comma text that goes through D.
QVariantList row(qint64 id, const char* dup, const char* name, QDate issued, QDate due, QDate paid, const char* value,
                 QVariant sale = QVariant())
{
    return {id, dup ? QVariant(S(dup)) : QVariant(), S(name), issued.isValid() ? QVariant(issued) : QVariant(),
            due.isValid() ? QVariant(due) : QVariant(), paid.isValid() ? QVariant(paid) : QVariant(),
            QVariant::fromValue(D(value)), sale};
}

} // namespace

TEST(AccountLines, KindsOfRowByTheirDatesOrderedByDateWithTheRunningBalance)
{
    // A default QDate is invalid, so row() turns none into an empty cell.
    const QDate d1(2026, 3, 1), d2(2026, 3, 5), d3(2026, 3, 9), none;
    const RowSet rows(S("ID DUPLICATA NOME EMISSAO VENCIMENTO BAIXA VALOR NFISCAL").split(' '),
                      {
                          row(1, "01-000007", "JOAO", d1, d1, d1, "50"),               // paid at the register: no line
                          row(2, "05-000007", "JOAO", d1, d1.addDays(30), none, "30,5", 7),  // open receivable
                          row(3, nullptr, "ACERTO", d3, none, none, "100"),            // manual debit, later date
                          row(4, nullptr, "JOAO", d2, none, d2, "20,25"),              // payment on account
                          row(5, nullptr, "SEM DATAS", none, none, none, "999"),        // no valid date: no line
                          row(6, nullptr, " joao ", none, none, d2, "0,25"),            // a payment with no issue date
                      });
    // The issue date places a line, or the payment date when there is no issue date, so row 6
    // falls on d2 beside row 4. The balance then runs 30,50 - 20,25 = 10,25, - 0,25 = 10, + 100 =
    // 110. The trailing space in the argument must not stop the name from matching.
    const std::vector<AccountLine> lines = receivables::accountLines(rows, S("JOAO "));
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].entry, 2);
    // A row whose name equals the customer's gets the standard debit or credit text. Any other
    // name, like ACERTO in row 3, is shown as the history itself.
    EXPECT_EQ(lines[0].history, receivables::debitHistory);
    EXPECT_EQ(lines[0].due, d1.addDays(30));
    // The sale goes in as the integer 7 and comes out as text.
    EXPECT_EQ(lines[0].saleNumber, S("7"));
    EXPECT_EQ(lines[0].balance, D("30,5"));
    EXPECT_EQ(lines[1].entry, 4);
    EXPECT_EQ(lines[1].history, receivables::creditHistory);
    EXPECT_EQ(lines[1].balance, D("10,25"));
    EXPECT_EQ(lines[2].entry, 6) << "same date: the rows' order";
    EXPECT_EQ(lines[2].history, S("joao")) << "names are compared as typed, trimmed";
    EXPECT_EQ(lines[2].balance, D("10"));
    EXPECT_EQ(lines[3].entry, 3);
    EXPECT_EQ(lines[3].history, S("ACERTO"));
    EXPECT_EQ(lines[3].debit, D("100"));
    EXPECT_EQ(lines[3].balance, D("110"));
}

TEST(CashOfficeFields, AmountsCashNumbersAndSaleNumbers)
{
    struct Amount { const char* text; std::optional<Decimal> value; };
    // Either a comma or a point may be the decimal mark, but not both together, and three digits
    // after it are refused. Exponents are read, so 1e2 is 100. The upper limit lies between
    // 999999999,99, which passes, and 1000000000, which does not.
    const Amount amounts[] = {
        {"12,50", D("12,5")}, {" 7 ", D("7")}, {"3.25", D("3,25")}, {"-4", D("-4")}, {"0", D("0")},
        {"", std::nullopt}, {"abc", std::nullopt}, {"1,234", std::nullopt}, {"1.234,50", std::nullopt},
        {"1e20", std::nullopt}, {"1000000000", std::nullopt}, {"999999999,99", D("999999999,99")}, {"999999999999,99", std::nullopt}, {"1e2", D("100")}, {"12,5'", std::nullopt},
    };
    for (const Amount& a : amounts)
        EXPECT_EQ(readAmount(S(a.text), AmountRules::backOffice()), a.value) << a.text;

    // cash numbers and stations are INTEGER columns, read by the one whole-number reader
    struct Whole { const char* text; std::optional<int> value; };
    // Leading zeros and outer spaces are harmless, while a sign of either kind is refused.
    // 2147483648 is one more than a 32-bit int can hold and must give no value rather than wrap.
    const Whole wholes[] = {
        {"12", 12}, {" 007 ", 7}, {"0", 0}, {"", std::nullopt}, {"-1", std::nullopt}, {"+1", std::nullopt},
        {"1.5", std::nullopt}, {"2147483648", std::nullopt}, {"123456789", 123456789}, {"1;2", std::nullopt},
        {"0x10", std::nullopt},
    };
    for (const Whole& w : wholes)
        EXPECT_EQ(readInt(S(w.text)), w.value) << w.text;

    struct Sale { const char* text; qint64 value; };
    // Unlike the readers above, this one has no empty result: text it can't use, or a number as
    // large as 1e20, becomes 0. Fractions round to the nearest whole, so 12,5 gives 13 and 12,4
    // gives 12, and a negative number passes through.
    const Sale sales[] = {{"123", 123}, {"12,5", 13}, {"12,4", 12}, {"abc", 0}, {"1e20", 0}, {"", 0}, {"-2", -2}};
    for (const Sale& s : sales)
        EXPECT_EQ(SaleCancellation::saleNumberOf(S(s.text)), s.value) << s.text;

    // The code is the number in front of the description. Text that doesn't start with one gives
    // no code, which keeps it apart from a real code 0.
    EXPECT_EQ(DailyExpenses::costCentreCode(S("007  COZINHA")), 7);
    EXPECT_EQ(DailyExpenses::costCentreCode(S("1200  MANUTENCAO")), 1200);
    EXPECT_EQ(DailyExpenses::costCentreCode(S("")), std::nullopt);
    EXPECT_EQ(DailyExpenses::costCentreCode(S("COZINHA")), std::nullopt);
    EXPECT_EQ(DailyExpenses::historyOf(S("  gelo ")), S("GELO"));
    // A blank history is replaced by an asterisk, so it is never stored as empty text here.
    EXPECT_EQ(DailyExpenses::historyOf(S("   ")), S("*"));
    // The value is right-aligned in 12 characters with two decimals, and unreadable text prints as
    // zero at the same width.
    EXPECT_EQ(DailyExpenses::voucherValue(S("15,5")), S("       15,50"));
    EXPECT_EQ(DailyExpenses::voucherValue(S("abc")), S("        0,00"));
}

TEST(ShiftRollLayout, TitleRuleCompanyFramedColumnsRowsAndTotal)
{
    // The layout functions take the company from this shared object, not from a parameter, so it
    // has to be filled before either is called.
    ctx::Company& c = ctx::company();
    c.CompanyName = S("BAR DO ZE");
    c.CompanyAddress = S("RUA A");
    c.CompanyCity = S("SANTOS");
    c.CompanyState = S("SP");
    // The number is the length of the rule under the title, and the last argument is appended to
    // the city line.
    EXPECT_EQ(shiftroll::header(S("TITULO"), 6, S("  term:01")),
              (QStringList{S("TITULO"), S("======"), S("BAR DO ZE"), S("RUA A"), S("SANTOS Estado.:SP  term:01")}));
    const QString frame(38, QLatin1Char('='));
    // With no suffix given, the city line ends at the state. The 38-character frame goes above and
    // below the column titles and once more before the total.
    EXPECT_EQ(shiftroll::compose(S("SANGRIAS"), 8, S("Caixa  Valor"), {S("1  10,00"), S("2  5,00")}, S("Total 15,00"))
                  .lines,
              (QStringList{S("SANGRIAS"), S("========"), S("BAR DO ZE"), S("RUA A"), S("SANTOS Estado.:SP"), frame,
                           S("Caixa  Valor"), frame, S("1  10,00"), S("2  5,00"), frame, S("Total 15,00")}));
}
