// The connection manager's cloud project commands over the real libkor
// signed in to the loopback cloud stand-in: each changes what the cloud
// holds, a refusal changes nothing, and no command the manager offers for a
// cloud, a cloud project or the local project is dead.
#include "CMCloud.h"
#include "CMContext.h"
#include "CMProject.h"
#include "ChartsListConnections.h"
#include "Connection.h"
#include "ManageConnections.h"
#include "ManageConnectionsNodes.h"
#include "ZelmoraCipher.h"
#include "ZelmoraRoutines_ChildLists.h"
#include "ZelmoraSyncManageProject.h"
#include "VirtualStringTree.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QImage>
#include <QLabel>
#include <QTest>
#include <QTreeWidget>

#include "CloudStandIn.h"
#include "ConnectionWindowFixture.h"
#include "DialogServices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace connections_ManageCloudProjectsTest {

using namespace libkorInterface;

// The property number under which the tests write a connection's name into its working copy.
constexpr qint32 ServerName = 0;
// The sign-in state is asked for by this instance id, while the other cloud calls in SetUp take
// the cloud's handle.
const QString PublicCloudInstance = QStringLiteral("5c0e7a2e-8d1b-4f3a-9e61-2b7d0c4a9f10");
// The number of the context's list property that holds the clouds; SetUp reads its element 0.
constexpr qint32 ContextClouds = 2;

// Whether choosing the action runs something: a handler of its own beside
// the menus that show it.
bool RunsSomething(QAction *action)
{
    // QObject::receivers is protected. Taken through a derived class, its member pointer has the
    // type of a QObject member and can be called on an object of any QObject class.
    struct Probe : QObject {
        static int Receivers(const QObject *object, const char *signal)
        {
            return (object->*(&Probe::receivers))(signal);
        }
    };
    // A QMenu connects itself to the triggered signal of the actions it holds, so each menu
    // accounts for one receiver. An action in one menu with no handler has 1 receiver, and 1 > 1
    // is false; with a handler it has 2.
    int framework = 0;
    for (const QObject *owner : action->associatedObjects())
        framework += qobject_cast<const QMenu *>(owner) != nullptr;
    return Probe::Receivers(action, SIGNAL(triggered(bool))) > framework;
}

class ManageCloudProjectsTest : public ProjectWindowTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(registry.isValid());
        QFile accounts(registry.filePath(QStringLiteral("CloudAccounts.json")));
        ASSERT_TRUE(accounts.open(QIODevice::WriteOnly));
        accounts.write("{\"publicCloudURL\": \"" + cloudServer.base().toUtf8() + "\"}");
        accounts.close();
        // The key file lies in the test's own directory, so the user's key file is left alone.
        // TearDown clears the key again.
        SetUserCipherKeyFile(registry.filePath(QLatin1String(UserKeyFileName)));
        cloudServer.addUser({"u1", "ann@example.com", "secret-pass-1", "Ann", "Lee", false, QString()});
        cloudServer.addUser({"u2", "bob@example.com", "secret-pass-2", "Bob", "Ray", false, QString()});
        ProjectWindowTest::SetUp();
        void *product = facade.getZelmoraContext();
        void *reader = facade.beginReadAccess(product);
        // The object is read between the begin and the end of a read access. The handle is kept
        // and used after the access has ended.
        cloudHandle = kor::objectReadObject(reader, ContextClouds, 0);
        facade.endAccess(reader);
        ASSERT_NE(cloudHandle, nullptr);
        // The sign-in is not finished when this call returns, hence the wait on the signed-in
        // state before a project is added.
        facade.zelmoraSyncSignIn(cloudHandle, QStringLiteral("ann@example.com"), QStringLiteral("secret-pass-1"),
                                 nullptr);
        ASSERT_TRUE(WaitFor([&] { return facade.zelmoraSyncIsSignedIn(PublicCloudInstance); }));
        // The call fills in financeHandle, which the tests use later as the project to save
        // connections in and to wait for.
        ASSERT_TRUE(facade.zelmoraSyncProjectAdd(cloudHandle, QStringLiteral("Finance"), financeHandle, nullptr));
        // bob's project, shared with ann.
        const QString audit = cloudServer.addProject(QStringLiteral("Audit"), QStringLiteral("u2"));
        cloudServer.addMember(audit, QStringLiteral("u1"), 2);
        ASSERT_TRUE(facade.zelmoraSyncBigSync(cloudHandle, true, false, false, nullptr));
        auto *context = dynamic_cast<TCMContext *>(ObtainCMBaseByHandle(product, true));
        ASSERT_NE(context, nullptr);
        // The lists are filled from the top down: the context's clouds first, then the projects of
        // the cloud.
        SyncObjectChildList(context, gnCloud);
        auto *cloud = dynamic_cast<TCMCloud *>(ObtainCMBaseByHandle(cloudHandle, true));
        ASSERT_NE(cloud, nullptr);
        SyncObjectChildList(cloud, gnProject);
        // Created last, when the lists are complete, so that its tree has the project nodes from
        // the start.
        manager = TBaseForm::Create<TManageConnectionsForm>();
        manager->PrepareShow(nullptr, false, false);
    }
    void TearDown() override
    {
        // An ASSERT that fails in SetUp returns early, and gtest still calls TearDown, so there
        // may be no manager yet.
        if (manager)
            manager->Free();
        // A test's hook may refer to local variables of its body, which are gone by now.
        SetModalDialogHook({});
        ProjectWindowTest::TearDown();
        SetUserCipherKey({});
    }

    // Looks through the direct children of the cloud's node by the start of their text, so
    // "Finance" also finds "Finances 2027". Gives nullptr when the cloud has no node or no child
    // matches. The tests look a node up anew after each command instead of keeping the pointer.
    QTreeWidgetItem *ProjectNode(const QString &name) const
    {
        QTreeWidgetItem *cloudNode = manager->FindNodeByHandle(cloudHandle);
        for (int i = 0; cloudNode && i < cloudNode->childCount(); ++i)
            if (cloudNode->child(i)->text(0).startsWith(name))
                return cloudNode->child(i);
        return nullptr;
    }
    // The manager's commands work on the current node, so a test selects one before it calls a
    // command.
    void Select(QTreeWidgetItem *node) { manager->vtConns->setCurrentItem(node); }
    // Waits until no node of the manager shows the loading animation.
    bool Settled(void *handle)
    {
        // Asks about the node of the given handle and passes on the result of the wait, which the
        // caller has to check.
        return WaitFor([&] { return !manager->IsLoading(handle); });
    }

    CloudStandIn cloudServer;
    void *cloudHandle = nullptr;
    void *financeHandle = nullptr;
    TManageConnectionsForm *manager = nullptr;
};

TEST_F(ManageCloudProjectsTest, EachProjectCommandChangesWhatTheCloudHolds)
{
    SetModalDialogHook([](QDialog &) { return 1; }); // every question answered OK
    ASSERT_NE(ProjectNode(QStringLiteral("Finance")), nullptr);
    ASSERT_NE(ProjectNode(QStringLiteral("Audit")), nullptr);

    // New Project: the dialog makes it, its node is selected.
    auto *timer = new QTimer;
    // NewProject does not return while its dialog is open. A timer that fires inside the dialog's
    // own event loop fills it in, and so has to be started before the command.
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, timer, [timer] {
        auto *dialog = qobject_cast<TZelmoraSyncManageProjectForm *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        // Stopped before OK is clicked, so that it cannot fire again while the click is handled.
        // It is deleted later because this code runs inside the timer's own signal.
        timer->stop();
        timer->deleteLater();
        dialog->edProjectName->setText(QStringLiteral("Budget"));
        dialog->btOKClick();
    });
    timer->start();
    Select(manager->FindNodeByHandle(cloudHandle));
    manager->NewProject();
    EXPECT_TRUE(cloudServer.projectNames().contains(QStringLiteral("Budget")));
    ASSERT_NE(ProjectNode(QStringLiteral("Budget")), nullptr);
    EXPECT_EQ(manager->vtConns->currentItem(), ProjectNode(QStringLiteral("Budget")));

    // Rename: edited in place, the cloud takes the new name.
    Select(ProjectNode(QStringLiteral("Finance")));
    manager->RenameProject();
    // Setting the node's text stands for the user's typing; nothing else hands the new name to the
    // manager.
    ProjectNode(QStringLiteral("Finance"))->setText(0, QStringLiteral("Finances 2027"));
    ASSERT_TRUE(Settled(financeHandle));
    EXPECT_TRUE(cloudServer.projectNames().contains(QStringLiteral("Finances 2027")));
    // Looked up by the longer name, since the prefix "Finance" would also be found if the rename
    // had failed.
    EXPECT_NE(ProjectNode(QStringLiteral("Finances 2027")), nullptr);

    // Delete: gone from the cloud and the tree.
    Select(ProjectNode(QStringLiteral("Budget")));
    // The argument tells the two commands apart: false deletes the project for everyone, true only
    // takes the user out of it.
    manager->DeleteProject(false);
    ASSERT_TRUE(WaitFor([&] { return !cloudServer.projectNames().contains(QStringLiteral("Budget")); }));
    ASSERT_TRUE(WaitFor([&] { return ProjectNode(QStringLiteral("Budget")) == nullptr; }));

    // Quit: ann is no member of bob's project any more, which bob keeps.
    const QString audit = cloudServer.projectUUID(QStringLiteral("Audit"));
    Select(ProjectNode(QStringLiteral("Audit")));
    manager->DeleteProject(true);
    ASSERT_TRUE(WaitFor([&] { return ProjectNode(QStringLiteral("Audit")) == nullptr; }));
    EXPECT_FALSE(cloudServer.membersOf(audit).contains(QStringLiteral("u1")));
    EXPECT_TRUE(cloudServer.membersOf(audit).contains(QStringLiteral("u2")));

    // Refresh: a project another client made is listed.
    cloudServer.addMember(cloudServer.addProject(QStringLiteral("Sales"), QStringLiteral("u2")),
                          QStringLiteral("u1"), 1);
    Select(manager->FindNodeByHandle(cloudHandle));
    manager->SyncCloudConnections();
    ASSERT_TRUE(WaitFor([&] { return ProjectNode(QStringLiteral("Sales")) != nullptr; }));
}

// Import Connection Settings from Project: the local project's and the
// cloud projects' connections of the type, each below its project, and
// only the projects that hold one.
TEST_F(ManageCloudProjectsTest, ThePickerListsTheConnectionsOfTheCloudProjectsBelowThem)
{
    // Saves a new connection in the project the way the editor does: a form service is opened for
    // the project, prepares a working copy, and saves it after its name is written. The service is
    // deleted at the end, while the saved connection stays.
    const auto saveNew = [&](void *project, TCMObjectType type, TCMFormType formType, const char *name) {
        void *editor = facade.createFormService(formType);
        facade.setFormServiceUsingHolder(editor, project);
        facade.openFormService(editor);
        facade.designFormPrepareNewObject(editor, project, type);
        facade.connFormCompleteWorkingCopy(editor);
        void *accessor = kor::beginReadWriteAccess(facade.FCCHandle, facade.designFormGetDirtyObjectRef(editor));
        kor::objectWriteString(accessor, ServerName, name, -1);
        // The write access is ended before the save reads the working copy.
        kor::endAccess(facade.FCCHandle, accessor);
        EXPECT_EQ(facade.connFormSave(editor, true), 0) << name;
        facade.deleteFormService(editor);
    };
    // Two connections of the wanted type in two projects, and a Redis one beside them that the
    // picker must leave out.
    saveNew(localProject(), Server_PGSQL, FormTypeConnForm_PGSQL, "local sales");
    saveNew(financeHandle, Server_PGSQL, FormTypeConnForm_PGSQL, "cloud sales");
    saveNew(financeHandle, Server_REDIS, FormTypeConnForm_REDIS, "cloud cache");

    auto *picker = TBaseForm::Create<TChartsListConnectionsForm>();
    picker->PrepareShow(ccPGSQL, -1);
    QStringList shown;
    for (QTreeWidgetItemIterator it(picker->vtConnections); *it; ++it) {
        // Two blanks for each ancestor show the depth in the text: "cloud sales" lies below
        // Finance and Zelmora Cloud and gets four.
        QString indent;
        for (QTreeWidgetItem *up = (*it)->parent(); up; up = up->parent())
            indent += QStringLiteral("  ");
        shown << indent + (*it)->text(0);
    }
    // "Audit" holds no connection of the type and is left out.
    EXPECT_EQ(shown.join(QLatin1Char('|')).toStdString(),
              "My Connections|  local sales|Zelmora Cloud|  Finance|    cloud sales");
    EXPECT_TRUE(picker->vtConnections->rootIsDecorated());

    // A project or cloud is no choice; the cloud connection is.
    QTreeWidgetItem *cloudSales = picker->vtConnections->topLevelItem(1)->child(0)->child(0);
    picker->vtConnections->setCurrentItem(cloudSales->parent());
    EXPECT_FALSE(picker->btOK->isEnabled());
    picker->vtConnections->setCurrentItem(cloudSales);
    EXPECT_TRUE(picker->btOK->isEnabled());
    EXPECT_NE(picker->ObtainSelectedConnection(), nullptr);

    // The filter keeps a project while one of its connections matches.
    picker->beTextFilter->setText(QStringLiteral("LOCAL"));
    EXPECT_FALSE(picker->vtConnections->topLevelItem(0)->isHidden());
    EXPECT_TRUE(picker->vtConnections->topLevelItem(1)->isHidden());
    picker->Free();
}

// The profile list of a connection kept in the cloud marks its Main Profile
// with the cloud picture after its text; a local connection's has none.
TEST_F(ManageCloudProjectsTest, TheMainProfileOfACloudConnectionCarriesTheCloudMarker)
{
    const auto saveNew = [&](void *project, const char *name) {
        void *editor = facade.createFormService(FormTypeConnForm_PGSQL);
        facade.setFormServiceUsingHolder(editor, project);
        facade.openFormService(editor);
        facade.designFormPrepareNewObject(editor, project, Server_PGSQL);
        facade.connFormCompleteWorkingCopy(editor);
        void *accessor = kor::beginReadWriteAccess(facade.FCCHandle, facade.designFormGetDirtyObjectRef(editor));
        kor::objectWriteString(accessor, ServerName, name, -1);
        kor::endAccess(facade.FCCHandle, accessor);
        EXPECT_EQ(facade.connFormSave(editor, true), 0) << name;
        // The saved object's handle has to be fetched while the form service still exists; it
        // stays usable after the service is deleted.
        void *made = facade.designFormGetContextObjectRef(editor);
        facade.deleteFormService(editor);
        return made;
    };
    void *local = saveNew(localProject(), "local sales");
    void *cloud = saveNew(financeHandle, "cloud sales");
    manager->show();
    // How far right the Main Profile's row shows anything but its background.
    const auto rightmostDrawn = [&](void *server) {
        // Stays -1 when the node never shows up or nothing is drawn, so a failure cannot pass for
        // a measured width.
        int rightmost = -1;
        if (!WaitFor([&] { return manager->FindNodeByHandle(server) != nullptr; }))
            return rightmost;
        manager->SelectNodeByHandle(server);
        QTimer timer;
        timer.setInterval(20);
        QObject::connect(&timer, &QTimer::timeout, &timer, [&] {
            // The editor counts as ready once its window title is the final one. Until then the
            // timer keeps polling.
            auto *editor = dynamic_cast<TConnectionForm *>(QApplication::activeModalWidget());
            if (!editor || editor->windowTitle() != editor->TitleCap())
                return;
            timer.stop();
            QApplication::processEvents();
            QTreeWidget *tree = editor->vtProfile;
            const QRect row = tree->visualItemRect(tree->topLevelItem(0));
            const QImage shot = tree->viewport()->grab().toImage();
            // The background is sampled near the row's right end, where neither the text nor the
            // marker reaches.
            const QColor background = shot.pixelColor(row.right() - 1, row.center().y());
            for (int y = row.top() + 2; y < row.bottom() - 1; ++y)
                for (int x = row.left(); x < row.right() - 2; ++x) {
                    const QColor at = shot.pixelColor(x, y);
                    // The differences of the three channels are added up, and a sum of 60 or less
                    // counts as background. A pixel that is off by 20 in each channel is ignored,
                    // one that is off by 21 is drawn.
                    if (std::abs(at.red() - background.red()) + std::abs(at.green() - background.green()) +
                            std::abs(at.blue() - background.blue()) > 60)
                        rightmost = std::max(rightmost, x);
                }
            QTest::mouseClick(editor->btCancel, Qt::LeftButton);
            // If the click set no result, the editor is closed directly, as the modal loop would
            // otherwise never end.
            if (editor->ModalResult() == mrNone)
                editor->SetModalResult(mrCancel);
        });
        timer.start();
        // Returns only after the timer has closed the editor, so rightmost holds its final value
        // on the next line.
        manager->miEditConnection->trigger();
        return rightmost;
    };
    const int localRight = rightmostDrawn(local);
    const int cloudRight = rightmostDrawn(cloud);
    ASSERT_GT(localRight, 0);
    // The marker: 16 pixels wide, 8 after the text.
    EXPECT_GE(cloudRight - localRight, 16) << localRight << " / " << cloudRight;
}

// A connection made in a cloud project just now is a cloud object by the
// time the user deletes it: the question carries the cloud warning.
TEST_F(ManageCloudProjectsTest, DeletingAJustMadeCloudConnectionWarnsOfTheCloud)
{
    // The manager is open before the connection exists, so its node has to arrive through the list
    // change that the save causes.
    manager->show();
    void *editor = facade.createFormService(FormTypeConnForm_PGSQL);
    facade.setFormServiceUsingHolder(editor, financeHandle);
    facade.openFormService(editor);
    facade.designFormPrepareNewObject(editor, financeHandle, Server_PGSQL);
    facade.connFormCompleteWorkingCopy(editor);
    void *accessor = kor::beginReadWriteAccess(facade.FCCHandle, facade.designFormGetDirtyObjectRef(editor));
    kor::objectWriteString(accessor, ServerName, "cloud sales", -1);
    kor::endAccess(facade.FCCHandle, accessor);
    ASSERT_EQ(facade.connFormSave(editor, true), 0);
    void *made = facade.designFormGetContextObjectRef(editor);
    facade.deleteFormService(editor);
    ASSERT_TRUE(WaitFor([&] { return manager->FindNodeByHandle(made) != nullptr; }));
    manager->SelectNodeByHandle(made);

    QString asked;
    // Collects the texts of the question's labels and then declines it, so the connection must
    // still be there at the end.
    SetModalDialogHook([&](QDialog &dialog) {
        for (const QLabel *label : dialog.findChildren<QLabel *>())
            asked += label->text() + QLatin1Char('\n');
        return int(mrCancel);
    });
    manager->miDelConnection->trigger();
    EXPECT_TRUE(asked.contains(QStringLiteral("cloud sales"))) << asked.toStdString();
    EXPECT_TRUE(asked.contains(QStringLiteral("will be removed from Zelmora Cloud"))) << asked.toStdString();
    EXPECT_NE(manager->FindNodeByHandle(made), nullptr) << "a declined question changes nothing";
}

// A project another user shares shows its owner after its name, in grey,
// and is found by its name alone.
TEST_F(ManageCloudProjectsTest, ThePickerNamesTheOwnerOfASharedProjectApart)
{
    QTreeWidgetItem *auditNode = ProjectNode(QStringLiteral("Audit"));
    ASSERT_NE(auditNode, nullptr);
    // SetUp keeps no handle for Audit, so it is taken from the project's node.
    void *audit = ManageConnectionsNodes::HandleOf(auditNode);
    void *editor = facade.createFormService(FormTypeConnForm_PGSQL);
    facade.setFormServiceUsingHolder(editor, audit);
    facade.openFormService(editor);
    facade.designFormPrepareNewObject(editor, audit, Server_PGSQL);
    facade.connFormCompleteWorkingCopy(editor);
    void *accessor = kor::beginReadWriteAccess(facade.FCCHandle, facade.designFormGetDirtyObjectRef(editor));
    kor::objectWriteString(accessor, ServerName, "audit sales", -1);
    kor::endAccess(facade.FCCHandle, accessor);
    ASSERT_EQ(facade.connFormSave(editor, true), 0);
    facade.deleteFormService(editor);

    auto *picker = TBaseForm::Create<TChartsListConnectionsForm>();
    picker->PrepareShow(ccPGSQL, -1);
    // The exact match fails if the owner is part of the node's own text. The search is recursive
    // because the project lies below the cloud.
    const QList<QTreeWidgetItem *> found =
        picker->vtConnections->findItems(QStringLiteral("Audit"), Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found.first()->data(0, SecondaryTextRole).toString(), QStringLiteral("(Bob Ray)"));
    EXPECT_EQ(found.first()->child(0)->text(0), QStringLiteral("audit sales"));
    picker->Free();
}

TEST_F(ManageCloudProjectsTest, AProjectTheServerWillNotDeleteStaysWhereItWas)
{
    // The question is answered with yes, so that it is the server and not the user who stops the
    // deletion.
    SetModalDialogHook([](QDialog &) { return 1; });
    // Only bob may delete his project; the refusal leaves it everywhere.
    Select(ProjectNode(QStringLiteral("Audit")));
    manager->DeleteProject(false);
    // Lets the command's queued work begin. The condition below could already hold before it, and
    // the wait would then end too early.
    QApplication::processEvents();
    ASSERT_TRUE(WaitFor([&] {
        // Looked up again in each round, because the node may be missing or replaced while the
        // refusal is handled.
        QTreeWidgetItem *node = ProjectNode(QStringLiteral("Audit"));
        return node && !manager->IsLoading(ManageConnectionsNodes::HandleOf(node));
    }));
    EXPECT_FALSE(cloudServer.projectUUID(QStringLiteral("Audit")).isEmpty());
    EXPECT_NE(ProjectNode(QStringLiteral("Audit")), nullptr);
}

// Every command the manager offers for a node, as its menus open for it,
// runs something or is disabled.
TEST_F(ManageCloudProjectsTest, NoOfferedCommandIsDead)
{
    struct Case {
        const char *node;
        QTreeWidgetItem *item;
    };
    const Case cases[] = {
        {"cloud", manager->FindNodeByHandle(cloudHandle)},
        {"own project", ProjectNode(QStringLiteral("Finance"))},
        {"shared project", ProjectNode(QStringLiteral("Audit"))},
        {"local project", manager->FindNodeByHandle(localProject())},
    };
    for (const Case &c : cases) {
        ASSERT_NE(c.item, nullptr) << c.node;
        Select(c.item);
        // These two calls set which entries are shown and enabled for the selected node, as
        // happens when the menus open, but without showing a menu.
        manager->PopupRightClickPopup();
        manager->PopupNewPopup();
        for (QMenu *menu : {manager->PopupRightClick, manager->PopupNew})
            for (QAction *action : menu->actions())
                if (!action->isSeparator() && !action->menu() && action->isVisible() && action->isEnabled())
                    EXPECT_TRUE(RunsSomething(action)) << c.node << ": " << action->text().toStdString();
    }
}

} // namespace connections_ManageCloudProjectsTest
