// The classes of the table members that lists name on their own, and the
// type text each kind shows.
#include "CMTableMembers.h"
#include "ModelTestSupport.h"

#include <memory>

namespace {

using namespace modeltest;

struct MemberRow {
    TCMObjectType type;
    const char *typeText;
};

TEST(CMTableMemberClasses, EachMemberTypeHasItsClassAndTypeText)
{
    const MemberRow rows[] = {
        {Trigger_SQLITE, "Trigger"},  {Trigger_PGSQL, "Trigger"},       {Trigger_MARIADB, "Trigger"},
        {Trigger_MSSQL, "Trigger"},   {Check_SQLITE, "Check"},          {Check_PGSQL, "Check"},
        {Check_DAMENG, "Check"},      {IndexField_SQLITE, "Index Field"}, {IndexField_MONGODB, "Index Field"},
        {IndexField_SNOWFLAKE, "Index Field"}, {Rule_PGSQL, ""},         {Exclude_PGSQL, ""},
        {ExcludeElement_PGSQL, ""},
    };
    for (const MemberRow &row : rows) {
        SCOPED_TRACE(row.type);
        const std::unique_ptr<TCMBase> made(CreateCMObjectOfType(row.type));
        auto *member = dynamic_cast<TCMTableMember *>(made.get());
        ASSERT_NE(member, nullptr);
        EXPECT_EQ(member->ObjectTypeString(), QString::fromUtf8(row.typeText));
        EXPECT_EQ(member->GetNamePropertyIndex(), 0);
        EXPECT_EQ(member->GetDisplayNamePropertyIndex(), 2);
        EXPECT_EQ(member->ImageIndex(), -1); // no handle, no icon
    }
    // Indexes and functions keep no class.
    EXPECT_EQ(CreateCMObjectOfType(Index_SQLITE), nullptr);
}

} // namespace
