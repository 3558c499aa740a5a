// The find bar's own behaviour: the recent-search history and its box, the
// markers of the recent-search list, the controls that follow a search's
// outcome, the byte-to-character arithmetic of cell hits, and the search
// for a grid's fields by their titles.
#include "SearchBar2Frame.h"
#include "SearchBar2HandlerForDataEdit.h"
#include "SearchBar2HandlerForMemoAndGrid.h"
#include "SearchComboBox.h"
#include "ClientDataSet.h"
#include "ZelmoraGrid.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

class SearchBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        frame = new TSearchBar2Frame;
        frame->resize(700, 80);
        handler = new TSearchBar2HandlerForMemoAndGrid(frame);
    }
    void TearDown() override
    {
        delete handler;
        delete frame;
    }
    // A search run with Enter: the history records it.
    void search(const QString &text)
    {
        frame->cbFind->setEditText(text);
        handler->SearchNext();
    }
    QStringList boxItems() const
    {
        QStringList items;
        for (int i = 0; i < frame->cbFind->count(); ++i)
            items << frame->cbFind->itemText(i);
        return items;
    }

    TSearchBar2Frame *frame = nullptr;
    TSearchBar2HandlerForMemoAndGrid *handler = nullptr;
};

} // namespace

TEST_F(SearchBarTest, HistoryKeepsTheNewestFirstAndMovesAnOlderSearchUp)
{
    struct Step {
        const char *text;
        QStringList history;
    };
    const Step steps[] = {
        {"alpha", {"alpha"}},
        {"alpha", {"alpha"}},                    // a repeat of the newest changes nothing
        {"beta", {"beta", "alpha"}},
        {"gamma", {"gamma", "beta", "alpha"}},
        {"ALPHA", {"ALPHA", "gamma", "beta"}},   // an older one moves up, in its new spelling
    };
    for (const Step &step : steps) {
        search(QString::fromUtf8(step.text));
        EXPECT_EQ(handler->SearchHistory(), step.history) << step.text;
        EXPECT_EQ(boxItems(), step.history) << step.text;
    }
}

TEST_F(SearchBarTest, The501stSearchDropsTheOldestAndTheListShowsHeaderAndClearLine)
{
    for (int i = 0; i < TSearchBar2Handler::MaxSearchHistory; ++i)
        search(QStringLiteral("s%1").arg(i));
    ASSERT_EQ(handler->SearchHistory().size(), 500);
    search(QStringLiteral("new"));
    EXPECT_EQ(handler->SearchHistory().size(), 500);
    EXPECT_EQ(handler->SearchHistory().first(), QStringLiteral("new"));
    EXPECT_EQ(handler->SearchHistory().last(), QStringLiteral("s1"));
    EXPECT_FALSE(handler->SearchHistory().contains(QStringLiteral("s0")));

    auto *box = qobject_cast<TSearchComboBox *>(frame->cbFind);
    ASSERT_NE(box, nullptr) << "data mode offers recent searches";
    box->PlaceMarkers();
    EXPECT_EQ(box->itemText(0), TSearchComboBox::TitleMarker);
    EXPECT_EQ(box->itemText(1), QStringLiteral("new"));
    EXPECT_EQ(box->itemText(box->count() - 1), TSearchComboBox::ClearMarker);
    EXPECT_EQ(box->count(), 502);
    EXPECT_EQ(box->findText(QStringLiteral("s0")), -1);

    // A search inserted above the header is put back under it.
    search(QStringLiteral("newer"));
    box->PlaceMarkers();
    EXPECT_EQ(box->itemText(0), TSearchComboBox::TitleMarker);
    EXPECT_EQ(box->itemText(1), QStringLiteral("newer"));
    EXPECT_EQ(box->itemText(box->count() - 1), TSearchComboBox::ClearMarker);
}

TEST_F(SearchBarTest, TheHeaderSelectsNothingAndTheClearLineEmptiesBoxAndHistory)
{
    search(QStringLiteral("one"));
    search(QStringLiteral("two"));
    auto *box = qobject_cast<TSearchComboBox *>(frame->cbFind);
    ASSERT_NE(box, nullptr);
    box->PlaceMarkers();

    EXPECT_FALSE(box->PickItem(0));
    EXPECT_EQ(box->currentIndex(), -1);
    EXPECT_TRUE(box->currentText().isEmpty());
    EXPECT_EQ(handler->SearchHistory().size(), 2);

    EXPECT_TRUE(box->PickItem(1)) << "a recent search is an ordinary pick";

    EXPECT_FALSE(box->PickItem(box->count() - 1));
    EXPECT_EQ(box->count(), 0);
    EXPECT_TRUE(box->currentText().isEmpty());
    EXPECT_TRUE(handler->SearchHistory().isEmpty());

    // An empty list drops down without markers.
    box->PlaceMarkers();
    EXPECT_EQ(box->count(), 0);
}

TEST_F(SearchBarTest, AnIncrementalSearchRecordsNothingButTheNextEnterDoes)
{
    frame->show();
    frame->cbFind->setEditText(QStringLiteral("typed"));
    frame->cbFindChange();
    EXPECT_TRUE(handler->SearchHistory().isEmpty());
    handler->SearchNext();
    EXPECT_EQ(handler->SearchHistory(), QStringList{QStringLiteral("typed")});
}

TEST_F(SearchBarTest, ClearingRecentSearchesClearsTheHandlerInUse)
{
    auto *other = new TSearchBar2HandlerForMemoAndGrid(frame); // made last
    frame->UpdateSearchBarHandler(handler);
    search(QStringLiteral("kept"));
    ASSERT_EQ(handler->SearchHistory().size(), 1);
    auto *box = qobject_cast<TSearchComboBox *>(frame->cbFind);
    ASSERT_NE(box, nullptr);
    box->ClearAllItems();
    EXPECT_TRUE(handler->SearchHistory().isEmpty());
    delete other;
}

TEST_F(SearchBarTest, NotFoundShowsTheWarningAndAnEmptyBoxDisablesTheButtons)
{
    frame->show();
    frame->cbFind->setEditText(QStringLiteral("x"));
    handler->UpdateFindControls(false);
    EXPECT_EQ(frame->laWarning->text(), QStringLiteral("Phrase not found"));
    EXPECT_FALSE(frame->btReplaceAll->isEnabled());
    EXPECT_TRUE(frame->btFindNext->isEnabled());
    // Re-enabling the bar keeps the "not found" state.
    handler->DisableControls();
    handler->EnableControls();
    EXPECT_EQ(frame->laWarning->text(), QStringLiteral("Phrase not found"));
    EXPECT_FALSE(frame->btReplace->isEnabled());

    frame->miIncrementalSearch->setChecked(false);
    frame->cbFind->setEditText(QString());
    frame->cbFindChange();
    EXPECT_FALSE(frame->btFindNext->isEnabled());
    EXPECT_FALSE(frame->btFindPrev->isEnabled());
    EXPECT_FALSE(frame->btReplace->isEnabled());
    EXPECT_TRUE(frame->laWarning->text().isEmpty());
}

TEST_F(SearchBarTest, WithoutReplaceTheCheckBoxHidesAndShowReplaceShowsOnlyTheFindRow)
{
    frame->show();
    handler->ShowReplace();
    EXPECT_TRUE(handler->ShowingReplace());
    handler->SetAllowReplace(false);
    EXPECT_FALSE(frame->ckReplace->isVisibleTo(frame));
    EXPECT_FALSE(handler->ShowingReplace());
    handler->ShowReplace();
    EXPECT_FALSE(frame->PanelReplace->isVisibleTo(frame));
    EXPECT_EQ(frame->height(), frame->FindRowHeight() + 1);
}

TEST(SearchHitBytes, ByteOffsetsSelectExactlyTheMatchedCharacters)
{
    struct Case {
        const char *text;   // UTF-8
        qint64 startByte;
        qint64 lengthByte;
        int selStart;       // in QString units
        int selLength;
    };
    const Case cases[] = {
        {"cat", 0, 3, 0, 3},
        {"\xC3\xA9t\xC3\xA9 cat", 6, 3, 4, 3},            // é before the hit: two bytes, one character
        {"\xE5\x8C\x97\xE4\xBA\xAC cat", 7, 3, 3, 3},      // two CJK characters: three bytes each
        {"\xF0\x9F\x98\x80 cat", 5, 3, 3, 3},              // an emoji: four bytes, two QString units
        {"a\xF0\x9F\x98\x80" "b", 1, 4, 1, 2},             // the emoji itself is the hit
        {"caf\xC3\xA9", 3, 2, 3, 1},                       // a hit that ends the text
    };
    for (const Case &c : cases) {
        int start = -1, length = -1;
        ASSERT_TRUE(Utf8RangeToCharacters(QString::fromUtf8(c.text), c.startByte, c.lengthByte, start, length))
            << c.text;
        EXPECT_EQ(start, c.selStart) << c.text;
        EXPECT_EQ(length, c.selLength) << c.text;
        // And back: the bytes before the selection.
        EXPECT_EQ(Utf8LengthOf(QString::fromUtf8(c.text), start), c.startByte) << c.text;
    }
}

TEST(SearchHitBytes, AResumedScanGivesTheSameAnswerAndBadOffsetsAreRefused)
{
    const QString text = QString::fromUtf8("\xC3\xA9 cat \xF0\x9F\x98\x80 cat");
    int start = 0, length = 0;
    // Resume after the first hit: character 5, byte 6.
    ASSERT_TRUE(Utf8RangeToCharacters(text, 12, 3, start, length, 5, 6));
    EXPECT_EQ(start, 9);
    EXPECT_EQ(length, 3);
    int fresh = 0, freshLength = 0;
    ASSERT_TRUE(Utf8RangeToCharacters(text, 12, 3, fresh, freshLength));
    EXPECT_EQ(fresh, start);
    EXPECT_FALSE(Utf8RangeToCharacters(text, 1, 1, start, length)) << "inside é";
    EXPECT_FALSE(Utf8RangeToCharacters(text, 40, 1, start, length)) << "past the end";
    EXPECT_FALSE(Utf8RangeToCharacters(text, 2, 3, start, length, 5, 6)) << "before the resume point";
}

// ---- A memo alone: the query window's SQL editor ----------------------------------------

#include "EEMemo.h"
#include "libolm.h"

namespace {

class MemoSearchTest : public SearchBarTest {
protected:
    static void SetUpTestSuite()
    {
        LoadLibolm();
        RegisterLibolmCallbacks();
    }
    static void TearDownTestSuite() { UnloadLibolm(); }
    void SetUp() override
    {
        SearchBarTest::SetUp();
        ASSERT_EQ(LibolmLoadStatus(), 3);
        host.resize(400, 300);
        memo = new TEEMemo(bsNone);
        memo->InitEditor(&host);
        memo->SetText(QByteArray("cat dog cat bird cat"));
        memo->SetCurrentPosition(0);
        handler->EEMemo = memo;
        handler->BecomeActiveSearchBarHandler();
        frame->show();
    }
    void TearDown() override
    {
        handler->EEMemo = nullptr;
        delete memo;
        SearchBarTest::TearDown();
    }
    QWidget host;
    TEEMemo *memo = nullptr;
};

} // namespace

TEST_F(MemoSearchTest, TheMenuOffersTextOptionsAndFindWrapsInTheMemo)
{
    EXPECT_FALSE(frame->miFindData->isVisible());
    EXPECT_FALSE(frame->miFindColumn->isVisible());
    EXPECT_TRUE(frame->miRegex->isVisible());
    EXPECT_TRUE(frame->miWholeWord->isVisible());
    EXPECT_TRUE(frame->miBar2->isVisible());
    frame->cbFind->setEditText(QStringLiteral("cat"));
    const qint64 starts[] = {0, 8, 17, 0};
    for (const qint64 start : starts) {
        handler->SearchNext();
        EXPECT_EQ(memo->GetSelectionStart(0), start);
        EXPECT_TRUE(frame->laWarning->text().isEmpty());
    }
    frame->cbFind->setEditText(QStringLiteral("cow"));
    handler->SearchNext();
    EXPECT_EQ(frame->laWarning->text(), QStringLiteral("Phrase not found"));
}

TEST_F(MemoSearchTest, ReplaceAllCountsItsReplacements)
{
    handler->ShowReplace();
    ASSERT_TRUE(handler->ShowingReplace());
    frame->cbFind->setEditText(QStringLiteral("cat"));
    frame->edReplace->setText(QStringLiteral("cow"));
    handler->Replace(true);
    EXPECT_EQ(frame->laMessage->text(), QStringLiteral("Replaced 3;"));
    EXPECT_EQ(QByteArray(memo->GetTextPointer()), QByteArray("cow dog cow bird cow"));
}

namespace {

// A grid of three fields over a table in memory, its search bar in the
// "Find Field" mode.
class FieldSearchTest : public SearchBarTest {
protected:
    void SetUp() override
    {
        SearchBarTest::SetUp();
        for (const char *name : {"Name", "City", "Country"})
            table.FieldDefs().Add(QString::fromLatin1(name), ftWideString, 40);
        table.CreateDataSet();
        table.Append();
        table.FieldByName(QStringLiteral("Name"))->SetAsString(QStringLiteral("Ann"));
        table.Post();
        grid = new TZelmoraGrid(&host);
        grid->SetDataSet(&table);
        host.resize(500, 300);
        grid->setGeometry(0, 0, 480, 200);
        handler->SetZGrid(grid);
        handler->BecomeActiveSearchBarHandler();
        frame->show();
        host.show();
        frame->miFindColumn->trigger();
    }
    void TearDown() override
    {
        handler->SetZGrid(nullptr);
        delete grid;
        SearchBarTest::TearDown();
    }
    // The field name under the grid's cursor.
    QString currentField() const
    {
        TColumn *column = grid->Column(grid->Col() - grid->IndicatorOffset());
        return column && column->Field ? column->Field->FieldName : QString();
    }
    // Picks an entry of the find box's list as a click on it does.
    void pick(const QString &entry)
    {
        const int index = frame->cbFind->findText(entry);
        ASSERT_GE(index, 0) << entry.toStdString();
        frame->cbFind->setCurrentIndex(index);
        emit frame->cbFind->activated(index);
    }
    QWidget host;
    TClientDataSet table;
    TZelmoraGrid *grid = nullptr;
};

} // namespace

TEST_F(FieldSearchTest, TheBoxListsTheFieldsAndKeepsNoHistory)
{
    EXPECT_TRUE(frame->miFindColumn->isChecked());
    EXPECT_FALSE(frame->miFindData->isChecked());
    EXPECT_EQ(boxItems(), (QStringList{QStringLiteral("Name"), QStringLiteral("City"), QStringLiteral("Country")}));
    EXPECT_EQ(frame->cbFind->lineEdit()->placeholderText(), QStringLiteral("Find Field"));
    EXPECT_FALSE(handler->SupportsSearchHistory());
    search(QStringLiteral("City"));
    EXPECT_EQ(boxItems().size(), 3) << "a field search is not recorded";
}

TEST_F(FieldSearchTest, PickingAFieldMovesTheCursorToItsColumn)
{
    const struct {
        const char *picked;
        bool countryHidden;
        const char *expected;
        bool found;
    } cases[] = {
        {"Country", false, "Country", true},
        {"City", false, "City", true},
        {"Name", false, "Name", true},
        {"Country", true, "Name", false}, // a hidden column is not gone to
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.picked);
        grid->Column(2)->Visible = !c.countryHidden;
        grid->SetCol(grid->IndicatorOffset());
        pick(QString::fromLatin1(c.picked));
        EXPECT_EQ(currentField(), QString::fromLatin1(c.expected));
        EXPECT_EQ(frame->laWarning->text().isEmpty(), c.found);
    }
}

TEST_F(FieldSearchTest, TypedTextFindsTheNextMatchingTitleAndWraps)
{
    // "c" matches City and Country, ignoring letter case; the search goes
    // on from the current column and wraps to the first.
    frame->cbFind->setEditText(QStringLiteral("c"));
    const char *expected[] = {"City", "Country", "City"};
    for (const char *field : expected) {
        handler->SearchNext();
        EXPECT_EQ(currentField(), QString::fromLatin1(field));
    }
    frame->cbFind->setEditText(QStringLiteral("zip"));
    handler->SearchNext();
    EXPECT_EQ(currentField(), QStringLiteral("City")) << "a failed search keeps the column";
    EXPECT_EQ(frame->laWarning->text(), QStringLiteral("Phrase not found"));
}

namespace {

// The same grid over four records, its search bar in the "Find Data" mode.
class DataSearchTest : public FieldSearchTest {
protected:
    void SetUp() override
    {
        FieldSearchTest::SetUp();
        const char *rows[][2] = {{"Ann", "Oslo"}, {"Bob", "Rome"}, {"Cy", "Oslo"}, {"Dee", "(none)"}};
        table.First();
        for (const auto &row : rows) {
            if (&row == &rows[0])
                table.Edit();
            else
                table.Append();
            table.FieldByName(QStringLiteral("Name"))->SetAsString(QString::fromLatin1(row[0]));
            table.FieldByName(QStringLiteral("City"))->SetAsString(QString::fromLatin1(row[1]));
            table.Post();
        }
        frame->miFindData->trigger();
        table.First();
        grid->SetCol(grid->IndicatorOffset());
    }
};

} // namespace

TEST_F(DataSearchTest, TheWalkGoesOnInTheRowThenRecordByRecordAndWrapsBothWays)
{
    // Each step: the text, forward or not, and where the cursor ends
    // (record number, field); a failed search leaves it where it was.
    const struct {
        const char *text;
        bool forward;
        int record;
        const char *field;
    } steps[] = {
        {"oslo", true, 1, "City"}, // a new text looks at the current row first
        {"oslo", true, 3, "City"}, // repeated, it starts after the current cell
        {"oslo", true, 1, "City"}, // past the last record it goes on at the first
        {"rome", false, 2, "City"}, // backward from the first record: the last, then up
        {"ROME", true, 2, "City"},  // letter case is ignored
        {"zzz", true, 2, "City"},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(std::string(step.text) + (step.forward ? " next" : " previous"));
        frame->cbFind->setEditText(QString::fromLatin1(step.text));
        if (step.forward)
            handler->SearchNext();
        else
            handler->SearchPrevious();
        EXPECT_EQ(table.RecNo(), step.record);
        EXPECT_EQ(currentField(), QString::fromLatin1(step.field));
    }
    EXPECT_EQ(frame->laWarning->text(), QStringLiteral("Phrase not found"));
}

TEST_F(DataSearchTest, MatchCaseAndTheIgnoredValueAreNeverFound)
{
    frame->miMatchCase->setChecked(true);
    frame->cbFind->setEditText(QStringLiteral("oslo"));
    handler->SearchNext();
    EXPECT_EQ(frame->laWarning->text(), QStringLiteral("Phrase not found"));
    EXPECT_EQ(table.RecNo(), 1);

    // The grid's own marker for an empty cell contains "none" but is never
    // a hit.
    frame->miMatchCase->setChecked(false);
    handler->SetIgnoreValueForGrid(QStringLiteral("(none)"));
    frame->cbFind->setEditText(QStringLiteral("none"));
    handler->SearchNext();
    EXPECT_EQ(frame->laWarning->text(), QStringLiteral("Phrase not found"));
    EXPECT_EQ(table.RecNo(), 1);
}
