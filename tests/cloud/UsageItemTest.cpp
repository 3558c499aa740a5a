// A usage item sizes itself by what it shows: an icon or a subtitle makes
// it 32 high with the title beside the icon, centred when there is no
// subtitle; a status icon stands right of the title.
#include "BaseForm.h"
#include "DarkTheme.h"
#include "UsageItem.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace {

// One row of the table behind the parameterised test: the three strings are fed to a new item, and
// height and titleCentred are what its layout has to give. The strings may be empty but not null,
// because the test reads the first character of each to decide whether that part should be
// visible.
struct ItemCase {
    const char *icon;
    const char *subtitle;
    const char *subIcon;
    int height;
    bool titleCentred;
    const char *name;
};

class UsageItemTest : public ::testing::TestWithParam<ItemCase> {
protected:
    // The form is made before the test body and freed after it for each row, so no state of one
    // item reaches the next row. The item is built on this form and is not deleted by the test
    // itself.
    void SetUp() override { host = TBaseForm::Create<TBaseForm>(nullptr); }
    void TearDown() override { host->Free(); }
    TBaseForm *host = nullptr;
};

TEST_P(UsageItemTest, SizesItselfByWhatItShows)
{
    const ItemCase &row = GetParam();
    auto *item = new TUsageItem(host);
    item->SetIcon(QString::fromLatin1(row.icon));
    item->SetSubIcon(QString::fromLatin1(row.subIcon));
    item->SetTitle(QStringLiteral("Connections"));
    item->SetSubtitle(QString::fromLatin1(row.subtitle));
    // The layout call comes after the setters, and the checks below read positions and visibility
    // as it left them. Keep this order when a row gains a new property.
    item->SetupControls();

    EXPECT_EQ(item->height(), row.height);
    const bool withIcon = *row.icon != 0;
    // isHidden answers from the control's own state. isVisible would also need the form to be
    // visible, and this test does not show it.
    EXPECT_EQ(!item->FIcon->isHidden(), withIcon);
    if (withIcon) {
        // A missing picture ends the row here, since the title's position below is measured from
        // the icon's width.
        ASSERT_FALSE(item->FIcon->pixmap().isNull()) << "the icon's picture was not found";
        // The gap is 6 pixels: an icon 32 wide puts the title at x 38.
        EXPECT_EQ(item->FTitle->x(), item->FIcon->width() + 6);
    }
    if (row.titleCentred) {
        // The division drops the remainder: in an item 32 high a title 15 high stands at y 8, with
        // the odd pixel below it.
        EXPECT_EQ(item->FTitle->y(), (item->height() - item->FTitle->height()) / 2);
    }
    const bool withSubtitle = *row.subtitle != 0;
    EXPECT_EQ(!item->FSubtitle->isHidden(), withSubtitle);
    if (withSubtitle) {
        EXPECT_EQ(item->FSubtitle->x(), item->FTitle->x());
        EXPECT_GT(item->FSubtitle->y(), item->FTitle->y());
    }
    const bool withSubIcon = *row.subIcon != 0;
    EXPECT_EQ(!item->FSubIcon->isHidden(), withSubIcon);
    QWidget *rightmost = withSubIcon ? item->FSubIcon : item->FTitle;
    if (withSubIcon) {
        EXPECT_FALSE(item->FSubIcon->pixmap().isNull());
        EXPECT_GT(item->FSubIcon->x(), item->FTitle->geometry().right());
    }
    // QRect::right() is the last pixel inside, one less than x plus width. A title at x 38 that is
    // 60 wide has right() 97, so the item must be at least 98 wide.
    EXPECT_GE(item->width(), rightmost->geometry().right() + 1);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, UsageItemTest,
    ::testing::Values(ItemCase{"", "", "", 16, false, "TitleAlone"},
                      ItemCase{"ZELMORA_CLOUD_CONNECTION", "", "", 32, true, "IconCentresTheTitle"},
                      ItemCase{"ZELMORA_CLOUD_CONNECTION", "12 Units", "", 32, false, "IconAndSubtitle"},
                      ItemCase{"", "12 Units", "", 32, false, "SubtitleWithoutIcon"},
                      ItemCase{"", "", "SYNC_ON_16", 16, false, "StatusMarkBesideTheTitle"},
                      ItemCase{"PERSONAL_PROFILE", "", "SYNC_OFF_16", 32, true, "IconAndStatusMark"}),
    [](const ::testing::TestParamInfo<ItemCase> &info) { return std::string(info.param.name); });

// The queries' item with its icon and "3 Units", laid out on a window.
TUsageItem *queriesItem(TBaseForm *host)
{
    auto *item = new TUsageItem(host);
    item->SetIcon(QStringLiteral("ZELMORA_CLOUD_QUERY"));
    item->SetTitle(QStringLiteral("Queries"));
    item->SetSubtitle(QStringLiteral("3 Units"));
    item->SetupControls();
    return item;
}

TEST(UsageItem, AClearedSubtitleGoesAndTheTitleIsCentredAgain)
{
    TBaseForm *host = TBaseForm::Create<TBaseForm>(nullptr);
    TUsageItem *item = queriesItem(host);
    // Kept to show later that the title really moved; the centred position alone would also be met
    // by a title that had been there from the start.
    const int withSubtitle = item->FTitle->y();
    item->SetSubtitle(QString());
    item->SetupControls();
    EXPECT_TRUE(item->FSubtitle->isHidden());
    EXPECT_EQ(item->FTitle->y(), (32 - item->FTitle->height()) / 2);
    EXPECT_NE(item->FTitle->y(), withSubtitle);
    host->Free();
}

// In the dark theme the title is light and the subtitle the theme's grey.
TEST(UsageItem, TheDarkThemeWritesTheSubtitleInItsGrey)
{
    const bool savedDark = AppDarkMode();
    SetAppDarkMode(true);
    TBaseForm *host = TBaseForm::Create<TBaseForm>(nullptr);
    TUsageItem *item = queriesItem(host);
    // The setting goes back as soon as the item is laid out, before its colours are read. The
    // checks therefore also need the item to keep the colours it took while the theme was dark.
    SetAppDarkMode(savedDark);
    EXPECT_EQ(item->FSubtitle->palette().color(QPalette::WindowText), QColor(176, 176, 176));
    // Lightness runs from 0 to 255, so this asks for a near-white title without fixing the exact
    // colour.
    EXPECT_GT(item->FTitle->palette().color(QPalette::WindowText).lightness(), 200);
    host->Free();
}

} // namespace
