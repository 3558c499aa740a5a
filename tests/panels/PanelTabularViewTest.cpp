// The tabular view over libkor's fixture forms: the sort cycle, focus
// reports in the description's order, check-box and edit cells, the filter
// and the combo-box cell editor's lists.
#include "BaseForm.h"
#include "PanelFrameTestSupport.h"
#include "VTFilterFrame.h"
#include "ZelmoraThreadCenter.h"

#include <QLineEdit>
#include <QTest>

#include <memory>

namespace {

using namespace paneltest;

// Builds a tabular view from a description tree in libkor's fixtures, shows it in a frame and
// drives it through the widget's own entry points. The enumerators are the list numbers Add takes
// for headers, rows and cells. Build has to run first, since it fills form, view, frame and
// tabular; the label test does that work itself. The checks then compare two sides: tree items,
// reached by Shown in display order, and description cells, reached by CellOf in the description's
// order. The two orders part once a header click sorts the tree.
enum : qint32 { TabularHeaders = 10, TabularRows = 11, TabularCells = 8 };

class PanelTabularViewTest : public PanelFrameTest {
protected:
    void SetUp() override
    {
        PanelFrameTest::SetUp();
        threads = std::make_unique<TZelmoraThreadCenter>();
        // The global only borrows the center, which the fixture's unique_ptr owns, so TearDown has
        // to clear the global as well.
        ThreadCenter = threads.get();
    }
    void TearDown() override
    {
        // Workers are waited for while the center still exists, and the global is cleared before
        // the reset, so that it never points at a freed center.
        threads->WaitThreadsTerminate();
        ThreadCenter = nullptr;
        threads.reset();
        PanelFrameTest::TearDown();
    }
    // Columns Name (edit cells), Done (check boxes) and Kind (combo boxes);
    // one row per name.
    void Build(const std::vector<const char *> &names, TCMControlGridSelectionType selection)
    {
        form = NewForm(ControlKindPanel);
        view = Add(form, Root(form), ControlKindTabularView);
        Write<TCMControlTabularView>(view, [&](TCMControlTabularView &v) { v.writeInt(12, qint32(selection), -1); });
        // The order of the titles fixes the column numbers: Name is 0, Done 1 and Kind 2. The
        // cells of a row are added in the same order, so CellOf(row, 1) is the check box.
        for (const char *title : {"Name", "Done", "Kind"}) {
            void *header = Add(form, view, ControlKindTabularViewColumnHeader, TabularHeaders);
            Write<TCMControlTabularViewColumnHeader>(header,
                                                     [&](TCMControlTabularViewColumnHeader &v) { v.setDescription(QLatin1String(title)); });
        }
        for (const char *name : names) {
            void *row = Add(form, view, ControlKindTabularViewRow, TabularRows);
            void *edit = Add(form, row, ControlKindEdit, TabularCells);
            Write<TCMControlEdit>(edit, [&](TCMControlEdit &v) { v.setText(QLatin1String(name)); });
            Add(form, row, ControlKindCheckBox, TabularCells);
            void *combo = Add(form, row, ControlKindComboBox, TabularCells);
            Write<TCMControlComboBox>(combo, [](TCMControlComboBox &v) {
                v.setValueType(ControlComboBoxValueTypeString);
                // An editor opened on such a cell starts a fetch when the row has no list of its
                // own; the two combo-box tests rely on that.
                v.setNeedFetch(true);
            });
        }
        // The frame comes last because it shows the description as it stands now; a row added
        // afterwards appears only after a fetch of the view.
        frame = NewFrame(form);
        tabular = ControlOf<TControlTabularView>(*frame, view);
        // A fatal assertion leaves only Build, so callers wrap the call in ASSERT_NO_FATAL_FAILURE
        // to stop before they use a null tabular.
        ASSERT_NE(tabular, nullptr);
    }
    // Takes the display position, which after a sort is not the description's row. The cast gives
    // null for anything but a row item, so i has to stay below topLevelItemCount().
    TVTItemNodeObjectTabularRow *Shown(int i)
    {
        return dynamic_cast<TVTItemNodeObjectTabularRow *>(tabular->Tree()->topLevelItem(i));
    }
    QStringList ShownNames()
    {
        QStringList names;
        for (int i = 0; i < tabular->Tree()->topLevelItemCount(); ++i)
            names << Shown(i)->text(0);
        return names;
    }
    // Goes in two steps, each in its own read bracket: the view gives the row's handle, the row
    // gives the cell's. The row counts in the description's order however the tree is sorted, and
    // the result is a description handle, not a tree item.
    void *CellOf(int row, int column)
    {
        void *rowHandle = Read<TCMControlTabularView>(view, [&](TCMControlTabularView &v) { return v.GetRow(row); });
        return Read<TCMControlTabularViewRow>(rowHandle, [&](TCMControlTabularViewRow &v) { return v.GetCell(column); });
    }

    std::unique_ptr<TZelmoraThreadCenter> threads;
    void *form = nullptr;
    void *view = nullptr;
    std::unique_ptr<TControlFrame> frame;
    // Found inside frame by its handle, so it is valid only as long as the frame lives.
    TControlTabularView *tabular = nullptr;
};

TEST_F(PanelTabularViewTest, HeaderClicksSortAscendingDescendingThenInTheDescriptionsOrder)
{
    ASSERT_NO_FATAL_FAILURE(Build({"b10", "a", "b9"}, ControlGridSelectionTypeRow));
    EXPECT_EQ(ShownNames(), QStringList({"b10", "a", "b9"}));
    // b9 stands before b10, so the digits count as a number; plain text order would give a, b10,
    // b9. The third list is the one Build was given.
    const QStringList expected[] = {{"a", "b9", "b10"}, {"b10", "b9", "a"}, {"b10", "a", "b9"}};
    for (const QStringList &order : expected) {
        tabular->headerClick(0);
        EXPECT_EQ(ShownNames(), order);
    }
    // The third click drops the sorting altogether, and -1 is how the view reports that no column
    // sorts it.
    EXPECT_EQ(tabular->SortColumn(), -1);
}

// A fetch notification for the view shows the rows the description holds
// after the fetch; one for a cell of it leaves the view as it is.
TEST_F(PanelTabularViewTest, AFetchOfTheViewShowsItsRowsAnew)
{
    ASSERT_NO_FATAL_FAILURE(Build({"a", "b"}, ControlGridSelectionTypeRow));
    void *row = Add(form, view, ControlKindTabularViewRow, TabularRows);
    void *edit = Add(form, row, ControlKindEdit, TabularCells);
    Write<TCMControlEdit>(edit, [](TCMControlEdit &v) { v.setText(QStringLiteral("c")); });
    // Fetch notifications reach only panels of a live host window.
    const quint32 hostID = FormIDRegistry().Register();
    frame->setParentFormID(hostID);
    frame->OnCMControlFetch(nullptr, QStringLiteral("CMControlFetch"), Root(form), CellOf(0, 0), nullptr);
    threads->WaitThreadsTerminate();
    // Nothing announces that a view was left alone, so the event loop runs for 50 ms after the
    // workers end; a queued rebuild would show the new row c by then.
    QTest::qWait(50);
    EXPECT_EQ(ShownNames(), QStringList({"a", "b"}));
    frame->OnCMControlFetch(nullptr, QStringLiteral("CMControlFetch"), Root(form), view, nullptr);
    // The 20000 ms are only an upper limit: the wait ends as soon as the third row is there.
    EXPECT_TRUE(QTest::qWaitFor([&] { return ShownNames() == QStringList({"a", "b", "c"}); }, 20000));
    FormIDRegistry().Remove(hostID);
}

TEST_F(PanelTabularViewTest, FocusReportsUseTheDescriptionsOrder)
{
    ASSERT_NO_FATAL_FAILURE(Build({"c", "a", "b"}, ControlGridSelectionTypeRow));
    tabular->headerClick(0); // a, b, c
    // Drops whatever building and sorting have logged, so that the comparison below sees just the
    // two moves.
    Fixtures().clearRowCallLog(form);
    tabular->Tree()->setCurrentItem(Shown(0)); // "a", the second described row
    tabular->Tree()->setCurrentItem(Shown(2)); // "c", the first
    // The described rows c, a, b have the numbers 0, 1, 2 and the tree shows a, b, c. Display
    // position 0 is therefore reported as 1 and position 2 as 0; reporting positions would give 0
    // and 2.
    EXPECT_EQ(std::string(Fixtures().rowCallLog(form)), "rowFocus 1\nrowFocus 0\n");
}

TEST_F(PanelTabularViewTest, CellFocusReportsTheColumnToo)
{
    ASSERT_NO_FATAL_FAILURE(Build({"c", "a"}, ControlGridSelectionTypeCell));
    Fixtures().clearRowCallLog(form);
    // Nothing is sorted here, so position 1 is also described row 1; column 2 is Kind. Cell
    // selection turns the report into cellFocus with both numbers.
    tabular->Tree()->setCurrentItem(Shown(1), 2);
    EXPECT_EQ(std::string(Fixtures().rowCallLog(form)), "cellFocus 1 2\n");
}

TEST_F(PanelTabularViewTest, ACheckBoxCellTogglesAndReportsOnlyWhileEnabled)
{
    ASSERT_NO_FATAL_FAILURE(Build({"a", "b"}, ControlGridSelectionTypeRow));
    Write<TCMControlCheckBox>(CellOf(1, 1), [](TCMControlCheckBox &v) { v.setEnabled(false); });
    // The cell was disabled in the description after the frame was built, so the view has to read
    // the description again before it can refuse the check.
    tabular->objectToControl(true);
    for (int row : {0, 1}) {
        SCOPED_TRACE(row);
        const bool enabled = row == 0;
        Shown(row)->setCheckState(1, Qt::Checked); // what a click does
        EXPECT_EQ(Read<TCMControlCheckBox>(CellOf(row, 1), [](TCMControlCheckBox &v) { return v.Checked(); }), enabled);
        EXPECT_EQ(Changes(form, CellOf(row, 1)), enabled ? 1 : 0);
        // For the disabled cell the check set above must not stay: the item shows unchecked again,
        // in step with the description.
        EXPECT_EQ(Shown(row)->checkState(1), enabled ? Qt::Checked : Qt::Unchecked);
    }
}

TEST_F(PanelTabularViewTest, AnEditedTextIsWrittenAndReportedOnlyWhenItChanged)
{
    ASSERT_NO_FATAL_FAILURE(Build({"a"}, ControlGridSelectionTypeRow));
    tabular->cellEdited(Shown(0), 0, QStringLiteral("a"));
    EXPECT_EQ(Changes(form, CellOf(0, 0)), 0);
    tabular->cellEdited(Shown(0), 0, QStringLiteral("renamed"));
    // The count runs on over both edits, so 1 means that the unchanged text added nothing and the
    // new one exactly one report.
    EXPECT_EQ(Changes(form, CellOf(0, 0)), 1);
    EXPECT_EQ(Read<TCMControlEdit>(CellOf(0, 0), [](TCMControlEdit &v) { return v.Text(); }), QStringLiteral("renamed"));
    EXPECT_EQ(Shown(0)->text(0), QStringLiteral("renamed"));
}

TEST_F(PanelTabularViewTest, TheFilterKeepsTheRowsWhoseCellsHoldTheText)
{
    ASSERT_NO_FATAL_FAILURE(Build({"Sales", "Region", "Year"}, ControlGridSelectionTypeRow));
    // Only Region holds "re", and only when case is ignored; Year has the letters e, a, r but not
    // r followed by e.
    tabular->FilterFrame()->beTextFilter->setText(QStringLiteral("re"));
    tabular->FilterFrame()->beTextFilterChange();
    QStringList visible;
    // Filtered rows are hidden, not removed, so positions 0 to 2 stay valid.
    for (int i = 0; i < 3; ++i)
        if (!Shown(i)->isHidden())
            visible << Shown(i)->text(0);
    EXPECT_EQ(visible, QStringList({"Region"}));
}

// How many pixels of the row's rect in the tree's picture are near colour.
int PixelsNear(const QImage &image, const QRect &rect, const QColor &colour)
{
    int count = 0;
    // The rect is clipped to the picture, as a row may reach past its edge; a rect wholly outside
    // runs no loop and gives 0.
    for (int y = std::max(0, rect.top()); y <= std::min(image.height() - 1, rect.bottom()); ++y)
        for (int x = std::max(0, rect.left()); x <= std::min(image.width() - 1, rect.right()); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // Each channel may be off by up to 23, which lets blended edges of letters count.
            // Against 237, 28, 36 the pixel 220, 50, 50 counts, with differences of 17, 22 and 14,
            // while a red of 210 is 27 away and does not.
            count += std::abs(pixel.red() - colour.red()) < 24 && std::abs(pixel.green() - colour.green()) < 24 &&
                             std::abs(pixel.blue() - colour.blue()) < 24
                         ? 1
                         : 0;
        }
    return count;
}

// A label cell with the error or warning style is written in its colour,
// others in the tree's; the filter's text shows highlighted in the cells.
TEST_F(PanelTabularViewTest, LabelCellsTakeTheirStylesColourAndTheFilterTextIsHighlighted)
{
    form = NewForm(ControlKindPanel);
    view = Add(form, Root(form), ControlKindTabularView);
    void *header = Add(form, view, ControlKindTabularViewColumnHeader, TabularHeaders);
    Write<TCMControlTabularViewColumnHeader>(header,
                                             [](TCMControlTabularViewColumnHeader &v) { v.setDescription(QStringLiteral("State")); });
    // The order gives the rows their numbers below: 0 is the error, 1 the warning and 2 the plain
    // row that serves as the control.
    const std::pair<const char *, TCMControlColorStyle> rows[] = {
        {"Broken link", ControlColorStyleError}, {"Stale cache", ControlColorStyleWarning}, {"Ready", ControlColorStyleDefault}};
    for (const auto &[text, style] : rows) {
        void *row = Add(form, view, ControlKindTabularViewRow, TabularRows);
        void *label = Add(form, row, ControlKindLabel, TabularCells);
        Write<TCMControlLabel>(label, [&](TCMControlLabel &v) {
            v.setDescription(QLatin1String(text));
            v.writeInt(8, qint32(style), -1);
        });
    }
    frame = NewFrame(form);
    tabular = ControlOf<TControlTabularView>(*frame, view);
    ASSERT_NE(tabular, nullptr);
    tabular->resize(400, 300);
    const QColor error(237, 28, 36), warning(247, 185, 0);
    // The viewport is grabbed rather than the whole tree because visualItemRect answers in
    // viewport coordinates; with the header in the picture the rows would be shifted.
    const auto picture = [&] { return tabular->Tree()->viewport()->grab().toImage(); };
    const auto rowRect = [&](int i) { return tabular->Tree()->visualItemRect(Shown(i)); };
    QImage shown = picture();
    EXPECT_GT(PixelsNear(shown, rowRect(0), error), 0);
    EXPECT_GT(PixelsNear(shown, rowRect(1), warning), 0);
    for (const QColor &colour : {error, warning})
        EXPECT_EQ(PixelsNear(shown, rowRect(2), colour), 0);

    const QColor highlight = ColorToQColor(tabular->Tree()->HighlightColor());
    // Counted before the filter is set, so that highlight pixels found afterwards can only come
    // from the filter.
    EXPECT_EQ(PixelsNear(shown, rowRect(2), highlight), 0);
    // Only "Ready" contains "ead", so row 2 stays visible and is the one to look at.
    tabular->FilterFrame()->beTextFilter->setText(QStringLiteral("ead"));
    tabular->FilterFrame()->beTextFilterChange();
    ASSERT_FALSE(Shown(2)->isHidden());
    EXPECT_GT(PixelsNear(picture(), rowRect(2), highlight), 0);
}

TEST_F(PanelTabularViewTest, TheRowsOwnListWinsOverAFetch)
{
    ASSERT_NO_FATAL_FAILURE(Build({"a", "b"}, ControlGridSelectionTypeRow));
    const char *fetched[] = {"fetched"};
    // Both rows could fetch the same list, so a fetch made for row 0 by mistake would show up as
    // "fetched" in place of its own two entries.
    Fixtures().setFetchItems(form, CellOf(0, 2), fetched, 1);
    Fixtures().setFetchItems(form, CellOf(1, 2), fetched, 1);
    Shown(0)->ComboBoxItemListDict.insert(2, {QStringLiteral("own"), QStringLiteral("list")});

    TPanelComboBoxEditLink own(tabular, nullptr);
    own.PrepareEdit(Shown(0), 2);
    EXPECT_FALSE(own.Fetching());
    EXPECT_EQ(own.count(), 2);
    EXPECT_EQ(own.itemText(0), QStringLiteral("own"));

    TPanelComboBoxEditLink other(tabular, nullptr);
    other.PrepareEdit(Shown(1), 2);
    EXPECT_TRUE(other.Fetching());
    // PrepareEdit returns while the fetch is still running; the items arrive during this wait,
    // which keeps the event loop going.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !other.Fetching(); }, 20000));
    EXPECT_EQ(other.itemText(0), QStringLiteral("fetched"));
    // The row keeps it for its next edit.
    EXPECT_EQ(Shown(1)->ComboBoxItemListDict.value(2), QStringList({"fetched"}));
}

TEST_F(PanelTabularViewTest, AnEditorFreedDuringItsFetchIsNeverTouched)
{
    ASSERT_NO_FATAL_FAILURE(Build({"a"}, ControlGridSelectionTypeRow));
    const char *fetched[] = {"late"};
    Fixtures().setFetchItems(form, CellOf(0, 2), fetched, 1);
    auto link = std::make_unique<TPanelComboBoxEditLink>(tabular, nullptr);
    link->PrepareEdit(Shown(0), 2);
    ASSERT_TRUE(link->Fetching());
    link.reset();
    // The worker finishes first, then processEvents delivers what it has queued. A callback that
    // still held the freed editor would run here.
    threads->WaitThreadsTerminate();
    QCoreApplication::processEvents();
    // The late result is dropped as a whole: unlike a fetch that ends with its editor alive, it
    // does not reach the row's list either.
    EXPECT_FALSE(Shown(0)->ComboBoxItemListDict.contains(2));
}

} // namespace
