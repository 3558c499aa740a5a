#include "OptionLists.h"

#include "KorInterface.h"

#include <iterator>

namespace korlib {

namespace {

using namespace libkorInterface;

// TCMMiscInfo names only some of its kinds; these are the ordinals of the
// kinds answered here.
constexpr std::uint32_t MiscImportType = 640;

// Every import type is offered, in the order of TCMImportType, under the
// names the import windows show for it.
constexpr OptionItem importTypes[] = {
    {"DBase file", ImportTypeDBase},
    {"Text file", ImportTypeText},
    {"CSV file", ImportTypeCSV},
    {"Excel file", ImportTypeExcel},
    {"XML file", ImportTypeXML},
    {"JSON file", ImportTypeJSON},
    {"MS Access database", ImportTypeMSAccessDatabase},
    {"ODBC", ImportTypeODBC},
    {"Paradox file", ImportTypeParadox},
    {"Parquet file", ImportTypeParquet},
};
static_assert(std::size(importTypes) == TCMImportTypeCount);

} // namespace

std::optional<std::span<const OptionItem>> fixedOptionList(std::uint32_t miscEnum)
{
    switch (miscEnum) {
    case MiscImportType:
        return std::span<const OptionItem>(importTypes);
    default:
        return std::nullopt;
    }
}

} // namespace korlib
