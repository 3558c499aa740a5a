/*
 * Gives the texts for products and versions. Names come from a row of the product table, found by
 * connection type and service provider; without a row the answer is "N/A" or an empty text,
 * depending on the function. Version numbers are taken apart by arithmetic, and productVersionText
 * puts both halves together.
 */
#include "ProductNames.h"

#include "KorInterface.h"
#include "ServerProducts.h"

namespace korlib::text {

using namespace libkorInterface;

namespace {

const zabi::ServerProductRow *rowOf(std::uint32_t connType, std::int32_t serviceProvider)
{
    return zabi::serverProductRow(static_cast<TCCConnType>(connType), serviceProvider);
}

std::string dotted(std::int32_t a, std::int32_t b, std::int32_t c)
{
    return std::to_string(a) + "." + std::to_string(b) + "." + std::to_string(c);
}

} // namespace

std::string databaseTypeName(std::uint32_t connType)
{
    // Provider 0 asks for the type alone, without a flavour.
    const zabi::ServerProductRow *row = rowOf(connType, 0);
    return row ? row->productName : "N/A";
}

std::string databaseBrandName(std::uint32_t connType, std::int32_t serviceProvider)
{
    const zabi::ServerProductRow *row = rowOf(connType, serviceProvider);
    return row ? row->displayName : std::string();
}

std::string productName(std::uint32_t connType, std::int32_t serviceProvider)
{
    const zabi::ServerProductRow *row = rowOf(connType, serviceProvider);
    return row ? row->productName : "N/A";
}

std::string versionText(std::uint32_t connType, std::int32_t n)
{
    if (n <= 0)
        return {};
    switch (connType) {
    // 3045001 gives 3, 3045 % 1000 = 45 and 1, so "3.45.1".
    case ccSQLITE: return dotted(n / 1000000, n / 1000 % 1000, n % 1000);
    case ccPGSQL:
        // From version 10 on there are two parts: 150002 gives "15.2", while 90624 goes on to the
        // line below and gives "9.6.24".
        if (n >= 100000)
            return std::to_string(n / 10000) + "." + std::to_string(n % 10000);
        return dotted(n / 10000, n / 100 % 100, n % 100);
    // 80023 gives 8, 800 % 100 = 0 and 23, so "8.0.23".
    default: return dotted(n / 10000, n / 100 % 100, n % 100);
    }
}

std::string productVersionText(std::uint32_t connType, std::int32_t serviceProvider, std::int32_t versionNumber)
{
    const std::string version = versionText(connType, versionNumber);
    const std::string product = productName(connType, serviceProvider);
    // Without a version the blank is left out too.
    return version.empty() ? product : product + " " + version;
}

std::string modelingMethodName(std::int32_t modelingMethod)
{
    switch (modelingMethod) {
    case ModelWorkspaceModelModelingMethodTypeRelational: return "Relational";
    case ModelWorkspaceModelModelingMethodTypeDimensional: return "Dimensional";
    case ModelWorkspaceModelModelingMethodTypeDataVault: return "Data Vault";
    default: return {};
    }
}

} // namespace korlib::text
