// The type a delimited file's column is given when one value far below the
// first rows differs from those above it: the column takes the type that
// holds both, or text.
#include "ImportFormTestSupport.h"

namespace {

using namespace importtest;

using ImportFieldTypesTest = SqliteImportFormTest;

TEST_F(ImportFieldTypesTest, AValueFarDownWidensTheColumnToATypeThatHoldsIt)
{
    struct Case {
        const char *above; // every row but one
        const char *below; // row 210 of 250
        const char *type;
    };
    const Case cases[] = {
        {"12", "-3", "INTEGER"},
        {"12", "17.5", "REAL"},
        {"12", "1e5", "REAL"},
        {"12", "007", "TEXT"},
        {"12", "12345678901234567890", "TEXT"},
        {"1.5", "-2", "REAL"},
        {"1.5", "007", "TEXT"},
        {"1.5", "2,5", "TEXT"},
        {"2024-01-10", "2024-1-5", "DATE"},
        {"2024-01-10", "2024-01-10 10:00:00", "DATETIME"},
        {"2024-01-10", "2024-02-30", "TEXT"},
        {"2024-01-10 10:00:00", "2024-01-11", "DATETIME"},
        {"2024-01-10 10:00:00", "2024-01-11 24:00:00", "TEXT"},
    };
    int file = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.above) + " then " + c.below);
        QByteArray csv = "id,value\n";
        for (int i = 1; i <= 250; ++i)
            csv += QByteArray::number(i) + ",\"" + (i == 210 ? c.below : c.above) + "\"\n";
        ASSERT_TRUE(openService());
        addSource(writeSource(QStringLiteral("values%1.csv").arg(++file), csv));
        ASSERT_TRUE(prepareAll()) << popupText();
        const std::vector<void *> fields = fieldsOf(mappings()[0]);
        ASSERT_EQ(fields.size(), 2u);
        EXPECT_EQ(readString(fields[0], FieldMappingProp::FieldType), "INTEGER");
        EXPECT_EQ(readString(fields[1], FieldMappingProp::FieldType), c.type);
    }
}

} // namespace
