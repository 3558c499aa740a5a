/*
 * Shows a chart's metrics as wells of field pills and turns the user's gestures into calls on the
 * core library. The frame pulls counts, names and pills through the callbacks bound in setupFrame,
 * while edits such as aggregate, alias, copy, move and delete go through MetricActionInThread,
 * which makes the core call on a worker thread. Such an edit does not redraw the pills itself: the
 * metric and type notifications come back to the handlers here, and these queue a refresh of the
 * frame. Both directions use the handles given to SetHandles; without a chart handle the frame is
 * told there are no wells.
 */
#include "ChartFieldWells.h"

#include "BaseForm.h"
#include "CCZelmora.h"
#include "CMObject.h"
#include "ChartFieldProperties.h"
#include "ChartsSmoothScroll.h"
#include "CONotificationCenter.h"
#include "ChartFieldMenu.h"
#include "DropSourceZelmora.h"
#include "ImageLoadFunctions.h"
#include "KorInterface.h"
#include "MessageDialogs.h"
#include "ScreenCursor.h"
#include "ZelmoraCollectionFrame.h"
#include "ZelmoraThreadCenter.h"
#include "Localization.h"
#include "UITextsMore.h"

#include <QAction>
#include <QEvent>
#include <QMenu>

#include <cstring>
#include <memory>

using namespace libkorInterface;

namespace {

const QString MetricChangedNotification = QStringLiteral("ChartsChartMetricChanged");

// The static is built on the first call, so a hook can be set before this file's other globals
// exist. It is returned by reference because SetInputTextHook assigns through it and
// acRenameExecute calls through it.
TChartFieldWells::TInputText &inputTextHook()
{
    static TChartFieldWells::TInputText hook;
    return hook;
}

// What the wells read of a chart field, under one read bracket.
struct TFieldRead {
    QString Name;
    QString TableName;
    quint32 AggregateType = 0;
    quint32 FieldType = 0;
    qint32 DatasetType = 0;
    bool IsFieldRangeEnabled = false;
    bool HasRangeInfo = false;
    quint32 ValueOperation = 0;
    bool IsFieldUsing = false;
    QString NotInUseMessage;
};

// Copies everything out under a single bracket, so the values belong to one state of the field and
// can be used after the bracket has closed. A null handle gives the defaults of TFieldRead, which
// means empty texts, zeros and false.
TFieldRead readField(void *handle)
{
    TFieldRead read;
    if (!handle)
        return read;
    TCMObject field;
    field.FCCHandle = handle;
    // Declared after the wrapper, so it is destroyed first and the bracket ends while the wrapper
    // still exists.
    TCMAccessBracket bracket(field, TCMAccessBracket::Read);
    read.Name = field.GetStringProp(FieldNameProperty);
    read.TableName = field.GetStringProp(FieldTableNameProperty);
    read.AggregateType = quint32(field.GetEnumProp(FieldAggregateTypeProperty));
    read.FieldType = quint32(field.GetEnumProp(FieldTypeProperty));
    read.DatasetType = field.GetEnumProp(FieldDatasetTypeProperty);
    read.IsFieldRangeEnabled = field.GetBoolProp(FieldIsRangeEnabledProperty);
    // Only the presence of the range object is kept; the pointer itself does not leave the
    // bracket.
    read.HasRangeInfo = field.GetObjectProp(FieldRangeInfoProperty) != nullptr;
    read.ValueOperation = quint32(field.GetEnumProp(FieldValueOperationProperty));
    read.IsFieldUsing = field.GetBoolProp(FieldIsUsingProperty);
    read.NotInUseMessage = field.GetStringProp(FieldNotInUseMessageProperty);
    return read;
}

// The source column's own name: the full name without its table.
QString sourceFieldName(const QString &fullName, const QString &tableName)
{
    // The dot is part of the prefix, so table "Orders" turns "Orders.Amount" into "Amount" but
    // leaves "Orders2.Amount" whole. With an empty table name the prefix would be a lone dot,
    // hence the separate test for it below.
    const QString prefix = tableName + QLatin1Char('.');
    return !tableName.isEmpty() && fullName.startsWith(prefix) ? fullName.mid(prefix.size()) : fullName;
}

// The menu's facts hold plain numbers instead of the core's enums, so these three overloads cast
// value by value. Order and duplicates stay as the core gave them, and an empty list stays empty.
QList<quint32> codes(const QList<TCMChartsAggregateType> &values)
{
    QList<quint32> result;
    for (const auto value : values)
        result << quint32(value);
    return result;
}

QList<quint32> codes(const QList<TCMChartsValueOperation> &values)
{
    QList<quint32> result;
    for (const auto value : values)
        result << quint32(value);
    return result;
}

QList<quint32> codes(const QList<TCMChartsSortCategory> &values)
{
    QList<quint32> result;
    for (const auto value : values)
        result << quint32(value);
    return result;
}

// Keeps the frame over the whole of its host.
class TFillHost : public QObject {
public:
    // The filter is a child of the frame it resizes, so it is deleted together with it and cannot
    // be left holding a dangling FChild. Qt drops a deleted filter object from the host by itself.
    TFillHost(QWidget *host, QWidget *child) : QObject(child), FChild(child) { host->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Only the width follows the host. The height runs the other way: the frame reports the
        // height it needs and the host is set to it in OnCollectionFrameSizeChanged, so taking the
        // height over here would mix the two directions. The host already has its new size when
        // this event arrives.
        if (event->type() == QEvent::Resize)
            FChild->resize(static_cast<QWidget *>(watched)->width(), FChild->height());
        // False lets the host go on to handle its own event.
        return false;
    }

private:
    QWidget *FChild;
};

} // namespace

TChartFieldWells::TChartFieldWells(TBaseForm *form, QWidget *host, QWidget *fieldsTree)
    : QObject(form), FForm(form), FHost(host)
{
    // The menu has to exist first: setupFrame hands its popup to the frame, and connectMenu looks
    // up its actions. Its parent is the form, so it is not deleted by the wells.
    FFieldMenu = new TChartFieldMenu(form);
    setupFrame(host, fieldsTree);
    connectMenu();
}

// Without this the notification center would keep an observer that no longer exists and could call
// into it.
TChartFieldWells::~TChartFieldWells()
{
    if (NotificationCenter)
        NotificationCenter->removeAllObserverWithMethodInstance(this);
}

QMenu *TChartFieldWells::PopupMenuField() const { return FFieldMenu->PopupMenuField(); }

int TChartFieldWells::scaled(int value) const { return FForm ? FForm->ScaleValue(value) : value; }

// Moves the wells to another chart, or to none when chartHandle is null. It only stores the
// handles and swaps the observers; the pills on screen change when one of the refresh methods is
// called.
void TChartFieldWells::SetHandles(void *workspaceDesignFormHandle, void *chartHandle)
{
    // Has to come before FChartHandle is overwritten, because the old handle tells whether
    // observers were registered at all. Skipping the removal would leave the wells listening to
    // the previous chart and, after several calls, registered more than once for type changes.
    if (NotificationCenter && FChartHandle)
        NotificationCenter->removeAllObserverWithMethodInstance(this);
    FWorkspaceDesignFormHandle = workspaceDesignFormHandle;
    FChartHandle = chartHandle;
    if (NotificationCenter && chartHandle) {
        // The handlers are given as text, so renaming one of these methods means changing its
        // string here too; the compiler will not notice a mismatch.
        NotificationCenter->addObserver(this, this, QStringLiteral("OnChartsChartMetricChanged"),
                                        MetricChangedNotification, chartHandle, nullptr);
        // A type change is an edit of the workspace: it comes for the charts
        // container, with the chart first in its record.
        NotificationCenter->addObserver(this, this, QStringLiteral("OnChartsChartTypeChanged"),
                                        QStringLiteral("ChartsChartTypeChanged"), nullptr, nullptr);
    }
}

// Registered for no particular subject, so it also hears of other charts and has to pick out its
// own.
void TChartFieldWells::OnChartsChartTypeChanged(QObject *, const QString &, void *subject, void *ccUserInfo, void *)
{
    // The subject is the fallback for a notification without a record. With a record, its first
    // pointer-sized bytes are the chart; memcpy reads them without assuming anything about the
    // record's type or alignment.
    void *changed = subject;
    if (ccUserInfo)
        std::memcpy(&changed, ccUserInfo, sizeof changed);
    if (changed != FChartHandle)
        return;
    // The ID is taken now because the form may be closed by the time the queued part runs. That
    // part asks IsFormAlive before it touches any member; the wells are a child of the form and go
    // with it.
    const quint32 formID = FForm ? FForm->FormID() : 0;
    ThreadCenter->Queue([this, formID] {
        if (IsFormAlive(formID))
            RefreshMetricFrameLayout();
    });
}

// A changed metric keeps the wells and renews their pills, whereas a changed chart type can bring
// other wells and so needs the whole layout.
void TChartFieldWells::OnChartsChartMetricChanged(QObject *, const QString &, void *, void *, void *)
{
    const quint32 formID = FForm ? FForm->FormID() : 0;
    ThreadCenter->Queue([this, formID] {
        if (!IsFormAlive(formID))
            return;
        // The pills come first, so that whoever listens to OnMetricsRefreshed finds the new ones
        // in the frame.
        RefreshMetricFrameItems();
        if (OnMetricsRefreshed)
            OnMetricsRefreshed();
    });
}

// Builds the frame in a fixed order: callbacks, style and drop targets are all in place before
// PrepareShow is called at the end.
void TChartFieldWells::setupFrame(QWidget *host, QWidget *fieldsTree)
{
    FMetricFrame = new TZelmoraCollectionFrame(host, cfMetric);
    FMetricFrame->setObjectName(QStringLiteral("FMetricFrame"));
    FMetricScroll = std::make_unique<TChartsZelmoraCollectionFrameSmoothScroll>(FMetricFrame);
    FMetricFrame->setGeometry(0, 0, host->width(), host->height());
    new TFillHost(host, FMetricFrame);
    FMetricFrame->SetPopupMenu(FFieldMenu->PopupMenuField());
    // The frame's own delete request takes the same path as the menu's Delete entry, which works
    // on the selection and ignores the sender.
    FMetricFrame->OnDeleteCollectionItem = [this](QObject *Sender) { acDeleteExecute(Sender); };
    bindFrameEvents();
    styleFrame();
    addDropTargets(fieldsTree);
    FMetricFrame->PrepareShow();
}

// What the wells ask of the chart's metrics and what their gestures do to
// its fields.
void TChartFieldWells::bindFrameEvents()
{
    // The chart handle is tested here alone; the callbacks below test only the core. A count of
    // zero leaves no well index for them to be asked about.
    FMetricFrame->OnObtainCollectionSize = [this] {
        TCCZelmora *core = CoreFacade;
        return core && FChartHandle ? int(core->chartsWorkspaceFormObtainMetricsSize(FWorkspaceDesignFormHandle,
                                                                                     FChartHandle))
                                    : 0;
    };
    FMetricFrame->OnObtainCollectionName = [this](int index) {
        TCCZelmora *core = CoreFacade;
        return core ? core->chartsWorkspaceFormObtainMetricName(FWorkspaceDesignFormHandle, FChartHandle, index)
                    : QString();
    };
    FMetricFrame->OnObtainCollectionTooltip = [this](int index) {
        TCCZelmora *core = CoreFacade;
        return core ? core->chartsWorkspaceFormObtainMetricTooltip(FWorkspaceDesignFormHandle, FChartHandle, index)
                    : QString();
    };
    FMetricFrame->OnObtainCollectionItemSize = [this](int index) {
        TCCZelmora *core = CoreFacade;
        return core ? int(core->chartsWorkspaceFormObtainMetricChartFieldsSize(FWorkspaceDesignFormHandle,
                                                                              FChartHandle, index))
                    : 0;
    };
    FMetricFrame->OnObtainCollectionItemSizeLimit = [this](int index) {
        TCCZelmora *core = CoreFacade;
        return core ? int(core->chartsWorkspaceFormObtainMetricChartFieldsLimit(FWorkspaceDesignFormHandle,
                                                                               FChartHandle, index))
                    : 0;
    };
    FMetricFrame->OnInitCollectionItem = [this](TZelmoraCollectionItem *item, int viewIndex, int itemIndex) {
        initItem(item, viewIndex, itemIndex);
    };
    FMetricFrame->OnFreeCollectionItem = [this](TZelmoraCollectionItem *item, int, int) { freeItem(item); };
    FMetricFrame->OnInitCollectionPlaceHolder = [](TZelmoraCollectionPlaceholder *placeholder, int) {
        placeholder->getLabel()->setText(Localization::rsDragFieldsHere);
    };
    // A negative limit means the well takes any number of fields. Otherwise the placeholder stays
    // while there is room: with a limit of 3 it is shown beside two pills and gone beside three.
    FMetricFrame->OnShowCollectionPlaceholder = [](int, int itemDrawn, int itemSizeLimit) {
        return itemSizeLimit < 0 || itemDrawn < itemSizeLimit;
    };
    FMetricFrame->OnInsertCollectionItem = [this](void *itemPointer, int targetCollectionIndex, int targetItemIndex) {
        CopyAndInsertMetricChartField(itemPointer, targetCollectionIndex, targetItemIndex);
    };
    FMetricFrame->OnInsertCollectionItems = [this](const QList<void *> &itemPointers, int targetCollectionIndex,
                                                   int targetItemIndex) {
        CopyAndInsertMetricChartFields(itemPointers, targetCollectionIndex, targetItemIndex);
    };
    FMetricFrame->OnReplaceCollectionItem = [this](void *itemPointer, int targetCollectionIndex,
                                                   int targetItemIndex) {
        CopyAndReplaceMetricChartField(itemPointer, targetCollectionIndex, targetItemIndex);
    };
    FMetricFrame->OnMoveCollectionItem = [this](int sourceCollectionIndex, int sourceItemIndex,
                                                int targetCollectionIndex, int targetItemIndex) {
        MoveMetricChartField(sourceCollectionIndex, sourceItemIndex, targetCollectionIndex, targetItemIndex);
    };
    FMetricFrame->OnSwapCollectionItem = [this](int sourceCollectionIndex, int sourceItemIndex,
                                                int targetCollectionIndex, int targetItemIndex) {
        SwapMetricChartField(sourceCollectionIndex, sourceItemIndex, targetCollectionIndex, targetItemIndex);
    };
    // The frame decides the height and the host decides the width. Fixing the host's height lets
    // the surrounding layout make room, and the resize afterwards brings the frame to exactly the
    // host's size.
    FMetricFrame->OnCollectionFrameSizeChanged = [this](QObject *, int newHeight) {
        if (!FHost)
            return;
        FHost->setFixedHeight(newHeight);
        FMetricFrame->resize(FHost->width(), FHost->height());
    };
}

void TChartFieldWells::styleFrame()
{
    FMetricFrame->FCanShowDragCollectionItemBorderIndicator = true;
    FMetricFrame->FUseDottedBorder = true;
    FMetricFrame->FBorderColor = 0xEDAD38;
    FMetricFrame->SetUsePlaceholder(true);
    FMetricFrame->SetUseScrollbar(false);
    FMetricFrame->SetShowCollectionViewTitle(true);
    FMetricFrame->SetOrientation(cfHorizontal);
    // Pixel sizes go through scaled(), so they follow the form's scaling; without a form they are
    // used as written. A new size added here needs the same call.
    FMetricFrame->SetCollectionItemWidth(scaled(150));
    FMetricFrame->SetCollectionItemMaxWidth(scaled(450));
    FMetricFrame->SetCollectionItemHeight(scaled(26));
    FMetricFrame->SetCollectionInvisiblePadding(0);
    FMetricFrame->SetCollectionItemSpacing(scaled(16));
    FMetricFrame->SetCollectionItemPadding(QMargins(scaled(16), scaled(5), scaled(16), scaled(5)));
    FMetricFrame->SetResetSelectionAfterLostFocus(true);
    FMetricFrame->SetAlwaysHaveSelection(false);
    FMetricFrame->SetAllowMultiSelect(true);
    FMetricFrame->SetDragDropOptions(cfOptions(cfSingleDragDrop, cfInternalCrossDragDrop, cfDragDropInwards,
                                               cfDragDropOutwards, cfDragDropOnItem));
}

// Pills dropped on the fields tree or anywhere else on the window go.
void TChartFieldWells::addDropTargets(QWidget *fieldsTree)
{
    // The tree and the form each get their own target, though both do the same on a drop. When one
    // of the two widgets is null its target is still created and added to the frame, just
    // registered on nothing.
    FDragDropTargetVTField = new TCustomDropTarget(this);
    if (fieldsTree)
        FDragDropTargetVTField->Register(fieldsTree);
    FDragDropTargetForm = new TCustomDropTarget(this);
    if (FForm)
        FDragDropTargetForm->Register(FForm);
    for (TCustomDropTarget *target : {FDragDropTargetVTField, FDragDropTargetForm}) {
        // The drop does not pass on which pills were dragged: acDeleteExecute takes the frame's
        // selection, so the dragged pills have to be the selected ones at this moment.
        target->OnDrop = [this](QObject *, TShiftState, QPoint, qint32 &) { acDeleteExecute(nullptr); };
        FMetricFrame->AddDropTarget(target, true, dtSet(dtMove));
    }
}

// Wires each action once, when the wells are built. The handlers look up selection and handles
// when they are triggered, so nothing has to be connected again after SetHandles.
void TChartFieldWells::connectMenu()
{
    // The layout is made anew just before each opening, because selection and field may have
    // changed since the last one.
    connect(PopupMenuField(), &QMenu::aboutToShow, this, [this] { PopupMenuFieldPopup(PopupMenuField()); });
    // A name the menu does not know is passed over without notice, so a misspelled one leaves its
    // entry without effect. Check the spelling against the menu's names when adding a line below.
    auto bind = [this](const char *name, std::function<void()> handler) {
        if (QAction *action = FFieldMenu->Action(QString::fromLatin1(name)))
            connect(action, &QAction::triggered, this, [handler = std::move(handler)] { handler(); });
    };
    // The value is captured by copy, since the loop variable is gone when an action is triggered.
    // The action's number is at the same time the enum value sent to the core.
    for (quint32 value = 0; value < quint32(ChartAggregateCount); ++value)
        connect(FFieldMenu->AggregateAction(value), &QAction::triggered, this,
                [this, value] { acUpdateAggregate(FFieldMenu->AggregateAction(value), value); });
    for (quint32 value = 0; value < 3; ++value)
        connect(FFieldMenu->ValueOperationAction(value), &QAction::triggered, this,
                [this, value] { acUpdateValueOperation(FFieldMenu->ValueOperationAction(value), value); });
    bind("acActAsGroup", [this] { acActAsGroupExecute(nullptr); });
    bind("acAddRange", [this] { acAddRangeExecute(nullptr); });
    bind("acEditRange", [this] { acEditRangeExecute(nullptr); });
    bind("acRemoveRange", [this] { acRemoveRangeExecute(nullptr); });
    bind("acRename", [this] { acRenameExecute(nullptr); });
    bind("acDelete", [this] { acDeleteExecute(nullptr); });
    bind("acFilterEqual", [this] { QuickFilterMetricChartField(QuickFilterEqual); });
    bind("acFilterNotEqual", [this] { QuickFilterMetricChartField(QuickFilterNotEqual); });
    bind("acFilterLike", [this] { QuickFilterMetricChartField(QuickFilterLike); });
    bind("acFilterUnlike", [this] { QuickFilterMetricChartField(QuickFilterUnlike); });
    bind("acFilterGreaterOrEqual", [this] { QuickFilterMetricChartField(QuickFilterGreaterOrEqual); });
    bind("acFilterLessOrEqual", [this] { QuickFilterMetricChartField(QuickFilterLessOrEqual); });
    bind("acFilterRemove", [this] { RemoveMetricChartFieldFilter(); });
    bind("acFilterRemoveAll", [this] { RemoveAllMetricChartFieldFilters(); });
    bind("acSortRemoveAll", [this] { RemoveAllMetricChartFieldSorts(); });
    // The callbacks are tested when the action is triggered, not when it is bound. The window can
    // therefore set them after constructing the wells, and an unset one simply does nothing.
    bind("acToggleDisplayFilter", [this] {
        if (OnToggleDisplayFilter)
            OnToggleDisplayFilter();
    });
    bind("acToggleSort", [this] {
        if (OnToggleSort)
            OnToggleSort();
    });
    // The entry is copied into the handler, which outlives both the loop variable and the list it
    // came from.
    for (const TQuickSortEntry &entry : QuickSortEntries())
        bind(entry.ActionName, [this, entry] { QuickSortMetricChartField(entry.Ascending, entry.Category); });
}

// ---- layout and pills ----------------------------------------------------------

void TChartFieldWells::RefreshMetricFrameLayout()
{
    // Only the width is taken from the host; the frame keeps its height until it reports a new one
    // through OnCollectionFrameSizeChanged.
    if (FHost)
        FMetricFrame->setGeometry(0, 0, FHost->width(), FMetricFrame->height());
    FMetricFrame->RefreshCollectionFrame();
}

void TChartFieldWells::RefreshMetricFrameItems() { FMetricFrame->RefreshCollectionItemLists(true); }

// Fills one pill from the core: first everything is asked for, then label, hint, padding and
// images are set from it. viewIndex is the well and itemIndex the place in it. Without a core the
// pill is left as the frame made it.
void TChartFieldWells::initItem(TZelmoraCollectionItem *item, int viewIndex, int itemIndex)
{
    TCCZelmora *core = CoreFacade;
    if (!core)
        return;
    void *chartField = core->chartsWorkspaceFormObtainMetricChartField(FWorkspaceDesignFormHandle, FChartHandle,
                                                                       viewIndex, itemIndex);
    const QString fullName =
        core->chartsWorkspaceFormObtainMetricChartFieldFullDisplayName(FWorkspaceDesignFormHandle, FChartHandle,
                                                                       chartField);
    const QList<TCMChartsValueOperation> valueOps =
        core->chartsWorkspaceFormObtainAvailableValueOperations(FWorkspaceDesignFormHandle, FChartHandle, viewIndex,
                                                                 itemIndex);
    const bool valid = core->chartsWorkspaceFormObtainIsValid(FWorkspaceDesignFormHandle, chartField);
    // The message is asked for only when the field is invalid, so a valid field gives the hint an
    // empty text.
    const QString errorText =
        valid ? QString() : core->chartsWorkspaceFormObtainInvalidObjectErrorMessage(FWorkspaceDesignFormHandle,
                                                                                     chartField);
    // Filled in by the call below through its reference parameter. The value counts only together
    // with hasSort, which is why both are tested when the sort image is chosen.
    TCMTableColumnSortType sortType = cstDefault;
    const bool hasSort =
        core->chartsWorkspaceFormObtainMetricChartFieldSortType(FWorkspaceDesignFormHandle, FChartHandle, chartField,
                                                                sortType);
    const bool isFiltered =
        core->chartsWorkspaceFormObtainMetricChartFieldIsFiltered(FWorkspaceDesignFormHandle, FChartHandle,
                                                                  chartField);
    const bool supportsRange = core->chartsWorkspaceFormCheckMetricChartFieldSupportRange(
        FWorkspaceDesignFormHandle, FChartHandle, viewIndex, itemIndex);

    const TFieldRead read = readField(chartField);
    item->setCMObject(chartField);
    // Two names are kept: the label shows the full name, while the display name holds the field's
    // own name, which acRenameExecute offers first for editing.
    item->getLabel()->setText(fullName);
    item->SetCollectionItemDisplayName(read.Name);

    TChartFieldHintFacts hint;
    hint.FullName = fullName;
    hint.TableName = read.TableName;
    hint.DatasetType = read.DatasetType;
    hint.FieldName = sourceFieldName(fullName, read.TableName);
    hint.AggregateType = read.AggregateType;
    hint.DisplayName = read.Name;
    hint.Valid = valid;
    hint.ErrorText = errorText;
    hint.NotInUseMessage = read.NotInUseMessage;
    item->setToolTip(ChartFieldHint(hint));

    // Base paddings, set before the images because the error case below narrows the left one from
    // 12 to 8 to make up for its image.
    item->FLeftPadding = scaled(12);
    item->FRightPadding = scaled(8);
    item->SetIsError(!valid);
    // One name serves as the object name and as the resource to load. The image is loaded with the
    // pill as its owner key, and freeItem passes the same pill to unbind it.
    auto addImage = [item](bool left, const char *name) {
        TZelmoraCollectionItemImage *image = left ? item->AddLeftImage() : item->AddRightImage();
        image->setObjectName(QString::fromLatin1(name));
        LoadImageFromResourceName(item, image, QString::fromLatin1(name), false, true);
    };
    if (!valid) {
        addImage(true, "CHARTMETRIC_BUBBLE_ERROR");
        item->FLeftPadding = scaled(8);
    }
    // From here on the right-hand images are added in a fixed order: range, value operation,
    // filter, sort. A range that is stored but switched off, or that this well does not support,
    // shows no image.
    if (supportsRange && read.HasRangeInfo && read.IsFieldRangeEnabled)
        addImage(false, "CHARTS_RANGE");
    // An operation stored in the field is not shown when the core offers none for this place, for
    // instance after a move to another well.
    if (!valueOps.isEmpty() && read.ValueOperation != ChartsValueOperationNone)
        addImage(false, "CHARTS_VALUE_OPERATION");
    if (isFiltered)
        addImage(false, "CHARTS_FILTER");
    // A sort of the default type shows neither arrow, even though hasSort is true.
    if (hasSort && sortType == cstAscending)
        addImage(false, "CHARTS_SORT_ASCENDING");
    else if (hasSort && sortType == cstDescending)
        addImage(false, "CHARTS_SORT_DESCENDING");
    item->SetIsUnused(!read.IsFieldUsing);
}

// Counterpart of addImage in initItem: goes through the panels on both sides and releases each
// image's binding to the pill. An image added to a pill in any other way has to be releasable by
// the same call.
void TChartFieldWells::freeItem(TZelmoraCollectionItem *item)
{
    for (const auto &panels : {item->LeftImagePanels(), item->RightImagePanels()})
        for (TZelmoraCollectionItemImagePanel *panel : panels)
            UnbindImageFromControl(item, panel->Image());
}

// ---- running an action ---------------------------------------------------------

void TChartFieldWells::MetricActionInThread(std::function<bool()> Action)
{
    // Common path of the edits. Controls are disabled on the calling thread, the action runs on a
    // worker, and the rest is queued back. Since Action runs on the worker, it must not touch
    // widgets or the selection; callers copy the indexes and handles into it beforehand.
    const quint32 formID = FForm ? FForm->FormID() : 0;
    if (OnDisableControls)
        OnDisableControls();
    // Counts actions from their start to their queued end: two started together give 2, then 1,
    // then 0. Both changes are made outside the worker's own code, so the counter needs no lock
    // against it.
    ++FRunning;
    ThreadCenter->StartThread([this, formID, Action = std::move(Action)] {
        // The result is not used. Success shows itself through the chart's notification, and after
        // a failure the controls still have to come back.
        Action();
        ThreadCenter->Queue([this, formID] {
            // When the form is gone, the counter and the callbacks are gone with it, so there is
            // nothing left to restore.
            if (!IsFormAlive(formID))
                return;
            --FRunning;
            if (OnEnableControls)
                OnEnableControls();
        });
    });
}

// True only for exactly one selected pill, with its well and place in the two indexes. With none
// or several it returns false and leaves the caller's variables as they were. The item is optional
// and can be left out when only the position matters.
bool TChartFieldWells::singleSelection(int &metricIndex, int &fieldIndex, TZelmoraCollectionItem **item) const
{
    const QList<TZelmoraCollectionItem *> selected = FMetricFrame->ObtainSelectedCollectionItemList();
    if (selected.size() != 1)
        return false;
    FMetricFrame->ObtainCollectionItemIndex(selected.first(), metricIndex, fieldIndex);
    if (item)
        *item = selected.first();
    return true;
}

void TChartFieldWells::runOnSingleField(
    const std::function<bool(void *formService, void *chart, int metric, int field)> &call)
{
    // Selection and handles are read here, before the thread starts. The worker gets copies, so a
    // later click or a call of SetHandles does not turn a running edit onto another field or
    // chart.
    int metricIndex = -1, fieldIndex = -1;
    if (!singleSelection(metricIndex, fieldIndex))
        return;
    void *const formService = FWorkspaceDesignFormHandle;
    void *const chart = FChartHandle;
    MetricActionInThread([call, formService, chart, metricIndex, fieldIndex] {
        return call(formService, chart, metricIndex, fieldIndex);
    });
}

// ---- drops and moves -----------------------------------------------------------

void TChartFieldWells::CopyAndInsertMetricChartField(void *itemPointer, int targetCollectionIndex,
                                                     int targetItemIndex)
{
    // A list of one: the index offset in CopyMetricChartFields is then 0, and the field goes to
    // exactly the target index.
    CopyMetricChartFields(&TCCZelmora::chartsWorkspaceFormCopyAndInsertMetricChartField, {itemPointer},
                          targetCollectionIndex, targetItemIndex);
}

void TChartFieldWells::CopyAndInsertMetricChartFields(const QList<void *> &itemPointers, int targetCollectionIndex,
                                                      int targetItemIndex)
{
    // A well takes no more fields than its limit: the fields beyond its
    // room are not sent, and the user is told which stayed out (they stay
    // in the fields tree, nothing is lost).
    QList<void *> taken = itemPointers;
    TCCZelmora *core = CoreFacade;
    // Stays -1, meaning no cut, when there is no core or no target well; the core itself may also
    // answer with a negative limit for a well without one.
    const int limit = core && targetCollectionIndex >= 0
                          ? int(core->chartsWorkspaceFormObtainMetricChartFieldsLimit(FWorkspaceDesignFormHandle,
                                                                                       FChartHandle,
                                                                                       targetCollectionIndex))
                          : -1;
    if (limit >= 0) {
        const int held = int(core->chartsWorkspaceFormObtainMetricChartFieldsSize(FWorkspaceDesignFormHandle,
                                                                                  FChartHandle, targetCollectionIndex));
        // With a limit of 3 and two pills held there is room for 1, so of three dropped fields the
        // first is sent and the other two are named to the user. qMax keeps the room at 0 should a
        // well already hold more than its limit.
        const int room = qMax(0, limit - held);
        if (taken.size() > room) {
            // The rest has to be taken out before the next line shortens the list.
            const QList<void *> left = taken.mid(room);
            taken = taken.mid(0, room);
            tellFieldsLeftOut(targetCollectionIndex, room, left);
        }
    }
    // A full well ends here, so the selection is kept and no worker is started for nothing.
    if (taken.isEmpty())
        return;
    CopyMetricChartFields(&TCCZelmora::chartsWorkspaceFormCopyAndInsertMetricChartField, taken,
                          targetCollectionIndex, targetItemIndex);
}

void TChartFieldWells::tellFieldsLeftOut(int metricIndex, int room, const QList<void *> &fields)
{
    TCCZelmora *core = CoreFacade;
    if (!core)
        return;
    // The fields stayed outside the wells, so their names are looked up through the chart's data
    // source and not through a metric of the chart.
    void *const dataSource = core->chartsWorkspaceFormObtainChartDataSource(FWorkspaceDesignFormHandle, FChartHandle);
    QStringList names;
    for (void *field : fields)
        names << QLatin1Char('"') +
                     core->chartsWorkspaceFormObtainChartFieldFullDisplayName(FWorkspaceDesignFormHandle, dataSource,
                                                                              field) +
                     QLatin1Char('"');
    const QString text = FormatUIText(Localization::rsChartWellFieldsLeftOut,
                                      {core->chartsWorkspaceFormObtainMetricName(FWorkspaceDesignFormHandle,
                                                                                 FChartHandle, metricIndex),
                                       QString::number(room), names.join(QStringLiteral(", "))});
    // Told once the drop is over: the drag's own loop is still running here.
    QPointer<TChartFieldWells> self(this);
    // The text is complete before it is queued, so the later call asks the core nothing. The
    // QPointer turns null if the wells are destroyed in between, and the message is then dropped.
    QMetaObject::invokeMethod(
        this,
        [self, text] {
            if (self)
                ShowWarningMessage(text);
        },
        Qt::QueuedConnection);
}

void TChartFieldWells::CopyAndReplaceMetricChartField(void *itemPointer, int targetCollectionIndex,
                                                      int targetItemIndex)
{
    CopyMetricChartFields(&TCCZelmora::chartsWorkspaceFormCopyAndReplaceMetricChartField, {itemPointer},
                          targetCollectionIndex, targetItemIndex);
}

// Shared by insert and replace, which differ only in the core method passed as call. The fields
// are sent one at a time on the worker, in the order of the list.
void TChartFieldWells::CopyMetricChartFields(TCopyFieldCall call, const QList<void *> &itemPointers,
                                             int targetCollectionIndex, int targetItemIndex)
{
    // A copy lands as a new pill, so no old selection stays meaningful.
    FMetricFrame->ClearSelection();
    void *const formService = FWorkspaceDesignFormHandle;
    void *const chart = FChartHandle;
    MetricActionInThread([=] {
        TCCZelmora *core = CoreFacade;
        bool all = core != nullptr;
        // Each further field goes one place on, which keeps the dragged order: three fields
        // dropped at 2 are sent with 2, 3 and 4. A negative target stays -1 for each of them. The
        // core call stands before "&& all", so a failed field does not keep the following ones
        // from being sent.
        for (qsizetype k = 0; core && k < itemPointers.size(); ++k)
            all = (core->*call)(formService, chart, itemPointers[k], targetCollectionIndex,
                                targetItemIndex < 0 ? -1 : targetItemIndex + int(k)) &&
                  all;
        return all;
    });
}

// Two indexes are at work: the core gets the drop index uncorrected, while landing is where the
// pill will be found afterwards. Dropping pill 0 of a three-pill well at 2 sends 2 and selects 1.
// Dropping it beside the pills makes the target 3 and selects 2.
void TChartFieldWells::MoveMetricChartField(int sourceCollectionIndex, int sourceItemIndex, int targetCollectionIndex,
                                            int targetItemIndex)
{
    // A pill dropped on a well beside its pills (its title, its margin)
    // goes to the end of that well.
    if (targetItemIndex < 0)
        targetItemIndex = int(FMetricFrame->ObtainCollectionItems(targetCollectionIndex).size());
    // The pill leaves its old place first, so in its own well it lands one
    // before the index it was dropped at.
    int landing = sourceCollectionIndex == targetCollectionIndex && sourceItemIndex < targetItemIndex
                      ? targetItemIndex - 1
                      : targetItemIndex;
    // Past the last pill of another well there is no pill to select before
    // the reload; the frame then selects the well's last pill, which is the
    // one that arrives.
    if (landing >= FMetricFrame->ObtainCollectionItems(targetCollectionIndex).size())
        landing = -1;
    // Selected before the move has run, so the place may still show another pill until the wells
    // are refreshed. For a drop at the end of another well holding two pills, landing is 2, not
    // below 2, and so becomes -1.
    FMetricFrame->SetSelection(targetCollectionIndex, landing);
    void *const formService = FWorkspaceDesignFormHandle;
    void *const chart = FChartHandle;
    MetricActionInThread([=] {
        TCCZelmora *core = CoreFacade;
        return core && core->chartsWorkspaceFormMoveMetricChartField(formService, chart, sourceCollectionIndex,
                                                                    sourceItemIndex, targetCollectionIndex,
                                                                    targetItemIndex);
    });
}

void TChartFieldWells::SwapMetricChartField(int sourceCollectionIndex, int sourceItemIndex, int targetCollectionIndex,
                                            int targetItemIndex)
{
    // A swap shifts no other pill, so the dragged one ends exactly at the target index and needs
    // no correction as in a move.
    FMetricFrame->SetSelection(targetCollectionIndex, targetItemIndex);
    void *const formService = FWorkspaceDesignFormHandle;
    void *const chart = FChartHandle;
    MetricActionInThread([=] {
        TCCZelmora *core = CoreFacade;
        return core && core->chartsWorkspaceFormSwapMetricChartField(formService, chart, sourceCollectionIndex,
                                                                    sourceItemIndex, targetCollectionIndex,
                                                                    targetItemIndex);
    });
}

// ---- field actions -------------------------------------------------------------

void TChartFieldWells::acUpdateAggregate(QObject *, quint32 aggregateType)
{
    // Only the number is captured, and it is cast back to the core's enum on the worker. A missing
    // core makes the action return false, as in the handlers below.
    runOnSingleField([aggregateType](void *formService, void *chart, int metric, int field) {
        TCCZelmora *core = CoreFacade;
        return core && core->chartsWorkspaceFormUpdateMetricChartFieldAggregateType(
                           formService, chart, metric, field, TCMChartsAggregateType(aggregateType));
    });
}

void TChartFieldWells::acUpdateValueOperation(QObject *, quint32 valueOperation)
{
    runOnSingleField([valueOperation](void *formService, void *chart, int metric, int field) {
        TCCZelmora *core = CoreFacade;
        return core && core->chartsWorkspaceFormUpdateMetricChartFieldValueOperation(
                           formService, chart, metric, field, TCMChartsValueOperation(valueOperation));
    });
}

void TChartFieldWells::acActAsGroupExecute(QObject *)
{
    runOnSingleField([](void *formService, void *chart, int metric, int field) {
        TCCZelmora *core = CoreFacade;
        return core && core->chartsWorkspaceFormUpdateMetricChartFieldActAsGroup(formService, chart, metric, field);
    });
}

void TChartFieldWells::acRemoveRangeExecute(QObject *)
{
    runOnSingleField([](void *formService, void *chart, int metric, int field) {
        TCCZelmora *core = CoreFacade;
        return core && core->chartsWorkspaceFormRemoveMetricChartFieldRangeInfo(formService, chart, metric, field);
    });
}

void TChartFieldWells::acAddRangeExecute(QObject *) { editRange(true); }

void TChartFieldWells::acEditRangeExecute(QObject *) { editRange(false); }

void TChartFieldWells::editRange(bool isAddRange)
{
    // A range is edited against the data source, so without the callback or without a handle from
    // it nothing is opened and the cursor is not touched.
    if (!OnObtainDataSourceHandle || !OnObtainDataSourceHandle())
        return;
    int metricIndex = -1, fieldIndex = -1;
    TZelmoraCollectionItem *item = nullptr;
    if (!singleSelection(metricIndex, fieldIndex, &item))
        return;
    ScreenCursor::SetCursor(ScreenCursor::crHourGlass);
    // Restores the cursor in its destructor, so it comes back on every way out of the method,
    // including an exception from the callback.
    struct TRestore {
        ~TRestore() { ScreenCursor::SetCursor(ScreenCursor::crDefault); }
    } restore;
    // Called directly and not through MetricActionInThread, so the hourglass stays for as long as
    // the callback takes. The label's text goes along as the field's name.
    if (OnEditRange)
        OnEditRange(metricIndex, fieldIndex, item->getLabel()->getText(), isAddRange);
}

// Puts another function in place of the InputText dialog for all wells, as the hook is one static.
// Passing an empty hook brings the dialog back.
void TChartFieldWells::SetInputTextHook(TInputText hook) { inputTextHook() = std::move(hook); }

void TChartFieldWells::acRenameExecute(QObject *)
{
    int metricIndex = -1, fieldIndex = -1;
    TZelmoraCollectionItem *item = nullptr;
    if (!singleSelection(metricIndex, fieldIndex, &item))
        return;
    // The one variable carries the proposal in and the entered text out. An empty alias field
    // would be of little help, so the label's full name is proposed when the pill has no name of
    // its own.
    QString text = item->CollectionItemDisplayName();
    if (text.isEmpty())
        text = item->getLabel()->getText();
    const int answer = inputTextHook() ? inputTextHook()(Localization::rsSetAlias, QString(), text)
                                       : InputText(Localization::rsSetAlias, QString(), text);
    // Any answer other than 1 leaves the alias alone. The text is not checked for being empty
    // before it goes to the core.
    if (answer != 1)
        return;
    void *const formService = FWorkspaceDesignFormHandle;
    void *const chart = FChartHandle;
    MetricActionInThread([formService, chart, metricIndex, fieldIndex, text] {
        TCCZelmora *core = CoreFacade;
        return core && core->chartsWorkspaceFormRenameMetricChartField(formService, chart, metricIndex, fieldIndex,
                                                                      text);
    });
}

// Reached from the menu, from the frame's delete request and from drops outside the wells. The
// selection alone decides what goes: one pill is deleted by its position, several by their
// handles, and none means nothing happens.
void TChartFieldWells::acDeleteExecute(QObject *)
{
    const QList<TZelmoraCollectionItem *> selected = FMetricFrame->ObtainSelectedCollectionItemList();
    void *const formService = FWorkspaceDesignFormHandle;
    void *const chart = FChartHandle;
    if (selected.size() == 1) {
        int metricIndex = -1, fieldIndex = -1;
        // The position is read before the selection is cleared, and the worker then works with the
        // copied indexes.
        FMetricFrame->ObtainCollectionItemIndex(selected.first(), metricIndex, fieldIndex);
        FMetricFrame->ClearSelection();
        MetricActionInThread([formService, chart, metricIndex, fieldIndex] {
            TCCZelmora *core = CoreFacade;
            return core && core->chartsWorkspaceFormDeleteMetricChartField(formService, chart, metricIndex,
                                                                          fieldIndex);
        });
        return;
    }
    if (selected.isEmpty())
        return;
    TCCZelmora *core = CoreFacade;
    if (!core)
        return;
    // The list has to outlive this method, as the worker uses it later and the core takes a
    // pointer to it. A shared pointer can be copied along with the std::function and still gives
    // the core a list that is not const.
    auto fields = std::make_shared<QList<void *>>();
    for (TZelmoraCollectionItem *item : selected) {
        int metricIndex = -1, fieldIndex = -1;
        FMetricFrame->ObtainCollectionItemIndex(item, metricIndex, fieldIndex);
        // Positions are turned into handles while all the pills are still in place. Deleting by
        // position would go wrong after the first one: with 0 and 1 chosen, removing 0 moves the
        // other to 0.
        fields->append(core->chartsWorkspaceFormObtainMetricChartField(formService, chart, metricIndex, fieldIndex));
    }
    FMetricFrame->ClearSelection();
    MetricActionInThread([formService, chart, fields] {
        TCCZelmora *core = CoreFacade;
        return core && core->chartsWorkspaceFormDeleteMetricChartFields(formService, chart, fields.get());
    });
}

// Collects what the menu needs at the moment it opens. The details are asked for only with exactly
// one pill selected; otherwise the count alone is passed on and the other facts keep their
// defaults.
void TChartFieldWells::PopupMenuFieldPopup(QObject *)
{
    TChartFieldMenuFacts facts;
    int metricIndex = -1, fieldIndex = -1;
    facts.SelectedCount = int(FMetricFrame->ObtainSelectedCollectionItemList().size());
    TCCZelmora *core = CoreFacade;
    if (facts.SelectedCount == 1 && core) {
        // The result can be ignored, since the count has just been found to be 1 and both indexes
        // are therefore set.
        singleSelection(metricIndex, fieldIndex);
        void *chartField = core->chartsWorkspaceFormObtainMetricChartField(FWorkspaceDesignFormHandle, FChartHandle,
                                                                           metricIndex, fieldIndex);
        facts.FullName = core->chartsWorkspaceFormObtainMetricChartFieldFullDisplayName(
            FWorkspaceDesignFormHandle, FChartHandle, chartField);
        const TFieldRead read = readField(chartField);
        facts.AggregateType = read.AggregateType;
        facts.FieldType = read.FieldType;
        facts.ValueOperation = read.ValueOperation;
        facts.HasRangeInfo = read.HasRangeInfo;
        facts.IsFieldRangeEnabled = read.IsFieldRangeEnabled;
        facts.AvailableAggregates = codes(core->chartsWorkspaceFormObtainAvailableAggregateTypes(
            FWorkspaceDesignFormHandle, FChartHandle, metricIndex, fieldIndex));
        // Gives two facts at once: the return value says whether grouping is supported, and the
        // last argument is filled with whether it is on.
        facts.SupportsActAsGroup = core->chartsWorkspaceFormCheckMetricChartFieldSupportActAsGroup(
            FWorkspaceDesignFormHandle, FChartHandle, metricIndex, fieldIndex, facts.ActedAsGroup);
        facts.SortCategories = codes(core->chartsWorkspaceFormObtainMetricChartFieldSupportedSortCategories(
            FWorkspaceDesignFormHandle, FChartHandle, metricIndex, fieldIndex));
        facts.SupportsRange = core->chartsWorkspaceFormCheckMetricChartFieldSupportRange(
            FWorkspaceDesignFormHandle, FChartHandle, metricIndex, fieldIndex);
        facts.ValueOperations = codes(core->chartsWorkspaceFormObtainAvailableValueOperations(
            FWorkspaceDesignFormHandle, FChartHandle, metricIndex, fieldIndex));
    } else if (facts.SelectedCount == 1) {
        // Without a core nothing is known of the field. Counting it as unselected keeps Prepare
        // from laying out field entries from default values.
        facts.SelectedCount = 0;
    }
    // Called in every case, also with nothing selected, so that no entries of the previous field
    // remain from the last opening.
    FFieldMenu->Prepare(facts);
}
