// The staff register: a copy changed through the fields and written on
// confirmation, in one action, without overwriting another station's change.
#include "RegisterSeeds.h"
#include "ScriptedDialogs.h"
#include "TestStation.h"
#include "db/DbError.h"
#include "registers/ProductRules.h"
#include "registers/UnitVendedor.h"
#include "shell/Credentials.h"

#include <QLineEdit>
#include <algorithm>
#include <gtest/gtest.h>

namespace {
// Each test gets its own TestStation and ScriptedDialogs, as GoogleTest builds a new fixture
// object for every test. The two helpers that read data query VENDEDOR itself, so a check can tell
// what was written from what the window still holds only in its copy.
struct StaffRegisterTest : ::testing::Test {
    TestStation st;
    ScriptedDialogs d;
    int staff() { return st.count(QStringLiteral("select count(*) from VENDEDOR")); }
    QString column(const char* col, int code)
    {
        // A column name cannot be a bound parameter, so it is spliced into the text and must come
        // from the test's own literals; the code is bound. A null value comes back as an empty
        // string, which is equal to QString().
        return st.scalar(QStringLiteral("select %1 from VENDEDOR where CODIGO = ?").arg(QLatin1String(col)), {code}).toString();
    }
    void type(QLineEdit* edit, const QString& text)
    {
        // setText replaces the whole text and cuts it at the field's maxLength, but runs no
        // validator and moves no focus. Tests must therefore call leaveCode themselves after
        // typing a code.
        edit->setText(text);
    }
};
}

TEST_F(StaffRegisterTest, AnEmptyRegisterProposesTheFirstCodeAndWritesOnlyOnConfirmation)
{
    TFormVendedor w(st.logon());
    w.newStaff();
    EXPECT_EQ(w.codeField()->text(), QStringLiteral("000001"));
    // The answer has to be queued before leaveCode, because the question is put and answered
    // inside that call.
    d.answerMessages({QStringLiteral("S")});
    w.leaveCode();
    EXPECT_EQ(d.messageTexts(), QStringList{staffText::notRegistered});
    type(w.field("NOME"), QStringLiteral("JOÃO GARÇOM"));
    type(w.field("CEP"), QStringLiteral("4321"));
    type(w.field("ADMISSAO"), QStringLiteral("02/01/2024"));
    // Everything typed so far lives in the copy; the row appears only with confirmStaff.
    EXPECT_EQ(staff(), 0);
    ASSERT_TRUE(w.confirmStaff());
    EXPECT_EQ(staff(), 1);
    EXPECT_EQ(column("NOME", 1), QStringLiteral("JOÃO GARÇOM"));
    // CEP is stored as a digest, so the typed 4321 can be checked only through passwords::matches,
    // not by comparing text.
    EXPECT_TRUE(passwords::isDigest(column("CEP", 1)));
    EXPECT_TRUE(passwords::matches(QStringLiteral("4321"), column("CEP", 1)));
    // Dates are read day first: 02/01/2024 is 2 January, not 1 February.
    EXPECT_EQ(st.scalar(QStringLiteral("select ADMISSAO from VENDEDOR")).toDate(), QDate(2024, 1, 2));
}

TEST_F(StaffRegisterTest, ACodeMovesToThatStaffMemberAndABlankOneClosesTheWindow)
{
    seeds::addStaff(st.logon(), 3, QStringLiteral("ANA"));
    seeds::addStaff(st.logon(), 7, QStringLiteral("BIA"));
    TFormVendedor w(st.logon());
    // The window opens on the lowest code, padded to six digits. After a move the field keeps the
    // plain 7 that was typed.
    EXPECT_EQ(w.codeField()->text(), QStringLiteral("000003"));
    type(w.codeField(), QStringLiteral("7"));
    w.leaveCode();
    EXPECT_EQ(w.codeField()->text(), QStringLiteral("7"));
    EXPECT_EQ(w.field("NOME")->text(), QStringLiteral("BIA"));
    // Nobody holds code 8, so leaving the field asks whether to register it. N empties the field
    // and adds no one.
    d.answerMessages({QStringLiteral("N")});
    type(w.codeField(), QStringLiteral("8"));
    w.leaveCode();
    EXPECT_TRUE(w.codeField()->text().isEmpty());
    type(w.codeField(), QString());
    w.leaveCode();
    EXPECT_EQ(w.result(), QDialog::Rejected);
    EXPECT_EQ(staff(), 2);
}

TEST_F(StaffRegisterTest, TwoEditsConfirmedOnceAreBothWrittenAndASecondConfirmationWritesNothing)
{
    seeds::addStaff(st.logon(), 3, QStringLiteral("ANA"));
    seeds::addStaff(st.logon(), 7, QStringLiteral("BIA"));
    TFormVendedor w(st.logon());
    type(w.field("NOME"), QStringLiteral("ANA MARIA"));
    // Rows count from 0 in code order, so row 1 is code 7. The unsaved name on row 0 has to
    // survive this move.
    w.chooseRow(1);
    type(w.field("FONE"), QStringLiteral("5555"));
    ASSERT_TRUE(w.confirmStaff());
    EXPECT_EQ(column("NOME", 3), QStringLiteral("ANA MARIA"));
    EXPECT_EQ(column("FONE", 7), QStringLiteral("5555"));
    EXPECT_FALSE(w.staff().hasPendingChanges());
    // This changes the row behind the window's back. If the second confirmation wrote the copy
    // again, NOME would return to ANA MARIA; with nothing pending it succeeds and leaves OUTRA
    // alone.
    st.logon().run(QStringLiteral("update VENDEDOR set NOME = 'OUTRA' where CODIGO = 3"));
    ASSERT_TRUE(w.confirmStaff());
    EXPECT_EQ(column("NOME", 3), QStringLiteral("OUTRA"));
    EXPECT_EQ(st.count(QStringLiteral("select count(distinct ID) from VENDEDOR")), 2);
}

TEST_F(StaffRegisterTest, ARowAnotherStationChangedIsNotOverwrittenAndTheUserIsTold)
{
    seeds::addStaff(st.logon(), 3, QStringLiteral("ANA"));
    seeds::addStaff(st.logon(), 7, QStringLiteral("BIA"));
    TFormVendedor w(st.logon());
    type(w.field("NOME"), QStringLiteral("MINHA"));
    w.chooseRow(1);
    type(w.field("NOME"), QStringLiteral("BIANCA"));
    // The update must come after the window has loaded and edited its copy, so that the row on
    // disk no longer matches what was loaded.
    st.logon().run(QStringLiteral("update VENDEDOR set NOME = 'DA OUTRA' where CODIGO = 3"));
    EXPECT_FALSE(w.confirmStaff());
    EXPECT_EQ(d.messageTexts(), QStringList{staffText::changedElsewhere});
    EXPECT_EQ(column("NOME", 3), QStringLiteral("DA OUTRA"));
    EXPECT_EQ(column("NOME", 7), QStringLiteral("BIA"));   // one action: nothing half-written
    // The refusal also refreshed the copy: row 0 now shows the other station's name in place of
    // MINHA.
    w.chooseRow(0);
    EXPECT_EQ(w.field("NOME")->text(), QStringLiteral("DA OUTRA"));
}

TEST_F(StaffRegisterTest, ANewMemberUnderACodeAnotherStationTookIsRefusedAndEveryOtherChangeStaysPending)
{
    seeds::addStaff(st.logon(), 1, QStringLiteral("UM"));
    seeds::addStaff(st.logon(), 2, QStringLiteral("DOIS"));
    TFormVendedor w(st.logon());
    type(w.field("FONE"), QStringLiteral("33334444"));   // member 1's telephone
    // Code 7 is still free at this point, so S starts a new member; the clash arises only when the
    // other station's row is added below.
    type(w.codeField(), QStringLiteral("7"));
    d.answerMessages({QStringLiteral("S")});
    w.leaveCode();
    type(w.field("NOME"), QStringLiteral("NOVO SETE"));
    // Another station registers 7 first.
    seeds::addStaff(st.logon(), 7, QStringLiteral("SETE DA OUTRA"));

    EXPECT_FALSE(w.confirmStaff());
    // Only the last message is compared, since the question about the unregistered code was
    // recorded before it.
    EXPECT_EQ(d.messageTexts().last(), product::text::codeTaken);
    EXPECT_EQ(column("FONE", 1), QString());                      // nothing written
    EXPECT_EQ(column("NOME", 7), QStringLiteral("SETE DA OUTRA"));
    // The list is on the member who holds 7 now; the telephone typed and the refused
    // member are still there, pending.
    ASSERT_NE(w.staff().currentRow(), nullptr);
    EXPECT_EQ(w.staff().currentRow()->value("NOME"), QStringLiteral("SETE DA OUTRA"));
    EXPECT_EQ(w.field("NOME")->text(), QStringLiteral("SETE DA OUTRA"));
    EXPECT_TRUE(w.staff().hasPendingChanges());
    const auto& rows = w.staff().rows();
    // Rows are looked up by name because the copy now has two members under code 7, and positions
    // may have shifted. The iterator is good only until the copy changes.
    const auto named = [&](const char* name) {
        return std::find_if(rows.begin(), rows.end(), [&](const StaffRow& r) { return r.value("NOME") == QLatin1String(name); });
    };
    ASSERT_NE(named("NOVO SETE"), rows.end());
    // Still New, so another confirmation would try to insert it again.
    EXPECT_EQ(named("NOVO SETE")->state, StaffRow::State::New);
    ASSERT_NE(named("UM"), rows.end());
    EXPECT_EQ(named("UM")->value("FONE"), QStringLiteral("33334444"));

    // The refused member taken out of the copy, the telephone is written.
    w.chooseRow(int(named("NOVO SETE") - rows.begin()));
    // This answers the question deleteStaff asks about the refused member, which exists only in
    // the copy.
    d.answerMessages({QStringLiteral("S")});
    w.deleteStaff();
    ASSERT_TRUE(w.confirmStaff());
    EXPECT_EQ(column("FONE", 1), QStringLiteral("33334444"));
    // The single row left under 7 is the other station's; removing the refused member did not
    // touch it.
    EXPECT_EQ(st.count(QStringLiteral("select count(*) from VENDEDOR where CODIGO = 7")), 1);
}

TEST_F(StaffRegisterTest, DeletingAsksAndRemovesOnlyTheChosenStaffMember)
{
    seeds::addStaff(st.logon(), 3, QStringLiteral("ANA"));
    seeds::addStaff(st.logon(), 7, QStringLiteral("BIA"));
    TFormVendedor w(st.logon());
    w.chooseRow(1);
    // Answers are used in order: the first deletion is declined, the second accepted.
    d.answerMessages({QStringLiteral("N"), QStringLiteral("S")});
    w.deleteStaff();
    EXPECT_EQ(staff(), 2);
    w.deleteStaff();
    // Unlike an edit, deleting a registered member reaches the table at once, without
    // confirmStaff.
    EXPECT_EQ(staff(), 1);
    EXPECT_EQ(column("NOME", 3), QStringLiteral("ANA"));
    EXPECT_EQ(w.codeField()->text(), QStringLiteral("3"));
}

TEST_F(StaffRegisterTest, HostileValuesAreStoredAsTypedOrRefusedWithNothingChanged)
{
    seeds::addStaff(st.logon(), 3, QStringLiteral("ANA"), QStringLiteral("11"));
    // When stored is false, message is the one text expected, and error says whether it arrives in
    // the script's errors or among its ordinary messages.
    struct Case { const char* label; const char* column; QString value; bool stored; QString message; bool error; };
    const Case cases[] = {
        {"apostrophes and quotes", "NOME", QStringLiteral("D'ÁVILA \"ZÉ\""), true, {}, false},
        {"sql fragment", "CEP", QStringLiteral("1' OR '1"), true, {}, false},
        {"over-long text is cut by the field", "NOME", QStringLiteral("NOME COMPRIDO DEMAIS PARA A COLUNA DO CADASTRO"), true, {}, false},
        {"letters in a date", "ADMISSAO", QStringLiteral("ONTEM"), false, QStringLiteral("Admissao: data invalida"), false},
        {"impossible date", "AFASTA", QStringLiteral("31/02/2024"), false, QStringLiteral("Afastamento: data invalida"), false},
        {"characters the database cannot store", "CIDADE", QStringLiteral("RIO \U0001F600"), false, characterSetMessage(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A fresh script for each case keeps earlier messages out of the exact one-item comparison
        // below.
        ScriptedDialogs script;
        // Read again for each case, because the stored cases rename member 3 as the loop goes on.
        const QString nameBefore = column("NOME", 3);
        TFormVendedor w(st.logon());
        type(w.field(c.column), c.value);
        EXPECT_EQ(w.confirmStaff(), c.stored);
        if (c.stored && QLatin1String(c.column) == QLatin1String("CEP")) {
            // The field cuts long input, so the expected value is the part that fits in maxLength,
            // here and in the plain comparison below.
            EXPECT_TRUE(passwords::matches(c.value.left(w.field(c.column)->maxLength()), column(c.column, 3)));
        } else if (c.stored) {
            EXPECT_EQ(column(c.column, 3), c.value.left(w.field(c.column)->maxLength()));
        } else {
            EXPECT_EQ(c.error ? script.errors : script.messageTexts(), QStringList{c.message});
            EXPECT_EQ(column("NOME", 3), nameBefore);
            // A refused value stays pending and on screen as typed, so the user can correct it.
            EXPECT_TRUE(w.staff().hasPendingChanges());
            EXPECT_EQ(w.field(c.column)->text(), c.value);
        }
    }
    // Codes 0, negatives and numbers too big for a code are refused; nothing is added.
    for (const QString& code : {QStringLiteral("0"), QStringLiteral("-4"), QStringLiteral("1e20")}) {
        SCOPED_TRACE(code.toStdString());
        ScriptedDialogs script;
        TFormVendedor w(st.logon());
        type(w.codeField(), code);
        w.leaveCode();
        // An invalid code gets this message alone, without the offer to register that an unused
        // valid code brings.
        EXPECT_EQ(script.messageTexts(), QStringList{staffText::invalidCode});
        EXPECT_FALSE(w.staff().hasPendingChanges());
    }
    EXPECT_EQ(staff(), 1);
}
