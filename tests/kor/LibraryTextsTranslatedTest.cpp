// The core library's own texts (the captions of a chart's wells, the choices
// of its fixed lists, the messages of its error box) reach the user in the
// program's language: the library asks the program's translate routine for
// each, and the program answers from its catalogue. Here the catalogue is in
// a stand-in language that brackets every entry, so a text arrives bracketed
// only when it was both asked for and found in the catalogue.
#include "ChartsWorkspaceTestSupport.h"

#include "../common/PseudoTranslation.h"

// In the fixture's namespace rather than using it, so that this file is
// built on its own and leaves the batches of the other charts tests as they
// are.
namespace chartstest {
namespace {

// The program's translation table as start-up builds it, from the catalogue
// in the bracketing language.
const TTranslationTable &bracketedTable()
{
    static const TTranslationTable table = [] {
        TPseudoTranslation bracketed;
        TTranslationTable made;
        RegisterUITexts(made);
        return made;
    }();
    return table;
}

// The program's translate routine over that table.
void translateBracketed(const char *text, char *buffer, std::int32_t capacity)
{
    const QByteArray answer = bracketedTable().translate(QString::fromUtf8(text)).toUtf8();
    qstrncpy(buffer, answer.constData(), std::size_t(capacity));
}

class LibraryTextsTest : public ChartsWorkspaceTest {
protected:
    void SetUp() override
    {
        ChartsWorkspaceTest::SetUp();
        kor::registerCallbacks(nullptr, captureError, nullptr, nullptr, nullptr, nullptr, &CCCallBackQueueInMainThread,
                               &CCCallBackRunInMainThreadBlocking, nullptr, nullptr, nullptr, &translateBracketed,
                               nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
        service = newService();
    }

    void *service = nullptr;
};

TEST_F(LibraryTextsTest, TheWellsOfAChartAreCaptionedAndHintedInTheProgramsLanguage)
{
    void *dataSource = queryDataSource(service, QStringLiteral("Lines"),
                                       QStringLiteral("SELECT unit_price, quantity FROM order_lines"));
    ASSERT_NE(dataSource, nullptr);
    void *chart = nullptr;
    void *diagram = &chart;
    ASSERT_TRUE(facade.chartsWorkspaceFormAddChart(service, QStringLiteral("Chart"), dataSource, chart, diagram));
    const struct {
        qint32 type;
        qint32 well;
        const char *caption;
        const char *hint;
    } cases[] = {
        // each a type other than the one before: a chart keeps its type
        {7, 1, "[Bar Value]", "[What the bars measure.]"},
        {13, 0, "[X]", "[The horizontal position of each point.]"},
        {21, 2, "[Values]", "[The values shown in the cells.]"},
        {0, 0, "[Axis]", "[The values along the axis: one bar or point per value.]"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.type);
        ASSERT_TRUE(facade.chartsWorkspaceFormUpdateChartType(service, chart, c.type));
        EXPECT_EQ(facade.chartsWorkspaceFormObtainMetricName(service, chart, c.well), QString::fromUtf8(c.caption));
        EXPECT_EQ(facade.chartsWorkspaceFormObtainMetricTooltip(service, chart, c.well), QString::fromUtf8(c.hint));
    }
}

TEST_F(LibraryTextsTest, TheChoicesOfAFixedListAreInTheProgramsLanguageWithTheirValues)
{
    const struct {
        TCMMiscInfo list;
        qsizetype index;
        const char *text;
        quintptr value;
    } cases[] = {
        {MiscChartsIntervalRefreshTimeUnit, 0, "[Hours]", ChartsIntervalRefreshTimeUnitHour},
        {MiscChartsIntervalRefreshTimeUnit, 2, "[Seconds]", ChartsIntervalRefreshTimeUnitSecond},
        {MiscChartsIntervalRefreshType, 1, "[Every 1 Minute]", 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        StringObjectList choices;
        ASSERT_TRUE(facade.obtainMiscList(nullptr, c.list, nullptr, false, true, &choices));
        ASSERT_GT(choices.Count(), c.index);
        EXPECT_EQ(choices.Strings(c.index), QString::fromUtf8(c.text));
        EXPECT_EQ(reinterpret_cast<quintptr>(choices.Objects(c.index)), c.value);
    }
}

// A message that names something is translated before the name is filled
// in, so the name stays as the user wrote it, and is translated once.
TEST_F(LibraryTextsTest, ErrorMessagesAreInTheProgramsLanguageWithWhatTheyNameFilledIn)
{
    void *board = nullptr;
    void *diagram = nullptr;
    ASSERT_TRUE(facade.chartsWorkspaceFormAddDashboard(service, QStringLiteral("Board [Q1]"), board, diagram));
    const struct {
        QString name;
        const char *message;
    } cases[] = {
        {QString(), "[A dashboard needs a name.]"},
        {QStringLiteral("Board [Q1]"), "[A dashboard named \"Board [Q1]\" exists already.]"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message);
        {
            std::lock_guard locker(recorder().lock);
            recorder().errors.clear();
        }
        void *made = nullptr;
        EXPECT_FALSE(facade.chartsWorkspaceFormAddDashboard(service, c.name, made, diagram));
        EXPECT_EQ(errors(), std::vector<std::string>{c.message});
    }
}

} // namespace
} // namespace chartstest
