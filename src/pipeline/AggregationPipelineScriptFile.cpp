#include "AggregationPipelineScriptFile.h"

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

QString DecodeScriptBytes(const QByteArray &bytes)
{
    switch (DetectBOM(bytes)) {
    case 1: return QStringDecoder(QStringDecoder::Utf16LE)(bytes.mid(2));
    case 2: return QStringDecoder(QStringDecoder::Utf16BE)(bytes.mid(2));
    case 3: return QString::fromUtf8(bytes.mid(3));
    default: return QString::fromUtf8(bytes);
    }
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
    return DecodeScriptBytes(bytes);
}
