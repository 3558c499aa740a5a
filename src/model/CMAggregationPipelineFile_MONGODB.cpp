#include "CMAggregationPipelineFile_MONGODB.h"

#include "Localization.h"

const TSavedFileColumns TCMAggregationPipelineFile_MONGODB::Columns{
    loNone,
    loAggregationPipelineModifyTimeMONGODB,
    loAggregationPipelineCreateTimeMONGODB,
    loAggregationPipelineFileSizeMONGODB,
    loAggregationPipelineModifiedUser,
    loAggregationPipelineCreatedUser};

TCMAggregationPipelineFile_MONGODB::TCMAggregationPipelineFile_MONGODB() { BindFullFileSet(); }

void TCMAggregationPipelineFile_MONGODB::fetchProperties() { RefreshSavedFile(); }

qint32 TCMAggregationPipelineFile_MONGODB::GetImageIndex() { return SavedFileImageIndex({1, 6, 5, 2}); }

QString TCMAggregationPipelineFile_MONGODB::GetImage64Str() { return QStringLiteral("AGGREGATION_PIPELINE_64"); }

QString TCMAggregationPipelineFile_MONGODB::GetObjectTypeString()
{
    return SavedFileTypeText(Localization::rsAggregationPipeline);
}

QString TCMAggregationPipelineFile_MONGODB::getDetailViewValue(TLvMainColumn ALvMainColumn)
{
    return SavedFileCell(Columns, ALvMainColumn);
}

qint32 TCMAggregationPipelineFile_MONGODB::compareWith(TCMBase *AObject, TLvMainColumn ASortColumn)
{
    return CompareSavedFileCells(Columns, AObject, ASortColumn);
}
