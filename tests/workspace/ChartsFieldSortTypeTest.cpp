// The field order shared by the designers: read into three checked actions
// (a missing key leaves them as they are, an unknown value checks none),
// written by the three handlers, and nothing changed when the settings
// cannot be written.
#include "ChartsFieldSortType.h"

#include "SettingsStore.h"
#include "WorkspaceViewSettings.h"

#include <QAction>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Points the settings at a fresh temporary folder for each test through an environment variable,
// so no test sees the values of another.
class FieldSortTypeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        qputenv("ZELMORA_SETTINGS_DIR", folder.path().toUtf8());
        for (QAction *action : {&byDefault, &ascending, &descending})
            action->setCheckable(true);
    }
    void TearDown() override { qunsetenv("ZELMORA_SETTINGS_DIR"); }
    quint32 load() { return LoadColumnsSortTypeActions(&byDefault, &ascending, &descending); }
    std::vector<bool> checked() const
    {
        return {byDefault.isChecked(), ascending.isChecked(), descending.isChecked()};
    }
    // An empty value still opens the key but writes nothing, which is a different state from
    // having no key at all. A failed ASSERT leaves only this helper, not the calling test.
    void store(std::optional<quint32> value)
    {
        zplatform::SettingsKey key;
        ASSERT_TRUE(key.open(zplatform::SettingsRoot::CurrentUser, WorkspaceViewSettingsKey(), true));
        if (value)
            ASSERT_TRUE(key.writeDWord(QStringLiteral("ChartsFieldSortType"), *value));
    }
    QTemporaryDir folder;
    // The actions belong to no QActionGroup, so Qt does not uncheck one when another is checked;
    // the tested functions have to do it.
    QAction byDefault, ascending, descending;
};

TEST_F(FieldSortTypeTest, WithoutTheKeyTheOrderIsDefaultAndTheActionsStayAsTheyWere)
{
    ascending.setChecked(true);
    // Nothing was stored, so the key does not exist: the order read is 0 while the ascending
    // action keeps its check.
    EXPECT_EQ(load(), 0u);
    EXPECT_EQ(checked(), (std::vector<bool>{false, true, false}));
}

TEST_F(FieldSortTypeTest, TheStoredValueChecksItsActionAndAnUnknownOneChecksNone)
{
    struct Case {
        std::optional<quint32> stored;
        quint32 read;
        std::vector<bool> checked;
    };
    // The empty case has to come first, because store never removes a value and a later round
    // would still find the previous one. Here the key exists, so a missing value reads as 0 and
    // checks the default action.
    const Case cases[] = {
        {std::nullopt, 0, {true, false, false}},
        {1, 1, {false, true, false}},
        {2, 2, {false, false, true}},
        {7, 7, {false, false, false}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.read);
        // Set again in each round, so a check left over from before would show up wherever another
        // action, or none, is expected.
        ascending.setChecked(true);
        store(c.stored);
        EXPECT_EQ(load(), c.read);
        EXPECT_EQ(checked(), c.checked);
    }
}

TEST_F(FieldSortTypeTest, EachHandlerWritesItsOrderAndChecksOnlyItsAction)
{
    ColumnsSortByDescExecute(&byDefault, &ascending, &descending, nullptr);
    // Read before load is called, so this is the handler's own doing; load would set the actions
    // again from the stored value.
    EXPECT_EQ(checked(), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(load(), 2u);
    ColumnsSortByAscExecute(&byDefault, &ascending, &descending, nullptr);
    EXPECT_EQ(load(), 1u);
    ColumnsSortByDefaultExecute(&byDefault, &ascending, &descending, nullptr);
    EXPECT_EQ(load(), 0u);
    EXPECT_EQ(checked(), (std::vector<bool>{true, false, false}));
}

TEST_F(FieldSortTypeTest, AStoreThatCannotBeWrittenChangesNothing)
{
    // The settings folder is a plain file: no key can be made.
    const QString blocked = folder.filePath(QStringLiteral("blocked"));
    QFile file(blocked);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // TearDown unsets the variable, so the redirection ends with this test.
    qputenv("ZELMORA_SETTINGS_DIR", blocked.toUtf8());
    byDefault.setChecked(true);
    ColumnsSortByDescExecute(&byDefault, &ascending, &descending, nullptr);
    // The default action was checked beforehand and still is, so a handler whose write fails must
    // leave the checks alone.
    EXPECT_EQ(checked(), (std::vector<bool>{true, false, false}));
}

} // namespace
