/*
 * Searches and replaces in a data grid by sending requests to the core library on a worker thread.
 * DoSearch and Replace gather a Request from the grid, the memo and the bar, and start hands it
 * over. The answer returns as a notification, which queueCompletion copies and queues for one of
 * the Completed methods; these move the grid's selection and update the bar. Positions travel as
 * UTF-8 byte offsets and are converted to QString positions for the cell editor. A replace-all
 * with matches stays open, with posting held back, until Apply or Cancel ends it.
 */
#include "SearchBar2HandlerForDataEdit.h"

#include "BaseForm.h"
#include "CCDataset.h"
#include "CCZelmora.h"
#include "CONotificationCenter.h"
#include "EEMemo.h"
#include "KorInterface.h"
#include "Localization.h"
#include "SearchBar2Frame.h"
#include "ZelmoraComboBox.h"
#include "ZelmoraGrid.h"
#include "ZelmoraThreadCenter.h"
#include "libkor.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

#include <memory>

using namespace libkorInterface;

namespace {

// A code point below 0x80 takes one byte, so A is 1, é (U+00E9) is 2 and € (U+20AC) is 3.
int utf8Width(char32_t codePoint)
{
    return codePoint < 0x80 ? 1 : codePoint < 0x800 ? 2 : codePoint < 0x10000 ? 3 : 4;
}

// One character of text at index i: its QString units and UTF-8 bytes.
void characterAt(const QString &text, int i, int &units, int &bytes)
{
    // A character above U+FFFF is a surrogate pair in a QString: U+1F600 gives two units and four
    // bytes. The bounds test covers a high surrogate at the very end of the text.
    const QChar c = text.at(i);
    if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
        units = 2;
        bytes = 4;
        return;
    }
    // An unpaired surrogate also ends here and counts as one unit of three bytes.
    units = 1;
    bytes = utf8Width(c.unicode());
}

// OnAfterSetDataset registers each name together with the method name made by putting "On" in
// front, so a name here and its method below must be changed together.
const QString NotificationNames[] = {QStringLiteral("CSDatasetSearchColumnCompleted"),
                                     QStringLiteral("CSDatasetSearchDataCompleted"),
                                     QStringLiteral("CSDatasetReplaceDataCompleted"),
                                     QStringLiteral("CSDatasetReplaceAllDataCompleted")};

} // namespace

// Walks the text once, counting units and bytes side by side. In "héllo", byte 3 with length 2
// gives selStart 2 and selLength 2, as é takes two bytes. On failure the outputs keep their old
// values. A length of zero succeeds with an empty range.
bool Utf8RangeToCharacters(const QString &text, qint64 startByte, qint64 lengthByte, int &selStart, int &selLength,
                           int fromChar, qint64 fromByte)
{
    // fromChar and fromByte must name the same place in the text. They let a caller resume from a
    // known position, and a start before that position is refused because the walk goes forward
    // only.
    if (startByte < fromByte || fromChar < 0 || fromChar > text.size() || lengthByte < 0)
        return false;
    int i = fromChar;
    qint64 byte = fromByte;
    while (byte < startByte && i < text.size()) {
        int units = 0, bytes = 0;
        characterAt(text, i, units, bytes);
        byte += bytes;
        i += units;
    }
    // Unequal when the start lies inside a character or past the end of the text: byte 2 of
    // "héllo" falls within é, so the count jumps from 1 to 3.
    if (byte != startByte)
        return false;
    const int start = i;
    qint64 covered = 0;
    while (covered < lengthByte && i < text.size()) {
        int units = 0, bytes = 0;
        characterAt(text, i, units, bytes);
        covered += bytes;
        i += units;
    }
    if (covered != lengthByte)
        return false;
    selStart = start;
    selLength = i - start;
    return true;
}

// The count is in QString units and is clamped, so a negative count gives 0 and one past the end
// gives the length of the whole text.
qint64 Utf8LengthOf(const QString &text, int count)
{
    return text.left(std::clamp(count, 0, int(text.size()))).toUtf8().size();
}

// Holds copies of what the worker needs, so the worker reads neither the grid nor the bar. The
// byte arrays also own the text that the core library's record points to during the call.
struct TSearchBar2HandlerForDataEdit::Request {
    void *handle = nullptr;
    QByteArray searchStr, replaceStr, columnName;
    bool caseSensitive = false;
    bool isSearchNext = true;
    bool needMatchedCount = false;
    TCMSearchDatasetOption option = sdoData;
    // Zero-based, unlike the dataset's RecNo, which is one higher.
    qint32 row = -1;
    // In bytes within the cell; -1 means that no position is given.
    qint64 selStart = -1;
    qint64 selLength = 0;
    // 0 search, 1 replace one, 2 replace all.
    int kind = 0;
    QList<QByteArray> hidden;
};

TSearchBar2HandlerForDataEdit::TSearchBar2HandlerForDataEdit(TSearchBar2Frame *frame)
    : TSearchBar2HandlerForMemoAndGrid(frame)
{
    FPreviousSearchRecord.Init();
}

TSearchBar2HandlerForDataEdit::~TSearchBar2HandlerForDataEdit()
{
    // After this no answer reaches the handler; answers already queued find
    // it gone.
    if (NotificationCenter)
        NotificationCenter->removeAllObserver(this);
}

// The old registrations go first, so that setting a dataset again does not register the handler
// twice. The handle limits the notifications to this dataset.
void TSearchBar2HandlerForDataEdit::OnAfterSetDataset()
{
    TCCDataset *dataset = GetCCDataset();
    if (!dataset)
        return;
    if (void *handle = dataset->CCHandle(); handle && NotificationCenter) {
        NotificationCenter->removeAllObserver(this);
        for (const QString &name : NotificationNames)
            NotificationCenter->addObserver(this, this, QStringLiteral("On") + name, name, handle, nullptr);
        FObservedHandle = handle;
    }
    RefreshReplacePermission();
}

// Without a dataset, replacing counts as allowed; a read-only dataset forbids it.
bool TSearchBar2HandlerForDataEdit::CanReplace() const
{
    TCCDataset *dataset = GetCCDataset();
    return !dataset || !dataset->ReadOnly();
}

// A miss brings the focus back to the find box unless SetFocusToMainControl is off. The Completed
// methods of a search therefore set that flag back to true only after calling this.
void TSearchBar2HandlerForDataEdit::UpdateFindControls(bool found)
{
    TSearchBar2HandlerForMemoAndGrid::UpdateFindControls(found);
    if (!found && SetFocusToMainControl)
        FocusFindBox();
}

void TSearchBar2HandlerForDataEdit::ApplyHighlightAll()
{
    TSearchBar2HandlerForMemoAndGrid::ApplyHighlightAll();
    reopenEditorKeepingSelection();
}

void TSearchBar2HandlerForDataEdit::reopenEditorKeepingSelection()
{
    // The editor repaints its highlighting when it opens again.
    if (!FZGrid || !FZGrid->EditorMode() || !FZGrid->InplaceEditorW())
        return;
    QLineEdit *editor = FZGrid->InplaceEditorW();
    // Read before the editor closes. selectionStart is -1 when nothing is selected, and then no
    // selection is restored.
    const int start = editor->selectionStart();
    const int length = editor->selectedText().size();
    FZGrid->SetEditorMode(false);
    FZGrid->SetEditorMode(true);
    if (start >= 0)
        editor->setSelection(start, length);
}

void TSearchBar2HandlerForDataEdit::BecomeActiveSearchBarHandler()
{
    TSearchBar2HandlerForMemoAndGrid::BecomeActiveSearchBarHandler();
    RefreshReplacePermission();
}

void TSearchBar2HandlerForDataEdit::DoSearch(bool isSearchNext)
{
    if (!Showing())
        ShowFind();
    // Replace disables the bar for the length of a replace-all, which keeps a search from starting
    // in between.
    if (!FSearchBar2Frame->isEnabled())
        return;
    const QString text = FindText();
    // Empty text ends the highlighting instead of searching. The grid is repainted only if an
    // earlier text was set, and forgetting that text makes the next search count as a new one.
    if (text.isEmpty()) {
        if (!FSearchBar2Frame->Focused())
            FocusFindBox();
        if (FZGrid) {
            FZGrid->HighlightFindMode = hlNone;
            if (!PreviousSearchString.isEmpty()) {
                PreviousSearchString.clear();
                FZGrid->InvalidateGrid();
            }
        }
        UpdateMemo(false, true);
        return;
    }
    if (!FZGrid)
        return;
    FZGrid->SetOptions(FZGrid->Options() | dgAlwaysShowSelection);
    FZGrid->HighlightFind = HighlightAllChecked();
    FZGrid->FindString = text;
    // The grid's highlight settings are in place before the request starts. A column search takes
    // no direction: previous and next send the same request.
    if (FindColumnChecked()) {
        FZGrid->HighlightFindMode = MatchCaseChecked() ? hlColumnWithCaseSensitive : hlColumnWithCaseInSensitive;
        SearchColumn();
    } else {
        FZGrid->HighlightFindMode = MatchCaseChecked() ? hlDataWithCaseSensitive : hlDataWithCaseInSensitive;
        SearchGrid(isSearchNext);
    }
}

// Oracle and SQLite rows carry their identity in a column that the core
// library names "ZELMORA_ROWID" and the grid shows as "ROWID".
QString TSearchBar2HandlerForDataEdit::storeColumnName(const QString &fieldName) const
{
    // For these two connection types "ROWID" becomes "ZELMORA_ROWID"; elsewhere a column named
    // "ROWID" keeps its name.
    TCCDataset *dataset = GetCCDataset();
    const bool mapped = dataset && (dataset->ConnType() == ccORA || dataset->ConnType() == ccSQLITE);
    return mapped && fieldName == QLatin1String("ROWID") ? QStringLiteral("ZELMORA_ROWID") : fieldName;
}

// The inverse of storeColumnName. The two must stay in step, because names go out through one and
// come back through the other.
QString TSearchBar2HandlerForDataEdit::fieldNameOf(const QByteArray &storeColumn) const
{
    const QString name = QString::fromUtf8(storeColumn);
    TCCDataset *dataset = GetCCDataset();
    const bool mapped = dataset && (dataset->ConnType() == ccORA || dataset->ConnType() == ccSQLITE);
    return mapped && name == QLatin1String("ZELMORA_ROWID") ? QStringLiteral("ROWID") : name;
}

// Needs a dataset and a grid, neither of which is tested here. It fills what requests have in
// common and leaves the option, direction, selection and kind to the caller, so values already set
// there survive.
void TSearchBar2HandlerForDataEdit::fillRequest(Request &request) const
{
    TCCDataset *dataset = GetCCDataset();
    request.handle = dataset->CCHandle();
    request.searchStr = FindText().toUtf8();
    request.caseSensitive = MatchCaseChecked();
    TField *field = SelectedField();
    request.columnName = field ? storeColumnName(field->FieldName).toUtf8() : QByteArray();
    request.row = dataset->RecNo() - 1;
    // Searches and replacements alike leave hidden columns, the row
    // identity among them, alone.
    for (int i = 0; i < FZGrid->ColumnCount(); ++i) {
        TColumn *column = FZGrid->Column(i);
        if (!column->Visible && column->Field)
            request.hidden.append(storeColumnName(column->Field->FieldName).toUtf8());
    }
}

// The thread's function captures the request but not the handler, so the window can close while
// the search runs. Nothing is returned here: the outcome comes through the notifications.
void TSearchBar2HandlerForDataEdit::start(const std::shared_ptr<Request> &request)
{
    if (!ThreadCenter || !CoreFacade)
        return;
    ThreadCenter->StartThread([request] {
        // The list goes with the request, whether or not the window still
        // exists when the core library returns.
        void *hidden = kor::stringVectorCreate();
        for (const QByteArray &name : request->hidden)
            kor::stringVectorAdd(hidden, name.constData());
        STSearchDatasetInfo info;
        info.Init();
        info.hiddenColumnNameList = hidden;
        // These pointers lead into the request's byte arrays, which the captured shared pointer
        // keeps alive until the call returns.
        info.searchStr = request->searchStr.constData();
        info.replaceStr = request->replaceStr.constData();
        info.searchOption = request->option;
        info.isSearchNext = request->isSearchNext ? 1 : 0;
        info.isCaseSensitive = request->caseSensitive ? 1 : 0;
        info.needMatchedCount = request->needMatchedCount ? 1 : 0;
        info.currentColumnName = request->columnName.constData();
        info.currentRowIndex = request->row;
        info.selectStartInByte = request->selStart;
        info.selectLengthInByte = request->selLength;
        if (request->kind == 0)
            CoreFacade->searchDataset(request->handle, &info);
        else
            CoreFacade->searchAndReplaceDataset(request->handle, &info, request->kind == 2);
        kor::stringVectorFree(hidden);
    });
}

// Picks the start position in three steps: the memo's selection if the memo has the focus, then
// the open cell editor's, which overrides it, and last the previous hit if neither gave one.
void TSearchBar2HandlerForDataEdit::SearchGrid(bool isSearchNext)
{
    TCCDataset *dataset = GetCCDataset();
    const QString text = FindText();
    if (!dataset || text.isEmpty())
        return;
    FIsSearchNext = isSearchNext;
    TField *field = SelectedField();
    // Must be worked out before PreviousSearchString changes below. Boolean fields never use the
    // editor's position; a blob other than a wide memo does so just for the first search of a
    // text.
    const bool useEditor = field && !dynamic_cast<TBooleanField *>(field) &&
                           !(dynamic_cast<TBlobField *>(field) && !dynamic_cast<TWideMemoField *>(field) &&
                             text == PreviousSearchString);
    const bool repeated = text == PreviousSearchString;
    if (!repeated)
        PreviousSearchString = text;
    auto request = std::make_shared<Request>();
    request->selLength = 0;
    request->selStart = -1;
    if (EEMemo && MemoFocused()) {
        // The memo's positions are UTF-8 byte offsets already.
        request->selStart = SupportMemoSelection ? GetMemoSelStart() : 0;
        request->selLength = SupportMemoSelection ? GetMemoSelLength() : 0;
    }
    if (useEditor && !FAlwaysSearchSelectedField && SetFocusToMainControl && FZGrid->EditorMode() &&
        FZGrid->InplaceEditorW()) {
        request->selStart = GetEditorSelStartInByte();
        request->selLength = GetEditorSelLengthInByte();
    }
    // Without a cell editor (read-only rows) the last hit itself is the
    // start point of a repeated search, so that it moves on.
    if (request->selStart < 0 && repeated && field && FLastHit.row == dataset->RecNo() - 1 &&
        FLastHit.columnName == storeColumnName(field->FieldName).toUtf8()) {
        // The hit is used only while its row and column are still the current ones, so moving to
        // another cell drops it. A hit at byte 4 with length 3 is sent as exactly that range.
        request->selStart = FLastHit.start;
        request->selLength = FLastHit.length;
    }
    const int column = FZGrid->Col() - FZGrid->IndicatorOffset();
    // The saved caret is good only if the request starts where the last hit ended. A hit at byte
    // 10 with length 3 saved 13; a range of 10 and 3 adds up to 13 and keeps the record, while any
    // other sum, row or column resets it.
    if (!(FPreviousSearchRecord.rowIndex == dataset->RecNo() - 1 && FPreviousSearchRecord.columnIndex == column &&
          FPreviousSearchRecord.caretSelStartInByte == request->selStart + request->selLength))
        FPreviousSearchRecord.Init();
    fillRequest(*request);
    request->isSearchNext = isSearchNext;
    request->option = sdoData;
    // Raised before the request starts, so that stSearchEnd cannot come first.
    if (OnSearchBarEvent)
        OnSearchBarEvent(stSearchStart);
    start(request);
}

// Looks for a column instead of a value, so no position inside a cell is sent, whatever the editor
// or the memo has selected.
void TSearchBar2HandlerForDataEdit::SearchColumn()
{
    TCCDataset *dataset = GetCCDataset();
    const QString text = FindText();
    if (!dataset || text.isEmpty())
        return;
    if (text != PreviousSearchString)
        PreviousSearchString = text;
    auto request = std::make_shared<Request>();
    fillRequest(*request);
    request->option = sdoColumn;
    request->selStart = -1;
    request->selLength = 0;
    start(request);
}

// Turns a notification into a later call of the given step. The four notification methods below
// differ only in the step they pass.
void TSearchBar2HandlerForDataEdit::queueCompletion(void *ccUserInfo,
                                                    void (TSearchBar2HandlerForDataEdit::*step)(const TSearchDatasetResult &))
{
    if (!ccUserInfo || !ThreadCenter)
        return;
    // Copied here: the record and its texts belong to the caller of the
    // core library, which goes on as soon as this returns.
    const auto &info = *static_cast<const STSearchDatasetInfo *>(ccUserInfo);
    TSearchDatasetResult result;
    // A missing name becomes an empty one, which the search steps read as no hit.
    result.currentColumnName = QByteArray(info.currentColumnName ? info.currentColumnName : "");
    result.currentRowIndex = info.currentRowIndex;
    result.selectStartInByte = info.selectStartInByte;
    result.selectLengthInByte = info.selectLengthInByte;
    result.matchedCount = info.matchedCount;
    result.replacedCount = info.replacedCount;
    // The pointer turns null if the handler is destroyed before the queued call runs. The form's
    // number is checked as well, unless it is 0, so that a step does not run for a form that has
    // gone.
    const QPointer<TSearchBar2HandlerForDataEdit> self(this);
    const quint32 form = FormID;
    ThreadCenter->Queue([self, form, result, step] {
        if (!self || (form != 0 && !IsFormAlive(form)))
            return;
        (self.data()->*step)(result);
    });
}

void TSearchBar2HandlerForDataEdit::OnCSDatasetSearchColumnCompleted(QObject *, const QString &, void *,
                                                                     void *ccUserInfo, void *)
{
    queueCompletion(ccUserInfo, &TSearchBar2HandlerForDataEdit::SearchColumnCompleted);
}

void TSearchBar2HandlerForDataEdit::OnCSDatasetSearchDataCompleted(QObject *, const QString &, void *,
                                                                   void *ccUserInfo, void *)
{
    queueCompletion(ccUserInfo, &TSearchBar2HandlerForDataEdit::SearchDataCompleted);
}

void TSearchBar2HandlerForDataEdit::OnCSDatasetReplaceDataCompleted(QObject *, const QString &, void *,
                                                                    void *ccUserInfo, void *)
{
    queueCompletion(ccUserInfo, &TSearchBar2HandlerForDataEdit::ReplaceDataCompleted);
}

void TSearchBar2HandlerForDataEdit::OnCSDatasetReplaceAllDataCompleted(QObject *, const QString &, void *,
                                                                       void *ccUserInfo, void *)
{
    queueCompletion(ccUserInfo, &TSearchBar2HandlerForDataEdit::ReplaceAllDataCompleted);
}

// A hit needs both a row and a column name. ProcedureAfterSearch runs here even after a miss,
// whereas SearchDataCompleted calls it for hits only.
void TSearchBar2HandlerForDataEdit::SearchColumnCompleted(const TSearchDatasetResult &result)
{
    bool found = false;
    if (OnSearchBarEvent)
        OnSearchBarEvent(stSearchEnd);
    if (FZGrid && result.currentRowIndex >= 0 && !result.currentColumnName.isEmpty())
        found = SelectColumnOfField(fieldNameOf(result.currentColumnName), false);
    if (FZGrid)
        FZGrid->InvalidateGrid();
    UpdateFindControls(found);
    if (ProcedureAfterSearch)
        ProcedureAfterSearch();
    SetFocusToMainControl = true;
}

// Selects the column first, then the row, then the text in the cell. The bar is updated
// afterwards, and the memo comes last because it copies the editor's selection.
void TSearchBar2HandlerForDataEdit::SearchDataCompleted(const TSearchDatasetResult &result)
{
    TCCDataset *dataset = GetCCDataset();
    if (!dataset)
        return;
    bool found = false;
    if (OnSearchBarEvent)
        OnSearchBarEvent(stSearchEnd);
    // A hit goes into the cell editor, which takes the focus; rows that
    // cannot be edited have no editor, and the find box keeps the focus so
    // that the next Enter finds the next hit.
    if (SetFocusToMainControl && !dataset->ReadOnly() && !FZGrid->GridFocused() && FZGrid->isVisible() &&
        FZGrid->isEnabled())
        FZGrid->setFocus();
    // A row the dataset does not have is no hit: the answer may belong to
    // rows that were since replaced.
    const bool hit = !result.currentColumnName.isEmpty() && result.currentRowIndex >= 0 &&
                     result.currentRowIndex < dataset->RecordCount();
    if (hit) {
        TField *field = SelectedField();
        // Noted before the selection moves, since moving can end the edit.
        const bool wasEditing = field && field->DataSet() && field->DataSet()->State() == dsEdit;
        found = SelectColumnOfField(fieldNameOf(result.currentColumnName), false);
        if (found) {
            // The answer counts rows from 0 and the dataset from 1: row 4 is record 5. No move is
            // made when that record is already current.
            if (dataset->RecNo() != result.currentRowIndex + 1)
                dataset->GotoMyBookmark(result.currentRowIndex + 1);
            // The column is kept under its store name, the form in which SearchGrid compares it.
            FLastHit = {result.currentRowIndex, result.currentColumnName, result.selectStartInByte,
                        result.selectLengthInByte};
            FTargetSelStartInByte = result.selectStartInByte;
            FTargetSelLengthInByte = result.selectLengthInByte;
            // If an edit was open and the move has ended it, the cell editor is left alone.
            if (!wasEditing || dataset->State() == dsEdit)
                UpdateEditorSelection();
        }
    }
    // After a miss, an edit still open in the current cell is saved through the grid.
    if (!found) {
        TField *field = SelectedField();
        if (field && field->DataSet() && field->DataSet()->State() == dsEdit)
            FZGrid->CUSaveDataset(false);
    }
    UpdateFindControls(found);
    FZGrid->InvalidateGrid();
    if (found) {
        if (ProcedureAfterSearch)
            ProcedureAfterSearch();
        UpdateMemo(false, true);
    }
    SetFocusToMainControl = true;
}

// Shows the hit in the cell editor, opening it if needed, and then forgets the target. With
// SetFocusToMainControl off the target is dropped without opening the editor.
void TSearchBar2HandlerForDataEdit::UpdateEditorSelection()
{
    TField *field = SelectedField();
    if (!field || dynamic_cast<TCCBlobField *>(field) || !GetCCDataset())
        return;
    if (SetFocusToMainControl && FTargetSelStartInByte >= 0 && FTargetSelLengthInByte >= 0) {
        if (!FZGrid->EditorMode()) {
            FZGrid->SelectedRows().Clear();
            FZGrid->ClearSelection();
            FZGrid->SetEditorMode(true);
        }
        if (QLineEdit *editor = FZGrid->InplaceEditorW(); editor && FZGrid->EditorMode()) {
            const QString text = editor->text();
            TCCDataset *dataset = GetCCDataset();
            const int column = FZGrid->Col() - FZGrid->IndicatorOffset();
            // Resumes the conversion at the end of the previous hit in the same cell. If that hit
            // ended at byte 6000 and the new one starts at 6100, only the part from 6000 on is
            // walked instead of the whole text. A hit further back, as when searching backwards,
            // is converted from the start.
            const bool resume = FPreviousSearchRecord.rowIndex == dataset->RecNo() - 1 &&
                                FPreviousSearchRecord.columnIndex == column &&
                                FTargetSelStartInByte >= FPreviousSearchRecord.caretSelStartInByte &&
                                FPreviousSearchRecord.caretSelStart >= 0 &&
                                FPreviousSearchRecord.caretSelStart < text.size();
            int selStart = 0, selLength = 0;
            const bool ok =
                resume ? Utf8RangeToCharacters(text, FTargetSelStartInByte, FTargetSelLengthInByte, selStart,
                                               selLength, FPreviousSearchRecord.caretSelStart,
                                               FPreviousSearchRecord.caretSelStartInByte)
                       : Utf8RangeToCharacters(text, FTargetSelStartInByte, FTargetSelLengthInByte, selStart,
                                               selLength);
            // When the range does not fit the editor's text, the selection and the saved caret
            // stay as they were.
            if (ok) {
                editor->setSelection(selStart, selLength);
                FPreviousSearchRecord.rowIndex = dataset->RecNo() - 1;
                FPreviousSearchRecord.columnIndex = column;
                // The end of the hit is saved in both units, which must describe the same place:
                // selStart 2 and selLength 2 in "héllo" save character 4 and byte 5.
                FPreviousSearchRecord.caretSelStart = selStart + selLength;
                FPreviousSearchRecord.caretSelStartInByte = FTargetSelStartInByte + FTargetSelLengthInByte;
            }
        }
    }
    // Cleared so that a later call without a new hit leaves the selection alone.
    FTargetSelStartInByte = -1;
    FTargetSelLengthInByte = -1;
}

// updateMemoText reloads the memo from the current field; updateCursorPosByGrid copies the cell
// editor's selection. The text goes in first so that the selection applies to the new content.
void TSearchBar2HandlerForDataEdit::UpdateMemo(bool updateMemoText, bool updateCursorPosByGrid)
{
    if (!EEMemo)
        return;
    TField *field = SelectedField();
    if (updateMemoText && field) {
        // The handler is detached during SetText so that loading the field does not count as the
        // user's change, and is put back right after.
        const auto saved = EEMemo->OnTextModified;
        EEMemo->OnTextModified = nullptr;
        EEMemo->SetText(field->AsString().toUtf8());
        EEMemo->OnTextModified = saved;
    }
    if (!FindText().isEmpty())
        EEMemo->FindText(FindText(), MatchCaseChecked(), WholeWordChecked(), RegexChecked(), HighlightAllChecked(),
                         false, false, true);
    if (!SupportMemoSelection) {
        EEMemo->SetSelectionStart(0, -1);
        EEMemo->SetSelectionEnd(0, -1);
    } else if (updateCursorPosByGrid && FZGrid && FZGrid->EditorMode() && FZGrid->InplaceEditorW()) {
        // The memo works in UTF-8 bytes, so the editor's byte offsets go in unchanged: start 3 and
        // length 2 select from 3 to 5.
        const qint64 start = GetEditorSelStartInByte();
        EEMemo->SetSelectionStart(0, start);
        EEMemo->SetSelectionEnd(0, start + GetEditorSelLengthInByte());
    }
}

qint64 TSearchBar2HandlerForDataEdit::GetEditorSelStartInByte() const
{
    if (!FZGrid || !FZGrid->EditorMode() || !FZGrid->InplaceEditorW())
        return 0;
    QLineEdit *editor = FZGrid->InplaceEditorW();
    // selectionStart is -1 without a selection, so the cursor position stands in for it. With the
    // cursor after é in "héllo" the result is 3 bytes.
    const int start = editor->hasSelectedText() ? editor->selectionStart() : editor->cursorPosition();
    return Utf8LengthOf(editor->text(), start);
}

qint64 TSearchBar2HandlerForDataEdit::GetEditorSelLengthInByte() const
{
    if (!FZGrid || !FZGrid->EditorMode() || !FZGrid->InplaceEditorW())
        return 0;
    return FZGrid->InplaceEditorW()->selectedText().toUtf8().size();
}

int TSearchBar2HandlerForDataEdit::GetMemoSelStart() const
{
    return EEMemo ? int(EEMemo->GetSelectionStart(0)) : 0;
}

int TSearchBar2HandlerForDataEdit::GetMemoSelLength() const
{
    return EEMemo ? int(EEMemo->GetSelectionLength(0)) : 0;
}

// Decides whether Replace changes the cell or first looks for a hit: the editor's selection must
// be the find text itself, neither longer nor shorter.
bool TSearchBar2HandlerForDataEdit::editorSelectionIsFindText() const
{
    QLineEdit *editor = FZGrid ? FZGrid->InplaceEditorW() : nullptr;
    if (!editor || !FZGrid->EditorMode() || !editor->hasSelectedText())
        return false;
    // The match compares letters the way the search did.
    return editor->selectedText().compare(FindText(), MatchCaseChecked() ? Qt::CaseSensitive : Qt::CaseInsensitive) ==
           0;
}

// Replace-all hands the whole job to the core library. A single replace changes the cell only if
// the find text is selected there, and otherwise searches, so the first press finds and the next
// one replaces.
void TSearchBar2HandlerForDataEdit::Replace(bool replaceAll)
{
    if (!ReplaceRowReady())
        return;
    TCCDataset *dataset = GetCCDataset();
    if (!FZGrid || FindText().isEmpty() || !dataset)
        return;
    if (replaceAll) {
        if (OnSearchBarEvent)
            OnSearchBarEvent(stReplaceStart);
        // The bar stays disabled until ReplaceAllDataCompleted enables it, so that no second
        // request can start from it.
        FSearchBar2Frame->SetEnabled(false);
        // Set before the thread starts. It is lowered again by ReplaceAllDataCompleted when
        // nothing matched, otherwise by Apply or Cancel.
        dataset->SetDisablePostAll(true);
        auto request = std::make_shared<Request>();
        fillRequest(*request);
        request->replaceStr = ReplaceText().toUtf8();
        request->selStart = -1;
        if (SetFocusToMainControl && FZGrid->EditorMode() && FZGrid->InplaceEditorW())
            request->selStart = Utf8LengthOf(FZGrid->InplaceEditorW()->text(), FZGrid->InplaceEditorW()->cursorPosition());
        request->isSearchNext = true;
        request->needMatchedCount = true;
        request->kind = 2;
        start(request);
    } else {
        bool sent = false;
        if (editorSelectionIsFindText()) {
            QLineEdit *editor = FZGrid->InplaceEditorW();
            const QString text = editor->text();
            const int selStart = editor->selectionStart();
            // Built only to ask the grid whether it would accept the value; the core library makes
            // the change itself. In "abcabc" with the second abc selected and x as the
            // replacement, the text is "abcx".
            const QString newText =
                text.left(selStart) + ReplaceText() + text.mid(selStart + editor->selectedText().size());
            if (FZGrid->AllowSetValueForCUMultiEditField(SelectedField(), newText)) {
                auto request = std::make_shared<Request>();
                fillRequest(*request);
                request->replaceStr = ReplaceText().toUtf8();
                request->selStart = Utf8LengthOf(text, selStart);
                request->selLength = editor->selectedText().toUtf8().size();
                request->isSearchNext = true;
                request->kind = 1;
                start(request);
                sent = true;
            } else {
                editor->setSelection(selStart, 0);
            }
        }
        // Only when no replacement was sent: after one, ReplaceDataCompleted searches on by itself
        // once the answer is in.
        if (!sent)
            SearchNext();
    }
    UpdateMemo(true, true);
    FZGrid->TriggerUpdateStatusBar();
}

// After a replacement the cell is read again and the replaced range is selected, so that the
// search that follows takes its start from there. With nothing replaced it just moves on to the
// next hit.
void TSearchBar2HandlerForDataEdit::ReplaceDataCompleted(const TSearchDatasetResult &result)
{
    TField *field = SelectedField();
    if (result.replacedCount > 0 && field && field->DataSet()) {
        // The cell now holds the replaced value in the core library's cache.
        TDataSet *data = field->DataSet();
        data->Refresh();
        FZGrid->InvalidateGrid();
        FTargetSelStartInByte = result.selectStartInByte;
        FTargetSelLengthInByte = result.selectLengthInByte;
        UpdateEditorSelection();
    }
    SearchNext();
}

void TSearchBar2HandlerForDataEdit::ReplaceAllDataCompleted(const TSearchDatasetResult &result)
{
    // Must come before UpdateFindControls, which does nothing while the bar is disabled.
    FSearchBar2Frame->SetEnabled(true);
    if (OnSearchBarEvent)
        OnSearchBarEvent(stReplaceEnd);
    TCCDataset *dataset = GetCCDataset();
    UpdateFindControls(result.matchedCount > 0);
    FReplaceAllMode = true;
    if (FZGrid) {
        if (dataset && result.replacedCount > 0)
            dataset->Refresh();
        FZGrid->SetEditorMode(false);
        FZGrid->InvalidateGrid();
    }
    // The matches decide, not the replacements: five matches with no replacement still keep the
    // mode open for Apply or Cancel.
    if (result.matchedCount > 0) {
        FSearchBar2Frame->ShowWarningOrMessage(false, QString::asprintf(Localization::rsSearchBarMatchedReplaced.toUtf8().constData(),
                                                                    int(result.matchedCount), int(result.replacedCount)));
    } else {
        // Nothing to apply: leave the mode and lower the switch at once.
        FReplaceAllMode = false;
        if (dataset)
            dataset->SetDisablePostAll(false);
    }
    if (ProcedureAfterReplaceAll)
        ProcedureAfterReplaceAll();
}

// The base runs first because it tests FReplaceAllMode, which is cleared right after. Posting is
// allowed again before the save begins. OnSaveChanges, when set, takes the place of the grid's own
// save.
void TSearchBar2HandlerForDataEdit::Apply(bool close)
{
    TSearchBar2HandlerForMemoAndGrid::Apply(close);
    FReplaceAllMode = false;
    if (TCCDataset *dataset = GetCCDataset())
        dataset->SetDisablePostAll(false);
    if (OnSaveChanges)
        OnSaveChanges(close);
    else if (FZGrid)
        FZGrid->CUSaveDataset(close);
    if (ProcedureAfterReplaceAllApply)
        ProcedureAfterReplaceAllApply();
}

void TSearchBar2HandlerForDataEdit::Cancel(bool resetData)
{
    UpdateFindControls(true);
    // Outside the replace-all mode there is nothing to undo, so the controls are enabled again and
    // the data stays untouched.
    if (!FReplaceAllMode) {
        FSearchBar2Frame->EnableDisableControls(true);
        return;
    }
    FSearchBar2Frame->ShowWarningOrMessage(true, QString());
    FReplaceAllMode = false;
    if (!FZGrid)
        return;
    TCCDataset *dataset = GetCCDataset();
    if (dataset && dataset->Active()) {
        dataset->SetDisablePostAll(false);
        // While the dataset's posting thread is active, neither the editor nor the changes are
        // touched. With resetData false the changes are kept even when it is idle.
        if (!dataset->PostAllThreadActive) {
            FZGrid->SetEditorMode(false);
            if (resetData)
                dataset->CancelAll();
        }
    }
    // Reloads the memo's text, since cancelling can have changed the field's value.
    UpdateMemo(true, false);
    FZGrid->InvalidateGrid();
    if (ProcedureAfterReplaceAllCancel)
        ProcedureAfterReplaceAllCancel();
}

// Unlike the base version, this fills the find box from what is selected. A bar already open keeps
// its text and its warning and at most receives the focus.
void TSearchBar2HandlerForDataEdit::ShowFind()
{
    if (EEMemo)
        EEMemo->HandleNeeded();
    TSearchBar2Frame *frame = FSearchBar2Frame;
    if (!frame->isHidden()) {
        if (!frame->Focused())
            FocusFindBox();
        return;
    }
    frame->PanelReplace->hide();
    frame->setFixedHeight(frame->FindRowHeight() + 1);
    frame->show();
    frame->UpdateLayout();
    // The cell editor's selection wins over the memo's, and both are read before the focus moves
    // to the find box. With nothing selected the box keeps its last text.
    if (FZGrid && FZGrid->EditorMode() && FZGrid->InplaceEditorW() && FZGrid->InplaceEditorW()->hasSelectedText())
        frame->cbFind->setEditText(FZGrid->InplaceEditorW()->selectedText());
    else if (EEMemo && EEMemo->GetSelectionLength(0) > 0)
        frame->cbFind->setEditText(QString::fromUtf8(EEMemo->GetSelectedText(0)));
    FocusFindBox();
    // Comes after the text is set, because the buttons depend on whether the box is empty.
    UpdateFindControls(true);
}

// The highlights are cleared before the editor is reopened, so that it repaints without them. The
// grid gets the focus only if it can take it.
void TSearchBar2HandlerForDataEdit::CloseFind(bool closeForm)
{
    CloseAndClearHighlights(closeForm);
    if (FZGrid) {
        if (FZGrid->isVisible() && FZGrid->isEnabled())
            FZGrid->setFocus();
        reopenEditorKeepingSelection();
        FZGrid->InvalidateGrid();
    }
}
