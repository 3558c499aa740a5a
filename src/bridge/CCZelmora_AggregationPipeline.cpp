// The aggregation pipeline designer: stages, previews, the stage diagram and
// pipeline scripts of a pipeline form service.
#include "CCZelmora.h"

#include "CCMarshal.h"
#include "libkor.h"

using namespace ccmarshal;
using namespace libkorInterface;

// Returns the entry's handle unchecked. The other stage calls address a stage by StageIndex, so
// this handle cannot stand in for an index there.
void *TCCZelmora::aggregationPipelineFormAddStage(void *hCMFormService, const QString &StageOp,
                                                  const QString &StageMQL, bool StageEnabled)
{
    return call(kor::aggregationPipelineFormAddStage, FCCHandle, hCMFormService, TextIn(StageOp), TextIn(StageMQL),
                ZBool(StageEnabled));
}

// Stages are addressed by position, so an index remembered from before a deletion may name a
// different stage afterwards.
void TCCZelmora::aggregationPipelineFormDeleteStage(void *hCMFormService, qint32 StageIndex)
{
    call(kor::aggregationPipelineFormDeleteStage, FCCHandle, hCMFormService, StageIndex);
}

// Reports nothing back. Preview data and status are read through separate calls: the two dataset
// getters and aggregationPipelineFormGetNodePreviewStatus.
void TCCZelmora::aggregationPipelineFormPreview(void *hCMFormService, bool RefreshSource, qint32 UpToStage)
{
    call(kor::aggregationPipelineFormPreview, FCCHandle, hCMFormService, ZBool(RefreshSource), UpToStage);
}

void TCCZelmora::aggregationPipelineFormPreviewStop(void *hCMFormService)
{
    call(kor::aggregationPipelineFormPreviewStop, FCCHandle, hCMFormService);
}

// The dataset handle is passed on without a check for null, so test it before use. StageIndex is
// not checked against the stage count on this side either.
void *TCCZelmora::aggregationPipelineFormGetStagePreviewDataset(void *hCMFormService, qint32 StageIndex)
{
    return call(kor::aggregationPipelineFormGetStagePreviewDataset, FCCHandle, hCMFormService, StageIndex);
}

void *TCCZelmora::aggregationPipelineFormGetOutputPreviewDataset(void *hCMFormService)
{
    return call(kor::aggregationPipelineFormGetOutputPreviewDataset, FCCHandle, hCMFormService);
}

// Sends only the operator; the stage's MQL has its own setter, aggregationPipelineFormSetStageMQL.
void TCCZelmora::aggregationPipelineFormUpdateStageOp(void *hCMFormService, qint32 StageIndex, const QString &StageOp)
{
    call(kor::aggregationPipelineFormUpdateStageOp, FCCHandle, hCMFormService, StageIndex, TextIn(StageOp));
}

// One of two opposite directions: this one goes from the control to the MQL,
// aggregationPipelineFormUpdateStageControlFromMQL goes back. Call the one whose source holds the
// newer edit.
void TCCZelmora::aggregationPipelineFormUpdateStageMQLFromControl(void *hCMFormService, qint32 StageIndex)
{
    call(kor::aggregationPipelineFormUpdateStageMQLFromControl, FCCHandle, hCMFormService, StageIndex);
}

void TCCZelmora::aggregationPipelineFormUpdateStageControlFromMQL(void *hCMFormService, qint32 StageIndex)
{
    call(kor::aggregationPipelineFormUpdateStageControlFromMQL, FCCHandle, hCMFormService, StageIndex);
}

// Takes a starting index and no end, so a range that stops earlier cannot be asked for.
void TCCZelmora::aggregationPipelineFormResetStagesPreviewStatusStartingFromIndex(void *hCMFormService,
                                                                                  qint32 StageIndex)
{
    call(kor::aggregationPipelineFormResetStagesPreviewStatusStartingFromIndex, FCCHandle, hCMFormService,
         StageIndex);
}

// Here result is not a local variable but the marshalling helpers' marker for the argument in
// which the entry writes its text; text then returns that text.
QString TCCZelmora::aggregationPipelineFormObtainMQL(void *hCMFormService)
{
    return text(kor::aggregationPipelineFormObtainMQL, FCCHandle, hCMFormService, result);
}

// The status is the entry's integer cast to the enumeration without a range check, so callers
// should also handle a value they do not know.
TCMAggregateBuilderAssignStatus TCCZelmora::aggregationPipelineFormAssignAggregateBuilderInfo(void *hCMFormService,
                                                                                            const QString &script)
{
    return TCMAggregateBuilderAssignStatus(
        call(kor::aggregationPipelineFormAssignAggregateBuilderInfo, FCCHandle, hCMFormService, TextIn(script)));
}

// Unlike aggregationPipelineFormAssignAggregateBuilderInfo, this returns no status. The callback
// is passed through unchanged, null included.
void TCCZelmora::aggregationPipelineFormImportScript(void *hCMFormService, const QString &script,
                                                     KorAskIntFn callback)
{
    call(kor::aggregationPipelineFormImportScript, FCCHandle, hCMFormService, TextIn(script), callback);
}

void *TCCZelmora::aggregationPipelineFormGetZAPContext(void *hCMFormService)
{
    return call(kor::aggregationPipelineFormGetZAPContext, FCCHandle, hCMFormService);
}

void *TCCZelmora::aggregationPipelineFormGetZAPDiagram(void *hCMFormService)
{
    return call(kor::aggregationPipelineFormGetZAPDiagram, FCCHandle, hCMFormService);
}

void TCCZelmora::aggregationPipelineFormSetDiagramDarkMode(void *hCMFormService, bool IsDarkMode)
{
    call(kor::aggregationPipelineFormSetDiagramDarkMode, FCCHandle, hCMFormService, ZBool(IsDarkMode));
}

void TCCZelmora::aggregationPipelineFormSetDiagramHasPreviewControl(void *hCMFormService, bool HasPreviewControl)
{
    call(kor::aggregationPipelineFormSetDiagramHasPreviewControl, FCCHandle, hCMFormService,
         ZBool(HasPreviewControl));
}

// Start and stop are separate calls and nothing here pairs them, so whoever starts the timer has
// to stop it.
void TCCZelmora::aggregationPipelineFormStartDiagramPreviewStatusAnimationTimer(void *hCMFormService)
{
    call(kor::aggregationPipelineFormStartDiagramPreviewStatusAnimationTimer, FCCHandle, hCMFormService);
}

void TCCZelmora::aggregationPipelineFormStopDiagramPreviewStatusAnimationTimer(void *hCMFormService)
{
    call(kor::aggregationPipelineFormStopDiagramPreviewStatusAnimationTimer, FCCHandle, hCMFormService);
}

void TCCZelmora::aggregationPipelineFormLoadFromExternalPath(void *hCMFormService, const QString &fullPath)
{
    call(kor::aggregationPipelineFormLoadFromExternalPath, FCCHandle, hCMFormService, TextIn(fullPath));
}

void TCCZelmora::aggregationPipelineFormReplaceCMAggregationPipeline(void *hCMFormService, void *PipelineObject)
{
    call(kor::aggregationPipelineFormReplaceCMAggregationPipeline, FCCHandle, hCMFormService, PipelineObject);
}

// The font size is passed on as given; zero or negative sizes are not filtered here.
void TCCZelmora::aggregationPipelineFormSetDiagramFontNameAndSize(void *hCMFormService, const QString &fontName,
                                                                  qint32 fontSize)
{
    call(kor::aggregationPipelineFormSetDiagramFontNameAndSize, FCCHandle, hCMFormService, TextIn(fontName),
         fontSize);
}

void TCCZelmora::aggregationPipelineFormSelectDiagramStageAtIndex(void *hCMFormService, qint32 stageIndex)
{
    call(kor::aggregationPipelineFormSelectDiagramStageAtIndex, FCCHandle, hCMFormService, stageIndex);
}

// Same arguments as aggregationPipelineFormLoadFromExternalPath but a different entry, so the two
// are not interchangeable. Neither reports whether the file could be read.
void TCCZelmora::aggregationPipelineFormReloadFromExternalPath(void *hCMFormService, const QString &fullPath)
{
    call(kor::aggregationPipelineFormReloadFromExternalPath, FCCHandle, hCMFormService, TextIn(fullPath));
}

// The marker comes after the path because its place among the arguments has to match the entry's
// own parameter order. The text is returned to the caller instead of being loaded into the form by
// a separate call here.
QString TCCZelmora::aggregationPipelineFormObtainMQLFromExternalPath(void *hCMFormService, const QString &fullPath)
{
    return text(kor::aggregationPipelineFormObtainMQLFromExternalPath, FCCHandle, hCMFormService, TextIn(fullPath),
                result);
}

void TCCZelmora::aggregationPipelineFormSetFormatScriptCallback(void *hCMFormService, void *uiForm, qint64 formID,
                                                                KorFormatScriptFn formatScripptCallbackFunc)
{
    // A routine that appends to a string vector cannot be told how much room
    // there is: the core library takes only the form with a capacity
    // (aggregationPipelineFormSetFormatScriptBufferCallback), so this one
    // clears the routine instead of handing over one it cannot call safely.
    if (formatScripptCallbackFunc)
        qWarning("aggregationPipelineFormSetFormatScriptCallback: the format routine must take a buffer capacity");
    // This is the same entry the buffer variant registers with, so calling this method also drops
    // a routine set through that one. The null carries the type KorFormatScriptToBufferFn, the
    // type the buffer variant passes.
    call(kor::aggregationPipelineFormSetFormatScriptCallback, FCCHandle, hCMFormService, uiForm, formID,
         KorFormatScriptToBufferFn(nullptr));
}

// Both indexes go through unadjusted: ToIndex is not corrected here for the gap left by the stage
// at FromIndex.
void TCCZelmora::aggregationPipelineFormMoveStage(void *hCMFormService, qint32 FromIndex, qint32 ToIndex)
{
    call(kor::aggregationPipelineFormMoveStage, FCCHandle, hCMFormService, FromIndex, ToIndex);
}

qint32 TCCZelmora::aggregationPipelineFormGetStagesCount(void *hCMFormService)
{
    return call(kor::aggregationPipelineFormGetStagesCount, FCCHandle, hCMFormService);
}

// Fills Info from five outputs of a single call. The result says whether the stage was found, so
// check it before trusting the fields.
bool TCCZelmora::aggregationPipelineFormObtainStageInfo(void *hCMFormService, qint32 StageIndex,
                                                        TAggregationPipelineStageInfo &Info)
{
    // The entry writes its own flag and integer types, so locals receive them and are converted
    // afterwards. Starting at 0 makes an unwritten stage read as disabled with status 0.
    ZBool enabled = 0;
    std::int32_t status = 0;
    const ZBool found =
        call(kor::aggregationPipelineFormObtainStageInfo, FCCHandle, hCMFormService, StageIndex, TextOut(Info.Op),
             TextOut(Info.MQL), TextOut(Info.ParseMQLErrMsg), &enabled, &status);
    // Copied even when found is 0, so values left in Info by an earlier stage do not remain in
    // these two fields.
    Info.Enabled = enabled != 0;
    Info.Status = status;
    return found != 0;
}

// Explained and Error are both handed over on every call; the result decides which of them the
// caller should look at.
bool TCCZelmora::aggregationPipelineFormExplain(void *hCMFormService, QString &Explained, QString &Error)
{
    return call(kor::aggregationPipelineFormExplain, FCCHandle, hCMFormService, TextOut(Explained), TextOut(Error)) !=
           0;
}

void TCCZelmora::aggregationPipelineFormSetStageMQL(void *hCMFormService, qint32 StageIndex, const QString &StageMQL)
{
    call(kor::aggregationPipelineFormSetStageMQL, FCCHandle, hCMFormService, StageIndex, TextIn(StageMQL));
}

void TCCZelmora::aggregationPipelineFormObtainSource(void *hCMFormService, QString &Collection, qint32 &SampleMode,
                                                     qint32 &SampleSize)
{
    // Since both locals start at 0 and are copied back unconditionally, SampleMode and SampleSize
    // lose their previous values even if the entry writes nothing. There is no result to show that
    // case.
    std::int32_t mode = 0;
    std::int32_t size = 0;
    call(kor::aggregationPipelineFormObtainSource, FCCHandle, hCMFormService, TextOut(Collection), &mode, &size);
    SampleMode = mode;
    SampleSize = size;
}

void TCCZelmora::aggregationPipelineFormSetCollection(void *hCMFormService, const QString &Collection)
{
    call(kor::aggregationPipelineFormSetCollection, FCCHandle, hCMFormService, TextIn(Collection));
}

// Mode and size are sent as a pair. To change only the size, read the current mode with
// aggregationPipelineFormObtainSource first: with mode 1 and a new size of 50, pass 1 and 50.
void TCCZelmora::aggregationPipelineFormSetSample(void *hCMFormService, qint32 SampleMode, qint32 SampleSize)
{
    call(kor::aggregationPipelineFormSetSample, FCCHandle, hCMFormService, SampleMode, SampleSize);
}

// The parameter counts nodes, not stages, so do not assume that a StageIndex used elsewhere gives
// the same element here.
qint32 TCCZelmora::aggregationPipelineFormGetNodePreviewStatus(void *hCMFormService, qint32 NodeIndex)
{
    return call(kor::aggregationPipelineFormGetNodePreviewStatus, FCCHandle, hCMFormService, NodeIndex);
}

void TCCZelmora::aggregationPipelineFormStagePreviewClicked(void *hCMFormService, qint32 StageIndex)
{
    call(kor::aggregationPipelineFormStagePreviewClicked, FCCHandle, hCMFormService, StageIndex);
}

// Carries no index, so the caller cannot choose here what gets deleted.
void TCCZelmora::aggregationPipelineFormDeleteKeyPressed(void *hCMFormService)
{
    call(kor::aggregationPipelineFormDeleteKeyPressed, FCCHandle, hCMFormService);
}
