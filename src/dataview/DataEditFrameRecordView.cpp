// How the record view behaves once built: the editor the user enters
// becomes the grid's current column, editors are coloured by change and
// focus, Ctrl+A and F2 work in every editor, edits are mirrored into the
// text and hex panes, and each view mode focuses its own main control.
#include "DataEditFrame.h"

#include "DataEditEditorRules.h"
#include "DataEditOptions.h"
#include "EEMemo.h"
#include "SearchBar2Frame.h"
#include "TovelField.h"
#include "ZelmoraComboBox.h"
#include "UIRoutines.h"

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QScrollArea>

using namespace libkorInterface;

// Keeps the record view's editors, the grid's current column and the text and hex panes in step.
// Entering an editor moves the grid's column to its field, and the colouring, the panes and the
// foreign key lookup then work from that column. Editors and grid columns are matched through the
// dataset field, since their positions can differ. Colours are computed afresh from the dataset,
// focus and search text, so ChangeFormColor has to run after any of these changes.
bool TDataEditFrame::IsFormEditModified(TDBControlLink *editor) const
{
    TCCDataset *dataset = FCCDatasetForDisplay;
    if (!dataset || !dataset->Active() || editor->FieldIndex >= dataset->FieldCount())
        return false;
    // In a new record every editor counts as changed, pictures included, because this test comes
    // before the picture test.
    if (dataset->State() == dsInsert)
        return true;
    if (dynamic_cast<TDBImage *>(editor))
        return false;
    TField *field = dataset->Fields(editor->FieldIndex);
    if (dataset->GetCellIsChanged(field->FieldNo, dataset->RecNo()))
        return true;
    // Catches text that differs from the field although the cell is not marked as changed. A null
    // field compares as empty text, so an empty editor over null is unchanged.
    return editor->EditText() != (field->IsNull() ? QString() : field->AsString());
}

void TDataEditFrame::ChangeFormColor()
{
    const bool dark = DataEditOptionDarkTheme();
    const TColor changed = BlendColors(NGrid->Color1, NGrid->EditColor, 0.4);
    const TColor focused = dark ? TColor(0x282828) : TColor(0xFFFAF5);
    const TColor normal = dark ? TColor(0x282828) : clWindow;
    const int selected = NGrid->Col() - NGrid->IndicatorOffset();
    // Grid column numbers include the indicator columns: with an offset of 1, Col 3 is column 2. A
    // position outside the columns, or a column without a field, gives -1.
    const int selectedField = selected >= 0 && selected < NGrid->ColumnCount() && NGrid->Column(selected)->Field
                                  ? NGrid->Column(selected)->Field->Index()
                                  : -1;
    // With "Highlight All" on, every editor whose text holds the searched
    // text (any letter case) is marked; pictures never are.
    QString findText;
    if (FSearchBarFrame && FSearchBarFrame->isVisibleTo(this) && FSearchBarFrame->miHighlightAll &&
        FSearchBarFrame->miHighlightAll->isChecked() && FSearchBarFrame->cbFind)
        findText = FSearchBarFrame->cbFind->currentText().toUpper();
    for (TDBControlLink *editor : FFormEditors) {
        QWidget *widget = editor->Widget();
        // Both conditions are needed: the current column's editor is not marked while the focus is
        // elsewhere.
        const bool current = editor->FieldIndex == selectedField && widget->hasFocus();
        const bool hit = !findText.isEmpty() && !dynamic_cast<TDBImage *>(editor) &&
                         editor->EditText().toUpper().contains(findText);
        TColor color = normal;
        // The rule function settles which state wins when an editor is changed, focused and a hit
        // at once.
        switch (dataeditrules::RecordViewEditorColor(IsFormEditModified(editor), current, hit)) {
        case dataeditrules::RecordEditorColor::Changed: color = changed; break;
        case dataeditrules::RecordEditorColor::Focused: color = focused; break;
        case dataeditrules::RecordEditorColor::SearchHit: color = NGrid->FindHighlightColor; break;
        case dataeditrules::RecordEditorColor::Normal: break;
        }
        QPalette palette = widget->palette();
        const QColor wanted = ColorToQColor(color);
        // The palette is set only when the colour differs, which spares needless repaints as this
        // runs on each focus change.
        if (palette.color(QPalette::Base) != wanted) {
            palette.setColor(QPalette::Base, wanted);
            widget->setPalette(palette);
        }
    }
}

// Reads the colour from the editor itself, so it is the one last applied; a field without an
// editor gives an invalid QColor.
QColor TDataEditFrame::FormEditorColor(int fieldIndex) const
{
    for (TDBControlLink *editor : FFormEditors)
        if (editor->FieldIndex == fieldIndex)
            return editor->Widget()->palette().color(QPalette::Base);
    return {};
}

void TDataEditFrame::formEditorEvent(TDBControlLink *editor, QEvent *event)
{
    switch (event->type()) {
    case QEvent::FocusIn: {
        TCCDataset *dataset = FCCDatasetForDisplay;
        if (dataset && dataset->Active() && editor->FieldIndex < dataset->FieldCount()) {
            TField *field = dataset->Fields(editor->FieldIndex);
            for (int c = 0; c < NGrid->ColumnCount(); ++c)
                if (NGrid->Column(c)->Field == field)
                    NGrid->SetCol(c + NGrid->IndicatorOffset());
            // Comes after the column has moved, so the panes are set for the field just entered.
            SetEditor(false);
        }
        ChangeFormColor();
        break;
    }
    case QEvent::FocusOut: ChangeFormColor(); break;
    case QEvent::MouseButtonDblClick: {
        // Dates and times open their picker, fields with a foreign key the lookup.
        TCCDataset *dataset = FCCDatasetForDisplay;
        if (!dataset || !dataset->Active() || editor->FieldIndex >= dataset->FieldCount())
            break;
        if (dynamic_cast<TTovelCustomDateTimeField *>(dataset->Fields(editor->FieldIndex)))
            FormViewEditButtonClick(editor->FieldIndex, editor->Widget());
        else
            FormViewForeignClick(editor->FieldIndex, editor->Widget());
        break;
    }
    default: break;
    }
}

// Returns true when the key was dealt with here and false when the editor should treat it as
// usual.
bool TDataEditFrame::formEditorKeyDown(TDBControlLink *editor, QKeyEvent *key)
{
    const Qt::KeyboardModifiers mods = key->modifiers();
    // Alt is excluded because AltGr can arrive as Ctrl+Alt, and AltGr+A types a letter on some
    // keyboard layouts.
    if (key->key() == Qt::Key_A && (mods & Qt::ControlModifier) && !(mods & Qt::AltModifier)) {
        if (auto *edit = dynamic_cast<TDBEdit *>(editor)) {
            edit->selectAll();
            return true;
        }
        if (auto *memo = dynamic_cast<TDBMemo *>(editor)) {
            memo->selectAll();
            return true;
        }
        return false;
    }
    if (key->key() == Qt::Key_F2) {
        ShowTextEditorFromView();
        return true;
    }
    return false;
}

void TDataEditFrame::mirrorFormEditIntoPanes(TDBControlLink *editor)
{
    if (ViewMode() != vmForm)
        return;
    if (IsShowingEditorMemo())
        fillTextEditor(FMeEditor, editor->EditText().toUtf8(), FMeEditor->GetReadOnly());
    if (IsShowingEditorHex()) {
        // The flag is cleared before SetEditor runs, so that the hex pane is filled again instead
        // of being taken as up to date.
        FEditorHexSeted = false;
        SetEditor(false);
    }
    ChangeFormColor();
}

void TDataEditFrame::FormViewEditFocus()
{
    const int selected = NGrid->Col() - NGrid->IndicatorOffset();
    if (selected < 0 || selected >= NGrid->ColumnCount() || !NGrid->Column(selected)->Field)
        return;
    const int fieldIndex = NGrid->Column(selected)->Field->Index();
    for (TDBControlLink *editor : FFormEditors)
        if (editor->FieldIndex == fieldIndex && editor->Widget()->isEnabled()) {
            editor->Widget()->setFocus();
            PanelFormView->ensureWidgetVisible(editor->Widget());
            return;
        }
}

void TDataEditFrame::TryFocusOnMain()
{
    switch (ViewMode()) {
    case vmTree: FTreeViewFrame->setFocus(); break;
    case vmJson: FJsonViewMemo->setFocus(); break;
    case vmForm: FormViewEditFocus(); break;
    case vmGrid: FocusGrid(); break;
    }
}

// Does nothing unless the host has set both foreign key callbacks and the field index fits the
// active dataset.
void TDataEditFrame::FormViewForeignClick(int fieldIndex, QWidget *anchor)
{
    TCCDataset *dataset = FCCDatasetForDisplay;
    if (!PopForeignKeyForm || !HasForeignKey || !dataset || !dataset->Active() || !anchor || fieldIndex < 0 ||
        fieldIndex >= dataset->FieldCount())
        return;
    // Focusing an enabled editor already moves the grid's column through formEditorEvent; the loop
    // below serves editors that take no focus and skips a column that is already current.
    if (anchor->isEnabled() && anchor->focusPolicy() != Qt::NoFocus)
        anchor->setFocus();
    // The grid's current column follows the editor, also a disabled one;
    // the lookup is asked for that column.
    TField *target = dataset->Fields(fieldIndex);
    for (int c = 0; c < NGrid->ColumnCount(); ++c)
        if (NGrid->Column(c)->Field == target && gridSelectedField() != target)
            NGrid->SetCol(c + NGrid->IndicatorOffset());
    // The selection is read again, since the target field may have no grid column; the lookup is
    // then for whichever column is current. FieldNo - 1 turns the number into a zero-based one.
    TField *field = gridSelectedField();
    if (!field || !HasForeignKey(field->FieldNo - 1))
        return;
    // Gives the editor's lower edge in the container's coordinates: a top at 100 and a height of
    // 24 give 124. mapTo requires the anchor to lie inside that container.
    const QPoint bottom = anchor->mapTo(PanelFormViewContainer, QPoint(0, anchor->height()));
    PopForeignKeyForm(bottom.y());
}
