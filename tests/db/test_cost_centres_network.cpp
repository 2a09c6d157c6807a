// Cost centres and the network setup.
#include "RegisterSeeds.h"
#include "ScriptedDialogs.h"
#include "ProgramExit.h"
#include "TestStation.h"
#include "db/DbError.h"
#include "platform/LineFile.h"
#include "platform/StationPaths.h"
#include "registers/NetworkSetup.h"
#include "registers/UnitCentroCusto.h"
#include "registers/UnitSetuprede.h"

#include <QLineEdit>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace {
// The form under test works on the database of st through st.logon(), while d supplies the answers
// to its questions. Absolute counts such as 8 or 2 hold because CENTROCUSTO starts with no rows
// but those the test seeds.
struct CostCentresTest : ::testing::Test {
    TestStation st;
    ScriptedDialogs d;
    int centres() { return st.count(QStringLiteral("select count(*) from CENTROCUSTO")); }
    QString name(int code) { return st.scalar(QStringLiteral("select NOME from CENTROCUSTO where CODIGO = ?"), {code}).toString(); }
};
}

TEST_F(CostCentresTest, NovoProposesTheNextCodeAndConfirmInsertsOrRenames)
{
    for (int code = 1; code <= 7; ++code)
        seeds::addCostCentre(st.logon(), code, QStringLiteral("CENTRO %1").arg(code));
    // Built after the seeds, because the form already shows a centre, code 1, as soon as it
    // exists.
    TFormCentroCusto w(st.logon());
    EXPECT_EQ(w.codeField()->text(), QStringLiteral("1"));
    w.newCentre();
    EXPECT_EQ(w.codeField()->text(), QStringLiteral("8"));
    // The blanks around the name must be dropped on the way to the table, which has to hold
    // COZINHA alone.
    w.nameField()->setText(QStringLiteral("  COZINHA  "));
    ASSERT_TRUE(w.confirmCentre());
    EXPECT_EQ(name(8), QStringLiteral("COZINHA"));
    EXPECT_EQ(w.listedCount(), 8);
    // Code 3 already has a row, so the same confirm renames CENTRO 3 instead of inserting, and the
    // total stays at 8.
    w.codeField()->setText(QStringLiteral("3"));
    w.nameField()->setText(QStringLiteral("BAR"));
    ASSERT_TRUE(w.confirmCentre());
    EXPECT_EQ(name(3), QStringLiteral("BAR"));
    EXPECT_EQ(centres(), 8);
}

TEST_F(CostCentresTest, DeletingAsksAndRemovesThatCode)
{
    seeds::addCostCentre(st.logon(), 1, QStringLiteral("A"));
    seeds::addCostCentre(st.logon(), 2, QStringLiteral("B"));
    TFormCentroCusto w(st.logon());
    w.codeField()->setText(QStringLiteral("2"));
    // The answers are used in order, one per deleteCentre call: N leaves both rows in place, S
    // removes code 2.
    d.answerMessages({QStringLiteral("N"), QStringLiteral("S")});
    w.deleteCentre();
    EXPECT_EQ(centres(), 2);
    w.deleteCentre();
    EXPECT_EQ(centres(), 1);
    // With code 2 gone the form must not keep showing it; it falls back to the remaining centre,
    // code 1.
    EXPECT_EQ(w.codeField()->text(), QStringLiteral("1"));
}

TEST_F(CostCentresTest, HostileValuesAreStoredAsTypedOrRefusedWithNothingChanged)
{
    // storedAs is the code of the row expected afterwards, and 0 means no new row. That value is
    // free for this use because code 0 is itself one of the refused inputs.
    struct Case { const char* label; QString code, name; int storedAs; bool error; };
    const Case cases[] = {
        {"apostrophes and quotes", QStringLiteral("10"), QStringLiteral("D'AGUA \"X\""), 10, false},
        {"sql fragment", QStringLiteral("11"), QStringLiteral("'); DELETE FROM CENTROCUSTO;--"), 11, false},
        {"over-long name is cut by the field", QStringLiteral("12"), QStringLiteral("CENTRO DE CUSTO COM NOME COMPRIDO DEMAIS"), 12, false},
        {"zero", QStringLiteral("0"), QStringLiteral("X"), 0, false},
        {"letters", QStringLiteral("ABC"), QStringLiteral("X"), 0, false},
        {"1e20", QStringLiteral("1e20"), QStringLiteral("X"), 0, false},
        {"negative", QStringLiteral("-3"), QStringLiteral("X"), 0, false},
        {"characters the database cannot store", QStringLiteral("13"), QStringLiteral("\U0001F600"), 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ScriptedDialogs script;
        // Taken again on each pass, since rows stored by earlier cases stay in the table for the
        // later ones.
        const int before = centres();
        TFormCentroCusto w(st.logon());
        w.codeField()->setText(c.code);
        w.nameField()->setText(c.name);
        w.confirmCentre();
        EXPECT_EQ(centres(), before + (c.storedAs ? 1 : 0));
        if (c.storedAs) {
            // The second trim covers a cut that lands just after a space. The long name here is
            // cut inside a word and ends in "NOME COMPR", its 30th character being the R.
            EXPECT_EQ(name(c.storedAs), c.name.trimmed().left(30).trimmed());
        }
        // A refused code such as ABC or -3 raises no error at all; the error list is filled just
        // for the name that the database character set cannot hold.
        EXPECT_EQ(script.errors, c.error ? QStringList{characterSetMessage()} : QStringList());
        EXPECT_TRUE(script.messages.empty());
    }
}

TEST(NetworkSetup, TheShownAddressComesFromTheStationThenTheFile)
{
    using networkSetup::shownAddress;
    // A station address of "nil" or an empty one gives an empty result even though the file holds
    // an address.
    EXPECT_EQ(shownAddress(QStringLiteral("nil"), QStringLiteral("192.168.0.9")), QString());
    EXPECT_EQ(shownAddress(QString(), QStringLiteral("192.168.0.9")), QString());
    EXPECT_EQ(shownAddress(QStringLiteral("10.0.0.1"), std::nullopt), QStringLiteral("10.0.0.1"));
    // A blank file line counts like a missing file, so the station's address stands. A line with
    // text wins over it and is returned as it is, leading space included.
    EXPECT_EQ(shownAddress(QStringLiteral("10.0.0.1"), QStringLiteral("  ")), QStringLiteral("10.0.0.1"));
    EXPECT_EQ(shownAddress(QStringLiteral("10.0.0.1"), QStringLiteral(" 192.168.0.9")), QStringLiteral(" 192.168.0.9"));
}

TEST(NetworkSetup, ConfirmingAsServerWritesTheServerItselfAndEndsTheProgram)
{
    // Declared first, so it is destroyed last, after the form and the station.
    ProgramExitUndone undone;   // the rest of the binary's loops run as before
    TestStation st;
    ScriptedDialogs d;
    TFormSetupRede w;
    EXPECT_TRUE(w.serverChoice()->isChecked());
    w.addressField()->setText(QStringLiteral("192.168.0.50"));
    ASSERT_TRUE(w.confirmAddress());
    EXPECT_EQ(st.readFile(QString::fromLatin1(networkSetup::kFile)), QStringList{QStringLiteral("127.0.0.1")});
    EXPECT_EQ(d.messageTexts(), QStringList{networkText::saved});
    EXPECT_TRUE(w.endsProgram());
}

TEST(NetworkSetup, ATerminalWritesTheTypedAddressOrRefusesOneTheStartWouldDrop)
{
    ProgramExitUndone undone;
    TestStation st;
    // written decides four results together: the return value, whether the program ends, the
    // file's content and the message shown.
    struct Case { const char* label; QString address; bool written; };
    const Case cases[] = {
        {"an address", QStringLiteral("192.168.0.10"), true},
        {"a server name beginning with a digit", QStringLiteral("10.1.1.254"), true},
        {"too short", QStringLiteral("10.0.1"), false},
        {"a name", QStringLiteral("servidor"), false},
        {"blank", QString(), false},
        {"quotes and a path", QStringLiteral("192.168.0.10:/x' or"), false},
        {"characters a settings file cannot hold", QStringLiteral("192.168.0.1\U0001F600"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ScriptedDialogs d;
        st.writeFile(QString::fromLatin1(networkSetup::kFile), {QStringLiteral("10.9.9.9")});
        TFormSetupRede w;
        w.terminalChoice()->setChecked(true);
        w.addressField()->setText(c.address);
        EXPECT_EQ(w.confirmAddress(), c.written);
        EXPECT_EQ(w.endsProgram(), c.written);
        EXPECT_EQ(st.readFile(QString::fromLatin1(networkSetup::kFile)),
                  QStringList{c.written ? c.address : QStringLiteral("10.9.9.9")});
        EXPECT_EQ(d.messageTexts(), QStringList{c.written ? networkText::saved : networkText::invalid});
    }
}
