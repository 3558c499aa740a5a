// The history pane: grouping by kind and time, the texts of groups, the
// counters, the filter and the copy commands.
#include "DataEditHistoryPane.h"
#include "HistoryTree.h"
#include "PopupEditForms.h"
#include "ZelmoraOptions.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace libkorInterface;

namespace {

// Handles come from this counter shared by the tests, so entries differ in their handle unless a
// test sets the counter back, as ANewListKeepsOpenGroupsOpen does.
int nextHandle = 1;

// The handle is a plain number cast to a pointer and serves as an identity; nothing may
// dereference it. The entry's fields stand in another order than these parameters: handle, query,
// type, message, error, time.
THistoryEntry item(TCMTableViewHistoryQueryType type, const char *query, const char *time, bool error = false,
                   const char *message = "")
{
    return {reinterpret_cast<void *>(quintptr(nextHandle++)), query, type, message, error, time};
}

// Turns a grouping into strings that compare in one step: a group with Item 0 and Children 1 and 2
// becomes "0+1+2", an entry on its own just "0". The numbers are indexes into the list of entries.
QStringList shape(const QList<THistoryGroup> &groups)
{
    QStringList out;
    for (const THistoryGroup &g : groups) {
        QString text = QString::number(g.Item);
        for (int c : g.Children)
            text += QStringLiteral("+%1").arg(c);
        out << text;
    }
    return out;
}

} // namespace

TEST(HistoryGrouping, SameKindWithinFiveSecondsGroupsAndErrorsStandAlone)
{
    struct Case {
        const char *name;
        QList<THistoryEntry> entries;
        QStringList groups;
    };
    // The three selects lie 3 s and 5 s after one another and 8 s from first to last, yet they
    // form one group: the limit holds between neighbours and includes 5 s. An error or a malformed
    // time also ends the run, so s1 and s3 stay apart there although they are only 2 s or 1 s
    // apart.
    const QList<Case> cases{
        {"three selects within 5 s",
         {item(hqtSelect, "s1", "2026-01-05 10:00:00"), item(hqtSelect, "s2", "2026-01-05 10:00:03"),
          item(hqtSelect, "s3", "2026-01-05 10:00:08")},
         {"0+1+2"}},
        {"6 s apart", {item(hqtSelect, "s1", "2026-01-05 10:00:00"), item(hqtSelect, "s2", "2026-01-05 10:00:06")},
         {"0", "1"}},
        {"an error between",
         {item(hqtSelect, "s1", "2026-01-05 10:00:00"), item(hqtSelect, "bad", "2026-01-05 10:00:01", true),
          item(hqtSelect, "s3", "2026-01-05 10:00:02")},
         {"0", "1", "2"}},
        {"another kind", {item(hqtSelect, "s", "2026-01-05 10:00:00"), item(hqtUpdate, "u", "2026-01-05 10:00:01")},
         {"0", "1"}},
        {"unknown kinds never group",
         {item(hqtUnknown, "x", "2026-01-05 10:00:00"), item(hqtUnknown, "y", "2026-01-05 10:00:01")},
         {"0", "1"}},
        {"a malformed time stays ungrouped",
         {item(hqtSelect, "s1", "2026-01-05 10:00:00"), item(hqtSelect, "s2", "05/01/2026 10:00"),
          item(hqtSelect, "s3", "2026-01-05 10:00:01")},
         {"0", "1", "2"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(shape(GroupHistoryEntries(c.entries)), c.groups) << c.name;
}

// The five entries make three top-level rows that the tests address by index: 0 is the group of
// three selects, 1 the failed insert, 2 the delete. A change to this data shifts the expected
// counts, texts and row numbers below.
class HistoryPaneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Without a parent widget the pane belongs to the fixture, so TearDown has to delete it.
        pane = new TDataEditHistoryPane(nullptr);
        pane->SetHistoryEntries({item(hqtSelect, "SELECT 1", "2026-01-05 10:00:00"),
                                 item(hqtSelect, "SELECT 2", "2026-01-05 10:00:02"),
                                 item(hqtSelect, "SELECT 3", "2026-01-05 10:00:04"),
                                 item(hqtInsert, "INSERT x", "2026-01-05 10:01:00", true, "duplicate key"),
                                 item(hqtDelete, "DELETE y", "2026-01-05 10:02:00", false, "1 row")});
    }
    void TearDown() override { delete pane; }
    // Separators are listed as "-", so an index in this list is also the index in menu->actions().
    QStringList actions(QMenu *menu)
    {
        QStringList out;
        for (QAction *a : menu->actions())
            out << (a->isSeparator() ? QStringLiteral("-") : a->text());
        return out;
    }
    TDataEditHistoryPane *pane = nullptr;
};

TEST_F(HistoryPaneTest, ACollapsedGroupShowsItsCountAndLatestQueryAndTheCountersAddUp)
{
    QTreeWidget *tree = pane->Tree;
    ASSERT_EQ(tree->topLevelItemCount(), 3);
    QTreeWidgetItem *group = tree->topLevelItem(0);
    // Closed, the group shows its size and the query and time of its last entry; expanding it puts
    // the first entry's query back into the same row.
    EXPECT_EQ(group->text(0), "(3) SELECT 3");
    EXPECT_EQ(group->text(2), "2026-01-05 10:00:04");
    group->setExpanded(true);
    EXPECT_EQ(group->text(0), "SELECT 1") << "an open group shows its own item";
    EXPECT_EQ(tree->topLevelItem(1)->text(1), "duplicate key");
    // Four counts by kind share one label, split by CR LF. They add up to the 5 of the total (3 +
    // 1 + 0 + 1), so the failed insert counts under its kind and once more as an error.
    EXPECT_EQ(pane->FHistoryLeftValue->text(), "3\r\n1\r\n0\r\n1");
    EXPECT_EQ(pane->FHistoryCountValue->text(), "5");
    EXPECT_EQ(pane->FHistoryErrorValue->text(), "1");
    EXPECT_NE(pane->FHistoryErrorValue->palette().color(QPalette::WindowText),
              pane->FHistoryCountValue->palette().color(QPalette::WindowText))
        << "errors show in red";
}

TEST_F(HistoryPaneTest, TheErrorsFilterShowsOnlyErrorsAndSelectsTheLastOfThem)
{
    QTreeWidget *tree = pane->Tree;
    // Filter 5 leaves the failed insert, filter 4 the delete, and 0 shows all rows again. Choosing
    // a filter also moves the current item to a row that is still shown.
    pane->SetFilter(5);
    EXPECT_TRUE(tree->topLevelItem(0)->isHidden());
    EXPECT_FALSE(tree->topLevelItem(1)->isHidden());
    EXPECT_TRUE(tree->topLevelItem(2)->isHidden());
    EXPECT_EQ(tree->currentItem(), tree->topLevelItem(1));
    pane->SetFilter(4);
    EXPECT_EQ(tree->currentItem(), tree->topLevelItem(2));
    pane->SetFilter(0);
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        EXPECT_FALSE(tree->topLevelItem(i)->isHidden());
}

TEST_F(HistoryPaneTest, TheMenuCopiesAndOffersOnlyTheHostsCommands)
{
    // The copy commands read the current item, so the row is chosen before they run.
    pane->Tree->setCurrentItem(pane->Tree->topLevelItem(1));
    // Built with no parent, each menu is owned by its unique_ptr.
    std::unique_ptr<QMenu> plain(pane->BuildPopupMenu(nullptr));
    EXPECT_EQ(actions(plain.get()), (QStringList{"Copy Query", "Copy Message"}));
    plain->actions()[1]->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), "duplicate key");

    QString opened;
    bool cleared = false;
    // The callbacks are set before the second menu is built, since the entries depend on which
    // callbacks exist at that moment. They capture locals of this test by reference, so they must
    // not run once the test body has ended.
    pane->OnHistoryOpenQuery = [&](const QString &query) { opened = query; };
    pane->OnHistoryClearAll = [&](QObject *) { cleared = true; };
    std::unique_ptr<QMenu> full(pane->BuildPopupMenu(nullptr));
    EXPECT_EQ(actions(full.get()), (QStringList{"Copy Query", "Copy Message", "Copy Query to New Query", "-", "Clear All"}));
    full->actions()[2]->trigger();
    // The separator takes index 3, which puts "Clear All" at index 4.
    full->actions()[4]->trigger();
    EXPECT_EQ(opened, "INSERT x");
    EXPECT_TRUE(cleared);

    pane->Tree->setCurrentItem(pane->Tree->topLevelItem(0));
    pane->CopyQuery();
    EXPECT_EQ(QApplication::clipboard()->text(), "(3) SELECT 3") << "the query as the cell shows it";
}

TEST_F(HistoryPaneTest, ANewListKeepsOpenGroupsOpen)
{
    pane->Tree->topLevelItem(0)->setExpanded(true);
    // The same items again (as the core library hands them on each change).
    QList<THistoryEntry> again;
    // SetUp took five handles. If they were 1 to 5, the counter stands at 6 and goes back to 1, so
    // "SELECT 1" and "SELECT 2" get the handles 1 and 2 they had before. The group shrinks from
    // three entries to two and must still be open.
    nextHandle -= 5;
    again << item(hqtSelect, "SELECT 1", "2026-01-05 10:00:00") << item(hqtSelect, "SELECT 2", "2026-01-05 10:00:02");
    pane->SetHistoryEntries(again);
    EXPECT_TRUE(pane->Tree->topLevelItem(0)->isExpanded());
}

// The tree's mouse: the bar of a group, its colours, and the "..." button.
class HistoryTreeMouseTest : public HistoryPaneTest {
protected:
    // The base SetUp runs first because it creates the pane. The pane is then sized and shown, as
    // the tests below need laid-out rows, mouse moves and painted pixels.
    void SetUp() override
    {
        HistoryPaneTest::SetUp();
        pane->resize(900, 300);
        pane->show();
        // The cast is unchecked and holds only while the pane creates its Tree as a THistoryTree.
        tree = static_cast<THistoryTree *>(pane->Tree);
    }
    // The middle of the indentation strip in column 0, at the height of the node's row. The x is
    // the same for a group and its children, so a child's point lies on the bar that runs down the
    // whole group. The node's row must be laid out, or its rectangle is empty.
    QPoint barPoint(QTreeWidgetItem *node) const
    {
        return {tree->header()->sectionViewportPosition(0) + tree->indentation() / 2,
                tree->visualItemRect(node).center().y()};
    }
    // Grabs the viewport as it paints at this moment and reads one pixel of the bar. The widget
    // point serves directly as the pixel position, which fits a device pixel ratio of 1.
    QColor barPixel(QTreeWidgetItem *node) const
    {
        const QImage image = tree->viewport()->grab().toImage();
        return image.pixelColor(barPoint(node));
    }
    // Looks for the full-text windows among the pane's children. Hidden ones are skipped because
    // findChildren returns them as well.
    QStringList popups() const
    {
        QStringList texts;
        for (TReadOnlyMemoForm *form : pane->findChildren<TReadOnlyMemoForm *>())
            if (form->isVisible())
                texts << form->meValue->toPlainText();
        return texts;
    }
    THistoryTree *tree = nullptr;
};

TEST_F(HistoryTreeMouseTest, AGroupOpensAndClosesThroughItsBarOnly)
{
    QTreeWidgetItem *group = tree->topLevelItem(0);
    QWidget *viewport = tree->viewport();
    tree->setCurrentItem(group);
    // A plain QTreeWidget expands the current item on the Right key, so this checks that the tree
    // holds that back.
    QTest::keyClick(tree, Qt::Key_Right);
    EXPECT_FALSE(group->isExpanded()) << "the keys do not open groups";

    // The bar reacts to the pointer, so the mouse moves there before the click and the group is
    // already hot.
    QTest::mouseMove(viewport, barPoint(group));
    EXPECT_EQ(tree->HotGroup(), group);
    QTest::mouseClick(viewport, Qt::LeftButton, {}, barPoint(group));
    ASSERT_TRUE(group->isExpanded());
    EXPECT_EQ(barPixel(group), THistoryTree::BarColor(true, false)) << "the hot group's bar";
    QTest::mouseMove(viewport, barPoint(group->child(1)));
    EXPECT_EQ(tree->HotGroup(), group) << "a child's bar is its group's";

    // Same row, but ten pixels into the time column and so off the bar: the hot group must clear,
    // and the bars of the group and its child go back to the normal colour.
    const QPoint elsewhere(tree->header()->sectionViewportPosition(2) + 10, barPoint(group).y());
    QTest::mouseMove(viewport, elsewhere);
    EXPECT_EQ(tree->HotGroup(), nullptr);
    EXPECT_EQ(barPixel(group), THistoryTree::BarColor(false, false));
    EXPECT_EQ(barPixel(group->child(1)), THistoryTree::BarColor(false, false));

    // A click on a child's bar closes the whole group. The child's row disappears, and the current
    // item is the group.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, barPoint(group->child(1)));
    EXPECT_FALSE(group->isExpanded());
    EXPECT_EQ(tree->currentItem(), group);
}

TEST_F(HistoryTreeMouseTest, TheEllipsisOfACellOpensItsFullText)
{
    QTreeWidgetItem *error = tree->topLevelItem(1);
    QWidget *viewport = tree->viewport();
    const QModelIndex query = tree->indexFromItem(error, 0);
    const QRect cell = tree->visualRect(query);
    // Hovering anywhere in the cell makes it hot, but only the button inside it opens the text, so
    // the click at the centre must leave no popup behind.
    QTest::mouseMove(viewport, cell.center());
    EXPECT_EQ(tree->HotCell(), QPersistentModelIndex(query));
    QTest::mouseClick(viewport, Qt::LeftButton, {}, cell.center());
    EXPECT_TRUE(popups().isEmpty()) << "a click beside the button opens nothing";

    // The button lies in a part of the cell that EllipsisRect reports. The pointer moves there
    // first, so that the button is hot when the click comes.
    const QPoint button = tree->EllipsisRect(query).center();
    QTest::mouseMove(viewport, button);
    EXPECT_TRUE(tree->EllipsisHot());
    QTest::mouseClick(viewport, Qt::LeftButton, {}, button);
    EXPECT_EQ(popups(), QStringList{"INSERT x"});

    const QModelIndex time = tree->indexFromItem(error, 2);
    QTest::mouseMove(viewport, tree->visualRect(time).center());
    EXPECT_FALSE(tree->HotCell().isValid()) << "the time column has no button";
}

TEST_F(HistoryTreeMouseTest, TheDarkThemePaintsTheButtonByHand)
{
    // The theme is a global option shared with the other tests, so it is put back at the end. The
    // checks in between are EXPECTs, which do not leave the test early.
    const auto saved = ZelmoraOptions.ZelmoraTheme;
    ZelmoraOptions.ZelmoraTheme = themeDark;
    const QModelIndex message = tree->indexFromItem(tree->topLevelItem(2), 1);
    const QRect button = tree->EllipsisRect(message);
    // Places the mouse first and then grabs, so the picture shows the button in the state that
    // position gives. The sample lies two pixels inside the corner, past the border, which is read
    // at the corner itself further down.
    const auto faceAt = [&](const QPoint &at) {
        QTest::mouseMove(tree->viewport(), at);
        return tree->viewport()->grab().toImage().pixelColor(button.topLeft() + QPoint(2, 2));
    };
    EXPECT_EQ(faceAt(tree->visualRect(message).center()), QColor(72, 72, 72)) << "normal";
    EXPECT_EQ(faceAt(button.center()), QColor(88, 88, 88)) << "hot";
    EXPECT_EQ(tree->viewport()->grab().toImage().pixelColor(button.topLeft()), QColor(112, 112, 112)) << "border";
    ZelmoraOptions.ZelmoraTheme = saved;
}

// An error row is as high as its wrapped texts, at most four lines; the
// other rows keep the height the host gives one line.
TEST(HistoryPaneRows, AnErrorRowGrowsToItsWrappedTextUpToFourLines)
{
    // Sixty pieces of text are far more than four lines can hold, so the limit decides the height.
    QString longQuery;
    for (int i = 0; i < 60; ++i)
        longQuery += QStringLiteral("SELECT column%1 ").arg(i);
    TDataEditHistoryPane pane(nullptr);
    pane.resize(700, 500);
    pane.Tree->SetDefaultNodeHeight(31);
    // The entry is built with an empty query because item() takes a const char pointer; the long
    // QString goes in on the next line.
    THistoryEntry wide = item(hqtUpdate, "", "2026-01-05 10:03:00", true, "no such table");
    wide.Query = longQuery;
    QList<THistoryEntry> entries;
    entries << item(hqtSelect, "SELECT 1", "2026-01-05 10:00:00")
            << item(hqtSelect, "SELECT 2", "2026-01-05 10:01:00", true, "short") << wide;
    pane.SetHistoryEntries(entries);
    pane.show();
    QCoreApplication::processEvents();
    QTreeWidget *tree = pane.Tree;
    ASSERT_EQ(tree->topLevelItemCount(), 3);
    const QFontMetrics metrics(tree->font());
    // The expected heights come from the tree's own font, wrapped the same way, so the test does
    // not depend on the font of the machine. The sample has letters with an ascender and a
    // descender, and the explicit line breaks below give exactly four lines.
    const int line = metrics.boundingRect(QRect(0, 0, 200, 1000), Qt::TextWordWrap, QStringLiteral("Wp")).height();
    const int four = metrics.boundingRect(QRect(0, 0, 200, 1000), Qt::TextWordWrap,
                                          QStringLiteral("Wp\nWp\nWp\nWp")).height();
    const auto height = [&](int row) { return tree->visualItemRect(tree->topLevelItem(row)).height(); };
    EXPECT_EQ(height(0), 31) << "a normal row";
    // The row is the text height plus 4 pixels; the default of 31 applies only to rows without an
    // error.
    EXPECT_EQ(height(1), line + 4) << "a one-line error";
    EXPECT_EQ(height(2), four + 4) << "a long error stops at four lines";
}

// The strip: the filter 80 x 22, the counts sized for ten digits, the
// totals 256 wide, light grey labels on the dark strip.
TEST(HistoryPaneRows, TheStripsSizesAndTheDarkLabels)
{
    const auto saved = ZelmoraOptions.ZelmoraTheme;
    ZelmoraOptions.ZelmoraTheme = themeDark;
    {
        // The inner block lets the pane be built after the theme is set and destroyed before the
        // old theme returns.
        TDataEditHistoryPane pane(nullptr);
        EXPECT_EQ(pane.FHistoryFilterComboBox->size(), QSize(80, 22));
        EXPECT_GE(pane.FHistoryLeftValue->width(),
                  pane.FHistoryLeftValue->fontMetrics().horizontalAdvance(QStringLiteral("0000000000")));
        EXPECT_EQ(pane.FHistoryCountValue->width(), 256);
        EXPECT_EQ(pane.FHistoryErrorValue->width(), 256);
        // The pane has no entries here, so no error count brings in its own colour and one
        // expected colour fits all labels.
        for (QLabel *label : pane.findChildren<QLabel *>()) {
            SCOPED_TRACE(label->text().toStdString());
            EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(240, 240, 240));
        }
    }
    ZelmoraOptions.ZelmoraTheme = saved;
}
