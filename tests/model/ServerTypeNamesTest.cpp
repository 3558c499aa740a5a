// The product names of connection types and their service providers.
#include "ZelmoraRoutines_ServerTypes.h"

#include <gtest/gtest.h>

namespace {

using namespace libkorInterface;

struct ProductCase {
    TCCConnType connType;
    qint32 provider;
    const char *product;
};

TEST(ServerTypeNames, TheProductBehindATypeAndProvider)
{
    const ProductCase cases[] = {
        {ccMYSQL, 9, "OceanBase"},   // a compatible product is named as itself
        {ccPGSQL, 13, "openGauss"},
        {ccREDIS, 8, "Garnet"},
        {ccMYSQL, 1, "MySQL"},       // a hosted service runs the system's own product
        {ccMYSQL, 99, "MySQL"},      // an unlisted provider is the plain product
        {ccSQLITE, 5, "SQLite"},     // a type without providers
        {ccUnknown, 0, "N/A"},
    };
    for (const ProductCase &c : cases)
        EXPECT_EQ(ObtainDatabaseProductName(c.connType, c.provider), QString::fromUtf8(c.product))
            << c.connType << "/" << c.provider;
}

} // namespace
