// Two editors of a comparison side by side: scrolling and zoom follow from
// one to the other without echo, and a pair is always two editors at most.
#include "EEPairMemo.h"
#include "libolm.h"

#include <QApplication>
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
