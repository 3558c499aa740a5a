// The "..." buttons of the grid and the record view: dates, times,
// timestamps, sets and BFILE references are edited in the popup value
// editor next to their cell. What the editor writes is made by its own
// pickers (never typed text); the frame then shows the changed value and
// counts the pending change.
#include "DataEditFrame.h"

#include "CCZelmora.h"
#include "DataEditEditorRules.h"
#include "ExEditor.h"
#include "TovelField.h"
#include "ZelmoraComboBox.h"

#include <QDateTime>
#include <QRegularExpression>

#include <optional>

using namespace libkorInterface;

namespace {

// The date and time of "2024-05-01 10:20:30.25 +08:00" and its shorter
// forms; today at midnight for what cannot be read.
QDateTime parseDateTimeText(const QString &text)
{
    // Each part is optional, so an empty text matches and gives today at midnight, while a text
    // that does not fit gives an invalid QDateTime. The fraction and the zone are matched but not
    // returned; openExEditor passes them to the editor separately.
    static const QRegularExpression pattern(QStringLiteral(
        R"(^\s*(\d{4}-\d{2}-\d{2})?\s*(\d{2}:\d{2}(?::\d{2})?)?(?:\.(\d+))?\s*([+-]\d{2}:?\d{2}|Z|[A-Za-z_/]+)?\s*$)"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return {};
    const QDate date = QDate::fromString(match.captured(1), QStringLiteral("yyyy-MM-dd"));
    // The strict form with seconds is tried first: "10:20" fails it and is then read as HH:mm. A
    // missing time fails both and becomes midnight.
    QTime time = QTime::fromString(match.captured(2), QStringLiteral("HH:mm:ss"));
    if (!time.isValid())
        time = QTime::fromString(match.captured(2), QStringLiteral("HH:mm"));
    return QDateTime(date.isValid() ? date : QDate::currentDate(), time.isValid() ? time : QTime(0, 0));
}

// The popup value editor of a field: by the column's type in the result,
// else by the field's class; nothing for a field it cannot edit.
std::optional<TExEditorType> exEditorTypeOf(TCCDataset *dataset, TField *field, int fieldIndex)
{
    // An index outside FieldInfos is allowed and yields the default type, which leaves the choice
    // to the field's class.
    const TCMDatasetFieldType type = fieldIndex >= 0 && fieldIndex < int(dataset->FieldInfos().size())
                                         ? dataset->FieldInfos()[std::size_t(fieldIndex)].FieldType
                                         : DatasetFieldTypeDefault;
    auto *dateTime = dynamic_cast<TTovelCustomDateTimeField *>(field);
    auto *wide = dynamic_cast<TTovelWideStringField *>(field);
    // A set needs the wide string class as well, because openExEditor takes the choices from that
    // field's PickList without a null check.
    if (type == DatasetFieldTypeSet && wide)
        return eeSet;
    if (type == DatasetFieldTypeFile)
        return eeBFile;
    if (type == DatasetFieldTypeDate || dynamic_cast<TTovelDateField *>(field))
        return eeDate;
    if (type == DatasetFieldTypeTime || type == DatasetFieldTypeTimeWithTimeZone ||
        dynamic_cast<TTovelTimeField *>(field))
        return eeTime;
    // Must come before the next test, which accepts whichever field has the date-time class and
    // would hide the time zone.
    if (type == DatasetFieldTypeDateTimeWithTimeZone || (dateTime && dateTime->HasTimeZone))
        return eeTimestampTZ;
    if (type == DatasetFieldTypeDateTime || dateTime)
        return dateTime && dateTime->IsTimeStamp ? eeTimestamp : eeDateTime;
    return std::nullopt;
}

} // namespace

// A MongoDB cell has a popup only for a date, whatever its column holds.
std::optional<TExEditorType> mongoExEditorTypeOf(TCCDataset *dataset, TField *field)
{
    // GetCellValueType is given the one-based FieldNo and RecNo as they are, unlike
    // obtainValueTypeAtIndex, which gets both minus one. The dataset must not be null; both
    // callers check it first.
    if (!field || dataset->RecNo() < 1)
        return std::nullopt;
    if (dataset->GetCellValueType(field->FieldNo, dataset->RecNo()) != DatasetValueTypeDateTime)
        return std::nullopt;
    return eeDateTime;
}

// The fraction of a MongoDB date text in milliseconds: "5" is "500".
QString mongoFractionOf(const QString &text)
{
    // No point, or a point at the very end, gives an empty fraction. "25" becomes "250"; three or
    // more characters stay as they are.
    const qsizetype dot = text.indexOf(QLatin1Char('.'));
    if (dot < 0 || dot >= text.size() - 1)
        return {};
    QString fraction = text.mid(dot + 1);
    if (fraction.size() == 1)
        fraction += QStringLiteral("00");
    else if (fraction.size() == 2)
        fraction += QLatin1Char('0');
    return fraction;
}

// Uses the same type rules as openExEditor, so a field reported here is one it has an editor for.
// Read-only state is not looked at; openExEditor refuses such fields itself.
bool TDataEditFrame::hasExEditor(TField *field, int fieldIndex) const
{
    if (!FCCDatasetForDisplay || !field)
        return false;
    if (FCCDatasetForDisplay->ConnType() == ccMONGODB)
        return mongoExEditorTypeOf(FCCDatasetForDisplay, field).has_value();
    return exEditorTypeOf(FCCDatasetForDisplay, field, fieldIndex).has_value();
}

// The cast relies on FExEditor holding a TExEditorForm, which is what openExEditor stores in it.
TExEditorForm *TDataEditFrame::ExEditor() const { return static_cast<TExEditorForm *>(FExEditor.data()); }

void TDataEditFrame::NGridEditButtonClick()
{
    int recNo = 0, column = 0;
    if (!currentCellPosition(recNo, column))
        return;
    TField *field = NGrid->Column(column)->Field;
    TCCDataset *dataset = FCCDatasetForDisplay;
    if (dataset->ConnType() == ccMONGODB) {
        const TCMDatasetValueType type =
            CoreFacade->obtainValueTypeAtIndex(dataset->CCHandle(), field->FieldNo - 1, recNo - 1);
        // Embedded documents and arrays have no popup; the same button expands or collapses them.
        if (type == DatasetValueTypeDocument || type == DatasetValueTypeArray) {
            ExpandCollapseCell();
            return;
        }
    }
    const QRect cell = NGrid->CellRect(NGrid->Col(), NGrid->Row());
    // QRect's bottom is its last row of pixels, so one is added to start just below the cell: a
    // cell 20 pixels high at y 100 ends at 119 and the popup opens at 120.
    openExEditor(field, field->FieldNo - 1, cell, NGrid->mapToGlobal(cell.bottomLeft() + QPoint(0, 1)));
}

// Toggles a document in its column, while an array opens as its own dataset. Other value types,
// and connections other than MongoDB, are ignored.
void TDataEditFrame::ExpandCollapseCell()
{
    TCCDataset *dataset = FCCDatasetForDisplay;
    TField *field = gridSelectedField();
    if (!dataset || !dataset->Active() || dataset->ConnType() != ccMONGODB || !field || dataset->RecNo() < 1)
        return;
    const int column = field->FieldNo - 1;
    switch (CoreFacade->obtainValueTypeAtIndex(dataset->CCHandle(), column, dataset->RecNo() - 1)) {
    case DatasetValueTypeDocument:
        if (dataset->GetDocumentFieldIsExpanded(column))
            CollapseDocumentField(field);
        else
            ExpandDocumentField(field);
        break;
    case DatasetValueTypeArray:
        ExpandArrayCellAsArrayDataset();
        break;
    default:
        break;
    }
}

void TDataEditFrame::FormViewEditButtonClick(int fieldIndex, QWidget *anchor)
{
    TCCDataset *dataset = FCCDatasetForDisplay;
    if (!dataset || !dataset->Active() || fieldIndex < 0 || fieldIndex >= dataset->FieldCount() || !anchor)
        return;
    // The rectangle is in the anchor's own coordinates, starting at 0, 0; only the popup position
    // is converted to the screen.
    const QRect cell(QPoint(0, 0), anchor->size());
    // fieldIndex is the position among the dataset's fields, while the editor needs the index
    // derived from FieldNo, so the two are kept apart.
    openExEditor(dataset->Fields(fieldIndex), dataset->Fields(fieldIndex)->FieldNo - 1, cell,
                 anchor->mapToGlobal(cell.bottomLeft() + QPoint(0, 1)));
}

// Opens the popup for one field and wires its results back to the frame. It returns without a
// message when the dataset or field is missing or read-only, or the value has no popup type.
void TDataEditFrame::openExEditor(TField *field, int fieldIndex, const QRect &cellRect, const QPoint &bottomLeft)
{
    TCCDataset *dataset = FCCDatasetForDisplay;
    if (!dataset || !dataset->Active() || dataset->ReadOnly() || !field || field->ReadOnly)
        return;
    const bool mongo = dataset->ConnType() == ccMONGODB;
    const std::optional<TExEditorType> found =
        mongo ? mongoExEditorTypeOf(dataset, field) : exEditorTypeOf(dataset, field, fieldIndex);
    if (!found)
        return;
    const TExEditorType editorType = *found;
    auto *dateTime = dynamic_cast<TTovelCustomDateTimeField *>(field);
    auto *wide = dynamic_cast<TTovelWideStringField *>(field);

    // The previous popup is closed while FExEditor still points to it; after the assignment below
    // the frame could no longer reach it.
    if (TExEditorForm *open = ExEditor())
        open->close();
    TExEditorForm *editor = editorType == eeSet || editorType == eeBFile
                                ? TBaseForm::Create<TExEditorCanResizeForm>(this)
                                : TBaseForm::Create<TExEditorForm>(this);
    FExEditor = editor;
    editor->SetExEditorType(editorType);
    editor->EditField = field;
    // Fixed at opening: a BFILE reference is written back to this row even if the current record
    // has moved by then.
    const int rowIndex = dataset->RecNo() - 1;
    const QString current = field->IsNull() ? QString() : field->AsString();
    if (editorType == eeSet) {
        // wide cannot be null here, because exEditorTypeOf returns eeSet only for that class.
        editor->SetSetItems(wide->PickList, current);
        // The size is noted when a set editor closes and given to the next one, provided both
        // measures are above zero.
        editor->OnExEditorCloseProcedure = [this](TExEditorForm *sender) {
            FExEditorWidth = sender->width();
            FExEditorHeight = sender->height();
        };
        if (FExEditorWidth > 0 && FExEditorHeight > 0)
            editor->resize(FExEditorWidth, FExEditorHeight);
    } else if (editorType == eeBFile) {
        QString directory, name;
        CoreFacade->obtainBFileDirectoryAndFileName(dataset->CCHandle(), fieldIndex, rowIndex, directory, name);
        if (!directory.isEmpty())
            editor->cbDirectory->addItem(directory);
        editor->cbDirectory->setCurrentText(directory);
        editor->edFilePath->setText(name);
        // The reference goes to the core library as two values; it never
        // names a local path.
        editor->OnExEditorApplyForBFile = [this, fieldIndex, rowIndex](TField *, const QString &dir,
                                                                       const QString &file) {
            // The dataset is fetched again when the user applies, and nothing is written if none
            // is shown by then.
            if (TCCDataset *shown = FCCDatasetForDisplay)
                CoreFacade->updateBFileDirectoryAndFileName(shown->CCHandle(), fieldIndex, rowIndex, dir.toUtf8(),
                                                            file.toUtf8());
        };
    } else if (mongo) {
        // Dates keep milliseconds: a fraction of the text fills three digits.
        editor->FractionalSeconds = mongoFractionOf(current);
        // A null or empty value gets precision 0, so no fraction digits are asked for where there
        // was no text.
        editor->FSPrecision = current.isEmpty() ? 0 : 3;
    } else {
        // dateTime may be null, since the column type alone can select a date editor; the form
        // then keeps its own precision.
        if (dateTime)
            editor->FSPrecision = dateTime->FSPrecision;
        editor->FractionalSeconds = dataeditrules::ExtractFractionalSeconds(current);
        editor->TimeZone = dataeditrules::ExtractTimeZone(current);
    }
    // Runs after the editor has changed the value: repaints the current cell, reloads the form's
    // fields if that view is shown, then updates the pending-changes panel and the value editor.
    editor->UpdateProcedure = [this](TExEditorForm *) {
        NGrid->InvalidateCell(NGrid->Col(), NGrid->Row());
        if (IsFormView())
            reloadFormEdits();
        ShowHidePostAllPanel(false);
        SetEditor(true);
    };
    editor->Popup(bottomLeft.x(), bottomLeft.y(), cellRect);
    // Sets and BFILE references hold no date. For a null field current is empty, so the pickers
    // start at today, midnight.
    if (editorType != eeSet && editorType != eeBFile)
        editor->SetDateTimeValue(parseDateTimeText(current));
}
