// TCMAggregationPipelineFile_MONGODB: a saved MongoDB aggregation pipeline
// as a file of a collection's list, local or in a cloud project; a profile
// with the full file properties. It fills the pipeline list's time, size and
// user columns (it has no group column) with the saved-file rules.
#pragma once

#include "CMProfile.h"

class TCMAggregationPipelineFile_MONGODB : public TCMProfile {
public:
    // The profile's bindings, then every common file property.
    TCMAggregationPipelineFile_MONGODB();

    enum : qint32 { IsExternalPipelineProperty = 21 };

    // The caller holds a bracket.
    bool IsExternalPipeline() { return GetBoolProp(IsExternalPipelineProperty); }

    // The saved-file refresh, cloud facts included.
    void fetchProperties() override;
    qint32 GetImageIndex() override;
    QString GetImage64Str() override;
    // "Aggregation Pipeline", with the synchronisation suffix of a cloud file.
    QString GetObjectTypeString() override;
    QString getDetailViewValue(TLvMainColumn ALvMainColumn) override;
    qint32 compareWith(TCMBase *AObject, TLvMainColumn ASortColumn) override;

    static const TSavedFileColumns Columns;
};
