#include "CMChartsFileServer.h"

#include "ZelmoraRoutines_LibKor.h"

TCMChartsFileServer::TCMChartsFileServer() = default;

void TCMChartsFileServer::fetchProperties()
{
    // A file's connection shows none of the settings lines of a SQLite
    // connection, only the server's own caches and the imported file.
    FetchServerProperties(false);
    SourceFile_Cache = SourceFile();
    FileType_Cache = FileType();
}

qint32 TCMChartsFileServer::GetImageIndex() { return ObtainImportTypeImageIndex(FileType_Cache); }
