// The digits the typing pass counts in a column's numbers: plain ones of
// up to fifteen digits, and the ones beside them that need a closer look
// (more digits, a power of ten, a second symbol, blanks, another symbol).
#include "importer/DelimitedText.h"

#include <gtest/gtest.h>

using namespace korlib::importer;

namespace {

TEST(ImportNumberDigits, EveryFormOfANumberCountsItsDigits)
{
    struct Case {
        const char *text;
        char symbol;
        int precision, scale;
        bool floating, doubleKeeps;
    };
    const Case cases[] = {
        {"0", '.', 1, 0, false, true},
        {"000", '.', 1, 0, false, true},
        {"-0012.3400", '.', 6, 4, false, true},
        {"+7", '.', 1, 0, false, true},
        {" 42\t", '.', 2, 0, false, true},
        {".5", '.', 1, 1, false, true},
        {"5.", '.', 1, 0, false, true},
        {"", '.', 1, 0, false, true},
        {"-", '.', 1, 0, false, true},
        {"123456789012345", '.', 15, 0, false, true},
        {"1234567890.12345", '.', 15, 5, false, true},
        {"0000000000000001234567890.12345", '.', 15, 5, false, true},
        {"9007199254740993", '.', 16, 0, false, false},
        {"1234567890123456", '.', 16, 0, false, true},
        {"12345678901234567", '.', 17, 0, false, false},
        {"0.1234567890123456", '.', 16, 16, false, true},
        {"1.2.3", '.', 4, 3, false, true},
        {"1,5", ',', 2, 1, false, true},
        {"1.5", ',', 3, 0, false, true},
        {"1e5", '.', 1, 0, true, true},
        {"2.50E-3", '.', 2, 0, true, true},
        {"1 000", '.', 5, 0, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\" with '" + c.symbol + "'");
        const DecimalDigits digits = decimalDigitsOf(c.text, c.symbol);
        EXPECT_EQ(digits.precision, c.precision);
        EXPECT_EQ(digits.scale, c.scale);
        EXPECT_EQ(digits.floating, c.floating);
        EXPECT_EQ(digits.doubleKeeps, c.doubleKeeps);
    }
}

} // namespace
