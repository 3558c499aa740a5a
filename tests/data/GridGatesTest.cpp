// When the grid lets a cell be edited, and how vertical scrolling posts
// cached updates: a thumb drag holds posting back and its release posts for
// a root set whose current row is not being edited.
#include "GridTestSupport.h"

#include <QScrollBar>

using namespace libkorInterface;

namespace {

struct Step {
    TGridScrollCode code;
    int sliderPosition; // the thumb, 0 for the first record
};

} // namespace

TEST_F(GridTest, ThumbReleasePostsOnlyOnARootSetWithAnUneditedRow)
{
    struct Case {
        const char *name;
        std::vector<Step> steps;
        bool root;
        int posts;
    } const cases[] = {
        {"a thumb drag posts once when let go", {{scThumbTrack, 10}, {scThumbTrack, 20}, {scThumbPosition, 20}},
         true, 1},
        {"a thumb drag alone posts nothing", {{scThumbTrack, 10}, {scThumbTrack, 20}}, true, 0},
        {"a stacked set never posts", {{scThumbTrack, 20}, {scThumbPosition, 20}}, false, 0},
        {"letting go on the edited row posts nothing", {{scThumbTrack, 4}, {scThumbPosition, 4}}, true, 0},
    };
    const auto savedRoot = kor::obtainStackedDatasetIsRoot;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        void *set = table(2, 60);
        link(set);
        // Row 5 holds a cached change; the current row 1 has none.
        facade.updateCellInDataset(set, &holder, 1, 4, QStringLiteral("changed"));
        int posts = 0;
        dataset->OnPostAll = [&] { ++posts; };
        kor::obtainStackedDatasetIsRoot =
            c.root ? savedRoot : [](void *, void *) -> ZBool { return 0; };
        for (const Step &step : c.steps) {
            // Where the thumb is, as the user's drag leaves it.
            QScrollBar *bar = grid->verticalScrollBar();
            const QSignalBlocker quiet(bar);
            bar->setSliderPosition(step.sliderPosition);
            grid->VScrollMessage(step.code);
        }
        kor::obtainStackedDatasetIsRoot = savedRoot;
        EXPECT_EQ(posts, c.posts);
        EXPECT_EQ(dataset->RecNo(), c.steps.back().sliderPosition + 1);
        EXPECT_FALSE(dataset->DisablePostAll() && c.steps.back().code == scThumbPosition)
            << "letting go of the thumb ends the hold";
        grid->SetDataSet(nullptr);
    }
}

TEST_F(GridTest, NoEditorOpensOnACellTheSetCallsNotEditable)
{
    link(table(2, 3));
    grid->SetCol(grid->IndicatorOffset() + 1);
    grid->ShowEditor();
    EXPECT_TRUE(grid->EditorMode()) << "an editable cell opens";
    grid->HideEditor();

    const auto saved = kor::obtainCellIsEditable;
    kor::obtainCellIsEditable = [](void *, void *, std::int32_t, std::int32_t) -> ZBool { return 0; };
    grid->ShowEditor();
    const bool opened = grid->EditorMode();
    kor::obtainCellIsEditable = saved;
    EXPECT_FALSE(opened);
}

TEST_F(GridTest, TheSearchListShowsThePickValuesHoldingTheTypedText)
{
    link(table(2, 3));
    const int col = grid->IndicatorOffset() + 1;
    grid->Column(1)->PickList = {QStringLiteral("small"), QStringLiteral("Medium"), QStringLiteral("large"),
                                 QStringLiteral("x-large")};
    grid->SetCol(col);
    grid->ShowEditor(QStringLiteral("l"), true);
    ASSERT_TRUE(grid->EditorMode());
    dataset->Edit();
    QTest::keyRelease(grid.get(), Qt::Key_L);
    QStringList shown;
    for (int i = 0; i < grid->SearchListbox()->count(); ++i)
        shown << grid->SearchListbox()->item(i)->text();
    EXPECT_EQ(shown, (QStringList{"small", "large", "x-large"}));
    auto *editor = qobject_cast<TZelmoraInplaceEdit *>(grid->InplaceEditorW());
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->SearchListVisible());
    EXPECT_EQ(editor->text(), "large") << "completed by the first value starting with the text";

    // Down and Enter take the second value of the list.
    grid->SearchListbox()->setCurrentRow(0);
    QTest::keyClick(editor, Qt::Key_Down);
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_FALSE(editor->SearchListVisible());
    EXPECT_EQ(dataset->Fields(1)->AsString(), "large");
}
