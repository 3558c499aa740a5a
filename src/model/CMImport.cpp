/*
 * Reads and edits the list properties of an import by index and stores its two Access passwords.
 * All of it goes through the accessors inherited from TCMBase with the numbers in ImportProp,
 * inside the caller's bracket.
 */
#include "CMImport.h"

using namespace korimport;

QString TCMImport::GetSourceFile(qint32 Index) { return readString(ImportProp::SourceFiles, Index); }

QString TCMImport::GetSourceFileBookmark(qint32 Index) { return readString(ImportProp::SourceFileBookmarks, Index); }

void *TCMImport::GetImportSource(qint32 Index) { return readObject(ImportProp::ImportSources, Index); }

void *TCMImport::GetTableMapping(qint32 Index) { return readObject(ImportProp::TableMappings, Index); }

QList<void *> TCMImport::GetTableMappings()
{
    QList<void *> mappings;
    // The count is read once, so the list must not change during the walk. A count of 3 reads
    // elements 0, 1 and 2; a count of 0 returns an empty list.
    const qint32 count = readListCount(ImportProp::TableMappings);
    for (qint32 i = 0; i < count; ++i)
        mappings.append(GetTableMapping(i));
    return mappings;
}

qint32 TCMImport::GetBreakLine(qint32 Index) { return readInt(ImportProp::BreakLines, Index); }

QString TCMImport::GetSampleTextData(qint32 Index) { return readString(ImportProp::SampleTextData, Index); }

void *TCMImport::GetPossibleJsonTag(qint32 Index) { return readObject(ImportProp::PossibleJsonTags, Index); }

QString TCMImport::GetPossibleXMLTag(qint32 Index) { return readString(ImportProp::PossibleXMLTags, Index); }

void TCMImport::addSourceFile(const QString &Value, qint32 Index) { insertString(ImportProp::SourceFiles, Value, Index); }

void TCMImport::removeAllSourceFiles() { removeAllStrings(ImportProp::SourceFiles); }

void TCMImport::addBreakLine(qint32 Value) { insertInt(ImportProp::BreakLines, Value, -1); }

void TCMImport::removeAllBreakLines() { removeAllInts(ImportProp::BreakLines); }

void TCMImport::SetAccessDBPassword(const QString &Value) { SetSecret(ImportProp::AccessDBPassword, Value); }

void TCMImport::SetAccessLogonPassword(const QString &Value) { SetSecret(ImportProp::AccessLogonPassword, Value); }

// The one place that chooses between the plain and the encrypting writer. A further secret
// property should be set through here, so that its non-empty text does not reach writeString.
void TCMImport::SetSecret(qint32 property, const QString &Value)
{
    if (Value.isEmpty())
        writeString(property, QString(), -1);
    else
        writeEncryptedString(property, Value, -1);
}
