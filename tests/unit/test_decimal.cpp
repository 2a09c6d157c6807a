/*
 * Checks a decimal number kept as a 64-bit count of millionths, from reading text through
 * arithmetic and rounding to writing text. Most tables hold their values as database text, which
 * the local helper parses, so a broken point-text parser would make many tests fail at once; the
 * comma-text table compares raw millionths instead. Two rules run through the tests: whatever
 * doesn't fit six places is rounded half away from zero, and a result outside the 64-bit range
 * throws instead of wrapping. The tests share no state and can run in any order.
 */
#include "core/Decimal.h"

#include <gtest/gtest.h>

namespace {

// Test values are written as database text: D("12.5").
Decimal D(const char* sqlText)
{
    const auto d = Decimal::parseSql(QString::fromUtf8(sqlText));
    // A mistyped value in a table throws with its own text, which is easier to trace than reading
    // an empty optional.
    if (!d)
        throw std::invalid_argument(sqlText);
    return *d;
}

struct ParseCase {
    const char* text;
    std::optional<std::int64_t> raw; // millionths; nullopt = not a number
};

TEST(DecimalParse, AcceptsWhatStrToFloatAccepts)
{
    // The expected numbers are millionths, so 12,5 is 12'500'000. A zero stays zero whatever its
    // exponent, and a tiny value like 1E-20 rounds to zero rather than failing. 1,00000049999
    // shows that rounding happens once: rounding digit by digit would carry up to 1'000'001. The
    // point is no thousands separator here, and outer spaces are skipped but a tab is not.
    const ParseCase cases[] = {
        {"0", 0},
        {"12,5", 12'500'000},
        {"  -3,25  ", -3'250'000},
        {"+7", 7'000'000},
        {"00012,50", 12'500'000},
        {",5", 500'000},
        {"5,", 5'000'000},
        {"-0", 0},
        {"1,5E2", 150'000'000},
        {"1,5e-2", 15'000},
        {"-2E+3", -2'000'000'000},
        {"125E-3", 125'000},
        {"1E-20", 0},
        {"0E999999999", 0},
        // beyond six decimals: half away from zero
        {"1,0000005", 1'000'001},
        {"-1,0000005", -1'000'001},
        {"1,00000049999", 1'000'000},
        {"0,0000005", 1},
        {"0,00000049", 0},
        {"9223372036854,775807", INT64_MAX},
        // not numbers
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"abc", std::nullopt},
        {",", std::nullopt},
        {"-", std::nullopt},
        {"1.000", std::nullopt},
        {"1.000,50", std::nullopt},
        {"1,2,3", std::nullopt},
        {"--1", std::nullopt},
        {"1 2", std::nullopt},
        {"1E", std::nullopt},
        {"1E+", std::nullopt},
        {"E5", std::nullopt},
        {"12,5x", std::nullopt},
        {"\t12", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto d = Decimal::parse(QString::fromUtf8(c.text));
        // This has to be an ASSERT, because the comparison below reads the expected value and
        // needs both sides to be present.
        ASSERT_EQ(d.has_value(), c.raw.has_value()) << '"' << c.text << '"';
        if (d) {
            EXPECT_EQ(d->raw(), *c.raw) << '"' << c.text << '"';
        }
    }
}

TEST(DecimalParse, SqlTextUsesThePoint)
{
    EXPECT_EQ(Decimal::parseSql(u"12.500"), Decimal::fromThousandths(12'500));
    EXPECT_EQ(Decimal::parseSql(u"-0.250"), Decimal::fromThousandths(-250));
    EXPECT_EQ(Decimal::parseSql(u"0.000"), Decimal());
    EXPECT_EQ(Decimal::parseSql(u"42"), Decimal(42));
    EXPECT_FALSE(Decimal::parseSql(u"12,5"));
}

TEST(DecimalParse, NumbersOutOfRangeThrow)
{
    // Well-formed numbers that don't fit throw, whereas malformed text gives an empty optional, so
    // a caller has two outcomes to handle. 1E13 would need 10^19 millionths, above the limit of
    // about 9.22 x 10^18. 9223372036854,7758075 is only pushed over by rounding its last digit up.
    for (const char* text : {"1E13", "-1E13", "9223372036854,7758075", "99999999999999999999"})
        EXPECT_THROW(Decimal::parse(QString::fromUtf8(text)), std::overflow_error) << text;
}

TEST(DecimalArithmetic, DecimalFractionsAreExact)
{
    EXPECT_EQ(D("0.1") + D("0.2"), D("0.3"));
    EXPECT_EQ(Decimal(3) * D("33.33"), D("99.99"));
    EXPECT_EQ(D("100") - D("99.99"), D("0.01"));
    Decimal sum;
    // Ten additions of 0.1 give exactly 1 here, while the same loop with binary doubles ends
    // slightly below it.
    for (int i = 0; i < 10; ++i)
        sum += D("0.1");
    EXPECT_EQ(sum, Decimal(1));
    EXPECT_EQ(Decimal::fromCents(1999) * Decimal(3), Decimal::fromCents(5997));
}

struct BinaryCase {
    const char* a;
    const char* b;
    const char* expected;
};

TEST(DecimalArithmetic, MultiplyRoundsHalfAwayFromZeroAtSixPlaces)
{
    // Half a millionth rounds outwards on both sides of zero, so 0.000001 x 0.5 stays 0.000001,
    // but x 0.4 drops to 0.
    const BinaryCase cases[] = {
        {"1.5", "1.5", "2.25"},
        {"2.5", "-4", "-10"},
        {"12.345678", "1000", "12345.678"},
        {"0.000001", "0.5", "0.000001"},
        {"-0.000001", "0.5", "-0.000001"},
        {"0.000001", "0.4", "0"},
        {"0.333333", "0.333333", "0.111111"}, // 0.111110888889
        {"1234567.89", "0.001", "1234.56789"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(D(c.a) * D(c.b), D(c.expected)) << c.a << " * " << c.b;
}

TEST(DecimalArithmetic, DivideRoundsHalfAwayFromZeroAtSixPlaces)
{
    // The sign doesn't affect the size of the result: 20 / 3 and -20 / 3 both end in 6.666667, and
    // it makes no difference which operand is negative.
    const BinaryCase cases[] = {
        {"10", "3", "3.333333"},
        {"20", "3", "6.666667"},
        {"-20", "3", "-6.666667"},
        {"20", "-3", "-6.666667"},
        {"1", "8", "0.125"},
        {"0.000001", "2", "0.000001"},
        {"-0.000001", "2", "-0.000001"},
        {"99.99", "3", "33.33"},
        {"1", "0.000003", "333333.333333"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(D(c.a) / D(c.b), D(c.expected)) << c.a << " / " << c.b;
    // Dividing by zero has an exception type of its own, apart from the overflow errors.
    EXPECT_THROW(D("1") / Decimal(), std::domain_error);
}

TEST(DecimalArithmetic, OverflowIsNeverSilent)
{
    // The smallest 64-bit value has no positive counterpart, so negating it or taking its absolute
    // value must throw.
    const Decimal max = Decimal::fromRaw(INT64_MAX);
    const Decimal min = Decimal::fromRaw(INT64_MIN);
    EXPECT_THROW(max + Decimal::fromRaw(1), std::overflow_error);
    EXPECT_THROW(min - Decimal::fromRaw(1), std::overflow_error);
    EXPECT_THROW(-min, std::overflow_error);
    EXPECT_THROW(min.abs(), std::overflow_error);
    // The operands fit but the results do not: 4,000,000 squared is 1.6 x 10^13, and 10^9 / 0.0001
    // is 10^13, both above the largest value of about 9.22 x 10^12.
    EXPECT_THROW(Decimal(4'000'000) * Decimal(4'000'000), std::overflow_error);
    EXPECT_THROW(Decimal(1'000'000'000) / D("0.0001"), std::overflow_error);
    EXPECT_THROW(Decimal(10'000'000'000'000LL), std::overflow_error);
    EXPECT_THROW(Decimal(static_cast<unsigned long long>(UINT64_MAX)), std::overflow_error);
    EXPECT_THROW(Decimal::fromCents(INT64_MAX), std::overflow_error);
    // Rounding can overflow too: 9223372036854.775807 would become 9223372036855, which is past
    // the maximum.
    EXPECT_THROW(max.roundTo(0), std::overflow_error);
}

struct RoundCase {
    const char* value;
    int places;
    const char* expected;
};

TEST(DecimalRounding, RoundToIsHalfAwayFromZero)
{
    // Negative places round to the left of the point, so 1250 at -2 becomes 1300. Asking for more
    // than six places changes nothing, and rounding far beyond the number's size gives 0.
    const RoundCase cases[] = {
        {"2.345", 2, "2.35"},   {"-2.345", 2, "-2.35"}, {"2.3449", 2, "2.34"},
        {"0.5", 0, "1"},        {"-0.5", 0, "-1"},      {"0.4999", 0, "0"},
        {"1250", -2, "1300"},   {"-1249", -2, "-1200"}, {"1.234567", 6, "1.234567"},
        {"1.234567", 9, "1.234567"}, {"123", -15, "0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(D(c.value).roundTo(c.places), D(c.expected)) << c.value << " to " << c.places;
}

// A NUMERIC read back with more than six places (a sum of quantity × unit cost has
// nine) is rounded once, half away from zero on either side.
TEST(DecimalRounding, ScaledValuesPastSixPlacesRoundHalfAwayFromZero)
{
    struct Case {
        std::int64_t value;
        int places;
        const char* expected;
    };
    // The value is a whole number with that many digits after the point: -2002499500 at 9 is
    // -2.0024995, which rounds to -2.0025. -49 at 8 is -0.00000049, less than half a millionth,
    // and becomes 0.
    const Case cases[] = {
        {5, 7, "0.000001"},         {-5, 7, "-0.000001"},       {15, 7, "0.000002"},   {-15, 7, "-0.000002"},
        {-4, 7, "0"},               {-49, 8, "0"},              {-50, 8, "-0.000001"}, {-2002499500, 9, "-2.0025"},
        {-2002499499, 9, "-2.002499"}, {-4004999000, 9, "-4.004999"}, {-500000000000000000, 18, "-0.5"},
        {-500, 9, "-0.000001"},     {-499, 9, "0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Decimal::fromScaled(c.value, c.places), D(c.expected)) << c.value << " at " << c.places;
}

TEST(DecimalRounding, CentsThousandthsAndWholeParts)
{
    // Cents and thousandths round half away from zero, so 1.005 is 100.5 cents and gives 101.
    // truncToInt instead drops the fraction towards zero, turning -2.7 into -2.
    EXPECT_EQ(D("1.005").cents(), 101);
    EXPECT_EQ(D("-1.005").cents(), -101);
    EXPECT_EQ(D("1.00499").cents(), 100);
    EXPECT_EQ(D("0.0005").thousandths(), 1);
    EXPECT_EQ(D("-2.0004").thousandths(), -2000);
    EXPECT_EQ(D("-2.7").truncToInt(), -2);
    EXPECT_EQ(D("2.7").truncToInt(), 2);
    EXPECT_TRUE(D("-3").isWhole());
    EXPECT_FALSE(D("3.000001").isWhole());
    EXPECT_EQ(Decimal::fromCents(-25), D("-0.25"));
    EXPECT_EQ(Decimal::fromThousandths(1), D("0.001"));
}

TEST(DecimalText, SqlTextHasThreeDecimalsAndAPoint)
{
    // The third decimal is rounded, and a negative value that rounds to zero loses its minus sign:
    // -0.0004 is written as 0.000.
    const std::pair<const char*, const char*> cases[] = {
        {"1234.5", "1234.500"}, {"-0.25", "-0.250"},   {"0", "0.000"},
        {"-0.0004", "0.000"},   {"0.0005", "0.001"},   {"-0.0005", "-0.001"},
        {"1234567.8915", "1234567.892"},              {"-7", "-7.000"},
    };
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(D(value).toSqlText(), QString::fromUtf8(expected)) << value;
}

TEST(DecimalText, ToStringKeepsOnlySignificantDecimals)
{
    EXPECT_EQ(D("-12.05").toString(), u"-12.05");
    EXPECT_EQ(D("3").toString(), u"3");
    EXPECT_EQ(D("-0.000001").toString(), u"-0.000001");
    // The size of this value doesn't fit in a signed 64-bit integer, so writing it can't rely on
    // abs(), which throws for it.
    EXPECT_EQ(Decimal::fromRaw(INT64_MIN).toString(), u"-9223372036854.775808");
}

TEST(DecimalCompare, OrdersByValue)
{
    EXPECT_LT(D("-1"), D("-0.5"));
    EXPECT_LT(D("0.999999"), Decimal(1));
    EXPECT_GT(D("10"), D("9.99"));
    // Trailing zeros aren't part of the value, so 1.50 equals 1.5, while a difference of one
    // millionth is enough to make two values unequal.
    EXPECT_EQ(D("1.50"), D("1.5"));
    EXPECT_NE(D("1.5"), D("1.500001"));
}

} // namespace
