// The grid's selection summary, its zoom steps and the protocol with which
// its owner saves cached updates.
#include "GridTestSupport.h"

using namespace libkorInterface;

// Covers three separate duties of the grid: summing up the selection as a status text, stepping
// the zoom, and reporting to an owner how a save of cached changes went. The status tests set a
// selection, trigger the text and compare it with the fixture's status string. In the save tests a
// SaveOwner records the callbacks. Nothing is really written there: the test plays the part of the
// finished save by calling DatasetPostAllDoneHandler after CUSaveDataset.
TEST_F(GridTest, StatusTextCountsVisibleColumnsRowsAndCells)
{
    struct Case {
        const char *name;
        std::function<void(GridTest &)> select;
        const char *status; // nullptr: nothing is sent
    } const cases[] = {
        {"three visible columns and a hidden one",
         [](GridTest &t) {
             for (int i : {0, 1, 2, 3})
                 t.click(i + t.grid->IndicatorOffset(), 0, Qt::ControlModifier);
             // Four columns are selected and one is hidden afterwards, so three are counted.
             t.grid->Column(3)->Visible = false;
             // The clicks have already sent texts of their own, so the marker is put back before
             // the call under test.
             t.status = QStringLiteral("(nothing sent)");
             t.grid->TriggerUpdateStatusBar();
         },
         "3 columns selected"},
        {"only hidden columns send nothing",
         [](GridTest &t) {
             t.click(t.grid->IndicatorOffset(), 0);
             t.grid->Column(0)->Visible = false;
             // With the marker in place, sending nothing can be told from sending an empty text.
             t.status = QStringLiteral("(nothing sent)");
             t.grid->TriggerUpdateStatusBar();
         },
         "(nothing sent)"},
        {"one row and several columns",
         [](GridTest &t) { t.grid->SelectedCellsCoordinate = {1, 2, 3, 2}; t.grid->TriggerUpdateStatusBar(); },
         "1 row and 3 columns selected"},
        {"several rows and one column",
         [](GridTest &t) { t.grid->SelectedCellsCoordinate = {2, 4, 2, 1}; t.grid->TriggerUpdateStatusBar(); },
         "4 rows and 1 column selected"},
        {"a single cell sends an empty text",
         [](GridTest &t) { t.grid->SelectedCellsCoordinate = {2, 2, 2, 2}; t.grid->TriggerUpdateStatusBar(); }, ""},
        {"no selection sends an empty text", [](GridTest &t) { t.grid->TriggerUpdateStatusBar(); }, ""},
    };
    // The rectangles are left, top, right, bottom: {1, 2, 3, 2} is one row by three columns. In
    // {2, 4, 2, 1} the bottom lies above the top, as after selecting upwards, and it still counts
    // as four rows.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        link(table(5, 6));
        status = QStringLiteral("(nothing sent)");
        c.select(*this);
        EXPECT_EQ(status, QString::fromLatin1(c.status));
        grid->SetDataSet(nullptr);
    }
}

TEST_F(GridTest, ClearSelectionKeepsASingleMarkedRow)
{
    link(table(3, 4));
    grid->SelectedRows().SetCurrentRowSelected(true);
    grid->SelectedCellsCoordinate = {1, 1, 2, 2};
    grid->ClearSelection();
    // One marked row survives, while the rectangle of cells is dropped.
    EXPECT_EQ(grid->SelectedRows().Count(), 1);
    EXPECT_EQ(grid->SelectedCellsCoordinate[0], -1);
    // A second marked row makes it a multiple selection, which is cleared completely.
    dataset->Next();
    grid->SelectedRows().SetCurrentRowSelected(true);
    grid->ClearSelection();
    EXPECT_EQ(grid->SelectedRows().Count(), 0);
    EXPECT_EQ(status, "");
}

TEST_F(GridTest, ZoomStepsAndTheirEnds)
{
    // At the ends, 2.0 and 0.5, a further step changes nothing. Values outside the range come back
    // to the nearest end: 0.3 goes up to 0.5 and 3.0 goes down to 2.0.
    struct Case {
        double from;
        bool up;
        double to;
    } const cases[] = {
        {1.0, true, 1.1}, {1.0, false, 0.9}, {2.0, true, 2.0}, {0.5, false, 0.5},
        // Between two steps: the neighbour in that direction.
        {1.3, true, 1.5}, {1.3, false, 1.25}, {0.3, true, 0.5}, {3.0, false, 2.0},
    };
    link(table(2, 2));
    grid->EnableZoom = true;
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << (c.up ? " up" : " down"));
        // The ratio is written directly, since stepping could not reach a value such as 1.3.
        grid->ZoomRatio = c.from;
        // A bool steps up or down; a ratio passed as a number, as in the next test, is set as it
        // is.
        grid->SetZoomRatio(c.up);
        EXPECT_DOUBLE_EQ(grid->ZoomRatio, c.to);
    }
}

TEST_F(GridTest, ZoomKeysResizeAndResetRestoresEveryWidth)
{
    link(table(3, 2));
    grid->EnableZoom = true;
    int changes = 0;
    grid->OnZoomRatioChange = [&](QObject *) { ++changes; };
    const int offset = grid->IndicatorOffset();
    std::vector<int> widths;
    for (int col = offset; col < grid->ColCount(); ++col)
        widths.push_back(grid->ColWidths(col));
    const int rowHeight = grid->RowHeight();

    QTest::keyClick(grid.get(), Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(grid->ZoomRatio, 1.1);
    QTest::keyClick(grid.get(), Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(grid->ZoomRatio, 1.25);
    // The width at 1.1 is first taken back to the unzoomed one and then enlarged, with rounding at
    // each stage. For 64: 70.4 becomes 71, 71 / 1.1 is cut to 64, and 64 * 1.25 gives 80.
    EXPECT_EQ(grid->ColWidths(offset), int(std::ceil(std::floor(std::ceil(widths[0] * 1.1) / 1.1) * 1.25)));
    EXPECT_GT(grid->RowHeight(), rowHeight);

    QTest::keyClick(grid.get(), Qt::Key_0, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(grid->ZoomRatio, 1.0);
    // The rounding must not add up: after the reset the widths are exactly those noted at the
    // start.
    for (int col = offset; col < grid->ColCount(); ++col)
        EXPECT_EQ(grid->ColWidths(col), widths[std::size_t(col - offset)]) << "column " << col;
    EXPECT_EQ(grid->RowHeight(), rowHeight);
    // Two steps and the reset make three events.
    EXPECT_EQ(changes, 3);

    // The event fires also when the ratio does not change; with zoom off
    // nothing happens at all.
    grid->SetZoomRatio(1.0);
    EXPECT_EQ(changes, 4);
    grid->EnableZoom = false;
    QTest::keyClick(grid.get(), Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(grid->ZoomRatio, 1.0);
    EXPECT_EQ(changes, 4);
}

namespace {

// What the owner of a save sees.
struct SaveOwner {
    // Each entry holds success first and then whether a save was really used.
    std::vector<std::pair<bool, bool>> done;
    std::vector<bool> closes;
    int disabled = 0, enabled = 0, posts = 0;
    // The handlers keep a pointer to this object, so it has to be alive whenever the grid or the
    // data set calls them.
    void attach(TZelmoraGrid &grid, TCCDataset &dataset)
    {
        grid.CUAfterDatasetDoneEvent = [this](bool success, bool used) { done.emplace_back(success, used); };
        grid.CUCloseEvent = [this](bool decision) { closes.push_back(decision); };
        grid.CUDisableUIEvent = [this](QObject *) { ++disabled; };
        grid.CUEnableUIEvent = [this](QObject *) { ++enabled; };
        // Posting is only counted here. The grid goes on waiting until it is told the result.
        dataset.OnPostAll = [this] { ++posts; };
    }
};

} // namespace

TEST_F(GridTest, SavingAnUnchangedSetContinuesAtOnce)
{
    link(table(2, 2));
    SaveOwner owner;
    owner.attach(*grid, *dataset);
    // False means that no save was started. The owner still hears of success, with the second
    // value false, and the user interface is not disabled on the way.
    EXPECT_FALSE(grid->CUSaveDataset(false));
    EXPECT_EQ(owner.done, (std::vector<std::pair<bool, bool>>{{true, false}}));
    EXPECT_EQ(owner.posts, 0);
    EXPECT_EQ(owner.disabled, 0);
}

TEST_F(GridTest, AFailedSaveWithCloseGivesDecisionZeroUnlessForced)
{
    for (bool force : {false, true}) {
        SCOPED_TRACE(force ? "forced" : "not forced");
        link(table(2, 2));
        SaveOwner owner;
        owner.attach(*grid, *dataset);
        // The row is left in edit state on purpose, so the save has to post it first.
        dataset->Edit();
        dataset->Fields(1)->SetAsString(QStringLiteral("changed"));
        ASSERT_TRUE(grid->CUSaveDataset(true)) << "the pending edit is posted and saved";
        EXPECT_EQ(owner.posts, 1);
        // The interface stays disabled from the start of the save until its result arrives.
        EXPECT_TRUE(grid->CUUIDisabled);
        EXPECT_EQ(owner.disabled, 1);
        // The force flag is raised while the save is running, so it must be looked at when the
        // result comes in.
        if (force)
            grid->SetCUForceClose(true);
        // Reports the save as failed, in place of the posting that was only counted.
        grid->DatasetPostAllDoneHandler(false);
        EXPECT_FALSE(grid->CUUIDisabled);
        EXPECT_EQ(owner.enabled, 1);
        EXPECT_EQ(owner.done, (std::vector<std::pair<bool, bool>>{{false, true}}));
        // The close decision equals the flag: a failed save keeps the owner open unless closing is
        // forced.
        EXPECT_EQ(owner.closes, std::vector<bool>{force});
        EXPECT_FALSE(grid->CUClosing);
        // The same grid serves the next pass, so the flag must not stay set.
        grid->CUForceClose = false;
        grid->SetDataSet(nullptr);
    }
}

TEST_F(GridTest, DeletingInANonRootSetReturnsFalseWithoutContinuing)
{
    link(table(2, 2));
    SaveOwner owner;
    owner.attach(*grid, *dataset);
    // The function pointer is global, so the old one is kept and put back before the checks,
    // leaving other tests unaffected.
    const auto saved = kor::obtainStackedDatasetIsRoot;
    kor::obtainStackedDatasetIsRoot = [](void *, void *) -> ZBool { return 0; };
    const bool result = grid->CUDeleteRecordsInDataset(true);
    kor::obtainStackedDatasetIsRoot = saved;
    EXPECT_FALSE(result);
    // The owner is not called, so the return value alone tells the caller that nothing was
    // started.
    EXPECT_TRUE(owner.done.empty());
    EXPECT_FALSE(grid->CUClosing);
}
