/*
 * Drives a sort editor frame through its public calls and checks its apply panel, pending state,
 * counted enabling, field list and keyboard focus. The fixture gives each test a fresh frame; the
 * test may hand it a core list handle, or null, through PrepareShow, and then edits the inner list
 * from SortNestedList(). Edits stay pending in the frame until Apply runs, and one test reads the
 * core list back through a second list object to prove the write.
 */
#include "FilterTestSupport.h"
#include "SortEditorFrame.h"
#include "SortRows.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace filtertest;

namespace {

// The frame is created after the base SetUp and deleted before the base TearDown, so it never
// outlives what the base fixture provides.
class SortFrameTest : public FilterTest {
protected:
    void SetUp() override
    {
        FilterTest::SetUp();
        frame = new TSortNestedListFrame;
        frame->resize(400, 300);
    }
    void TearDown() override
    {
        delete frame;
        FilterTest::TearDown();
    }
    static TFilterStringList Fields(const QStringList &names)
    {
        TFilterStringList list;
        for (const QString &name : names)
            list.AddObject(name, 0);
        return list;
    }
    TSortNestedListFrame *frame = nullptr;
};

} // namespace

TEST_F(SortFrameTest, TheApplyPanelShowsOnlyWithAnApplyHandler)
{
    // A null handle is enough for editing: the added node makes changes pending, yet the panel
    // stays hidden because there is no handler to apply them with.
    frame->PrepareShow(nullptr);
    frame->SortNestedList()->AddNewSortNode(-1);
    EXPECT_TRUE(frame->PendingChanges());
    EXPECT_TRUE(frame->PanelApply()->isHidden());

    int applies = 0;
    bool chain = false;
    // The handler arrives after the edit, so setting it must bring the panel up at once, without
    // waiting for another change.
    frame->SetOnApply([&](bool needChain) {
        ++applies;
        chain = needChain;
    });
    EXPECT_FALSE(frame->PanelApply()->isHidden());
    EXPECT_FALSE(frame->btApply()->isHidden());
    EXPECT_TRUE(frame->btApply()->isEnabled());
    EXPECT_FALSE(frame->PanelCriteriaEdited()->isHidden());
    EXPECT_TRUE(frame->ApplyButton()->isHidden());

    // The button passes true for needChain, and a finished apply clears the pending state, which
    // in turn disables the button.
    frame->btApply()->click();
    EXPECT_EQ(applies, 1);
    EXPECT_TRUE(chain);
    EXPECT_FALSE(frame->PendingChanges());
    EXPECT_FALSE(frame->btApply()->isEnabled());
    EXPECT_TRUE(frame->PanelCriteriaEdited()->isHidden());
}

TEST_F(SortFrameTest, ApplyWithoutChangesDoesNothingUnlessAlwaysApply)
{
    void *handle = NewList(Sorts);
    frame->PrepareShow(handle);
    int applies = 0;
    frame->SetOnApply([&](bool) { ++applies; });
    // Passing true does not force an apply: with nothing pending the handler is not called. Only
    // SetAlwaysApply lifts that condition.
    frame->Apply(true);
    EXPECT_EQ(applies, 0);
    frame->SetAlwaysApply(true);
    frame->Apply(false);
    EXPECT_EQ(applies, 1);
}

TEST_F(SortFrameTest, AnEditThenApplyWritesTheCoreList)
{
    void *handle = NewList(Sorts);
    frame->SetFieldList(Fields({"name"}), true, nullptr);
    frame->PrepareShow(handle);
    int changes = 0;
    // The sender must be the frame, not the inner list in which the edit took place.
    frame->OnSortFrameChanged = [&](QObject *sender) {
        EXPECT_EQ(sender, frame);
        ++changes;
    };
    frame->SortNestedList()->AddNewSortNode(-1);
    EXPECT_EQ(changes, 1);
    frame->SetOnApply([](bool) {});
    frame->Apply(true);
    // A separate list loads from the same handle, so the check sees what reached the core list and
    // not the nodes the frame still holds.
    TSortNestedList reader;
    reader.SortHandle = handle;
    reader.LoadListData();
    ASSERT_EQ(reader.RootNode()->ChildNodesCount(), 1);
    EXPECT_EQ(static_cast<TSortNestedListDataNode *>(reader.RootNode()->GetChildNodeAtIndex(0))->FieldName,
              QStringLiteral("name"));
    EXPECT_TRUE(frame->IsFieldSorted(QStringLiteral("NAME")));
}

TEST_F(SortFrameTest, DisablingIsCounted)
{
    // Enabling a frame that is already enabled is not saved up. If it were, the two disables and
    // one enable below would leave the frame enabled.
    frame->SetEnabled(true);
    EXPECT_TRUE(frame->isEnabled());
    frame->SetEnabled(false);
    frame->SetEnabled(false);
    frame->SetEnabled(true);
    EXPECT_FALSE(frame->isEnabled());
    frame->SetEnabled(true);
    EXPECT_TRUE(frame->isEnabled());
}

TEST_F(SortFrameTest, DisabledWhileItsParentIsDisabledStaysDisabledWhenTheParentReturns)
{
    QWidget parent;
    frame->setParent(&parent);
    parent.setEnabled(false);
    // The frame is already disabled through its parent here, but its own request must still be
    // counted, or it would come back with the parent.
    frame->SetEnabled(false);
    parent.setEnabled(true);
    EXPECT_FALSE(frame->isEnabled());
    // The count goes from one to two, the next enable brings it back to one, and only the last
    // enable reaches zero.
    frame->SetEnabled(false);
    frame->SetEnabled(true);
    EXPECT_FALSE(frame->isEnabled());
    frame->SetEnabled(true);
    EXPECT_TRUE(frame->isEnabled());
    // Detaching is required: a parent widget deletes its children, and TearDown deletes the frame
    // itself.
    frame->setParent(nullptr);
}

TEST_F(SortFrameTest, FieldListIgnoresCaseDuplicatesAndKeepsSubInfosInStep)
{
    const QStringList subInfos({"s1", "s2", "s3"});
    // NAME repeats Name and is dropped together with its "s2", so "s3" stays paired with age.
    frame->SetFieldList(Fields({"Name", "NAME", "age"}), true, &subInfos);
    EXPECT_EQ(frame->SortNestedList()->FieldList().Names, QStringList({"Name", "age"}));
    EXPECT_EQ(frame->SortNestedList()->FieldSubInfoList(), QStringList({"s1", "s3"}));
    // With false the names are merged into the existing list: age is already there, and city is
    // added with an empty sub info to keep both lists equally long.
    frame->SetFieldList(Fields({"age", "city"}), false, nullptr);
    EXPECT_EQ(frame->SortNestedList()->FieldList().Names, QStringList({"Name", "age", "city"}));
    EXPECT_EQ(frame->SortNestedList()->FieldSubInfoList(), QStringList({"s1", "s3", ""}));
}

TEST_F(SortFrameTest, SortedNeedsAnEnabledItemEvenWithoutName)
{
    frame->PrepareShow(nullptr);
    frame->SortNestedList()->AddSortItem({"a", cstAscending, false, {}}, false);
    EXPECT_FALSE(frame->Sorted());
    frame->SortNestedList()->AddSortItem({"", cstAscending, true, {}}, false);
    EXPECT_TRUE(frame->Sorted());
    // The frame's own AddSortItem replaces the content, so one node is left where there were two.
    frame->AddSortItem({"z", cstDescending, true, {}});
    EXPECT_EQ(frame->SortNestedList()->RootNode()->ChildNodesCount(), 1);
}

TEST_F(SortFrameTest, TabKeepsTheFocusAndTheSelectionInTheList)
{
    frame->SetFieldList(Fields({"name", "age"}), true, nullptr);
    frame->PrepareShow(NewList(Sorts));
    TSortNestedList *list = frame->SortNestedList();
    list->AddNewSortNode(-1);
    list->AddNewSortNode(-1);
    frame->show();
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame));

    const QList<TNestedListRow *> &rows = list->DisplayRows();
    ASSERT_GE(rows.size(), 2);
    // The click lands three pixels from the row's right edge. If a child widget covers that spot,
    // the event has to go to the child in its own coordinates, because QTest delivers it straight
    // to the widget it is given.
    const QPoint spot(rows[0]->width() - 3, rows[0]->height() / 2);
    QWidget *under = rows[0]->childAt(spot);
    QWidget *target = under ? under : rows[0];
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(rows[0], spot));
    ASSERT_TRUE(list->hasFocus());
    ASSERT_TRUE(rows[0]->Selected());

    for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab}) {
        // The key goes to whichever widget has the focus at that moment, so the second pass would
        // notice if the first had moved it.
        QTest::keyClick(QApplication::focusWidget(), key);
        EXPECT_TRUE(list->hasFocus()) << "after key " << key;
        EXPECT_TRUE(rows[0]->Selected()) << "after key " << key;
    }
}
