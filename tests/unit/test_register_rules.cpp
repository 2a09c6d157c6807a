// The product register's rules and the rules the registers share.
#include "registers/KitStore.h"
#include "registers/ProductRules.h"
#include "registers/RegisterRules.h"

#include <gtest/gtest.h>

using product::CodeEntry;

TEST(ProductCode, TypedCodesAndWhatTheyBecome)
{
    struct Case { const char* typed; CodeEntry::Kind kind; const char* code; };
    // A code of digits is filled with zeros to six places, while other text is upper-cased, loses
    // its accents and has its apostrophe turned into a dot. A code of zero is Refused but still
    // comes back as "000000", so callers must look at the kind and not at whether the code is
    // empty. Words that start with PRATO are Reserved; the shorter "PRA" is an ordinary code.
    const Case cases[] = {
        {"42", CodeEntry::Code, "000042"},
        {"  7 ", CodeEntry::Code, "000007"},
        {"0", CodeEntry::Refused, "000000"},
        {"000", CodeEntry::Refused, "000000"},
        {"PRATO1", CodeEntry::Reserved, ""},
        {"PRATO", CodeEntry::Reserved, ""},
        {"PRA", CodeEntry::Code, "PRA"},
        {"", CodeEntry::Empty, ""},
        {"   ", CodeEntry::Empty, ""},
        {"AÇAÍ", CodeEntry::Code, "ACAI"},
        {"X'1", CodeEntry::Code, "X.1"},
    };
    for (const Case& c : cases) {
        const CodeEntry e = product::readCode(QString::fromUtf8(c.typed));
        EXPECT_EQ(e.kind, c.kind) << c.typed;
        EXPECT_EQ(e.code, QString::fromUtf8(c.code)) << c.typed;
    }
}

TEST(ProductCode, NewProposesTheHighestPlusOne)
{
    EXPECT_EQ(product::nextCode(QStringLiteral("000041")), QStringLiteral("000042"));
    // Six digits are the least, not the most: after 999999 the code grows to seven digits instead
    // of being cut or starting again.
    EXPECT_EQ(product::nextCode(QStringLiteral("999999")), QStringLiteral("1000000"));
    // When the highest code is text, or there is none, nothing can be added to it and no code is
    // proposed.
    EXPECT_EQ(product::nextCode(QStringLiteral("ABC")), QString());
    EXPECT_EQ(product::nextCode(QString()), QString());
}

TEST(ProductSave, OnlyFilledPartsAndAlwaysTheKeepApartFlag)
{
    product::Fields f;
    f.code = QStringLiteral("000042");
    f.price = QStringLiteral("12,50");
    // Text that is not a number drops the column from the statement without a refusal, so the cost
    // already in the database stays as it was.
    f.cost = QStringLiteral("abc");           // not a number: left out
    f.unit = QStringLiteral("unid");
    f.keepApart = true;
    const product::Update u = product::composeUpdate(f);
    EXPECT_TRUE(u.refusal.isEmpty());
    // An empty name is left out instead of breaking the statement.
    EXPECT_EQ(u.sql, QStringLiteral("update produtos set Unidade = ?,JUNTAR = ?,valor = ?  where codigo = ?"));
    // The values follow the order of the question marks: unit, flag, price and, last, the code of
    // the where clause. The check is fatal because the next lines index the list.
    ASSERT_EQ(u.params.size(), 4);
    EXPECT_EQ(u.params[0].toString(), QStringLiteral("UN"));
    EXPECT_EQ(u.params[1].toString(), QStringLiteral("S"));
    EXPECT_EQ(u.params[3].toString(), QStringLiteral("000042"));
}

TEST(ProductSave, NameIsCutAndPlain)
{
    product::Fields f;
    f.name = QStringLiteral("pão de queijo ") + QString(60, QLatin1Char('x'));
    const product::Update u = product::composeUpdate(f);
    // This also proves that the first parameter is the name, which the next line relies on. The
    // typed name has 14 + 60 = 74 characters and is upper-cased and freed of accents before it is
    // cut to 40.
    ASSERT_TRUE(u.sql.startsWith(QStringLiteral("update produtos set nome = ?,")));
    EXPECT_EQ(u.params[0].toString(), (QStringLiteral("PAO DE QUEIJO ") + QString(60, QLatin1Char('X'))).left(40));
}

TEST(ProductSave, RefusesNumbersNoColumnCanMean)
{
    struct Case { const char* field; const char* typed; bool refused; };
    // Three outcomes are kept apart. Text that is no number ("x", "1e20") is left out and not
    // refused; a number the column cannot take is refused; the rest is accepted. For the kitchen
    // only whole numbers from 0 to 5 pass, so "2,5" is refused although it is a number.
    const Case cases[] = {
        {"price", "-1", true}, {"price", "99999999999999", true}, {"price", "1,5", false}, {"price", "x", false},
        {"price", "1e20", false} /* no exponents: not a number, left out like "x" */, {"price", "1.500,5", false},
        {"cost", "-0,01", true}, {"minimum", "-3", true}, {"kitchen", "6", true}, {"kitchen", "-1", true},
        {"kitchen", "2,5", true}, {"kitchen", "5", false}, {"kitchen", "0", false}, {"size5", "99999999999999", true},
    };
    for (const Case& c : cases) {
        product::Fields f;
        const QString t = QString::fromLatin1(c.typed);
        const std::string field = c.field;
        if (field == "price") f.price = t;
        if (field == "cost") f.cost = t;
        if (field == "minimum") f.minimum = t;
        if (field == "kitchen") f.kitchen = t;
        // The sizes count from 1 in the field's name and from 0 in the array, so size 5 is index
        // 4.
        if (field == "size5") f.sizePrices[4] = t;
        // Each case fills a single field, so a refusal can only come from that one.
        EXPECT_EQ(!product::composeUpdate(f).refusal.isEmpty(), c.refused) << c.field << " " << c.typed;
    }
}

TEST(ButtonPicture, ScaledToFortySevenHighByAWholeFactor)
{
    struct Case { QSize in, out; };
    // The whole factor comes from the height alone and divides the width, while the result is
    // always 47 high. For 800x600, 600 / 47 is 12.8, so the factor is 13 and 800 / 13 gives 62.
    // For 30x20 the quotient would round to 0 and is raised to 1, which leaves the width at 30 and
    // stretches the height to 47.
    const Case cases[] = {
        {{470, 470}, {47, 47}},
        {{800, 600}, {62, 47}},    // factor 13
        {{100, 47}, {100, 47}},
        {{30, 20}, {30, 47}},      // smaller than the scaling expects: factor 1, no division by zero
        {{1, 1}, {1, 47}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(registers::buttonPictureSize(c.in), c.out) << c.in.width() << "x" << c.in.height();
}

TEST(PictureFile, CodesThatCannotNameAFile)
{
    EXPECT_EQ(product::pictureFileName(QStringLiteral("CP"), QStringLiteral("000007")),
              QStringLiteral("c:\\Miltrex\\vavoz\\imagens\\CP000007.jpg"));
    // An empty name is the sign that the code cannot be used: with a separator, a drive colon or
    // ".." in it, the path could point outside the picture folder.
    for (const char* bad : {"", "../X", "A\\B", "C:X", ".."})
        EXPECT_EQ(product::pictureFileName(QString(), QString::fromLatin1(bad)), QString()) << bad;
}

TEST(KitCost, QuantityTimesCostMissingProductsCountZero)
{
    const QStringList cols{QStringLiteral("QUANT"), QStringLiteral("CUSTOPROD")};
    // The sum is 2 x 1.5 + 1 x 4 + 3 x 0 = 7. The null in the third row is the cost of a product
    // that was not found, and it must not turn the whole kit's cost into nothing. The values
    // arrive as database text with a decimal point, not with the comma of a typed field.
    registers::Rows rows(cols, {{QStringLiteral("2.000"), QStringLiteral("1.500")},
                          {QStringLiteral("1.000"), QStringLiteral("4.000")},
                          {QStringLiteral("3.000"), QVariant()}});
    EXPECT_EQ(kit::cost(rows), Decimal(7));
}

TEST(Numbers, ReadWithTheDecimalComma)
{
    EXPECT_EQ(registers::readNumber(QStringLiteral("12,5")).value, Decimal::fromThousandths(12500));
    EXPECT_EQ(registers::readNumber(QStringLiteral("")).kind, registers::Number::Empty);
    // In a typed number the point only separates thousands and needs three digits after it, so
    // "12.5" is refused instead of being read as 125 or as 12,5.
    EXPECT_EQ(registers::readNumber(QStringLiteral("12.5")).kind, registers::Number::NotNumber);
    EXPECT_EQ(registers::readNumber(QStringLiteral("1e20")).kind, registers::Number::NotNumber) << "no exponents";
    EXPECT_EQ(registers::readNumber(QStringLiteral("1.000.000.000.000")).kind, registers::Number::NotNumber);
    EXPECT_EQ(registers::readNumber(QStringLiteral("1.000.000.000.000,00")).kind, registers::Number::TooLarge);
    EXPECT_EQ(registers::readNumber(QStringLiteral("1.234,5")).value, Decimal::fromThousandths(1234500));
    EXPECT_EQ(registers::readNumber(QStringLiteral("'; DELETE FROM PRODUTOS; --")).kind, registers::Number::NotNumber);
    // This amount and the next one mark the limit: 999.999.999,99 is accepted and one cent more is
    // TooLarge.
    EXPECT_EQ(registers::readNumber(QStringLiteral("999.999.999,99")).kind, registers::Number::Ok);
    EXPECT_EQ(registers::readNumber(QStringLiteral("1.000.000.000,00")).kind, registers::Number::TooLarge);
    // a whole number keeps its sign under the mask; no other sign, no hex
    const std::pair<const char*, const char*> codes[] = {
        {"-5", "-000005"}, {" -5 ", "-000005"}, {"-000005", "-000005"}, {"-1234567", "-1234567"}, {"-0", "000000"},
        {"+5", "+5"},       {"- 5", "- 5"},      {"--5", "--5"},         {"0x10", "0x10"},         {"12,0", "12,0"},
        {"-2147483649", "-2147483649"},
    };
    for (const auto& [typed, code] : codes)
        EXPECT_EQ(registers::sixDigitCode(QString::fromLatin1(typed)), QString::fromLatin1(code)) << typed;
}
