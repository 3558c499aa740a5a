// The picture and the name of each kind of imported file.
#include "ZelmoraRoutines_LibKor.h"

#include <gtest/gtest.h>

namespace {

using namespace libkorInterface;

// Runs the two import type lookups, image index and display name, over one table of expected
// results, numbers beyond the enumeration included.
struct ImportTypeCase {
    qint32 type;
    qint32 image;
    // UTF-8 text; the empty string stands for no name and equals a null QString too.
    const char *name;
};

TEST(ImportTypeNames, EachKindOfFileHasItsPictureAndName)
{
    const ImportTypeCase cases[] = {
        {ImportTypeDBase, 178, "DBase file"},
        {ImportTypeText, 184, "Text file"},
        {ImportTypeCSV, 176, "CSV file"},
        {ImportTypeExcel, 179, "Excel file"},
        {ImportTypeXML, 185, "XML file"},
        {ImportTypeJSON, 180, "JSON file"},
        {ImportTypeMSAccessDatabase, 181, "MS Access database"},
        {ImportTypeODBC, 351, "ODBC"},
        {ImportTypeParadox, 177, "Paradox file"},
        {ImportTypeParquet, 182, "Parquet file"},
        // Values outside the list have neither.
        {-1, -1, ""},
        {10, -1, ""},
        {1000, -1, ""},
    };
    for (const ImportTypeCase &c : cases) {
        // EXPECT lets the loop go on after a wrong row, so the trace has to tell which type a
        // failure belongs to.
        SCOPED_TRACE(c.type);
        EXPECT_EQ(ObtainImportTypeImageIndex(TCMImportType(c.type)), c.image);
        EXPECT_EQ(ObtainImportTypeDisplayName(TCMImportType(c.type)), QString::fromUtf8(c.name));
    }
}

} // namespace
