// The record view's column chooser: its names and checks, its filter,
// hiding and showing a navigation-grid column with its width kept, and
// "Select All" reaching the names the filter hides.
#include "ColumnsPopupEditForm.h"
#include "DataEditFrameFixture.h"

#include <QAction>
#include <QApplication>
#include <QGridLayout>
#include <QMenu>
#include <QStyle>
#include <QTest>
#include <QTreeWidget>

namespace {

// Finds a column by its exact field name, hidden ones included, and returns null when there is
// none, so callers test the result before they use it.
TColumn *navigationColumn(TDataEditFrame *frame, const char *name)
{
    for (int i = 0; i < frame->NavigationGrid->ColumnCount(); ++i)
        if (frame->NavigationGrid->Column(i)->FieldName == QLatin1String(name))
            return frame->NavigationGrid->Column(i);
    return nullptr;
}

// Lists the names the filter leaves visible, with "+" after a ticked one and "-" after the others,
// so that one comparison covers both the filter and the checks.
QStringList shownNames(QTreeWidget *tree)
{
    QStringList names;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        if (!tree->topLevelItem(i)->isHidden())
            names << tree->topLevelItem(i)->text(0) + (tree->topLevelItem(i)->checkState(0) == Qt::Checked ? "+" : "-");
    return names;
}

// Visible is not looked at, so hidden columns appear in the order as well.
QStringList columnOrder(TZelmoraGrid *grid)
{
    QStringList names;
    for (int i = 0; i < grid->ColumnCount(); ++i)
        names << grid->Column(i)->FieldName;
    return names;
}

// The captions of the record view's rows, top to bottom.
QStringList recordRows(TDataEditFrame *frame)
{
    QStringList names;
    auto *layout = qobject_cast<QGridLayout *>(frame->PanelFormViewContainer->layout());
    if (!layout)
        return names;
    // A QGridLayout may count rows that hold nothing, so a row adds a name only when its first
    // cell really holds a label.
    for (int row = 0; row < layout->rowCount(); ++row)
        if (QLayoutItem *item = layout->itemAtPosition(row, 0))
            if (auto *label = qobject_cast<QLabel *>(item->widget()))
                names << label->text();
    return names;
}

// Space on a name of the chooser, as the user ticks or unticks it.
void toggleByKey(QTreeWidget *tree, const QString &name)
{
    // Exactly one match is required, since the key press acts on the current item. The assertion
    // ends only this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop as well.
    const QList<QTreeWidgetItem *> found = tree->findItems(name, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << name.toStdString();
    tree->setCurrentItem(found.first());
    QTest::keyClick(tree, Qt::Key_Space);
}

} // namespace

TEST_F(DataEditFrameTest, ChooseColumnsHidesAndShowsNavigationColumns)
{
    const std::string path = database("CREATE TABLE t(id INTEGER PRIMARY KEY, name TEXT, note TEXT);"
                                      "INSERT INTO t VALUES (1, 'Ann', 'x');");
    show(sqliteQuery(path, "SELECT id, name, note FROM t"));
    frame->SetViewMode(vmForm);
    TColumn *name = navigationColumn(frame, "name");
    ASSERT_NE(name, nullptr);
    // Index() leaves out the indicator columns, but the width methods count them, so the offset
    // has to be added.
    const int nameCol = name->Index() + frame->NavigationGrid->IndicatorOffset();
    // An arbitrary width set by hand, which lets the check further down show that it was replaced
    // once the columns shared the grid again.
    frame->NavigationGrid->SetColWidths(nameCol, 77);

    frame->btNavigationColumns->click();
    TColumnsPopupEditForm *chooser = frame->NavigationColumnsPopup();
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(shownNames(chooser->vtValuePicker), (QStringList{"id+", "name+", "note+"}));

    // The filter matches part of a name whatever the case: "NA" is found in name, but not in id or
    // note.
    chooser->edFilter->setText("NA");
    EXPECT_EQ(shownNames(chooser->vtValuePicker), QStringList{"name+"});
    // Filtered items are hidden, not removed, so name is still item 1 although it is the only one
    // in sight.
    chooser->vtValuePicker->topLevelItem(1)->setCheckState(0, Qt::Unchecked);
    EXPECT_FALSE(name->Visible);
    // CheckItem ticks the name again and, like the filter, ignores case.
    chooser->CheckItem("NAME");
    EXPECT_TRUE(name->Visible);
    // The shown columns then share the grid's width: the kept width gives
    // way to the fitted one and the same share of the spare room.
    TColumn *id = navigationColumn(frame, "id");
    const int idCol = id->Index() + frame->NavigationGrid->IndicatorOffset();
    // Each side is a column's width less its fitted width, that is, its share of the spare room.
    // Widths of 130 and 150 over fitted widths of 30 and 50 would both leave 100.
    EXPECT_EQ(frame->NavigationGrid->ColWidths(nameCol) - frame->NavigationGrid->CalcColWidth(name->Index()),
              frame->NavigationGrid->ColWidths(idCol) - frame->NavigationGrid->CalcColWidth(id->Index()))
        << "the width is shared anew";

    // The menu is filled directly rather than by opening it, and the action is looked up by its
    // caption, so its place in the menu does not matter.
    chooser->BuildPickerMenu();
    QAction *unselectAll = nullptr;
    for (QAction *action : chooser->PopupValuePicker->actions())
        if (action->text() == "Unselect All")
            unselectAll = action;
    ASSERT_NE(unselectAll, nullptr);
    unselectAll->trigger();
    // The filter still says "NA" at this point, so id and note are out of sight in the chooser and
    // must be unticked all the same.
    EXPECT_FALSE(navigationColumn(frame, "id")->Visible) << "also the names the filter hides";
    EXPECT_FALSE(navigationColumn(frame, "note")->Visible);
    frame->btNavigationColumns->click();
}

// Unticking names in the chooser: the navigation grid's shown columns take
// their fitted widths and the room left over in equal parts (what does not
// divide evenly stays empty); the hidden ones take none.
TEST_F(DataEditFrameTest, ChoosingNavigationColumnsSharesTheGridsWidth)
{
    const std::string path = database("CREATE TABLE t(id INTEGER PRIMARY KEY, name TEXT, note TEXT);"
                                      "INSERT INTO t VALUES (1, 'Ann', 'x');");
    // The names in untick get one key press each, in order. A name listed twice is therefore
    // unticked and ticked again and ends up shown.
    struct Case {
        const char *name;
        QStringList untick, shown, hidden;
    } const cases[] = {
        {"one name unticked", {"note"}, {"id", "name"}, {"note"}},
        {"two names unticked", {"id", "note"}, {"name"}, {"id", "note"}},
        {"unticked and ticked again", {"note", "note"}, {"id", "name", "note"}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new frame, so columns hidden by the one before cannot carry over. The
        // last frame is left in the fixture's member.
        delete frame;
        frame = new TDataEditFrame(nullptr, nullptr);
        frame->resize(900, 500);
        show(sqliteQuery(path, "SELECT id, name, note FROM t"));
        frame->show();
        frame->SetViewMode(vmForm);
        // Pending layout events are handled first, because the expected shares are worked out from
        // the grid's real width.
        QApplication::processEvents();
        TZelmoraGrid *grid = frame->NavigationGrid;
        QTest::mouseClick(frame->btNavigationColumns, Qt::LeftButton);
        TColumnsPopupEditForm *chooser = frame->NavigationColumnsPopup();
        ASSERT_NE(chooser, nullptr);
        for (const QString &name : c.untick)
            ASSERT_NO_FATAL_FAILURE(toggleByKey(chooser->vtValuePicker, name));

        // The room to share is the grid's width less a scroll bar and a scaled margin of 10; the
        // loop below then takes off the fitted widths. With a width of 400, a scroll bar of 16, an
        // unscaled margin and fitted widths of 40 and 60, 274 is left and two columns get 137
        // each.
        int spare = grid->width() - grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, grid) -
                    grid->ScaleValue(10);
        // The extras are collected first and compared after the loop, as spare is not final until
        // the last fitted width has been taken off.
        QList<int> extras;
        for (const QString &name : c.shown) {
            TColumn *column = navigationColumn(frame, name.toLatin1().constData());
            ASSERT_NE(column, nullptr);
            EXPECT_TRUE(column->Visible) << name.toStdString();
            const int fitted = grid->CalcColWidth(column->Index());
            spare -= fitted;
            extras << grid->ColWidths(column->Index() + grid->IndicatorOffset()) - fitted;
        }
        // This makes every share at least one pixel. Without room to share, the comparison below
        // would prove nothing.
        ASSERT_GT(spare, int(c.shown.size())) << "the grid has room to share";
        // The division drops the remainder: 274 over three columns gives 91 each and leaves one
        // pixel empty.
        for (int extra : extras)
            EXPECT_EQ(extra, spare / int(c.shown.size()));
        for (const QString &name : c.hidden) {
            TColumn *column = navigationColumn(frame, name.toLatin1().constData());
            EXPECT_FALSE(column->Visible) << name.toStdString();
            // A hidden column keeps its place and its index in the grid, so its width can still be
            // asked for and must be 0.
            EXPECT_EQ(grid->ColWidths(column->Index() + grid->IndicatorOffset()), 0) << name.toStdString();
        }
        // The chooser is closed before the next case deletes the frame it was opened from.
        chooser->close();
    }
}

// A column moved in the grid, by dragging its title or by "Freeze Column",
// moves its field: the record view's navigation grid, its chooser and the
// record's rows show the fields in the new order.
TEST_F(DataEditFrameTest, MovingAGridColumnMovesItsFieldInTheRecordView)
{
    const std::string path = database("CREATE TABLE t(id INTEGER PRIMARY KEY, name TEXT, note TEXT);"
                                      "INSERT INTO t VALUES (1, 'Ann', 'x');");
    struct Case {
        const char *name;
        bool drag; // else Freeze Column on the column
        // When a title is dragged, it is dropped on the column named by onto. Freeze Column needs
        // no target, so onto is null there and is not read in that branch.
        const char *moved, *onto;
        QStringList order;
    } const cases[] = {
        {"title dragged to the right end", true, "id", "note", {"name", "note", "id"}},
        {"title dragged to the left", true, "note", "id", {"note", "id", "name"}},
        {"Freeze Column", false, "note", nullptr, {"note", "id", "name"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        delete frame;
        frame = new TDataEditFrame(nullptr, nullptr);
        frame->resize(900, 500);
        show(sqliteQuery(path, "SELECT id, name, note FROM t"));
        frame->show();
        QApplication::processEvents();
        TZelmoraGrid *grid = frame->NGrid;
        if (c.drag) {
            // Row 0 is the title row. Both points are taken before the press, while the columns
            // are still in their old places.
            const QPoint start = grid->CellRect(gridCol(c.moved), 0).center();
            const QPoint end = grid->CellRect(gridCol(c.onto), 0).center();
            QTest::mousePress(grid->viewport(), Qt::LeftButton, Qt::NoModifier, start);
            // A short step towards the target comes first, so the grid sees a drag begin before
            // the pointer jumps to the other title. The step is +10 for id, which lies left of
            // note, and -10 for note dragged onto id.
            QTest::mouseMove(grid->viewport(), start + QPoint(start.x() < end.x() ? 10 : -10, 0));
            QTest::mouseMove(grid->viewport(), end);
            QTest::mouseRelease(grid->viewport(), Qt::LeftButton, Qt::NoModifier, end);
        } else {
            // With PopupFreezedCol at -1 no column is named for the action, so it has to work on
            // the current one, which is set to note here.
            grid->SetCol(gridCol(c.moved));
            grid->PopupFreezedCol = -1;
            // The menu lives only to the end of this branch, so the action found in it is
            // triggered before that.
            QMenu header;
            frame->ObtainColumnActions(&header, false);
            QAction *freeze = nullptr;
            for (QAction *action : header.actions())
                if (action->text() == "Freeze Column")
                    freeze = action;
            ASSERT_NE(freeze, nullptr);
            freeze->trigger();
        }
        // The main grid must be right before the views that follow it are worth comparing, so a
        // failure here ends the test.
        ASSERT_EQ(columnOrder(grid), c.order);

        frame->SetViewMode(vmForm);
        QApplication::processEvents();
        EXPECT_EQ(columnOrder(frame->NavigationGrid), c.order);
        EXPECT_EQ(recordRows(frame), c.order);
        QTest::mouseClick(frame->btNavigationColumns, Qt::LeftButton);
        TColumnsPopupEditForm *chooser = frame->NavigationColumnsPopup();
        ASSERT_NE(chooser, nullptr);
        QStringList listed;
        // Moving a column must not hide it, so every name is expected with its tick.
        for (const QString &name : c.order)
            listed << name + "+";
        EXPECT_EQ(shownNames(chooser->vtValuePicker), listed);
        chooser->close();

        // Back in the grid, the order stays.
        frame->SetViewMode(vmGrid);
        EXPECT_EQ(columnOrder(grid), c.order);
    }
}

// The navigation grid takes no title drag (its titles take no click), but
// a column moved there in code moves in the main grid and the record too,
// and the host hears whether all columns show.
TEST_F(DataEditFrameTest, ANavigationColumnMovedInCodeMovesEverywhereAndTellsTheHost)
{
    const std::string path = database("CREATE TABLE t(id INTEGER PRIMARY KEY, name TEXT, note TEXT);"
                                      "INSERT INTO t VALUES (1, 'Ann', 'x');");
    show(sqliteQuery(path, "SELECT id, name, note FROM t"));
    frame->show();
    frame->SetViewMode(vmForm);
    QApplication::processEvents();
    std::vector<bool> heard;
    // The callback is set after the data is shown and the view switched, so heard records nothing
    // but what the moves below cause.
    frame->OnColumnsCheckedChange = [&](bool all) { heard.push_back(all); };
    TZelmoraGrid *navigation = frame->NavigationGrid;

    // The first data column comes right after the indicator columns, so an offset of 2 from there
    // is the third, note. The gesture is the same one that moves a column in the main grid.
    const QPoint start = navigation->CellRect(navigation->IndicatorOffset(), 0).center();
    const QPoint end = navigation->CellRect(navigation->IndicatorOffset() + 2, 0).center();
    QTest::mousePress(navigation->viewport(), Qt::LeftButton, Qt::NoModifier, start);
    QTest::mouseMove(navigation->viewport(), start + QPoint(10, 0));
    QTest::mouseMove(navigation->viewport(), end);
    QTest::mouseRelease(navigation->viewport(), Qt::LeftButton, Qt::NoModifier, end);
    EXPECT_EQ(columnOrder(navigation), (QStringList{"id", "name", "note"})) << "a title drag moves nothing here";
    EXPECT_TRUE(heard.empty());

    // MoveColumn counts without the indicator columns: id goes from 0 to 2, and name and note move
    // up.
    navigation->MoveColumn(0, 2);
    EXPECT_EQ(columnOrder(navigation), (QStringList{"name", "note", "id"}));
    EXPECT_EQ(columnOrder(frame->NGrid), (QStringList{"name", "note", "id"}));
    EXPECT_EQ(recordRows(frame), (QStringList{"name", "note", "id"}));
    // One move gives exactly one call, with true because none of the three columns is hidden.
    EXPECT_EQ(heard, std::vector<bool>{true});
}
