// The data-structure setting entries over a MongoDB collection of the
// in-process stand-in: a setting is prepared only for a collection, typed
// field paths are checked before they reach the setting, and a recomputed
// setting lists the documents' dotted paths with what the user added and
// without what the user took out.
#include "MongoCollectionTest.h"
#include "SqlDialectTestSupport.h"

#include <algorithm>

namespace {

using namespace chartstest;

constexpr qint32 SettingFields = 3;
constexpr qint32 SettingColumns = 6;

class DataStructureSettingEntriesTest : public MongoCollectionTest {
protected:
    // The stand-in's collection "parcels", listed in the catalogue of a
    // connection of the local project.
    void *parcels(const char *fixture = R"({"shop": {"parcels": [
            {"_id": 1, "to": {"name": "Ann", "address": {"city": "Oslo"}}, "lines": [{"sku": "pen"}]}]}})")
    {
        EXPECT_TRUE(mongo.loadFixture(fixture));
        return standInCollection("parcels");
    }
    // A new data source (named "Parcels" unless told) and the structure
    // setting of collection prepared for it.
    void settingOfNewDataSource(void *service, void *collection, void *&dataSource, void *&setting,
                                const QString &name = QStringLiteral("Parcels"))
    {
        void *diagram = nullptr;
        ASSERT_TRUE(facade.chartsWorkspaceFormAddDataSourceWithLinkServers(service, name, {},
                                                                          dataSource, diagram));
        ASSERT_TRUE(
            facade.chartsWorkspaceFormPrepareDataStructureSettingWithObject(service, dataSource, collection, setting));
    }
    std::vector<std::string> fieldNames(void *setting)
    {
        std::vector<std::string> names;
        for (void *field : list(setting, SettingFields))
            names.push_back(readString(field, 0));
        return names;
    }
    void expectOneErrorSaying(const std::string &expected)
    {
        const std::vector<std::string> shown = errors();
        ASSERT_EQ(shown.size(), 1u) << errorsText();
        EXPECT_NE(shown.front().find(expected), std::string::npos) << shown.front();
    }
    static bool has(const std::vector<std::string> &names, const std::string &name)
    {
        return std::find(names.begin(), names.end(), name) != names.end();
    }

};

TEST_F(DataStructureSettingEntriesTest, TypedPathsAreCheckedAndTheSettingFollowsTheDocuments)
{
    void *collection = parcels();
    ASSERT_NE(collection, nullptr);
    void *service = newService();
    void *dataSource = queryDataSource(service, QStringLiteral("DS"), QStringLiteral("SELECT 1 AS one"));
    void *setting = nullptr;
    ASSERT_TRUE(facade.chartsWorkspaceFormPrepareDataStructureSettingWithObject(service, dataSource, collection, setting));
    ASSERT_NE(setting, nullptr);

    const struct {
        const char *path;
        bool added;
        const char *error; // nullptr: no message
    } cases[] = {
        {"$where", false, "cannot begin with \"$\""},
        {"$expr.x", false, "cannot begin with \"$\""},
        {"to..phone", false, "must have a name"},
        {"to.phone", true, nullptr},
        {"to.phone", false, nullptr}, // there already
    };
    for (const auto &c : cases) {
        forgetErrors();
        EXPECT_EQ(facade.chartsWorkspaceFormAddFieldToDataStructureSetting(service, dataSource, setting,
                                                                            QString::fromUtf8(c.path)),
                  c.added)
            << c.path;
        if (c.error)
            expectOneErrorSaying(c.error);
        else
            EXPECT_TRUE(errors().empty()) << errorsText();
    }

    ASSERT_TRUE(facade.chartsWorkspaceFormUpdateDataStructureSetting(service, dataSource, setting));
    std::vector<std::string> names = fieldNames(setting);
    EXPECT_TRUE(has(names, "to.address.city"));
    EXPECT_TRUE(has(names, "to.phone")) << "a typed field stays though no document has it";
    EXPECT_FALSE(has(names, "$where"));
    EXPECT_TRUE(has(readTexts(setting, SettingColumns), "lines")) << "an array stays one column by default";

    // A field found in the documents stays out once taken out.
    EXPECT_TRUE(facade.chartsWorkspaceFormRemoveFieldInDataStructureSetting(service, dataSource, setting,
                                                                            QStringLiteral("to.name")));
    ASSERT_TRUE(facade.chartsWorkspaceFormUpdateDataStructureSetting(service, dataSource, setting));
    names = fieldNames(setting);
    EXPECT_FALSE(has(names, "to.name"));
    EXPECT_TRUE(has(names, "to.address.city"));
    facade.chartsWorkspaceFormDismissDataStructureSetting(service, dataSource, setting);
}

TEST_F(DataStructureSettingEntriesTest, ATableOfFixedColumnsGetsNoSetting)
{
    void *service = newService();
    void *dataSource = queryDataSource(service, QStringLiteral("DS"), QStringLiteral("SELECT 1 AS one"));
    void *table = sampleTable("products");
    ASSERT_NE(table, nullptr);
    void *setting = reinterpret_cast<void *>(1);
    EXPECT_TRUE(facade.chartsWorkspaceFormPrepareDataStructureSettingWithObject(service, dataSource, table, setting));
    EXPECT_EQ(setting, nullptr);
}

// A condition on a flattened field limits the editor's preview, travels
// with the setting into the node and limits the data source's rows; a
// condition on a field that is no column is an error, never a silent pass.
TEST_F(DataStructureSettingEntriesTest, TheSettingsFilterLimitsPreviewAndDataSourceRows)
{
    void *collection = parcels(R"({"shop": {"parcels": [
        {"_id": 1, "to": {"address": {"city": "Oslo"}}}, {"_id": 2, "to": {"address": {"city": "Bergen"}}},
        {"_id": 3, "to": {"address": {"city": "Oslo"}}}]}})");
    ASSERT_NE(collection, nullptr);
    void *service = newService();
    void *dataSource = nullptr;
    void *setting = nullptr;
    ASSERT_NO_FATAL_FAILURE(settingOfNewDataSource(service, collection, dataSource, setting));
    constexpr qint32 SettingFilters = 2;
    constexpr qint32 SettingPreview = 5;
    void *filters = readObject(setting, SettingFilters);
    ASSERT_NE(filters, nullptr) << "a setting carries a filter list";
    void *accessor = facade.beginReadWriteAccess(filters);
    void *filter = kor::objectInsertNewObject(facade.FCCHandle, accessor, FiltersPropertyFilters, Filter, -1);
    facade.endAccess(accessor);
    ASSERT_NE(filter, nullptr);
    writeString(filter, FilterPropertyFieldName, "to.address.city");
    writeInt(filter, FilterPropertyCriteria, FilterCriteriaEqual);
    writeInt(filter, FilterPropertyValueType, fvtString);
    writeBool(filter, FilterPropertyEnable, true);
    writeString(filter, FilterPropertyValue1, "Oslo");
    ASSERT_TRUE(facade.chartsWorkspaceFormUpdateDataStructureSetting(service, dataSource, setting));
    EXPECT_EQ(rows(readObject(setting, SettingPreview)).size(), 2u);

    ASSERT_TRUE(facade.chartsWorkspaceFormAddJoinTreeNode(service, dataSource, collection, setting));
    facade.chartsWorkspaceFormDismissDataStructureSetting(service, dataSource, setting);
    void *dataset = refreshed(service, dataSource);
    ASSERT_NE(dataset, nullptr);
    EXPECT_EQ(rows(dataset).size(), 2u) << "only the parcels to Oslo";

    forgetErrors();
    void *again = nullptr;
    ASSERT_TRUE(facade.chartsWorkspaceFormPrepareDataStructureSettingWithObject(service, dataSource, collection, again));
    void *other = readObject(again, SettingFilters);
    accessor = facade.beginReadWriteAccess(other);
    void *bad = kor::objectInsertNewObject(facade.FCCHandle, accessor, FiltersPropertyFilters, Filter, -1);
    facade.endAccess(accessor);
    writeString(bad, FilterPropertyFieldName, "nowhere");
    writeInt(bad, FilterPropertyCriteria, FilterCriteriaEqual);
    writeBool(bad, FilterPropertyEnable, true);
    writeString(bad, FilterPropertyValue1, "x");
    facade.chartsWorkspaceFormUpdateDataStructureSetting(service, dataSource, again);
    expectOneErrorSaying("could not be applied");
    EXPECT_TRUE(rows(readObject(again, SettingPreview)).empty());
    facade.chartsWorkspaceFormDismissDataStructureSetting(service, dataSource, again);
}

// A chart over a data source of a collection totals the flattened
// documents, as a chart over a table totals its rows; so do the charts'
// range look-ups and the filters' sample values.
TEST_F(DataStructureSettingEntriesTest, AChartOverACollectionTotalsItsDocuments)
{
    const KorChartDataTestHooks *hooks = sqldialect_test::chartHooks();
    ASSERT_NE(hooks, nullptr);
    void *collection = parcels(R"({"shop": {"parcels": [
        {"_id": 1, "to": {"address": {"city": "Oslo"}}, "kg": 2.5}, {"_id": 2, "to": {"address": {"city": "Bergen"}}, "kg": 1},
        {"_id": 3, "to": {"address": {"city": "Oslo"}}, "kg": 4}]}})");
    ASSERT_NE(collection, nullptr);
    void *service = newService();
    void *dataSource = nullptr;
    void *setting = nullptr;
    ASSERT_NO_FATAL_FAILURE(settingOfNewDataSource(service, collection, dataSource, setting));
    ASSERT_TRUE(facade.chartsWorkspaceFormUpdateDataStructureSetting(service, dataSource, setting));
    ASSERT_TRUE(facade.chartsWorkspaceFormAddJoinTreeNode(service, dataSource, collection, setting));
    facade.chartsWorkspaceFormDismissDataStructureSetting(service, dataSource, setting);

    void *city = dataSourceField(service, dataSource, QStringLiteral("parcels.to.address.city"));
    void *weight = dataSourceField(service, dataSource, QStringLiteral("parcels.kg"));
    ASSERT_NE(city, nullptr);
    ASSERT_NE(weight, nullptr);
    void *chart = nullptr;
    void *diagram = nullptr;
    ASSERT_TRUE(facade.chartsWorkspaceFormAddChart(service, QStringLiteral("Weight by city"), dataSource, chart, diagram));
    ASSERT_TRUE(facade.chartsWorkspaceFormCopyAndInsertMetricChartField(service, chart, city, 0, 0));
    ASSERT_TRUE(facade.chartsWorkspaceFormCopyAndInsertMetricChartField(service, chart, weight, 1, 0));
    facade.chartsWorkspaceFormUpdateMetricChartFieldAggregateType(service, chart, 1, 0, ChartsAggregateTypeSum);
    kor::notificationCenterAddObserver(center, this, this, "On", "ChartsChartDataFetched", nullptr, nullptr);
    forgetPosts();
    ASSERT_TRUE(facade.chartsWorkspaceFormOpenChartDesign(service, chart));
    ASSERT_TRUE(waitForPost("ChartsChartDataFetched", chart));
    korlib::charts::ChartResult result;
    ASSERT_TRUE(hooks->chartData(chart, &result));
    ASSERT_TRUE(result.ok) << result.error << "\n" << result.sql;
    using korlib::charts::ChartValue;
    const std::vector<std::vector<ChartValue>> expected = {{std::string("Bergen"), 1.0}, {std::string("Oslo"), 6.5}};
    EXPECT_EQ(result.rows, expected);
}

} // namespace

// A Boolean of the documents is the text true or false in the data source,
// and its field is a text field, not a number; the setting's "is true" and
// "is false" conditions still read it as a Boolean.
TEST_F(DataStructureSettingEntriesTest, ABooleanIsTheTextTrueOrFalseInTheDataSource)
{
    constexpr qint32 FieldType = 6;
    constexpr qint32 SettingFilters = 2;
    void *collection = parcels(R"({"shop": {"parcels": [
        {"_id": 1, "paid": true}, {"_id": 2, "paid": false}, {"_id": 3, "paid": true}]}})");
    ASSERT_NE(collection, nullptr);
    void *service = newService();
    void *dataSource = nullptr;
    void *setting = nullptr;
    ASSERT_NO_FATAL_FAILURE(settingOfNewDataSource(service, collection, dataSource, setting));
    ASSERT_TRUE(facade.chartsWorkspaceFormUpdateDataStructureSetting(service, dataSource, setting));
    ASSERT_TRUE(facade.chartsWorkspaceFormAddJoinTreeNode(service, dataSource, collection, setting));
    facade.chartsWorkspaceFormDismissDataStructureSetting(service, dataSource, setting);

    void *dataset = refreshed(service, dataSource);
    ASSERT_NE(dataset, nullptr) << errorsText();
    EXPECT_EQ(column(dataset, "parcels.paid"), (std::vector<std::string>{"true", "false", "true"}));
    void *paid = dataSourceField(service, dataSource, QStringLiteral("parcels.paid"));
    ASSERT_NE(paid, nullptr);
    EXPECT_EQ(readInt(paid, FieldType), qint32(ChartsFieldTypeString));

    for (const auto &[criteria, kept] : {std::pair{FilterCriteriaIsTrue, std::vector<std::string>{"true", "true"}},
                                         std::pair{FilterCriteriaIsFalse, std::vector<std::string>{"false"}}}) {
        void *filtered = nullptr;
        void *again = nullptr;
        ASSERT_NO_FATAL_FAILURE(settingOfNewDataSource(service, collection, filtered, again,
                                                       QStringLiteral("Parcels %1").arg(criteria)));
        void *filters = readObject(again, SettingFilters);
        void *accessor = facade.beginReadWriteAccess(filters);
        void *filter = kor::objectInsertNewObject(facade.FCCHandle, accessor, FiltersPropertyFilters, Filter, -1);
        facade.endAccess(accessor);
        ASSERT_NE(filter, nullptr);
        writeString(filter, FilterPropertyFieldName, "paid");
        writeInt(filter, FilterPropertyCriteria, criteria);
        writeBool(filter, FilterPropertyEnable, true);
        ASSERT_TRUE(facade.chartsWorkspaceFormUpdateDataStructureSetting(service, filtered, again)) << errorsText();
        ASSERT_TRUE(facade.chartsWorkspaceFormAddJoinTreeNode(service, filtered, collection, again)) << errorsText();
        facade.chartsWorkspaceFormDismissDataStructureSetting(service, filtered, again);
        dataset = refreshed(service, filtered);
        ASSERT_NE(dataset, nullptr) << errorsText();
        EXPECT_EQ(column(dataset, "parcels.paid"), kept) << criteria;
    }
}
