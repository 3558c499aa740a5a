#include "AggregationPipelineScriptFile.h"

#include "CodepageStream.h"
#include "Localization.h"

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

std::optional<QString> DecodeScriptBytes(const QByteArray &bytes)
{
    // The code-page stream reads the byte-order mark (UTF-16 in either order,
    // or UTF-8) and hands the text on as UTF-8.
    TMemoryStream source(bytes);
    TCPStream stream(&source, 65001, 65001);
    QByteArray utf8;
    char block[65536];
    for (qint64 read; (read = stream.Read(block, sizeof block)) > 0;)
        utf8.append(block, read);
    // Bytes that are no text in the file's code page are refused, not
    // guessed at.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder(utf8);
    if (decoder.hasError() || text.contains(QChar::ReplacementCharacter))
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
