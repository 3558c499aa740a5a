// The columns pane and the custom-field commands of the data-source designer
// on the sample workspace: group labels and check marks, hidden columns that
// stay hidden through a refresh, the shared field order, the items the
// columns menu offers per node, the fields a new field starts from, the
// remove confirmation, and a broken field's commands after a reopen.
#include "NarrowSplitterProbe.h"
#include "SmoothScrollProbe.h"
#include "PreviewTestFixture.h"

#include "../common/TreeClicks.h"
#include "CMChartsDataSourceCustomBaseField.h"
#include "ChartsFieldSortType.h"
#include "ChartsWorkspaceDesignForm.h"
#include "CustomChangeTypeFieldForm.h"
#include "CustomMappedFieldForm.h"
#include "DataEditFrame.h"
#include "DataSourceColumnsPane.h"
#include "DataSourceDesignActions.h"
#include "DialogServices.h"
#include "PasswordPrompt.h"
#include "ImageCollections.h"
#include "DarkTheme.h"
#include "ThemeColors.h"
#include "VTFilterFrame.h"
#include "ZelmoraOptions.h"

#include <QAction>
#include <QApplication>
#include <QHelpEvent>
#include <QSplitter>
#include <QToolTip>
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

using namespace previewtest;

namespace {

// Helpers shared by the tests below. Tree nodes are matched by the plain name kept in the
// Qt::UserRole + 5 data and not by text(0), because a group's visible text also carries its
// counts, such as "name (3/5)".
class ColumnsPaneTest : public DesignerPreviewTest {
protected:
    void TearDown() override
    {
        // The hook goes first, before the base class takes the designer down. A test's hook may
        // capture its own locals by reference, as the remove test does, and those are gone by the
        // time this runs.
        SetModalDialogHook({});
        DesignerPreviewTest::TearDown();
    }
    static QTreeWidgetItem *node(TDataSourceColumnsPane *pane, const QString &name)
    {
        // Walks the whole tree in display order, groups included, and returns the first node with
        // that name, or null. A refresh or a new sort order rebuilds the tree, so callers look a
        // node up again afterwards and do not keep the old pointer.
        for (QTreeWidgetItemIterator it(pane->Tree()); *it; ++it)
            if ((*it)->data(0, Qt::UserRole + 5).toString() == name)
                return *it;
        return nullptr;
    }
    static TColumn *gridColumn(TChartsDataSourceDesignForm *form, const QString &uuid)
    {
        // A hidden column is still found here, with Visible false. Null means that the grid has no
        // column for the field at all.
        const int index = form->ColumnsPane()->FindGridColumnOfField(uuid);
        return index < 0 ? nullptr : form->Preview()->DataEditFrame()->NGrid->Column(index);
    }
    static int width(TChartsDataSourceDesignForm *form, const QString &uuid)
    {
        TZelmoraGrid *grid = form->Preview()->DataEditFrame()->NGrid;
        // ColWidths counts the indicator column and FindGridColumnOfField does not, hence the
        // offset. A field without a column would give a negative index and so the width of some
        // other column; check gridColumn for null first.
        return grid->ColWidths(form->ColumnsPane()->FindGridColumnOfField(uuid) + grid->IndicatorOffset());
    }
    static QStringList fieldOrder(TDataSourceColumnsPane *pane)
    {
        QStringList names;
        // Nodes that carry no field UUID are passed over, so the list holds field names only, in
        // the order the tree shows them.
        for (QTreeWidgetItemIterator it(pane->Tree()); *it; ++it)
            if (!TDataSourceColumnsPane::FieldUUIDOf(*it).isEmpty())
                names << (*it)->data(0, Qt::UserRole + 5).toString();
        return names;
    }
};

} // namespace

TEST_F(ColumnsPaneTest, UntickedFieldsHideTheirColumnsAndStayHiddenThroughARefresh)
{
    TChartsDataSourceDesignForm *form = openDesigner(QStringLiteral("Sales Orders"));
    TDataSourceColumnsPane *pane = form->ColumnsPane();
    EXPECT_TRUE(glidesOnTheWheel(pane->Tree()));
    QTreeWidgetItem *group = pane->Tree()->topLevelItem(0);
    ASSERT_NE(group, nullptr);
    const int fields = group->childCount();
    // Two fields are unticked below. A third is needed so that at least one stays ticked and the
    // group ends up partially checked and not unchecked.
    ASSERT_GE(fields, 3);
    const QString table = group->data(0, Qt::UserRole + 5).toString();
    // The label reads shown/total, and with everything ticked both numbers are the same, so %2 is
    // used twice. With 5 fields it ends in "(5/5)", and after two are unticked in "(3/5)".
    EXPECT_EQ(group->text(0), QStringLiteral("%1 (%2/%2)").arg(table).arg(fields));
    EXPECT_EQ(group->checkState(0), Qt::Checked);

    QTreeWidgetItem *first = group->child(0);
    QTreeWidgetItem *second = group->child(1);
    // The UUID and the name are copied out now because the refresh below replaces the tree items;
    // after it, first and second must not be used.
    const QString uuid = TDataSourceColumnsPane::FieldUUIDOf(first);
    const QString firstName = first->data(0, Qt::UserRole + 5).toString();
    // The pane reacts to the check change at once: label, group state and grid column are all
    // checked without waiting for a new result.
    first->setCheckState(0, Qt::Unchecked);
    second->setCheckState(0, Qt::Unchecked);
    EXPECT_EQ(group->text(0), QStringLiteral("%1 (%2/%3)").arg(table).arg(fields - 2).arg(fields));
    EXPECT_EQ(group->checkState(0), Qt::PartiallyChecked);
    ASSERT_NE(gridColumn(form, uuid), nullptr);
    EXPECT_FALSE(gridColumn(form, uuid)->Visible);
    EXPECT_EQ(width(form, uuid), 0) << "a hidden column takes no room";
    EXPECT_EQ(pane->HiddenFieldUUIDs().size(), 2);
    // The viewer's own column list follows the hidden column.
    QListWidget *viewerList = form->Preview()->DataEditFrame()->clColumns;
    const QString hiddenName = gridColumn(form, uuid)->FieldName;
    // Stays false when the viewer's list has no row with that name, so a missing row fails the
    // check just as a ticked one does.
    bool unticked = false;
    for (int i = 0; i < viewerList->count(); ++i)
        if (viewerList->item(i)->text() == hiddenName)
            unticked = viewerList->item(i)->checkState() == Qt::Unchecked;
    EXPECT_TRUE(unticked) << hiddenName.toStdString();

    // The count has to be read before the refresh starts. nextResult is given it to tell the
    // coming result from the one already on screen.
    const int shownBefore = form->Preview()->ShownResultCount();
    form->Preview()->RefreshData();
    nextResult(form, shownBefore);
    QTreeWidgetItem *again = node(pane, firstName);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->checkState(0), Qt::Unchecked) << "the rebuilt tree keeps it hidden";
    ASSERT_NE(gridColumn(form, uuid), nullptr);
    EXPECT_FALSE(gridColumn(form, uuid)->Visible) << "and so does the new grid";
    EXPECT_EQ(width(form, uuid), 0);

    // Select All shows every column again; Unselect All hides them all.
    form->Actions()->Action("acSelectAll2")->trigger();
    EXPECT_TRUE(pane->HiddenFieldUUIDs().isEmpty());
    EXPECT_TRUE(gridColumn(form, uuid)->Visible);
    EXPECT_GT(width(form, uuid), 0);
    form->Actions()->Action("acUnselectAll2")->trigger();
    // Goes through the grid's own columns and not the tree, so a column left visible is caught
    // whichever group its field sits in. Column(i) counts without the indicator column.
    TZelmoraGrid *grid = form->Preview()->DataEditFrame()->NGrid;
    for (int i = 0; i < grid->ColumnCount(); ++i)
        EXPECT_FALSE(grid->Column(i)->Visible) << i;
}

TEST_F(ColumnsPaneTest, AColumnWidenedByDraggingItsBorderKeepsItsWidthThroughRefreshData)
{
    TChartsDataSourceDesignForm *form = openDesigner(QStringLiteral("Sales Orders"));
    form->show();
    TZelmoraGrid *grid = form->Preview()->DataEditFrame()->NGrid;
    ASSERT_GE(grid->ColumnCount(), 2);
    // The second data column, in the numbering that includes the indicator. ColWidths and CellRect
    // both take this index.
    const int column = grid->IndicatorOffset() + 1;
    const int before = grid->ColWidths(column);
    const QRect title = grid->CellRect(column, 0);
    // QRect::right() is the last pixel inside the cell, so one more is the first pixel past it, on
    // the border. A title starting at 100 and 80 wide has right() 179, and the press lands on 180.
    const QPoint border(title.right() + 1, title.center().y());
    QTest::mousePress(grid->viewport(), Qt::LeftButton, Qt::NoModifier, border);
    // The drag goes in two steps, 30 and then 60 pixels from the press, with the button released
    // at the second. The offsets are both measured from the border and do not add up to 90.
    QTest::mouseMove(grid->viewport(), border + QPoint(30, 0));
    QTest::mouseMove(grid->viewport(), border + QPoint(60, 0));
    QTest::mouseRelease(grid->viewport(), Qt::LeftButton, Qt::NoModifier, border + QPoint(60, 0));
    const int widened = grid->ColWidths(column);
    // Fatal, because if the drag did nothing the comparison after the refresh would pass without
    // proving anything. The margin of 30 is half the distance dragged: a column 80 wide has to end
    // up above 110.
    ASSERT_GT(widened, before + 30) << "the drag widens the column";

    const int shownBefore = form->Preview()->ShownResultCount();
    form->Actions()->Action("acRefreshData")->trigger();
    nextResult(form, shownBefore);
    EXPECT_EQ(grid->ColWidths(column), widened);
}

// The pane is dark grey with a lighter strip at its foot in the dark theme,
// and takes the window colour again when the light theme comes back.
// The two buttons under the grid show their picture before their text.
TEST_F(ColumnsPaneTest, TheToolBarButtonsShowTheirPictureBeforeTheirText)
{
    TChartsDataSourceDesignForm *form = openDesigner(QStringLiteral("Sales Orders"));
    const struct {
        QToolButton *button;
        const char *text;
    } buttons[] = {{form->ColumnsPane()->ToggleButton(), "Columns"},
                   {form->ColumnsPane()->NewCustomFieldButton(), "New Custom Field"}};
    // Both parts must be set and the style must be text beside icon; QToolButton shows only the
    // icon by default, so having a text is not enough for it to be seen.
    for (const auto &b : buttons) {
        SCOPED_TRACE(b.text);
        ASSERT_NE(b.button, nullptr);
        EXPECT_EQ(b.button->text(), QLatin1String(b.text));
        EXPECT_FALSE(b.button->icon().isNull());
        EXPECT_EQ(b.button->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
    }
}

TEST_F(ColumnsPaneTest, ThePaneTakesTheColoursOfEachTheme)
{
    TChartsDataSourceDesignForm *form = openDesigner(QStringLiteral("Sales Orders"));
    QWidget *pane = form->ColumnsPane()->Pane();
    auto *foot = pane->findChild<QWidget *>(QStringLiteral("plColumnsBottom"));
    ASSERT_NE(foot, nullptr);
    // Theme and dark mode are application-wide, so both are saved here and put back at the end.
    // The loop uses EXPECT and not ASSERT for that reason: a fatal failure would return before the
    // restore.
    const TZelmoraTheme before = ZelmoraOptions.ZelmoraTheme;
    const bool wasDark = AppDarkMode();
    // Dark comes first and light second, so the light row also shows that the dark colours are
    // given up again. The expected colours are all worked out here, before the loop changes the
    // theme.
    const struct {
        TZelmoraTheme theme;
        QColor pane;
        QColor foot;
    } looks[] = {{themeDark, QColor(40, 40, 40), QColor(64, 64, 64)},
                 {themeWindows, ColorToQColor(clWindow), ColorToQColor(clBtnFace)}};
    for (const auto &look : looks) {
        SCOPED_TRACE(look.theme == themeDark ? "dark" : "light");
        ZelmoraOptions.ZelmoraTheme = look.theme;
        SetAppDarkMode(look.theme == themeDark);
        static_cast<TBaseForm *>(form)->ApplyTheme();
        EXPECT_TRUE(pane->autoFillBackground());
        EXPECT_EQ(pane->palette().color(QPalette::Window).rgb(), look.pane.rgb());
        // The strip is judged by what it really paints and not by its palette. The centre pixel is
        // read, so nothing else may be drawn in the middle of the strip.
        const QImage shot = foot->grab().toImage();
        EXPECT_EQ(shot.pixelColor(shot.width() / 2, shot.height() / 2).rgb(), look.foot.rgb());
    }
    ZelmoraOptions.ZelmoraTheme = before;
    SetAppDarkMode(wasDark);
}

TEST_F(ColumnsPaneTest, DescendingIsStoredAndTheTreeFollowsWithHiddenFieldsUnticked)
{
    TChartsDataSourceDesignForm *form = openDesigner(QStringLiteral("Sales Orders"));
    TDataSourceColumnsPane *pane = form->ColumnsPane();
    QTreeWidgetItem *hidden = pane->Tree()->topLevelItem(0)->child(0);
    const QString hiddenName = hidden->data(0, Qt::UserRole + 5).toString();
    hidden->setCheckState(0, Qt::Unchecked);
    // Taken before the command runs, so this is the old order in spite of the variable's name. The
    // wait below ends as soon as the tree's order differs from it.
    QStringList descending = fieldOrder(pane);
    QAction *desc = form->Actions()->Action("acColumnsSortByDesc2");
    desc->trigger();
    EXPECT_TRUE(desc->isChecked());
    EXPECT_FALSE(form->Actions()->Action("acColumnsSortByDefault2")->isChecked());
    // With null for all three actions the call serves only to read the stored sort type: 2 after
    // the descending command, 0 after the default one further down.
    EXPECT_EQ(LoadColumnsSortTypeActions(nullptr, nullptr, nullptr), 2u);
    // The core library's notice rebuilds the tree in the new order.
    ASSERT_TRUE(waitUntil([&] { return fieldOrder(pane) != descending; }));
    const QStringList shown = fieldOrder(pane);
    // Compared as sets, so the order does not matter here: the rebuild may move fields but must
    // not lose or add a name.
    EXPECT_EQ(QSet<QString>(shown.begin(), shown.end()), QSet<QString>(descending.begin(), descending.end()));
    QTreeWidgetItem *group = pane->Tree()->topLevelItem(0);
    // Each field is compared with the one before it, ignoring case; a result of 0 or more means
    // the earlier name sorts the same or later. "Ship To" followed by "order year" passes, the
    // reverse fails.
    for (int i = 1; i < group->childCount(); ++i)
        EXPECT_GE(group->child(i - 1)->data(0, Qt::UserRole + 5).toString().compare(
                      group->child(i)->data(0, Qt::UserRole + 5).toString(), Qt::CaseInsensitive),
                  0);
    // Looked up by name again, since the item unticked at the start belonged to the tree before
    // the rebuild.
    EXPECT_EQ(node(pane, hiddenName)->checkState(0), Qt::Unchecked);
    form->Actions()->Action("acColumnsSortByDefault2")->trigger();
    EXPECT_EQ(LoadColumnsSortTypeActions(nullptr, nullptr, nullptr), 0u);
}

TEST_F(ColumnsPaneTest, TheColumnsMenuOffersWhatItsNodeAllows)
{
    TChartsDataSourceDesignForm *form = openDesigner(QStringLiteral("Sales Orders"));
    TDataSourceColumnsPane *pane = form->ColumnsPane();
    TDataSourceDesignActions *actions = form->Actions();
    const char *const kinds[] = {"ChangeType", "Concat", "Mapped", "Sorted", "Calculated"};
    QTreeWidgetItem *tableField = pane->Tree()->topLevelItem(0)->child(0);
    // A null node stands for a click on empty space and is a valid case. A null ownKind means that
    // no edit or remove item may show. For "Order Year" all five add items show, but only the
    // Calculated pair of edit and remove.
    const struct {
        const char *what;
        QTreeWidgetItem *node;
        bool adds;
        const char *ownKind; // the kind whose edit and remove show
    } cases[] = {
        {"empty space", nullptr, false, nullptr},
        {"a group", pane->Tree()->topLevelItem(0), false, nullptr},
        {"a table field", tableField, true, nullptr},
        {"a calculated field", node(pane, QStringLiteral("Order Year")), true, "Calculated"},
        {"a concatenated field", node(pane, QStringLiteral("Ship To")), true, "Concat"},
    };
    for (const auto &item : cases) {
        // The node must be set before the popup handler runs, because the handler decides from it
        // which items are visible. No menu is opened; the actions are read directly.
        pane->SetRightClickNode(item.node);
        pane->PopupMenuColumnsPopup();
        for (const char *kind : kinds) {
            const QString name = QString::fromLatin1(kind);
            // The null check comes first so that cases without a kind of their own never reach the
            // comparison.
            const bool own = item.ownKind && name == QLatin1String(item.ownKind);
            EXPECT_EQ(actions->Action(QStringLiteral("acAddCustom%1Field2").arg(name))->isVisible(), item.adds)
                << item.what << " " << kind;
            EXPECT_EQ(actions->Action(QStringLiteral("acEditCustom%1Field2").arg(name))->isVisible(), own)
                << item.what << " " << kind;
            EXPECT_EQ(actions->Action(QStringLiteral("acRemoveCustom%1Field2").arg(name))->isVisible(), own)
                << item.what << " " << kind;
        }
    }
    // The item commands count the selected nodes.
    pane->Tree()->clearSelection();
    pane->PopupMenuColumnsPopup();
    EXPECT_FALSE(actions->Action("acSelectItems")->isVisible());
    // Selected through the items themselves, with no mouse involved. The popup handler has to run
    // again afterwards, as it is what puts the count into the two texts.
    for (int i = 0; i < 3; ++i)
        pane->Tree()->topLevelItem(0)->child(i)->setSelected(true);
    pane->PopupMenuColumnsPopup();
    EXPECT_EQ(actions->Action("acSelectItems")->text(), QStringLiteral("Select 3 Items"));
    EXPECT_EQ(actions->Action("acUnselectItems")->text(), QStringLiteral("Unselect 3 Items"));
}

TEST_F(ColumnsPaneTest, ANewFieldStartsFromTheGridsSelection)
{
    TChartsDataSourceDesignForm *form = openDesigner(QStringLiteral("Sales Orders"));
    TDataSourcePreview *preview = form->Preview();
    TZelmoraGrid *grid = preview->DataEditFrame()->NGrid;
    const QStringList uuids = preview->DatasetFieldUUIDs();
    // The cell range further down reaches the data column with index 3, so four columns are the
    // least that will do.
    ASSERT_GE(grid->ColumnCount(), 4);
    // FieldNo counts from 1 and the UUID list from 0: a field with FieldNo 3 takes uuids[2].
    // value() gives an empty string for a number outside the list, which then shows up as a plain
    // mismatch.
    const auto uuidOfColumn = [&](int column) { return uuids.value(grid->Column(column)->Field->FieldNo - 1); };

    // The current column alone when nothing is selected.
    grid->SetCol(2 + grid->IndicatorOffset());
    EXPECT_EQ(preview->DependingFieldsOfSelection(), QStringList{uuidOfColumn(2)});
    // A cell range: its columns, counted with the indicator column.
    grid->SelectedCellsCoordinate = {2, 1, 4, 3};
    // The range spans grid columns 2 to 4 with the indicator counted, which are data columns 1 to
    // 3. The fields come in column order.
    EXPECT_EQ(preview->DependingFieldsOfSelection(), (QStringList{uuidOfColumn(1), uuidOfColumn(2), uuidOfColumn(3)}));
    // The cell range is dropped so that the row selection below is the only one left to answer for
    // the result.
    grid->ResetCellRectangle();
    // Whole rows: every column, hidden ones too.
    grid->Column(0)->Visible = false;
    grid->SelectedRows().SetCurrentRowSelected(true);
    QStringList all;
    for (int i = 0; i < grid->ColumnCount(); ++i)
        all << uuidOfColumn(i);
    EXPECT_EQ(preview->DependingFieldsOfSelection(), all);
}

TEST_F(ColumnsPaneTest, RemoveNamesTheFieldAndCancelKeepsIt)
{
    TChartsDataSourceDesignForm *form = openDesigner(QStringLiteral("Sales Orders"));
    TDataSourceColumnsPane *pane = form->ColumnsPane();
    pane->SetRightClickNode(node(pane, QStringLiteral("Ship To")));
    pane->PopupMenuColumnsPopup();
    QStringList asked;
    // Captured by reference in the hook, so changing it later changes what the same hook answers:
    // Cancel for the first trigger, OK for the second.
    int answer = mrCancel;
    SetModalDialogHook([&](QDialog &dialog) {
        // The window title goes in first and the label texts after it, joined with '|'. That is
        // why the check for the title can use startsWith with "Confirm Remove|".
        QStringList texts{dialog.windowTitle()};
        for (QLabel *label : dialog.findChildren<QLabel *>())
            texts << label->text();
        asked << texts.join(QLatin1Char('|'));
        return answer;
    });
    QAction *remove = form->Actions()->Action("acRemoveCustomConcatField2");
    remove->trigger();
    // Exactly one question per trigger, and fatal because asked.first() needs an entry.
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked.first().startsWith(QStringLiteral("Confirm Remove|")));
    EXPECT_TRUE(asked.first().contains(QStringLiteral("Are you sure you want to remove \"Ship To\"?")));
    // A cancelled removal gives no event to wait for, so some time is allowed for an unwanted
    // rerun to arrive before the dataset is read.
    settle(300);
    EXPECT_TRUE(columns(form->Preview()->Dataset()).contains(QStringLiteral("Ship To")));

    // OK removes it; the rerun shows it gone.
    answer = mrOk;
    const int shownBefore = form->Preview()->ShownResultCount();
    remove->trigger();
    void *dataset = nextResult(form, shownBefore);
    EXPECT_FALSE(columns(dataset).contains(QStringLiteral("Ship To")));
    EXPECT_EQ(node(pane, QStringLiteral("Ship To")), nullptr);
}

// A custom field shows the picture of the values it gives, as the grid and
// the chart designer type it: a calculated field numbers, a concatenated
// one text.
TEST_F(ColumnsPaneTest, ACustomFieldShowsThePictureOfItsValues)
{
    TChartsDataSourceDesignForm *form = openDesigner(QStringLiteral("Sales Orders"));
    TDataSourceColumnsPane *pane = form->ColumnsPane();
    // QIcon has no comparison of its own, so both icons are drawn at 16 by 16 and the pixels are
    // compared.
    const auto picture = [](const QIcon &icon) { return icon.pixmap(16, 16).toImage(); };
    const struct {
        const char *field;
        int picture; // numbers 153, text 155
    } cases[] = {{"Order Year", 153}, {"Ship To", 155}};
    for (const auto &c : cases) {
        QTreeWidgetItem *item = node(pane, QString::fromLatin1(c.field));
        ASSERT_NE(item, nullptr) << c.field;
        EXPECT_EQ(picture(item->icon(0)), picture(CollectionIcon(ImageCollection16x16(), c.picture))) << c.field;
    }
}

// Every row of the tree is 20 scaled pixels high; a row whose text the
// narrow pane cuts off shows the whole text as its tooltip, one that fits
// shows none.
TEST_F(ColumnsPaneTest, RowsAreTwentyHighAndACutOffTextShowsWhole)
{
    TChartsDataSourceDesignForm *form = openDesigner(QStringLiteral("Sales Orders"));
    form->resize(1200, 800);
    form->show();
    auto *splitter = qobject_cast<QSplitter *>(form->ColumnsPane()->Pane()->parentWidget());
    ASSERT_NE(splitter, nullptr);
    // The two sizes add up to the 1200 the form was given, leaving the columns pane about 100 wide
    // so that long texts are cut off.
    splitter->setSizes({100, 1100});
    QTreeWidget *tree = form->ColumnsPane()->Tree();
    // Rows inside a collapsed group have no visual rectangle, and the height check below would
    // fail on them.
    tree->expandAll();
    QApplication::processEvents();

    QTreeWidgetItem *longest = nullptr, *shortest = nullptr;
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        EXPECT_EQ(tree->visualItemRect(*it).height(), form->ScaleValue(20)) << (*it)->text(0).toStdString();
        // Longest and shortest go by number of characters, and the first of equals is kept. That
        // is only a guess at the drawn width, so the width of the longest is measured with the
        // font below.
        if (!longest || (*it)->text(0).size() > longest->text(0).size())
            longest = *it;
        if (!shortest || (*it)->text(0).size() < shortest->text(0).size())
            shortest = *it;
    }
    ASSERT_NE(longest, nullptr);
    const QRect cell = tree->visualItemRect(longest);
    ASSERT_GT(tree->fontMetrics().horizontalAdvance(longest->text(0)), cell.width()) << "the pane is narrow enough";

    // Sends the tooltip event straight to the viewport at the row's centre and returns the text
    // shown, or an empty string when no tooltip is up.
    const auto tooltipAt = [&](QTreeWidgetItem *node) {
        QToolTip::hideText();
        QApplication::processEvents();
        const QPoint at = tree->visualItemRect(node).center();
        QHelpEvent help(QEvent::ToolTip, at, tree->viewport()->mapToGlobal(at));
        QCoreApplication::sendEvent(tree->viewport(), &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    // The row that fits is asked first, while no tooltip has been shown yet, so a tip left from
    // the cut-off row cannot be taken for its own.
    EXPECT_EQ(tooltipAt(shortest), QString()) << shortest->text(0).toStdString();
    EXPECT_EQ(tooltipAt(longest), longest->text(0));
}

namespace {

// The designer with the core's error boxes caught.
class ColumnsPaneErrorsTest : public ColumnsPaneTest {
protected:
    void SetUp() override
    {
        // The captured errors are shared by all tests, so they are emptied before the core starts.
        // This SetUp does not call the inherited one; it starts the core itself because the error
        // callback is handed over at the start.
        datasourcetest::ShownCoreErrors::Clear();
        ASSERT_NO_FATAL_FAILURE(startCore({.settingsFolder = true,
                                           .objectFetcher = true,
                                           .popError = &datasourcetest::ShownCoreErrors::Capture}));
        ASSERT_NO_FATAL_FAILURE(openSampleWorkspace());
    }
    void TearDown() override
    {
        // The chooser set by the test refers to a local string of the test, so it is removed
        // before the rest is taken down.
        SetWorkspaceSaveFileChooser({});
        ColumnsPaneTest::TearDown();
    }
};

} // namespace

// A custom field whose source field went before the workspace was saved is
// still broken once the file is opened again: its add items are greyed, and
// its dialog shows the stored source as the last, red item with the warning
// picture, and OK keeps the field under that name, not an empty one, and
// still broken.
TEST_F(ColumnsPaneErrorsTest, AFieldWhoseSourceWentIsStillBrokenWhenTheSavedWorkspaceIsOpenedAgain)
{
    const QString saved = documents.filePath(QStringLiteral("Broken Fields.zbi"));
    // Answers the save command with the fixed path in place of a file dialog.
    SetWorkspaceSaveFileChooser([&](QWidget *, const QString &, const QString &) { return saved; });
    void *dataSource = dataSourceNamed(QStringLiteral("Sales Orders"));
    ASSERT_NE(dataSource, nullptr);
    void *mapped = facade.chartsWorkspaceFormAddCustomMappedField(service, dataSource, QString());
    ASSERT_NE(mapped, nullptr);
    {
        TCMChartsDataSourceCustomMappedField field;
        field.FCCHandle = mapped;
        // The inner block ends the access bracket before the field is passed to the update call.
        // The second field below is written in the same way.
        TCMAccessBracket bracket(field, TCMAccessBracket::ReadWrite);
        field.setFieldDisplayName(QStringLiteral("City Map"));
        field.setSrcFieldFullDisplayName(QStringLiteral("customers.city"));
    }
    ASSERT_TRUE(facade.chartsWorkspaceFormUpdateCustomField(service, dataSource, mapped))
        << datasourcetest::ShownCoreErrors::Text();
    void *changed = facade.chartsWorkspaceFormAddCustomChangeTypeField(service, dataSource, QString());
    ASSERT_NE(changed, nullptr);
    {
        TCMChartsDataSourceCustomChangeTypeField field;
        field.FCCHandle = changed;
        TCMAccessBracket bracket(field, TCMAccessBracket::ReadWrite);
        field.setFieldDisplayName(QStringLiteral("Mail Copy"));
        field.setSrcFieldFullDisplayName(QStringLiteral("customers.country"));
    }
    ASSERT_TRUE(facade.chartsWorkspaceFormUpdateCustomField(service, dataSource, changed))
        << datasourcetest::ShownCoreErrors::Text();
    // The table both are built from leaves the diagram.
    ztest::KorTreeAccess tree{facade};
    constexpr qint32 DataSourceNodes = 45, NodeDisplayName = 11;
    void *customers = nullptr;
    for (void *node : tree.list(dataSource, DataSourceNodes))
        if (tree.readString(node, NodeDisplayName) == "customers")
            customers = node;
    ASSERT_NE(customers, nullptr);
    // Both stored sources, customers.city and customers.country, belong to this table, so one
    // removal breaks both fields.
    ASSERT_TRUE(facade.chartsWorkspaceFormRemoveJoinTreeNode(service, dataSource, customers));

    // Saved to a file of its own, closed and opened again.
    workspace->SaveCharts(false, true, false);
    // The save goes on after SaveCharts returns. Both conditions are needed before closing: the
    // workspace has taken the new path, and no critical thread is still at work on it.
    ASSERT_TRUE(waitUntil([&] { return workspace->ExternalFilePath() == saved && !IsCriticalThreadOpen(workspace); }));
    closeWorkspace();
    workspace = OpenWorkspaceStartupScreen(nullptr);
    workspace->OpenWorkspaceFile(saved, nullptr, false);
    ASSERT_TRUE(waitUntil([&] { return !workspace->PreparingWorkspace() && !workspace->IsStartScreenShown(); }));
    // The service handle belongs to the workspace form and must be fetched again from the new one.
    // The handles taken before closing, such as dataSource and mapped, are not used from here on.
    service = workspace->FormServiceHandle();
    TChartsDataSourceDesignForm *form = openDesigner(QStringLiteral("Sales Orders"));
    form->show();
    settle();
    TDataSourceColumnsPane *pane = form->ColumnsPane();
    TDataSourceDesignActions *actions = form->Actions();

    const char *const kinds[] = {"ChangeType", "Concat", "Mapped", "Sorted", "Calculated"};
    const struct {
        const char *name;
        const char *kind;
        const char *source;
    } cases[] = {
        {"City Map", "Mapped", "customers.city"},
        {"Mail Copy", "ChangeType", "customers.country"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTreeWidgetItem *item = node(pane, QString::fromLatin1(c.name));
        ASSERT_NE(item, nullptr);
        // The row has to be inside the viewport, or the right click at its centre would miss it.
        pane->Tree()->scrollToItem(item);
        treeclicks::SendRightClick(pane->Tree()->viewport(), pane->Tree()->visualItemRect(item).center());
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        for (const char *kind : kinds) {
            QAction *add = actions->Action(QStringLiteral("acAddCustom%1Field2").arg(QLatin1String(kind)));
            // An item that is in the menu, visible and disabled is greyed; checking only isEnabled
            // would let a missing item pass.
            EXPECT_TRUE(menu->actions().contains(add) && add->isVisible()) << kind;
            EXPECT_FALSE(add->isEnabled()) << kind << ": a broken field starts no new one";
        }
        QAction *edit = actions->Action(QStringLiteral("acEditCustom%1Field2").arg(QLatin1String(c.kind)));
        ASSERT_TRUE(menu->actions().contains(edit) && edit->isVisible() && edit->isEnabled());

        // The edit dialog, as the menu opens it; OK and then Cancel pressed.
        QString shownSource, error;
        // The defaults make the checks fail if the dialog never appears: shownSource stays empty
        // and lastAndRed and pictured stay false.
        bool lastAndRed = false, pictured = false, openAfterOK = false;
        // Queued before the menu item is chosen, because a modal dialog keeps the key press below
        // from returning until it closes. The timer fires inside the dialog's own event loop and
        // works it from there, so the captured locals are still alive.
        QTimer::singleShot(0, [&] {
            TChartsDataSourceCustomFieldForm *dialog = nullptr;
            waitUntil([&] {
                dialog = qobject_cast<TChartsDataSourceCustomFieldForm *>(QApplication::activeModalWidget());
                return dialog && !dialog->IsLoading();
            });
            if (!dialog)
                return;
            auto *combo = dialog->findChild<QComboBox *>(QStringLiteral("cbSourceFieldName"));
            QLabel *picture = nullptr;
            // Each dialog class hands out its combo box and warning picture through its own
            // accessors. For any other class the picture stays null, and the step ends without
            // recording anything.
            if (auto *mappedDialog = qobject_cast<TChartsDataSourceCustomMappedFieldForm *>(dialog)) {
                combo = mappedDialog->SourceFieldCombo();
                picture = mappedDialog->ErrorImage();
            } else if (auto *typeDialog = qobject_cast<TChartsDataSourceCustomChangeTypeFieldForm *>(dialog)) {
                combo = typeDialog->SourceFieldCombo();
                picture = typeDialog->ErrorImage();
            }
            if (!combo || !picture)
                return;
            shownSource = combo->currentText();
            // The count is checked first because an empty combo box has current index -1, which
            // equals count() - 1 and would pass as the last item.
            lastAndRed = combo->count() > 0 && combo->currentIndex() == combo->count() - 1 &&
                         combo->itemData(combo->currentIndex(), Qt::ForegroundRole).value<QColor>() ==
                             QColor(237, 28, 36);
            pictured = picture->isVisibleTo(dialog) && picture->toolTip().contains(QString::fromLatin1(c.source));
            // Emptied just before OK is pressed, so that the text read afterwards comes from this
            // confirmation alone.
            datasourcetest::ShownCoreErrors::Clear();
            for (QPushButton *button : dialog->findChildren<QPushButton *>())
                if (button->text() == QStringLiteral("OK"))
                    QTest::mouseClick(button, Qt::LeftButton);
            // The dialog may be deleted once it closes, so it is watched through a QPointer.
            // Either a null pointer or another active modal widget counts as closed.
            const QPointer<TChartsDataSourceCustomFieldForm> watched(dialog);
            waitUntil([&] { return !watched || QApplication::activeModalWidget() != watched; });
            error = QString::fromStdString(datasourcetest::ShownCoreErrors::Text()).trimmed();
            openAfterOK = watched && QApplication::activeModalWidget() == watched;
            // If OK left the dialog open, Cancel has to close it; otherwise the key press that
            // opened it would not return.
            if (openAfterOK)
                for (QPushButton *button : watched->findChildren<QPushButton *>())
                    if (button->text() == QStringLiteral("Cancel"))
                        QTest::mouseClick(button, Qt::LeftButton);
        });
        menu->setActiveAction(edit);
        QTest::keyClick(menu, Qt::Key_Return);
        EXPECT_EQ(shownSource, QString::fromLatin1(c.source)) << "the stored source survives the file";
        EXPECT_TRUE(lastAndRed);
        EXPECT_TRUE(pictured);
        EXPECT_EQ(error, QString());
        EXPECT_FALSE(openAfterOK) << "the field is kept as it stands";
        ASSERT_TRUE(waitUntil([] { return QApplication::activeModalWidget() == nullptr; }));
        // Looked up in the reopened workspace, after the dialog has closed, so the values below
        // are those the core now holds and not what the dialog displayed.
        void *sales = dataSourceNamed(QStringLiteral("Sales Orders"));
        QList<void *> fields;
        ASSERT_TRUE(facade.chartsWorkspaceFormObtainAllDataSourceFields(
            service, sales, nullptr, libkorInterface::ChartsFieldSortTypeDefault, fields));
        void *kept = nullptr;
        for (void *candidate : fields)
            if (facade.chartsWorkspaceFormObtainChartFieldFullDisplayName(service, sales, candidate) ==
                QString::fromLatin1(c.name))
                kept = candidate;
        ASSERT_NE(kept, nullptr);
        // A generic lambda, since the two field classes share these getters but are different
        // types. The values are copied into the pair while the read bracket is still open.
        const auto stored = [kept](auto field) {
            field.FCCHandle = kept;
            TCMAccessBracket bracket(field, TCMAccessBracket::Read);
            return std::make_pair(field.SrcFieldFullDisplayName(), field.IsBroken());
        };
        const auto [source, broken] = QLatin1String(c.kind) == QLatin1String("Mapped")
                                          ? stored(TCMChartsDataSourceCustomMappedField())
                                          : stored(TCMChartsDataSourceCustomChangeTypeField());
        // Pressing OK must keep the old source name even though nothing in the data source matches
        // it any more, and the field must still report itself as broken.
        EXPECT_EQ(source, QString::fromLatin1(c.source));
        EXPECT_TRUE(broken);
    }
}
