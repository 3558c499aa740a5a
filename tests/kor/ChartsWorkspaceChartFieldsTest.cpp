// The fields in a chart's wells: drops, moves, limits, renames, the
// aggregations and value operations a well offers, ranges with their
// minimum, maximum and distinct count taken from the real rows, stop values
// that survive a file under a decimal-comma locale, and the time structure.
#include "ChartsWorkspaceTestSupport.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <clocale>
#include <cstdio>
#include <cstdlib>

using namespace chartstest;

namespace {

constexpr const char *ChartFieldsLinesSql = "SELECT l.unit_price, l.quantity, o.order_date, o.ship_country "
                                 "FROM order_lines l JOIN orders o ON o.order_id = l.order_id";
// Property numbers for the accessor reads and writes below: the first line belongs to the chart,
// the second to a field in a well, the third to a field's range.
constexpr qint32 ChartFieldMinValue = 13, ChartFieldMaxValue = 14;
constexpr qint32 FieldAggregateType = 5, FieldRangeInfo = 10;
constexpr qint32 RangeIsCustom = 0, RangeBinSize = 1, RangeStopValues = 2;

// The fields in the wells of every chart of a workspace file, in order.
QList<QJsonObject> wellFieldsOf(const QByteArray &file)
{
    QList<QJsonObject> fields;
    // A std::function rather than a plain lambda, because the walk calls itself for nested arrays
    // and objects.
    std::function<void(const QJsonValue &)> walk = [&](const QJsonValue &value) {
        if (value.isArray()) {
            for (const QJsonValue &item : value.toArray())
                walk(item);
        } else if (value.isObject()) {
            const QJsonObject object = value.toObject();
            if (object.contains(QLatin1String("wells"))) {
                for (const QJsonValue &well : object.value(QLatin1String("wells")).toArray()) {
                    for (const QJsonValue &field : well.toObject().value(QLatin1String("fields")).toArray())
                        fields << field.toObject();
                }
                // The walk stops at an object with wells. Fields kept elsewhere in the same chart,
                // such as under "setAside", are therefore not counted as well fields.
                return;
            }
            for (const QJsonValue &member : object)
                walk(member);
        }
    };
    // Text that does not parse gives an empty object and so an empty list, which the callers catch
    // by asserting the number of fields.
    walk(QJsonDocument::fromJson(file).object());
    return fields;
}

// The file with aside, a JSON text written as it is, as the "setAside" of
// its first chart.
QByteArray withSetAside(const QByteArray &file, const QByteArray &aside)
{
    // The aside text cannot pass through QJsonDocument: huge numbers would be changed and very
    // deep nesting refused. A placeholder string goes through the document instead and is swapped
    // for the raw text at the end.
    constexpr char placeholder[] = "set aside here";
    std::function<QJsonValue(const QJsonValue &, bool &)> walk = [&](const QJsonValue &value, bool &done) {
        // Once the first chart has its placeholder, everything after it is returned unchanged, so
        // a file with several charts gets one aside.
        if (done)
            return value;
        if (value.isArray()) {
            QJsonArray items = value.toArray();
            // Qt's JSON values are copies, so a change made deeper down has to be written back at
            // every level on the way up.
            for (qsizetype i = 0; i < items.size(); ++i)
                items[i] = walk(items[i], done);
            return QJsonValue(items);
        }
        if (!value.isObject())
            return value;
        QJsonObject object = value.toObject();
        if (object.contains(QLatin1String("wells"))) {
            // Inserting replaces a "setAside" that the chart already has, so the key does not
            // appear twice.
            object.insert(QLatin1String("setAside"), QLatin1String(placeholder));
            done = true;
            return QJsonValue(object);
        }
        for (auto member = object.begin(); member != object.end(); ++member)
            *member = walk(*member, done);
        return QJsonValue(object);
    };
    bool done = false;
    const QJsonValue root = walk(QJsonDocument::fromJson(file).object(), done);
    QByteArray text = QJsonDocument(root.toObject()).toJson(QJsonDocument::Compact);
    // The placeholder holds just letters and spaces, so it is written without escapes and can be
    // found with its quotes. The quotes are replaced too, which lets the aside be a number, an
    // array or null and not just a text.
    text.replace(QByteArray("\"") + placeholder + '"', aside);
    return text;
}

} // namespace

// Gives each test a service with one data source over the order lines and one empty chart. Tests
// that need a file replace these members, and the helpers then work on the replacements because
// they read the members at each call.
class ChartFieldsTest : public ChartsWorkspaceTest {
protected:
    void SetUp() override
    {
        // The base class comes first, since the observer and the service below are built on what
        // it sets up.
        ChartsWorkspaceTest::SetUp();
        kor::notificationCenterAddObserver(center, this, this, "On", "ChartsChartFieldMiscInfoUpdated", nullptr,
                                           nullptr);
        service = newService();
        dataSource = queryDataSource(service, QStringLiteral("Lines"), QString::fromLatin1(ChartFieldsLinesSql));
        void *diagram = nullptr;
        // A fatal failure here keeps GoogleTest from running the test body, so the tests can rely
        // on the chart.
        ASSERT_TRUE(facade.chartsWorkspaceFormAddChart(service, QStringLiteral("Chart"), dataSource, chart, diagram));
    }
    void *field(const QString &fullName)
    {
        // A name that is not found is reported with its text, and null is still returned. The
        // failure is not fatal, so the calling test goes on to its own check.
        void *found = dataSourceField(service, dataSource, fullName);
        if (!found)
            ADD_FAILURE() << fullName.toStdString();
        return found;
    }
    // Reads a well back through the facade as full display names in well order, so one comparison
    // covers the number of fields, their identity and their order.
    QStringList well(qint32 metric)
    {
        QStringList names;
        for (qint32 f = 0; f < facade.chartsWorkspaceFormObtainMetricChartFieldsSize(service, chart, metric); ++f)
            names << facade.chartsWorkspaceFormObtainMetricChartFieldFullDisplayName(
                service, chart, facade.chartsWorkspaceFormObtainMetricChartField(service, chart, metric, f));
        return names;
    }
    std::string readText(void *object, qint32 property)
    {
        void *accessor = facade.beginReadAccess(object);
        char *text = nullptr;
        kor::objectReadString(accessor, property, -1, &text);
        facade.endAccess(accessor);
        // The text is copied before it is freed, and a property without a text reads as an empty
        // string.
        std::string value = text ? text : "";
        kor::stringFree(text);
        return value;
    }
    std::size_t miscInfoPosts()
    {
        std::size_t count = 0;
        for (const Posted &post : posts())
            count += post.name == "ChartsChartFieldMiscInfoUpdated" && post.subject == chart;
        return count;
    }
    // A chart "Prices" over the lines in a new workspace file at path, in
    // place of the fixture's unsaved one.
    void startChartInFile(const QString &path)
    {
        // The file gets a valid head before it is opened. The assertions below leave just this
        // helper when they fail, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop as well.
        writeFile(path, R"({"format": "Zelmora BI workspace", "formatVersion": 1})");
        service = newService();
        ASSERT_TRUE(openFile(service, path));
        dataSource = queryDataSource(service, QStringLiteral("Lines"), QString::fromLatin1(ChartFieldsLinesSql));
        void *diagram = nullptr;
        ASSERT_TRUE(facade.chartsWorkspaceFormAddChart(service, QStringLiteral("Prices"), dataSource, chart, diagram));
    }
    // Writes stops into a new range edit of the field and commits it.
    bool commitRange(void *in, qint32 metric, qint32 index, const std::vector<std::string> &stops)
    {
        // No edit means nothing to write to, and the caller sees false just as for a refused
        // commit.
        void *range = facade.chartsWorkspaceFormEditMetricChartFieldRange(service, in, metric, index);
        if (!range)
            return false;
        writeBool(range, RangeIsCustom, true);
        void *accessor = facade.beginReadWriteAccess(range);
        // Index -1 adds the stop at the end of the list, so the stops are kept in the order given.
        for (const std::string &stop : stops)
            kor::objectWriteString(accessor, RangeStopValues, stop.c_str(), -1);
        // The accessor is closed before the commit, so that the update sees finished writes.
        facade.endAccess(accessor);
        return facade.chartsWorkspaceFormUpdateMetricChartFieldRange(service, in, metric, index);
    }

    void *service = nullptr;
    void *dataSource = nullptr;
    void *chart = nullptr;
};

TEST_F(ChartFieldsTest, DropsMovesAndSwapsKeepEachWellWithinItsLimit)
{
    // A pie: one category, one value.
    ASSERT_TRUE(facade.chartsWorkspaceFormUpdateChartType(service, chart, 11));
    // The last argument of the calls below is the place within the well. With a limit of 1, a
    // second insert into well 0 is refused, while a replace at place 0 still works because the
    // number of fields stays the same.
    ASSERT_EQ(facade.chartsWorkspaceFormObtainMetricChartFieldsLimit(service, chart, 0), 1);
    EXPECT_TRUE(facade.chartsWorkspaceFormCopyAndInsertMetricChartField(service, chart, field("Q.ship_country"), 0, 0));
    EXPECT_FALSE(facade.chartsWorkspaceFormCopyAndInsertMetricChartField(service, chart, field("Q.order_date"), 0, 0));
    EXPECT_TRUE(facade.chartsWorkspaceFormCopyAndReplaceMetricChartField(service, chart, field("Q.order_date"), 0, 0));
    // A replace needs a field to replace, and the value well is still empty.
    EXPECT_FALSE(facade.chartsWorkspaceFormCopyAndReplaceMetricChartField(service, chart, field("Q.quantity"), 1, 0));
    EXPECT_TRUE(facade.chartsWorkspaceFormCopyAndInsertMetricChartField(service, chart, field("Q.quantity"), 1, 0));
    EXPECT_EQ(well(0), QStringList{"Q.order_date"});
    EXPECT_EQ(well(1), QStringList{"Q.quantity"});
    // A field of another data source, or none, is refused.
    EXPECT_FALSE(facade.chartsWorkspaceFormCopyAndInsertMetricChartField(service, chart, chartsOf(service), 1, 0));

    // Swapping puts each field under the other well's rules.
    ASSERT_TRUE(facade.chartsWorkspaceFormSwapMetricChartField(service, chart, 0, 0, 1, 0));
    EXPECT_EQ(well(0), QStringList{"Q.quantity"});
    // The quantity now groups and has no aggregate. The date has moved among the values, where it
    // is counted.
    EXPECT_EQ(readInt(facade.chartsWorkspaceFormObtainMetricChartField(service, chart, 0, 0), FieldAggregateType),
              qint32(ChartsAggregateTypeNone));
    EXPECT_EQ(readInt(facade.chartsWorkspaceFormObtainMetricChartField(service, chart, 1, 0), FieldAggregateType),
              qint32(ChartsAggregateTypeCount));
    // Both wells hold one field, so a move would put two in well 1. The swap above was possible
    // because it leaves both counts alone.
    EXPECT_FALSE(facade.chartsWorkspaceFormMoveMetricChartField(service, chart, 0, 0, 1, 0)); // full

    // A bar: the value well takes several, in the order dropped.
    ASSERT_TRUE(facade.chartsWorkspaceFormUpdateChartType(service, chart, 0));
    // Inserted at place 0, the price goes in front of the date that is already there.
    ASSERT_TRUE(facade.chartsWorkspaceFormCopyAndInsertMetricChartField(service, chart, field("Q.unit_price"), 1, 0));
    EXPECT_EQ(well(1), (QStringList{"Q.unit_price", "Q.order_date"}));
    // The target place 5 is past the end of a well with two fields. The move is accepted and the
    // field goes last.
    ASSERT_TRUE(facade.chartsWorkspaceFormMoveMetricChartField(service, chart, 1, 0, 1, 5));
    EXPECT_EQ(well(1), (QStringList{"Q.order_date", "Q.unit_price"}));
    // A move between wells takes the field out of its old well, so well 0 is empty afterwards.
    ASSERT_TRUE(facade.chartsWorkspaceFormMoveMetricChartField(service, chart, 0, 0, 2, 0));
    EXPECT_EQ(well(0), QStringList{});
    EXPECT_EQ(well(2), QStringList{"Q.quantity"});

    // The fields are named by object, not by place, so deleting one does not shift the meaning of
    // the other. One call covers two wells.
    const QList<void *> selected{facade.chartsWorkspaceFormObtainMetricChartField(service, chart, 1, 0),
                                 facade.chartsWorkspaceFormObtainMetricChartField(service, chart, 2, 0)};
    ASSERT_TRUE(facade.chartsWorkspaceFormDeleteMetricChartFields(service, chart, &selected));
    EXPECT_EQ(well(1), QStringList{"Q.unit_price"});
    EXPECT_EQ(well(2), QStringList{});
    EXPECT_TRUE(facade.chartsWorkspaceFormClearMetricChartFields(service, chart, 1));
    EXPECT_EQ(well(1), QStringList{});
    // The well has just been cleared, so there is no field at place 0 to delete.
    EXPECT_FALSE(facade.chartsWorkspaceFormDeleteMetricChartField(service, chart, 1, 0));
}

TEST_F(ChartFieldsTest, RenameRefusesEmptyAndTakenNames)
{
    ASSERT_TRUE(facade.chartsWorkspaceFormCopyAndInsertMetricChartField(service, chart, field("Q.unit_price"), 1, 0));
    ASSERT_TRUE(facade.chartsWorkspaceFormCopyAndInsertMetricChartField(service, chart, field("Q.quantity"), 1, 1));
    // Both refused names are tried on the second field before the accepted one. The taken name is
    // the first field's plain column name, without the "Q." of its full display name.
    EXPECT_FALSE(facade.chartsWorkspaceFormRenameMetricChartField(service, chart, 1, 1, QString()));
    EXPECT_FALSE(facade.chartsWorkspaceFormRenameMetricChartField(service, chart, 1, 1, QStringLiteral("unit_price")));
    EXPECT_TRUE(facade.chartsWorkspaceFormRenameMetricChartField(service, chart, 1, 1, QStringLiteral("Pieces")));
    // The name of the field object changes with the rename, while the full display name checked
    // below still leads to the column.
    void *renamed = facade.chartsWorkspaceFormObtainMetricChartField(service, chart, 1, 1);
    EXPECT_EQ(objectName(renamed), "Pieces");
    // The field still reads its column.
    EXPECT_EQ(facade.chartsWorkspaceFormObtainMetricChartFieldFullDisplayName(service, chart, renamed),
              QStringLiteral("Q.quantity"));
}

TEST_F(ChartFieldsTest, WellsOfferAggregationsValueOperationsAndRangesByFieldType)
{
    // One field of each type, in different roles: a date that groups in well 0, a number that is
    // measured in well 1 and a text that groups in well 2. The expectations below depend on both
    // type and well.
    ASSERT_TRUE(facade.chartsWorkspaceFormCopyAndInsertMetricChartField(service, chart, field("Q.order_date"), 0, 0));
    ASSERT_TRUE(facade.chartsWorkspaceFormCopyAndInsertMetricChartField(service, chart, field("Q.unit_price"), 1, 0));
    ASSERT_TRUE(facade.chartsWorkspaceFormCopyAndInsertMetricChartField(service, chart, field("Q.ship_country"), 2, 0));

    const QList<TCMChartsAggregateType> dateGroup =
        facade.chartsWorkspaceFormObtainAvailableAggregateTypes(service, chart, 0, 0);
    // The order of the list counts as well: a grouping date is offered no aggregate first, a
    // measured number is offered the sum first.
    EXPECT_EQ(dateGroup.front(), ChartsAggregateTypeNone);
    EXPECT_TRUE(dateGroup.contains(ChartsAggregateTypeMonth));
    EXPECT_FALSE(dateGroup.contains(ChartsAggregateTypeSum));
    const QList<TCMChartsAggregateType> numberMeasure =
        facade.chartsWorkspaceFormObtainAvailableAggregateTypes(service, chart, 1, 0);
    EXPECT_EQ(numberMeasure.front(), ChartsAggregateTypeSum);
    // A text that groups the chart has nothing to choose: no aggregate is offered.
    EXPECT_TRUE(facade.chartsWorkspaceFormObtainAvailableAggregateTypes(service, chart, 2, 0).isEmpty());
    // Well 2 holds one field, so place 1 is empty. A place without a field gives an empty list
    // too.
    EXPECT_TRUE(facade.chartsWorkspaceFormObtainAvailableAggregateTypes(service, chart, 2, 1).isEmpty());

    EXPECT_TRUE(facade.chartsWorkspaceFormUpdateMetricChartFieldAggregateType(service, chart, 0, 0,
                                                                             ChartsAggregateTypeMonth));
    // A date that groups cannot be summed. The refused change must leave the month chosen just
    // before, which the next read confirms.
    EXPECT_FALSE(facade.chartsWorkspaceFormUpdateMetricChartFieldAggregateType(service, chart, 0, 0,
                                                                              ChartsAggregateTypeSum));
    EXPECT_EQ(readInt(facade.chartsWorkspaceFormObtainMetricChartField(service, chart, 0, 0), FieldAggregateType),
              qint32(ChartsAggregateTypeMonth));

    // Value operations are for measured values: the grouping date has none, the number has four.
    EXPECT_TRUE(facade.chartsWorkspaceFormObtainAvailableValueOperations(service, chart, 0, 0).isEmpty());
    EXPECT_EQ(facade.chartsWorkspaceFormObtainAvailableValueOperations(service, chart, 1, 0).size(), 4);
    EXPECT_TRUE(facade.chartsWorkspaceFormUpdateMetricChartFieldValueOperation(service, chart, 1, 0,
                                                                              ChartsValueOperationCumulative));

    // Of the three, just the date that groups can be cut into ranges. The number is a measured
    // value here; in well 0 the same column does take a range, as the tests below show.
    EXPECT_TRUE(facade.chartsWorkspaceFormCheckMetricChartFieldSupportRange(service, chart, 0, 0));
    EXPECT_FALSE(facade.chartsWorkspaceFormCheckMetricChartFieldSupportRange(service, chart, 1, 0));
    EXPECT_FALSE(facade.chartsWorkspaceFormCheckMetricChartFieldSupportRange(service, chart, 2, 0));

    // Starts as true so that the check of the next call means something: the call must set it to
    // false even when it answers that the field has no such choice.
    bool acting = true;
    EXPECT_FALSE(facade.chartsWorkspaceFormCheckMetricChartFieldSupportActAsGroup(service, chart, 1, 0, acting));
    EXPECT_FALSE(acting);
    ASSERT_TRUE(facade.chartsWorkspaceFormUpdateChartType(service, chart, 20)); // table
    // The text must still be in well 2 after the change to a table, or the calls below would ask
    // about an empty place.
    ASSERT_EQ(facade.chartsWorkspaceFormObtainMetricChartFieldsSize(service, chart, 2), 1);
    // The return value says whether the field can act as a group, the last argument whether it
    // does so now. Here the choice exists but is not yet taken, and the update below turns it on.
    EXPECT_TRUE(facade.chartsWorkspaceFormCheckMetricChartFieldSupportActAsGroup(service, chart, 2, 0, acting));
    EXPECT_FALSE(acting);
    ASSERT_TRUE(facade.chartsWorkspaceFormUpdateMetricChartFieldActAsGroup(service, chart, 2, 0));
    EXPECT_TRUE(facade.chartsWorkspaceFormCheckMetricChartFieldSupportActAsGroup(service, chart, 2, 0, acting));
    EXPECT_TRUE(acting);
}

TEST_F(ChartFieldsTest, MinimumMaximumAndBinSizeComeFromTheRowsOfTheDataSource)
{
    ASSERT_TRUE(facade.chartsWorkspaceFormCopyAndInsertMetricChartField(service, chart, field("Q.unit_price"), 0, 0));
    ASSERT_TRUE(facade.chartsWorkspaceFormCopyAndInsertMetricChartField(service, chart, field("Q.order_date"), 2, 0));
    // The expected values are computed by hand from the same query as a subselect, so they follow
    // the sample rows. The prices are cast to text because the chart's properties are compared as
    // text.
    const Rows expected = handRows(std::string("SELECT CAST(MIN(unit_price) AS TEXT), CAST(MAX(unit_price) AS TEXT), "
                                               "MIN(order_date), MAX(order_date) FROM (") +
                                   ChartFieldsLinesSql + ")");
    ASSERT_EQ(expected.size(), 1u);

    const struct {
        qint32 metric;
        std::string minimum, maximum;
    } cases[] = {{0, expected[0][0], expected[0][1]}, {2, expected[0][2], expected[0][3]}};
    for (const auto &item : cases) {
        void *chartField = facade.chartsWorkspaceFormObtainMetricChartField(service, chart, item.metric, 0);
        // Earlier posts are dropped before each request. Otherwise the post of the previous case
        // could end the wait before the new values are there.
        forgetPosts();
        // The call merely starts the work, so the values are read after the post has arrived. They
        // are stored on the chart, not on the field, and the second case overwrites those of the
        // first.
        ASSERT_TRUE(facade.chartsWorkspaceFormChartUpdateRangeFieldMinMaxValues(service, dataSource, chartField));
        ASSERT_TRUE(waitForPost("ChartsChartFieldMiscInfoUpdated", chart));
        EXPECT_EQ(readText(chart, ChartFieldMinValue), item.minimum) << item.metric;
        EXPECT_EQ(readText(chart, ChartFieldMaxValue), item.maximum) << item.metric;
    }
    // Another data source's field, or a field of none, starts nothing.
    EXPECT_FALSE(facade.chartsWorkspaceFormChartUpdateRangeFieldMinMaxValues(service, dataSource, field("Q.quantity")));

    forgetPosts();
    // The distinct count is fetched and awaited before the bin size is asked for, because the
    // number of bins depends on it.
    ASSERT_TRUE(facade.chartsWorkspaceFormFetchChartFieldDistinctCount(service, chart, 0, 0));
    ASSERT_TRUE(waitForPost("ChartsChartFieldMiscInfoUpdated", chart));
    const double span = std::stod(expected[0][1]) - std::stod(expected[0][0]);
    const Rows distinct = handRows(std::string("SELECT COUNT(DISTINCT unit_price) FROM (") + ChartFieldsLinesSql + ")");
    // The bin size comes as a text. An empty or unreadable one turns into 0, which the next
    // assertion stops before the division.
    const double bin = facade.chartsWorkspaceFormCalculateBinSizeOfChartField(service, chart, 0, 0).toDouble();
    ASSERT_GT(bin, 0);
    // About log2(distinct) + 1 round bins over the span.
    const double bins = span / bin;
    EXPECT_GE(bins, 1.0);
    // The bound has one bin to spare over the formula, as a round bin size does not divide the
    // span exactly. With 16 distinct prices, log2 gives 4, the formula about 5 bins, and up to 6
    // pass.
    EXPECT_LE(bins, std::log2(std::stod(distinct[0][0])) + 2) << bin;
    // The field in well 2 is a date, which has no numeric bin size.
    EXPECT_TRUE(facade.chartsWorkspaceFormCalculateBinSizeOfChartField(service, chart, 2, 0).isEmpty());
}

TEST_F(ChartFieldsTest, RangeEditEndsOnceAndStopValuesSurviveAFileUnderADecimalCommaLocale)
{
    // A locale with a decimal comma, made for this test.
    QTemporaryDir locales;
    // The result is not checked here: if localedef is missing or fails, setlocale below finds no
    // such locale and the test is skipped.
    QProcess::execute(QStringLiteral("localedef"),
                      {QStringLiteral("-i"), QStringLiteral("de_DE"), QStringLiteral("-f"), QStringLiteral("UTF-8"),
                       locales.filePath(QStringLiteral("de_DE.UTF-8"))});
    // LOCPATH tells the C library where to look for locales, so it has to be set before setlocale
    // is called.
    setenv("LOCPATH", locales.path().toLocal8Bit().constData(), 1);
    // Copied into a string, because a later setlocale call may overwrite the text that the
    // returned pointer leads to.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    // Just the number format is switched, as the decimal sign is what this test is about.
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) {
        unsetenv("LOCPATH");
        GTEST_SKIP() << "no locale with a decimal comma could be made";
    }
    // Proves that the C library now really prints 1.5 as "1,5". Without this, the checks below
    // could pass under a decimal point and show nothing.
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 1.5);
    EXPECT_STREQ(probe, "1,5");

    const QString path = documents.filePath(QStringLiteral("ranges.zbi"));
    writeFile(path, R"({"format": "Zelmora BI workspace", "formatVersion": 1})");
    void *saving = newService();
    ASSERT_TRUE(openFile(saving, path));
    // The fixture's members are pointed at the service with the file, so that field() and
    // commitRange() work on it.
    service = saving;
    dataSource = queryDataSource(service, QStringLiteral("Lines"), QString::fromLatin1(ChartFieldsLinesSql));
    void *diagram = nullptr;
    ASSERT_TRUE(facade.chartsWorkspaceFormAddChart(service, QStringLiteral("Prices"), dataSource, chart, diagram));
    ASSERT_TRUE(facade.chartsWorkspaceFormCopyAndInsertMetricChartField(service, chart, field("Q.unit_price"), 0, 0));

    // One edit at a time; cancelling ends it, a second end is refused.
    ASSERT_NE(facade.chartsWorkspaceFormEditMetricChartFieldRange(service, chart, 0, 0), nullptr);
    EXPECT_TRUE(facade.chartsWorkspaceFormCancelUpdateMetricChartFieldRange(service, chart, 0, 0));
    EXPECT_FALSE(facade.chartsWorkspaceFormCancelUpdateMetricChartFieldRange(service, chart, 0, 0));
    // With no edit open, there is nothing to commit either.
    EXPECT_FALSE(facade.chartsWorkspaceFormUpdateMetricChartFieldRange(service, chart, 0, 0));

    // Typed with the locale's comma, kept with a point.
    ASSERT_TRUE(commitRange(chart, 0, 0, {"2,5", "10.25", "100"}));
    // "2,5" is read with the comma as its decimal sign and kept as "2.5". "10.25" is kept as
    // typed, so a point is understood under this locale as well.
    const std::vector<std::string> kept{"2.5", "10.25", "100"};
    // The stops are read back through a fresh edit, which has to be cancelled before another one
    // can begin.
    void *range = facade.chartsWorkspaceFormEditMetricChartFieldRange(service, chart, 0, 0);
    EXPECT_EQ(readTexts(range, RangeStopValues), kept);
    EXPECT_TRUE(facade.chartsWorkspaceFormCancelUpdateMetricChartFieldRange(service, chart, 0, 0));
    // Three stops make four ranges: one below the first, one between each pair of neighbours and
    // one from the last upwards. A stop belongs to the range that it opens, so 2.5 falls into the
    // second. The edit opened for the argument is cancelled right after.
    EXPECT_EQ(facade.chartsWorkspaceFormPreviewMetricChartFieldCustomRanges(
                  service, chart, ChartsFieldTypeDouble, ChartsAggregateTypeSum,
                  facade.chartsWorkspaceFormEditMetricChartFieldRange(service, chart, 0, 0)),
              QStringLiteral("Below 2.5\n2.5 to below 10.25\n10.25 to below 100\n100 and above"));
    EXPECT_TRUE(facade.chartsWorkspaceFormCancelUpdateMetricChartFieldRange(service, chart, 0, 0));
    // The save and the reopen below both happen while the decimal comma is in force, which covers
    // writing as well as reading the numbers.
    ASSERT_EQ(facade.designFormSave(service, false), 0);

    // A new service, so that the stops can come from nowhere but the file.
    void *reopened = newService();
    ASSERT_TRUE(openFile(reopened, path));
    void *again = facade.chartsWorkspaceFormObtainChart(reopened, 0);
    ASSERT_NE(again, nullptr);
    ASSERT_TRUE(facade.chartsWorkspaceFormCheckMetricChartFieldSupportRange(reopened, again, 0, 0));
    void *reread = facade.chartsWorkspaceFormEditMetricChartFieldRange(reopened, again, 0, 0);
    EXPECT_EQ(readTexts(reread, RangeStopValues), kept);
    EXPECT_TRUE(facade.chartsWorkspaceFormCancelUpdateMetricChartFieldRange(reopened, again, 0, 0));

    // The first removal finds the range, the second has none left to remove and says so.
    EXPECT_TRUE(facade.chartsWorkspaceFormRemoveMetricChartFieldRangeInfo(reopened, again, 0, 0));
    EXPECT_FALSE(facade.chartsWorkspaceFormRemoveMetricChartFieldRangeInfo(reopened, again, 0, 0));

    // The locale and the environment belong to the whole process, so both are put back for the
    // tests that follow.
    std::setlocale(LC_ALL, previous.c_str());
    unsetenv("LOCPATH");
}

// A field with a range names its range info, which holds the committed
// stops, also after a save and reopen; without a range it names none.
TEST_F(ChartFieldsTest, AFieldWithARangeNamesItsRangeInfoAndOneWithoutNamesNone)
{
    const QString path = documents.filePath(QStringLiteral("named.zbi"));
    ASSERT_NO_FATAL_FAILURE(startChartInFile(path));
    ASSERT_TRUE(facade.chartsWorkspaceFormCopyAndInsertMetricChartField(service, chart, field("Q.unit_price"), 0, 0));
    // Takes the service and the chart as arguments, so that the same read serves the chart before
    // the save and the one after the reopen.
    auto rangeInfo = [&](void *in, void *at) {
        void *field = facade.chartsWorkspaceFormObtainMetricChartField(in, at, 0, 0);
        void *accessor = facade.beginReadAccess(field);
        void *info = kor::objectReadObject(accessor, FieldRangeInfo, -1);
        facade.endAccess(accessor);
        return info;
    };
    // Checked before a range is set, so that the object found after the commit is known to come
    // from the commit.
    EXPECT_EQ(rangeInfo(service, chart), nullptr);
    ASSERT_TRUE(commitRange(chart, 0, 0, {"2.5", "10"}));
    void *named = rangeInfo(service, chart);
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(readTexts(named, RangeStopValues), (std::vector<std::string>{"2.5", "10"}));
    ASSERT_EQ(facade.designFormSave(service, false), 0);

    void *reopened = newService();
    ASSERT_TRUE(openFile(reopened, path));
    void *again = facade.chartsWorkspaceFormObtainChart(reopened, 0);
    ASSERT_NE(again, nullptr);
    ASSERT_TRUE(facade.chartsWorkspaceFormCheckMetricChartFieldSupportRange(reopened, again, 0, 0));
    void *reread = rangeInfo(reopened, again);
    ASSERT_NE(reread, nullptr);
    EXPECT_EQ(readTexts(reread, RangeStopValues), (std::vector<std::string>{"2.5", "10"}));
    EXPECT_TRUE(facade.chartsWorkspaceFormRemoveMetricChartFieldRangeInfo(reopened, again, 0, 0));
    // Once the range is removed, the field must name none again, also on a chart that was read
    // from a file.
    EXPECT_EQ(rangeInfo(reopened, again), nullptr);
}

TEST_F(ChartFieldsTest, WellFieldsKeepTheirOwnKeysInTheFileAndAnOlderFileStillReads)
{
    const QString path = documents.filePath(QStringLiteral("wells.zbi"));
    ASSERT_NO_FATAL_FAILURE(startChartInFile(path));
    ASSERT_TRUE(facade.chartsWorkspaceFormCopyAndInsertMetricChartField(service, chart, field("Q.unit_price"), 0, 0));
    ASSERT_TRUE(facade.chartsWorkspaceFormCopyAndInsertMetricChartField(service, chart, field("Q.quantity"), 1, 0));
    ASSERT_TRUE(commitRange(chart, 0, 0, {"2.5", "10"}));
    // The average is not the aggregate that a measured number is offered first, so finding it in
    // the file shows that the choice was written and not just a usual value.
    ASSERT_TRUE(facade.chartsWorkspaceFormUpdateMetricChartFieldAggregateType(service, chart, 1, 0,
                                                                             ChartsAggregateTypeAverage));
    ASSERT_TRUE(facade.chartsWorkspaceFormUpdateMetricChartFieldValueOperation(service, chart, 1, 0,
                                                                              ChartsValueOperationCumulative));
    ASSERT_EQ(facade.designFormSave(service, false), 0);

    const QByteArray saved = bytesOf(path);
    const QList<QJsonObject> fields = wellFieldsOf(saved);
    // The fields come in the order of the wells: the price of well 0 first, the quantity of well 1
    // second.
    ASSERT_EQ(fields.size(), 2);
    EXPECT_EQ(fields[0].value(QLatin1String("displayName")).toString(), QStringLiteral("Q.unit_price"));
    EXPECT_FALSE(fields[0].value(QLatin1String("fieldId")).toString().isEmpty());
    const QJsonObject range = fields[0].value(QLatin1String("rangeInfo")).toObject();
    EXPECT_TRUE(range.value(QLatin1String("custom")).toBool());
    // Stops and bin size are stored as texts, not as JSON numbers, so they keep the digits they
    // were given.
    EXPECT_TRUE(range.value(QLatin1String("binSize")).isString());
    EXPECT_EQ(range.value(QLatin1String("stops")).toArray(), (QJsonArray{QStringLiteral("2.5"), QStringLiteral("10")}));
    // The older key must not be written next to the new one.
    EXPECT_FALSE(fields[0].contains(QLatin1String("range")));
    EXPECT_EQ(fields[1].value(QLatin1String("aggregate")).toInt(), int(ChartsAggregateTypeAverage));
    EXPECT_EQ(fields[1].value(QLatin1String("valueOperation")).toInt(), int(ChartsValueOperationCumulative));

    // A file from before the range had its key: the same with "range".
    QByteArray older = saved;
    // The key is replaced with its quotes, so that just the whole word matches. The check after it
    // makes sure that something was replaced; otherwise this would test the new form twice.
    older.replace("\"rangeInfo\"", "\"range\"");
    ASSERT_NE(older, saved);
    const QString olderPath = documents.filePath(QStringLiteral("older.zbi"));
    writeFile(olderPath, older);
    void *reopened = newService();
    ASSERT_TRUE(openFile(reopened, olderPath));
    void *again = facade.chartsWorkspaceFormObtainChart(reopened, 0);
    ASSERT_NE(again, nullptr);
    void *price = facade.chartsWorkspaceFormObtainMetricChartField(reopened, again, 0, 0);
    EXPECT_EQ(facade.chartsWorkspaceFormObtainMetricChartFieldFullDisplayName(reopened, again, price),
              QStringLiteral("Q.unit_price"));
    // An edit shows the range that the field has now, so the stops found here were read from the
    // older key.
    void *reread = facade.chartsWorkspaceFormEditMetricChartFieldRange(reopened, again, 0, 0);
    ASSERT_NE(reread, nullptr);
    EXPECT_EQ(readTexts(reread, RangeStopValues), (std::vector<std::string>{"2.5", "10"}));
    EXPECT_TRUE(facade.chartsWorkspaceFormCancelUpdateMetricChartFieldRange(reopened, again, 0, 0));
    EXPECT_EQ(readInt(facade.chartsWorkspaceFormObtainMetricChartField(reopened, again, 1, 0), FieldAggregateType),
              qint32(ChartsAggregateTypeAverage));
    // Saved again, the range goes under its own key.
    ASSERT_EQ(facade.designFormSave(reopened, false), 0);
    // Reading the older file again after the save shows that it has been carried over to the new
    // key, with no copy under the old one.
    const QList<QJsonObject> rewritten = wellFieldsOf(bytesOf(olderPath));
    ASSERT_EQ(rewritten.size(), 2);
    EXPECT_TRUE(rewritten[0].contains(QLatin1String("rangeInfo")));
    EXPECT_FALSE(rewritten[0].contains(QLatin1String("range")));
}

// Fields that the chart's type has no room for are kept with the chart in
// the file, and a type with room takes them back after the reopen.
TEST_F(ChartFieldsTest, FieldsSetAsideByATypeChangeOutliveASaveAndReopen)
{
    const QString path = documents.filePath(QStringLiteral("aside.zbi"));
    ASSERT_NO_FATAL_FAILURE(startChartInFile(path));
    ASSERT_TRUE(facade.chartsWorkspaceFormCopyAndInsertMetricChartField(service, chart, field("Q.ship_country"), 0, 0));
    ASSERT_TRUE(facade.chartsWorkspaceFormCopyAndInsertMetricChartField(service, chart, field("Q.quantity"), 1, 0));
    // An average is set so that the field that comes back can be told from one put in afresh,
    // which would not carry this choice.
    ASSERT_TRUE(facade.chartsWorkspaceFormUpdateMetricChartFieldAggregateType(service, chart, 1, 0,
                                                                             ChartsAggregateTypeAverage));
    ASSERT_TRUE(facade.chartsWorkspaceFormUpdateChartType(service, chart, 22)); // control: one field well
    // With one well left, the quantity has no place in the chart when it is saved. It can get into
    // the file just as a set-aside field.
    ASSERT_EQ(facade.chartsWorkspaceFormObtainMetricsSize(service, chart), 1);
    ASSERT_EQ(facade.designFormSave(service, false), 0);

    void *reopened = newService();
    ASSERT_TRUE(openFile(reopened, path));
    void *again = facade.chartsWorkspaceFormObtainChart(reopened, 0);
    ASSERT_NE(again, nullptr);
    // The one well holds a single field: the quantity has not been squeezed in next to the
    // country.
    ASSERT_EQ(facade.chartsWorkspaceFormObtainMetricChartFieldsSize(reopened, again, 0), 1);
    ASSERT_TRUE(facade.chartsWorkspaceFormUpdateChartType(reopened, again, 0)); // vertical bar
    ASSERT_EQ(facade.chartsWorkspaceFormObtainMetricChartFieldsSize(reopened, again, 1), 1);
    void *value = facade.chartsWorkspaceFormObtainMetricChartField(reopened, again, 1, 0);
    EXPECT_EQ(facade.chartsWorkspaceFormObtainMetricChartFieldFullDisplayName(reopened, again, value),
              QStringLiteral("Q.quantity"));
    // The field comes back with its settings, not just with its column.
    EXPECT_EQ(readInt(value, FieldAggregateType), qint32(ChartsAggregateTypeAverage));
}

// The set-aside fields of a chart come from its file and may hold
// anything: the file opens, or is refused with its reason, in about the time
// its size suggests; and on an open one type change and back neither crashes
// nor costs the chart the fields of its own wells.
TEST_F(ChartFieldsTest, HostileSetAsideFieldsNeverCostTheChartItsOwnWells)
{
    const QString path = documents.filePath(QStringLiteral("aside.zbi"));
    ASSERT_NO_FATAL_FAILURE(startChartInFile(path));
    ASSERT_TRUE(facade.chartsWorkspaceFormCopyAndInsertMetricChartField(service, chart, field("Q.ship_country"), 0, 0));
    ASSERT_TRUE(facade.chartsWorkspaceFormCopyAndInsertMetricChartField(service, chart, field("Q.quantity"), 1, 0));
    ASSERT_EQ(facade.designFormSave(service, false), 0);
    const QByteArray saved = bytesOf(path);
    const QList<QJsonObject> fields = wellFieldsOf(saved);
    ASSERT_EQ(fields.size(), 2);
    // A real field of this chart goes into the hostile groups. What is wrong in most cases is then
    // the group around it, not the field.
    const QByteArray quantity = QJsonDocument(fields[1]).toJson(QJsonDocument::Compact);
    // Builds the JSON by joining texts, so that the type and well may be values that no integer
    // could hold, or a quoted text.
    const auto group = [&](const QByteArray &fromType, const QByteArray &fromWell, const QByteArray &items) {
        return "[{\"fromType\": " + fromType + ", \"fromWell\": " + fromWell + ", \"fields\": [" + items + "]}]";
    };
    // One field and 4,999 more with commas between them make the 5,000 of the case below.
    QByteArray thousands = quantity;
    for (int i = 1; i < 5000; ++i)
        thousands += ',' + quantity;
    QByteArray deepField = quantity;
    // The closing brace is cut off so that one more member can be added, and each of the two texts
    // below closes the object again.
    deepField.chop(1);
    const QByteArray deep = deepField + ", \"extra\": " + QByteArray(200, '[') + QByteArray(200, ']') + '}';
    // 10,000 levels are far past the depth that Qt's JSON parser accepts, while the 200 above are
    // within it.
    const QByteArray tooDeep = deepField + ", \"extra\": " + QByteArray(10000, '[') + QByteArray(10000, ']') + '}';
    const QByteArray longName = "[{\"name\": \"" + QByteArray(1 << 20, 'n') + "\", \"fromType\": 0, \"fromWell\": 1, "
                                "\"fields\": [" + quantity + "]}]";

    // The cases go wrong in range, type, size, depth and shape. 2147483647 is the largest signed
    // 32-bit number. -4294967296 is minus 2 to the 32nd, whose lower 32 bits are all zero, so
    // cutting it to 32 bits would turn it into well 0.
    const struct {
        const char *what;
        QByteArray aside;
    } cases[] = {
        {"a type past the last", group("9999", "1", quantity)},
        {"a negative type and well", group("-1", "-5", quantity)},
        {"a well past the type's last", group("0", "2147483647", quantity)},
        {"a type and well past 32 bits", group("99999999999999999999", "-4294967296", quantity)},
        {"a type as a text", group("\"0\"", "1", quantity)},
        {"5,000 fields in one group", group("0", "1", thousands)},
        {"a field nested 200 deep", group("0", "1", deep)},
        {"a field nested 10,000 deep", group("0", "1", tooDeep)},
        {"a group with a megabyte name", longName},
        {"fields as a text", "[{\"fromType\": 0, \"fromWell\": 1, \"fields\": \"quantity\"}]"},
        {"groups that are not objects", "[1, \"group\", null, [], true]"},
        {"a number", "7"},
        {"a text", "\"set aside\""},
        {"an object", "{\"fromType\": 0, \"fromWell\": 1}"},
        {"null", "null"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString hostile = documents.filePath(QStringLiteral("hostile.zbi"));
        writeFile(hostile, withSetAside(saved, c.aside));
        // Errors of earlier cases are dropped, so that the count below covers this file alone.
        forgetErrors();
        void *opened = newService();
        QElapsedTimer clock;
        // Started after the service exists, so just the opening is timed. The limit is 10 seconds,
        // wide enough for a slow machine but not for work that grows out of proportion to the
        // file.
        clock.start();
        const bool open = openFile(opened, hostile);
        EXPECT_LT(clock.elapsed(), 10000);
        // Either outcome is allowed, but a refused file must show exactly one error and give the
        // reason.
        if (!open) {
            const std::vector<std::string> shown = errors();
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_NE(shown[0].find("cannot be opened"), std::string::npos) << shown[0];
            continue;
        }
        void *again = facade.chartsWorkspaceFormObtainChart(opened, 0);
        ASSERT_NE(again, nullptr);
        // The pie takes one field per well, the control leaves a single well, and the bar gives
        // the room back. The chart's own fields are thus set aside and taken back next to the
        // hostile ones.
        for (const qint32 type : {11, 22, 0}) // pie, control, vertical bar
            ASSERT_TRUE(facade.chartsWorkspaceFormUpdateChartType(opened, again, type)) << type;
        ASSERT_GE(facade.chartsWorkspaceFormObtainMetricsSize(opened, again), 2);
        for (const auto &[metric, name] : {std::pair{0, "Q.ship_country"}, std::pair{1, "Q.quantity"}}) {
            // At least one and not exactly one, since the bar may also take in set-aside fields.
            // The chart's own field must still be the first in its well.
            ASSERT_GE(facade.chartsWorkspaceFormObtainMetricChartFieldsSize(opened, again, metric), 1) << name;
            void *kept = facade.chartsWorkspaceFormObtainMetricChartField(opened, again, metric, 0);
            EXPECT_EQ(facade.chartsWorkspaceFormObtainMetricChartFieldFullDisplayName(opened, again, kept),
                      QString::fromLatin1(name));
        }
    }
}

TEST_F(ChartFieldsTest, TimeStructureCarriesMonthYearAndQuarterAtTheirOffsets)
{
    // The structure comes from the facade and goes back to it through its own free call at the
    // end.
    void *structure = facade.chartsWorkspaceFormObtainNewSTChartsTimeStructure();
    ASSERT_NE(structure, nullptr);
    auto *bytes = static_cast<unsigned char *>(structure);
    // The structure is read as raw bytes at fixed offsets, so a shifted member shows up here.
    // Copying avoids any demand on alignment.
    auto at = [&](std::size_t offset) {
        std::int32_t value = 0;
        std::memcpy(&value, bytes + offset, 4);
        return value;
    };
    auto put = [&](std::size_t offset, std::int32_t value) { std::memcpy(bytes + offset, &value, 4); };

    ASSERT_TRUE(facade.chartsWorkspaceFormConvertISODateTimeToSTChartsTimeStructure(
        service, ChartsFieldTypeDate, QStringLiteral("2024-05-17"), structure));
    // 17 May 2024 gives month 5 at offset 32, year 2024 at offset 36 and quarter 2 at offset 44.
    EXPECT_EQ(at(32), 5);
    EXPECT_EQ(at(36), 2024);
    EXPECT_EQ(at(44), 2);
    // A month of 13 makes no date, so the conversion is refused.
    EXPECT_FALSE(facade.chartsWorkspaceFormConvertISODateTimeToSTChartsTimeStructure(
        service, ChartsFieldTypeDate, QStringLiteral("2024-13-01"), structure));

    // The aggregate decides which members count. By year, month 7 and quarter 3 are ignored and
    // the date is 1 January. By quarter, month 1 is ignored and quarter 4 starts in month (4 - 1)
    // * 3 + 1 = 10. By month, the quarter plays no part. A date with time gets midnight added.
    const struct {
        TCMChartsFieldType fieldType;
        TCMChartsAggregateType aggregate;
        std::int32_t year, month, quarter;
        const char *iso;
    } cases[] = {{ChartsFieldTypeDate, ChartsAggregateTypeYear, 2023, 7, 3, "2023-01-01"},
                 {ChartsFieldTypeDate, ChartsAggregateTypeQuarter, 2023, 1, 4, "2023-10-01"},
                 {ChartsFieldTypeDate, ChartsAggregateTypeMonth, 1999, 2, 1, "1999-02-01"},
                 {ChartsFieldTypeDateTime, ChartsAggregateTypeMonth, 1999, 12, 4, "1999-12-01 00:00:00"}};
    for (const auto &item : cases) {
        // Just these three members are set. The others keep what the conversions above left in
        // them, and the result must still be the first day of its period.
        put(36, item.year);
        put(32, item.month);
        put(44, item.quarter);
        EXPECT_EQ(facade.chartsWorkspaceFormConvertISODateTimeFromSTChartsTimeStructure(service, item.fieldType,
                                                                                         item.aggregate, structure),
                  QString::fromLatin1(item.iso));
    }
    facade.chartsWorkspaceFormFreeSTChartsTimeStructure(structure);

    QString shown;
    EXPECT_TRUE(facade.chartsWorkspaceFormObtainFormattedRangeValueFromISODateTime(
        service, ChartsFieldTypeDate, ChartsAggregateTypeQuarter, QStringLiteral("2023-10-01"), shown));
    EXPECT_EQ(shown, QStringLiteral("2023 Q4"));
    // The first stop is the start of the quarter that holds the minimum, so 15 November goes back
    // to 1 October. One stop per quarter follows up to the maximum; 1 April is included because it
    // lies before 2 April.
    EXPECT_EQ(facade.chartsWorkspaceFormObtainDefaultCustomRangeStopValues(
                  service, ChartsFieldTypeDate, ChartsAggregateTypeQuarter, QStringLiteral("2023-11-15"),
                  QStringLiteral("2024-04-02")),
              (QStringList{"2023-10-01", "2024-01-01", "2024-04-01"}));
}
