// The model's fixed table of wrapper classes: which core types get a wrapper
// of which class, and which get none (the factory then answers nil).
#include "CMAIAssistantQuery.h"
#include "CMImport.h"
#include "CMJump.h"
#include "CMProfile.h"
#include "CMServerSettingsSystems.h"
#include "CMTable_PGSQL.h"
#include "ZelmoraRoutines_LibKor.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace libkorInterface;

// Each row pairs a core type with the wrapper class expected for it, or with null where there is
// none. The test asks for the class and also has the factory make an object, since the two answers
// must agree on whether a wrapper exists. One made object is then checked for its real class and
// its empty handle.
TEST(WrapperClassTable, EachTypeGetsItsClassOrNone)
{
    struct Case {
        TCMObjectType type;
        TCMBaseClass expected;
        const char *name;
    };
    const Case cases[] = {
        {Import, CMClassOf<TCMImport>(), "Import"},
        {AIAssistantQuery, CMClassOf<TCMAIAssistantQuery>(), "AIAssistantQuery"},
        {JumpStartup, CMClassOf<TCMJump>(), "JumpStartup"},
        {ProfileTableDefault, CMClassOf<TCMTableProfile>(), "ProfileTableDefault"},
        {TableRedshiftExternal_PGSQL, CMClassOf<TCMTable_PGSQL>(), "TableRedshiftExternal_PGSQL"},
        {ServerSettings_DAMENG, CMClassOf<TCMServerSettings_ODBC_DAMENG>(), "ServerSettings_DAMENG"},
        // Keys, functions, indexes and unknown holders have no wrapper.
        {ForeignKey_MARIADB, nullptr, "ForeignKey_MARIADB"},
        {ForeignKey_MYSQL, nullptr, "ForeignKey_MYSQL"},
        {ForeignKey_PGSQL, nullptr, "ForeignKey_PGSQL"},
        {ForeignKey_SQLITE, nullptr, "ForeignKey_SQLITE"},
        {PrimaryKey_SQLITE, nullptr, "PrimaryKey_SQLITE"},
        {Server_UNKNOWN, nullptr, "Server_UNKNOWN"},
        {Function_MYSQL, nullptr, "Function_MYSQL"},
        {Index_MYSQL, nullptr, "Index_MYSQL"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(ObtainCMClassOfObjectType(c.type), c.expected) << c.name;
        // The caller owns what the factory makes, so each object is deleted at the end of its
        // turn; a null result needs no care.
        const std::unique_ptr<TCMBase> made(CreateCMObjectOfType(c.type));
        EXPECT_EQ(made != nullptr, c.expected != nullptr) << c.name;
    }
    const std::unique_ptr<TCMBase> import(CreateCMObjectOfType(Import));
    // The loop only shows that an object was made; this cast shows that it is of the class named
    // in the table.
    EXPECT_NE(dynamic_cast<TCMImport *>(import.get()), nullptr);
    // A new wrapper is not yet bound to a core object. The conditional only avoids reading through
    // null, a case that the check above has already reported.
    EXPECT_EQ(import ? import->FCCHandle : nullptr, nullptr);
}

} // namespace
