// TControlFrame: one property panel that the core library describes as a
// tree of control descriptions, rendered as native controls.
//
// A host window creates the frame, sets ParentFormID, and hands it the root
// description in prepareShow. The frame then makes one control per
// description (by the description's kind), wires every container to its own
// answers (hold, create, refresh, place, measure), keeps the map from
// description handle to control through which the core library's
// notifications find their control, and owns the panel's single change
// timer, through which typed edits reach the core library after a pause.
//
// Every handle in the map has a live control and a use held in the frame's
// control service; the use ends when the control reports its destruction.
// Only the main thread touches the frame.
#pragma once

#include "HintPopoverManager.h"
#include "PanelAdvancedComboBox.h"
#include "PanelContainers.h"
#include "PanelGridView.h"
#include "PanelTabularView.h"
#include "PanelImageCache.h"

#include <QFrame>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <QSize>
#include <QTimer>

#include <memory>
#include <vector>

class StringObjectList;

class TVirtualStringTree;
class TControlFrame : public QFrame {
    Q_OBJECT

public:
    explicit TControlFrame(QWidget *AOwner);
    ~TControlFrame() override;
    // The hidden tree whose node-button look the sections' glyphs copy.
    TVirtualStringTree *VTree() const { return FVTree; }

    // Builds the panel for a root description; the previous panel's
    // controls are freed first.
    void prepareShow(void *rootContainer);
    // The control mapped to a description handle, or nil.
    QWidget *findControl(void *APointer) const;
    // The control that should take the focus first, or nil.
    QWidget *obtainSuggestedActiveControl();
    // Fires the pending change at once.
    void postPendingChanges();
    // Asks the core library to scroll the root to its default-focus control.
    void scrollToDefaultFocusControl();

    // The frame's answers to the containers and controls.
    QWidget *createControl(void *Handle, QWidget *Parent);
    void refreshControl(void *Handle, QWidget *control, bool layoutParent, bool refreshChildList);
    // Places the control of Handle by the rules of its kind; a handle
    // without a control leaves the outputs as they are.
    void layoutControl(void *Handle, libkorInterface::TCMControlContainerDirection direction, int left, int top,
                       int extraWidth, int &newLeft, int &newTop, bool &requireExtraWidth);
    void requestParentLayout(QWidget *control);
    void relayoutForWidth(QWidget *control);

    // The change timer.
    void activateControlChangeTimer(QWidget *control, TNotifyEvent &controlChange, quint32 interval);
    void deactivateControlChangeTimer(QWidget *control);
    bool ControlChangePending() const { return FControlChangePending; }

    quint32 ParentFormID() const { return FParentFormID; }
    void setParentFormID(quint32 value) { FParentFormID = value; }
    int IndentLevelWidth() const { return FIndentLevelWidth; }
    void setIndentLevelWidth(int value) { FIndentLevelWidth = value; }
    bool ApplySectionWidth() const { return FApplySectionWidth; }
    void setApplySectionWidth(bool value) { FApplySectionWidth = value; }
    int SectionWidth() const { return FSectionWidth; }
    void setSectionWidth(int value) { FSectionWidth = value; }
    bool EnableTextUndo() const { return FEnableTextUndo; }
    void setEnableTextUndo(bool value) { FEnableTextUndo = value; }
    bool ShowSeparatorAsSpaceControl() const { return FShowSeparatorAsSpaceControl; }
    void setShowSeparatorAsSpaceControl(bool value) { FShowSeparatorAsSpaceControl = value; }
    int ResizePadding() const { return FResizePadding; }
    std::function<void(QSize)> OnScrollSizeChange;
    // The colour series that the panel's colour pickers offer, as the host
    // window knows them; copied into each picker when it is made.
    TColorPickerGetColorSeriesTemplateCountEvent OnColorPickerGetColorSeriesTemplateCount;
    TColorPickerGetColorSeriesValuesEvent OnColorPickerGetColorSeriesValues;

    QWidget *RootContainer() const { return FRootContainer; }

    // Tour hints: the host's hint manager and the description of a hint by
    // its identifier (nil when there is none). A control whose description
    // names a hint gets it at the next idle moment, unless it was shown in
    // an earlier run; a click into or an edit of the control closes it for
    // good.
    THintPopoverManager *HintPopoverManager = nullptr;
    std::function<THintPopoverInfo *(const QString &tourHintID)> OnTourHintObtainInfo;
    // The controls waiting for their hint.
    qsizetype PendingTourHintCount() const { return FPendingCreateHintInfos.size(); }
    // Makes the waiting hints now.
    QWidget *hintOwnerForm();
    void appIdleCheck();

    // "CMControlRefresh": the mapped control is read again, on the main
    // thread, while the host window lives.
    Q_INVOKABLE void OnCMControlRefresh(QObject *observer, const QString &notificationName, void *subject,
                                        void *ccUserInfo, void *uiUserInfo);
    // "CMControlFetch": the mapped control fetches its item list again.
    Q_INVOKABLE void OnCMControlFetch(QObject *observer, const QString &notificationName, void *subject,
                                      void *ccUserInfo, void *uiUserInfo);

    // "CMControlScroll": the mapped control is brought into view (page,
    // enclosing sections, scroll position) and focused.
    Q_INVOKABLE void OnCMControlScroll(QObject *observer, const QString &notificationName, void *subject,
                                       void *ccUserInfo, void *uiUserInfo);
    // "CMControlHighlight": a mapped panel flashes.
    Q_INVOKABLE void OnCMControlHighlight(QObject *observer, const QString &notificationName, void *subject,
                                          void *ccUserInfo, void *uiUserInfo);
    // The row notifications of a grid view: the view shows its rows as the
    // core library now holds them.
    Q_INVOKABLE void OnCMControlGridViewAdd(QObject *observer, const QString &notificationName, void *subject,
                                            void *ccUserInfo, void *uiUserInfo);
    Q_INVOKABLE void OnCMControlGridViewInsert(QObject *observer, const QString &notificationName, void *subject,
                                               void *ccUserInfo, void *uiUserInfo);
    Q_INVOKABLE void OnCMControlGridViewDelete(QObject *observer, const QString &notificationName, void *subject,
                                               void *ccUserInfo, void *uiUserInfo);
    Q_INVOKABLE void OnCMControlGridViewMoveUp(QObject *observer, const QString &notificationName, void *subject,
                                               void *ccUserInfo, void *uiUserInfo);
    Q_INVOKABLE void OnCMControlGridViewMoveDown(QObject *observer, const QString &notificationName, void *subject,
                                                 void *ccUserInfo, void *uiUserInfo);

    // Brings a control of the root scroll box into view: its page is shown,
    // the sections around it expanded, and its top put a third down the
    // visible area where it fits; then it takes the focus when it can.
    void scrollToControl(QWidget *control);

    // The item-list fetches, the answers to the controls' OnFetch. Each
    // runs the core library's fetch on a thread-centre thread and applies
    // the list on the main thread only while the host window lives, the
    // same control is still mapped to the handle and no newer fetch of that
    // handle has started; otherwise the list is dropped.
    void comboBoxFetch(QWidget *control);
    void advancedComboBoxFetch(QWidget *control);
    void listBoxFetch(QWidget *control);
    // Starts the fetch that belongs to the mapped control of a handle.
    void fetchControl(void *cmControlHandle);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    TVirtualStringTree *FVTree = nullptr;
    int s(int v) const { return PanelScaleValue(this, v); }
    void wireContainer(TControlContainerCore *container);
    void wireControl(TPanelControl *control);
    void applyDarkTheme(TPanelControl *control);
    void holdControl(void *Handle);
    // The columns, rows and cells of a view are mapped to the view, so that
    // their notifications reach it; each mapping holds a use.
    void mapViewHandle(void *handle, QWidget *view);
    void unmapViewHandle(void *handle);
    QWidget *createChildControl(void *Handle, QWidget *Parent);
    // The control of a kind of the group; nullptr for a kind of another.
    TPanelControl *createContainer(qint32 kind, void *Handle, QWidget *Parent);
    TPanelControl *createInput(qint32 kind, void *Handle, QWidget *Parent);
    TPanelControl *createButton(qint32 kind, void *Handle, QWidget *Parent);
    TPanelControl *createView(qint32 kind, void *Handle, QWidget *Parent);
    void cmObjectDestroy(TCMControlBase *view);
    void sectionExpandedChanged(QWidget *control, bool expanded);
    void checkScrollSizeChange();
    void frameResize();
    void controlChangeTimerTick();
    int obtainConstraintWidth(QWidget *control) const;
    bool checkContainInputControl(QWidget *control) const;
    void withoutDrawing(const std::function<void()> &work);
    // Runs action on the main thread later, while the frame and its host
    // window live and the handle is still mapped to a control.
    void queueForControl(void *handle, std::function<void(QWidget *control)> action);
    void refreshGridViewRows(QWidget *control);
    void queueTourHint(void *handle, QWidget *control);
    static void setShowingTourHint(QWidget *control, bool value);
    void closeTourHint(QObject *control);
    void showHintsAgain();
    // Starts the worker of one fetch of control (mapped to handle). A
    // service given here is in use for handle and is given back by the
    // worker; without one the worker makes its own.
    void startFetch(QWidget *control, void *handle, void *service,
                    std::function<void(QWidget *control, const StringObjectList &strings)> apply);

    void *FControlService = nullptr;
    quint32 FParentFormID = 0;
    QHash<void *, QWidget *> FHandleControlMap;
    // Descriptions of a kind without a control, told in the log once each.
    QSet<void *> FSkippedHandles;
    // The pictures the panel's image controls decoded from files.
    TPanelImageCache FImageCaches;
    QHash<void *, quint32> FFetchMap;
    QPointer<QWidget> FRootContainer;
    void *FRootContainerHandle = nullptr;
    int FScrollBarPadding = 0;
    int FResizePadding = 0;
    int FMinResizePadding = 0;
    QSize FCurrentScrollSize;
    int FIndentLevelWidth = 17;
    bool FApplySectionWidth = true;
    int FSectionWidth = 183;
    bool FEnableTextUndo = true;
    bool FShowSeparatorAsSpaceControl = false;
    QTimer *FControlChangeTimer;
    QPointer<QWidget> FControlChangeCurrentControl;
    bool FControlChangePending = false;
    TNotifyEvent FControlChangeEvent;

    struct PendingTourHint {
        std::unique_ptr<THintPopoverInfo> info;
        QPointer<QWidget> control;
        void *handle;
    };
    std::vector<PendingTourHint> FPendingCreateHintInfos;
    bool FIdleCheckQueued = false;
};
