// The grid's in-place editor for columns with a pick list: the list drops
// down from the cell and the chosen entry goes into the field, Escape keeps
// the text, columns without a list or with their own ellipsis button drop
// nothing; and a horizontal scroll bar that is no longer needed goes.
#include "ClientDataSet.h"
#include "InplaceEditList.h"
#include "ZelmoraGrid.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Runs the grid's in-place editor against a client data set with one record and two text columns,
// of which the first has a pick list. A test opens the editor through edit(), sends key presses to
// it or to its dropped list, and then compares the editor's text with the field. SetUp builds the
// data before the grid because the grid takes its columns from it, and TearDown goes the other way
// round. The last test needs no editor and watches the horizontal scroll bar while columns change
// width.
class GridPickListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        data = std::make_unique<TClientDataSet>();
        data->FieldDefs().Add(QStringLiteral("Kind"), ftWideString, 40);
        data->FieldDefs().Add(QStringLiteral("Note"), ftWideString, 40);
        data->CreateDataSet();
        data->Append();
        data->FieldByName(QStringLiteral("Kind"))->SetAsString(QStringLiteral("alpha"));
        data->Post();
        grid = std::make_unique<TZelmoraGrid>();
        grid->resize(400, 200);
        grid->SetDataSet(data.get());
        grid->show();
        // The list is set after the data set is linked, since the column it belongs to comes from
        // there.
        grid->Column(0)->PickList = {QStringLiteral("alpha"), QStringLiteral("beta"), QStringLiteral("gamma")};
    }
    void TearDown() override
    {
        // The grid holds a plain pointer to the data set, so it has to go first.
        grid.reset();
        data.reset();
    }

    // The editor of a cell of the column.
    TInplaceEditList *edit(int column)
    {
        // The column is counted without the indicator, so the offset is added here. The cast gives
        // null for an editor of another kind, which the tests check before using it.
        grid->SetCol(grid->IndicatorOffset() + column);
        grid->ShowEditor();
        return qobject_cast<TInplaceEditList *>(grid->InplaceEditor());
    }
    static void key(QWidget *target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // The press is delivered directly and at once, without needing keyboard focus. No release
        // follows.
        QKeyEvent press(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(target, &press);
    }
    static bool buttonShown(TInplaceEditList *cell)
    {
        const QAction *button = cell->findChild<QAction *>(QStringLiteral("acDropDown"));
        // An editor without such an action counts as showing no button.
        return button && button->isVisible();
    }
    QString kind() { return data->FieldByName(QStringLiteral("Kind"))->AsString(); }

    std::unique_ptr<TClientDataSet> data;
    std::unique_ptr<TZelmoraGrid> grid;
};

TEST_F(GridPickListTest, F4DropsTheListAndEnterPutsTheChosenEntryIntoTheField)
{
    TInplaceEditList *cell = edit(0);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->PickList(), grid->Column(0)->PickList);
    EXPECT_TRUE(buttonShown(cell));
    key(cell, Qt::Key_F4);
    ASSERT_TRUE(cell->ListVisible());
    EXPECT_EQ(cell->ListBox()->currentItem()->text(), QStringLiteral("alpha")) << "the cell's entry is selected";
    // The selection starts on alpha, so one step down reaches beta.
    key(cell->ListBox(), Qt::Key_Down);
    key(cell->ListBox(), Qt::Key_Return);
    EXPECT_FALSE(cell->ListVisible());
    EXPECT_EQ(cell->text(), QStringLiteral("beta"));
    // The test posts nothing itself: accepting the entry already writes it to the field.
    EXPECT_EQ(kind(), QStringLiteral("beta"));
}

TEST_F(GridPickListTest, EscapeClosesTheListAndKeepsTheText)
{
    TInplaceEditList *cell = edit(0);
    ASSERT_NE(cell, nullptr);
    // Alt+Down opens the list just as F4 does.
    key(cell, Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(cell->ListVisible());
    // The selection moves to beta first, so Escape has a different choice to throw away.
    key(cell->ListBox(), Qt::Key_Down);
    key(cell->ListBox(), Qt::Key_Escape);
    EXPECT_FALSE(cell->ListVisible());
    EXPECT_EQ(cell->text(), QStringLiteral("alpha"));
    EXPECT_EQ(kind(), QStringLiteral("alpha"));
}

TEST_F(GridPickListTest, ColumnsWithoutAListOrWithTheirOwnButtonDropNothing)
{
    TInplaceEditList *cell = edit(1);
    ASSERT_NE(cell, nullptr);
    EXPECT_TRUE(cell->PickList().isEmpty());
    EXPECT_FALSE(buttonShown(cell));
    key(cell, Qt::Key_F4);
    EXPECT_FALSE(cell->ListVisible());

    // The editor is closed and opened again so that it picks up the new button style.
    grid->HideEditor();
    grid->SetColumnButtonStyle(grid->Column(0), cbsEllipsis);
    cell = edit(0);
    ASSERT_NE(cell, nullptr);
    // The column still has its pick list, but the ellipsis style takes precedence and the editor
    // gets an empty one.
    EXPECT_TRUE(cell->PickList().isEmpty());
    EXPECT_FALSE(buttonShown(cell));
}

TEST_F(GridPickListTest, TheHorizontalScrollBarGoesWhenTheColumnsFitAgain)
{
    const int offset = grid->IndicatorOffset();
    // Together 600 pixels in a grid 400 wide; the widths below add up to 200 and fit again.
    grid->SetColWidths(offset + 0, 300);
    grid->SetColWidths(offset + 1, 300);
    QApplication::processEvents();
    // isVisibleTo asks whether the bar is shown within the grid, whatever the state of the window
    // around it.
    EXPECT_TRUE(grid->horizontalScrollBar()->isVisibleTo(grid.get()));
    grid->SetColWidths(offset + 0, 100);
    grid->SetColWidths(offset + 1, 100);
    QApplication::processEvents();
    EXPECT_FALSE(grid->horizontalScrollBar()->isVisibleTo(grid.get()));
}

} // namespace
