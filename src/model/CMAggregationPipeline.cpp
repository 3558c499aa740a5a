#include "CMAggregationPipeline.h"

#include "Localization.h"

void TCMAggregationPipeline::fetchProperties() {}

qint32 TCMAggregationPipeline::GetImageIndex() { return 1; }

QString TCMAggregationPipeline::GetImage64Str() { return QStringLiteral("AGGREGATION_PIPELINE_64"); }

QString TCMAggregationPipeline::GetObjectTypeString() { return Localization::rsAggregationPipeline; }

QString TCMAggregationPipeline::getDetailViewValue(TLvMainColumn ALvMainColumn)
{
    Q_UNUSED(ALvMainColumn);
    return QString();
}

qint32 TCMAggregationPipeline::compareWith(TCMBase *AObject, TLvMainColumn ASortColumn)
{
    Q_UNUSED(AObject);
    Q_UNUSED(ASortColumn);
    return 0;
}

void TCMAggregationPipeline::getObjectInfo(StringObjectList &AInfo) { Q_UNUSED(AInfo); }
