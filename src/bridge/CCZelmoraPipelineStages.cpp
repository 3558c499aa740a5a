/*
 * Both functions forward to the core library through call, under the facade's own FCCHandle, and
 * keep no state here.
 */
#include "CCZelmoraPipelineStages.h"

#include "CCMarshal.h"
#include "libkor.h"

using namespace ccmarshal;

bool aggregationPipelineFormObtainStageBuilder(TCCZelmora &facade, void *hCMFormService, qint32 StageIndex,
                                               TAggregationPipelineStageBuilder &Builder)
{
    std::uint32_t kind = 0;
    void *list = nullptr;
    const ZBool found = call(kor::aggregationPipelineFormObtainStageBuilder, facade.FCCHandle, hCMFormService,
                             StageIndex, &kind, &list, TextOut(Builder.Message));
    // Kind and List are copied whatever found says, so a false result still overwrites the
    // builder, with 0 and nil unless the entry wrote something else.
    Builder.Kind = kind;
    Builder.List = list;
    return found != 0;
}

void aggregationPipelineFormSetFormatScriptBufferCallback(TCCZelmora &facade, void *hCMFormService, void *uiForm,
                                                          qint64 formID, KorFormatScriptToBufferFn callback)
{
    call(kor::aggregationPipelineFormSetFormatScriptCallback, facade.FCCHandle, hCMFormService, uiForm, formID,
         callback);
}
