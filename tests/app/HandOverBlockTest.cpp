/*
 * Pins down the byte layout that carries a parameter list between two program runs, and checks
 * that parsing undoes building. Each parameter is written as UTF-16 units, low byte first, with a
 * zero unit after it, and one more zero unit closes the block. Damaged blocks are given to the
 * parser alone.
 */
#include "HandOverBlock.h"

#include <gtest/gtest.h>

namespace {

// Splits each unit by hand, so the expected bytes do not depend on the machine's byte order.
QByteArray units(std::initializer_list<char16_t> list)
{
    QByteArray bytes;
    for (char16_t u : list) {
        bytes.append(char(u & 0xFF));
        bytes.append(char(u >> 8));
    }
    return bytes;
}

TEST(HandOverBlockTest, NoParameterIsTwoZeroUnits)
{
    // The closing unit alone would make two bytes; an empty list is padded to four.
    EXPECT_EQ(BuildHandOverBlock({}), QByteArray(4, '\0'));
    EXPECT_TRUE(ParseHandOverBlock(QByteArray(4, '\0')).isEmpty());
}

TEST(HandOverBlockTest, TwoShortParametersMakeSixUnits)
{
    const QByteArray block = BuildHandOverBlock({QStringLiteral("a"), QStringLiteral("bc")});
    // One letter, zero, two letters, zero and the closing zero make 6 units of 2 bytes.
    EXPECT_EQ(block.size(), 12);
    EXPECT_EQ(block, units({u'a', 0, u'b', u'c', 0, 0}));
}

struct RoundTrip {
    const char *what;
    QStringList parameters;
};

class HandOverRoundTrip : public ::testing::TestWithParam<RoundTrip> {};

TEST_P(HandOverRoundTrip, ReceiverSeesWhatWasSent)
{
    const QStringList &sent = GetParam().parameters;
    // An empty middle parameter gives a, 0, 0, b, 0, 0, so two zeros in a row cannot mark the end.
    EXPECT_EQ(ParseHandOverBlock(BuildHandOverBlock(sent)), sent);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HandOverRoundTrip,
    ::testing::Values(
        RoundTrip{"one file", {QStringLiteral("/home/u/sales.zbi")}},
        RoundTrip{"uri", {QStringLiteral("-uri"), QStringLiteral("zelmora://open?x=1")}},
        // An empty parameter in the middle must not cut the list short.
        RoundTrip{"empty in the middle", {QStringLiteral("a"), QString(), QStringLiteral("b")}},
        RoundTrip{"empty at the end", {QStringLiteral("a"), QString()}},
        RoundTrip{"non-BMP text", {QString::fromUtf8("\xF0\x9F\x93\x8A chart \xC3\xA9")}}));

TEST(HandOverBlockTest, DamagedBlocksGiveWhatTheyHold)
{
    // No closing zero unit, and an odd trailing byte.
    EXPECT_EQ(ParseHandOverBlock(units({u'a', 0, u'b'})), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_EQ(ParseHandOverBlock(units({u'a', 0, 0}) + QByteArray(1, 'x')), QStringList{QStringLiteral("a")});
    EXPECT_TRUE(ParseHandOverBlock(QByteArray()).isEmpty());
}

} // namespace
