// The record view's column chooser: its names and checks, its filter,
// hiding and showing a navigation-grid column with its width kept, and
// "Select All" reaching the names the filter hides.
#include "ColumnsPopupEditForm.h"
#include "DataEditFrameFixture.h"

#include <QAction>
#include <QMenu>
#include <QTreeWidget>

namespace {

TColumn *navigationColumn(TDataEditFrame *frame, const char *name)
{
    for (int i = 0; i < frame->NavigationGrid->ColumnCount(); ++i)
        if (frame->NavigationGrid->Column(i)->FieldName == QLatin1String(name))
            return frame->NavigationGrid->Column(i);
    return nullptr;
}

QStringList shownNames(QTreeWidget *tree)
{
    QStringList names;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        if (!tree->topLevelItem(i)->isHidden())
            names << tree->topLevelItem(i)->text(0) + (tree->topLevelItem(i)->checkState(0) == Qt::Checked ? "+" : "-");
    return names;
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
    const int nameCol = name->Index() + frame->NavigationGrid->IndicatorOffset();
    frame->NavigationGrid->SetColWidths(nameCol, 77);

    frame->btNavigationColumns->click();
    TColumnsPopupEditForm *chooser = frame->NavigationColumnsPopup();
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(shownNames(chooser->vtValuePicker), (QStringList{"id+", "name+", "note+"}));

    chooser->edFilter->setText("NA");
    EXPECT_EQ(shownNames(chooser->vtValuePicker), QStringList{"name+"});
    chooser->vtValuePicker->topLevelItem(1)->setCheckState(0, Qt::Unchecked);
    EXPECT_FALSE(name->Visible);
    chooser->CheckItem("NAME");
    EXPECT_TRUE(name->Visible);
    EXPECT_EQ(frame->NavigationGrid->ColWidths(nameCol), 77) << "the width comes back";

    chooser->BuildPickerMenu();
    QAction *unselectAll = nullptr;
    for (QAction *action : chooser->PopupValuePicker->actions())
        if (action->text() == "Unselect All")
            unselectAll = action;
    ASSERT_NE(unselectAll, nullptr);
    unselectAll->trigger();
    EXPECT_FALSE(navigationColumn(frame, "id")->Visible) << "also the names the filter hides";
    EXPECT_FALSE(navigationColumn(frame, "note")->Visible);
    frame->btNavigationColumns->click();
}
