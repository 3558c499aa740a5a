// TAIAssistantQueryManagerForm: the popover in which the user works with
// the saved AI queries ("AI Actions") of one use case: the filtered list on
// the left (pin, rename, delete, new), the request form of the selected
// query in the middle with its button bar, and the result panel that takes
// the whole popover while a query runs and when its answer is shown. It
// also runs a saved query at once without showing its request form.
//
// The request form and result panel of each use case come from the flavour
// registered for it; the list follows the core library's announcements of
// the AI query list. Main thread only; delete, pin and rename run on
// thread-centre threads and come back only while the popover lives.
#pragma once

#include "AIAssistantQueryDesignForm.h"
#include "AIAssistantQueryPanel.h"
#include "AIAssistantQueryWidgets.h"
#include "KorInterface.h"
#include "Popover.h"

#include <QHash>
#include <QPointer>

#include <functional>
#include <memory>

class QMenu;
class QPushButton;
class QToolButton;
class QTreeWidgetItem;
class TCMAIAssistantQuery;
class TNotificationBar;
class TVTFilterFrame;
class TVirtualStringTree;

enum TAIAssistantQueryManagerPage {
    aqmpUnknown = 0,
    aqmpDesign = 1,
    aqmpExecute = 2,
    aqmpResult = 3,
    aqmpLastResult = 4
};

// What a use case brings: its request form, its result panel and the
// default (and minimum) size of the design page.
struct TAIAssistantQueryFlavour {
    std::function<TAIAssistantQueryDesignForm *(QWidget *AOwner)> CreateDesign;
    std::function<TAIAssistantQueryPanel *(QWidget *AOwner)> CreatePanel;
    QSize DesignSize{600, 400};
    // A run asked from the request form shows the panel's own loading and
    // error pages (the popover shrinks to their bar) in place of the bars
    // over the request form.
    bool RunOnPanelPages = false;
};
void RegisterAIAssistantQueryFlavour(libkorInterface::TCMAIAssistantQueryUseCase AUseCase,
                                     const TAIAssistantQueryFlavour &AFlavour);
const TAIAssistantQueryFlavour *AIAssistantQueryFlavourOf(libkorInterface::TCMAIAssistantQueryUseCase AUseCase);

// The confirmation of a delete, replaceable for tests (1 confirms).
void SetAIAssistantQueryConfirmDelete(std::function<int(const QString &AMessage)> AConfirm);

class TAIAssistantQueryManagerForm : public TPopover
{
    Q_OBJECT
public:
    explicit TAIAssistantQueryManagerForm(QWidget *AOwner = nullptr);
    ~TAIAssistantQueryManagerForm() override;

    // ---- Controls
    QWidget *plHidden;
    QWidget *plMain;
    QWidget *plBottom;
    QToolButton *btLeftPanel;
    QFrame *plBottomLine;
    QPushButton *btClose;
    QPushButton *btAskAI;
    QToolButton *btSave;
    QPushButton *btLastResult;
    QWidget *plClient;
    QWidget *plLeft;
    QFrame *plLeftLine;
    TVTFilterFrame *vtQuery;
    QMenu *pmSave;
    QAction *miSave;
    QAction *miSaveAs;
    QMenu *pmQuery;
    QAction *miQueryPin;
    QAction *miQueryDelete;
    QAction *miQueryRename;
    QWidget *plNew;
    QToolButton *btNew;
    TNotificationBar *nbError;
    TNotificationBar *nbLoading;

    // ---- What the creator sets
    libkorInterface::TCMAIAssistantQueryUseCase UseCase() const { return FUseCase; }
    void SetUseCase(libkorInterface::TCMAIAssistantQueryUseCase AValue) { FUseCase = AValue; }
    void *DefaultQueryHandle() const { return FDefaultQueryHandle; }
    void SetDefaultQueryHandle(void *AValue) { FDefaultQueryHandle = AValue; }
    TAIAssistantQueryUserInfo *UserInfo() const { return FUserInfo.get(); }
    void SetUserInfo(const TAIAssistantQueryUserInfo *AValue);
    TPopoverInfo *GetPopoverInfo() override { return &FPopoverInfo; }
    void SetTarget(QWidget *ATarget) { FPopoverInfo.Target = ATarget; }

    std::function<void(QObject *)> OnApply, OnConfigChange;
    TAIAssistantQueryExecuteBeginEvent OnExecuteBegin;
    TAIAssistantQueryExecuteEndEvent OnExecuteEnd;

    // ---- What the creator reads
    TAIAssistantQueryManagerPage Page() const { return FPage; }
    TAIAssistantQueryDesignForm *QueryDesign() const { return FQueryDesign; }
    TAIAssistantQueryPanel *QueryPanel() const { return FQueryPanel ? FQueryPanel : FQueryPanelLastResult; }
    TAIAssistantQueryPanel *LastResultPanel() const { return FQueryPanelLastResult; }
    bool ShowDefaultNode() const { return FShowDefaultNode; }
    QSize GetDefaultSize();
    QSize GetMaximumSize();
    QSize GetMinimumSize();

    void PrepareShow() override;
    void Popup() override;
    void AskAIWithoutDesign(void *AQueryHandle);
    void ResetLastResult();
    void DisableControls();
    void EnableControls();
    void ApplyTheme() override;

    // ---- The list (its nodes' queries; nil for "Untitled")
    QList<TCMAIAssistantQuery *> ListedQueries() const;
    TCMAIAssistantQuery *SelectedQuery() const;
    QTreeWidgetItem *FindQueryNode(void *AHandle) const;
    bool SelectQueryNode(QTreeWidgetItem *ANode);
    bool SelectQueryByHandle(void *AHandle);
    void RefreshQueryList();
    void DeleteQuery(void *AHandle);
    void PinQuery(void *AHandle, bool APin);
    void RenameQuery(void *AHandle, const QString &ANewName);
    void LoadLeftPanelState();
    void SaveLeftPanelState();

    // ---- Commands
    void btSaveClick();
    void miSaveAsClick();
    void btLastResultClick();
    void btAskAIClick();
    void btCloseClick();
    void btNewClick();
    void btLeftPanelClick();
    void miQueryPinClick();
    void miQueryDeleteClick();
    void miQueryRenameClick();
    void nbLoadingStop();

    Q_INVOKABLE void OnProjectObjectListCached(QObject *Observer, const QString &NotificationName, void *Subject,
                                               void *CCUserInfo, void *UIUserInfo);

protected:
    void FormCreate() override;
    void FormDestroy() override;
    void FormShow() override;
    void FormCloseQuery(bool &CanClose) override;
    void showEvent(QShowEvent *AEvent) override;
    void hideEvent(QHideEvent *AEvent) override;
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;
    bool RedirectKeyFromBeneath(QObject *AWatched, QEvent *AEvent);
    void resizeEvent(QResizeEvent *AEvent) override;
    void keyPressEvent(QKeyEvent *AEvent) override;
    void ApplyBorderStyle() override;
    // The request forms, the result panels and their pages move and size
    // the popover by their empty areas; the chips and bubbles keep their
    // clicks.
    bool CanHookControl(QWidget *AControl) const override;

private:
    void SetupList();
    void SetupQueryTreeLook(TVirtualStringTree *tree);
    void SetupPinButton(TVirtualStringTree *tree);
    void SetupQueryFilterAndEdits(TVirtualStringTree *tree);
    void BuildQueryMenu(TVirtualStringTree *tree);
    void SetupButtonBar();
    void SetPage(TAIAssistantQueryManagerPage APage);
    void SetupTexts();
    void ShowSelectedQueryDesign();
    void ArchiveQueryPanel();
    void UpdateSizeConstraints(bool ForceDefaultSize);
    void KeepInsideWorkArea();
    bool ContainsFocus() const;
    bool RunsOnPanelPages() const;
    TAIAssistantQueryDesignForm *CreateQueryDesign(QWidget *AParent);
    void FreeQueryDesign(TAIAssistantQueryDesignForm *AForm);
    TAIAssistantQueryPanel *CreateQueryPanel();
    void FreeQueryPanel(TAIAssistantQueryPanel *APanel);
    void SaveQuery();
    void SaveQueryAs();
    void AskAI(TAIAssistantQueryDesignForm *AForm);
    void StartAskAIWithoutDesign(void *AHandle);
    void Layout();
    void SelectionChanged(QTreeWidgetItem *ACurrent, QTreeWidgetItem *APrevious);
    void QueryDesignSaveEnd(QObject *Sender, int SaveResult);
    void QueryPanelExecuteBegin(QObject *Sender, TAIAssistantQueryUserInfo *AUserInfo, bool &StopNow);
    void QueryPanelExecuteEnd(QObject *Sender, bool Success, const QString &Error, bool &ApplyNow);
    void QueryPanelEdit();
    void HiddenQueryDesignPrepareShowDone(QObject *Sender);
    void RunInBackground(const std::function<void()> &ACall);
    void *NodeHandle(QTreeWidgetItem *ANode) const;
    QTreeWidgetItem *FindDefaultNode() const;
    // Selects the node whose form stays when a click asked first.
    void KeepSelectionOn(QTreeWidgetItem *ANode);

    TPopoverInfo FPopoverInfo;
    bool FAskAIWithoutDesign = false;
    void *FCMProjectHandle = nullptr;
    void *FDefaultQueryHandle = nullptr;
    TAIAssistantQueryManagerPage FPage = aqmpUnknown;
    bool FPrepareShowDone = false;
    // Set at every showing, cleared by a press in the window beneath: until
    // then what is typed is for the popover.
    bool FKeysToPopover = false;
    // A key from the window beneath is being handed to the popover's focus.
    bool FKeyFromBeneath = false;
    // An opening was prepared and its show has not run yet.
    bool FShowPending = false;
    QPointer<TAIAssistantQueryDesignForm> FQueryDesign;
    QHash<void *, QPointer<TAIAssistantQueryDesignForm>> FQueryDesignDict;
    void *FQueryHandleToBeSelected = nullptr;
    bool FHasQueryNodeAfterSave = false;
    // The next refresh selects "Untitled" (a save asked for on the way there).
    bool FSelectDefaultNodeAtRefresh = false;
    void *FQueryNodeAfterSave = nullptr;
    QPointer<TAIAssistantQueryPanel> FQueryPanel;
    QPointer<TAIAssistantQueryPanel> FQueryPanelLastResult;
    bool FShowDefaultNode = true;
    bool FChangingSelection = false;
    libkorInterface::TCMAIAssistantQueryUseCase FUseCase = libkorInterface::AIAssistantQueryUseCaseUnknown;
    std::unique_ptr<TAIAssistantQueryUserInfo> FUserInfo;
    std::unique_ptr<TEnableDisableBookmark> FDisabled;
    int FDisableCount = 0;
    // A run asked from the request form holds the controls disabled and the
    // loading bar shown until it ends or is dropped.
    bool FRunHoldsControls = false;
    void EndRunHold();
};
