// MySQL and MariaDB tables: the rows line with its estimate mark or last
// exact count, the sizes in lines and columns, sorting by value, and the
// numbers each twin reads.
#include "CMTable_MYSQL.h"
#include "ModelTestSupport.h"
#include "StringListTarget.h"

#include <functional>
#include <memory>

namespace {

using namespace modeltest;

// The kinds of a twin's table: the status properties and four rows.
struct TwinKind {
    TCMObjectType type;
    // Property numbers that differ between the twins; the fixture and the writes below take them
    // from here instead of fixed numbers.
    qint32 rows, dataLength, maxDataLength, rowsLastUpdate, systemVersioning;
};
// The same number can mean different things: 43 is the maximum data length in MySQL but the data
// length in MariaDB. Using the wrong twin's entry would read a valid value of the wrong property.
const TwinKind MySqlKind{Table_MYSQL, 45, 40, 43, 59, -1};
const TwinKind MariaDbKind{Table_MARIADB, 47, 43, 46, 60, 61};

class MySqlTableTest : public ModelTest {
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        for (const TwinKind &kind : {MySqlKind, MariaDbKind}) {
            // Built anew for each twin because the numbers come from the kind. The numbers written
            // out here, such as 11 for the engine and 17 for the comment, are the same in both.
            const KorFixtureProperty properties[] = {
                {0, KorPropertyText},  {1, KorPropertyText},   {2, KorPropertyText},
                {3, KorPropertyHandle}, {11, KorPropertyText}, {17, KorPropertyText},
                {kind.rows, KorPropertyUInt64}, {kind.dataLength, KorPropertyUInt64},
                {kind.maxDataLength, KorPropertyUInt64}, {kind.rowsLastUpdate, KorPropertyText},
                {61, KorPropertyBool}};
            // Rows stands first because the estimate test reads the line at position 0.
            const KorFixtureInfoRow rows[] = {{"Rows", kind.rows, -1, 4},
                                              {"Engine", 11, -1, 2},
                                              {"Data Length", kind.dataLength, -1, 4},
                                              {"Comment", 17, -1, 2}};
            Fixtures().defineKind(kind.type, properties, std::size(properties), rows, std::size(rows));
        }
    }

    // A table of the twin with these values, fetched.
    template <class T>
    std::unique_ptr<T> Table(const char *engine, quint64 rows, const char *lastUpdate = "", quint64 dataLength = 0)
    {
        // Chosen by the template argument: TCMTable_MYSQL gets the MySQL numbers and any other
        // type gets the MariaDB ones.
        const TwinKind &kind = std::is_same_v<T, TCMTable_MYSQL> ? MySqlKind : MariaDbKind;
        auto table = std::make_unique<T>();
        // The object needs its core handle before the bracket is opened on it and before any
        // setter runs.
        table->FCCHandle = NewRoot(kind.type);
        // One bracket covers the writes and the fetch. It refers to the object on the heap, not to
        // the unique_ptr, so it can still close correctly when the pointer is moved out by the
        // return.
        TCMAccessBracket bracket(*table, TCMAccessBracket::ReadWrite);
        table->setEngine(QString::fromUtf8(engine));
        table->setRows(rows);
        table->setDataLength(dataLength);
        // Written by number because the property differs by twin. The fetch must follow all
        // writes, or the cached values would miss them.
        table->writeString(kind.rowsLastUpdate, QString::fromUtf8(lastUpdate), -1);
        table->fetchProperties();
        return table;
    }
};

QStringList Lines(TCMBase &object) { return InfoLines(object); }

TEST_F(MySqlTableTest, TheRowsLineMarksEstimatesOrNamesTheLastExactCount)
{
    struct Case {
        bool maria;
        const char *engine;
        const char *lastUpdate;
        const char *line;
    };
    // Which engines count as estimating depends on the twin: columnstore is marked in MariaDB,
    // while ColumnStore in MySQL is not. A valid last update replaces the mark even for InnoDB,
    // since the count is then an exact one taken at that time.
    const Case cases[] = {
        {false, "InnoDB", "", "Rows=1,234,567 (Est.)"},
        {false, "ndbcluster", "", "Rows=1,234,567 (Est.)"},
        {false, "MyISAM", "", "Rows=1,234,567"},
        {false, "InnoDB", "2024-03-01 10:00:00", "Rows=1,234,567 (Last Update: 2024-03-01 10:00:00)"},
        {true, "columnstore", "", "Rows=1,234,567 (Est.)"},
        {true, "Spider", "", "Rows=1,234,567 (Est.)"},
        {false, "ColumnStore", "", "Rows=1,234,567"},
        {true, "Aria", "", "Rows=1,234,567"},
        // A text that is no time stamp counts as never counted.
        {false, "InnoDB", "soon", "Rows=1,234,567 (Est.)"},
    };
    for (const Case &c : cases) {
        // Held by the common base class, so both twins go through the same checks; only the column
        // asked for differs.
        std::unique_ptr<TCMTable_MySqlFamily> table;
        if (c.maria)
            table = Table<TCMTable_MARIADB>(c.engine, 1234567, c.lastUpdate);
        else
            table = Table<TCMTable_MYSQL>(c.engine, 1234567, c.lastUpdate);
        EXPECT_EQ(Lines(*table).value(0), QString::fromUtf8(c.line)) << c.engine << " " << c.lastUpdate;
        // The column shows the bare number in every case, without grouping, mark or time.
        EXPECT_EQ(table->getDetailViewValue(c.maria ? loTableRowsMARIADB : loTableRowsMYSQL),
                  QStringLiteral("1234567"));
    }
}

TEST_F(MySqlTableTest, SizesShowKilobytesInColumnsAndBytesInLines)
{
    // 1025 is one byte over a kilobyte. The column rounds up to "2 KB", while the line gives 1025
    // / 1024 = 1.00 and keeps the exact bytes beside it. The maximum length was not set and shows
    // as "0 KB", not as empty.
    auto table = Table<TCMTable_MARIADB>("InnoDB", 3, "", 1025);
    EXPECT_EQ(table->getDetailViewValue(loTableDataLengthMARIADB), QStringLiteral("2 KB"));
    EXPECT_EQ(table->getDetailViewValue(loTableMaxDataLengthMARIADB), QStringLiteral("0 KB"));
    EXPECT_EQ(Lines(*table),
              (QStringList{"Rows=3 (Est.)", "Engine=InnoDB", "Data Length=1.00 KB (1,025)", "Comment=--"}));
    // The other twin's columns are not this table's.
    EXPECT_EQ(table->getDetailViewValue(loTableDataLengthMYSQL), QString());
    // The type column shows the engine name.
    EXPECT_EQ(table->getDetailViewValue(loTableTypeMARIADB), QStringLiteral("InnoDB"));
}

TEST_F(MySqlTableTest, NoLinesWhileTheDefinitionCannotBeRead)
{
    auto table = Table<TCMTable_MYSQL>("InnoDB", 1);
    // The state is changed after the fetch, so the cached values are all there and the lines are
    // left out because of the state alone. A partly incompatible definition still gives its four
    // lines.
    for (TCMJsonForwardCompatibleState state :
         {JsonForwardCompatibleStateFullyIncompatible, JsonForwardCompatibleStateUnknown}) {
        table->ForwardCompatibleState = state;
        EXPECT_TRUE(Lines(*table).isEmpty()) << state;
    }
    table->ForwardCompatibleState = JsonForwardCompatibleStatePartiallyIncompatible;
    EXPECT_EQ(Lines(*table).size(), 4);
}

TEST_F(MySqlTableTest, ColumnsSortByValueWithinOneTwin)
{
    // 9 and 10 tell number order from text order, as "9" would come after "10" in text. The data
    // lengths run the other way, 9000 against 100, so a comparison that used the wrong property
    // would give the wrong sign.
    auto nine = Table<TCMTable_MYSQL>("MyISAM", 9, "", 9000);
    auto ten = Table<TCMTable_MYSQL>("InnoDB", 10, "", 100);
    auto maria = Table<TCMTable_MARIADB>("Aria", 1);
    EXPECT_LT(nine->compareWith(ten.get(), loTableRowsMYSQL), 0);
    EXPECT_GT(nine->compareWith(ten.get(), loTableDataLengthMYSQL), 0);
    EXPECT_GT(nine->compareWith(ten.get(), loTableTypeMYSQL), 0); // "MyISAM" after "InnoDB"
    EXPECT_EQ(nine->compareWith(nine.get(), loTableRowsMYSQL), 0);
    EXPECT_EQ(nine->compareWith(ten.get(), loTableRowsMARIADB), 0);
    // Tables of different twins compare as equal, as do a column of the other twin and a null
    // partner; none of these may crash or give an order.
    EXPECT_EQ(nine->compareWith(maria.get(), loTableRowsMYSQL), 0);
    EXPECT_EQ(nine->compareWith(nullptr, loTableRowsMYSQL), 0);
}

TEST_F(MySqlTableTest, EachTwinReadsOnlyTheOptionsItHas)
{
    // Static so that the lambdas below can use it without a capture; a lambda with a capture could
    // not become the plain function pointer the entry needs.
    static std::vector<qint32> asked;
    // Records the property number and gives back no text. The test is about which numbers are
    // asked for, not about values.
    EntrySwap text(kor::objectReadString, +[](void *, std::int32_t p, std::int32_t, char **t) {
        asked.push_back(p);
        *t = nullptr;
    });
    EntrySwap flag(kor::objectReadBool, +[](void *, std::int32_t p, std::int32_t) -> ZBool {
        asked.push_back(p);
        return 0;
    });
    TCMTable_MYSQL mysql;
    TCMTable_MARIADB maria;
    mysql.FCCHandle = NewRoot(Table_MYSQL);
    maria.FCCHandle = NewRoot(Table_MARIADB);
    // Both brackets stay open over all reads, so a read that records nothing was answered by the
    // class itself and not stopped by missing access.
    TCMAccessBracket one(mysql, TCMAccessBracket::Read);
    TCMAccessBracket two(maria, TCMAccessBracket::Read);
    const std::function<void()> reads[] = {[&] { maria.Compression(); }, [&] { mysql.SystemVersioningEnabled(); },
                                           [&] { mysql.Compression(); }, [&] { maria.SystemVersioningEnabled(); },
                                           [&] { mysql.RowsLastUpdate(); }, [&] { maria.RowsLastUpdate(); }};
    // Matched to the reads by position. The first two are options the twin lacks and must not
    // reach the core at all; then 18 is compression in MySQL, 61 system versioning in MariaDB, and
    // 59 and 60 the last update of each.
    const std::vector<qint32> expected[] = {{}, {}, {18}, {61}, {59}, {60}};
    for (std::size_t i = 0; i < std::size(reads); ++i) {
        // Emptied before each read, so the comparison also proves that a property is asked for
        // exactly once.
        asked.clear();
        reads[i]();
        EXPECT_EQ(asked, expected[i]) << i;
    }
}

} // namespace
