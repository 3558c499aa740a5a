// Import profiles: the sources, their table mappings with the links between
// them, and the import's options are saved to a file and come back whole in
// another wizard.
#include "ImportFormTestSupport.h"
#include "KorOptionsProperties.h"

#include <QTemporaryDir>

namespace {

using namespace importtest;

// The form record lists the profiles of its form type; each listed one
// names itself first.
constexpr std::int32_t FormProfiles = 900;
constexpr std::int32_t ProfileName = 0;

class ImportProfileTest : public SqliteImportFormTest {};

TEST_F(ImportProfileTest, ALoadedProfileGivesBackTheSourcesMappingsAndOptions)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ASSERT_TRUE(facade.optionsSetStringProperty(facade.getOptions(), korprops::ProductLineProfilePath, folder.path()));

    const QString orders = writeSource("orders.csv", "id;item\r\n1;Tea\r\n");
    const QString staff = writeSource("staff.csv", "name;role\r\nAnn;lead\r\n");
    ASSERT_NE(addSource(orders), nullptr) << popupText();
    ASSERT_NE(addSource(staff), nullptr) << popupText();
    writeUInt(import, ImportProp::FirstDataRow, 3);
    void *accessor = facade.beginReadWriteAccess(mappings()[1]);
    kor::objectWriteString(accessor, TableMappingProp::TargetTableName, "people", -1);
    facade.endAccess(accessor);
    ASSERT_TRUE(facade.formSaveAsNewProfile(service, QStringLiteral("Weekly"))) << popupText() << errorsText();

    ASSERT_TRUE(openService());
    void *profile = nullptr;
    for (void *listed : list(form, FormProfiles))
        if (readString(listed, ProfileName) == "Weekly")
            profile = listed;
    ASSERT_NE(profile, nullptr);
    ASSERT_TRUE(facade.formLoadProfile(service, profile, QString())) << popupText() << errorsText();
    import = readObject(form, FormProp::Import);

    std::vector<std::string> paths;
    for (void *source : sources())
        paths.push_back(readString(source, SourceProp::Path));
    EXPECT_EQ(paths, (std::vector<std::string>{orders.toStdString(), staff.toStdString()}));
    EXPECT_EQ(readUInt(import, ImportProp::FirstDataRow), 3u);
    ASSERT_EQ(mappings().size(), 2u);
    EXPECT_EQ(readString(mappings()[1], TableMappingProp::TargetTableName), "people");
    // Each mapping points at its own source in the loaded import.
    EXPECT_EQ(readObject(mappings()[0], TableMappingProp::ImportSource), sources()[0]);
    EXPECT_EQ(readObject(mappings()[1], TableMappingProp::ImportSource), sources()[1]);
    writeUInt(import, ImportProp::FirstDataRow, 2);
    EXPECT_TRUE(facade.importFormPreparePossibleRecordDelimiter(service)) << popupText();
    ASSERT_TRUE(facade.importFormPrepareFieldMappings(service)) << popupText();
    EXPECT_EQ(fieldsOf(mappings()[1]).size(), 2u);
}

} // namespace
