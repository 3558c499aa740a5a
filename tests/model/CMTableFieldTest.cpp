// Table fields: what a field shows (declared type, default, NOT NULL,
// primary-key mark, position, computed column) read from a real SQLite
// database through libkor, and the information-pane texts of the systems'
// field classes.
#include "CCZelmoraFetchObjects.h"
#include "CMSchema.h"
#include "CMTable.h"
#include "CMTableField.h"
#include "ModelTestSupport.h"
#include "ZelmoraRoutines_ChildLists.h"

#include <QDir>
#include <QTemporaryDir>

#include <dlfcn.h>

#include <chrono>
#include <cstdlib>
#include <future>
#include <map>
#include <vector>

namespace {

using namespace modeltest;

// A documents folder whose program database holds the tables under test;
// the fields of each table are fetched and synchronised like the object
// tree does.
class SqliteFieldsTest : public SqliteSampleTest {
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(OpenSample("CREATE TABLE parts ("
                                           "  maker TEXT NOT NULL,"
                                           "  code INTEGER,"
                                           "  label TEXT DEFAULT '',"
                                           "  note TEXT DEFAULT NULL,"
                                           "  price REAL NOT NULL DEFAULT 0.5,"
                                           "  gross REAL GENERATED ALWAYS AS (price * 1.2) VIRTUAL,"
                                           "  tag TEXT AS (upper(label)) STORED,"
                                           "  PRIMARY KEY (code, maker));"
                                           "CREATE TABLE plain (id INTEGER PRIMARY KEY, Id2 TEXT);"
                                           "CREATE TABLE keyless (name TEXT);"));
        const auto tables = ObtainWrappersOfHandleList(&schema->TableList());
        for (TCMBase *table : *tables) {
            SyncObjectChildList(table, gnTableField);
            const auto tableFields = ObtainWrappersOfHandleList(static_cast<TCMTable *>(table)->GetFieldList());
            for (TCMBase *field : *tableFields)
                fields[table->FName_Cache + QLatin1Char('.') + field->FName_Cache] =
                    dynamic_cast<TCMTableField_SQLITE *>(field);
        }
    }

    // The text of one information key of a field.
    static QString Line(TCMTableField *field, qint32 key)
    {
        void *pointer = nullptr;
        if (!field->FindObjectInfoField(key, pointer))
            return QStringLiteral("<not registered>");
        QString text;
        return field->formatToStringHandle(key, pointer, text) ? text : QStringLiteral("<not formatted>");
    }

    std::map<QString, TCMTableField_SQLITE *> fields;
};

struct FieldCase {
    const char *field;
    qint32 position;
    const char *type;
    const char *defaultLine;
    bool nullable;
    bool primaryKey;
    bool computedNotStored;
};

const FieldCase fieldCases[] = {
    {"parts.maker", 0, "TEXT", "", false, true, false},
    {"parts.code", 1, "INTEGER", "", true, true, false},
    {"parts.label", 2, "TEXT", "(Empty String)", true, false, false},
    {"parts.note", 3, "TEXT", "(NULL)", true, false, false},
    {"parts.price", 4, "REAL", "0.5", false, false, false},
    {"parts.gross", 5, "REAL", "", true, false, true},
    {"parts.tag", 6, "TEXT", "", true, false, false},
    // A row-id key has no index in SQLite, and is a key all the same.
    {"plain.id", 0, "INTEGER", "", true, true, false},
    // Key names compare exactly: Id2 is not id.
    {"plain.Id2", 1, "TEXT", "", true, false, false},
    {"keyless.name", 0, "TEXT", "", true, false, false},
};

TEST_F(SqliteFieldsTest, FieldsShowWhatTheDatabaseDeclares)
{
    for (const FieldCase &c : fieldCases) {
        SCOPED_TRACE(c.field);
        TCMTableField_SQLITE *field = fields[QString::fromUtf8(c.field)];
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->FPos_Cache, c.position);
        EXPECT_EQ(field->FFormattedFieldType_Cache, QString::fromUtf8(c.type));
        EXPECT_EQ(Line(field, 3), QStringLiteral("<not formatted>")); // the plain text of the type
        EXPECT_EQ(Line(field, 7), QString::fromUtf8(c.defaultLine));
        EXPECT_EQ(field->FIsNullable_Cache, c.nullable);
        EXPECT_EQ(Line(field, 6), c.nullable ? QStringLiteral("No") : QStringLiteral("Yes"));
        EXPECT_EQ(field->FIsPrimaryKey_Cache, c.primaryKey);
        EXPECT_EQ(field->ImageIndex(), c.primaryKey ? 308 : 173);
        EXPECT_EQ(field->Image64Str(), c.primaryKey ? QStringLiteral("PRIMARY_KEY_64") : QStringLiteral("FIELD_64"));
        EXPECT_EQ(field->FIsVirtual_Cache, c.computedNotStored);
    }
}

TEST_F(SqliteFieldsTest, GeneratedColumnsCarryTheirKindAndExpression)
{
    struct Row {
        const char *field;
        TCMFieldGeneratedType_SQLITE kind;
        const char *expression;
    };
    const Row rows[] = {{"parts.gross", FieldGeneratedTypeVirtual_SQLITE, "price * 1.2"},
                        {"parts.tag", FieldGeneratedTypeStored_SQLITE, "upper(label)"},
                        {"parts.price", FieldGeneratedTypeNone_SQLITE, ""}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.field);
        TCMTableField_SQLITE *field = fields[QString::fromUtf8(row.field)];
        ASSERT_NE(field, nullptr);
        TCMAccessBracket bracket(*field, TCMAccessBracket::Read);
        EXPECT_EQ(field->GeneratedType(), row.kind);
        EXPECT_EQ(field->GeneratedAlwaysAsValue(), QString::fromUtf8(row.expression));
    }
}

TEST_F(SqliteFieldsTest, AFieldOfAnUnregisteredTableHasNoPositionAndNoKey)
{
    TCMTableField_SQLITE *registered = fields[QStringLiteral("parts.maker")];
    ASSERT_NE(registered, nullptr);
    TCMTableField_SQLITE loose;
    loose.FCCHandle = registered->FCCHandle;
    // The same core field, seen while its table has no wrapper of this
    // registry (a registry freed and not yet filled again).
    FreeAllCMBaseWrappers();
    fields.clear();
    TCMAccessBracket bracket(loose, TCMAccessBracket::Read);
    loose.fetchProperties();
    EXPECT_EQ(loose.FPos_Cache, -1);
    EXPECT_FALSE(loose.FIsPrimaryKey_Cache);
    EXPECT_EQ(loose.ImageIndex(), 173);
    EXPECT_EQ(loose.FName_Cache, QStringLiteral("maker"));
}

// A field's fetch reads its table's list and primary key while other
// threads refill that list; neither side may wait for the other for ever.
TEST_F(SqliteFieldsTest, FieldFetchesAndListRefillsRunSideBySide)
{
    TCMTableField_SQLITE *code = fields[QStringLiteral("parts.code")];
    TCMTableField_SQLITE *label = fields[QStringLiteral("parts.label")];
    ASSERT_NE(code, nullptr);
    ASSERT_NE(label, nullptr);
    TCMBase *table = ObtainCMBaseByHandle(code->CCParent(), false);
    ASSERT_NE(table, nullptr);

    constexpr int rounds = 150;
    const auto refill = [table] {
        for (int i = 0; i < rounds; ++i)
            SyncObjectChildList(table, gnTableField);
    };
    const auto fetch = [](TCMTableField *field) {
        for (int i = 0; i < rounds; ++i) {
            TCMAccessBracket bracket(*field, TCMAccessBracket::Read);
            field->fetchProperties();
        }
    };
    std::vector<std::future<void>> work;
    work.push_back(std::async(std::launch::async, refill));
    work.push_back(std::async(std::launch::async, refill));
    work.push_back(std::async(std::launch::async, fetch, code));
    work.push_back(std::async(std::launch::async, fetch, label));
    for (std::future<void> &done : work) {
        if (done.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
            ADD_FAILURE() << "threads wait for each other";
            std::abort();
        }
    }
    EXPECT_EQ(code->FPos_Cache, 1);
    EXPECT_TRUE(code->FIsPrimaryKey_Cache);
    EXPECT_FALSE(label->FIsPrimaryKey_Cache);
}

// ---- Texts of the systems' field classes, from their caches

struct DefaultCase {
    TCMFieldDefaultEnum kind;
    const char *value;
    const char *shown;
};

TEST(TableFieldTexts, DefaultTextsFollowTheDefaultsKind)
{
    const DefaultCase cases[] = {{FieldDefaultNull, "whatever", "(NULL)"},
                                 {FieldDefaultEmpty, "", "(Empty String)"},
                                 {FieldDefaultOthers, "CURRENT_TIMESTAMP", "CURRENT_TIMESTAMP"},
                                 {FieldDefaultNone, "", ""}};
    for (const DefaultCase &c : cases) {
        TCMTableField_MYSQL field;
        field.FDefaultValueType_Cache = c.kind;
        field.FDefaultValue_Cache = QString::fromUtf8(c.value);
        for (qint32 key : {13, 14}) {
            QString text;
            EXPECT_TRUE(field.formatToStringHandle(key, &field.FDefaultValue_Cache, text));
            EXPECT_EQ(text, QString::fromUtf8(c.shown)) << c.value << " key " << key;
        }
    }
}

TEST(TableFieldTexts, NullabilityReadsYesForAFieldThatRefusesNull)
{
    TCMTableField_PGSQL field;
    bool notNullField = false;
    bool nullableField = true;
    QString text;
    ASSERT_TRUE(field.formatToStringHandle(13, &notNullField, text));
    EXPECT_EQ(text, QStringLiteral("Yes"));
    ASSERT_TRUE(field.formatToStringHandle(13, &nullableField, text));
    EXPECT_EQ(text, QStringLiteral("No"));
    EXPECT_FALSE(field.formatToStringHandle(4, &nullableField, text));
}

TEST(TableFieldTexts, BindingsOfTheSystems)
{
    EXPECT_EQ(TCMTableField_SNOWFLAKE().GetPropertyIndex(100), 3);
    EXPECT_EQ(TCMTableField_ODBC().GetPropertyIndex(100), 4);
    EXPECT_EQ(TCMTableField_MYSQL().GetPropertyIndex(100), -1);
    // Oracle and Dameng number the old name 2 and the display name 1.
    EXPECT_EQ(TCMTableField_ORA().GetOldNamePropertyIndex(), 2);
    EXPECT_EQ(TCMTableField_ORA().GetDisplayNamePropertyIndex(), 1);
    EXPECT_EQ(TCMTableField_SQLITE().GetPropertyIndex(5), -1); // nullability has three states there
    EXPECT_EQ(TCMTableField_PGSQL().GetPropertyIndex(0), 4);
}

} // namespace
