// A signed-in account's projects, as the navigator lists them, are the ones
// offered for saving and counted on the account page.
#include "CloudClientFixture.h"

#include "BaseForm.h"
#include "CCZelmora.h"
#include "CMCloud.h"
#include "CMContext.h"
#include "CMProject.h"
#include "CloudManagerForm.h"
#include "CloudPanel.h"
#include "CloudUsageFrame.h"
#include "UsageItem.h"
#include "ZelmoraSyncActivityLog.h"
#include "ZelmoraComboBox.h"
#include "ZelmoraRoutines_ChildLists.h"
#include "ZelmoraRoutines_ConnectionTree.h"
#include "ZelmoraRoutines_LibKor.h"
#include "ZelmoraRoutines_Pickers.h"

#include <QApplication>
#include <QDateTime>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QJsonObject>
#include <QLineEdit>

#include <algorithm>
#include <memory>

#include <gtest/gtest.h>

namespace {

QString projectTitle(const TCloudUsageFrame &frame)
{
    for (QLabel *label : frame.findChildren<QLabel *>())
        if (label->text().startsWith(QStringLiteral("You have")))
            return label->text();
    return {};
}

// The project count the account page of the cloud shows.
QString projectTitleOf(TCMCloud *account)
{
    TCloudUsageFrame frame;
    frame.RunWorker = [](std::function<void()>) {};
    frame.SetCMCloud(account);
    frame.RefreshAll();
    return projectTitle(frame);
}

// The signed-in account with its projects, as the navigator keeps them
// after the core library's notifications; null when it is not listed.
TCMCloud *navigatorAccount(void *cloud)
{
    TCMContext *context = ApplicationContext();
    if (!context)
        return nullptr;
    SyncObjectChildList(context, gnCloud);
    auto *account = dynamic_cast<TCMCloud *>(ObtainFilledCMBaseByHandle(cloud));
    if (!account)
        return nullptr;
    RefetchObjectProperties(account);
    SyncObjectChildList(account, gnProject);
    return account;
}

TEST_F(CloudClientTest, ASignedInAccountsProjectIsOfferedForSavingAndCounted)
{
    FacadeInUse inUse(&facade);
    signInPlainUser();
    void *added = nullptr;
    ASSERT_TRUE(facade.zelmoraSyncProjectAdd(cloud, QStringLiteral("Finance"), added, nullptr));

    TCMCloud *account = navigatorAccount(cloud);
    ASSERT_NE(account, nullptr);
    TCMContext *context = ApplicationContext();
    const QList<TCMBase *> projects = CloudProjects(account);
    ASSERT_EQ(projects.size(), 1);
    EXPECT_EQ(projects.front()->FCCHandle, added);

    // File > Save to Cloud: the account as a heading, its project to choose.
    TZelmoraComboBox locations;
    ZelmoraComboBoxSetupCMProjects(&locations, context, false);
    ASSERT_EQ(locations.count(), 2);
    EXPECT_EQ(locations.ItemObject(0), account);
    EXPECT_EQ(locations.ItemObject(1), projects.front());
    EXPECT_EQ(locations.itemText(1), QStringLiteral("Finance"));

    EXPECT_EQ(projectTitleOf(account), QStringLiteral("You have 1 Project(s)"));
    FreeAllCMBaseWrappers();
}

// Chosen in the navigator, a project's pane names its owner with the
// owner's sign-in name and says when the project was made.
TEST_F(CloudClientTest, AProjectsPaneNamesItsOwnerAndWhenItWasMade)
{
    FacadeInUse inUse(&facade);
    signInPlainUser();
    void *added = nullptr;
    ASSERT_TRUE(facade.zelmoraSyncProjectAdd(cloud, QStringLiteral("Finance"), added, nullptr));
    TCMCloud *account = navigatorAccount(cloud);
    ASSERT_NE(account, nullptr);
    const QList<TCMBase *> projects = CloudProjects(account);
    ASSERT_EQ(projects.size(), 1);

    TZelmoraSyncActivityLog pane(false);
    pane.resize(300, 600);
    pane.SetObject(projects.front());
    // Each caption is a label with its value in a read-only edit below it.
    QList<QWidget *> rows;
    for (QWidget *widget : pane.findChildren<QWidget *>())
        if (qobject_cast<QLabel *>(widget) || qobject_cast<QLineEdit *>(widget))
            rows << widget;
    std::stable_sort(rows.begin(), rows.end(), [&pane](QWidget *a, QWidget *b) {
        return a->mapTo(&pane, QPoint()).y() < b->mapTo(&pane, QPoint()).y();
    });
    QStringList texts;
    for (QWidget *row : rows)
        if (auto *label = qobject_cast<QLabel *>(row); label && !label->text().isEmpty())
            texts << label->text();
        else if (auto *edit = qobject_cast<QLineEdit *>(row))
            texts << edit->text();
    const auto after = [&](const QString &caption) {
        const qsizetype at = texts.indexOf(caption);
        return at >= 0 && at + 1 < texts.size() ? texts.at(at + 1) : QString();
    };
    const std::string shown = texts.join('|').toStdString();
    EXPECT_EQ(after(QStringLiteral("Project Owner")), QStringLiteral("Ann Lee (ann@example.com)")) << shown;
    const QString created = after(QStringLiteral("Created Date"));
    EXPECT_TRUE(QDateTime::fromString(created, QStringLiteral("yyyy-MM-dd HH:mm:ss")).isValid()) << shown;
    FreeAllCMBaseWrappers();
}

} // namespace

namespace {

// The count names the user's own projects: one shared by another user is
// listed but not counted.
TEST_F(CloudClientTest, TheProjectCountLeavesOutProjectsOthersShare)
{
    FacadeInUse inUse(&facade);
    server.addProject(QStringLiteral("Plans"), QStringLiteral("u1"));
    server.addMember(server.addProject(QStringLiteral("Audit"), QStringLiteral("u2")), QStringLiteral("u1"), 2);
    signInPlainUser();
    ASSERT_TRUE(facade.zelmoraSyncBigSync(cloud, true, false, false, nullptr));
    TCMCloud *account = navigatorAccount(cloud);
    ASSERT_NE(account, nullptr);
    ASSERT_EQ(CloudProjects(account).size(), 2);

    EXPECT_EQ(projectTitleOf(account), QStringLiteral("You have 1 Project(s)"));
    FreeAllCMBaseWrappers();
}

// The start screen's Role column names the user's role in each project,
// from the rights the service gives: full rights own it, managing ones
// administer it, writing ones are members and reading ones guests.
TEST_F(CloudClientTest, AProjectsRoleFollowsTheUsersRightsInIt)
{
    FacadeInUse inUse(&facade);
    server.addProject(QStringLiteral("Plans"), QStringLiteral("u1"));
    const struct {
        const char *project;
        int rights;
    } shared[] = {{"Audit", 3}, {"Budget", 2}, {"Census", 1}};
    for (const auto &c : shared)
        server.addMember(server.addProject(QString::fromLatin1(c.project), QStringLiteral("u2")), QStringLiteral("u1"),
                         c.rights);
    signInPlainUser();
    ASSERT_TRUE(facade.zelmoraSyncBigSync(cloud, true, false, false, nullptr));
    TCMCloud *account = navigatorAccount(cloud);
    ASSERT_NE(account, nullptr);
    QHash<QString, QString> roles;
    for (TCMBase *project : CloudProjects(account))
        roles.insert(project->FName_Cache, static_cast<TCMProject *>(project)->FCloudProjectRole_Cache);
    const QHash<QString, QString> expected{{QStringLiteral("Plans"), QStringLiteral("Owner")},
                                           {QStringLiteral("Audit"), QStringLiteral("Admin")},
                                           {QStringLiteral("Budget"), QStringLiteral("Member")},
                                           {QStringLiteral("Census"), QStringLiteral("Guest")}};
    EXPECT_EQ(roles, expected);
    FreeAllCMBaseWrappers();
}

// The account page of a signed-in account shows the user and the figures
// the service gave: the storage used of the total and each kind's units.
TEST_F(CloudClientTest, TheUsageFrameShowsTheSignedInAccountsFigures)
{
    FacadeInUse inUse(&facade);
    server.setQuota(QJsonObject{{"used", 75}, {"total", 500}, {"workspaces", 30}, {"connections", 25},
                                {"queries", 20}, {"status", 0}});
    signInPlainUser();
    TCMCloud *account = navigatorAccount(cloud);
    ASSERT_NE(account, nullptr);
    facade.zelmoraSyncFetchUserInfoAndQuotaAsync(account->FCloudInstanceUUID_Cache);
    ASSERT_TRUE(waitFor("ZwsUserInfoFetched"));

    // Hosted in a window, which gives the items their pictures.
    TBaseForm *host = TBaseForm::Create<TBaseForm>(nullptr);
    TCloudUsageFrame &frame = *new TCloudUsageFrame(host);
    frame.RunWorker = [](std::function<void()> work) { work(); };
    frame.SetCMCloud(account);
    frame.RefreshAll();
    EXPECT_EQ(frame.laUserName->text(), QStringLiteral("Ann Lee"));
    EXPECT_EQ(frame.laUserID->text(), QStringLiteral("ann@example.com"));
    EXPECT_EQ(frame.laUnitDescription->text(), QStringLiteral("75 of 500 Units Used"));
    QStringList subtitles;
    for (QLabel *label : frame.findChildren<QLabel *>())
        if (label->text().endsWith(QStringLiteral("Units")) || label->text().endsWith(QStringLiteral("Unit")))
            subtitles << label->text();
    for (const char *figure : {"30 Units", "25 Units", "20 Units"})
        EXPECT_TRUE(subtitles.contains(QString::fromLatin1(figure))) << figure;

    // Each kind's item holds its own figure under its title, beside its icon.
    QHash<QString, TUsageItem *> items;
    for (TUsageItem *item : frame.UsageItems())
        items.insert(item->Title(), item);
    const std::pair<const char *, const char *> figures[] = {
        {"BI Workspaces", "30 Units"}, {"Connections", "25 Units"}, {"Queries", "20 Units"},
        {"Pipelines", "0 Unit"},       {"Snippets", "0 Unit"}};
    for (const auto &[title, figure] : figures) {
        TUsageItem *item = items.value(QString::fromLatin1(title));
        ASSERT_NE(item, nullptr) << title;
        EXPECT_EQ(item->Subtitle(), QString::fromLatin1(figure)) << title;
        EXPECT_FALSE(item->FIcon->pixmap().isNull()) << title;
        EXPECT_EQ(item->height(), 32) << title;
    }
    EXPECT_EQ(frame.UsageItems().first()->Title(), projectTitle(frame));
    // The grid: two rows, no shown item covering another (the pipelines'
    // item waits for the instance to say it keeps pipelines).
    const QList<TUsageItem *> all = frame.UsageItems();
    for (int i = 0; i < all.size(); ++i)
        for (int j = i + 1; j < all.size(); ++j)
            if (all[i]->isVisibleTo(&frame) && all[j]->isVisibleTo(&frame))
                EXPECT_FALSE(all[i]->geometry().intersects(all[j]->geometry())) << i << " " << j;
    host->Free();
    FreeAllCMBaseWrappers();
}

// A signed-in account's page has no control to start in; the window must
// still close on Escape, which the filter edit keeps for itself.
TEST_F(CloudClientTest, EscapeClosesTheCloudManagerOfASignedInAccount)
{
    FacadeInUse inUse(&facade);
    signInPlainUser();
    {
        std::unique_ptr<TCloudManagerForm> made(TBaseForm::Create<TCloudManagerForm>());
        TCloudManagerForm &form = *made;
        form.FCMContext = ApplicationContext();
        form.PrepareShow();
        ASSERT_TRUE(form.SelectCloudByHandle(cloud));
        form.show();
        form.activateWindow();
        QApplication::processEvents();
        QWidget *focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        EXPECT_EQ(qobject_cast<QLineEdit *>(focused), nullptr) << "the filter edit holds the focus";
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(focused, &escape);
        EXPECT_FALSE(form.isVisible());
    }
    FreeAllCMBaseWrappers();
}

// The sign-in page takes the place of the account page on Sign Out; for a
// moment both standing in the window made it grow past its own size.
TEST_F(CloudClientTest, SigningOutKeepsTheCloudManagersSize)
{
    FacadeInUse inUse(&facade);
    signInPlainUser();
    {
        std::unique_ptr<TCloudManagerForm> made(TBaseForm::Create<TCloudManagerForm>());
        TCloudManagerForm &form = *made;
        form.FCMContext = ApplicationContext();
        form.PrepareShow();
        ASSERT_TRUE(form.SelectCloudByHandle(cloud));
        form.show();
        QApplication::processEvents();
        const QSize before = form.size();
        TCloudPanel *panel = form.findChild<TCloudPanel *>();
        ASSERT_NE(panel, nullptr);

        facade.zelmoraSyncSignOut(cloud, cloud);
        ASSERT_TRUE(waitFor("ZwsSignedOut"));
        panel->RefreshControls();
        QApplication::processEvents();
        EXPECT_EQ(form.size(), before);
        ASSERT_NE(panel->ObtainDefaultActiveControl(), nullptr) << "the sign-in page is shown";
    }
    FreeAllCMBaseWrappers();
}

} // namespace
