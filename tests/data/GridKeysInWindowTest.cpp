// Keys of the grid that its window must not take over: Tab and Shift+Tab
// move between the cells of the current record, also out of an open
// editor, whose text is kept, and leave the grid only when the host asks
// for that; an Esc that discards pending changes goes no further.
#include "GridTestSupport.h"

#include <QLineEdit>
#include <QVBoxLayout>

#include <functional>

using namespace libkorInterface;

namespace {

// The grid beside another input, so that a Tab has somewhere else to go.
class GridTabTest : public GridTest {
public:
    void SetUp() override
    {
        GridTest::SetUp();
        window = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(window.get());
        grid->setParent(window.get());
        layout->addWidget(grid.get());
        other = new QLineEdit(window.get());
        layout->addWidget(other);
        window->resize(900, 500);
        window->installEventFilter(&escapes);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        link(table(3, 4));
        grid->setFocus();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        grid->setParent(nullptr);
        window.reset();
        GridTest::TearDown();
    }

    // Counts the Esc presses that reach the window.
    class EscapeCounter : public QObject {
    public:
        int count = 0;
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape)
                ++count;
            return false;
        }
    };

    std::unique_ptr<QWidget> window;
    QLineEdit *other = nullptr;
    EscapeCounter escapes;
};

} // namespace

TEST_F(GridTabTest, TabMovesBetweenCellsUnlessTheHostLetsItLeaveTheGrid)
{
    struct Case {
        const char *name;
        bool tabStopInCell;
        bool staysInGrid;
    } const cases[] = {
        {"tab stops in cells", true, true},
        {"no tab stops in cells", false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        grid->TabStopInCell = c.tabStopInCell;
        const int first = gridCol(QStringLiteral("c1"));
        click(first, 1);
        grid->HideEditor();
        grid->setFocus();
        QTest::keyClick(grid.get(), Qt::Key_Tab);
        EXPECT_EQ(grid->Col(), c.staysInGrid ? first + 1 : first);
        EXPECT_EQ(other->hasFocus(), !c.staysInGrid);
        if (c.staysInGrid) {
            QTest::keyClick(grid.get(), Qt::Key_Backtab, Qt::ShiftModifier);
            EXPECT_EQ(grid->Col(), first);
            EXPECT_FALSE(other->hasFocus());
        }
    }
}

TEST_F(GridTabTest, TabOutOfTheEditorKeepsTheTypedText)
{
    const int first = gridCol(QStringLiteral("c1"));
    click(first, 2);
    ASSERT_TRUE(grid->EditorMode());
    QLineEdit *editor = grid->InplaceEditor();
    ASSERT_TRUE(editor);
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("typed"));
    QTest::keyClick(editor, Qt::Key_Tab);
    EXPECT_EQ(grid->Col(), first + 1);
    EXPECT_FALSE(other->hasFocus());
    EXPECT_EQ(dataset->FieldByName(QStringLiteral("c1"))->AsString(), QStringLiteral("typed"));
}

TEST_F(GridTabTest, AnEscThatDiscardsChangesDoesNotReachTheWindow)
{
    struct Case {
        const char *name;
        int modified;
        bool confirm;
        bool reachesWindow;
    } const cases[] = {
        {"nothing pending", 0, false, true},
        {"one pending record", 1, false, false},
        {"two pending records, discarded", 2, true, false},
        {"two pending records, kept", 2, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        link(table(2, 4));
        for (int r = 0; r < c.modified; ++r) {
            dataset->Edit();
            dataset->Fields(1)->SetAsString(QStringLiteral("changed"));
            dataset->Post();
            dataset->Next();
        }
        grid->ConfirmDiscardChanges = [&] { return c.confirm; };
        grid->setFocus();
        escapes.count = 0;
        QTest::keyClick(grid.get(), Qt::Key_Escape);
        EXPECT_EQ(escapes.count, c.reachesWindow ? 1 : 0);
        EXPECT_EQ(dataset->GetModifiedRecordCount(), c.modified == 2 && !c.confirm ? 2 : 0);
    }
}

TEST_F(GridTabTest, EscInTheEditorDropsTheTypedTextAndLeavesNothingPending)
{
    const int first = gridCol(QStringLiteral("c1"));
    click(first, 2);
    ASSERT_TRUE(grid->EditorMode());
    const QString before = dataset->FieldByName(QStringLiteral("c1"))->AsString();
    QLineEdit *editor = grid->InplaceEditor();
    ASSERT_TRUE(editor);
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("typed"));
    escapes.count = 0;
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_FALSE(grid->EditorMode());
    EXPECT_EQ(escapes.count, 0);
    EXPECT_EQ(dataset->FieldByName(QStringLiteral("c1"))->AsString(), before);
    EXPECT_EQ(dataset->GetModifiedRecordCount(), 0);
    // Nothing is left for a second Esc to discard, so it goes on to the window.
    QTest::keyClick(grid.get(), Qt::Key_Escape);
    EXPECT_EQ(escapes.count, 1);
}
