/*
 * Puts the filter, sort and projection lists of a data source into a panel above the diagram and
 * keeps them in step with the core. An edit is saved at once and then checked on a worker thread;
 * a change reported by the core is queued, matched to its list by handle, and reloads that list.
 * Reloads turn an editor off until its check answers, while the helper classes carry selection and
 * focus across the gap. Background jobs copy the handles they need and test the form ID before
 * touching any widget. Construction builds the controls and hooks, but notifications arrive only
 * after Subscribe.
 */
#include "DataSourceCriteria.h"

#include "Localization.h"

#include "CCZelmora.h"
#include "CMChartsDataSource.h"
#include "CollectionTypes.h"
#include "CONotificationCenter.h"
#include "ChartsNarrowSplitter.h"
#include "ChartsDataSourceDesignForm.h"
#include "ChartsParameterTree.h"
#include "DataSourcePreview.h"
#include "FilterEditorFeeds.h"
#include "FilterNestedListFrame.h"
#include "NestedList.h"
#include "ProjectionEditorFrame.h"
#include "ProjectionList.h"
#include "SortList.h"
#include "SortEditorFrame.h"
#include "StringListTarget.h"
#include "ZelmoraRoutines_LibKor.h"
#include "ZelmoraThreadCenter.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <cstring>
#include <memory>

namespace {

// The focus a list had when its editor was turned off, given back when the
// list is enabled again (by whichever step enables it: its check, or the
// preview's new state), unless the focus has gone to another window since.
class TOwedFocus : public QObject {
public:
    // A list gets a single TOwedFocus, found again through a dynamic property, so repeated calls
    // set the flag anew instead of stacking event filters. The object is a child of the list and
    // is deleted with it.
    static void Owe(TNestedList *list)
    {
        TOwedFocus *owed = Of(list);
        if (!owed) {
            owed = new TOwedFocus(list);
            list->setProperty(PropertyName, QVariant::fromValue(static_cast<QObject *>(owed)));
        }
        owed->FOwed = true;
    }
    static bool IsOwed(const TNestedList *list)
    {
        const TOwedFocus *owed = Of(list);
        return owed && owed->FOwed;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Qt sends EnabledChange for turning off as well as on, so the current state is tested
        // too. The flag is cleared before the focus conditions are looked at: the debt is settled
        // at the first enabling, even if the list is hidden then or another window has the focus.
        if (event->type() == QEvent::EnabledChange && FOwed && FList->isEnabled()) {
            FOwed = false;
            const QWidget *focused = QApplication::focusWidget();
            // Focus that has moved to another widget of the same window is taken back. No focus
            // widget at all also counts as free to take.
            if (FList->isVisible() && !FList->hasFocus() && (!focused || focused->window() == FList->window()))
                FList->setFocus(Qt::OtherFocusReason);
        }
        // The base class answers false, so the list still handles the event itself.
        return QObject::eventFilter(watched, event);
    }

private:
    static constexpr const char *PropertyName = "ZelmoraOwedFocus";
    explicit TOwedFocus(TNestedList *list) : QObject(list), FList(list) { list->installEventFilter(this); }
    static TOwedFocus *Of(const TNestedList *list)
    {
        // With the property unset, the variant yields a null pointer and the cast stays null,
        // which both callers test for.
        return dynamic_cast<TOwedFocus *>(list->property(PropertyName).value<QObject *>());
    }
    TNestedList *FList;
    bool FOwed = false;
};

// Where the user is in an editor's list: the rows selected and whether the
// list has the focus. Each edit is saved at once, and the preview's next
// result reloads the editors and turns them off while they are checked:
// without this the selection went back to the first row and the focus left
// the list, so the next key (a second Space, a second Ctrl+Down) acted on
// another item or on nothing. Reloads overlap (a result may come while the
// last check runs), so a focus already owed counts as had.
class TListPlace {
public:
    // Has to be built before the reload, as it copies the selected rows and the focus state at
    // that moment. During an overlapping reload the list is already off and without focus, so the
    // debt is what tells that the focus belongs to it.
    explicit TListPlace(TNestedList *list)
        : FList(list), FSelected(list->SelectedRowIndexes()), FFocused(list->hasFocus() || TOwedFocus::IsOwed(list))
    {
    }
    // After the reload: the same rows selected again, when the list still
    // has them.
    void KeepSelection() const
    {
        // The QPointer turns null if the list is deleted in the meantime. An empty earlier
        // selection leaves whatever the reload selected.
        if (!FList || FSelected.isEmpty())
            return;
        // All or nothing: with rows 1 and 4 selected and only 4 rows left after the reload, index
        // 4 fails the range test and row 1 is not selected again either. The rows are looked up
        // afresh by index, since row pointers from before the reload may be gone.
        QList<TNestedListRow *> rows;
        for (int index : FSelected) {
            if (index < 0 || index >= FList->DisplayRows().size())
                return;
            rows << FList->DisplayRows()[index];
        }
        if (FList->SelectedRowIndexes() != FSelected)
            FList->SelectRows(rows);
    }
    // The editor was turned off: the list is owed the focus it had.
    void NoteTurnedOff() const
    {
        // Recorded only when the list is really off, because the debt is settled by the list being
        // enabled again. On a list that stayed on, it would linger and pull the focus at some
        // later enabling.
        if (FList && FFocused && !FList->isEnabled())
            TOwedFocus::Owe(FList);
    }

private:
    QPointer<TNestedList> FList;
    QList<int> FSelected;
    bool FFocused = false;
};

} // namespace

// The form is the QObject parent, so this object is deleted with it; the form ID checks in the
// queued callbacks rely on that.
TDataSourceCriteria::TDataSourceCriteria(TChartsDataSourceDesignForm *form) : QObject(form), FForm(form)
{
    setObjectName(QStringLiteral("DataSourceCriteria"));
    BuildControls();
}

TDataSourceCriteria::~TDataSourceCriteria()
{
    // The notification centre holds this object as an observer, so the registration has to end
    // before the object does.
    Unsubscribe();
}

int TDataSourceCriteria::ScaledHeight(int height) const
{
    // Heights are given for 96 pixels per inch and rounded to the nearest pixel: 120 at 144 PPI
    // becomes 120 * 144 / 96 = 180.
    return int(std::lround(height * FForm->CurrentPPI() / 96.0));
}

void TDataSourceCriteria::BuildControls()
{
    // The order matters: the editors go into the layout the panel returns, and the status panel is
    // connected last because its callback uses both the editors and the toggle actions.
    QVBoxLayout *filterLayout = BuildEditorsPanel();
    BuildEditors(filterLayout);
    CreateToggleActions();
    InstallFormHooks();
    ConnectInfoStatusPanel();
}

QVBoxLayout *TDataSourceCriteria::BuildEditorsPanel()
{
    // The editors' panel sits above the diagram with the preview under it,
    // 160 high at first; the handle under it makes it taller or lower (not
    // below 120) and paints as a narrow continuation of it. Hidden, it takes
    // its handle along.
    QWidget *body = FForm->plGeneral;
    // Null when the body has no vertical layout; the splitter is then still created and filled,
    // but not placed in a layout.
    auto *bodyLayout = qobject_cast<QVBoxLayout *>(body->layout());
    FFilterSplitter = new QSplitter(Qt::Vertical, body);
    FFilterSplitter->setObjectName(QStringLiteral("FFilterSplitter"));
    FFilterSplitter->setChildrenCollapsible(false);
    FFilterSplitter->setHandleWidth(3);
    plFilter = new QWidget(FFilterSplitter);
    plFilter->setObjectName(QStringLiteral("plFilter"));
    plFilter->setMinimumHeight(ScaledHeight(FilterMinimumHeight));
    auto *filterLayout = new QVBoxLayout(plFilter);
    filterLayout->setContentsMargins(0, 0, 0, 0);
    if (bodyLayout) {
        // The position is read while spGrid is still in the body's layout, because adding it to
        // the splitter below takes it out. The splitter thus takes over its place, or goes to the
        // end when indexOf answers -1.
        const int diagramAndPreview = bodyLayout->indexOf(FForm->spGrid);
        bodyLayout->insertWidget(diagramAndPreview < 0 ? bodyLayout->count() : diagramAndPreview, FFilterSplitter,
                                 1);
    }
    // The order of these two calls fixes the indexes used below: 0 is the editors' panel, 1 the
    // diagram with the preview.
    FFilterSplitter->addWidget(plFilter);
    FFilterSplitter->addWidget(FForm->spGrid);
    // When the window grows, the extra height goes to the diagram and preview, and the editors'
    // panel keeps its own.
    FFilterSplitter->setStretchFactor(0, 0);
    FFilterSplitter->setStretchFactor(1, 1);
    // Handle 1 is the one in front of the second widget, so it exists only once both widgets are
    // in. Qt keeps handle 0 hidden.
    spFilter = FFilterSplitter->handle(1);
    spFilter->setObjectName(QStringLiteral("spFilter"));
    TChartsNarrowSplitter::ReplaceSplitter(spFilter, plFilter);
    plFilter->hide();
    return filterLayout;
}

// The filter, sort and projection lists, hidden until toggled on.
void TDataSourceCriteria::BuildEditors(QVBoxLayout *filterLayout)
{
    const quint32 formID = FForm->FormID();
    FFilterNestedListFrame = new TFilterNestedListFrame(plFilter);
    FFilterNestedListFrame->setObjectName(QStringLiteral("FFilterNestedListFrame"));
    FFilterNestedListFrame->SetFilterMode(fmChartsDataFilter);
    FFilterNestedListFrame->ParentFormID = formID;
    // The flags name the lists to check after the save, in the order filter, sort, projection. The
    // sort and projection callbacks below set their own flag in the same way.
    FFilterNestedListFrame->OnFilterFrameChanged = [this](QObject *sender) {
        EditorChanged(sender, &TDataSourceCriteria::SaveFilterCriteria, true, false, false);
    };
    // The handles are read from the form at each request, not when the editor is built. Without
    // the core the hint is empty.
    FFilterNestedListFrame->ObtainHintEvent = [this](const QString &text, bool inValueList) {
        return CoreFacade ? CoreFacade->chartsWorkspaceFormObtainFilterHint(FForm->FWorkspaceDesignFormHandle,
                                                                            FForm->FDataSourceHandle, text,
                                                                            inValueList)
                          : QString();
    };
    // Asked from the value popup's worker thread; the popup owns the list.
    FFilterNestedListFrame->ObtainSampleValueListEvent = [this](const QString &fieldName) {
        return ObtainFilterSampleValueList(fieldName);
    };
    // "Show Parameters Only" in the value popup keeps, while checked, only
    // the suggestions that name a workspace parameter.
    OfferParametersOnlyValueFilter(
        FFilterNestedListFrame->FilterNestedList(), [this] { return FForm->FWorkspaceDesignFormHandle; },
        [] { return &TChartsDataSourceDesignForm::HintPopoverManager(); });
    FSortNestedListFrame = new TSortNestedListFrame(plFilter);
    FSortNestedListFrame->setObjectName(QStringLiteral("FSortNestedListFrame"));
    FSortNestedListFrame->SetSortMode(smCharts);
    FSortNestedListFrame->SetParentFormID(formID);
    FSortNestedListFrame->OnSortFrameChanged = [this](QObject *sender) {
        EditorChanged(sender, &TDataSourceCriteria::SaveSortCriteria, false, true, false);
    };
    FProjectionNestedListFrame = new TProjectionNestedListFrame(plFilter);
    FProjectionNestedListFrame->setObjectName(QStringLiteral("FProjectionNestedListFrame"));
    FProjectionNestedListFrame->SetProjectionMode(pmCharts);
    FProjectionNestedListFrame->SetParentFormID(formID);
    FProjectionNestedListFrame->OnProjectionFrameChanged = [this](QObject *sender) {
        EditorChanged(sender, &TDataSourceCriteria::SaveProjectionCriteria, false, false, true);
    };
    // The three editors share one layout and start hidden; ShowEditor later shows at most one of
    // them.
    for (QWidget *editor : {static_cast<QWidget *>(FFilterNestedListFrame),
                            static_cast<QWidget *>(FSortNestedListFrame),
                            static_cast<QWidget *>(FProjectionNestedListFrame)}) {
        filterLayout->addWidget(editor);
        editor->hide();
    }
}

void TDataSourceCriteria::CreateToggleActions()
{
    // The action member is a reference to the class's own pointer, so the assignment in the loop
    // fills acToggleFilter, acToggleSort and acToggleProjection directly.
    const struct {
        QAction *&action;
        const char *name;
        const QString &caption;
        void (TChartsInfoStatusPanel::*toggle)();
    } toggles[] = {
        {acToggleFilter, "acToggleFilter", Localization::rsDSDFilter, &TChartsInfoStatusPanel::ToggleFilter},
        {acToggleSort, "acToggleSort", Localization::rsDSDSort, &TChartsInfoStatusPanel::ToggleSort},
        {acToggleProjection, "acToggleProjection", Localization::rsDSDProjection,
         &TChartsInfoStatusPanel::ToggleProjection},
    };
    for (const auto &toggle : toggles) {
        toggle.action = new QAction(toggle.caption, FForm);
        toggle.action->setObjectName(QString::fromLatin1(toggle.name));
        toggle.action->setCheckable(true);
        // The method pointer is copied because the table is gone once this function returns, while
        // the connected lambda lives on.
        const auto execute = toggle.toggle;
        // The signal triggered comes from a user's action and not from setChecked, so the check
        // marks ToggleCallback sets do not lead back here. The preview is looked up at each
        // trigger, and without one nothing is toggled.
        connect(toggle.action, &QAction::triggered, this, [this, execute] {
            if (TDataSourcePreview *preview = FForm->Preview())
                (preview->InfoStatusPanel()->*execute)();
        });
    }
}

void TDataSourceCriteria::InstallFormHooks()
{
    // The window's commands reach the editors here; kinds 3, 4 and 5 are
    // the filter, sort and projection lists.
    FForm->Hooks.CriteriaEditorEnabled = [this](qint32 kind) {
        switch (kind) {
        case 3: return FFilterNestedListFrame->isEnabled();
        case 4: return FSortNestedListFrame->isEnabled();
        case 5: return FProjectionNestedListFrame->isEnabled();
        default: return false;
        }
    };
    FForm->Hooks.RefreshCriteriaFieldLists = [this] {
        RefreshFilterFieldList();
        RefreshSortFieldList();
        RefreshProjectionFieldList();
    };
    // A key goes to the first editor that shows, is enabled and has its
    // list active: filter, sort, then projection. Taken once handed over,
    // whatever the editor made of it.
    FForm->Hooks.RouteCriteriaKey = [this](QKeyEvent *event) {
        // isVisible is also false when a parent is hidden, so with the editors' panel closed no
        // editor takes the key and the hook answers false.
        const auto ready = [](QWidget *frame) { return frame && frame->isVisible() && frame->isEnabled(); };
        quint16 key = VirtualKeyOfQtKey(event->key());
        const TShiftState shift = ShiftStateOf(event);
        if (ready(FFilterNestedListFrame) && FFilterNestedListFrame->FilterViewActive())
            FFilterNestedListFrame->HandleKeyDown(FForm, key, shift);
        else if (ready(FSortNestedListFrame) && FSortNestedListFrame->SortViewActive())
            FSortNestedListFrame->HandleKeyDown(FForm, key, shift);
        else if (ready(FProjectionNestedListFrame) && FProjectionNestedListFrame->ProjectionViewActive())
            FProjectionNestedListFrame->HandleKeyDown(FForm, key, shift);
        else
            return false;
        return true;
    };
    FForm->Hooks.UpdateCriteriaFieldWarnings = [this](qint32 kind, const QStringList &fieldNames,
                                                      const QStringList &messages, const QList<bool> &warnings) {
        if (kind == 3)
            FFilterNestedListFrame->UpdateFieldWarnings(fieldNames, messages, warnings);
        else if (kind == 4)
            FSortNestedListFrame->UpdateFieldWarnings(fieldNames, messages, warnings);
        else if (kind == 5)
            FProjectionNestedListFrame->UpdateFieldWarnings(fieldNames, messages, warnings);
    };
}

void TDataSourceCriteria::ConnectInfoStatusPanel()
{
    if (TDataSourcePreview *preview = FForm->Preview()) {
        TChartsInfoStatusPanel *panel = preview->InfoStatusPanel();
        // One callback serves all three buttons and tells them apart by the sender. A sender that
        // is not a QToolButton becomes null, and ToggleCallback then only brings the actions'
        // check marks up to date.
        panel->OnToggleFilter = panel->OnToggleSort = panel->OnToggleProjection = [this](QObject *sender) {
            ToggleCallback(qobject_cast<QToolButton *>(sender));
        };
        panel->UpdateUIControlsLayout();
    }
}

// ---- Notifications -------------------------------------------------------------------------------------

void TDataSourceCriteria::Subscribe()
{
    // A second call does nothing. Without a notification centre the flag stays false, so a later
    // call can still subscribe.
    if (!NotificationCenter || FSubscribed)
        return;
    FSubscribed = true;
    // Registered without a subject, unlike the ones below, so RouteSQLCriteriaChanged compares the
    // subject itself to see whether the change concerns this data source.
    NotificationCenter->addObserver(FForm, this, QStringLiteral("OnChartsSQLCriteriaChanged"),
                                    QStringLiteral("ChartsSQLCriteriaChanged"), nullptr, nullptr);
    // The handler's name is the notification's name with "On" in front:
    // "ChartsDataSourceObjectAdded" calls OnChartsDataSourceObjectAdded. Renaming one means
    // renaming the other. The data source handle is taken here, so the form must have it before
    // Subscribe runs.
    for (const char *name : {"ChartsDataSourceObjectAdded", "ChartsDataSourceObjectDeleted",
                             "ChartsDataSourceObjectNameChanged"})
        NotificationCenter->addObserver(FForm, this, QStringLiteral("On") + QString::fromLatin1(name),
                                        QString::fromLatin1(name), FForm->FDataSourceHandle, nullptr);
}

void TDataSourceCriteria::Unsubscribe()
{
    if (NotificationCenter && FSubscribed)
        NotificationCenter->removeAllObserverWithMethodInstance(this);
    FSubscribed = false;
}

void TDataSourceCriteria::OnChartsSQLCriteriaChanged(QObject *, const QString &, void *subject, void *, void *)
{
    if (!ThreadCenter || !CoreFacade)
        return;
    void *service = FForm->FWorkspaceDesignFormHandle;
    CoreFacade->chartsWorkspaceFormNotifyActionBegin(service);
    // The lambda carries the form's ID next to the raw pointer and tests it first: the form may
    // close before the callback runs, and this object goes with it.
    const quint32 formID = FForm->FormID();
    TDataSourceCriteria *self = this;
    ThreadCenter->Queue([self, formID, subject, service] {
        if (!IsFormAlive(formID))
            return;
        self->RouteSQLCriteriaChanged(subject);
        CoreFacade->chartsWorkspaceFormNotifyActionDone(service);
    });
}

void TDataSourceCriteria::RouteSQLCriteriaChanged(void *subject)
{
    if (!subject)
        return;
    // The handles are read anew for each notification and compared by identity. A change of one
    // list reloads and checks that list alone, a change of the data source itself does so for all
    // three, and any other subject is ignored.
    const TCriteriaHandles lists = ObtainCriteriaHandles(FForm->FDataSourceHandle);
    if (subject == lists.filters)
        RefreshFilterFrame(false, true);
    else if (subject == lists.sorts)
        RefreshSortFrame(true);
    else if (subject == lists.projections)
        RefreshProjectionFrame(true);
    else if (subject == FForm->FDataSourceHandle)
        RefreshAndValidateFilterSortProjectionFrame(false);
}

void TDataSourceCriteria::QueueFieldListRefresh()
{
    if (!ThreadCenter)
        return;
    const quint32 formID = FForm->FormID();
    TDataSourceCriteria *self = this;
    ThreadCenter->Queue([self, formID] {
        if (!IsFormAlive(formID))
            return;
        self->RefreshFilterFieldList();
        self->RefreshSortFieldList();
        self->RefreshProjectionFieldList();
    });
}

void TDataSourceCriteria::OnChartsDataSourceObjectAdded(QObject *, const QString &, void *, void *, void *)
{
    QueueFieldListRefresh();
}

void TDataSourceCriteria::OnChartsDataSourceObjectDeleted(QObject *, const QString &, void *, void *, void *)
{
    QueueFieldListRefresh();
}

void TDataSourceCriteria::OnChartsDataSourceObjectNameChanged(QObject *, const QString &, void *, void *ccUserInfo,
                                                              void *)
{
    if (!ccUserInfo)
        return;
    qint32 field = 0;
    // Copies the 32-bit value at byte offset 8 of the untyped block, with no assumption about its
    // alignment. Only the value 0 leads to a refresh.
    std::memcpy(&field, static_cast<const char *>(ccUserInfo) + 8, sizeof field);
    if (field == 0)
        QueueFieldListRefresh();
}

// ---- Loading -------------------------------------------------------------------------------------------

TDataSourceCriteria::TCriteriaHandles TDataSourceCriteria::ObtainCriteriaHandles(void *dataSource)
{
    // Called on worker threads as well as from queued callbacks, so it works with its argument and
    // a local wrapper and touches no editor.
    TCriteriaHandles handles;
    if (!dataSource)
        return handles;
    TCMChartsDataSource wrapper;
    wrapper.FCCHandle = dataSource;
    // Opened after the wrapper has its handle and held until the return, so the three lists are
    // read within one read access.
    TCMAccessBracket bracket(wrapper, TCMAccessBracket::Read);
    handles.filters = wrapper.Filters();
    handles.sorts = wrapper.Sorts();
    handles.projections = wrapper.Projections();
    return handles;
}

void TDataSourceCriteria::RefreshAndValidateFilterSortProjectionFrame(bool RefreshConstants)
{
    // Taken before the first load, since loading can change the selection and turning the editors
    // off takes the focus away.
    const TListPlace places[] = {TListPlace(FFilterNestedListFrame->FilterNestedList()),
                                 TListPlace(FSortNestedListFrame->SortNestedList()),
                                 TListPlace(FProjectionNestedListFrame->ProjectionNestedList())};
    // Passing false for Validate makes these calls load only, so the single check below covers all
    // three lists instead of starting three. Each load restores its own selection in ReloadEditor.
    RefreshFilterFrame(RefreshConstants, false);
    RefreshSortFrame(false);
    RefreshProjectionFrame(false);
    FFilterNestedListFrame->SetEnabled(false);
    FSortNestedListFrame->SetEnabled(false);
    FProjectionNestedListFrame->SetEnabled(false);
    // Runs after the editors are turned off, because NoteTurnedOff ignores a list that is still
    // enabled.
    for (const TListPlace &place : places)
        place.NoteTurnedOff();
    TDataSourceCriteria *self = this;
    UpdateSQLCriteriaValidStatusAndPendingStatus(true, true, true, [self] {
        self->FFilterNestedListFrame->SetEnabled(true);
        self->FSortNestedListFrame->SetEnabled(true);
        self->FProjectionNestedListFrame->SetEnabled(true);
    });
}

bool TDataSourceCriteria::SetListValid(qint32 kind, bool valid)
{
    // Kind 3 is the filter list, 4 the sort list and 5 the projection list. For another kind no
    // flag changes and the answer is false.
    bool *flag = kind == 3 ? &FFilterIsValid : kind == 4 ? &FSortIsValid : kind == 5 ? &FProjectionIsValid : nullptr;
    if (!flag)
        return false;
    *flag = valid;
    return true;
}

void TDataSourceCriteria::KeepListFocusThroughReload()
{
    // Owes the focus without asking whether the list is off, unlike NoteTurnedOff, so it has to be
    // called before the lists are turned off, while hasFocus still tells the truth.
    for (TNestedList *list : {static_cast<TNestedList *>(FFilterNestedListFrame->FilterNestedList()),
                              static_cast<TNestedList *>(FSortNestedListFrame->SortNestedList()),
                              static_cast<TNestedList *>(FProjectionNestedListFrame->ProjectionNestedList())})
        if (list->hasFocus())
            TOwedFocus::Owe(list);
}

void TDataSourceCriteria::ReloadEditor(TNestedList *list, const std::function<void()> &load,
                                       const std::function<void(bool)> &setEnabled, bool filter, bool sort,
                                       bool projection, bool Validate)
{
    // The steps depend on their order: note the place, load, select the same rows, and only then
    // turn the editor off and record the owed focus.
    const TListPlace place(list);
    load();
    place.KeepSelection();
    if (!Validate)
        return;
    setEnabled(false);
    place.NoteTurnedOff();
    // The lambda holds its own copy of setEnabled, as the check ends after this function has
    // returned. Enabling the list there is also what makes TOwedFocus give the focus back.
    UpdateSQLCriteriaValidStatusAndPendingStatus(filter, sort, projection, [setEnabled] { setEnabled(true); });
}

void TDataSourceCriteria::RefreshFilterFrame(bool RefreshConstants, bool Validate)
{
    if (RefreshConstants)
        RefreshFilterConstantList();
    // Only starts a background job, so the rows loaded below may show before the new field names
    // arrive.
    RefreshFilterFieldList();
    TFilterNestedListFrame *editor = FFilterNestedListFrame;
    void *filters = ObtainCriteriaHandles(FForm->FDataSourceHandle).filters;
    ReloadEditor(
        editor->FilterNestedList(), [editor, filters] { editor->PrepareShow(filters); },
        [editor](bool enabled) { editor->SetEnabled(enabled); }, true, false, false, Validate);
}

void TDataSourceCriteria::RefreshSortFrame(bool Validate)
{
    RefreshSortFieldList();
    TSortNestedListFrame *editor = FSortNestedListFrame;
    void *sorts = ObtainCriteriaHandles(FForm->FDataSourceHandle).sorts;
    ReloadEditor(
        editor->SortNestedList(), [editor, sorts] { editor->PrepareShow(sorts); },
        [editor](bool enabled) { editor->SetEnabled(enabled); }, false, true, false, Validate);
}

void TDataSourceCriteria::RefreshProjectionFrame(bool Validate)
{
    RefreshProjectionFieldList();
    TProjectionNestedListFrame *editor = FProjectionNestedListFrame;
    void *projections = ObtainCriteriaHandles(FForm->FDataSourceHandle).projections;
    ReloadEditor(
        editor->ProjectionNestedList(), [editor, projections] { editor->PrepareShow(projections); },
        [editor](bool enabled) { editor->SetEnabled(enabled); }, false, false, true, Validate);
}

void TDataSourceCriteria::StartFieldListJob(const std::function<void(const TFilterStringList &)> &hand)
{
    if (!ThreadCenter || !CoreFacade)
        return;
    // The ID and both handles are copied here so that the worker thread never reads the form.
    const quint32 formID = FForm->FormID();
    void *service = FForm->FWorkspaceDesignFormHandle;
    void *dataSource = FForm->FDataSourceHandle;
    ThreadCenter->StartThread([formID, service, dataSource, hand] {
        // Ownership passes to a shared_ptr, which lets a copyable lambda carry the list into the
        // queue; the last copy frees it.
        std::shared_ptr<StringObjectList> list(
            CoreFacade->chartsWorkspaceFormObtainAllFieldsFromDataSource(service, dataSource).release());
        ThreadCenter->Queue([formID, list, hand] {
            // A list that arrives after the designer closed is freed all the same.
            if (IsFormAlive(formID))
                hand(FilterEditorFeeds::ToFilterStringList(list.get()));
        });
    });
}

void TDataSourceCriteria::RefreshFilterFieldList()
{
    // The raw editor pointer is used only after StartFieldListJob has found the form alive. The
    // sort and projection versions below rely on the same check.
    TFilterNestedListFrame *editor = FFilterNestedListFrame;
    StartFieldListJob([editor](const TFilterStringList &list) { editor->SetFieldNameList(list, true); });
}

void TDataSourceCriteria::RefreshSortFieldList()
{
    TSortNestedListFrame *editor = FSortNestedListFrame;
    StartFieldListJob([editor](const TFilterStringList &list) { editor->SetFieldList(list, true, nullptr); });
}

void TDataSourceCriteria::RefreshProjectionFieldList()
{
    TProjectionNestedListFrame *editor = FProjectionNestedListFrame;
    StartFieldListJob([editor](const TFilterStringList &list) { editor->SetFieldList(list, true); });
}

void TDataSourceCriteria::RefreshFilterConstantList()
{
    if (!ThreadCenter || !CoreFacade)
        return;
    const quint32 formID = FForm->FormID();
    TFilterNestedListFrame *editor = FFilterNestedListFrame;
    ThreadCenter->StartThread([formID, editor] { FilterEditorFeeds::FeedConstantLists(nullptr, formID, editor); });
}

QStringList *TDataSourceCriteria::ObtainFilterSampleValueList(const QString &fieldName) const
{
    return FilterEditorFeeds::SampleValuesWithParameters(FForm->FWorkspaceDesignFormHandle, FForm->FDataSourceHandle,
                                                         fieldName);
}

// ---- Validation ----------------------------------------------------------------------------------------

void TDataSourceCriteria::UpdateSQLCriteriaValidStatusAndPendingStatus(bool UpdateFilter, bool UpdateSort,
                                                                       bool UpdateProjection,
                                                                       const std::function<void()> &OnDone)
{
    if (!(UpdateFilter || UpdateSort || UpdateProjection) || !ThreadCenter || !CoreFacade)
        return;
    ++FValidationJobCount;
    const quint32 formID = FForm->FormID();
    void *service = FForm->FWorkspaceDesignFormHandle;
    void *dataSource = FForm->FDataSourceHandle;
    TDataSourceCriteria *self = this;
    ThreadCenter->StartThread([=] {
        const TCriteriaHandles lists = ObtainCriteriaHandles(dataSource);
        struct Answer {
            bool asked = false, valid = true, pending = false;
        } answers[3];
        // The three arrays share one order: filter, sort, projection. After a sort edit this is
        // {false, true, false}, so only index 1 is put to the core.
        const bool asked[3] = {UpdateFilter, UpdateSort, UpdateProjection};
        void *const handles[3] = {lists.filters, lists.sorts, lists.projections};
        for (int i = 0; i < 3; ++i) {
            if (!asked[i])
                continue;
            answers[i].asked = true;
            answers[i].valid = CoreFacade->chartsWorkspaceFormObtainIsValid(service, handles[i]);
            answers[i].pending = CoreFacade->chartsWorkspaceFormHasSQLCriteriaPendingChanges(service, dataSource,
                                                                                            handles[i]);
        }
        ThreadCenter->Queue([=] {
            if (!IsFormAlive(formID))
                return;
            // A list that was not asked about still holds the defaults, valid and not pending.
            // Applying those would overwrite its real state, hence the test on each answer.
            if (answers[0].asked) {
                self->FFilterIsValid = answers[0].valid;
                self->FFilterNestedListFrame->SetPendingChanges(answers[0].pending);
            }
            if (answers[1].asked) {
                self->FSortIsValid = answers[1].valid;
                self->FSortNestedListFrame->SetPendingChanges(answers[1].pending);
            }
            if (answers[2].asked) {
                self->FProjectionIsValid = answers[2].valid;
                self->FProjectionNestedListFrame->SetPendingChanges(answers[2].pending);
            }
            // Comes after the flags and pending marks are set, so the header is updated against
            // the new state.
            if (TDataSourcePreview *preview = self->FForm->Preview())
                preview->UpdateHeaderViewPendingApplyStatus();
            // Last, so an editor is enabled only once its own status is up to date.
            if (OnDone)
                OnDone();
        });
    });
}

// ---- Saving --------------------------------------------------------------------------------------------

void TDataSourceCriteria::SaveFilterCriteria()
{
    // The editor writes its rows first and the core saves the data source's filters after that;
    // the sort and projection versions keep the same order.
    FFilterNestedListFrame->SaveFilters(false);
    if (CoreFacade)
        CoreFacade->chartsWorkspaceFormDataSourceSaveFilters(FForm->FWorkspaceDesignFormHandle,
                                                             FForm->FDataSourceHandle);
}

void TDataSourceCriteria::SaveSortCriteria()
{
    FSortNestedListFrame->SaveSorts(false);
    if (CoreFacade)
        CoreFacade->chartsWorkspaceFormDataSourceSaveSorts(FForm->FWorkspaceDesignFormHandle,
                                                           FForm->FDataSourceHandle);
}

void TDataSourceCriteria::SaveProjectionCriteria()
{
    FProjectionNestedListFrame->SaveProjections(false);
    if (CoreFacade)
        CoreFacade->chartsWorkspaceFormDataSourceSaveProjections(FForm->FWorkspaceDesignFormHandle,
                                                                 FForm->FDataSourceHandle);
}

void TDataSourceCriteria::EditorChanged(QObject *sender, void (TDataSourceCriteria::*save)(), bool filter, bool sort,
                                        bool projection)
{
    if (!sender)
        return;
    (this->*save)();
    // Follows the save, so the check sees the edited list. No OnDone is needed, because an edit
    // does not turn its editor off here.
    UpdateSQLCriteriaValidStatusAndPendingStatus(filter, sort, projection, {});
}

// ---- Showing -------------------------------------------------------------------------------------------

void TDataSourceCriteria::ShowEditor(QWidget *editor, bool Visible)
{
    // Repainting is held back while the pane and the frames change, so the steps in between are
    // not drawn. The call at the end must always match this one, or the area stays frozen.
    FForm->plGeneral->setUpdatesEnabled(false);
    SetSplitterTopPaneVisible(FFilterSplitter, Visible, FFilterHeight, ScaledHeight(FilterPanelHeight));
    // With Visible false all three are hidden, whichever editor was passed.
    for (QWidget *each : {static_cast<QWidget *>(FFilterNestedListFrame),
                          static_cast<QWidget *>(FSortNestedListFrame),
                          static_cast<QWidget *>(FProjectionNestedListFrame)})
        each->setVisible(each == editor && Visible);
    FForm->plGeneral->setUpdatesEnabled(true);
}

void TDataSourceCriteria::ApplyTheme()
{
    FFilterNestedListFrame->ApplyTheme();
    FSortNestedListFrame->ApplyTheme();
    FProjectionNestedListFrame->ApplyTheme();
}

void TDataSourceCriteria::ShowFilterEditor(bool Visible)
{
    // The panel and frame are shown first, so the focus goes to a frame that is already visible.
    ShowEditor(FFilterNestedListFrame, Visible);
    if (Visible)
        FFilterNestedListFrame->FocusFilterFrame();
}

void TDataSourceCriteria::ShowSortEditor(bool Visible)
{
    ShowEditor(FSortNestedListFrame, Visible);
    if (Visible)
        FSortNestedListFrame->FocusSortFrame();
}

void TDataSourceCriteria::ShowProjectionEditor(bool Visible)
{
    ShowEditor(FProjectionNestedListFrame, Visible);
    if (Visible)
        FProjectionNestedListFrame->FocusProjectionFrame();
}

void TDataSourceCriteria::ToggleCallback(QToolButton *button)
{
    TDataSourcePreview *preview = FForm->Preview();
    if (!preview)
        return;
    TChartsInfoStatusPanel *panel = preview->InfoStatusPanel();
    // One editor at a time: the other two buttons come up.
    if (button) {
        for (QToolButton *other : {panel->ToggleFilterButton(), panel->ToggleSortButton(), panel->ToggleProjectionButton()}) {
            // Only a button going down releases the others. With the filter open and sort clicked,
            // the filter button comes up here and ShowSortEditor(true) then swaps the frames in
            // one pass.
            if (other != button && button->isChecked())
                other->setChecked(false);
        }
        if (button == panel->ToggleFilterButton())
            ShowFilterEditor(button->isChecked());
        else if (button == panel->ToggleSortButton())
            ShowSortEditor(button->isChecked());
        else if (button == panel->ToggleProjectionButton())
            ShowProjectionEditor(button->isChecked());
    }
    // The buttons hold the state and the actions copy it, after the other buttons have been
    // released above.
    acToggleFilter->setChecked(panel->ToggleFilterButton()->isChecked());
    acToggleSort->setChecked(panel->ToggleSortButton()->isChecked());
    acToggleProjection->setChecked(panel->ToggleProjectionButton()->isChecked());
}
