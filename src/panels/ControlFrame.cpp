/*
 * Builds the widgets of a property panel from a tree of core library descriptions and keeps them
 * in step with it. prepareShow makes the root, whose refresh creates the children through
 * callbacks that end in createControl. FHandleControlMap then leads from a handle to its widget
 * for refreshes, notifications and fetched lists. User changes wait in one shared slot with a
 * timer and are posted before a refresh. Item lists are fetched on worker threads and applied on
 * the main thread if the same widget still stands for the handle.
 */
#include "ControlFrame.h"

#include "BaseForm.h"
#include "CCZelmora.h"
#include "CONotificationCenter.h"
#include "DarkTheme.h"
#include "ImageLoadFunctions.h"
#include "SpeedButtonFace.h"
#include "StringListTarget.h"
#include "VirtualStringTree.h"
#include "ZelmoraRoutines_LibKor.h"
#include "ZelmoraThreadCenter.h"

#include <QApplication>
#include <QEvent>
#include <QScrollBar>
#include <QStyle>

#include <cmath>
#include <exception>
#include <memory>

using namespace libkorInterface;

namespace {

// prepareShow puts "On" before each name to get the handler's name, so "CMControlFetch" leads to
// OnCMControlFetch. A name added here needs a method named that way.
const char *const PanelNotifications[] = {
    "CMControlRefresh",       "CMControlFetch",          "CMControlScroll",
    "CMControlHighlight",     "CMControlGridViewAdd",    "CMControlGridViewInsert",
    "CMControlGridViewDelete", "CMControlGridViewMoveUp", "CMControlGridViewMoveDown",
};

// The widget class depends on the kind, so a temporary base view reads it before any real view
// exists.
qint32 KindOfHandle(void *handle)
{
    TCMControlBase reader;
    reader.FCCHandle = handle;
    TCMAccessBracket bracket(reader, TCMAccessBracket::Unsafe);
    return reader.readInt(0, -1);
}

} // namespace

TControlFrame::TControlFrame(QWidget *AOwner) : QFrame(AOwner)
{
    setFont(QApplication::font());
    // Null when there is no core library. The methods that use the service test CoreFacade first.
    FControlService = CoreFacade ? CoreFacade->createControlService() : nullptr;
    FMinResizePadding = s(17);
    FControlChangeTimer = new QTimer(this);
    connect(FControlChangeTimer, &QTimer::timeout, this, [this] { controlChangeTimerTick(); });
    // Never shown: the sections' expand glyphs copy its node buttons.
    FVTree = new TVirtualStringTree(this);
    FVTree->setObjectName(QStringLiteral("FVTree"));
    FVTree->hide();
    resize(280, 400);
}

TControlFrame::~TControlFrame()
{
    // The controls report their destruction while the service still exists.
    FControlChangeTimer->stop();
    // A change still held is dropped and not posted: with the flag cleared, a control that calls
    // back into the change timer while it is being deleted finds nothing pending.
    FControlChangePending = false;
    delete FRootContainer.data();
    if (NotificationCenter)
        NotificationCenter->removeAllObserver(this);
    if (CoreFacade)
        CoreFacade->deleteControlService(FControlService);
}

// ---- Building ----------------------------------------------------------------------

void TControlFrame::prepareShow(void *rootContainer)
{
    // The old root's subscriptions go before its widgets do. Without this, a second prepareShow
    // would add a second set of observers beside the first.
    if (NotificationCenter)
        NotificationCenter->removeAllObserver(this);
    FScrollBarPadding = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);

    // The old widgets must go before the new root is made. As they are destroyed they leave
    // FHandleControlMap through cmObjectDestroy; a handle still in the map would make
    // createControl return the old widget.
    delete FRootContainer.data();
    FSkippedHandles.clear();
    // Can be null, for a null handle or a kind that gets no widget. The steps below allow for
    // that, and refreshControl returns at once.
    FRootContainer = createControl(rootContainer, this);
    FRootContainerHandle = rootContainer;
    // The root has no container that would hold its handle for it, so the frame takes the use
    // itself. cmObjectDestroy gives it back when the root widget goes.
    if (CoreFacade)
        CoreFacade->controlBeginUse(FControlService, rootContainer);
    if (FRootContainer) {
        FRootContainer->setGeometry(rect());
        FRootContainer->show();
    }
    // Up to here only the root widget exists. This refresh creates the children, fills them and
    // lays the whole panel out.
    refreshControl(FRootContainerHandle, FRootContainer, true, true);

    if (NotificationCenter) {
        for (const char *name : PanelNotifications)
            NotificationCenter->addObserver(this, this, QStringLiteral("On") + QLatin1String(name),
                                            QLatin1String(name), rootContainer, nullptr);
    }
}

// Runs for each control that createControl makes. FEnableTextUndo is copied at this moment, so a
// later change of it reaches only controls made afterwards.
void TControlFrame::wireControl(TPanelControl *control)
{
    control->OnCMObjectDestroy = [this](TCMControlBase *view) { cmObjectDestroy(view); };
    control->OnRequestParentLayout = [this](QWidget *c) { requestParentLayout(c); };
    control->FEnableUndo = FEnableTextUndo;
    if (TControlChangeHandler *handler = control->FControlChangeHandler) {
        handler->setOnActivateControlChangeTimer(
            [this](QWidget *c, TNotifyEvent &change, quint32 interval) { activateControlChangeTimer(c, change, interval); });
        handler->setOnDeactivateControlChangeTimer([this](QWidget *c) { deactivateControlChangeTimer(c); });
    }
}

// A container knows nothing of the frame and reaches it through these callbacks. It holds a
// child's handle before asking for the child's widget; createChildControl relies on that order
// when it gives back the use of a child that got none.
void TControlFrame::wireContainer(TControlContainerCore *container)
{
    container->OnHoldControl = [this](void *h) { holdControl(h); };
    container->OnCreateControl = [this](void *h, QWidget *parent) { return createChildControl(h, parent); };
    container->OnRefreshControl = [this](void *h, QWidget *c, bool layoutParent, bool refreshChildList) {
        refreshControl(h, c, layoutParent, refreshChildList);
    };
    container->OnLayoutControl = [this](void *h, TCMControlContainerDirection direction, int left, int top,
                                        int extraWidth, int &newLeft, int &newTop, bool &requireExtraWidth) {
        layoutControl(h, direction, left, top, extraWidth, newLeft, newTop, requireExtraWidth);
    };
    container->OnObtainConstraintWidth = [this](QWidget *c) { return obtainConstraintWidth(c); };
    container->OnRequestContextPopup = [](QWidget *, QPoint &) {};
}

// Lets a view register the handles of its parts, so that a notification for a row finds the view
// that shows it. A handle already mapped is left alone, which keeps it at one use however often it
// is reported.
void TControlFrame::mapViewHandle(void *handle, QWidget *view)
{
    if (FHandleControlMap.contains(handle))
        return;
    FHandleControlMap.insert(handle, view);
    if (CoreFacade)
        CoreFacade->controlBeginUse(FControlService, handle);
}

void TControlFrame::unmapViewHandle(void *handle)
{
    // The use ends only if the handle really was in the map, so a second removal does not end a
    // use that was never taken.
    if (FHandleControlMap.remove(handle) > 0 && CoreFacade)
        CoreFacade->controlEndUse(FControlService, handle);
}

// A mapped handle already carries a use, taken when its widget was made, so refreshing a container
// again does not pile up uses for children it already has.
void TControlFrame::holdControl(void *Handle)
{
    if (!FHandleControlMap.contains(Handle) && CoreFacade)
        CoreFacade->controlBeginUse(FControlService, Handle);
}

QWidget *TControlFrame::createChildControl(void *Handle, QWidget *Parent)
{
    // Asked before createControl, because a successful creation puts the handle into the map. For
    // a mapped handle holdControl took no use, so there is none to give back.
    const bool mapped = FHandleControlMap.contains(Handle);
    QWidget *control = createControl(Handle, Parent);
    // A description that gets no control gives back the use its container
    // took for it.
    if (!control && !mapped && CoreFacade)
        CoreFacade->controlEndUse(FControlService, Handle);
    return control;
}

// Panels, sections, scroll boxes and spaces.
TPanelControl *TControlFrame::createContainer(qint32 kind, void *Handle, QWidget *Parent)
{
    void *service = FControlService;
    switch (kind) {
    case ControlKindPanel: {
        auto *panel = new TControlPanel(Handle, service, Parent);
        wireContainer(panel);
        panel->OnCheckContainInputControl = [this](QWidget *c) { return checkContainInputControl(c); };
        // The parent's flag already covers the parent's own ancestors, so one step up is enough.
        // With a horizontal panel holding a vertical one that holds a third, the second gets true
        // from the direction and the third from the flag.
        if (auto *parentPanel = dynamic_cast<TControlPanel *>(Parent))
            panel->FUnderHorizontalPanel = parentPanel->ContainerDirection() == ControlContainerDirectionHorizontal ||
                                           parentPanel->FUnderHorizontalPanel;
        panel->resize(s(185), s(41));
        return panel;
    }
    case ControlKindSection: {
        auto *section = new TControlSection(Handle, service, Parent);
        section->setGlyphTree(FVTree);
        wireContainer(section);
        section->OnExpandedChangedEvent = [this](QWidget *c, bool expanded) { sectionExpandedChanged(c, expanded); };
        section->resize(s(185), s(41));
        return section;
    }
    case ControlKindScrollBox: {
        auto *box = new TControlScrollBox(Handle, service, Parent);
        wireContainer(box);
        box->OnPageChange = [this](QWidget *c) { relayoutForWidth(c); };
        box->OnVisibleAreaChange = [this](QWidget *c) {
            // Only scrolling of the root moves the whole panel under the hints; other scroll boxes
            // leave them alone.
            if (c == FRootContainer)
                showHintsAgain();
        };
        box->setPageHeaderTopPadding(s(16));
        box->setPageHeaderBottomPadding(s(10));
        box->setPageLabelPadding(s(36) / 2);
        box->resize(s(185), s(41));
        return box;
    }
    case ControlKindSpace: {
        auto *space = new TControlSpace(Handle, service, Parent);
        space->resize(s(185), s(41));
        space->FSeparator->resize(s(175), s(1));
        return space;
    }
    default:
        return nullptr;
    }
}

// Labels and the inputs.
TPanelControl *TControlFrame::createInput(qint32 kind, void *Handle, QWidget *Parent)
{
    void *service = FControlService;
    switch (kind) {
    case ControlKindLabel: {
        auto *label = new TControlLabel(Handle, service, Parent);
        label->resize(s(3), label->height());
        return label;
    }
    case ControlKindComboBox: {
        auto *combo = new TControlComboBox(Handle, service, Parent);
        combo->OnFetch = [this](QObject *c) { comboBoxFetch(static_cast<QWidget *>(c)); };
        combo->resize(s(145), combo->height());
        return combo;
    }
    case ControlKindAdvancedComboBox: {
        auto *combo = new TControlAdvancedComboBox(Handle, service, Parent);
        combo->OnFetch = [this](QObject *c) { advancedComboBoxFetch(static_cast<QWidget *>(c)); };
        combo->resize(s(145), combo->height());
        return combo;
    }
    case ControlKindEdit: {
        auto *edit = new TControlEdit(Handle, service, Parent);
        // A click or an edit in the field closes its tour hint.
        edit->OnUserClick = [this](QObject *c) { closeTourHint(c); };
        edit->OnUserEdit = [this](QObject *c) { closeTourHint(c); };
        edit->resize(s(121), edit->height());
        return edit;
    }
    case ControlKindPasswordEdit: {
        auto *password = new TControlPasswordEdit(Handle, service, Parent);
        password->resize(s(121), password->height());
        return password;
    }
    case ControlKindMemo: {
        auto *memo = new TControlMemo(Handle, service, Parent);
        memo->OnUserClick = [this](QObject *c) { closeTourHint(c); };
        memo->OnUserEdit = [this](QObject *c) { closeTourHint(c); };
        memo->resize(s(200), s(150));
        return memo;
    }
    case ControlKindCheckBox: {
        auto *check = new TControlCheckBox(Handle, service, Parent);
        check->resize(s(97), s(17));
        return check;
    }
    case ControlKindRadioButton: {
        auto *radio = new TControlRadioButton(Handle, service, Parent);
        radio->resize(s(113), s(17));
        return radio;
    }
    case ControlKindColorPicker: {
        auto *picker = new TControlColorPicker(Handle, service, Parent);
        // Both handlers are copied as they stand now, so the owner has to set them on the frame
        // before the panel is built.
        picker->OnGetColorSeriesTemplateCountEvent = OnColorPickerGetColorSeriesTemplateCount;
        picker->OnGetColorSeriesValuesEvent = OnColorPickerGetColorSeriesValues;
        picker->resize(s(185), s(41));
        return picker;
    }
    case ControlKindSpinEdit: {
        auto *spin = new TControlSpinEdit(Handle, service, Parent);
        spin->resize(s(121), s(24));
        return spin;
    }
    case ControlKindSlider: {
        auto *slider = new TControlSlider(Handle, service, Parent);
        slider->resize(s(150), s(17));
        return slider;
    }
    default:
        return nullptr;
    }
}

// Buttons, links, images, item pickers and list boxes.
TPanelControl *TControlFrame::createButton(qint32 kind, void *Handle, QWidget *Parent)
{
    void *service = FControlService;
    switch (kind) {
    case ControlKindButton: {
        auto *button = new TControlButton(Handle, service, Parent);
        button->resize(s(75), s(25));
        return button;
    }
    case ControlKindTextLink: {
        auto *link = new TControlTextLink(Handle, service, Parent);
        link->resize(s(3), s(15));
        return link;
    }
    case ControlKindImage: {
        auto *image = new TControlImage(Handle, service, Parent);
        image->FDefaultPadding = QSize(s(4) * 2, s(4) * 2);
        // All images of the panel share one cache that lives in the frame. The pointer stays valid
        // for them because the destructor deletes the root container before the frame's members
        // go.
        image->ImageCaches = &FImageCaches;
        image->resize(s(50), s(50));
        return image;
    }
    case ControlKindItemPicker: {
        auto *picker = new TControlItemPicker(Handle, service, Parent);
        picker->resize(s(16), s(16));
        return picker;
    }
    case ControlKindListBox: {
        auto *list = new TControlListBox(Handle, service, Parent);
        list->OnFetch = [this](QObject *c) { listBoxFetch(static_cast<QWidget *>(c)); };
        list->resize(list->width(), s(120));
        return list;
    }
    case ControlKindSpeedButton: {
        auto *button = new TControlSpeedButton(Handle, service, Parent);
        button->FControlImages = ObtainImageList(il16x16, this);
        button->OnRequestLayoutImage = [this](QObject *c) {
            if (auto *b = dynamic_cast<TControlSpeedButton *>(c))
                PaintSpeedButtonFace(*b, palette().color(QPalette::Window), PanelDarkTheme());
        };
        button->resize(s(16), s(16));
        return button;
    }
    case ControlKindPngSpeedButton: {
        auto *button = new TControlPngSpeedButton(Handle, service, Parent);
        button->resize(s(20), s(20));
        return button;
    }
    default:
        return nullptr;
    }
}

// The tabular and grid views.
TPanelControl *TControlFrame::createView(qint32 kind, void *Handle, QWidget *Parent)
{
    void *service = FControlService;
    switch (kind) {
    case ControlKindTabularView: {
        auto *view = new TControlTabularView(Handle, service, Parent);
        // The view reports its parts as they come and go, and each part's handle is mapped to the
        // view's widget. That is how refreshControl can receive a handle that is not the widget's
        // own.
        view->OnCMObjectHandleAdded = [this](void *h, QWidget *c) { mapViewHandle(h, c); };
        view->OnCMObjectHandleRemoved = [this](void *h) { unmapViewHandle(h); };
        view->resize(s(400), s(400));
        return view;
    }
    case ControlKindGridView: {
        auto *view = new TControlGridView(Handle, service, Parent);
        view->OnCMObjectHandleAdded = [this](void *h, QWidget *c) { mapViewHandle(h, c); };
        view->OnCMObjectHandleRemoved = [this](void *h) { unmapViewHandle(h); };
        view->resize(s(400), s(400));
        return view;
    }
    default:
        return nullptr;
    }
}

// Tries the four factories in turn; each returns null for a kind it does not make. A handle has
// one widget at most: a second call returns the existing one and leaves Parent unused.
QWidget *TControlFrame::createControl(void *Handle, QWidget *Parent)
{
    if (QWidget *existing = FHandleControlMap.value(Handle))
        return existing;
    // The object type is checked before the kind is read, because property 0 is a kind only on a
    // Control; on a menu item it is the description text.
    if (!CoreFacade || !Handle || ObtainObjectTypeOfHandle(Handle) != Control)
        return nullptr;
    const qint32 kind = KindOfHandle(Handle);

    TPanelControl *made = createContainer(kind, Handle, Parent);
    if (!made)
        made = createInput(kind, Handle, Parent);
    if (!made)
        made = createButton(kind, Handle, Parent);
    if (!made)
        made = createView(kind, Handle, Parent);
    if (!made) {
        // Rows and column headers are made by their view; anything else is
        // a kind this program does not know, and the panel goes on without it.
        if (kind != ControlKindTabularViewColumnHeader && kind != ControlKindTabularViewRow &&
            kind != ControlKindGridViewColumnHeader && kind != ControlKindGridViewRow &&
            !FSkippedHandles.contains(Handle)) {
            // Containers ask for their children again on later refreshes. Remembering the handle
            // keeps the warning to one per description until the next prepareShow.
            FSkippedHandles.insert(Handle);
            qWarning("Property panel: a description of unknown control kind %d is skipped", int(kind));
        }
        return nullptr;
    }
    wireControl(made);
    QWidget *widget = made->widget();
    if (PanelDarkTheme())
        applyDarkTheme(made);
    if (auto *check = dynamic_cast<TControlCheckBox *>(made))
        check->FColorPanel->show();
    widget->show();
    // From here on notifications for the handle find the widget, and a further createControl
    // returns it. cmObjectDestroy takes the entry out again.
    FHandleControlMap.insert(Handle, widget);
    return widget;
}

void TControlFrame::applyDarkTheme(TPanelControl *control)
{
    // Every control is made in the light look; while the dark theme is on it
    // and what it placed beside itself take the dark one at once.
    ApplyDarkThemeToControl(control->widget());
    if (control->FDescriptionLabel)
        ApplyDarkThemeToControl(control->FDescriptionLabel);
    if (auto *section = dynamic_cast<TControlSection *>(control))
        ApplyDarkThemeToControl(section->FHeader);
    if (auto *box = dynamic_cast<TControlScrollBox *>(control)) {
        ApplyDarkThemeToControl(box->FPageHeaderPanel);
        ApplyDarkThemeToControl(box->FDescriptionPanel);
    }
}

// ---- Refreshing --------------------------------------------------------------------

void TControlFrame::withoutDrawing(const std::function<void()> &work)
{
    // The local object below turns drawing on again when the scope is left, also when work throws;
    // otherwise the panel would stay frozen on the screen.
    setUpdatesEnabled(false);
    struct Restore {
        TControlFrame *frame;
        ~Restore()
        {
            frame->setUpdatesEnabled(true);
            frame->update();
        }
    } restore{this};
    work();
}

void TControlFrame::refreshControl(void *Handle, QWidget *control, bool layoutParent, bool refreshChildList)
{
    if (!Handle || !control)
        return;
    // A refresh reads the values from the core library again and would overwrite what the user has
    // just entered, so a change still waiting is posted first.
    postPendingChanges();
    if (auto *container = dynamic_cast<TControlContainerCore *>(control)) {
        // With layoutParent the whole panel is laid out from the root, since a child's width
        // depends on its ancestors. Without it only the values and the child list are brought up
        // to date, and the caller sees to any layout.
        if (layoutParent) {
            withoutDrawing([&] {
                container->objectToControl(true, refreshChildList);
                relayoutForWidth(FRootContainer);
            });
            // Comes after the layout, because only then does the scroll area have its new size and
            // do the hint targets stand in their final places.
            checkScrollSizeChange();
            showHintsAgain();
        } else {
            container->objectToControl(false, refreshChildList);
        }
        return;
    }
    auto *leaf = dynamic_cast<TPanelControl *>(control);
    if (!leaf)
        return;
    // The handle differs from the grid's own when it belongs to a part that was registered through
    // mapViewHandle. Then that part alone is refreshed.
    if (auto *grid = dynamic_cast<TControlGridView *>(leaf); grid && Handle != grid->handle()) {
        grid->RefreshControl(Handle);
        return;
    }
    if (auto *view = dynamic_cast<TControlTabularView *>(leaf); view && Handle != view->handle()) {
        view->RefreshControl(Handle);
        return;
    }
    // The flag is passed inverted to the kinds that have item lists. The fetch callbacks pass true
    // in the same place, right after they have filled the list, so true goes with keeping the
    // items as they are.
    if (auto *combo = dynamic_cast<TControlComboBox *>(leaf))
        combo->objectToControl(layoutParent, !refreshChildList);
    else if (auto *advanced = dynamic_cast<TControlAdvancedComboBox *>(leaf))
        advanced->objectToControl(layoutParent, !refreshChildList);
    else if (auto *list = dynamic_cast<TControlListBox *>(leaf))
        list->objectToControl(layoutParent, !refreshChildList);
    else if (auto *space = dynamic_cast<TControlSpace *>(leaf))
        space->objectToControl(layoutParent, FShowSeparatorAsSpaceControl);
    else
        leaf->objectToControl(layoutParent);
    if (layoutParent)
        control->update();
    // Asked on each refresh of a single control; a control without a hint identifier drops out
    // inside.
    queueTourHint(Handle, control);
}

// ---- Tour hints --------------------------------------------------------------------

void TControlFrame::queueTourHint(void *handle, QWidget *control)
{
    if (!HintPopoverManager || !OnTourHintObtainInfo)
        return;
    auto *leaf = dynamic_cast<TPanelControl *>(control);
    QString hintID;
    {
        // The identifier is copied out so that the bracket closes before the owner's handler runs.
        TCMAccessBracket bracket(*leaf->view(), TCMAccessBracket::Read);
        hintID = leaf->view()->TourHintID();
    }
    if (hintID.isEmpty())
        return;
    // The handler's result is owned here from now on, so the early return below and any later
    // failure free it.
    std::unique_ptr<THintPopoverInfo> info(OnTourHintObtainInfo(hintID));
    if (!info)
        return;
    info->TargetContainer = FRootContainer.data();
    // A hint beside an input points at the input's caption when it stands
    // before it, so that the hint covers neither.
    QWidget *target = control;
    if (leaf->FDescriptionLabel && !leaf->FDescriptionLabel->isHidden() &&
        leaf->FDescriptionPosition == libkorInterface::ControlInputDescriptionPositionLeft && info->Position == popoLeft)
        target = leaf->FDescriptionLabel;
    // A field whose tool is a picture inside it shows that picture while the
    // hint stands: the hint points at it from above an edit's one-line
    // field, from the left of a memo's lower corner, and so covers neither.
    const auto insideTool = [](const TInsideTool &tool) { return tool.Use && tool.Panel ? tool.Panel : nullptr; };
    if (auto *edit = dynamic_cast<TControlEdit *>(control); edit && insideTool(edit->FInsideTool)) {
        target = edit->FInsideTool.Panel;
        info->Position = popoTop;
    } else if (auto *memo = dynamic_cast<TControlMemo *>(control); memo && insideTool(memo->FInsideTool)) {
        target = memo->FInsideTool.Panel;
        info->Position = popoLeft;
    }
    // The tool picture, if there is one, wins over the caption, because it is looked at last and
    // replaces the target chosen before.
    info->Target = target;
    FPendingCreateHintInfos.push_back({std::move(info), control, handle});
    // One refresh can queue many hints, but the flag lets a single zero timer serve them all.
    // Waiting for the event loop also lets the layout finish, so a hint is placed at its target's
    // final position.
    if (!FIdleCheckQueued) {
        FIdleCheckQueued = true;
        QTimer::singleShot(0, this, [this] { appIdleCheck(); });
    }
}

void TControlFrame::appIdleCheck()
{
    // Cleared before the work, so that a hint queued while these are being made starts a timer of
    // its own.
    FIdleCheckQueued = false;
    // The list is moved to a local one because making a hint may queue others; they then go into
    // the emptied member and do not disturb the loop.
    std::vector<PendingTourHint> pending = std::move(FPendingCreateHintInfos);
    FPendingCreateHintInfos.clear();
    for (PendingTourHint &entry : pending) {
        if (!entry.control || !HintPopoverManager)
            continue;
        // Set before the hint is made: the tool panel that may be the hint's target is shown only
        // while this flag is on. It is taken back when no hint was made, or by the callback once
        // the hint ends.
        setShowingTourHint(entry.control, true);
        // release() gives the info away for good, so the frame does not free it whatever the
        // result is.
        const bool made = HintPopoverManager->TryCreateHint(entry.info.release(), hintOwnerForm(), entry.control, true,
                                                            [](QWidget *owner) { setShowingTourHint(owner, false); });
        // A hint shown in an earlier run is not made again.
        if (!made)
            setShowingTourHint(entry.control, false);
    }
}

QWidget *TControlFrame::hintOwnerForm()
{
    // The designer holding the frame, not the workspace window it is docked
    // in: its hints go and come with its tab.
    if (TBaseForm *form = TImageLoadFunctions::GetParentBaseForm(this))
        return form;
    return window();
}

void TControlFrame::setShowingTourHint(QWidget *control, bool value)
{
    // Only memos and edits have a tool inside the field; for other controls the call does nothing.
    if (auto *memo = dynamic_cast<TControlMemo *>(control)) {
        memo->FIsShowingTourHint = value;
        memo->updateInsideToolButtonPanel();
    } else if (auto *edit = dynamic_cast<TControlEdit *>(control)) {
        edit->FIsShowingTourHint = value;
        edit->updateInsideToolButtonPanel();
    }
}

void TControlFrame::closeTourHint(QObject *control)
{
    if (HintPopoverManager)
        HintPopoverManager->CloseHintsByOwnerControl(qobject_cast<QWidget *>(control), true);
}

void TControlFrame::showHintsAgain()
{
    if (HintPopoverManager)
        HintPopoverManager->ShowHintsInOwnerForm(hintOwnerForm());
}

void TControlFrame::requestParentLayout(QWidget *control)
{
    // Section contents, pages and the scroll area's viewport lie between a
    // control and its container.
    QWidget *parent = control ? control->parentWidget() : nullptr;
    // The walk stops at the frame, so for the root there is no container above it and nothing is
    // laid out.
    while (parent && !dynamic_cast<TControlContainerCore *>(parent) && parent != this)
        parent = parent->parentWidget();
    if (auto *container = dynamic_cast<TControlContainerCore *>(parent)) {
        // Positions come first and the spare width second, because the space that is left is known
        // only once the children are placed.
        container->layoutChilds(false);
        container->layoutForExtraWidth();
    }
}

// Works from the top down: a container shares out its width before its children are visited, since
// theirs depends on it. Hidden widgets are skipped with everything inside them, so whoever shows
// one must lay it out then.
void TControlFrame::relayoutForWidth(QWidget *control)
{
    if (!control || control->isHidden())
        return;
    if (control == FRootContainer) {
        // Where s() leaves sizes unchanged and a scroll bar is 17 wide, a root that scrolls needs
        // 8 + 17 = 25, which exceeds the minimum of 17. Without a scroll bar the 8 is raised to
        // 17.
        int reserve = s(8);
        if (auto *box = dynamic_cast<TControlScrollBox *>(control); box && box->verticalScrollBar()->maximum() > 0)
            reserve += FScrollBarPadding;
        FResizePadding = std::max(FMinResizePadding, reserve);
    }
    auto recurseInto = [this](QWidget *host) {
        // Takes direct children only, because each visited container goes on to its own children;
        // a deep search would lay out nested ones several times.
        for (QWidget *child : host->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            relayoutForWidth(child);
    };
    if (auto *box = dynamic_cast<TControlScrollBox *>(control)) {
        box->layoutForExtraWidth();
        recurseInto(box->FPagePanel);
    } else if (auto *section = dynamic_cast<TControlSection *>(control)) {
        section->layoutForExtraWidth();
        recurseInto(section->FContentPanel);
    } else if (auto *panel = dynamic_cast<TControlPanel *>(control)) {
        panel->layoutForExtraWidth();
        recurseInto(panel);
    } else if (dynamic_cast<TControlPagePanel *>(control)) {
        // A page is no container itself and has no width to share, so the walk just passes through
        // it.
        recurseInto(control);
    }
}

void TControlFrame::sectionExpandedChanged(QWidget *control, bool expanded)
{
    withoutDrawing([&] {
        // The section has a new height, so its container first moves the neighbours. Then the
        // section's content, which was skipped while hidden, gets its width. Scrolling comes last
        // because it needs the finished positions, and it happens only on expanding.
        requestParentLayout(control);
        relayoutForWidth(control);
        if (auto *box = dynamic_cast<TControlScrollBox *>(FRootContainer.data()); box && expanded)
            box->ensureWidgetVisible(control);
    });
    showHintsAgain();
}

void TControlFrame::checkScrollSizeChange()
{
    auto *box = dynamic_cast<TControlScrollBox *>(FRootContainer.data());
    if (!box)
        return;
    const QSize size = box->ScrollSize();
    if (size == FCurrentScrollSize)
        return;
    // Stored before the handler is called: if the handler resizes the frame and so leads back here
    // with the same size, the comparison above ends the round.
    FCurrentScrollSize = size;
    if (OnScrollSizeChange)
        OnScrollSizeChange(size);
}

void TControlFrame::frameResize()
{
    withoutDrawing([&] { relayoutForWidth(FRootContainer); });
}

void TControlFrame::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    // The root takes the new size first, because the layout that follows shares out the root's
    // width.
    if (FRootContainer)
        FRootContainer->setGeometry(rect());
    frameResize();
}

void TControlFrame::changeEvent(QEvent *event)
{
    QFrame::changeEvent(event);
    // Every control recomputes its enabled state, without a new layout.
    if (event->type() == QEvent::EnabledChange && FRootContainer)
        refreshControl(FRootContainerHandle, FRootContainer, false, false);
}

// Called while a control is being destroyed. It undoes what creation set up: the map entry, the
// hints still waiting for this handle and the use taken for it. The numbers in FFetchMap stay, so
// a fetch started for the old widget cannot be taken for one of a later widget.
void TControlFrame::cmObjectDestroy(TCMControlBase *view)
{
    void *handle = view ? view->FCCHandle : nullptr;
    if (!handle)
        return;
    FHandleControlMap.remove(handle);
    std::erase_if(FPendingCreateHintInfos, [handle](const PendingTourHint &entry) { return entry.handle == handle; });
    if (CoreFacade)
        CoreFacade->controlEndUse(FControlService, handle);
}

// Cuts the width at the frame's right edge. A control 300 wide that starts at 40 in a frame of 280
// gives min(300, 280 - 40) = 240.
int TControlFrame::obtainConstraintWidth(QWidget *control) const
{
    const int left = control->mapTo(const_cast<TControlFrame *>(this), QPoint(0, 0)).x();
    return std::min(control->width(), width() - left);
}

// A panel gives its own answer. Sections, scroll boxes, spaces, labels, images, buttons and links
// are not inputs and give false.
bool TControlFrame::checkContainInputControl(QWidget *control) const
{
    if (auto *panel = dynamic_cast<TControlPanel *>(control))
        return panel->ContainInputControl();
    return dynamic_cast<TControlComboBox *>(control) || dynamic_cast<TControlAdvancedComboBox *>(control) ||
           dynamic_cast<TControlEdit *>(control) ||
           dynamic_cast<TControlPasswordEdit *>(control) || dynamic_cast<TControlMemo *>(control) ||
           dynamic_cast<TControlCheckBox *>(control) || dynamic_cast<TControlRadioButton *>(control) ||
           dynamic_cast<TControlColorPicker *>(control) || dynamic_cast<TControlSpinEdit *>(control) ||
           dynamic_cast<TControlSlider *>(control) || dynamic_cast<TControlItemPicker *>(control) ||
           dynamic_cast<TControlListBox *>(control) || dynamic_cast<TControlTabularView *>(control) ||
           dynamic_cast<TControlGridView *>(control);
}

// ---- Host operations -----------------------------------------------------------------

QWidget *TControlFrame::findControl(void *APointer) const { return FHandleControlMap.value(APointer); }

QWidget *TControlFrame::obtainSuggestedActiveControl()
{
    auto next = [this](bool tabStopsOnly) -> QWidget * {
        // The focus chain is a ring through the whole window, so widgets outside the frame are
        // passed over and the loop ends on coming back to the frame.
        for (QWidget *w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
            if (!isAncestorOf(w))
                continue;
            if (!tabStopsOnly || (w->focusPolicy() & Qt::TabFocus))
                return w;
        }
        return nullptr;
    };
    // Tab stops are preferred; if there is none inside the frame, the first widget of any focus
    // policy is taken.
    QWidget *found = next(true);
    if (!found)
        found = next(false);
    // Containers and display-only controls never take the first focus.
    if (!found || dynamic_cast<TControlScrollBox *>(found) || dynamic_cast<TControlPanel *>(found) ||
        dynamic_cast<TControlSection *>(found) || dynamic_cast<TControlSpace *>(found) ||
        dynamic_cast<TControlItemPicker *>(found) || dynamic_cast<TControlImage *>(found) ||
        dynamic_cast<TControlTabularView *>(found) || dynamic_cast<TControlGridView *>(found))
        return nullptr;
    // Only this first hit is judged. When it is one of the kinds above, the result is null and the
    // search does not go on to the next widget.
    return found;
}

void TControlFrame::scrollToDefaultFocusControl()
{
    if (dynamic_cast<TControlScrollBox *>(FRootContainer.data()) && CoreFacade)
        CoreFacade->controlScrollToRootScrollBoxDefaultFocusControl(FControlService, FRootContainerHandle);
}

// ---- The change timer ------------------------------------------------------------------

void TControlFrame::activateControlChangeTimer(QWidget *control, TNotifyEvent &controlChange, quint32 interval)
{
    // The same control changed again, so the timer starts anew and the handler stored the first
    // time stays. With an interval of 500 ms and keystrokes at 0, 200 and 400 ms, the change is
    // posted once, at 900 ms.
    if (control == FControlChangeCurrentControl && FControlChangePending) {
        if (interval != ChangeWaitsForFlush)
            FControlChangeTimer->start(int(std::min<quint32>(interval, INT_MAX)));
        return;
    }
    // There is room for one waiting change. When another control reports one, the earlier is
    // posted at once, so changes reach the core library in the order they were made.
    deactivateControlChangeTimer(FControlChangeCurrentControl);
    FControlChangeCurrentControl = control;
    FControlChangePending = true;
    FControlChangeEvent = controlChange;
    FControlChangeTimer->stop();
    // The limit is there because the timer takes a signed int. With ChangeWaitsForFlush no timer
    // runs, and the change waits until another control changes, a refresh comes or the control
    // itself asks for it.
    if (interval != ChangeWaitsForFlush)
        FControlChangeTimer->start(int(std::min<quint32>(interval, INT_MAX)));
}

void TControlFrame::controlChangeTimerTick()
{
    FControlChangeTimer->stop();
    // Everything is moved to locals and the members are cleared before the handler runs. The
    // handler may cause a refresh, which comes back here through postPendingChanges and must find
    // nothing pending, or the change would be posted twice.
    QPointer<QWidget> control = FControlChangeCurrentControl;
    TNotifyEvent change = std::move(FControlChangeEvent);
    FControlChangeCurrentControl = nullptr;
    FControlChangeEvent = nullptr;
    if (!FControlChangePending)
        return;
    FControlChangePending = false;
    // A control that went meanwhile takes its change with it.
    if (control && change)
        change(control);
}

// Ending the wait means posting the change now, not dropping it. A call for a control that is not
// the waiting one does nothing.
void TControlFrame::deactivateControlChangeTimer(QWidget *control)
{
    if (control && control == FControlChangeCurrentControl)
        controlChangeTimerTick();
}

void TControlFrame::postPendingChanges() { deactivateControlChangeTimer(FControlChangeCurrentControl); }

// ---- Notifications -------------------------------------------------------------------------

void TControlFrame::queueForControl(void *handle, std::function<void(QWidget *control)> action)
{
    // Called on whatever thread the core library posts from: only the
    // form identifier is read here.
    QPointer<TControlFrame> frame(this);
    // Copied now, because the queued work has to ask whether the form is alive without relying on
    // the frame.
    const quint32 formID = FParentFormID;
    auto work = [frame, formID, handle, action = std::move(action)] {
        if (!frame || !IsFormAlive(formID))
            return;
        // The widget is looked up when the work runs, not when the notification came. If the panel
        // was rebuilt in between, the new widget is used, and if the handle has none any more,
        // nothing happens.
        if (QWidget *control = frame->findControl(handle))
            action(control);
    };
    if (ThreadCenter)
        ThreadCenter->Queue(work);
    else
        QMetaObject::invokeMethod(qApp, work, Qt::QueuedConnection);
}

void TControlFrame::OnCMControlRefresh(QObject *, const QString &, void *, void *ccUserInfo, void *)
{
    // The user info is the handle of the description that changed, possibly a part of a view. The
    // action uses this only after queueForControl has found the frame still there.
    queueForControl(ccUserInfo, [this, ccUserInfo](QWidget *control) { refreshControl(ccUserInfo, control, true, true); });
}

void TControlFrame::OnCMControlScroll(QObject *, const QString &, void *, void *ccUserInfo, void *)
{
    queueForControl(ccUserInfo, [this](QWidget *control) {
        scrollToControl(control);
        showHintsAgain();
    });
}

void TControlFrame::OnCMControlHighlight(QObject *, const QString &, void *, void *ccUserInfo, void *)
{
    queueForControl(ccUserInfo, [](QWidget *control) {
        if (auto *panel = dynamic_cast<TControlPanel *>(control))
            panel->highlight();
    });
}

// All five row notifications end here. The grid reads its rows anew and takes no position from the
// notification, so several in a row give the same result as the last one alone.
void TControlFrame::refreshGridViewRows(QWidget *control)
{
    if (auto *view = dynamic_cast<TControlGridView *>(control))
        view->objectToControl(false);
}

void TControlFrame::OnCMControlGridViewAdd(QObject *, const QString &, void *, void *ccUserInfo, void *)
{
    queueForControl(ccUserInfo, [this](QWidget *control) { refreshGridViewRows(control); });
}

void TControlFrame::OnCMControlGridViewInsert(QObject *, const QString &, void *, void *ccUserInfo, void *)
{
    queueForControl(ccUserInfo, [this](QWidget *control) { refreshGridViewRows(control); });
}

void TControlFrame::OnCMControlGridViewDelete(QObject *, const QString &, void *, void *ccUserInfo, void *)
{
    queueForControl(ccUserInfo, [this](QWidget *control) { refreshGridViewRows(control); });
}

void TControlFrame::OnCMControlGridViewMoveUp(QObject *, const QString &, void *, void *ccUserInfo, void *)
{
    queueForControl(ccUserInfo, [this](QWidget *control) { refreshGridViewRows(control); });
}

void TControlFrame::OnCMControlGridViewMoveDown(QObject *, const QString &, void *, void *ccUserInfo, void *)
{
    queueForControl(ccUserInfo, [this](QWidget *control) { refreshGridViewRows(control); });
}

void TControlFrame::scrollToControl(QWidget *control)
{
    auto *box = dynamic_cast<TControlScrollBox *>(FRootContainer.data());
    // Only a root that scrolls can bring a control into view, and only a control inside it.
    if (!box || !control || !box->isAncestorOf(control))
        return;

    // The page that holds the control; a control on no page keeps the
    // current one.
    QList<TControlSection *> sections;
    // Walks up from the control, gathering the sections it lies in, and stops at the page.
    // Prepending puts the outermost section first, so they are opened from the outside in. The
    // control itself is left out, since a section that is the target is opened further down.
    for (QWidget *w = control; w && w != box; w = w->parentWidget()) {
        if (auto *page = dynamic_cast<TControlPagePanel *>(w)) {
            const int index = box->findPageIndex(page);
            if (index >= 0)
                box->switchPage(index);
            break;
        }
        if (auto *section = dynamic_cast<TControlSection *>(w); section && w != control)
            sections.prepend(section);
    }
    for (TControlSection *section : sections)
        if (!section->Expanded())
            section->setExpandedByUser(true);

    QWidget *reference = control;
    if (auto *section = dynamic_cast<TControlSection *>(control)) {
        if (!section->Expanded())
            section->setExpandedByUser(true);
        // The whole section is brought into view first and its header second, so the header wins
        // when the section is taller than the visible area.
        box->ensureWidgetVisible(section, 0, 0);
        box->ensureWidgetVisible(section->FHeader, 0, 0);
        reference = section->FHeader;
    } else {
        box->ensureWidgetVisible(control, 0, 0);
    }

    // The reference's top goes a third down the visible area; a control
    // taller than two thirds shows its bottom at the bottom instead.
    QScrollBar *bar = box->verticalScrollBar();
    // With a visible height of 300 the third is 100. A top at 250 scrolls by 150 and lands at 100.
    // A top at 40 with height 60 scrolls by -60, also to 100. With height 250, above 200, it
    // scrolls by 40 + 250 - 300 = -10, which puts the bottom at 300. The scroll bar keeps each
    // value within its range.
    const int rootHeight = box->viewport()->height();
    const int third = rootHeight / 3;
    const int y = reference->mapTo(box->viewport(), QPoint(0, 0)).y();
    if (y > third)
        bar->setValue(bar->value() + y - third);
    else if (y < third && control->height() < rootHeight) {
        if (control->height() <= 2 * third)
            bar->setValue(bar->value() + y - third);
        else
            bar->setValue(bar->value() + y + control->height() - rootHeight);
    }
    // Comes last because a control on another page or in a closed section is not visible until the
    // steps above are done.
    if (control->focusPolicy() != Qt::NoFocus && control->isEnabled() && control->isVisible())
        control->setFocus();
}

void TControlFrame::OnCMControlFetch(QObject *, const QString &, void *, void *ccUserInfo, void *)
{
    QPointer<TControlFrame> frame(this);
    const quint32 formID = FParentFormID;
    // Passes the handle on instead of a widget, because fetchControl must know whether it is the
    // widget's own handle or that of a part.
    auto work = [frame, formID, ccUserInfo] {
        if (frame && IsFormAlive(formID))
            frame->fetchControl(ccUserInfo);
    };
    if (ThreadCenter)
        ThreadCenter->Queue(work);
    else
        QMetaObject::invokeMethod(qApp, work, Qt::QueuedConnection);
}

// ---- Fetching item lists -------------------------------------------------------------------

void TControlFrame::fetchControl(void *cmControlHandle)
{
    // List boxes fetch only when they are read.
    QWidget *control = FHandleControlMap.value(cmControlHandle);
    // Combo boxes fetch their own list. A tabular view is handed whichever handle came, a grid
    // only the handle of one of its parts.
    if (dynamic_cast<TControlAdvancedComboBox *>(control))
        advancedComboBoxFetch(control);
    else if (dynamic_cast<TControlComboBox *>(control))
        comboBoxFetch(control);
    else if (auto *tabular = dynamic_cast<TControlTabularView *>(control))
        tabular->FetchControl(cmControlHandle);
    else if (auto *grid = dynamic_cast<TControlGridView *>(control); grid && cmControlHandle != grid->handle())
        grid->FetchControl(cmControlHandle);
}

void TControlFrame::comboBoxFetch(QWidget *control)
{
    auto *combo = dynamic_cast<TControlComboBox *>(control);
    if (!combo || !CoreFacade || !ThreadCenter)
        return;
    combo->assignItems(nullptr);
    void *handle = combo->handle();
    // The fetch gets a service and a use of its own, taken here before the thread starts. The
    // widget and the use that belongs to it may go while the fetch runs, and the description must
    // stay in use until the worker has finished. startFetch gives both back.
    void *service = CoreFacade->createControlService();
    CoreFacade->controlBeginUse(service, handle);
    // The cast needs no check, since startFetch calls this only with the widget that asked.
    startFetch(combo, handle, service, [](QWidget *target, const StringObjectList &strings) {
        auto *fetched = static_cast<TControlComboBox *>(target);
        fetched->assignItems(&strings);
        fetched->objectToControl(false, true);
        fetched->update();
    });
}

void TControlFrame::listBoxFetch(QWidget *control)
{
    auto *list = dynamic_cast<TControlListBox *>(control);
    if (!list || !CoreFacade || !ThreadCenter)
        return;
    list->addItemsFetched(nullptr);
    void *handle = list->handle();
    // As with the combo box, the worker's service and its use of the handle do not depend on the
    // widget.
    void *service = CoreFacade->createControlService();
    CoreFacade->controlBeginUse(service, handle);
    startFetch(list, handle, service, [](QWidget *target, const StringObjectList &strings) {
        static_cast<TControlListBox *>(target)->addItemsFetched(&strings);
    });
}

void TControlFrame::advancedComboBoxFetch(QWidget *control)
{
    auto *combo = dynamic_cast<TControlAdvancedComboBox *>(control);
    if (!combo || !CoreFacade || !ThreadCenter)
        return;
    combo->clearItems();
    // With a null service the worker creates one itself, and no extra use of the handle is taken
    // or ended.
    startFetch(combo, combo->handle(), nullptr, [](QWidget *target, const StringObjectList &strings) {
        auto *fetched = static_cast<TControlAdvancedComboBox *>(target);
        fetched->setUpdatesEnabled(false);
        struct Restore {
            QWidget *widget;
            ~Restore() { widget->setUpdatesEnabled(true); }
        } restore{fetched};
        // Cleared once more, because the list may have been filled since the fetch began.
        fetched->clearItems();
        for (qsizetype i = 0; i < strings.Count(); ++i) {
            auto item = std::make_unique<TCMControlAdvancedComboBoxItem>();
            // Each fetched text comes with the handle of its item. The values are copied into the
            // caches here, inside the bracket, and the item then passes to the combo box.
            item->FCCHandle = strings.Objects(i);
            {
                TCMAccessBracket bracket(*item, TCMAccessBracket::Read);
                item->fetchProperties();
            }
            fetched->addItem(strings.Strings(i), std::move(item));
        }
        fetched->objectToControl(false, true);
        // Up to 31 entries the list shows 16 rows at a time; from 32 on it shows 24.
        fetched->setMaxVisibleItems(fetched->count() < 32 ? 16 : 24);
    });
}

void TControlFrame::startFetch(QWidget *control, void *handle, void *service,
                               std::function<void(QWidget *control, const StringObjectList &strings)> apply)
{
    // Numbers the fetches of one handle. If a second fetch starts while the first is running, the
    // map holds 2; the first result arrives with 1, finds 2 and is dropped, so a slow old answer
    // cannot overwrite a newer one.
    const quint32 fetchID = FFetchMap.value(handle, 0) + 1;
    FFetchMap.insert(handle, fetchID);
    const quint32 formID = FParentFormID;
    QPointer<TControlFrame> frame(this);
    QPointer<QWidget> target(control);
    // Local copies for the worker, which must not read the frame's members from its own thread.
    // The two guarded pointers are looked into only in the part that runs on the main thread.
    TCCZelmora *facade = CoreFacade;
    TZelmoraThreadCenter *threads = ThreadCenter;

    auto worker = [=] {
        StringObjectList strings;
        void *fetchService = service ? service : facade->createControlService();
        // The service goes whatever the fetch does; a failure then reaches
        // the thread centre, and nothing is applied.
        std::exception_ptr failure;
        try {
            facade->controlFetch(fetchService, handle, &strings);
        } catch (...) {
            failure = std::current_exception();
        }
        // Ends only a use the caller took. It must come before the service is deleted, because the
        // use belongs to that service.
        if (service)
            facade->controlEndUse(fetchService, handle);
        facade->deleteControlService(fetchService);
        if (failure)
            std::rethrow_exception(failure);

        // Captures by reference, the fetched strings among them, so it depends on Synchronize
        // returning only after this has run.
        threads->Synchronize([&] {
            // The frame, its window and the very control that asked must
            // still be there, and no later fetch of the handle may have
            // started: a rebuilt control for the same handle is another
            // control.
            if (!frame || !target || !IsFormAlive(formID) || frame->FHandleControlMap.value(handle) != target)
                return;
            const auto latest = frame->FFetchMap.constFind(handle);
            if (latest != frame->FFetchMap.constEnd() && *latest != fetchID)
                return;
            apply(target, strings);
        });
    };
    try {
        threads->StartThread(worker);
    } catch (...) {
        // The worker never ran, so the service and the use made for it are given back here.
        // Without a service from the caller there is nothing to undo.
        if (service) {
            facade->controlEndUse(service, handle);
            facade->deleteControlService(service);
        }
        throw;
    }
}
