// The chart designer's data filter, display filter and sort panes and the
// chart's pending changes. Every edit is saved into the chart's list at
// once; the core library then reports the list (and the chart) as pending
// until the user applies or discards. Validity, pending flags and field
// lists are fetched on worker threads and shown in queued main-thread
// steps that first check the window is still alive.
#include "ChartsChartDesign.h"

#include "CCZelmora.h"
#include "CMChartsChart.h"
#include "ChartsNarrowSplitter.h"
#include "ChartsInfoStatus.h"
#include "ChartsParameterTree.h"
#include "FieldRangeDialog.h"
#include "FilterEditorFeeds.h"
#include "FilterNestedListFrame.h"
#include "KorInterface.h"
#include "Localization.h"
#include "SortEditorFrame.h"
#include "StringListTarget.h"
#include "ZelmoraRoutines_LibKor.h"
#include "ZelmoraThreadCenter.h"

#include <QToolButton>
#include <QVBoxLayout>

using namespace Localization;

namespace {

// The handles are only borrowed: nothing in this code frees them. All three stay null when there
// is no chart, and the editors are then prepared with a null list.
struct TChartCriteria {
    void *Filters = nullptr;
    void *HavingFilters = nullptr;
    void *Sorts = nullptr;
};

// The chart's three lists, read under one read access.
TChartCriteria readCriteria(void *chart)
{
    TChartCriteria criteria;
    // No access is taken for a null chart; the caller gets three null lists.
    if (!chart)
        return criteria;
    TCMChartsChart wrapper;
    wrapper.FCCHandle = chart;
    // The handle must be set before this line, because the bracket opens its read access on the
    // wrapper it is given. The access lasts until the function returns, so the three handles
    // belong to the same state of the chart.
    TCMAccessBracket bracket(wrapper, TCMAccessBracket::Read);
    criteria.Filters = wrapper.Filters();
    criteria.HavingFilters = wrapper.HavingFilters();
    criteria.Sorts = wrapper.Sorts();
    return criteria;
}

} // namespace

// Builds the three editors on top of each other in plFilter, all hidden; ShowCriteriaPane later
// shows at most one. This must run before any load, refresh or status method, since those use the
// frames without a null check.
void TChartsChartDesignForm::SetupCriteriaPanes()
{
    auto *filterRows = new QVBoxLayout(plFilter);
    filterRows->setContentsMargins(0, 0, 0, 0);
    filterRows->setSpacing(0);
    plFilter->hide();

    // The member pointer lets one lambda build both filter editors and still connect each to its
    // own save handler. The callbacks read the form and chart handles when they are called, so
    // they follow a later change of these members.
    auto makeFilter = [&](const char *name, TFilterMode mode, void (TChartsChartDesignForm::*changed)(QObject *)) {
        auto *frame = new TFilterNestedListFrame(plFilter);
        frame->setObjectName(QString::fromLatin1(name));
        frame->SetFilterMode(mode);
        frame->ParentFormID = FormID();
        frame->OnFilterFrameChanged = [this, changed](QObject *sender) { (this->*changed)(sender); };
        frame->ValidateValueEvent = [this](const QString &field, const QString &value, bool isList) {
            TCCZelmora *core = CoreFacade;
            // Without the core library a value cannot be checked and counts as not valid.
            return core && core->chartsWorkspaceFormIsValidDisplayData(FWorkspaceDesignFormHandle, FChartHandle,
                                                                      field, value, isList);
        };
        frame->ConvertToRawValueEvent = [this](const QString &field, const QString &value) {
            TCCZelmora *core = CoreFacade;
            // Without the core library the value comes back unconverted, so the text the user
            // typed is not lost.
            return core ? core->chartsWorkspaceFormConvertToRawData(FWorkspaceDesignFormHandle, FChartHandle, field,
                                                                    value)
                        : value;
        };
        // Asked from the value popup's worker thread; the popup owns the list.
        frame->ObtainSampleValueListEvent = [this](const QString &fieldName) {
            return ObtainFilterSampleValueList(fieldName);
        };
        // The form handle is passed as a function so that it is read when it is needed, not fixed
        // to its value during setup.
        OfferParametersOnlyValueFilter(
            frame->FilterNestedList(), [this] { return FWorkspaceDesignFormHandle; },
            [] { return &WorkspaceHintPopoverManager(); });
        frame->ObtainHintEvent = [this](const QString &text, bool inValueList) {
            TCCZelmora *core = CoreFacade;
            return core ? core->chartsWorkspaceFormObtainFilterHint(FWorkspaceDesignFormHandle, FChartHandle, text,
                                                                    inValueList)
                        : QString();
        };
        // The layout holds all three editors, but a hidden widget takes no room in it, so the
        // visible one gets the whole pane.
        filterRows->addWidget(frame);
        frame->hide();
        return frame;
    };
    FDataFilterNestedListFrame =
        makeFilter("FDataFilterNestedListFrame", fmChartsDataFilter, &TChartsChartDesignForm::DataFilterFrameChanged);
    FDisplayFilterNestedListFrame = makeFilter("FDisplayFilterNestedListFrame", fmChartsDisplayFilter,
                                               &TChartsChartDesignForm::DisplayFilterFrameChanged);
    FSortNestedListFrame = new TSortNestedListFrame(plFilter);
    FSortNestedListFrame->setObjectName(QStringLiteral("FSortNestedListFrame"));
    FSortNestedListFrame->SetSortMode(smCharts);
    FSortNestedListFrame->SetParentFormID(FormID());
    FSortNestedListFrame->OnSortFrameChanged = [this](QObject *sender) { SortFrameChanged(sender); };
    filterRows->addWidget(FSortNestedListFrame);
    FSortNestedListFrame->hide();

    FInfoStatusPanel = TChartsInfoStatusPanel::CreateInHeader(plHeaderView);
    FInfoStatusPanel->OnApply = [this](QObject *) { ApplyChanges(); };
    FInfoStatusPanel->OnDiscard = [this](QObject *) { DiscardPendingChanges(); };
    FInfoStatusPanel->OnRefresh = [this](QObject *) { RefreshData(); };
    FInfoStatusPanel->OnFocusMode = [this](QObject *sender) { FocusModeExecute(sender); };
    FInfoStatusPanel->OnPresent = [this](QObject *) { acPresentExecute(); };
    // One handler serves the three toggles; ToggleCriteriaPane tells them apart by the sender.
    FInfoStatusPanel->OnToggleDataFilter = FInfoStatusPanel->OnToggleDisplayFilter =
        FInfoStatusPanel->OnToggleSort = [this](QObject *sender) { ToggleCriteriaPane(sender); };
    FInfoStatusPanel->UpdateUIControlsLayout();
    // The strip starts without a pending text and with both flags off, until
    // UpdateHeaderViewPendingApplyStatus brings the first real answer.
    FInfoStatusPanel->UpdatePendingApplyStatus(QString(), false, false);

    // The lists count as valid until a check says otherwise. FilterSortToolBarMask tests validity
    // first, so starting with false would mark all three as invalid before anything was checked.
    FDataFilterIsValid = FDisplayFilterIsValid = FSortIsValid = true;
}

// ---- Field lists ---------------------------------------------------------------------------------------

namespace {

// The option lists and the field names of one filter editor, on a worker
// thread; the editor gets them on the main thread while the window lives.
void fillFilterEditor(TChartsChartDesignForm *form, TFilterNestedListFrame *editor, bool havingFilters)
{
    // The id and the handles are read here, on the calling thread, and captured by value, so the
    // worker never has to reach into a window that may have closed meanwhile.
    const quint32 formID = form->FormID();
    void *const formService = form->FormServiceHandle();
    void *const chart = form->ObjectHandle();
    ThreadCenter->StartThread([formID, formService, chart, editor, havingFilters] {
        TCCZelmora *core = CoreFacade;
        if (!core)
            return;
        FilterEditorFeeds::FeedConstantLists(formService, formID, editor);
        // The queued step shares this list with the worker, so the list lives until that step has
        // run, even if the worker has ended by then.
        std::shared_ptr<StringObjectList> fields(
            havingFilters ? core->chartsWorkspaceFormObtainAllFieldsForChartHavingFilters(formService, chart)
                          : core->chartsWorkspaceFormObtainAllFieldsForChartFilters(formService, chart));
        // The editor is a child of the window and dies with it, so its pointer may be used only
        // after the check that the window is alive.
        ThreadCenter->Queue([formID, editor, fields] {
            if (IsFormAlive(formID))
                editor->SetFieldNameList(FilterEditorFeeds::ToFilterStringList(fields.get()), true);
        });
    });
}

} // namespace

QStringList *TChartsChartDesignForm::ObtainFilterSampleValueList(const QString &FieldName) const
{
    TCCZelmora *core = CoreFacade;
    void *const formService = FWorkspaceDesignFormHandle;
    // The result is a new, empty list and not null here, so the popup can own and free it like a
    // filled one.
    if (!core || !formService || !FChartHandle)
        return new QStringList;
    // The chart's data source is read from the core library: this runs off
    // the main thread, where the combo must not be touched.
    void *dataSource = core->chartsWorkspaceFormObtainChartDataSource(formService, FChartHandle);
    return FilterEditorFeeds::SampleValuesWithParameters(formService, dataSource, FieldName);
}

// Without a data source nothing is fetched, and the editor keeps the field names it already has.
// Otherwise the names arrive later, after this method has returned.
void TChartsChartDesignForm::RefreshDataFilterFieldList()
{
    if (ObtainDataSourceHandle())
        fillFilterEditor(this, FDataFilterNestedListFrame, false);
}

// Works like the data filter's version, but asks for the fields allowed in the chart's having
// filters, which are what the display filter edits.
void TChartsChartDesignForm::RefreshDisplayFilterFieldList()
{
    if (ObtainDataSourceHandle())
        fillFilterEditor(this, FDisplayFilterNestedListFrame, true);
}

// Sorting takes two fetches, plain fields and aggregates, which are joined on the worker so that
// the editor is filled in a single main-thread step.
void TChartsChartDesignForm::RefreshSortFieldList()
{
    if (!ObtainDataSourceHandle())
        return;
    const quint32 formID = FormID();
    void *const formService = FWorkspaceDesignFormHandle;
    void *const chart = FChartHandle;
    TSortNestedListFrame *const editor = FSortNestedListFrame;
    ThreadCenter->StartThread([formID, formService, chart, editor] {
        TCCZelmora *core = CoreFacade;
        if (!core)
            return;
        // The core library fills these as a by-product of the field fetches. They may stay null,
        // which is why both are tested before they are appended.
        std::unique_ptr<QStringList> subInfos;
        std::unique_ptr<QStringList> aggregateSubInfos;
        std::unique_ptr<StringObjectList> fields =
            core->chartsWorkspaceFormObtainAllFieldsForChartSorts(formService, chart, subInfos);
        std::unique_ptr<StringObjectList> aggregates =
            core->chartsWorkspaceFormObtainAllAggregateFieldsForChartSorts(formService, chart, aggregateSubInfos);
        // Plain fields come first, then the aggregates. The sub infos below are joined in the same
        // order and must stay so: with five plain fields and two aggregates, each with its sub
        // info, the aggregates stand at positions 5 and 6 in both lists.
        auto all = std::make_shared<TFilterStringList>(FilterEditorFeeds::ToFilterStringList(fields.get()));
        const TFilterStringList more = FilterEditorFeeds::ToFilterStringList(aggregates.get());
        for (int i = 0; i < more.Count(); ++i)
            all->AddObject(more.Names.at(i), more.Objects.at(i));
        auto allSubInfos = std::make_shared<QStringList>();
        if (subInfos)
            *allSubInfos << *subInfos;
        if (aggregateSubInfos)
            *allSubInfos << *aggregateSubInfos;
        // SetFieldList gets a bare pointer to the sub infos; the captured shared pointer keeps
        // them alive for the length of that call.
        ThreadCenter->Queue([formID, editor, all, allSubInfos] {
            if (IsFormAlive(formID))
                editor->SetFieldList(*all, true, allSubInfos.get());
        });
    });
}

// ---- Loading and refreshing the editors ----------------------------------------------------------------

void TChartsChartDesignForm::LoadDataFilterFrame() { FDataFilterNestedListFrame->PrepareShow(readCriteria(FChartHandle).Filters); }

// The display filter is stored as the chart's having filters. With no chart the editor is prepared
// with a null list.
void TChartsChartDesignForm::LoadDisplayFilterFrame()
{
    FDisplayFilterNestedListFrame->PrepareShow(readCriteria(FChartHandle).HavingFilters);
}

void TChartsChartDesignForm::LoadSortFrame() { FSortNestedListFrame->PrepareShow(readCriteria(FChartHandle).Sorts); }

// The field names are fetched in the background, so the list is loaded before they arrive. With
// Validate the editor is locked until the check has answered; without it the caller has to start
// the check, as RefreshAndValidateFilterSortFrame does.
void TChartsChartDesignForm::RefreshDataFilterFrame(bool Validate)
{
    RefreshDataFilterFieldList();
    LoadDataFilterFrame();
    if (Validate) {
        FDataFilterNestedListFrame->SetEnabled(false);
        // This action runs on the main thread after the new flags are stored, and it is what
        // unlocks the editor again. It is skipped if the window has closed, so capturing this is
        // no problem there.
        UpdateDataFilterStatus([this] { FDataFilterNestedListFrame->SetEnabled(true); });
    }
}

// Same steps as RefreshDataFilterFrame, for the having filters: fetch names, load the list, then
// lock the editor while the optional check runs.
void TChartsChartDesignForm::RefreshDisplayFilterFrame(bool Validate)
{
    RefreshDisplayFilterFieldList();
    LoadDisplayFilterFrame();
    if (Validate) {
        FDisplayFilterNestedListFrame->SetEnabled(false);
        UpdateDisplayFilterStatus([this] { FDisplayFilterNestedListFrame->SetEnabled(true); });
    }
}

// Same steps again for the sorts. Each editor is locked and unlocked on its own here, so checking
// one leaves the other two usable.
void TChartsChartDesignForm::RefreshSortFrame(bool Validate)
{
    RefreshSortFieldList();
    LoadSortFrame();
    if (Validate) {
        FSortNestedListFrame->SetEnabled(false);
        UpdateSortStatus([this] { FSortNestedListFrame->SetEnabled(true); });
    }
}

// The three refreshes pass false so that one worker checks all the lists together. Passing true
// would start three workers, each followed by its own update of the pending state.
void TChartsChartDesignForm::RefreshAndValidateFilterSortFrame()
{
    RefreshDataFilterFrame(false);
    RefreshDisplayFilterFrame(false);
    RefreshSortFrame(false);
    FDataFilterNestedListFrame->SetEnabled(false);
    FDisplayFilterNestedListFrame->SetEnabled(false);
    FSortNestedListFrame->SetEnabled(false);
    // All three editors are unlocked in one step, once the shared check has answered for all of
    // them.
    UpdateSQLCriteriaValidStatusAndPendingStatus(true, true, true, [this] {
        FDataFilterNestedListFrame->SetEnabled(true);
        FDisplayFilterNestedListFrame->SetEnabled(true);
        FSortNestedListFrame->SetEnabled(true);
    });
}

// ---- Validity and pending state ------------------------------------------------------------------------

void TChartsChartDesignForm::UpdateSQLCriteriaValidStatusAndPendingStatus(bool UpdateDataFilter,
                                                                          bool UpdateDisplayFilter, bool UpdateSort,
                                                                          std::function<void()> DoneAction)
{
    // With nothing chosen, no thread starts and DoneAction is not called. A caller that has locked
    // an editor must therefore choose at least one list, or the editor stays locked.
    if (!UpdateDataFilter && !UpdateDisplayFilter && !UpdateSort)
        return;
    // The worker uses these copies rather than the members, so it checks the chart that was
    // current when the check was asked for.
    const quint32 formID = FormID();
    void *const formService = FWorkspaceDesignFormHandle;
    void *const chart = FChartHandle;
    ThreadCenter->StartThread([this, formID, formService, chart, UpdateDataFilter, UpdateDisplayFilter, UpdateSort,
                               DoneAction = std::move(DoneAction)] {
        TCCZelmora *core = CoreFacade;
        const TChartCriteria criteria = readCriteria(chart);
        // The defaults are also the answer when the core library is absent: a chosen list then
        // counts as valid and without pending changes.
        struct TState {
            bool chosen;
            bool valid = true;
            bool pending = false;
        };
        // The order data filter, display filter, sort must be the same in this array, in lists and
        // in the a, b, c captured below; otherwise one list's result would land on another editor.
        TState states[3] = {{UpdateDataFilter}, {UpdateDisplayFilter}, {UpdateSort}};
        void *const lists[3] = {criteria.Filters, criteria.HavingFilters, criteria.Sorts};
        for (int i = 0; i < 3; ++i)
            if (states[i].chosen && core) {
                states[i].valid = core->chartsWorkspaceFormObtainIsValid(formService, lists[i]);
                states[i].pending = core->chartsWorkspaceFormHasSQLCriteriaPendingChanges(formService, chart, lists[i]);
            }
        // The states are copied into the queued step because the array ends with the worker. A
        // list that was not chosen keeps the flags it had: after UpdateSortStatus, for example,
        // only c is applied.
        ThreadCenter->Queue([this, formID, a = states[0], b = states[1], c = states[2], DoneAction] {
            if (!IsFormAlive(formID))
                return;
            if (a.chosen) {
                FDataFilterIsValid = a.valid;
                FDataFilterNestedListFrame->SetPendingChanges(a.pending);
            }
            if (b.chosen) {
                FDisplayFilterIsValid = b.valid;
                FDisplayFilterNestedListFrame->SetPendingChanges(b.pending);
            }
            if (c.chosen) {
                FSortIsValid = c.valid;
                FSortNestedListFrame->SetPendingChanges(c.pending);
            }
            // This comes after the flags are stored, since it ends in
            // UpdateFilterSortToolBarStates, which reads them. It only starts another worker, so
            // DoneAction runs before the strip shows the new state.
            UpdatePendingStatus();
            if (DoneAction)
                DoneAction();
        });
    });
}

// Checks just the data filter; DoneAction may be empty, as it is when an edit is saved.
void TChartsChartDesignForm::UpdateDataFilterStatus(std::function<void()> DoneAction)
{
    UpdateSQLCriteriaValidStatusAndPendingStatus(true, false, false, std::move(DoneAction));
}

void TChartsChartDesignForm::UpdateDisplayFilterStatus(std::function<void()> DoneAction)
{
    UpdateSQLCriteriaValidStatusAndPendingStatus(false, true, false, std::move(DoneAction));
}

void TChartsChartDesignForm::UpdateSortStatus(std::function<void()> DoneAction)
{
    UpdateSQLCriteriaValidStatusAndPendingStatus(false, false, true, std::move(DoneAction));
}

// Asks the core library on a worker, then updates the strip's text and its toggle marks in one
// main-thread step. Without the core library both answers are false and the text is cleared.
void TChartsChartDesignForm::UpdateHeaderViewPendingApplyStatus()
{
    const quint32 formID = FormID();
    void *const formService = FWorkspaceDesignFormHandle;
    void *const chart = FChartHandle;
    ThreadCenter->StartThread([this, formID, formService, chart] {
        TCCZelmora *core = CoreFacade;
        const bool hasApply = core && core->chartsWorkspaceFormHasPendingChangesToApply(formService, chart);
        const bool hasDiscard = core && core->chartsWorkspaceFormHasPendingChangesToDiscard(formService, chart);
        ThreadCenter->Queue([this, formID, hasApply, hasDiscard] {
            if (!IsFormAlive(formID))
                return;
            // The text appears if either answer is true, while the two flags are passed on
            // separately. With nothing to apply but something to discard, the text shows and only
            // the discard flag is set.
            FInfoStatusPanel->UpdatePendingApplyStatus(hasApply || hasDiscard ? rsChartPendingChanges : QString(),
                                                       hasApply, hasDiscard);
            UpdateFilterSortToolBarStates();
        });
    });
}

void TChartsChartDesignForm::UpdatePendingStatus() { UpdateHeaderViewPendingApplyStatus(); }

// Works from its arguments alone. Each pane adds at most one flag, and the first match wins:
// invalid, then edited, then applied. A pending data filter in a chart with changes to apply, an
// unused display filter and an invalid sort give tbsEditedDataFilter together with tbsInvalidSort.
quint16 TChartsChartDesignForm::FilterSortToolBarMask(bool ChartPending, const TCriteriaPaneState &DataFilter,
                                                      const TCriteriaPaneState &DisplayFilter,
                                                      const TCriteriaPaneState &Sort)
{
    auto part = [ChartPending](const TCriteriaPaneState &state, quint16 invalid, quint16 edited, quint16 applied) {
        if (!state.Valid)
            return invalid;
        // A pane's own pending flag counts only while the chart has changes to apply. If it does
        // not, a pane that is pending and in use is marked as applied.
        if (ChartPending && state.Pending)
            return edited;
        if (state.InUse)
            return applied;
        // The cast is needed: the lambda's return type is deduced, and a plain 0 would be an int
        // next to the quint16 of the other returns, which does not compile.
        return quint16(0);
    };
    // Combining quint16 values with | gives an int, so the result is cast back.
    return quint16(part(DataFilter, tbsInvalidDataFilter, tbsEditedDataFilter, tbsAppliedDataFilter) |
                   part(DisplayFilter, tbsInvalidDisplayFilter, tbsEditedDisplayFilter, tbsAppliedDisplayFilter) |
                   part(Sort, tbsInvalidSort, tbsEditedSort, tbsAppliedSort));
}

// Must run on the main thread, because it reads the editors. Validity comes from the last finished
// check, while the chart's pending state is asked for afresh.
void TChartsChartDesignForm::UpdateFilterSortToolBarStates()
{
    TCCZelmora *core = CoreFacade;
    const bool chartPending = core && core->chartsWorkspaceFormHasPendingChangesToApply(FWorkspaceDesignFormHandle,
                                                                                         FChartHandle);
    // In use takes two things, a list that is not empty and an editor that reports it as filtered.
    // A list with entries but Filtered() false gets no applied mark.
    const TCriteriaPaneState dataFilter{FDataFilterIsValid, FDataFilterNestedListFrame->PendingChanges(),
                                        !FDataFilterNestedListFrame->IsEmpty() &&
                                            FDataFilterNestedListFrame->Filtered()};
    const TCriteriaPaneState displayFilter{FDisplayFilterIsValid, FDisplayFilterNestedListFrame->PendingChanges(),
                                           !FDisplayFilterNestedListFrame->IsEmpty() &&
                                               FDisplayFilterNestedListFrame->Filtered()};
    const TCriteriaPaneState sort{FSortIsValid, FSortNestedListFrame->PendingChanges(),
                                  !FSortNestedListFrame->IsEmpty() && FSortNestedListFrame->Sorted()};
    FInfoStatusPanel->UpdateToolBarStates(FilterSortToolBarMask(chartPending, dataFilter, displayFilter, sort));
}

// ---- Saving edits --------------------------------------------------------------------------------------

void TChartsChartDesignForm::DataFilterFrameChanged(QObject *Sender)
{
    // A change reported without a sender is ignored: nothing is saved and no check starts.
    if (!Sender)
        return;
    // The order matters. The core call below gets only handles, not the filters, so the editor
    // must have written its edit into the list first. The status check comes last so that it
    // judges the saved list.
    FDataFilterNestedListFrame->SaveFilters(false);
    if (TCCZelmora *core = CoreFacade)
        core->chartsWorkspaceFormChartSaveFilters(FWorkspaceDesignFormHandle, FChartHandle);
    UpdateDataFilterStatus();
}

// Follows the data filter's handler, but saves through the having filters' own call and checks
// only that list.
void TChartsChartDesignForm::DisplayFilterFrameChanged(QObject *Sender)
{
    if (!Sender)
        return;
    FDisplayFilterNestedListFrame->SaveFilters(false);
    if (TCCZelmora *core = CoreFacade)
        core->chartsWorkspaceFormChartSaveHavingFilters(FWorkspaceDesignFormHandle, FChartHandle);
    UpdateDisplayFilterStatus();
}

// The sort handler keeps the same order: the editor's edit first, then the core library's save,
// then the check.
void TChartsChartDesignForm::SortFrameChanged(QObject *Sender)
{
    if (!Sender)
        return;
    FSortNestedListFrame->SaveSorts(false);
    if (TCCZelmora *core = CoreFacade)
        core->chartsWorkspaceFormChartSaveSorts(FWorkspaceDesignFormHandle, FChartHandle);
    UpdateSortStatus();
}

// ---- Showing a pane ------------------------------------------------------------------------------------

void TChartsChartDesignForm::ShowCriteriaPane(QWidget *Editor, bool Show)
{
    // Painting is held back while the splitter, the editors and the toggles change, so the steps
    // between are not seen. There is no return before the line that turns it on again; a new early
    // exit would leave plClient frozen.
    plClient->setUpdatesEnabled(false);
    SetSplitterTopPaneVisible(FFilterSplitter, Show, FFilterHeight, ScaleValue(160));
    // At most one editor is visible afterwards. With Show false all three are hidden, whichever
    // one was passed.
    for (QWidget *editor : {static_cast<QWidget *>(FDataFilterNestedListFrame),
                            static_cast<QWidget *>(FDisplayFilterNestedListFrame),
                            static_cast<QWidget *>(FSortNestedListFrame)})
        editor->setVisible(editor == Editor && Show);
    // The strip's toggles follow the pane, whoever showed it.
    const std::pair<QToolButton *, QWidget *> toggles[] = {
        {FInfoStatusPanel->ToggleDataFilterButton(), FDataFilterNestedListFrame},
        {FInfoStatusPanel->ToggleDisplayFilterButton(), FDisplayFilterNestedListFrame},
        {FInfoStatusPanel->ToggleSortButton(), FSortNestedListFrame}};
    for (const auto &[button, editor] : toggles) {
        // Setting a button here only mirrors the pane and must not pass for a click by the user.
        // The blocker holds the button's signals back until the end of this pass of the loop.
        const QSignalBlocker blocker(button);
        button->setChecked(editor == Editor && Show);
    }
    // Focus is set only after the editor has been made visible, since a hidden widget cannot take
    // it.
    if (Show) {
        // The cast in the other branch is not checked at run time, so Editor must be one of the
        // three frames. A fourth kind of editor would need its own case here.
        if (Editor == FSortNestedListFrame)
            FSortNestedListFrame->FocusSortFrame();
        else
            static_cast<TFilterNestedListFrame *>(Editor)->FocusFilterFrame();
    }
    plClient->setUpdatesEnabled(true);
}

void TChartsChartDesignForm::ShowDataFilterPane(bool Show) { ShowCriteriaPane(FDataFilterNestedListFrame, Show); }

void TChartsChartDesignForm::ShowDisplayFilterPane(bool Show)
{
    ShowCriteriaPane(FDisplayFilterNestedListFrame, Show);
}

void TChartsChartDesignForm::ShowSortPane(bool Show) { ShowCriteriaPane(FSortNestedListFrame, Show); }

void TChartsChartDesignForm::ToggleCriteriaPane(QObject *Sender)
{
    // A null sender, or one that is not a tool button, gives null here and is ignored.
    auto *button = qobject_cast<QToolButton *>(Sender);
    if (!button)
        return;
    // The button's checked state decides between showing and hiding. If the data filter is open
    // and the sort button becomes checked, ShowSortPane(true) hides the data filter and also
    // unchecks its button.
    if (button == FInfoStatusPanel->ToggleDataFilterButton())
        ShowDataFilterPane(button->isChecked());
    else if (button == FInfoStatusPanel->ToggleDisplayFilterButton())
        ShowDisplayFilterPane(button->isChecked());
    else if (button == FInfoStatusPanel->ToggleSortButton())
        ShowSortPane(button->isChecked());
}

// ---- Apply, Discard, Refresh Data ----------------------------------------------------------------------

namespace {

enum class TChartCommand { Apply, Discard, Refresh };

} // namespace

// Runs one command on a worker with the window's controls disabled meanwhile. The command is
// passed by value, so the three public methods differ only in the value they hand over.
static void runChartCommand(TChartsChartDesignForm *form, TChartCommand command)
{
    // Paired with the EnableControls call in done. Any new way out of the worker must still reach
    // done, or the window stays disabled.
    form->DisableControls();
    const quint32 formID = form->FormID();
    void *const formService = form->FormServiceHandle();
    void *const chart = form->ObjectHandle();
    ThreadCenter->StartThread([form, formID, formService, chart, command] {
        // Without the core library the command is skipped, but done still runs and gives the
        // controls back.
        if (TCCZelmora *core = CoreFacade) {
            switch (command) {
            case TChartCommand::Apply:
                core->chartsWorkspaceFormApplyChanges(formService, chart);
                break;
            case TChartCommand::Discard:
                core->chartsWorkspaceFormDiscardPendingChanges(formService, chart);
                break;
            case TChartCommand::Refresh:
                core->chartsWorkspaceFormRefreshData(formService, chart);
                break;
            }
        }
        // The id is captured next to the pointer because a closed window can no longer be asked
        // for it. The pointer is used only once the id proves to be alive.
        auto done = [form, formID] {
            if (IsFormAlive(formID))
                form->EnableControls();
        };
        // Discard does not wait for the window; Apply and Refresh do.
        if (command == TChartCommand::Discard)
            ThreadCenter->Queue(done);
        else
            ThreadCenter->Synchronize(done);
    });
}

void TChartsChartDesignForm::ApplyChanges() { runChartCommand(this, TChartCommand::Apply); }
void TChartsChartDesignForm::DiscardPendingChanges() { runChartCommand(this, TChartCommand::Discard); }
void TChartsChartDesignForm::RefreshData() { runChartCommand(this, TChartCommand::Refresh); }

// ---- Notifications -------------------------------------------------------------------------------------

void TChartsChartDesignForm::OnChartsObjectDirtyStatusChanged(QObject *, const QString &, void *subject, void *,
                                                              void *)
{
    const quint32 formID = FormID();
    // The event comes for other objects too. For those, only the data-source box can be affected,
    // and the chart's own pending state is left alone.
    if (subject != FChartHandle) {
        // A data source's edit that waits, its Apply and its Discard change
        // the mark the data-source box gives it.
        ThreadCenter->Queue([this, formID, subject] {
            // findData returns -1 for a handle the box does not hold, so objects not listed there
            // cause no refresh. The search sits in the queued step because the box may be touched
            // only on the main thread.
            if (IsFormAlive(formID) && subject && cbDataSource->findData(QVariant::fromValue(subject)) >= 0)
                RefreshDataSourcePendingStatus();
        });
        return;
    }
    // The status is asked for again rather than taken from the event, so several events in a row
    // all end with the current state.
    ThreadCenter->Queue([this, formID] {
        if (IsFormAlive(formID))
            UpdatePendingStatus();
    });
}

void TChartsChartDesignForm::OnChartsSQLCriteriaChanged(QObject *, const QString &, void *subject, void *, void *)
{
    const quint32 formID = FormID();
    // The chart is noted when the event arrives, whereas its lists are read when the queued step
    // runs, so the subject is compared with the lists the chart has by then.
    void *const chart = FChartHandle;
    ThreadCenter->Queue([this, formID, subject, chart] {
        if (!IsFormAlive(formID))
            return;
        const TChartCriteria criteria = readCriteria(chart);
        // The event may name the chart itself or just one of its lists. Either way all three
        // editors are reloaded; lists of other charts end here.
        if (subject != chart && subject != criteria.Filters && subject != criteria.HavingFilters &&
            subject != criteria.Sorts)
            return;
        // This replaces what the editors show with the chart's lists and locks them until the
        // joint check has answered.
        RefreshAndValidateFilterSortFrame();
        // A pill marks whether its field is filtered or sorted, so the pills
        // follow these lists too, however they were changed.
        RefreshMetricFrameItems();
    });
}

// ---- Field range dialog --------------------------------------------------------------------------------

int TChartsChartDesignForm::ShowFieldRangeDialog(qint32 MetricIndex, qint32 FieldIndex, const QString &FieldName,
                                                 bool IsAddRange)
{
    // The dialog is created for this one use. ShowModal returns only when it is closed, so the
    // result is taken before Free and handed to the caller unchanged.
    auto *dialog = TBaseForm::Create<TChartsChartFieldRangeForm>(this);
    dialog->SetFormSessionInfoSaveLoadManager(FormSessionInfoSaveLoadManager);
    dialog->PrepareShow(FWorkspaceDesignFormHandle, FChartHandle, ObtainDataSourceHandle(), MetricIndex, FieldIndex,
                        FieldName, IsAddRange);
    const int result = dialog->ShowModal();
    dialog->Free();
    return result;
}
