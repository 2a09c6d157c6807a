// The result report and the billing by period read whole cash shifts from the totals
// kept per shift (ESTCAIXA, ESTCAIXAVEND, RECCAIXA and the lines waiting for the
// fold): what they give is exactly what the statements they ran before the totals
// give (kept here as the reference), for ranges of one shift and of several, every
// waiter or one, every payment method or one, before a fold, after it, and after
// rows cancelled, changed and deleted since. The sales are written by the sale
// writer (a kit, a sale paid in several methods, a cancelled sale) beside rows a
// writer of older versions could leave (a code with a trailing blank, a row without
// a waiter, a VEND row, a row with sale number 0, receipts without a method or value).
#include "OlderDatabase.h"
#include "RegisterSeeds.h"
#include "SeedValues.h"
#include "StockSeeds.h"
#include "TestStation.h"
#include "app/StationInstall.h"
#include "cashoffice/BillingByPeriod.h"
#include "cashoffice/SaleCancellation.h"
#include "closing/SaleWriter.h"
#include "db/LedgerTotals.h"
#include "salesreports/ResultReport.h"
#include "shell/Startup.h"
#include "stock/LedgerEdit.h"

#include <QSet>
#include <algorithm>
#include <gtest/gtest.h>

using seeds::D;

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

// The result report's statement before the totals.
const QString kOldResult = S(
    "select g.codigo, g.primeiro, g.quant, g.venda, f.custo, f.historico, p.id as produto, p.nome, "
    "p.custo as custoprod, p.classe "
    "from (select trim(e.codigo) as codigo, min(e.id) as primeiro, sum(coalesce(e.saida, 0)) as quant, "
    "sum(coalesce(e.saida, 0) * coalesce(e.valor, 0)) as venda from estfic e "
    "where e.caixa between ? and ? and e.nfiscal <> 0 and e.vend is null and trim(coalesce(e.codigo, '')) <> '' "
    "and (? = 0 or e.vendedor = ?) group by trim(e.codigo)) g "
    "join estfic f on f.id = g.primeiro left join produtos p on p.codigo = g.codigo "
    "order by g.primeiro, p.id");

// The billing's statement before the totals.
const QString kOldBilling = S("SELECT caixa, emissao, SUBSTRING(duplicata FROM 1 FOR 2) AS filtro, "
                              "sum(valor) as Recebido FROM recarq where %1(caixa between ? and ?) "
                              "GROUP BY caixa, emissao, SUBSTRING(duplicata FROM 1 FOR 2) order by 3, 1, 2");

QString text(const ResultLine& r)
{
    return r.group + S("|") + r.code + S("|") + r.name + S("|") + r.quantity.toString() + S("|") + r.unitCost.toString()
           + S("|") + r.sale.toString();
}

// The lines as the report made them from the rows: the first product of a code, its
// name or the first row's history, the first row's cost or the product's, by group.
QStringList oldResult(TLogon& l, int first, int last, int waiter)
{
    RowSet rs = l.run(kOldResult, {first, last, waiter, waiter});
    std::vector<ResultLine> out;
    QSet<QString> seen;
    while (rs.next()) {
        ResultLine r;
        r.code = rs.text(u"CODIGO");
        if (seen.contains(r.code))
            continue;
        seen.insert(r.code);
        const bool known = !rs.isNull(u"PRODUTO");
        r.name = (known ? rs.text(u"NOME") : rs.text(u"HISTORICO")).left(25);
        r.unitCost = rs.decimal(u"CUSTO").isZero() ? rs.decimal(u"CUSTOPROD") : rs.decimal(u"CUSTO");
        r.group = known && !rs.isNull(u"CLASSE") ? QString::number(rs.integer(u"CLASSE")) : QString();
        r.quantity = rs.decimal(u"QUANT");
        r.sale = rs.decimal(u"VENDA");
        out.push_back(r);
    }
    std::stable_sort(out.begin(), out.end(), [](const ResultLine& a, const ResultLine& b) { return a.group < b.group; });
    QStringList t;
    for (const ResultLine& r : out)
        t << text(r);
    return t;
}

QStringList billingText(RowSet rs)
{
    QStringList t;
    while (rs.next())
        t << QString::number(rs.integer(u"CAIXA")) + S("|") + rs.date(u"EMISSAO").toString(Qt::ISODate) + S("|")
                 + (rs.isNull(u"FILTRO") ? S("<nulo>") : rs.text(u"FILTRO")) + S("|")
                 + (rs.isNull(u"RECEBIDO") ? Decimal() : rs.decimal(u"RECEBIDO")).toString();
    return t;
}

const QDate kDay(2024, 2, 28);
const int kCarlos = 4, kAna = 7;

struct Span {
    int first, last;
};
// One shift, each alone, spans, one beginning mid-way, one given backwards, one wider than all.
const std::vector<Span> kSpans = {{1, 1}, {2, 2}, {3, 3}, {1, 2}, {1, 3}, {2, 3}, {3, 1}, {0, 99}};

struct ShiftTotalsTest : ::testing::Test {
    TestStation st;
    TLogon& l() { return st.logon(); }
    qint64 number = 500;

    qint64 sale(int shift, const QDate& day, int waiter, const std::vector<SaleItem>& items,
                const std::vector<std::pair<int, const char*>>& paid)
    {
        Sale s;
        s.number = ++number;
        s.date = day;
        s.cashShift = shift;
        s.terminal = 1;
        s.waiter = waiter;
        s.customerName = S("CONSUMIDOR");
        s.changeName = s.customerName;
        s.customerText = S("1");
        s.dueDate = s.date;
        s.items = items;
        for (SaleItem& i : s.items)
            i.waiter = waiter ? QString::number(waiter) : QString();   // each item's waiter is its row's VENDEDOR
        Decimal value;
        for (const SaleItem& i : s.items)
            value += (i.quantity * i.price).roundTo(2);
        s.saleValue = value;
        Decimal left = value;
        for (const auto& [method, amount] : paid) {
            const Decimal a = amount ? D(amount) : left;
            left -= a;
            s.payments.push_back(SalePayment{method, method == 1 ? S("Dinheiro") : S("Cartao"), a, true, false});
        }
        l().action([&] { SaleWriter(l()).write(s); });
        return s.number;
    }

    static SaleItem item(const char* code, const char* quantity, const char* price)
    {
        return {0, S(code), S("ITEM"), D(quantity), D(price), QString()};
    }

    void ledger(const char* code, int shift, const QVariant& waiter, const QVariant& saleNumber, const QVariant& vend,
                const char* out, const char* value)
    {
        l().run(S("insert into estfic (id, codigo, data, historico, saida, valor, nfiscal, vendedor, caixa, vend, custo) "
                  "values (GEN_ID(ESTFIC,1), ?, ?, 'LINHA ANTIGA', ?, ?, ?, ?, ?, ?, 1.5)"),
                {S(code), kDay, D(out), D(value), saleNumber, waiter, shift, vend});
    }

    void SetUp() override
    {
        seeds::addProduct(l(), S("P1"), S("CERVEJA"), D("9"), D("4"));
        seeds::addProduct(l(), S("P2"), S("PASTEL"), D("3,33"), D("1,1"));
        seeds::addProduct(l(), S("P3"), S("PORCAO"), D("20"), D("8"));
        l().run(S("update produtos set classe = 10 where codigo = 'P3'"));
        l().run(S("insert into produtos (id, codigo, nome, composicao, valor) values (GEN_ID(PRODUTOS,1), 'K1', 'COMBO', 'S', 20)"));
        seeds::addKitComponent(l(), S("K1"), S("P1"), S("A"), D("2"));
        seeds::addKitComponent(l(), S("K1"), S("P2"), S("B"), D("0,5"));
        seeds::addPaymentMethod(l(), 1, S("Dinheiro"));
        seeds::addPaymentMethod(l(), 2, S("Cartao"));

        // Shift 1 on the month's last day, shift 2 across midnight into the next month.
        sale(1, kDay, kCarlos, {item("P1", "2", "9"), item("P2", "1,250", "3,33"), item("*K1", "1", "20")},
             {{1, "10"}, {2, nullptr}});
        sale(1, kDay, 0, {item("P1", "1", "9")}, {{1, nullptr}});
        sale(2, kDay, kAna, {item("P2", "3", "3,33"), item("P3", "1", "20")}, {{2, nullptr}});
        m_cancelled = sale(2, kDay.addDays(1), kCarlos, {item("P3", "2", "20"), item("P1", "1", "9")}, {{1, "5"}, {2, nullptr}});
        sale(3, QDate(2024, 3, 15), kAna, {item("P1", "0,5", "9,99")}, {{1, nullptr}});
        // Rows left by older writers: a trailing blank, no waiter, VEND, sale number 0,
        // a code no product has.
        ledger("P1 ", 2, QVariant(), 900, QVariant(), "1", "8,75");
        ledger("P2", 2, kAna, 901, 1, "4", "3");
        ledger("P2", 3, kAna, 0, QVariant(), "4", "3");
        ledger("X9", 3, kCarlos, 902, QVariant(), "1,5", "3,333");
        for (const auto& [dup, value, shift] : std::vector<std::tuple<SqlValue, SqlValue, int>>{
                 {SqlValue(), D("7"), 3}, {S("02-000777"), SqlValue(), 3}, {S("05-000778"), D("-2,5"), 1}})
            l().run(S("insert into recarq (id, duplicata, valor, caixa, terminal, emissao) values (GEN_ID(RECARQ,1), ?, ?, ?, 1, ?)"),
                    {dup, value, shift, kDay});
    }

    void expectSameAsRows(const char* when)
    {
        ResultReport result(l());
        BillingByPeriod billing(l());
        for (const Span& s : kSpans) {
            const QString span = S("%1 caixas %2 a %3").arg(S(when)).arg(s.first).arg(s.last);
            for (int waiter : {0, kCarlos, kAna, 99}) {
                QStringList got;
                for (const ResultLine& r : result.lines(QString::number(s.first), QString::number(s.last), waiter))
                    got << text(r);
                EXPECT_EQ(got, oldResult(l(), s.first, s.last, waiter)) << span.toStdString() << " garçom " << waiter;
            }
            for (const char* method : {"", "01", "02", "05", "09"}) {
                const QString m = S(method);
                const RowSet old = m.isEmpty()
                    ? l().run(kOldBilling.arg(QString()), {s.first, s.last})
                    : l().run(kOldBilling.arg(S("(SUBSTRING(duplicata FROM 1 FOR 2) = ?) and ")), {m, s.first, s.last});
                EXPECT_EQ(billingText(billing.received(s.first, s.last, m)), billingText(old))
                    << span.toStdString() << " forma " << method;
            }
        }
        const auto off = ledgertotals::differences(l());
        EXPECT_TRUE(off.empty()) << when << " " << off.front().code.toStdString() << off.front().name.toStdString();
    }

    qint64 firstOf(const char* code, int shift)
    {
        return integerOf(l().scalar(S("select min(id) from estfic where trim(codigo) = ? and caixa = ? and nfiscal <> 0 "
                                      "and vend is null"),
                                    {S(code), shift}));
    }

    qint64 m_cancelled = 0;
};

} // namespace

TEST_F(ShiftTotalsTest, TheReportsGiveWhatTheRowsSumToBeforeAndAfterAFold)
{
    // The setting up wrote every line and folded none.
    EXPECT_GT(st.count(S("select count(*) from estcaixanovo")), 0);
    EXPECT_EQ(st.count(S("select count(*) from estcaixa")), 0);
    expectSameAsRows("nothing folded");
    ledgertotals::fold(l());
    EXPECT_EQ(st.count(S("select count(*) from estcaixanovo")), 0);
    EXPECT_EQ(st.count(S("select count(*) from reccaixanovo")), 0);
    expectSameAsRows("all folded");
}

TEST_F(ShiftTotalsTest, SalesCancelledAndRowsChangedAfterAFoldCountAsTheRowsNowSay)
{
    ledgertotals::fold(l());
    SaleCancellation(l()).cancel({QString(), QString::number(m_cancelled), kDay.addDays(1).toString(S("dd/MM/yy")), S("1"),
                                  S("CHEFE")});
    // The first row of P1 in shift 1 goes; a row moves to another shift, another to
    // another waiter, one loses its sale number; a receipt changes method, another
    // goes, and one is dated the next day.
    const auto firstOf = [&](const char* code, int shift) {
        return integerOf(l().scalar(S("select min(id) from estfic where trim(codigo) = ? and caixa = ? and nfiscal <> 0"),
                                    {S(code), shift}));
    };
    l().run(S("delete from estfic where id = ?"), {firstOf("P1", 1)});
    l().run(S("update estfic set caixa = 3 where id = ?"), {firstOf("P2", 1)});
    l().run(S("update estfic set vendedor = ? where id = ?"), {kCarlos, firstOf("P3", 2)});
    l().run(S("update estfic set nfiscal = 0 where id = ?"), {firstOf("X9", 3)});
    l().run(S("update estfic set historico = 'SO O TEXTO' where id = ?"), {firstOf("P2", 2)});
    l().run(S("update recarq set duplicata = '01-000777' where duplicata = '02-000777'"));
    l().run(S("delete from recarq where duplicata = '05-000778'"));
    // a receipt whose issue date alone changes moves to the other day
    l().run(S("update recarq set emissao = ? where id = (select min(id) from recarq where caixa = 1)"), {kDay.addDays(1)});
    sale(3, QDate(2024, 3, 15), kCarlos, {item("P3", "1", "20")}, {{2, nullptr}});
    expectSameAsRows("changed after the fold");
    ledgertotals::fold(l());
    expectSameAsRows("changed and folded again");
}

TEST_F(ShiftTotalsTest, TheFirstRowsCostAndHistoryAreReadAsTheyAreNowWhetherLinesWaitOrNot)
{
    // The product's cost stands in for a first row without one; a code without a
    // product is named by its first row's history. A second product under P2's code
    // (a database from before the key on the code) never shows: the first by ID counts.
    l().run(S("drop index UX_PRODUTOS_CODIGO"));
    l().run(S("insert into produtos (id, codigo, nome, classe, custo) values (GEN_ID(PRODUTOS,1), 'P2', 'OUTRO PASTEL', 3, 9)"));
    ledgertotals::fold(l());
    // First rows of folded shifts change their cost (rows written by an older
    // version, or without one): each change waits for the fold like any other, which
    // reads the first row's cost again; P1's first rows then cost differently in
    // shift 1 and in the others.
    l().run(S("update estfic set custo = 2.75 where id = ?"), {firstOf("P1", 1)});
    l().run(S("update estfic set custo = 0 where id = ?"), {firstOf("P3", 2)});
    l().run(S("update estfic set custo = null where id = ?"), {firstOf("P2", 2)});
    EXPECT_EQ(st.count(S("select count(distinct caixa) from estcaixanovo")), 2);
    expectSameAsRows("costs changed, waiting");
    ledgertotals::fold(l());
    EXPECT_EQ(st.count(S("select count(*) from estcaixa where codigo = 'P1' and caixa = 1 and custo = 2.75")), 1);
    expectSameAsRows("costs changed, folded");
    // The history and quantity of a first row by the supervisor's ledger edit.
    ledgeredit::LedgerEdit(l()).change(firstOf("X9", 3), {S("15/03/24"), S("NOME CORRIGIDO"), QString(), S("2")});
    EXPECT_GT(st.count(S("select count(*) from estcaixanovo where caixa = 3")), 0);
    EXPECT_EQ(st.count(S("select count(*) from estcaixanovo where caixa <> 3")), 0);
    expectSameAsRows("the ledger edit waiting in shift 3");
    // The first rows go: the supervisor deletes one, a cancelled sale takes others.
    ASSERT_TRUE(ledgeredit::LedgerEdit(l()).remove(firstOf("P1", 1)));
    SaleCancellation(l()).cancel({QString(), QString::number(m_cancelled), kDay.addDays(1).toString(S("dd/MM/yy")), S("1"),
                                  S("CHEFE")});
    l().run(S("update estfic set historico = 'SEGUNDA LINHA' where trim(codigo) = 'X9'"));
    expectSameAsRows("first rows gone, waiting");
    ledgertotals::fold(l());
    l().run(S("update estfic set custo = 4.5 where id = ?"), {firstOf("P1", 1)});
    expectSameAsRows("first rows gone, folded");
}

TEST_F(ShiftTotalsTest, ShiftTotalsSpoiledOnPurposeAreFoundAndRebuilt)
{
    ledgertotals::fold(l());
    l().run(S("update estcaixa set quant = quant + 1 where codigo = 'P1' and caixa = 1"));
    l().run(S("update estcaixavend set primeiro = primeiro + 1 where codigo = 'P3' and caixa = 2 and vendedor = ?"), {kAna});
    l().run(S("delete from estcaixa where codigo = 'X9'"));
    l().run(S("update reccaixa set valor = valor - 1 where caixa = 3 and filtro is null"));
    l().run(S("update estcaixa set custo = custo + 0.01 where codigo = 'P2' and caixa = 2"));
    std::vector<ledgertotals::Difference> found = ledgertotals::recalculate(l());
    QStringList told;
    for (const ledgertotals::Difference& d : found)
        told << S("%1|%2|%3|%4").arg(d.code, d.name).arg(d.months).arg(d.shifts);
    EXPECT_EQ(told, (QStringList{S("P1|CERVEJA|0|1"), S("P2|PASTEL|0|1"), S("P3|PORCAO|0|1"), S("X9||0|1"),
                                 S("|RECEBIMENTOS DO CAIXA 3|0|1")}));
    expectSameAsRows("rebuilt");
    EXPECT_TRUE(ledgertotals::recalculate(l()).empty());

    // The repair command tells them too.
    l().run(S("update estcaixavend set venda = venda + 1 where codigo = 'P2' and caixa = 2"));
    const QStringList lines = install::recalculateTotals(l()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3) << lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(lines[1].simplified().endsWith(S("MESES CAIXAS"))) << lines[1].toStdString();
    EXPECT_TRUE(lines[2].startsWith(S("P2             PASTEL "))) << lines[2].toStdString();
    EXPECT_TRUE(lines[2].simplified().endsWith(S(" 0 1"))) << lines[2].toStdString();
    EXPECT_TRUE(ledgertotals::differences(l()).empty());
}

TEST(ShiftTotalsUpgrade, ADatabaseWithOnlyTheMonthlyTotalsGainsTheShiftTotalsOnItsNextStart)
{
    TestStation st;
    TLogon& l = st.logon();
    // As the previous version left it: the ledger's trigger kept months only, no
    // receipts' trigger, no shift totals.
    l.run(S("drop trigger RECARQ_TOTAIS"));
    l.run(S("create or alter trigger ESTFIC_TOTAIS for ESTFIC active after insert or update or delete position 10 "
            "as begin end"));
    for (const char* t : {"ESTCAIXA", "ESTCAIXAVEND", "ESTCAIXANOVO", "RECCAIXA", "RECCAIXANOVO"})
        l.run(S("drop table %1").arg(S(t)));
    l.run(S("insert into estfic (id, codigo, data, saida, valor, nfiscal, vendedor, caixa) "
            "values (GEN_ID(ESTFIC,1), 'A1', '2024-02-28', 2, 8.5, 77, 4, 1)"));
    l.run(S("insert into recarq (id, duplicata, valor, caixa, emissao) values (GEN_ID(RECARQ,1), '01-000001', 17, 1, '2024-02-28')"));
    l.close();
    ASSERT_TRUE(l.connectTo(st.databasePath())) << l.lastError().toStdString();

    std::vector<int> told;
    startup::bringDatabaseUpToDate(l, [&](const QString& what, int percent) {
        if (what.contains(S("totais do estoque")))
            told.push_back(percent);
    });
    EXPECT_EQ(told, (std::vector<int>{0, 100}));
    EXPECT_TRUE(ledgertotals::differences(l).empty());
    EXPECT_EQ(st.count(S("select count(*) from estcaixa where codigo = 'A1' and caixa = 1 and quant = 2 and linhas = 1")), 1);
    EXPECT_EQ(st.count(S("select count(*) from reccaixa where caixa = 1 and filtro = '01' and valor = 17")), 1);

    // The ledger's trigger is the new one: a sale row and a receipt append their lines.
    l.run(S("insert into estfic (id, codigo, data, saida, valor, nfiscal, vendedor, caixa) "
            "values (GEN_ID(ESTFIC,1), 'A1', '2024-02-28', 1, 8.5, 78, 4, 1)"));
    l.run(S("insert into recarq (id, duplicata, valor, caixa, emissao) values (GEN_ID(RECARQ,1), '01-000002', 8.5, 1, '2024-02-28')"));
    EXPECT_EQ(st.count(S("select count(*) from estcaixanovo")), 1);
    EXPECT_EQ(st.count(S("select count(*) from reccaixanovo")), 1);
    EXPECT_TRUE(ledgertotals::differences(l).empty());
}

TEST(ShiftTotalsUpgrade, ShiftTotalsWithoutTheFirstRowsCostGainItOnTheNextStart)
{
    TestStation st;
    TLogon& l = st.logon();
    // As the previous version left them: no first row's cost, a trigger that let a
    // change of cost pass.
    l.run(S("create or alter trigger ESTFIC_TOTAIS for ESTFIC active after insert or update or delete position 10 "
            "as begin end"));
    for (const char* t : {"ESTCAIXA", "ESTCAIXAVEND"})
        l.run(S("alter table %1 drop custo").arg(S(t)));
    l.run(S("insert into estfic (id, codigo, data, saida, valor, nfiscal, vendedor, caixa, custo) "
            "values (GEN_ID(ESTFIC,1), 'A1', '2024-02-28', 2, 8.5, 77, 4, 1, 3.25)"));
    l.close();
    ASSERT_TRUE(l.connectTo(st.databasePath())) << l.lastError().toStdString();

    startup::bringDatabaseUpToDate(l, [](const QString&, int) {});
    EXPECT_TRUE(ledgertotals::differences(l).empty());
    for (const char* t : {"ESTCAIXA", "ESTCAIXAVEND"})
        EXPECT_EQ(st.count(S("select count(*) from %1 where codigo = 'A1' and caixa = 1 and custo = 3.25").arg(S(t))), 1) << t;
    // The trigger is the new one: a change of the first row's cost waits for the fold.
    l.run(S("update estfic set custo = 4 where codigo = 'A1'"));
    EXPECT_EQ(st.count(S("select count(*) from estcaixanovo")), 2);
    ledgertotals::fold(l);
    EXPECT_EQ(st.count(S("select count(*) from estcaixa where codigo = 'A1' and custo = 4")), 1);
    EXPECT_TRUE(ledgertotals::differences(l).empty());
}
