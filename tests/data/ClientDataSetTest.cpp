// The in-memory dataset: editing sequences leave the records in the right
// order with the right current record, Locate finds by values, bookmarks
// follow their record through inserts and deletes, and what may not be
// stored is refused.
#include "ClientDataSet.h"
#include "DataSetFields.h"

#include <gtest/gtest.h>

namespace {

// A table of names and numbers, seen through a view of few rows so that the
// dataset's window of buffers has to move.
class ClientDataSetTest : public ::testing::Test {
protected:
    class ViewLink : public TDataLink {
    public:
        ViewLink() { SetBufferCount(3); }
    };

    // The field definitions have to be in place when CreateDataSet runs. That call also leaves the
    // dataset open, so tests can append at once. The view is attached first, so its three-row
    // window is there from the opening on.
    void SetUp() override
    {
        dataset.FieldDefs().Add(QStringLiteral("Name"), ftWideString, 40);
        dataset.FieldDefs().Add(QStringLiteral("Number"), ftInteger);
        view.SetDataSet(&dataset);
        dataset.CreateDataSet();
    }

    // Both accessors look the field up on each call instead of keeping a pointer, so they also
    // serve after a test has closed and recreated the dataset.
    TField *name() { return dataset.FieldByName(QStringLiteral("Name")); }
    TField *number() { return dataset.FieldByName(QStringLiteral("Number")); }

    // The new record goes last and stays current after Post; LocatePostsAPendingEdit relies on
    // that when it edits straight after adding.
    void add(const QString &text, int value)
    {
        dataset.Append();
        name()->SetAsString(text);
        number()->SetAsInteger(value);
        dataset.Post();
    }

    // The names in record order; the current record is kept.
    QString names()
    {
        const int recNo = dataset.RecNo();
        QStringList list;
        dataset.First();
        while (!dataset.Eof()) {
            list << name()->AsString();
            dataset.Next();
        }
        // An empty dataset reports -1, and then there is no record to go back to.
        if (recNo > 0)
            dataset.SetRecNo(recNo);
        return list.join(',');
    }

    // Runs a script: "A x" appends x, "I x" inserts x, "E x" edits the name
    // to x, "P" posts, "C" cancels, "D" deletes, "G n" goes to record n.
    void run(const QString &script)
    {
        for (const QString &step : script.split(';', Qt::SkipEmptyParts)) {
            const QString op = step.trimmed().left(1);
            // Skips the letter and the blank after it: "G 5" gives "5", while "P" gives an empty
            // text.
            const QString arg = step.trimmed().mid(2);
            if (op == "A")
                dataset.Append();
            else if (op == "I")
                dataset.Insert();
            else if (op == "E")
                dataset.Edit();
            else if (op == "P")
                dataset.Post();
            else if (op == "C")
                dataset.Cancel();
            else if (op == "D")
                dataset.Delete();
            else if (op == "G")
                dataset.SetRecNo(arg.toInt());
            // The text is set after the step has entered edit or insert mode, because a field
            // refuses values in browse mode. Number is left alone, so scripted rows keep NULL
            // there.
            if ((op == "A" || op == "I" || op == "E") && !arg.isEmpty())
                name()->SetAsString(arg);
        }
    }

    // Members are destroyed in reverse order, so the link goes before the dataset it is attached
    // to.
    TClientDataSet dataset;
    ViewLink view;
};

// The expected names have the form names() returns: joined by commas, and empty when no record is
// left, in which case recNo is -1.
struct EditCase {
    const char *script;
    const char *names;
    int recNo; // after the script
};

// GoogleTest finds this function through the namespace of EditCase, so it has to stay there.
// Without it a failing case would be shown as raw bytes instead of its script.
void PrintTo(const EditCase &c, std::ostream *os) { *os << c.script; }

class ClientDataSetEditing : public ClientDataSetTest, public ::testing::WithParamInterface<EditCase> {};

// An insert takes the current record's place and pushes that record down: in a,b,c at record 2, x
// becomes 2 and b becomes 3. A delete keeps the number, so the following record becomes current;
// if the last one went, the new last is current, as 3 of 3 falls to 2. Cancelling an insert
// returns to the record that was current before. A script has to end with P, C or D, since the
// test expects browse mode afterwards.
const EditCase editCases[] = {
    {"A a;P;A b;P;A c;P", "a,b,c", 3},
    {"I x;P", "x", 1},
    {"A a;P;A b;P;G 1;I x;P", "x,a,b", 1},
    {"A a;P;A b;P;A c;P;G 2;I x;P", "a,x,b,c", 2},
    {"A a;P;A b;P;G 1;I x;C", "a,b", 1},
    {"A a;P;A b;P;G 2;I x;C", "a,b", 2},
    {"A a;P;A b;C", "a", 1},
    {"I x;C", "", -1},
    {"A a;P;A b;P;G 1;E z;P", "z,b", 1},
    {"A a;P;A b;P;G 1;E z;C", "a,b", 1},
    {"A a;P;A b;P;A c;P;G 2;D", "a,c", 2},
    {"A a;P;A b;P;A c;P;G 3;D", "a,b", 2},
    {"A a;P;D", "", -1},
    {"A a;P;A b;P;G 1;I x;D", "a,b", 1}, // deleting a row being inserted cancels it
    // Many rows: the window of three buffers has to move.
    {"A a;P;A b;P;A c;P;A d;P;A e;P;A f;P;G 5;I x;P;G 1;I y;P", "y,a,b,c,d,x,e,f", 1},
    {"A a;P;A b;P;A c;P;A d;P;A e;P;A f;P;G 6;D;G 1;D", "b,c,d,e", 1},
};

TEST_P(ClientDataSetEditing, LeavesTheRecordsInOrder)
{
    const EditCase &c = GetParam();
    run(QString::fromLatin1(c.script));
    EXPECT_EQ(dataset.State(), dsBrowse);
    // Checked before names() walks the dataset, so this sees the position the script itself left.
    EXPECT_EQ(dataset.RecNo(), c.recNo);
    const QString expected = QString::fromLatin1(c.names);
    EXPECT_EQ(names(), expected);
    // The names contain no commas, so "a,b,c" with two commas means three records. Empty text
    // needs its own branch, because the sum would give 1.
    EXPECT_EQ(dataset.RecordCount(), expected.isEmpty() ? 0 : int(expected.count(',')) + 1);
    EXPECT_EQ(dataset.RecNo(), c.recNo) << "reading the names keeps the current record";
}

INSTANTIATE_TEST_SUITE_P(Scripts, ClientDataSetEditing, ::testing::ValuesIn(editCases));

TEST_F(ClientDataSetTest, ANewRowKnowsItsPlaceWhileItIsInserted)
{
    // The script stops without posting. The pending x already reports place 2, the one b held,
    // although it is not counted yet.
    run("A a;P;A b;P;A c;P;G 2;I x");
    EXPECT_EQ(dataset.RecNo(), 2);
    EXPECT_EQ(dataset.RecordCount(), 3) << "the new row counts once posted";
    dataset.Cancel();
    // Three records remain after the cancel, so the appended row stands at 4, one past
    // RecordCount.
    run("A y");
    EXPECT_EQ(dataset.RecNo(), 4);
    EXPECT_TRUE(dataset.Eof());
    dataset.Cancel();
}

// Several field names are separated by semicolons, with values as a list in the same order; a
// single field takes a bare value. Options of 0 ask for the whole text in matching case.
struct LocateCase {
    const char *fields;
    QVariant values;
    TLocateOptions options;
    int recNo; // 0: not found
};

// A list or a null variant converts to empty text, so those cases print just their field names.
void PrintTo(const LocateCase &c, std::ostream *os) { *os << c.fields << " " << c.values.toString().toStdString(); }

class ClientDataSetLocate : public ClientDataSetTest, public ::testing::WithParamInterface<LocateCase> {};

// The rows are Alpha 10, Beta 20, Gamma 30, Delta NULL and Beta 40. The "name" case shows that
// field names ignore case while values do not: an unknown field would throw, but this search
// merely finds nothing. The text "20" matches the integer 20, and a null variant matches the NULL
// in row 4. Beta with 40 has to pass over row 2 and reach row 5.
const LocateCase locateCases[] = {
    {"Name", QStringLiteral("Beta"), 0, 2},
    {"name", QStringLiteral("beta"), 0, 0},
    {"Name", QStringLiteral("beta"), loCaseInsensitive, 2},
    {"Name", QStringLiteral("Gam"), 0, 0},
    {"Name", QStringLiteral("Gam"), loPartialKey, 3},
    {"Name", QStringLiteral("be"), loPartialKey | loCaseInsensitive, 2},
    {"Number", 30, 0, 3},
    {"Number", QStringLiteral("20"), 0, 2},
    {"Number", QVariant(), 0, 4},
    {"Name;Number", QVariantList{QStringLiteral("Beta"), 40}, 0, 5},
    {"Name;Number", QVariantList{QStringLiteral("Beta"), 99}, 0, 0},
};

TEST_P(ClientDataSetLocate, FindsTheFirstMatchingRecord)
{
    const LocateCase &c = GetParam();
    add("Alpha", 10);
    add("Beta", 20);
    add("Gamma", 30);
    // Built by hand because add() would give Number a value.
    dataset.Append();
    name()->SetAsString(QStringLiteral("Delta")); // Number stays NULL
    dataset.Post();
    add("Beta", 40);
    // The adds leave record 5 current. No case expects record 1, so starting there tells a hit
    // from a search that did not move.
    dataset.SetRecNo(1);
    EXPECT_EQ(dataset.Locate(QString::fromLatin1(c.fields), c.values, c.options), c.recNo != 0);
    EXPECT_EQ(dataset.RecNo(), c.recNo ? c.recNo : 1) << "not found: the dataset stays where it was";
}

INSTANTIATE_TEST_SUITE_P(Keys, ClientDataSetLocate, ::testing::ValuesIn(locateCases));

TEST_F(ClientDataSetTest, LocatePostsAPendingEdit)
{
    add("Alpha", 10);
    add("Beta", 20);
    dataset.Edit();
    name()->SetAsString(QStringLiteral("Omega"));
    // Omega exists only in the pending edit of record 2, so it has to be posted before the search
    // can find it.
    EXPECT_TRUE(dataset.Locate(QStringLiteral("Name"), QStringLiteral("Omega")));
    EXPECT_EQ(dataset.State(), dsBrowse);
    EXPECT_EQ(dataset.RecNo(), 2);
    // An unknown field raises an error, unlike a value that is not found, which returns false.
    EXPECT_THROW(dataset.Locate(QStringLiteral("Missing"), 1), EDatabaseError);
}

TEST_F(ClientDataSetTest, BookmarksFollowTheirRecord)
{
    for (const char *text : {"a", "b", "c", "d"})
        add(QString::fromLatin1(text), 0);
    dataset.SetRecNo(3);
    const TBookmark c = dataset.GetBookmark();
    dataset.SetRecNo(2);
    const TBookmark b = dataset.GetBookmark();
    // The sign follows record order: b at 2 comes before c at 3, although its bookmark was taken
    // later.
    EXPECT_LT(dataset.CompareBookmarks(b, c), 0);
    EXPECT_GT(dataset.CompareBookmarks(c, b), 0);
    EXPECT_EQ(dataset.CompareBookmarks(c, c), 0);

    // Two inserts at the top give y,x,a,b,c,d, which moves c from 3 to 5. Deleting b brings it to
    // 4, where its bookmark has to lead.
    run("G 1;I x;P;G 1;I y;P;G 4;D"); // b moved to the 4th place and went
    EXPECT_EQ(names(), QStringLiteral("y,x,a,c,d"));
    EXPECT_TRUE(dataset.BookmarkValid(c));
    EXPECT_FALSE(dataset.BookmarkValid(b));
    dataset.GotoBookmark(c);
    EXPECT_EQ(dataset.RecNo(), 4);
    EXPECT_EQ(name()->AsString(), QStringLiteral("c"));
    EXPECT_THROW(dataset.GotoBookmark(b), EDatabaseError);

    dataset.Edit();
    EXPECT_TRUE(dataset.GetBookmark().size() > 0) << "a record being edited keeps its bookmark";
    dataset.Cancel();
    dataset.Append();
    EXPECT_TRUE(dataset.GetBookmark().isEmpty()) << "a new record has none yet";
    dataset.Cancel();
}

TEST_F(ClientDataSetTest, ValuesOfEveryKeptTypeSurviveAPost)
{
    TClientDataSet typed;
    typed.FieldDefs().Add(QStringLiteral("S"), ftString, 10);
    typed.FieldDefs().Add(QStringLiteral("W"), ftWideString, 10);
    typed.FieldDefs().Add(QStringLiteral("I"), ftInteger);
    typed.FieldDefs().Add(QStringLiteral("L"), ftLargeint);
    typed.FieldDefs().Add(QStringLiteral("F"), ftFloat);
    typed.FieldDefs().Add(QStringLiteral("B"), ftBoolean);
    typed.FieldDefs().Add(QStringLiteral("D"), ftDateTime);
    typed.FieldDefs().Add(QStringLiteral("N"), ftInteger);
    typed.CreateDataSet();
    typed.Append();
    // Thirteen characters go into a field of size 10, so the last three are lost without an error.
    typed.FieldByName("S")->SetAsString(QStringLiteral("0123456789xyz"));
    typed.FieldByName("W")->SetAsString(QStringLiteral("\u00e4\u6f22\u5b57"));
    typed.FieldByName("I")->SetAsInteger(-7);
    // Two to the power of 40 does not fit into 32 bits, so a value narrowed on the way would show.
    typed.FieldByName("L")->SetAsLargeInt(Q_INT64_C(1) << 40);
    typed.FieldByName("F")->SetAsFloat(2.5);
    typed.FieldByName("B")->SetAsBoolean(false);
    // Like 2.5 above, this number is exact in binary, so the test can compare with plain equality.
    typed.FieldByName("D")->SetAsDateTime(45000.25);
    typed.Post();
    // A second record is posted with nothing set; all its fields have to read as NULL, not as zero
    // or as values left from the first.
    typed.Append();
    typed.Post();
    typed.First();
    EXPECT_EQ(typed.FieldByName("S")->AsString(), QStringLiteral("0123456789")) << "cut at the size";
    EXPECT_EQ(typed.FieldByName("W")->AsString(), QStringLiteral("\u00e4\u6f22\u5b57"));
    EXPECT_EQ(typed.FieldByName("I")->AsInteger(), -7);
    EXPECT_EQ(typed.FieldByName("L")->AsLargeInt(), Q_INT64_C(1) << 40);
    EXPECT_EQ(typed.FieldByName("F")->AsFloat(), 2.5);
    EXPECT_FALSE(typed.FieldByName("B")->IsNull()) << "False is a value, not NULL";
    EXPECT_FALSE(typed.FieldByName("B")->AsBoolean());
    EXPECT_EQ(typed.FieldByName("D")->AsDateTime(), 45000.25);
    EXPECT_TRUE(typed.FieldByName("N")->IsNull());
    typed.Next();
    for (int i = 0; i < typed.FieldCount(); ++i)
        EXPECT_TRUE(typed.Fields(i)->IsNull()) << i;
}

// A real field shows, and hands out as text, the shortest text that reads
// back as its value, as every grid and preview shows a real.
TEST_F(ClientDataSetTest, ARealFieldsTextIsTheShortestThatReadsBack)
{
    // The product 3 * 0.99 is a different double from 2.97, so it needs 17 digits where 2.97 needs
    // three.
    const std::pair<double, const char *> cases[] = {{3 * 0.99, "2.9699999999999998"},
                                                     {2.97, "2.97"},
                                                     {0.1 + 0.2, "0.30000000000000004"},
                                                     {123456789.123456789, "123456789.12345679"},
                                                     {-4.0, "-4"},
                                                     {1e-7, "1e-07"},
                                                     {1e300, "1e+300"}};
    TClientDataSet reals;
    reals.FieldDefs().Add(QStringLiteral("F"), ftFloat);
    reals.CreateDataSet();
    TField *field = reals.FieldByName(QStringLiteral("F"));
    for (const auto &[value, text] : cases) {
        SCOPED_TRACE(text);
        reals.Append();
        field->SetAsFloat(value);
        reals.Post();
        EXPECT_EQ(field->AsString().toStdString(), text);
        EXPECT_EQ(field->DisplayText().toStdString(), text);
        EXPECT_EQ(field->AsString().toDouble(), value) << "it reads back";
    }
}

TEST_F(ClientDataSetTest, WhatMayNotBeStoredIsRefused)
{
    EXPECT_THROW(name()->SetAsString(QStringLiteral("x")), EDatabaseError) << "not in edit or insert mode";

    dataset.Close();
    // Items(0) is Name. The attribute is set while the dataset is closed, so that CreateDataSet
    // builds the field with it.
    dataset.FieldDefs().Items(0).Attributes |= faRequired;
    dataset.CreateDataSet();
    dataset.Append();
    number()->SetAsInteger(1);
    // Name is still NULL, so Post throws and keeps the row pending with its Number.
    EXPECT_THROW(dataset.Post(), EDatabaseError);
    EXPECT_EQ(dataset.State(), dsInsert) << "the row can still be completed";
    name()->SetAsString(QStringLiteral("named"));
    dataset.Post();
    EXPECT_EQ(dataset.RecordCount(), 1);

    TClientDataSet none;
    EXPECT_THROW(none.CreateDataSet(), EDatabaseError);
    // A refused CreateDataSet must leave the dataset closed, not half open.
    EXPECT_FALSE(none.Active());
    TClientDataSet blob;
    blob.FieldDefs().Add(QStringLiteral("Picture"), ftBlob);
    EXPECT_THROW(blob.CreateDataSet(), EDatabaseError);
    EXPECT_FALSE(blob.Active());
}

TEST_F(ClientDataSetTest, EmptyDataSetDropsEveryRecordAndAPendingInsert)
{
    add("a", 1);
    add("b", 2);
    int cancels = 0;
    dataset.AfterCancel = [&](TDataSet *) { ++cancels; };
    dataset.Insert();
    // The pending insert is ended as a cancel, so AfterCancel fires once before the test finds the
    // dataset empty and browsing.
    dataset.EmptyDataSet();
    EXPECT_EQ(cancels, 1);
    EXPECT_TRUE(dataset.Active());
    EXPECT_EQ(dataset.State(), dsBrowse);
    EXPECT_EQ(dataset.RecordCount(), 0);
    EXPECT_TRUE(dataset.IsEmpty());
    EXPECT_TRUE(dataset.Eof());
    add("c", 3);
    EXPECT_EQ(names(), QStringLiteral("c"));
}

TEST_F(ClientDataSetTest, ClosingDiscardsTheRecords)
{
    add("a", 1);
    dataset.Close();
    dataset.CreateDataSet();
    EXPECT_EQ(dataset.RecordCount(), 0);
    // The field definitions outlive Close, so CreateDataSet can build both fields again without
    // new ones.
    EXPECT_EQ(dataset.FieldCount(), 2);
}

} // namespace
