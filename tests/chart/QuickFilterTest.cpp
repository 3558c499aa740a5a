// Quick filters and quick sorts of a pill: which editor a field gets, which
// operator code goes out, and the chart's rows after each.
#include "FieldWellTestSupport.h"

#include "ChartFieldMenu.h"
#include "ChartQuickFilters.h"

#include "FilterNestedListFrame.h"
#include "FilterValuePopupEditForm.h"
#include "ResourcePictures.h"

#include <QAction>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <memory>

using namespace fieldwelltest;
using namespace libkorInterface;
using namespace nestedlists;

namespace {

// Whether a picture has a pixel one can see.
bool drawn(const QImage &picture)
{
    // Converting first gives each pixel an alpha that can be read the same way whatever format the
    // picture came in; a format without alpha becomes fully opaque. One pixel with alpha above 0
    // is enough, and a null picture has no rows, so it counts as not drawn.
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x)
            if (qAlpha(argb.pixel(x, y)) > 0)
                return true;
    return false;
}

// The marks a pill can carry are drawn at each of the window scales.
TEST(PillMarks, EachMarkIsAPictureAtEveryScale)
{
    for (const char *name : {"CHARTS_RANGE", "CHARTS_VALUE_OPERATION", "CHARTS_FILTER", "CHARTS_SORT_ASCENDING",
                             "CHARTS_SORT_DESCENDING", "CHARTMETRIC_BUBBLE_ERROR"}) {
        // The side is 16 times the scale, so 16, 24 and 32 pixels are expected. The size alone
        // would also accept a fully transparent picture, which is why drawn() is asked as well.
        for (const double scale : {1.0, 1.5, 2.0}) {
            const QImage picture = LoadScaledResourcePicture(QString::fromLatin1(name), scale);
            EXPECT_EQ(picture.size(), QSize(qRound(16 * scale), qRound(16 * scale))) << name << " at " << scale;
            EXPECT_TRUE(drawn(picture)) << name << " at " << scale;
        }
    }
}

// The aggregate decides before the field type does: a count of dates, a year, a minimum time or a
// sum of strings is edited as a number. First, last and no aggregate leave the field's own kind of
// value, so a date-time with a time zone under "first" still gets the date-time editor. Without an
// aggregate an interval is a number and a bit is text.
TEST(QuickFilterRules, TheEditorIsANumberForAggregatedValuesElseByFieldType)
{
    struct Case {
        quint32 fieldType;
        quint32 aggregate;
        TFilterPopupEditType editor;
    };
    const Case cases[] = {
        {ChartsFieldTypeDate, ChartsAggregateTypeCount, fetNumber},
        {ChartsFieldTypeDate, ChartsAggregateTypeNone, fetDate},
        {ChartsFieldTypeDateTime, ChartsAggregateTypeYear, fetNumber},
        {ChartsFieldTypeDateTimeWithTimeZone, ChartsAggregateTypeFirst, fetDateTime},
        {ChartsFieldTypeTimeWithTimeZone, ChartsAggregateTypeLast, fetTime},
        {ChartsFieldTypeTime, ChartsAggregateTypeMin, fetNumber},
        {ChartsFieldTypeString, ChartsAggregateTypeNone, fetText},
        {ChartsFieldTypeString, ChartsAggregateTypeSum, fetNumber},
        {ChartsFieldTypeInterval, ChartsAggregateTypeNone, fetNumber},
        {ChartsFieldTypeBit, ChartsAggregateTypeNone, fetText},
    };
    for (const Case &c : cases)
        EXPECT_EQ(QuickFilterEditType(c.fieldType, c.aggregate), c.editor) << c.fieldType << "/" << c.aggregate;
}

// Equal and Like both go out as 24 when the answer is a list, and their negations both as 25,
// while Equal with a single value keeps its own code 1. The comparisons keep their code whatever
// the content is. Whether several values may be picked depends on the criteria alone, so Equal
// expects true in both of its rows.
TEST(QuickFilterRules, AListOfValuesTurnsEqualityAndContainmentIntoTheirListForms)
{
    struct Case {
        qint32 criteria;
        TFilterPopupEditValueContent content;
        qint32 sent;
        bool multiple;
    };
    const Case cases[] = {
        {QuickFilterEqual, fvcList, 24, true},          {QuickFilterEqual, fvcSingle, 1, true},
        {QuickFilterLike, fvcList, 24, true},           {QuickFilterNotEqual, fvcList, 25, true},
        {QuickFilterUnlike, fvcList, 25, true},         {QuickFilterGreaterOrEqual, fvcList, 6, false},
        {QuickFilterLessOrEqual, fvcEmpty, 4, false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(QuickFilterCriteriaToSend(c.criteria, c.content), c.sent) << c.criteria << "/" << c.content;
        EXPECT_EQ(QuickFilterAllowsMultipleValues(c.criteria), c.multiple) << c.criteria;
    }
}

TEST(QuickSortRules, EachSortActionSendsItsDirectionAndCategory)
{
    struct Case {
        const char *action;
        bool ascending;
        quint32 category;
        const char *caption;
    };
    const Case cases[] = {
        {"acSortAsc", true, ChartsSortCategoryDefault, "Sort Ascending"},
        {"acSortDesc", false, ChartsSortCategoryDefault, "Sort Descending"},
        {"acSortRowTotalDesc", false, ChartsSortCategoryRowGrandTotal, "Sort Row Total (Descending)"},
        {"acSortColumnTotalAsc", true, ChartsSortCategoryColumnGrandTotal, "Sort Column Total (Ascending)"},
        {"acSortGroupValueDesc", false, ChartsSortCategoryGroupValue, "Sort Group Value (Descending)"},
    };
    for (const Case &c : cases) {
        const auto &all = QuickSortEntries();
        // The entry is looked up by its action name, not by position, so the order of the entries
        // can change without touching this test.
        const auto found = std::find_if(all.begin(), all.end(),
                                        [&](const TQuickSortEntry &e) { return qstrcmp(e.ActionName, c.action) == 0; });
        // This has to be fatal because the next checks dereference the iterator, which must not
        // happen at the end of the entries.
        ASSERT_NE(found, all.end()) << c.action;
        EXPECT_EQ(found->Ascending, c.ascending) << c.action;
        EXPECT_EQ(found->Category, c.category) << c.action;
        EXPECT_EQ(found->Caption(), QString::fromLatin1(c.caption));
    }
}

// Adds a chart with both wells filled and a way to answer a popup that blocks its caller. The
// expected rows come from statements run straight on the sample database, so the chart's own query
// building is not used to check itself.
class QuickFilterTest : public FieldWellFixture {
protected:
    // Status along the axis, the summed quantity as the value.
    void prepareChart()
    {
        // The designer has to be open before the first drop, since a drop goes through the frame
        // of its field wells. Each drop waits until the wells have settled, so the second one
        // meets a finished reload.
        openDesigner();
        drop(QStringLiteral("orders.status"), 0, -1);
        drop(QStringLiteral("order_lines.quantity"), 1, -1);
    }
    // The statement stops after the joins, with a trailing space, so that a test can append its
    // own WHERE, GROUP BY or HAVING. The joins are inner ones: a line without a product or an
    // order is left out of the sums. One test also cuts the text at "FROM" to put other columns in
    // front.
    static constexpr const char *ByStatus = "SELECT o.status, SUM(l.quantity) FROM order_lines l "
                                            "JOIN products p ON p.product_id = l.product_id "
                                            "JOIN orders o ON o.order_id = l.order_id ";
    // The temporary byte array lives until the whole expression is done, so the pointer stays
    // valid while the statement runs.
    Rows byStatus(const QString &rest) { return sampleRows((QString::fromLatin1(ByStatus) + rest).toUtf8().constData()); }
    // Triggers a field-menu action whose value popup opens modally, and runs
    // Act on the popup once it shows and Ready (when given) says so; a popup
    // that Act left open is closed as the user would dismiss it.
    void filterWith(const char *action, const std::function<void(TFilterValuePopupEditForm *)> &act,
                    const std::function<bool(TFilterValuePopupEditForm *)> &ready = {})
    {
        // The timer is given a copy of the poll function at each round. The clock is shared
        // between the copies, so all rounds measure from the same start.
        auto elapsed = std::make_shared<QElapsedTimer>();
        elapsed->start();
        auto poll = std::make_shared<std::function<void()>>();
        *poll = [this, act, ready, poll, elapsed] {
            // A popup from an earlier call may still be among the designer's children, so the last
            // one is taken, and it must also be visible before it is acted on.
            const auto forms = designer->findChildren<TFilterValuePopupEditForm *>();
            TFilterValuePopupEditForm *form = forms.isEmpty() ? nullptr : forms.last();
            // Ready gets 5 seconds from the start of the call. After that Act runs anyway and its
            // own checks report what is absent, for example a value the picker does not list,
            // instead of the popup being polled without end.
            if (!form || !form->isVisible() || (ready && !ready(form) && elapsed->elapsed() < 5000)) {
                QTimer::singleShot(10, *poll);
                return;
            }
            ++popups;
            act(form);
            // A popup left open would keep its modal loop running, and trigger() below would not
            // return.
            if (form->isVisible())
                form->close();
        };
        // The poll must be queued before the action is triggered: trigger() comes back only when
        // the popup has closed, and the timer fires inside the popup's own event loop.
        QTimer::singleShot(0, *poll);
        wells()->FieldMenu()->Action(QString::fromLatin1(action))->trigger();
    }
    static QTreeWidgetItem *pickerNode(TFilterValuePopupEditForm *form, const QString &text)
    {
        // Without the recursive flag only top-level nodes are searched, by the text of their first
        // column.
        const auto found = form->vtValuePicker->findItems(text, Qt::MatchExactly);
        return found.isEmpty() ? nullptr : found.first();
    }
    bool rowsBecome(const Rows &expected)
    {
        // Not being busy is not enough by itself, as chartRows() reads the last fetch and that may
        // still be the one before the change. The rows are therefore compared again and again
        // until they match or the wait runs out; then both lists are reported.
        const bool same = waitUntil([&] { return !wells()->IsBusy() && chartRows() == expected; });
        if (!same)
            ADD_FAILURE() << chartRows().join("\n").toStdString() << "\nexpected\n" << expected.join("\n").toStdString();
        return same;
    }

    // Counts the popups Act ran on. The tests check it because the expectations inside Act would
    // be skipped unnoticed if no popup opened.
    int popups = 0;
};

// What a pill shows right of its label after each entry of its menu, with
// no other change of the wells in between: the marks by picture name, each
// drawn.
TEST_F(QuickFilterTest, APillShowsItsValueOperationFilterAndSortAsSoonAsTheyChange)
{
    prepareChart();
    const Rows all = byStatus(QStringLiteral("GROUP BY o.status ORDER BY o.status"));
    ASSERT_TRUE(rowsBecome(all));
    const QString status = all[0].section(QLatin1Char('|'), 0, 0);
    // Only the first FVisibleRightImageCount panels are read, so marks that are hidden now do not
    // appear. A mark without a visible pixel gets " (blank)" added to its name and so cannot equal
    // the expected list. A well without a pill gives an empty list.
    const auto marks = [this](int metric) {
        QStringList names;
        TZelmoraCollectionItem *item = frame()->ObtainCollectionItem(metric, 0);
        for (int i = 0; item && i < item->FVisibleRightImageCount; ++i) {
            const TZelmoraCollectionItemImage *image = item->RightImagePanels()[i]->Image();
            names << image->objectName() + (drawn(image->pixmap().toImage()) ? QString() : QStringLiteral(" (blank)"));
        }
        return names;
    };
    // The steps build on each other, so their order matters. The pill of well 0 goes from the
    // filter mark to filter and sort, and then to the sort alone once the filter is removed; the
    // pill of well 1 keeps its operation mark when the sort joins it.
    const struct {
        int metric;
        const char *action;
        QStringList shown;
    } steps[] = {
        {1, "acValueOperationCumulative", {"CHARTS_VALUE_OPERATION"}},
        {1, "acSortDesc", {"CHARTS_VALUE_OPERATION", "CHARTS_SORT_DESCENDING"}},
        {0, "acFilterEqual", {"CHARTS_FILTER"}},
        {0, "acSortAsc", {"CHARTS_FILTER", "CHARTS_SORT_ASCENDING"}},
        {0, "acFilterRemove", {"CHARTS_SORT_ASCENDING"}},
    };
    for (const auto &s : steps) {
        SCOPED_TRACE(s.action);
        // A click on the pill, its menu as a right click opens it, and the
        // entry picked, which closes the menu first.
        TZelmoraCollectionItem *pill = frame()->ObtainCollectionItem(s.metric, 0);
        const QPoint at(20, pill->height() / 2);
        QTest::mouseClick(pill, Qt::LeftButton, {}, at);
        QContextMenuEvent request(QContextMenuEvent::Mouse, at, pill->mapToGlobal(at));
        QApplication::sendEvent(pill, &request);
        QMenu *menu = wells()->PopupMenuField();
        ASSERT_TRUE(waitUntil([menu] { return menu->isVisible(); }));
        menu->hide();
        // This entry opens a modal popup, so a plain trigger() would wait for an answer nobody
        // gives. The other entries act at once.
        if (qstrcmp(s.action, "acFilterEqual") == 0)
            filterWith(s.action, [&](TFilterValuePopupEditForm *form) {
                EXPECT_TRUE(form->ValueEditEvent(nullptr, status, fvtString, fvcSingle));
            });
        else
            wells()->FieldMenu()->Action(QString::fromLatin1(s.action))->trigger();
        EXPECT_TRUE(waitUntil([&] { return !wells()->IsBusy() && marks(s.metric) == s.shown; }))
            << marks(s.metric).join(QStringLiteral(", ")).toStdString();
    }
}

TEST_F(QuickFilterTest, TwoPickedValuesFilterTheChartToThoseGroupsAndEscapeSendsNothing)
{
    prepareChart();
    const Rows all = byStatus(QStringLiteral("GROUP BY o.status ORDER BY o.status"));
    // With only two groups, the rows filtered to two values would equal the unfiltered ones and
    // the filter would prove nothing.
    ASSERT_GE(all.size(), 3);
    ASSERT_TRUE(rowsBecome(all));
    const QString first = all[0].section(QLatin1Char('|'), 0, 0);
    const QString second = all[1].section(QLatin1Char('|'), 0, 0);

    // The popup offers the field's values (asked for by the field's full
    // name, off the main thread) as the filter panes' popup does.
    wells()->OnObtainSampleValueList = [first, second](const QString &field) {
        // The values are captured by copy because the call comes from another thread. A wrong
        // field name gets an empty list, so the nodes looked up later would not be found.
        return new QStringList(field == QStringLiteral("orders.status") ? QStringList{first, second}
                                                                         : QStringList());
    };
    const auto samplesShown = [](TFilterValuePopupEditForm *form) { return form->vtValuePicker->topLevelItemCount() >= 2; };

    // Dismissed: nothing goes out and the window is never busy.
    select(0, 0);
    filterWith("acFilterEqual", [](TFilterValuePopupEditForm *form) {
        // The key goes to the value editor inside the popup, where the focus of a typing user is.
        // The popup has to close by itself: this is checked before filterWith() would close it.
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(form->meValue, &escape);
        EXPECT_FALSE(form->isVisible());
    });
    EXPECT_EQ(popups, 1);
    // Checked without waiting, so that an action started by mistake would still show as busy.
    EXPECT_FALSE(wells()->IsBusy());
    EXPECT_FALSE(facade.chartsWorkspaceFormObtainMetricChartFieldIsFiltered(
        service, chart, facade.chartsWorkspaceFormObtainMetricChartField(service, chart, 0, 0)));

    filterWith(
        "acFilterEqual",
        [&](TFilterValuePopupEditForm *form) {
            EXPECT_EQ(form->parentWidget(), designer.data());
            EXPECT_EQ(form->EditType, fetText);
            EXPECT_TRUE(form->AllowMultipleSelection);
            EXPECT_EQ(form->ConnType, designer->DisplayFilterFrame()->ConnType());
            for (const QString &value : {first, second}) {
                QTreeWidgetItem *node = pickerNode(form, value);
                // A fatal check inside a lambda leaves only the lambda. The popup stays open then,
                // and filterWith() closes it so that the test can go on.
                ASSERT_NE(node, nullptr) << value.toStdString();
                node->setCheckState(0, Qt::Checked);
            }
            form->ApplyValue();
            EXPECT_FALSE(form->isVisible());
        },
        samplesShown);
    EXPECT_EQ(popups, 2);
    // The rows are ordered by status, so the two picked values are exactly the first two rows.
    EXPECT_TRUE(rowsBecome(all.mid(0, 2)));
    // The chart's rows can arrive before the pills have been reloaded, so the wells must settle
    // before their field is asked for its state.
    ASSERT_TRUE(settled());
    EXPECT_TRUE(facade.chartsWorkspaceFormObtainMetricChartFieldIsFiltered(
        service, chart, facade.chartsWorkspaceFormObtainMetricChartField(service, chart, 0, 0)));
    // The display filter pane shows the condition the menu added.
    TFilterNestedList *pane = designer->DisplayFilterFrame()->FilterNestedList();
    // The root node is asked for at each call, so the count follows a pane that rebuilds its tree.
    // The pane follows the chart with a delay, which is why the count is waited for.
    const auto conditions = [pane] { return pane->FilterRootNode()->ChildNodesCount(); };
    EXPECT_TRUE(waitUntil([&] { return conditions() == 1; })) << conditions();

    // Remove All works with no pill selected.
    frame()->ClearSelection();
    wells()->FieldMenu()->Action(QStringLiteral("acFilterRemoveAll"))->trigger();
    EXPECT_TRUE(rowsBecome(all));
    EXPECT_TRUE(waitUntil([&] { return conditions() == 0; })) << conditions();
}

TEST_F(QuickFilterTest, ANumberAtLeastAValueKeepsItsOperatorAndTheDescendingSortOrdersTheRows)
{
    prepareChart();
    const Rows all = byStatus(QStringLiteral("GROUP BY o.status ORDER BY o.status"));
    ASSERT_TRUE(rowsBecome(all));
    // The sum of the middle group is the threshold: of five groups, index 2, the third. At least
    // that group meets the filter, so the expected rows are not empty.
    const QString threshold = all[all.size() / 2].section(QLatin1Char('|'), 1, 1);

    // A list answer does not turn "at least" into a list operator.
    select(1, 0);
    filterWith("acFilterGreaterOrEqual", [&](TFilterValuePopupEditForm *form) {
        EXPECT_EQ(form->EditType, fetNumber);
        EXPECT_FALSE(form->AllowMultipleSelection);
        EXPECT_TRUE(form->ValueEditEvent(nullptr, threshold, fvtString, fvcList));
    });
    EXPECT_EQ(popups, 1);
    // The filtered pill is a sum, so the condition applies to whole groups and belongs in HAVING;
    // a WHERE would compare single order lines.
    EXPECT_TRUE(rowsBecome(byStatus(QStringLiteral("GROUP BY o.status HAVING SUM(l.quantity) >= ") + threshold +
                                    QStringLiteral(" ORDER BY o.status"))));

    ASSERT_TRUE(settled());
    select(1, 0);
    wells()->FieldMenu()->Action(QStringLiteral("acSortDesc"))->trigger();
    // The filter has to stay in force under the sort. Column 2 is the sum, and the status decides
    // the order of equal sums.
    EXPECT_TRUE(rowsBecome(byStatus(QStringLiteral("GROUP BY o.status HAVING SUM(l.quantity) >= ") + threshold +
                                    QStringLiteral(" ORDER BY 2 DESC, o.status"))));
    ASSERT_TRUE(settled());
    // Starts from a value other than the expected one, so the descending sort must come from the
    // call. After the sorts are removed, the call's false result is what counts.
    TCMTableColumnSortType sortType = cstDefault;
    EXPECT_TRUE(facade.chartsWorkspaceFormObtainMetricChartFieldSortType(
        service, chart, facade.chartsWorkspaceFormObtainMetricChartField(service, chart, 1, 0), sortType));
    EXPECT_EQ(sortType, cstDescending);

    frame()->ClearSelection();
    wells()->FieldMenu()->Action(QStringLiteral("acSortRemoveAll"))->trigger();
    ASSERT_TRUE(waitUntil([&] { return !wells()->IsBusy(); }));
    EXPECT_FALSE(facade.chartsWorkspaceFormObtainMetricChartFieldSortType(
        service, chart, facade.chartsWorkspaceFormObtainMetricChartField(service, chart, 1, 0), sortType));
}

// A display filter on a field with a range keeps the ranges whose smallest
// value meets it, each whole; without the range it keeps the values.
TEST_F(QuickFilterTest, ADisplayFilterOnARangedFieldKeepsTheRangesThatMeetIt)
{
    openDesigner();
    drop(QStringLiteral("orders.order_date"), 0, -1);
    drop(QStringLiteral("order_lines.quantity"), 1, -1);
    void *range = facade.chartsWorkspaceFormEditMetricChartFieldRange(service, chart, 0, 0);
    ASSERT_NE(range, nullptr);
    {
        // The block ends the write access before the range is applied to the chart below.
        TCMObject info;
        info.FCCHandle = range;
        TCMAccessBracket bracket(info, TCMAccessBracket::ReadWrite);
        info.SetBoolProp(0, true);
        // Two bounds give three ranges: before the first, between the two, and from the second on.
        // That is the number of rows waited for below.
        info.insertString(2, QStringLiteral("2023-06-01"), -1);
        info.insertString(2, QStringLiteral("2024-01-01"), -1);
    }
    ASSERT_TRUE(facade.chartsWorkspaceFormUpdateMetricChartFieldRange(service, chart, 0, 0));
    const QString lines = QString::fromLatin1(ByStatus);
    const auto bucket = [&](const QString &label, const QString &where) {
        // Takes the joins of ByStatus from "FROM" on and puts the range's label in front as a
        // constant column. Without a GROUP BY the statement gives a single row holding the sum of
        // the whole range.
        return sampleRows((QStringLiteral("SELECT '") + label + QStringLiteral("', SUM(l.quantity) ") +
                           lines.mid(lines.indexOf(QStringLiteral("FROM"))) + QStringLiteral("WHERE ") + where)
                              .toUtf8()
                              .constData());
    };
    const Rows first = bucket(QStringLiteral("<2023-06-01"), QStringLiteral("o.order_date < '2023-06-01'"));
    ASSERT_EQ(first.size(), 1);
    ASSERT_TRUE(waitUntil([&] { return !wells()->IsBusy() && chartRows().size() == 3; }))
        << chartRows().join("\n").toStdString();
    ASSERT_TRUE(settled());

    select(0, 0);
    filterWith("acFilterLessOrEqual", [&](TFilterValuePopupEditForm *form) {
        // The value lies inside the first range, so a filter on single days would sum only up to
        // 2023-03-01. The expected row holds everything before 2023-06-01: the range is kept
        // whole, and the later ranges begin above the value.
        EXPECT_TRUE(form->ValueEditEvent(nullptr, QStringLiteral("2023-03-01"), fvtString, fvcList));
    });
    EXPECT_EQ(popups, 1);
    EXPECT_TRUE(rowsBecome(first));
    ASSERT_TRUE(settled());

    // Without the range the same filter keeps the days up to its value.
    select(0, 0);
    wells()->FieldMenu()->Action(QStringLiteral("acRemoveRange"))->trigger();
    // The filter outlives the range. There is one row per order date again, and the day equal to
    // the value is included.
    EXPECT_TRUE(rowsBecome(sampleRows("SELECT o.order_date, SUM(l.quantity) FROM order_lines l JOIN products p ON "
                                      "p.product_id = l.product_id JOIN orders o ON o.order_id = l.order_id WHERE "
                                      "o.order_date <= '2023-03-01' GROUP BY o.order_date ORDER BY o.order_date")));
}

} // namespace
