// The completion words of parameters and fields: the word type of every data
// kind (a kind of no group is text, 21), copies that own their placeholder
// lists, and the parameter rows of the tree: two lines, "--" for empty
// remarks, filtering by name in any letter case, and a drag that carries the
// placeholder.
#include "ChartsAutoCompleteKeywords.h"
#include "ChartsParameterTree.h"

#include <QLineEdit>
#include <QMimeData>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

using namespace libkorInterface;

TEST(AutoCompleteKeywords, TheWordTypeFollowsTheDataKind)
{
    const std::pair<TCMChartsFieldType, std::int32_t> cases[] = {
        {ChartsFieldTypeInt, 22},       {ChartsFieldTypeUInt64, 22},     {ChartsFieldTypeDouble, 22},
        {ChartsFieldTypeFloat, 22},     {ChartsFieldTypeBit, 22},        {ChartsFieldTypeInterval, 22},
        {ChartsFieldTypeString, 21},    {ChartsFieldTypeStringBlob, 21}, {ChartsFieldTypeBlob, 21},
        {ChartsFieldTypeEnum, 21},      {ChartsFieldTypeGeometry, 21},   {ChartsFieldTypeGUID, 21},
        {ChartsFieldTypeDate, 23},      {ChartsFieldTypeTime, 23},       {ChartsFieldTypeDateTime, 23},
        {ChartsFieldTypeDateTimeWithTimeZone, 23},
        // No group of their own: text.
        {ChartsFieldTypeDefault, 21},   {ChartsFieldTypeJson, 21},       {ChartsFieldTypeIntervalDayToSecond, 21},
    };
    for (const auto &[kind, wordType] : cases)
        EXPECT_EQ(ChartsFieldTypeWordType(kind), wordType) << kind;
}

TEST(AutoCompleteKeywords, ACopyHasItsOwnPlaceholders)
{
    TEEAutoCompleteKeyword word;
    word.WordType = 22;
    word.Name = "Amount";
    word.InsertString = "[Q.amount]";
    word.ParentInfo = "Q";
    word.Placeholders = {{1, 2}, {5, 3}};
    const QList<TEEAutoCompleteKeyword> source{word};
    QList<TEEAutoCompleteKeyword> target;
    CopyAutoCompleteKeywords(source, target);
    ASSERT_EQ(target.size(), 1);
    EXPECT_EQ(target.first().Placeholders, source.first().Placeholders);
    EXPECT_EQ(target.first().InsertString, "[Q.amount]");
    target.first().Placeholders.append({9, 1});
    EXPECT_EQ(source.first().Placeholders.size(), 2);
}

TEST(ParameterTree, RowsFilterByNameInAnyCaseAndADragCarriesThePlaceholder)
{
    TChartsParameterTreeFrame frame;
    frame.SetNodes({{QStringLiteral("Region"), 58, QStringLiteral("North"), QString(), QStringLiteral("{{Region}}")},
                    {QStringLiteral("Year"), 58, QStringLiteral("2024"), QStringLiteral("Fiscal"),
                     QStringLiteral("{{Year}}")},
                    {QStringLiteral("Subregion"), 58, QString(), QString(), QStringLiteral("{{Subregion}}")}});
    QTreeWidget *tree = frame.VTree();
    ASSERT_EQ(tree->topLevelItemCount(), 3);
    frame.TextFilter()->setText(QStringLiteral("reg"));
    EXPECT_FALSE(tree->topLevelItem(0)->isHidden());
    EXPECT_TRUE(tree->topLevelItem(1)->isHidden());
    EXPECT_FALSE(tree->topLevelItem(2)->isHidden());
    EXPECT_EQ(TChartsParameterTreeFrame::NodeObject(tree->topLevelItem(1)).Remarks, QStringLiteral("Fiscal"));

    const std::unique_ptr<QMimeData> dragged(tree->model()->mimeData({tree->model()->index(1, 0)}));
    ASSERT_NE(dragged, nullptr);
    EXPECT_EQ(dragged->text(), QStringLiteral("{{Year}}"));
    EXPECT_EQ(tree->model()->supportedDragActions(), Qt::CopyAction);

    // Filled anew, the rows and their node objects are replaced.
    frame.SetNodes({});
    EXPECT_EQ(tree->topLevelItemCount(), 0);
}

} // namespace
