#include "ImportModel.h"

using namespace korimport;

QString TCMImport::GetSourceFile(qint32 Index) { return readString(ImportProp::SourceFiles, Index); }

QString TCMImport::GetSourceFileBookmark(qint32 Index) { return readString(ImportProp::SourceFileBookmarks, Index); }

void *TCMImport::GetImportSource(qint32 Index) { return readObject(ImportProp::ImportSources, Index); }

void *TCMImport::GetTableMapping(qint32 Index) { return readObject(ImportProp::TableMappings, Index); }

QList<void *> TCMImport::GetTableMappings()
{
    QList<void *> mappings;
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

void TCMImport::SetSecret(qint32 property, const QString &Value)
{
    if (Value.isEmpty())
        writeString(property, QString(), -1);
    else
        writeEncryptedString(property, Value, -1);
}

libkorInterface::TCMImportType TCMImportSource::GetFileType()
{
    return libkorInterface::TCMImportType(readInt(SourceProp::FileType, -1));
}

void *TCMImportSource::GetImportSourceTable(qint32 Index) { return readObject(SourceProp::Tables, Index); }

void *TCMImportSource::GetImportSourceQuery(qint32 Index) { return readObject(SourceProp::Queries, Index); }

qint32 TCMImportSourceDataFormatting::GetBreakLine(qint32 Index)
{
    return readInt(SourceFormattingProp::BreakLines, Index);
}

QString TCMImportSourceDataFormatting::GetSampleTextData(qint32 Index)
{
    return readString(SourceFormattingProp::SampleTextData, Index);
}

void *TCMImportSourceDataFormatting::GetPossibleJsonTag(qint32 Index)
{
    return readObject(SourceFormattingProp::PossibleJsonTags, Index);
}

QString TCMImportSourceDataFormatting::GetPossibleXMLTag(qint32 Index)
{
    return readString(SourceFormattingProp::PossibleXMLTags, Index);
}

void TCMImportSourceDataFormatting::addBreakLine(qint32 Value) { insertInt(SourceFormattingProp::BreakLines, Value, -1); }

void TCMImportSourceDataFormatting::removeAllBreakLines() { removeAllInts(SourceFormattingProp::BreakLines); }

void *TCMImportTableMapping::GetFieldMapping(qint32 Index) { return readObject(TableMappingProp::FieldMappings, Index); }

QString TCMImportTableMapping::GetDisplayName() { return readString(TableMappingProp::DisplayName, -1); }

QString TCMImportProgressInfo::GetProgressMessage(qint32 Index) { return readString(ProgressProp::Messages, Index); }

void TCMImportProgressInfo::removeAllProgressMessages() { removeAllStrings(ProgressProp::Messages); }
