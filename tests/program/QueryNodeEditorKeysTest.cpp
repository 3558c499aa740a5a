// Ctrl+Z and Ctrl+Y typed into the query node editor of a data-source
// designer in its workspace window: they undo and redo the text being
// written, and never run the window's undo and redo as well (which would
// jump to another designer and take back one of its edits).
#include "WorkspaceWindowDesignerFixture.h"

#include "CCZelmora.h"
#include "ChartsDataSourceDesignForm.h"
#include "ChartsWorkspaceDesignForm.h"
#include "NodeEditorHost.h"
#include "QueryNodeEditor.h"
#include "QueryNodeEditorMemo.h"
#include "WorkspaceActions.h"
#include "WorkspaceDesignerTabs.h"
#include "WorkspaceObjectOperations.h"
#include "WorkspaceObjectSource.h"
#include "libkor.h"
#include "libolm.h"

#include <QAction>
#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using designertest::waitUntil;

class QueryNodeEditorKeysTest : public designertest::WorkspaceWindowEditorTest {};

TEST_F(QueryNodeEditorKeysTest, CtrlZAndCtrlYInTheEditorActOnItsTextAlone)
{
    OpenedQueryNode opened;
    ASSERT_NO_FATAL_FAILURE(openMonthlySalesQueryNode(opened));
    TNodeEditorHost *host = opened.host;
    TChartsDataSourceQueryForm *view = host->QueryView();
    const QString stored = view->QueryText();

    // The window has steps to undo and redo; each run of its commands is
    // counted here in place of what it does.
    QStringList ran;
    for (const char *name : {"acUndo", "acRedo"}) {
        QAction *command = workspace->WorkspaceActions()->Action(QString::fromLatin1(name));
        QObject::disconnect(command, &QAction::triggered, nullptr, nullptr);
        QObject::connect(command, &QAction::triggered, [&ran, name] { ran << QString::fromLatin1(name); });
        command->setEnabled(true);
    }

    QApplication::setActiveWindow(workspace);
    ASSERT_TRUE(waitUntil([&] { return view->isVisible(); }));
    QWidget *editor = view->FEEMemo->EditingWindow();
    ASSERT_NE(editor, nullptr);
    view->FEEMemo->setFocus();
    ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == editor; }));
    QTest::keyClick(editor, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(editor, QStringLiteral(" x"));
    ASSERT_EQ(view->QueryText(), stored + QStringLiteral(" x"));

    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_NE(view->QueryText(), stored + QStringLiteral(" x")) << "Ctrl+Z undoes the typing";
    EXPECT_TRUE(ran.isEmpty()) << ran.join(QLatin1Char(' ')).toStdString();
    QTest::keyClick(editor, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(view->QueryText(), stored + QStringLiteral(" x")) << "Ctrl+Y redoes it";
    EXPECT_TRUE(ran.isEmpty()) << ran.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(workspace->DesignerTabs()->TabDesigner(workspace->DesignerTabs()->ActiveTab()), opened.designer);

    // Outside the editor the keys are the window's again.
    view->btCancel->setFocus();
    ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == view->btCancel; }));
    QTest::keyClick(view->btCancel, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(ran, QStringList{QStringLiteral("acUndo")});
}

} // namespace
