/*
 * Binds a pipeline wrapper to its core properties, answers the pipeline list's time and size
 * columns, and picks a wrapper class for a stage handle. Core values enter the caches through
 * fetchProperties, and the column texts and comparisons then work from those caches without
 * reading the core again.
 */
#include "CMAggregationPipeline_MONGODB.h"

#include "LvMainColumns.h"
#include "libkor.h"
#include "ZelmoraRoutines_Strings.h"
#include "ZelmoraRoutines_Texts.h"

#include <QVariant>

using namespace libkorInterface;

TCMAggregationPipeline_MONGODB::TCMAggregationPipeline_MONGODB()
{
    // These fill the numbers below CollectionProperty, which is 3 in the header's enum, so the two
    // numberings must stay in step.
    FNamePropertyIndex = 0;
    FOldNamePropertyIndex = 1;
    FDisplayNamePropertyIndex = 2;
}

TCMAggregationPipelineSampleMode TCMAggregationPipeline_MONGODB::SampleMode()
{
    return TCMAggregationPipelineSampleMode(GetIntProp(SampleModeProperty));
}

void TCMAggregationPipeline_MONGODB::SetSampleMode(TCMAggregationPipelineSampleMode value)
{
    SetIntProp(SampleModeProperty, qint32(value));
}

void TCMAggregationPipeline_MONGODB::fetchProperties()
{
    // No cloud facts: a pipeline is never a cloud file.
    RefreshFileNames();
    RefreshLocalFileFacts();
}

QString TCMAggregationPipeline_MONGODB::getDetailViewValue(TLvMainColumn ALvMainColumn)
{
    switch (ALvMainColumn) {
    case loAggregationPipelineModifyTimeMONGODB: return CMFileTimeText(FModifyTime_Cache);
    case loAggregationPipelineCreateTimeMONGODB: return CMFileTimeText(FCreateTime_Cache);
    case loAggregationPipelineFileSizeMONGODB: return FormatSizeInKB(FFileSize_Cache);
    default: return QString();
    }
}

qint32 TCMAggregationPipeline_MONGODB::compareWith(TCMBase *AObject, TLvMainColumn ASortColumn)
{
    const auto *other = dynamic_cast<TCMAggregationPipeline_MONGODB *>(AObject);
    if (!other)
        return 0;
    // Compares the cached values and not the texts of getDetailViewValue, so the order does not
    // depend on how a time or size is formatted.
    switch (ASortColumn) {
    case loAggregationPipelineModifyTimeMONGODB:
        return CompareVariantValues(QVariant(FModifyTime_Cache), QVariant(other->FModifyTime_Cache));
    case loAggregationPipelineCreateTimeMONGODB:
        return CompareVariantValues(QVariant(FCreateTime_Cache), QVariant(other->FCreateTime_Cache));
    case loAggregationPipelineFileSizeMONGODB:
        return CompareVariantValues(QVariant(FFileSize_Cache), QVariant(other->FFileSize_Cache));
    default: return 0;
    }
}

std::unique_ptr<TCMAggregationPipelineStage_MONGODB> TCMAggregationPipelineStage_MONGODB::CreateForHandle(void *stageHandle)
{
    if (!stageHandle)
        return nullptr;
    std::unique_ptr<TCMAggregationPipelineStage_MONGODB> stage;
    switch (kor::objectGetType(stageHandle)) {
    case AggregationPipelineMatchStage_MONGODB: stage = std::make_unique<TCMAggregationPipelineMatchStage_MONGODB>(); break;
    case AggregationPipelineProjectStage_MONGODB:
        stage = std::make_unique<TCMAggregationPipelineProjectStage_MONGODB>();
        break;
    case AggregationPipelineSortStage_MONGODB: stage = std::make_unique<TCMAggregationPipelineSortStage_MONGODB>(); break;
    // A stage without a builder list gets the base class, which has no list accessor.
    default: stage = std::make_unique<TCMAggregationPipelineStage_MONGODB>();
    }
    // The wrapper is not entered in the registry of CMBase.cpp: the caller owns it, and two calls
    // for one stage give two wrappers.
    stage->FCCHandle = stageHandle;
    return stage;
}
