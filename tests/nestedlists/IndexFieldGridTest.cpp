// The index-field grid of the popup editors: moving a record up and down,
// refusing new rows while inserting is off, and fitting the Name column to
// the popup's width.
#include "PopupEditForms.h"

#include "ClientDataSet.h"
#include "ZelmoraGrid.h"

#include <QToolButton>

#include <optional>

#include <gtest/gtest.h>

namespace {

// Gives each test a fresh form whose index-field data holds three records, alpha, beta and gamma,
// with the cursor on the first.
class IndexFieldGridTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        form = new TPopupEditForm(owner);
        // Borrowed from the form's smart pointer, so it dangles once TearDown has deleted the
        // owner.
        data = form->mdIndexFields.get();
        fill();
    }
    void TearDown() override { delete owner; }

    // Tests call this again halfway to get the starting records back. It ends on record 1, so
    // position checks afterwards have a known start.
    void fill()
    {
        data->EmptyDataSet();
        // (name, selected, subPart); a missing subPart is NULL.
        append("alpha", true, 1);
        append("beta", false, std::nullopt);
        append("gamma", true, 3);
        data->First();
    }

    void append(const QString &name, bool selected, std::optional<int> subPart)
    {
        data->Append();
        data->FieldByName("Name")->SetAsString(name);
        data->FieldByName("Selected")->SetAsBoolean(selected);
        // Leaving SubPart unset keeps it NULL, which records() prints as "null". A move that
        // turned the NULL into 0 would therefore show up.
        if (subPart)
            data->FieldByName("SubPart")->SetAsInteger(*subPart);
        data->Post();
    }

    // Every record as "name selected subPart", then the cursor goes back.
    QStringList records()
    {
        // The walk below moves the cursor, so its place is kept; otherwise a later RecNo check
        // would see where the walk ended and not where the tested move left it.
        const int at = data->RecNo();
        QStringList all;
        data->First();
        while (!data->Eof()) {
            TField *subPart = data->FieldByName("SubPart");
            all.append(QStringLiteral("%1 %2 %3")
                           .arg(data->FieldByName("Name")->AsString())
                           .arg(int(data->FieldByName("Selected")->AsBoolean()))
                           .arg(subPart->IsNull() ? QStringLiteral("null") : subPart->AsString()));
            data->Next();
        }
        data->SetRecNo(at);
        return all;
    }

    QWidget *owner = new QWidget;
    TPopupEditForm *form = nullptr;
    TClientDataSet *data = nullptr;
};

// Record numbers start at 1. A delta of -1 moves up and 1 moves down, and expectedRecNo is where
// the cursor must stand afterwards.
struct MoveCase {
    const char *name;
    int recNo;
    int delta;
    QStringList expected;
    int expectedRecNo;
};

TEST_F(IndexFieldGridTest, MovingSwapsAllThreeValuesAndFollowsTheRowButNotPastTheEnds)
{
    const QStringList start{"alpha 1 1", "beta 0 null", "gamma 1 3"};
    const MoveCase cases[] = {
        {"first down", 1, 1, {"beta 0 null", "alpha 1 1", "gamma 1 3"}, 2},
        {"middle up", 2, -1, {"beta 0 null", "alpha 1 1", "gamma 1 3"}, 1},
        {"middle down", 2, 1, {"alpha 1 1", "gamma 1 3", "beta 0 null"}, 3},
        {"last up", 3, -1, {"alpha 1 1", "gamma 1 3", "beta 0 null"}, 2},
        {"first up does nothing", 1, -1, start, 1},
        {"last down does nothing", 3, 1, start, 3},
    };
    for (const MoveCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Confirms that the previous pass restored the records; from a wrong order the remaining
        // cases would mean nothing.
        ASSERT_EQ(records(), start);
        data->SetRecNo(c.recNo);
        form->MoveIndexField(c.delta);
        EXPECT_EQ(records(), c.expected);
        EXPECT_EQ(data->RecNo(), c.expectedRecNo);
        // Even the moves that do nothing must leave the dataset out of edit mode and Name
        // read-only.
        EXPECT_EQ(data->State(), dsBrowse);
        EXPECT_TRUE(data->FieldByName("Name")->ReadOnly);
        fill();
    }
}

TEST_F(IndexFieldGridTest, TheUpAndDownButtonsMoveTheCurrentRecord)
{
    // QToolButton::click() does nothing on a disabled button, so both are enabled by hand.
    form->btUp->setEnabled(true);
    form->btDown->setEnabled(true);
    data->SetRecNo(1);
    form->btDown->click();
    // The second click works only if the cursor followed alpha from 1 to 2. A cursor left on 1
    // would swap beta and alpha back.
    form->btDown->click();
    EXPECT_EQ(records(), QStringList({"beta 0 null", "gamma 1 3", "alpha 1 1"}));
    EXPECT_EQ(data->RecNo(), 3);
    form->btUp->click();
    EXPECT_EQ(records(), QStringList({"beta 0 null", "alpha 1 1", "gamma 1 3"}));
    EXPECT_EQ(data->RecNo(), 2);
}

TEST_F(IndexFieldGridTest, NoNewRowWhileInsertIsDisabled)
{
    EXPECT_FALSE(form->DisableInsert());
    form->SetDisableInsert(true);
    // Both ways of adding a row must abort before the dataset leaves browse mode, so no half-made
    // record remains to be posted or cancelled.
    EXPECT_THROW(data->Append(), EAbort);
    EXPECT_THROW(data->Insert(), EAbort);
    EXPECT_EQ(data->State(), dsBrowse);
    EXPECT_EQ(data->RecordCount(), 3);

    form->SetDisableInsert(false);
    append("delta", false, 4);
    EXPECT_EQ(data->RecordCount(), 4);
}

TEST_F(IndexFieldGridTest, TheNameColumnTakesTheRestOfTheWidthButNeverLessThanTheLeast)
{
    TZelmoraGrid *grid = form->ngValue;
    ASSERT_EQ(grid->ColumnCount(), 3);
    EXPECT_EQ(grid->Column(0)->Title.Caption, "Selected");
    EXPECT_EQ(grid->Column(1)->Title.Caption, "Name");
    EXPECT_EQ(grid->Column(2)->Title.Caption, "SubPart");
    EXPECT_EQ(grid->Column(0)->Width, 32);

    // SetColWidths counts the indicator column too, so offset + 2 addresses the same column as
    // Column(2), SubPart.
    const int offset = grid->IndicatorOffset();
    grid->SetColWidths(offset + 2, 5); // narrower than the least width
    form->resize(400, 300);
    form->FormResize();
    const int least = form->GetScaledValue(20);
    EXPECT_EQ(grid->Column(2)->Width, least);
    // Name gets what is left after the scaled margin, Selected and SubPart. Without scaling that
    // is 400 - 60 - 32 - 20 = 288, and 320 once Selected is hidden.
    EXPECT_EQ(grid->Column(1)->Width, 400 - form->GetScaledValue(60) - 32 - least);

    // A hidden column leaves its width to Name.
    grid->Column(0)->Visible = false;
    form->FormResize();
    EXPECT_EQ(grid->Column(1)->Width, 400 - form->GetScaledValue(60) - least);

    // Too narrow a popup still leaves Name its least width.
    form->resize(60, 300);
    // Here the margin alone uses up the 60 pixels, so the remainder is negative and the least
    // width applies.
    form->FormResize();
    EXPECT_EQ(grid->Column(1)->Width, least);
}

TEST_F(IndexFieldGridTest, TheCheckPicturesAreKeptAsTwoDifferentBitmaps)
{
    const QByteArray checked = form->CheckedBitmapStream().Bytes();
    const QByteArray unchecked = form->UncheckedBitmapStream().Bytes();
    // Bitmap files begin with "BM". Checking both first ensures that the inequality compares two
    // pictures and not an empty stream with something else.
    ASSERT_TRUE(checked.startsWith("BM"));
    ASSERT_TRUE(unchecked.startsWith("BM"));
    EXPECT_NE(checked, unchecked);
}

} // namespace
