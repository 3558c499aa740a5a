// Embedded documents of MongoDB results in the grid: document columns
// opened into member columns and closed again, array cells opened as
// stacked levels and left through the breadcrumbs, over in-memory results.
#include "DataEditFrameFixture.h"
#include "TreeViewVirtualNestedListFrame.h"
#include "TreeViewVirtualNestedListRow.h"

#include <QTest>

namespace {

// Returns the field names from left to right, so comparing the list checks the order of the
// columns as well as which ones are there. Column() counts data columns from 0, without the
// indicator offset that SetCol() needs.
QStringList gridColumns(TZelmoraGrid *grid)
{
    QStringList names;
    for (int i = 0; i < grid->ColumnCount(); ++i)
        names << grid->Column(i)->FieldName;
    return names;
}

// SetCol() counts the indicator columns too, so the data column's index is shifted by
// IndicatorOffset(). A name the grid does not have leaves the current column as it was and reports
// nothing; the next command would then act on the column selected before.
void selectColumn(TZelmoraGrid *grid, const QString &name)
{
    for (int i = 0; i < grid->ColumnCount(); ++i)
        if (grid->Column(i)->FieldName == name)
            grid->SetCol(i + grid->IndicatorOffset());
}

// The tests pass 1 to GetDocumentFieldIsExpanded() for address, its index in this list, so a
// column added before it would need those calls changed.
const std::vector<KorFixtureColumn> PeopleColumns{{"_id", DatasetFieldTypeString, 24, 0},
                                                  {"address", DatasetFieldTypeString, 0, 0},
                                                  {"name", DatasetFieldTypeString, 20, 0}};

} // namespace

TEST_F(DataEditFrameTest, ExpandingPlacesMembersBehindTheDocumentAndKeepsFrozenColumns)
{
    // The two documents have different members: city and zip in the first, city and floor in the
    // second. The expansion must show the union in order of first appearance, so city, zip, floor,
    // and put it between address and name.
    void *root = resultSet(ccMONGODB, PeopleColumns,
                           {"p1", R"({"city":"Oslo","zip":"0150"})", "Ann",   //
                            "p2", R"({"city":"Bergen","floor":3})", "Bo"});
    frame->Refresh(root);
    TZelmoraGrid *grid = frame->NGrid;
    grid->SetFixedCols(1);
    ASSERT_EQ(grid->FixedCols(), 1);
    // Record 2 is the one with a floor, so the value "3" read below depends on it still being
    // current once the columns have been rebuilt.
    frame->CCDatasetForDisplay()->GotoMyBookmark(2);
    selectColumn(grid, "address");

    frame->ExpandDocumentField();

    EXPECT_EQ(gridColumns(grid),
              (QStringList{"_id", "address", "address.city", "address.zip", "address.floor", "name"}));
    EXPECT_EQ(grid->FixedCols(), 1) << "expanding keeps the frozen columns";
    EXPECT_EQ(frame->CCDatasetForDisplay()->FieldByName("address.floor")->AsString(), "3");
    EXPECT_EQ(frame->CCDatasetForDisplay()->RecNo(), 2) << "the current document stays";
    ASSERT_NE(frame->DisplayedLevelExpansions(), nullptr);
    EXPECT_EQ(frame->DisplayedLevelExpansions()->value("address"),
              (QStringList{"address.city", "address.zip", "address.floor"}));
    EXPECT_TRUE(frame->CCDatasetForDisplay()->GetDocumentFieldIsExpanded(1));

    frame->CollapseAllDocumentFields();
    EXPECT_EQ(gridColumns(grid), (QStringList{"_id", "address", "name"}));
    EXPECT_TRUE(frame->DisplayedLevelExpansions()->isEmpty());
    EXPECT_EQ(grid->FixedCols(), 1) << "no frozen column belonged to the document";
}

TEST_F(DataEditFrameTest, CollapsingADocumentDropsTheMembersOfNestedExpansionsToo)
{
    void *root = resultSet(ccMONGODB, PeopleColumns,
                           {"p1", R"({"city":"Oslo","geo":{"lat":59.9,"lng":10.7}})", "Ann"});
    frame->Refresh(root);
    TZelmoraGrid *grid = frame->NGrid;
    selectColumn(grid, "address");
    frame->ExpandDocumentField();
    selectColumn(grid, "address.geo");
    frame->ExpandDocumentField();
    // Seven columns: the three of the result, two members of address, and the two of geo directly
    // behind geo. Collapsing address alone has to take away four of them, including the two that
    // belong to the inner expansion.
    ASSERT_EQ(gridColumns(grid), (QStringList{"_id", "address", "address.city", "address.geo", "address.geo.lat",
                                              "address.geo.lng", "name"}));
    // A width the user gave a column after the expansions comes back.
    selectColumn(grid, "name");
    // The name column is at index 6 here and at index 2 after the collapse, so the width has to
    // follow the field and not the position.
    grid->SetColWidths(grid->Col(), 137);

    selectColumn(grid, "address");
    frame->CollapseDocumentField();

    EXPECT_EQ(gridColumns(grid), (QStringList{"_id", "address", "name"}));
    EXPECT_TRUE(frame->DisplayedLevelExpansions()->isEmpty()) << "both levels of records go";
    EXPECT_FALSE(frame->CCDatasetForDisplay()->GetDocumentFieldIsExpanded(1));
    TColPropList *props = frame->ObtainCurrentColProps();
    ASSERT_NE(props, nullptr);
    for (const char *gone : {"address.city", "address.geo", "address.geo.lat"}) {
        // A member that is gone may have lost its entry or have kept one with ColIndex -1; both
        // mean that the grid has no such column.
        const TColProp *prop = props->Find(gone);
        EXPECT_TRUE(!prop || prop->ColIndex == -1) << gone;
    }
    selectColumn(grid, "name");
    EXPECT_EQ(grid->ColWidths(grid->Col()), 137);
}

TEST_F(DataEditFrameTest, AnEmptyArrayOpensOnNoRecordAndGoingBackRestoresTheCell)
{
    const std::vector<KorFixtureColumn> columns{{"_id", DatasetFieldTypeString, 24, 0},
                                                {"name", DatasetFieldTypeString, 20, 0},
                                                {"tags", DatasetFieldTypeString, 0, 0}};
    void *root = resultSet(ccMONGODB, columns, {"a1", "Ann", R"(["x"])", "a2", "Bo", "[]", "a3", "Cy", R"(["y"])"});
    frame->Refresh(root);
    TZelmoraGrid *grid = frame->NGrid;
    frame->CCDatasetForDisplay()->GotoMyBookmark(2);
    selectColumn(grid, "tags");

    // Opening "[]" still adds a level, so there are two datasets, and the new one has no current
    // record: RecNo() is -1 with RecordCount() 0. Going back must bring up record 2 and the tags
    // column again, not the first cell.
    frame->ExpandArrayCellAsArrayDataset();
    ASSERT_EQ(frame->CCDatasets().size(), 2u);
    EXPECT_EQ(frame->CCDatasetForDisplay()->RecordCount(), 0);
    EXPECT_EQ(frame->CCDatasetForDisplay()->RecNo(), -1);

    frame->CollapseArrayDatasetAtRoot();
    ASSERT_EQ(frame->CCDatasets().size(), 1u);
    EXPECT_EQ(frame->CCDatasetForDisplay()->RecNo(), 2);
    EXPECT_EQ(grid->Column(grid->Col() - grid->IndicatorOffset())->FieldName, "tags");
}

TEST_F(DataEditFrameTest, CellsOfAnOpenedLevelSayWhetherTheyHoldDocumentsOrArrays)
{
    const std::vector<KorFixtureColumn> columns{{"_id", DatasetFieldTypeString, 24, 0},
                                                {"orders", DatasetFieldTypeString, 0, 0}};
    void *root = resultSet(ccMONGODB, columns, {"a1", R"([{"sku":"p1","ship":{"to":"Oslo"},"tags":["a"],"qty":2}])"});
    frame->Refresh(root);
    selectColumn(frame->NGrid, "orders");
    frame->ExpandArrayCellAsArrayDataset();
    TCCDataset *level = frame->CCDatasetForDisplay();
    ASSERT_EQ(frame->CCDatasets().size(), 2u);
    struct Case {
        const char *field;
        TCMDatasetValueType type;
    };
    for (const Case &c : {Case{"ship", DatasetValueTypeDocument}, Case{"tags", DatasetValueTypeArray},
                          Case{"sku", DatasetValueTypeString}, Case{"qty", DatasetValueTypeInt64}}) {
        // FieldNo counts from 1 while the facade counts columns from 0, hence the subtraction. The
        // last argument, 0, is the level's first and single record.
        const int column = level->FieldByName(c.field)->FieldNo - 1;
        EXPECT_EQ(CoreFacade->obtainValueTypeAtIndex(level->CCHandle(), column, 0), c.type) << c.field;
    }
    // The grid offers its cell button on the columns that can be opened.
    for (int i = 0; i < frame->NGrid->ColumnCount(); ++i) {
        TColumn *column = frame->NGrid->Column(i);
        const bool opens = column->FieldName == "ship" || column->FieldName == "tags";
        // Comparing with opens checks both directions: ship and tags must have the button, and sku
        // and qty must not.
        EXPECT_EQ(frame->NGrid->ColumnButtonStyle(column) == cbsEllipsis, opens) << column->FieldName.toStdString();
    }
}

// The tree shows whole documents: opened from an element of an array it
// shows the document that array belongs to, whichever element is current.
TEST_F(DataEditFrameTest, TheTreeOpenedFromAnArrayElementShowsTheDocumentOfTheArray)
{
    const std::vector<KorFixtureColumn> columns{{"_id", DatasetFieldTypeString, 24, 0},
                                                {"items", DatasetFieldTypeString, 0, 0}};
    // The elements 1 to 3 opened below are also valid record numbers of d1 to d3. A tree that took
    // the element's number for a record of the collection would show one of those documents, each
    // with another _id than d4.
    void *root = resultSet(ccMONGODB, columns,
                           {"d1", R"([{"sku":"a"}])", "d2", R"([{"sku":"b"}])", "d3", R"([{"sku":"c"}])",
                            "d4", R"([{"sku":"A1"},{"sku":"D4"},{"sku":"B7"}])"});
    frame->CreateRecordControls = true;
    frame->CreateViewControls = true;
    frame->DrawPageRecordViewControls();
    frame->resize(900, 500);
    frame->show();
    frame->Refresh(root);
    TZelmoraGrid *grid = frame->NGrid;
    // Looks for _id among the top nodes of the tree. The two marker texts keep a missing tree and
    // a missing _id apart in the message of a failed comparison.
    const auto shownId = [&]() -> QString {
        TTreeViewVirtualNestedListDataNode *top = frame->TreeViewFrame()->List()->Root();
        if (!top)
            return QStringLiteral("<no tree>");
        for (int i = 0; i < top->ChildNodesCount(); ++i)
            if (top->Child(i)->Key() == QLatin1String("_id"))
                return top->Child(i)->Value();
        return QStringLiteral("<no _id>");
    };
    for (int element : {1, 2, 3}) {
        SCOPED_TRACE(element);
        frame->CCDatasetForDisplay()->GotoMyBookmark(4);
        selectColumn(grid, "items");
        frame->ExpandArrayCellAsArrayDataset();
        ASSERT_EQ(frame->CCDatasets().size(), 2u);
        frame->CCDatasetForDisplay()->GotoMyBookmark(element);

        QTest::mouseClick(frame->btTreeView, Qt::LeftButton);

        ASSERT_EQ(frame->ViewMode(), vmTree);
        EXPECT_EQ(shownId(), QStringLiteral("d4"));
        EXPECT_EQ(frame->CCDatasetForDisplay()->RecNo(), 4);
        // The path counts elements from 0 and the dataset counts records from 1, so element 3 is
        // selected as items.2.
        EXPECT_TRUE(frame->TreeViewFrame()->SelectedNodePath().startsWith(QStringLiteral("items.%1").arg(element - 1)))
            << frame->TreeViewFrame()->SelectedNodePath().toStdString();
        QTest::mouseClick(frame->btGridView, Qt::LeftButton);
        frame->CollapseArrayDatasetAtRoot();
    }
}
