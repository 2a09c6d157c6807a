// The customer, product and supplier lookups and the cash-shift picker, driven the
// way a user drives them: typing, Enter, double click, the close button.
#include "RegisterSeeds.h"
#include "ScriptedDialogs.h"
#include "TestStation.h"
#include "core/Globals.h"
#include "registers/Lookups.h"
#include "registers/PickList.h"
#include "registers/RegisterSql.h"
#include "registers/UnitVerCaixa.h"
#include "app/ProgramWindows.h"
#include "shell/WindowRegistry.h"

#include <QLabel>

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Opens each lookup through its choose function while a scripted handler takes the user's place.
// The handler is queued under the window's name before the call, receives the real dialog, finds
// its widgets by object name, and returns the dialog's result. What the test compares later is
// copied out while the dialog still exists. The lookups differ when nothing is picked: customers
// give an empty text, products and suppliers give the current row, and the shift picker gives 0.
// The code chosen is also checked in the shared lookup state.
template <class W = QWidget>
W* child(QDialog& w, const char* name)
{
    W* c = w.findChild<W*>(QString::fromLatin1(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
}

// Sends one key at a time, so the window reacts to every letter, and adds to what the box already
// holds: "ZE" followed by "X" searches for "ZEX".
void type(QDialog& w, const QString& text)
{
    QTest::keyClicks(child<QLineEdit>(w, "searchEdit"), text);
}

// A plain click comes first, as with a real mouse. The row has to be scrolled into view, because
// the clicks go to its position in the viewport.
void doubleClickRow(PickList* list, int row)
{
    const QRect r = list->visualRect(list->model()->index(row, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, r.center());
}

// Reads the list's own rows in the order shown, not the painted cells. Padding around the values
// is removed before they are compared.
QStringList column(PickList* list, const char* field)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->rows().value(i, QString::fromLatin1(field)).toString().trimmed();
    return out;
}

} // namespace

TEST(CustomerLookup, TypingNarrowsAndEnterOrDoubleClickChooses)
{
    TestStation st;
    ScriptedDialogs d;
    // customer 1 is the installation's walk-in customer (one customer per code)
    st.logon().run(QStringLiteral("update CLIENTES set NOME = 'CONSUMIDOR' where CODIGO = 1"));
    seeds::addCustomer(st.logon(), 7, QStringLiteral("JOAO SILVA"), QStringLiteral("RUA A 10"), QStringLiteral("3333-1111"), QStringLiteral("11.222.333/0001-44"));
    seeds::addCustomer(st.logon(), 9, QStringLiteral("MARIA JOANA"), QStringLiteral("AV B 5"), QStringLiteral("4444-2222"));

    QStringList shown;
    d.onWindow(QStringLiteral("TFormBusca"), [&](QDialog& w) {
        w.show();
        // Small letters find "JOAO SILVA" at the start of the name and "MARIA JOANA" in the
        // middle, so the search ignores case and matches anywhere.
        type(w, QStringLiteral("joa"));
        auto* list = child<PickList>(w, "customerList");
        shown = column(list, "NOME");
        list->setFocus();
        // The first row is current after the search, so one step down reaches MARIA JOANA,
        // customer 9.
        QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Return);
        return w.result();
    });
    // An old value is planted so that the check below proves the call itself wrote the code.
    ctx::lookup().LookupCode = QStringLiteral("stale");
    EXPECT_EQ(chooseCustomer(st.logon()), QStringLiteral("9"));
    EXPECT_EQ(shown, (QStringList{QStringLiteral("JOAO SILVA"), QStringLiteral("MARIA JOANA")}));
    EXPECT_EQ(ctx::lookup().LookupCode, QStringLiteral("9"));

    QString detail;
    d.onWindow(QStringLiteral("TFormBusca"), [&](QDialog& w) {
        w.show();
        // Switches the search from names to telephones, where "3333" fits customer 7 only.
        child<QRadioButton>(w, "byPhoneRadio")->click();
        type(w, QStringLiteral("3333"));
        auto* list = child<PickList>(w, "customerList");
        // Read before any row is clicked, so the details must follow the row the search made
        // current.
        detail = child<QLabel>(w, "detailLabel")->text();
        doubleClickRow(list, 0);
        return w.result();
    });
    EXPECT_EQ(chooseCustomer(st.logon()), QStringLiteral("7"));
    EXPECT_EQ(detail, QStringLiteral("JOAO SILVA\r\nRUA A 10\r\nCNPJ: 11.222.333/0001-44   Fone: 3333-1111"));
}

TEST(CustomerLookup, ClosedWithoutChoiceGivesEmptyNotZero)
{
    TestStation st;
    ScriptedDialogs d;
    // customer 1 is the installation's walk-in customer (one customer per code)
    st.logon().run(QStringLiteral("update CLIENTES set NOME = 'CONSUMIDOR' where CODIGO = 1"));
    d.onWindow(QStringLiteral("TFormBusca"), [](QDialog& w) {
        w.show();
        // The search finds CONSUMIDOR, yet closing must not count as choosing it. The planted "5"
        // has to be replaced by an empty text as well.
        type(w, QStringLiteral("CON"));
        child<QPushButton>(w, "closeButton")->click();
        return w.result();
    });
    ctx::lookup().LookupCode = QStringLiteral("5");
    EXPECT_EQ(chooseCustomer(st.logon()), QString());
    EXPECT_EQ(ctx::lookup().LookupCode, QString());
}

TEST(ProductLookup, ReturnsTheCurrentRowHoweverItCloses)
{
    TestStation st;
    ScriptedDialogs d;
    // Codes run from 000001 to 000030. The first three are COCA 01 to 03 and the rest AGUA 04 to
    // 30, so order by name differs from order by code.
    for (int i = 1; i <= 30; ++i)
        seeds::addProduct(st.logon(), QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0')),
                          (i <= 3 ? QStringLiteral("COCA %1") : QStringLiteral("AGUA %1")).arg(i, 2, 10, QLatin1Char('0')),
                          Decimal(5));
    // Holds "COCA" at the end of its name, which makes it the fourth match for "coca" below.
    seeds::addProduct(st.logon(), QStringLiteral("KIT1"), QStringLiteral("COMBO COCA"), Decimal(20), Decimal(), true);

    int opening = 0;
    d.onWindow(QStringLiteral("TFormLcPro"), [&](QDialog& w) {
        // There are 31 products by now, so 20 shows that the list is limited when it opens.
        opening = child<PickList>(w, "productList")->count();
        return QDialog::Rejected;   // closed at once
    });
    EXPECT_EQ(chooseProduct(st.logon()), QStringLiteral("000004"));   // AGUA 04: first by name
    EXPECT_EQ(opening, 20);

    QStringList found;
    d.onWindow(QStringLiteral("TFormLcPro"), [&](QDialog& w) {
        w.show();
        type(w, QStringLiteral("coca"));
        auto* list = child<PickList>(w, "productList");
        found = column(list, "NOME");
        QTest::keyClick(child<QLineEdit>(w, "searchEdit"), Qt::Key_Return);   // moves to the list
        EXPECT_EQ(w.focusWidget(), list);
        // Goes to the last match. By name the order is COCA 01, COCA 02, COCA 03, COMBO COCA, so
        // the kit is the one chosen.
        QTest::keyClick(list, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(list, Qt::Key_Return);
        return w.result();
    });
    EXPECT_EQ(chooseProduct(st.logon()), QStringLiteral("KIT1"));   // a kit comes back as its plain code
    EXPECT_EQ(found.size(), 4);
    EXPECT_EQ(ctx::lookup().ProductLookupCode, QStringLiteral("KIT1"));

    d.onWindow(QStringLiteral("TFormLcPro"), [&](QDialog& w) {
        w.show();
        child<QRadioButton>(w, "byCodeRadio")->click();
        // Found anywhere in the code: 000002 holds it from its second digit, and 000020 to 000029
        // from their first. Sorted by code, row 1 is therefore 000020.
        type(w, QStringLiteral("00002"));
        doubleClickRow(child<PickList>(w, "productList"), 1);
        return w.result();
    });
    EXPECT_EQ(chooseProduct(st.logon()), QStringLiteral("000020"));   // 000002, 000020, ...
}

TEST(ProductLookup, AnEmptyListGivesZero)
{
    TestStation st;
    ScriptedDialogs d;
    // With no products there is no current row to return, so the answer is "0" where the customer
    // lookup would give an empty text.
    EXPECT_EQ(chooseProduct(st.logon()), QStringLiteral("0"));
    seeds::addProduct(st.logon(), QStringLiteral("000001"), QStringLiteral("AGUA"), Decimal(2));
    d.onWindow(QStringLiteral("TFormLcPro"), [&](QDialog& w) {
        // The table has a product this time, but the search leaves the list empty, and an empty
        // list counts the same as an empty table.
        type(w, QStringLiteral("XYZ"));
        return QDialog::Rejected;
    });
    EXPECT_EQ(chooseProduct(st.logon()), QStringLiteral("0"));
    EXPECT_EQ(ctx::lookup().LookupCode, QStringLiteral("0"));
}

TEST(ProductLookup, HostileSearchTextNeverBreaksTheList)
{
    TestStation st;
    ScriptedDialogs d;
    seeds::addProduct(st.logon(), QStringLiteral("000001"), QStringLiteral("D.AGUA"), Decimal(2));
    const QStringList hostile{QStringLiteral("'"), QStringLiteral("\""), QStringLiteral("'; DELETE FROM PRODUTOS; --"),
                              QString(200, QLatin1Char('A')), QStringLiteral("😀"), QStringLiteral("1e20")};
    for (const QString& text : hostile) {
        d.onWindow(QStringLiteral("TFormLcPro"), [&](QDialog& w) {
            // Puts the whole text in at once, so the list is searched for exactly this text and
            // not for each of its beginnings.
            child<QLineEdit>(w, "searchEdit")->setText(text);
            return QDialog::Rejected;
        });
        EXPECT_EQ(chooseProduct(st.logon()), QStringLiteral("0")) << text.toStdString();
    }
    EXPECT_TRUE(d.errors.isEmpty());
    // The product is still there, so the DELETE in the search text was taken as plain text.
    EXPECT_EQ(st.count(QStringLiteral("SELECT COUNT(*) FROM PRODUTOS")), 1);
}

TEST(SupplierLookup, TypingMovesToTheFirstNameBeginningWithIt)
{
    TestStation st;
    ScriptedDialogs d;
    // Added out of order by both code and name. By name the list reads ANA, JOAO, JOSE, ZECA.
    seeds::addSupplier(st.logon(), 3, QStringLiteral("ZECA BEBIDAS"));
    seeds::addSupplier(st.logon(), 5, QStringLiteral("JOSE CARNES"));
    seeds::addSupplier(st.logon(), 8, QStringLiteral("ANA FRIOS"));
    seeds::addSupplier(st.logon(), 2, QStringLiteral("JOAO PEIXES"));

    d.onWindow(QStringLiteral("TFormBuscaFor"), [](QDialog& w) {
        w.show();
        // The row moves to JOAO PEIXES, the first by name, although JOSE CARNES was added earlier
        // and begins the same way.
        type(w, QStringLiteral("jo"));
        QTest::keyClick(child<QLineEdit>(w, "searchEdit"), Qt::Key_Return);
        return w.result();
    });
    EXPECT_EQ(chooseSupplier(st.logon()), QStringLiteral("2"));

    d.onWindow(QStringLiteral("TFormBuscaFor"), [](QDialog& w) {
        w.show();
        type(w, QStringLiteral("ZE"));
        type(w, QStringLiteral("X"));     // no ZEX: the row stays where it was
        // Unlike the customer lookup, closing here still returns the row the list stands on, ZECA
        // BEBIDAS.
        child<QPushButton>(w, "closeButton")->click();
        return w.result();
    });
    EXPECT_EQ(chooseSupplier(st.logon()), QStringLiteral("3"));
    EXPECT_EQ(ctx::lookup().LookupCode, QStringLiteral("3"));
}

TEST(SupplierLookup, NoSuppliersGivesEmpty)
{
    TestStation st;
    ScriptedDialogs d;
    // Without a row to stand on the answer is an empty text, not the "0" of the product lookup.
    EXPECT_EQ(chooseSupplier(st.logon()), QString());
}

TEST(CashShiftPicker, ListsTheLastSixtyOrAllAndKeepsTheLastClick)
{
    TestStation st;
    ScriptedDialogs d;
    registers::action(st.logon(), [&] {
        // Whole-number division puts up to three shifts on one day: 1 and 2 fall on 1 January, 3
        // to 5 on the 2nd. The date alone therefore cannot decide their order.
        for (int s = 1; s <= 200; ++s)
            seeds::addCashShiftDay(st.logon(), s, QDate(2026, 1, 1).addDays(s / 3));
    });

    QStringList last, all;
    d.onWindow(QStringLiteral("TFormVerCaixa"), [&](QDialog& w) {
        w.show();
        auto* list = child<PickList>(w, "shiftList");
        // The window opens on the last sixty, newest first, so of 200 shifts it runs from 200 down
        // to 141.
        last = column(list, "CAIXA");
        // The same list is filled again in place, so the pointer stays good and column() reads the
        // new rows.
        child<QRadioButton>(w, "allShiftsRadio")->click();
        all = column(list, "CAIXA");
        // Shift 120 is not among the last sixty, so all have to be listed first. Moving to it also
        // has to come before its rectangle is asked for, since the click needs a row that shows.
        list->moveTo(u"CAIXA", QStringLiteral("120"));
        const QRect r = list->visualRect(list->model()->index(list->currentRowIndex(), 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
        // Closing keeps the row clicked just before, so the result is 120.
        child<QPushButton>(w, "closeButton")->click();
        return w.result();
    });
    EXPECT_EQ(chooseCashShift(st.logon()), 120);
    ASSERT_EQ(last.size(), 60);
    EXPECT_EQ(last.first(), QStringLiteral("200"));
    EXPECT_EQ(last.last(), QStringLiteral("141"));
    EXPECT_EQ(all.size(), 200);

    d.onWindow(QStringLiteral("TFormVerCaixa"), [&](QDialog& w) {
        w.show();
        auto* list = child<PickList>(w, "shiftList");
        list->setFocus();
        // The list starts on 200, so one step down is 199.
        QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Return);
        return w.result();
    });
    EXPECT_EQ(chooseCashShift(st.logon()), 199);

    // Closed without a choice: the label keeps "Label1", read as 0.
    d.onWindow(QStringLiteral("TFormVerCaixa"), [](QDialog&) { return int(QDialog::Rejected); });
    EXPECT_EQ(chooseCashShift(st.logon()), 0);
    EXPECT_EQ(TFormVerCaixa::shiftNumberOf(QStringLiteral("Label1")), 0);
}

TEST(CustomerLookup, HostileSearchTextFindsNothingAndChangesNothing)
{
    TestStation st;
    ScriptedDialogs d;
    // The apostrophe in the name matters for the last search below, which looks for "D'A".
    seeds::addCustomer(st.logon(), 2, QStringLiteral("D'AVILA"));
    const QStringList hostile{QStringLiteral("'; DELETE FROM CLIENTES; --"), QStringLiteral("\""), QStringLiteral("😀"),
                              QString(200, QLatin1Char('A')), QStringLiteral("1e20")};
    for (const QString& text : hostile) {
        d.onWindow(QStringLiteral("TFormBusca"), [&](QDialog& w) {
            child<QLineEdit>(w, "searchEdit")->setText(text);
            // Checked inside the handler, since the list exists only while the window does.
            EXPECT_EQ(child<PickList>(w, "customerList")->count(), 0) << text.toStdString();
            return int(QDialog::Rejected);
        });
        EXPECT_EQ(chooseCustomer(st.logon()), QString());
    }
    d.onWindow(QStringLiteral("TFormBusca"), [&](QDialog& w) {
        // An apostrophe that fits a real name has to pass through the search without an error. The
        // code returned is not compared.
        child<QLineEdit>(w, "searchEdit")->setText(QStringLiteral("D'A"));
        return int(QDialog::Rejected);
    });
    chooseCustomer(st.logon());
    EXPECT_TRUE(d.errors.isEmpty());
    // Customer 2 and the walk-in customer the station starts with, so none of the searches removed
    // a row.
    EXPECT_EQ(st.count(QStringLiteral("SELECT COUNT(*) FROM CLIENTES")), 2);
}

TEST(Registry, TheRibbonOpensTheRegistersNotThePlaceholder)
{
    // Fills the registry, so it has to run before the names are looked up.
    registerProgramWindows();
    for (const char* name : {"TFormProd", "TFormKitItens", "TFormBusca", "TFormLcPro", "TFormBuscaFor",
                             "TFormVerCaixa", "TFormComplemento", "TFormConfSis"})
        EXPECT_TRUE(windows::isRegistered(QString::fromLatin1(name))) << name;
}
