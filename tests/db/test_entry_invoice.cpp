// The entry invoice on a real database: typed and imported items, one "NF:" ledger
// row per item, the average cost item by item, the imported order removed with
// them, and a failure anywhere leaving stock, costs and the order as they were; an
// imported order costs what the order printed, and one changed by another station
// meanwhile is refused.
#include "RegisterSeeds.h"
#include "ScriptedDialogs.h"
#include "SeedValues.h"
#include "StationPair.h"
#include "StockSeeds.h"
#include "TestStation.h"
#include "stock/EntryInvoice.h"
#include "stock/PurchaseOrders.h"
#include "stock/StockBalance.h"
#include "stock/StockLedger.h"
#include "stock/StockListings.h"
#include "stock/StockPosition.h"
#include "stock/StockWindows.h"

#include <atomic>
#include <gtest/gtest.h>

using seeds::D;

namespace {

// The day each fixture test passes to process as the day of entry. It is kept apart from the
// invoice's own date, so a test can tell which of the two ended up in which column.
const QDate kToday(2026, 3, 10);

// Every test on this fixture starts with supplier 3, products 000001 to 000006 and a single ledger
// row, the 10 units of 000001. A count of 1 on ESTFIC therefore means the invoice wrote nothing,
// and the other five products start without stock.
struct EntryInvoiceTest : ::testing::Test {
    TestStation st;
    // Catches the boxes the code would show, so that a test can count the error boxes through
    // d.errors.
    ScriptedDialogs d;
    TLogon& l() { return st.logon(); }
    void SetUp() override
    {
        seeds::addSupplier(l(), 3, QStringLiteral("DISTRIBUIDORA SUL"));
        for (int i = 1; i <= 6; ++i)
            seeds::addProduct(l(), QStringLiteral("00000%1").arg(i), QStringLiteral("PRODUTO %1").arg(i), D("10"), D("4"));
        // The average starts equal to the cost of 4. The book value gets a 7 that no item in these
        // tests supplies, so a 7 found afterwards proves the column was left alone.
        l().run(QStringLiteral("update PRODUTOS set MEDIO = 4, CONTABIL = 7"));
        // An entry of 10 with no quantity going out. It gives 000001 an old stock to weigh against
        // the new cost, which the average check needs.
        seeds::addLedgerRow(l(), QStringLiteral("000001"), kToday, D("10"), std::nullopt);
    }
    Decimal column(const QString& code, const char* c) { return seeds::productColumn(l(), code, c); }
    Decimal stock(const QString& code) { return stock::StockLedger(l()).stockOf(code); }
    int count(const QString& sql) { return st.count(sql); }
    // Builds an item from raw text, as a user would type it, so number parsing and validation
    // inside addTyped are tested too. Price and book value default to empty text, meaning not
    // given.
    static invoice::TypedItem typed(const char* code, const char* qty, const char* cost, const char* price = "",
                                    const char* book = "")
    {
        return {QString::fromUtf8(code), QString::fromUtf8(qty), QString::fromUtf8(cost), QString::fromUtf8(price),
                QString::fromUtf8(book)};
    }
};

} // namespace

// Mixes two typed items with two imported ones and follows them through process to the product
// columns, the ledger and the order tables. The same product comes twice at different costs, so an
// average worked out once per product or from the last item alone would give another figure.
TEST_F(EntryInvoiceTest, ProcessingWritesOneRowPerItemAndTheAverageItemByItem)
{
    seeds::addOrder(l(), 5, 3);
    seeds::addOrderItem(l(), 5, QStringLiteral("000002"), D("12"), D("6"), 5);   // unit cost 6,30 with its IPI
    seeds::addOrderItem(l(), 5, QStringLiteral("000003"), D("2,5"), D("8"), 0);
    invoice::EntryInvoice inv(l());
    inv.addTyped(typed("1", "10", "6,00", "9,00", "0"));   // book value 0: not given
    // The repeat is kept as an item of its own and not merged with the first; the size of 4 below
    // depends on it. It gives no sale price, so the 9,00 from the first item has to survive it.
    inv.addTyped(typed("1", "20", "9"));                   // the same product again
    // Imported lines are appended after the typed ones, which puts product 000002 at index 2. The
    // short text "5" is enough to find the order.
    const invoice::ImportedOrder imported = inv.importOrder(QStringLiteral("5"));
    EXPECT_TRUE(imported.found);
    EXPECT_EQ(imported.supplier, QStringLiteral("3"));
    ASSERT_EQ(inv.items().size(), 4u);
    EXPECT_EQ(inv.items()[2].unitCost, D("6,3"));
    // Quantity times unit cost for each item: 10 × 6, 20 × 9, 12 × 6,30 and 2,5 × 8, together
    // 335,60.
    EXPECT_EQ(inv.totalCost(), D("60") + D("180") + D("75,6") + D("20"));

    // The invoice carries its own date, two days before the day passed beside it. The ledger rows
    // must take the invoice date, while the product's DATAENTRADA takes the day of entry.
    inv.process({QStringLiteral("4711"), QStringLiteral("08/03/26"), QStringLiteral("Pedido n.5")}, kToday);
    // A successful process empties the list, so the same goods cannot be entered again by
    // repeating the call.
    EXPECT_TRUE(inv.items().empty());

    // 000001: 10 at 4, then 10 at 6 (avg 5), then 20 at 9 (avg (20×5 + 20×9)/40 = 7)
    EXPECT_EQ(stock(QStringLiteral("000001")), D("40"));
    EXPECT_EQ(column(QStringLiteral("000001"), "MEDIO"), D("7"));
    // The cost is that of the last item entered, not the average: the second item's 9 replaces the
    // 6 of the first.
    EXPECT_EQ(column(QStringLiteral("000001"), "CUSTO"), D("9"));
    EXPECT_EQ(column(QStringLiteral("000001"), "VALOR"), D("9"));      // given by the first item only
    EXPECT_EQ(column(QStringLiteral("000001"), "CONTABIL"), D("7"));   // never given: kept
    EXPECT_EQ(seeds::productDate(l(), QStringLiteral("000001"), "DATAENTRADA"), kToday);
    // imported: the order's cost with its IPI; sale price and book value untouched
    EXPECT_EQ(stock(QStringLiteral("000002")), D("12"));
    // The product had an average of 4 but no stock, so the old average has no weight: (0 × 4 + 12
    // × 6,30) / 12 = 6,30.
    EXPECT_EQ(column(QStringLiteral("000002"), "MEDIO"), D("6,3"));
    EXPECT_EQ(column(QStringLiteral("000002"), "CUSTO"), D("6,3"));
    EXPECT_EQ(column(QStringLiteral("000002"), "VALOR"), D("10"));
    EXPECT_EQ(column(QStringLiteral("000002"), "CONTABIL"), D("7"));
    EXPECT_EQ(stock(QStringLiteral("000003")), D("2,5"));

    // Ordering by ID gives the rows in the order they were written, which is the order of the
    // items. The check on the third row relies on this.
    RowSet r = l().run(QStringLiteral("select * from ESTFIC where NFISCAL = 4711 order by ID"));
    ASSERT_EQ(r.size(), 4);
    while (r.next()) {
        EXPECT_EQ(r.text(u"HISTORICO"), QStringLiteral("NF:4711 OBS:Pedido n.5"));
        EXPECT_EQ(r.date(u"DATA"), QDate(2026, 3, 8));
        // An entry leaves the outgoing quantity null, not zero.
        EXPECT_TRUE(r.isNull(u"SAIDA"));
    }
    // The loop has run past the last row, so the cursor is set back. Rows count from zero: 2 is
    // the first imported item, whose ledger value is the cost with IPI included.
    r.seek(2);
    EXPECT_EQ(r.decimal(u"VALOR"), D("6,3"));
    // Every line of order 5 was received, so both its header in COMPRAS and its lines in COMPPED
    // are gone. It was the only order, hence the count over the whole table.
    EXPECT_EQ(count(QStringLiteral("select count(*) from COMPRAS")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from COMPPED")), 0);
}

// The number and the list are both checked before anything is written. Each refusal must leave the
// list, the ledger and the order intact, so one invoice object can go through all the bad numbers
// in turn.
TEST_F(EntryInvoiceTest, AnInvoiceNeedsAWholeNumberAboveZeroAndItems)
{
    seeds::addOrder(l(), 5, 3);
    seeds::addOrderItem(l(), 5, QStringLiteral("000002"), D("1"), D("6"));
    invoice::EntryInvoice inv(l());
    // an empty list processes nothing and keeps the order
    EXPECT_THROW(inv.process({QStringLiteral("10"), {}, {}}, kToday), stock::FieldError);
    // The order can still be imported after the refused call above, so from here on only the
    // number can be the reason for a refusal.
    inv.importOrder(QStringLiteral("5"));
    // Covers empty, zero, negative, mixed, fractional and SQL text, and a number above the 32-bit
    // maximum of 2147483647. The text must be a whole number from end to end: a leading "12" or
    // "1" is not enough.
    for (const char* bad : {"", "0", "-3", "NF10", "12,5", "99999999999", "1' or '1'='1"}) {
        SCOPED_TRACE(bad);
        // The exception is caught by hand because its message and field are checked as well; the
        // field tells the caller which input was wrong.
        try {
            inv.process({QString::fromUtf8(bad), {}, {}}, kToday);
            ADD_FAILURE() << "processed";
        } catch (const stock::FieldError& e) {
            EXPECT_EQ(e.message(), invoice::text::fillError);
            EXPECT_EQ(e.field(), invoice::field::number);
        }
        EXPECT_EQ(inv.items().size(), 1u);
    }
    // The one row is the stock seeded by the fixture.
    EXPECT_EQ(count(QStringLiteral("select count(*) from ESTFIC")), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from COMPRAS")), 1);
}

// Makes the database refuse one item in the middle of the list, when earlier items have already
// been handled. Everything process does has to sit in one transaction for the checks below to
// hold.
TEST_F(EntryInvoiceTest, AFailureOnTheFifthItemLeavesStockCostsAndTheOrderAsTheyWere)
{
    seeds::addOrder(l(), 5, 3);
    for (int i = 1; i <= 6; ++i)
        seeds::addOrderItem(l(), 5, QStringLiteral("00000%1").arg(i), D("3"), D("5"));
    // The constraint refuses only the ledger row of product 000005. The seeded row for 000001
    // satisfies it, so it can be added to the filled table, and items one to four go through
    // before the failure.
    l().run(QStringLiteral("alter table ESTFIC add constraint CK_TESTE_QUINTO check (CODIGO <> '000005')"));
    invoice::EntryInvoice inv(l());
    inv.importOrder(QStringLiteral("5"));
    ASSERT_EQ(inv.items().size(), 6u);
    // attempt turns the exception into a false result and an error box, which is why the failure
    // is checked through d.errors and not with a catch.
    EXPECT_FALSE(stock::attempt([&] { inv.process({QStringLiteral("900"), {}, {}}, kToday); }));
    EXPECT_EQ(d.errors.size(), 1);   // the database's own message
    EXPECT_EQ(inv.items().size(), 6u);   // the list is kept for another try
    EXPECT_EQ(count(QStringLiteral("select count(*) from ESTFIC")), 1);
    // The first four products are the ones that matter here. Without a rollback their cost would
    // now be 5, and 000001 would average (10 × 4 + 3 × 5) / 13 instead of 4.
    for (int i = 1; i <= 6; ++i) {
        const QString code = QStringLiteral("00000%1").arg(i);
        EXPECT_EQ(column(code, "MEDIO"), D("4")) << code.toStdString();
        EXPECT_EQ(column(code, "CUSTO"), D("4")) << code.toStdString();
        EXPECT_FALSE(seeds::productDate(l(), code, "DATAENTRADA").isValid());
    }
    // The header and all six lines must remain, or the kept list could not be processed again
    // against its order.
    EXPECT_EQ(count(QStringLiteral("select count(*) from COMPRAS where CODIGO = 5")), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from COMPPED where CODPED = 5")), 6);
}

// Which orders are removed depends on the items in the list at the time of processing, not on
// which orders were ever imported.
TEST_F(EntryInvoiceTest, OnlyAnOrderWhoseItemsAreInTheInvoiceIsRemoved)
{
    seeds::addOrder(l(), 5, 3);
    seeds::addOrderItem(l(), 5, QStringLiteral("000002"), D("1"), D("6"));
    seeds::addOrder(l(), 6, 3);
    seeds::addOrderItem(l(), 6, QStringLiteral("000003"), D("1"), D("6"));
    invoice::EntryInvoice inv(l());
    inv.importOrder(QStringLiteral("5"));
    // the same order twice would enter its goods twice
    EXPECT_THROW(inv.importOrder(QStringLiteral("5")), stock::FieldError);
    EXPECT_EQ(inv.items().size(), 1u);
    inv.importOrder(QStringLiteral("6"));
    // Index 1 is order 6's line because imports are appended. With it gone, nothing in the list
    // belongs to order 6 any more.
    inv.removeAt(1);   // order 6's only item taken out again
    // An order number that does not exist and text that is no number both come back as not found.
    // Neither throws, unlike importing the same order twice.
    EXPECT_FALSE(inv.importOrder(QStringLiteral("77")).found);
    EXPECT_FALSE(inv.importOrder(QStringLiteral("SETE")).found);
    inv.process({QStringLiteral("55"), {}, {}}, kToday);
    EXPECT_EQ(count(QStringLiteral("select count(*) from COMPRAS where CODIGO = 5")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from COMPRAS where CODIGO = 6")), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from COMPPED where CODPED = 6")), 1);
}

// Each case breaks one input and expects the exception to name that input, so the checks cover
// both the message and the field.
TEST_F(EntryInvoiceTest, TypedItemsRefusedBeforeTheyReachTheList)
{
    struct Case { const char* label; invoice::TypedItem item; QString message; const char* field; };
    const QString fill = invoice::text::fillError;
    // A product code that cannot be found has its own message, while blank or badly formed input
    // shares the fill message. The code with a quote and dashes has to end as an ordinary unknown
    // product, so it must reach the query as plain data.
    const Case cases[] = {
        {"blank product", typed("  ", "1", "2"), fill, "product"},
        {"letters as quantity", typed("1", "UM", "2"), fill, "quantity"},
        {"zero quantity", typed("1", "0", "2"), fill, "quantity"},
        {"negative quantity", typed("1", "-1", "2"), fill, "quantity"},
        {"1e20 quantity", typed("1", "1e20", "2"), fill, "quantity"},
        {"unknown product", typed("404", "1", "2"), stock::text::productNotFound, "product"},
        {"quotes in the product", typed("1'--", "1", "2"), stock::text::productNotFound, "product"},
        {"letters as cost", typed("1", "1", "DOIS"), fill, "cost"},
        {"negative sale price", typed("1", "1", "2", "-9"), fill, "price"},
        {"letters as book value", typed("1", "1", "2", "3", "X"), fill, "bookValue"},
    };
    // One invoice serves all the cases. An item wrongly accepted would stay in it and show up in
    // the empty check of each case that follows.
    invoice::EntryInvoice inv(l());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        try {
            inv.addTyped(c.item);
            ADD_FAILURE() << "accepted";
        } catch (const stock::FieldError& e) {
            EXPECT_EQ(e.message(), c.message);
            EXPECT_EQ(e.field(), QLatin1String(c.field));
        }
        EXPECT_TRUE(inv.items().empty());
    }
    // a blank cost is the product's own
    inv.addTyped(typed("2", "3", ""));
    // The 4 is the cost the fixture gave the product, here found by its short code "2".
    EXPECT_EQ(inv.items().back().unitCost, D("4"));
}

// Two stations hold the same order in memory and process it at the same moment. The database has
// to decide between them, since neither invoice object knows of the other.
TEST(EntryInvoiceStations, AnOrderProcessedByAnotherStationMeanwhileIsNotEnteredTwice)
{
    TestStation st;
    for (const QString& db : twoStationDatabases(st, QStringLiteral("notas"))) {
        SCOPED_TRACE(db.toStdString());
        // Each station has its own connection, so the two processings run in separate transactions
        // as they would on two machines.
        auto a = std::make_unique<TLogon>(), b = std::make_unique<TLogon>();
        ASSERT_TRUE(a->connectTo(db)) << a->lastError().toStdString();
        ASSERT_TRUE(b->connectTo(db)) << b->lastError().toStdString();
        seeds::addProduct(*a, QStringLiteral("000001"), QStringLiteral("CERVEJA"), D("8"), D("4"));
        seeds::addOrder(*a, 9, 0);
        seeds::addOrderItem(*a, 9, QStringLiteral("000001"), D("24"), D("3"));
        invoice::EntryInvoice first(*a), second(*b);
        // Both imports come before either processing. Were the second import made later, it would
        // simply not find the order and the race would not be tested.
        first.importOrder(QStringLiteral("9"));
        second.importOrder(QStringLiteral("9"));
        // Atomic because both lambdas given to atOnce change the counters.
        std::atomic<int> processed{0}, refused{0};
        // Only a FieldError counts as a refusal. Any other exception, such as a raw database error
        // from the losing station, raises neither counter, so the test then fails on the counts
        // instead of passing by accident.
        auto station = [&](invoice::EntryInvoice* inv) {
            try {
                inv->process({QStringLiteral("100"), {}, {}}, QDate(2026, 3, 10));
                ++processed;
            } catch (const stock::FieldError&) {
                ++refused;
            } catch (...) {
            }
        };
        atOnce([&] { station(&first); }, [&] { station(&second); });
        EXPECT_EQ(processed, 1);
        EXPECT_EQ(refused, 1);
        // The order's 24 once; entering it twice would give 48.
        EXPECT_EQ(stock::StockLedger(*a).stockOf(QStringLiteral("000001")), D("24"));
        EXPECT_EQ(integerOf(a->scalar(QStringLiteral("select count(*) from COMPRAS"))), 0);
    }
}

// Compares the same goods in five places: the order's total, the invoice, the product, the ledger
// listings and the stock print. The costs are chosen so that rounding the unit to the cent would
// change the line visibly.
TEST_F(EntryInvoiceTest, AnImportedOrderCostsWhatTheOrderPrintedAndTheStockIsValuedTheSame)
{
    // printed: the current stock print's line, the stock at the unit cost as it prints it
    struct Case { const char* code; const char* quantity; const char* cost; int ipi; const char* unit; const char* line;
                  const char* printed; };
    const Case cases[] = {
        {"000002", "1000", "0,99", 7, "1,0593", "1059,30", "1060"},   // the invoice: not 1,06 each
        {"000003", "500", "2,37", 15, "2,7255", "1362,75", "1365"},   // the invoice: not 2,73 each
        {"000004", "3", "10", 0, "10", "30", "30"},
    };
    seeds::addOrder(l(), 7, 3);
    for (const Case& c : cases)
        seeds::addOrderItem(l(), 7, QString::fromLatin1(c.code), D(c.quantity), D(c.cost), c.ipi);
    // Reads the lines back from the database and adds them up as the order does: 1059,30 + 1362,75
    // + 30 = 2452,05.
    const purchase::Totals printed = purchase::PurchaseOrders::totals(purchase::PurchaseOrders(l()).items(7));
    EXPECT_EQ(printed.total, D("2452,05"));

    invoice::EntryInvoice inv(l());
    inv.importOrder(QStringLiteral("7"));
    // Must stop the test on a mismatch, because the loop below indexes items by the position of
    // each case.
    ASSERT_EQ(inv.items().size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].code);
        EXPECT_EQ(inv.items()[i].unitCost, D(cases[i].unit));
        EXPECT_EQ(inv.items()[i].total(), D(cases[i].line));
    }
    EXPECT_EQ(inv.totalCost(), printed.total);
    inv.process({QStringLiteral("900"), {}, {}}, kToday);

    // the unit cost kept whole in the ledger and the product: the entries listing and
    // the stock balance value the goods at what they cost; the current stock print at
    // cost prints the unit to the cent and its line is the stock at that unit
    const RowSet entries = stocklistings::StockListings(l()).entries({kToday, kToday, QStringLiteral("900")});
    const RowSet current = stockposition::CurrentStock(l()).rows(0, stockposition::Value::Cost, true);
    const RowSet balance = stockbalance::StockBalance(l()).rows(0, kToday, kToday);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const QString code = QString::fromLatin1(c.code);
        EXPECT_EQ(column(code, "CUSTO"), D(c.unit));
        EXPECT_EQ(column(code, "MEDIO"), D(c.unit));   // no stock before: the unit cost
        // Finds a product's line by its code, since a listing may hold other products and another
        // order. A missing line gives -1, which no expected total equals, so it fails the check
        // and is not passed over.
        const auto lineOf = [&](const RowSet& rows, const char* total) {
            for (int i = 0; i < rows.size(); ++i)
                if (rows.value(i, u"CODIGO").toString() == code)
                    return decimalOf(rows.value(i, QString::fromLatin1(total)));
            return Decimal(-1);
        };
        EXPECT_EQ(lineOf(entries, "TOTAL"), D(c.line));
        // The only figure that differs from the line total, because this print multiplies the
        // stock by the unit as printed: 500 × 2,73 = 1365 against 1362,75.
        EXPECT_EQ(lineOf(current, "TOTAL"), D(c.printed));
        EXPECT_EQ(lineOf(balance, "VALOR"), D(c.line));
    }
}

// Receives an order in two deliveries. Lines are removed one by one as they are received, and the
// header goes only with the last of them.
TEST_F(EntryInvoiceTest, AnOrderLineTakenOutOfTheInvoiceStaysOnTheOrder)
{
    seeds::addOrder(l(), 5, 3);
    seeds::addOrderItem(l(), 5, QStringLiteral("000002"), D("10"), D("6"));
    seeds::addOrderItem(l(), 5, QStringLiteral("000003"), D("20"), D("2"));
    invoice::EntryInvoice inv(l());
    inv.importOrder(QStringLiteral("5"));
    inv.removeAt(1);   // the second line did not come with this invoice
    inv.process({QStringLiteral("77"), {}, {}}, kToday);
    EXPECT_EQ(stock(QStringLiteral("000002")), D("10"));
    EXPECT_EQ(stock(QStringLiteral("000003")), Decimal());
    // The header has to stay while a line is still open, or the next import could not find the
    // order.
    EXPECT_EQ(count(QStringLiteral("select count(*) from COMPRAS where CODIGO = 5")), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from COMPPED where CODPED = 5 and CODIGO = '000003'")), 1);
    // Counted without a filter: the received line of 000002 is gone and the open one is all that
    // remains.
    EXPECT_EQ(count(QStringLiteral("select count(*) from COMPPED")), 1);
    // the rest comes with the next invoice, and the order goes with it
    invoice::EntryInvoice next(l());
    // A new invoice imports only what is still on the order, so 000002 is not entered a second
    // time.
    next.importOrder(QStringLiteral("5"));
    next.process({QStringLiteral("78"), {}, {}}, kToday);
    EXPECT_EQ(stock(QStringLiteral("000003")), D("20"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from COMPRAS")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from COMPPED")), 0);
}

// Station A imports order 9 (24 beers); station B changes the order meanwhile (adds
// 12 soft drinks, changes the beers to 30, takes the beers out); A's processing is
// refused and writes nothing: no stock, no cost, the order and its lines as B left
// them. Once A imports the order again it is received whole.
TEST(EntryInvoiceStations, AnOrderChangedByAnotherStationAfterItWasImportedIsRefused)
{
    TestStation st;
    // One way for station B to alter the order through its own PurchaseOrders. The beer line's ID
    // is passed in because it is only known once the order has been seeded; the change that adds a
    // line ignores it.
    struct Change { const char* label; std::function<void(purchase::PurchaseOrders&, qint64 beerLine)> apply; };
    // An added, a changed and a removed line. Comparing only the number of lines would miss the
    // second, and checking only that the imported lines still exist would miss the first.
    const Change changes[] = {
        {"soft drinks added", [](purchase::PurchaseOrders& o, qint64) { o.addItem(9, {QStringLiteral("2"), QStringLiteral("12"), QStringLiteral("2,50"), {}, {}}); }},
        {"beer quantity changed", [](purchase::PurchaseOrders& o, qint64 beer) { o.changeItem(beer, {QStringLiteral("1"), QStringLiteral("30"), QStringLiteral("3"), {}, {}}); }},
        {"beer line removed", [](purchase::PurchaseOrders& o, qint64 beer) { o.removeItem(beer); }},
    };
    // Goes on counting across databases and gives each processing its own invoice number, 101 and
    // up for the refused ones, 201 and up for the repeats.
    int round = 0;
    for (const QString& db : twoStationDatabases(st, QStringLiteral("pedidos"))) {
        SCOPED_TRACE(db.toStdString());
        auto a = std::make_unique<TLogon>(), b = std::make_unique<TLogon>();
        ASSERT_TRUE(a->connectTo(db)) << a->lastError().toStdString();
        ASSERT_TRUE(b->connectTo(db)) << b->lastError().toStdString();
        seeds::addProduct(*a, QStringLiteral("000001"), QStringLiteral("CERVEJA"), D("8"), D("4"));
        seeds::addProduct(*a, QStringLiteral("000002"), QStringLiteral("REFRIGERANTE"), D("5"), D("2"));
        for (const Change& change : changes) {
            SCOPED_TRACE(change.label);
            ++round;
            // Clears what the previous round may have left: after the removed line, the order's
            // header stays behind without items.
            a->run(QStringLiteral("delete from COMPRAS"));
            a->run(QStringLiteral("delete from COMPPED"));
            seeds::addOrder(*a, 9, 0);
            seeds::addOrderItem(*a, 9, QStringLiteral("000001"), D("24"), D("3"));
            const qint64 beer = integerOf(a->scalar(QStringLiteral("select ID from COMPPED where CODPED = 9")));

            invoice::EntryInvoice atA(*a);
            // Must come before station B's change, so that A holds the order as it was and the
            // difference can only be found when processing.
            atA.importOrder(QStringLiteral("9"));
            purchase::PurchaseOrders atB(*b);
            change.apply(atB, beer);
            // Taken after the change: 2, 1 or 0 lines depending on the case. It is compared again
            // after the refusal to show that B's version of the order was not touched.
            const QVariant linesAfterB = a->scalar(QStringLiteral("select count(*) from COMPPED where CODPED = 9"));
            // Read anew in every round, because a round that ends in a receipt changes the
            // product's cost: it starts at 4 and is 3 after beers bought at 3.
            const Decimal costBefore = seeds::productColumn(*a, QStringLiteral("000001"), "CUSTO");
            try {
                atA.process({QString::number(100 + round), {}, {}}, QDate(2026, 3, 10));
                ADD_FAILURE() << "processed";
            } catch (const stock::FieldError& e) {
                EXPECT_EQ(e.message(), invoice::text::orderChanged.arg(9));
                EXPECT_EQ(e.field(), invoice::field::order);
            }
            EXPECT_EQ(atA.items().size(), 1u);   // kept for the user to see
            EXPECT_EQ(integerOf(a->scalar(QStringLiteral("select count(*) from ESTFIC"))), 0);
            EXPECT_EQ(seeds::productColumn(*a, QStringLiteral("000001"), "CUSTO"), costBefore);
            EXPECT_EQ(integerOf(a->scalar(QStringLiteral("select count(*) from COMPRAS where CODIGO = 9"))), 1);
            EXPECT_EQ(a->scalar(QStringLiteral("select count(*) from COMPPED where CODPED = 9")), linesAfterB);

            // the order as it is now, imported again, is received whole
            atA.removeAt(0);
            // With the beer line removed the order has no items left, so there is nothing to
            // process in that case.
            if (atA.importOrder(QStringLiteral("9")).items > 0) {
                atA.process({QString::number(200 + round), {}, {}}, QDate(2026, 3, 10));
                EXPECT_EQ(integerOf(a->scalar(QStringLiteral("select count(*) from COMPRAS"))), 0);
                EXPECT_EQ(integerOf(a->scalar(QStringLiteral("select count(*) from COMPPED"))), 0);
                // The next round expects an empty ledger after its refusal, so the rows of this
                // receipt are cleared.
                a->run(QStringLiteral("delete from ESTFIC"));
            }
        }
        // an item for an order another station has received is refused, not orphaned
        seeds::addOrder(*a, 10, 0);
        seeds::addOrderItem(*a, 10, QStringLiteral("000001"), D("6"), D("3"));
        invoice::EntryInvoice atA(*a);
        atA.importOrder(QStringLiteral("10"));
        // Receives the whole of order 10 and so removes it, which leaves station B adding to an
        // order that no longer exists.
        atA.process({QStringLiteral("300"), {}, {}}, QDate(2026, 3, 10));
        try {
            purchase::PurchaseOrders(*b).addItem(10, {QStringLiteral("2"), QStringLiteral("12"), QStringLiteral("2,50"), {}, {}});
            ADD_FAILURE() << "added";
        } catch (const stock::FieldError& e) {
            EXPECT_EQ(e.message(), purchase::text::orderGone);
        }
        // A line stored without its header would show up here.
        EXPECT_EQ(integerOf(a->scalar(QStringLiteral("select count(*) from COMPPED"))), 0);
    }
}
