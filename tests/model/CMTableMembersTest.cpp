// The classes of the table members besides triggers: every member type gets
// its class with its icon, picture and type text; checks map their common
// properties per system; a PostgreSQL rule and exclusion constraint show
// only their registered lines; index fields read their order by system.
#include "CMCheck.h"
#include "CMExcludeRule.h"
#include "CMIndexField.h"
#include "ModelTestSupport.h"

#include <memory>

namespace {

using namespace modeltest;

constexpr KorFixtureProperty T(qint32 number) { return {number, KorPropertyText}; }

struct MemberRow {
    TCMObjectType type;
    qint32 image;
    const char *picture;
    const char *typeText;
};

TEST(CMTableMemberClasses, EachMemberTypeHasItsClassPictureAndTypeText)
{
    const MemberRow rows[] = {
        {Check_SQLITE, 116, "CHECK_64", "Check"},      {Check_PGSQL, 116, "CHECK_64", "Check"},
        {Check_MSSQL, 116, "CHECK_64", "Check"},       {Check_DAMENG, 116, "CHECK_64", "Check"},
        {Rule_PGSQL, 417, "RULE_64", "Rule"},          {Exclude_PGSQL, 170, "EXCLUDE_64", "Exclude"},
        {ExcludeElement_PGSQL, 170, "", ""},           {IndexField_SQLITE, 173, "", ""},
        {IndexField_MONGODB, 173, "", ""},             {IndexField_SNOWFLAKE, 173, "", ""},
        {Trigger_MARIADB, 487, "TRIGGER_64", "Trigger"},
    };
    for (const MemberRow &row : rows) {
        SCOPED_TRACE(row.type);
        const std::unique_ptr<TCMBase> made(CreateCMObjectOfType(row.type));
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->ImageIndex(), row.image);
        EXPECT_EQ(made->Image64Str(), QString::fromUtf8(row.picture));
        EXPECT_EQ(made->ObjectTypeString(), QString::fromUtf8(row.typeText));
        EXPECT_EQ(made->GetNamePropertyIndex(), 0);
    }
    // Indexes keep no class, nor do Dameng's index fields.
    EXPECT_EQ(CreateCMObjectOfType(Index_SQLITE), nullptr);
    EXPECT_EQ(CreateCMObjectOfType(IndexField_DAMENG), nullptr);
}

TEST(CMCheckBindings, EachSystemMapsOnlyTheCommonPropertiesItHas)
{
    EXPECT_EQ(TCMCheck_PGSQL().GetPropertyIndex(1), 4);
    EXPECT_EQ(TCMCheck_ORA().GetPropertyIndex(1), -1);
    EXPECT_EQ(TCMCheck_ORA().GetPropertyIndex(3), 4);
    EXPECT_EQ(TCMCheck_MSSQL().GetPropertyIndex(3), 6);
    EXPECT_EQ(TCMCheck_SQLITE().GetPropertyIndex(3), -1);
    EXPECT_EQ(TCMCheck_PGSQL().GetPropertyIndex(4), -1);
}

class MemberLinesTest : public ModelTest {};

TEST_F(MemberLinesTest, RulesAndChecksShowTheRowsOfTheirRegisteredKeys)
{
    TCMRule_PGSQL rule;
    rule.FCCHandle = NewRootOfKind(Rule_PGSQL, {T(0), T(1), T(2), T(4), T(8), {9, KorPropertyBool}, {10, KorPropertyInt64}},
                          {{"OID", 10, -1, 4}, {"Command", 8, -1, 2}, {"Enabled", 9, -1, 1}, {"Comment", 4, -1, 2}});
    Direct(rule.FCCHandle, [](void *a) {
        kor::objectWriteInt64(a, 10, 16384, -1);
        kor::objectWriteBool(a, 9, 1, -1);
    });
    DirectText(rule.FCCHandle, 8, "NOTHING");
    EXPECT_EQ((FetchInBracket(rule), InfoLines(rule)), (QStringList{"OID=16384", "Enabled=Yes", "Comment=--"}));

    TCMCheck_MSSQL check;
    check.FCCHandle = NewRootOfKind(Check_MSSQL, {T(0), T(1), T(2), T(3), T(4), {5, KorPropertyBool}, {6, KorPropertyBool}},
                           {{"Expression", 3, -1, 2}, {"Owner", 7, -1, 2}, {"Not For Replication", 5, -1, 1},
                            {"Enabled", 6, -1, 1}});
    DirectText(check.FCCHandle, 3, "([qty]>(0))");
    Direct(check.FCCHandle, [](void *a) { kor::objectWriteBool(a, 6, 1, -1); });
    EXPECT_EQ((FetchInBracket(check), InfoLines(check)),
              (QStringList{"Expression=([qty]>(0))", "Not For Replication=No", "Enabled=Yes"}));
}

TEST_F(MemberLinesTest, AnExclusionConstraintGrowsByOneElementAtTheEnd)
{
    Fixtures().defineKind(ExcludeElement_PGSQL, std::data({T(0), T(1), T(2)}), 3, nullptr, 0);
    TCMExclude_PGSQL exclude;
    exclude.FCCHandle =
        NewRootOfKind(Exclude_PGSQL, {T(0), T(1), T(2), {3, KorPropertyObjectList}, T(11)}, {{"Comment", 11, -1, 2}});
    TCMAccessBracket bracket(exclude, TCMAccessBracket::ReadWrite);
    exclude.addElement();
    exclude.addElement();
    exclude.addElement();
    EXPECT_EQ(exclude.ElementsCount(), 3);
    void *last = exclude.GetElement(2);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(ObtainObjectTypeOfHandle(last), ExcludeElement_PGSQL);
}

TEST_F(MemberLinesTest, IndexFieldsReadTheirOrderTextOnlyWhereTheSystemHasOne)
{
    void *handle = NewRootOfKind(IndexField_PGSQL, {T(0), T(1), T(2), T(4), T(7)}, {});
    DirectText(handle, 7, "DESC");
    DirectText(handle, 4, "other");
    TCMIndexField_PGSQL pg;
    pg.FCCHandle = handle;
    TCMIndexField_MYSQL mysql;
    mysql.FCCHandle = handle;
    TCMIndexField_MONGODB mongo;
    mongo.FCCHandle = handle;
    TCMAccessBracket a(pg, TCMAccessBracket::Read);
    EXPECT_EQ(pg.Order(), QStringLiteral("DESC"));
    TCMAccessBracket b(mysql, TCMAccessBracket::Read);
    EXPECT_EQ(mysql.Order(), QStringLiteral("other"));
    TCMAccessBracket c(mongo, TCMAccessBracket::Read);
    EXPECT_EQ(mongo.Order(), QString());
    EXPECT_EQ(TCMIndexField_ORA().GetOldNamePropertyIndex(), -1);
}

} // namespace
