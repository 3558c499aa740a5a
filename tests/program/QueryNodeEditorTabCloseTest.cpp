// The close button of a data-source designer's tab while its query node
// editor holds typed text that was not saved: the user is asked first, and
// the text is kept, saved or dropped as answered.
#include "WorkspaceWindowDesignerFixture.h"

#include "CCZelmora.h"
#include "DarkThemeControls.h"
#include "ChartsDataSourceDesignForm.h"
#include "ChartsWorkspaceDesignForm.h"
#include "DialogServices.h"
#include "NodeEditorHost.h"
#include "Popover.h"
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
#include <QPushButton>
#include <QTest>
#include <QTimer>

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
    // Opens "Monthly Sales" and its query node's editor, types ATyped at the
    // end of the query and leaves the keyboard in the editor.
    void openQueryWithTypedText(const QString &ATyped = QStringLiteral(" LIMIT 5"))
    {
        TCoreWorkspaceObjectSource source(workspace->FormServiceHandle(), workspace->ChartsHandle());
        for (void *dataSource : source.DataSources())
            if (facade.chartsWorkspaceFormObtainDataSourceName(service, dataSource) == QStringLiteral("Monthly Sales"))
                monthly = dataSource;
        ASSERT_NE(monthly, nullptr);
        workspace->ObjectOperations()->Design(TChartsObjectKind::DataSource, monthly);
        ASSERT_TRUE(waitUntil([&] {
            TWorkspaceDesignerTabs *tabs = workspace->DesignerTabs();
            for (int i = 0; i < tabs->TabCount(); ++i)
                if (auto *found = dynamic_cast<TChartsDataSourceDesignForm *>(tabs->TabDesigner(i)))
                    designer = found;
            return designer && !designer->IsPreparing();
        }));
        void *accessor = facade.beginReadAccess(monthly);
        node = kor::objectReadObject(accessor, 45, 0);
        facade.endAccess(accessor);
        ASSERT_NE(node, nullptr);
        host = designer->NodeEditorHost();
        host->EditQueryNode(node);
        ASSERT_TRUE(waitUntil([&] { return host->QueryView() && !host->QueryView()->IsLoading(); }));
        QPointer<TChartsDataSourceQueryForm> view = host->QueryView();
        stored = view->QueryText();

        QApplication::setActiveWindow(workspace);
        ASSERT_TRUE(waitUntil([&] { return view->isVisible(); }));
        editor = view->FEEMemo->EditingWindow();
        ASSERT_NE(editor, nullptr);
        view->FEEMemo->setFocus();
        ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == editor; }));
        QTest::keyClick(editor, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(editor, ATyped);
        ASSERT_EQ(view->QueryText(), stored + ATyped);
        ASSERT_TRUE(view->btApply->isVisible());
    }
    // A click on the close button of the designer's tab, shown under the mouse.
    void clickTabsCloseButton()
    {
        TZelmoraRkSmartTabs *bar = workspace->DesignerTabs()->TabBar();
        const int index = designerTab(designer);
        ASSERT_GT(index, 0);
        QTest::mouseMove(bar, bar->tabRect(index).topLeft() + QPoint(2, 2));
        QTest::mouseMove(bar, bar->tabRect(index).center());
        const QRect close = bar->CloseButtonRect(index);
        ASSERT_FALSE(close.isEmpty());
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, close.center());
    }
    ModalDialogHook previousHook;
    void *monthly = nullptr;
    void *node = nullptr;
    QPointer<TChartsDataSourceDesignForm> designer;
    TNodeEditorHost *host = nullptr;
    QString stored;
    QPointer<QWidget> editor;
};

TEST_P(QueryNodeEditorTabCloseTest, ClosingTheTabOverUnsavedQueryTextAsksFirst)
{
    const CloseCase &c = GetParam();
    ASSERT_NO_FATAL_FAILURE(openQueryWithTypedText());
    QPointer<TChartsDataSourceQueryForm> view = host->QueryView();

    QString asked;
    previousHook = SetModalDialogHook([&](QDialog &dialog) {
        auto *form = qobject_cast<TWDialogForm *>(&dialog);
        asked += (form ? form->laMessage->text() : dialog.windowTitle()) + QLatin1Char('|');
        return c.answer;
    });
    ASSERT_NO_FATAL_FAILURE(clickTabsCloseButton());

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

// Whichever button answers the question, the keyboard is back in the
// program's window once it has gone: after Cancel in the editor, where
// Ctrl+W asks again; after Apply or Discard in the window the tab left.
TEST_P(QueryNodeEditorTabCloseTest, TheQuestionsButtonGivesTheKeyboardBackToTheWindow)
{
    const CloseCase &c = GetParam();
    // A comment opens no completion list: the keyboard stays in the window.
    ASSERT_NO_FATAL_FAILURE(openQueryWithTypedText(QStringLiteral(" -- 5")));
    // The test platform activates every window it shows: a tour hint's
    // arrow, shown again as the window comes back, would take the keyboard
    // that a desktop leaves with the window. The user closes the hint first.
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *hint = qobject_cast<TPopover *>(top); hint && hint->isVisible())
            hint->close();
    int asked = 0;
    previousHook = SetModalDialogHook([&](QDialog &dialog) {
        ++asked;
        auto *form = qobject_cast<TWDialogForm *>(&dialog);
        if (!form)
            return int(mrCancel);
        QPushButton *button = c.answer == mrYes ? form->btYes : c.answer == mrNo ? form->btNo : form->btCancel;
        QTimer::singleShot(0, form, [form, button] {
            if (form->isVisible())
                QTest::mouseClick(button, Qt::LeftButton);
        });
        return dialog.exec();
    });
    ASSERT_NO_FATAL_FAILURE(clickTabsCloseButton());
    ASSERT_EQ(asked, 1);
    if (c.tabCloses)
        ASSERT_TRUE(waitUntil([&] { return designerTab(designer) < 0; }));
    EXPECT_TRUE(waitUntil([&] { return QApplication::activeWindow() == workspace; }))
        << "the keyboard is on no window of the program";
    QWidget *focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    EXPECT_EQ(focus->window(), workspace);
    if (c.tabCloses)
        return;
    EXPECT_EQ(focus, editor.data());
    QTest::keyClick(focus, Qt::Key_W, Qt::ControlModifier);
    EXPECT_TRUE(waitUntil([&] { return asked == 2; })) << "Ctrl+W does nothing";
}

INSTANTIATE_TEST_SUITE_P(Answers, QueryNodeEditorTabCloseTest,
                         ::testing::Values(CloseCase{"Cancel", mrCancel, false, false},
                                           CloseCase{"Discard", mrNo, true, false},
                                           CloseCase{"Apply", mrYes, true, true}),
                         [](const ::testing::TestParamInfo<CloseCase> &info) { return std::string(info.param.name); });

} // namespace
