// The window of record buffers: a view that shows a few rows walks a long
// result set in both directions, by steps and jumps, and always sees the
// active record inside its window with the right row in every buffer.
#include "DataTestSupport.h"

#include "CCDataset.h"

using namespace libkorInterface;

namespace {

class RowsLink : public TDataLink {
public:
    RowsLink() { SetBufferCount(5); }
    int changes = 0;

protected:
    void DataSetChanged() override { ++changes; }
};

class DataSetWindowTest : public LibkorDataTest {};

// The row number the link's i-th record shows, read through the dataset.
int rowInLink(TCCDataset &dataset, RowsLink &link, int i)
{
    const int saved = link.ActiveRecord();
    link.SetActiveRecord(i);
    const int row = dataset.Fields(0)->AsString().toInt();
    link.SetActiveRecord(saved);
    return row;
}

} // namespace

TEST_F(DataSetWindowTest, TheActiveRecordStaysInsideTheWindow)
{
    std::vector<std::string> texts;
    for (int i = 1; i <= 200; ++i)
        texts.push_back(std::to_string(i));
    std::vector<const char *> cells;
    for (const std::string &text : texts)
        cells.push_back(text.c_str());
    void *set = resultSet(ccMYSQL, {{"n", std::uint32_t(DatasetFieldTypeString), 10, 1}}, cells);

    TCCDataset dataset;
    dataset.SetCCHandle(set);
    RowsLink link;
    link.SetDataSet(&dataset);
    dataset.Open();
    EXPECT_EQ(dataset.BufferCount(), 5);

    const auto check = [&](int expected) {
        SCOPED_TRACE(expected);
        ASSERT_EQ(dataset.RecNo(), expected);
        ASSERT_EQ(dataset.Fields(0)->AsString().toInt(), expected);
        ASSERT_GE(link.ActiveRecord(), 0);
        ASSERT_LT(link.ActiveRecord(), link.RecordCount());
        for (int i = 0; i < link.RecordCount(); ++i)
            ASSERT_EQ(rowInLink(dataset, link, i), expected - link.ActiveRecord() + i);
    };
    check(1);
    for (int row = 2; row <= 200; ++row) {
        dataset.Next();
        check(row);
    }
    dataset.Next();
    EXPECT_TRUE(dataset.Eof());
    check(200);
    for (int row = 199; row >= 150; --row) {
        dataset.Prior();
        check(row);
    }
    dataset.SetRecNo(17);
    check(17);
    EXPECT_EQ(dataset.MoveBy(-30), -16);
    EXPECT_TRUE(dataset.Bof());
    check(1);
    dataset.GotoMyBookmark(500); // beyond the end: the last row
    check(200);
    dataset.GotoMyBookmark(0); // before the first row
    check(1);
    dataset.GotoBookmark2(QByteArray("\x09\0\0\0\0\0\0\0", 8));
    check(10);
    dataset.Last();
    check(200);
    EXPECT_GT(link.changes, 0);
    link.SetDataSet(nullptr);
}
