#include "AggregationPipelineScriptFile.h"

#include "CodepageStream.h"
#include "Localization.h"

#include <QByteArrayView>
#include <QChar>
#include <QFile>
#include <QStringDecoder>

int DetectBOM(const QByteArray &bytes)
{
    if (bytes.startsWith("\xFF\xFE"))
        return 1;
    if (bytes.startsWith("\xFE\xFF"))
        return 2;
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return 3;
    return 0;
}

namespace {

// Whether the bytes after the byte-order mark are well-formed in the
// encoding the mark names: UTF-16 in whole units with every surrogate paired,
// or UTF-8 without a malformed sequence. A U+FFFD written in the file is a
// character like any other; only bytes that are no character count.
bool IsWellFormed(const QByteArray &bytes, int bom)
{
    if (bom == 1 || bom == 2) {
        const QByteArrayView body = QByteArrayView(bytes).sliced(2);
        if (body.size() % 2 != 0)
            return false;
        bool expectLow = false;
        for (qsizetype at = 0; at < body.size(); at += 2) {
            const char16_t unit = bom == 1 ? char16_t(uchar(body[at]) | (uchar(body[at + 1]) << 8))
                                           : char16_t((uchar(body[at]) << 8) | uchar(body[at + 1]));
            if (QChar::isLowSurrogate(unit)) {
                if (!expectLow)
                    return false;
                expectLow = false;
            } else if (expectLow) {
                return false;
            } else if (QChar::isHighSurrogate(unit)) {
                expectLow = true;
            }
        }
        return !expectLow;
    }
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    [[maybe_unused]] const QString text = decoder(QByteArrayView(bytes).sliced(bom == 3 ? 3 : 0));
    return !decoder.hasError();
}

} // namespace

std::optional<QString> DecodeScriptBytes(const QByteArray &bytes)
{
    // Bytes that are no text in the file's code page are refused, not
    // guessed at.
    if (!IsWellFormed(bytes, DetectBOM(bytes)))
        return std::nullopt;
    // The code-page stream reads the byte-order mark (UTF-16 in either order,
    // or UTF-8) and hands the text on as UTF-8.
    TMemoryStream source(bytes);
    TCPStream stream(&source, 65001, 65001);
    QByteArray utf8;
    char block[65536];
    for (qint64 read; (read = stream.Read(block, sizeof block)) > 0;)
        utf8.append(block, read);
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder(utf8);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

std::optional<QString> ReadPipelineScriptFile(const QString &path, QString &error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = file.errorString();
        return std::nullopt;
    }
    if (file.size() > MaxPipelineScriptFileBytes) {
        error = Localization::rsAPScriptFileTooLarge;
        return std::nullopt;
    }
    const QByteArray bytes = file.read(MaxPipelineScriptFileBytes + 1);
    if (bytes.size() > MaxPipelineScriptFileBytes) {
        error = Localization::rsAPScriptFileTooLarge;
        return std::nullopt;
    }
    std::optional<QString> text = DecodeScriptBytes(bytes);
    if (!text)
        error = Localization::rsAPScriptFileNotText;
    return text;
}
