// The stage editor of the pipeline designer frame: the selected stage's
// operator, and its body as a builder or as script text. Match, project and
// sort stages are built in the filter, projection and sort editors over the
// stage's list in the core library; "$limit" and "$skip" in one field; any
// other stage, and a script its builder cannot show, as text. Main thread.
#include "AggregationPipelineDesignFrame.h"
#include "AggregationPipelineObjects.h"

#include "AggregationPipelineStageDiagram.h"
#include "BaseForm.h"
#include "CCZelmora.h"
#include "CCZelmoraPipelineStages.h"
#include "CollectionTypes.h"
#include "EEMemo.h"
#include "FilterEditorFeeds.h"
#include "FilterNestedListFrame.h"
#include "Localization.h"
#include "MessageDialogs.h"
#include "MongoCollectionNames.h"
#include "ProjectionEditorFrame.h"
#include "SortEditorFrame.h"
#include "ZelmoraThreadCenter.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace libkorInterface;

namespace {

// Selection codes of the nodes that are not stages. A stage is selected by its zero-based index,
// so the methods below only need to test for a value under zero before they touch a stage.
constexpr qint32 SourceNodeKind = -1;
constexpr qint32 OutputNodeKind = -2;
constexpr qint32 OptionsNodeKind = -3;

// The new panel becomes the parent of the frame, so it owns the frame, and hiding the panel hides
// the editor with it. Panels start hidden; ShowSelectedStage decides which one appears.
QWidget *builderPanel(const QString &name, QWidget *frame, QWidget *parent)
{
    auto *panel = new QWidget(parent);
    panel->setObjectName(name);
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(8, 4, 8, 4);
    frame->setParent(panel);
    layout->addWidget(frame);
    panel->hide();
    return panel;
}

} // namespace

void TAggregationPipelineDesignFrame::BuildStageBuilders(QVBoxLayout *stageLayout)
{
    FFilterNestedListFrame = new TFilterNestedListFrame(plStagePanel);
    FProjectionNestedListFrame = new TProjectionNestedListFrame(plStagePanel);
    FSortNestedListFrame = new TSortNestedListFrame(plStagePanel);
    plFilter = builderPanel(QStringLiteral("plFilter"), FFilterNestedListFrame, plStagePanel);
    plProjection = builderPanel(QStringLiteral("plProjection"), FProjectionNestedListFrame, plStagePanel);
    plSort = builderPanel(QStringLiteral("plSort"), FSortNestedListFrame, plStagePanel);
    for (QWidget *panel : {plFilter, plProjection, plSort})
        stageLayout->addWidget(panel, 1);
    // The three callbacks meet in BuilderChanged, which finds out which list to save by comparing
    // the sender with the three frames. A sender that is none of them is ignored there.
    FFilterNestedListFrame->OnFilterFrameChanged = [this](QObject *sender) { BuilderChanged(sender); };
    FProjectionNestedListFrame->OnProjectionFrameChanged = [this](QObject *sender) { BuilderChanged(sender); };
    FSortNestedListFrame->OnSortFrameChanged = [this](QObject *sender) { BuilderChanged(sender); };
    // The builders' lists take no key themselves: the frame passes them on.
    qApp->installEventFilter(this);
}

// The filter sits on the application object, so events of widgets outside this frame pass through
// here too. Returning true stops the delivery, which happens only when a builder was given the
// key.
bool TAggregationPipelineDesignFrame::eventFilter(QObject *watched, QEvent *event)
{
    // A key reaches the focused control first and then each parent while it
    // is not taken: only the first delivery inside this frame is previewed.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        // The cast relies on the isWidgetType test just above; watched may be any QObject.
        auto *widget = static_cast<QWidget *>(watched);
        if (widget == QApplication::focusWidget() && isAncestorOf(widget) &&
            FormKeyDown(static_cast<QKeyEvent *>(event)))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Hands a list key to the builder that is visible and has its list view active. The result is true
// once a builder was called, whatever it did with the key, so the focused control no longer gets
// it. False leaves the key to its normal path, for example while the user types in the script
// memo.
bool TAggregationPipelineDesignFrame::FormKeyDown(QKeyEvent *event)
{
    if (!editorframes::IsCriteriaListKey(event, false))
        return false;
    quint16 key = VirtualKeyOfQtKey(event->key());
    const TShiftState shift = ShiftStateOf(event);
    // At most one builder shows at a time.
    if (plFilter->isVisible() && FFilterNestedListFrame->FilterViewActive())
        FFilterNestedListFrame->HandleKeyDown(this, key, shift);
    else if (plProjection->isVisible() && FProjectionNestedListFrame->ProjectionViewActive())
        FProjectionNestedListFrame->HandleKeyDown(this, key, shift);
    else if (plSort->isVisible() && FSortNestedListFrame->SortViewActive())
        FSortNestedListFrame->HandleKeyDown(this, key, shift);
    else
        return false;
    return true;
}

// Sets up the three editors for MongoDB and then starts loading the filter editor's lists in the
// background. Without a holder or a thread center the editors are still configured, but the filter
// lists are not fed.
void TAggregationPipelineDesignFrame::PrepareStageBuilders(void *holder)
{
    FFilterNestedListFrame->ParentFormID = FParentFormID;
    FFilterNestedListFrame->SetConnType(ccMONGODB);
    FFilterNestedListFrame->SetAllowCustomFieldName(true);
    FFilterNestedListFrame->SetupControls();
    FProjectionNestedListFrame->SetParentFormID(FParentFormID);
    FProjectionNestedListFrame->SetConnType(ccMONGODB);
    FProjectionNestedListFrame->SetAllowCustomFieldName(true);
    FSortNestedListFrame->SetParentFormID(FParentFormID);
    FSortNestedListFrame->SetConnType(ccMONGODB);
    FSortNestedListFrame->SetAllowCustomFieldName(true);
    // The filter editor's criteria, value types and field types.
    if (!ThreadCenter || !holder)
        return;
    // The thread works on copies of these values and reads no member through this. The form ID and
    // the guarded pointer let the feed ask whether the form and the frame still exist before it
    // delivers to the editor.
    const quint32 formID = FParentFormID;
    QPointer<TAggregationPipelineDesignFrame> frame(this);
    TFilterNestedListFrame *editor = FFilterNestedListFrame;
    ThreadCenter->StartThread([holder, formID, frame, editor] {
        FilterEditorFeeds::FeedDocumentFilterLists(
            holder, [formID, frame] { return IsFormAlive(formID) && !frame.isNull(); }, editor);
    });
}

// Gets the stage's builder from the core library and returns why the stage cannot be shown in it;
// empty means no complaint. With a list the text is the builder's message, without one it is the
// stage's parse message, so a message does not prove that there is a list. When the stage cannot
// be read, kind and list stay untouched, so callers must initialise them.
QString TAggregationPipelineDesignFrame::BuilderMessage(qint32 stage, quint32 *kind, void **list)
{
    TAggregationPipelineStageBuilder builder;
    QString parseMessage;
    if (!CoreFacade || !WithPipelineStage(FCSFormHandle, stage, TCMAccessBracket::Read,
                                          [&](TCMAggregationPipelineStage_MONGODB &read) {
                                              parseMessage = read.ParseMQLErrMsg();
                                          }))
        return QString();
    aggregationPipelineFormObtainStageBuilder(*CoreFacade, FCSFormHandle, stage, builder);
    if (kind)
        *kind = builder.Kind;
    if (list)
        *list = builder.List;
    return builder.List ? builder.Message : parseMessage;
}

// Fills the stage panel for the current selection. A negative selection changes at most the
// caption and leaves the controls as they are. For a stage, the operator and the builder list
// decide which panels can appear, and the checked button decides between builder and text.
void TAggregationPipelineDesignFrame::ShowSelectedStage()
{
    const qint32 s = FCurrentSelectedStage;
    if (s == SourceNodeKind)
        laStageValue->setText(Localization::rsAPSource);
    else if (s == OutputNodeKind)
        laStageValue->setText(Localization::rsAPOutputPreview);
    else if (s == OptionsNodeKind)
        laStageValue->setText(Localization::rsAPOptions);
    if (s < 0 || !CoreFacade)
        return;
    // Copied out inside the callback, because the stage reference is handed only to it and the
    // controls are filled afterwards.
    QString op;
    QString mql;
    if (!WithPipelineStage(FCSFormHandle, s, TCMAccessBracket::Read, [&](TCMAggregationPipelineStage_MONGODB &stage) {
            op = stage.Op();
            mql = stage.MQL();
        }))
        return;
    quint32 kind = 0;
    void *list = nullptr;
    const QString message = BuilderMessage(s, &kind, &list);
    // The index counts from zero and the caption from one: index 2 with "$match" ends in "3 -
    // $match".
    laStageValue->setText(Localization::rsAPStage + QLatin1Char(' ') + QString::number(s + 1) +
                          QStringLiteral(" - ") + op);
    // While this is set, BuilderChanged, OperatorChanged, ScriptModified and StageValueChanged
    // return at once. Otherwise filling the controls could be taken for an edit, written back to
    // the stage and mark its previews as outdated.
    FLoading = true;
    // An operator the box does not list is added first, since a combo box that is not editable
    // ignores setCurrentText for an unknown text.
    if (cbStageOptions->findText(op) < 0)
        cbStageOptions->addItem(op);
    cbStageOptions->setCurrentText(op);
    // "$limit" and "$skip" count as having a builder even with a null list. A "$group" stage
    // without a list has none: both buttons disappear and the script is shown.
    const bool oneField = op == QLatin1String("$limit") || op == QLatin1String("$skip");
    const bool hasBuilder = oneField || list;
    btBuilderPanel->setVisible(hasBuilder);
    btEditorPanel->setVisible(hasBuilder);
    // A script its builder cannot show is always text.
    if (hasBuilder && !message.isEmpty())
        btEditorPanel->setChecked(true);
    // Read only after the block above may have switched to text. This relies on btBuilderPanel
    // losing its check when btEditorPanel gets it.
    const bool builder = hasBuilder && btBuilderPanel->isChecked();
    plLabelEditMainPanel->setVisible(builder && oneField);
    plFilter->setVisible(builder && list && kind == AggregationPipelineMatchStage_MONGODB);
    plProjection->setVisible(builder && list && kind == AggregationPipelineProjectStage_MONGODB);
    plSort->setVisible(builder && list && kind == AggregationPipelineSortStage_MONGODB);
    PanelStageScriptClient->setVisible(!builder);
    if (builder && oneField) {
        laDescriptor->setText((op == QLatin1String("$limit") ? Localization::rsAPLimit
                                                                  : Localization::rsAPSkip) +
                              QLatin1Char(':'));
        edStageValue->setText(mql);
    } else if (builder) {
        OpenStageList(kind, list);
    } else if (GetEEMemoText(FScriptEditorMemo) != mql) {
        // The memo is replaced only when its text differs, so showing an unchanged stage again
        // keeps the undo history. After a replacement the history is cleared, or undo could bring
        // another stage's script into this one.
        FScriptEditorMemo->SetText(mql.toUtf8());
        FScriptEditorMemo->ClearUndo();
    }
    FLoading = false;
    // This does not depend on the builder being visible: a stage shown as text by choice gets its
    // field names too, ready for a switch to the builder.
    if (list && message.isEmpty())
        RefreshBuilderFieldList(kind);
}

// Callers hold FLoading around this, so that change notifications from an editor being filled are
// not saved back. Other kinds are ignored.
void TAggregationPipelineDesignFrame::OpenStageList(quint32 kind, void *list)
{
    if (kind == AggregationPipelineMatchStage_MONGODB)
        FFilterNestedListFrame->PrepareShow(list);
    else if (kind == AggregationPipelineProjectStage_MONGODB)
        FProjectionNestedListFrame->PrepareShow(list);
    else if (kind == AggregationPipelineSortStage_MONGODB)
        FSortNestedListFrame->PrepareShow(list);
}

// If the stage has a message, the choice goes back to text and the user is told why; the panels
// are not rebuilt. Otherwise ShowSelectedStage runs again, now with the builder checked.
void TAggregationPipelineDesignFrame::ShowBuilderClicked()
{
    const QString message = FCurrentSelectedStage >= 0 ? BuilderMessage(FCurrentSelectedStage) : QString();
    if (!message.isEmpty()) {
        btEditorPanel->setChecked(true);
        ShowErrorMessage(message);
        return;
    }
    ShowSelectedStage();
}

// Carries an edit from a builder to the stage: first the editor saves into its list, then the core
// library renews the stage's script from it, then the previews are marked.
void TAggregationPipelineDesignFrame::BuilderChanged(QObject *builder)
{
    if (FLoading || FCurrentSelectedStage < 0 || !CoreFacade)
        return;
    // The lists go to the core library as they stand; fields are not marked.
    if (builder == FFilterNestedListFrame)
        FFilterNestedListFrame->SaveFilters(false);
    else if (builder == FProjectionNestedListFrame)
        FProjectionNestedListFrame->SaveProjections(false);
    else if (builder == FSortNestedListFrame)
        FSortNestedListFrame->SaveSorts(false);
    else
        return;
    // Must follow the save above, or the script would be made from the list as it was before the
    // edit.
    CoreFacade->aggregationPipelineFormUpdateStageMQLFromControl(FCSFormHandle, FCurrentSelectedStage);
    StageEdited();
    if (OnControlChange)
        OnControlChange(builder);
}

// Fetches the field names of the source collection for the editor of the given kind. The answer
// may come after the user has moved on, so the callback checks the form, the frame and the
// collection again.
void TAggregationPipelineDesignFrame::RefreshBuilderFieldList(quint32 kind)
{
    const QString collection = cbSourceColl->currentText();
    if (!FHolder || collection.isEmpty())
        return;
    const quint32 formID = FParentFormID;
    QPointer<TAggregationPipelineDesignFrame> frame(this);
    FetchMongoFieldNames(FHolder, collection, [frame, formID, kind, collection](const QStringList &fields) {
        // The fields of a collection the source no longer names are not the stage's.
        if (!IsFormAlive(formID) || !frame || frame->cbSourceColl->currentText() != collection)
            return;
        TFilterStringList names;
        for (const QString &field : fields)
            names.AddObject(field, 0);
        // The selection and its list are looked up anew, because both can change during the fetch.
        // If names were requested for a match stage and a sort stage is selected by now, the
        // filter editor still gets the names, but no list is opened.
        quint32 selectedKind = 0;
        void *list = nullptr;
        const qint32 s = frame->FCurrentSelectedStage;
        const bool shown = s >= 0 && frame->BuilderMessage(s, &selectedKind, &list).isEmpty() && list &&
                           selectedKind == kind;
        frame->FLoading = true;
        if (kind == AggregationPipelineMatchStage_MONGODB)
            frame->FFilterNestedListFrame->SetFieldNameList(names, true);
        else if (kind == AggregationPipelineProjectStage_MONGODB)
            frame->FProjectionNestedListFrame->SetFieldList(names, true);
        else if (kind == AggregationPipelineSortStage_MONGODB)
            frame->FSortNestedListFrame->SetFieldList(names, true, nullptr);
        // Opened again after the names are set, so the editor shows the stage's list with the new
        // field names at hand.
        if (shown)
            frame->OpenStageList(kind, list);
        frame->FLoading = false;
    });
}

// Choosing the operator the stage already has does nothing, so its previews are not marked as
// outdated.
void TAggregationPipelineDesignFrame::OperatorChanged()
{
    if (FLoading || FCurrentSelectedStage < 0 || !CoreFacade)
        return;
    QString op;
    if (!WithPipelineStage(FCSFormHandle, FCurrentSelectedStage, TCMAccessBracket::Read,
                           [&](TCMAggregationPipelineStage_MONGODB &stage) { op = stage.Op(); }) ||
        op == cbStageOptions->currentText())
        return;
    CoreFacade->aggregationPipelineFormUpdateStageOp(FCSFormHandle, FCurrentSelectedStage,
                                                     cbStageOptions->currentText());
    StageEdited();
    // A new operator can bring another builder and another body, so the whole panel is filled
    // again.
    ShowSelectedStage();
    FDiagram->update();
}

void TAggregationPipelineDesignFrame::ScriptModified()
{
    if (FLoading || FCurrentSelectedStage < 0 || !CoreFacade)
        return;
    // The panel is not refilled from here, so the memo is not replaced while the user types.
    WriteStageMQL(GetEEMemoText(FScriptEditorMemo));
    StageEdited();
}

void TAggregationPipelineDesignFrame::StageValueChanged()
{
    if (FLoading || FCurrentSelectedStage < 0 || !CoreFacade)
        return;
    WriteStageMQL(edStageValue->text());
    StageEdited();
}

// The opposite direction to BuilderChanged: the script is stored first, then the core library
// updates the stage's builder from it. Callers have already checked the core library and that a
// stage is selected.
void TAggregationPipelineDesignFrame::WriteStageMQL(const QString &mql)
{
    WithPipelineStage(FCSFormHandle, FCurrentSelectedStage, TCMAccessBracket::ReadWrite,
                      [&](TCMAggregationPipelineStage_MONGODB &stage) { stage.SetMQL(mql); });
    CoreFacade->aggregationPipelineFormUpdateStageControlFromMQL(FCSFormHandle, FCurrentSelectedStage);
}

void TAggregationPipelineDesignFrame::StageEdited()
{
    // Marks the states first, since the test below reads the flag this call sets. If the states
    // have no entry for the stage, the output pane is left alone.
    FStates.StageEdited(FCurrentSelectedStage);
    // The output pane keeps its rows, marked as no longer following from
    // the stage.
    if (const auto *entry = FStates.At(FCurrentSelectedStage); entry && entry->RightPreviewDatasetIsOutDated) {
        ShowOutdated(FOutput, true);
        FOutput.Record->hide();
    }
}
