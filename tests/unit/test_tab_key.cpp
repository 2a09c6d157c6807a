// The one reader of a typed table or tab key, with each box's rules side by side.
#include "tabs/TabKey.h"

#include <gtest/gtest.h>

namespace {
// Decodes the literals as UTF-8, which the accented and emoji rows need to arrive as whole
// characters.
QString S(const char* s) { return QString::fromUtf8(s); }
}

// Each typed text goes through four rule sets, with one expected column per box, so a rule
// loosened for one box shows up beside the other three. Blank input already parts them: the
// payment window turns it into "0", while the reopen box hands three blanks back untouched.
TEST(TabKey, EachBoxReadsWhatWasTypedByItsOwnRules)
{
    using tabs::TabKeyRules;
    struct Case {
        const char* typed;
        const char* sales;
        const char* payment;
        const char* upkeep;
        const char* reopen;
    };
    // Only the reopen box reads "12,6" as a number, rounded to 000013, and "+5" as 000005. The
    // sales screen alone uppercases, drops accents and turns an apostrophe into a dot, and it
    // treats a zero as no key.
    const Case cases[] = {
        {"12", "000012", "000012", "000012", "000012"},
        {" 12 ", "000012", "000012", "000012", "000012"},
        {"", "", "0", "", ""},
        {"   ", "", "0", "", "   "},
        {"0", "", "000000", "000000", "000000"},
        {"000000", "", "000000", "000000", "000000"},
        {"-5", "-000005", "-000005", "-000005", "-000005"},   // the mask keeps the sign
        {"-000005", "-000005", "-000005", "-000005", "-000005"},   // the same tab typed again
        {"+5", "+5", "+5", "+5", "000005"}, {"0x10", "0X10", "0x10", "0x10", "0x10"},
        {"-0", "000000", "000000", "000000", "000000"},
        {"1234567", "1234567", "1234567", "1234567", "1234567"},
        {"0000012", "0000012", "000012", "000012", "000012"},
        {"12,6", "12,6", "12,6", "12,6", "000013"},
        {" A1 ", "A1", "A1", "A1", " A1 "},
        {"mesa 1", "MESA 1", "mesa 1", "mesa 1", "mesa 1"},
        {"(F)12", "12", "(F)12", "(F)12", "(F)12"},
        {"ação", "ACAO", "ação", "ação", "ação"},
        {"d'agua", "D.AGUA", "d'agua", "d'agua", "d'agua"},
        {"1' or '1'='1", "1. OR .1.=.1", "1' or '1'='1", "1' or '1'='1", "1' or '1'='1"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tabs::readTabKey(S(c.typed), TabKeyRules::salesScreen()), S(c.sales)) << c.typed;
        EXPECT_EQ(tabs::readTabKey(S(c.typed), TabKeyRules::paymentWindow()), S(c.payment)) << c.typed;
        EXPECT_EQ(tabs::readTabKey(S(c.typed), TabKeyRules::upkeepBox()), S(c.upkeep)) << c.typed;
        EXPECT_EQ(tabs::readTabKey(S(c.typed), TabKeyRules::reopenBox()), S(c.reopen)) << c.typed;
    }
}

TEST(TabKey, OnlyKeysTheTabTableCanHoldNameATab)
{
    // Thirty characters still fit and the thirty-first is refused; an emoji is refused at any
    // length tried here.
    EXPECT_TRUE(tabs::storableTabKey(S("000012")));
    EXPECT_TRUE(tabs::storableTabKey(QString(30, QLatin1Char('9'))));
    EXPECT_FALSE(tabs::storableTabKey(QString(31, QLatin1Char('9'))));
    EXPECT_FALSE(tabs::storableTabKey(S("mesa 🍕")));
    // Delivery keys begin one above 1000000, and a letter in front disqualifies the same digits.
    EXPECT_TRUE(tabs::isDeliveryTab(S("1000001")));
    EXPECT_FALSE(tabs::isDeliveryTab(S("1000000")));
    EXPECT_FALSE(tabs::isDeliveryTab(S("A1000001")));
}
