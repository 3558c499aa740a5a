// A text file loaded in a code page, as an import reads a delimited file: the
// file's bytes, the code page its byte-order mark names (else the one chosen,
// picked by the input's first byte) and the text as UTF-8. The program's own
// conversions of the Unicode code pages are checked beside it: what they
// decode encodes and decodes again to the same text.
#include "FuzzTarget.h"

#include "CodePage.h"
#include "importer/SourceText.h"

#include <QByteArray>
#include <QString>
#include <QStringDecoder>

#include <iterator>
#include <string>

namespace {

namespace importer = korlib::importer;

constexpr std::uint32_t ChosenCodePages[] = {65001, 1200, 1201, 1252, 932, 936, 949, 950, 50220, 54936, 20127, 866};

// Whether text is well-formed UTF-8, a leading byte-order mark counting as
// a character.
bool wellFormedUtf8(const std::string &text)
{
    QStringDecoder decoder(QStringConverter::Utf8,
                           QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    (void)decoder.decode(QByteArrayView(text.data(), qsizetype(text.size())));
    return !decoder.hasError();
}

} // namespace

ZELMORA_FUZZ_TARGET(code_page_text, 65536)
{
    if (size == 0)
        return 0;
    const std::uint32_t chosen = ChosenCodePages[data[0] % std::size(ChosenCodePages)];
    const QString path = zelmora::fuzz::writeScratchFile(".csv", data + 1, size - 1);

    std::string error;
    const std::optional<std::string> bytes = importer::readSourceFile(path.toStdString(), error);
    ZELMORA_FUZZ_CHECK(bytes.has_value(), "a small file could not be read");
    const std::uint32_t codePage = importer::codePageOfByteOrderMark(*bytes).value_or(chosen);
    const std::optional<std::string> text = importer::toUtf8(*bytes, codePage, error);
    // A second U+FEFF after the mark is a character of the text, so only
    // the form of the text is checked here.
    if (text)
        ZELMORA_FUZZ_CHECK(wellFormedUtf8(*text), "the text read is not well-formed UTF-8");

    const QByteArray raw(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    for (const qint32 unicode : {CodePageUTF8, CodePageUTF16LE, CodePageUTF16BE}) {
        const QString decoded = DecodeFromCodePage(raw, unicode);
        ZELMORA_FUZZ_CHECK(DecodeFromCodePage(EncodeToCodePage(decoded, unicode), unicode) == decoded,
                           "decoded text encoded and decoded again differs");
    }
    return 0;
}
