// The wrappers of a charts workspace's objects: which class wraps each core
// type, display names and type texts, time and remark texts, joined
// relation lists, chart-type lookups, parameter texts, the order of the
// information lines and the chart field lists.
#include "CMChartsChart.h"
#include "CMChartsDashboard.h"
#include "CMChartsDataSource.h"
#include "CMChartsObject.h"
#include "CMChartsParameter.h"
#include "ModelTestSupport.h"
#include "StringListTarget.h"
#include "ZelmoraRoutines_Charts.h"

#include <QDateTime>

namespace {

using namespace modeltest;

// Every property a test reads, under the numbers the wrappers use.
const KorFixtureProperty DataSourceProperties[] = {
    {0, KorPropertyText},      {1, KorPropertyInt64},    {2, KorPropertyInt64},    {6, KorPropertyBool},
    {14, KorPropertyTextList}, {15, KorPropertyTextList}, {16, KorPropertyText},    {17, KorPropertyHandle},
};
// Property 5 and 6 are object lists, 7 is the chart type, 8 and 9 are the creation and
// modification times and 15 the remarks. The numbers belong to the kind: a data source has its
// remarks under 16, so the two kinds cannot share a table.
const KorFixtureProperty ChartProperties[] = {
    {0, KorPropertyText},        {5, KorPropertyObjectList}, {6, KorPropertyObjectList}, {7, KorPropertyInt32},
    {8, KorPropertyInt64},       {9, KorPropertyInt64},      {15, KorPropertyText},      {16, KorPropertyTextList},
    {17, KorPropertyTextList},
};
// The tests use 0 for the name, 2 for the data type, 5 for the kind of allowed values and 9 for
// the remarks.
const KorFixtureProperty ParameterProperties[] = {
    {0, KorPropertyText},  {1, KorPropertyInt32}, {2, KorPropertyInt32}, {3, KorPropertyText},
    {4, KorPropertyText},  {5, KorPropertyInt32}, {9, KorPropertyText},
};
// An object of an unknown type has just its name under 0 and the text of its type under 1.
const KorFixtureProperty UnknownProperties[] = {{0, KorPropertyText}, {1, KorPropertyText}};
const KorFixtureProperty FieldProperties[] = {{0, KorPropertyText}};
// The chart's general information: its creation time and remarks.
const KorFixtureInfoRow ChartInfoRows[] = {{"Created", 8, -1, 2}, {"Remarks", 15, -1, 2}};

// Gives the tests a common path: write raw values to the core object, wrap its handle, fetch, then
// compare the wrapper's cached members. Those members show what the last fetch brought, so a value
// written after Fetch is not seen until the next one.
class ChartsObjectTest : public ModelTest {
protected:
    void SetUp() override
    {
        // An override replaces the base version, so it has to be called here, and it runs first
        // because the kinds are then defined on the base class's fixtures.
        ModelTest::SetUp();
        Fixtures().defineKind(ChartsDataSource, DataSourceProperties, std::size(DataSourceProperties), nullptr, 0);
        // The chart is the only kind given information rows. Without them the test of the
        // information lines would find no general lines after the state lines.
        Fixtures().defineKind(ChartsChart, ChartProperties, std::size(ChartProperties), ChartInfoRows,
                              std::size(ChartInfoRows));
        Fixtures().defineKind(ChartsParameter, ParameterProperties, std::size(ParameterProperties), nullptr, 0);
        Fixtures().defineKind(ChartsUnknownObject, UnknownProperties, std::size(UnknownProperties), nullptr, 0);
        // The dashboard borrows the data source's table. That is enough because the tests only
        // check which class wraps a dashboard and read none of its values.
        Fixtures().defineKind(ChartsDashboard, DataSourceProperties, std::size(DataSourceProperties), nullptr, 0);
        Fixtures().defineKind(ChartsChartField, FieldProperties, std::size(FieldProperties), nullptr, 0);
    }

    // Gets the wrapper for the handle and checks its class with a dynamic cast, which gives null
    // for any other class. EXPECT is used because ASSERT works only in functions that return void,
    // so after a failure the null still goes back to the caller. Callers do not delete the
    // wrapper.
    template <class T> T *Wrap(void *handle)
    {
        auto *wrapper = dynamic_cast<T *>(ObtainCMBaseByHandle(handle, true));
        EXPECT_NE(wrapper, nullptr);
        return wrapper;
    }
    // Fills the cached members from the core object. Call it after the values are written and
    // before a cached member is compared.
    void Fetch(TCMObject *object) { RefetchObjectProperties(object); }

    void WriteInt64(void *handle, qint32 property, qint64 value)
    {
        Direct(handle, [&](void *a) { kor::objectWriteInt64(a, property, value, -1); });
    }
    void WriteInt(void *handle, qint32 property, qint32 value)
    {
        Direct(handle, [&](void *a) { kor::objectWriteInt(a, property, value, -1); });
    }
    void WriteBool(void *handle, qint32 property, bool value)
    {
        Direct(handle, [&](void *a) { kor::objectWriteBool(a, property, value, -1); });
    }
    // Inserts the texts at 0, 1, 2 and so on, which keeps the order of the arguments. Each call
    // starts at 0 again, so it is meant for a list that is still empty.
    void AddTexts(void *handle, qint32 property, std::initializer_list<const char *> texts)
    {
        Direct(handle, [&](void *a) {
            qint32 i = 0;
            for (const char *text : texts)
                kor::objectInsertString(a, property, text, i++);
        });
    }
    // Copies the lines into a QStringList so that a test can compare content and order in one
    // step. A line has the form label=value.
    static QStringList Lines(const StringObjectList &list)
    {
        QStringList lines;
        for (qsizetype i = 0; i < list.Count(); ++i)
            lines << list.Strings(i);
        return lines;
    }
};

TEST_F(ChartsObjectTest, EachCoreTypeGetsItsWrapperClass)
{
    // The table holds pointers because a type_info cannot be copied.
    const std::pair<TCMObjectType, const std::type_info *> cases[] = {
        {ChartsChart, &typeid(TCMChartsChart)},
        {ChartsDashboardChart, &typeid(TCMChartsDashboardChart)},
        {ChartsDashboard, &typeid(TCMChartsDashboard)},
        {ChartsDataSource, &typeid(TCMChartsDataSource)},
        {ChartsUnknownObject, &typeid(TCMChartsUnknownObject)},
        {ChartsParameter, &typeid(TCMChartsParameter)},
    };
    for (const auto &[type, cls] : cases) {
        TCMBase *wrapper = ObtainCMBaseByHandle(NewRoot(type), true);
        // This has to stop the test, since typeid on a dereferenced null pointer throws.
        ASSERT_NE(wrapper, nullptr) << type;
        // Compares the exact class. A dynamic cast would also accept a class derived from the
        // expected one.
        EXPECT_EQ(typeid(*wrapper), *cls) << type;
    }
    // A workspace form is a known type without a wrapper class, and the class lookup reports that
    // with null.
    EXPECT_EQ(ObtainCMClassOfObjectType(ChartsWorkspaceForm), nullptr);
}

TEST_F(ChartsObjectTest, ADataSourceShowsWhetherItIsArchiveOrLive)
{
    const struct {
        bool archive;
        const char *displayName, *typeText;
    } cases[] = {{true, "Sales (Archive)", "Data Source (Archive)"}, {false, "Sales (Live)", "Data Source (Live)"}};
    for (const auto &c : cases) {
        void *handle = NewRoot(ChartsDataSource);
        DirectText(handle, 0, "Sales");
        WriteBool(handle, 6, c.archive);
        auto *source = Wrap<TCMChartsDataSource>(handle);
        Fetch(source);
        // The plain name stays without a suffix; only the display name and the type text say
        // Archive or Live, both chosen by property 6.
        EXPECT_EQ(source->FName_Cache, QStringLiteral("Sales"));
        EXPECT_EQ(source->FDisplayName_Cache, QString::fromUtf8(c.displayName));
        EXPECT_EQ(source->ObjectTypeString(), QString::fromUtf8(c.typeText));
    }
}

TEST_F(ChartsObjectTest, RelationListsAreJoinedWithACommaAndABlank)
{
    void *used = NewRoot(ChartsDataSource);
    // Property 15 feeds the used-by text. The other relation text must stay empty for the same
    // object, which shows that the two are not read from one list.
    AddTexts(used, 15, {"A", "B"});
    void *alone = NewRoot(ChartsDataSource);
    auto *usedSource = Wrap<TCMChartsDataSource>(used);
    auto *aloneSource = Wrap<TCMChartsDataSource>(alone);
    Fetch(usedSource);
    Fetch(aloneSource);
    EXPECT_EQ(usedSource->FUsedByObjects_Cache, QStringLiteral("A, B"));
    EXPECT_EQ(usedSource->FUsingObjects_Cache, QString());
    // An empty list gives an empty text, with no separator left over.
    EXPECT_EQ(aloneSource->FUsedByObjects_Cache, QString());
    // Fetching again does not append to the texts of the first fetch.
    Fetch(usedSource);
    EXPECT_EQ(usedSource->FUsedByObjects_Cache, QStringLiteral("A, B"));
}

TEST_F(ChartsObjectTest, TimesAreLocalTextsAndZeroIsEmpty)
{
    // The moment is fixed in UTC and the expected text is converted to local time, so the test
    // holds in every time zone. On a machine one hour ahead of UTC, 05:06:07 is expected as
    // 06:06:07.
    const qint64 created = QDateTime(QDate(2024, 3, 4), QTime(5, 6, 7), Qt::UTC).toSecsSinceEpoch();
    const QString createdText =
        QDateTime::fromSecsSinceEpoch(created, Qt::UTC).toLocalTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    void *chartHandle = NewRoot(ChartsChart);
    // Each object gets only one of its two times: the chart its creation time under 8, the data
    // source its modification time under 2. Swapped numbers would put the text in the wrong
    // member, and the time left unset must give an empty text, not a date in 1970.
    WriteInt64(chartHandle, 8, created);
    void *sourceHandle = NewRoot(ChartsDataSource);
    WriteInt64(sourceHandle, 2, created);
    auto *chart = Wrap<TCMChartsChart>(chartHandle);
    auto *source = Wrap<TCMChartsDataSource>(sourceHandle);
    Fetch(chart);
    Fetch(source);
    EXPECT_EQ(chart->FCreateTime_Cache, createdText);
    EXPECT_EQ(chart->FModifyTime_Cache, QString());
    EXPECT_EQ(source->FCreateTime_Cache, QString());
    EXPECT_EQ(source->FModifyTime_Cache, createdText);
}

TEST_F(ChartsObjectTest, RemarksGetCrLfExceptAParameters)
{
    void *sourceHandle = NewRoot(ChartsDataSource);
    // The text holds all three kinds of line end. A lone line feed and a lone carriage return each
    // become a pair, and the existing pair stays one pair and does not grow a second carriage
    // return.
    DirectText(sourceHandle, 16, "one\ntwo\r\nthree\rfour");
    void *parameterHandle = NewRoot(ChartsParameter);
    DirectText(parameterHandle, 9, "one\ntwo");
    auto *source = Wrap<TCMChartsDataSource>(sourceHandle);
    auto *parameter = Wrap<TCMChartsParameter>(parameterHandle);
    Fetch(source);
    Fetch(parameter);
    EXPECT_EQ(source->FRemarks_Cache, QStringLiteral("one\r\ntwo\r\nthree\r\nfour"));
    // A parameter keeps its remarks as stored, so the single line feed is still there after the
    // fetch.
    EXPECT_EQ(parameter->Remarks_Cache(), QStringLiteral("one\ntwo"));
}

TEST(ChartTypeLookups, NamesAndPicturesOfEveryCode)
{
    // Names and pictures treat a code outside 0 to 22 differently: the name is empty, but the
    // picture falls back to the vertical bar chart. The picture for -1 or 23 is therefore the same
    // as for 0, and only the empty name tells them apart. The rows at -1, 0, 22 and 23 check both
    // ends of the range.
    const struct {
        qint32 code;
        const char *name, *image;
    } cases[] = {
        {-1, "", "CHARTS_BAR_VERTICAL_64"},          {0, "Vertical Bar Chart", "CHARTS_BAR_VERTICAL_64"},
        {3, "Horizontal Stacked Bar Chart", "CHARTS_BAR_HORIZONTAL_STACKED_64"},
        {8, "Stacked Bar and Line Chart", "CHARTS_LINEBAR_STACKED_64"},
        {14, "Heatmap", "CHARTS_HEATMAP_64"},        {20, "Table", "CHARTS_TABLE_64"},
        {21, "Pivot Table", "CHARTS_PIVOTTABLE_64"}, {22, "Control", "CHARTS_CONTROL_64"},
        {23, "", "CHARTS_BAR_VERTICAL_64"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(ObtainChartTypeDisplayName(c.code), QString::fromUtf8(c.name)) << c.code;
        EXPECT_EQ(ObtainChartTypeImage64Str(c.code), QString::fromUtf8(c.image)) << c.code;
    }
}

TEST_F(ChartsObjectTest, AChartsTypeTextFollowsItsChartType)
{
    const std::pair<qint32, const char *> cases[] = {{11, "Pie Chart"}, {23, ""}, {-5, ""}};
    for (const auto &[code, text] : cases) {
        void *handle = NewRoot(ChartsChart);
        WriteInt(handle, 7, code);
        auto *chart = Wrap<TCMChartsChart>(handle);
        Fetch(chart);
        // The cache keeps the code as read, even -5 or 23. Only the text made from it is empty, so
        // the lookup has to cope with codes out of range.
        EXPECT_EQ(chart->FChartType_Cache, code);
        EXPECT_EQ(chart->ObjectTypeString(), QString::fromUtf8(text)) << code;
    }
}

TEST(ChartsParameterTexts, OnlyFiveFieldTypesHaveADataTypeText)
{
    // Related types are not treated alike: Double gives "Number" while Int gives nothing, and Time
    // has a text while the time with a time zone has none. A type without a text gives an empty
    // one, not the text of its nearest relative.
    const std::pair<TCMChartsFieldType, const char *> cases[] = {
        {ChartsFieldTypeDouble, "Number"}, {ChartsFieldTypeString, "String"}, {ChartsFieldTypeDate, "Date"},
        {ChartsFieldTypeTime, "Time"},     {ChartsFieldTypeDateTime, "Date Time"}, {ChartsFieldTypeInt, ""},
        {ChartsFieldTypeDefault, ""},      {ChartsFieldTypeTimeWithTimeZone, ""},   {ChartsFieldTypeJson, ""},
    };
    for (const auto &[type, text] : cases)
        EXPECT_EQ(ChartsParameterDataTypeText(type), QString::fromUtf8(text)) << type;
    EXPECT_EQ(ChartsParameterAllowedValueTypeText(ChartsParameterAllowedValueTypeRange), QStringLiteral("Range"));
    // The cast makes a value outside the enumeration, which must also end in an empty text.
    EXPECT_EQ(ChartsParameterAllowedValueTypeText(TCMChartsParameterAllowedValueType(7)), QString());
}

TEST_F(ChartsObjectTest, AParameterFormatsItsTypeKeysAsTexts)
{
    void *handle = NewRoot(ChartsParameter);
    DirectText(handle, 0, "Region");
    WriteInt(handle, 2, ChartsFieldTypeDate);
    WriteInt(handle, 5, ChartsParameterAllowedValueTypeList);
    auto *parameter = Wrap<TCMChartsParameter>(handle);
    Fetch(parameter);
    void *field = nullptr;
    QString text;
    // The lookup sets the pointer to the value kept under the key, and the formatter then reads
    // that value by the same key. Both calls must name the same key, because the pointer carries
    // no type. The pointer is looked up again for key 5 below.
    ASSERT_TRUE(parameter->FindObjectInfoField(2, field));
    EXPECT_TRUE(parameter->formatToStringHandle(2, field, text));
    EXPECT_EQ(text, QStringLiteral("Date"));
    ASSERT_TRUE(parameter->FindObjectInfoField(5, field));
    EXPECT_TRUE(parameter->formatToStringHandle(5, field, text));
    EXPECT_EQ(text, QStringLiteral("List"));
    // Key 4 is a plain text property. The formatter has no special text for it and says so by
    // returning false.
    EXPECT_FALSE(parameter->formatToStringHandle(4, &text, text));
    EXPECT_EQ(parameter->ObjectTypeString(), QStringLiteral("Parameter"));
    EXPECT_EQ(parameter->ImageIndex(), 368);
    EXPECT_EQ(parameter->Image64Str(), QStringLiteral("PARAMETERS_64"));
}

TEST_F(ChartsObjectTest, StateLinesComeBeforeTheGeneralLines)
{
    void *handle = NewRoot(ChartsChart);
    DirectText(handle, 15, "note");
    auto *chart = Wrap<TCMChartsChart>(handle);
    Fetch(chart);
    // These three members are set by hand after the fetch, since the test writes nothing to the
    // core object that they could come from.
    chart->FPending_Cache = QStringLiteral("Apply first");
    chart->FCompatibleState_Cache = JsonForwardCompatibleStatePartiallyIncompatible;
    chart->FIncompatibleError_Cache = QStringLiteral("Newer version");
    StringObjectList info;
    chart->getObjectInfo(info);
    // State lines carry a number as label and come first: 371 for the pending text, then 229 for a
    // partly incompatible chart. The general lines follow in the order of ChartInfoRows. The
    // creation time was not written, so its empty value shows as "--".
    EXPECT_EQ(Lines(info), (QStringList{QStringLiteral("371=Apply first"), QStringLiteral("229=Newer version"),
                                        QStringLiteral("Created=--"), QStringLiteral("Remarks=note")}));

    // With the pending text gone and an error set, the list starts with 167. The incompatibility
    // text is unchanged, but the fully incompatible state moves it from label 229 to 496.
    chart->FPending_Cache.clear();
    chart->FError_Cache = QStringLiteral("Broken");
    chart->FCompatibleState_Cache = JsonForwardCompatibleStateFullyIncompatible;
    StringObjectList second;
    chart->getObjectInfo(second);
    // Only the first two lines are compared; the general lines were checked above.
    EXPECT_EQ(Lines(second).mid(0, 2), (QStringList{QStringLiteral("167=Broken"), QStringLiteral("496=Newer version")}));
}

TEST_F(ChartsObjectTest, AnUnknownObjectAlwaysShowsTheIncompatibleLine)
{
    void *handle = NewRoot(ChartsUnknownObject);
    DirectText(handle, 0, "Map 1");
    // Property 1 is the text of the type itself. The wrapper has no type name of its own to show,
    // so ObjectTypeString returns this text.
    DirectText(handle, 1, "Map");
    auto *unknown = Wrap<TCMChartsUnknownObject>(handle);
    Fetch(unknown);
    EXPECT_EQ(unknown->FDisplayName_Cache, QStringLiteral("Map 1"));
    EXPECT_EQ(unknown->ObjectTypeString(), QStringLiteral("Map"));
    StringObjectList info;
    unknown->getObjectInfo(info);
    // No state and no error text were set, yet the 496 line is there, with "--" for its missing
    // text. It is the only line because this kind is defined without information rows.
    EXPECT_EQ(Lines(info), QStringList{QStringLiteral("496=--")});
}

TEST_F(ChartsObjectTest, ChartFieldListsGrowShrinkAndEmpty)
{
    auto *chart = Wrap<TCMChartsChart>(NewRoot(ChartsChart));
    // The calls below change the chart's lists in the core object, so the bracket must allow
    // writing and stay open until the last count is read. No fetch is needed, as counts and
    // entries follow each change at once.
    TCMAccessBracket bracket(*chart, TCMAccessBracket::ReadWrite);
    void *first = chart->addDimension(0);
    void *second = chart->addDimension(1);
    chart->addMeasure(0);
    ASSERT_NE(first, nullptr);
    // A new entry is an object of the chart field kind, which is why SetUp defines that kind
    // although no test makes a root of it.
    EXPECT_EQ(ObtainObjectTypeOfHandle(first), ChartsChartField);
    EXPECT_EQ(chart->DimensionsCount(), 2);
    EXPECT_EQ(chart->MeasuresCount(), 1);
    // The list goes from first, second to second, first. Removing index 0 then takes away second,
    // so first must be the one left; without the move it would have been removed instead.
    chart->reorderDimension(1, 0);
    EXPECT_EQ(chart->Dimensions(0), second);
    chart->removeDimensionAtIndex(0);
    EXPECT_EQ(chart->DimensionsCount(), 1);
    EXPECT_EQ(chart->Dimensions(0), first);
    // Dimensions and measures are separate lists, and each needs its own call to be emptied.
    chart->removeAllDimensions();
    chart->removeAllMeasures();
    EXPECT_EQ(chart->DimensionsCount(), 0);
    EXPECT_EQ(chart->MeasuresCount(), 0);
}

} // namespace

// The icons and names the designers and the object list share: three icons
// per chart type by display status (type 4's are not consecutive), none
// outside 0..22, field kinds by group, and a parameter's fixed icon.
TEST_F(ChartsObjectTest, DisplayLookupsFollowTheTables)
{
    // Pie charts, type 11, run in order: status 0 gives 88 and status 2 gives 90. Type 4 jumps
    // from 78 to 85 and 86, so an icon cannot be worked out as first icon plus status for every
    // type. Status 5 lies outside the three known ones, yet type 9 still gets an icon, while a
    // type out of range gives -1.
    const struct {
        qint32 type, status, icon;
    } charts[] = {{11, 2, 90}, {11, 0, 88}, {4, 0, 78}, {4, 1, 85}, {4, 2, 86}, {0, 1, 56},
                  {22, 2, 64}, {9, 5, 113}, {23, 0, -1}, {-1, 0, -1}};
    for (const auto &c : charts)
        EXPECT_EQ(ObtainChartTypeImageIndex(c.type, c.status), c.icon) << c.type << " " << c.status;
    EXPECT_EQ(ObtainChartTypeDisplayName(23), QString());
    EXPECT_EQ(ObtainChartTypeDisplayName(-1), QString());
    EXPECT_EQ(ObtainChartTypeDisplayName(11), QStringLiteral("Pie Chart"));

    // Several types share a picture: a day-to-second interval shows as a number like Double, and
    // Json and the default type show as text like String.
    const std::pair<quint32, qint32> fields[] = {
        {ChartsFieldTypeJson, 155},        {ChartsFieldTypeIntervalDayToSecond, 153}, {ChartsFieldTypeDouble, 153},
        {ChartsFieldTypeDateTime, 151},    {ChartsFieldTypeString, 155},              {ChartsFieldTypeDefault, 155},
    };
    for (const auto &[kind, icon] : fields)
        EXPECT_EQ(ObtainChartsFieldTypeImageIndex(kind), icon) << kind;

    EXPECT_EQ(ObtainChartsObjectImageIndex(NewRoot(ChartsParameter), nullptr), 368);
    EXPECT_EQ(ObtainChartsObjectImageIndex(NewRoot(ChartsUnknownObject), nullptr), 496);
    // A null handle gives -1, the same answer as for a chart type without an icon.
    EXPECT_EQ(ObtainChartsObjectImageIndex(nullptr, nullptr), -1);
}

// A field of a collection's data structure shows by its value type where
// that says more than its field type: a Boolean is text in a data source,
// yet it shows as the Boolean (bit) fields of the other systems, not as text.
TEST(DataStructureFieldPictures, ABooleanShowsAsTheOtherSystemsBooleansDo)
{
    // The expected pictures are looked up, not written as numbers. The test thus checks which
    // types look alike and still holds if the icon numbers change.
    const qint32 text = ObtainChartsFieldTypeImageIndex(ChartsFieldTypeString);
    const qint32 otherSystemsBoolean = ObtainChartsFieldTypeImageIndex(ChartsFieldTypeBit);
    // If both pictures were the same, the Boolean row below could not tell a right answer from a
    // wrong one, so the test stops here.
    ASSERT_NE(otherSystemsBoolean, text);
    // The first three rows share one field type, so only the value type can make a difference:
    // Bool changes the picture, String and OID leave it as text. In the last three rows both types
    // agree and the picture is that of the field type.
    const struct {
        quint32 valueType, fieldType;
        qint32 icon;
    } fields[] = {
        {DatasetValueTypeBool, ChartsFieldTypeString, otherSystemsBoolean},
        {DatasetValueTypeString, ChartsFieldTypeString, text},
        {DatasetValueTypeOID, ChartsFieldTypeString, text},
        {DatasetValueTypeInt64, ChartsFieldTypeInt64, ObtainChartsFieldTypeImageIndex(ChartsFieldTypeInt64)},
        {DatasetValueTypeDouble, ChartsFieldTypeDouble, ObtainChartsFieldTypeImageIndex(ChartsFieldTypeDouble)},
        {DatasetValueTypeDateTime, ChartsFieldTypeDateTime, ObtainChartsFieldTypeImageIndex(ChartsFieldTypeDateTime)},
    };
    for (const auto &f : fields)
        EXPECT_EQ(ObtainDataStructureFieldImageIndex(f.valueType, f.fieldType), f.icon) << f.valueType;
}
