#include "libkorInterface.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace libkorInterface;

namespace {

// ---------------------------------------------------------------------------
// Ordinals. The core library exchanges ordinals, so one shifted value shifts
// everything after it; the group boundaries of the long lists catch that.
// ---------------------------------------------------------------------------

TEST(LibkorInterfaceOrdinals, ValuesTheBridgeDependsOn)
{
    EXPECT_EQ(XMLSchema_ORA, 994u);
    EXPECT_EQ(FormTypeDesignForm, 46u);
    EXPECT_EQ(ccODBC, 7u);
    EXPECT_EQ(ccREDIS, 11u);
}

struct OrdinalCase {
    const char* name;
    std::uint32_t actual;
    std::uint32_t expected;
};

const OrdinalCase kOrdinalCases[] = {
    // TCMObjectType: first value of every group of twenty.
    {"Aggregate_PGSQL", Aggregate_PGSQL, 0},
    {"AnalyzedData_MONGODB", AnalyzedData_MONGODB, 20},
    {"BsonError", BsonError, 40},
    {"ChartsBufferDateTimeCell", ChartsBufferDateTimeCell, 60},
    {"ChartsChartColorInfo", ChartsChartColorInfo, 80},
    {"ChartsDataSourceJoinTree", ChartsDataSourceJoinTree, 100},
    {"ChartsDataSourceVirtualStoreCacheDataStage", ChartsDataSourceVirtualStoreCacheDataStage, 120},
    {"ChartsScriptingBinaryExpression", ChartsScriptingBinaryExpression, 140},
    {"ChartsVirtualStoreCustomFieldSelectDataStage", ChartsVirtualStoreCustomFieldSelectDataStage, 160},
    {"ChartsParameterValueModeAllSetting", ChartsParameterValueModeAllSetting, 180},
    {"ControlAdvancedComboBoxItem", ControlAdvancedComboBoxItem, 200},
    {"Conversion_PGSQL", Conversion_PGSQL, 220},
    {"DataGenerationPropertyClassBase", DataGenerationPropertyClassBase, 240},
    {"DataGenerationPropertyClassCreditCardValidDate", DataGenerationPropertyClassCreditCardValidDate, 260},
    {"DataGenerationPropertyClassProductName", DataGenerationPropertyClassProductName, 280},
    {"DataMaskingPropertyClassSubstitutionEnum", DataMaskingPropertyClassSubstitutionEnum, 300},
    {"DataPumpMetadataFilterInfo_ORA", DataPumpMetadataFilterInfo_ORA, 320},
    {"Dataset_CHARTS", Dataset_CHARTS, 340},
    {"DebuggerBreakIdentifier_ORA", DebuggerBreakIdentifier_ORA, 360},
    {"File_MSSQL", File_MSSQL, 380},
    {"ForeignKey_SNOWFLAKE", ForeignKey_SNOWFLAKE, 400},
    {"FunctionParam", FunctionParam, 420},
    {"HandleBulkOperation_MONGODB", HandleBulkOperation_MONGODB, 440},
    {"HandleSocket_MONGODB", HandleSocket_MONGODB, 460},
    {"HybridForeignKey", HybridForeignKey, 480},
    {"ImportSource", ImportSource, 500},
    {"Index_SNOWFLAKE", Index_SNOWFLAKE, 520},
    {"JavaScriptExecutorInfo", JavaScriptExecutorInfo, 540},
    {"MapReduceDesignForm_MONGODB", MapReduceDesignForm_MONGODB, 560},
    {"ModelWorkspaceImportFromDatabaseForm", ModelWorkspaceImportFromDatabaseForm, 580},
    {"MSAccessQuery", MSAccessQuery, 600},
    // The two values the program does not use still hold their places.
    {"ZelmoraIDInfo", ZelmoraIDInfo, 615},
    {"ZwsBasicUserData", ZwsBasicUserData, 617},
    {"ZwsSyncUserData", ZwsSyncUserData, 619},
    {"Operator_PGSQL", Operator_PGSQL, 621},
    {"PhysicalAttributes_ORA", PhysicalAttributes_ORA, 640},
    {"Privilege_ORA", Privilege_ORA, 660},
    {"PrivilegeFunction_PGSQL", PrivilegeFunction_PGSQL, 680},
    {"Profile", Profile, 700},
    {"Projections", Projections, 720},
    {"ReadConcern_MONGODB", ReadConcern_MONGODB, 740},
    {"Role_MSSQL", Role_MSSQL, 760},
    {"Schema_REDIS", Schema_REDIS, 780},
    {"Server_ORA", Server_ORA, 800},
    {"ServerSettings_SQLITE", ServerSettings_SQLITE, 820},
    {"SQLServerRestoreDatabaseFile", SQLServerRestoreDatabaseFile, 840},
    {"SystemTaskMonthlyTrigger_WIN", SystemTaskMonthlyTrigger_WIN, 860},
    {"TableExternal_ORA", TableExternal_ORA, 880},
    {"TableField_MYSQL", TableField_MYSQL, 900},
    {"TableSchemaAnalyzerData_MONGODB", TableSchemaAnalyzerData_MONGODB, 920},
    {"TypeBody_ORA", TypeBody_ORA, 940},
    {"URIJumpFollowUpInfo", URIJumpFollowUpInfo, 960},
    {"View_DAMENG", View_DAMENG, 980},
    // TCMFormType: first value of every group of twenty.
    {"FormTypeUnknown", FormTypeUnknown, 0},
    {"FormTypeConnForm_ORA", FormTypeConnForm_ORA, 20},
    {"FormTypeDataSyncProfileManagerForm", FormTypeDataSyncProfileManagerForm, 40},
    {"FormTypeFindInDB", FormTypeFindInDB, 60},
    {"FormTypeMaterializedViewDesign_SNOWFLAKE", FormTypeMaterializedViewDesign_SNOWFLAKE, 80},
    {"FormTypeMongoImportProfileManagerForm", FormTypeMongoImportProfileManagerForm, 100},
    {"FormTypeSnippetForm", FormTypeSnippetForm, 120},
    {"FormTypeRestoreNoSQL_REDIS", FormTypeRestoreNoSQL_REDIS, 140},
    {"FormTypeServerFileBrowserForm_MSSQL", FormTypeServerFileBrowserForm_MSSQL, 160},
    // Named leading values of the lists given only in part.
    {"MiscDataGenerationPropertyClass_General", MiscDataGenerationPropertyClass_General, 1},
    {"ControlImageTypeUnknown", ControlImageTypeUnknown, 2},
    {"otView", otView, 5},
    // Option-list groups and parameter records are matched by these ordinals.
    {"MiscTable", MiscTable, 13},
    {"MiscTableViewColumnEnumValues", MiscTableViewColumnEnumValues, 15},
};

TEST(LibkorInterfaceOrdinals, GroupBoundariesOfTheLongLists)
{
    for (const OrdinalCase& c : kOrdinalCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.actual, c.expected);
    }
}

struct CountCase {
    const char* enumeration;
    std::uint32_t lastValue;
    std::uint32_t count;
    std::uint32_t expectedCount;
};

const CountCase kCountCases[] = {
    {"TCMObjectType", XMLSchema_ORA, TCMObjectTypeCount, 995},
    {"TCMFormType", FormTypeViewDesign_DAMENG, TCMFormTypeCount, 173},
    {"TCMMiscInfo", MiscUnknown, TCMMiscInfoCount, 702},
    {"TCMAppFeature", AppFeatureEnd, TCMAppFeatureCount, 87},
    {"TCMControlImageType", ControlImageTypeRotateRight, TCMControlImageTypeCount, 101},
    {"TCMImportProperty", ImportConditionalQuery, TCMImportPropertyCount, 68},
    {"TCMExportProperty", ExportExportedFilePaths, TCMExportPropertyCount, 55},
    {"TCCConnType", ccDAMENG, TCCConnTypeCount, 14},
    {"TCMMiscInfoGroup", MiscViewField, TCMMiscInfoGroupCount, 19},
    {"TCMVirtualGroupType", VirtualGroupRedisPubSub, TCMVirtualGroupTypeCount, 21},
    {"TCMAIAssistantProvider", AIAssistantProviderLMStudio, TCMAIAssistantProviderCount, 12},
};

TEST(LibkorInterfaceOrdinals, LastValueClosesTheCount)
{
    for (const CountCase& c : kCountCases) {
        SCOPED_TRACE(c.enumeration);
        EXPECT_EQ(c.count, c.expectedCount);
        EXPECT_EQ(c.lastValue, c.count - 1);
    }
}

// ---------------------------------------------------------------------------
// Init defaults of the option-list parameter records, read back byte by byte
// at the offsets the core library reads. The record starts out filled with
// 0xCD so that a field Init forgets shows up.
// ---------------------------------------------------------------------------

enum class Kind { Boolean, Integer, EmptyBytes, Null };

struct FieldDefault {
    std::size_t offset;
    Kind kind;
    std::int32_t value = 0; // Boolean 0/1 or Integer
};

using Bytes = std::vector<unsigned char>;

template <typename T>
Bytes bytesAfterInit(void (*init)(T&))
{
    T record;
    std::memset(static_cast<void*>(&record), 0xCD, sizeof record);
    init(record);
    Bytes bytes(sizeof record);
    std::memcpy(bytes.data(), &record, sizeof record);
    return bytes;
}

struct InitCase {
    const char* record;
    Bytes (*initialised)();
    std::vector<FieldDefault> fields;
};

const InitCase kInitCases[] = {
    {"STMiscCatalogParams",
     [] { return bytesAfterInit<STMiscCatalogParams>([](STMiscCatalogParams& r) { r.Init(); }); },
     {{0, Kind::Boolean, 0}, {1, Kind::Boolean, 1}}},
    {"STMiscSchemaParams",
     [] { return bytesAfterInit<STMiscSchemaParams>([](STMiscSchemaParams& r) { r.Init(); }); },
     {{0, Kind::EmptyBytes}, {8, Kind::Boolean, 0}, {9, Kind::Boolean, 1}, {10, Kind::Boolean, 0}, {11, Kind::Boolean, 1}}},
    {"STMiscTableParams",
     [] { return bytesAfterInit<STMiscTableParams>(InitMiscTableParams); },
     {{0, Kind::EmptyBytes}, {8, Kind::EmptyBytes}, {16, Kind::Boolean, 0}, {20, Kind::Integer, -1},
      {24, Kind::Boolean, 1}, {25, Kind::Boolean, 0}, {26, Kind::Boolean, 0}}},
    {"STMiscTableFieldParams",
     [] { return bytesAfterInit<STMiscTableFieldParams>(InitMiscTableFieldParams); },
     {{0, Kind::EmptyBytes}, {8, Kind::EmptyBytes}, {16, Kind::EmptyBytes}, {24, Kind::Boolean, 0}, {25, Kind::Boolean, 0}}},
    {"STMiscViewParams",
     [] { return bytesAfterInit<STMiscViewParams>(InitMiscViewParams); },
     {{0, Kind::EmptyBytes}, {8, Kind::EmptyBytes}, {16, Kind::Boolean, 0}, {17, Kind::Boolean, 1}}},
    {"STMiscViewFieldParams",
     [] { return bytesAfterInit<STMiscViewFieldParams>(InitMiscViewFieldParams); },
     {{0, Kind::EmptyBytes}, {8, Kind::EmptyBytes}, {16, Kind::EmptyBytes}, {24, Kind::Boolean, 0}}},
    {"STMiscMaterializedViewParams",
     [] { return bytesAfterInit<STMiscMaterializedViewParams>(InitMiscMaterializedViewParams); },
     {{0, Kind::EmptyBytes}, {8, Kind::EmptyBytes}, {16, Kind::Boolean, 0}, {17, Kind::Boolean, 1}}},
    {"STMiscMaterializedViewFieldParams",
     [] { return bytesAfterInit<STMiscMaterializedViewFieldParams>(InitMiscMaterializedViewFieldParams); },
     {{0, Kind::EmptyBytes}, {8, Kind::EmptyBytes}, {16, Kind::EmptyBytes}, {24, Kind::Boolean, 0}}},
    {"STMiscTableViewColumnEnumValuesParams",
     [] { return bytesAfterInit<STMiscTableViewColumnEnumValuesParams>(InitMiscTableViewColumnEnumValuesParams); },
     {{0, Kind::Null}, {8, Kind::Integer, -1}}},
    {"STMiscServerTypeListParams",
     [] { return bytesAfterInit<STMiscServerTypeListParams>(InitMiscServerTypeListParams); },
     {{0, Kind::Boolean, 0}, {1, Kind::Boolean, 0}, {4, Kind::Integer, -1}, {8, Kind::Integer, -1}, {12, Kind::Boolean, 0}}},
    {"STMiscFilterCriteriaParams",
     [] { return bytesAfterInit<STMiscFilterCriteriaParams>(InitMiscFilterCriteriaParams); },
     {{0, Kind::Boolean, 1}, {1, Kind::Boolean, 0}}},
    {"STMiscAIAssistantQueryRequestSuggestionParams",
     [] { return bytesAfterInit<STMiscAIAssistantQueryRequestSuggestionParams>(InitMiscAIAssistantQueryRequestSuggestionParams); },
     {{0, Kind::Boolean, 0}}},
};

TEST(LibkorInterfaceInit, OptionListRecordsGetTheirDefaults)
{
    for (const InitCase& c : kInitCases) {
        const Bytes bytes = c.initialised();
        for (const FieldDefault& f : c.fields) {
            SCOPED_TRACE(testing::Message() << c.record << " at offset " << f.offset);
            switch (f.kind) {
            case Kind::Boolean:
                ASSERT_LE(f.offset + 1, bytes.size());
                EXPECT_EQ(bytes[f.offset], static_cast<unsigned char>(f.value));
                break;
            case Kind::Integer: {
                ASSERT_LE(f.offset + sizeof(std::int32_t), bytes.size());
                std::int32_t v;
                std::memcpy(&v, bytes.data() + f.offset, sizeof v);
                EXPECT_EQ(v, f.value);
                break;
            }
            case Kind::EmptyBytes:
            case Kind::Null: {
                ASSERT_LE(f.offset + sizeof(const char*), bytes.size());
                const char* p;
                std::memcpy(&p, bytes.data() + f.offset, sizeof p);
                if (f.kind == Kind::Null) {
                    EXPECT_EQ(p, nullptr);
                } else {
                    // The core library reads the text without a null check.
                    ASSERT_NE(p, nullptr);
                    EXPECT_EQ(*p, '\0');
                }
                break;
            }
            }
        }
    }
}

TEST(LibkorInterfaceInit, FreshSearchDatasetInfoSearchesForwardInDataWithNoPosition)
{
    STSearchDatasetInfo info;
    std::memset(static_cast<void*>(&info), 0xCD, sizeof info);
    int hiddenColumns = 0;
    info.hiddenColumnNameList = &hiddenColumns;

    info.Init();

    ASSERT_NE(info.searchStr, nullptr);
    EXPECT_STREQ(info.searchStr, "");
    ASSERT_NE(info.replaceStr, nullptr);
    EXPECT_STREQ(info.replaceStr, "");
    EXPECT_EQ(info.isSearchNext, 1);
    EXPECT_EQ(info.searchOption, sdoData);
    EXPECT_EQ(info.isCaseSensitive, 1);
    EXPECT_EQ(info.needMatchedCount, 0);
    ASSERT_NE(info.currentColumnName, nullptr);
    EXPECT_STREQ(info.currentColumnName, "");
    EXPECT_EQ(info.currentRowIndex, -1);
    EXPECT_EQ(info.selectStartInByte, -1);
    EXPECT_EQ(info.selectLengthInByte, 0);
    EXPECT_EQ(info.matchedCount, 0);
    EXPECT_EQ(info.replacedCount, 0);
    // The hidden-column list belongs to the caller.
    EXPECT_EQ(info.hiddenColumnNameList, &hiddenColumns);
}

TEST(LibkorInterfaceInit, FreshZws2FAInfoHasMinusOneNotZero)
{
    int pendingSignIn = 0;
    STZws2FAInfo info{&pendingSignIn, 0, QStringLiteral("a***@example.com"), 0};

    info.Init();

    EXPECT_EQ(info.signInInfo, nullptr);
    EXPECT_EQ(info.twoFAMethod, -1);
    EXPECT_TRUE(info.maskedInfo.isEmpty());
    EXPECT_EQ(info.resendIntervalSeconds, -1);
}

TEST(LibkorInterfaceInit, RelationNodeInitClearsListsButKeepsTheObject)
{
    int object = 0;
    QList<STChartsObjectRelationNode> other;
    STChartsObjectRelationNode node{&object, &other, &other};

    node.Init();

    EXPECT_EQ(node.cmObject, &object);
    EXPECT_EQ(node.usingList, nullptr);
    EXPECT_EQ(node.usedByList, nullptr);
}

TEST(LibkorInterfaceInit, ConnectivityTestingUrlsInitGivesAnEmptyOwnedList)
{
    STZwsConnectivityTestingURLs group{QStringLiteral("old"), nullptr};

    group.Init();

    EXPECT_TRUE(group.name.isEmpty());
    ASSERT_NE(group.urls, nullptr);
    EXPECT_TRUE(group.urls->isEmpty());
    delete group.urls;
}

} // namespace
