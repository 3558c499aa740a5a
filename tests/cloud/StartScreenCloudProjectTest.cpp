// The start screen over the loopback cloud, with the lists the program
// gives it: a cloud project's commands as the user reaches them there, the
// project read from the core as the program reads it.
#include "CloudWindowFixture.h"
#include "CMCloud.h"
#include "CMFile.h"
#include "CMProject.h"
#include "ImageLoadFunctions.h"
#include "MessageDialog.h"
#include "StartScreenFrame.h"
#include "StartScreenWorkspaceHost.h"
#include "ZelmoraSyncManageProjectMembers.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

class OpenedUrls : public QObject {
    Q_OBJECT
public slots:
    void open(const QUrl &url) { urls << url; }

public:
    QList<QUrl> urls;
};

class StartScreenCloudProjectTest : public CloudEditorWindowTest {
protected:
    void SetUp() override
    {
        CloudEditorWindowTest::SetUp();
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &opened, "open");
        savedHook = zplatform::SetMessageDialogHook([this](zplatform::MessageType, const QString &text, unsigned) {
            told << text;
            return int(zplatform::mrOk);
        });
    }
    void TearDown() override
    {
        frame.reset();
        zplatform::SetMessageDialogHook(savedHook);
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        CloudEditorWindowTest::TearDown();
    }

    // The start screen as the workspace window builds it: its lists come
    // from the core through the program's own source.
    void openStartScreen()
    {
        auto source = std::make_shared<TStartScreenObjectSource>();
        frame = std::make_unique<TStartupScreenFrame>();
        frame->resize(936, 679);
        frame->SetCMContext(source->Context());
        frame->SetObjectCaption(QStringLiteral("BI Workspaces"));
        frame->SetupOpenObjectCallback(QStringLiteral("Design"), [this](TCMBase *object) {
            if (dynamic_cast<TCMHolder *>(object))
                frame->NavigateToObject(object);
        });
        frame->SetupObtainObjectListCallback(QStringLiteral("ZELMORA_CLOUD_WORKSPACE_NO_ITEM"),
                                             QStringLiteral("No BI workspaces"),
                                             [source](TCMBase *holder, const TCMBaseFilter &filter) {
                                                 return source->ObjectList(holder, filter);
                                             });
        frame->SetupObtainObjectCountCallback([source](TCMBase *project) { return source->ObjectCount(project); });
        frame->SetupFetchObjectCallback([source](TCMBase *holder) { source->Fetch(holder); });
        frame->SetupInitColumn(InitWorkspaceColumns);
        frame->SetupInitObjectInfoItemCallback(InitWorkspaceListItem);
        frame->SetParentForm(host);
        frame->PrepareShow();
        frame->show();
    }

    // The cloud's list, with the row of the project named name chosen; that
    // row, -1 when the list does not show it.
    int chooseProject(const QString &name)
    {
        frame->SetCurrentViewTarget(cloudObject);
        QAbstractItemView *view = frame->GetCurrentListControl();
        int row = -1;
        waitUntil([&] {
            for (int i = 0; view && i < view->model()->rowCount(); ++i)
                if (view->model()->index(i, 0).data().toString() == name)
                    row = i;
            return row >= 0;
        });
        if (row >= 0)
            view->setCurrentIndex(view->model()->index(row, 0));
        return row;
    }

    // The command of the start screen's popup menu with that text, run as a
    // click on it does.
    bool runPopupCommand(const QString &text)
    {
        QMenu menu;
        frame->PopupMainPopup(&menu);
        for (QAction *entry : menu.actions())
            if (entry->text() == text) {
                entry->trigger();
                return true;
            }
        return false;
    }

    // The project chosen in the start screen and "Manage Members..." run;
    // while the dialog is up, its window's icon is compared with the
    // project's 16-pixel picture (which is kept in picture), then the
    // dialog is closed with its button.
    void openMembersAndCheckIcon(TCMProject *project, const QString &name, QImage &picture)
    {
        openStartScreen();
        ASSERT_GE(chooseProject(name), 0);
        QImage carried;
        bool seen = false;
        QTimer poll;
        poll.setInterval(20);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto *dialog = qobject_cast<TZelmoraSyncManageProjectMembersForm *>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible() || !dialog->windowHandle())
                return;
            poll.stop();
            seen = true;
            carried = dialog->windowHandle()->icon().pixmap(16).toImage().convertToFormat(QImage::Format_ARGB32);
            QIcon expected;
            TImageLoadFunctions::LoadImageFromImageList(il16x16, dialog, &expected, project->GetImageIndex(), false);
            picture = expected.pixmap(16).toImage().convertToFormat(QImage::Format_ARGB32);
            QTest::mouseClick(dialog->btClose, Qt::LeftButton);
        });
        poll.start();
        ASSERT_TRUE(runPopupCommand(QStringLiteral("Manage Members...")));
        ASSERT_TRUE(seen) << "the members dialog was not shown";
        EXPECT_FALSE(picture.isNull()) << "the project has no picture";
        EXPECT_FALSE(carried.isNull()) << "the window carries no icon";
        EXPECT_EQ(carried, picture);
        frame.reset();
    }

    std::unique_ptr<TStartupScreenFrame> frame;
    OpenedUrls opened;
    QStringList told;
    zplatform::MessageDialogHook savedHook;
};

// Inside a cloud project with nothing chosen, the command opens the folder
// where the project's workspaces are kept on this computer: the one holding
// a workspace already there, or, for a project that holds none yet, the one
// a workspace added afterwards is put in.
TEST_F(StartScreenCloudProjectTest, OpenContainingFolderInACloudProjectOpensTheFolderOfItsWorkspaces)
{
    const QString source = folder.filePath(QStringLiteral("Sales.zbi"));
    {
        QFile file(source);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("{}");
    }
    for (const bool holdsOne : {true, false}) {
        SCOPED_TRACE(holdsOne ? "a project with a workspace" : "an empty project");
        const QString name = holdsOne ? QStringLiteral("Finance") : QStringLiteral("Team X");
        void *project = nullptr;
        ASSERT_TRUE(facade.zelmoraSyncProjectAdd(cloud, name, project, nullptr));
        void *workspace = nullptr;
        if (holdsOne)
            ASSERT_TRUE(facade.zelmoraSyncProjectAddWorkspaceFile(project, source, workspace));
        opened.urls.clear();
        told.clear();
        openStartScreen();
        const int row = chooseProject(name);
        ASSERT_GE(row, 0);
        QAbstractItemView *view = frame->GetCurrentListControl();
        QTest::keyClick(view, Qt::Key_Return);
        ASSERT_EQ(frame->GetCurrentViewBase() ? frame->GetCurrentViewBase()->FCCHandle : nullptr, project);
        view = frame->GetCurrentListControl();
        view->clearSelection();
        view->setCurrentIndex({});
        ASSERT_TRUE(runPopupCommand(QStringLiteral("Open Containing Folder...")));
        EXPECT_TRUE(told.isEmpty()) << told.join(QLatin1Char('|')).toStdString();
        ASSERT_EQ(opened.urls.size(), 1);
        const QString shown = opened.urls.first().toLocalFile();
        EXPECT_TRUE(QFileInfo(shown).isDir()) << shown.toStdString();
        if (!holdsOne)
            ASSERT_TRUE(facade.zelmoraSyncProjectAddWorkspaceFile(project, source, workspace));
        auto *file = dynamic_cast<TCMFile *>(ObtainCMBaseByHandle(workspace, true));
        ASSERT_NE(file, nullptr);
        {
            TCMAccessBracket bracket(*file, TCMAccessBracket::Read);
            file->fetchProperties();
        }
        const QString kept = file->FPath_Cache;
        ASSERT_FALSE(kept.isEmpty());
        EXPECT_EQ(QFileInfo(kept).absoluteDir(), QDir(shown)) << kept.toStdString();
        frame.reset();
    }
}

// "Manage Members..." on a chosen project opens its members dialog, whose
// own window carries the project's picture, not the program's: a project of
// one member and one the user shares with another have pictures of their own.
TEST_F(StartScreenCloudProjectTest, TheMembersDialogsWindowCarriesTheProjectsPicture)
{
    server.addProject(QStringLiteral("Alone"), QStringLiteral("u1"));
    server.addMember(server.addProject(QStringLiteral("Shared"), QStringLiteral("u1")), QStringLiteral("u2"), 2);
    ASSERT_TRUE(facade.zelmoraSyncBigSync(cloud, true, false, false, nullptr));
    QImage pictures[2];
    for (int i = 0; i < 2; ++i) {
        const QString name = i == 0 ? QStringLiteral("Alone") : QStringLiteral("Shared");
        SCOPED_TRACE(name.toStdString());
        auto *cmProject = dynamic_cast<TCMProject *>(ObtainCMBaseByHandle(projectNamed(name), true));
        ASSERT_NE(cmProject, nullptr);
        openMembersAndCheckIcon(cmProject, name, pictures[i]);
        if (HasFatalFailure())
            return;
    }
    EXPECT_NE(pictures[0], pictures[1]) << "the shared project has a picture of its own";
}

} // namespace

#include "StartScreenCloudProjectTest.moc"
