// The connection of a file imported into a data source: a SQLite connection
// to the database the import wrote, which also names the imported file and
// its kind. And the session that imports it, which carries the import
// wizard's form service.
#pragma once

#include "CMBase.h"
#include "CMServerSystems.h"

class TCMChartsFileServer : public TCMServer_SQLITE {
public:
    TCMChartsFileServer();

    // ---- Caches, filled by fetchProperties
    QString SourceFile_Cache;
    libkorInterface::TCMImportType FileType_Cache = libkorInterface::ImportTypeText;

    // ---- Properties (the caller holds a bracket)
    QString FileDatabaseName() { return readString(44, -1); }
    void *Import() { return readObject(45, -1); }
    QString SourceFile() { return readString(46, -1); }
    libkorInterface::TCMImportType FileType() { return libkorInterface::TCMImportType(readInt(47, -1)); }

    void fetchProperties() override;
    qint32 GetImageIndex() override;
};

class TCMChartsDataSourceImportFileSession : public TCMBase {
public:
    // ---- Properties (the caller holds a bracket)
    void *FileServer() { return readObject(0, -1); }
    void *ImportFormService() { return readInterface(1, -1); }
};
