/*
 * Gives typed access to the numbered properties of import objects by passing each call to a read,
 * insert or remove helper of the base class. Nothing is cached here, so every getter call reads
 * again.
 */
#include "ImportModel.h"

using namespace korimport;

libkorInterface::TCMImportType TCMImportSource::GetFileType()
{
    // The -1 stands where list properties pass an index, as this property is a single value. The
    // cast checks nothing, so a number outside the enum reaches the caller as it is.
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

// The value comes before the index here, while the read helpers take the index right after the
// property.
void TCMImportSourceDataFormatting::addBreakLine(qint32 Value) { insertInt(SourceFormattingProp::BreakLines, Value, -1); }

void TCMImportSourceDataFormatting::removeAllBreakLines() { removeAllInts(SourceFormattingProp::BreakLines); }

void *TCMImportTableMapping::GetFieldMapping(qint32 Index) { return readObject(TableMappingProp::FieldMappings, Index); }

QString TCMImportTableMapping::GetDisplayName() { return readString(TableMappingProp::DisplayName, -1); }

QString TCMImportProgressInfo::GetProgressMessage(qint32 Index) { return readString(ProgressProp::Messages, Index); }

void TCMImportProgressInfo::removeAllProgressMessages() { removeAllStrings(ProgressProp::Messages); }
