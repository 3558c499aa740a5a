/*
 * Answers two questions about import types from fixed lists: whether a type holds several tables,
 * and which type a file extension means.
 */
#include "ImportTreeNodes.h"

#include <QHash>

using namespace libkorInterface;

bool IsContainerImportType(TCMImportType type)
{
    return type == ImportTypeExcel || type == ImportTypeMSAccessDatabase || type == ImportTypeODBC;
}

TCMImportType GetImportTypeByFileExt(const QString &ext)
{
    // Built once, on the first call, and only read afterwards. The keys must be in lower case,
    // because the lookup lowers the extension first.
    static const QHash<QString, TCMImportType> types{
        {QStringLiteral("dbf"), ImportTypeDBase},     {QStringLiteral("txt"), ImportTypeText},
        {QStringLiteral("dat"), ImportTypeText},      {QStringLiteral("csv"), ImportTypeCSV},
        {QStringLiteral("xls"), ImportTypeExcel},     {QStringLiteral("xlsx"), ImportTypeExcel},
        {QStringLiteral("xlsb"), ImportTypeExcel},    {QStringLiteral("xml"), ImportTypeXML},
        {QStringLiteral("json"), ImportTypeJSON},     {QStringLiteral("mdb"), ImportTypeMSAccessDatabase},
        {QStringLiteral("accdb"), ImportTypeMSAccessDatabase}, {QStringLiteral("db"), ImportTypeParadox},
        {QStringLiteral("parquet"), ImportTypeParquet},
    };
    // A leading point is not removed: ".csv" is not among the keys and comes out as text, while
    // "csv" gives CSV.
    return types.value(ext.toLower(), ImportTypeText);
}
