// The editor panel of the data viewer: below the views, behind the splitter
// spEditor, one pane at a time shows the current cell as text, JSON, hex,
// a picture or a web page. Edits in the text, JSON and hex panes and the
// picture buttons go back into the cell through the 100 ms multi-cell
// timer; a value that cannot be read leaves the panes empty and read-only,
// so nothing stale is ever written back.
#include "DataEditFrame.h"
#include "DataEditHistoryPane.h"
#include "DataEditFramePanels.h"

#include "CCZelmora.h"
#include "DialogServices.h"
#include "DataEditEditorRules.h"
#include "DataEditImageView.h"
#include "DataEditOptions.h"
#include "DataEditWebView.h"
#include "EEMemo.h"
#include "Localization.h"
#include "MPHexEditor.h"
#include "MessageDialogs.h"
#include "TovelField.h"
#include "ScaledFont.h"
#include "ZelmoraControls.h"
#include "ZelmoraOptions.h"

#include <QAction>
#include <cmath>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QSaveFile>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QSplitter>
#include <QScrollArea>
#include <QTreeWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace libkorInterface;
using dataeditframe::makePanel;

namespace {

constexpr int SplitterMinimum = 60;
// Lies outside the tab numbers 0 to 8, so paneOf returns null for it and SetShowActiveEditor finds
// no pane to show. In FActiveEditorType it means that no pane has been chosen yet.
constexpr TAssistantEditorType NoPane = 255;

// The open or save dialog of the picture buttons, without a file filter;
// empty when the user cancels.
QString askFileName(QWidget *parent, bool save, const QString &proposed = QString())
{
    QFileDialog dialog(parent);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (!proposed.isEmpty())
        dialog.selectFile(proposed);
    if (ExecModalDialog(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

// The bytes of the file the user picks for the picture pane; false when
// the user cancels or the file cannot be read (which is said).
bool readPictureFile(QWidget *parent, QByteArray &bytes)
{
    const QString path = askFileName(parent, false);
    if (path.isEmpty())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ShowErrorMessage(file.errorString());
        return false;
    }
    // Assigned after the open has succeeded: the callers pass FMS itself, and a cancelled dialog
    // or a file that cannot be opened must leave the bytes of the current cell in it.
    bytes = file.readAll();
    return true;
}

} // namespace

// --- Construction ------------------------------------------------------------------------

void TDataEditFrame::buildEditorPanel(QWidget *parent)
{
    PanelEditor = makePanel(parent);
    PanelEditorTab = makePanel(PanelEditor, QBoxLayout::LeftToRight);
    // The strip keeps its own height; the pane below takes the rest.
    PanelEditorTab->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    PanelEditorTab->setFixedHeight(32);
    FTabControl = new TUnderlineTabControl(PanelEditorTab);
    if (const std::optional<QFont> font = ObtainScaledFont(FTabControl, &ZelmoraOptions.InterfaceFont))
        FTabControl->setFont(*font);
    // The position of a caption is its editor type: 0 statistics, 2 text, 3 JSON, 4 hex, 5 image,
    // 6 web, 8 history, with separators at 1 and 7. paneOf, SetShowActiveEditor and the host
    // callbacks use the same numbers, so a caption put in between would shift every type behind
    // it.
    const QStringList captions = {Localization::rsDSDColumnStatistics, QStringLiteral("-"), Localization::rsDETabText,
                                  Localization::rsDETabJSON, Localization::rsDETabHex, Localization::rsDETabImage,
                                  Localization::rsDETabWeb, QStringLiteral("-"), Localization::rsDETabHistory};
    for (const QString &caption : captions)
        FTabControl->AddTab(caption);
    // Column statistics and history are other subsystems' panes: offered by
    // their hosts. A separator shows only between two offered captions.
    FTabControl->SetTabVisible(0, false);
    FTabControl->SetTabVisible(8, false);
    // Chosen before OnChange is assigned: the handler leads to SetShowActiveEditor, which walks
    // over panes that are created further down.
    FTabControl->SetTabIndex(2);
    FTabControl->OnChange = [this](QObject *) {
        const int index = FTabControl->TabIndex();
        if (index >= 0 && index <= 8)
            SetShowActiveEditor(TAssistantEditorType(index));
    };
    PanelEditorTab->layout()->addWidget(FTabControl);
    static_cast<QBoxLayout *>(PanelEditorTab->layout())->addStretch();
    FEditorPaneExpandCollapseButton = dataeditframe::barButton(PanelEditorTab, QStringLiteral("▲"), Localization::rsDEExpand);
    connect(FEditorPaneExpandCollapseButton, &QToolButton::clicked, this, [this] { ToggleEditorPanelExpanded(); });
    FEditorPaneHideButton = dataeditframe::barButton(PanelEditorTab, QStringLiteral("✕"), Localization::rsDEHidePanel);
    connect(FEditorPaneHideButton, &QToolButton::clicked, this, [this] { EditorPaneHideButtonClick(); });
    PanelEditor->layout()->addWidget(PanelEditorTab);

    // Filled and shown by editorReadFailed; the next value that SetEditor reads hides it again.
    laEditorError = new QLabel(PanelEditor);
    laEditorError->setWordWrap(true);
    laEditorError->setStyleSheet(QStringLiteral("color:#c0392b; padding:2px 4px;"));
    laEditorError->hide();
    PanelEditor->layout()->addWidget(laEditorError);

    // Builds the text and the JSON pane alike. The members come in by reference and are assigned
    // first, because the handlers below copy the editor pointer at the moment they are made and
    // later compare it with FMeEditor and FJsonEditor.
    auto memoPane = [this](QWidget *&panel, TEEMemo *&editor) {
        panel = makePanel(PanelEditor);
        editor = new TEEMemo(bsNone);
        editor->setParent(panel);
        panel->layout()->addWidget(editor);
        editor->HandleNeeded();
        editor->SetWordWrap(true);
        // The event filter and the context menu belong to the inner editing window, which is why
        // HandleNeeded runs before this test. Without that window the pane gets neither.
        if (editor->EditingWindow()) {
            editor->EditingWindow()->installEventFilter(this);
            editor->EditingWindow()->setContextMenuPolicy(Qt::CustomContextMenu);
            connect(editor->EditingWindow(), &QWidget::customContextMenuRequested, this,
                    [this, editor](const QPoint &pos) {
                        // Both memos share one menu. The language list is for the text pane and
                        // the beautifier for the JSON pane; the separator N3 goes when neither
                        // entry is shown.
                        acLanguageM->setVisible(editor == FMeEditor);
                        acBeautifyM->setVisible(editor == FJsonEditor);
                        N3->setVisible(acLanguageM->isVisible() || acBeautifyM->isVisible());
                        PopupRightClick->popup(editor->EditingWindow()->mapToGlobal(pos));
                    });
        }
        editor->OnTextModified = [this, editor](qint64, qint64) { meEditorChange(editor); };
        panel->hide();
        PanelEditor->layout()->addWidget(panel);
    };
    memoPane(PanelEditorMemo, FMeEditor);
    memoPane(PanelEditorJson, FJsonEditor);
    FJsonEditor->SetLanguage(CodeJSON);

    PanelEditorHex = makePanel(PanelEditor);
    hexEditor = new TMPHexEditor(PanelEditorHex);
    hexEditor->setFrameShape(QFrame::NoFrame);
    hexEditor->OnChange = [this] { hexEditorChange(); };
    PanelEditorHex->layout()->addWidget(hexEditor);
    PanelEditorHex->hide();
    PanelEditor->layout()->addWidget(PanelEditorHex);

    PanelEditorImage = new TDataEditImageView(PanelEditor);
    PanelEditorImage->OnLoadClick = [this] { btImageLoadClick(); };
    PanelEditorImage->OnSaveClick = [this] { btImageSaveClick(); };
    PanelEditorImage->OnClearClick = [this] { btImageClearClick(); };
    PanelEditorImage->hide();
    PanelEditor->layout()->addWidget(PanelEditorImage);

    PanelEditorWeb = makePanel(PanelEditor);
    WebBrowser1 = new TDataEditWebView(PanelEditorWeb);
    PanelEditorWeb->layout()->addWidget(WebBrowser1);
    PanelEditorWeb->hide();
    PanelEditor->layout()->addWidget(PanelEditorWeb);

    // The statistics of a profiled column; offered only while a host profiles.
    PanelColumnStat = makePanel(PanelEditor);
    PanelColumnStat->hide();
    PanelEditor->layout()->addWidget(PanelColumnStat);

    PanelEditor->hide();
    buildEditorMenu();
}

void TDataEditFrame::buildEditorMenu()
{
    PopupRightClick = new QMenu(this);
    acUndoM = PopupRightClick->addAction(Localization::rsDEUndo, this, [this] { acUndoMClick(); });
    PopupRightClick->addSeparator();
    acCutM = PopupRightClick->addAction(Localization::rsDECut, this, [this] { acCutMClick(); });
    acCopyM = PopupRightClick->addAction(Localization::rsDECopy, this, [this] { acCopyMClick(); });
    acPasteM = PopupRightClick->addAction(Localization::rsDEPaste, this, [this] { acPasteMClick(); });
    PopupRightClick->addSeparator();
    acSelectAllM = PopupRightClick->addAction(Localization::rsDESelectAll, this, [this] { acSelectAllMClick(); });
    N3 = PopupRightClick->addSeparator();
    auto *language = new QMenu(Localization::rsDELanguage, PopupRightClick);
    acLanguageM = PopupRightClick->addMenu(language);
    auto lexerItem = [this, language](const QString &text, TEECodeLanguage code) {
        QAction *action = language->addAction(text, this, [this, code] {
            // On a MongoDB connection the JSON entry stands for the MongoDB lexer. Both fields are
            // set before SetEditorLexer runs, since it chooses from them; a picked language also
            // ends automatic detection.
            FLexer = code == CodeJSON && CCConnType() == ccMONGODB ? CodeMONGODB : code;
            AutoLexer = false;
            SetEditorLexer();
        });
        action->setCheckable(true);
        return action;
    };
    // Toggles detection. SetEditorLexer stores each detected language in FLexer through SetLexer,
    // so switching detection off starts from the language found last, not from an earlier manual
    // pick.
    acLexerAuto = language->addAction(Localization::rsDEAutoDetect, this, [this] {
        AutoLexer = !AutoLexer;
        SetEditorLexer();
    });
    acLexerAuto->setCheckable(true);
    language->addSeparator();
    acLexerJSON = lexerItem(Localization::rsDETabJSON, CodeJSON);
    acLexerHTML = lexerItem(Localization::rsDEHTML, CodeHTML);
    acLexerXML = lexerItem(Localization::rsDEXML, CodeXML);
    acLexerCSS = lexerItem(Localization::rsDECSS, CodeCSS);
    acLexerText = lexerItem(Localization::rsDETabText, CodeNone);
    // The caption is set at each opening because the connection type can differ from the one at
    // the time the menu was built.
    connect(language, &QMenu::aboutToShow, this, [this] {
        acLexerJSON->setText(CCConnType() == ccMONGODB ? Localization::rsDEMongoDB : Localization::rsDETabJSON);
    });
    acBeautifyM = PopupRightClick->addAction(Localization::rsDEBeautify, this, [this] { acBeautifyMClick(); });
    // Undo, paste and cut follow the editor on show at the moment of opening; a read-only value
    // leaves undo and copy to their own state but disables the two commands that would change the
    // text.
    connect(PopupRightClick, &QMenu::aboutToShow, this, [this] {
        TEEMemo *editor = IsShowingEditorJson() ? FJsonEditor : FMeEditor;
        acUndoM->setEnabled(editor->CanUndo());
        acPasteM->setEnabled(!editor->GetReadOnly());
        acCutM->setEnabled(!editor->GetReadOnly());
    });
    SetLexer(FLexer);
}

// --- Choosing and offering panes -------------------------------------------------------------

QWidget *TDataEditFrame::paneOf(int type) const
{
    // Types 1 and 7 are the separators and have no pane. An entry can also be null because its
    // pane does not exist yet, as with the history before it is first asked for, so callers test
    // the result.
    switch (type) {
    case 0: return PanelColumnStat;
    case 2: return PanelEditorMemo;
    case 3: return PanelEditorJson;
    case 4: return PanelEditorHex;
    case 5: return PanelEditorImage;
    case 6: return PanelEditorWeb;
    case 8: return FHistoryPane;
    default: return nullptr;
    }
}

bool TDataEditFrame::isShowingPane(int type) const
{
    QWidget *pane = paneOf(type);
    // isVisibleTo(this) asks whether the pane would show once the frame does, so the answer holds
    // while the frame itself is hidden, for example on a background tab. The type is compared as
    // well, because a pane can be visible before FActiveEditorType has followed.
    return pane && PanelEditor->isVisibleTo(this) && pane->isVisibleTo(this) && FActiveEditorType == type;
}

void TDataEditFrame::SetShowActiveEditor(TAssistantEditorType editorType)
{
    // The JSON view has no current cell to show, so panel, panes and the remembered type stay as
    // they are; SetEditor returns for the same view.
    if (ViewMode() == vmJson)
        return;
    bool any = false;
    for (int type : {0, 2, 3, 4, 5, 6, 8}) {
        QWidget *pane = paneOf(type);
        // A pane needs its tab to be offered. Asking for type 8 while the history tab is hidden
        // therefore shows nothing, and with no pane on show the whole panel is hidden below.
        const bool show = pane && type == editorType && FTabControl->GetTabVisible(type);
        if (pane)
            pane->setVisible(show);
        any = any || show;
    }
    // The panel is made visible before the ratio is applied, because SetEditorRatio merely stores
    // its value while the panel is hidden.
    if (any && !PanelEditor->isVisibleTo(this)) {
        PanelEditor->setVisible(true);
        SetEditorRatio(FEditorRatio);
    }
    PanelEditor->setVisible(any);
    ClampEditorPanelHeight();
    // NoPane does not overwrite FActiveEditorType, so ShowEditorPanel can reopen the pane that was
    // last in use. SetEditor(false) then loads the new pane only if it has not been filled for
    // this cell.
    if (editorType != NoPane) {
        FActiveEditorType = editorType;
        if (OnAssistantEditorChanged)
            OnAssistantEditorChanged(editorType);
        SetEditor(false);
    }
    if (FCCDatasetForDisplay && !PanelEditor->isVisibleTo(this))
        FocusGrid();
    if (btShowEditorPanel)
        btShowEditorPanel->setChecked(PanelEditor->isVisibleTo(this));
    UpdateEditorTabs();
}

void TDataEditFrame::offerEditorTab(int index, bool value)
{
    FTabControl->SetTabVisible(index, value);
    UpdateEditorTabs();
}

void TDataEditFrame::UpdateEditorTabs()
{
    bool anyTab = false;
    for (int tab : {0, 2, 3, 4, 5, 6, 8})
        anyTab = anyTab || FTabControl->GetTabVisible(tab);
    // With no tab offered the strip goes altogether. The loop below then moves the tab mark to the
    // pane really on show, which may have been opened by code and not by a click on the tab.
    PanelEditorTab->setVisible(anyTab);
    for (int type : {0, 2, 3, 4, 5, 6, 8})
        if (isShowingPane(type)) {
            FTabControl->SetTabIndex(type);
            break;
        }
}

void TDataEditFrame::SetShowHistory(bool value)
{
    // Called for its effect: the pane is made ready before its tab is offered. When hiding,
    // nothing is created, and FHistoryPane may still be null, hence the test below.
    if (value)
        HistoryPane();
    offerEditorTab(8, value);
    if (FHistoryPane)
        FHistoryPane->LayoutColumns();
}

void TDataEditFrame::EditorPaneHideButtonClick()
{
    // Every pane goes, and the tabs that only a host offers.
    SetShowHistory(false);
    ShowDataProfilerBottom(false);
    // Closes the panes here first and tells the host afterwards. HideEditorPanel differs: with a
    // host callback it leaves the hiding entirely to the host.
    SetShowActiveEditor(NoPane);
    if (OnAssistantEditorShow)
        OnAssistantEditorShow(false, NoPane);
}

// Reopens the last pane, or the text pane (2) if none was ever chosen.
void TDataEditFrame::ShowEditorPanel() { SetShowActiveEditor(FActiveEditorType == NoPane ? 2 : FActiveEditorType); }

void TDataEditFrame::HideEditorPanel()
{
    if (OnAssistantEditorShow)
        OnAssistantEditorShow(false, NoPane);
    else
        SetShowActiveEditor(NoPane);
}

// --- Height -------------------------------------------------------------------------------

void TDataEditFrame::SetEditorRatio(double value, bool roundUp)
{
    // Kept even while the panel is hidden; SetShowActiveEditor applies it when the panel comes up.
    FEditorRatio = value;
    if (!PanelEditor->isVisibleTo(this))
        return;
    // The two sizes share the splitter height without the handle. With a height of 600, a handle
    // of 4 and a ratio of 0.25, the editor gets 150 and the views 446. At a height of 601 the
    // exact value is 150.25, giving 150, or 151 with roundUp. The max keeps the upper size from
    // going negative when the ratio is near 1.
    const int total = spEditor->height() - spEditor->handleWidth();
    const double exact = spEditor->height() * value;
    const int editor = int(roundUp ? std::ceil(exact) : std::floor(exact));
    spEditor->setSizes({std::max(0, total - editor), editor});
    ClampEditorPanelHeight();
}

// Brings the panel's height back into the range that ClampEditorHeight allows. It runs after each
// change of ratio, after a pane is shown and on every resize of the frame, and touches the
// splitter only if the height really changes.
void TDataEditFrame::ClampEditorPanelHeight()
{
    if (!PanelEditor->isVisibleTo(this) || spEditor->height() <= 0)
        return;
    const QList<int> sizes = spEditor->sizes();
    if (sizes.size() < 2)
        return;
    const int parentHeight = spEditor->height();
    const int height = dataeditrules::ClampEditorHeight(sizes[1], parentHeight, SplitterMinimum, spEditor->handleWidth());
    if (height != sizes[1])
        spEditor->setSizes({parentHeight - spEditor->handleWidth() - height, height});
}

void TDataEditFrame::showEditorPanelExpanded(bool expanded)
{
    FEditorExpanded = expanded;
    FEditorPaneExpandCollapseButton->setToolTip(expanded ? Localization::rsDECollapse : Localization::rsDEExpand);
    FEditorPaneExpandCollapseButton->setText(expanded ? QStringLiteral("▼") : QStringLiteral("▲"));
}

void TDataEditFrame::ToggleEditorPanelExpanded()
{
    // The ratios are of the height the panel shares now: the pending-changes
    // bar takes its height from that area.
    const QList<int> sizes = spEditor->sizes();
    const int area = spEditor->height();
    // The height is measured, not taken from FEditorRatio, because the user may have dragged the
    // splitter since. The stored ratio is the fallback for a splitter without height or second
    // size.
    const double current = area > 0 && sizes.size() > 1 ? double(sizes[1]) / area : FEditorRatio;
    // The ratio of the state being left is stored before the other one is applied, so each state
    // keeps its own height. Leaving the collapsed state at 150 of 600 stores 0.25; if the expanded
    // panel is then dragged to 480, collapsing stores 0.8 and returns to 0.25.
    if (FEditorExpanded) {
        FEditorLastExpandedRatio = current;
        SetEditorRatio(FEditorLastCollapsedRatio);
    } else {
        FEditorLastCollapsedRatio = current;
        SetEditorRatio(FEditorLastExpandedRatio, true);
    }
    showEditorPanelExpanded(!FEditorExpanded);
}

void TDataEditFrame::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    ClampEditorPanelHeight();
}

// --- Reading the current cell ---------------------------------------------------------------

bool TDataEditFrame::currentCellPosition(int &recNo, int &column) const
{
    TCCDataset *dataset = FCCDatasetForDisplay;
    if (!dataset || !dataset->Active())
        return false;
    // recNo counts from 1, while column is the grid column from 0 without the indicator: Col 3
    // with an offset of 1 gives 2. Both are written before the check, so after a false result they
    // may hold a position without a field.
    recNo = dataset->RecNo();
    column = NGrid->Col() - NGrid->IndicatorOffset();
    return column >= 0 && column < NGrid->ColumnCount() && NGrid->Column(column)->Field;
}

// Reads the current cell in the forms the panes need: text, bytes, and sometimes bytes of its own
// for the web pane. No current cell counts as success and leaves the value untouched; false means
// that the dataset raised, with the message in error.
bool TDataEditFrame::ReadEditorValue(TDataEditCellValue &value, QString &error)
{
    TCCDataset *dataset = FCCDatasetForDisplay;
    int recNo = 0, column = 0;
    if (!currentCellPosition(recNo, column))
        return true;
    TField *field = NGrid->Column(column)->Field;
    // The raw calls count from 0, GetCellValueType from 1. For the third field in record 5 the
    // type is asked with 3 and 5, the data with 2 and 4. FieldNo is used and not the grid column,
    // since columns can be moved.
    const int columnIndex = field->FieldNo - 1;
    const int rowIndex = recNo - 1;
    try {
        const bool mongo = CCConnType() == ccMONGODB;
        const TCMDatasetValueType type = mongo ? dataset->GetCellValueType(field->FieldNo, recNo) : DatasetValueTypeDefault;
        auto raw = [&] {
            const char *data = nullptr;
            qint64 size = 0;
            dataset->ObtainRawData(columnIndex, rowIndex, data, size);
            // QByteArray copies the bytes here, so the value does not depend on the dataset's
            // buffer after the call. A null pointer or a size of zero gives an empty array.
            return data && size > 0 ? QByteArray(data, size) : QByteArray();
        };
        const QByteArray text = field->AsString().toUtf8();
        switch (type) {
        case DatasetValueTypeDocument:
        case DatasetValueTypeArray:
            // Documents and arrays have no byte form of their own for the panes: the hex pane
            // shows the same UTF-8 text as the text pane.
            value.Text = dataset->ObtainStringData(columnIndex, rowIndex).toUtf8();
            value.Bytes = value.Text;
            break;
        case DatasetValueTypeBinary:
        case DatasetValueTypeFunction:
        case DatasetValueTypeMD5:
        case DatasetValueTypeUser:
            // The text is the raw bytes as they are, with no conversion, so the text pane and the
            // hex pane show the same content.
            value.Bytes = raw();
            value.Text = value.Bytes;
            break;
        default:
            value.Text = text;
            value.Bytes = field->IsNull() ? QByteArray() : raw();
            // Of the MongoDB values that reach this branch, strings, code, symbols and UUIDs keep
            // their raw bytes. For the others, such as numbers and dates, the bytes become the
            // displayed text, so the hex pane shows that text and not the stored form.
            if (mongo && type != DatasetValueTypeString && type != DatasetValueTypeCode &&
                type != DatasetValueTypeSymbol && type != DatasetValueTypeCodeWScope && type != DatasetValueTypeUUID)
                value.Bytes = text;
            // The hex pane keeps the raw bytes of a UUID, while the web pane would have nothing
            // readable in them and gets the text.
            if (mongo && type == DatasetValueTypeUUID)
                value.WebBytes = text;
            break;
        }
        value.ReadOnly = dataset->ReadOnly() || field->ReadOnly ||
                         (mongo && (type == DatasetValueTypeUndefined || type == DatasetValueTypeMaxKey ||
                                    type == DatasetValueTypeMinKey));
        return true;
    } catch (const std::exception &failure) {
        error = QString::fromUtf8(failure.what());
        return false;
    }
}

void TDataEditFrame::editorReadFailed(const QString &error)
{
    // Nothing of the previous cell may stay in a pane that could be edited
    // and written into this one.
    FEditorReadFailed = true;
    // An edit armed earlier must not fire into a cell that could not be read. The flag set above
    // also makes meEditorChange, writeEditorText, hexEditorChange and the picture loading return
    // early until SetEditor reads a value again.
    FUpdateSelectedCellsTimer->stop();
    fillTextEditor(FMeEditor, {}, true);
    fillTextEditor(FJsonEditor, {}, true);
    // The change handler stays attached here, unlike in SetEditor: hexEditorChange returns at once
    // because FEditorReadFailed is already set.
    hexEditor->LoadFromStream({});
    hexEditor->SetReadOnlyView(true);
    FMS.clear();
    PanelEditorImage->ClearPicture(error);
    WebBrowser1->clear();
    laEditorError->setText(error);
    laEditorError->show();
}

// Puts a cell's value into a memo without it counting as an edit. The handler is detached and
// FFillingEditor set, otherwise meEditorChange could write the loaded text back. The memo is made
// writable for the load and gets its final state last; undo is cleared so that it cannot bring
// back the text of the previous cell.
void TDataEditFrame::fillTextEditor(TEEMemo *editor, const QByteArray &text, bool readOnly)
{
    FFillingEditor = true;
    const auto handler = editor->OnTextModified;
    editor->OnTextModified = nullptr;
    editor->SetReadOnly(false);
    editor->SetText(text);
    editor->ClearUndo();
    editor->SetModified(false);
    editor->SetReadOnly(readOnly);
    editor->OnTextModified = handler;
    FFillingEditor = false;
}

// Loads the pane on show with the current cell. Each pane has a flag that tells whether it already
// holds this cell, so panes out of sight are filled only when they are opened. With compulsory the
// cell is read again even though the position is the same.
void TDataEditFrame::SetEditor(bool compulsory)
{
    if (!PanelEditor || !PanelEditor->isVisibleTo(this) || ViewMode() == vmJson)
        return;
    int recNo = -1, column = -1;
    const bool hasCell = currentCellPosition(recNo, column);
    if (compulsory || recNo != FOldRow || column != FOldCol) {
        // A pending edit of the previous cell goes there before the panes move on.
        if (FUpdateSelectedCellsTimer->isActive() &&
            (FUpdateSelectedCellsSource == FMeEditor || FUpdateSelectedCellsSource == FJsonEditor))
            UpdateSelectedCellsTimerTimer(FUpdateSelectedCellsTimer);
        // Clearing all five flags marks each pane as stale. On the same cell without compulsory
        // they stay, and switching between panes already filled reads nothing.
        FEditorMemoSeted = FEditorHexSeted = FEditorImageSeted = FEditorWebSeted = FEditorJsonSeted = false;
        FOldRow = recNo;
        FOldCol = column;
    }
    const bool memo = IsShowingEditorMemo() && !FEditorMemoSeted;
    const bool json = IsShowingEditorJson() && !FEditorJsonSeted;
    const bool hex = IsShowingEditorHex() && !FEditorHexSeted;
    const bool image = IsShowingEditorImage() && !FEditorImageSeted;
    const bool web = IsShowingEditorWeb() && !FEditorWebSeted;
    if (!memo && !json && !hex && !image && !web)
        return;
    TDataEditCellValue value;
    QString error;
    if (ViewMode() == vmTree) {
        // The write into the tree node can lead back here; reloading the pane in the middle of
        // typing would replace the text and its undo steps.
        if (FWritingTreeValue)
            return; // the node took the panes' own text
        readTreeNodeValue(value);
    } else if (!hasCell) {
        return;
    } else if (!ReadEditorValue(value, error)) {
        editorReadFailed(error);
        return;
    }
    FEditorReadFailed = false;
    laEditorError->hide();
    // Remembers which cell the panes were filled for. meEditorChange and writeEditorText compare
    // it with the current cell, so text typed for one cell does not end up in another.
    FEditorTargetRecNo = recNo;
    FEditorTargetCol = column;
    if (memo) {
        fillTextEditor(FMeEditor, value.Text, value.ReadOnly);
        SetEditorLexer();
        FEditorMemoSeted = true;
    }
    if (json) {
        QString beautified;
        // Text that cannot be beautified, such as a plain string or broken JSON, is shown as it
        // is, so the JSON pane works for any value.
        const QByteArray shown = CoreFacade && !value.Text.isEmpty() &&
                                         CoreFacade->jsonBeautify(value.Text.constData(), value.Text.size(), beautified)
                                     ? beautified.toUtf8()
                                     : value.Text;
        fillTextEditor(FJsonEditor, shown, value.ReadOnly);
        FEditorJsonSeted = true;
    }
    FMS = value.Bytes;
    if (hex) {
        // The handler is taken off during the load, otherwise hexEditorChange could treat the
        // cell's own bytes as an edit and write them back.
        const auto handler = hexEditor->OnChange;
        hexEditor->OnChange = nullptr;
        hexEditor->LoadFromStream(FMS);
        hexEditor->SetReadOnlyView(value.ReadOnly);
        hexEditor->OnChange = handler;
        FEditorHexSeted = true;
    }
    if (image) {
        PanelEditorImage->LoadFMSImage(FMS);
        FEditorImageSeted = true;
    }
    if (web) {
        WebBrowser1->ShowDocument(value.WebBytes.value_or(FMS));
        FEditorWebSeted = true;
    }
}

bool TDataEditFrame::treeNodeIsBinary(TTreeViewVirtualNestedListDataNode *node)
{
    // A UUID counts as binary for the node but is shown and edited as text, so it is left out
    // here; the picture button refuses it for the same reason.
    return node && node->IsBinaryType() && node->ValueType() != DatasetValueTypeUUID;
}

void TDataEditFrame::readTreeNodeValue(TDataEditCellValue &value)
{
    TTreeViewVirtualNestedListDataNode *node = FTreeViewFrame->SelectedDataNode();
    TCCDataset *dataset = FCCDatasetForDisplay;
    if (!node || CCConnType() != ccMONGODB)
        return; // empty and read-only
    if (treeNodeIsBinary(node)) {
        const char *data = nullptr;
        qint64 size = 0;
        node->ObtainRawValue(data, size);
        value.Bytes = data && size > 0 ? QByteArray(data, size) : QByteArray();
        value.Text = value.Bytes;
    } else {
        value.Text = node->Value().toUtf8();
        value.Bytes = value.Text;
    }
    // The dataset must allow changes, and the node must be either editable or binary. The node's
    // own IsBinaryType is asked and not treeNodeIsBinary, so a UUID can still be edited as text.
    value.ReadOnly = !dataset || dataset->ReadOnly() || !dataset->CanModify() ||
                     !(node->CanEditValue() || node->IsBinaryType());
}

void TDataEditFrame::writeTreeNodeValue(const QByteArray &bytes)
{
    // The node takes the text at once: the tree's selection may move on
    // before a timer would run, and the text belongs to this node only.
    FWritingTreeValue = true;
    // FWritingTreeValue is set around this call so that a SetEditor it triggers returns before
    // refilling the pane the text came from.
    FTreeViewFrame->SetBackTreeViewValueData(bytes.constData(), bytes.size());
    FWritingTreeValue = false;
}

// Keeps the editor pane in step with the grid. While the user types in the cell, the pane follows
// the in-place text and the update of the selected cells is armed; otherwise the pane is read from
// the cell again.
void TDataEditFrame::NGridChange(QObject *)
{
    TInplaceEdit *editor = NGrid->InplaceEditor();
    const bool typing = editor && NGrid->EditorMode() && editor->isModified();
    if (typing)
        ArmSelectedCellsUpdate(NGrid);
    else if (editor && NGrid->EditorMode() && FUpdateSelectedCellsSource == NGrid)
        // The editor is being left with its text written into the cell: the
        // selected cells take it now, with the edit it belongs to, and no
        // timer brings it back after that edit is posted or dropped.
        FlushSelectedCellsUpdate(nullptr);
    TField *field = gridSelectedField();
    if (field && PanelEditor->isVisibleTo(this) && ViewMode() != vmTree && !FEditorReadFailed) {
        if (typing) {
            // The pane on show follows each change of the typed text.
            const QByteArray text = editor->text().toUtf8();
            // Compared first because filling clears the undo steps and resets the modified state,
            // which is not wanted when the pane already has this text.
            if (IsShowingEditorMemo() && FMeEditor->EEMemoText().toUtf8() != text) {
                fillTextEditor(FMeEditor, text, FMeEditor->GetReadOnly());
            } else if (IsShowingEditorJson()) {
                QString beautified;
                const QByteArray shown = CoreFacade && !text.isEmpty() &&
                                                 CoreFacade->jsonBeautify(text.constData(), text.size(), beautified)
                                             ? beautified.toUtf8()
                                             : text;
                if (FJsonEditor->EEMemoText().toUtf8() != shown)
                    fillTextEditor(FJsonEditor, shown, FJsonEditor->GetReadOnly());
            } else if (IsShowingEditorHex()) {
                FMS = text;
                const auto handler = hexEditor->OnChange;
                hexEditor->OnChange = nullptr;
                hexEditor->LoadFromStream(FMS);
                hexEditor->OnChange = handler;
            } else if (IsShowingEditorImage()) {
                FMS = text;
                PanelEditorImage->LoadFMSImage(FMS);
            }
            // Just the pane on show has been brought up to date. The others become stale and load
            // when they are opened; the web page does not follow typing and is marked stale even
            // when it is visible.
            FEditorMemoSeted = IsShowingEditorMemo();
            FEditorJsonSeted = IsShowingEditorJson();
            FEditorHexSeted = IsShowingEditorHex();
            FEditorImageSeted = IsShowingEditorImage();
            FEditorWebSeted = false;
        } else {
            // A value written by a popup editor or a cancel: the pane reads
            // the cell again, unless its text differs only in letter case.
            TDataEditCellValue value;
            QString error;
            // A failed read also counts as different: SetEditor(true) then repeats it and shows
            // the error. Since the comparison ignores case, a cell that turned from "abc" into
            // "ABC" leaves the pane with "abc".
            const bool sameText = IsShowingEditorMemo() && ReadEditorValue(value, error) &&
                                  FMeEditor->EEMemoText().compare(QString::fromUtf8(value.Text), Qt::CaseInsensitive) == 0;
            if (!sameText)
                SetEditor(true);
        }
    }
    ShowHidePostAllPanel(false);
}

void TDataEditFrame::SetLexer(TEECodeLanguage value)
{
    // The language is stored even before the menu exists; buildEditorMenu calls this again at its
    // end to set the check marks.
    FLexer = value;
    if (!acLexerAuto)
        return;
    acLexerAuto->setChecked(AutoLexer);
    acLexerJSON->setChecked(value == CodeMONGODB || value == CodeJSON);
    acLexerHTML->setChecked(value == CodeHTML);
    acLexerXML->setChecked(value == CodeXML);
    acLexerCSS->setChecked(value == CodeCSS);
    acLexerText->setChecked(value == CodeNone);
}

void TDataEditFrame::SetEditorLexer()
{
    // At most the first 1000 positions of the text are taken as a sample, which keeps the choice
    // cheap for large values. ChooseLexer also gets a callback that lets the memo detect a
    // language itself.
    const qint64 length = std::min<qint64>(FMeEditor->GetTextLength(), 1000);
    QByteArray head(int(length), '\0');
    if (length > 0)
        FMeEditor->GetTextInRange(head.data(), 0, length);
    const TEECodeLanguage language =
        dataeditrules::ChooseLexer(AutoLexer, FLexer, CCConnType() == ccMONGODB, head, [this] {
            FMeEditor->AutoDetectNonDBLanguage();
            return FMeEditor->GetLanguage();
        });
    FMeEditor->SetLanguage(language);
    // The menu keeps the user's own choice while detection is on.
    SetLexer(AutoLexer ? language : FLexer);
    FMeEditor->SetShowLineNumber(language == CodeMONGODB || language == CodeCSS || language == CodeHTML ||
                                 language == CodeXML || language == CodeJSON);
    FMeEditor->SetWordWrap(true);
}

// --- Writing back -------------------------------------------------------------------------------

void TDataEditFrame::meEditorChange(TEEMemo *editor)
{
    // Three cases are no edit by the user: the pane is being filled, the last read failed, or the
    // editor reports no modification.
    if (FFillingEditor || FEditorReadFailed || !editor->Modified())
        return;
    if (ViewMode() == vmTree) {
        if (editor->GetReadOnly())
            return;
        writeTreeNodeValue(editor->EEMemoText().toUtf8());
        // The edited pane keeps its own flag, so it is not refilled under the user's hands. The
        // other panes now show an old value and are marked stale, including the other of the two
        // text panes.
        FEditorHexSeted = FEditorImageSeted = FEditorWebSeted = false;
        if (editor == FMeEditor)
            FEditorJsonSeted = false;
        else
            FEditorMemoSeted = false;
        return;
    }
    if (ViewMode() == vmJson)
        return;
    TCCDataset *dataset = FCCDatasetForDisplay;
    int recNo = 0, column = 0;
    if (!dataset || dataset->ReadOnly() || !currentCellPosition(recNo, column))
        return;
    // The pane still belongs to another cell than the current one, so its change is not armed for
    // this one.
    if (recNo != FEditorTargetRecNo || column != FEditorTargetCol)
        return;
    // Refused text stays in the pane with a beep, but nothing is armed and the cell keeps its
    // value.
    if (!NGrid->ValidCharsAndAllowSetValueForCUMultiEditFields(editor->EEMemoText(), false)) {
        QApplication::beep();
        return;
    }
    ArmSelectedCellsUpdate(editor);
    FEditorHexSeted = FEditorImageSeted = FEditorWebSeted = false;
    if (editor == FMeEditor)
        FEditorJsonSeted = false;
    else
        FEditorMemoSeted = false;
}

// Writes a text pane's edit into the cells. If the current cell is still the one the pane was
// filled for, the selected cells take the text; otherwise the target cell alone does.
void TDataEditFrame::writeEditorText(const QString &text)
{
    TCCDataset *dataset = FCCDatasetForDisplay;
    int recNo = 0, column = 0;
    if (!dataset || dataset->ReadOnly() || FEditorReadFailed || !currentCellPosition(recNo, column))
        return;
    if (recNo == FEditorTargetRecNo && column == FEditorTargetCol) {
        writeSelectedCells(text);
        return;
    }
    // The selection moved before the timer ran: the text belongs to the
    // cell it was typed for, and only there.
    TField *field = FEditorTargetCol >= 0 && FEditorTargetCol < NGrid->ColumnCount()
                        ? NGrid->Column(FEditorTargetCol)->Field
                        : nullptr;
    // The target was remembered earlier and the data may have changed since: its column must still
    // have a writable field and its record number must lie between 1 and RecordCount.
    if (!field || field->ReadOnly || FEditorTargetRecNo < 1 || FEditorTargetRecNo > dataset->RecordCount())
        return;
    dataset->SetDisablePostAll(true);
    try {
        // Text typed for record 3 while the cursor has gone on to 7 moves to 3, edits and posts
        // there, and goes back to 7. Posting everything is disabled around the trip so that moving
        // between records does not set it off.
        dataset->GotoMyBookmark(FEditorTargetRecNo);
        dataset->Edit();
        field->SetAsString(text);
        dataset->Post();
        dataset->GotoMyBookmark(recNo);
    } catch (const EAbort &) {
    } catch (const std::exception &error) {
        DatasetErrorHandler(dataset, error);
    }
    dataset->SetDisablePostAll(false);
}

// Gathers the conditions for writing into the current cell: a dataset that is not read-only, a
// value that could be read, a valid position and a writable field. Null means that one of them
// fails.
TField *TDataEditFrame::editableCurrentField() const
{
    TCCDataset *dataset = FCCDatasetForDisplay;
    int recNo = 0, column = 0;
    if (!dataset || dataset->ReadOnly() || FEditorReadFailed || !currentCellPosition(recNo, column))
        return nullptr;
    TField *field = NGrid->Column(column)->Field;
    return field->ReadOnly ? nullptr : field;
}

void TDataEditFrame::writeEditorBytes(const QByteArray &bytes)
{
    TCCDataset *dataset = FCCDatasetForDisplay;
    if (!editableCurrentField())
        return;
    try {
        // Edit is called only from a browsing state, so a row already being edited or inserted
        // keeps its state and the changes made to it.
        if (dataset->State() != dsEdit && dataset->State() != dsInsert)
            dataset->Edit();
        TMemoryStream &buffer = dataset->ActiveBufferForBlob();
        buffer.Clear();
        buffer.Write(bytes.constData(), bytes.size());
        // Writing leaves the position at the end; it is set back so that the bytes are read from
        // their start when the grid updates the selected cells.
        buffer.Seek(0, soBeginning);
        NGrid->UpdateSelectedCellsForCUMultiEdit(QString(), true, false);
        if (IsFormView())
            reloadFormEdits();
    } catch (const EAbort &) {
    } catch (const std::exception &error) {
        DatasetErrorHandler(dataset, error);
    }
    ShowHidePostAllPanel(false);
}

void TDataEditFrame::hexEditorChange()
{
    // Changes without a modified mark are ignored, except when the editor has become empty:
    // deleting all bytes must still reach the cell.
    if (FEditorReadFailed || (!hexEditor->Modified() && hexEditor->DataSize() > 0))
        return;
    if (ViewMode() == vmTree) {
        if (hexEditor->ReadOnlyView())
            return;
        FMS = hexEditor->Data();
        writeTreeNodeValue(FMS);
        hexEditor->SetModified(false);
        FEditorMemoSeted = FEditorJsonSeted = FEditorImageSeted = FEditorWebSeted = false;
        return;
    }
    if (ViewMode() == vmJson)
        return;
    // Checked before FMS is changed, so a refused edit leaves the bytes of the cell in FMS. Unlike
    // text, accepted bytes are then written at once and not armed for the timer.
    if (!NGrid->AllowSetValueForCUMultiEditFields(QString::fromUtf8(hexEditor->Data()), false)) {
        QApplication::beep();
        return;
    }
    FMS = hexEditor->Data();
    writeEditorBytes(FMS);
    hexEditor->SetModified(false);
    FEditorMemoSeted = FEditorJsonSeted = FEditorImageSeted = FEditorWebSeted = false;
}

// --- Picture buttons ------------------------------------------------------------------------------

void TDataEditFrame::btImageLoadClick()
{
    TCCDataset *dataset = FCCDatasetForDisplay;
    int recNo = 0, column = 0;
    if (!dataset || dataset->ReadOnly() || !dataset->CanModify() || FEditorReadFailed)
        return;
    if (ViewMode() == vmTree) {
        if (!treeNodeIsBinary(FTreeViewFrame->SelectedDataNode())) {
            ShowWarningMessage(Localization::rsDEOnlyBinary);
            return;
        }
        if (!readPictureFile(window(), FMS))
            return;
        const auto handler = hexEditor->OnChange;
        hexEditor->OnChange = nullptr;
        hexEditor->LoadFromStream(FMS);
        hexEditor->SetModified(false);
        hexEditor->OnChange = handler;
        writeTreeNodeValue(FMS);
        FEditorMemoSeted = FEditorJsonSeted = FEditorWebSeted = false;
        // Hex and image pane have both been given the new bytes here and count as current; the
        // other panes read them from the node when opened.
        FEditorHexSeted = FEditorImageSeted = true;
        PanelEditorImage->LoadFMSImage(FMS);
        return;
    }
    // The position is tested first, since it guarantees that the column exists and has a field
    // before ReadOnly is read. Grid and form take one blob cell at a time, which
    // AllowSetBlobForCUMultiEditFields decides.
    if (!currentCellPosition(recNo, column) || NGrid->Column(column)->Field->ReadOnly ||
        !NGrid->AllowSetBlobForCUMultiEditFields()) {
        ShowWarningMessage(Localization::rsDEOnlyOneBlob);
        return;
    }
    if (!readPictureFile(window(), FMS))
        return;
    FEditorMemoSeted = FEditorHexSeted = FEditorJsonSeted = false;
    PanelEditorImage->LoadFMSImage(FMS);
    writeEditorBytes(FMS);
}

void TDataEditFrame::btImageSaveClick()
{
    int recNo = 0, column = 0;
    if (!currentCellPosition(recNo, column))
        return;
    // When neither the hex nor the image pane is filled for this cell, FMS may be out of date, so
    // the cell is read again. A read that fails is shown in the panel and nothing is saved.
    if (!FEditorHexSeted && !FEditorImageSeted) {
        TDataEditCellValue value;
        QString error;
        if (!ReadEditorValue(value, error)) {
            editorReadFailed(error);
            return;
        }
        FMS = value.Bytes;
    }
    // A BFILE locator proposes its file name; only the name, never a path
    // of the server's directory.
    QString directory, name;
    dataeditrules::ParseBFileLocator(NGrid->Column(column)->Field->AsString(), directory, name);
    const QString path = askFileName(window(), true, QFileInfo(name).fileName());
    if (path.isEmpty())
        return;
    // Written beside and renamed over, so a failed save leaves the old file.
    QSaveFile file(path);
    // The chain stops at the first step that fails, and a short write counts as a failure. An
    // empty cell passes with 0 bytes written out of 0 and gives an empty file.
    if (!file.open(QIODevice::WriteOnly) || file.write(FMS) != FMS.size() || !file.commit())
        ShowErrorMessage(file.errorString());
}

void TDataEditFrame::btImageClearClick()
{
    TCCDataset *dataset = FCCDatasetForDisplay;
    if (ViewMode() == vmTree) {
        TTreeViewVirtualNestedListDataNode *node = FTreeViewFrame->SelectedDataNode();
        if (!dataset || dataset->ReadOnly() || !dataset->CanModify() || !node ||
            !(node->CanEditValue() || node->IsBinaryType()))
            return;
        writeTreeNodeValue({});
        FEditorMemoSeted = FEditorHexSeted = FEditorJsonSeted = FEditorWebSeted = false;
        FMS.clear();
        PanelEditorImage->ClearPicture();
        return;
    }
    TField *field = editableCurrentField();
    if (!field)
        return;
    try {
        if (dataset->State() != dsEdit && dataset->State() != dsInsert)
            dataset->Edit();
        // Clears the field of the current cell alone, whereas loading a picture goes through the
        // grid's update of the selected cells. If it fails, both handlers return before the panes
        // are emptied, so the picture stays on show.
        field->Clear();
    } catch (const EAbort &) {
        return;
    } catch (const std::exception &error) {
        DatasetErrorHandler(dataset, error);
        return;
    }
    FEditorMemoSeted = FEditorHexSeted = FEditorJsonSeted = false;
    FMS.clear();
    PanelEditorImage->ClearPicture();
    // The field was changed directly and not through the grid, so the cell is repainted
    // explicitly.
    NGrid->InvalidateCell(NGrid->Col(), NGrid->Row());
    ShowHidePostAllPanel(false);
}

// --- Menus and keys -----------------------------------------------------------------------------------

namespace {
// The memo that the menu commands act on, by visibility and not by focus; null while another pane
// is open, in which case runOnMenuTarget does nothing.
TEEMemo *menuTarget(TDataEditFrame *frame)
{
    if (frame->PanelEditorMemo->isVisibleTo(frame))
        return frame->FMeEditor;
    if (frame->PanelEditorJson->isVisibleTo(frame))
        return frame->FJsonEditor;
    return nullptr;
}

void runOnMenuTarget(TDataEditFrame *frame, void (TEEMemo::*command)())
{
    if (TEEMemo *editor = menuTarget(frame))
        (editor->*command)();
}
} // namespace

void TDataEditFrame::acUndoMClick() { runOnMenuTarget(this, &TEEMemo::Undo); }

void TDataEditFrame::acCutMClick() { runOnMenuTarget(this, &TEEMemo::Cut); }

void TDataEditFrame::acCopyMClick()
{
    TEEMemo *editor = IsShowingEditorJson() ? FJsonEditor : menuTarget(this);
    if (!editor)
        return;
    // With a dataset the copy goes through CopyEditorSelection; the memo's own copy serves a frame
    // that shows none. Ctrl+C in meEditorKeyDown comes the same way.
    if (FCCDatasetForDisplay)
        CopyEditorSelection();
    else
        editor->Copy();
}

void TDataEditFrame::acPasteMClick() { runOnMenuTarget(this, &TEEMemo::Paste); }

void TDataEditFrame::acSelectAllMClick() { runOnMenuTarget(this, &TEEMemo::SelectAll); }

void TDataEditFrame::acBeautifyMClick()
{
    if (!PanelEditorJson->isVisibleTo(this))
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    FJsonEditor->Beautify(ZelmoraOptions.FormatBraceLength, ZelmoraOptions.FormatUpper);
    QApplication::restoreOverrideCursor();
}

// Handles the keys that lead from an editor pane back to the view; true means that the key has
// been used up. Escape closes the panel and focuses the visible grid, form or tree, and is passed
// on when none of them is visible.
bool TDataEditFrame::meEditorKeyDown(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        if (PanelGrid->isVisible()) {
            HideEditorPanel();
            FocusGrid();
        } else if (PanelFormView->isVisible() || PanelTreeView->isVisible()) {
            HideEditorPanel();
            (PanelFormView->isVisible() ? static_cast<QWidget *>(PanelFormView) : FTreeViewFrame)->setFocus();
        } else {
            return false;
        }
        return true;
    }
    // The modifiers must be Control alone, so combinations such as Ctrl+Shift+C are passed on.
    if (event->key() == Qt::Key_C && event->modifiers() == Qt::ControlModifier && FCCDatasetForDisplay) {
        acCopyMClick();
        return true;
    }
    // Returns to the view but leaves the panel open. In the grid the in-place editor opens on the
    // cell as well. The key counts as used even if no view takes the focus.
    if (event->key() == Qt::Key_F2) {
        if (PanelGrid->isVisible() && FCCDatasetForDisplay) {
            FocusGrid();
            NGrid->SetEditorMode(true);
        } else if (PanelFormView->isVisible()) {
            PanelFormView->setFocus();
        } else if (PanelTreeView->isVisible()) {
            FTreeViewFrame->setFocus();
        }
        return true;
    }
    return false;
}

void TDataEditFrame::ShowTextEditorFromView()
{
    if (OnAssistantEditorShow) {
        OnAssistantEditorShow(true, 2);
    } else {
        // The tab is offered before the pane is asked for, because SetShowActiveEditor shows a
        // pane only when its tab is visible.
        SetShowEditorMemo(true);
        SetShowActiveEditor(2);
    }
    // Asked again because a host that was called above may not have opened the pane, and the JSON
    // view ignores the request.
    if (PanelEditorMemo->isVisibleTo(this)) {
        FMeEditor->setFocus();
        if (FMeEditor->EditingWindow())
            FMeEditor->EditingWindow()->setFocus();
        FMeEditor->GotoPosition(FMeEditor->GetTextLength());
    }
}

// Gives the keyboard to the pane that is open; the text and JSON panes put the caret behind the
// last character, ready to continue typing. The image, statistics and history panes are not given
// the focus here.
void TDataEditFrame::FocusActiveEditor()
{
    if (PanelEditorMemo->isVisibleTo(this)) {
        FMeEditor->setFocus();
        FMeEditor->GotoPosition(FMeEditor->GetTextLength());
    } else if (PanelEditorHex->isVisibleTo(this)) {
        hexEditor->setFocus();
    } else if (PanelEditorWeb->isVisibleTo(this)) {
        WebBrowser1->setFocus();
    } else if (PanelEditorJson->isVisibleTo(this)) {
        FJsonEditor->setFocus();
        FJsonEditor->GotoPosition(FJsonEditor->GetTextLength());
    }
}
