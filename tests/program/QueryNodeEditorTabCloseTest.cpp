// The close button of a data-source designer's tab while its query node
// editor holds typed text that was not saved: the user is asked first, and
// the text is kept, saved or dropped as answered.
#include "WorkspaceWindowDesignerFixture.h"

#include "CCZelmora.h"
#include "ChartsDataSourceDesignForm.h"
#include "ChartsWorkspaceDesignForm.h"
#include "DialogServices.h"
#include "NodeEditorHost.h"
#include "QueryNodeEditor.h"
#include "QueryNodeEditorMemo.h"
#include "WDialogForm.h"
#include "WorkspaceDesignerTabs.h"
#include "WorkspaceObjectOperations.h"
#include "WorkspaceObjectSource.h"
#include "ZelmoraRkSmartTabs.h"
#include "libkor.h"
#include "libolm.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using designertest::waitUntil;

struct CloseCase {
    const char *name;
    int answer;
    bool tabCloses;
    bool saved; // the typed text became the node's query
};

class QueryNodeEditorTabCloseTest : public designertest::WorkspaceWindowEditorTest,
                                    public ::testing::WithParamInterface<CloseCase> {
protected:
    void TearDown() override
    {
        SetModalDialogHook(previousHook);
        designertest::WorkspaceWindowEditorTest::TearDown();
    }
    int designerTab(TChartsDataSourceDesignForm *designer)
    {
        TWorkspaceDesignerTabs *tabs = workspace->DesignerTabs();
        for (int i = 0; i < tabs->TabCount(); ++i)
            if (designer && tabs->TabDesigner(i) == designer)
                return i;
        return -1;
    }
    ModalDialogHook previousHook;
};

TEST_P(QueryNodeEditorTabCloseTest, ClosingTheTabOverUnsavedQueryTextAsksFirst)
{
    const CloseCase &c = GetParam();
    TCoreWorkspaceObjectSource source(workspace->FormServiceHandle(), workspace->ChartsHandle());
    void *monthly = nullptr;
    for (void *dataSource : source.DataSources())
        if (facade.chartsWorkspaceFormObtainDataSourceName(service, dataSource) == QStringLiteral("Monthly Sales"))
            monthly = dataSource;
    ASSERT_NE(monthly, nullptr);
    workspace->ObjectOperations()->Design(TChartsObjectKind::DataSource, monthly);
    QPointer<TChartsDataSourceDesignForm> designer;
    ASSERT_TRUE(waitUntil([&] {
        TWorkspaceDesignerTabs *tabs = workspace->DesignerTabs();
        for (int i = 0; i < tabs->TabCount(); ++i)
            if (auto *found = dynamic_cast<TChartsDataSourceDesignForm *>(tabs->TabDesigner(i)))
                designer = found;
        return designer && !designer->IsPreparing();
    }));
    void *accessor = facade.beginReadAccess(monthly);
    void *node = kor::objectReadObject(accessor, 45, 0);
    facade.endAccess(accessor);
    ASSERT_NE(node, nullptr);
    TNodeEditorHost *host = designer->NodeEditorHost();
    host->EditQueryNode(node);
    ASSERT_TRUE(waitUntil([&] { return host->QueryView() && !host->QueryView()->IsLoading(); }));
    QPointer<TChartsDataSourceQueryForm> view = host->QueryView();
    const QString stored = view->QueryText();

    QApplication::setActiveWindow(workspace);
    ASSERT_TRUE(waitUntil([&] { return view->isVisible(); }));
    QWidget *editor = view->FEEMemo->EditingWindow();
    ASSERT_NE(editor, nullptr);
    view->FEEMemo->setFocus();
    ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == editor; }));
    QTest::keyClick(editor, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(editor, QStringLiteral(" LIMIT 5"));
    ASSERT_EQ(view->QueryText(), stored + QStringLiteral(" LIMIT 5"));
    ASSERT_TRUE(view->btApply->isVisible());

    QString asked;
    previousHook = SetModalDialogHook([&](QDialog &dialog) {
        auto *form = qobject_cast<TWDialogForm *>(&dialog);
        asked += (form ? form->laMessage->text() : dialog.windowTitle()) + QLatin1Char('|');
        return c.answer;
    });
    // The close button shows on the tab under the mouse.
    TZelmoraRkSmartTabs *bar = workspace->DesignerTabs()->TabBar();
    const int index = designerTab(designer);
    ASSERT_GT(index, 0);
    QTest::mouseMove(bar, bar->tabRect(index).topLeft() + QPoint(2, 2));
    QTest::mouseMove(bar, bar->tabRect(index).center());
    const QRect close = bar->CloseButtonRect(index);
    ASSERT_FALSE(close.isEmpty());
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, close.center());

    ASSERT_EQ(asked.toStdString(), "Do you want to apply changes?|");
    if (c.tabCloses) {
        EXPECT_TRUE(waitUntil([&] { return designerTab(designer) < 0; }));
    } else {
        QTest::qWait(300);
        EXPECT_GT(designerTab(designer), 0);
        ASSERT_FALSE(view.isNull());
        EXPECT_EQ(view->QueryText(), stored + QStringLiteral(" LIMIT 5"));
    }
    void *holder = nullptr;
    QString name;
    QString sql;
    ASSERT_TRUE(facade.chartsWorkspaceFormObtainJoinTreeNodeInfo(service, monthly, node, holder, name, sql));
    EXPECT_EQ(sql, c.saved ? stored + QStringLiteral(" LIMIT 5") : stored);
}

INSTANTIATE_TEST_SUITE_P(Answers, QueryNodeEditorTabCloseTest,
                         ::testing::Values(CloseCase{"Cancel", mrCancel, false, false},
                                           CloseCase{"Discard", mrNo, true, false},
                                           CloseCase{"Apply", mrYes, true, true}),
                         [](const ::testing::TestParamInfo<CloseCase> &info) { return std::string(info.param.name); });

} // namespace
