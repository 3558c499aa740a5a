// A file opened in a code editor: any bytes are read, up to the size the
// editor takes, as text with the encoding and line ends they were written
// in, and that text saved the same way reads back as the same text.
#include "FuzzTarget.h"

#include "OlmFiles.h"

ZELMORA_FUZZ_TARGET(editor_file, 262144)
{
    olm::FileLoader loader;
    loader.path = zelmora::fuzz::writeScratchFile(".sql", data, size);
    // The editor's limit as the program sets it for a large file; the
    // input's last byte chooses whether this one is over it.
    loader.maxBytes = size > 0 && data[size - 1] % 2 ? std::int64_t(size) - 1 : std::int64_t(size);
    QByteArray error;
    if (!olm::LoadFileBytes(loader, error)) {
        ZELMORA_FUZZ_CHECK(!error.isEmpty(), "a refused file gives no reason");
        ZELMORA_FUZZ_CHECK(std::int64_t(size) > loader.maxBytes, "a file within the limit is refused");
        return 0;
    }
    ZELMORA_FUZZ_CHECK(loader.loaded, "a file read is not marked loaded");
    const QByteArray saved = olm::EncodeFileText(loader.text, loader.encoding, loader.bom);
    olm::FileEncoding encoding = olm::FileEncoding::Utf8;
    bool bom = false;
    const QByteArray again = olm::DecodeFileBytes(saved, encoding, bom);
    ZELMORA_FUZZ_CHECK(again == loader.text, "a file saved as it was read reads back as another text");
    ZELMORA_FUZZ_CHECK(encoding == loader.encoding && bom == loader.bom,
                       "a file saved as it was read reads in another encoding");
    ZELMORA_FUZZ_CHECK(olm::DetectEolMode(again) == loader.eolMode, "a file saved as it was read has other line ends");
    return 0;
}
