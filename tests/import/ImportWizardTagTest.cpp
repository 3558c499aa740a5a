// The record tag of a JSON source chosen on the data-mapping page: the
// source offers the tags that hold records, and the target's fields and
// preview follow the one chosen; a typed tag is a tag of its own.
#include "ImportWizardTestSupport.h"

#include "ImportWizardFrame.h"

#include <QComboBox>
#include <QTableWidget>
#include <QTreeWidget>

namespace {

using namespace importtest;
using namespace importwizardtest;

TEST_F(ImportWizardFrameTest, TheChosenRecordTagGivesTheTargetItsRows)
{
    addSource(writeSource(QStringLiteral("shop.json"),
                          R"({"orders": [{"id": 1, "lines": [{"sku": "A"}, {"sku": "B"}]},
                              {"id": 2, "lines": [{"sku": "C"}]}], "staff": [{"name": "Ann"}]})"));
    attach();
    next();
    ASSERT_EQ(frame->CurrentStep(), isDataMapping) << boxes.join('\n').toStdString();
    QTreeWidgetItem *sourceNode = frame->vtObjects->topLevelItem(0);
    frame->vtObjects->setCurrentItem(sourceNode);
    ASSERT_TRUE(waitIdle());
    QComboBox *tags = frame->cbFormatTagIdentifier;
    ASSERT_TRUE(tags->isVisibleTo(frame));
    ASSERT_EQ(tags->count(), 3);
    EXPECT_EQ(tags->currentText(), QStringLiteral("$.orders"));
    EXPECT_EQ(frame->cbFormatEncoding->currentData().toLongLong(), 65001) << "the import's encoding, not the list's first";

    const int lines = tags->findText(QStringLiteral("$.orders[].lines"));
    ASSERT_GE(lines, 0);
    tags->setCurrentIndex(lines);
    frame->cbFormatTagIdentifierChange();
    frame->vtObjects->setCurrentItem(sourceNode->child(0));
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(settingPreviewRows(), (Rows{{"A"}, {"B"}, {"C"}})) << boxes.join('\n').toStdString();
    ASSERT_EQ(frame->ngFieldMapping2->rowCount(), 1);

    // A tag typed that is not offered has no parent and level 0.
    frame->vtObjects->setCurrentItem(sourceNode);
    ASSERT_TRUE(waitIdle());
    tags->setEditText(QStringLiteral("$.custom"));
    frame->cbFormatTagIdentifierChange();
    void *chosen = readObject(import, ImportProp::JsonTagIdentifierObj);
    EXPECT_EQ(readString(chosen, JsonTagProp::Tag), "$.custom");
    EXPECT_EQ(readString(chosen, JsonTagProp::Text), "");
    EXPECT_EQ(readUInt(chosen, JsonTagProp::Third), 0u);
    EXPECT_EQ(readInt(chosen, JsonTagProp::Fourth), 1);
}

} // namespace
