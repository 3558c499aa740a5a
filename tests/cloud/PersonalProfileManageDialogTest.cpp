// The "Manage Sync" dialog over the signed-in account's personal-profile
// settings in libkor: what it loads, that only OK writes, and the rows the
// instance's features allow.
#include "CloudWindowFixture.h"

#include "CMCloud.h"
#include "PersonalProfileManageDialog.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// The five choices in the dialog's row order: connection profiles, table
// profiles, colours, starred, hidden.
struct Choices {
    bool enabled = false;
    bool profile = false, table = false, colour = false, starred = false, hidden = false;
    bool operator==(const Choices &) const = default;
};

class PersonalProfileManageDialogTest : public CloudWindowTest {
protected:
    void TearDown() override
    {
        if (dialog)
            dialog->Free();
        CloudWindowTest::TearDown();
    }

    void store(const Choices &choices)
    {
        TCMCloudPersonalProfileSettings settings;
        settings.FCCHandle = cloudObject->FCloudPersonalProfileSettings_Cache;
        TCMAccessBracket bracket(settings, TCMAccessBracket::ReadWrite);
        settings.setEnableSyncSetting(choices.enabled);
        settings.setSyncServerProfile(choices.profile);
        settings.setSyncTableProfile(choices.table);
        settings.setSyncServerColor(choices.colour);
        settings.setSyncServerIsStarred(choices.starred);
        settings.setSyncServerIsHidden(choices.hidden);
    }
    Choices stored()
    {
        TCMCloudPersonalProfileSettings settings;
        settings.FCCHandle = cloudObject->FCloudPersonalProfileSettings_Cache;
        TCMAccessBracket bracket(settings, TCMAccessBracket::Read);
        return {settings.EnableSyncSetting(), settings.SyncServerProfile(),   settings.SyncTableProfile(),
                settings.SyncServerColor(),   settings.SyncServerIsStarred(), settings.SyncServerIsHidden()};
    }
    TPersonalProfileManageDialog *open()
    {
        dialog = TBaseForm::Create<TPersonalProfileManageDialog>(host);
        dialog->FCMCloud = cloudObject;
        dialog->PrepareShow();
        return dialog;
    }
    QList<QLabel *> toggles() const
    {
        return {dialog->imgConnectionProfile, dialog->imgTableProfile, dialog->imgConnectionColor,
                dialog->imgStarredConnection, dialog->imgHiddenConnection};
    }
    QList<int> tags() const
    {
        QList<int> shown;
        for (QLabel *toggle : toggles())
            shown.append(TPersonalProfileManageDialog::ToggleTag(toggle));
        return shown;
    }
    static void click(QLabel *toggle)
    {
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(4, 4), toggle->mapToGlobal(QPointF(4, 4)),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(toggle, &release);
    }
    // The instance's facts, with its features, are known.
    void fetchFacts()
    {
        facade.zwsFetchCloudInstanceInfoAsync(cloudObject->FCloudInstanceUUID_Cache);
        ASSERT_TRUE(waitFor("ZwsCloudInstanceInfoChanged"));
    }

    TPersonalProfileManageDialog *dialog = nullptr;
};

TEST_F(PersonalProfileManageDialogTest, TheTogglesShowTheChoicesOnlyOnceSyncIsSetUp)
{
    fetchFacts();
    store({false, true, false, false, true, false});
    open();
    EXPECT_EQ(tags(), QList<int>({0, 0, 0, 0, 0})) << "flags stored before sync was set up count as off";
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Manage Sync"));
    dialog->Free();

    store({true, true, false, false, true, false});
    open();
    EXPECT_EQ(tags(), QList<int>({1, 0, 0, 1, 0}));
}

// Clicks flip their toggle; the settings stay as they were until OK, which
// marks sync as set up and writes every toggle, also when all are off.
TEST_F(PersonalProfileManageDialogTest, OnlyOKWritesTheToggles)
{
    fetchFacts();
    struct Case {
        const char *name;
        QList<int> clicked; // rows, in click order
        Choices written;
    };
    const Case cases[] = {
        {"no click", {}, {true}},
        {"one row twice", {2, 2}, {true}},
        {"two rows", {2, 4}, {true, false, false, true, false, true}},
        {"every row", {0, 1, 2, 3, 4}, {true, true, true, true, true, true}},
    };
    for (const Case &c : cases) {
        store({});
        open();
        for (int row : c.clicked)
            click(toggles()[row]);
        EXPECT_EQ(stored(), Choices{}) << c.name << ": a click writes nothing";
        dialog->btOKClick();
        EXPECT_EQ(dialog->ModalResult(), int(mrOk)) << c.name;
        EXPECT_TRUE(stored() == c.written) << c.name;
        dialog->Free();
        dialog = nullptr;
    }
}

TEST_F(PersonalProfileManageDialogTest, CancelLeavesTheSettingsAsTheyWere)
{
    fetchFacts();
    store({true, false, true});
    open();
    click(dialog->imgConnectionProfile);
    dialog->btCancel->click();
    EXPECT_NE(dialog->ModalResult(), int(mrOk));
    EXPECT_TRUE(stored() == (Choices{true, false, true}));
}

// An instance that supports connection profiles alone shows their three
// rows; the hidden rows keep what was stored for them.
TEST_F(PersonalProfileManageDialogTest, RowsFollowTheFeaturesOfTheInstance)
{
    fetchFacts();
    open();
    const int fullHeight = dialog->height();
    for (QLabel *toggle : toggles())
        EXPECT_TRUE(toggle->isVisibleTo(dialog));
    dialog->Free();

    server.setFeatures({libkorInterface::AppFeatureCloudConnectionProfile});
    fetchFacts();
    store({true, false, true, true});
    open();
    const QList<QLabel *> labels = {dialog->laConnectionProfile, dialog->laTableProfile, dialog->laConnectionColor,
                                    dialog->laStarredConnection, dialog->laHiddenConnection};
    const bool visible[] = {true, false, false, true, true};
    for (int row = 0; row < 5; ++row) {
        EXPECT_EQ(labels[row]->isVisibleTo(dialog), visible[row]) << row;
        EXPECT_EQ(toggles()[row]->isVisibleTo(dialog), visible[row]) << row;
    }
    EXPECT_LT(dialog->height(), fullHeight) << "the dialog shrinks by the hidden rows";
    EXPECT_GT(dialog->btOK->y(), dialog->imgHiddenConnection->y());
    click(dialog->imgConnectionProfile);
    dialog->btOKClick();
    EXPECT_TRUE(stored() == (Choices{true, true, true, true, false, false}));
}

} // namespace
