// An XML document given to the import: the repeating elements it offers as
// record tags, and the records of the first few of them read, with and
// without their attributes as fields.
#include "ImportReading.h"

ZELMORA_FUZZ_TARGET(import_xml, 65536)
{
    using namespace korlib::importer;
    const std::string path = zelmora::fuzz::writeScratchFile(".xml", data, size).toStdString();
    std::string error;
    const std::optional<std::vector<std::string>> tags = xmlTagCandidates(path, error);
    ZELMORA_FUZZ_CHECK(tags || !error.empty(), "the document was refused without a message");
    RecordReadSettings settings;
    const char *broken = zelmora::fuzz::readRecordFile(path, libkorInterface::ImportTypeXML, settings);
    ZELMORA_FUZZ_CHECK(!broken, broken);
    for (std::size_t i = 0; tags && i < std::min<std::size_t>(tags->size(), 3); ++i) {
        settings.tag = (*tags)[i];
        settings.includeAttributes = i % 2 == 0;
        broken = zelmora::fuzz::readRecordFile(path, libkorInterface::ImportTypeXML, settings);
        ZELMORA_FUZZ_CHECK(!broken, broken);
    }
    return 0;
}
