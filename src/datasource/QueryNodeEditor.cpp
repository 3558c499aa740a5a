/*
 * Builds and runs the editor in which a query node of a data source's join tree is written: a text
 * editor with its find bar, snippets, a parameter tree and a save and cancel row. The constructor
 * makes the controls once; PrepareShow then loads a node, reads names and parameters on a worker
 * thread and enables the controls when the results are back. A text change sets FEdited and begins
 * an edit in the core library; ApplyChanges or DiscardChanges ends that edit, and a finished save
 * or a discard raises OnCloseEvent for the host. Work that returns from another thread carries the
 * form's ID, and IsFormAlive is asked on the main thread before the widgets are used.
 */
#include "QueryNodeEditor.h"

#include "DarkTheme.h"
#include "SearchBar2Frame.h"
#include "SearchBar2HandlerForMemoAndGrid.h"

#include "ChartsAutoCompleteKeywords.h"
#include "ChartsParameterEmptyPanel.h"
#include "ChartsParameterTree.h"

#include "CCZelmora.h"
#include "CMBase.h"
#include "CMChartsDataSource.h"
#include "CMChartsWorkspaceForm.h"
#include "CMProject.h"
#include "EmbeddedFormEdits.h"
#include "CONotificationCenter.h"
#include "EEAutoCompleteBox.h"
#include "Localization.h"
#include "MessageDialogs.h"
#include "QueryNodeEditorMemo.h"
#include "SnippetManagerFrame.h"
#include "ZelmoraRoutines_LibKor.h"
#include "ZelmoraComboBox.h"
#include "ZelmoraThreadCenter.h"
#include "ImageCollections.h"

#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QChildEvent>
#include <QClipboard>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

using namespace libkorInterface;

namespace {

// The snippet panel's search edit shows the search picture of the theme,
// marked while it holds text, and the theme's clear button.
void setSnippetSearchImages(TSnippetManagerFrame *panel, bool dark)
{
    // The pictures are looked up by name for the given theme on each call, so the same helper
    // serves both the first build and a later theme change in ApplyTheme.
    const TImageCollection *images = ImageCollection16x16();
    panel->SetSearchBarOrigImageIndex(images->IndexOf(dark ? QStringLiteral("TB_Search_DM") : QStringLiteral("TB_Search")));
    panel->SetSearchBarEditedImageIndex(
        images->IndexOf(dark ? QStringLiteral("TB_Search_Edited_DM") : QStringLiteral("TB_Search_Edited")));
    panel->SetSearchBarCloseImages(
        images->IndexOf(dark ? QStringLiteral("TB_Search_Close_DM") : QStringLiteral("TB_Search_Close")),
        images->IndexOf(dark ? QStringLiteral("TB_Search_Close_Pressed_DM") : QStringLiteral("TB_Search_Close_Pressed")));
}

QWidget *newPanel(const QString &name, QWidget *parent)
{
    auto *panel = new QWidget(parent);
    panel->setObjectName(name);
    return panel;
}

// Chooses between the query builder and the find builder in PrepareControls. MongoDB and ccUnknown
// both fall to false here; the caller tests for MongoDB itself, and an unknown type gets neither
// branch.
bool isSqlSystem(TCCConnType connType)
{
    switch (connType) {
    case ccMYSQL:
    case ccPGSQL:
    case ccORA:
    case ccSQLITE:
    case ccMSSQL:
    case ccMARIADB:
    case ccSNOWFLAKE:
    case ccDAMENG: return true;
    default: return false;
    }
}

} // namespace

// "connection / database / schema" of a holder; called on a worker thread.
QString NodeHolderPath(void *holder)
{
    // The object made for the handle belongs to this function and is freed on return; only the raw
    // handles read from it are used below.
    std::unique_ptr<TCMBase> base(CreateCMObjectForHandle(holder));
    // Without an object there are no levels to walk, so the path is just the holder's own name.
    if (!base)
        return ObtainObjectName(holder, true);
    void *server = base->CCServer();
    void *catalog = base->CCCatalog();
    void *schema = base->CCSchema();
    QString path = ObtainObjectName(server ? server : holder, true);
    // A level that is null or is the server itself adds nothing. With server "S", no catalog and
    // schema "H" the path is "S / H"; with catalog "D" in between it is "S / D / H".
    for (void *level : {catalog, schema}) {
        if (level && level != server)
            path += QStringLiteral(" / ") + ObtainObjectName(level, true);
    }
    // A holder that is none of the three levels becomes the last part of the path; one that is
    // among them has been named already and must not appear twice.
    if (holder != server && holder != catalog && holder != schema)
        path += QStringLiteral(" / ") + ObtainObjectName(holder, true);
    return path;
}

TQueryNodeAskAIHooks &QueryNodeAskAIHooks()
{
    // Made on the first call and returned by reference, so hooks can be set before any form
    // exists. The form tests a hook before it calls it, as an unset one is an empty function.
    static TQueryNodeAskAIHooks hooks;
    return hooks;
}

TQueryNodeBuilderHooks &QueryNodeBuilderHooks()
{
    static TQueryNodeBuilderHooks hooks;
    return hooks;
}

TChartsDataSourceQueryForm::TChartsDataSourceQueryForm(QWidget *AOwner) : TBaseForm(AOwner)
{
    // The controls must exist before SetLocalization, which writes to the buttons and actions
    // without checking them.
    BuildControls();
    SetLocalization();
}

TChartsDataSourceQueryForm::~TChartsDataSourceQueryForm()
{
    // Observers go first, so that no notification reaches a form that is already half taken down.
    FormDestroy();
    // The search handler watches the editor and the bar: it goes first.
    delete FSearchBar2Handler;
    FSearchBar2Handler = nullptr;
}

void TChartsDataSourceQueryForm::FormDestroy()
{
    // Safe to run more than once: the flags are cleared after the observers are removed, and the
    // two guarded pointers below read null once their widgets are gone, which makes deleting them
    // again harmless.
    if ((FObserving || FObservingSnippets) && NotificationCenter) {
        // One call drops the workspace and the snippet observers together, which is why both flags
        // are cleared whichever of them was set.
        NotificationCenter->removeAllObserver(this);
        FObserving = false;
        FObservingSnippets = false;
    }
    // Shown in the host's panes, still ours.
    delete FSnippetManagerFrame.data();
    // A host may have moved this panel under a parent of its own, so it would not be freed as a
    // child of the form.
    delete FParametersPanelGuard.data();
}

void TChartsDataSourceQueryForm::BuildControls()
{
    setObjectName(QStringLiteral("ChartsDataSourceQueryForm"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto *body = new QWidget(this);
    auto *bodyLayout = new QHBoxLayout(body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    bodyLayout->setSpacing(0);
    outer->addWidget(body, 1);

    // The order of these calls matters: the side strip hands FEEMemo to the parameter tree, the
    // actions connect to buttons of the top panel, and the context menu is filled with the
    // actions.
    BuildEditorColumn(body, bodyLayout);
    BuildSideStrip(body, bodyLayout);
    BuildBottomBar(outer);
    BuildActions();
    BuildContextMenu();

    // Runs last because plSeparator1 is made with the memo panel and plSeparator2 with the side
    // strip.
    for (QWidget *separator : {plSeparator1, plSeparator2})
        PaintWindowBackground(separator, QColor(227, 227, 227));
}

// The editor column: the query path and its buttons over the editor, with
// the find and replace bar under it.
void TChartsDataSourceQueryForm::BuildEditorColumn(QWidget *body, QHBoxLayout *bodyLayout)
{
    plMain = newPanel(QStringLiteral("plMain"), body);
    auto *mainLayout = new QVBoxLayout(plMain);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    mainLayout->setSpacing(0);
    // Both builders run before anything is added to the layout: BuildMemoPanel also makes
    // plSeparator1, which is placed between the two panels.
    BuildTopPanel();
    BuildMemoPanel();

    mainLayout->addWidget(plTop);
    mainLayout->addWidget(plSeparator1);
    mainLayout->addWidget(plMemo, 1);
    bodyLayout->addWidget(plMain, 1);
}

void TChartsDataSourceQueryForm::BuildTopPanel()
{
    plTop = newPanel(QStringLiteral("plTop"), plMain);
    // Of the 60 pixels the margins take 6 + 4 and the button row 24, which leaves 26 for the path
    // label and the layout's spacing.
    plTop->setFixedHeight(60);
    auto *topLayout = new QVBoxLayout(plTop);
    topLayout->setContentsMargins(8, 6, 8, 4);
    laQueryPath = new QLabel(plTop);
    laQueryPath->setObjectName(QStringLiteral("laQueryPath"));
    topLayout->addWidget(laQueryPath);
    auto *buttonRow = new QWidget(plTop);
    buttonRow->setFixedHeight(24);
    topLayout->addWidget(buttonRow);
    // The buttons get no layout: ArrangeTopButtons places them by hand within buttonRow. After a
    // change of a button's text or visibility it has to run again, or gaps and overlaps remain.
    const auto speedButton = [buttonRow](const QString &name) {
        auto *button = new QToolButton(buttonRow);
        button->setObjectName(name);
        button->setAutoRaise(true);
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        return button;
    };
    btQB = speedButton(QStringLiteral("btQB"));
    btFindBuilder = speedButton(QStringLiteral("btFindBuilder"));
    btImportQuery = speedButton(QStringLiteral("btImportQuery"));
    btImportQuery->hide();
    btAskAI = speedButton(QStringLiteral("btAskAI"));
    btAskAI->hide();
}

void TChartsDataSourceQueryForm::BuildMemoPanel()
{
    plSeparator1 = newPanel(QStringLiteral("plSeparator1"), plMain);
    plSeparator1->setFixedHeight(1);
    plMemo = newPanel(QStringLiteral("plMemo"), plMain);
    auto *memoLayout = new QVBoxLayout(plMemo);
    memoLayout->setContentsMargins(0, 0, 0, 0);
    memoLayout->setSpacing(0);
    auto *memoHost = new QWidget(plMemo);
    memoLayout->addWidget(memoHost, 1);
    FEEMemo = new TQueryNodeEditorMemo();
    FEEMemo->InitEditor(memoHost);

    // The find and replace bar under the editor: the search bar with its
    // options menu, recent searches and replace row, over the editor alone.
    plSearchBar = newPanel(QStringLiteral("plSearchBar"), plMemo);
    auto *searchLayout = new QVBoxLayout(plSearchBar);
    searchLayout->setContentsMargins(0, 0, 0, 0);
    FSearchBarFrame = new TSearchBar2Frame(plSearchBar);
    FSearchBarFrame->setObjectName(QStringLiteral("SearchBarFrame"));
    searchLayout->addWidget(FSearchBarFrame);
    FSearchBarFrame->hide();
    plSearchBar->hide();
    // The panel follows the frame's own hidden flag. isVisible would not do here: it stays false
    // while the parent panel is hidden, so the panel would never be shown again.
    FSearchBarFrame->OnVisibleChanged = [this](QObject *) { plSearchBar->setVisible(!FSearchBarFrame->isHidden()); };
    memoLayout->addWidget(plSearchBar);
    // The handler is given no parent here; the destructor deletes it, before the editor and the
    // bar it works on.
    FSearchBar2Handler = new TSearchBar2HandlerForMemoAndGrid(FSearchBarFrame);
    FSearchBar2Handler->EEMemo = FEEMemo;
    // Made over the bar, the handler is the bar's already; it takes its
    // menu and hooks now that it knows its editor.
    FSearchBar2Handler->BecomeActiveSearchBarHandler();
}

// The side strip: the snippets over the query's parameters.
void TChartsDataSourceQueryForm::BuildSideStrip(QWidget *body, QHBoxLayout *bodyLayout)
{
    plSeparator2 = newPanel(QStringLiteral("plSeparator2"), body);
    plSeparator2->setFixedWidth(1);
    bodyLayout->addWidget(plSeparator2);
    auto *side = new QWidget(body);
    plSide = side;
    side->setObjectName(QStringLiteral("plSide"));
    side->setFixedWidth(200);
    // A host that takes the parameter panel into its own pane leaves the
    // side strip empty: it goes with the panel and comes back with it.
    side->installEventFilter(this);
    auto *sideLayout = new QVBoxLayout(side);
    sideLayout->setContentsMargins(0, 0, 0, 0);
    sideLayout->setSpacing(0);
    bodyLayout->addWidget(side);
    plSnippet = newPanel(QStringLiteral("plSnippet"), side);
    // A layout made with a widget as its parent is installed on that widget and owned by it, so it
    // is reached through layout() from here on.
    new QVBoxLayout(plSnippet);
    plSnippet->layout()->setContentsMargins(0, 0, 0, 0);
    FSnippetManagerFrame = new TSnippetManagerFrame(plSnippet);
    plSnippet->layout()->addWidget(FSnippetManagerFrame);
    setSnippetSearchImages(FSnippetManagerFrame, IsDarkThemeActive());
    plParameters = newPanel(QStringLiteral("plParameters"), side);
    // A second, guarded pointer to the same panel: once a host has taken it, the panel can be
    // deleted with the host's pane, and FormDestroy must then find null and not a stale address.
    FParametersPanelGuard = plParameters;
    auto *parametersLayout = new QVBoxLayout(plParameters);
    parametersLayout->setContentsMargins(0, 0, 0, 0);
    FParameterTree = new TChartsParameterTreeFrame(plParameters);
    FParameterTree->setObjectName(QStringLiteral("FParameterTree"));
    parametersLayout->addWidget(FParameterTree);
    // Double-click inserts the placeholder at the caret; a drag drops it.
    FParameterTree->SetEditor(FEEMemo);
    sideLayout->addWidget(plSnippet);
    // Only the parameters get a stretch factor, so spare height goes to them while the snippets
    // keep the height they ask for.
    sideLayout->addWidget(plParameters, 1);
}

void TChartsDataSourceQueryForm::BuildBottomBar(QVBoxLayout *outer)
{
    plBottom = newPanel(QStringLiteral("plBottom"), this);
    plBottom->setFixedHeight(40);
    auto *bottomLayout = new QHBoxLayout(plBottom);
    bottomLayout->setContentsMargins(8, 0, 8, 0);
    bottomLayout->addStretch(1);
    btApply = new QPushButton(plBottom);
    btApply->setObjectName(QStringLiteral("btApply"));
    btApply->setDefault(true);
    btCancel = new QPushButton(plBottom);
    btCancel->setObjectName(QStringLiteral("btCancel"));
    for (QPushButton *button : {btApply, btCancel}) {
        button->setFixedSize(100, 25);
        bottomLayout->addWidget(button);
    }
    outer->addWidget(plBottom);
    // Both buttons go through the form's methods, so a click and a call from the host take the
    // same path and meet the same checks.
    connect(btApply, &QPushButton::clicked, this, [this] { ApplyChanges(); });
    connect(btCancel, &QPushButton::clicked, this, [this] { btCancelClick(); });
}

// The editing actions and the buttons that trigger them.
void TChartsDataSourceQueryForm::BuildActions()
{
    // The action is a child of the form and the connection has the form as its context, so neither
    // outlives it. The given function is copied into the connection.
    const auto action = [this](const QString &name, const std::function<void()> &run) {
        auto *item = new QAction(this);
        item->setObjectName(name);
        connect(item, &QAction::triggered, this, [run] { run(); });
        return item;
    };
    // Find, find next and replace act only while the keyboard is in the editor or its search bar.
    // With the focus in the snippet panel's search edit, for example, they do nothing. The focus
    // widget is null when no widget of the program has the keyboard.
    const auto editorHasFocus = [this] {
        QWidget *focused = QApplication::focusWidget();
        return focused && (focused == FEEMemo || FEEMemo->isAncestorOf(focused) || plSearchBar->isAncestorOf(focused));
    };
    acUndo = action(QStringLiteral("acUndo"), [this] { FEEMemo->Undo(); });
    acRedo = action(QStringLiteral("acRedo"), [this] { FEEMemo->Redo(); });
    acCut = action(QStringLiteral("acCut"), [this] { FEEMemo->Cut(); });
    acCopy = action(QStringLiteral("acCopy"), [this] { FEEMemo->Copy(); });
    acCopyQuoted = action(QStringLiteral("acCopyQuoted"), [] {});
    acCopyQuoted->setVisible(false);
    acPaste = action(QStringLiteral("acPaste"), [this] { FEEMemo->Paste(); });
    acSelectAll = action(QStringLiteral("acSelectAll"), [this] { FEEMemo->SelectAll(); });
    acFind = action(QStringLiteral("acFind"), [this, editorHasFocus] {
        if (editorHasFocus())
            ShowSearchBar(false);
    });
    acFindNext = action(QStringLiteral("acFindNext"), [this, editorHasFocus] {
        if (editorHasFocus())
            FindNext();
    });
    acReplace = action(QStringLiteral("acReplace"), [this, editorHasFocus] {
        if (editorHasFocus())
            ShowSearchBar(true);
    });
    acQB = action(QStringLiteral("acQB"), [this] { acQBExecute(); });
    acImportQuery = action(QStringLiteral("acImportQuery"), [] {});
    // The button triggers the action instead of calling acQBExecute, so there is one way in;
    // UpdateQueryBuilderButton keeps the enabled state of both equal.
    connect(btQB, &QToolButton::clicked, acQB, &QAction::trigger);
    connect(btFindBuilder, &QToolButton::clicked, this, [this] { btFindBuilderClick(); });
    connect(btImportQuery, &QToolButton::clicked, acImportQuery, &QAction::trigger);
}

// The editor's context menu.
void TChartsDataSourceQueryForm::BuildContextMenu()
{
    PopupRightClick = new QMenu(this);
    PopupRightClick->setObjectName(QStringLiteral("PopupRightClick"));
    PopupRightClick->addAction(acUndo);
    PopupRightClick->addAction(acRedo);
    PopupRightClick->addSeparator();
    PopupRightClick->addAction(acCut);
    PopupRightClick->addAction(acCopy);
    PopupRightClick->addAction(acCopyQuoted);
    PopupRightClick->addAction(acPaste);
    PopupRightClick->addSeparator();
    PopupRightClick->addAction(acSelectAll);
    // The items' enabled states are set just before the menu appears, so nothing has to keep them
    // current while the user types.
    connect(PopupRightClick, &QMenu::aboutToShow, this, [this] { PopupRightClickPopup(); });
    // Menu and keys are attached to the inner widget that does the editing, not to FEEMemo around
    // it. PreviewedKey compares the watched object with this same widget.
    if (QWidget *window = FEEMemo->EditingWindow()) {
        window->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(window, &QWidget::customContextMenuRequested, this,
                [this, window](const QPoint &at) { PopupRightClick->popup(window->mapToGlobal(at)); });
        // Lets eventFilter see undo, redo, find and Escape before the editor handles them.
        window->installEventFilter(this);
    }
}

void TChartsDataSourceQueryForm::SetLocalization()
{
    btApply->setText(Localization::rsSaveQuery);
    btCancel->setText(Localization::rsCancel);
    btQB->setText(Localization::rsQueryBuilder);
    btFindBuilder->setText(Localization::rsFindBuilder);
    btImportQuery->setText(Localization::rsImportQuery);
    // The action copies the button's text, so the button has to be translated first.
    acQB->setText(btQB->text());
    acImportQuery->setText(btImportQuery->text());
    acUndo->setText(Localization::rsFilterUndo);
    acRedo->setText(Localization::rsFilterRedo);
    acCut->setText(Localization::rsFilterCut);
    acCopy->setText(Localization::rsAIChatCopy);
    acPaste->setText(Localization::rsFilterPaste);
    acSelectAll->setText(Localization::rsAIChatSelectAll);
    acFind->setText(Localization::rsFind);
    acFindNext->setText(Localization::rsFindNext);
}

void TChartsDataSourceQueryForm::ApplyTheme()
{
    TBaseForm::ApplyTheme();
    const bool dark = IsDarkThemeActive();
    if (dark)
        PaintWindowBackground(plBottom, QColor(64, 64, 64));
    for (QWidget *separator : {plSeparator1, plSeparator2})
        PaintWindowBackground(separator, dark ? QColor(80, 80, 80) : QColor(227, 227, 227));
    // The panel can already be gone when a host's pane that had taken it was destroyed, hence the
    // test.
    if (FSnippetManagerFrame)
        setSnippetSearchImages(FSnippetManagerFrame, dark);
}

// ---- Opening ------------------------------------------------------------------------------------------------

void TChartsDataSourceQueryForm::PrepareShow(void *FormServiceHandle, void *DataSourceHandle,
                                             void *JoinTreeQueryNodeHandle, void *HolderHandle,
                                             const QString &QueryName, const QString &SQL)
{
    // A null JoinTreeQueryNodeHandle means a new query: ApplyChanges then asks for a name and adds
    // a node under HolderHandle. With a handle set, that node is updated under QueryName without a
    // prompt.
    FFormServiceHandle = FormServiceHandle;
    FDataSourceHandle = DataSourceHandle;
    FJoinTreeQueryNodeHandle = JoinTreeQueryNodeHandle;
    FHolderHandle = HolderHandle;
    FQueryName = QueryName;
    FEdited = false;
    // The hook of an earlier PrepareShow may still be set. If it stayed, loading the text would
    // mark the form as edited and begin an edit in the core library. PrepareControls sets it again
    // after the load.
    FEEMemo->OnTextModified = nullptr;
    FEEMemo->SetText(SQL.toUtf8());
    // Otherwise the first undo could take the loaded text away again.
    FEEMemo->ClearUndo();

    // Has to follow SetText: it turns the change hook back on, and its UpdateBottomButtons call
    // reads the text's length to label the cancel button.
    PrepareControls();

    // The parameter list follows the workspace's object lists.
    if (!FObserving)
        FObserving =
            ObserveWorkspaceCharts(this, "OnChartsObjectListFetched", "ChartsObjectListFetched", FormServiceHandle);

    // Until the worker reports back the editor takes no input, and FLoading makes ApplyChanges
    // return at once even when the host calls it directly.
    DisableControls();
    FLoading = true;
    TChartsDataSourceQueryForm *form = this;
    // The ID and the handles are copied on the main thread, so the worker does not read members
    // that a later PrepareShow may change.
    const quint32 formID = FormID();
    void *holder = FHolderHandle;
    void *service = FFormServiceHandle;
    if (!ThreadCenter)
        return;
    // Reading the holder's names and the parameters may take time, so it is done off the main
    // thread; only the queued part at the end writes to the controls.
    ThreadCenter->StartThread([form, formID, holder, service] {
        const QString path = NodeHolderPath(holder);
        form->FillParametersInThread(service, formID);
        ThreadCenter->Queue([form, formID, path] {
            if (!IsFormAlive(formID))
                return;
            form->FLoading = false;
            form->EnableControls();
            // Uses FEdited and not false: the change hook is already on during the load, so a
            // SetQueryText call in the meantime counts as an edit and must keep the apply button
            // shown.
            form->UpdateBottomButtons(form->FEdited);
            const QString name = form->FQueryName.isEmpty() ? Localization::rsUntitled
                                                            : form->FQueryName;
            // The query's name ends the path, as in "S / D / H / Orders"; a new query shows the
            // untitled text in that place.
            form->laQueryPath->setText(path + QStringLiteral(" / ") + name);
            form->FEEMemo->SetLanguageWithConnType(form->FEEMemo->ConnType());
            form->FEEMemo->FetchIdentifiers_Async(form->FHolderHandle, formID);
            if (form->FEEMemo->isVisible())
                form->FEEMemo->setFocus();
        });
    });
}

void TChartsDataSourceQueryForm::PrepareControls()
{
    // The form's own place for the snippets stays hidden; a host gets the frame through
    // SnippetManagerFrame() and shows it in its own pane.
    plSnippet->hide();
    laQueryPath->clear();

    // Stays ccUnknown when no object can be made for the holder. Neither branch below applies
    // then, and the builder buttons keep the state they had.
    TCCConnType connType = ccUnknown;
    if (std::unique_ptr<TCMBase> holder{CreateCMObjectForHandle(FHolderHandle)})
        connType = holder->ConnType();
    FEEMemo->SetLanguageWithConnType(connType);
    PrepareSnippetPanel(connType);
    if (isSqlSystem(connType)) {
        btQB->show();
        UpdateQueryBuilderButton();
        btFindBuilder->hide();
        // PrepareShow can run several times on one form, so a property on the button records that
        // the hook was attached and keeps it from being attached twice.
        if (QueryNodeAskAIHooks().Attach && !btAskAI->property("AskAIAttached").toBool()) {
            btAskAI->setProperty("AskAIAttached", true);
            QueryNodeAskAIHooks().Attach(this, btAskAI, FEEMemo);
        }
    } else if (connType == ccMONGODB) {
        btQB->hide();
        btFindBuilder->show();
    }
    // Comes after the buttons are shown or hidden, because hidden ones get no room in the row.
    ArrangeTopButtons();

    // The length is kept here for PopupRightClickPopup, which enables cut and copy only when it is
    // above zero.
    FEEMemo->OnSelectionChanged = [this](qint64, qint64 length) { FEEMemoSelectionLength = length; };
    // Set only now: loading the text is no edit.
    FEEMemo->OnTextModified = [this](qint64, qint64) { EEMemoTextModified(); };
    UpdateBottomButtons(false);
}

void TChartsDataSourceQueryForm::ArrangeTopButtons()
{
    // Lays the visible buttons side by side from the left. With unscaled sizes, a text 70 pixels
    // wide gives 4 + 20 + 4 + 70 = 98, so the next visible button starts at x = 98; a button with
    // a menu arrow is 14 wider, which moves that to 112.
    int left = 0;
    for (QToolButton *button : {btQB, btFindBuilder, btImportQuery, btAskAI}) {
        // isHidden looks at the button's own flag. isVisible would be false for all of them while
        // the form itself is not shown yet, and nothing would be placed.
        if (button->isHidden())
            continue;
        const int arrow = button->popupMode() == QToolButton::MenuButtonPopup ? ScaleValue(14) : 0;
        const int width = ScaleValue(4 + 20 + 4) + button->fontMetrics().horizontalAdvance(button->text()) + arrow;
        button->setGeometry(left, 0, width, 24);
        left += width;
    }
}

// ---- Parameters ---------------------------------------------------------------------------------------------

void TChartsDataSourceQueryForm::RefreshParametersAsync()
{
    // Without a thread centre the parameter list simply stays as it was.
    if (!ThreadCenter)
        return;
    TChartsDataSourceQueryForm *form = this;
    const quint32 formID = FormID();
    void *service = FFormServiceHandle;
    ThreadCenter->StartThread([form, formID, service] { form->FillParametersInThread(service, formID); });
}

void TChartsDataSourceQueryForm::FillParametersInThread(void *service, quint32 formID)
{
    // Both steps touch the window only while it is alive.
    SetupTreeForParameterInThread(service, FParameterTree, formID, true, false,
                                  [this](bool empty) { ShowParameterEmptyPanel(empty); });
    SetupAutoCompleteForParameterInThread(service, FEEMemo, formID, true, false, true);
}

void TChartsDataSourceQueryForm::ShowParameterEmptyPanel(bool empty)
{
    ToggleParameterEmptyPanel(FParameterEmptyPanel, this, plParameters, FFormServiceHandle, FParameterTree, empty);
}

void TChartsDataSourceQueryForm::OnChartsObjectListFetched(QObject *, const QString &, void *, void *, void *)
{
    // Any thread: only the main thread touches the window.
    TChartsDataSourceQueryForm *form = this;
    // The ID is taken now and checked later on the main thread, as the form may be closed between
    // this notification and the queued call.
    const quint32 formID = FormID();
    if (!ThreadCenter)
        return;
    // Two hops: the notification first moves to the main thread, where the form can be checked,
    // and RefreshParametersAsync then starts a worker to read the list. The method is registered
    // by its name as a string in PrepareShow, so renaming it means changing that string too.
    ThreadCenter->Queue([form, formID] {
        if (IsFormAlive(formID))
            form->RefreshParametersAsync();
    });
}

// Null once the frame has been deleted, be it by FormDestroy or along with a host's pane, so
// callers have to test it.
QWidget *TChartsDataSourceQueryForm::SnippetManagerFrame() const { return FSnippetManagerFrame.data(); }

void TChartsDataSourceQueryForm::PrepareSnippetPanel(TCCConnType connType)
{
    // Runs on each PrepareShow, so the panel is told the current editor, project and connection
    // type every time, while the observer below is registered once.
    TSnippetManagerFrame *panel = FSnippetManagerFrame.data();
    if (!panel)
        return;
    panel->SetOwnerFormID(FormID());
    panel->SetSnippetMemo(FEEMemo);
    TCMProject *project = TSnippetManagerFrame::LocalProject();
    panel->SetProject(project);
    panel->PrepareShow();
    panel->SetConnType(connType);
    // The panel follows the project's snippets whenever the core library
    // reports them.
    if (NotificationCenter && project && !FObservingSnippets) {
        // Any project: the user may pick another project in the panel.
        NotificationCenter->addObserver(this, this, QStringLiteral("OnProjectObjectListCached"),
                                        QStringLiteral("ProjectObjectListCached"), nullptr, nullptr);
        // Set only after registering. A PrepareShow that finds no project leaves it false, and the
        // next one tries again.
        FObservingSnippets = true;
    }
}

void TChartsDataSourceQueryForm::OnProjectObjectListCached(QObject *, const QString &, void *subject,
                                                           void *ccUserInfo, void *)
{
    // ccUserInfo carries an object type as a number, not an address, so it must not be
    // dereferenced. Lists of other object types are ignored before anything is queued.
    if (TCMObjectType(reinterpret_cast<quintptr>(ccUserInfo)) != Snippet || !ThreadCenter)
        return;
    TChartsDataSourceQueryForm *form = this;
    const quint32 formID = FormID();
    ThreadCenter->Queue([form, formID, subject] {
        if (!IsFormAlive(formID) || !form->FSnippetManagerFrame)
            return;
        // The observer hears of any project, so the panel's project is read at this moment, on the
        // main thread, and its snippets are reloaded only if it is the one reported. subject
        // serves for this comparison alone.
        TCMProject *project = form->FSnippetManagerFrame->GetProject();
        if (project && project->FCCHandle == subject)
            form->FSnippetManagerFrame->ReloadSnippets();
    });
}

// ---- Editing ------------------------------------------------------------------------------------------------

QString TChartsDataSourceQueryForm::QueryText() const
{
    return GetEEMemoText(FEEMemo);
}

void TChartsDataSourceQueryForm::SetQueryText(const QString &text)
{
    // Unlike the load in PrepareShow, this runs with the change hook on, so text set here counts
    // as an edit and has to be applied or discarded.
    FEEMemo->SetText(text.toUtf8());
}

bool TChartsDataSourceQueryForm::IsEditingEmbeddedForm() const
{
    // The leading :: picks the free function; without it the name would resolve to this method,
    // which takes no argument.
    return ::IsEditingEmbeddedForm(FDataSourceHandle);
}

void TChartsDataSourceQueryForm::UpdateBottomButtons(bool edited)
{
    // A form with edits shows apply and discard. Without edits the other button reads
    // rsWelcomeBack when the query has a name or some text, and rsCancel for a new, empty one.
    // Only the label differs: a click runs btCancelClick in each case.
    btApply->setVisible(edited);
    if (edited)
        btCancel->setText(Localization::rsDEDiscard);
    else if (!FQueryName.isEmpty() || FEEMemo->GetTextLength() > 0)
        btCancel->setText(Localization::rsWelcomeBack);
    else
        btCancel->setText(Localization::rsCancel);
}

void TChartsDataSourceQueryForm::EEMemoTextModified()
{
    // This runs on each text change, but the core library is told only when it has no edit open.
    // After a failed save has ended the edit, the next change therefore begins a new one.
    const bool editing = IsEditingEmbeddedForm();
    FEdited = true;
    UpdateBottomButtons(true);
    if (!editing)
        BeginEmbeddedFormEdit(FFormServiceHandle, FDataSourceHandle);
}

void TChartsDataSourceQueryForm::EndEditEmbeddedForm(bool ACloseForm)
{
    // The flag tells whether the editor is leaving: a cancelled name prompt passes false, as the
    // form stays open, and DiscardChanges passes true.
    EndEmbeddedFormEdit(FFormServiceHandle, FDataSourceHandle, ACloseForm);
}

void TChartsDataSourceQueryForm::DisableControls()
{
    for (QWidget *control : std::initializer_list<QWidget *>{btApply, btCancel, btImportQuery, FEEMemo, plSearchBar})
        control->setEnabled(false);
}

void TChartsDataSourceQueryForm::EnableControls()
{
    for (QWidget *control : std::initializer_list<QWidget *>{btApply, btCancel, btImportQuery, FEEMemo, plSearchBar})
        control->setEnabled(true);
}

// ---- Saving and leaving -------------------------------------------------------------------------------------

void TChartsDataSourceQueryForm::ApplyChanges()
{
    // A second click during a save and a call before the load has finished are both dropped
    // without a message.
    if (FSaving || FLoading || !CoreFacade || !ThreadCenter)
        return;
    const QString sql = QueryText();
    QString name = FQueryName;
    // For a query without a name the core library supplies one that is free in the join tree,
    // which the prompt then offers as its starting text.
    if (name.isEmpty())
        name = CoreFacade->chartsWorkspaceFormObtainAvailableJoinTreeNodeDisplayName(
            FFormServiceHandle, FDataSourceHandle, ChartsDataSourceJoinTreeNodeTypeQuery);
    if (!FJoinTreeQueryNodeHandle) {
        // A taken name asks again, with what was typed.
        for (;;) {
            if (InputTextForSave(Localization::rsQueryName,
                                 Localization::rsEnterQueryName, name) != mrOk) {
                // Cancelling the prompt saves nothing and leaves the form open. FEdited stays
                // true, so leaving later still brings up the question about unsaved text.
                EndEditEmbeddedForm(false);
                return;
            }
            // Leaves the loop only with a free name. If "Orders" is taken, the prompt comes back
            // with "Orders" in it for the user to change.
            if (CoreFacade->chartsWorkspaceFormIsJoinTreeNodeNameAvailable(FFormServiceHandle, FDataSourceHandle,
                                                                            name))
                break;
        }
    }

    TChartsDataSourceQueryForm *form = this;
    const quint32 formID = FormID();
    void *service = FFormServiceHandle;
    void *dataSource = FDataSourceHandle;
    void *node = FJoinTreeQueryNodeHandle;
    void *holder = FHolderHandle;
    // Disabling the button that has the keyboard hands it elsewhere (or to
    // nothing); a refused save gives it back to the editor the user typed in.
    const bool hadKeyboard = isAncestorOf(QApplication::focusWidget());
    // From here to the end of the save the text cannot be changed by typing, so what was read into
    // sql is still what the editor shows when the result arrives.
    DisableControls();
    // Remembers where the focus went by itself, so that a later focus somewhere else can be
    // recognised as the user's own choice. Guarded, as that widget may be gone when the save ends.
    const QPointer<QWidget> movedTo = QApplication::focusWidget();
    FSaving = true;
    ThreadCenter->StartThread([form, formID, service, dataSource, node, holder, name, sql, hadKeyboard, movedTo] {
        // A null node means the query is new and is added under the holder; otherwise the existing
        // node gets the name and the text.
        const bool success =
            node ? CoreFacade->chartsWorkspaceFormUpdateJoinTreeQueryNode(service, dataSource, node, name, sql)
                 : CoreFacade->chartsWorkspaceFormAddJoinTreeQueryNode(service, dataSource, holder, name, sql);
        // The edit is ended whether or not the save worked, with the result as the last argument.
        // After a failure FEdited alone still tells that there is unsaved text.
        CoreFacade->chartsWorkspaceFormDataSourceEmbeddedFormEndEdit(service, dataSource, success);
        ThreadCenter->Synchronize([form, formID, success, hadKeyboard, movedTo] {
            if (!IsFormAlive(formID))
                return;
            form->FSaving = false;
            form->EnableControls();
            if (!success) {
                // The core library has told why; the text stays for another try.
                const QWidget *focus = QApplication::focusWidget();
                // The editor takes the keyboard back only if the form had it before and nobody has
                // chosen another place since: no focus at all, focus still where disabling the
                // button sent it, or focus on a disabled control.
                if (hadKeyboard && (!focus || focus == movedTo || !focus->isEnabled()))
                    form->FEEMemo->setFocus(Qt::OtherFocusReason);
                return;
            }
            // Cleared before the event, so that a host asking about unsaved changes finds none.
            // The handler may let go of the form, so the event stays the last thing done with it.
            form->FEdited = false;
            if (form->OnCloseEvent)
                form->OnCloseEvent(form);
        });
    });
}

void TChartsDataSourceQueryForm::DiscardChanges()
{
    // Asks nothing: the question is up to the caller, here btCancelClick. The edit is ended and
    // FEdited cleared before the event, so the host sees an editor with nothing left to save.
    EndEditEmbeddedForm(true);
    FEdited = false;
    if (OnCloseEvent)
        OnCloseEvent(this);
}

void TChartsDataSourceQueryForm::btCancelClick()
{
    // The editor's own record counts too: the core's flag is cleared when a
    // save fails or the name prompt is cancelled, with the text still unsaved.
    if (IsEditingEmbeddedForm() || FEdited) {
        // Declining leaves text, flags and the open edit untouched. With no changes the question
        // is skipped and the form closes straight through DiscardChanges.
        if (!ConfirmDiscardChanges())
            return;
    }
    DiscardChanges();
}

// ---- Builders -----------------------------------------------------------------------------------------------

void TChartsDataSourceQueryForm::UpdateQueryBuilderButton()
{
    const TQueryNodeBuilderHooks &hooks = QueryNodeBuilderHooks();
    // An empty reason means the builder can be used. The hook's own reason wins; the general text
    // is used only when it gives none and no builder window is set. The same string enables the
    // button and fills its tooltip, so both always agree.
    QString reason = hooks.QueryBuilderUnavailableReason ? hooks.QueryBuilderUnavailableReason() : QString();
    if (reason.isEmpty() && !hooks.ShowQueryBuilder)
        reason = Localization::rsTheQueryBuilderWindowIsNotAvailableInThisVer;
    btQB->setEnabled(reason.isEmpty());
    acQB->setEnabled(reason.isEmpty());
    btQB->setToolTip(reason);
}

void TChartsDataSourceQueryForm::acQBExecute()
{
    if (!acQB->isEnabled())
        return;
    if (const auto &show = QueryNodeBuilderHooks().ShowQueryBuilder)
        show(FEEMemo, FHolderHandle);
}

QString TChartsDataSourceQueryForm::ObtainScriptForBuilder()
{
    // With "db.a.find()" selected among several statements only that one goes to the builder; with
    // no selection the whole text does. LoadFindBuilderScript puts the result back by the same
    // rule.
    const QByteArray selected = FEEMemo->GetSelectedText(0);
    return selected.isEmpty() ? QueryText() : QString::fromUtf8(selected);
}

void TChartsDataSourceQueryForm::LoadFindBuilderScript(const QString &script)
{
    // The selection is read anew when the script comes back, so what is replaced is whatever is
    // selected at that moment, not what was selected when the builder opened.
    if (const TEEMemo::TSelectionRange selection = FEEMemo->GetSelectionRange(0); selection.Length() > 0)
        FEEMemo->ReplaceText(selection.From, selection.Length(), script.toUtf8());
    else
        FEEMemo->SetText(script.toUtf8());
}

void TChartsDataSourceQueryForm::btFindBuilderClick()
{
    const auto &show = QueryNodeBuilderHooks().ShowFindBuilder;
    if (!show)
        return;
    show(FHolderHandle, ObtainScriptForBuilder(), [this](const QString &script) { LoadFindBuilderScript(script); });
}

// ---- Context menu, find and keys ----------------------------------------------------------------------------

void TChartsDataSourceQueryForm::PopupRightClickPopup()
{
    acUndo->setEnabled(FEEMemo->CanUndo());
    acRedo->setEnabled(FEEMemo->CanRedo());
    acCut->setEnabled(FEEMemoSelectionLength > 0);
    acCopy->setEnabled(FEEMemoSelectionLength > 0);
    // Qt may return no data for the clipboard, hence the null test. A clipboard that holds only a
    // picture leaves paste disabled.
    const QMimeData *clipboard = QApplication::clipboard()->mimeData();
    acPaste->setEnabled(clipboard && clipboard->hasText());
}

void TChartsDataSourceQueryForm::ShowSearchBar(bool replace)
{
    // The bar's boxes take the form's keys too (F3 in the find box); the box
    // may have been replaced since the last time.
    for (QWidget *box : std::initializer_list<QWidget *>{FSearchBarFrame->cbFind, FSearchBarFrame->cbFind->lineEdit(),
                                                         FSearchBarFrame->edReplace})
        if (box)
            box->installEventFilter(this);
    if (replace)
        FSearchBar2Handler->ShowReplace();
    else
        FSearchBar2Handler->ShowFind();
}

void TChartsDataSourceQueryForm::FindNext()
{
    // With nothing to look for, the key opens the find bar so that a text can be entered.
    if (FSearchBar2Handler->FindText().isEmpty())
        FSearchBar2Handler->ShowFind();
    else
        FSearchBar2Handler->SearchNext();
}

// The keys the form previews before its controls, and what each runs; the
// window's own shortcuts on the same keys stay out while they act here.
TChartsDataSourceQueryForm::TPreviewedKey TChartsDataSourceQueryForm::PreviewedKey(QObject *watched,
                                                                                  const QKeyEvent *key) const
{
    const Qt::KeyboardModifiers modifiers = key->modifiers();
    const bool ctrl = modifiers & Qt::ControlModifier;
    // Alt is told apart because AltGr arrives as Ctrl+Alt on Windows: a character typed that way
    // must not open the find bar.
    const bool alt = modifiers & Qt::AltModifier;
    // Undo, redo and Escape are taken only from the editing widget, so a search box keeps its own
    // handling of them. Find and find next are taken from any watched widget.
    const bool inEditor = watched == FEEMemo->EditingWindow();
    if (ctrl && !alt && key->key() == Qt::Key_F)
        return pkFind;
    // F3 counts with or without other modifiers, except for Ctrl held without Alt: Ctrl+F3 is left
    // alone.
    if (key->key() == Qt::Key_F3 && !(ctrl && !alt))
        return pkFindNext;
    if (ctrl && inEditor && (key->key() == Qt::Key_Z || key->key() == Qt::Key_Y))
        return key->key() == Qt::Key_Z ? pkUndo : pkRedo;
    // Escape is the cancel button's while the editor has no completion
    // list open to close.
    if (key->key() == Qt::Key_Escape && modifiers == Qt::NoModifier && inEditor &&
        !(FEEMemo->AutoCompleteBox() && FEEMemo->AutoCompleteBox()->isVisible()) && btCancel->isEnabled())
        return pkCancel;
    return pkNone;
}

// Serves three kinds of watched objects: the side strip for its children, the editing widget, and
// the search bar's boxes for keys. A key arrives twice, first as a ShortcutOverride and then as a
// KeyPress, and PreviewedKey decides both, so the two steps cannot disagree.
bool TChartsDataSourceQueryForm::eventFilter(QObject *watched, QEvent *event)
{
    // Only the child's address is compared. While a child is being added or removed it may be only
    // partly constructed, so it must not be used as a widget here.
    if (watched == plSide && (event->type() == QEvent::ChildAdded || event->type() == QEvent::ChildRemoved) &&
        static_cast<QChildEvent *>(event)->child() == plParameters) {
        const bool holds = event->type() == QEvent::ChildAdded;
        plSide->setVisible(holds);
        // The separator goes with the strip, or a lone line would remain at the editor's edge.
        plSeparator2->setVisible(holds);
    }
    if (event->type() == QEvent::ShortcutOverride && PreviewedKey(watched, static_cast<QKeyEvent *>(event)) != pkNone) {
        // Accepting the override makes Qt send the key on as a normal KeyPress instead of running
        // a shortcut of the window; the action itself is run below.
        event->accept();
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        switch (PreviewedKey(watched, static_cast<QKeyEvent *>(event))) {
        case pkNone: break;
        // The key is used up even when the action then finds the focus elsewhere and does nothing.
        case pkFind: acFind->trigger(); return true;
        case pkFindNext: acFindNext->trigger(); return true;
        // Returning true keeps the key from the editor, which could otherwise undo a second step
        // for one press.
        case pkUndo: FEEMemo->Undo(); return true;
        case pkRedo: FEEMemo->Redo(); return true;
        // Goes through the button, so Escape brings up the same question about unsaved changes as
        // a click does.
        case pkCancel: btCancel->click(); return true;
        }
    }
    return TBaseForm::eventFilter(watched, event);
}
