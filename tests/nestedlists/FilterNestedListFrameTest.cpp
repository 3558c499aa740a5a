// The filter editor frame: the apply protocol and pending changes, custom
// expressions waiting for the user's apply, the counted enabling, the text
// mode's script and conditions posted by the program.
#include "BaseForm.h"
#include "EEMemo.h"
#include "FilterTestSupport.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QElapsedTimer>
#include <QMenu>

namespace filtertest {
namespace {

// Fixture around one frame that edits a core list holding a single condition, a Is "x". The apply
// callback counts its calls and keeps the flag passed to it, so a test can tell whether Apply got
// through and with which argument.
class FrameTest : public FilterTest {
protected:
    void SetUp() override
    {
        FilterTest::SetUp();
        frame = new TFilterNestedListFrame(&host);
        frame->resize(600, 300);
        host.resize(600, 300);
        core = NewFilterList({Cond("a", FilterCriteria::Is, "x")});
        frame->PrepareShow(core);
        frame->SetupControls();
        // Installed after PrepareShow and SetupControls, so applied counts from 0 whatever the
        // setup does.
        frame->SetOnApply([this](bool chain) {
            ++applied;
            chainFlags.append(chain);
        });
    }

    // Never shown, which is why the tests ask isVisibleTo(frame): it tells whether a child would
    // show if the frame did, where isVisible() would be false throughout.
    QWidget host;
    TFilterNestedListFrame *frame = nullptr; // owned by host
    // The handle the frame saves into. Tests read it through DescribeList to tell what has been
    // saved from what is merely in the rows.
    void *core = nullptr;
    int applied = 0;
    QList<bool> chainFlags;
};

TEST_F(FrameTest, ApplyWithoutPendingChangesDoesNothing)
{
    EXPECT_FALSE(frame->PendingChanges());
    EXPECT_FALSE(frame->ApplyButton()->isEnabled());
    {
        // Empties the core list behind the frame's back, so the rows hold one condition and the
        // core none. An Apply that saved regardless would write it back. The block ends the
        // bracket before Apply works on the same list.
        TCMFilters filters;
        filters.FCCHandle = core;
        TCMAccessBracket bracket(filters, TCMAccessBracket::ReadWrite);
        filters.removeAllFilters();
    }
    frame->Apply(true);
    EXPECT_EQ(applied, 0);
    EXPECT_TRUE(DescribeList(core).isEmpty()); // nothing was saved over the change
}

TEST_F(FrameTest, AnEditIsPendingUntilApplied)
{
    int changed = 0;
    frame->OnFilterFrameChanged = [&changed](QObject *) { ++changed; };
    frame->FilterNestedList()->AddNewFilterNode(frame->FilterNestedList()->FilterRootNode(), false, -1);
    EXPECT_EQ(changed, 1);
    EXPECT_TRUE(frame->PendingChanges());
    EXPECT_TRUE(frame->ApplyButton()->isEnabled());
    EXPECT_TRUE(frame->PanelCriteriaEdited()->isVisibleTo(frame));
    // The new condition is in the frame's own tree so far: the core list counts 1 until Apply
    // saves, then 2.
    EXPECT_EQ(DescribeList(core).size(), 1);

    frame->Apply(true);
    EXPECT_EQ(applied, 1);
    EXPECT_EQ(chainFlags, QList<bool>{true});
    EXPECT_FALSE(frame->PendingChanges());
    EXPECT_FALSE(frame->ApplyButton()->isEnabled());
    EXPECT_FALSE(frame->PanelCriteriaEdited()->isVisibleTo(frame));
    EXPECT_EQ(DescribeList(core).size(), 2);
}

TEST_F(FrameTest, ACustomExpressionRunsOnlyOnceTheUserApplies)
{
    frame->AddOrSetFirstCustomFilterExpression(QStringLiteral("qty * 2 > 10"));
    EXPECT_TRUE(frame->PendingChanges());
    EXPECT_EQ(frame->FirstCustomFilterExpression(), QStringLiteral("qty * 2 > 10"));
    EXPECT_EQ(DescribeList(core).size(), 1); // the core list does not have it yet

    // A custom expression is there already, so this call replaces its text: the saved list has 2
    // entries and not 3.
    frame->AddOrSetFirstCustomFilterExpression(QStringLiteral("qty > 3"));
    frame->Apply(true);
    const QStringList saved = DescribeList(core);
    ASSERT_EQ(saved.size(), 2);
    EXPECT_TRUE(saved[1].startsWith(QStringLiteral(" 102 qty > 3|"))) << saved[1].toStdString();
}

TEST_F(FrameTest, AlwaysApplyAppliesWithoutEdits)
{
    // Nothing is edited here, so the enabled button comes from this flag alone.
    frame->SetAlwaysApply(true);
    EXPECT_TRUE(frame->ApplyButton()->isEnabled());
    frame->Apply(false);
    EXPECT_EQ(chainFlags, QList<bool>{false});
}

TEST_F(FrameTest, ChartModesUseTheColouredApplyButton)
{
    frame->SetFilterMode(fmChartsDataFilter);
    EXPECT_TRUE(frame->ColorApplyButton()->isVisibleTo(frame));
    EXPECT_FALSE(frame->ApplyButton()->isVisibleTo(frame));
    // Without a callback there is nobody to apply to, and the whole panel goes, not just its
    // button.
    frame->SetOnApply({});
    EXPECT_FALSE(frame->PanelApply()->isVisibleTo(frame));
}

TEST_F(FrameTest, AsManyEnablesAsDisablesSwitchTheFrameOnAgain)
{
    // Three disables and two enables leave one disable open, so the frame stays off until the
    // third enable. Nested callers can therefore pair their calls without switching the frame on
    // too early.
    for (int i = 0; i < 3; ++i)
        frame->SetEnabled(false);
    frame->SetEnabled(true);
    frame->SetEnabled(true);
    EXPECT_FALSE(frame->isEnabled());
    frame->SetEnabled(true);
    EXPECT_TRUE(frame->isEnabled());
}

TEST_F(FrameTest, WritingTheScriptMarksTheTextButNotPendingChanges)
{
    ASSERT_TRUE(frame->EEMemo()->HandleAllocated());
    frame->SetIsTextMode(true);
    EXPECT_TRUE(frame->EEPanel()->isVisibleTo(frame));
    EXPECT_FALSE(frame->Filtered());
    // A write by the program sets FilterTextModified but is no user edit. The non-ASCII letter
    // checks that the text survives the way into the memo and back.
    frame->SetFiltersScript(QStringLiteral("name = 'Zoë'"));
    EXPECT_TRUE(frame->FilterTextModified);
    EXPECT_FALSE(frame->PendingChanges());
    EXPECT_EQ(frame->FiltersScript(), QStringLiteral("name = 'Zoë'"));
    EXPECT_TRUE(frame->Filtered());

    // While this flag is set a text change in the memo is not taken as an edit. The second text
    // differs from the first, so the later call is a real change.
    frame->DisableFilterSortTextChangeState = true;
    frame->EEMemo()->SetText(QByteArray("x = 1"));
    EXPECT_FALSE(frame->PendingChanges());
    frame->DisableFilterSortTextChangeState = false;
    frame->EEMemo()->SetText(QByteArray("x = 2"));
    EXPECT_TRUE(frame->PendingChanges());
}

// Text put into the expression editor from the clipboard is an edit like a
// typed one: it waits for Apply.
// The expression text's menu acts on the editor it opens over: each entry
// as the editor can do it then, none while the menu is closed.
TEST_F(FrameTest, TheTextMenusEntriesFollowTheEditorWhileTheMenuIsOpen)
{
    ASSERT_TRUE(frame->EEMemo()->HandleAllocated());
    frame->SetIsTextMode(true);
    frame->EEMemo()->SetText(QByteArray("x = 1"));
    // Filling the memo could leave a step to undo, and Undo would then join the entries expected
    // below.
    frame->EEMemo()->ClearUndo();
    QMenu *menu = nullptr;
    // The menu is known by its "Select All" caption. The loops do not stop at a match, so with
    // several such menus the last would win.
    for (QMenu *candidate : frame->findChildren<QMenu *>())
        for (QAction *action : candidate->actions())
            if (action->text() == QStringLiteral("Select All"))
                menu = candidate;
    ASSERT_NE(menu, nullptr);
    const auto entry = [&](const char *caption) -> QAction * {
        for (QAction *action : menu->actions())
            if (action->text() == QLatin1String(caption))
                return action;
        return nullptr;
    };
    // Captions of the enabled entries in menu order, so a comparison checks the order too.
    const auto enabled = [&] {
        QStringList on;
        for (QAction *action : menu->actions())
            if (!action->isSeparator() && action->isEnabled())
                on << action->text();
        return on;
    };
    EXPECT_EQ(enabled(), QStringList()) << "closed";
    // The signal is emitted by hand in place of a real popup; the entries are brought up to date
    // in answer to it.
    emit menu->aboutToShow();
    EXPECT_EQ(enabled(), (QStringList{QStringLiteral("Paste"), QStringLiteral("Select All")}))
        << "nothing selected, nothing to undo";
    entry("Select All")->trigger();
    emit menu->aboutToHide();
    // Lets whatever the closing has queued run before the entries are checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(enabled(), QStringList()) << "closed again";
    // Opening again reads the editor afresh: all of "x = 1" is selected by now, so Copy is
    // enabled.
    emit menu->aboutToShow();
    ASSERT_TRUE(entry("Copy")->isEnabled());
    entry("Copy")->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("x = 1"));
}

TEST_F(FrameTest, PastingIntoTheExpressionTextIsAPendingChange)
{
    ASSERT_TRUE(frame->EEMemo()->HandleAllocated());
    frame->SetIsTextMode(true);
    int changed = 0;
    frame->OnFilterFrameChanged = [&changed](QObject *) { ++changed; };
    ASSERT_FALSE(frame->PendingChanges());
    QGuiApplication::clipboard()->setText(QStringLiteral("qty > 3"));
    ASSERT_TRUE(frame->EEMemo()->CanPaste());
    // Goes through the memo and not through SetFiltersScript, so unlike a write by the program it
    // also counts as pending.
    frame->EEMemo()->Paste();
    EXPECT_EQ(frame->FiltersScript(), QStringLiteral("qty > 3"));
    EXPECT_TRUE(frame->PendingChanges());
    EXPECT_TRUE(frame->FilterTextModified);
    EXPECT_TRUE(frame->ApplyButton()->isEnabled());
    // A lower bound, as one paste may reach the frame as several text changes.
    EXPECT_GE(changed, 1);
    frame->Apply(true);
    EXPECT_EQ(applied, 1);
    EXPECT_FALSE(frame->PendingChanges());
}

TEST_F(FrameTest, PostedConditionsAreAppendedWhileTheHostingFormLives)
{
    void *posted = NewFilterList({Cond("b", 1), Cond("c", 1)});
    // Without a hosting form nothing is done.
    frame->OnCMFiltersAddCondition(nullptr, QStringLiteral("CMFiltersAddCondition"), core, posted, nullptr);
    // Gives anything the call might have queued a chance to run, so that a count of 1 means
    // something.
    QCoreApplication::processEvents();
    EXPECT_EQ(frame->FilterNestedList()->FilterRootNode()->ChildNodesCount(), 1);

    TBaseForm form;
    // The frame knows its hosting form by this ID; with a living form behind it the same call goes
    // through.
    frame->ParentFormID = form.FormID();
    frame->OnCMFiltersAddCondition(nullptr, QStringLiteral("CMFiltersAddCondition"), core, posted, nullptr);
    QElapsedTimer timer;
    timer.start();
    // The conditions arrive through the event loop and not within the call. Events are run until
    // the 1 row has become 3, or until 20 seconds are over and the check below fails.
    while (frame->FilterNestedList()->FilterRootNode()->ChildNodesCount() < 3 && timer.elapsed() < 20000)
        QCoreApplication::processEvents();
    EXPECT_EQ(frame->FilterNestedList()->FilterRootNode()->ChildNodesCount(), 3);
    EXPECT_TRUE(frame->isEnabled());
    EXPECT_TRUE(frame->PendingChanges());
}

TEST_F(FrameTest, TheTitleBarsMoveButtonsFollowRowsAndCollapsing)
{
    frame->OnlyUpDown = true;
    frame->EnableFilterTitle(true);
    frame->UpdateUpDownVisibility();
    EXPECT_FALSE(frame->PanelBottom()->isVisibleTo(frame));
    EXPECT_FALSE(frame->PanelFilterUpDown()->isVisibleTo(frame)); // one row
    // A second row gives the move buttons something to do: hidden with 1 row, shown with 2.
    frame->FilterNestedList()->AddNewFilterNode(frame->FilterNestedList()->FilterRootNode(), false, -1);
    frame->UpdateUpDownVisibility();
    EXPECT_TRUE(frame->PanelFilterUpDown()->isVisibleTo(frame));
    // Set before the call, and the outcome is the collapsed state: no move buttons and a disabled
    // list.
    frame->IsCollapsed = true;
    frame->ToggleCollapseExpand();
    EXPECT_FALSE(frame->PanelFilterUpDown()->isVisibleTo(frame));
    EXPECT_FALSE(frame->FilterNestedList()->isEnabled());
}

} // namespace
} // namespace filtertest
