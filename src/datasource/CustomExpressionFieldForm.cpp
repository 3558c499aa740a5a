/*
 * Supplies the parts of a dialog that edits an expression: a derived class calls the Create
 * functions, then ConnectCommonControls, and implements UpdatePreview and btOKClick. The order of
 * the calls matters, since each part uses pointers set by an earlier one: splitter and editor
 * first, then the right panel, then its pages. Changes in the editor reach UpdatePreview through a
 * timer, and a refetched parameter list reaches it through a background thread. Notifications are
 * queued with the form's number and dropped when the form is gone. The working copy's handle is
 * given up once, by FormDestroy or the destructor, whichever runs first.
 */
#include "CustomExpressionFieldForm.h"

#include "ChartsSmoothScroll.h"
#include "CCZelmora.h"
#include "DarkTheme.h"
#include "ChartsAutoCompleteKeywords.h"
#include "ChartsFormSessionInfoSaveLoadManager.h"
#include "ChartsParameterEmptyPanel.h"
#include "CONotificationCenter.h"
#include "ChartsFieldSortType.h"
#include "ChartsParameterTree.h"
#include "DropSourceZelmora.h"
#include "EditorMemoRoutines.h"
#include "HintPopoverManager.h"
#include "Localization.h"
#include "SearchBoxImages.h"
#include "ZelmoraThreadCenter.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cmath>
#include <utility>

using namespace Localization;

namespace {

// The resource name of the picture a tab shows.
constexpr char TabPictureProperty[] = "tabPicture";

} // namespace

// Creates no controls: the widget pointers stay null until the derived class has called the Create
// functions.
TChartsDataSourceCustomExpressionFieldForm::TChartsDataSourceCustomExpressionFieldForm(QWidget *AOwner)
    : TChartsDataSourceCustomFieldForm(AOwner)
{
}

TChartsDataSourceCustomExpressionFieldForm::~TChartsDataSourceCustomExpressionFieldForm()
{
    // A plain delete skips FormDestroy: the copy is still discarded.
    CancelEditCopy();
    if (NotificationCenter)
        NotificationCenter->removeAllObserver(this);
    // Runs before the base destructors delete the remaining child widgets. A QWidget takes itself
    // out of its parent when it is deleted, so the editor is not deleted a second time.
    delete FEEMemo;
}

void TChartsDataSourceCustomExpressionFieldForm::CreateNameRow(QVBoxLayout *rows)
{
    plTop = new QWidget(this);
    auto *top = new QHBoxLayout(plTop);
    // The name starts at 160 and leaves 180 at the right, so that it is
    // 300 wide in a 640-wide dialog and follows a wider one.
    top->setContentsMargins(ScaleValue(16), ScaleValue(12), ScaleValue(180), ScaleValue(4));
    // Without spacing the margin of 16 and the label of 144 add up to exactly the 160 at which the
    // name starts; 640 - 160 - 180 leaves its 300.
    top->setSpacing(0);
    auto *laName = new QLabel(rsCFTargetFieldName + QStringLiteral(":"), plTop);
    laName->setFixedWidth(ScaleValue(144));
    edName = new QLineEdit(plTop);
    edName->setObjectName(QStringLiteral("edName"));
    top->addWidget(laName);
    top->addWidget(edName, 1);
    rows->addWidget(plTop);
}

// Runs from CreateBodySplitter. FEEMemo has to exist before CreateParametersPage, which hands it
// to the parameter tree.
void TChartsDataSourceCustomExpressionFieldForm::CreateEditor(QWidget *parent)
{
    FEEMemo = new TEEAutoCompleteMemo();
    FEEMemo->InitEditor(parent);
    SetupAutoCompleteMemo(FEEMemo, libkorInterface::ccUnknown, nullptr, QString(), QString());
    FEEMemo->SetDebuggingEnabled(false);
    FEEMemo->SetShowLineNumber(false);
    FEEMemo->SetUseFolding(false);
    // No handler until PreviewOnTyping sets one, so text put in while the dialog is being filled
    // does not start the preview timer.
    FEEMemo->OnTextModified = nullptr;
    FEEMemo->SetLanguage(CodeCONCAT);
    FEditorDropTarget = new TCustomDropTarget(this);
    FEditorDropTarget->Dragtypes = dtSet(dtCopy);
    FEditorDropTarget->GetDataOnEnter = true;
    if (QWidget *editing = FEEMemo->EditingWindow())
        FEditorDropTarget->Register(editing);
    // The effect depends on the text alone: a drag that carries none is refused. The same handler
    // serves OnEnter, so both need the text before anything is dropped.
    FEditorDropTarget->OnDragOver = [this](QObject *, TShiftState, QPoint, qint32 &effect) {
        effect = FEditorDropTarget->Text.isEmpty() ? DROPEFFECT_NONE : DROPEFFECT_COPY;
    };
    FEditorDropTarget->OnEnter = FEditorDropTarget->OnDragOver;
    FEditorDropTarget->OnDrop = [this](QObject *, TShiftState, QPoint point, qint32 &effect) {
        // Checked again at the drop, with one condition more than while dragging: an editing
        // window that is missing or disabled takes no text.
        if (FEditorDropTarget->Text.isEmpty() || !FEEMemo->EditingWindow() || !FEEMemo->EditingWindow()->isEnabled()) {
            effect = DROPEFFECT_NONE;
            return;
        }
        DropTextIntoEditor(FEditorDropTarget->Text, point);
        effect = DROPEFFECT_COPY;
    };
}

void TChartsDataSourceCustomExpressionFieldForm::DropTextIntoEditor(const QString &text, const QPoint &point)
{
    // Editor positions count UTF-8 bytes, not characters, so the caret moves by bytes.size().
    // "Größe" has 5 characters but 7 bytes: dropped at position 10, it leaves the caret at 17.
    // Using text.size() would put the caret inside the word.
    const QByteArray bytes = text.toUtf8();
    const qint64 position = FEEMemo->GetPosFromPixelPos(point.x(), point.y(), true, true);
    FEEMemo->InsertSnippet(bytes, {}, position, true);
    FEEMemo->SetCurrentPosition(position + bytes.size());
    FEEMemo->setFocus();
}

// plBody becomes the splitter's left part because it is created first; CreateRightPanel later adds
// plRight to the same splitter. A QWidget created with a QSplitter as its parent is inserted into
// it without an addWidget call.
QSplitter *TChartsDataSourceCustomExpressionFieldForm::CreateBodySplitter(QVBoxLayout *rows)
{
    auto *plResizable = new QWidget(this);
    plResizable->setObjectName(QStringLiteral("plResizable"));
    auto *resizable = new QHBoxLayout(plResizable);
    resizable->setContentsMargins(ScaleValue(16), 0, ScaleValue(16), 0);
    Splitter1 = new QSplitter(Qt::Horizontal, plResizable);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    // Keeps either side from being dragged down to nothing, so the minimum width given to
    // CreateRightPanel holds.
    Splitter1->setChildrenCollapsible(false);
    Splitter1->setOpaqueResize(true);
    resizable->addWidget(Splitter1);
    plBody = new QWidget(Splitter1);
    plBody->setObjectName(QStringLiteral("plBody"));
    auto *body = new QVBoxLayout(plBody);
    // The 1-pixel margin lets plBody's own ground show around the editor; this is the frame
    // ApplyTheme colours.
    body->setContentsMargins(1, 1, 1, 1);
    auto *plBodyInner = new QWidget(plBody);
    plBodyInner->setObjectName(QStringLiteral("plBodyInner"));
    body->addWidget(plBodyInner);
    CreateEditor(plBodyInner);
    rows->addWidget(plResizable, 1);
    return Splitter1;
}

// Needs Splitter1. The caller creates the buttons, and setParent hands them to the tab row. The
// order of tabs is also the page order, so the pages have to be added to plRightPages in the same
// order.
void TChartsDataSourceCustomExpressionFieldForm::CreateRightPanel(int minimumWidth, std::initializer_list<TRightTab> tabs)
{
    plRight = new QWidget(Splitter1);
    plRight->setObjectName(QStringLiteral("plRight"));
    plRight->setMinimumWidth(minimumWidth);
    auto *right = new QVBoxLayout(plRight);
    right->setContentsMargins(1, 1, 1, 1);
    right->setSpacing(0);
    plRightTop = new QWidget(plRight);
    plRightTop->setObjectName(QStringLiteral("plRightTop"));
    plRightTop->setFixedHeight(ScaleValue(25));
    // The tabs stand in no layout; the Resize branch of eventFilter calls plRightTopResize to
    // place them.
    plRightTop->installEventFilter(this);
    for (const TRightTab &tab : tabs) {
        tab.button->setParent(plRightTop);
        tab.button->setAutoRaise(true);
        tab.button->setFocusPolicy(Qt::NoFocus);
        tab.button->setFixedSize(ScaleValue(25), ScaleValue(25));
        FRightTabs.append(tab);
    }
    right->addWidget(plRightTop);
    plRightPages = new QStackedWidget(plRight);
    plRightPages->setObjectName(QStringLiteral("plRightPages"));
    right->addWidget(plRightPages, 1);
}

// Every tab gets its picture again, not only the two that change, so the call is also right the
// first time, when no tab has a picture yet. With page 1 of two, tab 0 gets picture and tab 1
// selectedPicture.
void TChartsDataSourceCustomExpressionFieldForm::ShowRightPage(int page)
{
    plRightPages->setCurrentIndex(page);
    for (int i = 0; i < FRightTabs.size(); ++i) {
        const TRightTab &tab = FRightTabs.at(i);
        const QString name = i == page ? tab.selectedPicture : tab.picture;
        // Kept on the button because TabPictureName reads the name back from there.
        tab.button->setProperty(TabPictureProperty, name);
        LoadImageFromResourceName(this, tab.button, name, false, true);
    }
}

// Empty for a null tab and for one that ShowRightPage has not reached yet.
QString TChartsDataSourceCustomExpressionFieldForm::TabPictureName(const QToolButton *tab)
{
    return tab ? tab->property(TabPictureProperty).toString() : QString();
}

// Only a resize of the row calls this here, so code that shows or hides a tab later has to call it
// too.
void TChartsDataSourceCustomExpressionFieldForm::plRightTopResize()
{
    int total = 0;
    // isHidden rather than isVisible: before the dialog is shown no tab is visible, yet those not
    // hidden explicitly still have to be counted.
    for (const TRightTab &tab : FRightTabs)
        if (!tab.button->isHidden())
            total += tab.button->width();
    // Two tabs of 25 in a row of 201 give (201 - 50) / 2 = 75.5, so they start at 75 and 100.
    // floor matters when the row is narrower than the tabs: a row of 49 gives -0.5 and starts at
    // -1, where a plain cast would give 0.
    int left = int(std::floor((plRightTop->width() - total) / 2.0));
    for (const TRightTab &tab : FRightTabs) {
        if (tab.button->isHidden())
            continue;
        tab.button->move(left, 0);
        left += tab.button->width();
    }
}

// Needs plRightPages from CreateRightPanel. The page's index is its place among the pages added so
// far.
void TChartsDataSourceCustomExpressionFieldForm::CreateFieldsPage()
{
    auto *plFields = new QWidget(plRightPages);
    auto *fields = new QVBoxLayout(plFields);
    fields->setContentsMargins(0, ScaleValue(4), 0, 0);
    beFieldFilter = new QLineEdit(plFields);
    beFieldFilter->setObjectName(QStringLiteral("beFieldFilter"));
    beFieldFilter->setClearButtonEnabled(true);
    AddSearchBoxImage(beFieldFilter);
    SearchBoxClearButton(beFieldFilter);
    ClearSearchOnEscape(beFieldFilter);
    vtFields = new QTreeWidget(plFields);
    vtFields->setObjectName(QStringLiteral("vtFields"));
    new TChartsVTreeSmoothScroll(vtFields);
    vtFields->setHeaderHidden(true);
    // One drag source serves every tree registered with DragTextFrom, so this page has to be
    // created before a drag can start from any of them.
    FFieldDropSource = new TCustomDropSource(this);
    FFieldDropSource->Dragtypes = dtSet(dtCopy);
    DragTextFrom(vtFields, [](const QTreeWidgetItem *item) { return EditorFieldIdentifier(item); });
    SearchOnCtrlF(vtFields, beFieldFilter);
    fields->addWidget(beFieldFilter);
    fields->addWidget(vtFields, 1);
    plRightPages->addWidget(plFields);
}

// The box is kept as a plain pointer and never taken off the list, so it has to live as long as
// the dialog receives events.
void TChartsDataSourceCustomExpressionFieldForm::ClearSearchOnEscape(QLineEdit *box)
{
    FSearchBoxes << box;
    box->installEventFilter(this);
}

void TChartsDataSourceCustomExpressionFieldForm::SearchOnCtrlF(QTreeWidget *tree, QLineEdit *box)
{
    // One box for each tree: a second call for the same tree replaces the first box. The filter
    // sits on the tree itself, because that is where its key events arrive.
    FTreeSearchBoxes.insert(tree, box);
    tree->installEventFilter(this);
}

void TChartsDataSourceCustomExpressionFieldForm::DragTextFrom(
    QTreeWidget *tree, const std::function<QString(const QTreeWidgetItem *)> &textOf)
{
    FTextDrags.append({tree, textOf});
    // Mouse events of an item view arrive at its viewport, not at the tree, so the filter has to
    // sit there; eventFilter compares with the viewport for the same reason.
    tree->viewport()->installEventFilter(this);
}

// Needs vtFields. The three actions are always passed on together, so that the check mark can move
// from one to another.
void TChartsDataSourceCustomExpressionFieldForm::CreateFieldOrderMenu()
{
    auto *PopupMenuFields = new QMenu(this);
    QMenu *miSort = PopupMenuFields->addMenu(Localization::rsDSDItemOrder);
    for (int order = 0; order < 3; ++order) {
        FSortActions[order] = miSort->addAction(order == 0   ? Localization::rsDSDDefault
                                                : order == 1 ? Localization::rsDSDAscending
                                                             : Localization::rsDSDDescending);
        FSortActions[order]->setCheckable(true);
        connect(FSortActions[order], &QAction::triggered, this, [this, order] {
            // The command is picked, and the workspace handle read, when the entry is chosen, so
            // the menu may be built before the handle is set.
            const auto run = order == 0   ? ColumnsSortByDefaultExecute
                             : order == 1 ? ColumnsSortByAscExecute
                                          : ColumnsSortByDescExecute;
            run(FSortActions[0], FSortActions[1], FSortActions[2], FWorkspaceDesignFormHandle);
        });
    }
    vtFields->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a scroll area the signal's point is in viewport coordinates, hence the mapping through
    // the viewport rather than the tree.
    connect(vtFields, &QWidget::customContextMenuRequested, this,
            [this, PopupMenuFields](const QPoint &at) { PopupMenuFields->popup(vtFields->viewport()->mapToGlobal(at)); });
    LoadColumnsSortTypeActions(FSortActions[0], FSortActions[1], FSortActions[2]);
}

quint32 TChartsDataSourceCustomExpressionFieldForm::FollowFieldOrder(void *service)
{
    // The flag keeps a repeated call from registering twice, which would refill the list twice for
    // one change. When the registration answers false, the next call tries again. The handler is
    // named by a string, so the compiler does not notice if the method is renamed.
    if (!FObservingFieldOrder)
        FObservingFieldOrder =
            ObserveWorkspaceCharts(this, "OnChartsFieldSortTypeChanged", "ChartsFieldSortTypeChanged", service);
    return LoadColumnsSortTypeActions(FSortActions[0], FSortActions[1], FSortActions[2]);
}

// Touches the tree, so it belongs on the main thread. The order is read again here rather than
// taken from the notification, which also brings the menu's check marks up to date.
void TChartsDataSourceCustomExpressionFieldForm::RefreshFieldsTree()
{
    const quint32 sortType = LoadColumnsSortTypeActions(FSortActions[0], FSortActions[1], FSortActions[2]);
    const TEditorFieldList fields =
        ObtainEditorFieldList(FWorkspaceDesignFormHandle, FDataSourceHandle, FCustomFieldHandle, sortType);
    // Without an answer the list keeps what it shows.
    if (fields.fetched)
        FillEditorFieldTree(vtFields, fields);
}

void TChartsDataSourceCustomExpressionFieldForm::OnChartsFieldSortTypeChanged(QObject *, const QString &, void *,
                                                                              void *, void *)
{
    // The number is read while the form surely exists. The queued call may run after the form is
    // gone, so it asks IsFormAlive by number before it uses the pointer.
    const quint32 formID = FormID();
    TChartsDataSourceCustomExpressionFieldForm *form = this;
    ThreadCenter->Queue([form, formID] {
        if (IsFormAlive(formID))
            form->RefreshFieldsTree();
    });
}

// Needs both plRightPages and FEEMemo. plParameters is kept because ShowParameterEmptyPanel puts
// the empty page in there.
void TChartsDataSourceCustomExpressionFieldForm::CreateParametersPage(const QString &treeName)
{
    plParameters = new QWidget(plRightPages);
    auto *parameters = new QVBoxLayout(plParameters);
    parameters->setContentsMargins(0, ScaleValue(4), 0, 0);
    FParameterTree = new TChartsParameterTreeFrame(plParameters);
    FParameterTree->setObjectName(treeName);
    // A double-click inserts the parameter's placeholder at the caret.
    FParameterTree->SetEditor(FEEMemo);
    parameters->addWidget(FParameterTree);
    plRightPages->addWidget(plParameters);
}

void TChartsDataSourceCustomExpressionFieldForm::CreatePreviewPanel(QVBoxLayout *rows)
{
    // The title, the error picture and the value stand at fixed places:
    // the value indented under the title, or beside the picture when it
    // tells why the expression fails.
    plPreview = new QWidget(this);
    plPreview->setObjectName(QStringLiteral("plPreview"));
    plPreview->setFixedHeight(ScaleValue(106));
    // The value label stands in no layout; it follows the dialog's width only through the Resize
    // branch of eventFilter.
    plPreview->installEventFilter(this);
    laPreview = new QLabel(plPreview);
    laPreview->move(ScaleValue(16), ScaleValue(16));
    imError = MakeErrorImage(plPreview);
    imError->setObjectName(QStringLiteral("imError"));
    imError->setGeometry(ScaleValue(16), ScaleValue(11), ScaleValue(23), ScaleValue(25));
    laPreviewValue = new QLabel(plPreview);
    laPreviewValue->setObjectName(QStringLiteral("laPreviewValue"));
    laPreviewValue->setWordWrap(true);
    laPreviewValue->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    laPreviewValue->setTextInteractionFlags(Qt::TextSelectableByMouse);
    PlacePreviewValue();
    rows->addWidget(plPreview);
}

void TChartsDataSourceCustomExpressionFieldForm::PlacePreviewValue()
{
    // The error picture decides the place. It ends at 16 + 23 = 39, so a failure text starts at 44
    // beside it; a value goes to 32, 42 under the title. isHidden also answers rightly while the
    // dialog itself is not shown yet.
    const bool failed = !imError->isHidden();
    const int left = ScaleValue(failed ? 44 : 32);
    const int top = ScaleValue(failed ? 16 : 42);
    // 500 wide in a 640-wide dialog, wider with the dialog, wherever it stands.
    laPreviewValue->setGeometry(left, top, qMax(0, plPreview->width() - ScaleValue(140)), ScaleValue(40));
}

// Call it after the tabs and the fields page exist: it walks FRightTabs and connects
// beFieldFilter, and tabs added later would stay without a click handler.
void TChartsDataSourceCustomExpressionFieldForm::ConnectCommonControls()
{
    Timer1 = new QTimer(this);
    Timer1->setInterval(200);
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, [this] { UpdatePreview(); });
    // page is captured by value, so each button keeps its own index after the loop has moved on.
    for (int page = 0; page < FRightTabs.size(); ++page)
        connect(FRightTabs.at(page).button, &QToolButton::clicked, this, [this, page] {
            // The hint has led the user here: it goes as if its close image
            // had been clicked.
            if (FRightTabs.at(page).button == imInformationParameters && HintPopoverManager)
                HintPopoverManager->CloseHints(ParameterTabTourHintName, true);
            ShowRightPage(page);
        });
    connect(beFieldFilter, &QLineEdit::textChanged, this,
            [this](const QString &text) { FilterEditorFieldTree(vtFields, text); });
    connect(btOK, &QPushButton::clicked, this, [this] { btOKClick(); });
    // Cancel only sets the result; the working copy is discarded when the form is destroyed.
    connect(btCancel, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
}

void TChartsDataSourceCustomExpressionFieldForm::OfferParameterTabTourHint()
{
    ShowParameterTabTourHint(HintPopoverManager, this, plRightTop, imInformationParameters);
}

// Does two separate jobs: the tree is filled, with ShowParameterEmptyPanel told whether it is
// empty, and the parameters are then obtained for their words. When that second request gives no
// list, the answer is an empty list rather than an error.
QList<TEEAutoCompleteKeyword> TChartsDataSourceCustomExpressionFieldForm::ObtainParameterWords(void *service,
                                                                                              quint32 formID)
{
    SetupTreeForParameterInThread(service, FParameterTree, formID, false, true,
                                  [this](bool empty) { ShowParameterEmptyPanel(empty); });
    QList<TEEAutoCompleteKeyword> words;
    if (const std::unique_ptr<QList<void *>> parameters = ObtainWorkspaceParameters(service, false, true))
        AddParameterAutoCompleteKeywords(service, *parameters, words);
    return words;
}

void TChartsDataSourceCustomExpressionFieldForm::OfferEditorWords(const TEditorFieldList &fields,
                                                                  const QList<TEEAutoCompleteKeyword> &words)
{
    // The field words are only remembered here, for RefreshParameters to append without fetching
    // the fields again. What the editor is offered is words alone, so a caller that wants field
    // words offered puts them in there.
    FFieldKeywordList = fields.keywords;
    FEEMemo->AddAutoCompleteKeywords(ParameterKeywordListID, words);
    FEEMemo->SetAutoCompleteKeywordsBecomeLexerKeyword(ParameterKeywordListID, 0);
}

void TChartsDataSourceCustomExpressionFieldForm::PreviewOnTyping()
{
    // Changes at 0, 50 and 150 ms give one preview at 200 ms; a change at 250 ms starts the timer
    // again for a preview at 450 ms. Steady typing thus cannot put the preview off for ever.
    FEEMemo->OnTextModified = [this](qint64, qint64) {
        // A running timer is not restarted: the preview follows the first
        // change since the last one, not the last keystroke.
        if (!Timer1->isActive())
            Timer1->start();
    };
}

void TChartsDataSourceCustomExpressionFieldForm::ShowPreview(const QString &value, const QString &error)
{
    // This comes first: PlacePreviewValue looks at whether imError is hidden, so in the other
    // order the value would be placed for the previous result.
    ShowPreviewResult(laPreview, laPreviewValue, imError, value, error);
    PlacePreviewValue();
}

// The first answer, empty or not, starts the observation, and the flag keeps later ones from
// adding another. From then on a fetched object list leads back here through RefreshParameters.
void TChartsDataSourceCustomExpressionFieldForm::ShowParameterEmptyPanel(bool empty)
{
    ToggleParameterEmptyPanel(FParameterEmptyPanel, this, plParameters, FWorkspaceDesignFormHandle, FParameterTree,
                              empty);
    // A parameter made from the empty page replaces it with the list.
    if (!FObservingObjectLists)
        FObservingObjectLists =
            ObserveWorkspaceCharts(this, "OnChartsObjectListFetched", "ChartsObjectListFetched",
                                   FWorkspaceDesignFormHandle);
}

void TChartsDataSourceCustomExpressionFieldForm::OnChartsObjectListFetched(QObject *, const QString &, void *, void *,
                                                                           void *)
{
    // Any thread: the window is touched on the main thread while it lives.
    const quint32 formID = FormID();
    TChartsDataSourceCustomExpressionFieldForm *form = this;
    if (!ThreadCenter)
        return;
    ThreadCenter->Queue([form, formID] {
        if (IsFormAlive(formID))
            form->RefreshParameters();
    });
}

// The parameter page and the parameters' completion words read again, and
// the preview redone with the parameters as they are now.
void TChartsDataSourceCustomExpressionFieldForm::RefreshParameters()
{
    // Form number and workspace handle are read before the thread starts, so the background work
    // uses the values of this moment.
    const quint32 formID = FormID();
    void *const service = FWorkspaceDesignFormHandle;
    ThreadCenter->StartThread([this, formID, service] {
        const QList<TEEAutoCompleteKeyword> words = ObtainParameterWords(service, formID);
        // The editor and the preview are touched only inside this call, after a fresh check that
        // the form still lives, since it may have closed while the parameters were being read.
        ThreadCenter->Synchronize([this, formID, words] {
            if (!IsFormAlive(formID))
                return;
            // The remembered field words join the new parameter words, and both go in under the
            // list ID that OfferEditorWords uses.
            QList<TEEAutoCompleteKeyword> all = words;
            all << FFieldKeywordList;
            FEEMemo->AddAutoCompleteKeywords(ParameterKeywordListID, all);
            FEEMemo->SetAutoCompleteKeywordsBecomeLexerKeyword(ParameterKeywordListID, 0);
            UpdatePreview();
        });
    });
}

void TChartsDataSourceCustomExpressionFieldForm::CancelEditCopy()
{
    // Discarded here and now, on the main thread, rather than in the
    // background as the shared discard does.
    void *const copy = std::exchange(FNewCustomFieldHandle, nullptr);
    // The member is already null here, so the destructor's call after FormDestroy finds nothing to
    // cancel. Any handle still set when the dialog goes is cancelled, so code that keeps the copy
    // has to clear the member first.
    if (copy)
        if (TCCZelmora *core = CoreFacade)
            core->chartsWorkspaceFormCancelUpdateCustomField(FWorkspaceDesignFormHandle, FDataSourceHandle, copy);
}

// plRight takes its tabs, filter and trees with it, while the splitter and the preview stay
// enabled. EnableControls lists the same controls; one added here has to be added there, or it
// stays disabled.
void TChartsDataSourceCustomExpressionFieldForm::DisableControls()
{
    for (QWidget *control : {static_cast<QWidget *>(btOK), static_cast<QWidget *>(btCancel),
                             static_cast<QWidget *>(plTop), static_cast<QWidget *>(plRight),
                             static_cast<QWidget *>(FEEMemo)})
        control->setEnabled(false);
}

// Former states are not remembered: a control that was disabled for another reason is enabled as
// well.
void TChartsDataSourceCustomExpressionFieldForm::EnableControls()
{
    for (QWidget *control : {static_cast<QWidget *>(btOK), static_cast<QWidget *>(btCancel),
                             static_cast<QWidget *>(plTop), static_cast<QWidget *>(plRight),
                             static_cast<QWidget *>(FEEMemo)})
        control->setEnabled(true);
}

// Paints panels of both sides, so in the dark theme it needs the splitter and the right panel to
// exist.
void TChartsDataSourceCustomExpressionFieldForm::ApplyTheme()
{
    TChartsDataSourceCustomFieldForm::ApplyTheme();
    ApplyButtonBarTheme();
    if (!IsDarkThemeActive())
        return;
    // plRight and plBody show their grey only as the frame around the pages
    // and the editor: the pages keep the window's own ground.
    PaintWindowBackground(plRightPages, palette().color(QPalette::Window));
    PaintWindowBackground(plRight, QColor(112, 112, 112));
    PaintWindowBackground(plBody, QColor(112, 112, 112));
    PaintWindowBackground(plRightTop, QColor(40, 40, 40));
    // The bar between the editor and the pages is the splitter's handle.
    PaintWindowBackground(Splitter1, QColor(40, 40, 40));
    // Starts at 1 because a QSplitter's handle 0 is always hidden; with two parts the visible bar
    // is handle 1.
    for (int i = 1; i < Splitter1->count(); ++i)
        PaintWindowBackground(Splitter1->handle(i), QColor(40, 40, 40));
}

// The width the user gave the panel is saved whatever the base class made of Action.
void TChartsDataSourceCustomExpressionFieldForm::FormClose(TCloseAction &Action)
{
    TChartsDataSourceCustomFieldForm::FormClose(Action);
    if (FormSessionInfoSaveLoadManager)
        FormSessionInfoSaveLoadManager->SaveControlWidth(this, QStringLiteral("plRight"), plRight);
}

void TChartsDataSourceCustomExpressionFieldForm::FormDestroy()
{
    // Stopped first, so that no preview can start once the working copy is discarded. Timer1 comes
    // from ConnectCommonControls, which therefore must have run.
    Timer1->stop();
    CancelEditCopy();
    if (NotificationCenter)
        NotificationCenter->removeAllObserver(this);
}

bool TChartsDataSourceCustomExpressionFieldForm::eventFilter(QObject *watched, QEvent *event)
{
    // Both resize branches go on to the end of the function, so the widget still handles its own
    // event.
    if (watched == plRightTop && event->type() == QEvent::Resize)
        plRightTopResize();
    if (watched == plPreview && event->type() == QEvent::Resize)
        PlacePreviewValue();
    // Escape in a search box that holds text clears the search; the
    // dialog, and what was written in it, stays.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape)
        for (QLineEdit *box : FSearchBoxes)
            if (watched == box && !box->text().isEmpty()) {
                box->clear();
                return true;
            }
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const Qt::KeyboardModifiers modifiers = key->modifiers();
        // Alt is excluded because AltGr arrives as Ctrl+Alt on Windows and may be part of typing a
        // character. For a watched object that is no tree the cast gives null, the lookup finds no
        // box, and the key goes on.
        if (key->key() == Qt::Key_F && modifiers.testFlag(Qt::ControlModifier) && !modifiers.testFlag(Qt::AltModifier))
            if (QLineEdit *box = FTreeSearchBoxes.value(qobject_cast<QTreeWidget *>(watched))) {
                box->setFocus(Qt::ShortcutFocusReason);
                // With the old search selected, the next key typed replaces it.
                box->selectAll();
                return true;
            }
    }
    // The base filter sees the viewport's event unless TreeDragEvent has used it up for a drag.
    for (const TTextDrag &drag : std::as_const(FTextDrags))
        if (watched == drag.tree->viewport())
            return TreeDragEvent(drag, event) || TChartsDataSourceCustomFieldForm::eventFilter(watched, event);
    return TChartsDataSourceCustomFieldForm::eventFilter(watched, event);
}

// FDragPoint carries the state between events: a left press on a row sets it, and (-1, -1) means
// that no drag can start. Presses, releases and short moves answer false, so the tree still
// selects rows as usual.
bool TChartsDataSourceCustomExpressionFieldForm::TreeDragEvent(const TTextDrag &drag, QEvent *event)
{
    QTreeWidget *tree = drag.tree;
    if (event->type() == QEvent::MouseButtonPress) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        FDragPoint = mouse->button() == Qt::LeftButton && tree->itemAt(mouse->position().toPoint())
                         ? mouse->position().toPoint()
                         : QPoint(-1, -1);
    } else if (event->type() == QEvent::MouseButtonRelease) {
        FDragPoint = QPoint(-1, -1);
    } else if (event->type() == QEvent::MouseMove && FDragPoint.x() != -1) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        const QPoint delta = mouse->position().toPoint() - FDragPoint;
        const int threshold = ScaleValue(10);
        // Each direction is measured alone. Unscaled, a move of (10, 0) starts the drag, while (9,
        // 9) does not, although it is longer.
        if ((mouse->buttons() & Qt::LeftButton) && (qAbs(delta.x()) >= threshold || qAbs(delta.y()) >= threshold)) {
            // Looked up where the button went down, since the pointer may be over another row by
            // now. The row can also be gone if the tree was refilled after the press; the text is
            // then empty.
            QTreeWidgetItem *item = tree->itemAt(FDragPoint);
            // Cleared before the drag runs, so further moves cannot start a second one even if the
            // tree never sees the button's release.
            FDragPoint = QPoint(-1, -1);
            FFieldDropSource->Text = item ? drag.textOf(item) : QString();
            if (!FFieldDropSource->Text.isEmpty())
                FFieldDropSource->Execute();
            // The move is used up even when the row has no text; nothing more happens until the
            // next press.
            return true;
        }
    }
    return false;
}
