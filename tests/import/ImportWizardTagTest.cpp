// The record tag of a JSON source chosen on the data-mapping page: the
// source offers the tags that hold records, and the target's fields and
// preview follow the one chosen; a typed tag is a tag of its own.
#include "ImportWizardTestSupport.h"

#include "ImportWizardFrame.h"

#include <QComboBox>
#include <QTableWidget>
#include <QTreeWidget>

#include <map>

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

namespace {

// cars.json's shape: a column of whole numbers whose first fraction comes
// long after the rows a preview shows is offered as REAL on the data-mapping
// page, and a column of whole numbers only as INTEGER.
TEST_F(ImportWizardFrameTest, AJsonColumnWithAFractionFarDownIsOfferedAsReal)
{
    QByteArray records = "[";
    for (int i = 1; i <= 250; ++i)
        records += (i > 1 ? "," : "") + QByteArray(R"({"id": )") + QByteArray::number(i) + R"(, "mpg": )" +
                   (i == 210 ? QByteArray("17.5") : QByteArray::number(10 + i % 20)) + "}";
    records += "]";
    addSource(writeSource(QStringLiteral("cars.json"), records));
    attach();
    next();
    ASSERT_EQ(frame->CurrentStep(), isDataMapping) << boxes.join('\n').toStdString();
    QTableWidget *grid = frame->ngFieldMapping2;
    ASSERT_TRUE(waitIdle());
    ASSERT_EQ(grid->rowCount(), 2);
    constexpr int Target = 2, Type = 3;
    std::map<QString, QString> types;
    for (int row = 0; row < grid->rowCount(); ++row)
        types[grid->item(row, Target)->text()] = grid->item(row, Type)->text();
    EXPECT_EQ(types[QStringLiteral("mpg")].toStdString(), "REAL");
    EXPECT_EQ(types[QStringLiteral("id")].toStdString(), "INTEGER");
}

} // namespace
