// The kinds the wizard numbers its pages and tree nodes by, the data each
// node of the source-file tree and of the data-mapping tree carries, and the
// import type a file extension stands for. Plain data; any thread.
#pragma once

#include "KorInterface.h"

#include <QString>

class QTreeWidgetItem;

// The wizard's pages, in page-control order.
enum TImportStep : qint32 {
    isType = 0,
    isFile,
    isDataMapping,
    isTextCSVDelimiter,
    isJsonXMLDelimiter,
    isFormat,
    isTable,
    isField,
    isMode,
    isPreview,
    isProgress,
};
inline constexpr int ImportStepCount = 11;

// What a node of the data-mapping tree edits.
enum TDataMappingNodeType : qint32 { dntUnknown = 0, dntSource, dntTarget };

// What a drag on the data-mapping tree would do.
enum TSettingDragDropType : qint32 {
    noDragDrop = 0,
    childTochild,
    childToParent,
    parentToChild,
    parentToParent,
    childToNull,
    parentToNull,
};

// A source that holds several tables (a workbook, an Access database, an
// ODBC source); its table-mapping nodes hang below it.
class TVTSourceTreeSourceObject {
public:
    libkorInterface::TCMImportType sourceType = libkorInterface::ImportTypeText;
    QString sourceFilePath;
    QString targetTableName; // not used for source nodes
    bool newTable = true;    // not used for source nodes
    QString filePreview;
    int selectedCount = 0;
    int sheetCount = 0;
    QTreeWidgetItem *node = nullptr;
    bool warning = false;
    bool isSupport = true;
    void *sourceHandle = nullptr;
};

// A table mapping: a top-level node for a single-table source, a child of
// its source node for the sheets, tables and queries of a container.
class TVTSourceTreeTableMappingObject {
public:
    libkorInterface::TCMImportType sourceType = libkorInterface::ImportTypeText;
    // The source's path for a top-level node; the sheet, table or query name
    // for a child node.
    QString sourceFilePath;
    QString targetTableName;
    bool newTable = true;
    bool isQuery = false;
    QString filePreview;
    QTreeWidgetItem *node = nullptr;
    bool warning = false;
    bool isSupport = true;
    void *sourceHandle = nullptr;
    void *tableMappingHandle = nullptr;
};

// A node of the data-mapping tree; every field starts empty.
class TVTDataMappingItemNodeObject {
public:
    QString Name;
    int ImageIndex = 0;
    void *handle = nullptr;
    void *SourceHandle = nullptr;
    void *TableMappingHandle = nullptr;
    void *formatHandle = nullptr;
    QString FilePath;
    libkorInterface::TCMImportType sourceType = libkorInterface::ImportTypeDBase;
    TDataMappingNodeType NodeType = dntUnknown;
    QString ConditionalQuery;
};

// Whether sources of the type hold several tables (sheets, tables, queries).
bool IsContainerImportType(libkorInterface::TCMImportType type);

// The import type of an extension given without its leading point. Letters
// are compared without case, so "CSV" is CSV like "csv"; an unknown or empty
// extension is text. No extension gives ODBC.
libkorInterface::TCMImportType GetImportTypeByFileExt(const QString &ext);
