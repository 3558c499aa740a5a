// Two editors of a comparison side by side: scrolling and zoom follow from
// one to the other without echo, and a pair is always two editors at most.
#include "EEPairMemo.h"
#include "libolm.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QAbstractScrollArea>
#include <QHBoxLayout>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace {

class EEPairMemoTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        LoadLibolm();
        RegisterLibolmCallbacks();
    }
    static void TearDownTestSuite() { UnloadLibolm(); }

    void SetUp() override
    {
        ASSERT_EQ(LibolmLoadStatus(), 3);
        for (QWidget *side : {&leftHost, &rightHost, &thirdHost})
            side->resize(300, 200);
        left = make(&leftHost);
        right = make(&rightHost);
    }

    TEEPairMemo *make(QWidget *host)
    {
        auto *memo = new TEEPairMemo;
        memo->InitEditor(host);
        QByteArray text;
        for (int line = 0; line < 300; ++line)
            text += "SELECT " + QByteArray::number(line) + " FROM a_rather_long_table_name_for_scrolling\n";
        memo->SetText(text);
        return memo;
    }

    QWidget leftHost, rightHost, thirdHost;
    TEEPairMemo *left = nullptr;
    TEEPairMemo *right = nullptr;
};

TEST_F(EEPairMemoTest, ScrollingOneEditorScrollsItsPartnerAndTheCopyDoesNotEchoBack)
{
    left->SetPairMemo(right);
    left->SetFirstVisibleLine(120);
    left->SyncFirstVisibleLine();
    EXPECT_EQ(right->GetFirstVisibleLine(), 120);
    left->SetXOffset(40);
    left->SyncFirstVisibleLine();
    EXPECT_EQ(right->GetXOffset(), 40);

    // The partner, moved back by itself, is followed the other way round;
    // the copy into the left editor does not bounce back to the right one.
    right->SetFirstVisibleLine(10);
    right->SyncFirstVisibleLine();
    QApplication::processEvents();
    EXPECT_EQ(left->GetFirstVisibleLine(), 10);
    EXPECT_EQ(right->GetFirstVisibleLine(), 10);
}

TEST_F(EEPairMemoTest, MovingAScrollBarScrollsThePartner)
{
    left->SetPairMemo(right);
    auto *area = qobject_cast<QAbstractScrollArea *>(left->EditingWindow());
    ASSERT_NE(area, nullptr);
    area->verticalScrollBar()->setValue(75); // as dragging the thumb does
    EXPECT_EQ(left->GetFirstVisibleLine(), 75);
    EXPECT_EQ(right->GetFirstVisibleLine(), 75);
}

TEST_F(EEPairMemoTest, ZoomFollowsThePartner)
{
    left->SetPairMemo(right);
    left->ZoomIn();
    left->ZoomIn();
    EXPECT_EQ(left->GetZoom(), 2);
    EXPECT_EQ(right->GetZoom(), 2);
}

TEST_F(EEPairMemoTest, APairIsTwoEditorsAtMost)
{
    TEEPairMemo *third = make(&thirdHost);
    left->SetPairMemo(right);
    ASSERT_EQ(right->PairMemo(), left);
    third->SetPairMemo(right);
    EXPECT_EQ(left->PairMemo(), nullptr);
    EXPECT_EQ(right->PairMemo(), third);
    EXPECT_EQ(third->PairMemo(), right);

    // An editor paired with itself is unpaired, and so is its old partner.
    third->SetPairMemo(third);
    EXPECT_EQ(third->PairMemo(), nullptr);
    EXPECT_EQ(right->PairMemo(), nullptr);

    // An editor that goes leaves its partner unpaired and working.
    left->SetPairMemo(right);
    delete left;
    left = nullptr;
    EXPECT_EQ(right->PairMemo(), nullptr);
    right->SetFirstVisibleLine(5);
    EXPECT_EQ(right->GetFirstVisibleLine(), 5);
}

TEST_F(EEPairMemoTest, TheEditorThatStartsAComparisonLeadsIt)
{
    left->SetPairMemo(right);
    right->CompareText(left);
    EXPECT_TRUE(right->IsCompareLead());
    EXPECT_FALSE(left->IsCompareLead());
    EXPECT_TRUE(left->TextComparatorIsActive());
    right->DisableCompareText(left);
    EXPECT_FALSE(right->IsCompareLead());
    EXPECT_FALSE(left->TextComparatorIsActive());
}

} // namespace

namespace {

// The blank screen lines under a document line that align the comparison.
qint64 paddingUnder(TEEMemo *memo, qint64 line)
{
    constexpr std::uint32_t SciAnnotationGetLines = 2546;
    return olm::eeSendMessage(memo->ScintillaHandle(), SciAnnotationGetLines, std::uint64_t(line), 0);
}

TEST_F(EEPairMemoTest, TheShorterSideOfEachChangeIsPaddedSoThatTheRestLinesUp)
{
    left->SetText("same\nold\nend\n");
    right->SetText("same\nnew 1\nnew 2\nnew 3\nend\n");
    left->SetPairMemo(right);
    left->CompareText(right);
    // One line against three: two blank lines under "old".
    EXPECT_EQ(paddingUnder(left, 1), 2);
    EXPECT_EQ(paddingUnder(right, 3), 0);
    EXPECT_EQ(paddingUnder(left, 0), 0);

    left->DisableCompareText(right);
    EXPECT_EQ(paddingUnder(left, 1), 0);
}

} // namespace

namespace {

constexpr std::uint32_t SciIndicGetFore = 2083;
constexpr std::uint32_t SciIndicatorValueAt = 2507;
constexpr int ChangedCharacters = 7;

// The positions of a text that the comparison marks as changed characters.
QList<qint64> markedCharacters(TEEMemo *memo)
{
    QList<qint64> marked;
    for (qint64 at = 0; at < memo->TextLength(); ++at)
        if (olm::eeSendMessage(memo->ScintillaHandle(), SciIndicatorValueAt, ChangedCharacters, std::uint64_t(at)))
            marked << at;
    return marked;
}

TColor changedCharacterColour(TEEMemo *memo)
{
    return TColor(olm::eeSendMessage(memo->ScintillaHandle(), SciIndicGetFore, ChangedCharacters, 0));
}

TEST_F(EEPairMemoTest, OnlyTheCharactersThatDifferAreMarkedInTheColoursOfTheirSideAndTheme)
{
    left->SetText("same\nSELECT a FROM t\nend\n");
    right->SetText("same\nSELECT bc FROM t\nend\n");
    void *colours = left->CompareTextColorInfo();
    olm::eeSetCompareColor(colours, "srcChar", 0x11, 0x22, 0x33);
    olm::eeSetCompareColor(colours, "trgChar", 0x44, 0x55, 0x66);
    olm::eeSetCompareColor(colours, "trgCharDark", 0x07, 0x08, 0x09);
    left->SetPairMemo(right);
    left->CompareText(right);
    // "same\n" is 5 bytes; the change is at column 7 of the second line.
    EXPECT_EQ(markedCharacters(left), QList<qint64>{12});
    EXPECT_EQ(markedCharacters(right), (QList<qint64>{12, 13}));
    EXPECT_EQ(changedCharacterColour(left), TColor(0x332211));
    EXPECT_EQ(changedCharacterColour(right), TColor(0x665544));

    // On a dark editor the dark form of the colour is used.
    right->SetBackgroundColor(TColor(0x202020));
    left->CompareText(right);
    EXPECT_EQ(changedCharacterColour(right), TColor(0x090807));
    EXPECT_EQ(changedCharacterColour(left), TColor(0x332211));
}

TEST_F(EEPairMemoTest, ThePaddingFollowsTheWordWrapOfTheLongerSide)
{
    QByteArray longLine;
    for (int word = 0; word < 40; ++word)
        longLine += "word" + QByteArray::number(word) + " ";
    left->SetText("same\nshort\nend\n");
    right->SetText("same\n" + longLine + "\nend\n");
    right->SetWordWrap(true);
    left->SetWordWrap(true);
    leftHost.show();
    rightHost.show();
    // The lines wrap once the editors are laid out.
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 300)
        QApplication::processEvents();
    left->SetPairMemo(right);
    left->CompareText(right);
    constexpr std::uint32_t SciWrapCount = 2235;
    const qint64 wrapped = olm::eeSendMessage(right->ScintillaHandle(), SciWrapCount, 1, 0);
    ASSERT_GT(wrapped, 1);
    EXPECT_EQ(paddingUnder(left, 1), wrapped - 1);
    EXPECT_EQ(paddingUnder(right, 1), 0);
}

} // namespace
