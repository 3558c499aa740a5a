// TCMAggregationPipelineDesignForm_MONGODB: the core library's form object
// of one pipeline window. The window keeps one for its life; every read and
// write needs the caller's bracket.
#pragma once

#include "CMForm.h"

class TCMAggregationPipelineDesignForm_MONGODB : public TCMForm {
public:
    enum : qint32 {
        OptionScrollBoxProperty = 3,
        PipelineProperty = 4,
        SupportJumpProperty = 5,
        SupportAutoSaveProperty = 6,
    };

    // The root control container of the pipeline options panel.
    void *OptionScrollBox() { return GetObjectProp(OptionScrollBoxProperty); }
    // The core handle of the pipeline the form edits.
    void *Pipeline() { return GetObjectProp(PipelineProperty); }
    // The window keeps recovery and jump information.
    bool SupportJump() { return GetBoolProp(SupportJumpProperty); }
    void SetSupportJump(bool value) { SetBoolProp(SupportJumpProperty, value); }
    // The window's object may be auto-saved.
    bool SupportAutoSave() { return GetBoolProp(SupportAutoSaveProperty); }
    void SetSupportAutoSave(bool value) { SetBoolProp(SupportAutoSaveProperty, value); }
};
