// A JSON document given to the import: the arrays of objects it offers as
// record tags, and the records of the first few of them read.
#include "ImportReading.h"

ZELMORA_FUZZ_TARGET(import_json, 65536)
{
    using namespace korlib::importer;
    const std::string path = zelmora::fuzz::writeScratchFile(".json", data, size).toStdString();
    std::string error;
    const std::optional<std::vector<JsonTag>> tags = jsonTagCandidates(path, 65001, error);
    ZELMORA_FUZZ_CHECK(tags || !error.empty(), "the document was refused without a message");
    RecordReadSettings settings;
    const char *broken = zelmora::fuzz::readRecordFile(path, libkorInterface::ImportTypeJSON, settings);
    ZELMORA_FUZZ_CHECK(!broken, broken);
    for (std::size_t i = 0; tags && i < std::min<std::size_t>(tags->size(), 3); ++i) {
        settings.tag = (*tags)[i].path;
        broken = zelmora::fuzz::readRecordFile(path, libkorInterface::ImportTypeJSON, settings);
        ZELMORA_FUZZ_CHECK(!broken, broken);
    }
    return 0;
}
