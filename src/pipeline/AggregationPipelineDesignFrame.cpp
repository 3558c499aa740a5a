/*
 * Builds and drives the design pane of an aggregation pipeline: a diagram on top and below it a
 * guide or a page for the source, a stage, the output or the options. PrepareShow binds it to a
 * form service, whose notifications reach the On handlers; these pass a step to Queue, and there
 * the widgets and FStates change. StartPreview runs the service's preview through ThreadCenter,
 * and FIsProcessing keeps a second run out meanwhile. FCurrentSelectedStage, a stage index or a
 * negative code, decides which page and which results are shown.
 */
#include "AggregationPipelineDesignFrame.h"
#include "AggregationPipelineObjects.h"

#include "AggregationPipelineStageDiagram.h"
#include "BaseForm.h"
#include "CCDataset.h"
#include "CCZelmora.h"
#include "CMProject.h"
#include "CONotificationCenter.h"
#include "ControlFrame.h"
#include "DarkTheme.h"
#include "DataEditFrame.h"
#include "EditorMemoRoutines.h"
#include "EEAutoCompleteMemo.h"
#include "EEMemo.h"
#include "Localization.h"
#include "MessageDialogs.h"
#include "MongoCollectionNames.h"
#include "ScaledFont.h"
#include "SnippetManagerFrame.h"
#include "ZelmoraOptions.h"
#include "ImageLoadFunctions.h"
#include "ZelmoraRoutines_Images.h"
#include "ZelmoraRoutines_ConnectionTree.h"
#include "ZelmoraThreadCenter.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <cstring>

using namespace libkorInterface;

namespace {

// The negative values of FCurrentSelectedStage are no stage indices, so a test such as s >= 0 is
// enough to recognise a stage. With SelectionNone ShowPanes hides the lower pane, with
// SelectionInitial it shows the guide.
constexpr qint32 SelectionNone = -65536;
constexpr qint32 SelectionInitial = -100;
// These three codes are shared with the service: they arrive in its selection notification, and
// RunAll hands OutputNode back to it both as the node to select and as the end of the run.
constexpr qint32 SourceNode = -1;
constexpr qint32 OutputNode = -2;
constexpr qint32 OptionsNode = -3;
// Counted in UTF-16 units by shownMessage, after the line breaks have been made uniform.
constexpr int MessageLimit = 4096;

// The notifications the frame follows, each handled by "On" + its name.
constexpr const char *Notifications[] = {
    "CMAggregationPipelineFormStageInserted",         "CMAggregationPipelineFormPreviewStarted",
    "CMAggregationPipelineFormPreviewCompleted",      "CMAggregationPipelineFormStageControlUpdated",
    "CMAggregationPipelineFormStagePreviewClicked",   "CMAggregationPipelineFormStageSelectionChanged",
    "CMAggregationPipelineFormPreviewStageCompleted", "CMAggregationPipelineFormStageMQLUpdated",
    "CMAggregationPipelineFormDeleteKeyPressed",      "CMAggregationPipelineFormStageOrderChanged",
    "CMAggregationPipelineFormModified",
};

// The stage operators offered; the service takes any "$" name.
const QStringList &StageOperators()
{
    static const QStringList ops{
        QStringLiteral("$addFields"), QStringLiteral("$count"),   QStringLiteral("$group"),
        QStringLiteral("$limit"),     QStringLiteral("$lookup"),  QStringLiteral("$match"),
        QStringLiteral("$project"),   QStringLiteral("$sample"),  QStringLiteral("$set"),
        QStringLiteral("$skip"),      QStringLiteral("$sort"),    QStringLiteral("$unset"),
        QStringLiteral("$unwind"),
    };
    return ops;
}

// Some notifications carry a number in the pointer itself and no address, so info must not be
// dereferenced there. Cutting it to 32 bits keeps the sign: a pointer holding -2 comes back as
// OutputNode.
qint32 numberOf(void *info) { return qint32(reinterpret_cast<std::intptr_t>(info)); }

// CR LF pairs are replaced first, otherwise the second step would make two line breaks of each
// pair. The cut comes last, so that the limit applies to the text as it is shown.
QString shownMessage(const QString &message)
{
    QString text = message;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text.left(MessageLimit);
}

QLabel *sectionLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

// A click flips the check mark by itself, but the mark is not the state: the click handler changes
// FPanes, and ApplyPaneStates then sets the mark again from there.
QToolButton *toggleButton(const QString &text, const QString &hint, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setText(text);
    button->setToolTip(hint);
    button->setCheckable(true);
    button->setChecked(true);
    button->setAutoRaise(true);
    return button;
}

} // namespace

// The order of the calls matters. BuildSplitters makes the parent of the diagram and of FStack,
// FStack must exist before its two pages, and ConnectPaneButtons needs the buttons of the header
// and of the stage page as well as FStageSplitter.
TAggregationPipelineDesignFrame::TAggregationPipelineDesignFrame(QWidget *owner, quint32 parentFormID)
    : QWidget(owner), FParentFormID(parentFormID)
{
    // Both questions are asked through function members, and the callers cope with empty ones:
    // without AskApplyPreviewOptions changed options count as cancelled, and without
    // AskDeleteStage no stage is deleted.
    AskApplyPreviewOptions = [] {
        return AskYesNoCancel(Localization::rsAPApplyPreviewOptions, Localization::rsAPApply,
                              Localization::rsAPDiscard);
    };
    AskDeleteStage = [](const QString &message) { return ConfirmDelete(message); };

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    BuildSplitters(layout);
    BuildDiagram();
    FStack = new QStackedWidget(FMainSplitter);
    BuildTutorialPage();
    BuildBottomPane();
    // Index 1 is FStack, because the diagram's scroll area was added to the splitter before it.
    // Extra height therefore goes to the lower pane.
    FMainSplitter->setStretchFactor(1, 1);
    FMainSplitter->setSizes({200, 400});
    ConnectPaneButtons();
    ShowPanes();
}

// The snippet splitter holds the main splitter and the snippet manager's pane, hidden at first.
void TAggregationPipelineDesignFrame::BuildSplitters(QVBoxLayout *layout)
{
    SplitterSnippet = new QSplitter(Qt::Horizontal, this);
    SplitterSnippet->setObjectName(QStringLiteral("SplitterSnippet"));
    SplitterSnippet->setChildrenCollapsible(false);
    layout->addWidget(SplitterSnippet);
    FMainSplitter = new QSplitter(Qt::Vertical, SplitterSnippet);
    FMainSplitter->setObjectName(QStringLiteral("SplitterMain"));
    plSnippet = new QWidget(SplitterSnippet);
    plSnippet->setObjectName(QStringLiteral("PanelSnippet"));
    auto *snippetLayout = new QVBoxLayout(plSnippet);
    snippetLayout->setContentsMargins(0, 0, 0, 0);
    FSnippetManagerFrame = new TSnippetManagerFrame(plSnippet);
    snippetLayout->addWidget(FSnippetManagerFrame);
    // Index 0 is the main splitter: extra window width goes to it and not to the snippet pane.
    SplitterSnippet->setStretchFactor(0, 1);
    SplitterSnippet->setSizes({800, 240});
    plSnippet->hide();
}

void TAggregationPipelineDesignFrame::BuildDiagram()
{
    // The diagram keeps its size and scrolls where its pane is smaller:
    // the Output and Options nodes stay within reach of a narrow window.
    auto *diagramScroll = new QScrollArea(FMainSplitter);
    diagramScroll->setObjectName(QStringLiteral("sbDiagram"));
    diagramScroll->setFrameShape(QFrame::NoFrame);
    // The scroll area now fits the diagram to its pane, but not below the diagram's minimum size.
    // The updateGeometry calls after a stage is added or removed make it look at that size again.
    diagramScroll->setWidgetResizable(true);
    FDiagram = new TAggregationPipelineStageDiagram(diagramScroll);
    FDiagram->setObjectName(QStringLiteral("plDiagramPanel"));
    diagramScroll->setWidget(FDiagram);
    FDiagram->OnVFCursorToCursor = &TAggregationPipelineDesignFrame::DiagramCursor;
    // The menu's exec blocks until the menu closes and returns null when nothing was chosen, which
    // differs from remove. Delete is greyed out for the only stage, and DeleteStage checks the
    // index again, so a negative node code passed here has no effect.
    FDiagram->OnRightClickMenu = [this](qint32 stage, const QPoint &at) {
        QMenu menu(this);
        QAction *remove = menu.addAction(Localization::rsAPDelete);
        remove->setEnabled(FStates.Count() != 1);
        if (menu.exec(at) == remove)
            DeleteStage(stage);
    };
}

// The guide shown before there is a stage to edit.
void TAggregationPipelineDesignFrame::BuildTutorialPage()
{
    plTutorial = new QWidget(FStack);
    plTutorial->setObjectName(QStringLiteral("plTutorial"));
    {
        auto *guide = new QVBoxLayout(plTutorial);
        guide->addStretch();
        auto *title = new QLabel(Localization::rsAPGuidelineTitle, plTutorial);
        QFont big = title->font();
        big.setPointSize(14);
        title->setFont(big);
        title->setAlignment(Qt::AlignCenter);
        guide->addWidget(title);
        const QString steps[] = {Localization::rsAPStep1, Localization::rsAPStep2, Localization::rsAPStep3};
        for (int i = 0; i < 3; ++i) {
            auto *step = new QLabel(QStringLiteral("%1.  %2").arg(i + 1).arg(steps[i]), plTutorial);
            step->setAlignment(Qt::AlignCenter);
            guide->addWidget(step);
        }
        guide->addStretch();
    }
    FStack->addWidget(plTutorial);
}

// The editing pane: its header, then one page per kind of node (source, stage, output, options).
void TAggregationPipelineDesignFrame::BuildBottomPane()
{
    plBottom = new QWidget(FStack);
    plBottom->setObjectName(QStringLiteral("plBottom"));
    auto *bottom = new QVBoxLayout(plBottom);
    bottom->setContentsMargins(0, 0, 0, 0);
    bottom->setSpacing(0);
    // BuildBottomHeader comes first because the layout stacks the widgets in the order of the
    // calls, and the header belongs above the pages.
    BuildBottomHeader(bottom);
    BuildBottomPages(bottom);
    FStack->addWidget(plBottom);
}

// The header: the node's name, Preview, and the switches of the three panes.
void TAggregationPipelineDesignFrame::BuildBottomHeader(QVBoxLayout *bottom)
{
    auto *header = new QWidget(plBottom);
    header->setObjectName(QStringLiteral("plExpandPanel"));
    header->setFixedHeight(38);
    auto *headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(16, 4, 8, 4);
    laStageValue = sectionLabel(Localization::rsAPSource, header);
    btPreview = new QToolButton(header);
    btPreview->setText(Localization::rsAPPreview);
    // The left and bottom switches serve only a stage. The right one also serves the source page,
    // where ShowPanes gives it another tooltip and the click acts on the sample preview.
    btLeftPanel = toggleButton(QStringLiteral("◧"), Localization::rsAPHideInput, header);
    btBottomPanel = toggleButton(QStringLiteral("▣"), Localization::rsAPHideEditor, header);
    btRightPanel = toggleButton(QStringLiteral("◨"), Localization::rsAPHideSample, header);
    headerLayout->addWidget(laStageValue);
    headerLayout->addStretch();
    headerLayout->addWidget(btPreview);
    headerLayout->addSpacing(8);
    headerLayout->addWidget(btLeftPanel);
    headerLayout->addWidget(btBottomPanel);
    headerLayout->addWidget(btRightPanel);
    bottom->addWidget(header);
}

void TAggregationPipelineDesignFrame::BuildBottomPages(QVBoxLayout *bottom)
{
    // ShowPanes selects a page by its widget and not by its index, so the pages can be added in
    // another order without changes elsewhere.
    FBottomStack = new QStackedWidget(plBottom);
    bottom->addWidget(FBottomStack, 1);
    plSourceMainPanel = new QWidget(FBottomStack);
    BuildSourcePage(plSourceMainPanel);
    FBottomStack->addWidget(plSourceMainPanel);
    plStagesPanel = new QWidget(FBottomStack);
    BuildStagePage(plStagesPanel);
    FBottomStack->addWidget(plStagesPanel);
    plOutputMainPanel = new QWidget(FBottomStack);
    {
        auto *outputLayout = new QVBoxLayout(plOutputMainPanel);
        outputLayout->setContentsMargins(0, 0, 0, 0);
        // No focus button is asked for, because this pane is alone on its page and has no
        // neighbours to be maximised over.
        outputLayout->addWidget(MakePreviewPane(Localization::rsAPOutputPreview, FPipelineOutput, nullptr));
    }
    FBottomStack->addWidget(plOutputMainPanel);
    plOptionMainPanel = new QWidget(FBottomStack);
    plOptionMainPanel->setObjectName(QStringLiteral("plOptionMainPanel"));
    {
        auto *optionLayout = new QVBoxLayout(plOptionMainPanel);
        optionLayout->setContentsMargins(0, 0, 0, 0);
        // Stays empty until the options are first selected: CreateOptionPanel then puts the
        // control frame into this panel's layout, so the layout has to exist by that time.
        plOptionPanel = new QWidget(plOptionMainPanel);
        plOptionPanel->setObjectName(QStringLiteral("plOptionPanel"));
        auto *panelLayout = new QVBoxLayout(plOptionPanel);
        panelLayout->setContentsMargins(0, 0, 0, 0);
        optionLayout->addWidget(plOptionPanel);
    }
    FBottomStack->addWidget(plOptionMainPanel);
}

void TAggregationPipelineDesignFrame::ConnectPaneButtons()
{
    // PreviewIndex is enough here, as the button acts on the node that is selected already.
    // PreviewNode, which also asks for a selection, is for clicks in the diagram.
    connect(btPreview, &QToolButton::clicked, this, [this] { PreviewIndex(FCurrentSelectedStage); });
    // The source page has one pane that can be switched, so there every button stands for
    // epSourceRight. The selection is read at the time of the click, not when the connection is
    // made.
    const auto toggle = [this](TExpandPanel stagePane) {
        const TExpandPanel pane = FCurrentSelectedStage == SourceNode ? epSourceRight : stagePane;
        FPanes.Toggle(pane);
        ApplyPaneStates();
    };
    connect(btLeftPanel, &QToolButton::clicked, this, [toggle] { toggle(epStageLeft); });
    connect(btBottomPanel, &QToolButton::clicked, this, [toggle] { toggle(epStageBottom); });
    connect(btRightPanel, &QToolButton::clicked, this, [toggle] { toggle(epStageRight); });
    // The focus handlers change only FPanes. Icon, tooltip, visibility and widths of the panes all
    // follow in ApplyPaneStates, which keeps the three buttons in step with each other.
    connect(btStageInputFocusMode, &QToolButton::clicked, this, [this] {
        FPanes.FocusMode(epStageLeft);
        ApplyPaneStates();
    });
    connect(btStageBottomFocusMode, &QToolButton::clicked, this, [this] {
        FPanes.FocusMode(epStageBottom);
        ApplyPaneStates();
    });
    connect(btStageOutputFocusMode, &QToolButton::clicked, this, [this] {
        FPanes.FocusMode(epStageRight);
        ApplyPaneStates();
    });
    // QSplitter emits this when a handle is moved and not for setSizes, so the widths that
    // ApplyPaneStates sets do not come back here as if the user had chosen them. The sizes stand
    // in the order input, editor, output.
    connect(FStageSplitter, &QSplitter::splitterMoved, this, [this] {
        const QList<int> sizes = FStageSplitter->sizes();
        FPanes.SplitterMoved(sizes.value(0), sizes.value(1), sizes.value(2));
    });
}

// The observers go first, so that no notification is delivered to a frame that is being destroyed;
// steps queued earlier drop out through their QPointer. The script memo was made with a plain new
// and is deleted here by hand, while the panel it was set up in still exists: child widgets go
// later, with the QWidget base.
TAggregationPipelineDesignFrame::~TAggregationPipelineDesignFrame()
{
    if (NotificationCenter)
        NotificationCenter->removeAllObserver(this);
    delete FScriptEditorMemo;
}

// Makes one preview pane and fills side with pointers to its parts, which ShowSide then switches
// between. The grid's callbacks keep the address of side, so it must live as long as the grid; a
// member of this frame does, a local variable would not. With a null focusButton the pane gets no
// maximise button.
QWidget *TAggregationPipelineDesignFrame::MakePreviewPane(const QString &title, TSide &side,
                                                         QToolButton **focusButton)
{
    auto *pane = new QWidget(this);
    auto *layout = new QVBoxLayout(pane);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *top = new QWidget(pane);
    auto *topLayout = new QHBoxLayout(top);
    topLayout->setContentsMargins(8, 4, 4, 4);
    topLayout->addWidget(sectionLabel(title, top));
    topLayout->addStretch();
    side.OutdatedPicture = new QLabel(top);
    side.OutdatedPicture->setFixedSize(16, 16);
    TImageLoadFunctions::LoadImageFromImageList(il16x16, this, side.OutdatedPicture, 229, true);
    side.OutdatedPicture->hide();
    topLayout->addWidget(side.OutdatedPicture);
    side.Outdated = new QLabel(Localization::rsAPPreviewOutdated, top);
    side.Outdated->setStyleSheet(QStringLiteral("color: #C07010;"));
    side.Outdated->hide();
    side.Record = new QLabel(top);
    side.Record->hide();
    topLayout->addWidget(side.Outdated);
    topLayout->addWidget(side.Record);
    if (focusButton) {
        *focusButton = new QToolButton(top);
        (*focusButton)->setIcon(style()->standardIcon(QStyle::SP_TitleBarMaxButton));
        (*focusButton)->setToolTip(Localization::rsAPMaximizePane);
        (*focusButton)->setAutoRaise(true);
        topLayout->addWidget(*focusButton);
    }
    layout->addWidget(top);
    auto *body = new QWidget(pane);
    auto *bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    side.NoPreview = new QLabel(Localization::rsAPNoPreview, body);
    side.NoPreview->setAlignment(Qt::AlignCenter);
    side.NoPreview->setStyleSheet(QStringLiteral("color: #ACACAC; font-size: 10pt;"));
    side.Memo = new QPlainTextEdit(body);
    side.Memo->setReadOnly(true);
    side.Memo->setFrameShape(QFrame::NoFrame);
    side.Memo->hide();
    side.Grid = new TDataEditFrame(body, body);
    side.Grid->ParentFormID = FParentFormID;
    // The rows are results: the navigator's edit buttons have nothing to do
    // here. The strip keeps the record buttons and the grid, tree and JSON
    // views of the documents.
    side.Grid->TovelDBNavigator1->hide();
    side.Grid->CreateRecordControls = true;
    side.Grid->CreateViewControls = true;
    side.Grid->DrawPageRecordViewControls();
    BuildGridMenus(side.Grid);
    side.Grid->hide();
    side.Grid->UpdateStatusBar = [this, sidePtr = &side] { RefreshRecordLabel(*sidePtr); };
    // The grid reports each move of its current row (click, key) here: the
    // record label follows the current document.
    side.Grid->NGrid->UpdateStatusBar = [this, sidePtr = &side](const QString &) { RefreshRecordLabel(*sidePtr); };
    // All three widgets have the same stretch, and hidden ones take no room in a layout, so
    // whichever one ShowSide leaves visible fills the whole body.
    bodyLayout->addWidget(side.NoPreview, 1);
    bodyLayout->addWidget(side.Memo, 1);
    bodyLayout->addWidget(side.Grid, 1);
    layout->addWidget(body, 1);
    return pane;
}

void TAggregationPipelineDesignFrame::BuildSourcePage(QWidget *page)
{
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    FSourceSplitter = new QSplitter(Qt::Horizontal, page);
    FSourceSplitter->setObjectName(QStringLiteral("spSourcePreview"));
    layout->addWidget(FSourceSplitter);
    auto *options = new QWidget(FSourceSplitter);
    options->setObjectName(QStringLiteral("plSourceOptionPanel"));
    auto *grid = new QGridLayout(options);
    grid->setContentsMargins(16, 16, 16, 16);
    grid->addWidget(new QLabel(Localization::rsAPSourceCollection + QLatin1Char(':'), options), 0, 0);
    cbSourceColl = new QComboBox(options);
    cbSourceColl->setObjectName(QStringLiteral("cbSourceColl"));
    // ObjectToControl needs an editable box to show a collection that is not in the list. The
    // price is that each typed character counts as a new collection name in CollectionChanged.
    cbSourceColl->setEditable(true);
    cbSourceColl->setMinimumWidth(200);
    grid->addWidget(cbSourceColl, 0, 1, 1, 3);
    grid->addWidget(new QLabel(Localization::rsAPPreviewSampleOptions + QLatin1Char(':'), options), 1, 0);
    cbSampleMode = new QComboBox(options);
    cbSampleMode->setObjectName(QStringLiteral("cbSampleMode"));
    // The item data is the mode number written to the pipeline, and it equals the item's position.
    // Keep the two equal: ObjectToControl selects the item by using the mode as an index, and
    // index 0 is what disables the size field.
    cbSampleMode->addItem(Localization::rsAPSampleAll, 0);
    cbSampleMode->addItem(Localization::rsAPSampleFirst, 1);
    cbSampleMode->addItem(Localization::rsAPSampleRandom, 2);
    edSampleSize = new QLineEdit(options);
    edSampleSize->setObjectName(QStringLiteral("edSampleSize"));
    grid->addWidget(cbSampleMode, 1, 1);
    grid->addWidget(edSampleSize, 1, 2);
    grid->addWidget(new QLabel(Localization::rsAPDocuments, options), 1, 3);
    auto *note = new QLabel(Localization::rsAPSampleNote, options);
    note->setWordWrap(true);
    grid->addWidget(note, 2, 0, 1, 4);
    grid->setRowStretch(3, 1);
    // MakePreviewPane gives the pane this frame as its parent, so it is moved into the splitter
    // afterwards, to the right of the options.
    plSourcePreviewMainPanel = MakePreviewPane(Localization::rsAPSamplePreview, FSample, nullptr);
    plSourcePreviewMainPanel->setParent(FSourceSplitter);
    FSourceSplitter->addWidget(plSourcePreviewMainPanel);
    FSourceSplitter->setSizes({400, 300});

    // The currentTextChanged signal also fires when code changes the text, which is why
    // CollectionChanged looks at FLoading. The activated and textEdited signals come only from the
    // user, so the two sample handlers need no such test.
    connect(cbSourceColl, &QComboBox::currentTextChanged, this, [this] { CollectionChanged(); });
    connect(cbSampleMode, &QComboBox::activated, this, [this] { SampleModeSelected(); });
    connect(edSampleSize, &QLineEdit::textEdited, this, [this] { SampleSizeChanged(); });
}

void TAggregationPipelineDesignFrame::BuildStagePage(QWidget *page)
{
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    FStageSplitter = new QSplitter(Qt::Horizontal, page);
    FStageSplitter->setChildrenCollapsible(false);
    layout->addWidget(FStageSplitter);
    // The three panes must enter the splitter in the order input, editor, output. ApplyPaneStates
    // passes its widths in that order, and the splitterMoved handler reads them back the same way.
    plStageInputPanel = MakePreviewPane(Localization::rsAPInputPreview, FInput, &btStageInputFocusMode);
    plStageInputPanel->setParent(FStageSplitter);
    FStageSplitter->addWidget(plStageInputPanel);

    plStagePanel = new QWidget(FStageSplitter);
    plStagePanel->setObjectName(QStringLiteral("plStagePanel"));
    auto *stageLayout = new QVBoxLayout(plStagePanel);
    stageLayout->setContentsMargins(0, 0, 0, 0);
    stageLayout->setSpacing(0);
    auto *top = new QWidget(plStagePanel);
    auto *topLayout = new QHBoxLayout(top);
    topLayout->setContentsMargins(16, 4, 4, 4);
    topLayout->addWidget(new QLabel(Localization::rsAPOperator + QLatin1Char(':'), top));
    cbStageOptions = new QComboBox(top);
    cbStageOptions->setObjectName(QStringLiteral("cbStageOptions"));
    cbStageOptions->addItems(StageOperators());
    topLayout->addWidget(cbStageOptions);
    topLayout->addStretch();
    btBuilderPanel = new QToolButton(top);
    btBuilderPanel->setText(Localization::rsAPBuilder);
    btBuilderPanel->setToolTip(Localization::rsAPBuilder);
    btBuilderPanel->setCheckable(true);
    btBuilderPanel->setChecked(true);
    // Auto-exclusive buttons exclude each other within one parent. Builder and Text therefore form
    // a pair in this strip, and a further checkable, auto-exclusive button added to the same strip
    // would join it.
    btBuilderPanel->setAutoExclusive(true);
    btEditorPanel = new QToolButton(top);
    btEditorPanel->setText(Localization::rsAPText);
    btEditorPanel->setToolTip(Localization::rsAPText);
    btEditorPanel->setCheckable(true);
    btEditorPanel->setAutoExclusive(true);
    btStageBottomFocusMode = new QToolButton(top);
    btStageBottomFocusMode->setIcon(style()->standardIcon(QStyle::SP_TitleBarMaxButton));
    btStageBottomFocusMode->setToolTip(Localization::rsAPMaximizePane);
    btStageBottomFocusMode->setAutoRaise(true);
    topLayout->addWidget(btBuilderPanel);
    topLayout->addWidget(btEditorPanel);
    topLayout->addWidget(btStageBottomFocusMode);
    stageLayout->addWidget(top);

    plLabelEditMainPanel = new QWidget(plStagePanel);
    auto *labelEdit = new QHBoxLayout(plLabelEditMainPanel);
    labelEdit->setContentsMargins(16, 16, 16, 16);
    laDescriptor = new QLabel(plLabelEditMainPanel);
    edStageValue = new QLineEdit(plLabelEditMainPanel);
    edStageValue->setObjectName(QStringLiteral("edStageValue"));
    edStageValue->setMaximumWidth(120);
    labelEdit->addWidget(laDescriptor);
    labelEdit->addWidget(edStageValue);
    labelEdit->addStretch();
    auto *labelEditBox = new QVBoxLayout;
    labelEditBox->addWidget(plLabelEditMainPanel);
    labelEditBox->addStretch();
    stageLayout->addLayout(labelEditBox);
    plLabelEditMainPanel->hide();
    BuildStageBuilders(stageLayout);

    PanelStageScriptClient = new QWidget(plStagePanel);
    PanelStageScriptClient->setObjectName(QStringLiteral("PanelStageScriptClient"));
    stageLayout->addWidget(PanelStageScriptClient, 1);
    FScriptEditorMemo = new TEEAutoCompleteMemo();
    FScriptEditorMemo->InitEditor(PanelStageScriptClient);
    // Calls with a length of zero or less are ignored, so ScriptModified runs only for those with
    // a positive length.
    FScriptEditorMemo->OnTextModified = [this](qint64, qint64 length) {
        if (length > 0)
            ScriptModified();
    };
    BuildScriptEditorMenu();
    FStageSplitter->addWidget(plStagePanel);

    plStageOutputPanel = MakePreviewPane(Localization::rsAPOutputPreview, FOutput, &btStageOutputFocusMode);
    plStageOutputPanel->setParent(FStageSplitter);
    FStageSplitter->addWidget(plStageOutputPanel);

    // Connected only after the operators were added: the first item added to an empty combo box
    // becomes the current one, which would already have called OperatorChanged while the page was
    // being built.
    connect(cbStageOptions, &QComboBox::currentTextChanged, this, [this] { OperatorChanged(); });
    connect(edStageValue, &QLineEdit::textEdited, this, [this] { StageValueChanged(); });
    connect(btBuilderPanel, &QToolButton::clicked, this, [this] { ShowBuilderClicked(); });
    connect(btEditorPanel, &QToolButton::clicked, this, [this] {
        ShowSelectedStage();
        if (OnShowEditorClickCallback)
            OnShowEditorClickCallback(this);
    });
}

// ---- Binding and lists ----------------------------------------------------------------------------------------

QCursor TAggregationPipelineDesignFrame::DiagramCursor(int code)
{
    // The program's own cursors are loaded once per run, on first use.
    RegisterCustomCursors();
    // Translates the diagram's cursor codes. Codes 34 to 37 become Qt's resize shapes, some others
    // are mapped to a custom cursor with a different number, and a code without a case is used as
    // the custom cursor's number itself: 32 and 3 both give CustomCursor(3).
    switch (code) {
    case 32: return CustomCursor(3);
    case 33: return CustomCursor(4);
    case 34: return QCursor(Qt::SizeVerCursor);
    case 35: return QCursor(Qt::SizeHorCursor);
    case 36: return QCursor(Qt::SizeBDiagCursor);
    case 37: return QCursor(Qt::SizeFDiagCursor);
    case 38: return CustomCursor(5);
    case 39: return CustomCursor(6);
    case 64: return CustomCursor(13);
    case 69: return CustomCursor(14);
    case 70: return CustomCursor(15);
    default: return CustomCursor(code);
    }
}

int TAggregationPipelineDesignFrame::DiagramFontSize(const QFont &font)
{
    // The height of "Wp" in points, one point more: the diagram's boxes are
    // laid out for text a little larger than the controls around them.
    QLabel probe;
    probe.setFont(font);
    const int height = probe.fontMetrics().size(Qt::TextSingleLine, QStringLiteral("Wp")).height();
    // Converts pixels to points, 72 to the inch: a text height of 16 pixels at 96 dpi gives 12,
    // and with the extra point 13. The lower bound of 1 keeps the division from meeting a zero
    // dpi.
    return qRound(height * 72.0 / qMax(1, probe.logicalDpiY())) + 1;
}

// Binds the frame to its form service. The handle is stored first because later steps and handlers
// read FCSFormHandle; the observers are added before the lists are fetched, so that changes made
// in the meantime are noticed. The fetch comes last: its callback shows the pipeline and the
// diagram and then calls ready.
void TAggregationPipelineDesignFrame::PrepareShow(void *formService, void *holder, const std::function<void()> &ready)
{
    FCSFormHandle = formService;
    FHolder = holder;
    FDiagram->SetFormService(formService);
    // The diagram's theme, font and preview buttons, told to the service
    // that keeps the diagram's state as well as to the view.
    const bool dark = ZelmoraOptions.ZelmoraTheme == themeDark;
    const QFont &interfaceFont = UIFont();
    const int fontSize = DiagramFontSize(interfaceFont);
    if (CoreFacade) {
        // The service and the view must be told the same theme, font size and preview setting.
        // Whoever changes one of these calls has to change its counterpart on FDiagram below.
        CoreFacade->aggregationPipelineFormSetDiagramDarkMode(formService, dark);
        CoreFacade->aggregationPipelineFormSetDiagramFontNameAndSize(formService, interfaceFont.family(), fontSize);
        CoreFacade->aggregationPipelineFormSetDiagramHasPreviewControl(formService, true);
    }
    FDiagram->SetDarkMode(dark);
    QFont diagramFont(interfaceFont.family());
    diagramFont.setPointSize(fontSize);
    FDiagram->setFont(diagramFont);
    FDiagram->SetHasPreviewControl(true);
    ApplyTheme();
    // The diagram shows together with the source options, once the lists
    // have come and the pipeline is shown.
    FDiagram->hide();
    // The stage scripts complete as the editors of the pipeline's database do.
    PrepareAutoCompleteMemoForObject(FScriptEditorMemo, ObtainFilledCMBaseByHandle(holder));
    PrepareStageBuilders(holder);
    FSnippetManagerFrame->SetOwnerFormID(FParentFormID);
    FSnippetManagerFrame->SetSnippetMemo(FScriptEditorMemo);
    FSnippetManagerFrame->SetProject(TSnippetManagerFrame::LocalProject());
    FSnippetManagerFrame->PrepareShow();
    FSnippetManagerFrame->SetConnType(ccMONGODB);
    if (NotificationCenter) {
        for (const char *name : Notifications) {
            const QString notification = QString::fromLatin1(name);
            // The handler is looked up by its name as a string, so the compiler does not notice
            // when a handler is renamed but its entry in Notifications is not. Passing formService
            // keeps the notifications of other forms' services out.
            NotificationCenter->addObserver(this, this, QStringLiteral("On") + notification, notification,
                                            formService, nullptr);
        }
        // Any project: the user may pick another project in the panel.
        NotificationCenter->addObserver(this, this, QStringLiteral("OnProjectObjectListCached"),
                                        QStringLiteral("ProjectObjectListCached"), nullptr, nullptr);
    }
    FetchOptionLists(holder, ready);
}

namespace {

// Paints the plain panels under container, and the pages and splitters that
// hold them; the grids, editors and property panels inside keep their own
// colours.
void paintPanels(QWidget *container, const QColor &color)
{
    for (QObject *child : container->children()) {
        auto *widget = qobject_cast<QWidget *>(child);
        // Menus and dialogs can be children in the object tree and still be windows of their own,
        // so they are left out along with children that are no widgets.
        if (!widget || widget->isWindow())
            continue;
        // The exact class is compared, because a cast to QWidget would also accept labels, grids
        // and editors. A subclass that is not matched here is neither painted nor entered. A
        // subclass declared without Q_OBJECT reports QWidget's meta-object and so counts as a
        // plain panel.
        const QMetaObject *meta = widget->metaObject();
        if (meta == &QWidget::staticMetaObject) {
            PaintWindowBackground(widget, color);
            paintPanels(widget, color);
        } else if (meta == &QStackedWidget::staticMetaObject || meta == &QSplitter::staticMetaObject) {
            // Stacks and splitters are only passed through on the way to the plain panels inside
            // them; their own background is not set.
            paintPanels(widget, color);
        }
    }
}

void setTextColor(QLabel *label, const QColor &color)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

} // namespace

// Each colour set here has a value for both themes, so the method can run again after a switch of
// theme. It also replaces the style that MakePreviewPane gave the no-preview labels, so a change
// to that style has to be made in both places.
void TAggregationPipelineDesignFrame::ApplyTheme()
{
    const bool dark = ZelmoraOptions.ZelmoraTheme == themeDark;
    const QColor panel = dark ? QColor(0x30, 0x30, 0x30) : QColor(0xF9, 0xF9, 0xF9);
    for (QWidget *area : {plTutorial, plBottom}) {
        PaintWindowBackground(area, panel);
        paintPanels(area, panel);
    }
    setTextColor(laStageValue, dark ? QColor(0xB0, 0xB0, 0xB0) : QColor(0x40, 0x40, 0x40));
    for (TSide *side : {&FSample, &FInput, &FOutput, &FPipelineOutput}) {
        side->NoPreview->setStyleSheet(dark ? QStringLiteral("color: #B0B0B0; font-size: 10pt;")
                                            : QStringLiteral("color: #ACACAC; font-size: 10pt;"));
    }
}

TEEMemo *TAggregationPipelineDesignFrame::ScriptEditorMemo() const { return FScriptEditorMemo; }

void TAggregationPipelineDesignFrame::ApplySnippetPanel(bool shown)
{
    plSnippet->setVisible(shown);
}

void TAggregationPipelineDesignFrame::OnProjectObjectListCached(QObject *, const QString &, void *subject,
                                                                 void *ccUserInfo, void *)
{
    // The user info holds an object type in the pointer's bits. Only a newly cached list of
    // snippets matters here, and without ThreadCenter the reload is skipped.
    if (TCMObjectType(reinterpret_cast<quintptr>(ccUserInfo)) != Snippet || !ThreadCenter)
        return;
    const quint32 formID = FParentFormID;
    QPointer<TAggregationPipelineDesignFrame> frame(this);
    ThreadCenter->Queue([frame, formID, subject] {
        if (!IsFormAlive(formID) || !frame || !frame->FSnippetManagerFrame)
            return;
        // The project is asked for in the queued step and not on arrival, because the user may
        // have picked another one by then. The subject is only compared with the project's handle
        // and not dereferenced, so it need not be alive any more.
        TCMProject *project = frame->FSnippetManagerFrame->GetProject();
        if (project && project->FCCHandle == subject)
            frame->FSnippetManagerFrame->ReloadSnippets();
    });
}

void TAggregationPipelineDesignFrame::FetchOptionLists(void *holder, const std::function<void()> &ready)
{
    const quint32 formID = FParentFormID;
    QPointer<TAggregationPipelineDesignFrame> frame(this);
    // The database's collections and views, as the source list offers them.
    FetchMongoCollectionNames(holder, [frame, formID, ready](const QStringList &names) {
        if (!IsFormAlive(formID) || !frame)
            return;
        // Clearing and refilling the list changes the box's text, so the text is saved and put
        // back. FLoading is set around this, otherwise CollectionChanged would write the empty
        // text and then the first name of the list into the pipeline.
        const QString current = frame->cbSourceColl->currentText();
        frame->FLoading = true;
        frame->cbSourceColl->clear();
        frame->cbSourceColl->addItems(names);
        frame->cbSourceColl->setEditText(current);
        frame->FLoading = false;
        // Runs after the names are in the list, because it looks the pipeline's collection up
        // there. It also sets and clears FLoading itself, so the flag must not be needed beyond
        // this call.
        frame->ObjectToControl();
        frame->FDiagram->show();
        // The callback may be empty. It is not called at all when the form or the frame has gone
        // before the names arrive.
        if (ready)
            ready();
    });
}

// Gives FStates a set of functions through which it reads the service when it needs to. They
// capture the service handle by value and not the frame, and they fall back to fixed answers when
// the read does not happen: no stages, no dataset, an empty message.
TStagePreviewSource TAggregationPipelineDesignFrame::PreviewSource() const
{
    void *service = FCSFormHandle;
    TStagePreviewSource source;
    source.StagesCount = [service] {
        qint32 count = 0;
        WithPipeline(service, TCMAccessBracket::Read,
                     [&](TCMAggregationPipeline_MONGODB &pipeline) { count = qint32(pipeline.StagesCount()); });
        return count;
    };
    source.StageDataset = [service](qint32 index) -> void * {
        return CoreFacade ? CoreFacade->aggregationPipelineFormGetStagePreviewDataset(service, index) : nullptr;
    };
    source.ParseMessage = [service](qint32 index) {
        QString message;
        WithPipelineStage(service, index, TCMAccessBracket::Read,
                          [&](TCMAggregationPipelineStage_MONGODB &stage) { message = stage.ParseMQLErrMsg(); });
        return message;
    };
    source.StageHandle = [service](qint32 index) { return PipelineStageHandle(service, index); };
    source.StageEnabled = [service](qint32 index) {
        // Starts as true, so a stage whose object cannot be reached counts as enabled.
        bool enabled = true;
        WithPipelineStage(service, index, TCMAccessBracket::Read,
                          [&](TCMAggregationPipelineStage_MONGODB &stage) { enabled = stage.Enabled(); });
        return enabled;
    };
    return source;
}

void TAggregationPipelineDesignFrame::ObjectToControl()
{
    if (!CoreFacade || !FCSFormHandle)
        return;
    QString collection;
    qint32 mode = 0;
    qint32 size = 0;
    // The values are copied out inside the bracket and used after it, so the pipeline is not held
    // while the controls are being set.
    WithPipeline(FCSFormHandle, TCMAccessBracket::Read, [&](TCMAggregationPipeline_MONGODB &pipeline) {
        collection = pipeline.Collection();
        mode = qint32(pipeline.SampleMode());
        size = pipeline.SampleSize();
    });
    // Choosing the collection below changes the box's text. Without the flag CollectionChanged
    // would treat the loaded name as an edit by the user.
    FLoading = true;
    // These two members hold the options last applied, not those last typed. Setting them on load
    // means that the first preview after it runs without the question in ConfirmPreviewOptions.
    FSampleMode = mode;
    FSampleSize = size;
    // Keeps the index within the list, whatever the pipeline holds: with three items a mode of 5
    // would select index 2, and a negative one index 0.
    cbSampleMode->setCurrentIndex(qBound(0, mode, cbSampleMode->count() - 1));
    edSampleSize->setText(QString::number(size));
    edSampleSize->setEnabled(cbSampleMode->currentIndex() != 0);
    const int found = cbSourceColl->findText(collection, Qt::MatchFixedString);
    if (found >= 0)
        cbSourceColl->setCurrentIndex(found);
    else
        cbSourceColl->setEditText(collection);
    FLoading = false;
    // Every stage inserted so far is among those the rebuilt states count.
    FInsertsShown = FInsertsNotified.load();
    FStates.Rebuild(PreviewSource());
    FDiagram->updateGeometry();
    FDiagram->update();
}

// ---- Source options -------------------------------------------------------------------------------------------

void TAggregationPipelineDesignFrame::CollectionChanged()
{
    // FLoading marks text changes made by the frame itself, which must not be written back to the
    // pipeline.
    if (FLoading || !CoreFacade || !FCSFormHandle)
        return;
    QString old;
    const QString now = cbSourceColl->currentText();
    // Reading the old name and writing the new one share one bracket, so nothing can come between
    // the comparison and the change.
    WithPipeline(FCSFormHandle, TCMAccessBracket::ReadWrite, [&](TCMAggregationPipeline_MONGODB &pipeline) {
        old = pipeline.Collection();
        if (old != now)
            pipeline.SetCollection(now);
    });
    if (old == now)
        return;
    // Filling in a name where there was none does not count as a change of source for FStates, but
    // it is still reported below as a change of the pipeline.
    if (!old.isEmpty())
        FStates.SourceChanged();
    FDiagram->update();
    ReportChange();
}

void TAggregationPipelineDesignFrame::SampleModeSelected()
{
    const qint32 mode = cbSampleMode->currentIndex() < 0 ? 0 : cbSampleMode->currentData().toInt();
    edSampleSize->setEnabled(cbSampleMode->currentIndex() != 0);
    // The pipeline gets the new mode at once, while FSampleMode and FSampleSize keep the applied
    // values. That difference is what makes ConfirmPreviewOptions ask before the next preview.
    WritePipelineSampleOptions(FCSFormHandle, mode, edSampleSize->text().toInt());
    ReportChange();
}

void TAggregationPipelineDesignFrame::SampleSizeChanged()
{
    const qint32 mode = cbSampleMode->currentIndex() < 0 ? 0 : cbSampleMode->currentData().toInt();
    // Text that is empty or no number gives 0 from toInt, and that 0 is what the pipeline receives
    // until more is typed.
    WritePipelineSampleOptions(FCSFormHandle, mode, edSampleSize->text().toInt());
    ReportChange();
}

// Tells whether a preview may start. Say size 20 was applied and the field now reads 50: Yes makes
// 50 the applied size, and the pipeline has it already from SampleSizeChanged. No puts 20 back
// into the field and the pipeline, and both answers return true. Cancel returns false and leaves
// everything as it is, so the question comes again next time.
bool TAggregationPipelineDesignFrame::ConfirmPreviewOptions()
{
    const qint32 mode = cbSampleMode->currentIndex() < 0 ? 0 : cbSampleMode->currentData().toInt();
    const qint32 size = edSampleSize->text().toInt();
    if (mode == FSampleMode && size == FSampleSize)
        return true;
    switch (AskApplyPreviewOptions ? AskApplyPreviewOptions() : mrCancel) {
    case mrYes:
        FSampleMode = mode;
        FSampleSize = size;
        return true;
    case mrNo:
        // The last applied options go back into the controls and into the
        // pipeline, so that the preview runs with what the user sees.
        cbSampleMode->setCurrentIndex(qBound(0, FSampleMode, cbSampleMode->count() - 1));
        edSampleSize->setText(QString::number(FSampleSize));
        edSampleSize->setEnabled(cbSampleMode->currentIndex() != 0);
        WritePipelineSampleOptions(FCSFormHandle, FSampleMode, FSampleSize);
        return true;
    default: return false;
    }
}

// ---- Previews -------------------------------------------------------------------------------------------------

void TAggregationPipelineDesignFrame::DetachGrids()
{
    // Puts every side back to its no-preview label, so that no grid shows old rows while a run is
    // making new ones. ShowSide turns the grids on again as results come in.
    for (TSide *side : {&FSample, &FInput, &FOutput, &FPipelineOutput}) {
        side->Grid->hide();
        side->NoPreview->show();
        side->Memo->hide();
    }
}

void TAggregationPipelineDesignFrame::StartPreview(bool refreshSource, qint32 upToStage,
                                                   const std::function<void()> &done, bool allDocuments)
{
    // The question about the options is the last test, so it is not asked when the run could not
    // start anyway. When this returns early, done is not called.
    if (FIsProcessing || !FCSFormHandle || !ConfirmPreviewOptions())
        return;
    DetachGrids();
    FIsProcessing = true;
    FStopRequested = false;
    SetControlsEnabled(false);
    const quint32 formID = FParentFormID;
    void *service = FCSFormHandle;
    // The pointer goes along into the run but is looked at only in the finished step. The run
    // itself works with the copied service handle and touches neither the frame nor its widgets.
    QPointer<TAggregationPipelineDesignFrame> frame(this);
    const auto run = [frame, formID, service, refreshSource, upToStage, done, allDocuments] {
        if (CoreFacade && allDocuments) {
            // The mode is written to the pipeline for the length of this run and put back
            // afterwards: mode 1 with size 20 becomes all documents with size 20, then 1 and 20
            // again. This relies on the preview call returning only when the run is over. The
            // source is always refreshed here, so that an earlier sample is not used again.
            qint32 mode = 0, size = 0;
            WithPipeline(service, TCMAccessBracket::Read, [&](TCMAggregationPipeline_MONGODB &pipeline) {
                mode = qint32(pipeline.SampleMode());
                size = pipeline.SampleSize();
            });
            WritePipelineSampleOptions(service, AggregationPipelineSampleModeAll, size);
            CoreFacade->aggregationPipelineFormPreview(service, true, upToStage);
            WritePipelineSampleOptions(service, mode, size);
        } else if (CoreFacade) {
            CoreFacade->aggregationPipelineFormPreview(service, refreshSource, upToStage);
        }
        // Unlocks the frame as RunEnded does. Both are needed, since without CoreFacade no preview
        // runs and this step alone clears FIsProcessing. It checks that form and frame still
        // exist, and if not, done is dropped.
        const auto finished = [frame, formID, done] {
            if (!IsFormAlive(formID) || !frame)
                return;
            frame->FIsProcessing = false;
            frame->SetControlsEnabled(true);
            if (done)
                done();
        };
        if (ThreadCenter)
            ThreadCenter->Queue(finished);
        else
            finished();
    };
    // Without ThreadCenter both steps run right here, so done has been called by the time
    // StartPreview returns.
    if (ThreadCenter)
        ThreadCenter->StartThread(run);
    else
        run();
}

void TAggregationPipelineDesignFrame::PreviewExecute(bool refreshSource, const std::function<void()> &done)
{
    // The value -2 is OutputNode: the run goes through to the end of the pipeline, with the sample
    // options as they are set.
    StartPreview(refreshSource, -2, done);
}

void TAggregationPipelineDesignFrame::RunAll(const std::function<void()> &done)
{
    // A run ends in the pipeline's output: the lower pane shows it, not the
    // guide or the stage that happened to be selected.
    if (!FIsProcessing && FCSFormHandle && CoreFacade && FCurrentSelectedStage != OutputNode)
        CoreFacade->aggregationPipelineFormSelectDiagramStageAtIndex(FCSFormHandle, OutputNode);
    // In contrast to PreviewExecute this run reads all documents of the source, whatever sample
    // the user has chosen.
    StartPreview(true, OutputNode, done, true);
}

// The source is not asked to refresh, and the selection stays where it is.
void TAggregationPipelineDesignFrame::PreviewIndex(qint32 index) { StartPreview(false, index, nullptr); }

// For the diagram's preview buttons, whose node need not be the selected one. The frame does not
// change its selection itself: it asks the service, and the answer comes back through
// SelectionChanged.
void TAggregationPipelineDesignFrame::PreviewNode(qint32 index)
{
    if (!FIsProcessing && FCSFormHandle && CoreFacade && index != FCurrentSelectedStage)
        CoreFacade->aggregationPipelineFormSelectDiagramStageAtIndex(FCSFormHandle, index);
    PreviewIndex(index);
}

void TAggregationPipelineDesignFrame::StopPreview()
{
    if (!FIsProcessing || !CoreFacade || !FCSFormHandle)
        return;
    // A stop can be asked for before the service has begun the run. The flag remembers it, and
    // PreviewStarted then sends the stop once more. StartPreview clears the flag, so it does not
    // carry over to the next run.
    FStopRequested = true;
    CoreFacade->aggregationPipelineFormPreviewStop(FCSFormHandle);
}

void TAggregationPipelineDesignFrame::SetControlsEnabled(bool enabled)
{
    // The casts give the braced list one common element type, without which the loop would not
    // compile. A new control that edits the pipeline belongs in this list, otherwise it stays
    // usable during a run.
    for (QWidget *control : {static_cast<QWidget *>(FDiagram), static_cast<QWidget *>(cbSourceColl),
                             static_cast<QWidget *>(cbSampleMode), static_cast<QWidget *>(btBuilderPanel),
                             static_cast<QWidget *>(btEditorPanel), static_cast<QWidget *>(btLeftPanel),
                             static_cast<QWidget *>(btBottomPanel), static_cast<QWidget *>(btRightPanel),
                             static_cast<QWidget *>(cbStageOptions), static_cast<QWidget *>(edStageValue),
                             static_cast<QWidget *>(PanelStageScriptClient), static_cast<QWidget *>(btPreview),
                             plOptionPanel})
        control->setEnabled(enabled);
    // Handled apart from the list, because the size field must stay disabled for the first sample
    // mode even when the other controls are enabled again.
    edSampleSize->setEnabled(enabled && cbSampleMode->currentIndex() != 0);
}

void TAggregationPipelineDesignFrame::LoadGrid(TSide &side, void *handle)
{
    // Must come first: the lines below work on the dataset and the columns that the grid has after
    // this call.
    side.Grid->Refresh(handle);
    // Previews show results: nothing in them is edited.
    if (TCCDataset *dataset = side.Grid->CCDatasetForDisplay())
        dataset->SetReadOnly(true);
    side.Grid->SetDefaultColWidth();
    side.Grid->UpdatePageRecordViewControls();
    if (side.Grid->ViewMode() == vmTree)
        side.Grid->RefreshTreeView();
    RefreshRecordLabel(side);
}

void TAggregationPipelineDesignFrame::BuildGridMenus(TDataEditFrame *grid)
{
    // Each preview grid offers its own cell, column and row-indicator
    // commands; the commands that cannot act on these read-only rows are
    // left out.
    auto *cell = new QMenu(grid);
    cell->setObjectName(QStringLiteral("PopupGridCell"));
    auto *header = new QMenu(grid);
    header->setObjectName(QStringLiteral("PopupGridHeader"));
    auto *indicator = new QMenu(grid);
    indicator->setObjectName(QStringLiteral("PopupGridIndicator"));
    // Clearing a menu removes its actions but not the submenus that are its children. They would
    // pile up with every opening, so the direct child menus are deleted as well.
    auto rebuild = [](QMenu *menu) {
        menu->clear();
        qDeleteAll(menu->findChildren<QMenu *>(QString(), Qt::FindDirectChildrenOnly));
    };
    // The three menus are filled each time they open, so that their commands fit the cell, column
    // or row of that moment. Using the grid as context ends the connection together with the grid.
    connect(cell, &QMenu::aboutToShow, grid, [grid, cell, rebuild] {
        rebuild(cell);
        grid->ObtainCellActions(cell, true);
    });
    connect(header, &QMenu::aboutToShow, grid, [grid, header, rebuild] {
        rebuild(header);
        grid->ObtainColumnActions(header, true);
    });
    connect(indicator, &QMenu::aboutToShow, grid, [grid, indicator, rebuild] {
        rebuild(indicator);
        grid->ObtainIndicatorActions(indicator, true);
    });
    TZelmoraGrid *view = grid->NGrid;
    view->HeaderPopupMenu = header;
    view->IndicatorPopupMenu = indicator;
    // With this policy Qt emits customContextMenuRequested for a right click, and the connection
    // below opens the cell menu at the cursor.
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(view, &QWidget::customContextMenuRequested, grid, [view, cell] { view->PopupMenuAtCursor(cell); });
    grid->SetCellPopupMenu(cell);
}

void TAggregationPipelineDesignFrame::RefreshRecordLabel(TSide &side)
{
    TCCDataset *dataset = side.Grid->CCDatasetForDisplay();
    // Without a dataset the label keeps its old text, which does not show because ShowSide makes
    // the label visible only along with a dataset.
    if (!dataset)
        return;
    const qint64 count = dataset->RecordCount();
    const QString position = FormatUIText(Localization::rsAPDocumentOf,
                                                        {QString::number(dataset->RecNo()), QString::number(count)});
    // An empty result gets a text of its own instead of a position. Otherwise the label is filled
    // from the current record and the total, for example 3 and 20.
    side.Record->setText(count == 0 ? QString(Localization::rsAPNoDocuments) : position);
}

void TAggregationPipelineDesignFrame::ShowOutdated(TSide &side, bool shown)
{
    side.OutdatedPicture->setVisible(shown);
    side.Outdated->setVisible(shown);
}

// Shows one result in a side, with exactly one of grid, memo and label visible afterwards. The
// code pdNotSet leaves the side as it is. A pdDataset without a handle falls through to the last
// branch and shows the no-preview label, as does pdNothing.
void TAggregationPipelineDesignFrame::ShowSide(TSide &side, qint32 code, void *handle, const QString &message,
                                               bool outdated)
{
    if (code == pdNotSet)
        return;
    ShowOutdated(side, outdated);
    // The outdated mark and the record label take turns: a result that is out of date shows the
    // mark instead of the position.
    side.Record->setVisible(!outdated && code == pdDataset && handle);
    if (code == pdDataset && handle) {
        // The grid is filled while it may still be hidden and is shown only after that, so the
        // rows of the previous result do not appear in between.
        LoadGrid(side, handle);
        side.NoPreview->hide();
        side.Memo->hide();
        side.Grid->show();
    } else if (code == pdMessage) {
        side.Memo->setPlainText(shownMessage(message));
        side.NoPreview->hide();
        side.Grid->hide();
        side.Memo->show();
    } else {
        side.NoPreview->show();
        side.Memo->hide();
        side.Grid->hide();
    }
}

// ---- Stages --------------------------------------------------------------------------------------------------

void TAggregationPipelineDesignFrame::DeleteStage(qint32 index)
{
    // The only stage cannot be deleted, and the range test also turns away the negative node
    // codes.
    if (FStates.Count() <= 1 || index < 0 || index >= FStates.Count())
        return;
    const QString question =
        QString(Localization::rsAPDeleteStageQuestion).replace(QStringLiteral("%d"), QString::number(index + 1));
    // The question counts stages from one, so index 0 asks about stage 1. Only mrOk deletes.
    if (!AskDeleteStage || AskDeleteStage(question) != mrOk)
        return;
    // The frame follows no notification about deleted stages, so the states are changed here,
    // unlike for inserts and moves. This comes before the service call, so that steps queued by
    // that call find the states already without the stage.
    FStates.Remove(index);
    if (CoreFacade)
        CoreFacade->aggregationPipelineFormDeleteStage(FCSFormHandle, index);
    FDiagram->updateGeometry();
}

// ---- Panes ----------------------------------------------------------------------------------------------------

void TAggregationPipelineDesignFrame::ShowPanes()
{
    // The tests run from the special to the general: the two values without a node return early,
    // then source, output and options are told apart, and whatever is left is taken as a stage
    // index.
    const qint32 s = FCurrentSelectedStage;
    if (s == SelectionInitial) {
        FStack->setCurrentWidget(plTutorial);
        FStack->show();
        return;
    }
    if (s == SelectionNone) {
        FStack->hide();
        return;
    }
    FStack->show();
    FStack->setCurrentWidget(plBottom);
    if (s == SourceNode) {
        FBottomStack->setCurrentWidget(plSourceMainPanel);
    } else if (s == OutputNode) {
        FBottomStack->setCurrentWidget(plOutputMainPanel);
    } else if (s == OptionsNode) {
        // Called at each visit to the options, but it returns at once when the control frame is
        // there already.
        CreateOptionPanel();
        FBottomStack->setCurrentWidget(plOptionMainPanel);
    } else {
        FBottomStack->setCurrentWidget(plStagesPanel);
    }
    // The options are no node of the pipeline's: nothing previews them.
    btPreview->setVisible(s != SourceNode && s != OptionsNode);
    // The pane switches depend on the kind of node, while their check marks come from FPanes in
    // the call at the end. Hiding a switch therefore does not change which panes the user had
    // open.
    btLeftPanel->setVisible(s >= 0);
    btBottomPanel->setVisible(s >= 0);
    btRightPanel->setVisible(s >= 0 || s == SourceNode);
    btRightPanel->setToolTip(s == SourceNode ? Localization::rsAPHideSample : Localization::rsAPHideOutput);
    ApplyPaneStates();
}

void TAggregationPipelineDesignFrame::CreateOptionPanel()
{
    // The frame is made at most once. When the form or its scroll box cannot be had yet,
    // FControlFrame stays null and the next visit to the options tries again.
    if (FControlFrame || !FCSFormHandle || !CoreFacade)
        return;
    TCMAggregationPipelineDesignForm_MONGODB form;
    form.FCCHandle = CoreFacade->obtainFormServiceCMFormRef(FCSFormHandle);
    if (!form.FCCHandle)
        return;
    // Only the root handle is read inside the access bracket, which is closed before any widget is
    // built.
    form.beginReadAccess();
    void *root = form.OptionScrollBox();
    form.endAccess();
    if (!root)
        return;
    FControlFrame = new TControlFrame(plOptionPanel);
    FControlFrame->setObjectName(QStringLiteral("FControlFrame"));
    FControlFrame->setParentFormID(FParentFormID);
    plOptionPanel->layout()->addWidget(FControlFrame);
    FControlFrame->prepareShow(root);
    FControlFrame->setEnabled(!FIsProcessing);
}

void TAggregationPipelineDesignFrame::PostPendingChanges()
{
    // Without a control frame the options were not opened, so no edit can be pending in them.
    if (FControlFrame)
        FControlFrame->postPendingChanges();
}

void TAggregationPipelineDesignFrame::ApplyPaneStates()
{
    // The source page has one pane to switch and its own splitter, so the method ends here without
    // touching the stage page.
    if (FCurrentSelectedStage == SourceNode) {
        btRightPanel->setChecked(FPanes.Shown(epSourceRight));
        plSourcePreviewMainPanel->setVisible(FPanes.Shown(epSourceRight));
        return;
    }
    btLeftPanel->setChecked(FPanes.Shown(epStageLeft));
    btBottomPanel->setChecked(FPanes.Shown(epStageBottom));
    btRightPanel->setChecked(FPanes.Shown(epStageRight));
    plStageInputPanel->setVisible(FPanes.Shown(epStageLeft));
    plStagePanel->setVisible(FPanes.Shown(epStageBottom));
    plStageOutputPanel->setVisible(FPanes.Shown(epStageRight));
    const std::pair<QToolButton *, TExpandPanel> focus[] = {
        {btStageInputFocusMode, epStageLeft}, {btStageBottomFocusMode, epStageBottom},
        {btStageOutputFocusMode, epStageRight}};
    // The icon and the tooltip tell what the next click does: restore for the pane that is
    // maximised, maximise for the others.
    for (const auto &[button, pane] : focus) {
        const bool maximized = FPanes.IsMaximized(pane);
        button->setToolTip(maximized ? Localization::rsAPRestorePane : Localization::rsAPMaximizePane);
        button->setIcon(style()->standardIcon(maximized ? QStyle::SP_TitleBarNormalButton
                                                        : QStyle::SP_TitleBarMaxButton));
    }
    int input = 0, editor = 0, output = 0;
    // The splitter may have no useful width yet when this first runs, so the widths are worked out
    // for at least 600. QSplitter then shares out its real width in the same proportion.
    FPanes.Widths(qMax(FStageSplitter->width(), 600), input, editor, output);
    FStageSplitter->setSizes({input, editor, output});
}

// ---- Notifications --------------------------------------------------------------------------------------------

void TAggregationPipelineDesignFrame::Queue(std::function<void(TAggregationPipelineDesignFrame *)> step)
{
    // Passes a step on to run later. Handlers copy what they need out of the notification and
    // leave the widgets to the step. Whether form and frame still exist is tested when the step
    // runs, as either may have gone since it was queued. Without ThreadCenter the step runs at
    // once.
    const quint32 formID = FParentFormID;
    QPointer<TAggregationPipelineDesignFrame> frame(this);
    const auto run = [frame, formID, step] {
        if (IsFormAlive(formID) && frame)
            step(frame);
    };
    if (ThreadCenter)
        ThreadCenter->Queue(run);
    else
        run();
}

void TAggregationPipelineDesignFrame::OnCMAggregationPipelineFormStageInserted(QObject *, const QString &, void *,
                                                                               void *info, void *)
{
    const qint32 index = numberOf(info);
    // The number is taken on arrival and compared in the queued step. Say inserts 1 to 3 arrive
    // and ObjectToControl then sets FInsertsShown to 3: their steps find 1, 2 and 3 not greater
    // than 3 and do nothing. A later insert gets number 4 and is added.
    const quint64 insert = ++FInsertsNotified;
    Queue([index, insert](TAggregationPipelineDesignFrame *f) {
        // An import's inserts arrive after the import has shown the
        // pipeline, whose states already count its stages.
        if (insert > f->FInsertsShown)
            f->StageInserted(index);
    });
}

void TAggregationPipelineDesignFrame::OnCMAggregationPipelineFormPreviewStarted(QObject *, const QString &, void *,
                                                                                void *, void *)
{
    Queue([](TAggregationPipelineDesignFrame *f) { f->PreviewStarted(); });
}

void TAggregationPipelineDesignFrame::OnCMAggregationPipelineFormPreviewCompleted(QObject *, const QString &, void *,
                                                                                  void *, void *)
{
    Queue([](TAggregationPipelineDesignFrame *f) { f->RunEnded(); });
}

void TAggregationPipelineDesignFrame::OnCMAggregationPipelineFormStageControlUpdated(QObject *, const QString &,
                                                                                     void *, void *, void *)
{
    Queue([](TAggregationPipelineDesignFrame *f) { f->ReportChange(); });
}

void TAggregationPipelineDesignFrame::OnCMAggregationPipelineFormStagePreviewClicked(QObject *, const QString &,
                                                                                     void *, void *info, void *)
{
    // Read before queueing because info holds the index itself. The step then needs only the
    // copied number.
    const qint32 index = numberOf(info);
    Queue([index](TAggregationPipelineDesignFrame *f) { f->PreviewNode(index); });
}

void TAggregationPipelineDesignFrame::OnCMAggregationPipelineFormStageSelectionChanged(QObject *, const QString &,
                                                                                       void *, void *info, void *)
{
    const qint32 selection = numberOf(info);
    Queue([selection](TAggregationPipelineDesignFrame *f) { f->SelectionChanged(selection); });
}

void TAggregationPipelineDesignFrame::OnCMAggregationPipelineFormPreviewStageCompleted(QObject *, const QString &,
                                                                                       void *, void *info, void *)
{
    // Offset 0: the node (-1 the source); offset 8: its UTF-8 message.
    if (!info)
        return;
    const auto *bytes = static_cast<const char *>(info);
    qint32 index = 0;
    const char *message = nullptr;
    // The fields are copied byte by byte, so this needs neither a declared struct nor an aligned
    // address. The message pointer is at offset 8 and not 4, since an 8-byte pointer follows the
    // 4-byte index only after padding.
    std::memcpy(&index, bytes, sizeof index);
    std::memcpy(&message, bytes + 8, sizeof message);
    // An empty message carries no result and is dropped; success comes as the text OK, which
    // StageResult looks for.
    if (!message || !*message)
        return;
    // The text is copied now, because the sender's memory need not exist any more when the step
    // runs.
    const QString text = QString::fromUtf8(message);
    Queue([index, text](TAggregationPipelineDesignFrame *f) { f->StageResult(index, text); });
}

void TAggregationPipelineDesignFrame::OnCMAggregationPipelineFormStageMQLUpdated(QObject *, const QString &, void *,
                                                                                 void *, void *)
{
    Queue([](TAggregationPipelineDesignFrame *f) { f->ReportChange(); });
}

void TAggregationPipelineDesignFrame::OnCMAggregationPipelineFormDeleteKeyPressed(QObject *, const QString &, void *,
                                                                                  void *, void *)
{
    Queue([](TAggregationPipelineDesignFrame *f) { f->DeleteKeyPressed(); });
}

void TAggregationPipelineDesignFrame::OnCMAggregationPipelineFormStageOrderChanged(QObject *, const QString &, void *,
                                                                                   void *info, void *)
{
    if (!info)
        return;
    qint32 move[2] = {0, 0};
    // Here info is a real address, that of two 32-bit indices: first the old place, then the new
    // one. They are copied before the step is queued.
    std::memcpy(move, info, sizeof move);
    Queue([from = move[0], to = move[1]](TAggregationPipelineDesignFrame *f) { f->StageMoved(from, to); });
}

void TAggregationPipelineDesignFrame::OnCMAggregationPipelineFormModified(QObject *, const QString &, void *, void *,
                                                                          void *)
{
    Queue([](TAggregationPipelineDesignFrame *f) { f->ReportChange(); });
}

void TAggregationPipelineDesignFrame::ReportChange()
{
    // The way in which the frame's edits and the service's notices of change reach the outside:
    // the diagram is repainted and then the owner's callback, if there is one, is called.
    FDiagram->update();
    if (OnControlChange)
        OnControlChange(this);
}

void TAggregationPipelineDesignFrame::StageInserted(qint32 index)
{
    // The states take the new stage first, so that the diagram already counts it when its size is
    // asked for and when it is painted.
    FStates.Insert(index);
    FDiagram->updateGeometry();
    ReportChange();
}

void TAggregationPipelineDesignFrame::PreviewStarted()
{
    // Repeats a stop that was asked for before the run had begun, since the first one may have
    // found nothing to stop.
    if (FStopRequested && CoreFacade)
        CoreFacade->aggregationPipelineFormPreviewStop(FCSFormHandle);
    SetControlsEnabled(false);
    FStates.PreviewStarted();
    FDiagram->SetAnimating(true);
}

void TAggregationPipelineDesignFrame::RunEnded()
{
    const qint32 s = FCurrentSelectedStage;
    // With the source selected there is nothing to load: StageResult shows the sample as soon as
    // it arrives.
    if (s != SourceNode) {
        // Any other negative selection, not just the output node, loads the pipeline's output, so
        // it is in place when the user turns to that page.
        if (s < 0) {
            void *output = CoreFacade ? CoreFacade->aggregationPipelineFormGetOutputPreviewDataset(FCSFormHandle)
                                      : nullptr;
            if (output)
                ShowSide(FPipelineOutput, pdDataset, output, QString(), false);
        } else if (auto *entry = FStates.At(s)) {
            // A side with nothing to show is skipped and keeps the no-preview label that
            // DetachGrids gave it at the start.
            if (entry->LeftPreviewIndex != pdNothing)
                ShowSide(FInput, entry->LeftPreviewIndex, entry->LeftPreviewDatasetHandle,
                         entry->LeftSQLOutputMessage, false);
            if (entry->RightPreviewIndex != pdNothing)
                ShowSide(FOutput, entry->RightPreviewIndex, entry->RightPreviewDatasetHandle,
                         entry->RightSQLOutputMessage, false);
        }
    }
    FStates.RunEnded(PreviewSource());
    FDiagram->SetAnimating(false);
    FIsProcessing = false;
    SetControlsEnabled(true);
}

void TAggregationPipelineDesignFrame::StageResult(qint32 index, const QString &message)
{
    // Every node's result goes into the states, but only the source's is shown from here. The
    // sides of a stage are filled by RunEnded or when the stage is selected.
    FStates.StageResult(PreviewSource(), index, message, FCurrentSelectedStage == SourceNode);
    if (index != SourceNode)
        return;
    const TAggregationPipelineOperationStageInfo &source = FStates.SourceNode();
    // A good sample is loaded whatever is selected. An error text is shown at once only on the
    // source page; otherwise SelectionChanged takes what FStates holds for the source when the
    // user goes there.
    if (message == QLatin1String("OK"))
        ShowSide(FSample, pdDataset, source.RightPreviewDatasetHandle, QString(), false);
    else if (FCurrentSelectedStage == SourceNode)
        ShowSide(FSample, pdMessage, nullptr, message, false);
}

void TAggregationPipelineDesignFrame::SelectionChanged(qint32 selection)
{
    // Set first, because ShowPanes at the end chooses the page by it. The sides are filled before
    // that, so the page turns up with its new content.
    FCurrentSelectedStage = selection;
    FDiagram->SetSelection(selection);
    if (auto *entry = FStates.At(selection)) {
        ShowSide(FInput, entry->LeftPreviewIndex, entry->LeftPreviewDatasetHandle, entry->LeftSQLOutputMessage,
                 entry->LeftPreviewDatasetIsOutDated);
        ShowSide(FOutput, entry->RightPreviewIndex, entry->RightPreviewDatasetHandle, entry->RightSQLOutputMessage,
                 entry->RightPreviewDatasetIsOutDated);
    } else if (selection == SourceNode) {
        const TAggregationPipelineOperationStageInfo &source = FStates.SourceNode();
        ShowSide(FSample, source.RightPreviewIndex, source.RightPreviewDatasetHandle, source.RightSQLOutputMessage,
                 source.RightPreviewDatasetIsOutDated);
    } else if (selection == OutputNode) {
        // The output's dataset is not kept in FStates but asked of the service each time. A null
        // answer becomes pdNothing and so the no-preview label, and the outdated mark comes from
        // the left side of the output's entry.
        void *output =
            CoreFacade ? CoreFacade->aggregationPipelineFormGetOutputPreviewDataset(FCSFormHandle) : nullptr;
        ShowSide(FPipelineOutput, output ? pdDataset : pdNothing, output, QString(),
                 FStates.OutputNode().LeftPreviewDatasetIsOutDated);
    }
    ShowSelectedStage();
    ShowPanes();
}

void TAggregationPipelineDesignFrame::StageMoved(qint32 from, qint32 to)
{
    // The moved stage stays selected at its new place, whatever was selected before.
    FCurrentSelectedStage = to;
    FDiagram->SetSelection(to);
    // Must come before the entry is read: after a move from 0 to 2, index 2 has to give the stage
    // that was moved and not the one that stood there.
    FStates.Move(from, to);
    if (auto *entry = FStates.At(to)) {
        ShowSide(FInput, entry->LeftPreviewIndex, entry->LeftPreviewDatasetHandle, entry->LeftSQLOutputMessage,
                 entry->LeftPreviewDatasetIsOutDated);
        ShowSide(FOutput, entry->RightPreviewIndex, entry->RightPreviewDatasetHandle, entry->RightSQLOutputMessage,
                 entry->RightPreviewDatasetIsOutDated);
    }
    ShowSelectedStage();
    ShowPanes();
    ReportChange();
}

void TAggregationPipelineDesignFrame::DeleteKeyPressed()
{
    // The key acts only on a selected stage, and it goes through the same question and the same
    // limits as the diagram's menu.
    if (FCurrentSelectedStage >= 0)
        DeleteStage(FCurrentSelectedStage);
}
