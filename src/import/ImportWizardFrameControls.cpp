// The wizard's controls: the information line, the page control with one
// page per step (tabs hidden) and the button bar. Geometry is set by
// UpdateLayout (ImportWizardFrameLayout.cpp); texts by SetLocalization.
#include "ImportWizardFrame.h"

#include "ComboBoxEditLink.h"
#include "DataEditFrame.h"
#include "ImportWizardTexts.h"
#include "SourceTreeCountLink.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTreeWidget>

namespace {

// The parent owns the new widget. A null parent is allowed for a widget that is handed to a
// container right afterwards, as the step pages and plFormat are. The object name is usually the
// member's name, so a control can be looked up by it.
template <class T> T *make(QWidget *parent, const char *name)
{
    T *widget = new T(parent);
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QLabel *label(QWidget *parent, const char *name) { return make<QLabel>(parent, name); }
QPushButton *button(QWidget *parent, const char *name) { return make<QPushButton>(parent, name); }
QLineEdit *edit(QWidget *parent, const char *name) { return make<QLineEdit>(parent, name); }
QComboBox *combo(QWidget *parent, const char *name) { return make<QComboBox>(parent, name); }

// Shared by the table and field mapping grids. Selection works on one whole row at a time, so code
// acting on the selected row never has to deal with several. The column count is fixed here, while
// rows are left to the code that loads the data.
QTableWidget *grid(QWidget *parent, const char *name, int columns)
{
    auto *table = make<QTableWidget>(parent, name);
    table->setColumnCount(columns);
    table->verticalHeader()->hide();
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    return table;
}

// Without wrapping, one line of the text stays one line on screen and columns remain aligned; long
// lines scroll sideways instead.
QPlainTextEdit *previewMemo(QWidget *parent, const char *name)
{
    auto *memo = make<QPlainTextEdit>(parent, name);
    memo->setReadOnly(true);
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo->setFrameShape(QFrame::NoFrame);
    return memo;
}

} // namespace

// Meant to run once per frame, since each builder creates new widgets and overwrites the member
// pointers. The pages come first and the Setup calls after them, because handlers and added
// controls need widgets that already exist.
void TImportWizardFrame::BuildControls()
{
    plInfo = make<QWidget>(this, "plInfo");
    laInfo = label(plInfo, "laInfo");
    laInfo->setWordWrap(true);
    laInfo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    plSteps = make<QWidget>(this, "plSteps");
    ImportPageControl = make<QStackedWidget>(plSteps, "ImportPageControl");
    PanelSeparator = make<QWidget>(this, "PanelSeparator");
    PanelSeparator->setAutoFillBackground(true);
    plButton = BuildButtonBar();

    // Both name tables are indexed by the step constants, so their order must follow the numbering
    // of the steps. A surplus name does not compile, but a forgotten one leaves a null entry at
    // the end, which gives the widget an empty object name.
    static const char *const tabNames[ImportStepCount] = {
        "tsType", "tsFile", "tsDataMapping", "tsTextCSVDelimiter", "tsJsonXMLDelimiter", "tsFormat",
        "tsTable", "tsField", "tsMode",      "tsPreview",          "tsProgress"};
    static const char *const panelNames[ImportStepCount] = {
        "plStepType",  "plStepFile",  "plDataMapping", "plStepTextCSVDelimiter", "plStepJsonXmlDelimiter",
        "plStepFormat", "plStepTable", "plStepField",   "plStepMode",             "plStepPreview",
        "plStepProgress"};
    for (int step = 0; step < ImportStepCount; ++step) {
        // The page starts without a parent and addWidget makes the stack its owner. Pages are
        // added in step order, so the stack index equals the step number; setCurrentIndex(isType)
        // below relies on that. Inserting a page out of order would shift every later step.
        tsPages[step] = make<QWidget>(nullptr, tabNames[step]);
        plStepPanels[step] = make<QWidget>(tsPages[step], panelNames[step]);
        ImportPageControl->addWidget(tsPages[step]);
    }
    laImportType = label(plStepPanels[isType], "laImportType");
    BuildFilePage();
    BuildDataMappingPage();
    BuildDelimiterPage();
    BuildTagPage();
    BuildFormatPage();
    BuildTablePage();
    BuildFieldPage();
    BuildModePage();
    BuildPreviewPage();
    BuildProgressPage();
    SetupBreakEditors();
    SetupRunControls();
    SetupOptionHandlers();
    SetupTableButtons();
    SetupFormatTagIdentifier();
    ImportPageControl->setCurrentIndex(isType);
}

QWidget *TImportWizardFrame::BuildButtonBar()
{
    auto *bar = make<QWidget>(this, "plButton");
    btFirst = button(bar, "btFirst");
    btFirst->setText(QStringLiteral("<<"));
    btPrev = button(bar, "btPrev");
    btNext = button(bar, "btNext");
    btLast = button(bar, "btLast");
    btLast->setText(QStringLiteral(">>"));
    btStart = button(bar, "btStart");
    btCancelClose = button(bar, "btCancelClose");
    btOK = button(bar, "btOK");
    btSave = button(bar, "btSave");
    // setMenu does not take ownership of the menu, so it is given btSave as parent and is deleted
    // with the button.
    PopupSave = new QMenu(btSave);
    btSave->setMenu(PopupSave);
    btLog = button(bar, "btLog");
    btPause = button(bar, "btPause");
    btResume = button(bar, "btResume");
    btStop = button(bar, "btStop");
    btRestart = button(bar, "btRestart");
    // These depend on the state of the run or on how the wizard is hosted and start hidden. The
    // four step buttons and btCancelClose stay visible.
    for (QPushButton *hidden : {btSave, btLog, btPause, btResume, btStop, btRestart, btStart, btOK})
        hidden->hide();
    connect(btFirst, &QPushButton::clicked, this, [this] { FirstStep(); });
    connect(btPrev, &QPushButton::clicked, this, [this] {
        // On the first step Back belongs to the host, if it set a handler; otherwise PrevStep
        // decides. The first step is whatever FImportSteps begins with: if the list starts with
        // isFile, Back on the file page already calls the handler. The isEmpty test must stay in
        // front, since first() may not be called on an empty list.
        if (!FImportSteps.isEmpty() && FCurrentStep == FImportSteps.first() && FOnImportBack)
            FOnImportBack(this);
        else
            PrevStep();
    });
    connect(btNext, &QPushButton::clicked, this, [this] { NextStep(); });
    connect(btLast, &QPushButton::clicked, this, [this] { LastStep(); });
    connect(btCancelClose, &QPushButton::clicked, this, [this] {
        // The window around the frame is closed, not the frame. When the frame is itself the
        // top-level window, window() returns this and the click does nothing, as it does while
        // FCanClose is false.
        if (FCanClose && window() != this)
            window()->close();
    });
    connect(btOK, &QPushButton::clicked, this, [this] {
        // The controls of the current step are saved before the handler runs, so the host finds
        // the last edits in libkor. FImportDone is set before the call for the same reason: the
        // handler may already ask for it.
        SaveControlDataToLibKor(FCurrentStep);
        FImportDone = true;
        if (FOnImportDone)
            FOnImportDone(this);
    });
    return bar;
}

QWidget *TImportWizardFrame::BuildFilePage()
{
    QWidget *page = plStepPanels[isFile];
    plFileSelection = make<QWidget>(page, "plFileSelection");
    laImportFrom = label(plFileSelection, "laImportFrom");
    plFileSelectionSingle = make<QWidget>(plFileSelection, "plFileSelectionSingle");
    edImportFromSingle = edit(plFileSelectionSingle, "edImportFromSingle");
    btImportFromBrowseSingle = button(plFileSelectionSingle, "btImportFromBrowseSingle");
    btImportFromBrowseSingle->setText(QStringLiteral("..."));
    // The single-file row and its caption start hidden while the panel for several files is left
    // visible, so switching to a single file means changing both.
    plFileSelectionSingle->hide();
    laImportFrom->hide();

    plFileSelectionMultiple = make<QWidget>(plFileSelection, "plFileSelectionMultiple");
    plSourceTreePanel = make<QWidget>(plFileSelectionMultiple, "plSourceTreePanel");
    vtSourceFile = new TVTEditTree(plSourceTreePanel);
    vtSourceFile->setObjectName(QStringLiteral("vtSourceFile"));
    // Without root decoration, top-level rows have no expand arrow. The double-click handler below
    // therefore expands the row itself before it starts the edit.
    vtSourceFile->setRootIsDecorated(false);
    vtSourceFile->setSelectionMode(QAbstractItemView::SingleSelection);
    FSourceCountLink = new TSourceTreeCountLink(vtSourceFile, ScaleValue(4));
    vtSourceFile->setItemDelegateForColumn(1, FSourceCountLink);
    // Mouse events go to the viewport and not to the tree, so tracking and the filter are set
    // there. Tracking delivers moves with no button pressed, which the frame's event filter would
    // otherwise not see.
    vtSourceFile->viewport()->setMouseTracking(true);
    vtSourceFile->viewport()->installEventFilter(this);
    // The mapping is found by comparing item pointers, so an edited row that belongs to no mapping
    // changes no name. Duplicates are marked after the loop, when the new name is already in the
    // mapping.
    vtSourceFile->OnEdited = [this](TVTEditTree *tree, QTreeWidgetItem *node, int) {
        // The target name the user edited goes to the mapping at once.
        for (const auto &object : FTableMappingNodes)
            if (object->node == node)
                object->targetTableName = tree->FEditedText;
        MarkDuplicateSources();
    };
    // The target name is edited in place: with a choice of the existing
    // target tables on its own, as plain text when embedded.
    vtSourceFile->setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(vtSourceFile, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item, int column) {
        // A double click on a file edits it as the menu's Edit does.
        if (column == 1 && item) {
            item->setExpanded(true);
            // Going through the menu action keeps a single path for editing a source, and an
            // action that was explicitly disabled ignores the trigger too. The action is created
            // further down, which is fine because this handler runs only after the page is built.
            miChangeFile->trigger();
            return;
        }
        if (column != 2 || !item)
            return;
        // Column 2 can be edited only on rows that stand for a table mapping. Other rows have no
        // object that could take the new name, so the click ends here for them.
        const bool mappingNode = std::any_of(FTableMappingNodes.begin(), FTableMappingNodes.end(),
                                             [item](const auto &object) { return object->node == item; });
        if (!mappingNode)
            return;
        // NoEditTriggers stops only edits started by the user's own clicks and keys; editItem
        // still opens the editor, provided the item has the editable flag.
        if (FIsEmbbedMode) {
            vtSourceFile->editItem(item, 2);
            return;
        }
        // Each edit gets a fresh link. The member keeps it alive after this handler returns, and
        // assigning a new one destroys the link of the edit before.
        FEditLink = std::make_unique<TComboBoxEditLink>();
        FEditLink->SetupComboBoxItems(&vtSourceFileTargetTableNames);
        if (FEditLink->PrepareEdit(vtSourceFile, item, 2))
            FEditLink->BeginEdit();
    });
    PopupImportFromMultiple = new QMenu(vtSourceFile);
    miChangeFile = PopupImportFromMultiple->addAction(Localization::rsIWEditSource, this, [this] { EditSelectedSource(); });
    vtSourceFile->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(vtSourceFile, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) { SourceTreeContextMenu(at); });
    plImportFromHintsContainerMultiple = make<QWidget>(plFileSelectionMultiple, "plImportFromHintsContainerMultiple");
    laImportFromMultipleEmpty = label(plImportFromHintsContainerMultiple, "laImportFromMultipleEmpty");
    laImportFromMultipleEmpty->setWordWrap(true);
    laImportFromMultipleEmpty->setAlignment(Qt::AlignCenter);
    btAddFilesMultiple = button(plFileSelectionMultiple, "btAddFilesMultiple");
    btOrderMoveUp = button(plFileSelectionMultiple, "btOrderMoveUp");
    btOrderMoveUp->setText(QStringLiteral("\u25B2"));
    btOrderMoveDown = button(plFileSelectionMultiple, "btOrderMoveDown");
    btOrderMoveDown->setText(QStringLiteral("\u25BC"));
    // Adding and ordering sources come with the source commands; until then
    // the buttons stay hidden rather than offer nothing.
    for (QPushButton *later : {btAddFilesMultiple, btOrderMoveUp, btOrderMoveDown})
        later->hide();

    laEncoding = label(page, "laEncoding");
    cbEncoding = combo(page, "cbEncoding");
    // An editable box accepts typed text, so code reading it cannot count on the current index
    // matching what is shown.
    cbEncoding->setEditable(true);

    plTableSelection = make<QWidget>(page, "plTableSelection");
    laTables = label(plTableSelection, "laTables");
    clTables = make<QListWidget>(plTableSelection, "clTables");
    btSelectAll = button(plTableSelection, "btSelectAll");
    btUnselectAll = button(plTableSelection, "btUnselectAll");
    btAddQry = button(plTableSelection, "btAddQry");
    btDelQry = button(plTableSelection, "btDelQry");
    btModQry = button(plTableSelection, "btModQry");
    btSecurity = button(plTableSelection, "btSecurity");
    // The check marks hold the choice of tables, not the list's selection. This handler and the
    // next touch every row, and with an empty list they do nothing.
    connect(btSelectAll, &QPushButton::clicked, this, [this] {
        for (int i = 0; i < clTables->count(); ++i)
            clTables->item(i)->setCheckState(Qt::Checked);
    });
    connect(btUnselectAll, &QPushButton::clicked, this, [this] {
        for (int i = 0; i < clTables->count(); ++i)
            clTables->item(i)->setCheckState(Qt::Unchecked);
    });
    // Shown for sources that support them (set when the page is set up).
    for (QPushButton *optional : {btAddQry, btDelQry, btModQry, btSecurity})
        optional->hide();

    plFilePreview = make<QWidget>(page, "plFilePreview");
    laFilePreview = label(plFilePreview, "laFilePreview");
    FFilePreviewMemo = previewMemo(plFilePreview, "FFilePreviewMemo");
    plFilePreviewEmpty = make<QWidget>(plFilePreview, "plFilePreviewEmpty");
    laFilePreviewEmpty = label(plFilePreviewEmpty, "laFilePreviewEmpty");
    laFilePreviewEmpty->setAlignment(Qt::AlignCenter);
    // The preview follows the selection, and that includes its loss: the signal also comes when
    // nothing is selected any more, so UpdateFilePreview is called in that case too.
    connect(vtSourceFile, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateFilePreview(); });
    return page;
}

QWidget *TImportWizardFrame::BuildDataMappingPage()
{
    QWidget *page = plStepPanels[isDataMapping];
    plImportFilesTree = make<QWidget>(page, "plImportFilesTree");
    laImportFileTreeTitle = label(plImportFilesTree, "laImportFileTreeTitle");
    vtObjects = make<QTreeWidget>(plImportFilesTree, "vtObjects");
    vtObjects->setHeaderHidden(true);
    vtObjects->setDragDropMode(QAbstractItemView::DragDrop);
    vtObjects->setAcceptDrops(true);
    // Drag, drop and mouse events arrive at the viewport, so a filter on the tree itself would
    // miss them.
    vtObjects->viewport()->installEventFilter(this);
    vtObjects->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(vtObjects, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) { ShowSettingTreeMenu(at); });
    // The current item is null when the tree is cleared or loses its current row, and that null is
    // passed on to DataMappingNodeChanged. The previous item is dropped.
    connect(vtObjects, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *current, QTreeWidgetItem *) { DataMappingNodeChanged(current); });

    sbObjectBatch = make<QScrollArea>(page, "sbObjectBatch");
    sbObjectBatch->setFrameShape(QFrame::NoFrame);
    // Created without a parent because setWidget makes the scroll area its owner. The area is not
    // set to resize its widget, so plFormat keeps the size given by code and scrolls when that
    // exceeds the view.
    plFormat = make<QWidget>(nullptr, "plFormat");
    sbObjectBatch->setWidget(plFormat);
    laSettingPathTitle = label(plFormat, "laSettingPathTitle");
    laSettingPathTitleValue = label(plFormat, "laSettingPathTitleValue");
    laFormatEncoding = label(plFormat, "laFormatEncoding");
    cbFormatEncoding = combo(plFormat, "cbFormatEncoding");
    laFormatRecordDelimiter = label(plFormat, "laFormatRecordDelimiter");
    cbFormatRecordDelimiter = combo(plFormat, "cbFormatRecordDelimiter");
    rbFormatDelimited = make<QRadioButton>(plFormat, "rbFormatDelimited");
    rbFormatFixedWidth = make<QRadioButton>(plFormat, "rbFormatFixedWidth");
    laFormatFieldDelimiter = label(plFormat, "laFormatFieldDelimiter");
    cbFormatFieldDelimiter = combo(plFormat, "cbFormatFieldDelimiter");
    edFormatFieldDelimiter = edit(plFormat, "edFormatFieldDelimiter");
    laFormatTextQualifier = label(plFormat, "laFormatTextQualifier");
    edFormatTextQualifier = edit(plFormat, "edFormatTextQualifier");
    plFormatControlFrame = make<QWidget>(plFormat, "plFormatControlFrame");
    // The wheel scrolls the page, never the choice of a settings box.
    for (QComboBox *box : {cbFormatEncoding, cbFormatRecordDelimiter, cbFormatFieldDelimiter})
        box->setFocusPolicy(Qt::StrongFocus);
    // The focus policy only keeps the wheel from giving a box the focus; a wheel event over the
    // box would still change its choice. The filter lets the frame see that event before the box
    // does.
    for (QComboBox *box : {cbFormatEncoding, cbFormatRecordDelimiter, cbFormatFieldDelimiter})
        box->installEventFilter(this);

    plField = make<QWidget>(page, "plField");
    laFieldSourceTable = label(plField, "laFieldSourceTable");
    laFieldSourceTableValue = label(plField, "laFieldSourceTableValue");
    laFieldTargetTable = label(plField, "laFieldTargetTable");
    laFieldTargetTableValue = label(plField, "laFieldTargetTableValue");
    laFieldConditionQuery = label(plField, "laFieldConditionQuery");
    laFieldConditionQueryValue = label(plField, "laFieldConditionQueryValue");
    btFieldConditionQuery = button(plField, "btFieldConditionQuery");
    btFieldConditionQuery->hide();
    // A QLabel has no clicked signal, so the frame's event filter has to pick up the mouse events;
    // the hand cursor shows that the text can be clicked.
    laFieldConditionQueryValue->installEventFilter(this);
    laFieldConditionQueryValue->setCursor(Qt::PointingHandCursor);
    laFieldMappings = label(plField, "laFieldMappings");
    // This grid has 8 columns and the one on the field page 7, yet both pass through
    // SetupFieldGridEdits. Code shared by the two must not assume one column count.
    ngFieldMapping2 = grid(plField, "ngFieldMapping2", 8);
    SetupFieldGridEdits(ngFieldMapping2);
    ngFieldMapping2->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ngFieldMapping2, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { ShowFieldGridMenu(at); });

    plResultPreview = make<QWidget>(page, "plResultPreview");
    laResultPreview = label(plResultPreview, "laResultPreview");
    plResultPreviewContent = make<QWidget>(plResultPreview, "plResultPreviewContent");
    FSettingFilePreviewMemo = previewMemo(plResultPreviewContent, "FSettingFilePreviewMemo");
    // Stays hidden until UpdateSettingFilePreview has text for it; that method hides the data
    // frame first, so the two do not show together.
    FSettingFilePreviewMemo->hide();
    plField->hide();
    return page;
}

QWidget *TImportWizardFrame::BuildDelimiterPage()
{
    QWidget *page = plStepPanels[isTextCSVDelimiter];
    laRecordDelimiter = label(page, "laRecordDelimiter");
    cbRecordDelimiter = combo(page, "cbRecordDelimiter");
    rbDelimited = make<QRadioButton>(page, "rbDelimited");
    rbFixedWidth = make<QRadioButton>(page, "rbFixedWidth");
    plStepDelimiter_d = make<QWidget>(page, "plStepDelimiter_d");
    laFieldDelimiter = label(plStepDelimiter_d, "laFieldDelimiter");
    cbFieldDelimiter = combo(plStepDelimiter_d, "cbFieldDelimiter");
    edFieldDelimiter = edit(plStepDelimiter_d, "edFieldDelimiter");
    laTextQualifier = label(plStepDelimiter_d, "laTextQualifier");
    edTextQualifier = edit(plStepDelimiter_d, "edTextQualifier");
    plStepDelimiter_f = make<QWidget>(page, "plStepDelimiter_f");
    laBreaks = label(plStepDelimiter_f, "laBreaks");
    laBreaks->setWordWrap(true);
    // One handler is enough for both panels: radio buttons under the same parent exclude each
    // other, so choosing rbFixedWidth switches rbDelimited off and arrives here with on false. The
    // libkor side of the change is attached to rbFixedWidth in SetupBreakEditors.
    connect(rbDelimited, &QRadioButton::toggled, this, [this](bool on) {
        plStepDelimiter_d->setVisible(on);
        plStepDelimiter_f->setVisible(!on);
    });
    return page;
}

QWidget *TImportWizardFrame::BuildTagPage()
{
    QWidget *page = plStepPanels[isJsonXMLDelimiter];
    laTagIdentifier = label(page, "laTagIdentifier");
    cbTagIdentifier = combo(page, "cbTagIdentifier");
    ckIncludeTagAttributesAsTableField = make<QCheckBox>(page, "ckIncludeTagAttributesAsTableField");
    return page;
}

QWidget *TImportWizardFrame::BuildFormatPage()
{
    QWidget *page = plStepPanels[isFormat];
    ckFieldNameRow = make<QCheckBox>(page, "ckFieldNameRow");
    edFieldNameRow = edit(page, "edFieldNameRow");
    connect(ckFieldNameRow, &QCheckBox::toggled, edFieldNameRow, &QWidget::setEnabled);
    laFirstDataRow = label(page, "laFirstDataRow");
    edFirstDataRow = edit(page, "edFirstDataRow");
    laLastDataRow = label(page, "laLastDataRow");
    edLastDataRow = edit(page, "edLastDataRow");
    laDateTimeFormats = label(page, "laDateTimeFormats");
    laDateOrder = label(page, "laDateOrder");
    cbDateOrder = combo(page, "cbDateOrder");
    laDateTimeOrder = label(page, "laDateTimeOrder");
    cbDateTimeOrder = combo(page, "cbDateTimeOrder");
    laDateDelimiter = label(page, "laDateDelimiter");
    edDateDelimiter = edit(page, "edDateDelimiter");
    ckYearDelimiter = make<QCheckBox>(page, "ckYearDelimiter");
    edYearDelimiter = edit(page, "edYearDelimiter");
    connect(ckYearDelimiter, &QCheckBox::toggled, edYearDelimiter, &QWidget::setEnabled);
    // The signal fires only on a change, and a new check box starts unchecked, so the connection
    // alone would leave the edit enabled until the first click. Setting it here makes both agree
    // from the start.
    edYearDelimiter->setEnabled(ckYearDelimiter->isChecked());
    laTimeDelimiter = label(page, "laTimeDelimiter");
    edTimeDelimiter = edit(page, "edTimeDelimiter");
    laDateTimeExample = label(page, "laDateTimeExample");
    laDateTimeExampleResult = label(page, "laDateTimeExampleResult");
    laOtherFormats = label(page, "laOtherFormats");
    laDecimalSymbol = label(page, "laDecimalSymbol");
    edDecimalSymbol = edit(page, "edDecimalSymbol");
    laBinaryDataEncoding = label(page, "laBinaryDataEncoding");
    cbBinaryDataEncoding = combo(page, "cbBinaryDataEncoding");
    return page;
}

QWidget *TImportWizardFrame::BuildTablePage()
{
    ngTableMapping = grid(plStepPanels[isTable], "ngTableMapping", 4);
    return plStepPanels[isTable];
}

QWidget *TImportWizardFrame::BuildFieldPage()
{
    QWidget *page = plStepPanels[isField];
    laSourceTable = label(page, "laSourceTable");
    cbSourceTable = combo(page, "cbSourceTable");
    laTargetTable = label(page, "laTargetTable");
    laTargetTableValue = label(page, "laTargetTableValue");
    ngFieldMapping = grid(page, "ngFieldMapping", 7);
    SetupFieldGridEdits(ngFieldMapping);
    ngFieldMapping->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ngFieldMapping, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { ShowFieldPageMenu(at); });
    btCondition = button(page, "btCondition");
    btCondition->hide();
    // The activated signal comes only from a choice by the user, not when code fills the box or
    // sets its index, so loading the page does not trigger a save. Saving must come before
    // loading, while the grid still holds the edited rows; the load replaces them.
    connect(cbSourceTable, &QComboBox::activated, this, [this] {
        SaveFieldMappings();
        LoadControlDataFromLibKor_FieldMappings(true);
    });
    return page;
}

QWidget *TImportWizardFrame::BuildModePage()
{
    QWidget *page = plStepPanels[isMode];
    laImportMode = label(page, "laImportMode");
    btAdvanced = button(page, "btAdvanced");
    btAdvanced->hide();
    FImportModeGroup = new QButtonGroup(this);
    // One choice per import mode, its value in the button's "Tag".
    for (int mode = 0; mode < 6; ++mode) {
        // All six buttons get the same object name, so a search by name cannot tell them apart.
        // Use the group, the list or the "Tag" property instead.
        auto *choice = make<QRadioButton>(page, "rbImportMode");
        choice->setProperty("Tag", mode);
        // The group id, the "Tag" and the position in the list are all the mode number. The third
        // button, for instance, has 2 in all three, so checkedId() gives the mode directly, or -1
        // when nothing is chosen.
        FImportModeGroup->addButton(choice, mode);
        FImportModeRadioButtonList.append(choice);
    }
    return page;
}

QWidget *TImportWizardFrame::BuildPreviewPage()
{
    QWidget *page = plStepPanels[isPreview];
    laPreviewTable = label(page, "laPreviewTable");
    cbPreviewTable = combo(page, "cbPreviewTable");
    // The object name differs from the member name here, so a lookup by name has to use
    // plPreviewDataContainer.
    plPreviewGrid = make<QWidget>(page, "plPreviewDataContainer");
    laMsgPreviewError = label(page, "laMsgPreviewError");
    ckContinueOnError = make<QCheckBox>(page, "ckContinueOnError");
    // As on the field page, only a choice by the user reloads the data; filling the box from code
    // does not, so the filling code has to load the first preview itself.
    connect(cbPreviewTable, &QComboBox::activated, this, [this] { LoadPreviewData(); });
    return page;
}

QWidget *TImportWizardFrame::BuildProgressPage()
{
    QWidget *page = plStepPanels[isProgress];
    // The two name tables run in parallel: index 2 is laProgressErrors here and edProgressErrors
    // below. Anything that fills laProgress or edProgress by index depends on this order, so a new
    // figure must go to the same position in both, and the count of 8 must follow.
    static const char *const labels[8] = {"laProgressTables",  "laProgressProcessed", "laProgressErrors",
                                          "laProgressAdded",   "laProgressUpdated",   "laProgressDeleted",
                                          "laProgressTime",    "laProgressImportFrom"};
    static const char *const edits[8] = {"edProgressTables", "edProgressProcessed", "edProgressErrors",
                                         "edProgressAdded",  "edProgressUpdated",   "edProgressDeleted",
                                         "edProgressTime",   "edProgressImportFrom"};
    for (int i = 0; i < 8; ++i) {
        laProgress[i] = label(page, labels[i]);
        edProgress[i] = edit(page, edits[i]);
        // Read-only and without a frame, the edit looks like a label, but its text can still be
        // selected and copied.
        edProgress[i]->setReadOnly(true);
        edProgress[i]->setFrame(false);
    }
    laProgressResult = label(page, "laProgressResult");
    btMessageLog = button(page, "btMessageLog");
    btMessageLog->hide();
    ProgressBarImport = make<QProgressBar>(page, "ProgressBarImport");
    // The bar counts in thousandths, which moves it in finer steps than whole percents: a quarter
    // of the work is the value 250 and is displayed as 25 %. Values passed to it must be scaled to
    // this range first.
    ProgressBarImport->setRange(0, 1000);
    plProgressMsg = make<QWidget>(page, "plProgressMsg");
    meProgressMsg = previewMemo(plProgressMsg, "meProgressMsg");
    return page;
}
