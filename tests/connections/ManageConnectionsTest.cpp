// The connection manager, the connection picker and the two link dialogs
// over the real libkor: what a drop does, which commands each kind of node
// offers, deleting with the right question, the picker's plain list, and
// the link dialogs' hand-over to the core library.
#include "ChartsListConnections.h"
#include "ConnectionLinkOpener.h"
#include "ConnectionWindowFixture.h"
#include "ManageConnections.h"
#include "ManageConnectionsNodes.h"
#include "NewConnectionChooser.h"
#include "URIDialog.h"
#include "URIShareDialog.h"

#include "CMProject.h"
#include "CMServer.h"
#include "Connection.h"
#include "RkSmartTabs.h"
#include "ThemeColors.h"
#include "WindowlessPictures.h"
#include "ZelmoraOptions.h"
#include "ZelmoraRoutines_LibKor.h"

#include <QAction>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <atomic>
#include <functional>
#include <future>

namespace connections_ManageConnectionsTest {

using namespace libkorInterface;

constexpr qint32 ServerName = 0;
constexpr qint32 ActiveSettings = 10;
constexpr qint32 PGSQLHost = 18;
constexpr qint32 PGSQLPassword = 22;

// ---- What a drop does (no library needed) ----------------------------------------------------

TEST(ConnectionDrop, FollowsWhereTheConnectionComesFromAndWhereItLands)
{
    int p1 = 0, p2 = 0, g1 = 0, g2 = 0;
    struct Case {
        TConnectionDropPlace place;
        TConnectionDropAction expected;
        const char *what;
    };
    const Case cases[] = {
        {{&p1, nullptr, &p2, nullptr}, TConnectionDropAction::CopyToProject, "another project"},
        {{&p1, &g1, &p2, &g2}, TConnectionDropAction::CopyToProject, "a group of another project"},
        {{&p1, nullptr, &p1, &g1}, TConnectionDropAction::MoveIntoGroup, "a group of its own project"},
        {{&p1, &g1, &p1, &g2}, TConnectionDropAction::MoveIntoGroup, "another group of its project"},
        {{&p1, &g1, &p1, &g1}, TConnectionDropAction::None, "its own group"},
        {{&p1, &g1, &p1, nullptr}, TConnectionDropAction::LeaveGroup, "its own project while grouped"},
        {{&p1, nullptr, &p1, nullptr}, TConnectionDropAction::None, "its own project, in no group"},
        {{nullptr, nullptr, &p1, nullptr}, TConnectionDropAction::None, "no source project"},
        {{&p1, nullptr, nullptr, nullptr}, TConnectionDropAction::None, "no target"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(DecideConnectionDrop(c.place), c.expected) << c.what;
}

TEST(ConnectionDeleteMessage, HasASecondLineOnlyForACloudConnection)
{
    EXPECT_EQ(DeleteConnectionMessage(QStringLiteral("sales"), false),
              QStringLiteral("Are you sure you want to delete \"sales\"?"));
    EXPECT_EQ(DeleteConnectionMessage(QStringLiteral("sales"), true),
              QStringLiteral("Are you sure you want to delete \"sales\"?\r\n(Warning: All queries and virtual groups "
                             "under this connection will be removed from Zelmora Cloud)"));
}

TEST(URIFeatures, AreNamedForTheCoreLibraryInDeclarationOrder)
{
    EXPECT_EQ(URIFeatureNames({}), QStringList());
    EXPECT_EQ(URIFeatureNames({ufNewPrivateCloud}), QStringList{QStringLiteral("onpremserver")});
}

// ---- Windows over the real library ----------------------------------------------------------

// Once a modal window of class T shows, inspects it and closes it with
// Cancel (windows shown with ShowModal run their own loop).
template <class T> void CloseWhenShown(std::function<void(T *)> inspect)
{
    auto *timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, inspect] {
        auto *window = dynamic_cast<T *>(QApplication::activeModalWidget());
        if (!window)
            return;
        timer->stop();
        timer->deleteLater();
        inspect(window);
        window->SetModalResult(mrCancel);
    });
    timer->start();
}

class ManageConnectionsTest : public ProjectWindowTest {
protected:
    void TearDown() override
    {
        if (manager)
            manager->Free();
        SetModalDialogHook({});
        ProjectWindowTest::TearDown();
    }

    template <class Work> auto read(void *handle, Work work)
    {
        void *accessor = kor::beginReadAccess(facade.FCCHandle, handle);
        auto value = work(accessor);
        kor::endAccess(facade.FCCHandle, accessor);
        return value;
    }
    void *saveNew(TCMFormType formType, TCMObjectType serverType, const std::string &name)
    {
        void *editor = facade.createFormService(formType);
        facade.setFormServiceUsingHolder(editor, localProject());
        facade.openFormService(editor);
        facade.designFormPrepareNewObject(editor, localProject(), serverType);
        facade.connFormCompleteWorkingCopy(editor);
        void *working = facade.designFormGetDirtyObjectRef(editor);
        void *accessor = kor::beginReadWriteAccess(facade.FCCHandle, working);
        kor::objectWriteString(accessor, ServerName, name.c_str(), -1);
        void *settings = kor::objectReadObject(accessor, ActiveSettings, -1);
        kor::endAccess(facade.FCCHandle, accessor);
        if (formType == FormTypeConnForm_PGSQL) {
            accessor = kor::beginReadWriteAccess(facade.FCCHandle, settings);
            kor::objectWriteString(accessor, PGSQLHost, "db.example.org", -1);
            kor::objectWriteString(accessor, PGSQLPassword, "s3cr3t", -1);
            kor::endAccess(facade.FCCHandle, accessor);
        }
        EXPECT_EQ(facade.connFormSave(editor, true), 0);
        facade.deleteFormService(editor);
        QApplication::processEvents();
        return findServer(name);
    }
    void *findServer(const std::string &name)
    {
        auto *project = ObtainCMBaseByHandle(localProject(), true);
        project->beginReadAccess();
        const qint32 count = project->GetListCountProp(10);
        QList<void *> handles;
        for (qint32 i = 0; i < count; ++i)
            handles.append(project->readObject(10, i));
        project->endAccess();
        for (void *handle : handles) {
            char *text = nullptr;
            read(handle, [&](void *a) {
                kor::objectReadString(a, ServerName, -1, &text);
                return 0;
            });
            const bool found = text && name == text;
            kor::stringFree(text);
            if (found)
                return handle;
        }
        return nullptr;
    }
    // Opens the saved connection's Edit or Duplicate window from the menu
    // of a new manager; once its values are loaded, look runs on it and the
    // window is cancelled.
    void WithEditorOf(void *saved, bool duplicate, const std::function<void(TConnectionForm *)> &look)
    {
        Open(saved);
        manager->show();
        QTimer timer;
        timer.setInterval(20);
        QObject::connect(&timer, &QTimer::timeout, &timer, [&] {
            auto *editor = dynamic_cast<TConnectionForm *>(QApplication::activeModalWidget());
            if (!editor || editor->windowTitle() != editor->TitleCap())
                return;
            timer.stop();
            QApplication::processEvents();
            look(editor);
            QTest::mouseClick(editor->btCancel, Qt::LeftButton);
            if (editor->ModalResult() == mrNone)
                editor->SetModalResult(mrCancel);
        });
        timer.start();
        (duplicate ? manager->miDuplicateConnection : manager->miEditConnection)->trigger();
        manager->Free();
        manager = nullptr;
    }
    void Open(void *select = nullptr)
    {
        manager = TBaseForm::Create<TManageConnectionsForm>();
        manager->PrepareShow(select, false, false);
    }
    // A new group from the New menu with the top node chosen; the editor of
    // its name once it has the focus, nil when it never gets it.
    QLineEdit *StartNewGroup()
    {
        manager->vtConns->setCurrentItem(manager->vtConns->topLevelItem(0));
        manager->miPopupNewNewVirtualGroup->trigger();
        QLineEdit *editor = nullptr;
        const bool editing = WaitFor([&] {
            editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
            return editor && manager->vtConns->isAncestorOf(editor);
        });
        return editing ? editor : nullptr;
    }
    QStringList VisibleEntries(QMenu *menu)
    {
        QStringList shown;
        for (QAction *action : menu->actions())
            if (action->isVisible())
                shown.append(action->isSeparator() ? QStringLiteral("-") : action->text());
        return shown;
    }

    TManageConnectionsForm *manager = nullptr;
};

TEST_F(ManageConnectionsTest, ListsMyConnectionsAndSelectsTheConnectionAskedFor)
{
    void *sales = saveNew(FormTypeConnForm_PGSQL, Server_PGSQL, "sales");
    ASSERT_NE(sales, nullptr);
    Open(sales);
    ASSERT_EQ(manager->vtConns->topLevelItemCount(), 1);
    EXPECT_EQ(manager->vtConns->topLevelItem(0)->text(0), QStringLiteral("My Connections"));
    EXPECT_EQ(manager->SelectedServerHandle(), sales);
    EXPECT_EQ(manager->laConnectionNameValue->text(), QStringLiteral("sales"));
    EXPECT_EQ(manager->laHostNameIpAddressValue->text(), QStringLiteral("db.example.org"));
    EXPECT_TRUE(manager->plConnInfo->isVisibleTo(manager));
    EXPECT_FALSE(manager->plProjectInfo->isVisibleTo(manager));

    // A filter in lower case finds the upper-case letters of a name; one
    // that no name holds hides every node.
    manager->beTextFilter->setText(QStringLiteral("SAL"));
    EXPECT_FALSE(manager->FindNodeByHandle(sales)->isHidden());
    manager->beTextFilter->setText(QStringLiteral("zzz"));
    EXPECT_TRUE(manager->FindNodeByHandle(sales)->isHidden());
    EXPECT_TRUE(manager->vtConns->topLevelItem(0)->isHidden());
}

// My Connections lists its connections by system (MySQL, PostgreSQL, SQL
// Server, ..., MongoDB, Redis) and those of one system by name in natural
// order, when the window opens and after a save alike.
TEST_F(ManageConnectionsTest, ConnectionsAreListedBySystemThenByName)
{
    ASSERT_NE(saveNew(FormTypeConnForm_REDIS, Server_REDIS, "a cache"), nullptr);
    ASSERT_NE(saveNew(FormTypeConnForm_PGSQL, Server_PGSQL, "sales 10"), nullptr);
    ASSERT_NE(saveNew(FormTypeConnForm_MONGODB, Server_MONGODB, "docs"), nullptr);
    ASSERT_NE(saveNew(FormTypeConnForm_MYSQL, Server_MYSQL, "shop"), nullptr);
    ASSERT_NE(saveNew(FormTypeConnForm_PGSQL, Server_PGSQL, "sales 9"), nullptr);
    Open();
    const auto listed = [this] {
        QStringList names;
        QTreeWidgetItem *local = manager->vtConns->topLevelItem(0);
        for (int i = 0; local && i < local->childCount(); ++i)
            names.append(local->child(i)->text(0));
        return names;
    };
    EXPECT_EQ(listed(), (QStringList{"shop", "sales 9", "sales 10", "Zelmora Sample", "docs", "a cache"}));
    ASSERT_NE(saveNew(FormTypeConnForm_MSSQL, Server_MSSQL, "ledger"), nullptr);
    const QStringList expected{"shop", "sales 9", "sales 10", "ledger", "Zelmora Sample", "docs", "a cache"};
    EXPECT_TRUE(WaitFor([&] { return listed() == expected; })) << listed().join(u',').toStdString();
}

// Escape closes the window from wherever the focus is, but in the search
// box, where it belongs to the search.
TEST_F(ManageConnectionsTest, EscapeClosesTheWindowUnlessTheSearchBoxHasTheFocus)
{
    struct Case {
        const char *where;
        std::function<QWidget *(TManageConnectionsForm *)> focus;
        bool closes;
    };
    const Case cases[] = {
        {"tree", [](TManageConnectionsForm *m) -> QWidget * { return m->vtConns; }, true},
        {"New button", [](TManageConnectionsForm *m) -> QWidget * { return m->btNew; }, true},
        {"Close button", [](TManageConnectionsForm *m) -> QWidget * { return m->btClose; }, true},
        {"search box", [](TManageConnectionsForm *m) -> QWidget * { return m->beTextFilter; }, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.where);
        Open();
        // Shown modally, as the callers show it; a window Escape left open
        // is closed by the test.
        bool closed = false;
        bool focusTaken = false;
        QTimer::singleShot(0, manager, [&] {
            QWidget *focused = c.focus(manager);
            manager->activateWindow();
            focused->setFocus();
            focusTaken = WaitFor([focused] { return focused->hasFocus(); });
            QTest::keyClick(focused, Qt::Key_Escape);
            QApplication::processEvents();
            closed = manager->isHidden();
            if (!closed)
                manager->SetModalResult(mrCancel);
        });
        manager->ShowModal();
        EXPECT_TRUE(focusTaken);
        EXPECT_EQ(closed, c.closes);
        manager->Free();
        manager = nullptr;
    }
}

// The lines under the panel headings and over the bottom bar are painted in
// the theme's separator colours: 0x505050 in the dark theme, the shadow
// colours in the light one; never black.
TEST_F(ManageConnectionsTest, TheSeparatorLinesTakeTheThemesColours)
{
    const TZelmoraTheme savedTheme = ZelmoraOptions.ZelmoraTheme;
    struct Case {
        TZelmoraTheme theme;
        QRgb heading, bottom;
    };
    const Case cases[] = {
        {themeDark, qRgb(0x50, 0x50, 0x50), qRgb(0x50, 0x50, 0x50)},
        {themeWindows, ColorToQColor(clBtnShadow).rgb(),
         ColorToQColor(ShiftColorLuminance(ColorToRGB(clBtnFace), -25)).rgb()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.theme));
        ZelmoraOptions.ZelmoraTheme = c.theme;
        Open();
        ZelmoraOptions.ZelmoraTheme = savedTheme;
        manager->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(manager));
        const QImage shot = manager->grab().toImage();
        const auto painted = [&](QWidget *line) {
            EXPECT_EQ(line->height(), 1);
            return shot.pixel(line->mapTo(manager, QPoint(line->width() / 2, 0)) * shot.devicePixelRatio());
        };
        // The project of the selected top node shows its panel.
        QWidget *heading = manager->findChild<QWidget *>(QStringLiteral("plProjectInfoSeparator"));
        ASSERT_NE(heading, nullptr);
        ASSERT_TRUE(heading->isVisible());
        EXPECT_EQ(painted(heading), c.heading);
        EXPECT_EQ(painted(manager->PanelSeparator), c.bottom);
        EXPECT_NE(painted(heading), qRgb(0, 0, 0));
        manager->Free();
        manager = nullptr;
    }
}

TEST_F(ManageConnectionsTest, MenusOfferTheCommandsOfEachKindOfNode)
{
    void *sales = saveNew(FormTypeConnForm_PGSQL, Server_PGSQL, "sales");
    Open(sales);
    manager->PopupRightClickPopup();
    EXPECT_EQ(VisibleEntries(manager->PopupRightClick),
              (QStringList{"New Connection", "Edit Connection...", "Delete Connection", "Duplicate Connection...",
                           "-", "Manage Group", "-", "Refresh"}));
    // No group in the project: nothing to move to, nothing to leave; no
    // cloud to refresh.
    EXPECT_FALSE(manager->miMoveToAction->isEnabled());
    EXPECT_FALSE(manager->miExcludeFromVirtualGroup->isEnabled());
    EXPECT_FALSE(manager->miRefreshConnections->isEnabled());

    manager->SelectNodeByHandle(localProject());
    manager->PopupRightClickPopup();
    EXPECT_EQ(VisibleEntries(manager->PopupRightClick),
              (QStringList{"New Connection", "-", "New Group", "-", "Refresh"}));
    manager->PopupNewPopup();
    EXPECT_TRUE(manager->miPopupNewNewConnection->isEnabled());
    EXPECT_TRUE(manager->miPopupNewNewVirtualGroup->isEnabled());
    EXPECT_FALSE(manager->miPopupNewNewProject->isEnabled());

    manager->vtConns->clearSelection();
    manager->vtConns->setCurrentItem(nullptr);
    manager->PopupRightClickPopup();
    EXPECT_EQ(VisibleEntries(manager->PopupRightClick), QStringList{"Refresh"});
    // With nothing selected a new connection still has its project.
    manager->PopupNewPopup();
    EXPECT_TRUE(manager->miPopupNewNewConnection->isEnabled());
}

TEST_F(ManageConnectionsTest, NewConnectionWithNothingSelectedOpensTheChooserForTheLocalProject)
{
    Open();
    manager->vtConns->clearSelection();
    manager->vtConns->setCurrentItem(nullptr);
    void *chooserProject = nullptr;
    bool sawChooser = false;
    CloseWhenShown<TConnectionDialogForm>([&](TConnectionDialogForm *chooser) {
        sawChooser = true;
        chooserProject = chooser->CMProject() ? chooser->CMProject()->FCCHandle : nullptr;
    });
    manager->NewConnection();
    EXPECT_TRUE(sawChooser);
    EXPECT_EQ(chooserProject, localProject());
}

TEST_F(ManageConnectionsTest, DeleteAsksAndRemovesTheNodeWhenTheLibraryDid)
{
    void *sales = saveNew(FormTypeConnForm_PGSQL, Server_PGSQL, "sales");
    void *other = saveNew(FormTypeConnForm_PGSQL, Server_PGSQL, "other");
    Open(sales);
    QStringList asked;
    int answer = mrCancel;
    SetModalDialogHook([&](QDialog &dialog) {
        asked.append(dialog.windowTitle());
        return answer;
    });
    manager->DeleteConnection();
    EXPECT_EQ(asked.size(), 1);
    EXPECT_NE(manager->FindNodeByHandle(sales), nullptr) << "a declined question changes nothing";
    answer = 1;
    manager->DeleteConnection();
    ASSERT_TRUE(WaitFor([&] { return !manager->IsLoading(sales); }));
    EXPECT_EQ(manager->FindNodeByHandle(sales), nullptr);
    EXPECT_EQ(findServer("sales"), nullptr);
    EXPECT_NE(manager->FindNodeByHandle(other), nullptr);
}

TEST_F(ManageConnectionsTest, ADropOnTheOwnProjectOfAnUngroupedConnectionIsRefused)
{
    void *sales = saveNew(FormTypeConnForm_PGSQL, Server_PGSQL, "sales");
    void *other = saveNew(FormTypeConnForm_PGSQL, Server_PGSQL, "other");
    Open(sales);
    // The target is the nearest project or group above the node.
    EXPECT_EQ(manager->DropActionFor(sales, manager->FindNodeByHandle(other)), TConnectionDropAction::None);
    EXPECT_EQ(manager->DropActionFor(sales, manager->FindNodeByHandle(localProject())), TConnectionDropAction::None);
    // Something the tree does not show is never dropped.
    int unrelated = 0;
    EXPECT_EQ(manager->DropActionFor(&unrelated, manager->FindNodeByHandle(localProject())),
              TConnectionDropAction::None);
}

TEST_F(ManageConnectionsTest, AListNotificationOfAnyKindOfConnectionRebuildsTheProject)
{
    Open();
    // Redis and ODBC connections appear like any other.
    void *redis = saveNew(FormTypeConnForm_REDIS, Server_REDIS, "cache");
    void *odbc = saveNew(FormTypeConnForm_ODBC, Server_ODBC, "warehouse");
    ASSERT_TRUE(WaitFor([&] { return manager->FindNodeByHandle(redis) && manager->FindNodeByHandle(odbc); }));
    manager->SelectNodeByHandle(odbc);
    EXPECT_EQ(manager->laPortValue->text(), QStringLiteral("--"));
}

// The search boxes of the manager and of the picker show the search
// picture at their left, before the text.
TEST_F(ManageConnectionsTest, TheSearchBoxesShowTheSearchPictureAtTheirLeft)
{
    const auto pictureAtLeft = [](QLineEdit *box) {
        const QImage search = ImageListIcon16(box, 708).pixmap(16, 16).toImage();
        for (QToolButton *button : box->findChildren<QToolButton *>())
            if (button->isVisible() && button->x() < box->width() / 2 &&
                button->icon().pixmap(16, 16).toImage() == search)
                return true;
        return false;
    };
    Open();
    manager->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(manager));
    EXPECT_TRUE(pictureAtLeft(manager->beTextFilter));
    manager->Free();
    manager = nullptr;

    auto *picker = TBaseForm::Create<TChartsListConnectionsForm>();
    picker->PrepareShow(ccPGSQL, -1);
    picker->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(picker));
    EXPECT_TRUE(pictureAtLeft(picker->beTextFilter));
    picker->Free();
}

TEST_F(ManageConnectionsTest, ThePickerListsOnlyLocalConnectionsOfTheTypeAsAPlainList)
{
    void *sales = saveNew(FormTypeConnForm_PGSQL, Server_PGSQL, "sales");
    saveNew(FormTypeConnForm_REDIS, Server_REDIS, "cache");
    auto *picker = TBaseForm::Create<TChartsListConnectionsForm>();
    picker->PrepareShow(ccPGSQL, -1);
    EXPECT_FALSE(picker->windowIcon().availableSizes().isEmpty()) << "the picker carries the data source icon";
    ASSERT_EQ(picker->vtConnections->topLevelItemCount(), 1);
    EXPECT_EQ(picker->vtConnections->topLevelItem(0)->text(0), QStringLiteral("sales"));
    EXPECT_FALSE(picker->vtConnections->rootIsDecorated());
    EXPECT_FALSE(picker->btOK->isEnabled());
    EXPECT_EQ(picker->ObtainSelectedConnection(), nullptr);
    picker->vtConnections->setCurrentItem(picker->vtConnections->topLevelItem(0));
    EXPECT_TRUE(picker->btOK->isEnabled());
    EXPECT_EQ(picker->ObtainSelectedConnection(), sales);
    picker->beTextFilter->setText(QStringLiteral("xyz"));
    EXPECT_FALSE(picker->btOK->isEnabled());
    picker->Free();

    auto *empty = TBaseForm::Create<TChartsListConnectionsForm>();
    empty->PrepareShow(ccMONGODB, -1);
    EXPECT_EQ(empty->vtConnections->topLevelItemCount(), 0);
    EXPECT_FALSE(empty->laEmpty->isHidden());
    empty->Free();
}

// The Edit and Duplicate windows, with the profiles beside the pages, keep
// the editor's width of 900 whatever the kind of connection.
TEST_F(ManageConnectionsTest, EditAndDuplicateWindowsAreNineHundredWide)
{
    struct Case {
        TCMFormType formType;
        TCMObjectType serverType;
        const char *name;
    };
    const Case cases[] = {{FormTypeConnForm_MYSQL, Server_MYSQL, "shop"},
                          {FormTypeConnForm_MONGODB, Server_MONGODB, "docs"},
                          {FormTypeConnForm_PGSQL, Server_PGSQL, "sales"}};
    for (const Case &c : cases) {
        void *saved = saveNew(c.formType, c.serverType, c.name);
        ASSERT_NE(saved, nullptr);
        for (const bool duplicate : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (duplicate ? " duplicate" : " edit"));
            int width = 0, wanted = 0;
            WithEditorOf(saved, duplicate, [&](TConnectionForm *editor) {
                width = editor->width();
                wanted = editor->ScaleValue(900);
            });
            EXPECT_GT(wanted, 0);
            EXPECT_EQ(width, wanted);
        }
    }
}

// Editing or duplicating a saved connection shows its profiles beside the
// pages: the Main Profile selected, and the button that hides the list.
TEST_F(ManageConnectionsTest, EditAndDuplicateShowTheConnectionsProfiles)
{
    void *sales = saveNew(FormTypeConnForm_PGSQL, Server_PGSQL, "sales");
    for (const bool duplicate : {false, true}) {
        SCOPED_TRACE(duplicate ? "duplicate" : "edit");
        bool shown = false, listed = false, toggles = false;
        WithEditorOf(sales, duplicate, [&](TConnectionForm *editor) {
            shown = editor->plLeft->isVisible();
            listed = editor->vtProfile->topLevelItemCount() == 1 && editor->vtProfile->currentItem() &&
                     editor->vtProfile->currentItem()->text(0) == QStringLiteral("Main Profile");
            // The panel button hides the list and brings it back.
            QTest::mouseClick(editor->btLeftPanel, Qt::LeftButton);
            toggles = editor->btLeftPanel->isVisible() && editor->plLeft->isHidden();
            QTest::mouseClick(editor->btLeftPanel, Qt::LeftButton);
            toggles = toggles && editor->plLeft->isVisible();
        });
        EXPECT_TRUE(shown);
        EXPECT_TRUE(listed);
        EXPECT_TRUE(toggles);
    }
}

// With no connection of the type the picker says so in the middle of its
// list, the whole message in view, and OK stays off.
TEST_F(ManageConnectionsTest, ThePickerWithoutMatchingConnectionsShowsItsMessageWholeInTheMiddle)
{
    saveNew(FormTypeConnForm_PGSQL, Server_PGSQL, "sales");
    bool seen = false;
    QTimer timer;
    timer.setInterval(20);
    QObject::connect(&timer, &QTimer::timeout, &timer, [&] {
        auto *picker = dynamic_cast<TChartsListConnectionsForm *>(QApplication::activeModalWidget());
        if (!picker)
            return;
        timer.stop();
        QApplication::processEvents();
        seen = true;
        QWidget *viewport = picker->vtConnections->viewport();
        QLabel *message = picker->laEmpty;
        EXPECT_TRUE(message->isVisible());
        EXPECT_EQ(message->text(), QStringLiteral("No Connections Available"));
        EXPECT_EQ(message->geometry(), viewport->rect());
        EXPECT_GE(message->width(), message->fontMetrics().horizontalAdvance(message->text()));
        EXPECT_TRUE(message->alignment().testFlag(Qt::AlignHCenter));
        EXPECT_TRUE(message->alignment().testFlag(Qt::AlignVCenter));
        EXPECT_FALSE(picker->btOK->isEnabled());
        // Larger, the window keeps the message in the middle.
        picker->resize(picker->width() + 200, picker->height() + 100);
        QApplication::processEvents();
        EXPECT_EQ(message->geometry(), viewport->rect());
        QTest::mouseClick(picker->btCancel, Qt::LeftButton);
        if (picker->ModalResult() == mrNone)
            picker->SetModalResult(mrCancel);
    });
    timer.start();
    EXPECT_EQ(PickConnectionToImportFrom(nullptr, ccMONGODB, -1), nullptr);
    EXPECT_TRUE(seen);
}

// A group named in place is renamed once: the busy picture its node shows
// meanwhile is no edit of the name, so it starts no rename of its own and
// the node settles with its name. A new group is offered for its first
// edit, and listed, under the name the core library gave it, also when the
// user keeps that name with Escape.
TEST_F(ManageConnectionsTest, ANewGroupSettlesUnderTheNameItIsLeftWith)
{
    struct Case {
        const char *typed; // nullptr: Escape keeps the given name
        const char *listed;
    };
    for (const Case &c : {Case{"Reports", "Reports"}, Case{nullptr, "New Group"}}) {
        SCOPED_TRACE(c.listed);
        Open();
        manager->show();
        QLineEdit *editor = StartNewGroup();
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->text(), QStringLiteral("New Group"));
        void *group = ManageConnectionsNodes::HandleOf(manager->vtConns->currentItem());
        ASSERT_NE(group, nullptr);
        if (c.typed) {
            editor->selectAll();
            QTest::keyClicks(editor, QString::fromUtf8(c.typed));
            QTest::keyClick(editor, Qt::Key_Return);
        } else {
            QTest::keyClick(editor, Qt::Key_Escape);
        }
        // Settled: not busy now, nor a while later.
        EXPECT_TRUE(WaitFor([&] { return !manager->IsLoading(group); }, 3000));
        QTest::qWait(600);
        EXPECT_FALSE(manager->IsLoading(group));
        EXPECT_FALSE(manager->tiRefreshAnimate->isActive());
        manager->hide();
        // The manager opened again shows the group under that name.
        manager->Free();
        Open();
        ASSERT_NE(manager->FindNodeByHandle(group), nullptr);
        EXPECT_EQ(manager->FindNodeByHandle(group)->text(0), QString::fromUtf8(c.listed));
        manager->SelectNodeByHandle(group);
        EXPECT_EQ(manager->laVGroupNameValue->text(), QString::fromUtf8(c.listed));
        manager->Free();
        manager = nullptr;
    }
}

// A list that changes under the open manager (a connection saved elsewhere)
// brings the tree in step: the nodes that stay are the same nodes, so a
// folder the user closed stays closed and the chosen connection stays chosen.
TEST_F(ManageConnectionsTest, ALaterListChangeKeepsTheNodesTheirStateAndTheSelection)
{
    void *alpha = saveNew(FormTypeConnForm_PGSQL, Server_PGSQL, "alpha");
    void *beta = saveNew(FormTypeConnForm_PGSQL, Server_PGSQL, "beta");
    Open();
    manager->show();
    QLineEdit *editor = StartNewGroup();
    ASSERT_NE(editor, nullptr);
    void *group = ManageConnectionsNodes::HandleOf(manager->vtConns->currentItem());
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("Reports"));
    QTest::keyClick(editor, Qt::Key_Return);
    ASSERT_TRUE(WaitFor([&] { return !manager->IsLoading(group); }));
    manager->AddToVirtualGroup(alpha, group);
    ASSERT_TRUE(WaitFor([&] {
        QTreeWidgetItem *node = manager->FindNodeByHandle(alpha);
        return node && node->parent() == manager->FindNodeByHandle(group) && !manager->IsLoading(alpha);
    }));

    // The user closes the folder with the keyboard and clicks beta.
    QTreeWidgetItem *folder = manager->FindNodeByHandle(group);
    manager->SelectNodeByHandle(group);
    ASSERT_TRUE(folder->isExpanded());
    QTest::keyClick(manager->vtConns, Qt::Key_Left);
    ASSERT_FALSE(folder->isExpanded());
    const QRect betaRow = manager->vtConns->visualItemRect(manager->FindNodeByHandle(beta));
    QTest::mouseClick(manager->vtConns->viewport(), Qt::LeftButton, {}, betaRow.center());
    ASSERT_EQ(manager->SelectedServerHandle(), beta);
    constexpr int Mark = Qt::UserRole + 40;
    for (void *handle : {group, alpha, beta})
        manager->FindNodeByHandle(handle)->setData(0, Mark, true);

    void *gamma = saveNew(FormTypeConnForm_PGSQL, Server_PGSQL, "gamma");
    ASSERT_TRUE(WaitFor([&] { return manager->FindNodeByHandle(gamma) != nullptr; }));
    for (void *handle : {group, alpha, beta}) {
        QTreeWidgetItem *node = manager->FindNodeByHandle(handle);
        ASSERT_NE(node, nullptr);
        EXPECT_TRUE(node->data(0, Mark).toBool()) << node->text(0).toStdString() << " was made anew";
    }
    EXPECT_FALSE(manager->FindNodeByHandle(group)->isExpanded()) << "the closed folder opened again";
    EXPECT_EQ(manager->FindNodeByHandle(alpha)->parent(), manager->FindNodeByHandle(group));
    EXPECT_EQ(manager->SelectedServerHandle(), beta);
    // Folders come before the connections, each kind by name.
    QTreeWidgetItem *project = manager->vtConns->topLevelItem(0);
    QStringList order;
    for (int i = 0; i < project->childCount(); ++i)
        order << project->child(i)->text(0);
    EXPECT_EQ(order, (QStringList{QStringLiteral("Reports"), QStringLiteral("beta"), QStringLiteral("gamma"),
                              QStringLiteral("Zelmora Sample")}));
}

// The tree that gets the focus as the picker opens has a current row but no
// chosen one: OK waits for the user's click, and a row clicked away again
// takes OK back, so that OK never closes the picker with nothing chosen.
TEST_F(ManageConnectionsTest, ThePickersOKWaitsForAConnectionTheUserChose)
{
    void *sales = saveNew(FormTypeConnForm_PGSQL, Server_PGSQL, "sales");
    bool okWhenOpened = true, okWhenChosen = false, okWhenClickedAway = true;
    int ticks = 0;
    QTimer timer;
    timer.setInterval(20);
    QObject::connect(&timer, &QTimer::timeout, &timer, [&] {
        auto *picker = dynamic_cast<TChartsListConnectionsForm *>(QApplication::activeModalWidget());
        // Focus reaches the tree only in the active window, which a busy
        // machine makes the picker a while after it is shown.
        // After ten seconds it goes on regardless, and fails below rather
        // than leave the picker open.
        if (!picker || (!picker->isActiveWindow() && ++ticks < 500))
            return;
        timer.stop();
        QTreeWidget *tree = picker->vtConnections;
        tree->setFocus(Qt::ActiveWindowFocusReason);
        EXPECT_NE(tree->currentItem(), nullptr);
        okWhenOpened = picker->btOK->isEnabled();
        const QPoint row = tree->visualItemRect(tree->topLevelItem(0)).center();
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::ControlModifier, row);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::ControlModifier, row);
        okWhenClickedAway = picker->btOK->isEnabled();
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, row);
        okWhenChosen = picker->btOK->isEnabled();
        QTest::mouseClick(picker->btOK, Qt::LeftButton);
        // Whatever went wrong above, the picker does not stay open.
        if (picker->ModalResult() == mrNone)
            picker->SetModalResult(mrCancel);
    });
    timer.start();
    EXPECT_EQ(PickConnectionToImportFrom(nullptr, ccPGSQL, -1), sales);
    EXPECT_FALSE(okWhenOpened);
    EXPECT_FALSE(okWhenClickedAway);
    EXPECT_TRUE(okWhenChosen);
}

TEST_F(ManageConnectionsTest, TheShareDialogShowsTheLinkWithoutTheSecretAndItsOptionsChangeIt)
{
    void *sales = saveNew(FormTypeConnForm_PGSQL, Server_PGSQL, "sales");
    auto *dialog = TBaseForm::Create<TURIShareDialogForm>();
    dialog->SetCMBase(ObtainCMBaseByHandle(sales, true));
    dialog->PrepareShow();
    const QString first = dialog->FURIMemo->toPlainText();
    EXPECT_TRUE(first.contains(QStringLiteral("host=db.example.org"))) << first.toStdString();
    EXPECT_FALSE(first.contains(QStringLiteral("password")));
    dialog->ckIncludePasswordTemplate->click();
    const QString withPlaceholder = dialog->FURIMemo->toPlainText();
    EXPECT_TRUE(withPlaceholder.contains(QStringLiteral("password=%3CPASSWORD%3E")));
    EXPECT_FALSE(withPlaceholder.contains(QStringLiteral("s3cr3t")));
    EXPECT_EQ(dialog->FURIMemo->textCursor().position(), withPlaceholder.size());
    dialog->ckIncludeHostsAndPorts->click();
    EXPECT_FALSE(dialog->FURIMemo->toPlainText().contains(QStringLiteral("db.example.org")));
    dialog->btCopyToClipboardClick();
    EXPECT_EQ(dialog->btCopyToClipboard->text(), QStringLiteral("Copied"));
    dialog->tiCopyTimer();
    EXPECT_EQ(dialog->btCopyToClipboard->text(), QStringLiteral("Copy Zelmora URI"));
    dialog->Free();
}

TEST_F(ManageConnectionsTest, TheLinkDialogClosesOnlyWhenTheLinkWasHandledAndDropsALateAnswer)
{
    const auto previous = TURIDialogForm::HandleURI;
    std::promise<bool> release;
    std::shared_future<bool> answer = release.get_future().share();
    std::atomic<int> calls{0};
    QStringList seenFeatures;
    TURIDialogForm::HandleURI = [&](const QString &, const QStringList &features, void *) {
        seenFeatures = features;
        ++calls;
        return answer.get();
    };
    auto *dialog = TBaseForm::Create<TURIDialogForm>();
    dialog->SetURIFilterFeatures({ufNewPrivateCloud});
    dialog->PrepareShow();
    EXPECT_FALSE(dialog->btOK->isEnabled());
    dialog->meURI->setPlainText(QStringLiteral("  "));
    EXPECT_TRUE(dialog->btOK->isEnabled()) << "blanks are text";
    dialog->btOKClick();
    ASSERT_TRUE(WaitFor([&] { return calls == 1; }));
    EXPECT_EQ(seenFeatures, QStringList{QStringLiteral("onpremserver")});
    // Closed while the library works: its answer changes nothing.
    const quint32 id = dialog->FormID();
    dialog->Free();
    EXPECT_FALSE(IsFormAlive(id));
    release.set_value(true);
    ThreadCenter->WaitThreadsTerminate();
    QApplication::processEvents();
    TURIDialogForm::HandleURI = previous;
}

TEST_F(ManageConnectionsTest, APastedConnectionLinkOpensTheEditorFilledInAfterTheQuestion)
{
    void *sales = saveNew(FormTypeConnForm_PGSQL, Server_PGSQL, "sales");
    const QString link = facade.generateURI(sales, QString(), true, true, QStringLiteral("zelmora"));
    bool opened = false;
    QString editorLink;
    CloseWhenShown<TConnectionDialogForm>([&](TConnectionDialogForm *chooser) {
        opened = true;
        if (WaitFor([&] { return chooser->ConnForm() != nullptr; }))
            editorLink = chooser->ConnForm()->URI();
    });
    TConnectionLinkOpener::Install();
    // Through the real hand-over: the question, then the editor.
    auto *entry = TBaseForm::Create<TURIDialogForm>();
    entry->PrepareShow();
    entry->meURI->setPlainText(link);
    const quint32 id = entry->FormID();
    entry->btOKClick();
    ASSERT_TRUE(WaitFor([&] { return opened; })) << CoreErrors().join('\n').toStdString();
    EXPECT_EQ(CoreQuestions().size(), 1);
    EXPECT_TRUE(CoreQuestions().value(0).contains(QStringLiteral("db.example.org")));
    EXPECT_FALSE(editorLink.contains(QStringLiteral("password")));
    EXPECT_TRUE(editorLink.contains(QStringLiteral("host=db.example.org")));
    if (IsFormAlive(id))
        entry->Free();
}

} // namespace connections_ManageConnectionsTest
