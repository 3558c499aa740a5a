// TCMAggregationPipeline: an aggregation pipeline of any database system as
// an object of the model. It shows nothing in the object lists and sorts
// level with everything; the systems' pipelines add what they have.
#pragma once

#include "CMFile.h"

class TCMAggregationPipeline : public TCMFile {
public:
    void fetchProperties() override;
    qint32 GetImageIndex() override;
    QString GetImage64Str() override;
    // "Aggregation Pipeline".
    QString GetObjectTypeString() override;
    QString getDetailViewValue(TLvMainColumn ALvMainColumn) override;
    qint32 compareWith(TCMBase *AObject, TLvMainColumn ASortColumn) override;
    void getObjectInfo(StringObjectList &AInfo) override;
};
