// Closing a counter sale on a real database: the rows in their order, the kit and
// the flavours through the one sale writer, the kitchen tickets and the receipt
// read back from port files byte for byte, the kitchen monitor, and a failure in
// the middle that writes nothing and lets the next F7 write exactly one sale.
#include "DeviceBytes.h"
#include "ClosingSeeds.h"
#include "SalesSeeds.h"
#include "ScriptedDialogs.h"
#include "TestStation.h"
#include "cash/CashShift.h"
#include "closing/TabClosing.h"
#include "core/Globals.h"
#include "db/DbError.h"
#include "platform/Win1252.h"
#include "printing/RawPrinterPort.h"
#include "sales/CounterClosing.h"
#include "sales/CounterEntry.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using seeds::D;

namespace {

// Decodes as UTF-8 so that literals outside ASCII, such as the emoji among the product codes
// further down, arrive as real characters.
QString S(const char* s) { return QString::fromUtf8(s); }

// The tests share one path: add fills the sale, sale.record enters payments, and close builds a
// request and runs CounterClosing on it. What was written is then read back with plain SQL through
// the same logon.
class CounterClosingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // An open shift is a precondition of closing a sale; its number, 57, is what the tests
        // expect in the CAIXA columns.
        st.openCashShift(57);
        // Kept as text with a leading zero here, but read back from RECARQ as the integer 3.
        ctx::station().TerminalNumber = S("03");
        seeds::addPaymentMethod(l(), 2, S("Cartao"), S("N"));
        seeds::addProduct(l(), S("000001"), S("CERVEJA"), D("10"));
        seeds::addProduct(l(), S("000002"), S("PASTEL"), D("5"));
        seeds::addProduct(l(), S("000012"), S("CALABRESA"), D("30"));
        seeds::addProduct(l(), S("000034"), S("MUSSARELA"), D("28"));
        seeds::addProduct(l(), S("K1"), S("COMBO"), D("20"), Decimal(), true);
        // Quantities are per kit, so selling two of K1 takes 2 of product 000001 and 1 of product
        // 000002.
        seeds::addKitComponent(l(), S("K1"), S("000001"), D("1"));
        seeds::addKitComponent(l(), S("K1"), S("000002"), D("0,5"));
        // The two methods differ in their S or N flag: a payment by method 1 is written with BAIXA
        // filled, one by method 2 with BAIXA null.
        sale.setMethods({{1, S("Dinheiro"), S("S"), {}}, {2, S("Cartao"), S("N"), {}}});
    }
    TLogon& l() { return st.logon(); }
    int count(const char* sql) { return st.count(QString::fromUtf8(sql)); }
    // Adds up five tables that a closing can write to, so a result of 0 proves that each of them
    // is empty. That is how the refusal and failure tests show that nothing was left behind.
    int rows()
    {
        return count("select count(*) from FATURA") + count("select count(*) from RECARQ")
            + count("select count(*) from SERVICO") + count("select count(*) from ESTFIC")
            + count("select count(*) from COZINHA2");
    }
    // Price and quantity are text with a decimal comma, as in "29,90". An item of kitchen "0" gets
    // no kitchen line, so it leads to neither a ticket nor a monitor row.
    void add(const char* code, const char* name, const char* price, const char* quantity, const char* kitchen = "0")
    {
        CounterItem i;
        i.code = S(code);
        i.name = S(name);
        i.price = D(price);
        i.quantity = D(quantity);
        i.kitchen = S(kitchen);
        sale.insertItem(i);
        if (i.kitchen != QLatin1String("0"))
            sale.addKitchenLine({counterKitchenText(i.quantity, i.name), QString(), i.kitchen, i.code, i.quantity});
    }
    CounterClosingRequest request(const char* discount = "0", const char* customer = "1", const char* queue = "0")
    {
        CounterClosingRequest r;
        // The request points at the fixture's sale and does not copy it, so the sale must outlive
        // the request and must not be cleared before the closing has run.
        r.sale = &sale;
        r.discount = S(discount);
        r.customerCode = S(customer);
        r.customerName = S("CLIENTE CONSUMI");
        r.queueNumber = S(queue);
        return r;
    }
    CounterClosingResult close(const char* discount = "0", const char* customer = "1", const char* queue = "0")
    {
        const CounterClosingRequest r = request(discount, customer, queue);
        CounterClosing c(l());
        // A fixed time keeps the printed text repeatable from run to run.
        c.setClock([] { return QDateTime(QDate(2026, 3, 14), QTime(12, 30, 5)); });
        return c.close(r);
    }
    // Builds the document number expected in RECARQ: the method prefix, then the sale number
    // padded to six digits. Sale 42 paid by method 1 gives 01-000042.
    QString dup(const CounterClosingResult& r, const char* prefix)
    {
        return QString::fromLatin1(prefix) + QStringLiteral("%1").arg(r.saleNumber, 6, 10, QLatin1Char('0'));
    }

    TestStation st;
    ScriptedDialogs ui;
    CounterSale sale;
};

} // namespace

TEST_F(CounterClosingTest, TwoMethodsWriteSaleAndPaymentRowsWithoutServiceRow)
{
    add("000001", "CERVEJA", "10", "3");
    add("000002", "PASTEL", "5", "4");
    // 30 + 20 covers 3 x 10 + 4 x 5 = 50 exactly, so there is neither change nor discount and two
    // payment rows are enough.
    sale.record(1, D("30"));
    sale.record(2, D("20"));
    const CounterClosingResult r = close();

    EXPECT_EQ(count("select count(*) from SERVICO"), 0);
    RowSet rec = l().run(S("select DUPLICATA, VALOR, BAIXA, CAIXA, TERMINAL, NFISCAL, VENDEDOR, CODIGO from RECARQ "
                           "order by ID"));
    ASSERT_EQ(rec.size(), 2);
    rec.next();
    EXPECT_EQ(rec.text(u"DUPLICATA"), dup(r, "01-"));
    EXPECT_EQ(rec.decimal(u"VALOR"), D("30"));
    EXPECT_FALSE(rec.isNull(u"BAIXA"));
    EXPECT_EQ(rec.integer(u"CAIXA"), 57);
    EXPECT_EQ(rec.integer(u"TERMINAL"), 3);
    EXPECT_EQ(rec.integer(u"VENDEDOR"), 0);
    rec.next();
    EXPECT_EQ(rec.text(u"DUPLICATA"), dup(r, "02-"));
    // The card payment stays open, unlike the cash row before it, which is settled at once.
    EXPECT_TRUE(rec.isNull(u"BAIXA"));
    RowSet fat = l().run(S("select NOTA, TIPO, VALOR, BALCAO, CAIXA, VENDEDOR, CLIENTE from FATURA"));
    ASSERT_EQ(fat.size(), 1);
    fat.next();
    EXPECT_EQ(fat.integer(u"NOTA"), r.saleNumber);
    EXPECT_EQ(fat.integer(u"TIPO"), 2);
    EXPECT_EQ(fat.decimal(u"VALOR"), D("50"));
    EXPECT_EQ(fat.integer(u"BALCAO"), 1);
    EXPECT_EQ(fat.integer(u"CAIXA"), 57);
    // One stock row per plain item; kits and flavours write more, as the next test shows.
    EXPECT_EQ(count("select count(*) from ESTFIC"), 2);
    // The clock given to the closing says 14 March 2026, yet the sale carries today's date, so the
    // sale date does not come from that clock.
    EXPECT_EQ(r.date, QDate::currentDate());
}

TEST_F(CounterClosingTest, DiscountAndChangeKitAndFlavoursGoThroughTheSaleWriter)
{
    // The asterisk marks a kit code, and the slashes enclose the flavours, here products 000012
    // and 000034. The total is 2 x 20 + 30 = 70.
    add("*K1", "COMBO", "20", "2");
    add("/12/34/", "MEIA MEIA", "30", "1");
    sale.record(1, D("100"));   // 70 less 5 of discount: 35 of change
    const CounterClosingResult r = close("5");

    RowSet svc = l().run(S("select TIPO, VALOR, CONTROLE from SERVICO"));
    ASSERT_EQ(svc.size(), 1);
    svc.next();
    // The discount has a SERVICO row of its own, tied to the sale through CONTROLE.
    EXPECT_EQ(svc.integer(u"TIPO"), 6);
    EXPECT_EQ(svc.decimal(u"VALOR"), D("5"));
    EXPECT_EQ(svc.integer(u"CONTROLE"), r.saleNumber);
    // The ID order matters: the payment is written first at its full 100, then the change as a
    // negative row under the same method. Together they make 65, which is 70 less the discount of
    // 5.
    RowSet rec = l().run(S("select DUPLICATA, VALOR from RECARQ order by ID"));
    ASSERT_EQ(rec.size(), 2);
    rec.next();
    EXPECT_EQ(rec.decimal(u"VALOR"), D("100"));
    rec.next();
    EXPECT_EQ(rec.text(u"DUPLICATA"), dup(r, "01-"));
    EXPECT_EQ(rec.decimal(u"VALOR"), D("-35"));
    RowSet fat = l().run(S("select VALOR from FATURA"));
    ASSERT_TRUE(fat.next());
    // FATURA keeps the total before the discount, 70 and not 65; the 5 is found in SERVICO alone.
    EXPECT_EQ(fat.decimal(u"VALOR"), D("70"));
    // Kit: components A x2, B x1, then the kit's own row; flavours: the item and two halves.
    RowSet est = l().run(S("select CODIGO, SAIDA from ESTFIC order by ID"));
    QStringList got;
    while (est.next())
        got << est.text(u"CODIGO").trimmed() + QLatin1Char('=') + est.decimal(u"SAIDA").toString();
    EXPECT_EQ(got.size(), 6) << got.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(got.contains(S("000001=2"))) << got.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(got.contains(S("000002=1")));
    EXPECT_TRUE(got.contains(S("K1=2")));
    // Each half takes 0,5 from stock. Either decimal sign is accepted because the text comes from
    // toString and the sign is not what is being tested.
    EXPECT_TRUE(got.contains(S("000012=0.5")) || got.contains(S("000012=0,5"))) << got.join(QLatin1Char(' ')).toStdString();
    // The stock row of a half carries the name of the item as sold, MEIA MEIA, and not the name of
    // the flavour.
    EXPECT_EQ(l().scalar(S("select first 1 HISTORICO from ESTFIC where CODIGO = '000012'")).toString(),
              S("#DELIvery MEIA MEIA"));
    EXPECT_EQ(l().scalar(S("select first 1 HISTORICO from ESTFIC where CODIGO = '000001'")).toString(),
              S("Cli: 1   Valor: 20"));
}

// A weighed item makes a total with thousandths of a cent (0,347 kg x 29,90 =
// 10,37530): the purchase is that total rounded to cents once, as the total on
// screen shows it, so paying exactly what is shown gives no change row, and no
// row ever holds less than a cent.
TEST_F(CounterClosingTest, AWeighedItemIsChargedToTheCentAndGivesChangeOnlyFromOneCent)
{
    // A null change means that no change row may exist. The purchase is 10,38 each time, so 10,40
    // leaves 0,02 and 20 leaves 9,62.
    struct Case { const char* paid; const char* change; } cases[] = {{"10,38", nullptr}, {"10,40", "0,02"}, {"20", "9,62"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.paid);
        // Empties the items and payments of the previous pass. The rows already in the database
        // stay, which is why the queries below select by sale number.
        sale.clear();
        add("000012", "CALABRESA", "29,90", "0,347");
        EXPECT_EQ(sale.purchase(), D("10,38"));
        // Paying the rounded total must leave exactly zero; with the unrounded 10,37530 there
        // would be 0,0047 left over.
        EXPECT_EQ(counterBalance(sale.purchase(), D("10,38"), Decimal()).amount, Decimal());
        sale.record(1, D(c.paid));
        const CounterClosingResult r = close();
        RowSet fat = l().run(S("select VALOR from FATURA where NOTA = ?"), {r.saleNumber});
        ASSERT_TRUE(fat.next());
        EXPECT_EQ(fat.decimal(u"VALOR"), D("10,38"));
        // A payment row with a negative value is the change, so this finds at most the change of
        // this sale.
        RowSet change = l().run(S("select VALOR from RECARQ where NFISCAL = ? and VALOR < 0"), {r.saleNumber});
        if (c.change) {
            ASSERT_TRUE(change.next());
            EXPECT_EQ(change.decimal(u"VALOR"), -D(c.change));
        } else {
            EXPECT_TRUE(change.isEmpty()) << "no change row below a cent";
        }
        EXPECT_EQ(r.change, c.change ? D(c.change) : Decimal());
        // Looks at the payment rows of the earlier passes too. A value with a fraction of a cent
        // would be caught: 10,375 x 100 is 1037,5, which no integer equals.
        EXPECT_EQ(st.count(S("select count(*) from RECARQ where VALOR * 100 <> cast(VALOR * 100 as integer)")), 0);
    }
    // Paying a cent less than shown is refused, as on screen.
    sale.clear();
    add("000012", "CALABRESA", "29,90", "0,347");
    // One cent below 10,38, although the unrounded total is only about half a cent above what is
    // paid.
    sale.record(1, D("10,37"));
    EXPECT_THROW(close(), ClosingRefused);
}

TEST_F(CounterClosingTest, RefusalsComeBeforeAnyOutputAndWriteNothing)
{
    // The item goes to kitchen 1 so that a ticket would be due; without it, an empty port file
    // would prove nothing. The sale is worth 50 and 40 is paid.
    add("000001", "CERVEJA", "10", "5", "1");
    sale.record(1, D("40"));
    const QString port = seeds::portToFile(st, S("LPT9"), S("k1.txt"));
    seeds::setup(st, {{13, S("Informa porta")}});
    // The port is chosen by position: the third line serves kitchen 1, so its ticket would land in
    // k1.txt.
    st.writeFile(S("c:\\Miltrex\\vavoz\\portas.INI"), {S("LPT1"), S("LPT1"), S("LPT9")});
    // Written out instead of EXPECT_THROW because the text is checked too, including the blanks
    // around it.
    try {
        close();
        ADD_FAILURE() << "underpaid sale closed";
    } catch (const ClosingRefused& e) {
        EXPECT_EQ(e.message(), S("   Valor Informado a menor   "));
    }
    EXPECT_EQ(rows(), 0);
    QFile f(port);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().isEmpty());

    // The cash closed meanwhile by another station.
    l().run(S("update CONTCAIXA set CAIXA = 0"));
    // The sale of 50 is no longer underpaid, so this second refusal can come only from the shift
    // number having been set to 0.
    sale.record(1, D("50"));
    EXPECT_THROW(close(), ClosingRefused);
    EXPECT_EQ(rows(), 0);
}

TEST_F(CounterClosingTest, AFailureInTheMiddleWritesNothingAndTheNextCloseWritesOneSale)
{
    add("000001", "CERVEJA", "10", "2", "1");
    sale.record(1, D("20"));
    // Sends kitchen 1 to the monitor table COZINHA2 instead of a printer, so the closing has one
    // more kind of row to undo when it fails.
    seeds::setup(st, {{13, S("Monitor Cozinha")}});
    // A sale of 20 breaks the rule VALOR < 0, so the database itself rejects the FATURA row.
    // Whatever the closing had written by then must be rolled back with it.
    l().run(S("alter table FATURA add constraint CK_TEST_FATURA check (VALOR < 0)"));
    EXPECT_THROW(close(), DbError);
    EXPECT_EQ(rows(), 0);
    EXPECT_EQ(sale.items().size(), 1u);   // the sale is still there to close

    l().run(S("alter table FATURA drop constraint CK_TEST_FATURA"));
    // Closes the same sale object again without entering anything anew. One row in each table
    // shows that the failed try left no half of a sale to be doubled.
    const CounterClosingResult r = close();
    EXPECT_EQ(count("select count(*) from FATURA"), 1);
    EXPECT_EQ(count("select count(*) from RECARQ"), 1);
    EXPECT_EQ(count("select count(*) from ESTFIC"), 1);
    RowSet k = l().run(S("select MESA, GARCOM, CAIXA, PRODUTO, QUANT from COZINHA2"));
    ASSERT_EQ(k.size(), 1);
    k.next();
    EXPECT_EQ(k.text(u"MESA"), S("Balcao"));
    EXPECT_EQ(k.text(u"GARCOM"), S("0"));
    EXPECT_EQ(k.integer(u"CAIXA"), 57);
    EXPECT_EQ(k.text(u"PRODUTO"), S("CERVEJA"));
    // The monitor replaces the ticket: one row is counted and there is no kitchen job to print.
    EXPECT_EQ(r.monitorRows, 1);
    EXPECT_TRUE(r.kitchenJobs.empty());
}

TEST_F(CounterClosingTest, KitchenTicketsPerKitchenAndTheReceiptOnPortsByteForByte)
{
    // Two items share kitchen 1 and one goes to kitchen 3, so tickets must be grouped by kitchen
    // and not made per item.
    add("000001", "CERVEJA", "10", "2", "1");
    add("000002", "PASTEL", "5", "1", "3");
    add("000012", "CALABRESA", "30", "1", "1");
    sale.record(1, D("60"));
    const QString dir = st.root();
    // Maps port names to files under the station's root, so that what would go to a printer can be
    // read back.
    st.writeFile(S("c:\\Miltrex\\vavoz\\dispositivos.INI"),
                 {S("LPT5=") + QDir(dir).filePath(S("receipt.txt")), S("LPT6=") + QDir(dir).filePath(S("k1.txt")),
                  S("LPT7=") + QDir(dir).filePath(S("k3.txt"))});
    // The files exist, empty, before printing starts.
    for (const char* f : {"receipt.txt", "k1.txt", "k3.txt"}) {
        QFile file(QDir(dir).filePath(S(f)));
        file.open(QIODevice::WriteOnly);
    }
    // The open port is state outside the fixture, so it is closed before the new settings are
    // written. It is closed again after printing, before the files are read.
    ClosePrinterPort();
    seeds::setup(st, {{6, S("S")}, {9, S("1")}, {13, S("Informa porta")}, {15, S("Informa porta")},
                      {18, S("Informa porta")}, {10, S("VOLTE SEMPRE")}});
    // Lines count by position: the second is the receipt's port, the third kitchen 1 and the fifth
    // kitchen 3.
    st.writeFile(S("c:\\Miltrex\\vavoz\\portas.INI"), {S("LPT1"), S("LPT5"), S("LPT6"), S("LPT1"), S("LPT7")});

    const CounterClosingResult r = close("0", "1", "7");
    // Job 0 belongs to kitchen 1 and job 1 to kitchen 3. This is an ASSERT because both are
    // indexed below.
    ASSERT_EQ(r.kitchenJobs.size(), 2u);
    // Printing is a step of its own that needs nothing but the result, which already carries the
    // finished receipt and kitchen texts.
    CounterClosing::print(r);
    ClosePrinterPort();

    auto read = [&](const char* name) {
        QFile f(QDir(dir).filePath(S(name)));
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    };
    // Turns a printout's lines into the bytes a device should get, so the comparison covers
    // control bytes as well as words.
    auto bytes = [](const Printout& p) { return deviceBytes(p.lines); };
    const QByteArray k1 = read("k1.txt");
    EXPECT_EQ(k1, bytes(r.kitchenJobs[0].text));
    EXPECT_TRUE(k1.contains("2 CERVEJA")) << k1.toStdString();
    EXPECT_TRUE(k1.contains("1 CALABRESA"));
    EXPECT_FALSE(k1.contains("PASTEL"));
    EXPECT_TRUE(k1.contains("BALCAO - SENHA.:7"));
    const QByteArray k3 = read("k3.txt");
    EXPECT_EQ(k3, bytes(r.kitchenJobs[1].text));
    EXPECT_TRUE(k3.contains("PASTEL"));
    const QByteArray receipt = read("receipt.txt");
    EXPECT_EQ(receipt, bytes(r.receipt));
    // The number is padded to six digits here as well: sale 42 prints as 000042, followed by the
    // queue number 7.
    EXPECT_TRUE(receipt.contains(" Cupom:" + QByteArray::number(r.saleNumber).rightJustified(6, '0') + "   Senha..:7"));
    EXPECT_TRUE(receipt.contains("VOLTE SEMPRE"));
}

TEST_F(CounterClosingTest, ACustomerCodeThatIsNotANumberIsTheWalkInCustomer)
{
    add("000001", "CERVEJA", "10", "1");
    sale.record(1, D("10"));
    // The text begins with 12, but it is not read as customer 12: a code that is not wholly a
    // number falls back to customer 1.
    close("0", "12'; delete from FATURA; --");
    EXPECT_EQ(l().scalar(S("select CODIGO from RECARQ")).toInt(), 1);
    EXPECT_EQ(l().scalar(S("select CLIENTE from ESTFIC")).toInt(), 1);
}

TEST_F(CounterClosingTest, CodeHandlingFindsProductsKitsScaleLabelsAndRefusesHostileCodes)
{
    l().run(S("insert into KITMASTER (ID, CODIGO, NOME, VALOT, IMPFISCAL) values (1, '77', 'PRATO FEITO', 18.5, '2')"));
    CounterEntry e(l());
    // A short code is padded with zeros to six digits, so 12 finds product 000012.
    const CounterCode p = e.handle(S("12"));
    EXPECT_EQ(p.kind, CounterCode::Kind::Found);
    EXPECT_EQ(p.code, S("000012"));
    EXPECT_EQ(p.price, S("30,00"));
    // The asterisk stays in the returned code, which lets the closing tell a kit from a product
    // later. The kitchen, 2, is the IMPFISCAL value of the row inserted above.
    const CounterCode k = e.handle(S("*77"));
    EXPECT_EQ(k.code, S("*77"));
    EXPECT_EQ(k.price, S("18,50"));
    EXPECT_EQ(k.kitchen, S("2"));
    EXPECT_EQ(e.handle(S("*78")).messages, QStringList{countermsg::kitNotFound()});
    const CounterCode scale = e.handle(S("2001299150009"));   // 150,00 of product 000012 at 30,00
    EXPECT_EQ(scale.code, S("000012"));
    // 150,00 divided by 30,00 is 5, given with three decimals and padded on the left to eight
    // characters.
    EXPECT_EQ(scale.quantity, S("   5,000"));
    const CounterCode flavours = e.handle(S("/12/34/"));
    EXPECT_EQ(flavours.kind, CounterCode::Kind::Found);
    // The price is that of flavour 12, which is also the dearer one (30,00 against 28,00), and not
    // the mean of 29,00.
    EXPECT_EQ(flavours.price, S("30,00"));
    // Two inputs are commands and not codes: 0 asks for the product search and a lone slash for
    // the flavour dialog.
    EXPECT_EQ(e.handle(S("0")).kind, CounterCode::Kind::Search);
    EXPECT_EQ(e.handle(S("/")).kind, CounterCode::Kind::FlavourDialog);
    // The list mixes SQL fragments, malformed numbers, an over-long code and characters outside
    // the database's set, the last also inside a flavour code. Each must end as not found with a
    // message, not as an exception.
    for (const char* hostile : {"'", "' or '1'='1", "1; delete from PRODUTOS", "ABC", "1e20", "-5",
                                "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX", "😀", "/😀/'/"}) {
        const CounterCode c = e.handle(S(hostile));
        EXPECT_EQ(c.kind, CounterCode::Kind::NotFound) << hostile;
        EXPECT_FALSE(c.messages.isEmpty()) << hostile;
    }
    // The four products and the kit K1 from SetUp are still there.
    EXPECT_EQ(st.count(S("select count(*) from PRODUTOS")), 5);
}

TEST_F(CounterClosingTest, KitchenFivePrintsOnBothKitchenPrintersAndZeroPrintsNothing)
{
    // Kitchen 5 stands for kitchens 1 and 2 together, while PASTEL belongs to kitchen 1 alone.
    add("000001", "CERVEJA", "10", "1", "5");
    add("000002", "PASTEL", "5", "1", "1");
    sale.record(1, D("15"));
    const QString dir = st.root();
    st.writeFile(S("c:\\Miltrex\\vavoz\\dispositivos.INI"),
                 {S("LPT6=") + QDir(dir).filePath(S("k1.txt")), S("LPT7=") + QDir(dir).filePath(S("k2.txt"))});
    for (const char* f : {"k1.txt", "k2.txt"}) {
        QFile file(QDir(dir).filePath(S(f)));
        file.open(QIODevice::WriteOnly);
    }
    ClosePrinterPort();
    // Entry 13 switches kitchen 1 off and entry 14 gives kitchen 2 a port, so the two copies for
    // kitchen 5 part ways: the first is dropped and the second is printed.
    seeds::setup(st, {{13, S("0")}, {14, S("Informa porta")}});
    st.writeFile(S("c:\\Miltrex\\vavoz\\portas.INI"), {S("LPT1"), S("LPT1"), S("LPT6"), S("LPT7")});
    const CounterClosingResult r = close();
    CounterClosing::print(r);
    ClosePrinterPort();
    QFile k1(QDir(dir).filePath(S("k1.txt"))), k2(QDir(dir).filePath(S("k2.txt")));
    k1.open(QIODevice::ReadOnly);
    k2.open(QIODevice::ReadOnly);
    EXPECT_TRUE(k1.readAll().isEmpty());   // kitchen 1 set to "0": nothing, for kitchens 1 and 5
    const QByteArray second = k2.readAll();
    EXPECT_TRUE(second.contains("1 CERVEJA"));   // kitchen 5's second copy
    // PASTEL's kitchen is switched off, and its ticket must not move to the other printer.
    EXPECT_FALSE(second.contains("PASTEL"));
}

// Another station closes the cash shift while this one is writing a sale (its rows
// written, the shift's counter row not yet held): closed, the sale is refused and
// nothing stays; closed and another shift opened, the sale goes into the open one,
// run again whole with the number it drew the first time (no number lost).
TEST_F(CounterClosingTest, AShiftChangedWhileTheSaleIsWrittenRefusesItOrFilesItUnderTheOpenOne)
{
    struct Case {
        const char* name;
        bool openAnother;
    };
    for (const Case& c : {Case{"closed", false}, Case{"closed and another opened", true}}) {
        SCOPED_TRACE(c.name);
        // The previous pass closed shift 57, so it has to be opened again before this one.
        st.openCashShift(57);
        for (const char* table : {"FATURA", "RECARQ", "SERVICO", "ESTFIC"})
            l().run(S("delete from ") + S(table));
        // A second logon on the same database plays the other station, so its changes to the shift
        // are made outside the sale's own transaction.
        std::unique_ptr<TLogon> office = attachStation(st.databasePath(), 5);
        sale.clear();
        add("000001", "CERVEJA", "10", "2");
        sale.record(1, D("20"));
        const CounterClosingRequest r = request();
        // Built here and not through the fixture's close(), which sets a clock of its own; this
        // test needs the clock as its way into the middle of the closing.
        CounterClosing closing(l());
        // tries counts the clock reads, one for each run of the sale. opened receives the new
        // shift's number from CashShift::open.
        int opened = 0, tries = 0;
        closing.setClock([&] {
            // Read while the sale is written: the other station changes the shift then.
            if (tries++ == 0) {
                EXPECT_EQ(CashShift(*office).close(S("GERENTE")), CashShift::Result::Done);
                if (c.openAnother)
                    EXPECT_EQ(CashShift(*office).open(QDate::currentDate(), Decimal(), S("CAIXA"), S("GERENTE"), &opened),
                              CashShift::Result::Done);
            }
            return QDateTime(QDate(2026, 3, 14), QTime(12, 30, 5));
        });
        if (!c.openAnother) {
            try {
                closing.close(r);
                ADD_FAILURE() << "a sale filed under a closed shift";
            } catch (const ClosingRefused& e) {
                EXPECT_EQ(e.message(), countermsg::cashClosed());
            }
            // The sale's rows had been written before the shift was found closed, so finding none
            // here shows that they were rolled back.
            EXPECT_EQ(rows(), 0);
            continue;
        }
        // A step of 0 reads the generator without drawing a number. Firebird generators stand
        // outside transactions, so a rollback does not give a number back; the second try has to
        // reuse the one already drawn.
        const qint64 lastNumber = integerOf(l().scalar(S("select GEN_ID(BORDA, 0) from RDB$DATABASE")));
        const CounterClosingResult done = closing.close(r);
        // The first try loses its shift and the second runs under the new one. The shift is
        // changed on the first read alone, or the retry would lose its shift as well.
        EXPECT_EQ(tries, 2);
        // If the new shift were also 57, the checks on CAIXA below could not tell it from the
        // closed one.
        ASSERT_NE(opened, 57);
        EXPECT_EQ(done.cashShift, opened);
        // the number the first try drew, on the sale row and the receipt: the second
        // try drew none
        EXPECT_EQ(integerOf(l().scalar(S("select NOTA from FATURA"))), lastNumber + 1);
        EXPECT_EQ(done.saleNumber, lastNumber + 1);
        EXPECT_TRUE(done.receipt.lines.join(QLatin1Char('\n')).contains(S(" Cupom:%1").arg(lastNumber + 1, 6, 10, QLatin1Char('0'))));
        // The generator stands exactly at the sale's number, so one number was drawn over both
        // tries.
        EXPECT_EQ(integerOf(l().scalar(S("select GEN_ID(BORDA, 0) from RDB$DATABASE"))), done.saleNumber);
        EXPECT_EQ(count("select count(*) from FATURA"), 1);
        // Sale, payment and stock rows must agree on the new shift; one left under 57 would belong
        // to a shift already closed.
        EXPECT_EQ(integerOf(l().scalar(S("select CAIXA from FATURA where NOTA = ?"), {done.saleNumber})), opened);
        EXPECT_EQ(integerOf(l().scalar(S("select count(*) from RECARQ where CAIXA = ? and NFISCAL = ?"),
                                       {opened, done.saleNumber})), 1);
        EXPECT_EQ(integerOf(l().scalar(S("select count(*) from ESTFIC where CAIXA = ?"), {opened})), 1);
    }
}
