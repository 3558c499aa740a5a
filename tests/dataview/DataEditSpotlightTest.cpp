// Spotlighted rows of the data viewer: the rows and scroll-bar markers a
// spotlight sets, and stepping through them with wrap-around.
#include "DataEditFrameFixture.h"
#include "DarkScrollingStyle.h"
#include "ThemeColors.h"

#include <QApplication>
#include <QScrollBar>
#include <QStyleFactory>

namespace {

const char *Ten = "CREATE TABLE t(a INTEGER, b TEXT, c TEXT, d TEXT);"
                  "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10) "
                  "INSERT INTO t SELECT i, 'b', 'c', 'd' FROM n;";

class SpotlightTest : public DataEditFrameTest {
protected:
    TCCDataset *open()
    {
        TCCDataset *dataset = show(sqliteTable(database(Ten), "t"));
        frame->show();
        frame->SpotlightOn = true;
        return dataset;
    }
    void place(int recNo, int fieldIndex)
    {
        frame->CCDatasetForDisplay()->GotoMyBookmark(recNo);
        frame->NGrid->SetCol(fieldIndex + frame->NGrid->IndicatorOffset());
    }
    QString at() const
    {
        return QStringLiteral("%1/%2")
            .arg(frame->CCDatasetForDisplay()->RecNo())
            .arg(frame->NGrid->Col() - frame->NGrid->IndicatorOffset());
    }
};

} // namespace

TEST_F(SpotlightTest, RowsAndMarkersFollowTheRecordNumbers)
{
    open();
    frame->SetupSpotlightOn({2, 5}, 3);
    QList<bool> expected(10, false);
    expected[1] = expected[4] = true;
    EXPECT_EQ(frame->SpotlightOnRowList, expected);
    EXPECT_EQ(frame->SpotlightColIndex, 3);
    ASSERT_EQ(frame->NGrid->ScrollBarHighlightColorsList.size(), 2);
    EXPECT_EQ(frame->NGrid->ScrollBarHighlightColorsList[0].first, 2000);
    EXPECT_EQ(frame->NGrid->ScrollBarHighlightColorsList[1].first, 5000);

    // Records the grid does not have are left out altogether.
    frame->SetupSpotlightOn({0, 3, 11}, 1);
    EXPECT_EQ(frame->NGrid->ScrollBarHighlightColorsList.size(), 1);
    EXPECT_EQ(frame->SpotlightOnRowList.count(true), 1);

    frame->SetupSpotlightOn({}, 2);
    EXPECT_TRUE(frame->SpotlightOnRowList.isEmpty());
    EXPECT_TRUE(frame->NGrid->ScrollBarHighlightColorsList.isEmpty());
    EXPECT_EQ(frame->SpotlightColIndex, -1);
}

TEST_F(SpotlightTest, SteppingMovesOnAndWrapsAround)
{
    open();
    struct Step {
        QList<int> rows;
        int recNo, field;       // where the cursor stands
        bool previous, fromCurrent;
        const char *lands;      // record/field
    };
    const Step steps[] = {
        {{2, 5, 8}, 5, 2, false, true, "8/2"},
        {{2, 5, 8}, 8, 2, false, true, "2/2"},   // past the last: wraps to the first
        {{2, 5, 8}, 5, 2, true, true, "2/2"},
        {{2, 5, 8}, 2, 2, true, true, "8/2"},    // before the first: wraps to the last
        {{2, 5, 8}, 5, 0, false, true, "5/2"},   // left of the column: this record's cell is next
        {{1, 4}, 1, 3, false, false, "4/2"},     // right of the column: record 1's cell is behind
        {{1, 4}, 1, 0, false, false, "1/2"},
    };
    for (const Step &step : steps) {
        frame->SetupSpotlightOn(step.rows, 2);
        place(step.recNo, step.field);
        frame->GoToNextSpotlightedRow(step.previous, step.fromCurrent);
        EXPECT_EQ(at(), QLatin1String(step.lands))
            << step.recNo << "/" << step.field << (step.previous ? " previous" : " next");
    }
}

TEST_F(SpotlightTest, NothingMovesWithTheSpotlightOff)
{
    open();
    frame->SetupSpotlightOn({2, 5}, 2);
    frame->SpotlightOn = false;
    place(1, 0);
    frame->GoToNextSpotlightedRow(false, true);
    EXPECT_EQ(at(), QLatin1String("1/0"));
}

TEST_F(DataEditFrameTest, ColourMapsKeepTheirRules)
{
    using V = TCMDatasetValueType;
    QHash<int, TColor> &types = frame->NGrid->ValueTypeColorsMap;
    QHash<int, TColor> &columns = frame->NGrid->ColumnColorsMap;

    // The default type is never coloured; a repeated type keeps its first colour.
    frame->SetValueTypeColors({DatasetValueTypeDefault, DatasetValueTypeString, DatasetValueTypeString},
                              {1, 2, 3}, false);
    EXPECT_EQ(types, (QHash<int, TColor>{{int(DatasetValueTypeString), 2}}));
    frame->UpdateColorValueType(DatasetValueTypeString, V(DatasetValueTypeString + 1), 9, false);
    EXPECT_EQ(types, (QHash<int, TColor>{{int(DatasetValueTypeString) + 1, 9}}));
    frame->SetValueTypeColors({DatasetValueTypeString}, {1, 2}, false);
    EXPECT_TRUE(types.isEmpty()) << "lists of unequal length only clear";

    // A column named twice takes its last colour.
    frame->SetColumnColors({1, 3, 1}, {10, 30, 11}, false);
    EXPECT_EQ(columns, (QHash<int, TColor>{{1, 11}, {3, 30}}));
    frame->SetColumnColors({1}, {}, false);
    EXPECT_TRUE(columns.isEmpty());
    frame->SetColumnColors({2}, {5}, false);
    frame->ResetAllColumnColors(true);
    EXPECT_TRUE(columns.isEmpty());
}

// In the light theme the spotlighted records show as marks on the grid's
// vertical scroll bar too: one line of the spotlight colour per record.
TEST_F(SpotlightTest, TheLightThemesScrollBarMarksEachSpotlightedRecord)
{
    const bool installedHere = !dynamic_cast<TDarkScrollingStyle *>(QApplication::style());
    const QString platformStyle = QApplication::style()->name();
    TDarkScrollingStyle::Install();
    TStyleManager::TrySetStyle(QString(), false);
    open();
    frame->resize(600, 150);
    frame->NGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QApplication::processEvents();
    frame->SetupSpotlightOn({2, 5, 8}, 1);
    frame->NGrid->SetScrollBarHighlightOn(true);
    ASSERT_EQ(frame->NGrid->ScrollBarHighlightColorsList.size(), 3);
    const QColor mark = ColorToQColor(frame->NGrid->ScrollBarHighlightColorsList[0].second);

    QScrollBar *bar = frame->NGrid->verticalScrollBar();
    const QImage picture = bar->grab().toImage();
    int lines = 0;
    for (int y = 0; y < picture.height(); ++y)
        lines += picture.pixelColor(picture.width() - 1, y) == mark ? 1 : 0;
    EXPECT_EQ(lines, 3);

    frame->NGrid->SetScrollBarHighlightOn(false);
    const QImage off = bar->grab().toImage();
    for (int y = 0; y < off.height(); ++y)
        ASSERT_NE(off.pixelColor(off.width() - 1, y), mark) << y;
    if (installedHere)
        QApplication::setStyle(QStyleFactory::create(platformStyle));
}
