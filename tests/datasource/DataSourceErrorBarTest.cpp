// The designer's error bar: shown with a message and one button per action,
// replaced whole by the next update, hidden by an empty message and by a
// button that carries no action.
#include "ChartsDataSourceDesignForm.h"

#include "NotificationBar.h"

#include <QPushButton>

#include <gtest/gtest.h>

namespace {

TEST(DataSourceErrorBar, UpdatesShowReplaceAndHideTheBar)
{
    TChartsDataSourceDesignForm form;
    const TChartsDataSourceDesignForm::TNotificationBarActionList actions = {{"Retry", nullptr}, {"Dismiss", nullptr}};
    form.UpdateNotificationBarError(QStringLiteral("The data source could not be run."), QString(), QString(),
                                    &actions);
    ASSERT_NE(form.NotificationBarError(), nullptr);
    EXPECT_TRUE(form.IsNotificationBarErrorShown());
    EXPECT_EQ(form.NotificationBarError()->Message(), QStringLiteral("The data source could not be run."));
    ASSERT_NE(form.NotificationBarError()->Button(1), nullptr);
    EXPECT_EQ(form.NotificationBarError()->Button(1)->text(), QStringLiteral("Dismiss"));

    // A later update keeps none of the earlier buttons.
    form.UpdateNotificationBarError(QStringLiteral("Another error."), QString(), QString(), nullptr);
    EXPECT_TRUE(form.IsNotificationBarErrorShown());
    EXPECT_EQ(form.NotificationBarError()->Button(0), nullptr);

    form.UpdateNotificationBarError(QString(), QString(), QString(), &actions);
    EXPECT_FALSE(form.IsNotificationBarErrorShown());
}

TEST(DataSourceErrorBar, AButtonWithoutActionHidesTheBarAtOnce)
{
    TChartsDataSourceDesignForm form;
    const TChartsDataSourceDesignForm::TNotificationBarActionList actions = {{"Dismiss", nullptr}};
    form.UpdateNotificationBarError(QStringLiteral("Failed."), QString(), QString(), &actions);
    ASSERT_TRUE(form.IsNotificationBarErrorShown());
    form.NotificationBarError()->Button(0)->click();
    EXPECT_FALSE(form.IsNotificationBarErrorShown());

    // A caption that is not listed hides it as well.
    form.UpdateNotificationBarError(QStringLiteral("Failed."), QString(), QString(), &actions);
    form.NotificationBarErrorButtonClick(QStringLiteral("Unknown"));
    EXPECT_FALSE(form.IsNotificationBarErrorShown());
}

} // namespace
