// The small objects windows read and write directly: the table viewer's form
// record with its history and columns, a text range, and the options object
// with its AI configurations and the web service's connectivity settings.
#include "CMColumns.h"
#include "CMOptions.h"
#include "CMRange.h"
#include "CMTableViewForm.h"
#include "CMZwsConnectivitySettings.h"
#include "ModelTestSupport.h"

namespace {

using namespace modeltest;

class ValueObjectsTest : public ModelTest {};

TEST_F(ValueObjectsTest, AFormRecordKeepsItsFirstAccessorUntilOneEnd)
{
    TCMTableViewForm form;
    form.FCCHandle = NewRootOfKind(TableViewForm, {{TCMTableViewForm::PageProperty, KorPropertyInt32}});
    form.beginReadWriteAccess();
    void *first = form.CSAccessorHandle();
    ASSERT_NE(first, nullptr);
    form.beginReadAccess();
    EXPECT_EQ(form.CSAccessorHandle(), first);
    form.setPage(3);
    EXPECT_EQ(form.Page(), 3);
    form.endAccess();
    EXPECT_EQ(form.CSAccessorHandle(), nullptr);
    // The accessor went back: another bracket of the same kind is granted.
    form.beginReadWriteAccess();
    EXPECT_NE(form.CSAccessorHandle(), nullptr);
    EXPECT_EQ(form.Page(), 3);
    form.endAccess();
}

TEST_F(ValueObjectsTest, FilterProfileNamesComeAsANewListAtEachRead)
{
    TCMTableViewForm form;
    form.FCCHandle = NewRootOfKind(TableViewForm, {{TCMTableViewForm::FilterProfileNamesProperty, KorPropertyTextList}});
    form.beginReadAccess();
    EXPECT_TRUE(form.FilterProfileNameList().isEmpty());
    form.endAccess();
    Direct(form.FCCHandle, [](void *a) {
        kor::objectInsertString(a, TCMTableViewForm::FilterProfileNamesProperty, "recent", -1);
        kor::objectInsertString(a, TCMTableViewForm::FilterProfileNamesProperty, "big orders", -1);
    });
    form.beginReadAccess();
    QStringList first = form.FilterProfileNameList();
    first.append(QStringLiteral("changed by the caller"));
    EXPECT_EQ(form.FilterProfileNameList(), QStringList({"recent", "big orders"}));
    form.endAccess();
}

TEST_F(ValueObjectsTest, AHistoryItemOfType3IsAnUpdate)
{
    TCMTableViewHistoryItem item;
    item.FCCHandle = NewRootOfKind(TableViewHistoryItem, {{0, KorPropertyText},
                                                          {1, KorPropertyInt32},
                                                          {2, KorPropertyText},
                                                          {3, KorPropertyBool}});
    Direct(item.FCCHandle, [](void *a) {
        kor::objectWriteString(a, 0, "UPDATE t SET a = 1", -1);
        kor::objectWriteInt(a, 1, 3, -1);
        kor::objectWriteBool(a, 3, 1, -1);
    });
    TCMAccessBracket bracket(item, TCMAccessBracket::Read);
    EXPECT_EQ(item.QueryType(), hqtUpdate);
    EXPECT_EQ(item.Query(), QStringLiteral("UPDATE t SET a = 1"));
    EXPECT_TRUE(item.IsError());
}

TEST_F(ValueObjectsTest, ColumnsAreInsertedAndRemovedInTheList)
{
    Fixtures().defineKind(TableColumn, nullptr, 0, nullptr, 0);
    TCMColumns columns;
    columns.FCCHandle = NewRootOfKind(Unknown, {{0, KorPropertyObjectList}});
    TCMAccessBracket bracket(columns, TCMAccessBracket::ReadWrite);
    EXPECT_EQ(columns.ColumnsCount(), 0u);
    void *column = columns.insertColumn(0);
    EXPECT_NE(column, nullptr);
    EXPECT_EQ(columns.ColumnsCount(), 1u);
    EXPECT_EQ(columns.GetColumn(0), column);
    columns.insertColumn(1);
    columns.removeAllColumn();
    EXPECT_EQ(columns.ColumnsCount(), 0u);
}

TEST_F(ValueObjectsTest, ARangeCachesWhereItStartsAndHowLongItIs)
{
    auto placeholder = std::make_unique<TCMRange>();
    placeholder->FCCHandle = NewRootOfKind(Unknown, {{0, KorPropertyInt64}, {1, KorPropertyInt64}});
    TCMAccessBracket bracket(*placeholder, TCMAccessBracket::ReadWrite);
    placeholder->setLocation(10);
    placeholder->setLength(4);
    placeholder->fetchProperties();
    EXPECT_EQ(placeholder->Location_Cache(), 10);
    EXPECT_EQ(placeholder->Length_Cache(), 4);
}

// The configurations of the options object, by name, in list order.
QStringList ConfigNames(TCMOptions &options)
{
    QStringList names;
    for (quint32 i = 0; i < options.AIAssistantConfigCount(); ++i) {
        TCMAIAssistantConfig config;
        config.FCCHandle = options.GetAIAssistantConfig(qint32(i));
        config.fetchProperties();
        names << config.FName_Cache;
    }
    return names;
}

TEST_F(ValueObjectsTest, ConfigurationsAppliedOverOthersReplaceThemInOrder)
{
    TCMOptions options;
    options.FCCHandle = facade.getOptions();
    ASSERT_NE(options.FCCHandle, nullptr);
    const auto apply = [&](const QStringList &names) {
        options.removeAllAIAssistantConfigs();
        for (const QString &name : names) {
            TCMAIAssistantConfig config;
            config.FName_Cache = name;
            config.FAPIKey_Cache = QStringLiteral("key of ") + name;
            config.FMaxTokens_Cache = 2048;
            config.FCCHandle = options.addAIAssistantConfig();
            config.writeCachedFields();
        }
    };
    apply({"a", "b", "c", "d", "e"});
    EXPECT_EQ(options.AIAssistantConfigCount(), 5u);
    apply({"x", "y", "z"});
    EXPECT_EQ(ConfigNames(options), QStringList({"x", "y", "z"}));

    TCMAIAssistantConfig second;
    second.FCCHandle = options.GetAIAssistantConfig(1);
    second.fetchProperties();
    EXPECT_EQ(second.FAPIKey_Cache, QStringLiteral("key of y"));
    EXPECT_EQ(second.FMaxTokens_Cache, 2048);
    options.removeAIAssistantConfig(second.FCCHandle);
    EXPECT_EQ(ConfigNames(options), QStringList({"x", "z"}));
    // A handle that is no configuration of the list changes nothing.
    options.removeAIAssistantConfig(options.FCCHandle);
    EXPECT_EQ(options.AIAssistantConfigCount(), 2u);
    options.removeAllAIAssistantConfigs();
    EXPECT_EQ(options.AIAssistantConfigCount(), 0u);
}

TEST(ValueObjects, ANewConfigurationHasItsDefaults)
{
    TCMAIAssistantConfig config;
    EXPECT_EQ(config.FMaxTokens_Cache, 1024);
    EXPECT_TRUE(config.FUseTemperature_Cache);
    EXPECT_EQ(config.FTemperature_Cache, 1.0);
    EXPECT_EQ(config.FProvider_Cache, AIAssistantProviderUnknown);
    // Without a core handle a refresh keeps the cached values.
    config.FName_Cache = QStringLiteral("kept");
    config.fetchProperties();
    EXPECT_EQ(config.FName_Cache, QStringLiteral("kept"));
}

TEST_F(ValueObjectsTest, TheConnectivityProxyPasswordGoesOnlyThroughTheEncryptingWriter)
{
    static std::vector<std::string> encrypted, plain;
    encrypted.clear();
    plain.clear();
    EntrySwap encrypting(kor::objectWriteEncryptedString,
                         +[](void *, void *, std::int32_t, const char *value, std::int32_t) { encrypted.push_back(value); });
    EntrySwap plainWriter(kor::objectWriteString,
                          +[](void *, std::int32_t, const char *value, std::int32_t) { plain.push_back(value); });
    TCMZwsConnectivitySettings settings;
    settings.FCCHandle = NewRootOfKind(ZwsConnectivitySettings, {{5, KorPropertyText}});
    TCMAccessBracket bracket(settings, TCMAccessBracket::ReadWrite);
    settings.SetProxyPassword(QStringLiteral("proxy-secret"));
    EXPECT_EQ(encrypted, std::vector<std::string>({"proxy-secret"}));
    EXPECT_TRUE(plain.empty());
}

} // namespace
