// The designer's pane sizes in the settings store: design sizes when nothing
// is stored, pixels as stored, milli-points over pixels, and what a save
// writes.
#include "ChartsDataSourceDesignForm.h"

#include "SettingsStore.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

using zplatform::SettingsKey;
using zplatform::SettingsRoot;

namespace {

// Every test gets a fresh temporary directory as its settings store, reached through an
// environment variable, so nothing saved by one test is seen by the next. The tests then either
// seed the store and check what a new form loads, or let a form save and read the values back.
class PaneSizesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(store.isValid());
        qputenv("ZELMORA_SETTINGS_DIR", store.path().toUtf8());
    }
    void TearDown() override { qunsetenv("ZELMORA_SETTINGS_DIR"); }

    static void write(const QString &name, std::optional<quint32> value)
    {
        // An absent value stays unwritten instead of becoming 0, so the form meets a truly missing
        // entry.
        if (!value)
            return;
        SettingsKey key;
        ASSERT_TRUE(key.open(SettingsRoot::CurrentUser, TChartsDataSourceDesignForm::ObtainPaneSizeRegistryKey(), true));
        ASSERT_TRUE(key.writeDWord(name, *value));
    }

    QTemporaryDir store;
};

TEST_F(PaneSizesTest, LoadingAppliesPixelsThenMilliPoints)
{
    struct Case {
        const char *name;
        std::optional<quint32> leftPixels, leftMilliPt, rightPixels, rightMilliPt;
        int left, right;
    };
    // In the third row 150000 milli-points give 150 and override the stored 300; in the last, the
    // right pane has no entry and falls back to 240.
    const Case cases[] = {
        {"nothing stored", {}, {}, {}, {}, 240, 240},
        {"pixels only", 300, {}, 180, {}, 300, 180},
        {"milli-points win", 300, 150000, 180, 210000, 150, 210},
        {"milli-points alone", {}, 275000, {}, {}, 275, 240},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The store outlives each pass of the loop. Without this, the last case would still find
        // the 210000 written before it and load 210 on the right, not 240.
        zplatform::SettingsStore::deleteKey(SettingsRoot::CurrentUser,
                                            TChartsDataSourceDesignForm::ObtainPaneSizeRegistryKey());
        write(QStringLiteral("DataSourceLeftPaneSize"), c.leftPixels);
        write(QStringLiteral("DataSourceLeftPaneSizeMilliPt"), c.leftMilliPt);
        write(QStringLiteral("DataSourceRightPaneSize"), c.rightPixels);
        write(QStringLiteral("DataSourceRightPaneSizeMilliPt"), c.rightMilliPt);

        TChartsDataSourceDesignForm form;
        form.LoadPaneSizes();
        EXPECT_EQ(form.LeftPaneSize(), c.left);
        EXPECT_EQ(form.RightPaneSize(), c.right);
    }
}

TEST_F(PaneSizesTest, ASplitterMoveSavesAllSixValuesAndTheyLoadBack)
{
    {
        TChartsDataSourceDesignForm form;
        form.resize(1000, 700);
        form.show();
        // Calls the handler directly, with no drag simulated, so the sizes saved are those the
        // shown form already has.
        form.spLeftMoved();
    }
    SettingsKey key;
    ASSERT_TRUE(key.openReadOnly(SettingsRoot::CurrentUser, TChartsDataSourceDesignForm::ObtainPaneSizeRegistryKey()));
    for (const char *pane : {"DataSourceLeftPaneSize", "DataSourceRightPaneSize", "DataSourceBottomPaneSize"}) {
        SCOPED_TRACE(pane);
        const auto pixels = key.readDWord(QString::fromLatin1(pane));
        const auto milliPt = key.readDWord(QString::fromLatin1(pane) + QStringLiteral("MilliPt"));
        ASSERT_TRUE(pixels && milliPt);
        EXPECT_GT(*pixels, 0u);
        // A pane of 240 pixels is stored as 240000.
        EXPECT_EQ(*milliPt, *pixels * 1000); // at 96 pixels per inch
    }
    const quint32 left = *key.readDWord(QStringLiteral("DataSourceLeftPaneSize"));
    // A second form shares nothing with the first but the store, so a matching width must have
    // come from there.
    TChartsDataSourceDesignForm again;
    again.LoadPaneSizes();
    EXPECT_EQ(again.LeftPaneSize(), int(left));
}

} // namespace
