// The chart designer's field wells over the real libraries and the sample
// workspace: drops, moves, swaps, aliases and deletes become one change of
// the chart each, the pills follow the core library, and the chart's data
// follow the wells.
#include "FieldWellTestSupport.h"

#include "../collection/CollectionHost.h"

#include "ChartFieldMenu.h"
#include "ChartFieldsTree.h"
#include "ChartTypeTable.h"
#include "CollectionStripPanel.h"
#include "SortEditorFrame.h"
#include "SortList.h"

#include <QAction>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

using namespace fieldwelltest;
using namespace libkorInterface;

namespace {

// Adds nothing to its base and gives these tests their suite name. Several tests compare pills(),
// read from the designer, and coreWell() separately, so a check that uses coreWell() alone says
// nothing about what is drawn.
class FieldWellTest : public FieldWellFixture {};

TEST_F(FieldWellTest, TheWellsAreTheChartTypesWithTheirTitlesAndPlaceholdersWhileThereIsRoom)
{
    openDesigner();
    ASSERT_EQ(frame()->CollectionSize(), 3);
    for (int m = 0; m < 3; ++m)
        EXPECT_EQ(frame()->CollectionLabelList()[m]->text(), facade.chartsWorkspaceFormObtainMetricName(service, chart, m));

    struct Case {
        int drawn;
        int limit;
        bool placeholder;
    };
    // The placeholder shows while a well can take one more pill: 1 drawn of 2 shows it, 2 of 2
    // hides it. A limit of -1 means no limit, so even 7 drawn pills leave it showing.
    for (const Case c : {Case{2, 2, false}, Case{1, 2, true}, Case{0, 1, true}, Case{7, -1, true}})
        EXPECT_EQ(frame()->OnShowCollectionPlaceholder(0, c.drawn, c.limit), c.placeholder) << c.drawn << "/" << c.limit;
}

// Fields dropped into the wells are offered by the sort pane at once, as
// the chart's own columns, the aggregated value by its aggregated name.
TEST_F(FieldWellTest, FieldsDroppedIntoTheWellsAreOfferedByTheSortPane)
{
    openDesigner();
    // Bound as a reference so that the polls below read the live list; a copy taken here would
    // stay as it was before the drops.
    const TFilterStringList &offered = designer->SortFrame()->SortNestedList()->FieldList();
    drop(QStringLiteral("orders.status"), 0, -1);
    drop(QStringLiteral("order_lines.quantity"), 1, -1);
    EXPECT_TRUE(waitUntil([&] { return offered.IndexOf(QStringLiteral("orders.status")) >= 0; }))
        << offered.Names.join(QLatin1Char('|')).toStdString();
    // Waiting for the second entry has to come before the negative check below. While only
    // orders.status is listed, the bare quantity name is absent anyway and the check would pass
    // too early.
    EXPECT_TRUE(waitUntil([&] { return offered.Count() == 2; })) << offered.Names.join(QLatin1Char('|')).toStdString();
    EXPECT_LT(offered.IndexOf(QStringLiteral("order_lines.quantity")), 0) << "the value is offered aggregated";
}

TEST_F(FieldWellTest, ADateInTheAxisByMonthAndANumberAsValueDrawTheRowsOfTheHandWrittenGroupBy)
{
    openDesigner();
    drop(QStringLiteral("orders.order_date"), 0, -1);
    drop(QStringLiteral("order_lines.quantity"), 1, -1);
    EXPECT_EQ(pills(0), QStringList{"orders.order_date"});
    EXPECT_EQ(pills(1), QStringList{"order_lines.quantity"});

    // Month, chosen from the pill's menu.
    select(0, 0);
    // Emits by hand the signal that opening the menu would send, so that whatever is connected to
    // it runs for the selected pill before the action is triggered, without a popup on the screen.
    emit wells()->PopupMenuField()->aboutToShow();
    wells()->FieldMenu()->AggregateAction(ChartsAggregateTypeMonth)->trigger();
    ASSERT_TRUE(waitUntil([&] { return !wells()->IsBusy(); }));

    // The expected rows come from plain SQL and not from the chart's own query. A month is written
    // as its first day: a date of 2024-03-17 is cut to 2024-03 and becomes 2024-03-01. The join to
    // products adds no column, but as an inner join it leaves out lines without a matching
    // product.
    const Rows expected = sampleRows(
        "SELECT substr(o.order_date, 1, 7) || '-01', SUM(l.quantity) FROM order_lines l "
        "JOIN products p ON p.product_id = l.product_id JOIN orders o ON o.order_id = l.order_id "
        "GROUP BY 1 ORDER BY 1");
    // Without this guard an empty sample would match an empty chart, and the comparison below
    // would prove nothing.
    ASSERT_GT(expected.size(), 1);
    EXPECT_TRUE(waitUntil([&] { return chartRows() == expected; })) << chartRows().join("\n").toStdString()
                                                                    << "\nexpected\n"
                                                                    << expected.join("\n").toStdString();

    // The pill says what it is, once the reload the change brings is done.
    ASSERT_TRUE(settled());
    // The result of this wait is ignored on purpose: if Month never appears, the comparison of the
    // whole hint below fails and prints the text that was found.
    waitUntil([&] { return frame()->ObtainCollectionItem(0, 0)->toolTip().contains(QStringLiteral("Month")); });
    const QString hint = frame()->ObtainCollectionItem(0, 0)->toolTip();
    // No alias has been set here, and the Alias line then shows the field's own name, order_date.
    // The lines are separated by CR LF, with an empty line after the full name.
    EXPECT_EQ(hint.toStdString(), "orders.order_date\r\n\r\nTable: orders\r\nField: order_date\r\n"
                                  "Aggregate: Month\r\nAlias: order_date");
    EXPECT_FALSE(frame()->ObtainCollectionItem(0, 0)->IsUnused());
}

TEST_F(FieldWellTest, APillMovedFromOneToFourSendsFourAndStaysSelectedWhereItLands)
{
    openDesigner();
    const QStringList names{"order_lines.quantity", "order_lines.unit_price", "order_lines.discount",
                            "products.unit_cost", "products.unit_price"};
    // Index -1 appends, so five drops in a row leave the pills in the order of the list.
    for (const QString &name : names)
        drop(name, 1, -1);
    ASSERT_EQ(pills(1), names);

    // The target 4 counts positions with the moved pill still in place. Taking unit_price out of
    // position 1 shifts the later pills down by one, so it lands at 3, between products.unit_cost
    // and products.unit_price, and the selection has to say 3 and not 4.
    wells()->MoveMetricChartField(1, 1, 1, 4);
    ASSERT_TRUE(settled());
    EXPECT_EQ(coreWell(1), (QStringList{"order_lines.quantity", "order_lines.discount", "products.unit_cost",
                                        "order_lines.unit_price", "products.unit_price"}));
    EXPECT_EQ(selection(), (QList<STCollectionItemIndex>{{1, 3}}));

    // Into another well the index stands as it is.
    drop(QStringLiteral("orders.status"), 0, -1);
    // The axis loses no pill of its own here, so no index shifts: quantity goes in at 0 and pushes
    // orders.status to 1.
    wells()->MoveMetricChartField(1, 0, 0, 0);
    ASSERT_TRUE(settled());
    EXPECT_EQ(coreWell(0), (QStringList{"order_lines.quantity", "orders.status"}));
    EXPECT_EQ(selection(), (QList<STCollectionItemIndex>{{0, 0}}));
}

// A pill dragged with the mouse stays selected where it lands, also past the
// last pill of another well, so the Delete key that follows deletes it and
// not the pill that took its old place.
TEST_F(FieldWellTest, APillDraggedElsewhereStaysSelectedAndDeleteTakesIt)
{
    // Where the mouse is released: on the centre of the well's placeholder, three pixels left of
    // its first pill, or on the centre of its title.
    enum Target { Placeholder, BeforeFirst, Title };
    // Each case drags the first pill of the source well, starting from status and category in the
    // axis and quantity and unit_price as values. Between wells the pill is added to a full list,
    // so status lands at {1, 2} behind two values. Within its own well it leaves a gap first, so
    // quantity ends at {1, 1}.
    const struct {
        const char *name;
        int sourceWell;
        int targetWell;
        Target target;
        QStringList axis, value; // the wells after the drop
        STCollectionItemIndex selected;
    } cases[] = {
        {"to the end of another well", 0, 1, Placeholder, {"products.category"},
         {"order_lines.quantity", "order_lines.unit_price", "orders.status"}, {1, 2}},
        {"before the first pill of another well", 0, 1, BeforeFirst, {"products.category"},
         {"orders.status", "order_lines.quantity", "order_lines.unit_price"}, {1, 0}},
        {"to the end of its own well", 1, 1, Placeholder, {"orders.status", "products.category"},
         {"order_lines.unit_price", "order_lines.quantity"}, {1, 1}},
        // Dropped on a well's title, beside its pills, a pill goes to the
        // end of that well.
        {"onto the title of another well", 0, 1, Title, {"products.category"},
         {"order_lines.quantity", "order_lines.unit_price", "orders.status"}, {1, 2}},
        {"onto the title of its own well", 1, 1, Title, {"orders.status", "products.category"},
         {"order_lines.unit_price", "order_lines.quantity"}, {1, 1}},
    };
    openDesigner();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Brings the wells back to empty, because the previous case leaves three pills behind. The
        // third well is not touched, as no case puts a pill there.
        for (int m = 0; m < 2; ++m) {
            if (!coreWell(m).isEmpty()) {
                ASSERT_TRUE(facade.chartsWorkspaceFormClearMetricChartFields(service, chart, m));
            }
        }
        for (const char *name : {"orders.status", "products.category"})
            drop(QString::fromLatin1(name), 0, -1);
        for (const char *name : {"order_lines.quantity", "order_lines.unit_price"})
            drop(QString::fromLatin1(name), 1, -1);

        TZelmoraCollectionItem *pill = frame()->ObtainCollectionItem(c.sourceWell, 0);
        // The text is kept as the pill's identity across the drop. Afterwards the pill is looked
        // up again by its index, and this text proves that it is the same field.
        const QString moved = pill->getLabel()->getText();
        QWidget *box = frame()->ScrollBoxList()[c.targetWell]->Client();
        const QWidget *title = frame()->CollectionLabelList()[c.targetWell];
        // Each branch gives a point in the coordinates of the well's box, so that one mapToGlobal
        // below serves them all. The placeholder and the pill are already placed in the box; the
        // title is not, and goes through screen coordinates.
        const QPoint at = c.target == Title ? box->mapFromGlobal(title->mapToGlobal(title->rect().center()))
                          : c.target == Placeholder
                              ? frame()->CollectionPlaceholderList()[c.targetWell]->geometry().center()
                              : QPoint(frame()->ObtainCollectionItem(c.targetWell, 0)->x() - 3, 13);
        // A real press gives the pill the focus; the scripted one does not,
        // and a focus that earlier steps left on another control would move
        // when the controls are disabled and end the selection. No window is
        // active here, so no such focus change reaches the wells.
        QApplication::setActiveWindow(nullptr);
        TCollectionHost::DragItem(pill, QPoint(20, 10), {box->mapToGlobal(at)});
        ASSERT_TRUE(settled());
        EXPECT_EQ(coreWell(0), c.axis);
        EXPECT_EQ(coreWell(1), c.value);
        ASSERT_EQ(selection(), QList<STCollectionItemIndex>{c.selected});
        TZelmoraCollectionItem *landed = frame()->ObtainCollectionItem(c.selected.ViewIndex, c.selected.ItemIndex);
        EXPECT_EQ(landed->getLabel()->getText(), moved);

        // The key as it reaches the pill that took the focus with the press.
        QTest::keyClick(landed, Qt::Key_Delete);
        ASSERT_TRUE(settled());
        EXPECT_FALSE(coreWell(0).contains(moved) || coreWell(1).contains(moved));
        // Four pills less one. The count catches a Delete that took more than the dragged pill,
        // which the check by name would not notice.
        EXPECT_EQ(coreWell(0).size() + coreWell(1).size(), 3);
    }
}

// Undo and redo are called on the core library directly, not through the designer, so the wells
// have to pick up the change by themselves.
TEST_F(FieldWellTest, AfterUndoAndRedoTheWellsShowTheChartAsItNowIs)
{
    openDesigner();
    const QStringList names{"order_lines.quantity", "order_lines.unit_price", "order_lines.discount"};
    for (const QString &name : names)
        drop(name, 1, -1);
    wells()->MoveMetricChartField(1, 0, 1, 2);
    ASSERT_TRUE(settled());
    const QStringList moved = coreWell(1);
    // The move takes quantity from 0 to behind unit_price. If it had changed nothing, undo and
    // redo would both seem to work, since the two lists compared below would be equal.
    ASSERT_NE(moved, names);

    ASSERT_TRUE(facade.chartsWorkspaceFormUndo(service));
    EXPECT_TRUE(waitUntil([&] { return pills(1) == names; })) << pills(1).join(", ").toStdString();
    ASSERT_TRUE(facade.chartsWorkspaceFormRedo(service));
    EXPECT_TRUE(waitUntil([&] { return pills(1) == moved; })) << pills(1).join(", ").toStdString();

    // An undone type change brings back the type's button and its wells.
    designer->ChartTypeItemClick(ChartTypeTreemap);
    // The type is in place once the strip's host is enabled again and the frame has as many wells
    // as the library reports for the chart. Undoing earlier could meet a half-finished change.
    ASSERT_TRUE(waitUntil([&] {
        return designer->ChartTypeHost()->isEnabled() &&
               frame()->CollectionSize() == facade.chartsWorkspaceFormObtainMetricsSize(service, chart);
    }));
    ASSERT_FALSE(designer->SortEnabled());
    ASSERT_TRUE(facade.chartsWorkspaceFormUndo(service));
    EXPECT_TRUE(waitUntil([&] { return designer->CurrentChartType() == 0 && frame()->CollectionSize() == 3; }));
    TCollectionStripPanel *strip = designer->ChartTypePanel();
    // Walks over all the buttons, so that a treemap button left checked next to the restored one
    // fails as well.
    for (int i = 0; i < strip->ItemCount(); ++i)
        EXPECT_EQ(strip->Item(i)->isChecked(), strip->ItemValue(i) == 0) << strip->ItemValue(i);
    EXPECT_TRUE(designer->SortEnabled());
    EXPECT_TRUE(settled());
}

// A type with no room for some fields does not show them but keeps them: a
// later type with room takes them back, in their order, as the user clicks
// through the strip.
TEST_F(FieldWellTest, FieldsATypeHasNoRoomForComeBackWithTheNextTypeThatHas)
{
    // The values the strip's buttons carry, compared below with ItemValue and CurrentChartType.
    // Bar is the type a new chart starts with here, and its three wells are the state the paths
    // return to.
    constexpr qint32 Bar = 0, Pie = 11, SingleValue = 16, Control = 22;
    // Each well's pills, joined, as the test prints them.
    using Wells = std::vector<std::string>;
    const std::string axis = "orders.status";
    const std::string values = "order_lines.quantity, order_lines.unit_price";
    // One click on the strip and the wells expected after it, one string for each well.
    struct Step {
        qint32 type;
        Wells wells;
    };
    // What is shown depends on the room of each type. Control has a single well, for the axis
    // field; single value has one as well and shows just the first of the two values. Going from
    // control to pie brings back the axis field and one value, so fields hidden by one type must
    // survive a second change before Bar shows them all again.
    const struct {
        const char *through;
        QList<Step> steps;
    } cases[] = {
        {"control", {{Control, {axis}}}},
        {"single value", {{SingleValue, {"order_lines.quantity"}}}},
        {"control, then pie", {{Control, {axis}}, {Pie, {axis, "order_lines.quantity"}}}},
    };
    openDesigner();
    TCollectionStripPanel *strip = designer->ChartTypePanel();
    // Finds the button by its value, not its position, and returns once the wells match the new
    // type. The assertions inside leave only this lambda, which is why the callers wrap it in
    // ASSERT_NO_FATAL_FAILURE to end the test as well.
    const auto clickType = [&](qint32 type) {
        int index = -1;
        for (int i = 0; i < strip->ItemCount(); ++i)
            if (strip->ItemValue(i) == type)
                index = i;
        ASSERT_GE(index, 0) << type;
        QTest::mouseClick(strip->Item(index), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] {
            return designer->ChartTypeHost()->isEnabled() && designer->CurrentChartType() == type &&
                   frame()->CollectionSize() == facade.chartsWorkspaceFormObtainMetricsSize(service, chart);
        })) << type;
        ASSERT_TRUE(settled()) << type;
    };
    const auto shownWells = [&] {
        Wells shown;
        for (int m = 0; m < frame()->CollectionSize(); ++m)
            shown.push_back(pills(m).join(QStringLiteral(", ")).toStdString());
        return shown;
    };
    drop(QString::fromStdString(axis), 0, -1);
    for (const QString &value : QString::fromStdString(values).split(QStringLiteral(", ")))
        drop(value, 1, -1);
    // The third well is empty, and joining no pills gives an empty string, so it still needs its
    // entry for the lists to compare equal.
    const Wells bar{axis, values, ""};
    ASSERT_EQ(shownWells(), bar);

    for (const auto &path : cases) {
        SCOPED_TRACE(path.through);
        for (const Step &step : path.steps) {
            ASSERT_NO_FATAL_FAILURE(clickType(step.type));
            EXPECT_EQ(shownWells(), step.wells) << step.type;
        }
        ASSERT_NO_FATAL_FAILURE(clickType(Bar));
        // Returning to Bar is both the check that nothing was lost and the starting point of the
        // next path.
        EXPECT_EQ(shownWells(), bar);
    }
}

TEST_F(FieldWellTest, SwapReplaceAliasAndDeleteEachChangeTheChartOnce)
{
    openDesigner();
    drop(QStringLiteral("orders.status"), 0, -1);
    drop(QStringLiteral("order_lines.quantity"), 1, -1);
    drop(QStringLiteral("order_lines.unit_price"), 1, -1);

    // The selection follows the pill named first in the call: quantity goes from 0 to 1, so {1, 1}
    // is selected.
    wells()->SwapMetricChartField(1, 0, 1, 1);
    ASSERT_TRUE(settled());
    EXPECT_EQ(coreWell(1), (QStringList{"order_lines.unit_price", "order_lines.quantity"}));
    EXPECT_EQ(selection(), (QList<STCollectionItemIndex>{{1, 1}}));

    // Replacing puts category in the place of status, so the well still holds one pill. Unlike a
    // move or a swap, it leaves nothing selected.
    frame()->OnReplaceCollectionItem(sourceField(QStringLiteral("products.category")), 0, 0);
    ASSERT_TRUE(settled());
    EXPECT_EQ(coreWell(0), QStringList{"products.category"});
    EXPECT_TRUE(selection().isEmpty());

    // The alias prompt proposes the field's name; a cancelled prompt sends
    // nothing.
    QString proposed;
    // The hook answers in place of the modal prompt, which would otherwise wait for a user. It
    // returns 2 for cancel, and the one set further down returns 1 to accept the text it wrote
    // into value.
    TChartFieldWells::SetInputTextHook([&](const QString &caption, const QString &, QString &value) {
        EXPECT_EQ(caption, QStringLiteral("Set Alias"));
        proposed = value;
        return 2;
    });
    // After the swap the first value pill is unit_price, so the proposed alias is the field name
    // without its table.
    select(1, 0);
    wells()->acRenameExecute(nullptr);
    EXPECT_EQ(proposed, QStringLiteral("unit_price"));
    // Checked without waiting: a cancelled prompt must not even start a change.
    EXPECT_FALSE(wells()->IsBusy());
    TChartFieldWells::SetInputTextHook([](const QString &, const QString &, QString &value) {
        value = QStringLiteral("Price");
        return 1;
    });
    wells()->acRenameExecute(nullptr);
    // The pill is tested before its hint is read, because the alias brings a reload and the pill
    // at that index may not be there at each poll.
    ASSERT_TRUE(waitUntil([&] {
        return !wells()->IsBusy() && frame()->ObtainCollectionItem(1, 0) &&
               frame()->ObtainCollectionItem(1, 0)->toolTip().endsWith(QStringLiteral("Alias: Price"));
    })) << frame()->ObtainCollectionItem(1, 0)->toolTip().toStdString();

    // Two pills go in one call, by their handles.
    frame()->SetSelections({{1, 0}, {1, 1}});
    frame()->RefreshCollectionItemLists(false);
    ASSERT_EQ(frame()->ObtainSelectedCollectionItemList().size(), 2);
    wells()->acDeleteExecute(nullptr);
    ASSERT_TRUE(settled());
    EXPECT_TRUE(coreWell(1).isEmpty());
    EXPECT_EQ(coreWell(0), QStringList{"products.category"});
    // A single undo brings back both pills, which shows that the deletion was recorded as one
    // change and not as two.
    ASSERT_TRUE(facade.chartsWorkspaceFormUndo(service));
    EXPECT_EQ(coreWell(1).size(), 2);
}

// The cases build on each other and must keep their order. Status and category fill the axis,
// which takes two fields, and only then does product_name have to go to well 2.
TEST_F(FieldWellTest, ADoubleClickedFieldGoesWhereTheCoreLibraryPutsIt)
{
    openDesigner();
    struct Case {
        const char *field;
        int well;
    };
    // A number is measured, a text groups; a full axis passes to the next
    // well of its kind.
    for (const Case c : {Case{"order_lines.quantity", 1}, Case{"orders.status", 0}, Case{"products.category", 0},
                         Case{"products.product_name", 2}}) {
        // With -1 for both the well and the index, the choice of the place is left to the core
        // library.
        wells()->CopyAndInsertMetricChartField(sourceField(QString::fromLatin1(c.field)), -1, -1);
        ASSERT_TRUE(settled());
        EXPECT_EQ(coreWell(c.well).last(), QString::fromLatin1(c.field));
    }
}

TEST_F(FieldWellTest, ThreeFieldsDroppedAtOnceBecomeThreePillsInDropOrder)
{
    openDesigner();
    // A well with room for three more.
    int well = -1;
    // Takes the first well with room for three more pills, or with no limit. An empty well limited
    // to 2 is passed over, because 2 is less than 0 + 3.
    for (int m = 0; well < 0 && m < facade.chartsWorkspaceFormObtainMetricsSize(service, chart); ++m) {
        const int limit = facade.chartsWorkspaceFormObtainMetricChartFieldsLimit(service, chart, m);
        if (limit < 0 || limit >= int(coreWell(m).size()) + 3)
            well = m;
    }
    ASSERT_GE(well, 0);
    const QStringList dropped{"order_lines.quantity", "order_lines.unit_price", "orders.order_id"};
    const int before = int(coreWell(well).size());
    QList<void *> fields;
    for (const QString &name : dropped)
        fields << sourceField(name);
    frame()->OnInsertCollectionItems(fields, well, before);
    ASSERT_TRUE(settled());
    // Compares just the pills behind those the well held before, so the check also holds for a
    // well that was not empty.
    EXPECT_EQ(pills(well).mid(before), dropped);
}

// Two fields dragged together from the fields tree onto a well with room
// for one: the first in the tree's order becomes the well's pill, the other
// stays in the tree and a warning names it once the drop is over; a well
// with room for both takes both without a word.
TEST_F(FieldWellTest, FieldsDraggedOntoAWellWithoutRoomForAllAreNamedAndTheRestLand)
{
    openDesigner();
    designer->resize(1200, 700);
    designer->FetchAndRefreshFieldTreeInThread(true, true);
    QTreeWidget *tree = designer->FieldsTree();
    // The fetch runs in the background, so the tree is used only when it is enabled again and has
    // its groups. Clicking rows earlier could hit items that are about to be replaced.
    ASSERT_TRUE(waitUntil([&] { return tree->isEnabled() && tree->topLevelItemCount() > 1; }));
    // Looks a field up by the texts of its group and its row, and gives null if either is not
    // found. Called again after a drop, it shows whether the field is still in the tree.
    const auto node = [tree](const QString &table, const QString &field) -> QTreeWidgetItem * {
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            if (tree->topLevelItem(i)->text(0) == table)
                for (int c = 0; c < tree->topLevelItem(i)->childCount(); ++c)
                    if (tree->topLevelItem(i)->child(c)->text(0) == field)
                        return tree->topLevelItem(i)->child(c);
        return nullptr;
    };
    QStringList warnings;
    // Collects the warnings instead of opening a dialog, which would stop the test. The hook that
    // was set before is kept to be put back at the end.
    const zplatform::MessageDialogHook before =
        zplatform::SetMessageDialogHook([&](zplatform::MessageType, const QString &text, unsigned) {
        warnings << text;
        return 1;
    });
    struct Case {
        const char *what;
        int well;
        QStringList landed;
        QString warning;
    };
    // Status is clicked first, yet category lands first, since the tree lists products before
    // orders. With room for one, category therefore stays and status is the field named in the
    // warning.
    const Case cases[] = {
        {"the series takes one field", 2, {"products.category"},
         "The well \"Series\" has room for 1 of the dropped fields. Not added: \"orders.status\""},
        {"the axis takes two", 0, {"products.category", "orders.status"}, QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        for (int m = 0; m < 3; ++m)
            if (!coreWell(m).isEmpty())
                ASSERT_TRUE(facade.chartsWorkspaceFormClearMetricChartFields(service, chart, m));
        ASSERT_TRUE(settled());
        warnings.clear();
        // Both fields selected in the tree, as a click and a Ctrl+click do.
        QTreeWidgetItem *first = node(QStringLiteral("orders"), QStringLiteral("status"));
        QTreeWidgetItem *second = node(QStringLiteral("products"), QStringLiteral("category"));
        ASSERT_TRUE(first && second);
        // The plain click replaces the old selection and the Ctrl+click adds to it. Each row is
        // scrolled into view first, as the clicks go to positions in the viewport.
        for (QTreeWidgetItem *item : {first, second}) {
            tree->scrollToItem(item);
            QTest::mouseClick(tree->viewport(), Qt::LeftButton,
                              item == first ? Qt::NoModifier : Qt::ControlModifier,
                              tree->visualItemRect(item).center());
        }
        ASSERT_TRUE(first->isSelected() && second->isSelected());

        // Pressed on one of them, dragged over the well's placeholder and
        // released there.
        QWidget *box = frame()->ScrollBoxList()[c.well]->Client();
        const QPoint target = box->mapToGlobal(frame()->CollectionPlaceholderList()[c.well]->geometry().center());
        QWidget *viewport = tree->viewport();
        const QPoint pressed = tree->visualItemRect(second).center();
        // Queued before the drag begins. The timer fires only when events are processed, so these
        // moves and the release come after the first move even if that one runs an event loop of
        // its own until the drop. The values are captured by copy for the same reason: the time of
        // the call is not fixed.
        QTimer::singleShot(0, [=] {
            for (const QPoint &point : {target + QPoint(-4, 0), target}) {
                QMouseEvent move(QEvent::MouseMove, viewport->mapFromGlobal(point), point, Qt::NoButton,
                                 Qt::LeftButton, Qt::NoModifier);
                // Goes to the tree's viewport although the point lies over a well: Qt keeps
                // sending mouse events to the widget that was pressed until the button is
                // released.
                QApplication::sendEvent(viewport, &move);
            }
            QMouseEvent release(QEvent::MouseButtonRelease, viewport->mapFromGlobal(target), target, Qt::LeftButton,
                                Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(viewport, &release);
        });
        // Pressed on a row that is already selected. The press must not reduce the selection to
        // this row, or a single field would be dragged.
        QMouseEvent press(QEvent::MouseButtonPress, pressed, viewport->mapToGlobal(pressed), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &press);
        // Four pixels more than the distance Qt asks for before a press counts as a drag; with its
        // default of 10 that is 14.
        const QPoint away = pressed + QPoint(QApplication::startDragDistance() + 4, 0);
        QMouseEvent start(QEvent::MouseMove, away, viewport->mapToGlobal(away), Qt::NoButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(viewport, &start);

        ASSERT_TRUE(waitUntil([&] { return coreWell(c.well).size() == c.landed.size(); }))
            << coreWell(c.well).join(QLatin1Char('|')).toStdString();
        ASSERT_TRUE(settled());
        EXPECT_EQ(coreWell(c.well), c.landed);
        if (c.warning.isEmpty()) {
            // There is nothing to wait for when no warning is expected, so pending events get a
            // chance to run and a warning still in the queue would appear before the check.
            QApplication::processEvents(QEventLoop::AllEvents, 200);
            EXPECT_TRUE(warnings.isEmpty()) << warnings.join(QLatin1Char('\n')).toStdString();
        } else {
            EXPECT_TRUE(waitUntil([&] { return !warnings.isEmpty(); }));
            EXPECT_EQ(warnings, QStringList{c.warning});
        }
        EXPECT_NE(node(QStringLiteral("orders"), QStringLiteral("status")), nullptr) << "the tree keeps it";
    }
    // The hook set above writes into a list that ends with this function, so it must not stay
    // installed after it.
    zplatform::SetMessageDialogHook(before);
}

TEST_F(FieldWellTest, SampleFieldsComeWithTheirTableIdentityAndDatasetInTheTree)
{
    openDesigner();
    designer->FetchAndRefreshFieldTreeInThread(true, true);
    ASSERT_TRUE(waitUntil([&] { return designer->FieldsTree()->isEnabled(); }));
    QStringList groups;
    for (int i = 0; i < designer->FieldsTree()->topLevelItemCount(); ++i)
        groups << designer->FieldsTree()->topLevelItem(i)->text(0);
    // The order matters as well as the names: the drag of two fields above relies on products
    // standing before orders.
    EXPECT_EQ(groups, (QStringList{"order_lines", "products", "orders", "Custom Fields"}));

    QList<void *> fields;
    ASSERT_TRUE(facade.chartsWorkspaceFormFetchDataSourceFields(service, dataSource, ChartsFieldSortTypeDefault, fields));
    void *date = sourceField(QStringLiteral("orders.order_date"));
    TCMObject field;
    // The handle has to be set before the bracket is opened on the object. The bracket stays open
    // until the end of the test and so covers both property reads.
    field.FCCHandle = date;
    TCMAccessBracket bracket(field, TCMAccessBracket::Read);
    EXPECT_EQ(field.GetStringProp(2), QStringLiteral("orders"));
    EXPECT_EQ(field.GetEnumProp(7), qint32(ChartsDataSourceDatasetTypeTable));
    // Only the end of the identifier is compared, which leaves open what stands before the field's
    // name.
    EXPECT_TRUE(facade.chartsWorkspaceFormObtainChartFieldIdentifier(service, dataSource, date)
                    .endsWith(QStringLiteral("/order_date")));
}

// Needs neither designer nor workspace: the hint is built from the given facts alone.
TEST(FieldHint, LinesFollowTheDatasetAggregateAliasAndValidity)
{
    TChartFieldHintFacts facts;
    facts.FullName = QStringLiteral("Q.month");
    facts.TableName = QStringLiteral("Q");
    facts.FieldName = QStringLiteral("month");
    struct Case {
        qint32 datasetType;
        quint32 aggregate;
        QString alias;
        bool valid;
        QString notInUse;
        QString expected;
    };
    const QString head = QStringLiteral("Q.month\r\n\r\n");
    // An empty alias and the first None aggregate are written as --, while None2 is written out as
    // None. A dataset type of None hides the table's name although TableName is still Q. In the
    // third case the field is invalid and also not in use, and the error text takes the place of
    // the other message.
    const Case cases[] = {
        {ChartsDataSourceDatasetTypeQuery, ChartsAggregateTypeNone, {}, true, {},
         head + "Query: Q\r\nField: month\r\nAggregate: --\r\nAlias: --"},
        {ChartsDataSourceDatasetTypeFile, ChartsAggregateTypeCountDistinct, "Months", true, "Not used here.",
         head + "Table: Q\r\nField: month\r\nAggregate: Count Distinct\r\nAlias: Months\r\n\r\nNot used here."},
        {ChartsDataSourceDatasetTypeNone, ChartsAggregateTypeExtractDaysOfTheWeek, {}, false, "Not used here.",
         head + "Table: --\r\nField: month\r\nAggregate: Days of the Week (Extract)\r\nAlias: --\r\n\r\nBroken."},
        {ChartsDataSourceDatasetTypeMView, ChartsAggregateTypeNone2, {}, true, {},
         head + "Materialized View: Q\r\nField: month\r\nAggregate: None\r\nAlias: --"},
    };
    // The same facts object serves all cases, so each value that differs between them is set anew.
    // ErrorText is filled even for valid fields, which shows that Valid decides whether it
    // appears.
    for (const Case &c : cases) {
        facts.DatasetType = c.datasetType;
        facts.AggregateType = c.aggregate;
        facts.DisplayName = c.alias;
        facts.Valid = c.valid;
        facts.ErrorText = QStringLiteral("Broken.");
        facts.NotInUseMessage = c.notInUse;
        EXPECT_EQ(ChartFieldHint(facts), c.expected);
    }
}

} // namespace

// Pressing on a field of the tree that is not selected and dragging it
// carries that field, not the one that was selected before the press.
TEST_F(FieldWellTest, AFieldPressedInTheTreeAndDraggedIsTheOneThatLands)
{
    openDesigner();
    auto *tree = designer->findChild<QTreeWidget *>(QStringLiteral("vtFields"));
    ASSERT_NE(tree, nullptr);
    // Walks the tree at all its levels and compares table and name from the node behind a row, not
    // the row's text. Rows without a node or without a FieldUUID are skipped.
    const auto itemOf = [&](const char *fullName) -> QTreeWidgetItem * {
        for (QTreeWidgetItemIterator it(tree); *it; ++it) {
            const TChartsFieldNode *node = FieldNodeOf(*it);
            if (node && !node->FieldUUID.isEmpty() && node->TableName + '.' + node->Name == QLatin1String(fullName))
                return *it;
        }
        return nullptr;
    };
    ASSERT_TRUE(waitUntil([&] { return itemOf("orders.status") && itemOf("order_lines.quantity"); }));
    QTreeWidgetItem *selected = itemOf("orders.status");
    QTreeWidgetItem *pressed = itemOf("order_lines.quantity");
    tree->scrollToItem(pressed);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier,
                      tree->visualItemRect(selected).center());
    // Makes sure that another row is the selected one before the press. Otherwise the drag could
    // not tell the pressed field from the selected one.
    ASSERT_EQ(tree->selectedItems(), QList<QTreeWidgetItem *>{selected});

    QWidget *viewport = tree->viewport();
    const QPoint press = viewport->mapToGlobal(tree->visualItemRect(pressed).center());
    QWidget *box = frame()->ScrollBoxList()[0]->Client();
    const QPoint target = box->mapToGlobal(frame()->CollectionPlaceholderList()[0]->geometry().center());
    QApplication::setActiveWindow(nullptr);
    // Set up before the press, as in the drag of two fields, so that the release is already
    // waiting when the drag starts.
    QTimer::singleShot(0, [=] {
        TCollectionHost::Send(viewport, QEvent::MouseMove, target, Qt::NoButton, Qt::LeftButton);
        TCollectionHost::Send(viewport, QEvent::MouseButtonRelease, target, Qt::LeftButton, Qt::NoButton);
    });
    TCollectionHost::Send(viewport, QEvent::MouseButtonPress, press, Qt::LeftButton, Qt::LeftButton);
    TCollectionHost::Send(viewport, QEvent::MouseMove, press + QPoint(12, 0), Qt::NoButton, Qt::LeftButton);
    ASSERT_TRUE(settled());
    // Had the earlier selection been carried, orders.status would stand here. It also shows that a
    // number dropped on the axis stays there, whereas a double click would send it to the values.
    EXPECT_EQ(coreWell(0), QStringList{QStringLiteral("order_lines.quantity")});
}
