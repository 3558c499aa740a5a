// What the tests of designers opened the way the program opens them share:
// the core, charts and diagram libraries loaded once per suite with the
// program's designer factory registered, and the sample workspace shown in a
// workspace window for each test.
#pragma once

#include "WorkspaceDesigners.h"

#include "../common/DesignerSampleFixture.h"

#include "ChartsDataSourceDesignForm.h"
#include "ChartsWorkspaceDesignForm.h"
#include "MessageDialog.h"
#include "NodeEditorHost.h"
#include "PasswordPrompt.h"
#include "QueryNodeEditor.h"
#include "WorkspaceDesignerFactory.h"
#include "WorkspaceDesignerTabs.h"
#include "WorkspaceObjectList.h"
#include "WorkspaceObjectOperations.h"
#include "WorkspaceObjectSource.h"
#include "ZelmoraRkSmartTabs.h"
#include "ZelmoraThreadCenter.h"
#include "libkor.h"
#include "libmeru.h"
#include "libolm.h"
#include "libtarn.h"
#include "libzdrawing.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTimer>
#include <QLineEdit>
#include <QStringList>
#include <QTest>

#include <dlfcn.h>
#include <link.h>

namespace designertest {

class WorkspaceWindowDesignerTest : public SampleWorkspaceTest {
protected:
    explicit WorkspaceWindowDesignerTest(QSize windowSize = QSize(1200, 800)) : FWindowSize(windowSize) {}

    static void SetUpTestSuite()
    {
        zplatform::SetMessageDialogHook([](zplatform::MessageType, const QString &text, unsigned) {
            boxes() << text;
            return 1;
        });
        // In the program's order: the dashboard designer's object list
        // reads the page through the drawing library.
        LoadLibmeru();
        RegisterLibmeruCallback();
        LoadLibzdrawing();
        LoadLibtarn();
        LoadLibkor();
        pinLibrary(LibmeruHandle());
        pinLibrary(LibzdrawingHandle());
        pinLibrary(LibtarnHandle());
        RegisterWorkspaceDesigners();
    }
    static void TearDownTestSuite()
    {
        SetWorkspaceDesignerFactory({});
        UnloadLibkor();
        // The charts and diagram libraries stay loaded: the core library
        // may still call into them while it winds down at exit.
        zplatform::SetMessageDialogHook({});
    }
    static QStringList &boxes()
    {
        static QStringList shown;
        return shown;
    }

    // The object renamed in place in the workspace's object list, as F2
    // does: its new name typed and Enter pressed. Ends with the object list
    // as the shown tab, once the rename's work has ended.
    void renameInObjectList(void *handle, const QString &name)
    {
        workspace->DesignerTabs()->SetActiveTab(0);
        TWorkspaceObjectListFrame *list = workspace->ObjectListFrame();
        ASSERT_TRUE(waitUntil([&] {
            list->SelectObjectByHandle(handle);
            return list->GetSelectedObjectHandle() == handle;
        }));
        list->RenameSelectedObject();
        QLineEdit *editor = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            if (list->IsEditing())
                for (QLineEdit *edit : list->findChildren<QLineEdit *>())
                    if (edit->isVisible() && edit->parentWidget() &&
                        edit->parentWidget()->objectName() == QStringLiteral("qt_scrollarea_viewport"))
                        editor = edit;
            return editor != nullptr;
        }));
        editor->selectAll();
        QTest::keyClicks(editor, name);
        QTest::keyClick(editor, Qt::Key_Return);
        ASSERT_TRUE(waitUntil([&] {
            const TChartsListObject *listed = list->FindObject(handle);
            return listed && listed->Name == name && !IsCriticalThreadOpen(workspace);
        }));
    }

    // Right-clicks the designer tab and clicks the command's entry in the
    // menu that opens; false when the entry is not there or is off.
    bool chooseFromTabMenu(int tab, const char *command)
    {
        TZelmoraRkSmartTabs *bar = workspace->DesignerTabs()->TabBar();
        const QPoint at = bar->tabRect(tab).center();
        bool chosen = false;
        // The menu's own loop runs the look for it.
        QTimer look;
        look.setInterval(20);
        QObject::connect(&look, &QTimer::timeout, bar, [&] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!menu || !menu->isVisible())
                return;
            look.stop();
            for (QAction *action : menu->actions())
                if (action->objectName() == QLatin1String(command) && action->isEnabled() && action->isVisible()) {
                    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
                    chosen = true;
                    break;
                }
            if (!chosen || menu->isVisible())
                menu->close();
        });
        look.start();
        QContextMenuEvent click(QContextMenuEvent::Mouse, at, bar->mapToGlobal(at));
        QApplication::sendEvent(bar, &click);
        look.stop();
        QApplication::processEvents();
        return chosen;
    }

    void SetUp() override
    {
        boxes().clear();
        // The object fetcher as the program sets it: the data-source designer
        // loads its source tree through it.
        ASSERT_NO_FATAL_FAILURE(startCore({.objectFetcher = true}));
        workspace = OpenWorkspaceStartupScreen(nullptr);
        workspace->resize(FWindowSize);
        workspace->show();
        workspace->OpenWorkspaceFile(QString(), nullptr, true);
        ASSERT_TRUE(waitUntil([&] { return !workspace->PreparingWorkspace() && !workspace->IsStartScreenShown(); }));
        service = workspace->FormServiceHandle();
    }
    void TearDown() override
    {
        if (workspace)
            workspace->DesignerTabs()->CloseAllDesignerTabs();
        // A case skipped before its set-up started the core has no threads.
        if (threads)
            threads->WaitThreadsTerminate();
        QApplication::processEvents();
        closeWorkspace();
        QApplication::processEvents();
        stopCore();
    }

private:
    QSize FWindowSize;
};

// The same, with the code editor's library too, for the designers' text
// editors.
class WorkspaceWindowEditorTest : public WorkspaceWindowDesignerTest {
protected:
    using WorkspaceWindowDesignerTest::WorkspaceWindowDesignerTest;
    static void SetUpTestSuite()
    {
        WorkspaceWindowDesignerTest::SetUpTestSuite();
        LoadLibolm();
        RegisterLibolmCallbacks();
    }
    static void TearDownTestSuite()
    {
        UnloadLibolm();
        WorkspaceWindowDesignerTest::TearDownTestSuite();
    }
    struct OpenedQueryNode {
        void *dataSource = nullptr;
        TChartsDataSourceDesignForm *designer = nullptr;
        void *node = nullptr;
        TNodeEditorHost *host = nullptr;
    };
    // Opens the sample's "Monthly Sales" in its designer and its query node
    // in the node editor, and waits until the editor has read the query.
    void openMonthlySalesQueryNode(OpenedQueryNode &opened)
    {
        TCoreWorkspaceObjectSource source(workspace->FormServiceHandle(), workspace->ChartsHandle());
        for (void *dataSource : source.DataSources())
            if (facade.chartsWorkspaceFormObtainDataSourceName(service, dataSource) == QStringLiteral("Monthly Sales"))
                opened.dataSource = dataSource;
        ASSERT_NE(opened.dataSource, nullptr);
        workspace->ObjectOperations()->Design(TChartsObjectKind::DataSource, opened.dataSource);
        ASSERT_TRUE(waitUntil([&] {
            TWorkspaceDesignerTabs *tabs = workspace->DesignerTabs();
            for (int i = 0; i < tabs->TabCount(); ++i)
                if (auto *found = dynamic_cast<TChartsDataSourceDesignForm *>(tabs->TabDesigner(i)))
                    opened.designer = found;
            return opened.designer && !opened.designer->IsPreparing();
        }));
        void *accessor = facade.beginReadAccess(opened.dataSource);
        opened.node = kor::objectReadObject(accessor, 45, 0);
        facade.endAccess(accessor);
        ASSERT_NE(opened.node, nullptr);
        opened.host = opened.designer->NodeEditorHost();
        opened.host->EditQueryNode(opened.node);
        ASSERT_TRUE(waitUntil([&] { return opened.host->QueryView() && !opened.host->QueryView()->IsLoading(); }));
    }
};

} // namespace designertest
