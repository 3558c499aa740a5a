// The connection of an imported file: its defaults before any fetch, its
// picture by the kind of file and by open state, and the imported file read
// from the core library.
#include "CMChartsFileServer.h"
#include "ModelTestSupport.h"

namespace {

using namespace modeltest;

using ChartsFileServerTest = ModelTest;

TEST_F(ChartsFileServerTest, AFreshFileServerIsATextFileWithNoSourceYet)
{
    TCMChartsFileServer server;
    EXPECT_EQ(server.FileType_Cache, ImportTypeText);
    EXPECT_TRUE(server.SourceFile_Cache.isEmpty());
}

TEST_F(ChartsFileServerTest, ThePictureFollowsTheKindOfFileAndTheOpenState)
{
    const std::pair<TCMImportType, qint32> kinds[] = {
        {ImportTypeCSV, 176}, {ImportTypeParquet, 182}, {ImportTypeODBC, 351}, {TCMImportType(42), -1}};
    for (const auto &[kind, image] : kinds) {
        TCMChartsFileServer server;
        server.FileType_Cache = kind;
        EXPECT_EQ(server.ImageIndex(), image) << int(kind);
    }
    const std::pair<TCCHolderStatus, const char *> states[] = {
        {ssClosed, "SQLITE_OFF_64"}, {ssOpening, "SQLITE_OFF_64"}, {ssOpened, "SQLITE_ON_64"}, {ssClosing, "SQLITE_ON_64"}};
    for (const auto &[status, picture] : states) {
        TCMChartsFileServer server;
        server.setStatus(status);
        EXPECT_EQ(server.Image64Str(), QString::fromLatin1(picture)) << int(status);
    }
}

} // namespace
