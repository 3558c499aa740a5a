// What the data grid paints: the background rules, the markers of NULL-like
// values, grouped numbers and reformatted dates. Texts are caught on their
// way to the screen by a paint device that records them.
#include "GridTestSupport.h"

#include "GridCellText.h"
#include "ThemeColors.h"
#include "../common/PaintedTextRecorder.h"
#include "UIRoutines.h"
#include "ZelmoraGrid.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>

#include <memory>

using namespace libkorInterface;

namespace {

// Checks what the grid draws: a test links a small result or table, sets options on the shared
// grid, and lets it render into a device that keeps the drawn strings and their colours.
// Background colours are instead asked for by record and column number, and the test of the lines
// reads pixels from a grabbed image. Two tests call the number and picture helpers without any
// grid. A recorder holds one paint, so a later change of an option or a cell shows up only after
// painting again.
class GridPaintingTest : public GridFixture {
protected:
    // Renders straight into the recorder instead of waiting for a paint event, so the result
    // reflects the settings made just before. The recorder is new for each call and belongs to the
    // caller, which keeps counts of strings limited to a single paint.
    std::unique_ptr<TextRecorder> paint()
    {
        auto recorder = std::make_unique<TextRecorder>(grid->size());
        grid->render(recorder.get());
        return recorder;
    }
};

} // namespace

TEST(GridCellText, GroupsTheIntegerPartOnly)
{
    // The edge cases are the sign, which must not count as a digit ("-123" gets no separator,
    // "-123456" becomes "-123,456"), a text without an integer part, and an empty text. Swapped
    // marks show that the decimal character decides where grouping stops: "1234,5" becomes
    // "1.234,5".
    struct Case {
        const char *text;
        char decimal, thousand;
        const char *grouped;
    } const cases[] = {
        {"1234567.891", '.', ',', "1,234,567.891"},
        {"-1234", '.', ',', "-1,234"},
        {"-123", '.', ',', "-123"},
        {"-123456", '.', ',', "-123,456"},
        {".5", '.', ',', ".5"},
        {"999", '.', ',', "999"},
        {"1234567", '.', ',', "1,234,567"},
        {"1234,5", ',', '.', "1.234,5"},
        {"", '.', ',', ""},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(GroupNumberText(QString::fromLatin1(c.text), QLatin1Char(c.decimal), QLatin1Char(c.thousand)),
                  QString::fromLatin1(c.grouped))
            << c.text;
    }
}

TEST(GridCellText, PicturesFitWithoutGrowing)
{
    const QRect cell(10, 20, 100, 40);
    // Centring gives x = 10 + (100 - 20) / 2 = 50 and y = 20 + (40 - 10) / 2 = 35.
    EXPECT_EQ(FitImageRect(cell, QSize(20, 10)), QRect(50, 35, 20, 10)) << "a small picture is centred as it is";
    // The width is the limit here: 400 shrinks to 100, a quarter, so the height of 40 becomes 10.
    const QRect wide = FitImageRect(cell, QSize(400, 40));
    EXPECT_EQ(wide.width(), 100);
    EXPECT_EQ(wide.height(), 10) << "a wide picture keeps its aspect ratio";
    // Here the height is the limit: 80 shrinks to 40, a half, so the width of 20 becomes 10.
    const QRect tall = FitImageRect(cell, QSize(20, 80));
    EXPECT_EQ(tall.height(), 40);
    EXPECT_EQ(tall.width(), 10);
}

TEST_F(GridPaintingTest, RowShadingColoursEveryThirdRecordAndAlternateRecords)
{
    // With one column, twelve cells make twelve records, enough for two full rounds of the
    // six-record pattern.
    std::vector<const char *> cells(12, "x");
    link(resultSet(ccMYSQL, {column("a", DatasetFieldTypeString, 10)}, cells));
    grid->Color1 = 0x111111;
    grid->Color2 = 0x222222;
    grid->Color3 = 0x333333;
    grid->RowShading = grsEveryThirdRow;
    for (int rn = 1; rn <= 12; ++rn) {
        // Multiples of 6 are also multiples of 3, so 6 has to be tested first: records 6 and 12
        // take Color3, records 3 and 9 take Color2, and the others take Color1.
        const TColor expected = rn % 6 == 0 ? 0x333333 : rn % 3 == 0 ? 0x222222 : 0x111111;
        EXPECT_EQ(grid->GetCellBackgroundColor(rn, 1), expected) << rn;
    }
    grid->RowShading = grsAltRows;
    EXPECT_EQ(grid->GetCellBackgroundColor(1, 1), 0x111111u);
    EXPECT_EQ(grid->GetCellBackgroundColor(2, 1), 0x222222u);
}

TEST_F(GridPaintingTest, EditedCellBeatsFoundCellWhichBeatsColumnColour)
{
    // The cells run row by row, so column a holds apple, Pineapple and plum. Column b has no text
    // that matches the search.
    void *set = resultSet(ccMYSQL, {column("a", DatasetFieldTypeString, 20), column("b", DatasetFieldTypeString, 20)},
                          {"apple", "x", "Pineapple", "y", "plum", "z"});
    link(set);
    grid->Color1 = 0xFFFFFF;
    grid->EditColor = 0x0000FF;
    // Key 1 means the first data column, the same number that is passed to GetCellBackgroundColor
    // below.
    grid->ColumnColorsMap.insert(1, 0x00FF00);
    grid->HighlightFind = true;
    grid->HighlightFindMode = hlDataWithCaseInSensitive;
    grid->FindString = QStringLiteral("APPLE");

    // The data set is put on the record before its colour is asked for, here and below, because
    // the search colour depends on the text of the cell.
    dataset->SetRecNo(1);
    EXPECT_EQ(grid->GetCellBackgroundColor(1, 1), grid->FindHighlightColor) << "found beats the column colour";
    dataset->SetRecNo(3);
    EXPECT_EQ(grid->GetCellBackgroundColor(3, 1), 0x00FF00u) << "no match: the column colour";
    EXPECT_EQ(grid->GetCellBackgroundColor(3, 2), 0xFFFFFFu) << "a column without colour keeps the base";

    // The facade counts columns and rows from 0, so this changes column a of record 2. The new
    // text still contains the search text, which leaves both the edit colour and the search colour
    // as candidates.
    facade.updateCellInDataset(set, &holder, 0, 1, QStringLiteral("crabapple"));
    dataset->SetRecNo(2);
    // The edit colour is mixed with the base colour and not with the green of the column, so an
    // edited cell drops its column colour as well.
    EXPECT_EQ(grid->GetCellBackgroundColor(2, 1), BlendColors(0xFFFFFF, 0x0000FF, 0.4)) << "edited beats found";

    // The exempt value equals the whole text of record 1, so the cell falls back to its column
    // colour although the search text still matches.
    grid->FindStringIgnoreValue = QStringLiteral("apple");
    dataset->SetRecNo(1);
    EXPECT_EQ(grid->GetCellBackgroundColor(1, 1), 0x00FF00u) << "the exempt value is not highlighted";
}

TEST_F(GridPaintingTest, MarkersOfDefaultErrorAndNullValues)
{
    // One cell is NULL and one holds bytes that are not valid UTF-8, which gives one marker of
    // each kind beside two ordinary texts.
    void *set = resultSet(ccMYSQL, {column("name", DatasetFieldTypeString, 20), column("n", DatasetFieldTypeString, 20)},
                          {nullptr, "one", "\xff\xfe", "two"});
    facade.addRowToDataset(set, &holder); // an inserted row of NULL cells
    link(set);
    grid->NullFontColor = 0x123456;

    auto drawn = paint();
    EXPECT_EQ(drawn->strings().count(QStringLiteral("(NULL)")), 1);
    EXPECT_EQ(drawn->strings().count(QStringLiteral("(Error)")), 1);
    EXPECT_EQ(drawn->strings().count(QStringLiteral("(Default)")), 2) << "an untouched inserted row beats NULL";
    // The default marker takes the NULL colour too, and so does the replacement text set below.
    EXPECT_EQ(drawn->colorOf(QStringLiteral("(Default)")), ColorToQColor(0x123456));

    grid->NullDisplayStr = QStringLiteral("<null>");
    drawn = paint();
    EXPECT_EQ(drawn->strings().count(QStringLiteral("<null>")), 1);
    EXPECT_EQ(drawn->colorOf(QStringLiteral("<null>")), ColorToQColor(0x123456));

    // Switching NULL display off empties the NULL cell but leaves the two cells of the inserted
    // row marked.
    grid->ShowNull = false;
    drawn = paint();
    EXPECT_EQ(drawn->strings().count(QStringLiteral("<null>")), 0);
    EXPECT_EQ(drawn->strings().count(QStringLiteral("(Default)")), 2) << "shown even with NULL display off";

    // Row 2, counted from 0, is the inserted row. One of its two cells gets a value, so the marker
    // remains in the other.
    facade.updateCellInDataset(set, &holder, 0, 2, QStringLiteral("typed"));
    drawn = paint();
    EXPECT_EQ(drawn->strings().count(QStringLiteral("(Default)")), 1) << "a changed cell is no default any more";
    EXPECT_TRUE(drawn->strings().contains(QStringLiteral("typed")));
}

TEST_F(GridPaintingTest, NumbersAreGroupedAndDatesReformattedInTextCells)
{
    // The same digits stand in a number column and in a text column, so the column's type, not the
    // look of the text, must decide about grouping.
    link(resultSet(ccMYSQL, {column("amount", DatasetFieldTypeDouble, 20), column("code", DatasetFieldTypeString, 20)},
                   {"1234567.891", "1234567", "-123", "-1234"}));
    auto drawn = paint();
    EXPECT_TRUE(drawn->strings().contains(QStringLiteral("1234567.891"))) << "grouping is off by default";

    grid->ShowThousandsSeparator = true;
    drawn = paint();
    EXPECT_TRUE(drawn->strings().contains(QStringLiteral("1,234,567.891")));
    // Three digits after a sign must not turn into "-,123".
    EXPECT_TRUE(drawn->strings().contains(QStringLiteral("-123")));
    EXPECT_TRUE(drawn->strings().contains(QStringLiteral("1234567"))) << "text columns are never grouped";

    // The old result is detached first, so that the grid takes its columns afresh from the next
    // one.
    grid->SetDataSet(nullptr);
    link(resultSet(ccSQLITE, {column("at", DatasetFieldTypeDateTime, 20)}, {"2024-01-02 10:11:12", "not a date"}));
    grid->ShowMemo = true;
    // In this format mm is the month and nn the minutes. The seconds have no place in it, so
    // 10:11:12 is shown as 10:11.
    grid->DateTimeFormat = QStringLiteral("dd.mm.yyyy hh:nn");
    drawn = paint();
    EXPECT_TRUE(drawn->strings().contains(QStringLiteral("02.01.2024 10:11")));
    EXPECT_TRUE(drawn->strings().contains(QStringLiteral("not a date"))) << "unreadable text is shown unchanged";
}

// A number too wide for its column keeps its sign and first digits and ends
// in a mark: cut at the left, it would read as another number.
TEST_F(GridPaintingTest, ANumberTooWideForItsColumnEndsInAMarkAndKeepsItsSign)
{
    const QString wide = QStringLiteral("-9999999999999999999.9999999999");
    link(resultSet(ccMYSQL, {column("amount", DatasetFieldTypeDouble, 40)}, {"-9999999999999999999.9999999999", "12"}));
    // Data columns start after the indicator, so the offset is the grid index of the first one.
    const int col = grid->IndicatorOffset();
    // Half the measured width cannot hold the text in any font, so the test does not depend on the
    // font in use.
    grid->SetColWidths(col, grid->Canvas().TextWidth(wide) / 2);
    const QStringList drawn = paint()->strings();
    EXPECT_FALSE(drawn.contains(wide));
    bool marked = false;
    for (const QString &text : drawn) {
        // A text that is a tail of the number would mean its front was cut off. Single characters
        // are let through, since one digit alone proves nothing.
        EXPECT_FALSE(text.size() > 1 && wide.endsWith(text)) << "cut on the left: " << text.toStdString();
        // Both ends are checked on the same string: the minus sign in front and the one-character
        // ellipsis U+2026 behind.
        marked = marked || (text.startsWith(QLatin1Char('-')) && text.endsWith(QChar(0x2026)));
    }
    EXPECT_TRUE(marked) << drawn.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(drawn.contains(QStringLiteral("12"))) << "a number that fits is shown whole";

    // The room beyond the text width is for what the cell keeps free beside its text; the bare
    // text width might still shorten it.
    grid->SetColWidths(col, grid->Canvas().TextWidth(wide) + grid->ScaleValue(20));
    EXPECT_TRUE(paint()->strings().contains(wide)) << "widened again, the number is whole";
}

// A SQLite table as the data viewer and the data-source preview show it:
// every column but the numbers is a memo, so a BLOB must not be read as
// text in the result's code page.
TEST_F(GridPaintingTest, BlobNullAndJsonCellsOfASqliteTable)
{
    // The last column has no declared type and holds a blob in one row and a text in the other, so
    // the decision has to be made for each value and not for the column.
    const std::string path = database(
        "CREATE TABLE items (id INTEGER, name TEXT, photo BLOB, details JSON, anything);"
        "INSERT INTO items VALUES (1, 'Lamp', x'89504E470D0A1A0A', '{\"color\": \"red\"}', x'41420043');"
        "INSERT INTO items VALUES (2, NULL, NULL, NULL, 'AB');");
    TCCDataset *set = link(sqliteTable(path, "items"));
    ASSERT_EQ(set->RecordCount(), 2);
    grid->ShowMemo = true;
    // Wide enough for all five columns, because a column outside the view would leave no strings
    // in the recorder.
    grid->resize(1200, 300);

    const auto drawn = paint();
    const QStringList strings = drawn->strings();
    EXPECT_TRUE(strings.contains(QStringLiteral("89504E470D0A1A0A"))) << strings.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(strings.contains(QStringLiteral("41420043"))) << "a blob in an untyped column too";
    EXPECT_TRUE(strings.contains(QStringLiteral("AB"))) << "a text in the same column stays a text";
    EXPECT_TRUE(strings.contains(QStringLiteral("{\"color\": \"red\"}")));
    EXPECT_TRUE(strings.contains(QStringLiteral("Lamp")));
    // These are the name, the photo and the details of the second record.
    EXPECT_EQ(strings.count(QStringLiteral("(NULL)")), 3);
    // The hexadecimal form does not contain these letters, so finding them would mean that the
    // blob's bytes were drawn as characters.
    for (const QString &text : strings)
        EXPECT_FALSE(text.contains(QStringLiteral("PNG"))) << "raw bytes shown as text: " << text.toStdString();
}

TEST_F(GridPaintingTest, AnEllipsisColumnShowsItsButtonOnTheCurrentCellAndReportsClicks)
{
    link(resultSet(ccMYSQL, {column("name", DatasetFieldTypeString, 20), column("born", DatasetFieldTypeString, 20)},
                   {"Ann", "1990-01-01", "Bob", "1980-02-02"}));
    const int offset = grid->IndicatorOffset();
    TColumn *born = grid->Column(1);
    EXPECT_EQ(grid->ColumnButtonStyle(born), cbsAuto);
    grid->SetColumnButtonStyle(born, cbsEllipsis);
    int clicks = 0;
    grid->OnEditButtonClick = [&](QObject *sender) {
        EXPECT_EQ(sender, grid.get());
        ++clicks;
    };
    // The events go to the viewport, which receives the mouse in a Qt scroll area, with positions
    // in viewport coordinates. The release reports no button as held, as Qt does after a real
    // click.
    auto click = [&](const QPoint &at) {
        QMouseEvent press(QEvent::MouseButtonPress, at, grid->viewport()->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(grid->viewport(), &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, grid->viewport()->mapToGlobal(at), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(grid->viewport(), &release);
    };

    struct Case {
        int column;
        int buttons;
    };
    // The first case makes the plain column current and expects no button; the second expects one
    // in the ellipsis column. Two records are shown, so a button on both rows would count as 2.
    for (const Case c : {Case{0, 0}, Case{1, 1}}) {
        SCOPED_TRACE(c.column);
        // SetCol takes a grid index that includes the indicator, while Column counts data columns
        // from 0.
        grid->SetCol(c.column + offset);
        EXPECT_EQ(paint()->strings().count(QStringLiteral("...")), c.buttons) << "only the current cell has one";
        EXPECT_EQ(grid->EditButtonRect().isEmpty(), c.buttons == 0);
    }
    // The loop ends on the ellipsis column, so this is the button of its current cell.
    const QRect button = grid->EditButtonRect();
    EXPECT_TRUE(grid->CurrentRect().contains(button));
    EXPECT_EQ(button.right(), grid->CurrentRect().right());
    click(button.center());
    EXPECT_EQ(clicks, 1);
    // Two pixels inside the left upper corner is still in the cell but clear of the button at its
    // right edge.
    click(grid->CurrentRect().topLeft() + QPoint(2, 2));
    EXPECT_EQ(clicks, 1) << "the rest of the cell is no button";

    // Columns laid out again keep their style; a new result starts without.
    grid->SetColWidths(2 + offset, 90);
    EXPECT_EQ(grid->ColumnButtonStyle(grid->Column(1)), cbsEllipsis);
    grid->SetDataSet(nullptr);
    // The new column has the same field name as the old one, which shows that the style is not
    // carried over by name.
    link(resultSet(ccMYSQL, {column("born", DatasetFieldTypeString, 20)}, {"2000-03-03"}));
    EXPECT_EQ(grid->ColumnButtonStyle(grid->Column(0)), cbsAuto);
}

// The lines between cells run unbroken over the whole grid, in the title
// colour across the titles and the indicator and in the data colour among
// the data cells; a text cell is its background colour up to its lines, in
// its margins as beside its text.
TEST_F(GridPaintingTest, LinesRunUnbrokenInTheirColoursAndCellsFillUpToThem)
{
    link(table(2, 3));
    grid->SetOptions(dgTitles | dgIndicator | dgColLines | dgRowLines);
    // A dark grid colour gives title lines and data lines colours of their own.
    const TColor background = 0x202020;
    // Added per channel without carry, the line colours are 0x383838 for data and 0x585858 for
    // titles, so the two cannot be confused with each other or with the background.
    const TColor dataLine = background + 0x181818;
    const TColor titleLine = background + 0x383838;
    grid->SetColor(background);
    // Cells and empty area get the same colour, so any other colour found in the image was drawn
    // on top of it.
    grid->Color1 = background;
    QApplication::processEvents();
    const QImage image = grid->viewport()->grab().toImage();
    auto at = [&](int x, int y) { return QColorToColor(image.pixelColor(x, y)); };

    const int lastRow = grid->TitleOffset() + 2;
    // QRect::bottom() and right() give the last pixel inside the rectangle, so the line lies one
    // pixel further. All line positions here are worked out this way.
    const int titleBottom = grid->CellRect(1, 0).bottom() + 1;
    const int lastRowLine = grid->CellRect(1, lastRow).bottom() + 1;
    const int indicatorLine = grid->CellRect(0, 1).right() + 1;
    const int lastColumnLine = grid->CellRect(2, 1).right() + 1;
    // Reading pixels outside the image would make the loops below meaningless, so the test stops
    // if the grid does not fit.
    ASSERT_LT(lastColumnLine, image.width());
    ASSERT_LT(lastRowLine, image.height());

    for (const int x : {indicatorLine, grid->CellRect(1, 1).right() + 1, lastColumnLine}) {
        SCOPED_TRACE(x);
        for (int y = 0; y <= lastRowLine; ++y) {
            // The line beside the indicator keeps the title colour all the way down. The others
            // change to the data colour just below the line under the titles.
            const bool title = x == indicatorLine || y <= titleBottom;
            ASSERT_EQ(at(x, y), title ? titleLine : dataLine) << "column line at " << y;
        }
    }
    for (int x = 0; x <= lastColumnLine; ++x) {
        SCOPED_TRACE(x);
        ASSERT_EQ(at(x, titleBottom), titleLine) << "under the titles";
        for (int row = 1; row <= lastRow; ++row) {
            const int y = grid->CellRect(1, row).bottom() + 1;
            // The crossing with the indicator line belongs to the title colour, hence "<=" and not
            // "<".
            ASSERT_EQ(at(x, y), x <= indicatorLine ? titleLine : dataLine) << "row line " << row;
        }
    }

    // Past the last column and the last record the grid's colour shows.
    EXPECT_EQ(at(lastColumnLine + 2, titleBottom), background) << "title line past the columns";
    EXPECT_EQ(at(lastColumnLine + 2, lastRowLine), background) << "row line past the columns";
    EXPECT_EQ(at(lastColumnLine, lastRowLine + 2), background) << "column line past the records";

    // The second data column of the last record: never the current cell.
    const QRect cell = grid->CellRect(2, lastRow);
    // The points are the two outermost corners of the cell, its two margins and its middle, so a
    // gap between fill and line shows up at either end.
    for (const QPoint point : {cell.topLeft(), QPoint(cell.left() + 2, cell.center().y()), cell.center(),
                               QPoint(cell.right() - 2, cell.center().y()), cell.bottomRight()}) {
        EXPECT_EQ(at(point.x(), point.y()), background) << point.x() << "," << point.y();
    }
}
