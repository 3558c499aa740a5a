// The chart members of the facade where the marshalling is the point,
// against stand-in entries: field kinds from chart field types, colours
// turned into the framework's byte order, nil names left out of field
// lists, nil against empty lists, and texts that do not come.
#include "LibkorTestSupport.h"

#include "StringListTarget.h"

#include <cstdint>
#include <string>
#include <vector>

using namespace libkorInterface;

namespace {

// Items that stand for the nil items a core library may put in a vector.
constexpr const char *NilMark = "<nil>";
decltype(kor::stringVectorItem) realChartsStringVectorItem = nullptr;
const char *stringItemWithNils(void *vector, std::int32_t index)
{
    const char *item = realChartsStringVectorItem(vector, index);
    return item && std::string(item) == NilMark ? nullptr : item;
}

void *strings(const std::vector<const char *> &items)
{
    void *vector = kor::stringVectorCreate();
    for (const char *item : items)
        kor::stringVectorAdd(vector, item);
    return vector;
}
void *integers(const std::vector<std::int32_t> &items)
{
    void *vector = kor::integerVectorCreate();
    for (std::int32_t item : items)
        kor::integerVectorAdd(vector, item);
    return vector;
}

void coreColours(void *, void *, std::uint32_t, void **colors)
{
    *colors = integers({0x336699, std::int32_t(0xFF000000u), 0x00FF0000, 0x000000FF, std::int32_t(0xAB123456u)});
}

void fieldsWithNilName(void *, void *, void *, void **names, void **types)
{
    *names = strings({"A.int", NilMark, "A.guid", "A.json"});
    *types = integers({ChartsFieldTypeInt, ChartsFieldTypeString, ChartsFieldTypeGUID, ChartsFieldTypeJson});
}

void sortFieldsWithNilSubInfo(void *, void *, void *, void **names, void **types, void **subInfos)
{
    *names = strings({"A.x", "A.y", "A.z"});
    *types = integers({ChartsFieldTypeDouble, ChartsFieldTypeDate, ChartsFieldTypeString});
    *subInfos = strings({"first", NilMark, "third"});
}

void noTypes(void *, void *, void *, void **types) { *types = nullptr; }
void emptyTypes(void *, void *, void *, void **types) { *types = kor::integerVectorCreate(); }
void emptyCodes(void *, void *, void *, std::int32_t, std::int32_t, void **codes)
{
    *codes = kor::integerVectorCreate();
}

void noText(void *, void *, void *, const char *, const char *, char **out) { *out = nullptr; }

ZBool refusedButWritten(void *, void *, std::uint32_t, std::uint32_t, const char *, char **formatted)
{
    *formatted = static_cast<char *>(std::malloc(4));
    std::memcpy(*formatted, "abc", 4);
    return 0;
}

std::vector<void *> freed;
void keepFreed(void *context, void *timeStructure) { freed = {context, timeStructure}; }

class ChartsFacadeTest : public LibkorFacadeTest {
protected:
    int a = 0, b = 0;
};

} // namespace

TEST(ChartsFieldTypeToDatasetFieldType, SameNamesOnePlaceOnAndDefaultForTheRest)
{
    const struct {
        qint32 chartsFieldType;
        TCMDatasetFieldType datasetFieldType;
    } cases[] = {{ChartsFieldTypeDefault, DatasetFieldTypeDefault}, {ChartsFieldTypeInt, DatasetFieldTypeInt},
                 {ChartsFieldTypeDouble, DatasetFieldTypeDouble},   {ChartsFieldTypeDate, DatasetFieldTypeDate},
                 {ChartsFieldTypeGUID, DatasetFieldTypeGUID},       {ChartsFieldTypeGeometry, DatasetFieldTypeDefault},
                 {ChartsFieldTypeJson, DatasetFieldTypeDefault},    {37, DatasetFieldTypeDefault},
                 {-1, DatasetFieldTypeDefault}};
    for (const auto &item : cases)
        EXPECT_EQ(TCCZelmora::ChartsFieldTypeToDatasetFieldType(item.chartsFieldType), item.datasetFieldType)
            << item.chartsFieldType;
    for (qint32 code = 0; code < qint32(TCMChartsFieldTypeCount); ++code)
        EXPECT_NE(TCCZelmora::ChartsFieldTypeToDatasetFieldType(code), DatasetFieldTypeBool) << code;
}

TEST_F(ChartsFacadeTest, ColourValuesComeInTheFrameworkByteOrder)
{
    EntrySwap swap(kor::chartsWorkspaceFormObtainColorSeriesValues, &coreColours);
    // Red 51, green 102, blue 153 comes back with red in the lowest byte; a
    // value with only its highest byte set comes back as 0.
    EXPECT_EQ(facade.chartsWorkspaceFormObtainColorSeriesValues(&a, 0),
              (QList<quint32>{0x996633, 0, 0x0000FF, 0xFF0000, 0x563412}));
}

TEST_F(ChartsFacadeTest, FieldListsLeaveNilNamesOutWithTheirCodes)
{
    realChartsStringVectorItem = kor::stringVectorItem;
    EntrySwap items(kor::stringVectorItem, &stringItemWithNils);
    EntrySwap swap(kor::chartsWorkspaceFormObtainAllFieldsFromDataSource, &fieldsWithNilName);
    const auto list = facade.chartsWorkspaceFormObtainAllFieldsFromDataSource(&a, &b);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->Count(), 3);
    const struct {
        const char *name;
        TCMDatasetFieldType kind;
    } expected[] = {
        {"A.int", DatasetFieldTypeInt}, {"A.guid", DatasetFieldTypeGUID}, {"A.json", DatasetFieldTypeDefault}};
    for (qsizetype i = 0; i < list->Count(); ++i) {
        EXPECT_EQ(list->Strings(i), QString::fromLatin1(expected[i].name));
        EXPECT_EQ(reinterpret_cast<std::intptr_t>(list->Objects(i)), std::intptr_t(expected[i].kind)) << i;
    }
}

TEST_F(ChartsFacadeTest, NilSubInformationShiftsTheSecondListAndReplacesWhatItHeld)
{
    realChartsStringVectorItem = kor::stringVectorItem;
    EntrySwap items(kor::stringVectorItem, &stringItemWithNils);
    EntrySwap swap(kor::chartsWorkspaceFormObtainAllFieldsForChartSorts, &sortFieldsWithNilSubInfo);
    auto subInfos = std::make_unique<QStringList>(QStringList{QStringLiteral("old")});
    const auto list = facade.chartsWorkspaceFormObtainAllFieldsForChartSorts(&a, &b, subInfos);
    ASSERT_EQ(list->Count(), 3);
    ASSERT_NE(subInfos, nullptr);
    EXPECT_EQ(*subInfos, (QStringList{QStringLiteral("first"), QStringLiteral("third")}));
}

TEST_F(ChartsFacadeTest, SupportedChartTypesAreNilOnlyWithoutAVector)
{
    {
        EntrySwap swap(kor::chartsWorkspaceFormObtainSupportChartTypes, &noTypes);
        EXPECT_EQ(facade.chartsWorkspaceFormObtainSupportChartTypes(&a, &b), nullptr);
    }
    EntrySwap swap(kor::chartsWorkspaceFormObtainSupportChartTypes, &emptyTypes);
    const auto types = facade.chartsWorkspaceFormObtainSupportChartTypes(&a, &b);
    ASSERT_NE(types, nullptr);
    EXPECT_TRUE(types->isEmpty());
}

TEST_F(ChartsFacadeTest, EnumerationListsAndMissingTextsComeBackEmpty)
{
    EntrySwap aggregates(kor::chartsWorkspaceFormObtainAvailableAggregateTypes, &emptyCodes);
    EXPECT_TRUE(facade.chartsWorkspaceFormObtainAvailableAggregateTypes(&a, &b, 0, 0).isEmpty());

    EntrySwap raw(kor::chartsWorkspaceFormConvertToRawData, &noText);
    EXPECT_EQ(facade.chartsWorkspaceFormConvertToRawData(&a, &b, QStringLiteral("A.x"), QStringLiteral("1,5")),
              QString());

    EntrySwap formatted(kor::chartsWorkspaceFormObtainFormattedRangeValueFromISODateTime, &refusedButWritten);
    QString shown = QStringLiteral("before");
    EXPECT_FALSE(facade.chartsWorkspaceFormObtainFormattedRangeValueFromISODateTime(
        &a, ChartsFieldTypeDate, ChartsAggregateTypeYear, QStringLiteral("x"), shown));
    EXPECT_EQ(shown, QStringLiteral("abc"));

    EntrySwap free(kor::chartsWorkspaceFormFreeSTChartsTimeStructure, &keepFreed);
    facade.chartsWorkspaceFormFreeSTChartsTimeStructure(&b);
    EXPECT_EQ(freed, (std::vector<void *>{facade.FCCHandle, &b}));
}
