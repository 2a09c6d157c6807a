// The windows with an entry being typed ask before they drop it: the entry invoice,
// the stock movement, the purchase order and the delivery men. Esc, the close box
// and "&Retornar" ask the same question; "Não" keeps the window and what was typed,
// "Sim" closes it; with nothing typed, or once the entry is written, they close at
// once as before.
#include "RegisterSeeds.h"
#include "ScriptedDialogs.h"
#include "SeedValues.h"
#include "StockSeeds.h"
#include "TestStation.h"
#include "core/EntryGuard.h"
#include "core/uMensagem.h"
#include "delivery/UnitEntregador.h"
#include "registers/PickList.h"
#include "stock/UnitCompras.h"
#include "stock/UnitMovEst.h"
#include "stock/UnitNFEntrada.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using seeds::D;

namespace {

// One window: how it is opened, how an entry is typed in it, what of that entry
// shows it is still there, and how the entry is written.
struct GuardedWindow {
    const char* name;
    // Each run gets a window of its own from here. The other functions cast the QDialog back with
    // static_cast, which checks nothing at run time, so all the functions of a row must name the
    // same class.
    std::function<std::unique_ptr<QDialog>(TLogon&)> open;
    // Returns void so that a row may use ASSERT_TRUE inside it. A failed assertion leaves this
    // function at once but does not stop the caller, which still goes on to its step.
    std::function<void(QDialog&)> typeEntry;
    std::function<bool(QDialog&)> entryKept;
    std::function<bool(QDialog&)> writeEntry;
};

QString S(const char* s)
{
    return QString::fromUtf8(s);
}

std::vector<GuardedWindow> windows()
{
    return {
        {"TFormNFEntrada", [](TLogon& l) -> std::unique_ptr<QDialog> { return std::make_unique<TFormNFEntrada>(l); },
         [](QDialog& d) {
             auto& w = static_cast<TFormNFEntrada&>(d);
             // setText moves no focus, so productLeft() is called by hand. The order is product,
             // leave, quantity, confirm, as a user would go through the fields.
             w.field(S("product"))->setText(S("1"));
             w.productLeft();
             w.field(S("quantity"))->setText(S("24"));
             ASSERT_TRUE(w.confirmItem());
         },
         [](QDialog& d) { return static_cast<TFormNFEntrada&>(d).itemList()->count() == 1; },
         [](QDialog& d) {
             auto& w = static_cast<TFormNFEntrada&>(d);
             // The invoice number is filled in here and not in typeEntry, so the question is
             // tested with an item alone in the window.
             w.field(S("number"))->setText(S("501"));
             return w.process();
         }},
        {"TFormMovEst", [](TLogon& l) -> std::unique_ptr<QDialog> { return std::make_unique<TFormMovEst>(l); },
         [](QDialog& d) {
             auto& w = static_cast<TFormMovEst&>(d);
             w.field(S("code"))->setText(S("1"));
             w.productLeft();
             w.field(S("kind"))->setText(S("1"));
             w.kindLeft();
             w.field(S("quantity"))->setText(S("5"));
         },
         [](QDialog& d) { return static_cast<TFormMovEst&>(d).field(S("quantity"))->text() == S("5"); },
         [](QDialog& d) { return static_cast<TFormMovEst&>(d).confirm(); }},
        {"TFormCompras", [](TLogon& l) -> std::unique_ptr<QDialog> { return std::make_unique<TFormCompras>(l); },
         [](QDialog& d) { static_cast<TFormCompras&>(d).field(S("observation"))->setText(S("ENTREGAR CEDO")); },
         [](QDialog& d) { return static_cast<TFormCompras&>(d).field(S("observation"))->text() == S("ENTREGAR CEDO"); },
         [](QDialog& d) { return static_cast<TFormCompras&>(d).confirmHeader(); }},
        {"TFormEntregador", [](TLogon& l) -> std::unique_ptr<QDialog> { return std::make_unique<TFormEntregador>(l); },
         [](QDialog& d) {
             auto& w = static_cast<TFormEntregador&>(d);
             w.newMan();
             QTest::keyClicks(w.field(TFormEntregador::Name), S("JOAO"));
         },
         [](QDialog& d) { return static_cast<TFormEntregador&>(d).field(TFormEntregador::Name)->text() == S("JOAO"); },
         [](QDialog& d) { return static_cast<TFormEntregador&>(d).saveMan(); }},
    };
}

enum class Way { Escape, CloseBox, ReturnButton };

const char* nameOf(Way way)
{
    switch (way) {
    case Way::Escape: return "Esc";
    case Way::CloseBox: return "close box";
    case Way::ReturnButton: return "Retornar";
    }
    return "";
}

void leave(QDialog& w, Way way)
{
    switch (way) {
    case Way::Escape: {
        // With a focused child the key goes to that field, as a real key press would, and reaches
        // the dialog when the field does not use it. With none, it goes to the dialog itself.
        QWidget* at = w.focusWidget() ? w.focusWidget() : static_cast<QWidget*>(&w);
        QTest::keyClick(at, Qt::Key_Escape);
        break;
    }
    case Way::CloseBox:
        // close() sends a close event, which the window may refuse; the tests look at isVisible()
        // afterwards to learn what happened.
        w.close();
        break;
    case Way::ReturnButton:
        // Found by object name, so each window of the table needs a QPushButton called
        // returnButton; findChild gives null without one.
        QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("returnButton")), Qt::LeftButton);
        break;
    }
}

void seed(TLogon& l)
{
    seeds::addSupplier(l, 3, QStringLiteral("DISTRIBUIDORA SUL"));
    seeds::addProduct(l, QStringLiteral("000001"), QStringLiteral("CERVEJA LATA"), D("8"), D("4"));
    seeds::addOrder(l, 4, 3);
    // The count of 1 in DELICAD at the end of the first test rests on this one row.
    l.run(QStringLiteral("insert into DELICAD (ID, CODIGO, NOME) values (GEN_ID(DELICAD,1), 7, 'PEDRO')"));
}

// Every window, left every way: the window on screen and its entry typed (when
// `typed`), handed to the step with the dialogs that answer it.
void eachWindowAndWay(TLogon& l, bool typed,
                      const std::function<void(const GuardedWindow&, QDialog&, Way, ScriptedDialogs&)>& step)
{
    // Four windows and three ways make twelve runs, all on the same database: what one run writes
    // is still there for the next.
    for (const GuardedWindow& g : windows()) {
        for (const Way way : {Way::Escape, Way::CloseBox, Way::ReturnButton}) {
            SCOPED_TRACE(std::string(g.name) + ", " + nameOf(way));
            // New dialogs for each run, so no message or unused answer carries over. Declared
            // before the window, they are destroyed after it and outlive whatever it does on the
            // way out.
            ScriptedDialogs d;
            const std::unique_ptr<QDialog> w = g.open(l);
            w->show();
            if (typed)
                g.typeEntry(*w);
            d.messages.clear();
            step(g, *w, way, d);
        }
    }
}

} // namespace

TEST(EntryGuard, EscTheCloseBoxAndRetornarAskBeforeTheEntryTypedIsDropped)
{
    TestStation st;
    seed(st.logon());
    eachWindowAndWay(st.logon(), true, [](const GuardedWindow& g, QDialog& w, Way way, ScriptedDialogs& d) {
        // "Não": the window stays with what was typed
        d.answerMessages({QStringLiteral("N")});
        // The refusal comes first because the window has to survive it: the same window and the
        // same entry are then left a second time with the other answer.
        leave(w, way);
        // The whole list is compared, so a way out that asked twice would fail as well as one that
        // did not ask.
        EXPECT_EQ(d.messageTexts(), QStringList{EntryGuard::question});
        EXPECT_TRUE(w.isVisible());
        EXPECT_TRUE(g.entryKept(w));

        // "Sim": the window goes, the entry with it
        d.answerMessages({QStringLiteral("S")});
        leave(w, way);
        // Messages are not cleared between the two attempts: one question from the refusal and one
        // from the acceptance make two.
        EXPECT_EQ(d.messageTexts().size(), 2);
        EXPECT_FALSE(w.isVisible());
    });
    // nothing of it was written
    EXPECT_EQ(st.count(QStringLiteral("select count(*) from ESTFIC")), 0);
    // Counted by the typed observation and not by the table's rows, since seed() adds an order
    // too.
    EXPECT_EQ(st.count(QStringLiteral("select count(*) from COMPRAS where OBS = 'ENTREGAR CEDO'")), 0);
    EXPECT_EQ(st.count(QStringLiteral("select count(*) from DELICAD")), 1);
}

TEST(EntryGuard, WithNothingTypedOrTheEntryWrittenTheWindowClosesWithoutAsking)
{
    TestStation st;
    seed(st.logon());
    eachWindowAndWay(st.logon(), false, [](const GuardedWindow&, QDialog& w, Way way, ScriptedDialogs& d) {
        leave(w, way);
        EXPECT_TRUE(d.messages.empty()) << d.messageTexts().join(u'|').toStdString();
        EXPECT_FALSE(w.isVisible());
    });
    eachWindowAndWay(st.logon(), true, [](const GuardedWindow& g, QDialog& w, Way way, ScriptedDialogs& d) {
        // A failed write ends this step only; the other windows and ways still run. The writes
        // pile up in the one database, so invoice 501 is entered once for each of the three ways.
        ASSERT_TRUE(g.writeEntry(w));
        // Writing may itself say something; once cleared, the list holds just what leaving the
        // window says.
        d.messages.clear();
        leave(w, way);
        EXPECT_TRUE(d.messages.empty()) << d.messageTexts().join(u'|').toStdString();
        EXPECT_FALSE(w.isVisible());
    });
}


TEST(EntryGuard, ChoosingAnotherRecordAsksBeforeTheEntryTypedIsDropped)
{
    TestStation st;
    seed(st.logon());
    st.logon().run(QStringLiteral("insert into DELICAD (ID, CODIGO, NOME) values (GEN_ID(DELICAD,1), 8, 'PAULO')"));
    seeds::addOrder(st.logon(), 5, 3);
    {
        // the delivery men: another row of the list
        ScriptedDialogs d;
        TFormEntregador w(st.logon());
        w.show();
        ASSERT_EQ(w.list()->rowCount(), 2);
        w.list()->setCurrentCell(0, 0);
        w.field(TFormEntregador::Name)->setText(S("PEDRO SILVA"));
        d.answerMessages({QStringLiteral("N")});
        w.list()->setCurrentCell(1, 0);
        EXPECT_EQ(d.messageTexts(), QStringList{EntryGuard::question});
        // setCurrentCell has already asked for row 1 by now, so a refusal must put the selection
        // back as well as keep the text. Otherwise the list would point to PAULO beside the fields
        // typed for PEDRO.
        EXPECT_EQ(w.list()->currentRow(), 0);
        EXPECT_EQ(w.field(TFormEntregador::Name)->text(), S("PEDRO SILVA"));
        d.answerMessages({QStringLiteral("S")});
        w.list()->setCurrentCell(1, 0);
        // Loading PAULO into the fields must not itself count as typing, or the next move would
        // ask again.
        EXPECT_EQ(w.field(TFormEntregador::Name)->text(), S("PAULO"));
        // nothing typed: no question
        w.list()->setCurrentCell(0, 0);
        EXPECT_EQ(d.messageTexts().size(), 2);
        EXPECT_EQ(w.field(TFormEntregador::Name)->text(), S("PEDRO"));
    }
    {
        // the purchase order: another order picked, or a new one begun
        ScriptedDialogs d;
        TFormCompras w(st.logon());
        w.show();
        const QString shown = w.field(S("number"))->text();
        w.field(S("observation"))->setText(S("ENTREGAR CEDO"));
        d.onWindow(QStringLiteral("TFormVerPedComp"), [&](QDialog& picker) {
            // Stops on the first row whose CODIGO differs from the number shown. Picking the same
            // order again would prove nothing, as the number checks below could not tell a reload
            // from a refusal.
            auto* list = picker.findChild<PickList*>();
            for (int i = 0; list && i < list->count(); ++i) {
                list->setCurrentRowIndex(i);
                if (TrimText(list->currentText(u"CODIGO")) != shown)
                    break;
            }
            return picker.result();
        });
        // One refusal for pickOrder() and one for newOrder(), so each call has to ask its own
        // question.
        d.answerMessages({QStringLiteral("N"), QStringLiteral("N")});
        w.pickOrder();
        w.newOrder();
        EXPECT_EQ(d.messageTexts(), (QStringList{EntryGuard::question, EntryGuard::question}));
        EXPECT_EQ(w.field(S("number"))->text(), shown);
        EXPECT_EQ(w.field(S("observation"))->text(), S("ENTREGAR CEDO"));
        d.answerMessages({QStringLiteral("S")});
        w.pickOrder();
        EXPECT_NE(w.field(S("number"))->text(), shown);
        EXPECT_NE(w.field(S("observation"))->text(), S("ENTREGAR CEDO"));
    }
    EXPECT_EQ(st.count(QStringLiteral("select count(*) from COMPRAS where OBS = 'ENTREGAR CEDO'")), 0);
}
