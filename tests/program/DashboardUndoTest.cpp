// Undo and redo in the dashboard designer as the program runs it: the sample
// workspace in its window, its first dashboard in a tab, edits made on the
// canvas and in the page object list, and Ctrl+Z / Ctrl+Y pressed on the
// window. The object list shows what the page holds after each step.
#include "WorkspaceDesigners.h"

#include "WorkspaceWindowDesignerFixture.h"

#include "ChartsDashboardDesignForm.h"
#include "ChartsInfoStatus.h"
#include "ChartsWorkspaceDesignForm.h"
#include "PasswordPrompt.h"
#include "SelectItemForm.h"
#include "VFView.h"
#include "WorkspaceActions.h"
#include "WorkspaceDesignerTabs.h"
#include "ZDrawObjectListFrame.h"
#include "ZelmoraThreadCenter.h"
#include "libtarn.h"
#include "libzdrawing.h"

#include <QAction>
#include <QLineEdit>
#include <QMenuBar>
#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

using designertest::waitUntil;
using namespace zdrawing;

class DashboardUndoTest : public designertest::WorkspaceWindowDesignerTest {
protected:
    DashboardUndoTest() : WorkspaceWindowDesignerTest(QSize(1400, 900)) {}

    void SetUp() override
    {
        WorkspaceWindowDesignerTest::SetUp();
        ASSERT_EQ(workspace->DesignerTabs()->TabCount(), 2);
        designer = dynamic_cast<TChartsDashboardDesignForm *>(workspace->DesignerTabs()->TabDesigner(1));
        ASSERT_NE(designer, nullptr);
        ASSERT_TRUE(waitUntil([&] { return !designer->IsOpening(); }));
        QApplication::setActiveWindow(workspace);
        list = designer->ObjectListFrame();
        undo = workspace->WorkspaceActions()->Action(QStringLiteral("acUndo"));
        redo = workspace->WorkspaceActions()->Action(QStringLiteral("acRedo"));
    }

    void *page() const { return tarn::dv_obtainPageDiagramAtIndex(designer->DVDashboardHandle(), designer->CurrentPageIndex()); }
    // The names of the page's objects, as the drawing library keeps them.
    QStringList libraryNames() const
    {
        QStringList names;
        void *shown = page();
        for (int i = 0; i < zdraw_obtainObjectListCount(shown, nullptr); ++i) {
            char *name = nullptr;
            zdraw_objectObtainDisplayName(zdraw_obtainObjectListObject(shown, nullptr, i), &name);
            names << QString::fromUtf8(name);
            zdraw_freeString(name);
        }
        names.sort();
        return names;
    }
    // The names the object list shows, each row's object one the page holds.
    QStringList listedNames() const
    {
        QStringList names;
        void *shown = page();
        QTreeWidget *tree = list->VTree();
        for (int i = 0; i < tree->topLevelItemCount(); ++i) {
            const TZDrawItemNodeObject *node = TZDrawObjectListFrame::NodeObject(tree->topLevelItem(i));
            if (!node)
                continue;
            bool held = false;
            for (int j = 0; j < zdraw_obtainObjectListCount(shown, nullptr); ++j)
                held = held || zdraw_obtainObjectListObject(shown, nullptr, j) == node->objectHandle;
            names << (held ? tree->topLevelItem(i)->text(0) : QStringLiteral("<gone> ") + tree->topLevelItem(i)->text(0));
        }
        names.sort();
        return names;
    }
    bool settled() const
    {
        return !IsCriticalThreadOpen(workspace) && workspace->menuBar()->isEnabled();
    }
    // Ctrl+Z or Ctrl+Y on the window, waited for until the step is done.
    void press(Qt::Key key)
    {
        const int before = libraryNames().size();
        QWidget *focused = QApplication::focusWidget();
        QTest::keyClick(focused ? focused : workspace, key, Qt::ControlModifier);
        waitUntil([&] { return libraryNames().size() != before; }, 3000);
        ASSERT_TRUE(waitUntil([&] { return settled(); }));
        QApplication::processEvents();
    }
    // A rectangle placed with the add-shape picker and a click on the page.
    void placeRectangle(QPointF at)
    {
        QToolButton *shape = designer->InfoStatusPanel()->ToggleAddShapeButton();
        QTest::mouseClick(shape, Qt::LeftButton, {}, shape->rect().center());
        TSelectItemForm *picker = nullptr;
        for (TSelectItemForm *open : designer->findChildren<TSelectItemForm *>(QStringLiteral("ShapePicker")))
            if (open->isVisible())
                picker = open;
        ASSERT_NE(picker, nullptr);
        QApplication::setActiveWindow(picker);
        QToolButton *rectangle = nullptr;
        for (QToolButton *button : picker->Buttons())
            if (button->toolTip() == QStringLiteral("New Rectangle"))
                rectangle = button;
        ASSERT_NE(rectangle, nullptr);
        QPointer<TSelectItemForm> shown = picker;
        QTest::mouseClick(rectangle, Qt::LeftButton, {}, rectangle->rect().center());
        ASSERT_TRUE(waitUntil([&] { return !shown || !shown->isVisible(); }));
        ASSERT_TRUE(waitUntil([&] { return QApplication::activeWindow() == workspace; }));
        clickCanvas(at);
        ASSERT_TRUE(waitUntil([&] { return settled() && undo->isEnabled(); }));
    }
    void clickCanvas(QPointF at)
    {
        TVFView *view = designer->CanvasView();
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, at, view->mapToGlobal(at), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(view, &event);
        }
        QApplication::processEvents();
    }

    TChartsDashboardDesignForm *designer = nullptr;
    TZDrawObjectListFrame *list = nullptr;
    QAction *undo = nullptr;
    QAction *redo = nullptr;
};

// A rectangle placed and taken back with Ctrl+Z leaves the object list
// too; Ctrl+Y brings it back to both, and every row stands for an object
// the page holds.
TEST_F(DashboardUndoTest, TheObjectListFollowsUndoAndRedo)
{
    const QStringList before = libraryNames();
    ASSERT_EQ(listedNames(), before);
    TVFView *view = designer->CanvasView();
    placeRectangle(QPointF(view->width() - 60, view->height() - 60));
    const QStringList placed = libraryNames();
    ASSERT_EQ(placed.size(), before.size() + 1);
    ASSERT_TRUE(waitUntil([&] { return listedNames() == placed; })) << listedNames().join(", ").toStdString();

    press(Qt::Key_Z);
    ASSERT_EQ(libraryNames(), before) << "the undo left the page as it was";
    EXPECT_TRUE(waitUntil([&] { return listedNames() == before; }))
        << "after Ctrl+Z the list shows " << listedNames().join(", ").toStdString();

    press(Qt::Key_Y);
    ASSERT_EQ(libraryNames(), placed);
    EXPECT_TRUE(waitUntil([&] { return listedNames() == placed; }))
        << "after Ctrl+Y the list shows " << listedNames().join(", ").toStdString();
    // The rows read while the step ran are drawn as shown objects, not grey.
    QTreeWidget *tree = list->VTree();
    const QColor text = tree->palette().color(QPalette::Active, QPalette::Text);
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *row = tree->topLevelItem(i);
        EXPECT_TRUE(!row->data(0, Qt::ForegroundRole).isValid() || row->foreground(0).color() == text)
            << row->text(0).toStdString() << " is drawn in " << row->foreground(0).color().name().toStdString();
    }
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join(QLatin1Char('\n')).toStdString();
}

// With the object list focused (a row just clicked, a row renamed), the
// list leaves Ctrl+Z alone and the window system hands the press to the
// window once more: it is one press, and undoes one step.
TEST_F(DashboardUndoTest, OneCtrlZWithTheObjectListFocusedUndoesOneStep)
{
    TVFView *view = designer->CanvasView();
    placeRectangle(QPointF(view->width() - 60, view->height() - 60));
    placeRectangle(QPointF(view->width() - 160, view->height() - 60));
    const QStringList both = libraryNames();
    ASSERT_TRUE(both.contains(QStringLiteral("Rectangle 2"))) << both.join(", ").toStdString();
    ASSERT_TRUE(waitUntil([&] { return listedNames() == both; }));

    QTreeWidget *tree = list->VTree();
    QTreeWidgetItem *row = tree->topLevelItem(0);
    ASSERT_NE(row, nullptr);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(row).center());
    waitUntil([] { return false; }, 300);
    ASSERT_TRUE(tree->hasFocus());

    // The press as the window system hands it over.
    QTest::keyClick(workspace->windowHandle(), Qt::Key_Z, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] { return !libraryNames().contains(QStringLiteral("Rectangle 2")) && settled(); }))
        << libraryNames().join(", ").toStdString();
    waitUntil([] { return false; }, 500);
    ASSERT_TRUE(waitUntil([&] { return settled(); }));
    EXPECT_TRUE(libraryNames().contains(QStringLiteral("Rectangle 1")))
        << "one Ctrl+Z undid more than one step: " << libraryNames().join(", ").toStdString();
}

// Ctrl+Z while a name is being typed in the object list takes back the
// typing, not a step of the dashboard.
TEST_F(DashboardUndoTest, CtrlZWhileANameIsTypedUndoesTheTypingNotAStep)
{
    TVFView *view = designer->CanvasView();
    placeRectangle(QPointF(view->width() - 60, view->height() - 60));
    const QStringList placed = libraryNames();
    ASSERT_TRUE(placed.contains(QStringLiteral("Rectangle 1"))) << placed.join(", ").toStdString();
    ASSERT_TRUE(waitUntil([&] { return listedNames() == placed; }));

    QTreeWidget *tree = list->VTree();
    QTreeWidgetItem *row = nullptr;
    for (int i = 0; i < tree->topLevelItemCount() && !row; ++i)
        if (tree->topLevelItem(i)->text(0) == QStringLiteral("Rectangle 1"))
            row = tree->topLevelItem(i);
    ASSERT_NE(row, nullptr);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(row).center());
    tree->editItem(row, 0);
    QLineEdit *editor = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        for (QLineEdit *open : tree->findChildren<QLineEdit *>())
            if (open->isVisible())
                editor = open;
        return editor != nullptr;
    }));
    editor->setFocus();
    ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == editor; }));
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, QStringLiteral("Box"));
    ASSERT_EQ(editor->text(), QStringLiteral("Box"));
    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
    waitUntil([] { return false; }, 500);
    ASSERT_TRUE(waitUntil([&] { return settled(); }));
    EXPECT_EQ(libraryNames(), placed) << "a step of the dashboard was undone";
    EXPECT_NE(editor->text(), QStringLiteral("Box")) << "the typing stays";
}

} // namespace
