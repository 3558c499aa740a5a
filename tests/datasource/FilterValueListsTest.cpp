// What the designer's filter editor is fed besides its rows: the sample
// values of a field (the distinct values of the data source's real rows,
// with a field name that can never become SQL), the relative-date lists of
// the core library, and the texts of the status bar's record panels.
#include "PreviewTestFixture.h"

#include "DataSourceStatusBar.h"
#include "FilterNestedList.h"
#include "StringListTarget.h"

#include <QDateTime>
#include <QLabel>
#include <QStatusBar>
#include <QTimer>

using namespace previewtest;
using namespace libkorInterface;

namespace {

// Computes the expected countries independently of the code under test. The inner join leaves out
// orders with no matching customer, and ORDER BY 1 matters because the tests compare whole lists,
// order included.
const std::string SalesOrdersCountries = "SELECT DISTINCT o.ship_country FROM orders o "
                                         "JOIN customers c ON c.customer_id = o.customer_id "
                                         "WHERE o.ship_country IS NOT NULL ORDER BY 1";

// Takes the first cell of each row and keeps the row order, duplicates included. No rows give an
// empty list; a row without cells makes at(0) throw.
QStringList firstColumn(const Rows &rows)
{
    QStringList values;
    for (const std::vector<QString> &row : rows)
        values.append(row.at(0));
    return values;
}

} // namespace

// Adds nothing of its own: it gives these tests their suite name, and what they share comes from
// the base fixture and the previewtest helpers.
class FilterValueListsTest : public DesignerPreviewTest {};

TEST_F(FilterValueListsTest, SampleValuesOfATextFieldAreItsDistinctValuesInTheRows)
{
    const QStringList expected = firstColumn(handRows(SalesOrdersCountries));
    // With one value or none, the comparisons below would say nothing about order or distinctness.
    ASSERT_GT(expected.size(), 1);
    void *dataSource = dataSourceNamed(QStringLiteral("Sales Orders"));
    ASSERT_NE(dataSource, nullptr);

    // The list starts filled, so equality below also shows that the call replaces the old content
    // instead of appending to it.
    QStringList values{QStringLiteral("left over")};
    facade.obtainFilterSampleValueList(service, dataSource, QStringLiteral("orders.ship_country"), values);
    EXPECT_EQ(values, expected);

    // The filter editor asks the designer, which adds the identifiers of
    // the workspace's parameters after the values, sorted.
    TChartsDataSourceDesignForm *form = openDesigner(QStringLiteral("Sales Orders"));
    // The event hands back a list that the caller has to delete, hence the unique_ptr.
    std::unique_ptr<QStringList> asked(
        form->Criteria()->FilterFrame()->ObtainSampleValueListEvent(QStringLiteral("orders.ship_country")));
    ASSERT_NE(asked, nullptr);
    // Strictly greater, so at least one parameter follows the values; otherwise the checks on the
    // tail would pass on an empty list.
    ASSERT_GT(asked->size(), expected.size());
    EXPECT_EQ(asked->mid(0, expected.size()), expected);
    // The split relies on the values coming first: with 3 countries, positions 0 to 2 are compared
    // with them and everything from position 3 on must be a parameter.
    const QStringList parameters = asked->mid(expected.size());
    QStringList sorted = parameters;
    sorted.sort();
    EXPECT_EQ(parameters, sorted);
    for (const QString &identifier : parameters)
        EXPECT_TRUE(facade.chartsWorkspaceFormIsParameterIdentifier(service, identifier)) << identifier.toStdString();
}

TEST_F(FilterValueListsTest, ACustomFieldWorkingCopyAsksTheRowsOfItsDataSource)
{
    void *dataSource = dataSourceNamed(QStringLiteral("Sales Orders"));
    ASSERT_NE(dataSource, nullptr);
    // The working copy's own handle is passed below where the other tests pass the data source, so
    // the lookup has to get from the copy to the same rows.
    void *copy = facade.chartsWorkspaceFormAddCustomConcatField(service, dataSource, QString(), nullptr);
    ASSERT_NE(copy, nullptr);
    QStringList values;
    facade.obtainFilterSampleValueList(service, copy, QStringLiteral("orders.ship_country"), values);
    EXPECT_EQ(values, firstColumn(handRows(SalesOrdersCountries)));
    facade.chartsWorkspaceFormCancelUpdateCustomField(service, dataSource, copy);
    // A copy that was given up is no object to ask any more.
    facade.obtainFilterSampleValueList(service, copy, QStringLiteral("orders.ship_country"), values);
    // The list still held the countries from the call before the cancel, so finding it empty shows
    // that a refused call clears it too.
    EXPECT_TRUE(values.isEmpty());
}

TEST_F(FilterValueListsTest, AFieldNameNeverBecomesSqlAndUnknownObjectsGiveNothing)
{
    void *dataSource = dataSourceNamed(QStringLiteral("Sales Orders"));
    ASSERT_NE(dataSource, nullptr);
    // Its address is a valid, non-null pointer that belongs to no data source. The number in it
    // plays no part.
    int stranger = 0;
    // Each case must end with an empty list. In the second one, wrapping the name in double quotes
    // as it stands would give "x", "customers.company_name", which is two columns instead of one
    // name.
    const struct {
        const char *what;
        void *object;
        QString fieldName;
    } cases[] = {
        // Pasted between quotes as it stands, each of these would read
        // another column or a value of its own.
        {"closing quote and a subquery", dataSource,
         QStringLiteral("orders.ship_country\" FROM (SELECT 'injected' AS \"orders.ship_country\") --")},
        {"closing quote and a second column", dataSource, QStringLiteral("x\", \"customers.company_name")},
        {"a bracket quote", dataSource, QStringLiteral("orders.ship_country] FROM orders --")},
        {"a field the rows do not have", dataSource, QStringLiteral("orders.no_such_column")},
        {"no field name", dataSource, QString()},
        {"no object", nullptr, QStringLiteral("orders.ship_country")},
        {"a handle that is no data source", &stranger, QStringLiteral("orders.ship_country")},
    };
    for (const auto &c : cases) {
        // Refilled for each case, so an empty result means this call cleared the list, not that an
        // earlier one had.
        QStringList values{QStringLiteral("left over")};
        facade.obtainFilterSampleValueList(service, c.object, c.fieldName, values);
        EXPECT_TRUE(values.isEmpty()) << c.what << ": " << values.join(QLatin1Char('|')).toStdString();
    }
    // The data source's rows are as they were.
    QStringList values;
    facade.obtainFilterSampleValueList(service, dataSource, QStringLiteral("orders.ship_country"), values);
    EXPECT_EQ(values, firstColumn(handRows(SalesOrdersCountries)));
}

TEST_F(FilterValueListsTest, TheFilterEditorGetsTheRelativeDateListsOfTheCoreLibrary)
{
    TChartsDataSourceDesignForm *form = openDesigner(QStringLiteral("Sales Orders"));
    TFilterNestedList *list = form->Criteria()->FilterFrame()->FilterNestedList();
    // Both lists are emptied first, so the wait below can only end once the refresh has filled
    // them again.
    list->DynamicDateTimeList() = TFilterStringList();
    list->FeaturedDynamicDateTimeList() = TFilterStringList();
    form->Criteria()->RefreshFilterConstantList();
    ASSERT_TRUE(waitUntil([&] {
        return list->DynamicDateTimeList().Count() > 0 && list->FeaturedDynamicDateTimeList().Count() > 0;
    }));

    // Every ready-made range reads as the relative date it stands for, so a
    // condition set from the menu shows the text of its menu item.
    const TFilterStringList &featured = list->FeaturedDynamicDateTimeList();
    // Has to be an assertion: the loop and the lookups by enum value below index into the list and
    // need it complete.
    ASSERT_EQ(featured.Count(), int(TCMFilterFeaturedDynamicDateTimeCount));
    for (int i = 0; i < featured.Count(); ++i) {
        // The number stored with each entry equals its position, which is why an enum value can
        // serve directly as an index further down.
        EXPECT_EQ(featured.Objects.at(i), i) << i;
        // The customize entry is checked for its number only; it is left out of the comparison
        // with a converted date.
        if (i == int(FeaturedDynamicDateTimeCustomize))
            continue;
        TCMFilterDynamicDateTime kind{};
        TCMFilterDynamicDateTimeUnit unit{};
        QString amount;
        // Fills kind, amount and unit by reference. The display text built from the three must
        // then match the name in the list.
        facade.convertFeaturedDynamicDateTime(TCMFilterFeaturedDynamicDateTime(i), kind, amount, unit);
        EXPECT_EQ(featured.Names.at(i), facade.obtainFilterDynamicDateTimeDisplay(kind, amount, unit)) << i;
    }
    // The loop compares two results of the library with each other, so both could be wrong in the
    // same way; a literal text pins one of them down.
    EXPECT_EQ(featured.Names.at(int(FeaturedDynamicDateTimePast5Days)), QStringLiteral("Past 5 Days"));

    const TFilterStringList &kinds = list->DynamicDateTimeList();
    ASSERT_EQ(kinds.Count(), int(TCMFilterDynamicDateTimeCount));
    EXPECT_EQ(kinds.Names.at(int(DynamicDateTimeToday)), QStringLiteral("Today"));
    EXPECT_EQ(kinds.Objects.at(int(DynamicDateTimeComing)), qint64(DynamicDateTimeComing));

    StringObjectList units;
    // The units are asked from the facade directly, not read from the nested list like the two
    // lists above.
    ASSERT_TRUE(facade.obtainMiscList(nullptr, TCMMiscInfo(19), nullptr, true, true, &units));
    ASSERT_EQ(units.Count(), int(TCMFilterDynamicDateTimeUnitCount));
    EXPECT_EQ(units.Strings(int(DynamicDateTimeUnitWeek)), QStringLiteral("Week"));
}

// A condition shows the text of its criterion, so the editor gets a text
// for every criterion a stored filter may hold.
TEST_F(FilterValueListsTest, TheFilterEditorGetsATextForEveryCriterion)
{
    TChartsDataSourceDesignForm *form = openDesigner(QStringLiteral("Sales Orders"));
    TFilterNestedList *list = form->Criteria()->FilterFrame()->FilterNestedList();
    form->Criteria()->RefreshFilterConstantList();
    // The list is not emptied beforehand, so texts loaded while the designer opened satisfy this
    // wait as well.
    ASSERT_TRUE(waitUntil([&] { return list->FilterCriteriaList().Count() > 0; }));
    const TFilterStringList &criteria = list->FilterCriteriaList();
    const std::pair<qint64, const char *> named[] = {
        {FilterCriteriaEqual, "Equals"},           {FilterCriteriaGreaterThan, "Greater Than"},
        {FilterCriteriaContains, "Contains"},      {FilterCriteriaBetween, "Is Between"},
        {FilterCriteriaInList, "Is In List"},      {FilterCriteriaNotInList, "Is Not In List"},
        {FilterCriteriaIsNull, "Is Null"},         {FilterCriteriaDynamicDateTime, "Is Within"},
    };
    for (const auto &[criterion, text] : named) {
        // Looked up by stored number, since nothing here requires a criterion's position to equal
        // its value. A missing one gives -1, and the assertion stops the test before that is used
        // as an index.
        const int at = criteria.Objects.indexOf(criterion);
        ASSERT_GE(at, 0) << text;
        EXPECT_EQ(criteria.Names.at(at), QString::fromLatin1(text));
    }
    // Checks presence only, not the text. The range includes both ends and depends on the enum
    // order: if the first value were greater than the last, the loop would check nothing.
    for (qint64 criterion = FilterCriteriaDynamicDateTime; criterion <= FilterCriteriaTypeIsNot; ++criterion)
        EXPECT_TRUE(criteria.Objects.contains(criterion)) << criterion;
}

// A plain TEST without the fixture: the text functions are static, so neither a data source nor a
// status bar object is needed.
TEST(DataSourceStatusBarText, RecordPanelsReadAsTheirStates)
{
    using P = TDataSourceStatusBar::TRecordPosition;
    // Members not named in a case keep their defaults. The last case is sampled and paged at once,
    // and its text mentions no page. The two trailing spaces are part of the expected text.
    const struct {
        P position;
        const char *text;
    } positions[] = {
        {P{.hasRecords = false}, "No record  "},
        {P{.hasRecords = false, .isDocuments = true}, "No document  "},
        {P{.hasRecords = true, .recordNumber = 3, .recordCount = 40}, "Record 3 of 40  "},
        {P{.hasRecords = true, .paged = true, .recordNumber = 3, .recordCount = 40, .page = 2},
         "Record 3 of 40 in page 2  "},
        {P{.hasRecords = true, .sampled = true, .paged = true, .recordNumber = 1, .recordCount = 9},
         "Sampled Record 1 of 9  "},
    };
    for (const auto &c : positions)
        EXPECT_EQ(TDataSourceStatusBar::RecordPositionText(c.position).toStdString(), c.text);

    // The first argument chooses between the running count of a fetch and the total. A total of -1
    // means that no count is known yet, which differs from a total of 0.
    EXPECT_EQ(TDataSourceStatusBar::RecordCountText(true, 1200).toStdString(), "1200 records fetched  ");
    EXPECT_EQ(TDataSourceStatusBar::RecordCountText(false, 830).toStdString(), "Total Records: 830");
    EXPECT_EQ(TDataSourceStatusBar::RecordCountText(false, -1).toStdString(), "Total Records: not counted yet");
    EXPECT_EQ(TDataSourceStatusBar::RefreshTimeText(0).toStdString(), "Data Refresh Time: --");
    EXPECT_EQ(TDataSourceStatusBar::RefreshTimeText(-5).toStdString(), "Data Refresh Time: --");
    const qint64 at = 1700000000;
    // The expected text is converted to local time here as well, because a fixed literal would
    // hold in one time zone only.
    EXPECT_EQ(TDataSourceStatusBar::RefreshTimeText(at),
              QStringLiteral("Data Refresh Time: ") +
                  QDateTime::fromSecsSinceEpoch(at, Qt::UTC).toLocalTime().toString(
                      QStringLiteral("yyyy-MM-dd HH:mm:ss")));
}

TEST_F(FilterValueListsTest, RecordCountFollowsTheFetchAndShowsTheTotalAfterIt)
{
    TChartsDataSourceDesignForm *form = openDesigner(QStringLiteral("Sales Orders"));
    TDataSourceStatusBar *bar = form->StatusBarPanels();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->ProgressTimer()->interval(), 50);
    // The rows of the whole result, not of the page the preview shows.
    ASSERT_GT(facade.obtainNumberOfRows(form->Preview()->Dataset()), 0);
    // Counts over the same join as the country query, so orders without a customer are not counted
    // here either.
    const Rows counted = handRows("SELECT count(*) FROM orders o JOIN customers c ON c.customer_id = o.customer_id");
    ASSERT_EQ(counted.size(), 1u);
    const QString total = QStringLiteral("Total Records: ") + counted[0].at(0);
    // Waits for both conditions, as the end of the progress alone does not prove that the total is
    // already in the panel. On a timeout the panel's actual text is printed.
    ASSERT_TRUE(waitUntil([&] { return !bar->IsProgressRunning() && bar->Panel(2)->text() == total; }))
        << bar->Panel(2)->text().toStdString();
    EXPECT_TRUE(bar->Panel(3)->text().startsWith(QStringLiteral("Data Refresh Time: ")));
    EXPECT_GE(bar->Panel(2)->width(), bar->Panel(2)->fontMetrics().horizontalAdvance(total)) << "the count is not cut";

    // A refresh runs the timer, which counts and clears the refresh time.
    form->Preview()->SetRefreshing(true);
    EXPECT_TRUE(bar->IsProgressRunning());
    // Only the ending is compared, because the number in front depends on how far the count has
    // got.
    EXPECT_TRUE(bar->Panel(2)->text().endsWith(QStringLiteral(" records fetched  ")));
    EXPECT_TRUE(bar->Panel(3)->text().isEmpty());
    form->Preview()->SetRefreshing(false);
    EXPECT_FALSE(bar->IsProgressRunning());
    // The earlier total has to be back as soon as refreshing ends, without another wait.
    EXPECT_EQ(bar->Panel(2)->text(), total);
    EXPECT_FALSE(bar->Panel(3)->text().isEmpty());
}

// "Show Parameters Only" in the value popup: off, every suggestion stays;
// on, only the workspace's parameter identifiers do.
TEST_F(FilterValueListsTest, ShowParametersOnlyKeepsTheParameterSuggestions)
{
    TChartsDataSourceDesignForm *form = openDesigner(QStringLiteral("Sales Orders"));
    TFilterNestedList *list = form->Criteria()->FilterFrame()->FilterNestedList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->ValuePickerCustomValueFilterName, QStringLiteral("Show Parameters Only"));
    EXPECT_FALSE(list->ValuePickerCustomValueFilterDefaultChecked);
    ASSERT_TRUE(list->ValuePickerCustomValueFilterEvent);
    std::unique_ptr<QStringList> samples(
        form->Criteria()->FilterFrame()->ObtainSampleValueListEvent(QStringLiteral("orders.ship_country")));
    ASSERT_NE(samples, nullptr);
    const QStringList values = firstColumn(handRows(SalesOrdersCountries));
    // The suggestions after the country values are the parameters, the same order the first test
    // checks.
    const QStringList parameters = samples->mid(values.size());
    // Without at least one parameter, the second loop would pass without testing anything.
    ASSERT_FALSE(parameters.isEmpty());
    // The first argument is the state of the check box. A country is kept with false and dropped
    // with true, while a parameter is kept with both.
    for (const QString &value : values) {
        EXPECT_TRUE(list->ValuePickerCustomValueFilterEvent(false, value)) << value.toStdString();
        EXPECT_FALSE(list->ValuePickerCustomValueFilterEvent(true, value)) << value.toStdString();
    }
    for (const QString &parameter : parameters) {
        EXPECT_TRUE(list->ValuePickerCustomValueFilterEvent(false, parameter)) << parameter.toStdString();
        EXPECT_TRUE(list->ValuePickerCustomValueFilterEvent(true, parameter)) << parameter.toStdString();
    }
}

// The warning icon of the refresh-time panel shows exactly while the data
// source has a refresh error and the error bar is hidden, with the error as
// its hint, and follows the bar as it comes and goes.
TEST_F(FilterValueListsTest, WarningIconShowsARefreshErrorOnlyWhileTheErrorBarIsHidden)
{
    constexpr qint32 RefreshErrorMsg = 12;
    TChartsDataSourceDesignForm *form = openDesigner(QStringLiteral("Sales Orders"));
    TDataSourceStatusBar *bar = form->StatusBarPanels();
    ASSERT_NE(bar, nullptr);
    QLabel *icon = bar->WarningIcon();
    ASSERT_NE(icon, nullptr);
    // Writes the error into the data source the form is showing. The bracket is opened for writing
    // before the property is set and closes when the lambda returns, before the panel is updated.
    const auto setError = [&](const QString &text) {
        TCMObject dataSource;
        dataSource.FCCHandle = form->DataSourceHandle();
        TCMAccessBracket bracket(dataSource, TCMAccessBracket::ReadWrite);
        dataSource.SetStringProp(RefreshErrorMsg, text);
    };
    const QString failure = QStringLiteral("The condition on \"orders.order_id\" needs a number.");
    // All four combinations of error and bar; the icon is expected in only one of them, an error
    // with the bar hidden.
    const struct {
        const char *what;
        QString error;
        bool barShown;
        bool iconShown;
    } cases[] = {
        {"no error, no bar", QString(), false, false},
        {"no error, bar", QString(), true, false},
        {"error, no bar", failure, false, true},
        {"error and bar", failure, true, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        setError(c.error);
        // A non-empty first text shows the error bar and an empty one hides it.
        form->UpdateNotificationBarError(c.barShown ? QStringLiteral("Shown.") : QString(), QString(), QString(),
                                         nullptr);
        // Called after both the error and the bar are set, so each case is judged by its own state
        // and not by what the previous one left.
        bar->UpdateRefreshTimePanel();
        // isHidden() is used because isVisible() would also be false whenever a parent widget is
        // not on screen.
        EXPECT_EQ(!icon->isHidden(), c.iconShown);
        EXPECT_EQ(icon->toolTip(), c.iconShown ? failure : QString());
        EXPECT_TRUE(bar->Panel(3)->text().startsWith(QStringLiteral("Data Refresh Time: ")));
    }
    // The bar's own coming and going moves the icon at once.
    setError(failure);
    form->UpdateNotificationBarError(QString(), QString(), QString(), nullptr);
    bar->UpdateRefreshTimePanel();
    // The icon has to be showing here, or finding it hidden after the next call would prove
    // nothing.
    ASSERT_FALSE(icon->isHidden());
    form->UpdateNotificationBarError(QStringLiteral("Shown."), QString(), QString(), nullptr);
    // UpdateRefreshTimePanel is deliberately not called from here on: showing the bar must hide
    // the icon by itself, and dismissing it must bring the icon back.
    EXPECT_TRUE(icon->isHidden());
    // The action carries no callback, so the return of the icon depends on the click closing the
    // bar.
    const TChartsDataSourceDesignForm::TNotificationBarActionList dismiss = {{"Dismiss", nullptr}};
    form->UpdateNotificationBarError(QStringLiteral("Shown."), QString(), QString(), &dismiss);
    form->NotificationBarErrorButtonClick(QStringLiteral("Dismiss"));
    EXPECT_FALSE(icon->isHidden());
}
