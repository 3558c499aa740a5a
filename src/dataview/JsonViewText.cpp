/*
 * Joins the rows' JSON into one buffer and notes where each row ends; both lookups then work from
 * those end offsets without scanning the text. The caret arithmetic repeats the header and line
 * breaks that ObtainJsonTextOfRow writes, so the two must change together.
 */
#include "JsonViewText.h"

#include "Localization.h"

namespace {
const QByteArray LineBreak("\r\n");
}

QByteArray ObtainJsonTextOfRow(int rowIndex, const QByteArray &rowJson)
{
    QByteArray text;
    if (rowIndex > 0)
        text += LineBreak;
    text += "// " + QByteArray::number(rowIndex + 1) + LineBreak + rowJson + LineBreak;
    return text;
}

TJsonViewText BuildJsonViewText(int rowCount, const std::function<QByteArray(int rowIndex)> &rowJson)
{
    TJsonViewText result;
    if (rowCount <= 0) {
        result.Text = Localization::rsDENoDocument.toUtf8();
        return result;
    }
    for (int i = 0; i < rowCount; ++i) {
        result.Text += ObtainJsonTextOfRow(i, rowJson(i));
        result.Positions.append(result.Text.size());
    }
    return result;
}

qint64 JsonViewCaretForRecord(const QList<qint64> &positions, int recordNo, qint64 textLength)
{
    if (recordNo <= 1) {
        if (positions.isEmpty())
            return textLength;
        return QByteArray("// 1").size() + LineBreak.size();
    }
    if (recordNo > positions.size())
        return textLength;
    // With row 0 ending at 12, record 2 starts at 12 + 2 (line break) + 3 ("// ") + 1 (digit) + 2
    // (line break) = 20.
    const qint64 previousEnd = positions[recordNo - 2];
    return previousEnd + LineBreak.size() + QByteArray("// ").size() + QByteArray::number(recordNo).size() +
           LineBreak.size();
}

int JsonViewRecordAtPosition(const QList<qint64> &positions, qint64 position)
{
    // An offset equal to an entry already belongs to the next record.
    for (int i = 0; i < positions.size(); ++i)
        if (positions[i] > position)
            return i + 1;
    return int(positions.size());
}
