// The node editors against the real core and editor libraries and the
// sample workspace: a designer opened on a data source, its sample
// connection's schema "main" opened in the source tree, and dialogs answered
// by a script in place of a user.
#pragma once

#include "../common/DesignerSampleFixture.h"

#include "ChartsDataSourceDesignForm.h"
#include "CCZelmora.h"
#include "CCZelmoraFetchObjects.h"
#include "CMChartsDataSource.h"
#include "CONotificationCenter.h"
#include "ChartsWorkspaceDesignForm.h"
#include "DarkThemeControls.h"
#include "DialogServices.h"
#include "NodeEditorHost.h"
#include "QueryNodeEditor.h"
#include "QueryNodeEditorMemo.h"
#include "WDialogForm.h"
#include "ZelmoraThreadCenter.h"
#include "libkor.h"
#include "libolm.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace nodeeditortest {

using designertest::waitUntil;

// Lets queued steps and deferred deletions run.
inline void settleEditor(int milliseconds = 200)
{
    // Always runs for the full time, even when nothing is queued. Deferred deletions are sent
    // explicitly because processEvents alone can leave them waiting for an outer event loop.
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// One dialog as the test saw it, and the script's answer to it.
struct SeenDialog {
    QString title;
    QString message;
    QString input; // the edit's text as offered
    // The three captions stay empty when the dialog does not offer that button.
    QString yes;
    QString no;
    QString ok;
};

// A test calls openDesigner first, as it sets the schema and host that openNewQuery and the others
// rely on. Answers must be queued with answerWith before the step that raises the dialog.
class NodeEditorTest : public designertest::SampleWorkspaceTest {
protected:
    static void SetUpTestSuite()
    {
        LoadLibkor();
        LoadLibolm();
        RegisterLibolmCallbacks();
    }
    static void TearDownTestSuite()
    {
        // Unloaded in the reverse order of loading.
        UnloadLibolm();
        UnloadLibkor();
    }

    void SetUp() override
    {
        ASSERT_EQ(LibolmLoadStatus(), 3);
        ASSERT_NO_FATAL_FAILURE(
            startCore({.settingsFolder = true, .objectFetcher = true, .collectIdentifiers = true}));
        // From here on modal dialogs go to answer instead of a user. The hook captures this
        // fixture, so TearDown has to put the previous one back before the object goes.
        previousHook = SetModalDialogHook([this](QDialog &dialog) { return answer(dialog); });
        ASSERT_NO_FATAL_FAILURE(openSampleWorkspace());
    }
    void TearDown() override
    {
        // The designer is deleted while the core still runs, and settling lets its deferred
        // deletions finish. Threads, workspace and core follow in that order, so that nothing is
        // stopped while something above it is in use.
        delete designer.data();
        settleEditor(50);
        threads->WaitThreadsTerminate();
        closeWorkspace();
        SetModalDialogHook(previousHook);
        // These hooks are shared by the whole process, so they are reset to keep one test's
        // settings out of the next.
        QueryNodeBuilderHooks() = TQueryNodeBuilderHooks();
        stopCore();
        // Override cursors form a stack and each call takes off one, so the loop clears whatever a
        // failed test left behind.
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
    }

    // The data source's join-tree node at index, null past the last.
    void *nodeAt(void *dataSource, int index)
    {
        void *accessor = facade.beginReadAccess(dataSource);
        void *node = kor::objectReadObject(accessor, 45, index);
        facade.endAccess(accessor);
        return node;
    }
    QStringList nodeNames(void *dataSource)
    {
        QStringList names;
        // Runs until nodeAt gives null. A node whose information cannot be obtained is left out,
        // so the list can be shorter than the number of nodes.
        for (int i = 0; void *node = nodeAt(dataSource, i); ++i) {
            void *holder = nullptr;
            QString name;
            QString sql;
            if (facade.chartsWorkspaceFormObtainJoinTreeNodeInfo(service, dataSource, node, holder, name, sql))
                names.append(name);
        }
        return names;
    }
    bool isEditingEmbeddedForm()
    {
        TCMChartsDataSource wrapper;
        wrapper.FCCHandle = dataSource;
        // The result is read before the bracket is destroyed at the end of the function. Each call
        // asks the core anew, which makes it fit for waitUntil.
        TCMAccessBracket bracket(wrapper, TCMAccessBracket::Read);
        return wrapper.IsEditingEmbeddedForm();
    }

    // A new data source over the sample connection, without tables yet.
    QString addEmptyDataSource()
    {
        // Borrows the first source server of "Sales Orders" instead of creating a connection of
        // its own.
        void *sales = dataSourceNamed(QStringLiteral("Sales Orders"));
        void *server = sales ? facade.chartsWorkspaceFormObtainSourceServer(service, sales, 0) : nullptr;
        void *created = nullptr;
        void *diagram = nullptr;
        EXPECT_NE(server, nullptr);
        EXPECT_TRUE(facade.chartsWorkspaceFormAddDataSourceWithLinkServers(service, QStringLiteral("Empty"), {server},
                                                                          created, diagram));
        // The name is read back from the new data source, ready for openDesigner, which finds data
        // sources by name.
        return facade.chartsWorkspaceFormObtainDataSourceName(service, created);
    }
    // A designer on the data source, its schema "main" opened and selected.
    void openDesigner(const QString &dataSourceName = QStringLiteral("Sales Orders"))
    {
        dataSource = dataSourceNamed(dataSourceName);
        ASSERT_NE(dataSource, nullptr);
        designer = new TChartsDataSourceDesignForm();
        designer->resize(1000, 700);
        designer->PrepareShow(nullptr, nullptr, dataSource, service, workspace->ChartsHandle());
        // The end of preparation is not enough by itself, as the steps below also need the sample
        // server's node.
        ASSERT_TRUE(waitUntil([&] { return !designer->IsPreparing() && sampleServer(); }));
        TSourceTreeNode *server = sampleServer();
        designer->SourceTree()->setCurrentItem(server);
        designer->SourceTreeDoubleClicked(server);
        // The schema is a child of the server, so it can be found only once the children have been
        // fetched.
        ASSERT_TRUE(waitUntil([&] { return server->Data.FetchedChild && !designer->IsNodeAnimating(server); }));
        schema = TChartsDataSourceDesignForm::FindChildNodeByNameAndType(server, QStringLiteral("main"), itSchema);
        ASSERT_NE(schema, nullptr);
        // This selection is what openNewQuery later relies on when it names no schema.
        designer->SourceTree()->setCurrentItem(schema);
        host = designer->NodeEditorHost();
        ASSERT_NE(host, nullptr);
    }
    TSourceTreeNode *sampleServer() const
    {
        // A section may be null and is then skipped. The first node with the sample's name is
        // returned, in the order of the three sections.
        for (TSourceTreeNode *section :
             {designer->ProjectSectionNode(), designer->DanglingSectionNode(), designer->WorkspaceSectionNode()}) {
            for (int i = 0; section && i < section->childCount(); ++i) {
                auto *node = static_cast<TSourceTreeNode *>(section->child(i));
                if (node->Data.Name == QStringLiteral("Zelmora Sample"))
                    return node;
            }
        }
        return nullptr;
    }
    // A new query editor on the selected schema, loaded.
    TChartsDataSourceQueryForm *openNewQuery()
    {
        // With null the host takes the tree's current schema. The result is null both when no
        // editor opens and when loading does not finish in time, so callers check it first.
        host->AddQueryInDiagram(nullptr);
        TChartsDataSourceQueryForm *view = host->QueryView();
        if (view && !waitUntil([&] { return !view->IsLoading(); }))
            return nullptr;
        return view;
    }
    // Types text into the editor and waits until the core library knows.
    void edit(TChartsDataSourceQueryForm *view, const QString &text)
    {
        view->SetQueryText(text);
        // Without this wait a test could go on before the core has noticed the edit. Tests about
        // that very moment call SetQueryText directly.
        EXPECT_TRUE(waitUntil([&] { return isEditingEmbeddedForm(); }));
    }

    // ---- Dialogs: each one seen is recorded; answers are taken in order.
    int answer(QDialog &dialog)
    {
        auto *form = qobject_cast<TWDialogForm *>(&dialog);
        // Any other kind of dialog is cancelled and not recorded, so it does not show up in
        // dialogs.
        if (!form)
            return mrCancel;
        SeenDialog seen;
        seen.title = form->windowTitle();
        seen.message = form->laMessage->text();
        // isVisibleTo tells whether the field would show along with the form, so it also works if
        // the form itself is not on screen yet.
        seen.input = form->edUserInput->isVisibleTo(form) ? form->edUserInput->text() : QString();
        seen.yes = form->btYes->isVisibleTo(form) ? form->btYes->text() : QString();
        seen.no = form->btNo->isVisibleTo(form) ? form->btNo->text() : QString();
        seen.ok = form->btOK->isVisibleTo(form) ? form->btOK->text() : QString();
        dialogs.append(seen);
        // A dialog without a scripted answer is cancelled but already recorded, so an unexpected
        // question still shows in the size of dialogs.
        if (answers.isEmpty())
            return mrCancel;
        const std::pair<int, QString> next = answers.takeFirst();
        // A null string keeps the text the dialog offered, while an empty one that is not null
        // would clear it.
        if (!next.second.isNull())
            form->edUserInput->setText(next.second);
        return next.first;
    }
    // Two calls answer two dialogs in a row: mrYes for the question about changes, then mrOk with
    // "Kept Query" for the name prompt that follows.
    void answerWith(int result, const QString &input = QString()) { answers.append({result, input}); }

    QPointer<TChartsDataSourceDesignForm> designer;
    // Set by openDesigner, like schema below, and not to be used once the designer is deleted.
    TNodeEditorHost *host = nullptr;
    TSourceTreeNode *schema = nullptr;
    void *dataSource = nullptr;
    ModalDialogHook previousHook;
    QList<SeenDialog> dialogs;
    QList<std::pair<int, QString>> answers;
};

} // namespace nodeeditortest
