/*
 * Runs a projection editor frame and its nested list against stored projections. A test builds a
 * projection list behind a handle, loads it with PrepareShow, changes it through the list, its
 * rows or the frame's buttons, and stores it with Apply. Until then changes are only pending in
 * the frame. Results are read from the nodes, rows and menu, or read back from the handle as one
 * line of text. Connection type and field list are supplied separately and decide which names a
 * new item can take.
 */
#include "FilterTestSupport.h"
#include "ProjectionEditorFrame.h"
#include "ProjectionList.h"
#include "ProjectionRows.h"

#include "CMProjections.h"

#include <QAction>
#include <QMenu>
#include <QRadioButton>
#include <QToolButton>

using namespace filtertest;

namespace {

// The base is set up first and torn down last, so the frame exists only while the base's support
// does. The list belongs to the frame and is not deleted separately.
class ProjectionTest : public FilterTest {
protected:
    void SetUp() override
    {
        FilterTest::SetUp();
        frame = new TProjectionNestedListFrame;
        frame->resize(400, 300);
        list = frame->ProjectionNestedList();
        frame->PrepareShow(nullptr);
    }
    void TearDown() override
    {
        delete frame;
        FilterTest::TearDown();
    }

    // Builds a stored list in the given order: inserting at -1 appends. The handle comes from
    // NewList, and the tests do not release it themselves.
    void *NewProjectionList(const std::vector<STProjectionItem> &items, TCMProjectionType type = ProjectionTypeInclude,
                            bool excludeId = false)
    {
        void *handle = NewList(Projections);
        TCMProjections projections;
        projections.FCCHandle = handle;
        TCMAccessBracket bracket(projections, TCMAccessBracket::ReadWrite);
        projections.SetProjectionType(type);
        projections.setExcludeUnderScoreID(excludeId);
        for (const STProjectionItem &item : items) {
            TCMProjection projection;
            projection.FCCHandle = projections.insertProjection(-1);
            // Each item gets its own write bracket, which ends with its pass of the loop, while
            // the one on the whole list lasts until the return.
            TCMAccessBracket itemBracket(projection, TCMAccessBracket::ReadWrite);
            projection.setEnable(item.Enable);
            projection.setFieldName(item.FieldName);
            projection.setIsCustom(item.IsCustom);
        }
        return handle;
    }

    // Turns the stored state into text such as "t0 x0; a e0 c1": type Include, "_id" not excluded,
    // then item a, disabled and custom. A single comparison then covers every value and the order.
    static QString DescribeProjections(void *handle)
    {
        TCMProjections projections;
        projections.FCCHandle = handle;
        TCMAccessBracket bracket(projections, TCMAccessBracket::Read);
        QStringList all{QStringLiteral("t%1 x%2")
                            .arg(int(projections.GetProjectionType()))
                            .arg(int(projections.ExcludeUnderScoreID()))};
        for (quint32 i = 0; i < projections.ProjectionsCount(); ++i) {
            TCMProjection projection;
            projection.FCCHandle = projections.GetProjection(qint32(i));
            TCMAccessBracket itemBracket(projection, TCMAccessBracket::Read);
            all.append(QStringLiteral("%1 e%2 c%3")
                           .arg(projection.FieldName())
                           .arg(int(projection.Enable()))
                           .arg(int(projection.IsCustom())));
        }
        return all.join(QStringLiteral("; "));
    }

    static TFilterStringList Fields(const QStringList &names)
    {
        TFilterStringList fields;
        for (const QString &name : names)
            fields.AddObject(name, 0);
        return fields;
    }

    QStringList Names()
    {
        QStringList names;
        // Reads the nodes and not the rows, so the footer never appears among the names.
        for (int i = 0; i < list->RootNode()->ChildNodesCount(); ++i)
            names.append(
                static_cast<TProjectionNestedListDataNode *>(list->RootNode()->GetChildNodeAtIndex(i))->FieldName);
        return names;
    }

    // Lists the actions the menu holds at this moment, so RightClickMenuPopup has to be called
    // first for the menu to match the list's state.
    QStringList MenuTexts()
    {
        QStringList texts;
        for (QAction *action : list->RightClickMenu()->actions())
            texts.append(action->isSeparator() ? QStringLiteral("-") : action->text());
        return texts;
    }

    TProjectionNestedListFrame *frame = nullptr;
    TProjectionNestedList *list = nullptr;
};

} // namespace

TEST_F(ProjectionTest, AnEmptyListShowsTheFooterAndAShortMenu)
{
    ASSERT_EQ(list->DisplayRows().size(), 1);
    // The only row is the footer, which is not a data row, so the lookup gives null. Code going
    // through the rows must allow for that.
    EXPECT_EQ(list->DataRow(0), nullptr);
    EXPECT_FALSE(list->DisplayRows()[0]->CanDeleteRow());
    list->RightClickMenuPopup(list->RightClickMenu(), nullptr);
    EXPECT_EQ(MenuTexts(), QStringList({"Add", "Clear All", "-", "Paste"}));
    EXPECT_EQ(list->GetTopPadding(), 0);
}

TEST_F(ProjectionTest, TheFooterAddPictureAddsTheFirstItem)
{
    // The cast holds only while the list is empty, when row 0 is the footer. After the click row 0
    // is a data row and the footer is gone.
    static_cast<TProjectionNestedListFooterRow *>(list->DisplayRows()[0])->AddImageClick();
    ASSERT_EQ(list->DisplayRows().size(), 1);
    ASSERT_NE(list->DataRow(0), nullptr);
    // No field list was set, so the new item has no name to take and its label shows this
    // placeholder.
    EXPECT_EQ(list->DataRow(0)->FieldNameLabel()->text(), QStringLiteral("<?>"));
    EXPECT_FALSE(list->DataRow(0)->AddImage()->isHidden());
    EXPECT_TRUE(frame->PendingChanges());
}

TEST_F(ProjectionTest, ANewItemTakesTheFirstFieldNotYetProjected)
{
    struct Case {
        const char *name;
        std::vector<STProjectionItem> existing;
        QString expected;
    };
    // Names are compared without regard to case: "B" uses up "b", so with all three taken the
    // choice falls back to the first field, a. A disabled item does not use up its name, so a can
    // be offered twice.
    const Case cases[] = {
        {"a projected", {{true, "a", false}}, "b"},
        {"all projected", {{true, "a", false}, {true, "B", false}, {true, "c", false}}, "a"},
        {"disabled does not count", {{false, "a", false}}, "a"},
    };
    // Set once before the loop; loading another handle with PrepareShow keeps the field list.
    frame->SetFieldList(Fields({"a", "b", "c"}), true);
    for (const Case &c : cases) {
        frame->PrepareShow(NewProjectionList(c.existing));
        list->AddNewProjectionNode(-1);
        EXPECT_EQ(Names().last(), c.expected) << c.name;
    }
}

TEST_F(ProjectionTest, DisableAllIsSavedAndKeepsIsCustom)
{
    void *handle = NewProjectionList({{true, "a", true}, {true, "b", false}});
    frame->PrepareShow(handle);
    list->DisableAll();
    // Only enabled items count as projected, so this turns false although both items are still
    // there.
    EXPECT_FALSE(frame->Projected());
    frame->Apply();
    EXPECT_EQ(DescribeProjections(handle), QStringLiteral("t0 x0; a e0 c1; b e0 c0"));
}

TEST_F(ProjectionTest, AnEnabledItemWithoutNameCountsAsProjected)
{
    // The new item is enabled but nameless, as there is no field list. Being enabled is enough to
    // count.
    list->AddNewProjectionNode(-1);
    EXPECT_TRUE(frame->Projected());
}

TEST_F(ProjectionTest, PrepareShowReadsTheChoicesWithoutReportingAChange)
{
    void *handle = NewProjectionList({{true, "a", false}}, ProjectionTypeExclude, true);
    frame->SetConnType(ccMONGODB);
    frame->PrepareShow(handle);
    EXPECT_TRUE(frame->rbExclude()->isChecked());
    EXPECT_FALSE(frame->rbInclude()->isChecked());
    EXPECT_TRUE(frame->cbExcludeUnderScoreID()->isChecked());
    // The frame is never shown here, so isVisible() would be false for every control. isHidden()
    // tells whether the control itself was hidden.
    EXPECT_FALSE(frame->cbExcludeUnderScoreID()->isHidden());
    // Loading sets the same buttons a user would click, and that must not be taken for an edit.
    EXPECT_FALSE(frame->PendingChanges());

    // A null handle resets the choices and empties the list, so nothing of the previous projection
    // remains.
    frame->PrepareShow(nullptr);
    EXPECT_TRUE(frame->rbInclude()->isChecked());
    EXPECT_FALSE(frame->cbExcludeUnderScoreID()->isChecked());
    EXPECT_TRUE(list->IsEmpty());
}

TEST_F(ProjectionTest, ChoosingExcludeWritesTheTypeButNotTheItems)
{
    void *handle = NewProjectionList({{true, "a", false}});
    frame->PrepareShow(handle);
    int applies = 0;
    frame->SetOnApply([&](QObject *sender) {
        EXPECT_EQ(sender, frame);
        ++applies;
    });
    frame->rbExclude()->click();
    EXPECT_TRUE(frame->PendingChanges());
    EXPECT_FALSE(frame->PanelCriteriaEdited()->isHidden());
    // Items written behind the list's back stay: the list did not change.
    {
        // The block ends the write bracket before Apply works on the same handle.
        TCMProjections projections;
        projections.FCCHandle = handle;
        TCMAccessBracket bracket(projections, TCMAccessBracket::ReadWrite);
        projections.insertProjection(-1);
    }
    frame->Apply();
    EXPECT_EQ(applies, 1);
    EXPECT_FALSE(frame->PendingChanges());
    // The "; " after item a is there only if the inserted item survived. Had Apply rewritten the
    // items, the text would end after a.
    EXPECT_TRUE(DescribeProjections(handle).startsWith(QStringLiteral("t1 x0; a e1 c0; ")));
    // Nothing is pending any more, so a second Apply must not call the handler again.
    frame->Apply();
    EXPECT_EQ(applies, 1);
}

TEST_F(ProjectionTest, FieldListLeavesOutMongoIdAndIgnoresCaseDuplicates)
{
    struct Case {
        TCCConnType conn;
        QStringList given;
        QStringList expected;
        bool checkBoxShown;
    };
    // Only the exact spelling "_id" is left out for MongoDB; "_ID" stays. The MongoDB names also
    // come out sorted, while MySQL keeps the given order. Of names differing only in case the
    // first is kept.
    const Case cases[] = {
        {ccMONGODB, {"name", "_id", "age"}, {"age", "name"}, true},
        {ccMYSQL, {"name", "_id", "age"}, {"name", "_id", "age"}, false},
        {ccMONGODB, {"_ID", "b"}, {"_ID", "b"}, true},
        {ccMYSQL, {"Name", "NAME"}, {"Name"}, false},
    };
    for (const Case &c : cases) {
        // The type must be set before the fields, because names are filtered as they are added and
        // not again on a later switch.
        frame->SetConnType(c.conn);
        frame->SetFieldList(Fields(c.given), true);
        EXPECT_EQ(list->FieldList().Names, c.expected);
        EXPECT_EQ(!frame->cbExcludeUnderScoreID()->isHidden(), c.checkBoxShown);
    }
    // A later switch to MongoDB keeps an "_id" already added.
    frame->SetConnType(ccMYSQL);
    frame->SetFieldList(Fields({"_id"}), true);
    frame->SetConnType(ccMONGODB);
    EXPECT_EQ(list->FieldList().Names, QStringList({"_id"}));
}

TEST_F(ProjectionTest, RowsShowDisabledItemsGreyAndWithoutWarning)
{
    frame->PrepareShow(NewProjectionList({{true, "a", false}, {false, "b", false}}));
    // The three lists run in parallel, one entry per field. Both fields get a warning, yet only
    // the enabled item shows it.
    list->UpdateFieldWarnings({"a", "b"}, {"missing", "missing"}, {true, true});
    EXPECT_FALSE(list->DataRow(0)->WarningImage()->isHidden());
    EXPECT_TRUE(list->DataRow(1)->WarningImage()->isHidden());
    EXPECT_EQ(ControlFontColor(list->DataRow(1)->FieldNameLabel()), list->DisableColor());
    EXPECT_TRUE(list->DataRow(0)->AddImage()->isHidden());
    // The add picture appears on the last row only, even when that item is disabled.
    EXPECT_FALSE(list->DataRow(1)->AddImage()->isHidden());
    // Warnings are display only and must not make the list count as edited.
    EXPECT_FALSE(list->NestedListChanged());
}

TEST_F(ProjectionTest, CustomNamesChangeOnlyWhenDifferent)
{
    frame->PrepareShow(NewProjectionList({{true, "a", true}}));
    TProjectionNestedListDataRow *row = list->DataRow(0);
    // Entering the same text again must leave nothing to apply.
    row->CustomFieldNameEdited(nullptr, QStringLiteral("a"));
    EXPECT_FALSE(frame->PendingChanges());
    row->CustomFieldNameEdited(nullptr, QStringLiteral("a.b"));
    EXPECT_EQ(Names(), QStringList({"a.b"}));
    EXPECT_TRUE(static_cast<TProjectionNestedListDataNode *>(list->RootNode()->GetChildNodeAtIndex(0))->IsCustom);
    EXPECT_TRUE(frame->PendingChanges());
}

TEST_F(ProjectionTest, MovingWorksOnTheSelection)
{
    frame->PrepareShow(NewProjectionList({{true, "a", false}, {true, "b", false}, {true, "c", false}}));
    // The move acts on the selected rows, so a row has to be selected first. Item c goes from
    // index 2 to 1 and stays selected there, so a repeated move would carry on with the same item.
    list->SelectRow(list->DisplayRows()[2]);
    list->MoveUpNodes();
    EXPECT_EQ(Names(), QStringList({"a", "c", "b"}));
    EXPECT_EQ(list->SelectedRowIndexes(), QList<int>({1}));
}
