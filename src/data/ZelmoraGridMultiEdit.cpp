// One value typed, pasted or loaded into every selected cell: the checks of
// the typed characters and of the value against every target field, and
// the write of the value as cached updates of the result-set dataset.
// The checks are pure conversions: they never append a row, never touch
// the core library and leave every field as it was.
#include "ZelmoraGrid.h"

#include "CodePage.h"

#include <algorithm>

using namespace libkorInterface;

namespace {

enum class NumberKind { None, Integer, Real };

// Whether a field takes numbers, by its class or, for the wide-string fields
// a result set gives its numeric columns, by the column's core type.
NumberKind numberKind(TField *field, TCCDataset *dataset)
{
    if (dynamic_cast<TIntegerField *>(field) || dynamic_cast<TLargeintField *>(field))
        return NumberKind::Integer;
    if (dynamic_cast<TNumericField *>(field))
        return NumberKind::Real;
    if (!dataset || field->FieldNo < 1)
        return NumberKind::None;
    switch (dataset->GetFieldType(field->FieldNo)) {
    case DatasetFieldTypeInt: case DatasetFieldTypeUInt: case DatasetFieldTypeInt64: case DatasetFieldTypeUInt64:
        return NumberKind::Integer;
    case DatasetFieldTypeDouble: case DatasetFieldTypeFloat:
        return NumberKind::Real;
    default:
        return NumberKind::None;
    }
}

bool isPlainBlob(TField *field)
{
    return dynamic_cast<TBlobField *>(field) && !dynamic_cast<TWideMemoField *>(field);
}

} // namespace

TField *TZelmoraGrid::selectedField() const
{
    TColumn *column = Column(Col() - IndicatorOffset());
    return column ? column->Field : nullptr;
}

QList<TZelmoraGrid::TMultiEditTarget> TZelmoraGrid::multiEditTargets(bool &single)
{
    single = false;
    QList<TMultiEditTarget> targets;
    TCCDataset *dataset = ccDataset();
    if (!dataset || !dataset->Active())
        return targets;
    const int firstIndex = FirstScrollableColumn() - IndicatorOffset();
    auto takesPart = [&](TColumn *column) {
        return column && column->Field && column->Visible && column->Index() >= firstIndex;
    };
    if (!FSelectedCols.isEmpty()) {
        QList<int> all;
        for (int rn = 1; rn <= dataset->RecordCount(); ++rn)
            all << rn;
        for (TColumn *column : std::as_const(FSelectedCols))
            if (takesPart(column))
                targets << TMultiEditTarget{column, all};
    } else if (SelectedRows().Count() == 0) {
        const auto &rect = SelectedCellsCoordinate;
        if (rect[0] < 0) {
            single = true;
            return targets;
        }
        QList<int> records;
        for (int rn = std::min(rect[1], rect[3]); rn <= std::max(rect[1], rect[3]); ++rn)
            records << rn;
        for (int g = rect[0]; g <= rect[2]; ++g)
            if (TColumn *column = Column(g - IndicatorOffset()); takesPart(column))
                targets << TMultiEditTarget{column, records};
    } else {
        QList<int> records;
        for (int i = 0; i < SelectedRows().Count(); ++i) {
            qint64 index = 0;
            const TBookmark &bookmark = SelectedRows().Item(i);
            std::memcpy(&index, bookmark.constData(), std::min<std::size_t>(8, std::size_t(bookmark.size())));
            records << int(index + 1);
        }
        for (int i = std::max(0, firstIndex); i < ColumnCount(); ++i)
            if (takesPart(Column(i)))
                targets << TMultiEditTarget{Column(i), records};
    }
    return targets;
}

bool TZelmoraGrid::multiEditPrecheck(bool checkSelectedFieldBlobType)
{
    if (!checkSelectedFieldBlobType)
        return true;
    TField *field = selectedField();
    return !(field && (isPlainBlob(field) || dynamic_cast<TBooleanField *>(field)));
}

bool TZelmoraGrid::ValidCharsForCUMultiEditFields(QChar key, bool checkSelectedFieldBlobType)
{
    TCCDataset *dataset = ccDataset();
    if (!dataset || !dataset->Active() || !multiEditPrecheck(checkSelectedFieldBlobType))
        return false;
    auto valid = [&](TField *field) {
        switch (numberKind(field, dataset)) {
        case NumberKind::Integer:
            return key.isDigit() || key == QLatin1Char('+') || key == QLatin1Char('-');
        case NumberKind::Real:
            return key.isDigit() || key == QLatin1Char('+') || key == QLatin1Char('-') ||
                   key == QLatin1Char('e') || key == QLatin1Char('E') || key == DecimalSeparator;
        case NumberKind::None:
            return true;
        }
        return true;
    };
    bool single = false;
    const auto targets = multiEditTargets(single);
    if (single) {
        TField *field = selectedField();
        return field && valid(field);
    }
    return std::all_of(targets.begin(), targets.end(), [&](const TMultiEditTarget &t) { return valid(t.Column->Field); });
}

bool TZelmoraGrid::ValidCharsForCUMultiEditFields(const QString &str, bool checkSelectedFieldBlobType)
{
    return std::all_of(str.begin(), str.end(),
                       [&](QChar c) { return ValidCharsForCUMultiEditFields(c, checkSelectedFieldBlobType); });
}

bool TZelmoraGrid::AllowSetValueForCUMultiEditField(TField *field, const QString &inputStr)
{
    TCCDataset *dataset = ccDataset();
    if (!field || !dataset)
        return false;
    const NumberKind kind = numberKind(field, dataset);
    if (kind == NumberKind::None || inputStr == QLatin1String("(NULL)"))
        return true;
    // Partial inputs of a number being typed pass as if a 0 followed.
    QString text = inputStr.trimmed();
    if (text == QLatin1String("-") || (kind == NumberKind::Real && text.endsWith(DecimalSeparator)))
        text += QLatin1Char('0');
    if (text.isEmpty())
        return true; // an empty text reads as NULL
    bool ok = false;
    if (kind == NumberKind::Integer) {
        text.toLongLong(&ok);
        if (!ok)
            text.toULongLong(&ok);
    } else {
        text.remove(ThousandSeparator);
        text.replace(DecimalSeparator, QLatin1Char('.'));
        text.toDouble(&ok);
    }
    return ok;
}

bool TZelmoraGrid::AllowSetValueForCUMultiEditFields(const QString &value, bool checkSelectedFieldBlobType)
{
    TCCDataset *dataset = ccDataset();
    if (!dataset || !dataset->Active() || !multiEditPrecheck(checkSelectedFieldBlobType))
        return false;
    QString text = value;
    if (EditorMode() && InplaceEditor()) {
        // The text the editor would hold with the value typed in.
        const TInplaceEdit *editor = InplaceEditor();
        QString current = editor->text();
        if (editor->hasSelectedText())
            current.replace(editor->selectionStart(), editor->selectedText().size(), value);
        else
            current.insert(editor->cursorPosition(), value);
        text = current;
    }
    bool single = false;
    const auto targets = multiEditTargets(single);
    if (single)
        return AllowSetValueForCUMultiEditField(selectedField(), text);
    return std::all_of(targets.begin(), targets.end(), [&](const TMultiEditTarget &t) {
        return AllowSetValueForCUMultiEditField(t.Column->Field, text);
    });
}

bool TZelmoraGrid::ValidCharsAndAllowSetValueForCUMultiEditFields(const QString &value,
                                                                  bool checkSelectedFieldBlobType)
{
    return ValidCharsForCUMultiEditFields(value, checkSelectedFieldBlobType) &&
           AllowSetValueForCUMultiEditFields(value, checkSelectedFieldBlobType);
}

bool TZelmoraGrid::AllowSetBlobForCUMultiEditFields()
{
    TCCDataset *dataset = ccDataset();
    if (!dataset || !dataset->Active())
        return false;
    TField *field = selectedField();
    if (!(dataset->ConnType() == ccMONGODB || dynamic_cast<TBlobField *>(field)))
        return false;
    bool single = false;
    return multiEditTargets(single).size() <= 1;
}

void TZelmoraGrid::repaintRecordCell(int recNo, int gridCol, bool withIndicator)
{
    TDataSet *dataset = DataSet();
    const int current = dataset->RecNo() > 0 ? dataset->RecNo() : dataset->RecordCount() + 1;
    const int row = recNo == -1 ? 1 : recNo - current + dataset->ActiveRecord() + TitleOffset();
    if (row < 1 || row > RowCount() - 1)
        return;
    InvalidateCell(gridCol, row);
    if (withIndicator && IndicatorOffset())
        InvalidateCell(0, row);
}

void TZelmoraGrid::UpdateSelectedCellsForCUMultiEdit(const QString &value, bool useActiveBufferData,
                                                     bool skipCurrentEditingCell)
{
    TCCDataset *dataset = ccDataset();
    if (!dataset || !dataset->Active() || (dataset->State() != dsEdit && dataset->State() != dsInsert))
        return;
    TField *source = selectedField();
    if (!source)
        return;
    bool single = false;
    const auto targets = multiEditTargets(single);
    const bool columnSelection = !FSelectedCols.isEmpty();
    dataset->AllowToSetFieldChange = false;
    auto restore = [&] { dataset->AllowToSetFieldChange = true; };
    // The value as the field takes it; "-" and a trailing decimal separator
    // of a number become whole numbers first.
    auto normalised = [&](TField *field) {
        QString text = value;
        const NumberKind kind = numberKind(field, dataset);
        if (kind != NumberKind::None &&
            (text == QLatin1String("-") || (kind == NumberKind::Real && text.endsWith(DecimalSeparator))))
            text += QLatin1Char('0');
        return text;
    };
    try {
        if (single) {
            if (useActiveBufferData)
                dataset->SetFieldDataForMultiEdit(dataset->RecNo(), source->FieldNo, source->FieldNo, value, true);
            else if (dataset->RecNo() > 0 || dataset->State() == dsInsert)
                source->SetText(normalised(source));
            InvalidateCell(Col(), Row());
        }
        const int currentRecNo = dataset->RecNo();
        for (const TMultiEditTarget &target : targets) {
            TField *field = target.Column->Field;
            QString text = normalised(field);
            // The current record takes the value through its field, when it
            // is one of the targets.
            const bool currentIsTarget = target.RecNos.contains(currentRecNo);
            if (currentIsTarget && !skipCurrentEditingCell && !useActiveBufferData) {
                field->SetText(text);
                text = field->Text();
            }
            const int gridCol = target.Column->Index() + IndicatorOffset();
            for (int rn : target.RecNos) {
                if (skipCurrentEditingCell && rn == currentRecNo && field == source)
                    continue;
                if (dynamic_cast<TCCBlobField *>(field) && !useActiveBufferData) {
                    // The text keeps the set's own code page.
                    TMemoryStream &buffer = dataset->ActiveBufferForBlob();
                    buffer.Clear();
                    const QByteArray bytes = EncodeToCodePage(text, qint32(dataset->DisplayCodePage()));
                    buffer.Write(bytes.constData(), bytes.size());
                    useActiveBufferData = true;
                }
                const bool writtenByField = rn == currentRecNo && currentIsTarget && !useActiveBufferData &&
                                            !skipCurrentEditingCell;
                if (rn >= 1 && !writtenByField)
                    dataset->SetFieldDataForMultiEdit(rn, field->FieldNo, source->FieldNo, text, useActiveBufferData);
                repaintRecordCell(rn, gridCol, columnSelection);
            }
        }
    } catch (...) {
        qWarning("TZelmoraGrid::UpdateSelectedCellsForCUMultiEdit: a cell could not be written");
        restore();
        throw;
    }
    restore();
}

void TZelmoraGrid::UpdateSelectedCellsWithValueType(const QString &value, TCMDatasetValueType type)
{
    TCCDataset *dataset = ccDataset();
    TField *source = selectedField();
    if (!dataset || !dataset->Active() || !source || (dataset->State() != dsEdit && dataset->State() != dsInsert))
        return;
    bool single = false;
    const auto targets = multiEditTargets(single);
    if (single) {
        dataset->SetFieldTextWithValueType(source, value, type);
        InvalidateCell(Col(), Row());
        return;
    }
    const bool columnSelection = !FSelectedCols.isEmpty();
    for (const TMultiEditTarget &target : targets) {
        const int gridCol = target.Column->Index() + IndicatorOffset();
        for (int rn : target.RecNos) {
            dataset->SetCellTextWithValueType(rn, target.Column->Field->FieldNo, value, type);
            repaintRecordCell(rn, gridCol, columnSelection);
        }
    }
}

void TZelmoraGrid::RestoreSelectedCellsForCUMultiEdit()
{
    TCCDataset *dataset = ccDataset();
    if (!dataset || !dataset->Active())
        return;
    bool single = false;
    const auto targets = multiEditTargets(single);
    if (single) {
        if (TField *field = selectedField(); field && dataset->RecNo() > 0)
            dataset->ClearCell(dataset->RecNo(), field->FieldNo);
        return;
    }
    const bool columnSelection = !FSelectedCols.isEmpty();
    for (const TMultiEditTarget &target : targets) {
        for (int rn : target.RecNos) {
            dataset->ClearCell(rn, target.Column->Field->FieldNo);
            repaintRecordCell(rn, target.Column->Index() + IndicatorOffset(), columnSelection);
        }
    }
}

bool TZelmoraGrid::IsSelectedCellsChanged()
{
    TCCDataset *dataset = ccDataset();
    if (!dataset || !dataset->Active())
        return false;
    bool single = false;
    const auto targets = multiEditTargets(single);
    if (single) {
        TField *field = selectedField();
        return field && dataset->RecNo() > 0 && dataset->GetCellIsChanged(field->FieldNo, dataset->RecNo());
    }
    for (const TMultiEditTarget &target : targets)
        for (int rn : target.RecNos)
            if (dataset->GetCellIsChanged(target.Column->Field->FieldNo, rn))
                return true;
    return false;
}
