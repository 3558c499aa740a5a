#include "HandOverBlock.h"

#include "CodePage.h"

QByteArray BuildHandOverBlock(const QStringList &parameters)
{
    if (parameters.isEmpty())
        return QByteArray(4, '\0');
    QString units;
    for (const QString &parameter : parameters) {
        units += parameter;
        units += QChar(u'\0');
    }
    units += QChar(u'\0');
    return EncodeToCodePage(units, CodePageUTF16LE);
}

QStringList ParseHandOverBlock(const QByteArray &block)
{
    const QString units = DecodeFromCodePage(block, CodePageUTF16LE);
    QStringList parameters;
    if (units == QString(2, QChar(u'\0')))
        return parameters;
    qsizetype start = 0;
    for (qsizetype i = 0; i < units.size(); ++i) {
        if (units.at(i) != QChar(u'\0'))
            continue;
        // The zero after the last parameter's own zero closes the block.
        if (i == units.size() - 1 && i == start)
            return parameters;
        parameters << units.mid(start, i - start);
        start = i + 1;
    }
    if (start < units.size())
        parameters << units.mid(start);
    return parameters;
}
